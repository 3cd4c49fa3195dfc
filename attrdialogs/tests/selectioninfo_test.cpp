// The selection's information texts: the kind names with their counts, the second line of one
// symbol by kind, the transformed marker, and the status bar's listener taking its three
// windows and leaving its contexts when the two lines are gone.
#include "attrdialogs/selectioninfo.h"

#include <gtest/gtest.h>

#include "document/compoundshape.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "document/textsymbol.h"
#include "document/viewrecord.h"
#include "foundation/format.h"
#include "platform/module.h"
#include "text/textsymbolstream.h"

namespace attrdialogs {
namespace {

class SelectionInfoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::SetMessageModule(platform_ThisModule());
    // Lengths are shown in inches and font sizes in points; the expected texts below take their
    // "in" and "p" from these units.
    ASSERT_TRUE(foundation::LoadUnitDef(foundation::UNIT_INCHES, context.horizontal));
    context.vertical = context.horizontal;
    ASSERT_TRUE(foundation::LoadUnitDef(foundation::UNIT_POINTS, context.points));
  }
  void TearDown() override {
    selection.Clear();
    foundation::SetMessageModule(0);
  }
  // Adds to what is already selected, so repeated calls build up a selection of several symbols. A
  // test that wants one symbol again clears the selection first.
  document::CSymbol* Add(document::CSymbol* symbol) {
    document::SymbolNode* node = list.InsertSharedInList(nullptr, symbol);
    // EXPECT is used because ASSERT cannot return from a function that has a result.
    EXPECT_NE(node, nullptr);
    EXPECT_TRUE(selection.SelectNode(0, list, node));
    selection.Commit();
    return symbol;
  }
  static document::CSymbol* Shape(document::CShape* shape) {
    return new document::CGroupSymbol(shape);
  }
  // The context is handed over at each call, so a test can change one of its fields and ask again
  // with the same selection.
  InfoTexts Texts() { return BuildInformationTexts(&selection, true, context); }

  InfoContext context;
  document::SymbolList list;
  document::CSelection selection;
};

TEST_F(SelectionInfoTest, NothingSelectedNamesTheViewOrThePageSorter) {
  EXPECT_EQ(Texts().first, "No Selection");
  // The empty second line is one blank, not an empty string.
  EXPECT_EQ(Texts().second, " ");
  context.pageSorter = true;
  EXPECT_EQ(Texts().first, "Page Sorter");
  EXPECT_EQ(BuildInformationTexts(nullptr, true, context).first, "Page Sorter");
}

TEST_F(SelectionInfoTest, OneSymbolShowsItsMeasurementsInTheUnits) {
  // An inch is 25400 units, so 50800 gives 2.00 in.
  Add(Shape(new document::CLineShape({0, 0}, {50800, 0})));
  InfoTexts texts = Texts();
  EXPECT_EQ(texts.first, "Line");
  EXPECT_EQ(texts.second, "Length 2.00 in");
  EXPECT_FALSE(texts.transformed);
  // Without the second line asked for it stays a blank.
  EXPECT_EQ(BuildInformationTexts(&selection, false, context).second, " ");
  selection.Clear();

  document::CSymbol* circle = Add(Shape(new document::CEllipseShape({0, 0, 25400, 25400})));
  EXPECT_EQ(Texts().first, "Ellipse");
  EXPECT_EQ(Texts().second, "Diameter: 1.00 in");
  // Stretched across: the height is the minor axis; a transformed symbol shows the marker.
  geometry::TransformRecord stretch;
  // The matrix doubles x and leaves y: the circle becomes 50800 wide and 25400 high, hence major
  // 2.00 and minor 1.00.
  geometry::SetMatrix(2, 0, 0, 1, 0, 0, stretch.matrix);
  circle->Transform(stretch);
  texts = Texts();
  EXPECT_EQ(texts.second, "Minor: 1.00 in, Major: 2.00 in");
  EXPECT_TRUE(texts.transformed);
  selection.Clear();

  // The text shows half the corner value given here: 5080 units are .20 in and .10 is expected.
  // Values below one have no leading zero.
  Add(Shape(new document::CRectShape({0, 0, 25400, 12700}, 5080)));
  EXPECT_EQ(Texts().first, "Rectangle");
  EXPECT_EQ(Texts().second, "Rounding: .10 in");
  selection.Clear();

  // The centre is the middle of the bounds, 12700 or .50 in both ways; the two points that cut the
  // pie do not move it.
  Add(Shape(new document::CEllipseShape({0, 0, 25400, 25400}, {25400, 12700}, {0, 12700},
                                        document::ARC_PIE)));
  EXPECT_EQ(Texts().first, "Pie");
  EXPECT_EQ(Texts().second, "Center: .50 in,.50 in");
}

