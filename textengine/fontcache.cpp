/*
 * Measures fonts and characters for the text engine and keeps the results, so that a repeated
 * request costs a list walk instead of a new measurement. GetCharAdvance takes the usual path: it
 * obtains a context, adjusts a copy of the font record for the script variant, finds the font's
 * entry, then the character's entry, and measures only if that is still marked unmeasured.
 * Whole-font metrics take the same route through MeasuredMetrics, while GetDefaultLeading measures
 * directly. Both levels share one FontCache, where list order records recency of use. If an entry
 * cannot be made, the value is measured anyway and not kept.
 */
#include "textengine/fontcache.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/alloc.h"
#include "graphics/rendercontext.h"
#include "textengine/charclass.h"
#include "textengine/enginecontext.h"
#include "textengine/textlayout.h"
#include "textengine/textmeasure.h"
#include "textengine/textrun.h"

namespace textengine {

using graphics::CRenderContext;
using graphics::FontMetrics;
using graphics::FontRecord;

namespace {

// The two vectors own the memory; the raw pointers only thread an order through it. Reordering
// entries or blocks therefore changes links and never the vectors.
struct FontCache {
  FontCacheEntry* head = nullptr;
  uint16_t count = 0;
  CharAdvanceBlock* firstBlock = nullptr;
  CharAdvanceBlock* lastBlock = nullptr;
  uint16_t blockCount = 0;
  bool exitRegistered = false;
  std::vector<std::unique_ptr<FontCacheEntry>> entries;
  std::vector<std::unique_ptr<CharAdvanceBlock>> blocks;
};

FontCache& Cache() {
  static FontCache cache;
  return cache;
}

// The handler is registered after Cache() has built its static, so at exit it runs before that
// static is destroyed.
void FreeCacheAtExit() {
  FreeFontCache();
}

bool FacesEqual(const FontRecord& a, const FontRecord& b) {
  return std::strncmp(a.faceName, b.faceName, sizeof a.faceName) == 0;
}

bool SameFont(const FontRecord& a, const FontRecord& b) {
  // Identical bytes settle the common case. Otherwise only the listed fields count, so records
  // that differ in other style bits, or in bytes after the end of the face name, still share one
  // entry.
  if (std::memcmp(&a, &b, sizeof(FontRecord)) == 0) return true;
  constexpr uint16_t kMeasured =
      graphics::FONTSTYLE_ITALIC | graphics::FONTSTYLE_UNDERLINE | graphics::FONTSTYLE_STRIKEOUT;
  return a.width == b.width && a.height == b.height && a.weight == b.weight && a.angle == b.angle &&
         a.charSet == b.charSet && a.fontClass == b.fontClass &&
         (a.style & kMeasured) == (b.style & kMeasured) && FacesEqual(a, b);
}

// Gives the characters back to their blocks: the free code is the mark TakeFreeEntry searches for.
// The next link has to be read before it is cleared.
void ClearBuckets(FontCacheEntry& entry) {
  for (CharAdvanceEntry*& bucket : entry.buckets) {
    for (CharAdvanceEntry* e = bucket; e;) {
      CharAdvanceEntry* next = e->next;
      e->code = kFreeCharCode;
      e->next = nullptr;
      e = next;
    }
    bucket = nullptr;
  }
}

void MoveBlockToEnd(FontCache& c, CharAdvanceBlock* block) {
  if (block == c.lastBlock) return;
  // The block is the first one: the search always looks at the first.
  c.firstBlock = block->next;
  block->next = nullptr;
  c.lastBlock->next = block;
  c.lastBlock = block;
}

// Looks for a free entry block by block, moving each full block to the end so that later searches
// start at one with more chance of room. The visit count ends the loop after one round. The entry
// returned still carries the free code, so the caller must set its code to claim it.
CharAdvanceEntry* TakeFreeEntry(FontCache& c) {
  for (uint16_t visited = 0; visited < c.blockCount && c.firstBlock; ++visited) {
    CharAdvanceBlock* block = c.firstBlock;
    for (uint16_t k = 0; k < kAdvanceBlockEntries; ++k) {
      const uint16_t i = uint16_t((block->hint + k) % kAdvanceBlockEntries);
      if (block->entries[i].code == kFreeCharCode) {
        // The hint wraps around: taking entry 127 sets it to 0.
        block->hint = uint16_t((i + 1) % kAdvanceBlockEntries);
        return &block->entries[i];
      }
    }
    MoveBlockToEnd(c, block);
  }
  // The block count must fit 16 bits, and room in the vector is secured before the block is made,
  // so push_back need not grow it.
  if (c.blockCount == 0xFFFF || !foundation::TryReserve(c.blocks, c.blocks.size() + 1))
    return nullptr;
  auto block = foundation::TryNew<CharAdvanceBlock>();
  if (!block) return nullptr;
  CharAdvanceBlock* raw = block.get();
  c.blocks.push_back(std::move(block));
  raw->next = c.firstBlock;
  c.firstBlock = raw;
  if (!c.lastBlock) c.lastBlock = raw;
  ++c.blockCount;
  // Entry 0 is handed out right here, so the next search starts at 1.
  raw->hint = 1;
  return &raw->entries[0];
}

// Results in thousandths, kept to 16 bits with their sign.
int32_t Thousandths(int64_t value, int64_t height) {
  if (height == 0) return 0;
  // Multiplying first keeps the fraction, and the division truncates toward zero: 800 over 1200
  // gives 666, -200 over 1200 gives -166.
  const int64_t q = value * 1000 / height;
  return int32_t(std::clamp<int64_t>(q, INT16_MIN, INT16_MAX));
}

CRenderContext* ContextOf(const CTextLayout* layout) {
  return layout ? layout->RenderContext() : nullptr;
}

// The metrics of a record through the cache, in the context given.
FontMetrics MeasuredMetrics(CRenderContext& context, const FontRecord& record) {
  FontMetrics m;
  if (FontCacheEntry* entry = FindFontCacheEntry(&context, &record)) {
    if (!entry->measured) {
      entry->metrics = MeasureFontMetrics(context, entry->record);
      entry->measured = 1;
    }
    m = entry->metrics;
  } else {
    m = MeasureFontMetrics(context, record);
  }
  return m;
}

}  // namespace

// The returned pointer is good only until the entry is recycled for another font or the cache is
// freed, so callers use it at once.
FontCacheEntry* FindFontCacheEntry(const CRenderContext* context, const FontRecord* record) {
  if (!context || !record) return nullptr;
  FontCache& c = Cache();
  const uint32_t serial = context->Serial();
  FontCacheEntry* previous = nullptr;
  for (FontCacheEntry* e = c.head; e; previous = e, e = e->next) {
    if (e->key != context || e->keySerial != serial || !SameFont(e->record, *record)) continue;
    // A hit moves to the front, which keeps the list in order of use; without a previous entry it
    // is there already.
    if (previous) {
      previous->next = e->next;
      e->next = c.head;
      c.head = e;
    }
    return e;
  }
  FontCacheEntry* entry = nullptr;
  if (c.count < kFontCacheEntries) {
    if (!foundation::TryReserve(c.entries, kFontCacheEntries)) return nullptr;
    auto fresh = foundation::TryNew<FontCacheEntry>();
    if (!fresh) return nullptr;
    // FreeFontCache leaves this flag set, so a cache filled again after being freed does not
    // register the handler twice.
    if (!c.exitRegistered) {
      c.exitRegistered = true;
      std::atexit(FreeCacheAtExit);
    }
    entry = fresh.get();
    c.entries.push_back(std::move(fresh));
    ++c.count;
  } else {
    // The least recently used entry is the last; its characters become free for any font.
    FontCacheEntry* beforeLast = nullptr;
    entry = c.head;
    while (entry->next) {
      beforeLast = entry;
      entry = entry->next;
    }
    if (beforeLast) beforeLast->next = nullptr;
    if (entry == c.head) c.head = nullptr;
    // The recycled entry keeps its place in the vector, so the count stays as it is. Its
    // characters must be released before the buckets are reset below, or they would stay taken
    // with nothing pointing to them.
    ClearBuckets(*entry);
  }
  entry->key = context;
  entry->keySerial = serial;
  // Copying the whole record, padding included, lets the byte comparison in SameFont succeed for
  // the same record next time.
  std::memcpy(static_cast<void*>(&entry->record), record, sizeof(FontRecord));
  entry->measured = 0;
  entry->metrics = FontMetrics{};
  std::fill(std::begin(entry->buckets), std::end(entry->buckets), nullptr);
  entry->next = c.head;
  c.head = entry;
  return entry;
}

// Codes are spread by remainder over 127 chains: 65 and 192 both land in bucket 65. Code 0xFFFF is
// refused because it marks a free entry.
CharAdvanceEntry* GetCharAdvanceEntry(FontCacheEntry* entry, uint16_t code) {
  if (!entry || code == kFreeCharCode) return nullptr;
  CharAdvanceEntry*& bucket = entry->buckets[code % kAdvanceBuckets];
  for (CharAdvanceEntry* e = bucket; e; e = e->next)
    if (e->code == code) return e;
  CharAdvanceEntry* taken = TakeFreeEntry(Cache());
  if (!taken) return nullptr;
  taken->code = code;
  // A reused entry still holds its former character's advance, so it is marked unmeasured again.
  taken->advance = {kUnmeasuredAdvance, 0};
  taken->next = bucket;
  bucket = taken;
  return taken;
}

// Every entry pointer handed out before becomes invalid. The cache itself stays usable and fills
// again on the next request.
void FreeFontCache() {
  FontCache& c = Cache();
  c.head = nullptr;
  c.count = 0;
  c.firstBlock = nullptr;
  c.lastBlock = nullptr;
  c.blockCount = 0;
  c.entries.clear();
  c.blocks.clear();
}

uint16_t FontCacheEntryCount() {
  return Cache().count;
}
uint16_t FontCacheBlockCount() {
  return Cache().blockCount;
}
const FontCacheEntry* FontCacheHead() {
  return Cache().head;
}

FontMetrics GetFontMetricsFromContext(CRenderContext& context) {
  return context.GetFontMetricsFromContext();
}

// When no context can be had, the output is left untouched.
void GetFontMetrics(FontMetrics* metrics, const FontRecord* record, CRenderContext* context) {
  if (!metrics || !record) return;
  CMeasureContext measure(context);
  if (!measure.Get()) return;
  *metrics = MeasuredMetrics(*measure.Get(), *record);
}

// Superscript wins if both script bits are set, and small capitals shrink the result further while
// cancelling the shift: 1000 as superscript gives 583, with small capitals too 408. The shift does
// not depend on the size.
int32_t ScaleForScriptVariant(int32_t size, uint8_t variant, int32_t* baselineShift) {
  int64_t s = size;
  int32_t shift = 0;
  if (variant & VARIANT_SUPERSCRIPT) {
    shift = 400;
    s = s * 5830 / 10000;
  } else if (variant & VARIANT_SUBSCRIPT) {
    shift = -500;
    s = s * 5830 / 10000;
  }
  if (variant & VARIANT_SMALL_CAPS) {
    shift = 0;
    s = s * 7000 / 10000;
  }
  if (baselineShift) *baselineShift = shift;
  return int32_t(s);
}

int16_t ToSmallCapital(uint16_t* character) {
  if (!character || *character >= 256) return 0;
  const uint16_t k = GetCharClass(*character);
  if (k & CHARCLASS_UPPER) return 0;
  if (!(k & (CHARCLASS_LETTER | CHARCLASS_PUNCTUATION))) return 0;
  *character = ToUpperCode(*character);
  return 1;
}

int32_t GetCharAdvance(const CTextLayout* layout, const RunMeasure& measure, uint16_t code) {
  if (!measure.font) return 0;
  CMeasureContext acquired(ContextOf(layout));
  CRenderContext* context = acquired.Get();
  if (!context) return 0;
  CTextRun* run = measure.run;
  const uint16_t objectFlags = run ? run->m_objectFlags : 0;
  // Codes 14 to 16 are dealt with before any font lookup; 14 and 15 count as ordinary characters
  // unless the run's flags say otherwise.
  if (code == 16) return 0;
  if (code == 15 && (objectFlags & RUNOBJ_PLACED)) return 0;
  const bool vertical = layout && layout->IsVertical();
  if (code == 14 && (objectFlags & RUNOBJ_INLINE) && run) {
    // The bounds are asked for once; clearing the flag lets later calls use the stored ones.
    if ((objectFlags & RUNOBJ_REMEASURE) && run->m_symbol.Get()) {
      CallObjectBounds(run->m_symbol.Get(), *context, run->m_objectBounds);
      run->m_objectFlags &= uint16_t(~RUNOBJ_REMEASURE);
    }
    if (vertical) {
      // The height as measuring takes it: a damaged record's size is a clamped magnitude.
      FontRecord safe = *measure.font;
      graphics::SanitizeFontRecord(safe);
      return safe.height;
    }
    // The object's width plus the margin on both sides: margin 10, left 5 and right 105 give 120.
    // The sum is made in 64 bits and then clamped.
    const geometry::BoundsL& b = run->m_objectBounds;
    return int32_t(
        std::clamp<int64_t>(2 * int64_t(run->m_margin) - b.left + b.right, INT32_MIN, INT32_MAX));
  }
  // Scaling works on a copy, so the run's own font stays unchanged and each scaled size gets its
  // own cache entry.
  FontRecord record = *measure.font;
  const uint8_t variant = run ? run->ScriptVariant() : 0;
  if (variant & VARIANT_SMALL_CAPS) {
    // Capitals, codes from 256 up and vertical text keep the full height. The result of
    // ToSmallCapital is not consulted, so a code it turns down is scaled as well.
    if (code < 256 && !(GetCharClass(code) & CHARCLASS_UPPER) && !vertical) {
      ToSmallCapital(&code);
      record.height = ScaleForScriptVariant(record.height, variant, nullptr);
    }
  } else if (variant) {
    record.height = ScaleForScriptVariant(record.height, variant, nullptr);
  }
  // In vertical text the advance is the font height, whatever the code.
  if (vertical) {
    FontMetrics m;
    GetFontMetrics(&m, &record, context);
    return m.height;
  }
  if (FontCacheEntry* entry = FindFontCacheEntry(context, &record)) {
    if (CharAdvanceEntry* e = GetCharAdvanceEntry(entry, code)) {
      if (e->advance.x == kUnmeasuredAdvance) e->advance = MeasureWithFont(*context, record, code);
      return e->advance.x;
    }
  }
  return MeasureWithFont(*context, record, code).x;
}

int16_t GetFontEmMetrics(const CTextLayout* layout, const RunMeasure& measure, int32_t* ascent,
                         int32_t* reducedAscent, int32_t* ascentAgain, int32_t* descent,
                         int32_t box[4]) {
  FontMetrics m;
  if (measure.font) {
    CMeasureContext acquired(ContextOf(layout));
    if (acquired.Get()) m = MeasuredMetrics(*acquired.Get(), *measure.font);
  }
  const int32_t a = Thousandths(m.ascent, m.height);
  if (ascent) *ascent = a;
  if (ascentAgain) *ascentAgain = a;
  // Five sevenths of the ascent: 700 gives 500.
  if (reducedAscent) *reducedAscent = int32_t(int16_t(a * 5 / 7));
  if (descent) *descent = Thousandths(-int64_t(m.descent), m.height);
  if (box) {
    static constexpr int32_t kVertical[4] = {-378, 0, 963, 3000};
    static constexpr int32_t kHorizontal[4] = {0, 963, 3000, -378};
    std::memcpy(box, layout && layout->IsVertical() ? kVertical : kHorizontal, sizeof kVertical);
  }
  return 0;
}

int32_t* GetCharEmBox(const CTextLayout* layout, const RunMeasure& measure, const uint16_t* code,
                      int32_t box[4]) {
  if (!box) return box;
  box[0] = box[1] = box[2] = box[3] = 0;
  if (!measure.font || !code) return box;
  FontMetrics m;
  {
    // The inner scope ends this measuring context before GetCharAdvance acquires its own.
    CMeasureContext acquired(ContextOf(layout));
    if (acquired.Get()) m = MeasuredMetrics(*acquired.Get(), *measure.font);
  }
  const int64_t a = GetCharAdvance(layout, measure, *code);
  // The height is that of the unscaled font, while the advance follows the script variant, so a
  // superscript gets a narrower box.
  const int64_t h = m.height;
  if (layout && layout->IsVertical()) {
    // A vertical character is centred on zero: an advance equal to the height gives -500 to 500.
    box[0] = Thousandths(-(a / 2), h);
    box[1] = Thousandths(m.internalLeading, h);
    box[2] = Thousandths(a / 2, h);
    box[3] = h == 0 ? 0 : 1000;
  } else {
    box[0] = 0;
    box[1] = Thousandths(m.ascent, h);
    box[2] = Thousandths(a, h);
    box[3] = Thousandths(-int64_t(m.descent), h);
  }
  return box;
}

int32_t GetDefaultLeading(const FontRecord& font) {
  foundation::TaskRegistry* task = GetTextTaskContext();
  auto* context = task ? static_cast<CRenderContext*>(task->renderContext) : nullptr;
  if (!context) return 0;
  const FontMetrics m = MeasureFontMetrics(*context, font);
  return int32_t(
      std::clamp<int64_t>(int64_t(m.internalLeading) + m.externalLeading, INT32_MIN, INT32_MAX));
}

int16_t IsShiftJisFont(const CTextRun* run) {
  if (!run || !run->m_font) return 0;
  FontMetrics m;
  // The character set tested is the measured one, not the one the record asks for.
  GetFontMetrics(&m, run->m_font.get(), nullptr);
  return m.charSet == 128 ? 1 : 0;
}

int32_t GetCachedCharAdvance(EngineContext* context, uint16_t code) {
  if (!context || !context->widthCache) return 0;
  // Only the low byte counts: code 0x141 is measured and stored as 0x41. A filled cell is returned
  // whichever run is current by then, so the table holds for one run until its cells are marked
  // unmeasured again.
  const uint16_t slot = code & 0xFF;
  int32_t& cell = context->widthCache[slot];
  if (cell == kUnmeasuredWidth) {
    CTextRun* run = context->currentRun;
    const RunMeasure measure{run ? run->m_font.get() : nullptr, run};
    const double a = double(GetCharAdvance(context->owner, measure, slot)) * context->widthScale;
    // Rounds by adding a half and truncating, so 12.5 becomes 13. The clamp comes before the cast
    // because converting a double outside the integer's range is undefined.
    cell = int32_t(std::clamp(std::trunc(a + 0.5), double(INT32_MIN + 2), double(INT32_MAX)));
  }
  return cell;
}

}  // namespace textengine
