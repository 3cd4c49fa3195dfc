/*
 * Keeps colour palettes and the sets that hold them: adding, merging, copying, comparing and
 * sorting their colours. A PaletteRecord either stores its entries or is generated, asking a
 * procedure for each entry; the editing methods refuse generated ones. A CColorPalette owns its
 * records through unique_ptr slots, which may be empty, and tracks a current index that moves to
 * each palette appended. Running out of memory is reported by a false or null result. The spot
 * palettes at the end are generated from the spot colour library and exist only once
 * RefreshSpotPalettes has run.
 */
#include "imaging/colorpalette.h"

#include <algorithm>
#include <cstring>
#include <utility>

#include "foundation/alloc.h"
#include "foundation/format.h"

namespace imaging {

namespace {

// Counts and the current index are uint16_t, so this is the largest size they can express; with
// 65536 entries Count() would read 0.
constexpr size_t kMaxCount = 0xFFFF;
constexpr uint16_t kMasterPaletteString = 210;  // "Master Palette"
constexpr uint16_t kCopyMasterMessage = 28733;

// Folds A to Z only, whatever the locale. Bytes above 0x7F stay as they are, so accented letters
// of different case remain different.
char LowerAscii(char c) {
  return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c;
}

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (LowerAscii(a[i]) != LowerAscii(b[i])) return false;
  }
  return true;
}

int CompareIgnoringAsciiCase(const std::string& a, const std::string& b) {
  const size_t n = std::min(a.size(), b.size());
  for (size_t i = 0; i < n; ++i) {
    // Compared as unsigned bytes, so that characters above 0x7F sort after ASCII instead of before
    // it.
    const int d = int(uint8_t(LowerAscii(a[i]))) - int(uint8_t(LowerAscii(b[i])));
    if (d) return d;
  }
  return a.size() < b.size() ? -1 : (a.size() > b.size() ? 1 : 0);
}

}  // namespace

// Name, flags and id must match before the value bytes count. The fourth value byte matters only
// for CMYK and HLS. A colour of any other model equals nothing, not even itself, so it is never
// taken for a duplicate.
bool EqualPaletteEntries(const PaletteEntry& a, const PaletteEntry& b) {
  const graphics::ColorSpec& x = a.color;
  const graphics::ColorSpec& y = b.color;
  if (x.flags != y.flags || x.id != y.id || !EqualIgnoringAsciiCase(a.name, b.name)) return false;
  switch (x.Model()) {
    case graphics::COLORMODEL_RGB:
      return std::memcmp(x.value, y.value, 3) == 0;
    case graphics::COLORMODEL_CMYK:
    case graphics::COLORMODEL_HLS:
      return std::memcmp(x.value, y.value, 4) == 0;
    case graphics::COLORMODEL_SPOT:
    case graphics::COLORMODEL_SPOT2:
      return std::memcmp(x.value, y.value, 3) == 0;
    default:
      return false;
  }
}

// The count is asked for once, here; a generated palette does not notice a later change and has to
// be made anew.
PaletteRecord::PaletteRecord(PaletteCountProc count, PaletteEntryProc entry)
    : m_countProc(count), m_entryProc(entry), m_generatedCount(count ? count() : 0) {}

// A generated copy takes over the stored count without calling the count procedure again.
PaletteRecord::PaletteRecord(const PaletteRecord& source)
    : m_countProc(source.m_countProc),
      m_entryProc(source.m_entryProc),
      m_generatedCount(source.m_generatedCount) {
  // A generated palette's copy is generated again, with attribute words 0.
  if (source.IsGenerated()) return;
  m_name = source.m_name;
  m_attributes[0] = source.m_attributes[0];
  m_attributes[1] = source.m_attributes[1];
  m_spare = source.m_spare;
  m_entries = source.m_entries;
}

uint16_t PaletteRecord::Count() const {
  return IsGenerated() ? m_generatedCount : static_cast<uint16_t>(m_entries.size());
}

// The range is checked on the full 32 bits before narrowing, otherwise 65536 would wrap to entry
// 0. The pointer is short-lived: a stored entry can move when the palette is edited, and a
// generated one may be overwritten by the next call.
const PaletteEntry* PaletteRecord::Entry(uint32_t n) const {
  if (IsGenerated()) return n < m_generatedCount ? m_entryProc(uint16_t(n)) : nullptr;
  return n < m_entries.size() ? &m_entries[n] : nullptr;
}

