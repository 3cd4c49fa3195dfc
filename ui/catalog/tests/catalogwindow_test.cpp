// The catalog window in the running program: File > ClipArt over a small catalog on drive C:,
// its Subjects menu and the recent subjects in ONX.INI, the cells it shows, and an item put
// into the drawing by a double click, by the place-object tool and by a drag, with undo.
#include "ui/catalog/catalogwindow.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "app/application.h"
#include "app/drawview.h"
#include "app/tests/modalsteps.h"
#include "buildpaths/testpaths.h"
#include "dialogs/dialogplacement.h"
#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "tools/frametool.h"
#include "ui/catalog/subjectnamedialog.h"
#include "ui/catalog/tests/catalogprogram.h"

namespace catalog {
namespace {

using uitest::Answer;
using uitest::CatalogWindowProgram;
using uitest::Shown;

// Drives the catalog window through the real program and checks what the user would see: the menu,
// the cells, the stored settings and the symbols on the drawing. Most tests write a small catalog,
// open the window and act by messages or by simulated mouse and keyboard input. Tests that place
// an item count the layer's symbols before and after, and several then send Undo and expect the
// old count. Settings have to be written before Open where the window is to take them up as it
// opens. Tests that meet a modal dialog keep their own CModalSteps and queue the steps first.
TEST_F(CatalogWindowProgram, TheClipArtCommandOpensAndClosesTheWindow) {
  MakeCatalog({{"Shapes", {}}});
  EXPECT_EQ(Clipart(framework::EVT_QUERY), 1);
  EXPECT_EQ(Clipart(framework::EVT_QUERY_CHECKED), 0);
  Open();
  EXPECT_EQ(Clipart(framework::EVT_QUERY_CHECKED), 1);
  EXPECT_EQ(manager->state.controlMask, kClipArtControlMask);
  EXPECT_EQ(manager->state.mediaType, 1);
  EXPECT_EQ(manager->state.fileTypeFilter, 0);
  EXPECT_TRUE(manager->window->CatalogAvailable());
  // The same command closes the window again, after which the manager has no window and Window()
  // gives 0.
  Command(kClipArtCommand);
  EXPECT_FALSE(Window());
  EXPECT_EQ(Clipart(framework::EVT_QUERY_CHECKED), 0);
  // Closing wrote the state; the next open reads it again.
  EXPECT_EQ(SorlaneValue("Current Catalog"), "Local");
  EXPECT_EQ(SorlaneValue("Current Subject"), "Shapes");
  Open();
  // Without a drawing window the command is grayed.
  for (app::CMDIChildFrame* w : app::DocumentWindowList()) {
    // The modified mark is cleared first so that no unsaved change stands in the way of closing.
    w->Document()->SetModified(0);
    w->Close(0);
  }
  Settle();
  EXPECT_EQ(Clipart(framework::EVT_QUERY), 0);
  // IsWindowVisible is also false for a null handle, so this accepts a window that is hidden as
  // well as one that is gone.
  EXPECT_FALSE(IsWindowVisible(Window()));
}

TEST_F(CatalogWindowProgram, TheWindowKeepsRoomForOneCellAndItsViewsFillIt) {
  MakeCatalog({{"Shapes", {}}});
  Open();
  MINMAXINFO info{};
  SendMessage(Window(), WM_GETMINMAXINFO, 0, LPARAM(&info));
  // Borders, frames and the scroll bar are added to one large cell. With a border of 1, a frame of
  // 4 and a scroll bar of 16 the least width would be 4 + 8 + 16 = 28 plus kLargeCell; the height
  // below counts the caption and menu instead of the scroll bar.
  EXPECT_EQ(info.ptMinTrackSize.x, 4 * GetSystemMetrics(SM_CXBORDER) +
                                       2 * GetSystemMetrics(SM_CXFRAME) +
                                       GetSystemMetrics(SM_CXVSCROLL) + kLargeCell);
  EXPECT_EQ(info.ptMinTrackSize.y,
            4 * GetSystemMetrics(SM_CYBORDER) + 2 * GetSystemMetrics(SM_CYFRAME) +
                GetSystemMetrics(SM_CYCAPTION) + GetSystemMetrics(SM_CYMENU) + kLargeCell);
  SetWindowPos(Window(), 0, 0, 0, 300, 260, SWP_NOMOVE | SWP_NOZORDER);
  Settle();
  RECT client, cells;
  GetClientRect(Window(), &client);
  GetWindowRect(Cells(), &cells);
  // The cells' rectangle is in screen coordinates and the client's starts at 0, so only widths and
  // heights can be compared.
  EXPECT_EQ(cells.right - cells.left, client.right);
  EXPECT_EQ(cells.bottom - cells.top, client.bottom);
  // Only the file view's list is given its colours.
  HDC dc = GetDC(Window());
  // In the messages below the control's handle is the low word of lParam and the kind of control
  // the high word. A result other than 0 is a brush for the control; 0 leaves it to the default
  // colours. The last message pairs the right control with the wrong kind, so both have to match.
  const HWND lines = GetDlgItem(Window(), CATWND_LINES),
             subjects = GetDlgItem(Window(), CATWND_SUBJECTS);
  EXPECT_NE(SendMessage(Window(), WM_CTLCOLOR, WPARAM(dc),
                        MAKELPARAM(uintptr_t(lines), CTLCOLOR_LISTBOX)),
            0);
  EXPECT_EQ(SendMessage(Window(), WM_CTLCOLOR, WPARAM(dc),
                        MAKELPARAM(uintptr_t(subjects), CTLCOLOR_LISTBOX)),
            0);
  EXPECT_EQ(
      SendMessage(Window(), WM_CTLCOLOR, WPARAM(dc), MAKELPARAM(uintptr_t(lines), CTLCOLOR_EDIT)),
      0);
  ReleaseDC(Window(), dc);
}

TEST_F(CatalogWindowProgram, AsACommandTheWindowRunsItsOwnCommandsOnceOpen) {
  MakeCatalog({{"Shapes", {}}});
  Open();
  CCatalogWindow& window = *manager->window;
  // A query only tells that the command can run and leaves the view alone; the execute event after
  // it makes the switch.
  EXPECT_EQ(window.HandleEvent(CATCMD_SWITCH_VIEW, framework::EVT_QUERY, nullptr, nullptr), 1);
  EXPECT_FALSE(window.FileView());
  EXPECT_EQ(window.HandleEvent(CATCMD_SWITCH_VIEW, framework::EVT_EXECUTE, nullptr, nullptr), 1);
  EXPECT_TRUE(window.FileView());
}

TEST_F(CatalogWindowProgram, AWindowPlacedPartlyOffTheScreenComesBackOntoIt) {
  MakeCatalog({{"Shapes", {}}});
  Open();
  RECT first;
  GetWindowRect(Window(), &first);
  // The size the window opens with is kept, since each case must bring the window back at that
  // size, moved and not shrunk.
  const int w = first.right - first.left, h = first.bottom - first.top;
  const int screenW = GetSystemMetrics(SM_CXSCREEN), screenH = GetSystemMetrics(SM_CYSCREEN);
  // The window is closed before a placement is stored, so that the next Open is the one that reads
  // it.
  Command(kClipArtCommand);
  // On a 640 by 480 screen a 200 by 150 window kept at (600, 450) must come back at (440, 330),
  // where its right and bottom edges touch the screen's. The second case hangs off the top left
  // corner and must come back at (0, 0).
  const struct {
    RECT kept;
    POINT expected;
  } cases[] = {
      {{int16_t(screenW - 40), int16_t(screenH - 30), int16_t(screenW - 40 + w),
        int16_t(screenH - 30 + h)},
       {int16_t(screenW - w), int16_t(screenH - h)}},
      {{-50, -20, int16_t(w - 50), int16_t(h - 20)}, {0, 0}},
  };
  for (const auto& c : cases) {
    // A copy, because the store takes a pointer to a RECT it may write and the table is const.
    RECT kept = c.kept;
    ASSERT_EQ(dialogs::DialogPlacementStore(&kept, kCatalogWindowTemplate, 1), 1);
    Open();
    RECT r;
    GetWindowRect(Window(), &r);
    EXPECT_EQ(r.left, c.expected.x);
    EXPECT_EQ(r.top, c.expected.y);
    EXPECT_EQ(r.right - r.left, w);
    EXPECT_EQ(r.bottom - r.top, h);
    Command(kClipArtCommand);
  }
}

TEST_F(CatalogWindowProgram, RecentSubjectsFillTheMenuAndTheChosenOneComesFirst) {
  // Out of alphabetical order on purpose of the check below: the menu must come out as Animals,
  // Birds, Cars.
  MakeCatalog({{"Cars", {}}, {"Animals", {}}, {"Birds", {}}});
  // With all eight keys removed, opening the window has to fill the recent list from the catalog
  // itself.
  for (int i = 1; i <= 8; ++i) Sorlane(("Current" + std::to_string(i)).c_str(), nullptr);
  Open();
  EXPECT_EQ(SubjectsMenuTexts(),
            (std::vector<std::string>{"10000=Animals", "10001=Birds", "10002=Cars"}));
  EXPECT_EQ(SorlaneValue("Current3"), "Cars");
  EXPECT_EQ(SorlaneValue("Current4"), "<none>");
  // The chosen subject changes places with the first one and Birds stays where it was. Moving the
  // others down instead would give Cars, Animals, Birds.
  WindowCommand(10002);
  EXPECT_EQ(SubjectsMenuTexts(),
            (std::vector<std::string>{"10000=Cars", "10001=Birds", "10002=Animals"}));
  // The keys count from 1 and the menu ids from 10000, so Current1 is the subject of id 10000 and
  // Current3 that of 10002.
  EXPECT_EQ(SorlaneValue("Current1"), "Cars");
  EXPECT_EQ(SorlaneValue("Current3"), "Animals");
  char caption[80] = {};
  GetWindowText(Window(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Cars");
}

TEST_F(CatalogWindowProgram, OnlyPicturesOfTheChosenTypeAreShown) {
  // Only the drawing is written to the disk. The other files exist just as catalog entries, which
  // is enough for them to be listed.
  fixtures::WriteNamedDrawing("C:\\ART\\SKY.DRW", {"Sun", "Moon", "Star"});
  MakeCatalog({{"Mixed",
                {{"C:\\ART\\SKY.DRW", 2, {"Sun", "Moon", "Star"}},
                 {"C:\\ART\\ROCK.TIF", 12, {}},
                 {"C:\\ART\\PLAN.WMF", 6, {}},
                 {"C:\\ART\\BELL.WAV", 13, {}}}},
               {"Noises", {{"C:\\ART\\DING.WAV", 13, {}}, {"C:\\ART\\RUN.AVI", 16, {}}}}});
  Open();
  // The drawing's three named symbols stand for it; the sound is left out.
  EXPECT_EQ(Labels(), (std::vector<std::string>{"Moon", "PLAN.WMF", "ROCK.TIF", "Star", "Sun"}));
  EXPECT_EQ(SendMessage(Cells(), quilmar::PLM_GETCOUNT, 0, 0), 5);
  // The filter leaves one of the five items, and the first file type command brings all five back.
  WindowCommand(CATCMD_FILE_TYPE_LAST);  // TIFF
  EXPECT_EQ(Labels(), (std::vector<std::string>{"ROCK.TIF"}));
  WindowCommand(CATCMD_FILE_TYPE_FIRST);
  EXPECT_EQ(Labels().size(), 5u);
  // The second slot of the menu. Its subject holds only a sound and a video, so no cell is left
  // even with the filter off.
  WindowCommand(10001);  // Noises
  EXPECT_TRUE(Labels().empty());
}

TEST_F(CatalogWindowProgram, ADoubleClickPastesTheItemWithUndo) {
  fixtures::WriteNamedDrawing("C:\\ART\\SKY.DRW", {"Sun", "Moon"});
  MakeCatalog({{"Sky", {{"C:\\ART\\SKY.DRW", 2, {"Sun", "Moon"}}}}});
  // Written before Open, so the window already has it when the item is double clicked.
  Sorlane("AutoPaste", "1");
  Open();
  ASSERT_EQ(Labels(), (std::vector<std::string>{"Moon", "Sun"}));
  const size_t before = SymbolCount();
  // The labels are sorted, so cell 1 is Sun although Sun was catalogued first.
  SelectCell(1);
  Notify(CATWND_CELLS, 5);
  EXPECT_EQ(SymbolCount(), before + 1);
  // The list holds a count, the source, the path, the symbol's name in capitals, the class, the
  // file type and the token of the prepared symbol. The token is read from the manager because its
  // value is not fixed.
  EXPECT_EQ(manager->state.itemList, "1,CATALOG,C:\\ART\\SKY.DRW,SUN,PICTURE,DRW," +
                                         std::to_string(manager->PreparedToken()));
  // The symbol named Sun is the first rectangle of the drawing.
  const geometry::BoundsL b = LastSymbolBounds();
  EXPECT_EQ(b.right - b.left, 1000);
  // One Undo must take the whole paste away.
  Command(512);  // Undo
  EXPECT_EQ(SymbolCount(), before);
}

TEST_F(CatalogWindowProgram, WithoutAutoPasteAClickPlacesTheItem) {
  fixtures::WriteNamedDrawing("C:\\ART\\SKY.DRW", {"Sun"});
  // No symbols are catalogued for the drawing here, so its one cell stands for the file.
  MakeCatalog({{"Sky", {{"C:\\ART\\SKY.DRW", 2, {}}}}});
  Open();
  const size_t before = SymbolCount();
  SelectCell(0);
  Notify(CATWND_CELLS, 5);
  EXPECT_EQ(SymbolCount(), before);
  // The double click only readies the item: the catalog window gets out of the way and the view is
  // given the place tool. Nothing is on the drawing until the view is clicked.
  EXPECT_FALSE(IsWindowVisible(Window()));
  framework::CToolView* view = framework::GetActiveToolView();
  ASSERT_TRUE(view);
  EXPECT_EQ(view->SelectedTool(), manager->PlaceTool());
  RECT client;
  GetClientRect(view->Window(), &client);
  testkit::ClickClient(view->Window(), client.right / 2, client.bottom / 2);
  Settle();
  EXPECT_EQ(SymbolCount(), before + 1);
  // Placing ends the tool after one item, and the catalog window comes back.
  EXPECT_NE(view->SelectedTool(), manager->PlaceTool());
  EXPECT_TRUE(IsWindowVisible(Window()));
  Command(512);
  EXPECT_EQ(SymbolCount(), before);
}

// Without auto paste a frame dragged in the view gets the item sized into it; a frame that
// passes the window's right and bottom edges is cut there. Esc places nothing.
TEST_F(CatalogWindowProgram, APlacementFrameSizesTheItemAndIsCutAtTheWindowsEdge) {
  fixtures::WriteNamedDrawing("C:\\ART\\SKY.DRW", {"Sun"});
  MakeCatalog({{"Sky", {{"C:\\ART\\SKY.DRW", 2, {}}}}});
  Open();
  const size_t before = SymbolCount();
  framework::CToolView* view = framework::GetActiveToolView();
  ASSERT_TRUE(view);
  // The display flags and coordinate conversions used below belong to the drawing view, not to the
  // tool view it derives from.
  auto* drawView = dynamic_cast<app::CDrawView*>(view);
  ASSERT_TRUE(drawView);
  RECT client;
  GetClientRect(view->Window(), &client);
  // The frame is cut at the window's edge where the window does not scroll with the drag.
  drawView->SetDisplayFlags(uint16_t(drawView->DisplayFlags() & ~app::VIEWFLAG_AUTOSCROLL));
  // Converts a point by way of a rectangle with no extent, so left and top of the result are the
  // point in drawing units.
  auto world = [&](int x, int y) { return drawView->DeviceToWorld({x, y, x, y}); };
  // Esc while the tool waits: back to the tool the view had, nothing placed.
  SelectCell(0);
  Notify(CATWND_CELLS, 5);
  ASSERT_EQ(view->SelectedTool(), manager->PlaceTool());
  testkit::KeyPress(VK_ESCAPE);
  Settle();
  EXPECT_NE(view->SelectedTool(), manager->PlaceTool());
  EXPECT_EQ(SymbolCount(), before);
  struct Case {
    int x0, y0, x1, y1;
  };
  // In a view of 400 by 300 pixels the second drag runs from (340, 260) to (480, 390) and must be
  // cut at (399, 299), the last pixel inside.
  const Case cases[] = {
      {20, 20, 120, 70},  // inside: the frame itself
      {client.right - 60, client.bottom - 40, client.right + 80, client.bottom + 90},  // past both
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.x0);
    // Each round readies the item anew, because the tool goes away after one placement.
    SelectCell(0);
    Notify(CATWND_CELLS, 5);
    ASSERT_EQ(view->SelectedTool(), manager->PlaceTool());
    const POINT a = testkit::ClientPoint(view->Window(), c.x0, c.y0);
    const POINT b = testkit::ClientPoint(view->Window(), c.x1, c.y1);
    testkit::Drag(a.x, a.y, b.x, b.y, 6);
    Settle();
    ASSERT_EQ(SymbolCount(), before + 1);
    EXPECT_NE(view->SelectedTool(), manager->PlaceTool());
    geometry::BoundsL expected = world(c.x0, c.y0);
    // Points inside the window pass through unchanged, so one formula serves both cases.
    const geometry::BoundsL far =
        world(std::min<int>(c.x1, client.right - 1), std::min<int>(c.y1, client.bottom - 1));
    expected.right = far.right;
    expected.bottom = far.bottom;
    // Drawing units need not grow in the same direction as pixels, so the corners are put in order
    // before they are compared.
    geometry::NormalizeRect(expected);
    const geometry::BoundsL placed = LastSymbolBounds();
    // Within two device pixels' worth of units of the frame (the pointer's points are
    // snapped as the tracker takes them).
    const int32_t slack = 2 * (std::abs(world(1, 1).left - world(0, 0).left) + 1);
    EXPECT_NEAR(placed.left, expected.left, slack);
    EXPECT_NEAR(placed.top, expected.top, slack);
    EXPECT_NEAR(placed.right, expected.right, slack);
    EXPECT_NEAR(placed.bottom, expected.bottom, slack);
    // Undone within the loop, so the count taken before it holds for the next case too.
    Command(512);
    EXPECT_EQ(SymbolCount(), before);
  }
}

TEST_F(CatalogWindowProgram, AnItemInsertedFromTheKeyboardFollowsThePointerUntilAClickDropsIt) {
  fixtures::WriteNamedDrawing("C:\\ART\\SKY.DRW", {"Sun"});
  MakeCatalog({{"Sky", {{"C:\\ART\\SKY.DRW", 2, {}}}}});
  Open();
  const size_t before = SymbolCount();
  framework::CToolView* view = framework::GetActiveToolView();
  ASSERT_TRUE(view);
  auto* drawView = dynamic_cast<app::CDrawView*>(view);
  ASSERT_TRUE(drawView);
  auto world = [&](int x, int y) { return drawView->DeviceToWorld({x, y, x, y}); };
  const int32_t pixel = std::abs(world(1, 1).left - world(0, 0).left) + 1;
  // The tracker's points come out a pixel or two off the raw pointer (see above).
  const int32_t slack = 3 * pixel;
  // Reads the real cursor, because the program itself is expected to move it to the corner of the
  // frame.
  auto pointerInView = [&] {
    POINT p;
    GetCursorPos(&p);
    ScreenToClient(view->Window(), &p);
    return p;
  };
  // Enter in the catalog window: the item's frame, as big as the item, in the middle of the
  // view, the pointer on its far corner and the mouse held for the view.
  SelectCell(0);
  // The key press goes to the window with the focus, so the cells must have it first.
  SetFocus(Cells());
  testkit::KeyPress(VK_RETURN);
  // The application's own loop: its pre-translation gives the window its dialog keys.
  MSG msg;
  // The message is only looked at here and left for PumpMessage to take. The count of 1000 keeps a
  // steady stream of messages from holding the test, and a quit message ends the loop untouched.
  for (int i = 0; i < 1000 && PeekMessage(&msg, 0, 0, 0, PM_NOREMOVE) && msg.message != WM_QUIT;
       ++i)
    app::GetInkstraApp()->PumpMessage();
  Settle();
  ASSERT_EQ(view->SelectedTool(), manager->DropTool());
  // The manager hands out the general tool type; the cast reaches Frame(), which the rest of the
  // test follows.
  auto* tool = dynamic_cast<tools::CFrameDragTool*>(manager->DropTool());
  ASSERT_TRUE(tool);
  ASSERT_TRUE(manager->PreparedSymbol());
  const geometry::BoundsL item = manager->PreparedSymbol()->GetBounds();
  const geometry::BoundsL start = tool->Frame();
  EXPECT_EQ(start.right - start.left, item.right - item.left);
  EXPECT_EQ(start.bottom - start.top, item.bottom - item.top);
  geometry::BoundsL visible = drawView->ClientRectWorld();
  geometry::NormalizeRect(visible);
  // The sums are made in 64 bits, since two large 32-bit coordinates could overflow before they
  // are halved.
  EXPECT_NEAR((int64_t(start.left) + start.right) / 2, (int64_t(visible.left) + visible.right) / 2,
              slack);
  EXPECT_NEAR((int64_t(start.top) + start.bottom) / 2, (int64_t(visible.top) + visible.bottom) / 2,
              slack);
  EXPECT_EQ(GetCapture(), view->Window());
  // The frame's far corner is converted to pixels to be compared with the cursor, which has to be
  // within one pixel of it.
  const geometry::BoundsL corner =
      drawView->WorldToDevice({start.right, start.bottom, start.right, start.bottom});
  const POINT at = pointerInView();
  EXPECT_NEAR(at.x, corner.left, 1);
  EXPECT_NEAR(at.y, corner.top, 1);
  // The frame follows the pointer.
  struct Step {
    int dx, dy;
  };
  // Offsets from the last position, not from the start: after both steps the pointer is 10 to the
  // right of and 15 below where it began.
  const Step steps[] = {{-30, 25}, {40, -10}};
  POINT pointer = at;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.dx);
    const geometry::BoundsL was = tool->Frame();
    const geometry::BoundsL from = world(pointer.x, pointer.y);
    pointer.x = int16_t(pointer.x + step.dx);
    pointer.y = int16_t(pointer.y + step.dy);
    const POINT screen = testkit::ClientPoint(view->Window(), pointer.x, pointer.y);
    testkit::MouseMove(screen.x, screen.y);
    Settle();
    const geometry::BoundsL to = world(pointer.x, pointer.y);
    const geometry::BoundsL now = tool->Frame();
    // Distances moved are compared rather than positions, so a constant offset between tracker and
    // pointer does not count.
    EXPECT_NEAR(now.left - was.left, to.left - from.left, slack);
    EXPECT_NEAR(now.top - was.top, to.top - from.top, slack);
    // The far corner stays under the pointer.
    EXPECT_NEAR(now.right, framework::GetDragState().tracked.x, slack);
    EXPECT_NEAR(now.bottom, framework::GetDragState().tracked.y, slack);
    // The size is compared exactly, without slack: following the pointer may move the frame but
    // never stretch it.
    EXPECT_EQ(now.right - now.left, item.right - item.left);
    EXPECT_EQ(now.bottom - now.top, item.bottom - item.top);
  }
  // A click drops the item where its frame stands, at its own size; the view goes back.
  const geometry::BoundsL dropped = tool->Frame();
  // The frame is read before the click, because the click ends the tool. The click is made at the
  // last pointer position so that it adds no movement.
  const POINT screen = testkit::ClientPoint(view->Window(), pointer.x, pointer.y);
  testkit::Click(screen.x, screen.y);
  Settle();
  ASSERT_EQ(SymbolCount(), before + 1);
  EXPECT_NE(view->SelectedTool(), manager->DropTool());
  EXPECT_NE(GetCapture(), view->Window());
  const geometry::BoundsL placed = LastSymbolBounds();
  // Within 2 drawing units, a tighter limit than the pixel slack above, since the symbol is held
  // against the frame and not against the pointer.
  EXPECT_NEAR(placed.left, dropped.left, 2);
  EXPECT_NEAR(placed.top, dropped.top, 2);
  EXPECT_NEAR(placed.right, dropped.right, 2);
  EXPECT_NEAR(placed.bottom, dropped.bottom, 2);
  Command(512);
  EXPECT_EQ(SymbolCount(), before);
  // Esc takes the frame away: nothing placed, the mouse let go.
  SelectCell(0);
  // The OK command, sent straight to the window, leads to the same drop tool as Enter did, without
  // focus or message loop.
  WindowCommand(IDOK);
  ASSERT_EQ(view->SelectedTool(), manager->DropTool());
  testkit::KeyPress(VK_ESCAPE);
  Settle();
  EXPECT_NE(view->SelectedTool(), manager->DropTool());
  EXPECT_NE(GetCapture(), view->Window());
  EXPECT_EQ(SymbolCount(), before);
  // A double click still gives the frame to drag out.
  SelectCell(0);
  // The way of inserting picks the tool: a double click gives the place tool, Enter the drop tool.
  Notify(CATWND_CELLS, 5);
  EXPECT_EQ(view->SelectedTool(), manager->PlaceTool());
  // Ends the waiting tool so that the test does not leave the view in the middle of a placement.
  testkit::KeyPress(VK_ESCAPE);
  Settle();
}

TEST_F(CatalogWindowProgram, ADragOutOfTheWindowDropsTheItemOnTheDrawing) {
  fixtures::WriteNamedDrawing("C:\\ART\\SKY.DRW", {"Sun"});
  MakeCatalog({{"Sky", {{"C:\\ART\\SKY.DRW", 2, {"Sun"}}}}});
  Open();
  framework::CToolView* view = framework::GetActiveToolView();
  ASSERT_TRUE(view);
  RECT cells, window, client;
  GetWindowRect(Cells(), &cells);
  GetWindowRect(Window(), &window);
  GetClientRect(view->Window(), &client);
  const size_t before = SymbolCount();
  // Near the lower left corner of the view, 40 pixels in from both edges.
  const POINT target = testkit::ClientPoint(view->Window(), 40, client.bottom - 40);
  // A precondition and not a result: a target covered by the catalog window would count as a
  // release inside it, which places nothing.
  ASSERT_FALSE(target.x >= window.left && target.x < window.right && target.y >= window.top &&
               target.y < window.bottom);
  // Starts 30 pixels into the cells, on the only item, and goes to the target in steps so that the
  // window sees the pointer move.
  testkit::Drag(cells.left + 30, cells.top + 30, target.x, target.y, 6);
  Settle();
  EXPECT_EQ(SymbolCount(), before + 1);
  // Both marks of a running drag, the window's and the manager's, must be cleared after the drop,
  // or the next press would meet a drag still under way.
  EXPECT_FALSE(manager->window->DragStarted());
  EXPECT_EQ(manager->dragging, 0);
  Command(512);
  EXPECT_EQ(SymbolCount(), before);
}

TEST_F(CatalogWindowProgram, ADragReleasedInsideTheWindowPlacesNothing) {
  fixtures::WriteNamedDrawing("C:\\ART\\SKY.DRW", {"Sun"});
  MakeCatalog({{"Sky", {{"C:\\ART\\SKY.DRW", 2, {"Sun"}}}}});
  Open();
  RECT cells;
  GetWindowRect(Cells(), &cells);
  const size_t before = SymbolCount();
  // Moves 30 pixels across and 10 down, ending over the cells where it began.
  testkit::Drag(cells.left + 30, cells.top + 30, cells.left + 60, cells.top + 40);
  Settle();
  EXPECT_EQ(SymbolCount(), before);
  EXPECT_EQ(manager->dragging, 0);
}

TEST_F(CatalogWindowProgram, AMissingFileIsReportedAndNothingIsPlaced) {
  // The file is catalogued but never written, so the entry is listed and fails only when it is
  // opened.
  MakeCatalog({{"Gone", {{"C:\\ART\\CAT.WMF", 6, {}}}}});
  Sorlane("AutoPaste", "1");
  Open();
  const size_t before = SymbolCount();
  SelectCell(0);
  Notify(CATWND_CELLS, 5);
  // Exactly one message, which names the file without its directory.
  EXPECT_EQ(Shown(), (std::vector<std::string>{"The file CAT.WMF is unavailable."}));
  EXPECT_EQ(SymbolCount(), before);
}

TEST_F(CatalogWindowProgram, AFileCataloguedWithoutItsDirectoryIsInstalledFromTheDisks) {
  ASSERT_TRUE(foundation::MakeDirectory("C:\\DISKS"));
  for (const char* name : {"MANIFEST.BIN", "DISK_001.PKD", "DISK_003.PKD", "DISK_004.PKD"}) {
    const std::string bytes =
        testkit::ReadHostFile(std::string(INKSTRA_TEST_DATA) + "/catalog/install/" + name);
    ASSERT_TRUE(
        testkit::WriteHostFile(testkit::HostPath(std::string("C:\\DISKS\\") + name), bytes));
  }
  // Written before MakeCatalog because that is where the file is added to the catalog; AutoPaste
  // matters only later and may follow it.
  Sorlane("Add File Paths", "1");
  MakeCatalog({{"Fruit", {{"C:\\SOMEWHERE\\APPLE.DRW", 2, {}}}}});
  Sorlane("AutoPaste", "1");
  Open();
  app::test::CModalSteps steps(frame);
  // A matching picture gives an empty string, so the starting text makes the test fail if the
  // prompt never appears.
  std::string question, compared = "not shown";
  app::test::Steps().steps = {[&](HWND dialog) {
    char text[200] = {};
    GetDlgItemText(dialog, kTextPromptQuestion, text, sizeof text);
    question = text;
    // The answer is filled in before the picture is taken, so the reference shows the prompt with
    // the folder in it.
    SetDlgItemText(dialog, kTextPromptAnswer, "C:\\DISKS\\");
    // Paints the dialog and its controls at once. Without it the capture could catch them half
    // drawn, as the step holds up the normal painting.
    RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r;
    GetWindowRect(dialog, &r);
    compared = testkit::CompareWithReference(testkit::ScreenArea(r),
                                             INKSTRA_TEST_DATA + "/catalog/diskprompt.png");
    SendMessage(dialog, WM_COMMAND, IDOK, MAKELONG(GetDlgItem(dialog, IDOK), BN_CLICKED));
  }};
  const size_t before = SymbolCount();
  SelectCell(0);
  Notify(CATWND_CELLS, 5);
  EXPECT_EQ(question, "Please insert Ornivex Inkstra disk 1 in:");
  EXPECT_EQ(compared, "");
  // The file is installed under the catalog's own PICTURES directory, not in the directory it was
  // catalogued with.
  EXPECT_EQ(foundation::FileExists("C:\\ART\\PICTURES\\APPLE.DRW"), 1);
  // The disks' APPLE.DRW is a few words, no drawing: installed, then refused as one.
  ASSERT_EQ(Shown().size(), 1u);
  // Only the first 31 characters, the sentence with the file's name, are compared; the text after
  // it is left open.
  EXPECT_EQ(Shown()[0].substr(0, 31), "Cannot open the file APPLE.DRW.");
  EXPECT_EQ(SymbolCount(), before);
}

TEST_F(CatalogWindowProgram, AFileThatGoesOnOnTheNextDiskAsksForThatDisk) {
  ASSERT_TRUE(foundation::MakeDirectory("C:\\DISKS"));
  ASSERT_TRUE(foundation::MakeDirectory("C:\\DISK4"));
  for (const char* name : {"MANIFEST.BIN", "DISK_001.PKD", "DISK_003.PKD", "DISK_004.PKD"}) {
    const std::string bytes =
        testkit::ReadHostFile(std::string(INKSTRA_TEST_DATA) + "/catalog/install/" + name);
    // The fourth disk gets a folder of its own, so the answer to the first prompt cannot serve for
    // the second.
    const std::string directory =
        std::string(name) == "DISK_004.PKD" ? "C:\\DISK4\\" : "C:\\DISKS\\";
    ASSERT_TRUE(testkit::WriteHostFile(testkit::HostPath(directory + name), bytes));
  }
  const std::string expected =
      testkit::ReadHostFile(std::string(INKSTRA_TEST_DATA) + "/catalog/install/BIG.WMF.expected");
  Sorlane("Add File Paths", "1");
  MakeCatalog({{"Pictures", {{"C:\\SOMEWHERE\\BIG.WMF", 6, {}}}}});
  Sorlane("AutoPaste", "1");
  Open();
  app::test::CModalSteps steps(frame);
  // The fourth disk's prompt answered with its folder, or cancelled.
  for (const bool cancel : {true, false}) {
    // The cancelled round comes first. After the round that succeeds the file would be in place,
    // and there would be nothing left to install.
    SCOPED_TRACE(cancel);
    std::vector<std::string> questions;
    // Makes a step that notes the question and then answers it. The folder is captured by value,
    // as it is a parameter of the lambda that returns; questions is captured by reference and
    // lives until the round ends. A null folder presses no button, which stands for cancelling.
    const auto answer = [&](const char* folder) {
      return [&questions, folder](HWND dialog) {
        char text[200] = {};
        GetDlgItemText(dialog, kTextPromptQuestion, text, sizeof text);
        questions.push_back(text);
        if (!folder) return;
        SetDlgItemText(dialog, kTextPromptAnswer, folder);
        SendMessage(dialog, WM_COMMAND, IDOK, MAKELONG(GetDlgItem(dialog, IDOK), BN_CLICKED));
      };
    };
    // The key is removed before each round, so what the first round left there cannot change the
    // questions of the second.
    Sorlane("Install", nullptr);
    app::test::Steps().steps = {answer("C:\\DISKS\\"), answer(cancel ? nullptr : "C:\\DISK4\\")};
    SelectCell(0);
    Notify(CATWND_CELLS, 5);
    EXPECT_EQ(questions, (std::vector<std::string>{"Please insert Ornivex Inkstra disk 1 in:",
                                                   "Please insert Ornivex Inkstra disk 4 in:"}));
    if (cancel) {
      // Nothing half written is left where the file was to go.
      EXPECT_EQ(foundation::FileExists("C:\\ART\\PICTURES\\BIG.WMF"), 0);
      // The directory may be missing or may have been made and left empty; a part of the file
      // under any other name would fail here.
      EXPECT_TRUE(!std::filesystem::exists(testkit::HostPath("C:\\ART\\PICTURES")) ||
                  std::filesystem::is_empty(testkit::HostPath("C:\\ART\\PICTURES")));
    } else {
      // The whole content is compared, so the pieces from the two disks must be joined without a
      // gap or a repeat.
      EXPECT_EQ(testkit::ReadHostFile(testkit::HostPath("C:\\ART\\PICTURES\\BIG.WMF")), expected);
    }
  }
}

TEST_F(CatalogWindowProgram, WithoutACatalogTheMenuIsGrayed) {
  Sorlane("Media", "C:\\NOWHERE");
  app::test::CModalSteps steps(frame);
  bool preferences = false;
  // The step is queued before Open because the preferences dialog comes up while the window is
  // still opening.
  app::test::Steps().steps = {[&](HWND dialog) {
    char title[64] = {};
    GetWindowText(dialog, title, sizeof title);
    preferences = std::string(title) == "ClipArt Preferences";
  }};
  Open();
  EXPECT_TRUE(preferences);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"No media catalog exists at this location."}));
  EXPECT_FALSE(manager->window->CatalogAvailable());
  // Called directly because the test never pulls the menu down, and the states read below must be
  // current.
  manager->window->UpdateCatalogMenu();
  HMENU menu = GetMenu(Window());
  for (UINT id :
       {CATCMD_SEARCH, CATCMD_PREVIEW, CATCMD_SWITCH_VIEW, CATCMD_THUMBNAILS, CATCMD_ADD_FILE})
    EXPECT_TRUE(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) << id;
  // These two stay usable without a catalog: one to choose another location, the other to leave.
  for (UINT id : {CATCMD_PREFERENCES, CATCMD_CLOSE})
    EXPECT_FALSE(GetMenuState(menu, id, MF_BYCOMMAND) & MF_GRAYED) << id;
}

