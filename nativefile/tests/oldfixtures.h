// Inputs of the older-format and metafile tests, built byte by byte: metafile bits with
// chosen records and slot numbers, and older-format drawings with chosen records.
#pragma once

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

#include "win/metafile.h"
#include "win/windows.h"

namespace nativefile::test {

using Bytes = std::vector<uint8_t>;

inline void Put16(Bytes& b, uint16_t v) {
  b.push_back(uint8_t(v));
  b.push_back(uint8_t(v >> 8));
}
inline void Put32(Bytes& b, uint32_t v) {
  Put16(b, uint16_t(v));
  Put16(b, uint16_t(v >> 16));
}

// Metafile bits: records of a function and parameter words, after the header.
class CMetafileBits {
 public:
  CMetafileBits(uint16_t version = 0x0300, uint16_t objects = 8)
      : m_version(version), m_objects(objects) {}
  CMetafileBits& Record(uint16_t function, const std::vector<uint16_t>& params) {
    Put32(m_records, uint32_t(3 + params.size()));
    Put16(m_records, function);
    for (uint16_t p : params) Put16(m_records, p);
    m_max = std::max<uint32_t>(m_max, uint32_t(3 + params.size()));
    return *this;
  }
  // A record whose size word claims words but whose parameters are the ones given.
  CMetafileBits& Raw(const Bytes& bytes) {
    m_records.insert(m_records.end(), bytes.begin(), bytes.end());
    return *this;
  }
  HMETAFILE Make() const {
    Bytes b;
    Put16(b, 1);
    Put16(b, 9);
    Put16(b, m_version);
    const uint32_t words = uint32_t(9 + m_records.size() / 2 + 3);
    Put32(b, words);
    Put16(b, m_objects);
    Put32(b, m_max);
    Put16(b, 0);
    b.insert(b.end(), m_records.begin(), m_records.end());
    Put32(b, 3);
    Put16(b, 0);
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, DWORD(b.size()));
    std::memcpy(GlobalLock(g), b.data(), b.size());
    GlobalUnlock(g);
    HMETAFILE mf = SetMetaFileBits(g);
    if (!mf) GlobalFree(g);
    return mf;
  }

 private:
  uint16_t m_version;
  uint16_t m_objects;
  uint32_t m_max = 3;
  Bytes m_records;
};

// An older-format drawing: the version record, then records.
class COldDrawingBytes {
 public:
  explicit COldDrawingBytes(uint8_t version) : m_version(version) { m_bytes = {1, 255, version}; }
  // body is the stored body (packed already when the record is packed).
  COldDrawingBytes& Record(uint8_t type, const Bytes& body, bool extended = false) {
    if (body.size() >= 255 || extended) {
      m_bytes.push_back(255);
      if (m_version == 1) {
        Put32(m_bytes, uint32_t(body.size()));
      } else {
        Put16(m_bytes, uint16_t(body.size()));
      }
    } else {
      m_bytes.push_back(uint8_t(body.size()));
    }
    m_bytes.push_back(type);
    m_bytes.insert(m_bytes.end(), body.begin(), body.end());
    return *this;
  }
  COldDrawingBytes& End() { return Record(254, {}); }
  const Bytes& Get() const { return m_bytes; }
  // The global block the clipboard and OLE hand over: a 9-byte header, then the data.
  HGLOBAL Block() const {
    Bytes b;
    b.push_back(0);
    Put32(b, uint32_t(m_bytes.size()));
    Put16(b, 0);
    Put16(b, 0);
    b.insert(b.end(), m_bytes.begin(), m_bytes.end());
    HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, DWORD(b.size()));
    std::memcpy(GlobalLock(g), b.data(), b.size());
    GlobalUnlock(g);
    return g;
  }

 private:
  uint8_t m_version;
  Bytes m_bytes;
};

// An 83-byte element record of a kind with its bounds.
inline Bytes Element(uint8_t kind, int16_t l, int16_t t, int16_t r, int16_t b) {
  Bytes e(83, 0);
  e[0] = kind;
  auto w = [&](size_t at, int16_t v) { std::memcpy(e.data() + at, &v, 2); };
  w(6, l);
  w(8, t);
  w(10, r);
  w(12, b);
  return e;
}

