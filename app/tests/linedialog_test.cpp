// The Line dialog in the started program: the status bar's Line button and the line menus open
// it, its Weight and Style pages edit the line, and Apply gives the selection the line and the
// line ends as one undo step each.
#include "attrdialogs/linedialog.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/attributemenus.h"
#include "app/displaymenu.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/tests/programstart.h"
#include "app/tests/refusingsymbol.h"
#include "attrdialogs/filldialog.h"
#include "attrdialogs/statusbar.h"
#include "buildpaths/testpaths.h"
#include "chrome/linepickers.h"
#include "chrome/unitdisplay.h"
#include "dialoglib/pictlist.h"
#include "dialoglib/spinner.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/symbollineends.h"
#include "document/undohistory.h"
#include "foundation/statecontext.h"
#include "foundation/units.h"
#include "framework/tool.h"
#include "framework/toolcontexts.h"
#include "graphics/currentattributes.h"
#include "graphics/linefill.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

using attrdialogs::CLineDialog;
namespace ld = attrdialogs;

constexpr int32_t kPoint = 353;  // one point, rounded

class LineDialogTest : public NewDrawingTest {
 protected:
  void SetUp() override {
    NewDrawingTest::SetUp();
    // A fatal assertion in the base SetUp ends only that function, so it has to be asked for here.
    // Without the return, the code below would use a view that may never have been made.
    if (HasFatalFailure()) return;
    // A plain solid line is the starting point on which the first test's hairline and width 0
    // depend.
    const graphics::CSolidLineFill plain;
    foundation::CurrentLineContext().SetObjectClone<graphics::CLineFill>(&plain, nullptr);
    foundation::CurrentLineEndsHolder().ClearObject();
    symbol = new document::CGroupSymbol(new document::CLineShape({0, 0}, {5000, 0}));
    ASSERT_NE(view->Page()->LayerAt(0)->Symbols().InsertSharedInList(nullptr, symbol), nullptr);
  }
  void TearDown() override {
    // The dialog goes first, while the contexts it reads and the frame still exist. The dialog
    // object can be there without a window, so both are tested; a test that never opened it passes
    // straight through.
    if (CLineDialog* dialog = ld::GetLineDialog())
      if (dialog->m_hWnd) dialog->Close(2);
    foundation::CurrentLineContext().ClearObject();
    foundation::CurrentLineEndsHolder().ClearObject();
    NewDrawingTest::TearDown();
  }
  // Command ids carry the attribute group in the high byte and the item in the low byte, which is
  // why callers pass group * 256 + item. Settling before the return lets the assertions that
  // follow see the finished result.
  void Command(uint16_t id) {
    SendMessage(frame, WM_COMMAND, id, 0);
    SettleForTests();
  }
  void Select() {
    ToggleSymbolSelection(*view, 1, symbol, view->Page()->LayerAt(0));
    view->selection.Commit();
  }
  // Reads whatever stands at the head of the layer's list now, not the pointer kept from SetUp, so
  // checks after Apply or Undo look at the drawing itself. It holds only while the symbol under
  // test comes first in the list.
  const document::CSymbol* Drawn() const {
    return view->Page()->LayerAt(0)->Symbols().GetHeadPosition()->data.Get();
  }
  // Dereferences the pointer without a test, so it may be called only after something has created
  // the dialog.
  CLineDialog& Dialog() { return *ld::GetLineDialog(); }
  HWND Item(uint16_t id) { return Dialog().Item(id); }
  bool Shown(uint16_t id) { return IsWindowVisible(Item(id)) != 0; }
  // The dialog's check controls answer WM_USER + 0 with their state and take a new state through
  // WM_USER + 1. The states are not only 0 and 1: the cap and join controls run from 0 to 2.
  int State(uint16_t id) { return int(SendMessage(Item(id), WM_USER + 0, 0, 0)); }
  // A click of a control: its notification through its panel, as the control sends it.
  void Click(uint16_t id, uint16_t code = BN_CLICKED) {
    HWND item = Item(id);
    // The parameters are packed in the 16-bit Windows manner: the id alone in wParam, the window
    // in the low word of lParam and the notification code in the high word. BN_CLICKED is 0, so a
    // plain click leaves the high word empty.
    SendMessage(GetParent(item), WM_COMMAND, id, MAKELONG(item, code));
    SettleForTests();
  }
  void Toggle(uint16_t id) {
    // The new state is set before the click is sent, so the handler already finds it when it reads
    // the control. Any state other than 0 goes back to 0.
    SendMessage(Item(id), WM_USER + 1, State(id) ? 0 : 1, 0);
    Click(id);
  }
  // A value committed in a measurement field, as typing it and leaving the field does.
  void Commit(dialogs::CMeasureValue& field, int32_t value) {
    // Showing the value only fills the field; the commit notification sent next is what makes the
    // page take it over into the line.
    field.ShowValue(value);
    SendMessage(GetParent(field.EditWindow()), WM_COMMAND, GetDlgCtrlID(field.EditWindow()),
                MAKELONG(field.EditWindow(), dialogs::kMeasureCommitCode));
    SettleForTests();
  }
  const graphics::CLineFill* Current() {
    return graphics::HeldLine(foundation::CurrentLineContext());
  }
  std::string Caption() {
    // Starting from an empty string keeps the result valid even if the window text can't be read.
    char text[64] = "";
    GetWindowText(Dialog().m_hWnd, text, sizeof text);
    return text;
  }

