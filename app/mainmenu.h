// The menu bar's state and the refresh of the frame's button panes. Neither
// keeps a state of its own: when a change-notification context announces a
// change, the items it affects ask their targets again, the map's targets
// through the frame's event map and the tool's through the current tool.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/statecontext.h"
#include "platform/classlib/menu.h"

namespace app {

class CMainMenu : public CMenu {
 public:
  CMainMenu();
  ~CMainMenu() override;

  // Attaches to the main window's menu bar, loads the default Undo and Redo
  // texts and starts listening to its contexts.
  void SetupUndoRedoTexts(HWND frame);
  // Stops listening and gives the menu back to its window.
  void StopListening();

  const std::string& DefaultUndoText() const { return m_undoText; }
  const std::string& DefaultRedoText() const { return m_redoText; }
  // The grey check mark of items in a third state, made by the set-up.
  HBITMAP GreyCheckMark() const { return m_greyCheck; }

 private:
  class CListener : public foundation::CStateListener {
   public:
    explicit CListener(CMainMenu& menu) : m_menu(menu) {}
    void OnChange(foundation::CStateContext* context) override;

   private:
    CMainMenu& m_menu;
  };
  CListener m_listener;
  std::string m_undoText = "&Undo";
  std::string m_redoText = "&Redo";
  bool m_listening = false;
  HBITMAP m_greyCheck = 0;
};

// A monochrome checkerboard of the menu check mark's size; 0 when it cannot be made.
HBITMAP MakeGreyCheckMark();

// The main-menu object, null while it is not built.
CMainMenu* GetMainMenu();
// The start-up's set-up of the main menu over the main frame, and its end.
void SetupMainMenu();
void StopMenuListening();

// The context that tells of document windows opening and closing.
foundation::CStateContext& DocumentPresenceContext();

// The change operation of the main menu's listener.
void OnMenuContextChanged(foundation::CStateContext* context, CMainMenu& menu);
// The updaters: an item is enabled when its target answers EVT_QUERY nonzero.
void UpdateMenuItemStates(CMainMenu& menu);
void UpdateChangeMenuStates(CMainMenu& menu);
void UpdateUndoRedoMenuItems(CMainMenu& menu);
void UpdateImportExportStates(CMainMenu& menu);

// The frame's listener: one refresh of the panes' buttons queued as a
// background task however many changes come meanwhile. 0 when one is pending.
int16_t ScheduleControlRefresh();
bool ControlRefreshPending();
// Each child of the panes 19 and 20: disabled for id 0 or a command the map
// refuses, else enabled and sent WM_USER+1 with its EVT_QUERY_CHECKED answer.
void RefreshFrameControls();

// The contexts of the frame's listener joined and the tool-state contexts given their first
// values ("Initializing Forums...").
void InitForums();
// The first values alone: creation and corner options off, corner radius kFirstCornerRadius,
// no stars, the readout with no kind and hover reports with the drag readout.
void SetFirstToolStates();
inline constexpr int32_t kFirstCornerRadius = 6350;
// Steps kept from an earlier run of the program object are dropped unless the Transform
// dialog is open and shows them (the Transform dialog's part of the step).
void DropUnusedTransformSteps();
void EndForums();

// Opens a drawing by name: upper-cased, with the drawing extension when it
// has none; a missing file is reported with message 28687. True when opened.
bool OpenFileByName(const std::string& name);

}  // namespace app
