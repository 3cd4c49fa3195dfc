// Menu objects: holding, loading and giving up a menu, its pop-ups, and the
// window classes registered by their attributes.
#include "platform/classlib/menu.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/classlib/wnd.h"

namespace {

TEST(MenuTest, AMenuObjectLoadsHoldsAndDestroysItsMenu) {
  HMENU kept = 0;
  {
    CMenu menu;
    EXPECT_EQ(menu.GetSubMenu(0), 0);  // nothing held
    EXPECT_FALSE(menu.LoadMenu(999));  // no such resource
    EXPECT_EQ(menu.m_hMenu, 0);
    ASSERT_TRUE(menu.LoadMenu(300));
    kept = menu.m_hMenu;
    EXPECT_FALSE(menu.LoadMenu(300));  // one menu at a time
    HMENU file = menu.GetSubMenu(0);
    ASSERT_NE(file, 0);
    EXPECT_EQ(GetMenuItemID(file, 1), 302u);
    EXPECT_EQ(GetMenuItemID(menu.GetSubMenu(1), 0), 311u);
    EXPECT_EQ(menu.GetSubMenu(2), 0);
  }
  EXPECT_FALSE(IsMenu(kept));  // the object destroyed it

  CMenu menu;
  HMENU loose = CreatePopupMenu();
  EXPECT_FALSE(menu.Attach(0));
  ASSERT_TRUE(menu.Attach(loose));
  EXPECT_FALSE(menu.Attach(CreatePopupMenu()));
  EXPECT_EQ(menu.Detach(), loose);
  EXPECT_FALSE(menu.DestroyMenu());
  EXPECT_TRUE(IsMenu(loose));  // given up, not destroyed
  DestroyMenu(loose);
  EXPECT_FALSE(menu.Attach(loose));  // a dead handle
}

TEST(MenuTest, WindowClassesAreRegisteredOncePerSetOfAttributes) {
  LPCSTR plain = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(std::strncmp(plain, "Afx:", 4), 0);
  LPCSTR again = AfxRegisterWndClass(CS_HREDRAW | CS_VREDRAW);
  EXPECT_STREQ(again, plain);
  HBRUSH white = HBRUSH(GetStockObject(WHITE_BRUSH));
  LPCSTR painted = AfxRegisterWndClass(CS_OWNDC, 0, white);
  ASSERT_NE(painted, nullptr);
  EXPECT_STRNE(painted, plain);
  WNDCLASS wc{};
  ASSERT_TRUE(GetClassInfo(AfxGetInstanceHandle(), painted, &wc));
  EXPECT_EQ(wc.style, UINT(CS_OWNDC));
  EXPECT_EQ(wc.hbrBackground, white);

  // A window of such a class gets its object through CreateEx.
  CWnd object;
  ASSERT_TRUE(object.CreateEx(0, painted, "", WS_POPUP, 0, 0, 10, 10, 0, 0));
  EXPECT_EQ(CWnd::FromHandlePermanent(object.m_hWnd), &object);
  MSG msg{};
  EXPECT_FALSE(object.PreTranslateMessage(&msg));  // the default takes nothing
  object.DestroyWindow();
}

}  // namespace
