/*
 * Plays transitions between two memory DCs and checks the resulting pixels and step counts, with
 * no real window. A Stage holds a plain red old picture and a patterned new one, and hands out
 * entries that draw from one to the other. Running an entry sets it up and steps it until it
 * reports completion, after which the two bitmaps can be compared byte for byte. The tests cover
 * the final picture over many effect words, the step sizes and periods chosen for a speed, and
 * clipping to the destination.
 */
#include "showmedia/transitions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "win/gdi.h"

namespace {

using namespace showmedia;

// A window stand-in holding the old picture and a memory DC with the new one.
class Stage {
 public:
  Stage(int w, int h) : m_w(w), m_h(h) {
    HDC screen = GetDC(0);
    // A new memory DC holds only a one-pixel bitmap, so each gets one of the stage's size. The
    // bitmaps are made compatible with the screen DC, because a fresh memory DC would yield
    // monochrome ones.
    m_window = CreateCompatibleDC(screen);
    m_source = CreateCompatibleDC(screen);
    m_windowBitmap = CreateCompatibleBitmap(screen, w, h);
    m_sourceBitmap = CreateCompatibleBitmap(screen, w, h);
    ReleaseDC(0, screen);
    m_oldWindow = SelectObject(m_window, m_windowBitmap);
    m_oldSource = SelectObject(m_source, m_sourceBitmap);
    Reset();
    BITMAP info{};
    GetObject(m_sourceBitmap, sizeof info, &info);
    std::vector<uint8_t> bits(size_t(info.bmWidthBytes) * size_t(h));
    // Each byte is 3 or 4 above the one before it, modulo 256, and i / 997 adds a slow drift. A
    // piece copied to the wrong place therefore shows up as a difference.
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = uint8_t(i * 37 / 11 + i / 997);
    // The fourth byte of a 32-bit pixel is not colour.
    if (info.bmBitsPixel == 32)
      for (size_t i = 3; i < bits.size(); i += 4) bits[i] = 0;
    SetBitmapBits(m_sourceBitmap, LONG(bits.size()), bits.data());
  }
  // The old picture back in the window.
  void Reset() const {
    // The clipping test looks for this exact red to prove that a pixel was not touched.
    HBRUSH old = CreateSolidBrush(RGB(200, 0, 0));
    RECT all{0, 0, int16_t(m_w), int16_t(m_h)};
    FillRect(m_window, &all, old);
    DeleteObject(old);
  }
  // The bitmaps are selected out first, since GDI does not delete a bitmap that is still selected
  // into a DC.
  ~Stage() {
    SelectObject(m_window, m_oldWindow);
    SelectObject(m_source, m_oldSource);
    DeleteObject(m_windowBitmap);
    DeleteObject(m_sourceBitmap);
    DeleteDC(m_window);
    DeleteDC(m_source);
  }
  // The entry borrows the stage's DCs, so it must not be used after the stage is gone. Its
  // destination is the whole stage.
  TransitionEntry Entry(uint16_t word) const {
    TransitionEntry e;
    e.effectWord = word;
    e.window = m_window;
    e.source = m_source;
    e.dest = RECT{0, 0, int16_t(m_w), int16_t(m_h)};
    return e;
  }
  // The steps taken until complete (0 when it never completes).
  int Run(TransitionEntry& e) const {
    SetupTransition(e);
    // The bound turns a transition that never completes into a result of 0 instead of a hang. A
    // transition done on its first step returns 1.
    for (int i = 1; i < 200000; ++i)
      if (StepTransition(e)) return i;
    return 0;
  }
  bool ShowsNewPicture() const { return Bits(m_windowBitmap) == Bits(m_sourceBitmap); }

