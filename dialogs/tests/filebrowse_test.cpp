// Copy, Delete and Rename of the file dialogs on real files of drive C:: target names built
// from patterns, the matching loop and the questions and messages of each operation.
#include "dialogs/filebrowse.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "dialogs/filedelete.h"
#include "dialogs/filepaths.h"
#include "dialogs/tests/modalscript.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "nativefile/drawingfile.h"
#include "nativefile/profiledocument.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "win/dos.h"

namespace dialogs {
namespace {

// Messages in the order they were shown. Both vectors have file scope because the hook that fills
// and drains them is a plain function pointer and can carry no state of its own; SetUp empties
// them so that an unused answer can't reach the next test.
std::vector<std::string> g_shown;
std::vector<int16_t> g_answers;

// Stands in for the message box: it notes the text, then takes the first queued answer. With the
// queue empty it returns IDOK, so plain messages need no scripted answer, and an unexpected
// question shows up only in g_shown.
int16_t Answer(const char* text, int16_t, uint16_t, HWND) {
  g_shown.push_back(text);
  if (g_answers.empty()) return IDOK;
  const int16_t answer = g_answers.front();
  g_answers.erase(g_answers.begin());
  return answer;
}

class FileBrowseTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    foundation::SetMessageModule(platform_ThisModule());
    g_shown.clear();
    g_answers.clear();
    foundation::CreateTaskRegistry(m_registry);
    nativefile::RegisterDefaultFileHandlers();
    // The document filled here is the one GetProfileDocument returns, so a setting written to it
    // in a test is the setting the dialogs work with.
    ASSERT_TRUE(nativefile::CreateDefaultProfileDocument(
        (nativefile::ProfileDirectory() + "BROWSE.PRO").c_str(), nativefile::GetProfileDocument()));
    foundation::Upcalls calls;
    calls.messageBox = &Answer;
    // Held by pointer so that TearDown can end the redirection at a chosen moment, before the
    // message module and the registry go.
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
    for (const char* dir : {"WORK", "OUT", "WORK/SUB"})
      std::filesystem::create_directories(testkit::DriveC(dir));
    Write("WORK/A.TXT", "alpha");
    Write("WORK/B.TXT", "bravo");
    Write("WORK/C.DOC", "charlie");
    std::string work = "c:\\work\\";
    // Called for its effect on the current directory, not for the string: relative names such as
    // a.txt and the bare drive c: resolve to c:\work in the tests.
    ASSERT_EQ(NormalizePath(work), PATH_OK);
  }
  void TearDown() override {
    m_upcalls.reset();
    foundation::SetMessageModule(0);
    foundation::DestroyTaskRegistry(m_registry);
  }
  // Returns void because ASSERT_TRUE may be used only in such a function. A failed write marks the
  // test as failed but leaves only this helper; the test itself runs on.
  static void Write(const std::string& relative, const std::string& bytes) {
    ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC(relative), bytes));
  }
  // The file of drive C: with the DOS name (the host's name may differ in case).
  static std::string Host(std::string relative) {
    for (char& c : relative)
      if (c == '/') c = '\\';
    return testkit::HostPath("C:\\" + relative);
  }
  // A missing file and an empty one both read as an empty string, so the tests give their files
  // contents and compare with those.
  static std::string Read(const std::string& relative) {
    const std::string host = Host(relative);
    return host.empty() ? std::string() : testkit::ReadHostFile(host);
  }
  static bool Exists(const std::string& relative) {
    const std::string host = Host(relative);
    return !host.empty() && std::filesystem::exists(host);
  }
  // Runs the dialog with its fields typed and OK pressed.
  int16_t RunDialog(CFileBrowseDialog& dialog, const std::string& source,
                    const std::string& target) {
    // The script has to be set before Run, which doesn't return until the dialog has ended. Source
    // and target are captured by reference and are still alive during that call. The Delete dialog
    // has no target field, hence the check of the handle before its text is set.
    test::Script() = [&](HWND window) {
      SetDlgItemText(window, BROWSE_SOURCE, source.c_str());
      if (HWND to = GetDlgItem(window, BROWSE_TARGET)) SetWindowText(to, target.c_str());
      test::Press(window, IDOK);
    };
    return dialog.Run(m_owner.Window(), "c:\\work", "");
  }
  test::ScriptOwner m_owner;
  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

