/*
 * Turns a drag of a handle on an edited text into a change of its container, its spacing or its
 * chain. MeasureSpacingFacts gathers the numbers, ChooseSpacingDrag fixes the kind, divisor and
 * base when the drag begins, and ApplyHandleDrag carries the finished drag out. Container
 * stretches go through RectToRectMatrix and TransformEditedText, which the undo record uses as
 * well, so undo and redo take the same path as the drag. The text editing session carries the
 * block, editor, symbol and view that these steps work on.
 */
#include "tools/texthandles.h"

#include <algorithm>
#include <memory>
#include <string>

#include "app/drawview.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/shape.h"
#include "document/symbollinks.h"
#include "document/textsymbol.h"
#include "document/undocollapse.h"
#include "document/undohistory.h"
#include "foundation/alloc.h"
#include "foundation/statecontext.h"
#include "geometry/matrix.h"
#include "graphics/marklist.h"
#include "text/editattributes.h"
#include "text/editselection.h"
#include "text/framelink.h"
#include "text/frametext.h"
#include "text/pathdraw.h"
#include "text/styledtext.h"
#include "text/textattrs.h"
#include "text/textblock.h"
#include "text/textchain.h"
#include "text/texteditor.h"
#include "text/textundo.h"
#include "text/typingqueue.h"
#include "textengine/fontcache.h"
#include "textengine/layoutobject.h"
#include "textengine/textmeasure.h"
#include "tools/textsession.h"

namespace tools {

using geometry::BoundsL;
using geometry::PointL;

namespace {

// Signed: negative for a rectangle that is not normalised, which is why the drag code normalises
// before it measures.
int32_t Width(const BoundsL& r) {
  return r.right - r.left;
}
int32_t Height(const BoundsL& r) {
  return r.bottom - r.top;
}

std::string PlainTextOf(const text::CTextBlock& block) {
  std::string content;
  text::GetSymbolPlainText(block.Layout(), content, block.Record());
  return content;
}

// The container change of an edited text: Undo scales the container back from after to
// before, Redo from before to after, through the current session.
class CUndoTextBounds : public document::CUndoRecord {
 public:
  CUndoTextBounds(const BoundsL& before, const BoundsL& after, uint16_t nameId)
      : CUndoRecord(nameId), m_before(before), m_after(after) {}
  [[nodiscard]] std::unique_ptr<document::CUndoRecord> Clone() const override {
    return foundation::TryNew<CUndoTextBounds>(*this);
  }
  uint32_t GetSize() const override { return 36; }
  int16_t Redo(document::CSelection*) override { return Scale(m_before, m_after); }
  int16_t Undo(document::CSelection*) override { return Scale(m_after, m_before); }

