/*
 * Packs and unpacks blocks of bytes in two ways: LZW with codes of one fixed width, and a
 * run-length form built on an escape byte. Compress and Expand each build the same string table
 * from the data as they go, so no table is stored, and both must stop adding strings at the same
 * code. CodeWriter and CodeReader turn the codes into bytes and back. Both expanders answer -1 for
 * damaged data or too small an output.
 */
#include "nativefile/stream/blockcoder.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace nativefile {
namespace {

// Codes go out most significant bit first; bits of the last code that do not fill a byte
// are not written.
class CodeWriter {
 public:
  CodeWriter(uint8_t* out, uint32_t capacity, int width)
      : m_out(out), m_capacity(capacity), m_width(width) {}

  void Put(uint32_t code) {
    // The pending bits, at most seven, sit at the top of the word and the new code goes right
    // below them. The 11-bit code 0x041 in an empty writer gives the byte 0x08 and leaves the bits
    // 001 waiting.
    m_accumulator |= code << (32 - m_bits - m_width);
    m_bits += m_width;
    while (m_bits >= 8) {
      if (m_length < m_capacity) m_out[m_length] = static_cast<uint8_t>(m_accumulator >> 24);
      // Bytes that did not fit are counted too, so a length above the capacity tells that the
      // output is incomplete.
      ++m_length;
      m_accumulator <<= 8;
      m_bits -= 8;
    }
  }
  uint32_t Length() const { return m_length; }

 private:
  uint8_t* m_out;
  uint32_t m_capacity;
  int m_width;
  uint32_t m_accumulator = 0;
  int m_bits = 0;
  uint32_t m_length = 0;
};

class CodeReader {
 public:
  CodeReader(const uint8_t* in, uint32_t count, int width)
      : m_in(in), m_count(count), m_width(width), m_mask((1u << width) - 1) {}

  // False when the data ends before the code does.
  bool Get(uint32_t& code) {
    if (m_bits < m_width) {
      // Four bytes at a time while they last, then single ones, so nothing is read past the input.
      // Bits already used stay above m_bits until the mask removes them.
      if (m_count - m_pos >= 4) {
        m_accumulator = (m_accumulator << 32) | uint32_t{m_in[m_pos]} << 24 |
                        uint32_t{m_in[m_pos + 1]} << 16 | uint32_t{m_in[m_pos + 2]} << 8 |
                        m_in[m_pos + 3];
        m_pos += 4;
        m_bits += 32;
      } else {
        while (m_bits < m_width) {
          if (m_pos >= m_count) return false;
          m_accumulator = (m_accumulator << 8) | m_in[m_pos++];
          m_bits += 8;
        }
      }
    }
    m_bits -= m_width;
    code = static_cast<uint32_t>(m_accumulator >> m_bits) & m_mask;
    return true;
  }

 private:
  const uint8_t* m_in;
  uint32_t m_count;
  uint32_t m_pos = 0;
  int m_width;
  uint32_t m_mask;
  uint64_t m_accumulator = 0;
  int m_bits = 0;
};

}  // namespace

uint32_t CLzwCoder::Compress(const uint8_t* in, uint32_t count, int width, uint8_t* out,
                             uint32_t capacity, uint32_t limit) {
  // At width 11, strings take the codes 256 to 2046, and 2047 ends the data.
  const uint32_t highest = (1u << width) - 2;
  const uint32_t endCode = highest + 1;
  CodeWriter writer(out, capacity, width);
  if (count == 0) return 0;
  std::fill(std::begin(m_codeValue), std::end(m_codeValue), int16_t{-1});
  uint32_t nextCode = 256;
  uint32_t prefix = in[0];
  for (uint32_t i = 1; i < count; ++i) {
    const uint32_t byte = in[i];
    int32_t index = static_cast<int32_t>((byte << kLzwHashShift) ^ prefix);
    // A taken slot sends the search back by a step that depends on the first slot. Slot 0 needs a
    // step of its own, since the full table size would lead straight back to 0.
    const int32_t step = index == 0 ? 1 : kLzwHashTableSize - index;
    while (m_codeValue[index] != -1 && (m_prefix[index] != prefix || m_appended[index] != byte)) {
      index -= step;
      if (index < 0) index += kLzwHashTableSize;
    }
    if (m_codeValue[index] != -1) {
      prefix = static_cast<uint16_t>(m_codeValue[index]);
      continue;
    }
    if (nextCode <= highest) {
      m_codeValue[index] = static_cast<int16_t>(nextCode++);
      m_prefix[index] = static_cast<uint16_t>(prefix);
      m_appended[index] = static_cast<uint8_t>(byte);
    }
    writer.Put(prefix);
    // Stopping here leaves out the last string and the end code, so such output cannot be
    // expanded.
    if (writer.Length() >= limit) return writer.Length();
    prefix = byte;
  }
  writer.Put(prefix);
  writer.Put(endCode);
  // Pushes out the rest of the end code. One input byte at width 11 makes three codes, 33 bits:
  // four bytes are written, and the end code is complete after bit 22.
  writer.Put(0);
  return writer.Length();
}

