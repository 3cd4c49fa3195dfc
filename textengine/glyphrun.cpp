/*
 * Walks the codes of a composed line and turns them into glyph runs for a drawing callback, into
 * caret positions, hit tests and highlight marks. DrawLine sets up a LinePen, collects glyphs in
 * its buffer and flushes them as one run whenever the text run or script variant changes or the
 * buffer is full. The other walks step through the same code runs and take their advances from the
 * same function, so that carets and marks fall where the text is drawn. Widths and adjustments
 * depend on the run selected in the context, so each walk selects a run before it measures that
 * run's codes. A drop capital stands left of the line's x and takes no width on the line.
 */
#include "textengine/glyphrun.h"

#include <algorithm>
#include <cmath>

#include "textengine/coderuns.h"
#include "textengine/enginecontext.h"
#include "textengine/engineresult.h"
#include "textengine/layoutobject.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"
#include "textengine/textposition.h"
#include "textengine/textrun.h"

namespace textengine {

namespace {

// A non-null result also proves that the line and its content are non-null, and callers rely on
// that.
const TextCode* LineCodes(const TextLine* line) {
  return line && line->content ? line->content->codes : nullptr;
}

// The line's code range cut to its paragraph: a line read from a damaged layout never
// reads past the codes.
void LineRange(const TextLine* line, int32_t& first, int32_t& last) {
  const int32_t count = line && line->content ? std::max(line->content->codeCount, 0) : 0;
  // Leaves 0 <= first <= last <= count. With 10 codes, a line of 4 to 15 becomes 4 to 10, and one
  // of 12 to 15 becomes the empty range 10 to 10.
  first = std::clamp(line ? line->start : 0, 0, count);
  last = std::clamp(line ? line->end : 0, first, count);
}

bool IsHyphenatedBreak(const TextCode& code) {
  return (code.flags & 0x0007) != 0;
}

// Both starts are tested because a negative line start is clamped to 0 and would otherwise pass
// for the paragraph's beginning.
bool StartsDropCapLine(const TextLine* line, const TextCode* codes, int32_t first, int32_t last) {
  return codes && first == 0 && line->start == 0 && last > first &&
         (codes[0].flags & CODEFLAG_DROP_CAP);
}

// What a code advances the pen by when drawn: 23 and tabs their value, 24 its adjustment in
// units, spaces and codes before a space their width, every other code its width plus the
// line's extra spacing. Drawing, carets and hit tests all use it.
int32_t DrawingAdvance(const EngineContext* context, const TextCode* codes, int32_t i,
                       int32_t extraSpacing) {
  const uint16_t c = CodeOf(codes[i]);
  if (c == CODE_ADJUST_UNITS || c == CODE_TAB || c == CODE_FILL_TAB) return codes[i].value;
  // Uses the font size of the currently selected run, so the run of code i must be selected before
  // this is called.
  if (c == CODE_ADJUST_EM) return AdjustmentToUnits(context->measuring.fontSize, codes[i].value);
  // Looks one code ahead, so for a paragraph's last code it needs the end code stored behind it.
  // With an extra spacing of 5, the codes "ab c" get 5 more on a and c, while b and the space keep
  // their plain widths.
  if (c == CODE_SPACE || CodeOf(codes[i + 1]) == CODE_SPACE) return codes[i].value;
  return ClampEngineInt(int64_t(codes[i].value) + extraSpacing);
}

void MovePen(LinePen& pen, int32_t advance) {
  if (pen.vertical)
    pen.y = ClampEngineInt(int64_t(pen.y) + advance);
  else
    pen.x = ClampEngineInt(int64_t(pen.x) + advance);
}

// Call this before MovePen. If the buffer is full, the flush starts the next run at the pen's
// position, which must still be the left edge, or the top in vertical text, of the glyph being
// added.
void AddGlyph(LinePen& pen, uint16_t character, int32_t advance) {
  if (pen.count >= kGlyphBufferSize) FlushGlyphRun(pen);
  GlyphEntry& g = pen.glyphs[pen.count++];
  g.character = character;
  g.xAdvance = pen.vertical ? 0 : advance;
  g.yAdvance = pen.vertical ? advance : 0;
}

void SelectPenRun(LinePen& pen, const CodeRun* entry) {
  pen.runEntry = entry;
  pen.run = entry && entry->start != kRunEndStart ? entry->style : nullptr;
  // Reads the following table entry for the next change, which is there because the table closes
  // with a kRunEndStart entry. Without a run the pen keeps kRunEndStart as its next change.
  pen.nextRunChange = entry && entry->start != kRunEndStart ? entry[1].start : kRunEndStart;
  // Selecting is skipped when the context already has this run.
  if (pen.run && pen.context->currentRun != pen.run) SelectRunForMeasuring(pen.context, pen.run);
}

// The drop capital's right extent measured at x = 0: how far it stands left of the line.
// The capital is the first code after any leading markers, measured in the run in force
// there; -1 when the run has none.
int32_t MeasureLineDropCap(EngineContext* context, const TextLine* line, int32_t count,
                           DropCapRecord& record, int32_t* capital) {
  // The caller must have checked that the line has codes, since nothing here tests for null. A
  // range of nothing but markers also gives -1.
  const TextCode* codes = LineCodes(line);
  int32_t k = 0;
  while (k < count && CodeOf(codes[k]) == CODE_MARKER) ++k;
  if (k >= count) return -1;
  CTextRun* run = GetCodeRunStyle(line->content->runs, k + 1);
  if (!MeasureGlyphBox(context, &record, run, 0, 0, codes + k, count - k)) return -1;
  if (capital) *capital = k;
  return record.rightEdge;
}

// For carets and hit tests, which need only the extent and the capital's index; a negative result
// means that the line is treated as having no capital.
int32_t DropCapExtent(EngineContext* context, const TextLine* line, int32_t* capital) {
  DropCapRecord record;
  return MeasureLineDropCap(context, line, line->content->codeCount, record, capital);
}

}  // namespace

uint16_t DisplayCharOfCode(uint16_t code) {
  // These codes are drawn as blanks; any movement they cause is in the advance stored with the
  // glyph.
  if ((code >= 8 && code <= 11) || (code >= 19 && code <= 25) || (code >= 28 && code <= 31))
    return CODE_SPACE;
  if (code == CODE_HYPHEN_WIDTH) return '-';
  return code;
}

// Prepares the position and first run but not the glyph size, so SetGlyphPen must follow before a
// glyph is flushed. The code range has to be set before the run lookup, which starts from
// pen.first.
void StartLineWalk(EngineContext* context, LinePen& pen, const TextLine* line,
                   GlyphDrawer* drawer) {
  pen.context = context;
  pen.drawer = drawer;
  pen.line = line;
  pen.vertical = drawer && IsVerticalMode(drawer->directionMode);
  pen.count = 0;
  pen.variant = 0;
  LineRange(line, pen.first, pen.last);
  pen.x = line->x;
  pen.y = line->y;
  // The offset to the baseline runs across the line: to the left in vertical text, downwards in
  // horizontal text.
  if (pen.vertical)
    pen.x = ClampEngineInt(int64_t(pen.x) - line->offset);
  else
    pen.y = ClampEngineInt(int64_t(pen.y) + line->offset);
  pen.runX = pen.x;
  pen.runY = pen.y;
  pen.extraSpacing = line->composerValue;
  const CodeRun* runs = line->content ? line->content->runs : nullptr;
  SelectPenRun(pen, runs ? AdvanceCodeRun(runs, pen.first) : nullptr);
}

// Takes the plain size from the run's font, then applies the variant in force again, so a run
// change in the middle of a superscript keeps it.
void SetGlyphPen(LinePen& pen) {
  const graphics::FontRecord* font = pen.run ? pen.run->m_font.get() : nullptr;
  pen.height = font ? font->height : 0;
  pen.widthMeasure = font ? font->width : 0;
  pen.baselineShift = 0;
  if (pen.variant != 0) SwitchScriptVariant(pen, pen.variant);
}

// Sizes are worked out from the run's font and not from the pen's present size, so repeated
// switches never shrink the text further. Flush pending glyphs first, because they still belong to
// the old size.
void SwitchScriptVariant(LinePen& pen, uint8_t variant) {
  pen.variant = variant;
  const graphics::FontRecord* font = pen.run ? pen.run->m_font.get() : nullptr;
  const int32_t height = font ? font->height : 0;
  const int32_t width = font ? font->width : 0;
  if (variant == 0) {
    pen.height = height;
    pen.widthMeasure = width;
    pen.baselineShift = 0;
    return;
  }
  const ScriptVariantRecord r = GetScriptVariant(uint16_t(variant) << 8);
  // Scales count in ten-thousandths, and the 0.5 rounds positive sizes: 1000 at 6666 gives 666.6,
  // then 667.1, cut to 667.
  pen.height =
      ClampEngineInt(int64_t(std::trunc(height * double(r.horizontalScale) * 0.0001 + 0.5)));
  pen.widthMeasure =
      ClampEngineInt(int64_t(std::trunc(width * double(r.verticalScale) * 0.0001 + 0.5)));
  pen.baselineShift = AdjustmentToUnits(pen.context->measuring.fontSize, r.shift);
}

// The run takes its style, size and variant from the pen, so flush before changing any of them.
// The glyph pointer leads into the pen's own buffer, which is filled again afterwards, so a
// callback must not keep it.
void FlushGlyphRun(LinePen& pen) {
  if (pen.count > 0 && pen.drawer && pen.drawer->callback) {
    GlyphRun run;
    run.glyphs = pen.glyphs;
    run.count = pen.count;
    run.x = ClampEngineInt(int64_t(pen.runX) + pen.drawer->originX);
    run.y = ClampEngineInt(int64_t(pen.runY) + pen.drawer->originY);
    run.run = pen.run;
    run.line = pen.line;
    run.variant = pen.variant;
    run.height = pen.height;
    run.widthMeasure = pen.widthMeasure;
    run.baselineShift = pen.baselineShift;
    // Each callback overwrites the result, so the drawer ends up with that of the last run.
    pen.drawer->result = pen.drawer->callback(pen.context->owner, run, pen.drawer->value);
  }
  // Counted even without a callback, because DrawLine uses the count to tell whether anything came
  // before the final glyphs.
  pen.flushedGlyphs += pen.count;
  pen.count = 0;
  pen.runX = pen.x;
  pen.runY = pen.y;
}

// Sends the capital as a run of its own, past the glyph buffer, and leaves the pen where it is.
// Returns how many codes it used up, leading markers included, so one marker and the capital give
// 2. With 0 the caller draws the codes as ordinary text.
int32_t DrawDropCap(LinePen& pen, const TextCode* codes, int32_t count) {
  DropCapRecord record;
  int32_t consumed = 0;
  if (!codes || MeasureLineDropCap(pen.context, pen.line, count, record, &consumed) < 0) return 0;
  CTextRun* run = GetCodeRunStyle(pen.line->content->runs, consumed + 1);
  GlyphEntry glyph;
  glyph.character = CodeOf(codes[consumed]);
  (pen.vertical ? glyph.yAdvance : glyph.xAdvance) = record.measure.advance;
  GlyphRun out;
  out.glyphs = &glyph;
  out.count = 1;
  out.run = run;
  out.line = pen.line;
  out.dropCapFont = record.measure.font;
  out.height = record.measure.font ? record.measure.font->height : 0;
  out.widthMeasure = record.measure.font ? record.measure.font->width : 0;
  // It stands left of the line's x (the line is indented by it) with its baseline dropped
  // by whole lines.
  const int64_t along = int64_t(pen.vertical ? pen.y : pen.x) - record.rightEdge;
  // With the pen at (1000, 500), a right edge of 300 and a drop of 240, horizontal text puts the
  // capital at (700, 740). In vertical text the drop is subtracted from x instead.
  const int64_t across =
      int64_t(pen.vertical ? pen.x : pen.y) +
      (pen.vertical ? -int64_t(record.measure.lineDrop) : record.measure.lineDrop);
  const int32_t ox = pen.drawer ? pen.drawer->originX : 0;
  const int32_t oy = pen.drawer ? pen.drawer->originY : 0;
  out.x = ClampEngineInt((pen.vertical ? across : along) + ox);
  out.y = ClampEngineInt((pen.vertical ? along : across) + oy);
  if (pen.drawer && pen.drawer->callback)
    pen.drawer->result = pen.drawer->callback(pen.context->owner, out, pen.drawer->value);
  return consumed + 1;
}

// Splits the gap into a blank lead-in, whole leaders and a blank tail. For a gap from 1000 to 2000
// and leaders 300 wide, kind 0 gives a lead-in of 200, two leaders and a tail of 200.
LeaderFill TabLeaderFill(uint8_t kind, int32_t start, int32_t end, int32_t lineNumber,
                         int32_t advance) {
  LeaderFill fill;
  fill.advance = advance;
  const int64_t d = int64_t(end) - start;
  int64_t w = advance;
  // No leader fits, so the whole gap becomes lead-in; a reversed gap counts as 0.
  if (w <= 0 || d < w) {
    fill.leadIn = ClampEngineInt(std::max<int64_t>(d, 0));
    return fill;
  }
  int64_t leadIn = 0;
  switch (kind) {
    case 0:
    case 1: {
      // Leaders begin at multiples of their width, so they line up from line to line: from 1000
      // with width 300 the first stands at 1200. On an odd line kind 1 moves it to 1350.
      const int64_t r = start % w;
      leadIn = r == 0 ? 0 : w - r;
      // Odd lines stagger their leaders by half a leader against their neighbours.
      if (kind == 1 && lineNumber % 2 != 0) leadIn += w / 2;
      break;
    }
    // Leaders begin right at the start of the gap, and the rest goes to the tail: three leaders
    // and 100 in the example above.
    case 2:
      break;
    case 4:
      // The remainder is spread over the leaders.
      if (d > w) w += (d % w) / (d / w);
      break;
    default:
      // The remainder goes in front, so the last leader ends exactly at the end of the gap: a
      // lead-in of 100, three leaders and no tail.
      leadIn = d % w;
      break;
  }
  // The half-leader shift can push the lead-in past the gap. From 100 to 420 with width 300, kind
  // 1 on an odd line gives 350 for a gap of 320, so the gap stays blank.
  if (leadIn > d) {
    fill.leadIn = ClampEngineInt(d);
    return fill;
  }
  // The tail is what the leaders leave of the span, so that the text after the tab stands
  // where it was composed.
  const int64_t leaders = (d - leadIn) / w;
  fill.leadIn = ClampEngineInt(leadIn);
  fill.tail = ClampEngineInt(d - leadIn - leaders * w);
  fill.advance = ClampEngineInt(w);
  return fill;
}

int32_t DrawTabLeader(LinePen& pen, const TextCode& tab) {
  const uint16_t code = CodeOf(tab);
  const int32_t p = pen.vertical ? pen.y : pen.x;
  uint16_t leader = kDefaultTabLeader;
  uint8_t kind = 0;
  // A fill tab takes the leader of the run's first tab; any other tab takes that of the stop found
  // from the pen's position.
  if (code == CODE_FILL_TAB) {
    GetRunFirstTabLeader(pen.run, &leader, &kind);
  } else {
    EngineTabStop stop;
    FindTabStop(pen.run, &stop, p);
    leader = stop.leader;
    kind = stop.zero;
  }
  const int32_t a = tab.value;
  const int64_t e = int64_t(p) + a;
  const int32_t w = GetCodeWidth(pen.context, leader);
  // The end must fit the engine's range. MovePen clamps, so with an end beyond the range the pen
  // could stick at the limit and the loop below would never finish.
  if (leader > CODE_SPACE && a >= 0 && w > 0 && FitsEngineInt(e)) {
    const LeaderFill fill =
        TabLeaderFill(kind, p, int32_t(e), pen.line ? pen.line->lineNumber : 0, w);
    AddGlyph(pen, DisplayCharOfCode(CODE_TAB), 0);
    if (fill.leadIn != 0) {
      AddGlyph(pen, DisplayCharOfCode(CODE_BACKSPACE_KEY), fill.leadIn);
      MovePen(pen, fill.leadIn);
    }
    auto along = [&] { return int64_t(pen.vertical ? pen.y : pen.x); };
    while (along() + fill.advance <= e) {
      AddGlyph(pen, leader, fill.advance);
      MovePen(pen, fill.advance);
      if (pen.count > kGlyphBufferSize - 1) FlushGlyphRun(pen);
    }
    // Taken from where the pen really stands, so the pen ends at the tab's composed end and the
    // text behind it keeps its place.
    const int32_t tail = ClampEngineInt(std::max<int64_t>(e - along(), 0));
    if (tail != 0) {
      AddGlyph(pen, DisplayCharOfCode(CODE_BACKSPACE_KEY), tail);
      MovePen(pen, tail);
    }
    return tail;
  }
  // Without a usable leader the tab is a single blank that carries its whole advance.
  AddGlyph(pen, DisplayCharOfCode(code), a);
  MovePen(pen, a);
  return a;
}

int16_t DrawLine(EngineContext* context, TextLine* line, GlyphDrawer& drawer) {
  // Reset before the null test, so a skipped line never reports the result of an earlier one.
  drawer.result = 0;
  if (!context || !line) return 0;
  const TextCode* codes = LineCodes(line);
  LinePen pen;
  StartLineWalk(context, pen, line, &drawer);
  int32_t i = pen.first;
  if (codes && StartsDropCapLine(line, codes, pen.first, pen.last))
    i += DrawDropCap(pen, codes, pen.last);
  SetGlyphPen(pen);
  for (; codes && i < pen.last; ++i) {
    if (i >= pen.nextRunChange) {
      // The order matters: the flush still needs the old run and size, and the new size is read
      // from the newly selected run.
      FlushGlyphRun(pen);
      SelectPenRun(pen, AdvanceCodeRun(pen.runEntry, i));
      SetGlyphPen(pen);
    }
    const uint8_t variant = VariantOfType(codes[i].type);
    if (variant != pen.variant) {
      FlushGlyphRun(pen);
      SwitchScriptVariant(pen, variant);
    }
    const uint16_t c = CodeOf(codes[i]);
    if (c == CODE_TAB || c == CODE_FILL_TAB) {
      DrawTabLeader(pen, codes[i]);
    } else {
      const int32_t advance = DrawingAdvance(context, codes, i, pen.extraSpacing);
      AddGlyph(pen, DisplayCharOfCode(c), advance);
      MovePen(pen, advance);
    }
    if (pen.count > kGlyphBufferSize - 1) FlushGlyphRun(pen);
  }
  // The line was broken inside a word, so a hyphen is drawn that is not among the codes. The last
  // code's flags tell, since the break follows it.
  if (codes && pen.last > pen.first && IsHyphenatedBreak(codes[pen.last - 1])) {
    const TextCode& lastCode = codes[pen.last - 1];
    if ((lastCode.flags & CODEFLAG_KERNED) && pen.count > 0) {
      // The kern belongs to a pair that the line break split: the glyph before the hyphen
      // goes back to its plain advance.
      CodeAdvance plain;
      if (GetCodeAdvance(context, codes, line->content->runs, pen.last, line->content->codeCount,
                         plain) == ENGINE_OK) {
        // With a stored width of 480 and a plain one of 500 the kern is -20, so the glyph and the
        // pen both gain 20. Extra spacing in the glyph's advance is left alone.
        const int32_t kern = ClampEngineInt(int64_t(lastCode.value) - plain.width);
        GlyphEntry& g = pen.glyphs[pen.count - 1];
        int32_t& advance = pen.vertical ? g.yAdvance : g.xAdvance;
        advance = ClampEngineInt(int64_t(advance) - kern);
        MovePen(pen, -kern);
      }
    }
    AddGlyph(pen, context->measuring.hyphenCharacter, 0);
  }
  // A line whose only code is a marker would show a lone hyphen, so its two buffered glyphs are
  // dropped.
  const bool onlyMarkerAndHyphen =
      pen.flushedGlyphs == 0 && pen.count == 2 && pen.glyphs[0].character == CODE_MARKER &&
      pen.glyphs[1].character == context->measuring.hyphenCharacter && pen.last - pen.first == 1;
  if (!onlyMarkerAndHyphen) FlushGlyphRun(pen);
  line->header.flags &= uint16_t(~NODEFLAG_REDRAW);
  return drawer.result;
}

// Lets a walk over lines draw each one: value carries a pointer to the GlyphDrawer, and 0 draws
// nothing.
void DrawLineStep(EngineContext* context, TextLine* line, uintptr_t value) {
  if (value) DrawLine(context, line, *reinterpret_cast<GlyphDrawer*>(value));
}

// Adds up the advances of the codes before the index, which is first clamped to the line. With the
// line at 1000 and advances of 300 and 200, index 2 gives 1500.
int32_t XOfIndexInLine(EngineContext* context, const TextLine* line, int32_t index) {
  if (!context || !line) return 0;
  int64_t x = line->x;
  const TextCode* codes = LineCodes(line);
  if (!codes) return line->x;
  int32_t first = 0;
  int32_t last = 0;
  LineRange(line, first, last);
  const int32_t a = std::clamp(index, first, last);
  const CodeRun* entry = AdvanceCodeRun(line->content->runs, first);
  if (entry && entry->start != kRunEndStart && entry->style)
    SelectRunForMeasuring(context, entry->style);
  int32_t i = first;
  if (StartsDropCapLine(line, codes, first, last)) {
    // The capital stands left of the line's x; before it is the paragraph's index 0, and
    // its codes take no width on the line.
    int32_t capital = 0;
    const int32_t w = DropCapExtent(context, line, &capital);
    if (w >= 0) {
      if (a == 0) return ClampEngineInt(x - w);
      i = std::min(capital + 1, last);
    }
  }
  for (; i < a; ++i) {
    const CodeRun* in = AdvanceCodeRun(entry, i);
    if (in != entry) {
      entry = in;
      if (entry->start != kRunEndStart && entry->style)
        SelectRunForMeasuring(context, entry->style);
    }
    x += DrawingAdvance(context, codes, i, line->composerValue);
  }
  // Behind a hyphenated break the caret goes after the drawn hyphen. If the last code is itself
  // '-', its width is already in the sum.
  if (a == last && last > first && IsHyphenatedBreak(codes[last - 1]) &&
      CodeOf(codes[last - 1]) != '-')
    x += context->measuring.hyphenWidth;
  return ClampEngineInt(x);
}

// Returns the squared distance from the point to the caret position found, so results for several
// lines can be compared; 1e38 stands for no line. The position is taken from pen when finish runs,
// so pen must be corrected before that call.
double IndexAtXInLine(EngineContext* context, const TextLine* line, int32_t x, int32_t y,
                      int32_t* outIndex, int32_t* outX) {
  if (!context || !line) return 1e38;
  int32_t first = 0;
  int32_t last = 0;
  LineRange(line, first, last);
  int64_t pen = line->x;
  int32_t index = first;
  const int64_t foundY = int64_t(line->y) + line->offset;
  const TextCode* codes = LineCodes(line);
  auto finish = [&](int32_t found) {
    if (outIndex) *outIndex = found;
    if (outX) *outX = ClampEngineInt(pen);
    const double dx = double(x) - double(ClampEngineInt(pen));
    const double dy = double(y) - double(foundY);
    return dx * dx + dy * dy;
  };
  if (!codes) return finish(first);
  const CodeRun* entry = AdvanceCodeRun(line->content->runs, first);
  if (entry && entry->start != kRunEndStart && entry->style)
    SelectRunForMeasuring(context, entry->style);
  if (StartsDropCapLine(line, codes, first, last)) {
    int32_t capital = 0;
    const int32_t w = DropCapExtent(context, line, &capital);
    if (w >= 0) {
      // The capital stands in [line x - w, line x].
      if (int64_t(w / 2) >= int64_t(x) - (int64_t(line->x) - w)) {
        // In the capital's left half: before it.
        pen -= w;
        return finish(0);
      }
      // Past the markers and the capital, which take no width on the line.
      index = std::min(capital + 1, last);
    }
  }
  int32_t lastAdvance = 0;
  if (x >= pen) {
    // Stops at the first code whose middle lies right of x. With the pen at 1000 and an advance of
    // 301, x = 1150 stays before the code and 1151 goes past it.
    while (index < last) {
      const CodeRun* in = AdvanceCodeRun(entry, index);
      if (in != entry) {
        entry = in;
        if (entry->start != kRunEndStart && entry->style)
          SelectRunForMeasuring(context, entry->style);
      }
      const int32_t advance = DrawingAdvance(context, codes, index, line->composerValue);
      // The middle of a code belongs to the index after it (doubled, so that an odd advance
      // has an exact middle).
      if (2 * pen + advance > 2 * int64_t(x)) break;
      pen += advance;
      lastAdvance = advance;
      ++index;
    }
  }
  if (index < last) return finish(index);
  if (LineEndsWithHyphen(line)) {
    if (CodeOf(codes[last - 1]) != '-') pen += context->measuring.hyphenWidth;
    return finish(last);
  }
  // At the paragraph's end no further line starts at this index, so the caret may stand behind the
  // last code.
  if (last >= line->content->codeCount) return finish(last);
  // Behind the last code of a line that the next line continues is the next line's start:
  // the caret stays before the line's last code.
  pen -= lastAdvance;
  // max covers an empty range, where last - 1 would fall before the line.
  return finish(std::max(last - 1, first));
}

void HighlightLineSpan(EngineContext* context, TextLine* line, const TextPosition* start,
                       const TextPosition* end, uintptr_t ownerReference) {
  const TextCode* codes = LineCodes(line);
  if (!context || !codes) return;
  int32_t first = 0;
  int32_t last = 0;
  LineRange(line, first, last);
  const int32_t from = start ? std::clamp(start->index, first, last) : first;
  // The end is never before the start, so a reversed span shrinks to a caret at the start.
  const int32_t to = end ? std::clamp(end->index, from, last) : last;
  const int32_t* frameRect = reinterpret_cast<const int32_t*>(ownerReference);
  const int32_t baseline = ClampEngineInt(int64_t(line->y) + line->offset);
  const CodeRun* entry = AdvanceCodeRun(line->content->runs, first);
  CTextRun* run = entry && entry->start != kRunEndStart ? entry->style : nullptr;
  if (run) SelectRunForMeasuring(context, run);
  int64_t pen = line->x;
  // A caret has from equal to to, so the bound is raised by one to let the walk reach that code
  // and select its run. The break below then leaves before its advance is added.
  for (int32_t i = first; i < std::max(to, from + 1) && i < last; ++i) {
    const CodeRun* in = AdvanceCodeRun(entry, i);
    if (in != entry) {
      entry = in;
      run = entry->start != kRunEndStart ? entry->style : nullptr;
      if (run) SelectRunForMeasuring(context, run);
    }
    if (i == from && from == to) break;
    const int32_t advance = DrawingAdvance(context, codes, i, line->composerValue);
    if (i >= from)
      DrawCodeSpanMark(context->owner, CodeOf(codes[i]), advance, run, ClampEngineInt(pen),
                       baseline, frameRect);
    pen += advance;
  }
  // A caret: the mark of the code it stands before, without width.
  if (from == to)
    DrawCodeSpanMark(context->owner, CodeOf(codes[from]), 0, run, ClampEngineInt(pen), baseline,
                     frameRect);
}

// Sums in 64 bits and clamps once at the end; a negative code count adds nothing.
int16_t CountChainCodes(const ContentNode* first, int32_t* total) {
  int64_t sum = 0;
  for (const ContentNode* p = first; p; p = NextParagraph(p)) sum += std::max(p->codeCount, 0);
  if (total) *total = ClampEngineInt(sum);
  return ENGINE_OK;
}

uint16_t PrecedingCodeType(const ContentNode* content, int32_t index) {
  if (!content || !content->codes || content->codeCount <= 0) return 0;
  // With 5 codes, index 3 gives the type of code 2, index 0 that of code 0 and index 9 that of
  // code 4.
  const int32_t i = std::clamp(index - 1, 0, content->codeCount - 1);
  return content->codes[i].type;
}

// A space before of 0 counts as not set, and the run's line height is used instead.
int32_t RunSpaceBefore(const CTextRun* run) {
  if (!run) return 0;
  const int32_t before = run->m_paragraph ? run->m_paragraph->spaceBefore : 0;
  return before != 0 ? before : run->m_lineHeight;
}

// Without compare any two paragraphs match. With it a null paragraph matches nothing, not even
// another null.
int16_t SameParagraphId(const ContentNode* a, const ContentNode* b, bool compare) {
  if (!compare) return 1;
  return a && b && a->paragraphId == b->paragraphId ? 1 : 0;
}

// Gives 0 for modes 1 to 4 and 1 for every other value, negative ones included.
int16_t IsNotRegionMode(int32_t mode) {
  return mode >= 1 && mode <= 4 ? 0 : 1;
}

}  // namespace textengine
