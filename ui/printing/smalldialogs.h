// Small dialogs other parts of the program open: the File Status panel docked while a drawing
// file is read or written, a page of the program's information, the text ribbon's two
// alignment pickers and the progress dialog of long slide show operations.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/controlmembers.h"
#include "dialogs/infopage.h"
#include "dialogs/progressdialog.h"
#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"
#include "ui/printing/dockedpanel.h"

namespace printing {

inline constexpr uint16_t kFileStatusTemplate = 191;
inline constexpr uint16_t kFileStatusContainer = 12350;
inline constexpr uint16_t kInfoPageTemplate = dialogs::kInfoPageTemplate;
inline constexpr uint16_t kHorizontalAlignTemplate = 133;
inline constexpr uint16_t kVerticalAlignTemplate = 157;
// The justify buttons of the pickers.
inline constexpr uint16_t kJustifyButton = 8451;
inline constexpr uint16_t kForceJustifyButton = 8452;
inline constexpr uint16_t kVerticalJustifyButton = 8707;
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

// An alignment picker of the text ribbon: a click on one of its buttons ends it, sends the
// button's command to the main window (the text alignment of that id) and gives the focus
// back to the main window.
class CAlignPicker : public dialogs::CQmModalDialog {
 public:
  explicit CAlignPicker(uint16_t templateId);

  // The justify buttons are enabled by the kinds of the selected texts
  // (SelectedTextJustifyKinds).
  int16_t OnInitDialog(HWND focus) override;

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

// Which justifications the texts of the active view's selection can take: horizontal
// (Justify, Force Justify) when one of them has a width to justify its lines to, vertical when
// one of them stands in a frame of its own. Both when no text is selected (the alignment then
// goes to the defaults of new text).
struct TextJustifyKinds {
  bool horizontal = true;
  bool vertical = true;
};
TextJustifyKinds SelectedTextJustifyKinds();

// A page of the program's information, which the dialog library holds.
using dialogs::CInfoPageDialog;
using dialogs::LoadTextData;

// The progress dialog of long operations and the program's cancel request, which the dialog
// library holds.
using dialogs::CProgressDialog;
using foundation::CancelRequestFlag;

}  // namespace printing
