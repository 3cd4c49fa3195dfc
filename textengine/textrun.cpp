/*
 * Builds, copies, measures and places text runs. NewTextRun and MakeDefaultTextRun give a run its
 * own copies of the font, paragraph, style and paint attributes and take its metrics through
 * SetRunMetricsWithFrame; CopyTextRun carries finished metrics over without measuring again. A
 * symbol set by SetRunAttachedSymbol is marked for measuring, which MeasureRunObject does once and
 * then works from the cached bounds, while PlaceRunObject measures regardless of the mark.
 * CTextRunList holds counted references, so a listed run lives at least as long as its entry.
 */
#include "textengine/textrun.h"

#include <algorithm>
#include <cstring>

#include "document/walkflags.h"
#include "foundation/alloc.h"
#include "graphics/attribute.h"
#include "graphics/engine.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "textengine/fontcache.h"
#include "textengine/textmeasure.h"

namespace textengine {

using graphics::FontRecord;

namespace {

template <class T>
std::unique_ptr<T> CloneOrNull(const T* attribute) {
  return attribute ? graphics::CloneOf(*attribute) : nullptr;
}

// The result is empty for a null symbol as well as for a clone that could not be made, so a caller
// that must tell the two apart has to look at the symbol it passed, as SetRunAttachedSymbol does.
foundation::SharedRef<document::CSymbol> CloneSymbol(const document::CSymbol* symbol) {
  foundation::SharedRef<document::CSymbol> ref;
  if (symbol) ref.Set(static_cast<document::CSymbol*>(symbol->Clone()));
  return ref;
}

// Callers add in 64 bits and clamp here, so a sum beyond the 32-bit range sticks at the limit
// instead of wrapping to the other sign: 2000000000 + 2000000000 gives 2147483647.
int32_t Saturate(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// Steps 2 to 5 of the metrics: the space width and the line height from the font.
void MeasureRunFont(const FontRecord& font, const TextStyleRecord* style, int32_t leading,
                    CTextRun& run) {
  // A leading other than 0 is final; 0 stands until the font's own height replaces it below.
  // Leading 20 stays 20, while leading 0 with a font height of 12 and external leading of 3 gives
  // 15.
  run.m_lineHeight = leading;
  CMeasureContext acquired;
  graphics::CRenderContext* context = acquired.Get();
  // Word spacing replaces the measured width of a space and is not added to it: a value of 30
  // makes the space 30 wide whatever the font. Only 0 asks for the font's own advance.
  if (style && style->wordSpacing != 0) {
    run.m_spaceWidth = style->wordSpacing;
  } else {
    geometry::PointL space{0, 0};
    MeasureCharAdvance(&space, ' ', &font, context);
    run.m_spaceWidth = space.x;
  }
  graphics::FontMetrics m;
  if (context) GetFontMetrics(&m, &font, context);
  if (run.m_lineHeight == 0) run.m_lineHeight = Saturate(int64_t(m.height) + m.externalLeading);
}

// Drop caps are taken when the frame is at least as tall as the drop cap font.
void SetRunDropCap(const FontRecord& dropCap, const geometry::BoundsL* frame, CTextRun& run) {
  if (!frame || !run.m_style) return;
  // The comparison is on the frame's height alone, taken in 64 bits since the edges may lie far
  // apart. With a drop cap font of height 40, a frame from 0 to 40 passes and one from 0 to 39
  // does not.
  if (int64_t(frame->bottom) - frame->top < dropCap.height) return;
  SetStyleFont(&dropCap, *run.m_style);
  // SetStyleFont leaves no font when its copy fails, so the flag is read from the result and drop
  // caps are not switched on without a font to draw them.
  run.m_dropCap = run.m_style->dropCapFont ? 1 : 0;
}

}  // namespace

// The descriptor only borrows what it points to, so clearing it frees nothing.
void ZeroRunStaging(TextRunDescription& descriptor) {
  descriptor = TextRunDescription{};
}

std::unique_ptr<CTextRun> MakeDefaultTextRun(const ParagraphRecord* blockParagraph,
                                             const geometry::BoundsL* frame) {
  auto run = foundation::TryNew<CTextRun>();
  if (!run) return nullptr;
  const FontRecord* base = graphics::Engine().defaultFontRecord;
  FontRecord font = base ? *base : FontRecord{};
  font.width = 0;
  font.height = 15;
  font.weight = 0;
  font.angle = 0;
  // The other style bits of the default record are kept.
  font.style &= uint16_t(~(graphics::FONTSTYLE_ITALIC | graphics::FONTSTYLE_UNDERLINE |
                           graphics::FONTSTYLE_STRIKEOUT));
  // Clearing the whole array first keeps the tail of a longer base name from surviving behind the
  // new name's terminator, where DuplicateFontRecord would copy it along.
  std::memset(font.faceName, 0, sizeof font.faceName);
  std::strcpy(font.faceName, "Helvetica");
  run->m_font = DuplicateFontRecord(font);
  // The caller gets an otherwise unset run here, not null as from NewTextRun, and so has to test
  // m_font as well as the pointer.
  if (!run->m_font) return run;
  ParagraphRecord none;
  const ParagraphRecord& paragraph = blockParagraph ? *blockParagraph : none;
  BuildRunTabStops(paragraph, *run);
  run->m_lineFill = CloneOrNull(graphics::StockInvisibleLine());
  run->m_lineEnds = CloneOrNull(graphics::StockNoLineEnds());
  run->m_interiorFill = CloneOrNull(graphics::StockSolidFill());
  run->m_lineStyle = CloneOrNull(graphics::StockPlainStyle());
  run->m_extraValue = 0;
  run->m_paragraph = foundation::TryNew<ParagraphRecord>();
  if (run->m_paragraph) CopyParagraphRecord(*run->m_paragraph, paragraph);
  run->m_style = foundation::TryNew<TextStyleRecord>();
  // The style passed is the run's own cleared one: its word spacing of 0 makes the space width
  // come from the font, and having no drop cap font it leaves drop caps off.
  SetRunMetricsWithFrame(*run->m_font, run->m_style.get(), paragraph, frame, *run);
  return run;
}

std::unique_ptr<CTextRun> NewTextRun(const TextRunDescription& d, const geometry::BoundsL* frame,
                                     bool setMetrics) {
  if (!d.font) return nullptr;
  auto run = foundation::TryNew<CTextRun>();
  if (!run) return nullptr;
  run->m_font = DuplicateFontRecord(*d.font);
  if (!run->m_font) return nullptr;
  // The style copy has to exist before the metrics are set, because SetRunDropCap stores the drop
  // cap font in it and gives up when the run has no style.
  if (d.style) {
    run->m_style = foundation::TryNew<TextStyleRecord>();
    if (run->m_style) CopyTextStyle(*d.style, *run->m_style);
  }
  // Stands in for an absent paragraph, so the steps below read default values instead of testing
  // for null each time.
  ParagraphRecord none;
  const ParagraphRecord& paragraph = d.paragraph ? *d.paragraph : none;
  // Without this step the space width and line height stay 0 until one of the metrics functions is
  // called on the run.
  if (setMetrics) SetRunMetricsWithFrame(*d.font, d.style, paragraph, frame, *run);
  BuildRunTabStops(paragraph, *run);
  run->m_paragraph = foundation::TryNew<ParagraphRecord>();
  if (run->m_paragraph) CopyParagraphRecord(*run->m_paragraph, paragraph);
  run->m_lineFill = CloneOrNull(d.lineFill);
  run->m_lineEnds = CloneOrNull(d.lineEnds);
  run->m_interiorFill = CloneOrNull(d.interiorFill);
  run->m_lineStyle = CloneOrNull(d.lineStyle);
  run->m_background = CloneOrNull(d.background);
  run->m_extraValue = paragraph.extraValue;
  run->m_attachedCode = paragraph.attachedCode;
  run->m_margin = paragraph.attachedA;
  if (paragraph.attachedSymbol.Get()) {
    run->m_symbol = CloneSymbol(paragraph.attachedSymbol.Get());
    run->m_objectFlags = RUNOBJ_PLACED;
  } else {
    run->m_objectFlags = 0;
  }
  return run;
}

std::unique_ptr<CTextRun> NewTextRunCopy(const CTextRun& source) {
  auto run = foundation::TryNew<CTextRun>();
  if (!run) return nullptr;
  // A result of 0 alone does not reject the copy: it also comes back when just the paragraph or
  // style is absent, and such a run is still returned. Only a copy without a font is dropped.
  if (CopyTextRun(const_cast<CTextRun&>(source), *run) == 0 && !run->m_font) return nullptr;
  return run;
}

// The pointer returned has no holder yet, so the caller must take a reference or delete it.
foundation::CSharedObject* CTextRun::Clone() const {
  return NewTextRunCopy(*this).release();
}

CTextRun* CTextRunList::Add(std::unique_ptr<CTextRun> run) {
  // A run handed over is the caller's alone, so it cannot be listed already.
  if (!run || !foundation::TryAppend(m_runs)) return nullptr;
  // The empty entry was appended before ownership is given up, so a list that cannot grow still
  // leaves the run with its unique_ptr, which deletes it.
  m_runs.back().Set(run.release());
  return m_runs.back().Get();
}

bool CTextRunList::AddShared(CTextRun* run) {
  // Growing the list comes last, so a null or already listed run leaves no empty entry behind.
  if (!run || Contains(run) || !foundation::TryAppend(m_runs)) return false;
  m_runs.back().Set(run);
  return true;
}

// Compares addresses, not contents: two runs with equal formats count as different. The search is
// linear in the length of the list.
bool CTextRunList::Contains(const CTextRun* run) const {
  return std::any_of(
      m_runs.begin(), m_runs.end(),
      [run](const foundation::CountedRef<CTextRun>& held) { return held.Get() == run; });
}

bool CTextRunList::Remove(const CTextRun* run) {
  const auto at = std::find_if(
      m_runs.begin(), m_runs.end(),
      [run](const foundation::CountedRef<CTextRun>& held) { return held.Get() == run; });
  if (!run || at == m_runs.end()) return false;
  // Erasing the entry gives up its reference, which may delete the run; the caller's pointer is
  // good afterwards only if someone else holds the run.
  m_runs.erase(at);
  return true;
}

CTextRun* NewTextRunCopy(const CTextRun& source, CTextRunList& list) {
  return list.Add(NewTextRunCopy(source));
}

int16_t CopyTextRun(CTextRun& source, CTextRun& target) {
  // Copying a run onto itself must stop here, since the resets below would destroy the records
  // about to be read.
  if (&source == &target) return target.m_paragraph && target.m_style ? 1 : 0;
  if (!source.m_font) return 0;
  target.m_font = DuplicateFontRecord(*source.m_font);
  // The target has lost its old font by now but keeps its other old fields, so after a failure it
  // should not be used as a run.
  if (!target.m_font) return 0;
  target.m_spaceWidth = source.m_spaceWidth;
  target.m_lineHeight = source.m_lineHeight;
  target.m_metricsValue = source.m_metricsValue;
  target.m_objectOffsetX = source.m_objectOffsetX;
  target.m_objectOffsetY = source.m_objectOffsetY;
  target.m_objectOffsetZ = source.m_objectOffsetZ;
  target.m_dropCap = source.m_dropCap;
  target.m_lineFill = CloneOrNull(source.m_lineFill.get());
  target.m_lineEnds = CloneOrNull(source.m_lineEnds.get());
  target.m_interiorFill = CloneOrNull(source.m_interiorFill.get());
  target.m_lineStyle = CloneOrNull(source.m_lineStyle.get());
  target.m_background = CloneOrNull(source.m_background.get());
  target.m_paragraph.reset();
  if (source.m_paragraph) {
    target.m_paragraph = foundation::TryNew<ParagraphRecord>();
    if (target.m_paragraph) CopyParagraphRecord(*target.m_paragraph, *source.m_paragraph);
  }
  target.m_style.reset();
  if (source.m_style) {
    target.m_style = foundation::TryNew<TextStyleRecord>();
    if (target.m_style) CopyTextStyle(*source.m_style, *target.m_style);
  }
  CopyRunTabStops(source.m_tabs.get(), source.m_tabCount, target);
  target.m_extraValue = source.m_extraValue;
  target.m_objectFlags = source.m_objectFlags;
  // Both a placing flag and a symbol are needed to carry the object over. Flags 0x05 with a symbol
  // are copied whole, so the copy is measured again too; flags 0x04 alone take the other branch
  // even when there is a symbol.
  if ((source.m_objectFlags & (RUNOBJ_PLACED | RUNOBJ_INLINE)) && source.m_symbol.Get()) {
    target.m_attachedCode = source.m_attachedCode;
    target.m_margin = source.m_margin;
    target.m_objectPosition = source.m_objectPosition;
    target.m_objectBounds = source.m_objectBounds;
    target.m_symbol = CloneSymbol(source.m_symbol.Get());
  } else {
    target.m_attachedCode = 0;
    target.m_margin = 0;
    target.m_objectPosition = {0, 0};
    target.m_objectBounds = {0, 0, 0, 0};
    target.m_symbol.Release();
    target.m_objectFlags = 0;
    source.m_objectFlags = 0;
  }
  return target.m_paragraph && target.m_style ? 1 : 0;
}

int16_t SetRunAttachedSymbol(CTextRun& run, const ParagraphRecord& paragraph) {
  const document::CSymbol* attached = paragraph.attachedSymbol.Get();
  foundation::SharedRef<document::CSymbol> clone = CloneSymbol(attached);
  // The run is touched only after the clone is known to exist. A paragraph without a symbol is no
  // failure: the empty reference moves in and removes the run's symbol.
  if (attached && !clone.Get()) return 0;
  run.m_symbol = std::move(clone);
  if (run.m_symbol.Get()) run.m_objectFlags |= RUNOBJ_REMEASURE;
  return 1;
}

void BuildRunTabStops(const ParagraphRecord& paragraph, CTextRun& run) {
  run.m_tabs = MakeEngineTabStops(paragraph.tabs.get(), paragraph.tabCount, run.m_tabCount);
}

// Table and count are cleared first and set together at the end, so a failed allocation leaves no
// tab stops rather than a count without a table. The stops passed must not be the run's own, as
// the reset would free them before they are copied.
void CopyRunTabStops(const EngineTabStop* tabs, int16_t count, CTextRun& run) {
  run.m_tabs.reset();
  run.m_tabCount = 0;
  if (count <= 0 || !tabs) return;
  auto table = foundation::TryNewArray<EngineTabStop>(size_t(count));
  if (!table) return;
  std::memcpy(static_cast<void*>(table.get()), tabs, sizeof(EngineTabStop) * size_t(count));
  run.m_tabs = std::move(table);
  run.m_tabCount = count;
}

int16_t SetRunMetrics(const FontRecord& font, const ParagraphRecord& paragraph,
                      const TextStyleRecord& style, CTextRun& run) {
  // Only the height goes into the run's font copy, while the measuring uses the font passed in.
  // Drop caps and object offsets stay as they are, unlike in SetRunMetricsWithFrame.
  if (run.m_font) run.m_font->height = font.height;
  MeasureRunFont(font, &style, paragraph.leading, run);
  if (run.m_paragraph) {
    run.m_paragraph->spaceBefore = paragraph.spaceBefore;
    run.m_paragraph->spaceAfter = paragraph.spaceAfter;
    run.m_paragraph->leftMargin = paragraph.leftMargin;
    run.m_paragraph->rightMargin = paragraph.rightMargin;
  }
  if (run.m_style) {
    run.m_style->wordSpacing = style.wordSpacing;
    run.m_style->tracking = style.tracking;
  }
  return 1;
}

int16_t SetRunMetricsWithFrame(const FontRecord& font, const TextStyleRecord* style,
                               const ParagraphRecord& paragraph, const geometry::BoundsL* frame,
                               CTextRun& run) {
  MeasureRunFont(font, style, paragraph.leading, run);
  run.m_metricsValue = 0;
  run.m_objectOffsetX = 0;
  run.m_objectOffsetY = 0;
  run.m_objectOffsetZ = 0;
  if (style && style->dropCapFont)
    SetRunDropCap(*style->dropCapFont, frame, run);
  else
    run.m_dropCap = 0;
  return 1;
}

int16_t CallObjectBounds(const document::CSymbol* symbol, graphics::CRenderContext& context,
                         geometry::BoundsL& bounds) {
  bounds = geometry::kEmptyBounds;
  if (!symbol) return 0;
  symbol->CalcBounds(context, bounds, document::BOUNDS_OUTER, document::WALK_BOUNDS);
  // A box inverted on either axis means the symbol has no extent; zeros make the width and height
  // computed from it 0 instead of negative. A box of zero width still counts as bounds.
  if (bounds.left > bounds.right || bounds.top > bounds.bottom) {
    bounds = {0, 0, 0, 0};
    return 0;
  }
  return 1;
}

int32_t MeasureRunObject(int32_t penX, int32_t penY, CTextRun& run) {
  if (run.m_objectFlags & RUNOBJ_REMEASURE) {
    CMeasureContext acquired;
    if (acquired.Get()) CallObjectBounds(run.m_symbol.Get(), *acquired.Get(), run.m_objectBounds);
    run.m_objectFlags &= uint16_t(~RUNOBJ_REMEASURE);
  }
  const geometry::BoundsL& b = run.m_objectBounds;
  // Only the width of the cached bounds matters, not where they lie. Bounds from 10 to 50 with a
  // margin of 5 advance the pen by 40 + 10 = 50, and a pen at 100 puts the symbol at 105.
  const int32_t advance = Saturate(int64_t(b.right) - b.left + 2 * int64_t(run.m_margin));
  run.m_objectPosition = {Saturate(int64_t(penX) + run.m_margin), penY};
  if (document::CSymbol* symbol = run.m_symbol.Mutable()) symbol->MoveToL(run.m_objectPosition);
  return advance;
}

void PlaceRunObject(int32_t x, int32_t top, int32_t bottom, CTextRun& run) {
  // The default is written back to the run, so later readers of the field find 0x22 and no longer
  // 0.
  if (run.m_attachedCode == 0) run.m_attachedCode = kDefaultPlacement;
  geometry::BoundsL b{0, 0, 0, 0};
  {
    // The inner scope ends the measuring context before the symbol is moved. Without a context the
    // box stays zero and the symbol is placed as if it had no size.
    CMeasureContext acquired;
    if (acquired.Get()) CallObjectBounds(run.m_symbol.Get(), *acquired.Get(), b);
  }
  const int64_t w = int64_t(b.right) - b.left;
  const int64_t h = int64_t(b.bottom) - b.top;
  int64_t left = 0;
  // The low three bits choose the horizontal position and bits 4 to 6 the vertical one, each on
  // its own: 0x41 splits into 1 and 0x40. A combined value such as 3 matches no case and gives 0.
  switch (run.m_attachedCode & 0x07) {
    case 1:
      left = std::min<int64_t>(x, int64_t(x) - w);
      break;
    case 2:
      left = std::min<int64_t>(int64_t(x) - w / 2, int64_t(x) - w);
      break;
    case 4:
      left = int64_t(x) - w;
      break;
    default:
      left = 0;
  }
  int64_t y = 0;
  switch (run.m_attachedCode & 0x70) {
    case 0x10:
      y = top;
      break;
    case 0x20:
      // Halving each edge as a double before adding keeps the sum from overflowing 32 bits. A line
      // from 100 to 140 and a symbol 20 high give 120 - 10 = 110.
      y = int64_t(top * 0.5 + bottom * 0.5) - h / 2;
      break;
    case 0x40:
      y = bottom;
      break;
    default:
      y = 0;
  }
  run.m_objectBounds = {Saturate(left), Saturate(y), Saturate(left + w + 1), Saturate(y + h + 1)};
  run.m_objectPosition = {Saturate(left + run.m_margin), Saturate(y)};
  if (document::CSymbol* symbol = run.m_symbol.Mutable()) symbol->MoveToL(run.m_objectPosition);
}

}  // namespace textengine
