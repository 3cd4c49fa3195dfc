/*
 * Puts the clipboard's drawing inside the one selected symbol by making it the tile of that
 * symbol's fill. The command checks selection and clipboard, has the tool read the data and makes
 * it the view's tool. A drag then moves the picture over the container as a box, with a preview
 * once the pointer rests; a click centres it. Both end in Finish, which records undo, builds and
 * applies the fill and goes back to the default tool. Picture and container are held from Prepare
 * on, and Centre must run before an offset is worked out.
 */
#include "tools/pasteinside.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "app/commandmaps.h"
#include "app/editcommands.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/rectshape.h"
#include "document/symbolfill.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "document/walksteps.h"
#include "foundation/statecontext.h"
#include "framework/tool.h"
#include "geometry/matrix.h"
#include "graphics/colorrecord.h"
#include "graphics/currentattributes.h"
#include "graphics/interiorfill.h"
#include "graphics/rendercontext.h"
#include "ole/clipboard.h"
#include "ole/paste.h"
#include "tools/feedback.h"
#include "tools/runstate.h"

namespace tools {

using document::CSelection;
using document::CSymbol;
using foundation::SharedRef;
using geometry::BoundsL;
using geometry::PointL;

namespace {

// The box and the preview are each drawn and taken away with the same pen, as the second drawing
// has to match the first.
constexpr int16_t kBoxPen = 3;
constexpr int16_t kPreviewPen = 2;

// What this file keeps for the run, in the program's state.
struct PasteInsideKept : framework::CStatePart {
  // The tile offsets of the last paste, in page units (the fill keeps them in percent).
  double offsetX = 0;
  double offsetY = 0;
  std::unique_ptr<CPasteInsideTool> tool;
  std::unique_ptr<CPasteInsideCommand> command;
};

PasteInsideKept& Kept() {
  return RunState<PasteInsideKept>(RunPart::kPasteInside);
}

std::unique_ptr<CPasteInsideTool>& Tool() {
  return Kept().tool;
}
std::unique_ptr<CPasteInsideCommand>& Command() {
  return Kept().command;
}

// Text and pictures take a paste whatever their outline; other symbols need a closed shape, which
// has an inside to fill.
bool CanHoldPaste(const CSymbol* symbol) {
  switch (document::GetSymbolType(symbol)) {
    case document::SYMTYPE_METAFILE:
    case document::SYMTYPE_TEXT:
      return true;
    default:
      return document::IsShapeClosed(document::GetShapeOfShapeSymbol(symbol));
  }
}

// The sum is taken in 64 bits, so that two large coordinates cannot overflow. Halves are cut
// towards zero: Mid(0, 3) is 1 and Mid(-3, 0) is -1.
int32_t Mid(int32_t a, int32_t b) {
  return int32_t((int64_t{a} + b) / 2);
}

// The lower end is INT32_MIN + 1, so that a result can also be negated without overflow.
int32_t Clamp32(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, INT32_MIN + 1, INT32_MAX));
}

// Percent of the extent, in the range of the fill's word.
int16_t Percent(double offset, int32_t extent) {
  // No extent means no percentage, and no division by zero. Otherwise an offset of 50 on an extent
  // of 200 gives 25, and one of 1000000 on 10 is held at 32767.
  if (extent <= 0) return 0;
  const int32_t whole = Clamp32(std::llround(offset));
  return int16_t(
      std::clamp<int32_t>(geometry::MulDivRound(whole, 100, extent), INT16_MIN, INT16_MAX));
}

}  // namespace

// Only asks whether native data is there, which is enough for enabling the command; whether the
// data can be read shows in Prepare.
bool CanPasteInside(const CSelection* selection) {
  if (!selection || document::CountSelected(*selection) != 1) return false;
  ole::CClipboard* clipboard = ole::GetClipboard();
  if (!clipboard || !clipboard->HasNativeData()) return false;
  return CanHoldPaste(document::GetFirst(*selection));
}

CPasteInsideTool::CPasteInsideTool() = default;

CPasteInsideTool::~CPasteInsideTool() {
  // The timer belongs to the window and would outlive the tool, so it is stopped while there is
  // still a window to ask.
  if (m_timerSet && View() && View()->Window()) KillTimer(View()->Window(), kPasteInsideTimer);
}

// Null both when no picture is held and when the symbol held is of another type, so one test in
// the callers covers both.
const document::CMetafileSymbol* CPasteInsideTool::Picture() const {
  return dynamic_cast<const document::CMetafileSymbol*>(m_picture.Get());
}

