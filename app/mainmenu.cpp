#include "app/mainmenu.h"

#include <array>
#include <cctype>
#include <cstring>
#include <iterator>
#include <vector>

#include "app/application.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/mainframe.h"
#include "app/mainwindow.h"
#include "app/namedfile.h"
#include "app/runstate.h"
#include "dialogs/recallmenu.h"
#include "document/dimensionunits.h"
#include "document/viewrecord.h"
#include "foundation/format.h"
#include "foundation/measuresettings.h"
#include "framework/eventtarget.h"
#include "framework/mainwindow.h"
#include "framework/tool.h"
#include "framework/toolcontexts.h"
#include "graphics/lineends.h"
#include "nativefile/preferencestartup.h"
#include "nativefile/savedocument.h"
#include "ole/clipboard.h"
#include "printing/backgroundtask.h"

namespace app {

namespace {

// What this file keeps for the run, in the program's state.
struct MainMenuKept : framework::CStatePart {
  CMainMenu* mainMenu = nullptr;
  bool controlRefreshPending = false;
  printing::BackgroundTaskHandle refreshTask;
  foundation::CStateContext documentPresence;
};

MainMenuKept& Kept() {
  return RunState<MainMenuKept>(RunPart::kMainMenu);
}

constexpr uint16_t kMapItemsOfSelection[] = {289,  288,  326,  290,  287,  297,  300,  299, 302,
                                             4352, 4353, 4355, 4356, 4354, 4357, 4358, 327, 308,
                                             313,  314,  364,  365,  366,  367,  368,  362};
constexpr uint16_t kToolItemsOfSelection[] = {516, 521, 573, 515, 514, 522, 531, 567, 533,
                                              517, 572, 568, 535, 528, 532, 536, 520, 534};
constexpr uint16_t kMapItemsOfChange[] = {355, 356, 357, 307, 309, 310, 311, 312, 342, 343,
                                          344, 345, 346, 315, 339, 337, 338, 336, 363};
constexpr uint16_t kToolItemsOfChange[] = {519, 526, 524, 525, 523, 527};

// The items that show a check mark as well.
constexpr uint16_t kRepelTextItem = 568;
constexpr uint16_t kTextToPathItem = 363;

constexpr uint16_t kUndoTextId = 24832;
constexpr uint16_t kRedoTextId = 24833;

int16_t AskMap(uint16_t id, uint16_t code) {
  CMainFrame* frame = GetMainFrame();
  if (!frame || !frame->m_hWnd) return 0;
  return frame->DispatchControlEvent(id, code, frame->m_hWnd);
}

int16_t AskTool(uint16_t id) {
  framework::CToolBase* tool = framework::GetCurrentTool();
  return tool ? tool->EventPart().HandleEvent(id, framework::EVT_QUERY, nullptr, nullptr) : 0;
}

void Enable(CMainMenu& menu, uint16_t id, bool on) {
  if (menu.m_hMenu) EnableMenuItem(menu.m_hMenu, id, MF_BYCOMMAND | (on ? MF_ENABLED : MF_GRAYED));
}

std::string LoadText(uint16_t id, const std::string& fallback) {
  char buffer[256] = {};
  int n = LoadString(AfxGetInstanceHandle(), id, buffer, sizeof buffer);
  return n > 0 ? std::string(buffer, size_t(n)) : fallback;
}

void SetItemText(CMainMenu& menu, uint16_t id, const std::string& text, bool enabled) {
  if (!menu.m_hMenu) return;
  // The key the item shows after its tab stays when only the name changes.
  std::string shown = text;
  char current[128] = {};
  GetMenuString(menu.m_hMenu, id, current, sizeof current, MF_BYCOMMAND);
  const char* keys = std::strchr(current, '\t');
  if (keys && shown.find('\t') == std::string::npos) shown += keys;
  ModifyMenu(menu.m_hMenu, id, MF_BYCOMMAND | MF_STRING, id, shown.c_str());
  Enable(menu, id, enabled);
}

void RefreshTask(uintptr_t) {
  RefreshFrameControls();
  Kept().controlRefreshPending = false;
}

void RefreshPane(HWND pane, CMainFrame& frame) {
  for (HWND child = GetWindow(pane, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    uint16_t id = uint16_t(GetWindowWord(child, GWW_ID));
    bool enabled = id != 0 && frame.DispatchControlEvent(id, framework::EVT_QUERY, frame.m_hWnd);
    EnableWindow(child, enabled);
    if (enabled)
      SendMessage(child, WM_USER + 1,
                  frame.DispatchControlEvent(id, framework::EVT_QUERY_CHECKED, frame.m_hWnd), 0);
  }
}

foundation::CStateContext* MenuContexts(size_t i) {
  switch (i) {
    case 0:
      return &foundation::SelectionStateContext();
    case 1:
      return &DocumentPresenceContext();
    case 2:
      return &foundation::EditStateContext();
    case 3:
      return &ole::ClipboardStateContext();
    // The current tool's selection and the three tool-state contexts.
    case 4:
      return &framework::SelectionContext();
    case 5:
      return &framework::ShapeOptionsContext();
    case 6:
      return &framework::ReadoutContext();
    case 7:
      return &framework::SecondReadoutContext();
    default:
      return nullptr;
  }
}
constexpr size_t kMenuContextCount = 8;

}  // namespace

CMainMenu::CMainMenu() : m_listener(*this) {
  Kept().mainMenu = this;
}

CMainMenu::~CMainMenu() {
  StopListening();
  if (m_greyCheck) DeleteObject(m_greyCheck);
  if (Kept().mainMenu == this) Kept().mainMenu = nullptr;
}

HBITMAP MakeGreyCheckMark() {
  const DWORD size = GetMenuCheckMarkDimensions();
  const int width = LOWORD(size), height = HIWORD(size);
  if (width <= 0 || height <= 0) return 0;
  // Rows of 16-bit words, alternating 0xAAAA and 0x5555: a checkerboard.
  const int words = (width + 15) / 16;
  std::vector<uint8_t> bits(size_t(words) * 2 * size_t(height));
  for (int y = 0; y < height; ++y)
    for (int i = 0; i < 2 * words; ++i) bits[size_t(y * 2 * words + i)] = y % 2 ? 0x55 : 0xAA;
  return CreateBitmap(width, height, 1, 1, bits.data());
}

void CMainMenu::SetupUndoRedoTexts(HWND frame) {
  if (!m_hMenu && frame) Attach(GetMenu(frame));
  m_undoText = LoadText(kUndoTextId, "&Undo").substr(0, 25);
  m_redoText = LoadText(kRedoTextId, "&Redo").substr(0, 25);
  if (!m_greyCheck) m_greyCheck = MakeGreyCheckMark();
  if (m_listening) return;
  m_listening = true;
  // Each context tells the menu once, so that the items start in step.
  foundation::CStateContext* contexts[kMenuContextCount];
  for (size_t i = 0; i < kMenuContextCount; ++i) contexts[i] = MenuContexts(i);
  nativefile::SubscribeStateListener(m_listener, contexts, int(kMenuContextCount));
}

void CMainMenu::StopListening() {
  if (m_listening) {
    m_listening = false;
    for (size_t i = 0; i < kMenuContextCount; ++i) MenuContexts(i)->RemoveListener(&m_listener);
  }
  // The menu belongs to its window, which destroys it.
  Detach();
}

void CMainMenu::CListener::OnChange(foundation::CStateContext* context) {
  OnMenuContextChanged(context, m_menu);
}

CMainMenu* GetMainMenu() {
  return Kept().mainMenu;
}

namespace {

// The Window menu's first item, by which its popup is found.
constexpr UINT kCascadeCommandId = 0xFE00;

// The Window menu of the frame's menu bar, 0 when it has none.
HMENU WindowListMenu(HWND frame) {
  HMENU bar = frame ? GetMenu(frame) : 0;
  const int count = bar ? GetMenuItemCount(bar) : 0;
  for (int i = 0; i < count; ++i)
    if (HMENU popup = GetSubMenu(bar, i);
        popup && GetMenuState(popup, kCascadeCommandId, MF_BYCOMMAND) != UINT(-1))
      return popup;
  return 0;
}

}  // namespace

void SetupMainMenu() {
  CMainFrame* frame = GetMainFrame();
  if (Kept().mainMenu && frame) Kept().mainMenu->SetupUndoRedoTexts(frame->m_hWnd);
  // The open drawings are listed at the end of the Window menu.
  if (frame && frame->m_hWndMDIClient)
    if (HMENU windowMenu = WindowListMenu(frame->m_hWnd))
      SendMessage(frame->m_hWndMDIClient, WM_MDISETMENU, FALSE,
                  MAKELPARAM(0, UINT(uintptr_t(windowMenu))));
  // The Recall popup from the settings of the last run.
  nativefile::LoadRecallList(nativefile::RecentFileList());
  dialogs::ForgetRecallMenu();
  if (frame) dialogs::RebuildRecallMenu(frame->m_hWnd);
}

void StopMenuListening() {
  if (Kept().mainMenu) Kept().mainMenu->StopListening();
  EndForums();
}

foundation::CStateContext& DocumentPresenceContext() {
  return Kept().documentPresence;
}

void OnMenuContextChanged(foundation::CStateContext* context, CMainMenu& menu) {
  if (context == &ole::ClipboardStateContext()) {
    // The paste items follow the clipboard once it has been seen.
    if (const ole::CClipboard* clipboard = ole::GetClipboard();
        clipboard && clipboard->ClipboardSeen())
      for (uint16_t id : {uint16_t(517), uint16_t(572)}) Enable(menu, id, AskTool(id));
  } else if (context == &foundation::EditStateContext()) {
    UpdateUndoRedoMenuItems(menu);
  } else if (context == &DocumentPresenceContext()) {
    UpdateChangeMenuStates(menu);
  } else if (context == &framework::SelectionContext()) {
    // The current tool's selection changed: what the selection allows.
    UpdateMenuItemStates(menu);
    UpdateChangeMenuStates(menu);
  } else if (context == &framework::ShapeOptionsContext() ||
             context == &framework::ReadoutContext() ||
             context == &framework::SecondReadoutContext()) {
    // Another tool or its state: the items the tool answers for.
    for (uint16_t id : kToolItemsOfSelection) Enable(menu, id, AskTool(id));
    for (uint16_t id : kToolItemsOfChange) Enable(menu, id, AskTool(id));
  } else if (context == &foundation::SelectionStateContext()) {
    UpdateMenuItemStates(menu);
    // Group and the stacking items depend on the selection as much as on the documents.
    UpdateChangeMenuStates(menu);
    UpdateUndoRedoMenuItems(menu);
  }
}

void UpdateMenuItemStates(CMainMenu& menu) {
  for (uint16_t id : kMapItemsOfSelection) Enable(menu, id, AskMap(id, framework::EVT_QUERY));
  for (uint16_t id : kToolItemsOfSelection) Enable(menu, id, AskTool(id));
  // Repel Text shows whether the selection repels; Text To Path whether its tool is current.
  if (menu.m_hMenu) {
    framework::CToolBase* tool = framework::GetCurrentTool();
    const bool repels = tool && tool->EventPart().HandleEvent(
                                    kRepelTextItem, framework::EVT_QUERY_CHECKED, nullptr, nullptr);
    CheckMenuItem(menu.m_hMenu, kRepelTextItem,
                  MF_BYCOMMAND | (repels ? MF_CHECKED : MF_UNCHECKED));
    const bool onPath = AskMap(kTextToPathItem, framework::EVT_QUERY_CHECKED) != 0;
    CheckMenuItem(menu.m_hMenu, kTextToPathItem,
                  MF_BYCOMMAND | (onPath ? MF_CHECKED : MF_UNCHECKED));
  }
}

void UpdateChangeMenuStates(CMainMenu& menu) {
  for (uint16_t id : kMapItemsOfChange) Enable(menu, id, AskMap(id, framework::EVT_QUERY));
  for (uint16_t id : kToolItemsOfChange) Enable(menu, id, AskTool(id));
}

void UpdateUndoRedoMenuItems(CMainMenu& menu) {
  const foundation::CEditStateContext& state = foundation::EditStateContext();
  bool viewActive = document::GetActiveView() != nullptr;
  struct Item {
    uint16_t id;
    uint16_t textId;
    const std::string& fallback;
  };
  const Item items[] = {{512, state.undoNameId, menu.DefaultUndoText()},
                        {513, state.redoNameId, menu.DefaultRedoText()}};
  for (const Item& item : items) {
    int16_t answer = AskTool(item.id);
    std::string text = item.fallback;
    if (answer && item.id == 512) {
      // Undo past a group level's own edits takes back the whole group edit.
      document::CViewRecord* view = document::GetActiveView();
      if (view && !state.canUndo && LevelHasNothingToUndo(*view))
        text = LoadText(document::UNDO_GROUP_EDIT, "");
      else
        document::GetUndoMenuText(state, text);
    } else if (answer) {
      text = item.textId ? LoadText(item.textId, "") : std::string();
    }
    SetItemText(menu, item.id, text, answer && viewActive);
  }
  Enable(menu, 286, AskMap(286, framework::EVT_QUERY));
}

void UpdateImportExportStates(CMainMenu& menu) {
  Enable(menu, 336, AskMap(336, framework::EVT_QUERY));
  Enable(menu, 338, AskMap(338, framework::EVT_QUERY));
  CMainFrame* frame = GetMainFrame();
  Enable(menu, 337, frame && !frame->DocumentWindows().empty());
}

int16_t ScheduleControlRefresh() {
  if (Kept().controlRefreshPending) return 0;
  Kept().controlRefreshPending = true;
  if (!printing::CreateBackgroundTask(0, &RefreshTask, 0, &Kept().refreshTask, 4096))
    RefreshTask(0);
  return 1;
}

bool ControlRefreshPending() {
  return Kept().controlRefreshPending;
}

void RefreshFrameControls() {
  CMainFrame* frame = GetMainFrame();
  if (!frame || !frame->m_hWnd) return;
  for (uint16_t paneId : kFramePaneIds)
    if (HWND pane = GetDlgItem(frame->m_hWnd, paneId)) RefreshPane(pane, *frame);
  if (dialogs::CCommandPanel* panel = frame->CommandPanel()) panel->RefreshPanelPaneStates();
}

void SetFirstToolStates() {
  // The creation options and the corner options start without their first option, corners
  // are rounded by a quarter inch once rounding is on, and polygons are not stars.
  framework::CShapeOptionsContext& shape = framework::ShapeOptionsContext();
  shape.creationOptions = uint16_t(shape.creationOptions & ~3u);
  shape.cornerOptions = uint16_t(shape.cornerOptions & ~3u);
  shape.cornerRadius = kFirstCornerRadius;
  shape.starOptions = uint16_t(shape.starOptions & ~1u);
  // Hover reports show the drag readout; the readout starts with no kind.
  framework::CReadoutContext& second = framework::SecondReadoutContext();
  second.flags = uint16_t(second.flags & ~1u);
  framework::CReadoutContext& readout = framework::ReadoutContext();
  readout.kind = 0;
  readout.flags = uint16_t(readout.flags & ~3u);
}

namespace {

// What the frame's buttons follow; the paste buttons the clipboard.
constexpr size_t kControlContextCount = 5;
std::array<foundation::CStateContext*, kControlContextCount> ControlContexts() {
  return {&foundation::SelectionStateContext(), &foundation::EditStateContext(),
          &foundation::CommandStateContext(), &DocumentPresenceContext(),
          &ole::ClipboardStateContext()};
}

}  // namespace

void InitForums() {
  // The application's units from the locale and the profile: inches or centimeters by
  // [intl] iMeasure until a drawing brings its rulers' units. Every units record that
  // follows the application's takes them over.
  foundation::InitUnitsFromLocale(foundation::CInheritedSettings::RootUnitsSettings());
  // Dimension lines end in the first end shape at both ends from the start, not only once
  // the dimension ribbon has been shown.
  const graphics::CShapeLineEnds arrows(1, 1);
  document::DimensionLineEnds().SetObjectClone<graphics::CLineEnds>(&arrows, nullptr);
  DropUnusedTransformSteps();
  SetFirstToolStates();
  // Before anyone who asks the edit commands hears of a new selection, the group edit mode
  // follows it; before anyone hears of a change of the history, the groups open for
  // editing are measured again.
  (void)foundation::SelectionStateContext().AddListenerOnce(&GroupEditModeFollower());
  (void)foundation::EditStateContext().AddListenerOnce(&OpenGroupMeasureFollower());
  CMainFrame* frame = GetMainFrame();
  if (!frame) return;
  const std::array<foundation::CStateContext*, kControlContextCount> contexts = ControlContexts();
  nativefile::SubscribeStateListener(frame->ControlStateListener(), contexts.data(),
                                     int(contexts.size()));
}

void EndForums() {
  foundation::SelectionStateContext().RemoveListener(&GroupEditModeFollower());
  foundation::EditStateContext().RemoveListener(&OpenGroupMeasureFollower());
  CMainFrame* frame = GetMainFrame();
  if (!frame) return;
  for (foundation::CStateContext* c : ControlContexts())
    c->RemoveListener(&frame->ControlStateListener());
}

bool OpenFileByName(const std::string& given) {
  std::string name;
  for (char c : given) name += char(std::toupper(static_cast<unsigned char>(c)));
  size_t slash = name.find_last_of("\\/:");
  std::string last = slash == std::string::npos ? name : name.substr(slash + 1);
  if (last.find('.') == std::string::npos) name += ".IK4";
  return OpenNamedDocument(name) != 0;
}

}  // namespace app