TEST_F(CatalogWindowProgram, LargeAndSmallCellsLookRight) {
  fixtures::WriteNamedDrawing("C:\\ART\\SKY.DRW", {"Sun", "Moon"});
  MakeCatalog({{"Sky",
                {{"C:\\ART\\SKY.DRW", 2, {"Sun", "Moon"}},
                 {"C:\\ART\\BELL.MID", 14, {}},
                 {"C:\\ART\\A_RATHER_LONG_NAME.WMF", 6, {}}}}});
  Sorlane("Auto Thumbs", "1");
  Open();
  // Everything is repainted at once so that the picture does not depend on which paint messages
  // have already been handled.
  RedrawWindow(Window(), nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Settle();
  RECT r;
  GetWindowRect(Window(), &r);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          INKSTRA_TEST_DATA + "/catalog/windowlarge.png"),
            "");
  WindowCommand(CATCMD_SMALL_CELLS);
  // The choice is stored as soon as it is made, not first when the window closes.
  EXPECT_EQ(SorlaneValue("LargeCells"), "0");
  RedrawWindow(Window(), nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Settle();
  // Uses the rectangle taken before the switch, so the smaller cells are expected in a window of
  // the same place and size.
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          INKSTRA_TEST_DATA + "/catalog/windowsmall.png"),
            "");
}

