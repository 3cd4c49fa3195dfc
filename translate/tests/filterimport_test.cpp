// File > Import through the graphics filters: the CGM filter decodes the file into the
// import callback, whose page comes back through the translator list; AlternateImport
// picks the drawing path or none.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "document/bitmapsymbol.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "foundation/format.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/tests/enginesession.h"
#include "imaging/dibimage.h"
#include "imaging/imagedata.h"
#include "nativefile/drawingfile.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "translate/filtertranslator.h"
#include "translate/tests/cgmreader.h"
#include "translate/tests/translatefixtures.h"
#include "translate/translatecommands.h"
#include "translate/translationlog.h"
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

  // The fixture imported and drawn on the screen, against the PDF an outside reader makes of
  // it, within the fixture's tolerance of differing pixels.
  void CompareWithOutsideReader(const std::string& name, size_t symbols);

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
  const geometry::PointL curve[4] = {
      {40640, 25400}, {43180, 10160}, {45720, 25400}, {48260, 10160}};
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

  std::unique_ptr<document::CPage> imported =
      RunImportCommand(kCgm, "C:\\FIRST.CGM", 0, m_settings);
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
// The second holds an indexed cell array, polygons, a rectangle and texts in a listed font.
TEST_F(FilterImport, ElementsOfOtherProducersLookAsAnOutsideReaderDrawsThem) {
  const struct {
    const char* name;
    size_t symbols;
  } fixtures[] = {{"arcs", 9},  // the disjoint polyline as three lines
                  {"cells", 5}};
  for (const auto& f : fixtures) {
    SCOPED_TRACE(f.name);
    CompareWithOutsideReader(f.name, f.symbols);
  }
}

void FilterImport::CompareWithOutsideReader(const std::string& name, size_t symbols) {
  std::unique_ptr<document::CPage> page = Import(name + ".cgm");
  ASSERT_TRUE(page);
  EXPECT_EQ(SymbolCount(*page), symbols);
  const char* keep = std::getenv("INKSTRA_KEEP_RENDERS");
  const std::string dir = keep ? std::string(keep) : testkit::Home() + "/cgmimport";
  std::filesystem::create_directories(dir);
  testkit::WriteHostFile(dir + "/" + name + ".cgm", testkit::ReadHostFile(Fixture(name + ".cgm")));
  std::string output;
  ASSERT_EQ(
      testkit::RunTool({"soffice", "-env:UserInstallation=file://" + dir + "/profile", "--headless",
                        "--convert-to", "pdf", "--outdir", dir, dir + "/" + name + ".cgm"},
                       output),
      0)
      << output;
  // The picture is two inches by one: 192 by 96 pixels at 96 an inch.
  const int16_t width = 192, height = 96;
  ASSERT_TRUE(test::DrawPageOnScreen(*page, 400, 300, {0, 0, width, height},
                                     dir + "/" + name + "_screen.png"));
  // The reader puts the picture at the top left of its page, as wide as the page: rendered at
  // the resolution that gives the page the picture's width, that part of it.
  ASSERT_EQ(
      testkit::RunTool({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m", "-r96",
                        "-sOutputFile=" + dir + "/" + name + "_pdf.png", dir + "/" + name + ".pdf"},
                       output),
      0)
      << output;
  std::string size;
  ASSERT_EQ(testkit::RunTool({"identify", "-format", "%w", dir + "/" + name + "_pdf.png"}, size), 0)
      << size;
  const double dpi = 96.0 * width / double(std::strtol(size.c_str(), nullptr, 10));
  ASSERT_EQ(
      testkit::RunTool({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m",
                        "-r" + std::to_string(dpi), "-dGraphicsAlphaBits=1",
                        "-sOutputFile=" + dir + "/" + name + "_pdf.png", dir + "/" + name + ".pdf"},
                       output),
      0)
      << output;
  ASSERT_EQ(testkit::RunTool({"identify", "-format", "%w", dir + "/" + name + "_pdf.png"}, size), 0)
      << size;
  const long pageWidth = std::strtol(size.c_str(), nullptr, 10);
  ASSERT_EQ(testkit::RunTool(
                {"convert", dir + "/" + name + "_pdf.png", "-crop",
                 std::to_string(pageWidth) + "x" + std::to_string(pageWidth / 2) + "+0+0",
                 "+repage", "-resize", std::to_string(width) + "x" + std::to_string(height) + "!",
                 dir + "/" + name + "_pdf_sized.png"},
                output),
            0)
      << output;
  const long differing =
      test::DifferingPixels(dir + "/" + name + "_pdf_sized.png", dir + "/" + name + "_screen.png",
                            dir + "/" + name + "_diff.png", output);
  ASSERT_GE(differing, 0) << output;
  const long tolerance =
      std::strtol(testkit::ReadHostFile(Fixture(name + "_tolerance.txt")).c_str(), nullptr, 10);
  EXPECT_LE(differing, tolerance) << "see " << dir;
  if (keep) std::printf("renders in %s: %ld differ\n", dir.c_str(), differing);
}

