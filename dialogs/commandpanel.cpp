/*
 * Opens, closes and lays out the command panel's panes, child dialogs made from the rows of a
 * fixed table. m_open holds the table rows in panel order and m_windows their windows at the same
 * positions; m_overflow is the position from which panes stand in the overflow area, or -1.
 * Opening and closing save the list to the profile at once, and RestorePanelPanes rebuilds the
 * panel from it. The first size message that is not a minimise starts that restore; later ones lay
 * the panes out again. CPaneButtonHandler reaches the panel through GetCommandPanel, so
 * SetCommandPanel has to run before its buttons can do anything.
 */
#include "dialogs/commandpanel.h"

#include <algorithm>

#include "dialogs/runstate.h"
#include "nativefile/profiledocument.h"
#include "platform/classlib/wnd.h"
#include "quilmar.h"

namespace dialogs {

namespace {

// Show Ruler Position's pane and its name of its own.
constexpr uint16_t kRulerPositionCommand = 4356;
// The rule in PaneNameString would give template 8301 the id 2157. This one lies just past 2048 to
// 2164, the ids the rule yields for templates 8192 to 8308.
constexpr uint16_t kRulerPositionName = 2165;

// The rows in toolbox order; the templates are those of dialogs/resources/panes.rc.
constexpr struct {
  // The profile stores a row's index, not its command, so moving or inserting rows changes which
  // panes an existing profile opens. The command is also the id ShowPane looks for inside the pane
  // to find its button.
  uint16_t command;
  uint16_t templateId;
} kRows[kPaneRowCount] = {
    {321, 8241},  {1280, 8192}, {1281, 8193}, {1282, 8194}, {1283, 8195}, {1284, 8196},
    {3080, 8274}, {1285, 8197}, {1286, 8198}, {1287, 8199}, {1288, 8200}, {1289, 8201},
    {1290, 8202}, {1291, 8203}, {1293, 8204}, {1292, 8205}, {1297, 8206}, {1298, 8207},
    {1299, 8208}, {1301, 8209}, {1300, 8210}, {1302, 8211}, {1294, 8212}, {1295, 8213},
    {1296, 8214}, {5120, 8215}, {5121, 8216}, {5122, 8217}, {361, 8218},  {10, 8219},
    {328, 8220},  {329, 8221},  {326, 8222},  {327, 8223},  {567, 8224},  {568, 8225},
    {529, 8226},  {530, 8227},  {1554, 8228}, {1545, 8229}, {1555, 8230}, {1557, 8231},
    {536, 8232},  {362, 8233},  {1537, 8234}, {1538, 8235}, {1539, 8236}, {1540, 8237},
    {8960, 8238}, {9216, 8239}, {9472, 8240}, {41, 8242},   {44, 8243},   {3077, 8244},
    {3078, 8245}, {322, 8246},  {5889, 8247}, {5890, 8248}, {22, 8249},   {282, 8250},
    {23, 8251},   {26, 8252},   {323, 8253},  {336, 8254},  {337, 8255},  {338, 8256},
    {512, 8257},  {513, 8258},  {514, 8259},  {515, 8260},  {517, 8261},  {572, 8262},
    {288, 8263},  {528, 8264},  {312, 8265},  {24, 8266},   {307, 8267},  {3073, 8268},
    {25, 8269},   {535, 8270},  {340, 8271},  {341, 8272},  {354, 8273},  {519, 8275},
    {520, 8276},  {521, 8277},  {573, 8278},  {522, 8279},  {523, 8280},  {524, 8281},
    {525, 8282},  {526, 8283},  {527, 8284},  {314, 8285},  {313, 8286},  {310, 8287},
    {309, 8288},  {311, 8289},  {3075, 8290}, {308, 8291},  {531, 8292},  {532, 8293},
    {533, 8294},  {534, 8295},  {4352, 8297}, {4353, 8296}, {4354, 8298}, {4358, 8299},
    {4355, 8300}, {4356, 8301}, {4357, 8302}, {27, 8303},   {28, 8305},   {4359, 8306},
    {4360, 8307}, {29, 8308},   {3079, 8304},
};

// What this file keeps for the run, in the program's state.
struct CommandPanelKept : framework::CStatePart {
  // Not owned: SetCommandPanel stores it and the panel's destructor clears it.
  CCommandPanel* panel = nullptr;
};

CommandPanelKept& Kept() {
  return RunState<CommandPanelKept>(RunPart::kCommandPanel);
}

HINSTANCE Instance() {
  return AfxGetInstanceHandle();
}

// In screen coordinates, like WindowBottom, so that edges of windows with different parents can be
// compared.
int32_t WindowTop(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r.top;
}

int32_t WindowBottom(HWND window) {
  RECT r{};
  GetWindowRect(window, &r);
  return r.bottom;
}

}  // namespace

// An index out of range is clamped, not reported: the -1 of a failed FindPaneRow would come back
// as the first row, command 321. Test for -1 before calling.
PaneRow PaneTableRow(int16_t row) {
  row = std::clamp<int16_t>(row, 0, kPaneRowCount - 1);
  return PaneRow{kRows[row].command, kRows[row].templateId, 0, 0};
}

int16_t FindPaneRow(uint16_t command) {
  for (int16_t i = 0; i < kPaneRowCount; ++i)
    if (kRows[i].command == command) return i;
  return -1;
}

// The name's id follows from the low byte of the template: 8241 gives 49 and so 2097. The result
// is 0 for a row out of range and for the space, which has no name.
uint16_t PaneNameString(int16_t row) {
  if (row < 0 || row >= kPaneRowCount || kRows[row].command == kSpacePaneCommand) return 0;
  if (kRows[row].command == kRulerPositionCommand) return kRulerPositionName;
  return uint16_t(2048 + kRows[row].templateId % 256);
}

// Reads the rows in stored order and drops entries that cannot be read, lie outside the table or
// repeat. Stored as 3, -1, 3, 5, the result is 3, 5 if row 3 is not the space. The result can
// therefore be shorter than the stored count, which RestorePanelPanes checks for.
std::vector<int16_t> ReadStoredPanes(nativefile::CProfileDocument& profile) {
  std::vector<int16_t> rows;
  int16_t count = 0;
  nativefile::GetProfileListEntryValue(kPanelSection, kPanelEntry, kPanelCountKey, &count, profile);
  count = std::clamp<int16_t>(count, 0, kPaneRowCount);
  std::vector<bool> seen(kPaneRowCount, false);
  for (int16_t i = 0; i < count; ++i) {
    int16_t row = -1;
    if (!nativefile::GetProfileListEntryValue(kPanelSection, kPanelEntry,
                                              uint16_t(kPanelFirstRowKey + i), &row, profile))
      continue;
    if (row < 0 || row >= kPaneRowCount) continue;
    // Only the space may stand more than once.
    if (seen[size_t(row)] && kRows[row].command != kSpacePaneCommand) continue;
    seen[size_t(row)] = true;
    rows.push_back(row);
  }
  return rows;
}

void WriteStoredPanes(const std::vector<int16_t>& rows, nativefile::CProfileDocument& profile) {
  // The old count has to be read before the new one replaces it: it tells how many row keys may be
  // left over.
  int16_t old = 0;
  nativefile::GetProfileListEntryValue(kPanelSection, kPanelEntry, kPanelCountKey, &old, profile);
  // The cap keeps the count and the last row key within int16_t.
  const size_t count = std::min<size_t>(rows.size(), 0x7FFF - kPanelFirstRowKey);
  for (size_t i = 0; i < count; ++i)
    nativefile::SetProfileEntryProperty(profile, rows[i], uint16_t(kPanelFirstRowKey + i),
                                        kPanelEntry, kPanelSection);
  // A shorter list leaves old keys behind it. With 5 rows before and 3 now, the keys at offsets 3
  // and 4 are removed.
  if (document::CLayer* entry =
          nativefile::FindProfileEntryByKind(kPanelSection, kPanelEntry, profile))
    for (int32_t i = int32_t(count); i < old; ++i)
      entry->Props().RemoveKey(uint32_t(kPanelFirstRowKey + i));
  nativefile::SetProfileEntryProperty(profile, int16_t(count), kPanelCountKey, kPanelEntry,
                                      kPanelSection);
}

// --- The panel -------------------------------------------------------------------------

CCommandPanel::CCommandPanel(HWND mainWindow, framework::CEventRouter& router)
    : m_main(mainWindow), m_router(router) {}

CCommandPanel::~CCommandPanel() {
  // A panel registered after this one stays registered.
  if (Kept().panel == this) Kept().panel = nullptr;
}

bool CCommandPanel::HasAreas(HWND mainWindow) {
  return mainWindow && GetDlgItem(mainWindow, kMainPaneWindow) &&
         GetDlgItem(mainWindow, kOverflowPaneWindow);
}

HWND CCommandPanel::MainAreaWindow() const {
  return m_main ? GetDlgItem(m_main, kMainPaneWindow) : 0;
}

HWND CCommandPanel::OverflowWindow() const {
  return m_main ? GetDlgItem(m_main, kOverflowPaneWindow) : 0;
}

// 0 for a position past the end and also for an open pane whose window could not be made.
HWND CCommandPanel::PaneWindow(size_t position) const {
  return position < m_windows.size() ? m_windows[position] : 0;
}

int32_t CCommandPanel::MainAreaTop() const {
  HWND area = MainAreaWindow();
  return area ? WindowTop(area) : 0;
}

int32_t CCommandPanel::MainAreaBottom() const {
  HWND area = MainAreaWindow();
  return area ? WindowBottom(area) : 0;
}

void CCommandPanel::ResizeMain() {
  RelayoutWindow(m_main);
}

// The row is not checked here; callers pass rows from m_open, which FindPaneRow and
// ReadStoredPanes have kept inside the table.
HWND CCommandPanel::CreatePane(int16_t row, uint16_t area) {
  if (!IsWindow(m_main)) return 0;
  // The main area takes no room while it is empty: it shows with its first
  // pane (and hides again in Finish when it has none).
  if (area == kMainPaneArea)
    if (HWND main = MainAreaWindow(); main && !IsWindowVisible(main)) {
      ShowWindow(main, SW_SHOW);
      ResizeMain();
    }
  return QMCREATESUBDIALOG(Instance(), m_main, area, MAKEINTRESOURCE(kRows[row].templateId),
                           nullptr, 0);
}

void CCommandPanel::ShowPane(HWND pane, uint16_t command) {
  if (!pane) return;
  // Command 0 counts as disabled without asking the router. A disabled pane is not asked for its
  // check state.
  const bool enabled =
      command != 0 && m_router.DispatchControlEvent(command, framework::EVT_QUERY, m_main);
  EnableWindow(pane, enabled);
  if (enabled) {
    const int16_t checked =
        m_router.DispatchControlEvent(command, framework::EVT_QUERY_CHECKED, m_main);
    // The check state goes to the control with the command's id, or to the pane itself if it has
    // none.
    HWND button = GetDlgItem(pane, command);
    SendMessage(button ? button : pane, WM_USER + 1, WPARAM(checked), 0);
  }
  ShowWindow(pane, SW_SHOWNORMAL);
}

// Makes the window for the last entry of m_open; the caller must have added to both lists first.
// The pane is tried in the main area and measured there. With the area ending at 400 and panes
// ending at 220, 340 and 460, the third is destroyed and made again in the overflow area, and
// m_overflow becomes 2. From then on new panes go straight to the overflow area, even one that
// would fit, which keeps the order.
HWND CCommandPanel::PlaceLastPane() {
  const size_t position = m_open.size() - 1;
  const int16_t row = m_open[position];
  HWND pane = 0;
  if (m_overflow == -1) {
    pane = CreatePane(row, kMainPaneArea);
    if (pane) {
      // The pane and the area get their places from this layout, so it must come before the
      // comparison of their bottoms.
      ResizeMain();
      if (WindowBottom(pane) > MainAreaBottom()) {
        DestroyWindow(pane);
        m_overflow = int16_t(position);
        ShowOverflow();
        pane = CreatePane(row, kOverflowPaneArea);
      }
    }
  } else {
    pane = CreatePane(row, kOverflowPaneArea);
  }
  m_windows[position] = pane;
  return pane;
}

// Empties the position but keeps it, so m_open and m_windows still match; removing the entry is
// left to the caller.
void CCommandPanel::DestroyPane(size_t position) {
  // A pane goes by its own window: the space's pane may stand more than once
  // under one id, so the id alone would not say which one.
  HWND pane = PaneWindow(position);
  if (pane && IsWindow(pane)) DestroyWindow(pane);
  if (position < m_windows.size()) m_windows[position] = 0;
}

void CCommandPanel::ShowOverflow() {
  if (HWND overflow = OverflowWindow()) ShowWindow(overflow, m_overflow != -1 ? SW_SHOW : SW_HIDE);
}

void CCommandPanel::Finish() {
  if (HWND main = MainAreaWindow()) {
    bool any = false;
    // A pane counts for the main area if it has a window and stands before m_overflow.
    for (size_t i = 0; i < m_windows.size(); ++i)
      any = any || (m_windows[i] && (m_overflow == -1 || int16_t(i) < m_overflow));
    if (!any && IsWindowVisible(main)) ShowWindow(main, SW_HIDE);
  }
  ResizeMain();
  RefreshPanelPaneStates();
  if (IsWindow(m_main)) InvalidateRect(m_main, nullptr, TRUE);
}

// Returns the new position, or kPaneRowCount for a command without a row. It does not look whether
// the command is already open: a second call adds a second pane, so CPaneButtonHandler asks
// FindOpenPane first. The entry stays in the list and the profile even if its window cannot be
// made.
int16_t CCommandPanel::OpenPanelPane(uint16_t command) {
  const int16_t row = FindPaneRow(command);
  if (row < 0) return kPaneRowCount;
  m_open.push_back(row);
  m_windows.push_back(0);
  SaveOpenPanes();
  const size_t position = m_open.size() - 1;
  HWND pane = PlaceLastPane();
  if (pane) {
    ShowPane(pane, command);
    ResizeMain();
    if (IsWindow(m_main)) InvalidateRect(m_main, nullptr, TRUE);
  }
  return int16_t(position);
}

// Closes the first pane with the command. Returns -1 if none is open, otherwise the 0 of
// LayoutPanelPanes.
int16_t CCommandPanel::ClosePanelPane(uint16_t command) {
  const int16_t p = FindOpenPane(command);
  if (p < 0) return p;
  DestroyPane(size_t(p));
  m_open.erase(m_open.begin() + p);
  m_windows.erase(m_windows.begin() + p);
  SaveOpenPanes();
  // The boundary must match the shortened list before the layout, which reads from it where each
  // window stands. With m_overflow 4, closing position 1 makes it 3; closing position 4 makes it
  // -1 if that was the last pane, else the next pane moves up into position 4 and the boundary
  // stays.
  if (m_overflow != -1) {
    if (p == m_overflow && m_overflow >= int16_t(m_open.size()))
      m_overflow = -1;
    else if (p < m_overflow)
      --m_overflow;
  }
  return LayoutPanelPanes();
}

int16_t CCommandPanel::FindOpenPane(uint16_t command) const {
  for (size_t i = 0; i < m_open.size(); ++i)
    if (kRows[m_open[i]].command == command) return int16_t(i);
  return -1;
}

// Adds up the pane heights in one pass and moves panes whose area has changed, by destroying them
// and making them again. With 300 of room and panes of 120, the sums are 120, 240 and 360, so
// position 2 is the first misfit. All panes after it belong in the overflow area, whatever their
// height. If the boundary has not moved, no pane is made again.
int16_t CCommandPanel::LayoutPanelPanes() {
  ResizeMain();
  int32_t bottom = MainAreaTop();
  const int32_t areaBottom = MainAreaBottom();
  // Tells where each pane stands now, while firstMisfit finds where the overflow is to begin.
  const int16_t oldOverflow = m_overflow;
  int16_t firstMisfit = -1;
  // A pane made in an area comes after the panes already there: once a pane
  // has moved into the overflow area, the panes that were there already are
  // made again after it, which keeps the panel's order.
  bool movedToOverflow = false;
  for (size_t i = 0; i < m_open.size(); ++i) {
    const int16_t row = m_open[i];
    const bool inMain = oldOverflow == -1 || int16_t(i) < oldOverflow;
    HWND pane = m_windows[i];
    if (firstMisfit == -1) {
      // A pane without a window takes no room and cannot become the first misfit.
      if (!pane) continue;
      // The panes of the main area stand one under the other without a gap.
      RECT r{};
      GetWindowRect(pane, &r);
      bottom += r.bottom - r.top;
      if (bottom > areaBottom) {
        firstMisfit = int16_t(i);
        if (inMain) {
          DestroyPane(i);
          m_windows[i] = CreatePane(row, kOverflowPaneArea);
          ShowPane(m_windows[i], kRows[row].command);
          movedToOverflow = true;
        }
      } else if (!inMain) {
        DestroyPane(i);
        m_windows[i] = CreatePane(row, kMainPaneArea);
        ShowPane(m_windows[i], kRows[row].command);
        ResizeMain();
      }
    } else if (inMain || movedToOverflow) {
      if (inMain) movedToOverflow = true;
      DestroyPane(i);
      m_windows[i] = CreatePane(row, kOverflowPaneArea);
      ShowPane(m_windows[i], kRows[row].command);
    }
  }
  // ShowOverflow and Finish both go by m_overflow, so it is set before them.
  m_overflow = firstMisfit;
  ShowOverflow();
  Finish();
  return 0;
}

void CCommandPanel::RestorePanelPanes() {
  if (!m_ready) return;
  nativefile::CProfileDocument& profile = nativefile::GetProfileDocument();
  const std::vector<int16_t> stored = ReadStoredPanes(profile);
  // An unchanged list keeps its windows.
  if (stored == m_open) return;
  // The windows go before the lists are cleared, since DestroyPane finds them through m_windows.
  for (size_t i = m_open.size(); i-- > 0;) DestroyPane(i);
  m_open.clear();
  m_windows.clear();
  // Without this PlaceLastPane would put the panes straight into the overflow area.
  m_overflow = -1;
  ShowOverflow();
  ResizeMain();
  for (int16_t row : stored) {
    m_open.push_back(row);
    m_windows.push_back(0);
    ShowPane(PlaceLastPane(), kRows[row].command);
  }
  // What was dropped while reading leaves the profile too.
  int16_t storedCount = 0;
  nativefile::GetProfileListEntryValue(kPanelSection, kPanelEntry, kPanelCountKey, &storedCount,
                                       profile);
  if (storedCount != int16_t(stored.size())) SaveOpenPanes();
  ShowOverflow();
  Finish();
}

void CCommandPanel::SaveOpenPanes() {
  WriteStoredPanes(m_open, nativefile::GetProfileDocument());
}

// Goes through the child windows of both areas, not m_open, and takes each child's own window id
// as its command. A pane whose window id differs from its command would be enabled by the wrong
// answer.
void CCommandPanel::RefreshPanelPaneStates() {
  for (HWND area : {MainAreaWindow(), OverflowWindow()}) {
    if (!area) continue;
    for (HWND child = GetWindow(area, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      const uint16_t id = uint16_t(GetWindowWord(child, GWW_ID));
      const bool enabled =
          id != 0 && m_router.DispatchControlEvent(id, framework::EVT_QUERY, m_main);
      EnableWindow(child, enabled);
      if (!enabled) continue;
      const int16_t checked =
          m_router.DispatchControlEvent(id, framework::EVT_QUERY_CHECKED, m_main);
      HWND button = GetDlgItem(child, id);
      SendMessage(button ? button : child, WM_USER + 1, WPARAM(checked), 0);
    }
  }
}

void CCommandPanel::OnMainWindowSize(WPARAM type, int16_t, int16_t) {
  if (type == SIZE_MINIMIZED) return;
  if (m_ready) {
    LayoutPanelPanes();
    return;
  }
  // Set before the call, because RestorePanelPanes returns at once while it is false.
  m_ready = true;
  RestorePanelPanes();
}

void RelayoutWindow(HWND window) {
  if (!IsWindow(window)) return;
  RECT r{};
  GetWindowRect(window, &r);
  if (HWND parent = GetParent(window)) {
    // GetWindowRect gives screen coordinates, but a child is placed in its parent's client area:
    // with the parent's client origin at 100, 50, a corner at 130, 90 becomes 30, 40.
    POINT a{r.left, r.top}, b{r.right, r.bottom};
    ScreenToClient(parent, &a);
    ScreenToClient(parent, &b);
    r = RECT{a.x, a.y, b.x, b.y};
  }
  // A maximised window keeps its size: the layout fits its items to it.
  QMRESIZEDIALOG(window, &r);
}

CCommandPanel* GetCommandPanel() {
  return Kept().panel;
}

// Takes no ownership; null unregisters the panel.
void SetCommandPanel(CCommandPanel* panel) {
  Kept().panel = panel;
}

// --- The pane button -------------------------------------------------------------------

int16_t CPaneButtonHandler::HandleEvent(uint16_t, uint16_t code, CWnd* control,
                                        framework::CEventRouter*) {
  CCommandPanel* panel = GetCommandPanel();
  switch (code) {
    case framework::EVT_EXECUTE: {
      if (!panel) return 0;
      if (panel->FindOpenPane(m_command) >= 0)
        panel->ClosePanelPane(m_command);
      else
        panel->OpenPanelPane(m_command);
      // Asked again instead of assumed: a command without a row stays closed after the attempt to
      // open it, and closing one of several spaces leaves the command open.
      const bool open = panel->FindOpenPane(m_command) >= 0;
      if (control && control->m_hWnd) SendMessage(control->m_hWnd, WM_USER + 1, open ? 1 : 0, 0);
      return 1;
    }
    case framework::EVT_ATTACH: {
      // Gives a newly attached button the present state; without a panel it shows as closed.
      const bool open = panel && panel->FindOpenPane(m_command) >= 0;
      if (control && control->m_hWnd) SendMessage(control->m_hWnd, WM_USER + 1, open ? 1 : 0, 0);
      return 0;
    }
    default:
      return 0;
  }
}

}  // namespace dialogs
