// The call from the conversion of older drawings and metafiles up to the text layer: the text
// symbol of an imported text, in the shape of foundation/upcalls.h. Without the text layer
// (its default) the conversion keeps the text in its own block, which draws but is not
// written to drawing files.
#pragma once

#include "foundation/upcalls.h"

namespace document {
class CSymbol;
}

namespace nativefile {

class CImportedText;

struct ImportTextCalls {
  // A new text symbol (not yet held) of the text's runs, alignment, line spacing and path;
  // null (default) to keep the imported block.
  document::CSymbol* (*textSymbolOf)(const CImportedText& text) = nullptr;
};

const ImportTextCalls& GetImportTextCalls();
// Installs calls; a null member takes its default. Gives the table before.
ImportTextCalls SetImportTextCalls(const ImportTextCalls& calls);

using CScopedImportTextCalls = foundation::CScopedCalls<ImportTextCalls, SetImportTextCalls>;

}  // namespace nativefile