 private:
  // Works on whatever session is current when the undo or redo runs, not on the one that recorded
  // the change. Without a session or editor there is nothing to scale and the step still reports
  // 1.
  static int16_t Scale(const BoundsL& from, const BoundsL& to) {
    TextEditSession* session = CurrentTextEditSession();
    text::ForgetLastTextUndo();
    if (!session || !session->editor) return 1;
    geometry::AffineMatrix m = geometry::kIdentityMatrix;
    if (RectToRectMatrix(m, from, to)) TransformEditedText(m, *session);
    return 1;
  }
  BoundsL m_before;
  BoundsL m_after;
};

// The whole text takes the context's change: its selection is widened to every character
// for the change and put back afterwards.
void ApplyToWholeText(const foundation::CStateContext& context, TextEditSession& session) {
  text::CTextEditor* editor = session.editor.get();
  if (!editor) return;
  // Runs before the range is saved, so the range put back at the end belongs to the text as it
  // stands after this call.
  text::ApplyTextInput(*editor);
  text::SaveEditRange(editor->RenderContext(), 0, *editor);
  text::SelectUnitAtPoint(5, {0, 0}, *editor);
  text::ApplyContextChangeToEdit(context, editor, session.scale);
  text::RestoreEditRange(editor->RenderContext(), 0, *editor);
}

}  // namespace

// Counts ends of words, not starts. "ab  cd " gives 2: the blank after b and the blank after d
// count, the second of the two blanks does not. "ab cd" gives 1 in the loop and 1 for its
// unfinished last word. A blank at index 0 has no character before it and is passed over. Tabs and
// line ends do not separate words here.
int32_t CountWords(std::string_view text) {
  int32_t words = 0;
  for (size_t i = 1; i < text.size(); ++i)
    if (text[i] == ' ' && text[i - 1] != ' ') ++words;
  if (!text.empty() && text.back() != ' ') ++words;
  return words;
}

// Ctrl wins over Shift when both are held. The divisor makes the value move more slowly than the
// mouse: it spreads the dragged distance over the blanks, lines or paragraphs that share it, and
// the base is the value the text has at the start. SpacingDragValue later combines the two.
void ChooseSpacingDrag(int16_t direction, bool shift, bool ctrl, const BoundsL& container,
                       const SpacingFacts& facts, SpacingDrag& drag) {
  drag.start = container;
  geometry::NormalizeRect(drag.start);
  drag.rect = drag.start;
  const bool horizontal = direction == TEXTHANDLE_RIGHT;
  drag.divisor = 1;
  drag.base = 0;
  // A link drag has no value to adjust, so it leaves before the facts are used, with divisor 1 and
  // base 0.
  if (direction == TEXTHANDLE_LINK) {
    drag.kind = TEXTDRAG_LINK;
    drag.message = 0;
    drag.oldExtent = 0;
    return;
  }
  const int32_t blankWidth = std::max<int32_t>(facts.blankWidth, 1);
  const int32_t blankHeight = std::max<int32_t>(facts.blankHeight, 1);
  if (ctrl) {
    if (horizontal) {
      drag.kind = TEXTDRAG_WORD_SPACING;
      drag.message = MSG_ADJUST_WORD_SPACING;
      // The words of an average line, times 4. With 50 words on 8 lines the integer division gives
      // 6 and the divisor is 24. Fewer words than lines give 0, which the last line of the
      // function turns into 1.
      drag.divisor = 4 * (facts.words / std::max<int32_t>(facts.lines, 1));
      drag.base = facts.wordSpacing;
    } else {
      drag.kind = TEXTDRAG_PARAGRAPH_SPACING;
      drag.message = MSG_ADJUST_PARAGRAPH_SPACING;
      drag.divisor = facts.paragraphs;
      const bool none = facts.spaceBefore == 0 && facts.spaceAfter == 0;
      // The base does not become 0: two zero spacings count as 2, and spacings that cancel, such
      // as 100 and -100, count as 1.
      const int32_t sum = none ? 2 : facts.spaceBefore + facts.spaceAfter;
      drag.base = sum == 0 ? 1 : sum;
    }
  } else if (shift) {
    if (horizontal) {
      drag.kind = TEXTDRAG_TRACKING;
      drag.message = MSG_ADJUST_TRACKING;
      // The number of blanks that fit across the container: a width of 3000 and a blank of 150
      // give 20, so a drag of 200 changes the tracking by 10.
      drag.divisor = Width(drag.start) / blankWidth;
      drag.base = facts.tracking;
    } else {
      drag.kind = TEXTDRAG_LEADING;
      drag.message = MSG_ADJUST_LEADING;
      drag.divisor = Height(drag.start) / blankHeight;
      drag.base = facts.leading;
    }
  } else {
    // A plain stretch keeps divisor 1 and base 0; it is applied as a distance and does not pass
    // through SpacingDragValue.
    drag.kind = horizontal ? TEXTDRAG_WIDTH : TEXTDRAG_HEIGHT;
    drag.message = horizontal ? MSG_ADJUST_TRACKING : MSG_ADJUST_LEADING;
  }
  // ApplyHandleDrag reads this to refuse a stretch of a container that has no extent in the
  // dragged direction.
  drag.oldExtent = horizontal ? Width(drag.start) : Height(drag.start);
  if (drag.divisor == 0) drag.divisor = 1;
}

// Tracking and word spacing follow dx, the other kinds dy. With dx 250, divisor 24 and base 100
// the value is 10 + 100 = 110. The division truncates toward zero, so a drag shorter than the
// divisor leaves the base as it was.
int32_t SpacingDragValue(const SpacingDrag& drag, int32_t dx, int32_t dy) {
  const int32_t divisor = drag.divisor ? drag.divisor : 1;
  const bool horizontal = drag.kind == TEXTDRAG_TRACKING || drag.kind == TEXTDRAG_WORD_SPACING;
  const int64_t value = int64_t(horizontal ? dx : dy) / divisor + drag.base;
  int32_t clamped = int32_t(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX));
  // A negative leading would leave no room for a line.
  if (drag.kind == TEXTDRAG_LEADING) clamped = std::max<int32_t>(clamped, 0);
  return clamped;
}

