/*
 * Runs interactive text editing in a drawing view. The entry tool turns a click or a dragged frame
 * into a session shape and a settled selection, then switches the view to the plain text tool; the
 * path and shape tools take their container from the one selected symbol instead. The three share
 * a base tool whose Attach creates the editor and whose Detach ends it, and which in between
 * routes mouse, keys, commands and attribute changes to that editor or to a drag of the
 * container's marks. Activate and Release are a separate pair: they register one tool as the
 * active text tool, along with its context listeners and accelerator table, and leave the editor
 * alive.
 */
#include "tools/texttools.h"

#include <algorithm>

#include "app/application.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/mainframe.h"
#include "app/mainmenu.h"
#include "app/textribbon.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/pathshape.h"
#include "document/selection.h"
#include "document/shape.h"
#include "document/symbollinks.h"
#include "document/undohistory.h"
#include "foundation/format.h"
#include "foundation/statecontext.h"
#include "foundation/waitcursor.h"
#include "framework/eventtarget.h"
#include "framework/mainwindow.h"
#include "framework/mousetracker.h"
#include "framework/statusline.h"
#include "quilmar.h"
#include "text/editattributes.h"
#include "text/editselection.h"
#include "text/textattrs.h"
#include "text/textblock.h"
#include "text/texteditor.h"
#include "text/textundo.h"
#include "text/typingqueue.h"
#include "textengine/layoutobject.h"
#include "textengine/textlayout.h"
#include "textengine/textstyle.h"
#include "tools/edittextdialog.h"
#include "tools/feedback.h"
#include "tools/modetable.h"
#include "tools/reshapetools.h"
#include "tools/runstate.h"
#include "tools/textclipboard.h"
#include "tools/textsession.h"
#include "win/user.h"

