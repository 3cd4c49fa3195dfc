// The bitmap translators over the bitmap filter library: the formats it lists, the resolution
// setting, pages rendered and written in every format (checked by outside readers), files read
// into bitmap symbols at the size their resolution gives, the pasted image file, and the EPS
// with a TIFF preview.
#include "translate/bitmaptranslator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "document/bitmapsymbol.h"
#include "document/drawdocument.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "foundation/byteorder.h"
#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "graphics/imagedevice.h"
#include "graphics/imageref.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "imaging/imagerefs.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "translate/bitmapfileview.h"
#include "translate/epstranslator.h"
#include "translate/tests/translatefixtures.h"
#include "translate/translationstatus.h"
#include "translate/upcalls.h"

namespace translate {
namespace {

using graphics::MakeRgbColor;

std::vector<std::string> g_shown;
int16_t KeepMessage(const char* text, int16_t, uint16_t, HWND) {
  g_shown.push_back(text);
  return 1;
}

std::string RunTool(const std::vector<std::string>& args) {
  std::string output;
  const int status = testkit::RunTool(args, output);
  EXPECT_EQ(status, 0) << args[0] << ": " << output;
  return output;
}

// A status window whose bar keeps every position it is put at.
std::vector<int> g_positions;
int g_windows = 0;
LRESULT CALLBACK BarProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_USER + 531) g_positions.push_back(int(wp));
  return DefWindowProc(hwnd, msg, wp, lp);
}
HWND MakeStatusWindow(HWND owner, int16_t) {
  ++g_windows;
  HWND window = CreateWindow("STATIC", "", WS_CHILD, 0, 0, 10, 10, owner, 0, 0, nullptr);
  HWND bar =
      CreateWindow("STATIC", "", WS_CHILD, 0, 0, 10, 10, window, HMENU(STATUSCTL_BAR), 0, nullptr);
  SetWindowPtr(bar, GWL_WNDPROC, LONG_PTR(&BarProc));
  return window;
}

class BitmapTranslator : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    foundation::SetMessageModule(platform_ThisModule());
    g_shown.clear();
    foundation::Upcalls calls{};
    calls.messageBox = &KeepMessage;
    m_calls = foundation::SetUpcalls(calls);
    m_document.OnActivate(1);
    // Every translation starts uncancelled, as opening its status makes it.
    TranslationStatus fresh;
    OpenTranslationStatus(0, "", false, 1, fresh, "");
  }
  void TearDown() override { foundation::SetUpcalls(m_calls); }

  // A red rectangle without an outline over the first inch, and a blue one beside it.
  void FillPage(document::CPage& page) {
    auto layer = std::make_unique<document::CLayer>();
    auto add = [&](const geometry::BoundsL& r, const graphics::CInteriorFill* fill) {
      auto* s = new document::CGroupSymbol(new document::CRectShape(r));
      s->SetAttr1(graphics::StockInvisibleLine(), 0);
      s->SetAttr3(fill, 0);
      foundation::SharedRef<document::CSymbol> held(s);
      layer->Symbols().InsertSharedInList(nullptr, s);
    };
    add({0, 0, 25400, 12700}, &m_red);
    add({12700, 6350, 19050, 12700}, &m_blue);
    ASSERT_TRUE(page.AppendLayer(std::move(layer)));
  }
  void SetResolution(const char* value) {
    WritePrivateProfileString("Translation", "BitmapResolution", value, "onx.ini");
  }
  // The page's one symbol.
  static const document::CBitmapSymbol* OnlyBitmap(const document::CPage& page) {
    if (page.LayerCount() != 1 || page.LayerAt(0)->Symbols().GetCount() != 1) return nullptr;
    return dynamic_cast<const document::CBitmapSymbol*>(
        document::SharedList<document::CSymbol>::GetAt(
            page.LayerAt(0)->Symbols().GetHeadPosition()));
  }

  foundation::Upcalls m_calls{};
  document::CDrawDocument m_document;
  graphics::CSolidFill m_red{MakeRgbColor(255, 0, 0)};
  graphics::CSolidFill m_blue{MakeRgbColor(0, 0, 255)};
};