  // Used to select the symbol; its attributes are read through Drawn().
  document::CGroupSymbol* symbol = nullptr;
};

TEST_F(LineDialogTest, TheLineButtonOpensTheWeightPageOnAPlainLineAsAHairline) {
  const HWND button = GetDlgItem(StatusBar().Window(), ld::SB_LINE);
  ASSERT_TRUE(button);
  SendMessage(StatusBar().Window(), WM_COMMAND, ld::SB_LINE, MAKELONG(button, BN_CLICKED));
  SettleForTests();
  ASSERT_NE(ld::GetLineDialog(), nullptr);
  ASSERT_TRUE(IsWindow(Dialog().m_hWnd));
  EXPECT_EQ(Dialog().CurrentPage(), ld::LINEPAGE_WEIGHT);
  EXPECT_EQ(Caption(), "Line - Weight");
  EXPECT_TRUE(Shown(ld::LINEDLG_WEIGHT_PANEL));
  EXPECT_FALSE(Shown(ld::LINEDLG_STYLE_PANEL));
  EXPECT_EQ(State(ld::LINEDLG_HAIRLINE), 1);
  // A hairline is shown as width 0, which is also the field's minimum, so typing 0 is a legal way
  // to ask for one.
  EXPECT_EQ(Dialog().WeightPage().Width().GetValue(), 0);
  EXPECT_EQ(Dialog().WeightPage().Width().Minimum(), 0);
  EXPECT_EQ(Dialog().WeightPage().Width().Maximum(), ld::kMaxLineWeight);
  // Cap, join, scaling, nib height and pen angle mean something only for a weighted line, so a
  // hairline hides them.
  for (uint16_t id :
       {ld::LINEDLG_CAP, ld::LINEDLG_JOIN, ld::LINEDLG_SCALE, ld::LINEDLG_HEIGHT, ld::LINEDLG_DIAL})
    EXPECT_FALSE(Shown(id)) << id;
  EXPECT_FALSE(IsWindowEnabled(Item(ld::LINEDLG_CALLIGRAPHIC)));
  // Behind the hairline the dialog keeps a weighted line of half a point. The field shows 0 and
  // this line holds kHalfPoint at the same time, so neither can be used to check the other.
  EXPECT_EQ(Dialog().WeightedLine().widthX, ld::kHalfPoint);
  RECT r;
  GetWindowRect(Dialog().m_hWnd, &r);
  // An empty string means that the picture matches. The window rectangle includes the frame and
  // caption, so these take part in the comparison too.
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          INKSTRA_TEST_DATA + "/attrdialogs/linedialog_weight.png"),
            "");
}

TEST_F(LineDialogTest, TheFillButtonOpensTheFillDialog) {
  const HWND button = GetDlgItem(StatusBar().Window(), ld::SB_FILL);
  ASSERT_TRUE(button);
  SendMessage(StatusBar().Window(), WM_COMMAND, ld::SB_FILL, MAKELONG(button, BN_CLICKED));
  SettleForTests();
  ld::CFillDialog* fill = ld::GetFillDialog();
  ASSERT_NE(fill, nullptr);
  EXPECT_TRUE(IsWindow(fill->m_hWnd));
  EXPECT_EQ(fill->Editor().Mode(), ld::FILLMODE_FILL);
  // TearDown closes only the line dialog, so this one must be closed here or it would stay open
  // into the next test.
  fill->Close(2);
}

