#include "stream/lzhcoder.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/alloc.h"
#include "foundation/byteorder.h"

namespace stream {
namespace {

constexpr int kLiteralCodes = 510;  // 256 literals, then lengths 3 to 256
constexpr int kLengthBias = 253;    // code = length + 253
constexpr int kMinMatch = 3;
constexpr int kCodeLengthCodes = 19;
constexpr int kMaxPositionCodes = kLzhDefaultDictionaryBits + 1;
constexpr int kCountBitsLengths = 5;
constexpr int kCountBitsLiterals = 9;
constexpr int kCountBitsPositions = 4;
constexpr int kMaxCodeLength = 16;
// A block is sent when a new flag byte would start at this offset of the block buffer or
// later, so that the eight codes that follow it (three bytes each) still fit.
constexpr uint32_t kBlockBufferSize = 32768;
constexpr uint32_t kBlockBufferLimit = kBlockBufferSize - 3 * 8;

int BitLength(uint32_t v) {
  int n = 0;
  while (v != 0) {
    ++n;
    v >>= 1;
  }
  return n;
}

// ---------------------------------------------------------------------------------------------
// Huffman codes of the encoder

// Code lengths for the symbols of freq (at most 16 bits, the Kraft sum exact) and their
// canonical codes. Gives the one symbol used when fewer than two are (all lengths 0 then),
// else -1.
int MakeHuffmanCode(const uint16_t* freq, int count, uint8_t* lengths, uint16_t* codes) {
  std::fill(lengths, lengths + count, 0);
  std::fill(codes, codes + count, 0);
  std::vector<int> used;
  for (int i = 0; i < count; ++i) {
    if (freq[i] != 0) used.push_back(i);
  }
  if (used.size() < 2) return used.empty() ? 0 : used[0];

  // The tree: leaves 0..n-1 in order of rising frequency, then the inner nodes. Merging two
  // sorted queues (leaves, inner nodes made so far) builds it without a heap.
  const int n = static_cast<int>(used.size());
  std::stable_sort(used.begin(), used.end(), [&](int a, int b) { return freq[a] < freq[b]; });
  std::vector<uint32_t> weight(2 * n);
  std::vector<int> parent(2 * n, -1);
  for (int i = 0; i < n; ++i) weight[i] = freq[used[i]];
  int leaf = 0, inner = n, next = n;
  auto takeLightest = [&]() {
    if (leaf < n && (inner >= next || weight[leaf] <= weight[inner])) return leaf++;
    return inner++;
  };
  while (next < 2 * n - 1) {
    const int a = takeLightest();
    const int b = takeLightest();
    weight[next] = weight[a] + weight[b];
    parent[a] = parent[b] = next;
    ++next;
  }
  // Depths, counted per length with everything deeper than 16 counted at 16.
  std::vector<int> depth(2 * n, 0);
  uint32_t lengthCount[kMaxCodeLength + 2] = {};
  for (int i = 2 * n - 3; i >= 0; --i) depth[i] = depth[parent[i]] + 1;
  for (int i = 0; i < n; ++i) ++lengthCount[std::min(depth[i], kMaxCodeLength)];
  // The redistribution that makes the Kraft sum exact again after the cut.
  uint32_t kraft = 0;
  for (int l = 1; l <= kMaxCodeLength; ++l) kraft += lengthCount[l] << (kMaxCodeLength - l);
  while (kraft > (1u << kMaxCodeLength)) {
    --lengthCount[kMaxCodeLength];
    for (int l = kMaxCodeLength - 1; l >= 1; --l) {
      if (lengthCount[l] != 0) {
        --lengthCount[l];
        lengthCount[l + 1] += 2;
        break;
      }
    }
    --kraft;
  }
  // The longest codes go to the rarest symbols.
  int at = 0;
  for (int l = kMaxCodeLength; l >= 1; --l) {
    for (uint32_t k = 0; k < lengthCount[l]; ++k) lengths[used[at++]] = static_cast<uint8_t>(l);
  }
  // Canonical codes, in symbol order within each length.
  uint16_t start[kMaxCodeLength + 2] = {};
  uint32_t perLength[kMaxCodeLength + 1] = {};
  for (int i = 0; i < count; ++i) ++perLength[lengths[i]];
  for (int l = 1; l <= kMaxCodeLength; ++l) {
    start[l + 1] = static_cast<uint16_t>((start[l] + perLength[l]) << 1);
  }
  for (int i = 0; i < count; ++i) {
    if (lengths[i] != 0) codes[i] = start[lengths[i]]++;
  }
  return -1;
}

// ---------------------------------------------------------------------------------------------
// Encoder

class CLzhEncoder {
 public:
  CLzhEncoder(LzhEncodeRead read, LzhEncodeWrite write, int16_t bits, void* context)
      : m_read(read),
        m_write(write),
        m_context(context),
        m_window(1u << bits),
        m_windowBits(bits),
        m_positionCodes(bits + 1) {}

