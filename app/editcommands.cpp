#include "app/editcommands.h"

#include <algorithm>
#include <memory>
#include <new>
#include <string>
#include <vector>

#include "app/arrangecommands.h"
#include "app/drawview.h"
#include "app/editoperations.h"
#include "app/importexportdialogs.h"
#include "app/mainframe.h"
#include "app/pointercommands.h"
#include "app/runstate.h"
#include "app/upcalls.h"
#include "attrdialogs/undosteps.h"
#include "dialogs/upcalls.h"
#include "document/connect.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/page.h"
#include "document/pagelayers.h"
#include "document/snappoints.h"
#include "document/symbollinks.h"
#include "document/textchains.h"
#include "document/undohistory.h"
#include "document/undorecords.h"
#include "document/upcalls.h"
#include "document/viewrecord.h"
#include "document/walksteps.h"
#include "foundation/alloc.h"
#include "foundation/format.h"
#include "foundation/settings.h"
#include "foundation/statecontext.h"
#include "foundation/waitcursor.h"
#include "framework/eventtarget.h"
#include "framework/inputtarget.h"
#include "ole/clientdoc.h"
#include "ole/paste.h"
#include "ole/renderers.h"
#include "win/user.h"

namespace app {

using document::CSelection;
using document::CSymbol;
using document::CUndoManager;
using document::CViewRecord;
using framework::EVT_EXECUTE;
using framework::EVT_QUERY;

namespace {

void RefreshGroupEditMode(CSelection& selection);

class CEditCommandTool : public framework::CToolBase {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) override {
    return ExecuteEditCommand(this, id, code);
  }
  // The view's selection becomes the one the commands answer for.
  void Activate(HWND window) override {
    CToolBase::Activate(window);
    if (CViewRecord* view = View()) {
      RefreshHiddenLockedFlags(*view);
      RefreshGroupEditMode(view->selection);
    }
  }
};

// The group edit mode follows the active view's selection.
struct GroupEditModeFollowerListener : foundation::CStateListener {
  void OnChange(foundation::CStateContext*) override;
};

// What this file keeps for the run, in the program's state.
struct EditCommandsKept : framework::CStatePart {
  uint16_t selectionStateFlags = 0;
  int16_t groupEditMode = 0;
  framework::CToolBase* defaultViewTool = nullptr;
  GroupEditModeFollowerListener groupEditModeFollower;
  CEditCommandTool editCommandTool;
  document::SymbolList editClipboard;
  CReplaceCommand replaceCommand;
};

EditCommandsKept& Kept() {
  return RunState<EditCommandsKept>(RunPart::kEditCommands);
}

void GroupEditModeFollowerListener::OnChange(foundation::CStateContext*) {
  CViewRecord* view = document::GetActiveView();
  if (view)
    RefreshGroupEditMode(view->selection);
  else
    Kept().groupEditMode = 0;
}

// The recorders' frame: one change batch of the edit-state context and one undo group named
// textId. Null history, or undo off: nothing is recorded (the history is marked modified).
class CRecordScope {
 public:
  explicit CRecordScope(uint16_t textId) : m_history(document::GetActiveHistory()) {
    if (!m_history) return;
    if (m_history->MaxLevels() == 0) {
      m_history->SetModified(1);
      m_history = nullptr;
      return;
    }
    m_token = foundation::EditStateContext().BeginBatch();
    m_history->BeginUndoGroup();
    document::SetNextGroupNameId(textId);
  }
  ~CRecordScope() {
    if (!m_history) return;
    m_history->EndUndoGroup();
    m_history->UpdateUndoState();
    foundation::EditStateContext().EndBatch(m_token, nullptr);
  }
  CRecordScope(const CRecordScope&) = delete;
  CRecordScope& operator=(const CRecordScope&) = delete;
  bool Recording() const { return m_history != nullptr; }

 private:
  CUndoManager* m_history;
  foundation::CStateContext::BatchToken m_token = nullptr;
};

// The edit bracket around one executed command: the marks suspended and the tool's feedback
// put away; with structural, one change batch of the edit-state context and one undo group,
// so that all the command's records are one step. The step's records are taken back when the
// command failed half way.
class CEditBracket {
 public:
  CEditBracket(framework::CToolBase* tool, CViewRecord& view, bool structural)
      : m_tool(tool), m_view(view), m_history(structural ? document::GetActiveHistory() : nullptr) {
    if (m_history) m_token = foundation::EditStateContext().BeginBatch();
    m_marks = view.SuspendSelectionMarks();
    if (m_tool) m_tool->SuspendFeedback(0);
    if (m_history) m_history->BeginUndoGroup();
  }
  ~CEditBracket() {
    if (m_history) {
      m_history->EndUndoGroup();
      if (m_failed && m_history->JustClosed()) {
        m_history->Undo();
        m_history->DiscardRedoRecords();
      }
      m_history->UpdateUndoState();
    }
    if (m_tool) m_tool->ResumeFeedback(0);
    if (m_history) foundation::EditStateContext().EndBatch(m_token, nullptr);
    m_view.ResumeSelectionMarks(m_marks);
  }
  CEditBracket(const CEditBracket&) = delete;
  CEditBracket& operator=(const CEditBracket&) = delete;
  int16_t Result(int16_t result) {
    if (!result) m_failed = true;
    return result;
  }

