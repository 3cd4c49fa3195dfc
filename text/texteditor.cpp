/*
 * Runs an editing session on a text block: it places the caret, turns keys and mouse moves into
 * queued codes or selection changes, and returns the block to rest at the end. CTextEditor holds
 * the block, a lent render context and the input queue, while the selection, the window and most
 * mode flags live in the block's layout. Construction goes through BeginTextEditing, which must
 * find a caret before keys have any effect. Mouse selection runs as begin, track and end, and
 * extending by keyboard imitates such a drag from the points where the moving end lands. Points
 * are in document units and lose the frame's origin before they go to the engine.
 */
#include "text/texteditor.h"

#include <algorithm>

#include "document/symbol.h"
#include "foundation/alloc.h"
#include "geometry/matrix.h"
#include "graphics/fontrecord.h"
#include "graphics/rendercontext.h"
#include "text/editattributes.h"
#include "text/editselection.h"
#include "text/framelink.h"
#include "text/frametext.h"
#include "text/pathcaret.h"
#include "text/runpasses.h"
#include "text/textblock.h"
#include "text/textchain.h"
#include "text/textdraw.h"
#include "textengine/caretmove.h"
#include "textengine/engineresult.h"
#include "textengine/entrypoints.h"
#include "textengine/layoutobject.h"
#include "textengine/paragraph.h"
#include "textengine/selection.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"
#include "textengine/textposition.h"
#include "textengine/textrun.h"
#include "textengine/textstyle.h"

