/*
 * Drives the alignment of a text along a curve, from mouse, keyboard, timers and commands. A click
 * starts a wait that ends either in a moved start point or, on a second click, in the end of the
 * alignment. While a fit is attached, user input is snapped into the path record, taken over as
 * the kept point or as settings, and then handed to the refit with undo. Feedback is drawn in XOR,
 * so flags remember what is on screen and every erase is a second draw of the same thing.
 * AttachFit and DetachFit bracket the fit state; outside them the fit branches do nothing or fall
 * back to the base tool.
 */
#include "tools/textpathtool.h"

#include "app/editcommands.h"
#include "document/groupsymbol.h"
#include "document/symbol.h"
#include "document/textsymbol.h"
#include "document/viewrecord.h"
#include "foundation/alloc.h"
#include "framework/tool.h"
#include "graphics/marklist.h"
#include "graphics/rendercontext.h"
#include "text/textblock.h"
#include "text/textrecord.h"
#include "tools/creationtool.h"
#include "tools/modetable.h"
#include "tools/pathfeedback.h"
#include "tools/runstate.h"
#include "win/user.h"

namespace tools {

namespace {

// What this file keeps for the run, in the program's state.
struct TextPathToolKept : framework::CStatePart {
  // The tool whose click timer runs (one click waits at a time).
  CTextPathTool* waiting = nullptr;
  // The tool whose refit timer runs.
  CTextPathTool* refitting = nullptr;
};

// State for the run rather than for one tool: timer procedures are plain functions without a tool
// argument, so they find their tool here.
TextPathToolKept& Kept() {
  return RunState<TextPathToolKept>(RunPart::kTextPathTool);
}

// The timer has no window, so Windows ignores the id passed to SetTimer and returns one of its
// own. That returned id is compared here, and a late message from a killed timer matches no
// waiting tool.
void CALLBACK ClickTimerProc(HWND, UINT, UINT id, DWORD) {
  if (Kept().waiting && Kept().waiting->PendingTimer() == id) Kept().waiting->OnClickTimer();
}

void CALLBACK RefitTimerProc(HWND, UINT, UINT id, DWORD) {
  if (Kept().refitting && Kept().refitting->RefitTimer() == id) Kept().refitting->OnRefitTimer();
}

// The anchor's mark: the feedback mark of alignment points.
constexpr int16_t kAnchorMarkKind = 17;

}  // namespace

// Kept() holds raw pointers to the tool, and the timer procedures call through them. Killing both
// timers also clears those pointers, which would otherwise outlive the tool.
CTextPathTool::~CTextPathTool() {
  KillClickTimer();
  KillRefitTimer();
  graphics::DestroyCursorHandle(m_cursor);
}

// The path is held by a plain pointer, so the caller keeps it alive. Change it while the feedback
// is off, because ErasePathFeedback removes the old drawing by drawing m_path again. Giving an
// explicit path leaves a wireframe bit already set: flags 0x40 become 0x48, and going back to the
// text's own path gives 0x40.
void CTextPathTool::SetPath(const document::CSymbol* path, bool explicitPath) {
  m_path = path;
  m_flags = uint8_t(explicitPath ? (m_flags | TEXTPATH_EXPLICIT_PATH)
                                 : (m_flags & ~TEXTPATH_EXPLICIT_PATH));
  // The text's own path shows as a wireframe while the tool works on it.
  if (path && !explicitPath) m_flags |= TEXTPATH_WIREFRAME;
}

void DrawTextPathFeedback(CTextPathTool& tool) {
  DrawPathFeedback(tool.View(), tool.Path());
}

void CTextPathTool::Activate(HWND window) {
  ActivateInMode(this, window, kTextAlongCurveMode);
  // The flag guards against a second activation: drawing the path twice in XOR would take it off
  // the screen.
  if (!m_feedbackShown && m_path && View()) {
    DrawTextPathFeedback(*this);
    m_feedbackShown = true;
  }
}

void CTextPathTool::Release() {
  // The right button hands the input to the mouse menu for a while: the fit stays for the
  // menu's commands.
  if (!View() || !View()->Tracker().SecondaryMode()) DetachFit();
  // A click still waiting is dropped here, so its start point move does not happen.
  KillClickTimer();
  ErasePathFeedback();
  ReleaseTool(this);
}

// The rectangle is overwritten before the timer is tested, so after a double click it holds the
// place of the second click.
void CTextPathTool::OnClick() {
  const geometry::PointL p = framework::GetDragState().tracked;
  m_clickRect = {p.x, p.y, p.x, p.y};
  if (m_timer) {
    // The second click within the wait: one double click.
    OnDoubleClick();
    return;
  }
  Kept().waiting = this;
  // With a double-click time of 500 ms the wait is 700 ms. m_timer stays nonzero for that long,
  // which is how OnClick recognises the second click.
  m_timer =
      SetTimer(0, kTextPathTimerId, GetDoubleClickTime() + kTextPathClickSlack, &ClickTimerProc);
}

void CTextPathTool::OnClickTimer() {
  // Windows timers repeat until killed. Clearing m_timer also makes the next click count as a
  // first one again.
  KillClickTimer();
  ++m_singleClicks;
  // The text's start moves to the click: its anchor mark follows.
  graphics::CRenderContext* ctx = View() ? View()->context : nullptr;
  // The old mark has to be drawn over before InitFeedback replaces its point, since afterwards the
  // old place is no longer known.
  if (ctx) DrawFeedback(m_anchor, *ctx);
  InitFeedback(
      m_anchor,
      {(m_clickRect.left + m_clickRect.right) / 2, (m_clickRect.top + m_clickRect.bottom) / 2},
      kAnchorMarkKind, 1);
  if (ctx) DrawFeedback(m_anchor, *ctx);
  if (m_fitting && m_text) {
    // The order matters: the snap moves the record to the path near the click, the keep copies
    // that into the kept point, and the refit comes after both.
    SnapTextPathPoint(m_anchor.point);
    KeepSnappedPoint();
    RefitTextPathWithUndo(*this);
  }
}

void CTextPathTool::OnCancel() {
  if (framework::GetGuideHitState().guideIndex >= 0) return;
  KillClickTimer();
  ErasePathFeedback();
  EndPathWireframe();
  if (View()) View()->RestoreDefaultTool();
}

void CTextPathTool::OnDoubleClick() {
  KillClickTimer();
  ErasePathFeedback();
  EndPathWireframe();
  // A missing path and one with empty bounds are treated alike. With a usable path only the
  // companion is reset to 0, and m_position keeps its value.
  m_pathBounds = m_path ? m_path->GetShapeBounds() : geometry::kEmptyBounds;
  if (!m_path || geometry::IsRectEmptyL(m_pathBounds)) {
    m_position = -1;
    m_companion = -1;
  } else {
    m_companion = 0;
  }
  if (View()) View()->RestoreDefaultTool();
}

// Puts the feedback back after the view has been painted, so m_feedbackShown stays as it is. Over
// feedback still on screen, the same calls would erase it.
void CTextPathTool::PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) {
  if (!view || view != View() || !m_feedbackShown) return;
  DrawPathFeedback(view, m_path);
  if (ctx) DrawFeedback(m_anchor, *ctx);
}