PaletteEntry* PaletteRecord::MutableEntry(uint32_t n) {
  return !IsGenerated() && n < m_entries.size() ? &m_entries[n] : nullptr;
}

bool PaletteRecord::HasNamedEntries() const {
  for (uint32_t n = 0; n < Count(); ++n) {
    const PaletteEntry* e = Entry(n);
    if (e && !e->name.empty()) return true;
  }
  return false;
}

bool PaletteRecord::AppendEntry(PaletteEntry entry) {
  if (IsGenerated() || m_entries.size() >= kMaxCount) return false;
  return foundation::TryAppend(m_entries, std::move(entry));
}

bool PaletteRecord::AddEntryIfNew(const PaletteEntry& entry) {
  if (IsGenerated()) return false;
  for (const PaletteEntry& e : m_entries) {
    if (EqualPaletteEntries(e, entry)) return false;
  }
  bool added = false;
  // Passing the entry by value copies its name, which can run out of memory, hence the wrapper;
  // added carries the result of AppendEntry out of it.
  return foundation::TryAllocate([&] { added = AppendEntry(entry); }) && added;
}

bool PaletteRecord::RemoveEntry(uint32_t n) {
  if (IsGenerated() || n >= m_entries.size()) return false;
  m_entries.erase(m_entries.begin() + n);
  return true;
}

bool PaletteRecord::SetEntry(uint32_t n, PaletteEntry entry) {
  if (IsGenerated() || n >= m_entries.size()) return false;
  m_entries[n] = std::move(entry);
  return true;
}

bool PaletteRecord::Reserve(size_t count) {
  return !IsGenerated() && count <= kMaxCount && foundation::TryReserve(m_entries, count);
}

bool AppendRgbEntry(uint32_t value, PaletteRecord& palette) {
  // Reads the channels in COLORREF order, low byte first, and ignores the top byte: 0x00FF8000
  // passes 0, 128 and 255.
  return palette.AppendEntry(PaletteEntry{
      graphics::MakeRgbColor(uint8_t(value), uint8_t(value >> 8), uint8_t(value >> 16)), {}});
}

// Refuses null, which AddPalette would append as an empty slot. The palette is consumed whether or
// not the merge succeeds.
bool MergePaletteIntoList(std::unique_ptr<PaletteRecord> palette, CColorPalette& set) {
  return palette && set.AddPalette(std::move(palette));
}

std::unique_ptr<PaletteRecord> NewPalette() {
  return foundation::TryNew<PaletteRecord>();
}

std::unique_ptr<PaletteRecord> NewNamedPalette(const std::string& name) {
  std::unique_ptr<PaletteRecord> palette;
  (void)foundation::TryAllocate([&] { palette = std::make_unique<PaletteRecord>(name); });
  return palette;
}

std::unique_ptr<PaletteRecord> NewGeneratedPalette(PaletteCountProc count, PaletteEntryProc entry) {
  if (!count || !entry) return nullptr;
  return foundation::TryNew<PaletteRecord>(count, entry);
}

std::unique_ptr<PaletteRecord> CopyPalette(const PaletteRecord& source) {
  std::unique_ptr<PaletteRecord> copy;
  (void)foundation::TryAllocate([&] { copy = std::make_unique<PaletteRecord>(source); });
  return copy;
}

void DestroyPalette(std::unique_ptr<PaletteRecord>& palette) {
  palette.reset();
}

