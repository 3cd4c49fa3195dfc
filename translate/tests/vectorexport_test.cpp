// Exporting pages through the stand-in translator module: the parameter record, the walk
// of layers and symbols, the failure box, and a drawing whose dump and picture are
// compared with what is checked in and with the screen.
#include "translate/vectorexport.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "document/bitmapsymbol.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "foundation/format.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/tests/enginesession.h"
#include "imaging/dibimage.h"
#include "imaging/imagedata.h"
#include "platform/display.h"
#include "platform/module.h"
#include "platform/platform.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "translate/tests/translatefixtures.h"
#include "translate/translationlog.h"
#include "translate/translatorlibrary.h"
#include "translate/upcalls.h"

namespace translate {
namespace {

using document::CGroupSymbol;
using document::CLayer;
using document::CPage;
using document::CSymbol;
using graphics::MakeRgbColor;

// The tests call an export without this bit plain mode; such an export gets no parameter record.
constexpr uint8_t kExtended = TFRFLAG_EXTENDED;
// Export reads this same file back from the host as DriveC("OUT.TXT"), so the two names must
// change together.
const char* const kOut = "C:\\OUT.TXT";

// A symbol whose shape it holds, with its line and fill (null: none given).
CSymbol* ShapeSymbol(document::CShape* shape, const graphics::CLineFill* line,
                     const graphics::CInteriorFill* fill) {
  auto* s = new CGroupSymbol(shape);
  // A null argument leaves the attribute unset. The picture test needs this: its children have no
  // fill of their own, so the red in the dump can only come from the picture around them.
  if (line) s->SetAttr1(line, 0);
  if (fill) s->SetAttr3(fill, 0);
  return s;
}

CLayer& AddLayer(CPage& page, const char* name = nullptr, bool shown = true) {
  auto layer = std::make_unique<CLayer>();
  if (name) {
    EXPECT_EQ(layer->Props().SetPropertyText(name, document::PROP_NAME), 1);
  }
  // Flag word 2 makes the layer shown and 0 hidden; an extended export reports them as visible=1
  // and visible=0.
  layer->Props().SetFlagWord(shown ? 2 : 0);
  // The reference is taken before the move, because the unique_ptr is null once the page has the
  // layer.
  CLayer& ref = *layer;
  EXPECT_TRUE(page.AppendLayer(std::move(layer)));
  return ref;
}

void Add(CLayer& layer, CSymbol* symbol) {
  foundation::SharedRef<CSymbol> held(symbol);
  // A null position appends. The gradient test relies on it, as it finds its symbols exported in
  // the order they were added.
  layer.Symbols().InsertSharedInList(nullptr, symbol);
}

// Lengths run at 25400 to the inch, while the parameter record counts 480 to the inch. The width
// 50800 therefore comes out as 50800 / 25400 * 480 = 960, and the height 38100 as 720.
void SetupPage(CPage& page) {
  document::PageSetup& s = page.Setup();
  s.width = 50800;   // 2 inches
  s.height = 38100;  // 1.5 inches
  // The margins are what this rectangle leaves of the page: 2540 at the left, 5080 at the top,
  // 50800 - 48260 = 2540 at the right and 38100 - 35560 = 2540 at the bottom. In 1/480 inch these
  // are 48, 96, 48 and 48.
  s.printable = {2540, 5080, 48260, 35560};
}

// The yield is passed as a plain function pointer without a context, so its count and its answer
// have to be globals. SetUp resets both, which keeps one test's values out of the next.
int16_t g_yields = 0;
int16_t g_yieldAnswer = 1;
// Stands in for the caller's yield: an answer of 1 lets the walk go on, and 0 ends it.
int16_t CountYield(int16_t value) {
  EXPECT_EQ(value, 0);
  ++g_yields;
  return g_yieldAnswer;
}

// Gives each test an empty page of 2 by 1.5 inches and one route to the translator: Format builds
// the record, Export runs it and returns the written text, and Lines picks records out of that
// text by their leading code.
class VectorExport : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    foundation::SetMessageModule(platform_ThisModule());
    g_yields = 0;
    g_yieldAnswer = 1;
    SetupPage(m_page);
  }
  // A fault or scripted answer that a test set up but never used would otherwise strike in the
  // next test.
  void TearDown() override {
    platform::ClearFaults();
    platform::ClearMessageBoxScript();
  }
  // The format record of the module's format (1 the dump, 2 SVG) with the flags.
  static std::vector<uint8_t> Format(uint8_t flags, int16_t number = 1,
                                     const char* path = "VECDUMP.KMX") {
    // Starting from zeros leaves each field that is not set below at 0.
    std::vector<uint8_t> record(kFormatRecordBytes, 0);
    std::memcpy(&record[TFR_PATH], path, std::strlen(path) + 1);
    // Direction 1 is export; RunExportCommand also searches with 1, where the import command
    // passes 2.
    record[TFR_DIRECTION] = 1;
    record[TFR_FLAGS] = flags;
    record[TFR_NUMBER] = uint8_t(number);
    return record;
  }
  // Exports the page (after the background page) and reads the file written.
  std::string Export(uint8_t flags, const CPage* background = nullptr, int16_t format = 1,
                     int16_t* result = nullptr) {
    const std::vector<uint8_t> record = Format(flags, format);
    const int16_t r =
        RunVectorExport(m_page, background, record.data(), kOut, &CountYield, nullptr);
    if (result) *result = r;
    // The file is read whatever the result was, so a test that expects failure has to look at the
    // result and not at the text.
    return testkit::ReadHostFile(testkit::DriveC("OUT.TXT"));
  }
  // Prefixes are compared from the first character, so a short one such as "050" gathers several
  // record codes, and an empty one returns the whole dump line by line.
  static std::vector<std::string> Lines(const std::string& text, const std::string& prefix) {
    std::vector<std::string> out;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
      if (line.compare(0, prefix.size(), prefix) == 0) out.push_back(line);
    return out;
  }

