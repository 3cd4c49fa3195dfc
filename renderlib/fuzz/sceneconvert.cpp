// A block of symbols in the clipboard form from anywhere through the library's conversion of
// 3D scenes: the block read, every scene symbol in it rendered into polygon symbols, and the
// new block written. A block that comes back reads again, and holds no scene symbol.
//
// Input: the block's bytes (a drawing stream form holding the chunk "drwl").
#include "renderlib/sceneconvert.h"

#include <cstring>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "foundation/alloc.h"
#include "nativefile/clipboarddrawing.h"
#include "renderlib/renderlibapp.h"
#include "renderlib/scenesymbol.h"
#include "renderlib/symbolnodes.h"
#include "scene3d/fuzz/samplescene.h"
#include "scene3d/groupnode.h"
#include "scene3d/light.h"
#include "scene3d/material.h"
#include "scene3d/primitives.h"
#include "stream/fuzz/streamkit.h"
#include "win/windows.h"

namespace {

using document::CSymbol;
using SymbolList = document::SharedList<CSymbol>;

void StartLibrary() {
  static const bool started = [] {
    renderlib::InitRenderLibrary();
    return renderlib::StartRenderLibraryInstance(1) != 0;
  }();
  FUZZ_CHECK(started);
}

void Run(const uint8_t* data, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(size ? size : 1));
  if (!block) return;
  if (size) std::memcpy(GlobalLock(block), data, size);
  GlobalUnlock(block);
  const HGLOBAL result = renderlib::ReadAndConvertSceneBlock(block);
  GlobalFree(block);
  if (!result) return;
  SymbolList back;
  FUZZ_CHECK(nativefile::ReadClipboardDrawing(result, back) == 1);
  for (auto pos = back.GetHeadPosition(); pos; pos = SymbolList::Next(pos))
    FUZZ_CHECK(SymbolList::GetAt(pos)->Type() != document::SYMTYPE_SCENE3D);
  back.ReleaseListItems();
  GlobalFree(result);
}

template <class T, class... Args>
foundation::CountedRef<T> Make(Args&&... args) {
  return foundation::CountedRef<T>(foundation::TryNew<T>(std::forward<Args>(args)...).release());
}

CSymbol* Rect(int32_t right) {
  return new document::CGroupSymbol(new document::CRectShape({0, 0, right, 5000}));
}

// A scene with a box, a lit extrusion and a revolution of drawing symbols, a dashed band and
// a line set, and a light given in percent.
renderlib::C3DSceneDataEx* Scene() {
  auto* data = foundation::TryNewShared<renderlib::C3DSceneDataEx>();
  auto group = Make<scene3d::C3DGroupNode>();
  foundation::CountedRef<scene3d::C3DNamedObject> box(scene3d::CreateBoxNode());
  scene3d::ScaleMatrix(300, 300, 300, 0, static_cast<scene3d::C3DNode*>(box.Get())->GetMatrix());
  (void)group->AddChild(static_cast<scene3d::C3DNode*>(box.Get()));
  auto extruded = Make<renderlib::C3DExtrudedSymbolNode>();
  extruded->SetSymbol(Rect(4000));
  extruded->m_depth = 800;
  (void)group->AddChild(extruded.Get());
  auto revolved = Make<renderlib::C3DRevolvedSymbolNode>();
  revolved->SetSymbol(Rect(2000));
  revolved->m_axisSide = 2;
  (void)group->AddChild(revolved.Get());
  group->SetMaterial(Make<scene3d::C3DSpecularMaterial>().Get());
  // A dashed band and a line set whose embedded object holds a fill of the drawing.
  auto band = scene3d::sample::BandAndLines(group->GetMaterial());
  scene3d::ScaleMatrix(200, 200, 200, 0, band->GetMatrix());
  (void)group->AddChild(band.Get());
  data->Scene().SetRootNode(group.Get());
  auto light = Make<renderlib::C3DSymbolLight>();
  light->SetDrawingColour(graphics::MakeCmykColor(0, 50, 50, 0));
  data->Scene().AddLight(light.Get());
  data->Scene().SetViewport(0, 0, 600, -600);
  return data;
}

std::string BlockOf(const SymbolList& list, uint16_t method) {
  const HGLOBAL h = nativefile::WriteClipboardDrawing(list, method);
  std::string bytes = h ? streamkit::FormBytesOf(h) : std::string();
  if (h) GlobalFree(h);
  return bytes;
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Start();
  StartLibrary();
  SymbolList list;
  (void)list.InsertSharedInList(nullptr, Rect(100));
  auto* plain = foundation::TryNewShared<renderlib::C3DSceneSymbol>(Scene());
  const graphics::CSolidFill paint(graphics::MakeRgbColor(200, 40, 40));
  plain->SetAttr3(&paint, 0);
  (void)list.InsertSharedInList(nullptr, plain);
  auto* rendered = foundation::TryNewShared<renderlib::C3DRenderedSceneSymbol>(Scene());
  rendered->SetSceneDetailLevel(2, false);
  rendered->SetScenePerspective(30, false);
  auto* view = foundation::TryNewShared<renderlib::C3DSceneViewRecord>();
  view->x = 7;
  rendered->SetViewRecord(view);
  (void)list.InsertSharedInList(nullptr, rendered);
  // The same scene data twice: the second one is a back reference.
  (void)list.InsertSharedInList(nullptr, plain->Copy());
  seeds.push_back({"scenes-stored", BlockOf(list, stream::BLOCKMETHOD_STORED)});
  seeds.push_back({"scenes-lzw", BlockOf(list, stream::BLOCKMETHOD_LZW11)});
  list.ReleaseListItems();
  (void)list.InsertSharedInList(nullptr, Rect(1));
  seeds.push_back({"no-scene", BlockOf(list, stream::BLOCKMETHOD_STORED)});
  list.ReleaseListItems();
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  StartLibrary();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
