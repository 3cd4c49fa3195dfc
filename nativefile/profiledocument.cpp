/*
 * Keeps the user's profile, a drawing whose parts, pages, layers and symbols serve as a settings
 * store of parts, sections, entries and samples. An item is found by the number in its property
 * PROFILE_PROP_ID, and lookups go down level by level, remembering the last part, section and
 * entry asked for, misses included, in caches on the document. Code that adds, removes or
 * renumbers one of these three must therefore reset or refill the caches it affects. Loading tries
 * the configured file, then a delivered default, then a new profile; saving first stores the
 * palettes as a part.
 */
#include "nativefile/profiledocument.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <utility>

#include "foundation/alloc.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "foundation/settings.h"
#include "foundation/units.h"
#include "foundation/upcalls.h"
#include "foundation/waitcursor.h"
#include "imaging/palettefile.h"
#include "nativefile/drawingfile.h"
#include "nativefile/palettepart.h"
#include "nativefile/savedocument.h"
#include "nativefile/scenelibrary.h"
#include "stream/drawingstream.h"
#include "win/kernel.h"
#include "win/user.h"

namespace nativefile {

using document::CDocumentPart;
using document::CLayer;
using document::CPage;
using document::CPageListPart;
using document::CSymbol;
using document::PropertyList;

namespace {

constexpr const char* kPreferences = "Preferences";
constexpr uint16_t kMessageCannotWrite = 28696;  // "Unable to write to file %s."
constexpr uint16_t kMessageCannotRead = 28695;   // "Unable to read from file %s."

// Ids are unsigned, the stored number is a signed 16-bit one, hence the cast back: id 40000 is
// held as -25536 and still matches. An item without the property matches no id.
bool HasId(const PropertyList& props, uint16_t id) {
  int16_t value = 0;
  return props.GetMappedPropertyValue(PROFILE_PROP_ID, value) && static_cast<uint16_t>(value) == id;
}

// The block method of profile writes: stored blocks unless [Preferences] CompressProfile.
uint32_t ProfileWriteMethod() {
  const int16_t compress = foundation::ReadSettingsInt(foundation::ProductSettings(), kPreferences,
                                                       "CompressProfile", 0);
  // The method goes into the upper 16 bits of the word; the lower half stays 0.
  return uint32_t{compress ? stream::BLOCKMETHOD_LZW11 : stream::BLOCKMETHOD_STORED} << 16;
}

// Both the saving of the profile and the creation of a new one write through here, so the block
// flag holds for both.
bool WriteProfileFile(const CProfileDocument& profile) {
  if (profile.SaveBlocked()) return false;
  // Through a file beside it, so that a failed save leaves the old profile whole.
  return WriteDrawingFileSafely(profile, ProfileWriteMethod(), 0) != 0;
}

}  // namespace

// Empty slots are left out, as a palette part cannot be written with one, and an empty set
// stores nothing, so that the next start falls back on the default palette instead of taking
// over no palettes.
void SavePalettesToProfile(const imaging::CColorPalette& palette, CProfileDocument& profile) {
  auto part = foundation::TryNew<CPalettePart>();
  if (!part) return;
  uint16_t current = 0;
  for (uint16_t i = 0; i < palette.PaletteCount(); ++i) {
    const imaging::PaletteRecord* record = palette.PaletteAt(i);
    if (!record) continue;
    // The index shifts down by the empty slots before it. With slots A, empty, B and current index
    // 2, the part holds one palette when B's turn comes, so the new index is 1. When the current
    // slot is itself empty, the index stays 0.
    if (i == palette.CurrentPalette()) current = part->PaletteCount();
    auto copy = foundation::TryNew<imaging::PaletteRecord>(*record);
    // Giving up here leaves the palette part already in the profile untouched, as it is replaced
    // only at the end.
    if (!copy || !part->AppendPalette(std::move(copy))) return;
  }
  if (!part->PaletteCount()) {
    RemoveProfilePart(PROFILE_PART_PALETTE, profile);
    return;
  }
  part->SetCurrentPalette(current);
  (void)AddProfilePart(PROFILE_PART_PALETTE, std::move(part), profile);
}

namespace {

// The part list of a new profile: part 100 with section 100 holding entry 100.
std::unique_ptr<CPageListPart> NewSectionList() {
  auto list = foundation::TryNew<CPageListPart>();
  auto page = foundation::TryNew<CPage>();
  auto layer = foundation::TryNew<CLayer>();
  if (!list || !page || !layer) return nullptr;
  list->Props().StorePropertyNumber(PROFILE_PROP_ID, PROFILE_PART_SECTIONS);
  page->Props().StorePropertyNumber(PROFILE_PROP_ID, PROFILE_SECTION_NEW);
  layer->Props().StorePropertyNumber(PROFILE_PROP_ID, PROFILE_SECTION_NEW);
  list->Props().StorePropertyNumber(PROFILE_PROP_VERSION, kProfileVersion);
  // Filled from the inside out, since each append takes ownership of the piece given to it.
  if (!page->AppendLayer(std::move(layer))) return nullptr;
  if (!list->AppendPage(std::move(page))) return nullptr;
  return list;
}

}  // namespace

// Drops drive and directory: "C:\draw\my.pro" gives "my.pro".
std::string FileNamePart(const char* path) {
  char name[FINDFILE_NAME_MAX] = {};
  char extension[FINDFILE_NAME_MAX] = {};
  foundation::SplitPath(path, nullptr, nullptr, name, extension);
  return std::string(name) + extension;
}

// --- The object ------------------------------------------------------------------------

void CProfileDocument::ClearCaches() {
  // The caches hold plain pointers into the document and the part's index, so they must go
  // whenever parts are added, removed or swapped.
  m_partCache = {};
  ClearSectionAndEntryCaches();
}

// Enough when only sections or entries change, since the parts keep their addresses and positions
// then.
void CProfileDocument::ClearSectionAndEntryCaches() {
  m_sectionCache = {};
  m_entryCache = {};
}

// The text is fetched into a local first, so out keeps its old value on every failure.
bool CProfileDocument::GetText(uint16_t sectionId, uint16_t key, std::string& out) const {
  if (!sectionId || !key) return false;
  auto& self = const_cast<CProfileDocument&>(*this);  // the caches change, the contents not
  const CPage* page = ReadProfileListEntry(sectionId, self);
  if (!page || !page->Props().HasKey(key)) return false;
  std::string text;
  if (!page->Props().GetPropertyText(key, text)) return false;
  out = std::move(text);
  return true;
}

// Makes the section when it is missing. The id property is refused because the lookups find a
// section by it, and overwriting it with text would cut the section off from its number.
bool CProfileDocument::SetText(uint16_t sectionId, uint16_t key, const char* text) {
  if (!sectionId || !key || !text || key == PROFILE_PROP_ID) return false;
  CPage* page = ReadProfileListEntry(sectionId, *this);
  if (!page) page = CreateProfileList(sectionId, *this);
  return page && page->Props().SetPropertyText(text, key) != 0;
}

// Several pages can carry the same id and RemoveProfileList takes out one per call, so it is
// repeated until it finds no more. For the id it refuses, the loop ends at once and the result is
// false.
bool CProfileDocument::RemoveEntry(uint16_t sectionId) {
  bool removed = false;
  while (RemoveProfileList(sectionId, *this)) removed = true;
  ClearSectionAndEntryCaches();
  return removed;
}

void CProfileDocument::Clear() {
  // Also drops the caches, which would otherwise point into the parts just destroyed.
  RemoveAllProfileParts(*this);
  convertedUnitsMark = 0;
}

// One document for the whole program, built at the first call.
CProfileDocument& GetProfileDocument() {
  static CProfileDocument profile;
  return profile;
}

// --- Lookups ---------------------------------------------------------------------------

CDocumentPart* FindProfilePart(uint16_t id, int32_t* position, CProfileDocument& profile) {
  // Set first, so that a refused id reports -1 as well.
  if (position) *position = -1;
  if (!id) return nullptr;
  auto& cache = profile.PartLookupCache();
  // A miss is remembered too, as a valid cache with a null part and position -1. Adding a part
  // without clearing the cache would leave the new part unfound.
  if (!cache.valid || cache.id != id) {
    cache = {true, id, nullptr, -1};
    const auto& parts = profile.Parts();
    for (size_t i = 0; i < parts.size(); ++i) {
      if (parts[i] && HasId(parts[i]->Props(), id)) {
        cache.part = parts[i].get();
        cache.position = static_cast<int32_t>(i);
        break;
      }
    }
  }
  if (position) *position = cache.position;
  return cache.part;
}

CDocumentPart* GetProfilePart(uint16_t id, CProfileDocument& profile) {
  return FindProfilePart(id, nullptr, profile);
}

CPageListPart* GetProfileSectionList(CProfileDocument& profile) {
  CDocumentPart* part = GetProfilePart(PROFILE_PART_SECTIONS, profile);
  // A part with the right id but of another kind counts as no section list.
  if (!part || part->Kind() != document::PARTKIND_PAGELIST) return nullptr;
  return dynamic_cast<CPageListPart*>(part);
}

// Searches from the last page to the first, so of several pages with one id the one added last is
// found. The answer, null included, is kept until another section is asked for or the cache is
// reset.
CPage* ReadProfileListEntry(uint16_t sectionId, CProfileDocument& profile) {
  if (!sectionId) return nullptr;
  auto& cache = profile.SectionLookupCache();
  if (cache.valid && cache.id == sectionId) return cache.page;
  CPage* found = nullptr;
  if (CPageListPart* list = GetProfileSectionList(profile)) {
    // The test comes before the decrement, which keeps the unsigned index from wrapping: a count
    // of 3 visits 2, 1, 0, and a count of 0 visits nothing.
    for (uint32_t i = list->PageCount(); i-- > 0;) {
      CPage* page = list->PageAt(i);
      if (page && HasId(page->Props(), sectionId)) {
        found = page;
        break;
      }
    }
  }
  cache = {true, sectionId, found};
  return found;
}

// Looks only in the page that ReadProfileListEntry finds; entries under another page with the same
// section id are not seen. Here too the last match wins and a miss is remembered.
CLayer* FindProfileEntryByKind(uint16_t sectionId, uint16_t entryId, CProfileDocument& profile) {
  if (!sectionId || !entryId) return nullptr;
  auto& cache = profile.EntryLookupCache();
  if (cache.valid && cache.sectionId == sectionId && cache.entryId == entryId) return cache.layer;
  CLayer* found = nullptr;
  if (CPage* page = ReadProfileListEntry(sectionId, profile)) {
    for (uint32_t i = page->LayerCount(); i-- > 0;) {
      CLayer* layer = page->LayerAt(i);
      if (layer && HasId(layer->Props(), entryId)) {
        found = layer;
        break;
      }
    }
  }
  // The section lookup above may have replaced this cache's neighbour, never this one.
  profile.EntryLookupCache() = {true, sectionId, entryId, found};
  return found;
}

// Samples are not cached: each call walks the entry's symbols from the head and stops at the first
// match. The position is filled only on success and serves for changes to the list itself.
CSymbol* FindProfileSample(uint16_t sectionId, uint16_t entryId, uint16_t sampleId,
                           SamplePosition* position, CProfileDocument& profile) {
  if (position) *position = nullptr;
  if (!sectionId || !entryId || !sampleId) return nullptr;
  CLayer* layer = FindProfileEntryByKind(sectionId, entryId, profile);
  if (!layer) return nullptr;
  auto& symbols = layer->Symbols();
  for (SamplePosition pos = symbols.GetHeadPosition(); pos; pos = symbols.Next(pos)) {
    const CSymbol* symbol = symbols.GetAt(pos);
    if (!symbol || !HasId(symbol->Props(), sampleId)) continue;
    // Ids are compared through the const symbol, and Mutable is called only for the match, whose
    // result the caller may change. A null from it counts as not found.
    CSymbol* own = symbols.RefAt(pos).Mutable();
    if (!own) return nullptr;
    if (position) *position = pos;
    return own;
  }
  return nullptr;
}

CSymbol* GetProfileSample(uint16_t sectionId, uint16_t entryId, uint16_t sampleId,
                          CProfileDocument& profile) {
  return FindProfileSample(sectionId, entryId, sampleId, nullptr, profile);
}

// On failure out is left alone, which lets a caller put its default there beforehand, as
// ProfileMakesBackups does.
bool GetProfileEntryValue(uint16_t sectionId, uint16_t key, int16_t* out,
                          CProfileDocument& profile) {
  if (!sectionId || !key || !out) return false;
  const CPage* page = ReadProfileListEntry(sectionId, profile);
  int16_t value = 0;
  if (!page || !page->Props().GetMappedPropertyValue(key, value)) return false;
  *out = value;
  return true;
}

bool GetProfileListEntryValue(uint16_t sectionId, uint16_t entryId, uint16_t key, int16_t* out,
                              CProfileDocument& profile) {
  if (!sectionId || !entryId || !key || !out) return false;
  // The value is read from the entry's own properties, not from those of its section.
  const CLayer* layer = FindProfileEntryByKind(sectionId, entryId, profile);
  int16_t value = 0;
  if (!layer || !layer->Props().GetMappedPropertyValue(key, value)) return false;
  *out = value;
  return true;
}

// A profile without a section list and one without the version property both give 0, which
// OpenProfileDocument takes as the sign to upgrade.
int16_t GetProfileVersion(CProfileDocument& profile) {
  const CPageListPart* list = GetProfileSectionList(profile);
  int16_t version = 0;
  if (!list || !list->Props().GetMappedPropertyValue(PROFILE_PROP_VERSION, version)) return 0;
  return version;
}

bool GetProfileDescription(std::string& out, const CProfileDocument& profile) {
  return profile.Props().GetPropertyText(document::PROP_NAME, out) != 0;
}

void CopyProfileFileName(char* buffer, uint32_t size, const CProfileDocument& profile) {
  if (!buffer || !size) return;
  const std::string& name = profile.FileName();
  // One byte is kept for the closing zero: "ik41.pro" into a buffer of 8 copies 7 characters and
  // gives "ik41.pr". A size of 1 gives an empty string.
  const size_t n = std::min<size_t>(name.size(), size - 1);
  std::memcpy(buffer, name.data(), n);
  buffer[n] = 0;
}

// --- Changes ---------------------------------------------------------------------------

bool AddProfilePart(uint16_t id, std::unique_ptr<CDocumentPart> part, CProfileDocument& profile) {
  if (!id || !part) return false;
  // An older part of the same id goes first, so the add acts as a replacement. The section list is
  // the exception, as RemoveProfilePart refuses its id.
  RemoveProfilePart(id, profile);
  part->Props().StorePropertyNumber(PROFILE_PROP_ID, static_cast<int16_t>(id));
  const bool appended = profile.AppendPart(std::move(part));
  // Needed although the removal cleared the caches already: the append changes the part list
  // again.
  profile.ClearCaches();
  return appended;
}

bool RemoveProfilePart(uint16_t id, CProfileDocument& profile) {
  bool removed = false;
  // The section list holds the settings themselves, so it can only go together with all parts,
  // through RemoveAllProfileParts.
  if (id && id != PROFILE_PART_SECTIONS) {
    int32_t position = -1;
    if (FindProfilePart(id, &position, profile) && position >= 0) {
      // The part comes back as an owning pointer and is destroyed once it has been compared with
      // null.
      removed = profile.RemovePart(static_cast<size_t>(position)) != nullptr;
    }
  }
  profile.ClearCaches();
  return removed;
}

void RemoveAllProfileParts(CProfileDocument& profile) {
  profile.RemoveAllParts();
  profile.ClearCaches();
}

void SetProfileVersion(CProfileDocument& profile) {
  if (CPageListPart* list = GetProfileSectionList(profile)) {
    list->Props().StorePropertyNumber(PROFILE_PROP_VERSION, kProfileVersion);
  }
}

void SetProfileDescription(const char* text, CProfileDocument& profile) {
  // Null takes the name property away, while an empty string is passed on as text.
  if (!text) {
    profile.Props().RemoveKey(document::PROP_NAME);
    return;
  }
  (void)profile.Props().SetPropertyText(text, document::PROP_NAME);
}

// Appends without looking whether the section exists, so callers ask ReadProfileListEntry first. A
// second page of the same id would hide the older one from lookups.
CPage* CreateProfileList(uint16_t sectionId, CProfileDocument& profile) {
  if (!sectionId) return nullptr;
  CPageListPart* list = GetProfileSectionList(profile);
  if (!list) return nullptr;
  auto page = foundation::TryNew<CPage>();
  if (!page) return nullptr;
  page->Props().StorePropertyNumber(PROFILE_PROP_ID, static_cast<int16_t>(sectionId));
  // Taken before the move, after which page is empty; the list owns the object from then on.
  CPage* kept = page.get();
  if (!list->AppendPage(std::move(page))) return nullptr;
  // Overwrites the miss that the caller's lookup has just remembered. The entry cache is emptied
  // because it may hold an answer found under an older page of this id, or a miss.
  profile.SectionLookupCache() = {true, sectionId, kept};
  profile.EntryLookupCache() = {};
  return kept;
}

bool RemoveProfileList(uint16_t sectionId, CProfileDocument& profile) {
  // The first section shares its number with the section list and cannot be removed here.
  if (!sectionId || sectionId == PROFILE_PART_SECTIONS) return false;
  CPageListPart* list = GetProfileSectionList(profile);
  if (!list) return false;
  // A page without property 1000 is no section and is passed over.
  for (uint32_t i = list->PageCount(); i-- > 0;) {
    const CPage* page = list->PageAt(i);
    if (!page || !HasId(page->Props(), sectionId)) continue;
    std::unique_ptr<CPage> removed = list->RemovePage(i);
    // The removed page is still alive in the local pointer, so the comparison is made before its
    // address can be reused. The entry cache is judged by section id, since its layer died with
    // the page or its answer may now differ.
    if (profile.SectionLookupCache().page == removed.get()) profile.SectionLookupCache() = {};
    if (profile.EntryLookupCache().sectionId == sectionId) profile.EntryLookupCache() = {};
    return true;
  }
  return false;
}

// Makes the section too when it is missing, but does not look for an existing entry; callers try
// FindProfileEntryByKind first.
CLayer* CreateProfileEntry(uint16_t sectionId, uint16_t entryId, CProfileDocument& profile) {
  if (!sectionId || !entryId) return nullptr;
  CPage* page = ReadProfileListEntry(sectionId, profile);
  if (!page) page = CreateProfileList(sectionId, profile);
  if (!page) return nullptr;
  auto layer = foundation::TryNew<CLayer>();
  if (!layer) return nullptr;
  layer->Props().StorePropertyNumber(PROFILE_PROP_ID, static_cast<int16_t>(entryId));
  CLayer* kept = layer.get();
  if (!page->AppendLayer(std::move(layer))) return nullptr;
  // Replaces the miss remembered by that search, so the next lookup finds the new layer.
  profile.EntryLookupCache() = {true, sectionId, entryId, kept};
  return kept;
}

bool WriteSettingValue(uint16_t sectionId, uint16_t key, int16_t value, CProfileDocument& profile) {
  if (!sectionId || !key) return false;
  CPage* page = ReadProfileListEntry(sectionId, profile);
  if (!page) page = CreateProfileList(sectionId, profile);
  if (!page) return false;
  page->Props().StorePropertyNumber(key, value);
  // Writing the id property renumbers the section itself, and cached answers for the old and the
  // new number would both be wrong.
  if (key == PROFILE_PROP_ID) profile.ClearSectionAndEntryCaches();
  return true;
}

// Creates section and entry on the way when they are missing, so a value can be stored in an empty
// section list without preparation.
int16_t SetProfileEntryProperty(CProfileDocument& profile, int16_t value, uint16_t key,
                                uint16_t entryId, uint16_t sectionId) {
  if (!sectionId || !entryId || !key) return 0;
  CLayer* layer = FindProfileEntryByKind(sectionId, entryId, profile);
  if (!layer) layer = CreateProfileEntry(sectionId, entryId, profile);
  if (!layer) return 0;
  layer->Props().StorePropertyNumber(key, value);
  // The entry has been renumbered, so what was remembered under its old id no longer holds.
  if (key == PROFILE_PROP_ID) profile.ClearCaches();
  return 1;
}

// Stores the symbol as the sample of this id, making section and entry if needed. An earlier
// sample with the id is removed first, so a later failure leaves the id without a sample.
bool LookupProfileEntry(uint16_t sectionId, uint16_t entryId, uint16_t sampleId,
                        const foundation::SharedRef<CSymbol>& symbol, CProfileDocument& profile) {
  if (!sectionId || !entryId || !sampleId || !symbol) return false;
  RemoveProfileSample(sectionId, entryId, sampleId, profile);
  CLayer* layer = FindProfileEntryByKind(sectionId, entryId, profile);
  if (!layer) layer = CreateProfileEntry(sectionId, entryId, profile);
  if (!layer) return false;
  auto& symbols = layer->Symbols();
  // The list receives the shared reference; the id is then set on the symbol that Mutable gives
  // for that list position, not through the caller's reference.
  SamplePosition pos = symbols.InsertRefBefore(nullptr, symbol);
  if (!pos) return false;
  CSymbol* own = symbols.RefAt(pos).Mutable();
  if (!own) {
    // Without a symbol to number, the insertion is taken back, as a sample without its id could
    // not be found again.
    symbols.RemoveAt(pos);
    return false;
  }
  own->Props().StorePropertyNumber(PROFILE_PROP_ID, static_cast<int16_t>(sampleId));
  return true;
}

// Takes out the first match only. No cache needs a reset, because the caches stop at the entry.
bool RemoveProfileSample(uint16_t sectionId, uint16_t entryId, uint16_t sampleId,
                         CProfileDocument& profile) {
  if (!sectionId || !entryId || !sampleId) return false;
  CLayer* layer = FindProfileEntryByKind(sectionId, entryId, profile);
  if (!layer) return false;
  auto& symbols = layer->Symbols();
  for (SamplePosition pos = symbols.GetHeadPosition(); pos; pos = symbols.Next(pos)) {
    const CSymbol* symbol = symbols.GetAt(pos);
    if (symbol && HasId(symbol->Props(), sampleId)) {
      symbols.RemoveAt(pos);
      return true;
    }
  }
  return false;
}

// The caller must keep newId free, since lookups stop at the first symbol with an id. Nothing
// moves in the list; only the number changes.
bool RenumberProfileSample(uint16_t sectionId, uint16_t entryId, uint16_t oldId, uint16_t newId,
                           CProfileDocument& profile) {
  if (!newId) return false;
  CSymbol* symbol = FindProfileSample(sectionId, entryId, oldId, nullptr, profile);
  if (!symbol) return false;
  symbol->Props().StorePropertyNumber(PROFILE_PROP_ID, static_cast<int16_t>(newId));
  return true;
}

// Drops samples 1 to olderBuiltins + 1 and closes the gap. With 3 builtins and a count of 10,
// samples 1 to 4 go, 5 to 10 become 1 to 6, and the count becomes 10 - 3 - 1 = 6. A second run
// would cut again, as 6 is still above 3, so OpenProfileDocument upgrades only versions of 0 or
// below.
void CompactNamedFillStore(const NamedFillStore& store, CProfileDocument& profile) {
  int16_t count = 0;
  if (!GetProfileListEntryValue(PROFILE_SECTION_SAMPLES, store.entryId, store.countKey, &count,
                                profile))
    return;
  const int32_t builtins = store.olderBuiltins;
  // A count of exactly builtins + 1 still goes on: all samples are removed, none is renumbered and
  // the count becomes 0.
  if (count <= builtins) return;
  for (int32_t k = 1; k <= builtins + 1; ++k)
    RemoveProfileSample(PROFILE_SECTION_SAMPLES, store.entryId, uint16_t(k), profile);
  // Runs upwards, so that each target number is free, either removed above or moved down in an
  // earlier round.
  for (int32_t k = builtins + 2; k <= count; ++k)
    RenumberProfileSample(PROFILE_SECTION_SAMPLES, store.entryId, uint16_t(k),
                          uint16_t(k - builtins - 1), profile);
  SetProfileEntryProperty(profile, int16_t(count - builtins - 1), store.countKey, store.entryId,
                          PROFILE_SECTION_SAMPLES);
}

namespace {

constexpr uint16_t kToolboxSection = 100;
constexpr uint16_t kToolboxEntry = 103;
constexpr uint16_t kToolboxCountKey = 1001;
// The positions lie in consecutive keys from here, right after the count: three tools use 1002,
// 1003 and 1004.
constexpr uint16_t kToolboxFirstKey = 1002;

// The older toolbox's positions in the current one. The older list held the same 117 tools
// in the same order; none has gone since.
constexpr std::array<int16_t, kToolboxMigrationCount> MakeToolboxMigration() {
  std::array<int16_t, kToolboxMigrationCount> table{};
  for (int16_t i = 0; i < kToolboxMigrationCount; ++i) table[size_t(i)] = i;
  return table;
}
constexpr std::array<int16_t, kToolboxMigrationCount> kToolboxMigration = MakeToolboxMigration();

}  // namespace

// A position outside the table gives -1, which makes ConvertToolboxList drop the tool.
int16_t MigrateToolboxPosition(int32_t oldPosition) {
  if (oldPosition < 0 || oldPosition >= kToolboxMigrationCount) return -1;
  return kToolboxMigration[size_t(oldPosition)];
}

// Translates the positions in place and closes up over the dropped ones. Stored positions 4, -1, 9
// leave 4 in key 1002 and 9 in key 1003; key 1004 is removed and the count becomes 2.
void ConvertToolboxList(CProfileDocument& profile) {
  int16_t count = 0;
  if (!GetProfileListEntryValue(kToolboxSection, kToolboxEntry, kToolboxCountKey, &count,
                                profile) ||
      count <= 0)
    return;
  // Caps the count at 32767 - 1002 = 31765, so the highest key used is 32766 and stays within 16
  // signed bits.
  count = std::min<int16_t>(count, int16_t(0x7FFF - kToolboxFirstKey));
  int16_t kept = 0;
  for (int16_t i = 0; i < count; ++i) {
    int16_t position = -1;
    if (!GetProfileListEntryValue(kToolboxSection, kToolboxEntry, uint16_t(kToolboxFirstKey + i),
                                  &position, profile))
      continue;
    const int16_t now = MigrateToolboxPosition(position);
    if (now < 0) continue;
    // kept is at most i, so the write lands on a key already read and no pending position is lost.
    if (!SetProfileEntryProperty(profile, now, uint16_t(kToolboxFirstKey + kept), kToolboxEntry,
                                 kToolboxSection))
      return;
    ++kept;
  }
  if (kept == count) return;
  // Removes the keys left over behind the shortened list before the smaller count is stored.
  if (document::CLayer* entry = FindProfileEntryByKind(kToolboxSection, kToolboxEntry, profile))
    for (int16_t i = kept; i < count; ++i) entry->Props().RemoveKey(uint32_t(kToolboxFirstKey + i));
  SetProfileEntryProperty(profile, kept, kToolboxCountKey, kToolboxEntry, kToolboxSection);
}

void UpgradeProfileDocument(CProfileDocument& profile) {
  for (const NamedFillStore& store : kNamedFillStores) CompactNamedFillStore(store, profile);
  int16_t value = 0;
  if (GetProfileEntryValue(PROFILE_SECTION_PREFERENCES, kProfileUpgradeKey, &value, profile) &&
      value != 0) {
    // The stored number moves down by one, 3 to 2 for instance; a missing value or a 0 is left as
    // it is.
    WriteSettingValue(PROFILE_SECTION_PREFERENCES, kProfileUpgradeKey,
                      static_cast<int16_t>(value - 1), profile);
  }
  ConvertToolboxList(profile);
  // The older custom units move over when the units read this profile.
  if (&foundation::GetCurrentProfile() == &profile) foundation::ConvertOldCustomUnits();
  // Stamped last, after the other steps have run on the old contents.
  SetProfileVersion(profile);
}

// --- Files -----------------------------------------------------------------------------

bool OpenProfileDocument(const char* path, CProfileDocument& profile) {
  profile.ClearCaches();
  // Only an answer of exactly 1 counts as a file to read; any other result leaves the profile's
  // contents and name unchanged.
  if (!path || foundation::FileExists(path) != 1) return false;
  foundation::BeginWaitCursor();
  // Read beside the profile and take the result over only when the read succeeded, so
  // that a damaged file never empties the profile the exit save would write out.
  document::CDrawing read;
  read.SetFileName(path);
  // The profile's own scenes are never worth the warning that they become flat pictures.
  const bool wasSuppressed = SceneWarningSuppressed();
  // The earlier state is put back right after the read, whether it succeeded or not, so that other
  // drawings keep their warning.
  SuppressSceneWarning(1);
  const bool ok = ReadDrawingFile(nullptr, 0, nullptr, 0, read) != 0;
  SuppressSceneWarning(wasSuppressed ? 1 : 0);
  if (ok) {
    // The old contents move into the local drawing and die with it on return. The caches still
    // point at them, so they are cleared before GetProfileVersion makes its first lookup.
    profile.SwapContents(read);
    profile.SetFileName(path);
    profile.SetSaveBlocked(false);
    profile.ClearCaches();
    if (GetProfileVersion(profile) <= 0) UpgradeProfileDocument(profile);
  }
  foundation::EndWaitCursor();
  return ok;
}

bool CreateDefaultProfileDocument(const char* path, CProfileDocument& profile) {
  profile.ClearCaches();
  if (!path) return false;
  // Built before anything is removed, so that running out of memory here leaves the old contents
  // in place.
  std::unique_ptr<CPageListPart> list = NewSectionList();
  if (!list) return false;
  RemoveAllProfileParts(profile);
  if (!profile.AppendPart(std::move(list))) return false;
  profile.ClearCaches();
  profile.SetFileName(path);
  // A new profile carries no description, and one left from earlier contents is removed.
  SetProfileDescription(nullptr, profile);
  SetProfileVersion(profile);
  profile.SetSaveBlocked(false);
  // A file that is there already (one that could not be read, or a newer one) stays as
  // it is: the new profile lives in memory and is never saved over it.
  if (foundation::FileExists(path) != 0) {
    profile.SetSaveBlocked(true);
    return false;
  }
  // True only when the new profile also reached the disk; after a failed write it is still usable
  // in memory.
  return WriteProfileFile(profile);
}

// Stores version and palettes once, then repeats just the file write for as long as the user
// answers Retry. Any other answer ends with false.
bool SaveProfileDocument(CProfileDocument& profile, const imaging::CColorPalette& palette) {
  if (GetProfileVersion(profile) != kProfileVersion) SetProfileVersion(profile);
  SavePalettesToProfile(palette, profile);
  for (;;) {
    if (WriteProfileFile(profile)) return true;
    const std::string& name = profile.FileName();
    if (foundation::ShowMessageFmt(kMessageCannotWrite, name.c_str(), 0,
                                   MB_RETRYCANCEL | MB_ICONEXCLAMATION, 0) != IDRETRY) {
      return false;
    }
  }
}

bool LoadDefaultPalette(imaging::CGlobalPalette& palette, CProfileDocument& profile) {
  // The palettes of the spot library's colours are made with the program's palettes.
  imaging::RefreshSpotPalettes();
  bool loaded = false;
  // Three sources in order: the palettes stored in the profile, the file named in the settings,
  // the built-in set. The last two are tried only when the profile has no palette part, not when
  // its part cannot be taken over.
  if (const auto* stored =
          dynamic_cast<const CPalettePart*>(GetProfilePart(PROFILE_PART_PALETTE, profile))) {
    // Kept when it cannot be taken over, for the next start.
    loaded = imaging::AssignColorPalette(*stored, palette);
    // From here the palettes live in the program's own set; SavePalettesToProfile makes a new part
    // from them at the next save.
    if (loaded) RemoveProfilePart(PROFILE_PART_PALETTE, profile);
  } else {
    char file[260] = {};
    foundation::ReadSettingsString(foundation::ProductSettings(), "PALETTE", "DefaultPalette", "",
                                   file, sizeof file);
    // Without a palette file of its own the program takes its built-in palette.
    loaded = file[0] ? imaging::ReadPaletteFile(file, palette)
                     : imaging::LoadDefaultPalettes(foundation::GetMessageModule(), palette);
    if (loaded) {
      // Only palettes from a file or the built-in set get the master name; those from the profile
      // keep their own names.
      if (imaging::PaletteRecord* current = palette.PaletteAt(palette.CurrentPalette()))
        current->SetName(imaging::MasterPaletteName());
    }
  }
  // Sent after a failed load as well.
  palette.NotifyPaletteChange();
  return loaded;
}

// With SaveOnExit set to 0 there is nothing to do, which counts as success; a missing setting
// means saving.
bool SaveProfileOnExit(CProfileDocument& profile) {
  if (!foundation::ReadSettingsInt(foundation::ProductSettings(), kPreferences, "SaveOnExit", 1)) {
    return true;
  }
  return SaveProfileDocument(profile);
}

// A profile without the value makes backups, because the lookup leaves the 1 in place.
int16_t ProfileMakesBackups(CProfileDocument& profile) {
  int16_t value = 1;
  GetProfileEntryValue(PROFILE_SECTION_PREFERENCES, kProfileBackupKey, &value, profile);
  return value != 0 ? 1 : 0;
}

void AddProfileValueReader(foundation::Upcalls& calls) {
  // The document is asked for at each call, so the reader sees the values of that moment.
  calls.readProfileValue = [](uint16_t sectionId, uint16_t key, int16_t* out) {
    return GetProfileEntryValue(sectionId, key, out, GetProfileDocument());
  };
}

std::string ProfileDirectory() {
  char windows[80] = {};
  // The Windows directory is the default for a missing setting.
  GetWindowsDirectory(windows, sizeof windows);
  char directory[80] = {};
  foundation::ReadSettingsString(foundation::ProductSettings(), kPreferences, "ProfileDocumentDir",
                                 windows, directory, sizeof directory);
  std::string out = directory;
  // Callers append the file name directly, so the directory must end in a backslash: "C:\WINDOWS"
  // becomes "C:\WINDOWS\".
  if (out.empty() || out.back() != '\\') out += '\\';
  return out;
}

std::string ConfiguredProfileName() {
  char name[15] = {};
  foundation::ReadSettingsString(foundation::ProductSettings(), kPreferences, "ProfileDocument", "",
                                 name, sizeof name);
  // Only the file name counts: "..\x.pro" must not reach outside the profile directory.
  std::string file = FileNamePart(name);
  // Also reached when the setting holds only a directory, since FileNamePart then returns nothing.
  if (file.empty()) file = foundation::LoadProgramString(15, "ik41.pro");
  return file;
}

bool LoadProfileDocument(CProfileDocument& profile) {
  profile.ClearCaches();
  // Set before the file is opened, because UpgradeProfileDocument converts the old custom units
  // only for the current profile.
  foundation::SetCurrentProfile(&profile);
  const std::string directory = ProfileDirectory();
  std::string name = ConfiguredProfileName();
  std::string path = directory + name;
  if (OpenProfileDocument(path.c_str(), profile)) return true;

  // A profile that is there but does not read is the user's: it is moved aside, or, when
  // that fails, left alone and never saved over; the user hears of it once.
  bool keptAside = false;
  if (foundation::FileExists(path.c_str()) == 1) {
    std::string aside = path;
    // Searching for a backslash too keeps a dot in a directory name from being taken for the
    // extension: "C:\my.dir\prof" becomes "C:\my.dir\prof.bak", and "C:\W\ik41.pro" becomes
    // "C:\W\ik41.bak".
    const size_t dot = aside.find_last_of(".\\");
    if (dot != std::string::npos && aside[dot] == '.') aside.erase(dot);
    aside += ".bak";
    // A backup from an earlier time is not overwritten; if one exists, the damaged file stays
    // where it is and saving is blocked.
    keptAside = foundation::FileExists(aside.c_str()) == 0 &&
                foundation::RenameFile(path.c_str(), aside.c_str());
    foundation::ShowMessageFmt(kMessageCannotRead, path.c_str(), 0, MB_OK | MB_ICONEXCLAMATION, 0);
    if (!keptAside) {
      // Run on a new profile in memory; the unreadable file stays as it is.
      CreateDefaultProfileDocument(path.c_str(), profile);
      // Repeated here because CreateDefaultProfileDocument can return early, before it has set the
      // name or the block.
      profile.SetFileName(path);
      profile.SetSaveBlocked(true);
      return false;
    }
  }

  // Reached when no profile file was found or the damaged one has been moved aside, so the path is
  // free for a new one.
  const std::string delivered = directory + foundation::LoadProgramString(16, "default.pro");
  if (foundation::FileExists(delivered.c_str()) == 1) {
    // From here the path uses the program's own profile name instead of the configured one, also
    // for the new profile made at the end.
    name = foundation::LoadProgramString(15, "ik41.pro");
    path = directory + name;
    // Copied only when nothing has that name yet; an existing profile is opened as it is below.
    if (foundation::FileExists(path.c_str()) == 0 &&
        foundation::CopyFileByName(delivered.c_str(), path.c_str(), 1)) {
      // Clears the attributes of the copy, so that a read-only mark on the delivered file does not
      // stay on the user's profile and stop later saves.
      foundation::SetFileAttributesByName(path.c_str(), 0);
    }
    if (OpenProfileDocument(path.c_str(), profile)) return true;
  }
  return CreateDefaultProfileDocument(path.c_str(), profile);
}

}  // namespace nativefile