// Drops what an earlier paste left before it checks anything, so that a failure cannot leave an
// old picture paired with a new container. The pasted symbols become the children of one picture
// symbol, which can then be moved as a whole by its transform.
bool CPasteInsideTool::Prepare(CSelection& selection) {
  ClearPending();
  m_picture.Release();
  m_container.Release();
  if (document::CountSelected(selection) != 1) return false;
  ole::CClipboard* clipboard = ole::GetClipboard();
  if (!clipboard) return false;
  document::SymbolList pasted;
  // The clipboard's data is read whole or not at all.
  if (!ole::PasteClipboardObjects(pasted, *clipboard) || pasted.IsEmpty()) return false;
  auto* picture = new (std::nothrow) document::CMetafileSymbol(pasted);
  if (!picture) return false;
  m_picture = SharedRef<CSymbol>(picture);
  m_container.Share(document::GetFirst(selection));
  return m_container.Get() != nullptr;
}

BoundsL CPasteInsideTool::PictureBounds() const {
  return m_picture ? m_picture->GetShapeBounds() : BoundsL{0, 0, 0, 0};
}

void CPasteInsideTool::Attach() {
  CTool::Attach();
  m_dragOffset.matrix = geometry::IdentityTransformRecord().matrix;
}

// ClearPending needs the view to stop the timer, so it comes before the base detaches.
void CPasteInsideTool::Detach() {
  ClearPending();
  m_picture.Release();
  m_container.Release();
  CTool::Detach();
}

void CPasteInsideTool::Activate(HWND window) {
  framework::ToolState& state = framework::GetToolState();
  state.initialHintId = state.currentHintId = kPasteInsideHints[0];
  state.pressedHintId = kPasteInsideHints[0];
  state.draggingHintId = kPasteInsideHints[1];
  state.idleHintId = kPasteInsideHints[2];
  state.toolHelpId = kPasteInsideHelp;
  SelectTool(this, window);
  // The tool makes sense only with a paste waiting. The view is asked for its selected tool again,
  // because it is to go back only if this tool is still the one selected.
  if (!Pending() && View() && View()->SelectedTool() == this) View()->RestoreDefaultTool();
}

// Moves the picture's middle onto the container's and sets how far a drag may go. With a container
// from 0 to 100 and a picture from 20 to 40, dx is 50 - 30 = 20, the picture then spans 40 to 60
// and the limits are -10 and 110. A second call finds dx and dy 0 and moves nothing.
void CPasteInsideTool::Centre() {
  if (!m_picture || !m_container) return;
  // Text and pictures by what they draw; shapes by their outline.
  m_containerBounds = document::GetSymbolType(m_container.Get()) == document::SYMTYPE_GROUP
                          ? m_container->GetShapeBounds()
                          : m_container->GetBounds();
  const BoundsL picture = PictureBounds();
  const int64_t dx = int64_t{Mid(m_containerBounds.left, m_containerBounds.right)} -
                     Mid(picture.left, picture.right);
  const int64_t dy = int64_t{Mid(m_containerBounds.top, m_containerBounds.bottom)} -
                     Mid(picture.top, picture.bottom);
  if (dx || dy) {
    geometry::TransformRecord move;
    move.matrix = m_picture->GetTransform().matrix;
    move.matrix.dx += double(dx);
    move.matrix.dy += double(dy);
    if (CSymbol* own = m_picture.Mutable()) {
      own->SetTransform(move);
      own->MarkModified();
    }
  }
  // A container without extent still gives a drag range.
  if (m_containerBounds.right == m_containerBounds.left) ++m_containerBounds.right;
  // The widened bounds also serve Finish as the extent that the offsets are taken in percent of.
  if (m_containerBounds.bottom == m_containerBounds.top) ++m_containerBounds.bottom;
  const BoundsL placed = PictureBounds();
  const int32_t halfWidth = Clamp32((int64_t{placed.right} - placed.left) / 2);
  const int32_t halfHeight = Clamp32((int64_t{placed.bottom} - placed.top) / 2);
  // The limits are for the picture's middle: half its size beyond the container's edge, the
  // picture just touches the container from outside.
  m_dragLimits = {Clamp32(int64_t{m_containerBounds.left} - halfWidth),
                  Clamp32(int64_t{m_containerBounds.top} - halfHeight),
                  Clamp32(int64_t{m_containerBounds.right} + halfWidth),
                  Clamp32(int64_t{m_containerBounds.bottom} + halfHeight)};
}

