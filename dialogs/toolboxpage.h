// The Toolbox page of the preferences: the commands that can stand on the
// toolbox (the list "Available", one row of the pane table each, the space
// row left out) and the toolbox's panes in their order (the list "In Use").
// The user appends, inserts, removes and moves entries and adds spaces; the
// page works on its own lists, filled from entry 103 of the profile and
// written back only when the dialog ends with OK, after which the toolbox
// follows the stored list.
#pragma once

#include <cstdint>

#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"
#include "framework/eventtarget.h"

namespace dialogs {

// The page's controls.
enum : uint16_t {
  TOOLBOX_IN_USE = 30,
  TOOLBOX_MOVE_UP = 31,
  TOOLBOX_MOVE_DOWN = 32,
  TOOLBOX_REMOVE = 33,
  TOOLBOX_AVAILABLE = 34,
  TOOLBOX_APPEND = 35,
  TOOLBOX_INSERT = 36,
  TOOLBOX_SPACE = 37,
};
inline constexpr uint16_t kToolboxPageTemplate = 139;
// The File menu's Preferences command of the page.
inline constexpr uint16_t kToolboxPageCommand = 348;

// The list and button work of the page over the page's window.
class CToolboxPage {
 public:
  void Attach(HWND page) { m_page = page; }
  HWND Window() const { return m_page; }

  // Both lists filled again and the buttons set from them.
  void RefreshToolboxPage();
  void FillInUseList();
  void FillAvailableList();
  void UpdateInUseButtons();
  void UpdateAvailableButtons();
  void AppendToolboxEntry();
  void InsertToolboxEntry();
  void RemoveToolboxEntry();
  void MoveToolboxEntryUp();
  void MoveToolboxEntryDown();
  void InsertToolboxSpace();
  // The In Use list into entry 103, the form the toolbox's panel keeps.
  void SaveInUseList();
  // The toolbox changed outside the page: the command's entry follows it.
  void SyncToolboxEntry(uint16_t command, int16_t on);
  // What the page does with an event after the dialog's own dispatch.
  void OnEvent(uint16_t id, uint16_t code);

 private:
  LRESULT Send(uint16_t id, UINT message, WPARAM wParam = 0, LPARAM lParam = 0) const;
  void Enable(uint16_t id, bool on) const;
  // The In Use item whose data is the row, -1 when none is.
  int16_t InUseItemOfRow(int16_t row) const;
  int16_t AvailableCount() const;

  HWND m_page = 0;
};

// The flag of the preferences that the pages set when the user changed a
// setting not saved yet.
int16_t& PreferencesChanged();

// The page as a dialog of its own (template 139, "Preferences - Toolbox"):
// OK stores the In Use list and the toolbox follows it, Cancel drops the
// changes.
class CToolboxPreferencesDialog : public CQmModalDialog {
 public:
  CToolboxPreferencesDialog();

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  CToolboxPage& Page() { return m_page; }

 private:
  CToolboxPage m_page;
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[12];
};

// The File menu's "&Toolbox..." until the preferences have their dialog of
// pages: it runs the page's dialog, and answers no other command.
class CToolboxPageCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  CToolboxPreferencesDialog& Dialog() { return m_dialog; }

 private:
  CToolboxPreferencesDialog m_dialog;
};

}  // namespace dialogs
