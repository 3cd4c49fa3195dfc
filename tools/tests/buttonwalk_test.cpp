// Every button of the running program's windows (the ribbons, the toolbox and its command
// panel, the status bar), pressed with the mouse on a drawing with a rectangle selected: each
// either answers disabled or does something a user sees (the drawing, the selection, the view, the
// tool, a window, dialog or menu opened, a setting). One that answers enabled and does nothing
// fails the walk, named by its window and id. Buttons that end the program or its drawing are left
// out by id, each with its reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/mainframe.h"
#include "app/rightclick.h"
#include "app/tests/modalsteps.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "foundation/statecontext.h"
#include "graphics/stockattributes.h"
#include "tools/selecttool.h"
#include "tools/tests/runningprogram.h"

namespace tools {
namespace {

using geometry::BoundsL;

// The main window's panels: the command panel, the toolbox, the status bar.
constexpr uint16_t kCommandPanel = 20;
constexpr uint16_t kToolbox = 19;
constexpr uint16_t kStatusBar = 187;
// The ribbons, by the toolbox button that shows each (its panel has the same id).
constexpr uint16_t kRibbons[] = {246, 247, 248, 250, 251, 252, 254};

// Buttons the walk does not press: they end the drawing it works on, or hold the screen.
const std::map<uint16_t, const char*>& LeftOut() {
  static const std::map<uint16_t, const char*> ids = {
      {317, "Exit ends the program"},
      {278, "Close ends the drawing the walk works on"},
      {4614, "Full Screen holds the screen until a key or a click"},
  };
  return ids;
}

// A pop-up menu that opens while a button is pressed is closed again, and counted.
struct MenuWatch {
  HHOOK hook = 0;
  HWND timer = 0;
  int opened = 0;
  int dialogs = 0;
};
MenuWatch& Watch() {
  static MenuWatch watch;
  return watch;
}
LRESULT CALLBACK MenuFilter(int code, WPARAM wParam, LPARAM lParam) {
  auto* msg = reinterpret_cast<MSG*>(lParam);
  if (code == MSGF_MENU) {
    if (Watch().opened++ == 0 || msg->message == WM_TIMER)
      PostMessage(msg->hwnd, WM_KEYDOWN, VK_ESCAPE, 0);
  } else if (code == MSGF_DIALOGBOX && msg->message == WM_TIMER && msg->hwnd == Watch().timer) {
    // A dialog that is not the frame's: cancelled as the user would.
    ++Watch().dialogs;
    if (HWND active = GetActiveWindow()) PostMessage(active, WM_COMMAND, IDCANCEL, 0);
  }
  return CallNextHookEx(Watch().hook, code, wParam, lParam);
}

// What a user sees of the program, to tell whether a button did anything.
struct Seen {
  std::vector<std::tuple<int, BoundsL>> symbols;
  uint32_t selected = 0;
  BoundsL selection;
  uint32_t undoRecords = 0;
  int16_t modified = 0;
  const framework::CToolBase* tool = nullptr;
  std::vector<std::tuple<std::string, int, bool, LRESULT>> windows;
  std::vector<std::string> texts;
  std::vector<int16_t> checks;
  std::vector<UINT> clipboard;
  std::vector<const void*> attributes;
  bool operator==(const Seen&) const = default;
};

void CollectWindows(HWND parent, std::vector<std::tuple<std::string, int, bool, LRESULT>>& out,
                    int depth) {
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char cls[64] = {};
    GetClassName(c, cls, sizeof cls);
    const bool button = std::string(cls) == "Button";
    out.emplace_back(cls, GetDlgCtrlID(c), IsWindowVisible(c) != 0,
                     button ? SendMessage(c, BM_GETCHECK, 0, 0) : 0);
    if (depth < 3) CollectWindows(c, out, depth + 1);
  }
}

void CollectMenuIds(HMENU menu, std::vector<uint16_t>& ids) {
  const int count = GetMenuItemCount(menu);
  for (int i = 0; i < count; ++i) {
    if (HMENU sub = GetSubMenu(menu, i)) {
      CollectMenuIds(sub, ids);
      continue;
    }
    const UINT id = GetMenuItemID(menu, i);
    if (id != 0 && id != 0xFFFF) ids.push_back(uint16_t(id));
  }
}

class ButtonWalk : public testing::RunningProgram {
 protected:
  void SetUp() override {
    RunningProgram::SetUp();
    CollectMenuIds(GetMenu(frame), m_menuIds);
    m_timerWindow = CreateWindow("STATIC", "", 0, 0, 0, 1, 1, 0, 0, 0, nullptr);
    Watch() = {};
    Watch().hook = SetWindowsHookEx(WH_MSGFILTER, &MenuFilter, 0, 0);
    Watch().timer = m_timerWindow;
  }
  void TearDown() override {
    // The options the buttons switched go back for the tests that follow.
    SetSelectOptions(0);
    UnhookWindowsHookEx(Watch().hook);
    Watch() = {};
    DestroyWindow(m_timerWindow);
    RunningProgram::TearDown();
  }
  static app::CDrawView* View() { return app::GetActiveDrawView(); }
  Seen Look() {
    Seen s;
    app::CDrawView* view = View();
    if (view && view->CurrentLayer()) {
      document::SymbolList& list = view->CurrentLayer()->Symbols();
      for (document::SymbolNode* n = list.GetHeadPosition(); n; n = n->next)
        s.symbols.emplace_back(n->data->Type(), n->data->GetBounds());
      s.selected = document::CountSelected(view->selection);
      s.selection = view->selection.selBounds;
      if (document::CUndoManager* history = view->History()) {
        s.undoRecords = history->RecordCount();
        s.modified = history->Modified();
      }
    }
    s.tool = framework::GetCurrentTool();
    CollectWindows(frame, s.windows, 0);
    CollectWindows(GetDesktopWindow(), s.windows, 0);
    for (HWND view = View() ? View()->m_hWnd : 0; view; view = 0) {
      for (int bar : {SB_HORZ, SB_VERT}) s.checks.push_back(int16_t(GetScrollPos(view, bar)));
    }
    if (OpenClipboard(frame)) {
      for (UINT f = EnumClipboardFormats(0); f; f = EnumClipboardFormats(f))
        s.clipboard.push_back(f);
      CloseClipboard();
    }
    char zoom[32] = {};
    GetWindowText(GetDlgItem(GetDlgItem(frame, kStatusBar), 110), zoom, sizeof zoom);
    s.texts.push_back(zoom);
    app::CMainFrame* main = app::GetMainFrame();
    // What each command of the menus answers: a setting switched, a command enabled by what the
    // button did (Copy Style enables Apply Style).
    for (const uint16_t id : m_menuIds) {
      s.checks.push_back(main->DispatchControlEvent(id, framework::EVT_QUERY, frame));
      s.checks.push_back(main->DispatchControlEvent(id, framework::EVT_QUERY_CHECKED, frame));
    }
    // The attributes new symbols take.
    s.attributes = {foundation::CurrentFillContext().GetObject(),
                    foundation::CurrentLineContext().GetObject(),
                    foundation::CurrentLineEndsHolder().GetObject()};
    return s;
  }
  // Two rectangles, the first selected.
  void AddSelectedRectangle() {
    document::SymbolList& list = View()->CurrentLayer()->Symbols();
    document::SymbolNode* node = nullptr;
    for (const BoundsL bounds :
         {BoundsL{12000, 4000, 15000, 7000}, BoundsL{4000, 4000, 9000, 7000}}) {
      auto* symbol = new document::CGroupSymbol(new document::CRectShape(bounds, 0));
      foundation::SharedRef<document::CSymbol> hold(symbol);
      symbol->SetAttr3(graphics::StockSolidFill(), 0);
      node = list.InsertSharedInList(nullptr, symbol);
    }
    View()->selection.Clear();
    View()->selection.SelectNode(0, list, node);
    View()->selection.Commit();
    foundation::SelectionStateContext().NotifyChange(nullptr);
    Settle();
  }
  // A new drawing alone with the rectangle selected, the select tool current and no ribbon.
  void FreshDrawing() {
    // The windows a button opened beside the frame (palettes, modeless dialogs) close.
    std::vector<HWND> others;
    for (HWND w = GetWindow(GetDesktopWindow(), GW_CHILD); w; w = GetWindow(w, GW_HWNDNEXT))
      if (w != frame && w != m_timerWindow && IsWindowVisible(w)) others.push_back(w);
    for (HWND w : others) {
      if (IsWindow(w)) SendMessage(w, WM_COMMAND, IDCANCEL, 0);
      if (IsWindow(w) && IsWindowVisible(w)) SendMessage(w, WM_CLOSE, 0, 0);
    }
    Settle();
    for (app::CMDIChildFrame* w : app::DocumentWindowList()) {
      if (w->Document()) w->Document()->SetModified(0);
      w->Close(0);
    }
    Settle();
    if (OpenClipboard(frame)) {
      EmptyClipboard();
      CloseClipboard();
    }
    Command(277);
    Command(316);
    AddSelectedRectangle();
  }
  // Presses the control with each dialog it opens cancelled and each menu closed: whether
  // anything a user sees came of it.
  bool Press(HWND control) {
    const Seen before = Look();
    Watch().opened = 0;
    Watch().dialogs = 0;
    app::test::CModalSteps steps(frame);
    Steps().steps = {[](HWND) {}, [](HWND) {}, [](HWND) {}};
    SetTimer(m_timerWindow, 1, 20, nullptr);
    RECT r;
    GetWindowRect(control, &r);
    testkit::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    Settle();
    KillTimer(m_timerWindow, 1);
    // A menu, a dialog or a message box opened.
    if (Watch().opened || Watch().dialogs || !steps.Messages().empty() || Steps().steps.size() < 3)
      return true;
    return !(Look() == before);
  }
  static app::test::ModalStepState& Steps() { return app::test::Steps(); }
  std::vector<uint16_t> m_menuIds;
  HWND m_timerWindow = 0;
};

struct Source {
  const char* name;
  uint16_t panel;
  uint16_t ribbon;  // the toolbox button that shows the panel, 0 when it always shows
};

// The panel of the source: the ribbon that shows in the ribbon area, or the panel by its id.
HWND PanelOf(HWND frame, const Source& source) {
  if (!source.ribbon) return GetDlgItem(frame, source.panel);
  for (HWND c = GetWindow(frame, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
    char cls[64] = {};
    GetClassName(c, cls, sizeof cls);
    const int id = GetDlgCtrlID(c);
    if (std::string(cls) == "QUILMAR:PANELDLG" && IsWindowVisible(c) && id != kCommandPanel &&
        id != kToolbox && id != kStatusBar)
      return c;
  }
  return 0;
}

TEST_F(ButtonWalk, EveryButtonOfTheWindowsAnswersDisabledOrDoesItsWork) {
  std::vector<Source> sources = {
      {"command panel", kCommandPanel, 0}, {"toolbox", kToolbox, 0}, {"status bar", kStatusBar, 0}};
  for (const uint16_t ribbon : kRibbons) sources.push_back({"ribbon", ribbon, ribbon});
  std::vector<std::string> faults;
  size_t pressed = 0, greyed = 0;
  for (const Source& source : sources) {
    FreshDrawing();
    if (source.ribbon) Command(source.ribbon);
    HWND panel = PanelOf(frame, source);
    ASSERT_TRUE(panel && IsWindowVisible(panel)) << source.name << " " << source.panel;
    std::vector<uint16_t> ids;
    for (HWND c = GetWindow(panel, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
      char cls[64] = {};
      GetClassName(c, cls, sizeof cls);
      const std::string kind = cls;
      if (kind == "Button" || kind == "ONX_PANELBUTTON" || kind == "QUILMAR:SUPERPUSHBTN")
        if (IsWindowVisible(c)) ids.push_back(uint16_t(GetDlgCtrlID(c)));
    }
    for (const uint16_t id : ids) {
      if (LeftOut().count(id)) continue;
      FreshDrawing();
      if (source.ribbon) Command(source.ribbon);
      panel = PanelOf(frame, source);
      HWND control = panel ? GetDlgItem(panel, id) : 0;
      const std::string name = std::string(source.name) + " " + std::to_string(source.panel) +
                               " button " + std::to_string(id);
      if (!control || !IsWindowVisible(control)) {
        faults.push_back(name + ": gone after a fresh start");
        continue;
      }
      if (!IsWindowEnabled(control)) {
        ++greyed;
        continue;
      }
      // A choice already in effect (the current tool, the ribbon that shows) pressed again.
      const bool inEffect =
          app::GetMainFrame()->DispatchControlEvent(id, framework::EVT_QUERY_CHECKED, frame) ||
          SendMessage(control, BM_GETCHECK, 0, 0) == 1;
      ++pressed;
      if (!Press(control) && !inEffect) faults.push_back(name + ": enabled and did nothing");
    }
  }
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
  std::printf("buttons: %zu pressed, %zu greyed\n", pressed, greyed);
  EXPECT_GT(pressed, 60u);
}

}  // namespace
}  // namespace tools
