// The messages of OLE calls between processes: what is written is read back, and
// a message cut short, too long or with bytes left over is refused.
#include "platform/olewire.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace {

platform::OleWireMessage Sample() {
  platform::OleWireMessage m;
  m.kind = platform::OleWireKind::kDataSet;
  m.object = 7;
  m.value = 0x01020304;
  m.format = {0, "Native"};
  m.state.className = "RemoteSound";
  m.state.topic = "C:\\TUNE.SND";
  m.state.item = "all";
  m.state.name = "obj";
  m.state.clientName = "Scribe";
  m.state.clientObjectName = "Report";
  m.state.type = 2;
  m.state.updateOption = 1;
  m.state.open = true;
  m.state.native = {1, 2, 3};
  m.state.hasPicture = true;
  m.state.mappingMode = 8;
  m.state.xExtent = -2000;
  m.state.yExtent = 1000;
  m.state.bits = std::vector<uint8_t>(18, 9);
  m.state.data.push_back({{3, ""}, {4, 5}});
  m.state.data.push_back({{0, "Calls"}, {}});
  return m;
}

// Bytes in memory as a source.
struct Bytes : platform::COleWireSource {
  explicit Bytes(std::vector<uint8_t> b) : bytes(std::move(b)) {}
  bool Read(void* p, size_t n) override {
    if (n > bytes.size() - at) return false;
    std::memcpy(p, bytes.data() + at, n);
    at += n;
    return true;
  }
  std::vector<uint8_t> bytes;
  size_t at = 0;
};

void PutLe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int i = 0; i < 4; ++i) b[at + size_t(i)] = uint8_t(v >> (8 * i));
}

TEST(OleWire, AMessageIsReadBackFieldByFieldAndTwoFollowEachOther) {
  const platform::OleWireMessage m = Sample();
  std::vector<uint8_t> wire = platform::EncodeOleMessage(m);
  // Length, then the kind and the object number, little-endian.
  EXPECT_EQ(wire.size(), 4 + (size_t(wire[0]) | size_t(wire[1]) << 8 | size_t(wire[2]) << 16));
  EXPECT_EQ(wire[4], 6);
  EXPECT_EQ(std::vector<uint8_t>(wire.begin() + 5, wire.begin() + 9),
            (std::vector<uint8_t>{7, 0, 0, 0}));
  platform::OleWireMessage bye;
  bye.kind = platform::OleWireKind::kBye;
  const std::vector<uint8_t> second = platform::EncodeOleMessage(bye);
  wire.insert(wire.end(), second.begin(), second.end());
  Bytes source(wire);
  platform::OleWireMessage read;
  ASSERT_TRUE(platform::ReadOleMessage(source, read));
  EXPECT_EQ(read, m);
  ASSERT_TRUE(platform::ReadOleMessage(source, read));
  EXPECT_EQ(read, bye);
  EXPECT_FALSE(platform::ReadOleMessage(source, read));
}

TEST(OleWire, EveryCutOfAMessageIsRefused) {
  const std::vector<uint8_t> wire = platform::EncodeOleMessage(Sample());
  const std::vector<uint8_t> body(wire.begin() + 4, wire.end());
  platform::OleWireMessage read;
  for (size_t n = 0; n < body.size(); ++n)
    EXPECT_FALSE(platform::DecodeOleMessage(body.data(), n, read)) << n;
  std::vector<uint8_t> longer = body;
  longer.push_back(0);
  EXPECT_FALSE(platform::DecodeOleMessage(longer.data(), longer.size(), read));
  EXPECT_TRUE(platform::DecodeOleMessage(body.data(), body.size(), read));
}

TEST(OleWire, LengthsBeyondTheLimitsOrTheBytesAreRefused) {
  const std::vector<uint8_t> wire = platform::EncodeOleMessage(Sample());
  // The class name's length is the first after kind, object, value, format number and name.
  const size_t classLength = 4 + 1 + 4 + 4 + 2 + 4 + 6;
  struct Case {
    size_t at;
    uint32_t value;
  } cases[] = {
      {0, 0},                                        // an empty message
      {0, platform::kOleWireMaxMessage + 1},         // a message over the limit
      {classLength, platform::kOleWireMaxName + 1},  // a name over the limit
      {classLength, 0xFFFFFFFF},                     // a name longer than the message
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = wire;
    PutLe32(bad, c.at, c.value);
    Bytes source(bad);
    platform::OleWireMessage read;
    EXPECT_FALSE(platform::ReadOleMessage(source, read)) << c.at << " " << c.value;
  }
  std::vector<uint8_t> unknown = wire;
  unknown[4] = 99;
  Bytes source(unknown);
  platform::OleWireMessage read;
  EXPECT_FALSE(platform::ReadOleMessage(source, read));
  // A length the source does not back ends the read without taking it all.
  std::vector<uint8_t> promise = {0, 0, 0, 5, 1};
  Bytes short_source(promise);
  EXPECT_FALSE(platform::ReadOleMessage(short_source, read));
}

}  // namespace
