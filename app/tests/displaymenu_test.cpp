// The Display menu and the settings the profile gives the program and its
// views, in the running main window with stand-ins for the document windows'
// views: the defaults of an empty profile, the clamps of stored values, the
// preview and gradient qualities, the show items, and the status bar.
#include "app/displaymenu.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/tests/programstart.h"
#include "document/snappoints.h"
#include "foundation/settings.h"
#include "framework/guidesettings.h"
#include "framework/rulergrid.h"
#include "framework/tool.h"
#include "graphics/marklist.h"
#include "nativefile/profiledocument.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

// A document window whose view keeps what it is told.
class CViewStandIn : public CCloseParticipant, public CDisplayedView {
 public:
  CViewStandIn() {
    m_window = CreateWindow("static", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  }
  ~CViewStandIn() override { DestroyWindow(m_window); }
  int16_t QueryClose() override { return 1; }
  HWND CloseWindowHandle() const override { return window ? window : m_window; }
  CDisplayedView* DisplayedView() override { return this; }

  uint16_t DisplayFlags() const override { return flags; }
  void SetDisplayFlags(uint16_t f) override { flags = f; }
  uint32_t RenderMask() const override { return mask; }
  void SetRenderMask(uint32_t m) override { mask = m; }
  void SetGradientStep(uint8_t s) override { step = s; }
  bool RulersShown() const override { return rulers; }
  void ShowRulers(bool show) override { rulers = show; }
  void ShowRulerPositionMarker(bool show) override { marker = show; }
  void SetGuidesShown(bool show) override { guides = show; }
  void SetUndoLevels(int16_t levels) override { undoLevels = levels; }
  void Redraw() override { ++redraws; }
  const graphics::CMarkList* SelectionMarks() const override { return &marks; }
  void RedrawArea(const geometry::BoundsL& rect) override {
    ++areaRedraws;
    redrawnArea = rect;
  }

  uint16_t flags = 0;
  // Starts with every bit set because the default settings are expected to give 0; a view that was
  // never told its mask would otherwise pass.
  uint32_t mask = 0xFFFFFFFF;
  uint8_t step = 0;
  bool rulers = false;
  bool marker = false;
  bool guides = false;
  // Lies outside the range 0 to 100 that stored undo levels are clamped to, so a view that was
  // never told its levels cannot pass for one told 0.
  int16_t undoLevels = -1;
  int redraws = 0;
  graphics::CMarkList marks;
  int areaRedraws = 0;
  HWND window = 0;  // the window it stands in for, else its own
  geometry::BoundsL redrawnArea = {0, 0, 0, 0};

 private:
  HWND m_window;
};

// Writes the profile entry and nothing more. The running program sees the new value when
// ApplyApplicationSettings or ApplyViewSettings is called next, so each test applies the settings
// after storing.
void Store(uint16_t key, int16_t value) {
  nativefile::WriteSettingValue(nativefile::PROFILE_SECTION_PREFERENCES, key, value,
                                nativefile::GetProfileDocument());
}

// Reads back what a command left in the profile. The value starts at -99, which no test expects,
// so a lookup that writes nothing fails the comparison instead of looking like a stored 0.
int16_t Stored(uint16_t key) {
  int16_t value = -99;
  nativefile::GetProfileEntryValue(nativefile::PROFILE_SECTION_PREFERENCES, key, &value,
                                   nativefile::GetProfileDocument());
  return value;
}

class DisplayTest : public ::testing::Test {
 protected:
  // The order matters: the fresh home comes before the first settings are written, and the global
  // objects exist before the start-up uses them. The frame handle can be taken once the start has
  // succeeded; a failed assertion here keeps the test body from running.
  void SetUp() override {
    testkit::FreshHome();
    foundation::WriteSettingsString(foundation::ProductSettings(), "Inkstra", "Warning", "1");
    ConstructGlobalObjects();
    ASSERT_TRUE(StartProgramForTests());
    frame = GetMainFrame()->m_hWnd;
  }
  void TearDown() override {
    GetMainFrame()->DocumentWindows().clear();
    views.clear();
    if (IsWindow(frame)) ::DestroyWindow(frame);
    testkit::PumpMessages();
    MSG quit;
    // A WM_QUIT left in the queue by the frame's end would stop the message loop of the next test,
    // so it is taken out here.
    PeekMessage(&quit, 0, WM_QUIT, WM_QUIT, PM_REMOVE);
    GetInkstraApp()->ExitInstance();
    SetMainFrame(nullptr);
    DestroyGlobalObjects();
    CWnd::DeleteTempMap();
  }
  // The fixture owns the view and the main frame gets a plain pointer. Since views holds
  // unique_ptrs, the returned reference stays valid when later views make the vector grow.
  CViewStandIn& AddView() {
    views.push_back(std::make_unique<CViewStandIn>());
    GetMainFrame()->DocumentWindows().push_back(views.back().get());
    return *views.back();
  }
  int16_t Command(uint16_t id) { return int16_t(SendMessage(frame, WM_COMMAND, id, 0)); }
  // GetMenuState answers UINT(-1) for an id that the menu lacks. All its bits are set, so Checked
  // and Grey both read true for a missing item; a test that needs to know whether the item exists
  // must compare State with UINT(-1).
  UINT State(uint16_t id) const { return GetMenuState(GetMenu(frame), id, MF_BYCOMMAND); }
  bool Checked(uint16_t id) const { return (State(id) & MF_CHECKED) != 0; }
  bool Grey(uint16_t id) const { return (State(id) & MF_GRAYED) != 0; }
  // Finds the popup by an item it holds, not by its place in the menu bar, so added or moved menus
  // do no harm. The result is 0 when no popup has the grid item.
  HMENU DisplayPopup() const {
    HMENU menu = GetMenu(frame);
    for (int i = 0; i < GetMenuItemCount(menu); ++i)
      if (HMENU popup = GetSubMenu(menu, i))
        if (GetMenuState(popup, CMD_SHOW_GRID, MF_BYCOMMAND) != UINT(-1)) return popup;
    return 0;
  }
  // A submenu has no command id of its own, so its state has to be asked by position within the
  // popup.
  bool GradientsGrey() const {
    return (GetMenuState(DisplayPopup(), kGradientSubmenuPosition, MF_BYPOSITION) & MF_GRAYED) != 0;
  }

