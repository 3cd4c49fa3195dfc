// The transition scheduler's entries and polls.
#include "showmedia/transitionset.h"

#include <algorithm>

#include "foundation/alloc.h"
#include "win/mmsystem.h"

namespace showmedia {

// Earlier entries are replaced by fresh ones, and inUse goes back to 0 because it is both the
// count of added entries and the index of the next free one.
bool AllocTransitions(TransitionSet& set, uint16_t count) {
  set.inUse = 0;
  if (!foundation::TryAllocate([&] { set.entries.assign(count, ScheduledTransition{}); })) {
    set.entries.clear();
    return false;
  }
  return true;
}

bool AddTransition(TransitionSet& set, HDC target, uint16_t effectWord, HBITMAP bitmap,
                   POINT destOrigin, SIZE destSize, POINT sourceOrigin, SIZE sourceSize) {
  if (set.inUse >= set.entries.size()) return false;
  BITMAP info{};
  RECT clip{};
  if (!bitmap || !GetObject(bitmap, sizeof info, &info) || GetClipBox(target, &clip) == ERROR)
    return false;
  // A size of 0 takes what the bitmap has beyond the origin: 640 wide with origin x 100 leaves
  // 540.
  int sw = sourceSize.cx ? sourceSize.cx : info.bmWidth - sourceOrigin.x;
  int sh = sourceSize.cy ? sourceSize.cy : info.bmHeight - sourceOrigin.y;
  // Each axis falls back by itself, and a size of 0 takes the clip box's position too, so
  // destOrigin.x is ignored when destSize.cx is 0.
  const int dx = destSize.cx ? destOrigin.x : clip.left, dy = destSize.cy ? destOrigin.y : clip.top;
  const int dw = destSize.cx ? destSize.cx : clip.right - clip.left;
  const int dh = destSize.cy ? destSize.cy : clip.bottom - clip.top;
  sw = std::min(sw, dw);
  sh = std::min(sh, dh);
  HDC memory = CreateCompatibleDC(target);
  if (!memory) return false;
  ScheduledTransition& slot = set.entries[set.inUse];
  slot = ScheduledTransition{};
  // The caller's bitmap stays selected in this DC until EndTransitions puts the previous one back,
  // so it has to exist until then.
  slot.previousBitmap = HBITMAP(SelectObject(memory, bitmap));
  TransitionEntry& e = slot.entry;
  e.window = target;
  e.source = memory;
  e.effectWord = effectWord;
  e.dest = RECT{int16_t(dx), int16_t(dy), int16_t(dx + sw), int16_t(dy + sh)};
  e.sourceOrigin = sourceOrigin;
  SetupTransition(e);
  slot.countdown = 0;
  ++set.inUse;
  return true;
}

namespace {

void CALLBACK ShowTimerTick(UINT, UINT, DWORD_PTR user, DWORD_PTR, DWORD_PTR) {
  TickShowTimers(*reinterpret_cast<TransitionSet*>(user));
}

}  // namespace

bool StartShowTimer(TransitionSet& set) {
  if (set.entries.empty()) return false;
  TIMECAPS caps{};
  bool ok = timeGetDevCaps(&caps, sizeof caps) == TIMERR_NOERROR;
  // Bounds below 1 are raised to 1, so the period is at least 1 ms.
  const UINT period =
      std::min(std::max<UINT>(caps.wPeriodMin, 1), std::max<UINT>(caps.wPeriodMax, 1));
  ok = ok && timeBeginPeriod(period) == TIMERR_NOERROR;
  if (ok) set.periodBegun = uint16_t(period);
  if (ok)
    set.timerEvent =
        uint16_t(timeSetEvent(1, period, &ShowTimerTick, DWORD_PTR(&set), TIME_PERIODIC));
  if (ok && set.timerEvent) return true;
  // Without a timer the slide is shown at once.
  EndTransitions(set, true);
  return false;
}

void TickShowTimers(TransitionSet& set) {
  // Finished entries stay at -1, since a further decrement would lose that mark.
  for (uint16_t i = 0; i < set.inUse && i < set.entries.size(); ++i)
    if (set.entries[i].countdown > 0) --set.entries[i].countdown;
}

bool PollTransitions(TransitionSet& set) {
  if (set.entries.empty()) return true;
  bool done = true;
  for (uint16_t i = 0; i < set.inUse; ++i) {
    ScheduledTransition& slot = set.entries[i];
    if (slot.countdown < 0) continue;
    // With a period of 3, a stage is drawn, three ticks bring the countdown to 0, and the next
    // poll draws again. A period of 0 leaves the entry due at every poll.
    if (slot.countdown == 0)
      slot.countdown = StepTransition(slot.entry) ? int16_t(-1) : int16_t(slot.entry.period);
    if (slot.countdown >= 0) done = false;
  }
  if (done) EndTransitions(set, false);
  return done;
}

void EndTransitions(TransitionSet& set, bool finish) {
  for (uint16_t i = 0; i < set.inUse && i < set.entries.size(); ++i) {
    ScheduledTransition& slot = set.entries[i];
    // One step as Replace puts the whole picture up, whatever stage the effect had reached.
    // Finished entries are skipped.
    if (finish && slot.countdown >= 0) {
      slot.entry.effect = EFFECT_REPLACE;
      StepTransition(slot.entry);
    }
    if (slot.entry.source) {
      // GDI wants a bitmap out of its DC before the DC is deleted.
      SelectObject(slot.entry.source, slot.previousBitmap);
      DeleteDC(slot.entry.source);
    }
    slot = ScheduledTransition{};
  }
  set.entries.clear();
  set.inUse = 0;
  if (set.timerEvent) timeKillEvent(set.timerEvent);
  set.timerEvent = 0;
  // timeEndPeriod must get the same value as timeBeginPeriod, hence the stored period.
  if (set.periodBegun) timeEndPeriod(set.periodBegun);
  set.periodBegun = 0;
}

}  // namespace showmedia
