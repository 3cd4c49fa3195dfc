// Every button of the running program's windows (the ribbons, the toolbox and its command
// panel, the status bar), pressed with the mouse on a drawing with a rectangle selected, and
// every button of each tool's mouse menu, dropped by the right button with that tool current:
// each either answers disabled or does something a user sees (the drawing, the selection, the
// view, the tool, a window, dialog or menu opened, a setting). One that answers enabled and does
// nothing fails the walk, named by its window and id. Buttons that end the program or its drawing
// are left out by id, and a mouse menu's button found disabled is listed by id, each with its
// reason.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <vector>

#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/mainframe.h"
#include "app/rightclick.h"
#include "app/tests/modalsteps.h"
#include "document/bitmapsymbol.h"
#include "document/dimension.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "foundation/statecontext.h"
#include "graphics/stockattributes.h"
#include "imaging/imagedata.h"
#include "imaging/rasterrecord.h"
#include "tools/bitmaptools.h"
#include "tools/dimensiontool.h"
#include "tools/reshapetools.h"
#include "tools/selecttool.h"
#include "tools/tests/runningprogram.h"
#include "tools/textpathfit.h"
#include "tools/textpathtool.h"
#include "tools/texttools.h"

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

// A mouse menu's run is the desktop's, which is told when the menu waits for the user: the step
// acts then, as the user would; a menu that waits again after it is closed with Escape.
struct MenuIdle {
  WNDPROC desktopProc = nullptr;
  std::function<void(HWND)> step;
  int opened = 0;
};
MenuIdle& Idle() {
  static MenuIdle idle;
  return idle;
}
LRESULT CALLBACK DesktopIdleProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENTERIDLE && wp == MSGF_DIALOGBOX) {
    HWND menu = HWND(LOWORD(lp));
    if (Idle().step) {
      ++Idle().opened;
      auto step = std::move(Idle().step);
      Idle().step = nullptr;
      step(menu);
    } else if (IsWindow(menu)) {
      PostMessage(menu, WM_KEYDOWN, VK_ESCAPE, 0);
    }
  }
  return CallWindowProc(Idle().desktopProc, hwnd, msg, wp, lp);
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
    for (const auto* ids : {&m_menuIds, &m_moreIds})
      for (const uint16_t id : *ids) {
        s.checks.push_back(main->DispatchControlEvent(id, framework::EVT_QUERY, frame));
        s.checks.push_back(main->DispatchControlEvent(id, framework::EVT_QUERY_CHECKED, frame));
      }
    // Which of the pressed panel's choices is in effect (the kind a tool of several draws).
    for (const uint16_t id : m_panelIds)
      s.checks.push_back(main->DispatchControlEvent(id, framework::EVT_QUERY_CHECKED, frame));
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
  // The commands of a mouse menu, whose settings the main menu may not show.
  std::vector<uint16_t> m_moreIds;
  // The buttons of the panel whose buttons are pressed.
  std::vector<uint16_t> m_panelIds;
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
    m_panelIds = ids;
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

// What is selected when the tool is made current: the fresh drawing's rectangle, or what the
// tool works on.
enum class Prep { kRectangle, kPath, kPointTool, kDimension, kBitmap, kTextOnPath };

struct ToolCase {
  const char* name;
  uint16_t tool;  // the command that makes the tool current
  uint16_t menu;  // the mouse menu's template
  Prep prep;
};