void CTextPathTool::EndPathWireframe() {
  m_flags &= uint8_t(~TEXTPATH_WIREFRAME);
}

// Each call restarts the full wait. Three steps at 0, 100 and 200 ms therefore lead to one fit at
// about 500 ms, not three. Without a fit, a timer still running is stopped and none is started.
void CTextPathTool::ScheduleRefit() {
  KillRefitTimer();
  if (!m_fitting) return;
  Kept().refitting = this;
  m_refitTimer = SetTimer(0, kTextPathRefitTimerId, kTextPathRefitDelay, &RefitTimerProc);
}

void CTextPathTool::OnRefitTimer() {
  KillRefitTimer();
  if (m_fitting && IsCurrent() && m_text) RefitTextPathWithUndo(*this);
}

// Can be called with no timer running. The kept pointer is cleared only when it names this tool,
// so another tool's wait is left alone.
void CTextPathTool::KillRefitTimer() {
  if (m_refitTimer) KillTimer(0, m_refitTimer);
  m_refitTimer = 0;
  if (Kept().refitting == this) Kept().refitting = nullptr;
}

void CTextPathTool::KillClickTimer() {
  if (m_timer) KillTimer(0, m_timer);
  m_timer = 0;
  if (Kept().waiting == this) Kept().waiting = nullptr;
}

// Drawing the same path and anchor again removes them. The flag makes repeated calls harmless, as
// when OnCancel has erased and Release follows.
void CTextPathTool::ErasePathFeedback() {
  if (!m_feedbackShown) return;
  DrawPathFeedback(View(), m_path);
  if (View() && View()->context) DrawFeedback(m_anchor, *View()->context);
  m_feedbackShown = false;
}

// --- Fitting ------------------------------------------------------------------------------

