// The passes over the runs of a composed text: a change of a whole text's paragraph, font,
// style or attribute objects reaches every run its characters use, not only the text record
// new text starts from. A pass selects the whole text, checks that it is not too long to be
// rewritten run by run, gives every listed run a changed copy in its place and hands the
// changed runs back to the engine, which composes the text again. Runs are never changed in
// place: other texts (undo copies) may hold them.
//
// Also here: the pruning of runs the text no longer uses, the report of the attributes now in
// effect to the layout's listener, and the visitor through which a dialog reads and changes
// the attributes of every run.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "graphics/fontrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"
#include "text/textrecord.h"
#include "textengine/paragraph.h"
#include "textengine/textstyle.h"

namespace textengine {
class CTextLayout;
}

namespace text {

class CTextBlock;

// A selection that ends past this paragraph number is too long to be rewritten run by run.
inline constexpr int32_t kLastEditableParagraph = 450;
// A record listing more runs than this is pruned of those the text no longer uses.
inline constexpr size_t kPruneRunCount = 200;

// True when the record has no runs or the layout no selection, or when the selection ends at
// or before paragraph kLastEditableParagraph. A record listing more than kPruneRunCount runs
// is pruned either way.
bool CheckSelectionEditable(textengine::CTextLayout* layout, TextRecord& record);
// Unlists from the record every run that no paragraph or line of the layout's text uses (the
// run goes with its last holder); the last run found in use becomes the engine's current run.
void PruneRunList(textengine::CTextLayout* layout, TextRecord& record);

// The run passes: every run of the whole text changed by the fields of the mask (null: all),
// as the record setters change the record. False when the engine failed or a part of a run's
// change (a drop cap) could not be made.
//
// Style: a word spacing of 0 gives the runs the natural width of a space in the record's
// font. Font: a size change measures the run again. Paragraph: frame text takes only the
// alignments 0, 1, 2, 4 and 5 and is placed again at its anchor when the alignment changed;
// a space before of 0 becomes the run's line height.
bool ApplyStyleToSelectionRuns(textengine::CTextLayout* layout,
                               const textengine::TextStyleRecord& style, const uint16_t* mask,
                               TextRecord& record);
bool ApplyFontToSelectionRuns(textengine::CTextLayout* layout, const graphics::FontRecord& font,
                              const uint16_t* mask, TextRecord& record);
bool ApplyParagraphToSelectionRuns(textengine::CTextLayout* layout,
                                   const textengine::ParagraphRecord& paragraph,
                                   const uint16_t* mask, TextRecord& record);

// The attribute references: what the characters are painted with (1), the box behind them
// (2), their outline (3) and its style (4). Each gives the record a copy of the object (null:
// none) and, in composed form, every run of the text one too; frame text then grows to fit.
// SetRecordAttributeRef2 changes only the record's. 1.
int16_t SetTextAttributeRef1(textengine::CTextLayout* layout, const graphics::CInteriorFill* object,
                             TextRecord& record);
int16_t SetTextAttributeRef2(textengine::CTextLayout* layout, const graphics::CInteriorFill* object,
                             TextRecord& record);
int16_t SetTextAttributeRef3(textengine::CTextLayout* layout, const graphics::CLineFill* object,
                             TextRecord& record);
int16_t SetTextAttributeRef4(textengine::CTextLayout* layout, const graphics::CLineStyle* object,
                             TextRecord& record);
int16_t SetRecordAttributeRef2(const graphics::CInteriorFill* object, TextRecord& record);
// The same on the head of the block's chain (the block itself when not chained), the block's
// engine text made first when it has a stored one.
int16_t SetChainAttributeRef1(const graphics::CInteriorFill* object, CTextBlock& block);
int16_t SetChainAttributeRef2(const graphics::CInteriorFill* object, CTextBlock& block);
int16_t SetChainAttributeRef3(const graphics::CLineFill* object, CTextBlock& block);
int16_t SetChainAttributeRef4(const graphics::CLineStyle* object, CTextBlock& block);

// Reports the attributes in effect to the layout's listener (kind
// FEEDBACK_CHANGED_ATTRIBUTES): those of the run at the layout's selection when it has one,
// else the record's. False when the layout has no listener.
bool NotifyTextAttributes(textengine::CTextLayout* layout, TextRecord& record);

// What a visitor is shown and may change besides the records: copies of the attribute
// objects 1 to 4.
struct VisitedAttributes {
  std::unique_ptr<graphics::CInteriorFill> paint;
  std::unique_ptr<graphics::CInteriorFill> background;
  std::unique_ptr<graphics::CLineFill> outline;
  std::unique_ptr<graphics::CLineStyle> outlineStyle;
};
// The visitor's answer: VISIT_UNCHANGED, or the parts to take from what it was shown.
enum : uint16_t {
  VISIT_UNCHANGED = 0x01,
  VISIT_PARAGRAPH = 0x02,
  VISIT_STYLE = 0x04,
  VISIT_FONT = 0x08,
  VISIT_PAINT = 0x10,
  VISIT_OUTLINE = 0x20,
  VISIT_OUTLINE_STYLE = 0x40,
  VISIT_BACKGROUND = 0x80,
};
// The modes a visitor is called with: a run that is not the last, the last run or the
// record of a text without runs.
enum : int16_t {
  VISIT_LAST = 4,
  VISIT_MORE = 5,
};
// Font, paragraph and style (null where the text has none), the mode and the objects.
using TextAttributeVisitor = std::function<uint16_t(
    graphics::FontRecord* font, textengine::ParagraphRecord* paragraph,
    textengine::TextStyleRecord* style, int16_t mode, VisitedAttributes& attributes)>;

// A block without layout shows the visitor its record once (mode VISIT_LAST): the records
// are changed in place, the objects the answer names set on the chain's head. A composed
// block shows it every run of the text (VisitSelectionRunAttributes). The last answer.
uint16_t VisitTextAttributes(const TextAttributeVisitor& visitor, CTextBlock& block);
// Every run of the whole text, in order, as working copies (the background being the
// record's): a run the visitor changed is replaced by a new run of the parts the answer
// names and the run's own others. The layout's selection is kept. The last answer.
uint16_t VisitSelectionRunAttributes(textengine::CTextLayout* layout,
                                     const TextAttributeVisitor& visitor, TextRecord& record);

}  // namespace text
