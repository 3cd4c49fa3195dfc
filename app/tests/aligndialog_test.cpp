// The Align Symbols dialog in the started program: the choices of the symbol and page panels,
// the commands Apply sends for them, the path panel's path (property 250), its buttons'
// enabling and the flags of the path alignment.
#include "app/aligndialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <iterator>
#include <string>
#include <vector>

#include "app/editoperations.h"
#include "app/globalobjects.h"
#include "app/hintwindows.h"
#include "app/tests/menuidle.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "document/align.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "foundation/statecontext.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

// A horizontal and a vertical choice are kept apart, each with 0 for none. Pressing 538 replaces
// 537 but leaves 541 in the other group, and an id outside both groups changes neither.
TEST(AlignSymbolsChoices, PressingTheChosenButtonAgainClearsItsGroup) {
  AlignChoices c;
  c.Press(537);
  c.Press(541);
  EXPECT_EQ(c.horizontal, 537);
  EXPECT_EQ(c.vertical, 541);
  c.Press(538);
  EXPECT_EQ(c.horizontal, 538) << "another button of the group takes over";
  c.Press(538);
  EXPECT_EQ(c.horizontal, 0);
  EXPECT_EQ(c.vertical, 541);
  c.Press(12);
  EXPECT_EQ(c.vertical, 541) << "no button of the panels";
}

