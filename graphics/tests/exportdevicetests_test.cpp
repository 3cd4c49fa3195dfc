// Which lines and fills the two export devices take as they stand.

#include "graphics/exportdevicetests.h"

#include <gtest/gtest.h>

#include <memory>

#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/tests/enginesession.h"

namespace graphics {
namespace {

using ExportDeviceTest = test::EngineTest;

const ColorSpec kRed = MakeRgbColor(255, 0, 0);
const ColorSpec kBlue = MakeRgbColor(0, 0, 255);

// Makes a wide line that owns its paint. Equal widths give a round nib, unequal ones an oval nib,
// and a null paint stands for the line's default.
std::unique_ptr<CWideLineFill> Wide(int32_t w, int32_t h, std::unique_ptr<CInteriorFill> paint) {
  auto line = std::make_unique<CWideLineFill>();
  line->widthX = w;
  line->widthY = h;
  line->SetPaint(std::move(paint));
  return line;
}

// Makes a gradient of which only the number of stops matters here: 0 is the plain two-colour
// gradient and allocates no array, and the stops' own values are not filled in.
std::unique_ptr<CGradientFill> Gradient(uint8_t stops) {
  GradientSpec spec;
  spec.stopCount = stops;
  if (stops) spec.stops.reset(new GradientStop[stops]);
  return std::make_unique<CGradientFill>(spec);
}

// Device capabilities of the cases: the CGI device with everything, with nothing, and the
// graphics-filter device (whose capabilities do not count).
ExportDevice Cgi(ExportDeviceCaps caps) {
  return {ExportDeviceKind::kCgi, caps};
}
// The values go by position, so they must follow the order of the fields in ExportDeviceCaps. Some
// are false even here because a true one takes something away, as hatchFlag does in the fill
// cases.
const ExportDeviceCaps kAll = {true, false, true, true, false, true, false};
// Each flag is the opposite of the one in kAll, so the restrictions are on as well.
const ExportDeviceCaps kNone = {false, true, false, false, true, false, true};
// Carries the full capabilities so that a refusal can only come from the kind of device: the round
// line that the CGI device takes with kAll is refused here.
const ExportDevice kFilter = {ExportDeviceKind::kGraphicsFilter, kAll};

TEST_F(ExportDeviceTest, Lines) {
  const CSolidLineFill hairline(kRed, 3);
  const CInvisibleLineFill invisible;
  const auto round = Wide(500, 500, nullptr);
  const auto roundSolid = Wide(500, 500, std::make_unique<CSolidFill>(kRed));
  const auto oval = Wide(500, 300, nullptr);
  // The nib is oval on purpose: with default paint the same widths are refused, yet with a
  // gradient the line is accepted, so the round nib is not asked of gradient paint.
  const auto gradient = Wide(500, 300, Gradient(0));
  const auto hatched = Wide(500, 500, std::make_unique<CPatternFill>());
  // Wide lines together with the gradient restriction: the round solid line still passes while the
  // gradient one, accepted with kAll, is refused.
  ExportDeviceCaps wideOnly;
  wideOnly.wideLines = true;
  wideOnly.gradientRestricted = true;
  struct Case {
    const char* name;
    // Borrowed pointers; the lines declared above own the objects and outlive the table.
    const CLineFill* line;
    ExportDevice device;
    bool can;
  } cases[] = {
      {"hairline", &hairline, Cgi(kNone), true},
      {"invisible", &invisible, Cgi(kNone), true},
      {"round, default paint", round.get(), Cgi(kAll), true},
      {"round, solid paint", roundSolid.get(), Cgi(wideOnly), true},
      {"round without wide lines", round.get(), Cgi(kNone), false},
      {"oval nib", oval.get(), Cgi(kAll), false},
      {"gradient paint", gradient.get(), Cgi(kAll), true},
      {"gradient paint, restricted", gradient.get(), Cgi(wideOnly), false},
      {"hatched paint", hatched.get(), Cgi(kAll), false},
      {"null", nullptr, Cgi(kAll), false},
      {"filter: hairline", &hairline, kFilter, true},
      {"filter: invisible", &invisible, kFilter, true},
      {"filter: round", round.get(), kFilter, false},
      {"filter: gradient", gradient.get(), kFilter, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CanDeviceDrawLine(c.line, c.device), c.can) << c.name;
}

TEST_F(ExportDeviceTest, Fills) {
  const CSolidFill solid(kRed, FILLRULE_ALTERNATE);
  // Differs from the fill above in its rule alone. The alternate one passes on a device with
  // nothing, while this one needs a capability.
  const CSolidFill winding(kRed, FILLRULE_WINDING);
  const CInvisibleFill invisible;
  const CPatternFill hatch;
  const CImageFill patternImage(true, 100, true);
  // Only the last argument differs from the image above, and it decides: that one passes even with
  // kNone, this one fails even with kAll.
  const CImageFill tiledImage(true, 100, false);
  const auto twoColours = Gradient(0);
  const auto stops = Gradient(2);
  // Built on kNone, so gradientSteps alone turns the two-colour gradient from refused to accepted.
  // A gradient with stops of its own stays refused.
  ExportDeviceCaps steps = kNone;
  steps.gradientSteps = true;
  // Built on kAll, so the one added flag is what makes the hatch refused.
  ExportDeviceCaps hatchOwn = kAll;
  hatchOwn.hatchFlag = true;
  struct Case {
    const char* name;
    const CInteriorFill* fill;
    ExportDevice device;
    bool can;
  } cases[] = {
      {"solid", &solid, Cgi(kNone), true},
      {"winding solid on a device without fills", &winding, Cgi(kNone), false},
      {"winding solid", &winding, Cgi(kAll), true},
      {"invisible", &invisible, Cgi(kNone), true},
      {"hatch", &hatch, Cgi(kAll), true},
      {"hatch, the device's own hatches", &hatch, Cgi(hatchOwn), false},
      {"hatch without hatches", &hatch, Cgi(kNone), false},
      {"image as a pattern", &patternImage, Cgi(kNone), true},
      {"image tiled", &tiledImage, Cgi(kAll), false},
      {"gradient", twoColours.get(), Cgi(kAll), true},
      {"two-colour gradient in steps", twoColours.get(), Cgi(steps), true},
      {"gradient with stops in steps", stops.get(), Cgi(steps), false},
      {"gradient, restricted", twoColours.get(), Cgi(kNone), false},
      {"null", nullptr, Cgi(kAll), false},
      {"filter: solid", &winding, kFilter, true},
      {"filter: invisible", &invisible, kFilter, true},
      {"filter: hatch", &hatch, kFilter, false},
      {"filter: gradient", twoColours.get(), kFilter, false},
      {"filter: image", &patternImage, kFilter, false},
  };
  for (const Case& c : cases) EXPECT_EQ(CanDeviceFill(c.fill, c.device), c.can) << c.name;
}

TEST_F(ExportDeviceTest, LinesWithFills) {
  // Not const, unlike the others, because its colour is changed after the loop. The table holds
  // its address, so that change has to come after the cases have run.
  CSolidLineFill redHairline(kRed, 0);
  const CSolidLineFill blueHairline(kBlue, 0);
  const CInvisibleLineFill invisible;
  // Painted in the fill's own red, so that its refusal comes from the width and not from the
  // colour.
  const auto wide = Wide(100, 100, std::make_unique<CSolidFill>(kRed));
  const CSolidFill red(kRed);
  // Accepted as a fill on its own with kAll, but refused in combination even when the line is
  // invisible.
  const CPatternFill hatch;
  struct Case {
    const char* name;
    const CLineFill* line;
    const CInteriorFill* fill;
    ExportDevice device;
    bool can;
  } cases[] = {
      {"same colour", &redHairline, &red, Cgi(kAll), true},
      {"no outline", &invisible, &red, Cgi(kAll), true},
      {"outlines drawn apart", &redHairline, &red, Cgi(kNone), false},
      {"other colour", &blueHairline, &red, Cgi(kAll), false},
      {"wide line", wide.get(), &red, Cgi(kAll), false},
      {"hatch", &invisible, &hatch, Cgi(kAll), false},
      {"filter: same colour", &redHairline, &red, kFilter, true},
      {"filter: no outline", &invisible, &red, kFilter, true},
      {"filter: other colour", &blueHairline, &red, kFilter, false},
      {"filter: hatch", &invisible, &hatch, kFilter, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CanDeviceCombineLineAndFill(c.line, c.fill, c.device), c.can) << c.name;
  }
  // The hairline's colour slot.
  EXPECT_TRUE(SetHairlineColor(kBlue, redHairline));
  // The pair that passed as "same colour" is now refused, which shows that the test reads the
  // line's current colour.
  EXPECT_TRUE(CanDeviceCombineLineAndFill(&redHairline, &red, Cgi(kAll)) == false);
  EXPECT_TRUE(EqualColorSpecs(*redHairline.GetForeColor(), kBlue));
}

}  // namespace
}  // namespace graphics
