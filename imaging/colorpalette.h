// Colour palettes: named, ordered lists of colours, each colour with an optional name, and
// the set of palettes a drawing or the application owns with the index of its current one.
// The set is the data of the drawing's palette part; the part's stream form is the drawing
// file's (nativefile/palettepart.h).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/statecontext.h"
#include "graphics/colorrecord.h"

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

class PaletteRecord {
 public:
  PaletteRecord() = default;
  explicit PaletteRecord(std::string name) : m_name(std::move(name)) {}

  const std::string& Name() const { return m_name; }
  void SetName(std::string name) { m_name = std::move(name); }
  // Two words every copy carries unchanged (the built-in palette has 0 and 2).
  uint16_t AttributeWord(int i) const { return m_attributes[i & 1]; }
  void SetAttributeWord(int i, uint16_t value) { m_attributes[i & 1] = value; }
  uint16_t SpareWord() const { return m_spare; }
  void SetSpareWord(uint16_t value) { m_spare = value; }

  // Palettes hold at most 65535 colours (the count is 16-bit).
  uint16_t Count() const { return static_cast<uint16_t>(m_entries.size()); }
  // Entry n, or null beyond the count.
  const PaletteEntry* Entry(uint32_t n) const;
  PaletteEntry* Entry(uint32_t n);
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

 private:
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
  // are added to it with AddEntryIfNew and the new one is dropped; else it is appended.
  [[nodiscard]] bool AddPalette(std::unique_ptr<PaletteRecord> palette);
  void RemovePalette(uint32_t n);
  void RemoveAllPalettes() { m_palettes.clear(); }
  // The palettes and the current index of source replace this set's; false (this set
  // unchanged) when memory runs out.
  [[nodiscard]] bool AssignFrom(const CColorPalette& source);

 private:
  std::vector<std::unique_ptr<PaletteRecord>> m_palettes;
  uint16_t m_current = 0;
};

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

}  // namespace imaging