  bool Allocate() {
    // The arrays come zeroed: the hash heads and chains start with no history.
    m_text = foundation::TryNewArray<uint8_t>(2 * m_window + kLzhMaxMatch + 8);
    m_head = foundation::TryNewArray<int64_t>(m_window);
    m_prev = foundation::TryNewArray<int64_t>(m_window);
    m_block = foundation::TryNewArray<uint8_t>(kBlockBufferSize);
    return m_text && m_head && m_prev && m_block;
  }

  bool Run() {
    // The input lies from m_window on; positions below it are history.
    m_end = m_window;
    if (!Fill()) return false;
    int32_t pos = static_cast<int32_t>(m_window);
    int32_t remainder = static_cast<int32_t>(m_end - m_window);
    int32_t matchLength = 0;
    if (remainder > 0) {
      Insert(pos, matchLength, m_matchPos);
      matchLength = std::min(matchLength, remainder);
    }
    while (remainder > 0 && !m_failed) {
      const int32_t lastLength = matchLength;
      m_lastPos = m_matchPos;
      // Behind a long match a better one is rare: look less far for it.
      m_chainLimit = lastLength >= kGoodLength ? kMaxChain / 4 : kMaxChain;
      if (!Advance(pos, remainder, matchLength)) return false;
      if (matchLength > lastLength || lastLength < kMinMatch) {
        Output(m_text[pos - 1], 0);
      } else {
        Output(static_cast<uint16_t>(lastLength + kLengthBias),
               static_cast<uint16_t>(pos - m_lastPos - 2));
        for (int32_t k = lastLength - 1; k > 0 && !m_failed; --k) {
          if (!Advance(pos, remainder, matchLength)) return false;
        }
      }
    }
    if (m_failed) return false;
    SendBlock();
    PutBits(7, 0);
    FlushBits();
    if (m_failed) return false;
    return m_write(0, 1, m_context) != 0;
  }

 private:
  // How far back a chain is followed, and the match length that ends the search at once.
  static constexpr int kMaxChain = 128;
  static constexpr int32_t kNiceLength = 128;
  static constexpr int32_t kGoodLength = 32;

  // The chains' heads are as many as the window's positions: a larger table finds no more
  // matches in a window this small, but costs its clearing on every call.
  uint32_t Hash(int32_t p) const {
    const uint8_t* t = m_text.get() + p;
    const uint32_t three = uint32_t(t[0]) | (uint32_t(t[1]) << 8) | (uint32_t(t[2]) << 16);
    return (three * 0x9E3779B1u) >> (32 - m_windowBits);
  }

  // Reads until the buffer holds its whole lookahead or the input ends.
  bool Fill() {
    const uint32_t capacity = 2 * m_window + kLzhMaxMatch;
    while (m_end < capacity && !m_inputDone) {
      const int32_t got = m_read(m_text.get() + m_end, capacity - m_end, m_context);
      if (got < 0) {
        m_failed = true;
        return false;
      }
      if (got == 0) {
        m_inputDone = true;
        break;
      }
      m_end += std::min<uint32_t>(static_cast<uint32_t>(got), capacity - m_end);
    }
    // Zeros past the end keep the hash of the last positions defined; they never match,
    // since every match is cut to the input that remains.
    std::memset(m_text.get() + m_end, 0, 2 * m_window + kLzhMaxMatch + 8 - m_end);
    return true;
  }

  // Finds the longest match at p among the positions already inserted, then inserts p. The
  // tables hold positions counted from the start of the input (plus the window, so that 0
  // means none), which sliding leaves as they are.
  void Insert(int32_t p, int32_t& length, int32_t& matchPos) {
    const uint32_t h = Hash(p);
    const int64_t here64 = m_base + p;
    length = 0;
    const int32_t available = static_cast<int32_t>(m_end) - p;
    const int32_t maxLength = std::min<int32_t>(kLzhMaxMatch, available);
    if (maxLength >= kMinMatch) {
      const uint8_t* here = m_text.get() + p;
      int64_t candidate = m_head[h];
      const int64_t limit = here64 - static_cast<int64_t>(m_window);
      for (int chain = 0; candidate != 0 && candidate >= limit && chain < m_chainLimit; ++chain) {
        const uint8_t* there = m_text.get() + (candidate - m_base);
        if (there[length] == here[length] && there[0] == here[0] && there[1] == here[1]) {
          const int32_t l = CommonLength(there, here, maxLength);
          if (l > length) {
            length = l;
            matchPos = static_cast<int32_t>(candidate - m_base);
            if (l >= kNiceLength) break;
          }
        }
        const int64_t older = m_prev[candidate & (m_window - 1)];
        if (older >= candidate) break;
        candidate = older;
      }
    }
    m_prev[here64 & (m_window - 1)] = m_head[h];
    m_head[h] = here64;
  }

