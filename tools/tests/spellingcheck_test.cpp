// The spelling check of text in the running program: a text typed with the Text tool, checked
// at a caret, over a selected range, as a selected symbol and with the whole drawing, with
// the dialog's side played by the test; and the word handler's choices on a styled text.
#include "tools/spellingcheck.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <iterator>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "app/arrangecommands.h"
#include "app/editcommands.h"
#include "buildpaths/testpaths.h"
#include "document/metafilesymbol.h"
#include "document/textsymbol.h"
#include "foundation/upcalls.h"
#include "platform/testkit/testkit.h"
#include "text/editselection.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "textengine/textlayout.h"
#include "textengine/upcalls.h"
#include "tools/tests/texttoolsprogram.h"
#include "tools/upcalls.h"

namespace tools {
namespace {

using spelling::SpellingFrontEnd;

// The words the stand-in dictionary does not know.
const std::set<std::string>& Unknown() {
  static const std::set<std::string> words{"Ths", "wrng", "tset", "teh"};
  return words;
}

// A word walk over the stand-in dictionary, cut as the speller's walk cuts words.
int16_t FakeWalk(textengine::CStyledString& text, textengine::WordHandlerFn handler, void* state,
                 void*) {
  int32_t at = 0;
  while (at < text.Length()) {
    if (!std::isalnum(static_cast<unsigned char>(text.Text()[at]))) {
      ++at;
      continue;
    }
    int32_t end = at;
    while (end < text.Length() && std::isalnum(static_cast<unsigned char>(text.Text()[end]))) ++end;
    const std::string word(text.Text() + at, size_t(end - at));
    if (!Unknown().count(word)) {
      at = end;
      continue;
    }
    const int32_t before = text.Length();
    if (!handler(word.c_str(), int32_t(word.size()), at, end, state)) return 0;
    at = std::max(at + 1, end + (text.Length() - before));
  }
  return 1;
}

// The dialog's part: each shown word answered from the table (Ignore for any other).
std::map<std::string, std::pair<uint16_t, std::string>>& Answers() {
  static std::map<std::string, std::pair<uint16_t, std::string>> answers;
  return answers;
}
std::vector<std::string>& Shown() {
  static std::vector<std::string> shown;
  return shown;
}
void ShowWord(SpellingFrontEnd& record, SpellingDialogState& state) {
  Shown().push_back(state.word);
  auto it = Answers().find(state.word);
  record.lastAction = it == Answers().end() ? uint16_t(SPELL_IGNORE) : it->second.first;
  if (it != Answers().end()) state.replacement = it->second.second;
  record.flagsA |= spelling::SPFA_ACTION;
}
uint16_t g_continue = IDNO;
void AskContinue(SpellingFrontEnd& record) {
  record.answer = g_continue;
  record.flagsB |= spelling::SPFB_ANSWERED;
}

class SpellingProgram : public testing::TextToolsProgram {
 protected:
  void SetUp() override {
    TextToolsProgram::SetUp();
    textengine::TextEngineUpcalls calls = textengine::GetTextEngineUpcalls();
    calls.walkWords = &FakeWalk;
    m_walk = std::make_unique<textengine::CScopedTextEngineUpcalls>(calls);
    ToolUpcalls dialog;
    dialog.showSpellingWord = &ShowWord;
    dialog.askSpellingContinue = &AskContinue;
    SetToolUpcalls(dialog);
    Answers().clear();
    Shown().clear();
    g_continue = IDNO;
    SpellingDialogState& state = GetSpellingDialogState();
    state.skipCapitals = state.skipDigits = false;
    SpellingFrontEnd& record = spelling::GetSpellingFrontEnd();
    record.changedWords.clear();
    record.replacements.clear();
    record.flagsA = record.flagsB = 0;
    record.endMessage = record.endMessageHelp = 0;
  }
  void TearDown() override {
    SetToolUpcalls({});
    m_walk.reset();
    TextToolsProgram::TearDown();
  }
  static SpellingFrontEnd& Record() { return spelling::GetSpellingFrontEnd(); }
  std::unique_ptr<textengine::CScopedTextEngineUpcalls> m_walk;
};

TEST_F(SpellingProgram, ACaretChecksTheWholeTextAndEndsAtItsStart) {
  StartTyping();
  Type("Ths is wrng");
  Answers()["Ths"] = {SPELL_CHANGE, "This"};
  Answers()["wrng"] = {SPELL_CHANGE, "wrong"};
  const int before = Records(kUndoSpellCheck);
  SpellCheckEditedText(Record());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"Ths", "wrng"}));
  EXPECT_EQ(EditedText(), "This is wrong");
  EXPECT_EQ(Records(kUndoSpellCheck), before + 1);
  const textengine::TextSelection* caret = ProgramPlainTextTool()->Editor()->Layout()->m_selection;
  ASSERT_NE(caret, nullptr);
  EXPECT_EQ(caret->start.index, 0);
  EXPECT_EQ(caret->end.index, 0);
  // While a text is edited the check ends after it.
  EXPECT_EQ(Record().endMessage, kSpellingCompleteMessage);
  EXPECT_TRUE(Record().flagsA & spelling::SPFA_FINISHED);
}