// Each row gives the mode, the horizontal and vertical choice, the group setting and the commands
// expected, horizontal first. Some pairs merge into one command: 550 with 549 becomes 554, or 565
// with the group setting. Others stay two, and the setting may change their ids: 545 and 549 go
// out as they are without it and as 556 and 560 with it, while 552 and 551 stay the same even
// then. A choice of 0 sends nothing.
TEST(AlignSymbolsChoices, ApplySendsOneCombinedCommandOrOnePerChoice) {
  struct Case {
    uint16_t mode, h, v;
    bool group;
    std::vector<uint16_t> sent;
  };
  const Case cases[] = {
      {10, 542, 541, false, {553}},     {11, 550, 549, false, {554}},
      {11, 550, 549, true, {565}},      {10, 537, 540, false, {537, 540}},
      {10, 0, 539, false, {539}},       {10, 0, 0, false, {}},
      {11, 545, 549, true, {556, 560}}, {11, 545, 549, false, {545, 549}},
      {11, 552, 551, true, {552, 551}}, {11, 550, 0, true, {561}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(AlignmentCommands(c.mode, c.h, c.v, c.group), c.sent) << c.mode << " " << c.h;
}

// The rows show three separate rules. Flag 16 is set for pitch 0 and 1 and missing for 2.
// Justification 31 adds 2 and 32 adds 3, giving 18 and 19. Direction 120 means backward and 121
// forward, except that justification 30 turns the two around.
TEST(AlignSymbolsChoices, PathAlignmentFlags) {
  struct Case {
    int16_t pitch;
    uint16_t justification, direction;
    uint16_t flags;
    int16_t backward;
  };
  const Case cases[] = {
      {0, 29, 121, 16, 0}, {1, 29, 120, 16, 1}, {2, 29, 121, 0, 0},  {0, 30, 121, 16, 1},
      {0, 30, 120, 16, 0}, {0, 31, 121, 18, 0}, {0, 32, 120, 19, 1},
  };
  for (const Case& c : cases) {
    uint16_t flags = 0;
    // Starts at a value no row expects, so a call that leaves it unset fails.
    int16_t backward = -1;
    PathAlignmentFlags(c.pitch, c.justification, c.direction, flags, backward);
    EXPECT_EQ(flags, c.flags) << c.justification;
    EXPECT_EQ(backward, c.backward) << c.justification << " " << c.direction;
  }
  // Command 357 selects mode 12 whatever mode is passed in, while 306 keeps the one it is given.
  EXPECT_EQ(SelectInitialAlignMode(357, 10), 12);
  EXPECT_EQ(SelectInitialAlignMode(306, 11), 11);
}

// Helpers for driving the real dialog with window messages. The symbols lie in the first layer of
// the page, and the helpers that send a command or change the selection settle the program before
// they return, so a test can check the windows straight away.
class AlignDialogTest : public NewDrawingTest {
 protected:
  document::SymbolList& Symbols() { return view->Page()->LayerAt(0)->Symbols(); }
  // Wraps a rectangle in a group symbol and returns its pointer, which the tests compare with the
  // dialog's path symbol.
  const document::CSymbol* Add(geometry::BoundsL r) {
    auto* s = new document::CGroupSymbol(new document::CRectShape(r));
    Symbols().InsertSharedInList(nullptr, s);
    return s;
  }
  // Clears the selection first, so that the toggles below add symbols and do not take out ones
  // still selected from an earlier call.
  void Select(std::initializer_list<const document::CSymbol*> symbols) {
    DeselectAllSymbols(view->selection);
    for (const document::CSymbol* s : symbols)
      ToggleSymbolSelection(*view, 0, s, view->Page()->LayerAt(0));
    view->selection.Commit();
    // The notification lets an open dialog follow the new selection: the path test selects a third
    // symbol and finds a button enabled without sending the dialog anything.
    foundation::SelectionStateContext().NotifyChange(nullptr);
    SettleForTests();
  }
  // Gives 0 when no dialog window exists, which the tests assert on. With the dialog already open
  // the command switches its panel, and the handle got earlier stays in use.
  HWND Open(uint16_t command) {
    SendMessage(frame, WM_COMMAND, command, MAKELONG(0, 1));
    SettleForTests();
    CAlignSymbolsDialog* dialog = GetAlignSymbolsDialog();
    return dialog && IsWindow(dialog->m_hWnd) ? dialog->m_hWnd : HWND(0);
  }
  // The message goes straight to the dialog, so it arrives even if the button is disabled. That is
  // why the tests check the enabled state separately.
  static void Press(HWND dialog, uint16_t id) {
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(0, BN_CLICKED));
    SettleForTests();
  }
  // GetDlgItem finds direct children only, so a control inside a panel takes two steps: first the
  // panel, then the control.
  static HWND Item(HWND dialog, uint16_t panel, uint16_t id) {
    return GetDlgItem(GetDlgItem(dialog, panel), id);
  }
  // Reads the bounds from the layer's list, so the result reflects the symbols it holds at that
  // moment, after an Apply or an undo.
  std::vector<geometry::BoundsL> AllBounds() {
    std::vector<geometry::BoundsL> out;
    for (auto* n = Symbols().GetHeadPosition(); n; n = document::SymbolList::Next(n))
      out.push_back(n->data->GetBounds());
    return out;
  }
  static bool Marked(const document::CSymbol* s) {
    return s->Props().HasKey(document::PROP_ALIGN_PATH);
  }
};

// The symbols start with left edges at 0 and 3000 and top edges at 0 and 500, so after choices 537
// and 540 both must lie at 0, 0.
TEST_F(AlignDialogTest, SymbolPanelChoicesEnableApplyAndApplyIsOneUndoStep) {
  const document::CSymbol* a = Add({0, 0, 1000, 1000});
  const document::CSymbol* b = Add({3000, 500, 4000, 2000});
  Select({a, b});
  HWND dialog = Open(355);
  ASSERT_TRUE(dialog);
  EXPECT_EQ(GetAlignSymbolsDialog()->Mode(), ALIGNDLG_TO_SYMBOL);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, ALIGNDLG_SYMBOL_PANEL)));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog, ALIGNDLG_PATH_PANEL)));
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
  // The second press takes the first one back, which must disable Apply again and not leave it
  // enabled from the first press.
  Press(dialog, 537);
  Press(dialog, 537);
  EXPECT_EQ(GetAlignSymbolsDialog()->SymbolChoices().horizontal, 0);
  EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK))) << "Left twice: no choice";
  Press(dialog, 537);
  Press(dialog, 540);
  ASSERT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
  // The choices table sends 537 and 540 as two commands in mode 10; the history must still grow by
  // a single step.
  const uint32_t before = document::GetActiveHistory()->Steps();
  Press(dialog, IDOK);
  for (const geometry::BoundsL& r : AllBounds()) {
    EXPECT_EQ(r.left, 0);
    EXPECT_EQ(r.top, 0);
  }
  EXPECT_EQ(document::GetActiveHistory()->Steps(), before + 1);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_ALIGNMENT);
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, ALIGNDLG_UNDO)));
  Press(dialog, ALIGNDLG_UNDO);
  // Looks for a symbol back at 3000, 500, where the second one began, without relying on the order
  // of the list.
  bool back = false;
  for (const geometry::BoundsL& r : AllBounds()) back = back || (r.left == 3000 && r.top == 500);
  EXPECT_TRUE(back);
  // The panel's menu command opens it on its panel while it is open.
  Open(356);
  EXPECT_EQ(GetAlignSymbolsDialog()->Mode(), ALIGNDLG_TO_PAGE);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog, ALIGNDLG_PAGE_PANEL)));
  Press(dialog, IDCANCEL);
  EXPECT_FALSE(IsWindow(dialog));
}

