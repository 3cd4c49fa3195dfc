// The broker's object record and what the library's own files share of it: the
// client calls keep objects, the transport to server programs reads and fills them.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "platform/olebroker.h"
#include "platform/olelink.h"
#include "win/gdi.h"
#include "win/ole.h"

struct _OLEOBJECT {
  LPOLECLIENT client = nullptr;
  LHCLIENTDOC doc = 0;
  std::string name;
  LONG type = OT_EMBEDDED;
  std::string className, topic, item, network;
  std::vector<uint8_t> native;
  std::map<OLECLIPFORMAT, std::vector<uint8_t>> data;  // other formats a server gave or took
  bool hasPicture = false;
  int16_t mappingMode = MM_ANISOTROPIC, xExtent = 0, yExtent = 0;
  std::vector<uint8_t> bits;  // the presentation's metafile
  RECT bounds{};
  std::string clientName, clientObjectName;
  uint32_t updateOption = oleupdate_always;
  bool open = false;
  OLESTATUS releaseError = OLE_OK;
  OLE_RELEASE_METHOD releaseMethod = OLE_NONE;
};

namespace platform::broker {

// Whether the object is one the broker keeps alive.
bool IsLiveObject(LPOLEOBJECT object);
// A new live object of the client (the server side's copy of another process's object).
LPOLEOBJECT MakeObject(LPOLECLIENT client, const std::string& name);
void DropObject(LPOLEOBJECT object);
// The server of a class in this process, or null.
COleBrokerServer* LocalServer(const std::string& className);

// The program the registration database names for the class, started and connected:
// its stand-in server, already registered with the broker, or null with the status
// why not (OLE_ERROR_CLASS: no program is named; OLE_ERROR_LAUNCH: it did not start).
COleBrokerServer* LaunchServer(const std::string& className, OLESTATUS* status);

}  // namespace platform::broker
