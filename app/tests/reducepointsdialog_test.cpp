// The Reduce Points dialog in the started program: enabled for one path or compound symbol
// only, the slider's ends give fewer and more points while the current count stays, Cancel
// changes nothing and OK puts the refitted shape in as one undo step.
#include "app/reducepointsdialog.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "app/editoperations.h"
#include "app/mainframe.h"
#include "app/tests/modalsteps.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "dialoglib/slider.h"
#include "dialogs/reducepoints.h"
#include "document/compoundshape.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/page.h"
#include "document/pathshape.h"
#include "document/polygonshape.h"
#include "document/rectshape.h"
#include "document/undohistory.h"
#include "foundation/statecontext.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

// Checks when the Reduce Points command is available and what its dialog does to a symbol. The
// tests put symbols on layer 0, select them through Select and either query the command or run it
// with steps that act inside the modal dialog. Results are carried out of the dialog in captured
// locals and compared once it has closed. Point counts are read from the first symbol in the list,
// so the symbol under test has to be added first.
constexpr uint16_t kReducePoints = 362;

class ReducePointsDialogTest : public NewDrawingTest {
 protected:
  document::SymbolList& Symbols() { return view->Page()->LayerAt(0)->Symbols(); }
  const document::CSymbol* Add(document::CShape* shape) {
    auto* s = new document::CGroupSymbol(shape);
    Symbols().InsertSharedInList(nullptr, s);
    return s;
  }
  // Builds 201 points, as i runs from 0 to 200 inclusive. They lie 100 apart in x, from 0 to
  // 20000, with y swinging between about 1000 and 7000; i = 0 gives (0, 4000). The 201 is the
  // count the slider test expects.
  static document::CPathShape* Wave() {
    std::vector<geometry::PointL> points;
    for (int i = 0; i <= 200; ++i)
      points.push_back({i * 100, int32_t(4000 + 3000 * std::sin(i * 0.05))});
    return new document::CPathShape(0, points.data(), int32_t(points.size()), 0);
  }
  // The old selection is dropped first, because toggling a symbol that is already selected would
  // take it out. An empty list therefore leaves nothing selected.
  void Select(std::initializer_list<const document::CSymbol*> symbols) {
    DeselectAllSymbols(view->selection);
    for (const document::CSymbol* s : symbols)
      ToggleSymbolSelection(*view, 0, s, view->Page()->LayerAt(0));
    view->selection.Commit();
    foundation::SelectionStateContext().NotifyChange(nullptr);
    SettleForTests();
  }
  // The command is sent to the main frame as a query event, and a nonzero answer counts as
  // enabled.
  bool Enabled() {
    return GetMainFrame()->DispatchControlEvent(kReducePoints, framework::EVT_QUERY, frame) != 0;
  }
  // Moving the slider by message is followed by an explicit end-of-change notification, so the
  // dialog recomputes the adjusted count before Count reads it.
  static void Slide(HWND dialog, int32_t position) {
    SendDlgItemMessage(dialog, dialogs::REDUCE_SLIDER, quilmar::SLM_SETPOS, WPARAM(position), 0);
    SendMessage(dialog, WM_COMMAND, dialogs::REDUCE_SLIDER,
                MAKELONG(GetDlgItem(dialog, dialogs::REDUCE_SLIDER), quilmar::SLN_ENDCHANGE));
  }
  // The buffer starts empty, so a missing control or empty text reads as 0.
  static int Count(HWND dialog, uint16_t id) {
    char text[16] = "";
    GetDlgItemText(dialog, id, text, sizeof text);
    return std::atoi(text);
  }
  uint16_t PointsOfFirst() {
    return dialogs::GetSymbolPointCount(document::SymbolList::GetAt(Symbols().GetHeadPosition()));
  }
};

