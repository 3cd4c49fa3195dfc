// Attribute changes on the text being edited. A change of a current attribute (a font, a
// style flag, a paragraph setting, a colour) applies to what is selected: with a caret it
// becomes the style the next typed characters take; with a range the selected runs are
// replaced by copies that carry it. Each setter first changes the record of the chain's head,
// then the caret's typing style or the selected runs, and repaints only what changed. The
// attributes of a selection are reported to the layout's feedback callback, and the current
// attribute contexts follow the editor's reports (OnEditorAttributes).
#pragma once

#include <cstdint>

#include "foundation/statecontext.h"
#include "graphics/fontrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"
#include "textengine/paragraph.h"
#include "textengine/textlayout.h"
#include "textengine/textstyle.h"

namespace textengine {
class CTextRun;
struct ContentNode;
struct TextSelection;
}  // namespace textengine

namespace text {

class CTextBlock;
class CTextEditor;
struct FrameDescriptor;
struct TextChainCell;

// The head's values of the block's chain.
const graphics::FontRecord* GetTextBlockFont(const CTextBlock& block);
const textengine::ParagraphRecord* GetChainParagraph(const CTextBlock& block);
const textengine::TextStyleRecord* GetChainStyleRecord(const CTextBlock& block);
const graphics::CInteriorFill* GetChainAttrRef1(const CTextBlock& block);
const graphics::CLineStyle* GetChainAttrRef4(const CTextBlock& block);
// The block's chain cell (null when not chained).
TextChainCell* GetTextBlockLink(const CTextBlock& block);
// The run in effect at the code index of the paragraph.
textengine::CTextRun* GetRunAtIndex(const textengine::ContentNode* content, int32_t index);

// Setters of the edited text; a null mask changes every field.
void ApplyFontToEdit(const graphics::FontRecord& font, const uint16_t* mask, CTextEditor& editor);
void ApplyStyleToEdit(const textengine::TextStyleRecord& style, const uint16_t* mask,
                      CTextEditor& editor);
void ApplyParagraphToEdit(const textengine::ParagraphRecord& paragraph, const uint16_t* mask,
                          CTextEditor& editor);
// Attribute references 1 (the characters' fill), 2 (the background box) and 3 (the outline).
void SetEditAttributeRef1(const graphics::CInteriorFill* object, CTextEditor& editor);
void SetEditAttributeRef2(const graphics::CInteriorFill* object, CTextEditor& editor);
void SetEditAttributeRef3(const graphics::CLineFill* object, CTextEditor& editor);

// The passes over the runs of a range; nonzero when the engine took them and nothing was
// refused. A drop cap is set on a second pass over whole paragraphs: the first only asks for
// it through dropCapPass.
int16_t ApplyFontToSelectedRuns(const graphics::FontRecord& font, const uint16_t* mask,
                                CTextEditor& editor);
int16_t ApplyStyleToSelectedRuns(const textengine::TextStyleRecord& style, const uint16_t* mask,
                                 int16_t& dropCapPass, CTextEditor& editor);
int16_t ApplyParagraphToSelectedRuns(const textengine::ParagraphRecord& paragraph,
                                     const uint16_t* mask, int16_t replace, CTextEditor& editor);
// The run takes the style's drop cap font (or loses its drop cap without one); 0, the run
// unchanged, when the frame is lower than the drop cap.
int16_t SetRunDropCap(textengine::CTextRun& run, const textengine::TextStyleRecord& style,
                      const FrameDescriptor& frame);
// The run at the caret to the feedback callback with kind 7; 1 when told.
int16_t ReportRunAtCaret(CTextEditor& editor);
// Every run of a range to the feedback callback (kind 5, the last 4), each replaced by a run
// of the values the callback changed.
void VisitSelectedRunAttributes(CTextEditor& editor);
// The bits of the fields that differ across the runs of the selection: kind 0 the font mask,
// 1 the paragraph mask. 1 when all agree, else 0.
int16_t MixedAttributeMask(CTextEditor& editor, int16_t kind, uint16_t& mask);
// Whether the runs of the selection may be changed: CheckSelectionEditable (text/runpasses.h)
// on the head of the editor's chain (it ends at most in paragraph kLastEditableParagraph).
bool SelectionRunsEditable(CTextEditor& editor);

// A change of one of the current text contexts, or of the current line or fill, applied to
// the edited text (the text tool's listener); nothing without an editor. scale is the edited
// symbol's.
void ApplyContextChangeToEdit(const foundation::CStateContext& changed, CTextEditor* editor,
                              double scale);
// The editor's report callback: the current contexts follow what the caret or selection has.
// While it loads them, changes of the contexts are not taken back into the edited text.
void OnEditorAttributes(textengine::CTextLayout* layout, int16_t kind,
                        const textengine::LayoutFeedback& what);
// The switch under which ApplyContextChangeToEdit does nothing (set while the contexts follow
// the editor rather than the user).
bool& EditChangesSuppressed();

}  // namespace text
