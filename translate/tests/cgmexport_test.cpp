// Exporting pages through the graphics filters: the collecting device, the export scale,
// the two passes through the stand-in CGI library, and File > Export's path through the
// translator list.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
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
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "graphics/fontrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/pathcollection.h"
#include "graphics/tests/enginesession.h"
#include "imaging/dibimage.h"
#include "imaging/imagedata.h"
#include "nativefile/drawingfile.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "translate/cgm/cgibinding.h"
#include "translate/stream/filterexport.h"
#include "translate/tests/cgmreader.h"
#include "translate/tests/translatefixtures.h"
#include "translate/translatecommands.h"
#include "translate/translatorlist.h"
#include "translate/upcalls.h"

namespace translate {
namespace {

using document::CGroupSymbol;
using document::CLayer;
using document::CPage;
using document::CSymbol;
using graphics::MakeRgbColor;
using test::CgmElement;
using test::ReadCgmElements;

// Class 6 id 1: an escape, its identifier first; the fill-mode flags before each fill left
// out.
std::vector<int16_t> EscapeCodes(const std::vector<CgmElement>& e) {
  std::vector<int16_t> codes;
  for (const CgmElement& x : e)
    if (x.cls == 6 && x.id == 1 && x.I16(0) != int16_t(0xFFD1)) codes.push_back(x.I16(0));
  return codes;
}
size_t Count(const std::vector<CgmElement>& e, int cls, int id) {
  size_t n = 0;
  for (const CgmElement& x : e) n += x.cls == cls && x.id == id;
  return n;
}

CSymbol* ShapeSymbol(document::CShape* shape, const graphics::CLineFill* line,
                     const graphics::CInteriorFill* fill) {
  auto* s = new CGroupSymbol(shape);
  if (line) s->SetAttr1(line, 0);
  if (fill) s->SetAttr3(fill, 0);
  return s;
}

CLayer& AddLayer(CPage& page, const char* name, bool shown = true) {
  auto layer = std::make_unique<CLayer>();
  EXPECT_EQ(layer->Props().SetPropertyText(name, document::PROP_NAME), 1);
  layer->Props().SetFlagWord(shown ? 2 : 0);
  CLayer& ref = *layer;
  EXPECT_TRUE(page.AppendLayer(std::move(layer)));
  return ref;
}

void Add(document::SharedList<CSymbol>& list, CSymbol* symbol) {
  foundation::SharedRef<CSymbol> held(symbol);
  list.InsertSharedInList(nullptr, symbol);
}

std::vector<std::pair<int32_t, int32_t>> g_progress;
int16_t g_progressAnswer = 1;
int16_t KeepProgress(int32_t done, int32_t total) {
  g_progress.emplace_back(done, total);
  return g_progressAnswer;
}

class CgmExport : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    foundation::SetMessageModule(platform_ThisModule());
    g_progress.clear();
    g_progressAnswer = 1;
    document::PageSetup& s = m_page.Setup();
    s.width = 50800;  // 2 by 1.5 inches
    s.height = 38100;
    s.printable = {2540, 5080, 48260, 35560};
  }
  void TearDown() override {
    if (m_block) GlobalFree(m_block);
  }
  // Exports the page through the filter into C:\OUT.CGM; the result, and the file's
  // elements when there is one.
  int16_t Export(std::vector<CgmElement>& elements, const char* filter = "EMCGM9.FLT",
                 int16_t gradients = 1) {
    std::filesystem::remove(testkit::DriveC("OUT.CGM"));
    m_block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(FilterExchangeBlock));
    auto* b = static_cast<FilterExchangeBlock*>(GlobalLock(m_block));
    std::strcpy(b->filterFile, filter);
    std::strcpy(b->outputFile, "C:\\OUT.CGM");
    b->penWidths = 1;
    b->gradients = gradients;
    GlobalUnlock(m_block);
    FilterExportJob job;
    job.page = &m_page;
    job.block = m_block;
    job.setup = m_page.Setup();
    const int16_t result = RunCgmExport(&KeepProgress, 0, 0, job);
    m_job = job;
    m_job.fontList.clear();
    GlobalFree(m_block);
    m_block = 0;
    elements = ReadCgmElements(testkit::ReadHostFile(testkit::DriveC("OUT.CGM")));
    return result;
  }

  CPage m_page;
  HGLOBAL m_block = 0;
  FilterExportJob m_job;
  graphics::CSolidLineFill m_black{MakeRgbColor(0, 0, 0)};
  graphics::CSolidFill m_red{MakeRgbColor(255, 0, 0)};
  graphics::CSolidFill m_blue{MakeRgbColor(0, 0, 255)};
};

