// Paste Special, Links and Update Links.
#include "ui/ole/linkdialogs.h"

#include <cstdio>
#include <cstring>

#include "app/editcommands.h"
#include "dialogs/dialogcommands.h"
#include "foundation/units.h"
#include "foundation/waitcursor.h"
#include "framework/eventtarget.h"
#include "framework/mainwindow.h"
#include "ole/clipboard.h"
#include "ole/paste.h"
#include "platform/classlib/wnd.h"
#include "ui/ole/changelink.h"
#include "win/shellapi.h"
#include "win/user.h"

namespace ole {

namespace {

constexpr uint16_t kSelectionChanged = 1;
constexpr uint16_t kDoubleClicked = 2;
constexpr uint16_t kHelpButton = 8;

enum : uint16_t {
  IDS_ACTIVATE = 10113,
  IDS_MANUAL = 10115,
  IDS_AUTOMATIC = 10116,
  IDS_CANCELED = 10117,
  IDS_UNREGISTERED = 10120,
};

std::string Upper(std::string s) {
  for (char& c : s)
    if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
  return s;
}

bool ReadVerb(const std::string& cls, int index, std::string& out) {
  char value[256] = {};
  LONG size = sizeof value;
  const std::string key = cls + "\\protocol\\StdFileEditing\\verb\\" + std::to_string(index);
  if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS) return false;
  out = value;
  return true;
}

// The update option of a link; -1 for anything that is not an active link.
int UpdateOption(CDrawOleItem& item) {
  try {
    if (!item.m_lpObject || item.GetType() != UINT(OT_LINK)) return -1;
    const int option = int(item.GetLinkUpdateOptions());
    return option == oleupdate_always || option == oleupdate_oncall ? option : -1;
  } catch (const COleException&) {
    return -1;
  }
}

void SetText(HWND dialog, int id, const std::string& text) {
  char now[256] = {};
  GetDlgItemText(dialog, id, now, sizeof now);
  if (text != now) SetDlgItemText(dialog, id, text.c_str());
}

void Enable(HWND dialog, int id, bool on) {
  EnableWindow(GetDlgItem(dialog, id), on);
}

}  // namespace

// --- Paste Special ----------------------------------------------------------------------

CPasteSpecialDialog::CPasteSpecialDialog()
    : dialogs::CQmModalDialog(kPasteSpecialTemplate, &m_map[1], 0x22, 0) {
  framework::InitEventMapEnd(&m_map[0]);
  framework::InitEventMapEnd(&m_map[1])->target = &m_events;
}