 private:
  framework::CToolBase* m_tool;
  CViewRecord& m_view;
  CUndoManager* m_history;
  foundation::CStateContext::BatchToken m_token = nullptr;
  CSelection* m_marks = nullptr;
  bool m_failed = false;
};

// The tool's selection-changed step: the selection state is gathered again and whoever
// follows the selection (the menus) hears of it.
// GroupEditMode: a selected symbol linked to exactly one other.
void RefreshGroupEditMode(CSelection& selection) {
  Kept().groupEditMode = 0;
  document::ForEachSelected(
      [](CSelection&, const CSymbol* symbol) -> int16_t {
        const CSymbol::LinkList* links = symbol ? symbol->Links() : nullptr;
        if (links && links->GetCount() == 1) Kept().groupEditMode = 1;
        return Kept().groupEditMode ? 0 : 1;
      },
      selection);
}

void SelectionChanged(framework::CToolBase* tool, CViewRecord& view) {
  RefreshHiddenLockedFlags(view);
  RefreshGroupEditMode(view.selection);
  if (tool)
    tool->UpdateEditState();
  else
    foundation::SelectionStateContext().NotifyChange(nullptr);
}

void Repaint(CViewRecord& view) {
  view.InvalidateChangedArea(view.selection.TakeRepaintArea(), 0);
}

// Delete and the deletion of Cut: removal records and the removal in one walk, as one step.
int16_t DeleteSelection(CViewRecord& view, uint16_t textId) {
  CUndoManager* history = document::GetActiveHistory();
  int16_t result = 1;
  if (history) {
    result =
        history->ApplyEdit(view, textId, document::RecordCurrentRemoval, document::DeleteCurrent);
  } else {
    document::EnumSelection(document::DeleteCurrent, view.selection);
  }
  view.selection.Commit();
  Repaint(view);
  return result;
}

bool ShiftHeld() {
  return (GetKeyState(VK_SHIFT) & 0x8000) != 0;
}

// A command that changes the structure: removal records, the operation, addition records of
// the new selection, all in one step.
template <class Operation>
int16_t RunStructural(framework::CToolBase* tool, CViewRecord& view, uint16_t textId,
                      Operation operation) {
  int16_t result = 0;
  {
    CEditBracket bracket(tool, view, true);
    RecordUndoByRemoval(view.selection, textId);
    result = bracket.Result(operation());
    if (result) RecordUndoBySymbolCopy(view.selection, textId);
  }
  SelectionChanged(tool, view);
  return result;
}

// Group: when the selection holds linked text, the user first chooses whether the links go;
// declined, the command leaves an empty step.
int16_t RunGroup(framework::CToolBase* tool, CViewRecord& view) {
  int16_t result = 0;
  {
    CEditBracket bracket(tool, view, true);
    document::SymbolList linked;
    document::EnumSelection(
        [&](CSelection& s, const CSymbol* y) {
          return document::CollectLinkedTextSymbols(s, y, linked);
        },
        view.selection);
    bool separate = true;
    if (!linked.IsEmpty()) {
      const std::string text = SeparateTextQuestion();
      separate = dialogs::GetDialogUpcalls().showQmMessageBox(text.c_str(), "", MB_YESNO,
                                                              kSeparateTextTemplate) == IDYES;
      if (separate) {
        RecordUndoBySymbolState(view.selection, document::UNDO_GROUP);
        for (document::SymbolNode* n = linked.GetHeadPosition(); n;
             n = document::SymbolList::Next(n))
          document::GetDocumentUpcalls().unlinkText(*n->data);
      }
    }
    // Declined, the command is still done: it asked (and answers 1, so that no other
    // target of the window's map is offered it again).
    result = 1;
    if (separate) {
      RecordUndoByRemoval(view.selection, document::UNDO_GROUP);
      result = bracket.Result(GroupSelection(view));
      if (result) RecordUndoBySymbolCopy(view.selection, document::UNDO_GROUP);
    }
  }
  SelectionChanged(tool, view);
  return result;
}

int16_t RunStacking(framework::CToolBase* tool, CViewRecord& view, StackMove move,
                    uint16_t textId) {
  // A step past the end of the layer is done at once: no step is opened, so the redo records
  // stay.
  if (!CanMoveSelection(view.selection, move)) return 1;
  int16_t result = 0;
  {
    CEditBracket bracket(tool, view, true);
    document::SetNextGroupNameId(textId);
    result = bracket.Result(MoveSelection(view, move, textId));
  }
  SelectionChanged(tool, view);
  return result;
}

}  // namespace

void RefreshHiddenLockedFlags(CViewRecord& view) {
  SetSelectionStateBits(SELSTATE_HIDDEN, ShowAllHidden(view, nullptr, 0) != 0);
  SetSelectionStateBits(SELSTATE_LOCKED, UnlockAllLocked(view, 0) != 0);
}

uint16_t& SelectionStateFlags() {
  return Kept().selectionStateFlags;
}

void SetSelectionStateBits(uint16_t bits, bool on) {
  const uint16_t next = on ? uint16_t(Kept().selectionStateFlags | bits)
                           : uint16_t(Kept().selectionStateFlags & ~bits);
  if (next == Kept().selectionStateFlags) return;
  Kept().selectionStateFlags = next;
  foundation::SelectionStateContext().NotifyChange(nullptr);
}

foundation::CStateListener& GroupEditModeFollower() {
  return Kept().groupEditModeFollower;
}

int16_t& GroupEditMode() {
  return Kept().groupEditMode;
}

framework::CToolBase* EditCommandTool() {
  return &Kept().editCommandTool;
}

framework::CToolBase* DefaultViewTool() {
  return Kept().defaultViewTool ? Kept().defaultViewTool : EditCommandTool();
}

void SetDefaultViewTool(framework::CToolBase* tool) {
  Kept().defaultViewTool = tool;
}

void RefreshSelectionState(CViewRecord& view) {
  SelectionChanged(framework::GetCurrentTool(), view);
}

bool CanUndoInActiveView() {
  CViewRecord* view = document::GetActiveView();
  return view && (foundation::EditStateContext().canUndo || LevelHasNothingToUndo(*view));
}

void RefreshEditCommandState(CViewRecord& view) {
  RefreshHiddenLockedFlags(view);
  RefreshGroupEditMode(view.selection);
}

std::string SeparateTextQuestion() {
  HINSTANCE module = AfxGetInstanceHandle();
  std::string text;
  if (HRSRC found = FindResource(module, MAKEINTRESOURCE(kSeparateTextData), "LINKDATA")) {
    HGLOBAL handle = LoadResource(module, found);
    const char* bytes = handle ? static_cast<const char*>(LockResource(handle)) : nullptr;
    const DWORD size = SizeofResource(module, found);
    if (bytes) text.assign(bytes, std::find(bytes, bytes + size, '\0'));
    if (handle) FreeResource(handle);
  }
  return text;
}

