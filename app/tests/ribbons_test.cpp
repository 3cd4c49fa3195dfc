// The ribbons in the started program: a selector shows its ribbon in the ribbon area and
// sends the one there before away, the Page Manager ribbon switches the drawing's page manager
// display on, and the Style ribbon's Fill Status popup changes the selection as one undo step.
#include "app/ribbons.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/tests/menuidle.h"
#include "app/tests/programstart.h"
#include "chrome/palettecontrol.h"
#include "chrome/panelbutton.h"
#include "document/attributesteps.h"
#include "document/fillstatus.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/pathshape.h"
#include "foundation/statecontext.h"
#include "graphics/interiorfill.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

using test::CMenuIdleHook;
using test::g_onMenuIdle;

class RibbonsTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    if (HasFatalFailure()) return;
    SendMessage(frame, WM_COMMAND, kNewCommandId, 0);
    SettleForTests();
    ASSERT_EQ(DocumentWindowList().size(), 1u);
    window = DocumentWindowList().front();
  }
  void TearDown() override {
    g_onMenuIdle = nullptr;
    StartedProgramTest::TearDown();
    CWnd::DeleteTempMap();
  }
  HWND Selector(uint16_t id) const { return GetDlgItem(GetDlgItem(frame, 19), id); }
  void Click(HWND button) {
    testkit::ClickClient(button, 10, 10);
    PumpThroughTheApplicationForTests();
  }
  CRibbonBody& Body(uint16_t id) { return *ProgramRibbon(id)->Body(); }
  bool Pressed(uint16_t id) const {
    return SendMessage(Selector(id), chrome::PBM_GETCHECK, 0, 0) != 0;
  }
  bool SorterShown() const {
    return IsWindowVisible(GetDlgItem(window->m_hWnd, DOCITEM_SORTER_PANE));
  }
  std::string MenuText(uint16_t id) const {
    char text[64] = {};
    GetMenuString(GetMenu(frame), id, text, sizeof text, MF_BYCOMMAND);
    return text;
  }

  CMDIChildFrame* window = nullptr;
};

TEST_F(RibbonsTest, OneRibbonAtATimeAndThePageManagerShowsTheDrawingsPages) {
  // A new drawing brings the Draw ribbon.
  EXPECT_TRUE(Body(RIBBON_DRAW).IsShown());
  EXPECT_EQ(RibbonAreaOccupant(), &Body(RIBBON_DRAW));
  EXPECT_FALSE(SorterShown());

  Click(Selector(RIBBON_PAGE_MANAGER));
  EXPECT_TRUE(Body(RIBBON_PAGE_MANAGER).IsShown());
  EXPECT_FALSE(IsWindow(Body(RIBBON_DRAW).m_hWnd));
  EXPECT_TRUE(SorterShown());
  EXPECT_TRUE(Pressed(RIBBON_PAGE_MANAGER));
  EXPECT_FALSE(Pressed(RIBBON_DRAW));

  // Another ribbon switches the display off again and takes the area.
  Click(Selector(RIBBON_EDIT));
  EXPECT_TRUE(Body(RIBBON_EDIT).IsShown());
  EXPECT_FALSE(IsWindow(Body(RIBBON_PAGE_MANAGER).m_hWnd));
  EXPECT_FALSE(SorterShown());
  EXPECT_TRUE(Pressed(RIBBON_EDIT));
  EXPECT_FALSE(Pressed(RIBBON_PAGE_MANAGER));

  Click(Selector(RIBBON_STYLE));
  EXPECT_TRUE(Body(RIBBON_STYLE).IsShown());
  EXPECT_EQ(RibbonAreaOccupant(), &Body(RIBBON_STYLE));
  // Only the Style ribbon stands in the area.
  HWND area = GetParent(Body(RIBBON_STYLE).m_hWnd);
  int ribbons = 0;
  for (HWND child = GetWindow(area, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
    const uint16_t id = uint16_t(GetWindowWord(child, GWW_ID));
    if (id == 18 || id == 213 || (id >= 247 && id <= 254)) ++ribbons;
  }
  EXPECT_EQ(ribbons, 1);
}

// The pushed-state messages a selector button gets.
int g_pushes = 0;
WNDPROC g_buttonProc = nullptr;
LRESULT CALLBACK CountingButtonProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_USER + 1 && wParam == 1) ++g_pushes;
  return CallWindowProc(g_buttonProc, window, message, wParam, lParam);
}

