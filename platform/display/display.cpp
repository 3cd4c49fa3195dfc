// The display backend in use, and the headless one: it shows nothing, takes
// input only from tests, and leaves the desktop surface to be read back.
#include "platform/display.h"

#include <cstdlib>
#include <cstring>

#include "platform/surface.h"

namespace platform {

DisplayBackend::~DisplayBackend() = default;

namespace {

class HeadlessBackend : public DisplayBackend {
 public:
  const char* Name() const override { return "headless"; }
  void Present() override {}
  bool Wait(int timeoutMs) override {
    (void)timeoutMs;
    return false;
  }
  void Poll() override {}
};

// Never destroyed: what static destructors do at exit (a module's registration freeing its
// cursors, which shows the cursor left current) still reaches the backend, whichever of them
// was made first.
std::unique_ptr<DisplayBackend>& Current() {
  static auto* b = new std::unique_ptr<DisplayBackend>;
  return *b;
}

uint32_t s_serial = 0;

}  // namespace

// Made by the X11 backend's file; null when X11 cannot be had.
std::unique_ptr<DisplayBackend> MakeX11Backend();

DisplayBackend& Display() {
  auto& b = Current();
  if (!b) {
    const char* mode = std::getenv("INKSTRA_DISPLAY");
    const char* display = std::getenv("DISPLAY");
    bool headless = (mode && std::strcmp(mode, "headless") == 0) || !display || !*display;
    if (!headless) b = MakeX11Backend();
    if (!b) b = std::make_unique<HeadlessBackend>();
    SetMessageBeepSink([](uint16_t) { Display().Bell(); });
  }
  return *b;
}

bool DisplayIsHeadless() {
  return std::strcmp(Display().Name(), "headless") == 0;
}

void SetDisplayBackend(std::unique_ptr<DisplayBackend> backend) {
  Current() = std::move(backend);
}

namespace {
HostClipboardTakenFn s_hostClipboardTaken = nullptr;
}  // namespace

void SetHostClipboardTakenHandler(HostClipboardTakenFn handler) {
  s_hostClipboardTaken = handler;
}

void HostClipboardTaken() {
  if (s_hostClipboardTaken) s_hostClipboardTaken();
}

void DesktopChanged() {
  ++s_serial;
}

uint32_t DesktopSerial() {
  return s_serial;
}

}  // namespace platform
