// The clipboard and dropped files.
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>

#include "platform/user/tests/user_fixture.h"

using namespace usertest;

namespace {

// Runs the clipboard through its whole cycle with test windows as owners and viewers: an owner
// empties it, sets data or promises, and readers then open it and pull formats. Text and Read move
// strings in and out of movable global memory. A promise is a format set with a null handle; the
// window handlers supply its data when the render message arrives. InOtherProcess does the reading
// in a forked child while the parent pumps messages, because the parent's window must answer the
// child's requests. The remaining tests cover dropped files and drawing on the screen DC.
HGLOBAL Text(const char* s) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(strlen(s) + 1));
  strcpy(static_cast<char*>(GlobalLock(h)), s);
  GlobalUnlock(h);
  return h;
}

// Copies the text before unlocking, so the string outlives the clipboard's handle. When the lock
// gives null the result is empty, and a missing format shows up as a failed comparison.
std::string Read(HANDLE h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  std::string s = p ? p : "";
  GlobalUnlock(h);
  return s;
}

TEST_F(UserTest, ClipboardRendersDelayedFormatsThroughTheOwner) {
  HWND owner = Top();
  UINT custom = RegisterClipboardFormat("ONX_GRAPHIC");
  // Registered names get numbers from 0xC000 up, clear of the predefined CF_ values.
  EXPECT_GE(custom, 0xC000u);
  // Names match without regard to case, so the second registration returns the first one's number.
  EXPECT_EQ(RegisterClipboardFormat("onx_graphic"), custom);
  char name[32];
  // The count leaves out the terminating null: ONX_GRAPHIC has 11 characters.
  EXPECT_EQ(GetClipboardFormatName(custom, name, sizeof name), 11);
  // The handler sets the data without opening the clipboard, since the reader that asked already
  // holds it open.
  Handler() = [custom](HWND, UINT msg, WPARAM wp, LPARAM, LRESULT*) {
    if (msg == WM_RENDERFORMAT && wp == custom) SetClipboardData(custom, Text("rendered"));
    return false;
  };
  ASSERT_TRUE(OpenClipboard(owner));
  EXPECT_FALSE(OpenClipboard(owner));  // already open
  EXPECT_TRUE(EmptyClipboard());
  SetClipboardData(CF_TEXT, Text("caf\xE9"));
  // A null handle is a promise: the owner is asked for the data when someone first reads it.
  SetClipboardData(custom, 0);
  EXPECT_TRUE(CloseClipboard());
  EXPECT_EQ(GetClipboardOwner(), owner);
  EXPECT_TRUE(IsClipboardFormatAvailable(custom));
  EXPECT_TRUE(IsClipboardFormatAvailable(CF_OEMTEXT));
  // Two formats were set; the third is CF_OEMTEXT, derived from CF_TEXT.
  EXPECT_EQ(CountClipboardFormats(), 3);
  EXPECT_EQ(GetClipboardData(CF_TEXT), 0);  // not open
  ASSERT_TRUE(OpenClipboard(0));
  // Each call passes the format it got last, starting from 0. The formats come in the order they
  // were set, with the derived one at the end.
  EXPECT_EQ(EnumClipboardFormats(0), CF_TEXT);
  EXPECT_EQ(EnumClipboardFormats(CF_TEXT), custom);
  EXPECT_EQ(EnumClipboardFormats(custom), CF_OEMTEXT);
  // Listing and testing for a format must not make the owner render it; the read below does.
  EXPECT_EQ(Count(owner, WM_RENDERFORMAT), 0);
  EXPECT_EQ(Read(GetClipboardData(custom)), "rendered");
  EXPECT_EQ(Count(owner, WM_RENDERFORMAT), 1);
  EXPECT_EQ(Read(GetClipboardData(CF_OEMTEXT)), "caf\x82");  // é in code page 850
  UINT wanted[] = {CF_DIB, custom};
  EXPECT_EQ(GetPriorityClipboardFormat(wanted, 2), int(custom));
  UINT none[] = {CF_DIB};
  // -1 means the clipboard holds data but none of the wanted formats; once it is empty the same
  // call gives 0.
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

// Another process of the program: runs body in a child (its exit status is what body gives,
// 99 when it ends otherwise) while this one answers its requests from its message loop.
int InOtherProcess(int (*body)()) {
  // The child leaves through _exit, so it runs no exit handlers and does not flush stdio buffers
  // copied from the parent.
  const pid_t pid = ::fork();
  if (pid == 0) _exit(body());
  int status = 0;
  MSG msg;
  // WNOHANG keeps the parent from blocking: a child waiting for a promised format needs this loop
  // to dispatch the request, and a blocking wait would leave both stuck.
  while (::waitpid(pid, &status, WNOHANG) == 0) {
    while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) DispatchMessage(&msg);
    usleep(1000);
  }
  return WIFEXITED(status) ? WEXITSTATUS(status) : 99;
}