TEST_F(CgmExport, TheCollectingDeviceCountsColoursAndNamesFontsOnce) {
  auto* device = foundation::TryNewShared<CFilterExportDevice>();
  foundation::CountedRef<CFilterExportDevice> held(device);
  graphics::DrawState red;
  red.fill = &m_red;
  geometry::Path path;
  geometry::PathPiece* p = geometry::AddPathPiece(path);
  ASSERT_TRUE(p);
  ASSERT_TRUE(geometry::SetRectPathPiece({0, 0, 10, 10}, *p));
  device->FillPath(path, red);
  device->FillPath(path, red);
  ASSERT_EQ(device->Colors().size(), 1u);
  EXPECT_EQ(device->Colors()[0].count, 2u);
  EXPECT_EQ(device->Colors()[0].rgb, (graphics::RgbColor{255, 0, 0}));
  graphics::FontRecord font;
  font.height = 200;
  font.weight = 700;
  font.style = graphics::FONTSTYLE_ITALIC;
  std::strcpy(font.faceName, "Arial");
  red.font = &font;
  device->TextOut("a", 1, {0, 0}, nullptr, nullptr, red);
  device->TextOut("b", 1, {0, 0}, nullptr, nullptr, red);
  ASSERT_EQ(device->Fonts().size(), 1u);
  EXPECT_NE(device->Fonts()[0].find("] BOLD ITALIC"), std::string::npos) << device->Fonts()[0];
  // A hatch is refused, so the context draws its lines with a plain pen, which is taken.
  graphics::CPatternFill hatch(uint16_t(2));
  EXPECT_EQ(device->SelectAttributes(&hatch, &m_black, 0), graphics::DEVICE_DRAWS_LINE);
  EXPECT_EQ(device->SelectAttributes(&m_red, &m_black, 1), 0);
  EXPECT_EQ(device->SelectAttributes(&m_red, nullptr, 1), 3);
  graphics::DrawState line;
  line.line = &m_black;
  const geometry::PointL points[2] = {{0, 0}, {5, 5}};
  device->DrawPolyline(points, 2, 0, line);
  EXPECT_EQ(device->Colors().size(), 2u);
}

// The export's font list: the family prefix, the bracketed face and the weight; at most 255
// names, each once.
TEST_F(CgmExport, TheFontListNamesEachFontOnceUpTo255) {
  EXPECT_EQ(CgmFontName(1, 700, false, "Times New Roman"), "ROMAN:[Times New Roman] BOLD");
  auto* device = foundation::TryNewShared<CFilterExportDevice>();
  foundation::CountedRef<CFilterExportDevice> held(device);
  for (int i = 0; i < 300; ++i) device->AddFontName("[Face " + std::to_string(i % 256) + "]");
  EXPECT_EQ(device->Fonts().size(), 255u);
  EXPECT_EQ(device->Fonts()[254], "[Face 254]");
}

TEST_F(CgmExport, TheScaleComesFromTheExtentsOrThePage) {
  document::PageSetup setup;
  setup.width = 50000;
  setup.height = 20000;
  EXPECT_DOUBLE_EQ(FilterExportScale({0, 0, 0, 0}, setup), 0.5);
  EXPECT_DOUBLE_EQ(FilterExportScale({-100000, 0, 0, 10}, setup), 0.25);
  EXPECT_DOUBLE_EQ(FilterExportScale({0, 0, 10, 10}, document::PageSetup{}), 2500.0);
  // Nothing at all: M is 1.
  EXPECT_DOUBLE_EQ(FilterExportScale({0, 0, 0, 0}, document::PageSetup{}), 25000.0);
}

