// File > Save As and File > Open in the running program: names typed into the dialogs,
// the questions they ask, the file written and opened, and what the dialogs remember.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/documentwindow.h"
#include "app/globalobjects.h"
#include "app/openfiledialog.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "dialogs/captionbutton.h"
#include "dialogs/commandpanel.h"
#include "dialogs/filedialogbase.h"
#include "dialogs/recallmenu.h"
#include "document/propertylist.h"
#include "foundation/format.h"
#include "foundation/locale.h"
#include "foundation/settings.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "nativefile/savedocument.h"
#include "platform/display.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

// One message box the program raised. The tests put their own function in place of the program's
// message box, so a question becomes an entry here and is answered at once, with no box on the
// screen to take the keys queued for the dialog behind it.
struct Asked {
  std::string text;
  uint16_t style;
};
// Shared by the whole file and appended to in the order asked. SetUp empties it, and a test that
// checks one step clears it again just before that step, so that index 0 is that step's first
// question.
std::vector<Asked> g_asked;
int16_t g_answer = IDYES;
// The low four bits of the style hold the button set, and MB_OK is 0 there, so a plain notice gets
// IDOK whatever g_answer says. A question such as MB_YESNO | MB_ICONEXCLAMATION (0x34) leaves 4
// after the mask and gets g_answer.
int16_t Answer(const char* text, int16_t, uint16_t style, HWND) {
  g_asked.push_back({text, style});
  return (style & 0x0F) == MB_OK ? IDOK : g_answer;
}

// Takes the DOS path and looks at the mapped file on the host, so the check does not go through
// the program's own file code. An empty mapping and a directory of that name both count as no
// file.
bool HostFileExists(const std::string& dos) {
  struct stat info;
  const std::string host = testkit::HostPath(dos);
  return !host.empty() && stat(host.c_str(), &info) == 0 && S_ISREG(info.st_mode);
}

// The default is the empty string, so a key that was not written and a key with an empty value
// read the same. Tests use that to show that nothing was remembered.
std::string Profile(const char* section, const char* key) {
  char text[128] = {};
  foundation::ReadSettingsString(foundation::ProductSettings(), section, key, "", text,
                                 int16_t(sizeof text));
  return text;
}

// Starts the program through the base fixture, then swaps its message box for Answer. The tests
// work by queueing: a command is posted, the keys for its dialog are queued behind it, and the
// pump then runs the modal dialog, which finds its input waiting.
class FileDialogsTest : public StartedProgramTest {
 protected:
  void SetUp() override {
    StartedProgramTest::SetUp();
    // A failed ASSERT in the base SetUp returns from that function alone, so the failure has to be
    // tested here before going on without a running program.
    if (HasFatalFailure()) return;
    foundation::SetMessageModule(AfxGetInstanceHandle());
    m_saved = foundation::GetUpcalls();
    // A copy with one member changed: the other upcalls stay those the program installed.
    foundation::Upcalls calls = m_saved;
    calls.messageBox = &Answer;
    foundation::SetUpcalls(calls);
    g_asked.clear();
    g_answer = IDYES;
  }
  void TearDown() override {
    // The upcalls go back before the base class takes the program down, so that shutdown runs with
    // the program's own message box.
    foundation::SetUpcalls(m_saved);
    foundation::SetMessageModule(0);
    StartedProgramTest::TearDown();
  }
  // The command as the menu sends it, then the keys typed into the dialog it opens.
  void Command(uint16_t id, const std::string& typed) {
    PostMessage(frame, WM_COMMAND, id, 0);
    for (const std::string& line : Lines(typed)) {
      // Selects what the name field holds, so the typed text replaces it. An empty line skips this
      // and presses Enter on the text as it stands.
      if (!line.empty()) testkit::Chord({VK_CONTROL}, 'A');
      testkit::TypeText(line);
      testkit::KeyPress(VK_RETURN);
    }
    testkit::KeyPress(VK_ESCAPE);
    PumpThroughTheApplicationForTests();
  }
  static std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // The bound is <= so that the piece after the last newline counts even when empty: "a\n" gives
    // "a" and "", and "" gives one empty line. For "a\nb" the start goes 0, 2, 4, and 4 is past
    // the size of 3, which ends the loop.
    while (start <= text.size()) {
      size_t end = text.find('\n', start);
      if (end == std::string::npos) end = text.size();
      lines.push_back(text.substr(start, end - start));
      start = end + 1;
    }
    return lines;
  }
  // Returns the last window in the list, taking it for the new one. If New opened nothing while
  // other windows exist, the result is an old window, so a test that needs a second window
  // compares it with the first.
  CMDIChildFrame* NewWindow() {
    // This command opens no dialog that waits for keys, so it can be sent directly. The 1 in the
    // high word is how Win16 marks a command that comes from an accelerator key.
    SendMessage(frame, WM_COMMAND, kNewCommandId, MAKELONG(0, 1));
    PumpThroughTheApplicationForTests();
    return DocumentWindowList().empty() ? nullptr : DocumentWindowList().back();
  }

  foundation::Upcalls m_saved;
};