namespace {

constexpr uint16_t kDragHint = 32048;

// The bounds' top middle, the default alignment point of a new fit.
geometry::PointL TopMiddle(const geometry::BoundsL& b) {
  // The sum is taken in 64 bits: edges of 2000000000 and 2100000000 add up to more than an int32_t
  // holds, while their middle, 2050000000, fits.
  return {int32_t((int64_t(b.left) + b.right) / 2), b.top};
}

// a * b / c with halves away from zero.
int32_t MulDivRound(double value) {
  // Only rounds; the multiplying and dividing are already done. The cast cuts toward zero, so half
  // is added outward first: 2.5 becomes 3, -2.5 becomes -3 and 2.4 becomes 2. The value must lie
  // in the int32_t range.
  return int32_t(value < 0 ? value - 0.5 : value + 0.5);
}

}  // namespace

// Everything is decided from the selection before the tool's state is touched. Once the selection
// marks are suspended, each way out has to resume them.
int16_t CTextPathTool::AttachFit() {
  framework::CToolView* view = framework::GetActiveToolView();
  const document::CSymbol* text = nullptr;
  const document::CSymbol* path = nullptr;
  const uint8_t flags = AnalyseTextPathSelection(&text, &path);
  if (!view || !(flags & FITFLAG_CAN_FIT) || !text) {
    if (view && view->SelectedTool() == this) view->RestoreDefaultTool();
    return 0;
  }
  // An earlier fit is finished with its own text and settings before these are overwritten below.
  DetachFit();
  document::CSelection* marks = view->SuspendSelectionMarks();
  m_fitFlags = flags;
  m_text.Share(text);
  m_fit = TextPathFit{};
  if (flags & FITFLAG_EDIT_MODE) {
    // A path symbol rebuilt from the shape the text keeps, in drawing coordinates.
    const text::CTextBlock* block =
        text::AsTextBlock(static_cast<const document::CTextSymbol*>(text)->Block());
    m_fit = ReadTextPathFit(text);
    foundation::SharedRef<document::CSymbol> rebuilt;
    (void)foundation::TryAllocate([&] {
      // The text's own transform and the block's text transform are combined into one matrix, so
      // the rebuilt path carries both. If the allocation fails, m_fitPath stays empty and the
      // check further down gives up the attach.
      rebuilt.Set(new document::CGroupSymbol(block->Record().flowShape));
      geometry::TransformRecord t;
      geometry::MultiplyMatrices(t.matrix, text->GetTransform().matrix,
                                 block->Record().textTransform.matrix);
      rebuilt.Mutable()->SetTransform(t);
    });
    m_fitPath = rebuilt;
    m_keptPiece = -1;
  } else {
    m_fitPath.Share(path);
    if (flags & FITFLAG_TEXT_HAS_PATH) {
      // The text's anchor, through the text's transform and the path's inverse.
      const text::CTextBlock* block =
          text::AsTextBlock(static_cast<const document::CTextSymbol*>(text)->Block());
      m_fit = ReadTextPathFit(text);
      geometry::PointD p = {double(block->Record().anchor.x), double(block->Record().anchor.y)};
      geometry::TransformDoublePoints(&p, 1, text->GetTransform().matrix);
      geometry::AffineMatrix inverse = geometry::kIdentityMatrix;
      // The path's matrix is inverted to bring the anchor from drawing coordinates into the path's
      // own. The work is done in doubles and rounded once at the end, so the two transforms do not
      // add up rounding errors.
      geometry::InvertMatrix(inverse, path->GetTransform().matrix);
      geometry::TransformDoublePoints(&p, 1, inverse);
      m_fit.point = {MulDivRound(p.x), MulDivRound(p.y)};
    } else {
      m_fit.point = TopMiddle(path->GetBounds());
    }
  }
  if (!m_fitPath || !document::LoadAlignmentPath(m_record, m_fitPath.Get())) {
    // m_fitting is still false here, so DetachFit would return at once; the references and flags
    // are cleared by hand instead.
    m_text = {};
    m_fitPath = {};
    m_fitFlags = 0;
    view->ResumeSelectionMarks(marks);
    view->RestoreDefaultTool();
    return 0;
  }
  m_fitting = true;
  // A point of 0, 0 counts as not set and is replaced by the default.
  if (m_fit.point.x == 0 && m_fit.point.y == 0) m_fit.point = TopMiddle(m_fitPath->GetBounds());
  FollowJustification();
  // The panel's presses are derived from the settings just read. A value not named in a chain
  // falls to its last choice: centre, above, reverse or rotate.
  PanelPress(0) = m_fit.justification == FITJUSTIFY_LEFT    ? FITPANEL_LEFT
                  : m_fit.justification == FITJUSTIFY_RIGHT ? FITPANEL_RIGHT
                                                            : FITPANEL_CENTRE;
  PanelPress(1) = m_fit.placement == FITPLACE_BELOW ? FITPANEL_BELOW : FITPANEL_ABOVE;
  PanelPress(2) = m_fit.direction == FITDIRECTION_FORWARD ? FITPANEL_FORWARD : FITPANEL_REVERSE;
  PanelPress(3) = m_fit.orientation == FITORIENT_SKEW_VERTICAL     ? FITPANEL_SKEW_VERTICAL
                  : m_fit.orientation == FITORIENT_SKEW_HORIZONTAL ? FITPANEL_SKEW_HORIZONTAL
                  : m_fit.orientation == FITORIENT_NONE            ? FITPANEL_NO_ROTATION
                                                                   : FITPANEL_ROTATE;
  ShowPathFitSettings(*this);
  SnapTextPathPoint(m_fit.point);
  KeepSnappedPoint();
  m_fit.point = m_kept;
  // The kept index is -1 when no piece of the path was snapped to; the fit then starts from index
  // 0.
  m_fit.pointIndex = int16_t(std::max(m_keptIndex, 0));
  if (flags & FITFLAG_EDIT_MODE) {
    // Nothing is fitted yet in edit mode. If the flag is still set when the fit is detached,
    // DetachFit does the fit then.
    SetFitFlag(FITFLAG_REFIT_PENDING, true);
  } else {
    // The undo record is built before the fit changes the text and completed after it. A fit that
    // fails adds nothing to the history.
    CTextPathUndoRecord record(document::UNDO_ALIGNMENT, m_text.Get());
    if (FitTextToPath(m_fit, *this) && record.Valid()) {
      record.TakeAfter();
      document::AddToActiveHistory(record);
    }
  }
  view->ResumeSelectionMarks(marks);
  return 1;
}

