// The conversion of blocks of symbols whose scenes become polygons, and the tolerances a
// rendered scene is tessellated to.
#include "renderlib/sceneconvert.h"

#include <gtest/gtest.h>

#include "buildpaths/testpaths.h"
#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "foundation/taskregistry.h"
#include "geometry/matrix.h"
#include "graphics/linefill.h"
#include "graphics/windowcontext.h"
#include "nativefile/clipboarddrawing.h"
#include "platform/testkit/testkit.h"
#include "renderlib/scenesymbol.h"
#include "renderlib/tests/scenefixture.h"
#include "renderlib/tests/trellic_fixture.h"
#include "scene3d/embeddedobject.h"
#include "scene3d/lineset.h"
#include "scene3d/ribbongeometry.h"
#include "text/textsymbolstream.h"

namespace renderlib {
namespace {

using document::CSymbol;
using document::SharedList;
using SymbolList = SharedList<CSymbol>;

// The expected values are the tolerances that a root's number and a detail level lead to, so a
// change to the table has to be matched here case by case.
TEST(SceneTolerance, ComesFromTheTableOfTheRootsKind) {
  struct Case {
    uint32_t root;
    int16_t level;
    int32_t tolerance;
  };
  // Within one root a higher level is coarser or equal: 4126 goes from 600 at level 0 to 2000 at
  // level 1, while 4140 answers 1 at both 0 and 3. Level 9 on 4146 must still get an answer, 6000,
  // instead of failing.
  const Case cases[] = {{4146, 2, 2750}, {4384, 0, 200},  {4100, 3, 6000},
                        {4126, 0, 600},  {4126, 1, 2000}, {4140, 0, 1},
                        {4140, 3, 1},    {4154, 2, 1},    {4146, 9, 6000}};
  for (const Case& c : cases)
    EXPECT_EQ(SceneToleranceForRoot(c.root, c.level), c.tolerance) << c.root << " " << c.level;
}

TEST(SceneTolerance, TheCacheHoldsWithinTenPercent) {
  struct Case {
    int32_t cached;
    int32_t tolerance;
    bool stale;
  };
  // The ten percent limit itself is already stale: against a cached 1000, both 901 and 1099 pass
  // but 900 and 1100 do not. A small or negative cached value is stale even when the tolerance
  // equals it, as 9 against 9 shows. The last case is the largest 32-bit value, where adding a
  // tenth would overflow a signed 32-bit integer.
  const Case cases[] = {{1000, 1099, false},
                        {1000, 901, false},
                        {1000, 1100, true},
                        {1000, 900, true},
                        {9, 9, true},
                        {-1, 5, true},
                        {0x7FFFFFFF, 0x7FFFFFFF, false}};
  for (const Case& c : cases) {
    C3DSceneDataEx data;
    data.SetCachedTolerance(c.cached);
    EXPECT_EQ(IsSceneCacheStale(data, c.tolerance), c.stale) << c.cached << " " << c.tolerance;
  }
}

// Symbols make a full round trip through memory blocks here, so what comes out are new objects.
// The tests therefore recognise them by shape, paint and position in the list, not by pointer.
class SceneConversionTest : public scenetest::SceneRegistryTest {
 protected:
  // The block's symbols after the conversion; false when it answered 0.
  static bool Convert(const SymbolList& in, SymbolList& out) {
    // The conversion leaves the input block with its caller, so block and result are two handles
    // and each is freed once. On the zero answer there is only the input to free, and the out list
    // has not been touched.
    const HGLOBAL block = nativefile::WriteClipboardDrawing(in);
    EXPECT_NE(block, HGLOBAL(0));
    const HGLOBAL result = ReadAndConvertSceneBlock(block);
    GlobalFree(block);
    if (!result) return false;
    // EXPECT and not ASSERT, because a fatal assertion can only be used in a function that returns
    // void.
    EXPECT_TRUE(nativefile::ReadClipboardDrawing(result, out));
    GlobalFree(result);
    return true;
  }
  // Takes over a newly made symbol. The local reference ends with this call, and from then on the
  // list's entry keeps the symbol alive, which lets a test go on using its raw pointer until it
  // releases the list. A failed ASSERT leaves only this helper, not the test that called it.
  static void Add(SymbolList& list, CSymbol* symbol) {
    const foundation::SharedRef<CSymbol> hold(symbol);
    ASSERT_TRUE(list.InsertSharedInList(nullptr, hold.Get()));
  }
  // The right edge serves as a name tag: it survives the round trip, so a test can tell which
  // rectangle it got back.
  static CSymbol* Rect(int32_t right) {
    return foundation::TryNewShared<document::CGroupSymbol>(
        foundation::TryNew<document::CRectShape>(geometry::BoundsL{0, 0, right, 100}, 0).release());
  }
  // Answers -1 for anything that is not a group holding a rectangle, so the tags given to Rect
  // must not be negative.
  static int32_t RightOf(const CSymbol* symbol) {
    const auto* group = dynamic_cast<const document::CGroupSymbol*>(symbol);
    const auto* rect = group ? dynamic_cast<const document::CRectShape*>(group->Shape()) : nullptr;
    return rect ? rect->Rect().right : -1;
  }
};

TEST_F(SceneConversionTest, AScenesPolygonsTakeItsPlaceBetweenTheSymbolsAroundIt) {
  SymbolList in;
  Add(in, Rect(111));
  Add(in, foundation::TryNewShared<C3DSceneSymbol>(scenetest::NewLitBox()));
  Add(in, Rect(222));
  SymbolList out;
  ASSERT_TRUE(Convert(in, out));
  // Two rectangles and at least one polygon. The count is asserted before the loop, which looks
  // only at the entries strictly between head and tail.
  ASSERT_GE(out.GetCount(), 3u);
  EXPECT_EQ(RightOf(SymbolList::GetAt(out.GetHeadPosition())), 111);
  EXPECT_EQ(RightOf(SymbolList::GetAt(out.GetTailPosition())), 222);
  for (uint32_t i = 1; i + 1 < out.GetCount(); ++i) {
    const CSymbol* polygon = SymbolList::GetAt(out.FindIndex(i));
    ASSERT_EQ(polygon->Type(), document::SYMTYPE_GROUP);
    EXPECT_EQ(RightOf(polygon), -1);  // a path, not a rectangle
    EXPECT_EQ(polygon->GetAttr3()->Kind(), graphics::FILLKIND_SOLID);
  }
  out.ReleaseListItems();
  in.ReleaseListItems();
}

TEST_F(SceneConversionTest, ABandBecomesPolygonsAndALineSetTravelsWithItsFill) {
  auto* data = foundation::TryNewShared<C3DSceneDataEx>();
  scenetest::PutLitBox(*data);
  auto group = scenetest::Make<scene3d::C3DGroupNode>();
  auto ribbon = scenetest::Make<scene3d::C3DRibbonGeometry>();
  scene3d::C3DVectorArray points;
  // Two slanted legs of about 316 each, some 632 in all. That is many times the dash unit of 50,
  // which leaves room for the pattern to cut the band into several faces.
  for (const scene3d::C3DVector& p : {scene3d::C3DVector{-300, 0, 0}, scene3d::C3DVector{0, 100, 0},
                                      scene3d::C3DVector{300, 0, 0}}) {
    ASSERT_TRUE(points.Append(p));
  }
  ASSERT_TRUE(ribbon->SetPoints(points, {0, 0, 1}));
  ribbon->SetWidth(80);
  ASSERT_TRUE(ribbon->SetDashPattern(2, 1));
  ribbon->SetDashUnit(50);
  auto band = scenetest::Make<scene3d::C3DShapeNode>();
  band->SetGeometry(ribbon.Get());
  band->SetMaterial(scenetest::Make<scene3d::C3DSpecularMaterial>().Get());
  ASSERT_TRUE(group->AddChild(band.Get()));
  auto lines = scenetest::Make<scene3d::C3DLineSet>();
  ASSERT_TRUE(lines->AddSegment({-300, -300, 0}, {300, 300, 0}));
  auto axes = scenetest::Make<scene3d::C3DLineSetNode>();
  axes->SetGeometry(lines.Get());
  auto embedded = scenetest::Make<scene3d::C3DEmbeddedObject>();
  // The fill is handed over to the embedded object, and the node reaches it only through that
  // object, so both have to pass through the written block along with the lines.
  embedded->SetHeldFill(std::make_unique<graphics::CSolidFill>(graphics::MakeRgbColor(5, 6, 7)));
  axes->SetEmbeddedObject(embedded.Get());
  ASSERT_TRUE(group->AddChild(axes.Get()));
  // The group becomes the root, so the conversion walks the band and the line set hung under it.
  data->Scene().SetRootNode(group.Get());

  SymbolList in;
  Add(in, foundation::TryNewShared<C3DSceneSymbol>(data));
  SymbolList out;
  ASSERT_TRUE(Convert(in, out));
  // The band is dashed into faces; the lines are strokes of the render, not polygons.
  EXPECT_GE(out.GetCount(), 3u);
  for (uint32_t i = 0; i < out.GetCount(); ++i) {
    const CSymbol* polygon = SymbolList::GetAt(out.FindIndex(i));
    ASSERT_EQ(polygon->Type(), document::SYMTYPE_GROUP);
    EXPECT_EQ(polygon->GetAttr3()->Kind(), graphics::FILLKIND_SOLID);
  }
  out.ReleaseListItems();
  in.ReleaseListItems();
}

TEST_F(SceneConversionTest, WithoutScenesTheSymbolsComeBackAndAnEmptySceneVanishes) {
  // With no scene in the block the conversion still answers a block of its own; zero is kept for
  // failure.
  SymbolList in;
  Add(in, Rect(1));
  Add(in, Rect(2));
  SymbolList out;
  ASSERT_TRUE(Convert(in, out));
  ASSERT_EQ(out.GetCount(), 2u);
  EXPECT_EQ(RightOf(SymbolList::GetAt(out.FindIndex(0))), 1);
  EXPECT_EQ(RightOf(SymbolList::GetAt(out.FindIndex(1))), 2);
  // The list is emptied before it is used again, so the count below is that of the second
  // conversion alone.
  out.ReleaseListItems();

  // Two kinds of emptiness join the same two rectangles: a scene symbol whose data holds no scene,
  // and one given no data at all. Four symbols go in, two come out, and neither kind makes the
  // conversion fail.
  Add(in, foundation::TryNewShared<C3DSceneSymbol>(foundation::TryNewShared<C3DSceneDataEx>()));
  Add(in, foundation::TryNewShared<C3DSceneSymbol>());
  ASSERT_TRUE(Convert(in, out));
  EXPECT_EQ(out.GetCount(), 2u);
  out.ReleaseListItems();
  in.ReleaseListItems();
}

TEST_F(SceneConversionTest, TheFinestModeConvertsAtLevelZeroWithoutTheSymbolsOutline) {
  auto* symbol = foundation::TryNewShared<C3DRenderedSceneSymbol>(scenetest::NewLitBox());
  SymbolList in;
  // The list holds this very object, so the settings made below are in the block when Convert
  // writes it.
  Add(in, symbol);
  const graphics::CSolidLineFill outline(graphics::MakeRgbColor(1, 2, 3));
  symbol->SetAttr1(&outline, 0);
  // A level other than 0 is set on purpose: the finest mode works at level 0, and the check for 2
  // afterwards shows that it did not write that back into the symbol.
  symbol->SetSceneDetailLevel(2, false);
  symbol->SetRenderMode(SCENEMODE_FINEST, false);
  SymbolList out;
  ASSERT_TRUE(Convert(in, out));
  ASSERT_GE(out.GetCount(), 1u);
  EXPECT_EQ(SymbolList::GetAt(out.GetHeadPosition())->GetAttr1()->Kind(), graphics::LINEFILL_NONE);
  EXPECT_EQ(symbol->DetailLevel(), 2);  // the block's copy was converted, not this one
  out.ReleaseListItems();

  // Only the mode changes between the two conversions, so the outline that now appears on the
  // polygons shows that the mode, not the symbol's paint, had left it out.
  symbol->SetRenderMode(SCENEMODE_DEFAULT, false);
  ASSERT_TRUE(Convert(in, out));
  ASSERT_GE(out.GetCount(), 1u);
  EXPECT_TRUE(SymbolList::GetAt(out.GetHeadPosition())->GetAttr1()->Equals(outline));
  out.ReleaseListItems();
  in.ReleaseListItems();
}

// The union of the polygons' bounds of the scene symbol's conversion.
geometry::BoundsL ConvertedBounds(C3DSceneSymbol& symbol) {
  graphics::CWindowContext ctx;
  EXPECT_TRUE(ctx.InitForWindow(GetDesktopWindow()));
  // Starts as true so that the check below passes only if the conversion has cleared it.
  bool failed = true;
  std::unique_ptr<SymbolList> list = ConvertSceneSymbol(symbol, ctx, failed);
  EXPECT_FALSE(failed);
  geometry::BoundsL all = geometry::kEmptyBounds;
  // No list without a failure means a scene that gave no polygons; the bounds then stay empty.
  if (!list) return all;
  for (auto pos = list->GetHeadPosition(); pos; pos = SymbolList::Next(pos))
    geometry::UnionBounds(all, SymbolList::GetAt(pos)->GetBounds(), all);
  // The unique_ptr frees only the list object, so the symbols in it are released first.
  list->ReleaseListItems();
  return all;
}

TEST_F(SceneConversionTest, ATurnGivenToASceneSymbolTurnsItsSceneInTheSameWay) {
  for (const int16_t angle : {300, 900, 2700}) {
    geometry::TransformRecord turn;
    // Angles are in tenths of a degree: 300 * pi / 1800 is pi / 6, or 30 degrees.
    geometry::RotateMatrixAbout({0, 0}, angle * 3.141592653589793 / 1800, turn.matrix);
    // The shift tells the two parts of the transform apart: the turn must move into the scene,
    // while the 5000 must stay on the symbol.
    turn.matrix.dx += 5000;
    // The picture turned as a whole, against the scene turned inside the symbol.
    const foundation::SharedRef<C3DSceneSymbol> pictured(
        foundation::TryNewShared<C3DSceneSymbol>(scenetest::NewLitBox()));
    // The qualified call goes past the scene symbol's own SetTransform and keeps the whole matrix
    // on the symbol, which gives the plain picture to compare with.
    const_cast<C3DSceneSymbol&>(*pictured).CSymbol::SetTransform(turn);
    const geometry::BoundsL expected = ConvertedBounds(const_cast<C3DSceneSymbol&>(*pictured));
    const foundation::SharedRef<C3DSceneSymbol> turned(
        foundation::TryNewShared<C3DSceneSymbol>(scenetest::NewLitBox()));
    auto& symbol = const_cast<C3DSceneSymbol&>(*turned);
    symbol.SetTransform(turn);
    EXPECT_EQ(symbol.GetTransform().matrix.m11, 1) << angle;
    EXPECT_EQ(symbol.GetTransform().matrix.m12, 0) << angle;
    EXPECT_EQ(symbol.GetTransform().matrix.dx, 5000) << angle;
    const geometry::BoundsL got = ConvertedBounds(symbol);
    // The two ways round their coordinates at different steps, so the edges may differ by up to 3
    // units.
    EXPECT_NEAR(got.left, expected.left, 3) << angle;
    EXPECT_NEAR(got.top, expected.top, 3) << angle;
    EXPECT_NEAR(got.right, expected.right, 3) << angle;
    EXPECT_NEAR(got.bottom, expected.bottom, 3) << angle;
  }
}

TEST_F(SceneConversionTest, TheRotateCommandTurnsTheSceneAsItTurnsAPicture) {
  for (const int16_t angle : {300, 900, 2700}) {
    const foundation::SharedRef<C3DSceneSymbol> pictured(
        foundation::TryNewShared<C3DSceneSymbol>(scenetest::NewLitBox()));
    const_cast<C3DSceneSymbol&>(*pictured).CSymbol::Rotate({0, 0}, angle);
    const geometry::BoundsL expected = ConvertedBounds(const_cast<C3DSceneSymbol&>(*pictured));
    const foundation::SharedRef<C3DSceneSymbol> turned(
        foundation::TryNewShared<C3DSceneSymbol>(scenetest::NewLitBox()));
    auto& symbol = const_cast<C3DSceneSymbol&>(*turned);
    symbol.Rotate({0, 0}, angle);
    // The turn is about the origin and brings no shift, so nothing at all may remain on the
    // symbol, unlike the transform above that kept its 5000.
    EXPECT_TRUE(symbol.IsUntransformed()) << angle;
    const geometry::BoundsL got = ConvertedBounds(symbol);
    EXPECT_NEAR(got.left, expected.left, 3) << angle;
    EXPECT_NEAR(got.top, expected.top, 3) << angle;
    EXPECT_NEAR(got.right, expected.right, 3) << angle;
    EXPECT_NEAR(got.bottom, expected.bottom, 3) << angle;
  }
}

TEST_F(SceneConversionTest, AnUnreadableBlockAnswersZero) {
  EXPECT_EQ(ReadAndConvertSceneBlock(0), HGLOBAL(0));
  // The refused block still belongs to the caller, just as a converted one does, and is freed
  // here.
  const HGLOBAL junk = streamtest::BlockOf("not a drawing at all");
  EXPECT_EQ(ReadAndConvertSceneBlock(junk), HGLOBAL(0));
  GlobalFree(junk);
}

using LoadedLibraryTest = trellictest::TrellicTest;

// The editor's road: the block written by another copy of the drawing code, converted by the
// module's export, read back.
TEST_F(LoadedLibraryTest, TheExportConvertsScenesOfBoxesAndOfDrawingSymbols) {
  // This fixture is not SceneRegistryTest, so the types are registered here before the test writes
  // a scene into a block itself.
  RegisterConvertSceneTypes();
  const auto convert = TR(READANDCONVERT3DSCENE);
  ASSERT_NE(convert, nullptr);
  EXPECT_EQ(convert(0), HGLOBAL(0));
  for (C3DSceneDataEx* data : {scenetest::NewLitBox(), scenetest::NewSymbolScene()}) {
    SymbolList in;
    const foundation::SharedRef<CSymbol> scene(foundation::TryNewShared<C3DSceneSymbol>(data));
    ASSERT_TRUE(in.InsertSharedInList(nullptr, scene.Get()));
    const HGLOBAL block = nativefile::WriteClipboardDrawing(in);
    const HGLOBAL result = convert(block);
    GlobalFree(block);
    ASSERT_NE(result, HGLOBAL(0));
    SymbolList out;
    EXPECT_TRUE(nativefile::ReadClipboardDrawing(result, out));
    GlobalFree(result);
    EXPECT_GE(out.GetCount(), 2u);
    for (auto pos = out.GetHeadPosition(); pos; pos = SymbolList::Next(pos))
      EXPECT_EQ(SymbolList::GetAt(pos)->Type(), document::SYMTYPE_GROUP);
    out.ReleaseListItems();
    in.ReleaseListItems();
  }
}

// A client's DRAWPAGE draws the scenes themselves, each where its symbol stands on the page.
TEST_F(LoadedLibraryTest, DrawPageDrawsTheScenesOfADrawingInPlace) {
  // The drawing is copied to the test's C drive because the export is given a DOS path.
  ASSERT_TRUE(
      testkit::WriteHostFile(testkit::DriveC("TWOSCENES.IK4"),
                             testkit::ReadHostFile(INKSTRA_TEST_DATA + "/scene3d/twoscenes.ik4")));
  const HDRAWING drawing = TR(LOADDRAWING)("C:\\TWOSCENES.IK4");
  ASSERT_NE(drawing, 0u);
  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, 480, 320);
  ReleaseDC(0, screen);
  HGDIOBJ old = SelectObject(dc, bitmap);
  // A new compatible bitmap has no defined contents, so it is painted white before anything is
  // measured against white.
  PatBlt(dc, 0, 0, 480, 320, WHITENESS);
  RECT dest{0, 0, 480, 320};
  EXPECT_EQ(TR(DRAWPAGE)(drawing, dc, &dest, nullptr, TRELLIC_DRAW_PAINT), 1);
  // Inside the box (the first scene, on the left) and inside the extrusion (on the right).
  for (const POINT p : {POINT{120, 160}, POINT{370, 170}}) {
    // Neither paper nor plain black: the pixel has to come from a shaded surface.
    const COLORREF c = GetPixel(dc, p.x, p.y);
    EXPECT_NE(c, RGB(255, 255, 255)) << p.x;
    EXPECT_NE(c, RGB(0, 0, 0)) << p.x;
  }
  EXPECT_EQ(GetPixel(dc, 300, 20), RGB(255, 255, 255));
  // The old bitmap goes back first, since a bitmap must not be deleted while it is selected into a
  // device context.
  SelectObject(dc, old);
  DeleteObject(bitmap);
  DeleteDC(dc);
  EXPECT_EQ(TR(FREEDRAWING)(drawing), 1);
}

}  // namespace
}  // namespace renderlib