// Options > Delete in File > Open opens Delete File on the named file; its OK deletes the file
// after the question and leaves the dialog open with the file gone from its list; No keeps
// the file.
TEST_F(FileDialogsTest, OptionsDeleteRemovesTheNamedFileAfterTheQuestion) {
  testkit::WriteHostFile(testkit::DriveC("DOOMED.IK4"), "x");
  testkit::WriteHostFile(testkit::DriveC("KEPT.IK4"), "x");
  for (const char* name : {"c:\\kept.ik4", "c:\\doomed.ik4"}) {
    // In "c:\doomed.ik4" index 3 is the first letter after the backslash, 'd', so that file gets
    // Yes and "c:\kept.ik4" gets No. The refused file comes first, which makes g_asked[0] the
    // question about kept.ik4.
    g_answer = name[3] == 'd' ? IDYES : IDNO;
    PostMessage(frame, WM_COMMAND, kOpenCommandId, 0);
    testkit::Chord({VK_CONTROL}, 'A');
    testkit::TypeText(name);
    testkit::Chord({VK_MENU}, 'O');  // the Options button drops its menu
    testkit::KeyPress('L');          // De&lete...
    testkit::KeyPress(VK_RETURN);    // OK in Delete File
    // Delete File has ended by now but Open is still up, so this Escape belongs to Open. That no
    // window is open at the end shows that the named file was deleted and not opened.
    testkit::KeyPress(VK_ESCAPE);
    PumpThroughTheApplicationForTests();
  }
  ASSERT_EQ(g_asked.size(), 2u);
  EXPECT_EQ(g_asked[0].text, "Are you sure that you want to delete c:\\kept.ik4?");
  EXPECT_EQ(g_asked[1].style, MB_YESNOCANCEL | MB_ICONEXCLAMATION);
  EXPECT_TRUE(HostFileExists("C:\\KEPT.IK4"));
  EXPECT_FALSE(HostFileExists("C:\\DOOMED.IK4"));
  EXPECT_TRUE(DocumentWindowList().empty());
}

// Options > Find in File > Open searches the path for the pattern; the file picked in the
// list opens in a window and Open ends.
std::function<void(const std::string&)> g_onAsked;
// The question is recorded and its answer settled before the hook runs, so the hook finds it as
// g_asked.back() and cannot change the answer to it by setting g_answer. Keys the hook queues are
// waiting when the code that raised the box goes on.
int16_t AnswerAndGoOn(const char* text, int16_t help, uint16_t style, HWND owner) {
  const int16_t answer = Answer(text, help, style, owner);
  if (g_onAsked) g_onAsked(text);
  return answer;
}

TEST_F(FileDialogsTest, OptionsFindOpensTheFilePickedFromTheFilesFound) {
  std::filesystem::create_directories(testkit::DriveC("FINDS/DEEP"));
  ASSERT_TRUE(NewWindow());
  // Saved by the program rather than written as a dummy, because the file found is opened at the
  // end and has to be a real drawing.
  Command(kSaveAsCommandId, "c:\\finds\\deep\\found1.ik4");
  ASSERT_TRUE(HostFileExists("C:\\FINDS\\DEEP\\FOUND1.IK4"));
  // With the modified mark cleared, the window can close without the question about saving. It
  // must be gone, so that the one window counted at the end is the one Find opened.
  DocumentWindowList().back()->Document()->SetModified(0);
  DocumentWindowList().back()->Close(0);
  PumpThroughTheApplicationForTests();
  ASSERT_TRUE(DocumentWindowList().empty());
  g_asked.clear();
  foundation::Upcalls calls = foundation::GetUpcalls();
  calls.messageBox = &AnswerAndGoOn;
  foundation::SetUpcalls(calls);
  // Once the search has ended: the list, its first file, then the action button.
  g_onAsked = [](const std::string& text) {
    // rfind with position 0 is a starts-with test. The rest of the text carries the number found,
    // and other boxes pass through without queueing keys.
    if (text.rfind("Search completed.", 0) != 0) return;
    testkit::Chord({VK_MENU}, 'F');
    testkit::KeyPress(VK_DOWN);
    testkit::KeyPress(VK_RETURN);
  };
  PostMessage(frame, WM_COMMAND, kOpenCommandId, 0);
  testkit::Chord({VK_CONTROL}, 'A');
  // The file lies one level lower, in DEEP, so finding it from c:\finds also shows that the search
  // goes into subdirectories. In the pattern, the ? stands for the 1 of found1.
  testkit::TypeText("c:\\finds\\");
  testkit::KeyPress(VK_RETURN);    // into c:\finds
  testkit::Chord({VK_MENU}, 'O');  // the Options button drops its menu
  testkit::KeyPress('F');          // &Find...
  testkit::Chord({VK_CONTROL}, 'A');
  testkit::TypeText("found?.ik4");
  testkit::Chord({VK_MENU}, 'S');  // &Search
  PumpThroughTheApplicationForTests();
  // Cleared before the checks, because a failed ASSERT leaves the test there and would keep the
  // hook set for later tests.
  g_onAsked = nullptr;
  ASSERT_FALSE(g_asked.empty());
  EXPECT_EQ(g_asked.back().text, "Search completed.  1 file(s) found.");
  ASSERT_EQ(DocumentWindowList().size(), 1u);
  EXPECT_EQ(DocumentWindowList().front()->Document()->Drawing()->FileName(),
            "C:\\FINDS\\DEEP\\FOUND1.IK4");
}

// Options > Find in File > Save As saves the drawing under the file picked, after the
// question of a file that exists; Cancel keeps the file as it was.
TEST_F(FileDialogsTest, OptionsFindSavesUnderThePickedFileAfterTheQuestion) {
  std::filesystem::create_directories(testkit::DriveC("FINDS"));
  ASSERT_TRUE(NewWindow());
  foundation::Upcalls calls = foundation::GetUpcalls();
  calls.messageBox = &AnswerAndGoOn;
  foundation::SetUpcalls(calls);
  // Captures nothing: g_answer is a global read when the box comes up, so the one hook serves both
  // rounds. The Escape is queued in the Cancel round alone, since after an IDOK the save goes
  // through.
  g_onAsked = [](const std::string& text) {
    // Kept: Save As stays open after the Find, and Escape closes it.
    if (text.rfind("File ", 0) == 0 && g_answer == IDCANCEL) testkit::KeyPress(VK_ESCAPE);
    if (text.rfind("Search completed.", 0) != 0) return;
    testkit::Chord({VK_MENU}, 'F');
    testkit::KeyPress(VK_DOWN);
    testkit::KeyPress(VK_RETURN);
  };
  const struct {
    int16_t answer;
    bool saved;
  } cases[] = {{IDCANCEL, false}, {IDOK, true}};
  for (const auto& c : cases) {
    // Put back to "x" in each round, so that content other than "x" afterwards means this round's
    // save wrote the file.
    ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("FINDS/OLD.IK4"), "x"));
    g_asked.clear();
    g_answer = c.answer;
    PostMessage(frame, WM_COMMAND, kSaveAsCommandId, 0);
    testkit::Chord({VK_CONTROL}, 'A');
    testkit::TypeText("c:\\finds\\");
    testkit::KeyPress(VK_RETURN);
    testkit::Chord({VK_MENU}, 'O');
    testkit::KeyPress('F');
    testkit::Chord({VK_CONTROL}, 'A');
    testkit::TypeText("old.ik4");
    testkit::Chord({VK_MENU}, 'S');
    PumpThroughTheApplicationForTests();
    std::vector<std::string> texts;
    for (const Asked& a : g_asked) texts.push_back(a.text);
    // Comparing the whole list checks the order as well: the search ends first, then the picked
    // name raises the overwrite question, and no further box follows.
    EXPECT_EQ(texts,
              (std::vector<std::string>{"Search completed.  1 file(s) found.",
                                        "File C:\\FINDS\\OLD.IK4 already exists.  Overwrite?"}))
        << c.answer;
    EXPECT_EQ(testkit::ReadHostFile(testkit::HostPath("C:\\FINDS\\OLD.IK4")) != "x", c.saved)
        << c.answer;
  }
  g_onAsked = nullptr;
  EXPECT_EQ(DocumentWindowList().back()->Document()->Drawing()->FileName(), "C:\\FINDS\\OLD.IK4");
}