TEST_F(SpellingProgram, ARangeChecksOnlyItsWordsAndNoChangeRecordsNothing) {
  StartTyping();
  Type("Ths is wrng");
  // Shift+Left seven times: "is wrng" is selected.
  for (int i = 0; i < 7; ++i) {
    testkit::Chord({VK_SHIFT}, VK_LEFT);
    app::PumpThroughTheProgram();
  }
  Wait();
  ASSERT_FALSE(text::EditorHasCaretOnly(*ProgramPlainTextTool()->Editor()));
  const int before = Records(kUndoSpellCheck);
  SpellCheckEditedText(Record());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"wrng"}));
  EXPECT_EQ(EditedText(), "Ths is wrng");
  EXPECT_EQ(Records(kUndoSpellCheck), before);
  // Changed, the range's word alone changes.
  Shown().clear();
  Answers()["wrng"] = {SPELL_CHANGE, "wrong"};
  SpellCheckEditedText(Record());
  EXPECT_EQ(EditedText(), "Ths is wrong");
  EXPECT_EQ(Records(kUndoSpellCheck), before + 1);
}

TEST_F(SpellingProgram, ASelectedTextThenNoToTheQuestionEndsTheCheck) {
  StartTyping();
  Type("teh tset");
  Leave();
  ASSERT_EQ(Layer().GetCount(), 1);
  Answers()["teh"] = {SPELL_CHANGE, "the"};
  SpellCheckEditedText(Record());
  EXPECT_EQ(EditedText(), "the tset");
  EXPECT_EQ(Records(kUndoSpellCheck), 1);
  EXPECT_EQ(Record().endMessage, kSpellingCompleteMessage);
  EXPECT_NE(Record().endMessageHelp, kWholeDrawingDetail);
  Command(app::EDIT_UNDO);
  EXPECT_EQ(EditedText(), "teh tset");
}

TEST_F(SpellingProgram, YesGoesOnWithEveryTextOfTheDrawing) {
  StartTyping(60, 60);
  Type("teh");
  Leave();
  StartTyping(60, 200);
  Type("tset");
  Leave();
  g_continue = IDYES;
  SpellCheckEditedText(Record());
  // The selected text first, then every text of the drawing (the selected one again).
  EXPECT_EQ(Shown(), (std::vector<std::string>{"tset", "teh", "tset"}));
  EXPECT_EQ(Record().endMessageHelp, kWholeDrawingDetail);
  EXPECT_EQ(Records(kUndoSpellCheck), 0);
}

// The texts of a grouped picture, in their order.
std::vector<std::string> PictureTexts(const document::CSymbol* picture) {
  std::vector<std::string> out;
  const auto* members = document::GetGroupMembers(picture);
  if (!members) return out;
  using List = document::SharedList<document::CSymbol>;
  for (auto pos = members->GetHeadPosition(); pos; pos = List::Next(pos)) {
    const auto* symbol = dynamic_cast<const document::CTextSymbol*>(List::GetAt(pos));
    const text::CTextBlock* block = symbol ? text::AsTextBlock(symbol->Block()) : nullptr;
    std::string content;
    if (block) text::GetSymbolPlainText(block->Layout(), content, block->Record());
    while (!content.empty() && (content.back() == '\r' || content.back() == 18)) content.pop_back();
    out.push_back(content);
  }
  return out;
}