// A packed DIB of 2 x 1 pixels of one bit (black, white), rows padded to 4 bytes.
inline Bytes TwoPixelDib() {
  Bytes dib;
  for (uint32_t v : {40u, 2u, 1u}) Put32(dib, v);
  Put16(dib, 1);
  Put16(dib, 1);
  for (int i = 0; i < 6; ++i) Put32(dib, 0);
  Put32(dib, 0x000000);
  Put32(dib, 0xFFFFFF);
  Put32(dib, 0x40000000);
  return dib;
}

// An item of a run table entry's data: its kind, its 16-bit length, its bytes.
inline Bytes RunItem(uint8_t kind, const Bytes& body) {
  Bytes b{kind};
  Put16(b, uint16_t(body.size()));
  b.insert(b.end(), body.begin(), body.end());
  return b;
}
inline Bytes RunCharacters(const std::string& text) {
  return RunItem(4, Bytes(text.begin(), text.end()));
}
inline Bytes RunColor(uint32_t colorref) {
  Bytes b;
  Put32(b, colorref);
  return RunItem(7, b);
}
// A font item: the font table index, character set, style bits, height and width.
inline Bytes RunFont(uint16_t index, uint8_t style, int16_t height, uint8_t charSet = 0) {
  Bytes b;
  Put16(b, index);
  b.push_back(charSet);
  b.push_back(style);
  Put16(b, uint16_t(height));
  Put16(b, 0);
  return RunItem(2, b);
}

// The box of a run table entry (relative to the element's position) and its horizontal
// alignment.
struct RunBox {
  int16_t left, top, right, bottom;
  uint8_t across;
};

// The table record (31) of a text of several runs: its 14-byte header counting the entries
// (with the boxes' vertical alignment at 10), then an entry of 31 bytes per line whose word at
// 25 is the length of that line's data (and that starts with its box and alignment when
// boxes are given). count overrides the number of entries the header claims.
inline Bytes RunTable(const std::vector<Bytes>& lines, int count = -1,
                      const std::vector<RunBox>& boxes = {}, uint8_t down = 0) {
  Bytes b(14, 0);
  const uint16_t n = uint16_t(count < 0 ? int(lines.size()) : count);
  std::memcpy(b.data() + 12, &n, 2);
  b[10] = down;
  for (size_t i = 0; i < lines.size(); ++i) {
    Bytes entry(31, 0);
    const uint16_t length = uint16_t(lines[i].size());
    std::memcpy(entry.data() + 25, &length, 2);
    if (i < boxes.size()) {
      const int16_t box[4] = {boxes[i].left, boxes[i].top, boxes[i].right, boxes[i].bottom};
      std::memcpy(entry.data(), box, 8);
      entry[8] = boxes[i].across;
    }
    b.insert(b.end(), entry.begin(), entry.end());
  }
  return b;
}

// A version-2 body packed as the writer packs: runs of 4 or more, and every 0xFF, escaped.
inline Bytes Pack(const Bytes& in) {
  Bytes out;
  for (size_t i = 0; i < in.size();) {
    size_t n = 1;
    while (i + n < in.size() && in[i + n] == in[i] && n < 255) ++n;
    if (n >= 4 || in[i] == 0xFF) {
      out.insert(out.end(), {0xFF, uint8_t(n), in[i]});
    } else {
      out.insert(out.end(), in.begin() + long(i), in.begin() + long(i + n));
    }
    i += n;
  }
  return out;
}

// The records of a text of several runs in a version-2 drawing: the element, its path's
// points (kind 29), the table and each line's data.
inline COldDrawingBytes& AddRunText(COldDrawingBytes& d, const Bytes& element,
                                    const std::vector<Bytes>& lines, const Bytes& points = {},
                                    const std::vector<RunBox>& boxes = {}, uint8_t down = 0) {
  d.Record(7, Pack(element));
  if (!points.empty()) d.Record(3, Pack(points));
  d.Record(31, Pack(RunTable(lines, -1, boxes, down)));
  for (const Bytes& line : lines) d.Record(34, Pack(line));
  return d;
}

}  // namespace nativefile::test
