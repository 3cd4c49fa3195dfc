// The Transform dialog in the started program: the Change menu's commands open it on their
// page, a step built on a page is applied to the selection as one undo step, and the Copies
// field decides over Group Copies.
#include "app/transformdialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/arrangecommands.h"
#include "app/editoperations.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "dialogs/captionbutton.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "foundation/statecontext.h"
#include "foundation/upcalls.h"
#include "geometry/transform.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

std::string Text(HWND window) {
  char text[64] = "";
  GetWindowText(window, text, sizeof text);
  return text;
}

int g_messages = 0;
int16_t CountMessage(const char*, int16_t, uint16_t, HWND) {
  ++g_messages;
  return IDOK;
}

class TransformDialogTest : public NewDrawingTest {
 protected:
  void SetUp() override {
    g_messages = 0;
    // The kept steps are the program's: each test starts without any.
    dialogs::TransformStepList().clear();
    foundation::Upcalls calls = foundation::GetUpcalls();
    calls.messageBox = &CountMessage;
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
    NewDrawingTest::SetUp();
  }
  void TearDown() override {
    // The Copies value is kept for the next opening: the next test starts without copies.
    if (GetTransformDialog()) {
      if (GetTransformDialog()->m_hWnd) Press(GetTransformDialog()->m_hWnd, IDCANCEL);
      if (const HWND dialog = Open(CMD_TRANSFORM_MOVE)) {
        SetDlgItemText(dialog, XFDLG_COPIES, "0");
        SettleForTests();
        Press(dialog, IDCANCEL);
      }
    }
    NewDrawingTest::TearDown();
    dialogs::TransformStepList().clear();
    m_upcalls.reset();
  }
  const document::CSymbol* AddSelected(geometry::BoundsL r) {
    auto* s = new document::CGroupSymbol(new document::CRectShape(r));
    view->Page()->LayerAt(0)->Symbols().InsertSharedInList(nullptr, s);
    ToggleSymbolSelection(*view, 0, s, view->Page()->LayerAt(0));
    view->selection.Commit();
    foundation::SelectionStateContext().NotifyChange(nullptr);
    return s;
  }
  HWND Open(uint16_t command) {
    SendMessage(frame, WM_COMMAND, command, MAKELONG(0, 1));
    SettleForTests();
    CTransformDialog* dialog = GetTransformDialog();
    return dialog && IsWindow(dialog->m_hWnd) ? dialog->m_hWnd : HWND(0);
  }
  static HWND PageOf(HWND dialog, int16_t kind) {
    return GetDlgItem(dialog, uint16_t(XFDLG_FIRST_PAGE + kind));
  }
  static void Press(HWND dialog, uint16_t id) {
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(GetDlgItem(dialog, id), BN_CLICKED));
    SettleForTests();
  }
  static std::string LastLine(HWND dialog) {
    const HWND list = GetDlgItem(dialog, XFDLG_LIST);
    const auto n = int(SendMessage(list, LB_GETCOUNT, 0, 0));
    char text[128] = "";
    if (n > 0) SendMessage(list, LB_GETTEXT, WPARAM(n - 1), LPARAM(text));
    return text;
  }
  document::SymbolList& Symbols() { return view->Page()->LayerAt(0)->Symbols(); }
  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
};

