// The text of one chosen property of a symbol, as the property panel shows it for the single
// selected symbol and as the symbol list's filter tests it against a pattern. The property
// is chosen from a list of names whose first entry stands for the symbol's name (property
// 5) and whose further entries are named properties.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/selection.h"
#include "document/symbol.h"
#include "win/wintypes.h"

namespace document {

// The chosen property of the symbol as text: index 0 property 5, index n the named property
// names[n]. False when the symbol has no such property (or the index names none).
bool ReadChosenProperty(const CSymbol& symbol, const std::vector<std::string>& names, int16_t index,
                        std::string& text);

// The panel: its name list, the chosen index and the field that shows the text.
struct PropertyPanel {
  const std::vector<std::string>* names = nullptr;
  int16_t chosen = 0;
  HWND field = 0;
};
// The field shows the chosen property of the selection's one symbol; the empty text when the
// selection does not hold exactly one symbol or the property is missing or empty.
void ShowSelectedPropertyText(const PropertyPanel& panel, const CSelection* selection);

// The filter: its name list, the drop-down list whose selection is the chosen index (-1 for
// none), and the pattern (null: no pattern).
struct PropertyFilter {
  const std::vector<std::string>* names = nullptr;
  HWND selector = 0;
  const std::string* pattern = nullptr;
};
// 1 when the symbol passes: always without a pattern; never with an empty pattern, without a
// chosen property or when the symbol lacks it; a pattern with wildcards (or without a name
// part) decides by the wildcard match, case sensitive; any other must equal the text byte for
// byte.
int16_t MatchSymbolProperty(const PropertyFilter& filter, const CSymbol& symbol);

}  // namespace document
