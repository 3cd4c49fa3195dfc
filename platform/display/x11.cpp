// The X11 backend: not built yet.
#include "platform/display.h"

namespace platform {
std::unique_ptr<DisplayBackend> MakeX11Backend() {
  return nullptr;
}
}  // namespace platform