// Relies on Centre having put the picture's middle on the container's, so that the distance from
// that middle to the point is the whole move. With limits -10 to 110 and a container from 0 to
// 100, x = 300 is held at 110 and dx becomes 60.
void CPasteInsideTool::OffsetFromPoint(PointL point) {
  const int32_t x = std::clamp(point.x, m_dragLimits.left, m_dragLimits.right);
  const int32_t y = std::clamp(point.y, m_dragLimits.top, m_dragLimits.bottom);
  m_dragOffset.matrix = geometry::IdentityTransformRecord().matrix;
  m_dragOffset.matrix.dx =
      double(int64_t{x} - Mid(m_containerBounds.left, m_containerBounds.right));
  m_dragOffset.matrix.dy =
      double(int64_t{y} - Mid(m_containerBounds.top, m_containerBounds.bottom));
}

// Draws the box at the current offset; a second call at the same offset takes it away. The offset
// must therefore not change while a box is shown.
void CPasteInsideTool::DrawBox() {
  if (!View() || !m_picture) return;
  BoundsL box = PictureBounds();
  box = geometry::TransformRectBounds(box, m_dragOffset.matrix);
  DrawShapeFeedback(View(), nullptr, &box, kBoxPen);
}

// Draws the pasted symbols where a release of the mouse would put them, using the same composition
// of transforms as Finish. m_previewCount records how many were reached, which is what
// ErasePreview needs to undo a pass that was cut short.
void CPasteInsideTool::DrawPreview() {
  framework::CToolView* view = View();
  const document::CMetafileSymbol* picture = Picture();
  if (!view || !view->context || !picture) return;
  m_previewRunning = true;
  graphics::CRenderContext& ctx = *view->context;
  geometry::TransformRecord placed;
  geometry::ComposeTransforms(picture->GetTransform(), m_dragOffset, placed);
  SelectFeedbackPen(view, kPreviewPen);
  if (ctx.PushTransformRecord(placed)) {
    for (auto* n = picture->Children().GetHeadPosition(); n; n = document::SymbolList::Next(n)) {
      // The pass stops as soon as input waits, so that a large drawing never holds the drag up.
      MSG msg;
      // PM_NOREMOVE leaves the message in the queue for the normal loop to handle.
      if (PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE | PM_NOYIELD)) break;
      const CSymbol* symbol = n->data.Get();
      if (!symbol) continue;
      // Counted before the transform is pushed, even if the push fails; ErasePreview counts down
      // at the same place, so that the two walks stay in step.
      ++m_previewCount;
      const document::CShape* shape = document::GetShapeOfShapeSymbol(symbol);
      if (ctx.PushTransformRecord(symbol->GetTransform())) {
        if (shape) {
          shape->Draw(ctx, 0);
        } else {
          // A symbol without a shape of its own is stood for by its bounding rectangle.
          ctx.DrawRectangle(symbol->GetShapeBounds());
        }
        ctx.PopTransform();
      }
    }
    ctx.PopTransform();
  }
  m_previewRunning = false;
}

// Takes the preview away by drawing the same symbols again, in the same order and at the same
// offset: if 120 of 500 were drawn before input came, the first 120 are drawn once more. Unlike
// the drawing pass it does not stop for input, since a half-erased preview would stay on the
// screen.
void CPasteInsideTool::ErasePreview() {
  framework::CToolView* view = View();
  const document::CMetafileSymbol* picture = Picture();
  if (m_previewCount <= 0 || !view || !view->context || !picture) {
    m_previewCount = 0;
    KillPreviewTimer();
    return;
  }
  m_previewRunning = true;
  graphics::CRenderContext& ctx = *view->context;
  geometry::TransformRecord placed;
  geometry::ComposeTransforms(picture->GetTransform(), m_dragOffset, placed);
  SelectFeedbackPen(view, kPreviewPen);
  if (ctx.PushTransformRecord(placed)) {
    for (auto* n = picture->Children().GetHeadPosition(); n && m_previewCount > 0;
         n = document::SymbolList::Next(n)) {
      const CSymbol* symbol = n->data.Get();
      if (!symbol) continue;
      --m_previewCount;
      const document::CShape* shape = document::GetShapeOfShapeSymbol(symbol);
      if (ctx.PushTransformRecord(symbol->GetTransform())) {
        if (shape) {
          shape->Draw(ctx, 0);
        } else {
          ctx.DrawRectangle(symbol->GetShapeBounds());
        }
        ctx.PopTransform();
      }
    }
    ctx.PopTransform();
  }
  m_previewCount = 0;
  m_previewRunning = false;
  KillPreviewTimer();
}

