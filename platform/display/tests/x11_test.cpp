// The X11 backend under Xvfb: the screen an X tool captures is the desktop
// the headless backend would write as a PNG, pixel for pixel.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/display.h"
#include "platform/module.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "platform/testkit/xserver.h"
#include "win/windows.h"

namespace {

using testkit::Differences;

// One Xvfb for the suite; each test shows windows and compares what an X tool
// captures with the headless picture.
class X11Display : public ::testing::Test {
 protected:
  static void SetUpTestSuite() { s_server.Start(); }
  static void TearDownTestSuite() { s_server.Stop(); }

  void SetUp() override {
    if (!testkit::XServer::Available()) GTEST_SKIP() << "Xvfb or xwd is not installed";
    ASSERT_TRUE(s_server.Up()) << "the X11 backend did not start on " << s_server.Name();
  }

  // Shows the desktop, captures the X screen and the headless picture.
  void Shoot(platform::RgbImage& shot, platform::RgbImage& headless, const char* name) {
    std::string xwd = testkit::Home() + "/" + name + ".xwd";
    ASSERT_TRUE(s_server.Capture(xwd, shot)) << "xwd wrote no readable dump";
    std::string png = testkit::Home() + "/" + name + ".png";
    ASSERT_TRUE(platform::WritePng(platform::DesktopSurface(), png));
    ASSERT_TRUE(platform::ReadPng(png, headless));
    if (const char* keep = std::getenv("INKSTRA_KEEP_SCREENSHOT"))
      platform::WritePng(platform::DesktopSurface(), std::string(keep) + "_" + name + ".png");
  }

  static testkit::XServer s_server;
};

testkit::XServer X11Display::s_server;

TEST_F(X11Display, ScreenshotMatchesTheHeadlessPicture) {
  HWND top = CreateWindow("button", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  DestroyWindow(top);
  HWND w = CreateWindow("#32770", "Shown under X11",
                        WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_VISIBLE, 80,
                        60, 420, 260, 0, 0, 0, nullptr);
  ASSERT_TRUE(w);
  CreateWindow("button", "OK", WS_CHILD | WS_VISIBLE | BS_DEFPUSHBUTTON, 20, 150, 90, 28, w,
               HMENU(IDOK), 0, nullptr);
  CreateWindow("button", "Check", WS_CHILD | WS_VISIBLE | BS_AUTOCHECKBOX, 20, 20, 120, 20, w,
               HMENU(5), 0, nullptr);
  CreateWindow("edit", "Typed text", WS_CHILD | WS_VISIBLE | WS_BORDER, 20, 60, 200, 24, w,
               HMENU(6), 0, nullptr);
  // A program's cursor (X reports a bad one as an error, which ends the test):
  // a white square with a black rim, its hot spot in the middle.
  platform::CursorImage cursor;
  cursor.width = cursor.height = 16;
  cursor.hotX = cursor.hotY = 8;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      bool rim = x == 0 || y == 0 || x == 15 || y == 15;
      cursor.andMask.push_back(0);
      cursor.color.push_back(rim ? 0x000000 : 0xFFFFFF);
    }
  platform::Display().SetCursorImage(cursor, true);
  platform::RgbImage shot, headless;
  Shoot(shot, headless, "controls");
  DestroyWindow(w);
  EXPECT_EQ(Differences(shot, headless), 0);
  // The window is there: its caption is the active caption colour, the
  // desktop around it the background colour.
  EXPECT_EQ(shot.pixels[size_t(70) * 1024 + 440], 0x000080u);
  EXPECT_EQ(shot.pixels[size_t(600) * 1024 + 900], 0xC0C0C0u);
}

std::vector<WPARAM>& KeysDown() {
  static std::vector<WPARAM> keys;
  return keys;
}

LRESULT CALLBACK KeyRecorder(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_KEYDOWN) KeysDown().push_back(wp);
  return DefWindowProc(hwnd, msg, wp, lp);
}