class MouseMenuWalk : public ButtonWalk, public ::testing::WithParamInterface<ToolCase> {
 protected:
  void TearDown() override {
    if (Idle().desktopProc)
      SetWindowPtr(GetDesktopWindow(), GWL_WNDPROC, LONG_PTR(Idle().desktopProc));
    Idle() = {};
    ButtonWalk::TearDown();
  }
  // A fresh drawing with the case's symbol selected and its tool current.
  void Prepare(const ToolCase& c) {
    FreshDrawing();
    app::CDrawView* view = View();
    document::SymbolList& list = view->CurrentLayer()->Symbols();
    switch (c.prep) {
      case Prep::kRectangle:
        break;
      case Prep::kPath:
      case Prep::kPointTool:
        AddSelectedPath({{2000, 2000}, {6000, 2500}, {7000, 6000}, {2500, 6500}});
        // The point tools are chosen inside Point Reshape.
        if (c.prep == Prep::kPointTool) Command(CMD_POINT_RESHAPE);
        break;
      case Prep::kDimension: {
        foundation::SharedRef<document::CSymbol> hold(new document::CDimensionSymbol(
            document::DIMKIND_ALIGNED, nullptr, geometry::PointL{2000, 5000},
            geometry::PointL{9000, 5000}, geometry::PointL{5500, 4000}, 0, 0, 0, 0, true));
        document::SymbolNode* node = list.InsertSharedInList(nullptr, hold.Get());
        view->selection.Clear();
        view->selection.SelectNode(0, list, node);
        view->selection.Commit();
        foundation::SelectionStateContext().NotifyChange(nullptr);
        Settle();
        break;
      }
      case Prep::kBitmap: {
        imaging::RasterRecord raster;
        ASSERT_TRUE(imaging::InitRasterRecord(4, 2, 1, 24, raster));
        std::fill(raster.bitmap->rows.begin(), raster.bitmap->rows.end(), uint8_t{128});
        foundation::SharedRef<document::CSymbol> hold(new document::CBitmapSymbol(
            new imaging::CImageData(raster, true), {0, 0, 3, 1}, {2000, 2000, 6000, 4000}));
        document::SymbolNode* node = list.InsertSharedInList(nullptr, hold.Get());
        view->selection.Clear();
        view->selection.SelectNode(0, list, node);
        view->selection.Commit();
        foundation::SelectionStateContext().NotifyChange(nullptr);
        Settle();
        break;
      }
      case Prep::kTextOnPath: {
        while (list.GetCount() > 0) list.RemoveAt(list.GetHeadPosition());
        view->selection.Clear();
        ASSERT_NE(CreateTextSymbol(view, {1000, 1000}, "along"), nullptr);
        std::vector<geometry::PointL> points = {{200, 600}, {800, 300}, {1400, 600}};
        auto* symbol = foundation::TryNewShared<document::CGroupSymbol>(
            new document::CPathShape(0, points.data(), int32_t(points.size()), 0));
        foundation::SharedRef<document::CSymbol> hold(symbol);
        list.InsertSharedInList(nullptr, symbol);
        Command(app::EDIT_SELECT_ALL);
        break;
      }
    }
    Command(c.tool);
  }
  // The mouse menu the right button gives in the middle of the view, the step run once it
  // waits for the user; false when no menu opened.
  bool RightClick(std::function<void(HWND)> step) {
    HWND desktop = GetDesktopWindow();
    Idle().step = std::move(step);
    Idle().opened = 0;
    Idle().desktopProc = WNDPROC(SetWindowPtr(desktop, GWL_WNDPROC, LONG_PTR(&DesktopIdleProc)));
    RECT client;
    GetClientRect(View()->m_hWnd, &client);
    const POINT at = testkit::ClientPoint(View()->m_hWnd, client.right / 2, client.bottom / 2);
    SetFocus(View()->m_hWnd);
    testkit::MouseMove(at.x, at.y);
    testkit::Click(at.x, at.y, 1);
    Settle();
    SetWindowPtr(desktop, GWL_WNDPROC, LONG_PTR(Idle().desktopProc));
    Idle().desktopProc = nullptr;
    Idle().step = nullptr;
    return Idle().opened > 0;
  }
  static const app::CRightClickTarget* MenuOfView() {
    return dynamic_cast<const app::CRightClickTarget*>(View()->Tracker().SecondaryTarget());
  }
};

