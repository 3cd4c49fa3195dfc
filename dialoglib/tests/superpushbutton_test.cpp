// The super push button: its state text, the pictures and labels it shows,
// the numbered states and groups, its messages and what it accepts of them.
#include "dialoglib/superpushbutton.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "dialoglib/tests/dialog_fixture.h"

namespace {

using namespace quilmar;
using quilmartest::DialogTest;

TEST(StateText, EntriesAndTheirFallbacks) {
  std::vector<StateEntry> e = ParseStateText("U#0;d#1:Off;s12:twelve#4;Px#9;S:none;I");
  ASSERT_EQ(e.size(), 4u);  // "Px" and "S" without a number are no entries
  EXPECT_EQ(e[0].key, 'U');
  EXPECT_EQ(e[0].picture, 0);
  EXPECT_FALSE(e[0].hasLabel);
  EXPECT_EQ(e[1].key, 'D');
  EXPECT_EQ(e[1].label, "Off");
  EXPECT_EQ(e[2].key, 'S');
  EXPECT_EQ(e[2].number, 12);
  EXPECT_EQ(e[2].label, "twelve");
  EXPECT_EQ(e[2].picture, 4);
  EXPECT_EQ(e[3].key, 'I');
  EXPECT_EQ(e[3].picture, -1);

  // The results point into the vector, so it must outlive them and stay unchanged.
  EXPECT_EQ(LookupEntry(e, 'D'), &e[1]);
  EXPECT_EQ(LookupEntry(e, 'P'), &e[0]);      // pressed falls back to up
  EXPECT_EQ(LookupEntry(e, 'P', 12), &e[2]);  // with a state number, to it first
  EXPECT_EQ(LookupEntry(e, 'S', 2), &e[0]);   // a missing state: up
  std::vector<StateEntry> noUp = ParseStateText("D#1;S2#3");
  EXPECT_EQ(LookupEntry(noUp, 'P'), &noUp[0]);  // no up entry: the first
  EXPECT_EQ(LookupEntry(ParseStateText(""), 'U'), nullptr);
}

TEST(StateText, EditingAnEntry) {
  // setLabel chooses the half that is edited. When it is true, a null label removes the label and
  // the picture stays, despite the -1. When it is false, -1 removes the picture and the label
  // stays. A changed entry is written with its label first, so D#1:Off becomes D:Off. Removing a
  // label from an entry that does not exist adds none.
  struct Case {
    const char* text;
    char key;
    int number;
    const char* label;
    bool setLabel;
    int picture;
    const char* result;
  } cases[] = {
      {"U#0;D#1", 'S', 2, nullptr, false, 3, "U#0;D#1;S2#3"},
      {"U#0;D#1", 'U', 0, "Go", true, -1, "U:Go#0;D#1"},
      {"U:Go#0;D#1", 'U', 0, "Stop", true, -1, "U:Stop#0;D#1"},
      {"U:Go#0;D#1", 'U', 0, nullptr, true, -1, "U#0;D#1"},
      {"U#0;D#1", 'D', 0, nullptr, false, 12, "U#0;D#12"},
      {"U#0;D#1:Off", 'D', 0, nullptr, false, -1, "U#0;D:Off"},
      {"U#0", 'P', 0, "In", true, -1, "U#0;P:In"},
      {"U#0", 'P', 0, nullptr, true, -1, "U#0"},
      {"", 'U', 0, "First", true, -1, "U:First"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(EditStateText(c.text, c.key, c.number, c.label, c.setLabel, c.picture), c.result)
        << c.text;
}

// Passed as the creation data, so the order and sizes of the fields matter: five words, two bytes
// and a word, 14 bytes without padding.
struct ButtonData {
  uint16_t stateCount, kind, id, cellWidth, cellHeight;
  uint8_t row, column;
  uint16_t word;
};

class SuperButtonTest : public DialogTest {
 protected:
  void SetUp() override {
    DialogTest::SetUp();
    m_owner = Top(40, 40, 400, 300);
    testkit::PumpMessages();
  }
  HWND Button(const char* text, DWORD style, const ButtonData* data, int cx = 40, int cy = 30,
              int x = 10) {
    return CreateWindow("QUILMAR:SUPERPUSHBTN", text, WS_CHILD | WS_VISIBLE | style, x, 10, cx, cy,
                        m_owner, HMENU(7), Self(), const_cast<ButtonData*>(data));
  }
  // Reads the middle pixel, which lies in the picture when a button shows a picture and no label.
  static COLORREF Centre(HWND h) {
    RECT r;
    GetClientRect(h, &r);
    HDC dc = GetDC(h);
    COLORREF c = GetPixel(dc, r.right / 2, r.bottom / 2);
    ReleaseDC(h, dc);
    return c;
  }
  static std::string Text(HWND h) {
    char t[128] = {};
    GetWindowText(h, t, sizeof t);
    return t;
  }
  HWND m_owner = 0;
};

TEST_F(SuperButtonTest, ShowsTheCellOfItsStateEntry) {
  // Cells of 16 by 16 pixels from picture 1100, starting at row 0 and column 0. Judging by the
  // colours expected below, cell 0 is red, cell 1 green and cell 2 blue.
  const ButtonData cells{0, 4, 1100, 16, 16, 0, 0, 0};
  HWND b = Button("U#0;D#1", SPB_NOPADDING, &cells);
  ASSERT_TRUE(b);
  testkit::PumpMessages();
  EXPECT_EQ(Centre(b), RGB(255, 0, 0));
  SendMessage(b, WM_USER + 3, 1, 0);  // pressed: no entry, so the up one
  testkit::PumpMessages();
  EXPECT_EQ(Centre(b), RGB(255, 0, 0));
  SendMessage(b, WM_USER + 3, 0, 0);
  EnableWindow(b, FALSE);
  testkit::PumpMessages();
  EXPECT_EQ(Centre(b), RGB(0, 160, 0));
  // The first column moves the cells along the strip.
  EnableWindow(b, TRUE);
  // Picture 0 is now counted from column 2, which gives the blue cell.
  SendMessage(b, SPBM_SETCOLUMN, 2, 0);
  testkit::PumpMessages();
  EXPECT_EQ(Centre(b), RGB(0, 0, 255));
  // Index 3 is the disabled entry, whose number stays as written in the text whatever the first
  // column is. Index 2, pressed, has no entry and gives -1; unlike drawing, this query does not
  // fall back to up.
  EXPECT_EQ(SendMessage(b, SPBM_GETPICTURE, 3, 0), 1);
  EXPECT_EQ(SendMessage(b, SPBM_GETPICTURE, 2, 0), -1);
}

TEST_F(SuperButtonTest, NumberedStatesCycle) {
  // Three numbered states besides up, so firing runs through 1, 2 and 3 and then returns to 0.
  const ButtonData three{3, 0, 0, 0, 0, 0, 0, 0};
  HWND b = Button("U:0;S1:1;S2:2;S3:3", SPB_MULTISTATE, &three);
  std::vector<LRESULT> states;
  for (int i = 0; i < 5; ++i) {
    // WM_USER + 99 fires the button as a click would, and WM_USER + 0 reads its state.
    SendMessage(b, WM_USER + 99, 0, 0);
    states.push_back(SendMessage(b, WM_USER + 0, 0, 0));
  }
  EXPECT_EQ(states, (std::vector<LRESULT>{1, 2, 3, 0, 1}));
  // With this style the button does not call itself a push button, so a dialog will not make it
  // the default.
  EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON);
  // Without the multi-state style a firing steps nothing.
  HWND plain = Button("U:0", 0, &three, 40, 30, 60);
  SendMessage(plain, WM_USER + 99, 0, 0);
  EXPECT_EQ(SendMessage(plain, WM_USER + 0, 0, 0), 0);
  EXPECT_EQ(SendMessage(plain, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_UNDEFPUSHBUTTON);
}

TEST_F(DialogTest, GroupButtonsNeverStepBackToUpAndTurnEachOtherOff) {
  HWND dialog = Create(Top(), 92);
  ASSERT_TRUE(dialog);
  HWND a = GetDlgItem(dialog, 921), b = GetDlgItem(dialog, 922), c = GetDlgItem(dialog, 923),
       outside = GetDlgItem(dialog, 924);
  auto state = [](HWND h) { return SendMessage(h, WM_USER + 0, 0, 0); };
  // Gives b a state for the first firing of a to turn off. The button outside the group gets one
  // as well, and has to keep it.
  SendMessage(b, WM_USER + 1, 2, 0);
  SendMessage(outside, WM_USER + 1, 3, 0);
  std::vector<LRESULT> states;
  for (int i = 0; i < 4; ++i) {
    SendMessage(a, WM_USER + 99, 0, 0);
    states.push_back(state(a));
    EXPECT_EQ(state(b), 0);
    EXPECT_EQ(state(c), 0);
  }
  // After state 3 a group button goes on with 1, where a button of no group would go to 0.
  EXPECT_EQ(states, (std::vector<LRESULT>{1, 2, 3, 1}));
  EXPECT_EQ(state(outside), 3);
  // Setting a state turns the others off as well.
  SendMessage(c, WM_USER + 1, 2, 0);
  EXPECT_EQ(state(a), 0);
  DestroyWindow(dialog);
}

TEST_F(SuperButtonTest, StateMessagesEditTheText) {
  const ButtonData three{3, 0, 0, 0, 0, 0, 0, 0};
  HWND b = Button("U#0;D#1", SPB_MULTISTATE, &three);
  // Index 6 stands for state 2. It has no entry yet, so one is added at the end of the text.
  EXPECT_EQ(SendMessage(b, SPBM_SETPICTURE, 6, 3), 1);
  EXPECT_EQ(Text(b), "U#0;D#1;S2#3");
  EXPECT_EQ(SendMessage(b, SPBM_GETPICTURE, 6, 0), 3);
  EXPECT_EQ(SendMessage(b, SPBM_SETPICTURE, 8, 3), 0);  // past state 3: ignored
  EXPECT_EQ(SendMessage(b, SPBM_SETPICTURE, 0, 3), 0);
  EXPECT_EQ(SendMessage(b, SPBM_SETLABEL, 1, LPARAM("Go")), 1);
  EXPECT_EQ(Text(b), "U:Go#0;D#1;S2#3");
  // Labels holding a separator would split the list: refused.
  EXPECT_EQ(SendMessage(b, SPBM_SETLABEL, 1, LPARAM("a;D:x")), 0);
  // In the text, a#5 would be read back as the label a with picture 5.
  EXPECT_EQ(SendMessage(b, SPBM_SETLABEL, 1, LPARAM("a#5")), 0);
  EXPECT_EQ(Text(b), "U:Go#0;D#1;S2#3");
  EXPECT_EQ(SendMessage(b, SPBM_GETLABELLENGTH, 1, 0), 2);
  char label[8] = {};
  EXPECT_EQ(SendMessage(b, SPBM_GETLABEL, 1, LPARAM(label)), 2);
  EXPECT_STREQ(label, "Go");
  // Pressed has no entry, so the length is 0 and the buffer gets an empty string in place of the
  // old "Go".
  EXPECT_EQ(SendMessage(b, SPBM_GETLABEL, 2, LPARAM(label)), 0);
  EXPECT_STREQ(label, "");
  // A null label removes the label and leaves the picture.
  EXPECT_EQ(SendMessage(b, SPBM_SETLABEL, 1, 0), 1);
  EXPECT_EQ(Text(b), "U#0;D#1;S2#3");

  // A label copy holds at most 255 characters and the NUL.
  SetWindowText(b, ("U:" + std::string(300, 'a')).c_str());
  EXPECT_EQ(SendMessage(b, SPBM_GETLABELLENGTH, 1, 0), kMaxLabel);
  std::vector<char> buffer(300, 'x');
  EXPECT_EQ(SendMessage(b, SPBM_GETLABEL, 1, LPARAM(buffer.data())), kMaxLabel);
  EXPECT_EQ(std::strlen(buffer.data()), size_t(kMaxLabel));
  // The characters fill indexes 0 to 254 and the NUL is at 255, so index 256 must be untouched.
  EXPECT_EQ(buffer[kMaxLabel + 1], 'x');
}

TEST_F(SuperButtonTest, TheLastFiringAndTheStyleTheDialogSets) {
  HWND b = Button("U:Go", SPB_DEFAULT | SPB_GROUP | SPB_MULTISTATE | 0x0300, nullptr);
  testkit::PumpMessages();
  POINT p = testkit::ClientPoint(b, 10, 10);
  testkit::Click(p.x, p.y, 1);
  testkit::PumpMessages();
  // The message answers whether the last firing was of the kind asked about, here 2. It does not
  // return the kind, and 17 is not taken for 1.
  EXPECT_EQ(SendMessage(b, SPBM_LASTFIRING, 2, 0), 1);
  EXPECT_EQ(SendMessage(b, SPBM_LASTFIRING, 1, 0), 0);
  EXPECT_EQ(SendMessage(b, SPBM_LASTFIRING, 17, 0), 0);
  const quilmartest::Sent* clicked = quilmartest::LastSent(m_owner, WM_COMMAND);
  ASSERT_NE(clicked, nullptr);
  EXPECT_EQ(HIWORD(clicked->lp), 0);
  EXPECT_EQ(SendMessage(b, WM_GETDLGCODE, 0, 0), DLGC_BUTTON | DLGC_DEFPUSHBUTTON);
  // BM_SETSTYLE changes the default-button bit and nothing else.
  SendMessage(b, WM_USER + 4, 0, 1);
  // The low word holds the control's own style bits; the mask drops WS_CHILD and the other window
  // styles.
  EXPECT_EQ(GetWindowLong(b, GWL_STYLE) & 0xFFFF, SPB_GROUP | SPB_MULTISTATE | 0x0300);
  // Every bit is offered, yet only the default bit may come on.
  SendMessage(b, WM_USER + 4, 0xFFFF, 1);
  EXPECT_EQ(GetWindowLong(b, GWL_STYLE) & 0xFFFF,
            SPB_DEFAULT | SPB_GROUP | SPB_MULTISTATE | 0x0300);
}

TEST_F(SuperButtonTest, OwnerDrawnButtonsAskTheParent) {
  HWND b = Button("U:x", SPB_OWNERDRAW, nullptr);
  // Clears any WM_DRAWITEM from the button's creation, so the one found below comes from this
  // repaint.
  quilmartest::SentLog().clear();
  InvalidateRect(b, nullptr, TRUE);
  // InvalidateRect only marks the area; the paint that asks the parent comes with the pumping.
  testkit::PumpMessages();
  const quilmartest::Sent* draw = quilmartest::LastSent(m_owner, WM_DRAWITEM);
  ASSERT_NE(draw, nullptr);
  // The control id given at creation.
  EXPECT_EQ(draw->wp, 7);
}

TEST_F(SuperButtonTest, TheMinimumSizeHoldsTheLargestStateAndTheFace) {
  // The button shows "Hi", but the size must also hold the wider "Disabled", so that a change of
  // state does not outgrow it.
  HWND b = Button("U:Hi;D:Disabled", 0, nullptr);
  HDC dc = GetDC(b);
  SIZE text{};
  // Measured in the DC's default font, as the button has been given no other.
  GetTextExtentPoint(dc, "Disabled", 8, &text);
  ReleaseDC(b, dc);
  // The block pads 4 and 2 border units; the face adds its frame, a two-pixel
  // bevel and a pixel each side.
  EXPECT_EQ(SendMessage(b, QCM_GETMINSIZE, 0, 0), MAKELONG(text.cx + 4 + 8, text.cy + 2 + 8));
}

}  // namespace
