// The slide sorter, the Page Manager ribbon's slide commands and the Transition Effects dialog
// in the started program, on a drawing of six pages.
#include "ui/showmedia/slidesorter.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "app/hintwindows.h"
#include "app/pagelayerdialogs.h"
#include "app/ribbons.h"
#include "app/tests/modallook.h"
#include "app/tests/modalsteps.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "document/pagelayers.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "foundation/cancelrequest.h"
#include "foundation/settings.h"
#include "nativefile/thumbnailpart.h"
#include "platform/display.h"
#include "platform/testkit/testkit.h"
#include "showmedia/showcontainer.h"
#include "showmedia/showoledoc.h"
#include "showmedia/transitionedit.h"
#include "sorterfixture.h"
#include "ui/showmedia/diskettedialog.h"
#include "ui/showmedia/slideshowcommands.h"
#include "ui/showmedia/standalonedialog.h"
#include "ui/showmedia/transitiondialog.h"
#include "win/shellapi.h"

namespace showmedia {
namespace {

// CompareWithReference returns an empty string on a match and a text otherwise, so comparing with
// "" puts the reason for a mismatch into the failure message. The test needs the same look each
// run, which is why slide 3 is selected first.
TEST_F(SlideSorterTest, ShowsThePagesAsSlides) {
  Click(2);
  // RDW_UPDATENOW makes the window paint before the call returns. ScreenArea reads pixels from the
  // screen, so without this the capture could show the state before the click.
  RedrawWindow(sorterWindow, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_UPDATENOW);
  RECT r;
  GetWindowRect(sorterWindow, &r);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          std::string(INKSTRA_TEST_DATA) + "/showmedia/sorter.png"),
            "");
  // The hint names the slide under the mouse, and between cells says how to sort.
  const POINT over = CellPoint(2, true);
  // Cells count from 0 and the hint from 1: cell 2 reads "3.  P3".
  EXPECT_EQ(sorter->HintAt(over), "3.  P3");
  RECT first;
  ASSERT_TRUE(sorter->CellRect(0, first));
  // Two pixels left of the first cell's edge lies outside every slide, so the general sorting hint
  // is expected instead of a name.
  EXPECT_EQ(sorter->HintAt({int16_t(first.left - 2), int16_t(first.top + 5)}),
            "Click and drag slides to sort.");
}

// The marks string has one digit per slide, first slide first. SelectTwoToFour gives 011100; Ctrl
// on cell 2 takes it out (010100), Ctrl on cell 5 adds it (010101), and a plain click on cell 0
// drops the rest (100000).
TEST_F(SlideSorterTest, ClicksSelectWithShiftAndCtrl) {
  SelectTwoToFour();
  EXPECT_EQ(sorter->CurrentCell(), 3);
  Click(2, MK_CONTROL);
  EXPECT_EQ(show->slides.MarkedString(0), "010100");
  Click(5, MK_CONTROL);
  EXPECT_EQ(show->slides.MarkedString(0), "010101");
  Click(0);
  // Ctrl on the only selected slide changes nothing.
  Click(0, MK_CONTROL);
  EXPECT_EQ(show->slides.MarkedString(0), "100000");
  Press(SORTER_MARK_ALL);
  EXPECT_EQ(show->slides.MarkedString(0), "111111");
  Press(SORTER_UNMARK_ALL);
  EXPECT_EQ(show->slides.MarkedString(0), "000000");
}

// The same string is passed to both calls. It still holds 011100 when the second one starts, so
// the empty result shows that GetSorterSelection clears its output when it answers false, not just
// that it leaves it alone.
TEST_F(SlideSorterTest, ThePrintDialogsTakeTheSortersSelectionWhileItShows) {
  SelectTwoToFour();
  app::CMDIChildFrame& window = *app::DocumentWindowList().front();
  std::string marks;
  EXPECT_TRUE(app::GetSorterSelection(marks, 1, window));
  EXPECT_EQ(marks, "011100");
  // Syncing the bars with 0 takes the sorter out of use for this window, and from then on its
  // marks no longer count as a selection to print.
  app::SyncPageLayerBars(0, window);
  EXPECT_FALSE(app::GetSorterSelection(marks, 1, window));
  EXPECT_EQ(marks, "");
}

// The press, the moves and the release are sent one by one, so that the state between them can be
// checked: first the selection, then the start of the drag, then the marker, and the new order
// after the release.
TEST_F(SlideSorterTest, ADragSortsTheRunInOneUndoStep) {
  // Click slide 2, Shift and press on slide 4: the run 2 to 4 is selected and dragged.
  Click(1);
  // The second argument of CellPoint picks the half of the cell: true lies on the side before the
  // slide, false on the side after it. The marker follows this, with side 1 for before and side 0
  // for after.
  const POINT start = CellPoint(3, true);
  Mouse(WM_LBUTTONDOWN, start, MK_LBUTTON | MK_SHIFT);
  // The run is already marked at the press, before any release. The drag depends on that, since it
  // carries the slides marked at this moment.
  ASSERT_EQ(show->slides.MarkedString(0), "011100");
  // A drag starts by the number of move messages, not by distance: these moves all stay on the
  // starting point. After kDragMoves of them nothing is dragged yet, and the next move, in the
  // loop below, starts the drag.
  for (int i = 0; i < kDragMoves; ++i) Mouse(WM_MOUSEMOVE, start, MK_LBUTTON);
  EXPECT_FALSE(sorter->Dragging());
  // Before slides 2, 3, 4 and 5 the order would not change: no marker.
  for (int16_t cell : {1, 2, 3, 4}) {
    // Cells 1 to 3 are the run itself and cell 4 is the slide right behind it. Dropping 2, 3, 4
    // before any of these gives 123456 again, so the marker cell stays -1 although the drag goes
    // on.
    Mouse(WM_MOUSEMOVE, CellPoint(cell, true), MK_LBUTTON);
    EXPECT_TRUE(sorter->Dragging());
    EXPECT_EQ(sorter->MarkerCell(), -1) << cell;
  }
  Mouse(WM_MOUSEMOVE, CellPoint(0, true), MK_LBUTTON);
  EXPECT_EQ(sorter->MarkerCell(), 0);
  EXPECT_EQ(sorter->MarkerSide(), 1);
  Mouse(WM_LBUTTONUP, CellPoint(0, true), 0);
  EXPECT_FALSE(sorter->Dragging());
  // Slides 2, 3 and 4 go before slide 1: 123456 becomes 234156. The marks travel with the slides,
  // from 011100 to 111000.
  EXPECT_EQ(Order(), "234156");
  EXPECT_EQ(show->slides.MarkedString(0), "111000");
  ASSERT_NE(History()->Current(), nullptr);
  EXPECT_EQ(History()->Current()->nameId, document::UNDO_SORT);
  // One Undo brings the whole run back, so the three slides were moved as one step.
  ASSERT_TRUE(History()->Undo());
  EXPECT_EQ(Order(), "123456");
  // Undo must restore the slide table together with the pages: slide 0 has to point to the page
  // that is first again, or the two lists would disagree.
  EXPECT_EQ(show->slides.PageSlide(0)->page, Pages()->PageAt(0));

  // A drop after the last slide moves the run to the end.
  Click(3);
  // The run is now built backwards, from slide 4 with Shift to slide 2, and must give the same
  // selection as before.
  Mouse(WM_LBUTTONDOWN, CellPoint(1, true), MK_LBUTTON | MK_SHIFT);
  // One move more than kDragMoves, so the drag is already running before the mouse leaves the
  // starting cell.
  for (int i = 0; i <= kDragMoves; ++i) Mouse(WM_MOUSEMOVE, CellPoint(1, true), MK_LBUTTON);
  Mouse(WM_MOUSEMOVE, CellPoint(5, false), MK_LBUTTON);
  EXPECT_EQ(sorter->MarkerCell(), 5);
  EXPECT_EQ(sorter->MarkerSide(), 0);
  // Released in the far half of the last cell, the run goes behind slide 6: 1, 5, 6 and then 2, 3,
  // 4.
  Mouse(WM_LBUTTONUP, CellPoint(5, false), 0);
  EXPECT_EQ(Order(), "156234");
}

