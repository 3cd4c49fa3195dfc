#include "imaging/palettefile.h"

#include <memory>
#include <string>
#include <vector>

#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "foundation/filelib.h"
#include "graphics/colorrecord.h"
#include "win/windows.h"

namespace imaging {

namespace {

using foundation::Le16;
using graphics::ColorSpec;

// Bytes up to the first zero, or all of them.
std::string TextOf(const uint8_t* p, size_t n) {
  size_t length = 0;
  while (length < n && p[length]) ++length;
  return std::string(reinterpret_cast<const char*>(p), length);
}

// The colour of an entry of records 100 and 101 (model, identity byte, four value bytes).
ColorSpec DecodeEntry(const uint8_t* e, bool wideHues) {
  ColorSpec color;
  const uint8_t* v = e + 2;
  switch (e[0] & graphics::kColorModelMask) {
    case graphics::COLORMODEL_CMYK:
      color = graphics::MakeCmykColor(v[0], v[1], v[2], v[3]);
      break;
    case graphics::COLORMODEL_HLS:
      color = graphics::MakeHlsColor(uint16_t(v[0] + (wideHues ? v[3] << 8 : 0)), v[1], v[2]);
      break;
    case graphics::COLORMODEL_SPOT:
    case graphics::COLORMODEL_SPOT2: {
      const uint8_t model = e[0] & graphics::kColorModelMask;
      const int16_t palette = model == graphics::COLORMODEL_SPOT ? 0 : 1;
      int32_t index = int16_t(Le16(v));
      // An index the bound spot library does not have would name no colour.
      if (index < 0 || index >= graphics::GetSpotColorCount(palette)) index = 0;
      color = graphics::MakeSpotColor(model, uint16_t(index), v[2]);
      break;
    }
    default:
      color = graphics::MakeRgbColor(v[0], v[1], v[2]);
      break;
  }
  color.id = e[1];
  return color;
}

// An entry of the older record 8: a 16-bit model code and four value bytes.
ColorSpec DecodeOldEntry(const uint8_t* e) {
  const uint8_t* v = e + 2;
  switch (Le16(e)) {
    case 1:
      return graphics::MakeRgbColor(v[0], v[0], v[0]);
    case 2:
      return graphics::MakeHlsColor(uint16_t(v[0] * 359 / 255), uint8_t(v[1] * 100 / 255),
                                    uint8_t(v[2] * 100 / 255));
    case 4:
      return graphics::MakeCmykColor(uint8_t(v[0] * 100 / 255), uint8_t(v[1] * 100 / 255),
                                     uint8_t(v[2] * 100 / 255), uint8_t(v[3] * 100 / 255));
    default:
      return graphics::MakeRgbColor(v[0], v[1], v[2]);
  }
}

class CRecordReader {
 public:
  CRecordReader(const uint8_t* bytes, size_t size, CColorPalette& set)
      : m_bytes(bytes), m_size(size), m_set(set) {}

  bool Read() {
    if (!Take(5) || Le16(m_data) != 2 || m_data[2] != PALREC_VERSION ||
        Le16(m_data + 3) > kPaletteFileVersion) {
      return false;
    }
    for (;;) {
      if (!Take(3)) return false;
      const uint16_t length = Le16(m_data);
      const uint8_t type = m_data[2];
      if (type == PALREC_END) break;
      if (!Take(length) || !Record(type, m_data, length)) return false;
    }
    if (m_palette && !m_set.AddPalette(std::move(m_palette))) return false;
    if (m_hasCurrent && m_current < m_set.PaletteCount()) m_set.SetCurrentPalette(m_current);
    return true;
  }

 private:
  // The next n bytes, in m_data; false when fewer are left.
  bool Take(size_t n) {
    if (n > m_size - m_at) return false;
    m_data = m_bytes + m_at;
    m_at += n;
    return true;
  }