// The texts of a selected picture are checked one by one; a change is one undo step that puts
// the picture back as it was.
TEST_F(SpellingProgram, TheTextsOfASelectedPictureAreCheckedOneByOne) {
  StartTyping(60, 60);
  Type("teh");
  Leave();
  StartTyping(60, 200);
  Type("tset");
  Leave();
  Command(app::EDIT_SELECT_ALL);
  Command(app::EDIT_GROUP);
  ASSERT_EQ(Layer().GetCount(), 1);
  ASSERT_EQ(Layer().GetHeadPosition()->data->Type(), document::SYMTYPE_METAFILE);
  const std::vector<std::string> before = PictureTexts(Layer().GetHeadPosition()->data.Get());
  ASSERT_EQ(before.size(), 2u);
  Answers()["teh"] = {SPELL_CHANGE, "the"};
  SpellCheckEditedText(Record());
  EXPECT_EQ(Shown().size(), 2u);
  std::vector<std::string> after = before;
  for (std::string& t : after)
    if (t == "teh") t = "the";
  EXPECT_EQ(PictureTexts(Layer().GetHeadPosition()->data.Get()), after);
  EXPECT_EQ(Records(kUndoSpellCheck), 1);
  // The selection holds the checked picture.
  EXPECT_EQ(document::GetFirst(framework::GetActiveToolView()->selection),
            Layer().GetHeadPosition()->data.Get());
  Command(app::EDIT_UNDO);
  EXPECT_EQ(PictureTexts(Layer().GetHeadPosition()->data.Get()), before);
}

// Without a selection the whole drawing is checked, the picture's texts among it.
TEST_F(SpellingProgram, TheWholeDrawingChecksTheTextsOfItsPictures) {
  StartTyping(60, 60);
  Type("teh");
  Leave();
  StartTyping(60, 200);
  Type("good");
  Leave();
  Command(app::EDIT_SELECT_ALL);
  Command(app::EDIT_GROUP);
  ASSERT_EQ(Layer().GetCount(), 1);
  ASSERT_EQ(Layer().GetHeadPosition()->data->Type(), document::SYMTYPE_METAFILE);
  const std::vector<std::string> before = PictureTexts(Layer().GetHeadPosition()->data.Get());
  std::vector<std::string> after = before;
  for (std::string& t : after)
    if (t == "teh") t = "the";
  framework::CToolView* view = framework::GetActiveToolView();
  view->selection.Clear();
  view->selection.Commit();
  Answers()["teh"] = {SPELL_CHANGE, "the"};
  SpellCheckEditedText(Record());
  EXPECT_NE(after, before);
  EXPECT_EQ(PictureTexts(Layer().GetHeadPosition()->data.Get()), after);
  EXPECT_EQ(Records(kUndoSpellCheck), 1);
  Command(app::EDIT_UNDO);
  EXPECT_EQ(PictureTexts(Layer().GetHeadPosition()->data.Get()), before);
}

