// File > Import through the graphics filters: the CGM filter decodes the file into the
// import callback, whose page comes back through the translator list; AlternateImport
// picks the drawing path or none.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "document/bitmapsymbol.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "imaging/dibimage.h"
#include "imaging/imagedata.h"
#include "foundation/format.h"
#include "foundation/taskregistry.h"
#include "graphics/tests/enginesession.h"
#include "nativefile/drawingfile.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "translate/filtertranslator.h"
#include "translate/tests/cgmreader.h"
#include "translate/tests/translatefixtures.h"
#include "translate/translatecommands.h"
#include "translate/translatorlist.h"
#include "win/windows.h"

namespace translate {
namespace {

const char kCgm[] = "Computer Graphics Metafile";

// Two inches by one and a half, as the export's test page.
void SetTestPageSetup(document::CPage& page) {
  document::PageSetup& s = page.Setup();
  s.width = 50800;
  s.height = 38100;
  s.printable = {2540, 5080, 48260, 35560};
}
document::CSymbol* Shape(document::CShape* shape, const graphics::CLineFill* line,
                         const graphics::CInteriorFill* fill) {
  auto* s = new document::CGroupSymbol(shape);
  if (line) s->SetAttr1(line, 0);
  if (fill) s->SetAttr3(fill, 0);
  return s;
}
void Add(document::SharedList<document::CSymbol>& list, document::CSymbol* symbol) {
  foundation::SharedRef<document::CSymbol> held(symbol);
  (void)list.InsertSharedInList(nullptr, symbol);
}

class FilterImport : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    foundation::SetMessageModule(platform_ThisModule());
    foundation::CreateTaskRegistry(m_registry);
    nativefile::RegisterDefaultFileHandlers();
    InitHelperDllSettings("onx.ini", "Inkstra 4.1", "Help", "Libraries", m_settings);
    BuildTranslatorList(0, 0, m_settings);
  }
  void TearDown() override {
    ClearTranslatorList(m_settings);
    foundation::DestroyTaskRegistry(m_registry);
  }
  std::string Fixture(const std::string& name) {
    return std::string(INKSTRA_TEST_DATA) + "/translate/cgm/" + name;
  }
  // The fixture copied to drive C, imported with the CGM filter.
  std::unique_ptr<document::CPage> Import(const std::string& fixture) {
    testkit::WriteHostFile(testkit::DriveC("IN.CGM"), testkit::ReadHostFile(Fixture(fixture)));
    return RunImportCommand(kCgm, "C:\\IN.CGM", 0, m_settings);
  }
  static size_t SymbolCount(const document::CPage& page) {
    size_t n = 0;
    for (uint32_t i = 0; i < page.LayerCount(); ++i)
      if (page.LayerAt(i)) n += page.LayerAt(i)->Symbols().GetCount();
    return n;
  }

  std::unique_ptr<foundation::TaskRegistry> m_registry;
  CTranslationSettings m_settings;
};

TEST_F(FilterImport, TheFilterIsListedForImportWithItsOptions) {
  const int16_t index = FindTranslator(kCgm, 2, 0, m_settings);
  ASSERT_GE(index, 0);
  EXPECT_EQ(TranslatorAt(index, m_settings)->kind, TRANSLATORKIND_FILTER);
  EXPECT_TRUE(HasOptions(index, m_settings));
}