int16_t CPasteSpecialDialog::OnInitDialog(HWND focus) {
  HWND list = GetDlgItem(m_hWnd, PASTEDLG_LIST);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  offered.clear();
  chosenFormat = 0;
  pressed = IDCANCEL;
  m_canLink = false;
  const CClipboard* clipboard = GetClipboard();
  if (choices && OpenClipboard(m_hWnd)) {
    SetDlgItemText(m_hWnd, PASTEDLG_SOURCE, "");
    SetDlgItemText(m_hWnd, PASTEDLG_DOCUMENT, "");
    for (const PasteFormat& entry : *choices) {
      if (!entry.format || !IsClipboardFormatAvailable(entry.format)) continue;
      SendMessage(list, LB_ADDSTRING, 0, LPARAM(entry.name.c_str()));
      offered.push_back(entry.format);
    }
    CloseClipboard();
  } else if (clipboard && OpenClipboard(m_hWnd)) {
    m_canLink = COleClientItem::CanPasteLink() != 0;
    UINT linkFormat = 0;
    std::string source;
    if (m_canLink) {
      linkFormat = RegisterClipboardFormat("ObjectLink");
    } else if (COleClientItem::CanPaste() &&
               IsClipboardFormatAvailable(RegisterClipboardFormat("OwnerLink"))) {
      linkFormat = RegisterClipboardFormat("OwnerLink");
      source = foundation::LoadProgramString(IDS_OLE_OBJECT, "Object");
    }
    if (HANDLE data = linkFormat ? GetClipboardData(linkFormat) : 0) {
      std::string parts[3];
      const auto* p = static_cast<const char*>(GlobalLock(HGLOBAL(data)));
      const size_t size = p ? GlobalSize(HGLOBAL(data)) : 0;
      size_t at = 0;
      for (std::string& part : parts) {
        while (at < size && p[at] && part.size() < 255) part += p[at++];
        while (at < size && p[at]) ++at;
        if (at < size) ++at;
      }
      GlobalUnlock(HGLOBAL(data));
      // A class the database does not know has no description of its own.
      std::string description = ClassDescription(parts[0]);
      if (description == parts[0])
        description =
            foundation::LoadProgramString(IDS_UNREGISTERED, "UnRegistered Ole Application");
      SetDlgItemText(m_hWnd, PASTEDLG_SOURCE, description.c_str());
      if (fromOtherProgram) {
        const std::string entry = description + " " + source;
        SendMessage(list, LB_ADDSTRING, 0, LPARAM(entry.c_str()));
        offered.push_back(linkFormat);
      }
      const std::string where = parts[1].size() > 1 ? parts[1] + "  " + parts[2] : std::string();
      SetDlgItemText(m_hWnd, PASTEDLG_DOCUMENT, where.c_str());
    }
    for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f)) {
      for (const PasteFormat& entry : clipboard->PasteTable()) {
        if (entry.format != f) continue;
        SendMessage(list, LB_ADDSTRING, 0, LPARAM(entry.name.c_str()));
        offered.push_back(f);
        break;
      }
    }
    CloseClipboard();
  }
  SendMessage(list, LB_SETCURSEL, 0, 0);
  UpdateButtons();
  return dialogs::CQmModalDialog::OnInitDialog(focus);
}

void CPasteSpecialDialog::UpdateButtons() {
  const LRESULT row = SendDlgItemMessage(m_hWnd, PASTEDLG_LIST, LB_GETCURSEL, 0, 0);
  Enable(m_hWnd, PASTEDLG_PASTE, !offered.empty());
  Enable(m_hWnd, PASTEDLG_PASTE_LINK,
         m_canLink && row == 0 && !offered.empty() &&
             offered[0] == RegisterClipboardFormat("ObjectLink"));
}

void CPasteSpecialDialog::End(uint16_t button) {
  const LRESULT row = SendDlgItemMessage(m_hWnd, PASTEDLG_LIST, LB_GETCURSEL, 0, 0);
  if (row < 0 || size_t(row) >= offered.size()) return;
  chosenFormat = offered[size_t(row)];
  pressed = button;
  EndDialog(button);
}

int16_t CPasteSpecialDialog::OnEvent(uint16_t id, uint16_t code) {
  if (code == framework::EVT_QUERY) return 1;
  if (id == PASTEDLG_LIST) {
    if (code == kSelectionChanged) UpdateButtons();
    if (code == kDoubleClicked) End(PASTEDLG_PASTE);
    return 1;
  }
  if (code != framework::EVT_EXECUTE) return 0;
  switch (id) {
    case PASTEDLG_PASTE:
    case PASTEDLG_PASTE_LINK:
      End(id);
      return 1;
    case IDCANCEL:
      pressed = IDCANCEL;
      EndDialog(IDCANCEL);
      return 1;
    case kHelpButton:
      return dialogs::GetHelpButtonCommand()->HandleEvent(id, code, nullptr, this);
    default:
      return 0;
  }
}

namespace {

CPasteSpecialDialog* PasteSpecialDialog() {
  static CPasteSpecialDialog* dialog = new CPasteSpecialDialog;
  return dialog;
}

}  // namespace

