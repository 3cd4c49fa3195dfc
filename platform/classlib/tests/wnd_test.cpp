// Window objects: the permanent and temporary maps, subclassing, creation
// through the object and the end of a window.
#include "platform/classlib/wnd.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "platform/testkit/testkit.h"

namespace {

// Who saw which message, in order: "obj" for the object, "proc" for the
// window's own procedure.
struct Seen {
  std::string who;
  HWND hwnd;
  UINT msg;
};

std::vector<Seen>& Log() {
  static std::vector<Seen> log;
  return log;
}

std::vector<std::string> WhoSaw(UINT msg) {
  std::vector<std::string> out;
  for (const Seen& s : Log())
    if (s.msg == msg) out.push_back(s.who);
  return out;
}

LRESULT CALLBACK PlainProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Log().push_back({"proc", hwnd, msg});
  if (msg == WM_USER + 1) return 41;
  return DefWindowProc(hwnd, msg, wp, lp);
}

LRESULT CALLBACK OtherProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  Log().push_back({"other", hwnd, msg});
  if (msg == WM_USER + 1) return 42;
  return DefWindowProc(hwnd, msg, wp, lp);
}

// An object that records what reaches it and passes everything on.
class CRecordingWnd : public CWnd {
 public:
  int postNcDestroyCalls = 0;
  // Whether FromHandlePermanent found this object while WM_CREATE ran.
  bool foundInCreate = false;

 protected:
  LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
    Log().push_back({"obj", m_hWnd, msg});
    if (msg == WM_CREATE) foundInCreate = FromHandlePermanent(m_hWnd) == this;
    if (msg == WM_USER + 2) return 7;
    return CWnd::WindowProc(msg, wp, lp);
  }
  void PostNcDestroy() override { ++postNcDestroyCalls; }
};

// An object made on the heap for its window's lifetime.
class CSelfDeletingWnd : public CWnd {
 public:
  static int deleted;
  ~CSelfDeletingWnd() override { ++deleted; }

 protected:
  void PostNcDestroy() override { delete this; }
};
int CSelfDeletingWnd::deleted = 0;

class WndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Log().clear();
    for (auto [name, proc] :
         {std::pair{"ClasslibPlain", &PlainProc}, std::pair{"ClasslibOther", &OtherProc}}) {
      WNDCLASS wc{};
      wc.lpfnWndProc = proc;
      wc.lpszClassName = name;
      ASSERT_NE(RegisterClass(&wc), 0);
    }
  }
  void TearDown() override {
    CWnd::DeleteTempMap();
    UnregisterClass("ClasslibPlain", 0);
    UnregisterClass("ClasslibOther", 0);
  }
  static HWND Plain(const char* cls = "ClasslibPlain") {
    return CreateWindow(cls, "", WS_POPUP, 0, 0, 100, 80, 0, 0, 0, nullptr);
  }
};

TEST_F(WndTest, WindowsWithoutObjectsGetOnlyTemporaryOnesUntilIdle) {
  HWND hwnd = Plain();
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
  EXPECT_EQ(CWnd::FromHandle(0), nullptr);
  CWnd* temporary = CWnd::FromHandle(hwnd);
  ASSERT_NE(temporary, nullptr);
  EXPECT_EQ(temporary->m_hWnd, hwnd);
  EXPECT_EQ(CWnd::FromHandle(hwnd), temporary);  // one per window until idle
  EXPECT_EQ(CWnd::LookupTemporary(hwnd), temporary);
  // A temporary object is never taken for the window's own.
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);

  CWnd::DeleteTempMap();
  EXPECT_EQ(CWnd::LookupTemporary(hwnd), nullptr);
  EXPECT_TRUE(IsWindow(hwnd));  // freeing it left the window alone
  DestroyWindow(hwnd);
}

