// The Spelling dialog in the running program over the built US English dictionary: a typed
// text checked from the Text menu's command, the user's answers given with the dialog's
// buttons and lists, the changes made on the drawing with undo, and the dictionaries of the
// options area with the Create Dictionary dialog.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "app/tests/modalsteps.h"
#include "buildpaths/testpaths.h"
#include "document/drawing.h"
#include "foundation/settings.h"
#include "platform/testkit/testkit.h"
#include "spelling/frontend.h"
#include "tools/spellingcheck.h"
#include "tools/tests/texttoolsprogram.h"
#include "ui/spelling/spellingdialogs.h"

namespace spelling {
namespace {

// Runs the Spelling dialog end to end over a real dictionary file, with the drawing's text as
// input. Each test types a text, then hands Check one function per dialog expected. Those
// functions run while the dialog is open, press its controls by message and copy what they see
// into locals, and most expectations are tested after the dialog has closed. The front-end record,
// the dialog state and the installed dialogs are shared by the whole program, so SetUp puts them
// into a known state and TearDown takes them down again.
class SpellingDialogProgram : public tools::testing::TextToolsProgram {
 protected:
  void SetUp() override {
    TextToolsProgram::SetUp();
    std::ifstream in(std::string(SPELLING_DCT_DIR) + "/QLAM9150.DCT", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // A stream that failed to open reads as an empty string without any error, so this is where a
    // missing dictionary shows up. Without it an empty file would be copied and the tests would
    // fail later for no clear reason.
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("WINDOWS/QLAM9150.DCT"), bytes));
    ResetSpellingFrontEnd();
    tools::SpellingDialogState& state = tools::GetSpellingDialogState();
    // These options live in shared state that outlasts a dialog, so a test that follows another
    // must not inherit them.
    state.skipCapitals = state.skipDigits = false;
    InstallSpellingDialogs();
    // The dialog's side of the check, as the program's start installs it.
    tools::ToolUpcalls calls = tools::GetToolUpcalls();
    // The calls are added to a copy of the table in force, so its other entries stay as they are.
    // The scoped object then puts the enlarged table in place for the length of the test.
    AddSpellingDialogCalls(calls);
    dialogCalls = std::make_unique<tools::CScopedToolUpcalls>(calls);
    steps = std::make_unique<app::test::CModalSteps>(frame);
  }
  void TearDown() override {
    // Taken down in the reverse order of SetUp: the table must stop serving the dialog's calls
    // before the dialogs behind them are removed.
    steps.reset();
    dialogCalls.reset();
    RemoveSpellingDialogs();
    TextToolsProgram::TearDown();
    ResetSpellingFrontEnd();
  }
  // A text typed and left, so that it is the selected symbol the check goes through.
  void TypeText(const std::string& text) {
    StartTyping();
    Type(text);
    Leave();
  }
  static HWND Item(HWND dialog, uint16_t id) { return GetDlgItem(dialog, id); }
  // Uses the 16-bit layout of WM_COMMAND: the control's id alone in wParam, its window in the low
  // word of lParam and the notification code in the high word. SendMessage returns only after the
  // dialog has handled the click, so a test can read the next word straight after a press.
  static void Press(HWND dialog, uint16_t id) {
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(Item(dialog, id), BN_CLICKED));
  }
  // Needed after LB_SETCURSEL, CB_SETCURSEL and the like: a selection made by message does not
  // notify the parent, so the dialog would not learn of it.
  static void Notify(HWND dialog, uint16_t id, uint16_t code) {
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(Item(dialog, id), code));
  }
  static std::string Text(HWND dialog, uint16_t id) {
    char text[256] = {};
    GetDlgItemText(dialog, id, text, sizeof text);
    return text;
  }
  static bool Enabled(HWND dialog, uint16_t id) { return IsWindowEnabled(GetDlgItem(dialog, id)); }
  // List boxes and combo boxes have separate message numbers, hence the flag. An error count of -1
  // skips the loop and gives an empty vector.
  static std::vector<std::string> Items(HWND dialog, uint16_t id, bool combo) {
    const HWND list = Item(dialog, id);
    std::vector<std::string> out;
    const LRESULT n = SendMessage(list, combo ? CB_GETCOUNT : LB_GETCOUNT, 0, 0);
    for (LRESULT i = 0; i < n; ++i) {
      char text[128] = {};
      SendMessage(list, combo ? CB_GETLBTEXT : LB_GETTEXT, WPARAM(i), LPARAM(text));
      out.emplace_back(text);
    }
    return out;
  }
  // With nothing selected the index is CB_ERR, the text request fails and the zeroed buffer yields
  // an empty string.
  static std::string Selected(HWND dialog, uint16_t id) {
    const HWND combo = Item(dialog, id);
    char text[128] = {};
    SendMessage(combo, CB_GETLBTEXT, WPARAM(SendMessage(combo, CB_GETCURSEL, 0, 0)), LPARAM(text));
    return text;
  }
  // The checker holding the words passes into the drawing, which is then written under its own
  // file name. An empty word list still makes a readable dictionary. A failed ASSERT here leaves
  // only this helper; the calling test goes on with the failure recorded.
  static void WriteDictionary(const char* name, const std::vector<std::string>& words) {
    document::CDrawing drawing;
    auto checker = std::make_unique<CSpellChecker>(SPELLING_LIST_SIZE);
    for (const std::string& w : words) checker->AddWord(w.c_str(), WordAttributes{});
    ASSERT_TRUE(drawing.AppendPart(std::move(checker)));
    drawing.SetFileName(name);
    ASSERT_EQ(WriteDictionaryFile("C:\\WINDOWS\\", drawing), 1);
  }
  // The command as the Text menu sends it, with a step for each dialog it runs.
  bool Check(std::vector<std::function<void(HWND)>> dialogSteps) {
    const bool ran = steps->Run(kSpellingCommand, std::move(dialogSteps));
    Settle();
    return ran;
  }
  std::unique_ptr<app::test::CModalSteps> steps;
  std::unique_ptr<tools::CScopedToolUpcalls> dialogCalls;
};

