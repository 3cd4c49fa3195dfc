// Targets and routers: the default answers, dispatch to a target, and dispatch
// of a control's event through the router's map.
#include "framework/eventtarget.h"

#include <gtest/gtest.h>

#include "framework/eventmap.h"

namespace framework {
namespace {

// A target that answers a fixed value and remembers its last event.
class CAnswering : public CEventTarget {
 public:
  explicit CAnswering(int16_t answer) : m_answer(answer) {}
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control, CEventRouter* sender) override {
    ++calls;
    lastId = id;
    lastCode = code;
    lastControl = control;
    lastSender = sender;
    return m_answer;
  }
  int calls = 0;
  uint16_t lastId = 0, lastCode = 0;
  // Starts as a non-null marker that is never dereferenced, so a test that expects null proves
  // that the dispatch passed null.
  CWnd* lastControl = reinterpret_cast<CWnd*>(1);
  CEventRouter* lastSender = nullptr;

 private:
  int16_t m_answer;
};

class CTestRouter : public CEventRouter {
 public:
  using CEventRouter::CEventRouter;
  // Only records the result, with -1 standing for not closed yet.
  void Close(int16_t result) override { closedWith = result; }
  int16_t closedWith = -1;
};

TEST(EventTargetTest, APlainTargetLeavesOnlyItsQueryEnabled) {
  CEventTarget target;
  struct Row {
    uint16_t code;
    int16_t answer;
  };
  for (Row row : {Row{EVT_QUERY, 1}, Row{EVT_EXECUTE, 0}, Row{EVT_QUERY_CHECKED, 0},
                  Row{EVT_ATTACH, 0}, Row{EVT_DRAWITEM, 0}, Row{5, 0}}) {
    SCOPED_TRACE(row.code);
    EXPECT_EQ(target.HandleEvent(100, row.code, nullptr, nullptr), row.answer);
  }
}

// The target's answer is reduced to a yes or no: 7 comes back as 1 and 0 as 0. A null target also
// gives 0.
TEST(EventTargetTest, DispatchAnswersOneOrZeroWithTheRouterAsSender) {
  CTestRouter router(nullptr);
  CAnswering seven(7), zero(0);
  EXPECT_EQ(router.DispatchEvent(12, EVT_EXECUTE, nullptr, &seven), 1);
  EXPECT_EQ(seven.lastId, 12);
  EXPECT_EQ(seven.lastCode, EVT_EXECUTE);
  EXPECT_EQ(seven.lastSender, &router);
  EXPECT_EQ(router.DispatchEvent(12, EVT_QUERY, nullptr, &zero), 0);
  EXPECT_EQ(router.DispatchEvent(12, EVT_EXECUTE, nullptr, nullptr), 0);
  // This router has no map, and CanHandle still answers 1.
  EXPECT_EQ(router.CanHandle(12, EVT_EXECUTE, nullptr), 1);
}

TEST(EventTargetTest, DispatchThroughTheMapAnswersZeroForAnIdWithoutATarget) {
  CAnswering seven(7);
  EventMapEntry map[3];
  InitEventMapEnd(&map[0]);
  InitEventMapEntry(40, &seven, 0, &map[1]);
  InitEventMapEnd(&map[2]);
  // The router is given the first real row, map[1], not the leading entry before it.
  CTestRouter router(&map[1]);
  EXPECT_EQ(FindEventTarget(40, 1, router), &seven);
  EXPECT_EQ(DispatchEvent(40, EVT_QUERY, nullptr, router), 1);
  EXPECT_EQ(seven.lastSender, &router);
  EXPECT_EQ(DispatchEvent(41, EVT_QUERY, nullptr, router), 0);
  // Still 1 from id 40, so the lookup of 41 did not reach the target.
  EXPECT_EQ(seven.calls, 1);
  CTestRouter unmapped(nullptr);
  EXPECT_EQ(DispatchEvent(40, EVT_QUERY, nullptr, unmapped), 0);
}

// Gives each test a parent window and a router whose ids 30 to 32 lead to one target. The children
// are made by the tests themselves, so an id can have no child, a child with its own object or a
// bare one.
class ControlEventTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_window = CreateWindow("static", "", WS_POPUP, 0, 0, 100, 100, 0, 0, 0, nullptr);
    ASSERT_TRUE(m_window);
    InitEventMapEnd(&m_map[0]);
    InitEventMapEntry(30, &m_target, 0, &m_map[1]);
    InitEventMapEntry(31, &m_target, 0, &m_map[2]);
    InitEventMapEntry(32, &m_target, 0, &m_map[3]);
    InitEventMapEnd(&m_map[4]);
  }
  void TearDown() override {
    // Destroying the parent destroys its children as well, so the handles from Child need no
    // cleanup of their own.
    DestroyWindow(m_window);
    CWnd::DeleteTempMap();
  }
  HWND Child(int id) {
    // For a child window the menu argument is its control id, which ties the window to the event
    // id.
    return CreateWindow("static", "", WS_CHILD, 0, 0, 5, 5, m_window, HMENU(id), 0, nullptr);
  }

  HWND m_window = 0;
  CAnswering m_target{3};
  EventMapEntry m_map[5];
  // Takes the map's address before SetUp fills the rows, so nothing may be dispatched earlier than
  // that.
  CTestRouter m_router{&m_map[1]};
};