// A page of the shapes the CGM keeps whole exports, imports and exports again to the very
// same metafile.
TEST_F(FilterImport, APageOfShapesRoundTripsByteForByte) {
  static graphics::CSolidLineFill black(graphics::MakeRgbColor(0, 0, 0));
  static graphics::CSolidLineFill blue(graphics::MakeRgbColor(0, 0, 255));
  static graphics::CSolidFill red(graphics::MakeRgbColor(220, 30, 30));
  static graphics::CSolidFill yellow(graphics::MakeRgbColor(250, 220, 40));
  document::CPage page;
  SetTestPageSetup(page);
  auto layer = std::make_unique<document::CLayer>();
  ASSERT_EQ(layer->Props().SetPropertyText("Drawing", document::PROP_NAME), 1);
  layer->Props().SetFlagWord(2);
  const geometry::PointL line[3] = {{2540, 2540}, {25400, 7620}, {48260, 2540}};
  Add(layer->Symbols(), Shape(new document::CPathShape(0, line, 3, 0), &black, nullptr));
  Add(layer->Symbols(), Shape(new document::CRectShape({2540, 10160, 10160, 22860}), &blue, &red));
  Add(layer->Symbols(),
      Shape(new document::CEllipseShape({12700, 10160, 22860, 22860}), &black, &yellow));
  const geometry::PointL curve[4] = {{40640, 25400}, {43180, 10160}, {45720, 25400}, {48260, 10160}};
  Add(layer->Symbols(),
      Shape(new document::CPathShape(document::PATHKIND_BEZIER, curve, 4, 0), &blue, nullptr));
  auto dib = std::make_unique<imaging::DibImage>();
  ASSERT_TRUE(imaging::InitDibImage(4, 4, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *dib));
  dib->FillRect({0, 0, 1, 3}, graphics::MakeRgbColor(0, 160, 0));
  dib->FillRect({2, 0, 3, 3}, graphics::MakeRgbColor(0, 0, 200));
  auto* data = new imaging::CImageData(graphics::MakeImageRef(std::move(dib)));
  Add(layer->Symbols(), new document::CBitmapSymbol(data, {}, {33020, 10160, 38100, 17780}));
  ASSERT_TRUE(page.AppendLayer(std::move(layer)));
  ASSERT_EQ(RunExportCommand(m_settings, 0, page, "C:\\FIRST.CGM", kCgm), 1);
  const std::string first = testkit::ReadHostFile(testkit::DriveC("FIRST.CGM"));
  ASSERT_FALSE(first.empty());

  std::unique_ptr<document::CPage> imported = RunImportCommand(kCgm, "C:\\FIRST.CGM", 0, m_settings);
  ASSERT_TRUE(imported);
  ASSERT_EQ(imported->LayerCount(), 1u);
  EXPECT_EQ(SymbolCount(*imported), 8u);  // the bitmap's rows come back one by one
  SetTestPageSetup(*imported);
  ASSERT_EQ(RunExportCommand(m_settings, 0, *imported, "C:\\AGAIN.CGM", kCgm), 1);
  EXPECT_TRUE(testkit::ReadHostFile(testkit::DriveC("AGAIN.CGM")) == first);
}

// The export's test page (a gradient in bands, text) comes back with every band, shape,
// bitmap row and the text, which export again as the same primitives.
TEST_F(FilterImport, TheExportedTestPageImportsWithEveryPrimitive) {
  std::unique_ptr<document::CPage> page = Import("testpage.cgm");
  ASSERT_TRUE(page);
  EXPECT_EQ(SymbolCount(*page), 36u);  // 27 bands of the gradient
  SetTestPageSetup(*page);
  ASSERT_EQ(RunExportCommand(m_settings, 0, *page, "C:\\AGAIN.CGM", kCgm), 1);
  const auto primitives = [](const std::string& cgm) {
    std::vector<std::string> out;
    for (const test::CgmElement& e : test::ReadCgmElements(cgm))
      if (e.cls == 4 && e.id != 4) out.emplace_back(e.bytes.begin(), e.bytes.end());
    return out;
  };
  const std::string again = testkit::ReadHostFile(testkit::DriveC("AGAIN.CGM"));
  EXPECT_EQ(primitives(again), primitives(testkit::ReadHostFile(Fixture("testpage.cgm"))));
  size_t texts = 0;
  for (const test::CgmElement& e : test::ReadCgmElements(again)) texts += e.cls == 4 && e.id == 4;
  EXPECT_EQ(texts, 1u);
}

