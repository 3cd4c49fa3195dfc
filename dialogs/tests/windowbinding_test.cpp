// Binding the library's windows to their objects: the creation hook, the
// creation map with the class indices' callbacks, and the wrappers of the
// library's creation calls, which leave nothing armed once they return.
#include "dialogs/windowbinding.h"

#include <gtest/gtest.h>

#include "dialogs/qmwnd.h"
#include "platform/module.h"
#include "quilmar.h"

namespace dialogs {
namespace {

// An object the hook binds (flag 1) or the map serves (flag 0).
class CBindable : public CQmWnd {
 public:
  explicit CBindable(int16_t hook = 0) { m_creationHook = hook; }
  using CQmWnd::GetSuperWndProcAddr;
};

// A frame whose window makes an MDI client as its first child.
class CFrameObject : public CWnd {
 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == WM_CREATE) {
      CLIENTCREATESTRUCT ccs{};
      m_client =
          CreateWindow("MDICLIENT", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, m_hWnd, 0, 0, &ccs);
    }
    return CWnd::WindowProc(message, wParam, lParam);
  }

 public:
  HWND m_client = 0;
};

class WindowBindingTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { ASSERT_EQ(RegisterClassIndexTable(), 4); }
  static void TearDownTestSuite() { RemoveClassIndices(); }
  void TearDown() override {
    EXPECT_EQ(PendingCreateObject(), nullptr);  // nothing stays armed
    CWnd::DeleteTempMap();
  }
  static HWND MakePopup() {
    return CreateWindow("static", "", WS_POPUP, 0, 0, 20, 20, 0, 0, 0, nullptr);
  }
};

TEST_F(WindowBindingTest, TheHookBindsTheNextWindowMadeAndRemovesItself) {
  CBindable object(1);
  InstallCreateHook(&object);
  EXPECT_EQ(PendingCreateObject(), &object);
  HWND first = MakePopup();
  HWND second = MakePopup();
  EXPECT_EQ(object.m_hWnd, first);
  EXPECT_EQ(CWnd::FromHandlePermanent(first), &object);
  EXPECT_EQ(CWnd::FromHandlePermanent(second), nullptr);
  EXPECT_EQ(PendingCreateObject(), nullptr);
  EXPECT_EQ(RemoveCreateHook(), 1);  // fired already: nothing to remove
  // The object took the window's messages from its creation on: the class
  // library's procedure stands in front of the static control's.
  EXPECT_NE(*object.GetSuperWndProcAddr(), nullptr);
  object.DestroyWindow();
  DestroyWindow(second);

  // Disarmed before any window is made, the hook binds nothing.
  InstallCreateHook(&object);
  EXPECT_EQ(RemoveCreateHook(), 0);
  HWND loose = MakePopup();
  EXPECT_EQ(CWnd::FromHandlePermanent(loose), nullptr);
  EXPECT_EQ(object.m_hWnd, 0);
  EXPECT_EQ(RemoveCreateHook(), 1);
  DestroyWindow(loose);
}

TEST_F(WindowBindingTest, SubclassingKeepsTheProcedureBeforeUnlessItWasTheClassLibrarys) {
  CBindable object;
  EXPECT_EQ(SubclassWindowObject(0, &object), 0);
  HWND window = MakePopup();
  ASSERT_EQ(SubclassWindowObject(window, &object), 1);
  WNDPROC kept = *object.GetSuperWndProcAddr();
  EXPECT_NE(kept, nullptr);
  EXPECT_EQ(SubclassWindowObject(window, &object), 0);  // bound already
  // A window that has the class library's procedure already: the holder of
  // the second object stays as it was.
  object.Detach();
  CBindable second;
  *second.GetSuperWndProcAddr() = nullptr;
  ASSERT_EQ(SubclassWindowObject(window, &second), 1);
  EXPECT_EQ(*second.GetSuperWndProcAddr(), nullptr);
  second.Detach();
  DestroyWindow(window);
}

