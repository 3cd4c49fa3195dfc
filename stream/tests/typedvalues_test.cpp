#include "stream/typedvalues.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/attrstream.h"
#include "imaging/framestore.h"
#include "imaging/rasterrecord.h"
#include "stream/tests/streamfixture.h"
#include "stream/tokens.h"

namespace stream {
namespace {

using namespace streamtest;

template <class T>
std::string Written(uint32_t type, const T& value) {
  const std::string file = WriteChunk(
      BLOCKMETHOD_STORED, [&](CDrawingStream& s) { EXPECT_TRUE(WriteTypedValue(s, type, value)); });
  const std::string stored = StoredChunkData(file);
  return stored.size() >= 4 ? stored.substr(4) : stored;
}

// Reads one typed value of the chunk data into out; the token that follows it, or 0.
template <class T>
uint32_t ReadBack(const std::string& data, T& out, int16_t* result = nullptr) {
  ReadStream in(Form(0x200, Chunk("test", StoredBlocks(data))));
  uint32_t type = 0;
  EXPECT_TRUE(ReadToken(*in, type));
  const int16_t r = ReadTypedValue(*in, type, out);
  if (result) *result = r;
  uint32_t next = 0;
  return ReadToken(*in, next) ? next : 0;
}

std::string Value(uint32_t type, const std::string& body) {
  return Le32(type) + Le32(uint32_t(body.size())) + body;
}

TEST(TypedValues, IdentityTransformIsItsFlagAndCount) {
  const geometry::TransformRecord identity;
  EXPECT_EQ(Written(TVAL_TRANSFORM, identity),
            Bytes({0xDB, 0, 0, 0, 0x03, 0, 0, 0, 0x00, 0x00, 0x00}));
  EXPECT_EQ(Written(TVAL_MATRIX, geometry::kIdentityMatrix), Bytes({0xD8, 0, 0, 0, 1, 0, 0, 0, 0}));
}

TEST(TypedValues, CompactMatricesCompareExactly) {
  const geometry::AffineMatrix m = {1.0, 0, 0, 0.999999, 0, 0};
  const std::string w = Written(TVAL_MATRIX, m);
  ASSERT_EQ(w.size(), 8 + 9u);
  EXPECT_EQ(uint8_t(w[8]), 0x08);
  geometry::AffineMatrix back = {};
  EXPECT_EQ(ReadBack(w + Le32(0x42), back), 0x42u);
  EXPECT_EQ(back.m22, 0.999999);
  EXPECT_EQ(back.m11, 1.0);
  const geometry::LinearMatrix l = {2, 0, 0.5, 1};
  geometry::LinearMatrix lback = {};
  EXPECT_EQ(ReadBack(Written(TVAL_LINEARMATRIX, l) + Le32(0x42), lback), 0x42u);
  EXPECT_EQ(lback.m11, 2);
  EXPECT_EQ(lback.m21, 0.5);
  EXPECT_EQ(lback.m22, 1);
}

TEST(TypedValues, RoundTripStructuredValues) {
  geometry::TransformRecord record;
  record.matrix = {0.5, 0.25, -0.25, 2, 100, -3};
  auto warp = std::make_unique<geometry::MeshWarp>();
  warp->patchesAcross = 2;
  warp->patchesDown = 1;
  warp->cubic = 1;
  ASSERT_TRUE(geometry::InitMeshWarpFromRect({0, 0, 300, 600}, *warp));
  warp->At(1, 1).x += 17;
  record.warps.entries.push_back(std::move(warp));
  record.warps.entries.push_back(std::make_unique<geometry::MeshWarp>());
  const std::string w = Written(TVAL_TRANSFORM, record);
  const auto& first = *record.warps.entries[0];
  EXPECT_EQ(w.size(), 8 + 1 + 6 * 8 + 2 + (24 + 8u * first.columns * first.rows) + 24);
  geometry::TransformRecord back;
  EXPECT_EQ(ReadBack(w + Le32(0x42), back), 0x42u);
  EXPECT_EQ(back.matrix.dx, 100);
  ASSERT_EQ(back.warps.count(), 2);
  EXPECT_EQ(back.warps.entries[0]->columns, first.columns);
  EXPECT_EQ(back.warps.entries[0]->At(1, 1).x, first.At(1, 1).x);
  EXPECT_FALSE(back.warps.entries[1]->HasGrid());
  EXPECT_EQ(Written(TVAL_TRANSFORM, back), w);

  geometry::PathPiece piece;
  const geometry::PointL pts[] = {{1, 2}, {3, 4}, {5, 6}};
  geometry::InitPathPieceFromPoints(geometry::PIECE_BEZIER, pts, 3, 1, 3, 0, piece);
  piece.rect = {1, 2, 5, 6};
  piece.radii = {7, 8};
  const std::string pw = Written(TVAL_PATHPIECE, piece);
  EXPECT_EQ(pw.size(), 8 + 52 + 2 + 24u);
  geometry::PathPiece pback;
  EXPECT_EQ(ReadBack(pw + Le32(0x42), pback), 0x42u);
  EXPECT_EQ(pback.kind, geometry::PIECE_BEZIER);
  EXPECT_EQ(pback.degree, 3);
  EXPECT_EQ(pback.points.count, 3);
  EXPECT_EQ(pback.points[2].y, 6);
  EXPECT_EQ(pback.radii.y, 8);
  EXPECT_EQ(Written(TVAL_PATHPIECE, pback), pw);

  geometry::PolygonSet set;
  ASSERT_TRUE(geometry::AddPolygonCopy(set, geometry::PolygonView(pts, 3)));
  ASSERT_NE(geometry::AddPolygon(set), nullptr);
  const std::string sw = Written(TVAL_POINTLISTS, set);
  EXPECT_EQ(sw.size(), 8 + 2 + 26 + 2u);
  geometry::PolygonSet sback;
  EXPECT_EQ(ReadBack(sw + Le32(0x42), sback), 0x42u);
  ASSERT_EQ(sback.count(), 2);
  EXPECT_EQ(sback.polygons[0].count, 3);

  graphics::GradientSpec gradient;
  gradient.kind = 1;
  gradient.angle = 450;
  gradient.start = graphics::MakeRgbColor(0, 0, 0);
  gradient.end = graphics::MakeRgbColor(255, 255, 255);
  gradient.stopCount = 1;
  gradient.stops = std::make_unique<graphics::GradientStop[]>(1);
  gradient.stops[0].position = 40;
  const std::string gw = Written(TVAL_GRADIENT, gradient);
  EXPECT_EQ(gw.size(), 8 + graphics::GetGradientSpecStreamSize(gradient));
  graphics::GradientSpec gback;
  EXPECT_EQ(ReadBack(gw + Le32(0x42), gback), 0x42u);
  EXPECT_TRUE(graphics::EqualGradientSpecs(gback, gradient));

  graphics::GradientStop stop{graphics::MakeRgbColor(255, 255, 255), 77};
  graphics::GradientStop stopBack;
  const std::string stopW = Written(TVAL_COLORSTOP, stop);
  EXPECT_EQ(stopW.size(), 8 + graphics::GetColorSpecStreamSize(stop.color) + 2);
  EXPECT_EQ(ReadBack(stopW + Le32(0x42), stopBack), 0x42u);
  EXPECT_EQ(stopBack.position, 77);
}

TEST(TypedValues, AMatrixOfTwoByTwoReadsOnlyTheElementsItsPresenceBitsName) {
  const auto d = [](double v) {
    std::string b(8, '\0');
    std::memcpy(b.data(), &v, 8);
    return b;
  };
  const struct {
    uint8_t presence;
    std::string values;
    geometry::LinearMatrix expected;
  } cases[] = {
      {0x05, d(3) + d(-2), {3, 0, -2, 1}},  // elements 0 and 2; 1 and 3 stay 0 and 1
      {0x0A, d(4) + d(5), {1, 4, 0, 5}},
      {0x00, "", {1, 0, 0, 1}},
  };
  for (const auto& c : cases) {
    geometry::LinearMatrix m = {9, 9, 9, 9};
    const std::string body = std::string(1, char(c.presence)) + c.values;
    EXPECT_EQ(ReadBack(Value(TVAL_LINEARMATRIX, body) + Le32(0x42), m), 0x42u) << int(c.presence);
    EXPECT_EQ(m.m11, c.expected.m11);
    EXPECT_EQ(m.m12, c.expected.m12);
    EXPECT_EQ(m.m21, c.expected.m21);
    EXPECT_EQ(m.m22, c.expected.m22);
  }
  // A short body stops the read; the matrix is the identity.
  foundation::ByteReader in(reinterpret_cast<const uint8_t*>("\x03\0\0\0"), 4);
  geometry::LinearMatrix m = {9, 9, 9, 9};
  EXPECT_FALSE(ReadMatrix2x2Value(in, m));
  EXPECT_EQ(m.m11, 1);
  EXPECT_EQ(m.m12, 0);
}

TEST(TypedValues, FixedSizeValues) {
  const geometry::BoundsL rect = {-1, 2, 300, 400};
  geometry::BoundsL rback = {};
  EXPECT_EQ(Written(TVAL_RECT, rect).size(), 8 + 16u);
  EXPECT_EQ(ReadBack(Written(TVAL_RECT, rect) + Le32(0x42), rback), 0x42u);
  EXPECT_EQ(rback.right, 300);
  uint8_t raw[49];
  for (int i = 0; i < 49; ++i) raw[i] = uint8_t(i);
  const std::string bw = Written(TVAL_BLOCK49, ConstRawBytes{raw, 49});
  EXPECT_EQ(bw.size(), 8 + 49u);
  uint8_t rawBack[49] = {};
  RawBytes into{rawBack, 49};
  EXPECT_EQ(ReadBack(bw + Le32(0x42), into), 0x42u);
  EXPECT_EQ(rawBack[48], 48);
  // A raw block whose size is not the type's is refused on writing.
  const std::string file = WriteChunk(BLOCKMETHOD_STORED, [&](CDrawingStream& s) {
    EXPECT_FALSE(WriteTypedValue(s, TVAL_BLOCK8, ConstRawBytes{raw, 9}));
    EXPECT_FALSE(WriteTypedValue(s, 230, uint16_t{1}));
  });
  uint16_t word = 0;
  EXPECT_EQ(ReadBack(Written(TVAL_WORD, uint16_t{0xABCD}) + Le32(0x42), word), 0x42u);
  EXPECT_EQ(word, 0xABCD);
  const geometry::PointList empty;
  EXPECT_EQ(Written(TVAL_POINTLIST, empty), Value(TVAL_POINTLIST, Le16(0)));
}

TEST(TypedValues, StepsOverWhatItDoesNotTake) {
  struct Case {
    const char* what;
    std::string value;
  };
  const Case cases[] = {
      {"type 223", Value(223, "abcdef")},
      {"type 230", Value(230, "abcdefgh")},
      {"a rectangle for a point list", Value(TVAL_RECT, std::string(16, 'r'))},
      {"a longer body than the reader takes",
       Value(TVAL_POINTLIST, Le16(1) + Le32(5) + Le32(6) + "newer data")},
  };
  for (const Case& c : cases) {
    geometry::PointList list;
    int16_t result = 0;
    EXPECT_EQ(ReadBack(c.value + Le32(0x42), list, &result), 0x42u) << c.what;
    EXPECT_EQ(result, 1) << c.what;
  }
  geometry::PointList list;
  ReadBack(Value(TVAL_POINTLIST, Le16(1) + Le32(5) + Le32(6) + "newer data"), list);
  ASSERT_EQ(list.count, 1);
  EXPECT_EQ(list[0].y, 6);
}

TEST(TypedValues, RefusesCountsTheBodyCannotHold) {
  // Each body announces more than it holds, or more than its destination may have: nothing
  // is allocated for the count, the destination stays empty and the stream stays in step
  // with the next token.
  geometry::PointList list;
  EXPECT_EQ(
      ReadBack(Value(TVAL_POINTLIST, Le16(8190) + std::string(8190 * 8, '\0')) + Le32(0x42), list),
      0x42u);
  EXPECT_EQ(list.count, 0);
  EXPECT_EQ(ReadBack(Value(TVAL_POINTLIST, Le16(40) + std::string(8, '\0')) + Le32(0x42), list),
            0x42u);
  EXPECT_EQ(list.count, 0);
  geometry::MeshWarp warp;
  int16_t result = 1;
  // 30000 cubic patches across need more grid columns than a warp can hold.
  EXPECT_EQ(
      ReadBack(Value(TVAL_TRANSFORMEXTRA, Le16(30000) + Le16(1) + Le16(1) + std::string(18, '\0')) +
                   Le32(0x42),
               warp, &result),
      0x42u);
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBack(Value(TVAL_TRANSFORMEXTRA, Le16(1000) + Le16(1000) + std::string(20, '\0')) +
                         Le32(0x42),
                     warp, &result),
            0x42u);
  EXPECT_EQ(result, 0);
  EXPECT_FALSE(warp.HasGrid());
  geometry::PathPiece piece;
  const geometry::PointL one[] = {{1, 1}};
  geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, one, 1, 0, 0, 0, piece);
  EXPECT_EQ(ReadBack(Value(TVAL_PATHPIECE, Le16(9) + std::string(50, '\0') + Le16(0)) + Le32(0x42),
                     piece),
            0x42u);
  EXPECT_EQ(piece.points.count, 0);
  EXPECT_EQ(piece.kind, geometry::PIECE_POLYLINE);
  // A length beyond what the chunk can hold fails the read.
  ReadBack(Le32(TVAL_POINTLIST) + Le32(0x7FFFFFF0) + Le16(0), list, &result);
  EXPECT_EQ(result, 0);
}

