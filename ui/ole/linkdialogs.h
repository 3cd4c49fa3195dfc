// Paste Special (10020), Links (10000) and Update Links (10060).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/pagelayerdialogs.h"
#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"
#include "ole/clientdoc.h"
#include "ole/clipboard.h"
#include "ole/drawoleitem.h"

namespace ole {

inline constexpr uint16_t kLinksTemplate = 10000;
inline constexpr uint16_t kPasteSpecialTemplate = 10020;
inline constexpr uint16_t kUpdateLinksTemplate = 10060;

enum : uint16_t {
  LINKSDLG_AUTOMATIC = 10001,
  LINKSDLG_MANUAL = 10002,
  LINKSDLG_UPDATE = 10003,
  LINKSDLG_CANCEL_LINK = 10004,
  LINKSDLG_CHANGE_LINK = 10005,
  LINKSDLG_VERB_A = 10006,
  LINKSDLG_VERB_B = 10007,
  LINKSDLG_LIST = 10008,
  PASTEDLG_PASTE = 10021,
  PASTEDLG_PASTE_LINK = 10022,
  PASTEDLG_SOURCE = 10023,
  PASTEDLG_DOCUMENT = 10024,
  PASTEDLG_LIST = 10025,
};

class CPasteSpecialDialog : public dialogs::CQmModalDialog {
 public:
  CPasteSpecialDialog();
  int16_t OnInitDialog(HWND focus) override;
  int16_t OnEvent(uint16_t id, uint16_t code);

  // Whether the clipboard's data came from another program (the link entry is offered).
  bool fromOtherProgram = true;
  // When set, only these formats are offered (those the clipboard holds, in this order, by
  // these names), without links; else the paste table's.
  const std::vector<PasteFormat>* choices = nullptr;
  // The offered formats in list order; the chosen one and the button that ended the dialog
  // (2 for Cancel).
  std::vector<UINT> offered;
  UINT chosenFormat = 0;
  uint16_t pressed = IDCANCEL;

 private:
  void UpdateButtons();
  void End(uint16_t button);

  bool m_canLink = false;
  app::DialogEvents<CPasteSpecialDialog> m_events{*this};
  framework::EventMapEntry m_map[2];
};

// A row of the Links list: description, file name, item and update status, with tabs.
std::string LinkRowText(CDrawOleItem& item);

class CLinksDialog : public dialogs::CQmModalDialog {
 public:
  CLinksDialog();
  int16_t OnInitDialog(HWND focus) override;
  int16_t OnEvent(uint16_t id, uint16_t code);

  CDrawClientDoc* doc = nullptr;
  // The one selected item (null when none or several) and its row; the verb indexes of the
  // two verb buttons.
  CDrawOleItem* single = nullptr;
  int16_t singleRow = -1;
  int16_t verbA = 0, verbB = 0;

 private:
  std::vector<int16_t> SelectedRows();
  CDrawOleItem* ItemOfRow(int16_t row);
  void RebuildRow(int16_t row);
  void UpdateButtons();
  void SetUpVerbButtons();

  app::DialogEvents<CLinksDialog> m_events{*this};
  framework::EventMapEntry m_map[2];
};

class CUpdateLinksDialog : public dialogs::CQmModalDialog {
 public:
  CUpdateLinksDialog();
  int16_t OnEvent(uint16_t id, uint16_t code);
  uint16_t pressed = IDCANCEL;

 private:
  app::DialogEvents<CUpdateLinksDialog> m_events{*this};
  framework::EventMapEntry m_map[2];
};

// Runs the Links dialog on the document when it has a link; then the verb button pressed
// activates the single selected item. 1 when the dialog ran.
int16_t RunLinksDialog(CDrawClientDoc& doc, HWND owner);
// Paste Special on the active drawing: EVT_QUERY whether it is enabled, EVT_EXECUTE runs it.
int16_t PasteSpecialCommand(uint16_t code);
// Paste Special over a list of formats (text pasted into an edited text): the format the user
// chose of those the clipboard holds, 0 when cancelled or none is held.
UINT ChoosePasteFormat(const std::vector<PasteFormat>& formats);
// After a drawing with links was opened: asked (with ask), the links are brought up to date.
void UpdateLinksOnOpen(CDrawClientDoc& doc, bool ask);

}  // namespace ole
