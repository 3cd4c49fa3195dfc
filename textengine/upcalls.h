// The calls from the text engine's core (its pool and start-up) up to the parts that stand
// above it: one typed table, one member per call, in the shape of foundation/upcalls.h.
// Every member has a harmless default, so the core and its tests run without them; a part
// that is linked in installs its member when the program starts (the line breaker its
// tables), so a table installed for a test starts from GetTextEngineUpcalls() to keep them.
#pragma once

#include <cstdint>

#include "foundation/upcalls.h"

namespace textengine {

class CStyledString;

// The handler of one unknown word of a word walk: the word (its length), where it starts and
// ends in the text, and the walk's state. 0 stops the walk.
using WordHandlerFn = int16_t (*)(const char* word, int32_t length, int32_t start, int32_t end,
                                  void* state);

struct TextEngineUpcalls {
  // The line breaker's tables: built (build true) when the engine starts, freed (false) when
  // it shuts down; false when they could not be built, which fails the start-up. The
  // breaker keeps what it needs behind this call (default: there are no tables, true).
  bool (*breakerTables)(bool build) = nullptr;
  // The linguistic engine's walk over the words of a text: the handler gets each word that the
  // dictionaries do not know, until it answers 0 (default: no dictionaries, every word is
  // known; 1).
  int16_t (*walkWords)(CStyledString& text, WordHandlerFn handler, void* state,
                       void* owner) = nullptr;
};

// The table in force.
const TextEngineUpcalls& GetTextEngineUpcalls();
// Installs calls; a null member takes its default. Gives the table before.
TextEngineUpcalls SetTextEngineUpcalls(const TextEngineUpcalls& calls);

// Installs calls for its lifetime and then brings the earlier table back.
using CScopedTextEngineUpcalls = foundation::CScopedCalls<TextEngineUpcalls, SetTextEngineUpcalls>;

}  // namespace textengine
