/*
 * Drives a set of transitions by polling and ticking, and checks when its entries step, finish and
 * leave the set. The fixture supplies a target DC and an all-white picture, so a white target
 * pixel proves that the picture arrived. PollTransitions steps the entries that are due and
 * returns true once nothing is left to play, while ticks run the countdowns between steps. One
 * test ticks by hand and another lets the show timer do it on the platform clock.
 */
#include "showmedia/transitionset.h"

#include <gtest/gtest.h>

#include "win/gdi.h"

namespace {

using namespace showmedia;

class TransitionSetTest : public ::testing::Test {
 protected:
  void SetUp() override {
    HDC screen = GetDC(0);
    target = CreateCompatibleDC(screen);
    targetBitmap = CreateCompatibleBitmap(screen, 64, 48);
    picture = CreateCompatibleBitmap(screen, 64, 48);
    ReleaseDC(0, screen);
    old = SelectObject(target, targetBitmap);
    HDC paint = CreateCompatibleDC(target);
    HGDIOBJ was = SelectObject(paint, picture);
    PatBlt(paint, 0, 0, 64, 48, WHITENESS);
    // A bitmap can be selected into only one DC at a time, so the picture is released here before
    // a transition needs it.
    SelectObject(paint, was);
    DeleteDC(paint);
  }
  void TearDown() override {
    SelectObject(target, old);
    DeleteObject(targetBitmap);
    DeleteObject(picture);
    DeleteDC(target);
  }
  // Passes zero points and sizes, which leave the extent to AddTransition. The first test expects
  // a right edge of 64, the full width.
  bool Add(TransitionSet& set, uint16_t word) {
    return AddTransition(set, target, word, picture, POINT{}, SIZE{}, POINT{}, SIZE{});
  }
  HDC target = 0;
  HBITMAP targetBitmap = 0, picture = 0;
  HGDIOBJ old = 0;
};

TEST_F(TransitionSetTest, EntriesStepWhenTheirCountdownRunsOut) {
  TransitionSet set;
  ASSERT_TRUE(AllocTransitions(set, 2));
  ASSERT_TRUE(Add(set, uint16_t(EFFECT_XRAY | 2 << 13)));  // period 10, 17 steps
  ASSERT_TRUE(Add(set, kDefaultEffectWord));
  EXPECT_FALSE(Add(set, kDefaultEffectWord));  // the set is full
  EXPECT_EQ(set.entries[0].entry.dest.right, 64);
  // The first poll steps both; the copy is done, the X-ray waits ten ticks for its next step.
  EXPECT_FALSE(PollTransitions(set));
  // A countdown of -1 marks an entry that has finished while the set still has others to play.
  EXPECT_EQ(set.entries[1].countdown, -1);
  EXPECT_EQ(set.entries[0].countdown, 10);
  // No tick has passed since the last poll, so polling again must not step the X-ray.
  EXPECT_FALSE(PollTransitions(set));
  EXPECT_EQ(set.entries[0].entry.step, 1);
  int polls = 0;
  // Each round polls before it ticks, so polls counts the ticks that were needed. The poll after
  // tick 160 takes the seventeenth step and ends the loop; the limit of 1000 only guards against a
  // hang.
  while (!PollTransitions(set) && polls < 1000) {
    TickShowTimers(set);
    ++polls;
  }
  EXPECT_EQ(polls, 16 * 10);  // sixteen more steps, ten ticks before each
  EXPECT_TRUE(set.entries.empty());
  EXPECT_EQ(GetPixel(target, 5, 5), RGB(255, 255, 255));
}

TEST_F(TransitionSetTest, EndingWithFinishShowsEveryPictureAtOnce) {
  TransitionSet set;
  ASSERT_TRUE(AllocTransitions(set, 1));
  ASSERT_TRUE(Add(set, uint16_t(EFFECT_BLINDS | 5 << 13)));
  // One step of a slow Blinds leaves the picture incomplete, so the white corner below must come
  // from EndTransitions.
  EXPECT_FALSE(PollTransitions(set));
  EndTransitions(set, true);
  EXPECT_EQ(GetPixel(target, 63, 47), RGB(255, 255, 255));
  EXPECT_EQ(set.inUse, 0);
  EndTransitions(set, true);  // twice is harmless
  TransitionSet empty;
  // A set that was never filled counts as complete.
  EXPECT_TRUE(PollTransitions(empty));
}

}  // namespace

#include "platform/platform.h"
#include "win/mmsystem.h"
#include "win/user.h"

namespace {

TEST_F(TransitionSetTest, TheShowTimerPacesTheStepsOnTheClock) {
  TransitionSet set;
  ASSERT_TRUE(AllocTransitions(set, 1));
  ASSERT_TRUE(Add(set, uint16_t(EFFECT_XRAY | 1 << 13)));  // period 5, 17 steps
  ASSERT_TRUE(StartShowTimer(set));
  EXPECT_NE(set.timerEvent, 0);
  const uint32_t start = platform::ClockNow();
  // Both calls in the loop are needed: ClockAdvance makes ticks due and PeekMessage is the idle
  // point that delivers them. No tick is sent by hand here.
  MSG msg;
  // Every idle point runs the due ticks; the clock moves a millisecond between polls.
  for (int i = 0; i < 1000 && !PollTransitions(set); ++i) {
    platform::ClockAdvance(1);
    PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE);
  }
  EXPECT_TRUE(set.entries.empty());
  // The poll that finishes the last entry also stops the timer, without a call to EndTransitions.
  EXPECT_EQ(set.timerEvent, 0);
  // The first step needs no wait, so 17 steps have 16 waits of 5 ms, at least 80 ms in all.
  EXPECT_GE(platform::ClockNow() - start, 16u * 5);
  EXPECT_EQ(GetPixel(target, 1, 1), RGB(255, 255, 255));
  // Without entries no timer starts.
  EXPECT_FALSE(StartShowTimer(set));
  // An unknown timer id is refused, and a request with no delay and no callback gets 0, which
  // means no timer was made.
  EXPECT_EQ(timeKillEvent(12345), UINT(TIMERR_NOCANDO));
  EXPECT_EQ(timeSetEvent(0, 1, nullptr, 0, TIME_PERIODIC), 0u);
}

}  // namespace