TEST_F(BitmapTranslator, TheLibrarysFormatsAreListedWithOptionsAndTheTiffPreviewWithThem) {
  CTranslationSettings settings;
  ASSERT_EQ(ListBitmapFormats(settings), 1);
  std::vector<std::string> listed;
  for (const auto& e : settings.entries) {
    listed.push_back(e->extension + " - " + e->description);
    EXPECT_TRUE(e->flags & TRANSLATOR_OPTIONS);
    EXPECT_TRUE(e->flags & TRANSLATOR_IMPORTS);
    EXPECT_EQ((e->flags & TRANSLATOR_EXPORTS) != 0, e->extension != "PCD") << e->extension;
  }
  EXPECT_EQ(listed,
            (std::vector<std::string>{"BMP - Windows Bitmap", "GIF - GIF Image", "JPG - JPEG Image",
                                      "PCD - Photo CD Image", "PCX - PCX Image",
                                      "TGA - TARGA Image", "TIF - TIFF Image", "PNG - PNG Image"}));
  // The handles go back to the library: listing again and again lists every time.
  for (int i = 0; i < 20; ++i) {
    CTranslationSettings again;
    ASSERT_EQ(ListBitmapFormats(again), 1) << i;
  }
  // Without the library nothing is listed: a binding of a library that is not there opens
  // nothing.
  CBitmapLibraryBinding missing;
  missing.m_fileName = "NOSUCHZV.DLL";
  int16_t count = 7;
  EXPECT_EQ(OpenBitmapLibrary(0, 80, 100, &count, missing), 0);
  EXPECT_EQ(count, 0);
  // The EPS entry with a TIFF preview comes only with the library.
  for (int16_t present : {0, 1}) {
    CTranslationSettings eps;
    AddEpsTranslators(eps, present);
    bool tiff = false;
    for (const auto& e : eps.entries)
      tiff |= e->description == "Encapsulated PostScript, TIFF Preview";
    EXPECT_EQ(tiff, present == 1);
  }
}

TEST_F(BitmapTranslator, TheResolutionSettingIsHeldToItsRangeAndDefaultsToTheDocuments) {
  m_document.SetResolution(150);
  const struct {
    const char* value;
    int16_t dpi;
    const char* after;
  } cases[] = {{"5", 10, "5"}, {"3000", 2540, "3000"}, {"300", 300, "300"}, {"0", 150, "150"}};
  for (const auto& c : cases) {
    SetResolution(c.value);
    EXPECT_EQ(BitmapResolutionSetting(), c.dpi) << c.value;
    char written[16] = "";
    GetPrivateProfileString("Translation", "BitmapResolution", "", written, sizeof written,
                            "onx.ini");
    EXPECT_STREQ(written, c.after) << c.value;
  }
}