TEST_F(TransformDialogTest, RotateOpensOnItsPageAndApplyTurnsTheSelectionAsOneStep) {
  const geometry::BoundsL r{0, 0, 4000, 2000};
  AddSelected(r);
  const HWND dialog = Open(345);
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(IsWindowVisible(PageOf(dialog, dialogs::TRANSFORM_ROTATE)));
  EXPECT_FALSE(IsWindowVisible(PageOf(dialog, dialogs::TRANSFORM_MOVE)));
  EXPECT_EQ(LastLine(dialog), "<Rotate in progress.>");
  // The pivot is the origin every page starts with.
  EXPECT_EQ(SendDlgItemMessage(dialog, XFDLG_ORIGIN, CB_GETCURSEL, 0, 0), 9);
  SetDlgItemText(PageOf(dialog, dialogs::TRANSFORM_ROTATE), XFDLG_ROTATE_ANGLE, "90");
  SettleForTests();

  RECT w;
  GetWindowRect(dialog, &w);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(w),
                                          INKSTRA_TEST_DATA + "/attrdialogs/transform.png"),
            "");

  Press(dialog, IDOK);
  const geometry::BoundsL turned = document::GetFirst(view->selection)->GetBounds();
  EXPECT_NEAR(turned.right - turned.left, 2000, 2);
  EXPECT_NEAR(turned.bottom - turned.top, 4000, 2);
  EXPECT_NEAR((turned.left + turned.right) / 2, 2000, 2);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_TRANSFORMATION);
  EXPECT_EQ(g_messages, 0);
  SendMessage(frame, WM_COMMAND, 512, MAKELONG(0, 1));
  SettleForTests();
  const geometry::BoundsL back = document::GetFirst(view->selection)->GetBounds();
  EXPECT_EQ(back.right - back.left, r.right - r.left);

  // Two copies, grouped: one new picture above the rectangle.
  SetDlgItemText(dialog, XFDLG_COPIES, "2");
  SettleForTests();
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, XFDLG_GROUP)));
  SendDlgItemMessage(dialog, XFDLG_GROUP, BM_SETCHECK, 1, 0);
  Press(dialog, IDOK);
  EXPECT_EQ(Symbols().GetCount(), 2u);
  EXPECT_EQ(document::GetSymbolType(document::GetFirst(view->selection)),
            document::SYMTYPE_METAFILE);
  // One copy: Group Copies cleared and off.
  SetDlgItemText(dialog, XFDLG_COPIES, "1");
  SettleForTests();
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, XFDLG_GROUP)));
  EXPECT_EQ(SendDlgItemMessage(dialog, XFDLG_GROUP, BM_GETCHECK, 0, 0), 0);
  Press(dialog, IDCANCEL);
  EXPECT_FALSE(IsWindow(dialog));
}

// Each option of the Flip page is drawn when the page is turned to: its label and mark
// show, as the other's do, whole inside the page.
TEST_F(TransformDialogTest, TheFlipPageShowsBothItsOptions) {
  AddSelected({0, 0, 4000, 2000});
  const HWND dialog = Open(342);
  ASSERT_TRUE(dialog);
  Press(dialog, uint16_t(XFDLG_FIRST_PAGE_BUTTON + int(dialogs::TRANSFORM_FLIP)));
  const HWND page = PageOf(dialog, dialogs::TRANSFORM_FLIP);
  ASSERT_TRUE(IsWindowVisible(page));
  for (uint16_t id : {XFDLG_FLIP_HORIZONTAL, XFDLG_FLIP_VERTICAL}) {
    const HWND option = GetDlgItem(page, id);
    ASSERT_TRUE(option && IsWindowVisible(option)) << id;
    RECT r;
    GetWindowRect(option, &r);
    RECT inside;
    GetClientRect(page, &inside);
    MapWindowPoints(page, 0, reinterpret_cast<POINT*>(&inside), 2);
    EXPECT_GE(r.top, inside.top) << id;
    EXPECT_LE(r.bottom, inside.bottom)
        << id << " ends " << r.bottom - inside.bottom << " px below its page";
    const platform::RgbImage image = testkit::ScreenArea(r);
    ASSERT_FALSE(image.pixels.empty()) << id;
    size_t unlike = 0;
    for (uint32_t p : image.pixels) unlike += p != image.pixels[0];
    // The label's letters and the mark's ring.
    EXPECT_GT(unlike, 40u) << id;
  }
  Press(dialog, IDCANCEL);
}

