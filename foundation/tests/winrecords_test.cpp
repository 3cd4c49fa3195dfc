/*
 * Checks the conversion of three Windows records between structs and their stored bytes, in both
 * directions. Each struct is filled with known values and set beside a byte list written out by
 * hand. The writers must produce exactly that list, and the readers must recover the fields from
 * it, so an error made alike in a reader and its writer cannot cancel out.
 */
#include "foundation/winrecords.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

namespace foundation {
namespace {

using Bytes = std::vector<uint8_t>;

// Each field of a record at its offset, little-endian, with no gaps: the stored layout that
// files and the clipboard hold, written out byte by byte.
TEST(WinRecords, EachRecordHasItsStoredFieldLayout) {
  // Nearly every byte differs from the others, so swapped fields or a wrong byte order show up in
  // the comparison.
  LOGFONT font{};
  // A negative height checks the sign: -0x0102 is 0xFEFE in 16 bits.
  font.lfHeight = -0x0102;
  font.lfWidth = 0x0304;
  font.lfEscapement = 0x0506;
  font.lfOrientation = 0x0708;
  font.lfWeight = 0x090A;
  font.lfItalic = 0x0B;
  font.lfUnderline = 0x0C;
  font.lfStrikeOut = 0x0D;
  font.lfCharSet = 0x0E;
  font.lfOutPrecision = 0x0F;
  font.lfClipPrecision = 0x10;
  font.lfQuality = 0x11;
  font.lfPitchAndFamily = 0x12;
  // The text has 31 characters, so with its terminating null it fills all 32 bytes of the field.
  std::memcpy(font.lfFaceName, "Face name of 31 characters.....", LF_FACESIZE);
  Bytes fontBytes = {0xFE, 0xFE, 0x04, 0x03, 0x06, 0x05, 0x08, 0x07, 0x0A,
                     0x09, 0x0B, 0x0C, 0x0D, 0x0E, 0x0F, 0x10, 0x11, 0x12};
  fontBytes.insert(fontBytes.end(), font.lfFaceName, font.lfFaceName + LF_FACESIZE);

  BITMAPINFOHEADER dib{};
  dib.biSize = 40;
  // A 32-bit -2 is stored as FE FF FF FF; a field written as 16 bits would lack the last two
  // bytes.
  dib.biWidth = -2;
  dib.biHeight = 0x01020304;
  dib.biPlanes = 0x0506;
  dib.biBitCount = 0x0708;
  dib.biCompression = 0x090A0B0C;
  dib.biSizeImage = 0x0D0E0F10;
  dib.biXPelsPerMeter = 0x11121314;
  dib.biYPelsPerMeter = 0x15161718;
  dib.biClrUsed = 0x191A1B1C;
  dib.biClrImportant = 0x1D1E1F20;
  const Bytes dibBytes = {40,   0,    0,    0,    0xFE, 0xFF, 0xFF, 0xFF, 0x04, 0x03,
                          0x02, 0x01, 0x06, 0x05, 0x08, 0x07, 0x0C, 0x0B, 0x0A, 0x09,
                          0x10, 0x0F, 0x0E, 0x0D, 0x14, 0x13, 0x12, 0x11, 0x18, 0x17,
                          0x16, 0x15, 0x1C, 0x1B, 0x1A, 0x19, 0x20, 0x1F, 0x1E, 0x1D};

  METAHEADER meta{};
  meta.mtType = 0x0102;
  meta.mtHeaderSize = 9;
  meta.mtVersion = 0x0300;
  meta.mtSize = 0x05060708;
  meta.mtNoObjects = 0x090A;
  meta.mtMaxRecord = 0x0B0C0D0E;
  meta.mtNoParameters = 0x0F10;
  const Bytes metaBytes = {0x02, 0x01, 9,    0,    0x00, 0x03, 0x08, 0x07, 0x06,
                           0x05, 0x0A, 0x09, 0x0E, 0x0D, 0x0C, 0x0B, 0x10, 0x0F};

  // These stop the test on a mismatch, because the buffers below are sized by the constants and
  // the readers take bare pointers without a length.
  ASSERT_EQ(fontBytes.size(), kLogFontSize);
  ASSERT_EQ(dibBytes.size(), kBitmapInfoHeaderSize);
  ASSERT_EQ(metaBytes.size(), kMetaHeaderSize);

  // Written: exactly the stored bytes, and nothing past them.
  const auto written = [](auto write, size_t size) {
    // Four extra bytes of 0xAA follow the record. A writer that runs past its size changes them,
    // and they are cut off before the record is compared.
    Bytes out(size + 4, 0xAA);
    write(out.data());
    EXPECT_EQ(Bytes(out.end() - 4, out.end()), Bytes(4, 0xAA));
    out.resize(size);
    return out;
  };
  // The lambdas bind the record, so one helper serves writers of three different types.
  EXPECT_EQ(written([&](uint8_t* p) { WriteLogFont(font, p); }, kLogFontSize), fontBytes);
  EXPECT_EQ(written([&](uint8_t* p) { WriteBitmapInfoHeader(dib, p); }, kBitmapInfoHeaderSize),
            dibBytes);
  EXPECT_EQ(written([&](uint8_t* p) { WriteMetaHeader(meta, p); }, kMetaHeaderSize), metaBytes);

  // Read: every field back.
  const LOGFONT f = ReadLogFont(fontBytes.data());
  EXPECT_EQ(f.lfHeight, font.lfHeight);
  EXPECT_EQ(f.lfWidth, font.lfWidth);
  EXPECT_EQ(f.lfEscapement, font.lfEscapement);
  EXPECT_EQ(f.lfOrientation, font.lfOrientation);
  EXPECT_EQ(f.lfWeight, font.lfWeight);
  EXPECT_EQ(f.lfItalic, font.lfItalic);
  EXPECT_EQ(f.lfUnderline, font.lfUnderline);
  EXPECT_EQ(f.lfStrikeOut, font.lfStrikeOut);
  EXPECT_EQ(f.lfCharSet, font.lfCharSet);
  EXPECT_EQ(f.lfOutPrecision, font.lfOutPrecision);
  EXPECT_EQ(f.lfClipPrecision, font.lfClipPrecision);
  EXPECT_EQ(f.lfQuality, font.lfQuality);
  EXPECT_EQ(f.lfPitchAndFamily, font.lfPitchAndFamily);
  // Compares the whole field, including the terminating null.
  EXPECT_EQ(0, std::memcmp(f.lfFaceName, font.lfFaceName, LF_FACESIZE));

  const BITMAPINFOHEADER d = ReadBitmapInfoHeader(dibBytes.data());
  EXPECT_EQ(d.biSize, dib.biSize);
  EXPECT_EQ(d.biWidth, dib.biWidth);
  EXPECT_EQ(d.biHeight, dib.biHeight);
  EXPECT_EQ(d.biPlanes, dib.biPlanes);
  EXPECT_EQ(d.biBitCount, dib.biBitCount);
  EXPECT_EQ(d.biCompression, dib.biCompression);
  EXPECT_EQ(d.biSizeImage, dib.biSizeImage);
  EXPECT_EQ(d.biXPelsPerMeter, dib.biXPelsPerMeter);
  EXPECT_EQ(d.biYPelsPerMeter, dib.biYPelsPerMeter);
  EXPECT_EQ(d.biClrUsed, dib.biClrUsed);
  EXPECT_EQ(d.biClrImportant, dib.biClrImportant);

  // The header is packed: its fields are compared as values, not bound to references.
  const METAHEADER m = ReadMetaHeader(metaBytes.data());
  // EXPECT_EQ takes its arguments by reference, and the unary plus gives it a temporary copy
  // instead of the field. mtSize, for example, starts at offset 6, which is not a multiple of its
  // four bytes.
  EXPECT_EQ(+m.mtType, +meta.mtType);
  EXPECT_EQ(+m.mtHeaderSize, +meta.mtHeaderSize);
  EXPECT_EQ(+m.mtVersion, +meta.mtVersion);
  EXPECT_EQ(+m.mtSize, +meta.mtSize);
  EXPECT_EQ(+m.mtNoObjects, +meta.mtNoObjects);
  EXPECT_EQ(+m.mtMaxRecord, +meta.mtMaxRecord);
  EXPECT_EQ(+m.mtNoParameters, +meta.mtNoParameters);
}

}  // namespace
}  // namespace foundation
