/*
 * Carries attribute changes into the text being edited and reports the attributes of its runs back
 * to the current attribute contexts. A setter first brings the text up to date, in most cases
 * changes the chain head's record, and then either makes a typing run at a caret or replaces the
 * selected runs by changed copies. ApplyContextChangeToEdit leads from a changed context to the
 * setters, and OnEditorAttributes leads from the editor to the contexts. Both share one
 * suppression flag, which keeps a report from coming back as an edit. Sizes are divided by the
 * symbol's scale on the way in and multiplied by it on the way out.
 */
#include "text/editattributes.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>

#include "document/symbol.h"
#include "document/transformqueries.h"
#include "foundation/alloc.h"
#include "graphics/attribute.h"
#include "graphics/currentattributes.h"
#include "graphics/rendercontext.h"
#include "text/applytext.h"
#include "text/editrepaint.h"
#include "text/editselection.h"
#include "text/framelink.h"
#include "text/frametext.h"
#include "text/runpasses.h"
#include "text/textattrs.h"
#include "text/textblock.h"
#include "text/textchain.h"
#include "text/textdraw.h"
#include "text/texteditor.h"
#include "text/textundo.h"
#include "text/typingqueue.h"
#include "textengine/changelist.h"
#include "textengine/coderuns.h"
#include "textengine/engineresult.h"
#include "textengine/entrypoints.h"
#include "textengine/frameops.h"
#include "textengine/glyphrun.h"
#include "textengine/layoutobject.h"
#include "textengine/selection.h"
#include "textengine/textedit.h"
#include "textengine/textframe.h"
#include "textengine/textmeasure.h"
#include "textengine/textposition.h"
#include "textengine/textrun.h"

