// The engine-wide cache of glyph outlines: 52 entries replaced by age, each the figures of
// one character of one face, weight, italic and character set at a character height of
// 1000 units, so that drawing the same text at many sizes costs no outline calls.
#pragma once

#include <cstdint>

#include "graphics/fontrecord.h"
#include "graphics/outlinefonts.h"

namespace graphics {

inline constexpr uint16_t kGlyphCacheEntries = 52;
// An outline of more points than this is drawn without being kept.
inline constexpr uint32_t kGlyphCacheMaxPoints = 16384;

struct GlyphCacheEntry {
  uint16_t age = 0;  // 0 free, 1 .. 52, 52 the newest
  uint16_t character = 0;
  int16_t mode = 0;
  FontRecord record;
  int32_t averageWidth = 0;          // at 1000 units
  geometry::PointL extent = {0, 0};  // at 1000 units
  PointListArray outline;
};

// The entry of a key (character, mode, the record's weight, character set, italic bit and
// face), or null. Finding an entry does not change its age.
const GlyphCacheEntry* FindCachedGlyph(uint16_t character, int16_t mode, const FontRecord& record);
// Stores a copy of the glyph in the first entry of age 0 or 1; every younger entry ages by
// one, and the new entry is the newest. False when the outline is too large or cannot be
// copied (nothing changes then).
bool StoreCachedGlyph(uint16_t character, int16_t mode, const FontRecord& record,
                      int32_t averageWidth, geometry::PointL extent, const PointListArray& outline);
const GlyphCacheEntry& GlyphCacheSlot(uint16_t index);
// Empties the cache (tests; the engine itself never flushes it).
void ResetGlyphCache();
// Frees the cache's entries, which the process otherwise keeps to its end; the next lookup
// makes them afresh, empty.
void FreeGlyphCache();

}  // namespace graphics