// File > Recall: a drawing saved comes first in the popup; its entry opens it again, and a
// file gone since is told and leaves the list.
TEST_F(FileDialogsTest, TheRecallPopupReopensTheFilesLastUsed) {
  ASSERT_TRUE(NewWindow());
  Command(kSaveAsCommandId, "c:\\recall&1.ik4");
  ASSERT_TRUE(NewWindow());
  Command(kSaveAsCommandId, "c:\\recall2.ik4");
  HMENU popup = dialogs::RecallMenu();
  ASSERT_TRUE(popup);
  // At least two, not exactly two: the checks below look at the first two entries and leave room
  // for others.
  ASSERT_GE(GetMenuItemCount(popup), 2);
  char text[100] = {};
  GetMenuString(popup, 0, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&1. c:\\recall2.ik4");
  GetMenuString(popup, 1, text, sizeof text, MF_BYPOSITION);
  EXPECT_STREQ(text, "&2. c:\\recall&&1.ik4");
  // Walks a copy of the list, because closing a window takes it out of the real list and would
  // upset an iteration over it.
  for (CMDIChildFrame* window : std::vector<CMDIChildFrame*>(DocumentWindowList())) {
    window->Document()->SetModified(0);
    window->Close(0);
  }
  PumpThroughTheApplicationForTests();
  ASSERT_TRUE(DocumentWindowList().empty());
  std::filesystem::remove(testkit::HostPath("C:\\RECALL2.IK4"));
  g_asked.clear();
  // The first command plus 1 is the second entry. At this point that is recall&1, since recall2
  // was saved last and stands first.
  SendMessage(frame, WM_COMMAND, dialogs::kRecallFirstCommand + 1, 0);
  PumpThroughTheApplicationForTests();
  ASSERT_EQ(DocumentWindowList().size(), 1u);
  EXPECT_EQ(DocumentWindowList().front()->Document()->Drawing()->FileName(), "C:\\RECALL&1.IK4");
  // Opened, it moved to the top; the missing one is told and taken out.
  SendMessage(frame, WM_COMMAND, dialogs::kRecallFirstCommand + 1, 0);
  PumpThroughTheApplicationForTests();
  ASSERT_EQ(g_asked.size(), 1u);
  EXPECT_EQ(g_asked[0].text, "File C:\\RECALL2.IK4 not found.");
  ASSERT_FALSE(nativefile::RecentFileList().empty());
  EXPECT_EQ(nativefile::RecentFileList().front(), "c:\\recall&1.ik4");
  EXPECT_EQ(std::count(nativefile::RecentFileList().begin(), nativefile::RecentFileList().end(),
                       "c:\\recall2.ik4"),
            0);
}

TEST_F(FileDialogsTest, SaveAsCreatesMissingDirectoriesAndOpenReadsTheFileBack) {
  CMDIChildFrame* window = NewWindow();
  ASSERT_TRUE(window);
  // The space in "new dir" is dropped, giving NEWDIR, and the bare "first" takes the extension of
  // the chosen type. Neither WORK nor NEWDIR exists, yet one Yes creates both.
  Command(kSaveAsCommandId, "c:\\work\\new dir\\first");
  // One question, naming the directory that holds the file, then the file in 4.1.
  ASSERT_EQ(g_asked.size(), 1u);
  EXPECT_EQ(g_asked[0].text, "Directory C:\\WORK\\NEWDIR does not exist.  Create the directory?");
  EXPECT_TRUE(HostFileExists("C:\\WORK\\NEWDIR\\FIRST.IK4"));
  EXPECT_EQ(window->Document()->Drawing()->FileName(), "C:\\WORK\\NEWDIR\\FIRST.IK4");
  EXPECT_EQ(Profile("InkstraFileDialogs", "LastType"), "Ornivex Inkstra 4.1 (*.IK4)");
  EXPECT_EQ(Profile("InkstraFileDialogs", "LastDir"), "C:\\WORK\\NEWDIR");

  window->Document()->SetModified(0);
  window->Close(0);
  PumpThroughTheApplicationForTests();
  ASSERT_TRUE(DocumentWindowList().empty());
  g_asked.clear();
  // Open starts in the last directory: the bare name is enough.
  Command(kOpenCommandId, "first");
  EXPECT_TRUE(g_asked.empty());
  ASSERT_EQ(DocumentWindowList().size(), 1u);
  EXPECT_EQ(DocumentWindowList().front()->Document()->Drawing()->FileName(),
            "C:\\WORK\\NEWDIR\\FIRST.IK4");
}

// Each name is typed into a fresh dialog, which the Escape in Command closes after the refusal.
// The window count of 1 then shows that no refused name opened anything, the one window being the
// drawing that Save As needs.
TEST_F(FileDialogsTest, TypedNamesThatTheDialogsRefuse) {
  struct Case {
    uint16_t command;
    const char* typed;
    const char* told;
  } cases[] = {
      {kOpenCommandId, "c:\\no\\such\\file.ik4", "Invalid path."},
      {kOpenCommandId, "q:\\file.ik4", "Invalid drive."},
      {kOpenCommandId, "missing", "File C:\\MISSING.IK4 not found."},
      {kOpenCommandId, "abcdefghijklm", "Invalid filename ABCDEFGHIJKLM.IK4"},
      {kSaveAsCommandId, "abcdefghij", "Invalid filename ABCDEFGHIJ.IK4"},
  };
  ASSERT_TRUE(NewWindow());
  for (const Case& c : cases) {
    g_asked.clear();
    // Should a name get as far as a question, No keeps it from being created or overwritten. Just
    // the first box is compared, so this answer does not affect the check on the text.
    g_answer = IDNO;
    Command(c.command, c.typed);
    ASSERT_FALSE(g_asked.empty()) << c.typed;
    EXPECT_EQ(g_asked[0].text, c.told) << c.typed;
    EXPECT_EQ(DocumentWindowList().size(), 1u) << c.typed;
  }
  // An eight-letter name passes.
  g_asked.clear();
  Command(kSaveAsCommandId, "abcdefgh");
  EXPECT_TRUE(g_asked.empty());
  EXPECT_TRUE(HostFileExists("C:\\ABCDEFGH.IK4"));
}

// The frame hears when the dialog it owns is idle: the picture is taken then, and Escape
// ends the dialog.
WNDPROC g_frameProc = nullptr;
std::string g_picture;
std::string g_reference;
std::function<void(HWND)> g_onIdle;
// Windows sends WM_ENTERIDLE to a dialog's owner when the dialog has no messages left, so the
// queued keys have been handled and the dialog can be read. Tests put this procedure on the frame
// and must put the old one back. One waiting step, or else one picture, is served per idle; the
// message then goes on to the frame's own procedure.
LRESULT CALLBACK IdleFrameProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENTERIDLE && g_onIdle) {
    // The step is moved out and the global emptied before it runs. It can then set g_onIdle to the
    // step for the next idle without destroying the function being executed, and a step that sets
    // none ends the chain.
    auto step = std::move(g_onIdle);
    g_onIdle = nullptr;
    step(HWND(LOWORD(lp)));
  } else if (msg == WM_ENTERIDLE && !g_reference.empty()) {
    HWND dialog = HWND(LOWORD(lp));
    // The free space is the host's: left out of the picture.
    SetDlgItemText(dialog, dialogs::FILEDLG_SPACE, "");
    // Paints at once what was invalidated, the blanked text included, since the picture is taken
    // from the screen and not from the controls.
    UpdateWindow(GetDlgItem(dialog, dialogs::FILEDLG_SPACE));
    UpdateWindow(dialog);
    RECT r;
    GetWindowRect(dialog, &r);
    g_picture = testkit::CompareWithReference(testkit::ScreenArea(r), g_reference);
    // Clearing the name keeps the picture to one per dialog: a further idle before the Escape is
    // handled finds nothing to do.
    g_reference.clear();
    testkit::KeyPress(VK_ESCAPE);
  }
  return CallWindowProc(g_frameProc, hwnd, msg, wp, lp);
}

