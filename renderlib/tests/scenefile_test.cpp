// The drawing with two 3D scenes that the editor's tests open: made here with the library's
// scene classes, so that it holds what the library writes, and read back through them.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "buildpaths/testpaths.h"
#include "document/drawing.h"
#include "document/page.h"
#include "foundation/taskregistry.h"
#include "graphics/interiorfill.h"
#include "nativefile/drawingfile.h"
#include "platform/testkit/testkit.h"
#include "renderlib/scenesymbol.h"
#include "renderlib/tests/scenefixture.h"
#include "text/textsymbolstream.h"

namespace renderlib {
namespace {

std::string Fixture() {
  return INKSTRA_TEST_DATA + "/scene3d/twoscenes.ik4";
}

// The scene seen straight on, its box filling a view four times its size, placed on the page.
void Frame(C3DRenderedSceneSymbol& symbol, int32_t x, int32_t y) {
  symbol.SetScenePerspective(0, true);
  symbol.MoveToL({x, y});
}

// The scene's root scaled, and turned to show three sides of its box.
void Turn(C3DSceneDataEx& data, double scale) {
  scene3d::C3DMatrix& m = data.Scene().GetRootNode()->GetMatrix();
  m = scene3d::kIdentity3DMatrix;
  scene3d::ScaleMatrix(scale, scale, scale, 0, m);
  scene3d::RotateMatrixY(0.6, m);
  scene3d::RotateMatrixAboutAxis(m, 0.45, {1, 0, 0}, {0, 0, 0});
  data.Scene().GetRootNode()->SetMaterial(nullptr);
}

void FixtureDrawing(std::string& out) {
  document::CDrawing drawing;
  drawing.SetFileName("C:\\TWOSCENES.IK4");
  drawing.Props().SetProperty(document::PROP_FORMAT_VERSION, stream::FORMAT_VERSION_41);
  auto list = std::make_unique<document::CPageListPart>();
  list->Props().SetProperty(document::PROP_PAGELIST_ROLE, document::PAGELIST_PAGES);
  auto page = std::make_unique<document::CPage>(0, 0, 0);
  const graphics::CSolidFill paper(graphics::MakeRgbColor(255, 255, 255));
  page->SetAttr3(&paper, 0);
  auto layer = std::make_unique<document::CLayer>();

  // A box in the plain class, sharing the framing of a rendered one.
  C3DSceneDataEx* box = scenetest::NewLitBox();
  Turn(*box, 50000);
  const graphics::CSolidFill orange(graphics::MakeRgbColor(240, 140, 20));
  ASSERT_TRUE(box->UseRootMaterial(true, &orange));
  foundation::SharedRef<C3DRenderedSceneSymbol> framing(
      foundation::TryNewShared<C3DRenderedSceneSymbol>(box));
  Frame(const_cast<C3DRenderedSceneSymbol&>(*framing), 0, 0);
  auto* plain =
      foundation::TryNewShared<C3DSceneSymbol>(const_cast<C3DSceneData*>(framing->SceneData()));
  plain->MoveToL({76200, 76200});
  plain->SetAttr3(&orange, 0);
  EXPECT_TRUE(layer->Symbols().InsertSharedInList(nullptr, plain));

  // The extrusion and revolution of drawing symbols in the rendered class.
  C3DSceneDataEx* symbols = scenetest::NewSymbolScene();
  Turn(*symbols, 60);
  const graphics::CSolidFill blue(graphics::MakeRgbColor(40, 110, 230));
  ASSERT_TRUE(symbols->UseRootMaterial(true, &blue));
  auto* rendered = foundation::TryNewShared<C3DRenderedSceneSymbol>(symbols);
  Frame(*rendered, 160000, 76200);
  rendered->SetAttr3(&blue, 0);
  EXPECT_TRUE(layer->Symbols().InsertSharedInList(nullptr, rendered));

  EXPECT_TRUE(page->AppendLayer(std::move(layer)));
  page->SetCurrentLayer(0);
  EXPECT_TRUE(list->AppendPage(std::move(page)));
  list->SetCurrentPage(0);
  EXPECT_TRUE(drawing.AppendPart(std::move(list)));
  EXPECT_TRUE(nativefile::WriteDrawingFile(drawing, 0, nullptr, 0x30000000));
  out = testkit::ReadHostFile(testkit::DriveC("TWOSCENES.IK4"));
}

using SceneFixture = scenetest::SceneRegistryTest;

TEST_F(SceneFixture, TheTwoSceneDrawingIsWhatTheLibraryWritesAndReads) {
  std::string made;
  FixtureDrawing(made);
  ASSERT_FALSE(made.empty());
  if (const char* u = std::getenv("INKSTRA_UPDATE_REFERENCES"); u && *u == '1') {
    ASSERT_TRUE(testkit::WriteHostFile(Fixture(), made));
  }
  EXPECT_EQ(testkit::ReadHostFile(Fixture()), made);

  document::CDrawing back;
  back.SetFileName("C:\\TWOSCENES.IK4");
  ASSERT_EQ(nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, back), 1);
  const auto& pages = static_cast<const document::CPageListPart&>(*back.Parts().at(0));
  const auto& symbols = pages.PageAt(0)->LayerAt(0)->Symbols();
  ASSERT_EQ(symbols.GetCount(), 2u);
  const auto* first = dynamic_cast<const C3DSceneSymbol*>(symbols.GetAt(symbols.FindIndex(0)));
  const auto* second =
      dynamic_cast<const C3DRenderedSceneSymbol*>(symbols.GetAt(symbols.FindIndex(1)));
  ASSERT_NE(first, nullptr);
  ASSERT_NE(second, nullptr);
  EXPECT_FALSE(first->IsRendered());
  EXPECT_NE(first->SceneData()->Scene().GetRootNode(), nullptr);
  EXPECT_NE(second->SceneData()->Scene().GetRootNode(), nullptr);
}

}  // namespace
}  // namespace renderlib
