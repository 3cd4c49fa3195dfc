#include "renderlib/renderlibapp.h"

#include <new>

#include "foundation/alloc.h"
#include "foundation/upcalls.h"
#include "geometry/matrix.h"
#include "graphics/engine.h"
#include "graphics/taskcontext.h"
#include "renderlib/handletable.h"
#include "renderlib/measurelabel.h"
#include "renderlib/scenesymbol.h"
#include "text/textsymbolstream.h"
#include "text/typingqueue.h"

namespace renderlib {

namespace {

// A context on a display DC of its own; null when its memory or its DC cannot be had.
std::unique_ptr<graphics::CRenderContext> MakeDisplayContext() {
  std::unique_ptr<graphics::CRenderContext> ctx = foundation::TryNew<graphics::CRenderContext>();
  if (!ctx || !ctx->InitForDevice("display", nullptr, nullptr, nullptr)) return nullptr;
  return ctx;
}

void DestroyContext(std::unique_ptr<graphics::CRenderContext>& ctx) {
  if (!ctx) return;
  ctx->CloseDC();
  ctx.reset();
}

}  // namespace

RenderLibState& LibraryState() {
  // Never destroyed: ShutdownRenderLibrary empties it. A program that carries the library's
  // code itself ends with it still in use, and the engine's statics may be gone by the time
  // a destructor would run.
  alignas(RenderLibState) static unsigned char storage[sizeof(RenderLibState)];
  static RenderLibState* state = new (storage) RenderLibState;
  return *state;
}

BOOL CRenderLibApp::InitInstance() {
  RenderLibState& state = LibraryState();
  state.measuring = MakeDisplayContext();
  state.reference = state.measuring ? MakeDisplayContext() : nullptr;
  if (!state.measuring || !state.reference) {
    DestroyContext(state.measuring);
    DestroyContext(state.reference);
    return FALSE;
  }
  state.reference->SetWorldToView(geometry::kIdentityMatrix);
  state.reference->SetUnitsPerInch(kLibraryUnitsPerInch, false);
  state.measuring->SetUnitsPerInch(kLibraryUnitsPerInch, false);
  graphics::SetTaskRenderContext(state.measuring.get());
  RegisterMeasurementHandlers();
  RegisterConvertSceneTypes();
  state.instance = m_hInstance;
  return state.instance != 0;
}

int CRenderLibApp::ExitInstance() {
  RenderLibState& state = LibraryState();
  // Drawings a client left loaded go before the contexts their symbols measured with.
  Handles().Clear();
  graphics::SetTaskRenderContext(nullptr);
  DestroyContext(state.measuring);
  DestroyContext(state.reference);
  return CWinApp::ExitInstance();
}

void InitRenderLibrary() {
  RenderLibState& state = LibraryState();
  if (state.app) return;
  // The handle table exists before whatever runs the shut-down, so that it is still there
  // when the shut-down empties it.
  (void)Handles();
  state.app = foundation::TryNew<CRenderLibApp>();
  foundation::CreateTaskRegistry(state.registry);
  if (state.registry) text::RegisterTextFileHandlers();
  // The typing timer of edited text reaches its editor through the library's own map: the
  // library's start installs the one call up it serves.
  foundation::Upcalls calls = foundation::GetUpcalls();
  text::AddTypingTimerCall(calls);
  (void)foundation::SetUpcalls(calls);
  state.version = kRenderLibraryVersion;
  if (state.userCount++ == 0) graphics::AddEngineUser();
}

BOOL StartRenderLibraryInstance(HINSTANCE instance) {
  RenderLibState& state = LibraryState();
  InitRenderLibrary();
  if (!state.app || !state.registry) return FALSE;
  state.app->m_hInstance = instance;
  return state.app->InitInstance();
}

void ShutdownRenderLibrary() {
  RenderLibState& state = LibraryState();
  // A start that failed half way never reached ExitInstance: what it made goes here.
  Handles().Clear();
  if (state.measuring || state.reference) {
    graphics::SetTaskRenderContext(nullptr);
    DestroyContext(state.measuring);
    DestroyContext(state.reference);
  }
  if (state.userCount > 0 && --state.userCount == 0) {
    graphics::ReleaseEngineUser();
    // The library's image goes, its process stays: nothing the engine keeps may be left.
    graphics::FreeEngineProcessState();
  }
  foundation::DestroyTaskRegistry(state.registry);
  state.app.reset();
  state.instance = 0;
}

graphics::CRenderContext* ReferenceContext() {
  return LibraryState().reference.get();
}

}  // namespace renderlib