void CPasteInsideTool::SetPreviewTimer() {
  if (!View() || !View()->Window()) return;
  // Setting a timer with the same window and id replaces the running one, so each move starts the
  // wait anew and the preview comes only after the pointer has rested for the double-click time.
  SetTimer(View()->Window(), kPasteInsideTimer, GetDoubleClickTime(), nullptr);
  m_timerSet = true;
}

void CPasteInsideTool::KillPreviewTimer() {
  if (m_timerSet && View() && View()->Window()) KillTimer(View()->Window(), kPasteInsideTimer);
  m_timerSet = false;
}

int16_t CPasteInsideTool::OnTimer(HWND window, uint16_t timerId) {
  if (CTool::OnTimer(window, timerId)) return 1;
  if (timerId != kPasteInsideTimer) return 0;
  // A window timer repeats until it is killed; one tick is enough here, and the next move sets it
  // again.
  KillPreviewTimer();
  // With symbols already on the screen another pass would take them away instead of adding them.
  if (m_dragging && m_previewCount == 0) DrawPreview();
  return 1;
}

void CPasteInsideTool::OnDrag(int16_t phase) {
  if (!Pending()) {
    CTool::OnDrag(phase);
    return;
  }
  const PointL at = framework::GetDragState().tracked;
  switch (phase) {
    case framework::DRAG_BEGIN:
      // Must come before OffsetFromPoint, which reads the container bounds and drag limits set
      // here.
      Centre();
      m_last = at;
      OffsetFromPoint(at);
      m_dragging = true;
      SetPreviewTimer();
      DrawBox();
      m_boxShown = true;
      break;
    case framework::DRAG_MOVE:
      if (!m_dragging || (at.x == m_last.x && at.y == m_last.y)) break;
      // The preview goes while the old offset still holds. ErasePreview also kills the timer, so
      // the timer is set after it and not before.
      ErasePreview();
      SetPreviewTimer();
      // The old box is taken away before OffsetFromPoint changes where DrawBox draws.
      if (m_boxShown) DrawBox();
      OffsetFromPoint(at);
      DrawBox();
      m_boxShown = true;
      m_last = at;
      break;
    case framework::DRAG_END:
      if (!m_dragging) break;
      KillPreviewTimer();
      ErasePreview();
      if (m_boxShown) DrawBox();
      m_boxShown = false;
      m_dragging = false;
      // The base ends its drag before Finish switches to another tool; the return keeps it from
      // getting the same phase twice.
      CTool::OnDrag(phase);
      Finish();
      return;
    default:
      break;
  }
  CTool::OnDrag(phase);
}

// A click without a drag places the picture centred: the offset is identity, so Finish adds no
// move to the one Centre made.
void CPasteInsideTool::OnClick() {
  if (!Pending()) return;
  Centre();
  m_dragOffset.matrix = geometry::IdentityTransformRecord().matrix;
  Finish();
}

void CPasteInsideTool::OnDoubleClick() {}

void CPasteInsideTool::OnCancel() {
  if (m_dragging) {
    // The feedback is drawn away while the count and flags still tell what is on the screen;
    // ClearPending only forgets them.
    ErasePreview();
    if (m_boxShown) DrawBox();
    m_boxShown = false;
    m_dragging = false;
  }
  ClearPending();
  if (View()) View()->RestoreDefaultTool();
}

void CPasteInsideTool::PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) {
  CTool::PaintFeedback(view, ctx);
  // The repaint erased the preview; the box is drawn again.
  if (view == View()) {
    // With the count left standing, the next ErasePreview would draw the symbols back instead of
    // removing them.
    m_previewCount = 0;
    if (ctx && m_dragging && m_boxShown) DrawBox();
  }
}

void CPasteInsideTool::SuspendFeedback(int16_t erase) {
  if (m_dragging && erase) {
    ErasePreview();
    if (m_boxShown) DrawBox();
    // With the flag cleared, the next move draws a new box without first trying to take the old
    // one away.
    m_boxShown = false;
  }
  CTool::SuspendFeedback(erase);
}