  CPage m_page;
  graphics::CSolidLineFill m_black{MakeRgbColor(0, 0, 0)};
  graphics::CSolidFill m_red{MakeRgbColor(255, 0, 0)};
};

TEST_F(VectorExport, TheParameterRecordFollowsThePageAndTheFormatFlags) {
  CLayer& layer = AddLayer(m_page, "Top");
  // The extents expected below are this rectangle at 480 to the inch: 2540 gives 48, 5080 gives
  // 96, 12700 gives 240 and 15240 gives 288.
  Add(layer, ShapeSymbol(new document::CRectShape({2540, 5080, 12700, 15240}), &m_black, &m_red));
  const struct {
    uint8_t flags;
    const char* words;
  } cases[] = {
      {kExtended | TFRFLAG_WIDE_LINES, "wide=1 extended=1 gradients=0 flag10=0 flag01=0"},
      {kExtended | TFRFLAG_GRADIENTS, "wide=0 extended=1 gradients=1 flag10=0 flag01=0"},
      {kExtended | TFRFLAG_COMPOUNDS, "wide=0 extended=1 gradients=0 flag10=1 flag01=0"},
      {kExtended | TFRFLAG_FLAG01, "wide=0 extended=1 gradients=0 flag10=0 flag01=1"},
  };
  // Each case adds one flag to the extended bit and compares all five words, so a flag that also
  // switched on another word would fail here.
  for (const auto& c : cases) {
    int16_t result = 0;
    const std::string dump = Export(c.flags, nullptr, 1, &result);
    EXPECT_EQ(result, 1);
    const std::vector<std::string> escapes = Lines(dump, "C106 HANDLE_ESCAPE 1 51");
    ASSERT_EQ(escapes.size(), 1u) << dump;
    // Width and height, then the left, right, top and bottom margins, in 1/480 inch.
    EXPECT_NE(escapes[0].find("page=960,720,48,48,96,48 extents=48.000,96.000,240.000,288.000 "
                              "background=FFFFFF"),
              std::string::npos)
        << escapes[0];
    EXPECT_NE(escapes[0].find(c.words), std::string::npos) << escapes[0];
  }
  // Plain mode: no parameter record, but its extents and a white page in the header.
  const std::string plain = Export(TFRFLAG_COMPOUNDS);
  // Names are sent as C106 records too, even in plain mode, so this holds only while the rectangle
  // has no name.
  EXPECT_TRUE(Lines(plain, "C106").empty());
  EXPECT_EQ(Lines(plain, "4120 EXTENTS"),
            std::vector<std::string>{"4120 EXTENTS 48.000,96.000,240.000,288.000"});
  EXPECT_EQ(Lines(plain, "4804"), std::vector<std::string>{"4804 BACKGROUND_COLOR FFFFFF"});
  // The page's own fill is its background in extended mode.
  graphics::CSolidFill blue(MakeRgbColor(0, 0, 255));
  // Set after the loop, because the cases above expect the white background of a page without a
  // fill.
  m_page.SetAttr3(&blue, 0);
  EXPECT_EQ(Lines(Export(kExtended), "4804"),
            std::vector<std::string>{"4804 BACKGROUND_COLOR 0000FF"});
}