// Negative when a sorts before b, positive when after, 0 for a tie. Colours are converted to the
// key's model first, so entries of different models can be compared.
int32_t CompareColorsByKey(int16_t key, const PaletteEntry& a, const PaletteEntry& b) {
  using namespace graphics;
  switch (key) {
    case SORTKEY_NAME:
      return CompareIgnoringAsciiCase(a.name, b.name);
    case SORTKEY_RED:
      return int32_t(ColorToRGB(a.color).red) - ColorToRGB(b.color).red;
    case SORTKEY_GREEN:
      return int32_t(ColorToRGB(a.color).green) - ColorToRGB(b.color).green;
    case SORTKEY_BLUE:
      return int32_t(ColorToRGB(a.color).blue) - ColorToRGB(b.color).blue;
    case SORTKEY_CYAN:
    case SORTKEY_MAGENTA:
    case SORTKEY_YELLOW:
    case SORTKEY_BLACK: {
      // Relies on the four ink keys being consecutive, with cyan in the low byte: the key after
      // SORTKEY_CYAN shifts by 8, the next by 16.
      const int shift = 8 * (key - SORTKEY_CYAN);
      return int32_t(ColorToCMYK(a.color) >> shift & 0xFF) -
             int32_t(ColorToCMYK(b.color) >> shift & 0xFF);
    }
    case SORTKEY_HUE:
      // Hue is the low word. The difference is cut to 16 signed bits, so its sign holds only for
      // hues at most 32767 apart.
      return int16_t(uint16_t(ColorToHls(a.color)) - uint16_t(ColorToHls(b.color)));
    case SORTKEY_LIGHTNESS:
      return int32_t(ColorToHls(a.color) >> 16 & 0xFF) - int32_t(ColorToHls(b.color) >> 16 & 0xFF);
    case SORTKEY_SATURATION:
      return int32_t(ColorToHls(a.color) >> 24) - int32_t(ColorToHls(b.color) >> 24);
    case SORTKEY_SPOT_INDEX:
      return int32_t(ColorToSpot2(a.color) & 0xFFFF) - int32_t(ColorToSpot2(b.color) & 0xFFFF);
    default:
      // An unknown key ties, which leaves the decision to the keys after it.
      return 0;
  }
}

// The first key that tells two entries apart decides, and descending reverses all four keys
// together. Entries that tie on every key keep their order in both directions.
bool SortPalette(bool descending, int16_t key1, int16_t key2, int16_t key3, int16_t key4,
                 PaletteRecord& palette) {
  if (palette.IsGenerated()) return false;
  const int16_t keys[] = {key1, key2, key3, key4};
  auto compare = [&](const PaletteEntry& a, const PaletteEntry& b) {
    for (int16_t key : keys) {
      if (const int32_t d = CompareColorsByKey(key, a, b)) return d;
    }
    return int32_t(0);
  };
  std::vector<PaletteEntry>& entries = palette.MutableEntries();
  // A bubble sort that stops each pass at the last swap of the pass before: neighbours that
  // compare equal never change places.
  size_t end = entries.size();
  while (end > 1) {
    // From the last swap on, everything is in its final place. For 2 1 3 4 the only swap is at j =
    // 1, so end becomes 1 and one pass is enough. As end falls by at least one per pass, the loop
    // finishes whatever the comparison returns.
    size_t lastSwap = 0;
    for (size_t j = 1; j < end; ++j) {
      const int32_t d = compare(entries[j - 1], entries[j]);
      if (descending ? d < 0 : d > 0) {
        std::swap(entries[j - 1], entries[j]);
        lastSwap = j;
      }
    }
    end = lastSwap;
  }
  return true;
}

CColorPalette::CColorPalette(const CColorPalette& source) {
  CopyColorPalette(source, *this);
}

const PaletteRecord* CColorPalette::PaletteAt(uint32_t n) const {
  return n < m_palettes.size() ? m_palettes[n].get() : nullptr;
}

PaletteRecord* CColorPalette::PaletteAt(uint32_t n) {
  return n < m_palettes.size() ? m_palettes[n].get() : nullptr;
}

// Takes null as an empty slot, which AssignColorPalette uses to keep positions. When the append
// fails, the palette is freed on return and the current index is unchanged.
bool CColorPalette::AppendPalette(std::unique_ptr<PaletteRecord> palette) {
  if (m_palettes.size() >= kMaxCount || !foundation::TryAppend(m_palettes, std::move(palette)))
    return false;
  m_current = static_cast<uint16_t>(m_palettes.size() - 1);
  return true;
}

