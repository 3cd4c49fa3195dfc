// Imported metafile pictures exported as the view draws them: each fixture (tests/data/
// translate/wmf, written by makefixtures.py) is drawn on the screen, where the picture's
// metafile is played, and exported to PNG, where it is converted to symbols; the two
// pictures agree but for antialiased edges and the phase of hatch lines. A damaged body
// either imports what plays or is refused with a message.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "document/groupsymbol.h"
#include "document/metafiledata.h"
#include "document/olesymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "foundation/format.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "graphics/linefill.h"
#include "graphics/tests/enginesession.h"
#include "nativefile/drawingfile.h"
#include "nativefile/importedtext.h"
#include "nativefile/itemsymbols.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "translate/bitmaptranslator.h"
#include "translate/epstranslator.h"
#include "translate/metafiletranslator.h"
#include "translate/tests/translatefixtures.h"
#include "translate/translationstatus.h"

namespace translate {
namespace {

std::vector<std::string> g_said;
int16_t KeepMessage(const char* text, int16_t, uint16_t, HWND) {
  g_said.push_back(text);
  return 1;
}

// Channels within a fifth of each other.
bool Near(uint32_t a, uint32_t b) {
  for (int shift : {0, 8, 16})
    if (std::abs(int((a >> shift) & 255) - int((b >> shift) & 255)) > 48) return false;
  return true;
}

bool Ink(uint32_t c) {
  return !Near(c, 0xFFFFFF);
}

struct Agreement {
  long ink = 0;       // pixels of the view that are not white
  long exported = 0;  // the export's
  long apart = 0;     // pixels whose colour neither picture has within two pixels of the other
};

// How far the export is from the view: a pixel differs when the other picture has its colour
// nowhere within two pixels (an edge a pixel over, or antialiased, still agrees).
Agreement Compare(const platform::RgbImage& view, const platform::RgbImage& exported) {
  Agreement out;
  const int w = std::min(view.width, exported.width), h = std::min(view.height, exported.height);
  auto at = [](const platform::RgbImage& image, int x, int y) {
    return image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
  };
  auto has = [&](const platform::RgbImage& image, int x, int y, uint32_t color) {
    for (int dy = -2; dy <= 2; ++dy)
      for (int dx = -2; dx <= 2; ++dx) {
        const int X = x + dx, Y = y + dy;
        if (X >= 0 && Y >= 0 && X < w && Y < h && Near(at(image, X, Y), color)) return true;
      }
    return false;
  };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      const uint32_t a = at(view, x, y), b = at(exported, x, y);
      out.ink += Ink(a);
      out.exported += Ink(b);
      if (!Near(a, b) && !(has(exported, x, y, a) && has(view, x, y, b))) ++out.apart;
    }
  return out;
}

class MetafileOutput : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    foundation::SetMessageModule(platform_ThisModule());
    foundation::CreateTaskRegistry(m_registry);
    nativefile::RegisterDefaultFileHandlers();
    foundation::Upcalls calls{};
    calls.messageBox = &KeepMessage;
    m_calls = foundation::SetUpcalls(calls);
    TranslationStatus fresh;
    OpenTranslationStatus(0, "", false, 1, fresh, "");
    g_said.clear();
  }
  void TearDown() override {
    WritePrivateProfileString("Translation", "BitmapResolution", nullptr, "onx.ini");
    foundation::SetUpcalls(m_calls);
    foundation::DestroyTaskRegistry(m_registry);
  }

  std::unique_ptr<document::CPage> Import(const std::string& name) {
    const std::string source = std::string(INKSTRA_TEST_DATA) + "/translate/wmf/" + name + ".wmf";
    testkit::WriteHostFile(testkit::DriveC("IN.WMF"), testkit::ReadHostFile(source));
    return m_entry.Import("C:\\IN.WMF");
  }

  // The page exported to PNG at dpi pixels an inch.
  platform::RgbImage Export(const document::CPage& page, int dpi) {
    WritePrivateProfileString("Translation", "BitmapResolution", std::to_string(dpi).c_str(),
                              "onx.ini");
    CBitmapTranslator png("PNG", "PNG", TRANSLATOR_EXPORTS, ZVFORMAT_PNG);
    platform::RgbImage image;
    EXPECT_EQ(png.Export("C:\\OUT.PNG", page, 0, 0), 1);
    EXPECT_TRUE(platform::ReadPng(testkit::DriveC("OUT.PNG"), image));
    return image;
  }

  // The page exported to EPS, as a PostScript printer prints it, rendered by Ghostscript at
  // 96 dpi on its bounding box; empty when it could not be.
  platform::RgbImage PrintedPage(const document::CPage& page, const std::string& name) {
    CEpsTranslator eps("EPS", "EPS", EPS_NO_HEADER);
    platform::RgbImage image;
    EXPECT_EQ(eps.Export("C:\\OUT.EPS", page, 0, 0), 1);
    const std::string png = testkit::DriveC("EPS.PNG");
    std::string output;
    EXPECT_EQ(
        testkit::RunTool({"gs", "-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-dEPSCrop",
                          "-sDEVICE=png16m", "-r96", "-dTextAlphaBits=1", "-dGraphicsAlphaBits=1",
                          "-sOutputFile=" + png, testkit::DriveC("OUT.EPS")},
                         output),
        0)
        << output;
    EXPECT_TRUE(platform::ReadPng(png, image)) << output;
    if (const char* keep = std::getenv("INKSTRA_KEEP_RENDERS")) {
      std::filesystem::create_directories(keep);
      std::filesystem::copy_file(testkit::DriveC("OUT.EPS"),
                                 std::string(keep) + "/" + name + ".eps",
                                 std::filesystem::copy_options::overwrite_existing);
    }
    return image;
  }

  // The page as the view draws it at a zoom, the screen's top left width by height pixels.
  static platform::RgbImage View(const document::CPage& page, int zoom, int16_t width,
                                 int16_t height) {
    const HDC screen = GetDC(0);
    {
      graphics::CRenderContext ctx;
      EXPECT_TRUE(ctx.InitFromDC(screen));
      ctx.SetUnitsPerInch(25400, false);
      ctx.SetWorldToView({double(zoom), 0, 0, double(zoom), 0, 0});
      RECT all = {0, 0, int16_t(width + 8), int16_t(height + 8)};
      FillRect(screen, &all, HBRUSH(GetStockObject(WHITE_BRUSH)));
      page.Enumerate(ctx, 0);
    }
    ReleaseDC(0, screen);
    return testkit::ScreenArea({0, 0, width, height});
  }

  // Keeps the pictures for a look where INKSTRA_KEEP_RENDERS names a folder.
  static void Keep(const std::string& name, const platform::RgbImage& view,
                   const platform::RgbImage& exported) {
    const char* keep = std::getenv("INKSTRA_KEEP_RENDERS");
    if (!keep) return;
    std::filesystem::create_directories(keep);
    platform::WritePng(view, std::string(keep) + "/" + name + "_view.png");
    platform::WritePng(exported, std::string(keep) + "/" + name + "_png.png");
  }

  std::unique_ptr<foundation::TaskRegistry> m_registry;
  foundation::Upcalls m_calls{};
  CMetafileTranslator m_entry{"Microsoft Windows Metafile (onx)", "WMF", TRANSLATOR_IMPORTS};
};

