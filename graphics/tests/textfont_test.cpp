// Font realisation, measurement and enumeration through render contexts.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/sharedobject.h"
#include "graphics/engine.h"
#include "graphics/fontlist.h"
#include "graphics/rendercontext.h"
#include "graphics/tests/enginesession.h"

namespace graphics {
namespace {

using geometry::PointL;
using test::EngineTest;

// Asks render contexts for fonts and checks which face, size and text mode they settle on, what
// they then measure, and which faces they list. A request is set with SetFont and takes effect
// when RealizeTextFont or a measuring call realises it, after which RealizedFont, FontClassFound
// and TextMode show the outcome. The fixture's context has no device and works in device units;
// DeviceFontDevice adds a printer with one face of its own where the choice between device and
// outline fonts matters.
FontRecord Record(const char* face, int32_t height, int32_t width = 0) {
  FontRecord r;
  r.height = height;
  r.width = width;
  r.weight = FW_NORMAL;
  std::strncpy(r.faceName, face, sizeof r.faceName - 1);
  return r;
}

// A printer-like device with device fonts: its metrics report a chosen character height
// under its own face name.
class DeviceFontDevice : public COutputDevice {
 public:
  // All three capabilities are on, but fonts at an angle are not offered until a test sets that
  // capability itself.
  DeviceFontDevice(int16_t charHeight, const char* face) : m_charHeight(charHeight), m_face(face) {
    m_caps.technology = DT_RASPRINTER;
    SetDevCap(m_caps, DEVCAPS_DEVICE_TEXT, true);
    SetDevCap(m_caps, DEVCAPS_TRUETYPE_TEXT, true);
    SetDevCap(m_caps, DEVCAPS_DEVICE_FONTS, true);
  }
  // The height includes the internal leading of 10, so taking the leading off gives back the
  // chosen character height: 75 is reported as 85 with 10 of leading.
  int16_t GetTextMetrics(TEXTMETRIC& tm, const DrawState& state) override {
    tm = TEXTMETRIC{};
    tm.tmInternalLeading = 10;
    tm.tmHeight = int16_t(m_charHeight + 10);
    tm.tmAveCharWidth = 40;
    tm.tmPitchAndFamily = TMPF_DEVICE;
    asked.push_back(state.font ? state.font->height : -1);
    return 1;
  }
  // Copying stops one short of the size and the last byte is set by hand, because strncpy writes
  // no terminator when the name fills the space. The size must be at least 1.
  int16_t GetTextFace(char* buffer, int16_t size, const DrawState&) override {
    std::strncpy(buffer, m_face.c_str(), size_t(size) - 1);
    buffer[size - 1] = 0;
    return int16_t(std::strlen(buffer));
  }
  std::vector<int32_t> asked;

