// The picture control's placements, zoom and pictures of every kind; the
// picture button's shared bitmaps, latching, groups and hover animation.
#include "dialoglib/picturecontrols.h"

#include <gtest/gtest.h>

#include <string>

#include "dialoglib/tests/classic_fixture.h"

namespace {

using namespace quilmar;
using quilmartest::ClassicTest;
using quilmartest::Commands;

// Checks the picture control and the picture button by the pixels they show, the sizes they ask
// for and the codes they send. Each test fills a PictureData or ButtonData, hands it over as
// creation data, and then changes the control by messages. Bitmap 1100 serves most of them: it is
// 64 by 16, and its 16-pixel cells differ in colour, so one pixel tells which cell is drawn and
// where. Commands() collects what the parent is told, and a test that needs a fresh record clears
// it first.
constexpr COLORREF kRed = RGB(255, 0, 0), kYellow = RGB(255, 255, 0), kBlue = RGB(0, 0, 255);

// Handed over as raw creation data, so the order and width of the fields matter. The last two form
// the zoom fraction and stay 0 where no zoom is asked for.
struct PictureData {
  uint16_t id, numerator, denominator;
};

#pragma pack(push, 1)
struct ButtonData {
  uint16_t id, cellWidth, cellHeight;
  uint8_t row, animationCells;
  uint16_t cells;
};
#pragma pack(pop)
// Three words, two bytes and a word: 6 + 2 + 2. The control reads these bytes directly, so padding
// would shift the fields.
static_assert(sizeof(ButtonData) == 10);

class PictureTest : public ClassicTest {
 protected:
  // The instance decides whose resources are searched: the test program's by default, or the
  // library's when m_library is passed.
  HWND Picture(DWORD style, const PictureData* data, int cx, int cy, int id = 7,
               HINSTANCE instance = 0) {
    HWND h =
        CreateWindow("QUILMAR:PICTURE", "", WS_CHILD | WS_VISIBLE | style, 10, 10, cx, cy, m_parent,
                     HMENU(id), instance ? instance : Self(), const_cast<PictureData*>(data));
    testkit::PumpMessages();
    return h;
  }
  HWND Button(DWORD style, const ButtonData* data, int x, int id) {
    return Add("QUILMAR:PICTUREBTN", "", style, x, 10, 16, 16, id, data);
  }
  static COLORREF Pixel(HWND h, int x, int y) {
    HDC dc = GetDC(h);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(h, dc);
    return c;
  }
  // Asks the library for its scheme's colour instead of fixing a value, so the tests follow the
  // scheme in use.
  COLORREF Back() { return QM(ACCESSATTRIBUTESCHEME)(0)->color[12]; }
  static void Click(HWND h) {
    SendMessage(h, WM_LBUTTONDOWN, MK_LBUTTON, At(4, 4));
    SendMessage(h, WM_LBUTTONUP, 0, At(4, 4));
  }
};

TEST_F(PictureTest, ABitmapWithoutASizeStyleIsStretchedToTheControl) {
  const PictureData cells{1100, 0, 0};
  HWND p = Picture(PCS_BITMAP, &cells, 128, 32);
  EXPECT_EQ(Pixel(p, 16, 16), kRed);
  // Doubled to 128 by 32, each cell is 32 wide, so the fourth has its centre at 3 * 32 + 16 = 112.
  EXPECT_EQ(Pixel(p, 3 * 32 + 16, 16), kYellow);
  EXPECT_EQ(Pixel(p, 0, 0), RGB(0, 0, 0));
  EXPECT_EQ(Pixel(p, 1, 1), RGB(0, 0, 0));  // the one-pixel frame, doubled
  // The size asked for is the bitmap's own, 64 by 16, not the stretched one.
  EXPECT_EQ(SendMessage(p, QCM_GETMINSIZE, 0, 0), MAKELONG(64, 16));
  EXPECT_EQ(SendMessage(p, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
  // Sent straight to the window, as its transparent hit test would let a real click pass through
  // to what lies beneath.
  SendMessage(p, WM_LBUTTONUP, 0, 0);
  ASSERT_EQ(Commands().size(), 1u);
  EXPECT_EQ(Commands()[0].code, 0);
}

TEST_F(PictureTest, NaturalSizeIsAlignedAndClippedAroundItsPlace) {
  const PictureData cells{1100, 0, 0};
  // The free space is halved: (100 - 64) / 2 = 18 from the left and (40 - 16) / 2 = 12 from the
  // top. The picture therefore covers x 18 to 81, and the pixels on both sides of each edge are
  // read.
  HWND centred = Picture(PCS_BITMAP | PCS_NATURAL | PCS_HCENTER | PCS_VCENTER, &cells, 100, 40);
  EXPECT_EQ(Pixel(centred, 17, 20), Back());
  EXPECT_EQ(Pixel(centred, 18, 20), RGB(0, 0, 0));
  EXPECT_EQ(Pixel(centred, 81, 20), RGB(0, 0, 0));
  EXPECT_EQ(Pixel(centred, 82, 20), Back());
  EXPECT_EQ(Pixel(centred, 26, 11), Back());
  EXPECT_EQ(Pixel(centred, 26, 12), RGB(0, 0, 0));
  EXPECT_EQ(Pixel(centred, 26, 20), kRed);
  DestroyWindow(centred);
  // Larger than the control: its centre stays in the middle.
  HWND clipped = Picture(PCS_BITMAP | PCS_NATURAL | PCS_HCENTER | PCS_VCENTER, &cells, 40, 10);
  // The offset is (40 - 64) / 2 = -12, so x 0 shows bitmap column 12, in the first cell, and x 39
  // shows column 51, in the last.
  EXPECT_EQ(Pixel(clipped, 0, 5), kRed);
  EXPECT_EQ(Pixel(clipped, 39, 5), kYellow);
  DestroyWindow(clipped);
  HWND right = Picture(PCS_BITMAP | PCS_NATURAL | PCS_RIGHT | PCS_BOTTOM, &cells, 100, 40);
  // The picture starts at 100 - 64 = 36, so x 35 is still background.
  EXPECT_EQ(Pixel(right, 35, 30), Back());
  EXPECT_EQ(Pixel(right, 99 - 8, 39 - 8), kYellow);
  DestroyWindow(right);
  // Tiled: copy after copy, and no ideal size.
  HWND tiled = Picture(PCS_BITMAP | PCS_NATURAL | PCS_TILE, &cells, 150, 40);
  // The second copy starts at 64; the third copy of the second row starts at 128, 16.
  EXPECT_EQ(Pixel(tiled, 64 + 8, 8), kRed);
  EXPECT_EQ(Pixel(tiled, 128 + 8, 16 + 8), kRed);
  EXPECT_EQ(SendMessage(tiled, QCM_GETMINSIZE, 0, 0), 0);
}

TEST_F(PictureTest, APlaceableMetafileShowsAtItsNaturalSizeAndZooms) {
  // The resource is a metafile another reader takes as it is.
  HRSRC found = FindResource(Self(), MAKEINTRESOURCE(1300), MAKEINTRESOURCE(100));
  ASSERT_TRUE(found);
  HGLOBAL res = LoadResource(Self(), found);
  const auto* bytes = static_cast<const char*>(LockResource(res));
  const std::string wmf = testkit::Home() + "/picture.wmf";
  // The length is given because a metafile is binary and may hold zero bytes, which would end a
  // plain string early. The bytes are copied before the resource is freed.
  testkit::WriteHostFile(wmf, std::string(bytes, SizeofResource(Self(), found)));
  FreeResource(res);
  std::string out;
  ASSERT_EQ(testkit::RunTool({"wmf2svg", "-o", testkit::Home() + "/picture.svg", wmf}, out), 0)
      << out;
  // Leaving out the first letter matches both Error and error.
  EXPECT_EQ(out.find("rror"), std::string::npos) << out;

  const PictureData metafile{1300, 0, 0};
  HWND p = Picture(PCS_METAFILE | PCS_NATURAL, &metafile, 120, 60);
  EXPECT_EQ(SendMessage(p, QCM_GETMINSIZE, 0, 0), MAKELONG(96, 48));
  // The picture covers 96 by 48 of the 120 by 60 control, so this is its middle, while x 100 and y
  // 50 lie beyond it.
  EXPECT_EQ(Pixel(p, 48, 24), kBlue);
  EXPECT_EQ(Pixel(p, 10, 5), kRed);
  EXPECT_EQ(Pixel(p, 100, 5), Back());
  EXPECT_EQ(Pixel(p, 48, 50), Back());
  // A second control of the same resource loads it too.
  HWND again = Picture(PCS_METAFILE, &metafile, 48, 24, 8);
  EXPECT_EQ(Pixel(again, 24, 12), kBlue);

  const PictureData doubled{1300, 2, 1};
  // The fraction 2/1 doubles 96 by 48 to 192 by 96.
  HWND zoomed = Picture(PCS_METAFILE | PCS_ZOOMED, &doubled, 200, 100, 9);
  EXPECT_EQ(SendMessage(zoomed, QCM_GETMINSIZE, 0, 0), MAKELONG(192, 96));
  // The low word is the numerator and the high word the denominator. A zero in either is ignored
  // and the zoom stays 2/1; the valid 1/2 below gives 48 by 24.
  SendMessage(zoomed, PCM_SETZOOM, 0, MAKELPARAM(0, 3));
  SendMessage(zoomed, PCM_SETZOOM, 0, MAKELPARAM(3, 0));
  EXPECT_EQ(SendMessage(zoomed, QCM_GETMINSIZE, 0, 0), MAKELONG(192, 96));
  SendMessage(zoomed, PCM_SETZOOM, 0, MAKELPARAM(1, 2));
  EXPECT_EQ(SendMessage(zoomed, QCM_GETMINSIZE, 0, 0), MAKELONG(48, 24));
  EXPECT_EQ(Pixel(zoomed, 24, 12), kBlue);
  EXPECT_EQ(Pixel(zoomed, 60, 12), Back());
}

TEST_F(PictureTest, IconsMissingPicturesAndNewOnes) {
  const PictureData icon{1, 0, 0};
  HWND i = Picture(PCS_ICON, &icon, 40, 40, 7, m_library);
  EXPECT_EQ(SendMessage(i, QCM_GETMINSIZE, 0, 0),
            MAKELONG(GetSystemMetrics(SM_CXICON), GetSystemMetrics(SM_CYICON)));

  const PictureData missing{9999, 0, 0};
  HWND p = Picture(PCS_BITMAP, &missing, 40, 20, 8);
  // A picture that cannot be found does not stop the control from being created; it asks for no
  // size and shows its background.
  EXPECT_EQ(SendMessage(p, QCM_GETMINSIZE, 0, 0), 0);
  EXPECT_EQ(Pixel(p, 5, 5), Back());
  const PictureData cells{1100, 0, 0};
  SendMessage(p, PCM_SETPICTURE, PCS_BITMAP | PCS_NATURAL, LPARAM(&cells));
  EXPECT_EQ(SendMessage(p, QCM_GETMINSIZE, 0, 0), MAKELONG(64, 16));
  EXPECT_EQ(Pixel(p, 8, 8), kRed);
  // The failed change does not keep the old picture: the size drops to 0, although the bitmap had
  // loaded before.
  SendMessage(p, PCM_SETPICTURE, PCS_METAFILE, LPARAM(&cells));  // not a metafile
  EXPECT_EQ(SendMessage(p, QCM_GETMINSIZE, 0, 0), 0);

  EXPECT_EQ(COLORREF(SendMessage(p, QCM_GETCOLOR, 7, 0)), Back());
  // The control has no colour under index 2 and says so with QCM_NOCOLOR, whereas index 7 is its
  // background.
  EXPECT_EQ(SendMessage(p, QCM_GETCOLOR, 2, 0), QCM_NOCOLOR);
  SendMessage(p, QCM_SETCOLOR, 7, LPARAM(RGB(0, 128, 0)));
  EXPECT_EQ(Pixel(p, 5, 5), RGB(0, 128, 0));
  // The style bit goes in the first parameter and TRUE turns it on; from then on the control takes
  // the mouse itself.
  SendMessage(p, QCM_SETSTYLE, PCS_TAKECLICKS, TRUE);
  EXPECT_NE(SendMessage(p, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
  // The window text names the resource without creation data.
  HWND named = CreateWindow("QUILMAR:PICTURE", "NOSUCHBITMAP", WS_CHILD | WS_VISIBLE | PCS_BITMAP,
                            0, 0, 10, 10, m_parent, HMENU(9), Self(), nullptr);
  // The name matches no resource, so this ends like the missing id above: a window without a
  // picture.
  EXPECT_EQ(SendMessage(named, QCM_GETMINSIZE, 0, 0), 0);
}

TEST_F(PictureTest, ButtonsOfOneBitmapShareIt) {
  const ButtonData cells{1100, 16, 16, 0, 0, 0};
  HWND a = Button(0, &cells, 10, 20);
  HWND b = Button(0, &cells, 30, 21);
  // The button keeps its bitmap handle in a window word at offset 2; equal words mean one bitmap
  // for both buttons.
  const HBITMAP shared = HBITMAP(GetWindowWord(a, 2));
  ASSERT_TRUE(shared);
  EXPECT_EQ(GetWindowWord(b, 2), shared);
  EXPECT_EQ(SendMessage(a, QCM_GETMINSIZE, 0, 0), MAKELONG(16, 16));
  BITMAP info{};
  DestroyWindow(a);
  // GetObject shows whether the handle is still alive: destroying one user leaves the bitmap for
  // the other, and destroying the last one deletes it.
  EXPECT_GT(GetObject(shared, sizeof info, &info), 0);
  DestroyWindow(b);
  EXPECT_EQ(GetObject(shared, sizeof info, &info), 0);
}

TEST_F(PictureTest, TogglesAndGroupsLatch) {
  const ButtonData cells{1100, 16, 16, 0, 0, 0};
  HWND toggle = Button(PBNS_TOGGLE, &cells, 10, 20);
  Click(toggle);
  // BM_GETCHECK answers the button's state rather than a plain flag: 2 is latched and 0 released.
  EXPECT_EQ(SendMessage(toggle, BM_GETCHECK, 0, 0), 2);
  ASSERT_EQ(Commands().size(), 2u);
  EXPECT_EQ(Commands()[0].code, PBNN_PRESSED);
  EXPECT_EQ(Commands()[1].code, 0);
  Click(toggle);
  EXPECT_EQ(SendMessage(toggle, BM_GETCHECK, 0, 0), 0);
  testkit::PumpMessages();
  EXPECT_EQ(Pixel(toggle, 8, 8), kRed);

  // WS_GROUP starts a group that runs up to the next button with that style, so g1, g2 and g3
  // belong together and beyond starts another. The order of creation therefore matters.
  HWND g1 = Button(WS_GROUP | PBNS_GROUP, &cells, 40, 30);
  HWND g2 = Button(PBNS_GROUP, &cells, 60, 31);
  HWND g3 = Button(PBNS_GROUP, &cells, 80, 32);
  HWND beyond = Button(WS_GROUP | PBNS_GROUP, &cells, 100, 33);
  SendMessage(g1, BM_SETCHECK, 1, 0);
  SendMessage(beyond, BM_SETCHECK, 1, 0);
  Click(g3);
  EXPECT_EQ(SendMessage(g3, BM_GETCHECK, 0, 0), 2);
  EXPECT_EQ(SendMessage(g1, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessage(g2, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessage(beyond, BM_GETCHECK, 0, 0), 2);
  testkit::PumpMessages();
  EXPECT_EQ(Pixel(g3, 8, 8), kBlue);
  // Latching by message releases the group too.
  SendMessage(g2, BM_SETCHECK, 1, 0);
  EXPECT_EQ(SendMessage(g3, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(SendMessage(g2, BM_GETCHECK, 0, 0), 2);
  // The value set and the state read back are on different scales: setting 1 gives state 2, and
  // setting 2 gives state 4.
  SendMessage(g2, BM_SETCHECK, 2, 0);
  EXPECT_EQ(SendMessage(g2, BM_GETCHECK, 0, 0), 4);
}

TEST_F(PictureTest, PressingDraggingDisablingAndHovering) {
  const ButtonData cells{1100, 16, 16, 0, 2, 0};
  HWND b = Button(0, &cells, 10, 20);
  SendMessage(b, WM_LBUTTONDOWN, MK_LBUTTON, At(4, 4));
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(GetCapture(), b);
  // x 40 lies outside the 16-pixel button. The state falls back to 0 but the capture remains, so
  // returning with the mouse still held presses it again.
  SendMessage(b, WM_MOUSEMOVE, MK_LBUTTON, At(40, 4));
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 0);
  SendMessage(b, WM_MOUSEMOVE, MK_LBUTTON, At(4, 4));
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 1);
  SendMessage(b, WM_LBUTTONUP, 0, At(40, 4));
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(GetCapture(), 0);
  // Released outside, the button must not report a click, which is code 0; other notices, such as
  // the press, may be there.
  for (const auto& c : Commands()) EXPECT_NE(c.code, 0);

  Commands().clear();
  SendMessage(b, WM_MOUSEMOVE, 0, At(4, 4));
  ASSERT_FALSE(Commands().empty());
  EXPECT_EQ(Commands()[0].code, PBNN_HOVER);
  // The animation runs on a timer and ends showing the button's own cell.
  for (int i = 0; i < 3; ++i) SendMessage(b, WM_TIMER, 1, 0);
  EXPECT_EQ(Pixel(b, 8, 8), kRed);

  EnableWindow(b, FALSE);
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 3);
  // State 3 is disabled, and setting the check does not change it; enabling the window leads back
  // to 0.
  SendMessage(b, BM_SETCHECK, 1, 0);
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 3);
  EnableWindow(b, TRUE);
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 0);

  // The last field is now 2, and the button comes out in state 2 without a click.
  const ButtonData second{1100, 16, 16, 0, 0, 2};
  SendMessage(b, PBNM_SETBITMAP, 0, LPARAM(&second));
  EXPECT_EQ(SendMessage(b, BM_GETCHECK, 0, 0), 2);
  HWND none = Button(0, nullptr, 60, 21);
  EXPECT_EQ(SendMessage(none, QCM_GETMINSIZE, 0, 0), 0);
  // Without creation data there is no bitmap to draw or animate. The move and the click have no
  // expectations of their own; they check that both are handled to the end.
  SendMessage(none, WM_MOUSEMOVE, 0, At(4, 4));
  Click(none);
}

}  // namespace
