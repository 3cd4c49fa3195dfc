// The CGM export device through the stand-in CGI library and filter: the filter switches,
// the value tables, and pictures read back element by element from the file written.
#include "translate/cgm/cgidevice.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "foundation/format.h"
#include "geometry/path.h"
#include "graphics/fontrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/pathcollection.h"
#include "graphics/tests/enginesession.h"
#include "imaging/dibimage.h"
#include "platform/display.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "translate/cgm/cgibinding.h"
#include "translate/tests/cgmreader.h"

namespace translate {
namespace {

using geometry::PointL;
using graphics::MakeRgbColor;
using test::CgmElement;
using test::ReadCgmElements;

// A filter is known by its file name alone, without regard to case or folder: EMCGM9.FLT and
// C:\FILTERS\emcgm9.flt give the same ten switches.
TEST(CgiSwitches, FilterNamesClearTheirSwitches) {
  struct Case {
    const char* file;
    int16_t drwGradient;
    const char* expected;  // switch 0 first
  };
  // Reading the strings from switch 0, emcgm9 clears 0, 1, 2 and 4. For emdrw9 the second argument
  // decides switch 1: at 0 it stays on, at 1 it is cleared. A name with no entry, or an empty one,
  // leaves all ten on.
  const Case cases[] = {
      {"EMCGM9.FLT", 0, "0001011111"}, {"C:\\FILTERS\\emcgm9.flt", 0, "0001011111"},
      {"emdrw9.flt", 0, "0111111011"}, {"emdrw9.flt", 1, "0011111011"},
      {"emdxf9.flt", 0, "0010000110"}, {"emcgx9.flt", 0, "1111111111"},
      {"", 0, "1111111111"},
  };
  for (const Case& c : cases) {
    const CgiFilterSwitches s = CgiSwitchesForFilter(c.file, c.drwGradient, 0);
    std::string got;
    for (int16_t v : s.on) got += v ? '1' : '0';
    EXPECT_EQ(got, c.expected) << c.file;
  }
  EXPECT_EQ(CgiMarginForFilter("EMCGM9.FLT"), 100);
  EXPECT_EQ(CgiMarginForFilter("emwmf9.flt"), 100);
  EXPECT_EQ(CgiMarginForFilter("emdrw9.flt"), 1);
}

TEST(CgiValues, LineTypesCapsJoinsAndHatches) {
  // The types do not follow the order of the styles: 2 and 5 share type 3 while 6 and 14 share
  // type 4. Style 43 still has a type, and 44 is past the table and gives 0.
  const std::pair<int32_t, int16_t> styles[] = {{0, 1},  {1, 2}, {7, 2},  {5, 3},  {2, 3},
                                                {14, 4}, {6, 4}, {20, 5}, {43, 5}, {44, 0}};
  for (auto [style, type] : styles) EXPECT_EQ(CgiLineTypeOfStyle(style), type) << style;
  // The cap comes from bits 3-5 and the join from bits 0-2: a round join is no round cap.
  EXPECT_EQ(CgiCapOfPen(0x08), 0);
  // 0x10 holds 2 in bits 3-5 and gives cap 2; 0x01 leaves those bits zero and gives cap 1.
  EXPECT_EQ(CgiCapOfPen(0x10), 2);
  EXPECT_EQ(CgiCapOfPen(0x01), 1);
  EXPECT_EQ(CgiJoinOfPen(0x01), 2);
  EXPECT_EQ(CgiJoinOfPen(0x02), 0);
  // 0x08 sets a cap bit and leaves bits 0-2 zero, so the join is the one for zero, 1.
  EXPECT_EQ(CgiJoinOfPen(0x08), 1);

  // Angles are in tenths of a degree, so 900 is a right angle; a nonzero dash marks a broken line.
  auto entry = [](int16_t angle, int16_t dash = 0) {
    graphics::HatchEntry e;
    e.angle = angle;
    e.dash = dash;
    return e;
  };
  // Indices 1 to 6 are the standard CGM hatches: 0 with 900 is the cross, 5, and 2700 is as
  // vertical as 900, so 2. What no standard hatch matches gets a negative index, in which the dash
  // counts: -1 for plain lines at 0 and 100, -17 for a dashed 450. No entries, or three, fall back
  // to 1.
  const std::vector<std::pair<std::vector<graphics::HatchEntry>, int32_t>> hatches = {
      {{entry(0), entry(900)}, 5},
      {{entry(450), entry(1350)}, 6},
      {{entry(2700)}, 2},
      {{entry(450, 1)}, -17},
      {{entry(450)}, 3},
      {{entry(1350)}, 4},
      {{entry(0), entry(100)}, -1},
      {{entry(450, 1), entry(500, 2)}, -33},
      {{entry(0), entry(1), entry(2)}, 1},
      {{}, 1},
  };
  for (const auto& [entries, index] : hatches)
    EXPECT_EQ(CgiHatchIndex(entries.data(), uint16_t(entries.size())), index);
  // Only the style is set here, so the cross, 5, is reached without the caller giving any angles.
  graphics::HatchEntry standard[2];
  standard[0].style = standard[1].style = 4;
  EXPECT_EQ(CgiHatchIndex(standard, 2), 5);
}

TEST(CgiValues, UnderlineModes) {
  using graphics::FONTSTYLE_STRIKEOUT;
  using graphics::FONTSTYLE_UNDERLINE;
  // The two modes add up: underline is 2, strikeout 4, both 6. Italic contributes nothing.
  EXPECT_EQ(CgiUnderlineMode(FONTSTYLE_UNDERLINE | FONTSTYLE_STRIKEOUT), 6);
  EXPECT_EQ(CgiUnderlineMode(FONTSTYLE_STRIKEOUT), 4);
  EXPECT_EQ(CgiUnderlineMode(FONTSTYLE_UNDERLINE | graphics::FONTSTYLE_ITALIC), 2);
  EXPECT_EQ(CgiUnderlineMode(graphics::FONTSTYLE_ITALIC), 0);
}

TEST(CgiValues, CgmFontNames) {
  // The family number picks the prefix, and family 0 drops the colon with it. Weight words come
  // from ranges: 450 still counts as regular and adds none, 500 is MEDIUM.
  EXPECT_EQ(CgmFontName(2, 700, true, "Arial"), "SWISS:[Arial] BOLD ITALIC");
  EXPECT_EQ(CgmFontName(1, 450, false, "Times"), "ROMAN:[Times]");
  EXPECT_EQ(CgmFontName(3, 500, false, "Courier"), "MODERN:[Courier] MEDIUM");
  EXPECT_EQ(CgmFontName(0, 950, false, "X"), "[X] ULTRA-BOLD");
  // The face is cut to 32 characters, so 40 letters come out as 32; a weight of 50 adds no word.
  EXPECT_EQ(CgmFontName(5, 50, false, std::string(40, 'a').c_str()),
            "ORNAM:[" + std::string(32, 'a') + "]");
}

// Each test fills an exchange block, opens a device on its handle, draws, and then closes the
// device to read the elements back from the file. The device must be released before the file is
// read, because the elements that end the metafile are there only afterwards. A pointer returned
// by Open is not to be used after Close.
class CgiDevice : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    platform::ClearMessageBoxScript();
    // The box count runs on from test to test, so tests compare with the count taken here and not
    // with zero.
    m_boxes = platform::MessageBoxCount();
  }
  void TearDown() override {
    platform::ClearMessageBoxScript();
    // This frees the last block only. A test that makes a second block must free the first itself,
    // since Block writes the new handle over m_handle.
    if (m_handle) GlobalFree(m_handle);
  }

