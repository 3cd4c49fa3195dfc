// The status bar of the started program: its panel shows what is selected (the second line in
// the two-line layout, the transformed marker for one transformed symbol), its coordinate
// button drops the coordinate options and relabels the fields, its zoom buttons zoom the view
// and its line and fill buttons show the current line and fill, repainting when they change.
#include "attrdialogs/statusbar.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>
#include <vector>

#include "app/displaymenu.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editoperations.h"
#include "app/tests/menuidle.h"
#include "app/tests/programstart.h"
#include "app/viewtransform.h"
#include "buildpaths/testpaths.h"
#include "chrome/readoutoptions.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/page.h"
#include "document/snappoints.h"
#include "document/undohistory.h"
#include "foundation/measuresettings.h"
#include "foundation/units.h"
#include "framework/eventmap.h"
#include "framework/trackposition.h"
#include "geometry/toolgeometry.h"
#include "graphics/currentattributes.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

using attrdialogs::CStatusBarPanel;

class StatusBarTest : public NewDrawingTest {
 protected:
  void TearDown() override {
    chrome::ReadoutOptions().Reset();
    test::g_onMenuIdle = nullptr;
    NewDrawingTest::TearDown();
  }
  CStatusBarPanel* Panel() const { return dynamic_cast<CStatusBarPanel*>(StatusBar().Panel()); }
  std::string Text(uint16_t id) const {
    char text[128] = "";
    GetDlgItemText(StatusBar().Window(), id, text, sizeof text);
    return text;
  }
  bool Shown(uint16_t id) const {
    return IsWindowVisible(GetDlgItem(StatusBar().Window(), id)) != 0;
  }
  void Command(uint16_t id) {
    SendMessage(frame, WM_COMMAND, id, 0);
    SettleForTests();
  }
  // A line two inches long, selected (alone when exclusive); turned a quarter when asked.
  const document::CSymbol* AddLine(bool turn, int16_t exclusive) {
    auto* line = new document::CGroupSymbol(new document::CLineShape({0, 0}, {50800, 0}));
    if (turn) {
      geometry::TransformRecord t;
      t.matrix.m11 = 0;
      t.matrix.m12 = 1;
      t.matrix.m21 = -1;
      t.matrix.m22 = 0;
      line->SetTransform(t);
    }
    document::CLayer& layer = *view->Page()->LayerAt(0);
    EXPECT_NE(layer.Symbols().InsertSharedInList(nullptr, line), nullptr);
    Select(line, exclusive);
    return line;
  }
  void Select(const document::CSymbol* symbol, int16_t exclusive) {
    ToggleSymbolSelection(*view, exclusive, symbol, view->Page()->LayerAt(0));
    view->selection.Commit();
    foundation::SelectionStateContext().NotifyChange(nullptr);
    SettleForTests();
  }
};

TEST_F(StatusBarTest, TheBarShowsTheSelectionInOneOrTwoLines) {
  CStatusBarPanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  ASSERT_TRUE(StatusBar().Window());
  EXPECT_EQ(StatusBar().Window(), panel->m_hWnd);
  EXPECT_EQ(Text(attrdialogs::SB_INFO_FIRST), "No Selection");
  EXPECT_FALSE(Shown(attrdialogs::SB_TRANSFORMED));
  EXPECT_EQ(Text(attrdialogs::SB_ZOOM), ZoomPercentText());

  AddLine(false, 1);
  EXPECT_EQ(Text(attrdialogs::SB_INFO_FIRST), "Line");
  EXPECT_FALSE(Shown(attrdialogs::SB_TRANSFORMED));
  // Two lines: the second names the length in the rulers' unit.
  Command(CMD_STATUS_DOUBLE);
  ASSERT_EQ(GetWindowWord(StatusBar().Window(), GWW_ID), kDoubleStatusBarTemplate);
  EXPECT_EQ(StatusBar().Window(), panel->m_hWnd);
  EXPECT_EQ(Text(attrdialogs::SB_INFO_SECOND).rfind("Length 2", 0), 0u)
      << Text(attrdialogs::SB_INFO_SECOND);
  // A turned line carries the marker; two lines show the count and no marker.
  const document::CSymbol* turned = AddLine(true, 0);
  EXPECT_EQ(Text(attrdialogs::SB_INFO_FIRST), "Lines (2)");
  EXPECT_FALSE(Shown(attrdialogs::SB_TRANSFORMED));
  Select(turned, 1);
  EXPECT_EQ(Text(attrdialogs::SB_INFO_FIRST), "Line");
  EXPECT_TRUE(Shown(attrdialogs::SB_TRANSFORMED));

  RECT r;
  GetWindowRect(StatusBar().Window(), &r);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          INKSTRA_TEST_DATA + "/attrdialogs/statusbar.png"),
            "");

  // Off, the listener leaves its contexts; on again it follows them.
  Command(CMD_STATUS_OFF);
  EXPECT_FALSE(panel->Info().Listening());
  Command(CMD_STATUS_SINGLE);
  EXPECT_TRUE(panel->Info().Listening());
  EXPECT_EQ(Text(attrdialogs::SB_INFO_FIRST), "Line");
}