// Follows one edit all the way: the field changes the dialog's line, Apply gives it to the
// selection as a single step, Undo takes it back, and width 0 returns to a hairline.
TEST_F(LineDialogTest, TheWidthTurnsTheLineIntoAWeightedLineOrAHairlineAndApplyIsOneStep) {
  Select();
  Command(uint16_t(ATTRGROUP_LINE_WEIGHT * 256 + ATTRITEM_DIALOG));
  ASSERT_TRUE(IsWindow(Dialog().m_hWnd));
  ld::CLineWeightPage& page = Dialog().WeightPage();
  // 2 * 353 = 706. A width above 0 turns the solid line into a wide one without the Weighted
  // control being clicked.
  Commit(page.Width(), 2 * kPoint);
  EXPECT_EQ(Dialog().LineKind(), graphics::LINEFILL_WIDE);
  EXPECT_EQ(State(ld::LINEDLG_WEIGHTED), 1);
  // While Calligraphic is off the nib is even, so the hidden height follows the width.
  EXPECT_EQ(page.Height().GetValue(), 2 * kPoint);
  EXPECT_TRUE(Shown(ld::LINEDLG_CAP));
  EXPECT_FALSE(Shown(ld::LINEDLG_HEIGHT));
  EXPECT_TRUE(Dialog().weightChanged);
  // Counted after the edits in the dialog and just before Apply, so the difference of 1 belongs to
  // Apply alone.
  const int16_t steps = document::GetActiveHistory()->Steps();
  Click(ld::LINEDLG_APPLY);
  const auto* line = Drawn()->GetAttr1();
  ASSERT_NE(line, nullptr);
  ASSERT_EQ(line->Kind(), graphics::LINEFILL_WIDE);
  // The cast is valid only because the kind was asserted to be LINEFILL_WIDE just before.
  EXPECT_EQ(static_cast<const graphics::CWideLineFill*>(line)->widthX, 2 * kPoint);
  EXPECT_EQ(document::GetActiveHistory()->Steps(), steps + 1);
  EXPECT_EQ(document::GetActiveHistory()->Current()->nameId, document::UNDO_STYLE_CHANGE);
  // The dialog's own publication does not come back to it: the edit stays flagged.
  EXPECT_TRUE(Dialog().weightChanged);
  // Undo puts the symbol's own line back.
  Command(EDIT_UNDO);
  // The symbol may have had no line attribute at all before Apply, so a null attribute is as good
  // an answer as a line of another kind.
  EXPECT_TRUE(!Drawn()->GetAttr1() || Drawn()->GetAttr1()->Kind() != graphics::LINEFILL_WIDE);
  Commit(page.Width(), 0);
  EXPECT_EQ(Dialog().LineKind(), graphics::LINEFILL_SOLID);
  EXPECT_EQ(State(ld::LINEDLG_HAIRLINE), 1);
  // The weighted line does not take over the 0: it goes from 706 back to half a point, so it keeps
  // a usable width.
  EXPECT_EQ(Dialog().WeightedLine().widthX, ld::kHalfPoint);
  // A change from elsewhere clears the flags.
  foundation::CurrentLineContext().NotifyChange(nullptr);
  EXPECT_FALSE(Dialog().weightChanged);
  EXPECT_FALSE(Dialog().styleChanged);
}

TEST_F(LineDialogTest, CalligraphicWidthsWrapAtZeroAndUncheckingEvensTheNib) {
  Command(uint16_t(ATTRGROUP_LINE_WEIGHT * 256 + ATTRITEM_DIALOG));
  ASSERT_TRUE(IsWindow(Dialog().m_hWnd));
  ld::CLineWeightPage& page = Dialog().WeightPage();
  Commit(page.Width(), kPoint);
  // With an uneven nib, width 0 no longer means a hairline, which is why the cases below expect a
  // wrap and not a change of kind.
  Toggle(ld::LINEDLG_CALLIGRAPHIC);
  EXPECT_TRUE(Shown(ld::LINEDLG_HEIGHT));
  EXPECT_TRUE(Shown(ld::LINEDLG_DIAL));
  struct Case {
    int32_t before, after;
  };
  // What 0 becomes depends on the width before it. From 353, a small width, stepping down to 0
  // wraps to kMaxLineWeight; from 200 * 353 = 70600, a large one, it wraps to kHalfPoint.
  for (const Case& c : {Case{kPoint, ld::kMaxLineWeight}, Case{200 * kPoint, ld::kHalfPoint}}) {
    // This commit sets the earlier width that the wrap is decided by, so it can't be merged with
    // the commit of 0 after it.
    Commit(page.Width(), c.before);
    Commit(page.Width(), 0);
    EXPECT_EQ(page.Width().GetValue(), c.after) << c.before;
    EXPECT_EQ(Dialog().WeightedLine().widthX, c.after) << c.before;
  }
  // The last case left the width at kHalfPoint. A height of 3 * 353 = 1059 and an angle of 450
  // make the nib uneven and turned, so that unchecking has something to undo.
  Commit(page.Height(), 3 * kPoint);
  Commit(page.PenAngle(), 450);
  EXPECT_EQ(Dialog().WeightedLine().nibAngle, 450);
  Toggle(ld::LINEDLG_CALLIGRAPHIC);
  // The height gives way to the width and not the other way round: 1059 is dropped and both are
  // kHalfPoint.
  EXPECT_EQ(Dialog().WeightedLine().widthY, Dialog().WeightedLine().widthX);
  EXPECT_EQ(Dialog().WeightedLine().nibAngle, 0);
  EXPECT_FALSE(Shown(ld::LINEDLG_HEIGHT));
}