TEST_F(FilterImport, AlternateImportThreeImportsNothingAndTwoLeavesNoDrawing) {
  WritePrivateProfileString("translation", "AlternateImport", "3", "onx.ini");
  foundation::Upcalls calls{};
  calls.messageBox = [](const char* text, int16_t, uint16_t, HWND) -> int16_t {
    ADD_FAILURE() << text;
    return 1;
  };
  const foundation::Upcalls saved = foundation::SetUpcalls(calls);
  EXPECT_FALSE(Import("testpage.cgm"));
  foundation::SetUpcalls(saved);
  // Through a temporary drawing: the filter cannot make one here, and none is left behind.
  char name[260] = "";
  ASSERT_NE(GetTempFileName(0, "TIM", 0, name), 0);
  OFSTRUCT of{};
  OpenFile(name, &of, OF_DELETE);
  const auto temporaries = [&] {
    std::string dir = name;
    dir = dir.substr(0, dir.find_last_of('\\') + 1);
    size_t n = 0;
    for (const auto& e : std::filesystem::directory_iterator(testkit::HostPath(dir)))
      n += e.path().filename().string().rfind("TIM", 0) == 0;
    return n;
  };
  const size_t before = temporaries();
  WritePrivateProfileString("translation", "AlternateImport", "2", "onx.ini");
  EXPECT_FALSE(Import("testpage.cgm"));
  EXPECT_EQ(temporaries(), before);
  WritePrivateProfileString("translation", "AlternateImport", nullptr, "onx.ini");
  EXPECT_TRUE(Import("testpage.cgm"));
}

// What the CGM filter cannot carry over reaches the log as warnings, each element once, and a
// metafile cut short is a warning too; a file that is no metafile is an error the user sees.
TEST_F(FilterImport, TheFiltersWarningsAreLoggedAndItsErrorsShown) {
  // BEGIN METAFILE, BEGIN PICTURE and its BODY, two POLYMARKERs of one point and a
  // RECTANGLE, and no END METAFILE.
  const std::string cut(
      "\x00\x20\x00\x60\x00\x80"
      "\x40\x64\x00\x01\x00\x02"
      "\x40\x64\x00\x03\x00\x04"
      "\x41\x68\x00\x00\x00\x00\x00\x0A\x00\x0A",
      28);
  static std::vector<std::string>* s_shown = nullptr;
  std::vector<std::string> shown;
  s_shown = &shown;
  foundation::Upcalls calls = foundation::GetUpcalls();
  calls.messageBox = [](const char* text, int16_t, uint16_t, HWND) -> int16_t {
    s_shown->push_back(text);
    return IDOK;
  };
  foundation::CScopedUpcalls scoped(calls);
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("CUT.CGM"), cut));
  std::unique_ptr<document::CPage> page = RunImportCommand(kCgm, "C:\\CUT.CGM", 0, m_settings);
  ASSERT_TRUE(page);
  EXPECT_EQ(SymbolCount(*page), 1u);  // the rectangle
  const std::string log = testkit::ReadHostFile(testkit::HostPath(TranslationLogPath()));
  const std::string leftOut = "Warning 1: metafile element 4/3 is not supported and was left out.";
  EXPECT_NE(log.find(leftOut), std::string::npos) << log;
  EXPECT_EQ(log.find(leftOut), log.rfind(leftOut)) << "told once";
  EXPECT_NE(log.find("Warning 2: the metafile ends before its end"), std::string::npos) << log;
  EXPECT_EQ(CurrentTranslationWarnings().count, 2);
  // The user hears of them once, at the end.
  EXPECT_EQ(shown, (std::vector<std::string>{
                       "2 warnings occurred during the last translation. The translation log "
                       "file (VUVIZAVE.ROR) can be found in your Windows directory."}));
  shown.clear();
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("TEXT.CGM"), "not a metafile"));
  EXPECT_FALSE(RunImportCommand(kCgm, "C:\\TEXT.CGM", 0, m_settings));
  EXPECT_EQ(shown, (std::vector<std::string>{"Error 3: the file is not a binary CGM metafile."}));
}

