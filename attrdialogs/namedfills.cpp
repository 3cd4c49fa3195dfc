/*
 * Keeps the four fill lists in memory and carries the user's changes over to the profile. Loading
 * puts the built-in fills first and the user's after them; adding, removing and replacing then
 * change the list and the profile together. What ties the two sides is the stored number of each
 * entry, which is the number of its profile sample. A list must be loaded before a fill is added,
 * because loading refuses a list that already has entries.
 */
#include "attrdialogs/namedfills.h"

#include <new>

#include "document/groupsymbol.h"
#include "document/presetfills.h"

namespace attrdialogs {

namespace {

using nativefile::PROFILE_SECTION_SAMPLES;

// The interior fill kind of each list type.
constexpr uint16_t kListKinds[NAMEDLIST_COUNT] = {
    graphics::FILLKIND_GRADIENT, graphics::FILLKIND_SYMBOL, graphics::FILLKIND_PATTERN,
    graphics::FILLKIND_IMAGE};
// These are last indexes, not counts: 17 means 18 built-in gradients at 0 to 17, with the user's
// first fill at 18.
constexpr int16_t kLastBuiltin[NAMEDLIST_COUNT] = {17, 7, 40, 36};

// A type out of range falls back to list 0, as in the other lookups by type here, so that store,
// kind and built-in range still belong together.
const nativefile::NamedFillStore& Store(const CNamedFillList& list) {
  return nativefile::kNamedFillStores[list.Type() < NAMEDLIST_COUNT ? list.Type() : 0];
}

// A count that is missing or negative reads as 0, so callers can loop up to it without a check.
int16_t StoredCount(const CNamedFillList& list, nativefile::CProfileDocument& profile) {
  int16_t count = 0;
  const nativefile::NamedFillStore& store = Store(list);
  if (!nativefile::GetProfileListEntryValue(PROFILE_SECTION_SAMPLES, store.entryId, store.countKey,
                                            &count, profile))
    return 0;
  return count < 0 ? 0 : count;
}

void WriteStoredCount(const CNamedFillList& list, int16_t count,
                      nativefile::CProfileDocument& profile) {
  const nativefile::NamedFillStore& store = Store(list);
  nativefile::SetProfileEntryProperty(profile, count, store.countKey, store.entryId,
                                      PROFILE_SECTION_SAMPLES);
}

}  // namespace

uint16_t CNamedFillList::FillKind() const {
  return kListKinds[m_type < NAMEDLIST_COUNT ? m_type : 0];
}

// The pointer is borrowed from the list's reference; a caller must not rely on it once the entry
// is removed, replaced or cleared.
const document::CSymbol* CNamedFillList::Symbol(uint16_t index) const {
  return index < m_entries.size() ? m_entries[index].symbol.Get() : nullptr;
}

const graphics::CInteriorFill* CNamedFillList::Fill(uint16_t index) const {
  const document::CSymbol* symbol = Symbol(index);
  return symbol ? symbol->GetAttr3() : nullptr;
}

uint16_t CNamedFillList::StoredNumber(uint16_t index) const {
  return index < m_entries.size() ? m_entries[index].stored : 0;
}

// The clone is made before the old custom fill is freed, so passing the current custom fill itself
// works.
void CNamedFillList::SetCustom(const graphics::CInteriorFill& fill) {
  std::unique_ptr<graphics::CAttribute> copy = fill.Clone();
  m_custom.reset(static_cast<graphics::CInteriorFill*>(copy.release()));
}

void CNamedFillList::Clear() {
  m_entries.clear();
  m_custom.reset();
}

// The lists are built on the first call and live until the program ends. Their order must follow
// the type numbers, because the type is the index.
CNamedFillList& NamedFillList(uint16_t type) {
  static CNamedFillList lists[NAMEDLIST_COUNT] = {
      CNamedFillList(NAMEDLIST_GRADIENTS), CNamedFillList(NAMEDLIST_SYMBOL_FILLS),
      CNamedFillList(NAMEDLIST_HATCHES), CNamedFillList(NAMEDLIST_IMAGES)};
  return lists[type < NAMEDLIST_COUNT ? type : 0];
}

foundation::SharedRef<document::CSymbol> NewNamedFillSymbol(const graphics::CInteriorFill& fill) {
  foundation::SharedRef<document::CSymbol> ref;
  auto* symbol = new (std::nothrow) document::CGroupSymbol();
  if (!symbol) return ref;
  ref.Share(symbol);
  symbol->SetAttr3(&fill, 0);
  return ref;
}

int16_t GetLastBuiltinIndex(const CNamedFillList& list) {
  return kLastBuiltin[list.Type() < NAMEDLIST_COUNT ? list.Type() : 0];
}

bool LoadNamedFillList(CNamedFillList& list, nativefile::CProfileDocument& profile) {
  if (!list.m_entries.empty()) return false;
  const int16_t last = GetLastBuiltinIndex(list);
  for (int16_t n = 0; n <= last; ++n) {
    // A built-in fill that cannot be made keeps its place, so that the user's entries keep
    // their indexes; a page passes over an entry without a fill.
    std::unique_ptr<graphics::CInteriorFill> fill = document::NewPresetFill(n, list.Type());
    foundation::SharedRef<document::CSymbol> symbol;
    if (fill) {
      symbol = NewNamedFillSymbol(*fill);
    } else if (auto* empty = new (std::nothrow) document::CGroupSymbol()) {
      symbol.Share(empty);
    }
    // Stored number 0 marks an entry that has no profile sample.
    list.m_entries.push_back({symbol, 0});
  }
  const int16_t count = StoredCount(list, profile);
  const nativefile::NamedFillStore& store = Store(list);
  // The test k > 0 ends the loop when the count is 32767: the next step wraps k to a negative
  // number, which would otherwise still be below the count.
  for (int16_t k = 1; k > 0 && k <= count; ++k) {
    const document::CSymbol* sample =
        nativefile::GetProfileSample(PROFILE_SECTION_SAMPLES, store.entryId, uint16_t(k), profile);
    const graphics::CInteriorFill* fill = sample ? sample->GetAttr3() : nullptr;
    // A skipped sample keeps its number, so index and number can drift apart. If gradient sample 2
    // is passed over, index 18 has number 1 and index 19 has number 3. That is why each entry
    // records its number.
    if (!fill || fill->Kind() != list.FillKind()) continue;
    foundation::SharedRef<document::CSymbol> ref;
    ref.Share(const_cast<document::CSymbol*>(sample));
    list.m_entries.push_back({ref, uint16_t(k)});
  }
  return true;
}

bool AddNamedFill(const foundation::SharedRef<document::CSymbol>& symbol, CNamedFillList& list,
                  nativefile::CProfileDocument& profile) {
  if (!symbol) return false;
  const int16_t count = StoredCount(list, profile);
  // The count is stored as a signed 16-bit value, so 32767 leaves no room for another.
  if (count >= INT16_MAX) return false;
  // The number comes from the profile's count, not from the list's length, so samples skipped
  // while loading are not overwritten.
  const uint16_t number = uint16_t(count + 1);
  list.m_entries.push_back({symbol, number});
  WriteStoredCount(list, int16_t(number), profile);
  (void)nativefile::LookupProfileEntry(PROFILE_SECTION_SAMPLES, Store(list).entryId, number, symbol,
                                       profile);
  return true;
}

bool RemoveNamedFill(uint16_t index, CNamedFillList& list, nativefile::CProfileDocument& profile) {
  // The index is widened before the comparison with the signed last built-in index, so that large
  // values stay positive.
  if (index >= list.m_entries.size() || int32_t(index) <= GetLastBuiltinIndex(list)) return false;
  // Read before the erase, which destroys the entry.
  const uint16_t removed = list.m_entries[index].stored;
  list.m_entries.erase(list.m_entries.begin() + index);
  if (!removed) return true;
  const int16_t count = StoredCount(list, profile);
  const uint16_t entry = Store(list).entryId;
  nativefile::RemoveProfileSample(PROFILE_SECTION_SAMPLES, entry, removed, profile);
  // Going upwards, each sample moves into the number just freed: removing 2 of 5 moves 3 to 2, 4
  // to 3 and 5 to 4. The other direction would move samples onto numbers still in use.
  for (int32_t k = removed + 1; k <= count; ++k)
    nativefile::RenumberProfileSample(PROFILE_SECTION_SAMPLES, entry, uint16_t(k), uint16_t(k - 1),
                                      profile);
  // The entries in memory follow the same shift; otherwise a later replace or remove would reach
  // the wrong sample.
  for (CNamedFillList::Entry& e : list.m_entries)
    if (e.stored > removed) --e.stored;
  WriteStoredCount(list, int16_t(count > 0 ? count - 1 : 0), profile);
  return true;
}

// The entry keeps its index and its stored number, so neither the count nor the other entries
// change.
bool ReplaceNamedFill(uint16_t index, const foundation::SharedRef<document::CSymbol>& symbol,
                      CNamedFillList& list, nativefile::CProfileDocument& profile) {
  if (!symbol || index >= list.m_entries.size() || int32_t(index) <= GetLastBuiltinIndex(list))
    return false;
  CNamedFillList::Entry& entry = list.m_entries[index];
  entry.symbol = symbol;
  if (entry.stored)
    (void)nativefile::LookupProfileEntry(PROFILE_SECTION_SAMPLES, Store(list).entryId, entry.stored,
                                         symbol, profile);
  return true;
}

// The list only supplies its type; entries already loaded keep their stored numbers.
void CompactNamedFillList(const CNamedFillList& list, nativefile::CProfileDocument& profile) {
  nativefile::CompactNamedFillStore(Store(list), profile);
}

}  // namespace attrdialogs