  // A block for the filter into C:\OUT.CGM: black, white and red, one font, scale 1.
  FilterExchangeBlock& Block(const char* filter = "EMCGM9.FLT",
                             const char* output = "C:\\OUT.CGM") {
    // GMEM_ZEROINIT matters: the fields not set below, such as the first two extents, are read as
    // zero.
    m_handle = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(FilterExchangeBlock));
    auto* b = static_cast<FilterExchangeBlock*>(GlobalLock(m_handle));
    std::strcpy(b->filterFile, filter);
    std::strcpy(b->outputFile, output);
    b->penWidths = 1;
    b->gradients = 1;
    b->colorCount = 3;
    // The block points at the fixture's own arrays. They are declared before m_device, so they are
    // destroyed after it and outlive the device.
    b->colors = m_colors;
    b->fontCount = 1;
    b->fonts = m_fonts;
    b->extents[2] = 10000;
    b->extents[3] = 8000;
    b->scale = 1.0;
    b->page[0] = 480;
    b->page[1] = 480;
    GlobalUnlock(m_handle);
    return *b;
  }
  CCgiDevice* Open(const char* filter = "EMCGM9.FLT", const char* output = "C:\\OUT.CGM") {
    Block(filter, output);
    auto* device = foundation::TryNewShared<CCgiDevice>(m_handle);
    m_device.Set(device);
    device->Open();
    return device;
  }
  // Reads OUT.CGM whatever output name was given to Open, so it suits only tests that keep the
  // default name.
  std::vector<CgmElement> Close() {
    m_device.Release();
    return ReadCgmElements(testkit::ReadHostFile(testkit::DriveC("OUT.CGM")));
  }
  // cls and id are the CGM element class and number: class 0 delimits the metafile, pictures and
  // figures, 4 draws, 5 sets attributes, 6 holds escapes.
  static size_t Count(const std::vector<CgmElement>& e, int cls, int id) {
    size_t n = 0;
    for (const CgmElement& x : e) n += x.cls == cls && x.id == id;
    return n;
  }
  // The result points into the vector passed in and is null when nothing matches. It goes stale
  // once that vector is assigned again.
  static const CgmElement* First(const std::vector<CgmElement>& e, int cls, int id) {
    for (const CgmElement& x : e)
      if (x.cls == cls && x.id == id) return &x;
    return nullptr;
  }
  graphics::DrawState State(const graphics::CInteriorFill* fill, const graphics::CLineFill* line) {
    graphics::DrawState s;
    s.fill = fill;
    s.line = line;
    return s;
  }

  int m_boxes = 0;
  HGLOBAL m_handle = 0;
  // Three values to a colour, so red starts at m_colors[6] and is entry 2.
  int32_t m_colors[9] = {0, 0, 0, 255, 255, 255, 255, 0, 0};
  const char* m_fonts[1] = {"SWISS:[Arial]"};
  foundation::CountedRef<CCgiDevice> m_device;
  graphics::CSolidFill m_red{MakeRgbColor(255, 0, 0)};
  graphics::CSolidLineFill m_black{MakeRgbColor(0, 0, 0)};
};

