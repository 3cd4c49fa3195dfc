// The test the Select dialog's walk over a drawing's symbols applies to each symbol: the
// chosen attributes (entries of the dialog's Attributes list), then the property value, and
// in the mode "Next Matching Symbol" the state that makes each walk yield the first match after
// the last one, starting again from the beginning once the last match was passed.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "document/symbol.h"
#include "win/windows.h"

namespace dialogs {

// The attribute kinds: the entries of the Attributes list in order.
enum : uint16_t {
  SELECTATTR_INTERIOR_FILL = 0,
  SELECTATTR_LINE_ENDS = 1,
  SELECTATTR_LINE_STYLE = 2,
  SELECTATTR_LINE_WEIGHT = 3,
  SELECTATTR_LINE_FILL = 4,
  SELECTATTR_FONT = 5,
  SELECTATTR_FONT_SIZE = 6,
};
inline constexpr uint16_t kSelectAttributeCount = 7;

// Search flags.
enum : uint8_t {
  SELECTSEARCH_ALL = 0x01,          // all matching symbols at once (else one after the other)
  SELECTSEARCH_PASSED_LAST = 0x02,  // the walk has passed the last match
  SELECTSEARCH_FOUND = 0x04,        // this walk found a match
};

// Whether a symbol's attribute of a kind equals the reference attribute of its group; the
// dialog supplies the group comparisons.
using AttributeKindTest = std::function<bool(uint16_t kind, const document::CSymbol& symbol)>;

// What the test reads of the dialog.
struct SelectSearch {
  HWND attributeList = 0;      // the Attributes list (multiple selection)
  AttributeKindTest kindTest;  // decides each selected kind
  uint32_t propertyKey = 0;    // the property the value is compared with (5 the name)
  bool hasValue = false;       // false when the Property Value edit was empty
  std::string value;
  const document::CSymbol* lastMatch = nullptr;
  uint8_t flags = SELECTSEARCH_ALL;
};

// Kinds above 6 never match; otherwise the kind test decides (no test: no match).
bool MatchAttributeKind(uint16_t kind, const document::CSymbol& symbol, const SelectSearch& search);
// 1 with no entry of the list selected; otherwise every selected entry, in index order, must
// match, and testing stops at the first that does not.
bool MatchSelectedAttributes(const document::CSymbol& symbol, const SelectSearch& search);
// 1 without a value; otherwise the symbol's text of the property must equal the value (case
// and length) or, when the value holds "*" or "?", match it as a file name pattern does. A
// symbol without the property does not match.
bool MatchPropertyValue(const document::CSymbol& symbol, const SelectSearch& search);

// The per-symbol test of one walk: never the walk's excluded symbol; in mode all, the
// attributes and then the property; in mode next, only the first match after the last match
// (the first at all while there is none), which becomes the last match; met again after the
// search wrapped round without another match, the last match is the next one.
bool MatchSelectSymbol(const document::CSymbol* excluded, const document::CSymbol& symbol,
                       SelectSearch& search);

// Starts a walk in mode next: clears the found flag. After the walk, NeedsSecondWalk says
// whether it found nothing new after passing the last match, so that the dialog walks once
// more from the first symbol.
void BeginSelectWalk(SelectSearch& search);
bool NeedsSecondWalk(const SelectSearch& search);

}  // namespace dialogs