// The larger symbol is 8000 by 4000 against 1000 by 1000, so the dialog must start with it as the
// path although it was added and selected second.
TEST_F(AlignDialogTest, ThePathPanelStepsThePathAndPropertyTwoFiftyMovesWithIt) {
  const document::CSymbol* a = Add({0, 0, 1000, 1000});
  const document::CSymbol* big = Add({0, 2000, 8000, 6000});
  Select({a, big});
  HWND dialog = Open(357);
  ASSERT_TRUE(dialog);
  CAlignSymbolsDialog& d = *GetAlignSymbolsDialog();
  EXPECT_EQ(d.Mode(), ALIGNDLG_TO_PATH);
  EXPECT_EQ(d.PathSymbol(), big) << "the symbol of greatest extent";
  EXPECT_TRUE(Marked(big));
  EXPECT_FALSE(Marked(a));
  // A rectangle is a closed path, for which the panel offers the top point and hides the start
  // point.
  EXPECT_TRUE(IsWindowVisible(Item(dialog, ALIGNDLG_PATH_PANEL, ALIGNDLG_POINT_TOP)));
  EXPECT_FALSE(IsWindowVisible(Item(dialog, ALIGNDLG_PATH_PANEL, ALIGNDLG_POINT_START)));
  HWND next = Item(dialog, ALIGNDLG_PATH_PANEL, ALIGNDLG_NEXT);
  HWND justify = Item(dialog, ALIGNDLG_PATH_PANEL, ALIGNDLG_PATH_JUSTIFY);
  EXPECT_TRUE(IsWindowEnabled(next));
  EXPECT_TRUE(IsWindowEnabled(Item(dialog, ALIGNDLG_PATH_PANEL, ALIGNDLG_PREVIOUS)));
  // With two symbols selected, one is the path and just one is left to place. The third symbol
  // added further down leaves two, and the button becomes enabled.
  EXPECT_FALSE(IsWindowEnabled(justify));
  EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
  RECT w;
  GetWindowRect(dialog, &w);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(w),
                                          INKSTRA_TEST_DATA + "/attrdialogs/alignsymbols_path.png"),
            "");
  // The closed path's top point: the middle of its top edge.
  EXPECT_EQ(d.PathRecord().at, (geometry::PointL{4000, 2000}));
  // Next goes from the large symbol to the other selected one, and the mark has to move with it,
  // so that one symbol carries it at a time.
  Press(dialog, ALIGNDLG_NEXT);
  EXPECT_EQ(d.PathSymbol(), a);
  EXPECT_TRUE(Marked(a));
  EXPECT_FALSE(Marked(big));
  const document::CSymbol* c = Add({9000, 0, 9500, 500});
  Select({a, big, c});
  EXPECT_TRUE(IsWindowEnabled(justify));
  Press(dialog, ALIGNDLG_PATH_RIGHT);
  EXPECT_EQ(d.PathJustification(), ALIGNDLG_PATH_RIGHT);
  Press(dialog, IDCANCEL);
  EXPECT_FALSE(Marked(a)) << "closing takes the mark off";
}

