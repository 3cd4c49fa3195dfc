/*
 * Turns metafiles into chains of drawing elements and checks the kind, bounds and attributes of
 * each. Some metafiles are recorded through GDI; others are put together word by word, to get old
 * layouts, short records and chosen object slots that recording would not give. Play runs either
 * sort through EnumMetafileToRecords and returns the element addresses in order. The elements live
 * in the store of the import state, so that state must be ready before a metafile is played, and
 * the addresses hold only until the chain is freed.
 */
#include "nativefile/metafilerecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <iterator>
#include <string>
#include <vector>

#include "graphics/tests/enginesession.h"
#include "nativefile/elementconvert.h"
#include "nativefile/oldimport.h"
#include "nativefile/tests/oldfixtures.h"
#include "win/font.h"

namespace nativefile {
namespace {

using document::RecordAddress;
using test::CMetafileBits;

// The elements a metafile makes on a DC in MM_TEXT.
class MetafileRecords : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // Must succeed before Play, which takes the store, the information DC and the state itself
    // from here.
    ASSERT_TRUE(InitOldFormatImport(m_state, nullptr));
    m_dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    ASSERT_NE(m_dc, 0);
  }
  void TearDown() override {
    // The chain goes back to the store while m_state, which owns that store, is still there.
    document::FreeChain(m_state.store, m_chain);
    DeleteDC(m_dc);
  }
  // Plays the metafile; the elements in order.
  std::vector<RecordAddress> Play(HMETAFILE mf, BOOL expect = TRUE) {
    // Frees the elements of the previous call, so addresses returned by an earlier Play must not
    // be used after this.
    document::FreeChain(m_state.store, m_chain);
    EXPECT_NE(mf, HMETAFILE(0));
    EXPECT_EQ(
        EnumMetafileToRecords(mf, m_dc, m_state.infoDC, m_state, m_state.store, m_chain, &m_bounds),
        expect);
    // Play uses up the handle: a caller passes a fresh metafile and does not delete it.
    DeleteMetaFile(mf);
    std::vector<RecordAddress> out;
    RecordAddress at = m_chain.head;
    // The walk is bounded by the chain's count and not by an end mark, so a wrong count shows up
    // in the size of the result.
    for (uint16_t i = 0; i < m_chain.count; ++i, at = document::NextRecord(at)) out.push_back(at);
    return out;
  }

  COldFormatImport m_state;
  HDC m_dc = 0;
  document::RecordChain m_chain;
  RECT m_bounds{};
};

// As a vector, so that one comparison checks all four sides and a failure prints them.
std::vector<int16_t> BoundsOf(RecordAddress r) {
  const document::Rect16 b = document::GetRecordBounds(r);
  return {b.left, b.top, b.right, b.bottom};
}

