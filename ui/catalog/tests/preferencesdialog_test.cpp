// ClipArt Preferences from the catalog window: Save refuses a place without a catalog file
// and writes nothing, Save in a catalog's directory stores it and opens it, CD-ROM is offered
// only with a CD-ROM drive, and Cancel changes nothing.
#include "ui/catalog/preferencesdialog.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/tests/modalsteps.h"
#include "buildpaths/testpaths.h"
#include "dialogs/filepaths.h"
#include "ui/catalog/tests/catalogprogram.h"

namespace catalog {
namespace {

using uitest::Shown;

// Each test starts with a window open on a catalog in C:\ART that has the one subject Shapes, then
// runs Preferences with a queued step that moves through the directory list and presses a button.
// The outcome is checked in three places: the stored settings, the manager's live values and the
// catalog the window has open. Shapes serves as the mark of the first catalog, so finding it or
// not tells whether the window has changed catalogs.
class PreferencesProgram : public uitest::CatalogDialogProgram {
 protected:
  void SetUp() override {
    CatalogDialogProgram::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so without this check
    // the catalog would be made on a half-built fixture.
    if (HasFatalFailure()) return;
    MakeCatalog({{"Shapes", {}}});
    Open();
  }
  static void Press(HWND dialog, uint16_t id) {
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(GetDlgItem(dialog, id), BN_CLICKED));
  }
  // Opens the subdirectory of the directory list by its name.
  static bool OpenDirectory(HWND dialog, const char* name) {
    const HWND list = GetDlgItem(dialog, PREFDLG_DIRECTORIES);
    const LRESULT n = SendMessage(list, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      char text[400] = {};
      SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
      dialogs::DirectoryEntry entry;
      // List entries carry more than a bare name, so each is parsed first and those that don't
      // parse are passed over. The comparison ignores case: "empty" finds EMPTY.
      if (!dialogs::ParseDirectoryEntry(text, entry) || lstrcmpi(entry.name.c_str(), name) != 0)
        continue;
      SendMessage(list, LB_SETCURSEL, WPARAM(i), 0);
      // LB_SETCURSEL sends the parent no notification, so the double click is sent by hand, after
      // the selection it acts on. The loop ends here because its count belongs to the list as it
      // was before the directory changed.
      SendMessage(dialog, WM_COMMAND, PREFDLG_DIRECTORIES, MAKELONG(list, LBN_DBLCLK));
      return true;
    }
    return false;
  }
};

TEST_F(PreferencesProgram, SaveWithoutACatalogFileWritesNothingAndStays) {
  ASSERT_TRUE(foundation::MakeDirectory("C:\\ART\\EMPTY"));
  bool opened = false, stays = false, cdDisabled = false;
  std::string compared = "not shown";
  app::test::Steps().steps = {[&](HWND dialog) {
    cdDisabled = !IsWindowEnabled(GetDlgItem(dialog, PREFDLG_CD_ROM));
    RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r;
    GetWindowRect(dialog, &r);
    // Compared before OpenDirectory, while the dialog still shows the directory it opened with.
    compared = testkit::CompareWithReference(testkit::ScreenArea(r),
                                             INKSTRA_TEST_DATA + "/catalog/preferences.png");
    opened = OpenDirectory(dialog, "empty");
    Press(dialog, PREFDLG_SAVE);
    // Ending a dialog hides it at once, so one still visible after the click was not ended by
    // Save.
    stays = IsWindowVisible(dialog) != 0;
  }};
  WindowCommand(CATCMD_PREFERENCES);
  EXPECT_EQ(compared, "");
  EXPECT_TRUE(cdDisabled);
  EXPECT_TRUE(opened);
  EXPECT_EQ(Shown(), (std::vector<std::string>{"No media catalog exists at this location."}));
  EXPECT_TRUE(stays);
  // The dialog had already moved to EMPTY, yet the stored place is still the old one.
  EXPECT_EQ(SorlaneValue("Media"), "C:\\ART");
  EXPECT_EQ(SorlaneValue("CDMedia"), "<none>");
}

TEST_F(PreferencesProgram, SaveInACatalogsDirectoryStoresAndOpensIt) {
  ASSERT_TRUE(foundation::MakeDirectory("C:\\ART\\MORE"));
  {
    // Media points at MORE just while the second catalog is made. It is put back afterwards, so
    // that the later check for c:\art\more can be met only by what Save stores.
    Sorlane("Media", "C:\\ART\\MORE");
    CatalogData data;
    data.OpenCatalogFile(LOCATION_LOCAL, "C:\\ART\\MORE\\VIVIZA.INI");
    ASSERT_TRUE(data.AddSubject("Boats"));
    data.CloseCurrentSubject();
    Sorlane("Media", "C:\\ART");
  }
  app::test::Steps().steps = {[&](HWND dialog) {
    EXPECT_TRUE(OpenDirectory(dialog, "more"));
    // CheckDlgButton sends the dialog no click, so the new state has to be read from the box
    // itself when Save is pressed.
    CheckDlgButton(dialog, PREFDLG_AUTOPASTE, 1);
    Press(dialog, PREFDLG_SAVE);
  }};
  WindowCommand(CATCMD_PREFERENCES);
  EXPECT_TRUE(Shown().empty());
  // Compared without regard to case, since the path may be spelled differently from the one given
  // to MakeDirectory.
  EXPECT_EQ(lstrcmpi(SorlaneValue("Media").c_str(), "c:\\art\\more"), 0) << SorlaneValue("Media");
  EXPECT_EQ(SorlaneValue("AutoPaste"), "1");
  EXPECT_EQ(manager->autoPaste, 1);
  // FindSubject gives a negative index for an unknown name. Boats found and Shapes missing means
  // the window replaced its catalog instead of merging the two.
  EXPECT_GE(manager->window->Catalog().FindSubject("Boats"), 0);
  EXPECT_LT(manager->window->Catalog().FindSubject("Shapes"), 0);
}

TEST_F(PreferencesProgram, CancelChangesNothing) {
  ASSERT_TRUE(foundation::MakeDirectory("C:\\ART\\EMPTY"));
  app::test::Steps().steps = {[&](HWND dialog) {
    // Both a directory change and a ticked box are pending when Cancel is pressed, so there is
    // something of each kind to discard.
    OpenDirectory(dialog, "empty");
    CheckDlgButton(dialog, PREFDLG_AUTOPASTE, 1);
    Press(dialog, PREFDLG_CANCEL);
  }};
  WindowCommand(CATCMD_PREFERENCES);
  EXPECT_EQ(SorlaneValue("Media"), "C:\\ART");
  EXPECT_EQ(SorlaneValue("AutoPaste"), "<none>");
  EXPECT_GE(manager->window->Catalog().FindSubject("Shapes"), 0);
}

}  // namespace
}  // namespace catalog
