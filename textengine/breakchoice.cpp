// The choice among a line's break candidates, hyphenation of the word at the break, the
// break inside an overlong word, and the placement or justification of the finished line.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "textengine/charclass.h"
#include "textengine/codewidth.h"
#include "textengine/enginecontext.h"
#include "textengine/fontcache.h"
#include "textengine/hyphenation.h"
#include "textengine/linebreak.h"
#include "textengine/textlayout.h"

namespace textengine {

namespace {

// Not-a-number becomes 0 and the value is clamped before the cast, because casting a double that
// does not fit in 32 bits is undefined. The lower end stops at INT32_MIN + 2.
int32_t Clamp32(double v) {
  if (!(v == v)) return 0;
  return int32_t(std::clamp(v, double(INT32_MIN + 2), double(INT32_MAX)));
}
// Adding 0.5 and truncating toward zero.
int32_t Up(double v) {
  // Differs from Away below zero: -1.4 gives trunc(-0.9) = 0 here, while Away gives trunc(-1.9) =
  // -1.
  return Clamp32(std::trunc(v + 0.5));
}
// Half away from zero.
int32_t Away(double v) {
  return Clamp32(v >= 0 ? std::trunc(v + 0.5) : std::trunc(v - 0.5));
}

bool IsHyphenKind(uint8_t kind) {
  return kind == BREAK_HYPHENATED || kind == BREAK_AFTER_HYPHEN;
}

// The width with every gap at its normal size, summed in 64 bits so that two large 32-bit parts
// cannot overflow.
int64_t Width(const BreakCandidate& c) {
  return int64_t(c.used) + c.normalGap;
}

bool IsWordLetter(const TextCode& code) {
  const uint16_t c = CodeOf(code);
  return c < 256 && (GetCharClass(c) & CHARCLASS_LETTER);
}

bool IsSpaceClass(uint16_t c) {
  return c < 256 && (GetCharClass(c) & CHARCLASS_SPACE);
}

}  // namespace

// Picks the candidate the line ends at, restores the line state to it and returns the type of the
// code that starts the next line, or 0 at the end of the codes. Breaks at hyphens are passed over
// at first; they compete only after TryHyphenation has had its turn.
uint16_t CLineBreaker::ChooseBreak() {
  // A walk over one word never ends the line itself.
  if (m_walking) return 0;
  // Guarantees at least one candidate, since the fallbacks below index n - 1.
  if (m_state.count == 0) RecordBreakCandidate(m_state.kind);
  const int64_t lw = m_lineWidth;
  int32_t chosen = -1;
  if (Justified()) {
    int32_t n = m_state.count;
    int32_t kept = -1;
    int64_t keptSlack = 0;
    for (int32_t i = n - 1; i >= 0; --i) {
      const BreakCandidate& c = m_candidates[i];
      const int64_t slack = std::llabs(lw - c.used - c.normalGap);
      // The walk goes from newest to oldest and stops once the slack grows past the kept one.
      // Hyphen candidates reach this test too, so one of them can end the search.
      if (kept >= 0 && slack > keptSlack) break;
      if (IsHyphenKind(c.kind)) continue;
      const int64_t room = lw - c.used;
      // The room left for gaps must lie strictly between the smallest and largest gap sums. With a
      // line width of 1000, used 900 and gaps 60/80/120, the room is 100 and the slack 20, so the
      // candidate qualifies.
      if (room > c.minGap && room < c.maxGap && (kept < 0 || slack < keptSlack)) {
        kept = i;
        keptSlack = slack;
      }
    }
    if (kept >= 0) {
      chosen = kept;
    } else {
      // No ordinary break can be stretched or squeezed to fit. Here o becomes the first ordinary
      // candidate too wide at normal gaps, and f the last one at or before it that is narrower
      // than the line.
      int32_t o = -1;
      for (int32_t i = 0; i < n && o < 0; ++i) {
        const BreakCandidate& c = m_candidates[i];
        if (!IsHyphenKind(c.kind) && lw - c.used - c.normalGap < 0) o = i;
      }
      if (o < 0) o = n - 1;
      int32_t f = -1;
      for (int32_t i = o; i >= 0 && f < 0; --i) {
        const BreakCandidate& c = m_candidates[i];
        if (!IsHyphenKind(c.kind) && Width(c) < lw) f = i;
      }
      // With f equal to o, TryHyphenation returns at once and the candidates stay as they are.
      if (f < 0) f = o;
      TryHyphenation(f, o);
      // TryHyphenation may have dropped and added candidates, so the count is read again.
      n = m_state.count;
      int64_t least = 0;
      for (int32_t i = n - 1; i >= 0; --i) {
        const BreakCandidate& c = m_candidates[i];
        const int64_t space = lw - c.used - c.minGap;
        if (chosen >= 0 && space < 0 && -space > least) break;
        // Now hyphen breaks count as well: the candidate with the least room left over at minimum
        // gaps wins.
        if (space >= 0 && (chosen < 0 || space < least)) {
          chosen = i;
          least = space;
        }
      }
      if (chosen < 0) chosen = n - 1;
    }
  } else {
    // Unjustified lines take the newest candidate that fits at normal gaps. The first pass only
    // finds the pair of ordinary breaks around the line's end between which hyphenation may add
    // places.
    const int32_t n = m_state.count;
    int32_t firstFit = -1;
    int32_t o = -1;
    for (int32_t i = n - 1; i >= 0; --i) {
      const BreakCandidate& c = m_candidates[i];
      if (Width(c) <= lw) {
        firstFit = i;
        break;
      }
      // Keeps the narrowest ordinary candidate among those that overflow; of equal widths the
      // later one stays.
      if (!IsHyphenKind(c.kind) && (o < 0 || Width(c) < Width(m_candidates[o]))) o = i;
    }
    if (o < 0) o = n - 1;
    int32_t f = -1;
    for (int32_t i = firstFit; i >= 0 && f < 0; --i)
      if (!IsHyphenKind(m_candidates[i].kind)) f = i;
    if (f < 0) f = o;
    TryHyphenation(f, o);
    for (int32_t i = m_state.count - 1; i >= 0 && chosen < 0; --i)
      if (Width(m_candidates[i]) <= lw) chosen = i;
    if (chosen < 0) chosen = m_state.count - 1;
  }

  // A line never ends before its first code.
  // (A tab at the line start records a candidate there too, so there can be several.)
  while (chosen < m_state.count - 1 &&
         m_candidates[chosen].current == m_candidates[chosen].lineStart)
    ++chosen;
  Restore(chosen);
  // Spaces hanging at the line's end take no part in justification: with 5 spaces of which 2
  // trail, JustifyLine divides by 3. The count of trailing spaces itself is kept, because
  // SetInteriorSpaceWidths needs it to skip them.
  if (m_state.trailingSpaces > 0) {
    m_state.spaces = int16_t(std::max(0, m_state.spaces - m_state.trailingSpaces));
    m_state.wordGaps = int16_t(std::max(0, m_state.wordGaps - 1));
  }
  if (m_state.kind == BREAK_HYPHENATED) {
    m_endsWithHyphen = true;
    const int32_t last = m_state.current - 1;
    if (last >= 0 && (m_codes[last].flags & CODEFLAG_KERNED)) {
      // The kerned width was meant for a neighbour that now starts the next line, so the plain
      // width replaces it. A kerned 480 against a plain 500 adds 20 to the used width.
      const int32_t plain = GetCodeWidth(m_context, CodeOf(m_codes[last]));
      m_state.used = int32_t(std::clamp<int64_t>(
          int64_t(m_state.used) + plain - m_codes[last].value, INT32_MIN + 2, INT32_MAX));
    }
  } else {
    m_endsWithHyphen = false;
    LookAtClosingAlignment();
  }
  return m_state.current < m_count ? m_codes[m_state.current].type : 0;
}

// Re-measuring from a candidate: the later candidates go, the spaces before the word at it
// are pending again.
void CLineBreaker::TryHyphenation(int32_t fitting, int32_t overflowing) {
  if (fitting == overflowing || fitting > overflowing) return;
  // Copied, not referenced: the walk below records new candidates over the slots behind the
  // fitting one.
  const BreakCandidate o = m_candidates[overflowing];
  const bool justified = Justified();
  if (CandidateFits(o, justified)) return;
  const BreakCandidate& f = m_candidates[fitting];
  const BreakCandidate next = m_candidates[fitting + 1];
  // An overlong first word is broken inside only when nothing before the overflow fits (a
  // compound's break after its hyphen may).
  bool laterFits = false;
  for (int32_t i = fitting + 1; i < overflowing && !laterFits; ++i)
    laterFits = Width(m_candidates[i]) <= m_lineWidth;
  const bool atLineStart = fitting == 0 && f.current == f.lineStart && !laterFits;
  const MeasuringFields& m = m_context->measuring;
  if (m_hyphenAllowed && m.hyphenSwitches[0] != 0) {
    HyphenPoint points[kMaxHyphenPoints];
    const int32_t found = FindHyphenationPoints(fitting, points);
    if (found > 0) {
      // Point positions are counted from this candidate's code. With the start at code 10, a point
      // numbered 3 gives target 13, so codes 10 to 12 stay on the line and code 12 carries the
      // mark.
      const BreakCandidate start = m_candidates[fitting];
      RestartFrom(fitting, next);
      int32_t fittingPoints = 0;
      bool stopped = false;
      for (int32_t p = 0; p < found && !stopped; ++p) {
        // Strength 4 points are never offered as breaks.
        if (points[p].strength == 4) continue;
        const int32_t target = start.current + points[p].code;
        while (m_state.current < target && m_state.current < m_count) {
          if (HandleNextCode() != 0) {
            stopped = true;
            break;
          }
        }
        if (stopped) break;
        RecordBreakCandidate(BREAK_HYPHENATED);
        TextCode& code = m_codes[target - 1];
        // A code already marked as a hyphen point keeps its own strength bits.
        if (!(code.flags & CODEFLAG_HYPHEN_POINT)) code.flags |= points[p].strength & 0x0003;
        // Later points only make the line longer, so the first one that does not fit ends the
        // walk; it stays recorded but is not counted as fitting.
        if (!CandidateFits(m_candidates[m_state.count - 1], justified)) break;
        ++fittingPoints;
      }
      m_walking = false;
      // Not even the first part of an opening word fits, so the word is broken between characters
      // instead.
      if (fittingPoints == 0 && atLineStart) {
        BreakWord(fitting, next, o);
        return;
      }
      // The overflowing place stays the newest, so that the choice never goes past it.
      BreakCandidate& c = m_candidates[m_state.count];
      c = o;
      c.count = m_state.count;
      CountNewestCandidate();
      return;
    }
  }
  if (atLineStart) BreakWord(fitting, next, o);
}

// Fills points with break places in the word after the candidate and returns their number. Each
// place is the count of codes from the candidate up to and including the one before the break.
// Points marked in the text replace the hyphenation lookup entirely.
int32_t CLineBreaker::FindHyphenationPoints(int32_t from, HyphenPoint* points) {
  const MeasuringFields& m = m_context->measuring;
  const int32_t first = m_candidates[from].current;
  // No place past the line's overflow can fit, so the word is read no further than that
  // plus what the margins and the longest hyphenated word need.
  const int32_t limit = int32_t(std::min<int64_t>(m_count, int64_t(m_state.current) + 64));
  int32_t ws = first;
  while (ws < limit && !IsWordLetter(m_codes[ws])) ++ws;
  int32_t we = ws;
  while (we < limit && (IsWordLetter(m_codes[we]) || IsAdjustmentCode(CodeOf(m_codes[we])))) ++we;
  if (ws >= we) return 0;
  // A hyphen anywhere in the word up to the next space means none.
  bool explicitPoints = false;
  for (int32_t i = first; i < limit; ++i) {
    const uint16_t c = CodeOf(m_codes[i]);
    if (IsSpaceClass(c) && !IsAdjustmentCode(c)) break;
    // The scan also covers what follows the letters, so a hyphen after the first run of letters
    // rules the word out too.
    if (c == '-') return 0;
    if (i >= ws && i < we && (m_codes[i].flags & CODEFLAG_HYPHEN_POINT)) explicitPoints = true;
  }
  int32_t count = 0;
  const int32_t wordEnd = we - first;
  if (explicitPoints) {
    for (int32_t i = first; i < limit && count < kMaxHyphenPoints; ++i) {
      const uint16_t c = CodeOf(m_codes[i]);
      if (IsSpaceClass(c) && !IsAdjustmentCode(c)) break;
      const int32_t number = i - first + 1;
      // Keeps at least two codes on either side. If the word ends 8 codes after the candidate,
      // numbers 2 to 6 are allowed. Anything before the first letter counts as well.
      if ((m_codes[i].flags & CODEFLAG_HYPHEN_POINT) && number >= 2 && number <= wordEnd - 2)
        points[count++] = HyphenPoint{uint16_t(number), 1};
    }
    return count;
  }
  // Zero or negative settings fall back to a minimum of 4 letters, with 2 before and 2 after the
  // break.
  const int32_t minimumLength = m.hyphenSwitches[4] > 0 ? m.hyphenSwitches[4] : 4;
  const int32_t before = m.hyphenSwitches[2] > 0 ? m.hyphenSwitches[2] : 2;
  const int32_t after = m.hyphenSwitches[3] > 0 ? m.hyphenSwitches[3] : 2;
  uint16_t letters[64] = {};
  int32_t at[64] = {};
  int32_t n = 0;
  // Adjustment codes are left out of the letters, and at[] leads each letter back to its code.
  // Stopping at 63 leaves room for the closing zero.
  for (int32_t i = ws; i < we && n < 63; ++i) {
    if (!IsWordLetter(m_codes[i])) continue;
    letters[n] = ToLowerCode(CodeOf(m_codes[i]));
    at[n++] = i;
  }
  letters[n] = 0;
  if (n < minimumLength) return 0;
  uint16_t strengths[64] = {};
  CHyphenationSession* session =
      m_context->owner ? m_context->owner->HyphenationSession() : nullptr;
  if (HyphenateLetters(session, true, letters, strengths) == 0) return 0;
  // Index p is the last letter before the break. With 8 letters and 2 required on each side, p
  // runs from 1 to 5, and p = 5 leaves letters 6 and 7 for the next line.
  for (int32_t p = before - 1; p < n - after && count < kMaxHyphenPoints; ++p) {
    if (strengths[p] == 0) continue;
    const uint16_t bits = strengths[p] & kHyphenStrengthMask;
    // Bits 1 and 2 both become strength 2 and 3 stays 3; the rest become 4, which TryHyphenation
    // skips.
    const uint16_t strength = (bits == 1 || bits == 2) ? 2 : bits == 3 ? 3 : 4;
    points[count++] = HyphenPoint{uint16_t(at[p] - first + 1), strength};
  }
  return count;
}

// Goes back to the fitting candidate so that the following word can be measured again piece by
// piece. The caller must clear m_walking after its walk, or ChooseBreak would go on returning 0.
void CLineBreaker::RestartFrom(int32_t fitting, const BreakCandidate& next) {
  const BreakCandidate start = m_candidates[fitting];
  Restore(fitting);
  m_state.count = fitting + 1;
  // The difference between the two candidates' gap sums is the gap before the word. Sums of 80 and
  // then 110 leave 30 pending.
  m_pending[0] = next.minGap - start.minGap;
  m_pending[1] = next.normalGap - start.normalGap;
  m_pending[2] = next.maxGap - start.maxGap;
  m_atBreak = true;
  m_wordStarted = false;
  m_walking = true;
}

void CLineBreaker::BreakInsideWord(int32_t fitting, int32_t overflowing) {
  // These bounds also make fitting + 1 a valid index for the next line.
  if (fitting < 0 || fitting >= overflowing || overflowing >= m_state.count) return;
  const BreakCandidate next = m_candidates[fitting + 1];
  const BreakCandidate o = m_candidates[overflowing];
  BreakWord(fitting, next, o);
}

// Records a break after one code at a time until the first that no longer fits, then puts the
// overflowing candidate back as the newest. The arguments must not refer into m_candidates, whose
// slots are overwritten during the walk.
void CLineBreaker::BreakWord(int32_t fitting, const BreakCandidate& next, const BreakCandidate& o) {
  RestartFrom(fitting, next);
  while (m_state.current < m_count && m_state.current < o.current) {
    if (HandleNextCode() != 0) break;
    // Once all characters up to the overflow are in, a further break would only repeat the
    // overflowing candidate.
    if (m_state.characters >= o.characters) break;
    RecordBreakCandidate(BREAK_HYPHENATED);
    m_codes[m_state.current - 1].flags |= 0x0003;
    if (!CandidateFits(m_candidates[m_state.count - 1], false)) break;
  }
  m_walking = false;
  BreakCandidate& c = m_candidates[m_state.count];
  c = o;
  c.count = m_state.count;
  CountNewestCandidate();
}

// Half the advance of the line's closing hyphen, or of its last code that is not a space if that
// is punctuation; otherwise 0. FinishLineAlignment and JustifyLine widen the line by it.
int32_t CLineBreaker::GetHangingWidth() {
  if (m_endsWithHyphen)
    return GetCachedCharAdvance(m_context, m_context->measuring.hyphenCharacter) / 2;
  for (int32_t i = m_state.current - 1; i >= m_state.lineStart && i >= 0; --i) {
    const uint16_t c = CodeOf(m_codes[i]);
    if (IsSpaceClass(c)) continue;
    if (c < 256 && (GetCharClass(c) & CHARCLASS_PUNCTUATION))
      return GetCachedCharAdvance(m_context, c) / 2;
    return 0;
  }
  return 0;
}

void CLineBreaker::FinishLineAlignment(int32_t* x, int32_t* width) {
  int64_t e = int64_t(m_state.normalGap) + m_state.used;
  if (m_state.fillCodes > 0) {
    e = m_lineWidth;
    // Fill tabs share the free width evenly, each share rounded on its own: 200 over 3 tabs gives
    // 67 each, 201 together. The line still counts as exactly full.
    const int32_t each = Clamp32(std::trunc(
        double(int64_t(m_lineWidth) - m_state.used - m_state.normalGap) / m_state.fillCodes + 0.5));
    for (int32_t i = m_state.lineStart; i < m_state.current; ++i)
      if (CodeOf(m_codes[i]) == CODE_FILL_TAB) m_codes[i].value = each;
  }
  const int64_t ls = m_endsWithHyphen ? 0 : m_context->measuring.spacing[1];
  int64_t w = m_lineWidth;
  int64_t pos = *x;
  switch (m_alignment & LINEALIGN_MASK) {
    case LINEALIGN_CENTRE:
      // Half the free width, rounded: a line width of 1000 and an extent of 601 without letter
      // spacing give 199.5 and move the line by 200.
      pos += m_leftIndent + int64_t(std::trunc(double(w + ls - e) * 0.5 + 0.5));
      break;
    case LINEALIGN_RIGHT:
      if (m_alignment & LINEALIGN_HANG_END) {
        w += GetHangingWidth();
        // The widened width is stored, so a second call for the same line would widen it again.
        m_lineWidth = Clamp32(double(w));
      }
      pos += w + m_leftIndent - e + ls;
      break;
    default:
      pos += m_leftIndent;
      break;
  }
  *x = Clamp32(double(pos));
  *width = Clamp32(double(e));
}

// Spreads the difference between the line width and the used width over the interior spaces first.
// Only when their width would leave its allowed range do the letter gaps take a share. Relies on
// ChooseBreak having taken the trailing spaces out of the count.
void CLineBreaker::JustifyLine() {
  const MeasuringFields& m = m_context->measuring;
  if (m_alignment & LINEALIGN_HANG_END)
    m_lineWidth = Clamp32(double(int64_t(m_lineWidth) + GetHangingWidth()));
  const double e =
      double(int64_t(m_lineWidth) - m_state.used) + (m_endsWithHyphen ? 0.0 : double(m.spacing[1]));
  const int32_t s = m_state.spaces;
  const int32_t k = m_state.characters;
  const int32_t last = m_state.current - 1;
  // A break mark on the last code adds one more gap, the one before the hyphen.
  const int32_t h = (last >= 0 && (m_codes[last].flags & 0x0007)) ? 1 : 0;
  const double lmin = m.spacing[0];
  const double lmax = m.spacing[2];
  const int32_t smin = m.spaceWidth[0];
  const int32_t smax = m.spaceWidth[2];
  const int32_t gaps = k - 1 + h;
  double letter = 0;
  int32_t w = 0;
  if (s <= 0) {
    letter = gaps > 0 ? Away(e / gaps) : Clamp32(e);
  } else {
    w = Up(e / s);
    // The letter gaps inside words; none left means the whole difference.
    const int32_t n = std::max(0, k - s - 1 + h);
    if (w < 0) {
      letter = gaps > 0 ? Away(e / gaps) : Clamp32(e);
      w = 0;
    } else if (w > smax) {
      // Spaces stay at their maximum and letters take the rest. With e 400, 2 spaces, maximum 150
      // and 10 letter gaps, 100 remains, or 10 per gap. If letters allow only 5, they take 50 and
      // each space becomes 175.
      const double d = e - m_state.maxGap;
      letter = n > 0 ? Up(d / n) : Clamp32(d);
      if (letter < lmin || letter > lmax) {
        letter = letter < lmin ? lmin : lmax;
        w = Up((e - Up(letter * n)) / s);
      } else {
        w = smax;
      }
    } else if (w < smin) {
      // The same in reverse: with e 160, 2 spaces of at least 100 and 10 gaps, letters would need
      // -4. If their limit is -2, they give 20 and each space becomes 90.
      const double d = e - m_state.minGap;
      letter = n > 0 ? Away(d / n) : Clamp32(d);
      if (letter < lmin) {
        letter = lmin;
        w = Away((e - Away(letter * n)) / s);
      } else if (letter > lmax) {
        letter = lmax;
        w = Up((e - Up(letter * n)) / s);
      } else {
        w = smin;
      }
    }
  }
  m_composerValue = Clamp32(letter);
  if (s > 0) SetInteriorSpaceWidths(m_state.current, w, s, m_state.trailingSpaces);
}

void CLineBreaker::SetInteriorSpaceWidths(int32_t lineEnd, int32_t width, int32_t spaces,
                                          int32_t trailing) {
  // Works backwards from the line's end: the first loop steps over the trailing spaces, the second
  // sets the given number of spaces before them. Neither goes past the line's start.
  int32_t i = lineEnd - 1;
  const int32_t first = m_state.lineStart;
  while (trailing > 0 && i >= first) {
    if (m_codes[i].type == CODE_SPACE) --trailing;
    --i;
  }
  while (spaces > 0 && i >= first) {
    if (m_codes[i].type == CODE_SPACE) {
      m_codes[i].value = width;
      --spaces;
    }
    --i;
  }
}

// Gives the counted spaces in first up to end one common width so that the codes fill width;
// returns 1 if a value changed, otherwise 0.
int16_t DistributeJustification(TextCode* codes, int32_t first, int32_t end, int32_t width) {
  if (!codes || first < 0 || end <= first) return 0;
  constexpr uint16_t kVisibleAfter = 0x407C;
  int32_t count = 0;
  int64_t sum = 0;
  for (int32_t i = first; i < end; ++i) {
    // A space counts only if the code after it lies in the range and has one of the mask's
    // classes. Other spaces keep their width and go into the sum, as a space at the very end does.
    const bool counted = codes[i].type == CODE_SPACE && i + 1 < end &&
                         (GetCharClass(CodeOf(codes[i + 1])) & kVisibleAfter);
    if (counted)
      ++count;
    else
      sum += codes[i].value;
  }
  if (count == 0) return 0;
  // Whole-number division drops the remainder: 300 left over 7 spaces gives 42 each and leaves 6
  // unused.
  const int32_t each = Clamp32(double((int64_t(width) - sum) / count));
  int16_t changed = 0;
  for (int32_t i = first; i < end; ++i) {
    // Must stay the same test as in the first pass, or the widths would go to a different set of
    // spaces than the one counted.
    const bool counted = codes[i].type == CODE_SPACE && i + 1 < end &&
                         (GetCharClass(CodeOf(codes[i + 1])) & kVisibleAfter);
    if (counted && codes[i].value != each) {
      codes[i].value = each;
      changed = 1;
    }
  }
  return changed;
}

}  // namespace textengine