TEST_F(CgiDevice, OpensThePictureInOrderWithTheCapabilities) {
  CCgiDevice* d = Open();
  EXPECT_EQ(d->m_caps.flags[0], 0xFF);
  EXPECT_EQ(d->m_caps.flags[1], 0xA5);  // no clip paths for this filter
  EXPECT_EQ(d->m_caps.flags[2], 0xAE);
  EXPECT_EQ(d->m_caps.horzRes, 32767);
  EXPECT_EQ(d->m_caps.logPixelsX, 25400);
  EXPECT_EQ(d->State().margin, 100);
  const std::vector<CgmElement> e = Close();
  ASSERT_GE(e.size(), 12u);
  // Metafile, picture "PICTURE 1", metric scaling, extent with the margin, white.
  EXPECT_EQ(e[0].cls, 0);
  EXPECT_EQ(e[0].id, 1);
  const CgmElement* fonts = First(e, 1, 13);
  ASSERT_TRUE(fonts);
  EXPECT_EQ(fonts->String(0), "SWISS:[Arial]");
  const CgmElement* pic = First(e, 0, 3);
  ASSERT_TRUE(pic);
  EXPECT_EQ(pic->String(0), "PICTURE 1");
  const CgmElement* extent = First(e, 2, 6);
  ASSERT_TRUE(extent);
  // I16 takes a byte offset, and coordinates are two bytes. The block's 10000 by 8000 grows by the
  // margin of 100 on every side, giving -100 to 10100 and -100 to 8100. The larger y belongs to
  // the first, lower left corner, so y grows downwards.
  EXPECT_EQ(extent->I16(0), -100);
  EXPECT_EQ(extent->I16(2), 8100);
  EXPECT_EQ(extent->I16(4), 10100);
  EXPECT_EQ(extent->I16(6), -100);
  const CgmElement* back = First(e, 2, 7);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->bytes, (std::vector<uint8_t>{255, 255, 255}));
  EXPECT_EQ(Count(e, 0, 4), 1u);
  EXPECT_EQ(e.back().cls, 0);
  EXPECT_EQ(e.back().id, 2);
  EXPECT_EQ(platform::MessageBoxCount(), m_boxes);
}

