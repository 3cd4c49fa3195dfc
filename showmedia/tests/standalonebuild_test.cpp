/*
 * Builds standalone shows from small drawings and inspects what comes out. One group writes whole
 * archives to disk, reopens them and walks the header's slide entries to their record lists. The
 * other calls BuildSlideRecords directly and looks at the pictures, links, video and embedded
 * objects in the returned list. The show caches slides and symbols taken from the drawing, so the
 * tests that add symbols by hand call Rebuild before building. The fixture supplies a screen-based
 * render context, a 200-byte template file and a three-page show at 320 by 240.
 */
#include <gtest/gtest.h>

#include "document/drawing.h"
#include "document/groupsymbol.h"
#include "document/olesymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/symbol.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "platform/classlib/winapp.h"
#include "platform/display.h"
#include "platform/testkit/soundobj.h"
#include "showmedia/mcidevice.h"
#include "showmedia/showcontainer.h"
#include "showmedia/showoledoc.h"
#include "showmedia/slidemedia.h"
#include "showmedia/standalone.h"
#include "showmedia/tests/archivefixture.h"
#include "showmedia/tests/showfixture.h"

namespace {

using namespace showmedia;
using showmedia_test::MakeShowDrawing;
using showmedia_test::NewTempPath;

class StandaloneBuildTest : public graphics::test::EngineTest {
 protected:
  // The order matters: the reference context needs the screen DC, the template file needs its
  // directory, and the show needs the finished drawing before Rebuild can list its slides.
  void SetUp() override {
    EngineTest::SetUp();
    foundation::SetMessageModule(AfxGetInstanceHandle());
    platform::ClearMessageBoxScript();
    m_screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_TRUE(m_ref.InitFromDC(m_screen));
    m_dir = NewTempPath() + "D";
    ASSERT_TRUE(foundation::MakeDirectory(m_dir.c_str()));
    SetSupportDirectory(m_dir);
    // The template is filled with one known byte, so a written program can be recognised by its
    // start and its share of the size is exactly 200.
    showmedia_test::WriteAllBytes(m_dir + "\\velaro.300", std::vector<uint8_t>(200, 0x23));
    m_drawing = MakeShowDrawing(3);
    m_show = std::make_unique<CShowDocument>(*m_drawing);
    ASSERT_TRUE(m_show->Rebuild(1));
    m_screenFormat.width = 320;
    m_screenFormat.height = 240;
    m_screenFormat.colours = 32768;
  }
  // The template file goes before its directory, because a directory that still holds a file can't
  // be removed.
  void TearDown() override {
    foundation::DeleteFileByName((m_dir + "\\velaro.300").c_str());
    foundation::RemoveDirectoryPath(m_dir.c_str());
    SetSupportDirectory("");
    DeleteDC(m_screen);
    EngineTest::TearDown();
  }
  // Reopens a written show and follows the slide entries' offsets to their record lists. It
  // returns null if the archive can't be opened, and notes -1 for a list that can't be read.
  // Transition advances are collected in m_advances as a side effect. The header belongs to the
  // caller and outlives the archive.
  std::unique_ptr<CScriptInfo> ReadBack(const std::string& path, std::vector<int>& recordCounts) {
    ShowArchiveFile in;
    std::unique_ptr<CScriptInfo> header;
    if (!OpenShowArchive(path.c_str(), 0, m_screen, &header, in)) return nullptr;
    // The slide count isn't read from the file: the loop ends at the first index for which the
    // header has no slide.
    for (int i = 0; header && header->Slide(i); ++i) {
      // Each list is found by its stored offset rather than by reading on, so a wrong offset in
      // the header shows up as a bad list.
      SeekShowArchive(*in.archive, int32_t(header->Slide(i)->recordOffset), 0);
      auto list = ReadScriptRecList(*in.archive);
      recordCounts.push_back(list ? list->GetSize() : -1);
      if (list)
        for (const auto& item : list->Items())
          if (auto* t = dynamic_cast<const CTransitionProps*>(item.get()))
            m_advances.push_back(t->GetAdvance());
    }
    CloseShowArchive(in);
    return header;
  }

