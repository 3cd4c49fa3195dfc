/*
 * Places, widens, measures and edits the selection held in the layout's m_selection. Functions
 * that change it mostly follow one order: lend the editor's context, apply pending text input,
 * hide the highlight, let the engine work, then show the highlight again. Engine queries hand back
 * a selection that replaces the current one, so functions that only want an answer keep the old
 * one as external positions and restore it afterwards. Insertion and deletion put the selection's
 * ends in order first and pass the engine's change list to RepaintChangedFrames.
 */
#include "text/editselection.h"

#include "graphics/rendercontext.h"
#include "text/editrepaint.h"
#include "text/textblock.h"
#include "text/texteditor.h"
#include "textengine/caretmove.h"
#include "textengine/changelist.h"
#include "textengine/coderuns.h"
#include "textengine/engineresult.h"
#include "textengine/entrypoints.h"
#include "textengine/layoutobject.h"
#include "textengine/paragraph.h"
#include "textengine/regionchain.h"
#include "textengine/selection.h"
#include "textengine/textedit.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"
#include "textengine/textposition.h"
#include "textengine/textrun.h"

namespace text {

using textengine::ContentNode;
using textengine::CTextLayout;
using textengine::FrameChange;
using textengine::TextSelection;

namespace {

// The highlight that only measures: each rectangle goes to the layout's accumulated bounds.
void MeasuringHighlight(uintptr_t value, textengine::TextFrame*, uintptr_t ownerReference,
                        const textengine::EngineRect& rect, CTextLayout*) {
  // MeasureSelection passes the layout through the callback's integer value. The owner reference
  // is read as a pointer to coordinates, the first two being the frame's left and top; zero means
  // no offset.
  auto* layout = reinterpret_cast<CTextLayout*>(value);
  if (!layout) return;
  const int32_t* frameRect = reinterpret_cast<const int32_t*>(ownerReference);
  const int32_t offset[2] = {frameRect ? frameRect[0] : 0, frameRect ? frameRect[1] : 0};
  AccumulateHighlightRect(layout->m_bounds, rect, offset);
}

// The selection kept as two external positions while a query replaces it.
struct KeptSelection {
  // Stays false when there was no selection or saving it failed, and Restore then leaves the
  // layout's selection as it is.
  bool kept = false;
  uint8_t start[61] = {};
  uint8_t end[61] = {};
};

KeptSelection Keep(CTextEditor& editor) {
  KeptSelection k;
  CTextLayout* layout = editor.Layout();
  if (layout && layout->m_selection)
    k.kept = textengine::SavePositionPair(layout->Context(), editor.Frame(), layout->m_selection,
                                          k.start, k.end) == textengine::ENGINE_OK;
  return k;
}

// The layout takes the object the engine builds from the positions, so a TextSelection pointer
// obtained before Keep must not be relied on after this.
void Restore(CTextEditor& editor, const KeptSelection& k) {
  CTextLayout* layout = editor.Layout();
  if (!layout || !k.kept) return;
  TextSelection* selection = nullptr;
  if (textengine::SetSelectionFromPositions(layout->Context(), k.start, k.end, &selection) ==
          textengine::ENGINE_OK &&
      selection)
    layout->m_selection = selection;
}

ContentNode* FirstParagraph(CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  ContentNode* content = nullptr;
  if (layout) textengine::GetFrameContent(layout->Context(), editor.Frame(), &content);
  return content;
}

}  // namespace

// The bounds only ever grow, so the caller has to start them from kEmptyBounds. With offset {100,
// 50}, the rectangle {10, 5, 0, 12} adds left 110, top 55, right 111 and bottom 67.
void AccumulateHighlightRect(geometry::BoundsL& bounds, const textengine::EngineRect& rect,
                             const int32_t offset[2]) {
  const int64_t left = int64_t(offset[0]) + rect.left;
  const int64_t top = int64_t(offset[1]) + rect.top;
  int64_t right = left + rect.width;
  const int64_t bottom = top + rect.height;
  // A caret-thin rectangle keeps a width.
  if (right - left <= 1) ++right;
  bounds.left = std::min(bounds.left, geometry::ClampToLong(left));
  bounds.top = std::min(bounds.top, geometry::ClampToLong(top));
  bounds.right = std::max(bounds.right, geometry::ClampToLong(right));
  bounds.bottom = std::max(bounds.bottom, geometry::ClampToLong(bottom));
}

// Compares frame, paragraph and code index and leaves the line and coordinates out. Null gives
// false, so false alone does not mean that a range is selected; callers test for null as well.
bool IsCaretSelection(const TextSelection* selection) {
  if (!selection) return false;
  const textengine::TextPosition& a = selection->start;
  const textengine::TextPosition& b = selection->end;
  return a.frame == b.frame && a.content == b.content && a.index == b.index;
}

bool EditorHasCaretOnly(const CTextEditor& editor) {
  const CTextLayout* layout = editor.Layout();
  return layout && IsCaretSelection(layout->m_selection);
}

int16_t ToggleCaret(CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  // A range has no caret to blink, and while m_tracking is set the caret is left alone.
  if (!layout || !IsCaretSelection(layout->m_selection) || layout->m_tracking) return 0;
  editor.LendContext();
  // InvertCaret inverts what is on screen, so this flag must flip with each call to stay in step
  // with it.
  layout->m_selectionShown = layout->m_selectionShown ? 0 : 1;
  return textengine::InvertCaret(layout, editor.RenderContext(), layout->m_selection, 0) ==
                 textengine::ENGINE_OK
             ? 1
             : 0;
}

int16_t SelectUnitAtPoint(int16_t kind, geometry::PointL point, CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  textengine::TextFrame* frame = editor.Frame();
  if (!layout || !frame || !editor.Block()) return 0;
  editor.LendContext();
  ApplyTextInput(editor);
  static constexpr uint8_t kQueryKinds[6] = {1, 2, 3, 4, 5, 6};
  // Kinds 1 to 5 become queries 2 to 6, so kind 2 asks for 3; any other kind, such as 0 or 9, asks
  // for 1.
  const uint8_t query = kind >= 1 && kind <= 5 ? kQueryKinds[kind] : kQueryKinds[0];
  const geometry::BoundsL& rect = editor.Block()->Record().frameLink->descriptor->rect;
  textengine::HideTextSelection(layout);
  TextSelection* selection = nullptr;
  // The engine takes the point relative to the frame: x 130 in a frame whose left is 100 becomes
  // 30.
  const int16_t r = textengine::QueryTextPosition(
      layout->Context(), frame, geometry::ClampToLong(int64_t(point.x) - rect.left),
      geometry::ClampToLong(int64_t(point.y) - rect.top), query, &selection);
  // When the query fails the former selection stays in place, and the call below shows it again.
  if (r == textengine::ENGINE_OK && selection) layout->m_selection = selection;
  textengine::ShowTextSelection(layout);
  return r == textengine::ENGINE_OK && selection ? 1 : 0;
}

void SelectWholeParagraphs(int16_t hide, CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  TextInputQueue* queue = editor.Queue();
  if (!layout || !queue || !layout->m_selection) return;
  editor.LendContext();
  if (hide) textengine::HideTextSelection(layout);
  // The ends must be in order before they are widened, since the start goes to code 0 and the end
  // to the paragraph's last code. A selection dragged from code 7 back to code 3 of a 20-code
  // paragraph becomes 0 to 20.
  textengine::NormaliseSelection(layout->m_selection);
  queue->secondFrame = FirstParagraph(editor);
  // Saved in the queue before the widening, so that the selection as it was stays known there
  // after this function returns.
  textengine::SavePositionPair(layout->Context(), editor.Frame(), layout->m_selection,
                               queue->secondStart, queue->secondEnd);
  // Works on a copy. Only its indexes are changed, and its line and coordinates still belong to
  // the old places, so the copy goes out to external positions and back to let the engine build a
  // consistent selection.
  TextSelection widened = *layout->m_selection;
  widened.start.index = 0;
  if (widened.end.content) widened.end.index = widened.end.content->codeCount;
  uint8_t start[61] = {};
  uint8_t end[61] = {};
  TextSelection* selection = nullptr;
  if (textengine::SelectionToExternal(layout->Context(), widened, start, end) ==
          textengine::ENGINE_OK &&
      textengine::SetSelectionFromPositions(layout->Context(), start, end, &selection) ==
          textengine::ENGINE_OK &&
      selection)
    layout->m_selection = selection;
  if (hide) textengine::ShowTextSelection(layout);
}

// Selects the whole text for a moment and reads the paragraph number of its end. Numbers start at
// 0, so an end in paragraph 4 means 5 paragraphs. Gives 0 without a frame or when the query fails.
int32_t GetParagraphCount(CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  textengine::TextFrame* frame = editor.Frame();
  if (!layout || !frame) return 0;
  const KeptSelection kept = Keep(editor);
  TextSelection* whole = nullptr;
  int32_t count = 0;
  if (textengine::QueryTextPosition(layout->Context(), frame, 0, 0, textengine::HIT_WHOLE_TEXT,
                                    &whole) == textengine::ENGINE_OK &&
      whole) {
    uint8_t start[61] = {};
    uint8_t end[61] = {};
    if (textengine::SelectionToExternal(layout->Context(), *whole, start, end) ==
        textengine::ENGINE_OK)
      count = textengine::DecodeExternalPosition(end).paragraphNumber + 1;
  }
  // Reached on failure as well, so the user's selection survives the count either way.
  Restore(editor, kept);
  return count;
}

// The index starts at 0, unlike that of GetParagraphRecordAt. With 5 paragraphs, 0 to 4 are
// accepted and 5 returns 0 before the highlight is touched.
int16_t SelectParagraph(int32_t index, CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  if (!layout || index < 0 || index >= GetParagraphCount(editor)) return 0;
  editor.LendContext();
  ContentNode* paragraph = FirstParagraph(editor);
  for (int32_t i = 0; i < index && paragraph; ++i) paragraph = textengine::NextParagraph(paragraph);
  if (!paragraph) return 0;
  textengine::HideTextSelection(layout);
  TextSelection* selection = nullptr;
  const int16_t r = textengine::SelectWholeParagraph(layout->Context(), &selection, paragraph);
  if (r == textengine::ENGINE_OK && selection) layout->m_selection = selection;
  textengine::ShowTextSelection(layout);
  return r == textengine::ENGINE_OK ? 1 : 0;
}

// Counts from 0 and uses the selection's start as it is stored, without putting the ends in order;
// -1 means no selection or a failed conversion.
int32_t GetCaretParagraphIndex(const CTextEditor& editor) {
  const CTextLayout* layout = editor.Layout();
  if (!layout || !layout->m_selection) return -1;
  uint8_t start[61] = {};
  uint8_t end[61] = {};
  if (textengine::SelectionToExternal(layout->Context(), *layout->m_selection, start, end) !=
      textengine::ENGINE_OK)
    return -1;
  return textengine::DecodeExternalPosition(start).paragraphNumber;
}

// Here the index counts from 1, and -1 stands for the paragraph at the selection's start. Index 3
// takes two steps from the first paragraph; 0 and an index past the end return 0 with the record
// untouched.
int16_t GetParagraphRecordAt(textengine::ParagraphRecord& record, int32_t index,
                             CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  if (!layout) return 0;
  const ContentNode* paragraph = nullptr;
  if (index == -1) {
    paragraph = layout->m_selection ? layout->m_selection->start.content : nullptr;
  } else if (index >= 1) {
    paragraph = FirstParagraph(editor);
    for (int32_t i = 1; i < index && paragraph; ++i)
      paragraph = textengine::NextParagraph(paragraph);
  }
  if (!paragraph) return 0;
  // The run at code 0 speaks for the whole paragraph.
  const textengine::CTextRun* run = textengine::GetCodeRunStyle(paragraph->runs, 0);
  if (!run || !run->m_paragraph) return 0;
  textengine::CopyParagraphRecord(record, *run->m_paragraph);
  record.attachedB = 15;
  return 1;
}

// Selects a paragraph only to measure it, then puts the former selection back. Index -1 means the
// paragraph at the selection's start; from 0 on, the index counts paragraphs from the first.
int16_t SelectAndMeasure(geometry::BoundsL& bounds, int32_t index, int16_t* caret,
                         CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  textengine::TextFrame* frame = editor.Frame();
  if (!layout || !frame || !layout->m_selection) return 0;
  editor.LendContext();
  const KeptSelection kept = Keep(editor);
  bool selected = false;
  if (index == -1) {
    geometry::PointL point{0, 0};
    const textengine::TextPosition& p = layout->m_selection->start;
    // The point is copied out before the query, whose result replaces the selection it was read
    // from. The height is the line's top plus its offset, so 400 and 30 give 430; without a line
    // it is 0.
    point.x = p.x;
    point.y = p.line ? p.line->top + p.line->offset : 0;
    TextSelection* selection = nullptr;
    if (textengine::QueryTextPosition(layout->Context(), frame, point.x, point.y,
                                      textengine::HIT_PARAGRAPH,
                                      &selection) == textengine::ENGINE_OK &&
        selection) {
      layout->m_selection = selection;
      // Written in this branch alone; callers that pass another index must set their own initial
      // value.
      if (caret) *caret = IsCaretSelection(selection) ? 1 : 0;
      selected = true;
    }
  } else {
    ContentNode* paragraph = FirstParagraph(editor);
    for (int32_t i = 0; i < index && paragraph; ++i)
      paragraph = textengine::NextParagraph(paragraph);
    TextSelection* selection = nullptr;
    if (paragraph &&
        textengine::SelectWholeParagraph(layout->Context(), &selection, paragraph) ==
            textengine::ENGINE_OK &&
        selection) {
      layout->m_selection = selection;
      selected = true;
    }
  }
  // Must run before Restore, since it measures whatever m_selection holds at that moment.
  if (selected) MeasureSelection(bounds, editor);
  Restore(editor, kept);
  return selected ? 1 : 0;
}

// Runs the engine's highlighting with a callback that draws nothing and collects the rectangles in
// m_bounds.
int16_t MeasureSelection(geometry::BoundsL& bounds, CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  if (!layout || !layout->m_selection) return 0;
  editor.LendContext();
  textengine::HighlightCallback callback;
  callback.fn = &MeasuringHighlight;
  callback.value = reinterpret_cast<uintptr_t>(layout);
  // Emptied first so that an earlier measurement can't widen this one. If no rectangle arrives,
  // the caller gets kEmptyBounds although the function returns 1.
  layout->m_bounds = geometry::kEmptyBounds;
  textengine::HighlightSelection(layout->Context(), *layout->m_selection, callback);
  bounds = layout->m_bounds;
  layout->m_bounds = geometry::kEmptyBounds;
  return 1;
}

void MoveCaretToLine(int32_t line, CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  textengine::TextFrame* frame = editor.Frame();
  if (!layout || !frame || !layout->m_selection || line < 0 ||
      line >= textengine::GetTextLineCount(layout, frame, false))
    return;
  editor.LendContext();
  ApplyTextInput(editor);
  textengine::HideTextSelection(layout);
  textengine::MoveCaret(layout->Context(), layout->m_selection, textengine::CARET_FRAME_START);
  if (line == 0) {
    if (textengine::MoveCaret(layout->Context(), layout->m_selection,
                              textengine::CARET_SELECT_NEXT_LINE) != 0)
      textengine::MoveCaret(layout->Context(), layout->m_selection,
                            textengine::CARET_SELECT_PREVIOUS_LINE);
  } else {
    for (int32_t i = 0; i < line; ++i)
      textengine::MoveCaret(layout->Context(), layout->m_selection,
                            textengine::CARET_SELECT_NEXT_LINE);
  }
  textengine::ShowTextSelection(layout);
}

int16_t InsertContent(ContentNode* content, CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  if (!layout || !content || !layout->m_selection) return 0;
  editor.LendContext();
  ApplyTextInput(editor);
  textengine::HideTextSelection(layout);
  // Pasting works on the range between start and end, so the ends are put in order after the
  // pending input has been applied.
  textengine::NormaliseSelection(layout->m_selection);
  FrameChange* changes = nullptr;
  const int16_t r =
      textengine::PasteAtSelection(layout->Context(), layout->m_selection, content, &changes);
  if (r == textengine::ENGINE_OK)
    RepaintChangedFrames(layout, editor.Window(), changes, editor.Block(), 0);
  // Leaves a caret at the later end of the selection: a range from 5 to 9 becomes 9 to 9. The ends
  // are ordered again first, as the paste may have changed them. This also happens when the paste
  // failed.
  if (layout->m_selection) {
    textengine::NormaliseSelection(layout->m_selection);
    layout->m_selection->start = layout->m_selection->end;
  }
  textengine::ShowTextSelection(layout);
  ReportCaretAttributes(editor);
  return r == textengine::ENGINE_OK ? 1 : 0;
}

// Returns the removed paragraphs, which the caller can insert again or release with
// FreeEditContent. Null means that nothing was selected or the deletion failed.
ContentNode* DeleteSelection(CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  if (!layout || !layout->m_selection || IsCaretSelection(layout->m_selection)) return nullptr;
  editor.LendContext();
  ApplyTextInput(editor);
  textengine::HideTextSelection(layout);
  textengine::NormaliseSelection(layout->m_selection);
  ContentNode* removed = nullptr;
  // Tested a second time because applying the pending input may have left only a caret, and then
  // there is nothing to delete.
  if (!IsCaretSelection(layout->m_selection)) {
    FrameChange* changes = nullptr;
    if (textengine::DeleteSelectedText(layout->Context(), layout->m_selection, &removed,
                                       &changes) == textengine::ENGINE_OK) {
      // Extending by keyboard ends only once the selected text is really gone; a failed deletion
      // leaves it running.
      if (layout->m_keyboardExtend) EndKeyboardExtend(editor);
      RepaintChangedFrames(layout, editor.Window(), changes, editor.Block(), 0);
    }
  }
  textengine::ShowTextSelection(layout);
  return removed;
}

// The text does not change, so there is no change list, no repaint and no hiding of the highlight.
// The ends of the selection are still put in order, which stays so after the call.
ContentNode* CopySelectedContent(CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  if (!layout || !layout->m_selection || IsCaretSelection(layout->m_selection)) return nullptr;
  ApplyTextInput(editor);
  textengine::NormaliseSelection(layout->m_selection);
  if (IsCaretSelection(layout->m_selection)) return nullptr;
  ContentNode* copy = nullptr;
  if (textengine::CopySelection(layout->Context(), layout->m_selection, &copy) !=
      textengine::ENGINE_OK)
    return nullptr;
  return copy;
}

int16_t PasteContent(ContentNode* content, CTextEditor& editor) {
  return InsertContent(content, editor);
}

// Null content is accepted; the layout's context is needed to free the chain, so content must be
// released while the editor still has its layout.
void FreeEditContent(CTextEditor& editor, ContentNode* content) {
  CTextLayout* layout = editor.Layout();
  if (content && layout) textengine::FreeParagraphChain(layout->Context(), content);
}

}  // namespace text