TEST_F(RibbonsTest, APressOnTheShownRibbonsButtonLeavesItAndTheOthersAsTheyAre) {
  const HWND edit = Selector(RIBBON_EDIT);
  g_buttonProc = WNDPROC(SetWindowPtr(edit, GWL_WNDPROC, LONG_PTR(&CountingButtonProc)));
  g_pushes = 0;
  SendMessage(frame, WM_COMMAND, RIBBON_EDIT, 0);
  SettleForTests();
  EXPECT_TRUE(Body(RIBBON_EDIT).IsShown());
  EXPECT_EQ(g_pushes, 1);
  CRibbonBody* shown = &Body(RIBBON_EDIT);
  SendMessage(frame, WM_COMMAND, RIBBON_EDIT, 0);
  SettleForTests();
  EXPECT_EQ(g_pushes, 1);
  EXPECT_EQ(RibbonAreaOccupant(), shown);
  EXPECT_TRUE(Pressed(RIBBON_EDIT));
  SetWindowPtr(edit, GWL_WNDPROC, LONG_PTR(g_buttonProc));
}

// The sizes the drawing's window hears of.
std::vector<std::pair<int, int>> g_sizes;
WNDPROC g_windowProc = nullptr;
LRESULT CALLBACK SizeRecordingProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_SIZE) g_sizes.emplace_back(LOWORD(lParam), HIWORD(lParam));
  return CallWindowProc(g_windowProc, window, message, wParam, lParam);
}

TEST_F(RibbonsTest, SwitchingRibbonsLeavesTheDrawingWindowAndItsPageWhereTheyWere) {
  ASSERT_TRUE(IsZoomed(frame));
  const HWND drawing = window->m_hWnd;
  CDrawView& view = window->View();
  const auto pageOnView = [&] { return view.DisplayContext().Transform().WorldToDevice(); };
  const auto clientOf = [](HWND w) {
    RECT r{};
    GetClientRect(w, &r);
    return std::pair<int, int>(r.right, r.bottom);
  };
  const geometry::AffineMatrix before = pageOnView();
  const std::pair<int, int> size = clientOf(drawing);
  g_windowProc = WNDPROC(SetWindowPtr(drawing, GWL_WNDPROC, LONG_PTR(&SizeRecordingProc)));
  g_sizes.clear();
  // The first switch after the start as the later ones, and back to the ribbon of the start.
  for (const uint16_t id : {RIBBON_TEXT, RIBBON_DRAW, RIBBON_EDIT, RIBBON_STYLE, RIBBON_DRAW}) {
    SCOPED_TRACE(id);
    Click(Selector(id));
    ASSERT_TRUE(Body(id).IsShown());
    // A ribbon of another height may size the window, but only to the size it keeps.
    const std::pair<int, int> now = clientOf(drawing);
    for (const auto& heard : g_sizes) {
      EXPECT_EQ(heard.first, now.first);
      EXPECT_EQ(heard.second, now.second);
    }
    g_sizes.clear();
  }
  SetWindowPtr(drawing, GWL_WNDPROC, LONG_PTR(g_windowProc));
  EXPECT_EQ(clientOf(drawing), size);
  const geometry::AffineMatrix after = pageOnView();
  EXPECT_EQ(after.m11, before.m11);
  EXPECT_EQ(after.m22, before.m22);
  EXPECT_EQ(after.dx, before.dx);
  EXPECT_EQ(after.dy, before.dy);
}