// The mouse menus' buttons the walk finds disabled, by menu and id, with why.
const std::map<std::pair<uint16_t, uint16_t>, const char*>& GreyedWithReason() {
  static const std::map<std::pair<uint16_t, uint16_t>, const char*> ids = {
      {{210, 1302}, "Pie cuts one selected ellipse; the rectangle is selected"},
      {{219, 5123}, "Dimension Reshape reshapes one selected dimension; the rectangle is selected"},
      {{212, 512}, "Undo: a fresh drawing has nothing to undo"},
      {{212, 528},
       "Select All marks the points of Point and Curve Reshape; the point tools leave it to them, "
       "and a rectangle's reshape has no points"},
      {{212, 536}, "To Curves: the path is curves already; a rectangle's reshape keeps its shape"},
      {{212, 1537}, "Add Point adds to a path's outline; a rectangle's reshape has none"},
      {{212, 1538}, "Remove Point takes a path's points; a rectangle's reshape has none"},
      {{212, 1539}, "Join Points joins two marked end points; a rectangle's reshape has none"},
      {{212, 1540}, "Slice cuts a path's outline; a rectangle's reshape has none"},
      {{212, 1541}, "the point types act on marked points: none is marked after a fresh start"},
      {{212, 1542}, "the point types act on marked points: none is marked after a fresh start"},
      {{212, 1543}, "the point types act on marked points: none is marked after a fresh start"},
      {{212, 1544}, "the point types act on marked points: none is marked after a fresh start"},
      {{205, 3841}, "Show Traced Bitmap: the bitmap shows already"},
  };
  return ids;
}

struct MenuButton {
  uint16_t id;
  bool enabled;
};

TEST_P(MouseMenuWalk, EveryButtonOfTheToolsMouseMenuAnswersDisabledOrDoesItsWork) {
  const ToolCase& c = GetParam();
  Prepare(c);
  ASSERT_NE(framework::GetCurrentTool(), nullptr);
  ASSERT_NE(MenuOfView(), nullptr) << "the right button offers no menu";
  ASSERT_EQ(MenuOfView()->MouseMenuTemplate(), c.menu);
  std::vector<MenuButton> buttons;
  ASSERT_TRUE(RightClick([&](HWND menu) {
    for (HWND b = GetWindow(menu, GW_CHILD); b; b = GetWindow(b, GW_HWNDNEXT)) {
      const uint16_t id = uint16_t(GetDlgCtrlID(b));
      if (id && id != 0xFFFF && IsWindowVisible(b))
        buttons.push_back({id, IsWindowEnabled(b) != 0});
    }
    PostMessage(menu, WM_KEYDOWN, VK_ESCAPE, 0);
  })) << "the menu did not open";
  ASSERT_FALSE(buttons.empty());
  for (const MenuButton& button : buttons) m_moreIds.push_back(button.id);
  std::vector<std::string> faults;
  size_t pressed = 0, greyed = 0;
  for (const MenuButton& button : buttons) {
    const std::string name = std::string(c.name) + ": menu " + std::to_string(c.menu) + " button " +
                             std::to_string(button.id);
    if (!button.enabled) {
      ++greyed;
      if (!GreyedWithReason().count({c.menu, button.id}))
        faults.push_back(name + ": disabled without a listed reason");
      continue;
    }
    Prepare(c);
    const bool inEffect = app::GetMainFrame()->DispatchControlEvent(
                              button.id, framework::EVT_QUERY_CHECKED, frame) != 0;
    const Seen before = Look();
    Watch().opened = 0;
    Watch().dialogs = 0;
    app::test::CModalSteps steps(frame);
    Steps().steps = {[](HWND) {}, [](HWND) {}, [](HWND) {}};
    bool found = false;
    const bool opened = RightClick([&](HWND menu) {
      HWND control = GetDlgItem(menu, button.id);
      found = control && IsWindowEnabled(control);
      if (!found) return;
      RECT r;
      GetWindowRect(control, &r);
      testkit::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
    });
    SetTimer(m_timerWindow, 1, 20, nullptr);
    Settle();
    KillTimer(m_timerWindow, 1);
    ++pressed;
    if (!opened || !found) {
      faults.push_back(name + ": gone from the menu after a fresh start");
      continue;
    }
    const bool acted = Watch().opened || Watch().dialogs || !steps.Messages().empty() ||
                       Steps().steps.size() < 3 || !(Look() == before);
    if (!acted && !inEffect) faults.push_back(name + ": enabled and did nothing");
  }
  std::string all;
  for (const std::string& f : faults) all += f + "\n";
  EXPECT_TRUE(faults.empty()) << all;
  std::printf("%s: %zu pressed, %zu greyed\n", c.name, pressed, greyed);
}

