#include "tools/edittextdialog.h"

#include "app/editcommands.h"
#include "app/viewtransform.h"
#include "dialogs/dialogcommands.h"
#include "dialogs/windowbinding.h"
#include "document/page.h"
#include "document/selection.h"
#include "document/textsymbol.h"
#include "document/undocollapse.h"
#include "document/undohistory.h"
#include "foundation/statecontext.h"
#include "foundation/waitcursor.h"
#include "framework/tool.h"
#include "text/blockops.h"
#include "text/textblock.h"
#include "text/texteditor.h"
#include "tools/programtools.h"
#include "tools/runstate.h"
#include "tools/texttools.h"
#include "win/user.h"

namespace tools {

using geometry::BoundsL;

namespace {

// What this file keeps for the run, in the program's state.
struct EditTextDialogKept : framework::CStatePart {
  CEditTextDialog* active = nullptr;
};

EditTextDialogKept& Kept() {
  return RunState<EditTextDialogKept>(RunPart::kEditTextDialog);
}

// The one selected text symbol of the view, or null.
const document::CSymbol* SelectedText(app::CDrawView* view) {
  if (!view || document::CountSelected(view->selection) != 1) return nullptr;
  const document::CSymbol* only = document::GetFirst(view->selection);
  return document::GetSymbolType(only) == document::SYMTYPE_TEXT ? only : nullptr;
}

text::CTextBlock* BlockOf(const document::CSymbol* symbol) {
  if (document::GetSymbolType(symbol) != document::SYMTYPE_TEXT) return nullptr;
  return const_cast<text::CTextBlock*>(
      text::AsTextBlock(static_cast<const document::CTextSymbol*>(symbol)->Block()));
}

}  // namespace

CEditTextDialog* ActiveEditTextDialog() {
  return Kept().active;
}

CEditTextDialog::CEditTextDialog(CPlainTextTool* tool)
    : dialogs::CQmModalDialog(kEditTextTemplate, m_map, 0, 0), m_tool(tool) {
  framework::InitEventMapEntry(IDOK, &m_commands, 0, &m_map[0]);
  framework::InitEventMapEntry(IDCANCEL, dialogs::GetEndDialogCommand(), 0, &m_map[1]);
  // Help opens the dialog's topic through the dialogs' shared Help command.
  framework::CEventTarget* help = dialogs::GetHelpButtonCommand();
  framework::InitEventMapEntry(EDITTEXT_HELP, help ? help : &m_commands, 0, &m_map[2]);
  framework::InitEventMapEnd(&m_map[3]);
}

CEditTextDialog::~CEditTextDialog() {
  if (Kept().active == this) Kept().active = nullptr;
}

int16_t CEditTextDialog::Commands::HandleEvent(uint16_t id, uint16_t code, CWnd*,
                                               framework::CEventRouter*) {
  if (id == IDOK) {
    if (code == framework::EVT_QUERY) return 1;
    if (code != framework::EVT_EXECUTE) return 0;
    dialog.m_accepted = 1;
    dialog.EndDialog(IDOK);
    return 1;
  }
  // Help, when the program has no Help command.
  return code == framework::EVT_QUERY ? 1 : 0;
}

int16_t CEditTextDialog::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                     framework::CEventRouter* sender) {
  switch (code) {
    case framework::EVT_QUERY: {
      const CTextTool* editing = ActiveTextTool();
      return !Kept().active && m_tool && SelectedText(app::GetActiveDrawView()) &&
                     !(editing && editing->Editor())
                 ? 1
                 : 0;
    }
    case framework::EVT_EXECUTE:
      if (!HandleEvent(id, framework::EVT_QUERY, control, sender)) return 0;
      return Run();
    default:
      return dialogs::CQmModalDialog::HandleEvent(id, code, control, sender);
  }
}

int16_t CEditTextDialog::Run() {
  m_sourceView = app::GetActiveDrawView();
  m_source = SelectedText(m_sourceView);
  if (!m_source) return 0;
  {
    foundation::CWaitCursorScope wait;
    m_copy = foundation::SharedRef<document::CSymbol>(m_source->Copy());
    m_page = std::make_unique<document::CPage>();
    // The private page has the size of the text's page, so that the text stands on paper.
    if (const document::CPage* page = m_sourceView ? m_sourceView->Page() : nullptr)
      m_page->Setup() = page->Setup();
    if (!m_copy || !m_page->InsertLayer(0, std::make_unique<document::CLayer>())) return 0;
    m_page->LayerAt(0)->Symbols().InsertSharedInList(nullptr, m_copy.Get());
  }
  m_accepted = 0;
  m_lastKey = 0;
  Kept().active = this;
  // The dialog's edit has a session of its own and no undo history: Cancel is its undo.
  m_savedSession = CurrentTextEditSession();
  InitTextEditSession(&m_view, m_session);
  m_session.flags = SESSION_IN_DIALOG;
  SetCurrentTextEditSession(&m_session);
  m_savedHistory = document::GetActiveHistory();
  document::SetActiveHistory(nullptr);
  dialogs::BeginWindowCreate(&m_view, EDITTEXT_VIEW);
  const int16_t result = DoModal(kEditTextTemplate, nullptr, nullptr);
  dialogs::EndWindowCreate(&m_view, EDITTEXT_VIEW);
  m_view.SetTool(app::NeutralTool(), 0);
  if (m_marks) m_view.ResumeSelectionMarks(m_marks);
  m_marks = nullptr;
  if (document::GetActiveView() == &m_view) app::ActivateView(m_view, 0);
  SetCurrentTextEditSession(m_savedSession == &m_session ? nullptr : m_savedSession);
  document::SetActiveHistory(m_savedHistory);
  if (m_sourceView) {
    app::ActivateView(*m_sourceView, 1);
    if (result == IDOK && m_accepted) Commit();
    app::InvalidateView(*m_sourceView);
  }
  app::SetViewDocument(m_view, nullptr);
  m_copy = {};
  m_page.reset();
  m_source = nullptr;
  Kept().active = nullptr;
  return result < 0 ? 0 : result;
}

