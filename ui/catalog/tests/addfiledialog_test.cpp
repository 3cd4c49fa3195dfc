// Add File from the catalog window's Edit Catalog menu: the file types offered for a media
// type, the buttons that follow the selection, Quick Add through Add Selected Files with its
// Escape, Add through the Description dialog, and Find File whose files of no catalog type are
// dropped.
#include "ui/catalog/addfiledialog.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "app/tests/modalsteps.h"
#include "buildpaths/testpaths.h"
#include "dialoglib/statictext.h"
#include "dialogs/filedialogbase.h"
#include "dialogs/filelist.h"
#include "ui/catalog/descriptiondialog.h"
#include "ui/catalog/tests/catalogprogram.h"

namespace catalog {
namespace {

using app::test::Steps;

// Fixture with three files of catalog types and one without, in a folder of their own, and a
// catalog of two empty subjects. The tests queue steps, then send the menu command; a dialog that
// opens takes the next step, and a dialog opened from within a step takes the one after it.
// Results are gathered in locals and checked once the command has returned.
class AddFileDialogProgram : public uitest::CatalogDialogProgram {
 protected:
  void SetUp() override {
    CatalogDialogProgram::SetUp();
    // A fatal assertion in the base's SetUp returns only from that function, so the failure has to
    // be checked here before going on.
    if (HasFatalFailure()) return;
    ASSERT_TRUE(foundation::MakeDirectory("C:\\ART\\NEW"));
    // NOTES.TXT is the file that no catalog type covers; the Find File test relies on it.
    for (const char* name : {"A.WMF", "B.BMP", "C.TIF", "NOTES.TXT"})
      ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC(std::string("ART/NEW/") + name), "bytes"));
    // Old comes first and is where files go when a test picks no subject; Target has to be chosen,
    // which shows that the choice is obeyed.
    MakeCatalog({{"Old", {}}, {"Target", {}}});
    Open();
  }
  // The message packs the control's handle into the low word of lParam and the notification code
  // into the high word, the form a real click arrives in here.
  static void Press(HWND dialog, uint16_t id) {
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(GetDlgItem(dialog, id), BN_CLICKED));
  }
  static void Notify(HWND dialog, uint16_t id, uint16_t code) {
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(GetDlgItem(dialog, id), code));
  }
  // A choice in a drop-down list as the keyboard makes it.
  static void Choose(HWND dialog, uint16_t id, const char* text) {
    // Starting at -1 searches the whole list, and only a full match counts. A failed assertion
    // leaves just this helper; the calling step goes on.
    const LRESULT at = SendDlgItemMessage(dialog, id, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(text));
    ASSERT_GE(at, 0) << text;
    SendDlgItemMessage(dialog, id, CB_SETCURSEL, WPARAM(at), 0);
    // CB_SETCURSEL sends the parent no notification, so the dialog would not learn of the choice
    // without this.
    Notify(dialog, id, CBN_SELCHANGE);
  }
  static std::vector<std::string> ComboTexts(HWND dialog, uint16_t id) {
    std::vector<std::string> out;
    const LRESULT n = SendDlgItemMessage(dialog, id, CB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      char text[128] = {};
      SendDlgItemMessage(dialog, id, CB_GETLBTEXT, WPARAM(i), LPARAM(text));
      out.push_back(text);
    }
    return out;
  }
  // The list box counterpart of ComboTexts; the texts come back in the order the list shows them,
  // so comparisons also check the sorting.
  static std::vector<std::string> ListTexts(HWND dialog, uint16_t id) {
    std::vector<std::string> out;
    const LRESULT n = SendDlgItemMessage(dialog, id, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      char text[128] = {};
      SendDlgItemMessage(dialog, id, LB_GETTEXT, WPARAM(i), LPARAM(text));
      out.push_back(text);
    }
    return out;
  }
  // Opens C:\ART\NEW in the dialog (a double click on its entry) and selects the named files.
  static void BrowseAndSelect(HWND dialog, const std::vector<const char*>& names) {
    const HWND directories = GetDlgItem(dialog, dialogs::FILEDLG_DIRECTORIES);
    // LB_FINDSTRING matches a prefix without regard to case. The comma ends the folder's name in
    // its entry, so a folder whose name merely begins with "new" is not taken.
    const LRESULT entry = SendMessage(directories, LB_FINDSTRING, WPARAM(-1), LPARAM("new,"));
    ASSERT_GE(entry, 0);
    SendMessage(directories, LB_SETCURSEL, WPARAM(entry), 0);
    Notify(dialog, dialogs::FILEDLG_DIRECTORIES, LBN_DBLCLK);
    const HWND files = GetDlgItem(dialog, dialogs::FILEDLG_FILES);
    for (const char* name : names) {
      const LRESULT at = SendMessage(files, LB_FINDSTRINGEXACT, WPARAM(-1), LPARAM(name));
      ASSERT_GE(at, 0) << name;
      // LB_SETSEL adds to a multiple selection and, like the other set messages, does not notify
      // the dialog; the notification below lets it update its buttons.
      SendMessage(files, LB_SETSEL, TRUE, MAKELPARAM(at, 0));
      Notify(dialog, dialogs::FILEDLG_FILES, LBN_SELCHANGE);
    }
  }
  // The file names of a subject as a fresh read of its subject file gives them.
  static std::vector<std::string> StoredFiles(const char* subject) {
    // A separate CatalogData reads from disk, so the result shows what was really written and not
    // what the window holds in memory.
    CatalogData data;
    data.OpenCatalogFile(LOCATION_LOCAL, "C:\\ART\\VIVIZA.INI");
    const int16_t index = data.FindSubject(subject);
    // The marker keeps a subject that is missing or cannot be opened from passing as an empty one.
    if (index < 0 || !data.SelectSubject(index)) return {"<no subject>"};
    std::vector<std::string> out;
    for (const CatalogFileEntry& f : data.view.subject.files) {
      const char* name = StringText(data.view.subject.strings, f.nameId);
      out.push_back(name ? name : "");
    }
    return out;
  }
  static std::string Compare(HWND dialog, const char* reference) {
    // The comparison reads the screen, so the dialog and its children must be fully painted before
    // the area is taken.
    RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r;
    GetWindowRect(dialog, &r);
    // An empty answer means the picture matches; the tests compare against "".
    return testkit::CompareWithReference(testkit::ScreenArea(r),
                                         std::string(INKSTRA_TEST_DATA + "/catalog/") + reference);
  }
  static bool Enabled(HWND dialog, uint16_t id) {
    return IsWindowEnabled(GetDlgItem(dialog, id)) != 0;
  }
};

