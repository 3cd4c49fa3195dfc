// Editing an engine text at a selection: typed input applied entry by entry, deleting,
// cutting, copying and pasting the selected codes, and the edit batch of the selected
// paragraphs' runs for restyling. Like the frame operations, every operation that changes the
// text recomposes it (or marks it while composition is switched off) and hands back the
// context's change list, ended by an entry without a frame.
//
// Selections handed in must carry the selection tag and lie in the context's text (-4).
#pragma once

#include <cstdint>

#include "textengine/changelist.h"
#include "textengine/textcode.h"

namespace textengine {

struct EngineContext;
struct TextFrame;
struct TextSelection;

// Applies a queue of typed entries at the selection (a selection that is not a caret is
// deleted first, which is all a first backspace or delete does, unless the first entry moves
// the caret, which then only collapses it). Caret moves
// are applied on composed lines, so pending edits are composed before each; a move saves the
// caret before it in its entry and marks the entry done once it moved. The selection is the
// caret afterwards. The caret's frame's entry carries the lines the edit touched.
int16_t ApplyTypedInput(EngineContext* context, TextSelection* selection, TextInputEntry* entries,
                        uint16_t count, FrameChange** out);
// Deletes the selected codes (whole paragraphs in between go), joins the paragraphs at the cut
// and collapses the selection there; composes only with compose.
int16_t DeleteSelectedCodes(EngineContext* context, TextSelection* selection, FrameChange** out,
                            bool compose);
// Copies of the selected codes as a list of paragraphs (the caller owns it); -3 when memory
// runs out (nothing is handed out).
int16_t CopySelection(EngineContext* context, const TextSelection* selection, ContentNode** out);
// CopySelection, then DeleteSelectedCodes with composing.
int16_t CutSelectedCodes(EngineContext* context, TextSelection* selection, ContentNode** removed,
                         FrameChange** out);
// Replaces the selection with copies of the paragraphs (which stay the caller's; those without
// a style first take the style at the caret) and leaves the caret behind them.
int16_t PasteAtSelection(EngineContext* context, TextSelection* selection, ContentNode* paragraphs,
                         FrameChange** out);
// Fills the edit batch list with the runs of the selected ranges, paragraph by paragraph.
int16_t GetSelectedParagraphs(EngineContext* context, const TextSelection* selection,
                              EditBatchEntry** out, int32_t* count);
// Recomposes the chain of the paragraph from it when compose is set (and there is a
// paragraph); the change list is terminated in every case.
int16_t FinishEdit(EngineContext* context, ContentNode* firstChanged, bool compose);

}  // namespace textengine