int16_t CEditTextDialog::OnInitDialog(HWND focus) {
  if (!m_view.m_hWnd || !m_sourceView) return dialogs::CQmModalDialog::OnInitDialog(focus);
  foundation::CWaitCursorScope wait;
  m_view.position.drawing = m_sourceView->position.drawing;
  m_view.position.pageList = m_sourceView->position.pageList;
  app::SetViewDocument(m_view, m_page.get());
  app::ActivateView(*m_sourceView, 0);
  app::ActivateView(m_view, 1);
  // The text fills the view: its box with a margin of a tenth around it.
  BoundsL box = m_copy->GetBounds();
  if (!geometry::IsRectEmptyL(box)) {
    const int32_t mx = std::max<int32_t>((box.right - box.left) / 10, 200);
    const int32_t my = std::max<int32_t>((box.bottom - box.top) / 10, 200);
    box = {box.left - mx, box.top - my, box.right + mx, box.bottom + my};
    geometry::AffineMatrix fit = geometry::kIdentityMatrix;
    if (app::FitRectInView(box, fit, m_view))
      app::SetViewTransform(m_view, app::VIEWKIND_FITTED, fit);
  }
  // The text flows in the view's area, a margin inside it (a text placed by a transform of
  // its own, or set along a path, keeps its container).
  BoundsL area = m_view.Visible();
  geometry::NormalizeRect(area);
  const text::CTextBlock* copied = BlockOf(m_copy.Get());
  if (!geometry::IsRectEmptyL(area) && copied && !copied->IsPathText() &&
      AllTransformsPlain(m_copy->GetTransform())) {
    const int32_t mx = int32_t((int64_t(area.right) - area.left) / 20);
    const int32_t my = int32_t((int64_t(area.bottom) - area.top) / 20);
    const BoundsL text = m_copy->GetBounds();
    m_session.dialogRect = {area.left + mx, geometry::IsRectEmptyL(text) ? area.top + my : text.top,
                            area.right - mx, area.bottom - my};
  }
  // The copy is the selection the plain text tool edits.
  m_view.selection.Clear();
  m_view.selection.SelectNode(0, m_page->LayerAt(0)->Symbols(),
                              m_page->LayerAt(0)->Symbols().GetHeadPosition());
  m_view.selection.Commit();
  // The text alone shows: no handles around it while it is typed into.
  m_marks = m_view.SuspendSelectionMarks();
  app::InvalidateView(m_view);
  SetFocus(m_view.m_hWnd);
  m_view.SetTool(m_tool, 0);
  if (m_tool->Editor()) {
    // The caret goes where the click that asked for the dialog was.
    if (CTextEntryTool* entry = ProgramTextEntryTool()) {
      const geometry::PointL p = entry->LastPoint();
      const BoundsL b = m_copy->GetBounds();
      if (p.x >= b.left && p.x <= b.right && p.y >= b.top && p.y <= b.bottom) {
        m_tool->Editor()->BeginMouseSelect(p);
        m_tool->Editor()->EndMouseSelect(p);
      }
    }
  }
  return 0;
}

void CEditTextDialog::OnTextKey(uint16_t key) {
  m_lastKey = key;
  if (key == VK_ESCAPE) PostMessage(m_hWnd, WM_COMMAND, IDCANCEL, 0);
}

void CEditTextDialog::Commit() {
  text::CTextBlock* target = BlockOf(m_source);
  text::CTextBlock* edited = BlockOf(m_copy.Get());
  if (!target || !edited || !m_sourceView) return;
  document::CSelection* marks = m_sourceView->SuspendSelectionMarks();
  app::RecordUndoBySymbolState(m_sourceView->selection, document::UNDO_TYPING);
  text::CopyBlockText(*edited, *target);
  document::MarkSymbolChanged(*const_cast<document::CSymbol*>(m_source));
  if (document::CUndoManager* history = document::GetActiveHistory()) history->UpdateUndoState();
  m_sourceView->ResumeSelectionMarks(marks);
}

}  // namespace tools