// Each fixture is 2 by 1.5 inches: 192 by 144 pixels at 96 dpi.
TEST_F(MetafileOutput, TheExportDrawsWhatTheViewDraws) {
  const struct {
    const char* name;
    int zoom;      // the view's zoom; the export is at 96 dpi times it
    double apart;  // the most pixels apart, a share of the view's ink
  } cases[] = {
      // Thick pens under a placement of two units a logical unit, at 96 and 288 dpi.
      {"pens", 1, 0.01},
      {"pens", 3, 0.01},
      // Times New Roman, Courier New and Symbol's Greek and mathematical characters.
      {"faces", 1, 0.06},
      {"faces", 3, 0.06},
      // Pattern brushes and hatches, one of them transparent over a bar: the hatch lines of
      // the export lie a few pixels from the view's.
      {"patterns", 1, 0.06},
      // Condensed text, a spacing array, underlines.
      {"spacing", 1, 0.07},
      {"spacing", 3, 0.07},
      // A pen and a brush that cannot be made leave the rest of the picture.
      {"badobject", 1, 0.01},
      // No window of its own: the header's box places the picture.
      {"nowindow", 1, 0.01},
      // A header size that counts the placeable header, and a last record cut short.
      {"oversized", 1, 0.01},
      {"truncated", 1, 0.01},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.name) + " at zoom " + std::to_string(c.zoom));
    g_said.clear();
    std::unique_ptr<document::CPage> page = Import(c.name);
    ASSERT_TRUE(page);
    EXPECT_TRUE(g_said.empty()) << g_said[0];
    const platform::RgbImage exported = Export(*page, 96 * c.zoom);
    // The header's box, and the pens' overhang at its edges.
    ASSERT_NEAR(exported.width, 192 * c.zoom, 3 * c.zoom);
    const platform::RgbImage view =
        View(*page, c.zoom, int16_t(exported.width), int16_t(exported.height));
    Keep(std::string(c.name) + std::to_string(c.zoom), view, exported);
    const Agreement a = Compare(view, exported);
    ASSERT_GT(a.ink, 0);
    // The export is no blank frame: about as much ink as the view (its outlined text is a
    // little heavier than the screen's).
    EXPECT_GT(a.exported, a.ink * 8 / 10);
    EXPECT_LT(a.exported, a.ink * 13 / 10);
    EXPECT_LE(double(a.apart), c.apart * double(a.ink)) << a.apart << " of " << a.ink;
  }
}

