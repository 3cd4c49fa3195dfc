// ClipArt Search from the catalog window: a keyword that matches nothing is reported and the
// dialog stays with the keyword selected; one that matches shows the Search Results subject;
// the media type controls are hidden when the catalog opens for pictures.
#include "ui/catalog/searchdialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <utility>
#include <vector>

#include "app/tests/modalsteps.h"
#include "buildpaths/testpaths.h"
#include "ui/catalog/tests/catalogprogram.h"

namespace catalog {
namespace {

using uitest::Shown;

// Each test searches a catalog with two subjects: Sky, whose one drawing has the symbols Sun and
// Moon, and Empty, which has no files. A queued step works the dialog during the modal
// WindowCommand call and keeps what can be seen only while it is up, such as visibility, selection
// and list contents. After the call the tests look at the messages shown and at the window's
// items, caption and lists.
class SearchDialogProgram : public uitest::CatalogDialogProgram {
 protected:
  void SetUp() override {
    CatalogDialogProgram::SetUp();
    // ASSERT failures in the base SetUp don't stop this function by themselves.
    if (HasFatalFailure()) return;
    fixtures::WriteNamedDrawing("C:\\ART\\SKY.DRW", {"Sun", "Moon"});
    MakeCatalog({{"Sky", {{"C:\\ART\\SKY.DRW", 2, {"Sun", "Moon"}}}}, {"Empty", {}}});
    Open();
  }
  static void Search(HWND dialog, const char* keyword) {
    SetDlgItemText(dialog, SEARCHDLG_KEYWORD, keyword);
    // Sent, not posted: the search has run by the time this returns, so the caller can examine the
    // dialog directly afterwards.
    SendMessage(dialog, WM_COMMAND, SEARCHDLG_SEARCH,
                MAKELONG(GetDlgItem(dialog, SEARCHDLG_SEARCH), BN_CLICKED));
  }
};

TEST_F(SearchDialogProgram, NoMatchesIsReportedAndTheDialogStays) {
  bool hidden = false, stays = false;
  DWORD selection = 0;
  std::string compared = "not shown";
  app::test::Steps().steps = {[&](HWND dialog) {
    hidden = !IsWindowVisible(GetDlgItem(dialog, SEARCHDLG_MEDIA)) &&
             !IsWindowVisible(GetDlgItem(dialog, SEARCHDLG_MEDIA_LABEL)) &&
             GetDlgItem(dialog, SEARCHDLG_MEDIA_FRAME) &&
             !IsWindowVisible(GetDlgItem(dialog, SEARCHDLG_MEDIA_FRAME)) &&
             IsWindowVisible(GetDlgItem(dialog, SEARCHDLG_SUBJECT_FRAME)) &&
             IsWindowVisible(GetDlgItem(dialog, SEARCHDLG_SUBJECTS));
    RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r;
    GetWindowRect(dialog, &r);
    // The picture is compared before the search, which changes the keyword edit.
    compared = testkit::CompareWithReference(testkit::ScreenArea(r),
                                             INKSTRA_TEST_DATA + "/catalog/search.png");
    Search(dialog, "zebra");
    stays = IsWindowVisible(dialog) != 0;
    // Must be read inside the step, as the edit is gone once the dialog closes.
    selection = DWORD(SendDlgItemMessage(dialog, SEARCHDLG_KEYWORD, EM_GETSEL, 0, 0));
  }};
  WindowCommand(CATCMD_SEARCH);
  EXPECT_EQ(compared, "");
  EXPECT_TRUE(hidden);
  EXPECT_EQ(Shown(),
            (std::vector<std::string>{"There were no matches found for the keyword zebra."}));
  EXPECT_TRUE(stays);
  // EM_GETSEL packs the start of the selection in the low word and the end in the high word. For
  // "zebra" that is 0 and 5, the whole keyword, so typing would replace it.
  EXPECT_EQ(LOWORD(selection), 0);
  EXPECT_EQ(HIWORD(selection), 5);
}

TEST_F(SearchDialogProgram, AMatchShowsTheSearchResults) {
  // The lower-case keyword finds the symbol Moon, so matching ignores case. Sun, in the same
  // drawing, must stay out of the results.
  app::test::Steps().steps = {[&](HWND dialog) { Search(dialog, "moon"); }};
  WindowCommand(CATCMD_SEARCH);
  EXPECT_TRUE(Shown().empty());
  // ASSERT, because the next line takes the first item and needs the list not to be empty.
  ASSERT_EQ(Labels(), (std::vector<std::string>{"Moon"}));
  EXPECT_TRUE(ItemMatched(*manager->window->Items()[0]));
  char caption[80] = {};
  GetWindowText(Window(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Search Results");
}

TEST_F(SearchDialogProgram, TheDialogBorrowsTheWindowsListsAndGivesThemBack) {
  std::vector<std::string> subjects, locations;
  std::string shownMeanwhile;
  app::test::Steps().steps = {[&](HWND dialog) {
    // Both combo boxes are read in list order into their own vectors, so the checks below cover
    // the order as well as the names.
    for (auto [id, out] :
         {std::pair{SEARCHDLG_SUBJECTS, &subjects}, std::pair{SEARCHDLG_LOCATIONS, &locations}}) {
      const LRESULT n = SendDlgItemMessage(dialog, id, CB_GETCOUNT, 0, 0);
      for (LRESULT i = 0; i < n; ++i) {
        char text[80] = {};
        SendDlgItemMessage(dialog, id, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
        out->push_back(text);
      }
    }
    // A subject chosen in the dialog is the one the window shows.
    const LRESULT sky = SendDlgItemMessage(dialog, SEARCHDLG_SUBJECTS, CB_FINDSTRINGEXACT,
                                           WPARAM(-1), LPARAM("Sky"));
    SendDlgItemMessage(dialog, SEARCHDLG_SUBJECTS, CB_SETCURSEL, WPARAM(sky), 0);
    // CB_SETCURSEL raises no CBN_SELCHANGE, so the dialog has to be told of the choice by hand.
    SendMessage(dialog, WM_COMMAND, SEARCHDLG_SUBJECTS,
                MAKELONG(GetDlgItem(dialog, SEARCHDLG_SUBJECTS), CBN_SELCHANGE));
    char caption[80] = {};
    // The caption is taken while the dialog is still up, which shows that the window follows the
    // choice at once and not when the dialog closes.
    GetWindowText(Window(), caption, sizeof caption);
    shownMeanwhile = caption;
  }};
  manager->window->ShowSubject(0, true);
  manager->window->RefreshItems();
  WindowCommand(CATCMD_SEARCH);
  EXPECT_TRUE(app::test::Steps().steps.empty());
  // Sky was created before Empty, but the list is in alphabetical order after the All Subjects
  // entry.
  EXPECT_EQ(subjects, (std::vector<std::string>{"All Subjects", "Empty", "Sky"}));
  EXPECT_EQ(locations, std::vector<std::string>{"Local"});
  EXPECT_EQ(shownMeanwhile, "Sky");
  // GetDlgItem searches direct children only, so these two checks fail if a list was left with the
  // dialog or the window still holds another handle.
  EXPECT_EQ(manager->window->SubjectList(), GetDlgItem(Window(), CATWND_SUBJECTS));
  EXPECT_EQ(manager->window->LocationList(), GetDlgItem(Window(), CATWND_LOCATIONS));
  // The count shows that the returned list kept its one entry, Local.
  EXPECT_EQ(SendDlgItemMessage(Window(), CATWND_LOCATIONS, CB_GETCOUNT, 0, 0), 1);
}

}  // namespace
}  // namespace catalog