namespace tools {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;
using framework::Tracking;
using geometry::BoundsL;
using geometry::PointL;

namespace {

// What this file keeps for the run, in the program's state.
struct TextToolsKept : framework::CStatePart {
  // The tool whose listeners are now on the text contexts. It is set together with adding them and
  // cleared together with removing them, so comparing it with this tells a tool whether it has
  // anything to undo.
  CTextTool* activeTextTool = nullptr;
  // Indexed by the drag kind itself, from TEXTDRAG_TRACKING to TEXTDRAG_LINK, so the order of the
  // ids must follow that of the kinds. A cursor is loaded when first asked for.
  graphics::CursorHolder markerCursors[5] = {{0, kMarkerCursorIds[0]},
                                             {0, kMarkerCursorIds[1]},
                                             {0, kMarkerCursorIds[2]},
                                             {0, kMarkerCursorIds[3]},
                                             {0, kMarkerCursorIds[4]}};
};

TextToolsKept& Kept() {
  return RunState<TextToolsKept>(RunPart::kTextTools);
}

// Gives null for a null view as well as for a view of another kind, so callers test the result
// once for both.
app::CDrawView* DrawViewOf(framework::CToolView* view) {
  return dynamic_cast<app::CDrawView*>(view);
}

// The text contexts the selected tool follows.
foundation::CStateContext* TextContexts(int i) {
  switch (i) {
    case 0:
      return &text::CharAttrContext();
    case 1:
      return &text::TextFlagsContext();
    case 2:
      return &text::ParagraphAttrContext();
    default:
      return &text::TextBackgroundContext();
  }
}
// Has to agree with the cases of TextContexts: its default branch answers every index from 3 up,
// so a larger count would put a listener on the background context twice.
constexpr int kTextContextCount = 4;

// The one selected symbol (of the active view's selection when the tool has none yet), or
// null.
const document::CSymbol* OnlySelected(document::CSelection* selection) {
  if (!selection) {
    framework::CToolView* view = framework::GetActiveToolView();
    selection = view ? &view->selection : nullptr;
  }
  // Exactly one symbol counts. An empty selection and one of two or more both give null, so
  // callers cannot tell these apart.
  if (!selection || document::CountSelected(*selection) != 1) return nullptr;
  return document::GetFirst(*selection);
}

// The menu and the panes ask again (Hide, Lock, Cut, Copy, Paste follow the edit).
void NotifyActiveView() {
  foundation::CStateContext& context = foundation::ActiveViewContext();
  const auto batch = context.BeginBatch();
  context.NotifyChange(nullptr);
  context.EndBatch(batch, nullptr);
}

// The shape of a shape symbol, or null.
const document::CShape* ShapeOf(const document::CSymbol* symbol) {
  // The type is tested first because the static_cast below checks nothing itself.
  if (document::GetSymbolType(symbol) != document::SYMTYPE_GROUP) return nullptr;
  return static_cast<const document::CGroupSymbol*>(symbol)->Shape();
}

// A closed shape, or a path whose last point lies on its first.
bool ClosesItself(const document::CShape* shape) {
  if (document::IsShapeClosed(shape)) return true;
  const document::CPathShape* path = document::AsPathShape(shape);
  // A shape that is not a path gets a count of 0 and so fails the test below without its points
  // being read.
  const int32_t n = path ? path->GetPointCount() : 0;
  // More than two points are needed: a path of two equal points encloses nothing. With four
  // points, point 3 is compared with point 0.
  return n > 2 && path->GetPoint(0) == path->GetPoint(n - 1);
}

void ShowFailure(uint16_t message) {
  foundation::ShowMessageFmt(message, foundation::FormatArg(), 0, MB_OK | MB_ICONEXCLAMATION,
                             framework::GetMainWindow());
}

// The front-most shown, unlocked text symbol of the view's page whose box holds the point.
const document::CSymbol* TextAtPoint(app::CDrawView& view, PointL p, document::CLayer** layerOut) {
  document::CPage* page = view.Page();
  // Counts down without the unsigned index wrapping: three layers are visited as 2, 1, 0, and
  // without a page the loop does not run. Each list is walked from its tail for the same
  // front-to-back order.
  for (uint32_t i = page ? page->LayerCount() : 0; i-- > 0;) {
    document::CLayer* layer = page->LayerAt(uint16_t(i));
    if (!layer) continue;
    for (document::SymbolNode* n = layer->Symbols().GetTailPosition(); n;
         n = document::SymbolList::Prev(n)) {
      const document::CSymbol* symbol = n->data.Get();
      // A hidden or locked text does not block the search, so a text lying beneath it can still be
      // hit.
      if (document::GetSymbolType(symbol) != document::SYMTYPE_TEXT || !symbol->Props().IsShown() ||
          symbol->Props().IsLocked())
        continue;
      const BoundsL& b = symbol->GetBounds();
      // The bounding box is tested, edges included, not the letters. The layer is written only on
      // a hit, so the caller must give it a starting value.
      if (p.x >= b.left && p.x <= b.right && p.y >= b.top && p.y <= b.bottom) {
        *layerOut = layer;
        return symbol;
      }
    }
  }
  return nullptr;
}

// Either source is enough: the state recorded with the tracked mouse event, or the keyboard's
// state. GetKeyState sets the high bit for a key that is down, which makes its short result
// negative.
bool ShiftHeld() {
  return Tracking().shiftDown != 0 || GetKeyState(VK_SHIFT) < 0;
}
bool CtrlHeld() {
  return Tracking().ctrlDown != 0 || GetKeyState(VK_CONTROL) < 0;
}

}  // namespace

CTextTool* ActiveTextTool() {
  return Kept().activeTextTool;
}

CTextTool::CTextTool() = default;

CTextTool::~CTextTool() {
  // Release normally does this first. A tool destroyed while still registered must take its
  // pointer out of the contexts here, or they would go on notifying a dead object.
  if (Kept().activeTextTool != this) return;
  Kept().activeTextTool = nullptr;
  for (int i = 0; i < kTextContextCount; ++i) TextContexts(i)->RemoveListener(this);
}

void CTextTool::Activate(HWND window) {
  // A repeated activation must stop after the base call. Going on would add the listeners a second
  // time and save the text accelerator table as the one to go back to.
  const bool already = Kept().activeTextTool == this;
  CTool::Activate(window);
  if (already) return;
  for (int i = 0; i < kTextContextCount; ++i) TextContexts(i)->AddListener(this);
  Kept().activeTextTool = this;
  if (app::CMainFrame* frame = app::GetMainFrame()) {
    m_savedAccelerators = frame->AcceleratorTableId();
    app::LoadAcceleratorTable(kTextAcceleratorTable);
  }
  m_session = CurrentTextEditSession();
  // An editor can outlive a Release, which only hides its selection. Coming back to the tool shows
  // that selection again.
  if (m_editor) {
    if (textengine::CTextLayout* layout = m_editor->Layout()) textengine::ShowTextSelection(layout);
  }
  app::ShowTextRibbon();
}

// Takes back what Activate set up, but leaves m_editor alone; only EndEdit ends the edit. A second
// call finds another or no active tool and goes straight to the base.
void CTextTool::Release() {
  if (Kept().activeTextTool == this) {
    if (m_editor && IsCurrent()) {
      if (textengine::CTextLayout* layout = m_editor->Layout())
        textengine::HideTextSelection(layout);
    }
    Kept().activeTextTool = nullptr;
    for (int i = 0; i < kTextContextCount; ++i) TextContexts(i)->RemoveListener(this);
    // Zero means that Activate found no main frame and changed no table, so there is nothing to
    // load back.
    if (m_savedAccelerators) app::LoadAcceleratorTable(m_savedAccelerators);
    m_savedAccelerators = 0;
    NotifyActiveView();
  }
  CTool::Release();
}

void CTextTool::Attach() {
  CTool::Attach();
  BuildTextPasteFormats();
  NotifyActiveView();
  app::CDrawView* view = DrawViewOf(View());
  // Covers a tool attached before Activate has fetched the session.
  if (!m_session) m_session = CurrentTextEditSession();
  // The entry tool set the container up in this view; a session of another view starts over.
  if (view && m_session && !m_session->editor && m_session->view != view)
    InitTextEditSession(view, *m_session);
  // Each concrete tool supplies its own CreateEditSession. Null means that no edit could begin,
  // and then the view goes back to its default tool below.
  m_editor = view ? CreateEditSession() : nullptr;
  if (m_editor) {
    m_dragging = false;
    m_handleDrag = false;
    m_handle = -1;
    // This tool becomes the view's default for the length of the edit. The earlier default is kept
    // for OnCancel and Detach to put back.
    m_savedDefault = view->DefaultTool();
    view->SetDefaultTool(this);
    UpdateLinkMark();
    if (view->m_hWnd) SetFocus(view->m_hWnd);
  } else if (view) {
    view->RestoreDefaultTool();
  }
  // Asked again because HandleEvent answers the menu's queries by m_editor, which may have been
  // set since the first notice.
  NotifyActiveView();
}

// Can be called more than once: after the first call m_editor is null and nothing more happens.
void CTextTool::EndEdit() {
  if (!m_editor) return;
  foundation::CWaitCursorScope wait;
  // Comes first because cancelling draws the outline once more to remove it, which needs the drag
  // rectangle as last shown.
  if (m_handleDrag) CancelHandleDrag();
  framework::GlobalMarkList().Clear();
  // The copied fragment belongs to this edit.
  ReleaseCopiedFragment(*this);
  // Cleared before the session ends, so that any call coming back into this tool meanwhile finds
  // no editor to work on.
  m_editor = nullptr;
  if (m_session) EndTextEdit(*m_session);
}

void CTextTool::Detach() {
  {
    foundation::CWaitCursorScope wait;
    EndEdit();
    m_hasSelection = 0;
    // Puts the old default back only if this tool is still the default; a default set by someone
    // else during the edit stays.
    if (framework::CToolView* view = View(); view && view->DefaultTool() == this)
      view->SetDefaultTool(m_savedDefault);
    m_savedDefault = nullptr;
  }
  if (HWND main = framework::GetMainWindow())
    QMSETHELPHINT(main, app::EDIT_SELECT_ALL, kSelectAllHelp, kSelectAllHint);
  CTool::Detach();
  NotifyActiveView();
}

// Only one text tool can be active at a time. While the plain tool holds the registration, the
// path and shape tools answer 0 unless they are the current tool.
int16_t CTextTool::IsAvailable() const {
  if (!document::GetActiveView()) return 0;
  return IsCurrent() || !Kept().activeTextTool || Kept().activeTextTool == this ? 1 : 0;
}

uint16_t CTextTool::FailureMessage() const {
  return kNoEditSessionMessage;
}

// Keeps the last answer in m_hasSelection and notifies only when it flips, so typing and clicking
// with no change of state do not make every pane ask again. A bare caret counts as no selection.
void CTextTool::RefreshTextSelectionState() {
  const textengine::CTextLayout* layout = m_editor ? m_editor->Layout() : nullptr;
  const int16_t has =
      layout && layout->m_selection && !text::IsCaretSelection(layout->m_selection) ? 1 : 0;
  if (has == m_hasSelection) return;
  m_hasSelection = has;
  NotifyActiveView();
}

// One cancel undoes one level: first a drag of a mark, then a drag of the selection, and only with
// neither going on the edit itself.
void CTextTool::OnCancel() {
  if (m_handleDrag) {
    CancelHandleDrag();
    return;
  }
  if (m_dragging) {
    // The selection ends where the pointer is.
    m_dragging = false;
    if (m_editor) m_editor->EndMouseSelect(Tracking().trackPoint.document);
    RefreshTextSelectionState();
    return;
  }
  framework::CToolView* view = View();
  if (!view) return;
  // The edit ends: the view goes back to the tool it had before.
  framework::CToolBase* back = m_savedDefault;
  // The default is put back before the switch. The local copy is needed because Detach clears
  // m_savedDefault, should the switch detach this tool.
  if (view->DefaultTool() == this) view->SetDefaultTool(back);
  if (back) view->SetTool(back, 0);
}

void CTextTool::OnClick() {
  if (!m_editor) return;
  StopViewPaint(DrawViewOf(View()));
  if (HitHandle() == TEXTHANDLE_LINK && m_session) {
    // The new container lies next to the old one towards the bottom right.
    const BoundsL& c = m_session->container;
    // The offset is the container's own size: one reaching from (100, 50) to (400, 150) gets its
    // neighbour at an offset of (300, 100).
    AddLinkedContainer({c.right - c.left, c.bottom - c.top}, *m_session);
    UpdateLinkMark();
    return;
  }
  const PointL p = Tracking().trackPoint.document;
  // A click is a mouse selection of no length, begun and ended at the same point. The flags are
  // reloaded after it because they are read at the new caret.
  m_editor->BeginMouseSelect(p);
  m_editor->EndMouseSelect(p);
  ReloadFlagsAtCaret();
  RefreshTextSelectionState();
}

// Brings the text flags in line with the run at the caret. Without a run, or with a run that has
// no style, the record goes out as constructed.
void CTextTool::ReloadFlagsAtCaret() {
  if (!m_editor) return;
  textengine::TextStyleRecord style;
  if (const textengine::CTextRun* run = text::RunAtCaret(*m_editor); run && run->m_style)
    textengine::CopyTextStyle(*run->m_style, style);
  text::ApplyTextStyleToFlags(&style, this);
}

void CTextTool::OnDoubleClick() {
  if (!m_editor) return;
  text::SelectUnitAtPoint(0, Tracking().trackPoint.document, *m_editor);
  RefreshTextSelectionState();
}

// Two kinds of drag share this method. DRAG_BEGIN on one of the marks starts a handle drag, and
// m_handleDrag then sends the later phases to that branch; any other begin starts a text
// selection.
void CTextTool::OnDrag(int16_t phase) {
  if (m_editor) {
    StopViewPaint(DrawViewOf(View()));
    const PointL p = Tracking().trackPoint.document;
    if (phase == framework::DRAG_BEGIN) {
      m_handle = HitHandle();
      if (m_handle >= 0 && m_session) {
        m_handleDrag = true;
        m_dragOrigin = p;
        // Measured once, with the modifier keys read once, at the start. Pressing or letting go of
        // Shift or Ctrl later does not change what the drag adjusts.
        const SpacingFacts facts = MeasureSpacingFacts(*m_session);
        ChooseSpacingDrag(m_handle, ShiftHeld(), CtrlHeld(), m_session->container, facts, m_drag);
        m_feedback = DragFeedbackOf(m_drag, facts);
        BeginTextDragFeedback(p, m_drag.rect);
        DrawDragFeedback();
        TextDragFeedbackPoints().shown = true;
        CTool::OnDrag(phase);
        return;
      }
    }
    if (m_handleDrag && phase != framework::DRAG_END) {
      // The rectangle follows the mouse, with the value dragged in the hint line.
      if (UpdateTextDragFeedback(m_feedback, p, View()))
        m_drag.rect = TextDragFeedbackPoints().rect;
      CTool::OnDrag(phase);
      return;
    }
    if (m_handleDrag) {
      // Drawing the outline again at its last place removes it; this has to come before the
      // rectangle is worked out anew.
      DrawDragFeedback();
      // The difference of two 32-bit coordinates may not fit in 32 bits, so it is taken in 64 and
      // clamped.
      const int32_t dx = geometry::ClampToLong(int64_t(p.x) - m_dragOrigin.x);
      const int32_t dy = geometry::ClampToLong(int64_t(p.y) - m_dragOrigin.y);
      // The final rectangle comes from the start rectangle plus the whole distance, not from the
      // steps between. With the right edge at 500, a drag begun at x 500 and dropped at 560 gives
      // dx 60 and a right edge of 560.
      m_drag.rect = m_drag.start;
      if (m_handle == TEXTHANDLE_RIGHT)
        m_drag.rect.right = geometry::ClampToLong(int64_t(m_drag.rect.right) + dx);
      if (m_handle == TEXTHANDLE_BOTTOM)
        m_drag.rect.bottom = geometry::ClampToLong(int64_t(m_drag.rect.bottom) + dy);
      // The link mark moves the rectangle as a whole, while the other two marks move a single
      // edge.
      if (m_handle == TEXTHANDLE_LINK) geometry::OffsetRectClamped({dx, dy}, m_drag.rect);
      if (phase == framework::DRAG_END) {
        // Must follow the tests of m_handle above, since it resets it. m_drag keeps its kind and
        // rectangle, which ApplyHandleDrag still needs.
        EndHandleDrag(true);
        if (m_session)
          ApplyHandleDrag(m_drag, dx, dy, static_cast<foundation::CStateListener*>(this),
                          *m_session);
        // New spacing or a new container can change whether the text overflows, so the link mark
        // is worked out after the drag is applied.
        UpdateLinkMark();
      } else {
        DrawDragFeedback();
      }
      CTool::OnDrag(phase);
      return;
    }
    switch (phase) {
      case framework::DRAG_BEGIN:
        m_dragging = true;
        m_editor->BeginMouseSelect(p);
        break;
      case framework::DRAG_MOVE:
        // OnCancel clears m_dragging, so the moves and the end that still arrive after a cancelled
        // selection have no effect on the text.
        if (m_dragging) m_editor->TrackMouseSelect(p);
        break;
      case framework::DRAG_END:
        if (m_dragging) m_editor->EndMouseSelect(p);
        m_dragging = false;
        RefreshTextSelectionState();
        break;
      default:
        break;
    }
  }
  CTool::OnDrag(phase);
}

int16_t CTextTool::OnTimer(HWND window, uint16_t timerId) {
  if (timerId == text::TIMER_CARET_BLINK) {
    // Not while the view paints (its drawing lets timers in): the paint puts the caret back
    // as it stands when it ends.
    const app::CDrawView* view = DrawViewOf(View());
    if (m_editor && !(view && view->Painting())) text::ToggleCaret(*m_editor);
    // The blink timer is used up here even when the caret was left alone, so the base does not see
    // it.
    return 1;
  }
  return CTool::OnTimer(window, timerId);
}

int16_t CTextTool::OnKey(HWND, uint16_t message, uint16_t key, uint16_t repeat, uint16_t) {
  // Without an editor the key is reported as handled and goes no further.
  if (!m_editor) return 1;
  StopViewPaint(DrawViewOf(View()));
  if (message != WM_KEYDOWN && message != WM_CHAR && message != WM_KEYUP) return 0;
  const bool shift = ShiftHeld();
  CEditTextDialog* dialog =
      m_session && (m_session->flags & SESSION_IN_DIALOG) ? ActiveEditTextDialog() : nullptr;
  if (message == WM_KEYDOWN && key == VK_ESCAPE && dialog) {
    // Inside the Edit Text dialog Escape closes the dialog.
    dialog->OnTextKey(key);
    return 1;
  }
  // No return here: Page Up and Page Down are told to the dialog and then go on to the editor as
  // well.
  if (message == WM_KEYDOWN && (key == VK_PRIOR || key == VK_NEXT) && dialog)
    dialog->OnTextKey(key);
  if (message == WM_KEYDOWN && key == VK_ESCAPE) {
    if (m_handleDrag) {
      CancelHandleDrag();
      return 1;
    }
    if (m_dragging) {
      OnCancel();
      return 1;
    }
    return 0;
  }
  // The virtual keys from VK_HOME to VK_DOWN are Home, Left, Up, Right and Down; End lies just
  // below the range. With Ctrl, Left and Right kern, and the others, like the key-up messages, are
  // swallowed so that they do not move the caret.
  if (message != WM_CHAR && CtrlHeld() && key >= VK_HOME && key <= VK_DOWN) {
    if (message == WM_KEYDOWN && (key == VK_LEFT || key == VK_RIGHT)) {
      m_kerningKey = 1;
      // The order matters: pending input is applied, the undo step is recorded, and only then does
      // the kerning change the text, so undoing the step takes back the kerning alone.
      text::ApplyTextInput(*m_editor);
      text::RecordTextUndo(text::UNDO_TEXT_KERNING, 0, true);
      text::KernAtCaret(key == VK_LEFT ? -kKerningStep : kKerningStep, *m_editor);
    }
    return 1;
  }
  if (message == WM_KEYUP) {
    // The arrow keys, Home and End may have moved the caret into another run. With Shift held they
    // extend a selection, and the flags are left as they are.
    if (key >= VK_END && key <= VK_DOWN && !shift) ReloadFlagsAtCaret();
    return 0;
  }
  m_kerningKey = 0;
  if (message == WM_CHAR) {
    // Enter and Backspace begin a step of their own; after a Backspace the next character
    // begins one too.
    const int16_t force = key == '\r' || key == '\b' ? 1 : 0;
    // Typing a and b and then Enter after some other command: a applies the input because the last
    // step is not typing, b does not, and Enter does again because it is forced.
    if (force || text::LastTextUndoId() != text::UNDO_TEXT_TYPING) text::ApplyTextInput(*m_editor);
    text::RecordTextUndo(text::UNDO_TEXT_TYPING, force, true);
    if (key == '\b') text::ForgetLastTextUndo();
  }
  // A repeat count of 0 is passed on as one key press.
  const int16_t handled =
      m_editor->HandleKey(message == WM_CHAR ? text::EDIT_CHAR : text::EDIT_KEYDOWN, key,
                          repeat ? repeat : 1, 0, shift ? 1 : 0);
  // Looked at again only when a selection existed, which the key may have removed, or when Shift
  // with a movement key may have made one. Plain typing skips it.
  if (m_hasSelection || (shift && key >= VK_END && key <= VK_DOWN)) RefreshTextSelectionState();
  return handled || key == '2' || key == ' ' || message == WM_CHAR ? 1 : 0;
}

void CTextTool::PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) {
  // The link marker comes and goes with the overflow of the text as typed.
  if (m_editor && m_session && view == View() && !m_handleDrag) {
    const bool overflow = TextOverflows(*m_session);
    // The mark list is touched only when the overflow flips, not on every paint. This stays out of
    // handle drags, whose mark must not vanish under the pointer.
    if (overflow != m_overflowShown) {
      m_overflowShown = overflow;
      ShowLinkMark(*m_session, overflow, framework::GlobalMarkList());
    }
  }
  CTool::PaintFeedback(view, ctx);
  // Other views showing the page get the base's feedback only; the frames and the caret belong to
  // the view being edited.
  if (!m_editor || view != View()) return;
  if (m_session && ctx) ShowEditedTextFrames(*m_session, *ctx);
  if (m_session && ctx) DrawContainerFeedback(*m_session, *ctx);
  if (textengine::CTextLayout* layout = m_editor->Layout(); layout && ctx) {
    // An overlay as the view's others: drawn inverted through the context given, inside the
    // area it paints, where the picture was drawn afresh (a paint that takes the overlays off
    // and puts them back comes here twice). The selection, or the caret between blinks, goes
    // back there as it stands elsewhere: shown, or not.
    m_editor->LendContext();
    if (layout->m_selectionShown && layout->m_selection)
      (void)textengine::InvertTextSelection(layout, ctx, layout->m_selection, 0);
  }
}