int16_t CPasteInsideTool::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                      framework::CEventRouter* sender) {
  // Another command ends the paste: the view goes back to its default tool, which takes it.
  if (code == framework::EVT_EXECUTE && id != CMD_PASTE_INSIDE && View() && IsCurrent()) {
    // Cancelling may have made another tool current, and that one then gets the event. The test
    // against this tool keeps the call from coming back here without end.
    OnCancel();
    if (framework::CToolBase* now = framework::GetCurrentTool(); now && now != this)
      return now->EventPart().HandleEvent(id, code, control, sender);
    return 0;
  }
  // The high byte of a command id is its group.
  if (id / 256 == app::EditCommandGroup) return app::ExecuteEditCommand(this, id, code);
  return CTool::HandleEvent(id, code, control, sender);
}

// Resets the drag without drawing, so feedback on the screen has to be erased before. The picture
// and container stay held, which Finish relies on when it calls this halfway through.
void CPasteInsideTool::ClearPending() {
  KillPreviewTimer();
  m_previewCount = 0;
  m_dragging = false;
  m_boxShown = false;
}

// Turns the placed picture into a fill and gives it to the selected symbol. The early returns all
// lie before the marks and feedback are suspended, so that each suspension meets its resumption at
// the end.
void CPasteInsideTool::Finish() {
  framework::CToolView* view = View();
  if (!view || !m_picture || !m_container) return;
  CSymbol* picture = m_picture.Mutable();
  if (!picture) return;
  if (!geometry::IsIdentityTransformRecord(m_dragOffset)) {
    geometry::TransformRecord placed;
    geometry::ComposeTransforms(picture->GetTransform(), m_dragOffset, placed);
    picture->SetTransform(placed);
    picture->MarkModified();
  }
  // The offset is now part of the picture's transform and would count twice if it stayed.
  m_dragOffset.matrix = geometry::IdentityTransformRecord().matrix;
  ClearPending();
  CSelection& selection = view->selection;
  CSelection* marks = view->SuspendSelectionMarks();
  SuspendFeedback(0);
  // Undo has to record the symbols before the new fill reaches them.
  app::RecordUndoBySymbolState(selection, document::UNDO_STYLE_CHANGE);
  // The fill the container has now, or the program's current fill.
  const graphics::CInteriorFill* present = m_container->GetAttr3();
  // Declared out here because present may point to it until the end of the method.
  const graphics::CSolidFill white(graphics::MakeRgbColor(255, 255, 255));
  if (!present) present = graphics::HeldFill(foundation::CurrentFillContext());
  if (!present) present = &white;
  document::CSymbolFill fill;
  if (const graphics::ColorSpec* colour = present->GetForeColor()) fill.SetBackColor(*colour);
  switch (present->Kind()) {
    case graphics::FILLKIND_PATTERN: {
      const auto* pattern = dynamic_cast<const graphics::CPatternFill*>(present);
      fill.opaque = pattern && (pattern->Flags() & graphics::PATTERNFLAG_OPAQUE) ? 1 : 0;
      break;
    }
    case graphics::FILLKIND_NONE:
      fill.opaque = 0;
      break;
    default:
      fill.opaque = 1;
      break;
  }
  const BoundsL pasted = PictureBounds();
  BoundsL around = pasted;
  if (present->Kind() == graphics::FILLKIND_GRADIENT) {
    // A gradient cannot be the tile's background colour: the tile gets a rectangle of it
    // over the container, behind the pasted symbols.
    // The rectangle in the picture's own coordinates, so that it stands on the container.
    geometry::AffineMatrix inverse;
    // The rectangle becomes a child of the picture and so goes through its transform. If that
    // moves by 20, a container from 0 to 100 gives a rectangle from -20 to 80, which the picture
    // puts back on 0 to 100.
    geometry::InvertMatrix(inverse, picture->GetTransform().matrix);
    auto* rect = new (std::nothrow)
        document::CRectShape(geometry::TransformRectBounds(m_containerBounds, inverse));
    auto* back = rect ? new (std::nothrow) document::CGroupSymbol(rect) : nullptr;
    auto* members = dynamic_cast<document::CMetafileSymbol*>(picture);
    if (back && members) {
      back->SetAttr3(present, 0);
      SharedRef<CSymbol> held(back);
      document::SymbolList& children = members->EditChildren();
      (void)children.InsertRefBefore(children.GetHeadPosition(), held);
      picture->MarkModified();
    } else if (!back) {
      // Without a group nothing has taken the rectangle over; deleting null does nothing.
      delete rect;
    }
    // The rectangle now supplies the background, so the tile's own colour is switched off and its
    // bounds grow to take in the container.
    fill.opaque = 0;
    geometry::UnionBounds(pasted, m_containerBounds, around);
  }
  // The tile is centred on what it holds; the offset puts that centre where it was placed.
  Kept().offsetX =
      double(Mid(around.left, around.right)) - Mid(m_containerBounds.left, m_containerBounds.right);
  Kept().offsetY =
      double(Mid(around.top, around.bottom)) - Mid(m_containerBounds.top, m_containerBounds.bottom);
  // With a container from 0 to 200 and a picture from 120 to 180, the middles are 100 and 150, so
  // the offset is 50 and the fill gets 25 percent. With a gradient the tile spans 0 to 200 and the
  // offset is 0.
  fill.tile.offsetX = Percent(Kept().offsetX, m_containerBounds.right - m_containerBounds.left);
  fill.tile.offsetY = Percent(Kept().offsetY, m_containerBounds.bottom - m_containerBounds.top);
  // If no sample can be made of the picture, the symbols keep their fill, and the steps below
  // still put the view back in order.
  if (document::SetSymbolFillSample(picture, fill)) {
    document::EnumSelection(
        [&](CSelection& s, const CSymbol*) -> int16_t {
          CSymbol* own = document::ReplaceCurrentSymbol(s);
          if (!own) return 0;
          own->SetAttr3(&fill, 0);
          own->MarkModified();
          return 0;
        },
        selection);
  }
  selection.Commit();
  // Read before the container is released; it stands in when the selection's bounds have no width.
  const BoundsL area = m_container->GetBounds();
  view->InvalidateChangedArea(
      selection.selBounds.left < selection.selBounds.right ? selection.selBounds : area, 0);
  m_container.Release();
  m_picture.Release();
  view->RestoreDefaultTool();
  ResumeFeedback(0);
  view->ResumeSelectionMarks(marks);
  foundation::SelectionStateContext().NotifyChange(nullptr);
}

