// Small dialogs other parts of the program open: the File Status panel docked while a drawing
// file is read or written, a page of the program's information, the text ribbon's two
// alignment pickers and the progress dialog of long slide show operations.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/controlmembers.h"
#include "dialogs/progressdialog.h"
#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"
#include "printing/ui/dockedpanel.h"

namespace printing {

inline constexpr uint16_t kFileStatusTemplate = 191;
inline constexpr uint16_t kFileStatusContainer = 12350;
inline constexpr uint16_t kInfoPageTemplate = 101;
inline constexpr uint16_t kHorizontalAlignTemplate = 133;
inline constexpr uint16_t kVerticalAlignTemplate = 157;
inline constexpr uint16_t kProgressTemplate = dialogs::kProgressTemplate;

// The File Status panel: "File Status:  ", the gauge and the status text. Executing it opens
// it docked in the main window when it is closed and closes it when it is open.
class CFileStatusPanel : public CDockedPanel {
 public:
  CFileStatusPanel();
  void SetSavedText(const std::string& text) { m_savedText = text; }

 protected:
  // A saved text goes back into the status text.
  void BeforeClose() override;

 private:
  std::string m_savedText;
  dialogs::CControlMember m_label, m_gauge, m_text;
  framework::EventMapEntry m_map[4];
};

// A page of the program's information: the picture of the page's id and its text, the
// "textdata" resource of the same id (up to its first zero byte, within its size); without one
// the text stays "-blank-". The page is the id of the command that opens it.
class CInfoPageDialog : public dialogs::CQmModalDialog {
 public:
  CInfoPageDialog();
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t OnInitDialog(HWND focus) override;
  uint16_t PageId() const { return m_page; }

 private:
  class CEnd : public framework::CEventTarget {
   public:
    explicit CEnd(CInfoPageDialog& dialog) : m_dialog(dialog) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;

   private:
    CInfoPageDialog& m_dialog;
  };
  uint16_t m_page = 0;
  CEnd m_end{*this};
  framework::EventMapEntry m_map[3];
};

// The text of a "textdata" resource of the module: up to its first zero byte, within its
// size; empty without one.
std::string LoadTextData(HINSTANCE module, uint16_t id);

// An alignment picker of the text ribbon: a click on one of its buttons ends it, sends the
// button's command to the main window (the text alignment of that id) and gives the focus
// back to the main window.
class CAlignPicker : public dialogs::CQmModalDialog {
 public:
  explicit CAlignPicker(uint16_t templateId);

 private:
  class CButtons : public framework::CEventTarget {
   public:
    explicit CButtons(CAlignPicker& picker) : m_picker(picker) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;

   private:
    CAlignPicker& m_picker;
  };
  CButtons m_buttons{*this};
  framework::EventMapEntry m_map[3];
};

// The progress dialog of long operations and the program's cancel request, which the dialog
// library holds.
using dialogs::CProgressDialog;
using foundation::CancelRequestFlag;

}  // namespace printing