TEST_F(LineDialogTest, ThePenAngleUnitButtonChoosesTheUnitThePenAngleShowsIn) {
  Command(uint16_t(ATTRGROUP_LINE_WEIGHT * 256 + ATTRITEM_DIALOG));
  ASSERT_TRUE(IsWindow(Dialog().m_hWnd));
  ld::CLineWeightPage& page = Dialog().WeightPage();
  // The pen angle controls appear only for a calligraphic line, and Calligraphic is disabled on a
  // hairline, so a width has to be committed first.
  Commit(page.Width(), kPoint);
  Toggle(ld::LINEDLG_CALLIGRAPHIC);
  ASSERT_TRUE(Shown(ld::LINEDLG_ANGLE_UNITS));
  EXPECT_TRUE(IsWindowEnabled(Item(ld::LINEDLG_ANGLE_UNITS)));
  const foundation::UnitDef* degrees = foundation::GetBuiltinUnit(foundation::UNIT_DEGREES);
  const foundation::UnitDef* radians = foundation::GetBuiltinUnit(12);
  ASSERT_TRUE(degrees && radians);
  // Reads the button afresh at each call, so the same helper serves before and after the unit
  // changes.
  auto text = [&] {
    char shown[32] = "";
    GetWindowText(Item(ld::LINEDLG_ANGLE_UNITS), shown, sizeof shown);
    return std::string(shown);
  };
  EXPECT_EQ(text(), degrees->abbreviation);
  Commit(page.PenAngle(), 900);
  // The button's menu offers the angle units; radians chosen from it.
  const std::vector<std::string>& offered = page.AngleUnitDisplay().RecentUnits().Entries();
  // The entry is searched for by unit name, so the test doesn't depend on the order of the list.
  // The index found is also the offset of the menu command; if nothing matches it equals the size,
  // and the assertion stops the test before a wrong command is sent.
  size_t at = 0;
  while (at < offered.size() && chrome::RecentUnitName(offered[at]) != radians->name) ++at;
  ASSERT_LT(at, offered.size());
  // The command goes to the button itself and not to its panel, unlike the notifications that
  // Click sends.
  SendMessage(Item(ld::LINEDLG_ANGLE_UNITS), WM_COMMAND, chrome::kRecentUnitCommand + UINT(at), 0);
  SettleForTests();
  EXPECT_EQ(page.Units().angleUnit.name, radians->name);
  EXPECT_EQ(page.PenAngle().Unit().name, radians->name);
  EXPECT_EQ(text(), radians->abbreviation);
  // The angle itself is unchanged; only the unit it reads in is.
  EXPECT_EQ(page.PenAngle().GetValue(), 900);
  EXPECT_EQ(Dialog().WeightedLine().nibAngle, 900);
  // The width and height keep their own unit.
  EXPECT_EQ(page.Units().primaryUnit.name,
            foundation::GetBuiltinUnit(foundation::UNIT_POINTS)->name);
}

// The order of the buttons differs from the stored codes, and differs between cap and join, so
// each needs its own mapping in both directions.
TEST_F(LineDialogTest, CapAndJoinStatesStoreTheirCodes) {
  Command(uint16_t(ATTRGROUP_LINE_WEIGHT * 256 + ATTRITEM_DIALOG));
  ASSERT_TRUE(IsWindow(Dialog().m_hWnd));
  // Cap and join are hidden on a hairline, so the line is given a weight first.
  Commit(Dialog().WeightPage().Width(), kPoint);
  struct Case {
    int16_t state, cap, join;
  };
  // The cap code lies in the low three bits of the flags and the join code in the next three.
  // State 0 gives cap 1 and join 2, so 1 + 2 * 8 = 17; state 1 gives 2 + 1 * 8 = 10; state 2 gives
  // 0.
  for (const Case& c : {Case{0, 1, 2}, Case{1, 2, 1}, Case{2, 0, 0}}) {
    SendMessage(Item(ld::LINEDLG_CAP), WM_USER + 1, WPARAM(c.state), 0);
    Click(ld::LINEDLG_CAP);
    SendMessage(Item(ld::LINEDLG_JOIN), WM_USER + 1, WPARAM(c.state), 0);
    Click(ld::LINEDLG_JOIN);
    EXPECT_EQ(Dialog().WeightedLine().flags & 7, c.cap) << c.state;
    EXPECT_EQ((Dialog().WeightedLine().flags >> 3) & 7, c.join) << c.state;
    // The inverse functions must lead back to the same state, or the page would show another
    // button than the one stored.
    EXPECT_EQ(ld::CapStateOfCode(c.cap), c.state);
    EXPECT_EQ(ld::JoinStateOfCode(c.join), c.state);
  }
  Toggle(ld::LINEDLG_SCALE);
  EXPECT_NE(Dialog().WeightedLine().flags & graphics::WIDEFLAG_SCALE_WITH_OBJECT, 0);
}

