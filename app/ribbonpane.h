// What every ribbon of the main window is made of: a pane over its template in one of the main
// window's items (the ribbon area, the slide sorter's strip), with a map that gives its members
// their ids and every other command to the main window, the state contexts it follows while
// its window is there, and its opening and closing. A pane that takes the ribbon area sends
// the ribbon that stood there away and goes when another comes.
#pragma once

#include <cstddef>
#include <cstdint>

#include "app/ribbonarea.h"
#include "dialogs/qmdialog.h"
#include "foundation/statecontext.h"
#include "framework/eventmap.h"

namespace app {

// The commands a ribbon's members do not take: the main window's, with the ribbon's control
// that sent them.
class CMainFrameForwarder : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};

class CRibbonPane : public dialogs::CQmPaneDialog,
                    public CRibbonAreaOccupant,
                    public foundation::CStateListener {
 public:
  enum : uint8_t {
    RIBBONPANE_TAKES_AREA = 0x01,  // one ribbon at a time in the ribbon area
  };
  // templateId: the pane's template; containerId: the main window's item it is made in;
  // paneId: the id its window is made and destroyed by in the main window's layout.
  CRibbonPane(uint16_t templateId, uint16_t containerId, uint16_t paneId, uint8_t flags);
  ~CRibbonPane() override;
  CRibbonPane(const CRibbonPane&) = delete;
  CRibbonPane& operator=(const CRibbonPane&) = delete;

  // The window made (when it has none) and shown, the area taken and the main window laid out
  // again (1); 1 at once when the window shows, 0 when it cannot be made.
  int16_t OpenRibbon();
  // The area given back, the contexts left, the window destroyed and the main window laid out
  // again; nothing of the window without one.
  void CloseRibbon();
  // Another ribbon takes the area: this one closes.
  void LeaveRibbonArea() override { CloseRibbon(); }
  bool IsShown() const { return m_hWnd && IsWindowVisible(m_hWnd); }
  uint16_t PaneId() const { return m_paneId; }

  // The contexts followed from now on, then the controls brought up to date.
  int16_t OnInitDialog(HWND focus) override;
  // A followed context changed.
  void OnChange(foundation::CStateContext* context) override;
  // A control's command runs, then the controls are brought up to date: a choice the ribbon
  // keeps (an option switched, a tool made current) shows at once.
  BOOL OnCommand(WPARAM wParam, LPARAM lParam) override;

 protected:
  // Names a member of the ribbon for an id (or a group of ids); for the constructors.
  void AddMember(uint16_t id, framework::CEventTarget* target, bool group = false);
  // Where the commands of the other controls go (null: nowhere); the main window by default.
  void ForwardOthersTo(framework::CEventTarget* target);
  CMainFrameForwarder& MainFrameForwarder() { return m_frame; }
  // A context the ribbon follows while its window is there; for the constructors.
  void Follow(foundation::CStateContext& context);
  // The controls enabled and pressed as their commands answer.
  virtual void OnRibbonChanged();
  // After the window was made, shown and laid out; nothing by default.
  virtual void OnRibbonOpened() {}
  // The main window laid out again around the pane.
  virtual void RelayoutAround();

 private:
  void StartListening();
  void StopListening();

  static constexpr size_t kMapSize = 32;
  static constexpr size_t kFollowedMost = 4;
  uint16_t m_paneId;
  uint8_t m_flags;
  CMainFrameForwarder m_frame;
  framework::CEventTarget* m_others = &m_frame;
  framework::EventMapEntry m_map[kMapSize];
  size_t m_members = 0;
  foundation::CStateContext* m_followed[kFollowedMost] = {};
  size_t m_followedCount = 0;
  bool m_listening = false;
};

}  // namespace app
