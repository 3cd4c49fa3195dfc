// The scene image: a scene object that owns one frame of the frame store, a picture of one
// depth and size that travels in the chunk stream with its pixel rows (last row first). The
// raster modes draw their rows through one.
#pragma once

#include <cstdint>

#include "imaging/framestore.h"
#include "scene3d/sceneobject.h"

namespace scene3d {

class C3DImage final : public C3DNamedObject {
 public:
  // The sizes a stored image may have; larger ones are refused before anything is made.
  static constexpr int32_t kMaxSide = 32767;

  C3DImage() = default;
  // The name and a frame of its own with the same rows; without memory no frame.
  C3DImage(const C3DImage& other);
  C3DImage& operator=(const C3DImage&) = delete;
  ~C3DImage() override;

  C3DImage* Clone() const override;
  // Header (4880, 14 + row bytes x height), the frame type (16-bit), width, height and 0
  // (32-bit each), then the rows from the last to the first. A type outside 0 to 4, a side
  // outside 1 to kMaxSide, or a frame the store cannot make fails the read, as does a header
  // whose value does not match the sizes.
  [[nodiscard]] bool Read(C3DChunkStream& stream) override;
  // False for an image without a frame: it has no stream form.
  [[nodiscard]] bool Write(C3DChunkStream& stream) const override;
  uint32_t GetTypeId() const override { return SCENETYPE_IMAGE; }

  imaging::FrameHeader* GetFrame() const { return m_frame.get(); }
  // Takes the frame (null frees the one held).
  void SetFrame(imaging::FramePtr frame) { m_frame = std::move(frame); }
  imaging::FramePtr TakeFrame() { return std::move(m_frame); }

 private:
  imaging::FramePtr m_frame;
};

C3DNamedObject* CreateImage();

}  // namespace scene3d