// The moves reach cell 0, where a drag would have dropped the run before slide 1, but there are
// just kDragMoves of them, one too few to start a drag. The record count of 0 also shows that
// selecting slides is not an undo step.
TEST_F(SlideSorterTest, AShortClickNeverMovesSlides) {
  SelectTwoToFour();
  Mouse(WM_LBUTTONDOWN, CellPoint(1, true), MK_LBUTTON);
  for (int i = 0; i < kDragMoves; ++i) Mouse(WM_MOUSEMOVE, CellPoint(0, true), MK_LBUTTON);
  Mouse(WM_LBUTTONUP, CellPoint(0, true), 0);
  EXPECT_EQ(Order(), "123456");
  EXPECT_EQ(History()->RecordCount(), 0u);
}

// FillShowSlideTable plays a selection when two slides are marked, and the whole show when one is.
// A single mark is simply what the last click left behind, so it must not cut the show down to one
// slide.
TEST_F(SlideSorterTest, RunShowsOnlyTheTwoMarkedSlides) {
  Click(1);
  Click(4, MK_CONTROL);
  // The callback hands out an empty script pointer for every slide; this test looks at the table
  // of slides and needs no scripts.
  CShowView view([](int16_t) { return std::unique_ptr<CScriptRecList>(); }, false);
  // start goes in as 3 and may be changed by the call. With two slides in the table an index of 3
  // would be out of range, and it comes back as 0.
  int16_t start = 3;
  (void)FillShowSlideTable(view, *show, start);
  EXPECT_EQ(start, 0);
  ASSERT_EQ(view.SlideCount(), 2);
  // recordOffset is the slide's index in the full drawing, not in the shortened table: cells 1 and
  // 4 were marked. The name keeps the original number too, so entry 1 is still called "5.  P5".
  EXPECT_EQ(view.SlideEntry(0)->recordOffset, 1u);
  EXPECT_EQ(view.SlideEntry(1)->recordOffset, 4u);
  EXPECT_EQ(view.SlideEntry(1)->name, "5.  P5");
  // With one marked slide every slide plays from the start given.
  Click(4);
  CShowView all([](int16_t) { return std::unique_ptr<CScriptRecList>(); }, false);
  start = 3;
  (void)FillShowSlideTable(all, *show, start);
  EXPECT_EQ(all.SlideCount(), 6);
  EXPECT_EQ(start, 3);
}

// The handler is called directly, with the control's number in the high word of the event. It
// answers 0 when it did nothing with the control and 1 when it took it, even if no slide was there
// to change.
TEST_F(SlideSorterTest, TheRibbonsSingleValueEditsNeedMarkedSlides) {
  CSorterRibbon* handler = GetSorterRibbon();
  ASSERT_NE(handler, nullptr);
  // Directions does nothing for the effects without directions.
  for (int16_t effect : {5, 8, 13, 16}) {
    handler->Current().SetEffect(effect);
    EXPECT_EQ(HandleRibbonEvent(uint32_t(SORTER_DIRECTIONS) << 16, *handler), 0) << effect;
  }
  EXPECT_EQ(DirectionGroup(9), 5);
  // Manual advance with nothing marked leaves no undo step.
  EXPECT_EQ(HandleRibbonEvent(uint32_t(SORTER_MANUAL) << 16, *handler), 1);
  // An edit without marked slides must not open an empty undo step, which the user would later
  // undo without seeing any change.
  EXPECT_EQ(History()->RecordCount(), 0u);
  Click(2);
  // The advance is set past the ribbon, so it leaves no undo record of its own. Manual then stores
  // -1, and the single Undo must lead back to these 5 seconds.
  show->slides.PageSlide(2)->transition.SetAdvance(5);
  EXPECT_EQ(HandleRibbonEvent(uint32_t(SORTER_MANUAL) << 16, *handler), 1);
  EXPECT_EQ(show->slides.PageSlide(2)->transition.GetAdvance(), -1);
  ASSERT_TRUE(History()->Undo());
  EXPECT_EQ(show->slides.PageSlide(2)->transition.GetAdvance(), 5);
}