namespace text {

using geometry::PointL;
using textengine::CTextLayout;
using textengine::CTextRun;
using textengine::TextSelection;

namespace {

// Windows virtual key codes. Their numeric order matters: IsNavigationKey tests a range, and
// HandleKey indexes its arrow tables by the distance from KEY_LEFT.
enum : uint16_t {
  KEY_END = 0x23,
  KEY_HOME = 0x24,
  KEY_LEFT = 0x25,
  KEY_UP = 0x26,
  KEY_RIGHT = 0x27,
  KEY_DOWN = 0x28,
  KEY_INSERT = 0x2D,
  KEY_DELETE = 0x2E,
};

// The range 0x23 to 0x28 takes in End, Home and the four arrows. Insert and Delete lie above it.
bool IsNavigationKey(uint16_t key) {
  return key >= KEY_END && key <= KEY_DOWN;
}

bool PathTextOf(const CTextBlock* block) {
  return block && IsPathText(&block->Record());
}

// Path text is not told apart here, so a caller to whom it matters tests for it first.
bool FlowsInShape(const CTextBlock* block) {
  return block && !IsFrameText(&block->Record());
}

// The frame descriptor of the block (null for none).
const FrameDescriptor* DescriptorOf(const CTextBlock& block) {
  // The link keeps ownership; the pointer is good only as long as the link holds this descriptor.
  const TextRecord& r = block.Record();
  return r.frameLink ? r.frameLink->descriptor.get() : nullptr;
}

// This origin is subtracted from document points before engine calls and added again by
// PositionPoint.
PointL FrameOrigin(const FrameDescriptor& descriptor) {
  return PointL{descriptor.rect.left, descriptor.rect.top};
}

// The point of a position in document units: its x on its line, the line's vertical middle.
bool PositionPoint(const textengine::TextPosition& position, const FrameDescriptor& descriptor,
                   PointL& out) {
  // Besides a missing line, two special x values mark a position that is not shown. Neither has a
  // point, and out is left untouched.
  if (!position.line || position.x == textengine::kUnshownStart ||
      position.x == textengine::kUnshownEnd)
    return false;
  const textengine::TextLine& line = *position.line;
  const int64_t top = int64_t(line.top) + line.offset;
  // For a line from 100 to 300 with offset 20 in a frame at 1000, the top is 120, the middle 220
  // and the result 1220. The middle keeps a later hit test within this line, away from its
  // neighbours.
  const int64_t middle = top + (int64_t(line.bottom) - line.top) / 2;
  out.x = geometry::ClampToLong(int64_t(descriptor.rect.left) + position.x);
  out.y = geometry::ClampToLong(int64_t(descriptor.rect.top) + middle);
  return true;
}

// The descriptor of the frame that shows the position, among the blocks of the chain.
const FrameDescriptor* DescriptorShowing(const CTextEditor& editor,
                                         const textengine::TextPosition& position) {
  CTextBlock* block = editor.Block();
  if (!block) return nullptr;
  // The end of a selection may stand in another block of the chain than the edited one, so the
  // frames are compared one after another.
  if (TextChainCell* cell = block->ChainCell()) {
    uint32_t at = 0;
    for (CTextBlock* b = ChainHead(&at, cell); b; b = ChainNext(at, cell)) {
      const FrameDescriptor* d = DescriptorOf(*b);
      if (d && d->frame == position.frame) return d;
    }
  }
  // Without a chain, or when no frame matches, the edited block's own descriptor serves.
  return DescriptorOf(*block);
}

// The text's bounds measured into the frame link.
void MeasureLineBounds(CTextEditor& editor) {
  CTextBlock* block = editor.Block();
  if (!block || !editor.RenderContext() || !block->Record().frameLink) return;
  // The returned bounds are dropped. What counts is textBounds, which ComputeTextBounds leaves in
  // the frame link.
  geometry::BoundsL bounds;
  ComputeTextBounds(*editor.RenderContext(), *block, 0, 0, bounds);
}

// The layout as an edit begins in the window: nothing tracked or extended, insert mode, the
// selection to be saved before the first applied edit and not shown.
void ResetLayoutForEditing(CTextLayout& layout, HWND window, CTextBlock* block) {
  // The selection itself is not touched here; the callers set it once the engine has found one.
  layout.m_keyboardExtend = 0;
  layout.m_tracking = 0;
  layout.m_overtype = 0;
  layout.m_keepEditRange = 1;
  layout.m_editWindow = window;
  layout.m_placementCache = 0;
  layout.m_editedBlock = block;
  layout.m_selectionShown = 0;
}

// The selection handed out becomes the layout's.
void TakeSelection(CTextLayout* layout, TextSelection* selection) {
  // A null selection is ignored, so an engine call that yields none leaves the layout with the one
  // it had.
  if (layout && selection) layout->m_selection = selection;
}

}  // namespace

// The attributes come from the head of the chain, whichever block is passed, so new runs look
// alike throughout. The description is filled from the head record's pointers and should be used
// while that record stands unchanged.
textengine::TextRunDescription ChainRunDescription(const CTextBlock& block) {
  const TextRecord& r = ChainHeadOf(block).Record();
  textengine::TextRunDescription description;
  description.font = r.font.get();
  description.paragraph = r.paragraph.get();
  description.style = r.style.get();
  description.lineFill = r.attribute3.get();
  description.interiorFill = r.attribute1.get();
  description.lineStyle = r.attribute4.get();
  description.background = r.attribute2.get();
  return description;
}

// The run is laid out for this block's frame but listed at the head of the chain, whose list owns
// it. The caller gets a borrowed pointer, or null when the run or the list could not be made.
CTextRun* NewListedRun(const textengine::TextRunDescription& description, CTextBlock& block) {
  const FrameDescriptor* descriptor = DescriptorOf(block);
  std::unique_ptr<CTextRun> run =
      textengine::NewTextRun(description, descriptor ? &descriptor->rect : nullptr);
  if (!run) return nullptr;
  TextRecord& r = ChainHeadOf(block).Record();
  if (!r.runs) r.runs = foundation::TryNew<textengine::CTextRunList>();
  return r.runs ? r.runs->Add(std::move(run)) : nullptr;
}

// The caret is taken at the end of the selection, also when a range is selected. On failure box
// keeps its old value.
bool CaretBoxOf(const CTextEditor& editor, geometry::BoundsL& box) {
  const CTextLayout* layout = editor.Layout();
  const TextSelection* selection = layout ? layout->m_selection : nullptr;
  if (!selection) return false;
  const textengine::TextPosition& end = selection->end;
  const FrameDescriptor* showing = DescriptorShowing(editor, end);
  PointL middle{0, 0};
  if (!showing || !PositionPoint(end, *showing, middle)) return false;
  // PositionPoint has already refused a position without a line, so the pointer is valid here.
  const textengine::TextLine& line = *end.line;
  const int64_t top = int64_t(showing->rect.top) + line.top + line.offset;
  // The box is one unit wide and as high as the line. Only the x of the point is used, since its y
  // is the line's middle.
  box = geometry::BoundsL{middle.x, geometry::ClampToLong(top),
                          geometry::ClampToLong(int64_t(middle.x) + 1),
                          geometry::ClampToLong(top + (int64_t(line.bottom) - line.top))};
  return true;
}

// The two constructors differ only in the transform, which is null here and is copied into the
// layout when the other one is given it.
CTextEditor::CTextEditor(HWND window, graphics::CRenderContext* context, CTextBlock* block, int16_t,
                         int16_t, int16_t* error, const PointL* point)
    : m_context(context) {
  Construct(window, block, error, point, nullptr);
}

CTextEditor::CTextEditor(HWND window, graphics::CRenderContext* context, CTextBlock* block,
                         const geometry::TransformRecord* transform, int16_t, int16_t,
                         int16_t* error, const PointL* point)
    : m_context(context) {
  Construct(window, block, error, point, transform);
}

// Looked up through the block each time and never stored, so it gives null as soon as the editor
// has let go of its block.
CTextLayout* CTextEditor::Layout() const {
  return m_block ? m_block->Layout() : nullptr;
}

// The window is kept in the layout and not in the editor. Code that changes the block must read it
// beforehand.
HWND CTextEditor::Window() const {
  const CTextLayout* layout = Layout();
  return layout ? layout->m_editWindow : 0;
}

textengine::TextFrame* CTextEditor::Frame() const {
  const FrameDescriptor* d = m_block ? DescriptorOf(*m_block) : nullptr;
  return d ? d->frame : nullptr;
}

// Repeated at the start of each key or mouse action, so the layout is sure to work with this
// editor's context and not with one another caller set.
void CTextEditor::LendContext() const {
  if (CTextLayout* layout = Layout()) layout->SetRenderContext(m_context);
}

// The block is remembered even when its layout cannot be made, so later steps must still test
// Layout() for null.
void CTextEditor::BeginEditHandle(CTextBlock* block) {
  m_block = block;
  if (!block || !block->EnsureLayout()) return;
  CTextLayout* layout = block->Layout();
  layout->SetRenderContext(m_context);
  layout->m_editedBlock = block;
}

// The context is withdrawn first, because the layout can no longer be found once the block is
// cleared.
void CTextEditor::EndEditHandle() {
  if (CTextLayout* layout = Layout()) layout->SetRenderContext(nullptr);
  m_block = nullptr;
}

// The order matters: the block and queue are set first, plain text is then composed, and only
// after that can the layout be asked for and the caret placed.
void CTextEditor::Construct(HWND window, CTextBlock* block, int16_t* error, const PointL* point,
                            const geometry::TransformRecord* transform) {
  if (error) *error = 0;
  BeginEditHandle(block);
  m_queue = foundation::TryNew<TextInputQueue>();
  if (m_queue) InitTextInputQueue(*m_queue);
  if (!block) return;
  // Read before the conversion below, which turns the text into the composed form; the later steps
  // still need to know.
  const bool wasPlain = block->Record().plain != 0;
  // A plain text becomes composed frame text of its string at its anchor.
  if (wasPlain) BuildTextLayout(*block);
  CTextLayout* layout = Layout();
  if (!layout) return;
  m_updateRegion = 0;
  layout->m_transformCopy.reset();
  // The layout gets a copy of its own, so the caller's transform need not outlive this call.
  if (transform) {
    layout->m_transformCopy = foundation::TryNew<geometry::TransformRecord>();
    if (layout->m_transformCopy) geometry::CopyTransform(*transform, *layout->m_transformCopy);
  }
  TextRecord& r = block->Record();
  // A text that was plain starts without showing its selection, because the caret is still to be
  // moved below and is shown there.
  BeginTextEditing(window, block, error, point, wasPlain ? 0 : 1, *this);
  if (wasPlain && layout->m_selection) {
    // A point acts as a full click, press and release in one place. Without one the caret goes to
    // the start of its line.
    if (point) {
      BeginMouseSelect(*point);
      EndMouseSelect(*point);
    } else {
      textengine::MoveCaret(layout->Context(), layout->m_selection, textengine::CARET_LINE_START);
      textengine::ShowTextSelection(layout);
    }
  }
  // Only frame text under a transform is measured here, to have its bounds in the frame link from
  // the start.
  if (transform && IsFrameText(&r) && !IsPathText(&r)) MeasureLineBounds(*this);
}

// Tries two ways to a caret: by asking the engine for the existing text, and, failing that, by
// putting a new run into an empty frame. Returns 1 when one succeeds; otherwise it returns 0 and
// sets kEditNoCaret.
int16_t BeginTextEditing(HWND window, CTextBlock* block, int16_t* error, const PointL* point,
                         int16_t show, CTextEditor& editor) {
  // Cleared before the early exit, so a 0 result with no error means that the block, layout or
  // engine context was missing.
  if (error) *error = 0;
  CTextLayout* layout = editor.Layout();
  if (!block || !layout || !layout->Context()) return 0;
  ResetLayoutForEditing(*layout, window, block);
  TextRecord& r = block->Record();
  CTextBlock& head = ChainHeadOf(*block);
  // The frame grows before positions are asked for, so that the caret is sought in the final
  // frame.
  if (IsFrameText(&r) && !IsPathText(&r)) GrowFrameToFitText(layout, r);
  const textengine::ParagraphRecord* paragraph = head.Record().paragraph.get();
  // Bit 1 records that the chain contains shapes, either attached to the paragraph or held by its
  // runs. The destructor clears it.
  if ((paragraph && paragraph->attachedSymbol) || TextRunsHaveShapes(head.Record()))
    layout->m_runShapeFlags |= 1;
  // Blinking and typing timers are both stopped by the destructor, with the window read from the
  // layout.
  SetTimer(window, TIMER_CARET_BLINK, kCaretBlinkPeriod, nullptr);
  TextInputQueue* queue = editor.Queue();
  textengine::TextFrame* frame = editor.Frame();
  bool placed = false;
  // The runs are listed at the head of the chain, but the frame is that of the edited block.
  if (head.Record().runs && head.Record().runs->Count() > 0 && frame) {
    MeasureLineBounds(editor);
    TextSelection* selection = nullptr;
    // The answer is accepted only if its start has content. Otherwise the text is treated as empty
    // and goes the second way below.
    if (textengine::QueryTextPosition(layout->Context(), frame, 0, 0, textengine::HIT_WHOLE_TEXT,
                                      &selection) == textengine::ENGINE_OK &&
        selection && selection->start.content) {
      layout->m_selection = selection;
      placed = true;
      if (point) {
        PointL p = *point;
        CTextBlock* under = FindBlockAtPoint(p, editor);
        const document::CSymbol* owner = under ? under->Owner() : nullptr;
        // The point is given outside the owner's transform, so it is taken back through the
        // inverse before it can be compared with the frame. An identity matrix needs no such step.
        if (owner && !geometry::IsIdentityMatrix(owner->GetTransform().matrix)) {
          geometry::AffineMatrix inverse;
          geometry::InvertMatrix(inverse, owner->GetTransform().matrix);
          geometry::TransformPoints(&p, 1, inverse);
        }
        editor.BeginMouseSelect(p);
        editor.EndMouseSelect(p);
      } else {
        // Without a point the caret goes to the start of the frame, and typing goes on in the
        // style of the run found there.
        textengine::MoveCaret(layout->Context(), layout->m_selection,
                              textengine::CARET_FRAME_START);
        if (queue) queue->typingStyle = RunAtCaret(editor);
      }
    }
  }
  if (!placed) {
    // An empty text gets a caret in a run of the chain's attributes; a block whose frame
    // cannot take it hands it on to the blocks behind it.
    CTextRun* run = NewListedRun(ChainRunDescription(*block), *block);
    // Typed characters take the new run's attributes even if another block ends up holding the
    // caret.
    if (queue) queue->typingStyle = run;
    int16_t result = textengine::ENGINE_MISSING;
    TextSelection* selection = nullptr;
    if (run && frame)
      result = textengine::SelectInEmptyFrameFor(layout->Context(), frame, run, &selection);
    // Only the answer ENGINE_MISSING sends the search along the chain; another error ends it.
    if (result == textengine::ENGINE_MISSING && block->ChainCell()) {
      uint32_t at = 0;
      bool past = false;
      for (CTextBlock* b = ChainHead(&at, block->ChainCell()); b && result != 0;
           b = ChainNext(at, block->ChainCell())) {
        // Blocks up to and including the edited one are passed over. The loop stops at the first
        // later frame that accepts the run.
        if (b == block) {
          past = true;
          continue;
        }
        const FrameDescriptor* d = DescriptorOf(*b);
        if (past && d && d->frame)
          result = textengine::SelectInEmptyFrameFor(layout->Context(), d->frame, run, &selection);
      }
    }
    if (result == textengine::ENGINE_OK && selection) {
      layout->m_selection = selection;
      placed = true;
    }
  }
  if (!placed) {
    if (error) *error = kEditNoCaret;
    return 0;
  }
  if (show && layout->m_selection) textengine::ShowTextSelection(layout);
  return 1;
}

// Ends the session in order: pending input enters the text, the selection is taken off the screen,
// the blocks are redrawn, and only then are the session's fields cleared and unused runs removed.
CTextEditor::~CTextEditor() {
  CTextLayout* layout = Layout();
  if (!layout || !m_block) {
    EndEditHandle();
    return;
  }
  LendContext();
  const HWND window = Window();
  UnmapWindow(window);
  // Codes still waiting in the queue would be lost with it, so they are applied while the
  // selection and context are in place.
  ApplyTextInput(*this);
  textengine::HideTextSelection(layout);
  layout->m_selectionShown = 0;
  TextRecord& r = m_block->Record();
  // The suppression holds for one ending only, as the flag is cleared right after the drawing.
  if (!layout->m_suppressRedraw && m_context) {
    auto redraw = [this](CTextBlock& block) {
      const document::CSymbol* owner = block.Owner();
      if (!owner) return;
      // Each block is drawn under the transform of its own owner, and the pop depends on whether
      // the push succeeded. A block without an owner is not drawn.
      const bool pushed = m_context->PushTransformRecord(owner->GetTransform()) != 0;
      DrawTextBlockUnclipped(m_context, block, 0, 1);
      if (pushed) m_context->PopTransform();
    };
    // An edit can move text from one block to the next, so the whole chain is redrawn and not just
    // the edited block.
    if (TextChainCell* cell = m_block->ChainCell()) {
      uint32_t at = 0;
      for (CTextBlock* b = ChainHead(&at, cell); b; b = ChainNext(at, cell)) redraw(*b);
    } else {
      redraw(*m_block);
    }
  }
  layout->m_suppressRedraw = 0;
  KillTimer(window, TIMER_CARET_BLINK);
  KillTimer(window, TIMER_TYPING);
  layout->m_feedback = nullptr;
  r.repaintCount = 0;
  // Cleared before the runs are pruned and the text is collapsed, so the layout is left without
  // the session's selection.
  layout->m_selection = nullptr;
  m_queue.reset();
  // The runs the edit left behind that no character uses any more go with it.
  PruneRunList(layout, r);
  layout->m_transformCopy.reset();
  layout->m_placementCache = 0;
  layout->m_tracking = 0;
  layout->m_keyboardExtend = 0;
  layout->m_overtype = 0;
  layout->m_editWindow = 0;
  layout->m_runShapeFlags = 0;
  // The count is meaningful only after pruning. At most one run means that the text needs no
  // composed form. This follows the last use of layout, and EndEditHandle looks the layout up
  // anew.
  if (r.runs && r.runs->Count() <= 1) CollapseToPlainText(*m_block);
  EndEditHandle();
}

// The same as HandleKey with flags and repeat in the other order. Both are uint16_t, so the
// compiler will not notice a mix-up.
int16_t CTextEditor::HandleKeyFlagsFirst(UINT message, uint16_t key, uint16_t flags,
                                         uint16_t repeat, int16_t shift) {
  LendContext();
  return HandleKey(message, key, repeat, flags, shift);
}

// Sorts a key into one of two ways: it is acted on at once, or it becomes a code that is queued at
// the end, as often as the key repeats.
int16_t CTextEditor::HandleKey(UINT message, uint16_t key, uint16_t repeat, uint16_t /*flags*/,
                               int16_t shift) {
  LendContext();
  CTextLayout* layout = Layout();
  if (!layout || !layout->m_selection || !layout->Context()) return 0;
  const bool path = PathTextOf(m_block);
  const bool vertical = layout->IsVertical();
  // Shift with a navigation key starts an extension, except on path text. It begins before the key
  // is handled below, so the same key press already extends the selection.
  if (!path && shift == 1 && !layout->m_keyboardExtend && message == EDIT_KEYDOWN &&
      IsNavigationKey(key)) {
    BeginKeyboardExtend(*this);
  } else if (layout->m_keyboardExtend) {
    // Releasing shift ends the extension, and so does a character message whose code lies outside
    // the navigation range. A key press with shift still down leaves it on.
    if (shift != 1 || (message != EDIT_KEYDOWN && !IsNavigationKey(key))) EndKeyboardExtend(*this);
  }
  uint16_t code = 0;
  bool chosen = false;
  // Keeps the bounds of frame text before a deletion, so that the repaint covers its old
  // extent.
  auto keepBounds = [&]() {
    // Path text and text flowing in a shape are left out; the measured extent matters only for
    // frame text.
    if (path || FlowsInShape(m_block)) return;
    layout->m_placementCache = 0;
    MeasureLineBounds(*this);
  };
  if (message == EDIT_KEYDOWN) {
    switch (key) {
      case KEY_DELETE:
        code = INPUT_DELETE;
        chosen = true;
        keepBounds();
        break;
      case KEY_END:
      case KEY_HOME: {
        const int16_t kind =
            key == KEY_END ? textengine::CARET_LINE_END : textengine::CARET_LINE_START;
        // End and Home move the caret directly, without the queue, so a repeat count has no effect
        // on them.
        if (layout->m_keyboardExtend) {
          ExtendByMove(kind, *this);
        } else {
          // Queued input is applied first, since it can change the line whose end or start is
          // sought. The selection is hidden at its old place before the move and shown at the new
          // one.
          ApplyTextInput(*this);
          textengine::HideTextSelection(layout);
          textengine::MoveCaret(layout->Context(), layout->m_selection, kind);
          textengine::ShowTextSelection(layout);
        }
        break;
      }
      case KEY_LEFT:
      case KEY_UP:
      case KEY_RIGHT:
      case KEY_DOWN: {
        // Both tables are in the order left, up, right, down. KEY_DOWN is 0x28, so its index is 3.
        static constexpr uint16_t kHorizontal[4] = {INPUT_CARET_BACK, INPUT_CARET_UP,
                                                    INPUT_CARET_FORWARD, INPUT_CARET_DOWN};
        // In vertical text the arrows turn with the lines: down goes forward in the text and up
        // goes back, while left and right change the line. Index 3 thus gives INPUT_CARET_FORWARD
        // here and INPUT_CARET_DOWN in horizontal text.
        static constexpr uint16_t kVertical[4] = {INPUT_CARET_DOWN, INPUT_CARET_BACK,
                                                  INPUT_CARET_UP, INPUT_CARET_FORWARD};
        const uint16_t c = (vertical ? kVertical : kHorizontal)[key - KEY_LEFT];
        if (layout->m_keyboardExtend) {
          ExtendByQueuedMove(c, *this);
        } else {
          code = c;
          chosen = true;
        }
        break;
      }
      case KEY_INSERT: {
        // A caret is taken down before the mode changes and drawn again after it. A selected range
        // stays as it is on the screen.
        const bool caret = IsCaretSelection(layout->m_selection);
        if (caret) textengine::HideTextSelection(layout);
        layout->m_overtype = layout->m_overtype ? 0 : 1;
        if (caret) textengine::ShowTextSelection(layout);
        break;
      }
      default:
        break;
    }
  } else if (message == EDIT_CHAR && !(path && key == 13)) {
    // The character ahead is deleted, and the deletion applied, before the typed one is queued,
    // which so takes its place.
    if (layout->m_overtype) {
      QueueTextInput(INPUT_DELETE, *this);
      ApplyTextInput(*this);
    }
    // Code 8 is the backspace, a deletion as well, so the old extent is kept as for the Delete
    // key.
    if (key == 8) keepBounds();
    const textengine::ParagraphRecord* paragraph = ChainHeadOf(*m_block).Record().paragraph.get();
    // On a path, text that is not aligned left can shift as a whole with each character, so the
    // placement cache is cleared.
    if (path && paragraph && paragraph->alignment != textengine::ALIGN_LEFT)
      layout->m_placementCache = 0;
    bool accepted = true;
    // Code 9 is the tab. It is taken only where the run at the caret has tab stops and is
    // otherwise ignored.
    if (key == 9) {
      const CTextRun* run = RunAtCaret(*this);
      accepted = run && run->m_tabs && run->m_tabCount > 0;
    }
    if (accepted) {
      code = textengine::MapTextCodeType(key);
      chosen = true;
    }
  }
  // Stays 0 for keys that were acted on at once or not accepted, so 0 does not always mean
  // failure.
  int16_t result = 0;
  if (chosen) {
    // Counts of 0 and 1 both queue the code once, a count of 3 three times. The result is that of
    // the last one.
    const uint32_t times = repeat > 1 ? repeat : 1;
    for (uint32_t i = 0; i < times; ++i) result = QueueTextInput(code, *this);
  }
  return result;
}

// Ends any keyboard extension, applies pending input and starts a new selection at the point.
// Tracking is on only if a position was found, and TrackMouseSelect and EndMouseSelect depend on
// it.
int16_t CTextEditor::BeginMouseSelect(PointL point) {
  CTextLayout* layout = Layout();
  if (!layout || !m_queue || !m_block) return 0;
  // Cleared first, so a press that hits no frame returns 0 and later moves are ignored.
  m_queue->mouseTracking = 0;
  if (PathTextOf(m_block)) {
    // The characters stand along the path, not in the frame: the nearest one takes the caret.
    LendContext();
    layout->m_tracking = 1;
    if (layout->m_keyboardExtend) EndKeyboardExtend(*this);
    // The capture sends mouse messages here even when the pointer leaves the window, until
    // EndMouseSelect releases it.
    SetCapture(Window());
    ApplyTextInput(*this);
    if (PlaceCaretOnPathText(point, *this)) m_queue->mouseTracking = 1;
    return m_queue->mouseTracking;
  }
  const FrameDescriptor* descriptor = FindChainFrameAt(point, *m_block);
  // Stored even when it is null, so the editor does not go on pointing to the frame of an earlier
  // press.
  m_pointerFrame = descriptor;
  LendContext();
  if (descriptor && descriptor->frame && layout->Context()) {
    layout->m_tracking = 1;
    if (layout->m_keyboardExtend) EndKeyboardExtend(*this);
    SetCapture(Window());
    ApplyTextInput(*this);
    // The old selection leaves the screen before the engine replaces it and draws the new one.
    textengine::HideTextSelection(layout);
    const PointL origin = FrameOrigin(*descriptor);
    TextSelection* selection = nullptr;
    if (textengine::SelectAtPointFor(layout->Context(), descriptor->frame,
                                     geometry::ClampToLong(int64_t(point.x) - origin.x),
                                     geometry::ClampToLong(int64_t(point.y) - origin.y),
                                     textengine::InvertingHighlight(m_context),
                                     &selection) == textengine::ENGINE_OK &&
        selection) {
      TakeSelection(layout, selection);
      // The engine drew the new caret.
      layout->m_selectionShown = 1;
      m_queue->mouseTracking = 1;
    }
  }
  return m_queue->mouseTracking;
}

int16_t CTextEditor::TrackMouseSelect(PointL point) {
  CTextLayout* layout = Layout();
  // Moves without a successful press before them are ignored.
  if (!layout || !m_queue || !m_block || !m_queue->mouseTracking) return 0;
  if (PathTextOf(m_block)) {
    LendContext();
    return ExtendOnPathText(point, *this);
  }
  const FrameDescriptor* descriptor = FindChainFrameAt(point, *m_block);
  // Between frames the selection simply stays as it was, and the drag goes on with the next point
  // inside one.
  if (!descriptor || !descriptor->frame) return 0;
  m_pointerFrame = descriptor;
  LendContext();
  const PointL origin = FrameOrigin(*descriptor);
  TextSelection* selection = nullptr;
  const int16_t r = textengine::ExtendSelectionFor(
      layout->Context(), descriptor->frame, geometry::ClampToLong(int64_t(point.x) - origin.x),
      geometry::ClampToLong(int64_t(point.y) - origin.y), textengine::InvertingHighlight(m_context),
      &selection);
  TakeSelection(layout, selection);
  return r == textengine::ENGINE_OK ? 1 : 0;
}

// Fixes the dragged range as the layout's selection, then reports the attributes found there. A
// click without movement takes the same way.
int16_t CTextEditor::EndMouseSelect(PointL point) {
  CTextLayout* layout = Layout();
  if (!layout || !m_queue || !m_block) return 0;
  int16_t result = 0;
  const bool path = PathTextOf(m_block);
  const FrameDescriptor* descriptor = path ? nullptr : FindChainFrameAt(point, *m_block);
  if (m_queue->mouseTracking && (path || (descriptor && descriptor->frame))) {
    LendContext();
    TextSelection* selection = nullptr;
    if (path) {
      result = ExtendOnPathText(point, *this);
    } else if (textengine::GetDragSelection(layout->Context(), descriptor->frame, &selection) ==
               textengine::ENGINE_OK) {
      TakeSelection(layout, selection);
      result = 1;
    }
    ReleaseCapture();
    ReportCaretAttributes(*this);
    VisitSelectedRunAttributes(*this);
    m_queue->mouseTracking = 0;
    layout->m_tracking = 0;
    layout->m_selectionShown = 1;
  }
  // A style waiting to be applied belonged to the old caret position, so it is dropped however the
  // drag ended.
  m_queue->pendingStyle = nullptr;
  return result;
}

// Acts as a mouse press at the selection's end, so that the steps of ExtendBy can continue it like
// a drag.
void BeginKeyboardExtend(CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  TextInputQueue* queue = editor.Queue();
  CTextBlock* block = editor.Block();
  if (!layout || !queue || !block || !layout->m_selection) return;
  // Applied before the selection is read, since queued codes can move it.
  ApplyTextInput(editor);
  const TextSelection* selection = layout->m_selection;
  const FrameDescriptor* showing = DescriptorShowing(editor, selection->end);
  PointL point{0, 0};
  // An end that is not shown has no point to press on, so no extension begins.
  if (!showing || !PositionPoint(selection->end, *showing, point)) return;
  queue->extensionPoint = PointL{0, 0};
  layout->m_keyboardExtend = 1;
  const FrameDescriptor* descriptor = FindChainFrameAt(point, *block);
  editor.m_pointerFrame = descriptor;
  if (!descriptor || !descriptor->frame) return;
  layout->m_tracking = 1;
  textengine::HideTextSelection(layout);
  const PointL origin = FrameOrigin(*descriptor);
  TextSelection* anchored = nullptr;
  if (textengine::SelectAtPointFor(layout->Context(), descriptor->frame,
                                   geometry::ClampToLong(int64_t(point.x) - origin.x),
                                   geometry::ClampToLong(int64_t(point.y) - origin.y),
                                   textengine::InvertingHighlight(editor.RenderContext()),
                                   &anchored) == textengine::ENGINE_OK &&
      anchored) {
    TakeSelection(layout, anchored);
    layout->m_selectionShown = 1;
    // The pair saved here is where ExtendBy finds the moving end at its first step; each
    // successful step then overwrites it.
    textengine::SavePositionPair(layout->Context(), descriptor->frame, anchored,
                                 layout->m_extensionAnchor[0], layout->m_extensionAnchor[1]);
  }
}

namespace {

// The common end of both extension steps: the moving end (held in the anchor pair) moved by
// the step, then the drag extended to its point.
template <typename Step>
void ExtendBy(CTextEditor& editor, Step step) {
  CTextLayout* layout = editor.Layout();
  TextInputQueue* queue = editor.Queue();
  CTextBlock* block = editor.Block();
  textengine::TextFrame* frame = editor.Frame();
  if (!layout || !queue || !block || !frame || !layout->m_selection) return;
  ApplyTextInput(editor);
  // Both ends of the selection on the screen are noted as saved positions, because the step below
  // works on the layout's selection and would otherwise lose them.
  uint8_t present[2][61] = {};
  if (textengine::SavePositionPair(layout->Context(), frame, layout->m_selection, present[0],
                                   present[1]) != textengine::ENGINE_OK)
    return;
  // The move works on a selection that is not on the screen.
  const int16_t shown = layout->m_selectionShown;
  layout->m_selectionShown = 0;
  TextSelection* moving = nullptr;
  bool moved = false;
  // The moving end becomes the layout's selection for a moment, so that step can use the ordinary
  // caret moves on it.
  if (textengine::SetSelectionFromPositions(layout->Context(), layout->m_extensionAnchor[0],
                                            layout->m_extensionAnchor[1],
                                            &moving) == textengine::ENGINE_OK &&
      moving) {
    TakeSelection(layout, moving);
    moved = step(layout);
  }
  PointL point{0, 0};
  bool hasPoint = false;
  if (moved && layout->m_selection) {
    // A copy, since the layout's selection is set back below while this position is still needed.
    const TextSelection now = *layout->m_selection;
    textengine::SavePositionPair(layout->Context(), frame, &now, layout->m_extensionAnchor[0],
                                 layout->m_extensionAnchor[1]);
    const FrameDescriptor* showing = DescriptorShowing(editor, now.end);
    hasPoint = showing && PositionPoint(now.end, *showing, point);
  }
  TextSelection* restored = nullptr;
  // The visible range has to be back before the extension, which starts from the current
  // selection.
  if (textengine::SetSelectionFromPositions(layout->Context(), present[0], present[1], &restored) ==
      textengine::ENGINE_OK)
    TakeSelection(layout, restored);
  layout->m_selectionShown = shown;
  // If the step did not move, or its end is not shown, the selection stays as it was restored.
  if (!hasPoint) return;
  // EndKeyboardExtend uses this point to find the frame in which the drag ended.
  queue->extensionPoint = point;
  const FrameDescriptor* descriptor = FindChainFrameAt(point, *block);
  editor.m_pointerFrame = descriptor;
  if (!descriptor || !descriptor->frame) return;
  const PointL origin = FrameOrigin(*descriptor);
  TextSelection* extended = nullptr;
  // From here on it is an ordinary drag to the new point, and the engine changes the highlight on
  // the screen.
  textengine::ExtendSelectionFor(layout->Context(), descriptor->frame,
                                 geometry::ClampToLong(int64_t(point.x) - origin.x),
                                 geometry::ClampToLong(int64_t(point.y) - origin.y),
                                 textengine::InvertingHighlight(editor.RenderContext()), &extended);
  TakeSelection(layout, extended);
}

}  // namespace

// For End and Home, which the engine moves directly; a result of 0 from MoveCaret means success.
void ExtendByMove(int16_t kind, CTextEditor& editor) {
  ExtendBy(editor, [kind](CTextLayout* layout) {
    return textengine::MoveCaret(layout->Context(), layout->m_selection, kind) == 0;
  });
}

void ExtendByQueuedMove(uint16_t code, CTextEditor& editor) {
  ExtendBy(editor, [code, &editor](CTextLayout* layout) {
    // Held by value for the comparison after the input has been applied. At the end of the text a
    // move can be queued and yet change nothing, and that must not count as a step.
    const TextSelection before = *layout->m_selection;
    if (QueueTextInput(code, editor) == 0) return false;
    // The queue is emptied at once, because ExtendBy reads the new position right after this
    // returns.
    ApplyTextInput(editor);
    return layout->m_selection && !(*layout->m_selection == before);
  });
}

// Takes the range dragged so far as the selection and clears the drag and extension flags.
// HandleKey calls it when shift is up, and BeginMouseSelect before a new press.
void EndKeyboardExtend(CTextEditor& editor) {
  CTextLayout* layout = editor.Layout();
  TextInputQueue* queue = editor.Queue();
  CTextBlock* block = editor.Block();
  if (!layout || !queue || !block) return;
  const FrameDescriptor* descriptor = FindChainFrameAt(queue->extensionPoint, *block);
  // If no frame lies under the last point, the selection already in the layout is kept and the
  // flags are cleared all the same.
  if (descriptor && descriptor->frame && layout->m_tracking) {
    TextSelection* selection = nullptr;
    if (textengine::GetDragSelection(layout->Context(), descriptor->frame, &selection) ==
        textengine::ENGINE_OK)
      TakeSelection(layout, selection);
  }
  layout->m_tracking = 0;
  layout->m_selectionShown = 1;
  if (layout->m_selection) textengine::NormaliseSelection(layout->m_selection);
  ReportCaretAttributes(editor);
  queue->pendingStyle = nullptr;
  layout->m_keyboardExtend = 0;
}

CTextBlock* FindBlockAtPoint(PointL point, CTextEditor& editor) {
  CTextBlock* block = editor.Block();
  if (!block) return nullptr;
  // A point outside the chain's blocks falls back to the edited block, so null is returned only
  // when the editor has no block.
  if (CTextBlock* found = FindChainBlockAt(point, block->ChainCell())) return found;
  return block;
}

// Moves a running session to another block with the same window, context and queue. Unlike
// BeginTextEditing it makes no run for an empty text, so without runs no selection is set here.
void RetargetEditor(CTextBlock* block, CTextEditor& editor) {
  // Window() reads the layout of the current block, so it must be asked before the block is
  // exchanged.
  const HWND window = editor.Window();
  if (!block) return;
  editor.m_block = block;
  if (!block->EnsureLayout()) return;
  CTextLayout* layout = block->Layout();
  layout->SetRenderContext(editor.RenderContext());
  ResetLayoutForEditing(*layout, window, block);
  if (TextInputQueue* queue = editor.Queue()) {
    // Codes not yet applied are discarded and not carried into the new block. A caller who wants
    // them in the old one applies them first.
    queue->count = 0;
    queue->typingStyle = nullptr;
    queue->pendingStyle = nullptr;
    queue->extensionPoint = PointL{0, 0};
    queue->mouseTracking = 0;
    queue->batchActive = 0;
    queue->rangeFrame = nullptr;
  }
  SetTimer(window, TIMER_CARET_BLINK, kCaretBlinkPeriod, nullptr);
  textengine::TextFrame* frame = editor.Frame();
  // The runs are counted at the head of the chain, where NewListedRun keeps them.
  const TextRecord& head = ChainHeadOf(*block).Record();
  if (frame && head.runs && head.runs->Count() > 0) {
    TextSelection* selection = nullptr;
    if (textengine::QueryTextPosition(layout->Context(), frame, 0, 0, textengine::HIT_WHOLE_TEXT,
                                      &selection) == textengine::ENGINE_OK &&
        selection) {
      layout->m_selection = selection;
      textengine::MoveCaret(layout->Context(), selection, textengine::CARET_FRAME_START);
      // Read after the caret has moved, so typing takes up the style at the start of the new
      // frame.
      if (TextInputQueue* queue = editor.Queue()) queue->typingStyle = RunAtCaret(editor);
    }
  }
  textengine::ShowTextSelection(layout);
}

}  // namespace text