// The pitch button shows the chosen pitch's picture and drops a menu of two pictures, Follow
// and Rotate, 48 by 24 pixels each with the chosen pitch checked; a choice made with the keys
// becomes the pitch, the button's picture and the checked item the next time.
TEST_F(AlignDialogTest, ThePitchMenuShowsEachPitchAsAPicture) {
  const document::CSymbol* a = Add({0, 0, 1000, 1000});
  const document::CSymbol* b = Add({0, 2000, 8000, 6000});
  Select({a, b});
  HWND dialog = Open(357);
  ASSERT_TRUE(dialog);
  CAlignSymbolsDialog& d = *GetAlignSymbolsDialog();
  HWND button = Item(dialog, ALIGNDLG_PATH_PANEL, ALIGNDLG_PITCH);
  ASSERT_TRUE(button);
  // The menu runs a modal loop, so the test cannot look at it with code placed after the click.
  // The hook runs g_onMenuIdle while the menu is open.
  test::CMenuIdleHook hook(dialog);
  struct Seen {
    std::vector<UINT> ids, states;
    RECT popup{};
    platform::RgbImage picture;
  };
  // Opens the menu once, records its items, states and picture from inside the menu loop, then
  // sends the keys. The keys must end with one that closes the menu, such as Return or Escape,
  // because the loop runs until then; the callback also refers to locals of this call.
  const auto drop = [&](std::vector<uint16_t> keys) {
    Seen seen;
    test::g_onMenuIdle = [&] {
      HMENU menu = d.PitchMenu();
      for (int i = 0; i < GetMenuItemCount(menu); ++i) {
        seen.ids.push_back(GetMenuItemID(menu, i));
        seen.states.push_back(GetMenuState(menu, UINT(i), MF_BYPOSITION));
      }
      // "#32768" is the system's window class for menus, so this finds the open popup.
      GetWindowRect(FindWindow("#32768", nullptr), &seen.popup);
      // The picture is taken before the keys are sent, as the first Down would already move the
      // highlight.
      seen.picture = testkit::ScreenArea(seen.popup);
      for (uint16_t key : keys) testkit::KeyPress(key);
    };
    testkit::ClickClient(button, 10, 10);
    PumpThroughTheApplicationForTests();
    SettleForTests();
    return seen;
  };
  const auto face = [&] {
    // Forces the button to paint at once, so the capture shows its present state and not an older
    // one.
    RedrawWindow(button, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT r;
    GetWindowRect(button, &r);
    return testkit::ScreenArea(r).pixels;
  };
  // Keeps the button's picture from before a choice is made, to compare with the one after it.
  const auto follow = face();
  // The first Down highlights Follow, the second Rotate, and Return chooses it, which makes the
  // pitch 1.
  const Seen first = drop({VK_DOWN, VK_DOWN, VK_RETURN});
  EXPECT_EQ(first.ids, (std::vector<UINT>{ALIGNDLG_PITCH_FOLLOW, ALIGNDLG_PITCH_ROTATE}));
  ASSERT_EQ(first.states.size(), 2u);
  for (UINT state : first.states) EXPECT_NE(state & MF_OWNERDRAW, 0u);
  EXPECT_NE(first.states[0] & MF_CHECKED, 0u);
  EXPECT_EQ(first.states[1] & MF_CHECKED, 0u);
  // Two items of 48 by 24 inside the popup's one-pixel frame.
  EXPECT_EQ(first.popup.right - first.popup.left, 50);
  EXPECT_EQ(first.popup.bottom - first.popup.top, 50);
  EXPECT_EQ(
      testkit::CompareWithReference(first.picture, INKSTRA_TEST_DATA + "/app/alignpitchmenu.png"),
      "");
  EXPECT_EQ(d.Pitch(), 1);
  EXPECT_NE(face(), follow) << "the button shows the chosen pitch's picture";
  // Escape closes the menu without a choice, so the pitch must still be 1, while the check now
  // stands on the second item.
  const Seen second = drop({VK_ESCAPE});
  ASSERT_EQ(second.states.size(), 2u);
  EXPECT_EQ(second.states[0] & MF_CHECKED, 0u);
  EXPECT_NE(second.states[1] & MF_CHECKED, 0u);
  EXPECT_NE(second.picture.pixels, first.picture.pixels) << "the check moved";
  EXPECT_EQ(d.Pitch(), 1);
  Press(dialog, IDCANCEL);
}

// Highlighting a pitch in the menu, with the keys in the real menu loop, shows its hint in the
// hint line: the pitch's name as the title and what it does as the text.
TEST_F(AlignDialogTest, ThePitchMenusItemsShowTheirHints) {
  const document::CSymbol* a = Add({0, 0, 1000, 1000});
  const document::CSymbol* b = Add({0, 2000, 8000, 6000});
  Select({a, b});
  // The hint line window is opened before the dialog, as the hints are read from its controls
  // while the menu is up.
  SendMessage(frame, WM_COMMAND, CMD_HINTLINE_WINDOW, MAKELONG(0, 1));
  SettleForTests();
  CHintLineWindow* hints = GetHintLineWindow();
  ASSERT_TRUE(hints && IsWindow(hints->m_hWnd));
  HWND dialog = Open(357);
  ASSERT_TRUE(dialog);
  HWND button = Item(dialog, ALIGNDLG_PATH_PANEL, ALIGNDLG_PITCH);
  ASSERT_TRUE(button);
  // Joins title and text with a bar, so one comparison covers both.
  const auto shown = [&] {
    char title[64] = "", text[128] = "";
    GetDlgItemText(hints->m_hWnd, kHintTitleControl, title, sizeof title);
    GetDlgItemText(hints->m_hWnd, kHintTextControl, text, sizeof text);
    return std::string(title) + "|" + text;
  };
  test::CMenuIdleHook hook(dialog);
  std::vector<std::string> seen;
  // Down, Down, Up: Follow, Rotate, then Follow again; each read in the next idle of the loop.
  const uint16_t keys[] = {VK_DOWN, VK_DOWN, VK_UP};
  size_t step = 0;
  // Each idle reads the hint left by the previous key and then sends the next key. Step 0 reads
  // nothing and sends Down; steps 1 and 2 read Follow and Rotate; step 3 reads Follow again and
  // sends Escape. It is a std::function so that its body can name it and set it as the callback
  // again.
  std::function<void()> next = [&] {
    if (step) seen.push_back(shown());
    if (step == std::size(keys)) {
      testkit::KeyPress(VK_ESCAPE);
      // Returning without setting the callback again ends the chain, and Escape closes the menu.
      return;
    }
    testkit::KeyPress(keys[step++]);
    test::g_onMenuIdle = next;
  };
  test::g_onMenuIdle = next;
  testkit::ClickClient(button, 10, 10);
  PumpThroughTheApplicationForTests();
  SettleForTests();
  EXPECT_EQ(seen, (std::vector<std::string>{"Follow|Symbols follow the path.",
                                            "Rotate|Symbols rotated to path.",
                                            "Follow|Symbols follow the path."}));
  // Moving the highlight shows hints but is not a choice, so the pitch stays as it was at the
  // start.
  EXPECT_EQ(GetAlignSymbolsDialog()->Pitch(), 0) << "no pitch chosen";
  Press(dialog, IDCANCEL);
}
}  // namespace
}  // namespace app