// Two texts joined into one compound shape (Connect), then a copy of it, which shares the
// members. Checking the selected copy changes its own texts only, in one undo step; checking
// the whole drawing afterwards reaches the original's.
TEST_F(SpellingProgram, TheTextsOfACompoundShapeAreCheckedInItsOwnCopy) {
  StartTyping(60, 60);
  Type("teh");
  Leave();
  StartTyping(60, 200);
  Type("good");
  Leave();
  Command(app::EDIT_SELECT_ALL);
  Command(app::EDIT_CONNECT_CLOSED);
  ASSERT_EQ(Layer().GetCount(), 1);
  const document::CSymbol* original = Layer().GetHeadPosition()->data.Get();
  ASSERT_EQ(original->Type(), document::SYMTYPE_GROUP);
  const std::vector<std::string> before = PictureTexts(original);
  ASSERT_EQ(before.size(), 2u);
  framework::CToolView* view = framework::GetActiveToolView();
  ASSERT_EQ(app::DuplicateSelection(*view, 10, 10), 1);
  ASSERT_EQ(Layer().GetCount(), 2);
  const document::CSymbol* copy = document::GetFirst(view->selection);
  ASSERT_NE(copy, original);
  std::vector<std::string> after = before;
  for (std::string& t : after)
    if (t == "teh") t = "the";
  Answers()["teh"] = {SPELL_CHANGE, "the"};
  g_continue = IDNO;
  SpellCheckEditedText(Record());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"teh"}));
  const document::CSymbol* checked = document::GetFirst(view->selection);
  EXPECT_EQ(PictureTexts(checked), after);
  EXPECT_EQ(PictureTexts(original), before);
  EXPECT_EQ(Records(kUndoSpellCheck), 1);
  Command(app::EDIT_UNDO);
  EXPECT_EQ(PictureTexts(document::GetFirst(view->selection)), before);
  // Without a selection both copies are checked.
  view->selection.Clear();
  view->selection.Commit();
  Shown().clear();
  SpellCheckEditedText(Record());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"teh", "teh"}));
  for (auto* n = Layer().GetHeadPosition(); n; n = document::SymbolList::Next(n))
    EXPECT_EQ(PictureTexts(n->data.Get()), after);
  Command(app::EDIT_UNDO);
  for (auto* n = Layer().GetHeadPosition(); n; n = document::SymbolList::Next(n))
    EXPECT_EQ(PictureTexts(n->data.Get()), before);
}

// A dialog that shows the word but never answers, or is gone: the wait gives up and the
// check stops instead of waiting for ever.
void NeverAnswer(SpellingFrontEnd&, SpellingDialogState& state) {
  Shown().push_back(state.word);
}
bool DialogGone() {
  return false;
}

TEST_F(SpellingProgram, AWaitWithoutAnAnswerStopsTheCheck) {
  StartTyping();
  Type("teh tset");
  ToolUpcalls dialog;
  dialog.showSpellingWord = &NeverAnswer;
  dialog.askSpellingContinue = &AskContinue;
  SetToolUpcalls(dialog);
  SpellCheckEditedText(Record());
  EXPECT_EQ(Shown(), (std::vector<std::string>{"teh"}));
  EXPECT_EQ(Record().endMessage, kSpellingCompleteMessage);
  dialog.spellingDialogOpen = &DialogGone;
  SetToolUpcalls(dialog);
  Shown().clear();
  textengine::CStyledString styled;
  ASSERT_EQ(textengine::InitStyledString(styled, "teh", 3), 0);
  GetSpellingDialogState().text = &styled;
  EXPECT_EQ(CheckSpellingWord("teh", {}, 0, 3, Record()), 0);
  GetSpellingDialogState().text = nullptr;
  EXPECT_EQ(EditedText(), "teh tset");
}

std::vector<std::string>& Messages() {
  static std::vector<std::string> messages;
  return messages;
}
int16_t KeepMessage(const char* text, int16_t, uint16_t, HWND) {
  Messages().push_back(text ? text : "");
  return IDNO;
}

// The command with the program's own speller, the US English dictionary and no dialog.
class SpellingCommandProgram : public testing::TextToolsProgram {
 protected:
  void SetUp() override {
    TextToolsProgram::SetUp();
    std::ifstream in(std::string(SPELLING_DCT_DIR) + "/QLAM9150.DCT", std::ios::binary);
    const std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(bytes.empty());
    ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("WINDOWS/QLAM9150.DCT"), bytes));
    spelling::ResetSpellingFrontEnd();
    foundation::Upcalls calls = foundation::GetUpcalls();
    calls.messageBox = &KeepMessage;
    m_messages = std::make_unique<foundation::CScopedUpcalls>(calls);
    Messages().clear();
  }
  void TearDown() override {
    m_messages.reset();
    TextToolsProgram::TearDown();
    spelling::ResetSpellingFrontEnd();
  }
  std::unique_ptr<foundation::CScopedUpcalls> m_messages;
};

