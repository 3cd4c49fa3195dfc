// Every measuring request of the engine goes through one program-wide cache: at most ten
// measured fonts, most recently used first, each keyed by the render context it was measured
// in and holding its metrics and a hash table of measured character advances. Character
// entries come from blocks of 128, so no allocation happens per character. Contexts are told
// apart by their serial as well as their address, so a context made later at the address of
// a destroyed one does not take over its measurements.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"
#include "graphics/fontlist.h"
#include "graphics/fontrecord.h"

namespace graphics {
class CRenderContext;
}

namespace textengine {

class CTextLayout;
class CTextRun;
struct EngineContext;

inline constexpr uint16_t kFontCacheEntries = 10;
inline constexpr uint16_t kAdvanceBuckets = 127;
inline constexpr uint16_t kAdvanceBlockEntries = 128;
inline constexpr uint16_t kFreeCharCode = 0xFFFF;
inline constexpr int32_t kUnmeasuredAdvance = -1;

struct CharAdvanceEntry {
  CharAdvanceEntry* next = nullptr;
  // x -1: not measured yet.
  geometry::PointL advance{kUnmeasuredAdvance, 0};
  uint16_t code = kFreeCharCode;
};

struct CharAdvanceBlock {
  CharAdvanceEntry entries[kAdvanceBlockEntries];
  CharAdvanceBlock* next = nullptr;
  // Where the next search for a free entry starts.
  uint16_t hint = 0;
};

struct FontCacheEntry {
  const graphics::CRenderContext* key = nullptr;
  uint32_t keySerial = 0;
  graphics::FontRecord record{};
  int16_t measured = 0;
  graphics::FontMetrics metrics;
  CharAdvanceEntry* buckets[kAdvanceBuckets] = {};
  FontCacheEntry* next = nullptr;
};

// The entry of the font in the context, made or recycled (the least recently used of ten)
// when missing; null only when memory runs out.
FontCacheEntry* FindFontCacheEntry(const graphics::CRenderContext* context,
                                   const graphics::FontRecord* record);
// The code's advance entry, made (not measured) when missing; null for code 0xFFFF or when
// memory runs out.
CharAdvanceEntry* GetCharAdvanceEntry(FontCacheEntry* entry, uint16_t code);
// Frees the whole cache (the program's exit does it too).
void FreeFontCache();
// The number of entries and blocks (for the tests' accounts), and the entry list.
uint16_t FontCacheEntryCount();
uint16_t FontCacheBlockCount();
const FontCacheEntry* FontCacheHead();

// What the composer hands to the measuring functions: a run's font record and the run.
struct RunMeasure {
  const graphics::FontRecord* font = nullptr;
  CTextRun* run = nullptr;
};

// Fills metrics with the font's (nothing for a null output or record), measured in the
// context given, the task's, or a temporary one.
void GetFontMetrics(graphics::FontMetrics* metrics, const graphics::FontRecord* record,
                    graphics::CRenderContext* context);
// The font record currently placed in the context, measured with the engine's size handling.
graphics::FontMetrics GetFontMetricsFromContext(graphics::CRenderContext& context);
// The advance of a code in internal units (0 when no context can be had).
int32_t GetCharAdvance(const CTextLayout* layout, const RunMeasure& measure, uint16_t code);
// Metrics of the run's font in thousandths of its height; 0.
int16_t GetFontEmMetrics(const CTextLayout* layout, const RunMeasure& measure, int32_t* ascent,
                         int32_t* reducedAscent, int32_t* ascentAgain, int32_t* descent,
                         int32_t box[4]);
// The character's box in thousandths of the font height; returns box.
int32_t* GetCharEmBox(const CTextLayout* layout, const RunMeasure& measure, const uint16_t* code,
                      int32_t box[4]);
// The internal plus external leading of the font (the default font with the current
// character attributes applied), measured in the task's context; 0 without one.
int32_t GetDefaultLeading(const graphics::FontRecord& font);
// 1 when the run's font measures with character set 128.
int16_t IsShiftJisFont(const CTextRun* run);
// The advance of the code's low byte from the context's 256-entry table, measured for the
// context's current run on first use.
int32_t GetCachedCharAdvance(EngineContext* context, uint16_t code);

// The size to measure a script variant with, and its baseline shift. Products in 64 bits.
int32_t ScaleForScriptVariant(int32_t size, uint8_t variant, int32_t* baselineShift);
// An upper-case form in place for letters and the punctuation class; 1 when considered.
int16_t ToSmallCapital(uint16_t* character);

}  // namespace textengine
