// Moving between the pages and layers of a document window with the keys of the drawing
// view, in the running program.
#include "app/pagenavigation.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/application.h"
#include "app/commandmaps.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/globalobjects.h"
#include "app/pagelayerdialogs.h"
#include "app/tests/programstart.h"
#include "document/drawing.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/pagelayers.h"
#include "document/rectshape.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "framework/tool.h"
#include "platform/testkit/testkit.h"
#include "printing/backgroundtask.h"

namespace app {
namespace {

constexpr int16_t kNowhere = -9999;

TEST(NavigationTargetTest, EachCommandGoesWhereItSaysOrNowhere) {
  struct Case {
    uint16_t id;
    int16_t current, count, target;
  } cases[] = {
      {CMD_FIRST_PAGE, 2, 3, 0},
      {CMD_LAST_PAGE, 0, 3, 2},
      {CMD_NEXT_PAGE, 1, 3, 2},
      {CMD_NEXT_PAGE, 2, 3, kNowhere},
      {CMD_PREVIOUS_PAGE, 1, 3, 0},
      {CMD_PREVIOUS_PAGE, 0, 3, -1},  // the master page
      {CMD_PREVIOUS_PAGE, -1, 3, kNowhere},
      {CMD_NEXT_PAGE, -1, 3, 0},
      {CMD_NEXT_LAYER, 0, 2, 1},
      {CMD_NEXT_LAYER, 1, 2, kNowhere},
      {CMD_PREVIOUS_LAYER, 1, 2, 0},
      {CMD_PREVIOUS_LAYER, 0, 2, kNowhere},
      {CMD_FIRST_PAGE, -1, 1, 0},
      {269, 0, 3, kNowhere},
      {270, 0, 3, kNowhere},
  };
  for (const Case& c : cases)
    EXPECT_EQ(NavigationTarget(c.id, c.current, c.count), c.target)
        << c.id << " from " << c.current << " of " << c.count;
}

class PageNavigationTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    if (HasFatalFailure()) return;
    SendMessage(frame, WM_COMMAND, kNewCommandId, MAKELONG(0, 1));
    Pump();
    ASSERT_EQ(DocumentWindowList().size(), 1u);
    window = DocumentWindowList().front();
    // Three pages, the first with a second layer that is hidden.
    pages = document::FindPageList(*window->Document()->Drawing(), document::PAGELIST_PAGES);
    ASSERT_TRUE(pages);
    for (int i = 0; i < 2; ++i) {
      auto page = std::make_unique<document::CPage>();
      page->Setup() = document::DefaultPageSetup();
      ASSERT_TRUE(page->AppendLayer(std::make_unique<document::CLayer>()));
      ASSERT_TRUE(pages->AppendPage(std::move(page)));
    }
    auto hidden = std::make_unique<document::CLayer>();
    hidden->Props().SetFlagWord(0);
    ASSERT_TRUE(pages->PageAt(0)->AppendLayer(std::move(hidden)));
    SetFocus(window->View().m_hWnd);
  }
  void TearDown() override {
    StartedProgramTest::TearDown();
    CWnd::DeleteTempMap();
  }
  static void Pump() { PumpThroughTheApplicationForTests(); }
  void Keys(uint16_t modifier, uint16_t key) {
    testkit::Chord({modifier}, key);
    Pump();
  }
  // The page the view shows as an index (-1 the master page), and the window's own.
  int16_t Shown() const {
    const document::CPage* page = window->View().position.page;
    for (uint32_t i = 0; i < pages->PageCount(); ++i)
      if (pages->PageAt(i) == page) return int16_t(i);
    document::CPageListPart* master =
        document::FindPageList(*window->Document()->Drawing(), document::PAGELIST_MASTER);
    return master && master->PageAt(0) == page ? -1 : kNowhere;
  }

  CMDIChildFrame* window = nullptr;
  document::CPageListPart* pages = nullptr;
};