TEST_F(BitmapTranslator, APageExportsAtTheResolutionInEveryFormatThatOutsideReadersRead) {
  document::CPage page;
  FillPage(page);
  SetResolution("100");
  const std::string dir = testkit::Home() + "/bitmaps";
  std::filesystem::create_directories(dir);
  const struct {
    int16_t format;
    const char* file;
    const char* depth;  // identify's %z
    bool lossless;
  } cases[] = {
      {ZVFORMAT_BMP, "PAGE.BMP", "8", true},   {ZVFORMAT_PCX, "PAGE.PCX", "8", true},
      {ZVFORMAT_TARGA, "PAGE.TGA", "8", true}, {ZVFORMAT_GIF, "PAGE.GIF", "8", true},
      {ZVFORMAT_JPEG, "PAGE.JPG", "8", false}, {ZVFORMAT_TIFF, "PAGE.TIF", "8", true},
      {ZVFORMAT_PNG, "PAGE.PNG", "8", true},
  };
  for (const auto& c : cases) {
    CBitmapTranslator entry("Bitmap", "BMP", TRANSLATOR_EXPORTS, c.format);
    ASSERT_EQ(entry.Export((std::string("C:\\") + c.file).c_str(), page, 0, 0), 1)
        << c.file << testing::PrintToString(g_shown) << IsTranslationCancelled();
    const std::string host = testkit::DriveC(c.file);
    // 0 to 25400 across at 100 dots per inch: 101 pixels; 0 to 12700 down: 51.
    EXPECT_EQ(RunTool({"identify", "-format", "%w %h %z", host}), std::string("101 51 ") + c.depth)
        << c.file;
    const std::string png = dir + "/" + c.file + ".png";
    RunTool({"convert", host, "-type", "TrueColor", "PNG24:" + png});
  }
  RunTool({"tiffinfo", testkit::DriveC("PAGE.TIF")});
  RunTool({"giftext", testkit::DriveC("PAGE.GIF")});
  RunTool({"djpeg", "-outfile", dir + "/djpeg.ppm", testkit::DriveC("PAGE.JPG")});
  // The lossless formats hold the same pixels; the JPEG and the screen's drawing are within
  // the checked-in tolerances.
  const std::string limits =
      testkit::ReadHostFile(std::string(INKSTRA_TEST_DATA) + "/translate/bitmap/tolerance.txt");
  const long jpegLimit = std::strtol(limits.c_str() + limits.find("jpeg ") + 5, nullptr, 10);
  const long screenLimit = std::strtol(limits.c_str() + limits.find("screen ") + 7, nullptr, 10);
  std::string output;
  for (const auto& c : cases) {
    const long differing = test::DifferingPixels(dir + "/PAGE.BMP.png", dir + "/" + c.file + ".png",
                                                 dir + "/diff.png", output);
    if (c.lossless)
      EXPECT_EQ(differing, 0) << c.file << output;
    else
      EXPECT_LE(differing, jpegLimit) << c.file << output;
  }
  // White where nothing is drawn (the corner right of the red rectangle's lower half is
  // blue, the column past the page's last inch white), red at the top left.
  EXPECT_EQ(RunTool({"convert", dir + "/PAGE.BMP.png", "-format",
                     "%[pixel:p{1,1}] %[pixel:p{100,0}]", "info:"}),
            "srgb(255,0,0) srgb(255,255,255)");
  // At the screen's resolution the export is the screen's drawing of the page, within the
  // checked-in tolerance.
  SetResolution("96");
  CBitmapTranslator bmp("Bitmap", "BMP", TRANSLATOR_EXPORTS, ZVFORMAT_BMP);
  ASSERT_EQ(bmp.Export("C:\\SCREEN.BMP", page, 0, 0), 1);
  EXPECT_EQ(RunTool({"identify", "-format", "%w %h", testkit::DriveC("SCREEN.BMP")}), "97 49");
  RunTool({"convert", testkit::DriveC("SCREEN.BMP"), "PNG24:" + dir + "/export96.png"});
  const std::string screen = dir + "/screen.png";
  ASSERT_TRUE(test::DrawPageOnScreen(page, 300, 200, {0, 0, 97, 49}, screen));
  const long differing =
      test::DifferingPixels(dir + "/export96.png", screen, dir + "/diff.png", output);
  ASSERT_GE(differing, 0) << output;
  EXPECT_LE(differing, screenLimit) << output;
}