TEST_F(SpellingDialogProgram, TheFirstShowFindsTheFirstWordAndTheSuggestionsFillTheField) {
  TypeText("Teh text is wrng");
  EXPECT_FALSE(Grey(kSpellingCommand));
  std::string word;
  std::vector<std::string> suggestions;
  bool filled = false, emptied = false;
  // The starting values fail the comparison below by themselves (0 against 1 + 2), so a step that
  // never ran cannot pass.
  int wordRoom = 0, wordHeight = 1;
  ASSERT_TRUE(Check({[&](HWND dialog) {
    word = Text(dialog, SPD_WORD);
    // The word shows whole, its descenders too.
    const HWND field = Item(dialog, SPD_WORD);
    RECT client;
    GetClientRect(field, &client);
    wordRoom = client.bottom;
    HDC dc = GetDC(field);
    // A fresh device context carries the system font, so the field's own font must be selected
    // before measuring. The old one goes back before the context is released.
    HGDIOBJ old = SelectObject(dc, HGDIOBJ(SendMessage(field, WM_GETFONT, 0, 0)));
    TEXTMETRIC metrics{};
    GetTextMetrics(dc, &metrics);
    wordHeight = metrics.tmHeight;
    SelectObject(dc, old);
    ReleaseDC(field, dc);
    suggestions = Items(dialog, SPD_SUGGESTIONS, false);
    // The next lines use entry 1, so two are required. The ASSERT leaves only the lambda; filled
    // and emptied then stay false and fail below.
    ASSERT_GE(suggestions.size(), 2u);
    // The second entry is chosen, so a field that merely held the first suggestion would not pass.
    SendDlgItemMessage(dialog, SPD_SUGGESTIONS, LB_SETCURSEL, 1, 0);
    Notify(dialog, SPD_SUGGESTIONS, LBN_SELCHANGE);
    filled = Text(dialog, SPD_REPLACEMENT) == suggestions[1] && Enabled(dialog, SPD_CHANGE) &&
             Enabled(dialog, SPD_CHANGE_ALL);
    SetDlgItemText(dialog, SPD_REPLACEMENT, "");
    Notify(dialog, SPD_REPLACEMENT, EN_CHANGE);
    emptied = !Enabled(dialog, SPD_CHANGE) && !Enabled(dialog, SPD_CHANGE_ALL);
    Press(dialog, SPD_CLOSE);
  }}));
  EXPECT_EQ(word, "Teh");
  // Two pixels beyond the font's full height are required: a font 16 high needs a client area of
  // at least 18.
  EXPECT_GE(wordRoom, wordHeight + 2);
  EXPECT_NE(std::find(suggestions.begin(), suggestions.end(), "The"), suggestions.end());
  EXPECT_TRUE(filled);
  EXPECT_TRUE(emptied);
  // Close handed the task its stop: the check ended and nothing changed.
  EXPECT_EQ(tools::GetSpellingDialogState().task.task, nullptr);
  EXPECT_EQ(GetSpellingFrontEnd().lastAction, SPD_CLOSE);
  EXPECT_EQ(steps->Messages(), (std::vector<std::string>{"Spelling Check Complete."}));
  EXPECT_EQ(EditedText(), "Teh text is wrng");
}