TEST_F(LineDialogTest, TheStylePageChoosesADashAndAStyleOnlyApplyFlagsTheStyleAlone) {
  Command(uint16_t(ATTRGROUP_LINE_STYLE * 256 + ATTRITEM_DIALOG));
  ASSERT_TRUE(IsWindow(Dialog().m_hWnd));
  EXPECT_EQ(Dialog().CurrentPage(), ld::LINEPAGE_STYLE);
  EXPECT_EQ(Caption(), "Line - Style");
  const HWND list = Item(ld::LINEDLG_STYLE_LIST);
  ASSERT_EQ(SendMessage(list, LB_GETCOUNT, 0, 0), ld::kDefaultLineStyles);
  // Style 0 stands first in the gallery.
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), 0);
  Toggle(ld::LINEDLG_INVISIBLE);
  EXPECT_EQ(Dialog().LineKind(), graphics::LINEFILL_NONE);
  // A list box answers -1 when nothing is selected: an invisible line has no dash style to show.
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), -1);
  // Item 2 holds dash style 5; choosing it while Invisible is checked gives a plain line.
  SendMessage(list, LB_SETCURSEL, 2, 0);
  // A list box sends no LBN_SELCHANGE when its selection is set by message, so the notification
  // has to be sent separately.
  Click(ld::LINEDLG_STYLE_LIST, LBN_SELCHANGE);
  EXPECT_EQ(Dialog().LineKind(), graphics::LINEFILL_SOLID);
  EXPECT_EQ(State(ld::LINEDLG_INVISIBLE), 0);
  // The style goes into both the plain and the weighted line, so it is kept when the kind of line
  // changes later.
  EXPECT_EQ(Dialog().PlainLine().DashStyle(), 5);
  EXPECT_EQ(Dialog().WeightedLine().dashStyle, 5);
  // The hints the line state hears: the style and not the weight.
  struct CHintWatch : foundation::CStateListener {
    // The hints are read during the notification, since they describe the change being announced.
    void OnChange(foundation::CStateContext* context) override {
      style = context->StyleHint();
      weight = context->WeightHint();
      ++calls;
    }
    // The hints start at -1 so that a hint of 0 that was heard can be told from one never
    // received.
    int16_t style = -1, weight = -1;
    int calls = 0;
  } watch;
  foundation::CurrentLineContext().AddListener(&watch);
  Click(ld::LINEDLG_APPLY);
  // The watcher is a local object, so it must be taken off before it goes out of scope. Doing so
  // at once also keeps the later change to style 99 out of the count.
  foundation::CurrentLineContext().RemoveListener(&watch);
  // Apply must publish the line in one notification; a second one could carry other hints and
  // overwrite those recorded.
  EXPECT_EQ(watch.calls, 1);
  EXPECT_EQ(watch.style, 1);
  EXPECT_EQ(watch.weight, 0);
  ASSERT_NE(Current(), nullptr);
  EXPECT_EQ(graphics::GetCurrentLineStyle(), 5);
  // The recent styles list heard of it.
  bool listed = false;
  const chrome::PickerList& recent = chrome::LineStylePickerList();
  for (uint16_t k = 0; k < recent.Count(); ++k)
    listed |= static_cast<const chrome::LineStylePreview&>(recent.Entry(k)).style == 5;
  EXPECT_TRUE(listed);
  // A style the gallery lacks shows no selection.
  const graphics::CSolidLineFill odd(graphics::ColorSpec{}, 99);
  foundation::CurrentLineContext().SetObjectClone<graphics::CLineFill>(&odd, nullptr);
  SettleForTests();
  EXPECT_EQ(SendMessage(list, LB_GETCURSEL, 0, 0), -1);
}

