// Edits of the slides' transitions: the directions each effect takes, merging the packages of
// several slides into one with mixed markers, applying a package to a slide, the single-value
// edits of the sorter ribbon and their undo records.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "showmedia/proppak.h"
#include "showmedia/showupkeep.h"

namespace showmedia {

// Mixed values of several slides edited together.
inline constexpr int16_t kMixedValue = -1;
inline constexpr int16_t kMixedAdvance = -99;

enum : uint16_t {
  STR_EFFECT_FIRST = 902,     // "Blinds" .. "X-ray"
  STR_DIRECTION_FIRST = 918,  // "Up" .. "Out"
  STR_SPEED_FIRST = 938,      // "Very Fast" .. "Very Slow"
  STR_ADVANCE_MANUAL = 958,   // "Manually"
  STR_ADVANCE_AFTER = 959,    // "After %d secs"
};
inline constexpr int16_t kEffectCount = 16;
inline constexpr int16_t kDirectionCount = 20;

// The direction itself when the effect takes it, else the effect's default; -1 for an
// effect without directions.
int16_t ValidDirection(int16_t effect, int16_t direction);
// Whether the effect takes the direction.
bool TakesDirection(int16_t effect, int16_t direction);
// The direction group of the ribbon's popup (templates 30208 + group); -1 for none.
int16_t DirectionGroup(int16_t effect);
// The cell of the direction picture: (5, 0) for none or mixed.
std::pair<int16_t, int16_t> DirectionPicture(int16_t direction);
// Speed bits of a speed choice 1..5 (reversed when asked); 24576 for another choice.
uint16_t EffectSpeedBits(int16_t choice, bool reverse);
// The speed choice 1..5 of speed bits; 3 for bits that are none of the five.
int16_t SpeedChoice(uint16_t bits);

// The edit package's values that are not mixed, written into the slide and stored.
void ApplyTransitionPackage(CShowSlide& slide, const CTransitionProps& package);
// The first selected slide's package with every value another selected slide differs in
// made mixed; the defaults when none is selected. The string has one character per slide.
CTransitionProps MergeTransitions(const CShowSlideList& list, const std::string& selected,
                                  int16_t expand);
// "Name\t Speed Effect Direction\t Advance" of the dialog's slide list.
std::string FormatTransitionLine(const std::string& label, const CTransitionProps& package);

// The package of the slide recorded before and after an edit (undo text 975); 0 when it is
// not recorded.
int16_t RecordTransitionChange(const CShowDocument& show, const CShowSlide& slide,
                               const CTransitionProps& before, const CTransitionProps& after);
// The single-value edits of one slide, recorded.
enum class TransitionValue { kEffect, kSpeed, kDirection, kAdvance };
void EditSlideTransition(CShowDocument& show, CShowSlide& slide, TransitionValue which,
                         int32_t value);

// The stored form of a recorded package (its slide's page and step first), and back.
std::vector<uint8_t> EncodeTransitionRecord(int16_t page, int16_t step,
                                            const CTransitionProps& package);
bool DecodeTransitionRecord(const uint8_t* data, uint32_t size, int16_t& page, int16_t& step,
                            CTransitionProps& package);

// Undo and redo of the records on the active show (installed with the show's upkeep).
int16_t PutSlideTransition(int16_t slide, const uint8_t* record, uint32_t size);

}  // namespace showmedia
