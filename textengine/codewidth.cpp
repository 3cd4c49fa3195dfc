/*
 * Works out how wide text codes are and stores the widths in them, using the font, spacing and
 * script variant that apply to each code. SelectRunForMeasuring loads a run into the context,
 * setting the measuring fields and emptying the width cache, and the width functions rely on that
 * state. RemeasureRange does this over a stretch of codes, switching runs as it passes their
 * starts, and the other remeasuring functions choose the stretch around an edit. The remaining
 * functions read paragraph spacing, tab stops and drop capitals from a run's records.
 */
#include "textengine/codewidth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "graphics/rendercontext.h"
#include "textengine/charclass.h"
#include "textengine/coderuns.h"
#include "textengine/enginecontext.h"
#include "textengine/engineresult.h"
#include "textengine/fontcache.h"
#include "textengine/textlayout.h"
#include "textengine/textmeasure.h"
#include "textengine/textrun.h"

namespace textengine {

namespace {

constexpr ScriptVariantRecord kVariants[9] = {
    {-160, 0, 5000, 5000},  // 0xF7
    {160, 0, 5000, 5000},   // 0xF8
    {-160, 0, 7000, 7000},  // 0xF9
    {160, 0, 7000, 7000},   // 0xFA
    {0, 0, 7000, 7000},     // 0xFB
    {-230, 0, 5000, 5000},  // 0xFC
    {349, 0, 5000, 5000},   // 0xFD
    {349, 0, 5000, 5000},   // 0xFE
    {270, 0, 6500, 6500},   // 0xFF
};

// Widths and products of them stay in 32 bits whatever a damaged record asks.
int32_t Clamp32(double v) {
  // Only NaN differs from itself. It is caught, and the range limited, before the cast, because
  // converting a double outside the range of int32_t is undefined.
  if (!(v == v)) return 0;
  return int32_t(std::clamp(v, double(INT32_MIN + 2), double(INT32_MAX)));
}
int32_t Clamp32(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, INT32_MIN + 2, INT32_MAX));
}
// Adding 0.5 and truncating.
int32_t RoundUp(double v) {
  return Clamp32(std::trunc(v + 0.5));
}
// Differs from RoundUp below zero: -2.7 gives -3 here, while RoundUp gives -2.
int32_t RoundAway(double v) {
  return Clamp32(std::round(v));
}

RunMeasure CurrentMeasure(const EngineContext* context) {
  CTextRun* run = context->currentRun;
  return RunMeasure{run ? run->m_font.get() : nullptr, run};
}

int32_t PlainAdvance(const EngineContext* context, uint16_t code) {
  return GetCharAdvance(context->owner, CurrentMeasure(context), code);
}

bool IsSpaceClass(const TextCode& code) {
  const uint16_t c = CodeOf(code);
  return c < 256 && (GetCharClass(c) & CHARCLASS_SPACE);
}

}  // namespace

// The high byte picks the record: 0xF900 gives index 2. A byte is at most 0xFF, so the index
// cannot pass 8.
ScriptVariantRecord GetScriptVariant(uint16_t variant) {
  const uint8_t v = uint8_t(variant >> 8);
  return v >= 0xF7 ? kVariants[v - 0xF7] : ScriptVariantRecord{};
}

double GetVariantScale(uint16_t variant, ScriptVariantRecord* record) {
  const ScriptVariantRecord r = GetScriptVariant(variant);
  if (record) *record = r;
  return r.horizontalScale * 0.0001;
}

int16_t MapParagraphAlignment(int16_t alignment) {
  switch (alignment) {
    case ALIGN_CENTRE:
      return 0;
    case ALIGN_RIGHT_2:
    case ALIGN_RIGHT:
      return 2;
    case ALIGN_JUSTIFY:
      return 3;
    case ALIGN_FORCE_JUSTIFY:
      return 19;
    default:
      return 1;
  }
}