TEST_F(FileDialogsTest, TheDialogsOnAFixedDirectoryLookAsTheirPictures) {
  std::filesystem::create_directories(testkit::DriveC("SHOW/ART"));
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("SHOW/ALPHA.IK4"), "x"));
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("SHOW/BETA.IK4"), "x"));
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("SHOW/NOTES.TXT"), "x"));
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("SHOW/ART/KEEP.TXT"), "x"));
  // Both dialogs start from this directory, so their lists hold the files made above and stay the
  // same from run to run.
  foundation::WriteSettingsString(foundation::ProductSettings(), "InkstraFileDialogs", "LastDir",
                                  "c:\\show");
  ASSERT_TRUE(NewWindow());
  g_frameProc = WNDPROC(SetWindowPtr(frame, GWL_WNDPROC, LONG_PTR(&IdleFrameProc)));
  const struct {
    uint16_t command;
    const char* picture;
  } cases[] = {{kOpenCommandId, "open_dialog.png"}, {kSaveAsCommandId, "save_as_dialog.png"}};
  for (const auto& c : cases) {
    // An empty result means the picture matches. Starting from another text makes the case fail if
    // the dialog never came to idle.
    g_picture = "not taken";
    g_reference = std::string(INKSTRA_TEST_DATA) + "/dialogs/" + c.picture;
    PostMessage(frame, WM_COMMAND, c.command, 0);
    PumpThroughTheApplicationForTests();
    EXPECT_EQ(g_picture, "") << c.picture;
  }
  SetWindowPtr(frame, GWL_WNDPROC, LONG_PTR(g_frameProc));
  EXPECT_TRUE(g_asked.empty());
}

std::string FieldText(HWND dialog) {
  char text[100] = {};
  GetDlgItemText(dialog, dialogs::FILEDLG_NAME, text, sizeof text);
  return text;
}
// Reads the names as the list shows them, in lower case, though the files on the disk have
// upper-case names.
std::vector<std::string> FileListOf(HWND dialog) {
  std::vector<std::string> names;
  HWND list = GetDlgItem(dialog, dialogs::FILEDLG_FILES);
  for (LRESULT i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
    char text[100] = {};
    SendMessage(list, LB_GETTEXT, i, LPARAM(text));
    names.push_back(text);
  }
  return names;
}