// Every page shows its controls whole inside it, from its top: none starts above the page or
// ends below it, and the first row stands at the page's margin, in either mode of Move.
TEST_F(TransformDialogTest, EveryPageHoldsItsControlsFromItsTop) {
  AddSelected({0, 0, 4000, 2000});
  const HWND dialog = Open(342);
  ASSERT_TRUE(dialog);
  for (int kind = 0; kind < 5; ++kind) {
    SCOPED_TRACE(kind);
    Press(dialog, uint16_t(XFDLG_FIRST_PAGE_BUTTON + kind));
    const HWND page = PageOf(dialog, int16_t(kind));
    ASSERT_TRUE(IsWindowVisible(page));
    RECT inside;
    GetClientRect(page, &inside);
    MapWindowPoints(page, 0, reinterpret_cast<POINT*>(&inside), 2);
    int top = inside.bottom;
    for (HWND child = GetWindow(page, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if (!IsWindowVisible(child)) continue;
      RECT r;
      GetWindowRect(child, &r);
      const int id = GetWindowWord(child, GWW_ID);
      EXPECT_GE(r.top, inside.top) << id;
      EXPECT_LE(r.bottom, inside.bottom)
          << id << " ends " << r.bottom - inside.bottom << " px below its page";
      top = std::min<int>(top, r.top);
    }
    EXPECT_LE(top - inside.top, 4) << "the first row starts " << top - inside.top << " px down";
  }
  Press(dialog, IDCANCEL);
}

// While the dialog is open its list of steps is being edited: F7 and F8 still flip and turn
// the selection, each one undo step, but leave the list as the dialog shows it. Closed, the
// dialog's steps give way to the shortcut's.
TEST_F(TransformDialogTest, FlipsAndTurnsLeaveTheStepsOfTheOpenDialogAlone) {
  AddSelected({0, 0, 1000, 500});
  HWND dialog = Open(342);
  ASSERT_TRUE(dialog);
  Press(dialog, uint16_t(XFDLG_FIRST_PAGE_BUTTON + int(dialogs::TRANSFORM_SCALE)));
  SetDlgItemText(PageOf(dialog, dialogs::TRANSFORM_SCALE), XFDLG_SCALE_H, "50");
  SettleForTests();
  Press(dialog, XFDLG_ADD);
  ASSERT_TRUE(TransformationHistoryLocked());
  const std::vector<dialogs::TransformStep> kept = dialogs::TransformStepList();
  ASSERT_EQ(kept.size(), 2u);
  const int16_t steps = document::GetActiveHistory()->Steps();
  for (const uint16_t id : {340, 354}) {
    SCOPED_TRACE(id);
    SendMessage(frame, WM_COMMAND, id, MAKELONG(0, 1));
    SettleForTests();
    EXPECT_EQ(dialogs::TransformStepList(), kept);
    EXPECT_EQ(SendDlgItemMessage(dialog, XFDLG_LIST, LB_GETCOUNT, 0, 0), 2);
  }
  EXPECT_EQ(document::GetActiveHistory()->Steps(), steps + 2);
  EXPECT_FALSE(
      geometry::IsIdentityTransformRecord(document::GetFirst(view->selection)->GetTransform()));
  Press(dialog, IDCANCEL);
  ASSERT_FALSE(TransformationHistoryLocked());
  SendMessage(frame, WM_COMMAND, 340, MAKELONG(0, 1));
  SettleForTests();
  ASSERT_EQ(dialogs::TransformStepList().size(), 1u);
  EXPECT_EQ(dialogs::TransformStepList()[0].kind, dialogs::TRANSFORM_FLIP);
}

TEST_F(TransformDialogTest, StepsAreAddedOnlyWithAnEffectAndRepeatLastShowsThem) {
  AddSelected({0, 0, 1000, 1000});
  // Repeat Last without kept steps: the Move page.
  HWND dialog = Open(315);
  ASSERT_TRUE(dialog);
  EXPECT_TRUE(IsWindowVisible(PageOf(dialog, dialogs::TRANSFORM_MOVE)));
  // Scale at 100 % both ways changes nothing: Add adds nothing.
  Press(dialog, uint16_t(XFDLG_FIRST_PAGE_BUTTON + int(dialogs::TRANSFORM_SCALE)));
  Press(dialog, XFDLG_ADD);
  EXPECT_EQ(SendDlgItemMessage(dialog, XFDLG_LIST, LB_GETCOUNT, 0, 0), 1);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, XFDLG_DELETE)));
  SetDlgItemText(PageOf(dialog, dialogs::TRANSFORM_SCALE), XFDLG_SCALE_H, "50");
  SettleForTests();
  // Proportional: the vertical percentage follows.
  EXPECT_EQ(GetDlgItemInt(PageOf(dialog, dialogs::TRANSFORM_SCALE), XFDLG_SCALE_V, nullptr, FALSE),
            50u);
  Press(dialog, XFDLG_ADD);
  ASSERT_EQ(SendDlgItemMessage(dialog, XFDLG_LIST, LB_GETCOUNT, 0, 0), 2);
  char text[128] = "";
  SendDlgItemMessage(dialog, XFDLG_LIST, LB_GETTEXT, 0, LPARAM(text));
  EXPECT_STREQ(text, "Scale (50%,50%)");
  EXPECT_EQ(LastLine(dialog), "<Scale in progress.>");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, XFDLG_DELETE)));
  Press(dialog, IDOK);
  const geometry::BoundsL half = document::GetFirst(view->selection)->GetBounds();
  EXPECT_NEAR(half.right - half.left, 500, 2);
  Press(dialog, IDCANCEL);
  // Repeat Last: the kept step above the one in progress.
  dialog = Open(315);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(SendDlgItemMessage(dialog, XFDLG_LIST, LB_GETCOUNT, 0, 0), 2);
  Press(dialog, IDCANCEL);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// The Move page in polar mode: 1 in at 90 degrees moves straight down by 1 in; the switch