// The keys of the keypad without Num Lock are the navigation keys they are labelled with, as
// the program's windows (a running show's among them) take them.
TEST_F(X11Display, TheKeypadsNavigationKeysArriveAsTheirVirtualKeys) {
  if (!testkit::OnPath("xdotool")) GTEST_SKIP() << "xdotool is not installed";
  WNDCLASS wc{};
  wc.lpfnWndProc = &KeyRecorder;
  wc.lpszClassName = "X11KeyRecorder";
  RegisterClass(&wc);
  HWND w = CreateWindow("X11KeyRecorder", "Keys", WS_OVERLAPPED | WS_CAPTION | WS_VISIBLE, 100, 100,
                        300, 200, 0, 0, 0, nullptr);
  ASSERT_TRUE(w);
  SetFocus(w);
  KeysDown().clear();
  const struct {
    const char* key;
    WPARAM vk;
  } keys[] = {{"KP_Next", VK_NEXT},    {"KP_Prior", VK_PRIOR}, {"KP_Home", VK_HOME},
              {"KP_End", VK_END},      {"KP_Up", VK_UP},       {"KP_Down", VK_DOWN},
              {"KP_Left", VK_LEFT},    {"KP_Right", VK_RIGHT}, {"KP_Delete", VK_DELETE},
              {"KP_Insert", VK_INSERT}};
  ASSERT_TRUE(s_server.XDoTool({"mousemove", "250", "200"}));
  std::vector<WPARAM> expected;
  for (const auto& k : keys) {
    ASSERT_TRUE(s_server.XDoTool({"key", k.key})) << k.key;
    expected.push_back(k.vk);
  }
  for (int i = 0; i < 400 && KeysDown().size() < expected.size(); ++i) {
    platform::Display().Poll();
    testkit::PumpMessages();
    testkit::SleepMs(5);
  }
  DestroyWindow(w);
  EXPECT_EQ(KeysDown(), expected);
}

BOOL CALLBACK KeepOpen(HWND, UINT msg, WPARAM, LPARAM) {
  return msg == WM_INITDIALOG;
}

// A template in "MS Sans Serif" 8, as the program's dialogs are written: the
// bold 11-pixel face and its dialog units look the same on the X screen.
TEST_F(X11Display, TemplateDialogMatchesTheHeadlessPicture) {
  HWND dlg = CreateDialogParam(platform_ThisModule(), MAKEINTRESOURCE(2000), 0, KeepOpen, 0);
  ASSERT_TRUE(dlg);
  LOGFONT lf{};
  ASSERT_GT(GetObject(HFONT(SendMessage(dlg, WM_GETFONT, 0, 0)), sizeof lf, &lf), 0);
  EXPECT_EQ(lf.lfHeight, -11);
  EXPECT_EQ(lf.lfWeight, FW_BOLD);
  for (const char* s : {"Hairline", "Thin", "Medium", "Thick", "Heavy"})
    SendDlgItemMessage(dlg, 15, LB_ADDSTRING, 0, LPARAM(s));
  for (const char* s : {"Solid", "Dashed"}) SendDlgItemMessage(dlg, 11, CB_ADDSTRING, 0, LPARAM(s));
  SendDlgItemMessage(dlg, 11, CB_SETCURSEL, 0, 0);
  CheckRadioButton(dlg, 12, 13, 12);
  SetDlgItemText(dlg, 10, "0.25");
  platform::RgbImage shot, headless;
  Shoot(shot, headless, "dialog");
  RECT r;
  GetWindowRect(dlg, &r);
  DestroyWindow(dlg);
  EXPECT_EQ(Differences(shot, headless), 0);
  // The dialog is on the screen: the active caption's colour below its top edge.
  EXPECT_EQ(shot.pixels[size_t(r.top + 10) * 1024 + size_t(r.left + 30)], 0x000080u);
}

// The program's clipboard as other programs of the X server see it: the formats it can give,
// each made when asked (a delayed format through the owner's WM_RENDERFORMAT), and the
// program's clipboard emptied when another program takes the selection.
std::vector<UINT>& Rendered() {
  static std::vector<UINT> rendered;
  return rendered;
}

HGLOBAL TenByTenDib() {
  const DWORD size = 40 + 256 * 4 + 12 * 10;
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  auto* p = static_cast<uint8_t*>(GlobalLock(h));
  BITMAPINFOHEADER header{};
  header.biSize = 40;
  header.biWidth = 10;
  header.biHeight = 10;
  header.biPlanes = 1;
  header.biBitCount = 8;
  std::memcpy(p, &header, 40);
  for (int i = 0; i < 256; ++i) p[40 + i * 4] = p[41 + i * 4] = p[42 + i * 4] = uint8_t(i);
  for (int i = 0; i < 120; ++i) p[40 + 1024 + i] = uint8_t(i * 2);
  GlobalUnlock(h);
  return h;
}

HGLOBAL RectanglePicture() {
  HDC dc = CreateMetaFile(nullptr);
  SetWindowOrg(dc, 0, 0);
  SetWindowExt(dc, 100, 100);
  Rectangle(dc, 10, 10, 90, 90);
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
  auto* pict = static_cast<METAFILEPICT*>(GlobalLock(h));
  pict->mm = MM_ANISOTROPIC;
  pict->xExt = 2540;
  pict->yExt = 2540;
  pict->hMF = CloseMetaFile(dc);
  GlobalUnlock(h);
  return h;
}