TEST_F(WindowBindingTest, TheMapFallsBackToIdZeroOnlyForChildWindows) {
  CBindable at120, atZero;
  uint16_t found = 7;
  FileCreatingObject(CREATE_KIND_OBJECT, 120, &at120);
  EXPECT_EQ(FindCreatingObject(CREATE_KIND_OBJECT, WS_CHILD, 120, &found), &at120);
  EXPECT_EQ(found, 120);
  EXPECT_EQ(FindCreatingObject(CREATE_KIND_OBJECT, WS_CHILD, 121, &found), nullptr);
  // A window without WS_CHILD is looked up under id 0 only.
  EXPECT_EQ(FindCreatingObject(CREATE_KIND_OBJECT, WS_POPUP, 120, &found), nullptr);
  EXPECT_EQ(found, 0);
  FileCreatingObject(CREATE_KIND_OBJECT, 0, &atZero);
  EXPECT_EQ(FindCreatingObject(CREATE_KIND_OBJECT, WS_CHILD, 121, &found), &atZero);
  EXPECT_EQ(found, 0);
  EXPECT_EQ(FindCreatingObject(CREATE_KIND_OBJECT, WS_POPUP, 120, nullptr), &atZero);
  // Kinds do not mix.
  EXPECT_EQ(FindCreatingObject(CREATE_KIND_FRAME, WS_CHILD, 120, nullptr), nullptr);
  RemoveCreatingObject(CREATE_KIND_OBJECT, 120);
  RemoveCreatingObject(CREATE_KIND_OBJECT, 0);
  EXPECT_EQ(FindCreatingObject(CREATE_KIND_OBJECT, WS_CHILD, 120, nullptr), nullptr);

  // An object that goes before its window was made leaves the map, and the
  // hook that waited for it.
  {
    CBindable early;
    FileCreatingObject(CREATE_KIND_OBJECT, 130, &early);
    CBindable hooked(1);
    InstallCreateHook(&hooked);
  }
  EXPECT_EQ(FindCreatingObject(CREATE_KIND_OBJECT, WS_CHILD, 130, nullptr), nullptr);
  EXPECT_EQ(PendingCreateObject(), nullptr);
}

TEST_F(WindowBindingTest, ControlsOfTheClassIndicesAreMadeOnTheObjectsFiledForThem) {
  CBindable at120, atZero;
  FileCreatingObject(CREATE_KIND_OBJECT, 120, &at120);
  FileCreatingObject(CREATE_KIND_OBJECT, 0, &atZero);
  RECT rect{0, 0, 0, 0};
  HWND dialog = QMCREATEDIALOG(platform_ThisModule(), 0, MAKEINTRESOURCE(60), &rect, nullptr, 0);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(at120.m_hWnd, GetDlgItem(dialog, 120));
  EXPECT_EQ(atZero.m_hWnd, GetDlgItem(dialog, 121));
  ASSERT_TRUE(at120.m_hWnd);
  EXPECT_EQ(CWnd::FromHandlePermanent(at120.m_hWnd), &at120);
  // Index 16 double-clicks, index 10 does not; both paint their own DC.
  EXPECT_EQ(GetClassWord(at120.m_hWnd, GCW_STYLE) & (CS_OWNDC | CS_DBLCLKS), UINT(CS_OWNDC));
  EXPECT_EQ(GetClassWord(atZero.m_hWnd, GCW_STYLE) & (CS_OWNDC | CS_DBLCLKS),
            UINT(CS_OWNDC | CS_DBLCLKS));
  // Each filed object served one window and left the map.
  EXPECT_EQ(FindCreatingObject(CREATE_KIND_OBJECT, WS_CHILD, 120, nullptr), nullptr);
  DestroyWindow(dialog);
  EXPECT_EQ(at120.m_hWnd, 0);

  // With nothing filed the callback makes no window, and the template fails.
  EXPECT_EQ(CreateControlByIndex("x", "", WS_CHILD, 0, 0, 1, 1, 0, HMENU(120), nullptr), 0);
}

TEST_F(WindowBindingTest, ARegistrationThatFailsStopsTheTable) {
  const ClassIndexEntry table[] = {
      {40, 0, &CreateControlByIndex, CS_OWNDC, 0, 0, WHITE_BRUSH},
      {-3, 0, &CreateControlByIndex, CS_OWNDC, 0, 0, WHITE_BRUSH},  // refused by the library
      {41, 0, &CreateControlByIndex, CS_OWNDC, 0, 0, WHITE_BRUSH},
      {0, 0, nullptr, 0, 0, 0, 0},
  };
  EXPECT_EQ(RegisterClassIndexTable(table), 1);  // 41 is never tried
  EXPECT_EQ(RegisterClassIndexTable(nullptr), 0);
  // The program knows the class names of what it registered, and only of that.
  // (40 and 10 were registered alike, so the class library gave them one class.)
  ASSERT_NE(ClassIndexName(40), nullptr);
  EXPECT_STREQ(ClassIndexName(40), ClassIndexName(10));
  EXPECT_EQ(ClassIndexName(-3), nullptr);
  EXPECT_EQ(ClassIndexName(41), nullptr);
}

