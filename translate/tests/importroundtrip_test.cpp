// A drawing exported through the record dump module, imported from that dump through the
// module's import, and exported again gives the same dump; the imported page looks as the original
// does on the screen.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "buildpaths/testpaths.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "foundation/format.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/tests/enginesession.h"
#include "platform/module.h"
#include "platform/platform.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "translate/import/shapeservices.h"
#include "translate/moduleimport.h"
#include "translate/stream/symbollists.h"
#include "translate/vectorexport.h"

namespace translate {
namespace {

using document::CLayer;
using document::CPage;
using document::CSymbol;
using graphics::MakeRgbColor;

const uint8_t kFlags = TFRFLAG_EXTENDED | TFRFLAG_WIDE_LINES | TFRFLAG_COMPOUNDS;

CSymbol* ShapeSymbol(document::CShape* shape, const graphics::CLineFill* line,
                     const graphics::CInteriorFill* fill) {
  auto* s = new document::CGroupSymbol(shape);
  if (line) s->SetAttr1(line, 0);
  if (fill) s->SetAttr3(fill, 0);
  return s;
}

CLayer& AddLayer(CPage& page) {
  auto layer = std::make_unique<CLayer>();
  EXPECT_EQ(layer->Props().SetPropertyText("Drawing", document::PROP_NAME), 1);
  layer->Props().SetFlagWord(2);
  CLayer& ref = *layer;
  EXPECT_TRUE(page.AppendLayer(std::move(layer)));
  return ref;
}

void SetupPage(CPage& page) {
  page.Setup().width = 50800;
  page.Setup().height = 38100;
  page.Setup().printable = {2540, 5080, 48260, 35560};
}

// Coordinates on the 1/40 inch grid (635 units) keep their value through the 480-unit grid.
void BuildDrawing(CPage& page) {
  static graphics::CSolidLineFill black(MakeRgbColor(0, 0, 0));
  static graphics::CSolidLineFill blue(MakeRgbColor(0, 0, 255));
  static graphics::CInvisibleLineFill none;
  static graphics::CSolidFill red(MakeRgbColor(220, 30, 30));
  static graphics::CSolidFill yellow(MakeRgbColor(250, 220, 40));
  static graphics::CSolidFill white(MakeRgbColor(255, 255, 255));
  static graphics::CInvisibleFill noFill;
  CLayer& layer = AddLayer(page);
  auto add = [&](CSymbol* s) {
    foundation::SharedRef<CSymbol> held(s);
    layer.Symbols().InsertSharedInList(nullptr, s);
  };
  // A frame from the page's corner, so that the picture starts where the page does.
  add(ShapeSymbol(new document::CRectShape({0, 0, 50800, 38100}), &none, &white));
  const geometry::PointL line[3] = {{2540, 2540}, {25400, 10160}, {48260, 2540}};
  add(ShapeSymbol(new document::CPathShape(0, line, 3, 0), &black, &noFill));
  add(ShapeSymbol(new document::CRectShape({5080, 12700, 20320, 25400}), &blue, &red));
  add(ShapeSymbol(new document::CEllipseShape({27940, 12700, 45720, 25400}), &black, &yellow));
  const geometry::PointL curve[4] = {{2540, 35560}, {12700, 27940}, {22860, 38100}, {33020, 27940}};
  add(ShapeSymbol(new document::CPathShape(document::PATHKIND_BEZIER, curve, 4, 0), &blue,
                  &noFill));
  const geometry::PointL triangle[4] = {
      {35560, 27940}, {45720, 27940}, {40640, 35560}, {35560, 27940}};
  add(ShapeSymbol(new document::CPathShape(0, triangle, 4, 0), &black, &red));
  CSymbol* text = MakePageLabel("Ink");
  text->MoveToL({30480, 27940});
  add(text);
}

std::vector<uint8_t> FormatRecord() {
  std::vector<uint8_t> record(kFormatRecordBytes, 0);
  std::memcpy(&record[TFR_PATH], "VECDUMP.KMX", 12);
  record[TFR_DIRECTION] = 1;
  record[TFR_FLAGS] = kFlags;
  record[TFR_NUMBER] = 1;
  return record;
}

int16_t Yield(int16_t) {
  return 1;
}

std::string Dump(const CPage& page) {
  const std::vector<uint8_t> record = FormatRecord();
  EXPECT_EQ(RunVectorExport(page, nullptr, record.data(), "C:\\ROUND.TXT", &Yield, nullptr), 1);
  return testkit::ReadHostFile(testkit::DriveC("ROUND.TXT"));
}

std::vector<uint8_t> ImportRecord() {
  std::vector<uint8_t> record = FormatRecord();
  record[TFR_DIRECTION] = 0;
  record[TFR_NUMBER] = 3;
  return record;
}

bool Cancelled() {
  return true;
}

// The dump read back through the module's import format; the symbols collected, on a page
// of its own.
void Import(const char* file, CPage& into) {
  const std::vector<uint8_t> record = ImportRecord();
  std::string error;
  std::unique_ptr<SymbolList> symbols =
      ImportThroughModule(record.data(), file, &Yield, nullptr, 0, nullptr, &error);
  ASSERT_TRUE(symbols);
  EXPECT_EQ(error, "");
  SetupPage(into);
  MoveListToLayer(&AddLayer(into), symbols.get());
}

platform::RgbImage Screen(const CPage& page) {
  const HDC screen = GetDC(0);
  {
    graphics::CRenderContext ctx;
    EXPECT_TRUE(ctx.InitFromDC(screen));
    ctx.SetUnitsPerInch(25400, false);
    RECT all = {0, 0, 192, 144};
    FillRect(screen, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
    page.Enumerate(ctx, 0);
  }
  ReleaseDC(0, screen);
  return testkit::ScreenArea({0, 0, 192, 144});
}

class ImportRoundTrip : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    foundation::SetMessageModule(platform_ThisModule());
  }
};

TEST_F(ImportRoundTrip, ADrawingExportedImportedAndExportedAgainDumpsTheSame) {
  CPage original;
  SetupPage(original);
  BuildDrawing(original);
  const std::string first = Dump(original);
  ASSERT_FALSE(first.empty());
  CPage imported;
  Import("C:\\ROUND.TXT", imported);
  ASSERT_EQ(imported.LayerAt(0)->Symbols().GetCount(), original.LayerAt(0)->Symbols().GetCount());
  const std::string second = Dump(imported);
  EXPECT_EQ(second, first);

  const char* keep = std::getenv("INKSTRA_KEEP_RENDERS");
  const std::string dir = keep ? std::string(keep) : testkit::Home() + "/render";
  std::filesystem::create_directories(dir);
  if (keep) testkit::WriteHostFile(dir + "/roundtrip.txt", second);
  ASSERT_TRUE(platform::WritePng(Screen(original), dir + "/original.png"));
  ASSERT_TRUE(platform::WritePng(Screen(imported), dir + "/imported.png"));
  std::string output;
  const int status = testkit::RunTool({"compare", "-metric", "AE", dir + "/original.png",
                                       dir + "/imported.png", dir + "/roundtrip-diff.png"},
                                      output);
  ASSERT_TRUE(status == 0 || status == 1) << output;
  const long differing = std::strtol(output.c_str(), nullptr, 10);
  const std::string data = std::string(INKSTRA_TEST_DATA) + "/translate/import/";
  const long tolerance =
      std::strtol(testkit::ReadHostFile(data + "tolerance.txt").c_str(), nullptr, 10);
  EXPECT_LE(differing, tolerance) << "see " << dir;
}

// A module that meets a fatal error part way throws to the import's frame: the symbols of the
// blocks it handed over before stay, the failure is told, and no job of the module is left
// behind (more imports than the module has jobs all run); a cancelled import still keeps none.
TEST_F(ImportRoundTrip, AModuleThrowingPartWayKeepsWhatItHandedOverBefore) {
  CPage original;
  SetupPage(original);
  BuildDrawing(original);
  std::string dump = Dump(original);
  const size_t at = dump.find("\nBLOCK 6 ");  // after the first shapes
  ASSERT_NE(at, std::string::npos);
  dump.insert(at + 1, "THROW\n");
  testkit::WriteHostFile(testkit::DriveC("THROWN.TXT"), dump);
  const std::vector<uint8_t> record = ImportRecord();
  const int all = original.LayerAt(0)->Symbols().GetCount();
  for (int i = 0; i < 10; ++i) {
    std::string error;
    std::unique_ptr<SymbolList> symbols =
        ImportThroughModule(record.data(), "C:\\THROWN.TXT", &Yield, nullptr, 0, nullptr, &error);
    ASSERT_TRUE(symbols);
    EXPECT_EQ(error, "THROW 1");
    EXPECT_GT(symbols->GetCount(), 0);
    EXPECT_LT(symbols->GetCount(), all);
  }
  EXPECT_FALSE(
      ImportThroughModule(record.data(), "C:\\THROWN.TXT", &Yield, nullptr, 0, &Cancelled));
  CPage imported;
  Import("C:\\ROUND.TXT", imported);
  EXPECT_EQ(imported.LayerAt(0)->Symbols().GetCount(), all);
}

// Dump lines whose values do not fit their fields, or that have none, are refused one by one:
// the rest of the dump imports whole, and no handle of a refused block is left behind.
TEST_F(ImportRoundTrip, DumpLinesOutOfRangeOrWithoutValuesAreRefusedAndLeakNothing) {
  CPage original;
  SetupPage(original);
  BuildDrawing(original);
  const std::string dump = Dump(original);
  ASSERT_FALSE(dump.empty());
  const int all = original.LayerAt(0)->Symbols().GetCount();
  const std::string bad[] = {
      "BLOCK 1 2\nC104 HANDLE_ESCAPE 1 51\n0314 APP_NAME\n",
      "BLOCK 1 1\nC104 HANDLE_ESCAPE 1 51 page=40000\n",
      "BLOCK 1 1\nC104 HANDLE_ESCAPE 1e20 51\n",
      "BLOCK 1 1\nC104 HANDLE_ESCAPE nan 51\n",
      "BLOCK 1 1\nC104 HANDLE_ESCAPE 1 51 page=nan,0\n",
      "BLOCK 1 1\nC104 HANDLE_ESCAPE 1 51 table=1e20\n",
      "BLOCK 1 1\nC104 HANDLE_ESCAPE 1 51 table=1 300 0 0 0\n",
      "BLOCK 1 1\n0B00 TRANSFORM\n",
      "BLOCK 1 1\n4A02 WORDS 1e20 nan\n",
      "BLOCK 1 1\n4504 FILL_COLOR 1FFFFFFFF\n",
      "BLOCK 1 1\n8F00 TEXT style=99999999999999999999 halign=300\n",
      "BLOCK 1 1\n0502 LAYER_BEGIN layer=70000\n",
  };
  const std::vector<uint8_t> record = ImportRecord();
  for (const std::string& lines : bad) {
    // The refused lines come first, in a block of their own, before the drawing's blocks.
    const size_t first = dump.find("BLOCK ");
    ASSERT_NE(first, std::string::npos);
    std::string damaged = dump;
    damaged.insert(first, lines);
    testkit::WriteHostFile(testkit::DriveC("BADLINES.TXT"), damaged);
    const size_t handles = platform::OpenMemoryHandles();
    std::string error;
    std::unique_ptr<SymbolList> symbols =
        ImportThroughModule(record.data(), "C:\\BADLINES.TXT", &Yield, nullptr, 0, nullptr, &error);
    ASSERT_TRUE(symbols) << lines;
    EXPECT_EQ(symbols->GetCount(), all) << lines;
    symbols.reset();
    EXPECT_EQ(platform::OpenMemoryHandles(), handles) << lines;
  }
}

}  // namespace
}  // namespace translate
