// The text being edited in the running program, as the screen shows it: the caret blinks at
// the insertion point and moves with the keys, a free text has its blue edit frame around it,
// and the frame and the selection's handles follow the text as it grows.
#include <gtest/gtest.h>

#include <algorithm>

#include "document/selection.h"
#include "platform/surface.h"
#include "tools/tests/texttoolsprogram.h"

namespace tools {
namespace {

class TextCaret : public testing::TextToolsProgram {
 protected:
  platform::RgbImage Shot() {
    RECT r;
    GetWindowRect(ViewWindow(), &r);
    return testkit::ScreenArea(r);
  }
  // One tick of the caret's blink timer, as the view receives it.
  void Blink() { SendMessage(ViewWindow(), WM_TIMER, text::TIMER_CARET_BLINK, 0); }
  // The columns in which two pictures differ, and how many pixels differ.
  struct Difference {
    int left = 0x7FFF, right = -1, pixels = 0;
  };
  static Difference Compare(const platform::RgbImage& a, const platform::RgbImage& b) {
    Difference d;
    if (a.width != b.width || a.height != b.height) return d;
    for (int y = 0; y < a.height; ++y) {
      for (int x = 0; x < a.width; ++x) {
        const size_t i = size_t(y) * size_t(a.width) + size_t(x);
        if (a.pixels[i] == b.pixels[i]) continue;
        ++d.pixels;
        d.left = std::min(d.left, x);
        d.right = std::max(d.right, x);
      }
    }
    return d;
  }
  // The picture between two blinks: of the two phases the one with fewer black pixels (a
  // caret after the last letter inverts white).
  platform::RgbImage WithoutCaret() {
    const platform::RgbImage a = Shot();
    Blink();
    const platform::RgbImage b = Shot();
    const auto black = [](const platform::RgbImage& image) {
      return std::count_if(image.pixels.begin(), image.pixels.end(),
                           [](uint32_t p) { return (p & 0xFFFFFF) == 0; });
    };
    return black(a) <= black(b) ? a : b;
  }
  // The caret's column: where one blink changes the picture; -1 when nothing changes.
  int CaretColumn() {
    const platform::RgbImage before = Shot();
    Blink();
    const Difference d = Compare(before, Shot());
    EXPECT_GE(d.pixels, 3) << "the blink shows nothing";
    EXPECT_LE(d.right - d.left, 2) << "the caret is a thin line";
    return d.pixels ? d.left : -1;
  }
  // The right end of the pure blue lines in the view (runs of six pixels and more: the grid's
  // dots are shorter), the edit frame's; -1 without one.
  int BlueRight() {
    const platform::RgbImage shot = Shot();
    int right = -1;
    for (int y = 0; y < shot.height; ++y) {
      int run = 0;
      for (int x = 0; x < shot.width; ++x) {
        const bool blue =
            (shot.pixels[size_t(y) * size_t(shot.width) + size_t(x)] & 0xFFFFFF) == 0x0000FF;
        run = blue ? run + 1 : 0;
        if (run >= 6) right = std::max(right, x);
      }
    }
    return right;
  }
};

TEST_F(TextCaret, TheCaretBlinksAtTheInsertionPointAndMovesWithTheKeys) {
  StartTyping(100, 100);
  Type("Hello");
  const int end = CaretColumn();
  ASSERT_GE(end, 0);
  // Each tick toggles it: two ticks give the picture back.
  const platform::RgbImage shown = Shot();
  Blink();
  Blink();
  EXPECT_EQ(Compare(shown, Shot()).pixels, 0);
  // Two letters to the left the caret stands further left, and Home takes it to the start;
  // between blinks the text shows no caret anywhere, none left behind where it stood.
  const platform::RgbImage bare = WithoutCaret();
  testkit::KeyPress(VK_LEFT);
  testkit::KeyPress(VK_LEFT);
  app::PumpThroughTheProgram();
  Wait();
  const int inside = CaretColumn();
  EXPECT_GE(inside, 0);
  EXPECT_LT(inside, end);
  // One of the two phases is the text as it was without its caret.
  const platform::RgbImage phase = Shot();
  Blink();
  EXPECT_EQ(std::min(Compare(bare, phase).pixels, Compare(bare, Shot()).pixels), 0);
  testkit::KeyPress(VK_HOME);
  app::PumpThroughTheProgram();
  Wait();
  const int start = CaretColumn();
  EXPECT_GE(start, 0);
  EXPECT_LT(start, inside);
  // A click in the text puts the caret there.
  RECT r;
  GetWindowRect(ViewWindow(), &r);
  testkit::Click(r.left + inside + 1, r.top + 100);
  Settle();
  Wait();
  ASSERT_EQ(framework::GetCurrentTool(), ProgramPlainTextTool());
  const int clicked = CaretColumn();
  EXPECT_GT(clicked, start);
  EXPECT_LT(clicked, end);
}

TEST_F(TextCaret, AFreeTextsBlueFrameAndHandlesFollowItAsItGrows) {
  StartTyping(100, 100);
  Type("Hi");
  const int small = BlueRight();
  ASSERT_GT(small, 100) << "no blue frame around the text";
  const document::CSymbol* symbol = document::GetFirst(framework::GetActiveToolView()->selection);
  ASSERT_NE(symbol, nullptr);
  EXPECT_EQ(framework::GetActiveToolView()->selection.selBounds, symbol->GetBounds());
  Type(" there, a longer text");
  EXPECT_GT(BlueRight(), small + 20);
  // The handles stand where the text now ends.
  EXPECT_EQ(framework::GetActiveToolView()->selection.selBounds, symbol->GetBounds());
  // The frame goes with the edit.
  Leave();
  EXPECT_EQ(BlueRight(), -1);
}

TEST_F(TextCaret, ASelectedRangeShowsInvertedAfterKeysAndAfterARepaint) {
  StartTyping(100, 100);
  Type("Hello world");
  const platform::RgbImage typed = Shot();
  // Shift with Left selects the last three letters: they show inverted, and stay so through a
  // blink tick (a range does not blink) and a repaint of the view.
  for (int i = 0; i < 3; ++i) testkit::Chord({VK_SHIFT}, VK_LEFT);
  app::PumpThroughTheProgram();
  Wait();
  const platform::RgbImage selected = Shot();
  EXPECT_GT(Compare(typed, selected).pixels, 20);
  Blink();
  EXPECT_EQ(Compare(selected, Shot()).pixels, 0);
  InvalidateRect(ViewWindow(), nullptr, TRUE);
  Settle();
  EXPECT_EQ(Compare(selected, Shot()).pixels, 0);
}

}  // namespace
}  // namespace tools