int16_t SelectRunForMeasuring(EngineContext* context, CTextRun* run) {
  if (!context || !run) return ENGINE_INVALID;
  // The same pointer is taken as the same state, which keeps the filled cache while codes share a
  // run. Changes made in place to the run's records are not picked up here until another run has
  // been selected.
  if (context->currentRun == run) return ENGINE_OK;
  context->currentRun = run;
  MeasuringFields& m = context->measuring;
  m = MeasuringFields{};
  m.font = run->m_font.get();
  // A damaged record's size is taken as a clamped magnitude, as measuring takes it.
  m.fontSize =
      m.font ? int32_t(std::min<int64_t>(std::abs(int64_t(m.font->height)), INT32_MAX)) : 0;
  // The unit is a whole number: size 12500 gives 13, and a size below 500 gives 0, which makes the
  // first two vertical metrics 0 as well.
  m.emUnit = std::round(m.fontSize / 1000.0);
  context->widthScale = 1.0;
  CHyphenationSession* session = context->owner ? context->owner->HyphenationSession() : nullptr;
  if (!session || !session->HyphenationAvailable()) m.hyphenSwitches[0] = m.hyphenSwitches[1] = 0;
  if (const ParagraphRecord* p = run->m_paragraph.get()) {
    m.leftMargin = p->leftMargin;
    m.rightMargin = p->rightMargin;
    m.firstIndent = p->firstIndent;
    m.paragraphWord = p->paragraphWord;
    m.lineAlignment = MapParagraphAlignment(p->alignment);
  }
  // Tracking goes into the middle slot alone, the one GetCodeWidth adds: word spacing 20 and
  // tracking 5 give 20, 25, 20.
  if (const TextStyleRecord* s = run->m_style.get()) {
    m.spacing[0] = m.spacing[1] = m.spacing[2] = s->wordSpacing;
    m.spacing[1] = Clamp32(int64_t(s->wordSpacing) + s->tracking);
  }
  // Cells are indexed by code alone and say nothing of their run, so the widths of the previous
  // font have to go.
  if (context->widthCache)
    std::fill(context->widthCache, context->widthCache + kWidthCacheEntries, kUnmeasuredWidth);
  m.hyphenWidth = RoundUp(double(PlainAdvance(context, '-')) * context->widthScale);
  m.spaceWidth[0] = m.spaceWidth[1] = m.spaceWidth[2] = run->m_spaceWidth;
  GetFontVerticalMetrics(context, m.vertical);
  return ENGINE_OK;
}

void GetFontVerticalMetrics(EngineContext* context, int32_t out[4]) {
  out[0] = out[1] = out[2] = out[3] = 0;
  if (!context) return;
  const MeasuringFields& m = context->measuring;
  int32_t box[4] = {0, 0, 0, 0};
  GetFontEmMetrics(context->owner, CurrentMeasure(context), nullptr, nullptr, nullptr, nullptr,
                   box);
  const double scale = context->widthScale;
  out[0] = RoundAway(-double(box[1]) * m.emUnit);
  out[1] = RoundAway(-double(box[3]) * m.emUnit);
  double left = scale * box[0];
  double right = scale * box[2];
  // The slant is in tenths of a degree.
  const double lean = double(m.fontSize) * std::tan(m.slant * (std::numbers::pi / 1800.0));
  // A slant of 450 is 45 degrees, whose tangent is 1, so lean equals the font size. A positive
  // slant moves the right edge, a negative one the left.
  if (m.slant < 0) left += -lean;
  if (m.slant > 0) right += lean;
  out[2] = RoundAway(left);
  out[3] = RoundAway(right);
}

