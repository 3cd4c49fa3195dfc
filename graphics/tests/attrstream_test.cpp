#include "graphics/attrstream.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

#include "graphics/linestyle.h"

namespace graphics {
namespace {

std::vector<uint8_t> Compact(const geometry::AffineMatrix& m) {
  foundation::ByteWriter w;
  WriteCompactMatrix(w, m);
  EXPECT_EQ(w.Size(), GetCompactMatrixSize(m));
  return w.Bytes();
}

// Only the elements that differ from the identity are stored, and they read
// back exactly; a flag that names no element fails the read.
TEST(CompactMatrix, StoresWhatDiffersFromTheIdentity) {
  EXPECT_EQ(Compact(geometry::kIdentityMatrix), std::vector<uint8_t>{0});
  const geometry::AffineMatrix m{2, 0, 0, 1, 0, -3.5};
  std::vector<uint8_t> bytes = Compact(m);
  ASSERT_EQ(bytes.size(), 17u);
  EXPECT_EQ(bytes[0], 1 | 32);
  foundation::ByteReader in(bytes);
  geometry::AffineMatrix back{};
  ASSERT_TRUE(ReadCompactMatrix(in, back));
  EXPECT_EQ(std::memcmp(&back, &m, sizeof m), 0);
  for (uint8_t bad : {0x40, 0x80}) {
    foundation::ByteReader r(&bad, 1);
    EXPECT_FALSE(ReadCompactMatrix(r, back));
  }
}

// A stored -0 (which the writer never stores) reads as the 0 it stands for, so
// a style holding it writes back to bytes that read as an equal style.
TEST(CompactMatrix, NegativeZeroReadsAsZero) {
  std::vector<uint8_t> bytes = {4, 0, 0, 0, 0, 0, 0, 0, 0x80};
  foundation::ByteReader in(bytes);
  geometry::AffineMatrix m{};
  ASSERT_TRUE(ReadCompactMatrix(in, m));
  EXPECT_FALSE(std::signbit(m.m21));
  EXPECT_EQ(Compact(m), std::vector<uint8_t>{0});

  CCustomLineStyle style;
  foundation::ByteWriter w;
  style.Write(w);
  std::vector<uint8_t> body = w.Bytes();
  // The custom style's body: kind word, anchor word, then the matrix.
  ASSERT_EQ(body[4], 0);
  body[4] = 4;
  const uint8_t negativeZero[8] = {0, 0, 0, 0, 0, 0, 0, 0x80};
  body.insert(body.begin() + 5, negativeZero, negativeZero + 8);
  foundation::ByteReader r(body);
  auto read = ReadLineStyle(r);
  ASSERT_TRUE(read && r.Ok());
  foundation::ByteWriter again;
  read->Write(again);
  foundation::ByteReader r2(again.Bytes());
  auto reread = ReadLineStyle(r2);
  ASSERT_TRUE(reread);
  EXPECT_TRUE(read->Equals(*reread));
}

}  // namespace
}  // namespace graphics