int32_t CLzwCoder::Expand(const uint8_t* in, uint32_t count, int width, uint8_t* out,
                          uint32_t capacity, uint32_t* longestString) {
  const uint32_t highest = (1u << width) - 2;
  const uint32_t endCode = highest + 1;
  CodeReader reader(in, count, width);
  uint32_t code;
  // No string exists before the first byte, so the first code must be a plain byte. An empty
  // block, for which Compress writes nothing, is refused here.
  if (!reader.Get(code) || code > 255 || capacity == 0) return -1;
  out[0] = static_cast<uint8_t>(code);
  uint32_t made = 1;
  uint32_t oldAt = 0, oldLength = 1;
  uint32_t nextCode = 256;
  uint32_t longest = 1;
  for (;;) {
    if (!reader.Get(code)) return -1;
    if (code == endCode) break;
    uint32_t length;
    if (code < 256) {
      if (made >= capacity) return -1;
      out[made] = static_cast<uint8_t>(code);
      length = 1;
    } else if (code < nextCode) {
      length = m_stringLength[code];
      if (length > kDecodeStackSize || capacity - made < length) return -1;
      const uint8_t* from = out + m_stringAt[code];
      uint8_t* to = out + made;
      // The string lies wholly before the output position; words may be copied when the
      // two are at least a word apart and the copy's overshoot stays in the buffer.
      if (to - from >= 8 && capacity - made >= length + 8) {
        for (uint32_t i = 0; i < length; i += 8) std::memcpy(to + i, from + i, 8);
      } else {
        std::memcpy(to, from, length);
      }
    } else if (code == nextCode) {
      // The string being defined: the old string followed by its own first byte.
      length = oldLength + 1;
      if (length > kDecodeStackSize || capacity - made < length) return -1;
      std::memcpy(out + made, out + oldAt, oldLength);
      out[made + oldLength] = out[oldAt];
    } else {
      return -1;
    }
    longest = std::max(longest, length);
    if (nextCode <= highest) {
      // The new string is the old one plus the byte after it, which is the first byte just
      // written; a position and a length in the output therefore describe it whole.
      m_stringAt[nextCode] = static_cast<uint16_t>(oldAt);
      m_stringLength[nextCode] = static_cast<uint16_t>(oldLength + 1);
      ++nextCode;
    }
    oldAt = made;
    oldLength = length;
    made += length;
  }
  if (longestString) *longestString = longest;
  return static_cast<int32_t>(made);
}

// An answer of 0 means that the output had no room, but an empty input gives 0 as well.
uint32_t RunLengthCompress(const uint8_t* in, uint32_t count, uint8_t* out, uint32_t capacity) {
  uint32_t length = 0;
  for (uint32_t i = 0; i < count;) {
    const uint8_t byte = in[i];
    uint32_t run = 1;
    while (run < 255 && i + run < count && in[i + run] == byte) ++run;
    // A pair of ordinary bytes costs less as it stands.
    if (run == 2 && byte != kRunLengthEscape) run = 1;
    // A run of 300 becomes 255 and 45, six bytes in all. A single escape byte also takes three,
    // since the reader treats a bare one as the start of a run.
    if (run != 1 || byte == kRunLengthEscape) {
      if (capacity - length < 3) return 0;
      out[length++] = kRunLengthEscape;
      out[length++] = static_cast<uint8_t>(run);
    } else if (length == capacity) {
      return 0;
    }
    out[length++] = byte;
    i += run;
  }
  return length;
}

int32_t RunLengthExpand(const uint8_t* in, uint32_t count, uint8_t* out, uint32_t capacity) {
  uint32_t made = 0;
  for (uint32_t i = 0; i < count;) {
    if (in[i] != kRunLengthEscape) {
      if (made == capacity) return -1;
      out[made++] = in[i++];
      continue;
    }
    if (count - i < 3) return -1;
    const uint32_t run = in[i + 1];
    if (capacity - made < run) return -1;
    std::memset(out + made, in[i + 2], run);
    made += run;
    i += 3;
  }
  return static_cast<int32_t>(made);
}

}  // namespace nativefile