UINT ChoosePasteFormat(const std::vector<PasteFormat>& formats) {
  CDrawClientDoc* doc = GetActiveClientDoc();
  HWND owner = doc && doc->Site() ? doc->Site()->GetWindow() : framework::GetMainWindow();
  CPasteSpecialDialog* dialog = PasteSpecialDialog();
  dialog->fromOtherProgram = false;
  dialog->choices = &formats;
  (void)dialog->DoModal(kPasteSpecialTemplate, CWnd::FromHandle(owner), nullptr);
  dialog->choices = nullptr;
  return dialog->pressed == IDCANCEL ? 0 : dialog->chosenFormat;
}

int16_t PasteSpecialCommand(uint16_t code) {
  CClipboard* clipboard = GetClipboard();
  CDrawClientDoc* doc = GetActiveClientDoc();
  if (!clipboard || !doc || !doc->Site()) return 0;
  const HWND owner = GetClipboardOwner();
  const bool other = !owner || owner != clipboard->GetOwnerWindow();
  const UINT objectLink = RegisterClipboardFormat("ObjectLink");
  const UINT ownerLink = RegisterClipboardFormat("OwnerLink");
  if (code == framework::EVT_QUERY) {
    for (const PasteFormat& entry : clipboard->PasteTable())
      if (entry.format && IsClipboardFormatAvailable(entry.format)) return 1;
    return other && (COleClientItem::CanPasteLink() || IsClipboardFormatAvailable(ownerLink));
  }
  if (code != framework::EVT_EXECUTE) return 0;
  CPasteSpecialDialog* dialog = PasteSpecialDialog();
  dialog->fromOtherProgram = other;
  dialog->choices = nullptr;
  (void)dialog->DoModal(kPasteSpecialTemplate, CWnd::FromHandle(doc->Site()->GetWindow()), nullptr);
  if (dialog->pressed == IDCANCEL || !dialog->chosenFormat) return 1;
  const UINT chosen = dialog->chosenFormat;
  if (chosen == objectLink || chosen == ownerLink) {
    (void)PasteOleObject(*doc, chosen == objectLink && dialog->pressed == PASTEDLG_PASTE_LINK);
  } else if (chosen == clipboard->nativeFormat) {
    // The program's own data pastes as Paste does.
    SendMessage(framework::GetMainWindow(), WM_COMMAND, app::EDIT_PASTE, 0);
  } else {
    (void)PasteClipboardData(*clipboard, chosen);
  }
  return 1;
}

// --- Links ------------------------------------------------------------------------------

std::string LinkRowText(CDrawOleItem& item) {
  std::string cls, document, name;
  item.GetLinkParts(cls, document, name);
  const std::string description = ClassDescription(cls);
  const size_t cut = document.find_last_of("\\:");
  const std::string file = cut == std::string::npos ? document : document.substr(cut + 1);
  const int option = UpdateOption(item);
  const std::string status =
      option == oleupdate_always   ? foundation::LoadProgramString(IDS_AUTOMATIC, "Automatic")
      : option == oleupdate_oncall ? foundation::LoadProgramString(IDS_MANUAL, "Manual")
                                   : foundation::LoadProgramString(IDS_CANCELED, "Canceled");
  return description + "\t" + file + "\t" + name + "\t" + status;
}

CLinksDialog::CLinksDialog() : dialogs::CQmModalDialog(kLinksTemplate, &m_map[1], 0x22, 0) {
  framework::InitEventMapEnd(&m_map[0]);
  framework::InitEventMapEnd(&m_map[1])->target = &m_events;
}

int16_t CLinksDialog::OnInitDialog(HWND focus) {
  HWND list = GetDlgItem(m_hWnd, LINKSDLG_LIST);
  SendMessage(list, LB_RESETCONTENT, 0, 0);
  int16_t stops[3] = {20, 80, 120};
  SendMessage(list, LB_SETTABSTOPS, 3, LPARAM(stops));
  if (doc) {
    for (CDrawOleItem* item : doc->LiveItems()) {
      if (!item->m_lpObject || item->GetType() != UINT(OT_LINK)) continue;
      const LRESULT row = SendMessage(list, LB_ADDSTRING, 0, LPARAM(LinkRowText(*item).c_str()));
      if (row < 0) break;
      SendMessage(list, LB_SETITEMDATA, WPARAM(row), LPARAM(item));
      if (item->IsSelected()) SendMessage(list, LB_SETSEL, TRUE, row);
    }
  }
  UpdateButtons();
  return dialogs::CQmModalDialog::OnInitDialog(focus);
}

