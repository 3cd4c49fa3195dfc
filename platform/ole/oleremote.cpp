// OLE calls between processes over Unix-domain sockets. Sections:
//   connections    - the private folder, the socket, the peer check, one message in or out
//   client side    - starting a class's program and the broker server that relays to it
//   server side    - the program's copies of its client's objects, served from its broker
//   the interface  - the exported calls and the message loop's share
#include "platform/oleremote.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/ole/oleobject.h"
#include "platform/olewire.h"
#include "win/shellapi.h"
#include "win/user.h"

extern char** environ;

namespace platform::broker {
namespace {

// Connections.

constexpr const char* kSocketPrefix = "ole-";
constexpr const char* kSocketSuffix = ".sock";
int s_callTimeoutMs = 10000;
void (*s_clientGone)() = nullptr;
constexpr int kConnectTimeoutMs = 15000;
constexpr int kReapTimeoutMs = 3000;

long NowMs() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return long(ts.tv_sec) * 1000 + ts.tv_nsec / 1000000;
}

// The folder of the sockets: made for this user alone, refused when someone else
// could enter it or it is not a folder of ours. Empty when there is none.
std::string SocketFolder() {
  std::string base;
  const char* home = std::getenv("INKSTRA_HOME");
  const char* runtime = std::getenv("XDG_RUNTIME_DIR");
  if (home && *home)
    base = platform::HomeDir();
  else if (runtime && *runtime)
    base = std::string(runtime) + "/inkstra";
  else
    base = platform::HomeDir();
  mkdir(base.c_str(), 0700);
  const std::string dir = base + "/ole";
  if (mkdir(dir.c_str(), 0700) != 0 && errno != EEXIST) return {};
  struct stat st {};
  if (lstat(dir.c_str(), &st) != 0 || !S_ISDIR(st.st_mode) || st.st_uid != getuid() ||
      (st.st_mode & 077) != 0)
    return {};
  return dir;
}

bool FillAddress(const std::string& path, sockaddr_un& address) {
  address = sockaddr_un{};
  address.sun_family = AF_UNIX;
  if (path.size() >= sizeof address.sun_path) return false;
  std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
  return true;
}

// Whether the process at the other end runs as this user.
bool PeerIsOurs(int fd) {
  ucred cred{};
  socklen_t size = sizeof cred;
  return getsockopt(fd, SOL_SOCKET, SO_PEERCRED, &cred, &size) == 0 && size == sizeof cred &&
         cred.uid == getuid();
}

// Waits until the descriptor can be read; false on a timeout or an error.
bool WaitReadable(int fd, int timeoutMs) {
  pollfd p{fd, POLLIN, 0};
  for (;;) {
    const int r = poll(&p, 1, timeoutMs);
    if (r > 0) return true;
    if (r == 0 || errno != EINTR) return false;
  }
}

// Reads from the socket, each piece within the call timeout.
class CSocketSource : public COleWireSource {
 public:
  explicit CSocketSource(int fd) : m_fd(fd) {}
  bool Read(void* buffer, size_t n) override {
    auto* p = static_cast<uint8_t*>(buffer);
    while (n) {
      if (!WaitReadable(m_fd, s_callTimeoutMs)) return false;
      const ssize_t got = recv(m_fd, p, n, 0);
      if (got < 0 && errno == EINTR) continue;
      if (got <= 0) return false;
      p += got;
      n -= size_t(got);
    }
    return true;
  }

