// The texts of older drawings and metafiles as the program's own text symbols, so that they
// are edited and saved like any text: the conversion hands its imported blocks here through
// its call up (nativefile/importcalls.h).
#pragma once

#include "document/symbol.h"
#include "nativefile/importedtext.h"

namespace text {

// A new text symbol (not yet held) of the imported text: a plain text for one run on one
// line, else a paragraph of the runs (each line after the first begins a new paragraph) in
// the first run's font with the block's alignment and line spacing, along the block's path
// when it has one. Null when memory runs out or the text is empty.
[[nodiscard]] document::CSymbol* TextSymbolOfImportedText(const nativefile::CImportedText& text);

// Installs TextSymbolOfImportedText as the conversion's call.
void InstallImportedTextCall();

}  // namespace text