TEST(TypedValues, ImageReferencesWithoutABody) {
  graphics::ImageRef bitmap{1, nullptr};
  EXPECT_EQ(Written(TVAL_IMAGEREF, bitmap), Value(TVAL_IMAGEREF, Le16(1)));
  graphics::ImageRef back{7, nullptr};
  EXPECT_EQ(ReadBack(Written(TVAL_IMAGEREF, bitmap) + Le32(0x42), back), 0x42u);
  EXPECT_EQ(back.kind, 1);
  EXPECT_EQ(back.image, nullptr);
}

}  // namespace
}  // namespace stream

namespace stream {
namespace {

using namespace streamtest;

template <class T>
std::string WrittenImage(uint32_t type, const T& value) {
  const std::string file = WriteChunk(
      BLOCKMETHOD_STORED, [&](CDrawingStream& s) { EXPECT_TRUE(WriteTypedValue(s, type, value)); });
  return StoredChunkData(file).substr(4);
}

template <class T>
uint32_t ReadImageBack(const std::string& data, T& out, bool mustRead = true) {
  ReadStream in(Form(0x200, Chunk("test", StoredBlocks(data))));
  uint32_t type = 0, next = 0;
  EXPECT_TRUE(ReadToken(*in, type));
  const int16_t read = ReadTypedValue(*in, type, out);
  if (mustRead) {
    EXPECT_TRUE(read);
  }
  return ReadToken(*in, next) ? next : 0;
}

uint32_t BodyLength(const std::string& value) {
  uint32_t length;
  std::memcpy(&length, value.data() + 4, 4);
  return length;
}

TEST(ImageValues, FrameImagesCarryTheirRowsAndColourTables) {
  imaging::FrameImage rgb;
  ASSERT_TRUE(imaging::CreateFrameImage(imaging::FRAMETYPE_RGB, 4, 10, 96, rgb));
  for (int y = 0; y < 10; ++y) imaging::LoadFrameLine(rgb.frame.get(), 0, y, true)[0] = uint8_t(y);
  const std::string w = WrittenImage(TVAL_FRAMEIMAGE, rgb);
  EXPECT_EQ(BodyLength(w), 144u);
  // The rows go from the bottom one up.
  EXPECT_EQ(uint8_t(w[8 + 24]), 9);
  imaging::FrameImage back;
  EXPECT_EQ(ReadImageBack(w + Le32(0x42), back), 0x42u);
  EXPECT_TRUE(back.Equals(rgb));
  EXPECT_EQ(WrittenImage(TVAL_FRAMEIMAGE, back), w);

  imaging::FrameImage indexed;
  ASSERT_TRUE(imaging::CreateFrameImage(imaging::FRAMETYPE_INDEXED, 12, 10, 72, indexed));
  imaging::FrameColorTable table;
  table.count = 16;
  for (int i = 0; i < 16; ++i) table.entries[i][0] = uint8_t(16 * i);
  ASSERT_TRUE(imaging::SetFrameColorTable(indexed.frame.get(), table));
  const std::string wi = WrittenImage(TVAL_FRAMEIMAGE, indexed);
  EXPECT_EQ(BodyLength(wi), 199u);
  imaging::FrameImage iback;
  EXPECT_EQ(ReadImageBack(wi + Le32(0x42), iback), 0x42u);
  EXPECT_TRUE(iback.Equals(indexed));
  EXPECT_EQ(WrittenImage(TVAL_FRAMEIMAGE, iback), wi);

  const imaging::FrameImage empty;
  EXPECT_EQ(WrittenImage(TVAL_FRAMEIMAGE, empty), Le32(TVAL_FRAMEIMAGE) + Le32(4) + Le32(0));
}

TEST(ImageValues, DibImagesPadTheirRows) {
  imaging::DibImage dib;
  const uint8_t bits[24] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 0, 0, 9, 8, 7, 6, 5, 4, 3, 2, 1, 0, 0, 0};
  ASSERT_TRUE(imaging::InitDibImage(3, 2, 24, bits, nullptr, 0, 0, 2834, 2834, 0, 0, dib));
  EXPECT_EQ(dib.Stride(), 12);
  const std::string w = WrittenImage(TVAL_DIBIMAGE, dib);
  EXPECT_EQ(BodyLength(w), 28 + 24u);
  imaging::DibImage back;
  EXPECT_EQ(ReadImageBack(w + Le32(0x42), back), 0x42u);
  EXPECT_TRUE(back.Equals(dib));

