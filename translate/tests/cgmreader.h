// Reads a binary CGM back into its elements for the export tests: class, id and the
// parameter bytes of each, partitions joined.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace translate::test {

struct CgmElement {
  int cls = 0;
  int id = 0;
  std::vector<uint8_t> bytes;

  // The signed 16-bit value at the byte offset.
  int16_t I16(size_t at) const {
    return at + 1 < bytes.size() ? int16_t(uint16_t(bytes[at] << 8 | bytes[at + 1])) : -9999;
  }
  // The string (length byte first) at the byte offset.
  std::string String(size_t at) const {
    if (at >= bytes.size()) return {};
    const size_t n = bytes[at];
    return at + 1 + n <= bytes.size()
               ? std::string(bytes.begin() + long(at + 1), bytes.begin() + long(at + 1 + n))
               : std::string();
  }
};

// Stops at the first element that runs past the end.
inline std::vector<CgmElement> ReadCgmElements(const std::string& data) {
  std::vector<CgmElement> out;
  size_t at = 0;
  auto word = [&](size_t i) { return uint16_t(uint8_t(data[i]) << 8 | uint8_t(data[i + 1])); };
  while (at + 2 <= data.size()) {
    const uint16_t head = word(at);
    at += 2;
    CgmElement e;
    e.cls = head >> 12;
    e.id = (head >> 5) & 0x7F;
    size_t length = head & 0x1F;
    bool more = false;
    if (length == 31) {
      do {
        if (at + 2 > data.size()) return out;
        const uint16_t part = word(at);
        at += 2;
        more = part & 0x8000;
        length = part & 0x7FFF;
        if (at + length > data.size()) return out;
        e.bytes.insert(e.bytes.end(), data.begin() + long(at), data.begin() + long(at + length));
        at += length + (length & 1);
      } while (more);
    } else {
      if (at + length > data.size()) return out;
      e.bytes.assign(data.begin() + long(at), data.begin() + long(at + length));
      at += length + (length & 1);
    }
    out.push_back(std::move(e));
  }
  return out;
}

}  // namespace translate::test