TEST_F(FileDialogsTest, PatternsTypedIntoOpenChangeTheListAndCancelWritesNothing) {
  std::filesystem::create_directories(testkit::DriveC("SHOW"));
  for (const char* name : {"SHOW/ALPHA.IK4", "SHOW/OLD.BAK", "SHOW/OLDER.BAK"})
    ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC(name), "x"));
  g_frameProc = WNDPROC(SetWindowPtr(frame, GWL_WNDPROC, LONG_PTR(&IdleFrameProc)));
  std::vector<std::string> fields, before, after;
  // Three steps, one per idle: the list at the start, the field after entering c:\show, then the
  // field and list after the pattern. Each step queues its keys and sets its successor, which runs
  // once those keys have been handled. If the chain stopped early, `fields` would be short and the
  // comparison would fail.
  g_onIdle = [&](HWND dialog) {
    before = FileListOf(dialog);
    testkit::Chord({VK_CONTROL}, 'A');
    testkit::TypeText("c:\\show\\");
    testkit::KeyPress(VK_RETURN);
    g_onIdle = [&](HWND dialog) {
      fields.push_back(FieldText(dialog));
      testkit::Chord({VK_CONTROL}, 'A');
      testkit::TypeText("*.bak");
      testkit::KeyPress(VK_RETURN);
      g_onIdle = [&](HWND dialog) {
        fields.push_back(FieldText(dialog));
        after = FileListOf(dialog);
        testkit::KeyPress(VK_ESCAPE);
      };
    };
  };
  PostMessage(frame, WM_COMMAND, kOpenCommandId, 0);
  PumpThroughTheApplicationForTests();
  SetWindowPtr(frame, GWL_WNDPROC, LONG_PTR(g_frameProc));
  EXPECT_TRUE(before.empty());
  // A directory shows the type's pattern there; a pattern lists what it matches.
  EXPECT_EQ(fields, (std::vector<std::string>{"*.ik4", "*.bak"}));
  EXPECT_EQ(after, (std::vector<std::string>{"old.bak", "older.bak"}));
  EXPECT_TRUE(DocumentWindowList().empty());
  // Escape ended the dialog, so neither the directory visited nor the type may have been stored.
  // An Open that succeeds does remember its directory.
  EXPECT_EQ(Profile("InkstraFileDialogs", "LastDir"), "");
  EXPECT_EQ(Profile("InkstraFileDialogs", "LastType"), "");
}

// The drive list is a combo box and the other lists are list boxes, which take different messages
// for the same question, so the control's id selects the pair to use.
std::vector<std::string> EntriesOf(HWND dialog, int id) {
  std::vector<std::string> entries;
  HWND list = GetDlgItem(dialog, id);
  const bool combo = id == dialogs::FILEDLG_DRIVES;
  for (LRESULT i = 0; i < SendMessage(list, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0); ++i) {
    char text[200] = {};
    SendMessage(list, combo ? CB_GETLBTEXT : LB_GETTEXT, i, LPARAM(text));
    entries.push_back(text);
  }
  return entries;
}
std::string PathShown(HWND dialog) {
  char text[100] = {};
  GetDlgItemText(dialog, dialogs::FILEDLG_PATH, text, sizeof text);
  return text;
}

// The directory and drive lists are browsed with the keys: Enter in the directory list
// enters the directory chosen there, and an arrow key on the closed drive list goes to the
// next drive at once.
TEST_F(FileDialogsTest, OpenBrowsesWithTheKeysOfItsDirectoryAndDriveLists) {
  std::filesystem::create_directories(testkit::DriveC("SHOW/ART"));
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("SHOW/ART/KEEP.IK4"), "x"));
  const std::string base = testkit::Home();
  std::filesystem::create_directories(base + "/fixed/pics");
  ASSERT_TRUE(testkit::WriteHostFile(base + "/fixed/ONE.IK4", "x"));
  // The label has a dot, DISK.01, and the drive list is expected to show it without the dot and in
  // lower case, as "f: [disk01]".
  ASSERT_TRUE(testkit::AddDrives("F=" + base + "/fixed,fixed,label=DISK.01\n"));
  foundation::WriteSettingsString(foundation::ProductSettings(), "InkstraFileDialogs", "LastDir",
                                  "c:\\show");
  g_frameProc = WNDPROC(SetWindowPtr(frame, GWL_WNDPROC, LONG_PTR(&IdleFrameProc)));
  std::vector<std::string> directories, drives, entered, files, onF, filesOnF;
  std::string shownInArt, shownOnF;
  g_onIdle = [&](HWND dialog) {
    directories = EntriesOf(dialog, dialogs::FILEDLG_DIRECTORIES);
    drives = EntriesOf(dialog, dialogs::FILEDLG_DRIVES);
    // The list starts on the current directory, show, so one Down reaches art and Enter goes into
    // it.
    SetFocus(GetDlgItem(dialog, dialogs::FILEDLG_DIRECTORIES));
    testkit::KeyPress(VK_DOWN);
    testkit::KeyPress(VK_RETURN);
    g_onIdle = [&](HWND dialog) {
      entered = EntriesOf(dialog, dialogs::FILEDLG_DIRECTORIES);
      files = FileListOf(dialog);
      shownInArt = PathShown(dialog);
      HWND combo = GetDlgItem(dialog, dialogs::FILEDLG_DRIVES);
      SetFocus(combo);
      // Brings the selection to the entry just before F:, however many drives the machine has, so
      // that the single Down below lands on F:. With F: at index 3 it stops at 2, as 2 + 1 < 3 is
      // false. CB_SETCURSEL sends no notification, so the dialog does not visit the drives in
      // between; if F: is absent, CB_FINDSTRING gives -1 and the loop does not run.
      while (SendMessage(combo, CB_GETCURSEL, 0, 0) + 1 <
             SendMessage(combo, CB_FINDSTRING, WPARAM(-1), LPARAM("f:")))
        SendMessage(combo, CB_SETCURSEL, SendMessage(combo, CB_GETCURSEL, 0, 0) + 1, 0);
      testkit::KeyPress(VK_DOWN);
      g_onIdle = [&](HWND dialog) {
        onF = EntriesOf(dialog, dialogs::FILEDLG_DIRECTORIES);
        filesOnF = FileListOf(dialog);
        shownOnF = PathShown(dialog);
        testkit::KeyPress(VK_ESCAPE);
      };
    };
  };
  PostMessage(frame, WM_COMMAND, kOpenCommandId, 0);
  PumpThroughTheApplicationForTests();
  SetWindowPtr(frame, GWL_WNDPROC, LONG_PTR(g_frameProc));
  // An entry is text with fields parted by commas: the name, its depth, a number that changes with
  // the current directory, and the full path. After art is entered, that number goes from 1 to 0
  // for show and from 2 to 1 for art, while the depths stay.
  EXPECT_EQ(directories, (std::vector<std::string>{"c:\\,0,0,c:\\", "show,1,1,c:\\show",
                                                   "art,2,2,c:\\show\\art"}));
  EXPECT_NE(std::find(drives.begin(), drives.end(), "c:,1"), drives.end());
  EXPECT_NE(std::find(drives.begin(), drives.end(), "f: [disk01],1"), drives.end());
  EXPECT_EQ(entered, (std::vector<std::string>{"c:\\,0,0,c:\\", "show,1,0,c:\\show",
                                               "art,2,1,c:\\show\\art"}));
  EXPECT_EQ(shownInArt, "c:\\show\\art");
  EXPECT_EQ(files, (std::vector<std::string>{"keep.ik4"}));
  EXPECT_EQ(shownOnF, "f:\\");
  EXPECT_EQ(onF, (std::vector<std::string>{"f:\\,0,1,f:\\", "pics,1,2,f:\\pics"}));
  EXPECT_EQ(filesOnF, (std::vector<std::string>{"one.ik4"}));
  EXPECT_TRUE(g_asked.empty());
  EXPECT_TRUE(DocumentWindowList().empty());
  // The dialog was left while on F:, so a drive is selected again before other tests run.
  foundation::SelectDrive(2);
}

