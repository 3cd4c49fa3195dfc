// Small main dictionaries written byte by byte for the tests: 9-bit codes,
// codes 1..256 standing for the bytes 0..255 through a fragment pool of every
// byte, optional pair codes above them, and words written as their bytes.
#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "platform/platform.h"
#include "platform/testkit/testkit.h"

namespace spelling::test {

// The bytes of one word: header, letters, count byte 1 and the category.
inline std::string Word(uint8_t header, const std::string& letters, uint8_t category = 0x80) {
  std::string w(1, char(header));
  w += letters;
  w += char(1);
  w += char(category);
  return w;
}

struct Fixture {
  uint8_t language = 16;
  uint16_t kind = 6;
  uint16_t version = 5;
  uint16_t blockSize = 64;
  uint8_t keyLength = 4;
  uint16_t codeWidth = 9;
  // Pair codes from code 511 down: (first half, second half).
  std::vector<std::pair<uint16_t, uint16_t>> pairs;
  bool noPairs = false;  // the code table's first word is 0: every code is terminal
  // Each block as a code stream; Bytes() fills it from byte streams.
  std::vector<std::vector<uint16_t>> blocks;
  std::vector<std::string> keys;
  std::vector<uint8_t> quick;  // three arrays of equal length
  std::vector<uint8_t> extraPool;

  static uint16_t Code(uint8_t byte) { return uint16_t(byte + 1); }

  // A block holding bytes, each through its terminal code; the key is the
  // first letters of its first word.
  void AddBlock(const std::string& bytes, const std::string& key) {
    std::vector<uint16_t> codes;
    for (char c : bytes) codes.push_back(Code(uint8_t(c)));
    blocks.push_back(codes);
    keys.push_back(key);
  }
  uint16_t FirstPairCode() const { return uint16_t((1u << codeWidth) - 1); }

  std::vector<uint8_t> Bytes() const {
    const uint32_t codes = 1u << codeWidth;
    std::vector<uint8_t> pool(256);
    for (int i = 0; i < 256; ++i) pool[size_t(i)] = uint8_t(i);
    pool.insert(pool.end(), extraPool.begin(), extraPool.end());
    std::vector<uint8_t> table(codes * 2, 0), lengths(codes, 0);
    const uint32_t pairCount = noPairs ? 0 : codes - 257;
    table[0] = uint8_t(pairCount >> 8);
    table[1] = uint8_t(pairCount);
    for (uint32_t c = 1; c < codes; ++c) {
      if (c <= 256 || noPairs) {
        if (c <= 256) {
          table[2 * c] = uint8_t(c - 1);
          table[2 * c + 1] = 0;
          lengths[c] = 1;
        }
        continue;
      }
      // Pair codes not named by the fixture stand for two zero bytes.
      std::pair<uint16_t, uint16_t> h{1, 1};
      const uint32_t index = codes - 1 - c;
      if (index < pairs.size()) h = pairs[index];
      table[2 * c] = uint8_t((h.first & 15) << 4 | h.second >> 8);
      table[2 * c + 1] = uint8_t(h.first >> 4);
      lengths[c] = uint8_t(h.second & 0xFF);
    }
    std::vector<uint8_t> out(1024 + blocks.size() * blockSize, 0);
    auto put16 = [&](size_t at, uint16_t v) {
      out[at] = uint8_t(v >> 8);
      out[at + 1] = uint8_t(v);
    };
    out[0] = 'C';
    put16(384, kind);
    out[387] = language;
    put16(388, version);
    put16(392, blockSize);
    put16(394, uint16_t(1024 / (blockSize ? blockSize : 1)));
    put16(490, uint16_t(keys.size() * 4));
    put16(492, uint16_t(quick.size()));
    out[501] = keyLength;
    put16(502, uint16_t(blocks.size()));
    put16(504, 63);
    put16(518, uint16_t(pool.size()));
    put16(520, uint16_t(table.size()));
    put16(522, uint16_t(lengths.size()));
    put16(524, codeWidth);
    for (size_t b = 0; b < blocks.size(); ++b) {
      uint32_t bit = 0;
      for (uint16_t code : blocks[b])
        for (int j = codeWidth - 1; j >= 0; --j, ++bit)
          if ((code >> j & 1) && bit / 8 < blockSize)
            out[1024 + b * blockSize + bit / 8] |= uint8_t(0x80 >> (bit & 7));
    }
    out.insert(out.end(), quick.begin(), quick.end());
    out.insert(out.end(), pool.begin(), pool.end());
    out.insert(out.end(), table.begin(), table.end());
    out.insert(out.end(), lengths.begin(), lengths.end());
    for (std::string k : keys) {
      k.resize(4, ' ');
      out.insert(out.end(), k.begin(), k.end());
    }
    return out;
  }
};

// Writes bytes as C:\TEST.DCT (or name) and gives its DOS path.
inline std::string WriteDictionary(const std::vector<uint8_t>& bytes,
                                   const std::string& name = "TEST.DCT") {
  testkit::WriteHostFile(testkit::DriveC(name), std::string(bytes.begin(), bytes.end()));
  return "C:\\" + name;
}

}  // namespace spelling::test