TEST_F(CgiDevice, AFilterOffNoSwitchTableTakesClipPaths) {
  CCgiDevice* d = Open("EMCGX9.FLT");
  // Compared with the 0xA5 of the cgm filter, bit 1 is added: clip paths are taken.
  EXPECT_EQ(d->m_caps.flags[1], 0xA7);
  EXPECT_EQ(d->State().margin, 1);
  Close();
}

TEST_F(CgiDevice, AnEmptyOutputNameIsToldAndTheExportGoesOn) {
  // One answer is queued for each of the two boxes expected, the empty name's and the library's.
  platform::ScriptMessageBoxAnswer(IDOK);
  platform::ScriptMessageBoxAnswer(IDOK);
  Open("EMCGM9.FLT", "");
  // The library then has no device to begin the picture on, which it says too.
  EXPECT_EQ(platform::MessageBoxCount(), m_boxes + 2);
  EXPECT_EQ(platform::LastMessageBoxText(), "ERROR: C_BeginPic");
  EXPECT_EQ(platform::LastMessageBoxCaption(), "exp_file.c");
  // Released directly instead of through Close, because this device was given no file to read
  // back.
  m_device.Release();
}

TEST_F(CgiDevice, CirclesEllipsesAndClosedBeziers) {
  CCgiDevice* d = Open();
  // An ASSERT inside the lambda leaves the lambda alone and the test runs on; the element counts
  // further down then show the missing shape.
  auto ellipse = [&](int32_t w, int32_t h) {
    geometry::Path path;
    geometry::PathPiece* p = geometry::AddPathPiece(path);
    ASSERT_TRUE(p);
    ASSERT_TRUE(geometry::SetEllipsePathPiece({1000, 1000, 1000 + w, 1000 + h}, *p));
    d->FillPath(path, State(&m_red, &m_black));
  };
  // Sides of 2000 and 2003 still count as a circle, while 2000 and 2004 make an ellipse. This pair
  // holds the tolerance in place from both sides.
  ellipse(2000, 2003);
  ellipse(2000, 2004);
  geometry::Path bezier;
  // Seven points make two cubic pieces, which share the fourth point; the last equals the first
  // and closes the curve.
  const PointL points[7] = {{0, 0}, {100, 0}, {200, 100}, {200, 200}, {100, 300}, {0, 200}, {0, 0}};
  geometry::PathPiece* b = geometry::AddPathPiece(bezier);
  ASSERT_TRUE(b);
  ASSERT_TRUE(geometry::SetBezierPathPiece(points, 7, 1, 3, *b));
  d->FillPath(bezier, State(&m_red, &m_black));
  const std::vector<CgmElement> e = Close();
  EXPECT_EQ(Count(e, 4, 12), 1u);  // circle
  EXPECT_EQ(Count(e, 4, 17), 1u);  // ellipse
  const CgmElement* circle = First(e, 4, 12);
  ASSERT_TRUE(circle);
  EXPECT_EQ(circle->I16(4), 1000);  // the radius, half the width
  // The Bezier between a figure's begin and end.
  size_t at = 0;
  while (at < e.size() && !(e[at].cls == 4 && e[at].id == 26)) ++at;
  ASSERT_LT(at, e.size());
  // Searches outwards from the curve, back to the nearest begin figure and on to the nearest end
  // figure.
  size_t begin = at, end = at;
  while (begin > 0 && !(e[begin].cls == 0 && e[begin].id == 8)) --begin;
  while (end < e.size() && !(e[end].cls == 0 && e[end].id == 9)) ++end;
  // Without a begin figure the search stops at element 0, the begin of the metafile, whose id is
  // 1, and this check fails.
  EXPECT_EQ(e[begin].id, 8);
  ASSERT_LT(end, e.size());
  // Red (entry 2 of the table) comes out as its colour.
  bool red = false;
  for (const CgmElement& x : e)
    red = red || (x.cls == 5 && x.id == 23 && x.bytes == std::vector<uint8_t>{255, 0, 0});
  EXPECT_TRUE(red);
}