TEST_F(CgmExport, LayersPicturesAndNamedSymbolsBecomeEscapesSegmentsAndGroups) {
  CLayer& first = AddLayer(m_page, "Shapes");
  Add(first.Symbols(),
      ShapeSymbol(new document::CRectShape({2540, 2540, 12700, 12700}), &m_black, &m_red));
  CSymbol* named =
      ShapeSymbol(new document::CEllipseShape({15000, 2540, 25000, 12700}), &m_black, &m_blue);
  ASSERT_EQ(named->Props().SetPropertyText("Moon", document::PROP_NAME), 1);
  Add(first.Symbols(), named);
  auto* picture = new document::CMetafileSymbol();
  {
    foundation::SharedRef<CSymbol> child(
        ShapeSymbol(new document::CRectShape({30000, 2540, 40000, 12700}), nullptr, &m_red));
    ASSERT_TRUE(picture->AppendChild(child.Get()));
  }
  Add(first.Symbols(), picture);
  CLayer& hidden = AddLayer(m_page, "Hidden", false);
  Add(hidden.Symbols(), ShapeSymbol(new document::CRectShape({0, 0, 100, 100}), &m_black, &m_blue));

  std::vector<CgmElement> e;
  EXPECT_EQ(Export(e), 1);
  // Layer 0 named and visible; the hidden layer is left out by this filter.
  EXPECT_EQ(EscapeCodes(e), (std::vector<int16_t>{int16_t(0xFFCE), int16_t(0xFFCC), int16_t(0xFFD0),
                                                  int16_t(0xFFCF), int16_t(0xFFCD)}));
  for (const CgmElement& x : e) {
    if (x.cls != 6 || x.id != 1) continue;
    if (x.I16(0) == int16_t(0xFFCE)) {
      // Number 0, length 6, "Shapes", as the escape's data record.
      EXPECT_EQ(x.String(2), std::string("\0\0\6\0Shapes", 10));
    }
    if (x.I16(0) == int16_t(0xFFD0)) {
      EXPECT_EQ(x.String(2), std::string("\1\0\4\0Moon", 8));
    }
  }
  // The unnamed picture: a segment without a group.
  EXPECT_EQ(Count(e, 0, 6), 1u);
  EXPECT_EQ(Count(e, 0, 7), 1u);
  // Two reds and a blue and a black: three colours in the table.
  EXPECT_EQ(m_job.colorTable.size(), 9u);
  // The hidden layer's symbol counts in the total but is never done.
  EXPECT_EQ(m_job.done, 4u);
  EXPECT_EQ(m_job.total, 5u);
  ASSERT_FALSE(g_progress.empty());
  EXPECT_EQ(g_progress.back(), std::make_pair(4, 5));

  // The filter with every switch on takes the hidden layer too.
  EXPECT_EQ(Export(e, "EMCGX9.FLT"), 1);
  size_t layers = 0;
  for (int16_t code : EscapeCodes(e)) layers += code == int16_t(0xFFCE);
  EXPECT_EQ(layers, 2u);
}

TEST_F(CgmExport, AMissingFilterFailsAndLeavesNoFileButBitmapsStillCount) {
  CLayer& layer = AddLayer(m_page, "Pictures");
  auto dib = std::make_unique<imaging::DibImage>();
  ASSERT_TRUE(imaging::InitDibImage(4, 4, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *dib));
  auto* data = new imaging::CImageData(graphics::MakeImageRef(std::move(dib)));
  Add(layer.Symbols(), new document::CBitmapSymbol(data, {}, {0, 0, 5000, 5000}));
  Add(layer.Symbols(),
      ShapeSymbol(new document::CRectShape({2540, 2540, 12700, 12700}), &m_black, &m_red));
  std::vector<CgmElement> e;
  // The dxf filter takes no bitmaps, and is not installed.
  EXPECT_EQ(Export(e, "EMDXF9.FLT"), 0);
  EXPECT_TRUE(e.empty());
  EXPECT_FALSE(std::filesystem::exists(testkit::DriveC("OUT.CGM")));
  EXPECT_EQ(m_job.done, 2u);
  EXPECT_EQ(m_job.total, 2u);
  // With the cgm filter the bitmap is a cell array of four rows.
  EXPECT_EQ(Export(e), 1);
  EXPECT_EQ(Count(e, 4, 9), 4u);
}