// Toolbox puts the File flyout's pane onto the toolbox and takes it off again, in Open and
// in Save As; Help opens the program's help.
TEST_F(FileDialogsTest, TheToolboxButtonTogglesTheFilePaneAndHelpOpensTheHelp) {
  ASSERT_TRUE(NewWindow());
  dialogs::CCommandPanel* panel = dialogs::GetCommandPanel();
  ASSERT_NE(panel, nullptr);
  ASSERT_EQ(panel->FindOpenPane(22), -1);
  g_frameProc = WNDPROC(SetWindowPtr(frame, GWL_WNDPROC, LONG_PTR(&IdleFrameProc)));
  // The step below holds references to this round's variables, so the pump in the same round has
  // to run it before they go out of scope.
  for (uint16_t command : {kOpenCommandId, kSaveAsCommandId}) {
    SCOPED_TRACE(command);
    std::vector<int16_t> positions;
    size_t helpCalls = 0;
    UINT helpCommand = 0;
    platform::ClearWinHelpCalls();
    g_onIdle = [&](HWND dialog) {
      // Two clicks: the first puts the pane on, giving a position of 0 or more, and the second
      // takes it off, giving -1. The panel is thus back in its first state when the Save As round
      // begins.
      for (int i = 0; i < 2; ++i) {
        SendMessage(dialog, WM_COMMAND, dialogs::FILEDLG_TOOLBOX,
                    MAKELONG(GetDlgItem(dialog, dialogs::FILEDLG_TOOLBOX), BN_CLICKED));
        positions.push_back(panel->FindOpenPane(22));
      }
      SendMessage(dialog, WM_COMMAND, dialogs::FILEDLG_HELP,
                  MAKELONG(GetDlgItem(dialog, dialogs::FILEDLG_HELP), BN_CLICKED));
      // Copied while the dialog is up, and the first call is read only if there is one, so a Help
      // button that does nothing fails the count below and not the indexing.
      helpCalls = platform::WinHelpCalls().size();
      if (helpCalls) helpCommand = platform::WinHelpCalls()[0].command;
      testkit::KeyPress(VK_ESCAPE);
    };
    PostMessage(frame, WM_COMMAND, command, 0);
    PumpThroughTheApplicationForTests();
    ASSERT_EQ(positions.size(), 2u);
    EXPECT_GE(positions[0], 0);
    EXPECT_EQ(positions[1], -1);
    EXPECT_EQ(helpCalls, 1u);
    // The templates name no topic of their own: the help opens at its contents.
    EXPECT_EQ(helpCommand, UINT(HELP_CONTENTS));
  }
  SetWindowPtr(frame, GWL_WNDPROC, LONG_PTR(g_frameProc));
  EXPECT_TRUE(g_asked.empty());
}

TEST_F(FileDialogsTest, SaveAsRefusesANameOpenInAnotherWindowAndAsksAboutItsOwn) {
  CMDIChildFrame* first = NewWindow();
  ASSERT_TRUE(first);
  // Whatever type was used last, a save starts in 4.1.
  foundation::WriteSettingsString(foundation::ProductSettings(), "InkstraFileDialogs", "LastType",
                                  "All Files");
  Command(kSaveAsCommandId, "c:\\one");
  ASSERT_EQ(first->Document()->Drawing()->FileName(), "C:\\ONE.IK4");
  EXPECT_EQ(Profile("InkstraFileDialogs", "LastType"), "Ornivex Inkstra 4.1 (*.IK4)");
  CMDIChildFrame* second = NewWindow();
  // The comparison is needed because NewWindow returns the last window of the list, which would be
  // `first` again if New had failed.
  ASSERT_TRUE(second && second != first);
  g_asked.clear();
  Command(kSaveAsCommandId, "c:\\one");
  ASSERT_EQ(g_asked.size(), 1u);
  EXPECT_EQ(g_asked[0].text, "A file with that same filename is already open as a drawing.");
  EXPECT_NE(second->Document()->Drawing()->FileName(), "C:\\ONE.IK4");

  // Save As works on the active window, so the first drawing is brought forward. The same typed
  // name now belongs to the drawing being saved, and the refusal turns into an overwrite question.
  SendMessage(GetMainFrame()->m_hWndMDIClient, WM_MDIACTIVATE, WPARAM(first->m_hWnd), 0);
  PumpThroughTheApplicationForTests();
  g_asked.clear();
  g_answer = IDNO;
  Command(kSaveAsCommandId, "c:\\one");
  ASSERT_EQ(g_asked.size(), 1u);
  EXPECT_EQ(g_asked[0].text, "File C:\\ONE.IK4 already exists.  Overwrite?");
  EXPECT_EQ(g_asked[0].style, MB_YESNO | MB_ICONEXCLAMATION);
}

