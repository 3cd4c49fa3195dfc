// The object commands and the verb menu.
#include "ui/ole/olecommand.h"

#include <cstdio>

#include "app/commandmaps.h"
#include "app/documentwindow.h"
#include "app/editcommands.h"
#include "app/olesite.h"
#include "app/upcalls.h"
#include "document/undohistory.h"
#include "foundation/format.h"
#include "foundation/statecontext.h"
#include "foundation/units.h"
#include "framework/tool.h"
#include "platform/classlib/wnd.h"
#include "ui/ole/imagecommand.h"
#include "ui/ole/linkdialogs.h"
#include "win/shellapi.h"
#include "win/user.h"

namespace ole {

namespace {

// Carries out the Edit menu's object commands and the verbs of the selected object on the active
// document window's drawing. HandleEvent answers a query with the enabled state and an execute
// with the work itself; for the link and object commands it first brings the OLE selection in line
// with the view, since the document calls after it read that selection. The query for the object
// entry also rebuilds the verb popup, whose ids come back to HandleEvent as verb numbers. Link
// changes run inside one undo group. The global pointer is set from install until removal.
COleCommand* g_command = nullptr;

constexpr uint16_t kClassDescriptionId = 58;  // "Inkstra 4.1 Drawing"
constexpr uint16_t kCancelLinkQuestion = 28742;

std::string Lower(std::string s) {
  for (char& c : s)
    if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
  return s;
}

// Looks at the direct entries alone: GetMenuItemID gives UINT(-1) for an entry that opens a popup,
// so ids inside nested popups are not found.
bool HasItem(HMENU menu, UINT id) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i)
    if (GetMenuItemID(menu, i) == id) return true;
  return false;
}

}  // namespace

HMENU FindEditMenu(HMENU bar) {
  if (!bar) return 0;
  char first[81] = {};
  // An entry without text, such as a bitmap, leaves the buffer empty, and the Edit menu is then
  // taken from index 2 instead of 1.
  GetMenuString(bar, 0, first, sizeof first, MF_BYPOSITION);
  return GetSubMenu(bar, first[0] ? 1 : 2);
}

// Recognises the popup by its Cancel Link entry and not by position or title, so that command must
// stay a direct entry of it.
HMENU FindObjectMenu(HMENU bar) {
  HMENU edit = FindEditMenu(bar);
  if (!edit) return 0;
  const int count = GetMenuItemCount(edit);
  for (int i = 0; i < count; ++i)
    if (HMENU sub = GetSubMenu(edit, i); sub && HasItem(sub, CMD_OLE_CANCEL_LINK)) return sub;
  return 0;
}