// The centre is given in percent of the shape's box. Start and end differ, so a fill reduced to
// its first colour can be told by its red.
graphics::GradientSpec Gradient(uint16_t kind, uint8_t cx, uint8_t cy) {
  graphics::GradientSpec spec;
  spec.kind = kind;
  spec.centreX = cx;
  spec.centreY = cy;
  spec.start = MakeRgbColor(255, 0, 0);
  spec.end = MakeRgbColor(255, 255, 255);
  return spec;
}

// An ASSERT cannot be used in a function that returns a value. If the piece cannot be added, the
// path comes back empty and the caller's checks on the elements fail.
geometry::Path RectPath(const geometry::BoundsL& r) {
  geometry::Path path;
  geometry::PathPiece* p = geometry::AddPathPiece(path);
  if (p) (void)geometry::SetRectPathPiece(r, *p);
  return path;
}

TEST_F(CgiDevice, GradientsAreInterpolatedOrSolidByTheSwitches) {
  const graphics::CGradientFill circular(Gradient(1, 50, 50));
  CCgiDevice* d = Open("EMCGX9.FLT");
  d->FillPath(RectPath({0, 0, 1000, 600}), State(&circular, nullptr));
  std::vector<CgmElement> e = Close();
  const CgmElement* interp = First(e, 5, 43);
  ASSERT_TRUE(interp);
  // Elliptical, centred at 50 %: the far corner (x1, y1) is the second point.
  EXPECT_EQ(interp->I16(0), 2);
  // Half of 1000 by 600 puts the centre at 500, 300.
  EXPECT_EQ(interp->I16(2), 500);
  EXPECT_EQ(interp->I16(4), 300);
  EXPECT_EQ(interp->I16(6), 1000);
  EXPECT_EQ(interp->I16(12), 600);
  // The geometry element takes effect only under interior style 6, interpolated, so the style has
  // to be written as well.
  bool interpolated = false;
  for (const CgmElement& x : e)
    interpolated = interpolated || (x.cls == 5 && x.id == 22 && x.I16(0) == 6);
  EXPECT_TRUE(interpolated);

  // The gradients switch off: the first colour, solid.
  m_device.Release();
  GlobalFree(m_handle);
  // The switch has to change after the block is filled and before the device opens, so the steps
  // of Open are written out here.
  Block("EMCGX9.FLT").gradients = 0;
  auto* solid = foundation::TryNewShared<CCgiDevice>(m_handle);
  m_device.Set(solid);
  solid->Open();
  // The device still reports that it draws the fill itself, though the gradient becomes a solid
  // colour.
  EXPECT_EQ(solid->SelectAttributes(&circular, nullptr, 0), graphics::DEVICE_DRAWS_FILL);
  solid->FillPath(RectPath({0, 0, 1000, 600}), State(&circular, nullptr));
  e = Close();
  EXPECT_EQ(Count(e, 5, 43), 0u);
  // The end of the picture and the end of the metafile follow, so the last drawing is third from
  // the end. The size test keeps the index from wrapping, and -1 matches no class.
  EXPECT_EQ(e.size() > 2 ? e[e.size() - 3].cls : -1, 4);  // the rectangle, last before the end
  bool red = false;
  for (const CgmElement& x : e)
    red = red || (x.cls == 5 && x.id == 23 && x.bytes == std::vector<uint8_t>{255, 0, 0});
  EXPECT_TRUE(red);
}