// Straight segments make a poly symbol with its nodes; curves a path of one subpath, and
// connected shapes a path of one subpath each.
TEST_F(SelectionInfoTest, PathsCountTheirNodesAndConnectedShapesTheirSubpaths) {
  const geometry::PointL corners[] = {{0, 0}, {1000, 0}, {1000, 1000}, {0, 1000}};
  // Seven points are two Bezier segments sharing an end: points 0, 3 and 6 are nodes, the other
  // four are control points and are not counted. That gives 3 nodes.
  const geometry::PointL curve[] = {{0, 0},       {300, 500},   {700, 500}, {1000, 0},
                                    {1300, -500}, {1700, -500}, {2000, 0}};
  auto* compound = new document::CCompoundShape();
  const geometry::PointL segment[] = {{0, 0}, {500, 500}};
  {
    // These three references end with the block, before the compound is described, so the compound
    // has to keep its members by itself.
    foundation::SharedRef<document::CSymbol> a(Shape(new document::CPathShape(0, corners, 4, 0)));
    foundation::SharedRef<document::CSymbol> b(
        Shape(new document::CPathShape(document::PATHKIND_BEZIER, curve, 7, 0)));
    foundation::SharedRef<document::CSymbol> c(
        Shape(new document::CLineShape(segment[0], segment[1])));
    ASSERT_TRUE(compound->AppendMember(a.Get()));
    ASSERT_TRUE(compound->AppendMember(b.Get()));
    ASSERT_TRUE(compound->AppendMember(c.Get()));
  }
  struct Case {
    document::CShape* shape;
    const char* first;
    const char* second;
  };
  // The compound's nodes are the sum of its members': 4 corners, 3 on the curve and 2 line ends
  // make 9, with one subpath for each member.
  const Case cases[] = {
      {new document::CPathShape(0, corners, 4, 0), "Poly symbol", "Number of Nodes: 4"},
      {new document::CPathShape(document::PATHKIND_BEZIER, curve, 7, 0), "Path",
       "Subpaths: 1, Nodes: 3"},
      {compound, "Path", "Subpaths: 3, Nodes: 9"},
  };
  for (const Case& c : cases) {
    Add(Shape(c.shape));
    const InfoTexts texts = Texts();
    EXPECT_EQ(texts.first, c.first);
    EXPECT_EQ(texts.second, c.second);
    // Without this the next case would have two symbols selected and get a count instead of its
    // details.
    selection.Clear();
  }
}

TEST_F(SelectionInfoTest, SeveralSymbolsShowTheirCountAndNoMarker) {
  geometry::TransformRecord turn;
  // A quarter turn. Each rectangle is transformed, so the missing marker below comes from there
  // being several symbols, not from their being untouched.
  geometry::SetMatrix(0, 1, -1, 0, 0, 0, turn.matrix);
  for (int i = 0; i < 5; ++i)
    Add(Shape(new document::CRectShape({i * 100, 0, i * 100 + 50, 50})))->Transform(turn);
  InfoTexts texts = Texts();
  EXPECT_EQ(texts.first, "Rectangles (5)");
  EXPECT_EQ(texts.second, " ");
  EXPECT_FALSE(texts.transformed);
  // A line among them makes them plain symbols.
  Add(Shape(new document::CLineShape({0, 0}, {10, 10})));
  EXPECT_EQ(Texts().first, "Symbols (6)");
}