TEST_F(VectorExport, LayersAreNumberedAfterTheBackgroundPageAndSkippedInPlainMode) {
  CLayer& shown = AddLayer(m_page, "Shown");
  Add(shown, ShapeSymbol(new document::CRectShape({0, 0, 2540, 2540}), &m_black, nullptr));
  // A hidden layer with a symbol and a shown layer without one give plain mode two separate
  // reasons to leave a layer out.
  CLayer& hidden = AddLayer(m_page, "Hidden", false);
  Add(hidden, ShapeSymbol(new document::CRectShape({0, 0, 2540, 2540}), &m_black, nullptr));
  AddLayer(m_page, "Empty");
  const struct {
    uint8_t flags;
    std::vector<std::string> layers;
  } cases[] = {
      {0, {"0504 LAYER_BEGIN 1 1"}},
      {kExtended,
       {"0502 LAYER_BEGIN layer=0 name=\"Shown\" flag=0 visible=1 symbols=1",
        "0502 LAYER_BEGIN layer=1 name=\"Hidden\" flag=0 visible=0 symbols=1",
        "0502 LAYER_BEGIN layer=2 name=\"Empty\" flag=0 visible=1 symbols=0"}},
  };
  // The prefix "050" matches both the 0504 records of plain mode and the 0502 records of extended
  // mode. Plain mode must give a single layer out of three, extended mode all of them with their
  // state.
  for (const auto& c : cases) EXPECT_EQ(Lines(Export(c.flags), "050"), c.layers) << int(c.flags);
  // After a background page of two layers the page's layers number from 2.
  CPage background;
  SetupPage(background);
  Add(AddLayer(background, "Back"),
      ShapeSymbol(new document::CRectShape({0, 0, 100, 100}), &m_black, nullptr));
  AddLayer(background, "Back empty");
  // The exports in the loop above have already counted yields.
  g_yields = 0;
  const std::vector<std::string> layers = Lines(Export(kExtended, &background), "0502");
  // Two layers of the background page and three of the page itself; the empty and hidden ones
  // count, as the export is extended.
  ASSERT_EQ(layers.size(), 5u);
  EXPECT_NE(layers[0].find("layer=0 name=\"Back\""), std::string::npos);
  EXPECT_NE(layers[2].find("layer=2 name=\"Shown\""), std::string::npos);
  // The symbols are those of "Back", "Shown" and "Hidden"; the two empty layers ask nothing.
  EXPECT_EQ(g_yields, 3);  // one per top-level symbol
}

TEST_F(VectorExport, SixtyFourGradientsFillTheTableOf63AndTheLastExportsIndexOne) {
  CLayer& layer = AddLayer(m_page);
  // Only the angle differs, running from 0 to 630 in steps of 10, so no two gradients are equal
  // and each one needs its own table entry.
  for (uint16_t i = 0; i < 64; ++i) {
    graphics::GradientSpec spec;
    spec.kind = 0;
    spec.angle = uint16_t(i * 10);
    spec.start = MakeRgbColor(0, 0, 0);
    spec.end = MakeRgbColor(255, 255, 255);
    graphics::CGradientFill gradient(spec);
    Add(layer, ShapeSymbol(new document::CRectShape({0, 0, 2540, 2540}), nullptr, &gradient));
  }
  const std::string dump = Export(kExtended | TFRFLAG_GRADIENTS);
  const std::vector<std::string> escapes = Lines(dump, "C106 HANDLE_ESCAPE 1 51");
  ASSERT_EQ(escapes.size(), 1u);
  EXPECT_NE(escapes[0].find(" table=63 [0 0 0 0] [0 0 0 10]"), std::string::npos) << escapes[0];
  // The 63rd and last entry is i = 62, with angle 620. The next angle, 630, found the table full
  // and must not appear.
  EXPECT_NE(escapes[0].find("[0 0 0 620]"), std::string::npos);
  EXPECT_EQ(escapes[0].find("[0 0 0 630]"), std::string::npos);
  const std::vector<std::string> indices = Lines(dump, "1702 GRADIENT_INDEX");
  ASSERT_EQ(indices.size(), 64u);
  // Indices count from 1, so the second symbol, indices[1], refers to entry 2.
  EXPECT_EQ(indices[1], "1702 GRADIENT_INDEX 2");
  EXPECT_EQ(indices[62], "1702 GRADIENT_INDEX 63");
  // The 64th gradient has no entry of its own and is exported with index 1, the entry of the first
  // gradient.
  EXPECT_EQ(indices[63], "1702 GRADIENT_INDEX 1");
  EXPECT_EQ(Lines(dump, "5602 FILL_STYLE").front(), "5602 FILL_STYLE 5");
}