TEST_F(LineDialogTest, TheEndsPageShowsTheGalleryAndApplyPublishesTheEnds) {
  Select();
  Command(uint16_t(ATTRGROUP_LINE_ENDS * 256 + ATTRITEM_DIALOG));
  ASSERT_TRUE(IsWindow(Dialog().m_hWnd));
  EXPECT_EQ(Caption(), "Line - Ends");
  const HWND gallery = Item(ld::LINEDLG_GALLERY);
  // The control and the gallery behind it keep separate counts, which must agree because the item
  // index is used for both.
  EXPECT_EQ(SendMessage(gallery, quilmar::PLM_GETCOUNT, 0, 0),
            Dialog().EndsPage().Gallery().Count());
  EXPECT_GE(Dialog().EndsPage().Gallery().Count(), ld::kBuiltinLineEnds);
  // Built-in ends can't be removed, so Remove stays grey both here and after end 3 is chosen.
  EXPECT_FALSE(IsWindowEnabled(Item(ld::LINEDLG_REMOVE)));
  // Item 3 is built-in end 3: the start takes it.
  SendMessage(gallery, quilmar::PLM_SETCURSEL, 3, 0);
  Click(ld::LINEDLG_GALLERY, 1);
  EXPECT_EQ(Dialog().Ends().Start().record.shape, 3);
  EXPECT_FALSE(IsWindowEnabled(Item(ld::LINEDLG_REMOVE)));
  // Angle 45 stores 450; both flips store 3.
  SendMessage(Item(ld::LINEDLG_END_ANGLE), quilmar::SPM_SETVALUE, 45, 0);
  // Angles are stored in tenths of a degree, so 45 in the spinner becomes 450 in the record.
  Click(ld::LINEDLG_END_ANGLE, 768);
  EXPECT_EQ(Dialog().Ends().Start().record.rotation, 450);
  Toggle(ld::LINEDLG_FLIP_HORIZONTAL);
  Toggle(ld::LINEDLG_FLIP_VERTICAL);
  // The two flips are the lowest two bits of the flags, 1 and 2, so together they read 3.
  EXPECT_EQ(Dialog().Ends().Start().record.flags & 3, 3);
  // Both ends alike: Same Attributes is checked, and the end follows the start's width.
  EXPECT_EQ(State(ld::LINEDLG_SAME_ATTRIBUTES), 1);
  SendMessage(Item(ld::LINEDLG_END_WIDTH), quilmar::SPM_SETVALUE, 150, 0);
  Click(ld::LINEDLG_END_WIDTH, 768);
  // Only the start was edited. The end gets 150 as well because Same Attributes is checked.
  EXPECT_EQ(Dialog().Ends().Start().record.lengthScale, 150);
  EXPECT_EQ(Dialog().Ends().EndOfLine().record.lengthScale, 150);
  EXPECT_TRUE(Dialog().endsChanged);
  Click(ld::LINEDLG_APPLY);
  // The dialog hears the line ends it published: the page reads them again.
  EXPECT_FALSE(Dialog().endsChanged);
  const auto* ends = foundation::CurrentLineEndsHolder().GetObjectAs<graphics::CLineEnds>();
  ASSERT_NE(ends, nullptr);
  ASSERT_EQ(ends->Kind(), graphics::LINEENDS_SYMBOL);
  EXPECT_EQ(static_cast<const document::CSymbolLineEnds*>(ends)->Start().record.rotation, 450);
  ASSERT_NE(Drawn()->GetAttr2(), nullptr);
  // The symbol's ends are compared with the published ones, so Apply has to reach both the current
  // state and the selection.
  EXPECT_TRUE(Drawn()->GetAttr2()->Equals(*ends));
  // These controls were filled again from the published ends, so the values have made the full
  // round trip: 45 to 450 and back to 45.
  EXPECT_EQ(SendMessage(Item(ld::LINEDLG_END_ANGLE), quilmar::SPM_GETVALUE, 0, 0), 45);
  EXPECT_EQ(State(ld::LINEDLG_FLIP_HORIZONTAL), 1);
  EXPECT_EQ(State(ld::LINEDLG_FLIP_VERTICAL), 1);
}

TEST_F(LineDialogTest, AnEndTheGalleryLacksIsAnExtraItemUntilOneMatches) {
  Command(uint16_t(ATTRGROUP_LINE_ENDS * 256 + ATTRITEM_DIALOG));
  ASSERT_TRUE(IsWindow(Dialog().m_hWnd));
  const HWND gallery = Item(ld::LINEDLG_GALLERY);
  // Counted before the foreign shape arrives, so n is both the original number of items and the
  // index of the one extra item.
  const int16_t n = Dialog().EndsPage().Gallery().Count();
  // An end shape read from a drawing, which no gallery item holds.
  document::CSymbolLineEnds drawn(0, 4);
  auto* shape = new document::CGroupSymbol(new document::CLineShape({0, 0}, {300, 300}));
  // The start now carries a shape of its own while the end keeps built-in 4, so the two sides
  // differ and Same Type must come out unchecked.
  drawn.SetStartSymbol(shape);
  drawn.Start().record.rotation = 455;
  foundation::CurrentLineEndsHolder().SetObjectClone<graphics::CLineEnds>(&drawn, nullptr);
  SettleForTests();
  EXPECT_EQ(SendMessage(gallery, quilmar::PLM_GETCOUNT, 0, 0), n + 1);
  EXPECT_EQ(SendMessage(gallery, quilmar::PLM_GETCURSEL, 0, 0), n);
  EXPECT_FALSE(IsWindowEnabled(Item(ld::LINEDLG_REMOVE)));
  // The spinner holds whole degrees: 455 is shown as 45, with the tenths dropped and not rounded
  // up.
  EXPECT_EQ(SendMessage(Item(ld::LINEDLG_END_ANGLE), quilmar::SPM_GETVALUE, 0, 0), 45);
  EXPECT_EQ(State(ld::LINEDLG_SAME_TYPE), 0);
  // The end side holds built-in 4: selecting it matches an item and the extra one goes.
  EXPECT_EQ(SendMessage(Item(ld::LINEDLG_END_SELECTOR), quilmar::PLM_GETCOUNT, 0, 0), 2);
  SendMessage(Item(ld::LINEDLG_END_SELECTOR), quilmar::PLM_SETCURSEL, 1, 0);
  EXPECT_EQ(SendMessage(Item(ld::LINEDLG_END_SELECTOR), quilmar::PLM_GETCURSEL, 0, 0), 1);
  Click(ld::LINEDLG_END_SELECTOR, 1);
  EXPECT_EQ(Dialog().EndsPage().CurrentEnd(), 1);
  // Built-in 4 has its own place in the gallery, so the extra item is no longer needed and the
  // count falls from n + 1 to n.
  EXPECT_EQ(SendMessage(gallery, quilmar::PLM_GETCOUNT, 0, 0), n);
  EXPECT_EQ(SendMessage(gallery, quilmar::PLM_GETCURSEL, 0, 0), 4);
  // Line ends of another kind show as no ends at all.
  const graphics::CNoLineEnds none;
  foundation::CurrentLineEndsHolder().SetObjectClone<graphics::CLineEnds>(&none, nullptr);
  SettleForTests();
  // Ends that are not symbol line ends can't be edited here, so both sides fall back to shape 0
  // without a symbol, and gallery item 0 is selected.
  EXPECT_EQ(Dialog().Ends().Start().record.shape, 0);
  EXPECT_EQ(Dialog().Ends().EndOfLine().record.shape, 0);
  EXPECT_FALSE(Dialog().Ends().Start().symbol);
  EXPECT_EQ(SendMessage(gallery, quilmar::PLM_GETCURSEL, 0, 0), 0);
}