TEST_F(SpellingDialogProgram, ChangeAndChangeAllEditTheDrawingInOneUndoStep) {
  TypeText("Ths wrng and wrng");
  // Counted after the typing, so that only the steps the check adds are compared.
  const int16_t before = History().Steps();
  // Refuses the question whether the rest of the drawing follows; the check then ends and the
  // dialog closes by itself, which is why the step presses no Close.
  steps->Answers() = {IDNO};
  std::vector<std::string> shown;
  ASSERT_TRUE(Check({[&](HWND dialog) {
    shown.push_back(Text(dialog, SPD_WORD));
    SetDlgItemText(dialog, SPD_REPLACEMENT, "This");
    Press(dialog, SPD_CHANGE);
    shown.push_back(Text(dialog, SPD_WORD));
    SetDlgItemText(dialog, SPD_REPLACEMENT, "wrong");
    Press(dialog, SPD_CHANGE_ALL);
  }}));
  // The second wrng was changed without being shown, then the question and the end.
  EXPECT_EQ(shown, (std::vector<std::string>{"Ths", "wrng"}));
  EXPECT_EQ(steps->Messages(), (std::vector<std::string>{"Continue to check entire document?",
                                                         "Spelling Check Complete."}));
  EXPECT_EQ(EditedText(), "This wrong and wrong");
  // Three words were replaced, one by Change and two by Change All, yet the count rises by one, so
  // a single undo restores them all.
  EXPECT_EQ(History().Steps(), before + 1);
  Command(512);
  EXPECT_EQ(EditedText(), "Ths wrng and wrng");
}