  HWND frame = 0;
  std::vector<std::unique_ptr<CViewStandIn>> views;
};

TEST_F(DisplayTest, AnEmptyProfileGivesTheDefaultsOfTheProgramAndOfEachView) {
  CViewStandIn& view = AddView();
  // The view must already be in the window list here, as this call is also what hands the settings
  // on to the open views checked further down.
  ApplyApplicationSettings(0, nativefile::GetProfileDocument());
  EXPECT_EQ(graphics::GetMarkSize(), graphics::MARKSIZE_MEDIUM);
  EXPECT_FALSE(Checked(CMD_SHOW_CROSSHAIRS));
  EXPECT_EQ(graphics::PointerCursors().flags & 1, 0);
  EXPECT_EQ(StatusBar().CurrentLayout(), 0);
  EXPECT_TRUE(Checked(CMD_STATUS_SINGLE));
  EXPECT_TRUE(Checked(CMD_SNAP_TO_RULERS));
  EXPECT_EQ(framework::GetRulerGridSettings().snapToRulers, 1);
  EXPECT_TRUE(Checked(CMD_SNAP_TO_GUIDES));
  EXPECT_NE(framework::GuideSettings().flags & framework::GUIDEFLAG_SNAP, 0);
  EXPECT_EQ(GetMainFrame()->AcceleratorTableId(), 2);
  EXPECT_EQ(framework::GetToolState().doubleClickTools, 1);
  EXPECT_EQ(GetApplicationSettings().mouseMenu, 1);
  EXPECT_EQ(GetApplicationSettings().rightButtonFeature, 100);
  EXPECT_EQ(GetApplicationSettings().rightButtonCommand, RightButtonFeatureCommand(100));
  // Each of these items stands for one kind of fill or image that is drawn while it is checked.
  for (uint16_t id :
       {CMD_SHOW_IMAGES, CMD_SHOW_IMAGE_FILLS, CMD_SHOW_SYMBOL_FILLS, CMD_SHOW_HATCH_FILLS})
    EXPECT_TRUE(Checked(id)) << id;
  // The view.
  EXPECT_EQ(view.undoLevels, 5);
  EXPECT_TRUE(view.rulers);
  EXPECT_TRUE(view.marker);
  EXPECT_NE(view.flags & DISPLAYFLAG_RULER_POSITION, 0);
  EXPECT_NE(view.flags & DISPLAYFLAG_GRID, 0);
  EXPECT_NE(view.flags & DISPLAYFLAG_TILES, 0);
  EXPECT_NE(view.flags & DISPLAYFLAG_SCROLL, 0);
  EXPECT_TRUE(view.guides);
  EXPECT_EQ(view.step, 12);
  EXPECT_TRUE(Checked(CMD_GRADIENT_AVERAGE));
  // A set bit leaves something out of the drawing, so checked items contribute nothing. With all
  // of them checked the mask is 0, which draws everything.
  EXPECT_EQ(view.mask, 0u);  // Proof with every show item checked
  EXPECT_TRUE(Checked(CMD_PREVIEW_PROOF));
  EXPECT_FALSE(GradientsGrey());
  // The run was not cut off.
  char text[8] = "";
  foundation::ReadSettingsString(foundation::ProductSettings(), "Ornivex", "EditorInProgress", "",
                                 text, sizeof text);
  EXPECT_EQ(std::string(text), "0");
}

// The Snap Points choices of the Rulers/Snap page are the points Add Snaps takes: by default the
// vertices, end points, mid points and control points; the stored choices otherwise.
TEST_F(DisplayTest, TheSnapPointChoicesAreWhatAddSnapsTakes) {
  // The reference is to the live state and the lambda reads it anew at each call, so one lambda
  // serves after all three applications of the settings.
  const document::CSnapState& snap = document::GetSnapState();
  auto chosen = [&] {
    return std::vector<int16_t>{snap.snapBounds,       snap.snapCenter,    snap.snapPivot,
                                snap.snapVertices,     snap.snapEndPoints, snap.snapMidPoints,
                                snap.snapControlPoints};
  };
  ApplyApplicationSettings(0, nativefile::GetProfileDocument());
  // In the lambda's order the bounds and the center start off, and the other five, the pivot among
  // them, start on.
  EXPECT_EQ(chosen(), (std::vector<int16_t>{0, 0, 1, 1, 1, 1, 1}));
  // The keys run parallel to the lambda's order, from the bounds at 1036 to the control points at
  // 1046. They have gaps: 1040 and 1043 hold the guide and ruler snap switches instead.
  const uint16_t keys[7] = {1036, 1037, 1038, 1039, 1041, 1042, 1046};
  // This pattern reverses every default but the mid points, which stay 1. The all-zero round that
  // follows covers those too, so each key is seen to change its own choice.
  const int16_t stored[7] = {1, 1, 0, 0, 0, 1, 0};
  for (int i = 0; i < 7; ++i) Store(keys[i], stored[i]);
  ApplyApplicationSettings(0, nativefile::GetProfileDocument());
  EXPECT_EQ(chosen(), (std::vector<int16_t>{1, 1, 0, 0, 0, 1, 0}));
  for (int i = 0; i < 7; ++i) Store(keys[i], 0);
  ApplyApplicationSettings(0, nativefile::GetProfileDocument());
  EXPECT_EQ(chosen(), std::vector<int16_t>(7, 0));
}

TEST_F(DisplayTest, StoredValuesOutsideTheirRangesAreClamped) {
  // The two clamps differ. Undo levels go to the nearer end of 0 to 100, so 250 gives 100 and -3
  // gives 0. A handle size outside 0 to 2 becomes 2 on either side, so -1 gives 2 and not 0.
  struct Case {
    int16_t stored;
    int16_t handles;
    int16_t undo;
  } cases[] = {{7, 2, 7}, {0, 0, 0}, {1, 1, 1}, {-1, 2, 0}, {250, 2, 100}, {-3, 2, 0}};
  for (const Case& c : cases) {
    EXPECT_EQ(HandleSizeFromProfile(c.stored), c.handles) << c.stored;
    EXPECT_EQ(UndoLevelsFromProfile(c.stored), c.undo) << c.stored;
  }
  CViewStandIn& view = AddView();
  Store(1010, 7);
  Store(1049, 250);
  ApplyApplicationSettings(0, nativefile::GetProfileDocument());
  EXPECT_EQ(graphics::GetMarkSize(), graphics::MARKSIZE_LARGE);
  EXPECT_EQ(view.undoLevels, 100);
  Store(1049, -3);
  // Applies the settings to this one view, without the settings of the whole program.
  ApplyViewSettings(view, nativefile::GetProfileDocument());
  EXPECT_EQ(view.undoLevels, 0);
  // A preview id that names no quality: no mask, the fill items grey as for
  // Draft, and none of the three checked.
  Store(1005, 4370);
  ApplyViewSettings(view, nativefile::GetProfileDocument());
  EXPECT_EQ(view.mask, 0u);
  for (uint16_t id :
       {CMD_SHOW_IMAGES, CMD_SHOW_IMAGE_FILLS, CMD_SHOW_SYMBOL_FILLS, CMD_SHOW_HATCH_FILLS})
    EXPECT_TRUE(Grey(id)) << id;
  EXPECT_TRUE(GradientsGrey());
  for (uint16_t id : {CMD_PREVIEW_PROOF, CMD_PREVIEW_DRAFT, CMD_PREVIEW_WIREFRAME})
    EXPECT_FALSE(Checked(id)) << id;
}

TEST_F(DisplayTest, ANewHandleSizeRepaintsOnlyTheAreaOfTheSelectionHandles) {
  // The unit is set through a free function and not on the view, so it would outlast this test;
  // the last line sets it to {0, 0} again.
  graphics::SetGlyphUnit({10, 10});
  // The stand-in takes the place of the program's active drawing window.
  std::vector<CCloseParticipant*>& windows = GetMainFrame()->DocumentWindows();
  windows.clear();
  CViewStandIn& view = AddView();
  view.window = GetMainFrame()->MDIGetActive();
  ASSERT_NE(view.window, HWND(0));
  // Starting from the small size makes the later step to 2 a real change; the repaint is expected
  // for a new size.
  Store(1010, 0);
  ApplyApplicationSettings(0, nativefile::GetProfileDocument());
  ASSERT_EQ(graphics::GetMarkSize(), graphics::MARKSIZE_SMALL);
  const geometry::PointL corners[2] = {{1000, 2000}, {5000, 3000}};
  // Inserting at Count() appends, and the returned pointer is where the mark's point is written.
  // The two marks span 1000 to 5000 across and 2000 to 3000 down.
  for (const geometry::PointL& at : corners) *view.marks.InsertMarks(view.marks.Count(), 2, 1) = at;
  // The first application of the settings may have repainted already, so counting starts again
  // here.
  view.areaRedraws = 0;
  Store(1010, 2);
  ApplyApplicationSettings(0, nativefile::GetProfileDocument());
  // The handle's extent is measured at size 2, the new size, so the expected area follows the
  // mark's real shape and no pixel count is fixed in the test.
  geometry::BoundsL large;
  (void)graphics::GetMarkExtent(2, {0, 0}, large);
  const int32_t w = large.right - large.left;
  const int32_t h = large.bottom - large.top;
  ASSERT_GT(w, 0);
  ASSERT_GT(h, 0);
  EXPECT_EQ(view.areaRedraws, 1);
  // The area is the box around both marks, grown on each side by twice the large handle. If w were
  // 30, left would be 1000 - 60 = 940 and right 5000 + 60 = 5060.
  EXPECT_EQ(view.redrawnArea.left, 1000 - 2 * w);
  EXPECT_EQ(view.redrawnArea.top, 2000 - 2 * h);
  EXPECT_EQ(view.redrawnArea.right, 5000 + 2 * w);
  EXPECT_EQ(view.redrawnArea.bottom, 3000 + 2 * h);
  graphics::SetGlyphUnit({0, 0});
}

TEST_F(DisplayTest, ThePreviewQualitiesGiveTheirMasksAndProofRebuildsItFromTheMarks) {
  CViewStandIn& a = AddView();
  CViewStandIn& b = AddView();
  ApplyApplicationSettings(0, nativefile::GetProfileDocument());
  Command(CMD_PREVIEW_DRAFT);
  EXPECT_EQ(a.mask, kDraftRenderMask);
  EXPECT_EQ(b.mask, kDraftRenderMask);
  EXPECT_TRUE(Grey(CMD_SHOW_IMAGES));
  EXPECT_TRUE(GradientsGrey());
  EXPECT_TRUE(Checked(CMD_PREVIEW_DRAFT));
  EXPECT_FALSE(Checked(CMD_PREVIEW_PROOF));
  // The profile keeps the menu command's id itself, not a running number of the quality.
  EXPECT_EQ(Stored(1005), CMD_PREVIEW_DRAFT);
  Command(CMD_PREVIEW_WIREFRAME);
  EXPECT_EQ(a.mask, kWireframeRenderMask);
  // Back to Proof: the show items count again.
  CheckMenuItem(GetMenu(frame), CMD_SHOW_HATCH_FILLS, MF_BYCOMMAND | MF_UNCHECKED);
  Command(CMD_PREVIEW_PROOF);
  // The item was unchecked in the menu directly, without a command and so without a change to the
  // profile. The one bit in the mask therefore shows that Proof reads the menu's marks.
  EXPECT_EQ(a.mask, uint32_t(RENDERMASK_HATCH_FILLS));
  EXPECT_FALSE(Grey(CMD_SHOW_IMAGES));
  EXPECT_FALSE(GradientsGrey());
  // A show item switched: stored, and every window gets the new mask.
  Command(CMD_SHOW_IMAGES);
  EXPECT_FALSE(Checked(CMD_SHOW_IMAGES));
  EXPECT_EQ(Stored(1028), 0);
  // The hatch fills are still unchecked from the step before, so the new mask joins both bits.
  EXPECT_EQ(b.mask, uint32_t(RENDERMASK_HATCH_FILLS | RENDERMASK_IMAGES));
  // Gradients: None suppresses them; the others set the step.
  Command(CMD_GRADIENT_NONE);
  // The fill bits of the earlier steps are still in the mask, so the gradient bit is tested alone.
  EXPECT_NE(a.mask & RENDERMASK_GRADIENTS, 0u);
  EXPECT_EQ(Stored(1009), CMD_GRADIENT_NONE);
  Command(CMD_GRADIENT_SMOOTH);
  EXPECT_EQ(a.mask & RENDERMASK_GRADIENTS, 0u);
  EXPECT_EQ(a.step, 4);
  EXPECT_EQ(b.step, 4);
  EXPECT_TRUE(Checked(CMD_GRADIENT_SMOOTH));
  EXPECT_FALSE(Checked(CMD_GRADIENT_NONE));
}

TEST_F(DisplayTest, WindowSwitchesActOnEachWindowAndAreStored) {
  CViewStandIn& a = AddView();
  CViewStandIn& b = AddView();
  // The windows start with opposite grids, so inverting each one gives a different result from
  // setting both alike.
  a.flags = DISPLAYFLAG_GRID;
  b.flags = 0;
  Command(CMD_SHOW_GRID);
  // Each window inverts its own grid; the menu follows the last.
  EXPECT_EQ(a.flags & DISPLAYFLAG_GRID, 0);
  EXPECT_NE(b.flags & DISPLAYFLAG_GRID, 0);
  EXPECT_TRUE(Checked(CMD_SHOW_GRID));
  // The profile follows the last window as the menu does: a went off, b went on, and 1 is stored.
  EXPECT_EQ(Stored(1025), 1);
  // Page tiles: every window takes the inverse of the active one's.
  a.flags = DISPLAYFLAG_TILES;
  Command(CMD_SHOW_PAGE_TILES);
  EXPECT_EQ(a.flags & DISPLAYFLAG_TILES, 0);
  // b showed no tiles before the command. Had it inverted its own state, as with the grid, its
  // tiles would now be on.
  EXPECT_EQ(b.flags & DISPLAYFLAG_TILES, 0);
  EXPECT_EQ(Stored(1033), 0);
  // Guides through the guide settings, whose listener moves the views.
  ApplyApplicationSettings(0, nativefile::GetProfileDocument());
  ASSERT_TRUE(Checked(CMD_SHOW_GUIDES));
  Command(CMD_SHOW_GUIDES);
  EXPECT_FALSE(a.guides);
  EXPECT_FALSE(b.guides);
  EXPECT_FALSE(Checked(CMD_SHOW_GUIDES));
  EXPECT_EQ(Stored(1026), 0);
  // Crosshairs and the snap switches.
  Command(CMD_SHOW_CROSSHAIRS);
  EXPECT_EQ(graphics::PointerCursors().flags & 1, 1);
  EXPECT_EQ(Stored(1024), 1);
  Command(CMD_SNAP_TO_RULERS);
  EXPECT_EQ(framework::GetRulerGridSettings().snapToRulers, 0);  // the tools' switch
  EXPECT_EQ(Stored(1043), 0);
  EXPECT_FALSE(Checked(CMD_SNAP_TO_RULERS));
  Command(CMD_SNAP_TO_GUIDES);
  EXPECT_EQ(Stored(1040), 0);
  EXPECT_EQ(framework::GuideSettings().flags & framework::GUIDEFLAG_SNAP, 0);
  // Without a document window the menu is off.
  GetMainFrame()->DocumentWindows().clear();
  CDisplayMenu menu;
  // The new menu object is asked directly, without a message to the frame; its answer comes from
  // the main frame's list of windows, which was just emptied.
  EXPECT_EQ(menu.HandleEvent(CMD_SHOW_GRID, framework::EVT_QUERY, nullptr, nullptr), 0);
}

TEST_F(DisplayTest, TheStatusBarTakesTheLayoutChosen) {
  ApplyApplicationSettings(0, nativefile::GetProfileDocument());
  HWND single = StatusBar().Window();
  ASSERT_TRUE(single);
  // The bar's window carries the number of its template as its id, which tells the two layouts
  // apart.
  EXPECT_EQ(GetWindowWord(single, GWW_ID), kSingleStatusBarTemplate);
  Command(CMD_STATUS_DOUBLE);
  EXPECT_FALSE(IsWindow(single));
  HWND twice = StatusBar().Window();
  ASSERT_TRUE(twice);
  EXPECT_EQ(GetWindowWord(twice, GWW_ID), kDoubleStatusBarTemplate);
  EXPECT_TRUE(Checked(CMD_STATUS_DOUBLE));
  EXPECT_FALSE(Checked(CMD_STATUS_SINGLE));
  EXPECT_EQ(Stored(1051), 1);
  // The shown layout again changes nothing.
  Command(CMD_STATUS_DOUBLE);
  // The same handle proves that the bar was not destroyed and built again.
  EXPECT_EQ(StatusBar().Window(), twice);
  Command(CMD_STATUS_OFF);
  EXPECT_FALSE(IsWindow(twice));
  // The layouts count 0 for single, 1 for double and 2 for off, and entry 1051 stores the same
  // number.
  EXPECT_EQ(StatusBar().CurrentLayout(), 2);
  EXPECT_TRUE(Checked(CMD_STATUS_OFF));
  EXPECT_EQ(Stored(1051), 2);
}

TEST_F(DisplayTest, TheDisplayMenuHoldsItsItemsWithShowGradientsEighth) {
  HMENU popup = DisplayPopup();
  ASSERT_TRUE(popup);
  HMENU gradients = GetSubMenu(popup, kGradientSubmenuPosition);
  ASSERT_TRUE(gradients);
  EXPECT_EQ(GetMenuItemID(gradients, 0), UINT(CMD_GRADIENT_SMOOTH));
  // The range has 26 ids, less the three skipped, so 23 must be present. State looks through the
  // whole menu bar, so items inside submenus are found as well.
  for (uint16_t id = 4352; id <= 4377; ++id) {
    if (id >= 4372 && id <= 4374) continue;  // the hint line's, beside the menu's own
    EXPECT_NE(State(id), UINT(-1)) << id;
  }
}

}  // namespace
}  // namespace app