// --- Recorders --------------------------------------------------------------------------

void RecordUndoBySymbolCopy(CSelection& selection, uint16_t textId) {
  CRecordScope scope(textId);
  if (!scope.Recording()) return;
  document::RecordList records;
  document::EnumSelection(
      [&](CSelection& s, const CSymbol* y) {
        return document::CollectCurrentAddition(s, y, records);
      },
      selection);
  // Back to front: Undo takes the records in reverse order, so it removes the front symbols
  // first and every index still names the symbol it was made for.
  for (auto it = records.rbegin(); it != records.rend(); ++it)
    if (!document::AddToActiveHistory(**it)) break;
}

void RecordUndoBySymbolState(CSelection& selection, uint16_t textId) {
  CRecordScope scope(textId);
  if (scope.Recording()) document::EnumSelection(document::RecordCurrentSymbol, selection);
}

void RecordUndoByGeometry(CSelection& selection, uint16_t textId) {
  CRecordScope scope(textId);
  if (scope.Recording()) document::EnumSelection(document::RecordCurrentTransform, selection);
}

void RecordUndoByRemoval(CSelection& selection, uint16_t textId) {
  CRecordScope scope(textId);
  if (scope.Recording()) document::EnumSelection(document::RecordCurrentRemoval, selection);
}

// --- Cut and Copy -----------------------------------------------------------------------

document::SymbolList& EditClipboard() {
  return Kept().editClipboard;
}

bool PrepareSymbolsForCopy(document::SymbolList& list) {
  for (document::SymbolNode* n = list.GetHeadPosition(); n; n = document::SymbolList::Next(n)) {
    const CSymbol* symbol = n->data.Get();
    if (!symbol || !symbol->Links()) continue;
    foundation::SharedRef<CSymbol> copy(symbol->Copy());
    if (!copy) return false;
    // The copy leaves the symbols it was linked to behind.
    CSymbol* own = copy.Mutable();
    if (!own) return false;
    while (const CSymbol::LinkList* links = own->Links()) {
      if (links->IsEmpty() || !own->RemoveChild(links->GetAt(links->GetHeadPosition()))) break;
    }
    n->data = copy;
  }
  return true;
}

int16_t CopySelectionForCut(uint16_t code, CSelection& selection, int16_t cutting) {
  if (document::CountSelected(selection) == 0) return 0;
  if (code == EVT_QUERY) return 1;
  document::SymbolList list;
  document::ForEachSelected(
      [&](CSelection&, const CSymbol* y) -> int16_t {
        return list.InsertSharedInList(nullptr, y) ? 1 : 0;
      },
      selection);
  if (list.GetCount() != document::CountSelected(selection) || !PrepareSymbolsForCopy(list))
    return 0;
  // The clipboard object offers the symbols to this program and every other in all the
  // formats it has; Cut offers no link to the drawing it leaves.
  ole::CopySelectionToClipboard(list, cutting != 0);
  EditClipboard().Swap(list);
  return 1;
}

// --- The handlers -----------------------------------------------------------------------

UINT ChoosePasteFormat(const std::vector<ole::PasteFormat>& formats) {
  return GetAppUpcalls().choosePasteFormat(formats);
}