TEST_F(MetafileRecords, ShapesBecomeElementsInDeviceUnits) {
  // Ten calls that draw or move give nine elements, because MoveTo only sets where the next line
  // starts.
  HDC rec = CreateMetaFile(nullptr);
  Rectangle(rec, 0, 0, 10, 10);
  Ellipse(rec, 20, 30, 40, 50);
  RoundRect(rec, 0, 0, 30, 20, 8, 8);
  MoveTo(rec, 5, 5);
  LineTo(rec, 25, 15);
  const POINT triangle[3] = {{0, 0}, {10, 0}, {5, 8}};
  Polygon(rec, triangle, 3);
  Polyline(rec, triangle, 2);
  Arc(rec, 10, 10, 50, 40, 50, 25, 10, 25);
  PatBlt(rec, 3, 4, 10, 20, PATCOPY);
  SetPixel(rec, 7, 9, RGB(1, 2, 3));
  const auto e = Play(CloseMetaFile(rec));
  ASSERT_EQ(e.size(), 9u);
  EXPECT_EQ(document::GetRecordKind(e[0]), 10);
  // GDI leaves out the right and bottom edges of a rectangle, so 0 to 10 covers pixels 0 to 9. The
  // ellipse below loses one in the same way, while the line keeps both of its ends.
  EXPECT_EQ(BoundsOf(e[0]), (std::vector<int16_t>{0, 0, 9, 9}));
  EXPECT_EQ(document::GetRecordWord(e[0], 43), 9);
  EXPECT_EQ(document::GetRecordKind(e[1]), 3);
  EXPECT_EQ(BoundsOf(e[1]), (std::vector<int16_t>{20, 30, 39, 49}));
  EXPECT_EQ(document::GetRecordKind(e[2]), 11);
  EXPECT_EQ(document::GetRecordWord(e[2], 47), 4);  // half the corner size
  EXPECT_EQ(document::GetRecordKind(e[3]), 6);
  EXPECT_EQ(BoundsOf(e[3]), (std::vector<int16_t>{5, 5, 25, 15}));
  EXPECT_EQ(document::GetRecordKind(e[4]), 1);
  EXPECT_EQ(document::GetRecordWord(e[4], 41), 3);
  EXPECT_EQ(document::GetRecordKind(e[5]), 6);  // two points make a line
  EXPECT_EQ(document::GetRecordKind(e[6]), 0);
  EXPECT_EQ(BoundsOf(e[6]), (std::vector<int16_t>{10, 10, 50, 40}));
  EXPECT_EQ(document::GetRecordWord(e[6], 39), 50);
  // PatBlt and SetPixel fill without a pen; the pixel in its own colour.
  EXPECT_EQ(document::GetRecordKind(e[7]), 10);
  // PatBlt takes a width and a height: 3 + 10 - 1 = 12 and 4 + 20 - 1 = 23.
  EXPECT_EQ(BoundsOf(e[7]), (std::vector<int16_t>{3, 4, 12, 23}));
  EXPECT_EQ(document::GetRecordByte(e[7], document::REC_FLAGS) & ERECFLAG_PEN_STYLE, PS_NULL);
  EXPECT_EQ(BoundsOf(e[8]), (std::vector<int16_t>{7, 9, 7, 9}));
  EXPECT_EQ(document::GetRecordLong(e[8], EREC_FILL_COLOR), RGB(1, 2, 3));
  EXPECT_EQ(document::GetRecordByte(e[8], EREC_FILL_STYLE), 64);
  EXPECT_EQ(m_bounds.left, 0);
  // The total bounds span the elements; the lowest one is the ellipse, which ends at 49.
  EXPECT_EQ(m_bounds.bottom, 49);
}

TEST_F(MetafileRecords, MappingModesAndTheObjectsInForce) {
  HDC rec = CreateMetaFile(nullptr);
  SetMapMode(rec, MM_ANISOTROPIC);
  // A window of 100 by 100 on a viewport of 200 by 300 scales x by 2 and y by 3.
  SetWindowExt(rec, 100, 100);
  SetViewportExt(rec, 200, 300);
  HPEN pen = CreatePen(PS_DASH, 0, RGB(200, 0, 0));
  HBRUSH brush = CreateHatchBrush(HS_CROSS, RGB(0, 0, 200));
  SelectObject(rec, pen);
  SelectObject(rec, brush);
  // The fill mode, background mode and colour are drawing state, not shapes. They make no element
  // and show up in the flags and colours of the rectangle recorded after them.
  SetPolyFillMode(rec, WINDING);
  SetBkMode(rec, OPAQUE);
  SetBkColor(rec, RGB(9, 9, 9));
  Rectangle(rec, 10, 10, 20, 20);
  const auto e = Play(CloseMetaFile(rec));
  DeleteObject(pen);
  DeleteObject(brush);
  ASSERT_EQ(e.size(), 1u);
  // Scaled first, then shortened: 10 to 20 becomes 20 to 40 across and 30 to 60 down, and the last
  // pixel is left out after that, giving 39 and 59.
  EXPECT_EQ(BoundsOf(e[0]), (std::vector<int16_t>{20, 30, 39, 59}));
  const uint8_t flags = document::GetRecordByte(e[0], document::REC_FLAGS);
  EXPECT_EQ(flags & ERECFLAG_PEN_STYLE, PS_DASH);
  EXPECT_TRUE(flags & ERECFLAG_WINDING);
  EXPECT_TRUE(flags & ERECFLAG_OPAQUE);
  EXPECT_EQ(document::GetRecordLong(e[0], EREC_BACK_COLOR), RGB(9, 9, 9));
  // A hatched fill is stored as 0xC0 plus the hatch number.
  EXPECT_EQ(document::GetRecordByte(e[0], EREC_FILL_STYLE), 0xC0 + HS_CROSS);
  EXPECT_EQ(document::GetRecordLong(e[0], EREC_FILL_COLOR), RGB(0, 0, 200));
  EXPECT_EQ(document::GetRecordLong(e[0], document::REC_COLOR), RGB(200, 0, 0));
}