TEST_F(PageNavigationTest, ControlKeysGoFromPageToPageAndBelowTheFirstToTheMaster) {
  struct Step {
    uint16_t key;
    int16_t shown;
  } steps[] = {
      {VK_PRIOR, 1}, {VK_PRIOR, 2}, {VK_PRIOR, 2},  // no page after the last
      {VK_HOME, 0},  {VK_NEXT, -1}, {VK_NEXT, -1},  // nothing below the master page
      {VK_END, 2},   {VK_NEXT, 1},
  };
  for (const Step& step : steps) {
    Keys(VK_CONTROL, step.key);
    EXPECT_EQ(Shown(), step.shown) << step.key;
    EXPECT_EQ(window->PageIndex(), step.shown) << step.key;
    EXPECT_EQ(window->View().position.layer, window->View().position.page->LayerAt(0));
  }
  EXPECT_EQ(pages->CurrentPage(), 1);
}

// The Page Manager ribbon's First, Previous, Next and Last follow the page the view shows:
// each is enabled while it goes to another page, whichever way the page changed.
TEST_F(PageNavigationTest, ThePageManagersButtonsFollowThePage) {
  const RECT pages = [&] {
    RECT r{};
    GetWindowRect(GetDlgItem(GetDlgItem(frame, 19), 247), &r);
    return r;
  }();
  testkit::Click((pages.left + pages.right) / 2, (pages.top + pages.bottom) / 2);
  Pump();
  CPageManagerRibbon* ribbon = GetPageManagerRibbon();
  ASSERT_TRUE(ribbon && ribbon->m_hWnd && IsWindowVisible(ribbon->m_hWnd));
  SetFocus(window->View().m_hWnd);
  Pump();
  const auto enabled = [&] {
    std::string shown;
    for (uint16_t id : {CMD_FIRST_PAGE, CMD_PREVIOUS_PAGE, CMD_NEXT_PAGE, CMD_LAST_PAGE})
      shown += IsWindowEnabled(GetDlgItem(ribbon->m_hWnd, id)) ? '1' : '0';
    return shown;
  };
  EXPECT_EQ(enabled(), "0111");  // the first page: Previous shows the master page
  struct Step {
    uint16_t modifier, key;
    int16_t shown;
    const char* enabled;
  } steps[] = {
      {VK_CONTROL, VK_PRIOR, 1, "1111"},
      {VK_CONTROL, VK_END, 2, "1100"},
      {VK_CONTROL, VK_HOME, 0, "0111"},
      {VK_CONTROL, VK_NEXT, -1, "1011"},
  };
  for (const Step& step : steps) {
    Keys(step.modifier, step.key);
    ASSERT_EQ(Shown(), step.shown) << step.key;
    EXPECT_EQ(enabled(), step.enabled) << "on page " << step.shown;
  }
  // The ribbon's own Next.
  const RECT next = [&] {
    RECT r{};
    GetWindowRect(GetDlgItem(ribbon->m_hWnd, CMD_NEXT_PAGE), &r);
    return r;
  }();
  testkit::Click((next.left + next.right) / 2, (next.top + next.bottom) / 2);
  Pump();
  EXPECT_EQ(Shown(), 0);
  EXPECT_EQ(enabled(), "0111");
}

// A button of the Page Manager ribbon that goes grey holds no focus: neither when the ribbon
// opens on the first page nor when First, pressed, takes the view there. The focus goes on to
// the next button that can take it, which becomes the default one.
TEST_F(PageNavigationTest, AGreyedFirstHandsTheFocusOnToTheNextButton) {
  const RECT selector = [&] {
    RECT r{};
    GetWindowRect(GetDlgItem(GetDlgItem(frame, 19), 247), &r);
    return r;
  }();
  testkit::Click((selector.left + selector.right) / 2, (selector.top + selector.bottom) / 2);
  Pump();
  CPageManagerRibbon* ribbon = GetPageManagerRibbon();
  ASSERT_TRUE(ribbon && ribbon->m_hWnd && IsWindowVisible(ribbon->m_hWnd));
  const HWND first = GetDlgItem(ribbon->m_hWnd, CMD_FIRST_PAGE);
  const HWND previous = GetDlgItem(ribbon->m_hWnd, CMD_PREVIOUS_PAGE);
  const auto expectFocusOnPrevious = [&](const char* when) {
    SCOPED_TRACE(when);
    EXPECT_FALSE(IsWindowEnabled(first));
    EXPECT_EQ(GetFocus(), previous);
    // The button's own state: no focus, and so no focus rectangle, and not the default.
    EXPECT_EQ(SendMessage(first, BM_GETSTATE, 0, 0) & 0x8, 0);
    EXPECT_NE(GetWindowLong(first, GWL_STYLE) & 0xF, BS_DEFPUSHBUTTON);
    EXPECT_EQ(GetWindowLong(previous, GWL_STYLE) & 0xF, BS_DEFPUSHBUTTON);
  };
  expectFocusOnPrevious("the ribbon opened on the first page");

  SetFocus(window->View().m_hWnd);
  Keys(VK_CONTROL, VK_END);
  ASSERT_EQ(Shown(), 2);
  ASSERT_TRUE(IsWindowEnabled(first));
  RECT r{};
  GetWindowRect(first, &r);
  testkit::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
  Pump();
  ASSERT_EQ(Shown(), 0);
  expectFocusOnPrevious("First pressed took the view to the first page");
}