TEST_F(WndTest, AttachFilesTheObjectAndRefusesASecondOne) {
  HWND hwnd = Plain();
  CWnd* temporary = CWnd::FromHandle(hwnd);
  CWnd object, other;
  EXPECT_FALSE(object.Attach(0));
  ASSERT_TRUE(object.Attach(hwnd));
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), &object);
  EXPECT_EQ(CWnd::FromHandle(hwnd), &object);  // the permanent object comes first
  EXPECT_NE(temporary, &object);
  EXPECT_FALSE(other.Attach(hwnd));
  HWND second = Plain();
  EXPECT_FALSE(object.Attach(second));  // already bound
  EXPECT_EQ(object.Detach(), hwnd);
  EXPECT_EQ(object.m_hWnd, 0);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
  EXPECT_TRUE(other.Attach(hwnd));
  other.Detach();
  DestroyWindow(hwnd);
  DestroyWindow(second);
}

TEST_F(WndTest, AnObjectOfADestroyedWindowIsNotFoundAgain) {
  HWND hwnd = Plain();
  CWnd object;
  ASSERT_TRUE(object.Attach(hwnd));
  DestroyWindow(hwnd);  // behind the object's back: it was only attached
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
  EXPECT_EQ(object.m_hWnd, 0);
}

TEST_F(WndTest, AWindowGoneBehindItsObjectsBackLeavesNothingToTheNextWindowOfItsHandle) {
  // Two children whose objects never hear WM_NCDESTROY: one only attached, one
  // subclassed and then covered by a procedure that keeps the messages.
  HWND parent = Plain();
  auto child = [parent](int id) {
    return CreateWindow("ClasslibPlain", "", WS_CHILD, 0, 0, 5, 5, parent, HMENU(id), 0, nullptr);
  };
  CWnd attached;
  CRecordingWnd covered;
  ASSERT_TRUE(attached.Attach(child(1)));
  ASSERT_TRUE(covered.SubclassWindow(child(2)));
  SetWindowPtr(covered.m_hWnd, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&OtherProc));
  const std::vector<HWND> gone{attached.m_hWnd, covered.m_hWnd};
  DestroyWindow(parent);
  // Both objects let go as their windows went, not only when someone asks.
  EXPECT_EQ(attached.m_hWnd, 0);
  EXPECT_EQ(covered.m_hWnd, 0);
  EXPECT_EQ(covered.postNcDestroyCalls, 0);

  // Windows made and destroyed until the table has given both handles out again.
  std::vector<HWND> again;
  for (int made = 0; again.size() < gone.size() && made < 0x10000; ++made) {
    HWND h = Plain();
    ASSERT_TRUE(h);
    if (std::find(gone.begin(), gone.end(), h) != gone.end())
      again.push_back(h);
    else
      DestroyWindow(h);
  }
  ASSERT_EQ(again.size(), gone.size()) << "the handles never came back";
  for (HWND h : again) {
    SCOPED_TRACE(h);
    EXPECT_EQ(CWnd::FromHandlePermanent(h), nullptr);
    Log().clear();
    EXPECT_EQ(SendMessage(h, WM_USER + 1, 0, 0), 41);  // the new window's own procedure
    EXPECT_EQ(WhoSaw(WM_USER + 1), (std::vector<std::string>{"proc"}));
    CRecordingWnd next;
    EXPECT_TRUE(next.SubclassWindow(h));
    next.DestroyWindow();
  }
  // The old objects take windows again.
  HWND other = Plain();
  EXPECT_TRUE(attached.Attach(other));
  attached.Detach();
  EXPECT_TRUE(covered.SubclassWindow(other));
  EXPECT_EQ(SendMessage(other, WM_USER + 1, 0, 0), 41);
  covered.DestroyWindow();
}