TEST_F(SelectionInfoTest, ATextShowsTheFontAndSizeUnlessMixed) {
  Add(new text::CStoredTextSymbol());
  context.fontName = "Liberation Sans";
  // A point is 25400 / 72, about 352.8 units; 4233 of them come to 11.999, shown as 12.00.
  context.fontSize = 4233;  // 12 points
  struct Case {
    uint8_t mixed;
    const char* second;
  };
  // Bit 1 of mixed drops the font name and bit 2 the size, so 3 leaves the blank alone. With the
  // size dropped, the comma and blank after the name remain.
  const Case cases[] = {
      {0, " Liberation Sans, 12.00 p"}, {1, " 12.00 p"}, {3, " "}, {2, " Liberation Sans, "}};
  for (const Case& c : cases) {
    context.mixed = c.mixed;
    EXPECT_EQ(Texts().second, c.second) << int(c.mixed);
  }
  EXPECT_EQ(Texts().first, "Text Symbol");
}

TEST_F(SelectionInfoTest, TheListenerTakesItsThreeWindowsAndLeavesWithTheLines) {
  // The contexts are declared before the listener so that they are destroyed after it.
  foundation::CStateContext view, edits, characters;
  CInfoLineListener listener(view, edits, characters);
  WNDCLASS wc{};
  // DefWindowProc keeps the text a window is given, which lets GetWindowText read back below what
  // the listener wrote.
  wc.lpfnWndProc = DefWindowProc;
  wc.lpszClassName = "InfoLine";
  RegisterClass(&wc);
  HWND windows[3];
  CWnd wrappers[3];
  for (int i = 0; i < 3; ++i) {
    windows[i] = CreateWindow("InfoLine", "", WS_OVERLAPPED, 0, 0, 50, 20, 0, 0, 0, nullptr);
    wrappers[i].m_hWnd = windows[i];
  }
  // Controls are told apart by the low byte of their ids.
  EXPECT_EQ(listener.HandleEvent(0x0104, framework::EVT_ATTACH, &wrappers[0], nullptr), 0);
  // Ids 0x0101 to 0x0103 have the low bytes 1 to 3 and are taken; 0x0104 above gives 4, which
  // stands for none of the windows and is refused.
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(listener.HandleEvent(uint16_t(0x0100 + i + 1), framework::EVT_ATTACH, &wrappers[i],
                                   nullptr),
              1);
  EXPECT_TRUE(listener.Listening());
  char text[64] = "";
  // Attaching alone fills the first line; no selection event has been sent yet.
  GetWindowText(windows[0], text, sizeof text);
  EXPECT_STREQ(text, "No Selection");
  // Other events are answered with 1 whatever the id: 7 is none of the windows. The id matters for
  // attaching and detaching, as the refused 9 below shows.
  EXPECT_EQ(listener.HandleEvent(7, 0x4000, nullptr, nullptr), 1);

  // Window 3 is not one of the two lines, so its leaving does not end the listening. That ends
  // when both 1 and 2 are gone, here with the last detach.
  EXPECT_EQ(listener.HandleEvent(3, framework::EVT_DETACH, nullptr, nullptr), 1);
  EXPECT_TRUE(listener.Listening());
  EXPECT_EQ(listener.HandleEvent(1, framework::EVT_DETACH, nullptr, nullptr), 1);
  EXPECT_TRUE(listener.Listening());
  EXPECT_EQ(listener.HandleEvent(2, framework::EVT_DETACH, nullptr, nullptr), 1);
  EXPECT_FALSE(listener.Listening());
  EXPECT_EQ(listener.HandleEvent(9, framework::EVT_DETACH, nullptr, nullptr), 0);
  for (int i = 0; i < 3; ++i) {
    // The handle is cleared first, so the wrapper does not go on referring to a destroyed window
    // when it goes out of scope.
    wrappers[i].m_hWnd = 0;
    DestroyWindow(windows[i]);
  }
  UnregisterClass("InfoLine", 0);
}

}  // namespace
}  // namespace attrdialogs