// The words of a pen record: style, width as a point of which only x counts, then the colour with
// its low word first. RGB(0, 0, 255) is 0x00FF0000 and goes in as 0 and 0x00FF.
std::vector<uint16_t> PenParams(COLORREF color) {
  return {PS_SOLID, 1, 0, uint16_t(color), uint16_t(color >> 16)};
}
// Metafile records hold the arguments last to first, so Rect(1, 2, 3, 4) gives the words 4, 3, 2,
// 1.
std::vector<uint16_t> Rect(int16_t l, int16_t t, int16_t r, int16_t b) {
  return {uint16_t(b), uint16_t(r), uint16_t(t), uint16_t(l)};
}

TEST_F(MetafileRecords, FreedSlotsAreReusedAndLiveOnesNeverOverwritten) {
  for (uint16_t version : {0x0300, 0x0100}) {
    SCOPED_TRACE(version);
    // Red in slot 0, blue in slot 1; red goes; green takes the freed slot 0 and blue stays.
    CMetafileBits bits(version, 2);
    bits.Record(META_CREATEPENINDIRECT, PenParams(RGB(255, 0, 0)))
        .Record(META_CREATEPENINDIRECT, PenParams(RGB(0, 0, 255)))
        .Record(META_DELETEOBJECT, {0})
        .Record(META_CREATEPENINDIRECT, PenParams(RGB(0, 255, 0)))
        .Record(META_SELECTOBJECT, {0})
        .Record(META_RECTANGLE, Rect(0, 0, 5, 5))
        .Record(META_SELECTOBJECT, {1})
        .Record(META_RECTANGLE, Rect(0, 0, 5, 5))
        // Slots beyond the table and empty ones select nothing.
        .Record(META_SELECTOBJECT, {7})
        .Record(META_RECTANGLE, Rect(0, 0, 5, 5));
    const auto e = Play(bits.Make());
    ASSERT_EQ(e.size(), 3u);
    EXPECT_EQ(document::GetRecordLong(e[0], document::REC_COLOR), RGB(0, 255, 0));
    EXPECT_EQ(document::GetRecordLong(e[1], document::REC_COLOR), RGB(0, 0, 255));
    // Selecting slot 7 of a table of two changes nothing, so the third rectangle is still drawn
    // with the blue pen chosen before it.
    EXPECT_EQ(document::GetRecordLong(e[2], document::REC_COLOR), RGB(0, 0, 255));
  }
  // A third object where the table has two slots is dropped, as the player drops it: its
  // selection changes nothing and the rest still draws.
  CMetafileBits full(0x0300, 2);
  // Pens 1 and 2 fill the table and pen 2 is selected. Pen 3 finds no slot, and selecting index 2
  // reaches past the table, so the rectangle keeps colour 2.
  full.Record(META_CREATEPENINDIRECT, PenParams(1))
      .Record(META_CREATEPENINDIRECT, PenParams(2))
      .Record(META_SELECTOBJECT, {1})
      .Record(META_CREATEPENINDIRECT, PenParams(3))
      .Record(META_SELECTOBJECT, {2})
      .Record(META_RECTANGLE, Rect(0, 0, 5, 5));
  const auto kept = Play(full.Make());
  ASSERT_EQ(kept.size(), 1u);
  EXPECT_EQ(document::GetRecordLong(kept[0], document::REC_COLOR), COLORREF(2));
}

TEST_F(MetafileRecords, RecordsShorterThanTheirParametersArePassedOver) {
  CMetafileBits bits;
  // Each record but the last promises more than it holds: two of four rectangle words, three
  // polygon points with four words of coordinates, 40 characters with one word of text, a DIB that
  // stops after the first word of its header. The ellipse at the end shows that playing goes on
  // with the next record.
  bits.Record(META_RECTANGLE, {5, 5})
      .Record(META_POLYGON, {3, 0, 0, 10, 0})
      .Record(META_POLYPOLYGON, {2, 3, 3, 0, 0})
      .Record(META_TEXTOUT, {40, 'A'})
      .Record(META_CREATEPENINDIRECT, {0, 1})
      .Record(META_SELECTOBJECT, {})
      .Record(META_STRETCHDIB, {0x20, 0xCC, 0, 1, 1, 0, 0, 1, 1, 0, 0, 40})
      .Record(META_ELLIPSE, Rect(1, 2, 3, 4));
  const auto e = Play(bits.Make());
  ASSERT_EQ(e.size(), 1u);
  EXPECT_EQ(document::GetRecordKind(e[0]), 3);
}

