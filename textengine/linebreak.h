// The line breaker: how many codes of a paragraph go on one line. It walks the codes through
// a table of per-code handlers, sums the widths the measuring pass stored in them, records a
// break candidate wherever the line may end, and once the line is full (or a code forces a
// break) has the best candidate chosen, hyphenating or breaking an overlong word on the way,
// then places the line by its alignment or justifies it.
//
// The breaker's state is engine-wide: one line is broken at a time.
#pragma once

#include <cstdint>

#include "textengine/codewidth.h"
#include "textengine/textcode.h"

namespace textengine {

class CTextRun;
struct EngineContext;
struct TextFrame;

// The width of an auto-width frame's lines: no bound.
inline constexpr int32_t kUnboundedWidth = 0x7FFFEF8B;
// What a negative available width is taken as.
inline constexpr int32_t kFallbackLineWidth = 8424;
// Sentinels of a fit record's y and of unset positions.
inline constexpr int32_t kNoPosition = int32_t(0x80000001);
inline constexpr int32_t kFrameTop = int32_t(0x80000002);

// Break kinds: what BreakLine returns, and the composer's next fit mode.
enum : uint8_t {
  BREAK_END = 0,
  BREAK_FORCED_11 = 1,
  BREAK_HYPHENATED = 2,
  BREAK_SPACE = 3,
  BREAK_FORCED = 4,
  BREAK_AFTER_HYPHEN = 5,
};

// Bits of the alignment word.
enum : uint16_t {
  LINEALIGN_MASK = 0x000F,
  LINEALIGN_CENTRE = 0,
  LINEALIGN_LEFT = 1,
  LINEALIGN_RIGHT = 2,
  LINEALIGN_JUSTIFY = 3,
  // Bit 0x01 (left and justified) enables first-line indents and hanging at the start.
  LINEALIGN_INDENTS = 0x0001,
  LINEALIGN_JUSTIFY_LAST = 0x0010,
  LINEALIGN_HANG_START = 0x0100,
  LINEALIGN_HANG_END = 0x0200,
};

// Where the next line goes and what the breaker hands back about it.
struct LineFitRecord {
  int32_t position = kNoPosition;
  int32_t x = 0;
  int32_t y = kFrameTop;
  int32_t breakerField = 0;
  int32_t availableWidth = 0;
  uint16_t alignment = 0;
  int32_t lineWidth = 0;
  int32_t leftOverhang = 0;
  int32_t topOffset = 0;
  int32_t rightOverhang = 0;
  int32_t bottomOffset = 0;
  int32_t leading = 0;
  CTextRun* lineReference = nullptr;
  int16_t composerField = 0;
  uint8_t modeCopy = 0;
};

// The measuring state; a candidate is a copy of it at a place where the line may end.
struct BreakCandidate {
  // In a stored candidate, its own index.
  int32_t count = 0;
  int32_t lineStart = 0;
  int32_t current = 0;
  int16_t wordGaps = 0;
  int16_t spaces = 0;
  int16_t trailingSpaces = 0;
  int16_t characters = 0;
  int16_t fillCodes = 0;
  uint8_t styleDepth = 0;
  uint8_t kind = BREAK_SPACE;
  // The gaps behind the last word start at their minimum, normal and maximum widths.
  int32_t minGap = 0;
  int32_t normalGap = 0;
  int32_t maxGap = 0;
  int32_t used = 0;
  TextCode* code = nullptr;
  int16_t styleSwitches = 0;
  CTextRun* style = nullptr;
  // The run entry that applies next (restored with the candidate).
  const CodeRun* nextRun = nullptr;
};

inline constexpr int32_t kBreakCandidateCapacity = 100;
inline constexpr int32_t kStyleStackCapacity = 50;

struct StyleStackEntry {
  const CodeRun* run = nullptr;
  int32_t leading = 0;
  int32_t leftOverhang = 0;
  int32_t topOffset = 0;
  int32_t bottomOffset = 0;
  int16_t slant = 0;
};

// A hyphenation point: the code number from the word's first code (from 1) after which the
// line may break, and its strength (1 explicit, 2 to 4 from the service).
struct HyphenPoint {
  uint16_t code = 0;
  uint16_t strength = 0;
};
inline constexpr int32_t kMaxHyphenPoints = 64;

struct LineBounds {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
};

class CLineBreaker;
// The one breaker; built on first use when start-up did not build it.
CLineBreaker* LineBreaker();

// The tables: 0, or -3 when memory runs out.
int16_t InitLineBreakerTables();
void FreeLineBreakerTables();

// Breaks the line starting at start (codes holds count codes and the terminator). hyphenRun
// counts the consecutive hyphenated lines before; run and style are the run entry and the
// style in effect at the start, both handed back for the next line. Returns the break kind.
uint8_t BreakLine(EngineContext* context, TextCode* codes, int32_t start, int32_t* consumed,
                  LineFitRecord* fit, int16_t lineNumber, int16_t* hyphenRun, const CodeRun** run,
                  CTextRun** style, LineBounds* bounds, int32_t* composerValue, int32_t count);

// Gives every space between first and end that has a letter, digit or sign after it an equal
// share of width less the other codes' widths; 1 when a space width changed.
int16_t DistributeJustification(TextCode* codes, int32_t first, int32_t end, int32_t width);

// What the breaker keeps between the handlers and the break choice. Tests read it.
class CLineBreaker {
 public:
  using Handler = int (CLineBreaker::*)();

