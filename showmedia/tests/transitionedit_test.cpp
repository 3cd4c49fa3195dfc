#include "showmedia/transitionedit.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/format.h"
#include "platform/classlib/wnd.h"

namespace {

using namespace showmedia;

// Each of the five speeds names itself in the slide list's line, Slow and Very Slow
// (speed bits from 32768 up) as well as the faster three.
TEST(TransitionLine, NamesEverySpeed) {
  foundation::SetMessageModule(AfxGetInstanceHandle());
  struct Case {
    uint16_t bits;
    const char* speed;
  };
  const Case cases[] = {{8192, "Very Fast"},
                        {16384, "Fast"},
                        {24576, "Medium"},
                        {32768, "Slow"},
                        {40960, "Very Slow"}};
  for (const Case& c : cases) {
    CTransitionProps package;
    package.SetEffect(4);  // Cover
    package.SetSpeedBits(c.bits);
    const std::string line = FormatTransitionLine("Slide 1", package);
    EXPECT_EQ(line.rfind(std::string("Slide 1\t ") + c.speed + " Cover", 0), 0u)
        << c.bits << ": " << line;
  }
  // Bits between two speeds and the mixed marker name no speed.
  for (uint16_t bits : {uint16_t(8193), uint16_t(0xFFFF), uint16_t(0)}) {
    CTransitionProps package;
    package.SetEffect(4);
    package.SetSpeedBits(bits);
    EXPECT_EQ(FormatTransitionLine("S", package).rfind("S\t Cover", 0), 0u) << bits;
  }
}

}  // namespace