  HDC m_screen = 0;
  graphics::CRenderContext m_ref;
  std::string m_dir;
  std::unique_ptr<document::CDrawing> m_drawing;
  std::unique_ptr<CShowDocument> m_show;
  ShowScreenFormat m_screenFormat;
  std::vector<int16_t> m_advances;
};

TEST_F(StandaloneBuildTest, ThreeSlidesWriteThreeRecordListsTheHeaderAndTheTrailer) {
  const std::string path = NewTempPath();
  const int boxes = platform::MessageBoxCount();
  StandaloneBuild build;
  build.path = path.c_str();
  build.screen = m_screenFormat;
  // Advances from anywhere: a stray negative one plays as the manual advance.
  m_show->slides.PageSlide(1)->transition.SetAdvance(-7);
  m_show->slides.PageSlide(2)->transition.SetAdvance(12);
  std::vector<int16_t> progress;
  // The callback is a captureless lambda, so its vector arrives through the data pointer. The
  // nonzero return lets the build go on.
  build.progress = [](int16_t percent, void* data) {
    static_cast<std::vector<int16_t>*>(data)->push_back(percent);
    return int16_t(1);
  };
  build.progressData = &progress;
  ASSERT_EQ(WriteShowArchive(*m_show, m_ref, build), 1);
  // The last report must be 100, or a progress display would stop short.
  EXPECT_EQ(progress.back(), 100);
  const auto bytes = showmedia_test::ReadAllBytes(path);
  // More than 208 means that something lies between the 200-byte template and the 8-byte trailer.
  ASSERT_GT(bytes.size(), 208u);
  // The first byte is the template's, so the show data is appended behind it, and the last four
  // bytes are the mark by which the trailer ends.
  EXPECT_EQ(bytes[0], 0x23);
  EXPECT_EQ(std::string(bytes.end() - 4, bytes.end()), "KVTP");
  std::vector<int> counts;
  std::unique_ptr<CScriptInfo> header = ReadBack(path, counts);
  ASSERT_TRUE(header);
  // One picture and the transition per slide.
  EXPECT_EQ(counts, (std::vector<int>{2, 2, 2}));
  // The first slide was left at its default, -7 became -1, and 12 passed through unchanged.
  EXPECT_EQ(m_advances, (std::vector<int16_t>{-1, -1, 12}));
  EXPECT_EQ(header->width, 320);
  EXPECT_EQ(header->height, 240);
  // The 32768 colours asked for come back as -1, the form in which the header stores them.
  EXPECT_EQ(header->colours, -1);
  // The title carries the one-based number, while slideNumber stays zero-based: the same slide is
  // "3." and 2.
  EXPECT_EQ(header->Slide(2)->name, "3.  P3");
  EXPECT_EQ(header->Slide(2)->slideNumber, 2);
  EXPECT_EQ(platform::MessageBoxCount(), boxes);
  foundation::DeleteFileByName(path.c_str());
}

TEST_F(StandaloneBuildTest, ACancelledBuildDeletesTheProgram) {
  const std::string path = NewTempPath();
  StandaloneBuild build;
  build.path = path.c_str();
  build.screen = m_screenFormat;
  // A zero return cancels the build at its first progress report.
  build.progress = [](int16_t, void*) { return int16_t(0); };
  EXPECT_EQ(WriteShowArchive(*m_show, m_ref, build), 0);
  // The partly written program must be gone, since it would have a template but no complete show.
  EXPECT_NE(foundation::FileExists(path.c_str()), 1);
}

TEST_F(StandaloneBuildTest, AMarkedOnlyBuildRenumbersItsLinksAndDropsLinksToSlidesLeftOut) {
  // Slides 1 and 3 are marked; slide 1 links to slide 3 (now the second) and to slide 2.
  (void)SetMarked(*m_show->slides.PageSlide(0), 1, true);
  (void)SetMarked(*m_show->slides.PageSlide(2), 1, true);
  // Table targets are zero-based: 2 is the third slide, which is in the build, and 1 is the
  // second, which isn't.
  ShowLinkTable() = {{CHyperlinkRec::kindGoTo, 2, ""}, {CHyperlinkRec::kindGoTo, 1, ""}};
  document::CPage* page = m_show->slides.PageSlide(0)->page;
  // The boxes name their table entries counted from one, so "1" is the link to the third slide and
  // "2" the link to the second.
  for (const char* entry : {"1", "2"}) {
    auto* box =
        new document::CGroupSymbol(new document::CRectShape({50000, 50000, 100000, 100000}));
    // The hyperlink package: name, table entry, own kind and own target.
    ASSERT_TRUE(box->Props().SetPropertyText("link", 5));
    ASSERT_TRUE(box->Props().SetPropertyText(entry, 670));
    ASSERT_TRUE(box->Props().SetPropertyText("0", 671));
    ASSERT_TRUE(box->Props().SetPropertyText("none", 672));
    ASSERT_NE(page->LayerAt(0)->Symbols().InsertSharedInList(nullptr, box), nullptr);
  }
  // Rebuild gathers the new boxes into the slide's hyperlinkSymbols, which the build reads. The
  // two slides are marked again afterwards so that the build finds its selection.
  ASSERT_TRUE(m_show->Rebuild(1));
  (void)SetMarked(*m_show->slides.PageSlide(0), 1, true);
  (void)SetMarked(*m_show->slides.PageSlide(2), 1, true);
  ASSERT_EQ(m_show->slides.PageSlide(0)->hyperlinkSymbols.size(), 2u);
  const std::string path = NewTempPath();
  StandaloneBuild build;
  build.path = path.c_str();
  build.screen = m_screenFormat;
  ASSERT_EQ(WriteShowArchive(*m_show, m_ref, build), 1);
  std::vector<int> counts;
  std::unique_ptr<CScriptInfo> header = ReadBack(path, counts);
  ASSERT_TRUE(header);
  EXPECT_EQ(counts.size(), 2u);
  // The second slide of the program keeps the number it had in the full show.
  EXPECT_EQ(header->Slide(1)->name, "3.  P3");
  ShowArchiveFile in;
  std::unique_ptr<CScriptInfo> again;
  // ReadBack returns counts alone, so the archive is opened again to look at the first slide's
  // link records.
  ASSERT_TRUE(OpenShowArchive(path.c_str(), 0, m_screen, &again, in));
  SeekShowArchive(*in.archive, int32_t(again->Slide(0)->recordOffset), 0);
  auto first = ReadScriptRecList(*in.archive);
  CloseShowArchive(in);
  ASSERT_TRUE(first);
  std::vector<int16_t> targets;
  for (const auto& item : first->Items())
    if (auto* l = dynamic_cast<const CHyperlinkRec*>(item.get())) targets.push_back(l->number);
  // The link to index 2 becomes 1, because the third slide is now second. The link to the slide
  // left out produces no record at all.
  EXPECT_EQ(targets, (std::vector<int16_t>{1}));
  // The link table is shared beyond this show, so entries left here would reach later tests.
  ShowLinkTable().clear();
  foundation::DeleteFileByName(path.c_str());
}

// Each slide's picture shows its page as the editor draws it: a square that takes its grey
// from its layer, over the master page's black corner, on the white page.
TEST_F(StandaloneBuildTest, EachSlidePictureShowsItsPageOverTheMasterPage) {
  const int32_t w = document::kDefaultPageWidth, h = document::kDefaultPageHeight;
  auto masters = std::make_unique<document::CPageListPart>();
  // The role property is what sets this page list apart as the master list, as opposed to the one
  // holding the slides.
  masters->Props().SetProperty(document::PROP_PAGELIST_ROLE, document::PAGELIST_MASTER);
  auto master = std::make_unique<document::CPage>();
  (void)master->Props().SetProperty(2, 1);
  auto masterLayer = std::make_unique<document::CLayer>();
  (void)masterLayer->Props().SetProperty(2, 1);
  const graphics::CSolidFill black(graphics::MakeRgbColor(0, 0, 0));
  // The fill is set on the layer and not on the rectangle, so the corner is black only if symbols
  // inherit their layer's attributes.
  masterLayer->SetAttr3(&black, 0);
  ASSERT_NE(
      masterLayer->Symbols().InsertSharedInList(
          nullptr, new document::CGroupSymbol(new document::CRectShape({0, 0, w / 5, h / 5}))),
      nullptr);
  // The layer is filled before it is moved into the page, since masterLayer is null from here on;
  // the same holds for the page and the list below.
  ASSERT_TRUE(master->AppendLayer(std::move(masterLayer)));
  ASSERT_TRUE(masters->AppendPage(std::move(master)));
  ASSERT_TRUE(m_drawing->AppendPart(std::move(masters)));
  for (uint32_t p = 0; p < 3; ++p) {
    document::CPage& page = *showmedia_test::PagesOf(*m_drawing).PageAt(p);
    (void)page.Props().SetProperty(2, 1);
    document::CLayer& layer = *page.LayerAt(0);
    (void)layer.Props().SetProperty(2, 1);
    // As on the master, the grey comes from the layer and the rectangle has no fill of its own.
    layer.SetAttr3(graphics::StockDarkGreyFill(), 0);
    // The square is h / 4 high and moves down by h / 8 a page: it spans 0.25 to 0.5 of the height
    // on the first, 0.375 to 0.625 on the second and 0.5 to 0.75 on the third.
    ASSERT_NE(layer.Symbols().InsertSharedInList(
                  nullptr,
                  new document::CGroupSymbol(new document::CRectShape(
                      {w / 4, h / 4 + int32_t(p) * h / 8, 3 * w / 4, h / 2 + int32_t(p) * h / 8}))),
              nullptr);
  }
  ASSERT_TRUE(m_show->Rebuild(1));
  // The letter page spans the frame's height; the picture is the page's.
  const double scale = 240.0 / h;
  auto at = [&](double x, double y) {
    return POINT{int16_t(x * w * scale), int16_t(y * h * scale)};
  };
  for (int16_t i = 0; i < 3; ++i) {
    auto records =
        BuildSlideRecords(*m_show, *m_show->slides.PageSlide(i), m_screenFormat, m_ref, nullptr);
    ASSERT_TRUE(records);
    auto* picture = dynamic_cast<const CSlideRec*>(records->GetAt(0));
    ASSERT_TRUE(picture && picture->bitmap);
    // GetPixel reads from a device context, so the bitmap is selected into a memory DC, and the
    // old object is put back before that DC is deleted.
    HDC dc = CreateCompatibleDC(m_screen);
    HGDIOBJ old = SelectObject(dc, picture->bitmap);
    // The square lies lower on each page.
    const POINT inside = at(0.5, 0.4 + i / 8.0);
    // The probes at 0.4, 0.525 and 0.65 of the height fall inside the three squares in turn.
    const COLORREF square = GetPixel(dc, inside.x, inside.y);
    EXPECT_NE(square, RGB(255, 255, 255)) << "the square of slide " << i;
    EXPECT_EQ(GetRValue(square), GetGValue(square)) << "a grey square on slide " << i;
    // The upper limit also rejects the invalid colour that GetPixel returns for a point outside
    // the bitmap, whose components are all 255.
    EXPECT_LT(GetRValue(square), 200) << "the square of slide " << i;
    const struct {
      POINT where;
      COLORREF colour;
      const char* what;
    } probes[] = {{at(0.05, 0.05), RGB(0, 0, 0), "the master's corner"},
                  {at(0.5, 0.9), RGB(255, 255, 255), "the page"}};
    // The corner probe at 0.05 lies within the master's fifth of the page, and the one at 0.9 lies
    // below the lowest square, which ends at 0.75.
    for (const auto& probe : probes)
      EXPECT_EQ(GetPixel(dc, probe.where.x, probe.where.y), probe.colour)
          << probe.what << " on slide " << i;
    SelectObject(dc, old);
    DeleteDC(dc);
  }
}

// A page built up layer by layer: the first picture holds the first layer's square, the next
// step's picture the second layer's, each in the fill its layer gives it.
TEST_F(StandaloneBuildTest, EachBuildStepShowsItsLayerInTheLayersFill) {
  const int32_t w = document::kDefaultPageWidth, h = document::kDefaultPageHeight;
  // One page with two layers, each of which becomes a step.
  std::unique_ptr<document::CDrawing> drawing = MakeShowDrawing(1, 2);
  document::CPage& page = *showmedia_test::PagesOf(*drawing).PageAt(0);
  (void)page.Props().SetProperty(2, 1);
  const graphics::CSolidFill black(graphics::MakeRgbColor(0, 0, 0));
  const graphics::CSolidFill grey(graphics::MakeRgbColor(64, 64, 64));
  const graphics::CInteriorFill* fills[] = {&grey, &black};
  for (uint32_t l = 0; l < 2; ++l) {
    document::CLayer& layer = *page.LayerAt(l);
    (void)layer.Props().SetProperty(2, 1);
    layer.SetAttr3(fills[l], 0);
    // The squares don't overlap: the first spans 0.125 to 0.375 of the height and the second 0.625
    // to 0.875.
    const int32_t top = h / 8 + int32_t(l) * h / 2;
    ASSERT_NE(layer.Symbols().InsertSharedInList(
                  nullptr, new document::CGroupSymbol(
                               new document::CRectShape({w / 4, top, 3 * w / 4, top + h / 4}))),
              nullptr);
  }
  CSlideBuildProps first;
  first.SetBuildPosition(2);
  (void)first.StoreToPropertyList(&page.LayerAt(0)->Props());
  CShowDocument show(*drawing);
  ASSERT_TRUE(show.Rebuild(0));
  CShowSlide& slide = *show.slides.PageSlide(0);
  // Splits the slide into steps, which must be done before steps[0] can be handed to
  // BuildSlideRecords.
  ASSERT_TRUE(ExpandLayerSteps(slide));
  ASSERT_EQ(slide.steps.size(), 2u);
  // A single call for the first step returns the pictures of both layers, in the order in which
  // they appear.
  auto records = BuildSlideRecords(show, *slide.steps[0], m_screenFormat, m_ref, nullptr);
  ASSERT_TRUE(records);
  std::vector<const CSlideRec*> pictures;
  for (const auto& item : records->Items())
    if (auto* picture = dynamic_cast<const CSlideRec*>(item.get())) pictures.push_back(picture);
  ASSERT_EQ(pictures.size(), 2u);
  ASSERT_TRUE(pictures[0]->bitmap && pictures[1]->bitmap);
  const double scale = 240.0 / h;
  // The coordinates are fractions of the page size but count from the picture's own top left
  // corner, which for a step's picture isn't the page's corner.
  auto pixel = [&](const CSlideRec& picture, double x, double y) {
    HDC dc = CreateCompatibleDC(m_screen);
    HGDIOBJ old = SelectObject(dc, picture.bitmap);
    const COLORREF colour = GetPixel(dc, int(x * w * scale), int(y * h * scale));
    SelectObject(dc, old);
    DeleteDC(dc);
    return colour;
  };
  // The first picture is the whole page with the first layer only.
  EXPECT_EQ(pictures[0]->wholeSlide, 1);
  EXPECT_EQ(pixel(*pictures[0], 0.5, 0.25), RGB(64, 64, 64));
  // The second layer's square would be centred here; white shows that it was left out of the first
  // picture.
  EXPECT_EQ(pixel(*pictures[0], 0.5, 0.75), RGB(255, 255, 255));
  // The step's picture is the area of the second layer's square, drawn black.
  EXPECT_EQ(pictures[1]->wholeSlide, 0);
  // A quarter of 240 is 60, plus the extra pixel of a step.
  EXPECT_NEAR(pictures[1]->height, h / 4 * scale + 1, 2);
  // The second picture is half a page wide and a quarter high, so 0.25 and 0.125 of the page hit
  // its centre.
  EXPECT_EQ(pixel(*pictures[1], 0.25, 0.125), RGB(0, 0, 0));
}

TEST_F(StandaloneBuildTest, TheEstimateAddsTheTemplate) {
  uint32_t total = 0;
  ASSERT_EQ(EstimateStandaloneSize(*m_show, m_ref, m_screenFormat, total), 1);
  // The depth is read from the same screen the estimate uses, so the expected sum holds on
  // whatever display the test runs.
  const DisplayDepth depth = ReadDisplayDepth(m_screen);
  // Each slide: its picture (the letter page spans the frame's height) and its transition.
  uint32_t slides = 0;
  for (int16_t i = 0; i < 3; ++i) {
    auto records =
        BuildSlideRecords(*m_show, *m_show->slides.PageSlide(i), m_screenFormat, m_ref, nullptr);
    ASSERT_TRUE(records);
    auto* picture = dynamic_cast<const CSlideRec*>(records->GetAt(0));
    ASSERT_TRUE(picture);
    // Ties the picture to the frame height of 240, so that the byte count below rests on a known
    // size.
    EXPECT_EQ(picture->height, 240);
    // The 2 is the fixed part of each record list, as distinct from the picture and the transition
    // it holds.
    slides += 2 + EstimateBitmapBytes(picture->width, picture->height, depth) +
              CTransitionProps().EstimatedStoredSize();
  }
  // Three slides, the header with its show media counted as 12, the trailer and the template.
  CScriptInfo header;
  header.slides = std::make_unique<CObArray>();
  // The names must match what the build would write, because their lengths count towards the
  // header's size.
  for (const char* name : {"1.  P1", "2.  P2", "3.  P3"}) {
    auto info = std::make_unique<CSlideInfo>();
    info->name = name;
    header.slides->Add(std::move(info));
  }
  // The closing 8 is the trailer and 200 the template; the header is counted once, with its three
  // slide entries.
  EXPECT_EQ(total, slides + EstimateScriptInfoSize(header) + 8 + 200);
}

}  // namespace