int16_t CTextTool::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                               framework::CEventRouter* sender) {
  auto handOn = [&]() {
    // The command's group is the high byte of its id: id 536 divided by 256 gives group 2.
    if (id / 256 == app::EditCommandGroup) return app::ExecuteEditCommand(this, id, code);
    return CTool::HandleEvent(id, code, control, sender);
  };
  if (!m_editor || (code != EVT_EXECUTE && code != EVT_QUERY)) return handOn();
  // A query only answers whether the command is available and must change nothing. The painting is
  // therefore stopped for an execute alone.
  const bool query = code == EVT_QUERY;
  if (!query) StopViewPaint(DrawViewOf(View()));
  switch (id) {
    case app::EDIT_CUT:
    case app::EDIT_COPY:
    case app::EDIT_DELETE: {
      const textengine::CTextLayout* layout = m_editor->Layout();
      const bool range =
          layout && layout->m_selection && !text::IsCaretSelection(layout->m_selection);
      // Delete is offered without a selection too, since it then acts as the Delete key at the
      // caret. Cut and Copy need a range.
      if (query) return range || id == app::EDIT_DELETE ? 1 : 0;
      text::ApplyTextInput(*m_editor);
      if (id != app::EDIT_COPY) {
        // Recorded before the text is removed. Copy changes nothing and leaves no undo step.
        text::RecordTextUndo(id == app::EDIT_CUT ? document::UNDO_CUT : document::UNDO_DELETE, 1,
                             true);
      }
      if (range) {
        // The fragment needs a taker in every case: Cut and Copy hand it to the clipboard code,
        // Delete frees it.
        textengine::ContentNode* fragment = id == app::EDIT_COPY
                                                ? text::CopySelectedContent(*m_editor)
                                                : text::DeleteSelection(*m_editor);
        if (fragment && id != app::EDIT_DELETE)
          CopyTextToClipboard(CopiedTextOfFragment(*m_editor, fragment), fragment, *this);
        else if (fragment)
          text::FreeEditContent(*m_editor, fragment);
      } else if (id == app::EDIT_DELETE) {
        m_editor->HandleKey(text::EDIT_KEYDOWN, VK_DELETE, 1, 0, 0);
      }
      RefreshTextSelectionState();
      NotifyActiveView();
      return 1;
    }
    case app::EDIT_PASTE:
      if (query) return CanPasteText();
      return PasteText(*this);
    case app::EDIT_PASTE_SPECIAL:
      if (query) return CanPasteTextSpecial();
      return PasteTextSpecial(*this);
    case app::EDIT_SELECT_ALL:
      if (query) return 1;
      text::SelectUnitAtPoint(5, {0, 0}, *m_editor);
      RefreshTextSelectionState();
      return 1;
    case app::EDIT_HIDE:
    case app::EDIT_LOCK:
    case app::EDIT_UNLOCK_ALL:
    case 536:  // Convert To Curves
      // Refused for both query and execute. Handed on, these commands would reach the edit
      // commands for selected symbols while a text is being edited.
      return 0;
    case TEXTCMD_HOME:
    case TEXTCMD_END:
      if (query) return 1;
      m_editor->HandleKey(text::EDIT_KEYDOWN, id == TEXTCMD_HOME ? VK_HOME : VK_END, 1, 0,
                          ShiftHeld() ? 1 : 0);
      return 1;
    default:
      return handOn();
  }
}

