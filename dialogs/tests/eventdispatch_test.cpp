// The dialog side of the event maps: the lookup a dialog's map answers with,
// members attached to their controls as the library makes them and detached
// when they or the dialog go, the owner-draw dispatch with its globals, and
// dialogs that follow the active view.
#include "dialogs/eventdispatch.h"

#include <gtest/gtest.h>

#include <vector>

#include "dialogs/qmdialog.h"
#include "document/viewrecord.h"
#include "framework/eventmap.h"
#include "quilmar.h"

namespace dialogs {
namespace {

using framework::CEventRouter;
using framework::CEventTarget;
using framework::EventMapEntry;
using framework::EVT_ATTACH;
using framework::EVT_COMPAREITEM;
using framework::EVT_DETACH;
using framework::EVT_DRAWITEM;
using framework::EVT_EXECUTE;
using framework::EVT_MEASUREITEM;

struct Heard {
  uint16_t id;
  uint16_t code;
  CWnd* control;
  CEventRouter* sender;
  // The owner-draw globals while the event was handled.
  const void* draw;
  const void* measure;
  const void* compare;
};

// A target that answers a fixed value and notes what it heard.
class CListeningTarget : public CEventTarget {
 public:
  explicit CListeningTarget(int16_t answer = 1) : m_answer(answer) {}
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control, CEventRouter* sender) override {
    heard.push_back(
        {id, code, control, sender, CurrentDrawItem(), CurrentMeasureItem(), CurrentCompareItem()});
    return m_answer;
  }
  std::vector<Heard> heard;
  int Count(uint16_t code) const {
    int n = 0;
    for (const Heard& h : heard) n += h.code == code;
    return n;
  }