TEST_F(CgiDevice, TextTakesItsFontHeightOrientationAndBaseline) {
  CCgiDevice* d = Open();
  graphics::FontRecord font;
  font.height = 200;
  font.weight = 400;
  std::strcpy(font.faceName, "Arial");
  graphics::DrawState state = State(&m_red, nullptr);
  state.font = &font;
  TEXTMETRIC tm{};
  // The metrics must be asked for while the device is open; the expected baseline and height below
  // are worked out from them.
  d->GetTextMetrics(tm, state);
  char face[33] = "";
  d->GetTextFace(face, 32, state);
  d->TextOut("Ink", 3, {1000, 2000}, nullptr, nullptr, state);
  const std::vector<CgmElement> e = Close();
  const CgmElement* text = First(e, 4, 4);
  ASSERT_TRUE(text);
  // At escapement 0 the baseline is the anchor moved down by the ascent.
  EXPECT_EQ(text->I16(0), 1000);
  EXPECT_EQ(text->I16(2), 2000 + tm.tmAscent);
  // Bytes 0 to 3 are the point and 4 to 5 the final flag, so the string starts at 6.
  EXPECT_EQ(text->String(6), "Ink");
  const CgmElement* orientation = First(e, 5, 16);
  ASSERT_TRUE(orientation);
  EXPECT_EQ(orientation->I16(0), 0);
  // The up vector is 0, -100, negative because y grows downwards, and the base vector 100, 0 runs
  // to the right.
  EXPECT_EQ(orientation->I16(2), -100);
  EXPECT_EQ(orientation->I16(4), 100);
  EXPECT_EQ(orientation->I16(6), 0);
  const CgmElement* height = First(e, 5, 15);
  ASSERT_TRUE(height);
  // The character height is 0.92 of the font height without internal leading: 200 would give 184.
  EXPECT_EQ(height->I16(0), int16_t(std::lround(0.92 * (tm.tmHeight - tm.tmInternalLeading))));
  // "SWISS:[Arial]" is the list's only font: it is chosen when the face the device found is
  // Arial of the swiss family.
  const std::string name =
      CgmFontName(int16_t((tm.tmPitchAndFamily >> 4) & 0x0F), 400, false, face);
  // The high four bits of tmPitchAndFamily are the family number CgmFontName takes, 2 for swiss.
  // The face found depends on the installed fonts, so the expected count follows it.
  EXPECT_EQ(Count(e, 5, 10), name == "SWISS:[Arial]" ? 1u : 0u) << name;
}

TEST_F(CgiDevice, AFontOffTheListKeepsTheFontIndex) {
  CCgiDevice* d = Open();
  d->SetCgiFontClass(2, 0, 400, "Arial");
  d->SetCgiFontClass(1, 0, 400, "Nowhere");
  EXPECT_EQ(d->State().fontName, "SWISS:[Arial]");
  const std::vector<CgmElement> e = Close();
  // Only the first call writes a font index, and it counts from 1. The second finds no match and
  // leaves both the index and the name alone.
  ASSERT_EQ(Count(e, 5, 10), 1u);
  EXPECT_EQ(First(e, 5, 10)->I16(0), 1);
}

TEST_F(CgiDevice, CircularArcsGoByTheirCentreAndOneBitImagesTakeTheirTwoColours) {
  CCgiDevice* d = Open();
  geometry::Path arc;
  geometry::PathPiece* p = geometry::AddPathPiece(arc);
  ASSERT_TRUE(p);
  // A box of 1000 by 1002 still passes as circular, so the arc is written by centre and radius,
  // 500, and not as an elliptical one.
  ASSERT_TRUE(geometry::SetArcPathPiece({0, 0, 1000, 1002}, {1000, 500}, {500, 0}, 0, 0, 1, *p));
  d->FillPath(arc, State(&m_red, &m_black));

  const graphics::ColorSpec two[2] = {MakeRgbColor(0, 0, 200), MakeRgbColor(250, 250, 0)};
  const uint8_t bits[8] = {0x80, 0, 0, 0, 0x40, 0, 0, 0};  // rows bottom-up, 4 bytes each
  auto dib = std::make_unique<imaging::DibImage>();
  ASSERT_TRUE(imaging::InitDibImage(2, 2, 1, bits, two, 0, 0, 0, 0, 0, 0, *dib));
  const graphics::ImageRef image = graphics::MakeImageRef(std::move(dib));
  // The all-zero source rectangle stands for the whole image: both rows and both pixels come out.
  d->StretchImage({0, 0, 200, 200}, image, {0, 0, 0, 0}, SRCCOPY, State(nullptr, nullptr));
  const std::vector<CgmElement> e = Close();
  // A pie through the centre: circular arc centre close, close type pie.
  const CgmElement* pie = First(e, 4, 16);
  ASSERT_TRUE(pie);
  EXPECT_EQ(pie->I16(12), 500);  // the radius
  EXPECT_EQ(pie->I16(14), 0);
  // Two one-row cell arrays in the image's own two colours: the top row (stored last) first.
  ASSERT_EQ(Count(e, 4, 9), 2u);
  // Three corner points, the two cell counts, the colour precision and the row mode fill bytes 0
  // to 19; two pixels of three bytes follow.
  std::vector<std::vector<uint8_t>> rows;
  for (const CgmElement& x : e)
    if (x.cls == 4 && x.id == 9) rows.emplace_back(x.bytes.begin() + 20, x.bytes.begin() + 26);
  // The top row is 0x40, bits 01: a clear pixel in the first colour, then a set one in the second.
  // The bottom row, 0x80, is the reverse.
  EXPECT_EQ(rows[0], (std::vector<uint8_t>{0, 0, 200, 250, 250, 0}));
  EXPECT_EQ(rows[1], (std::vector<uint8_t>{250, 250, 0, 0, 0, 200}));
}