void BuildObjectVerbMenu(CDrawOleItem* item, HMENU popup, UINT position, UINT firstId) {
  static const std::string objectText = foundation::LoadProgramString(IDS_OLE_OBJECT, "Object");
  static const std::string editText = foundation::LoadProgramString(IDS_OLE_EDIT, "Edit");
  if (!popup) return;
  // The old entry goes first because every path below inserts a new one at the same position;
  // without this the menu would grow with each query.
  DeleteMenu(popup, position, MF_BYPOSITION);
  std::string cls, document, name;
  if (!item || !item->GetLinkParts(cls, document, name)) {
    InsertMenu(popup, position, MF_BYPOSITION | MF_STRING | MF_GRAYED, firstId, objectText.c_str());
    return;
  }
  const std::string description = ClassDescription(cls);
  std::string verb0;
  HMENU verbs = 0;
  int count = 0;
  // Verbs are read from number 0 up to the first one missing in the registry, so a gap ends the
  // list: with 0, 1 and 3 registered, count ends at 2.
  for (;; ++count) {
    char verb[256] = {};
    // RegQueryValue overwrites n with the length it returned, so the buffer size is set again for
    // each verb.
    LONG n = sizeof verb;
    const std::string key = cls + "\\protocol\\StdFileEditing\\verb\\" + std::to_string(count);
    if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), verb, &n) != ERROR_SUCCESS) break;
    std::string text = Lower(verb) == "edit" ? editText : std::string(verb);
    // The first verb is held back, since a popup is needed only once a second verb turns up.
    if (count == 0) {
      verb0 = text;
      continue;
    }
    if (count == 1) {
      verbs = CreatePopupMenu();
      AppendMenu(verbs, MF_STRING, firstId, verb0.c_str());
    }
    AppendMenu(verbs, MF_STRING, firstId + UINT(count), text.c_str());
  }
  const std::string object = description + " " + objectText;
  if (verbs) {
    InsertMenu(popup, position, MF_BYPOSITION | MF_POPUP, UINT(verbs), object.c_str());
  } else {
    // An edit verb was already replaced by the program's own word, which need not be "edit", so
    // both spellings are compared. A lone "Play" of class "Sound" gives "Play Sound Object", a
    // lone "Edit" gives "Sound Object".
    const std::string text =
        count == 1 && Lower(verb0) != "edit" && verb0 != editText ? verb0 + " " + object : object;
    InsertMenu(popup, position, MF_BYPOSITION | MF_STRING, firstId, text.c_str());
  }
  EnableMenuItem(popup, position, MF_BYPOSITION | MF_ENABLED);
}

int16_t CancelSelectedLinks(CDrawClientDoc& doc) {
  int16_t result = 1;
  // Works on its own copy of the list, so changes to the document's list during the loop do not
  // disturb it. With no selected link the result stays 1.
  const std::vector<CDrawOleItem*> items = doc.LiveItems();
  for (CDrawOleItem* item : items) {
    if (!item->IsSelected() || !item->m_lpObject || item->GetType() != UINT(OT_LINK)) continue;
    if (COleContainerSite* site = doc.Site()) site->BeforeLinkChange(*item, LINKCHANGE_CANCEL);
    // Each frozen link keeps a name of its own, so that the pictures stay apart.
    result = item->FreezeLink(doc.NewItemName().c_str()) ? 1 : 0;
    if (!result) break;
    if (COleContainerSite* site = doc.Site()) site->OnItemChanged(*item);
  }
  return result;
}

int16_t COleCommand::InsertObject(HWND window, CDrawClientDoc& doc) {
  // The program's own class description is handed over as the exclusion, and when no class is left
  // the dialog is not opened.
  m_insert.exclusion = foundation::LoadProgramString(kClassDescriptionId, "Inkstra 4.1 Drawing");
  if (ListInsertableClasses(m_insert.exclusion).empty()) return 0;
  if (m_insert.DoModal(kInsertObjectTemplate, CWnd::FromHandle(window), nullptr) != IDOK ||
      m_insert.chosenClass.empty()) {
    return 0;
  }
  auto* item = new (std::nothrow) CDrawOleItem(&doc, true, window);
  if (!item) return 0;
  try {
    if (!item->CreateNewObject(m_insert.chosenClass.c_str(), doc.NewItemName().c_str())) {
      ReportOleMessage(
          item->m_lastStatus == OLE_ERROR_LAUNCH ? IDS_OLE_LAUNCH_FAILED : IDS_OLE_CREATE_FAILED,
          &doc);
      // Both failure paths, the status return and the exception, report first and then drop the
      // item's reference, since m_lastStatus is still read for the message.
      item->DropDataReference();
      return 0;
    }
  } catch (const COleException& e) {
    item->ReportError(e.m_status);
    item->DropDataReference();
    return 0;
  }
  // The symbol comes with the server's first picture.
  item->UpdateExtent();
  item->UpdateHostNames();
  return 1;
}

