// A server program for OLE between processes: started with "-Embedding" and a
// socket name, it serves "RemoteSound" from the broker's test server until its
// client says goodbye. Each object carries, in the format "Calls", what the
// program was asked of it and the program's process id. Verb 1 edits the sound
// after answering (the client hears OLE_CHANGED with a 2000 x 1000 picture);
// verb 7 never answers, as a hung program would.
#include <unistd.h>

#include <cstring>
#include <string>

#include "platform/olebroker.h"
#include "platform/oleremote.h"
#include "platform/testkit/soundobj.h"
#include "win/user.h"

namespace {

class CRemoteSound : public testkit::CSoundObjServer {
 public:
  OLESTATUS CreateNew(LPOLEOBJECT object) override {
    const OLESTATUS status = CSoundObjServer::CreateNew(object);
    Record(object);
    return status;
  }
  OLESTATUS DoVerb(LPOLEOBJECT object, UINT verb) override {
    if (verb == 7)
      for (;;) pause();
    const OLESTATUS status = CSoundObjServer::DoVerb(object, verb);
    if (verb == 1) pending = object;
    Record(object);
    return status;
  }
  OLESTATUS UpdateLink(LPOLEOBJECT object) override {
    const OLESTATUS status = CSoundObjServer::UpdateLink(object);
    Record(object);
    return status;
  }
  void HostNamesChanged(LPOLEOBJECT object) override {
    platform::OleObjectInfo info;
    platform::GetOleObjectInfo(object, info);
    calls.push_back("hosts " + info.clientName + " " + info.clientObjectName);
    Record(object);
  }
  OLESTATUS DataSet(LPOLEOBJECT object, OLECLIPFORMAT format) override {
    const std::vector<uint8_t> native = platform::GetOleObjectNative(object);
    calls.push_back("native " + std::string(native.begin(), native.end()));
    Record(object);
    return CSoundObjServer::DataSet(object, format);
  }
  void Record(LPOLEOBJECT object) {
    std::string text = "pid " + std::to_string(getpid());
    for (const std::string& call : calls) text += "|" + call;
    platform::SetOleObjectData(object, RegisterClipboardFormat("Calls"), text.data(), text.size());
  }
  LPOLEOBJECT pending = nullptr;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3 || std::strcmp(argv[1], "-Embedding") != 0) return 2;
  CRemoteSound server;
  platform::RegisterOleBrokerClass("SoundObj", nullptr);
  platform::RegisterOleBrokerClass("RemoteSound", &server);
  if (!platform::ConnectOleClient(argv[2])) return 3;
  while (platform::ServeOleConnections(30000)) {
    if (LPOLEOBJECT object = server.pending) {
      server.pending = nullptr;
      server.Edit(object, 2000, 1000);
    }
  }
  platform::RegisterOleBrokerClass("RemoteSound", nullptr);
  return 0;
}
