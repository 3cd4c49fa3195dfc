// The catalog's file dialog base: it starts where the catalog says, refuses names it cannot
// take without a word, keeps the directory browsed to for the catalog, and ends only on OK.
#include "dialogs/catalogfiledialog.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "dialogs/filedialogbase.h"
#include "dialogs/filepaths.h"
#include "dialogs/tests/modalscript.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"

namespace dialogs {
namespace {

// Runs the catalog's file dialog on a fresh drive C with one directory, a subdirectory and two
// files, and checks when it ends, which path it gives and which directory it leaves behind.
// CTypedDialog supplies the file types, and Answer replaces the message box and records its text
// in g_shown, so an empty g_shown proves a silent refusal. A test sets the start path before Run,
// acts on the window in the script and copies what it needs into locals, as the window belongs to
// the run. CatalogDirectoryText is shared between dialogs, so SetUp clears it.
std::vector<std::string> g_shown;

// Answering IDOK at once keeps a message box from stopping the test to wait for a user.
int16_t Answer(const char* text, int16_t, uint16_t, HWND) {
  g_shown.push_back(text);
  return IDOK;
}

class CTypedDialog : public CCatalogFileDialog {
 public:
  explicit CTypedDialog(int16_t mode) : CCatalogFileDialog(68, 0, mode) {}

 protected:
  // The order counts: the dialog opens with the first type as its filter, and a test picks the
  // second by index 1. The string argument is left untouched.
  void FillTypeList(std::string&) override {
    SendDlgItemMessage(m_hWnd, FILEDLG_TYPES, CB_ADDSTRING, 0, LPARAM("Pictures (*.wmf)"));
    SendDlgItemMessage(m_hWnd, FILEDLG_TYPES, CB_ADDSTRING, 0, LPARAM("Text (*.txt)"));
  }
};

class CatalogFileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    foundation::SetMessageModule(platform_ThisModule());
    g_shown.clear();
    foundation::Upcalls calls;
    calls.messageBox = &Answer;
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
    ASSERT_TRUE(foundation::MakeDirectory("C:\\ART"));
    ASSERT_TRUE(foundation::MakeDirectory("C:\\ART\\SUB"));
    // The files are written through the host path of drive C, so the dialog meets them as
    // C:\ART\OLD.WMF and C:\ART\NOTE.TXT.
    for (const char* name : {"ART/OLD.WMF", "ART/NOTE.TXT"})
      ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC(name), "x"));
    CatalogDirectoryText().clear();
  }
  void TearDown() override {
    m_upcalls.reset();
    foundation::SetMessageModule(0);
  }
  static std::vector<std::string> Files(HWND dialog) {
    std::vector<std::string> out;
    const LRESULT n = SendDlgItemMessage(dialog, FILEDLG_FILES, LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      char text[80] = {};
      SendDlgItemMessage(dialog, FILEDLG_FILES, LB_GETTEXT, WPARAM(i), LPARAM(text));
      out.push_back(text);
    }
    return out;
  }
  // Setting a selection by message sends no notification to the parent, so the tests report the
  // user's action themselves, with the window in the low word of lParam and the code in the high
  // word.
  static void Notify(HWND dialog, uint16_t id, uint16_t code) {
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(GetDlgItem(dialog, id), code));
  }
  test::ScriptOwner m_owner;
  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
};