// A drawing's own text in faces that older drawings name and this machine lacks: the
// export's outlines take the face the screen draws them in.
TEST_F(MetafileOutput, TextInAFaceTheMachineLacksExportsAsTheViewShowsIt) {
  static graphics::CSolidLineFill black(graphics::MakeRgbColor(0, 0, 0));
  document::CPage page;
  auto layer = std::make_unique<document::CLayer>();
  {
    // A frame of 2 by 1 inches at the page's origin, where the export's picture begins.
    foundation::SharedRef<document::CSymbol> frame(
        new document::CGroupSymbol(new document::CRectShape({0, 0, 50800, 25400})));
    frame.Mutable()->SetAttr1(&black, 0);
    layer->Symbols().InsertSharedInList(nullptr, frame.Mutable());
  }
  std::vector<nativefile::ImportedRun> runs;
  int line = 0;
  for (const char* face : {"Times New Roman", "Courier New", "Symbol"}) {
    nativefile::ImportedRun run;
    run.text = std::string(face) == "Symbol" ? "DrSap" : face;
    std::snprintf(run.font.faceName, sizeof run.font.faceName, "%s", face);
    run.font.height = -5080;  // a fifth of an inch
    run.font.weight = 400;
    run.font.charSet = std::string(face) == "Symbol" ? SYMBOL_CHARSET : ANSI_CHARSET;
    run.color = graphics::MakeRgbColor(0, 0, 0);
    run.newLine = line++ > 0;
    runs.push_back(run);
  }
  foundation::SharedRef<document::CSymbol> text =
      nativefile::ImportedTextSymbol(foundation::SharedRef<nativefile::CImportedText>(
                                         new nativefile::CImportedText(std::move(runs), 0)),
                                     true);
  ASSERT_TRUE(text.Get());
  layer->Symbols().InsertSharedInList(nullptr, text.Mutable());
  ASSERT_TRUE(page.AppendLayer(std::move(layer)));
  // Exported to PNG at 96 and 288 dpi, and printed.
  for (int zoom : {1, 3, 0}) {
    SCOPED_TRACE(zoom);
    const platform::RgbImage exported = zoom ? Export(page, 96 * zoom) : PrintedPage(page, "text");
    const std::string name = zoom ? "text" + std::to_string(zoom) : "text_ps";
    zoom = std::max(zoom, 1);
    ASSERT_GT(exported.width, 0);
    const platform::RgbImage view =
        View(page, zoom, int16_t(exported.width), int16_t(exported.height));
    Keep(name, view, exported);
    const Agreement a = Compare(view, exported);
    ASSERT_GT(a.ink, 0);
    EXPECT_GT(a.exported, a.ink * 8 / 10);
    EXPECT_LT(a.exported, a.ink * 13 / 10);
    // Outlines at three times the size part from the screen's hinted glyphs a little more,
    // and the printed page is cut to its bounding box in whole points.
    const double most = name == "text_ps" ? 0.15 : zoom == 3 ? 0.1 : 0.07;
    EXPECT_LE(double(a.apart), most * double(a.ink)) << a.apart << " of " << a.ink;
  }
}

TEST_F(MetafileOutput, ThePrintedPageDrawsWhatTheViewDraws) {
  const struct {
    const char* name;
    double apart;  // the most pixels apart, a share of the view's ink
  } cases[] = {
      {"pens", 0.02},      {"faces", 0.15},    {"patterns", 0.1},   {"spacing", 0.15},
      {"badobject", 0.02}, {"nowindow", 0.02}, {"truncated", 0.02},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::unique_ptr<document::CPage> page = Import(c.name);
    ASSERT_TRUE(page);
    const platform::RgbImage printed = PrintedPage(*page, c.name);
    ASSERT_GT(printed.width, 0);
    const platform::RgbImage view = View(*page, 1, int16_t(printed.width), int16_t(printed.height));
    Keep(std::string(c.name) + "_ps", view, printed);
    const Agreement a = Compare(view, printed);
    ASSERT_GT(a.ink, 0);
    EXPECT_GT(a.exported, a.ink * 7 / 10);
    EXPECT_LT(a.exported, a.ink * 14 / 10);
    EXPECT_LE(double(a.apart), c.apart * double(a.ink)) << a.apart << " of " << a.ink;
  }
}

TEST_F(MetafileOutput, ABodyThatCannotBePlayedIsRefusedWithAMessage) {
  EXPECT_FALSE(Import("garbage"));
  EXPECT_EQ(g_said, std::vector<std::string>{"The Metafile is in an unrecognized format."});
}

}  // namespace
}  // namespace translate
