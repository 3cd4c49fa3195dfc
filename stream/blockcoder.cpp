#include "stream/blockcoder.h"

#include <algorithm>
#include <cstring>
#include <iterator>

namespace stream {
namespace {

// Codes go out most significant bit first; bits of the last code that do not fill a byte
// are not written.
class CodeWriter {
 public:
  CodeWriter(uint8_t* out, uint32_t capacity, int width)
      : m_out(out), m_capacity(capacity), m_width(width) {}

  void Put(uint32_t code) {
    m_accumulator |= code << (32 - m_bits - m_width);
    m_bits += m_width;
    while (m_bits >= 8) {
      if (m_length < m_capacity) m_out[m_length] = static_cast<uint8_t>(m_accumulator >> 24);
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

}  // namespace

uint32_t CLzwCoder::Compress(const uint8_t* in, uint32_t count, int width, uint8_t* out,
                             uint32_t capacity, uint32_t limit) {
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
    if (writer.Length() >= limit) return writer.Length();
    prefix = byte;
  }
  writer.Put(prefix);
  writer.Put(endCode);
  writer.Put(0);
  return writer.Length();
}

namespace {

void StoreWord(uint8_t* to, uint64_t word) {
  std::memcpy(to, &word, 8);
}

// Eight bytes through a register: the word copies of a string may read bytes that the same
// copy writes (past the string's end, where the output's next bytes go).
void CopyWord(uint8_t* to, const uint8_t* from) {
  uint64_t word;
  std::memcpy(&word, from, 8);
  StoreWord(to, word);
}

uint64_t LoadBigEndian64(const uint8_t* p) {
  uint64_t v;
  std::memcpy(&v, p, 8);
  return __builtin_bswap64(v);
}

// The first eight bytes of a string of length bytes (those past its end meaningless),
// followed by the byte next.
uint64_t AppendToHead(uint64_t head, uint32_t length, uint64_t next) {
  if (length >= 8) return head;
  const uint32_t shift = 8 * (length & 7);
  return (head & ((uint64_t{1} << shift) - 1)) | ((next & 0xFF) << shift);
}

// The decoding loop, inlined into one copy per usual code width (so that the width and the
// codes that follow from it are constants) and per whether the longest string is wanted.
template <bool kLongest>
[[gnu::always_inline]] inline int32_t ExpandCodes(const uint8_t* in, uint32_t count, int width,
                                                  uint8_t* out, uint32_t capacity,
                                                  uint32_t* longestString,
                                                  CLzwCoder::DecodeTables& t) {
  const uint32_t highest = (1u << width) - 2;
  const uint32_t endCode = highest + 1;
  const uint64_t totalBits = uint64_t{count} * 8;
  // Below this bit a code is read with one load of the eight bytes it starts in.
  const uint64_t wordBits = count >= 8 ? (uint64_t{count} - 7) * 8 : 0;
  uint64_t bitAt = 0;
  // One load of eight bytes gives at least 57 bits from the code it starts at: the codes
  // wholly inside them are taken from the window one after the other.
  const int perWindow = 57 / width;
  uint64_t window = 0;
  int pending = 0;
  // The next code, most significant bit first; false when the data ends inside it.
  auto get = [&](uint32_t& code) {
    if (pending == 0) {
      if (bitAt < wordBits) [[likely]] {
        window = LoadBigEndian64(in + (bitAt >> 3));
        pending = perWindow;
      } else {
        // Near the end one code at a time, each checked against the data's end.
        if (bitAt + static_cast<uint64_t>(width) > totalBits) return false;
        const uint64_t byte = bitAt >> 3;
        window = 0;
        for (uint64_t i = 0; i < 8; ++i)
          window = window << 8 | (byte + i < count ? in[byte + i] : 0);
        pending = 1;
      }
      window <<= (bitAt & 7);
    }
    code = static_cast<uint32_t>(window >> (64 - width));
    window <<= width;
    bitAt += static_cast<uint64_t>(width);
    --pending;
    return true;
  };
  uint32_t code;
  if (!get(code) || code > 255 || capacity == 0) return -1;
  out[0] = static_cast<uint8_t>(code);
  uint32_t made = 1;
  uint32_t oldLength = 1;
  uint64_t oldHead = code;
  uint32_t nextCode = 256;
  uint32_t longest = 1;
  for (;;) {
    if (!get(code)) return -1;
    uint32_t length;
    uint64_t head;
    uint8_t* const to = out + made;
    if (code < nextCode) [[likely]] {
      length = t.lengths[code];
      if (length > kDecodeStackSize || capacity - made < length) return -1;
      head = t.heads[code];
      StoreWord(to, head);
      if (length > 8) [[unlikely]] {
        // The string lies wholly before the output position; its words past the first are
        // copied on, reading and writing past its end into slack.
        const uint8_t* source = out + t.at[code];
        for (uint32_t i = 8; i < length; i += 8) CopyWord(to + i, source + i);
      }
    } else if (code == nextCode && code != endCode) {
      // The string being defined: the old string followed by its own first byte.
      length = oldLength + 1;
      if (length > kDecodeStackSize || capacity - made < length) return -1;
      head = AppendToHead(oldHead, oldLength, oldHead);
      StoreWord(to, head);
      if (oldLength >= 8) {
        std::memcpy(to + 8, out + (made - oldLength) + 8, oldLength - 8);
        to[oldLength] = static_cast<uint8_t>(oldHead);
      }
    } else {
      if (code == endCode) break;
      return -1;
    }
    if (kLongest && length > longest) longest = length;
    if (nextCode <= highest) {
      // The old string has at most 128 bytes; one that is one longer than the stack is
      // defined but refused when it is used.
      t.heads[nextCode] = AppendToHead(oldHead, oldLength, head);
      // The old string lies just before the string just made.
      t.at[nextCode] = made - oldLength;
      t.lengths[nextCode] = static_cast<uint8_t>(oldLength + 1);
      ++nextCode;
    }
    oldLength = length;
    oldHead = head;
    made += length;
  }
  if (kLongest) *longestString = longest;
  return static_cast<int32_t>(made);
}

}  // namespace

CLzwCoder::CLzwCoder() {
  for (int c = 0; c < 256; ++c) {
    m_decode.heads[c] = static_cast<uint64_t>(c);
    m_decode.at[c] = 0;
    m_decode.lengths[c] = 1;
  }
}

int32_t CLzwCoder::Expand(const uint8_t* in, uint32_t count, int width, uint8_t* out,
                          uint32_t capacity, uint32_t* longestString) {
  // Codes wider than 16 bits (or of no bits) are no LZW of the format.
  if (width < 1 || width > 16) return -1;
  if (longestString != nullptr) {
    return ExpandCodes<true>(in, count, width, out, capacity, longestString, m_decode);
  }
  if (width == 11) return ExpandCodes<false>(in, count, 11, out, capacity, nullptr, m_decode);
  if (width == 12) return ExpandCodes<false>(in, count, 12, out, capacity, nullptr, m_decode);
  return ExpandCodes<false>(in, count, width, out, capacity, nullptr, m_decode);
}

uint32_t RunLengthCompress(const uint8_t* in, uint32_t count, uint8_t* out, uint32_t capacity) {
  uint32_t length = 0;
  for (uint32_t i = 0; i < count;) {
    const uint8_t byte = in[i];
    uint32_t run = 1;
    while (run < 255 && i + run < count && in[i + run] == byte) ++run;
    // A pair of ordinary bytes costs less as it stands.
    if (run == 2 && byte != kRunLengthEscape) run = 1;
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

}  // namespace stream
