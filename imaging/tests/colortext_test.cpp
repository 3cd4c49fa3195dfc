// The texts of the colour models, read from the message module's strings.
#include "imaging/colortext.h"

#include <gtest/gtest.h>

#include "foundation/format.h"
#include "platform/module.h"

namespace {

TEST(ColorModelText, EachModelReadsItsString) {
  const HINSTANCE before = foundation::GetMessageModule();
  foundation::SetMessageModule(platform_ThisModule());
  struct Case {
    uint8_t model;
    const char* text;
  } cases[] = {
      {0, "RGB %3d %3d %3d"}, {1, "CMYK %3d%% %3d%% %3d%% %3d%%"}, {2, "HLS %3d %3d%% %3d%%"},
      {5, "No color"},        {3, "Unknown color model"},          {255, "Unknown color model"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(imaging::LoadColorModelText(c.model), c.text) << int(c.model);
  // A module without the strings gives no text.
  foundation::SetMessageModule(0);
  EXPECT_EQ(imaging::LoadColorModelText(5), "");
  foundation::SetMessageModule(before);
}

}  // namespace