TEST_F(WindowBindingTest, TheCreationWrappersBindTheirObjectAndLeaveNothingArmed) {
  CBindable dialog(1);
  RECT rect{10, 10, 10, 10};
  ASSERT_EQ(QmCreateDialogForWnd(nullptr, MAKEINTRESOURCE(52), &rect, nullptr, 0, &dialog), 1);
  EXPECT_TRUE(IsWindow(dialog.m_hWnd));
  // The dialog's own window is the one bound, not one of its controls.
  EXPECT_EQ(GetParent(GetDlgItem(dialog.m_hWnd, 1)), dialog.m_hWnd);
  dialog.DestroyWindow();

  // Unknown templates and ids 0 and 0xFFFF make nothing and disarm the hook.
  for (uint16_t id : {uint16_t(0), uint16_t(999), uint16_t(0xFFFF)}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(QmCreateDialogForWnd(nullptr, MAKEINTRESOURCE(id), &rect, nullptr, 0, &dialog), 0);
    EXPECT_EQ(PendingCreateObject(), nullptr);
    EXPECT_EQ(QmDialogBoxForWnd(nullptr, MAKEINTRESOURCE(id), &rect, nullptr, 0, &dialog), -1);
    EXPECT_EQ(PendingCreateObject(), nullptr);
    EXPECT_EQ(QmMenuDialogForWnd(nullptr, MAKEINTRESOURCE(id), &rect, nullptr, 0, 2, &dialog), -1);
    EXPECT_EQ(PendingCreateObject(), nullptr);
    EXPECT_EQ(dialog.m_hWnd, 0);
  }
  // An object of flag 0 is filed only during the call.
  CBindable filed(0);
  EXPECT_EQ(QmCreateDialogForWnd(nullptr, MAKEINTRESOURCE(999), &rect, nullptr, 0, &filed), 0);
  EXPECT_EQ(FindCreatingObject(CREATE_KIND_OBJECT, 0, 0, nullptr), nullptr);
  // A sub-dialog in a container that does not exist is not made.
  HWND host = QMCREATEDIALOG(platform_ThisModule(), 0, MAKEINTRESOURCE(62), &rect, nullptr, 0);
  ASSERT_TRUE(host);
  CWnd* hostObject = CWnd::FromHandle(host);
  EXPECT_EQ(QmCreateSubDialogForWnd(hostObject, 77, MAKEINTRESOURCE(4), nullptr, 0, &dialog), 0);
  EXPECT_EQ(PendingCreateObject(), nullptr);
  ASSERT_EQ(QmCreateSubDialogForWnd(hostObject, 4, MAKEINTRESOURCE(4), nullptr, 0, &dialog), 1);
  EXPECT_EQ(GetParent(dialog.m_hWnd), host);
  DestroyWindow(host);
  EXPECT_EQ(dialog.m_hWnd, 0);
}

TEST_F(WindowBindingTest, TheDesktopDialogIsTheFramesWindowWithItsMdiAreaInTheLayout) {
  CFrameObject frame;
  ASSERT_EQ(QmCreateDesktopDialog(MAKEINTRESOURCE(63), &frame), 1);
  ASSERT_TRUE(IsWindow(frame.m_hWnd));
  EXPECT_EQ(FindCreatingObject(CREATE_KIND_FRAME, 0, 0, nullptr), nullptr);
  RECT r;
  GetWindowRect(frame.m_hWnd, &r);
  EXPECT_EQ(r.left, 0);
  EXPECT_EQ(r.top, 0);
  // The template's item of index 2 is the MDI client the frame made, with the
  // item's style bits added.
  ASSERT_TRUE(frame.m_client);
  EXPECT_EQ(GetParent(frame.m_client), frame.m_hWnd);
  EXPECT_TRUE(DWORD(GetWindowLong(frame.m_client, GWL_STYLE)) & WS_VSCROLL);
  RECT area;
  GetWindowRect(frame.m_client, &area);
  EXPECT_GT(area.right - area.left, 10);  // laid out, not left at its first size
  frame.DestroyWindow();

  // Without a frame filed the template cannot be made.
  CWnd none;
  EXPECT_EQ(QmCreateDesktopDialog(MAKEINTRESOURCE(999), &none), 0);
  EXPECT_EQ(FindCreatingObject(CREATE_KIND_FRAME, 0, 0, nullptr), nullptr);
}

TEST_F(WindowBindingTest, ADocumentWindowTakesATemplateIntoItsOwnWindow) {
  CWnd document;
  HWND window = CreateWindow("static", "", WS_POPUP, 0, 0, 300, 200, 0, 0, 0, nullptr);
  ASSERT_TRUE(document.Attach(window));
  FileCreatingObject(CREATE_KIND_DOCUMENT, 0, &document);
  RECT rect{0, 0, 300, 200};
  HWND made = QMCREATEDIALOG(platform_ThisModule(), 0, MAKEINTRESOURCE(64), &rect, nullptr, 0);
  EXPECT_EQ(made, window);
  EXPECT_EQ(FindCreatingObject(CREATE_KIND_DOCUMENT, 0, 0, nullptr), nullptr);
  EXPECT_EQ(GetParent(GetDlgItem(window, 641)), window);
  // Nothing filed: no window.
  EXPECT_EQ(CreateControlByIndex3("x", "", 0, 0, 0, 1, 1, 0, 0, nullptr), 0);
  document.Detach();
  DestroyWindow(window);
}

}  // namespace
}  // namespace dialogs