TEST_F(PageNavigationTest, ShiftKeysChangeTheLayerShowingAHiddenOneAndPagesKeepTheirLayer) {
  document::CPage* first = pages->PageAt(0);
  Keys(VK_SHIFT, VK_PRIOR);
  EXPECT_EQ(window->View().position.layer, first->LayerAt(1));
  EXPECT_EQ(first->CurrentLayer(), 1);
  EXPECT_TRUE(first->LayerAt(1)->Props().IsShown());
  Keys(VK_SHIFT, VK_PRIOR);  // no layer above the top
  EXPECT_EQ(first->CurrentLayer(), 1);
  // Another page and back: the first page comes back at its current layer.
  Keys(VK_CONTROL, VK_PRIOR);
  EXPECT_EQ(window->View().position.layer, pages->PageAt(1)->LayerAt(0));
  Keys(VK_CONTROL, VK_HOME);
  EXPECT_EQ(window->View().position.layer, first->LayerAt(1));
  Keys(VK_SHIFT, VK_NEXT);
  EXPECT_EQ(window->View().position.layer, first->LayerAt(0));
  EXPECT_EQ(first->CurrentLayer(), 0);
}

TEST_F(PageNavigationTest, TheSamePageAgainLeavesTheZoomAndAnAddedViewShowsItsPage) {
  Keys(VK_CONTROL, VK_PRIOR);
  SendMessage(frame, WM_COMMAND, 4099, MAKELONG(0, 1));  // Actual Size
  Pump();
  const int16_t count = window->View().HistoryCount();
  EXPECT_EQ(GoToPage(*window, 1, 0), 0);
  EXPECT_EQ(window->View().HistoryCount(), count);
  SendMessage(frame, WM_COMMAND, 4104, MAKELONG(0, 1));  // Add View
  Pump();
  ASSERT_EQ(DocumentWindowList().size(), 2u);
  CMDIChildFrame* added = DocumentWindowList().back();
  EXPECT_EQ(added->PageIndex(), 1);
  EXPECT_EQ(added->View().position.page, pages->PageAt(1));
}

}  // namespace
}  // namespace app