int32_t GetCodeWidth(EngineContext* context, uint16_t code) {
  if (!context) return 0;
  const double scale = context->widthScale;
  int32_t width = 0;
  if (code >= 256) {
    // A double-byte character has no slot of its own: its low byte is a lead byte, which
    // would give it the width of another character.
    width = RoundUp(double(PlainAdvance(context, code)) * scale);
  } else {
    int32_t scratch = kUnmeasuredWidth;
    // Without a cache the cell is a local, and the code is measured on every call. A cell holds
    // the width with widthScale applied but without spacing, so changing the scale while cells are
    // filled would leave old widths in use.
    int32_t& cell = context->widthCache ? context->widthCache[code] : scratch;
    if (cell == kUnmeasuredWidth) {
      switch (code) {
        case CODE_FIGURE_SPACE:
          cell = RoundUp(double(PlainAdvance(context, '0')) * scale);
          break;
        case CODE_SPACE_167:
          cell = RoundUp(scale * 167);
          break;
        case CODE_SPACE_500:
          cell = RoundUp(scale * 500);
          break;
        case CODE_SPACE_1000:
          cell = RoundUp(scale * 1000);
          break;
        case CODE_HYPHEN_WIDTH:
        case CODE_HYPHEN_POINT:
          cell = context->measuring.hyphenWidth;
          break;
        case CODE_END:
          cell = 0;
          break;
        default:
          cell = RoundUp(double(PlainAdvance(context, code)) * scale);
          break;
      }
    }
    width = cell;
  }
  // Spacing goes only on codes that have a width: 500 with spacing 25 gives 525, while the 0 of
  // CODE_END stays 0.
  if (width == 0) return 0;
  return Clamp32(int64_t(width) + context->measuring.spacing[1]);
}

int32_t GetHalfCharWidth(EngineContext* context, uint16_t code) {
  return GetCodeWidth(context, code) / 2;
}

void SetCodeWidth(EngineContext* context, TextCode* entry, bool variant, double scale) {
  if (!context || !entry) return;
  const uint16_t code = CodeOf(*entry);
  switch (code) {
    case CODE_TAB:
    case CODE_LINE_BREAK:
    case CODE_BREAK_CANDIDATE:
    case CODE_ALIGN_CENTRE:
    case CODE_ALIGN_LEFT:
    case CODE_ALIGN_RIGHT:
    case CODE_ALIGN_JUSTIFY:
      entry->value = 0;
      return;
    // These keep the value they came with, which a measured width would overwrite.
    case CODE_ADJUST_UNITS:
    case CODE_ADJUST_EM:
    case CODE_FILL_TAB:
      return;
    default:
      break;
  }
  if (!variant) {
    // A plain width is whole already: only the clamp applies.
    entry->value = code == CODE_SPACE ? std::max(context->measuring.spaceWidth[1], INT32_MIN + 2)
                                      : GetCodeWidth(context, code);
    return;
  }
  // GetCodeWidth has the spacing in it, so the variant scales both: width 500 and spacing 25 at
  // 0.5 give 262.5, stored as 262. A space takes the run's own space width, to which no spacing is
  // added here.
  const double plain = code == CODE_SPACE ? double(context->measuring.spaceWidth[1])
                                          : double(GetCodeWidth(context, code));
  entry->value = Clamp32(std::trunc(plain * scale));
}

void ApplyPairKerning(EngineContext* context, TextCode* previous, uint16_t /*code*/, bool variant,
                      double scale) {
  if (!context || !previous) return;
  // The font's pair kerning query answers 0 for every pair.
  const int32_t pair = 0;
  const double amount = double(pair) * (variant ? scale : 1.0) * context->widthScale;
  const int32_t kern = RoundAway(amount);
  if (kern == 0) return;
  previous->value = Clamp32(int64_t(previous->value) + kern);
  previous->flags |= CODEFLAG_KERNED;
}

