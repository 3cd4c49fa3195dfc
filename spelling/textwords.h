// The word walk of a styled text for the text layer's spelling check: the text is cut into
// words (letters and digits, with apostrophes between them), and every word the speller does
// not know goes to the handler, which may change the text in place; the walk goes on behind
// the word as the handler left it.
#pragma once

#include <cstdint>

#include "textengine/styledstring.h"
#include "textengine/upcalls.h"

namespace spelling {

struct SpellerSession;

// Words longer than this are not looked up: they go to the handler as unknown.
inline constexpr int32_t kLongestCheckedWord = 64;

// Whether the speller knows the word (a word of no letter, all digits, counts as known).
bool IsKnownWord(const char* word, int32_t length, SpellerSession& session);
// Walks the text's words with the session given as owner (null: the loaded language's); the
// handler's last answer (0 when it stopped the walk), 1 when no word was unknown.
int16_t WalkStyledTextWords(textengine::CStyledString& text, textengine::WordHandlerFn handler,
                            void* state, void* owner);
// Serves the walk as the text engine's (the spelling check's) word walk, in a table the
// program's start installs.
void AddTextWordWalk(textengine::TextEngineUpcalls& calls);

}  // namespace spelling