TEST_F(SpellingDialogProgram, AddPutsTheWordIntoTheChosenDictionary) {
  WriteDictionary("USER1.PD", {"Inkstra"});
  TypeText("Ths Inkstra wrng");
  steps->Answers() = {IDNO};
  std::vector<std::string> shown, addTo, custom;
  std::string selected;
  ASSERT_TRUE(Check({[&](HWND dialog) {
    // Both lists are read before Use is pressed, as the baseline for the comparison after it.
    addTo = Items(dialog, SPD_ADD_TO, true);
    custom = Items(dialog, SPD_CUSTOM, false);
    selected = Selected(dialog, SPD_ADD_TO);
    // Use for a name the list has only selects it; its words join the check.
    SendMessage(Item(dialog, SPD_CUSTOM), LB_SELECTSTRING, WPARAM(-1), LPARAM("USER1.PD"));
    Press(dialog, SPD_USE);
    EXPECT_EQ(Items(dialog, SPD_ADD_TO, true), addTo);
    EXPECT_EQ(Selected(dialog, SPD_ADD_TO), "USER1.PD");
    shown.push_back(Text(dialog, SPD_WORD));
    // Ths goes into USER1.PD, which Use has just made the receiving dictionary, and the check
    // resumes. It passes Inkstra, now known, and stops at wrng.
    Press(dialog, SPD_ADD);
    shown.push_back(Text(dialog, SPD_WORD));
    Press(dialog, SPD_IGNORE);
  }}));
  EXPECT_EQ(addTo, (std::vector<std::string>{"USER1.PD", "USERDICT.PD"}));
  EXPECT_EQ(custom, (std::vector<std::string>{"USER1.PD"}));
  EXPECT_EQ(selected, "USERDICT.PD");
  // Inkstra was known from the first Use on: only the two misspellings were shown.
  EXPECT_EQ(shown, (std::vector<std::string>{"Ths", "wrng"}));
  SpellingFrontEnd& record = GetSpellingFrontEnd();
  ASSERT_NE(record.userDrawing, nullptr);
  EXPECT_EQ(record.userDrawing->FileName(), "USER1.PD");
  // Read from disk into a fresh drawing, so the result does not depend on what the front end holds
  // in memory.
  document::CDrawing reread;
  reread.SetFileName("USER1.PD");
  ASSERT_EQ(ReadDictionaryFile(record.dictionaryDirectory, reread), 1);
  EXPECT_EQ(EditedText(), "Ths Inkstra wrng");
}

TEST_F(SpellingDialogProgram, ADamagedDictionaryIsRefusedAndTheChoiceStays) {
  // Written in small letters: the list shows it in capitals all the same.
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("WINDOWS/broken.pd"), "not a dictionary"));
  TypeText("wrng");
  std::string selected;
  ASSERT_TRUE(Check({[&](HWND dialog) {
    const HWND addTo = Item(dialog, SPD_ADD_TO);
    // This search ignores case and would find the entry in small letters too; the capitals are
    // compared in the message text below.
    const LRESULT at = SendMessage(addTo, CB_FINDSTRINGEXACT, WPARAM(-1), LPARAM("BROKEN.PD"));
    EXPECT_GE(at, 0);
    SendMessage(addTo, CB_SETCURSEL, WPARAM(at), 0);
    Notify(dialog, SPD_ADD_TO, CBN_SELCHANGE);
    selected = Selected(dialog, SPD_ADD_TO);
    Press(dialog, SPD_CLOSE);
  }}));
  EXPECT_EQ(selected, "USERDICT.PD");
  // The refusal comes while the check is still stopped at its word, so it is the first message,
  // ahead of the one that ends the check.
  ASSERT_FALSE(steps->Messages().empty());
  EXPECT_NE(steps->Messages().front().find("BROKEN.PD cannot be read"), std::string::npos);
  EXPECT_EQ(GetSpellingFrontEnd().userDrawing->FileName(), "USERDICT.PD");
}