  static int32_t CommonLength(const uint8_t* a, const uint8_t* b, int32_t maxLength) {
    int32_t l = 0;
    while (l + 8 <= maxLength) {
      uint64_t x, y;
      std::memcpy(&x, a + l, 8);
      std::memcpy(&y, b + l, 8);
      if (x != y) return l + (__builtin_ctzll(x ^ y) >> 3);
      l += 8;
    }
    while (l < maxLength && a[l] == b[l]) ++l;
    return l;
  }

  // Moves one byte on: slides the window when it is due, then matches at the new position.
  bool Advance(int32_t& pos, int32_t& remainder, int32_t& length) {
    --remainder;
    ++pos;
    if (pos >= static_cast<int32_t>(2 * m_window)) {
      Slide();
      pos -= static_cast<int32_t>(m_window);
      const uint32_t before = m_end;
      if (!Fill()) return false;
      remainder += static_cast<int32_t>(m_end - before);
    }
    if (remainder <= 0) {
      length = 0;
      return true;
    }
    Insert(pos, length, m_matchPos);
    length = std::min(length, remainder);
    return true;
  }

  void Slide() {
    const uint32_t keep = m_end - m_window;
    std::memmove(m_text.get(), m_text.get() + m_window, keep);
    m_end = keep;
    m_base += m_window;
    // A match found before the slide and not yet sent keeps its distance.
    m_matchPos -= static_cast<int32_t>(m_window);
    m_lastPos -= static_cast<int32_t>(m_window);
  }

  void Output(uint16_t code, uint16_t distance) {
    m_flagMask >>= 1;
    if (m_flagMask == 0) {
      m_flagMask = 0x80;
      if (m_blockPos >= kBlockBufferLimit) {
        SendBlock();
        m_blockPos = 0;
      }
      m_flagPos = m_blockPos++;
      m_block[m_flagPos] = 0;
    }
    m_block[m_blockPos++] = static_cast<uint8_t>(code);
    ++m_literalFreq[code];
    if (code >= 256) {
      m_block[m_flagPos] |= m_flagMask;
      foundation::PutBe16(m_block.get() + m_blockPos, static_cast<uint16_t>(distance));
      m_blockPos += 2;
      ++m_positionFreq[BitLength(distance)];
    }
  }

  void PutBits(int n, uint32_t value) {
    m_bitBuffer = (m_bitBuffer << n) | (value & ((1ull << n) - 1));
    m_bitCount += n;
    while (m_bitCount >= 8) {
      m_bitCount -= 8;
      PutByte(static_cast<uint8_t>(m_bitBuffer >> m_bitCount));
    }
  }
  void FlushBits() {
    if (m_bitCount > 0) PutByte(static_cast<uint8_t>(m_bitBuffer << (8 - m_bitCount)));
    m_bitCount = 0;
  }
  void PutByte(uint8_t b) {
    if (!m_failed && m_write(b, 0, m_context) == 0) m_failed = true;
  }

  // The frequencies of the code-length code that sends the literal code's lengths.
  void CountLengthCodeFreq(int n) {
    std::fill(std::begin(m_lengthFreq), std::end(m_lengthFreq), 0);
    for (int i = 0; i < n;) {
      const int k = m_literalLength[i++];
      if (k != 0) {
        ++m_lengthFreq[k + 2];
        continue;
      }
      int run = 1;
      while (i < n && m_literalLength[i] == 0) ++i, ++run;
      if (run <= 2) {
        m_lengthFreq[0] = static_cast<uint16_t>(m_lengthFreq[0] + run);
      } else if (run <= 18) {
        ++m_lengthFreq[1];
      } else if (run == 19) {
        ++m_lengthFreq[0];
        ++m_lengthFreq[1];
      } else {
        ++m_lengthFreq[2];
      }
    }
  }

  // Sends lengths of the code-length or position code; after index special (when not -1) a
  // 2-bit count of the zero lengths that follow (up to index 5).
  void WriteShortLengths(const uint8_t* lengths, int count, int countBits, int special) {
    int n = count;
    while (n > 0 && lengths[n - 1] == 0) --n;
    PutBits(countBits, static_cast<uint32_t>(n));
    for (int i = 0; i < n;) {
      const int k = lengths[i++];
      if (k <= 6) {
        PutBits(3, static_cast<uint32_t>(k));
      } else {
        PutBits(k - 3, (1u << (k - 3)) - 2);
      }
      if (i == special) {
        while (i < 6 && i < n && lengths[i] == 0) ++i;
        PutBits(2, static_cast<uint32_t>(i - 3));
      }
    }
  }