  uint8_t Break(EngineContext* context, TextCode* codes, int32_t start, int32_t* consumed,
                LineFitRecord* fit, int16_t lineNumber, int16_t* hyphenRun, const CodeRun** run,
                CTextRun** style, LineBounds* bounds, int32_t* composerValue, int32_t count);

  // The break choice (returns the type of the code at the restored position).
  uint16_t ChooseBreak();
  void TryHyphenation(int32_t fitting, int32_t overflowing);
  int32_t FindHyphenationPoints(int32_t from, HyphenPoint* points);
  void BreakInsideWord(int32_t fitting, int32_t overflowing);
  void FinishLineAlignment(int32_t* x, int32_t* width);
  int32_t GetHangingWidth();
  void JustifyLine();
  void SetInteriorSpaceWidths(int32_t lineEnd, int32_t width, int32_t spaces, int32_t trailing);
  void RecordBreakCandidate(uint8_t kind);
  // Counts the candidate just written at the count's index (a full array keeps its newest
  // half).
  void CountNewestCandidate();

  const BreakCandidate& State() const { return m_state; }
  const BreakCandidate& Candidate(int32_t i) const { return m_candidates[i]; }
  int32_t LineWidth() const { return m_lineWidth; }
  bool EndsWithHyphen() const { return m_endsWithHyphen; }
  uint16_t Alignment() const { return m_alignment; }
  int32_t IndentHerePosition() const { return m_indentHere; }
  bool DropCapActive() const { return m_dropCapActive; }
  const DropCapRecord& DropCap() const { return m_dropCap; }

  CLineBreaker();

 private:
  friend int16_t InitLineBreakerTables();

  void RestartFrom(int32_t fitting, const BreakCandidate& next);
  void BreakWord(int32_t fitting, const BreakCandidate& next, const BreakCandidate& o);
  void SetUpLineWidth(int32_t x, int16_t lineNumber, int16_t hyphenRun);
  void SelectStyle(CTextRun* style);
  void PushRunStyle(const CodeRun* entry);
  int HandleNextCode();
  void Restore(int32_t index);
  void ComputeLineBounds(LineBounds* bounds, int32_t lastAdvance);
  void CheckDropCap(int32_t x);
  void UpdateIndentHere();
  bool CandidateFits(const BreakCandidate& c, bool atMinimum) const;
  bool Justified() const;
  void LookAtClosingAlignment();
  // A break opportunity: 1 when the line ends here (the choice is made).
  int BreakOpportunity(int32_t minimum);

  int EndOfCodes();
  int IndentHere();
  int Tab();
  int LineBreakCode();
  int ForcedBreak11();
  int AlignmentCode();
  int FixedAdvance();
  int EmAdjustment();
  int FillTab();
  int Space();
  int Hyphen();
  int Character();
  int Extended();

  Handler m_handlers[256];
  // The codes below 256 that Character handles.
  bool m_plainCharacter[256] = {};
  BreakCandidate m_state;
  BreakCandidate m_candidates[kBreakCandidateCapacity];
  StyleStackEntry m_styles[kStyleStackCapacity + 1];

  EngineContext* m_context = nullptr;
  TextCode* m_codes = nullptr;
  int32_t m_count = 0;
  LineFitRecord* m_fit = nullptr;
  int32_t m_pending[3] = {0, 0, 0};
  int32_t m_composerValue = 0;
  int32_t m_available = 0;
  int32_t m_lineWidth = 0;
  int32_t m_smallestUsed = 0;
  int32_t m_leftIndent = 0;
  int32_t m_rightIndent = 0;
  int32_t m_leftEdge = 0;
  int16_t m_lineNumber = 0;
  bool m_wordStarted = false;
  bool m_atBreak = false;
  bool m_hyphenAllowed = false;
  bool m_widthBounded = false;
  bool m_endsWithHyphen = false;
  bool m_autoWidth = false;
  // Set while hyphenation or the overlong-word break re-measures a word: fit checks then
  // only report, and the walk decides.
  bool m_walking = false;
  uint16_t m_alignment = 0;
  // What lasts from line to line of one paragraph: where code 7 makes later lines start
  // (kNoPosition: nowhere), and the drop capital of its first line, which indents the lines
  // beside it while the composition stays in the frame it was measured in.
  int32_t m_indentHere = kNoPosition;
  bool m_indentHereSeen = false;
  DropCapRecord m_dropCap;
  bool m_dropCapActive = false;
  bool m_dropCapOnLine = false;
  const TextFrame* m_dropCapFrame = nullptr;
  int32_t m_previousY = kNoPosition;
};

}  // namespace textengine