 private:
  int m_fd;
};

bool SendAll(int fd, const std::vector<uint8_t>& bytes) {
  size_t at = 0;
  while (at < bytes.size()) {
    const ssize_t put = send(fd, bytes.data() + at, bytes.size() - at, MSG_NOSIGNAL);
    if (put < 0 && errno == EINTR) continue;
    if (put <= 0) return false;
    at += size_t(put);
  }
  return true;
}

OleWireFormat WireFormat(OLECLIPFORMAT format) {
  OleWireFormat out;
  if (format >= 0xC000) {
    char name[256] = {};
    if (GetClipboardFormatName(format, name, sizeof name) > 0) out.name = name;
  } else {
    out.number = uint16_t(format);
  }
  return out;
}

OLECLIPFORMAT LocalFormat(const OleWireFormat& format) {
  if (!format.name.empty()) return OLECLIPFORMAT(RegisterClipboardFormat(format.name.c_str()));
  return format.number < 0xC000 ? OLECLIPFORMAT(format.number) : 0;
}

OleWireObject StateOf(const _OLEOBJECT& o) {
  OleWireObject s;
  s.className = o.className;
  s.topic = o.topic;
  s.item = o.item;
  s.name = o.name;
  s.clientName = o.clientName;
  s.clientObjectName = o.clientObjectName;
  s.type = int32_t(o.type);
  s.updateOption = o.updateOption;
  s.open = o.open;
  s.native = o.native;
  s.hasPicture = o.hasPicture;
  s.mappingMode = o.mappingMode;
  s.xExtent = o.xExtent;
  s.yExtent = o.yExtent;
  s.bits = o.bits;
  for (const auto& [format, bytes] : o.data)
    if (s.data.size() < kOleWireMaxFormats) s.data.emplace_back(WireFormat(format), bytes);
  return s;
}

// The picture that came with the object; one that does not hold a metafile header leaves
// the last one.
void TakePicture(_OLEOBJECT& o, const OleWireObject& s) {
  if (s.hasPicture && s.bits.size() < 18) return;
  o.hasPicture = s.hasPicture;
  o.mappingMode = s.mappingMode;
  o.xExtent = s.xExtent;
  o.yExtent = s.yExtent;
  o.bits = s.bits;
}

// What the server made of the object: its data, picture and source.
void TakeServerState(_OLEOBJECT& o, const OleWireObject& s) {
  o.topic = s.topic;
  o.open = s.open;
  o.native = s.native;
  TakePicture(o, s);
  o.data.clear();
  for (const auto& [format, bytes] : s.data)
    if (OLECLIPFORMAT f = LocalFormat(format)) o.data[f] = bytes;
}

// What the client says of the object: names, and on the first sight everything.
void TakeClientState(_OLEOBJECT& o, const OleWireObject& s, bool first) {
  o.className = s.className;
  o.topic = s.topic;
  o.item = s.item;
  o.name = s.name;
  o.clientName = s.clientName;
  o.clientObjectName = s.clientObjectName;
  o.type = s.type;
  o.updateOption = s.updateOption;
  if (!first) return;
  o.open = s.open;
  o.native = s.native;
  TakePicture(o, s);
  for (const auto& [format, bytes] : s.data)
    if (OLECLIPFORMAT f = LocalFormat(format)) o.data[f] = bytes;
}

// Client side.

class CRemoteServer;

struct Connection {
  int fd = -1;
  pid_t child = -1;      // the started program (client side)
  bool serving = false;  // the server side of a connection
  std::vector<std::string> classes;
  std::unique_ptr<CRemoteServer> relay;
  // Server side: the copies of the client's objects by its numbers.
  std::map<uint32_t, LPOLEOBJECT> copies;
  // Client side: the objects and their numbers.
  std::map<LPOLEOBJECT, uint32_t> numbers;
  uint32_t nextNumber = 1;
};

std::vector<std::unique_ptr<Connection>>& Connections() {
  static auto* list = new std::vector<std::unique_ptr<Connection>>;
  return *list;
}

void Reap(pid_t child) {
  if (child <= 0) return;
  const long until = NowMs() + kReapTimeoutMs;
  int status = 0;
  for (;;) {
    const pid_t r = waitpid(child, &status, WNOHANG);
    if (r == child || (r < 0 && errno != EINTR)) return;
    if (NowMs() >= until) break;
    usleep(10000);
  }
  kill(child, SIGKILL);
  while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
  }
}