// A change of one of the text contexts ends here, whether or not it was applied to the text; any
// other context goes to the base.
void CTextTool::OnToolContextChanged(foundation::CStateContext* context) {
  for (int i = 0; i < kTextContextCount; ++i) {
    if (context != TextContexts(i)) continue;
    // The contexts following the edit's caret change nothing of the text.
    if (m_editor && m_session && !TextContextsFollowEdit()) {
      StopViewPaint(DrawViewOf(View()));
      text::ApplyContextChangeToEdit(*context, m_editor, m_session->scale);
    }
    return;
  }
  CTool::OnToolContextChanged(context);
}

int16_t CTextTool::HitHandle() const {
  const graphics::CMarkList& marks = framework::GlobalMarkList();
  app::CDrawView* view = DrawViewOf(View());
  if (!view || marks.Count() == 0) return -1;
  // Four pixels around the pointer.
  const PointL d = Tracking().trackPoint.device;
  // The box is built in device pixels and then converted, so the marks are equally easy to hit at
  // every zoom. A pointer at (100, 80) gives the box from (96, 76) to (104, 84).
  const BoundsL box = view->DeviceToWorld({d.x - 4, d.y - 4, d.x + 4, d.y + 4});
  BoundsL probe = box;
  // The conversion can turn an axis round and swap top with bottom, and the comparisons below need
  // ordered edges.
  geometry::NormalizeRect(probe);
  // The first text mark in list order within the box wins. Marks of other kinds are passed over
  // and the search goes on.
  for (uint16_t i = 0; i < marks.Count(); ++i) {
    const PointL m = marks.Position(i);
    if (m.x < probe.left || m.x > probe.right || m.y < probe.top || m.y > probe.bottom) continue;
    switch (marks.Kind(i)) {
      case kTextWidthMark:
        return TEXTHANDLE_RIGHT;
      case kTextHeightMark:
        return TEXTHANDLE_BOTTOM;
      case kTextLinkMark:
        return TEXTHANDLE_LINK;
      default:
        break;
    }
  }
  return -1;
}