// Follows the type list through a change of media type, then checks that a type that is a device
// turns the file controls off and a file type turns them on again.
TEST_F(AddFileDialogProgram, SoundsOfferTheirFileTypesAndCdAudioNamesNoFile) {
  std::vector<std::string> sounds;
  bool mediaHidden = false, filesOff = false, filesBackOn = false;
  Steps().steps = {[&](HWND dialog) {
    // The media list is hidden but still exists, so Choose can work it by messages although a user
    // could not.
    mediaHidden = !IsWindowVisible(GetDlgItem(dialog, ADDFILE_MEDIA)) &&
                  IsWindowVisible(GetDlgItem(dialog, ADDFILE_LOCATIONS));
    Choose(dialog, ADDFILE_MEDIA, "Sound");
    sounds = ComboTexts(dialog, dialogs::FILEDLG_TYPES);
    Choose(dialog, dialogs::FILEDLG_TYPES, "CD Audio (device)");
    // Starts true and is combined with each control in turn, so a single control left enabled
    // makes it false.
    filesOff = true;
    for (uint16_t id :
         {dialogs::FILEDLG_FILES, dialogs::FILEDLG_DIRECTORIES, dialogs::FILEDLG_DRIVES})
      filesOff = filesOff && !Enabled(dialog, id);
    Choose(dialog, dialogs::FILEDLG_TYPES, "MIDI Data (*.MID)");
    filesBackOn =
        Enabled(dialog, dialogs::FILEDLG_FILES) && Enabled(dialog, dialogs::FILEDLG_DRIVES);
  }};
  WindowCommand(CATCMD_ADD_FILE);
  EXPECT_TRUE(Steps().steps.empty());
  EXPECT_TRUE(mediaHidden);
  EXPECT_EQ(sounds, (std::vector<std::string>{"All Sounds (*.WAV;*.MID)", "CD Audio (device)",
                                              "Digitized Sound (*.WAV)", "MIDI Data (*.MID)"}));
  EXPECT_TRUE(filesOff);
  EXPECT_TRUE(filesBackOn);
  // The media type chosen is the one later dialogs start with.
  EXPECT_EQ(manager->window->State().mediaType, MEDIA_SOUND);
}