namespace {

// What one edit command works on: the tool answering it, the tool's view (the active view
// when the tool has none) and how many symbols are selected there.
struct EditCall {
  framework::CToolBase* tool;
  uint16_t id;
  CViewRecord& view;
  uint32_t count;
  CSelection& Selection() const { return view.selection; }
};

// --- Undo and Redo

int16_t UndoEnabled(const EditCall&) {
  return CanUndoInActiveView() ? 1 : 0;
}

int16_t RedoEnabled(const EditCall&) {
  return foundation::EditStateContext().canRedo ? 1 : 0;
}

int16_t RunUndoOrRedo(const EditCall& call) {
  CUndoManager* history = document::GetActiveHistory();
  if (!history) return 0;
  CViewRecord& view = *document::GetActiveView();
  // Past the level's own edits, Undo takes back the whole group edit: the level is left (its
  // one step closed) first.
  if (call.id == EDIT_UNDO && LevelHasNothingToUndo(view)) (void)LeaveSelectionLevel(view);
  const int16_t result =
      call.id == EDIT_UNDO ? attrdialogs::UndoStep(history) : attrdialogs::RedoStep(history);
  CViewRecord& after = *document::GetActiveView();
  Repaint(after);
  if (CDrawView* drawView = dynamic_cast<CDrawView*>(&after)) InvalidateView(*drawView);
  SelectionChanged(framework::GetCurrentTool(), after);
  return result;
}

// --- Cut, Copy, Delete

int16_t SomethingSelected(const EditCall& call) {
  return call.count ? 1 : 0;
}

int16_t RunDelete(const EditCall& call) {
  int16_t result = 0;
  {
    CEditBracket bracket(call.tool, call.view, false);
    // Pending changes of the selection are taken over by the tool first.
    if (!call.Selection().changed && call.tool) call.tool->UpdateEditState();
    result = DeleteSelection(call.view,
                             call.id == EDIT_CUT ? document::UNDO_CUT : document::UNDO_DELETE);
  }
  SelectionChanged(call.tool, call.view);
  return result;
}

int16_t RunCopy(const EditCall& call) {
  return CopySelectionForCut(EVT_EXECUTE, call.Selection(), 0);
}

int16_t RunCut(const EditCall& call) {
  if (!CopySelectionForCut(EVT_EXECUTE, call.Selection(), 1)) return 0;
  return RunDelete(call);
}

// --- Paste and Paste Special

// What Paste takes from the clipboard once the clipboard object has joined the viewer chain:
// the program's drawing data first, else the best of the other formats (a picture, an image,
// a text of another program) as one new symbol, or an object another program copied,
// embedded; before that, the symbols of the last Copy.
struct PasteSource {
  ole::CClipboard* clipboard = nullptr;
  bool joined = false;
  UINT format = 0;
  ole::CDrawClientDoc* clientDoc = nullptr;
  bool object = false;
  bool available = false;
};

PasteSource FindPasteSource() {
  PasteSource source;
  source.clipboard = ole::GetClipboard();
  source.joined = source.clipboard && source.clipboard->GetOwnerWindow();
  source.format = source.joined ? ole::BestPasteFormat(*source.clipboard) : 0;
  source.clientDoc = ole::GetActiveClientDoc();
  source.object = source.joined && source.format != source.clipboard->nativeFormat &&
                  source.clientDoc && source.clientDoc->Site() &&
                  IsClipboardFormatAvailable(RegisterClipboardFormat("OwnerLink"));
  source.available =
      source.joined ? source.format != 0 || source.object : !EditClipboard().IsEmpty();
  return source;
}

// The image of the files another program copied, as one pasted bitmap; when none of them is
// of an image type and the clipboard holds their names as text too, the text instead. A name
// that gives no image says so (the bitmap library has told what it could not read) and
// answers -1: the command is answered and goes to no other handler, which would say it again.
int16_t PasteImageFile(ole::CClipboard& clipboard) {
  HANDLE data = 0;
  if (!clipboard.GetData(clipboard.fileNameFormat, data) || !data) return 0;
  translate::PastedFileOutcome outcome = translate::PASTED_FILE_NOT_NAMED;
  std::string file;
  foundation::SharedRef<document::CSymbol> symbol =
      ImportPastedImageFile(HGLOBAL(data), outcome, file);
  if (symbol) return ole::InsertPastedSymbol(symbol);
  if (outcome != translate::PASTED_FILE_UNREADABLE && IsClipboardFormatAvailable(CF_TEXT))
    return ole::PasteClipboardData(clipboard, CF_TEXT);
  if (outcome != translate::PASTED_FILE_UNREADABLE)
    foundation::ShowMessageFmt(translate::MSG_PASTED_FILE_NOT_IMAGE,
                               foundation::FormatArg(file.c_str()), 0, MB_OK | MB_ICONEXCLAMATION,
                               GetMainFrame() ? GetMainFrame()->m_hWnd : HWND(0));
  return -1;
}

int16_t PasteEnabled(const EditCall& call) {
  return call.view.CurrentLayer() && FindPasteSource().available ? 1 : 0;
}

int16_t RunPaste(const EditCall& call) {
  const PasteSource source = FindPasteSource();
  CViewRecord& view = call.view;
  const bool native =
      !source.joined || (!source.object && source.format == source.clipboard->nativeFormat);
  document::SymbolList pasted;
  if (source.joined && native && !ole::PasteClipboardObjects(pasted, *source.clipboard)) return 0;
  int16_t result = 0;
  bool answered = false;
  {
    foundation::CWaitCursorScope wait;
    CEditBracket bracket(call.tool, view, true);
    if (native) {
      result = bracket.Result(PasteSymbols(view, source.joined ? pasted : EditClipboard()));
      if (result) RecordUndoBySymbolCopy(view.selection, document::UNDO_PASTE);
    } else if (source.object) {
      result = bracket.Result(ole::PasteOleObject(*source.clientDoc, false));
    } else if (source.format == source.clipboard->fileNameFormat) {
      const int16_t pasted = PasteImageFile(*source.clipboard);
      result = bracket.Result(pasted > 0 ? pasted : 0);
      if (pasted < 0) answered = true;
    } else {
      result = bracket.Result(ole::PasteClipboardData(*source.clipboard, source.format));
    }
  }
  SelectionChanged(call.tool, view);
  return answered ? 1 : result;
}

int16_t PasteSpecialEnabled(const EditCall& call) {
  if (!call.view.CurrentLayer()) return 0;
  return GetAppUpcalls().pasteSpecial(EVT_QUERY);
}

int16_t RunPasteSpecial(const EditCall& call) {
  const int16_t result = GetAppUpcalls().pasteSpecial(EVT_EXECUTE);
  SelectionChanged(call.tool, call.view);
  return result;
}

// --- The command that does nothing, answered as done

int16_t Always(const EditCall&) {
  return 1;
}

// --- Group, Ungroup, Disconnect, Connect

int16_t TwoOrMoreSelected(const EditCall& call) {
  return call.count >= 2 ? 1 : 0;
}

int16_t RunGroupCommand(const EditCall& call) {
  return RunGroup(call.tool, call.view);
}

int16_t DisconnectEnabled(const EditCall& call) {
  return CanDisconnectSelection(call.Selection()) ? 1 : 0;
}

int16_t RunDisconnect(const EditCall& call) {
  return RunStructural(call.tool, call.view, document::UNDO_DISCONNECT,
                       [&] { return DisconnectSelection(call.view); });
}

// Ungroup takes pictures and groups apart; a selection of neither is disconnected instead.
int16_t UngroupEnabled(const EditCall& call) {
  return CanUngroupSelection(call.Selection()) || CanDisconnectSelection(call.Selection()) ? 1 : 0;
}

int16_t RunUngroup(const EditCall& call) {
  if (!CanUngroupSelection(call.Selection())) return RunDisconnect(call);
  return RunStructural(call.tool, call.view, document::UNDO_UNGROUP,
                       [&] { return UngroupSelection(call.view); });
}

uint16_t ConnectCommand(uint16_t id) {
  return id == EDIT_CONNECT_CLOSED ? document::CMD_CONNECT_CLOSED : document::CMD_CONNECT_OPEN;
}

int16_t ConnectEnabled(const EditCall& call) {
  return document::IsConnectEnabled(call.view, ConnectCommand(call.id)) ? 1 : 0;
}

int16_t RunConnect(const EditCall& call) {
  int16_t result = 0;
  {
    CEditBracket bracket(call.tool, call.view, true);
    result = document::ExecuteConnectCommand(call.view, ConnectCommand(call.id));
  }
  SelectionChanged(call.tool, call.view);
  return result;
}

// --- The stacking order

int16_t RunStackingCommand(const EditCall& call) {
  static constexpr StackMove kMoves[] = {STACK_STEP_UP, STACK_STEP_DOWN, STACK_TO_TOP,
                                         STACK_TO_BOTTOM};
  static constexpr uint16_t kTexts[] = {document::UNDO_MOVE_UP, document::UNDO_MOVE_DOWN,
                                        document::UNDO_MOVE_TOP, document::UNDO_MOVE_BOTTOM};
  const size_t k = size_t(call.id - EDIT_STEP_UP);
  return RunStacking(call.tool, call.view, kMoves[k], kTexts[k]);
}

int16_t RunReverse(const EditCall& call) {
  return RunStructural(call.tool, call.view, document::UNDO_REVERSE, [&] {
    const bool ok = ReverseSelectionOrder(call.Selection());
    call.Selection().Commit();
    Repaint(call.view);
    return int16_t(ok ? 1 : 0);
  });
}

// --- Select All

int16_t SelectAllEnabled(const EditCall& call) {
  return CanSelectAll(call.view) ? 1 : 0;
}

int16_t RunSelectAll(const EditCall& call) {
  CSelection* marks = call.view.SuspendSelectionMarks();
  SelectAllSymbols(call.view, ShiftHeld() ? 0 : 1);
  Repaint(call.view);
  call.view.ResumeSelectionMarks(marks);
  SelectionChanged(call.tool, call.view);
  return 1;
}

// --- Hide, Lock, Show All, Unlock All

int16_t RunHideOrLock(const EditCall& call) {
  const bool hide = call.id == EDIT_HIDE;
  {
    CEditBracket bracket(call.tool, call.view, false);
    RecordUndoBySymbolState(call.Selection(), hide ? document::UNDO_HIDE : document::UNDO_LOCK);
    geometry::BoundsL area = geometry::kEmptyBounds;
    if (hide)
      HideSelection(call.view, &area);
    else
      LockSelection(call.view);
    if (!geometry::IsRectEmptyL(area)) call.view.InvalidateChangedArea(area, 0);
  }
  SelectionChanged(call.tool, call.view);
  SetSelectionStateBits(hide ? SELSTATE_HIDDEN : SELSTATE_LOCKED, true);
  return 1;
}

int16_t ShowOrUnlockAllEnabled(const EditCall& call) {
  const uint16_t bit = call.id == EDIT_SHOW_ALL ? SELSTATE_HIDDEN : SELSTATE_LOCKED;
  return (Kept().selectionStateFlags & bit) ? 1 : 0;
}

int16_t RunShowOrUnlockAll(const EditCall& call) {
  CViewRecord& view = call.view;
  CSelection* marks = view.SuspendSelectionMarks();
  geometry::BoundsL area = geometry::kEmptyBounds;
  const int16_t found =
      call.id == EDIT_SHOW_ALL ? ShowAllHidden(view, &area, 1) : UnlockAllLocked(view, 1);
  view.ResumeSelectionMarks(marks);
  if (!found) return 0;
  if (!geometry::IsRectEmptyL(area)) view.InvalidateChangedArea(area, 0);
  SelectionChanged(call.tool, view);
  return 1;
}

// --- The snap points

// Whether the command takes the view's snap points away (Remove, or the toggle while they
// are shown) rather than adding the selection's.
bool RemovesSnapPoints(const EditCall& call) {
  return call.id == EDIT_REMOVE_SNAP_POINTS ||
         (call.id == EDIT_TOGGLE_SNAP_POINTS && HasSnapPoints(call.view));
}

int16_t SnapPointsEnabled(const EditCall& call) {
  if (RemovesSnapPoints(call)) return HasSnapPoints(call.view) ? 1 : 0;
  return call.count && (document::GetSnapState().flags & document::CSnapState::kSnapAddAllowed) ? 1
                                                                                                : 0;
}

int16_t RunSnapPoints(const EditCall& call) {
  if (RemovesSnapPoints(call))
    ClearSnapPoints(call.view);
  else
    AddSelectionSnapPoints(call.view);
  return 1;
}

// --- Reset Transform, Convert to Curves, the alignments

int16_t ResetTransformEnabled(const EditCall& call) {
  return call.count && !(Kept().selectionStateFlags & SELSTATE_UNTRANSFORMED) ? 1 : 0;
}

int16_t RunResetTransform(const EditCall& call) {
  {
    CEditBracket bracket(call.tool, call.view, false);
    RecordUndoByGeometry(call.Selection(), document::UNDO_RESET_TRANSFORM);
    ResetSelectionTransforms(call.view);
  }
  SelectionChanged(call.tool, call.view);
  return 1;
}

int16_t ConvertToCurvesEnabled(const EditCall& call) {
  return CanConvertSelectionToCurves(call.Selection()) ? 1 : 0;
}

int16_t RunConvertToCurves(const EditCall& call) {
  const int16_t result = ConvertSelectionToCurves(call.view);
  SelectionChanged(call.tool, call.view);
  return result;
}

int16_t AlignEnabled(const EditCall& call) {
  return AlignmentEnabled(call.id, call.count) ? 1 : 0;
}

int16_t RunAlign(const EditCall& call) {
  {
    CEditBracket bracket(call.tool, call.view, false);
    RecordUndoByGeometry(call.Selection(), document::UNDO_ALIGNMENT);
    AlignSelection(call.view, AlignmentCode(call.id));
  }
  SelectionChanged(call.tool, call.view);
  return 1;
}

// --- Flow Text and Repel Text, which the text commands answer

int16_t TextCommandEnabled(const EditCall& call) {
  return GetAppUpcalls().textEditCommand(call.tool, call.view, call.id, EVT_QUERY);
}

int16_t TextCommandChecked(const EditCall& call) {
  return GetAppUpcalls().textEditCommand(call.tool, call.view, call.id,
                                         framework::EVT_QUERY_CHECKED);
}

int16_t RunTextCommand(const EditCall& call) {
  int16_t result = 0;
  {
    CEditBracket bracket(call.tool, call.view, true);
    result =
        bracket.Result(GetAppUpcalls().textEditCommand(call.tool, call.view, call.id, EVT_EXECUTE));
  }
  SelectionChanged(call.tool, call.view);
  return result;
}

// The map of the edit commands: the ids an entry answers (one command each but for the
// alignments, which share theirs), its enable query, its checked query (none: never
// checked) and what it does once enabled.
struct EditCommandEntry {
  uint16_t first;
  uint16_t last;
  int16_t (*enabled)(const EditCall&);
  int16_t (*execute)(const EditCall&);
  int16_t (*checked)(const EditCall&) = nullptr;
};

constexpr EditCommandEntry kEditCommands[] = {
    {EDIT_UNDO, EDIT_UNDO, UndoEnabled, RunUndoOrRedo},
    {EDIT_REDO, EDIT_REDO, RedoEnabled, RunUndoOrRedo},
    {EDIT_CUT, EDIT_CUT, SomethingSelected, RunCut},
    {EDIT_COPY, EDIT_COPY, SomethingSelected, RunCopy},
    {EDIT_DELETE, EDIT_DELETE, SomethingSelected, RunDelete},
    {EDIT_PASTE, EDIT_PASTE, PasteEnabled, RunPaste},
    {EDIT_NOTHING, EDIT_NOTHING, Always, Always},
    {EDIT_GROUP, EDIT_GROUP, TwoOrMoreSelected, RunGroupCommand},
    {EDIT_UNGROUP, EDIT_UNGROUP, UngroupEnabled, RunUngroup},
    {EDIT_CONNECT_CLOSED, EDIT_CONNECT_CLOSED, ConnectEnabled, RunConnect},
    {EDIT_DISCONNECT, EDIT_DISCONNECT, DisconnectEnabled, RunDisconnect},
    {EDIT_STEP_UP, EDIT_STEP_UP, SomethingSelected, RunStackingCommand},
    {EDIT_STEP_DOWN, EDIT_STEP_DOWN, SomethingSelected, RunStackingCommand},
    {EDIT_MOVE_TO_TOP, EDIT_MOVE_TO_TOP, SomethingSelected, RunStackingCommand},
    {EDIT_MOVE_TO_BOTTOM, EDIT_MOVE_TO_BOTTOM, SomethingSelected, RunStackingCommand},
    {EDIT_REVERSE, EDIT_REVERSE, TwoOrMoreSelected, RunReverse},
    {EDIT_SELECT_ALL, EDIT_SELECT_ALL, SelectAllEnabled, RunSelectAll},
    {EDIT_ADD_SNAP_POINTS, EDIT_ADD_SNAP_POINTS, SnapPointsEnabled, RunSnapPoints},
    {EDIT_REMOVE_SNAP_POINTS, EDIT_REMOVE_SNAP_POINTS, SnapPointsEnabled, RunSnapPoints},
    {EDIT_HIDE, EDIT_HIDE, SomethingSelected, RunHideOrLock},
    {EDIT_SHOW_ALL, EDIT_SHOW_ALL, ShowOrUnlockAllEnabled, RunShowOrUnlockAll},
    {EDIT_LOCK, EDIT_LOCK, SomethingSelected, RunHideOrLock},
    {EDIT_UNLOCK_ALL, EDIT_UNLOCK_ALL, ShowOrUnlockAllEnabled, RunShowOrUnlockAll},
    {EDIT_RESET_TRANSFORM, EDIT_RESET_TRANSFORM, ResetTransformEnabled, RunResetTransform},
    {EDIT_CONVERT_TO_CURVES, EDIT_CONVERT_TO_CURVES, ConvertToCurvesEnabled, RunConvertToCurves},
    {EDIT_ALIGN_FIRST, EDIT_ALIGN_LAST, AlignEnabled, RunAlign},
    {EDIT_FLOW_TEXT, EDIT_FLOW_TEXT, TextCommandEnabled, RunTextCommand, TextCommandChecked},
    {EDIT_REPEL_TEXT, EDIT_REPEL_TEXT, TextCommandEnabled, RunTextCommand, TextCommandChecked},
    {EDIT_PASTE_SPECIAL, EDIT_PASTE_SPECIAL, PasteSpecialEnabled, RunPasteSpecial},
    {EDIT_CONNECT_OPEN, EDIT_CONNECT_OPEN, ConnectEnabled, RunConnect},
    {EDIT_TOGGLE_SNAP_POINTS, EDIT_TOGGLE_SNAP_POINTS, SnapPointsEnabled, RunSnapPoints},
};

const EditCommandEntry* FindEditCommand(uint16_t id) {
  for (const EditCommandEntry& entry : kEditCommands)
    if (id >= entry.first && id <= entry.last) return &entry;
  return nullptr;
}

}  // namespace