// Translates the chosen drag into what the feedback code draws and prints. Drags across take the
// height of the start rectangle as their extent, drags down take its width, and whatever is left
// is a plain move.
CTextDragContext DragFeedbackOf(const SpacingDrag& drag, const SpacingFacts& facts) {
  CTextDragContext context;
  context.origin = {drag.start.left, drag.start.top};
  context.firstCorner = {drag.start.left, drag.start.top};
  context.secondCorner = {drag.start.right, drag.start.bottom};
  context.divisor = drag.divisor;
  context.base = drag.base;
  // Without a message the format stays as constructed.
  if (drag.message) context.format = foundation::LoadProgramString(drag.message, "");
  switch (drag.kind) {
    case TEXTDRAG_TRACKING:
    case TEXTDRAG_WORD_SPACING:
      context.mode = drag.kind == TEXTDRAG_TRACKING ? TEXTFEEDBACK_ACROSS : TEXTFEEDBACK_ACROSS_2;
      context.extent = drag.start.bottom - drag.start.top;
      // Kept at 1 or more, even when the measured blank has no width.
      context.reference = std::max<int32_t>(facts.blankWidth, 1);
      break;
    case TEXTDRAG_WIDTH:
      context.mode = TEXTFEEDBACK_ACROSS_PLAIN;
      context.extent = drag.start.bottom - drag.start.top;
      break;
    case TEXTDRAG_LEADING:
    case TEXTDRAG_PARAGRAPH_SPACING:
      context.mode = drag.kind == TEXTDRAG_LEADING ? TEXTFEEDBACK_DOWN : TEXTFEEDBACK_DOWN_2;
      context.extent = drag.start.right - drag.start.left;
      // Leading and paragraph spacing are shown in points; if that unit is not found, the context
      // keeps the unit it was constructed with.
      if (const foundation::UnitDef* points = foundation::GetBuiltinUnit(foundation::UNIT_POINTS))
        context.unit = *points;
      break;
    case TEXTDRAG_HEIGHT:
      context.mode = TEXTFEEDBACK_DOWN_PLAIN;
      context.extent = drag.start.right - drag.start.left;
      break;
    default:
      context.mode = TEXTFEEDBACK_MOVE;
      break;
  }
  return context;
}