// converts the fields both ways, truncating (back to polar the angle reads 89.9).
TEST_F(TransformDialogTest, APolarMoveConvertsTheFieldsTruncatingAndMovesByDistanceAndAngle) {
  const geometry::BoundsL r{0, 0, 1000, 1000};
  AddSelected(r);
  const HWND dialog = Open(342);
  ASSERT_TRUE(dialog);
  const HWND page = PageOf(dialog, dialogs::TRANSFORM_MOVE);
  const auto pressSwitch = [&] {
    SendMessage(page, WM_COMMAND, XFDLG_MOVE_SWITCH,
                MAKELONG(GetDlgItem(page, XFDLG_MOVE_SWITCH), BN_CLICKED));
    SettleForTests();
  };
  const auto type = [&](uint16_t id, const char* text) {
    SetFocus(GetDlgItem(page, id));
    SetDlgItemText(page, id, text);
    SetFocus(GetDlgItem(dialog, XFDLG_LIST));
    SettleForTests();
  };
  const auto text = [&](uint16_t id) {
    char t[64] = "";
    GetDlgItemText(page, id, t, sizeof t);
    return std::string(t);
  };
  EXPECT_TRUE(GetTransformDialog()->MoveCartesian());
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, XFDLG_MOVE_H)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, XFDLG_MOVE_DISTANCE)));
  pressSwitch();
  ASSERT_FALSE(GetTransformDialog()->MoveCartesian());
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(page, XFDLG_MOVE_H)));
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(page, XFDLG_MOVE_DISTANCE)));
  type(XFDLG_MOVE_DISTANCE, "1 in");
  type(XFDLG_MOVE_ANGLE, "90");
  EXPECT_EQ(LastLine(dialog), "<Move in progress.>");
  Press(dialog, IDOK);
  const geometry::BoundsL moved = document::GetFirst(view->selection)->GetBounds();
  EXPECT_NEAR(moved.left, r.left, 1);
  EXPECT_NEAR(moved.top, r.top + 25400, 1);
  // To Cartesian: 0 and 1 in; back to polar: 1 in at 89.9 degrees.
  pressSwitch();
  EXPECT_EQ(text(XFDLG_MOVE_H), "0.00 in");
  EXPECT_EQ(text(XFDLG_MOVE_V), "1.00 in");
  pressSwitch();
  EXPECT_EQ(text(XFDLG_MOVE_DISTANCE), "1.00 in");
  EXPECT_EQ(text(XFDLG_MOVE_ANGLE), "89.9");
  Press(dialog, IDCANCEL);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// The caption button hides the list of steps and shows it again; the dialog takes the size
