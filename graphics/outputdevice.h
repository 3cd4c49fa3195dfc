// The abstract output device behind every kind of output (GDI, PostScript, images,
// the export devices). A render context holds a device by a counted reference and
// passes all output through its virtual operations, which keep one fixed order. The
// base class gives every operation a default; the defaults let a device that can only
// write single pixels draw filled paths, because the base cuts filled shapes into bands
// and rectangles down to pixel writes and leaves strokes to the line fill.
#pragma once

#include <cstdint>

#include "geometry/matrix.h"
#include "geometry/path.h"
#include "graphics/colorrecord.h"
#include "graphics/devicecaps.h"
#include "win/font.h"
#include "win/gdi.h"

namespace graphics {

using geometry::BoundsL;
using geometry::PointL;

class CInteriorFill;
class CLineFill;
class CRenderContext;
struct FontRecord;
struct ImageRef;
struct PathCollection;

// The bits of the SelectAttributes mask: who draws an attribute.
enum : uint16_t {
  DEVICE_DRAWS_FILL = 0x0001,
  DEVICE_DRAWS_LINE = 0x0002,
};

// The full coordinate range: what a device without clipping reports as its clip.
inline constexpr BoundsL kFullClipBounds = {-0x7FFFFFFF, -0x7FFFFFFF, 0x7FFFFFFF, 0x7FFFFFFF};

class COutputDevice {
 public:
  COutputDevice();
  // Slot 0.
  virtual ~COutputDevice() = default;

  // Slot 1: a base-class device with the flags, capabilities, current attributes, pen
  // matrix, raster operation, fill rule and drawing context copied, and no reference.
  virtual COutputDevice* Clone() const;
  // Slot 2: 1 when the device can draw.
  virtual int16_t IsBound() const { return 1; }
  // Slot 3.
  virtual void SetOverprint(int16_t mode) { (void)mode; }
  // Slot 4: DEVICE_DRAWS_FILL and DEVICE_DRAWS_LINE for what the device draws itself;
  // with combined set, 3 means fill and line go together through one FillPath.
  virtual uint16_t SelectAttributes(const CInteriorFill* fill, const CLineFill* line,
                                    int16_t combined);
  // Slot 5.
  virtual void RealizePalette() {}
  // Slot 6: cuts the path into bands, each filled through DrawPolyline; 1 on success.
  virtual int16_t FillPath(geometry::Path& path);
  // Slot 7: fill set, a closed polygon is filled; otherwise an open polyline is stroked.
  virtual int16_t DrawPolyline(const PointL* points, uint16_t count, int16_t fill);
  // Slot 8.
  virtual int16_t PlayMetafile(HMETAFILE metafile, const BoundsL& placement);
  // Slot 9: flattens the collection into one path and fills it.
  virtual int16_t DrawPieces(PathCollection& pieces);
  // Slot 10: every pixel of the rectangle, its right and bottom edges included.
  virtual int16_t FillRect(const BoundsL& rect);
  // Slot 11.
  virtual int16_t TextOut(const char* text, uint16_t length, PointL origin);
  // Slots 12 and 13: 1 when the device clips to the collection, or removed a clip.
  virtual int16_t PushClip(PathCollection& clip);
  virtual int16_t PopClip() { return 0; }
  // Slot 14.
  virtual HBITMAP CreateCompatibleBitmap(int16_t width, int16_t height);
  // Slot 15.
  virtual int16_t PatBlt(const BoundsL& rect, DWORD rop);
  // Slots 16 and 17.
  virtual ColorSpec GetPixel(PointL point);
  virtual void SetPixel(PointL point, const ColorSpec& color);
  // Slots 18 to 21: silent success on a device that cannot copy images.
  virtual int16_t BitBlt(const BoundsL& dest, COutputDevice* source, PointL sourcePoint, DWORD rop);
  virtual int16_t DrawImage(const BoundsL& dest, const ImageRef& image, PointL sourcePoint);
  virtual int16_t StretchBlt(const BoundsL& dest, COutputDevice* source, const BoundsL& sourceRect,
                             DWORD rop);
  virtual int16_t StretchImage(const BoundsL& dest, const ImageRef& image,
                               const BoundsL& sourceRect);
  // Slot 22.
  virtual BoundsL GetClipBounds() { return kFullClipBounds; }
  // Slots 23 to 26.
  virtual PointL GetTextExtent(const char* text, uint16_t length);
  virtual int16_t GetTextFace(char* buffer, int16_t size);
  virtual int16_t GetTextMetrics(TEXTMETRIC& metrics);
  virtual int16_t EnumFonts(const char* face, FONTENUMPROC callback, LPARAM data);
  // Slots 27 to 31.
  virtual int16_t StartDoc(const char* documentName);
  virtual int16_t StartPage() { return 1; }
  virtual int16_t EndPage() { return 1; }
  virtual int16_t EndDoc() { return 1; }
  virtual int16_t AbortDoc() { return 1; }
  // Slots 32 and 33.
  virtual uint16_t SetFlags(uint16_t flags) { return m_flags = flags; }
  virtual uint16_t GetFlags() const { return m_flags; }

  uint16_t m_flags = 1;
  int16_t m_refCount = 0;
  DeviceCapsBlock m_caps{};
  // Set by the caller before each drawing call; never owned by the device.
  CInteriorFill* m_interiorFill = nullptr;
  CLineFill* m_lineFill = nullptr;
  const FontRecord* m_fontRecord = nullptr;
  const geometry::AffineMatrix* m_penMatrix = nullptr;
  int16_t m_rop2 = R2_COPYPEN;
  int16_t m_fillRule = 1;
  CRenderContext* m_context = nullptr;

 protected:
  COutputDevice(const COutputDevice&) = default;
  COutputDevice& operator=(const COutputDevice&) = default;
};

}  // namespace graphics
