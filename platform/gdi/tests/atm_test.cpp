// The outline font manager stand-in, bound by name as the program binds it.
#include "win/atm.h"

#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/fontengine.h"
#include "platform/gdi/tests/gdi_test_util.h"
#include "platform/outlinefonts.h"

namespace {

// Looks the outline manager's entries up by module and procedure name, as a program would, and
// calls them through typed pointers. The tests check which faces it confirms, how it walks a glyph
// outline, and what atm.ini and the metrics file it names contain. The outline callbacks share one
// Figures, passed through the data pointer, which tallies calls and gathers points. Tests that
// need the Nimbus Sans Type 1 face skip when the font engine does not find it.
const char* const kAtmNames[] = {
    "ATMGetVersion", "ATMFontAvailable", "ATMXYShowText",  "ATMGetOutline",    "ATMFillStart",
    "ATMFillMoveTo", "ATMFillLineTo",    "ATMFillCurveTo", "ATMFillClosePath", "ATMFillEnd"};

bool HaveType1(const char* family) {
  return platform::fonts::FindFace(family, platform::fonts::FORMAT_TYPE1, FW_NORMAL, false);
}

// Tally of one outline walk. A negative stopAfter lets the walk run to its end. The counts only
// grow, so a second walk needs a fresh Figures if it is to be counted alone.
struct Figures {
  int moves = 0, lines = 0, curves = 0, closes = 0;
  std::vector<ATMFIXEDPOINT> points;
  int stopAfter = -1;
};

BOOL OnMove(const ATMFIXEDPOINT* p, LPVOID data) {
  auto* f = static_cast<Figures*>(data);
  ++f->moves;
  f->points.push_back(*p);
  // The move is counted before the test, so stopAfter = 1 refuses the very first move: moves is 1,
  // and 1 < 1 is false.
  return f->stopAfter < 0 || f->moves < f->stopAfter;
}
BOOL OnLine(const ATMFIXEDPOINT* p, LPVOID data) {
  auto* f = static_cast<Figures*>(data);
  ++f->lines;
  f->points.push_back(*p);
  return TRUE;
}
BOOL OnCurve(const ATMFIXEDPOINT* c1, const ATMFIXEDPOINT* c2, const ATMFIXEDPOINT* p,
             LPVOID data) {
  auto* f = static_cast<Figures*>(data);
  ++f->curves;
  // Control points go in with the end point, so extremes taken from points bound the control
  // polygon, not just the curve itself.
  f->points.push_back(*c1);
  f->points.push_back(*c2);
  f->points.push_back(*p);
  return TRUE;
}
BOOL OnClose(LPVOID data) {
  ++static_cast<Figures*>(data)->closes;
  return TRUE;
}

TEST(OutlineFontManager, FoundByNameWithAllTenEntries) {
  HMODULE atm = GetModuleHandle("ATM");
  ASSERT_NE(atm, 0);
  for (const char* name : kAtmNames) EXPECT_NE(GetProcAddress(atm, name), nullptr) << name;
  EXPECT_NE(GetProcAddress(atm, "atmgetoutline"), nullptr) << "names match in any case";
  auto version = reinterpret_cast<ATMGETVERSIONPROC>(GetProcAddress(atm, "ATMGetVersion"));
  EXPECT_GE(version(), 0x0300);

  // The switch outlives this test. It must go back to true, or the later tests would find no
  // module to look their entries up in.
  platform::SetAtmAvailable(false);
  EXPECT_EQ(GetModuleHandle("ATM"), 0);
  EXPECT_FALSE(platform::AtmAvailable());
  platform::SetAtmAvailable(true);
  EXPECT_NE(GetModuleHandle("ATM"), 0);
}

TEST(OutlineFontManager, ConfirmsType1FacesOnly) {
  if (!HaveType1("Nimbus Sans")) GTEST_SKIP() << "no Type 1 faces installed";
  auto available = reinterpret_cast<ATMFONTAVAILABLEPROC>(
      GetProcAddress(GetModuleHandle("ATM"), "ATMFontAvailable"));
  BOOL outline = FALSE;
  EXPECT_TRUE(available("Nimbus Sans", FW_NORMAL, 0, 0, 0, &outline));
  EXPECT_TRUE(outline);
  EXPECT_TRUE(available("Nimbus Sans", FW_BOLD, 1, 0, 0, &outline));
  // Preset to TRUE so that the FALSE seen below proves the call wrote its answer even though it
  // refused the face.
  outline = TRUE;
  EXPECT_FALSE(available("DejaVu Sans", FW_NORMAL, 0, 0, 0, &outline)) << "a TrueType face";
  EXPECT_FALSE(outline);
  EXPECT_FALSE(available("No Such Face", FW_NORMAL, 0, 0, 0, &outline));
  EXPECT_FALSE(available(nullptr, FW_NORMAL, 0, 0, 0, nullptr));
}

TEST(OutlineFontManager, OutlinesThroughTheCallbacks) {
  if (!HaveType1("Nimbus Sans")) GTEST_SKIP() << "no Type 1 faces installed";
  auto getOutline =
      reinterpret_cast<ATMGETOUTLINEPROC>(GetProcAddress(GetModuleHandle("ATM"), "ATMGetOutline"));
  // The bitmap is never looked at. The DC is there to carry the selected font, which decides whose
  // outline is returned.
  gditest::MemDC m(4, 4, 32);
  HFONT font = CreateFont(-1000, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "Nimbus Sans");
  HGDIOBJ old = SelectObject(m.dc, font);
  // One em is 1000 units, y down as the program asks for it.
  ATMFIXEDMATRIX mx{1000 << 16, 0, 0, -(1000 << 16), 0, 0};
  Figures o;
  EXPECT_EQ(getOutline(m.dc, 'O', &mx, &OnMove, &OnLine, &OnCurve, &OnClose, &o), ATM_NOERR);
  // An O has an outer and an inner contour, so each is opened and closed once.
  EXPECT_EQ(o.moves, 2);
  EXPECT_EQ(o.closes, 2);
  EXPECT_GT(o.curves, 4);
  // With y down, points above the baseline are negative and the top is the minimum. Coordinates
  // are 16.16 fixed point, so 740 units up is stored as -740 * 65536 = -48496640.
  int32_t top = 0, bottom = INT32_MIN;
  for (const ATMFIXEDPOINT& p : o.points) {
    top = std::min(top, p.y);
    bottom = std::max(bottom, p.y);
  }
  EXPECT_NEAR(top / 65536.0, -740, 30) << "the top of the O lies above the baseline";
  // Positive means below the baseline: a round letter dips slightly under it.
  EXPECT_NEAR(bottom / 65536.0, 12, 20);

  // A callback answering FALSE stops the walk.
  Figures stop;
  stop.stopAfter = 1;
  EXPECT_EQ(getOutline(m.dc, 'O', &mx, &OnMove, &OnLine, &OnCurve, &OnClose, &stop), ATM_CANCELLED);
  EXPECT_EQ(stop.moves, 1);
  EXPECT_EQ(getOutline(m.dc, 'O', nullptr, &OnMove, &OnLine, &OnCurve, &OnClose, &o),
            ATM_BADPARAMETER);

  // A TrueType face is not the manager's.
  HFONT tt = CreateFont(-1000, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "DejaVu Sans");
  SelectObject(m.dc, tt);
  EXPECT_EQ(getOutline(m.dc, 'O', &mx, &OnMove, &OnLine, &OnCurve, &OnClose, &o), ATM_INVALIDFONT);
  SelectObject(m.dc, old);
  DeleteObject(font);
  DeleteObject(tt);
}

uint32_t Le32(const std::string& s, size_t at) {
  // Each char goes through uint8_t first. Where char is signed, a byte such as 0x80 would
  // otherwise widen to 0xFFFFFF80 and spoil the higher bytes. The caller must make sure that at +
  // 3 is inside the string.
  return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 |
         uint32_t(uint8_t(s[at + 2])) << 16 | uint32_t(uint8_t(s[at + 3])) << 24;
}

TEST(OutlineFontManager, AtmIniListsTheInstalledFacesWithMetricsFiles) {
  if (!HaveType1("Nimbus Sans")) GTEST_SKIP() << "no Type 1 faces installed";
  ASSERT_TRUE(platform::BuildAtmIni());
  char value[256];
  ASSERT_GT(GetPrivateProfileString("Fonts", "Nimbus Sans", "", value, sizeof value, "atm.ini"), 0);
  std::string v = value;
  size_t comma = v.find(',');
  ASSERT_NE(comma, std::string::npos);
  // The entry holds two paths, metrics file first and font file second, split at the first comma.
  std::string pfm = v.substr(0, comma), pfb = v.substr(comma + 1);
  EXPECT_EQ(pfb.substr(pfb.size() - 4), ".pfb");
  EXPECT_GT(
      GetPrivateProfileString("Fonts", "Nimbus Sans,BOLD", "", value, sizeof value, "atm.ini"), 0);
  EXPECT_GT(GetPrivateProfileString("Fonts", "Nimbus Sans,BOLDITALIC", "", value, sizeof value,
                                    "atm.ini"),
            0);
  EXPECT_EQ(GetPrivateProfileString("Fonts", "DejaVu Sans", "", value, sizeof value, "atm.ini"), 0);

  std::string host;
  // The entry holds a DOS path, which has to be turned into a host path before the test can read
  // the file.
  ASSERT_TRUE(platform::DosToHostPath(pfm, platform::NameCodePage::Ansi, host, nullptr));
  std::string bytes = testkit::ReadHostFile(host);
  // Guards the reads at fixed offsets below, the highest of which is 140.
  ASSERT_GT(bytes.size(), 147u);
  EXPECT_EQ(Le32(bytes, 2), bytes.size());
  uint16_t driverInfo = uint16_t(uint8_t(bytes[139]) | uint8_t(bytes[140]) << 8);
  uint16_t extents = uint16_t(uint8_t(bytes[123]) | uint8_t(bytes[124]) << 8);
  ASSERT_LT(driverInfo, bytes.size());
  // c_str() ends in a zero byte, so the comparison stops inside the buffer once driverInfo is
  // known to be below the size.
  EXPECT_STREQ(bytes.c_str() + driverInfo, "NimbusSans-Regular");
  // Widths take two bytes each. Characters 32 to 255 need 224 * 2 = 448 bytes, so the 512 checked
  // here cover the lookups below.
  ASSERT_LE(size_t(extents) + 512, bytes.size());
  int first = uint8_t(bytes[95]), last = uint8_t(bytes[96]);
  EXPECT_EQ(first, 32);
  EXPECT_EQ(last, 255);
  // The space and the capital H of the Helvetica metrics: 278 and 722.
  auto width = [&](int c) {
    // The table starts at the first character, not at 0: 'H' is 72, so its width lies (72 - 32) *
    // 2 = 80 bytes in.
    size_t at = extents + size_t(c - first) * 2;
    return int(uint8_t(bytes[at]) | uint8_t(bytes[at + 1]) << 8);
  };
  EXPECT_EQ(width(' '), 278);
  EXPECT_EQ(width('H'), 722);
}

}  // namespace