TEST_F(BitmapTranslator, APageTooLargeForAFrameIsRefusedWithItsMessage) {
  document::CPage page;
  FillPage(page);
  SetResolution("2540");  // 2541 by 1271 pixels: 9.7 MB, taken
  CBitmapTranslator entry("Bitmap", "BMP", TRANSLATOR_EXPORTS, ZVFORMAT_BMP);
  EXPECT_EQ(entry.Export("C:\\FINE.BMP", page, 0, 0), 1);
  auto layer = std::make_unique<document::CLayer>();
  auto* big = new document::CGroupSymbol(new document::CRectShape({0, 0, 254000, 254000}));
  big->SetAttr3(&m_red, 0);
  foundation::SharedRef<document::CSymbol> held(big);
  layer->Symbols().InsertSharedInList(nullptr, big);
  document::CPage huge;
  ASSERT_TRUE(huge.AppendLayer(std::move(layer)));
  g_shown.clear();
  EXPECT_EQ(entry.Export("C:\\HUGE.BMP", huge, 0, 0), 0);  // ten inches square at 2540
  EXPECT_EQ(g_shown, std::vector<std::string>{
                         "The page is too large to export as a bitmap at this resolution."});
  EXPECT_FALSE(std::filesystem::exists(testkit::DriveC("HUGE.BMP")));
}

TEST_F(BitmapTranslator, CancellingWhileRenderingWritesNoFile) {
  document::CPage page;
  FillPage(page);
  SetResolution("100");
  CBitmapTranslator entry("Bitmap", "BMP", TRANSLATOR_EXPORTS, ZVFORMAT_BMP);
  CancelTranslation();
  EXPECT_EQ(entry.Export("C:\\CANCEL.BMP", page, 0, 0), 0);
  EXPECT_FALSE(std::filesystem::exists(testkit::DriveC("CANCEL.BMP")));
  // The next translation starts uncancelled.
  TranslationStatus next;
  OpenTranslationStatus(0, "", false, 1, next, "");
  EXPECT_FALSE(IsTranslationCancelled());
}

TEST_F(BitmapTranslator, FilesBecomeBitmapSymbolsSizedByTheirOwnOrTheDocumentsResolution) {
  m_document.SetResolution(72);
  const std::string jpeg = testkit::DriveC("WIDE.JPG"), gif = testkit::DriveC("WIDE.GIF");
  const std::string bmp = testkit::DriveC("WIDE.BMP");
  RunTool(
      {"convert", "-size", "720x36", "xc:red", "-units", "PixelsPerInch", "-density", "72", jpeg});
  RunTool(
      {"convert", "-size", "720x36", "xc:red", "-units", "PixelsPerInch", "-density", "300", gif});
  RunTool(
      {"convert", "-size", "720x36", "xc:red", "-units", "PixelsPerInch", "-density", "144", bmp});
  const struct {
    int16_t format;
    const char* file;
    int32_t width;
  } cases[] = {
      {ZVFORMAT_JPEG, "C:\\WIDE.JPG", 254000},  // its own 72 dots per inch
      {ZVFORMAT_GIF, "C:\\WIDE.GIF", 254000},   // the document's 72
      {ZVFORMAT_BMP, "C:\\WIDE.BMP", 127000},   // its own 144
  };
  for (const auto& c : cases) {
    CBitmapTranslator entry("Bitmap", "X", TRANSLATOR_IMPORTS, c.format);
    std::unique_ptr<document::CPage> page = entry.Import(c.file);
    ASSERT_TRUE(page) << c.file;
    const document::CBitmapSymbol* s = OnlyBitmap(*page);
    ASSERT_TRUE(s) << c.file;
    EXPECT_EQ(s->SourceRect(), (geometry::BoundsL{0, 0, 719, 35})) << c.file;
    EXPECT_EQ(s->DestinationRect().right - s->DestinationRect().left, c.width) << c.file;
    EXPECT_EQ(s->RasterOp(), document::kRopSourceCopy);
    ASSERT_TRUE(s->ImageData());
    const graphics::ColorSpec p = graphics::GetImagePixel({10, 10}, s->ImageData()->Image());
    EXPECT_GE(p.value[0], 250) << c.file;  // the JPEG's red is near red
  }
  EXPECT_TRUE(g_shown.empty());
  // A file that is not what it says is refused with the library's message; without an
  // active document nothing is imported.
  testkit::WriteHostFile(testkit::DriveC("BAD.GIF"), "GIF89a not really");
  CBitmapTranslator entry("Bitmap", "GIF", TRANSLATOR_IMPORTS, ZVFORMAT_GIF);
  EXPECT_FALSE(entry.Import("C:\\BAD.GIF"));
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_NE(g_shown[0].find("cannot be read as GIF Image"), std::string::npos) << g_shown[0];
  {
    document::CDrawDocument other;
    other.OnActivate(1);
  }
  EXPECT_FALSE(entry.Import("C:\\WIDE.GIF"));
}

