/*
 * Cuts a styled text into words and hands those the speller does not know to a handler. The walk
 * takes its speller session from the owner argument or, without one, from the loaded front end,
 * and asks IsKnownWord about each word. Since the handler may edit the text, the text pointer and
 * length are fetched anew at each step and the position is corrected by the change in length.
 */
#include "spelling/textwords.h"

#include <string>

#include "spelling/frontend.h"
#include "spelling/speller.h"
#include "win/kernel.h"

namespace spelling {

namespace {

bool IsWordChar(char c) {
  return IsCharAlphaNumeric(c) != 0;
}

// 0x92 is the curly apostrophe of Windows code page 1252.
bool IsApostrophe(char c) {
  return c == '\'' || c == char(0x92);
}

SpellerSession* LoadedSession() {
  SpellingFrontEnd& r = GetSpellingFrontEnd();
  return r.spellerCell ? r.spellerCell->session.get() : nullptr;
}

}  // namespace

bool IsKnownWord(const char* word, int32_t length, SpellerSession& session) {
  bool letters = false;
  for (int32_t i = 0; i < length; ++i) letters = letters || IsCharAlpha(word[i]);
  if (!letters) return true;
  if (length > kLongestCheckedWord) return false;
  const std::string text(word, size_t(length));
  session.requestCode = SPREQ_VERIFY;
  const uint16_t r = RunSpellerRequest(text.c_str(), session);
  // Any answer but "not found" counts as known, so a word the speller would only write with other
  // capitals is not reported.
  return r != SPRES_NOT_FOUND;
}

int16_t WalkStyledTextWords(textengine::CStyledString& text, textengine::WordHandlerFn handler,
                            void* state, void* owner) {
  SpellerSession* session = owner ? static_cast<SpellerSession*>(owner) : LoadedSession();
  if (!handler || !session) return 1;
  int16_t answer = 1;
  int32_t at = 0;
  // Each step moves on by at least one character, so the walk ends whatever the handler does
  // to the text.
  while (at < text.Length()) {
    const char* chars = text.Text();
    const int32_t length = text.Length();
    if (!IsWordChar(chars[at])) {
      ++at;
      continue;
    }
    int32_t end = at;
    // An apostrophe belongs to the word only when a letter or digit follows: "don't" is one word,
    // while "dogs' " ends at the s.
    while (end < length &&
           (IsWordChar(chars[end]) || (IsApostrophe(chars[end]) && end + 1 < length &&
                                       IsWordChar(chars[end + 1]) && end > at)))
      ++end;
    if (IsKnownWord(chars + at, end - at, *session)) {
      at = end;
      continue;
    }
    // The word is copied because the handler may change the text that chars points into.
    const std::string word(chars + at, size_t(end - at));
    answer = handler(word.c_str(), int32_t(word.size()), at, end, state);
    if (!answer) return 0;
    // The text may have changed: the walk goes on behind the word as it stands now.
    const int32_t next = end + (text.Length() - length);
    at = next > at ? next : at + 1;
  }
  return answer;
}

void AddTextWordWalk(textengine::TextEngineUpcalls& calls) {
  calls.walkWords = &WalkStyledTextWords;
}

}  // namespace spelling
