// The transitions of one slide in progress, paced together: each entry steps whenever its
// countdown reaches 0 and is then reloaded with its step period. The timer only counts down
// (TickShowTimers); every step is drawn by the show window's poll.
#pragma once

#include <cstdint>
#include <vector>

#include "showmedia/transitions.h"

namespace showmedia {

struct ScheduledTransition {
  TransitionEntry entry;
  HBITMAP previousBitmap = 0;  // what the entry's memory DC held before
  int16_t countdown = -1;      // -1 finished or free, 0 a step is due, else ticks left
};

struct TransitionSet {
  uint16_t timerEvent = 0;
  std::vector<ScheduledTransition> entries;
  uint16_t inUse = 0;
  uint16_t periodBegun = 0;
};

// n free entries; false (and no entries) when memory is short.
bool AllocTransitions(TransitionSet& set, uint16_t count);
// The next free entry over the bitmap: sizes of 0 take the bitmap's (less the source origin) and
// the target's clip box; a source larger than the destination is cut to it. False when the set
// is full or the bitmap, the clip box or the memory DC cannot be had.
bool AddTransition(TransitionSet& set, HDC target, uint16_t effectWord, HBITMAP bitmap,
                   POINT destOrigin, SIZE destSize, POINT sourceOrigin, SIZE sourceSize);
// The periodic timer of the set at the device's finest period; false (every transition then
// completed at once) when it cannot run, and false without entries.
bool StartShowTimer(TransitionSet& set);
// The timer's callback: every countdown above 0 goes down by one.
void TickShowTimers(TransitionSet& set);
// Every due step; true when no transition is left (the set then ends).
bool PollTransitions(TransitionSet& set);
// Every transition ended, with finish first drawing each one's whole picture; the entries are
// released and the set emptied.
void EndTransitions(TransitionSet& set, bool finish);

}  // namespace showmedia