TEST_F(StatusBarTest, EveryModeNameFitsItsPaneInOneAndTwoLines) {
  for (int16_t lines : {0, 1}) {
    SCOPED_TRACE(lines);
    StatusBar().SetWanted(lines);
    StatusBar().ApplyStatusBarLayout();
    SettleForTests();
    HWND pane = GetDlgItem(StatusBar().Window(), 104);
    ASSERT_TRUE(pane);
    RECT client;
    GetClientRect(pane, &client);
    HDC dc = GetDC(pane);
    HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessage(pane, WM_GETFONT, 0, 0)));
    int names = 0;
    for (uint16_t id = 5634; id < 5700; ++id) {
      char name[64] = {};
      const int n = LoadString(AfxGetInstanceHandle(), id, name, sizeof name);
      if (n <= 0) continue;
      ++names;
      SIZE extent{};
      GetTextExtentPoint(dc, name, n, &extent);
      EXPECT_LE(extent.cx, client.right - client.left) << name;
    }
    SelectObject(dc, old);
    ReleaseDC(pane, dc);
    EXPECT_GT(names, 30);
  }
}

TEST_F(StatusBarTest, TheCoordinateButtonChoosesTheSystemAndTheMapTakesItsGroup) {
  CStatusBarPanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  // Every id of group 48 reaches the coordinate button, its neighbours do not.
  const framework::CEventTarget* button = &panel->CoordinateMenu();
  struct Case {
    uint16_t id;
    bool ours;
  };
  const Case cases[] = {
      {12287, false}, {12288, true}, {12318, true}, {12543, true}, {12544, false}};
  for (const Case& c : cases)
    EXPECT_EQ(framework::LookupEventMap(c.id, panel->EventMap(), 0) == button, c.ours) << c.id;
  EXPECT_EQ(framework::LookupEventMap(attrdialogs::SB_INFO_SECOND, panel->EventMap(), 0),
            &panel->Info());

  const std::string horizontal = Text(attrdialogs::SB_COORD_LABEL);
  EXPECT_FALSE(horizontal.empty());
  std::optional<test::CMenuIdleHook> hook(std::in_place, StatusBar().Window());
  bool checked = false;
  test::g_onMenuIdle = [&] {
    HMENU popup = GetSubMenu(chrome::ReadoutOptions().GetOptionsMenu(), 0);
    checked = (GetMenuState(popup, chrome::READOUT_CARTESIAN, MF_BYCOMMAND) & MF_CHECKED) != 0;
    // Polar (Degrees), the last item.
    testkit::KeyPress(VK_UP);
    testkit::KeyPress(VK_RETURN);
  };
  testkit::ClickClient(GetDlgItem(StatusBar().Window(), attrdialogs::SB_COORDINATES), 5, 5);
  PumpThroughTheApplicationForTests();
  hook.reset();
  EXPECT_TRUE(checked);
  EXPECT_EQ(chrome::ReadoutOptions().CoordinateSystem(), 2);
  // The second field of a polar point is an angle.
  EXPECT_EQ(Text(attrdialogs::SB_COORD_LABEL), horizontal);
  EXPECT_NE(Text(attrdialogs::SB_COORD_LABEL + 256), Text(attrdialogs::SB_COORD_LABEL));
}

