// The OLE server library's registrations, recorded in the order they were
// made (platform::OleServerRegistrations).
#include <vector>

#include "platform/oleserver.h"
#include "win/ole.h"

namespace {

std::vector<platform::OleServerRegistration>& Registrations() {
  static auto* list = new std::vector<platform::OleServerRegistration>;
  return *list;
}

LHSERVER g_nextHandle = 1;

}  // namespace

namespace platform {

const std::vector<OleServerRegistration>& OleServerRegistrations() {
  return Registrations();
}

void ClearOleServerRegistrations() {
  Registrations().clear();
}

}  // namespace platform

WINAPI_BEGIN

OLESTATUS OleRegisterServer(LPCSTR className, LPOLESERVER server, LHSERVER* handle,
                            HINSTANCE instance, OLE_SERVER_USE use) {
  if (!className || !*className || !handle) return OLE_ERROR_CLASS;
  *handle = g_nextHandle++;
  Registrations().push_back(
      {className, reinterpret_cast<uintptr_t>(server), *handle, instance, use == OLE_SERVER_MULTI});
  return OLE_OK;
}

OLESTATUS OleRevokeServer(LHSERVER server) {
  auto& list = Registrations();
  for (auto it = list.begin(); it != list.end(); ++it)
    if (it->handle == server) {
      list.erase(it);
      return OLE_OK;
    }
  return OLE_ERROR_HANDLE;
}

WINAPI_END