TEST_F(SlideSorterTest, TransitionEffectsEditsTheSelectedSlidesInOneUndoGroup) {
  // Slides 1 and 3, which get selected below, have different effects (1 and 3) but the same speed.
  // The dialog therefore starts with a mixed effect and a common speed. The others get effect 8.
  for (int16_t i = 0; i < 6; ++i) {
    CShowSlide& s = *show->slides.PageSlide(i);
    s.transition.SetEffect(i == 1 ? 1 : i == 3 ? 3 : 8);
    s.transition.SetSpeedBits(16384);
    (void)s.transition.StoreToBoundList();
  }
  Click(1);
  Click(3, MK_CONTROL);
  Press(SORTER_TRANSITIONS);
  CSorterRibbon* handler = GetSorterRibbon();
  CTransitionDialog* dialog = handler->Dialog();
  ASSERT_NE(dialog, nullptr);
  ASSERT_TRUE(dialog->IsOpen());
  // This handle is used again after OK below, so OK has to apply the edits and leave the same
  // window in place; Cancel at the end is what closes it.
  HWND d = dialog->m_hWnd;
  // -1 stands for a mixed effect in the dialog as well as in the ribbon's current transition. In
  // the list box it is the usual answer for no selection.
  EXPECT_EQ(dialog->Effect(), -1);
  EXPECT_EQ(handler->Current().GetEffect(), -1);
  EXPECT_EQ(SendDlgItemMessage(d, TRANS_EFFECT, LB_GETCURSEL, 0, 0), -1);
  // The dialog's slide list takes over the sorter's marks by index: item 1 is selected, item 2
  // between the two marked slides is not.
  EXPECT_EQ(SendDlgItemMessage(d, TRANS_SLIDES, LB_GETSEL, 1, 0), 1);
  EXPECT_EQ(SendDlgItemMessage(d, TRANS_SLIDES, LB_GETSEL, 2, 0), 0);
  RedrawWindow(d, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  RECT r;
  GetWindowRect(d, &r);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r), std::string(INKSTRA_TEST_DATA) +
                                                                      "/showmedia/transitions.png"),
            "");
  // Only the speed changes: the slowest position.
  HWND slider = GetDlgItem(d, TRANS_SPEED);
  // A scroll message sent by program does the work of the mouse. SB_LEFT is the end of the range
  // and gives 40960, which is all this edit changes.
  SendMessage(d, WM_HSCROLL, SB_LEFT, MAKELPARAM(0, slider));
  EXPECT_EQ(dialog->SpeedBits(), 40960);
  SendMessage(d, WM_COMMAND, IDOK, MAKELPARAM(GetDlgItem(d, IDOK), BN_CLICKED));
  // The mixed effect of -1 must not be written back. Slide 1 keeps effect 1 and slide 3 keeps
  // effect 3, while both take the new speed; slide 2 was not selected and stays at 16384.
  EXPECT_EQ(show->slides.PageSlide(1)->transition.GetEffect(), 1);
  EXPECT_EQ(show->slides.PageSlide(3)->transition.GetEffect(), 3);
  EXPECT_EQ(show->slides.PageSlide(1)->transition.GetSpeedBits(), 40960);
  EXPECT_EQ(show->slides.PageSlide(3)->transition.GetSpeedBits(), 40960);
  EXPECT_EQ(show->slides.PageSlide(2)->transition.GetSpeedBits(), 16384);
  // One Undo for two slides: the edits of both form a single group.
  ASSERT_TRUE(History()->Undo());
  EXPECT_EQ(show->slides.PageSlide(1)->transition.GetSpeedBits(), 16384);
  EXPECT_EQ(show->slides.PageSlide(3)->transition.GetSpeedBits(), 16384);

  // Box takes only In and Out; a stored Up shows as Out.
  CTransitionProps box;
  // The stored direction does not fit the effect here, as can happen when the effect of a slide is
  // changed after its direction. The dialog must still show one of the buttons that the effect
  // offers.
  box.SetEffect(2);
  box.SetDirectionBits(256);
  dialog->ShowPackage(box, nullptr);
  // The dialog holds the buttons of all directions and hides those the effect lacks, so visibility
  // is checked, not existence. For Box, 50 (In) and 51 (Out) remain.
  for (uint16_t id = TRANS_FIRST_DIRECTION; id <= TRANS_LAST_DIRECTION; ++id)
    EXPECT_EQ(IsWindowVisible(GetDlgItem(d, id)) != 0, id == 50 || id == 51) << id;
  EXPECT_EQ(SendDlgItemMessage(d, 51, BM_GETCHECK, 0, 0), 1);
  SendMessage(d, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(d, IDCANCEL), BN_CLICKED));
  EXPECT_FALSE(dialog->IsOpen());
}

}  // namespace
}  // namespace showmedia

namespace showmedia {
namespace {

TEST_F(SlideSorterTest, FileCreateStandaloneWritesTheProgramThatPlaysTheShow) {
  char path[144] = {};
  // With 0 as its third argument GetTempFileName also creates the file. It is deleted at once, so
  // that just a free name is left and the dialog does not meet an existing file.
  ASSERT_NE(GetTempFileName(0, "sta", 0, path), 0);
  OFSTRUCT of{};
  (void)OpenFile(path, &of, OF_DELETE);
  // The dialog opens on a folder of its own, so that its lists look the same everywhere.
  std::filesystem::create_directories(testkit::DriveC("SHOWS"));
  foundation::WriteSettingsString(foundation::ProductSettings(), "VelaroCompileFileDialog",
                                  "LastDir", "c:\\shows");
  std::string estimate;
  std::unique_ptr<app::CModalLook> setup;
  // Set as the last act of the inner callback, so it is true only if the Setup dialog was found
  // and worked through to its OK.
  bool media = false;
  auto shot = [](HWND dialog, const char* name) {
    RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                            std::string(INKSTRA_TEST_DATA) + "/showmedia/" + name),
              "");
  };
  // A modal dialog keeps the command that opened it busy, so the look is prepared before the
  // command is sent. The first function finds the window, the second works in it while it is open
  // and must end by closing it.
  app::CModalLook look(
      [] { return FindWindow(nullptr, "Create Standalone"); },
      [&](HWND dialog) {
        shot(dialog, "createstandalone.png");
        // Setup: the current screen is selected; the media box is ours.
        setup = std::make_unique<app::CModalLook>(
            [] { return FindWindow(nullptr, "Standalone Setup"); },
            [&](HWND d) {
              shot(d, "standalonesetup.png");
              EXPECT_EQ(SendDlgItemMessage(d, SETUP_COLOURS, LB_GETCOUNT, 0, 0), 1);
              EXPECT_GE(SendDlgItemMessage(d, SETUP_SCREEN, LB_GETCURSEL, 0, 0), 0);
              CheckDlgButton(d, SETUP_MEDIA, 1);
              SendMessage(d, WM_COMMAND, IDOK, MAKELPARAM(GetDlgItem(d, IDOK), BN_CLICKED));
              media = true;
            });
        SendMessage(dialog, WM_COMMAND, STANDALONE_SETUP,
                    MAKELPARAM(GetDlgItem(dialog, STANDALONE_SETUP), BN_CLICKED));
        // Estimate comes after Setup has been confirmed, so the figure is worked out with the
        // media box already checked.
        SendMessage(dialog, WM_COMMAND, STANDALONE_ESTIMATE,
                    MAKELPARAM(GetDlgItem(dialog, STANDALONE_ESTIMATE), BN_CLICKED));
        char text[64] = {};
        GetDlgItemText(dialog, STANDALONE_ESTIMATE_TEXT, text, sizeof text);
        estimate = text;
        SetDlgItemText(dialog, dialogs::FILEDLG_NAME, path);
        SendMessage(dialog, WM_COMMAND, IDOK, MAKELPARAM(GetDlgItem(dialog, IDOK), BN_CLICKED));
      });
  SendMessage(frame, WM_COMMAND, kCreateStandaloneCommand, 0);
  app::PumpThroughTheApplicationForTests();
  EXPECT_TRUE(look.Looked());
  EXPECT_TRUE(media);
  // The figure depends on the show, so just the unit is checked. "1.2 Mb" has 6 characters and
  // substr(4) gives "Mb". For a text shorter than 2 the subtraction would wrap round and substr
  // would throw; such a text is compared whole and fails normally.
  EXPECT_EQ(estimate.size() > 2 ? estimate.substr(estimate.size() - 2) : estimate, "Mb");
  ShowArchiveFile in;
  std::unique_ptr<CScriptInfo> header;
  // Reading the show back from the written program proves that it carries its slides, without
  // starting it.
  ASSERT_TRUE(OpenShowArchive(path, 0, 0, &header, in));
  ASSERT_TRUE(header);
  EXPECT_EQ(header->slides->GetSize(), 6);
  // Closed before the file is deleted, so that the delete does not meet an open handle.
  CloseShowArchive(in);
  (void)OpenFile(path, &of, OF_DELETE);
}

}  // namespace
}  // namespace showmedia

