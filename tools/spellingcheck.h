// The spelling check of text: a background task walks the words of the text being edited (its
// selected words, or all of it at a caret), else of the selected symbols, and then, when the
// user wants it, of every text of the drawing. Each word the speller does not know goes to
// the word handler, which skips it by the user's options, applies an earlier Change All, or
// shows it to the user through the spelling dialog and carries the answer out on the text.
//
// The task and the dialog talk through the program's spelling record (spelling/frontend.h)
// and the dialog's side below: what it shows, the replacement the user typed, the two options.
// Until a dialog installs its calls, the defaults answer at once: a shown word is left as it
// is (and listed in reported), the question whether to go on with the whole drawing is asked
// with a message box, and the end message is shown with one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/eventtarget.h"
#include "printing/backgroundtask.h"
#include "spelling/frontend.h"
#include "text/blockcommands.h"
#include "textengine/styledstring.h"

namespace document {
class CSelection;
}

namespace tools {

// The word dialog's answers.
enum : uint16_t {
  SPELL_STOP = 2,
  SPELL_IGNORE = 15,
  SPELL_IGNORE_ALL = 16,
  SPELL_CHANGE = 17,
  SPELL_CHANGE_ALL = 18,
  SPELL_ADD = 19,
};
// The messages and the undo text.
inline constexpr uint16_t kContinueWholeDrawingMessage = 28672;
inline constexpr uint16_t kSpellingCompleteMessage = 28673;
inline constexpr uint16_t kWholeDrawingDetail = 20042;
inline constexpr uint16_t kUndoSpellCheck = 24914;
// The stack the check task asks for.
inline constexpr uint32_t kSpellingTaskStack = 8000;

// The dialog's side of a running check.
struct SpellingDialogState {
  // The options: skip words without lower-case letters, skip words with digits.
  bool skipCapitals = false;
  bool skipDigits = false;
  // What the dialog shows: the word, its suggestions, the replacement field, and whether the
  // Change and Change All buttons (17, 18) are enabled.
  std::string word;
  std::vector<std::string> suggestions;
  std::string replacement;
  bool changeEnabled = false;
  // The words shown while no dialog is installed.
  std::vector<std::string> reported;
  // The text being checked, and the walk over it.
  textengine::CStyledString* text = nullptr;
  text::WordWalkState walk;
  printing::BackgroundTaskHandle task;
};
SpellingDialogState& GetSpellingDialogState();

// The check without a dialog (the defaults of the spelling calls of tools/upcalls.h): the word
// is reported in the state and ignored; the question whether to go on is answered No while a
// text is edited and asked in a message box otherwise; the end message is shown in a message
// box.
void ShowWordWithoutDialog(spelling::SpellingFrontEnd& record, SpellingDialogState& state);
void AskContinueWithoutDialog(spelling::SpellingFrontEnd& record);
void EndCheckWithoutDialog(spelling::SpellingFrontEnd& record);

// True when a character is a digit; when no character is a lower-case letter (an empty text
// too).
bool HasDigit(const std::string& text);
bool HasNoLowerCase(const std::string& text);

// The word handler: 0 stops the check, 1 goes on. start and end are the word's characters in
// the text being checked, which Change and Change All edit (keeping the word's runs).
int16_t CheckSpellingWord(const char* word, const std::vector<std::string>& suggestions,
                          int32_t start, int32_t end, spelling::SpellingFrontEnd& record);

// The body of the check's task.
void SpellCheckEditedText(spelling::SpellingFrontEnd& record);
// The selected symbols' texts checked, in one undo step for those that changed.
void SpellCheckSelectedSymbols(document::CSelection* selection, spelling::SpellingFrontEnd& record);
// Starts the check as a background task (flags A 0x20 follows whether it could); 0 when one
// runs already, no view is active or the speller cannot be loaded.
int16_t StartSpellingCheck();

// The command that starts the check (329), until the Spelling dialog takes it over.
class CSpellingCommand : public framework::CEventTarget {
 public:
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
};
CSpellingCommand& SpellingCommand();

}  // namespace tools
