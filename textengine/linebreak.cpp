/*
 * Breaks one line per call: BreakLine checks its arguments and hands over to CLineBreaker::Break,
 * which resets the state of the line, has SetUpLineWidth work out the room between the indents and
 * calls HandleNextCode until a handler gives non-zero. The handlers move m_state along the codes
 * and store copies of it as candidates, so the line can end at an earlier place than the walk
 * reached. Exit 1 means a full line or a forced break, exit 2 the paragraph's end, and the two are
 * placed differently. The indent-here position, the drop capital and the previous y stay in the
 * single g_breaker between calls, so a paragraph's lines have to be broken in order from its
 * first.
 */
#include "textengine/linebreak.h"

#include <algorithm>
#include <memory>

#include "textengine/charclass.h"
#include "textengine/codewidth.h"
#include "textengine/enginecontext.h"
#include "textengine/enginepool.h"
#include "textengine/fontcache.h"
#include "textengine/textrun.h"
#include "textengine/upcalls.h"

namespace textengine {

namespace {

// Owns the breaker. Pointers handed out by LineBreaker() end with FreeLineBreakerTables.
std::unique_ptr<CLineBreaker> g_breaker;

// Sums of widths stay in 32 bits whatever the codes hold.
int32_t Add(int64_t a, int64_t b) {
  // The lower bound is one above kNoPosition (0x80000001), so no sum can be mistaken for an unset
  // position.
  return int32_t(std::clamp<int64_t>(a + b, INT32_MIN + 2, INT32_MAX));
}

bool BuildOrFreeTables(bool build) {
  if (build) return InitLineBreakerTables() == 0;
  FreeLineBreakerTables();
  return true;
}

// The engine's start-up builds the tables through its table of calls up when the breaker
// is linked in.
[[maybe_unused]] const bool s_registered = [] {
  // The table is read, changed in one entry and stored whole, which keeps the entries set before.
  TextEngineUpcalls calls = GetTextEngineUpcalls();
  calls.breakerTables = &BuildOrFreeTables;
  SetTextEngineUpcalls(calls);
  return true;
}();

// The control code a code of 256 or more stands for: the variant ranges keep a control code
// in their low byte.
uint16_t ExtendedControl(uint16_t type) {
  // 0xF709 gives 9; 0x0109 gives 0xFFFF, the answer for "no control code", because its high byte
  // is not a variant range.
  const uint8_t high = uint8_t(type >> 8);
  if (high == 0xF7 || high == 0xFA || high == 0xFB || high == 0xFC) {
    const uint16_t low = type & 0xFF;
    if (low <= CODE_SPACE) return low;
  }
  return 0xFFFF;
}

}  // namespace

// A second call keeps the existing breaker together with what it remembers of the current
// paragraph.
int16_t InitLineBreakerTables() {
  if (!g_breaker) g_breaker = std::make_unique<CLineBreaker>();
  return g_breaker ? 0 : -3;
}

// The next LineBreaker() call builds a new breaker, without the old one's indent or drop capital.
void FreeLineBreakerTables() {
  g_breaker.reset();
}

CLineBreaker* LineBreaker() {
  if (!g_breaker) (void)InitLineBreakerTables();
  return g_breaker.get();
}

// Later assignments override earlier ones, so the order is general default, ranges, then single
// codes. Moving a range below the named codes would undo their handlers.
CLineBreaker::CLineBreaker() {
  // Fills all 256 slots first: HandleNextCode calls through the table without testing for an empty
  // entry.
  for (Handler& h : m_handlers) h = &CLineBreaker::Character;
  for (int c = 1; c < 32; ++c) m_handlers[c] = &CLineBreaker::FixedAdvance;
  // Codes with no width of their own on a line measure as zero-width characters.
  for (int c : {1, 2, 3, 4, 5, 6, 8, 12, 13, 14, 15, 16, 17, 18, 26, 27})
    m_handlers[c] = &CLineBreaker::Character;
  m_handlers[CODE_END] = &CLineBreaker::EndOfCodes;
  m_handlers[CODE_INDENT_HERE] = &CLineBreaker::IndentHere;
  m_handlers[CODE_TAB] = &CLineBreaker::Tab;
  m_handlers[CODE_LINE_BREAK] = &CLineBreaker::LineBreakCode;
  m_handlers[CODE_BREAK_CANDIDATE] = &CLineBreaker::ForcedBreak11;
  for (int c = CODE_ALIGN_CENTRE; c <= CODE_ALIGN_JUSTIFY; ++c)
    m_handlers[c] = &CLineBreaker::AlignmentCode;
  m_handlers[CODE_ADJUST_UNITS] = &CLineBreaker::FixedAdvance;
  for (int c = CODE_FIGURE_SPACE; c <= CODE_SPACE_1000; ++c)
    m_handlers[c] = &CLineBreaker::FixedAdvance;
  m_handlers[CODE_ADJUST_EM] = &CLineBreaker::EmAdjustment;
  m_handlers[CODE_FILL_TAB] = &CLineBreaker::FillTab;
  m_handlers[CODE_SPACE] = &CLineBreaker::Space;
  m_handlers[uint8_t('-')] = &CLineBreaker::Hyphen;
  // Has to come last, since it reads the finished table. Character uses the result to take a
  // stretch of ordinary characters without going through the table for each.
  for (int c = 0; c < 256; ++c) m_plainCharacter[c] = m_handlers[c] == &CLineBreaker::Character;
}

// Unusable arguments give a consumed count of 0 and leave the other outputs alone, so a caller
// that loops has to watch for 0. A start equal to count is accepted: it is the empty line at a
// paragraph's end.
uint8_t BreakLine(EngineContext* context, TextCode* codes, int32_t start, int32_t* consumed,
                  LineFitRecord* fit, int16_t lineNumber, int16_t* hyphenRun, const CodeRun** run,
                  CTextRun** style, LineBounds* bounds, int32_t* composerValue, int32_t count) {
  CLineBreaker* breaker = LineBreaker();
  if (!breaker || !context || !codes || !consumed || !fit || !hyphenRun || !run || !style ||
      !bounds || !composerValue || start < 0 || start > count) {
    if (consumed) *consumed = 0;
    return BREAK_SPACE;
  }
  return breaker->Break(context, codes, start, consumed, fit, lineNumber, hyphenRun, run, style,
                        bounds, composerValue, count);
}

// Has to run before m_context->measuring is read for a style. A null style leaves the current
// selection in force.
void CLineBreaker::SelectStyle(CTextRun* style) {
  if (style && m_context->currentRun != style) (void)SelectRunForMeasuring(m_context, style);
}

// Makes a run entry's style the current one and stacks its vertical extents for ComputeLineBounds.
// The style is selected first because the extents are read from the measuring fields.
void CLineBreaker::PushRunStyle(const CodeRun* entry) {
  if (!entry || !entry->style) return;
  SelectStyle(entry->style);
  m_state.style = entry->style;
  ++m_state.styleSwitches;
  // Only an entry applied one code into the line replaces its alignment: for a line starting at
  // code 10, one applied at 11 does and one at 12 does not. The indents and line width already
  // worked out stay.
  if (m_state.current == m_state.lineStart + 1)
    m_alignment = uint16_t(m_context->measuring.lineAlignment);
  // At most 49 entries are stacked, leaving a slot for the cleared one behind the top. A run
  // beyond that still becomes the current style but adds nothing to the line's height.
  if (m_state.styleDepth < kStyleStackCapacity - 1) {
    const MeasuringFields& m = m_context->measuring;
    StyleStackEntry& s = m_styles[m_state.styleDepth++];
    s.run = entry;
    s.leading = entry->style->m_lineHeight;
    s.leftOverhang = m.vertical[2];
    s.topOffset = m.vertical[0];
    s.bottomOffset = m.vertical[1];
    s.slant = m.slant;
    m_styles[m_state.styleDepth] = StyleStackEntry{};
  }
}

// Works out the left indent and the width left for codes; m_available must be set before. With 300
// available, a first-line indent of 20 and a right margin of 10, the line holds 270.
void CLineBreaker::SetUpLineWidth(int32_t x, int16_t lineNumber, int16_t hyphenRun) {
  SelectStyle(m_state.style);
  const MeasuringFields& m = m_context->measuring;
  m_alignment = uint16_t(m.lineAlignment);
  m_rightIndent = m.rightMargin;
  m_leftEdge = x;
  // False once two or more hyphenated lines directly precede this one.
  m_hyphenAllowed = hyphenRun <= 1;
  if (lineNumber == 0 && m_state.nextRun && m_state.nextRun->start <= m_state.current &&
      m_state.nextRun->style) {
    // Applied before the drop capital is looked for, so the capital is measured in the style of
    // its own run. Stepping nextRun on keeps HandleNextCode from pushing the same entry again.
    PushRunStyle(m_state.nextRun);
    ++m_state.nextRun;
  }
  m_dropCapOnLine = false;
  if (lineNumber == 0) {
    m_dropCapActive = false;
    CheckDropCap(x);
  }
  m_leftIndent = 0;
  // A further piece of line at the same y is not a new row and gets neither the drop capital's
  // indent nor the indent-here position.
  const bool newRow = m_fit->y != m_previousY;
  if (newRow && m_dropCapActive) {
    // A capital with its right edge at 140 indents a line at x 100 by 40. The first row below
    // indentBottom, or in another frame, switches the capital off for the rest of the paragraph.
    if (m_dropCap.indentBottom >= m_fit->y && m_dropCapFrame == m_context->composingFrame)
      m_leftIndent = Add(m_dropCap.rightEdge, -int64_t(x));
    else
      m_dropCapActive = false;
  }
  if ((m_alignment & LINEALIGN_INDENTS) && lineNumber < m_context->measuring.paragraphWord)
    m_leftIndent = Add(m_leftIndent, m_context->measuring.firstIndent);
  // m_indentHere is a position, not a distance: 150 with x at 100 adds 50, on top of any indent
  // above. One left of x is ignored.
  if (newRow && m_indentHere != kNoPosition && m_indentHere >= x)
    m_leftIndent = Add(m_leftIndent, int64_t(m_indentHere) - x);
  m_previousY = m_fit->y;
  if ((m_alignment & LINEALIGN_INDENTS) && (m_alignment & LINEALIGN_HANG_START) &&
      m_state.current < m_count) {
    const uint16_t c = CodeOf(m_codes[m_state.current]);
    if (c < 256 && (GetCharClass(c) & CHARCLASS_PUNCTUATION))
      m_leftIndent = Add(m_leftIndent, -int64_t(GetCachedCharAdvance(m_context, c)));
  }
  m_lineWidth = Add(int64_t(m_available) - m_leftIndent, -int64_t(m_rightIndent));
}

uint8_t CLineBreaker::Break(EngineContext* context, TextCode* codes, int32_t start,
                            int32_t* consumed, LineFitRecord* fit, int16_t lineNumber,
                            int16_t* hyphenRun, const CodeRun** run, CTextRun** style,
                            LineBounds* bounds, int32_t* composerValue, int32_t count) {
  // All of the line's state is set anew up to m_walking; SetUpLineWidth relies on it.
  m_context = context;
  m_codes = codes;
  m_count = count;
  m_fit = fit;
  m_state = BreakCandidate{};
  m_state.lineStart = m_state.current = start;
  m_state.code = codes + start;
  m_state.nextRun = *run;
  m_state.style = *style;
  m_state.kind = BREAK_SPACE;
  // A start of 0 is a new paragraph, so the previous one's indent-here position is forgotten.
  if (start == 0) m_indentHere = kNoPosition;
  m_indentHereSeen = false;
  m_available = fit->availableWidth;
  // Tested before the fallback below, so a negative width counts as bounded and then becomes 8424.
  // Only kUnboundedWidth or more makes an auto-width line.
  m_widthBounded = m_available < kUnboundedWidth;
  m_autoWidth = !m_widthBounded;
  if (m_available < 0) m_available = kFallbackLineWidth;
  m_lineNumber = lineNumber;
  m_smallestUsed = 0;
  m_composerValue = 0;
  m_endsWithHyphen = false;
  m_walking = false;
  *bounds = LineBounds{fit->x, Add(fit->y, fit->topOffset), 0,
                       Add(fit->bottomOffset, -int64_t(fit->topOffset))};

  SetUpLineWidth(fit->x, lineNumber, *hyphenRun);
  if (m_lineWidth <= 0) {
    *consumed = 0;
    *composerValue = 0;
    // No room between the indents: nothing is consumed, and the caller's run, style and hyphen
    // count stay as they were.
    return BREAK_SPACE;
  }
  m_pending[0] = m_pending[1] = m_pending[2] = 0;
  // The line's start counts as a break opportunity, so the first measured code records a candidate
  // with nothing used.
  m_wordStarted = m_atBreak = true;

  // Nothing is left to measure, so an empty line of kind BREAK_END is placed. Directly behind a
  // line break the loop below is entered instead, and EndOfCodes ends that empty line.
  if (start == count && (start == 0 || CodeOf(codes[start - 1]) != CODE_LINE_BREAK)) {
    m_state.kind = BREAK_END;
    if ((m_alignment & LINEALIGN_MASK) == LINEALIGN_JUSTIFY || m_autoWidth) {
      fit->alignment = m_alignment;
      fit->x = Add(fit->x, m_leftIndent);
      fit->lineWidth = 0;
    } else {
      fit->alignment = m_alignment;
      FinishLineAlignment(&fit->x, &fit->lineWidth);
    }
  } else {
    // Every handler returns 0 to go on; the end-of-codes handler always ends the line, so
    // the loop ends by the paragraph's terminator at the latest.
    int exit = 0;
    while ((exit = HandleNextCode()) == 0) {
    }
    const bool justify = (m_alignment & LINEALIGN_MASK) == LINEALIGN_JUSTIFY && !m_autoWidth;
    if (exit == 1) {
      // The record gets the real alignment before an auto-width line is switched to left, which is
      // done because such a line has no width to align in.
      fit->alignment = m_alignment;
      if (m_autoWidth) m_alignment = uint16_t((m_alignment & ~LINEALIGN_MASK) | LINEALIGN_LEFT);
      if (justify && m_widthBounded) {
        JustifyLine();
        fit->x = Add(fit->x, m_leftIndent);
        fit->lineWidth = m_lineWidth;
      } else {
        FinishLineAlignment(&fit->x, &fit->lineWidth);
      }
    } else {
      // Must precede the copy into the record, since an alignment code closing the paragraph
      // changes m_alignment.
      LookAtClosingAlignment();
      fit->alignment = m_alignment;
      if (m_autoWidth) m_alignment = uint16_t((m_alignment & ~LINEALIGN_MASK) | LINEALIGN_LEFT);
      if ((m_alignment & LINEALIGN_MASK) == LINEALIGN_JUSTIFY) {
        // A justified paragraph's last line is stretched only with LINEALIGN_JUSTIFY_LAST.
        // Otherwise it keeps its natural width: 180 used and 24 of normal gaps give 204.
        if ((m_alignment & LINEALIGN_JUSTIFY_LAST) && m_widthBounded) {
          JustifyLine();
          fit->lineWidth = m_lineWidth;
        } else {
          fit->lineWidth = Add(m_state.used, m_state.normalGap);
        }
        fit->x = Add(fit->x, m_leftIndent);
      } else {
        FinishLineAlignment(&fit->x, &fit->lineWidth);
      }
    }
  }

  // The break choice may have put m_state back, so the end is read only now.
  const int32_t end = m_state.current;
  *consumed = end - start;
  *composerValue = m_composerValue;
  *hyphenRun = m_endsWithHyphen ? int16_t(std::min<int>(*hyphenRun + 1, INT16_MAX)) : 0;
  int32_t lastAdvance = 0;
  // Codes below 32 count as having no advance to take off the bounds.
  if (end > start && codes[end - 1].type >= 32) lastAdvance = codes[end - 1].value;
  if (*consumed > 0) ComputeLineBounds(bounds, lastAdvance);
  // Needs the final fit->x, so it follows the placement.
  if (m_indentHereSeen) UpdateIndentHere();
  CTextRun* after = m_state.style;
  const CodeRun* entry = m_state.nextRun;
  // Entries starting at or before the end already apply to the next line. With the line ending at
  // 40 and entries at 35, 40 and 52, the style of 40 is handed back and the run points at 52. A
  // null style ends the entries.
  while (entry && entry->style && entry->start <= end) {
    after = entry->style;
    ++entry;
  }
  *style = after;
  *run = entry;
  // Marks the line's last code; HandleNextCode clears the mark again when the codes are walked
  // anew.
  if (end > start) codes[end - 1].flags |= CODEFLAG_LINE_BROKE;
  return m_state.kind;
}

int CLineBreaker::HandleNextCode() {
  // Several entries may start at one code; all are stacked and the last one's style stays. This
  // comes before the code is handled, as handlers read the measuring fields.
  while (m_state.nextRun && m_state.nextRun->style && m_state.current >= m_state.nextRun->start) {
    PushRunStyle(m_state.nextRun);
    ++m_state.nextRun;
  }
  // The terminator, whatever it holds.
  if (m_state.current >= m_count) return EndOfCodes();
  TextCode& code = m_codes[m_state.current];
  m_state.code = &code;
  // Keeps only bits 2 to 7, less the line-broke mark.
  code.flags &= uint16_t(~CODEFLAG_LINE_BROKE & 0xFC);
  if (code.type < 256) return (this->*m_handlers[code.type])();
  return Extended();
}

// Stores a copy of m_state at index m_state.count. The kind and the hyphen's width go into the
// copy alone, so measuring goes on as if no hyphen were there: 97 used and a hyphen of 4 make a
// candidate of 101.
void CLineBreaker::RecordBreakCandidate(uint8_t kind) {
  BreakCandidate& c = m_candidates[m_state.count];
  c = m_state;
  c.count = m_state.count;
  c.kind = kind;
  if (kind == BREAK_HYPHENATED) c.used = Add(c.used, m_context->measuring.hyphenWidth);
  CountNewestCandidate();
}

void CLineBreaker::CountNewestCandidate() {
  if (m_state.count < kBreakCandidateCapacity - 1) {
    ++m_state.count;
    return;
  }
  // A full array drops its older half at once: dropping one at a time would move the whole
  // array for every code of a long word or of an unbounded line. The choice only ever looks
  // at the newest candidates of a full line.
  constexpr int32_t kKept = kBreakCandidateCapacity / 2;
  // Writing index 99 moves candidates 50 to 99 down to 0 to 49, and the next goes to 50. Indices
  // held from before no longer match, and each stored count is renumbered to its new place.
  std::move(m_candidates + kBreakCandidateCapacity - kKept, m_candidates + kBreakCandidateCapacity,
            m_candidates);
  for (int32_t i = 0; i < kKept; ++i) m_candidates[i].count = i;
  m_state.count = kKept;
}

// With 280 used, gaps of 15 at minimum and 25 at normal, and a width of 300, a candidate fits at
// minimum (295) but not at normal (305).
bool CLineBreaker::CandidateFits(const BreakCandidate& c, bool atMinimum) const {
  return int64_t(c.used) + (atMinimum ? c.minGap : c.normalGap) <= m_lineWidth;
}

bool CLineBreaker::Justified() const {
  return (m_alignment & LINEALIGN_MASK) == LINEALIGN_JUSTIFY && !m_autoWidth;
}

// Called before a code is added; does nothing inside a word. minimum is the gap total at its
// narrowest: with a width of 300, 280 used and a minimum of 24, the 20 remaining are too few and
// the line ends. The coming word's own width is not looked at.
int CLineBreaker::BreakOpportunity(int32_t minimum) {
  if (!m_atBreak) return 0;
  // A walk restarts at a recorded place: recording it again would let the line end there.
  if (!m_walking) RecordBreakCandidate(BREAK_SPACE);
  const int64_t remaining = int64_t(m_lineWidth) - m_state.used;
  if (remaining < minimum) {
    // During a walk the caller decides, so the overrun is only reported.
    if (m_walking) return 1;
    ChooseBreak();
    return 1;
  }
  // Spaces join the gaps only now that something follows them. The candidate recorded above was
  // copied earlier and so leaves out the spaces in front of the break.
  m_state.minGap = Add(m_state.minGap, m_pending[0]);
  m_state.normalGap = Add(m_state.normalGap, m_pending[1]);
  m_state.maxGap = Add(m_state.maxGap, m_pending[2]);
  m_pending[0] = m_pending[1] = m_pending[2] = 0;
  m_wordStarted = true;
  m_atBreak = false;
  m_state.trailingSpaces = 0;
  return 0;
}

int CLineBreaker::Character() {
  if (int r = BreakOpportunity(Add(m_state.minGap, m_pending[0]))) return r;
  // Outside a walk the plain characters that follow in the same run are taken here, each as
  // HandleNextCode would hand it over; past the first no break opportunity is open.
  for (;;) {
    TextCode& code = m_codes[m_state.current];
    m_state.used = Add(m_state.used, code.value);
    ++m_state.characters;
    ++m_state.current;
    // Once the word alone runs past the line no later place can fit: the line ends here
    // rather than measuring the rest of a word that may be the whole paragraph.
    if (!m_walking && m_widthBounded && m_state.used > m_lineWidth && m_state.current < m_count) {
      // This place lies past the line's width; it gives the choice a candidate beyond the last
      // fitting one.
      RecordBreakCandidate(BREAK_SPACE);
      ChooseBreak();
      return 1;
    }
    // A walk gets one code per call, so it can stop after any of them.
    if (m_walking || m_state.current >= m_count) return 0;
    const CodeRun* run = m_state.nextRun;
    // HandleNextCode has to apply the new run before its first code is measured.
    if (run && run->style && m_state.current >= run->start) return 0;
    TextCode& next = m_codes[m_state.current];
    if (next.type >= 256 || !m_plainCharacter[next.type]) return 0;
    m_state.code = &next;
    next.flags &= uint16_t(~CODEFLAG_LINE_BROKE & 0xFC);
  }
}

// A variant of a control code goes to that code's handler. A variant of CODE_END is measured as a
// character, because EndOfCodes would skip the rest of the paragraph.
int CLineBreaker::Extended() {
  const uint16_t control = ExtendedControl(m_codes[m_state.current].type);
  if (control != 0xFFFF && control != CODE_END) return (this->*m_handlers[control])();
  return Character();
}

// Records a place behind the hyphen without opening a gap, so in "well-known" the line may end
// after "well-" while "known" is still measured as the same word.
int CLineBreaker::Hyphen() {
  if (int r = BreakOpportunity(m_state.minGap)) return r;
  m_state.used = Add(m_state.used, m_codes[m_state.current].value);
  ++m_state.characters;
  ++m_state.current;
  RecordBreakCandidate(BREAK_AFTER_HYPHEN);
  return 0;
}

// Adds its width without raising the character count.
int CLineBreaker::FixedAdvance() {
  if (int r = BreakOpportunity(Add(m_state.minGap, m_pending[0]))) return r;
  m_state.used = Add(m_state.used, m_codes[m_state.current].value);
  ++m_state.current;
  return 0;
}

// The stored value is relative to the font size and stays so; whoever sums widths later has to
// convert it again, as Tab and UpdateIndentHere do.
int CLineBreaker::EmAdjustment() {
  if (int r = BreakOpportunity(Add(m_state.minGap, m_pending[0]))) return r;
  const int32_t amount =
      AdjustmentToUnits(m_context->measuring.fontSize, m_codes[m_state.current].value);
  m_state.used = Add(m_state.used, amount);
  // An adjustment can move the pen left of the line's start; the lowest point reached widens the
  // bounds.
  m_smallestUsed = std::min(m_smallestUsed, m_state.used);
  ++m_state.current;
  return 0;
}

// Takes no width while measuring and is only counted.
int CLineBreaker::FillTab() {
  if (int r = BreakOpportunity(m_state.minGap)) return r;
  m_codes[m_state.current].value = 0;
  ++m_state.fillCodes;
  ++m_state.current;
  return 0;
}

// Two spaces between words count as one word gap and two spaces. Their widths wait in m_pending
// until something follows, so spaces at the line's end do not use up room.
int CLineBreaker::Space() {
  if (m_wordStarted) {
    ++m_state.wordGaps;
    m_atBreak = true;
    m_wordStarted = false;
  }
  const MeasuringFields& m = m_context->measuring;
  m_pending[0] = Add(m_pending[0], m.spaceWidth[0]);
  m_pending[1] = Add(m_pending[1], m.spaceWidth[1]);
  m_pending[2] = Add(m_pending[2], m.spaceWidth[2]);
  m_codes[m_state.current].value = m.spaceWidth[1];
  ++m_state.spaces;
  ++m_state.trailingSpaces;
  ++m_state.current;
  return 0;
}

// Only notes that the code was met: the line's x is not final before the alignment is done.
int CLineBreaker::IndentHere() {
  m_codes[m_state.current].value = 0;
  m_indentHereSeen = true;
  ++m_state.current;
  return 0;
}

// Stepping past the code first makes it part of the line it ends. As the paragraph's last code it
// still gives 1, and the next call makes the empty line behind it.
int CLineBreaker::LineBreakCode() {
  m_codes[m_state.current].value = 0;
  ++m_state.current;
  RecordBreakCandidate(BREAK_FORCED);
  ChooseBreak();
  return 1;
}

int CLineBreaker::ForcedBreak11() {
  m_codes[m_state.current].value = 0;
  ++m_state.current;
  RecordBreakCandidate(BREAK_FORCED_11);
  ChooseBreak();
  return 1;
}

// As the paragraph's last code it gives 2, which lets LookAtClosingAlignment take its alignment;
// elsewhere it just forces a break.
int CLineBreaker::AlignmentCode() {
  m_codes[m_state.current].value = 0;
  ++m_state.current;
  const bool last = m_state.current >= m_count;
  RecordBreakCandidate(last ? BREAK_END : BREAK_FORCED);
  ChooseBreak();
  return last ? 2 : 1;
}

// Also reached by a CODE_END in front of m_count, in which case the codes behind it are passed
// over.
int CLineBreaker::EndOfCodes() {
  m_state.current = m_count;
  m_state.code = m_codes + m_count;
  RecordBreakCandidate(BREAK_END);
  ChooseBreak();
  // When the last word did not fit, the choice went back to an earlier place and this is not the
  // last line.
  return m_state.current >= m_count ? 2 : 1;
}

// Looks ahead at the text behind the tab to size it. With the pen at 100, a stop at 200 and 60 of
// text, the tab is 40 wide for kind 1, 70 for kind 2, and 55 for kind 3 with 45 before the point.
int CLineBreaker::Tab() {
  // Recorded in front of the tab, so the line can end there when the tab does not fit.
  RecordBreakCandidate(BREAK_SPACE);
  TextCode& tab = m_codes[m_state.current];
  tab.value = 0;
  const MeasuringFields& m = m_context->measuring;
  const int64_t position =
      int64_t(m_state.normalGap) + m_state.used + m_pending[1] + m_leftEdge + m_leftIndent;
  EngineTabStop stop{};
  (void)FindTabStop(m_state.style, &stop,
                    int32_t(std::clamp<int64_t>(position, INT32_MIN + 2, INT32_MAX)));
  // The text behind the tab up to the next code that ends a line.
  int64_t text = 0;
  int64_t beforePoint = 0;
  bool pointSeen = false;
  for (int32_t i = m_state.current + 1; i < m_count; ++i) {
    const uint16_t c = CodeOf(m_codes[i]);
    if (c == CODE_END || (c >= CODE_TAB && c <= CODE_BREAK_CANDIDATE) ||
        (c >= CODE_ALIGN_CENTRE && c <= CODE_ALIGN_JUSTIFY) || c == CODE_FILL_TAB)
      break;
    int64_t w = m_codes[i].value;
    if (c == CODE_ADJUST_EM) w = AdjustmentToUnits(m.fontSize, m_codes[i].value);
    if (c == CODE_SPACE) w = m.spaceWidth[1];
    if (c == '.' && !pointSeen) {
      pointSeen = true;
      beforePoint = text;
    }
    text += w;
    // Nothing further changes what the stop takes once the text passes the line.
    if (text > int64_t(m_lineWidth) * 2 + 2) break;
  }
  if (!pointSeen) beforePoint = text;
  int64_t taken = 0;
  switch (stop.kind) {
    case 1:
      taken = text;
      break;
    case 2:
      taken = text / 2;
      break;
    case 3:
      taken = beforePoint;
      break;
    default:
      break;
  }
  int64_t width = int64_t(stop.position) - taken - position;
  // Text too wide for the space before the stop starts at the pen: 130 of text in the example
  // above would give -30, so taken drops to 100 and the tab to 0.
  if (width < 0) {
    taken += width;
    width = 0;
  }
  // With nothing used yet the tab stays on the line even if its text is too long.
  if (position + width + text > m_lineWidth + int64_t(m_leftEdge) + m_leftIndent &&
      m_state.used > 0) {
    ChooseBreak();
    return 1;
  }
  tab.value = int32_t(std::clamp<int64_t>(width, 0, INT32_MAX));
  // The gaps before the tab are now part of the used width, so their counters restart and only
  // spaces behind the tab count as gaps.
  m_state.used = Add(int64_t(stop.position) - m_leftEdge - m_leftIndent, -taken);
  m_state.wordGaps = m_state.spaces = m_state.trailingSpaces = 0;
  m_state.minGap = m_state.normalGap = m_state.maxGap = 0;
  m_pending[0] = m_pending[1] = m_pending[2] = 0;
  m_wordStarted = m_atBreak = true;
  ++m_state.current;
  return 0;
}

// Goes back to a candidate. Its index becomes the count, so that one and the later ones will be
// overwritten, and its style is selected again to make the measuring fields match.
void CLineBreaker::Restore(int32_t index) {
  const BreakCandidate& c = m_candidates[index];
  m_state = c;
  m_state.count = index;
  m_state.kind = c.kind;
  // The styles pushed after the candidate no longer apply.
  m_styles[m_state.styleDepth] = StyleStackEntry{};
  SelectStyle(m_state.style);
}

// Takes the alignment from a code closing the line, looking past one line break behind it. The
// offset from CODE_ALIGN_CENTRE is the alignment value, and the word's other bits are kept.
void CLineBreaker::LookAtClosingAlignment() {
  int32_t last = m_state.current - 1;
  if (last >= m_state.lineStart && last >= 0) {
    const uint16_t c = CodeOf(m_codes[last]);
    if ((c == CODE_LINE_BREAK || c == CODE_BREAK_CANDIDATE) && last > m_state.lineStart) --last;
  }
  if (last < m_state.lineStart || last < 0) return;
  const uint16_t c = CodeOf(m_codes[last]);
  if (c >= CODE_ALIGN_CENTRE && c <= CODE_ALIGN_JUSTIFY)
    m_alignment = uint16_t((m_alignment & ~LINEALIGN_MASK) | (c - CODE_ALIGN_CENTRE));
}

// Widens the record's extents by each stacked run and writes top, bottom and leading back. With x
// 50, width 200, overhang -3, a smallest pen of -4 and vertical[3] of 5, the box starts at 43 and
// is 212 wide, before the last advance is taken off.
void CLineBreaker::ComputeLineBounds(LineBounds* bounds, int32_t lastAdvance) {
  LineFitRecord& f = *m_fit;
  int32_t top = f.topOffset;
  int32_t bottom = f.bottomOffset;
  int32_t overhang = f.leftOverhang;
  for (int32_t i = int32_t(m_state.styleDepth) - 1; i >= 0; --i) {
    const StyleStackEntry& s = m_styles[i];
    // On equal leading the reference already held stays.
    if (s.leading > f.leading) {
      f.leading = s.leading;
      f.lineReference = s.run ? s.run->style : f.lineReference;
    }
    top = std::min(top, s.topOffset);
    bottom = std::max(bottom, s.bottomOffset);
    overhang = std::min(overhang, s.leftOverhang);
  }
  f.topOffset = top;
  f.bottomOffset = bottom;
  bounds->left = Add(int64_t(f.x) + m_smallestUsed, overhang);
  bounds->top = Add(f.y, top);
  bounds->width =
      Add(int64_t(f.lineWidth) - m_smallestUsed + m_context->measuring.vertical[3] - overhang,
          -int64_t(lastAdvance));
  bounds->height = Add(bottom, -int64_t(top));
  if (m_dropCapOnLine) {
    // The drop capital's box reaches from the line's top down to its own bottom.
    const int64_t boxTop = std::min<int64_t>(m_dropCap.top, int64_t(f.y) + top);
    const int64_t boxLeft = m_dropCap.left;
    const int64_t boxRight = std::max<int64_t>(m_dropCap.right, boxLeft);
    const int64_t boxBottom = std::max<int64_t>(m_dropCap.bottom, boxTop);
    const int64_t left = std::min<int64_t>(bounds->left, boxLeft);
    const int64_t topmost = std::min<int64_t>(bounds->top, boxTop);
    const int64_t right = std::max<int64_t>(int64_t(bounds->left) + bounds->width, boxRight);
    const int64_t lowest = std::max<int64_t>(int64_t(bounds->top) + bounds->height, boxBottom);
    bounds->left = Add(left, 0);
    bounds->top = Add(topmost, 0);
    bounds->width = Add(right - left, 0);
    bounds->height = Add(lowest - topmost, 0);
  }
}

// Runs on a paragraph's first line, for left or justified text only. A failed measurement leaves
// the code to be handled as an ordinary one.
void CLineBreaker::CheckDropCap(int32_t x) {
  if (!(m_alignment & LINEALIGN_INDENTS) || m_state.current >= m_count) return;
  const uint16_t first = CodeOf(m_codes[m_state.current]);
  if (first >= 256 || !(GetCharClass(first) & 0x407C)) return;
  DropCapRecord record;
  if (!MeasureGlyphBox(m_context, &record, m_state.style, x, m_fit->y, m_codes + m_state.current,
                       m_count - m_state.current))
    return;
  m_codes[m_state.current].flags |= CODEFLAG_DROP_CAP;
  // The drop capital stands beside the lines and takes no width on its own.
  const int32_t step = first == CODE_MARKER ? 2 : 1;
  m_state.current = std::min(m_state.current + step, m_count);
  m_state.code = m_codes + m_state.current;
  m_dropCap = record;
  m_dropCapActive = true;
  m_dropCapOnLine = true;
  m_dropCapFrame = m_context->composingFrame;
  // Makes the capital's own line count as a new row, so it is indented beside the capital too.
  m_previousY = kNoPosition;
}

// m_composerValue is added behind each code except a space or one followed by a space. Codes of
// 10, 12, a space of 5 and 11 with a value of 2 sum to 12 + 12 + 5 + 13 = 42, so with x at 100
// later lines start at 142.
void CLineBreaker::UpdateIndentHere() {
  const MeasuringFields& m = m_context->measuring;
  int64_t sum = 0;
  for (int32_t i = m_state.lineStart; i < m_state.current && i < m_count; ++i) {
    const TextCode& code = m_codes[i];
    const uint16_t c = CodeOf(code);
    if (c == CODE_INDENT_HERE) break;
    if (c == CODE_ADJUST_EM)
      sum += AdjustmentToUnits(m.fontSize, code.value);
    else if (c == CODE_SPACE || (i + 1 < m_count && CodeOf(m_codes[i + 1]) == CODE_SPACE))
      sum += code.value;
    else
      sum += int64_t(code.value) + m_composerValue;
  }
  // The line's codes start at its placed x, which already holds an earlier position.
  m_indentHere = Add(int64_t(m_fit->x) + sum, 0);
}

}  // namespace textengine
