// Image references: an image kind and the image object behind it, which the reference
// owns. The engine draws into and from images through them without knowing the kinds
// (GDI bitmaps, DIB images, image frames, raster records): each kind's object answers
// the kind-independent operations below, and the image services of the imaging library
// supply the kinds other than the GDI bitmap.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "foundation/bytestream.h"
#include "geometry/bounds.h"
#include "graphics/colorrecord.h"
#include "win/gdi.h"

namespace graphics {

class CDCState;
class CRenderContext;
struct DeviceCapsBlock;

enum : uint16_t {
  IMAGEKIND_NONE = 0,
  IMAGEKIND_GDIBITMAP = 1,
  IMAGEKIND_DIB = 2,
  IMAGEKIND_FRAME = 3,
  IMAGEKIND_RASTER_OLD = 4,  // only in stored drawings; read as kind 5
  IMAGEKIND_RASTER = 5,
};

// The buffers image frames are put out through, made on a device's first frame output and
// kept for every later one: a work block and the block of one scaled row, which grows to
// the widest row put out.
struct FrameOutputBuffers {
  bool ready = false;
  // GDI reduces the 24-bit rows to the device's colours (a printer with
  // UseGDIForBLTPrinting, or a device of no more than 256 colours).
  bool gdiReduces = false;
  std::vector<uint8_t> work;
  std::vector<uint8_t> row;
  // The colour map of the device's DC, which the image services make on the first output
  // and release through their own call when the buffers are freed.
  void* colorMap = nullptr;
  void (*releaseColorMap)(void*) = nullptr;
};
inline constexpr size_t kFrameBlockBytes = 65536;
// Makes the two blocks when they are not ready; false (nothing kept) when memory runs out.
[[nodiscard]] bool EnsureFrameOutputBuffers(HDC hdc, FrameOutputBuffers& buffers);
void FreeFrameOutputBuffers(FrameOutputBuffers& buffers);
// The buffers of callers that draw frames without a device of their own.
FrameOutputBuffers& SharedFrameOutputBuffers();

// Where an image is put out: a GDI device's DC with its state, its capabilities, the
// context it draws for (its device clip, progress callback) and its frame output buffers.
struct ImageOutput {
  HDC hdc = 0;
  CDCState* state = nullptr;
  const DeviceCapsBlock* caps = nullptr;
  CRenderContext* context = nullptr;
  FrameOutputBuffers* buffers = nullptr;
};

// The object of one image kind. Every kind begins with its width and height. Points and
// rectangles count y from the top of the image whatever the rows' order; rectangles are
// inclusive and, for FillRect and InvertRect, already clipped to the image.
class CImageObject {
 public:
  virtual ~CImageObject() = default;

  virtual uint16_t Kind() const = 0;
  // A deep copy; null when memory runs out.
  [[nodiscard]] virtual std::unique_ptr<CImageObject> Clone() const = 0;
  // The other image is of the same kind.
  virtual bool Equals(const CImageObject& other) const = 0;

  // White outside the image or without data.
  virtual ColorSpec GetPixel(geometry::PointL point) const;
  // The colour a device shows of the pixel when it draws the image: GetPixel's, except where
  // a kind reads pixels otherwise than it shows them (a one-bit DIB shows its table's
  // colours).
  virtual ColorSpec ShownPixel(geometry::PointL point) const { return GetPixel(point); }
  virtual void SetPixel(geometry::PointL point, const ColorSpec& color);
  virtual void FillRect(const geometry::BoundsL& rect, const ColorSpec& color);
  virtual void InvertRect(const geometry::BoundsL& rect);
  virtual bool IsTransparentAt(geometry::PointL point) const;
  virtual uint8_t Planes() const { return 1; }
  // Dots per inch the image keeps of its own; 0 for none.
  virtual int32_t Resolution() const { return 0; }
  virtual uint8_t BitCount() const { return 0; }
  bool IsOneBit() const { return Planes() == 1 && BitCount() == 1; }

  // The image drawn at its own size from a source point, or a source rectangle stretched,
  // into a device rectangle with a raster operation; nonzero on success.
  virtual int16_t Draw(const ImageOutput& out, const geometry::BoundsL& dest,
                       geometry::PointL source, DWORD rop) const;
  virtual int16_t Stretch(const ImageOutput& out, const geometry::BoundsL& dest,
                          const geometry::BoundsL& source, DWORD rop) const;
  // A brush that tiles the image (BS_PATTERN or BS_DIBPATTERN, or BS_SOLID when the image
  // has one colour); false when the kind has none. The state's colours may be set for
  // monochrome patterns.
  virtual bool PatternBrush(LOGBRUSH& brush, CDCState& state) const;
  // A new monochrome bitmap of a one-bit image; 0 for others.
  virtual HBITMAP MakeMonoBitmap() const { return 0; }

