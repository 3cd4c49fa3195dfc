/*
 * Checks the free functions on C3DVector: normalizing, scaling, comparing, minima and maxima,
 * interpolation, the cross product and the archive form. Most write their result through a
 * reference argument, so the tests also cover output that overwrites an input.
 */
#include "scene3d/vector.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

namespace scene3d {
namespace {

TEST(Vector, NormalizeAnswersTheLengthAndKeepsZeroZero) {
  C3DVector v = {3, 0, 4};
  EXPECT_DOUBLE_EQ(NormalizeVector(v), 5.0);
  EXPECT_EQ(v, (C3DVector{0.6f, 0, 0.8f}));
  C3DVector zero = {0, 0, 0};
  EXPECT_EQ(NormalizeVector(zero), 0.0);
  EXPECT_EQ(zero, (C3DVector{0, 0, 0}));
  // Negative zero must count as zero too; dividing by its length would give NaN.
  C3DVector negativeZero = {-0.0f, 0, 0};
  EXPECT_EQ(NormalizeVector(negativeZero), 0.0);
  EXPECT_FALSE(std::isnan(negativeZero.x));
}

TEST(Vector, ScaleToUnitMaxAnswersTheFactor) {
  C3DVector v = {2, -8, 4};
  // The factor is 1 over the largest magnitude, here 1 / 8, and signs are kept, so -8 becomes -1.
  EXPECT_DOUBLE_EQ(ScaleVectorToUnitMax(v), 0.125);
  EXPECT_EQ(v, (C3DVector{0.25f, -1, 0.5f}));
  C3DVector zero = {0, 0, 0};
  EXPECT_EQ(ScaleVectorToUnitMax(zero), 0.0);
  EXPECT_EQ(zero, (C3DVector{0, 0, 0}));
}

TEST(Vector, CompareCountsTinyDifferencesAsEqual) {
  struct Case {
    C3DVector a, b;
    int16_t result;
  };
  const Case cases[] = {
      {{1, 2, 3}, {1.0000005f, 5, 0}, -1}, {{1, 2, 3}, {1, 2, 3}, 0},
      {{1, 2, 3.0000005f}, {1, 2, 3}, 0},  {{2, 0, 0}, {1, 9, 9}, 1},
      {{0, 0, 1}, {0, 0, 0.5f}, 1},        {{0, 0, 0}, {0, 0, 0.001f}, -1},
  };
  for (const Case& c : cases) EXPECT_EQ(CompareVectors(c.a, c.b), c.result);
}

TEST(Vector, MinimaMaximaAndInterpolation) {
  const C3DVector a = {1, 5, -2};
  const C3DVector b = {3, 4, -2};
  C3DVector out;
  MinVector(a, b, out);
  EXPECT_EQ(out, (C3DVector{1, 4, -2}));
  MaxVector(a, b, out);
  EXPECT_EQ(out, (C3DVector{3, 5, -2}));
  C3DVector target = {2, 2, 2};
  // The in-place forms change their second argument, and the next call goes on from this result.
  MinVectorInPlace(a, target);
  EXPECT_EQ(target, (C3DVector{1, 2, -2}));
  MaxVectorInPlace(b, target);
  EXPECT_EQ(target, (C3DVector{3, 4, -2}));
  LerpVector(a, b, 0.5, out);
  EXPECT_EQ(out, (C3DVector{2, 4.5f, -2}));
  // The doubles are narrowed to float: 1e40 is beyond the float range and becomes infinity, and
  // -1e-50 is too small and becomes zero.
  MakeVector(0.1, 1e40, -1e-50, out);
  EXPECT_EQ(out.x, 0.1f);
  EXPECT_TRUE(std::isinf(out.y));
  EXPECT_EQ(out.z, -0.0f);
}

TEST(Vector, CrossProductMayOverwriteAnOperand) {
  C3DVector x = {1, 0, 0};
  const C3DVector y = {0, 1, 0};
  // All components must be worked out before the first is stored. Storing x = 0 early would turn z
  // = 1 x 1 - 0 x 0 into 0.
  CrossProduct(x, y, x);
  EXPECT_EQ(x, (C3DVector{0, 0, 1}));
}

// An archive over bytes, standing in for the class library's.
struct ByteArchive {
  std::vector<uint8_t> bytes;
  size_t position = 0;
  void Write(const void* p, unsigned n) {
    const uint8_t* b = static_cast<const uint8_t*>(p);
    bytes.insert(bytes.end(), b, b + n);
  }
  unsigned Read(void* p, unsigned n) {
    // Gives what is left when fewer than n bytes remain. The position must not lie beyond the end,
    // or the subtraction would wrap.
    const unsigned k = static_cast<unsigned>(std::min<size_t>(n, bytes.size() - position));
    std::memcpy(p, bytes.data() + position, k);
    position += k;
    return k;
  }
};

TEST(Vector, ArchiveFormIsThreeLittleEndianFloats) {
  ByteArchive archive;
  WriteVectorToArchive(archive, {1.0f, -2.0f, 0.5f});
  EXPECT_EQ(archive.bytes, (std::vector<uint8_t>{0, 0, 0x80, 0x3F, 0, 0, 0, 0xC0, 0, 0, 0, 0x3F}));
  C3DVector v;
  ASSERT_TRUE(ReadVectorFromArchive(archive, v));
  EXPECT_EQ(v, (C3DVector{1.0f, -2.0f, 0.5f}));
  archive.bytes.resize(10);
  // Rewound because the first read stopped at 12, beyond the shortened data. Of the 12 bytes
  // needed 10 remain, so the third float is incomplete.
  archive.position = 0;
  EXPECT_FALSE(ReadVectorFromArchive(archive, v));
}

}  // namespace
}  // namespace scene3d
