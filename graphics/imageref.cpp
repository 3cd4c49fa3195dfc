/*
 * Carries out the operations on image references: copying and moving the owned object, clipping,
 * pixel access and streaming. Pixel and rectangle calls check for a missing object and the bounds,
 * then pass the work to the object's virtual methods, whose base versions return white, zero or
 * false or do nothing, so a kind overrides only what it supports. Stream records go through one
 * installed codec, which must be set before references that carry a record are read or written.
 * The frame output buffers stand apart: they are made on demand and reused until freed.
 */
#include "graphics/imageref.h"

#include <algorithm>

#include "foundation/alloc.h"
#include "graphics/engine.h"

namespace graphics {

using geometry::BoundsL;
using geometry::PointL;

namespace {

ColorSpec White() {
  return MakeRgbColor(255, 255, 255);
}

// IMAGEKIND_RASTER_OLD is left out, so a reference still marked with it measures 0 by 0 and is
// skipped by the rectangle fills, even when it holds an object.
bool HasSize(uint16_t kind) {
  return kind == IMAGEKIND_GDIBITMAP || kind == IMAGEKIND_DIB || kind == IMAGEKIND_FRAME ||
         kind == IMAGEKIND_RASTER;
}

}  // namespace

ColorSpec CImageObject::GetPixel(PointL) const {
  return White();
}
void CImageObject::SetPixel(PointL, const ColorSpec&) {}
void CImageObject::FillRect(const BoundsL&, const ColorSpec&) {}
void CImageObject::InvertRect(const BoundsL&) {}
bool CImageObject::IsTransparentAt(PointL) const {
  return false;
}
// Zero tells the caller that nothing was drawn.
int16_t CImageObject::Draw(const ImageOutput&, const BoundsL&, PointL, DWORD) const {
  return 0;
}
int16_t CImageObject::Stretch(const ImageOutput&, const BoundsL&, const BoundsL&, DWORD) const {
  return 0;
}
bool CImageObject::PatternBrush(LOGBRUSH&, CDCState&) const {
  return false;
}

bool EnsureFrameOutputBuffers(HDC hdc, FrameOutputBuffers& buffers) {
  // The DC matters only on the call that makes the buffers; later calls keep the gdiReduces found
  // then, until the buffers are freed.
  if (buffers.ready) return true;
  if (!foundation::TryResize(buffers.work, kFrameBlockBytes) ||
      !foundation::TryResize(buffers.row, kFrameBlockBytes)) {
    FreeFrameOutputBuffers(buffers);
    return false;
  }
  const int technology = GetDeviceCaps(hdc, TECHNOLOGY);
  const int colors = GetDeviceCaps(hdc, NUMCOLORS);
  buffers.gdiReduces = colors == 16 || (colors == 256 && Engine().enginePalette) ||
                       technology != DT_RASDISPLAY ||
                       (technology != DT_RASDISPLAY && Engine().settings.useGDIForBLTPrinting);
  buffers.ready = true;
  return true;
}

void FreeFrameOutputBuffers(FrameOutputBuffers& buffers) {
  // The map must be released before the two pointers are cleared, since both are needed for the
  // call.
  if (buffers.colorMap && buffers.releaseColorMap) buffers.releaseColorMap(buffers.colorMap);
  buffers.colorMap = nullptr;
  buffers.releaseColorMap = nullptr;
  buffers.ready = false;
  buffers.gdiReduces = false;
  // Swapping with an empty temporary gives the memory back; clear() would keep the capacity.
  std::vector<uint8_t>().swap(buffers.work);
  std::vector<uint8_t>().swap(buffers.row);
}

FrameOutputBuffers& SharedFrameOutputBuffers() {
  // Freed with the process; cleared once on first use.
  static FrameOutputBuffers s_buffers;
  return s_buffers;
}

ImageRef& ImageRef::operator=(const ImageRef& other) {
  if (this == &other) return *this;
  kind = other.kind;
  // The clone is made before the assignment frees the old object. If it fails, the new kind stays
  // with no image.
  image = other.image ? other.image->Clone() : nullptr;
  return *this;
}

ImageRef MakeImageRef(std::unique_ptr<CImageObject> object) {
  if (!object) return ImageRef{};
  // Read the kind first, because the object is handed over on the next line.
  const uint16_t kind = object->Kind();
  return ImageRef{kind, std::move(object)};
}

namespace {

// Returns the slot by reference, so the setter and the readers share one pointer. The codec is not
// owned and must outlive its use.
const ImageBodyCodec*& CodecSlot() {
  static const ImageBodyCodec* codec = nullptr;
  return codec;
}

}  // namespace

void SetImageBodyCodec(const ImageBodyCodec* codec) {
  CodecSlot() = codec;
}

const ImageBodyCodec* GetImageBodyCodec() {
  return CodecSlot();
}

uint32_t GetImageRefStreamSize(const ImageRef& ref) {
  const ImageBodyCodec* codec = CodecSlot();
  // Two bytes are the kind word alone; a 40-byte record makes the total 42.
  if (!ImageKindHasBody(ref.kind) || !codec) return 2;
  return 2 + codec->size(ref);
}

bool WriteImageRefBody(foundation::ByteWriter& out, const ImageRef& ref) {
  // The kind word goes out before the codec is looked up, so a false result can leave these two
  // bytes already written.
  out.WriteU16(ref.kind);
  if (!ImageKindHasBody(ref.kind)) return true;
  const ImageBodyCodec* codec = CodecSlot();
  return codec && codec->write(out, ref);
}

bool ReadImageRefBody(foundation::ByteReader& in, ImageRef& ref) {
  ref = ImageRef{};
  const uint16_t kind = in.ReadU16();
  if (!in.Ok()) return false;
  if (!ImageKindHasBody(kind)) {
    // An unknown kind passes through here too: a stored 9 becomes a reference of kind 9 with no
    // image, and only its two bytes are consumed.
    ref.kind = kind;
    return true;
  }
  const ImageBodyCodec* codec = CodecSlot();
  if (!codec) {
    // A body that cannot be read here is refused rather than misread.
    in.Fail();
    return false;
  }
  if (codec->read(in, kind, ref)) return true;
  // The codec may have partly filled the reference, so it is emptied again before the reader is
  // marked as failed.
  ref = ImageRef{};
  in.Fail();
  return false;
}

void InitImageRef(ImageRef& ref) {
  ref = ImageRef{};
}

void ReleaseImageRef(ImageRef& ref) {
  ref.image.reset();
}

ImageRef& SetImageRef(ImageRef& source, bool move, ImageRef& target) {
  if (&source == &target) return target;
  target.kind = source.kind;
  if (move) {
    target.image = std::move(source.image);
  } else {
    target.image = source.image ? source.image->Clone() : nullptr;
  }
  return target;
}

void CopyImageRef(const ImageRef& source, ImageRef& target) {
  if (&source == &target) return;
  // The old object is freed before the clone is made, so the two are never held together;
  // SetImageRef clones first and frees afterwards.
  InitImageRef(target);
  target.kind = source.kind;
  target.image = source.image ? source.image->Clone() : nullptr;
}

uint8_t GetImagePlanes(const ImageRef& ref) {
  return ref.image ? ref.image->Planes() : 1;
}

uint8_t GetImageBitCount(const ImageRef& ref) {
  return ref.image ? ref.image->BitCount() : 0;
}

bool IsImageTransparentAt(PointL point, const ImageRef& ref) {
  return ref.kind == IMAGEKIND_RASTER && ref.image && ref.image->IsTransparentAt(point);
}

bool ImageRefsEqual(const ImageRef& a, const ImageRef& b) {
  if (a.kind != b.kind) return false;
  // Equality therefore does not chain: two differing images of one kind both equal an empty
  // reference of that kind.
  if (!a.image || !b.image) return true;
  return a.image->Equals(*b.image);
}

int32_t GetImageRefWidth(const ImageRef& ref) {
  return HasSize(ref.kind) && ref.image ? ref.image->width : 0;
}

int32_t GetImageRefHeight(const ImageRef& ref) {
  return HasSize(ref.kind) && ref.image ? ref.image->height : 0;
}

int16_t PointInImage(PointL p, const ImageRef& ref) {
  // The far edges count as inside: in a 10 by 10 image (10, 10) passes, although GetImagePixel
  // treats that point as outside.
  return p.x >= 0 && p.y >= 0 && p.x <= GetImageRefWidth(ref) && p.y <= GetImageRefHeight(ref) ? 1
                                                                                               : 0;
}

int16_t ClipRectToImage(BoundsL& rect, const ImageRef& ref) {
  const BoundsL image = {0, 0, GetImageRefWidth(ref), GetImageRefHeight(ref)};
  // For a 100 by 50 image, (-10, 20, 120, 80) becomes (0, 20, 100, 50). A rectangle starting at x
  // = 150 ends with left 150 and right 100, which gives 0, and the caller's rectangle is changed
  // even then.
  rect = {std::max(rect.left, image.left), std::max(rect.top, image.top),
          std::min(rect.right, image.right), std::min(rect.bottom, image.bottom)};
  return rect.left <= rect.right && rect.top <= rect.bottom ? 1 : 0;
}

void FillImageRect(ImageRef& ref, const ColorSpec& color, const BoundsL& rect) {
  BoundsL r = rect;
  // The clipping works on a copy, so the caller's rectangle stays as it was.
  if (!ref.image || !HasSize(ref.kind) || !ClipRectToImage(r, ref)) return;
  ref.image->FillRect(r, color);
}

void InvertImageRect(ImageRef& ref, const BoundsL& rect) {
  BoundsL r = rect;
  if (!ref.image || !HasSize(ref.kind) || !ClipRectToImage(r, ref)) return;
  ref.image->InvertRect(r);
}

ColorSpec GetImagePixel(PointL point, const ImageRef& ref) {
  // The bounds come from the object itself, so unlike GetImageRefWidth this does not depend on the
  // reference's kind.
  if (!ref.image || point.x < 0 || point.y < 0 || point.x >= ref.image->width ||
      point.y >= ref.image->height) {
    return White();
  }
  return ref.image->GetPixel(point);
}

void SetImagePixel(PointL point, const ColorSpec& color, ImageRef& ref) {
  // Writes outside the image are dropped silently, so callers may pass unclipped points.
  if (!ref.image || point.x < 0 || point.y < 0 || point.x >= ref.image->width ||
      point.y >= ref.image->height) {
    return;
  }
  ref.image->SetPixel(point, color);
}

bool IsOneBitImage(const ImageRef& ref) {
  return ref.image && ref.image->IsOneBit();
}

}  // namespace graphics