namespace app {
namespace {

// The previews draw the panel's choices: after horizontal Justify and vertical Top on "To
// Symbol", and Right and Bottom on "To Page", each shows its samples moved.
TEST_F(AlignDialogTest, ThePreviewsShowThePanelsChoices) {
  const document::CSymbol* a = Add({0, 0, 1000, 1000});
  const document::CSymbol* b = Add({3000, 500, 4000, 2000});
  Select({a, b});
  HWND dialog = Open(355);
  ASSERT_TRUE(dialog);
  HWND preview = Item(dialog, ALIGNDLG_SYMBOL_PANEL, ALIGNDLG_SYMBOL_PREVIEW);
  ASSERT_TRUE(preview);
  // Repaints the preview before capturing it, so the picture includes the choices just pressed.
  auto shot = [](HWND item) {
    RedrawWindow(item, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
    RECT r;
    GetWindowRect(item, &r);
    return testkit::ScreenArea(r);
  };
  // Captured while nothing is chosen, so the comparison after the two presses shows that the
  // samples moved.
  const auto before = shot(preview);
  Press(dialog, 544);
  Press(dialog, 540);
  const auto symbols = shot(preview);
  EXPECT_NE(before.pixels, symbols.pixels) << "the choice moves the samples";
  EXPECT_EQ(testkit::CompareWithReference(
                symbols, INKSTRA_TEST_DATA + "/attrmenus/alignpreview_symbols.png"),
            "");
  // Switches the open dialog to its page panel, so the same dialog handle serves for the second
  // preview.
  Open(356);
  HWND page = Item(dialog, ALIGNDLG_PAGE_PANEL, ALIGNDLG_PAGE_PREVIEW);
  ASSERT_TRUE(page);
  Press(dialog, 546);
  Press(dialog, 547);
  EXPECT_EQ(testkit::CompareWithReference(shot(page),
                                          INKSTRA_TEST_DATA + "/attrmenus/alignpreview_page.png"),
            "");
  Press(dialog, IDCANCEL);
}

}  // namespace
}  // namespace app