TEST_F(BitmapTranslator, TheEpsTiffPreviewIsThereForAReaderOfPreviews) {
  document::CPage page;
  FillPage(page);
  SetResolution("72");
  // As the export command runs it, under a status of one step: the TIFF is rendered and then
  // written by the library in steps of their own, before the EPS's, all in one window.
  TranslateUpcalls calls;
  calls.createStatusWindow = &MakeStatusWindow;
  CScopedTranslateUpcalls scoped(calls);
  g_positions.clear();
  g_windows = 0;
  const HWND owner = CreateWindow("STATIC", "", WS_OVERLAPPED, 0, 0, 100, 100, 0, 0, 0, nullptr);
  CEpsTranslator entry("EPS", "EPS", EPS_TIFF_PREVIEW);
  OpenTranslationStatus(owner, "c:\\preview.eps", false, 1, entry.status, "untitled");
  ASSERT_EQ(entry.Export("C:\\PREVIEW.EPS", page, 0, 0), 1);
  EXPECT_EQ(CloseTranslationStatus(entry.status), 1);
  DestroyWindow(owner);
  EXPECT_EQ(g_windows, 1);
  // The library's reports while it writes fall in the second of the three steps.
  ASSERT_FALSE(g_positions.empty());
  for (int p : g_positions) {
    EXPECT_GE(p, 33);
    EXPECT_LE(p, 67);
  }
  const std::string host = testkit::DriveC("PREVIEW.EPS");
  const std::string eps = testkit::ReadHostFile(host);
  ASSERT_GE(eps.size(), 30u);
  const auto* b = reinterpret_cast<const uint8_t*>(eps.data());
  ASSERT_EQ(foundation::Le32(b), 0xC6D3D0C5u);
  const uint32_t tiffAt = foundation::Le32(b + 20), tiffLength = foundation::Le32(b + 24);
  ASSERT_GT(tiffLength, 0u);
  ASSERT_LE(uint64_t(tiffAt) + tiffLength, eps.size());
  const std::string output = RunTool({"epstool", "--dump", host});
  EXPECT_NE(output.find("tiff="), std::string::npos) << output;
  const std::string tiff = testkit::Home() + "/preview.tif";
  testkit::WriteHostFile(tiff, eps.substr(tiffAt, tiffLength));
  EXPECT_EQ(RunTool({"identify", "-format", "%w %h", tiff}), "73 37");
  // The temporary preview is gone.
  for (const auto& f : std::filesystem::directory_iterator(testkit::DriveC("TEMP")))
    EXPECT_NE(f.path().filename().string().rfind("EPT", 0), 0u) << f.path();
}

