#include "stream/lzhcoder.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testkit/testkit.h"

namespace stream {
namespace {

using Bytes = std::vector<uint8_t>;

// A read callback that hands on the bytes of the context's input from where it stands.
template <class Ctx>
uint16_t ReadOn(uint8_t* buffer, uint16_t count, void* c) {
  auto* x = static_cast<Ctx*>(c);
  const size_t n = std::min<size_t>(count, x->in->size() - x->at);
  std::copy_n(x->in->begin() + ptrdiff_t(x->at), n, buffer);
  x->at += n;
  return uint16_t(n);
}

Bytes Encode(const Bytes& in, int16_t bits) {
  Bytes out;
  EXPECT_TRUE(EncodeLZHBytes(in, bits, out));
  return out;
}

Bytes Decode(const Bytes& in, uint32_t size, uint16_t* error = nullptr) {
  Bytes out;
  uint16_t e = 0;
  const bool ok = DecodeLZHBytes(in, size, out, &e);
  if (error != nullptr) *error = e;
  EXPECT_EQ(ok, e == kLzhErrorNone);
  return out;
}

Bytes Random(size_t n, uint32_t seed) {
  std::mt19937 rng(seed);
  Bytes b(n);
  for (auto& v : b) v = static_cast<uint8_t>(rng());
  return b;
}

// Words drawn from a small vocabulary with skewed frequencies: compressible like text.
Bytes Text(size_t n, uint32_t seed) {
  static const char* kWords[] = {"the ",    "drawing ", "layer ",   "page ", "of ",      "a ",
                                 "symbol ", "fill ",    "line\r\n", "and ",  "ellipse ", "42 "};
  std::mt19937 rng(seed);
  std::geometric_distribution<int> pick(0.25);
  Bytes b;
  while (b.size() < n) {
    const char* w = kWords[std::min(pick(rng), 11)];
    b.insert(b.end(), w, w + std::char_traits<char>::length(w));
  }
  b.resize(n);
  return b;
}

uint16_t CodeCountOfFirstBlock(const Bytes& stream) {
  return static_cast<uint16_t>((stream[0] << 8) | stream[1]);
}

TEST(LzhCoder, RoundTripsEveryKindOfInputAtEveryDictionarySize) {
  Bytes runs;
  for (int i = 0; i < 40000; ++i) runs.push_back(static_cast<uint8_t>((i / 300) * 7));
  Bytes mixed = Text(30000, 5);
  const Bytes noise = Random(10000, 6);
  mixed.insert(mixed.begin() + 10000, noise.begin(), noise.end());
  const struct {
    const char* name;
    Bytes data;
  } cases[] = {
      {"empty", {}},
      {"one byte", {0x41}},
      {"two bytes", {0, 255}},
      {"300 equal bytes", Bytes(300, 'x')},
      {"random", Random(40000, 1)},
      {"text", Text(40000, 2)},
      {"runs", runs},
      {"text with noise inside", mixed},
      // Past two windows of every size, so that the window slides several times.
      {"random then repeated",
       [] {
         Bytes b = Random(5000, 3);
         for (int i = 0; i < 6; ++i) b.insert(b.end(), b.begin(), b.begin() + 5000);
         return b;
       }()},
  };
  for (const auto& c : cases) {
    for (int16_t bits : {9, 10, 11, 12, 13}) {
      SCOPED_TRACE(std::string(c.name) + ", bits " + std::to_string(bits));
      const Bytes stream = Encode(c.data, bits);
      uint16_t error = 1;
      EXPECT_EQ(Decode(stream, uint32_t(c.data.size()), &error), c.data);
      EXPECT_EQ(error, kLzhErrorNone);
    }
  }
}

TEST(LzhCoder, EmptyInputIsOneBlockOfNoCodesAndTheFlushBits) {
  // 16 bits of count, 28 bits of single-symbol literal code, 8 of position code, 7 flush.
  EXPECT_EQ(Encode({}, 13), Bytes(8, 0));
}

TEST(LzhCoder, ARunOf300EqualBytesIsALiteralAndMatchesOfAtMost256) {
  const Bytes stream = Encode(Bytes(300, 'x'), 13);
  // 'x', a match of 256 and one of 43.
  EXPECT_EQ(CodeCountOfFirstBlock(stream), 3);
  EXPECT_LT(stream.size(), 20u);
}

TEST(LzhCoder, DictionaryBitsSetTheWindow) {
  // A random block repeated once: the repeat is matched only when its distance fits the
  // window.
  const Bytes short2000 = [] {
    Bytes b = Random(2000, 7);
    b.insert(b.end(), b.begin(), b.end());
    return b;
  }();
  const Bytes long3000 = [] {
    Bytes b = Random(3000, 8);
    b.insert(b.end(), b.begin(), b.end());
    return b;
  }();
  EXPECT_LT(Encode(short2000, 11).size(), 2300u);
  EXPECT_GT(Encode(long3000, 11).size(), 5900u);
  EXPECT_LT(Encode(long3000, 12).size(), 3400u);
  // Requests outside 9 to 12 get the 8192-byte window.
  const Bytes text = Text(20000, 9);
  EXPECT_EQ(Encode(text, 8), Encode(text, 13));
  EXPECT_EQ(Encode(text, 14), Encode(text, 13));
  EXPECT_EQ(Encode(text, 0), Encode(text, 13));
  EXPECT_NE(Encode(text, 12), Encode(text, 13));
  static_assert(LzhDictionaryBits(11) == 11 && LzhDictionaryBits(8) == 13 &&
                LzhDictionaryBits(14) == 13);
}

TEST(LzhCoder, SkewedDataNeedsCodesCutTo16Bits) {
  // Fibonacci-like frequencies make a Huffman tree far deeper than 16 levels.
  Bytes b;
  uint32_t f0 = 1, f1 = 1;
  for (int sym = 0; sym < 26; ++sym) {
    for (uint32_t k = 0; k < f0 && b.size() < 120000; ++k) b.push_back(uint8_t(sym * 9));
    const uint32_t f2 = f0 + f1;
    f0 = f1;
    f1 = f2;
  }
  std::shuffle(b.begin(), b.end(), std::mt19937(11));
  EXPECT_EQ(Decode(Encode(b, 13), uint32_t(b.size())), b);
}

TEST(LzhCoder, DamagedInputGivesTheDecoderErrors) {
  const Bytes text = Text(60000, 12);
  const Bytes stream = Encode(text, 13);

  // The read fails.
  {
    uint16_t error = 0;
    auto read = [](uint8_t*, uint16_t, void*) -> uint16_t { return kLzhReadFailed; };
    auto write = [](const uint8_t*, uint16_t, void*) -> int16_t { return 1; };
    EXPECT_FALSE(DecodeLZHBlock(read, write, 100, &error, nullptr));
    EXPECT_EQ(error, kLzhErrorRead);
  }
  // The write is refused.
  {
    struct Ctx {
      const Bytes* in;
      size_t at;
    } ctx{&stream, 0};
    uint16_t error = 0;
    auto read = ReadOn<Ctx>;
    auto write = [](const uint8_t*, uint16_t, void*) -> int16_t { return 0; };
    EXPECT_FALSE(DecodeLZHBlock(read, write, uint32_t(text.size()), &error, &ctx));
    EXPECT_EQ(error, kLzhErrorWrite);
  }
  // Tables that cannot be: as bit strings after the 16-bit code count.
  auto Pack = [](const std::string& bits) {
    Bytes out((bits.size() + 7) / 8 + 4, 0);
    for (size_t i = 0; i < bits.size(); ++i) {
      if (bits[i] == '1') out[i / 8] |= uint8_t(0x80 >> (i % 8));
    }
    return out;
  };
  const std::string count = "0000000000000001";
  const struct {
    const char* name;
    std::string bits;
  } bad[] = {
      {"code-length count 20 of 19", count + "10100"},
      {"code-length code of one symbol 19", count + "00000" + "10011"},
      {"code-length code over-full", count + "00011" + "001" + "001" + "010" + "00"},
      {"code length above 16", count + "00100" + "1111111111111"},
      {"zero skip past the count", count + "00100" + "001" + "001" + "000" + "11"},
      {"literal count 511", count + "00000" + "00011" + "111111111"},
      {"single literal 510", count + "00000" + "00000" + "000000000" + "111111110"},
      // Code-length code {3: '0', 4: '1'}; literal lengths 1 and 2 for symbols 0, 1.
      {"literal code incomplete",
       count + "00101" + "000" + "000" + "000" + "00" + "001" + "001" + "000000010" + "0" + "1"},
      {"position count 15", count + "00000" + "00000" + "000000000" + "001000001" + "1111"},
      {"nothing but zeros", ""},
  };
  for (const auto& b : bad) {
    SCOPED_TRACE(b.name);
    uint16_t error = 0;
    Decode(Pack(b.bits), 1000, &error);
    EXPECT_EQ(error, kLzhErrorBadTable);
  }
  // A stream cut short reads on in zero bits, and stops at the first table they cannot make.
  {
    uint16_t error = 0;
    const Bytes cut(stream.begin(), stream.begin() + ptrdiff_t(stream.size() / 2));
    const Bytes out = Decode(cut, 50u << 20, &error);
    EXPECT_EQ(error, kLzhErrorBadTable);
    ASSERT_GE(out.size(), 16384u);
    EXPECT_TRUE(std::equal(out.begin(), out.begin() + 16384, text.begin()));
  }
}

// Blocks whose three codes each have a single symbol, so that they take no bits: a block of
// literals gives one byte over and over; a block of matches one length from one position
// code, each match carrying only its distance's extra bits.
class BlockWriter {
 public:
  void Literals(uint8_t byte, uint16_t count) { Head(count, byte); }
  // Matches of length at distances of the position code, one for each extra value.
  void Matches(uint32_t length, int positionCode, const std::vector<uint32_t>& extras) {
    Head(static_cast<uint16_t>(extras.size()), length + 253, positionCode);
    for (const uint32_t extra : extras) Put(positionCode - 1, extra);
  }
  Bytes Done() const { return m_bytes; }