TEST_F(CgmExport, ACancelStopsTheWalkBeforeTheNextSymbol) {
  CLayer& layer = AddLayer(m_page, "Shapes");
  for (int i = 0; i < 3; ++i)
    Add(layer.Symbols(), ShapeSymbol(new document::CRectShape({i * 1000, 0, i * 1000 + 500, 500}),
                                     &m_black, &m_red));
  g_progressAnswer = 0;
  std::vector<CgmElement> e;
  Export(e);
  EXPECT_EQ(g_progress.size(), 1u);
  EXPECT_EQ(Count(e, 4, 11), 1u);
}

std::vector<std::string> g_messages;
int16_t KeepMessage(const char* text, int16_t, uint16_t, HWND) {
  g_messages.push_back(text);
  return 1;
}

TEST_F(CgmExport, ABlockTooShortOrAMissingLibraryEndsTheExportWithAFailure) {
  AddLayer(m_page, "Shapes");
  FilterExportJob job;
  job.page = &m_page;
  job.block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 16);
  EXPECT_EQ(RunCgmExport(nullptr, 0, 0, job), 0);
  GlobalFree(job.block);
  job.block = 0;
  EXPECT_EQ(RunCgmExport(nullptr, 0, 0, job), 0);

  // Without the CGI library: one message, and no file.
  foundation::Upcalls calls{};
  calls.messageBox = &KeepMessage;
  const foundation::Upcalls before = foundation::SetUpcalls(calls);
  g_messages.clear();
  CCgiBinding& binding = GetCgiBinding();
  foundation::FreeBoundLibrary(&binding);
  binding.m_fileName = "NOSUCH.DLL";
  std::vector<CgmElement> e;
  CLayer& layer = AddLayer(m_page, "More");
  Add(layer.Symbols(), ShapeSymbol(new document::CRectShape({0, 0, 100, 100}), &m_black, &m_red));
  const int16_t result = Export(e);
  binding.m_fileName = kCgiLibraryFile;
  foundation::FreeBoundLibrary(&binding);
  foundation::SetUpcalls(before);
  EXPECT_EQ(result, 0);
  EXPECT_TRUE(e.empty());
  ASSERT_EQ(g_messages.size(), 1u);
  EXPECT_NE(g_messages[0].find("ISGDI9.DLL"), std::string::npos);
}

// The test page: lines, fills, a gradient, curves, text and a bitmap.
void BuildTestPage(CPage& page) {
  static graphics::CSolidLineFill black(MakeRgbColor(0, 0, 0));
  static graphics::CSolidLineFill blue(MakeRgbColor(0, 0, 255));
  static graphics::CSolidFill red(MakeRgbColor(220, 30, 30));
  static graphics::CSolidFill yellow(MakeRgbColor(250, 220, 40));
  static graphics::CInvisibleLineFill noLine;
  static const graphics::CGradientFill gradient = [] {
    graphics::GradientSpec spec;
    spec.kind = 0;
    spec.angle = 900;
    spec.centreY = 50;
    spec.start = MakeRgbColor(40, 40, 200);
    spec.end = MakeRgbColor(240, 240, 255);
    return graphics::CGradientFill(spec);
  }();
  // Two inches by one, so that the reader's landscape page takes the whole picture.
  CLayer& layer = AddLayer(page, "Drawing");
  const geometry::PointL line[3] = {{2540, 2540}, {25400, 7620}, {48260, 2540}};
  Add(layer.Symbols(), ShapeSymbol(new document::CPathShape(0, line, 3, 0), &black, nullptr));
  Add(layer.Symbols(),
      ShapeSymbol(new document::CRectShape({2540, 10160, 10160, 22860}), &blue, &red));
  Add(layer.Symbols(),
      ShapeSymbol(new document::CEllipseShape({12700, 10160, 22860, 22860}), &black, &yellow));
  Add(layer.Symbols(),
      ShapeSymbol(new document::CRectShape({25400, 10160, 30480, 25400}), &noLine, &gradient));
  const geometry::PointL curve[4] = {
      {40640, 25400}, {43180, 10160}, {45720, 25400}, {48260, 10160}};
  Add(layer.Symbols(), ShapeSymbol(new document::CPathShape(document::PATHKIND_BEZIER, curve, 4, 0),
                                   &blue, nullptr));
  graphics::FontRecord font;
  font.height = 3600;  // about 10 points
  font.weight = 700;
  std::strcpy(font.faceName, "Arial");
  auto* text = new CGroupSymbol(new test::CTestText({33020, 19050}, "Ink"));
  text->SetAttr1(&noLine, 0);
  text->SetAttr3(&red, 0);
  text->SetAttr5(&font, 0);
  Add(layer.Symbols(), text);
  auto dib = std::make_unique<imaging::DibImage>();
  ASSERT_TRUE(imaging::InitDibImage(4, 4, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *dib));
  dib->FillRect({0, 0, 1, 3}, MakeRgbColor(0, 160, 0));
  dib->FillRect({2, 0, 3, 3}, MakeRgbColor(0, 0, 200));
  auto* data = new imaging::CImageData(graphics::MakeImageRef(std::move(dib)));
  Add(layer.Symbols(), new document::CBitmapSymbol(data, {}, {33020, 10160, 38100, 17780}));
}