 private:
  int16_t m_charHeight;
  std::string m_face;
};

class TextFontTest : public EngineTest {
 protected:
  // A context that measures in device units (no mapping between world and device).
  CRenderContext m_ctx;
  // Device coordinates make font sizes and measured widths the same unit, so the tests can compare
  // them directly.
  void SetUp() override {
    EngineTest::SetUp();
    m_ctx.InitWithoutDevice();
    m_ctx.SetFlags(RCFLAG_OUTPUT | RCFLAG_DEVICE_COORDS);
  }
};

// With height and width both zero there is nothing to choose a size from; this is reported as a
// mode of its own, and the measured width is zero.
TEST_F(TextFontTest, NoSizeDrawsNothing) {
  m_ctx.SetFont(Record("Liberation Sans", 0, 0));
  EXPECT_EQ(m_ctx.RealizeTextFont(0, false), TEXTMODE_NOTHING);
  EXPECT_EQ(m_ctx.MeasureText("abc", -1).x, 0);
}

TEST_F(TextFontTest, LargeSizesAreMeasuredAtAThousandAndScaled) {
  m_ctx.SetFont(Record("Liberation Sans", 1000, 0));
  const FontMetrics at1000 = m_ctx.GetFontMetricsFromContext();
  const PointL text1000 = m_ctx.MeasureText("Hamburg", -1);
  // Rules out a zero height, with which the multiples below would hold without proving anything.
  ASSERT_GT(at1000.height, 900);
  m_ctx.SetFont(Record("Liberation Sans", 5000, 0));
  const FontMetrics at5000 = m_ctx.GetFontMetricsFromContext();
  // Exact equality holds because the larger size is measured at 1000 and multiplied by 5.
  // Measuring at 5000 directly would round each value by itself and could miss by a few units.
  EXPECT_EQ(at5000.height, at1000.height * 5);
  EXPECT_EQ(at5000.ascent, at1000.ascent * 5);
  EXPECT_EQ(at5000.aveCharWidth, at1000.aveCharWidth * 5);
  EXPECT_EQ(m_ctx.MeasureText("Hamburg", -1).x, text1000.x * 5);
  // The realised record keeps the requested size.
  EXPECT_EQ(+m_ctx.RealizedFont().height, 5000);

  m_ctx.SetFont(Record("Liberation Sans", 666, 1000));
  const FontMetrics narrow = m_ctx.GetFontMetricsFromContext();
  const PointL narrowText = m_ctx.MeasureText("Hamburg", -1);
  // Here the width is the larger measure and sets the factor: 3000 comes down to 1000 by 3, and
  // 2000 / 3 is cut to 666. That is why the request above is 666 by 1000.
  m_ctx.SetFont(Record("Liberation Sans", 2000, 3000));
  const FontMetrics wide = m_ctx.GetFontMetricsFromContext();
  EXPECT_EQ(wide.height, narrow.height * 3);
  EXPECT_EQ(wide.aveCharWidth, narrow.aveCharWidth * 3);
  EXPECT_EQ(m_ctx.MeasureText("Hamburg", -1).x, narrowText.x * 3);
}

// Line breaks split the text and add no width, even with a second carriage return before the line
// feed. The height is that of the tallest line and not the sum of the three. The last check passes
// the length, 7 + 1 + 7 characters, instead of -1.
TEST_F(TextFontTest, MeasuresTheWidestAndTallestLine) {
  m_ctx.SetFont(Record("Liberation Sans", 100, 0));
  const PointL one = m_ctx.MeasureText("Hamburg", -1);
  const PointL two = m_ctx.MeasureText("ab\r\nHamburg\r\r\nc", -1);
  EXPECT_EQ(two.x, one.x);
  EXPECT_EQ(two.y, one.y);
  EXPECT_GT(m_ctx.MeasureText("Hamburg Hamburg", 15).x, one.x);
}

// The height of 200 is halved by the view and realised as 100, the same font the fixture's context
// uses. Measured sizes are then mapped back, so they come out at twice the device values.
TEST_F(TextFontTest, WorldUnitsAreMappedToTheDeviceAndBack) {
  CRenderContext world;
  world.InitWithoutDevice();
  geometry::AffineMatrix half{0.5, 0, 0, 0.5, 0, 0};
  world.SetWorldToView(half);
  world.SetFont(Record("Liberation Sans", 200, 0));
  m_ctx.SetFont(Record("Liberation Sans", 100, 0));
  world.RealizeTextFont(0, false);
  EXPECT_EQ(+world.RealizedFont().height, 100);
  const PointL w = world.MeasureText("Hamburg", -1);
  const PointL d = m_ctx.MeasureText("Hamburg", -1);
  EXPECT_EQ(w.x, d.x * 2);
  EXPECT_EQ(w.y, d.y * 2);
  // For outlines the sizes stay in world units.
  world.RealizeTextFont(0, true);
  EXPECT_EQ(+world.RealizedFont().height, 200);
}

TEST_F(TextFontTest, UnknownFacesAreDrawnInTheDefaultFace) {
  m_ctx.SetFont(Record("No Such Face Anywhere", 100));
  m_ctx.RealizeTextFont(0, false);
  EXPECT_STREQ(m_ctx.RealizedFont().faceName, "Arial");
  EXPECT_EQ(m_ctx.FontClassFound(), FOUNDCLASS_TRUETYPE);
  // Without a device there is no device text.
  EXPECT_EQ(m_ctx.TextMode(), TEXTMODE_OUTLINES);
  Engine().defaultFace = "Liberation Serif";
  // A different missing name is needed here, since the substitute found for a face is remembered
  // until another face is asked for.
  m_ctx.SetFont(Record("Another Missing Face", 100));
  m_ctx.RealizeTextFont(0, false);
  EXPECT_STREQ(m_ctx.RealizedFont().faceName, "Liberation Serif");
  // Shift-JIS requests take the Japanese default.
  FontRecord sjis = Record("Missing Japanese", 100);
  sjis.charSet = SHIFTJIS_CHARSET;
  m_ctx.SetFont(sjis);
  m_ctx.RealizeTextFont(0, false);
  // Where char is signed this byte would read as -126, so it is cast before the comparison.
  EXPECT_EQ(static_cast<uint8_t>(m_ctx.RealizedFont().faceName[0]), 0x82);
  EXPECT_EQ(+m_ctx.RealizedFont().charSet, SHIFTJIS_CHARSET);
}

TEST_F(TextFontTest, ListedFacesTakeTheirClassAndTheDevicesMode) {
  m_ctx.SetFont(Record("Liberation Sans", 100));
  EXPECT_EQ(m_ctx.RealizeTextFont(0, false), TEXTMODE_OUTLINES);
  EXPECT_EQ(m_ctx.FontClassFound(), FOUNDCLASS_TRUETYPE);
  // The natural width becomes explicit.
  EXPECT_GT(+m_ctx.RealizedFont().width, 20);
  EXPECT_LT(+m_ctx.RealizedFont().width, 80);

  auto* screen = new DeviceFontDevice(100, "Device Face");
  // Turns the printer-like device into a display, set before the context gets to see it.
  screen->m_caps.technology = DT_RASDISPLAY;
  CRenderContext ctx;
  ctx.InitWithoutDevice();
  ASSERT_TRUE(ctx.AttachDevice(screen));
  ctx.SetFlags(RCFLAG_OUTPUT | RCFLAG_DEVICE_COORDS);
  ctx.SetFont(Record("Liberation Sans", 100));
  EXPECT_EQ(ctx.RealizeTextFont(0, false), TEXTMODE_DEVICE);
  // Only the sizes change for the same face.
  ctx.SetFont(Record("Liberation Sans", 300));
  EXPECT_EQ(ctx.RealizeTextFont(0, false), TEXTMODE_DEVICE);
  EXPECT_EQ(+ctx.RealizedFont().height, 300);
}

// For a requested height of 100 the device's face is taken from 75, three quarters of it, up to
// 101, one above it; 74 and 102 fall just outside. The last case has the exact height but another
// name, which is refused as well.
TEST_F(TextFontTest, ADeviceFaceIsAcceptedNearTheRequestedHeight) {
  struct Case {
    int16_t charHeight;
    const char* face;
    bool device;
  };
  const Case cases[] = {{74, "Courier PS", false},  {75, "Courier PS", true},
                        {100, "Courier PS", true},  {101, "Courier PS", true},
                        {102, "Courier PS", false}, {100, "Other Face", false}};
  for (const Case& c : cases) {
    // Each case gets its own device and context, so that a substitute remembered from a refused
    // case cannot decide the next one.
    auto* device = new DeviceFontDevice(c.charHeight, c.face);
    CRenderContext ctx;
    ctx.InitWithoutDevice();
    ASSERT_TRUE(ctx.AttachDevice(device));
    ctx.SetFlags(RCFLAG_OUTPUT | RCFLAG_DEVICE_COORDS);
    ctx.SetFont(Record("Courier PS", 100));
    ctx.RealizeTextFont(0, false);
    if (c.device) {
      EXPECT_EQ(ctx.FontClassFound(), FOUNDCLASS_DEVICE) << c.charHeight << c.face;
      EXPECT_EQ(ctx.TextMode(), TEXTMODE_DEVICE);
      EXPECT_STREQ(ctx.RealizedFont().faceName, "Courier PS");
    } else {
      // A refused device face ends like an unknown one, in the default face.
      EXPECT_STREQ(ctx.RealizedFont().faceName, "Arial") << c.charHeight << c.face;
    }
  }
}

TEST_F(TextFontTest, RotatedTextAsksForRotatableDeviceFonts) {
  auto* device = new DeviceFontDevice(100, "Courier PS");
  CRenderContext ctx;
  ctx.InitWithoutDevice();
  ASSERT_TRUE(ctx.AttachDevice(device));
  ctx.SetFlags(RCFLAG_OUTPUT | RCFLAG_DEVICE_COORDS);
  ctx.SetFont(Record("Courier PS", 100));
  // The angle is in tenths of a degree, so this asks for 45 degrees, which the device does not
  // offer for its own fonts.
  ctx.RealizeTextFont(450, false);
  EXPECT_STREQ(ctx.RealizedFont().faceName, "Arial");
  // The substitution is remembered for the face until another face is asked for.
  ctx.SetFont(Record("Courier PS", 110));
  // Upright and at 110 the device's character height of 100 would be near enough, so only the
  // remembered substitute explains the answer.
  ctx.RealizeTextFont(0, false);
  EXPECT_STREQ(ctx.RealizedFont().faceName, "Arial");
  SetDevCap(device->m_caps, DEVCAPS_ROTATED_DEVICE_FONTS, true);
  // A new context is needed even though the device now offers rotation, because the first one
  // still holds on to the substitute.
  CRenderContext rotating;
  rotating.InitWithoutDevice();
  ASSERT_TRUE(rotating.AttachDevice(device));
  rotating.SetFlags(RCFLAG_OUTPUT | RCFLAG_DEVICE_COORDS);
  rotating.SetFont(Record("Courier PS", 100));
  rotating.RealizeTextFont(450, false);
  EXPECT_STREQ(rotating.RealizedFont().faceName, "Courier PS");
}

// The caller passes the address of its vector of names through the LPARAM, so the vector has to
// outlive the enumeration. Returning 1 asks for the next face.
int CountFace(const FontDescription* face, const FontMetrics*, int16_t, LPARAM data) {
  auto& names = *reinterpret_cast<std::vector<std::string>*>(data);
  names.emplace_back(face->record.faceName);
  return 1;
}

// Returning 0 ends the enumeration at the first face, and EnumFonts passes that 0 on as its own
// result.
int StopAtOnce(const FontDescription*, const FontMetrics*, int16_t, LPARAM) {
  return 0;
}

TEST_F(TextFontTest, EnumFontsWithoutADeviceReportsOutlineFaces) {
  std::vector<std::string> names;
  EXPECT_EQ(m_ctx.EnumFonts(&CountFace, reinterpret_cast<LPARAM>(&names), nullptr), 1);
  // Matching the size of both outline sections together shows that no listed face is dropped or
  // reported twice.
  EXPECT_EQ(names.size(), size_t(FontListSectionCount(FONTSECTION_TRUETYPE) +
                                 FontListSectionCount(FONTSECTION_ATM)));
  EXPECT_NE(std::find(names.begin(), names.end(), "Liberation Sans"), names.end());
  // Windows puts an @ before the names of faces turned for vertical writing; these are not to be
  // reported.
  for (const std::string& n : names) EXPECT_NE(n[0], '@');
  EXPECT_EQ(m_ctx.EnumFonts(&StopAtOnce, 0, nullptr), 0);
  // A family is asked of the device only.
  names.clear();
  // With a family name and no device the callback is never called and the result is 0. The names
  // are cleared beforehand so that the empty list proves it.
  EXPECT_EQ(m_ctx.EnumFonts(&CountFace, reinterpret_cast<LPARAM>(&names), "Liberation Sans"), 0);
  EXPECT_TRUE(names.empty());
}

TEST_F(TextFontTest, TheScreenNamesTheRealisedFace) {
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(screen, 0);
  {
    CRenderContext ctx;
    ASSERT_TRUE(ctx.InitFromDC(screen));
    ctx.SetFlags(RCFLAG_OUTPUT | RCFLAG_DEVICE_COORDS);
    ctx.SetFont(Record("Liberation Serif", 40));
    char face[LF_FACESIZE] = {};
    // Nothing has realised the font before this call, so asking for the face name must do so
    // itself; the text mode checked below depends on it.
    EXPECT_GT(ctx.GetTextFace(face, sizeof face), 0);
    EXPECT_STREQ(face, "Liberation Serif");
    EXPECT_EQ(ctx.TextMode(), TEXTMODE_DEVICE);
    std::vector<std::string> names;
    // The same kind of request by family name succeeds here because this context has a screen
    // device to ask.
    EXPECT_EQ(ctx.EnumFonts(&CountFace, reinterpret_cast<LPARAM>(&names), "Liberation Serif"), 1);
    EXPECT_FALSE(names.empty());
  }
  DeleteDC(screen);
}

}  // namespace
}  // namespace graphics