std::vector<uint16_t> EditCommandIds() {
  std::vector<uint16_t> ids;
  for (const EditCommandEntry& entry : kEditCommands)
    for (uint32_t id = entry.first; id <= entry.last; ++id) ids.push_back(uint16_t(id));
  return ids;
}

int16_t PerformEditCommand(framework::CToolBase* tool, uint16_t id, uint16_t code) {
  if (!tool || !framework::IsCurrentTool(tool)) return 0;
  if (tool->HasInputFlag(framework::INPUT_DRAGGING)) return 0;
  const EditCommandEntry* entry = FindEditCommand(id);
  if (!entry || !document::GetActiveView()) return 0;
  CViewRecord* view = tool->View() ? tool->View() : document::GetActiveView();
  const EditCall call{tool, id, *view, document::CountSelected(view->selection)};
  if (code == framework::EVT_QUERY_CHECKED) return entry->checked ? entry->checked(call) : 0;
  if (code != EVT_EXECUTE && code != EVT_QUERY) return 0;
  const int16_t enabled = entry->enabled(call);
  if (!enabled || code == EVT_QUERY) return enabled;
  return entry->execute(call);
}

namespace {

// The commands that change the members of a group being edited (or a symbol linked to one
// other), after which the groups holding them are measured and drawn again.
bool ChangesEditedGroups(uint16_t id) {
  switch (id) {
    case EDIT_CUT:
    case EDIT_COPY:
    case EDIT_DELETE:
    case EDIT_GROUP:
    case EDIT_STEP_UP:
    case EDIT_STEP_DOWN:
    case EDIT_MOVE_TO_TOP:
    case EDIT_MOVE_TO_BOTTOM:
    case EDIT_SELECT_ALL:
    case EDIT_HIDE:
    case EDIT_LOCK:
      return true;
    default:
      return false;
  }
}

// The symbols the selected members are linked to, each once and held while the command runs,
// with the area of the shown ones.
struct EditedGroups {
  std::vector<foundation::SharedRef<CSymbol>> groups;
  geometry::BoundsL area = geometry::kEmptyBounds;
};

EditedGroups CollectEditedGroups(CSelection& selection) {
  EditedGroups found;
  document::ForEachSelected(
      [&found](CSelection&, const CSymbol* member) -> int16_t {
        const CSymbol* group = document::LinkPartner(member);
        if (!group) return 1;
        for (const auto& held : found.groups)
          if (held.Get() == group) return 1;
        found.groups.emplace_back(const_cast<CSymbol*>(group));
        if (group->IsShown()) geometry::UnionBounds(found.area, group->GetBounds(), found.area);
        return 1;
      },
      selection);
  return found;
}

// Whether one of the symbols linked to the group is selected.
bool HoldsSelectedMember(const CSymbol& group, const CSelection& selection) {
  const CSymbol::LinkList* links = group.Links();
  for (auto* n = links ? links->GetHeadPosition() : nullptr; n; n = CSymbol::LinkList::Next(n))
    if (selection.IsSelected(n->data.Get())) return true;
  return false;
}

// A command on the members of a group being edited: the groups' old area and, for each that
// still holds a selected member, its new one are drawn again.
int16_t RunInEditedGroups(framework::CToolBase* tool, CViewRecord& view, uint16_t id) {
  CSelection* marks = view.SuspendSelectionMarks();
  tool->SuspendFeedback(0);
  const EditedGroups edited = CollectEditedGroups(view.selection);
  const int16_t result = PerformEditCommand(tool, id, EVT_EXECUTE);
  if (result && id != EDIT_SELECT_ALL) {
    if (!geometry::IsRectEmptyL(edited.area)) view.InvalidateChangedArea(edited.area, 0);
    for (const auto& held : edited.groups) {
      if (!HoldsSelectedMember(*held.Get(), view.selection)) continue;
      CSymbol* group = document::LinkedForChange(held.Get());
      group->MarkModified();
      if (group->IsShown()) view.InvalidateChangedArea(group->GetBounds(), 0);
    }
  }
  tool->ResumeFeedback(0);
  view.ResumeSelectionMarks(marks);
  return result;
}

// Ungroup of a picture linked to one other symbol (a line's label): the two are untied first,
// in the same undo step, so that the parts come out free and the line keeps no link to a
// picture that is gone. A picture with another number of links is refused; any other
// selection is ungrouped (or disconnected) as usual.
int16_t UngroupLinkedPicture(framework::CToolBase* tool, CViewRecord& view) {
  CSelection& selection = view.selection;
  const CSymbol* picture =
      document::CountSelected(selection) == 1 ? document::GetFirst(selection) : nullptr;
  if (!picture || document::GetSymbolType(picture) != document::SYMTYPE_METAFILE)
    return PerformEditCommand(tool, EDIT_UNGROUP, EVT_EXECUTE);
  if (picture->GetChildCount() != 1) return 0;
  if (!CanUngroupSelection(selection)) return PerformEditCommand(tool, EDIT_UNGROUP, EVT_EXECUTE);
  const CSymbol* partner = document::LinkPartner(picture);
  CUndoManager* history = document::GetActiveHistory();
  const foundation::CStateContext::BatchToken token = foundation::EditStateContext().BeginBatch();
  if (history) {
    history->BeginUndoGroup();
    // Undo ties them again once the picture is back.
    (void)history->AddRecord(
        document::CUndoSymbolTie(partner, picture, document::UNDO_UNGROUP, false));
  }
  document::UnlinkPair(document::LinkedForChange(picture), document::LinkedForChange(partner));
  document::LinkedForChange(partner)->UpdateHasChildrenFlag();
  document::LinkedForChange(picture)->UpdateHasChildrenFlag();
  RefreshGroupEditMode(selection);
  const int16_t result = PerformEditCommand(tool, EDIT_UNGROUP, EVT_EXECUTE);
  if (history) {
    history->EndUndoGroup();
    history->UpdateUndoState();
  }
  foundation::EditStateContext().EndBatch(token, nullptr);
  return result;
}

}  // namespace