TEST_F(VectorExport, SymbolNamesPassTheirFirst31Characters) {
  CLayer& layer = AddLayer(m_page);
  CSymbol* s = ShapeSymbol(new document::CRectShape({0, 0, 2540, 2540}), &m_black, nullptr);
  // 26 letters, 10 digits and 4 more letters make 40 characters; the 31 that pass end after the
  // digit 4.
  const std::string name = "abcdefghijklmnopqrstuvwxyz0123456789ABCD";
  ASSERT_EQ(name.size(), 40u);
  ASSERT_EQ(s->Props().SetPropertyText(name.c_str(), document::PROP_NAME), 1);
  Add(layer, s);
  // This symbol has no name. The single record expected below shows that a nameless symbol writes
  // none.
  Add(layer, ShapeSymbol(new document::CRectShape({0, 0, 2540, 2540}), &m_black, nullptr));
  // Plain mode keeps the parameter record, which is also a C106, out of the comparison.
  EXPECT_EQ(Lines(Export(0), "C106"), std::vector<std::string>{"C106 HANDLE_ESCAPE 1 52 name=\"" +
                                                               name.substr(0, 31) + "\""});
}

TEST_F(VectorExport, PicturesAreGroupsDrawnWholeOrChildByChild) {
  CLayer& layer = AddLayer(m_page);
  auto* picture = new document::CMetafileSymbol();
  ASSERT_TRUE(picture->AppendChild(
      ShapeSymbol(new document::CRectShape({0, 0, 2540, 2540}), nullptr, nullptr)));
  ASSERT_TRUE(picture->AppendChild(
      ShapeSymbol(new document::CRectShape({2540, 0, 5080, 2540}), nullptr, nullptr)));
  picture->SetAttr3(&m_red, 0);
  Add(layer, picture);
  // The same picture goes through plain and extended mode, and both must give one group and one
  // fill colour.
  for (uint8_t flags : {uint8_t(0), kExtended}) {
    const std::string dump = Export(flags);
    // One 073A and one 0800 for the whole picture: its two children add none of their own.
    EXPECT_EQ(Lines(dump, "073A").size(), 1u) << dump;
    EXPECT_EQ(Lines(dump, "0800").size(), 1u);
    // The picture's fill reaches its children either way.
    EXPECT_EQ(Lines(dump, "4504 FILL_COLOR"), std::vector<std::string>{"4504 FILL_COLOR FF0000"})
        << dump;
  }
}

