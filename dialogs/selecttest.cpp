/*
 * Tests the symbols of a select walk one at a time. FullTest joins the attribute test and the
 * property test, and MatchSelectSymbol adds the state that carries a search from one walk to the
 * next. That state is lastMatch and the flags of the caller's SelectSearch, so the same object has
 * to serve the whole search. In mode next, BeginSelectWalk comes before the walk and
 * NeedsSecondWalk after it.
 */
#include "dialogs/selecttest.h"

#include "foundation/dbcstext.h"

namespace dialogs {

bool MatchAttributeKind(uint16_t kind, const document::CSymbol& symbol,
                        const SelectSearch& search) {
  // Calling an empty std::function would throw, so a search without a kind test answers no match
  // here.
  if (kind >= kSelectAttributeCount || !search.kindTest) return false;
  return search.kindTest(kind, symbol);
}

bool MatchSelectedAttributes(const document::CSymbol& symbol, const SelectSearch& search) {
  if (!search.attributeList) return true;
  const LRESULT selected = SendMessage(search.attributeList, LB_GETSELCOUNT, 0, 0);
  // LB_GETSELCOUNT answers LB_ERR (-1) for a single-selection list; that counts as nothing
  // selected, like 0.
  if (selected <= 0) return true;
  const LRESULT count = SendMessage(search.attributeList, LB_GETCOUNT, 0, 0);
  for (LRESULT i = 0; i < count; ++i) {
    if (SendMessage(search.attributeList, LB_GETSEL, WPARAM(i), 0) <= 0) continue;
    if (!MatchAttributeKind(uint16_t(i), symbol, search)) return false;
  }
  return true;
}

bool MatchPropertyValue(const document::CSymbol& symbol, const SelectSearch& search) {
  if (!search.hasValue) return true;
  std::string text;
  if (!symbol.GetPropertyString(search.propertyKey, text)) return false;
  // Without a wildcard the plain comparison below decides, so case matters there.
  if (search.value.find_first_of("*?") != std::string::npos)
    return foundation::MatchWildcard(text.c_str(), search.value.c_str(), 0) != 0;
  return text == search.value;
}

namespace {

bool FullTest(const document::CSymbol& symbol, const SelectSearch& search) {
  return MatchSelectedAttributes(symbol, search) && MatchPropertyValue(symbol, search);
}

}  // namespace

// With A, B and C all matching and A the last match, the walk meets A and sets the passed flag,
// takes B and clears the flag, then skips C untested. With C the last match, the walk ends with
// the passed flag set and nothing found; the second walk then takes A.
bool MatchSelectSymbol(const document::CSymbol* excluded, const document::CSymbol& symbol,
                       SelectSearch& search) {
  if (&symbol == excluded) return false;
  if (search.flags & SELECTSEARCH_ALL) return FullTest(symbol, search);
  bool match = false;
  if (!search.lastMatch) {
    match = FullTest(symbol, search);
    if (match) {
      search.lastMatch = &symbol;
      search.flags |= SELECTSEARCH_FOUND;
      return true;
    }
  } else if (&symbol == search.lastMatch) {
    // Met again after the search wrapped round without another match: it is the next one.
    if (!(search.flags & SELECTSEARCH_PASSED_LAST)) {
      search.flags |= SELECTSEARCH_PASSED_LAST;
      return false;
    }
    match = FullTest(symbol, search);
    if (match) search.flags = uint8_t(search.flags & ~SELECTSEARCH_PASSED_LAST);
  } else if (search.flags & SELECTSEARCH_PASSED_LAST) {
    // The first match after the last one; the symbols after it come before the new last
    // match, so the walk yields no other.
    match = FullTest(symbol, search);
    if (match) {
      search.lastMatch = &symbol;
      search.flags = uint8_t(search.flags & ~SELECTSEARCH_PASSED_LAST);
    }
  }
  if (match) search.flags |= SELECTSEARCH_FOUND;
  return match;
}

void BeginSelectWalk(SelectSearch& search) {
  search.flags = uint8_t(search.flags & ~SELECTSEARCH_FOUND);
}

bool NeedsSecondWalk(const SelectSearch& search) {
  return !(search.flags & SELECTSEARCH_ALL) && !(search.flags & SELECTSEARCH_FOUND) &&
         (search.flags & SELECTSEARCH_PASSED_LAST);
}

}  // namespace dialogs