// The matrix must hold a valid transform on entry, since the mapping is joined to it. From
// 100..200 to 100..300 across, sx is 2 and the shift 100 - 100 * 2 = -100, so 100 stays at 100 and
// 200 goes to 300.
int16_t RectToRectMatrix(geometry::AffineMatrix& matrix, const BoundsL& from, const BoundsL& to) {
  const double fw = Width(from) ? double(Width(from)) : 1.0;
  const double fh = Height(from) ? double(Height(from)) : 1.0;
  const double tw = Width(to) ? double(Width(to)) : 1.0;
  const double th = Height(to) ? double(Height(to)) : 1.0;
  const double sx = tw / fw;
  const double sy = th / fh;
  const geometry::AffineMatrix step{sx, 0, 0, sy, to.left - from.left * sx, to.top - from.top * sy};
  geometry::AffineMatrix joined;
  geometry::MultiplyMatrices(joined, step, matrix);
  matrix = joined;
  // Judges the new step alone, not the joined matrix: a matrix that already held a transform still
  // gives 0 when both rectangles are equal.
  return sx != 1.0 || sy != 1.0 || step.dx != 0 || step.dy != 0 ? 1 : 0;
}

bool TextOverflows(const TextEditSession& session) {
  const text::CTextBlock* block = session.block;
  if (!block || !block->Record().frameLink) return false;
  const text::CTextBlock* last = block;
  // In a chain the text runs through several containers, so it overflows only if the last one is
  // too small. A block on its own is its own last container.
  if (const text::TextChainCell* cell = block->ChainCell(); cell && text::ChainCount(cell) > 1)
    last = text::ChainLast(cell);
  if (!last || !last->Record().frameLink || IsTextEmpty(*block)) return false;
  return text::FrameTextOverflows(block->Layout(), *last->Record().frameLink);
}

int16_t ShowLinkMark(const TextEditSession& session, bool overflow, graphics::CMarkList& marks) {
  marks.Clear();
  // Other modes, the dialog and a session without an editor leave the list cleared and return 0.
  if ((session.mode != TEXTMODE_FRAME && session.mode != TEXTMODE_SHAPE) ||
      (session.flags & SESSION_IN_DIALOG) || !session.editor)
    return 0;
  const BoundsL& c = session.container;
  const PointL right{c.right, c.top};
  const PointL bottom{c.left, c.bottom};
  const PointL link{c.right, c.bottom};
  bool ok = marks.InsertAfter(0x7FFF, kTextWidthMark, &right, 1) &&
            marks.InsertAfter(0x7FFF, kTextHeightMark, &bottom, 1);
  if (ok && overflow) ok = marks.InsertAfter(0x7FFF, kTextLinkMark, &link, 1);
  return ok ? 1 : 0;
}

// The spacings and the font come from the attribute contexts, not from the block, so the contexts
// must already describe this text. Without a block the defaults of SpacingFacts are returned;
// without an editor the line count stays 1.
SpacingFacts MeasureSpacingFacts(TextEditSession& session) {
  SpacingFacts facts;
  text::CTextBlock* block = session.block;
  if (!block) return facts;
  const std::string content = PlainTextOf(*block);
  facts.words = CountWords(content);
  if (text::CTextEditor* editor = session.editor.get())
    facts.lines =
        textengine::GetTextLineCount(editor->Layout(), editor->Frame(), block->IsPathText());
  if (facts.lines < 1) facts.lines = 1;
  facts.paragraphs =
      std::max<int32_t>(text::CountTextParagraphs(block->Layout(), block->Record()), 1);
  // One blank measured in the text's current attributes (the text's own font when the
  // attributes name no face).
  graphics::FontRecord font = text::CharAttrContext().stored;
  text::ApplyCharAttrsToFont(&font);
  if (!font.faceName[0] && block->Record().font) font = *block->Record().font;
  geometry::PointL blank{0, 0};
  textengine::MeasureCharAdvance(&blank, ' ', &font, nullptr);
  graphics::FontMetrics metrics;
  textengine::GetFontMetrics(&metrics, &font, nullptr);
  // The sizes become divisors in ChooseSpacingDrag, so they are made positive and at least 1.
  facts.blankWidth = std::max<int32_t>(std::abs(blank.x), 1);
  facts.blankHeight = std::max<int32_t>(std::abs(metrics.height), 1);
  const text::CTextFlagsContext& flags = text::TextFlagsContext();
  facts.wordSpacing = flags.wordSpacing;
  facts.tracking = flags.tracking;
  const text::CParagraphAttrContext& paragraph = text::ParagraphAttrContext();
  facts.leading = paragraph.leading;
  facts.spaceBefore = paragraph.spaceBefore;
  facts.spaceAfter = paragraph.spaceAfter;
  return facts;
}