TEST_F(CatalogWindowProgram, AMissingCdAsksAndCancelFallsBackToTheLocalCatalog) {
  MakeCatalog({{"Shapes", {}}});
  // Adds a drive E: of the CD-ROM kind whose root is a directory that holds no catalog.
  ASSERT_TRUE(testkit::AddDrives("E=" + testkit::HostPath("C:\\NOCD") + ",cdrom\n"));
  Sorlane("CDMedia", "E:");
  // The catalog to open is the one on the CD, so Open has to ask. The reply is the Cancel that
  // SetUp left in Answer().
  Sorlane("Current Catalog", "cd-rom");
  Open();
  ASSERT_EQ(Shown().size(), 1u);
  // Compares the first 48 characters only, up to the version digit.
  EXPECT_EQ(Shown()[0].substr(0, 48), "Please check if CD in the drive is the Inkstra 4");
  EXPECT_EQ(manager->state.location, LOCATION_LOCAL);
  EXPECT_TRUE(manager->window->CatalogAvailable());
  HMENU menu = GetMenu(Window());
  // The mark in the menu must follow the fallback: the local catalog is checked and the CD, one id
  // further, is not.
  EXPECT_TRUE(GetMenuState(menu, CATCMD_LOCATION_FIRST, MF_BYCOMMAND) & MF_CHECKED);
  EXPECT_FALSE(GetMenuState(menu, CATCMD_LOCATION_FIRST + 1, MF_BYCOMMAND) & MF_CHECKED);
}