// Pending work comes first, because the fits need the text, path and record that are released
// below. Calling it without a fit does nothing.
void CTextPathTool::DetachFit() {
  if (!m_fitting) return;
  // Offset steps not fitted yet are fitted now, as their own undo step.
  if (m_refitTimer) {
    KillRefitTimer();
    if (m_text && !(m_fitFlags & FITFLAG_REMOVED)) RefitTextPathWithUndo(*this);
  }
  if (m_fitFlags & FITFLAG_REFIT_PENDING) {
    // This fit goes straight to FitTextToPath, so no undo step is added here, unlike the refit for
    // a running timer above.
    m_fitFlags &= uint8_t(~FITFLAG_REFIT_PENDING);
    if (m_text && !(m_fitFlags & FITFLAG_REMOVED)) (void)FitTextToPath(m_fit, *this);
  }
  m_fitting = false;
  // The mark is erased while its flag still says it is on screen.
  if (m_fitMarkShown && View() && View()->context) DrawFeedback(m_fitMark, *View()->context);
  m_fitMarkShown = false;
  document::FreePathAlignmentRecord(m_record);
  graphics::DestroyCursorHandle(m_cursor);
  m_kept = {0, 0};
  m_keptPiece = -1;
  m_keptIndex = -1;
  m_text = {};
  m_fitPath = {};
  m_fitFlags = 0;
  PanelPress(1) = FITPANEL_ABOVE;
}

// Moves the record and the visible mark, not the kept point, so a drag can preview places without
// committing to one. When no point is found, the mark stays where it was.
void CTextPathTool::SnapTextPathPoint(geometry::PointL point) {
  if (!document::SetAlignmentPointNear(m_record, point)) return;
  graphics::CRenderContext* ctx = View() ? View()->context : nullptr;
  if (m_fitMarkShown && ctx) DrawFeedback(m_fitMark, *ctx);
  InitFeedback(m_fitMark, m_record.at, FitFeedbackKind(m_fit.justification), 1);
  if (ctx) {
    DrawFeedback(m_fitMark, *ctx);
    m_fitMarkShown = true;
  }
}

void CTextPathTool::KeepSnappedPoint() {
  // Without a piece, the indexes are reset but m_kept keeps its last coordinates; check the piece
  // or index before relying on the point.
  if (m_record.piece < 0) {
    m_keptPiece = -1;
    m_keptIndex = -1;
    return;
  }
  m_kept = m_record.at;
  m_keptPiece = m_record.piece;
  m_keptIndex = m_record.point;
}