// The child's exit status is the number of the first check that failed, and 0 says it reached the
// end.
TEST_F(UserTest, TheProgramsProcessesShareOneClipboard) {
  HWND owner = Top();
  const UINT custom = RegisterClipboardFormat("ONX_GRAPHIC");
  Handler() = [custom](HWND, UINT msg, WPARAM wp, LPARAM, LRESULT*) {
    if (msg == WM_RENDERFORMAT && wp == custom) SetClipboardData(custom, Text("rendered late"));
    return false;
  };
  // A picture of one rectangle, a palette and a private handle beside the texts.
  HDC dc = CreateMetaFile(nullptr);
  Rectangle(dc, 0, 0, 100, 50);
  HGLOBAL pict = GlobalAlloc(GMEM_MOVEABLE, sizeof(METAFILEPICT));
  *static_cast<METAFILEPICT*>(GlobalLock(pict)) =
      METAFILEPICT{MM_ANISOTROPIC, 2540, 1270, CloseMetaFile(dc)};
  GlobalUnlock(pict);
  // LOGPALETTE already contains one entry, so one more PALETTEENTRY makes room for the two.
  uint8_t block[sizeof(LOGPALETTE) + sizeof(PALETTEENTRY)] = {};
  auto* logical = reinterpret_cast<LOGPALETTE*>(block);
  logical->palVersion = 0x300;
  logical->palNumEntries = 2;
  logical->palPalEntry[0] = {10, 20, 30, 0};
  logical->palPalEntry[1] = {40, 50, 60, 0};
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  SetClipboardData(CF_TEXT, Text("shared"));
  SetClipboardData(custom, 0);
  SetClipboardData(CF_METAFILEPICT, pict);
  SetClipboardData(CF_PALETTE, CreatePalette(logical));
  SetClipboardData(CF_PRIVATEFIRST, HANDLE(uintptr_t(0x1234)));
  CloseClipboard();
  HWND viewer = Top();
  SetClipboardViewer(viewer);
  // Joining the chain brings a WM_DRAWCLIPBOARD of its own, so the count is taken afterwards as
  // the base for the later check.
  const int heard = Count(viewer, WM_DRAWCLIPBOARD);

  EXPECT_EQ(
      InOtherProcess([] {
        const UINT custom = RegisterClipboardFormat("ONX_GRAPHIC");
        if (!IsClipboardFormatAvailable(custom) || IsClipboardFormatAvailable(CF_PRIVATEFIRST))
          return 1;
        if (!OpenClipboard(0)) return 2;
        if (Read(GetClipboardData(CF_TEXT)) != "shared") return 3;
        // This read makes the parent's owner window render, through the loop in InOtherProcess.
        if (Read(GetClipboardData(custom)) != "rendered late") return 4;
        HANDLE h = GetClipboardData(CF_METAFILEPICT);
        const auto* p = h ? static_cast<const METAFILEPICT*>(GlobalLock(h)) : nullptr;
        if (!p || p->mm != MM_ANISOTROPIC || p->xExt != 2540 || p->yExt != 1270 || !p->hMF)
          return 5;
        GlobalUnlock(h);
        PALETTEENTRY entries[2] = {};
        if (GetPaletteEntries(HPALETTE(GetClipboardData(CF_PALETTE)), 0, 2, entries) != 2 ||
            entries[1].peGreen != 50)
          return 6;
        if (GetClipboardData(CF_PRIVATEFIRST)) return 7;
        CloseClipboard();
        // This process now takes the clipboard over.
        OpenClipboard(0);
        EmptyClipboard();
        SetClipboardData(CF_TEXT, Text("from the other"));
        CloseClipboard();
        return 0;
      }),
      0);
  EXPECT_EQ(Count(owner, WM_RENDERFORMAT), 1);
  // The other process's copy stands in this one's place: the owner heard that it went, the
  // viewer that it changed.
  ASSERT_TRUE(OpenClipboard(0));
  EXPECT_EQ(Count(viewer, WM_DRAWCLIPBOARD), heard + 1);
  EXPECT_EQ(Count(owner, WM_DESTROYCLIPBOARD), 1);
  EXPECT_EQ(Read(GetClipboardData(CF_TEXT)), "from the other");
  // The promise went with the old contents, so the format has no handle any more.
  EXPECT_EQ(GetClipboardData(custom), HANDLE(0));
  CloseClipboard();
}

// Destroying an owner with open promises brings WM_RENDERALLFORMATS. The handler keeps the text
// promise only, so CF_DIB must vanish with the window.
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
  // One message for joining and one for the change: emptying and setting between open and close
  // count together.
  EXPECT_EQ(Count(second, WM_DRAWCLIPBOARD), 2);
  // The head of the chain, second, hears that viewer leaves; the zero in the low word says that no
  // window follows it.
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
  // The point lies over the child, which does not accept files, so the drop goes to its accepting
  // parent.
  ASSERT_TRUE(testkit::DropFiles(50, 60, {"C:\\A.DRW", "Z:\\TMP\\LONG NAME.DRW"}));
  testkit::PumpMessages();
  const Seen* d = Last(top, WM_DROPFILES);
  ASSERT_TRUE(d);
  EXPECT_EQ(Count(child, WM_DROPFILES), 0);
  HDROP drop = HDROP(d->wp);
  // Index 0xFFFF asks for the number of files instead of a name.
  EXPECT_EQ(DragQueryFile(drop, 0xFFFF, nullptr, 0), 2u);
  char name[64];
  // With no buffer the call returns the length without the null, here 20.
  EXPECT_EQ(DragQueryFile(drop, 1, nullptr, 0), 20u);
  EXPECT_EQ(DragQueryFile(drop, 1, name, sizeof name), 20u);
  EXPECT_STREQ(name, "Z:\\TMP\\LONG NAME.DRW");
  char small[5];
  DragQueryFile(drop, 0, small, sizeof small);
  // Five bytes hold four characters and the null.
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
  // Inverting twice restores the pixels, so the screen is left as it was found.
  PatBlt(screen, 40, 40, 20, 20, DSTINVERT);
  EXPECT_EQ(GetPixel(screen, 50, 50), 0x000000u);
  PatBlt(screen, 40, 40, 20, 20, DSTINVERT);
  EXPECT_EQ(ReleaseDC(0, screen), 1);
  EXPECT_EQ(ReleaseDC(0, screen), 0);
  DestroyWindow(w);
}

}  // namespace
