/*
 * Copies a picture frame and moves it to and from the chunk stream. Write and Read mirror each
 * other: a header, four fields, then the pixel rows from the last to the first, so a change to the
 * layout must be made in both. Read checks the sizes, gathers the rows in memory, and only then
 * makes a frame and fills it. The image's own frame is replaced as the last step, so a failed read
 * leaves the old one in place.
 */
#include "scene3d/sceneimage.h"

#include <cstring>
#include <vector>

#include "foundation/alloc.h"
#include "scene3d/chunkstream.h"

namespace scene3d {

C3DImage::C3DImage(const C3DImage& other) : C3DNamedObject(other) {
  imaging::FrameHeader* source = other.m_frame.get();
  if (!source) return;
  imaging::FramePtr copy =
      imaging::CreateFrame(imaging::GetFrameType(source), imaging::GetFrameWidth(source),
                           imaging::GetFrameHeight(source), imaging::GetFrameResolution(source));
  // Without a frame the copy still keeps the name taken over by the base constructor.
  if (!copy) return;
  for (int32_t row = imaging::GetFrameHeight(source) - 1; row >= 0; --row) {
    (void)imaging::CopyFrameRow(source, copy.get(), row);
  }
  m_frame = std::move(copy);
}

C3DImage::~C3DImage() = default;

C3DImage* C3DImage::Clone() const {
  // The caller owns the released object.
  return foundation::TryNew<C3DImage>(*this).release();
}

bool C3DImage::Write(C3DChunkStream& stream) const {
  imaging::FrameHeader* frame = m_frame.get();
  if (!frame) return false;
  const int32_t rowBytes = imaging::GetFrameBytesPerRow(frame);
  const int32_t height = imaging::GetFrameHeight(frame);
  const int32_t width = imaging::GetFrameWidth(frame);
  // 14 is the fields ahead of the rows: 2 bytes of type and three longs of 4. With 12 bytes per
  // row and 10 rows the size is 14 + 120 = 134.
  const uint32_t size = 14u + static_cast<uint32_t>(rowBytes) * static_cast<uint32_t>(height);
  if (!stream.WriteChunkHeader(SCENETYPE_IMAGE, size) ||
      !stream.WriteShort(static_cast<uint16_t>(imaging::GetFrameType(frame))) ||
      !stream.WriteLong(static_cast<uint32_t>(width)) ||
      !stream.WriteLong(static_cast<uint32_t>(height)) || !stream.WriteLong(0)) {
    return false;
  }
  for (int32_t row = height - 1; row >= 0; --row) {
    // The rows are only read here, so the line is not loaded as changed.
    const uint8_t* bytes = imaging::LoadFrameLine(frame, 0, row, false);
    if (!stream.Port().Write(bytes, static_cast<uint32_t>(rowBytes))) return false;
  }
  return stream.EndWriteChunk(SCENETYPE_IMAGE);
}

bool C3DImage::Read(C3DChunkStream& stream) {
  uint32_t type;
  uint32_t value;
  int16_t frameType;
  int32_t width;
  int32_t height;
  int32_t resolution;
  if (!stream.ReadChunkHeader(type, value) || !stream.ReadShort(frameType) ||
      !stream.ReadLong(width) || !stream.ReadLong(height) || !stream.ReadLong(resolution)) {
    return false;
  }
  // The sizes come from someone else's drawing: they are checked before any frame is made.
  if (frameType < imaging::FRAMETYPE_MONO || frameType > imaging::FRAMETYPE_CMYK || width < 1 ||
      width > kMaxSide || height < 1 || height > kMaxSide) {
    return false;
  }
  const int32_t rowBytes = imaging::FrameBytesPerRowFor(frameType, width);
  // The sum is made in 64 bits, so a large product cannot wrap round to match a small header
  // value.
  if (rowBytes <= 0 ||
      value != 14u + static_cast<uint64_t>(rowBytes) * static_cast<uint32_t>(height)) {
    return false;
  }
  // The rows are taken from the stream before a frame is made for them, in pieces, so that
  // sizes the stream does not back allocate no more than the bytes it holds.
  const uint64_t total = static_cast<uint64_t>(rowBytes) * static_cast<uint32_t>(height);
  std::vector<uint8_t> rows;
  constexpr uint64_t kPiece = 65536;
  for (uint64_t done = 0; done < total;) {
    // A total of 150000 bytes is read as 65536, 65536 and 18928.
    const uint64_t n = total - done < kPiece ? total - done : kPiece;
    if (!foundation::TryAllocate([&] { rows.resize(static_cast<size_t>(done + n)); }) ||
        !stream.Port().Read(rows.data() + done, static_cast<uint32_t>(n))) {
      return false;
    }
    done += n;
  }
  imaging::FramePtr frame = imaging::CreateFrame(frameType, width, height, resolution);
  if (!frame) return false;
  // k counts rows in stream order while row runs down: with height 3, stream rows 0, 1, 2 fill
  // frame rows 2, 1, 0.
  for (int32_t row = height - 1, k = 0; row >= 0; --row, ++k) {
    // Rows filled here are written: they must count as changed, or a cached frame drops them.
    uint8_t* bytes = imaging::LoadFrameLine(frame.get(), 0, row, true);
    std::memcpy(bytes, rows.data() + static_cast<size_t>(k) * static_cast<size_t>(rowBytes),
                static_cast<size_t>(rowBytes));
  }
  // Damage is tested after the last row is loaded, so that trouble during the filling also fails
  // the read.
  if (imaging::IsFrameDamaged(frame.get()) || !stream.EndReadChunk(value)) return false;
  m_frame = std::move(frame);
  return true;
}

C3DNamedObject* CreateImage() {
  return foundation::TryNew<C3DImage>().release();
}

}  // namespace scene3d