TEST_F(CatalogFileDialogTest, TypedNamesAreTakenOrRefusedSilently) {
  const struct {
    int16_t mode;
    const char* typed;
    bool ends;
    const char* path;  // after OK
  } cases[] = {
      {0, "new.wmf", true, "C:\\ART\\NEW.WMF"},  // mode 0: a name not yet there
      {0, "old.wmf", false, ""},                 // ... an existing one stays open
      {1, "old.wmf", true, "C:\\ART\\OLD.WMF"},  // mode 1: an existing file
      {1, "new.wmf", false, ""},
      {1, "c:\\nowhere\\old.wmf", false, ""},  // a path through a missing directory
      {0, "c:\\nowhere\\new.wmf", false, ""},
      {0, "toolongname.wmf", false, ""},  // past the 8.3 rule
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed);
    CTypedDialog dialog(c.mode);
    dialog.SetStartPath("C:\\ART");
    bool open = false;
    m_owner.Run(dialog, [&](HWND window) {
      SetDlgItemText(window, FILEDLG_NAME, c.typed);
      // OK is pressed with the focus in the name field, as it would be right after typing.
      SetFocus(GetDlgItem(window, FILEDLG_NAME));
      test::Press(window, IDOK);
      // This is read inside the script, while the run is still on. A refused name must leave the
      // window there and the dialog not ended.
      open = IsWindow(window) && !dialog.IsEnded();
    });
    EXPECT_EQ(open, !c.ends);
    if (c.ends) {
      // The typed name is joined to the start directory and given in capitals: "new.wmf" from
      // C:\ART becomes C:\ART\NEW.WMF. A refused name gives no path to compare.
      EXPECT_EQ(dialog.Path(), c.path);
    }
    // No directory was made for the missing one.
    EXPECT_EQ(foundation::FileExists("C:\\NOWHERE"), 0);
  }
  EXPECT_TRUE(g_shown.empty());
}

TEST_F(CatalogFileDialogTest, ADoubleClickDoesNotEndTheDialogAndTheTypeFiltersTheFiles) {
  CTypedDialog dialog(1);
  dialog.SetStartPath("C:\\ART");
  std::vector<std::string> pictures, texts;
  bool openAfterDoubleClick = false;
  m_owner.Run(dialog, [&](HWND window) {
    pictures = Files(window);
    // The selection, its change and the double click are sent in the order a real double click
    // causes them.
    SendDlgItemMessage(window, FILEDLG_FILES, LB_SETCURSEL, 0, 0);
    Notify(window, FILEDLG_FILES, LBN_SELCHANGE);
    Notify(window, FILEDLG_FILES, LBN_DBLCLK);
    // Read before OK is pressed below, as that press does end the dialog.
    openAfterDoubleClick = !dialog.IsEnded();
    SendDlgItemMessage(window, FILEDLG_TYPES, CB_SETCURSEL, 1, 0);
    // The list is filled again on this notification, so the files must be read after it.
    Notify(window, FILEDLG_TYPES, CBN_SELENDOK);
    texts = Files(window);
    test::Press(window, IDOK);
  });
  EXPECT_EQ(pictures, std::vector<std::string>{"old.wmf"});
  EXPECT_TRUE(openAfterDoubleClick);
  EXPECT_EQ(texts, std::vector<std::string>{"note.txt"});
  // OK with the double-clicked file's name still in the field (the filter replaced it).
  EXPECT_TRUE(dialog.IsEnded());
}

TEST_F(CatalogFileDialogTest, TheDirectoryBrowsedToIsKeptForTheCatalog) {
  CTypedDialog dialog(1);
  dialog.SetStartPath("C:\\ART");
  m_owner.Run(dialog, [&](HWND window) {
    const HWND directories = GetDlgItem(window, FILEDLG_DIRECTORIES);
    // The search matches by prefix, and entries go on after the name with a comma. Including the
    // comma keeps a directory such as "subway" from matching.
    const LRESULT sub = SendMessage(directories, LB_FINDSTRING, WPARAM(-1), LPARAM("sub,"));
    ASSERT_GE(sub, 0);
    SendMessage(directories, LB_SETCURSEL, WPARAM(sub), 0);
    Notify(window, FILEDLG_DIRECTORIES, LBN_DBLCLK);
  });
  // No OK was pressed: moving to the directory is enough to have it kept.
  EXPECT_EQ(CatalogDirectoryText(), "C:\\ART\\SUB");
  // Without a start path, or with one that is not there, the dialog opens in the Windows
  // directory.
  char windows[120] = {};
  GetWindowsDirectory(windows, sizeof windows);
  // An empty start path and a missing directory must both lead to the same place.
  for (const char* start : {"", "C:\\GONE"}) {
    CTypedDialog other(1);
    other.SetStartPath(start);
    std::string shown;
    m_owner.Run(other, [&](HWND window) {
      char text[120] = {};
      GetDlgItemText(window, FILEDLG_PATH, text, sizeof text);
      shown = text;
    });
    // The comparison ignores case, as the field and GetWindowsDirectory need not write the path in
    // the same letters.
    EXPECT_EQ(lstrcmpi(shown.c_str(), windows), 0) << start << " " << shown;
  }
}