TEST_F(CgiDevice, LongPolylinesAreReducedFromACopy) {
  CCgiDevice* d = Open();
  std::vector<PointL> points;
  // The points zigzag by 2 units, so no three neighbours lie on a line, and 3000 of them can come
  // under 2048 only if the reduction allows a small deviation.
  for (int32_t i = 0; i < 3000; ++i) points.push_back({i, (i % 2) * 2});
  const std::vector<PointL> before = points;
  d->DrawPolyline(points.data(), uint16_t(points.size()), 0, State(nullptr, &m_black));
  EXPECT_EQ(points, before);
  const std::vector<CgmElement> e = Close();
  const CgmElement* line = First(e, 4, 1);
  ASSERT_TRUE(line);
  EXPECT_LE(line->bytes.size() / 4, 2048u);
}

// The squares span 0 to 2000 and 3000 to 5000 across, so they never touch and stay two separate
// outlines.
geometry::Path TwoSquares() {
  geometry::Path path;
  for (int32_t x : {0, 3000}) {
    geometry::PathPiece* p = geometry::AddPathPiece(path);
    if (p) (void)geometry::SetRectPathPiece({x, 0, x + 2000, 2000}, *p);
  }
  return path;
}

// The escape 0xFFD1 is left out, so a picture without clips gives an empty list. The cast is
// needed because I16 is signed and reads that code as -47.
std::vector<int16_t> Escapes(const std::vector<CgmElement>& e) {
  std::vector<int16_t> codes;
  for (const CgmElement& x : e)
    if (x.cls == 6 && x.id == 1 && x.I16(0) != int16_t(0xFFD1)) codes.push_back(x.I16(0));
  return codes;
}

TEST_F(CgiDevice, SeveralPiecesAreBandsAndOutlinesOrOneFigureByTheFilter) {
  // The cgm filter writes no figures: the interior as band polygons without edges, then each
  // outline over a hollow interior.
  CCgiDevice* d = Open();
  d->FillPath(TwoSquares(), State(&m_red, &m_black));
  std::vector<CgmElement> e = Close();
  EXPECT_EQ(Count(e, 0, 8), 0u);
  EXPECT_GE(Count(e, 4, 7), 2u);
  EXPECT_EQ(Count(e, 4, 11), 2u);
  size_t firstRect = 0;
  while (firstRect < e.size() && !(e[firstRect].cls == 4 && e[firstRect].id == 11)) ++firstRect;
  // Every interior style overwrites the flag, so after the loop it tells of the last style set
  // before the first outline.
  bool hollow = false;
  for (size_t i = 0; i < firstRect; ++i)
    if (e[i].cls == 5 && e[i].id == 22) hollow = e[i].I16(0) == 0;
  EXPECT_TRUE(hollow);

  // Every switch on: one figure of both pieces.
  m_device.Release();
  GlobalFree(m_handle);
  d = Open("EMCGX9.FLT");
  d->FillPath(TwoSquares(), State(&m_red, &m_black));
  e = Close();
  EXPECT_EQ(Count(e, 0, 8), 1u);
  EXPECT_EQ(Count(e, 0, 9), 1u);
  EXPECT_EQ(Count(e, 4, 11), 2u);
  EXPECT_EQ(Count(e, 4, 7), 0u);
}