int16_t RemeasureRange(EngineContext* context, TextCode* codes, const CodeRun* runs, int32_t first,
                       int32_t last, const CTextRun* filter) {
  if (!context || !codes || !runs) return ENGINE_MISSING;
  if (first < 0) first = 0;
  // Null at first, so that the first code selects its run even when that is the first entry.
  const CodeRun* run = nullptr;
  const CodeRun* walk = runs;
  bool eligible = false;
  bool haveVariant = false;
  uint8_t variant = 0;
  double scale = 1.0;
  TextCode* previous = nullptr;
  // last is included, but a CODE_END before it ends the walk.
  for (int32_t i = first; i <= last && codes[i].type != CODE_END; ++i) {
    if (walk && walk->start != kRunEndStart && walk[1].start <= i) walk = AdvanceCodeRun(walk, i);
    const CodeRun* in = walk;
    if (in != run) {
      run = in;
      CTextRun* style = run->start != kRunEndStart ? run->style : nullptr;
      // Changing runs empties the width cache, so the cells read further down belong to the run
      // now selected. An entry without a style selects nothing, and its codes are measured with
      // the run selected before.
      if (style) SelectRunForMeasuring(context, style);
      eligible = !filter || filter == style;
    }
    TextCode& code = codes[i];
    if (!eligible) {
      // A skipped code breaks the pair, so kerning cannot reach back across it.
      previous = nullptr;
      continue;
    }
    code.flags &= uint16_t(~CODEFLAG_WORKING);
    const uint8_t v = VariantOfType(code.type);
    // The first code may have variant 0, which equals the starting value, so haveVariant is what
    // makes it set the scale.
    if (!haveVariant || v != variant) {
      scale = GetVariantScale(uint16_t(code.type & 0xFF00), nullptr);
      if (!(code.type & kVariantTypeBit)) scale = 1.0;
      variant = v;
      haveVariant = true;
    }
    // A character code (not a space or a control, without a variant) whose width is in
    // the cache takes it with the spacing, as SetCodeWidth would give it.
    const uint16_t type = code.type;
    const int32_t cached = type > CODE_SPACE && type < kWidthCacheEntries && context->widthCache
                               ? context->widthCache[type]
                               : kUnmeasuredWidth;
    if (cached != kUnmeasuredWidth) {
      code.value = cached == 0 ? 0 : Clamp32(int64_t(cached) + context->measuring.spacing[1]);
    } else {
      SetCodeWidth(context, &code, v != 0, scale);
    }
    if (context->measuring.pairKerning && previous)
      ApplyPairKerning(context, previous, CodeOf(code), v != 0, scale);
    previous = &code;
  }
  return ENGINE_OK;
}

int16_t RemeasureAroundChange(EngineContext* context, TextCode* codes, const CodeRun* runs,
                              int32_t index, int32_t count) {
  if (!codes || count <= 0) return ENGINE_OK;
  // In "ab cd ef" with index 4, on the d, first walks from 3 back to the space at 2 and last
  // starts on the space at 5, so codes 2 to 5 are measured. An index beyond the end is taken as
  // count, which still reaches the last code.
  index = std::clamp(index, 0, count);
  // The word around the change: its neighbours on both sides are measured with it.
  int32_t first = std::max(index - 1, 0);
  while (first > 0 && !IsSpaceClass(codes[first])) --first;
  int32_t last = int32_t(std::min(int64_t(index) + 1, int64_t(count) - 1));
  while (last < count - 1 && !IsSpaceClass(codes[last])) ++last;
  return RemeasureRange(context, codes, runs, first, last, nullptr);
}

int16_t RemeasureRangeWithStyle(EngineContext* context, TextCode* codes, const CodeRun* runs,
                                int32_t first, int32_t last, const CTextRun* style, int32_t count) {
  const int16_t r = RemeasureRange(context, codes, runs, first, last, style);
  if (r != ENGINE_OK) return r;
  // The edges are measured without the filter, since the words there may run on into codes of
  // other styles.
  if (first > 0) RemeasureAroundChange(context, codes, runs, first, count);
  if (last + 1 < count) RemeasureAroundChange(context, codes, runs, last, count);
  return ENGINE_OK;
}

int16_t RemeasureAt(EngineContext* context, TextCode* codes, const CodeRun* runs, int32_t a,
                    int32_t b, int32_t count) {
  if (a != b) RemeasureAroundChange(context, codes, runs, a, count);
  return RemeasureAroundChange(context, codes, runs, b, count);
}

