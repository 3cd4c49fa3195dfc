/*
 * Turns DIB images, frames and raster records into stream bodies and back, and hands graphics a
 * table of functions that does so by image kind. For each kind the size function, the writer and
 * the reader must agree on the fields and their order, so a change to one needs the same change in
 * the other two. Control comes in through CodecSize, CodecWrite and CodecRead, which choose the
 * record type from the kind. The readers check the fields against each other and against the bytes
 * left, build the record apart and hand it over last, so a failed read leaves the target record
 * empty.
 */
#include "imaging/imagestream.h"

#include <algorithm>
#include <cstdint>

#include "foundation/alloc.h"
#include "graphics/attrstream.h"

namespace imaging {

using foundation::ByteReader;
using foundation::ByteWriter;

namespace {

// Width, height, image size and the two resolutions take 20 bytes, and four 16-bit fields the
// other 8.
constexpr uint32_t kDibFieldBytes = 28;
// Five 32-bit fields, the leading byte count among them, and two 16-bit ones: the type and the
// colour count.
constexpr uint32_t kFrameFieldBytes = 24;
// Five 32-bit fields, the byte count and the background among them, and two single bytes. The
// older form, which has no background, is 4 bytes shorter.
constexpr uint32_t kRasterFieldBytes = 22;
// The block's own count (2), the last colour (3) and its index (2); 3 bytes for each entry follow.
constexpr uint32_t kColorTableFixedBytes = 7;

// With other bit counts no colours go to the stream, even if the record holds some.
uint16_t DibTableSize(uint16_t bitCount) {
  return bitCount == 1 ? 2 : bitCount == 4 ? 16 : bitCount == 8 ? 256 : 0;
}

// The pixel bytes a DIB's fields announce: the image size, or the padded rows when it is
// 0; -1 for fields that announce no image at all, or more bytes than 64 bits count.
int64_t DibPixelBytes(int32_t width, int32_t height, uint16_t bitCount, uint32_t imageSize) {
  // A size that is given wins over the dimensions, so a negative height passes here as long as the
  // size is set.
  if (imageSize) return imageSize;
  if (width < 0 || height < 0) return -1;
  // Rows are padded to 32 bits: 10 pixels of 24 bits are 240 bits, (240 + 31) / 32 gives 8 words,
  // so 32 bytes. A 16-bit count times a 31-bit width cannot overflow 64 bits.
  const int64_t row = (int64_t{bitCount} * width + 31) / 32 * 4;
  // Testing the height first keeps the division from meeting zero; a height of 0 simply gives 0
  // bytes.
  if (height > 0 && row > INT64_MAX / height) return -1;
  return row * height;
}

bool FrameHasTable(const FrameImage& image) {
  return GetFrameColorTable(image.frame.get()) != nullptr;
}

// The count stands here a second time, after the one among the frame's fields, and
// ReadFrameImageBody refuses a body where the two differ. Both are cut to 256.
void WriteColorTableBlock(ByteWriter& out, const FrameColorTable& table) {
  const uint16_t count = std::min<uint16_t>(table.count, 256);
  out.WriteU16(count);
  out.WriteBytes(table.last, 3);
  out.WriteU16(table.lastIndex);
  for (uint16_t i = 0; i < count; ++i) out.WriteBytes(table.entries[i], 3);
}

}  // namespace

// Colours missing from the record are counted as default ones, just as WriteDibImageBody writes
// them. Each is measured singly because colour records differ in length.
uint32_t GetDibImageStreamSize(const DibImage& dib) {
  uint32_t size = kDibFieldBytes;
  const uint16_t table = DibTableSize(dib.bitCount);
  for (uint16_t i = 0; i < table; ++i) {
    size += graphics::GetColorSpecStreamSize(i < dib.colors.size() ? dib.colors[i]
                                                                   : graphics::ColorSpec{});
  }
  const int64_t pixels = DibPixelBytes(dib.width, dib.height, dib.bitCount, dib.imageSize);
  // Fields that announce no image give -1, which counts as no pixel bytes here and in the writer.
  return size + uint32_t(std::max<int64_t>(pixels, 0));
}

void WriteDibImageBody(ByteWriter& out, const DibImage& dib) {
  out.WriteI32(dib.width);
  out.WriteI32(dib.height);
  out.WriteU16(dib.bitCount);
  out.WriteU16(dib.compression);
  out.WriteU32(dib.imageSize);
  out.WriteI32(dib.xPelsPerMetre);
  out.WriteI32(dib.yPelsPerMetre);
  out.WriteU16(dib.colorsUsed);
  out.WriteU16(dib.colorsImportant);
  const uint16_t table = DibTableSize(dib.bitCount);
  for (uint16_t i = 0; i < table; ++i)
    graphics::WriteColorSpec(out, i < dib.colors.size() ? dib.colors[i] : graphics::ColorSpec{});
  // An image whose bits fall short of its fields is written with zero bytes in their place,
  // so that the body keeps the size its fields announce.
  const int64_t pixels =
      std::max<int64_t>(DibPixelBytes(dib.width, dib.height, dib.bitCount, dib.imageSize), 0);
  // Bits beyond the announced size are left out: with 100 bytes announced and 120 held, 100 are
  // written.
  const uint32_t have = uint32_t(std::min<int64_t>(pixels, int64_t(dib.bits.size())));
  out.WriteBytes(dib.bits.data(), have);
  for (int64_t i = have; i < pixels; ++i) out.WriteU8(0);
}

bool ReadDibImageBody(ByteReader& in, DibImage& dib) {
  dib = DibImage();
  // Filled apart from dib and moved there at the end, so that a failure at any point leaves the
  // empty image set above.
  DibImage read;
  read.width = in.ReadI32();
  read.height = in.ReadI32();
  read.bitCount = in.ReadU16();
  read.compression = in.ReadU16();
  read.imageSize = in.ReadU32();
  read.xPelsPerMetre = in.ReadI32();
  read.yPelsPerMetre = in.ReadI32();
  read.colorsUsed = in.ReadU16();
  read.colorsImportant = in.ReadU16();
  if (!in.Ok()) return false;
  const uint16_t table = DibTableSize(read.bitCount);
  const int64_t pixels = DibPixelBytes(read.width, read.height, read.bitCount, read.imageSize);
  // The colour records take 4 bytes each at least (a colour of no model carries no value);
  // nothing is made for what is not there.
  if (pixels < 0 || in.Remaining() < uint64_t{table} * 4 + uint64_t(pixels) ||
      !foundation::TryResize(read.colors, table)) {
    in.Fail();
    return false;
  }
  for (graphics::ColorSpec& color : read.colors) {
    if (!graphics::ReadColorSpec(in, color)) return false;
  }
  // The bytes left are checked again because the colour records may have taken more than the 4
  // bytes each that the first check allowed for.
  if (in.Remaining() < uint64_t(pixels) || !foundation::TryResize(read.bits, size_t(pixels)) ||
      (pixels > 0 && !in.ReadBytes(read.bits.data(), uint32_t(pixels)))) {
    in.Fail();
    return false;
  }
  dib = std::move(read);
  return true;
}

namespace {

// The number of colours of the frame's table that the body carries; 0 for none.
uint16_t TableCount(const FrameImage& image) {
  return FrameHasTable(image)
             ? std::min<uint16_t>(GetFrameColorTable(image.frame.get())->count, 256)
             : 0;
}

}  // namespace

uint32_t GetFrameImageStreamSize(const FrameImage& image) {
  // The same test as in WriteFrameImageBody, whose short form is the zero byte count alone.
  if (!image.frame || image.totalBytes <= 0) return 4;
  const uint32_t rows = uint32_t(GetFrameHeight(image.frame.get())) *
                        uint32_t(GetFrameBytesPerRow(image.frame.get()));
  const uint16_t count = TableCount(image);
  // The table block counts only when there are colours: 256 of them add 7 + 768 = 775 bytes.
  return kFrameFieldBytes + rows + (count ? kColorTableFixedBytes + 3u * count : 0);
}

// A false result can come after bytes have already gone to out, so the caller must not keep what
// was written.
bool WriteFrameImageBody(ByteWriter& out, const FrameImage& image) {
  if (!image.frame || image.totalBytes <= 0) {
    out.WriteU32(0);
    return true;
  }
  FrameHeader* frame = image.frame.get();
  // A frame that lost a row is not stored as though it were whole.
  if (IsFrameDamaged(frame)) return false;
  const int32_t height = GetFrameHeight(frame);
  const int32_t bytesPerRow = GetFrameBytesPerRow(frame);
  out.WriteU32(uint32_t(height) * uint32_t(bytesPerRow));
  out.WriteI32(GetFrameWidth(frame));
  out.WriteI32(height);
  out.WriteI16(GetFrameType(frame));
  out.WriteI32(bytesPerRow);
  out.WriteI32(GetFrameResolution(frame));
  const uint16_t count = TableCount(image);
  out.WriteU16(count);
  if (count) WriteColorTableBlock(out, *GetFrameColorTable(frame));
  // Row height - 1 goes out first. ReadFrameImageBody has to run the same way, or the picture
  // comes back upside down.
  for (int32_t y = height - 1; y >= 0; --y)
    out.WriteBytes(LoadFrameLine(frame, 0, y, false), uint32_t(bytesPerRow));
  // Asked again because a row may be lost while the loop above loads it.
  return !IsFrameDamaged(frame);
}

bool ReadFrameImageBody(ByteReader& in, FrameImage& image) {
  image = FrameImage();
  const uint32_t total = in.ReadU32();
  if (!in.Ok()) return false;
  // A zero count is a valid body: the result is true and image stays empty.
  if (total == 0) return true;
  const int32_t width = in.ReadI32();
  const int32_t height = in.ReadI32();
  const int16_t depthType = in.ReadI16();
  const int32_t bytesPerRow = in.ReadI32();
  const int32_t resolution = in.ReadI32();
  const uint16_t count = in.ReadU16();
  // Kept in 64 bits so that adding total in the check below cannot wrap. For 16 colours it is 7 +
  // 48 = 55.
  const uint64_t tableBytes = count ? kColorTableFixedBytes + 3ull * count : 0;
  // The rows must be what the fields say and lie in the body before a frame is made, and
  // their size must be the width's: the frame is made for the width.
  if (!in.Ok() || count > 256 || height <= 0 || bytesPerRow <= 0 ||
      FrameBytesPerRowFor(depthType, width) != bytesPerRow ||
      uint64_t(height) * uint64_t(bytesPerRow) != total || in.Remaining() < tableBytes + total) {
    in.Fail();
    return false;
  }
  FrameColorTablePtr table;
  if (count) {
    table = NewFrameColorTable();
    if (!table) {
      in.Fail();
      return false;
    }
    table->count = in.ReadU16();
    in.ReadBytes(table->last, 3);
    table->lastIndex = in.ReadU16();
    for (uint16_t i = 0; i < count; ++i) in.ReadBytes(table->entries[i], 3);
    // The block's own count must repeat the one from the fields, since that one set how many
    // entries were read.
    if (!in.Ok() || table->count != count) {
      in.Fail();
      return false;
    }
  }
  FramePtr frame = CreateFrame(depthType, width, height, resolution);
  // The frame must have come out with the geometry that was checked, because each row is read
  // straight into it with bytesPerRow bytes.
  if (!frame || GetFrameBytesPerRow(frame.get()) != bytesPerRow ||
      GetFrameWidth(frame.get()) != width || (table && !SetFrameColorTable(frame.get(), *table))) {
    in.Fail();
    return false;
  }
  // The table's lookup cache comes back as it was stored, when it names an entry in use.
  if (table && table->lastIndex < table->count) {
    // The cache is set on the table the frame itself returns, after SetFrameColorTable, so it
    // holds whatever that call did with these fields.
    FrameColorTable* kept = GetFrameColorTable(frame.get());
    std::copy(table->last, table->last + 3, kept->last);
    kept->lastIndex = table->lastIndex;
  }
  for (int32_t y = height - 1; y >= 0; --y) {
    if (!in.ReadBytes(LoadFrameLine(frame.get(), 0, y, true), uint32_t(bytesPerRow))) return false;
  }
  // Rows that went to the scratch row would be missing from the image.
  if (IsFrameDamaged(frame.get())) {
    in.Fail();
    return false;
  }
  // Only a frame with all its rows reaches image; the returns above drop it and leave image empty.
  FillFrameImageFromFrame(std::move(frame), image);
  return true;
}

uint32_t GetRasterRecordStreamSize(const RasterRecord& raster) {
  if (!raster.bitmap || raster.totalBytes <= 0) return 4;
  // The colours take 4 bytes each and have no count of their own on the stream.
  return kRasterFieldBytes + 4u * uint32_t(raster.bitmap->colors.size()) +
         uint32_t(raster.totalBytes);
}

void WriteRasterRecordBody(ByteWriter& out, const RasterRecord& raster) {
  if (!raster.bitmap || raster.totalBytes <= 0) {
    out.WriteU32(0);
    return;
  }
  const RasterBitmap& bitmap = *raster.bitmap;
  out.WriteU32(uint32_t(raster.totalBytes));
  out.WriteI32(raster.width);
  out.WriteI32(raster.height);
  out.WriteU8(raster.planes);
  out.WriteU8(raster.bitsPerPixel);
  out.WriteI32(raster.bytesPerRow);
  out.WriteU32(raster.background);
  for (COLORREF color : bitmap.colors) out.WriteU32(color);
  // Rows shorter than totalBytes are made up with zero bytes, so that the body keeps the length
  // its first field states.
  const uint32_t have = uint32_t(std::min<size_t>(size_t(raster.totalBytes), bitmap.rows.size()));
  out.WriteBytes(bitmap.rows.data(), have);
  for (uint32_t i = have; i < uint32_t(raster.totalBytes); ++i) out.WriteU8(0);
}

bool ReadRasterRecordBody(ByteReader& in, bool olderForm, RasterRecord& raster) {
  raster = RasterRecord();
  const uint32_t total = in.ReadU32();
  if (!in.Ok()) return false;
  if (total == 0) return true;
  const int32_t width = in.ReadI32();
  const int32_t height = in.ReadI32();
  const uint8_t planes = in.ReadU8();
  const uint8_t bitsPerPixel = in.ReadU8();
  const int32_t bytesPerRow = in.ReadI32();
  // The older form has no background field, so white is taken and no bytes are consumed.
  const COLORREF background = olderForm ? COLORREF(0x00FFFFFF) : in.ReadU32();
  // The record is made for its width: rows of another size are refused before it is.
  if (!in.Ok() || height <= 0 ||
      RasterBytesPerRowFor(width, uint8_t(planes & 0x7F), bitsPerPixel) != bytesPerRow ||
      uint64_t(height) * uint64_t(bytesPerRow) != total || in.Remaining() < total) {
    in.Fail();
    return false;
  }
  RasterRecord read;
  // InitRasterRecord works out the row size and total afresh. They must equal the stream's, since
  // total bytes are then read into the buffer it made.
  if (!InitRasterRecord(width, height, planes, bitsPerPixel, read) ||
      read.bytesPerRow != bytesPerRow || read.totalBytes != int32_t(total)) {
    in.Fail();
    return false;
  }
  // The byte is kept as it was read, top bit included, though only its low seven bits went into
  // the row size check.
  read.planes = planes;
  read.background = background;
  // The stream does not say how many colours there are: the number is the size InitRasterRecord
  // gave the table.
  for (COLORREF& color : read.bitmap->colors) color = in.ReadU32();
  if (!in.Ok() || !in.ReadBytes(read.bitmap->rows.data(), total)) {
    in.Fail();
    return false;
  }
  raster = std::move(read);
  return true;
}

namespace {

// Frames and rasters have a 4-byte empty form, but a DIB has none, so a missing one is measured as
// a default DibImage. The kind picks the cast and must therefore be that of the record held.
uint32_t CodecSize(const graphics::ImageRef& ref) {
  if (!ref.image) {
    return ref.kind == graphics::IMAGEKIND_DIB ? GetDibImageStreamSize(DibImage()) : 4;
  }
  switch (ref.kind) {
    case graphics::IMAGEKIND_DIB:
      return GetDibImageStreamSize(static_cast<const DibImage&>(*ref.image));
    case graphics::IMAGEKIND_FRAME:
      return GetFrameImageStreamSize(static_cast<const FrameImage&>(*ref.image));
    case graphics::IMAGEKIND_RASTER:
      return GetRasterRecordStreamSize(static_cast<const RasterRecord&>(*ref.image));
    default:
      return 0;
  }
}

// A reference without its record is written as the empty record of its kind.
bool CodecWrite(ByteWriter& out, const graphics::ImageRef& ref) {
  // The casts below go by ref.kind, so a record of another kind is refused before anything is
  // written.
  if (ref.image && ref.image->Kind() != ref.kind) return false;
  switch (ref.kind) {
    case graphics::IMAGEKIND_DIB: {
      static const DibImage s_empty;
      WriteDibImageBody(out, ref.image ? static_cast<const DibImage&>(*ref.image) : s_empty);
      return true;
    }
    case graphics::IMAGEKIND_FRAME: {
      static const FrameImage s_empty;
      return WriteFrameImageBody(out,
                                 ref.image ? static_cast<const FrameImage&>(*ref.image) : s_empty);
    }
    case graphics::IMAGEKIND_RASTER: {
      static const RasterRecord s_empty;
      WriteRasterRecordBody(out,
                            ref.image ? static_cast<const RasterRecord&>(*ref.image) : s_empty);
      return true;
    }
    default:
      // The older raster form is only ever read.
      return false;
  }
}

// Replaces ref only after the whole body has been read; on failure the new record is dropped and
// ref keeps what it had.
template <class T, class Read>
bool ReadRecord(uint16_t kind, graphics::ImageRef& ref, Read&& read) {
  std::unique_ptr<T> record = foundation::TryNew<T>();
  if (!record || !read(*record)) return false;
  ref = graphics::ImageRef(kind, std::move(record));
  return true;
}

bool CodecRead(ByteReader& in, uint16_t kind, graphics::ImageRef& ref) {
  switch (kind) {
    case graphics::IMAGEKIND_DIB:
      return ReadRecord<DibImage>(kind, ref, [&](DibImage& d) { return ReadDibImageBody(in, d); });
    case graphics::IMAGEKIND_FRAME:
      return ReadRecord<FrameImage>(kind, ref,
                                    [&](FrameImage& f) { return ReadFrameImageBody(in, f); });
    case graphics::IMAGEKIND_RASTER:
    // Both raster forms come back as the current kind, so a record read in the older form is
    // written in the current one afterwards.
    case graphics::IMAGEKIND_RASTER_OLD:
      return ReadRecord<RasterRecord>(graphics::IMAGEKIND_RASTER, ref, [&](RasterRecord& r) {
        return ReadRasterRecordBody(in, kind == graphics::IMAGEKIND_RASTER_OLD, r);
      });
    default:
      return false;
  }
}

constexpr graphics::ImageBodyCodec kCodec = {&CodecSize, &CodecWrite, &CodecRead};

}  // namespace

// graphics is given the address of a table with static lifetime, so it stays valid while the
// program runs.
void InstallImageBodyCodec() {
  graphics::SetImageBodyCodec(&kCodec);
}

}  // namespace imaging