void Close(Connection* c);

bool Waiting() {
  return !Connections().empty();
}

bool ServeArrived(int timeoutMs);

bool ServeNow(int timeoutMs) {
  return ServeArrived(timeoutMs);
}

OutsideSource s_outside = {&Waiting, &ServeNow};

// The broker's server for the classes of a started program: each call is one
// message, answered with the object as the program left it.
class CRemoteServer : public COleBrokerServer {
 public:
  explicit CRemoteServer(Connection* c) : m_c(c) {}
  OLESTATUS CreateNew(LPOLEOBJECT object) override { return Call(OleWireKind::kCreate, object, 0); }
  OLESTATUS DoVerb(LPOLEOBJECT object, UINT verb) override {
    return Call(OleWireKind::kDoVerb, object, verb);
  }
  OLESTATUS UpdateLink(LPOLEOBJECT object) override {
    return Call(OleWireKind::kUpdateLink, object, 0);
  }
  void Closing(LPOLEOBJECT object) override {
    Call(OleWireKind::kClosing, object, 0);
    if (m_c) m_c->numbers.erase(object);
  }
  void HostNamesChanged(LPOLEOBJECT object) override { Call(OleWireKind::kHostNames, object, 0); }
  OLESTATUS DataSet(LPOLEOBJECT object, OLECLIPFORMAT format) override {
    return Call(OleWireKind::kDataSet, object, 0, WireFormat(format));
  }
  void Detach() { m_c = nullptr; }

 private:
  OLESTATUS Call(OleWireKind kind, LPOLEOBJECT object, uint32_t value, OleWireFormat format = {});
  Connection* m_c;
};

// A notification of the server: the object takes its state at once, the client
// hears of it when no call is waiting.
struct Pending {
  LPOLEOBJECT object;
  OLE_NOTIFICATION notification;
};

LPOLEOBJECT ObjectOfNumber(Connection* c, uint32_t number) {
  for (const auto& [object, n] : c->numbers)
    if (n == number && IsLiveObject(object)) return object;
  return nullptr;
}

bool TakeNotify(Connection* c, const OleWireMessage& m, std::vector<Pending>& pending) {
  LPOLEOBJECT object = ObjectOfNumber(c, m.object);
  if (!object) return true;  // released meanwhile
  TakeServerState(*object, m.state);
  pending.push_back({object, OLE_NOTIFICATION(m.value)});
  return true;
}

void Deliver(const std::vector<Pending>& pending) {
  for (const Pending& p : pending)
    if (IsLiveObject(p.object)) NotifyOleClient(p.object, p.notification);
}

OLESTATUS CRemoteServer::Call(OleWireKind kind, LPOLEOBJECT object, uint32_t value,
                              OleWireFormat format) {
  Connection* c = m_c;
  if (!c || !IsLiveObject(object)) return OLE_ERROR_COMM;
  auto [at, fresh] = c->numbers.emplace(object, c->nextNumber);
  if (fresh) ++c->nextNumber;
  OleWireMessage request;
  request.kind = kind;
  request.object = at->second;
  request.value = value;
  request.format = std::move(format);
  request.state = StateOf(*object);
  if (!SendAll(c->fd, EncodeOleMessage(request))) {
    Close(c);
    return OLE_ERROR_COMM;
  }
  std::vector<Pending> pending;
  CSocketSource source(c->fd);
  for (;;) {
    OleWireMessage answer;
    if (!ReadOleMessage(source, answer) ||
        (answer.kind != OleWireKind::kReply && answer.kind != OleWireKind::kNotify)) {
      // A hung or confused program: the object keeps what it had.
      Close(c);
      Deliver(pending);
      return OLE_ERROR_COMM;
    }
    if (answer.kind == OleWireKind::kNotify) {
      TakeNotify(c, answer, pending);
      continue;
    }
    if (answer.object != request.object) {
      Close(c);
      Deliver(pending);
      return OLE_ERROR_COMM;
    }
    if (IsLiveObject(object)) TakeServerState(*object, answer.state);
    Deliver(pending);
    return OLESTATUS(answer.value);
  }
}