TEST_F(BitmapTranslator, AFileViewDrawsItsBitmapFittedAndCentred) {
  RunTool({"convert", "-size", "20x10", "xc:red", "-units", "PixelsPerInch", "-density", "100",
           "BMP3:" + testkit::DriveC("VIEW.BMP")});
  EXPECT_EQ(MakeFileView("C:\\VIEW.BMP", 6), nullptr);  // a metafile's view is not this one's
  std::unique_ptr<CFileView> missing = MakeFileView("C:\\NONE.TIF", FILEVIEW_TIFF);
  ASSERT_TRUE(missing);
  EXPECT_FALSE(missing->IsReady());
  CBitmapFileView view("C:\\VIEW.BMP", FILEVIEW_BMP);
  ASSERT_TRUE(view.IsReady());
  const auto* s = dynamic_cast<const document::CBitmapSymbol*>(view.MakeBitmapSymbol());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->SourceRect(), (geometry::BoundsL{0, 0, 19, 9}));
  EXPECT_EQ(s->DestinationRect().right - s->DestinationRect().left, 20 * 254);
  EXPECT_EQ(view.MakeBitmapSymbol() == nullptr, false);
  // Into a square a wide image fills the width and is centred from top to bottom.
  EXPECT_EQ(FitImageRect({0, 0, 100, 100}, 20, 10), (geometry::BoundsL{0, 25, 100, 75}));
  EXPECT_EQ(FitImageRect({0, 0, 100, 100}, 10, 20), (geometry::BoundsL{25, 0, 75, 100}));
  imaging::FrameImage canvas;
  ASSERT_TRUE(imaging::CreateFrameImage(imaging::FRAMETYPE_RGB, 100, 100, 25400, canvas));
  graphics::CRenderContext ctx;
  ASSERT_TRUE(ctx.InitForImage(imaging::NewFrameImageRef(canvas, true), 25400, 25400));
  ctx.SetUnitsPerInch(25400, false);
  graphics::ImageRef& pixels = static_cast<graphics::CImageDevice*>(ctx.Device())->Image();
  graphics::FillImageRect(pixels, MakeRgbColor(255, 255, 255), {0, 0, 99, 99});
  ASSERT_TRUE(view.DrawInto({0, 0, 100, 100}, ctx));
  EXPECT_EQ(graphics::GetImagePixel({50, 50}, pixels).value[1], 0);    // red: no green
  EXPECT_EQ(graphics::GetImagePixel({50, 10}, pixels).value[1], 255);  // white above
  EXPECT_EQ(graphics::GetImagePixel({50, 90}, pixels).value[1], 255);  // and below
}