void CTextTool::DrawDragFeedback() {
  DrawShapeFeedback(View(), nullptr, &m_drag.rect, 3);
}

// Only leaves the drag state. The outline must already be off the screen, and m_drag stays as it
// is for the caller.
void CTextTool::EndHandleDrag(bool) {
  m_handleDrag = false;
  m_handle = -1;
}

namespace {

HCURSOR MarkerCursor(int16_t kind) {
  graphics::CursorHolder& holder = TextMarkerCursor(kind);
  // Loads on first use. A failed load leaves the handle null, so the next call tries again.
  if (!holder.handle) graphics::LoadCursorHandle(holder);
  return holder.handle;
}

}  // namespace

graphics::CursorHolder& TextMarkerCursor(int16_t dragKind) {
  // A kind outside the range is moved to the nearest end, so the index stays within the array.
  return Kept().markerCursors[std::clamp<int16_t>(dragKind, TEXTDRAG_TRACKING, TEXTDRAG_LINK)];
}

void DestroyTextMarkerCursors() {
  // Lists the kinds that have a marker cursor. Width and height drags have none; GetCursor takes
  // the general mark cursors for those marks.
  for (int16_t kind : {TEXTDRAG_LINK, TEXTDRAG_LEADING, TEXTDRAG_PARAGRAPH_SPACING,
                       TEXTDRAG_WORD_SPACING, TEXTDRAG_TRACKING})
    graphics::DestroyCursorHandle(TextMarkerCursor(kind));
}

// Besides choosing the cursor it sets the hint and help context to match, so the status text
// follows the pointer and the keys held.
HCURSOR CTextTool::GetCursor() {
  HCURSOR cursor = CTool::GetCursor();
  framework::ToolState& state = framework::GetToolState();
  const int16_t kind = m_handleDrag ? m_drag.kind : int16_t(TEXTDRAG_NONE);
  if (kind >= TEXTDRAG_TRACKING && kind <= TEXTDRAG_LINK) {
    // The drag keeps its cursor whatever the keys do now.
    if (HCURSOR marker = MarkerCursor(kind)) cursor = marker;
  } else if (kind != TEXTDRAG_HEIGHT && kind != TEXTDRAG_WIDTH) {
    const bool shift = Tracking().shiftDown != 0, ctrl = Tracking().ctrlDown != 0;
    int16_t chosen = TEXTDRAG_NONE;
    HCURSOR plain = 0;
    switch (HitHandle()) {
      case TEXTHANDLE_RIGHT:
        // Shift is looked at before Ctrl, so with both held the mark offers character spacing. The
        // cursor chosen below follows the same order.
        state.currentHintId = shift  ? HINT_CHARACTER_SPACING
                              : ctrl ? HINT_WORD_SPACING
                                     : HINT_STRETCH_ACROSS;
        chosen = shift ? TEXTDRAG_TRACKING : ctrl ? TEXTDRAG_WORD_SPACING : TEXTDRAG_NONE;
        plain = graphics::GetMarkCursor(0x0402, graphics::PointerCursors());
        state.toolHelpId = HELP_MARKER_ACROSS;
        break;
      case TEXTHANDLE_BOTTOM:
        state.currentHintId = shift  ? HINT_LEADING
                              : ctrl ? HINT_PARAGRAPH_SPACING
                                     : HINT_STRETCH_DOWN;
        chosen = shift ? TEXTDRAG_LEADING : ctrl ? TEXTDRAG_PARAGRAPH_SPACING : TEXTDRAG_NONE;
        plain = graphics::GetMarkCursor(0x0202, graphics::PointerCursors());
        state.toolHelpId = HELP_MARKER_DOWN;
        break;
      case TEXTHANDLE_LINK:
        state.currentHintId = HINT_FLOW;
        chosen = TEXTDRAG_LINK;
        state.toolHelpId = HELP_MARKER_FLOW;
        break;
      default:
        state.currentHintId = m_session && (m_session->flags & SESSION_IN_DIALOG)
                                  ? HINT_TYPING_IN_DIALOG
                                  : HINT_TYPING;
        state.toolHelpId = kTypingHelpContext;
        plain = LoadCursor(0, IDC_IBEAM);
        break;
    }
    // A modifier's marker replaces the plain cursor even when it fails to load; the null then
    // leaves the base's cursor in place.
    if (chosen != TEXTDRAG_NONE) plain = MarkerCursor(chosen);
    // Without the program's cursors the pointer of the base stays.
    if (plain) cursor = plain;
  }
  if (state.showHint) state.showHint(state.currentHintId);
  if (state.setHelpContext) state.setHelpContext(state.toolHelpId);
  return cursor;
}