// Runs the whole path of Quick Add: files selected in the first dialog, subject chosen in the
// second, then the stored subject and the window are checked.
TEST_F(AddFileDialogProgram, QuickAddCataloguesTheSelectedFilesIntoTheChosenSubject) {
  bool offAtFirst = false, onWithSelection = false;
  std::vector<std::string> listed, subjects;
  std::string compared = "not shown";
  std::string lastShown;
  Steps().steps = {
      [&](HWND dialog) {
        offAtFirst = !Enabled(dialog, ADDFILE_ADD) && !Enabled(dialog, ADDFILE_QUICK_ADD);
        BrowseAndSelect(dialog, {"a.wmf", "b.bmp", "c.tif"});
        listed = ListTexts(dialog, dialogs::FILEDLG_FILES);
        onWithSelection = Enabled(dialog, ADDFILE_ADD) && Enabled(dialog, ADDFILE_QUICK_ADD);
        compared = Compare(dialog, "addfile.png");
        // Opens Add Selected Files from inside this step, so the second step runs before this call
        // returns.
        Press(dialog, ADDFILE_QUICK_ADD);
      },
      [&](HWND dialog) {
        subjects = ComboTexts(dialog, ADDSEL_SUBJECTS);
        Choose(dialog, ADDSEL_SUBJECTS, "Target");
        // The files are added before this call returns, which is why the name field read next
        // holds the last file.
        Press(dialog, IDOK);
        char text[40] = {};
        GetDlgItemText(dialog, ADDSEL_FILE_NAME, text, sizeof text);
        lastShown = text;
      }};
  WindowCommand(CATCMD_ADD_FILE);
  EXPECT_TRUE(Steps().steps.empty());
  // The text starts as "not shown", so a step that never ran cannot pass for a matching picture.
  EXPECT_EQ(compared, "");
  EXPECT_TRUE(offAtFirst);
  EXPECT_EQ(listed, (std::vector<std::string>{"a.wmf", "b.bmp", "c.tif"}));
  EXPECT_TRUE(onWithSelection);
  EXPECT_EQ(subjects, (std::vector<std::string>{"Old", "Target"}));
  // The catalog stores upper-case names, although the dialog lists them in lower case.
  EXPECT_EQ(StoredFiles("Target"), (std::vector<std::string>{"A.WMF", "B.BMP", "C.TIF"}));
  EXPECT_EQ(StoredFiles("Old"), std::vector<std::string>{});
  EXPECT_EQ(Labels(), (std::vector<std::string>{"A.WMF", "B.BMP", "C.TIF"}));
  // The window's own subject list is back and shows the subject filled.
  char caption[80] = {};
  GetWindowText(Window(), caption, sizeof caption);
  EXPECT_STREQ(caption, "Target");
  // The run showed each file's name as it went.
  EXPECT_EQ(lastShown, "C.TIF");
}

// Of three selected files one is added; the other two must neither be stored nor lose their
// selection.
TEST_F(AddFileDialogProgram, EscapeStopsQuickAddAfterTheCurrentFile) {
  bool stillSelected = false;
  std::string compared = "not shown";
  Steps().steps = {[&](HWND dialog) {
                     BrowseAndSelect(dialog, {"a.wmf", "b.bmp", "c.tif"});
                     // Returns once the nested dialog has ended, so the count taken next shows the
                     // selection after the interrupted run.
                     Press(dialog, ADDFILE_QUICK_ADD);
                     // The two files not added stay selected.
                     stillSelected = SendDlgItemMessage(dialog, dialogs::FILEDLG_FILES,
                                                        LB_GETSELCOUNT, 0, 0) == 2;
                   },
                   [&](HWND dialog) {
                     Choose(dialog, ADDSEL_SUBJECTS, "Target");
                     compared = Compare(dialog, "addselected.png");
                     // Posted before OK is pressed, the key waits in the queue and is found by the
                     // run after its first file. Posting it afterwards would be too late, as the
                     // press returns only when the run is over.
                     PostMessage(GetDlgItem(dialog, IDOK), WM_KEYUP, VK_ESCAPE, 0);
                     Press(dialog, IDOK);
                   }};
  WindowCommand(CATCMD_ADD_FILE);
  EXPECT_TRUE(Steps().steps.empty());
  EXPECT_EQ(compared, "");
  EXPECT_EQ(StoredFiles("Target"), (std::vector<std::string>{"A.WMF"}));
  EXPECT_TRUE(stillSelected);
}