int16_t GetCodeAdvance(EngineContext* context, const TextCode* codes, const CodeRun* runs,
                       int32_t index, int32_t count, CodeAdvance& out) {
  out = CodeAdvance{};
  if (!codes || index <= 0 || index > count) return ENGINE_INVALID;
  // index names the place behind a code, so the code sits at index - 1. GetCodeRunStyle, given
  // index, finds that code's run even when another run starts at index.
  const TextCode& code = codes[index - 1];
  out.code = CodeOf(code);
  out.style = GetCodeRunStyle(runs, index);
  out.width = code.value;
  // A copy is measured, so the stored code keeps its kerned value. Selecting the run also changes
  // the context's current run for whatever is measured next.
  if ((code.flags & CODEFLAG_KERNED) && context && out.style) {
    // The plain width, as it was before the kern went in.
    SelectRunForMeasuring(context, out.style);
    TextCode plain = code;
    const ScriptVariantRecord r = GetScriptVariant(uint16_t(code.type & 0xFF00));
    SetCodeWidth(context, &plain, VariantOfType(code.type) != 0, r.horizontalScale * 0.0001);
    out.width = plain.value;
  }
  out.kind = out.code == CODE_ADJUST_EM ? 1 : 2;
  return ENGINE_OK;
}

int32_t FindSpaceWidth(const TextCode* codes, int32_t count, int32_t index) {
  if (!codes || count <= 0) return 0;
  index = std::clamp(index, 0, count);
  // The search goes forward from index, then back. A space at which the line broke ends the search
  // in its direction, and when both directions find nothing the answer is 0.
  for (int32_t i = index; i < count && codes[i].type != CODE_END; ++i) {
    if (CodeOf(codes[i]) != CODE_SPACE) continue;
    if (codes[i].flags & CODEFLAG_LINE_BROKE) break;
    return codes[i].value;
  }
  for (int32_t i = index - 1; i >= 0; --i) {
    if (CodeOf(codes[i]) != CODE_SPACE) continue;
    if (codes[i].flags & CODEFLAG_LINE_BROKE) break;
    return codes[i].value;
  }
  return 0;
}

int32_t AdjustmentToUnits(double em, int32_t value) {
  // The em is cut to whole thousandths, not rounded as emUnit is: 12500 gives 12, so a value of 3
  // gives 36.
  return RoundAway(std::trunc(em * 0.001) * double(value));
}

int32_t GetRunSpaceBefore(const CTextRun* run) {
  if (!run) return 0;
  // A stored 0 counts as unset and falls back to the line height, while a negative value is
  // returned as it is.
  if (run->m_paragraph && run->m_paragraph->spaceBefore != 0) return run->m_paragraph->spaceBefore;
  return std::max<int32_t>(run->m_lineHeight, 0);
}

int32_t GetRunSpaceAfter(const CTextRun* run) {
  return run && run->m_paragraph ? run->m_paragraph->spaceAfter : 0;
}

int32_t GetRunParagraphGap(const CTextRun* run) {
  if (!run || !run->m_paragraph) return 1;
  const int32_t gap =
      Clamp32(int64_t(run->m_paragraph->spaceAfter) + run->m_paragraph->spaceBefore);
  // A gap of 0 is not returned: 6 and -6 add up to 0 and give 1. Negative sums pass through.
  return gap == 0 ? 1 : gap;
}

int16_t GetRunFirstTabLeader(const CTextRun* run, uint16_t* leader, uint8_t* kind) {
  uint16_t l = kDefaultTabLeader;
  uint8_t k = 0;
  // Reads the tabs of the paragraph record, not the run's m_tabs that FindTabStop searches.
  if (run && run->m_paragraph && run->m_paragraph->tabs && run->m_paragraph->tabCount > 0) {
    l = run->m_paragraph->tabs[0].leader;
    k = uint8_t(run->m_paragraph->tabs[0].kind);
  }
  if (leader) *leader = l;
  if (kind) *kind = k;
  return ENGINE_OK;
}

int16_t FindTabStop(const CTextRun* run, EngineTabStop* out, int32_t x) {
  if (!out) return ENGINE_INVALID;
  const int16_t n = run && run->m_tabs ? run->m_tabCount : 0;
  if (n <= 0) {
    *out = EngineTabStop{};
    return ENGINE_OK;
  }
  const EngineTabStop* tabs = run->m_tabs.get();
  // Stops are taken to ascend. With stops at 100 and 200, x = 100 gives 200, since a stop at x
  // itself does not count. x = 250 finds none and falls back to the last stop, so the position
  // returned can lie at or before x.
  for (int16_t i = 0; i < n; ++i) {
    if (tabs[i].position > x) {
      *out = tabs[i];
      return ENGINE_OK;
    }
  }
  *out = tabs[n - 1];
  return ENGINE_OK;
}

