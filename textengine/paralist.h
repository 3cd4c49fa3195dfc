// The paragraphs of a text: a doubly linked list of content nodes through their header links,
// shared by all frames of a chain and numbered 0, 1, 2 ... in order. These are the operations
// on that list and on whole paragraphs: linking, numbering, copying, splitting and joining
// paragraphs, rebuilding a text's paragraphs from characters, deleting and restyling code
// ranges with their runs, pasting paragraphs into a paragraph and applying one typed code.
//
// Every operation that changes a paragraph's codes marks it changed (NODEFLAG_CHANGED), which
// tells the composer to lay it out again. Operations that take indices from callers clamp
// them to the paragraph's codes.
#pragma once

#include <cstdint>

#include "textengine/textcode.h"

namespace textengine {

struct EngineContext;
struct TextFrame;
struct TextLine;

// Links the new paragraph, with the paragraphs that follow it, behind the last paragraph of
// the list and renumbers; -3 for a null new paragraph, -7 for one of the list itself, else 0.
int16_t AppendParagraph(ContentNode* list, ContentNode* paragraph);
// Links the new paragraph directly behind the paragraph and renumbers; nothing when either is
// null. 0.
int16_t InsertParagraphAfter(ContentNode* paragraph, ContentNode* added);
// Numbers the list from its first paragraph 0, 1, 2 ...
void RenumberParagraphs(ContentNode* paragraph);

// From the paragraph on, the last of the paragraphs that follow it without a gap and still
// have a first line (the paragraph itself when the next has none).
ContentNode* LastComposedParagraph(ContentNode* paragraph);
// The paragraph itself or the nearest earlier one that has a first line; null when none.
ContentNode* PrevComposedParagraph(ContentNode* paragraph);
void SetParagraphFirstLine(ContentNode* paragraph, TextLine* line);
// The style of the paragraph's last run.
CTextRun* LastRunStyle(const ContentNode* paragraph);
// The style in effect at code 0 when the node carries the engine tag, else null.
CTextRun* FirstRunStyleOf(const EngineNodeHeader* node);
// The type of the code before the index (of code 0 when the index is 0 or less; 0 beyond the
// codes).
uint16_t GetCodeTypeBefore(const ContentNode* paragraph, int32_t index);

// What a position stores about the code before an index.
struct CodeInfo {
  uint16_t code = 0;
  int32_t width = 0;
  // The width of the nearest ordinary space.
  int32_t spaceWidth = 0;
  CTextRun* style = nullptr;
  uint8_t kind = 2;
};
// For an index from 1 to the count the code before it with its width, style and kind; index 0
// (or less) reports code 18 with the first run's style; an index beyond the count code 0 and
// no style. 0, or -5 without a paragraph.
int16_t GetCodeInfoAt(EngineContext* context, const ContentNode* paragraph, int32_t index,
                      CodeInfo& out);

// The word around the index in the paragraph's codes; 0, or -5 without a paragraph.
int16_t GetWordBoundsAt(const ContentNode* paragraph, int32_t index, int32_t* start, int32_t* end);

// A new unlinked paragraph with copies of the paragraph's runs and codes and its id; null when
// memory runs out.
ContentNode* CreateParagraphCopy(EngineContext* context, const ContentNode* paragraph);
// A new unlinked paragraph holding the codes [from, to) with their runs, measured at its ends,
// with the paragraph's id. The bounds are ordered; 0x7FFFFFFF stands for the code count and
// both are clamped to the codes. Null when memory runs out.
ContentNode* CopyParagraphRange(EngineContext* context, const ContentNode* paragraph, int32_t from,
                                int32_t to);
// Moves the codes from index on into a new paragraph linked directly behind (it keeps the
// paragraph's id), marks both changed and sets index to 0; the new paragraph, or null (nothing
// changed) when memory runs out. Split at 0, the paragraph loses its lines.
ContentNode* SplitParagraph(EngineContext* context, ContentNode* paragraph, int32_t& index);
// Frees the paragraph's arrays and the node (it is not unlinked).
void FreeParagraph(EngineContext* context, ContentNode* paragraph);
// Frees every line that shows the paragraph, across the frames of its chain, adding their
// areas to their frames' update areas.
void FreeParagraphLines(ContentNode* paragraph);
// Frees the paragraph's lines and unlinks it from its list; when it was the first, the
// chain's content moves to the next paragraph. The chain is any frame of the chain, or null.
void DetachParagraph(TextFrame* chain, ContentNode* paragraph);
// Every run of the paragraph takes the paragraph format of its last run: runs with another
// format are replaced over their ranges by copies with that format, listed in the layout's run
// list (nothing happens without one). 0, or -3 when memory runs out (entries already replaced
// stay replaced).
int16_t UnifyParagraphRuns(EngineContext* context, ContentNode* paragraph);
// Every run of the paragraph takes the alignment: runs of another alignment are replaced over
// their ranges by copies with it, listed in the layout's run list (nothing happens without
// one). 0, or -3 as UnifyParagraphRuns.
int16_t AlignParagraphRuns(EngineContext* context, ContentNode* paragraph, int16_t alignment);
// Appends the paragraph's codes and runs to the previous paragraph, frees its lines and the
// paragraph, and returns the previous one; with sameIdOnly the two must have the same id. The
// runs appended first take the previous paragraph's format, as UnifyParagraphRuns gives it.
// Null when there is no previous paragraph (or the ids differ); *result is 0, or -3 when
// memory runs out (the two stay apart then, the runs perhaps already in the new format).
ContentNode* JoinWithPreviousParagraph(EngineContext* context, ContentNode* paragraph,
                                       bool sameIdOnly, int16_t* result = nullptr);

// Re-measures all codes of a paragraph with unmeasured widths and marks it changed; clears
// the unmeasured flag.
void MeasurePendingParagraph(EngineContext* context, ContentNode* paragraph);
// Codes emptied in an array of 30, runs emptied to one run (the first run's style) in an
// array of 10; 0 or -3 (the arrays as they were).
int16_t ResetParagraphArrays(ContentNode* paragraph);
// Reads one paragraph's codes and runs from the source (up to a paragraph end); more is 1
// when a paragraph end was read. On failure both arrays are emptied and -3 returned; on
// success the paragraph is marked unmeasured and changed.
int16_t FillParagraphFromReader(EngineContext* context, ContentNode* paragraph,
                                CCharacterSource& source, bool* more);
// Rebuilds the paragraphs of a text from the source, reusing the list's paragraphs in order
// and adding paragraphs behind the last as the source needs them. Empty paragraphs left at the
// end of the list are freed with their lines, but never the first paragraph. 0, -3, or -5
// without a first paragraph.
int16_t RebuildParagraphs(EngineContext* context, ContentNode** first, CCharacterSource& source);
// Hands the paragraph's codes as characters to the sink, ended by a paragraph end.
int16_t WriteParagraphText(EngineContext* context, const ContentNode* paragraph,
                           CCharacterSink& sink);

// Removes the codes [from, to) with their runs (from below 0 counts as 0, to is limited to the
// count), re-measures around the cut and marks the paragraph changed. When the range starts at
// 0, a first line that ends within it is freed. 1 when the range covered the whole paragraph,
// 0 otherwise, -5 without a paragraph.
int16_t DeleteCodeRange(EngineContext* context, ContentNode* paragraph, int32_t from, int32_t to);
// Takes every marker code (16) from index from on out of the paragraph through
// DeleteCodeRange when removeCodes is set; otherwise only marks the paragraph changed at each
// of them, as an empty range does. 0, or -5 without a paragraph.
int16_t DeleteMarkCodes(EngineContext* context, ContentNode* paragraph, bool removeCodes,
                        int32_t from = 0);
// Gives the codes [from, to) the style and re-measures them; marks the paragraph changed. 0,
// -3, or -5 without paragraph or style.
int16_t SetRangeStyle(EngineContext* context, ContentNode* paragraph, int32_t from, int32_t to,
                      CTextRun* style);
// Inserts the source's runs and codes at index (clamped), advances index by the source's code
// count and re-measures the inserted codes; 0, -3 (nothing changed) or -5.
int16_t JoinParagraphContent(EngineContext* context, ContentNode* paragraph,
                             const ContentNode* source, int32_t& index);
// Adds to the context's edit batch list one entry for the range start with the style of its
// first code, one for every run that starts inside the range, and one without style for the
// end; 0 or -3.
int16_t AddRunBatchEntries(EngineContext* context, ContentNode* paragraph, int32_t from,
                           int32_t to);
// Pastes the list of paragraphs at index of the paragraph: the paragraph is split there, the
// first pasted paragraph joins its head, copies of the middle ones follow it, and the last
// joins the tail at its start. On return paragraph and index are the caret's (the tail and the
// last pasted paragraph's code count). A list of one paragraph joins it at index. The list is
// left as it was (the caller frees it). 0, -3 or -5.
int16_t PasteParagraphs(EngineContext* context, ContentNode*& paragraph, const ContentNode* list,
                        int32_t& index);

// One typed code as the engine applies it.
struct TypedCode {
  // The input entry (its input code says what to do; EditCodeArray writes back into it).
  TextInputEntry* entry = nullptr;
  // Written: how the caret moves (1 forward, 2 back, 3 down, 4 up, 5 to the join, 6 and 12
  // into the new paragraph).
  int16_t direction = 0;
  // Written: the code could not be applied (a join without neighbour).
  bool refused = false;
  // Read by a split (the caret stays at the end of the first paragraph), written by a
  // forward join.
  bool atEnd = false;
};

// Applies one typed code at index of the paragraph: 1 to 4 only report the caret move in x
// (-1, +1, 0x80000001 a line up, 0x7FFFFFFF a line down); 5 splits the paragraph and makes the
// new one current at index 0; 6 at index 0 joins the paragraph to the previous one and 12 at
// the end joins the next one to it (the caret at the join); everything else goes through
// EditCodeArray with noDelete. changed is set when the text changed; before is the paragraph
// that was current before (null for the moves). 0, -3, -5 without paragraph or entry.
int16_t ApplyTypedCode(EngineContext* context, ContentNode** before, ContentNode*& paragraph,
                       int32_t& index, TypedCode& typed, int32_t* x, bool* changed, bool noDelete);

}  // namespace textengine