// The page's CGM is the checked-in one byte for byte; an outside reader opens it, and its
// picture matches the page as the screen draws it.
TEST_F(CgmExport, ATestPageExportsAsCheckedInAndAnOutsideReaderDrawsIt) {
  BuildTestPage(m_page);
  std::vector<CgmElement> e;
  ASSERT_EQ(Export(e), 1);
  const std::string cgm = testkit::ReadHostFile(testkit::DriveC("OUT.CGM"));
  const std::string data = std::string(INKSTRA_TEST_DATA) + "/translate/cgm/";
  if (std::getenv("INKSTRA_UPDATE_REFERENCES")) {
    std::filesystem::create_directories(data);
    testkit::WriteHostFile(data + "testpage.cgm", cgm);
  }
  EXPECT_TRUE(cgm == testkit::ReadHostFile(data + "testpage.cgm"));
  // Every element the page needs is there: lines, a filled rectangle, an ellipse, the
  // gradient's bands, a Bezier, text in its font and the bitmap's four rows.
  for (auto [cls, id] : std::vector<std::pair<int, int>>{
           {4, 1}, {4, 11}, {4, 17}, {4, 7}, {4, 26}, {4, 4}, {5, 10}, {4, 9}})
    EXPECT_GE(Count(e, cls, id), 1u) << cls << "," << id;

  const char* keep = std::getenv("INKSTRA_KEEP_RENDERS");
  const std::string dir = keep ? std::string(keep) : testkit::Home() + "/cgmrender";
  std::filesystem::create_directories(dir);
  testkit::WriteHostFile(dir + "/page.cgm", cgm);
  std::string output;
  ASSERT_EQ(
      testkit::RunTool({"soffice", "-env:UserInstallation=file://" + dir + "/profile", "--headless",
                        "--convert-to", "pdf", "--outdir", dir, dir + "/page.cgm"},
                       output),
      0)
      << output;
  ASSERT_TRUE(std::filesystem::exists(dir + "/page.pdf")) << output;
  ASSERT_EQ(testkit::RunTool({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m",
                              "-r96", "-dTextAlphaBits=1", "-dGraphicsAlphaBits=1",
                              "-sOutputFile=" + dir + "/pdf.png", dir + "/page.pdf"},
                             output),
            0)
      << output;

  // The screen picture of the extents the CGM holds, at 96 pixels an inch.
  const geometry::BoundsL x = m_job.extents;
  const int16_t left = int16_t(x.left * 96 / 25400), top = int16_t(x.top * 96 / 25400);
  const int16_t right = int16_t((x.right * 96 + 25399) / 25400);
  const int16_t bottom = int16_t((x.bottom * 96 + 25399) / 25400);
  ASSERT_TRUE(
      test::DrawPageOnScreen(m_page, 400, 300, {left, top, right, bottom}, dir + "/screen.png"));
  // The reader puts the picture at the top left of its landscape page, as wide as the page:
  // that part of the page, brought to the screen picture's size. (The reader draws no cell
  // arrays of direct colours, and takes the character height for the capitals' height: the
  // bitmap's area and the text's larger letters count in the tolerance.)
  // Rendered again at the resolution that gives the picture the screen's width, so that
  // hairlines stay one pixel wide.
  std::string size;
  ASSERT_EQ(testkit::RunTool({"identify", "-format", "%w", dir + "/pdf.png"}, size), 0) << size;
  const double dpi = 96.0 * double(right - left) / double(std::strtol(size.c_str(), nullptr, 10));
  ASSERT_EQ(
      testkit::RunTool({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=png16m",
                        "-r" + std::to_string(dpi), "-dTextAlphaBits=1", "-dGraphicsAlphaBits=1",
                        "-sOutputFile=" + dir + "/pdf.png", dir + "/page.pdf"},
                       output),
      0)
      << output;
  ASSERT_EQ(testkit::RunTool({"identify", "-format", "%w", dir + "/pdf.png"}, size), 0) << size;
  const long pageWidth = std::strtol(size.c_str(), nullptr, 10);
  const double extentWidth = double(x.right - x.left), extentHeight = double(x.bottom - x.top);
  const long pictureHeight = long(double(pageWidth) * extentHeight / extentWidth + 0.5);
  ASSERT_EQ(
      testkit::RunTool(
          {"convert", dir + "/pdf.png", "-crop",
           std::to_string(pageWidth) + "x" + std::to_string(pictureHeight) + "+0+0", "+repage",
           "-resize", std::to_string(right - left) + "x" + std::to_string(bottom - top) + "!",
           dir + "/pdf_sized.png"},
          output),
      0)
      << output;
  const long differing =
      test::DifferingPixels(dir + "/pdf_sized.png", dir + "/screen.png", dir + "/diff.png", output);
  ASSERT_GE(differing, 0) << output;
  const long tolerance =
      std::strtol(testkit::ReadHostFile(data + "tolerance.txt").c_str(), nullptr, 10);
  EXPECT_LE(differing, tolerance) << "see " << dir;
  if (keep) std::printf("renders in %s: %ld differ\n", dir.c_str(), differing);
}