TEST(FileBrowseNames, WildcardsTakeTheSourcesCharacters) {
  const struct {
    const char* source;
    const char* pattern;
    const char* result;
  } cases[] = {
      {"report", "*", "report"},
      {"report", "?x*", "rxport"},
      {"report", "new", "new"},
      {"ab", "??z??", "abz"},
      {"AB", "a?", "ab"},
      {"report", "", ""},
      {"", "*", ""},
      {"txt", "bak", "bak"},
      {"ab", "*x", "ab"},
  };
  for (const auto& c : cases)
    EXPECT_EQ(FillWildcardPart(c.source, c.pattern), c.result) << c.source << " " << c.pattern;
}

// Base name and extension are filled apart: x?*.* on a.txt makes x from a, with nothing left for
// the question mark and star, and takes txt whole. An existing directory or a bare drive gets the
// source's own name. A directory that doesn't exist is no error at this stage, and a pattern that
// leaves the base name empty yields an empty result.
TEST_F(FileBrowseTest, TargetNamesFromPatternsDirectoriesAndDrives) {
  const struct {
    const char* target;
    const char* result;
  } cases[] = {
      {"*.bak", "c:\\work\\a.bak"},
      {"c:\\out", "c:\\out\\a.txt"},
      {"c:\\out\\", "c:\\out\\a.txt"},
      {"c:", "c:\\work\\a.txt"},
      {"c:\\out\\keep.doc", "c:\\out\\keep.doc"},
      {"c:\\out\\x?*.*", "c:\\out\\x.txt"},
      {"c:\\out\\sub\\..\\*.old", "c:\\out\\a.old"},
      {"c:\\missing\\*.bak", "c:\\missing\\a.bak"},
      {"c:\\out\\.*", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(BuildTargetName("c:\\work\\a.txt", c.target), c.result) << c.target;
    // Resolving a target on another directory must leave the current one as it was, or the
    // relative names of the next file in a matching loop would mean something else.
    char current[kDirectoryTextMax + 1] = {};
    foundation::GetCurrentDirectoryPath(current, sizeof current);
    EXPECT_STREQ(current, "C:\\WORK") << c.target;
  }
}

TEST_F(FileBrowseTest, CopyToAPatternGivesEachSourceItsBaseNameWithTheNewExtension) {
  CCopyFileDialog dialog;
  // The target has no directory, so the copies land beside their sources in c:\work. No target
  // exists yet, which is why no question is expected.
  EXPECT_EQ(RunDialog(dialog, "*.txt", "*.bak"), 1);
  EXPECT_EQ(Read("WORK/A.BAK"), "alpha");
  EXPECT_EQ(Read("WORK/B.BAK"), "bravo");
  EXPECT_FALSE(Exists("WORK/C.BAK"));
  EXPECT_TRUE(g_shown.empty());
  // Into another directory, as a directory name.
  EXPECT_EQ(RunDialog(dialog, "c:\\work\\c.doc", "c:\\out"), 1);
  EXPECT_EQ(Read("OUT/C.DOC"), "charlie");
}

TEST_F(FileBrowseTest, CopyOntoAnExistingFileOnlyAfterYes) {
  Write("OUT/A.TXT", "old a");
  Write("OUT/B.TXT", "old b");
  // No skips one file and goes on, with result 1. Cancel ends the whole loop with 0, so b.txt is
  // not asked about. The cases share the files in OUT, so the one with Yes must come last: it
  // turns a.txt into alpha, and the earlier cases expect old a.
  const struct {
    std::vector<int16_t> answers;
    int16_t result;
    const char* a;
    const char* b;
  } cases[] = {
      {{IDNO, IDNO}, 1, "old a", "old b"},
      {{IDCANCEL}, 0, "old a", "old b"},
      {{IDYES, IDNO}, 1, "alpha", "old b"},
  };
  for (const auto& c : cases) {
    g_shown.clear();
    g_answers = c.answers;
    CCopyFileDialog dialog;
    EXPECT_EQ(RunDialog(dialog, "*.txt", "c:\\out"), c.result);
    EXPECT_EQ(Read("OUT/A.TXT"), c.a);
    EXPECT_EQ(Read("OUT/B.TXT"), c.b);
    // Must stop the test when nothing was shown, since front() of an empty vector is undefined.
    ASSERT_FALSE(g_shown.empty());
    EXPECT_EQ(g_shown.front(), "File c:\\out\\a.txt already exists.  Overwrite?");
    // One question for each answer. Further questions would be answered IDOK from the empty queue,
    // and this count reveals them.
    EXPECT_EQ(g_shown.size(), c.answers.size());
  }
}

TEST_F(FileBrowseTest, FailuresAreToldAndNothingIsLost) {
  // Copying c.doc onto itself is refused outright, without the overwrite question. The name
  // abcdefghijklm has 13 characters where a DOS base name holds eight.
  const struct {
    const char* source;
    const char* target;
    const char* shown;
  } cases[] = {
      {"*.xyz", "*.bak", "No matching files found for *.xyz."},
      {"c.doc", "c.doc", "Could not copy c:\\work\\c.doc to c:\\work\\c.doc."},
      {"c.doc", "abcdefghijklm.doc", "Invalid filename c:\\work\\abcdefghijklm.doc"},
      {"c.doc", "c:\\nodir\\c.doc", "Could not copy c:\\work\\c.doc to c:\\nodir\\c.doc."},
  };
  for (const auto& c : cases) {
    g_shown.clear();
    CCopyFileDialog dialog;
    RunDialog(dialog, c.source, c.target);
    // Comparing the whole vector also proves that no second message followed the first.
    EXPECT_EQ(g_shown, std::vector<std::string>{c.shown}) << c.source << " " << c.target;
  }
  EXPECT_EQ(Read("WORK/C.DOC"), "charlie");
}

TEST_F(FileBrowseTest, RenameRefusesReadOnlyFilesAndNeverReplacesOne) {
  ASSERT_TRUE(foundation::SetFileAttributesByName("c:\\work\\a.txt", _A_RDONLY));
  CRenameFileDialog dialog;
  // A refusal that was told to the user still gives 1; the result doesn't say whether the file was
  // renamed.
  EXPECT_EQ(RunDialog(dialog, "a.txt", "z.txt"), 1);
  EXPECT_EQ(g_shown, std::vector<std::string>{"This file is read-only."});
  EXPECT_TRUE(Exists("WORK/A.TXT"));
  EXPECT_FALSE(Exists("WORK/Z.TXT"));
  // Cleared so that the steps below depend on the names alone, and so that the pattern can rename
  // a.txt too.
  ASSERT_TRUE(foundation::SetFileAttributesByName("c:\\work\\a.txt", 0));

  g_shown.clear();
  // Unlike Copy, Rename asks no overwrite question: an existing target is a failure, and both
  // files keep their contents.
  EXPECT_EQ(RunDialog(dialog, "b.txt", "a.txt"), 1);
  EXPECT_EQ(g_shown,
            std::vector<std::string>{"Could not rename c:\\work\\b.txt to c:\\work\\a.txt."});
  EXPECT_EQ(Read("WORK/A.TXT"), "alpha");
  EXPECT_EQ(Read("WORK/B.TXT"), "bravo");

  // A pattern renames every match once: the new names are not taken up again.
  g_shown.clear();
  // The star takes the rest of the base name, which is empty here: a gives ax and b gives bx. Both
  // new names match *.txt again, so the loop could meet them a second time.
  EXPECT_EQ(RunDialog(dialog, "*.txt", "?x*.txt"), 1);
  EXPECT_TRUE(g_shown.empty());
  EXPECT_EQ(Read("WORK/AX.TXT"), "alpha");
  EXPECT_EQ(Read("WORK/BX.TXT"), "bravo");
  EXPECT_FALSE(Exists("WORK/AXX.TXT"));
}

TEST_F(FileBrowseTest, DeleteWithoutTheQuestionDeletesEveryMatch) {
  ASSERT_TRUE(nativefile::WriteSettingValue(kConfirmDeleteSection, kConfirmDeleteKey, 0,
                                            nativefile::GetProfileDocument()));
  CDeleteFileDialog dialog;
  EXPECT_EQ(RunDialog(dialog, "*.txt", ""), 1);
  EXPECT_TRUE(g_shown.empty());
  EXPECT_FALSE(Exists("WORK/A.TXT"));
  EXPECT_FALSE(Exists("WORK/B.TXT"));
  EXPECT_TRUE(Exists("WORK/C.DOC"));
  // With the question on, Cancel keeps the file and stops.
  ASSERT_TRUE(nativefile::WriteSettingValue(kConfirmDeleteSection, kConfirmDeleteKey, 1,
                                            nativefile::GetProfileDocument()));
  g_answers = {IDCANCEL};
  // The source is the directory itself, where C.DOC is the only file the first run left. The
  // result 0 comes from Cancel.
  EXPECT_EQ(RunDialog(dialog, "c:\\work", ""), 0);
  EXPECT_TRUE(Exists("WORK/C.DOC"));
}

TEST_F(FileBrowseTest, NamesFoundOnTheDiskNeverLeadOutOfTheTarget) {
  // A host name with DOS separators in it is no file of the directory.
  Write("WORK/..\\EVIL.TXT", "evil");
  CCopyFileDialog dialog;
  // On a host where the backslash is an ordinary character, the file's name is ..\EVIL.TXT and
  // ends in .TXT like a match. Joined to a DOS directory it would read as a step to the parent.
  EXPECT_EQ(RunDialog(dialog, "*.txt", "c:\\out\\*.*"), 1);
  EXPECT_TRUE(Exists("OUT/A.TXT"));
  EXPECT_FALSE(Exists("EVIL.TXT"));
  EXPECT_FALSE(Exists("OUT/EVIL.TXT"));
  // Looks at the host's own names, because Exists translates DOS names and would take a backslash
  // for a separator.
  for (const auto& entry : std::filesystem::directory_iterator(testkit::DriveC("OUT")))
    EXPECT_EQ(entry.path().filename().string().find('\\'), std::string::npos);
}

TEST_F(FileBrowseTest, TheDialogsShowTheirDirectoryAndSourceAndFocusTheirFirstField) {
  CCopyFileDialog copy;
  CDeleteFileDialog remove;
  CRenameFileDialog rename;
  // With the source already given, Copy and Rename start in the target field; Delete has only the
  // source to focus.
  const struct {
    CFileBrowseDialog* dialog;
    int focused;
    const char* picture;
  } cases[] = {
      {&copy, BROWSE_TARGET, "copyfile.png"},
      {&remove, BROWSE_SOURCE, "deletefile.png"},
      {&rename, BROWSE_TARGET, "renamefile.png"},
  };
  for (const auto& c : cases) {
    // A matching picture gives an empty string, so the starting text makes the test fail if the
    // script never ran.
    std::string directory, source, picture = "not taken";
    bool focused = false;
    // Everything is read inside the script and before the Cancel press, because the window is gone
    // once Run returns.
    test::Script() = [&](HWND window) {
      char text[100] = {};
      GetDlgItemText(window, BROWSE_DIRECTORY, text, sizeof text);
      directory = text;
      GetDlgItemText(window, BROWSE_SOURCE, text, sizeof text);
      source = text;
      focused = GetFocus() == GetDlgItem(window, c.focused);
      picture = test::CompareDialogWithReference(
          window, std::string(INKSTRA_TEST_DATA + "/dialogs/") + c.picture);
      test::Press(window, IDCANCEL);
    };
    EXPECT_EQ(c.dialog->Run(m_owner.Window(), "c:\\work", "a.txt"), 0) << c.picture;
    EXPECT_EQ(directory, "c:\\work") << c.picture;
    EXPECT_EQ(source, "a.txt") << c.picture;
    EXPECT_TRUE(focused) << c.picture;
    EXPECT_EQ(picture, "") << c.picture;
  }
  EXPECT_TRUE(Exists("WORK/A.TXT"));
}

}  // namespace
}  // namespace dialogs