int16_t ExecuteEditCommand(framework::CToolBase* tool, uint16_t id, uint16_t code) {
  if (id >= POINTER_FIRST && id <= POINTER_LAST && (code == EVT_EXECUTE || code == EVT_QUERY)) {
    if (const int16_t done = ExecutePointerCommand(tool, id, code)) return done;
    return PerformEditCommand(tool, id, code);
  }
  // Reverse cannot reorder the members of a group being edited.
  if (id == EDIT_REVERSE && Kept().groupEditMode && document::GetActiveView() &&
      framework::IsCurrentTool(tool) && (code == EVT_EXECUTE || code == EVT_QUERY))
    return 0;
  if (id == EDIT_ALIGN_GRID && tool && document::GetActiveView() &&
      framework::IsCurrentTool(tool) && !tool->HasInputFlag(framework::INPUT_DRAGGING) &&
      (code == EVT_EXECUTE || code == EVT_QUERY)) {
    CViewRecord* view = tool->View();
    if (!view) view = document::GetActiveView();
    if (document::CountSelected(view->selection) == 0) return 0;
    if (code == EVT_QUERY) return 1;
    {
      CEditBracket bracket(tool, *view, false);
      RecordUndoByGeometry(view->selection, document::UNDO_ALIGNMENT);
      AlignSelectionToGrid(*view);
    }
    SelectionChanged(tool, *view);
    return 1;
  }
  // The commands on the members of a group being edited.
  if (Kept().groupEditMode && code == EVT_EXECUTE && tool && document::GetActiveView() &&
      framework::IsCurrentTool(tool) && !tool->HasInputFlag(framework::INPUT_DRAGGING)) {
    CViewRecord* view = tool->View() ? tool->View() : document::GetActiveView();
    if (id == EDIT_UNGROUP) return UngroupLinkedPicture(tool, *view);
    if (ChangesEditedGroups(id)) return RunInEditedGroups(tool, *view, id);
  }
  return PerformEditCommand(tool, id, code);
}