  void WriteLiteralLengths(int n) {
    PutBits(kCountBitsLiterals, static_cast<uint32_t>(n));
    for (int i = 0; i < n;) {
      const int k = m_literalLength[i++];
      if (k != 0) {
        PutLengthCode(k + 2);
        continue;
      }
      int run = 1;
      while (i < n && m_literalLength[i] == 0) ++i, ++run;
      if (run <= 2) {
        for (int j = 0; j < run; ++j) PutLengthCode(0);
      } else if (run <= 18) {
        PutLengthCode(1);
        PutBits(4, static_cast<uint32_t>(run - 3));
      } else if (run == 19) {
        PutLengthCode(0);
        PutLengthCode(1);
        PutBits(4, 15);
      } else {
        PutLengthCode(2);
        PutBits(kCountBitsLiterals, static_cast<uint32_t>(run - 20));
      }
    }
  }
  void PutLengthCode(int symbol) { PutBits(m_lengthLength[symbol], m_lengthCode[symbol]); }

  void SendBlock() {
    uint32_t total = 0;
    for (int i = 0; i < kLiteralCodes; ++i) total += m_literalFreq[i];
    const int literalOnly =
        MakeHuffmanCode(m_literalFreq, kLiteralCodes, m_literalLength, m_literalCode);
    PutBits(16, total);
    if (literalOnly < 0) {
      int n = kLiteralCodes;
      while (n > 0 && m_literalLength[n - 1] == 0) --n;
      CountLengthCodeFreq(n);
      const int lengthOnly =
          MakeHuffmanCode(m_lengthFreq, kCodeLengthCodes, m_lengthLength, m_lengthCode);
      if (lengthOnly < 0) {
        WriteShortLengths(m_lengthLength, kCodeLengthCodes, kCountBitsLengths, 3);
      } else {
        PutBits(kCountBitsLengths, 0);
        PutBits(kCountBitsLengths, static_cast<uint32_t>(lengthOnly));
      }
      WriteLiteralLengths(n);
    } else {
      PutBits(kCountBitsLengths, 0);
      PutBits(kCountBitsLengths, 0);
      PutBits(kCountBitsLiterals, 0);
      PutBits(kCountBitsLiterals, static_cast<uint32_t>(literalOnly));
    }
    const int positionOnly =
        MakeHuffmanCode(m_positionFreq, m_positionCodes, m_positionLength, m_positionCode);
    if (positionOnly < 0) {
      WriteShortLengths(m_positionLength, m_positionCodes, kCountBitsPositions, -1);
    } else {
      PutBits(kCountBitsPositions, 0);
      PutBits(kCountBitsPositions, static_cast<uint32_t>(positionOnly));
    }
    // The codes of the block.
    uint8_t flags = 0;
    for (uint32_t i = 0, k = 0; i < m_blockPos && !m_failed; ++k) {
      if ((k & 7) == 0) flags = m_block[i++];
      const bool match = (flags & 0x80) != 0;
      flags = static_cast<uint8_t>(flags << 1);
      if (!match) {
        const int c = m_block[i++];
        PutBits(m_literalLength[c], m_literalCode[c]);
      } else {
        const int c = m_block[i++] + 256;
        PutBits(m_literalLength[c], m_literalCode[c]);
        const uint32_t d = foundation::Be16(m_block.get() + i);
        i += 2;
        const int b = BitLength(d);
        PutBits(m_positionLength[b], m_positionCode[b]);
        if (b > 1) PutBits(b - 1, d);
      }
    }
    std::fill(std::begin(m_literalFreq), std::end(m_literalFreq), 0);
    std::fill(std::begin(m_positionFreq), std::end(m_positionFreq), 0);
  }

  LzhEncodeRead m_read;
  LzhEncodeWrite m_write;
  void* m_context;
  uint32_t m_window;
  int m_windowBits;
  int m_positionCodes;
  std::unique_ptr<uint8_t[]> m_text;
  std::unique_ptr<int64_t[]> m_head;
  std::unique_ptr<int64_t[]> m_prev;
  int64_t m_base = 0;  // the input position of m_text[0], plus the window
  std::unique_ptr<uint8_t[]> m_block;
  uint32_t m_end = 0;
  int32_t m_matchPos = 0;  // of the match found last
  int32_t m_lastPos = 0;   // of the match found the step before
  int m_chainLimit = kMaxChain;
  bool m_inputDone = false;
  bool m_failed = false;
  // The block buffer: a flag byte before every eight codes.
  uint32_t m_blockPos = 0;
  uint32_t m_flagPos = 0;
  uint8_t m_flagMask = 0;
  uint16_t m_literalFreq[kLiteralCodes] = {};
  uint16_t m_positionFreq[kMaxPositionCodes] = {};
  uint16_t m_lengthFreq[kCodeLengthCodes] = {};
  uint8_t m_literalLength[kLiteralCodes] = {};
  uint16_t m_literalCode[kLiteralCodes] = {};
  uint8_t m_lengthLength[kCodeLengthCodes] = {};
  uint16_t m_lengthCode[kCodeLengthCodes] = {};
  uint8_t m_positionLength[kMaxPositionCodes] = {};
  uint16_t m_positionCode[kMaxPositionCodes] = {};
  uint64_t m_bitBuffer = 0;
  int m_bitCount = 0;
};

// ---------------------------------------------------------------------------------------------
// Decoder

// A lookup table over the first RootBits bits of the input; codes longer than that continue
// in a second-level table indexed by the next (16 - RootBits) bits. An entry is
// (symbol << 5) | length, or, in the root, kSubTable | the index of the second-level table.
// Entries of 16 bits keep the literal table's root (4096 entries) within 8 KB of cache.
template <int RootBits>
class CDecodeTable {
 public:
  static constexpr uint16_t kSubTable = 0x8000u;
  static constexpr int kSubBits = kMaxCodeLength - RootBits;