 private:
  std::vector<uint8_t> Bits(HBITMAP bitmap) const {
    BITMAP info{};
    GetObject(bitmap, sizeof info, &info);
    std::vector<uint8_t> bits(size_t(info.bmWidthBytes) * size_t(info.bmHeight));
    GetBitmapBits(bitmap, LONG(bits.size()), bits.data());
    return bits;
  }
  int m_w, m_h;
  HDC m_window, m_source;
  HBITMAP m_windowBitmap, m_sourceBitmap;
  HGDIOBJ m_oldWindow, m_oldSource;
};

// Packs the effect into the low byte, the direction into bits 8 to 12 and the speed into bits 13
// to 15. Word(4, 2, 3) is 4 + 512 + 24576 = 25092.
uint16_t Word(int effect, int direction, int speed) {
  return uint16_t(effect | direction << 8 | speed << 13);
}

TEST(Transitions, EveryEffectEndsWithTheNewPicture) {
  // The small size divides evenly into hardly anything, which exercises leftover rows and columns
  // at the edges.
  const int sizes[][2] = {{640, 480}, {37, 23}};
  for (const auto& size : sizes) {
    Stage stage(size[0], size[1]);
    // Runs one past each end of the numbers 1 to 16, and pairs effects with directions they do not
    // take. Such words must still end with the new picture.
    for (int effect = 0; effect <= 17; ++effect) {
      for (int direction : {0, 1, 2, 3, 4, 5, 8, 9, 10, 11, 12, 13, 14, 15, 16, 17, 18, 19, 20}) {
        // Random Bars reads the clock at each set-up: its two variants are enough.
        if (effect == EFFECT_RANDOM_BARS && direction != 0 && direction != DIR_VERTICAL) continue;
        // The full screen at the fastest speed; the small area at both ends of the range.
        for (int speed : {1, 5}) {
          if (size[0] > 100 && speed != 1) continue;
          SCOPED_TRACE(testing::Message() << size[0] << "x" << size[1] << " effect " << effect
                                          << " direction " << direction << " speed " << speed);
          // Without this the previous run's finished picture would still be there, and the check
          // would pass even if nothing were drawn.
          stage.Reset();
          TransitionEntry e = stage.Entry(Word(effect, direction, speed));
          ASSERT_GT(stage.Run(e), 0);
          ASSERT_TRUE(stage.ShowsNewPicture());
        }
      }
    }
  }
}

// A zero in first, second or steps means that value is not checked for the row, while the period
// is compared for every row. The Wipe row shows how numbers relate: 4 rows a step over a height of
// 480 gives 120 steps.
TEST(Transitions, StepSizesAndPeriodsFollowTheSpeed) {
  Stage stage(640, 480);
  struct Case {
    uint16_t word;
    int16_t first, second;
    uint16_t period;
    int steps;
  } cases[] = {
      {Word(EFFECT_BLINDS, 0, 3), 80, 8, 50, 10},
      {Word(EFFECT_BOX, 0, 1), 16, 12, 1, 0},
      {Word(EFFECT_WIPE, DIR_DOWN, 2), 4, 0, 5, 120},
      {Word(EFFECT_CHECKERBOARD, DIR_DOWN, 5), 120, 7, 96, 0},
      {Word(EFFECT_XRAY, 0, 2), 0, 0, 10, 17},
      {Word(EFFECT_CUT_THROUGH_BLACK, 0, 3), 0, 0, 50, 2},
      {Word(EFFECT_SPIRAL, DIR_CLOCKWISE_IN, 1), 54, 40, 1, 144},
      {Word(EFFECT_WATERFALL, 0, 1), 30, 16, 0, 0},  // bands of 30 rows; steps on every poll
      {kDefaultEffectWord, 0, 0, 0, 1},
      {Word(99, 0, 0), 0, 0, 0, 1},  // not an effect: a plain copy
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    TransitionEntry e = stage.Entry(c.word);
    SetupTransition(e);
    if (c.first) {
      EXPECT_EQ(e.state[0], c.first);
    }
    if (c.second) {
      EXPECT_EQ(e.state[1], c.second);
    }
    EXPECT_EQ(e.period, c.period);
    // Run does its own set-up, so it gets a fresh entry and the inspected one stays as
    // SetupTransition left it.
    TransitionEntry run = stage.Entry(c.word);
    const int steps = stage.Run(run);
    if (c.steps) {
      EXPECT_EQ(steps, c.steps);
    }
  }
  // Speed bits of 0 and of 7 lie outside 1 to 5, and both read as speed 2.
  EXPECT_EQ(EffectSpeed(0x0008), 2);
  EXPECT_EQ(EffectSpeed(0xE008), 2);
}

TEST(Transitions, PiecesAreClippedToTheDestination) {
  Stage stage(64, 48);
  TransitionEntry e = stage.Entry(kDefaultEffectWord);
  // Right and bottom are exclusive, so the last pixel drawn is (29, 19), and columns 9 and 30 and
  // row 20 must stay red.
  e.dest = RECT{10, 10, 30, 20};
  SetupTransition(e);
  // Left of and above the destination: cut, the source moving with it; beyond: shortened.
  BlitTransitionPiece(e, 0, 0, 100, 100, e.source, 0, 0);
  HDC check = e.window;
  EXPECT_EQ(GetPixel(check, 9, 15), RGB(200, 0, 0));
  EXPECT_EQ(GetPixel(check, 30, 15), RGB(200, 0, 0));
  EXPECT_EQ(GetPixel(check, 15, 20), RGB(200, 0, 0));
  // Cutting ten columns and rows off the piece must advance the source by ten as well. Otherwise
  // source pixel (0, 0) would land here.
  EXPECT_EQ(GetPixel(check, 10, 10), GetPixel(e.source, 10, 10));
  EXPECT_EQ(GetPixel(check, 29, 19), GetPixel(e.source, 29, 19));
}

}  // namespace