// The coordinate fields: blank until a position is published in the drawing window, then the
// position by the readout mode and system; blank again in another window.
TEST_F(StatusBarTest, TheCoordinateFieldsShowThePublishedPositionByTheReadoutMode) {
  auto values = [&] {
    std::vector<std::string> out;
    for (int i = 0; i < 4; ++i)
      out.push_back(Text(uint16_t(attrdialogs::SB_COORD_LABEL + 256 * i + 1)));
    return out;
  };
  const std::vector<std::string> blank(4);
  EXPECT_EQ(values(), blank);
  // The pointer at the top left of a drag that began 2 in to the right and 1 in lower.
  const geometry::PointL pointer{25400, 25400};
  const geometry::BoundsL drag{25400, 25400, 76200, 50800};
  struct Case {
    uint16_t system;
    uint16_t mode;
    std::vector<std::string> shown;
  };
  const Case cases[] = {
      // The start and the pointer.
      {chrome::READOUT_CARTESIAN,
       chrome::READOUT_RANGE,
       {"3.00 in", "2.00 in", "1.00 in", "1.00 in"}},
      // The top left corner and the size.
      {chrome::READOUT_CARTESIAN,
       chrome::READOUT_WIDTH_HEIGHT,
       {"1.00 in", "1.00 in", "2.00 in", "1.00 in"}},
      // The start, and the length and angle from it to the pointer.
      {chrome::READOUT_CARTESIAN,
       chrome::READOUT_LENGTH_ANGLE,
       {"3.00 in", "2.00 in", "2.24 in", "153.4\xB0"}},
      // Polar points; the size stays a size.
      {chrome::READOUT_POLAR_DEGREES,
       chrome::READOUT_RANGE,
       {"3.61 in", "326.3\xB0", "1.41 in", "315.0\xB0"}},
      {chrome::READOUT_POLAR_DEGREES,
       chrome::READOUT_WIDTH_HEIGHT,
       {"1.41 in", "315.0\xB0", "2.00 in", "1.00 in"}},
  };
  framework::PublishTrackPosition(pointer, drag, view);
  for (const Case& c : cases) {
    chrome::ReadoutOptions().SetCoordinateSystem(c.system);
    chrome::ReadoutOptions().SetReadoutMode(c.mode);
    EXPECT_EQ(values(), c.shown) << c.system << " " << c.mode;
  }
  // A second drawing window shows nothing until its pointer moves.
  SendMessage(frame, WM_COMMAND, kNewCommandId, 0);
  SettleForTests();
  EXPECT_EQ(values(), blank);
  framework::PublishTrackPosition({0, 0}, {0, 0, 0, 0}, &DocumentWindowList().back()->View());
  EXPECT_NE(values(), blank);
}