// Add takes the files through the Description dialog one at a time, unlike Quick Add, and does not
// return to the file dialog.
TEST_F(AddFileDialogProgram, AddDescribesEachFileAndClosesTheDialog) {
  std::vector<std::string> keywords;
  bool endedByAdd = false;
  Steps().steps = {[&](HWND dialog) {
                     BrowseAndSelect(dialog, {"a.wmf", "b.bmp"});
                     Press(dialog, ADDFILE_ADD);
                     // The window may already be destroyed or just hidden at this point; either
                     // counts as ended.
                     endedByAdd = !IsWindow(dialog) || !IsWindowVisible(dialog);
                   },
                   [&](HWND dialog) {
                     // One Description dialog serves both files: each press of Add moves on to the
                     // next, and the keywords field starts with that file's name.
                     for (int i = 0; i < 2; ++i) {
                       char text[80] = {};
                       GetDlgItemText(dialog, DESCDLG_KEYWORDS, text, sizeof text);
                       keywords.push_back(text);
                       Press(dialog, DESCDLG_ADD);
                     }
                   }};
  WindowCommand(CATCMD_ADD_FILE);
  EXPECT_TRUE(Steps().steps.empty());
  EXPECT_EQ(keywords, (std::vector<std::string>{"A.WMF", "B.BMP"}));
  // No subject was chosen in this test, so the files land in Old.
  EXPECT_EQ(StoredFiles("Old"), (std::vector<std::string>{"A.WMF", "B.BMP"}));
  // Add File ended with the description.
  EXPECT_TRUE(endedByAdd);
}

// Searches once for a file that has no catalog type and once for everything. The dropped file
// still counts among those found, but nothing is offered for adding when no other file remains.
TEST_F(AddFileDialogProgram, FindFileDropsFilesWithoutACatalogType) {
  struct Case {
    const char* pattern;
    std::vector<std::string> added;  // none: Add Selected Files does not open
  };
  // The order matters because both cases share one catalog: Target must still be empty when the
  // first case is checked.
  const Case cases[] = {{"*.TXT", {}}, {"*.*", {"A.WMF", "B.BMP", "C.TIF"}}};
  std::string compared = "not shown";
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pattern);
    std::vector<std::string> found;
    bool addSelectedOpened = false;
    Steps().steps = {
        [&](HWND dialog) { SendMessage(dialog, WM_COMMAND, dialogs::FILEDLG_FIND, 0); },
        [&](HWND dialog) {
          SetDlgItemText(dialog, dialogs::FIND_PATTERN, c.pattern);
          SetDlgItemText(dialog, dialogs::FIND_PATH, "c:\\art\\new");
          // The search button is disabled while the search runs and enabled again at its end,
          // which the loop below waits for, giving up after 200 rounds.
          Press(dialog, dialogs::FIND_SEARCH);
          // The search runs one directory per message round.
          for (int i = 0; i < 200 && !IsWindowEnabled(GetDlgItem(dialog, dialogs::FIND_SEARCH));
               ++i)
            testkit::PumpMessages();
          found = ListTexts(dialog, dialogs::FIND_FOUND);
          // The picture is taken in the *.TXT case only, so there is one reference for the test.
          if (c.added.empty()) compared = Compare(dialog, "findfile.png");
          // Index -1 selects every entry of the list.
          SendDlgItemMessage(dialog, dialogs::FIND_FOUND, LB_SETSEL, TRUE, MAKELPARAM(-1, 0));
          Notify(dialog, dialogs::FIND_FOUND, LBN_SELCHANGE);
          Press(dialog, IDOK);
        },
        [&](HWND dialog) {
          addSelectedOpened = true;
          Choose(dialog, ADDSEL_SUBJECTS, "Target");
          Press(dialog, IDOK);
        }};
    WindowCommand(CATCMD_ADD_FILE);
    EXPECT_FALSE(found.empty());
    // The second step sets the flag only if its dialog really opened, so this also catches a
    // dialog that opens with nothing to add.
    EXPECT_EQ(addSelectedOpened, !c.added.empty());
    EXPECT_EQ(StoredFiles("Target"), c.added);
    // In the *.TXT case the second step is never taken and would otherwise stay queued.
    Steps().steps.clear();
  }
  EXPECT_EQ(compared, "");
  // The second search finds four files because NOTES.TXT is counted, though only three are added.
  EXPECT_EQ(Steps().messages, (std::vector<std::string>{"Search completed.  1 file(s) found.",
                                                        "Search completed.  4 file(s) found."}));
}

