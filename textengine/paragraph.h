// Paragraph records: the paragraph format of text (margins, indent, leading, spacing,
// alignment, the attached symbol with its values, the tab stops), their life cycle, their
// comparisons and the change masks that say which fields two records do not share, with the
// matching mask of font records. A record owns its tab stops and its attached symbol; copies
// never share either.
#pragma once

#include <cstdint>
#include <memory>

#include "document/symbol.h"
#include "foundation/sharedobject.h"
#include "graphics/fontrecord.h"

namespace textengine {

class CTextRun;

// Horizontal alignment codes (the justification values of the text record).
enum : int16_t {
  ALIGN_CENTRE = 0,
  ALIGN_LEFT_1 = 1,
  ALIGN_RIGHT_2 = 2,
  ALIGN_JUSTIFY = 3,
  ALIGN_RIGHT = 4,
  ALIGN_LEFT = 5,
  ALIGN_FORCE_JUSTIFY = 6,
};

inline constexpr int16_t kDefaultAttachedCode = 34;
inline constexpr uint16_t kDefaultTabLeader = 32;

struct TabStop {
  int32_t position = 0;
  int16_t kind = 0;
  uint16_t leader = kDefaultTabLeader;
  bool operator==(const TabStop&) const = default;
};

// The form in which a run hands its tab stops to the engine.
#pragma pack(push, 1)
struct EngineTabStop {
  uint8_t one = 1;
  int32_t position = 0;
  uint8_t kind = 0;
  uint16_t leader = kDefaultTabLeader;
  uint16_t leaderAgain = kDefaultTabLeader;
  uint8_t zero = 0;
};
#pragma pack(pop)
static_assert(sizeof(EngineTabStop) == 11, "engine tab stop");

struct ParagraphRecord {
  ParagraphRecord() = default;
  ParagraphRecord(const ParagraphRecord&) = delete;
  ParagraphRecord& operator=(const ParagraphRecord&) = delete;

  // Values that travel with the attached symbol.
  int16_t attachedCode = kDefaultAttachedCode;
  int32_t attachedA = 0;
  int32_t attachedB = 0;
  int32_t leftMargin = 0;
  // 0: automatic, from the font.
  int32_t leading = 0;
  int32_t rightMargin = 0;
  int32_t spaceAfter = 0;
  // 0: a run takes its effective leading instead.
  int32_t spaceBefore = 0;
  int32_t firstIndent = 0;
  int16_t alignment = ALIGN_LEFT;
  // The number of lines at a paragraph's start that get the first indent.
  int16_t paragraphWord = 0;
  foundation::SharedRef<document::CSymbol> attachedSymbol;
  int32_t extraValue = 0;
  std::unique_ptr<TabStop[]> tabs;
  int16_t tabCount = 0;
};

// Bits of the fields two paragraph records differ in.
enum : uint16_t {
  PARAMASK_RIGHT_MARGIN = 0x0001,
  PARAMASK_LEFT_MARGIN = 0x0002,
  PARAMASK_ALIGNMENT = 0x0004,
  PARAMASK_EXTRA = 0x0008,
  PARAMASK_SPACE_BEFORE = 0x0010,
  PARAMASK_SPACE_AFTER = 0x0020,
  PARAMASK_LEADING = 0x0040,
  // Read by the setters only, never produced by a comparison.
  PARAMASK_ATTACHED_CODE = 0x0080,
  PARAMASK_ATTACHED_A = 0x0100,
  PARAMASK_ATTACHED_SYMBOL = 0x0400,
  PARAMASK_ATTACHED = 0x0800,
  PARAMASK_TABS = 0x1000,
  PARAMASK_PARAGRAPH_WORD = 0x2000,
  PARAMASK_FIRST_INDENT = 0x4000,
  PARAMASK_ALL = 0x787F,
};

// Bits of the fields two font records differ in.
enum : uint16_t {
  FONTMASK_SIZE = 0x0001,
  FONTMASK_WIDTH = 0x0002,
  FONTMASK_WEIGHT = 0x0004,
  FONTMASK_ANGLE = 0x0008,
  FONTMASK_ITALIC = 0x0010,
  FONTMASK_UNDERLINE = 0x0020,
  FONTMASK_STRIKEOUT = 0x0040,
  FONTMASK_FACE = 0x0080,
  FONTMASK_CHARSET = 0x0100,
  FONTMASK_ALL = 0x01FF,
};

ParagraphRecord& InitParagraphRecord(ParagraphRecord& record);
// Every field from the values given: the symbol cloned when given, the tab stops copied when
// the count is not 0. -3 when the tab stops cannot be copied (the record then has none), -7
// for a negative count or a count without stops.
int16_t BuildParagraphRecord(ParagraphRecord& record, int16_t attachedCode, int32_t attachedA,
                             int32_t attachedB, int32_t leftMargin, int32_t leading,
                             int32_t rightMargin, int32_t spaceAfter, int32_t spaceBefore,
                             int32_t firstIndent, int16_t alignment, int16_t paragraphWord,
                             const document::CSymbol* attachedSymbol, int32_t extraValue,
                             const TabStop* tabs, int16_t tabCount);
// Copy construction: every field, the symbol cloned, the tab stops copied.
ParagraphRecord& CopyParagraphRecord(ParagraphRecord& destination, const ParagraphRecord& source);
// Assignment to a live record: as a copy, except that a source without tab stops leaves the
// destination's tab stops as they were.
ParagraphRecord& AssignParagraphRecord(ParagraphRecord& destination, const ParagraphRecord& source);
// Makes the record hold count copies of the stops (the block is kept when the count is the
// record's). 0; -3 when the block cannot be made (the record then has none); -7 for a
// negative count or a count without stops (the record is left as it was).
int16_t SetParagraphTabs(const TabStop* tabs, int16_t count, ParagraphRecord& record);
// Frees the tab stops and the attached symbol.
void FreeParagraphRecord(ParagraphRecord& record);
// Margins, alignment, spacing, leading and first indent alone.
bool ParagraphLayoutEqual(const ParagraphRecord& a, const ParagraphRecord& b);
bool TabStopsEqual(const TabStop* a, const TabStop* b, int16_t count);
// ORs the bits of the fields that differ into mask; whether this call set any. A missing
// record differs in everything.
bool DiffParagraphRecords(uint16_t& mask, const ParagraphRecord* a, const ParagraphRecord* b);
bool DiffFontRecords(uint16_t& mask, const graphics::FontRecord* a, const graphics::FontRecord* b);
// The face (terminated), sizes, weight, angle, italic, underline and strike-out (the other
// style bits of the destination stay), character set and font class; true.
bool CopyFontAttributes(graphics::FontRecord& destination, const graphics::FontRecord& source);

// The engine tab table of a paragraph's stops; null (count 0) without stops or memory.
std::unique_ptr<EngineTabStop[]> MakeEngineTabStops(const TabStop* stops, int16_t count,
                                                    int16_t& madeCount);
// The run's engine tab table rebuilt from the record's stops.
void RebuildRunTabStops(CTextRun& run, const ParagraphRecord& record);
bool EngineTabsEqual(const EngineTabStop* a, const EngineTabStop* b, int16_t count);
bool EngineTabsMatchStops(const EngineTabStop* engineTabs, int16_t count, const TabStop* stops,
                          int16_t stopCount);
// Whether the run already carries every setting of the record.
bool ParagraphMatchesRun(const ParagraphRecord& record, const CTextRun& run);

}  // namespace textengine