TEST_F(RibbonsTest, TheFillStatusPopupShowsTheSelectionsFillRuleAndChangesIt) {
  CDrawView& view = window->View();
  const geometry::PointL points[] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}, {0, 0}};
  auto* symbol = new document::CGroupSymbol(new document::CPathShape(0, points, 5, 1));
  graphics::CSolidFill fill(graphics::ColorSpec{}, graphics::FILLRULE_ALTERNATE);
  symbol->SetAttr3(&fill, 0);
  document::SymbolList& list = view.Page()->LayerAt(0)->Symbols();
  ASSERT_NE(list.InsertSharedInList(nullptr, symbol), nullptr);
  ToggleSymbolSelection(view, 1, symbol, view.Page()->LayerAt(0));
  view.selection.Commit();
  foundation::SelectionStateContext().NotifyChange(nullptr);

  Click(Selector(RIBBON_STYLE));
  CStyleRibbon& ribbon = static_cast<CStyleRibbon&>(Body(RIBBON_STYLE));
  ASSERT_TRUE(ribbon.IsShown());
  HWND button = GetDlgItem(ribbon.m_hWnd, kFillStatusButton);
  ASSERT_TRUE(button);
  ASSERT_TRUE(IsWindowEnabled(button));
  std::optional<CMenuIdleHook> hook(std::in_place, ribbon.m_hWnd);
  std::string states;
  g_onMenuIdle = [&] {
    HMENU popup = GetSubMenu(ribbon.FillStatus().m_hMenu, 0);
    for (uint16_t id = document::FILLSTATUS_FILL_OVERLAPS;
         id <= document::FILLSTATUS_FILL_AFTER_LINE; ++id) {
      const UINT state = GetMenuState(popup, id, MF_BYCOMMAND);
      states += (state & MF_GRAYED) ? '-' : 'e';
      states += (state & MF_CHECKED) ? 'C' : '.';
    }
    // Fill Overlaps, the first item.
    testkit::KeyPress(VK_DOWN);
    testkit::KeyPress(VK_RETURN);
  };
  Click(button);
  hook.reset();
  // Skip Overlaps checked; the fill order does not apply to a symbol without a wide line.
  EXPECT_EQ(states, "e.eC-.-.");
  const document::CSymbol* now = list.GetHeadPosition()->data.Get();
  ASSERT_NE(now->GetAttr3(), nullptr);
  EXPECT_EQ(now->GetAttr3()->FillRule(), graphics::FILLRULE_WINDING);
  EXPECT_EQ(MenuText(EDIT_UNDO), "&Undo Style Change\tCtrl+Z");
  SendMessage(frame, WM_COMMAND, EDIT_UNDO, 0);
  SettleForTests();
  EXPECT_EQ(list.GetHeadPosition()->data->GetAttr3()->FillRule(), graphics::FILLRULE_ALTERNATE);
}

// Palette Options drops the palette menu; its Show names lists the docked palette's colours
// with their names, and again shows the cells.
TEST_F(RibbonsTest, PaletteOptionsActsOnTheDockedPalette) {
  Click(Selector(RIBBON_STYLE));
  CStyleRibbon& ribbon = static_cast<CStyleRibbon&>(Body(RIBBON_STYLE));
  ASSERT_TRUE(ribbon.IsShown());
  HWND button = GetDlgItem(ribbon.m_hWnd, kStylePaletteOptionsButton);
  ASSERT_TRUE(button);
  HWND palette = ribbon.Palette().Control();
  ASSERT_TRUE(palette);
  std::optional<CMenuIdleHook> hook(std::in_place, ribbon.m_hWnd);
  for (bool listed : {true, false}) {
    bool opened = false;
    g_onMenuIdle = [&] {
      opened = true;
      // Add color, Delete color, Sort colors by, Show names.
      for (int i = 0; i < 4; ++i) testkit::KeyPress(VK_DOWN);
      testkit::KeyPress(VK_RETURN);
    };
    Click(button);
    EXPECT_TRUE(opened);
    EXPECT_EQ(ribbon.PaletteCommands().showNames != 0, listed);
    EXPECT_EQ((GetWindowLong(palette, GWL_STYLE) & chrome::PALS_LIST) != 0, listed);
  }
}

}  // namespace
}  // namespace app