namespace app {
namespace {

TEST_F(PageNavigationTest, OtherWindowsFollowTheRemovalOfAPageAndTheActiveOneStays) {
  CMDIChildFrame* second = AddViewWindow(*window);
  CMDIChildFrame* third = AddViewWindow(*window);
  ASSERT_TRUE(second && third);
  Pump();
  ASSERT_TRUE(GoToPage(*second, 2, 1));
  ASSERT_TRUE(GoToPage(*third, 1, 1));
  document::CPage* last = pages->PageAt(2);
  document::CPage* middle = pages->PageAt(1);
  // The first window is made the active one again, on the first page.
  SendMessage(GetParent(window->m_hWnd), WM_MDIACTIVATE, WPARAM(window->m_hWnd), 0);
  Pump();
  ASSERT_EQ(ActiveDocumentWindow(), window);
  ASSERT_TRUE(GoToPage(*window, 0, 1));
  // The last page goes: the window that showed it shows the one before; the page the third
  // showed keeps its place.
  ASSERT_TRUE(document::RecordPageDeletion(0, 2));
  Pump();
  EXPECT_EQ(pages->PageCount(), 2u);
  EXPECT_EQ(second->View().position.page, middle);
  EXPECT_EQ(second->PageIndex(), 1);
  EXPECT_EQ(third->View().position.page, middle);
  EXPECT_EQ(third->PageIndex(), 1);
  EXPECT_EQ(window->View().position.page, pages->PageAt(0));
  EXPECT_EQ(window->PageIndex(), 0);
  EXPECT_NE(second->View().position.page, last);
  // The middle page goes: both windows on it show the page now at its place, the first.
  ASSERT_TRUE(document::RecordPageDeletion(0, 1));
  Pump();
  for (CMDIChildFrame* w : {second, third}) {
    EXPECT_EQ(w->View().position.page, pages->PageAt(0));
    EXPECT_EQ(w->PageIndex(), 0);
  }
}

TEST(ViewLevelTest, PoppingReleasesTheEntriesAndTheirListsAndTheEndEmptiesTheStack) {
  CDrawView view;
  auto shared = foundation::SharedRef<document::CSymbol>(
      new document::CGroupSymbol(new document::CRectShape(geometry::BoundsL{0, 0, 10, 10}, 0)));
  for (int i = 0; i < 2; ++i) {
    auto entry = std::make_unique<ViewLevelEntry>();
    entry->state = 3;
    entry->values[1] = 7;
    ASSERT_NE(entry->symbols.InsertSharedInList(nullptr, shared.Get()), nullptr);
    auto list = std::make_unique<document::SymbolList>();
    ASSERT_NE(list->InsertSharedInList(nullptr, shared.Get()), nullptr);
    entry->lists[4] = std::move(list);
    entry->lists[5] = nullptr;
    entry->lowestKey = 4;
    entry->highestKey = 5;
    view.PushLevel(std::move(entry));
  }
  EXPECT_EQ(view.Levels().top, 1);
  ViewLevelEntry& kept = *view.Levels().entries[0];
  PopLevel(view);
  EXPECT_EQ(view.Levels().top, 0);
  EXPECT_EQ(view.Levels().entries[1], nullptr);
  ViewLevelEntry released;
  released.state = 9;
  released.lists[2] = std::make_unique<document::SymbolList>();
  released.lowestKey = 2;
  released.highestKey = 2;
  ReleaseLevelEntry(released);
  EXPECT_EQ(released.state, 1);
  EXPECT_TRUE(released.lists.empty());
  EXPECT_EQ(kept.state, 3);
  PopAllLevels(view);
  EXPECT_EQ(view.Levels().top, -1);
  EXPECT_TRUE(view.Levels().entries.empty());
  // Popping an empty stack changes nothing.
  PopLevel(view);
  EXPECT_EQ(view.Levels().top, -1);
  EXPECT_EQ(shared->RefCount(), 1);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// A page last shown at Full Page keeps fitting its window: shown again after another page it
// is at Full Page, and a resize of the window then fits it to the new size.
TEST_F(PageNavigationTest, APageShownAtFullPageKeepsFittingItsWindowWhenItComesBack) {
  CDrawView& view = window->View();
  ASSERT_EQ(view.FullPageFlag(), 1);
  Keys(VK_CONTROL, VK_PRIOR);
  ASSERT_EQ(Shown(), 1);
  Keys(VK_CONTROL, VK_HOME);
  ASSERT_EQ(Shown(), 0);
  EXPECT_EQ(view.FullPageFlag(), 1);
  const geometry::AffineMatrix before = view.ViewMatrix();
  RECT r;
  GetWindowRect(window->m_hWnd, &r);
  MapWindowPoints(0, GetParent(window->m_hWnd), reinterpret_cast<POINT*>(&r), 2);
  MoveWindow(window->m_hWnd, r.left, r.top, (r.right - r.left) / 2, (r.bottom - r.top) / 2, TRUE);
  Pump();
  EXPECT_LT(view.ViewMatrix().m11, before.m11) << "the page is fitted to the smaller window";
  // A page zoomed elsewhere keeps its zoom when it comes back.
  SendMessage(frame, WM_COMMAND, 4099, MAKELONG(0, 1));  // Actual Size
  Pump();
  const geometry::AffineMatrix actual = view.ViewMatrix();
  Keys(VK_CONTROL, VK_PRIOR);
  Keys(VK_CONTROL, VK_HOME);
  EXPECT_EQ(view.FullPageFlag(), 0);
  EXPECT_EQ(view.ViewMatrix().m11, actual.m11);
}

}  // namespace
}  // namespace app