TEST_F(CatalogFileDialogTest, TheOwnerDrawnListsShowTheirEntriesAndChoosingADriveMovesThere) {
  const std::string base = testkit::Home();
  std::filesystem::create_directories(base + "/fixed/pics");
  ASSERT_TRUE(testkit::AddDrives("F=" + base + "/fixed,fixed,label=DISK.01\n"));
  CTypedDialog dialog(1);
  dialog.SetStartPath("C:\\ART");
  std::vector<std::string> before, after;
  std::string shown;
  int16_t lineHeight = 0, driveHeight = 0;
  // Reads a list box or a combo box, whose messages differ for the same job.
  const auto texts = [](HWND list, bool combo) {
    std::vector<std::string> out;
    const LRESULT n = SendMessage(list, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      char text[200] = {};
      SendMessage(list, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(i), LPARAM(text));
      out.push_back(text);
    }
    return out;
  };
  m_owner.Run(dialog, [&](HWND window) {
    const HWND directories = GetDlgItem(window, FILEDLG_DIRECTORIES);
    const HWND drives = GetDlgItem(window, FILEDLG_DRIVES);
    before = texts(directories, false);
    const std::vector<std::string> driveEntries = texts(drives, true);
    EXPECT_NE(std::find(driveEntries.begin(), driveEntries.end(), "f: [disk01],1"),
              driveEntries.end());
    lineHeight = int16_t(SendMessage(directories, LB_GETITEMHEIGHT, 0, 0));
    driveHeight = int16_t(SendMessage(drives, CB_GETITEMHEIGHT, 0, 0));
    // The arrow keys on the closed drive list choose the drive at once.
    const LRESULT f = SendMessage(drives, CB_FINDSTRING, WPARAM(-1), LPARAM("f:"));
    ASSERT_GE(f, 0);
    SendMessage(drives, CB_SETCURSEL, WPARAM(f), 0);
    // A closed drop-down list reports a change by arrow key with CBN_SELCHANGE, so the dialog has
    // to act on that code too.
    Notify(window, FILEDLG_DRIVES, CBN_SELCHANGE);
    after = texts(directories, false);
    char text[80] = {};
    GetDlgItemText(window, FILEDLG_PATH, text, sizeof text);
    shown = text;
  });
  EXPECT_EQ(before,
            (std::vector<std::string>{"c:\\,0,0,c:\\", "art,1,1,c:\\art", "sub,2,2,c:\\art\\sub"}));
  // A line must be at least as high as the glyph drawn in it, or the picture would be cut off.
  EXPECT_GE(lineHeight, kPathGlyphSize);
  EXPECT_GE(driveHeight, kPathGlyphSize);
  EXPECT_EQ(shown, "f:\\");
  EXPECT_EQ(after, (std::vector<std::string>{"f:\\,0,1,f:\\", "pics,1,2,f:\\pics"}));
  EXPECT_EQ(CatalogDirectoryText(), "F:\\");
  // Drive 2 is C, counting from A as 0. Without this, later tests could start on drive F.
  foundation::SelectDrive(2);
}

}  // namespace
}  // namespace dialogs