// Removes the folder being shown and checks that the dialog empties its list, reports nothing and
// can still move to the parent.
TEST_F(AddFileDialogProgram, AFolderThatGoesWhileTheDialogIsOpenLeavesItUsable) {
  std::vector<std::string> after;
  bool addOff = false;
  Steps().steps = {[&](HWND dialog) {
    BrowseAndSelect(dialog, {"a.wmf"});
    // Deleted on the host, behind the dialog's back, so its lists still show the folder.
    std::filesystem::remove_all(testkit::HostPath("C:\\ART\\NEW"));
    // Another type refills the file list of the folder that went; the parent still opens.
    Choose(dialog, dialogs::FILEDLG_TYPES, "Windows Metafile (*.WMF)");
    addOff = !Enabled(dialog, ADDFILE_ADD);
    const HWND directories = GetDlgItem(dialog, dialogs::FILEDLG_DIRECTORIES);
    const LRESULT art = SendMessage(directories, LB_FINDSTRING, WPARAM(-1), LPARAM("art,"));
    // On failure this leaves only the step; after then stays empty and the comparison at the end
    // fails too.
    ASSERT_GE(art, 0);
    SendMessage(directories, LB_SETCURSEL, WPARAM(art), 0);
    Notify(dialog, dialogs::FILEDLG_DIRECTORIES, LBN_DBLCLK);
    char shown[80] = {};
    GetDlgItemText(dialog, dialogs::FILEDLG_PATH, shown, sizeof shown);
    after.push_back(shown);
    after.push_back(
        std::to_string(SendDlgItemMessage(dialog, dialogs::FILEDLG_FILES, LB_GETCOUNT, 0, 0)));
  }};
  WindowCommand(CATCMD_ADD_FILE);
  EXPECT_TRUE(Steps().steps.empty());
  EXPECT_TRUE(addOff);
  // The type is still *.WMF and the fixture's metafile was in the removed folder, so the parent
  // lists no file.
  EXPECT_EQ(after, (std::vector<std::string>{"c:\\art", "0"}));
  // Nothing was reported about the drive.
  EXPECT_TRUE(Steps().messages.empty());
}

// The delete command asks for confirmation in a dialog of its own, which the second step accepts
// while the first is still inside its call.
TEST_F(AddFileDialogProgram, TheFileMenusDeleteRemovesTheSelectedFile) {
  std::vector<std::string> before, after;
  bool addOff = false;
  Steps().steps = {[&](HWND dialog) {
                     BrowseAndSelect(dialog, {"b.bmp"});
                     before = ListTexts(dialog, dialogs::FILEDLG_FILES);
                     SendMessage(dialog, WM_COMMAND, dialogs::FILEDLG_DELETE, 0);
                     after = ListTexts(dialog, dialogs::FILEDLG_FILES);
                     // The deleted file was the only one selected, so both buttons have to go off
                     // with it.
                     addOff = !Enabled(dialog, ADDFILE_ADD) && !Enabled(dialog, ADDFILE_QUICK_ADD);
                   },
                   [&](HWND dialog) { Press(dialog, IDOK); }};
  WindowCommand(CATCMD_ADD_FILE);
  EXPECT_TRUE(Steps().steps.empty());
  EXPECT_EQ(before, (std::vector<std::string>{"a.wmf", "b.bmp", "c.tif"}));
  EXPECT_EQ(after, (std::vector<std::string>{"a.wmf", "c.tif"}));
  // Checks the disk as well, since a list without the entry would not prove that the file is gone.
  EXPECT_EQ(foundation::FileExists("C:\\ART\\NEW\\B.BMP"), 0);
  EXPECT_TRUE(addOff);
}

}  // namespace
}  // namespace catalog
