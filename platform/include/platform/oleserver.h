// OLE server registrations as the OLE library records them (its object
// protocol does not exist here), in the order they were made, so that a test
// sees which classes a program registered as served.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/platform.h"

namespace platform {

struct OleServerRegistration {
  std::string className;
  uintptr_t server = 0;
  int32_t handle = 0;
  uint16_t instance = 0;
  bool multipleInstances = false;
};
PLATFORM_API const std::vector<OleServerRegistration>& OleServerRegistrations();
PLATFORM_API void ClearOleServerRegistrations();

}  // namespace platform