std::vector<int16_t> CLinksDialog::SelectedRows() {
  std::vector<int16_t> rows;
  HWND list = GetDlgItem(m_hWnd, LINKSDLG_LIST);
  const LRESULT count = SendMessage(list, LB_GETCOUNT, 0, 0);
  for (int16_t i = 0; i < count; ++i)
    if (SendMessage(list, LB_GETSEL, WPARAM(i), 0) > 0) rows.push_back(i);
  return rows;
}

CDrawOleItem* CLinksDialog::ItemOfRow(int16_t row) {
  return reinterpret_cast<CDrawOleItem*>(
      SendDlgItemMessage(m_hWnd, LINKSDLG_LIST, LB_GETITEMDATA, WPARAM(row), 0));
}

void CLinksDialog::RebuildRow(int16_t row) {
  CDrawOleItem* item = ItemOfRow(row);
  if (!item) return;
  HWND list = GetDlgItem(m_hWnd, LINKSDLG_LIST);
  SendMessage(list, LB_DELETESTRING, WPARAM(row), 0);
  SendMessage(list, LB_INSERTSTRING, WPARAM(row), LPARAM(LinkRowText(*item).c_str()));
  SendMessage(list, LB_SETITEMDATA, WPARAM(row), LPARAM(item));
  SendMessage(list, LB_SETSEL, TRUE, row);
}

void CLinksDialog::UpdateButtons() {
  const std::vector<int16_t> rows = SelectedRows();
  int common = -2;
  bool allActive = !rows.empty();
  for (int16_t row : rows) {
    CDrawOleItem* item = ItemOfRow(row);
    const int option = item ? UpdateOption(*item) : -1;
    if (option < 0) allActive = false;
    common = common == -2 ? option : (common == option ? common : -1);
  }
  single = rows.size() == 1 ? ItemOfRow(rows[0]) : nullptr;
  singleRow = rows.size() == 1 ? rows[0] : int16_t(-1);
  Enable(m_hWnd, LINKSDLG_UPDATE, allActive);
  Enable(m_hWnd, LINKSDLG_CANCEL_LINK, allActive);
  Enable(m_hWnd, LINKSDLG_CHANGE_LINK, allActive && rows.size() == 1);
  SendDlgItemMessage(m_hWnd, LINKSDLG_AUTOMATIC, BM_SETCHECK, common == oleupdate_always, 0);
  SendDlgItemMessage(m_hWnd, LINKSDLG_MANUAL, BM_SETCHECK, common == oleupdate_oncall, 0);
  Enable(m_hWnd, LINKSDLG_AUTOMATIC, !rows.empty());
  Enable(m_hWnd, LINKSDLG_MANUAL, !rows.empty());
  SetUpVerbButtons();
}

void CLinksDialog::SetUpVerbButtons() {
  const std::string edit = foundation::LoadProgramString(IDS_OLE_EDIT, "Edit");
  std::string a = edit, b = foundation::LoadProgramString(IDS_ACTIVATE, "Activate");
  bool enableA = false, enableB = false;
  verbA = verbB = 0;
  std::string cls, document, name;
  if (single && single->GetLinkParts(cls, document, name)) {
    std::string verb0, verb1;
    const bool has0 = ReadVerb(cls, 0, verb0);
    const bool has1 = has0 && ReadVerb(cls, 1, verb1);
    if (!has0) {
      enableA = true;
    } else if (!has1) {
      if (Upper(verb0) != Upper(edit)) {
        b = verb0;
        enableB = true;
      } else {
        enableA = true;
      }
    } else {
      enableA = enableB = true;
      if (Upper(verb0) == Upper(edit)) {
        b = verb1;
        verbB = 1;
      } else if (Upper(verb1) == Upper(edit)) {
        b = verb0;
        a = verb1;
        verbA = 1;
      } else {
        b = verb0;
      }
    }
  }
  SetText(m_hWnd, LINKSDLG_VERB_A, a);
  SetText(m_hWnd, LINKSDLG_VERB_B, b);
  Enable(m_hWnd, LINKSDLG_VERB_A, enableA);
  Enable(m_hWnd, LINKSDLG_VERB_B, enableB);
}