int16_t CReplaceCommand::HandleEvent(uint16_t, uint16_t code, CWnd*, framework::CEventRouter*) {
  if (code != EVT_EXECUTE && code != EVT_QUERY) return 0;
  CViewRecord* view = document::GetActiveView();
  ole::CClipboard* clipboard = ole::GetClipboard();
  if (!view || !clipboard || !ole::CanReplaceFromClipboard(*view)) return 0;
  if (code == EVT_QUERY) return 1;
  view->RestoreDefaultTool();
  framework::CToolBase* tool = framework::GetCurrentTool();
  int16_t result = 0;
  {
    foundation::CWaitCursorScope wait;
    CEditBracket bracket(tool, *view, false);
    result = ole::ReplaceFromClipboard(m_options, *clipboard, *view);
  }
  SelectionChanged(tool, *view);
  return result;
}

CReplaceCommand& ReplaceCommand() {
  return Kept().replaceCommand;
}

namespace {

// The imported layers kept as layers: into a page of one empty layer the first imported layer
// merges (its name and its symbols, which become the selection); every other imported layer
// joins the page whole as a new layer. One undo step.
int16_t ImportKeepingLayers(framework::CToolBase* tool, CViewRecord& view,
                            const document::CPage& imported) {
  document::CPage* page = view.Page();
  if (!page) return 0;
  const document::CLayer* only = page->LayerCount() == 1 ? page->LayerAt(0) : nullptr;
  const bool merge = only && only->Symbols().IsEmpty();
  int16_t result = 0;
  {
    CEditBracket bracket(tool, view, true);
    document::CUndoManager* history = document::GetActiveHistory();
    uint32_t next = 0;
    if (merge) {
      next = 1;
      const document::CLayer* first = imported.LayerAt(0);
      std::string name;
      if (first && document::GetElementName(*first, name)) {
        document::LayerNameMap old = document::CollectLayerNames({0});
        document::SetElementName(*page->LayerAt(0), &name);
        if (history)
          (void)history->AddRecord(
              document::CUndoLayerName(std::move(old), name, document::UNDO_IMPORT));
        result = 1;
      }
      document::SymbolList symbols;
      if (first)
        for (auto* n = first->Symbols().GetHeadPosition(); n; n = document::SymbolList::Next(n))
          if (!symbols.InsertSharedInList(nullptr, document::SymbolList::GetAt(n)))
            return bracket.Result(0);
      if (!symbols.IsEmpty()) {
        result = bracket.Result(PasteSymbols(view, symbols));
        if (!result) return 0;
        RecordUndoBySymbolCopy(view.selection, document::UNDO_IMPORT);
      }
    }
    for (uint32_t i = next; i < imported.LayerCount(); ++i) {
      const document::CLayer* layer = imported.LayerAt(i);
      if (!layer) continue;
      // The page names its layers with 16-bit indices.
      if (page->LayerCount() >= 0x7FFF) break;
      std::unique_ptr<document::CLayer> copy(new (std::nothrow) document::CLayer(*layer));
      if (!copy || !page->AppendLayer(std::move(copy))) return bracket.Result(0);
      (void)document::RecordLayerAdd(document::UNDO_IMPORT, page->CurrentLayer(),
                                     int16_t(page->LayerCount() - 1));
      result = 1;
    }
  }
  document::GetPageLayerHost().RefreshPageLayerControls({});
  document::GetPageLayerHost().InvalidateActiveView();
  return result;
}

}  // namespace