TEST_F(SpellingCommandProgram, TheCommandChecksTheSelectedTextInTheBackground) {
  StartTyping();
  Type("Ths text is wrng");
  Leave();
  Command(329);
  // The task ran: the two words went to the dialog's side, the question was answered No and
  // the end message shown.
  EXPECT_EQ(GetSpellingDialogState().reported, (std::vector<std::string>{"Ths", "wrng"}));
  EXPECT_EQ(Messages(), (std::vector<std::string>{"Continue to check entire document?",
                                                  "Spelling Check Complete."}));
  EXPECT_EQ(GetSpellingDialogState().task.task, nullptr);
  EXPECT_TRUE(spelling::GetSpellingFrontEnd().flagsA & spelling::SPFA_FINISHED);
  EXPECT_EQ(EditedText(), "Ths text is wrng");
}

TEST_F(SpellingCommandProgram, IgnoreAllLetsLaterOccurrencesPass) {
  StartTyping();
  Type("Ths and Ths wrng");
  Leave();
  ToolUpcalls dialog;
  dialog.showSpellingWord = [](SpellingFrontEnd& record, SpellingDialogState& state) {
    state.reported.push_back(state.word);
    record.lastAction = state.word == "Ths" ? uint16_t(SPELL_IGNORE_ALL) : uint16_t(SPELL_IGNORE);
    record.flagsA |= spelling::SPFA_ACTION;
  };
  SetToolUpcalls(dialog);
  Command(329);
  SetToolUpcalls({});
  EXPECT_EQ(GetSpellingDialogState().reported, (std::vector<std::string>{"Ths", "wrng"}));
}

TEST_F(SpellingProgram, TheWordHandlerSkipsChangesAllAndKeepsRuns) {
  SpellingDialogState& state = GetSpellingDialogState();
  graphics::FontRecord plain{}, bold{};
  bold.weight = 700;
  textengine::CStyledString styled;
  const std::string chars = "AB12 teh teh";
  ASSERT_EQ(textengine::InitStyledString(styled, chars.c_str(), int32_t(chars.size())), 0);
  ASSERT_EQ(textengine::AddStyledRun(styled, 0, &plain), 0);
  ASSERT_EQ(textengine::AddStyledRun(styled, 5, &bold), 0);
  state.text = &styled;
  // Capitals and digits: skipped without the dialog under either option.
  for (auto [capitals, digits] : {std::pair{true, false}, std::pair{false, true}}) {
    state.skipCapitals = capitals;
    state.skipDigits = digits;
    EXPECT_EQ(CheckSpellingWord("AB12", {}, 0, 4, Record()), 1);
  }
  EXPECT_TRUE(Shown().empty());
  state.skipCapitals = state.skipDigits = false;
  // No suggestions: the field is empty and Change is disabled; with one it is offered.
  EXPECT_EQ(CheckSpellingWord("AB12", {}, 0, 4, Record()), 1);
  EXPECT_FALSE(state.changeEnabled);
  EXPECT_EQ(state.replacement, "");
  Answers()["teh"] = {SPELL_CHANGE_ALL, "the"};
  EXPECT_EQ(CheckSpellingWord("teh", {"tea", "ten"}, 5, 8, Record()), 1);
  EXPECT_TRUE(state.changeEnabled);
  EXPECT_EQ(std::string(styled.View()), "AB12 the teh");
  // The change kept the bold run over the word.
  ASSERT_EQ(styled.RunCount(), 2);
  EXPECT_EQ(styled.Runs()[1].start, 5);
  EXPECT_EQ(styled.Runs()[1].font, &bold);
  // Change All acts later without the dialog.
  const size_t shown = Shown().size();
  EXPECT_EQ(CheckSpellingWord("teh", {}, 9, 12, Record()), 1);
  EXPECT_EQ(Shown().size(), shown);
  EXPECT_EQ(std::string(styled.View()), "AB12 the the");
  // Stop ends the walk.
  Answers()["tset"] = {SPELL_STOP, ""};
  EXPECT_EQ(CheckSpellingWord("tset", {}, 0, 0, Record()), 0);
  state.text = nullptr;
}

}  // namespace
}  // namespace tools