// of what it shows, and the choice is kept for the next opening.
TEST_F(TransformDialogTest, TheMovePagesUnitButtonOffersTheSwitchToPolarAndBack) {
  const HWND dialog = Open(342);
  ASSERT_TRUE(dialog);
  const HWND page = PageOf(dialog, dialogs::TRANSFORM_MOVE);
  const HWND button = GetDlgItem(page, XFDLG_MOVE_UNITS);
  ASSERT_TRUE(button);
  EXPECT_EQ(Text(button), "in") << "the unit in force, not the template's text";
  // The menu's last item is the switch; its mnemonic chooses it.
  for (bool cartesian : {false, true}) {
    testkit::KeyPress(cartesian ? 'N' : 'R');
    SendMessage(page, WM_COMMAND, XFDLG_MOVE_UNITS, MAKELONG(button, BN_CLICKED));
    SettleForTests();
    EXPECT_EQ(GetTransformDialog()->MoveCartesian(), cartesian);
  }
  Press(dialog, IDCANCEL);
}

TEST_F(TransformDialogTest, TheCaptionButtonHidesAndShowsTheListOfSteps) {
  AddSelected({0, 0, 1000, 1000});
  HWND dialog = Open(345);
  ASSERT_TRUE(dialog);
  ASSERT_TRUE(CTransformDialog::ListPanelShown());
  RECT shown, hidden;
  GetWindowRect(dialog, &shown);
  ASSERT_EQ(dialogs::PressCaptionButton(XFDLG_LIST_TOGGLE, *GetTransformDialog()), 1);
  SettleForTests();
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, XFDLG_LIST)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, XFDLG_ADD)));
  GetWindowRect(dialog, &hidden);
  EXPECT_LT(hidden.bottom - hidden.top, shown.bottom - shown.top);
  Press(dialog, IDCANCEL);
  dialog = Open(345);
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, XFDLG_LIST)));
  ASSERT_EQ(dialogs::PressCaptionButton(XFDLG_LIST_TOGGLE, *GetTransformDialog()), 1);
  SettleForTests();
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, XFDLG_LIST)));
  EXPECT_TRUE(CTransformDialog::ListPanelShown());
  Press(dialog, IDCANCEL);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

bool SameImage(const platform::RgbImage& a, const platform::RgbImage& b) {
  return a.width == b.width && a.height == b.height && a.pixels == b.pixels;
}

// While the dialog is open the view shows the selection's frame as the steps leave it (one
// frame in place, the first and last copies with Copies), inverted; closing takes it off
// pixel for pixel.
TEST_F(TransformDialogTest, ApplyAndThePreviewFollowTheSelectionWhileTheDialogIsOpen) {
  const HWND dialog = Open(345);
  ASSERT_TRUE(dialog);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
  SetDlgItemText(PageOf(dialog, dialogs::TRANSFORM_ROTATE), XFDLG_ROTATE_ANGLE, "30");
  SettleForTests();
  CTransformDialog* object = GetTransformDialog();
  EXPECT_FALSE(object->PreviewShown());
  AddSelected({20000, 20000, 120000, 70000});
  SettleForTests();
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
  EXPECT_TRUE(object->PreviewShown());
  view->selection.Clear();
  foundation::SelectionStateContext().NotifyChange(nullptr);
  SettleForTests();
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
  EXPECT_FALSE(object->PreviewShown());
  Press(dialog, IDCANCEL);
}