// Far from the page origin, in every unit and coordinate system, each coordinate label and
// value shows its text whole, and the bar at 1024 pixels keeps its items side by side.
TEST_F(StatusBarTest, TheCoordinateFieldsShowTheirLongestTextsWhole) {
  MoveWindow(frame, 0, 0, 1024, 768, TRUE);
  SettleForTests();
  foundation::CInheritedSettings& root = foundation::CInheritedSettings::RootUnitsSettings();
  const foundation::UnitDef first = root.primaryUnit, second = root.secondUnit;
  struct Case {
    int16_t unitRow;  // of the unit table: 2 millimeters, 3 points, 5 picas and points,
                      // 10 meters, 13 feet and inches
    uint16_t system;
    uint16_t mode;
  };
  const Case cases[] = {
      {foundation::UNIT_INCHES, chrome::READOUT_CARTESIAN, chrome::READOUT_RANGE},
      {foundation::UNIT_MILLIMETERS, chrome::READOUT_CARTESIAN, chrome::READOUT_WIDTH_HEIGHT},
      {foundation::UNIT_POINTS, chrome::READOUT_POLAR_DEGREES, chrome::READOUT_RANGE},
      {5, chrome::READOUT_POLAR_RADIANS, chrome::READOUT_LENGTH_ANGLE},
      {10, chrome::READOUT_CARTESIAN, chrome::READOUT_LENGTH_ANGLE},
      {13, chrome::READOUT_POLAR_DEGREES, chrome::READOUT_WIDTH_HEIGHT},
  };
  // The pointer a page off the top left corner, the drag from twice the page's size.
  const int32_t w = view->Page()->Setup().width, h = view->Page()->Setup().height;
  const geometry::PointL pointer{-w, -h};
  const geometry::BoundsL drag{-w, -h, 2 * w, 2 * h};
  const HWND bar = StatusBar().Window();
  for (const Case& c : cases) {
    foundation::UnitDef unit;
    ASSERT_TRUE(foundation::LoadUnitDef(c.unitRow, unit));
    SCOPED_TRACE(unit.name + " " + std::to_string(c.system) + " " + std::to_string(c.mode));
    foundation::SetFirstUnit(root, nullptr, unit);
    foundation::SetSecondUnit(root, nullptr, unit);
    root.notifier.NotifyChange(nullptr);
    chrome::ReadoutOptions().SetCoordinateSystem(c.system);
    chrome::ReadoutOptions().SetReadoutMode(c.mode);
    framework::PublishTrackPosition(pointer, drag, view);
    SettleForTests();
    for (uint16_t id = attrdialogs::SB_COORD_LABEL; id <= attrdialogs::SB_COORD_LABEL + 769; ++id) {
      if ((id & 0xFF) > 1) continue;
      const HWND field = GetDlgItem(bar, id);
      ASSERT_TRUE(field) << id;
      const std::string text = Text(id);
      EXPECT_FALSE(text.empty()) << id;
      RECT client;
      GetClientRect(field, &client);
      HDC dc = GetDC(field);
      HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessage(field, WM_GETFONT, 0, 0)));
      SIZE extent{};
      GetTextExtentPoint(dc, text.c_str(), int(text.size()), &extent);
      SelectObject(dc, old);
      ReleaseDC(field, dc);
      EXPECT_LE(extent.cx, client.right) << id << " " << text;
    }
    // Left to right without overlapping, all inside the bar.
    RECT panel;
    GetWindowRect(bar, &panel);
    std::vector<RECT> items;
    for (HWND child = GetWindow(bar, GW_CHILD); child; child = GetWindow(child, GW_HWNDNEXT)) {
      if (!IsWindowVisible(child)) continue;
      RECT r;
      GetWindowRect(child, &r);
      items.push_back(r);
    }
    std::sort(items.begin(), items.end(),
              [](const RECT& a, const RECT& b) { return a.left < b.left; });
    ASSERT_FALSE(items.empty());
    for (size_t i = 1; i < items.size(); ++i) EXPECT_LE(items[i - 1].right, items[i].left) << i;
    EXPECT_GE(items.front().left, panel.left);
    EXPECT_LE(items.back().right, panel.right);
  }
  foundation::SetFirstUnit(root, nullptr, first);
  foundation::SetSecondUnit(root, nullptr, second);
  root.notifier.NotifyChange(nullptr);
}

TEST_F(StatusBarTest, TheZoomButtonsZoomAndTheLineButtonRepaintsWithTheLine) {
  const std::string before = ZoomPercentText();
  SendMessage(StatusBar().Window(), WM_COMMAND, attrdialogs::SB_ZOOM_IN,
              MAKELONG(GetDlgItem(StatusBar().Window(), attrdialogs::SB_ZOOM_IN), BN_CLICKED));
  SettleForTests();
  EXPECT_NE(std::string(ZoomPercentText()), before);
  EXPECT_EQ(Text(attrdialogs::SB_ZOOM), ZoomPercentText());

  CStatusBarPanel* panel = Panel();
  ASSERT_NE(panel, nullptr);
  EXPECT_TRUE(panel->LineButton().Following());
  const HWND line = GetDlgItem(StatusBar().Window(), attrdialogs::SB_LINE);
  UpdateWindow(line);
  RECT dirty;
  EXPECT_FALSE(GetUpdateRect(line, &dirty, FALSE));
  foundation::CurrentLineContext().NotifyChange(nullptr);
  EXPECT_TRUE(GetUpdateRect(line, &dirty, FALSE));
}