TEST_F(VectorExport, AFailedCloseShowsTheErrorBoxWithTheHelpFile) {
  Add(AddLayer(m_page),
      ShapeSymbol(new document::CRectShape({0, 0, 2540, 2540}), &m_black, nullptr));
  ASSERT_TRUE(WritePrivateProfileString("Inkstra 4.1", "Help", "C:\\HELP", "onx.ini"));
  // The library keeps the settings location an earlier export command gave it.
  ASSERT_EQ(SetTranslatorSettingsLocation("onx.ini", "Inkstra 4.1", "Help", "Libraries"), 1);
  platform::ScriptMessageBoxAnswer(IDOK);
  // Armed right before the export, after the settings have been written, so that the first write
  // to fail belongs to the export.
  platform::FailNth(platform::FAULT_FILE_WRITE, 1);
  // Starts at 1 so that the 0 expected below can only come from the export.
  int16_t result = 1;
  Export(kExtended, nullptr, 1, &result);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(platform::LastMessageBoxText(),
            "Export failed due to a disk related error. See the help for more information.");
  // The module is asked, through a function found by ordinal, for the box it showed last. This
  // needs the library still loaded after the failed export.
  auto last = reinterpret_cast<KmLastErrorBoxProc>(
      GetProcAddress(TranslatorLibrary().m_module, MAKEINTRESOURCE(KMORD_LAST_ERROR_BOX)));
  ASSERT_NE(last, nullptr);
  KmErrorBoxRecord box{};
  ASSERT_EQ(last(&box), 1);
  EXPECT_EQ(box.owner, 0);
  EXPECT_EQ(box.helpContext, 500);
  EXPECT_EQ(box.style, 16);
  // The directory comes from the Help entry written above, and the file name is added to it.
  EXPECT_STREQ(box.helpFile, "C:\\HELP\\TRNSLATE.HLP");
  // A module that cannot be loaded fails the export with one message, also in the log.
  const std::vector<uint8_t> record = Format(0, 1, "NOSUCH.KMX");
  // The hook becomes a plain function pointer and so cannot capture; a static list is what it can
  // reach. It is cleared because a static keeps its content if the test is repeated in one
  // process.
  static std::vector<std::string> s_shown;
  s_shown.clear();
  {
    // Starts from the present upcalls and replaces only showMessage, so the others keep working
    // while the hook is in place.
    TranslateUpcalls calls = GetTranslateUpcalls();
    calls.showMessage = [](const char* text, uint16_t) -> int16_t {
      s_shown.push_back(text);
      return IDOK;
    };
    // Put in place for this block only; the last export of the test runs without it.
    CScopedTranslateUpcalls hooked(calls);
    EXPECT_EQ(RunVectorExport(m_page, nullptr, record.data(), kOut, nullptr, nullptr), 0);
  }
  const std::string missing = "The translator module NOSUCH.KMX could not be loaded.";
  EXPECT_EQ(s_shown, std::vector<std::string>{missing});
  EXPECT_NE(testkit::ReadHostFile(testkit::HostPath(TranslationLogPath())).find(missing),
            std::string::npos);
  // A module path that does not fit its field is refused.
  std::vector<uint8_t> unterminated = Format(0);
  // Fills the whole path field, including the place of its terminator, and leaves the rest of the
  // record valid, so the path alone can be the cause of the refusal.
  std::memset(&unterminated[TFR_PATH], 'A', kFormatPathBytes);
  EXPECT_EQ(RunVectorExport(m_page, nullptr, unterminated.data(), kOut, nullptr, nullptr), 0);
}

TEST_F(VectorExport, TheYieldStopsTheWalkAndTheStreamStillEnds) {
  CLayer& first = AddLayer(m_page);
  for (int i = 0; i < 3; ++i)
    Add(first, ShapeSymbol(new document::CRectShape({0, 0, 2540, 2540}), &m_black, nullptr));
  Add(AddLayer(m_page),
      ShapeSymbol(new document::CRectShape({0, 0, 2540, 2540}), &m_black, nullptr));
  // The very first question is answered with 0, although four symbols in two layers are waiting.
  g_yieldAnswer = 0;
  const std::string dump = Export(0);
  EXPECT_EQ(g_yields, 1);
  EXPECT_EQ(Lines(dump, "8A20 RECTANGLE").size(), 1u);  // the symbol asked about is drawn
  // The second layer is never begun.
  EXPECT_EQ(Lines(dump, "0504").size(), 1u);
  std::vector<std::string> all = Lines(dump, "");
  ASSERT_GE(all.size(), 2u);
  // A stopped export still closes the layer it was in and writes its end record, so the file is
  // complete in form.
  EXPECT_EQ(all.back(), "0400 END");
  EXPECT_EQ(all[all.size() - 3], "0600 LAYER_END");
}