TEST_F(LineDialogTest, APastedShapeIsANewCentredEndWithoutTheLinesStyleAndRemoveTakesItOut) {
  // A second symbol away from the origin makes the copy hold two shapes whose common bounds are
  // not centred, so the centring on paste can be seen.
  ASSERT_NE(
      view->Page()->LayerAt(0)->Symbols().InsertSharedInList(
          nullptr, new document::CGroupSymbol(new document::CRectShape({3000, 0, 3400, 800}))),
      nullptr);
  Command(EDIT_SELECT_ALL);
  Command(EDIT_COPY);
  Command(uint16_t(ATTRGROUP_LINE_ENDS * 256 + ATTRITEM_DIALOG));
  ASSERT_TRUE(IsWindow(Dialog().m_hWnd));
  EXPECT_TRUE(IsWindowEnabled(Item(ld::LINEDLG_PASTE)));
  EXPECT_EQ(State(ld::LINEDLG_USE_LINE), 1);
  const HWND gallery = Item(ld::LINEDLG_GALLERY);
  const int16_t n = Dialog().EndsPage().Gallery().Count();
  Click(ld::LINEDLG_PASTE);
  ASSERT_EQ(Dialog().EndsPage().Gallery().Count(), n + 1);
  EXPECT_EQ(SendMessage(gallery, quilmar::PLM_GETCOUNT, 0, 0), n + 1);
  // The pasted end is appended after the n existing items and selected at once, so its index is n.
  EXPECT_EQ(SendMessage(gallery, quilmar::PLM_GETCURSEL, 0, 0), n);
  EXPECT_EQ(State(ld::LINEDLG_USE_LINE), 0);
  // A pasted end keeps its own look: the use of the line's fill, checked before the paste, is
  // switched off.
  EXPECT_EQ(Dialog().Ends().Start().record.useLineFill, 0);
  EXPECT_TRUE(IsWindowEnabled(Item(ld::LINEDLG_REMOVE)));
  // The start is the pasted picture of both symbols, centred on the origin.
  ASSERT_TRUE(Dialog().Ends().Start().symbol);
  const geometry::BoundsL b = Dialog().Ends().Start().symbol->GetBounds();
  // Centred bounds have edges that cancel out: -2500 and 2500 add up to 0. An odd size can't be
  // split evenly, as with -2500 and 2501, so a difference of 1 is allowed. The sum is made in 64
  // bits so that it can't overflow.
  EXPECT_LE(std::abs(int64_t(b.left) + b.right), 1);
  EXPECT_LE(std::abs(int64_t(b.top) + b.bottom), 1);
  Click(ld::LINEDLG_REMOVE);
  EXPECT_EQ(Dialog().EndsPage().Gallery().Count(), n);
  // After the removal the selection moves to the item before, n - 1, and does not stay empty.
  EXPECT_EQ(SendMessage(gallery, quilmar::PLM_GETCURSEL, 0, 0), n - 1);
  EXPECT_FALSE(IsWindowEnabled(Item(ld::LINEDLG_REMOVE)));
}

