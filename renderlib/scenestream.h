// What the library's 3D scene code needs of the drawing stream and the colour records: the
// sized block that a scene symbol's records use, the scene chunks carried inside the drawing
// stream (its bytes and its one table of shared objects), and the colour bytes that the
// scene's materials take from a fill's colour.
#pragma once

#include <cstdint>

#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "scene3d/chunkstream.h"
#include "scene3d/streamport.h"

namespace scene3d {
class C3DSpecularMaterial;
}
namespace stream {
class CDrawingStream;
}

namespace renderlib {

// A block behind its own 32-bit length: its first count bytes go into buffer when the block
// holds that many (a shorter block leaves the buffer as it was: the caller's defaults), and
// with skipRest what remains of the block is skipped. 0 when the length, the bytes or the
// skip cannot be read; the stream keeps the error of the read that failed.
[[nodiscard]] int16_t ReadSizedBlock(void* buffer, uint32_t count, bool skipRest,
                                     stream::CDrawingStream& stream);

// The four stored colour bytes of a colour record: its red, green and blue, then the low
// byte of its identity word. Answers out.
uint8_t* UnpackColorEntry(const graphics::ColorSpec& colour, uint8_t out[4]);
// The four bytes (red in the low byte) become the material's reflectance; its derived
// colours follow.
void StoreMaterialColour(uint32_t colourBytes, scene3d::C3DSpecularMaterial& material);
// The bytes of UnpackColorEntry as one 32-bit value, red in the low byte.
uint32_t PackColorEntry(const graphics::ColorSpec& colour);

// A colour record in a scene chunk: 4 bytes, then the value bytes its model has.
[[nodiscard]] bool WriteSceneColorSpec(scene3d::C3DChunkStream& stream,
                                       const graphics::ColorSpec& colour);
[[nodiscard]] bool ReadSceneColorSpec(scene3d::C3DChunkStream& stream, graphics::ColorSpec& colour);

// The scene chunks' view of a drawing stream: its decoded bytes and its reference table,
// whose entries keep the tag they were stored with. Scene objects that carry drawing objects
// reach the drawing stream through it.
class CDrawingSceneStream final : public scene3d::CSceneStreamPort {
 public:
  explicit CDrawingSceneStream(stream::CDrawingStream& stream) : m_stream(stream) {}

  bool Read(void* buffer, uint32_t length) override;
  bool Write(const void* buffer, uint32_t length) override;
  const uint8_t* ReadBlock(uint16_t n) override;
  const uint8_t* TakeBlock(uint16_t n) override;
  int32_t AddReference(uint32_t tag, const foundation::CSharedObject* object) override;
  bool StoreReference(int32_t number, uint32_t tag, foundation::CSharedObject* object) override;
  scene3d::SceneStreamReference GetReference(int32_t number) const override;

  stream::CDrawingStream& Stream() { return m_stream; }

 private:
  stream::CDrawingStream& m_stream;
};

}  // namespace renderlib

namespace renderlib {

// The outline and fills scenes fall back to, whether or not the engine has made its own.
const graphics::CLineFill* NoOutline();
const graphics::CInteriorFill* NoFill();
const graphics::CInteriorFill* BlackFill();

}  // namespace renderlib