LRESULT CALLBACK RenderingOwner(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_RENDERFORMAT) {
    Rendered().push_back(UINT(wp));
    if (wp == CF_DIB) SetClipboardData(CF_DIB, TenByTenDib());
    if (wp == CF_METAFILEPICT) SetClipboardData(CF_METAFILEPICT, RectanglePicture());
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

TEST_F(X11Display, OtherProgramsReadTheClipboardsTextAndPicturesAsTheyAsk) {
  if (!testkit::OnPath("xclip")) GTEST_SKIP() << "xclip is not installed";
  WNDCLASS wc{};
  wc.lpfnWndProc = &RenderingOwner;
  wc.lpszClassName = "X11ClipboardOwner";
  RegisterClass(&wc);
  HWND owner = CreateWindow("X11ClipboardOwner", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
  ASSERT_TRUE(OpenClipboard(owner));
  EmptyClipboard();
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE, 7);
  std::memcpy(GlobalLock(text), "ab\r\ncd", 7);
  GlobalUnlock(text);
  SetClipboardData(CF_TEXT, text);
  SetClipboardData(CF_DIB, 0);
  SetClipboardData(CF_METAFILEPICT, 0);
  SetClipboardData(RegisterClipboardFormat("ONX_GRAPHIC"), 0);
  CloseClipboard();
  Rendered().clear();
  const std::string out = testkit::Home() + "/xclip.out";
  // xclip asks while this process answers the server's requests.
  const auto xclip = [&](const char* target) -> std::string {
    std::remove(out.c_str());
    const std::string command =
        "DISPLAY=" + s_server.Name() + " xclip -selection clipboard -t " + target + " -o > " + out;
    pid_t pid = testkit::Spawn({"sh", "-c", command});
    EXPECT_GT(pid, 0);
    int status = 0;
    for (int i = 0; i < 2000 && waitpid(pid, &status, WNOHANG) == 0; ++i) {
      platform::Display().Poll();
      testkit::SleepMs(5);
    }
    std::ifstream in(out, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  const std::string targets = xclip("TARGETS");
  for (const char* t : {"UTF8_STRING", "STRING", "image/png", "image/bmp", "image/x-wmf"})
    EXPECT_NE(targets.find(t), std::string::npos) << t << " in " << targets;
  EXPECT_EQ(targets.find("ONX_GRAPHIC"), std::string::npos);
  EXPECT_TRUE(Rendered().empty());
  EXPECT_EQ(xclip("UTF8_STRING"), "ab\ncd");
  const std::string png = xclip("image/png");
  EXPECT_EQ(Rendered(), std::vector<UINT>{CF_DIB});
  EXPECT_EQ(png.substr(1, 3), "PNG");
  platform::RgbImage image;
  { std::ofstream(testkit::Home() + "/copied.png", std::ios::binary) << png; }
  ASSERT_TRUE(platform::ReadPng(testkit::Home() + "/copied.png", image));
  EXPECT_EQ(image.width, 10);
  EXPECT_EQ(image.height, 10);
  EXPECT_EQ(image.pixels[0], 0xD8D8D8u);  // the top row is the last of the DIB, at byte 108
  const std::string wmf = xclip("image/x-wmf");
  ASSERT_GT(wmf.size(), 22u);
  EXPECT_EQ(uint8_t(wmf[0]), 0xD7);
  EXPECT_EQ(xclip("ONX_GRAPHIC"), "");  // private formats stay in the program
  // Another program takes the clipboard with a picture: the program's is emptied, and the
  // picture comes as a DIB when asked for.
  Rendered().clear();
  // The server's DISPLAY is set while the suite runs.
  const pid_t other = testkit::Spawn({"xclip", "-selection", "clipboard", "-t", "image/png", "-i",
                                      testkit::Home() + "/copied.png", "-quiet"});
  ASSERT_GT(other, 0);
  for (int i = 0; i < 200 && IsClipboardFormatAvailable(CF_METAFILEPICT); ++i) {
    platform::Display().Poll();
    testkit::SleepMs(5);
  }
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_METAFILEPICT));
  EXPECT_FALSE(IsClipboardFormatAvailable(CF_TEXT));
  EXPECT_EQ(GetClipboardOwner(), HWND(0));
  ASSERT_TRUE(OpenClipboard(0));
  HANDLE dib = GetClipboardData(CF_DIB);
  ASSERT_NE(dib, HANDLE(0));
  const auto* header = static_cast<const BITMAPINFOHEADER*>(GlobalLock(dib));
  EXPECT_EQ(header->biWidth, 10);
  EXPECT_EQ(header->biHeight, 10);
  EXPECT_EQ(header->biBitCount, 24);
  // The top row is the DIB's last.
  EXPECT_EQ(reinterpret_cast<const uint8_t*>(header)[40 + 9 * 32], 0xD8);
  GlobalUnlock(dib);
  CloseClipboard();
  EXPECT_TRUE(Rendered().empty());
  kill(other, SIGTERM);
  waitpid(other, nullptr, 0);
  DestroyWindow(owner);
}

}  // namespace