// A metafile of elements the export never writes (indexed colours, arcs by three points and
// by centre, a pie, a chord, circles, disjoint lines) imports to a page that looks as an
// outside reader draws the same file.
TEST_F(FilterImport, ElementsOfOtherProducersLookAsAnOutsideReaderDrawsThem) {
  std::unique_ptr<document::CPage> page = Import("arcs.cgm");
  ASSERT_TRUE(page);
  EXPECT_EQ(SymbolCount(*page), 9u);  // the disjoint polyline as three lines
  const char* keep = std::getenv("INKSTRA_KEEP_RENDERS");
  const std::string dir = keep ? std::string(keep) : testkit::Home() + "/cgmimport";
  std::filesystem::create_directories(dir);
  testkit::WriteHostFile(dir + "/arcs.cgm", testkit::ReadHostFile(Fixture("arcs.cgm")));
  std::string output;
  ASSERT_EQ(testkit::RunTool({"soffice", "-env:UserInstallation=file://" + dir + "/profile",
                              "--headless", "--convert-to", "pdf", "--outdir", dir,
                              dir + "/arcs.cgm"},
                             output),
            0)
      << output;
  // The picture is two inches by one: 192 by 96 pixels at 96 an inch.
  const int16_t width = 192, height = 96;
  ASSERT_TRUE(test::DrawPageOnScreen(*page, 400, 300, {0, 0, width, height}, dir + "/screen.png"));
  // The reader puts the picture at the top left of its page, as wide as the page: rendered at
  // the resolution that gives the page the picture's width, that part of it.
  ASSERT_EQ(testkit::RunTool({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m",
                              "-r96", "-sOutputFile=" + dir + "/pdf.png", dir + "/arcs.pdf"},
                             output),
            0)
      << output;
  std::string size;
  ASSERT_EQ(testkit::RunTool({"identify", "-format", "%w", dir + "/pdf.png"}, size), 0) << size;
  const double dpi = 96.0 * width / double(std::strtol(size.c_str(), nullptr, 10));
  ASSERT_EQ(testkit::RunTool({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m",
                              "-r" + std::to_string(dpi), "-dGraphicsAlphaBits=1",
                              "-sOutputFile=" + dir + "/pdf.png", dir + "/arcs.pdf"},
                             output),
            0)
      << output;
  ASSERT_EQ(testkit::RunTool({"identify", "-format", "%w", dir + "/pdf.png"}, size), 0) << size;
  const long pageWidth = std::strtol(size.c_str(), nullptr, 10);
  ASSERT_EQ(testkit::RunTool({"convert", dir + "/pdf.png", "-crop",
                              std::to_string(pageWidth) + "x" + std::to_string(pageWidth / 2) +
                                  "+0+0",
                              "+repage", "-resize",
                              std::to_string(width) + "x" + std::to_string(height) + "!",
                              dir + "/pdf_sized.png"},
                             output),
            0)
      << output;
  const long differing = test::DifferingPixels(dir + "/pdf_sized.png", dir + "/screen.png",
                                               dir + "/diff.png", output);
  ASSERT_GE(differing, 0) << output;
  const long tolerance =
      std::strtol(testkit::ReadHostFile(Fixture("arcs_tolerance.txt")).c_str(), nullptr, 10);
  EXPECT_LE(differing, tolerance) << "see " << dir;
  if (keep) std::printf("renders in %s: %ld differ\n", dir.c_str(), differing);
}

TEST_F(FilterImport, AlternateImportThreeImportsNothingAndTwoLeavesNoDrawing) {
  WritePrivateProfileString("translation", "AlternateImport", "3", "onx.ini");
  EXPECT_FALSE(Import("testpage.cgm"));
  WritePrivateProfileString("translation", "AlternateImport", "2", "onx.ini");
  EXPECT_FALSE(Import("testpage.cgm"));
  char name[260] = "";
  ASSERT_NE(GetTempFileName(0, "TIM", 0, name), 0);
  OFSTRUCT of{};
  OpenFile(name, &of, OF_DELETE);
  const std::string dir = std::filesystem::path(testkit::DriveC(".")).string();
  WritePrivateProfileString("translation", "AlternateImport", nullptr, "onx.ini");
  EXPECT_TRUE(Import("testpage.cgm"));
}

}  // namespace
}  // namespace translate