TEST_F(WndTest, ASubclassedWindowsMessagesReachTheObjectThenThePreviousProcedure) {
  HWND hwnd = Plain();
  CRecordingWnd object;
  ASSERT_TRUE(object.SubclassWindow(hwnd));
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowPtr(hwnd, GWL_WNDPROC)), &CWnd::WndProc);
  Log().clear();
  EXPECT_EQ(SendMessage(hwnd, WM_USER + 1, 0, 0), 41);  // passed on
  EXPECT_EQ(WhoSaw(WM_USER + 1), (std::vector<std::string>{"obj", "proc"}));
  EXPECT_EQ(SendMessage(hwnd, WM_USER + 2, 0, 0), 7);  // taken by the object
  EXPECT_EQ(WhoSaw(WM_USER + 2), (std::vector<std::string>{"obj"}));

  EXPECT_EQ(object.UnsubclassWindow(), hwnd);
  EXPECT_EQ(reinterpret_cast<WNDPROC>(GetWindowPtr(hwnd, GWL_WNDPROC)), &PlainProc);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
  Log().clear();
  SendMessage(hwnd, WM_USER + 1, 0, 0);
  EXPECT_EQ(WhoSaw(WM_USER + 1), (std::vector<std::string>{"proc"}));
  DestroyWindow(hwnd);
}

TEST_F(WndTest, ObjectsOfOneClassKeepThePreviousProcedureOfTheirOwnWindow) {
  HWND first = Plain("ClasslibPlain");
  HWND second = Plain("ClasslibOther");
  CRecordingWnd a, b;
  ASSERT_TRUE(a.SubclassWindow(first));
  ASSERT_TRUE(b.SubclassWindow(second));
  EXPECT_EQ(SendMessage(first, WM_USER + 1, 0, 0), 41);
  EXPECT_EQ(SendMessage(second, WM_USER + 1, 0, 0), 42);
  DestroyWindow(first);
  DestroyWindow(second);
}

TEST_F(WndTest, AWindowThatOutlivesItsObjectsBindingKeepsItsProcedure) {
  HWND hwnd = Plain();
  {
    CRecordingWnd object;
    ASSERT_TRUE(object.SubclassWindow(hwnd));
    object.Detach();  // unbound, but the class library's procedure stays in front
  }
  Log().clear();
  EXPECT_EQ(SendMessage(hwnd, WM_USER + 1, 0, 0), 41);
  EXPECT_EQ(WhoSaw(WM_USER + 1), (std::vector<std::string>{"proc"}));
  DestroyWindow(hwnd);
}

TEST_F(WndTest, CreateExBindsTheObjectBeforeTheFirstMessage) {
  CRecordingWnd object;
  ASSERT_TRUE(object.CreateEx(0, "ClasslibPlain", "made", WS_POPUP, 1, 2, 30, 40, 0, 0));
  HWND hwnd = object.m_hWnd;
  ASSERT_TRUE(hwnd);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), &object);
  EXPECT_TRUE(object.foundInCreate);
  // WM_NCCREATE and WM_CREATE reached the object first and the class's
  // procedure after it.
  EXPECT_EQ(WhoSaw(WM_NCCREATE), (std::vector<std::string>{"obj", "proc"}));
  EXPECT_EQ(WhoSaw(WM_CREATE), (std::vector<std::string>{"obj", "proc"}));
  EXPECT_FALSE(object.CreateEx(0, "ClasslibPlain", "", WS_POPUP, 0, 0, 1, 1, 0, 0));
  EXPECT_TRUE(object.DestroyWindow());
  EXPECT_EQ(object.m_hWnd, 0);
}

TEST_F(WndTest, CreateExOfAnUnknownClassLeavesTheObjectUnbound) {
  CRecordingWnd object;
  EXPECT_FALSE(object.CreateEx(0, "NoSuchClass", "", WS_POPUP, 0, 0, 1, 1, 0, 0));
  EXPECT_EQ(object.m_hWnd, 0);
  // The next window made by anyone else is not bound to it.
  HWND hwnd = Plain();
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
  DestroyWindow(hwnd);
}

