// The group frame's widths, caption space, attachment and mouse
// transparency; the background's fills; the combo box wrapper's list, its
// notifications and its drop-down height.
#include "dialoglib/frame.h"

#include <gtest/gtest.h>

#include "dialoglib/tests/classic_fixture.h"

namespace {

using namespace quilmar;
using quilmartest::ClassicTest;
using quilmartest::Commands;

// Helpers that look at a control from outside, through its window and client rectangles and its
// pixels, for the frame tests and the fixtures derived from this one.
class FrameTest : public ClassicTest {
 protected:
  // Frame widths on each side: window less client, halved.
  static RECT Insets(HWND h) {
    // GetWindowRect answers in screen coordinates and GetClientRect from 0, 0, so the client
    // corner is mapped to the screen before the two are subtracted. Each side is worked out
    // separately, which lets a caption's larger top show.
    RECT w, c;
    GetWindowRect(h, &w);
    GetClientRect(h, &c);
    POINT origin{0, 0};
    ClientToScreen(h, &origin);
    return RECT{int16_t(origin.x - w.left), int16_t(origin.y - w.top),
                int16_t(w.right - origin.x - c.right), int16_t(w.bottom - origin.y - c.bottom)};
  }
  static COLORREF Pixel(HWND h, int x, int y, bool window = false) {
    // With window set, x and y count from the window's outer corner and reach the frame; otherwise
    // they count from the client corner, inside it.
    HDC dc = window ? GetWindowDC(h) : GetDC(h);
    COLORREF c = GetPixel(dc, x, y);
    ReleaseDC(h, dc);
    return c;
  }
};

TEST_F(FrameTest, KindAndThicknessGiveTheWidth) {
  // The low hex digit holds the kind and the next one the thickness. For kind 4 the thickness
  // digits 0, 1, 2 and 3 give 4, 2, 4 and 6, so 2 is as wide as 0. Style 0 and the kinds 8 and F
  // have no frame at all.
  struct Case {
    WORD style;
    int width;
  } cases[] = {{0x0004, 4}, {0x0014, 2}, {0x0034, 6}, {0x0024, 4}, {0x0001, 3},
               {0x0011, 2}, {0x0031, 4}, {0x0002, 2}, {0x0013, 1}, {0x0036, 3},
               {0x0007, 2}, {0x0008, 0}, {0x0000, 0}, {0x000F, 0}};
  int id = 20;
  for (const Case& c : cases) {
    HWND f = Add("QUILMAR:FRAME", "", c.style, 10, 10, 100, 80, id++);
    RECT in = Insets(f);
    EXPECT_EQ(in.left, c.width) << std::hex << c.style;
    EXPECT_EQ(in.top, c.width) << std::hex << c.style;
    EXPECT_EQ(in.right, c.width) << std::hex << c.style;
    EXPECT_EQ(in.bottom, c.width) << std::hex << c.style;
    DestroyWindow(f);
  }
}

TEST_F(FrameTest, ACaptionTakesItsLineFromTheClientTop) {
  // The expected sizes are measured with the very font the frame is given, because the font mapper
  // may pick a face whose metrics differ from the 16 asked for.
  HFONT font = CreateFont(16, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Helv");
  HDC screen = GetDC(0);
  HGDIOBJ old = SelectObject(screen, font);
  TEXTMETRIC tm{};
  GetTextMetrics(screen, &tm);
  SIZE e{};
  GetTextExtentPoint(screen, "Options", 7, &e);
  SelectObject(screen, old);
  ReleaseDC(0, screen);
  const int line = tm.tmHeight + tm.tmExternalLeading;
  HWND f = Add("QUILMAR:FRAME", "Options", 0x0004, 10, 10, 150, 100);
  SendMessage(f, WM_SETFONT, font, TRUE);
  // Nothing moves or changes size; SWP_FRAMECHANGED makes the system ask for the client area
  // again, now that the font is set.
  SetWindowPos(f, 0, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_FRAMECHANGED);
  RECT in = Insets(f);
  EXPECT_EQ(in.left, 4);
  // The frame's 4, a gap of 4 and about five quarters of a line. A line of 16 gives (80 + 1) / 4 =
  // 20, so the caption adds 24 and the client starts at 28.
  EXPECT_EQ(in.top, 4 + 4 + (5 * line + 1) / 4);
  if (line == 16) {
    EXPECT_EQ(in.top - 4, 24);
  }
  int16_t average = int16_t(tm.tmAveCharWidth);
  // The least width is the text plus one average character at each end. The high word of 0 means
  // no least height, and without a caption the whole answer is 0.
  EXPECT_EQ(SendMessage(f, QCM_GETMINSIZE, 0, 0), MAKELONG(e.cx + 2 * average, 0));
  EXPECT_EQ(SendMessage(f, WM_GETFONT, 0, 0), font);
  SetWindowText(f, "");
  EXPECT_EQ(SendMessage(f, QCM_GETMINSIZE, 0, 0), 0);
  DestroyWindow(f);
  DeleteObject(font);
}

TEST_F(FrameTest, ClicksReachTheControlBehindUnlessTheFrameTakesThem) {
  for (WORD takes : {WORD(0), WORD(FRS_TAKECLICKS)}) {
    Commands().clear();
    // The frame is created first and so lies above the button, which it covers. A click on the
    // button therefore meets the frame first.
    HWND f = Add("QUILMAR:FRAME", "", WORD(0x0002 | takes), 10, 10, 200, 120, 30);
    HWND b = Add("QUILMAR:PUSHBUTTON", "Behind", 0, 40, 40, 80, 30, 31);
    // HTTRANSPARENT sends the system on to the next sibling under the mouse, the button, which
    // then reports the click. With HTCLIENT the frame keeps it and no command arrives.
    EXPECT_EQ(SendMessage(f, WM_NCHITTEST, 0, 0), takes ? HTCLIENT : HTTRANSPARENT);
    testkit::PumpMessages();
    POINT p = testkit::ClientPoint(b, 20, 10);
    testkit::Click(p.x, p.y);
    testkit::PumpMessages();
    if (takes) {
      EXPECT_TRUE(Commands().empty());
    } else {
      ASSERT_EQ(Commands().size(), 1u);
      EXPECT_EQ(Commands()[0].control, b);
    }
    DestroyWindow(f);
    DestroyWindow(b);
  }
  EXPECT_EQ(SendMessage(Add("QUILMAR:FRAME", "", 0, 0, 0, 10, 10, 32), WM_GETDLGCODE, 0, 0),
            DLGC_STATIC);
}

TEST_F(FrameTest, AnAttachedFrameGoesAroundTheWindowBeforeIt) {
  // The button has to be created just before the frame, which looks for the window ahead of it.
  HWND b = Add("QUILMAR:PUSHBUTTON", "Inside", 0, 50, 40, 80, 30, 30);
  HWND f = Add("QUILMAR:FRAME", "", FRS_ATTACH | 0x0004, 0, 0, 10, 10, 31);
  // The size passed at creation is not kept. The button covers 50, 40 to 130, 70, and a frame of
  // width 4 lies around it at 46, 36, 134, 74.
  RECT r = Placed(f);
  EXPECT_EQ(r.left, 46);
  EXPECT_EQ(r.top, 36);
  EXPECT_EQ(r.right, 134);
  EXPECT_EQ(r.bottom, 74);
  // A new style recomputes the width and the place.
  SendMessage(f, QCM_SETSTYLE, FRS_ATTACH | 0x0034, TRUE);
  // With width 6 the left edge is 50 - 6 = 44 and the bottom 70 + 6 = 76, still reckoned from the
  // button and not from the earlier frame.
  r = Placed(f);
  EXPECT_EQ(r.left, 44);
  EXPECT_EQ(r.bottom, 76);
  EXPECT_EQ(Insets(f).left, 6);
  (void)b;
}

TEST_F(FrameTest, ColoursAndTheirCodes) {
  HWND f = Add("QUILMAR:FRAME", "", 0x0006 | FRS_FILL, 10, 10, 60, 40);
  // Scheme colours are numbered from 1 but stored from 0, hence the - 1 below; colour 13 is
  // color[12].
  const AttributeScheme* fixed = QM(ACCESSATTRIBUTESCHEME)(0);
  struct Case {
    WPARAM code;
    int schemeColor;
  } cases[] = {{2, 1}, {6, 15}, {8, 14}, {9, 12}};
  for (const Case& c : cases)
    EXPECT_EQ(COLORREF(SendMessage(f, QCM_GETCOLOR, c.code, 0)), fixed->color[c.schemeColor - 1])
        << c.code;
  // The frame has no colour under code 7, and both reading and setting it say so with QCM_NOCOLOR.
  EXPECT_EQ(SendMessage(f, QCM_GETCOLOR, 7, 0), QCM_NOCOLOR);
  EXPECT_EQ(SendMessage(f, QCM_SETCOLOR, 7, 0), QCM_NOCOLOR);
  SendMessage(f, QCM_SETCOLOR, 6, LPARAM(RGB(255, 0, 0)));
  EXPECT_EQ(COLORREF(SendMessage(f, QCM_GETCOLOR, 6, 0)), RGB(255, 0, 0));
  // Lets the pending paint happen before the pixels are read.
  testkit::PumpMessages();
  // A flat frame of the frame colour, the inside in colour 13.
  EXPECT_EQ(Pixel(f, 0, 0, true), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(f, 1, 20, true), RGB(255, 0, 0));
  EXPECT_EQ(Pixel(f, 10, 10), fixed->color[12]);
  EXPECT_EQ(SendMessage(f, QCM_GETSCHEME, 0, 0), 0);
  // The scheme passed in wParam comes back in the high word.
  SendMessage(f, QCM_SETSCHEME, 1, 0);
  EXPECT_EQ(SendMessage(f, QCM_GETSCHEME, 0, 0), MAKELONG(0, 1));
}

#pragma pack(push, 1)
// Packing matters: with default alignment a would move to byte 4 and the size grow to 12, so the
// control would read the colours from the wrong place.
struct BackData {  // the creation data: index at byte 0, the colours at 2 and 6
  uint16_t index;
  COLORREF a, b;
};
#pragma pack(pop)
static_assert(sizeof(BackData) == 10);

// Adds a visible parent 600 high, so that a gradient of 510 rows fits in it; GetPixel can't read
// what is clipped away.
class BackgroundTest : public FrameTest {
 protected:
  void SetUp() override {
    FrameTest::SetUp();
    m_tall =
        CreateWindow(kParentClass, "", WS_POPUP | WS_VISIBLE, 0, 0, 120, 600, 0, 0, 0, nullptr);
    testkit::PumpMessages();
  }
  HWND Back(WORD style, const BackData* data, int cx, int cy) {
    HWND h = CreateWindow("QUILMAR:BKGROUND", "", WS_CHILD | WS_VISIBLE | style, 0, 0, cx, cy,
                          m_tall, HMENU(40), Self(), const_cast<BackData*>(data));
    // The window must have painted before a test reads its pixels.
    testkit::PumpMessages();
    return h;
  }
  HWND m_tall = 0;
};

TEST_F(BackgroundTest, GradientsStepInBandsOfTheirLength) {
  const BackData whiteToBlack{0, RGB(255, 255, 255), RGB(0, 0, 0)};
  HWND tall = Back(BKS_VGRADIENT, &whiteToBlack, 20, 510);
  // The values fit (i + 1) * 255 / (length + 1) in whole numbers as the distance from the first
  // colour. Row 2 gives 3 * 255 / 511 = 1, so 254, and row 509 gives 254, so 1; black itself is
  // not reached.
  const struct {
    int y, value;
  } rows[] = {{0, 255}, {1, 255}, {2, 254}, {3, 254}, {508, 1}, {509, 1}};
  for (auto r : rows) EXPECT_EQ(Pixel(tall, 5, r.y), RGB(r.value, r.value, r.value)) << r.y;
  DestroyWindow(tall);

  const BackData blackToWhite{0, RGB(0, 0, 0), RGB(255, 255, 255)};
  HWND wide = Back(BKS_HGRADIENT, &blackToWhite, 100, 10);
  // By the same rule column 0 is 255 / 101 = 2 and column 99 is 100 * 255 / 101 = 252.
  EXPECT_EQ(Pixel(wide, 0, 5), RGB(2, 2, 2));
  EXPECT_EQ(Pixel(wide, 99, 5), RGB(252, 252, 252));
  DestroyWindow(wide);
  HWND shorter = Back(BKS_HGRADIENT, &blackToWhite, 50, 10);
  EXPECT_EQ(Pixel(shorter, 0, 5), RGB(5, 5, 5));  // 255 / 51
  EXPECT_EQ(Pixel(shorter, 49, 5), RGB(250, 250, 250));
  DestroyWindow(shorter);

  // Equal colours and empty windows paint nothing.
  const BackData same{0, RGB(10, 20, 30), RGB(10, 20, 30)};
  HWND flat = Back(BKS_HGRADIENT, &same, 40, 10);
  EXPECT_NE(Pixel(flat, 5, 5), RGB(10, 20, 30));
  DestroyWindow(flat);
  // An area with no rows or columns has to come through creation and painting without trouble,
  // though there is no pixel to check.
  DestroyWindow(Back(BKS_VGRADIENT, &whiteToBlack, 0, 0));
  DestroyWindow(Back(BKS_HGRADIENT, &blackToWhite, 30, 0));
}

TEST_F(BackgroundTest, PatternsPaintTheirSetBitsInColourB) {
  const COLORREF a = RGB(0, 0, 255), b = RGB(255, 0, 0);
  const BackData seven{7, a, b};
  HWND h = Back(BKS_PATTERN, &seven, 16, 16);
  const uint8_t rows[8] = {0xF0, 0xF0, 0xF0, 0xF0, 0x0F, 0x0F, 0x0F, 0x0F};
  // The highest bit is the leftmost pixel: in row 0, x = 0 tests 0x80, which is set, and takes b,
  // while x = 4 tests 0x08 and takes a. Sixteen pixels each way also check that the 8 by 8 pattern
  // repeats.
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      ASSERT_EQ(Pixel(h, x, y), (rows[y % 8] & (0x80 >> (x % 8))) ? b : a) << x << "," << y;
  // An unknown index takes the first pattern.
  EXPECT_EQ(BackgroundPattern(12), BackgroundPattern(0));
  EXPECT_EQ(BackgroundPattern(-1)[1], 0xAA);
}

TEST_F(BackgroundTest, SolidHatchOwnerDrawnAndCodes) {
  const AttributeScheme* fixed = QM(ACCESSATTRIBUTESCHEME)(0);
  HWND solid = Back(BKS_SOLID, nullptr, 30, 30);
  // With no creation data the fill is the scheme's colour 13, even though code 15 answers colour
  // 1. Once code 15 is set, the fill follows it.
  EXPECT_EQ(Pixel(solid, 10, 10), fixed->color[12]);
  EXPECT_EQ(SendMessage(solid, WM_NCHITTEST, 0, 0), HTTRANSPARENT);
  EXPECT_EQ(SendMessage(solid, QCM_GETMINSIZE, 0, 0), 0);
  EXPECT_EQ(COLORREF(SendMessage(solid, QCM_GETCOLOR, 15, 0)), fixed->color[0]);
  EXPECT_EQ(COLORREF(SendMessage(solid, QCM_GETCOLOR, 16, 0)), fixed->color[12]);
  EXPECT_EQ(SendMessage(solid, QCM_GETCOLOR, 1, 0), QCM_NOCOLOR);
  SendMessage(solid, QCM_SETCOLOR, 15, LPARAM(RGB(0, 255, 0)));
  // No messages are pumped after the colour is set, so the control has to repaint at once.
  EXPECT_EQ(Pixel(solid, 10, 10), RGB(0, 255, 0));

  // For a hatch the index is the GDI hatch style.
  const BackData cross{HS_CROSS, RGB(0, 0, 0), RGB(255, 255, 0)};
  HWND hatch = Back(BKS_HATCH, &cross, 30, 30);
  int black = 0, yellow = 0;
  // Where the lines fall isn't fixed here; a row of 16 pixels only has to show both colours and,
  // as they add up to 16, no third one.
  for (int x = 0; x < 16; ++x) {
    COLORREF c = Pixel(hatch, x, 3);
    black += c == RGB(0, 0, 0);
    yellow += c == RGB(255, 255, 0);
  }
  EXPECT_GT(black, 0);
  EXPECT_GT(yellow, 0);
  EXPECT_EQ(black + yellow, 16);

  // The parent draws, told the scheme's colour 13.
  CreateWindow("QUILMAR:BKGROUND", "", WS_CHILD | WS_VISIBLE | BKS_OWNERDRAW, 0, 0, 30, 20,
               m_parent, HMENU(44), Self(), nullptr);
  testkit::PumpMessages();
  EXPECT_EQ(quilmartest::LastDrawItem().CtlID, 44u);
  EXPECT_EQ(quilmartest::LastDrawItem().itemData, fixed->color[12]);
  EXPECT_EQ(quilmartest::LastDrawItem().rcItem.right, 30);
}

// The wrapper is a window around a real combo box, its child. The tests send CB_ messages to the
// wrapper and look at the child to see what became of them.
class ComboWrapperTest : public FrameTest {
 protected:
  HWND Wrapper(const char* text, DWORD style, const int16_t* visible = nullptr, int id = 7) {
    // The creation data points to the number of visible items, or is null when a test doesn't set
    // one.
    return Add("QUILMAR:COMBOBOX", text, style, 10, 10, 120, 150, id, visible);
  }
};

TEST_F(ComboWrapperTest, TheTextFillsTheListAndNotificationsComeFromTheWrapper) {
  HWND w = Wrapper("Red,Green,Blue", CBS_DROPDOWNLIST | WS_TABSTOP | WS_VSCROLL);
  ASSERT_TRUE(w);
  HWND child = GetWindow(w, GW_CHILD);
  ASSERT_TRUE(child);
  // The child has an id of its own, 100, and no tab stop; the tab stop and id 7 belong to the
  // wrapper. The scroll styles are taken off the wrapper, which would otherwise show bars itself.
  EXPECT_EQ(GetDlgCtrlID(child), 100);
  EXPECT_EQ(GetWindowLong(child, GWL_STYLE) & WS_TABSTOP, 0);
  EXPECT_EQ(GetWindowLong(w, GWL_STYLE) & (WS_VSCROLL | WS_HSCROLL), 0);
  EXPECT_EQ(SendMessage(w, CB_GETCOUNT, 0, 0), 3);
  EXPECT_EQ(SendMessage(w, CB_GETCURSEL, 0, 0), 0);
  char text[32] = {};
  SendMessage(w, CB_GETLBTEXT, 2, LPARAM(text));
  EXPECT_STREQ(text, "Blue");

  // Focus given to the wrapper passes to the child, so the key press reaches the combo box and
  // moves the selection from 0 to 1.
  SetFocus(w);
  EXPECT_EQ(GetFocus(), child);
  testkit::KeyPress(VK_DOWN);
  testkit::PumpMessages();
  EXPECT_EQ(SendMessage(w, CB_GETCURSEL, 0, 0), 1);
  bool heard = false;
  for (const auto& c : Commands())
    if (c.code == CBN_SELCHANGE) {
      heard = true;
      EXPECT_EQ(c.id, 7);
      // The parent must see the wrapper's id and handle, not the child's 100. Other notifications
      // may arrive as well, and heard makes sure the loop met at least one selection change.
      EXPECT_EQ(c.control, w);
    }
  EXPECT_TRUE(heard);
  DestroyWindow(w);
  EXPECT_FALSE(IsWindow(child));
}

TEST_F(ComboWrapperTest, VisibleItemsSetTheDropDownHeight) {
  // Set before the window exists, because an owner-drawn combo box asks for its item height while
  // it is being created.
  quilmartest::MeasuredHeight() = 13;
  const int16_t five = 5;
  HWND w = Wrapper("A,B,C,D,E,F,G", CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS, &five);
  HWND child = GetWindow(w, GW_CHILD);
  // The dropped rectangle includes the closed field, so the field's height is taken off to leave
  // the list alone.
  auto dropped = [&] {
    RECT field, all;
    GetWindowRect(child, &field);
    SendMessage(w, CB_GETDROPPEDCONTROLRECT, 0, LPARAM(&all));
    return (all.bottom - all.top) - (field.bottom - field.top);
  };
  // Five items of 13 and 2 more make 67; three make 39 + 2 = 41. The list holds seven, so the
  // visible count sets the height and not the number of items.
  EXPECT_EQ(dropped(), 67);
  SendMessage(w, CBW_SETVISIBLE, 3, 0);
  EXPECT_EQ(dropped(), 41);
  // The wrapper is as high as the closed field, and says so.
  RECT field, own;
  GetWindowRect(child, &field);
  GetWindowRect(w, &own);
  // The wrapper was created 150 high and has shrunk to the field. A simple combo box, whose list
  // stays open, keeps the 150.
  EXPECT_EQ(own.bottom - own.top, field.bottom - field.top);
  EXPECT_EQ(SendMessage(w, QCM_GETMINSIZE, 0, 0), MAKELONG(0, field.bottom - field.top));
  // A simple combo box takes the whole size and answers no minimum.
  HWND simple = Wrapper("One", CBS_SIMPLE, nullptr, 8);
  RECT r;
  GetWindowRect(GetWindow(simple, GW_CHILD), &r);
  EXPECT_EQ(r.bottom - r.top, 150);
  EXPECT_EQ(SendMessage(simple, QCM_GETMINSIZE, 0, 0), 0);
}

}  // namespace