void Close(Connection* c) {
  auto& list = Connections();
  auto it = std::find_if(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
  if (it == list.end()) return;
  std::unique_ptr<Connection> owned = std::move(*it);
  list.erase(it);
  for (const std::string& cls : owned->classes)
    if (owned->relay && LocalServer(cls) == owned->relay.get())
      RegisterOleBrokerClass(cls.c_str(), nullptr);
  if (owned->relay) owned->relay->Detach();
  for (const auto& [number, copy] : owned->copies) {
    if (!IsLiveObject(copy)) continue;
    if (copy->open)
      if (COleBrokerServer* server = LocalServer(copy->className)) server->Closing(copy);
    DropObject(copy);
  }
  if (owned->fd >= 0) {
    if (!owned->serving) {
      OleWireMessage bye;
      bye.kind = OleWireKind::kBye;
      SendAll(owned->fd, EncodeOleMessage(bye));
    }
    close(owned->fd);
  }
  Reap(owned->child);
  if (owned->serving && s_clientGone) s_clientGone();
  // The relay stays alive: a call on its stack may still be returning through it.
  static auto* retired = new std::vector<std::unique_ptr<CRemoteServer>>;
  if (owned->relay) retired->push_back(std::move(owned->relay));
}

// The host path of the program the registration database names for the class,
// or empty; the value is the program alone (arguments are never run).
std::string ServerProgram(const std::string& className, OLESTATUS* status) {
  char value[260] = {};
  LONG size = sizeof value;
  const std::string key = className + "\\protocol\\StdFileEditing\\server";
  *status = OLE_ERROR_CLASS;
  if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS) return {};
  *status = OLE_ERROR_LAUNCH;
  std::string host;
  uint16_t err = 0;
  if (!value[0] || !platform::DosToHostPath(value, NameCodePage::Ansi, host, &err)) return {};
  struct stat st {};
  if (stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode) || access(host.c_str(), X_OK) != 0)
    return {};
  return host;
}

}  // namespace

