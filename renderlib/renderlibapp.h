// The library's start-up and shut-down and its global rendering state: the application
// object, the handler registry of the task that loads the library, the library's count of
// engine users, the version value, and two render contexts on the display. The measuring
// context is the task's render context, against which symbols measure their bounds; the
// reference context defines the device units of every coordinate the exports exchange, and
// takes the view matrix of the page each DRAWPAGE has just drawn.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/taskregistry.h"
#include "graphics/rendercontext.h"
#include "platform/classlib/winapp.h"

namespace renderlib {

// Major version 1 in the high word, minor version 0 in the low one.
inline constexpr uint32_t kRenderLibraryVersion = 0x00010000;
// Drawing units per inch of both contexts and of every page drawn.
inline constexpr int32_t kLibraryUnitsPerInch = 25400;

class CRenderLibApp : public CWinApp {
 public:
  CRenderLibApp() = default;
  // Builds the two display contexts (the measuring one first), sets both to 25400 units per
  // inch with an identity view matrix, makes the measuring context the task's, and puts the
  // library's measurement label and dimension value handlers in place of the program's.
  // FALSE, and nothing registered, when either context cannot be had or the instance is 0.
  BOOL InitInstance() override;
  // Frees every drawing still loaded, then both contexts.
  int ExitInstance() override;
};

struct RenderLibState {
  std::unique_ptr<CRenderLibApp> app;
  std::unique_ptr<foundation::TaskRegistry> registry;
  uint16_t userCount = 0;
  uint32_t version = 0;
  std::unique_ptr<graphics::CRenderContext> measuring;
  std::unique_ptr<graphics::CRenderContext> reference;
  HINSTANCE instance = 0;
};

RenderLibState& LibraryState();

// Run once when the library is loaded, before its entry: the application object, the task's
// registry with the drawing files' and the text classes' handlers, the version, the engine.
// The module's exit list runs ShutdownRenderLibrary when the library goes.
void InitRenderLibrary();
// The library's entry: records the instance and runs InitInstance; its answer decides
// whether the load succeeds.
BOOL StartRenderLibraryInstance(HINSTANCE instance);
// The engine let go of when the library's last user goes, the registry destroyed, the
// application object last.
void ShutdownRenderLibrary();

// The reference context, or null outside a successful start.
graphics::CRenderContext* ReferenceContext();

}  // namespace renderlib