TEST_F(FileDialogsTest, SaveAsKeepsTheDescriptionAndTheSecondTypeSavesIn40) {
  CMDIChildFrame* window = NewWindow();
  ASSERT_TRUE(window);
  g_frameProc = WNDPROC(SetWindowPtr(frame, GWL_WNDPROC, LONG_PTR(&IdleFrameProc)));
  g_onIdle = [](HWND dialog) {
    SendDlgItemMessage(dialog, dialogs::FILEDLG_TYPES, CB_SETCURSEL, 1, 0);
    // CB_SETCURSEL changes the selection without telling the parent, so the notification a user's
    // choice would cause is sent by hand. Without it the dialog would not learn of the new type.
    SendMessage(dialog, WM_COMMAND, dialogs::FILEDLG_TYPES,
                MAKELPARAM(GetDlgItem(dialog, dialogs::FILEDLG_TYPES), CBN_SELCHANGE));
    // Set directly, so it is in place before the dialog handles the keys queued below, whose Enter
    // performs the save.
    SetDlgItemText(dialog, CSaveAsFileDialog::kDescriptionId, "Plans");
    testkit::Chord({VK_CONTROL}, 'A');
    testkit::TypeText("c:\\older");
    testkit::KeyPress(VK_RETURN);
    testkit::KeyPress(VK_ESCAPE);
  };
  PostMessage(frame, WM_COMMAND, kSaveAsCommandId, 0);
  PumpThroughTheApplicationForTests();
  SetWindowPtr(frame, GWL_WNDPROC, LONG_PTR(g_frameProc));
  const document::CDrawing& drawing = *window->Document()->Drawing();
  EXPECT_EQ(drawing.FileName(), "C:\\OLDER.IK4");
  int16_t version = 0;
  EXPECT_TRUE(drawing.Props().GetProperty(document::PROP_FORMAT_VERSION, version));
  EXPECT_EQ(version, 0x0100);
  std::string description;
  EXPECT_TRUE(drawing.Props().GetPropertyText(nativefile::PROP_DESCRIPTION, description));
  EXPECT_EQ(description, "Plans");
  EXPECT_EQ(Profile("InkstraFileDialogs", "LastType"), "Ornivex Inkstra 4.0 (*.IK4)");
}

TEST_F(FileDialogsTest, LockedDialogsOpenWhereTheLastOneEnded) {
  foundation::WriteSettingsString(foundation::ProductSettings(), "Preferences", "LockFileDialogs",
                                  "1");
  // This directory lives in the process and not in the settings, so the test empties it before it
  // starts and again at the end; otherwise a path from one test would decide where another's
  // dialogs open.
  dialogs::SharedLastDirectory().clear();
  CMDIChildFrame* window = NewWindow();
  ASSERT_TRUE(window);
  Command(kSaveAsCommandId, "c:\\kept\\locked");
  ASSERT_EQ(window->Document()->Drawing()->FileName(), "C:\\KEPT\\LOCKED.IK4");
  EXPECT_EQ(dialogs::SharedLastDirectory(), "C:\\KEPT");
  window->Document()->SetModified(0);
  window->Close(0);
  PumpThroughTheApplicationForTests();
  // The dialog's own directory says otherwise; the shared one wins.
  foundation::WriteSettingsString(foundation::ProductSettings(), "InkstraFileDialogs", "LastDir",
                                  "c:\\");
  g_asked.clear();
  Command(kOpenCommandId, "locked");
  EXPECT_TRUE(g_asked.empty());
  ASSERT_EQ(DocumentWindowList().size(), 1u);
  EXPECT_EQ(DocumentWindowList().front()->Document()->Drawing()->FileName(),
            "C:\\KEPT\\LOCKED.IK4");
  dialogs::SharedLastDirectory().clear();
}

// What Open's panes show at one moment.
struct PaneLook {
  std::string date, size, description;
  int crossBlack = 0;  // black pixels of the crossed box's diagonals
  int lightGrey = 0;
  bool shown = false;
};
// Texts come from the controls, but the picture is judged by its pixels on the screen, so the
// dialog is painted first. `shown` needs both panes visible; the pixel counts mean something only
// while they are.
PaneLook LookAtPanes(HWND dialog) {
  PaneLook look;
  char text[128] = {};
  GetDlgItemText(dialog, COpenFileDialog::kDateId, text, sizeof text);
  look.date = text;
  GetDlgItemText(dialog, COpenFileDialog::kSizeId, text, sizeof text);
  look.size = text;
  GetDlgItemText(dialog, COpenFileDialog::kDescriptionId, text, sizeof text);
  look.description = text;
  look.shown = IsWindowVisible(GetDlgItem(dialog, COpenFileDialog::kPreviewPane)) &&
               IsWindowVisible(GetDlgItem(dialog, COpenFileDialog::kDescriptionPane));
  UpdateWindow(dialog);
  RECT r;
  GetWindowRect(GetDlgItem(dialog, COpenFileDialog::kPictureId), &r);
  const platform::RgbImage shot = testkit::ScreenArea(r);
  for (uint32_t pixel : shot.pixels) {
    // The mask drops the top byte, leaving the colour. The comparison adds 1 for a match and 0
    // otherwise.
    look.crossBlack += (pixel & 0xFFFFFF) == 0;
    look.lightGrey += (pixel & 0xFFFFFF) == 0xC0C0C0;
  }
  return look;
}