INSTANTIATE_TEST_SUITE_P(
    EachTool, MouseMenuWalk,
    ::testing::Values(
        ToolCase{"Pick", 316, 211, Prep::kRectangle},
        ToolCase{"RotateSkew", 1554, 211, Prep::kRectangle},
        ToolCase{"Warp", 1545, 211, Prep::kRectangle},
        ToolCase{"SimpleLine", 1280, 206, Prep::kRectangle},
        ToolCase{"ParallelLine", 1281, 206, Prep::kRectangle},
        ToolCase{"PerpendicularLine", 1282, 206, Prep::kRectangle},
        ToolCase{"QuarterArc", 1283, 206, Prep::kRectangle},
        ToolCase{"Parabola", 1284, 206, Prep::kRectangle},
        ToolCase{"JointedLine", 1285, 207, Prep::kRectangle},
        ToolCase{"CurvedLine", 1286, 207, Prep::kRectangle},
        ToolCase{"BSpline", 1287, 207, Prep::kRectangle},
        ToolCase{"Bezier", 1288, 207, Prep::kRectangle},
        ToolCase{"Freehand", 1289, 207, Prep::kRectangle},
        ToolCase{"IrregularPolygon", 1290, 207, Prep::kRectangle},
        ToolCase{"DiagonalRectangle", 1291, 208, Prep::kRectangle},
        ToolCase{"SingleSideRectangle", 1292, 208, Prep::kRectangle},
        ToolCase{"HeightWidthRectangle", 1293, 208, Prep::kRectangle},
        ToolCase{"Polygon", 1294, 209, Prep::kRectangle},
        ToolCase{"PolygonByCorner", 1295, 209, Prep::kRectangle},
        ToolCase{"PolygonBySide", 1296, 209, Prep::kRectangle},
        ToolCase{"DiameterCircle", 1297, 210, Prep::kRectangle},
        ToolCase{"DiagonalEllipse", 1298, 210, Prep::kRectangle},
        ToolCase{"HeightWidthEllipse", 1299, 210, Prep::kRectangle},
        ToolCase{"ThreePointCircle", 1300, 210, Prep::kRectangle},
        ToolCase{"ThreePointArc", 1301, 210, Prep::kRectangle},
        ToolCase{"Pie", 1302, 210, Prep::kRectangle},
        ToolCase{"Dimension", 5120, 219, Prep::kRectangle},
        ToolCase{"DimensionAngle", 5121, 219, Prep::kRectangle},
        ToolCase{"DimensionRadius", 5122, 219, Prep::kRectangle},
        ToolCase{"DimensionReshape", 5123, 219, Prep::kDimension},
        ToolCase{"PointReshapePath", CMD_POINT_RESHAPE, kReshapeMenuTemplate, Prep::kPath},
        ToolCase{"PointReshapeRectangle", CMD_POINT_RESHAPE, kReshapeMenuTemplate,
                 Prep::kRectangle},
        ToolCase{"CurveReshape", CMD_CURVE_RESHAPE, kReshapeMenuTemplate, Prep::kPath},
        ToolCase{"AddPoint", CMD_ADD_POINT, kReshapeMenuTemplate, Prep::kPointTool},
        ToolCase{"RemovePoint", CMD_REMOVE_POINT, kReshapeMenuTemplate, Prep::kPointTool},
        ToolCase{"Slice", CMD_SLICE, kReshapeMenuTemplate, Prep::kPointTool},
        ToolCase{"Text", CMD_TEXT_BUTTON, 222, Prep::kRectangle},
        ToolCase{"TextOnPath", CMD_TEXT_TO_PATH_FIT, kTextPathMenuTemplate, Prep::kTextOnPath},
        ToolCase{"Crop", CMD_BITMAP_CROP, kCropMenuTemplate, Prep::kBitmap},
        ToolCase{"Trace", CMD_BITMAP_TRACE, kTraceMenuTemplate, Prep::kBitmap}),
    [](const ::testing::TestParamInfo<ToolCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tools
