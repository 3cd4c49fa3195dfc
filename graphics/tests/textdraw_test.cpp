// Text drawn through the render context: device text or outlines, line steps, text turned
// into paths, and a reference picture of both ways.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "graphics/glyphcache.h"
#include "graphics/offscreencontext.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "platform/surface.h"

namespace graphics {
namespace {

using geometry::PointL;
using test::EngineTest;

// Sends text through a render context and checks which way it came out. TextDevice stands in for a
// printer: strings that reach TextOut are device text, while outlines show up as filled paths, so
// a test tells the two apart by which record grew. The fixture attaches a new TextDevice for each
// test and sets a font, a solid fill and an invisible line, which the draws then use. The later
// tests draw into off-screen bitmaps instead and judge the pixels; there the contexts end before
// the screen DC they were made from is deleted.
FontRecord Record(const char* face, int32_t height, int32_t width = 0) {
  FontRecord r;
  r.height = height;
  r.width = width;
  r.weight = FW_NORMAL;
  std::strncpy(r.faceName, face, sizeof r.faceName - 1);
  return r;
}

// Draws device text where asked and records it; outlines arrive as filled paths.
class TextDevice : public COutputDevice {
 public:
  // The page is 1000 by 1000 units, which the page edge test counts on. Both text capabilities are
  // set so that a TrueType face may go out as device text.
  TextDevice() {
    m_caps.technology = DT_RASPRINTER;
    m_caps.horzRes = 1000;
    m_caps.vertRes = 1000;
    SetDevCap(m_caps, DEVCAPS_DEVICE_TEXT, true);
    SetDevCap(m_caps, DEVCAPS_TRUETYPE_TEXT, true);
  }
  uint16_t SelectAttributes(const CInteriorFill*, const CLineFill*, int16_t) override { return 3; }
  // The string is built from the given length, not from a terminator. The advances and the angle
  // describe the latest call only, and the advances of an earlier call stay when none are passed.
  int16_t TextOut(const char* text, uint16_t length, PointL origin, const int32_t* advances,
                  const CInteriorFill*, const DrawState& state) override {
    texts.emplace_back(text, length);
    origins.push_back(origin);
    if (advances) deviceAdvances.assign(advances, advances + length);
    angle = state.font ? int16_t(state.font->angle) : -1;
    return 1;
  }
  // Counts calls and pieces and keeps no shapes, so the tests can only ask whether outlines
  // arrived and how many at least.
  int16_t FillPath(const geometry::Path& path, const DrawState&) override {
    ++paths;
    pieces += path.count();
    return 1;
  }
  // Every character is 10 wide and 20 high whatever the font, so expected boxes can be worked out
  // by hand: "Word" is 40 by 20, "abc" is 30 by 20.
  PointL GetTextExtent(const char*, uint16_t length, const DrawState&) override {
    return {int32_t(length) * 10, 20};
  }
  // Clearing first leaves the fields not set here at zero. Height 20 and external leading 2 make
  // the line step of 22 that the block test expects.
  int16_t GetTextMetrics(TEXTMETRIC& tm, const DrawState&) override {
    tm = TEXTMETRIC{};
    tm.tmHeight = 20;
    tm.tmAscent = 16;
    tm.tmDescent = 4;
    tm.tmExternalLeading = 2;
    tm.tmAveCharWidth = 10;
    tm.tmPitchAndFamily = TMPF_TRUETYPE;
    return 1;
  }
  std::vector<std::string> texts;
  std::vector<PointL> origins;
  std::vector<int32_t> deviceAdvances;
  // Stays -1 until text arrives with a font, which keeps it apart from a real angle of 0.
  int16_t angle = -1;
  int paths = 0;
  int pieces = 0;
};

class TextDrawTest : public EngineTest {
 protected:
  // The base class sets up first, since the context and the stock attributes are used straight
  // after it.
  void SetUp() override {
    EngineTest::SetUp();
    m_device = new TextDevice;
    m_ctx.InitWithoutDevice();
    ASSERT_TRUE(m_ctx.AttachDevice(m_device));
    m_ctx.SetFont(Record("Liberation Sans", 20));
    m_ctx.SetInteriorFill(StockSolidFill2(), false);
    m_ctx.SetLineFill(StockInvisibleLine(), false);
  }
  // Kept only to look at the records; the fixture never deletes the device itself.
  TextDevice* m_device = nullptr;
  CRenderContext m_ctx;
};

// The carriage return and line feed together make one break and reach neither string. Empty text
// still reports success but sends nothing, so the count stays at two.
TEST_F(TextDrawTest, ListedFacesGoOutAsDeviceTextLineByLine) {
  EXPECT_EQ(m_ctx.DrawTextBlock("ab\r\ncd", -1, {100, 200}, nullptr), 1);
  ASSERT_EQ(m_device->texts.size(), 2u);
  EXPECT_EQ(m_device->texts[0], "ab");
  EXPECT_EQ(m_device->texts[1], "cd");
  // The second line: height plus external leading further down, x unchanged.
  EXPECT_EQ(m_device->origins[0].x, 100);
  EXPECT_EQ(m_device->origins[0].y, 200);
  EXPECT_EQ(m_device->origins[1].x, 100);
  EXPECT_EQ(m_device->origins[1].y, 222);
  EXPECT_EQ(m_device->paths, 0);
  EXPECT_EQ(m_ctx.DrawTextBlock("", -1, {0, 0}, nullptr), 1);
  EXPECT_EQ(m_device->texts.size(), 2u);
}

// Rounding each advance alone would give 3, 3, 3, 3 and end at 12, while the four advances of 10
// really end at 40 / 3, about 13. Differencing the rounded sums 3, 7, 10, 13 keeps the error of
// every character position under a unit. The origin takes the same mapping: 300 / 3 is 100.
TEST_F(TextDrawTest, AdvancesAreMappedAsRunningSums) {
  geometry::AffineMatrix third{1.0 / 3, 0, 0, 1.0 / 3, 0, 0};
  m_ctx.SetWorldToView(third);
  const int32_t advances[4] = {10, 10, 10, 10};
  m_ctx.SetFont(Record("Liberation Sans", 60));
  m_ctx.DrawTextBlock("abcd", 4, {300, 300}, advances);
  ASSERT_EQ(m_device->deviceAdvances.size(), 4u);
  // 3.33, 6.67, 10, 13.33 rounded, then differenced.
  EXPECT_EQ(m_device->deviceAdvances, (std::vector<int32_t>{3, 4, 3, 3}));
  EXPECT_EQ(m_device->origins[0].x, 100);
}

// The first matrix has determinant -1 and flips the text, which device text does not follow here.
// The second has determinant 1, a pure quarter turn, so it can be passed on as an angle of 900
// tenths of a degree.
TEST_F(TextDrawTest, MirrorsAndCustomStylesForceOutlines) {
  geometry::AffineMatrix mirror{-1, 0, 0, 1, 500, 0};
  m_ctx.SetWorldToView(mirror);
  m_ctx.DrawTextBlock("Hi", 2, {10, 10}, nullptr);
  EXPECT_TRUE(m_device->texts.empty());
  EXPECT_GE(m_device->paths, 2);
  // A rotation is followed by device text with the angle.
  geometry::AffineMatrix turn{0, -1, 1, 0, 0, 500};
  m_ctx.SetWorldToView(turn);
  m_ctx.DrawTextBlock("Hi", 2, {10, 10}, nullptr);
  ASSERT_EQ(m_device->texts.size(), 1u);
  EXPECT_EQ(m_device->angle, 900);

  geometry::AffineMatrix identity{1, 0, 0, 1, 0, 0};
  m_ctx.SetWorldToView(identity);
  CCustomLineStyle custom;
  m_ctx.SetLineStyle(&custom, false);
  // The mirrored draw already left paths behind, so the count restarts to prove that the custom
  // style alone brings new ones. The text count is not reset and must stay at the one string of
  // the rotated draw.
  m_device->paths = 0;
  m_ctx.DrawTextBlock("Hi", 2, {10, 10}, nullptr);
  EXPECT_EQ(m_device->texts.size(), 1u);
  EXPECT_GE(m_device->paths, 2);
  // The fixture's context outlives the local style, so the style is taken off before it goes out
  // of scope.
  m_ctx.SetLineStyle(nullptr, false);
}

TEST_F(TextDrawTest, PrinterTextAcrossThePageEdgeIsDrawnAsOutlines) {
  CRenderContext printer;
  printer.InitWithoutDevice();
  auto* device = new TextDevice;
  ASSERT_TRUE(printer.AttachDevice(device));
  printer.SetFont(Record("Liberation Sans", 20));
  printer.SetInteriorFill(StockSolidFill2(), false);
  printer.SetLineFill(StockInvisibleLine(), false);
  // At 10 units a character the word covers x 100 to 140, well inside the page of 1000.
  printer.DrawTextBlock("Word", 4, {100, 100}, nullptr);
  EXPECT_EQ(device->texts.size(), 1u);
  EXPECT_EQ(device->paths, 0);
  // From 980 the word would reach 1020 and so straddles the edge at 1000; the text count stays and
  // paths appear instead.
  printer.DrawTextBlock("Word", 4, {980, 100}, nullptr);
  EXPECT_EQ(device->texts.size(), 1u);
  EXPECT_GT(device->paths, 0);
  // Wholly outside the page it is device text again.
  const int paths = device->paths;
  // From 2000 to 2040 nothing of the word touches the page, so there is no edge to cut it and the
  // path count must not move.
  printer.DrawTextBlock("Word", 4, {2000, 100}, nullptr);
  EXPECT_EQ(device->texts.size(), 2u);
  EXPECT_EQ(device->paths, paths);
}

// With only the gathering flag set nothing is sent to the device. The box comes from the device's
// own extent: 100 + 3 * 10 is 130 and 200 + 20 is 220.
TEST_F(TextDrawTest, BoundsModeGathersTheTextBox) {
  m_ctx.SetFlags(RCFLAG_GATHER_BOUNDS);
  m_ctx.DrawTextBlock("abc", 3, {100, 200}, nullptr);
  const geometry::BoundsL b = m_ctx.GetBounds();
  EXPECT_EQ(b.left, 100);
  EXPECT_EQ(b.top, 200);
  EXPECT_EQ(b.right, 130);
  EXPECT_EQ(b.bottom, 220);
  EXPECT_TRUE(m_device->texts.empty());
}

TEST_F(TextDrawTest, TextTurnsIntoGlyphPaths) {
  geometry::Path out;
  CRenderContext plain;
  plain.InitWithoutDevice();
  plain.SetFont(Record("Liberation Sans", 1000));
  // This context has no device at all, so outlines must be made without one. The length of -1
  // takes the string up to its terminator.
  ASSERT_EQ(plain.DrawTextRun(OUTLINE_BEZIERS, nullptr, -1, "io\r\nA", {0, 0}, out), 1);
  // i has two figures, o two, A two.
  ASSERT_EQ(out.count(), 6);
  int starts = 0;
  for (uint16_t i = 0; i < out.count(); ++i) {
    EXPECT_EQ(out.piece(i)->kind, geometry::PIECE_BEZIER);
    EXPECT_EQ(out.piece(i)->closed, 1);
    // Only the first figure of a glyph carries the mark, so the sum counts glyphs, not pieces:
    // three for six pieces.
    starts += out.piece(i)->glyphStart;
  }
  EXPECT_EQ(starts, 3);
  // The second line starts at x 0 again, one line step down.
  const geometry::PathPiece& a = *out.piece(4);
  // Pieces 0 and 1 belong to the i, 2 and 3 to the o, so piece 4 is the first of the A. Its
  // smallest y shows the line step, as y grows downwards, and its smallest x shows that the pen
  // went back to the left.
  int32_t minY = a.points[0].y, minX = a.points[0].x;
  for (const PointL& p : a.points) minY = std::min(minY, p.y), minX = std::min(minX, p.x);
  EXPECT_GT(minY, 1000);
  EXPECT_LT(minX, 50);
  geometry::Path flat;
  ASSERT_EQ(plain.DrawTextRun(OUTLINE_FLATTENED, nullptr, 1, "o", {0, 0}, flat), 1);
  ASSERT_EQ(flat.count(), 2);
  EXPECT_EQ(flat.piece(0)->kind, geometry::PIECE_POLYLINE);
}

// A line of Liberation Sans drawn as device text on the upper half and as outlines on the
// lower half of a 400 x 100 off-screen bitmap at 96 dpi.
TEST_F(TextDrawTest, DeviceTextAndOutlinesMatchTheirReferencePicture) {
  // A restarted engine and an empty glyph cache keep the picture from depending on what earlier
  // tests drew.
  m_engine.RestartOnDefaultDesktop();
  ResetGlyphCache();
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(screen, 0);
  {
    // The contexts live in a block of their own so that they are gone before the screen DC is
    // deleted.
    CRenderContext ref;
    ASSERT_TRUE(ref.InitFromDC(screen));
    COffscreenContext off;
    ASSERT_TRUE(off.InitOffscreen(ref, 400, 100));
    // With device coordinates the numbers below are bitmap pixels and no view mapping comes
    // between.
    off.SetFlags(RCFLAG_OUTPUT | RCFLAG_DEVICE_COORDS);
    CSolidFill white(MakeRgbColor(255, 255, 255), 1);
    off.SetInteriorFill(&white, false);
    off.SetLineFill(StockInvisibleLine(), false);
    off.DrawRectangle({0, 0, 399, 99});
    CSolidFill blue(MakeRgbColor(0, 0, 160), 1);
    off.SetInteriorFill(&blue, false);
    off.SetFont(Record("Liberation Sans", 32));
    EXPECT_EQ(off.DrawTextBlock("Hamburgefonts 42", -1, {8, 6}, nullptr), 1);
    // Without this check the upper line could silently turn into outlines too, and the picture
    // would no longer cover both ways.
    EXPECT_EQ(off.TextMode(), TEXTMODE_DEVICE);
    // A custom line style sends the same text through the outlines.
    CCustomLineStyle custom;
    off.SetLineStyle(&custom, false);
    EXPECT_EQ(off.DrawTextBlock("Hamburgefonts 42", -1, {8, 54}, nullptr), 1);
    off.SetLineStyle(nullptr, false);
    platform::Surface* surface = platform::SurfaceOfBitmap(off.OffscreenBitmap());
    ASSERT_NE(surface, nullptr);
    const std::string path = std::string(INKSTRA_TEST_DATA) + "/graphics/text_line.png";
    // A value starting with 1 writes the drawn picture as the new reference and compares nothing.
    // In every other case, the variable being unset included, the drawing is compared with the
    // stored picture.
    if (const char* u = std::getenv("INKSTRA_UPDATE_REFERENCES"); u && *u == '1') {
      ASSERT_TRUE(platform::WritePng(*surface, path));
    } else {
      platform::RgbImage expected;
      ASSERT_TRUE(platform::ReadPng(path, expected)) << path;
      const platform::RgbImage got = platform::SurfaceToRgb(*surface);
      // The sizes must agree before the loop, which uses one index for both pixel arrays.
      ASSERT_EQ(got.width, expected.width);
      ASSERT_EQ(got.height, expected.height);
      int wrong = 0;
      for (size_t i = 0; i < got.pixels.size(); ++i) {
        // The count is raised only after a mismatch, so it covers every wrong pixel while only the
        // first ten are printed. Index 850 is reported as 50,2 in the 400 wide bitmap; the
        // coordinates are written before the switch to hexadecimal and stay decimal.
        if (got.pixels[i] != expected.pixels[i] && wrong++ < 10) {
          ADD_FAILURE() << "pixel " << i % 400 << "," << i / 400 << " is " << std::hex
                        << got.pixels[i] << " not " << expected.pixels[i];
        }
      }
      EXPECT_EQ(wrong, 0);
    }
  }
  DeleteDC(screen);
}

// Text drawn inverted (as the tools draw their feedback) shows once drawn and is gone when it is
// drawn again at the same place: it goes as outlines, which the raster operation inverts, as
// device text would not be.
TEST_F(TextDrawTest, TextDrawnInvertedTwiceLeavesThePictureAsItWas) {
  m_engine.RestartOnDefaultDesktop();
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(screen, 0);
  {
    CRenderContext ref;
    ASSERT_TRUE(ref.InitFromDC(screen));
    COffscreenContext off;
    ASSERT_TRUE(off.InitOffscreen(ref, 300, 60));
    off.SetFlags(RCFLAG_OUTPUT | RCFLAG_DEVICE_COORDS);
    CSolidFill white(MakeRgbColor(255, 255, 255), 1);
    off.SetInteriorFill(&white, false);
    off.SetLineFill(StockInvisibleLine(), false);
    off.DrawRectangle({0, 0, 299, 59});
    // Each call takes a new copy of the bitmap, so the earlier pictures stay as they were while
    // drawing goes on.
    const auto picture = [&] {
      return platform::SurfaceToRgb(*platform::SurfaceOfBitmap(off.OffscreenBitmap()));
    };
    const platform::RgbImage blank = picture();
    CSolidFill black(MakeRgbColor(0, 0, 0), 1);
    off.SetInteriorFill(&black, false);
    off.SetFont(Record("Liberation Sans", 32));
    // This operation stores the inverse of destination XOR pen. With a black pen that is plain
    // inversion: white FFFFFF becomes 000000, and the second draw turns it back into FFFFFF.
    off.SetRasterOp(R2_NOTXORPEN);
    ASSERT_EQ(off.DrawTextBlock("Label 3.94 in", -1, {8, 6}, nullptr), 1);
    const platform::RgbImage drawn = picture();
    int inked = 0;
    // The mask leaves the top byte out, so only the three colour bytes decide whether a pixel
    // changed.
    for (size_t i = 0; i < drawn.pixels.size(); ++i)
      inked += (drawn.pixels[i] & 0xFFFFFF) != (blank.pixels[i] & 0xFFFFFF);
    // Needed for the final check to mean anything: a draw that did nothing at all would also leave
    // the picture as it was.
    EXPECT_GT(inked, 200) << "the text is not drawn";
    ASSERT_EQ(off.DrawTextBlock("Label 3.94 in", -1, {8, 6}, nullptr), 1);
    const platform::RgbImage again = picture();
    int left = 0;
    for (size_t i = 0; i < again.pixels.size(); ++i)
      left += (again.pixels[i] & 0xFFFFFF) != (blank.pixels[i] & 0xFFFFFF);
    EXPECT_EQ(left, 0);
    off.SetRasterOp(R2_COPYPEN);
  }
  DeleteDC(screen);
}

// The box a gathering draw reports holds the text as drawn, and is no wider than the text's
// own extent on the device: as device text and as outlines, through views of several scales,
// gathered before the text was ever drawn.
TEST_F(TextDrawTest, TheGatheredBoxHoldsTheDrawnText) {
  m_engine.RestartOnDefaultDesktop();
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(screen, 0);
  CSolidFill white(MakeRgbColor(255, 255, 255), 1);
  CSolidFill blue(MakeRgbColor(0, 0, 160), 1);
  CCustomLineStyle custom;
  // Contexts are made anew for all six passes, while the fills and the style are declared outside
  // the loop and so outlive them.
  for (const bool outlines : {false, true})
    for (const double scale : {1.0, 2.0, 3.0}) {
      SCOPED_TRACE(testing::Message() << scale << (outlines ? " outlines" : " device text"));
      CRenderContext ref;
      ASSERT_TRUE(ref.InitFromDC(screen));
      COffscreenContext off;
      ASSERT_TRUE(off.InitOffscreen(ref, 600, 100));
      // The view shrinks by the scale while font height and origin grow by it, so the ink lands
      // alike in each pass. At scale 3 a height of 96 at 24, 18 comes down to 32 at 8, 6.
      const geometry::AffineMatrix view{1 / scale, 0, 0, 1 / scale, 0, 0};
      off.SetWorldToView(view);
      off.SetInteriorFill(&blue, false);
      off.SetLineFill(StockInvisibleLine(), false);
      off.SetFont(Record("Liberation Sans", int32_t(32 * scale)));
      if (outlines) off.SetLineStyle(&custom, false);
      const PointL at = {int32_t(8 * scale), int32_t(6 * scale)};
      off.SetFlags(RCFLAG_GATHER_BOUNDS);
      ASSERT_EQ(off.DrawTextBlock("Hamburgefonts 42", -1, at, nullptr), 1);
      const geometry::BoundsL b = off.GetBounds();

      // Device coordinates serve only to clear the bitmap in pixels. The flag is dropped again
      // before the text, which has to go through the view as it did when the box was gathered.
      off.SetFlags(RCFLAG_OUTPUT | RCFLAG_DEVICE_COORDS);
      off.SetInteriorFill(&white, false);
      off.DrawRectangle({0, 0, 599, 99});
      off.SetFlags(RCFLAG_OUTPUT);
      off.SetInteriorFill(&blue, false);
      ASSERT_EQ(off.DrawTextBlock("Hamburgefonts 42", -1, at, nullptr), 1);
      const platform::RgbImage got =
          platform::SurfaceToRgb(*platform::SurfaceOfBitmap(off.OffscreenBitmap()));
      // The range starts out empty, left beyond the last column and right at -1, so a picture
      // without ink fails the check after the loop.
      int32_t left = got.width, right = -1;
      // White has equal red and blue and is passed over. An even mix of white and the fill is
      // about 127, 127, 207 and counts as ink, while edge pixels with less than about a tenth of
      // the fill keep red at 230 or more and do not.
      for (int32_t y = 0; y < got.height; ++y)
        for (int32_t x = 0; x < got.width; ++x)
          if (const uint32_t p = got.pixels[size_t(y) * size_t(got.width) + size_t(x)];
              (p >> 16 & 0xFF) < 230 && (p & 0xFF) > (p >> 16 & 0xFF)) {  // blue ink
            left = std::min(left, x);
            right = std::max(right, x);
          }
      ASSERT_GT(right, left);
      // Within a pixel of the ink, which the view rounds.
      EXPECT_LE(b.left, (left + 1) * scale);
      EXPECT_GE(b.right, (right - 1) * scale);
      // The box is in world units and the ink in pixels, hence the factor. The upper limit catches
      // a box that is merely large: for ink from 10 to 250 at scale 2 it may be at most (240 + 12)
      // * 2, or 504, wide.
      EXPECT_LE(b.right - b.left, (right - left + 12) * scale);
    }
  DeleteDC(screen);
}

}  // namespace
}  // namespace graphics