  // False when the lengths do not make a complete code.
  bool Build(const uint8_t* lengths, int count) {
    uint32_t perLength[kMaxCodeLength + 1] = {};
    for (int i = 0; i < count; ++i) ++perLength[lengths[i]];
    uint32_t kraft = 0;
    for (int l = 1; l <= kMaxCodeLength; ++l) kraft += perLength[l] << (kMaxCodeLength - l);
    if (kraft != (1u << kMaxCodeLength)) return false;
    uint32_t start[kMaxCodeLength + 2] = {};
    for (int l = 1; l <= kMaxCodeLength; ++l) start[l + 1] = (start[l] + perLength[l]) << 1;

    m_root.assign(size_t{1} << RootBits, 0);
    m_sub.clear();
    for (int sym = 0; sym < count; ++sym) {
      const int len = lengths[sym];
      if (len == 0) continue;
      const uint32_t code = start[len]++;
      const uint16_t entry = static_cast<uint16_t>((uint32_t(sym) << 5) | uint32_t(len));
      if (len <= RootBits) {
        const uint32_t first = code << (RootBits - len);
        const uint32_t n = 1u << (RootBits - len);
        for (uint32_t k = 0; k < n; ++k) m_root[first + k] = entry;
      } else {
        const uint32_t prefix = code >> (len - RootBits);
        if ((m_root[prefix] & kSubTable) == 0) {
          m_root[prefix] = static_cast<uint16_t>(kSubTable | (m_sub.size() >> kSubBits));
          m_sub.resize(m_sub.size() + (size_t{1} << kSubBits), 0);
        }
        const size_t base = size_t(m_root[prefix] & ~kSubTable) << kSubBits;
        const uint32_t low = code & ((1u << (len - RootBits)) - 1);
        const uint32_t first = low << (kMaxCodeLength - len);
        const uint32_t n = 1u << (kMaxCodeLength - len);
        for (uint32_t k = 0; k < n; ++k) m_sub[base + first + k] = entry;
      }
    }
    return true;
  }

  // Every input decodes to this symbol with no bits (a code of one symbol).
  void Single(int symbol) {
    m_root.assign(size_t{1} << RootBits, static_cast<uint16_t>(symbol << 5));
    m_sub.clear();
  }

  // The tables as plain pointers, for a decoding loop to keep in registers until the next
  // Build or Single.
  struct View {
    const uint16_t* root;
    const uint16_t* sub;
    // The entry for the code at the top of a bit buffer holding at least 16 bits.
    uint32_t Lookup(uint64_t bits) const {
      const uint32_t e = root[bits >> (64 - RootBits)];
      if ((e & kSubTable) == 0) return e;
      const uint32_t low = uint32_t(bits >> 48) & ((1u << kSubBits) - 1);
      return sub[(size_t(e & ~kSubTable) << kSubBits) | low];
    }
  };
  View Tables() const { return {m_root.data(), m_sub.data()}; }

  uint32_t Lookup(uint64_t bits) const { return Tables().Lookup(bits); }

 private:
  std::vector<uint16_t> m_root;
  std::vector<uint16_t> m_sub;
};

class CLzhDecoder {
  using LiteralTable = CDecodeTable<12>;
  using PositionTable = CDecodeTable<8>;  // also the code-length code's

 public:
  // The window: the farthest a match reaches back (8192 bytes for the largest dictionary),
  // then the bytes being made, which go out kLzhWindowSize at a time. A match that starts
  // before the end may run past it into the slack (as may the sixteen-byte copies); after
  // each write what lies from kHistory before the end on moves to the front. Matches
  // therefore never wrap round, and one reaching before the first byte copies the zeros
  // the window starts with.
  static constexpr uint32_t kHistory = 1u << kLzhDefaultDictionaryBits;
  static constexpr uint32_t kWindowEnd = kHistory + kLzhWindowSize;
  static constexpr uint32_t kCopySlack = kLzhMaxMatch + 16;

  CLzhDecoder(LzhDecodeRead read, LzhDecodeWrite write, void* context)
      : m_read(read), m_write(write), m_context(context) {}

