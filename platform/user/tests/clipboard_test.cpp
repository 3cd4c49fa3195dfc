// The clipboard and dropped files.
#include <cstring>

#include "platform/user/tests/user_fixture.h"

using namespace usertest;

namespace {

HGLOBAL Text(const char* s) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(strlen(s) + 1));
  strcpy(static_cast<char*>(GlobalLock(h)), s);
  GlobalUnlock(h);
  return h;
}

std::string Read(HANDLE h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  std::string s = p ? p : "";
  GlobalUnlock(h);
  return s;
}

TEST_F(UserTest, ClipboardRendersDelayedFormatsThroughTheOwner) {
  HWND owner = Top();
  UINT custom = RegisterClipboardFormat("ONX_GRAPHIC");
  EXPECT_GE(custom, 0xC000u);
  EXPECT_EQ(RegisterClipboardFormat("onx_graphic"), custom);
  char name[32];
  EXPECT_EQ(GetClipboardFormatName(custom, name, sizeof name), 11);
  Handler() = [custom](HWND, UINT msg, WPARAM wp, LPARAM, LRESULT*) {
    if (msg == WM_RENDERFORMAT && wp == custom) SetClipboardData(custom, Text("rendered"));
    return false;
  };
  ASSERT_TRUE(OpenClipboard(owner));
  EXPECT_FALSE(OpenClipboard(owner));  // already open
  EXPECT_TRUE(EmptyClipboard());
  SetClipboardData(CF_TEXT, Text("caf\xE9"));
  SetClipboardData(custom, 0);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(GetClipboardOwner(), owner);
  EXPECT_TRUE(IsClipboardFormatAvailable(custom));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_OEMTEXT));
  EXPECT_EQ(CountClipboardFormats(), 3);
  EXPECT_EQ(GetClipboardData(CF_TEXT), 0);  // not open
  ASSERT_TRUE(OpenClipboard(0));
  EXPECT_EQ(EnumClipboardFormats(0), CF_TEXT);
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), custom);
  EXPECT_EQ(EnumClipboardFormats(custom), CF_OEMTEXT);
  EXPECT_EQ(Count(owner, WM_RENDERFORMAT), 0);
  EXPECT_EQ(Read(GetClipboardData(custom)), "rendered");
  EXPECT_EQ(Count(owner, WM_RENDERFORMAT), 1);
  EXPECT_EQ(Read(GetClipboardData(CF_OEMTEXT)), "caf\x82");  // é in code page 850
  UINT wanted[] = {CF_DIB, custom};
  EXPECT_EQ(GetPriorityClipboardFormat(wanted, 2), int(custom));
  UINT none[] = {CF_DIB};
  EXPECT_EQ(GetPriorityClipboardFormat(none, 1), -1);
  CloseClipboard();
  // Emptying tells the old owner.
  HWND other = Top();
  OpenClipboard(other);
  EmptyClipboard();
  CloseClipboard();
  EXPECT_EQ(Count(owner, WM_DESTROYCLIPBOARD), 1);
  EXPECT_EQ(GetPriorityClipboardFormat(none, 1), 0);
}

TEST_F(UserTest, ClipboardOwnerRendersEverythingBeforeItGoes) {
  HWND owner = Top();
  Handler() = [](HWND, UINT msg, WPARAM, LPARAM, LRESULT*) {
    if (msg == WM_RENDERALLFORMATS) SetClipboardData(CF_TEXT, Text("last words"));
    return false;
  };
  OpenClipboard(owner);
  EmptyClipboard();
  SetClipboardData(CF_TEXT, 0);
  SetClipboardData(CF_DIB, 0);
  CloseClipboard();
  DestroyWindow(owner);
  OpenClipboard(0);
  EXPECT_EQ(Read(GetClipboardData(CF_TEXT)), "last words");
  EXPECT_EQ(GetClipboardData(CF_DIB), 0);
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_DIB));
  CloseClipboard();
}

TEST_F(UserTest, ClipboardViewersHearOfChanges) {
  HWND viewer = Top();
  EXPECT_EQ(SetClipboardViewer(viewer), 0);
  EXPECT_EQ(Count(viewer, WM_DRAWCLIPBOARD), 1);
  HWND second = Top();
  EXPECT_EQ(SetClipboardViewer(second), viewer);
  OpenClipboard(second);
  EmptyClipboard();
  SetClipboardData(CF_TEXT, Text("x"));
  CloseClipboard();
  EXPECT_EQ(Count(second, WM_DRAWCLIPBOARD), 2);
  EXPECT_TRUE(ChangeClipboardChain(viewer, 0));
  const Seen* c = Last(second, WM_CHANGECBCHAIN);
  ASSERT_TRUE(c);
  EXPECT_EQ(c->wp, viewer);
  EXPECT_EQ(LOWORD(c->lp), 0);
  EXPECT_TRUE(ChangeClipboardChain(second, 0));
  EXPECT_EQ(GetClipboardViewer(), 0);
}

TEST_F(UserTest, DroppedFilesReachWindowsThatAcceptThem) {
  HWND top = Top(0, 0, 300, 200, WS_POPUP | WS_VISIBLE);
  HWND child = Child(top, 1, 10, 10, 100, 100);
  EXPECT_FALSE(testkit::DropFiles(50, 50, {"C:\\A.DRW"}));
  DragAcceptFiles(top, TRUE);
  ASSERT_TRUE(testkit::DropFiles(50, 60, {"C:\\A.DRW", "Z:\\TMP\\LONG NAME.DRW"}));
  testkit::PumpMessages();
  const Seen* d = Last(top, WM_DROPFILES);
  ASSERT_TRUE(d);
  EXPECT_EQ(Count(child, WM_DROPFILES), 0);
  HDROP drop = HDROP(d->wp);
  EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 2u);
  char name[64];
  EXPECT_EQ(DragQueryFile(drop, 1, nullptr, 0), 20u);
  EXPECT_EQ(DragQueryFile(drop, 1, name, sizeof name), 20u);
  EXPECT_STREQ(name, "Z:\\TMP\\LONG NAME.DRW");
  char small[5];
  DragQueryFile(drop, 0, small, sizeof small);
  EXPECT_STREQ(small, "C:\\A");
  EXPECT_EQ(DragQueryFile(drop, 2, name, sizeof name), 0u);
  POINT pt;
  EXPECT_TRUE(DragQueryPoint(drop, &pt));
  EXPECT_EQ(pt.x, 50);
  EXPECT_EQ(pt.y, 60);
  DragFinish(drop);
}

}  // namespace

namespace {

TEST_F(UserTest, TheScreenDCDrawsOverWindows) {
  HWND w = Top(0, 0, 200, 200, WS_POPUP | WS_VISIBLE);
  testkit::PumpMessages();
  HDC screen = GetDC(0);
  ASSERT_TRUE(screen);
  EXPECT_EQ(GetPixel(screen, 50, 50), 0xFFFFFFu);
  PatBlt(screen, 40, 40, 20, 20, DSTINVERT);
  EXPECT_EQ(GetPixel(screen, 50, 50), 0x000000u);
  PatBlt(screen, 40, 40, 20, 20, DSTINVERT);
  EXPECT_EQ(ReleaseDC(0, screen), 1);
  EXPECT_EQ(ReleaseDC(0, screen), 0);
  DestroyWindow(w);
}

}  // namespace
