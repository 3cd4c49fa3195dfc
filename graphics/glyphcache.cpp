/*
 * Keeps glyph outlines in one lazily allocated array that lookups scan from start to end. A store
 * overwrites a free or the oldest slot and shifts the ages, so that a full cache holds each age
 * from 1 to 52 once. Callers get pointers and references into the array itself, which hold a glyph
 * only until its slot is reused, reset or freed.
 */
#include "graphics/glyphcache.h"

#include <cstring>

namespace graphics {

namespace {

GlyphCacheEntry* g_entries = nullptr;

GlyphCacheEntry* Entries() {
  if (!g_entries) g_entries = new GlyphCacheEntry[kGlyphCacheEntries];
  return g_entries;
}

// Age 0 marks a free slot, which never matches. Of the style bits only italic counts, so records
// differing in other styles share an entry.
bool SameKey(const GlyphCacheEntry& e, uint16_t character, int16_t mode, const FontRecord& r) {
  return e.age != 0 && e.character == character && e.mode == mode && e.record.weight == r.weight &&
         e.record.charSet == r.charSet &&
         (e.record.style & FONTSTYLE_ITALIC) == (r.style & FONTSTYLE_ITALIC) &&
         std::strncmp(e.record.faceName, r.faceName, sizeof r.faceName) == 0;
}

}  // namespace

const GlyphCacheEntry* FindCachedGlyph(uint16_t character, int16_t mode, const FontRecord& record) {
  GlyphCacheEntry* entries = Entries();
  for (uint16_t i = 0; i < kGlyphCacheEntries; ++i)
    if (SameKey(entries[i], character, mode, record)) return &entries[i];
  return nullptr;
}

// The key is not searched for first, so storing a glyph twice fills two slots.
bool StoreCachedGlyph(uint16_t character, int16_t mode, const FontRecord& record,
                      int32_t averageWidth, geometry::PointL extent,
                      const PointListArray& outline) {
  uint32_t points = 0;
  for (const geometry::PointList& f : outline.figures) points += f.count;
  if (points > kGlyphCacheMaxPoints) return false;
  PointListArray copy;
  // Copying before any slot is touched leaves the cache as it was on failure.
  if (!AppendPointListArray(outline, copy)) return false;
  GlyphCacheEntry* entries = Entries();
  uint16_t slot = 0;
  while (slot < kGlyphCacheEntries && entries[slot].age > 1) ++slot;
  if (slot == kGlyphCacheEntries) slot = 0;
  const uint16_t replaced = entries[slot].age;
  // In a full cache the slot of age 1 is replaced, ages 2 to 52 become 1 to 51, and the new entry
  // takes 52.
  for (uint16_t i = 0; i < kGlyphCacheEntries; ++i)
    if (i != slot && entries[i].age > replaced) --entries[i].age;
  GlyphCacheEntry& e = entries[slot];
  e.age = kGlyphCacheEntries;
  e.character = character;
  e.mode = mode;
  e.record = record;
  e.averageWidth = averageWidth;
  e.extent = extent;
  e.outline = std::move(copy);
  return true;
}

// An index of 52 or more gives slot 0.
const GlyphCacheEntry& GlyphCacheSlot(uint16_t index) {
  return Entries()[index < kGlyphCacheEntries ? index : 0];
}

void FreeGlyphCache() {
  delete[] g_entries;
  // Without this, Entries would hand out the deleted array.
  g_entries = nullptr;
}

void ResetGlyphCache() {
  GlyphCacheEntry* entries = Entries();
  for (uint16_t i = 0; i < kGlyphCacheEntries; ++i) entries[i] = GlyphCacheEntry{};
}

}  // namespace graphics