// A window that runs the step it is posted while a modal dialog's loop turns.
constexpr UINT kStepMessage = WM_USER + 7;
std::function<void(HWND)> g_step;
LRESULT CALLBACK StepProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kStepMessage && g_step) {
    auto step = std::move(g_step);
    g_step = nullptr;
    step(GetActiveWindow());
    return 0;
  }
  return DefWindowProc(hwnd, message, wParam, lParam);
}

// The options of an AI and of an EPS filter: the set-up with their titles and prefixes, the
// two boxes toggling the switches, which are kept in [IMSL<ext>] when the entry goes.
TEST_F(FilterImport, OptionsCarryTheTitlesAndPrefixesAndBoxesToggleTheSwitches) {
  WNDCLASS wc{};
  wc.lpfnWndProc = &StepProc;
  wc.hInstance = platform_ThisModule();
  wc.lpszClassName = "FilterStep";
  RegisterClass(&wc);
  HWND owner = CreateWindow("FilterStep", "", WS_OVERLAPPEDWINDOW, 0, 0, 100, 100, 0, 0,
                            platform_ThisModule(), nullptr);
  ASSERT_TRUE(owner);
  const HINSTANCE filter = LoadLibrary("EMCGM9.FLT");
  ASSERT_GT(filter, HINSTANCE(31));
  auto prefixOf = reinterpret_cast<FltSetupPrefixProc>(GetProcAddress(filter, FLT_SETUP_PREFIX));
  ASSERT_TRUE(prefixOf);
  const struct {
    const char* extension;
    const char* title;
    const char* prefix;
  } cases[] = {{"AI", "Standard Options - AI", "EMAI_"},
               {"EPS", "Standard Options - EPS", "EMEPS"},
               {"CGM", "CGM Options", ""}};
  for (const auto& c : cases) {
    {
      CFilterTranslator entry("Test", c.extension, TRANSLATOR_IMPORTS | TRANSLATOR_OPTIONS,
                              "EMCGM9.FLT", "onx.ini");
      std::string caption, prefix = "none";
      g_step = [&](HWND setup) {
        char text[64] = "";
        GetWindowText(setup, text, sizeof text);
        caption = text;
        char p[16] = "";
        if (prefixOf(entry.setup, p, sizeof p)) prefix = p;
        SendMessage(setup, WM_COMMAND, 500, MAKELONG(WORD(GetDlgItem(setup, 500)), BN_CLICKED));
        SendMessage(setup, WM_COMMAND, 501, MAKELONG(WORD(GetDlgItem(setup, 501)), BN_CLICKED));
        SendMessage(setup, WM_COMMAND, 501, MAKELONG(WORD(GetDlgItem(setup, 501)), BN_CLICKED));
        SendMessage(setup, WM_COMMAND, IDOK, LPARAM(GetDlgItem(setup, IDOK)));
      };
      PostMessage(owner, kStepMessage, 0, 0);
      EXPECT_EQ(entry.ShowOptions(0, owner), 1) << c.extension;
      EXPECT_EQ(caption, c.title);
      EXPECT_EQ(prefix, c.prefix);
      EXPECT_EQ(entry.setup, 0);
      EXPECT_EQ(entry.gradients, 1);
      EXPECT_EQ(entry.textConversion, 0);
    }
    const std::string section = std::string("IMSL") + c.extension;
    EXPECT_EQ(GetPrivateProfileInt(section.c_str(), "Gradients", 9, "onx.ini"), 1u);
    EXPECT_EQ(GetPrivateProfileInt(section.c_str(), "TextCTC", 9, "onx.ini"), 0u);
  }
  FreeLibrary(filter);
  DestroyWindow(owner);
}

}  // namespace
}  // namespace translate