namespace {

// The colours of from that into lacks, added to it in their order; false, into unchanged,
// when they do not all fit or memory runs out. A generated palette takes no colours.
bool MergeNewEntries(const PaletteRecord& from, PaletteRecord& into) {
  if (into.IsGenerated()) return true;
  // New colours are gathered here before into is touched, and checked against each other too, so a
  // colour repeated in from is added once. Each is copied at once because the next Entry call of a
  // generated palette may reuse the same record.
  std::vector<PaletteEntry> added;
  const bool listed = foundation::TryAllocate([&] {
    for (uint32_t n = 0; n < from.Count(); ++n) {
      const PaletteEntry* e = from.Entry(n);
      if (!e) continue;
      auto same = [e](const PaletteEntry& other) { return EqualPaletteEntries(other, *e); };
      if (std::none_of(into.Entries().begin(), into.Entries().end(), same) &&
          std::none_of(added.begin(), added.end(), same))
        added.push_back(*e);
    }
  });
  // Checking the limit and reserving the full size beforehand is what makes the merge all or
  // nothing: the appends below need no further growth. With 65530 entries present, ten new ones
  // are refused together.
  if (!listed || size_t{into.Count()} + added.size() > kMaxCount ||
      !into.Reserve(size_t{into.Count()} + added.size()))
    return false;
  for (PaletteEntry& e : added) {
    if (!into.AppendEntry(std::move(e))) return false;
  }
  return true;
}

}  // namespace

bool CColorPalette::AddPalette(std::unique_ptr<PaletteRecord> palette) {
  if (palette) {
    for (auto& existing : m_palettes) {
      // The first palette of the same name takes the colours, and the current palette stays as it
      // is. Empty names match as well, so a second unnamed palette is merged into the first.
      if (existing && EqualIgnoringAsciiCase(existing->Name(), palette->Name())) {
        return MergeNewEntries(*palette, *existing);
      }
    }
  }
  return AppendPalette(std::move(palette));
}

void CColorPalette::RemovePalette(uint32_t n) {
  if (n < m_palettes.size()) m_palettes.erase(m_palettes.begin() + n);
}

// Adds to what the target already holds instead of replacing it. Empty slots and palettes that
// cannot be copied are left out without notice; AssignColorPalette reports such a failure.
void CopyColorPalette(const CColorPalette& source, CColorPalette& target) {
  if (&source == &target) return;
  for (const auto& palette : source.Palettes()) {
    if (!palette) continue;
    std::unique_ptr<PaletteRecord> copy = CopyPalette(*palette);
    if (copy) (void)target.AppendPalette(std::move(copy));
  }
  target.SetCurrentPalette(source.CurrentPalette());
}

bool AssignColorPalette(const CColorPalette& source, CColorPalette& target) {
  if (&source == &target) return true;
  // Copied whole first, so that a set that runs out of memory is left as it was.
  CColorPalette copies;
  for (const auto& palette : source.Palettes()) {
    std::unique_ptr<PaletteRecord> copy;
    // An empty slot stays an empty slot in the copy, so that indices mean the same in both sets.
    if (palette && !(copy = CopyPalette(*palette))) return false;
    if (!copies.AppendPalette(std::move(copy))) return false;
  }
  // Has to follow the loop, since each append moves the current index. After the swap the old
  // palettes are freed along with copies.
  copies.SetCurrentPalette(source.CurrentPalette());
  target.Swap(copies);
  return true;
}

std::string MasterPaletteName() {
  char name[128];
  // LoadString returns 0 when the string is missing, and the English name is used instead. A
  // longer text is cut to 127 characters.
  const int n = LoadString(foundation::GetMessageModule(), kMasterPaletteString, name, sizeof name);
  return n > 0 ? std::string(name, size_t(n)) : std::string("Master Palette");
}

bool IsMasterPalette(int32_t n, const CColorPalette& set) {
  // A negative n stands for the current palette here, whereas in CopyMasterPalette it means
  // searching by name.
  const PaletteRecord* palette = set.PaletteAt(n < 0 ? set.CurrentPalette() : uint32_t(n));
  // The same comparison as the merge of palettes of one name, which ignores case.
  return palette && EqualIgnoringAsciiCase(palette->Name(), MasterPaletteName());
}

int32_t FindMasterPalette(const CColorPalette& set) {
  const std::string master = MasterPaletteName();
  for (uint16_t i = 0; i < set.PaletteCount(); ++i) {
    const PaletteRecord* palette = set.PaletteAt(i);
    if (palette && EqualIgnoringAsciiCase(palette->Name(), master)) return i;
  }
  return -1;
}