TEST_F(LineDialogTest, AWeightChosenFromTheLineWeightMenuReachesTheSelectionAsOneStep) {
  // Without a selection only the current line changes.
  Command(uint16_t(ATTRGROUP_LINE_WEIGHT * 256 + ATTRITEM_FIRST));
  EXPECT_EQ(graphics::GetCurrentLineKind(), graphics::LINEFILL_WIDE);
  // Read after the first menu choice, which found no selection and so left the symbol alone. The
  // line ends and the weight chosen below then add one step each, giving steps + 2; selecting adds
  // none.
  const int16_t steps = document::GetActiveHistory()->Steps();
  EXPECT_TRUE(!Drawn()->GetAttr1() || Drawn()->GetAttr1()->Kind() != graphics::LINEFILL_WIDE);
  Select();
  Command(uint16_t(ATTRGROUP_LINE_ENDS * 256 + ATTRITEM_FIRST + 1));
  ASSERT_NE(Drawn()->GetAttr2(), nullptr);
  Command(uint16_t(ATTRGROUP_LINE_WEIGHT * 256 + ATTRITEM_FIRST + 1));
  ASSERT_NE(Drawn()->GetAttr1(), nullptr);
  EXPECT_EQ(Drawn()->GetAttr1()->Kind(), graphics::LINEFILL_WIDE);
  EXPECT_EQ(document::GetActiveHistory()->Steps(), steps + 2);
  EXPECT_EQ(document::GetActiveHistory()->Current()->nameId, document::UNDO_STYLE_CHANGE);
  // Opening the dialog from the menu changes nothing.
  Command(uint16_t(ATTRGROUP_LINE_WEIGHT * 256 + ATTRITEM_DIALOG));
  EXPECT_EQ(document::GetActiveHistory()->Steps(), steps + 2);
}

// Apply is greyed while the selected symbols refuse what the page edits: their line ends on the
// Ends page (0x200 of what they refuse), their line style and weight on the Style and Weight
// pages (0x100); a greyed Apply gives nothing, even from a double click in the style list.
TEST_F(LineDialogTest, ApplyIsGreyedWhileTheSelectionRefusesWhatThePageEdits) {
  Select();
  Command(uint16_t(ATTRGROUP_LINE_WEIGHT * 256 + ATTRITEM_DIALOG));
  ASSERT_TRUE(IsWindow(Dialog().m_hWnd));
  // Each row gives the refused bits and whether Apply is enabled on the Ends, Style and Weight
  // pages. For example, 0x11F1C contains both 0x100 and 0x200, so all three are off, while 0x1C
  // contains neither and all three stay on.
  const struct {
    uint32_t refused;
    bool ends, style, weight;
  } cases[] = {{0, true, true, true},
               {0x1C, true, true, true},  // a text's: its transforms, not its attributes
               {0x100, true, false, false},
               {0x200, false, true, true},
               {0x300, false, false, false},
               {0x11F1C, false, false, false}};  // a bitmap's
  for (const auto& c : cases) {
    auto* refusing =
        new CRefusingSymbol(new document::CLineShape({0, 2000}, {5000, 2000}), c.refused);
    ASSERT_NE(view->Page()->LayerAt(0)->Symbols().InsertSharedInList(nullptr, refusing), nullptr);
    ToggleSymbolSelection(*view, 1, refusing, view->Page()->LayerAt(0));
    view->selection.Commit();
    // The tool publishes what the selection refuses, as after a click on the symbol.
    ASSERT_NE(framework::GetCurrentTool(), nullptr);
    framework::GetCurrentTool()->UpdateEditState();
    SettleForTests();
    // The exact match shows that nothing refused by symbols of earlier passes is left in the
    // published state.
    EXPECT_EQ(framework::SelectionContext().capabilities, c.refused);
    const struct {
      uint16_t button;
      bool enabled;
    } pages[] = {{ld::LINEDLG_ENDS_BUTTON, c.ends},
                 {ld::LINEDLG_STYLE_BUTTON, c.style},
                 {ld::LINEDLG_WEIGHT_BUTTON, c.weight}};
    for (const auto& page : pages) {
      // The selection stays the same while the pages change, so Apply must be worked out again at
      // each page change.
      Click(page.button);
      EXPECT_EQ(IsWindowEnabled(Item(ld::LINEDLG_APPLY)) != 0, page.enabled)
          << c.refused << " " << page.button;
    }
    if (!c.style) {
      // A double click of a style changes no attribute while Apply is greyed.
      Click(ld::LINEDLG_STYLE_BUTTON);
      const int16_t steps = document::GetActiveHistory()->Steps();
      const int16_t before = graphics::GetCurrentLineStyle();
      // Item 2 holds dash style 5.
      SendMessage(Item(ld::LINEDLG_STYLE_LIST), LB_SETCURSEL, before == 5 ? 0 : 2, 0);
      Click(ld::LINEDLG_STYLE_LIST, LBN_DBLCLK);
      EXPECT_EQ(graphics::GetCurrentLineStyle(), before) << c.refused;
      EXPECT_EQ(document::GetActiveHistory()->Steps(), steps) << c.refused;
    }
  }
  // The plain line selected again takes every page's Apply.
  Select();
  // The last row refused everything, so this also shows that Apply comes back once the selection
  // accepts the changes again.
  framework::GetCurrentTool()->UpdateEditState();
  SettleForTests();
  for (uint16_t button :
       {ld::LINEDLG_ENDS_BUTTON, ld::LINEDLG_STYLE_BUTTON, ld::LINEDLG_WEIGHT_BUTTON}) {
    Click(button);
    EXPECT_TRUE(IsWindowEnabled(Item(ld::LINEDLG_APPLY))) << button;
  }
}

}  // namespace
}  // namespace app
