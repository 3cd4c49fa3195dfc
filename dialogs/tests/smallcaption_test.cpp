// The small caption's measures: two fifths of the system caption, rounded down, with the box
// twice that wide at the left end of the window's rectangle inside its frame.
#include "dialogs/smallcaption.h"

#include <gtest/gtest.h>

namespace dialogs {
namespace {

TEST(SmallCaption, TheCaptionIsTwoFifthsOfTheSystemsAndTheBoxTwiceAsWide) {
  struct Case {
    int system;
    int16_t caption;
  };
  const Case cases[] = {{20, 8}, {19, 7}, {18, 7}, {25, 10}, {4, 1}, {2, 0}};
  for (const Case& c : cases) EXPECT_EQ(SmallCaptionHeight(c.system), c.caption) << c.system;

  const RECT window{100, 50, 300, 200};
  const SmallCaptionRects r = GetSmallCaptionRects(window, 1, 1, SmallCaptionHeight(20));
  EXPECT_EQ(r.caption.left, 101);
  EXPECT_EQ(r.caption.top, 51);
  EXPECT_EQ(r.caption.right, 299);
  EXPECT_EQ(r.caption.bottom, 59);
  EXPECT_EQ(r.box.right - r.box.left, 16);
  EXPECT_EQ(r.box.left, r.caption.left);
  EXPECT_EQ(r.bar.left, r.box.right);
  EXPECT_EQ(r.bar.right, r.caption.right);
  // A window narrower than the box: the box ends at the caption's end, the bar is empty.
  const SmallCaptionRects narrow = GetSmallCaptionRects(RECT{0, 0, 10, 40}, 1, 1, 8);
  EXPECT_EQ(narrow.box.right, 9);
  EXPECT_EQ(narrow.bar.left, narrow.bar.right);
}

}  // namespace
}  // namespace dialogs