namespace showmedia {
namespace {

TEST_F(SlideSorterTest, ViewSlideSorterShowsTheSlidesAndRunPlaysThemFullScreen) {
  SendMessage(frame, WM_COMMAND, app::RIBBON_EDIT, 0);
  app::PumpThroughTheApplicationForTests();
  EXPECT_FALSE(IsWindowVisible(sorterWindow));
  SendMessage(frame, WM_COMMAND, app::RIBBON_PAGE_MANAGER, 0);  // View > Slide Sorter
  app::PumpThroughTheApplicationForTests();
  EXPECT_TRUE(IsWindowVisible(sorterWindow));

  int16_t slides = 0;
  bool loaded = false;
  // There is no window title to search for here. The first function answers 0 until a show view
  // exists, and the second then runs against the playing show.
  app::CModalLook look(
      [] {
        CShowView* v = CShowView::Current();
        return v ? v->GetSafeHwnd() : HWND(0);
      },
      [&](HWND window) {
        CShowView* v = CShowView::Current();
        // Copied while the show is open; after Press the view is gone and could not be asked.
        slides = v->SlideCount();
        loaded = v->LoadedSlide() != nullptr;
        // Posted, not sent, so that this callback has returned before the view closes.
        PostMessage(window, WM_CLOSE, 0, 0);
      });
  // Changing ribbons took the sorter ribbon away and brought it back, so the fixture's pointer is
  // fetched anew before Press.
  ribbon = app::GetSlideSorterRibbon();
  ASSERT_TRUE(ribbon->IsShown());
  Press(SORTER_RUN);
  EXPECT_TRUE(look.Looked());
  EXPECT_EQ(slides, 6);
  EXPECT_TRUE(loaded);
  EXPECT_EQ(CShowView::Current(), nullptr);
}

}  // namespace
}  // namespace showmedia

namespace showmedia {
namespace {

// File > Copy to Diskette (the sorter ribbon's 46 does the same): a show written to
// C:\SHOWS\SHOW.EXE, and a folder mapped as the removable drive A:.
class CopyToDisketteTest : public SlideSorterTest {
 protected:
  void SetUp() override {
    SlideSorterTest::SetUp();
    // A failed ASSERT in the base SetUp just returns from that function. Without this check the
    // set-up would go on with a show that may not exist.
    if (HasFatalFailure()) return;
    // DriveC gives the host's path of the folder that the program knows as C:\SHOWS. It must exist
    // before the archive is written there.
    std::filesystem::create_directories(testkit::DriveC("SHOWS"));
    disk = testkit::Home() + "/disk_a";
    // Emptied first, because the tests check which files are present and absent on the disk;
    // leftovers of an earlier run would spoil that.
    std::filesystem::remove_all(disk);
    std::filesystem::create_directories(disk);
    ASSERT_TRUE(testkit::AddDrives("A=" + disk + ",removable,size=1457664\n"));
    HDC screen = GetDC(0);
    graphics::CRenderContext context;
    ASSERT_TRUE(context.InitFromDC(screen));
    StandaloneBuild build;
    build.path = "C:\\SHOWS\\SHOW.EXE";
    build.screen.width = 320;
    build.screen.height = 240;
    build.screen.colours = 256;
    ASSERT_EQ(WriteShowArchive(*show, context, build), 1);
    ReleaseDC(0, screen);
    // The dialog opens in the folder of the show, which is why Choose can enter the bare name
    // SHOW.EXE.
    foundation::WriteSettingsString(foundation::ProductSettings(), "VelaroInstallerFileDialog",
                                    "LastDir", "c:\\shows");
  }
  void TearDown() override {
    std::filesystem::remove_all(testkit::DriveC("SHOWS"));
    std::filesystem::remove_all(disk);
    // The base class comes last, the reverse of SetUp, so the folders go while the fixture is
    // still whole.
    SlideSorterTest::TearDown();
  }
  // Chooses SHOW.EXE in the dialog and OK; what the dialog offered comes back.
  void Choose(HWND dialog) {
    char text[32] = {};
    SendDlgItemMessage(dialog, dialogs::FILEDLG_TYPES, CB_GETLBTEXT, 0, LPARAM(text));
    offeredType = text;
    HWND drives = GetDlgItem(dialog, DISKETTE_TARGET_DRIVE);
    const LRESULT at = SendMessage(drives, CB_GETCURSEL, 0, 0);
    // The buffer still holds the file type from above. If no drive is selected (-1) the drive must
    // be reported as empty, not as that old text.
    if (at >= 0) SendMessage(drives, CB_GETLBTEXT, WPARAM(at), LPARAM(text));
    offeredDrive = at >= 0 ? text : "";
    SetDlgItemText(dialog, dialogs::FILEDLG_NAME, "SHOW.EXE");
    SendMessage(dialog, WM_COMMAND, IDOK, MAKELPARAM(GetDlgItem(dialog, IDOK), BN_CLICKED));
  }

