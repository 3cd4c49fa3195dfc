/*
 * Carries out commands on a text block: copying it, committing an edit, joining and appending
 * texts, reading the lines of a frame, growing a flow rectangle, scaling fonts, importing text,
 * walking words, and drawing a list symbol into a cell. Work on the whole text goes to the head of
 * the block's chain, where it is read as one styled string, changed, and set again. Edits in place
 * go through the engine by way of the layout's selection, which some of them save as positions
 * first and rebuild afterwards. A layout has to exist before a frame or a selection can be used,
 * so most commands make sure of it first and give up without one.
 */
#include "text/blockcommands.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <unordered_map>

#include "document/rectshape.h"
#include "document/symbol.h"
#include "document/textsymbol.h"
#include "foundation/alloc.h"
#include "geometry/matrix.h"
#include "graphics/interiorfill.h"
#include "graphics/stockattributes.h"
#include "text/blockops.h"
#include "text/editrepaint.h"
#include "text/framelink.h"
#include "text/frametext.h"
#include "text/pathdraw.h"
#include "text/runpasses.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "text/textchain.h"
#include "text/texteditor.h"
#include "text/textrecord.h"
#include "text/typingqueue.h"
#include "textengine/caretmove.h"
#include "textengine/changelist.h"
#include "textengine/engineresult.h"
#include "textengine/entrypoints.h"
#include "textengine/frameops.h"
#include "textengine/framerecords.h"
#include "textengine/glyphrun.h"
#include "textengine/layoutobject.h"
#include "textengine/paragraph.h"
#include "textengine/regionchain.h"
#include "textengine/selection.h"
#include "textengine/textcode.h"
#include "textengine/textedit.h"
#include "textengine/textlayout.h"
#include "textengine/textmeasure.h"
#include "textengine/textposition.h"
#include "textengine/textrun.h"
#include "textengine/textstyle.h"
#include "win/kernel.h"