  int32_t width = 0;
  int32_t height = 0;

 protected:
  CImageObject() = default;
  // Records of value kinds copy and move their fields; Clone is the deep copy.
  CImageObject(const CImageObject&) = default;
  CImageObject& operator=(const CImageObject&) = default;
};

// The reference owns its object; copies are deep (a copy whose object cannot be made
// has none), moves hand the object over.
struct ImageRef {
  uint16_t kind = IMAGEKIND_NONE;
  std::unique_ptr<CImageObject> image;

  ImageRef() = default;
  ImageRef(uint16_t k, std::unique_ptr<CImageObject> object) : kind(k), image(std::move(object)) {}
  ImageRef(const ImageRef& other)
      : kind(other.kind), image(other.image ? other.image->Clone() : nullptr) {}
  ImageRef& operator=(const ImageRef& other);
  ImageRef(ImageRef&&) noexcept = default;
  ImageRef& operator=(ImageRef&&) noexcept = default;
};

// A reference of the object's kind; a null object gives an empty reference.
ImageRef MakeImageRef(std::unique_ptr<CImageObject> object);
// Releases what the reference holds; it is then of kind none without an image.
void InitImageRef(ImageRef& ref);
// Frees the object: the reference keeps its kind with no image.
void ReleaseImageRef(ImageRef& ref);
// The target takes the source's kind and, with move, its object (the source keeps its kind
// without one), else a deep copy (none when memory runs out). What the target held before is
// released. Returns the target.
ImageRef& SetImageRef(ImageRef& source, bool move, ImageRef& target);
// InitImageRef on the target, then a deep copy of the source.
void CopyImageRef(const ImageRef& source, ImageRef& target);
// The planes (kinds 1 and 5; 1 for the others) and bits per pixel of the image; 0 bits without
// an image.
uint8_t GetImagePlanes(const ImageRef& ref);
uint8_t GetImageBitCount(const ImageRef& ref);
// Only raster records have transparent pixels.
bool IsImageTransparentAt(geometry::PointL point, const ImageRef& ref);
// Different kinds are unequal; when either holds no image the two are equal.
bool ImageRefsEqual(const ImageRef& a, const ImageRef& b);
// Of kinds 1, 2, 3 and 5; 0 for any other kind or without an image.
int32_t GetImageRefWidth(const ImageRef& ref);
int32_t GetImageRefHeight(const ImageRef& ref);
// 0 <= x <= width and 0 <= y <= height, both ends included.
int16_t PointInImage(geometry::PointL point, const ImageRef& ref);
// Intersects the rectangle with (0, 0, width, height) in place; nonzero when they meet.
int16_t ClipRectToImage(geometry::BoundsL& rect, const ImageRef& ref);
void FillImageRect(ImageRef& ref, const ColorSpec& color, const geometry::BoundsL& rect);
void InvertImageRect(ImageRef& ref, const geometry::BoundsL& rect);
ColorSpec GetImagePixel(geometry::PointL point, const ImageRef& ref);
void SetImagePixel(geometry::PointL point, const ColorSpec& color, ImageRef& ref);
bool IsOneBitImage(const ImageRef& ref);

// The stream form of a reference: its kind, then the record of a kind that has one (DIB
// images, frames, raster records; the older raster form 4 is read as kind 5). The records
// are the image services'; they install their codec here, and without it a reference of
// those kinds is neither read nor written (the reader refuses its body).
struct ImageBodyCodec {
  // The bytes of the record of ref's kind.
  uint32_t (*size)(const ImageRef& ref);
  // The record after the kind word; false when it cannot be written.
  bool (*write)(foundation::ByteWriter& out, const ImageRef& ref);
  // A new record of the kind read into ref; false, ref empty, on a short or bad body.
  bool (*read)(foundation::ByteReader& in, uint16_t kind, ImageRef& ref);
};
void SetImageBodyCodec(const ImageBodyCodec* codec);
const ImageBodyCodec* GetImageBodyCodec();
// Whether the kind carries a record in the stream.
constexpr bool ImageKindHasBody(uint16_t kind) {
  return kind == IMAGEKIND_DIB || kind == IMAGEKIND_FRAME || kind == IMAGEKIND_RASTER_OLD ||
         kind == IMAGEKIND_RASTER;
}
uint32_t GetImageRefStreamSize(const ImageRef& ref);
[[nodiscard]] bool WriteImageRefBody(foundation::ByteWriter& out, const ImageRef& ref);
// Empties ref first; other kinds than those with a record are kept with no image.
[[nodiscard]] bool ReadImageRefBody(foundation::ByteReader& in, ImageRef& ref);

}  // namespace graphics