  // What the dialog offered is kept here because its controls are gone by the time the test
  // compares them.
  std::string disk, offeredType, offeredDrive;
};

TEST_F(CopyToDisketteTest, TheShowGoesOntoTheDiskWithTheLoader) {
  app::CModalLook look([] { return FindWindow(nullptr, "Copy to Diskette"); },
                       [&](HWND dialog) {
                         RedrawWindow(dialog, nullptr, 0,
                                      RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
                         RECT r;
                         GetWindowRect(dialog, &r);
                         EXPECT_EQ(testkit::CompareWithReference(
                                       testkit::ScreenArea(r), std::string(INKSTRA_TEST_DATA) +
                                                                   "/showmedia/copytodiskette.png"),
                                   "");
                         Choose(dialog);
                       });
  platform::ScriptMessageBoxAnswer(IDOK);  // the disk is in the drive
  // The counter runs on through the whole program, so the test compares the difference. Exactly
  // one box means one disk was asked for.
  const int boxes = platform::MessageBoxCount();
  SendMessage(frame, WM_COMMAND, kCopyToDisketteCommand, 0);
  app::PumpThroughTheApplicationForTests();
  EXPECT_TRUE(look.Looked());
  EXPECT_EQ(offeredType, "*.exe");
  EXPECT_EQ(offeredDrive, "a:");
  EXPECT_EQ(platform::MessageBoxCount() - boxes, 1);
  EXPECT_EQ(platform::LastMessageBoxText(), "Please insert disk 1 into drive A:");
  // One piece holds the whole program, the loader beside it; the progress window is gone.
  const std::string piece = testkit::ReadHostFile(disk + "/SHOW.001");
  // Offsets used below: a header of 35 bytes, then an entry of 27 bytes, then the 8 characters of
  // the name, 70 in all. More than that must be there, which also keeps every index below in
  // range.
  ASSERT_GT(piece.size(), 35u + 27u + 8u);
  // The length 10 is given because the text ends in a zero byte; without it the string would stop
  // after 9 characters.
  EXPECT_EQ(piece.substr(0, 10), std::string("PKD  2.0\x1a\0", 10));
  EXPECT_EQ(piece[12], 1);
  EXPECT_EQ(piece.substr(35, 4), "RSW!");
  EXPECT_EQ(piece.substr(35 + 27, 8), "SHOW.EXE");
  // The size is put together from four bytes, lowest first: 00 40 01 00 gives 0x14000, or 81920.
  // The cast to uint8_t comes first because char may be signed, and a byte such as 0x80 would
  // otherwise spread ones into the upper bits. It must equal the size of the whole program.
  EXPECT_EQ(uint32_t(uint8_t(piece[35 + 16])) | uint32_t(uint8_t(piece[35 + 17])) << 8 |
                uint32_t(uint8_t(piece[35 + 18])) << 16 | uint32_t(uint8_t(piece[35 + 19])) << 24,
            uint32_t(std::filesystem::file_size(testkit::DriveC("SHOWS/SHOW.EXE"))));
  EXPECT_TRUE(std::filesystem::exists(disk + "/loadshow.exe"));
  EXPECT_FALSE(std::filesystem::exists(disk + "/SHOW.002"));
  EXPECT_EQ(FindWindow(nullptr, "Splitting Archive File"), HWND(0));
  // The flag has to be back at 0 after the run, or a later long operation could take itself for
  // cancelled.
  EXPECT_EQ(foundation::CancelRequestFlag(), 0);
}

TEST_F(CopyToDisketteTest, EscapeStopsItAndCancelInTheDialogStartsNothing) {
  // Escape pressed as the work begins: nothing reaches the disk, and no message comes.
  app::CModalLook look([] { return FindWindow(nullptr, "Copy to Diskette"); },
                       [&](HWND dialog) {
                         Choose(dialog);
                         // Posted after OK, the key waits in the queue until the copying takes
                         // messages for the first time, so it arrives just as the work begins.
                         PostMessage(frame, WM_KEYDOWN, VK_ESCAPE, 0);
                       });
  // Answers left over from an earlier test are dropped first, so that the next box, if there were
  // one, gets this Cancel.
  platform::ClearMessageBoxScript();
  platform::ScriptMessageBoxAnswer(IDCANCEL);  // a disk prompt, were it to come
  const int boxes = platform::MessageBoxCount();
  SendMessage(frame, WM_COMMAND, kCopyToDisketteCommand, 0);
  app::PumpThroughTheApplicationForTests();
  EXPECT_TRUE(look.Looked());
  EXPECT_EQ(platform::MessageBoxCount(), boxes);
  EXPECT_FALSE(std::filesystem::exists(disk + "/SHOW.001"));
  EXPECT_EQ(FindWindow(nullptr, "Creating Archive File"), HWND(0));

  app::CModalLook cancel([] { return FindWindow(nullptr, "Copy to Diskette"); },
                         [](HWND dialog) {
                           SendMessage(dialog, WM_COMMAND, IDCANCEL,
                                       MAKELPARAM(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
                         });
  // The sorter ribbon's control 46 opens the same dialog.
  EXPECT_EQ(HandleRibbonEvent(uint32_t(SORTER_DISKETTES) << 16 | framework::EVT_EXECUTE,
                              *GetSorterRibbon()),
            1);
  EXPECT_TRUE(cancel.Looked());
  EXPECT_EQ(platform::MessageBoxCount(), boxes);
  EXPECT_FALSE(std::filesystem::exists(disk + "/SHOW.001"));
  // No box ever took the scripted Cancel. It is removed here so that it does not answer a box of
  // the next test.
  platform::ClearMessageBoxScript();
}

}  // namespace
}  // namespace showmedia

namespace showmedia {
namespace {

TEST_F(SlideSorterTest, ThePreviewTurnsOneSlideIntoTheOtherOnEachChange) {
  Press(SORTER_TRANSITIONS);
  CTransitionDialog* dialog = GetSorterRibbon()->Dialog();
  ASSERT_NE(dialog, nullptr);
  HWND d = dialog->m_hWnd;
  HWND pane = GetDlgItem(d, TRANS_PREVIEW);
  // Reads one pixel near the pane's corner, painted up to date first. An empty capture gives
  // 0xFFFFFFFF, which can never equal a real colour because those are masked to 24 bits.
  auto colour = [&] {
    UpdateWindow(pane);
    const POINT p = testkit::ClientPoint(pane, 5, 5);
    platform::RgbImage px =
        testkit::ScreenArea(RECT{int16_t(p.x), int16_t(p.y), int16_t(p.x + 1), int16_t(p.y + 1)});
    return px.pixels.empty() ? 0xFFFFFFFFu : px.pixels[0] & 0xFFFFFF;
  };
  // The position in the list need not be the effect's number, so the item is found by its data.
  // LB_SETCURSEL sends no notification, and the dialog would not notice the choice without the
  // LBN_SELCHANGE sent here.
  auto choose = [&](int16_t effect) {
    const LRESULT count = SendDlgItemMessage(d, TRANS_EFFECT, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
      if (SendDlgItemMessage(d, TRANS_EFFECT, LB_GETITEMDATA, WPARAM(i), 0) == effect)
        SendDlgItemMessage(d, TRANS_EFFECT, LB_SETCURSEL, WPARAM(i), 0);
    SendMessage(d, WM_COMMAND, TRANS_EFFECT,
                MAKELPARAM(GetDlgItem(d, TRANS_EFFECT), LBN_SELCHANGE));
  };
  const uint32_t navy = 0x000080, teal = 0x008080;
  EXPECT_EQ(colour(), navy);  // the title slide
  choose(EFFECT_WIPE);
  // The preview has finished by the time the command returns, so the colour can be read straight
  // away.
  EXPECT_EQ(dialog->PreviewState(), 2);
  EXPECT_EQ(colour(), teal);  // wiped to the chart slide
  // The two slides swap roles with every change: navy to teal by the wipe, back to navy by the
  // box. One more replay would end in teal.
  choose(EFFECT_BOX);
  EXPECT_EQ(colour(), navy);
  // With the box off a change replays nothing.
  CheckDlgButton(d, TRANS_PREVIEW_ON, 0);
  // CheckDlgButton changes the box without telling the dialog, so the click is reported
  // separately.
  SendMessage(d, WM_COMMAND, TRANS_PREVIEW_ON,
              MAKELPARAM(GetDlgItem(d, TRANS_PREVIEW_ON), BN_CLICKED));
  choose(EFFECT_SPLIT);
  // Still navy, where a replay would have left teal.
  EXPECT_EQ(colour(), navy);
  SendMessage(d, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(d, IDCANCEL), BN_CLICKED));
}

}  // namespace
}  // namespace showmedia

namespace showmedia {
namespace {

TEST_F(SlideSorterTest, ThePicturesLiveInTheDrawingsThumbnailPart) {
  document::CDrawing& drawing = *view->position.drawing;
  // Looks the part up afresh on each call and lends a pointer; the drawing owns its parts. It
  // answers null if the drawing has no thumbnail part.
  auto thumbnails = [&]() -> nativefile::CThumbnailPart* {
    for (const auto& part : drawing.Parts())
      if (part && part->Kind() == document::PARTKIND_THUMBNAILS)
        return dynamic_cast<nativefile::CThumbnailPart*>(part.get());
    return nullptr;
  };
  // A new drawing has one, as a saved drawing brings one; the sorter draws into its entries.
  if (!thumbnails()) {
    ASSERT_TRUE(drawing.AppendPart(std::make_unique<nativefile::CThumbnailPart>()));
  }
  // Refreshed and painted before the part is looked at, since the pictures come into being when
  // the sorter draws its cells.
  sorter->RefreshSorter(0, true, 1);
  RedrawWindow(sorterWindow, nullptr, 0, RDW_INVALIDATE | RDW_UPDATENOW);
  nativefile::CThumbnailPart* part = thumbnails();
  ASSERT_NE(part, nullptr);
  // There is one entry per page, whether or not a picture has been drawn into it yet.
  EXPECT_EQ(part->Count(), 6);
  // Every cell on the screen has its page's picture there.
  RECT cell;
  // CellRect answers false for a cell outside the window, and such a page may have no picture yet.
  // The check of page 0 after the loop makes sure that the test does not pass with no cell on the
  // screen at all.
  for (int16_t i = 0; i < 6; ++i)
    if (sorter->CellRect(i, cell)) {
      EXPECT_NE(part->Image(uint32_t(i)), nullptr) << i;
    }
  EXPECT_NE(part->Image(0), nullptr);
}

}  // namespace
}  // namespace showmedia

namespace showmedia {
namespace {

TEST_F(SlideSorterTest, AnObjectOfTheProgramsOwnClassPlaysOnlyWithAPlayVerb) {
  // The program serves its own drawings. Its class offers Edit only, so a slide object of it
  // plays nothing; with a Play verb entered for the class (as an installation may have), Play
  // activates the object through the program's own server.
  RegisterShowOleDocument("Velaro", "");
  const RECT rect{10, 10, 110, 60};
  auto* plain = new CShowOleItem(&ShowOleDocument());
  ASSERT_TRUE(plain->CreateNewObject("OnxInkstra", "object one"));
  app::PumpThroughTheApplicationForTests();
  // Play answers 0 because the class has no Play verb, yet the item counts as playing. A show must
  // be able to go on past an object that cannot play.
  EXPECT_EQ(plain->Play(rect, frame), 0);
  EXPECT_TRUE(plain->IsPlaying());
  const std::string verbs = "OnxInkstra\\protocol\\StdFileEditing\\verb";
  ASSERT_EQ(RegSetValue(HKEY_CLASSES_ROOT, (verbs + "\\1").c_str(), REG_SZ, "&Play", 0),
            ERROR_SUCCESS);
  // A second item is created after the verb has been entered, so it starts out with the class as
  // it is now registered.
  auto* played = new CShowOleItem(&ShowOleDocument());
  ASSERT_TRUE(played->CreateNewObject("OnxInkstra", "object two"));
  app::PumpThroughTheApplicationForTests();
  EXPECT_EQ(played->Play(rect, frame), 1);
  app::PumpThroughTheApplicationForTests();
  EXPECT_TRUE(played->IsPlaying());
  // The program's server shows the object's drawing in a window of its own.
  EXPECT_TRUE(app::ActiveDocumentWindow() && IsWindowVisible(app::ActiveDocumentWindow()->m_hWnd));
  // The registry entry outlives the test. If it stayed, the first half of this test would find a
  // Play verb on its next run.
  RegDeleteKey(HKEY_CLASSES_ROOT, (verbs + "\\1").c_str());
  RevokeShowOleDocument();
  app::PumpThroughTheApplicationForTests();
}

}  // namespace
}  // namespace showmedia

namespace showmedia {
namespace {

// The slide sorter ribbon under the Page Manager ribbon: its lists and advance show the marked
// slides' transition, and each control edits the marked slides in one undo step.
class SorterRibbonTest : public SlideSorterTest {
 protected:
  // Fills the slides from the first on, one pair each; slides beyond the list keep what they had.
  // An advance of -1 means manual, other values are seconds. Speed 16384 and direction 512 are
  // common to all, so just effect and advance can be mixed.
  void SetTransitions(std::initializer_list<std::pair<int16_t, int16_t>> effectAndAdvance) {
    int16_t i = 0;
    for (auto [effect, advance] : effectAndAdvance) {
      CShowSlide& s = *show->slides.PageSlide(i++);
      s.transition.SetEffect(effect);
      s.transition.SetSpeedBits(16384);
      s.transition.SetDirectionBits(512);
      s.transition.SetAdvance(advance);
      (void)s.transition.StoreToBoundList();
    }
  }
  HWND Control(uint16_t id) const { return GetDlgItem(ribbon->m_hWnd, id); }
  LRESULT Selected(uint16_t id) const { return SendMessage(Control(id), CB_GETCURSEL, 0, 0); }
  // CB_SETCURSEL does not notify the parent, so the choice is reported by hand with CBN_SELENDOK,
  // as a user's pick would be. The pump lets the resulting edit and redraw finish before the
  // caller checks.
  void Choose(uint16_t id, LRESULT index) {
    SendMessage(Control(id), CB_SETCURSEL, WPARAM(index), 0);
    SendMessage(ribbon->m_hWnd, WM_COMMAND, id, MAKELPARAM(Control(id), CBN_SELENDOK));
    app::PumpThroughTheApplicationForTests();
  }
  // Gives the list position for an effect number stored as item data, or -1 if the list does not
  // have it.
  LRESULT IndexOfEffect(int16_t effect) const {
    const LRESULT count = SendMessage(Control(SORTER_EFFECT), CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < count; ++i)
      if (SendMessage(Control(SORTER_EFFECT), CB_GETITEMDATA, WPARAM(i), 0) == effect) return i;
    return -1;
  }
};

TEST_F(SorterRibbonTest, StandsUnderThePageManagerRibbonAndGoesWithIt) {
  // The hint window stands over the ribbon's right end: off, as View > Hint Line > Off does.
  SendMessage(app::GetMainFrame()->m_hWnd, WM_COMMAND, app::CMD_HINTLINE_OFF, 0);
  app::PumpThroughTheApplicationForTests();
  HWND pages = app::GetPageManagerRibbon()->m_hWnd;
  RECT above, below;
  GetWindowRect(pages, &above);
  GetWindowRect(ribbon->m_hWnd, &below);
  // The ribbon must start at or below the lower edge of the Page Manager ribbon, with a gap of at
  // most 4 pixels, and share its left edge.
  EXPECT_GE(below.top, above.bottom);
  EXPECT_LE(below.top, above.bottom + 4);
  EXPECT_EQ(below.left, above.left);
  EXPECT_EQ(SendMessage(Control(SORTER_EFFECT), CB_GETCOUNT, 0, 0), kEffectCount);
  EXPECT_EQ(SendMessage(Control(SORTER_SPEED), CB_GETCOUNT, 0, 0), 5);
  Click(0);
  RedrawWindow(ribbon->m_hWnd, nullptr, 0,
               RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  EXPECT_EQ(
      testkit::CompareWithReference(testkit::ScreenArea(below),
                                    std::string(INKSTRA_TEST_DATA) + "/showmedia/sorterribbon.png"),
      "");
  SendMessage(frame, WM_COMMAND, app::RIBBON_STYLE, 0);
  app::PumpThroughTheApplicationForTests();
  // The window is destroyed but the ribbon object stays, which is why the same pointer can be
  // asked again below.
  EXPECT_FALSE(IsWindow(ribbon->m_hWnd));
  EXPECT_FALSE(IsWindowVisible(sorterWindow));
  SendMessage(frame, WM_COMMAND, app::RIBBON_PAGE_MANAGER, 0);
  app::PumpThroughTheApplicationForTests();
  EXPECT_TRUE(ribbon->IsShown());
}

TEST_F(SorterRibbonTest, ShowsTheMarkedSlidesTransition) {
  // Chosen so that neighbours differ in one thing at a time: slides 0 and 1 share the effect but
  // not the advance, slides 1 and 2 share the advance but not the effect. Effect 8 has neither
  // speed nor direction.
  SetTransitions({{3, -1}, {3, 5}, {8, 5}, {11, 5}});
  struct Case {
    int16_t first, last;
    int16_t effect;  // -1: nothing selected in the list
    bool timed;
    int32_t seconds;  // the spinner's value when timed
    bool speedEnabled;
    const char* direction;
  };
  const Case cases[] = {
      {0, 0, 3, false, 0, true, "Down"},         {1, 1, 3, true, 5, true, "Down"},
      {0, 1, 3, false, 0, true, "Down"},  // mixed advance: manual, the spinner off
      {1, 2, -1, true, 5, true, "Direction..."}, {2, 2, 8, true, 5, false, "Direction..."},
      {3, 3, 11, true, 5, true, "Down"},
  };
  for (const Case& c : cases) {
    // A plain click starts the selection anew and Shift extends it, so no case inherits marks from
    // the one before.
    Click(c.first);
    if (c.last != c.first) Click(c.last, MK_SHIFT);
    SCOPED_TRACE(show->slides.MarkedString(0));
    EXPECT_EQ(Selected(SORTER_EFFECT), c.effect < 0 ? -1 : IndexOfEffect(c.effect));
    EXPECT_EQ(Selected(SORTER_SPEED), 1);  // 16384: Fast
    EXPECT_EQ(IsWindowEnabled(Control(SORTER_SPEED)) != 0, c.speedEnabled);
    EXPECT_EQ(IsDlgButtonChecked(ribbon->m_hWnd, SORTER_TIMED) != 0, c.timed);
    EXPECT_EQ(IsDlgButtonChecked(ribbon->m_hWnd, SORTER_MANUAL) != 0, !c.timed);
    EXPECT_EQ(IsWindowEnabled(Control(SORTER_DURATION)) != 0, c.timed);
    if (c.timed) {
      // WM_USER + 709 reads the spinner's value. With manual advance the spinner is disabled and
      // its value says nothing, so it is not checked.
      EXPECT_EQ(SendMessage(Control(SORTER_DURATION), WM_USER + 709, 0, 0), c.seconds);
    }
    char text[40] = {};
    GetWindowText(Control(SORTER_DIRECTIONS), text, sizeof text);
    EXPECT_STREQ(text, c.direction);
  }
}

TEST_F(SorterRibbonTest, TheListsEditTheMarkedSlidesInOneUndoStep) {
  SetTransitions({{3, -1}, {3, -1}, {3, -1}, {3, -1}, {3, -1}, {3, -1}});
  // Steps are counted from here, so whatever the set-up left in the history does not matter.
  const int16_t before = History()->Steps();
  Click(1);
  Click(3, MK_CONTROL);
  Choose(SORTER_EFFECT, IndexOfEffect(9));
  for (int16_t i = 0; i < 6; ++i)
    EXPECT_EQ(show->slides.PageSlide(i)->transition.GetEffect(), i == 1 || i == 3 ? 9 : 3) << i;
  EXPECT_EQ(History()->Steps(), before + 1);
  Choose(SORTER_SPEED, 4);
  // List positions count from 0 and speeds from 1, so position 4 is speed 5.
  EXPECT_EQ(show->slides.PageSlide(3)->transition.GetSpeedBits(), EffectSpeedBits(5, false));
  EXPECT_EQ(History()->Steps(), before + 2);
  // The edits come back newest first: the speed, then the effect.
  ASSERT_TRUE(History()->Undo());
  ASSERT_TRUE(History()->Undo());
  EXPECT_EQ(show->slides.PageSlide(1)->transition.GetEffect(), 3);
  EXPECT_EQ(show->slides.PageSlide(3)->transition.GetSpeedBits(), 16384);
  // A list closed without a choice changes nothing.
  SendMessage(ribbon->m_hWnd, WM_COMMAND, SORTER_EFFECT,
              MAKELPARAM(Control(SORTER_EFFECT), CBN_SELENDCANCEL));
  EXPECT_EQ(show->slides.PageSlide(1)->transition.GetEffect(), 3);
}

TEST_F(SorterRibbonTest, TimedAndManualSetTheAdvanceAndTheSpinner) {
  Click(2);
  // WM_USER + 710 sets the spinner to 7. This comes first because Timed takes its seconds from the
  // spinner at the moment it is pressed.
  SendMessage(Control(SORTER_DURATION), WM_USER + 710, 7, 0);
  // BM_SETCHECK changes just the look of the button; Press is what delivers the event to the
  // ribbon.
  SendMessage(Control(SORTER_TIMED), BM_SETCHECK, 1, 0);
  Press(SORTER_TIMED);
  EXPECT_EQ(show->slides.PageSlide(2)->transition.GetAdvance(), 7);
  EXPECT_TRUE(IsWindowEnabled(Control(SORTER_DURATION)));
  SendMessage(Control(SORTER_MANUAL), BM_SETCHECK, 1, 0);
  Press(SORTER_MANUAL);
  EXPECT_EQ(show->slides.PageSlide(2)->transition.GetAdvance(), -1);
  EXPECT_FALSE(IsWindowEnabled(Control(SORTER_DURATION)));
}

TEST_F(SorterRibbonTest, TheDirectionPopupSetsTheMarkedSlidesDirection) {
  SetTransitions({{3, -1}, {3, -1}, {3, -1}});
  Click(0);
  Click(1, MK_SHIFT);
  app::test::CModalSteps steps(frame);
  HWND popup = 0;
  char first[32] = {};
  size_t buttons = 0;
  // An empty string would mean a matching picture, so the text starts as something else and the
  // test fails if the popup never came.
  std::string shot = "not taken";
  // Wipe (3) takes Up, Down, Left and Right: Right (35) is direction 4.
  app::test::Steps().steps = {[&](HWND dialog) {
    popup = dialog;
    // Unlike the dialog, the popup creates just the buttons that the effect offers, so those that
    // exist are counted: four for Wipe.
    for (uint16_t id = 32; id <= 51; ++id) buttons += GetDlgItem(dialog, id) ? 1 : 0;
    GetWindowText(GetDlgItem(dialog, 32), first, sizeof first);
    RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r;
    GetWindowRect(dialog, &r);
    shot = testkit::CompareWithReference(
        testkit::ScreenArea(r), std::string(INKSTRA_TEST_DATA) + "/showmedia/directionpopup.png");
    SendMessage(dialog, WM_COMMAND, 35, MAKELPARAM(GetDlgItem(dialog, 35), BN_CLICKED));
  }};
  const int16_t before = History()->Steps();
  Press(SORTER_DIRECTIONS);
  EXPECT_NE(popup, HWND(0));
  EXPECT_FALSE(IsWindow(popup));
  EXPECT_EQ(buttons, 4u);
  EXPECT_STREQ(first, "Up");
  EXPECT_EQ(shot, "");
  // Direction 4 is stored as 4 * 256 = 1024, and the earlier Down is 2 * 256 = 512. Slide 2 was
  // not marked and keeps 512.
  for (int16_t i = 0; i < 3; ++i)
    EXPECT_EQ(show->slides.PageSlide(i)->transition.GetDirectionBits(), i < 2 ? 1024 : 512) << i;
  EXPECT_EQ(History()->Steps(), before + 1);
  char text[40] = {};
  GetWindowText(Control(SORTER_DIRECTIONS), text, sizeof text);
  EXPECT_STREQ(text, "Right");
  // Escape chooses nothing.
  app::test::Steps().steps = {[](HWND) {}};
  Press(SORTER_DIRECTIONS);
  EXPECT_EQ(show->slides.PageSlide(0)->transition.GetDirectionBits(), 1024);
  // Closing the popup without a choice must leave no undo step either, so the count stays at one
  // above the start.
  EXPECT_EQ(History()->Steps(), before + 1);
}

}  // namespace
}  // namespace showmedia
