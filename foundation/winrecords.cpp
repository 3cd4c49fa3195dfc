/*
 * Converts three Windows structures to and from byte records of fixed size. Each reader takes its
 * fields through a bounded ByteReader, and each writer puts them through a FieldPutter that
 * advances as it writes. The order of the calls is the stored layout, so a reader and its writer
 * must list the same fields with the same widths.
 */
#include "foundation/winrecords.h"

#include <cstring>

#include "foundation/byteorder.h"
#include "foundation/bytestream.h"

namespace foundation {

namespace {

// Puts fields one after another at a fixed place; the records have fixed sizes.
class FieldPutter {
 public:
  // Holds a bare pointer without a length: the caller provides room for the whole record.
  explicit FieldPutter(uint8_t* bytes) : m_at(bytes) {}
  void U8(uint8_t v) { *m_at++ = v; }
  void U16(uint16_t v) {
    PutLe16(m_at, v);
    m_at += 2;
  }
  void U32(uint32_t v) {
    PutLe32(m_at, v);
    m_at += 4;
  }
  void Bytes(const void* from, uint32_t count) {
    std::memcpy(m_at, from, count);
    m_at += count;
  }

 private:
  uint8_t* m_at;
};

}  // namespace

// Five 16-bit fields, eight single bytes and the 32-byte face name make 10 + 8 + 32 = 50 bytes.
LOGFONT ReadLogFont(const uint8_t* bytes) {
  ByteReader r(bytes, kLogFontSize);
  LOGFONT f{};
  f.lfHeight = r.ReadI16();
  f.lfWidth = r.ReadI16();
  f.lfEscapement = r.ReadI16();
  f.lfOrientation = r.ReadI16();
  f.lfWeight = r.ReadI16();
  f.lfItalic = r.ReadU8();
  f.lfUnderline = r.ReadU8();
  f.lfStrikeOut = r.ReadU8();
  f.lfCharSet = r.ReadU8();
  f.lfOutPrecision = r.ReadU8();
  f.lfClipPrecision = r.ReadU8();
  f.lfQuality = r.ReadU8();
  f.lfPitchAndFamily = r.ReadU8();
  (void)r.ReadBytes(reinterpret_cast<uint8_t*>(f.lfFaceName), LF_FACESIZE);
  return f;
}

void WriteLogFont(const LOGFONT& font, uint8_t* bytes) {
  FieldPutter w(bytes);
  // The casts keep the bits of signed values: a height of -12 is stored as F4 FF and ReadI16 gives
  // -12 again.
  w.U16(uint16_t(font.lfHeight));
  w.U16(uint16_t(font.lfWidth));
  w.U16(uint16_t(font.lfEscapement));
  w.U16(uint16_t(font.lfOrientation));
  w.U16(uint16_t(font.lfWeight));
  w.U8(font.lfItalic);
  w.U8(font.lfUnderline);
  w.U8(font.lfStrikeOut);
  w.U8(font.lfCharSet);
  w.U8(font.lfOutPrecision);
  w.U8(font.lfClipPrecision);
  w.U8(font.lfQuality);
  w.U8(font.lfPitchAndFamily);
  w.Bytes(font.lfFaceName, LF_FACESIZE);
}

// Nine 32-bit fields and two 16-bit ones make 36 + 4 = 40 bytes. Width, height and the two
// resolutions are signed, so a negative height survives the round trip.
BITMAPINFOHEADER ReadBitmapInfoHeader(const uint8_t* bytes) {
  ByteReader r(bytes, kBitmapInfoHeaderSize);
  BITMAPINFOHEADER h{};
  h.biSize = r.ReadU32();
  h.biWidth = r.ReadI32();
  h.biHeight = r.ReadI32();
  h.biPlanes = r.ReadU16();
  h.biBitCount = r.ReadU16();
  h.biCompression = r.ReadU32();
  h.biSizeImage = r.ReadU32();
  h.biXPelsPerMeter = r.ReadI32();
  h.biYPelsPerMeter = r.ReadI32();
  h.biClrUsed = r.ReadU32();
  h.biClrImportant = r.ReadU32();
  return h;
}

void WriteBitmapInfoHeader(const BITMAPINFOHEADER& header, uint8_t* bytes) {
  FieldPutter w(bytes);
  w.U32(header.biSize);
  w.U32(uint32_t(header.biWidth));
  w.U32(uint32_t(header.biHeight));
  w.U16(header.biPlanes);
  w.U16(header.biBitCount);
  w.U32(header.biCompression);
  w.U32(header.biSizeImage);
  w.U32(uint32_t(header.biXPelsPerMeter));
  w.U32(uint32_t(header.biYPelsPerMeter));
  w.U32(header.biClrUsed);
  w.U32(header.biClrImportant);
}

// The 32-bit mtSize starts at offset 6, after three 16-bit fields, which is not a multiple of 4.
// Copying the bytes over a structure with padding there would shift every later field.
METAHEADER ReadMetaHeader(const uint8_t* bytes) {
  ByteReader r(bytes, kMetaHeaderSize);
  METAHEADER h{};
  h.mtType = r.ReadU16();
  h.mtHeaderSize = r.ReadU16();
  h.mtVersion = r.ReadU16();
  h.mtSize = r.ReadU32();
  h.mtNoObjects = r.ReadU16();
  h.mtMaxRecord = r.ReadU32();
  h.mtNoParameters = r.ReadU16();
  return h;
}

void WriteMetaHeader(const METAHEADER& header, uint8_t* bytes) {
  FieldPutter w(bytes);
  w.U16(header.mtType);
  w.U16(header.mtHeaderSize);
  w.U16(header.mtVersion);
  w.U32(header.mtSize);
  w.U16(header.mtNoObjects);
  w.U32(header.mtMaxRecord);
  w.U16(header.mtNoParameters);
}

}  // namespace foundation