int16_t CopyMasterPalette(int32_t n, CColorPalette& set, HWND owner,
                          const PaletteNameProc& askName) {
  // An index that is not negative is taken as given, without checking that it names the master.
  const int32_t index = n < 0 ? FindMasterPalette(set) : n;
  if (index < 0 || !set.PaletteAt(uint32_t(index))) return 0;
  if (foundation::ShowMessageFmt(kCopyMasterMessage, nullptr, 0, MB_YESNO | MB_ICONEXCLAMATION,
                                 owner) != IDYES) {
    return 0;
  }
  const std::string name = askName ? askName() : std::string();
  if (name.empty()) return 0;
  std::unique_ptr<PaletteRecord> copy = NewNamedPalette(name);
  if (!copy) return 0;
  // Stays valid after the move: the set takes over the pointer, while the record itself keeps its
  // place on the heap.
  PaletteRecord* added = copy.get();
  // Appended rather than added by AddPalette, so an existing palette of the same name is not
  // merged with the copy, and the copy becomes current.
  if (!set.AppendPalette(std::move(copy))) return 0;
  // The set may have moved its slots; the master is found again by its index.
  const PaletteRecord& master = *set.PaletteAt(uint32_t(index));
  (void)added->Reserve(master.Count());
  for (uint32_t k = 0; k < master.Count(); ++k) {
    if (const PaletteEntry* e = master.Entry(k)) (void)added->AddEntryIfNew(*e);
  }
  added->Shrink();
  return 1;
}

CGlobalPalette& GetGlobalPalette() {
  static CGlobalPalette palette;
  return palette;
}

namespace {

// The spot palettes: their entries are made on request in one record per palette.
struct SpotPalettes {
  // Numbered the other way round from the library: slot 0 is made from library palette 1 and slot
  // 1 from library palette 0, while entry is indexed by the library's number.
  std::unique_ptr<PaletteRecord> palettes[2];
  PaletteEntry entry[2];
  bool firstHasColors = false;
};

SpotPalettes& Spots() {
  static SpotPalettes s_spots;
  return s_spots;
}

template <int kLibraryPalette>
uint16_t SpotCount() {
  // A negative count from the library becomes 0, an empty palette, instead of wrapping to a large
  // unsigned number.
  const int16_t n = graphics::GetNumSpotPalColors(kLibraryPalette);
  return n > 0 ? uint16_t(n) : 0;
}

// Colour number n of the library's palette, at tint 100; index 0 when the library does not
// give one of its colours for the number.
template <int kLibraryPalette>
const PaletteEntry* SpotEntry(uint16_t n) {
  graphics::SpotValue spot{0, 100};
  (void)graphics::SpotFromLibraryColor(kLibraryPalette, n, spot);
  // One record serves all colours of a library palette, so the pointer returned holds its colour
  // only until the next call; callers must copy what they want to keep.
  PaletteEntry& entry = Spots().entry[kLibraryPalette];
  entry.color = graphics::MakeSpotColor(
      kLibraryPalette == 1 ? graphics::COLORMODEL_SPOT2 : graphics::COLORMODEL_SPOT, spot.index,
      100);
  entry.name.clear();
  return &entry;
}

}  // namespace

// Must run again whenever the library's colours change, because the records fix their counts when
// made. Pointers obtained earlier from GetSpotPalette are invalid afterwards.
void RefreshSpotPalettes() {
  SpotPalettes& s = Spots();
  DestroyPalette(s.palettes[0]);
  DestroyPalette(s.palettes[1]);
  s.palettes[0] = NewGeneratedPalette(&SpotCount<1>, &SpotEntry<1>);
  s.palettes[1] = NewGeneratedPalette(&SpotCount<0>, &SpotEntry<0>);
  s.firstHasColors = s.palettes[0] && s.palettes[0]->Count() > 0;
}

const PaletteRecord* GetSpotPalette(int which) {
  return which == 0 || which == 1 ? Spots().palettes[which].get() : nullptr;
}

// Answers for slot 0 alone, as it was at the last refresh; false before the first one.
bool SpotPaletteHasColors() {
  return Spots().firstHasColors;
}

}  // namespace imaging
