/*
 * Replaces the scene symbols of a clipboard block by the polygon symbols their scenes render to,
 * while plain symbols pass into the output list as they are, shared and not copied. For a rendered
 * scene symbol the tolerance is settled before the render, because the polygons come out of the
 * tessellation it sets. ConvertSceneSymbol then chooses outline and paint and runs the render with
 * the context's output switched off. The first failure ends the walk, and the whole block then
 * yields 0.
 */
#include "renderlib/sceneconvert.h"

#include <algorithm>
#include <cstdlib>

#include "document/metafilesymbol.h"
#include "foundation/alloc.h"
#include "geometry/bounds.h"
#include "graphics/rendercontext.h"
#include "graphics/taskcontext.h"
#include "graphics/windowcontext.h"
#include "nativefile/clipboarddrawing.h"
#include "renderlib/scenestream.h"
#include "renderlib/scenesymbol.h"
#include "renderlib/symbolnodes.h"
#include "scene3d/node.h"
#include "scene3d/sceneobject.h"

namespace renderlib {

namespace {

using document::CSymbol;
using document::SharedList;
using SymbolList = SharedList<CSymbol>;

// Tolerances in drawing units by detail level: roots of the curved kinds, and the others.
constexpr int32_t kCurvedTolerance[4] = {200, 1000, 2750, 6000};
constexpr int32_t kOtherTolerance[4] = {600, 2000, 3250, 6000};

}  // namespace

int32_t SceneToleranceForRoot(uint32_t rootType, int16_t level) {
  const int16_t at = std::clamp<int16_t>(level, 0, 3);
  switch (rootType) {
    case scene3d::SCENETYPE_BOXNODE:
    case scene3d::SCENETYPE_PYRAMIDNODE:
      return 1;
    case scene3d::SCENETYPE_CONENODE:
    case scene3d::SCENETYPE_CYLINDERNODE:
    case scene3d::SCENETYPE_EXTRUDENODE:
    case SCENETYPE_EXTRUDEDSYMBOLNODE:
      return kCurvedTolerance[at];
    default:
      return kOtherTolerance[at];
  }
}

// Without data or a root node, 1000 goes through the transform instead of a table value. The
// tolerance travels as a vector with equal parts and the smaller part counts, so the axis that
// shrinks more decides: 2750 under scales of 0.5 and 0.2 gives 1375 and 550, and 550 is returned.
int32_t ComputeSceneTolerance(const C3DRenderedSceneSymbol& symbol,
                              const graphics::CRenderContext& ctx) {
  int32_t tolerance = 1000;
  const C3DSceneData* data = symbol.SceneData();
  if (const scene3d::C3DNode* root = data ? data->Scene().GetRootNode() : nullptr)
    tolerance = SceneToleranceForRoot(root->GetTypeId(), symbol.DetailLevel());
  geometry::PointL v = {tolerance, tolerance};
  ctx.Transform().ApplyObjectTransformToVectors(&v, 1);
  const int64_t x = std::llabs(int64_t{v.x});
  const int64_t y = std::llabs(int64_t{v.y});
  return geometry::ClampToLong(std::min(x, y));
}

// Both ends of the band count as stale: with 1000 cached, 901 to 1099 keeps the scene, while 900
// and 1100 do not.
bool IsSceneCacheStale(const C3DSceneDataEx& data, int32_t tolerance) {
  const int64_t cached = data.CachedTolerance();
  if (cached == -1) return true;
  // In 64 bits: a cached value from a file may be anything.
  const int64_t margin = cached * 10 / 100;
  // A cached value below 10 has a margin of 0 in whole numbers (9 * 10 / 100), so it never holds.
  if (margin <= 0) return true;
  return !(cached - margin < tolerance && tolerance < cached + margin);
}

void SetSceneTolerance(C3DSceneDataEx& data, int32_t tolerance) {
  data.SetCachedTolerance(tolerance);
  if (auto* root = dynamic_cast<scene3d::C3DShapeNode*>(data.Scene().EditRootNode()))
    (void)root->SetTolerance(tolerance);
}

std::unique_ptr<SymbolList> ConvertSceneSymbol(C3DSceneSymbol& symbol,
                                               graphics::CRenderContext& ctx, bool& failed) {
  failed = false;
  const foundation::SharedRef<CSymbol> hold(&symbol);
  if (!symbol.SceneData()) return nullptr;
  // The outline of every polygon: none, unless the symbol has its own (and is not converted
  // at the finest detail).
  const graphics::CLineFill* outline = NoOutline();
  if (symbol.GetAttr1() && symbol.RenderMode() != SCENEMODE_FINEST) outline = symbol.GetAttr1();
  // The paint: the polygon's own shaded colour, the symbol's fill unshaded in the flat mode,
  // never an invisible one.
  const graphics::CInteriorFill* paint = nullptr;
  if (symbol.RenderMode() == SCENEMODE_FLAT) paint = symbol.GetAttr3();
  // Tested last, so an invisible fill wins in each mode. A flat symbol with no fill at all still
  // has a null paint here and is shaded from black.
  if (symbol.GetAttr3() && symbol.GetAttr3()->Kind() == graphics::FILLKIND_NONE) paint = NoFill();
  const uint16_t flags = ctx.GetFlags();
  // Output off: the render is to make symbols, not marks on the device. This one bit is put back
  // below, and other flags the render may have changed stay as it left them.
  ctx.SetFlags(static_cast<uint16_t>(flags & ~graphics::RCFLAG_OUTPUT));
  if (!paint) {
    // The material takes the symbol's fill through the context.
    ctx.SetInteriorFill(symbol.GetAttr3() ? symbol.GetAttr3() : BlackFill(), true);
  }
  C3DSceneData* data = symbol.MutableSceneData();
  std::unique_ptr<SymbolList> list;
  if (data) {
    list = data->RenderSceneToSymbols(ctx, outline, paint, &symbol.GetTransform(), &failed);
  } else {
    failed = true;
  }
  ctx.SetFlags(static_cast<uint16_t>((ctx.GetFlags() & ~graphics::RCFLAG_OUTPUT) |
                                     (flags & graphics::RCFLAG_OUTPUT)));
  return list;
}

namespace {

// One scene symbol into the output list; false when its conversion failed.
bool ConvertInto(C3DSceneSymbol& scene, SymbolList& output) {
  graphics::CRenderContext* ctx = graphics::GetTaskRenderContext();
  std::unique_ptr<graphics::CWindowContext> made;
  if (!ctx) {
    made = foundation::TryNew<graphics::CWindowContext>();
    if (!made || !made->InitForWindow(GetDesktopWindow())) return false;
    ctx = made.get();
    // Whatever asks for the task's context during the conversion finds this one. It is taken back
    // below before made destroys it, and no return stands in between.
    graphics::SetTaskRenderContext(ctx);
  }
  const foundation::SharedRef<CSymbol> hold(&scene);
  if (auto* rendered = dynamic_cast<C3DRenderedSceneSymbol*>(&scene)) {
    // The finest mode draws at level 0 whatever level the symbol holds. The level is set first
    // because the tolerance is looked up by it.
    rendered->SetSceneDetailLevel(
        rendered->RenderMode() == SCENEMODE_FINEST ? 0 : rendered->DetailLevel(), true);
    if (rendered->SceneData()) {
      const int32_t tolerance = ComputeSceneTolerance(*rendered, *ctx);
      if (IsSceneCacheStale(static_cast<const C3DSceneDataEx&>(*rendered->SceneData()),
                            tolerance)) {
        if (C3DSceneDataEx* data = rendered->MutableSceneDataEx())
          SetSceneTolerance(*data, tolerance);
      }
    }
  }
  bool failed = false;
  std::unique_ptr<SymbolList> list = ConvertSceneSymbol(scene, *ctx, failed);
  bool ok = !failed;
  // A null list without failure is a scene with nothing to draw: it leaves no symbol in the
  // output.
  if (ok && list) {
    for (auto pos = list->GetHeadPosition(); pos; pos = SymbolList::Next(pos)) {
      if (!output.InsertSharedInList(nullptr, const_cast<CSymbol*>(SymbolList::GetAt(pos)))) {
        ok = false;
        break;
      }
    }
  }
  if (list) list->ReleaseListItems();
  if (made) graphics::SetTaskRenderContext(nullptr);
  return ok;
}

}  // namespace

HGLOBAL ReadAndConvertSceneBlock(HGLOBAL symbols) {
  SymbolList input;
  if (!symbols || !nativefile::ReadClipboardDrawing(symbols, input)) return 0;
  SymbolList output;
  bool ok = true;
  for (auto pos = input.GetHeadPosition(); ok && pos; pos = SymbolList::Next(pos)) {
    CSymbol* symbol = const_cast<CSymbol*>(SymbolList::GetAt(pos));
    if (!symbol) continue;
    if (symbol->Type() != document::SYMTYPE_SCENE3D) {
      ok = output.InsertSharedInList(nullptr, symbol) != nullptr;
      continue;
    }
    // A scene symbol that is not one of ours cannot be drawn: the conversion fails.
    auto* scene = dynamic_cast<C3DSceneSymbol*>(symbol);
    ok = scene && ConvertInto(*scene, output);
  }
  // Written before the lists let go of the symbols it is made from; after a failure the partial
  // output is dropped unwritten.
  HGLOBAL result = ok ? nativefile::WriteClipboardDrawing(output) : 0;
  output.ReleaseListItems();
  input.ReleaseListItems();
  return result;
}

}  // namespace renderlib