TEST_F(ReducePointsDialogTest, OnlyOnePathOrCompoundSymbolCanBeReduced) {
  const document::CSymbol* wave = Add(Wave());
  const document::CSymbol* other = Add(Wave());
  auto* compound = new document::CCompoundShape(0);
  // The wave becomes a member of the compound and also stays on the page as a symbol of its own,
  // so each can be selected separately.
  ASSERT_TRUE(compound->AppendMember(wave));
  const document::CSymbol* joined = Add(compound);
  const document::CSymbol* rect = Add(new document::CRectShape({0, 0, 100, 100}));
  const document::CSymbol* ellipse = Add(new document::CEllipseShape({0, 0, 100, 100}));
  const document::CSymbol* polygon = Add(new document::CPolygonShape({50, 50}, {100, 50}));
  const document::CSymbol* line = Add(new document::CLineShape({0, 0}, {100, 100}));
  // The pair of waves is refused though each is a path, which shows that the number selected
  // matters as well as the kind. The last row covers an empty selection.
  const struct {
    std::initializer_list<const document::CSymbol*> selected;
    bool enabled;
  } cases[] = {{{wave}, true},     {{joined}, true},   {{wave, other}, false}, {{rect}, false},
               {{ellipse}, false}, {{polygon}, false}, {{line}, false},        {{}, false}};
  for (const auto& c : cases) {
    Select(c.selected);
    EXPECT_EQ(Enabled(), c.enabled) << c.selected.size();
  }
}

TEST_F(ReducePointsDialogTest, TheSliderChoosesTheCountAndOkReplacesTheShapeAsOneStep) {
  test::CModalSteps steps(frame);
  const document::CSymbol* wave = Add(Wave());
  Select({wave});
  const size_t records = document::GetActiveHistory()->RecordCount();
  // The starting values make the checks fail if the step never runs: 0 is not less than 0, and
  // "not shown" is not the empty text of a matching picture.
  int fewer = 0, more = 0, current = 0, currentAfter = 0;
  std::string picture = "not shown";
  // Cancel leaves the symbol and the history as they were.
  ASSERT_TRUE(steps.Run(kReducePoints, {[&](HWND dialog) {
                          RECT r;
                          GetWindowRect(dialog, &r);
                          picture = testkit::CompareWithReference(
                              testkit::ScreenArea(r),
                              INKSTRA_TEST_DATA + "/attrdialogs/reducepoints.png");
                          current = Count(dialog, dialogs::REDUCE_CURRENT_COUNT);
                          Slide(dialog, 0);
                          fewer = Count(dialog, dialogs::REDUCE_ADJUSTED_COUNT);
                          Slide(dialog, 100);
                          more = Count(dialog, dialogs::REDUCE_ADJUSTED_COUNT);
                          currentAfter = Count(dialog, dialogs::REDUCE_CURRENT_COUNT);
                        }}));
  EXPECT_EQ(picture, "");
  EXPECT_EQ(current, 201);
  EXPECT_EQ(currentAfter, 201);
  EXPECT_LT(fewer, more);
  // Even the slider's upper end, 100, has to drop points from the 201.
  EXPECT_LT(more, 201);
  EXPECT_EQ(PointsOfFirst(), 201);
  // An unchanged record count shows that trying slider positions adds nothing to the history.
  EXPECT_EQ(document::GetActiveHistory()->RecordCount(), records);

  ASSERT_TRUE(steps.Run(kReducePoints, {[&](HWND dialog) {
                          Slide(dialog, 0);
                          SendMessage(dialog, WM_COMMAND, IDOK,
                                      MAKELONG(GetDlgItem(dialog, IDOK), BN_CLICKED));
                        }}));
  // The same slider position has to give the same count as in the cancelled run, so the preview
  // and the shape put in agree.
  EXPECT_EQ(PointsOfFirst(), fewer);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_REDUCE_POINTS);
  // Command 512 takes the count back to 201 and 513 brings the reduced count again, so the whole
  // refit is one step in both directions.
  SendMessage(frame, WM_COMMAND, 512, MAKELONG(0, 1));
  SettleForTests();
  EXPECT_EQ(PointsOfFirst(), 201);
  SendMessage(frame, WM_COMMAND, 513, MAKELONG(0, 1));
  SettleForTests();
  EXPECT_EQ(PointsOfFirst(), fewer);
}

}  // namespace
}  // namespace app