void ApplyHandleDrag(const SpacingDrag& drag, int32_t dx, int32_t dy, const void* sender,
                     TextEditSession& session) {
  if (!session.editor) return;
  // The pointer is cast straight back from void, so the caller must pass the address of its
  // CStateListener part; the address of an object whose listener base lies elsewhere would not do.
  auto* listener = static_cast<const foundation::CStateListener*>(sender);
  text::CTextFlagsContext& flags = text::TextFlagsContext();
  text::CParagraphAttrContext& paragraph = text::ParagraphAttrContext();
  // Both batches stay open across the whole switch. Each case has to leave by break, not by
  // return, or the EndBatch calls at the bottom would be missed.
  const auto flagsBatch = flags.BeginBatch();
  const auto paragraphBatch = paragraph.BeginBatch();
  switch (drag.kind) {
    case TEXTDRAG_TRACKING:
    case TEXTDRAG_WORD_SPACING:
    case TEXTDRAG_LEADING:
    case TEXTDRAG_PARAGRAPH_SPACING: {
      text::ApplyTextInput(*session.editor);
      // Recorded ahead of the setters and of the change to the text, so the undo step starts from
      // the old state.
      text::RecordTextUndo(text::UNDO_TEXT_STYLE, 1, true);
      const int32_t value = SpacingDragValue(drag, dx, dy);
      if (drag.kind == TEXTDRAG_TRACKING) text::SetTracking(value, listener, true);
      if (drag.kind == TEXTDRAG_WORD_SPACING) text::SetWordSpacing(value, listener, true);
      if (drag.kind == TEXTDRAG_LEADING) text::SetLeading(value, listener, true);
      if (drag.kind == TEXTDRAG_PARAGRAPH_SPACING) text::SetSpaceBefore(value, listener, true);
      const bool style = drag.kind == TEXTDRAG_TRACKING || drag.kind == TEXTDRAG_WORD_SPACING;
      // Tracking and word spacing are held in the text flags, leading and paragraph spacing in the
      // paragraph attributes; the context that was just changed is the one applied to the text.
      ApplyToWholeText(style ? static_cast<foundation::CStateContext&>(flags) : paragraph, session);
      break;
    }
    case TEXTDRAG_LINK:
      AddLinkedContainer({dx, dy}, session);
      break;
    case TEXTDRAG_HEIGHT:
    case TEXTDRAG_WIDTH: {
      // A container without extent stays as it is: there is nothing to scale from.
      if (drag.oldExtent == 0) break;
      // Only the dragged edge moves. With a start of 0, 0, 100, 50 and dy -80 the bottom becomes
      // -30, and normalising gives 0, -30, 100, 0: the container flips over its top edge with
      // height 30.
      BoundsL after = drag.start;
      if (drag.kind == TEXTDRAG_HEIGHT) {
        after.bottom = geometry::ClampToLong(int64_t(after.bottom) + dy);
      } else {
        after.right = geometry::ClampToLong(int64_t(after.right) + dx);
      }
      geometry::NormalizeRect(after);
      // A container dragged flat is refused before any undo is recorded. RectToRectMatrix would
      // count the missing extent as 1.
      if (Width(after) == 0 || Height(after) == 0) break;
      RecordContainerUndo(drag.start, after, text::UNDO_TEXT_CONTAINER, session);
      geometry::AffineMatrix m = geometry::kIdentityMatrix;
      if (RectToRectMatrix(m, drag.start, after)) TransformEditedText(m, session);
      break;
    }
    default:
      break;
  }
  paragraph.EndBatch(paragraphBatch, listener);
  flags.EndBatch(flagsBatch, listener);
}