int16_t MeasureDropCap(CTextLayout* layout, CTextRun* run, DropCapMeasure* out,
                       uint16_t character) {
  if (!run || !out) return 0;
  const graphics::FontRecord* font = run->m_style ? run->m_style->dropCapFont.get() : nullptr;
  // out is filled only when there is both a drop capital and a font for it. The return value is
  // m_dropCap either way; out->measured is set to 1 when the rest was filled.
  if (run->m_dropCap == 0 || !font) return run->m_dropCap;
  graphics::FontMetrics metrics;
  int32_t advance = 0;
  {
    CTextMeasureScope scope(layout);
    CMeasureContext acquired(layout ? layout->RenderContext() : nullptr);
    // Without a render context the advance stays 0 and the metrics keep their initial values, and
    // the sums below use those.
    if (graphics::CRenderContext* context = acquired.Get()) {
      metrics = MeasureFontMetrics(*context, *font);
      advance = MeasureWithFont(*context, *font, character).x;
    }
  }
  out->font = font;
  out->advance = advance;
  out->measured = 1;
  out->scaleA = 0;
  out->scaleB = 1000;
  out->third = 0;
  // The drop capital reaches down by whole lines until it covers the ascent above the
  // internal leading. A line height of 0 or less adds nothing (it would never get there).
  const int64_t lineHeight = run->m_lineHeight;
  const int64_t target = int64_t(metrics.ascent) - metrics.internalLeading;
  // Rounds up to whole lines: a target of 50 with line height 20 gives (50 + 19) / 20 = 3 lines,
  // so covered is 60, and lineDrop, which leaves out the first line, is 40.
  int64_t covered = 0;
  if (lineHeight > 0 && target > 0) covered = (target + lineHeight - 1) / lineHeight * lineHeight;
  out->lineDrop = Clamp32(covered - lineHeight);
  out->rest = Clamp32(int64_t(metrics.height) - out->lineDrop - metrics.internalLeading);
  return run->m_dropCap;
}

int16_t MeasureGlyphBox(EngineContext* context, DropCapRecord* out, CTextRun* run, int32_t x,
                        int32_t y, const TextCode* codes, int32_t count) {
  if (!context || !out || !codes || count <= 0) return 0;
  const TextCode* code = codes;
  if (CodeOf(*code) == CODE_MARKER) {
    if (count < 2) return 0;
    ++code;
  }
  const uint16_t character = CodeOf(*code);
  if (MeasureDropCap(context->owner, run, &out->measure, character) == 0) return 0;
  int32_t b[4] = {0, 0, 0, 0};
  // The font comes from MeasureDropCap, which therefore has to run first. The run passed on is the
  // context's current one, not the run argument.
  GetCharEmBox(context->owner, RunMeasure{out->measure.font, context->currentRun}, &character, b);
  const DropCapMeasure& d = out->measure;
  // The scales are in thousandths and become whole factors: 1000 gives trunc(1.5) = 1, and 0 gives
  // 0.
  const int64_t s1 = int64_t(std::trunc(d.scaleA * 0.001 + 0.5));
  const int64_t s2 = int64_t(std::trunc(d.scaleB * 0.001 + 0.5));
  const int64_t w = d.third;
  out->left = Clamp32(s2 * b[0] + w + x);
  out->right = Clamp32(s2 * b[2] + w + x);
  out->top = Clamp32(s1 * -int64_t(b[1]) + d.lineDrop + y);
  out->bottom = Clamp32(s1 * -int64_t(b[3]) + d.lineDrop + y);
  out->rightEdge = Clamp32(w + d.advance + s2 * b[2] + x);
  out->width = Clamp32(d.advance + s2 * b[2]);
  out->indentBottom = out->bottom;
  return 1;
}

}  // namespace textengine