  bool Allocate() {
    m_input = foundation::TryNewArray<uint8_t>(kLzhReadChunk);
    m_window = foundation::TryNewArray<uint8_t>(kWindowEnd + kCopySlack);
    return m_input && m_window;
  }

  bool Run(uint32_t outputSize) {
    // Where the output ends, in the window's places (moved back with each wrap), and the
    // first place a literal run must stop at: that end or the window's.
    uint64_t end = uint64_t{kHistory} + outputSize;
    uint32_t stop = uint32_t(std::min<uint64_t>(end, kWindowEnd));
    uint32_t pos = kHistory;
    uint8_t* const window = m_window.get();
    const uint8_t* const input = m_input.get();
    // The bit buffer, the input position and the tables are kept in locals: the window's
    // byte stores could otherwise alias the decoder's members and reload them every symbol.
    uint64_t bits = m_bitBuffer;
    int count = m_bitCount;
    uint32_t inPos = m_inputPos, inEnd = m_inputEnd;
    uint32_t blockLeft = m_blockRemaining;
    LiteralTable::View literals = m_literals.Tables();
    PositionTable::View positions = m_positions.Tables();
    auto save = [&] {
      m_bitBuffer = bits;
      m_bitCount = count;
      m_inputPos = inPos;
      m_blockRemaining = blockLeft;
    };
    auto load = [&] {
      bits = m_bitBuffer;
      count = m_bitCount;
      inPos = m_inputPos;
      inEnd = m_inputEnd;
      blockLeft = m_blockRemaining;
    };
    auto consume = [&](uint32_t n) {
      bits <<= n;
      count -= int(n);
    };
    // More than 56 bits in the buffer: one refill serves a code, its position code and the
    // position's bits (44 at most).
    auto refill = [&] {
      if (count > 56) return true;
      if (inEnd - inPos >= 8) {
        // The whole bytes that fit are counted. The bits below them are the first bits of
        // the next byte, which the next refill puts in the same place again.
        uint64_t next;
        std::memcpy(&next, input + inPos, 8);
        bits |= __builtin_bswap64(next) >> count;
        inPos += uint32_t((63 - count) >> 3);
        count |= 56;
        return true;
      }
      save();
      const bool refilled = Refill();
      load();
      return refilled;
    };
    // Writes the window's full part out and moves the history behind it to the front.
    auto wrap = [&] {
      if (!Flush(window + kHistory, kLzhWindowSize)) return false;
      std::memcpy(window, window + kLzhWindowSize, pos - kLzhWindowSize);
      pos -= kLzhWindowSize;
      end -= kLzhWindowSize;
      stop = uint32_t(std::min<uint64_t>(end, kWindowEnd));
      return true;
    };
    while (pos < end) {
      if (pos >= kWindowEnd && !wrap()) return false;
      if (blockLeft == 0) {
        save();
        if (!ReadBlockHead()) return false;
        load();
        literals = m_literals.Tables();
        positions = m_positions.Tables();
      }
      --blockLeft;
      if (!refill()) return false;
      uint32_t e = literals.Lookup(bits);
      // A run of literals: each next code is looked up in the bits left behind the one just
      // taken (more than 40) while the refill for it goes on.
      while ((e >> 5) < 256) {
        consume(e & 31);
        window[pos++] = static_cast<uint8_t>(e >> 5);
        if (pos >= stop || blockLeft == 0) break;
        --blockLeft;
        e = literals.Lookup(bits);
        if (!refill()) return false;
      }
      if ((e >> 5) < 256) continue;
      const uint32_t remaining = uint32_t(end - pos);
      consume(e & 31);
      uint32_t length = std::min((e >> 5) - kLengthBias, remaining);
      const uint32_t pe = positions.Lookup(bits);
      consume(pe & 31);
      uint32_t d = pe >> 5;
      if (d > 1) {
        const uint32_t extra = d - 1;
        d = (1u << extra) + uint32_t(bits >> (64 - extra));
        consume(extra);
      }
      const uint32_t distance = d + 1;  // at most kHistory
      // Sixteen bytes and then eight at a time (the slack takes the overrun) from a source
      // at least eight behind: a nearer source repeats with its distance, so it is read at
      // the first multiple of the distance that is eight or more, once the bytes before that
      // are copied one by one.
      uint8_t* const dst = window + pos;
      const uint8_t* const src = dst - distance;
      if (distance >= 8) {
        std::memcpy(dst, src, 8);
        std::memcpy(dst + 8, src + 8, 8);
        for (uint32_t k = 16; k < length; k += 8) std::memcpy(dst + k, src + k, 8);
      } else {
        uint32_t period = distance;
        while (period < 8) period *= 2;
        const uint32_t head = std::min(length, period - distance);
        uint32_t k = 0;
        for (; k < head; ++k) dst[k] = src[k];
        for (; k < length; k += 8) std::memcpy(dst + k, dst + k - period, 8);
      }
      pos += length;
    }
    save();
    if (pos >= kWindowEnd && !wrap()) return false;
    return pos == kHistory || Flush(window + kHistory, pos - kHistory);
  }