// Expects to be called with the edit's undo group open. It closes that group, inserts the new
// container in a group of its own and opens a fresh one, whether or not a container was added.
bool AddLinkedContainer(PointL offset, TextEditSession& session) {
  app::CDrawView* view = session.view;
  text::CTextBlock* block = session.block;
  document::CLayer* layer = view ? view->CurrentLayer() : nullptr;
  // These checks come before the undo group is closed, so an early return leaves the edit's
  // grouping untouched.
  if (!block || !layer || !session.editor) return false;
  document::CUndoManager* history = document::GetActiveHistory();
  text::ApplyTextInput(*session.editor);
  // The edit's own group closes: the new container is a step of its own.
  if (history) history->EndUndoGroup();
  view->InvalidateChangedArea(session.symbol ? session.symbol->GetBounds() : BoundsL{}, 0);
  text::CTextBlock* last = block;
  if (const text::TextChainCell* cell = block->ChainCell(); cell && text::ChainCount(cell) > 1)
    last = text::ChainLast(cell);
  const document::CShape* shape = last ? last->Record().flowShape.Get() : nullptr;
  bool added = false;
  if (shape) {
    // The offset moves a duplicate, so the shape of the last container keeps its place.
    foundation::SharedRef<document::CShape> moved(shape->Duplicate());
    foundation::SharedRef<document::CSymbol> symbol(
        foundation::TryNewShared<document::CTextSymbol>());
    const text::CTextBlock& head = text::ChainHeadOf(*last);
    if (moved && symbol) {
      moved.Mutable()->Offset(offset);
      foundation::SharedRef<text::CTextBlock> next(foundation::TryNewShared<text::CTextBlock>(
          "", head.Record().font.get(), nullptr, nullptr, nullptr, nullptr, nullptr, moved.Get()));
      auto* textSymbol = static_cast<document::CTextSymbol*>(symbol.Mutable());
      if (next && text::AttachTextBlock(next.Mutable(), *textSymbol)) {
        // The copied shape is in the coordinates of the last container's symbol. With the same
        // transform the new container differs from it by the offset alone.
        if (const document::CSymbol* owner = last->Owner())
          textSymbol->SetTransform(owner->GetTransform());
        // If the link fails nothing is inserted, and the references held here let the new block
        // and symbol go.
        if (text::LinkTextBlocks(*next.Mutable(), text::ChainHeadOf(*block)) > 0) {
          if (history) history->BeginUndoGroup();
          added = document::InsertSymbolInLayer(nullptr, textSymbol, &layer->Symbols(), nullptr,
                                                text::UNDO_TEXT_ADD_CONTAINER, view) != nullptr;
          if (history) history->EndUndoGroup();
          textSymbol->MarkModified();
        }
      }
    }
  }
  // The edit goes on at a level of its own.
  if (history) history->BeginUndoGroup();
  text::ForgetLastTextUndo();
  view->InvalidateChangedArea(BoundsL{}, 0);
  return added;
}

// The current shape is not altered in place: a new rectangle or a transformed duplicate replaces
// it, and the text is then composed again.
void TransformEditedText(const geometry::AffineMatrix& matrix, TextEditSession& session) {
  text::CTextBlock* block = session.block;
  if (!block || !session.view) return;
  const document::CShape* shape = block->Record().flowShape.Get();
  session.view->InvalidateChangedArea(session.symbol ? session.symbol->GetBounds() : BoundsL{}, 0);
  foundation::SharedRef<document::CShape> changed;
  if (shape && shape->ShapeType() == document::SHAPE_RECT) {
    BoundsL r = static_cast<const document::CRectShape*>(shape)->Rect();
    PointL corners[2] = {{r.left, r.top}, {r.right, r.bottom}};
    // Two corners are enough for a scale and a shift, which is what RectToRectMatrix produces. A
    // rotation would still give an upright rectangle spanned by the two mapped corners.
    geometry::TransformPoints(corners, 2, matrix);
    BoundsL moved{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
    geometry::NormalizeRect(moved);
    changed = foundation::SharedRef<document::CShape>(
        foundation::TryNewShared<document::CRectShape>(moved));
  } else if (shape) {
    changed = foundation::SharedRef<document::CShape>(shape->Duplicate());
    if (changed) changed.Mutable()->Transform(matrix);
  }
  // If no new shape could be made, the old container and layout stay.
  if (changed) {
    text::SetTextBlockFlowShape(changed.Get(), nullptr, *block);
    text::RecomposeTextBlock(*block);
  }
  if (session.symbol)
    document::MarkSymbolChanged(*const_cast<document::CSymbol*>(session.symbol.Get()));
  ResetSessionContainer(session);
  session.view->InvalidateChangedArea(session.symbol ? session.symbol->GetBounds() : BoundsL{}, 0);
}

// Records the change but does not carry it out; the caller transforms the text afterwards. Returns
// 0 without a history.
int16_t RecordContainerUndo(const BoundsL& before, const BoundsL& after, uint16_t nameId,
                            TextEditSession&) {
  text::NoteLastTextUndo(nameId);
  document::CUndoManager* history = document::GetActiveHistory();
  if (!history) return 0;
  foundation::CEditStateContext& state = foundation::EditStateContext();
  const auto batch = state.BeginBatch();
  history->BeginUndoGroup();
  const int16_t added = history->AddRecord(CUndoTextBounds(before, after, nameId));
  history->EndUndoGroup();
  state.EndBatch(batch, nullptr);
  return added;
}

}  // namespace tools