int16_t CLinksDialog::OnEvent(uint16_t id, uint16_t code) {
  if (code == framework::EVT_QUERY) return 1;
  if (id == LINKSDLG_LIST) {
    if (code == kSelectionChanged) UpdateButtons();
    return 1;
  }
  if (code != framework::EVT_EXECUTE || !doc) return 0;
  COleContainerSite* site = doc->Site();
  switch (id) {
    case LINKSDLG_AUTOMATIC:
    case LINKSDLG_MANUAL:
      for (int16_t row : SelectedRows()) {
        CDrawOleItem* item = ItemOfRow(row);
        if (!item) continue;
        if (site) site->BeforeLinkChange(*item, LINKCHANGE_OPTION);
        try {
          item->SetLinkUpdateOptions(id == LINKSDLG_AUTOMATIC ? oleupdate_always
                                                              : oleupdate_oncall);
        } catch (const COleException& e) {
          item->ReportError(e.m_status);
        }
        RebuildRow(row);
      }
      UpdateButtons();
      return 1;
    case LINKSDLG_UPDATE:
      for (int16_t row : SelectedRows()) {
        CDrawOleItem* item = ItemOfRow(row);
        if (!item) continue;
        try {
          if (site) site->BeforeLinkChange(*item, LINKCHANGE_UPDATE);
          item->UpdateLink();
          item->UpdateExtent();
          if (site) site->OnItemChanged(*item);
        } catch (const COleException& e) {
          item->ReportError(e.m_status);
        }
      }
      return 1;
    case LINKSDLG_CANCEL_LINK: {
      HWND list = GetDlgItem(m_hWnd, LINKSDLG_LIST);
      for (int16_t row = 0; row < int16_t(SendMessage(list, LB_GETCOUNT, 0, 0));) {
        if (SendMessage(list, LB_GETSEL, WPARAM(row), 0) <= 0) {
          ++row;
          continue;
        }
        CDrawOleItem* item = ItemOfRow(row);
        bool frozen = false;
        try {
          if (item && site) site->BeforeLinkChange(*item, LINKCHANGE_CANCEL);
          // Each picture keeps a name of its own.
          frozen = item && item->FreezeLink(doc->NewItemName().c_str());
        } catch (const COleException&) {
          frozen = false;
        }
        if (frozen) {
          SendMessage(list, LB_DELETESTRING, WPARAM(row), 0);
          continue;
        }
        if (item) item->ReportError(OLE_ERROR_COMM);
        ++row;
      }
      if (SendMessage(list, LB_GETCOUNT, 0, 0) == 0) {
        EndDialog(IDOK);
        return 1;
      }
      UpdateButtons();
      return 1;
    }
    case LINKSDLG_CHANGE_LINK: {
      const std::vector<int16_t> rows = SelectedRows();
      CDrawOleItem* item = rows.size() == 1 ? ItemOfRow(rows[0]) : nullptr;
      std::string cls, document, name;
      if (!item || !item->GetLinkParts(cls, document, name)) return 1;
      const std::string chosen = ChooseNewLinkSource(document, m_hWnd);
      if (chosen.empty()) return 1;
      const std::string link = cls + '\0' + chosen + '\0' + name + '\0' + '\0';
      HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE | GMEM_ZEROINIT, link.size());
      void* p = block ? GlobalLock(block) : nullptr;
      if (!p) {
        if (block) GlobalFree(block);
        item->ReportError(OLE_ERROR_MEMORY);
        return 1;
      }
      std::memcpy(p, link.data(), link.size());
      GlobalUnlock(block);
      if (site) site->BeforeLinkChange(*item, LINKCHANGE_SOURCE);
      try {
        item->SetData(OLECLIPFORMAT(RegisterClipboardFormat("ObjectLink")), block);
      } catch (const COleException& e) {
        item->ReportError(e.m_status);
      }
      RebuildRow(rows[0]);
      UpdateButtons();
      return 1;
    }
    case IDOK:
    case IDCANCEL:
      EndDialog(IDOK);
      return 1;
    case LINKSDLG_VERB_A:
    case LINKSDLG_VERB_B:
      EndDialog(int16_t(id));
      return 1;
    case kHelpButton:
      return dialogs::GetHelpButtonCommand()->HandleEvent(id, code, nullptr, this);
    default:
      return 0;
  }
}

