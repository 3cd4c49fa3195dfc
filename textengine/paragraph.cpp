/*
 * Fills, copies and compares paragraph records and font records, and turns a record's tab stops
 * into the table a text run carries. A record owns its tab block and holds its own clone of the
 * attached symbol, so a copy does not share its tabs with the source. SetParagraphTabs is where
 * tab blocks are filled, and it keeps tabs and tabCount in step. The two Diff functions collect
 * change bits in a mask of the caller's, and ParagraphMatchesRun compares a record with a run
 * whose tabs RebuildRunTabStops has set.
 */
#include "textengine/paragraph.h"

#include <algorithm>
#include <cstring>

#include "foundation/alloc.h"
#include "textengine/engineresult.h"
#include "textengine/textrun.h"

namespace textengine {

namespace {

// A null symbol gives an empty reference, which also clears whatever the record held before.
foundation::SharedRef<document::CSymbol> CloneSymbol(const document::CSymbol* symbol) {
  foundation::SharedRef<document::CSymbol> ref;
  if (symbol) ref.Set(static_cast<document::CSymbol*>(symbol->Clone()));
  return ref;
}

// Bounded by the array, so a name that fills it without a terminator is measured at the full array
// size.
size_t FaceLength(const graphics::FontRecord& f) {
  return strnlen(f.faceName, sizeof f.faceName);
}

// Bytes behind the terminator do not count, and upper and lower case differ.
bool FacesEqual(const graphics::FontRecord& a, const graphics::FontRecord& b) {
  const size_t n = FaceLength(a);
  return n == FaceLength(b) && std::memcmp(a.faceName, b.faceName, n) == 0;
}

// Leaves out the tabs, the attached symbol and extraValue; both callers set these themselves.
void CopyScalars(ParagraphRecord& d, const ParagraphRecord& s) {
  d.attachedCode = s.attachedCode;
  d.attachedA = s.attachedA;
  d.attachedB = s.attachedB;
  d.leftMargin = s.leftMargin;
  d.leading = s.leading;
  d.rightMargin = s.rightMargin;
  d.spaceAfter = s.spaceAfter;
  d.spaceBefore = s.spaceBefore;
  d.firstIndent = s.firstIndent;
  d.alignment = s.alignment;
  d.paragraphWord = s.paragraphWord;
}

}  // namespace

// Frees before it fills, so the record must already be constructed and may be one that was used
// before.
ParagraphRecord& InitParagraphRecord(ParagraphRecord& record) {
  FreeParagraphRecord(record);
  record.attachedCode = kDefaultAttachedCode;
  record.attachedA = 0;
  record.attachedB = 0;
  record.leftMargin = 0;
  record.leading = 0;
  record.rightMargin = 0;
  record.spaceAfter = 0;
  record.spaceBefore = 0;
  record.firstIndent = 0;
  record.alignment = ALIGN_LEFT;
  record.paragraphWord = 0;
  record.extraValue = 0;
  return record;
}

// The record is cleared before the arguments are read, so tabs must not point at the record's own
// stops, nor attachedSymbol at a symbol that only this record keeps alive.
int16_t BuildParagraphRecord(ParagraphRecord& record, int16_t attachedCode, int32_t attachedA,
                             int32_t attachedB, int32_t leftMargin, int32_t leading,
                             int32_t rightMargin, int32_t spaceAfter, int32_t spaceBefore,
                             int32_t firstIndent, int16_t alignment, int16_t paragraphWord,
                             const document::CSymbol* attachedSymbol, int32_t extraValue,
                             const TabStop* tabs, int16_t tabCount) {
  InitParagraphRecord(record);
  record.attachedCode = attachedCode;
  record.attachedA = attachedA;
  record.attachedB = attachedB;
  record.leftMargin = leftMargin;
  record.leading = leading;
  record.rightMargin = rightMargin;
  record.spaceAfter = spaceAfter;
  record.spaceBefore = spaceBefore;
  record.firstIndent = firstIndent;
  record.alignment = alignment;
  record.paragraphWord = paragraphWord;
  record.attachedSymbol = CloneSymbol(attachedSymbol);
  record.extraValue = extraValue;
  // A negative count also goes there and comes back as ENGINE_INVALID, with the other fields
  // already set.
  if (tabCount != 0) return SetParagraphTabs(tabs, tabCount, record);
  return ENGINE_OK;
}

// The destination ends up with the source's tabs or, when memory runs out, with none; the caller
// is not told which.
ParagraphRecord& CopyParagraphRecord(ParagraphRecord& destination, const ParagraphRecord& source) {
  // Without this test the next step would drop the very tabs that are to be copied.
  if (&destination == &source) return destination;
  destination.tabs.reset();
  destination.tabCount = 0;
  CopyScalars(destination, source);
  destination.attachedSymbol = CloneSymbol(source.attachedSymbol.Get());
  destination.extraValue = source.extraValue;
  (void)SetParagraphTabs(source.tabs.get(), source.tabCount, destination);
  return destination;
}

// Differs from CopyParagraphRecord in the tabs: a source without any leaves the destination's in
// place. A destination with 3 stops keeps them when the source has 0 and gets 2 when the source
// has 2.
ParagraphRecord& AssignParagraphRecord(ParagraphRecord& destination,
                                       const ParagraphRecord& source) {
  if (&destination == &source) return destination;
  CopyScalars(destination, source);
  destination.attachedSymbol = CloneSymbol(source.attachedSymbol.Get());
  destination.extraValue = source.extraValue;
  if (source.tabCount > 0) (void)SetParagraphTabs(source.tabs.get(), source.tabCount, destination);
  return destination;
}

// Invalid arguments leave the record unchanged, and a count of 0 removes its tabs.
int16_t SetParagraphTabs(const TabStop* tabs, int16_t count, ParagraphRecord& record) {
  if (count < 0 || (count > 0 && !tabs)) return ENGINE_INVALID;
  if (count == 0) {
    record.tabs.reset();
    record.tabCount = 0;
    return ENGINE_OK;
  }
  // With an equal count the block is reused, so this path cannot run out of memory.
  if (count == record.tabCount && record.tabs) {
    // memmove: the stops may be the record's own.
    std::memmove(static_cast<void*>(record.tabs.get()), tabs, sizeof(TabStop) * size_t(count));
    return ENGINE_OK;
  }
  auto block = foundation::TryNewArray<TabStop>(size_t(count));
  // The old tabs go as well, so the record never shows stops that belong to an earlier setting.
  if (!block) {
    record.tabs.reset();
    record.tabCount = 0;
    return ENGINE_NO_MEMORY;
  }
  // Copied before the old block is released, because tabs may point into it, as when a record is
  // cut down to its own first stops.
  for (int16_t i = 0; i < count; ++i) block[i] = tabs[i];
  record.tabs = std::move(block);
  record.tabCount = count;
  return ENGINE_OK;
}

// The plain values stay; InitParagraphRecord is what resets them.
void FreeParagraphRecord(ParagraphRecord& record) {
  record.tabs.reset();
  record.tabCount = 0;
  record.attachedSymbol.Release();
}

// Looks at margins, spacing, leading, indent and alignment alone: records with different tabs,
// attached values, paragraphWord or extraValue can still be equal here.
bool ParagraphLayoutEqual(const ParagraphRecord& a, const ParagraphRecord& b) {
  return a.rightMargin == b.rightMargin && a.leftMargin == b.leftMargin &&
         a.alignment == b.alignment && a.spaceBefore == b.spaceBefore &&
         a.spaceAfter == b.spaceAfter && a.leading == b.leading && a.firstIndent == b.firstIndent;
}

// With no stops to compare the pointers do not matter; otherwise a null array equals only another
// null one.
bool TabStopsEqual(const TabStop* a, const TabStop* b, int16_t count) {
  if (count <= 0) return true;
  if (!a || !b) return a == b;
  for (int16_t i = 0; i < count; ++i)
    if (!(a[i] == b[i])) return false;
  return true;
}

// Bits are added to mask and none are cleared, so one mask can gather several comparisons. The
// result speaks for this call alone: it can be false while mask holds bits from before.
bool DiffParagraphRecords(uint16_t& mask, const ParagraphRecord* a, const ParagraphRecord* b) {
  // Two null records count as different too.
  if (!a || !b) {
    mask |= PARAMASK_ALL;
    return true;
  }
  uint16_t m = 0;
  if (a->rightMargin != b->rightMargin) m |= PARAMASK_RIGHT_MARGIN;
  if (a->leftMargin != b->leftMargin) m |= PARAMASK_LEFT_MARGIN;
  if (a->alignment != b->alignment) m |= PARAMASK_ALIGNMENT;
  if (a->extraValue != b->extraValue) m |= PARAMASK_EXTRA;
  if (a->spaceBefore != b->spaceBefore) m |= PARAMASK_SPACE_BEFORE;
  if (a->spaceAfter != b->spaceAfter) m |= PARAMASK_SPACE_AFTER;
  if (a->leading != b->leading) m |= PARAMASK_LEADING;
  if (a->attachedCode != b->attachedCode && a->attachedA != b->attachedA &&
      a->attachedB != b->attachedB && a->attachedSymbol.Get() != b->attachedSymbol.Get())
    m |= PARAMASK_ATTACHED;
  // The counts are compared first, so TabStopsEqual never runs past the shorter array.
  if (a->tabCount != b->tabCount || !TabStopsEqual(a->tabs.get(), b->tabs.get(), a->tabCount))
    m |= PARAMASK_TABS;
  if (a->paragraphWord != b->paragraphWord) m |= PARAMASK_PARAGRAPH_WORD;
  if (a->firstIndent != b->firstIndent) m |= PARAMASK_FIRST_INDENT;
  mask |= m;
  return m != 0;
}

// Gathers bits in the same way as DiffParagraphRecords. fontClass is not compared, so a change of
// it alone goes unreported.
bool DiffFontRecords(uint16_t& mask, const graphics::FontRecord* a, const graphics::FontRecord* b) {
  if (!a || !b) {
    mask |= FONTMASK_ALL;
    return true;
  }
  uint16_t m = 0;
  if (!FacesEqual(*a, *b)) m |= FONTMASK_FACE;
  if (a->height != b->height) m |= FONTMASK_SIZE;
  if (a->width != b->width) m |= FONTMASK_WIDTH;
  if (a->charSet != b->charSet) m |= FONTMASK_CHARSET;
  if (a->angle != b->angle) m |= FONTMASK_ANGLE;
  if (a->weight != b->weight) m |= FONTMASK_WEIGHT;
  // Leaves exactly the bits in which the two differ: italic and underline against italic alone
  // leaves underline.
  const uint16_t style = a->style ^ b->style;
  if (style & graphics::FONTSTYLE_ITALIC) m |= FONTMASK_ITALIC;
  if (style & graphics::FONTSTYLE_UNDERLINE) m |= FONTMASK_UNDERLINE;
  if (style & graphics::FONTSTYLE_STRIKEOUT) m |= FONTMASK_STRIKEOUT;
  mask |= m;
  return m != 0;
}

bool CopyFontAttributes(graphics::FontRecord& destination, const graphics::FontRecord& source) {
  // One byte is held back for the terminator, so a name that fills the source array loses its last
  // byte.
  const size_t n = std::min(FaceLength(source), sizeof destination.faceName - 1);
  std::memmove(destination.faceName, source.faceName, n);
  // Clears the whole rest of the array, so nothing of a longer earlier name remains.
  std::memset(destination.faceName + n, 0, sizeof destination.faceName - n);
  destination.height = source.height;
  destination.width = source.width;
  destination.weight = source.weight;
  destination.angle = source.angle;
  constexpr uint16_t kStyleBits =
      graphics::FONTSTYLE_ITALIC | graphics::FONTSTYLE_UNDERLINE | graphics::FONTSTYLE_STRIKEOUT;
  // Only the three listed style bits come from the source; any others the destination has are
  // kept.
  destination.style = uint16_t((destination.style & ~kStyleBits) | (source.style & kStyleBits));
  destination.charSet = source.charSet;
  destination.fontClass = source.fontClass;
  return true;
}

// Null with a count of 0 stands both for no stops and for failed memory. madeCount is raised only
// once the table is full, so the two always agree.
std::unique_ptr<EngineTabStop[]> MakeEngineTabStops(const TabStop* stops, int16_t count,
                                                    int16_t& madeCount) {
  madeCount = 0;
  if (count <= 0 || !stops) return nullptr;
  auto table = foundation::TryNewArray<EngineTabStop>(size_t(count));
  if (!table) return nullptr;
  for (int16_t i = 0; i < count; ++i) {
    EngineTabStop& e = table[i];
    e.one = 1;
    e.position = stops[i].position;
    // Only the low byte of the kind survives, which is why EngineTabsMatchStops masks the stop's
    // kind before comparing.
    e.kind = uint8_t(stops[i].kind & 0xFF);
    e.leader = stops[i].leader;
    e.leaderAgain = stops[i].leader;
    e.zero = 0;
  }
  madeCount = count;
  return table;
}

// The old table goes first, so after a failure the run has no tabs, and ParagraphMatchesRun then
// answers false for a record that has some.
void RebuildRunTabStops(CTextRun& run, const ParagraphRecord& record) {
  run.m_tabs.reset();
  run.m_tabCount = 0;
  run.m_tabs = MakeEngineTabStops(record.tabs.get(), record.tabCount, run.m_tabCount);
}

// Compares the values that come from a tab stop. The remaining fields are constants or a second
// copy of the leader in tables made by MakeEngineTabStops.
bool EngineTabsEqual(const EngineTabStop* a, const EngineTabStop* b, int16_t count) {
  if (count <= 0) return true;
  if (!a || !b) return a == b;
  for (int16_t i = 0; i < count; ++i)
    if (a[i].position != b[i].position || a[i].leader != b[i].leader || a[i].kind != b[i].kind)
      return false;
  return true;
}

bool EngineTabsMatchStops(const EngineTabStop* engineTabs, int16_t count, const TabStop* stops,
                          int16_t stopCount) {
  if (count != stopCount) return false;
  if (count <= 0) return true;
  // Unlike in EngineTabsEqual, two null arrays with a positive count do not match.
  if (!engineTabs || !stops) return false;
  for (int16_t i = 0; i < count; ++i)
    if (engineTabs[i].position != stops[i].position ||
        engineTabs[i].kind != uint8_t(stops[i].kind & 0xFF) ||
        engineTabs[i].leader != stops[i].leader)
      return false;
  return true;
}

// Most values are compared with the run's paragraph, but leading, extraValue and the tabs with
// members of the run itself. A run without a paragraph never matches, nor does one with either bit
// of 0x21 set in its object flags. The attached values are not looked at.
bool ParagraphMatchesRun(const ParagraphRecord& record, const CTextRun& run) {
  const ParagraphRecord* p = run.m_paragraph.get();
  if (!p) return false;
  return record.alignment == p->alignment && record.spaceBefore == p->spaceBefore &&
         record.spaceAfter == p->spaceAfter && record.leftMargin == p->leftMargin &&
         record.rightMargin == p->rightMargin && record.paragraphWord == p->paragraphWord &&
         record.firstIndent == p->firstIndent && record.leading == run.m_lineHeight &&
         record.extraValue == run.m_extraValue && (run.m_objectFlags & 0x21) == 0 &&
         EngineTabsMatchStops(run.m_tabs.get(), run.m_tabCount, record.tabs.get(), record.tabCount);
}

}  // namespace textengine