COleBrokerServer* LaunchServer(const std::string& className, OLESTATUS* status) {
  OLESTATUS ignored = OLE_OK;
  if (!status) status = &ignored;
  const std::string program = ServerProgram(className, status);
  if (program.empty()) return nullptr;
  *status = OLE_ERROR_LAUNCH;
  const std::string folder = SocketFolder();
  if (folder.empty()) return nullptr;
  static uint32_t s_count = 0;
  const std::string name =
      kSocketPrefix + std::to_string(getpid()) + "-" + std::to_string(++s_count) + kSocketSuffix;
  const std::string path = folder + "/" + name;
  sockaddr_un address;
  if (!FillAddress(path, address)) return nullptr;
  const int listener = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (listener < 0) return nullptr;
  unlink(path.c_str());
  if (bind(listener, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      listen(listener, 1) != 0) {
    close(listener);
    unlink(path.c_str());
    return nullptr;
  }
  std::string arg0 = program, arg1 = "-Embedding", arg2 = name;
  char* argv[] = {arg0.data(), arg1.data(), arg2.data(), nullptr};
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  pid_t child = -1;
  const int rc = posix_spawn(&child, program.c_str(), &actions, nullptr, argv, environ);
  posix_spawn_file_actions_destroy(&actions);
  if (rc != 0) {
    close(listener);
    unlink(path.c_str());
    return nullptr;
  }
  // The program connects, or ends, or is given up on.
  int fd = -1;
  const long until = NowMs() + kConnectTimeoutMs;
  while (fd < 0 && NowMs() < until) {
    if (WaitReadable(listener, 50)) {
      fd = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      if (fd >= 0 && !PeerIsOurs(fd)) {
        close(fd);
        fd = -1;
      }
      continue;
    }
    int wstatus = 0;
    if (waitpid(child, &wstatus, WNOHANG) == child) {
      child = -1;
      break;
    }
  }
  close(listener);
  unlink(path.c_str());
  if (fd < 0) {
    if (child > 0) {
      kill(child, SIGKILL);
      Reap(child);
    }
    return nullptr;
  }
  auto c = std::make_unique<Connection>();
  c->fd = fd;
  c->child = child;
  c->classes.push_back(className);
  c->relay = std::make_unique<CRemoteServer>(c.get());
  COleBrokerServer* relay = c->relay.get();
  Connections().push_back(std::move(c));
  AddOutsideSource(&s_outside);
  RegisterOleBrokerClass(className.c_str(), relay);
  *status = OLE_OK;
  return relay;
}

namespace {

// Server side.

Connection* ConnectionOfCopy(LPOLEOBJECT object, uint32_t* number) {
  for (const auto& c : Connections())
    for (const auto& [n, copy] : c->copies)
      if (copy == object) {
        *number = n;
        return c.get();
      }
  return nullptr;
}

// The client of every copy: what the program tells of it goes to the real client.
int CALLBACK CopyCallBack(LPOLECLIENT, OLE_NOTIFICATION notification, LPOLEOBJECT object) {
  uint32_t number = 0;
  Connection* c = ConnectionOfCopy(object, &number);
  if (!c || !IsLiveObject(object)) return 1;
  OleWireMessage m;
  m.kind = OleWireKind::kNotify;
  m.object = number;
  m.value = uint32_t(notification);
  m.state = StateOf(*object);
  if (!SendAll(c->fd, EncodeOleMessage(m))) Close(c);
  return 1;
}

OLECLIENTVTBL s_copyVtbl = {&CopyCallBack};
OLECLIENT s_copyClient = {&s_copyVtbl};

// One call of the client served; false when the connection is to end.
bool Serve(Connection* c, const OleWireMessage& m) {
  if (m.kind == OleWireKind::kBye) return false;
  if (m.kind >= OleWireKind::kReply) return false;
  LPOLEOBJECT copy = nullptr;
  if (auto it = c->copies.find(m.object); it != c->copies.end() && IsLiveObject(it->second)) {
    copy = it->second;
    TakeClientState(*copy, m.state, false);
  } else {
    copy = MakeObject(&s_copyClient, m.state.name);
    TakeClientState(*copy, m.state, true);
    c->copies[m.object] = copy;
  }
  OLESTATUS status = OLE_OK;
  COleBrokerServer* server = LocalServer(copy->className);
  if (!server) {
    status = OLE_ERROR_CLASS;
  } else {
    switch (m.kind) {
      case OleWireKind::kCreate:
        copy->open = true;
        status = server->CreateNew(copy);
        break;
      case OleWireKind::kDoVerb:
        copy->open = true;
        status = server->DoVerb(copy, UINT(m.value));
        break;
      case OleWireKind::kUpdateLink:
        status = server->UpdateLink(copy);
        break;
      case OleWireKind::kClosing:
        server->Closing(copy);
        break;
      case OleWireKind::kHostNames:
        server->HostNamesChanged(copy);
        break;
      case OleWireKind::kDataSet: {
        const OLECLIPFORMAT format = LocalFormat(m.format);
        if (format == OLECLIPFORMAT(RegisterClipboardFormat("Native"))) {
          copy->native = m.state.native;
        } else {
          for (const auto& [f, bytes] : m.state.data)
            if (f == m.format) copy->data[format] = bytes;
        }
        status = format ? server->DataSet(copy, format) : OLE_ERROR_FORMAT;
        break;
      }
      default:
        break;
    }
  }
  OleWireMessage reply;
  reply.kind = OleWireKind::kReply;
  reply.object = m.object;
  reply.value = uint32_t(status);
  if (IsLiveObject(copy)) reply.state = StateOf(*copy);
  if (m.kind == OleWireKind::kClosing || !IsLiveObject(copy)) {
    DropObject(copy);
    c->copies.erase(m.object);
  }
  return SendAll(c->fd, EncodeOleMessage(reply));
}

// What arrived on one connection; false when it ended.
bool ServeOne(Connection* c) {
  CSocketSource source(c->fd);
  OleWireMessage m;
  if (!ReadOleMessage(source, m)) return false;
  if (c->serving) return Serve(c, m);
  // A client hears of its servers' changes between calls.
  if (m.kind != OleWireKind::kNotify) return false;
  std::vector<Pending> pending;
  TakeNotify(c, m, pending);
  Deliver(pending);
  return true;
}

// Serves what arrived on every connection, waiting up to timeoutMs for the first;
// true when anything did.
bool ServeArrived(int timeoutMs) {
  auto& list = Connections();
  if (list.empty()) return false;
  std::vector<pollfd> fds;
  for (const auto& c : list) fds.push_back(pollfd{c->fd, POLLIN, 0});
  int r;
  do {
    r = poll(fds.data(), fds.size(), timeoutMs);
  } while (r < 0 && errno == EINTR);
  std::vector<Connection*> ready;
  for (size_t i = 0; r > 0 && i < fds.size(); ++i)
    if (fds[i].revents) ready.push_back(list[i].get());
  for (Connection* c : ready) {
    const bool alive =
        std::any_of(list.begin(), list.end(), [c](const auto& p) { return p.get() == c; });
    if (alive && !ServeOne(c)) Close(c);
  }
  if (list.empty()) RemoveOutsideSource(&s_outside);
  return !ready.empty();
}

}  // namespace

}  // namespace platform::broker

