// The bitmap tools' state: what the single selected symbol is when it is a bitmap (its image
// one-bit, its colours, its transparent background) and the trace settings (quality, lines or
// curves, whether the traced bitmap is shown). It follows the selection of the active view and
// tells its listeners (the bitmap ribbon) when anything changes; the trace tool reads the
// settings.
#pragma once

#include <cstdint>

#include "foundation/statecontext.h"
#include "graphics/colorrecord.h"

namespace document {

class CSelection;

enum : uint16_t {
  BITMAPSTATE_SINGLE = 0x01,        // exactly one symbol is selected and it is a bitmap
  BITMAPSTATE_ONE_BIT = 0x02,       // its image is one-bit
  BITMAPSTATE_TRACE_HIDDEN = 0x04,  // the trace tool holds a hidden bitmap
  BITMAPSTATE_TRANSPARENT = 0x08,   // the selected bitmap's background is transparent
  BITMAPSTATE_SHOWN = 0x10,         // the traced bitmap is shown
};
enum : int16_t { TRACEQUALITY_FINE = 0, TRACEQUALITY_AVERAGE = 1, TRACEQUALITY_COARSE = 2 };
enum : int16_t { TRACELINES_LINES = 0, TRACELINES_CURVES = 1 };

class BitmapToolState : public foundation::CStateContext {
 public:
  BitmapToolState();

  uint16_t flags = 0;
  int16_t traceQuality = TRACEQUALITY_AVERAGE;
  int16_t traceLineType = TRACELINES_LINES;
  graphics::ColorSpec foreground;
  graphics::ColorSpec background;
};

// The one state of the run (built on first use).
BitmapToolState& GetBitmapToolState();

// Bits 0, 1 and 3 and the colours from the selection's single symbol (none: no selection);
// the listeners are told when any of them changed. Whether they were told.
bool UpdateBitmapToolState(BitmapToolState& state, const CSelection* selection);
// The state follows the active view's selection from now on (UpdateBitmapToolState on every
// change of the selection state).
void FollowSelectionInBitmapToolState();
// Stores the value and tells the listeners when it differs; whether it did.
bool StoreTraceQuality(int16_t quality);
bool StoreTraceLineType(int16_t lineType);
bool StoreBitmapStateFlag(uint16_t flag, bool on);

}  // namespace document