// The bar's snap-point button follows the active drawing's snap points (checked while it holds
// some, enabled while it does or the selection can give some); Page, In and Out, and the
// snap-point button, stand greyed once the last drawing window closes.
TEST_F(StatusBarTest, TheSnapPointAndViewButtonsFollowTheOpenDrawing) {
  const HWND bar = StatusBar().Window();
  ASSERT_TRUE(bar);
  const HWND points = GetDlgItem(bar, attrdialogs::SB_SNAP_POINTS);
  ASSERT_TRUE(points);
  auto click = [&](uint16_t id) {
    SendMessage(bar, WM_COMMAND, id, MAKELONG(GetDlgItem(bar, id), BN_CLICKED));
    SettleForTests();
  };
  auto checked = [&] { return SendMessage(points, BM_GETCHECK, 0, 0) != 0; };
  for (uint16_t id : {attrdialogs::SB_ZOOM_PAGE, attrdialogs::SB_ZOOM_IN, attrdialogs::SB_ZOOM_OUT})
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(bar, id))) << id;
  // Nothing selected: no points to add.
  EXPECT_FALSE(IsWindowEnabled(points));
  EXPECT_FALSE(checked());

  // The corners of the bounds are the line's snap points.
  document::CSnapState& snap = document::GetSnapState();
  snap.snapBounds = 1;
  AddLine(false, 1);
  EXPECT_TRUE(IsWindowEnabled(points));
  EXPECT_FALSE(checked());
  const uint32_t records = document::GetActiveHistory()->RecordCount();
  click(attrdialogs::SB_SNAP_POINTS);
  EXPECT_TRUE(document::HasSnapPoints(*view));
  EXPECT_TRUE(checked());
  click(attrdialogs::SB_SNAP_POINTS);
  snap.snapBounds = 0;
  EXPECT_FALSE(document::HasSnapPoints(*view));
  EXPECT_FALSE(checked());
  EXPECT_TRUE(IsWindowEnabled(points));
  // With the selection gone there is nothing to add.
  DeselectAllSymbols(view->selection);
  view->selection.Commit();
  foundation::SelectionStateContext().NotifyChange(nullptr);
  SettleForTests();
  EXPECT_FALSE(IsWindowEnabled(points));
  // The points belong to the drawing: adding and clearing them are a step each.
  EXPECT_EQ(document::GetActiveHistory()->RecordCount(), records + 2);

  // Page zooms the view to its page from the bar.
  click(attrdialogs::SB_ZOOM_IN);
  ASSERT_FALSE(view->FullPageFlag());
  click(attrdialogs::SB_ZOOM_PAGE);
  EXPECT_TRUE(view->FullPageFlag());

  DocumentWindowList().front()->Document()->SetModified(0);
  SendMessage(frame, WM_COMMAND, 278, 0);  // File > Close
  SettleForTests();
  ASSERT_TRUE(DocumentWindowList().empty());
  view = nullptr;
  for (uint16_t id : {attrdialogs::SB_ZOOM_PAGE, attrdialogs::SB_ZOOM_IN, attrdialogs::SB_ZOOM_OUT})
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(bar, id))) << id;
  EXPECT_FALSE(IsWindowEnabled(points));
  EXPECT_EQ(Text(attrdialogs::SB_MODE), "Select Mode");
  EXPECT_EQ(Text(attrdialogs::SB_ZOOM), "");

  RECT r;
  GetWindowRect(bar, &r);
  EXPECT_EQ(testkit::CompareWithReference(
                testkit::ScreenArea(r), INKSTRA_TEST_DATA + "/attrdialogs/statusbar_nodrawing.png"),
            "");

  // A new drawing brings them back.
  SendMessage(frame, WM_COMMAND, kNewCommandId, 0);
  SettleForTests();
  ASSERT_EQ(DocumentWindowList().size(), 1u);
  view = &DocumentWindowList().front()->View();
  for (uint16_t id : {attrdialogs::SB_ZOOM_PAGE, attrdialogs::SB_ZOOM_IN, attrdialogs::SB_ZOOM_OUT})
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(bar, id))) << id;
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// How many pixels of a colour a control shows.
int CountPixels(HWND control, COLORREF color) {
  UpdateWindow(control);
  RECT r;
  GetClientRect(control, &r);
  HDC dc = GetDC(control);
  int n = 0;
  for (int y = 0; y < r.bottom; ++y)
    for (int x = 0; x < r.right; ++x) n += GetPixel(dc, x, y) == color;
  ReleaseDC(control, dc);
  return n;
}