TEST_F(TransformDialogTest, TheViewPreviewsTheStepsAndClosingErasesThePreview) {
  AddSelected({20000, 20000, 120000, 70000});
  InvalidateRect(view->m_hWnd, nullptr, TRUE);
  UpdateWindow(view->m_hWnd);
  SettleForTests();
  RECT area;
  GetWindowRect(view->m_hWnd, &area);
  const platform::RgbImage before = testkit::ScreenArea(area);
  const HWND dialog = Open(345);
  ASSERT_TRUE(dialog);
  SetDlgItemText(PageOf(dialog, dialogs::TRANSFORM_ROTATE), XFDLG_ROTATE_ANGLE, "30");
  SettleForTests();
  CTransformDialog* object = GetTransformDialog();
  EXPECT_TRUE(object->PreviewShown());
  EXPECT_EQ(object->PreviewFrameCount(), 1u);
  const platform::RgbImage shown = testkit::ScreenArea(area);
  EXPECT_FALSE(SameImage(shown, before));
  // A repaint of the view keeps the preview as it is.
  InvalidateRect(view->m_hWnd, nullptr, TRUE);
  UpdateWindow(view->m_hWnd);
  SettleForTests();
  EXPECT_TRUE(SameImage(testkit::ScreenArea(area), shown));
  const struct {
    const char* copies;
    size_t frames;
  } cases[] = {{"3", 3u}, {"20", 10u}, {"0", 1u}};
  for (const auto& c : cases) {
    SetDlgItemText(dialog, XFDLG_COPIES, c.copies);
    SettleForTests();
    EXPECT_EQ(object->PreviewFrameCount(), c.frames) << c.copies;
  }
  EXPECT_TRUE(SameImage(testkit::ScreenArea(area), shown));
  Press(dialog, IDCANCEL);
  EXPECT_TRUE(SameImage(testkit::ScreenArea(area), before));
}

// The Copies value and the Group Copies check the user left are there at the next opening.
TEST_F(TransformDialogTest, CopiesAndGroupCopiesAreKeptForTheNextOpening) {
  HWND dialog = Open(342);
  ASSERT_TRUE(dialog);
  char text[16] = "";
  GetDlgItemText(dialog, XFDLG_COPIES, text, sizeof text);
  EXPECT_STREQ(text, "0");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, XFDLG_GROUP)));
  SetDlgItemText(dialog, XFDLG_COPIES, "4");
  SettleForTests();
  SendDlgItemMessage(dialog, XFDLG_GROUP, BM_SETCHECK, 1, 0);
  Press(dialog, IDCANCEL);
  dialog = Open(343);
  ASSERT_TRUE(dialog);
  GetDlgItemText(dialog, XFDLG_COPIES, text, sizeof text);
  EXPECT_STREQ(text, "4");
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, XFDLG_GROUP)));
  EXPECT_EQ(SendDlgItemMessage(dialog, XFDLG_GROUP, BM_GETCHECK, 0, 0), 1);
  // Unchecked with one copy: the box is off and disabled, and stays unchecked once enabled.
  SendDlgItemMessage(dialog, XFDLG_GROUP, BM_SETCHECK, 0, 0);
  SetDlgItemText(dialog, XFDLG_COPIES, "1");
  SettleForTests();
  Press(dialog, IDCANCEL);
  dialog = Open(343);
  ASSERT_TRUE(dialog);
  GetDlgItemText(dialog, XFDLG_COPIES, text, sizeof text);
  EXPECT_STREQ(text, "1");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, XFDLG_GROUP)));
  SetDlgItemText(dialog, XFDLG_COPIES, "2");
  SettleForTests();
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, XFDLG_GROUP)));
  EXPECT_EQ(SendDlgItemMessage(dialog, XFDLG_GROUP, BM_GETCHECK, 0, 0), 0);
  Press(dialog, IDCANCEL);
}

