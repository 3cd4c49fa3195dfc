/*
 * Checks the LZW and run-length block coders against fixed bytes, seeded random round trips and
 * malformed input. Compress and Expand each run a freshly made LZW coder, while Pack builds a code
 * sequence by hand, so the decoder can also be fed sequences the coder would not write. At both
 * widths codes below 256 stand for single bytes, defined strings are numbered from 256 and the
 * highest code, 2047 or 4095, ends the block. The decoders answer -1 for data they refuse and a
 * byte count otherwise.
 */
#include "stream/blockcoder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace stream {
namespace {

using Bytes = std::vector<uint8_t>;

Bytes Of(const std::string& s) {
  return Bytes(s.begin(), s.end());
}

Bytes Compress(const Bytes& in, int width) {
  auto coder = std::make_unique<CLzwCoder>();
  Bytes out(kCodedBufferSize);
  // The last argument is the length at which coding stops early. Here it equals the room, so data
  // that grows is still coded to its end.
  const uint32_t n = coder->Compress(in.data(), uint32_t(in.size()), width, out.data(),
                                     kCodedBufferSize, kCodedBufferSize);
  out.resize(n);
  return out;
}

// Codes packed most significant bit first, as a hostile file may hold them.
Bytes Pack(const std::vector<uint32_t>& codes, int width) {
  Bytes out;
  // Old bits are left in acc and shift out at its top. At most 7 bits wait between codes, so the
  // byte casts pick out just the wanted ones. A code must fit the width, or it would spill into
  // the one before it.
  uint64_t acc = 0;
  int bits = 0;
  for (uint32_t c : codes) {
    acc = (acc << width) | c;
    bits += width;
    while (bits >= 8) {
      out.push_back(uint8_t(acc >> (bits - 8)));
      bits -= 8;
    }
  }
  // The last partial byte is filled with zero bits: two 11-bit codes make 22 bits and so 3 bytes.
  if (bits) out.push_back(uint8_t(acc << (8 - bits)));
  return out;
}

int32_t Expand(const Bytes& coded, int width, Bytes& out, uint32_t capacity = kBlockSize,
               uint32_t* longest = nullptr) {
  auto coder = std::make_unique<CLzwCoder>();
  // The coder is told the capacity alone; the buffer has kDecodeSlack bytes more behind it.
  out.assign(capacity + kDecodeSlack, 0);
  const int32_t n =
      coder->Expand(coded.data(), uint32_t(coded.size()), width, out.data(), capacity, longest);
  // After a refusal out keeps its full size, so its contents mean something only when a count came
  // back.
  if (n >= 0) out.resize(size_t(n));
  return n;
}

TEST(LzwCoder, CodesThreeLettersAtBothWidths) {
  // The codes are 97, 98, 99 and the end code 2047: 44 bits, which fill 6 bytes with 4 zero bits
  // at the end.
  EXPECT_EQ(Compress(Of("abc"), 11), (Bytes{0x0C, 0x21, 0x88, 0x31, 0xFF, 0xF0}));
  // Four 12-bit codes fill 6 bytes exactly, and the coder still adds a zero byte. The decoder has
  // to accept such a tail after the end code.
  EXPECT_EQ(Compress(Of("abc"), 12), (Bytes{0x06, 0x10, 0x62, 0x06, 0x3F, 0xFF, 0x00}));
}

TEST(LzwCoder, CodesRepeatedPairs) {
  // The codes are 97, 98, 256 (ab), 258 (aba), 257 (ba), 260 (bab) and 2047. Their 77 bits need 10
  // bytes, and a zero byte follows.
  EXPECT_EQ(Compress(Of("abababababab"), 11),
            (Bytes{0x0C, 0x21, 0x88, 0x80, 0x10, 0x22, 0x02, 0x41, 0x3F, 0xF8, 0x00}));
}

TEST(LzwCoder, ZeroBlockCodesShortAndDecodesWithinTheStack) {
  const Bytes zeros(kBlockSize, 0);
  for (auto [width, size] : {std::pair{11, 178u}, std::pair{12, 195u}}) {
    const Bytes coded = Compress(zeros, width);
    // Strings of 1 to 127 zeros cover 8128 bytes and one of 64 the rest. With the end code that is
    // 129 codes: 1419 bits or 178 bytes at width 11, 1548 bits or 194 bytes and a zero byte at
    // width 12.
    EXPECT_EQ(coded.size(), size) << width;
    Bytes back;
    uint32_t longest = 0;
    ASSERT_EQ(Expand(coded, width, back, kBlockSize, &longest), int32_t(kBlockSize));
    EXPECT_EQ(back, zeros);
    EXPECT_LE(longest, kDecodeStackSize);
  }
}

TEST(LzwCoder, RoundTripsMixedBlocks) {
  std::mt19937 rng(7);
  for (int round = 0; round < 40; ++round) {
    const size_t n = 1 + rng() % kBlockSize;
    Bytes in(n);
    // Runs, repeats and noise, so that the table fills and strings grow.
    const int alphabet = 2 + int(rng() % 254);
    // About a third of the bytes repeat one from 1 to 16 places back. The test i > 16 keeps that
    // index inside the block.
    for (size_t i = 0; i < n; ++i)
      in[i] = (i > 16 && rng() % 3 == 0) ? in[i - 1 - rng() % 16] : uint8_t(rng() % alphabet);
    for (int width : {11, 12}) {
      Bytes back;
      ASSERT_EQ(Expand(Compress(in, width), width, back), int32_t(n)) << round << " " << width;
      EXPECT_EQ(back, in);
    }
  }
}

TEST(LzwCoder, StopsCodingAtTheLimit) {
  std::mt19937 rng(3);
  Bytes noise(kBlockSize);
  for (auto& b : noise) b = uint8_t(rng());
  auto coder = std::make_unique<CLzwCoder>();
  Bytes out(kCodedBufferSize);
  const uint32_t n =
      coder->Compress(noise.data(), kBlockSize, 11, out.data(), kCodedBufferSize, kBlockSize);
  // Noise codes longer than it is, so the coder gives up once the limit is reached. A result at or
  // above the limit tells the caller so, and it passes the limit by less than 4 bytes.
  EXPECT_GE(n, kBlockSize);
  EXPECT_LT(n, kBlockSize + 4);
}

TEST(LzwCoder, RefusesMalformedData) {
  Bytes out;
  struct Case {
    const char* what;
    std::vector<uint32_t> codes;
  };
  // After a and b, 256 is defined as ab and 257 is the string being defined, so 258 is the lowest
  // code that has no meaning yet.
  const Case cases[] = {
      {"first code above a byte", {300, 2047}},
      {"code beyond the next code", {'a', 'b', 258, 2047}},
      {"no end code", {'a', 'b'}},
      {"the end code first", {2047}},
  };
  for (const Case& c : cases) EXPECT_EQ(Expand(Pack(c.codes, 11), 11, out), -1) << c.what;
  EXPECT_EQ(Expand(Bytes{}, 11, out), -1);
  // Widths no block can have.
  for (int width : {0, -3, 17, 64})
    EXPECT_EQ(Expand(Pack({'a', 2047}, 11), width, out), -1) << width;
  // The code equal to the next code is the string being defined.
  EXPECT_EQ(Expand(Pack({'a', 256, 2047}, 11), 11, out), 3);
  // Code 256 comes before its string is complete: it is the last string, a, followed by its own
  // first byte. That gives a and then aa.
  EXPECT_EQ(out, Of("aaa"));
}

TEST(LzwCoder, RefusesOutputBeyondTheRoomAndTheStack) {
  // Each code repeats the string just defined, so every string is one longer than the last.
  std::vector<uint32_t> codes = {0};
  // The strings are 1 to 141 bytes long, 10011 bytes together. That exceeds one block but not
  // four, so with the larger room the refusal must come from the string length.
  for (uint32_t c = 256; c < 256 + 140; ++c) codes.push_back(c);
  codes.push_back(4095);
  const Bytes coded = Pack(codes, 12);
  Bytes out;
  EXPECT_EQ(Expand(coded, 12, out, kBlockSize), -1);      // more than a block
  EXPECT_EQ(Expand(coded, 12, out, 4 * kBlockSize), -1);  // a string beyond the stack
  // The first code and 127 defined ones give strings of 1 to 128 bytes, the longest the decoder's
  // stack takes.
  codes.resize(1 + 127);
  codes.push_back(4095);
  uint32_t longest = 0;
  EXPECT_EQ(Expand(Pack(codes, 12), 12, out, 4 * kBlockSize, &longest), 128 * 129 / 2);
  EXPECT_EQ(longest, 128u);
  EXPECT_EQ(Expand(Pack({'a', 'b', 'c', 4095}, 12), 12, out, 2), -1);
}

TEST(LzwCoder, DecodesAnyCodesAsAPlainStringTableDoes) {
  // Codes drawn at random, most of them the longest strings defined last or the one being
  // defined, so that strings of distinct bytes grow to the stack's length; each sequence is
  // decoded beside a table of whole strings.
  std::mt19937 rng(19);
  for (int round = 0; round < 60; ++round) {
    const int width = round % 2 ? 12 : 11;
    // The highest code that can name a string; the one above it is the end code.
    const uint32_t highest = (1u << width) - 2;
    std::vector<Bytes> table(256);
    for (int c = 0; c < 256; ++c) table[c] = Bytes{uint8_t(c)};
    std::vector<uint32_t> codes = {uint32_t(rng() % 256)};
    Bytes old = table[codes[0]], expected = old;
    uint32_t longest = 1;
    // A string has at most 128 bytes, so one more still leaves the output within a block.
    while (expected.size() + 129 < kBlockSize) {
      const uint32_t next = uint32_t(table.size());
      uint32_t code;
      const uint32_t pick = rng() % 8;
      if (pick == 0) {
        code = rng() % 256;
      } else if (pick == 1) {
        code = rng() % next;
      } else if (pick < 5) {
        code = next - 1;
      } else {
        code = next <= highest ? next : rng() % next;  // the string being defined
      }
      Bytes s = code < next ? table[code] : old;
      // For the code being defined, the string is the last one with its own first byte added, as
      // the decoder must work it out.
      if (code == next) s.push_back(old[0]);
      // The draw is dropped before the table or the code list changes, so both stay in step.
      if (s.size() > kDecodeStackSize) continue;
      // Once the highest code is taken the table stays as it is, and later codes can name just
      // what it holds.
      if (next <= highest) {
        table.push_back(old);
        table.back().push_back(s[0]);
      }
      codes.push_back(code);
      expected.insert(expected.end(), s.begin(), s.end());
      longest = std::max(longest, uint32_t(s.size()));
      old = s;
    }
    codes.push_back(highest + 1);
    const Bytes coded = Pack(codes, width);
    Bytes back;
    ASSERT_EQ(Expand(coded, width, back), int32_t(expected.size())) << round;
    EXPECT_EQ(back, expected) << round;
    uint32_t reported = 0;
    // Decoding again with the longest length asked for must give the same bytes as without it.
    ASSERT_EQ(Expand(coded, width, back, kBlockSize, &reported), int32_t(expected.size()));
    EXPECT_EQ(back, expected) << round;
    EXPECT_EQ(reported, longest) << round;
    // Guards the test itself: draws that gave only short strings would prove little about the
    // stack.
    EXPECT_GT(longest, 16u) << round;
  }
}

Bytes RunLength(const Bytes& in) {
  // Three bytes for each input byte is the worst case, reached when a lone 0xFE is coded as 0xFE,
  // 1, 0xFE.
  Bytes out(3 * in.size() + 3);
  out.resize(RunLengthCompress(in.data(), uint32_t(in.size()), out.data(), uint32_t(out.size())));
  return out;
}

TEST(RunLengthCoder, CodesTheEscapesAndRuns) {
  struct Case {
    Bytes in, coded;
  };
  // A run is coded as 0xFE, count, byte. It pays from three equal bytes on, but 0xFE itself is
  // coded so at any length, since it marks a run. A count stops at 255, so 300 zeros become runs
  // of 255 and 45.
  const Case cases[] = {
      {{0xFE}, {0xFE, 0x01, 0xFE}},
      {{0x61, 0x61, 0x62}, {0x61, 0x61, 0x62}},
      {{0x61, 0x61, 0x61, 0x62}, {0xFE, 0x03, 0x61, 0x62}},
      {{0xFE, 0xFE}, {0xFE, 0x02, 0xFE}},
      {Bytes(300, 0), {0xFE, 0xFF, 0x00, 0xFE, 0x2D, 0x00}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(RunLength(c.in), c.coded);
    Bytes back(kBlockSize);
    ASSERT_EQ(RunLengthExpand(c.coded.data(), uint32_t(c.coded.size()), back.data(), kBlockSize),
              int32_t(c.in.size()));
    back.resize(c.in.size());
    EXPECT_EQ(back, c.in);
  }
}

TEST(RunLengthCoder, DecodingRefusesWhatDoesNotFit) {
  Bytes out(16);
  const Bytes none = {0xFE, 0x00, 0x41, 0x42};
  EXPECT_EQ(RunLengthExpand(none.data(), 4, out.data(), 16), 1);  // an empty run, then B
  EXPECT_EQ(out[0], 0x42);
  const Bytes cut = {0x41, 0xFE, 0x05};
  EXPECT_EQ(RunLengthExpand(cut.data(), 3, out.data(), 16), -1);
  // A run of 32 bytes for a room of 16.
  const Bytes big = {0xFE, 0x20, 0x41};
  EXPECT_EQ(RunLengthExpand(big.data(), 3, out.data(), 16), -1);
  // Coding that would not fit the room gives 0.
  const Bytes escapes = {0xFE, 0x41, 0xFE, 0x41};
  // The coded form needs 3 + 1 + 3 + 1 = 8 bytes.
  Bytes small(5);
  EXPECT_EQ(RunLengthCompress(escapes.data(), 4, small.data(), 5), 0u);
}

}  // namespace
}  // namespace stream
