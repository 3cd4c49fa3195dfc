// Colour palettes: named, ordered lists of colours, each colour with an optional name, and
// the set of palettes a drawing or the application owns with the index of its current one.
// The set is the data of the drawing's palette part; the part's stream form is the drawing
// file's (nativefile/palettepart.h).
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/statecontext.h"
#include "graphics/colorrecord.h"
#include "win/windows.h"

namespace imaging {

// One colour of a palette; an empty name is no name.
struct PaletteEntry {
  graphics::ColorSpec color;
  std::string name;
};

// Entry equality of palettes: byte 0 and byte 1 equal, names equal ignoring the case of A-Z,
// and the value by model (RGB its three bytes, CMYK and HLS four, the spot models the index
// and the tint); models without a meaning are never equal. The identity word is not compared.
bool EqualPaletteEntries(const PaletteEntry& a, const PaletteEntry& b);

// The callbacks of a generated palette: the number of its colours, and colour n (a record
// that the next call may overwrite).
using PaletteCountProc = uint16_t (*)();
using PaletteEntryProc = const PaletteEntry* (*)(uint16_t n);

// A palette: stored (its own colours) or generated (its colours come from the two callbacks,
// the count taken when it is made; nothing can be added to it or changed in it).
class PaletteRecord {
 public:
  PaletteRecord() = default;
  explicit PaletteRecord(std::string name) : m_name(std::move(name)) {}
  PaletteRecord(PaletteCountProc count, PaletteEntryProc entry);
  // A generated source gives a generated copy with attribute words 0; a stored source a copy
  // of its name, colours, attribute words and spare word.
  PaletteRecord(const PaletteRecord& source);
  PaletteRecord& operator=(const PaletteRecord&) = delete;

  bool IsGenerated() const { return m_entryProc != nullptr; }

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  // Two words every copy carries unchanged (the built-in palette has 0 and 2).
  uint16_t AttributeWord(int i) const { return m_attributes[i & 1]; }
  void SetAttributeWord(int i, uint16_t value) { m_attributes[i & 1] = value; }
  uint16_t SpareWord() const { return m_spare; }
  void SetSpareWord(uint16_t value) { m_spare = value; }

  // Palettes hold at most 65535 colours (the count is 16-bit).
  uint16_t Count() const;
  // Entry n, or null beyond the count.
  const PaletteEntry* Entry(uint32_t n) const;
  // Entry n to change; null beyond the count and for a generated palette.
  PaletteEntry* MutableEntry(uint32_t n);
  // The stored colours (none for a generated palette).
  const std::vector<PaletteEntry>& Entries() const { return m_entries; }
  // Whether some colour has a name.
  bool HasNamedEntries() const;

  // False, nothing changed, when memory runs out or the palette is full.
  [[nodiscard]] bool AppendEntry(PaletteEntry entry);
  // Appends only when no entry equals it; false when it was not added.
  [[nodiscard]] bool AddEntryIfNew(const PaletteEntry& entry);
  // False for n beyond the count.
  bool RemoveEntry(uint32_t n);
  bool SetEntry(uint32_t n, PaletteEntry entry);
  [[nodiscard]] bool Reserve(size_t count);
  // Gives back slots reserved beyond the colours.
  void Shrink() { m_entries.shrink_to_fit(); }
  // Stored palettes: the entries in the new order (a permutation of the old).
  std::vector<PaletteEntry>& MutableEntries() { return m_entries; }

 private:
  PaletteCountProc m_countProc = nullptr;
  PaletteEntryProc m_entryProc = nullptr;
  uint16_t m_generatedCount = 0;
  std::string m_name;
  uint16_t m_attributes[2] = {0, 0};
  uint16_t m_spare = 0;
  std::vector<PaletteEntry> m_entries;
};

// The set. A slot may be empty (a palette that could not be kept); writers refuse such a set.
class CColorPalette {
 public:
  CColorPalette() = default;
  // Every palette copied; a palette that cannot be copied is skipped.
  CColorPalette(const CColorPalette& source);
  CColorPalette& operator=(const CColorPalette&) = delete;
  virtual ~CColorPalette() = default;

  uint16_t PaletteCount() const { return static_cast<uint16_t>(m_palettes.size()); }
  const PaletteRecord* PaletteAt(uint32_t n) const;
  PaletteRecord* PaletteAt(uint32_t n);
  const std::vector<std::unique_ptr<PaletteRecord>>& Palettes() const { return m_palettes; }
  uint16_t CurrentPalette() const { return m_current; }
  void SetCurrentPalette(uint16_t index) { m_current = index; }

  // Adds at the end (null allowed: an empty slot) and makes it current; false when memory
  // runs out or the set is full, the palette then freed.
  [[nodiscard]] bool AppendPalette(std::unique_ptr<PaletteRecord> palette);
  // When a palette of the same name (ignoring the case of A-Z) exists, the new one's colours
  // that it lacks are added to it and the new one is dropped; else it is appended. False,
  // the set unchanged, when the colours would take the palette past 65535 or memory runs out.
  [[nodiscard]] bool AddPalette(std::unique_ptr<PaletteRecord> palette);
  void RemovePalette(uint32_t n);
  void RemoveAllPalettes() { m_palettes.clear(); }
  // Exchanges the palettes and current indices of the two sets.
  void Swap(CColorPalette& other) noexcept {
    m_palettes.swap(other.m_palettes);
    std::swap(m_current, other.m_current);
  }