  bool Record(uint8_t type, const uint8_t* d, uint16_t length) {
    switch (type) {
      case PALREC_NAME:
        if (m_palette && !m_set.AddPalette(std::move(m_palette))) return false;
        m_palette = foundation::TryNew<PaletteRecord>(TextOf(d, length));
        return m_palette != nullptr;
      case PALREC_COLORREFS:
        return m_palette && length >= 3 && Colors(d, length, 4, [](const uint8_t* e) {
                 return graphics::MakeRgbColor(e[0], e[1], e[2]);
               });
      case PALREC_SHORT_COLORS:
      case PALREC_COLORS: {
        const bool wide = type == PALREC_COLORS;
        return m_palette && length > 0 && Colors(d, length, wide ? 10 : 8, [&](const uint8_t* e) {
                 ColorSpec color = DecodeEntry(e, m_wideHues);
                 if (wide) color.idWord = Le16(e + 8);
                 return color;
               });
      }
      case PALREC_OLD_COLORS:
        return m_palette && Colors(d, length, 6, &DecodeOldEntry);
      case PALREC_WORDS:
        if (!m_palette || length != 4) return false;
        m_palette->SetAttributeWord(0, Le16(d));
        m_palette->SetAttributeWord(1, Le16(d + 2));
        return true;
      case PALREC_COLOR_NAMES:
        return m_palette && Names(d, length);
      case PALREC_CURRENT:
        if (length != 2) return false;
        m_current = Le16(d);
        m_hasCurrent = true;
        return true;
      case PALREC_WIDE_HUES:
        m_wideHues = true;
        return true;
      default:
        return true;
    }
  }

  // A 16-bit count and that many entries of the size, all within the record.
  template <class Decode>
  bool Colors(const uint8_t* d, uint16_t length, size_t entryBytes, Decode&& decode) {
    if (length < 2) return false;
    const uint16_t count = Le16(d);
    if (size_t{count} * entryBytes > size_t{length} - 2) return false;
    if (!m_palette->Reserve(size_t{m_palette->Count()} + count)) return false;
    for (uint16_t i = 0; i < count; ++i) {
      if (!m_palette->AppendEntry(PaletteEntry{decode(d + 2 + i * entryBytes), {}})) return false;
    }
    return true;
  }

  // Sub-records of a flags byte, their own length, a colour index and the name.
  bool Names(const uint8_t* d, uint16_t length) {
    if (m_palette->Count() == 0) return false;
    size_t at = 0;
    while (at < length) {
      if (length - at < 4) return false;
      const uint8_t flags = d[at];
      const uint8_t subLength = d[at + 1];
      const uint16_t index = Le16(d + at + 2);
      if (subLength < 4 || subLength > length - at) return false;
      const uint8_t* text = d + at + 4;
      const size_t n = subLength - 4u;
      std::string name;
      if (flags & 1) {
        name = TextOf(text, n);
      } else {
        // A number in place of a name, shown in decimal.
        uint32_t number = 0;
        for (size_t i = 0; i < n && i < 4; ++i) number |= uint32_t(text[i]) << (8 * i);
        name = std::to_string(number);
      }
      if (PaletteEntry* entry = m_palette->Entry(index)) entry->name = std::move(name);
      at += subLength;
    }
    return true;
  }

  const uint8_t* m_bytes;
  size_t m_size;
  size_t m_at = 0;
  const uint8_t* m_data = nullptr;
  CColorPalette& m_set;
  std::unique_ptr<PaletteRecord> m_palette;
  uint16_t m_current = 0;
  bool m_hasCurrent = false;
  bool m_wideHues = false;
};

}  // namespace

bool ReadPaletteRecords(const uint8_t* bytes, size_t size, CColorPalette& set) {
  if (!bytes) return false;
  CRecordReader reader(bytes, size, set);
  return reader.Read();
}

bool LoadPaletteFile(const char* fileName, CColorPalette& set) {
  if (!fileName || !*fileName) return false;
  const HFILE file = foundation::OpenFileMode(fileName, OF_READ);
  if (file == HFILE_ERROR) return false;
  const uint32_t size = foundation::GetFileSize(file, nullptr);
  std::vector<uint8_t> bytes;
  bool read = size != 0xFFFFFFFFu && size <= kMaxPaletteFileBytes &&
              foundation::TryAllocate([&] { bytes.resize(size); });
  uint32_t done = 0;
  read = read && foundation::ReadFileLarge(file, bytes.data(), size, &done) && done == size;
  foundation::CloseFile(file);
  return read && ReadPaletteRecords(bytes.data(), bytes.size(), set);
}

}  // namespace imaging