namespace text {

using geometry::BoundsL;
using textengine::CTextLayout;
using textengine::CTextRun;
using textengine::FrameChange;
using textengine::TextFrame;
using textengine::TextSelection;

namespace {

constexpr int16_t kOk = textengine::ENGINE_OK;
// Dropped from imported text; the mark that ends a paragraph within a styled text is another code,
// 18.
constexpr uint16_t kParagraphMarker = 16;
// The input codes of a forward delete and a backspace.
constexpr uint16_t kDeleteForward = 12;
constexpr uint16_t kBackspace = 6;

// Twips to internal units (352 a point, 20 twips a point), truncated and saturated.
int32_t TwipsToUnits(int64_t twips) {
  // The product is formed in 64 bits before the division, so whole points stay exact: 240 twips
  // give 84480 / 20 = 4224 units, while a single twip, 17.6 units, gives 17.
  return geometry::ClampToLong(twips * 352 / 20);
}

}  // namespace

// Copies the source block and, when a range is given and the copy's record is not plain, fills the
// copy's record again with just that range of the source's text. A plain record ignores the range.
// The result is empty when the copy cannot be made or filled.
foundation::SharedRef<CTextBlock> BuildTextBlockForCommand(const CTextBlock& source,
                                                           int16_t options,
                                                           const TextCodeRange* range,
                                                           bool select) {
  foundation::SharedRef<CTextBlock> made(foundation::TryNewShared<CTextBlock>(source, 1, options));
  if (!made) return made;
  CTextBlock* block = made.Mutable();
  if (range && !block->Record().plain) {
    int16_t failed = 0;
    InitTextRecordCopyWithText(block->Layout(), block, source.Record(), source.Layout(), range, 1,
                               &failed, select, block->Record());
    if (failed) return {};
  }
  // Done whichever way the copy was filled, so that the result belongs to no chain and begins with
  // cleared text buffers.
  block->SetChainCell(nullptr);
  ClearTextBuffers(*block);
  return made;
}

// Sets the text on the head of the chain, whichever linked block is passed. With a frame the text
// is set through the chain; without one it goes straight to the head's layout and record.
int16_t ComposeForCommand(const textengine::CStyledString& text, CTextBlock& block) {
  CTextBlock& head = ChainHeadOf(block);
  if (!head.EnsureLayout()) return 0;
  TextFrame* frame = BlockFrame(head);
  if (!frame) return SetTextFromStyledString(head.Layout(), text, head.Record()) ? 1 : 0;
  return SetChainTextFromStyledString(head.Layout(), frame, text, head.Record());
}

// Brings the text of the editor's block back to the home block noted in the layout, then makes the
// home block the one being edited. The home block must have a text symbol as its owner; this is
// checked before anything changes, so those early refusals leave the editor as it was.
int16_t CommitEditedText(CTextEditor& editor) {
  CTextBlock* edited = editor.Block();
  CTextLayout* layout = editor.Layout();
  if (!edited || !layout) return 0;
  auto* home = const_cast<CTextBlock*>(AsTextBlock(layout->m_homeBlock));
  if (!home || !home->EnsureLayout() || !home->Owner()) return 0;
  auto* owner = dynamic_cast<document::CTextSymbol*>(const_cast<document::CSymbol*>(home->Owner()));
  if (!owner) return 0;
  // Input still waiting has to go in before the copy, or the home block would lack it. The
  // selection is hidden while the editor still works on this layout, ahead of the retargeting
  // below.
  ApplyTextInput(editor);
  textengine::HideTextSelection(layout);
  if (CopyBlockText(*edited, *home) != 1) return 0;
  AttachTextBlock(home, *owner);
  // Cleared only after the copy has succeeded, so a failed copy leaves the layout still knowing
  // its home block.
  layout->m_homeBlock = nullptr;
  RetargetEditor(home, editor);
  PruneRunList(home->Layout(), home->Record());
  return 1;
}

// Refuses to link a block to itself, and needs layouts on both before linking. Any result of the
// linking other than 1 is reported as 0.
int16_t JoinTextBlocks(CTextBlock& block, CTextBlock& target) {
  if (&block == &target) return 0;
  if (!block.EnsureLayout() || !target.EnsureLayout()) return 0;
  return LinkTextBlocks(block, target) == 1 ? 1 : 0;
}

// Reads the texts of both chains at their heads, trims their ends, joins them and sets the result
// on the target's head. The source's text is only read, not removed. For example \"ab\" with an
// end mark and \"cd\" with one become \"ab\", one 18 and \"cd\", five characters with no mark at
// the end.
int16_t AppendTextOfBlock(CTextBlock& source, CTextBlock& target) {
  if (&source == &target || !source.EnsureLayout() || !target.EnsureLayout()) return 0;
  CTextBlock& from = ChainHeadOf(source);
  CTextBlock& to = ChainHeadOf(target);
  textengine::CStyledString joined;
  textengine::CStyledString added;
  if (GetStyledText(to.Layout(), joined, to.Record()) < 0 ||
      GetStyledText(from.Layout(), added, from.Record()) < 0)
    return 0;
  // The text's own end marks go; a paragraph end stands between the two texts, except on a
  // path, where the added text goes on in the last line.
  auto trimmed = [](textengine::CStyledString& s) {
    // Takes off the whole run of trailing returns and paragraph ends, so empty paragraphs at the
    // end go too: \"ab\" followed by two returns goes from length 4 to 2. A string with nothing to
    // trim is left without making a copy.
    int32_t n = s.Length();
    while (n > 0 &&
           (s.Text()[n - 1] == '\r' || s.Text()[n - 1] == char(textengine::CODE_PARAGRAPH_END)))
      --n;
    if (n == s.Length()) return true;
    textengine::CStyledString left;
    if (textengine::StyledLeft(left, s, n) != textengine::ENGINE_OK) return false;
    s = std::move(left);
    return true;
  };
  if (!trimmed(joined) || !trimmed(added)) return 0;
  // Tested after trimming, so a source holding nothing but end marks counts as empty too: the
  // command succeeds and the target keeps its text, end marks included.
  if (added.Length() == 0) return 1;
  // An empty target gets no mark, as otherwise the joined text would open with an empty paragraph.
  if (!IsPathText(&to.Record()) && joined.Length() > 0) {
    textengine::CStyledString end;
    const char mark = char(textengine::CODE_PARAGRAPH_END);
    if (textengine::InitStyledString(end, &mark, 1) != textengine::ENGINE_OK ||
        textengine::AppendStyledString(joined, end) != textengine::ENGINE_OK)
      return 0;
  }
  if (textengine::AppendStyledString(joined, added) != textengine::ENGINE_OK) return 0;
  return SetTextFromStyledString(to.Layout(), joined, to.Record()) ? 1 : 0;
}

namespace {

// Where each paragraph of the chain's styled text starts (paragraphs end with an 18).
std::vector<int32_t> ParagraphStarts(const textengine::CStyledString& whole) {
  // The list always holds at least the 0. A text of \"ab\", an 18 and \"cd\" gives 0 and 3; a text
  // that ends with an 18 gets a last start equal to its length.
  std::vector<int32_t> starts{0};
  for (int32_t i = 0; i < whole.Length(); ++i)
    if (whole.Text()[i] == char(textengine::CODE_PARAGRAPH_END)) starts.push_back(i + 1);
  return starts;
}

// The number of the paragraph in the chain that starts with first; starts.size() when it is
// not found among them.
size_t ParagraphNumber(const textengine::ContentNode* first, const textengine::ContentNode* node,
                       size_t count) {
  // Counts the steps from first to node, so first itself is number 0. The count stops the walk,
  // and the result never passes it.
  size_t n = 0;
  for (const textengine::ContentNode* c = first; c && c != node && n < count;
       c = textengine::NextParagraph(c))
    ++n;
  return n;
}

// The chain head's text and the first paragraph of its frame; false when either is missing.
bool ChainTextAndFirstParagraph(CTextBlock& head, textengine::CStyledString& whole,
                                textengine::ContentNode*& first) {
  first = nullptr;
  if (!head.EnsureLayout() || GetStyledText(head.Layout(), whole, head.Record()) < 0) return false;
  TextFrame* headFrame = BlockFrame(head);
  return headFrame && head.Layout() &&
         textengine::GetFrameContent(head.Layout()->Context(), headFrame, &first) == kOk;
}

}  // namespace

// Turns the two ends of the selection into offsets in the text of the whole chain. Each end is
// known by its paragraph and an index within it; the paragraph's number picks its start in the
// styled text and the index is added. With starts 0 and 3, index 1 in the second paragraph is
// offset 4. This relies on the engine's paragraphs and the marks in the styled text following the
// same order. On 0 both outputs are left alone.
int16_t GetSelectionTextRange(CTextEditor& editor, int32_t& start, int32_t& end) {
  CTextBlock* block = editor.Block();
  CTextLayout* layout = editor.Layout();
  if (!block || !layout || !layout->m_selection) return 0;
  textengine::CStyledString whole;
  textengine::ContentNode* first = nullptr;
  if (!ChainTextAndFirstParagraph(ChainHeadOf(*block), whole, first)) return 0;
  const std::vector<int32_t> starts = ParagraphStarts(whole);
  auto offset = [&](const textengine::TextPosition& p, int32_t& out) {
    const size_t n = ParagraphNumber(first, p.content, starts.size());
    if (n >= starts.size()) return false;
    out = std::clamp<int32_t>(starts[n] + p.index, 0, whole.Length());
    return true;
  };
  int32_t a = 0, b = 0;
  if (!offset(layout->m_selection->start, a) || !offset(layout->m_selection->end, b)) return 0;
  // The end of a selection may lie before its start, so the two offsets are put in order.
  start = std::min(a, b);
  end = std::max(a, b);
  return 1;
}

// Gives one piece for each line of this block's own frame, with its text, range and bounds. The
// ranges count from the start of the whole chain's text, not of this frame, because the paragraph
// starts come from the head. If cutting out a piece fails, the result is 0 but the pieces made so
// far stay in out.
int16_t GetFrameLinePieces(CTextBlock& block, std::vector<TextLinePiece>& out) {
  out.clear();
  CTextBlock& head = ChainHeadOf(block);
  if (!block.EnsureLayout()) return 0;
  textengine::CStyledString whole;
  textengine::ContentNode* first = nullptr;
  if (!ChainTextAndFirstParagraph(head, whole, first)) return 0;
  const std::vector<int32_t> starts = ParagraphStarts(whole);
  TextFrame* frame = BlockFrame(block);
  if (!frame) return 0;
  const TextRecord& record = block.Record();
  // The bounds of the lines are relative to the frame, so the corner of its rectangle is added to
  // them below; without a descriptor they are given as they stand.
  const geometry::BoundsL origin = record.frameLink && record.frameLink->descriptor
                                       ? record.frameLink->descriptor->rect
                                       : geometry::BoundsL{0, 0, 0, 0};
  for (const textengine::TextLine* line = frame->firstLine; line;
       line = textengine::NextLine(line)) {
    const size_t paragraph = ParagraphNumber(first, line->content, starts.size());
    if (paragraph >= starts.size()) continue;
    const int32_t begin = std::clamp<int32_t>(starts[paragraph] + line->start, 0, whole.Length());
    // Clamped from begin upwards, so the length of a piece cannot be negative.
    int32_t end = std::clamp<int32_t>(starts[paragraph] + line->end, begin, whole.Length());
    // Paragraph ends and returns are left out of the piece: in \"ab\" with an 18, a line from 0 to
    // 3 gives the range 0, length 2. A line holding only an end mark still yields a piece, with
    // empty text.
    while (end > begin && (whole.Text()[end - 1] == char(textengine::CODE_PARAGRAPH_END) ||
                           whole.Text()[end - 1] == '\r'))
      --end;
    TextLinePiece piece;
    if (textengine::StyledMid(piece.text, whole, begin, end - begin) != kOk) return 0;
    piece.range = {begin, end - begin};
    const textengine::EngineRect& b = line->bounds;
    // The line's offset shifts its top and bottom alike, so the height stays the same. The sums
    // are made in 64 bits and then saturated.
    piece.bounds = {geometry::ClampToLong(int64_t(origin.left) + b.left),
                    geometry::ClampToLong(int64_t(origin.top) + b.top + line->offset),
                    geometry::ClampToLong(int64_t(origin.left) + b.left + b.width),
                    geometry::ClampToLong(int64_t(origin.top) + b.top + line->offset + b.height)};
    out.push_back(std::move(piece));
  }
  return 1;
}

// Makes the block's flow shape taller until its text fits, for text that is not frame text and has
// a frame link. The rectangle is a copy, so the caller learns only from the result, 1, that the
// shape was replaced at least once.
int16_t GrowFlowRectToFitText(geometry::BoundsL rect, CTextBlock& block) {
  if (!block.EnsureLayout() || IsFrameText(&block.Record()) || !block.Record().frameLink) return 0;
  const geometry::TransformRecord& identity = geometry::IdentityTransformRecord();
  // The number of codes placed before any growth is what each pass is measured against, to tell
  // whether more height still helps.
  int64_t placed = PlacedCodes(LinkFrame(block.Layout(), *block.Record().frameLink));
  int16_t grown = 0;
  while (block.Record().frameLink &&
         FrameTextOverflows(block.Layout(), *block.Record().frameLink)) {
    // The height doubles; a container of no height, or one that would pass the tallest
    // frame, stops growing.
    const int64_t bottom = 2 * int64_t(rect.bottom) - rect.top;
    // A top of 100 and a bottom of 300 give 500, so the height goes from 200 to 400.
    if (bottom - rect.top > kTallestGrownFrame || bottom <= rect.bottom) break;
    rect.bottom = int32_t(bottom);
    foundation::SharedRef<document::CShape> shape(
        foundation::TryNewShared<document::CRectShape>(rect, 0));
    if (!shape || !SetTextBlockFlowShape(shape.Get(), &identity, block)) break;
    // The text must be composed again in the new shape before the overflow and the placed codes
    // are looked at, as both would otherwise describe the old one. The frame link is read afresh
    // afterwards for the same reason.
    RecomposeTextBlock(block);
    grown = 1;
    if (!block.Record().frameLink) break;
    const int64_t now = PlacedCodes(LinkFrame(block.Layout(), *block.Record().frameLink));
    // Until a first line fits the height only doubles; the cap ends it in thirty passes.
    if (now > 0 && now <= placed) break;
    // Becomes the mark for the next pass. Had 40 codes been placed and still only 40 after a
    // doubling, the loop would have ended above, keeping that last growth.
    placed = now;
  }
  return grown;
}

// Multiplies the font heights of the selected text by multiplier / divisor. The runs in use are
// not altered: scaled copies are added to the run list of the chain's head, put into the engine's
// batch entries in place of the old ones, and the batch is applied. 1 only when a run was replaced
// and the batch went through.
int16_t ScaleSelectedFonts(CTextLayout* layout, int32_t divisor, int32_t multiplier,
                           CTextBlock& block) {
  if (!layout || !layout->Context() || !layout->m_selection || divisor == 0) return 0;
  TextRecord& r = ChainHeadOf(block).Record();
  if (!r.runs) return 0;
  textengine::CTextMeasureScope scope(layout);
  textengine::EngineContext* context = layout->Context();
  TextFrame* frame = layout->m_selection->start.frame;
  // The selection is noted as a pair of positions before the batch, because it is rebuilt from
  // them afterwards rather than carried across the edit.
  uint8_t saved[2][61] = {};
  const bool kept =
      textengine::SavePositionPair(context, frame, layout->m_selection, saved[0], saved[1]) == kOk;
  textengine::EditBatchEntry* entries = nullptr;
  int32_t count = 0;
  if (textengine::GetSelectedParagraphs(context, layout->m_selection, &entries, &count) != kOk)
    return 0;
  bool replaced = false;
  if (!foundation::TryAllocate([&] {
        std::unordered_map<const CTextRun*, CTextRun*> copies;
        for (int32_t i = 0; i < count; ++i) {
          CTextRun* run = entries[i].style;
          if (!run) continue;
          // The map gives null for a run not met before. Entries that shared a run thus share one
          // copy, so a run used in five places is scaled once and copied once.
          CTextRun*& copy = copies[run];
          if (!copy) {
            copy = textengine::NewTextRunCopy(*run, *r.runs);
            if (!copy) continue;
            if (copy->m_font) {
              // Multiplied in 64 bits before dividing: a height of 4224 at 3 over 2 becomes 6336.
              // The run's metrics are set only afterwards, since they are worked out from the font
              // passed in.
              copy->m_font->height =
                  geometry::ClampToLong(int64_t(multiplier) * copy->m_font->height / divisor);
              if (copy->m_paragraph && copy->m_style)
                textengine::SetRunMetrics(*copy->m_font, *copy->m_paragraph, *copy->m_style, *copy);
            }
          }
          entries[i].style = copy;
          replaced = true;
        }
      }))
    return 0;
  int16_t result = kOk;
  if (replaced) {
    FrameChange* changes = nullptr;
    result = textengine::ApplyEditBatch(context, &changes);
    if (result == kOk) RepaintChangedFrames(layout, layout->m_editWindow, changes, &block, 0);
  }
  // When the positions were not saved or cannot be turned back into a selection, the layout is
  // left with none rather than with the one from before the edit.
  TextSelection* restored = nullptr;
  if (kept &&
      textengine::SetSelectionFromPositions(context, saved[0], saved[1], &restored) == kOk &&
      restored)
    layout->m_selection = restored;
  else
    layout->m_selection = nullptr;
  return replaced && result == kOk ? 1 : 0;
}

// Selects the lines of the block's frame one after another by moving the caret, counts the codes
// in each selection, and deletes where there is nothing but a line's end. A caller's selection is
// restored at the end; if there was none, or a step failed, the layout ends without a selection.
void RemoveEmptyLines(CTextBlock& block) {
  if (!block.EnsureLayout()) return;
  CTextLayout* layout = block.Layout();
  TextFrame* frame = BlockFrame(block);
  textengine::EngineContext* context = layout->Context();
  if (!frame || !context) return;
  textengine::CTextMeasureScope scope(layout);
  const bool drawing = layout->RenderContext() && layout->m_selection && layout->m_selectionShown;
  const int32_t n = int32_t(textengine::CountFrameLines(frame));
  uint8_t saved[2][61] = {};
  bool kept = false;
  textengine::ContentNode* content = nullptr;
  if (layout->m_selection && textengine::GetFrameContent(context, frame, &content) == kOk)
    kept = textengine::SavePositionPair(context, frame, layout->m_selection, saved[0], saved[1]) ==
           kOk;
  // The walk needs a selection to move about, so one is made for it. As nothing was saved in this
  // case, it is dropped again at the end.
  if (!layout->m_selection) {
    TextSelection* whole = nullptr;
    if (textengine::QueryTextPosition(context, frame, 0, 0, textengine::HIT_WHOLE_TEXT, &whole) !=
            kOk ||
        !whole)
      return;
    layout->m_selection = whole;
    textengine::MoveCaret(context, whole, textengine::CARET_FRAME_START);
  }
  bool failed = false;
  if (layout->m_selection) {
    if (drawing) textengine::HideTextSelection(layout);
    // Goes from the last line up, so that a deletion does not renumber the lines still to be
    // visited; n was counted before any of them went.
    for (int32_t i = n - 1; i >= 0 && !failed; --i) {
      TextSelection* s = layout->m_selection;
      // The selection spans line i.
      textengine::MoveCaret(context, s, textengine::CARET_FRAME_START);
      if (i > 0) {
        for (int32_t k = 0; k < i; ++k)
          textengine::MoveCaret(context, s, textengine::CARET_SELECT_NEXT_LINE);
      } else if (textengine::MoveCaret(context, s, textengine::CARET_SELECT_NEXT_LINE) == kOk) {
        textengine::MoveCaret(context, s, textengine::CARET_SELECT_PREVIOUS_LINE);
      }
      textengine::ContentNode* copy = nullptr;
      int32_t codes = 0;
      if (textengine::CopySelection(context, s, &copy) != kOk) {
        failed = true;
        break;
      }
      // The copy serves only for this count and is owned here, so it is freed before anything is
      // typed.
      textengine::CountChainCodes(copy, &codes);
      textengine::FreeParagraphChain(nullptr, copy);
      uint16_t code = 0;
      // No codes at all calls for a forward delete. A single code is taken out by a backspace, but
      // only on a line that the engine finds to be a break code; a line with one ordinary
      // character is left alone.
      if (codes == 0)
        code = kDeleteForward;
      else if (codes == 1 && s->start.line && textengine::IsBreakCodeLine(s->start.line))
        code = kBackspace;
      if (code == 0) continue;
      textengine::TextInputEntry entry;
      entry.inputCode = code;
      FrameChange* changes = nullptr;
      if (textengine::ApplyTextInputAt(context, s, 1, &entry, &changes) != kOk) {
        failed = true;
        break;
      }
      if (drawing) RepaintChangedFrames(layout, layout->m_editWindow, changes, &block, 0);
    }
    if (drawing) textengine::ShowTextSelection(layout);
  }
  TextSelection* restored = nullptr;
  if (kept && !failed &&
      textengine::SetSelectionFromPositions(context, saved[0], saved[1], &restored) == kOk &&
      restored)
    layout->m_selection = restored;
  else
    layout->m_selection = nullptr;
}

// Types translated characters at the layout's selection in a new run, which starts from the
// chain's run description and takes the group's font, spacing and colour over it. Returns the run,
// or null on missing input or a failed step. If a later batch fails, the batches before it stay in
// the text.
CTextRun* InsertImportedText(const RtfGroupState& group, const char* characters, int32_t length,
                             CTextBlock& block) {
  if (!characters || length <= 0 || !block.EnsureLayout()) return nullptr;
  CTextLayout* layout = block.Layout();
  TextFrame* frame = BlockFrame(block);
  textengine::EngineContext* context = layout->Context();
  if (!frame || !context) return nullptr;
  textengine::CTextMeasureScope scope(layout);
  CTextRun* run = NewListedRun(ChainRunDescription(block), block);
  if (!run || !run->m_font || !run->m_paragraph || !run->m_style) return nullptr;
  graphics::FontRecord& font = *run->m_font;
  const std::string& face = group.faceName.empty() ? std::string("Arial") : group.faceName;
  // Clearing the whole field and copying at most one byte less than its size keeps the name ended
  // by a zero, even when a long one is cut.
  std::memset(font.faceName, 0, sizeof font.faceName);
  std::memcpy(font.faceName, face.data(), std::min(face.size(), sizeof font.faceName - 1));
  font.style = uint16_t(font.style & ~(graphics::FONTSTYLE_ITALIC | graphics::FONTSTYLE_UNDERLINE |
                                       graphics::FONTSTYLE_STRIKEOUT));
  if (group.italic) font.style |= graphics::FONTSTYLE_ITALIC;
  if (group.strikeOut) font.style |= graphics::FONTSTYLE_STRIKEOUT;
  if (group.underline) font.style |= graphics::FONTSTYLE_UNDERLINE;
  font.weight = group.bold ? 1000 : 400;
  textengine::ParagraphRecord& paragraph = *run->m_paragraph;
  // Frame text keeps the alignment of the run description. If a group has several flags set, right
  // wins over justify, and justify over centre.
  if (!IsFrameText(&block.Record())) {
    paragraph.alignment = group.alignRight ? textengine::ALIGN_RIGHT
                          : group.justify  ? textengine::ALIGN_JUSTIFY
                          : group.centre   ? textengine::ALIGN_CENTRE
                                           : textengine::ALIGN_LEFT;
  }
  const int32_t s = group.lineSpacing;
  // Spacings of 0 and 1000 both mean no leading of its own. A negative value counts by its size,
  // so -240 and 240 both give 4224; widening first lets even the lowest 32-bit value be negated.
  paragraph.leading = s == 0 || s == 1000 ? 0 : TwipsToUnits(std::llabs(int64_t(s)));
  run->m_style->wordSpacing = 0;
  // At 352 units a point, 176 is half a point, so the size counts half points: 24 gives 4224
  // units, or 12 points. A size of 0 gives the font 18 units, while the spacing below still
  // reckons with 0.
  const int32_t height = geometry::ClampToLong(int64_t(group.size) * 176);
  font.height = height != 0 ? height : 18;
  // Spacing other than zero has the text height added: 240 twips with a size of 24 give 4224 +
  // 4224 = 8448. Zero stays zero.
  const auto spacing = [&](int32_t v) {
    return v == 0 ? 0 : geometry::ClampToLong(int64_t(TwipsToUnits(v)) + height);
  };
  paragraph.spaceBefore = spacing(group.spaceBefore);
  paragraph.spaceAfter = spacing(group.spaceAfter);
  // Has to follow the font and paragraph settings above, from which the metrics are made.
  textengine::SetRunMetrics(font, paragraph, *run->m_style, *run);
  if (group.hasColour) {
    // Characters are painted with the interior fill.
    run->m_interiorFill = foundation::TryNew<graphics::CSolidFill>(
        graphics::MakeRgbColor(group.colour[0], group.colour[1], group.colour[2]),
        graphics::FILLRULE_ALTERNATE);
    if (!run->m_interiorFill) return nullptr;
  }
  // Text can only be typed at a selection, so an empty frame first gets a caret that carries the
  // new run.
  if (!layout->m_selection) {
    TextSelection* caret = nullptr;
    if (textengine::SelectInEmptyFrameFor(context, frame, run, &caret) != kOk || !caret)
      return nullptr;
    layout->m_selection = caret;
  }
  const bool doubleByte = font.charSet == 128;
  std::vector<textengine::TextInputEntry> entries;
  if (!foundation::TryReserve(entries, size_t(length))) return nullptr;
  for (int32_t i = 0; i < length; ++i) {
    uint16_t c = uint8_t(characters[i]);
    if (c == kParagraphMarker) continue;
    // A lead byte and the one after it become a single input code, the lead in the low byte: 0x83
    // then 0x41 gives 0x4183. The index moves on past the second byte. A lead byte at the very end
    // has no partner and goes in by itself.
    if (doubleByte && IsDBCSLeadByte(BYTE(c)) && i + 1 < length) {
      c = uint16_t(c | uint16_t(uint8_t(characters[++i])) << 8);
    } else if (c < 32 && c != 9) {
      // Control bytes from a translator are no text.
      c = '.';
    }
    textengine::TextInputEntry entry;
    entry.inputCode = c;
    // Only the first character kept carries the run. Markers are skipped before this point, so one
    // at the start cannot take the run away with it.
    if (entries.empty()) entry.style = run;
    entries.push_back(entry);
  }
  // A long text goes in batches no longer than a typing queue.
  for (size_t at = 0; at < entries.size(); at += kQueueLimit) {
    const uint16_t n = uint16_t(std::min<size_t>(kQueueLimit, entries.size() - at));
    FrameChange* changes = nullptr;
    // The selection is looked at again for each batch, since the batch before has been applied and
    // repainted through the same layout.
    if (!layout->m_selection || textengine::ApplyTextInputAt(context, layout->m_selection, n,
                                                             &entries[at], &changes) != kOk)
      return nullptr;
    RepaintChangedFrames(layout, layout->m_editWindow, changes, &block, 0);
  }
  return run;
}

int16_t WalkWordsOfText(textengine::CStyledString& text, textengine::WordHandlerFn handler,
                        WordWalkState& state, void* owner) {
  return textengine::GetTextEngineUpcalls().walkWords(text, handler, &state, owner);
}

// Reads the text of the block's chain into the caller's string and sends its words to the state's
// handler. Chains are remembered by their heads, so of three linked blocks the first brings the
// walk and the other two return at once.
void CollectBlockTextForWords(WordWalkState& state, CTextBlock& block,
                              textengine::CStyledString& text) {
  CTextBlock& head = ChainHeadOf(block);
  // Cleared even before the test for a chain already visited; otherwise the caller would take a
  // change made in an earlier text for one in this one.
  state.flags = uint16_t(state.flags & ~WORDWALK_CHANGED);
  if (std::find(state.visited.begin(), state.visited.end(), &head) != state.visited.end()) return;
  if (!foundation::TryAppend(state.visited, &head)) return;
  // Stored text is taken into the head first, as the record is read directly below.
  if (head.Stored()) head.TakeStoredText();
  if (head.Record().plain) {
    if (textengine::InitStyledString(text, head.Record().text.c_str(),
                                     int32_t(head.Record().text.size())) != kOk)
      return;
  } else if (GetStyledText(head.Layout(), text, head.Record()) < 0) {
    return;
  }
  state.text = &text;
  WalkWordsOfText(text, state.handler, state, state.owner);
}

// Walks the words of a text symbol and, when the handler changed any, sets the text again and has
// both its old and new areas repainted. outFlag becomes 0 on a change and is otherwise untouched.
// Returns 1 when the state asks to stop; symbols that are not text give 0.
int16_t CheckTextSymbolWords(document::CSymbol& symbol, WordWalkState& state, int16_t* outFlag) {
  auto* textSymbol = dynamic_cast<document::CTextSymbol*>(&symbol);
  if (symbol.Type() != document::SYMTYPE_TEXT || !textSymbol) return 0;
  auto* block = const_cast<CTextBlock*>(AsTextBlock(textSymbol->Block()));
  if (!block) return state.flags & WORDWALK_STOP ? 1 : 0;
  textengine::CStyledString text;
  CollectBlockTextForWords(state, *block, text);
  if (state.flags & WORDWALK_CHANGED) {
    if (outFlag) *outFlag = 0;
    // The nesting is up by one while the text is being set and repainted, and deepest keeps the
    // highest level reached.
    state.deepest = std::max(state.deepest, ++state.nesting);
    // Taken before the text is set, because changed words may make the symbol smaller and the area
    // it gave up needs repainting too.
    const BoundsL before = symbol.GetBounds();
    CTextBlock& head = ChainHeadOf(*block);
    // Written back to the head in the form it was read: a plain record holds bare characters,
    // while any other goes through the layout with its styles.
    if (head.Record().plain) {
      head.Record().text.assign(text.Text(), size_t(text.Length()));
    } else {
      SetTextFromStyledString(head.Layout(), text, head.Record());
    }
    symbol.MarkModified();
    BoundsL area = symbol.GetBounds();
    geometry::UnionBounds(area, before, area);
    if (state.invalidate) state.invalidate(area, state.view);
    --state.nesting;
  }
  return state.flags & WORDWALK_STOP ? 1 : 0;
}

// The largest square centred in the cell, with the shorter side as its edge. A cell 100 wide and
// 60 high at left 0 gives left 20 and right 80, its top and bottom unchanged.
BoundsL SquareCell(const BoundsL& cell) {
  const int64_t w = int64_t(cell.right) - cell.left, h = int64_t(cell.bottom) - cell.top;
  BoundsL square = cell;
  if (w > h) {
    const int64_t left = cell.left + (w - h) / 2;
    square.left = geometry::ClampToLong(left);
    square.right = geometry::ClampToLong(left + h);
  } else if (h > w) {
    const int64_t top = cell.top + (h - w) / 2;
    square.top = geometry::ClampToLong(top);
    square.bottom = geometry::ClampToLong(top + w);
  }
  return square;
}

// Draws the list's symbol at the given index, fitted into the square of the cell with its
// proportions kept. An index outside the list gives 0 and draws nothing; a cell with no room gets
// a cross and gives 1.
int16_t DrawSymbolInCell(graphics::CRenderContext& ctx, const BoundsL& cell, int32_t index,
                         const char* name, int32_t nameLength,
                         const document::SharedList<document::CSymbol>& list) {
  const document::CSymbol* item = nullptr;
  if (name && nameLength > 0) {
    item = nullptr;
  } else if (index >= 0 && uint32_t(index) < list.GetCount()) {
    item = list.FindIndex(uint32_t(index))->data.Get();
  }
  if (!item) return 0;
  const BoundsL square = SquareCell(cell);
  BoundsL bounds = geometry::kEmptyBounds;
  if (!textengine::CallObjectBounds(item, ctx, bounds)) bounds = item->GetBounds();
  // Both sides are made at least one unit long, since the scale divides by them; a level line, for
  // one, has no height.
  if (bounds.right <= bounds.left) bounds.right = geometry::ClampToLong(int64_t(bounds.left) + 1);
  if (bounds.bottom <= bounds.top) bounds.bottom = geometry::ClampToLong(int64_t(bounds.top) + 1);
  const double bw = double(bounds.right) - bounds.left, bh = double(bounds.bottom) - bounds.top;
  const double sw = double(square.right) - square.left, sh = double(square.bottom) - square.top;
  // The smaller ratio lets both sides fit: bounds of 200 by 100 in a square of 50 give 0.25 and
  // 0.5, so the item is drawn 50 by 25.
  const double scale = std::min(sw / bw, sh / bh);
  if (!(scale > 0)) {
    // Nothing to fit into: the cell crossed.
    graphics::CSolidFill fill(graphics::MakeRgbColor(255, 255, 255), 1);
    ctx.FillRectangle(cell, &fill);
    const geometry::PointL one[2] = {{cell.left, cell.top}, {cell.right, cell.bottom}};
    const geometry::PointL other[2] = {{cell.right, cell.top}, {cell.left, cell.bottom}};
    ctx.DrawPolyline(one, 2, false);
    ctx.DrawPolyline(other, 2, false);
    return 1;
  }
  // The item scaled about its bounds' corner and centred in the square.
  const double dx = square.left + (sw - bw * scale) / 2 - bounds.left * scale;
  // In that example, with the square's top at 0 and the bounds' top at 40, this is 12.5 - 10 =
  // 2.5, which puts the item's top at 12.5, midway.
  const double dy = square.top + (sh - bh * scale) / 2 - bounds.top * scale;
  if (!ctx.PushTransform(geometry::AffineMatrix{scale, 0, 0, scale, dx, dy})) return 0;
  const int16_t drawn = item->Enumerate(ctx, 0);
  // Undone whatever the drawing returned, so that the context goes back to the caller with the
  // transform it came with.
  ctx.PopTransform();
  return drawn ? 1 : 0;
}

}  // namespace text