namespace platform {

bool IsOleSocketName(std::string_view word) {
  const std::string_view prefix = broker::kSocketPrefix, suffix = broker::kSocketSuffix;
  if (word.size() <= prefix.size() + suffix.size() || word.size() > 64) return false;
  if (word.substr(0, prefix.size()) != prefix || word.substr(word.size() - suffix.size()) != suffix)
    return false;
  const std::string_view middle =
      word.substr(prefix.size(), word.size() - prefix.size() - suffix.size());
  return std::all_of(middle.begin(), middle.end(),
                     [](char ch) { return (ch >= '0' && ch <= '9') || ch == '-'; });
}

bool ConnectOleClient(std::string_view socketName) {
  if (!IsOleSocketName(socketName)) return false;
  const std::string folder = broker::SocketFolder();
  if (folder.empty()) return false;
  sockaddr_un address;
  if (!broker::FillAddress(folder + "/" + std::string(socketName), address)) return false;
  const int fd = socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
  if (fd < 0) return false;
  if (connect(fd, reinterpret_cast<sockaddr*>(&address), sizeof address) != 0 ||
      !broker::PeerIsOurs(fd)) {
    close(fd);
    return false;
  }
  auto c = std::make_unique<broker::Connection>();
  c->fd = fd;
  c->serving = true;
  broker::Connections().push_back(std::move(c));
  AddOutsideSource(&broker::s_outside);
  return true;
}

bool ServeOleConnections(int timeoutMs) {
  broker::ServeArrived(timeoutMs);
  return !broker::Connections().empty();
}

void CloseOleConnections() {
  auto& list = broker::Connections();
  while (!list.empty()) broker::Close(list.back().get());
  RemoveOutsideSource(&broker::s_outside);
}

void SetOleClientGoneHandler(void (*handler)()) {
  broker::s_clientGone = handler;
}

int SetOleCallTimeout(int milliseconds) {
  const int old = broker::s_callTimeoutMs;
  broker::s_callTimeoutMs = std::max(1, milliseconds);
  return old;
}

}  // namespace platform