 private:
  void Head(uint16_t count, uint32_t literal, int position = 0) {
    Put(16, count);
    Put(5, 0);  // the code-length code: one symbol
    Put(5, 0);
    Put(9, 0);  // the literal code: one symbol
    Put(9, literal);
    Put(4, 0);  // the position code: one symbol
    Put(4, uint32_t(position));
  }
  void Put(int n, uint32_t value) {
    for (int i = n - 1; i >= 0; --i) {
      if (m_bit % 8 == 0) m_bytes.push_back(0);
      if ((value >> i) & 1) m_bytes.back() |= uint8_t(0x80 >> (m_bit % 8));
      ++m_bit;
    }
  }
  Bytes m_bytes;
  size_t m_bit = 0;
};

TEST(LzhCoder, MatchesCopyWhatAByteByByteCopyGivesAtEveryDistance) {
  // What the decoder must make: each match byte is the one distance back, or zero before
  // the first byte.
  Bytes expected;
  BlockWriter w;
  std::mt19937 rng(21);
  auto literals = [&](uint8_t byte, uint16_t count) {
    w.Literals(byte, count);
    expected.insert(expected.end(), count, byte);
  };
  auto matches = [&](uint32_t length, int code, int n) {
    std::vector<uint32_t> extras;
    for (int i = 0; i < n; ++i) {
      const uint32_t extra = code > 1 ? rng() & ((1u << (code - 1)) - 1) : 0;
      extras.push_back(extra);
      const uint32_t distance = (code > 1 ? (1u << (code - 1)) + extra : uint32_t(code)) + 1;
      for (uint32_t k = 0; k < length; ++k) {
        const size_t at = expected.size();
        expected.push_back(at >= distance ? expected[at - distance] : 0);
      }
    }
    w.Matches(length, code, extras);
  };
  // Reaching before the first byte, then back over what was made, at every position code
  // (distances 1 to 8192), with the longest and shortest lengths and the lengths around the
  // copies' steps, past several window writes.
  matches(256, 13, 3);
  for (int round = 0; round < 3; ++round) {
    for (int code = 0; code <= 13; ++code) {
      for (const uint32_t length : {3u, 7u, 8u, 9u, 15u, 16u, 17u, 100u, 256u}) {
        literals(uint8_t(rng()), uint16_t(1 + rng() % 5));
        matches(length, code, 2);
      }
    }
    matches(256, 13, 40);
  }
  ASSERT_GT(expected.size(), 4u * kLzhWindowSize);
  const Bytes stream = w.Done();

  // In writes of a whole window each but the last, also when the end cuts a match short.
  for (const size_t wanted : {expected.size(), expected.size() - 100, size_t{3 * kLzhWindowSize}}) {
    SCOPED_TRACE(wanted);
    struct Ctx {
      const Bytes* in;
      size_t at;
      Bytes out;
      std::vector<uint16_t> writes;
    } ctx{&stream, 0, {}, {}};
    auto read = ReadOn<Ctx>;
    auto write = [](const uint8_t* buffer, uint16_t count, void* c) -> int16_t {
      auto* x = static_cast<Ctx*>(c);
      x->out.insert(x->out.end(), buffer, buffer + count);
      x->writes.push_back(count);
      return 1;
    };
    uint16_t error = 0;
    ASSERT_TRUE(DecodeLZHBlock(read, write, uint32_t(wanted), &error, &ctx));
    EXPECT_TRUE(std::equal(ctx.out.begin(), ctx.out.end(), expected.begin()));
    EXPECT_EQ(ctx.out.size(), wanted);
    const size_t whole = wanted / kLzhWindowSize;
    ASSERT_EQ(ctx.writes.size(), whole + (wanted % kLzhWindowSize != 0));
    for (size_t i = 0; i < whole; ++i) EXPECT_EQ(ctx.writes[i], kLzhWindowSize);
  }
}

TEST(LzhCoder, RunningOutOfMemoryFailsEitherDirection) {
  const Bytes text = Text(20000, 5);
  const Bytes stream = Encode(text, 13);
  struct Direction {
    const char* name;
    std::function<bool()> run;
  };
  const Direction directions[] = {
      {"encode",
       [&] {
         Bytes out;
         return EncodeLZHBytes(text, 13, out);
       }},
      {"decode",
       [&] {
         Bytes out;
         uint16_t error = 0;
         return DecodeLZHBytes(stream, uint32_t(text.size()), out, &error) && out == text;
       }},
  };
  for (const Direction& d : directions) {
    SCOPED_TRACE(d.name);
    const uint32_t before = platform::FaultPointsPassed(platform::FAULT_POOL_ALLOC);
    ASSERT_TRUE(d.run());
    // The coder object and its arrays each ask.
    const uint32_t points = platform::FaultPointsPassed(platform::FAULT_POOL_ALLOC) - before;
    ASSERT_GE(points, 3u);
    for (uint32_t n = 1; n <= points; ++n) {
      platform::FailNth(platform::FAULT_POOL_ALLOC, int(n));
      EXPECT_FALSE(d.run()) << n;
      platform::ClearFaults();
    }
  }
}

uint16_t Crc16(const Bytes& data) {
  uint16_t crc = 0;
  for (uint8_t b : data) {
    crc ^= b;
    for (int k = 0; k < 8; ++k)
      crc = (crc & 1) ? uint16_t((crc >> 1) ^ 0xA001) : uint16_t(crc >> 1);
  }
  return crc;
}

// A level-0 LHA archive of one -lh5- member.
Bytes LhaArchive(const std::string& name, const Bytes& original, const Bytes& packed) {
  Bytes h;
  auto put32 = [&](uint32_t v) {
    for (int i = 0; i < 4; ++i) h.push_back(uint8_t(v >> (8 * i)));
  };
  h.push_back(0);  // header size, below
  h.push_back(0);  // checksum, below
  for (char c : std::string("-lh5-")) h.push_back(uint8_t(c));
  put32(uint32_t(packed.size()));
  put32(uint32_t(original.size()));
  put32(0x50210000);  // 1 January 2020, midnight
  h.push_back(0x20);
  h.push_back(0);  // level
  h.push_back(uint8_t(name.size()));
  h.insert(h.end(), name.begin(), name.end());
  const uint16_t crc = Crc16(original);
  h.push_back(uint8_t(crc));
  h.push_back(uint8_t(crc >> 8));
  h[0] = uint8_t(h.size() - 2);
  uint8_t sum = 0;
  for (size_t i = 2; i < h.size(); ++i) sum = uint8_t(sum + h[i]);
  h[1] = sum;
  h.insert(h.end(), packed.begin(), packed.end());
  h.push_back(0);
  return h;
}

TEST(LzhCoder, LhasaTestsAndExtractsWhatItEncodes) {
  std::string output;
  if (testkit::RunTool({"lha", "--version"}, output) == -1) GTEST_SKIP() << "lha is missing";
  Bytes data = Text(150000, 21);
  const Bytes noise = Random(20000, 22);
  data.insert(data.begin() + 50000, noise.begin(), noise.end());
  for (int16_t bits : {11, 13}) {
    SCOPED_TRACE(bits);
    const std::string dir = testkit::Home() + "/lha" + std::to_string(bits);
    const std::string archive = dir + ".lzh";
    ASSERT_TRUE(testkit::WriteHostFile(archive, [&] {
      const Bytes a = LhaArchive("member.bin", data, Encode(data, bits));
      return std::string(a.begin(), a.end());
    }()));
    EXPECT_EQ(testkit::RunTool({"lha", "t", archive}, output), 0) << output;
    EXPECT_EQ(testkit::RunTool({"lha", "xw=" + dir, archive}, output), 0) << output;
    const std::string extracted = testkit::ReadHostFile(dir + "/member.bin");
    EXPECT_TRUE(extracted == std::string(data.begin(), data.end()));
  }
}

}  // namespace
}  // namespace stream