int16_t COleCommand::HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) {
  app::CMDIChildFrame* window = app::ActiveDocumentWindow();
  app::CWindowDocument* document = window ? window->Document() : nullptr;
  if (!window || !document) return 0;
  app::CDrawView& view = window->View();
  CDrawClientDoc& doc = document->ClientDoc();
  const bool query = code == framework::EVT_QUERY;
  if (!query && code != framework::EVT_EXECUTE) return 0;
  if (id >= CMD_OLE_FIRST_VERB && id <= CMD_OLE_LAST_VERB) {
    if (query) return 1;
    // The id's distance from the first verb is the verb number: 2306 runs verb 2, matching the ids
    // BuildObjectVerbMenu gives out.
    return app::RunSelectedObjectVerb(view, int16_t(id - CMD_OLE_FIRST_VERB));
  }
  switch (id) {
    case CMD_OLE_LINKS: {
      app::SyncOleSelection(view, doc);
      if (query) return doc.HasLink() ? 1 : 0;
      document::CUndoManager* history = document::GetActiveHistory();
      // One group around the whole dialog makes several link changes a single undo step. It is
      // closed before the undo state is refreshed.
      if (history) history->BeginUndoGroup();
      const int16_t result = RunLinksDialog(doc, window->m_hWnd);
      if (history) {
        history->EndUndoGroup();
        history->UpdateUndoState();
      }
      foundation::EditStateContext().NotifyChange(nullptr);
      return result;
    }
    case CMD_OLE_INSERT_OBJECT:
      if (query) return framework::GetCurrentTool() && doc.Site() ? 1 : 0;
      return InsertObject(window->m_hWnd, doc);
    case CMD_OLE_CANCEL_LINK: {
      app::SyncOleSelection(view, doc);
      if (query) return doc.HasLink(true) ? 1 : 0;
      if (foundation::ShowMessageFmt(kCancelLinkQuestion, nullptr, 0, MB_YESNO | MB_ICONQUESTION,
                                     window->m_hWnd) != IDYES) {
        return 0;
      }
      document::CUndoManager* history = document::GetActiveHistory();
      if (history) history->BeginUndoGroup();
      const int16_t result = CancelSelectedLinks(doc);
      if (history) {
        history->EndUndoGroup();
        history->UpdateUndoState();
      }
      foundation::EditStateContext().NotifyChange(nullptr);
      return result;
    }
    case CMD_OLE_OBJECT: {
      app::SyncOleSelection(view, doc);
      // Executing does nothing here, as the verb ids do the work; the query is what fills the
      // menu.
      if (!query) return 1;
      CDrawOleItem* item = doc.SelectedItem();
      // The document window's parent is the MDI client and the parent of that is the frame, which
      // owns the menu bar.
      HMENU bar = GetMenu(GetParent(GetParent(window->m_hWnd)));
      BuildObjectVerbMenu(item, FindObjectMenu(bar), 0, CMD_OLE_FIRST_VERB);
      return item ? 1 : 0;
    }
    default:
      return 0;
  }
}

void InstallOleCommands() {
  // Created once and kept: removal only unbinds it, and a later install binds the same object
  // again.
  static COleCommand* command = new COleCommand;
  g_command = command;
  app::BindCommandTarget(app::CommandTarget::kOleCommand, g_command);
  InstallImageEditorCommand();
}

void AddOleCommandCalls(app::AppUpcalls& appCalls, OleUpcalls& oleCalls) {
  AddImageEditorCalls(oleCalls);
  appCalls.pasteSpecial = &PasteSpecialCommand;
  appCalls.choosePasteFormat = &ChoosePasteFormat;
  appCalls.linksOnOpen = [](app::CWindowDocument& doc) {
    UpdateLinksOnOpen(doc.ClientDoc(), true);
  };
}

void RemoveOleCommands() {
  app::BindCommandTarget(app::CommandTarget::kOleCommand, nullptr);
  RemoveImageEditorCommand();
  g_command = nullptr;
}

COleCommand* GetOleCommand() {
  return g_command;
}

}  // namespace ole
