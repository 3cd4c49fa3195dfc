// A client of OLE objects that records the notifications it is sent.
#pragma once

#include <vector>

#include "win/ole.h"

namespace oletest {

struct RecordingClient : OLECLIENT {
  RecordingClient() { lpvtbl = &s_vtbl; }
  std::vector<int> seen;
  static int CALLBACK CallBack(LPOLECLIENT c, OLE_NOTIFICATION n, LPOLEOBJECT) {
    static_cast<RecordingClient*>(c)->seen.push_back(n);
    return 1;
  }
  static inline OLECLIENTVTBL s_vtbl = {&RecordingClient::CallBack};
};

}  // namespace oletest