int16_t InsertImportedSymbols(const document::CPage& page) {
  CViewRecord* view = document::GetActiveView();
  if (!view || !view->CurrentLayer()) return 0;
  // [Import] CollapseLayers (off unless set): the layers of a drawing of several stay layers.
  if (page.LayerCount() > 1 &&
      !foundation::ReadSettingsInt(foundation::ProductSettings(), "Import", "CollapseLayers", 0)) {
    framework::CToolBase* tool = framework::GetCurrentTool();
    const int16_t result = ImportKeepingLayers(tool, *view, page);
    SelectionChanged(tool, *view);
    return result;
  }
  document::SymbolList symbols;
  for (uint32_t i = 0; i < page.LayerCount(); ++i) {
    const document::CLayer* layer = page.LayerAt(i);
    if (!layer) continue;
    for (auto* n = layer->Symbols().GetHeadPosition(); n; n = document::SymbolList::Next(n))
      if (!symbols.InsertSharedInList(nullptr, document::SymbolList::GetAt(n))) return 0;
  }
  if (symbols.IsEmpty()) return 0;
  framework::CToolBase* tool = framework::GetCurrentTool();
  int16_t result = 0;
  {
    CEditBracket bracket(tool, *view, true);
    result = bracket.Result(PasteSymbols(*view, symbols));
    // [Import] CenterSymbols (on unless 0): the imported symbols go to the middle of the view.
    if (result &&
        foundation::ReadSettingsInt(foundation::ProductSettings(), "Import", "CenterSymbols", 1))
      CentreSelection(*view, nullptr);
    if (result) RecordUndoBySymbolCopy(view->selection, document::UNDO_IMPORT);
  }
  SelectionChanged(tool, *view);
  return result;
}

}  // namespace app