  uint16_t Error() const { return m_error; }

 private:
  bool Flush(const uint8_t* bytes, uint32_t count) {
    if (m_write(bytes, static_cast<uint16_t>(count), m_context) == 0) {
      m_error = kLzhErrorWrite;
      return false;
    }
    return true;
  }

  // Keeps more than 56 bits in the bit buffer; past the input's end the bits are zeros.
  // False once a read failed.
  bool Refill() {
    if (m_bitCount > 56) return true;
    if (m_inputEnd - m_inputPos >= 8) {
      // The whole bytes that fit, in one load.
      uint64_t next;
      std::memcpy(&next, m_input.get() + m_inputPos, 8);
      next = __builtin_bswap64(next);
      const int take = (63 - m_bitCount) >> 3;
      const int filled = m_bitCount + 8 * take;
      m_bitBuffer |= (next >> m_bitCount) & (~uint64_t{0} << (64 - filled));
      m_bitCount = filled;
      m_inputPos += uint32_t(take);
      return true;
    }
    while (m_bitCount <= 56) {
      if (m_inputPos == m_inputEnd) {
        if (!m_inputDone) {
          const uint16_t got = m_read(m_input.get(), kLzhReadChunk, m_context);
          if (got == kLzhReadFailed) {
            m_error = kLzhErrorRead;
            m_inputDone = true;
          } else if (got == 0) {
            m_inputDone = true;
          } else {
            m_inputPos = 0;
            m_inputEnd = std::min<uint32_t>(got, kLzhReadChunk);
          }
        }
        if (m_inputPos == m_inputEnd) {
          m_bitCount = 64;  // zeros from here on
          return m_error == kLzhErrorNone;
        }
      }
      m_bitBuffer |= uint64_t(m_input[m_inputPos++]) << (56 - m_bitCount);
      m_bitCount += 8;
    }
    return true;
  }
  uint32_t Peek16() const { return static_cast<uint32_t>(m_bitBuffer >> 48); }
  void Consume(uint32_t n) {
    m_bitBuffer <<= n;
    m_bitCount -= static_cast<int>(n);
  }
  uint32_t GetBits(int n) {
    if (n == 0) return 0;
    const uint32_t v = static_cast<uint32_t>(m_bitBuffer >> (64 - n));
    Consume(static_cast<uint32_t>(n));
    return v;
  }
  uint32_t ReadBits(int n) {
    Refill();
    return GetBits(n);
  }
  bool Fail() {
    if (m_error == kLzhErrorNone) m_error = kLzhErrorBadTable;
    return false;
  }

  // Lengths of the code-length or position code into lengths[0..count).
  bool ReadShortLengths(uint8_t* lengths, int count, int countBits, int special,
                        PositionTable& table) {
    const int n = static_cast<int>(ReadBits(countBits));
    std::fill(lengths, lengths + count, 0);
    if (n == 0) {
      const int symbol = static_cast<int>(ReadBits(countBits));
      if (symbol >= count) return Fail();
      table.Single(symbol);
      return m_error == kLzhErrorNone;
    }
    if (n > count) return Fail();
    for (int i = 0; i < n;) {
      Refill();
      int c = static_cast<int>(Peek16() >> 13);
      if (c == 7) {
        uint32_t bit = 1u << 12;
        while ((Peek16() & bit) != 0) {
          ++c;
          bit >>= 1;
          if (c > kMaxCodeLength) return Fail();
        }
      }
      Consume(static_cast<uint32_t>(c < 7 ? 3 : c - 3));
      lengths[i++] = static_cast<uint8_t>(c);
      if (i == special) {
        const int zeros = static_cast<int>(ReadBits(2));
        if (i + zeros > n) return Fail();
        i += zeros;  // already zero
      }
    }
    if (m_error != kLzhErrorNone) return false;
    return table.Build(lengths, count) || Fail();
  }

  bool ReadLiteralLengths() {
    const int n = static_cast<int>(ReadBits(kCountBitsLiterals));
    std::fill(std::begin(m_literalLength), std::end(m_literalLength), 0);
    if (n == 0) {
      const int symbol = static_cast<int>(ReadBits(kCountBitsLiterals));
      if (symbol >= kLiteralCodes) return Fail();
      m_literals.Single(symbol);
      return m_error == kLzhErrorNone;
    }
    if (n > kLiteralCodes) return Fail();
    for (int i = 0; i < n;) {
      Refill();
      const uint32_t e = m_lengths.Lookup(m_bitBuffer);
      Consume(e & 31);
      const int c = static_cast<int>(e >> 5);
      if (c > 2) {
        m_literalLength[i++] = static_cast<uint8_t>(c - 2);
        continue;
      }
      int run = 1;
      if (c == 1) run = static_cast<int>(GetBits(4)) + 3;
      if (c == 2) run = static_cast<int>(GetBits(kCountBitsLiterals)) + 20;
      if (i + run > n) return Fail();
      i += run;  // already zero
    }
    if (m_error != kLzhErrorNone) return false;
    return m_literals.Build(m_literalLength, kLiteralCodes) || Fail();
  }

