#include "imaging/colorpalette.h"

#include <cstring>

#include "foundation/alloc.h"

namespace imaging {

namespace {

constexpr size_t kMaxCount = 0xFFFF;

bool EqualIgnoringAsciiCase(const std::string& a, const std::string& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    auto lower = [](char c) { return c >= 'A' && c <= 'Z' ? char(c - 'A' + 'a') : c; };
    if (lower(a[i]) != lower(b[i])) return false;
  }
  return true;
}

}  // namespace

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

const PaletteEntry* PaletteRecord::Entry(uint32_t n) const {
  return n < m_entries.size() ? &m_entries[n] : nullptr;
}

PaletteEntry* PaletteRecord::Entry(uint32_t n) {
  return n < m_entries.size() ? &m_entries[n] : nullptr;
}

bool PaletteRecord::HasNamedEntries() const {
  for (const PaletteEntry& e : m_entries) {
    if (!e.name.empty()) return true;
  }
  return false;
}

bool PaletteRecord::AppendEntry(PaletteEntry entry) {
  if (m_entries.size() >= kMaxCount) return false;
  return foundation::TryAppend(m_entries, std::move(entry));
}

bool PaletteRecord::AddEntryIfNew(const PaletteEntry& entry) {
  for (const PaletteEntry& e : m_entries) {
    if (EqualPaletteEntries(e, entry)) return false;
  }
  bool added = false;
  return foundation::TryAllocate([&] { added = AppendEntry(entry); }) && added;
}

bool PaletteRecord::RemoveEntry(uint32_t n) {
  if (n >= m_entries.size()) return false;
  m_entries.erase(m_entries.begin() + n);
  return true;
}

bool PaletteRecord::SetEntry(uint32_t n, PaletteEntry entry) {
  if (n >= m_entries.size()) return false;
  m_entries[n] = std::move(entry);
  return true;
}

bool PaletteRecord::Reserve(size_t count) {
  return count <= kMaxCount && foundation::TryReserve(m_entries, count);
}

CColorPalette::CColorPalette(const CColorPalette& source) : m_current(source.m_current) {
  for (const auto& palette : source.m_palettes) {
    if (!palette) continue;
    std::unique_ptr<PaletteRecord> copy = foundation::TryNew<PaletteRecord>(*palette);
    if (copy) (void)foundation::TryAppend(m_palettes, std::move(copy));
  }
}

const PaletteRecord* CColorPalette::PaletteAt(uint32_t n) const {
  return n < m_palettes.size() ? m_palettes[n].get() : nullptr;
}

PaletteRecord* CColorPalette::PaletteAt(uint32_t n) {
  return n < m_palettes.size() ? m_palettes[n].get() : nullptr;
}

bool CColorPalette::AppendPalette(std::unique_ptr<PaletteRecord> palette) {
  if (m_palettes.size() >= kMaxCount || !foundation::TryAppend(m_palettes, std::move(palette)))
    return false;
  m_current = static_cast<uint16_t>(m_palettes.size() - 1);
  return true;
}

bool CColorPalette::AddPalette(std::unique_ptr<PaletteRecord> palette) {
  if (palette) {
    for (auto& existing : m_palettes) {
      if (existing && EqualIgnoringAsciiCase(existing->Name(), palette->Name())) {
        for (const PaletteEntry& e : palette->Entries()) (void)existing->AddEntryIfNew(e);
        return true;
      }
    }
  }
  return AppendPalette(std::move(palette));
}

void CColorPalette::RemovePalette(uint32_t n) {
  if (n < m_palettes.size()) m_palettes.erase(m_palettes.begin() + n);
}

bool CColorPalette::AssignFrom(const CColorPalette& source) {
  if (&source == this) return true;
  std::vector<std::unique_ptr<PaletteRecord>> copies;
  if (!foundation::TryReserve(copies, source.m_palettes.size())) return false;
  for (const auto& palette : source.m_palettes) {
    std::unique_ptr<PaletteRecord> copy;
    if (palette && !(copy = foundation::TryNew<PaletteRecord>(*palette))) return false;
    copies.push_back(std::move(copy));
  }
  m_palettes = std::move(copies);
  m_current = source.m_current;
  return true;
}

CGlobalPalette& GetGlobalPalette() {
  static CGlobalPalette palette;
  return palette;
}

}  // namespace imaging