// File > Export: the filter entry of the list writes the page through the filter, and the
// file takes the target's place.
TEST_F(CgmExport, TheFilterEntryOfTheTranslatorListExportsThePage) {
  std::unique_ptr<foundation::TaskRegistry> registry;
  foundation::CreateTaskRegistry(registry);
  nativefile::RegisterDefaultFileHandlers();
  CTranslationSettings settings;
  InitHelperDllSettings("onx.ini", "Inkstra 4.1", "Help", "Libraries", settings);
  BuildTranslatorList(0, 0, settings);
  const int16_t index = FindTranslator("Computer Graphics Metafile", 1, 0, settings);
  ASSERT_GE(index, 0);
  EXPECT_EQ(TranslatorAt(index, settings)->kind, TRANSLATORKIND_FILTER);
  EXPECT_TRUE(HasOptions(index, settings));
  CLayer& layer = AddLayer(m_page, "Shapes");
  Add(layer.Symbols(),
      ShapeSymbol(new document::CRectShape({2540, 2540, 12700, 12700}), &m_black, &m_red));
  EXPECT_EQ(RunExportCommand(settings, 0, m_page, "C:\\PAGE.CGM", "Computer Graphics Metafile"), 1);
  const std::vector<CgmElement> e =
      ReadCgmElements(testkit::ReadHostFile(testkit::DriveC("PAGE.CGM")));
  ASSERT_FALSE(e.empty());
  EXPECT_EQ(Count(e, 4, 11), 1u);
  EXPECT_FALSE(std::filesystem::exists(testkit::DriveC("~EXPORT.TMP")));
  ClearTranslatorList(settings);
  foundation::DestroyTaskRegistry(registry);
}

}  // namespace
}  // namespace translate