TEST_F(SpellingDialogProgram, CreateNamesAndMakesANewDictionary) {
  WriteDictionary("USER1.PD", {});
  WriteDictionary("USER2.PD", {});
  TypeText("wrng");
  struct Case {
    const char* typed;
    // The typed name is cut at the space in the first case and after eight characters in the
    // second, and the file name is in capitals.
    const char* file;
  } cases[] = {{"my dict", "MY.PD"}, {"verylongname", "VERYLONG.PD"}};
  for (const Case& c : cases) {
    std::string proposed, selected, shownName;
    // The Create dialog runs inside the Spelling dialog's step.
    ASSERT_TRUE(Check({[&](HWND dialog) {
                         // Does not return until the Create dialog, driven by the second step, has
                         // ended, so the selection read next already shows the new name.
                         Press(dialog, SPD_CREATE);
                         selected = Selected(dialog, SPD_ADD_TO);
                         Press(dialog, SPD_CLOSE);
                       },
                       [&](HWND create) {
                         proposed = Text(create, kDictionaryNameEdit);
                         SetDlgItemText(create, kDictionaryNameEdit, c.typed);
                         Press(create, IDOK);
                       }}))
        << c.typed;
    // user1 and user2 are taken by the files written above. MY.PD, made in the first round, does
    // not begin with user3, so the second round proposes the same name.
    EXPECT_EQ(proposed, "user3") << c.typed;
    EXPECT_EQ(selected, c.file);
    EXPECT_TRUE(std::filesystem::exists(testkit::DriveC(std::string("WINDOWS/") + c.file)));
  }
  // An existing name and a name of no letters leave the dialog open.
  for (const char* typed : {"user1", "#x"}) {
    bool open = false;
    ASSERT_TRUE(Check({[&](HWND dialog) {
                         // One options button however often the dialog ran.
                         EXPECT_EQ(GetSpellingDialog()->CaptionButtons().size(), 1u);
                         Press(dialog, SPD_CREATE);
                         Press(dialog, SPD_CLOSE);
                       },
                       [&](HWND create) {
                         SetDlgItemText(create, kDictionaryNameEdit, typed);
                         Press(create, IDOK);
                         open = IsWindow(create) && IsWindowVisible(create);
                       }}))
        << typed;
    EXPECT_TRUE(open) << typed;
  }
}

TEST_F(SpellingDialogProgram, TheOptionsAreaShowsAndHides) {
  TypeText("wrng");
  LONG closed = 0, opened = 0, again = 0;
  bool shown = false;
  ASSERT_TRUE(Check({[&](HWND dialog) {
    RECT r;
    GetWindowRect(dialog, &r);
    closed = r.bottom - r.top;
    Press(dialog, SPD_TOGGLE_OPTIONS);
    GetWindowRect(dialog, &r);
    opened = r.bottom - r.top;
    shown = IsWindowVisible(GetDlgItem(dialog, SPD_ADD_TO)) &&
            IsWindowVisible(GetDlgItem(dialog, SPD_CREATE));
    // The second press must bring back exactly the first height; a resize that drifted by a pixel
    // would show here.
    Press(dialog, SPD_TOGGLE_OPTIONS);
    GetWindowRect(dialog, &r);
    again = r.bottom - r.top;
    Press(dialog, SPD_CLOSE);
  }}));
  EXPECT_TRUE(shown);
  EXPECT_GT(opened, closed);
  EXPECT_EQ(again, closed);
}

TEST_F(SpellingDialogProgram, ACheckThatCannotStartShowsNoDialog) {
  TypeText("wrng");
  ASSERT_TRUE(
      foundation::WriteSettingsString(foundation::SharedSettings(), "Spelling", "Language", "2"));
  // The Language entry selects the entry named 2, and its value is nothing the check can start
  // from.
  ASSERT_TRUE(
      foundation::WriteSettingsString(foundation::SharedSettings(), "Spelling", "2", "broken"));
  bool shown = false;
  // The step must not be called at all: the failed start is reported by a message before any
  // dialog runs.
  EXPECT_FALSE(Check({[&](HWND) { shown = true; }}));
  EXPECT_FALSE(shown);
  EXPECT_EQ(steps->Messages(), (std::vector<std::string>{"Spelling Check out of memory!"}));
}

TEST_F(SpellingDialogProgram, Screenshot) {
  TypeText("Teh");
  // An empty string means the picture matches, so the start value must be something else for a
  // step that never ran to fail.
  std::string picture = "not shown";
  ASSERT_TRUE(Check({[&](HWND dialog) {
    EXPECT_EQ(Items(dialog, SPD_SUGGESTIONS, false).size(), 3u);
    Press(dialog, SPD_TOGGLE_OPTIONS);
    RECT r;
    // Measured after the toggle, since opening the options changes the window's height.
    GetWindowRect(dialog, &r);
    picture = testkit::CompareWithReference(testkit::ScreenArea(r),
                                            INKSTRA_TEST_DATA + "/spelling/spellingdialog.png");
    Press(dialog, SPD_CLOSE);
  }}));
  EXPECT_EQ(picture, "");
}

}  // namespace
}  // namespace spelling