// The date and size texts of a file as the host sees it.
std::string HostDate(const std::string& dos) {
  struct stat info;
  if (stat(testkit::HostPath(dos).c_str(), &info) != 0) return "?";
  std::tm when = *std::localtime(&info.st_mtime);
  std::string picture;
  foundation::BuildDateTimeFormat(picture);
  char text[64] = {};
  std::strftime(text, sizeof text, picture.c_str(), &when);
  return text;
}
std::string HostSize(const std::string& dos) {
  struct stat info;
  if (stat(testkit::HostPath(dos).c_str(), &info) != 0) return "?";
  return std::to_string(info.st_size) + " bytes";
}

// A click on the dialog's first caption button, where the title bar shows it.
void ClickCaptionButton(HWND dialog) {
  RECT window;
  GetWindowRect(dialog, &window);
  dialogs::CCaptionButton button;
  dialogs::SetCaptionButtonRect(button, 0, DWORD(GetWindowLong(dialog, GWL_STYLE)), window);
  dialogs::UpdateCaptionButtonScreenRect(button, window);
  const RECT& r = button.screenRect;
  testkit::Click((r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

TEST_F(FileDialogsTest, OpenPreviewsTheFilesPassedAndRemembersHiddenPanes) {
  std::filesystem::create_directories(testkit::DriveC("SHOW"));
  // The names fix the order in the list: A_PLANS is first, for Home, and B_JUNK second, for Down.
  // The 13 characters of this text are the "13 bytes" expected later.
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("SHOW/B_JUNK.IK4"), "not a drawing"));
  CMDIChildFrame* window = NewWindow();
  ASSERT_TRUE(window);
  g_frameProc = WNDPROC(SetWindowPtr(frame, GWL_WNDPROC, LONG_PTR(&IdleFrameProc)));
  g_onIdle = [](HWND dialog) {
    SetDlgItemText(dialog, CSaveAsFileDialog::kDescriptionId, "Plans");
    testkit::Chord({VK_CONTROL}, 'A');
    testkit::TypeText("c:\\show\\a_plans");
    testkit::KeyPress(VK_RETURN);
  };
  PostMessage(frame, WM_COMMAND, kSaveAsCommandId, 0);
  PumpThroughTheApplicationForTests();
  ASSERT_TRUE(HostFileExists("C:\\SHOW\\A_PLANS.IK4"));

  // The arrow keys pass both files; then the caption button hides the panes.
  std::vector<PaneLook> looks;
  // One look per idle, each taken before the next key or click is queued: at the opening, on the
  // drawing, on the junk file and after the caption button. Four looks in the end prove that the
  // chain ran through.
  g_onIdle = [&](HWND dialog) {
    looks.push_back(LookAtPanes(dialog));
    SetFocus(GetDlgItem(dialog, dialogs::FILEDLG_FILES));
    testkit::KeyPress(VK_HOME);
    g_onIdle = [&](HWND dialog) {
      looks.push_back(LookAtPanes(dialog));
      testkit::KeyPress(VK_DOWN);
      g_onIdle = [&](HWND dialog) {
        looks.push_back(LookAtPanes(dialog));
        ClickCaptionButton(dialog);
        g_onIdle = [&](HWND dialog) {
          looks.push_back(LookAtPanes(dialog));
          testkit::KeyPress(VK_ESCAPE);
        };
      };
    };
  };
  PostMessage(frame, WM_COMMAND, kOpenCommandId, 0);
  PumpThroughTheApplicationForTests();
  ASSERT_EQ(looks.size(), 4u);
  // Shown from the start, with nothing chosen yet: the crossed box.
  EXPECT_TRUE(looks[0].shown);
  EXPECT_GT(looks[0].crossBlack, 100);
  // The drawing: its thumbnail (no crossed box), its date, size and description.
  EXPECT_TRUE(looks[1].shown);
  EXPECT_EQ(looks[1].date, HostDate("C:\\SHOW\\A_PLANS.IK4"));
  EXPECT_EQ(looks[1].size, HostSize("C:\\SHOW\\A_PLANS.IK4"));
  EXPECT_EQ(looks[1].description, "Plans");
  // The limits leave a gap, over 100 for the crossed box and under 20 without it, so a few dark
  // pixels in the thumbnail do no harm. The grey must also drop below a quarter of the first
  // look's, as the thumbnail covers it.
  EXPECT_LT(looks[1].crossBlack, 20);
  EXPECT_LT(looks[1].lightGrey, looks[0].lightGrey / 4);
  // A file that is no drawing: its date and size, the crossed box, no description.
  EXPECT_EQ(looks[2].date, HostDate("C:\\SHOW\\B_JUNK.IK4"));
  EXPECT_EQ(looks[2].size, "13 bytes");
  EXPECT_EQ(looks[2].description, "");
  EXPECT_GT(looks[2].crossBlack, 100);
  EXPECT_FALSE(looks[3].shown);
  EXPECT_EQ(ReadPanesShown(kOpenPanesKey), 0);

  // Hidden the next time too; Save As keeps its own setting.
  bool openShown = true, saveAsShown = false;
  g_onIdle = [&](HWND dialog) {
    openShown = IsWindowVisible(GetDlgItem(dialog, COpenFileDialog::kPreviewPane));
    testkit::KeyPress(VK_ESCAPE);
  };
  PostMessage(frame, WM_COMMAND, kOpenCommandId, 0);
  PumpThroughTheApplicationForTests();
  g_onIdle = [&](HWND dialog) {
    saveAsShown = IsWindowVisible(GetDlgItem(dialog, CSaveAsFileDialog::kDescriptionPane));
    testkit::KeyPress(VK_ESCAPE);
  };
  PostMessage(frame, WM_COMMAND, kSaveAsCommandId, 0);
  PumpThroughTheApplicationForTests();
  SetWindowPtr(frame, GWL_WNDPROC, LONG_PTR(g_frameProc));
  EXPECT_FALSE(openShown);
  EXPECT_TRUE(saveAsShown);
  EXPECT_EQ(ReadPanesShown(kSaveAsPanesKey), 1);
  // Stored as shown again, so that hiding the panes here does not carry over to a later Open.
  WritePanesShown(kOpenPanesKey, 1);
  EXPECT_TRUE(g_asked.empty());
}

}  // namespace
}  // namespace app
