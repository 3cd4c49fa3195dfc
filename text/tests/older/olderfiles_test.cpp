// The hand-made older drawings of tests/data/nativefile/older (make.py writes them), one per
// element kind: each opens through the drawing reader, its texts becoming the program's own,
// is saved in the current format as checked in, and its page draws as its checked-in picture.
// A program of its own: a composed text stores the ids of paragraphs that count every
// paragraph the process made.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "buildpaths/testpaths.h"
#include "document/drawing.h"
#include "document/page.h"
#include "foundation/taskregistry.h"
#include "graphics/rendercontext.h"
#include "nativefile/drawingfile.h"
#include "nativefile/elementconvert.h"
#include "nativefile/tests/filefixture.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "text/textsymbolstream.h"
#include "textengine/fontcache.h"
#include "textengine/tests/enginefixture.h"

namespace text {
namespace {

const char* const kDrawings[] = {
    "arc0",         "polygon1",  "group2",     "ellipse3",     "text5",   "line6",
    "polyline8",    "pie9",      "rect10",     "roundrect11",  "chord13", "arc14",
    "threepoint15", "curve16",   "compound17", "threepoint18", "curve19", "compound20",
    "raster22",     "bezier23",  "bezier24",   "runtext25",    "tiles27", "tiles28",
    "pathtext29",   "dimension6"};

// Dimension values in inches with two decimals.
int16_t FormatInches(BOOL, double, void*, int16_t, int16_t, int32_t value, std::string* out) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f in", value / 25400.0);
  *out = text;
  return 1;
}

class OlderFiles : public textengine::test::TextEngineTest,
                   public ::testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    TextEngineTest::SetUp();
    m_engine.RestartOnDefaultDesktop();
    foundation::CreateTaskRegistry(m_registry);
    RegisterTextFileHandlers();
    foundation::RegisterHandlerAs<nativefile::DimensionValueFormatter>(
        nativefile::kDimensionValueKey, &FormatInches);
    textengine::FreeFontCache();
  }
  void TearDown() override {
    textengine::FreeFontCache();
    foundation::DestroyTaskRegistry(m_registry);
    TextEngineTest::TearDown();
  }

  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

TEST_P(OlderFiles, OpenAsPagesSaveAsCheckedInAndDrawAsTheirPictures) {
  const std::string data = std::string(INKSTRA_TEST_DATA) + "/nativefile/older/";
  const std::string name = GetParam();
  const std::string older = testkit::ReadHostFile(data + name + ".drw");
  ASSERT_FALSE(older.empty());
  ASSERT_TRUE(testkit::WriteHostFile(filetest::HostPathOf("C:\\OLDER.DRW"), older));
  document::CDrawing drawing;
  drawing.SetFileName("C:\\OLDER.DRW");
  ASSERT_EQ(nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, drawing), 1);
  const document::CPageListPart* list = document::FindPageList(drawing, document::PAGELIST_PAGES);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->PageCount(), 1u);
  const document::CPage* page = list->PageAt(0);
  ASSERT_NE(page, nullptr);
  ASSERT_GE(page->LayerCount(), 1u);
  EXPECT_GE(page->LayerAt(0)->Symbols().GetCount(), 1u);

  // Saved in the current format, byte for byte as checked in, and well formed.
  ASSERT_EQ(nativefile::WriteDrawingFileAs(drawing, "C:\\OLDER.IK4",
                                           uint32_t{stream::BLOCKMETHOD_LZW11} << 16),
            1);
  const std::string saved = filetest::FileBytes("C:\\OLDER.IK4");
  const std::string expected = data + name + ".ik4";
  if (std::getenv("INKSTRA_UPDATE_REFERENCES")) testkit::WriteHostFile(expected, saved);
  EXPECT_TRUE(saved == testkit::ReadHostFile(expected)) << "differs from " << expected;
  filetest::ExpectCheckerPasses("C:\\OLDER.IK4");

  // The page at 96 dots an inch on the display.
  const HDC screen = GetDC(0);
  {
    graphics::CRenderContext ctx;
    ASSERT_TRUE(ctx.InitFromDC(screen));
    ctx.SetUnitsPerInch(25400, false);
    RECT all = {0, 0, 144, 96};
    FillRect(screen, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(page->Enumerate(ctx, 0), 1);
  }
  ReleaseDC(0, screen);
  EXPECT_EQ(
      testkit::CompareWithReference(testkit::ScreenArea({0, 0, 144, 96}), data + name + ".png"),
      "");
}

INSTANTIATE_TEST_SUITE_P(EveryKind, OlderFiles, ::testing::ValuesIn(kDrawings));

}  // namespace
}  // namespace text