TEST_F(CgiDevice, ClipsAreEscapesWhereTheFilterTakesThem) {
  graphics::PathCollection clip;
  ASSERT_TRUE(graphics::InitPathCollection(graphics::PATHCOLL_AREAS, 1, clip));
  ASSERT_TRUE(graphics::AddPathToCollection(TwoSquares(), nullptr, clip));
  CCgiDevice* d = Open();
  // 0 says the clip was not taken: no escape is written, and no PopClip follows.
  EXPECT_EQ(d->PushClip(clip, State(nullptr, nullptr)), 0);
  EXPECT_TRUE(Escapes(Close()).empty());
  m_device.Release();
  GlobalFree(m_handle);
  d = Open("EMCGX9.FLT");
  EXPECT_EQ(d->PushClip(clip, State(nullptr, nullptr)), 1);
  EXPECT_EQ(d->PopClip(), 1);
  const std::vector<CgmElement> e = Close();
  EXPECT_EQ(Escapes(e), (std::vector<int16_t>{int16_t(0x800B), int16_t(0x800C), int16_t(0x800D),
                                              int16_t(0x800D)}));
  EXPECT_EQ(Count(e, 4, 11), 2u);  // the clip's outline between its escapes
}

TEST_F(CgiDevice, HatchesAndImageTilesBecomeHatchAndPatternInteriors) {
  // The first entry keeps its default angle and the second is at 900, the pair that CgiHatchIndex
  // turns into the cross, 5.
  graphics::HatchEntry cross[2];
  cross[1].angle = 900;
  graphics::CPatternFill hatch(cross, 2, MakeRgbColor(255, 0, 0), MakeRgbColor(255, 255, 255));
  graphics::CImageFill tile(true, 100, true);
  const graphics::ColorSpec two[2] = {MakeRgbColor(255, 255, 255), MakeRgbColor(0, 0, 0)};
  // Rows of a DIB are padded to four bytes, so eight rows of eight one-bit pixels take 32 bytes.
  uint8_t bits[8 * 4] = {};
  bits[7 * 4] = 0x80;  // the top row (stored last): its first pixel set
  auto dib = std::make_unique<imaging::DibImage>();
  ASSERT_TRUE(imaging::InitDibImage(8, 8, 1, bits, two, 0, 0, 0, 0, 0, 0, *dib));
  tile.TakeImage(graphics::MakeImageRef(std::move(dib)));
  CCgiDevice* d = Open("EMCGX9.FLT");
  EXPECT_EQ(d->SelectAttributes(&hatch, nullptr, 0), graphics::DEVICE_DRAWS_FILL);
  EXPECT_EQ(d->SelectAttributes(&tile, nullptr, 0), graphics::DEVICE_DRAWS_FILL);
  d->FillPath(RectPath({0, 0, 100, 100}), State(&hatch, nullptr));
  d->FillPath(RectPath({200, 0, 300, 100}), State(&tile, nullptr));
  const std::vector<CgmElement> e = Close();
  const CgmElement* index = First(e, 5, 24);
  ASSERT_TRUE(index);
  EXPECT_EQ(index->I16(0), 5);
  const CgmElement* pattern = First(e, 5, 32);
  ASSERT_TRUE(pattern);
  // The pattern's index, its two sizes and the colour precision take eight bytes, so the cell
  // colours start at byte 8.
  EXPECT_EQ(pattern->I16(0), 18);
  EXPECT_EQ(pattern->I16(2), 8);
  EXPECT_EQ(pattern->I16(4), 8);
  // The first cell in the colour of set pixels (black), the next in that of clear ones.
  EXPECT_EQ(std::vector<uint8_t>(pattern->bytes.begin() + 8, pattern->bytes.begin() + 14),
            (std::vector<uint8_t>{0, 0, 0, 255, 255, 255}));
  const CgmElement* use = First(e, 5, 25);
  ASSERT_TRUE(use);
  // The index selected must be the one the table was defined under, or the fill would use another
  // pattern.
  EXPECT_EQ(use->I16(0), 18);
  std::vector<int16_t> styles;
  for (const CgmElement& x : e)
    if (x.cls == 5 && x.id == 22) styles.push_back(x.I16(0));
  // Interior style 3 is hatch and 2 is pattern; without them the indices above would have no
  // effect on the fills.
  EXPECT_NE(std::find(styles.begin(), styles.end(), 3), styles.end());
  EXPECT_NE(std::find(styles.begin(), styles.end(), 2), styles.end());
}

}  // namespace
}  // namespace translate