int16_t RunLinksDialog(CDrawClientDoc& doc, HWND owner) {
  if (!doc.HasLink()) return 0;
  static CLinksDialog* dialog = new CLinksDialog;
  dialog->doc = &doc;
  dialog->single = nullptr;
  const int16_t result = dialog->DoModal(kLinksTemplate, CWnd::FromHandle(owner), nullptr);
  CDrawOleItem* single = dialog->single;
  if ((result == LINKSDLG_VERB_A || result == LINKSDLG_VERB_B) && single) {
    try {
      single->Activate(UINT(result == LINKSDLG_VERB_A ? dialog->verbA : dialog->verbB));
    } catch (const COleException& e) {
      single->ReportError(e.m_status);
    }
  }
  dialog->doc = nullptr;
  return 1;
}

// --- Update Links -----------------------------------------------------------------------

CUpdateLinksDialog::CUpdateLinksDialog()
    : dialogs::CQmModalDialog(kUpdateLinksTemplate, &m_map[1], 0x22, 0) {
  framework::InitEventMapEnd(&m_map[0]);
  framework::InitEventMapEnd(&m_map[1])->target = &m_events;
}

int16_t CUpdateLinksDialog::OnEvent(uint16_t id, uint16_t code) {
  if (code == framework::EVT_QUERY) return 1;
  if (code != framework::EVT_EXECUTE) return 0;
  if (id == IDOK || id == IDCANCEL) {
    pressed = id;
    EndDialog(int16_t(id));
    return 1;
  }
  if (id == kHelpButton)
    return dialogs::GetHelpButtonCommand()->HandleEvent(id, code, nullptr, this);
  return 0;
}

void UpdateLinksOnOpen(CDrawClientDoc& doc, bool ask) {
  COleContainerSite* site = doc.Site();
  if (!site || !doc.HasLink()) return;
  if (ask) {
    static CUpdateLinksDialog* dialog = new CUpdateLinksDialog;
    dialog->pressed = IDCANCEL;
    (void)dialog->DoModal(kUpdateLinksTemplate, CWnd::FromHandle(site->GetWindow()), nullptr);
    if (dialog->pressed != IDOK) return;
  }
  bool failed = false;
  const std::vector<CDrawOleItem*> items = doc.LiveItems();
  for (CDrawOleItem* item : items) {
    if (!item->m_lpObject || item->GetType() != UINT(OT_LINK)) continue;
    foundation::CWaitCursorScope wait;
    try {
      site->BeforeLinkChange(*item, LINKCHANGE_UPDATE);
      item->UpdateLink();
      item->UpdateExtent();
      site->OnItemChanged(*item);
    } catch (const COleException& e) {
      item->ReportError(e.m_status);
      failed = true;
    }
  }
  if (failed) (void)RunLinksDialog(doc, site->GetWindow());
}

}  // namespace ole
