// Picture data made from metafile pictures: the size their extents suggest, the record they
// are written as, and the pictures of other subsystems' sources.
#include "ole/picturedata.h"

#include "nativefile/clipboarddrawing.h"
#include "ole/tests/olefixture.h"

namespace ole {
namespace {

using fixtures::ClipboardTest;

// Takes metafile pictures from their bare numbers to a stored record. Tables of cases pin down the
// bounds worked out from a mapping mode and two extents, and the matrix that fits one rectangle
// into another. A real metafile then travels the whole way: a PictureSource becomes a symbol, the
// symbol a clipboard drawing block, and the block symbols again, with the frame checked at both
// ends. The last test needs no clipboard and looks at symbols with no picture, and with one that
// has only a handler key.
TEST(PictureSize, TheExtentsGiveTheSizeInHundredthsOfAMillimetreOrAShape) {
  struct Case {
    int16_t mode, x, y;
    geometry::BoundsL bounds;
  };
  // Two positive extents are a size, multiplied by 10: 2540 gives 25400. A negative one leaves
  // only a ratio, with the longer side set to 25400: -1000 by -2000 gives 12700 by 25400. For 1000
  // by -32768 the width is 25400 * 1000 / 32768 = 775; the magnitude 32768 does not fit an
  // int16_t, so it has to be taken in a wider type.
  const Case cases[] = {
      {MM_ANISOTROPIC, 2540, 1270, {0, 0, 25400, 12700}},
      {MM_ISOTROPIC, 100, 300, {0, 0, 1000, 3000}},
      {MM_TEXT, 2540, 1270, {0, 0, 25400, 25400}},
      {MM_ANISOTROPIC, 0, 1270, {0, 0, 25400, 25400}},
      {MM_ANISOTROPIC, -1000, 0, {0, 0, 25400, 25400}},  // no division by the zero extent
      {MM_ANISOTROPIC, -2000, -1000, {0, 0, 25400, 12700}},
      {MM_ISOTROPIC, -1000, -2000, {0, 0, 12700, 25400}},
      {MM_ANISOTROPIC, 1000, -32768, {0, 0, 775, 25400}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.mode << " " << c.x << " " << c.y);
    const geometry::BoundsL b = MetafilePictureBounds(c.mode, c.x, c.y);
    EXPECT_EQ(b.left, c.bounds.left);
    EXPECT_EQ(b.top, c.bounds.top);
    EXPECT_EQ(b.right, c.bounds.right);
    EXPECT_EQ(b.bottom, c.bounds.bottom);
  }
}

TEST(PictureSize, APictureFitsItsTargetAlikeOnBothAxesAndCentred) {
  struct Case {
    geometry::BoundsL picture, target;
    geometry::AffineMatrix m;
  };
  // The smaller of the two ratios is the scale and the spare room is halved: 200 by 100 into 100
  // by 100 gives 0.5, a height of 50 and dy = (100 - 50) / 2 = 25. The picture's own origin is
  // scaled too, hence -100 * 0.5 = -50 in the last case.
  const Case cases[] = {
      {{0, 0, 200, 100}, {0, 0, 100, 100}, {0.5, 0, 0, 0.5, 0, 25}},       // wide: the width
      {{0, 0, 100, 200}, {0, 0, 100, 100}, {0.5, 0, 0, 0.5, 25, 0}},       // tall: the height
      {{0, 0, 0, 0}, {10, 20, 30, 40}, {20, 0, 0, 20, 10, 20}},            // no size: 1 by 1
      {{100, 100, 200, 200}, {0, 0, 50, 50}, {0.5, 0, 0, 0.5, -50, -50}},  // moved to the target
  };
  for (const Case& c : cases) {
    const geometry::AffineMatrix m = FitPictureMatrix(c.picture, c.target);
    EXPECT_DOUBLE_EQ(m.m11, c.m.m11);
    EXPECT_DOUBLE_EQ(m.m22, c.m.m22);
    EXPECT_DOUBLE_EQ(m.dx, c.m.dx);
    EXPECT_DOUBLE_EQ(m.dy, c.m.dy);
  }
}

// The null name keeps the metafile in memory; the caller has to delete the handle.
HMETAFILE Rectangle100() {
  HDC dc = CreateMetaFile(nullptr);
  SetWindowExt(dc, 100, 50);
  Rectangle(dc, 0, 0, 100, 50);
  return CloseMetaFile(dc);
}

// Each char passes through uint8_t first, since a signed char such as 0xA1 would otherwise spread
// its sign over the higher bytes. The caller keeps at + 3 inside the string.
uint32_t Le32At(const std::string& s, size_t at) {
  return uint32_t(uint8_t(s[at])) | uint32_t(uint8_t(s[at + 1])) << 8 |
         uint32_t(uint8_t(s[at + 2])) << 16 | uint32_t(uint8_t(s[at + 3])) << 24;
}

TEST_F(ClipboardTest, AMetafilePictureIsWrittenAsItsRecordsAndReadsBack) {
  PictureSource source;
  source.metafile = Rectangle100();
  // The right and bottom edges are inclusive: 2539 makes an extent of 2540 and a frame of 25400.
  source.right = 2539;
  source.bottom = 1269;
  ASSERT_NE(MakeSourceSymbol(source), nullptr);
  const auto* data = dynamic_cast<const document::CMetafileData*>(
      document::GetPictureOfSymbol(source.symbol.Get()));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->mappingMode, MM_ANISOTROPIC);
  EXPECT_EQ(data->xExtent, 2540);
  EXPECT_EQ(data->frame.right, 25400);
  EXPECT_EQ(data->frame.bottom, 12700);
  SymbolList symbols;
  ASSERT_NE(symbols.InsertSharedInList(nullptr, source.symbol.Get()), nullptr);
  // Stored, not compressed, so that the record's bytes can be searched for and read in place.
  HGLOBAL block = nativefile::WriteClipboardDrawing(symbols, stream::BLOCKMETHOD_STORED);
  ASSERT_NE(block, HGLOBAL(0));
  const std::string bytes = fixtures::BlockText(block);
  // The length 4 is needed because the token contains zero bytes. From here the offsets follow the
  // lengths: 8 bytes of data from 12 end at 20, 16 from 28 end at 44, and the n bytes from 52 end
  // at the closing token.
  const size_t begin = bytes.find(std::string("\xA0\x00\x00\x80", 4));
  ASSERT_NE(begin, std::string::npos);
  EXPECT_EQ(Le32At(bytes, begin + 4), 160u);
  EXPECT_EQ(Le32At(bytes, begin + 8), 8u);
  EXPECT_EQ(Le32At(bytes, begin + 20), 163u);
  EXPECT_EQ(Le32At(bytes, begin + 24), 16u);
  EXPECT_EQ(Le32At(bytes, begin + 36), 25400u);
  EXPECT_EQ(Le32At(bytes, begin + 44), 161u);
  const uint32_t n = Le32At(bytes, begin + 48);
  EXPECT_EQ(Le32At(bytes, begin + 52 + n), 0x800000A1u);
  SymbolList read;
  ASSERT_EQ(nativefile::ReadClipboardDrawing(block, read), 1);
  const auto* back = dynamic_cast<const document::CMetafileData*>(
      document::GetPictureOfSymbol(SymbolList::GetAt(read.GetHeadPosition())));
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->frame.bottom, 12700);
  GlobalFree(block);
  // A source without a picture makes no symbol and lets the old one go.
  PictureSource none;
  // Starts out holding a symbol, so the null below shows that the call cleared it.
  none.symbol = source.symbol;
  EXPECT_EQ(MakeSourceSymbol(none), nullptr);
  EXPECT_EQ(none.symbol.Get(), nullptr);
  DeleteMetaFile(source.metafile);
}

TEST(PictureData, APictureKeptAsReadAnswersItsBaseBitsAndAnEmptySymbolItsOwn) {
  foundation::SharedRef<document::COleSymbol> empty(new document::COleSymbol());
  EXPECT_EQ(empty->GetCapabilities(), 28u);
  EXPECT_EQ(empty->CountSymbols(), 1u);
  foundation::SharedRef<document::COleSymbol> kept(
      new document::COleSymbol(new document::CPictureData(foundation::MakeHandlerKey(1, 9))));
  // With a picture present the answer is no longer the empty symbol's 28, while the count stays 1.
  EXPECT_EQ(kept->GetCapabilities(), 73503u);
  EXPECT_EQ(kept->CountSymbols(), 1u);
  EXPECT_EQ(MetafileDataFromPict(0), nullptr);
}

}  // namespace
}  // namespace ole