int16_t CPasteInsideCommand::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                         framework::CEventRouter*) {
  if (id != CMD_PASTE_INSIDE) return 0;
  CPasteInsideTool* tool = Tool().get();
  // Answered before the other checks, so that the check mark shows whatever the clipboard holds by
  // then.
  if (code == framework::EVT_QUERY_CHECKED) return tool && framework::IsCurrentTool(tool) ? 1 : 0;
  if (code != framework::EVT_QUERY && code != framework::EVT_EXECUTE) return 0;
  document::CViewRecord* record = document::GetActiveView();
  framework::CToolView* view = framework::GetActiveToolView();
  if (!record || !view || !tool || !CanPasteInside(&record->selection)) return 0;
  if (code == framework::EVT_QUERY) return 1;
  // Choosing the command again while its tool is current cancels the paste.
  if (framework::IsCurrentTool(tool)) {
    tool->OnCancel();
    return 1;
  }
  // The data must be in place before the tool is set, since Activate goes back to the default tool
  // when no paste is waiting.
  if (!tool->Prepare(record->selection)) return 0;
  view->SetTool(tool, 1);
  return 1;
}

// Does nothing when already installed. The binding holds a plain pointer to the command, which
// therefore has to live until RemovePasteInside unbinds it.
void InstallPasteInside() {
  if (Tool()) return;
  Tool() = std::make_unique<CPasteInsideTool>();
  Command() = std::make_unique<CPasteInsideCommand>();
  app::BindCommandTarget(app::CommandTarget::kPasteInsideCommand, Command().get());
}

void RemovePasteInside() {
  if (!Tool()) return;
  // The target is cleared only if it is still this command, so that a later binding by others
  // survives.
  if (app::BoundCommandTarget(app::CommandTarget::kPasteInsideCommand) == Command().get())
    app::BindCommandTarget(app::CommandTarget::kPasteInsideCommand, nullptr);
  // The current tool must not point to an object that the next lines destroy.
  if (framework::GetCurrentTool() == Tool().get()) framework::SetCurrentTool(nullptr);
  Tool().reset();
  Command().reset();
}

// Null before InstallPasteInside and again after RemovePasteInside; ownership stays with the run's
// state.
CPasteInsideTool* ProgramPasteInsideTool() {
  return Tool().get();
}

}  // namespace tools