TEST_F(CatalogWindowProgram, TheItemListNamesThePreparedSymbolByAToken) {
  MakeCatalog({{"Shapes", {}}});
  Open();
  // A state of its own, so these calls leave the manager's item list alone.
  CCatalogStateProps state;
  // The path comes out in capitals, and a token of 0 is written as (NULL).
  BuildItemPropertyList(state, "CATALOG", "C:\\ART\\cat.wmf", "", 6, 0);
  EXPECT_EQ(state.itemList, "1,CATALOG,C:\\ART\\CAT.WMF,,PICTURE,WMF,(NULL)");
  // The list is separated by commas, so a path with a comma in it would shift the fields after it;
  // INV is put in its place.
  BuildItemPropertyList(state, "CATALOG", "C:\\ART\\A,B.WMF", "", 6, 7);
  EXPECT_EQ(state.itemList, "1,CATALOG,INV,,PICTURE,WMF,7");
  CCatalogStateProps untouched = state;
  // A type of -1 writes nothing and keeps the list from the call before.
  BuildItemPropertyList(state, "CATALOG", "C:\\X.ZZZ", "", -1, 0);
  EXPECT_EQ(state.itemList, untouched.itemList);

  Sorlane("AutoPaste", "1");
  // The window is already open, so the manager's own field is set along with the stored key.
  manager->autoPaste = 1;
  const size_t before = SymbolCount();
  // The prepared symbol is a group around one rectangle, made by hand so that no file has to be
  // read. The reference takes over the new group.
  manager->SetPreparedSymbol(foundation::SharedRef<document::CSymbol>(
      new document::CGroupSymbol(new document::CRectShape(geometry::BoundsL{0, 0, 100, 100}))));
  const std::string token = std::to_string(manager->PreparedToken());
  // Each of the first three rows spoils one condition (the class, the token or the hint) and must
  // add nothing; the last meets all of them and adds one symbol.
  const struct {
    const char* what;
    std::string list;
    int16_t hint;
    size_t added;
  } cases[] = {
      {"a sound", "1,CATALOG,C:\\A.WAV,,SOUND,WAV," + token, 1, 0},
      {"another token",
       "1,CATALOG,C:\\A.DRW,,PICTURE,DRW," + std::to_string(manager->PreparedToken() + 1), 1, 0},
      {"no hint", "1,CATALOG,C:\\A.DRW,,PICTURE,DRW," + token, 0, 0},
      {"the picture", "1,CATALOG,C:\\A.DRW,,PICTURE,DRW," + token, 1, 1},
  };
  size_t added = 0;
  for (const auto& c : cases) {
    manager->state.itemList = c.list;
    // The hint is set only around the notification and cleared after it, so no later change is
    // taken for an item to paste.
    manager->notifier.SetKindHint(c.hint);
    manager->notifier.NotifyChange(nullptr);
    manager->notifier.SetKindHint(0);
    added += c.added;
    // Nothing is undone between the rows, so the expected count is a running total: 0, 0, 0 and
    // then 1 more than before.
    EXPECT_EQ(SymbolCount(), before + added) << c.what;
  }
}