TEST_F(BitmapTranslator, APastedFileNameIsOpenedOnlyFromThisProgramsOwnClipboardData) {
  RunTool({"convert", "-size", "30x15", "xc:blue", "-units", "PixelsPerInch", "-density", "150",
           "TIFF:" + testkit::DriveC("PASTE.TIF")});
  const HWND owner = CreateWindow("button", "", 0, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_TRUE(owner);
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  CloseClipboard();
  const auto block = [](uint16_t kind, const std::string& name, bool terminated = true) {
    const DWORD size = DWORD(16 + name.size() + (terminated ? 1 : 0));
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    auto* p = static_cast<uint8_t*>(GlobalLock(h));
    p[2] = 1;
    p[4] = 0;
    p[12] = uint8_t(kind);
    std::memcpy(p + 16, name.data(), name.size());
    GlobalUnlock(h);
    return h;
  };
  const struct {
    HGLOBAL data;
    int16_t flag;
    int32_t width;  // 0: no symbol
  } cases[] = {
      {block(1, "C:\\PASTE.TIF"), 0, 30 * 25400 / 150},  // the image's own 150
      {block(1, "C:\\PASTE.TIF"), 1, 30 * 25400 / 96},   // the document's
      {block(2, "C:\\PASTE.TIF"), 0, 0},                 // not a file name
      {block(1, "C:\\PASTE.TIF", false), 0, 0},          // a name running past the block
      {block(1, "C:\\TEMP"), 0, 0},                      // not a regular file
      {block(1, "C:\\NONE.TIF"), 0, 0},
  };
  CTranslationSettings none;
  for (const auto& c : cases) {
    foundation::SharedRef<document::CSymbol> symbol =
        MakeBitmapFromPastedFile(c.data, c.flag, none, 0);
    const auto* bitmap = dynamic_cast<const document::CBitmapSymbol*>(symbol.Get());
    EXPECT_EQ(bitmap ? bitmap->DestinationRect().right - bitmap->DestinationRect().left : 0,
              c.width);
  }
  // Data another program put on the clipboard names nothing this one opens.
  DestroyWindow(owner);
  EXPECT_FALSE(MakeBitmapFromPastedFile(cases[0].data, 0, none, 0));
  for (const auto& c : cases) GlobalFree(c.data);
}

// The names of files another program copied: the first that reads as an image through the
// bitmap translator of its type becomes the symbol, at the size its import gives.
TEST_F(BitmapTranslator, APastedListOfFileNamesGivesTheFirstImageAsFileImportReadsIt) {
  m_document.SetResolution(72);
  RunTool({"convert", "-size", "40x20", "xc:green", "-units", "PixelsPerInch", "-density", "100",
           "PNG:" + testkit::DriveC("LEAF.png")});
  RunTool({"convert", "-size", "40x20", "xc:green", "-units", "PixelsPerInch", "-density", "100",
           "JPEG:" + testkit::DriveC("LEAF.jpeg")});
  testkit::WriteHostFile(testkit::DriveC("NOTES.TXT"), "words");
  testkit::WriteHostFile(testkit::DriveC("BROKEN.PNG"), "not a picture");
  CTranslationSettings settings;
  ASSERT_EQ(ListBitmapFormats(settings), 1);
  EXPECT_EQ(BitmapImporterOf("/x/LEAF.JPEG", settings), BitmapImporterOf("c:\\a.jpg", settings));
  EXPECT_FALSE(BitmapImporterOf("/x.png/README", settings));
  const auto names = [](const std::vector<std::string>& list, bool ended = true) {
    std::string bytes;
    for (const std::string& n : list) bytes += "C:\\" + n + std::string(1, '\0');
    if (ended) bytes.push_back('\0');
    if (!ended) bytes.pop_back();  // the last name runs to the end of the block
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(std::max<size_t>(bytes.size(), 1)));
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
    return h;
  };
  const struct {
    HGLOBAL data;
    PastedFileOutcome outcome;
    const char* name;  // the file named in the outcome
    int32_t width;     // 0: no symbol
  } cases[] = {
      {names({"LEAF.png"}), PASTED_FILE_IMAGE, "LEAF.png", 40 * 254},
      {names({"NOTES.TXT", "NONE.PNG", "LEAF.jpeg"}), PASTED_FILE_IMAGE, "LEAF.jpeg", 40 * 254},
      {names({"BROKEN.PNG", "LEAF.png"}), PASTED_FILE_IMAGE, "LEAF.png", 40 * 254},
      {names({"NOTES.TXT"}), PASTED_FILE_NO_IMAGE_TYPE, "NOTES.TXT", 0},
      {names({"BROKEN.PNG"}), PASTED_FILE_UNREADABLE, "BROKEN.PNG", 0},
      {names({"NONE.PNG", "TEMP"}), PASTED_FILE_NOT_NAMED, "NONE.PNG", 0},
      {names({"LEAF.png"}, false), PASTED_FILE_NOT_NAMED, nullptr, 0},
      {names({}), PASTED_FILE_NOT_NAMED, nullptr, 0},
  };
  for (const auto& c : cases) {
    PastedFileOutcome outcome = PASTED_FILE_IMAGE;
    std::string name = "old";
    foundation::SharedRef<document::CSymbol> symbol =
        MakeBitmapFromPastedFile(c.data, 0, settings, 0, &outcome, &name);
    const auto* bitmap = dynamic_cast<const document::CBitmapSymbol*>(symbol.Get());
    EXPECT_EQ(outcome, c.outcome) << (c.name ? c.name : "");
    EXPECT_EQ(name, c.name ? std::string("C:\\") + c.name : std::string());
    EXPECT_EQ(bitmap ? bitmap->DestinationRect().right - bitmap->DestinationRect().left : 0,
              c.width)
        << (c.name ? c.name : "");
    if (bitmap) {
      EXPECT_EQ(bitmap->SourceRect(), (geometry::BoundsL{0, 0, 39, 19}));
    }
    GlobalFree(c.data);
  }
}

}  // namespace
}  // namespace translate
