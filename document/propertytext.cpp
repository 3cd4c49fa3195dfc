/*
 * Finds one property of a symbol as text and either shows it in a window or tests it against a
 * pattern. Both uses go through ReadChosenProperty, which answers false for a missing property;
 * the panel then shows an empty text and the filter rejects the symbol.
 */
#include "document/propertytext.h"

#include "document/propertystream.h"
#include "foundation/dbcstext.h"
#include "foundation/filelib.h"
#include "win/user.h"

namespace document {

namespace {

constexpr uint32_t kNameProperty = 5;

// The one symbol of a selection that holds exactly one, else null.
const CSymbol* SingleSymbol(const CSelection& selection) {
  // Must come to exactly one: a count of 3 with nothing added and 2 committed passes.
  if (selection.count + selection.addedCount - selection.committedCount != 1) return nullptr;
  for (const auto& [layer, entry] : selection.layerMap)
    if (entry && entry->symbols.GetCount())
      return SymbolList::GetAt(entry->symbols.GetHeadPosition());
  return nullptr;
}

}  // namespace

bool ReadChosenProperty(const CSymbol& symbol, const std::vector<std::string>& names, int16_t index,
                        std::string& text) {
  // Index 0 does not look into names, so it works with an empty list too.
  if (index == 0) return symbol.Props().GetPropertyText(kNameProperty, text) != 0;
  if (index < 0 || size_t(index) >= names.size()) return false;
  return GetPropertyTextByName(names[size_t(index)], text, symbol.Props()) != 0;
}

void ShowSelectedPropertyText(const PropertyPanel& panel, const CSelection* selection) {
  std::string text;
  const CSymbol* symbol = selection ? SingleSymbol(*selection) : nullptr;
  static const std::vector<std::string> kNoNames;
  if (!symbol ||
      !ReadChosenProperty(*symbol, panel.names ? *panel.names : kNoNames, panel.chosen, text))
    text.clear();
  // Also set when nothing was found, which clears the text of the previous selection.
  if (panel.field) SetWindowText(panel.field, text.c_str());
}

int16_t MatchSymbolProperty(const PropertyFilter& filter, const CSymbol& symbol) {
  const LRESULT chosen = filter.selector ? SendMessage(filter.selector, CB_GETCURSEL, 0, 0) : -1;
  if (!filter.pattern) return 1;
  // CB_GETCURSEL gives CB_ERR, which is -1, when nothing is selected; a missing selector is
  // treated alike.
  if (filter.pattern->empty() || chosen < 0) return 0;
  static const std::vector<std::string> kNoNames;
  std::string text;
  if (!ReadChosenProperty(symbol, filter.names ? *filter.names : kNoNames, int16_t(chosen), text))
    return 0;
  const char* pattern = filter.pattern->c_str();
  if (foundation::IsDirectoryPath(pattern))
    return foundation::MatchWildcard(text.c_str(), pattern, foundation::WILDCARD_CASE_SENSITIVE)
               ? 1
               : 0;
  return text == *filter.pattern ? 1 : 0;
}

}  // namespace document
