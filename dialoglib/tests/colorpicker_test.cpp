// The colour picker: its conversions between the four models, the colour
// record's field orders, the children it drives and their gradients.
#include "dialoglib/colorpicker.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "dialoglib/slider.h"
#include "dialoglib/tests/owner_fixture.h"
#include "platform/platform.h"

namespace {

using namespace quilmar;
using quilmartest::Codes;
using quilmartest::OwnerTest;

ModelColor Rgb(int r, int g, int b) {
  ModelColor c;
  c.model = CPMODEL_RGB;
  c.c[0] = r, c.c[1] = g, c.c[2] = b;
  return c;
}

TEST(PickerColors, CmykTakesTheCommonPartAsBlack) {
  ModelColor k = ConvertColor(Rgb(255, 0, 0), CPMODEL_CMYK, 100);
  EXPECT_EQ(k.model, CPMODEL_CMYK);
  EXPECT_EQ(k.c[0], 0);    // cyan
  EXPECT_EQ(k.c[1], 100);  // yellow
  EXPECT_EQ(k.c[2], 100);  // magenta
  EXPECT_EQ(k.black, 0);
  k = ConvertColor(Rgb(128, 128, 128), CPMODEL_CMYK, 100);
  EXPECT_EQ(k.c[0], 0);
  EXPECT_EQ(k.c[1], 0);
  EXPECT_EQ(k.c[2], 0);
  EXPECT_EQ(k.black, 49);
  EXPECT_EQ(ToColorRef(k), RGB(130, 130, 130));
  // Half the common part at 50; none at 0; out-of-range percentages are
  // taken at the nearer end.
  k = ConvertColor(Rgb(128, 128, 128), CPMODEL_CMYK, 50);
  EXPECT_EQ(k.black, 24);
  EXPECT_EQ(k.c[0], 25);
  EXPECT_EQ(ConvertColor(Rgb(128, 128, 128), CPMODEL_CMYK, 0).black, 0);
  EXPECT_EQ(ConvertColor(Rgb(128, 128, 128), CPMODEL_CMYK, 400).black, 49);
  EXPECT_EQ(ConvertColor(Rgb(128, 128, 128), CPMODEL_CMYK, -5).black, 0);
  // Back to CMY the black returns to the three inks.
  ModelColor cmy = ConvertColor(k, CPMODEL_CMY, 100);
  EXPECT_EQ(cmy.c[0], 49);
  EXPECT_EQ(cmy.c[1], 49);
  // Cyan, yellow, magenta are red, blue, green taken away.
  ModelColor c = ConvertColor(Rgb(0, 255, 51), CPMODEL_CMY, 100);
  EXPECT_EQ(c.c[0], 100);
  EXPECT_EQ(c.c[1], 80);
  EXPECT_EQ(c.c[2], 0);
  EXPECT_EQ(ToColorRef(c), RGB(0, 255, 51));
  // Components beyond their ranges.
  EXPECT_EQ(ToColorRef(Rgb(300, -4, 128)), RGB(255, 0, 128));
}

// HSL in double precision, hue in degrees, the others in percent.
void ReferenceHsl(int r, int g, int b, double hsl[3]) {
  const double R = r / 255.0, G = g / 255.0, B = b / 255.0;
  const double high = std::max({R, G, B}), low = std::min({R, G, B});
  const double l = (high + low) / 2;
  double h = 0, s = 0;
  if (high != low) {
    const double d = high - low;
    s = l <= 0.5 ? d / (high + low) : d / (2 - high - low);
    if (high == R)
      h = (G - B) / d;
    else if (high == G)
      h = (B - R) / d + 2;
    else
      h = (R - G) / d + 4;
    h *= 60;
    if (h < 0) h += 360;
  }
  hsl[0] = h, hsl[1] = l * 100, hsl[2] = s * 100;
}

// ImageMagick's HSL of a colour (hue, saturation and lightness as
// percentages of their ranges in its text output), when it is installed.
bool MagickHsl(int r, int g, int b, double hsl[3]) {
  char command[160];
  std::snprintf(command, sizeof command,
                "convert xc:'rgb(%d,%d,%d)' -colorspace HSL txt: 2>/dev/null", r, g, b);
  FILE* p = popen(command, "r");
  if (!p) return false;
  std::string out;
  char buffer[256];
  while (std::fgets(buffer, sizeof buffer, p)) out += buffer;
  pclose(p);
  const size_t at = out.find("hsl(");
  if (at == std::string::npos) return false;
  double h, s, l;
  if (std::sscanf(out.c_str() + at, "hsl(%lf%%,%lf%%,%lf%%)", &h, &s, &l) != 3) {
    if (std::sscanf(out.c_str() + at, "hsl(%lf,%lf%%,%lf%%)", &h, &s, &l) != 3) return false;
    h = h / 360 * 100;
  }
  hsl[0] = h * 3.6, hsl[1] = l, hsl[2] = s;
  return true;
}

TEST(PickerColors, HslAgreesWithThePeersWithinOne) {
  const int colours[][3] = {{200, 100, 50}, {255, 0, 0},     {0, 255, 0},    {0, 0, 255},
                            {255, 255, 0},  {0, 255, 255},   {255, 0, 255},  {255, 255, 255},
                            {0, 0, 0},      {128, 128, 128}, {51, 102, 204}, {204, 51, 102},
                            {102, 204, 51}, {255, 128, 0},   {128, 0, 255},  {25, 25, 230}};
  bool magick = true;
  for (const auto& c : colours) {
    const ModelColor hsl = ConvertColor(Rgb(c[0], c[1], c[2]), CPMODEL_HSL, 100);
    double ref[3];
    ReferenceHsl(c[0], c[1], c[2], ref);
    double peer[3];
    const bool withMagick = magick && MagickHsl(c[0], c[1], c[2], peer);
    magick = withMagick;
    for (int i = 0; i < 3; ++i) {
      // Whole units against whole units: the peers' values to the nearest.
      double expected = std::round(ref[i]), got = hsl.c[i];
      if (i == 0 && std::abs(got - expected) > 180) got += got < expected ? 360 : -360;
      EXPECT_NEAR(got, expected, 1.0) << c[0] << "," << c[1] << "," << c[2] << " #" << i;
      if (withMagick) {
        double theirs = std::round(peer[i]);
        if (i == 0 && std::abs(got - theirs) > 180) theirs += theirs < got ? 360 : -360;
        EXPECT_NEAR(got, theirs, 1.0)
            << "ImageMagick " << c[0] << "," << c[1] << "," << c[2] << " #" << i;
      }
    }
    // And back to RGB within the truncation of percentages (3 percent).
    const COLORREF back = ToColorRef(hsl);
    EXPECT_NEAR(GetRValue(back), c[0], 8);
    EXPECT_NEAR(GetGValue(back), c[1], 8);
    EXPECT_NEAR(GetBValue(back), c[2], 8);
  }
  if (!magick) std::printf("ImageMagick is not installed: compared with the formula only\n");
}

TEST(PickerColors, TheRecordKeepsItsFieldOrders) {
  const ModelColor c = Rgb(10, 20, 30);
  PickerColor r = ToRecord(c);
  EXPECT_EQ(r.model, CPMODEL_RGB);
  EXPECT_EQ(r.field[0], 10);  // red
  EXPECT_EQ(r.field[1], 30);  // blue
  EXPECT_EQ(r.field[2], 20);  // green
  const ModelColor back = FromRecord(r);
  EXPECT_EQ(back.c[1], 20);
  EXPECT_EQ(back.c[2], 30);
}

class PickerTest : public OwnerTest {
 protected:
  PickerTest() : OwnerTest(400, 300) {}
  HWND Picker(DWORD style, const int16_t* data, int cx = 200, int cy = 160) {
    HWND h = CreateWindow("QUILMAR:COLORPICKER", "", WS_CHILD | WS_VISIBLE | style, 10, 10, cx, cy,
                          m_owner, HMENU(4), Self(), const_cast<int16_t*>(data));
    testkit::PumpMessages();
    return h;
  }
  static PickerColor Get(HWND p, int model) {
    PickerColor c{};
    SendMessage(p, CPM_GETCOLOR, WPARAM(model), LPARAM(&c));
    return c;
  }
  static void Set(HWND p, PickerColor c) { SendMessage(p, CPM_SETCOLOR, 0, LPARAM(&c)); }
};

TEST_F(PickerTest, ColoursInAndOutOfTheFourModels) {
  const int16_t cmyk[3] = {CPMODEL_CMYK, 1, 2};
  HWND p = Picker(0, cmyk);
  ASSERT_TRUE(p);
  EXPECT_EQ(SendMessage(p, CPM_GETMODEL, 0, 0), CPMODEL_CMYK);
  EXPECT_EQ(SendMessage(p, CPM_GETAXES, 0, 0), MAKELONG(1, 2));
  ASSERT_TRUE(GetDlgItem(p, 100));
  ASSERT_TRUE(GetDlgItem(p, 200));
  ASSERT_TRUE(GetDlgItem(p, 300));
  Set(p, PickerColor{CPMODEL_RGB, {255, 0, 0}, 0});
  PickerColor k = Get(p, 0);
  EXPECT_EQ(k.model, CPMODEL_CMYK);
  EXPECT_EQ(k.field[0], 0);
  EXPECT_EQ(k.field[1], 100);
  EXPECT_EQ(k.field[2], 100);
  EXPECT_EQ(k.black, 0);
  Set(p, PickerColor{CPMODEL_RGB, {128, 128, 128}, 0});
  k = Get(p, 0);
  EXPECT_EQ(k.field[0], 0);
  EXPECT_EQ(k.field[1], 0);
  EXPECT_EQ(k.field[2], 0);
  EXPECT_EQ(k.black, 49);
  EXPECT_EQ(SendMessage(GetDlgItem(p, 300), SLM_GETPOS, 0, 0), 49);
  PickerColor rgb = Get(p, CPMODEL_RGB);
  EXPECT_EQ(rgb.model, CPMODEL_RGB);
  EXPECT_EQ(rgb.field[0], 130);
  // Red, blue, green in that order.
  Set(p, PickerColor{CPMODEL_RGB, {255, 0, 255}, 0});  // red and green
  rgb = Get(p, 1);
  EXPECT_EQ(rgb.field[0], 255);
  EXPECT_EQ(rgb.field[1], 0);
  EXPECT_EQ(rgb.field[2], 255);
  // An unknown model in the record changes nothing.
  Set(p, PickerColor{9, {1, 2, 3}, 4});
  EXPECT_EQ(Get(p, 1).field[2], 255);
  EXPECT_EQ(SendMessage(p, CPM_GETCOLOR, 0, 0), 0);

  // HSL with hue on x to RGB keeps the colour and gives 0..255 everywhere.
  const int16_t hsl[3] = {CPMODEL_HSL, 1, 2};
  HWND h = Picker(0, hsl);
  HWND field = GetDlgItem(h, 100);
  EXPECT_EQ(SendMessage(field, SLM_GETRANGEX, 0, 0), MAKELONG(0, 360));
  Set(h, PickerColor{CPMODEL_RGB, {200, 50, 100}, 0});
  SendMessage(h, CPM_SETMODEL, CPMODEL_RGB, MAKELPARAM(1, 3));
  EXPECT_EQ(SendMessage(h, CPM_GETMODEL, 0, 0), CPMODEL_RGB);
  EXPECT_EQ(SendMessage(field, SLM_GETRANGEX, 0, 0), MAKELONG(0, 255));
  EXPECT_EQ(SendMessage(field, SLM_GETRANGEY, 0, 0), MAKELONG(0, 255));
  EXPECT_EQ(SendMessage(GetDlgItem(h, 200), SLM_GETRANGE, 0, 0), MAKELONG(0, 255));
  const PickerColor kept = Get(h, 0);
  EXPECT_NEAR(kept.field[0], 200, 8);
  EXPECT_NEAR(kept.field[1], 50, 8);
  EXPECT_NEAR(kept.field[2], 100, 8);
  // The same component twice gives way to a free one.
  SendMessage(h, CPM_SETMODEL, CPMODEL_CMY, MAKELPARAM(2, 2));
  EXPECT_EQ(SendMessage(h, CPM_GETAXES, 0, 0), MAKELONG(2, 1));
  EXPECT_EQ(SendMessage(h, CPM_SETMODEL, 0, MAKELPARAM(1, 2)), 0);
  EXPECT_EQ(SendMessage(h, CPM_GETMODEL, 0, 0), CPMODEL_CMY);
}

TEST_F(PickerTest, StepsAndTheChildrensNotifications) {
  HWND p = Picker(CPS_FIELD | CPS_BAR, nullptr);
  EXPECT_EQ(SendMessage(p, CPM_GETMODEL, 0, 0), CPMODEL_RGB);
  EXPECT_EQ(SendMessage(p, CPM_GETAXES, 0, 0), MAKELONG(1, 3));
  EXPECT_FALSE(GetDlgItem(p, 300));
  Set(p, PickerColor{CPMODEL_RGB, {101, 52, 7}, 0});
  SendMessage(p, CPM_SETSTEP, 10, 0);
  EXPECT_EQ(SendMessage(p, CPM_GETSTEP, 0, 0), 10);
  PickerColor c = Get(p, 0);
  EXPECT_EQ(c.field[0], 100);
  EXPECT_EQ(c.field[1], 50);
  EXPECT_EQ(c.field[2], 10);
  SendMessage(p, CPM_SETSTEP, 0, 0);
  EXPECT_EQ(SendMessage(p, CPM_GETSTEP, 0, 0), 1);
  // A drag in the field reaches the parent as the picker's own change.
  HWND field = GetDlgItem(p, 100);
  RECT r;
  GetClientRect(field, &r);
  SendMessage(field, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(r.right / 2, r.bottom / 2));
  SendMessage(field, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(r.right / 2 + 5, r.bottom / 2));
  SendMessage(field, WM_LBUTTONUP, 0, MAKELPARAM(r.right / 2 + 5, r.bottom / 2));
  EXPECT_FALSE(Codes().empty());
  EXPECT_EQ(Codes().back(), SLN_ENDCHANGE);
  const LRESULT pos = SendMessage(field, SLM_GETPOS, 0, 0);
  c = Get(p, 0);
  EXPECT_EQ(c.field[0], int16_t(LOWORD(pos)));
  EXPECT_EQ(c.field[1], int16_t(HIWORD(pos)));  // blue on the y axis
  SendMessage(field, WM_LBUTTONDBLCLK, 0, 0);
  EXPECT_EQ(Codes().back(), 5);
  EXPECT_NE(SendMessage(p, QCM_GETMINSIZE, 0, 0), 0);
}

TEST_F(PickerTest, PrecisionZeroPaintsTenBandsPerAxis) {
  const int16_t cmy[3] = {CPMODEL_CMY, 1, 2};
  HWND p = Picker(CPS_FIELD, cmy, 240, 200);
  SendMessage(p, CPM_SETPRECISION, 0, 0);
  Set(p, PickerColor{CPMODEL_CMY, {0, 0, 0}, 0});
  testkit::PumpMessages();
  HWND field = GetDlgItem(p, 100);
  RECT r;
  GetClientRect(field, &r);
  HDC dc = GetDC(field);
  auto runs = [&](bool alongX) {
    int count = 0;
    COLORREF last = COLORREF(-1);
    const int n = alongX ? r.right : r.bottom;
    for (int i = 0; i < n; ++i) {
      // A line away from the thumb, which sits at the origin.
      const COLORREF c = alongX ? GetPixel(dc, i, r.bottom - 20) : GetPixel(dc, r.right - 20, i);
      if (c != last) ++count, last = c;
    }
    return count;
  };
  // The background, the edge, the frame on either side, and ten bands.
  EXPECT_EQ(runs(true), 10 + 2 * 3);
  EXPECT_EQ(runs(false), 10 + 2 * 3);
  ReleaseDC(field, dc);
}

}  // namespace