TEST_F(MetafileRecords, TextStartsAtTheCurrentPositionUnderUpdateCp) {
  HDC rec = CreateMetaFile(nullptr);
  LOGFONT lf{};
  lf.lfHeight = -12;
  std::strcpy(lf.lfFaceName, "Arial");
  HFONT font = CreateFontIndirect(&lf);
  SelectObject(rec, font);
  SetTextColor(rec, RGB(0, 128, 0));
  // From here the text calls ignore the point they are given and start at the current position, so
  // the zeros passed with "Hi" and "Lo" must not appear in the elements.
  SetTextAlign(rec, TA_UPDATECP);
  MoveTo(rec, 40, 50);
  TextOut(rec, 0, 0, "Hi", 2);
  // The line ends at (70, 90) and leaves the current position there for "Lo".
  LineTo(rec, 70, 90);
  TextOut(rec, 0, 0, "Lo", 2);
  // Without the update flag, "Mid" is placed by its own coordinates again.
  SetTextAlign(rec, TA_TOP | TA_CENTER);
  ExtTextOut(rec, 11, 12, 0, nullptr, "Mid", 3, nullptr);
  const auto e = Play(CloseMetaFile(rec));
  DeleteObject(font);
  ASSERT_EQ(e.size(), 4u);
  EXPECT_EQ(document::GetRecordKind(e[0]), 5);
  EXPECT_EQ(document::GetRecordWord(e[0], document::REC_POS_X), 40);
  EXPECT_EQ(document::GetRecordWord(e[0], document::REC_POS_Y), 50);
  EXPECT_EQ(document::GetRecordWord(e[2], document::REC_POS_X), 70);
  EXPECT_EQ(document::GetRecordWord(e[2], document::REC_POS_Y), 90);
  // The negative height's magnitude in device units, the text colour, the font's index.
  EXPECT_EQ(document::GetRecordWord(e[0], EREC_TEXT_HEIGHT), 12);
  EXPECT_EQ(document::GetRecordLong(e[0], document::REC_COLOR), RGB(0, 128, 0));
  // The element holds an index into the font list of the import state, so it is checked against
  // the size before it is used.
  ASSERT_LT(document::GetRecordByte(e[0], EREC_TEXT_FONT), m_state.fonts.size());
  EXPECT_STREQ(m_state.fonts[document::GetRecordByte(e[0], EREC_TEXT_FONT)].lfFaceName, "Arial");
  EXPECT_EQ(document::GetRecordWord(e[3], document::REC_POS_X), 11);
  EXPECT_EQ(document::GetRecordByte(e[3], EREC_TEXT_ALIGN), TEXTALIGN_CENTER);
  EXPECT_EQ(document::GetRecordWord(e[3], EREC_TEXT_LENGTH), 3);
}

// The colour of pixel (x, y), top row first, of an image element's packed 24-bit DIB.
COLORREF PixelOf(RecordAddress r, int x, int y) {
  // The record keeps the block handle as a 16-bit word. Going through uint16_t stops a handle with
  // its top bit set from being sign-extended.
  const HGLOBAL block = HGLOBAL(uintptr_t(uint16_t(document::GetRecordWord(r, EREC_IMAGE))));
  const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
  if (!p) return CLR_INVALID;
  BITMAPINFOHEADER header;
  std::memcpy(&header, p, sizeof header);
  COLORREF color = CLR_INVALID;
  // Other depths, and points beyond the right or bottom edge, give CLR_INVALID, which no expected
  // colour equals.
  if (header.biBitCount == 24 && x < header.biWidth && y < header.biHeight) {
    // Rows are padded to four bytes: two pixels take 6 bytes and fill 8.
    const uint32_t stride = (uint32_t(header.biWidth) * 3 + 3) & ~3u;
    // The last row comes first in memory, so y = 0 in an image two rows high reads the second
    // stored row.
    const uint8_t* px =
        p + header.biSize + size_t(header.biHeight - 1 - y) * stride + 3 * size_t(x);
    // Pixels are stored blue, green, red.
    color = RGB(px[2], px[1], px[0]);
  }
  GlobalUnlock(block);
  return color;
}