TEST_F(CatalogWindowProgram, ARemovedSubjectLeavesTheRecentListAndItsFilesGo) {
  MakeCatalog({{"Animals", {}}, {"Birds", {}}, {"Cars", {}}});
  for (int i = 1; i <= 8; ++i) Sorlane(("Current" + std::to_string(i)).c_str(), nullptr);
  Open();
  // Makes certain that entry 0 is Animals before its path is taken from it.
  ASSERT_EQ(manager->window->Catalog().view.subject.name, "Animals");
  // A copy of the path, because the entry is gone once the subject has been removed.
  const std::string file = manager->window->Catalog().subjects[0].path;
  ASSERT_EQ(foundation::FileExists(file.c_str()), 1);
  // Must be set before the command, since the question is asked and answered inside it.
  Answer() = IDYES;
  WindowCommand(CATCMD_REMOVE_SUBJECT);
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"Are you sure you want to remove the subject Animals?"}));
  EXPECT_EQ(foundation::FileExists(file.c_str()), 0);
  EXPECT_EQ(manager->window->Catalog().SubjectCount(), 2);
  for (int i = 1; i <= 8; ++i)
    EXPECT_NE(SorlaneValue(("Current" + std::to_string(i)).c_str()), "Animals") << i;
  // The two that remain move up, so the ids start at 10000 again without a gap.
  EXPECT_EQ(SubjectsMenuTexts(), (std::vector<std::string>{"10000=Birds", "10001=Cars"}));
  EXPECT_EQ(manager->window->Catalog().view.subject.name, "Birds");
  std::string key;
  // The subject must also be gone from the catalog's own file, which is separate from the shared
  // settings that hold the recent list.
  manager->window->Catalog().settings.ReadString("Subjects", "Animals", "<none>", key);
  EXPECT_EQ(key, "<none>");
}

// The file view's rows are 18 pixels high.
TEST_F(CatalogWindowProgram, TheFileViewsRowsAreEighteenPixelsHigh) {
  MakeCatalog({{"Shapes", {}}});
  Open();
  ASSERT_TRUE(Window());
  // Asked of row 0 with no file in the subject, so the height does not depend on there being an
  // item.
  EXPECT_EQ(SendDlgItemMessage(Window(), CATWND_LINES, LB_GETITEMHEIGHT, 0, 0), 18);
}

}  // namespace
}  // namespace catalog