TEST_F(StatusBarTest, TheLineAndFillButtonsShowTheCurrentLineAndFill) {
  const HWND bar = StatusBar().Window();
  const HWND line = GetDlgItem(bar, attrdialogs::SB_LINE);
  const HWND fill = GetDlgItem(bar, attrdialogs::SB_FILL);
  ASSERT_TRUE(line && fill);
  foundation::CStateContext& lines = foundation::CurrentLineContext();
  foundation::CStateContext& fills = foundation::CurrentFillContext();
  std::unique_ptr<graphics::CAttribute> oldLine, oldFill;
  if (const graphics::CLineFill* held = graphics::HeldLine(lines)) oldLine = held->Clone();
  if (const graphics::CInteriorFill* held = graphics::HeldFill(fills)) oldFill = held->Clone();

  const COLORREF blue = RGB(0, 0, 255), red = RGB(255, 0, 0);
  const graphics::CSolidLineFill blueLine(graphics::MakeRgbColor(0, 0, 255), 0);
  const graphics::CSolidFill redFill(graphics::MakeRgbColor(255, 0, 0));
  lines.SetObjectClone<graphics::CLineFill>(&blueLine, nullptr);
  fills.SetObjectClone<graphics::CInteriorFill>(&redFill, nullptr);
  // The line is a stroke across the face, the fill covers it; neither shows the other.
  const int lineBlue = CountPixels(line, blue);
  const int fillRed = CountPixels(fill, red);
  EXPECT_GT(lineBlue, 0);
  EXPECT_EQ(CountPixels(line, red), 0);
  EXPECT_GT(fillRed, lineBlue);
  EXPECT_EQ(CountPixels(fill, blue), 0);
  // A new fill shows at the next paint, without a click.
  const graphics::CSolidFill blueFill(graphics::MakeRgbColor(0, 0, 255));
  fills.SetObjectClone<graphics::CInteriorFill>(&blueFill, nullptr);
  EXPECT_EQ(CountPixels(fill, red), 0);
  EXPECT_EQ(CountPixels(fill, blue), fillRed);
  // Held down, the face moves in by the pressed bevel but keeps its sample.
  SendMessage(fill, BM_SETSTATE, 1, 0);
  EXPECT_GT(CountPixels(fill, blue), 0);
  SendMessage(fill, BM_SETSTATE, 0, 0);

  if (oldLine)
    lines.SetObjectClone<graphics::CLineFill>(static_cast<graphics::CLineFill*>(oldLine.get()),
                                              nullptr);
  if (oldFill)
    fills.SetObjectClone<graphics::CInteriorFill>(
        static_cast<graphics::CInteriorFill*>(oldFill.get()), nullptr);
}

}  // namespace
}  // namespace app

namespace app {
namespace {

// The fields' values back as points, by readout mode: the inverse of what they show.
TEST(StatusBarCoordinates, TheFieldsGiveBackThePointsTheyShow) {
  struct Case {
    uint16_t mode;
    bool polar;
    int32_t values[4];
    geometry::PointL first, second;
  };
  const Case cases[] = {
      {chrome::READOUT_RANGE, false, {10, 20, 30, 40}, {10, 20}, {30, 40}},
      {chrome::READOUT_WIDTH_HEIGHT, false, {10, 20, 30, 40}, {10, 20}, {40, 60}},
      {chrome::READOUT_WIDTH_HEIGHT, true, {0, 0, 30, 40}, {0, 0}, {30, 40}},
  };
  for (const Case& c : cases) {
    geometry::PointL first, second;
    attrdialogs::CoordinatesFromFields(c.values, int16_t(c.mode & 0xFF), c.polar, first, second);
    EXPECT_EQ(first.x, c.first.x) << c.mode;
    EXPECT_EQ(first.y, c.first.y) << c.mode;
    EXPECT_EQ(second.x, c.second.x) << c.mode;
    EXPECT_EQ(second.y, c.second.y) << c.mode;
  }
  // Length and angle: a length along the angle from the first point, whatever the angle unit.
  const geometry::PointL polar = geometry::ConvertCoordinates(false, true, {3000, 4000});
  const int32_t values[4] = {100, 200, polar.x, polar.y};
  geometry::PointL first, second;
  attrdialogs::CoordinatesFromFields(values, chrome::READOUT_LENGTH_ANGLE & 0xFF, false, first,
                                     second);
  EXPECT_NEAR(second.x, 3100, 3);
  EXPECT_NEAR(second.y, 4200, 3);
  EXPECT_EQ(attrdialogs::CoordinateMethodOfReadout(chrome::READOUT_RANGE & 0xFF), 10);
  EXPECT_EQ(attrdialogs::CoordinateMethodOfReadout(chrome::READOUT_WIDTH_HEIGHT & 0xFF), 11);
  EXPECT_EQ(attrdialogs::CoordinateMethodOfReadout(chrome::READOUT_LENGTH_ANGLE & 0xFF), 12);
}

}  // namespace
}  // namespace app