 private:
  std::vector<std::unique_ptr<PaletteRecord>> m_palettes;
  uint16_t m_current = 0;
};

// A new entry of model RGB from the low three bytes of value (red, green, blue), without a
// name, appended to the palette; false when it cannot be (a generated or full palette).
[[nodiscard]] bool AppendRgbEntry(uint32_t value, PaletteRecord& palette);
// A palette just read goes into the set (CColorPalette::AddPalette): merged into the palette
// of its name, else appended as the current one. False only for a null palette or when the
// set cannot take it.
[[nodiscard]] bool MergePaletteIntoList(std::unique_ptr<PaletteRecord> palette, CColorPalette& set);

// The palette operations by their names: a new stored palette (empty name, attribute words
// 0), one with a name, a generated one; null when memory runs out.
[[nodiscard]] std::unique_ptr<PaletteRecord> NewPalette();
[[nodiscard]] std::unique_ptr<PaletteRecord> NewNamedPalette(const std::string& name);
[[nodiscard]] std::unique_ptr<PaletteRecord> NewGeneratedPalette(PaletteCountProc count,
                                                                 PaletteEntryProc entry);
// The source's copy (the copy constructor's rules) in a new palette; null without memory.
[[nodiscard]] std::unique_ptr<PaletteRecord> CopyPalette(const PaletteRecord& source);
// Frees the palette and its colours.
void DestroyPalette(std::unique_ptr<PaletteRecord>& palette);

// Keys of CompareColorsByKey: 1 the name (ignoring case), 2 to 4 red, green and blue, 5 to 8
// cyan, magenta, yellow and black, 9 to 11 hue, lightness and saturation, 12 the index of a
// colour of the second spot palette; 0 and other keys compare equal.
enum : int16_t {
  SORTKEY_NONE = 0,
  SORTKEY_NAME = 1,
  SORTKEY_RED = 2,
  SORTKEY_GREEN = 3,
  SORTKEY_BLUE = 4,
  SORTKEY_CYAN = 5,
  SORTKEY_MAGENTA = 6,
  SORTKEY_YELLOW = 7,
  SORTKEY_BLACK = 8,
  SORTKEY_HUE = 9,
  SORTKEY_LIGHTNESS = 10,
  SORTKEY_SATURATION = 11,
  SORTKEY_SPOT_INDEX = 12,
};
// a - b by the key: negative, 0 or positive.
int32_t CompareColorsByKey(int16_t key, const PaletteEntry& a, const PaletteEntry& b);
// Sorts a stored palette by up to four keys, each deciding only where the keys before it tie;
// entries equal by every key keep their order. False (nothing moved) for a generated one.
bool SortPalette(bool descending, int16_t key1, int16_t key2, int16_t key3, int16_t key4,
                 PaletteRecord& palette);

// Appends a copy of every palette of source to target (a palette that cannot be copied is
// skipped) and takes the source's current index.
void CopyColorPalette(const CColorPalette& source, CColorPalette& target);
// The palettes and the current index of source replace target's; false (target unchanged)
// when memory runs out.
[[nodiscard]] bool AssignColorPalette(const CColorPalette& source, CColorPalette& target);

// The name of the master palette: string 210 of the program's strings, "Master Palette" when
// they have none.
std::string MasterPaletteName();
// Whether palette n (the current one when n is negative) is named exactly as the master
// palette.
bool IsMasterPalette(int32_t n, const CColorPalette& set);
// The first palette of that exact name, or -1.
int32_t FindMasterPalette(const CColorPalette& set);
// Asks for the name of a new palette (the Palette Name dialog); empty for none.
using PaletteNameProc = std::function<std::string()>;
// The master palette is never changed in place: with palette n (the master palette when n
// is negative), message 28733 asks whether to copy it (Yes, No); on Yes and a name from
// askName a new palette of that name with a copy of every colour is appended and made
// current. 1 when the copy was made.
int16_t CopyMasterPalette(int32_t n, CColorPalette& set, HWND owner,
                          const PaletteNameProc& askName);

// The program's own palette set, which the palette controls show and change: filled at
// start-up from the profile or the default palette file, and stored into the profile when
// the profile is saved. Its listeners hear of every change of its palettes.
class CGlobalPalette : public CColorPalette {
 public:
  CGlobalPalette() = default;
  CGlobalPalette(const CGlobalPalette&) = delete;

  foundation::CStateContext& Changes() { return m_changes; }
  void NotifyPaletteChange() { (void)m_changes.NotifyChange(nullptr); }

 private:
  foundation::CStateContext m_changes;
};

// The one global set (built on first use, alive until exit).
CGlobalPalette& GetGlobalPalette();

// The two palettes of the spot library's colours, made again by RefreshSpotPalettes (at
// start-up and when the library is bound): 0 the colours of its second spot palette (model
// COLORMODEL_SPOT2), 1 those of its first (COLORMODEL_SPOT), each at tint 100 without a
// name. Null before the first refresh or when memory ran out.
void RefreshSpotPalettes();
const PaletteRecord* GetSpotPalette(int which);
// Whether the first of them has any colour.
bool SpotPaletteHasColors();

}  // namespace imaging