 private:
  int16_t m_answer;
};

class CTestRouter : public CEventRouter {
 public:
  using CEventRouter::CEventRouter;
  void Close(int16_t) override {}
};

TEST(EventDispatchTest, AGroupEntryAnswersForItsWholeRangeBeforeLaterExactOnes) {
  CListeningTarget a, b, fallback;
  EventMapEntry map[] = {{}, {}, {}, {}};
  framework::InitEventMapEntry(21, &a, 1, &map[1]);
  framework::InitEventMapEntry(5380, &b, 0, &map[2]);
  framework::InitEventMapEnd(&map[3])->target = &fallback;
  struct Row {
    uint16_t id;
    CEventTarget* target;
  };
  for (const Row& row : {Row{5380, &a}, Row{5376, &a}, Row{5631, &a}, Row{5632, &fallback},
                         Row{5375, &fallback}, Row{0, &fallback}, Row{0xFFFF, &fallback}}) {
    SCOPED_TRACE(row.id);
    EXPECT_EQ(framework::LookupEventMap(row.id, &map[1], 0), row.target);
  }
  EXPECT_EQ(framework::LookupEventMap(5632, &map[1], 1), nullptr);
}

class OwnerDrawTest : public ::testing::Test {
 protected:
  OwnerDrawTest() : m_router(&m_map[1]) {
    framework::InitEventMapEntry(30, &m_control, 0, &m_map[1]);
    framework::InitEventMapEntry(700, &m_menuItem, 0, &m_map[2]);
    framework::InitEventMapEnd(&m_map[3]);
  }
  void TearDown() override {
    EXPECT_EQ(CurrentDrawItem(), nullptr);
    EXPECT_EQ(CurrentMeasureItem(), nullptr);
    EXPECT_EQ(CurrentCompareItem(), nullptr);
    CWnd::DeleteTempMap();
  }
  CListeningTarget m_control{0};  // answers 0: the globals are cleared all the same
  CListeningTarget m_menuItem{1};
  EventMapEntry m_map[4];
  CTestRouter m_router;
};

TEST_F(OwnerDrawTest, EachRequestGoesToTheTargetOfItsIdWithItsStructureHeld) {
  HWND window = CreateWindow("button", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  DRAWITEMSTRUCT draw{};
  draw.CtlType = ODT_BUTTON;
  draw.CtlID = 30;
  draw.itemID = 700;
  draw.hwndItem = window;
  EXPECT_EQ(DispatchDrawItem(&draw, m_router), 0);
  ASSERT_EQ(m_control.heard.size(), 1u);
  const Heard& drawn = m_control.heard[0];
  EXPECT_EQ(drawn.code, EVT_DRAWITEM);
  EXPECT_EQ(drawn.draw, &draw);
  EXPECT_EQ(drawn.sender, &m_router);
  ASSERT_NE(drawn.control, nullptr);
  EXPECT_EQ(drawn.control->m_hWnd, window);

  // A menu item is found by its item id, and has no window.
  draw.CtlType = ODT_MENU;
  EXPECT_EQ(DispatchDrawItem(&draw, m_router), 1);
  ASSERT_EQ(m_menuItem.heard.size(), 1u);
  EXPECT_EQ(m_menuItem.heard[0].control, nullptr);
  EXPECT_EQ(m_menuItem.heard[0].draw, &draw);

  MEASUREITEMSTRUCT measure{};
  measure.CtlType = ODT_MENU;
  measure.CtlID = 30;
  measure.itemID = 700;
  EXPECT_EQ(DispatchMeasureItem(&measure, m_router), 1);
  ASSERT_EQ(m_menuItem.heard.size(), 2u);
  EXPECT_EQ(m_menuItem.heard[1].code, EVT_MEASUREITEM);
  EXPECT_EQ(m_menuItem.heard[1].measure, &measure);
  EXPECT_EQ(m_menuItem.heard[1].draw, nullptr);
  measure.CtlType = ODT_LISTBOX;
  EXPECT_EQ(DispatchMeasureItem(&measure, m_router), 0);
  ASSERT_EQ(m_control.heard.size(), 2u);
  EXPECT_EQ(m_control.heard[1].control, nullptr);  // measuring passes no window

  COMPAREITEMSTRUCT compare{};
  compare.CtlType = ODT_LISTBOX;
  compare.CtlID = 30;
  compare.hwndItem = window;
  EXPECT_EQ(DispatchCompareItem(&compare, m_router), 0);
  ASSERT_EQ(m_control.heard.size(), 3u);
  EXPECT_EQ(m_control.heard[2].code, EVT_COMPAREITEM);
  EXPECT_EQ(m_control.heard[2].compare, &compare);

  // Ids the map does not name, and no structure, reach nobody.
  draw.CtlType = ODT_BUTTON;
  draw.CtlID = 31;
  EXPECT_EQ(DispatchDrawItem(&draw, m_router), 0);
  EXPECT_EQ(DispatchDrawItem(nullptr, m_router), 0);
  EXPECT_EQ(DispatchMeasureItem(nullptr, m_router), 0);
  EXPECT_EQ(DispatchCompareItem(nullptr, m_router), 0);
  EXPECT_EQ(m_control.heard.size(), 3u);
  DestroyWindow(window);
}

// A dialog whose map attaches the members of ids 1 (which takes its control)
// and 2 (which does not).
class AttachTest : public ::testing::Test {
 protected:
  AttachTest() {
    framework::InitEventMapEntry(IDOK, &m_taker, 0, &m_map[1]);
    framework::InitEventMapEntry(IDCANCEL, &m_refuser, 0, &m_map[2]);
    framework::InitEventMapEnd(&m_map[3]);
  }
  void TearDown() override { CWnd::DeleteTempMap(); }
  CListeningTarget m_taker{1};
  CListeningTarget m_refuser{0};
  EventMapEntry m_map[4];
};

TEST_F(AttachTest, MembersAttachAsTheirControlsAreMadeAndDetachWhenTheyGo) {
  CQmModelessDialog dialog(52, &m_map[1]);
  ASSERT_EQ(dialog.HandleEvent(52, EVT_EXECUTE, nullptr, nullptr), 1);
  HWND ok = GetDlgItem(dialog.m_hWnd, IDOK);
  ASSERT_EQ(m_taker.Count(EVT_ATTACH), 1);
  ASSERT_EQ(m_refuser.Count(EVT_ATTACH), 1);
  EXPECT_EQ(m_taker.heard[0].control->m_hWnd, ok);
  EXPECT_EQ(m_taker.heard[0].sender, static_cast<CEventRouter*>(&dialog));
  ASSERT_EQ(dialog.AttachedTargets().size(), 1u);
  EXPECT_EQ(dialog.AttachedTargets().at(IDOK), &m_taker);

  // A control made later is offered too; when one goes, only a member that
  // took it is told.
  HWND late = CreateWindow("button", "", WS_CHILD, 0, 0, 10, 10, dialog.m_hWnd, HMENU(IDCANCEL), 0,
                           nullptr);
  EXPECT_EQ(m_refuser.Count(EVT_ATTACH), 2);
  DestroyWindow(late);
  EXPECT_EQ(m_refuser.Count(EVT_DETACH), 0);
  EXPECT_EQ(dialog.AttachedTargets().size(), 1u);
  CListeningTarget second{1};
  framework::InitEventMapEntry(IDCANCEL, &second, 0, &m_map[2]);
  late = CreateWindow("button", "", WS_CHILD, 0, 0, 10, 10, dialog.m_hWnd, HMENU(IDCANCEL), 0,
                      nullptr);
  EXPECT_EQ(dialog.AttachedTargets().size(), 2u);
  DestroyWindow(late);
  EXPECT_EQ(second.Count(EVT_DETACH), 1);
  ASSERT_EQ(dialog.AttachedTargets().size(), 1u);
  EXPECT_NE(second.heard.back().control, nullptr);
  framework::InitEventMapEntry(IDCANCEL, &m_refuser, 0, &m_map[2]);

  // The dialog's end detaches what is left, with no window and no router, and
  // tells nobody twice.
  dialog.Close(0);
  EXPECT_EQ(m_taker.Count(EVT_DETACH), 1);
  EXPECT_EQ(m_taker.heard.back().control, nullptr);
  EXPECT_EQ(m_taker.heard.back().sender, nullptr);
  EXPECT_TRUE(dialog.AttachedTargets().empty());
  EXPECT_EQ(m_refuser.Count(EVT_DETACH), 0);
}

TEST_F(AttachTest, OnlyCreationAndDestructionOfChildrenAttach) {
  CTestRouter router(&m_map[1]);
  HWND child = CreateWindow("button", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  const LPARAM both = MAKELPARAM(uint16_t(child), IDOK);
  AttachChildTarget(WM_LBUTTONDOWN, both, router);
  EXPECT_TRUE(m_taker.heard.empty());
  AttachChildTarget(WM_CREATE, MAKELPARAM(uint16_t(child), 77), router);  // no target
  EXPECT_TRUE(router.AttachedTargets().empty());
  AttachChildTarget(WM_CREATE, both, router);
  EXPECT_EQ(router.AttachedTargets().size(), 1u);
  BroadcastDetach(router);
  BroadcastDetach(router);  // nothing left to tell
  EXPECT_EQ(m_taker.Count(EVT_DETACH), 1);
  DestroyWindow(child);
}

// A dialog that follows the active view.
class CFollowingDialog : public CQmModelessDialog, public foundation::CStateListener {
 public:
  using CQmModelessDialog::CQmModelessDialog;
  foundation::CStateListener* Listener() override { return this; }
  int16_t OnInitDialog(HWND focus) override { return StartListening(focus); }
  void Close(int16_t result) override { StopListeningAndClose(result); }
  void OnChange(foundation::CStateContext* context) override {
    ++notified;
    lastContext = context;
  }
  int notified = 0;
  foundation::CStateContext* lastContext = nullptr;
};

TEST(ListeningDialogTest, ADialogThatFollowsTheActiveViewHearsAtOnceAndUntilItCloses) {
  CFollowingDialog dialog(52, nullptr);
  ASSERT_EQ(dialog.HandleEvent(52, EVT_EXECUTE, nullptr, nullptr), 1);
  EXPECT_EQ(dialog.notified, 1);  // before any change of the view
  EXPECT_EQ(dialog.lastContext, &document::ActiveViewContext());
  document::ActiveViewContext().NotifyChange(nullptr);
  EXPECT_EQ(dialog.notified, 2);
  dialog.Close(0);
  EXPECT_EQ(dialog.m_hWnd, 0);
  document::ActiveViewContext().NotifyChange(nullptr);
  EXPECT_EQ(dialog.notified, 2);
}

}  // namespace
}  // namespace dialogs