void CTextTool::CancelHandleDrag() {
  if (!m_handleDrag) return;
  // Removes the outline while the rectangle is still the one drawn; nothing of the drag is applied
  // to the text.
  DrawDragFeedback();
  EndHandleDrag(false);
  m_drag.kind = TEXTDRAG_NONE;
}

void CTextTool::UpdateLinkMark() {
  graphics::CMarkList& marks = framework::GlobalMarkList();
  if (!m_session) return;
  // Remembered so that the next PaintFeedback finds no difference and does not change the marks
  // again.
  m_overflowShown = TextOverflows(*m_session);
  ShowLinkMark(*m_session, m_overflowShown, marks);
  // Repaints the whole view but does not ask for the background to be erased.
  if (app::CDrawView* view = DrawViewOf(View()); view && view->m_hWnd)
    InvalidateRect(view->m_hWnd, nullptr, FALSE);
}

// --- The three text tools ------------------------------------------------------------------

text::CTextEditor* CPlainTextTool::CreateEditSession() {
  foundation::CWaitCursorScope wait;
  framework::GetToolState().toolHelpId = kTypingHelpContext;
  const document::CSymbol* only = OnlySelected(Selection());
  const bool editText = only && document::GetSymbolType(only) == document::SYMTYPE_TEXT;
  // A single selected text symbol is opened for editing; any other selection passes null and
  // begins a new text in the shape already stored in the session.
  text::CTextEditor* editor =
      BeginTextEdit(editText ? only : nullptr, &m_rect, nullptr, *m_session);
  if (!editor) ShowFailure(FailureMessage());
  return editor;
}

int16_t CPathTextTool::IsAvailable() const {
  if (!CTextTool::IsAvailable()) return 0;
  // The current tool stays available whatever becomes of the selection during the edit; the test
  // for a shape only governs starting.
  if (IsCurrent()) return 1;
  const document::CSymbol* only = OnlySelected(Selection());
  return only && ShapeOf(only) ? 1 : 0;
}

text::CTextEditor* CPathTextTool::CreateEditSession() {
  foundation::CWaitCursorScope wait;
  framework::GetToolState().toolHelpId = kTypingHelpContext;
  const document::CSymbol* only = OnlySelected(Selection());
  const document::CShape* shape = only ? ShapeOf(only) : nullptr;
  // Returns without a message; Attach then sees no editor and sends the view back to its default
  // tool.
  if (!shape) return nullptr;
  SetSessionShape(TEXTMODE_PATH, {0, 0, 0, 0}, shape, ShiftHeld(), *m_session);
  // The first argument is null, so a new text begins along the shape, and the symbol's transform
  // goes with it.
  text::CTextEditor* editor = BeginTextEdit(nullptr, &m_rect, &only->GetTransform(), *m_session);
  if (!editor) ShowFailure(FailureMessage());
  return editor;
}

int16_t CShapeTextTool::IsAvailable() const {
  if (!CTextTool::IsAvailable()) return 0;
  if (IsCurrent()) return 1;
  const document::CSymbol* only = OnlySelected(Selection());
  const document::CShape* shape = only ? ShapeOf(only) : nullptr;
  // A warped symbol is refused even when its shape is closed. The shape is tested first, so the
  // symbol is not touched when there is none.
  return ClosesItself(shape) && only->GetTransform().warps.entries.empty() ? 1 : 0;
}

uint16_t CShapeTextTool::FailureMessage() const {
  return kNoShapeContainerMessage;
}

text::CTextEditor* CShapeTextTool::CreateEditSession() {
  foundation::CWaitCursorScope wait;
  framework::GetToolState().toolHelpId = kTypingHelpContext;
  const document::CSymbol* only = OnlySelected(Selection());
  const document::CShape* shape = only ? ShapeOf(only) : nullptr;
  if (!shape) return nullptr;
  // Set before the edit begins. A rectangle keeps the current vertical alignment.
  if (shape->ShapeType() != document::SHAPE_RECT) text::SetVerticalAlignment(text::VCODE_MIDDLE);
  SetSessionShape(TEXTMODE_SHAPE, {0, 0, 0, 0}, shape, false, *m_session);
  text::CTextEditor* editor = BeginTextEdit(nullptr, &m_rect, &only->GetTransform(), *m_session);
  if (!editor) ShowFailure(FailureMessage());
  return editor;
}

// --- The entry tool ------------------------------------------------------------------------

void CTextEntryTool::Activate(HWND window) {
  ApplyModeHints(kTextMode);
  CTool::Activate(window);
  framework::SetModeText(&framework::GetStatusLine(), kTextMode);
  app::ScheduleControlRefresh();
  app::ShowTextRibbon();
}

int16_t CTextEntryTool::IsAvailable() const {
  return m_plain ? m_plain->IsAvailable() : 0;
}

