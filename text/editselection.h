// The selection of an edited text on the screen and the selection commands. The selection is
// drawn by inverting it, so drawing it twice removes it: every change hides it first and shows
// it (or lets the repaint draw it) last, and the layout's shown flag makes both idempotent.
// The caret blinks by ToggleCaret on the blink timer; a range does not blink, nor does a
// caret while a selection is tracked.
#pragma once

#include <cstdint>

#include "geometry/bounds.h"

namespace textengine {
class CTextLayout;
struct EngineRect;
struct ContentNode;
struct ParagraphRecord;
struct TextSelection;
}  // namespace textengine

namespace text {

class CTextEditor;

// Both ends in the same frame and paragraph at the same code index (x is not compared);
// false for no record.
bool IsCaretSelection(const textengine::TextSelection* selection);
bool EditorHasCaretOnly(const CTextEditor& editor);
// The blink step: only for a caret while nothing is tracked, the shown flag flips and the
// caret is inverted. Nonzero when it was.
int16_t ToggleCaret(CTextEditor& editor);

// Selection by unit at a point (document units): 1 character, 2 paragraph, 3 line, 4 word
// start, 5 the whole text, any other a word.
int16_t SelectUnitAtPoint(int16_t kind, geometry::PointL point, CTextEditor& editor);
// The selection widened to whole paragraphs (the one before kept as the queue's second
// selection); hide also hides it before and shows it after.
void SelectWholeParagraphs(int16_t hide, CTextEditor& editor);
// The paragraph with the 0-based index; nonzero when there is one.
int16_t SelectParagraph(int32_t index, CTextEditor& editor);
int32_t GetParagraphCount(CTextEditor& editor);
// The paragraph number of the selection's start; -1 without a selection.
int32_t GetCaretParagraphIndex(const CTextEditor& editor);
// The paragraph record of the 1-based paragraph (-1: the caret's) copied into record;
// nonzero when the paragraph exists (the record is left as it was when not).
int16_t GetParagraphRecordAt(textengine::ParagraphRecord& record, int32_t index,
                             CTextEditor& editor);
// The area the selection of the paragraph (index, or -1 for the caret's) covers, in document
// units; caret receives whether the caret's paragraph selects as a caret. Nonzero on success.
int16_t SelectAndMeasure(geometry::BoundsL& bounds, int32_t index, int16_t* caret,
                         CTextEditor& editor);
// One rectangle of a highlight (left, top, width, height), moved by the offset, united into
// the bounds (empty bounds become the rectangle); one at most 1 wide is widened by 1, so a
// caret keeps an area.
void AccumulateHighlightRect(geometry::BoundsL& bounds, const textengine::EngineRect& rect,
                             const int32_t offset[2]);
// The area the editor's present selection covers, in document units; 0 without a selection.
int16_t MeasureSelection(geometry::BoundsL& bounds, CTextEditor& editor);
// The caret to the start of the line (0-based) of the frame.
void MoveCaretToLine(int32_t line, CTextEditor& editor);

// The content in place of the selection, the caret behind it; nonzero when the engine
// accepted. The content stays the caller's.
int16_t InsertContent(textengine::ContentNode* content, CTextEditor& editor);
// The selected content cut out and handed over (the caller's, freed with
// FreeEditContent); null for a caret.
textengine::ContentNode* DeleteSelection(CTextEditor& editor);
// A copy of the selected content (the caller's); null for a caret.
textengine::ContentNode* CopySelectedContent(CTextEditor& editor);
// The content inserted as InsertContent.
int16_t PasteContent(textengine::ContentNode* content, CTextEditor& editor);
// Frees content handed out by DeleteSelection or CopySelectedContent.
void FreeEditContent(CTextEditor& editor, textengine::ContentNode* content);

}  // namespace text
