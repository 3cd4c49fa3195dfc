// The PostScript device's shadow of the interpreter's graphics state: colours by model,
// spot colours, gsave and grestore, concatenated matrices and overprint.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "printing/psdevice.h"
#include "printing/tests/psfixture.h"

namespace printing {
namespace {

using pstest::CountOf;
using pstest::PSDeviceTest;

// Most tests run device calls in a lambda given to Page, which returns the PostScript those calls
// wrote, and compare that text token by token. A repeated setting must add nothing, so the exact
// strings show that the device compares each request with its shadow state before writing. The
// push, pop and custom-colour helpers are also called directly on plain structures. The spot
// colour library is set globally from a test's local variable, so TearDown clears the pointer
// before another test can use it.
class PSStateTest : public PSDeviceTest {
 protected:
  void TearDown() override { graphics::SetSpotColorLibrary(nullptr); }
};

TEST_F(PSStateTest, ColoursAreWrittenByModelOnlyWhenTheyChange) {
  struct Case {
    graphics::ColorSpec color;
    const char* token;
  } cases[] = {
      {graphics::MakeRgbColor(255, 0, 0), "1.000 0.000 0.000 c "},
      {graphics::MakeRgbColor(128, 128, 128), "0.502 g "},
      {graphics::MakeCmykColor(10, 20, 30, 40), "0.100 0.200 0.300 0.400 k "},
  };
  for (const Case& c : cases) {
    // Each colour is set twice but its token is expected once, so the second call has to write
    // nothing. Equal RGB components go out as one grey value: 128 / 255 gives "0.502 g".
    const std::string page = Page([&](CPostScriptDevice& d) {
      SetPSColor(d, c.color);
      SetPSColor(d, c.color);
    });
    EXPECT_EQ(page, c.token);
  }
  // Black is the interpreter's colour at the start.
  EXPECT_EQ(Page([](CPostScriptDevice& d) { SetPSColor(d, graphics::MakeRgbColor(0, 0, 0)); }), "");
}

TEST_F(PSStateTest, TheColourHookSwapsWhatIsWritten) {
  const std::string page = Page([](CPostScriptDevice& d) {
    // The hook has to act before the comparison with the current colour: white turns into the
    // initial black and writes nothing, black turns into "1.000 g", and red passes unchanged.
    d.m_colorHook = &graphics::SwapBlackAndWhite;
    SetPSColor(d, graphics::MakeRgbColor(255, 255, 255));  // black: the colour at the start
    SetPSColor(d, graphics::MakeRgbColor(0, 0, 0));
    SetPSColor(d, graphics::MakeRgbColor(255, 0, 0));
    d.m_colorHook = nullptr;
  });
  EXPECT_EQ(page, "1.000 g 1.000 0.000 0.000 c ");
}

TEST_F(PSStateTest, ASpotColourIsWrittenWithItsTintAndListedOnce) {
  graphics::SpotColorLibrary lib;
  lib.GetNumSpotPals = [] { return int16_t(1); };
  lib.GetSpotPalName = [](int16_t) { return "P"; };
  lib.GetNumSpotPalColors = [](int16_t) { return int16_t(1); };
  // The result is filled only for the CMYK kind, in percent, so 100 magenta appears as 1.000 in
  // the output.
  lib.GetSpotPalColor = [](int16_t, int16_t kind, int32_t, uint8_t* result) -> int16_t {
    const uint8_t magenta[4] = {0, 100, 0, 0};
    if (kind == graphics::SPOTKIND_CMYK) std::memcpy(result, magenta, 4);
    return 1;
  };
  // The backslash and the unbalanced parenthesis would both break a PostScript string literal
  // unless escaped.
  lib.GetSpotPalColorName = [](int16_t, int16_t, int32_t) { return "Pink\\ (x"; };
  graphics::SetSpotColorLibrary(&lib);
  const graphics::ColorSpec half = graphics::MakeSpotColor(graphics::COLORMODEL_SPOT, 0, 50);
  size_t listed = 0;
  const std::string page = Page([&](CPostScriptDevice& d) {
    SetPSColor(d, half);
    // Black in between makes the second use of the spot colour a real change, so its token is
    // written twice while the list of custom colours still holds one entry.
    SetPSColor(d, graphics::MakeRgbColor(0, 0, 0));
    SetPSColor(d, half);
    listed = d.CustomColors().size();
  });
  // The name goes as a string literal, whatever it holds.
  EXPECT_EQ(CountOf(page, "0.000 1.000 0.000 0.000 (P Pink\\\\ \\(x) 0.500 x "), 2u) << page;
  EXPECT_EQ(listed, 1u);
}

TEST_F(PSStateTest, GraphicsStateFollowsGsaveAndGrestore) {
  const graphics::ColorSpec red = graphics::MakeRgbColor(255, 0, 0);
  const graphics::ColorSpec blue = graphics::MakeRgbColor(0, 0, 255);
  const std::string page = Page([&](CPostScriptDevice& d) {
    SetPSColor(d, red);
    d.GSave();
    SetPSColor(d, blue);
    d.GRestore();
    // Grestore brings the shadow back to red, so this call writes nothing. The blue after it must
    // be written again, although blue was the last colour sent before the grestore.
    SetPSColor(d, red);
    SetPSColor(d, blue);
  });
  EXPECT_EQ(page, "1.000 0.000 0.000 c gs 0.000 0.000 1.000 c gr 0.000 0.000 1.000 c ");
  PSGraphicsState state;
  state.lineWidth = 7;
  PushPSGraphicsState(state);
  state.lineWidth = 9;
  PopPSGraphicsState(state);
  EXPECT_EQ(state.lineWidth, 7);
  EXPECT_TRUE(state.saved.empty());
  PopPSGraphicsState(state);  // nothing saved: nothing happens
  EXPECT_EQ(state.lineWidth, 7);
}

TEST_F(PSStateTest, OneMatrixAtATimeIsConcatenatedToTheBase) {
  const geometry::AffineMatrix a = {2, 0, 0, 2, 10, 20}, b = {1, 0, 0, 3, 0, 0};
  const std::string page = Page([&](CPostScriptDevice& d) {
    // Matrices replace each other instead of accumulating: the repeated a is skipped, b first
    // takes a off with rctm, and null takes b off. The second null and the identity find the base
    // already in place and write nothing.
    SetPSMatrix(d, &a);
    SetPSMatrix(d, &a);
    SetPSMatrix(d, &b);
    SetPSMatrix(d, nullptr);
    SetPSMatrix(d, nullptr);
    SetPSMatrix(d, &geometry::kIdentityMatrix);
    d.SetOverprint(1);
    d.SetOverprint(1);
    d.SetOverprint(0);
  });
  EXPECT_EQ(page,
            "[2.000000 0.000000 0.000000 2.000000 10.000 20.000 ] cc rctm "
            "[1.000000 0.000000 0.000000 3.000000 0.000 0.000 ] cc rctm 1 op 0 op ");
}

TEST_F(PSStateTest, CustomColoursKeepTheirFirstUseOrder) {
  std::vector<PSCustomColor> list;
  EXPECT_TRUE(AddPSCustomColor(list, "B", 1, 2, 3, 4));
  EXPECT_TRUE(AddPSCustomColor(list, "A", 5, 6, 7, 8));
  // A known name still returns true but keeps its first values, so cyan stays 1 and not 9. Names
  // are compared with case, which makes "b" a third entry.
  EXPECT_TRUE(AddPSCustomColor(list, "B", 9, 9, 9, 9));
  EXPECT_TRUE(AddPSCustomColor(list, "b", 0, 0, 0, 0));
  ASSERT_EQ(list.size(), 3u);
  EXPECT_STREQ(list[0].name, "B");
  EXPECT_EQ(list[0].cyan, 1);
  EXPECT_STREQ(list[1].name, "A");
  EXPECT_STREQ(list[2].name, "b");
  const std::string longName(300, 'n');
  // A name of 300 characters is accepted and cut to 127.
  EXPECT_TRUE(AddPSCustomColor(list, longName.c_str(), 0, 0, 0, 0));
  EXPECT_EQ(std::strlen(list.back().name), 127u);
}

}  // namespace
}  // namespace printing
