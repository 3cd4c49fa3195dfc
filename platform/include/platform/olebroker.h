// The server side of the in-process OLE broker: a class is served by an
// object registered under its name, which the broker asks to create, open and
// update the objects of its class; the server gives each object its native
// data and presentation and tells the object's client what happened.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "win/ole.h"
#include "win/user.h"

namespace platform {

class COleBrokerServer {
 public:
  virtual ~COleBrokerServer() = default;
  // A new object of the class: the server opens it (it stays blank until the
  // server gives it a presentation).
  virtual OLESTATUS CreateNew(LPOLEOBJECT object) = 0;
  // Runs verb on the object (embedded or linked).
  virtual OLESTATUS DoVerb(LPOLEOBJECT object, UINT verb) = 0;
  // Brings a link's native data and presentation up to date from its source.
  virtual OLESTATUS UpdateLink(LPOLEOBJECT object) = 0;
  // The object is released or deleted.
  virtual void Closing(LPOLEOBJECT) {}
  // The client gave the object its host names (OleSetHostNames).
  virtual void HostNamesChanged(LPOLEOBJECT) {}
  // The client set data of the format (OleSetData): "Native" is already the object's, another
  // format is kept in the object (GetOleObjectData) unless the server refuses it.
  virtual OLESTATUS DataSet(LPOLEOBJECT, OLECLIPFORMAT format) {
    return format == OLECLIPFORMAT(RegisterClipboardFormat("Native")) ? OLE_OK : OLE_ERROR_FORMAT;
  }
};

// Serves the class with the server (null: nobody serves it any more).
PLATFORM_API void RegisterOleBrokerClass(const char* className, COleBrokerServer* server);

// What a server reads and changes of an object.
struct OleObjectInfo {
  std::string className, topic, item, name;
  std::string clientName, clientObjectName;  // the host names
  LONG type = 0;
  uint32_t updateOption = oleupdate_always;
  bool open = false;  // opened in its server and not yet closed
};
PLATFORM_API bool GetOleObjectInfo(LPOLEOBJECT object, OleObjectInfo& info);
PLATFORM_API std::vector<uint8_t> GetOleObjectNative(LPOLEOBJECT object);
PLATFORM_API void SetOleObjectNative(LPOLEOBJECT object, const void* bytes, size_t size);
// A copy of the metafile becomes the presentation (a null metafile: none).
PLATFORM_API void SetOleObjectPresentation(LPOLEOBJECT object, int16_t mappingMode, int16_t xExtent,
                                           int16_t yExtent, HMETAFILE metafile);
// Data of a format other than the object's own (none: empty); the client's OleGetData gives
// what the server set.
PLATFORM_API std::vector<uint8_t> GetOleObjectData(LPOLEOBJECT object, OLECLIPFORMAT format);
PLATFORM_API void SetOleObjectData(LPOLEOBJECT object, OLECLIPFORMAT format, const void* bytes,
                                   size_t size);
// A link's source document takes the new name.
PLATFORM_API void SetOleObjectTopic(LPOLEOBJECT object, const std::string& topic);
// Calls the client's notification entry; OLE_CLOSED also closes the object.
PLATFORM_API void NotifyOleClient(LPOLEOBJECT object, OLE_NOTIFICATION notification);
// Every object that is alive, in the order they were made.
PLATFORM_API std::vector<LPOLEOBJECT> LiveOleObjects();

}  // namespace platform
