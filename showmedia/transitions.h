// Transition effects: how a slide's picture comes on screen. An entry holds the effect word
// (effect in bits 0-7, direction in bits 8-12, speed in bits 13-15), the window's DC and the
// memory DC of the new picture, the destination rectangle and the effect's running state. The
// set-up computes the step sizes and the step period (in timer ticks of about 1 ms); each step
// draws one stage, copying pieces of the picture clipped to the destination, and says whether
// the transition is complete. Every effect ends with the whole new picture on screen.
#pragma once

#include <cstdint>
#include <vector>

#include "win/windows.h"

namespace showmedia {

enum : uint8_t {
  EFFECT_BLINDS = 1,
  EFFECT_BOX,
  EFFECT_CHECKERBOARD,
  EFFECT_COVER,
  EFFECT_CUT_THROUGH_BLACK,
  EFFECT_RAIN,
  EFFECT_RANDOM_BARS,
  EFFECT_REPLACE,
  EFFECT_SPIRAL,
  EFFECT_SPLIT,
  EFFECT_STRETCH,
  EFFECT_UNCOVER,
  EFFECT_WATERFALL,
  EFFECT_WEAVE,
  EFFECT_WIPE,
  EFFECT_XRAY,
};

enum : uint8_t {
  DIR_UP = 1,
  DIR_DOWN,
  DIR_LEFT,
  DIR_RIGHT,
  DIR_LEFT_UP,
  DIR_LEFT_DOWN,
  DIR_RIGHT_UP,
  DIR_RIGHT_DOWN,
  DIR_HORIZONTAL,
  DIR_VERTICAL,
  DIR_HORIZONTAL_IN,
  DIR_HORIZONTAL_OUT,
  DIR_VERTICAL_IN,
  DIR_VERTICAL_OUT,
  DIR_CLOCKWISE_IN,
  DIR_CLOCKWISE_OUT,
  DIR_COUNTERCLOCKWISE_IN,
  DIR_COUNTERCLOCKWISE_OUT,
  DIR_IN,
  DIR_OUT,
};

inline constexpr uint16_t kDefaultEffectWord = 0x4008;  // Replace at Fast

struct TransitionEntry {
  uint16_t effectWord = kDefaultEffectWord;
  HDC window = 0;        // where the picture goes
  HDC source = 0;        // the new picture
  RECT dest{};           // in window coordinates
  POINT sourceOrigin{};  // the picture's point drawn at the destination's top left
  uint16_t step = 0;
  uint16_t period = 0;
  // The effect's variant and sizes, chosen at set-up.
  uint8_t effect = EFFECT_REPLACE;
  uint8_t direction = 0;
  int16_t state[10]{};
  std::vector<uint8_t> lines;    // Random Bars: one flag per line drawn
  uint32_t random = 0;           // Random Bars: its generator, seeded with the time
  std::vector<uint32_t> blocks;  // Spiral: the blocks in the order drawn (column << 16 | row)
};

// The speed 1..5 of an effect word (0, 6 and 7 count as 2).
int EffectSpeed(uint16_t effectWord);

// Step counter 0, then the effect's set-up. An effect without one (or outside 1..16), or a
// set-up that fails, becomes Replace; the result is always true.
bool SetupTransition(TransitionEntry& entry);
// One stage drawn; true when the transition is complete, else the step counter moves on.
bool StepTransition(TransitionEntry& entry);
// A piece of the source copied to the window, clipped to the destination (the source origin
// moves with a cut left or top edge); nothing for an empty result.
void BlitTransitionPiece(const TransitionEntry& entry, int x, int y, int width, int height,
                         HDC source, int sourceX, int sourceY);

}  // namespace showmedia