TEST_F(WndTest, WindowsCreatedWhileCreatingBelongToTheirOwnObjects) {
  // A child made in the parent's WM_CREATE through its own object.
  struct CParent : CRecordingWnd {
    CRecordingWnd child;
    LRESULT WindowProc(UINT msg, WPARAM wp, LPARAM lp) override {
      if (msg == WM_CREATE)
        child.CreateEx(0, "ClasslibPlain", "", WS_CHILD, 0, 0, 5, 5, m_hWnd, HMENU(3));
      return CRecordingWnd::WindowProc(msg, wp, lp);
    }
  } parent;
  ASSERT_TRUE(parent.CreateEx(0, "ClasslibPlain", "", WS_POPUP, 0, 0, 50, 50, 0, 0));
  ASSERT_TRUE(parent.child.m_hWnd);
  EXPECT_NE(parent.child.m_hWnd, parent.m_hWnd);
  EXPECT_EQ(CWnd::FromHandlePermanent(parent.child.m_hWnd), &parent.child);
  EXPECT_EQ(CWnd::FromHandlePermanent(parent.m_hWnd), &parent);
  parent.DestroyWindow();
  EXPECT_EQ(parent.child.m_hWnd, 0);
}

TEST_F(WndTest, TheObjectIsDetachedOnNcDestroyAfterThePreviousProcedureSawIt) {
  HWND hwnd = Plain();
  CRecordingWnd object;
  ASSERT_TRUE(object.SubclassWindow(hwnd));
  Log().clear();
  DestroyWindow(hwnd);
  EXPECT_EQ(WhoSaw(WM_NCDESTROY), (std::vector<std::string>{"obj", "proc"}));
  EXPECT_EQ(object.m_hWnd, 0);
  EXPECT_EQ(object.postNcDestroyCalls, 1);
  EXPECT_EQ(CWnd::FromHandlePermanent(hwnd), nullptr);
}

TEST_F(WndTest, AnObjectMayDeleteItselfWhenItsWindowEnds) {
  CSelfDeletingWnd::deleted = 0;
  auto* object = new CSelfDeletingWnd;
  ASSERT_TRUE(object->CreateEx(0, "ClasslibPlain", "", WS_POPUP, 0, 0, 10, 10, 0, 0));
  HWND hwnd = object->m_hWnd;
  EXPECT_TRUE(object->DestroyWindow());
  EXPECT_EQ(CSelfDeletingWnd::deleted, 1);
  EXPECT_FALSE(IsWindow(hwnd));
}

TEST_F(WndTest, DestroyingTheObjectDestroysItsWindowButNotATemporarysWindow) {
  HWND kept = Plain();
  CWnd::FromHandle(kept);
  CWnd::DeleteTempMap();
  EXPECT_TRUE(IsWindow(kept));

  HWND owned;
  {
    CRecordingWnd object;
    ASSERT_TRUE(object.SubclassWindow(Plain()));
    owned = object.m_hWnd;
  }
  EXPECT_FALSE(IsWindow(owned));
  EXPECT_EQ(CWnd::FromHandlePermanent(owned), nullptr);
  DestroyWindow(kept);
}

TEST_F(WndTest, SubclassDlgItemBindsTheChildWithThatId) {
  HWND parent = Plain();
  HWND child =
      CreateWindow("ClasslibOther", "", WS_CHILD, 0, 0, 5, 5, parent, HMENU(9), 0, nullptr);
  CWnd parentObject;
  ASSERT_TRUE(parentObject.Attach(parent));
  CRecordingWnd item;
  EXPECT_FALSE(item.SubclassDlgItem(8, &parentObject));
  ASSERT_TRUE(item.SubclassDlgItem(9, &parentObject));
  EXPECT_EQ(item.m_hWnd, child);
  EXPECT_EQ(SendMessage(child, WM_USER + 1, 0, 0), 42);
  parentObject.DestroyWindow();
  EXPECT_EQ(item.m_hWnd, 0);
}

}  // namespace