// The pivot is marked in the view only while "Pivot point" is the origin and the dialog is the
// active window; the mark leaves the screen with the dialog.
TEST_F(TransformDialogTest, ThePivotMarkShowsWhilePivotPointIsTheOriginOfTheActiveDialog) {
  AddSelected({20000, 20000, 120000, 70000});
  InvalidateRect(view->m_hWnd, nullptr, TRUE);
  UpdateWindow(view->m_hWnd);
  SettleForTests();
  RECT area;
  GetWindowRect(view->m_hWnd, &area);
  const platform::RgbImage before = testkit::ScreenArea(area);
  const HWND dialog = Open(345);
  ASSERT_TRUE(dialog);
  // In the screen's corner, away from the selection and its pivot in the middle of the view.
  SetWindowPos(dialog, 0, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  SetActiveWindow(dialog);
  SettleForTests();
  CTransformDialog* object = GetTransformDialog();
  ASSERT_EQ(SendDlgItemMessage(dialog, XFDLG_ORIGIN, CB_GETCURSEL, 0, 0), dialogs::kPivotOrigin);
  EXPECT_TRUE(object->PivotMarkShown());
  EXPECT_EQ(object->PivotMarkPoint().x, 70000);
  EXPECT_EQ(object->PivotMarkPoint().y, 45000);
  const platform::RgbImage marked = testkit::ScreenArea(area);
  EXPECT_FALSE(SameImage(marked, before));
  const auto chooseOrigin = [&](int origin) {
    SendDlgItemMessage(dialog, XFDLG_ORIGIN, CB_SETCURSEL, WPARAM(origin), 0);
    SendMessage(dialog, WM_COMMAND, XFDLG_ORIGIN,
                MAKELONG(GetDlgItem(dialog, XFDLG_ORIGIN), CBN_SELCHANGE));
    SettleForTests();
  };
  chooseOrigin(1);
  EXPECT_FALSE(object->PivotMarkShown());
  const platform::RgbImage unmarked = testkit::ScreenArea(area);
  EXPECT_FALSE(SameImage(unmarked, marked));
  chooseOrigin(dialogs::kPivotOrigin);
  EXPECT_TRUE(object->PivotMarkShown());
  EXPECT_TRUE(SameImage(testkit::ScreenArea(area), marked));
  // Another window made active takes the mark away, the dialog's activation brings it back.
  SetActiveWindow(frame);
  SettleForTests();
  EXPECT_FALSE(object->PivotMarkShown());
  EXPECT_FALSE(SameImage(testkit::ScreenArea(area), marked));
  SetActiveWindow(dialog);
  SettleForTests();
  EXPECT_TRUE(object->PivotMarkShown());
  // A repaint keeps it, closing erases it.
  InvalidateRect(view->m_hWnd, nullptr, TRUE);
  UpdateWindow(view->m_hWnd);
  SettleForTests();
  EXPECT_TRUE(SameImage(testkit::ScreenArea(area), marked));
  Press(dialog, IDCANCEL);
  EXPECT_TRUE(SameImage(testkit::ScreenArea(area), before));
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// The dials of the Rotate, Flip and Skew pages turn with their angles and the angles with them.
TEST_F(TransformDialogTest, TheAngleDialsAndFieldsFollowEachOther) {
  AddSelected({0, 0, 1000, 1000});
  const HWND dialog = Open(345);
  ASSERT_TRUE(dialog);
  constexpr UINT kGet = WM_USER + 600, kSet = WM_USER + 601;
  const struct {
    int16_t kind;
    uint16_t dial, field;
    const char* typed;
    int dialShows;
    int turnedTo;
    const char* fieldShows;
  } cases[] = {
      {dialogs::TRANSFORM_ROTATE, XFDLG_ROTATE_DIAL, XFDLG_ROTATE_ANGLE, "-90", 270, 45, "45"},
      {dialogs::TRANSFORM_FLIP, XFDLG_FLIP_DIAL, XFDLG_FLIP_ANGLE, "30", 30, 200, "20"},
      {dialogs::TRANSFORM_SKEW, XFDLG_SKEW_V_DIAL, XFDLG_SKEW_V, "-30", 330, 300, "-60"},
      {dialogs::TRANSFORM_SKEW, XFDLG_SKEW_H_DIAL, XFDLG_SKEW_H, "10", 10, 120, "89"},
  };
  for (const auto& c : cases) {
    Press(dialog, uint16_t(XFDLG_FIRST_PAGE_BUTTON + c.kind));
    const HWND page = PageOf(dialog, c.kind);
    SetDlgItemText(page, c.field, c.typed);
    SettleForTests();
    EXPECT_EQ(SendDlgItemMessage(page, c.dial, kGet, 0, 0), c.dialShows) << c.kind;
    SendDlgItemMessage(page, c.dial, kSet, WPARAM(c.turnedTo), 0);
    SendMessage(page, WM_COMMAND, c.dial, MAKELONG(GetDlgItem(page, c.dial), 1));
    SettleForTests();
    char text[16] = "";
    GetDlgItemText(page, c.field, text, sizeof text);
    EXPECT_STREQ(text, c.fieldShows) << c.kind;
  }
  Press(dialog, IDCANCEL);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// Three kept steps above the one in progress; Copies back above 1 gives Group Copies its
// check again; Empty leaves only the step in progress.
TEST_F(TransformDialogTest, ThreeKeptStepsAreListedAndEmptyLeavesTheOneInProgress) {
  AddSelected({0, 0, 1000, 1000});
  const HWND dialog = Open(342);
  ASSERT_TRUE(dialog);
  const auto type = [&](int16_t kind, uint16_t id, const char* text) {
    Press(dialog, uint16_t(XFDLG_FIRST_PAGE_BUTTON + kind));
    const HWND page = PageOf(dialog, kind);
    SetFocus(GetDlgItem(page, id));
    SetDlgItemText(page, id, text);
    SetFocus(GetDlgItem(dialog, XFDLG_LIST));
    SettleForTests();
  };
  type(dialogs::TRANSFORM_MOVE, XFDLG_MOVE_H, "1 in");
  Press(dialog, XFDLG_ADD);
  type(dialogs::TRANSFORM_SCALE, XFDLG_SCALE_H, "50");
  Press(dialog, XFDLG_ADD);
  type(dialogs::TRANSFORM_ROTATE, XFDLG_ROTATE_ANGLE, "45");
  Press(dialog, XFDLG_ADD);
  ASSERT_EQ(SendDlgItemMessage(dialog, XFDLG_LIST, LB_GETCOUNT, 0, 0), 4);
  EXPECT_EQ(LastLine(dialog), "<Rotate in progress.>");
  SetDlgItemText(dialog, XFDLG_COPIES, "2");
  SettleForTests();
  SendDlgItemMessage(dialog, XFDLG_GROUP, BM_SETCHECK, 1, 0);
  SendMessage(dialog, WM_COMMAND, XFDLG_GROUP,
              MAKELONG(GetDlgItem(dialog, XFDLG_GROUP), BN_CLICKED));
  SettleForTests();

  RECT w;
  GetWindowRect(dialog, &w);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(w),
                                          INKSTRA_TEST_DATA + "/dialogs/transform_steps.png"),
            "");

  SetDlgItemText(dialog, XFDLG_COPIES, "1");
  SettleForTests();
  EXPECT_EQ(SendDlgItemMessage(dialog, XFDLG_GROUP, BM_GETCHECK, 0, 0), 0);
  SetDlgItemText(dialog, XFDLG_COPIES, "3");
  SettleForTests();
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, XFDLG_GROUP)));
  EXPECT_EQ(SendDlgItemMessage(dialog, XFDLG_GROUP, BM_GETCHECK, 0, 0), 1);

  Press(dialog, XFDLG_EMPTY);
  EXPECT_EQ(SendDlgItemMessage(dialog, XFDLG_LIST, LB_GETCOUNT, 0, 0), 1);
  EXPECT_EQ(LastLine(dialog), "<Rotate in progress.>");
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, XFDLG_EMPTY)));
  Press(dialog, IDCANCEL);
}

}  // namespace
}  // namespace app
