// The main window with the hint bar: the bar takes its height at the bottom of the maximised
// main window and everything else keeps its place; Hint Line > Off gives the height back, the
// drawing window keeping its rulers.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/hintwindows.h"
#include "app/tests/programstart.h"

namespace app {
namespace {

struct Placed {
  HWND window;
  RECT rect;
};

std::vector<Placed> Children(HWND parent) {
  std::vector<Placed> all;
  for (HWND c = GetWindow(parent, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT))
    if (IsWindowVisible(c)) {
      RECT r;
      GetWindowRect(c, &r);
      all.push_back({c, r});
    }
  return all;
}

std::string Text(const RECT& r) {
  return std::to_string(r.left) + "," + std::to_string(r.top) + " - " + std::to_string(r.right) +
         "," + std::to_string(r.bottom);
}

class HintBarLayoutTest : public NewDrawingTest {};

TEST_F(HintBarLayoutTest, TheBarTakesItsHeightAtTheBottomAndEverythingElseKeepsItsPlace) {
  ASSERT_TRUE(IsZoomed(frame));
  RECT client;
  GetClientRect(frame, &client);
  MapWindowPoints(frame, 0, reinterpret_cast<POINT*>(&client), 2);
  HWND document = DocumentWindowList().front()->m_hWnd;
  const std::vector<Placed> before = Children(frame), insideBefore = Children(document);

  SendMessage(frame, WM_COMMAND, CMD_HINTLINE_BAR, 0);
  SettleForTests();
  std::vector<Placed> after = Children(frame);
  ASSERT_EQ(after.size(), before.size() + 1);
  // The new pane lies along the bottom of the main window, its whole width.
  const Placed* bar = nullptr;
  for (const Placed& p : after) {
    bool known = false;
    for (const Placed& q : before) known |= q.window == p.window;
    if (!known) bar = &p;
  }
  ASSERT_TRUE(bar);
  EXPECT_EQ(bar->rect.bottom, client.bottom) << Text(bar->rect);
  EXPECT_EQ(bar->rect.left, client.left) << Text(bar->rect);
  EXPECT_EQ(bar->rect.right, client.right) << Text(bar->rect);
  const int height = bar->rect.bottom - bar->rect.top;
  ASSERT_GT(height, 0);
  // What stood above the bottom keeps its left, top and right; what stood at the bottom moves
  // up by the bar's height; the MDI area gives up that height.
  for (const Placed& was : before) {
    RECT now;
    GetWindowRect(was.window, &now);
    SCOPED_TRACE(Text(was.rect) + " is now " + Text(now));
    EXPECT_EQ(now.left, was.rect.left);
    EXPECT_EQ(now.right, was.rect.right);
    if (was.rect.top < client.bottom - 100) {
      EXPECT_EQ(now.top, was.rect.top);
      if (was.rect.bottom < client.bottom - 100) {
        EXPECT_EQ(now.bottom, was.rect.bottom);
      }
    } else {
      EXPECT_EQ(now.top, was.rect.top - height);
    }
  }

  // Off gives the height back: every window stands where it stood, the drawing window's
  // rulers and scroll bars too.
  SendMessage(frame, WM_COMMAND, CMD_HINTLINE_OFF, 0);
  SettleForTests();
  after = Children(frame);
  ASSERT_EQ(after.size(), before.size());
  for (const Placed& was : before) {
    RECT now;
    GetWindowRect(was.window, &now);
    EXPECT_TRUE(EqualRect(&now, &was.rect)) << Text(was.rect) << " is now " << Text(now);
  }
  const std::vector<Placed> insideAfter = Children(document);
  ASSERT_EQ(insideAfter.size(), insideBefore.size());
  for (size_t i = 0; i < insideBefore.size(); ++i)
    EXPECT_TRUE(EqualRect(&insideAfter[i].rect, &insideBefore[i].rect))
        << Text(insideBefore[i].rect) << " is now " << Text(insideAfter[i].rect);
}

}  // namespace
}  // namespace app