void CTextPathTool::FollowJustification() {
  // The old cursor is released before its holder is given another resource.
  graphics::DestroyCursorHandle(m_cursor);
  m_cursor.resourceId = FitCursorId(m_fit.justification);
  graphics::LoadCursorHandle(m_cursor);
  graphics::CRenderContext* ctx = View() ? View()->context : nullptr;
  // The mark is erased in its old kind and redrawn in the new one; changing the kind first would
  // leave the old shape on screen.
  if (m_fitMarkShown && ctx) DrawFeedback(m_fitMark, *ctx);
  m_fitMark.kind = FitFeedbackKind(m_fit.justification);
  if (m_fitMarkShown && ctx) DrawFeedback(m_fitMark, *ctx);
}

// Begin and move only preview the snap. Any other phase counts as the end, where the point is kept
// and the text fitted once for the whole drag.
void CTextPathTool::OnDrag(int16_t phase) {
  if (!m_fitting) {
    CTool::OnDrag(phase);
    return;
  }
  geometry::PointL at = framework::Tracking().trackPoint.document;
  switch (phase) {
    case framework::DRAG_BEGIN:
      if (!framework::HandleHitPoint(View(), at)) SnapTextPathPoint(at);
      m_lastDrag = at;
      break;
    case framework::DRAG_MOVE:
      // A move without a change of position would only erase and redraw the mark in the same
      // place.
      if (at.x != m_lastDrag.x || at.y != m_lastDrag.y) SnapTextPathPoint(at);
      m_lastDrag = at;
      break;
    default:
      SnapTextPathPoint(at);
      KeepSnappedPoint();
      RefitTextPathWithUndo(*this);
      framework::ToolState& state = framework::GetToolState();
      state.currentHintId = kDragHint;
      if (state.showHint) state.showHint(kDragHint);
      break;
  }
  ShowTrackPosition(this);
}

int16_t CTextPathTool::OnKey(HWND window, uint16_t message, uint16_t virtualKey, uint16_t repeat,
                             uint16_t keyFlags) {
  // The cycling happens on key up, so holding Tab down and letting it repeat still moves one step.
  // The key down is swallowed below, which keeps the base tool from acting on it.
  if (m_fitting && virtualKey == VK_TAB && (message == WM_KEYUP || message == WM_SYSKEYUP)) {
    CycleTextPathJustification(*this);
    return 1;
  }
  if (m_fitting && virtualKey == VK_TAB) return 1;
  return CTool::OnKey(window, message, virtualKey, repeat, keyFlags);
}

HCURSOR CTextPathTool::GetCursor() {
  // The base is called even when its result is not used. Its cursor is the fallback when the fit's
  // own has no handle.
  HCURSOR cursor = CTool::GetCursor();
  return m_fitting && m_cursor.handle ? m_cursor.handle : cursor;
}

int16_t CTextPathTool::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                   framework::CEventRouter* sender) {
  // The range test relies on the fit commands having consecutive ids. Codes other than the three
  // handled here go on to the tests below.
  if (m_fitting && id >= FITCMD_LEFT && id <= FITCMD_BACKWARD) {
    if (code == framework::EVT_QUERY) return IsCurrent() ? 1 : 0;
    if (code == framework::EVT_QUERY_CHECKED) return ExecuteTextPathCommand(id, 1, *this);
    if (code == framework::EVT_EXECUTE) return ExecuteTextPathCommand(id, 0, *this);
  }
  // The high byte of an id is its command group: 12290 / 256 gives 48, as do all ids from 12288 to
  // 12543.
  if (id / 256 == app::EditCommandGroup) {
    const int16_t result = app::ExecuteEditCommand(this, id, code);
    // Undo and Redo: the settings follow the text as it is now.
    if (m_fitting && result && code == framework::EVT_EXECUTE &&
        (id == app::EDIT_UNDO || id == app::EDIT_REDO) && m_text && TextKeepsPath(m_text.Get())) {
      // Undo changes the text behind the tool's back. Without reading the settings again, the next
      // refit would bring the undone ones back. The text must still keep a path, since an undo may
      // have taken it away. The alignment point is not read again.
      const TextPathFit kept = ReadTextPathFit(m_text.Get());
      m_fit.justification = kept.justification;
      m_fit.placement = kept.placement;
      m_fit.direction = kept.direction;
      m_fit.orientation = kept.orientation;
      m_fit.offset = kept.offset;
      FollowJustification();
      ShowPathFitSettings(*this);
    }
    return result;
  }
  return CTool::HandleEvent(id, code, control, sender);
}

}  // namespace tools
