// The named fill lists that the Fill dialog's Gradient, Symbol, Hatch and Image pages offer.
// Each starts with the program's built-in fills and goes on with the user's own, which the
// profile keeps in section 101 (entries 6 to 9: the user count under key 10, 20, 30 or 40,
// and each user fill as a sample numbered from 1). An entry is a group symbol without
// geometry that carries the fill as its interior fill, so that lists draw from symbols.
// Beside each list lies one custom fill: what a page shows as an extra last item when its
// fill matches no entry.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/symbol.h"
#include "foundation/sharedobject.h"
#include "graphics/interiorfill.h"
#include "nativefile/profiledocument.h"

namespace attrdialogs {

enum : uint16_t {
  NAMEDLIST_GRADIENTS = 0,
  NAMEDLIST_SYMBOL_FILLS = 1,
  NAMEDLIST_HATCHES = 2,
  NAMEDLIST_IMAGES = 3,
  NAMEDLIST_COUNT = 4,
};

class CNamedFillList {
 public:
  explicit CNamedFillList(uint16_t type) : m_type(type) {}

  uint16_t Type() const { return m_type; }
  // The interior fill kind of the list's fills.
  uint16_t FillKind() const;
  uint16_t Count() const { return uint16_t(m_entries.size()); }
  const document::CSymbol* Symbol(uint16_t index) const;
  // The fill of an entry; null beyond the list or for a symbol without one.
  const graphics::CInteriorFill* Fill(uint16_t index) const;
  // The profile number of an entry: 0 for a built-in one.
  uint16_t StoredNumber(uint16_t index) const;

  const graphics::CInteriorFill* Custom() const { return m_custom.get(); }
  void SetCustom(const graphics::CInteriorFill& fill);
  // Empties the list (the profile keeps its entries); the next load reads it again.
  void Clear();

 private:
  friend bool LoadNamedFillList(CNamedFillList&, nativefile::CProfileDocument&);
  friend bool AddNamedFill(const foundation::SharedRef<document::CSymbol>&, CNamedFillList&,
                           nativefile::CProfileDocument&);
  friend bool RemoveNamedFill(uint16_t, CNamedFillList&, nativefile::CProfileDocument&);
  friend bool ReplaceNamedFill(uint16_t, const foundation::SharedRef<document::CSymbol>&,
                               CNamedFillList&, nativefile::CProfileDocument&);
  struct Entry {
    foundation::SharedRef<document::CSymbol> symbol;
    uint16_t stored = 0;
  };
  uint16_t m_type;
  std::vector<Entry> m_entries;
  std::unique_ptr<graphics::CInteriorFill> m_custom;
};

// The program's four lists, by type (a type beyond them gives the gradients).
CNamedFillList& NamedFillList(uint16_t type);
// A group symbol without geometry carrying a clone of the fill; empty without memory.
foundation::SharedRef<document::CSymbol> NewNamedFillSymbol(const graphics::CInteriorFill& fill);

// 17, 7, 40 or 36 by the list's type.
int16_t GetLastBuiltinIndex(const CNamedFillList& list);
// Loads a list that has no entries yet: the built-in fills, then the profile's user fills
// 1 to the stored count. A stored number without a sample, a sample without a fill and one
// whose fill is of another kind are passed over. False when the list was loaded already.
bool LoadNamedFillList(CNamedFillList& list,
                       nativefile::CProfileDocument& profile = nativefile::GetProfileDocument());
// Appends the symbol as a user entry and stores it in the profile as number count + 1.
bool AddNamedFill(const foundation::SharedRef<document::CSymbol>& symbol, CNamedFillList& list,
                  nativefile::CProfileDocument& profile = nativefile::GetProfileDocument());
// Removes a user entry: its stored sample goes, the later ones move down by one and the
// count drops. Built-in entries and indexes beyond the list are refused.
bool RemoveNamedFill(uint16_t index, CNamedFillList& list,
                     nativefile::CProfileDocument& profile = nativefile::GetProfileDocument());
// Puts the symbol in place of entry index; a user entry is stored over its profile sample.
// Built-in entries and indexes beyond the list are refused.
bool ReplaceNamedFill(uint16_t index, const foundation::SharedRef<document::CSymbol>& symbol,
                      CNamedFillList& list,
                      nativefile::CProfileDocument& profile = nativefile::GetProfileDocument());
// Drops the built-in entries an older profile stored before the user's (see
// nativefile::CompactNamedFillStore).
void CompactNamedFillList(const CNamedFillList& list,
                          nativefile::CProfileDocument& profile = nativefile::GetProfileDocument());

}  // namespace attrdialogs
