// The Print Status panel, docked along the bottom of the main window while a print runs (a
// label, the gauge, the status text and a Cancel button), and the cancel choice that its
// Cancel button opens: the waiting file jobs, and whether to cancel the current job, the
// selected waiting one or all of them.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/datawindow.h"
#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"
#include "ui/printing/dockedpanel.h"

namespace printing {

class CTargetPrinter;

inline constexpr uint16_t kPrintStatusTemplate = 169;
inline constexpr uint16_t kCancelChoiceTemplate = 180;
// Where the Print Status panel docks in the main window's template.
inline constexpr uint16_t kPrintStatusContainer = 12349;

// The items of the Print Status panel (and, but the button, of the File Status panel).
enum : uint16_t {
  STATUSITEM_TEXT = 10,
  STATUSITEM_GAUGE = 11,
  STATUSITEM_LABEL = 12,
  STATUSITEM_CANCEL = 13,
};

// The items of the cancel choice.
enum : uint16_t {
  CANCELITEM_LIST = 14,
  CANCELITEM_ALL = 15,
  CANCELITEM_SELECTED = 16,
  CANCELITEM_CURRENT = 17,
};

// The text a waiting file job shows in the cancel choice: its file name without the
// directory, in upper case ("C:\ART\logo.ik4" gives "LOGO.IK4").
std::string PendingJobLine(const std::string& fileName);

class CCancelChoiceDialog : public dialogs::CQmModalDialog {
 public:
  explicit CCancelChoiceDialog(CTargetPrinter& target);

  // With Print Multiple Files open it only beeps and ends at once with 1; otherwise one line
  // per waiting file job, the first selected (with none the list and "Cancel &selected" are
  // disabled).
  int16_t OnInitDialog(HWND focus) override;

  // Whether the Print Multiple Files dialog is open; the print commands install the test.
  using MultipleFilesOpenFn = bool (*)();
  static void SetMultipleFilesOpenTest(MultipleFilesOpenFn test);

 private:
  class CButtons : public framework::CEventTarget {
   public:
    explicit CButtons(CCancelChoiceDialog& dialog) : m_dialog(dialog) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventRouter* sender) override;

   private:
    CCancelChoiceDialog& m_dialog;
  };
  // One line drawn as its text at the item's top-left.
  class CList : public dialogs::COwnerDrawListMember {
   public:
    void DrawItem(DRAWITEMSTRUCT* item) override;
  };
  void OnButton(uint16_t id);
  void CancelSelected();

  CTargetPrinter& m_target;
  CButtons m_buttons{*this};
  CList m_list;
  framework::EventMapEntry m_map[7];
};

// Executing it opens the panel docked in the main window when it is closed and closes it
// when it is open (the print loops show and remove it so).
class CPrintStatusPanel : public CDockedPanel {
 public:
  explicit CPrintStatusPanel(CTargetPrinter& target);

  // The document window's title, kept while the status text stands in for it.
  void KeepTitle(HWND window, const std::string& title);
  HWND TitleWindow() const { return m_titleWindow; }

  CCancelChoiceDialog& CancelChoice() { return m_cancelChoice; }

 protected:
  // The gauge a blue bar on white.
  void OnOpened() override;
  // Puts back the document window's title that a status text replaced.
  void BeforeClose() override;

 private:
  CCancelChoiceDialog m_cancelChoice;
  dialogs::CDataWindow m_cancel{&m_cancelChoice};
  framework::EventMapEntry m_map[3];
  std::string m_savedTitle;
  HWND m_titleWindow = 0;
};

}  // namespace printing