  imaging::DibImage mono;
  const uint8_t rows[8] = {0x80, 0, 0, 0, 0x40, 0, 0, 0};
  const graphics::ColorSpec colors[2] = {graphics::MakeRgbColor(0, 0, 0),
                                         graphics::MakeRgbColor(255, 255, 255)};
  ASSERT_TRUE(imaging::InitDibImage(2, 2, 1, rows, colors, 0, 0, 0, 0, 2, 0, mono));
  const std::string wm = WrittenImage(TVAL_DIBIMAGE, mono);
  EXPECT_EQ(BodyLength(wm), 28 + 2 * 7 + 8u);
  imaging::DibImage mback;
  EXPECT_EQ(ReadImageBack(wm + Le32(0x42), mback), 0x42u);
  EXPECT_TRUE(mback.Equals(mono));

  // Colours of no model carry no value: their records are 4 bytes, and the image reads back
  // from exactly what was written.
  imaging::DibImage bare;
  graphics::ColorSpec none[2];
  none[0].flags = none[1].flags = 7;  // a model without a value
  ASSERT_TRUE(imaging::InitDibImage(2, 2, 1, rows, none, 0, 0, 0, 0, 2, 0, bare));
  const std::string wb = WrittenImage(TVAL_DIBIMAGE, bare);
  EXPECT_EQ(BodyLength(wb), 28 + 2 * 4 + 8u);
  imaging::DibImage bback;
  EXPECT_EQ(ReadImageBack(wb + Le32(0x42), bback), 0x42u);
  EXPECT_TRUE(bback.Equals(bare));
}

TEST(ImageValues, ReferencesCarryTheRecordOfTheirKind) {
  auto dib = std::make_unique<imaging::DibImage>();
  const uint8_t bits[4] = {0x11, 0x22, 0x33, 0};
  ASSERT_TRUE(imaging::InitDibImage(1, 1, 24, bits, nullptr, 0, 0, 0, 0, 0, 0, *dib));
  auto raster = std::make_unique<imaging::RasterRecord>();
  ASSERT_TRUE(imaging::InitRasterRecord(9, 3, 1, 4, *raster));
  raster->bitmap->rows[5] = 0xAB;
  raster->bitmap->colors[15] = 0x00123456;
  raster->background = 0x00010203;
  auto frame = std::make_unique<imaging::FrameImage>();
  ASSERT_TRUE(imaging::CreateFrameImage(imaging::FRAMETYPE_MONO, 20, 2, 300, *frame));
  graphics::ImageRef refs[] = {graphics::MakeImageRef(std::move(dib)),
                               graphics::MakeImageRef(std::move(raster)),
                               graphics::MakeImageRef(std::move(frame)),
                               graphics::ImageRef(graphics::IMAGEKIND_DIB, nullptr)};
  for (const graphics::ImageRef& ref : refs) {
    const std::string w = WrittenImage(TVAL_IMAGEREF, ref);
    EXPECT_EQ(BodyLength(w), graphics::GetImageRefStreamSize(ref));
    graphics::ImageRef back;
    EXPECT_EQ(ReadImageBack(w + Le32(0x42), back), 0x42u);
    EXPECT_EQ(back.kind, ref.kind);
    ASSERT_NE(back.image, nullptr);
    // Two raster records with bitmaps never compare equal: their bytes do.
    if (ref.image && ref.kind != graphics::IMAGEKIND_RASTER) {
      EXPECT_TRUE(graphics::ImageRefsEqual(back, ref));
    }
    EXPECT_EQ(WrittenImage(TVAL_IMAGEREF, back), w);
  }
  // A raster record in the older form has no background colour; it reads as kind 5.
  const std::string older = Le16(4) + Le32(4) + Le32(1) + Le32(2) + Bytes({1, 8}) + Le32(2) +
                            std::string(256 * 4, '\0') + "abcd";
  graphics::ImageRef old;
  EXPECT_EQ(
      ReadImageBack(Le32(TVAL_IMAGEREF) + Le32(uint32_t(older.size())) + older + Le32(0x42), old),
      0x42u);
  EXPECT_EQ(old.kind, graphics::IMAGEKIND_RASTER);
  ASSERT_NE(old.image, nullptr);
  EXPECT_EQ(static_cast<const imaging::RasterRecord&>(*old.image).background, 0x00FFFFFFu);
}

TEST(ImageValues, SizesThatTheBodyCannotHoldAreRefused) {
  struct Case {
    const char* what;
    std::string body;
  };
  const Case cases[] = {
      {"a DIB of 60000 by 60000 pixels",
       Le16(2) + Le32(60000) + Le32(60000) + Le16(24) + std::string(18, '\0')},
      {"a DIB whose rows add up to more than 64 bits count",
       Le16(2) + Le32(0x7FFFFFFF) + Le32(0x4D23C000) + Le16(0xFFFF) + std::string(18, '\0')},
      {"a DIB whose image size is more than the body",
       Le16(2) + Le32(1) + Le32(1) + Le16(8) + Le16(0) + Le32(0xFFFFFFF0) + std::string(12, '\0')},
      {"a frame whose byte count is not its rows", Le16(3) + Le32(100) + Le32(10) + Le32(2) +
                                                       Le16(3) + Le32(30) + Le32(72) + Le16(0) +
                                                       std::string(100, '\0')},
      {"a frame of a huge size", Le16(3) + Le32(0x7FFFFFFF) + Le32(32000) + Le32(32000) + Le16(3) +
                                     Le32(96000) + Le32(72) + Le16(0)},
      {"a frame with a colour table of 300 entries", Le16(3) + Le32(2) + Le32(2) + Le32(1) +
                                                         Le16(2) + Le32(2) + Le32(72) + Le16(300) +
                                                         std::string(907 + 2, '\0')},
      {"a raster record whose rows do not match its depth", Le16(5) + Le32(6) + Le32(3) + Le32(2) +
                                                                Bytes({1, 24}) + Le32(3) + Le32(0) +
                                                                std::string(6, '\0')},
  };
  for (const Case& c : cases) {
    graphics::ImageRef ref;
    EXPECT_EQ(
        ReadImageBack(Le32(TVAL_IMAGEREF) + Le32(uint32_t(c.body.size())) + c.body + Le32(0x42),
                      ref, false),
        0x42u)
        << c.what;
    EXPECT_EQ(ref.image, nullptr) << c.what;
  }
}

}  // namespace
}  // namespace stream