// The test drawing: lines, fills, curves, text and a bitmap.
void BuildTestDrawing(CPage& page) {
  // The attributes are static because the page is exported and drawn after this function has
  // returned.
  static graphics::CSolidLineFill black(MakeRgbColor(0, 0, 0));
  static graphics::CSolidLineFill blue(MakeRgbColor(0, 0, 255));
  static graphics::CSolidFill red(MakeRgbColor(220, 30, 30));
  static graphics::CSolidFill yellow(MakeRgbColor(250, 220, 40));
  CLayer& layer = AddLayer(page, "Drawing");
  const geometry::PointL line[3] = {{2540, 2540}, {25400, 10160}, {48260, 2540}};
  Add(layer, ShapeSymbol(new document::CPathShape(0, line, 3, 0), &black, nullptr));
  Add(layer, ShapeSymbol(new document::CRectShape({5080, 12700, 20320, 25400}), &blue, &red));
  Add(layer,
      ShapeSymbol(new document::CEllipseShape({27940, 12700, 45720, 25400}), &black, &yellow));
  // Four points make one cubic segment: two ends with two control points between them.
  const geometry::PointL curve[4] = {{2540, 35560}, {12700, 27940}, {22860, 38100}, {33020, 27940}};
  Add(layer, ShapeSymbol(new document::CPathShape(document::PATHKIND_BEZIER, curve, 4, 0), &blue,
                         nullptr));
  graphics::FontRecord font;
  // 3600 / 25400 * 72 is about 10.2 points.
  font.height = 3600;  // about 10 points
  font.weight = 400;
  std::strcpy(font.faceName, "Arial");
  static graphics::CInvisibleLineFill noLine;
  auto* text = new CGroupSymbol(new test::CTestText({30480, 27940}, "Ink"));
  text->SetAttr1(&noLine, 0);
  text->SetAttr3(&red, 0);
  text->SetAttr5(&font, 0);
  Add(layer, text);
  auto dib = std::make_unique<imaging::DibImage>();
  // ASSERT_TRUE returns from the function it stands in without a value, so this builder has to
  // return void.
  ASSERT_TRUE(imaging::InitDibImage(4, 4, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *dib));
  dib->FillRect({0, 0, 1, 3}, MakeRgbColor(0, 160, 0));
  dib->FillRect({2, 0, 3, 3}, MakeRgbColor(0, 0, 200));
  auto* data = new imaging::CImageData(graphics::MakeImageRef(std::move(dib)));
  // The 4 by 4 pixels are stretched over a square of 7620 units, 0.3 inch, so each pixel covers
  // about 7 screen pixels at 96 to the inch.
  Add(layer, new document::CBitmapSymbol(data, {}, {38100, 27940, 45720, 35560}));
}

TEST_F(VectorExport, ATestDrawingDumpsAsCheckedInAndItsPictureMatchesTheScreen) {
  BuildTestDrawing(m_page);
  const uint8_t flags = kExtended | TFRFLAG_WIDE_LINES | TFRFLAG_COMPOUNDS;
  int16_t result = 0;
  const std::string dump = Export(flags, nullptr, 1, &result);
  EXPECT_EQ(result, 1);
  const std::string data = std::string(INKSTRA_TEST_DATA) + "/translate/vecdump/";
  const std::string expected = data + "testdrawing.txt";
  // With the variable set the reference is rewritten first, so the comparison below passes
  // whatever the dump holds. The changed file then has to be read by eye.
  if (std::getenv("INKSTRA_UPDATE_REFERENCES")) testkit::WriteHostFile(expected, dump);
  EXPECT_EQ(dump, testkit::ReadHostFile(expected));

  // The SVG as rsvg-convert renders it, against the page drawn on the screen.
  const std::string svg = Export(flags, nullptr, 2, &result);
  EXPECT_EQ(result, 1);
  const char* keep = std::getenv("INKSTRA_KEEP_RENDERS");
  const std::string dir = keep ? std::string(keep) : testkit::Home() + "/render";
  std::filesystem::create_directories(dir);
  testkit::WriteHostFile(dir + "/page.svg", svg);
  std::string output;
  // An SVG is rendered on a transparent ground by default; white is asked for to match the page on
  // the screen.
  ASSERT_EQ(testkit::RunTool(
                {"rsvg-convert", "-b", "white", "-o", dir + "/svg.png", dir + "/page.svg"}, output),
            0)
      << output;

  // 192 by 144 pixels are the page's 2 by 1.5 inches at 96 to the inch.
  ASSERT_TRUE(test::DrawPageOnScreen(m_page, 192, 144, {0, 0, 192, 144}, dir + "/screen.png"));
  const long differing =
      test::DifferingPixels(dir + "/svg.png", dir + "/screen.png", dir + "/diff.png", output);
  // A negative count means the pictures could not be compared. It has to be caught here, since it
  // would pass the upper limit below.
  ASSERT_GE(differing, 0) << output;
  // Text that does not start with a number reads as 0, the strictest limit.
  const long tolerance =
      std::strtol(testkit::ReadHostFile(data + "tolerance.txt").c_str(), nullptr, 10);
  EXPECT_LE(differing, tolerance) << "see " << dir;
  if (keep) std::printf("renders in %s: %ld differ\n", dir.c_str(), differing);
}

}  // namespace
}  // namespace translate