TEST_F(MetafileRecords, OldStyleBlitsAndPaletteDibsBecomeImages) {
  CMetafileBits bits;
  // BitBlt of a 2 x 2 monochrome bitmap (rows of 2 bytes, top first) to (20, 10).
  bits.Record(META_BITBLT,
              {0x0020, 0x00CC, 0, 0, 2, 2, 10, 20, 0, 2, 2, 2, 0x0101, 0, 0, 0x0080, 0x0040});
  // StretchBlt of one red 24-bit pixel over 4 x 4.
  bits.Record(META_STRETCHBLT,
              {0x0020, 0x00CC, 1, 1, 0, 0, 4, 4, 0, 0, 0, 1, 1, 4, 0x1801, 0, 0, 0x0000, 0x00FF});
  // A palette of blue and green, selected, then a DIB of two pixels naming its entries.
  bits.Record(META_CREATEPALETTE, {0x0300, 2, 0x0000, 0x00FF, 0xFF00, 0x0000});
  // The palette must be in force before the DIB is played, since the DIB gives entry numbers in
  // place of colours.
  bits.Record(META_SELECTPALETTE, {0});
  // The words up to the header run last to first: raster operation, colour use, source height and
  // width, source origin, then height 1, width 2, y 30 and x 40 of the target.
  std::vector<uint16_t> dib = {0x0020, 0x00CC, DIB_PAL_COLORS, 1, 2, 0, 0, 1, 2, 30, 40};
  // The 40-byte header as 20 words, with the low word of each 32-bit field first: width 2, height
  // 1, one plane, one bit a pixel, two colours used.
  const uint16_t header[20] = {40, 0, 2, 0, 1, 0, 1, 1, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 0, 0};
  dib.insert(dib.end(), std::begin(header), std::end(header));
  dib.insert(dib.end(), {1, 0, 0x0080, 0});  // 1 bits blue (entry 0), 0 bits green (entry 1)
  bits.Record(META_STRETCHDIB, dib);
  // A blit whose rows reach past the record, and one of a layout without colours: passed over.
  bits.Record(META_BITBLT, {0x0020, 0x00CC, 0, 0, 2, 2, 0, 0, 0, 2, 40, 2, 0x0101, 0, 0, 0});
  bits.Record(META_BITBLT, {0x0020, 0x00CC, 0, 0, 2, 2, 0, 0, 0, 2, 2, 2, 0x0108, 0, 0, 0, 0});
  const auto e = Play(bits.Make());
  // Five blits went in; the two malformed ones left no element.
  ASSERT_EQ(e.size(), 3u);
  for (RecordAddress r : e) EXPECT_EQ(document::GetRecordKind(r), 26);
  EXPECT_EQ(BoundsOf(e[0]), (std::vector<int16_t>{20, 10, 21, 11}));
  // A set bit gives the background colour, white by default, and a clear one the text colour,
  // black. The row word 0x0080 puts byte 0x80 first, which sets the left pixel; 0x0040 sets the
  // right one in the second row.
  EXPECT_EQ(PixelOf(e[0], 0, 0), RGB(255, 255, 255));
  EXPECT_EQ(PixelOf(e[0], 1, 0), RGB(0, 0, 0));
  EXPECT_EQ(PixelOf(e[0], 0, 1), RGB(0, 0, 0));
  EXPECT_EQ(PixelOf(e[0], 1, 1), RGB(255, 255, 255));
  EXPECT_EQ(BoundsOf(e[1]), (std::vector<int16_t>{0, 0, 3, 3}));
  EXPECT_EQ(PixelOf(e[1], 0, 0), RGB(255, 0, 0));
  EXPECT_EQ(BoundsOf(e[2]), (std::vector<int16_t>{40, 30, 41, 30}));
  // The left bit is 1, whose colour table word is 0, the blue palette entry; the right bit is 0
  // and leads to entry 1, green.
  EXPECT_EQ(PixelOf(e[2], 0, 0), RGB(0, 0, 255));
  EXPECT_EQ(PixelOf(e[2], 1, 0), RGB(0, 255, 0));
}

}  // namespace
}  // namespace nativefile