namespace text {

using textengine::CTextLayout;
using textengine::CTextRun;
using textengine::ParagraphRecord;
using textengine::TextRunDescription;
using textengine::TextSelection;
using textengine::TextStyleRecord;

namespace {

// How far the symbol's scale may stand from 1 before the leading is divided by it.
constexpr double kScaleTolerance = 1e-6;

// Borrows the run's attributes without copying them. The setters point one slot at a changed value
// and make a new run from the result, so both the run and that value must outlive the making of
// it.
TextRunDescription DescriptionOf(const CTextRun& run) {
  TextRunDescription d;
  d.font = run.m_font.get();
  d.paragraph = run.m_paragraph.get();
  d.style = run.m_style.get();
  d.lineFill = run.m_lineFill.get();
  d.lineEnds = run.m_lineEnds.get();
  d.interiorFill = run.m_interiorFill.get();
  d.lineStyle = run.m_lineStyle.get();
  d.background = run.m_background.get();
  return d;
}

// Null when the block has no frame link; the drop cap steps below are then passed over, as there
// is no frame height to measure against.
const FrameDescriptor* DescriptorOf(const CTextBlock& block) {
  const TextRecord& r = block.Record();
  return r.frameLink ? r.frameLink->descriptor.get() : nullptr;
}

// A copy of the run listed in the chain head's record (null when it cannot be made).
CTextRun* ListedCopy(const CTextRun& run, CTextBlock& block) {
  std::unique_ptr<CTextRun> copy = textengine::NewTextRunCopy(run);
  if (!copy) return nullptr;
  // The list belongs to the chain head, whichever block is edited, and is made when the first run
  // needs it. It takes the copy over; the pointer returned is only borrowed.
  TextRecord& r = ChainHeadOf(block).Record();
  if (!r.runs) r.runs = foundation::TryNew<textengine::CTextRunList>();
  return r.runs ? r.runs->Add(std::move(copy)) : nullptr;
}

// The selection kept as two external positions across a change of the runs.
struct KeptPositions {
  // Stays false when there was no selection or the engine could not save it; RestorePositions then
  // leaves the layout's selection alone.
  bool kept = false;
  uint8_t start[61] = {};
  uint8_t end[61] = {};
};
KeptPositions KeepPositions(CTextEditor& editor) {
  KeptPositions k;
  CTextLayout* layout = editor.Layout();
  if (layout && layout->m_selection)
    k.kept = textengine::SavePositionPair(layout->Context(), editor.Frame(), layout->m_selection,
                                          k.start, k.end) == textengine::ENGINE_OK;
  return k;
}
void RestorePositions(CTextEditor& editor, const KeptPositions& k) {
  CTextLayout* layout = editor.Layout();
  TextSelection* selection = nullptr;
  if (layout && k.kept &&
      textengine::SetSelectionFromPositions(layout->Context(), k.start, k.end, &selection) ==
          textengine::ENGINE_OK &&
      selection)
    layout->m_selection = selection;
}

// The run made from the description becomes the typing style at the caret.
void TypeInRun(const TextRunDescription& description, CTextEditor& editor) {
  // When no run can be made the typing style stays as it was. The block is used unchecked, so
  // BeginSetter must have succeeded before.
  if (CTextRun* run = NewListedRun(description, *editor.Block())) ApplyTypingStyle(run, editor);
}

// Replaces every run of the selection by a changed copy (runs that skip says carry the change
// already stay), gives the list back to the engine and repaints what changed. change answers
// false when it refused a part of the change. Nonzero when the engine took the list and
// nothing was refused.
int16_t ReplaceSelectedRuns(CTextEditor& editor, const std::function<bool(CTextRun&)>& change,
                            const std::function<bool(const CTextRun&)>& skip = nullptr,
                            bool repaint = true) {
  CTextLayout* layout = editor.Layout();
  if (!layout || !layout->m_selection || !editor.Block() || !SelectionRunsEditable(editor))
    return 0;
  textengine::EditBatchEntry* entries = nullptr;
  int32_t count = 0;
  if (textengine::GetSelectedParagraphs(layout->Context(), layout->m_selection, &entries, &count) !=
      textengine::ENGINE_OK)
    return 0;
  // One copy for each distinct run, so entries that shared a run go on sharing its copy. Entries
  // with the runs A, B, A end with A', B', A' and change is called twice, not three times.
  std::map<CTextRun*, CTextRun*> copies;
  bool refused = false;
  for (int32_t i = 0; i < count; ++i) {
    CTextRun* run = entries[i].style;
    if (!run) continue;
    if (skip && skip(*run)) continue;
    auto found = copies.find(run);
    if (found == copies.end()) {
      CTextRun* copy = ListedCopy(*run, *editor.Block());
      // An entry whose copy cannot be made keeps its old run, and this does not count as a
      // refusal.
      if (!copy) continue;
      // A refused copy is used all the same: the parts of the change that were accepted still
      // reach the text, and only the answer tells of the refusal.
      if (!change(*copy)) refused = true;
      found = copies.emplace(run, copy).first;
    }
    entries[i].style = found->second;
  }
  // The entries were changed in place; the engine takes the batch from its own context, which is
  // why only the context is passed.
  textengine::FrameChange* changes = nullptr;
  const int16_t r = textengine::ApplyEditBatch(layout->Context(), &changes);
  if (r == textengine::ENGINE_OK && repaint)
    RepaintChangedFrames(layout, editor.Window(), changes, editor.Block(), 0);
  return r == textengine::ENGINE_OK && !refused ? 1 : 0;
}

// The drop cap font of the chain's style record goes (after a refused drop cap).
void RemoveChainDropCap(CTextEditor& editor) {
  // Only the record that new text starts from is changed here; the runs keep what they have.
  TextRecord& head = ChainHeadOf(*editor.Block()).Record();
  if (head.style) textengine::FreeTextStyleFont(*head.style);
}

void GrowFrameText(CTextEditor& editor) {
  CTextBlock* block = editor.Block();
  if (block && IsFrameText(&block->Record()) && !IsPathText(&block->Record()))
    GrowFrameToFitText(editor.Layout(), block->Record());
}

// The common frame of the setters: the text up to date and the editor's context lent; false
// when there is nothing to edit.
bool BeginSetter(CTextEditor& editor) {
  // The selection is tested last, since the waiting input is applied first and it is the state
  // after it that the setter works on.
  CTextLayout* layout = editor.Layout();
  if (!layout || !editor.Block() || !layout->Context()) return false;
  editor.LendContext();
  ApplyTextInput(editor);
  return layout->m_selection != nullptr;
}

// A range step: the selection kept, the pass run, the selection back and shown.
void RangeStep(CTextEditor& editor, const std::function<int16_t()>& pass) {
  CTextLayout* layout = editor.Layout();
  textengine::HideTextSelection(layout);
  // Saved before the pass because a pass may widen the selection to whole paragraphs or replace
  // the runs it stands on; the user's own range comes back afterwards.
  const KeptPositions kept = KeepPositions(editor);
  // A zero answer means the change was not fully taken. The attributes really in force at the
  // caret are reported, so that the controls do not go on showing the refused ones, and the
  // chain's record loses the drop cap it was given beforehand.
  if (!pass()) {
    ReportRunAtCaret(editor);
    RemoveChainDropCap(editor);
  }
  RestorePositions(editor, kept);
  layout->m_selectionShown = 0;
  textengine::ShowTextSelection(layout);
}

}  // namespace

// This and the getters below read the chain head's record, so each block of a chain gives the same
// answer. The result is borrowed and may be null.
const graphics::FontRecord* GetTextBlockFont(const CTextBlock& block) {
  return ChainHeadOf(block).Record().font.get();
}
const ParagraphRecord* GetChainParagraph(const CTextBlock& block) {
  return ChainHeadOf(block).Record().paragraph.get();
}
const TextStyleRecord* GetChainStyleRecord(const CTextBlock& block) {
  return ChainHeadOf(block).Record().style.get();
}
const graphics::CInteriorFill* GetChainAttrRef1(const CTextBlock& block) {
  return ChainHeadOf(block).Record().attribute1.get();
}
const graphics::CLineStyle* GetChainAttrRef4(const CTextBlock& block) {
  return ChainHeadOf(block).Record().attribute4.get();
}
TextChainCell* GetTextBlockLink(const CTextBlock& block) {
  return block.ChainCell();
}
CTextRun* GetRunAtIndex(const textengine::ContentNode* content, int32_t index) {
  return content ? textengine::GetCodeRunStyle(content->runs, index) : nullptr;
}

// The check uses the chain head's record whichever block is edited. Without a block the answer is
// true, so a caller that goes on to use the block must test it separately, as ReplaceSelectedRuns
// does.
bool SelectionRunsEditable(CTextEditor& editor) {
  if (!editor.Block()) return true;
  return CheckSelectionEditable(editor.Layout(), ChainHeadOf(*editor.Block()).Record());
}

// Gives the run the style's drop cap font, or takes the drop cap away when the style has none. A
// frame lower than the font's height refuses it: a frame from 100 to 400 is 300 high and takes a
// height of 300 but not 360. The test comes before any change, so a run refused for height is left
// as it was. The subtraction is done in 64 bits because the difference of two 32-bit edges can
// overflow.
int16_t SetRunDropCap(CTextRun& run, const TextStyleRecord& style, const FrameDescriptor& frame) {
  if (style.dropCapFont &&
      int64_t(frame.rect.bottom) - frame.rect.top < int64_t(style.dropCapFont->height))
    return 0;
  if (!run.m_style) {
    run.m_style = foundation::TryNew<TextStyleRecord>();
    if (!run.m_style) return 0;
  }
  textengine::SetStyleFont(style.dropCapFont.get(), *run.m_style);
  run.m_dropCap = style.dropCapFont ? 1 : 0;
  return 1;
}

// Reports the caret's run as changed attributes through the layout's feedback. Answers 0 without a
// layout, a feedback function or a run at the caret. The pointers handed over belong to the run
// and are borrowed for the call.
int16_t ReportRunAtCaret(CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  CTextRun* run = RunAtCaret(editor);
  if (!layout || !layout->m_feedback || !run) return 0;
  textengine::LayoutFeedback what;
  what.font = run->m_font.get();
  what.paragraph = run->m_paragraph.get();
  what.style = run->m_style.get();
  what.run = run;
  layout->m_feedback(layout, textengine::FEEDBACK_CHANGED_ATTRIBUTES, what);
  return 1;
}

// A null mask changes the whole font. Runs without a font stay in the batch unchanged. Zero comes
// back when the engine did not take the batch or a drop cap was refused. The editor must have a
// block, as it is used before ReplaceSelectedRuns tests for one.
int16_t ApplyFontToSelectedRuns(const graphics::FontRecord& font, const uint16_t* mask,
                                CTextEditor& editor) {
  const uint16_t m = mask ? *mask : 0xFFFF;
  const FrameDescriptor* descriptor = DescriptorOf(*editor.Block());
  graphics::CRenderContext* context = editor.RenderContext();
  return ReplaceSelectedRuns(editor, [&](CTextRun& copy) {
    if (!copy.m_font) return true;
    ChangeFontByMask(font, m, *copy.m_font);
    bool accepted = true;
    // A new face goes to the drop cap as well, but only the face, so that the drop cap keeps its
    // own size.
    if ((m & textengine::FONTMASK_FACE) && copy.m_dropCap && copy.m_style &&
        copy.m_style->dropCapFont && descriptor) {
      ChangeFontByMask(font, textengine::FONTMASK_FACE, *copy.m_style->dropCapFont);
      // SetRunDropCap writes into the run's style, so it is given a separate copy to read from
      // rather than the record it is changing.
      TextStyleRecord style;
      textengine::CopyTextStyle(*copy.m_style, style);
      accepted = SetRunDropCap(copy, style, *descriptor) != 0;
    }
    // The run's metrics come from its font, paragraph and style together, so a new size makes the
    // old ones stale.
    if ((m & textengine::FONTMASK_SIZE) && copy.m_paragraph && copy.m_style)
      textengine::SetRunMetrics(*copy.m_font, *copy.m_paragraph, *copy.m_style, copy);
    if (context) context->SetFont(*copy.m_font);
    return accepted;
  });
}

// Works in up to two passes, told apart by dropCapPass. When it is 0 on entry, the drop cap is
// left out and, if the mask asks for it, dropCapPass becomes 1 to request another call. When it is
// nonzero on entry, the drop cap is set. The caller can widen the selection to whole paragraphs in
// between, so that the other attributes stay within the characters selected.
int16_t ApplyStyleToSelectedRuns(const TextStyleRecord& style, const uint16_t* mask,
                                 int16_t& dropCapPass, CTextEditor& editor) {
  const uint16_t m =
      mask ? *mask
           : uint16_t(textengine::STYLEMASK_FLAGS | textengine::STYLEMASK_VALUE16 |
                      textengine::STYLEMASK_WORD_SPACING | textengine::STYLEMASK_TRACKING |
                      textengine::STYLEMASK_DROP_CAP);
  const FrameDescriptor* descriptor = DescriptorOf(*editor.Block());
  graphics::CRenderContext* context = editor.RenderContext();
  const bool setDropCap = dropCapPass != 0;
  const int16_t r = ReplaceSelectedRuns(editor, [&](CTextRun& copy) {
    if (!copy.m_style) copy.m_style = foundation::TryNew<TextStyleRecord>();
    // Without memory for a style the copy stays as it is, which is not counted as a refusal.
    if (!copy.m_style) return true;
    TextStyleRecord& s = *copy.m_style;
    if (m & textengine::STYLEMASK_FLAGS) s.flags = style.flags;
    if (m & textengine::STYLEMASK_VALUE16) s.value16 = style.value16;
    if (m & textengine::STYLEMASK_WORD_SPACING) {
      s.wordSpacing = style.wordSpacing;
      // No word spacing is the natural space of the run's font.
      if (s.wordSpacing == 0 && copy.m_font) {
        geometry::PointL advance{0, 0};
        // Measured for each copy with its own font, so one style with a spacing of 0 can store
        // different values in runs of different fonts.
        textengine::MeasureCharAdvance(&advance, ' ', copy.m_font.get(), context);
        s.wordSpacing = advance.x;
      }
    }
    if (m & textengine::STYLEMASK_TRACKING) s.tracking = style.tracking;
    if ((m & textengine::STYLEMASK_DROP_CAP) && setDropCap && descriptor)
      return SetRunDropCap(copy, style, *descriptor) != 0;
    return true;
  });
  if ((m & textengine::STYLEMASK_DROP_CAP) && !setDropCap) dropCapPass = 1;
  return r;
}

// Changes the paragraph record of the selected runs and, for text in a frame that is not on a
// path, may place the frame again. That happens when the alignment is among the values tested
// below, or when replace is nonzero, which asks for it even if the alignment stays.
int16_t ApplyParagraphToSelectedRuns(const ParagraphRecord& paragraph, const uint16_t* mask,
                                     int16_t replace, CTextEditor& editor) {
  CTextBlock* block = editor.Block();
  CTextLayout* layout = editor.Layout();
  const bool frameText = IsFrameText(&block->Record()) && !IsPathText(&block->Record());
  const bool alignmentChanges =
      frameText && (!mask || (*mask & textengine::PARAMASK_ALIGNMENT)) &&
      (paragraph.alignment <= 2 || paragraph.alignment == 4 || paragraph.alignment == 5);
  geometry::BoundsL before = geometry::kEmptyBounds;
  const bool place = frameText && (alignmentChanges || replace) && editor.RenderContext();
  // Measured before the runs change, since the old area can no longer be computed afterwards.
  if (place) ComputeTextBounds(*editor.RenderContext(), *block, 0, 0, before);
  const int16_t r = ReplaceSelectedRuns(
      editor,
      [&](CTextRun& copy) {
        if (!copy.m_paragraph) copy.m_paragraph = foundation::TryNew<ParagraphRecord>();
        if (!copy.m_paragraph) return true;
        if (mask)
          ChangeParagraphByMask(paragraph, *mask, frameText, *copy.m_paragraph);
        else
          textengine::CopyParagraphRecord(*copy.m_paragraph, paragraph);
        // Tab stops and metrics are derived from the paragraph record, so they are made again
        // after it, in this order.
        textengine::RebuildRunTabStops(copy, *copy.m_paragraph);
        if (copy.m_font && copy.m_style)
          textengine::SetRunMetrics(*copy.m_font, *copy.m_paragraph, *copy.m_style, copy);
        return true;
      },
      [&](const CTextRun& run) { return textengine::ParagraphMatchesRun(paragraph, run); }, !place);
  if (place && r) {
    // The frame is placed around its anchor again by the new alignment; its old and new
    // areas are repainted.
    TextRecord& record = block->Record();
    // When only replace asked for the placing, the record's own justification is used and the
    // alignment does not move.
    const int16_t justification = alignmentChanges ? paragraph.alignment : record.justification;
    ComposeTextInFrame(layout, record.anchor, justification, record.alignment, 0, 0, record);
    geometry::BoundsL after = geometry::kEmptyBounds;
    ComputeTextBounds(*editor.RenderContext(), *block, 0, 0, after);
    const geometry::TransformRecord identity;
    // Both areas are needed: text moved from one side to the other would otherwise leave its old
    // image behind. An empty area is passed over.
    for (const geometry::BoundsL& area : {before, after})
      if (!geometry::IsRectEmptyL(area))
        InvalidateTextArea(layout, editor.Window(), area, 1, identity, block);
  }
  return r;
}

void ApplyFontToEdit(const graphics::FontRecord& font, const uint16_t* mask, CTextEditor& editor) {
  if (!BeginSetter(editor)) return;
  CTextBlock& block = *editor.Block();
  CTextLayout* layout = editor.Layout();
  // The chain's record comes first, so that text typed later starts from the new font whatever the
  // selection is.
  ApplyChainFont(font, mask, true, block);
  textengine::ContentNode* content = nullptr;
  int32_t codes = 0;
  textengine::GetFrameContent(layout->Context(), editor.Frame(), &content);
  textengine::CountChainCodes(content, &codes);
  const textengine::TextLine* line = layout->m_selection->start.line;
  // One code on a break line, with a caret, means that the text has no characters yet. A typing
  // style alone would leave the marker in the old font.
  if (codes == 1 && EditorHasCaretOnly(editor) && textengine::IsBreakCodeLine(line)) {
    // A text of nothing but its marker takes the font as a whole.
    const KeptPositions kept = KeepPositions(editor);
    TextSelection* whole = nullptr;
    textengine::HideTextSelection(layout);
    if (textengine::QueryTextPosition(layout->Context(), editor.Frame(), 0, 0,
                                      textengine::HIT_WHOLE_TEXT,
                                      &whole) == textengine::ENGINE_OK &&
        whole) {
      // The whole text is selected only for this call, because the run replacement works on the
      // layout's current selection; the kept caret returns below.
      layout->m_selection = whole;
      ApplyFontToSelectedRuns(font, mask, editor);
    }
    RestorePositions(editor, kept);
    layout->m_selectionShown = 0;
    textengine::ShowTextSelection(layout);
  } else if (EditorHasCaretOnly(editor)) {
    // The next typed character takes the run at the caret with the font changed.
    if (const CTextRun* at = RunAtCaret(editor)) {
      TextRunDescription d = DescriptionOf(*at);
      graphics::FontRecord changed = at->m_font ? *at->m_font : *GetTextBlockFont(block);
      ChangeFontByMask(font, mask ? *mask : 0xFFFF, changed);
      // The description only points at the local font, so the run has to be made before this scope
      // ends.
      d.font = &changed;
      TypeInRun(d, editor);
    }
  } else {
    RangeStep(editor, [&]() { return ApplyFontToSelectedRuns(font, mask, editor); });
  }
  GrowFrameText(editor);
}

void ApplyStyleToEdit(const TextStyleRecord& style, const uint16_t* mask, CTextEditor& editor) {
  if (!BeginSetter(editor)) return;
  CTextBlock& block = *editor.Block();
  ApplyStyleToTextRecord(editor.Layout(), style, mask, true, ChainHeadOf(block).Record());
  if (EditorHasCaretOnly(editor)) {
    if (const CTextRun* at = RunAtCaret(editor)) {
      TextRunDescription d = DescriptionOf(*at);
      // The chain's style record has just taken the change, so it is used whole in place of the
      // style of the run at the caret.
      d.style = GetChainStyleRecord(block);
      TypeInRun(d, editor);
    }
  } else {
    RangeStep(editor, [&]() {
      int16_t pass = 0;
      int16_t r = ApplyStyleToSelectedRuns(style, mask, pass, editor);
      // Set when the mask, or the default that stands in for a null mask, includes the drop cap.
      // The second call gets that bit alone, so the rest of the style does not spread to the
      // paragraphs' unselected characters. Its result replaces that of the first. RangeStep
      // restores the narrower selection.
      if (pass) {
        SelectWholeParagraphs(0, editor);
        const uint16_t dropCap = textengine::STYLEMASK_DROP_CAP;
        r = ApplyStyleToSelectedRuns(style, &dropCap, pass, editor);
      }
      return r;
    });
  }
  GrowFrameText(editor);
}

void ApplyParagraphToEdit(const ParagraphRecord& paragraph, const uint16_t* mask,
                          CTextEditor& editor) {
  if (!BeginSetter(editor)) return;
  CTextBlock& block = *editor.Block();
  ParagraphRecord limited;
  // The limits go into a copy, as the caller's record is constant. Only the upper end of the two
  // margins is limited here.
  textengine::CopyParagraphRecord(limited, paragraph);
  limited.rightMargin = std::min(limited.rightMargin, kMaxParagraphMargin);
  limited.leftMargin = std::min(limited.leftMargin, kMaxParagraphMargin);
  ApplyChainParagraph(limited, mask, true, block);
  // Noted before the selection is widened below, after which a caret could no longer be told from
  // a range.
  const bool caret = EditorHasCaretOnly(editor);
  const bool frameText = IsFrameText(&block.Record()) && !IsPathText(&block.Record());
  if (caret) {
    if (const CTextRun* at = RunAtCaret(editor)) {
      TextRunDescription d = DescriptionOf(*at);
      // A run without a paragraph starts from a default record, to which the masked fields are
      // then added.
      ParagraphRecord changed;
      if (at->m_paragraph) textengine::CopyParagraphRecord(changed, *at->m_paragraph);
      ChangeParagraphByMask(limited, mask ? *mask : 0xFFFF, frameText, changed);
      d.paragraph = &changed;
      TypeInRun(d, editor);
    }
  }
  // A paragraph setting holds for whole paragraphs: the caret's, or every one the range
  // touches.
  RangeStep(editor, [&]() {
    SelectWholeParagraphs(0, editor);
    // Runs at a caret too, unlike the character setters, so that the existing paragraph changes
    // along with the typing style. Frame text at a caret is placed again even if its alignment
    // stays.
    ApplyParagraphToSelectedRuns(limited, mask, caret && frameText ? 1 : 0, editor);
    // Answers 1 whatever came of the change: a failed paragraph change must not make RangeStep
    // remove the chain's drop cap.
    return int16_t(1);
  });
  GrowFrameText(editor);
}

namespace {

// The setters of an attribute reference: a caret types on in a run of the chain's attributes
// with the reference replaced, a range has every run's reference replaced.
template <typename T>
void SetEditReference(const T* object, std::unique_ptr<T> CTextRun::*field,
                      const T* TextRunDescription::*slot, CTextEditor& editor) {
  if (!BeginSetter(editor)) return;
  if (EditorHasCaretOnly(editor)) {
    // Starts from the chain's attributes and not from the run at the caret, so differences local
    // to that run are not carried into the typed text.
    TextRunDescription d = ChainRunDescription(*editor.Block());
    d.*slot = object;
    TypeInRun(d, editor);
    return;
  }
  RangeStep(editor, [&]() {
    return ReplaceSelectedRuns(editor, [&](CTextRun& copy) {
      // Each run owns its attribute, so each copy gets its own clone; a null object takes the
      // attribute away.
      copy.*field = object ? graphics::CloneOf(*object) : nullptr;
      return true;
    });
  });
}

}  // namespace

// The three numbered setters reach the interior fill, the background and the line fill of a run.
// The first two share one type, so only the member pointers keep them apart, and both pointers of
// a call must name the same attribute.
void SetEditAttributeRef1(const graphics::CInteriorFill* object, CTextEditor& editor) {
  SetEditReference(object, &CTextRun::m_interiorFill, &TextRunDescription::interiorFill, editor);
}
void SetEditAttributeRef2(const graphics::CInteriorFill* object, CTextEditor& editor) {
  SetEditReference(object, &CTextRun::m_background, &TextRunDescription::background, editor);
}
void SetEditAttributeRef3(const graphics::CLineFill* object, CTextEditor& editor) {
  SetEditReference(object, &CTextRun::m_lineFill, &TextRunDescription::lineFill, editor);
}

void VisitSelectedRunAttributes(CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  if (!layout || !layout->m_feedback || !layout->m_selection || EditorHasCaretOnly(editor) ||
      !SelectionRunsEditable(editor))
    return;
  textengine::EditBatchEntry* entries = nullptr;
  int32_t count = 0;
  if (textengine::GetSelectedParagraphs(layout->Context(), layout->m_selection, &entries, &count) !=
      textengine::ENGINE_OK)
    return;
  // The last entry that has a run is found first, because its report must carry a different kind.
  // With the entries A, none, B, none, last is 2: A goes out as FEEDBACK_RANGE_RUNS_END and B as
  // FEEDBACK_RANGE_RUNS, the kind on which OnEditorAttributes applies what it has gathered.
  // Without any run last stays -1 and nothing is reported.
  int32_t last = -1;
  for (int32_t i = 0; i < count; ++i)
    if (entries[i].style) last = i;
  for (int32_t i = 0; i <= last; ++i) {
    const CTextRun* run = entries[i].style;
    if (!run) continue;
    textengine::LayoutFeedback what;
    what.font = run->m_font.get();
    what.paragraph = run->m_paragraph.get();
    what.style = run->m_style.get();
    what.run = run;
    layout->m_feedback(
        layout, i == last ? textengine::FEEDBACK_RANGE_RUNS : textengine::FEEDBACK_RANGE_RUNS_END,
        what);
  }
}

// Answers 1 when no difference was found and 0 when mask names differing attributes. A missing
// selection or a failed query also gives 1 with an empty mask. Kind 1 compares paragraphs, any
// other kind fonts. Each run is compared with the first one only, which is enough, since runs that
// all equal the first equal one another.
int16_t MixedAttributeMask(CTextEditor& editor, int16_t kind, uint16_t& mask) {
  mask = 0;
  CTextLayout* layout = editor.Layout();
  if (!layout || !layout->m_selection) return 1;
  textengine::EditBatchEntry* entries = nullptr;
  int32_t count = 0;
  if (textengine::GetSelectedParagraphs(layout->Context(), layout->m_selection, &entries, &count) !=
      textengine::ENGINE_OK)
    return 1;
  const CTextRun* first = nullptr;
  for (int32_t i = 0; i < count; ++i) {
    const CTextRun* run = entries[i].style;
    if (!run) continue;
    if (!first) {
      first = run;
      continue;
    }
    if (kind == 1)
      textengine::DiffParagraphRecords(mask, first->m_paragraph.get(), run->m_paragraph.get());
    else
      textengine::DiffFontRecords(mask, first->m_font.get(), run->m_font.get());
  }
  return mask ? 0 : 1;
}

namespace {

// The edited text as it stands before a change of its attributes, as one "Text Style Change"
// step; changes that follow one another with nothing else between join that step. At a caret a
// change of the characters' attributes only sets what the next typed characters take, which
// leaves nothing to undo; a paragraph change goes to the caret's paragraph and is recorded.
void RecordStyleChange(const CTextEditor& editor, bool paragraph) {
  if (!paragraph && EditorHasCaretOnly(editor)) return;
  (void)RecordTextUndo(UNDO_TEXT_STYLE, 0, paragraph);
}

}  // namespace

// One flag for all editors, returned by reference so that a caller can set it and put the former
// value back.
bool& EditChangesSuppressed() {
  static bool suppressed = false;
  return suppressed;
}

// Tells the contexts apart by address, so a copy of one would match nothing and change nothing.
// The contexts hold sizes as they appear in the drawing, while the text holds them unscaled: a
// height of 240 at scale 2 is stored as 120. A scale that is not above 0 counts as 1.
void ApplyContextChangeToEdit(const foundation::CStateContext& changed, CTextEditor* editor,
                              double scale) {
  if (!editor || !editor->Block() || !editor->Layout() || EditChangesSuppressed()) return;
  CTextBlock& block = *editor->Block();
  const double s = scale > 0 ? scale : 1.0;
  if (&changed == &CharAttrContext()) {
    graphics::FontRecord font =
        GetTextBlockFont(block) ? *GetTextBlockFont(block) : graphics::FontRecord{};
    uint16_t mask = ApplyCharAttrsToFont(&font);
    if (!mask) return;
    // Recorded after the mask test, so an unchanged context leaves no undo step, and before the
    // setter, so the step holds the old text.
    RecordStyleChange(*editor, false);
    // Clamped while still a double, because converting a value outside the 32-bit range is
    // undefined; a tiny scale can push the quotient that far.
    font.height = int32_t(
        std::clamp(std::round(double(font.height) / s), double(INT32_MIN), double(INT32_MAX)));
    ApplyFontToEdit(font, &mask, *editor);
  } else if (&changed == &TextFlagsContext()) {
    TextStyleRecord style;
    uint16_t mask = GetTextStyleFromFlags(style);
    if (!mask) return;
    RecordStyleChange(*editor, false);
    // The drop cap is split from the other flags, which go to the selection as it stands. Text in
    // a frame or on a path does not get it at all.
    const bool dropCap = (mask & textengine::STYLEMASK_DROP_CAP) != 0;
    mask = uint16_t(mask & ~textengine::STYLEMASK_DROP_CAP);
    ApplyStyleToEdit(style, &mask, *editor);
    const TextRecord& r = block.Record();
    if (dropCap && !IsPathText(&r) && !IsFrameText(&r)) {
      // Drop caps go by paragraph: the caret's paragraph is selected for them.
      SaveEditRange(nullptr, 0, *editor);
      // With a caret, ApplyStyleToEdit would only set the typing style. Selecting the paragraph
      // sends it down the range branch, and the saved caret is put back afterwards.
      if (EditorHasCaretOnly(*editor)) SelectWholeParagraphs(1, *editor);
      const uint16_t only = textengine::STYLEMASK_DROP_CAP;
      ApplyStyleToEdit(style, &only, *editor);
      RestoreEditRange(nullptr, 0, *editor);
    }
  } else if (&changed == &foundation::CurrentLineContext()) {
    RecordStyleChange(*editor, false);
    SetEditAttributeRef3(graphics::HeldLine(changed), *editor);
  } else if (&changed == &foundation::CurrentFillContext()) {
    RecordStyleChange(*editor, false);
    SetEditAttributeRef1(graphics::HeldFill(changed), *editor);
  } else if (&changed == &TextBackgroundContext()) {
    RecordStyleChange(*editor, false);
    SetEditAttributeRef2(TextBackgroundContext().Current(), *editor);
  } else if (&changed == &ParagraphAttrContext()) {
    ParagraphRecord paragraph;
    textengine::InitParagraphRecord(paragraph);
    uint16_t mask = GetCurrentTextAttributes(&paragraph);
    if (!mask) return;
    // Only the leading is scaled here: 300 at scale 1.5 becomes 200. Within the tolerance it is
    // left alone, so that a scale of practically 1 does not go through the rounding.
    if (std::fabs(s - 1.0) > kScaleTolerance)
      paragraph.leading = int32_t(std::round(double(paragraph.leading) / s));
    RecordStyleChange(*editor, true);
    ApplyParagraphToEdit(paragraph, &mask, *editor);
    const CParagraphAttrContext& context = ParagraphAttrContext();
    // Vertical alignment belongs to the block's record and not to a run, so it is applied
    // separately, and only when all of its change bits are set.
    if ((context.changeMask & 0x8000) &&
        (context.changeMask & PARACHANGE_VERTICAL) == PARACHANGE_VERTICAL)
      ApplyTextAlignment(editor->Layout(), VerticalCodeToMode(context.vertical), block.Record());
  }
}

// Takes a report from the layout into the attribute contexts, with sizes multiplied by the owner's
// scale. The block being edited is preferred to the layout's owner; without a block or an owning
// symbol the scale is 1.
void OnEditorAttributes(CTextLayout* layout, int16_t kind, const textengine::LayoutFeedback& what) {
  const CTextBlock* block =
      layout ? AsTextBlock(layout->m_editedBlock ? layout->m_editedBlock : layout->m_owner)
             : nullptr;
  const document::CSymbol* owner = block ? block->Owner() : nullptr;
  const double scale = owner ? document::GetObjectScaleFactor(owner) : 1.0;
  const CTextRun* run = what.run;
  // What the contexts take from the editor is no change of the user's to give back to it.
  struct Suppress {
    // The initializer runs before the constructor's body, so was holds the former value. Putting
    // that back, rather than false, keeps the flag set for an outer report when reports nest.
    bool was = EditChangesSuppressed();
    Suppress() { EditChangesSuppressed() = true; }
    ~Suppress() { EditChangesSuppressed() = was; }
  } suppress;
  switch (kind) {
    case textengine::FEEDBACK_CHANGED_ATTRIBUTES:
      // The symbol's attributes are loaded first and those of the run then go over them, so the
      // order of these cases matters.
      if (owner) LoadContextsFromTextSymbol(*owner);
      [[fallthrough]];
    case textengine::FEEDBACK_CARET_ATTRIBUTES:
    case textengine::FEEDBACK_NEW_FRAME_ATTRIBUTES: {
      if (what.font) {
        graphics::FontRecord font = *what.font;
        // Truncated here but rounded on the way back: 101 at scale 1.5 is shown as 151, and 151 /
        // 1.5 rounds to 101 again.
        font.height = int32_t(std::clamp(std::trunc(double(font.height) * scale), double(INT32_MIN),
                                         double(INT32_MAX)));
        ApplyFontMaskToCharContext(&font, nullptr);
      }
      // Set without a test, unlike the others: a run without a background must clear the one left
      // from the run before.
      SetTextBackground(run ? run->m_background.get() : nullptr);
      if (what.paragraph) {
        const CParagraphAttrContext& context = ParagraphAttrContext();
        // Hyphenation and vertical alignment are passed from the context itself, so the paragraph
        // of a run does not change them.
        ApplyScaledParagraph(what.paragraph, context.hyphenation, context.vertical, nullptr, scale);
      }
      if (what.style) ApplyTextStyleToFlags(what.style);
      break;
    }
    case textengine::FEEDBACK_RANGE_RUNS:
    case textengine::FEEDBACK_RANGE_RUNS_END:
      ScanRunAttributes(what.font, what.style, run ? run->m_background.get() : nullptr, scale,
                        kind);
      // Applied only at the last run, when the scan has seen the whole range; before that the
      // contexts would show a partial result.
      if (kind == textengine::FEEDBACK_RANGE_RUNS) ApplyScannedAttributes();
      break;
    default:
      // Scrolling to the caret and the overflow mark are the view's.
      break;
  }
}

}  // namespace text
