/*
 * Bridges the drawing stream and the colour records to the 3D scene code. Symbol records are read
 * through a block reader that tolerates lengths other than expected, colours are reduced to four
 * bytes for materials, and a port class forwards chunk reads, writes and shared references to the
 * drawing stream. Both sides therefore use one reference table. Shared fallback outline and fills
 * complete it.
 */
#include "renderlib/scenestream.h"

#include <cstring>

#include "foundation/bytestream.h"
#include "graphics/attrstream.h"
#include "scene3d/material.h"
#include "stream/drawingstream.h"

namespace renderlib {

// With count 2, a block of length 6 fills the buffer and skips 4 bytes; a block of length 1 leaves
// the buffer alone and skips 1. Without skipRest the remainder is still in the stream for the
// caller.
int16_t ReadSizedBlock(void* buffer, uint32_t count, bool skipRest,
                       stream::CDrawingStream& stream) {
  uint8_t length[4];
  if (!stream.Read(length, 4)) return 0;
  uint32_t left = foundation::Le32(length);
  int16_t result = 1;
  if (left != 0 && left >= count) {
    result = stream.Read(buffer, count);
    if (result) left -= count;
  }
  if (result && skipRest && left != 0) result = stream.Skip(left);
  return result;
}

uint8_t* UnpackColorEntry(const graphics::ColorSpec& colour, uint8_t out[4]) {
  const graphics::RgbColor rgb = graphics::ColorToRGB(colour);
  out[0] = rgb.red;
  out[1] = rgb.green;
  out[2] = rgb.blue;
  out[3] = static_cast<uint8_t>(colour.idWord & 0xFF);
  return out;
}

// Red 0x12, green 0x34, blue 0x56 and an identity byte 0x07 give 0x07563412.
uint32_t PackColorEntry(const graphics::ColorSpec& colour) {
  uint8_t bytes[4];
  return foundation::Le32(UnpackColorEntry(colour, bytes));
}

void StoreMaterialColour(uint32_t colourBytes, scene3d::C3DSpecularMaterial& material) {
  // SetReflectanceBytes recomputes the derived colours.
  material.SetReflectanceBytes(
      {static_cast<uint8_t>(colourBytes), static_cast<uint8_t>(colourBytes >> 8),
       static_cast<uint8_t>(colourBytes >> 16), static_cast<uint8_t>(colourBytes >> 24)});
}

bool WriteSceneColorSpec(scene3d::C3DChunkStream& stream, const graphics::ColorSpec& colour) {
  foundation::ByteWriter out;
  graphics::WriteColorSpec(out, colour);
  return stream.Port().Write(out.Bytes().data(), out.Size());
}

// The first byte holds the flags that decide how many value bytes follow, so the head is read
// alone. More than 4 would overrun the 8-byte buffer and is refused before reading.
bool ReadSceneColorSpec(scene3d::C3DChunkStream& stream, graphics::ColorSpec& colour) {
  uint8_t bytes[8] = {};
  if (!stream.Port().Read(bytes, 4)) return false;
  graphics::ColorSpec head;
  head.flags = bytes[0];
  const uint16_t valueSize = graphics::GetColorValueSize(head);
  if (valueSize > 4 || (valueSize && !stream.Port().Read(bytes + 4, valueSize))) return false;
  foundation::ByteReader in(bytes, 4u + valueSize);
  return graphics::ReadColorSpec(in, colour);
}

bool CDrawingSceneStream::Read(void* buffer, uint32_t length) {
  return m_stream.Read(buffer, length) != 0;
}

bool CDrawingSceneStream::Write(const void* buffer, uint32_t length) {
  return m_stream.Write(buffer, length) != 0;
}

// Looks ahead without consuming; TakeBlock is the one that advances.
const uint8_t* CDrawingSceneStream::ReadBlock(uint16_t n) {
  return m_stream.PeekBlock(n);
}

const uint8_t* CDrawingSceneStream::TakeBlock(uint16_t n) {
  return m_stream.ReadBlock(n);
}

int32_t CDrawingSceneStream::AddReference(uint32_t tag, const foundation::CSharedObject* object) {
  return m_stream.AddReference(object, tag);
}

bool CDrawingSceneStream::StoreReference(int32_t number, uint32_t tag,
                                         foundation::CSharedObject* object) {
  return m_stream.StoreReference(number, object, tag) != 0;
}

scene3d::SceneStreamReference CDrawingSceneStream::GetReference(int32_t number) const {
  const stream::StreamReference found = m_stream.GetTaggedReference(number);
  // An object still being read would come to contain itself.
  if (found.open) return {};
  return {found.tag, found.object};
}

}  // namespace renderlib

namespace renderlib {

// Built on first use and shared by all callers, who must clone it to own one.
const graphics::CLineFill* NoOutline() {
  static const graphics::CInvisibleLineFill none;
  return &none;
}

const graphics::CInteriorFill* NoFill() {
  static const graphics::CInvisibleFill none;
  return &none;
}

const graphics::CInteriorFill* BlackFill() {
  static const graphics::CSolidFill black(graphics::MakeRgbColor(0, 0, 0));
  return &black;
}

}  // namespace renderlib