namespace {

// An embedded object of a drawing, as the drawing's own client items are: the picture of an
// OLE object symbol that is also a client item of the test server's sounds.
class CDrawingSound : public document::COleItem, public COleClientItem {
 public:
  // One object plays both parts: it is registered as a client item in the given document and can
  // be handed to a COleSymbol as its picture.
  explicit CDrawingSound(COleClientDoc* document) : COleClientItem(document) {}
  int16_t Draw(graphics::CRenderContext&, uint32_t) const override { return 1; }
  void CalcBounds(graphics::CRenderContext&, geometry::BoundsL& out, int16_t,
                  uint32_t) const override {
    // Fixed bounds of 2000 by 1000 units give the symbol an area, from which a non-empty show
    // rectangle can come.
    out = {1000, 1000, 3000, 2000};
  }
  uint32_t GetCapabilities() const override { return 0; }
  uint32_t CountSymbols() const override { return 1; }
  CSharedObject* Clone() const override { return nullptr; }
  void OnChange(OLE_NOTIFICATION) override {}
};

TEST_F(StandaloneBuildTest, AnEmbeddedObjectBecomesARecordThatPlaysWithItsServer) {
  testkit::CSoundObjServer server;
  COleClientDoc drawingDocument;
  ASSERT_TRUE(drawingDocument.Register("Inkstra", "SOUNDS.IK4"));
  HWND window = CreateWindow("STATIC", "", WS_OVERLAPPED, 0, 0, 200, 100, 0, 0, 0, nullptr);
  // The object takes the usual route of an embedded sound: the server puts it on the clipboard,
  // and the client item is created from there while the clipboard is held open.
  ASSERT_TRUE(server.CopyToClipboard(window, "beep", 2540, 1270));
  auto* sound = new CDrawingSound(&drawingDocument);
  ASSERT_TRUE(OpenClipboard(window));
  ASSERT_TRUE(sound->CreateFromClipboard("sound"));
  CloseClipboard();
  auto* symbol = new document::COleSymbol(sound);
  document::CLayer& layer = *showmedia_test::PagesOf(*m_drawing).PageAt(1)->LayerAt(0);
  ASSERT_TRUE(layer.Symbols().InsertSharedInList(nullptr, symbol));
  // The symbol went in after the fixture built the show, so Rebuild is needed for it to appear in
  // oleSymbols.
  ASSERT_TRUE(m_show->Rebuild(1));
  CShowSlide& slide = *m_show->slides.PageSlide(1);
  ASSERT_EQ(slide.oleSymbols.size(), 1u);

  // Without the show's client document registered, no record; with it, a clone in it.
  auto count = [](const CScriptRecList& list) {
    // The runtime class is compared for equality, so a class derived from COleRec wouldn't be
    // counted; null items are skipped.
    int n = 0;
    for (const auto& item : list.Items())
      n += item && item->GetRuntimeClass() == COleRec::StaticClass();
    return n;
  };
  // A missing show document isn't an error: the slide still gets its list, just without the
  // object's record.
  auto plain = BuildSlideRecords(*m_show, slide, m_screenFormat, m_ref, nullptr);
  ASSERT_TRUE(plain);
  EXPECT_EQ(count(*plain), 0);
  RegisterShowOleDocument("Velaro", "");
  auto records = BuildSlideRecords(*m_show, slide, m_screenFormat, m_ref, nullptr);
  ASSERT_TRUE(records);
  ASSERT_EQ(count(*records), 1);
  COleRec* rec = nullptr;
  for (const auto& item : records->Items())
    if (item && item->GetRuntimeClass() == COleRec::StaticClass())
      rec = static_cast<COleRec*>(item.get());
  EXPECT_LT(rec->showRect.left, rec->showRect.right);
  EXPECT_LT(rec->showRect.top, rec->showRect.bottom);
  // The record's clone is an item of the show's document, apart from the original, which stays in
  // the drawing's document.
  EXPECT_EQ(ShowOleDocument().Items().size(), 1u);
  // The record's object plays through its server's Play verb.
  EXPECT_EQ(rec->Play(rec->showRect, window), 1);
  // Verb 0 reached the server once, so building the records did not start the sound by itself.
  EXPECT_EQ(server.calls, std::vector<std::string>{"verb 0"});
  // The records go before the document is revoked, because their object is an item in it.
  records.reset();
  RevokeShowOleDocument();
  // The symbol is taken out of the drawing by hand because its sound belongs to drawingDocument, a
  // local that is destroyed before the fixture's drawing.
  for (auto* n = layer.Symbols().GetHeadPosition(); n;
       n = document::SharedList<document::CSymbol>::Next(n))
    if (n->data.Get() == symbol) {
      layer.Symbols().RemoveAt(n);
      // RemoveAt has taken the node away, so the loop must not step on from it.
      break;
    }
  drawingDocument.Revoke();
  // Empties the clipboard so that the sound copied above isn't left for whatever runs next.
  if (OpenClipboard(0)) {
    EmptyClipboard();
    CloseClipboard();
  }
  DestroyWindow(window);
}

TEST_F(StandaloneBuildTest, APagesVideoAndASymbolsOwnPageLinkGoIntoTheSlidesRecords) {
  // Page 2 plays a full-screen video over its picture; a box on it links to page 3.
  SlideMediaSettings media;
  media.videoType = kMediaAVI;
  media.videoFile = "C:\\CLIPS\\RUN.AVI";
  media.fullScreen = true;
  // The media is applied to index 1, the second page, before the records are built from it.
  ASSERT_EQ(ApplySlideMedia(*m_show, 1, media), 1);
  document::CPage* page = m_show->slides.PageSlide(1)->page;
  ASSERT_NE(page->LayerAt(0)->Symbols().InsertSharedInList(
                nullptr, new document::CGroupSymbol(
                             new document::CRectShape({50000, 50000, 100000, 100000}))),
            nullptr);
  // The target is given as text and comes back as a number: "2" is the zero-based index of page 3.
  ASSERT_EQ(ApplySymbolLink(*m_show, 1, 0, 0, SymbolLink{CHyperlinkRec::kindGoTo, "2"}), 1);
  auto records =
      BuildSlideRecords(*m_show, *m_show->slides.PageSlide(1), m_screenFormat, m_ref, nullptr);
  ASSERT_TRUE(records);
  const CSlideRec* picture = nullptr;
  const CAVIProps* video = nullptr;
  const CHyperlinkRec* link = nullptr;
  for (const auto& item : records->Items()) {
    // Keeps the first record of each sort. The three tests are independent, since the order of the
    // records in the list isn't assumed.
    if (!picture) picture = dynamic_cast<const CSlideRec*>(item.get());
    if (!video) video = dynamic_cast<const CAVIProps*>(item.get());
    if (!link) link = dynamic_cast<const CHyperlinkRec*>(item.get());
  }
  ASSERT_NE(picture, nullptr);
  ASSERT_NE(video, nullptr);
  EXPECT_EQ(video->GetFileName(), "C:\\CLIPS\\RUN.AVI");
  EXPECT_NE(video->GetDisplaySubField(CAVIProps::kFullScreenSubField), 0);
  // Full screen means the area of the slide's picture, not the whole 320 by 240 frame: the letter
  // page is narrower than the frame, so the two differ.
  const RECT shown = video->GetDisplayRectFields();
  EXPECT_EQ(shown.left, picture->x);
  EXPECT_EQ(shown.top, picture->y);
  EXPECT_EQ(shown.right, picture->x + picture->width);
  EXPECT_EQ(shown.bottom, picture->y + picture->height);
  ASSERT_NE(link, nullptr);
  EXPECT_EQ(link->kind, CHyperlinkRec::kindGoTo);
  EXPECT_EQ(link->number, 2);
  // The other pages play nothing.
  auto plain =
      BuildSlideRecords(*m_show, *m_show->slides.PageSlide(0), m_screenFormat, m_ref, nullptr);
  ASSERT_TRUE(plain);
  // The cast to CMCIProps is wider than one to CAVIProps would be, so other records built on that
  // class are ruled out too.
  for (const auto& item : plain->Items())
    EXPECT_EQ(dynamic_cast<const CMCIProps*>(item.get()), nullptr);
}

}  // namespace