TEST_F(ControlEventTest, TheControlIsTheChildsOwnObjectOrNone) {
  // 30: no child window at all.
  EXPECT_EQ(m_router.DispatchControlEvent(30, EVT_EXECUTE, m_window), 1);
  EXPECT_EQ(m_target.calls, 1);
  EXPECT_EQ(m_target.lastControl, nullptr);
  EXPECT_EQ(m_target.lastSender, &m_router);

  // 31: a child with an object of its own.
  CWnd object;
  ASSERT_TRUE(object.Attach(Child(31)));
  EXPECT_EQ(m_router.DispatchControlEvent(31, EVT_QUERY, m_window), 1);
  EXPECT_EQ(m_target.lastControl, &object);
  EXPECT_EQ(m_target.lastCode, EVT_QUERY);
  // Detached before object goes out of scope, leaving the window to be destroyed with its parent.
  object.Detach();

  // 32: a child without one is passed as no control, not as a temporary
  // object that the next idle time would free under the handler.
  HWND bare = Child(32);
  EXPECT_EQ(m_router.DispatchControlEvent(32, EVT_EXECUTE, m_window), 1);
  EXPECT_EQ(m_target.lastControl, nullptr);
  EXPECT_EQ(CWnd::LookupTemporary(bare), nullptr);
}

TEST_F(ControlEventTest, AnIdWithoutATargetCallsNothing) {
  // The child exists but 33 has no row in the map, so the 0 comes from the missing target and not
  // from a missing window.
  Child(33);
  EXPECT_EQ(m_router.DispatchControlEvent(33, EVT_EXECUTE, m_window), 0);
  EXPECT_EQ(m_router.DispatchControlEvent(30, EVT_EXECUTE, 0), 1);  // no window: no control
  EXPECT_EQ(m_target.calls, 1);
  CAnswering zero(0);
  // The row is changed in place and the same router sees it at the next dispatch. A target
  // answering 0 gives the caller the same result as no target.
  m_map[1].target = &zero;
  EXPECT_EQ(m_router.DispatchControlEvent(30, EVT_EXECUTE, m_window), 0);
}

TEST(EventTargetTest, CommandsBecomeEventsOfTheRoutersMap) {
  CAnswering target(3);
  EventMapEntry map[3];
  InitEventMapEntry(40, &target, 0, &map[1]);
  InitEventMapEnd(&map[2]);
  CTestRouter router(&map[1]);
  EXPECT_EQ(router.OnInitDialog(0), 1);  // the dialog library sets the focus
  struct Row {
    const char* what;
    uint16_t notifyCode;
    bool withWindow;
    uint16_t code;
  };
  HWND button = CreateWindow("button", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  // Without a window the notify code is dropped, so the accelerator's 1 becomes EVT_EXECUTE. With
  // a window, code 0 is a click and becomes EVT_EXECUTE, while 1 and 5 pass through unchanged.
  for (const Row& row :
       {Row{"menu", 0, false, EVT_EXECUTE}, Row{"accelerator", 1, false, EVT_EXECUTE},
        Row{"click", 0, true, EVT_EXECUTE}, Row{"notification", 1, true, 1},
        Row{"other notification", 5, true, 5}}) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(RouteCommandToEventMap(40, row.notifyCode, row.withWindow ? button : 0, router), 1);
    EXPECT_EQ(target.lastCode, row.code);
    EXPECT_EQ(target.lastSender, &router);
    if (row.withWindow) {
      // An assertion, because the next line dereferences the control. The test made no object for
      // the button, so the window handle is compared instead of an object's address.
      ASSERT_NE(target.lastControl, nullptr);
      EXPECT_EQ(target.lastControl->m_hWnd, button);
    } else {
      EXPECT_EQ(target.lastControl, nullptr);
    }
  }
  EXPECT_EQ(RouteCommandToEventMap(41, 0, 0, router), 0);  // no target
  DestroyWindow(button);
  // Temporary window objects are freed only here, after the last use of lastControl.
  CWnd::DeleteTempMap();
}

}  // namespace
}  // namespace framework