  bool ReadBlockHead() {
    m_blockRemaining = ReadBits(16);
    if (!ReadShortLengths(m_lengthLength, kCodeLengthCodes, kCountBitsLengths, 3, m_lengths)) {
      return false;
    }
    if (!ReadLiteralLengths()) return false;
    if (!ReadShortLengths(m_positionLength, kMaxPositionCodes, kCountBitsPositions, -1,
                          m_positions)) {
      return false;
    }
    // A block of no codes can only end a stream: more output wanted from one means the input
    // is damaged (zero bits past its end read as such blocks without end).
    if (m_blockRemaining == 0) return Fail();
    return m_error == kLzhErrorNone;
  }

  LzhDecodeRead m_read;
  LzhDecodeWrite m_write;
  void* m_context;
  std::unique_ptr<uint8_t[]> m_input;
  std::unique_ptr<uint8_t[]> m_window;
  uint32_t m_inputPos = 0, m_inputEnd = 0;
  bool m_inputDone = false;
  uint64_t m_bitBuffer = 0;
  int m_bitCount = 0;
  uint32_t m_blockRemaining = 0;
  uint16_t m_error = kLzhErrorNone;
  LiteralTable m_literals;
  PositionTable m_positions, m_lengths;
  uint8_t m_literalLength[kLiteralCodes] = {};
  uint8_t m_lengthLength[kCodeLengthCodes] = {};
  uint8_t m_positionLength[kMaxPositionCodes] = {};
};

}  // namespace

bool EncodeLZHBlock(LzhEncodeRead read, LzhEncodeWrite write, int16_t dictionaryBits,
                    void* context) {
  if (read == nullptr || write == nullptr) return false;
  const std::unique_ptr<CLzhEncoder> encoder =
      foundation::TryNew<CLzhEncoder>(read, write, LzhDictionaryBits(dictionaryBits), context);
  if (!encoder || !encoder->Allocate()) return false;
  return encoder->Run();
}

bool DecodeLZHBlock(LzhDecodeRead read, LzhDecodeWrite write, uint32_t outputSize, uint16_t* error,
                    void* context) {
  if (error != nullptr) *error = kLzhErrorNone;
  if (read == nullptr || write == nullptr) return false;
  const std::unique_ptr<CLzhDecoder> decoder =
      foundation::TryNew<CLzhDecoder>(read, write, context);
  if (!decoder || !decoder->Allocate()) return false;
  const bool ok = decoder->Run(outputSize);
  if (error != nullptr) *error = decoder->Error();
  return ok;
}

namespace {

struct MemorySource {
  std::span<const uint8_t> bytes;
  size_t at = 0;
};

}  // namespace

bool EncodeLZHBytes(std::span<const uint8_t> in, int16_t dictionaryBits,
                    std::vector<uint8_t>& out) {
  struct Context {
    MemorySource source;
    std::vector<uint8_t>* out;
  } context{{in, 0}, &out};
  out.clear();
  auto read = [](uint8_t* buffer, uint32_t count, void* c) -> int32_t {
    auto& src = static_cast<Context*>(c)->source;
    const size_t n = std::min<size_t>(count, src.bytes.size() - src.at);
    if (n != 0) std::memcpy(buffer, src.bytes.data() + src.at, n);
    src.at += n;
    return static_cast<int32_t>(n);
  };
  auto write = [](uint8_t byte, int16_t flag, void* c) -> int16_t {
    if (flag == 0) static_cast<Context*>(c)->out->push_back(byte);
    return 1;
  };
  return EncodeLZHBlock(read, write, dictionaryBits, &context);
}

bool DecodeLZHBytes(std::span<const uint8_t> in, uint32_t outputSize, std::vector<uint8_t>& out,
                    uint16_t* error) {
  struct Context {
    MemorySource source;
    std::vector<uint8_t>* out;
  } context{{in, 0}, &out};
  out.clear();
  auto read = [](uint8_t* buffer, uint16_t count, void* c) -> uint16_t {
    auto& src = static_cast<Context*>(c)->source;
    const size_t n = std::min<size_t>(count, src.bytes.size() - src.at);
    if (n != 0) std::memcpy(buffer, src.bytes.data() + src.at, n);
    src.at += n;
    return static_cast<uint16_t>(n);
  };
  auto write = [](const uint8_t* buffer, uint16_t count, void* c) -> int16_t {
    auto* o = static_cast<Context*>(c)->out;
    o->insert(o->end(), buffer, buffer + count);
    return 1;
  };
  return DecodeLZHBlock(read, write, outputSize, error, &context);
}

}  // namespace stream
