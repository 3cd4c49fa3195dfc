// The print loops on the PostScript printer: documents with copies and collation, the Print
// Status panel around them, names and page labels, placement on the paper and tiles, and a
// document the driver refuses.
#include "printing/printloops.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "document/drawing.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/selection.h"
#include "foundation/taskregistry.h"
#include "graphics/interiorfill.h"
#include "nativefile/drawingfile.h"
#include "platform/platform.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "printing/devicemodes.h"
#include "printing/pagerange.h"
#include "printing/pagesetup.h"
#include "printing/psdevice.h"
#include "printing/tests/printfixtures.h"
#include "printing/tests/psfixture.h"
#include "printing/upcalls.h"
#include "textengine/enginepool.h"
#include "win/windows.h"

namespace printing {
namespace {

using document::CDrawing;
using document::CPage;
using document::CPageListPart;
using pstest::CountOf;

// Letter with half-inch margins; Tabloid; Letter with 0.1-inch margins.
constexpr document::PageSetup kLetterPage = {0, 0, 215900, 279400, {12700, 12700, 203200, 266700}};
constexpr document::PageSetup kTabloidPage = {0, 0, 279400, 431800, {12700, 12700, 266700, 419100}};
constexpr document::PageSetup kNarrowPage = {0, 0, 215900, 279400, {2540, 2540, 213360, 276860}};

class PrintLoopTest : public pstest::PSDeviceTest {
 protected:
  void SetUp() override {
    PSDeviceTest::SetUp();
    // Page labels are text symbols.
    ASSERT_TRUE(textengine::InitTextEngine());
    InstallPostScriptDevice();
    ASSERT_EQ(m_target.SetTargetPrinter("PostScript Printer", "PSCRIPT", "LPT1:"), 1);
    m_owner = CreateWindow("STATIC", "Untitled-1", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    m_drawing.SetFileName("C:\\DOCS\\drawing.ik4");
  }
  void TearDown() override {
    graphics::SetDeviceFactory(graphics::DEVTYPE_POSTSCRIPT, nullptr);
    DestroyWindow(m_owner);
    textengine::ShutdownTextEngine();
  }
  // A page list of the role with one page per colour, each holding one rectangle of it.
  CPageListPart* AddPages(int16_t role, std::vector<graphics::ColorSpec> colors,
                          const document::PageSetup& setup = kLetterPage) {
    auto list = std::make_unique<CPageListPart>();
    list->Props().StorePropertyNumber(document::PROP_PAGELIST_ROLE, role);
    for (const graphics::ColorSpec& c : colors) {
      auto page = std::make_unique<CPage>();
      ApplyPageSetup(*page, setup, 0, 0);
      auto layer = std::make_unique<document::CLayer>();
      auto* symbol =
          new document::CGroupSymbol(new document::CRectShape({25400, 25400, 50800, 50800}));
      graphics::CSolidFill fill(c);
      symbol->SetAttr3(&fill, 0);
      EXPECT_NE(layer->Symbols().InsertSharedInList(nullptr, symbol), nullptr);
      EXPECT_TRUE(page->AppendLayer(std::move(layer)));
      EXPECT_TRUE(list->AppendPage(std::move(page)));
    }
    CPageListPart* kept = list.get();
    EXPECT_TRUE(m_drawing.AppendPart(std::move(list)));
    return kept;
  }
  // The job run; the PostScript the printer received, line breaks removed.
  std::string Run(CPrintJob& job) {
    const std::string before = pstest::NewestSpool();
    job.Run(m_target);
    const std::string after = pstest::NewestSpool();
    if (after.empty() || after == before) return "";
    pstest::ExpectCleanGs(after);
    return pstest::Joined(pstest::ReadHost(after));
  }
  // The characters the job shows, in order: the strings of its placed characters
  // ("(d) 0 4 to") and of its shown strings ("(text) ... show").
  static std::string ShownText(const std::string& job) {
    std::string shown;
    for (size_t at = 0; (at = job.find('(', at)) != std::string::npos; ++at) {
      const size_t end = job.find(") ", at);
      if (end == std::string::npos) break;
      const std::string after = job.substr(end + 2, 24);
      int x = 0, y = 0, used = 0;
      if (std::sscanf(after.c_str(), "%d %d to%n", &x, &y, &used) == 2 && used > 0)
        shown += job.substr(at + 1, end - at - 1);
      at = end;
    }
    return shown;
  }
  // The order in which the pages' colours are set.
  static std::string ColourOrder(const std::string& job) {
    std::string order;
    for (size_t at = 0; (at = job.find(" c ", at)) != std::string::npos; ++at) {
      const std::string token = job.substr(at - 17, 17);
      if (token.find("1.000 0.000 0.000") != std::string::npos) order += 'R';
      if (token.find("0.000 1.000 0.000") != std::string::npos) order += 'G';
      if (token.find("0.000 0.000 1.000") != std::string::npos) order += 'B';
    }
    return order;
  }

  // The colour of each page Ghostscript renders (at 20 dots per inch, at the rectangle's
  // centre, an inch and a half from the sheet's corner).
  static std::string RenderedOrder(const std::string& job) {
    const std::string pattern = job + "-%d.ppm";
    const pstest::GsRun run = pstest::RunGs(job, {"-r20", "-sOutputFile=" + pattern}, "ppmraw");
    EXPECT_EQ(run.status, 0) << run.output;
    std::string order;
    for (int n = 1; n < 20; ++n) {
      const std::string page = pstest::ReadHost(job + "-" + std::to_string(n) + ".ppm");
      if (page.empty()) break;
      // "P6", a comment line, "W H", "255", each on its line, then rows of RGB.
      std::vector<std::string> fields;
      size_t header = 0;
      while (fields.size() < 3 && header < page.size()) {
        const size_t end = page.find('\n', header);
        if (end == std::string::npos) break;
        const std::string line = page.substr(header, end - header);
        header = end + 1;
        if (!line.empty() && line[0] != '#') fields.push_back(line);
      }
      int w = 0, h = 0;
      if (fields.size() < 3 || std::sscanf(fields[1].c_str(), "%d %d", &w, &h) != 2) break;
      const size_t at = header + (size_t(30) * size_t(w) + 30) * 3;
      if (at + 2 >= page.size()) break;
      const auto r = uint8_t(page[at]), g = uint8_t(page[at + 1]), b = uint8_t(page[at + 2]);
      order += r > 200 && g < 60 && b < 60   ? 'R'
               : g > 200 && r < 60 && b < 60 ? 'G'
               : b > 200 && r < 60           ? 'B'
                                             : '?';
    }
    return order;
  }

  CTargetPrinter m_target;
  CDrawing m_drawing;
  HWND m_owner = 0;
  const graphics::ColorSpec kRed = graphics::MakeRgbColor(255, 0, 0);
  const graphics::ColorSpec kGreen = graphics::MakeRgbColor(0, 255, 0);
  const graphics::ColorSpec kBlue = graphics::MakeRgbColor(0, 0, 255);
};

TEST_F(PrintLoopTest, CopiesArePrintedCollatedOrInARow) {
  AddPages(document::PAGELIST_PAGES, {kRed, kGreen, kBlue});
  // Uncollated copies are the driver's: each page once in the document, the driver's copy
  // count around it, and the sheets come out each page twice in a row.
  struct Case {
    int16_t copies, collate;
    const char* order;
    const char* printed;
    const char* driverCopies;
  } cases[] = {{1, 1, "RGB", "RGB", "/NumCopies 1 "},
               {2, 1, "RGBRGB", "RGBRGB", "/NumCopies 1 "},
               {2, 0, "RGB", "RRGGBB", "/NumCopies 2 "}};
  for (const Case& c : cases) {
    CPrintDocumentJob job(&m_drawing, m_owner);
    job.copies = c.copies;
    job.collate = c.collate;
    const std::string ps = Run(job);
    EXPECT_EQ(ColourOrder(ps), c.order) << c.copies << c.collate;
    EXPECT_EQ(CountOf(ps, "%%Page: "), std::string(c.order).size());
    EXPECT_EQ(CountOf(ps, c.driverCopies), 1u) << c.copies << c.collate;
    EXPECT_EQ(job.printed, 1);
    // The driver's count is the job's alone.
    EXPECT_EQ(m_target.jobCopies, 0);
    if (pstest::HaveTool("gs")) {
      EXPECT_EQ(RenderedOrder(pstest::NewestSpool()), c.printed);
    }
  }
  // A printer without a device mode gets each page as many times in a row.
  ASSERT_EQ(m_target.SetTargetPrinter("Plotter", "PLOTTER", "COM1:"), 1);
  EXPECT_EQ(SetDeviceCopies(2, m_target), 0);
}

// Spoolers, viewers and page selectors count a job's pages by its comments: one page of the
// document structure for every page and copy as printed, each rendered where it stands.
TEST_F(PrintLoopTest, EveryPrintedPageAndCopyIsAPageOfTheJobsStructure) {
  AddPages(document::PAGELIST_PAGES, {kRed, kGreen, kBlue});
  CPrintDocumentJob whole(&m_drawing, m_owner);
  CPrintRangeJob range(&m_drawing, m_owner, "2-3", m_target);
  range.selection.pageMask = "011";
  range.kind = PRINTJOB_RANGE;
  range.copies = 2;
  range.collate = 1;
  const struct {
    CPrintJob* job;
    std::vector<std::string> pages;
    const char* rendered;
  } cases[] = {{&whole, {"1 1", "2 2", "3 3"}, "RGB"},
               {&range, {"1 1", "2 2", "3 3", "4 4"}, "GBGB"}};
  for (const auto& c : cases) {
    const std::string ps = Run(*c.job);
    ASSERT_FALSE(ps.empty()) << c.rendered;
    EXPECT_EQ(CountOf(ps, "%%Trailer"), 1u) << c.rendered;
    EXPECT_EQ(CountOf(ps, "%%BeginProlog"), 1u) << c.rendered;
    if (pstest::HaveTool("epstool")) {
      const pstest::DscStructure dsc = pstest::ReadDscStructure(pstest::NewestSpool());
      ASSERT_TRUE(dsc.read) << dsc.dump;
      EXPECT_EQ(dsc.pageCount, int(c.pages.size())) << dsc.dump;
      EXPECT_EQ(dsc.pages, c.pages) << dsc.dump;
      EXPECT_LT(dsc.prolog, dsc.firstPage) << dsc.dump;
      EXPECT_GT(dsc.trailer, dsc.firstPage) << dsc.dump;
    }
    if (pstest::HaveTool("gs")) {
      EXPECT_EQ(RenderedOrder(pstest::NewestSpool()), c.rendered);
    }
  }
}

TEST_F(PrintLoopTest, TheStatusPanelShowsWhileTheDocumentPrints) {
  AddPages(document::PAGELIST_PAGES, {kRed});
  static std::vector<std::string> events;
  events.clear();
  PrintingUpcalls calls;
  calls.showPrintStatus = [](int16_t open) { events.push_back(open ? "open" : "close"); };
  calls.setPrintStatusText = [](const std::string& name, int16_t caption) {
    events.push_back(name + (caption ? " +caption" : ""));
  };
  CScopedPrintingUpcalls scoped(calls);
  CPrintDocumentJob job(&m_drawing, m_owner);
  EXPECT_FALSE(Run(job).empty());
  EXPECT_EQ(events, (std::vector<std::string>{"open", "drawing.ik4 +caption", "close"}));
  // A document the driver refuses shows a message and no panel.
  events.clear();
  fixtures::CMessageCapture messages;
  CTargetPrinter display;
  ASSERT_EQ(display.SetTargetPrinter("", "", ""), 1);
  CPrintDocumentJob refused(&m_drawing, m_owner);
  refused.Run(display);
  EXPECT_TRUE(events.empty());
  ASSERT_EQ(fixtures::Shown().size(), 1u);
  EXPECT_EQ(fixtures::Shown()[0].text, fixtures::MessageText(kStartDocFailedString));
  EXPECT_EQ(refused.printed, 0);
}

TEST_F(PrintLoopTest, NamesAndLabels) {
  foundation::SetMessageModule(platform_ThisModule());
  CPageListPart* pages = AddPages(document::PAGELIST_PAGES, {kRed, kGreen});
  CPageListPart* masters = AddPages(document::PAGELIST_MASTER, {kBlue});
  ASSERT_TRUE(pages->PageAt(0)->Props().SetPropertyText("Cover", 5));
  std::string title, name;
  CPrintDocumentJob job(&m_drawing, m_owner);
  GetJobDocumentName(&m_drawing, title, name, job);
  EXPECT_EQ(title, "Inkstra 4.1 - drawing.ik4");
  EXPECT_EQ(name, "drawing.ik4");
  // The label names the drawing by its whole path.
  EXPECT_EQ(BuildPageLabel(m_drawing, *pages->PageAt(1), -1, nullptr),
            "C:\\DOCS\\drawing.ik4 - Page: 2");
  EXPECT_EQ(BuildPageLabel(m_drawing, *pages->PageAt(0), 1, nullptr),
            "C:\\DOCS\\drawing.ik4 - Page Name: Cover Page: 1");
  EXPECT_EQ(BuildPageLabel(m_drawing, *masters->PageAt(0), -1, nullptr),
            "C:\\DOCS\\drawing.ik4 - Master Page");
  m_drawing.SetFileName("D:\\MAPS\\SITE.IK4");
  EXPECT_EQ(BuildPageLabel(m_drawing, *pages->PageAt(0), 2, nullptr),
            "D:\\MAPS\\SITE.IK4 - Page Name: Cover Page: 2");
  m_drawing.SetFileName("C:\\DOCS\\drawing.ik4");
  const std::string longName(400, 'n');
  EXPECT_LE(BuildPageLabel(m_drawing, *pages->PageAt(1), 2, longName.c_str()).size(),
            kMaxLabelBytes);
  m_drawing.SetFileName("");
  EXPECT_EQ(BuildPageLabel(m_drawing, *pages->PageAt(1), 2, nullptr), "Drawing - Page: 2");
  GetJobDocumentName(&m_drawing, title, name, job);
  EXPECT_EQ(name, "Untitled-1");
  // Background pages: pages that follow master 0 print over the first master page.
  pages->PageAt(0)->SetMasterIndex(0);
  EXPECT_EQ(GetBackgroundPage(*pages->PageAt(0), job), masters->PageAt(0));
  EXPECT_EQ(GetBackgroundPage(*pages->PageAt(1), job), nullptr);
  foundation::SetMessageModule(0);
}

TEST_F(PrintLoopTest, PagesArePlacedOnThePaperOrTiled) {
  // The printer's sheet: Letter, printable from a quarter inch.
  EXPECT_EQ(m_target.physicalSize.x, 215900);
  EXPECT_EQ(m_target.printingOffset.x, 6350);
  CPageListPart* pages = AddPages(document::PAGELIST_PAGES, {kRed}, kLetterPage);
  // The x and y of the first rectangle written ("h w x y 1 rt").
  auto rectAt = [](const std::string& ps) {
    const size_t at = ps.find(" 1 rt ");
    std::vector<long> v;
    size_t from = ps.rfind(' ', at - 1);
    for (int i = 0; i < 4 && from != std::string::npos && from > 0; ++i) {
      v.insert(v.begin(), std::strtol(ps.c_str() + from + 1, nullptr, 10));
      from = ps.rfind(' ', from - 1);
    }
    return v.size() == 4 ? std::pair<long, long>(v[2], v[3]) : std::pair<long, long>(-1, -1);
  };
  CPrintPageJob plain(&m_drawing, m_owner, pages->PageAt(0));
  const auto unshifted = rectAt(Run(plain));
  ApplyPageSetup(*pages->PageAt(0), kNarrowPage, 0, 0);
  CPrintPageJob narrow(&m_drawing, m_owner, pages->PageAt(0));
  const auto shifted = rectAt(Run(narrow));
  // 0.15 inch at the printer's resolution.
  const long dpi = m_target.TargetContext()->Device()->m_caps.logPixelsX;
  ASSERT_GT(unshifted.first, 0);
  EXPECT_EQ(shifted.first - unshifted.first, 15 * dpi / 100);
  EXPECT_EQ(shifted.second - unshifted.second, 15 * dpi / 100);
  // A Tabloid page on Letter: 2 by 2 tiles; a tile mask "01" prints the second alone.
  ApplyPageSetup(*pages->PageAt(0), kTabloidPage, 0, 0);
  EXPECT_EQ(PageFitsPaper(*pages->PageAt(0), m_target), 0);
  CPrintPageJob tiled(&m_drawing, m_owner, pages->PageAt(0));
  const std::string four = Run(tiled);
  EXPECT_EQ(CountOf(four, "%%Page: "), 4u);
  CPrintRangeJob masked(&m_drawing, m_owner, "1", m_target);
  masked.selection.pageMask = "1";
  masked.selection.tileMasks = {"01"};
  masked.kind = PRINTJOB_RANGE;
  const std::string one = Run(masked);
  EXPECT_FALSE(one.empty());
  EXPECT_EQ(CountOf(one, "%%Page: "), 1u);
  // Reduce to fit puts the whole page on one sheet.
  CPrintPageJob reduced(&m_drawing, m_owner, pages->PageAt(0));
  reduced.reduceToFit = 1;
  EXPECT_EQ(CountOf(Run(reduced), "%%Page: "), 1u);
  // A page of no size prints nothing.
  ApplyPageSetup(*pages->PageAt(0), document::PageSetup{}, 0, 0);
  CPrintPageJob empty(&m_drawing, m_owner, pages->PageAt(0));
  EXPECT_EQ(ColourOrder(Run(empty)), "");
}

// Tiles are numbered in 16 bits: a page that would take more than 32767 sheets prints none
// of them and the user is told once for the job; the other pages print.
TEST_F(PrintLoopTest, APageOfMoreTilesThanCanBeNumberedIsLeftOutWithAMessage) {
  // 200 by 200 Letter sheets, against one that takes 2 by 2.
  const int32_t w = 200 * 215900, h = 200 * 279400;
  const document::PageSetup huge = {0, 0, w, h, {12700, 12700, w - 12700, h - 12700}};
  CPageListPart* pages = AddPages(document::PAGELIST_PAGES, {kRed, kGreen, kBlue}, huge);
  ApplyPageSetup(*pages->PageAt(1), kTabloidPage, 0, 0);
  EXPECT_GT(CountPageTiles(*pages->PageAt(0), m_target), kMaxSelectionNumber);
  fixtures::CMessageCapture messages;
  CPrintDocumentJob job(&m_drawing, m_owner);
  const std::string ps = Run(job);
  // The Tabloid page's four sheets, its rectangle on the first.
  EXPECT_EQ(CountOf(ps, "%%Page: "), 4u);
  EXPECT_EQ(ColourOrder(ps), "G");
  ASSERT_EQ(fixtures::Shown().size(), 1u);
  EXPECT_EQ(fixtures::Shown()[0].text, fixtures::MessageText(kTooManyTilesString));
  EXPECT_EQ(job.refusedTiles, 1);
  // Reduced to fit, the page prints on one sheet.
  fixtures::Shown().clear();
  CPrintPageJob reduced(&m_drawing, m_owner, pages->PageAt(0));
  reduced.reduceToFit = 1;
  EXPECT_EQ(CountOf(Run(reduced), "%%Page: "), 1u);
  EXPECT_TRUE(fixtures::Shown().empty());
}

TEST_F(PrintLoopTest, AFileJobReadsItsDrawingAndPrintsEveryPage) {
  // The readers of the drawing file's parts live in the task's registry.
  std::unique_ptr<foundation::TaskRegistry> registry;
  foundation::CreateTaskRegistry(registry);
  nativefile::RegisterDefaultFileHandlers();
  AddPages(document::PAGELIST_PAGES, {kGreen, kBlue});
  m_drawing.SetFileName("C:\\PRINTME.IK4");
  ASSERT_TRUE(nativefile::WriteDrawingFile(m_drawing, 0, nullptr, 0));
  CPrintFileJob job("C:\\PRINTME.IK4");
  EXPECT_EQ(ColourOrder(Run(job)), "GB");
  EXPECT_EQ(job.drawing, nullptr);
  CPrintFileJob missing("C:\\NOSUCH.IK4");
  EXPECT_EQ(Run(missing), "");
  foundation::DestroyTaskRegistry(registry);
}

// The width and the x of the first rectangle written ("h w x y 1 rt").
std::vector<long> FirstRect(const std::string& ps) {
  const size_t at = ps.find(" 1 rt ");
  std::vector<long> v;
  if (at == std::string::npos) return v;
  size_t from = ps.rfind(' ', at - 1);
  for (int i = 0; i < 4 && from != std::string::npos && from > 0; ++i) {
    v.insert(v.begin(), std::strtol(ps.c_str() + from + 1, nullptr, 10));
    from = ps.rfind(' ', from - 1);
  }
  return v;
}

TEST_F(PrintLoopTest, TheSelectionPrintsInPlaceOrCentred) {
  CPageListPart* pages = AddPages(document::PAGELIST_PAGES, {kRed});
  document::SymbolList& symbols = pages->PageAt(0)->Layers()[0]->Symbols();
  document::CSelection selection;
  ASSERT_TRUE(selection.SelectNode(0, symbols, symbols.GetHeadPosition()));
  selection.Commit();
  ASSERT_EQ(document::CountSelected(selection), 1u);
  CPrintSelectionJob inPlace(&m_drawing, m_owner, pages->PageAt(0), &selection);
  const std::vector<long> a = FirstRect(Run(inPlace));
  ASSERT_EQ(a.size(), 4u);
  // Off the printable area: centred on it.
  selection.selBounds = {-500000, -500000, -474600, -474600};
  CPrintSelectionJob moved(&m_drawing, m_owner, pages->PageAt(0), &selection);
  const std::string centred = Run(moved);
  const std::vector<long> b = FirstRect(centred);
  ASSERT_EQ(b.size(), 4u);
  EXPECT_NE(a[2], b[2]);
  EXPECT_EQ(b[1], a[1]);  // the same size
  EXPECT_EQ(CountOf(centred, "%%Page: "), 1u);
}

TEST_F(PrintLoopTest, TheSelectionGaugeMovesPerSymbolAndStopsAtAHundred) {
  static std::vector<int16_t> gauges;
  gauges.clear();
  PrintingUpcalls calls;
  calls.setPrintGauge = [](int16_t percent) { gauges.push_back(percent); };
  CScopedPrintingUpcalls scoped(calls);
  SelectionProgress three;
  three.count = 3;
  for (int i = 0; i < 4; ++i)
    EXPECT_EQ(UpdateSelectionProgress(nullptr, *m_target.TargetContext(), three), 1);
  // A count the selection no longer holds: never past 100, never a division by zero.
  SelectionProgress none;
  EXPECT_EQ(UpdateSelectionProgress(nullptr, *m_target.TargetContext(), none), 1);
  SelectionProgress many;
  many.count = 0xFFFFFFFFu;
  many.drawn = 0xFFFFFFF0u;
  EXPECT_EQ(UpdateSelectionProgress(nullptr, *m_target.TargetContext(), many), 1);
  EXPECT_EQ(gauges, (std::vector<int16_t>{33, 66, 100, 100, 100, 99}));
}

TEST_F(PrintLoopTest, AnAreaFillsThePaper) {
  CPageListPart* pages = AddPages(document::PAGELIST_PAGES, {kRed});
  const long dpi = m_target.TargetContext()->Device()->m_caps.logPixelsX;
  // 1 by 0.5 inch on 8 by 10.5 printable inches: 8 times.
  CPrintAreaJob job(&m_drawing, m_owner, pages->PageAt(0), {25400, 25400, 50800, 38100});
  const std::vector<long> r = FirstRect(Run(job));
  ASSERT_EQ(r.size(), 4u);
  EXPECT_NEAR(r[1], 8 * dpi, 2);
  EXPECT_EQ(job.printed, 1);
  struct Case {
    geometry::BoundsL area;
  } refused[] = {{{50800, 25400, 25400, 38100}}, {{25400, 25400, 25400, 38100}}, {{0, 0, 1, 1}}};
  for (const Case& c : refused) {
    CPrintJob& any = job;
    EXPECT_EQ(PrintArea(m_target, c.area, any), 0) << c.area.left << " " << c.area.right;
  }
}

TEST_F(PrintLoopTest, SheetsNeedSymbolsAndTakeCropMarks) {
  CPageListPart* pages = AddPages(document::PAGELIST_PAGES, {kRed});
  pages->PageAt(0)->SetCropMarks(1);
  EXPECT_EQ(CropMarkLengthOf(*pages->PageAt(0)), 25400);
  EXPECT_EQ(CropMarkOffsetOf(*pages->PageAt(0)), 6350);
  pages->PageAt(0)->SetCropMarkLength(12700);
  EXPECT_EQ(CropMarkLengthOf(*pages->PageAt(0)), 12700);
  CPrintPageJob job(&m_drawing, m_owner, pages->PageAt(0));
  job.copies = 3;
  job.collate = 0;
  job.pageLabel = 1;
  // Three sheets of the page in one document.
  const std::string before = pstest::NewestSpool();
  const std::string label = BuildPageLabel(m_drawing, *pages->PageAt(0), -1, nullptr);
  ASSERT_EQ(StartPrintDocument(m_target, "Sheets", job), 1);
  EXPECT_EQ(PrintSheet(job, 3, &label, *pages->PageAt(0), m_target), 3);
  EndPrintDocument(m_target, false, job);
  ASSERT_NE(pstest::NewestSpool(), before);
  pstest::ExpectCleanGs(pstest::NewestSpool());
  const std::string ps = pstest::Joined(pstest::ReadHost(pstest::NewestSpool()));
  EXPECT_EQ(CountOf(ps, "%%Page: "), 3u);
  // The label on every sheet.
  EXPECT_EQ(CountOf(ShownText(ps), "drawing.ik4 - Page: 1"), 3u);
  // Eight marks a sheet, each a stroked two-point line.
  EXPECT_GE(CountOf(ps, " r "), 24u);
  // The job itself leaves the copies to the driver: one sheet, three copies of it.
  const std::string driven = Run(job);
  EXPECT_EQ(CountOf(driven, "%%Page: "), 1u);
  EXPECT_EQ(CountOf(driven, "/NumCopies 3 "), 1u);
  // A page without symbols gives no sheet.
  auto page = std::make_unique<CPage>();
  ApplyPageSetup(*page, kLetterPage, 0, 0);
  CPrintJob& any = job;
  EXPECT_EQ(PrintSheet(any, 1, nullptr, *page, m_target), 0);
}

}  // namespace
}  // namespace printing

namespace printing {
namespace {

// A Letter page turned on its side, with half-inch margins.
constexpr document::PageSetup kLandscapePage = {
    0, 0, 279400, 215900, {12700, 12700, 266700, 203200}};

TEST_F(PrintLoopTest, ALandscapePageTurnsTheRasterSheetInsideOneDocumentAndPortraitComesBack) {
  ASSERT_EQ(m_target.SetTargetPrinter("Raster Printer", "RASTER", "LPT2:"), 1);
  CPageListPart* list = AddPages(document::PAGELIST_PAGES, {kRed, kGreen, kBlue});
  ApplyPageSetup(*list->Pages()[1], kLandscapePage, 0, 0);
  EXPECT_EQ(GetDeviceOrientation(m_target), DMORIENT_PORTRAIT);
  EXPECT_EQ(PageNeedsTurning(*list->Pages()[0], m_target), 0);
  EXPECT_EQ(PageNeedsTurning(*list->Pages()[1], m_target), 1);
  const geometry::PointL portraitPrintable = m_target.printableSize;
  CPrintDocumentJob job(&m_drawing, m_owner);
  job.Run(m_target);
  EXPECT_EQ(job.printed, 1);
  // One job of three pages: the spool files of one job number, the second page on its side.
  std::string prefix;
  for (int n = 1; n < 100; ++n) {
    const std::string first = "C:\\SPOOL\\LPT2-" + std::to_string(n) + "-";
    if (pstest::HostExists(testkit::HostPath(first + "1.PNG"))) prefix = first;
  }
  ASSERT_FALSE(prefix.empty());
  platform::RgbImage pages[3];
  for (int n = 0; n < 3; ++n)
    ASSERT_TRUE(
        platform::ReadPng(testkit::HostPath(prefix + std::to_string(n + 1) + ".PNG"), pages[n]))
        << n;
  EXPECT_FALSE(pstest::HostExists(testkit::HostPath(prefix + "4.PNG")));
  EXPECT_LT(pages[0].width, pages[0].height);
  EXPECT_GT(pages[1].width, pages[1].height);
  EXPECT_EQ(pages[1].width, pages[0].height);
  EXPECT_EQ(pages[2].width, pages[0].width);
  // Portrait again after the job, on the driver's defaults, which never changed.
  EXPECT_EQ(m_target.jobOrientation, 0);
  EXPECT_EQ(GetDeviceOrientation(m_target), DMORIENT_PORTRAIT);
  EXPECT_EQ(m_target.printableSize.x, portraitPrintable.x);
  EXPECT_EQ(m_target.printableSize.y, portraitPrintable.y);
}

TEST_F(PrintLoopTest, ALandscapeFirstPageTurnsThePostScriptJobBeforeItStarts) {
  CPageListPart* list = AddPages(document::PAGELIST_PAGES, {kRed});
  ApplyPageSetup(*list->Pages()[0], kLandscapePage, 0, 0);
  CPrintDocumentJob job(&m_drawing, m_owner);
  const std::string ps = Run(job);
  ASSERT_FALSE(ps.empty());
  EXPECT_NE(ps.find("/PageSize [792 612]"), std::string::npos);
  EXPECT_EQ(m_target.jobOrientation, 0);
  EXPECT_EQ(GetDeviceOrientation(m_target), DMORIENT_PORTRAIT);
  if (!pstest::HaveTool("gs")) return;
  const std::string spool = pstest::NewestSpool();
  const pstest::GsRun run =
      pstest::RunGs(spool, {"-r10", "-sOutputFile=" + spool + "-%d.ppm"}, "ppmraw");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(pstest::ReadHost(spool + "-1.ppm").find("\n110 85\n"), std::string::npos);
}

TEST_F(PrintLoopTest, ALandscapeSecondPageTurnsThePostScriptSheetInsideOneDocument) {
  CPageListPart* list = AddPages(document::PAGELIST_PAGES, {kRed, kGreen, kBlue});
  ApplyPageSetup(*list->Pages()[1], kLandscapePage, 0, 0);
  const geometry::PointL portraitPrintable = m_target.printableSize;
  CPrintDocumentJob job(&m_drawing, m_owner);
  const std::string before = pstest::NewestSpool();
  const std::string ps = Run(job);
  ASSERT_FALSE(ps.empty());
  EXPECT_EQ(job.printed, 1);
  // One document: one spool file, a page of the driver's for each page, the second on a
  // sheet turned between the first and the second, and back for the third.
  EXPECT_EQ(CountOf(ps, "%%Page: "), 3u);
  const size_t second = ps.find("%%Page: 2 2");
  const size_t third = ps.find("%%Page: 3 3");
  const size_t landscape = ps.find("/PageSize [792 612]");
  ASSERT_NE(second, std::string::npos);
  ASSERT_NE(third, std::string::npos);
  EXPECT_LT(second, landscape);
  EXPECT_LT(landscape, third);
  EXPECT_NE(ps.find("/PageSize [612 792]", third), std::string::npos);
  EXPECT_EQ(m_target.jobOrientation, 0);
  EXPECT_EQ(GetDeviceOrientation(m_target), DMORIENT_PORTRAIT);
  EXPECT_EQ(m_target.printableSize.x, portraitPrintable.x);
  EXPECT_EQ(m_target.printableSize.y, portraitPrintable.y);
  if (!pstest::HaveTool("gs")) return;
  const std::string spool = pstest::NewestSpool();
  ASSERT_NE(spool, before);
  // Every page in its colour, the second on its side.
  EXPECT_EQ(RenderedOrder(spool), "RGB");
  const pstest::GsRun run =
      pstest::RunGs(spool, {"-r10", "-sOutputFile=" + spool + "-%d.ppm"}, "ppmraw");
  ASSERT_EQ(run.status, 0) << run.output;
  EXPECT_NE(pstest::ReadHost(spool + "-1.ppm").find("\n85 110\n"), std::string::npos);
  EXPECT_NE(pstest::ReadHost(spool + "-2.ppm").find("\n110 85\n"), std::string::npos);
  EXPECT_NE(pstest::ReadHost(spool + "-3.ppm").find("\n85 110\n"), std::string::npos);
  EXPECT_TRUE(pstest::ReadHost(spool + "-4.ppm").empty());
}

// The engine's own render of a page on a white bitmap of the size given at dpi: the printable
// area of a sheet whose corner is the page's origin, offset from it as given (internal units).
platform::RgbImage RenderPageOffscreen(const CPage& page, int32_t width, int32_t height, int dpi,
                                       geometry::PointL offset) {
  platform::RgbImage image;
  const HDC screen = GetDC(0);
  const HDC memory = CreateCompatibleDC(screen);
  const HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  EXPECT_NE(bitmap, HBITMAP(0));
  const HGDIOBJ before = SelectObject(memory, bitmap);
  PatBlt(memory, 0, 0, width, height, WHITENESS);
  {
    graphics::CRenderContext ctx;
    if (ctx.InitFromDC(memory)) {
      (void)ctx.SetUnitsPerInch(25400, false);
      const double k = double(dpi) / GetDeviceCaps(memory, LOGPIXELSX);
      ctx.SetWorldToView({k, 0, 0, k, -offset.x * k, -offset.y * k});
      page.Enumerate(ctx, document::WALK_SKIP_NOPRINT);
    }
  }
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 24;
  info.bmiHeader.biCompression = BI_RGB;
  const size_t stride = (size_t(width) * 3 + 3) / 4 * 4;
  std::vector<uint8_t> bits(stride * size_t(height));
  SelectObject(memory, before);
  EXPECT_EQ(GetDIBits(memory, bitmap, 0, UINT(height), bits.data(), &info, DIB_RGB_COLORS), height);
  image.width = width;
  image.height = height;
  image.pixels.assign(size_t(width) * size_t(height), 0);
  // Rows come bottom-up, each pixel blue, green, red.
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      const uint8_t* p = bits.data() + size_t(height - 1 - y) * stride + size_t(x) * 3;
      image.pixels[size_t(y) * size_t(width) + size_t(x)] =
          uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    }
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(0, screen);
  return image;
}

// ImageMagick's count of pixels that differ by more than a tenth of the range; -1 when the
// tool cannot compare them.
long DifferingPixels(const std::string& a, const std::string& b) {
  std::string output;
  testkit::RunTool({"compare", "-metric", "AE", "-fuzz", "10%", a, b, "null:"}, output);
  // The count may come in exponent form ("1.2e+06").
  char* end = nullptr;
  const double count = std::strtod(output.c_str(), &end);
  return end == output.c_str() ? -1 : long(count);
}

TEST_F(PrintLoopTest, TheRasterPrinterAndThePostScriptPrinterPrintWhatTheEngineDraws) {
  CPageListPart* list = AddPages(document::PAGELIST_PAGES, {kRed, kBlue});
  // A second, larger shape on the first page, off the first one.
  {
    auto* oval =
        new document::CGroupSymbol(new document::CRectShape({76200, 127000, 177800, 203200}));
    graphics::CSolidFill fill(kGreen);
    oval->SetAttr3(&fill, 0);
    ASSERT_NE(list->Pages()[0]->Layers()[0]->Symbols().InsertSharedInList(nullptr, oval), nullptr);
  }
  // The raster printer in colour.
  WriteProfileString("Raster Printer,LPT2:", "Colors", "256");
  ASSERT_EQ(m_target.SetTargetPrinter("Raster Printer", "RASTER", "LPT2:"), 1);
  CPrintDocumentJob raster(&m_drawing, m_owner);
  raster.Run(m_target);
  ASSERT_EQ(raster.printed, 1);
  std::string prefix;
  for (int n = 1; n < 100; ++n) {
    const std::string first = "C:\\SPOOL\\LPT2-" + std::to_string(n) + "-";
    if (pstest::HostExists(testkit::HostPath(first + "1.PNG"))) prefix = first;
  }
  ASSERT_FALSE(prefix.empty());
  const int dpi = m_target.TargetContext()->Device()->m_caps.logPixelsX;
  const std::string home = testkit::Home() + "/";
  // Edges may fall on either side of a pixel: at most two pixels along the shapes' outlines
  // differ.
  const long edges = 2 * (2 * (dpi + dpi) + 2 * (4 * dpi + 3 * dpi));
  for (int n = 0; n < 2; ++n) {
    const std::string printedPng = testkit::HostPath(prefix + std::to_string(n + 1) + ".PNG");
    platform::RgbImage printed;
    ASSERT_TRUE(platform::ReadPng(printedPng, printed)) << n;
    const platform::RgbImage engine = RenderPageOffscreen(
        *list->Pages()[size_t(n)], printed.width, printed.height, dpi, m_target.printingOffset);
    // The shapes' inside agrees pixel for pixel (the rectangle an inch and a quarter from
    // the page's corner), the paper outside them too.
    const size_t inside = size_t(dpi) * size_t(printed.width) + size_t(dpi);
    EXPECT_EQ(printed.pixels[inside], engine.pixels[inside]) << n;
    EXPECT_EQ(printed.pixels[inside], n == 0 ? 0xFF0000u : 0x0000FFu) << n;
    EXPECT_EQ(printed.pixels[size_t(dpi / 4)], 0xFFFFFFu) << n;
    const std::string enginePng = home + "engine-" + std::to_string(n) + ".png";
    ASSERT_TRUE(platform::WritePng(engine, enginePng));
    if (!pstest::HaveTool("compare")) continue;
    const long differ = DifferingPixels(printedPng, enginePng);
    EXPECT_GE(differ, 0) << n;
    EXPECT_LE(differ, edges) << n;
  }
  // The same job on the PostScript printer, rendered by Ghostscript at the raster dpi and cut
  // to the printable area, matches the raster pages.
  if (!pstest::HaveTool("gs") || !pstest::HaveTool("compare") || !pstest::HaveTool("convert"))
    return;
  ASSERT_EQ(m_target.SetTargetPrinter("PostScript Printer", "PSCRIPT", "LPT1:"), 1);
  CPrintDocumentJob postscript(&m_drawing, m_owner);
  const std::string ps = Run(postscript);
  ASSERT_FALSE(ps.empty());
  const std::string spool = pstest::NewestSpool();
  const pstest::GsRun run = pstest::RunGs(
      spool, {"-r" + std::to_string(dpi), "-sOutputFile=" + home + "gs-%d.png"}, "png16m");
  ASSERT_EQ(run.status, 0) << run.output;
  for (int n = 0; n < 2; ++n) {
    const std::string printedPng = testkit::HostPath(prefix + std::to_string(n + 1) + ".PNG");
    platform::RgbImage printed;
    ASSERT_TRUE(platform::ReadPng(printedPng, printed));
    const std::string cut = home + "gs-cut-" + std::to_string(n) + ".png";
    std::string output;
    testkit::RunTool({"convert", home + "gs-" + std::to_string(n + 1) + ".png", "-crop",
                      std::to_string(printed.width) + "x" + std::to_string(printed.height) + "+" +
                          std::to_string(dpi / 4) + "+" + std::to_string(dpi / 4),
                      "+repage", cut},
                     output);
    const long differ = DifferingPixels(printedPng, cut);
    EXPECT_GE(differ, 0) << n << output;
    EXPECT_LE(differ, edges) << n;
  }
}

TEST_F(PrintLoopTest, AJobToTheLprPortReachesTheSpoolerWithItsFile) {
  AddPages(document::PAGELIST_PAGES, {kRed, kGreen});
  // A stand-in spooler that writes its arguments one a line, and keeps the job file.
  const std::string script = testkit::Home() + "/stand-in-lp";
  const std::string args = testkit::Home() + "/lp.args";
  const std::string kept = testkit::Home() + "/lp.job";
  testkit::WriteHostFile(script, "#!/bin/sh\nfor a in \"$@\"; do echo \"$a\"; done > '" + args +
                                     "'\nfor a in \"$@\"; do f=\"$a\"; done\ncp \"$f\" '" + kept +
                                     "'\n");
  chmod(script.c_str(), 0755);
  const std::string ini = platform::HomeDir() + "/platform.ini";
  const std::string before = testkit::ReadHostFile(ini);
  testkit::WriteHostFile(ini, before + "\n[printing]\nSpooler=" + script + "\n");
  platform::ResetForTests();
  ASSERT_EQ(m_target.SetTargetPrinter("PostScript Printer", "PSCRIPT", "LPR:"), 1);
  CPrintDocumentJob job(&m_drawing, m_owner);
  job.Run(m_target);
  EXPECT_EQ(job.printed, 1);
  // The title, the end of the options, and the job's spool file, each one argument.
  EXPECT_EQ(testkit::ReadHostFile(args), "-t\nInkstra 4.1 - drawing.ik4\n--\n" +
                                             testkit::HostPath("C:\\SPOOL\\LPR-1.PS") + "\n");
  const std::string printed = testkit::ReadHostFile(kept);
  EXPECT_EQ(ColourOrder(pstest::Joined(printed)), "RG");
  pstest::ExpectCleanGs(kept);
  testkit::WriteHostFile(ini, before);
  platform::ResetForTests();
}

TEST_F(PrintLoopTest, ASwappingJobPrintsBlackAsWhiteAndWhiteAsBlack) {
  AddPages(document::PAGELIST_PAGES,
           {graphics::MakeRgbColor(0, 0, 0), graphics::MakeRgbColor(255, 255, 255)});
  // PostScript: the rectangles' colours are written swapped.
  CPrintDocumentJob postscript(&m_drawing, m_owner);
  postscript.swapBlackWhite = 1;
  const std::string ps = Run(postscript);
  ASSERT_FALSE(ps.empty());
  EXPECT_GE(CountOf(ps, "1.000 g "), 1) << ps;
  EXPECT_EQ(m_target.TargetContext()->GetColorHook(), nullptr);
  // The raster printer: where the black rectangle was, the sheet stays white; the white one
  // comes out black.
  ASSERT_EQ(m_target.SetTargetPrinter("Raster Printer", "RASTER", "LPT2:"), 1);
  const int dpi = m_target.TargetContext()->Device()->m_caps.logPixelsX;
  for (int16_t swap : {0, 1}) {
    CPrintDocumentJob raster(&m_drawing, m_owner);
    raster.swapBlackWhite = swap;
    raster.Run(m_target);
    ASSERT_EQ(raster.printed, 1) << swap;
    std::string prefix;
    for (int n = 1; n < 100; ++n) {
      const std::string first = "C:\\SPOOL\\LPT2-" + std::to_string(n) + "-";
      if (pstest::HostExists(testkit::HostPath(first + "1.PNG"))) prefix = first;
    }
    ASSERT_FALSE(prefix.empty()) << swap;
    for (int n = 0; n < 2; ++n) {
      platform::RgbImage printed;
      ASSERT_TRUE(
          platform::ReadPng(testkit::HostPath(prefix + std::to_string(n + 1) + ".PNG"), printed));
      const size_t inside = size_t(dpi) * size_t(printed.width) + size_t(dpi);
      const bool blackShape = (n == 0) != (swap != 0);
      EXPECT_EQ(printed.pixels[inside], blackShape ? 0x000000u : 0xFFFFFFu) << swap << n;
    }
  }
}

TEST_F(PrintLoopTest, ARefusedDocumentGivesTheOrientationBack) {
  CPageListPart* list = AddPages(document::PAGELIST_PAGES, {kRed});
  ApplyPageSetup(*list->Pages()[0], kLandscapePage, 0, 0);
  fixtures::CMessageCapture messages;
  CPrintDocumentJob job(&m_drawing, m_owner);
  // No port and no file: the driver refuses the document.
  job.printFile.clear();
  ASSERT_EQ(m_target.SetTargetPrinter("PostScript Printer", "PSCRIPT", "None"), 1);
  job.Run(m_target);
  EXPECT_EQ(m_target.jobOrientation, 0);
  EXPECT_EQ(GetDeviceOrientation(m_target), DMORIENT_PORTRAIT);
  EXPECT_FALSE(fixtures::Shown().empty());
}

}  // namespace
}  // namespace printing