int16_t CTextEntryTool::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                    framework::CEventRouter* sender) {
  if (id == CMD_TEXT_BUTTON && code == framework::EVT_QUERY) return IsAvailable();
  // Until a text is being edited the edit commands act on the selected symbols, as they do
  // under the shape tools.
  if (id / 256 == app::EditCommandGroup) return app::ExecuteEditCommand(this, id, code);
  return CTool::HandleEvent(id, code, control, sender);
}

HCURSOR CTextEntryTool::GetCursor() {
  // Called for what the base does besides; the cursor it returns is dropped in favour of the
  // I-beam.
  CTool::GetCursor();
  return LoadCursor(0, IDC_IBEAM);
}

// A toggle like the drag outline of the text tools. m_feedbackShown records whether the frame is
// on the screen, and m_dragRect may change only while it is off.
void CTextEntryTool::DrawFrameFeedback() {
  DrawShapeFeedback(View(), nullptr, &m_dragRect, 3);
}

void CTextEntryTool::OnCancel() {
  // StartTextAtPoint switches tools, and a cancel arriving in the middle of that must not send the
  // view to its default tool.
  if (m_starting) return;
  if (m_feedbackShown) {
    DrawFrameFeedback();
    m_feedbackShown = false;
    return;
  }
  if (framework::CToolView* view = View()) view->RestoreDefaultTool();
}

void CTextEntryTool::OnClick() {
  const PointL p = Tracking().trackPoint.document;
  // A click is passed as a rectangle of no size, with both corners at the point.
  StartTextAtPoint({p.x, p.y, p.x, p.y}, false);
}

void CTextEntryTool::OnDrag(int16_t phase) {
  const PointL p = Tracking().trackPoint.document;
  switch (phase) {
    case framework::DRAG_BEGIN:
      m_dragRect = {p.x, p.y, p.x, p.y};
      DrawFrameFeedback();
      m_feedbackShown = true;
      break;
    case framework::DRAG_MOVE:
      // Old frame off, corner moved, new frame on: changing the corner first would leave the old
      // outline on the screen.
      if (m_feedbackShown) DrawFrameFeedback();
      m_dragRect.right = p.x;
      m_dragRect.bottom = p.y;
      DrawFrameFeedback();
      m_feedbackShown = true;
      framework::SetModeText(&framework::GetStatusLine(), kContainerTextMode);
      break;
    case framework::DRAG_END: {
      if (m_feedbackShown) DrawFrameFeedback();
      m_feedbackShown = false;
      m_dragRect.right = p.x;
      m_dragRect.bottom = p.y;
      BoundsL rect = m_dragRect;
      // A drag may run up or to the left. From (300, 200) to (100, 50) it becomes the box from
      // (100, 50) to (300, 200), and the size test needs that order.
      geometry::NormalizeRect(rect);
      // A frame no wider or no taller than the smallest text frame is a click at its corner.
      const bool frame = int64_t(rect.right) - rect.left > kMinimumTextFrame &&
                         int64_t(rect.bottom) - rect.top > kMinimumTextFrame;
      StartTextAtPoint(frame ? rect : BoundsL{rect.left, rect.top, rect.left, rect.top}, frame);
      break;
    }
    default:
      break;
  }
  CTool::OnDrag(phase);
}

void CTextEntryTool::StartTextAtPoint(const BoundsL& rect, bool frame) {
  framework::CToolView* view = View();
  app::CDrawView* drawView = DrawViewOf(view);
  TextEditSession* session = CurrentTextEditSession();
  if (!drawView || !session || !m_plain) return;
  m_starting = true;
  m_lastPoint = {rect.left, rect.top};
  if (!session->editor) InitTextEditSession(drawView, *session);
  // Stored before the switch to the plain tool, which begins its edit from this session without
  // setting a shape of its own.
  SetSessionShape(frame ? TEXTMODE_FRAME : TEXTMODE_POINT, rect, nullptr, false, *session);
  const document::CSymbol* only = OnlySelected(Selection());
  // A warped symbol, like a held Shift, leads to the Edit Text command below instead of editing on
  // the page.
  const bool warped = only && !only->GetTransform().warps.entries.empty();
  if (!ShiftHeld() && !warped) {
    // The text under the click is the one edited; elsewhere a new text begins.
    document::CLayer* layer = nullptr;
    const document::CSymbol* hit = TextAtPoint(*drawView, m_lastPoint, &layer);
    const bool hitText = hit != nullptr;
    // The selection is left alone only when the text hit is already the one selected. The second
    // test covers a miss with several symbols selected: hit and only are then both null, yet the
    // selection must still be cleared.
    if (hit != only || !hitText) {
      // The marks are suspended until the selection is committed, so the cleared state in between
      // is not shown.
      document::CSelection* marks = drawView->SuspendSelectionMarks();
      drawView->selection.Clear();
      if (hitText) app::ToggleSymbolSelection(*drawView, 1, hit, layer);
      drawView->selection.Commit();
      drawView->ResumeSelectionMarks(marks);
    }
    // Comes after the selection is settled, because the plain tool decides by it whether to edit
    // an existing text or begin a new one.
    view->SetTool(m_plain, 1);
    // The click is repeated on the new tool to place the caret where the user pointed. It is left
    // out for a dragged frame and when no editor could be created.
    if (m_plain->Editor() && !frame) m_plain->OnClick();
  } else {
    view->RestoreDefaultTool();
    // Posted, not sent, so the command runs after this method has returned and m_starting is
    // cleared.
    if (HWND main = framework::GetMainWindow()) PostMessage(main, WM_COMMAND, TEXTCMD_EDIT_TEXT, 0);
  }
  m_starting = false;
}

// --- A text from the current attributes ----------------------------------------------------

const document::CSymbol* CreateTextSymbol(framework::CToolView* view, PointL point,
                                          const char* string) {
  app::CDrawView* drawView = DrawViewOf(view);
  if (!drawView) return nullptr;
  // A session of its own, so making a symbol this way does not disturb the session of an edit in
  // progress.
  TextEditSession session;
  InitTextEditSession(drawView, session);
  SetSessionShape(TEXTMODE_POINT, {point.x, point.y, point.x, point.y}, nullptr, false, session);
  return CreateTextSymbolInSession(session, string);
}

}  // namespace tools
