// The abstract output device behind every kind of output (GDI, PostScript, images,
// the export devices). A render context holds a device by a counted reference and
// passes all output through its virtual operations, which keep one fixed order; every
// drawing operation receives the state it draws with (fill, line, raster operation ...)
// as an argument, so that a device keeps no per-call state of its own. The base class
// gives every operation a default; the defaults let a device that can only write single
// pixels draw filled paths, because the base cuts filled shapes into bands and rectangles
// down to pixel writes and leaves strokes to the line fill.
#pragma once

#include <cstdint>

#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "geometry/path.h"
#include "graphics/colorrecord.h"
#include "graphics/devicecaps.h"
#include "win/font.h"
#include "win/gdi.h"

namespace graphics {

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
inline constexpr geometry::BoundsL kFullClipBounds = {-0x7FFFFFFF, -0x7FFFFFFF, 0x7FFFFFFF,
                                                      0x7FFFFFFF};

// What one drawing call draws with; none of it is owned. The render context makes it
// (CRenderContext::MakeDrawState) for each call.
struct DrawState {
  // The interior fill (the brush) that filling uses.
  const CInteriorFill* fill = nullptr;
  // The line fill (the pen) that stroking uses.
  const CLineFill* line = nullptr;
  // The realised font record of the text drawn.
  const FontRecord* font = nullptr;
  // The matrix a wide line fill is mapped with when the device strokes it itself.
  const geometry::AffineMatrix* penMatrix = nullptr;
  int16_t rop2 = R2_COPYPEN;
  // The fill rule of the fill: 1 alternate, 2 winding.
  int16_t fillRule = 1;
  // The context on whose behalf the device draws: a line fill strokes back through it.
  CRenderContext* context = nullptr;
};

// Counted by the render contexts that hold it (CountedRef); the last release ends it.
class COutputDevice : public foundation::CSharedObject {
 public:
  COutputDevice();
  ~COutputDevice() override = default;

  // A base-class device with the flags and capabilities copied and no holder.
  COutputDevice* Clone() const override;
  // 1 when the device can draw.
  virtual int16_t IsBound() const { return 1; }
  virtual void SetOverprint(int16_t mode) { (void)mode; }
  // DEVICE_DRAWS_FILL and DEVICE_DRAWS_LINE for what the device draws itself; with
  // combined set, 3 means fill and line go together through one FillPath.
  virtual uint16_t SelectAttributes(const CInteriorFill* fill, const CLineFill* line,
                                    int16_t combined);
  virtual void RealizePalette() {}
  // Cuts the path into bands, each filled through DrawPolyline; 1 on success.
  virtual int16_t FillPath(const geometry::Path& path, const DrawState& state);
  // fill set, a closed polygon is filled; otherwise an open polyline is stroked.
  virtual int16_t DrawPolyline(const geometry::PointL* points, uint16_t count, int16_t fill,
                               const DrawState& state);
  // The metafile played into a device rectangle; source, when given, is the rectangle of the
  // metafile's own units that fills it.
  virtual int16_t PlayMetafile(HMETAFILE metafile, const geometry::BoundsL& dest,
                               const geometry::BoundsL* source);
  // Flattens the collection into one path and fills it.
  virtual int16_t DrawPieces(PathCollection& pieces, const DrawState& state);
  // Every pixel of the rectangle, its right and bottom edges included, in the fill's colour.
  virtual int16_t FillRect(const geometry::BoundsL& rect, const DrawState& state);
  // The rectangles as FillRect fills them, in turn; 0 when one failed.
  virtual int16_t FillRects(const geometry::BoundsL* rects, size_t count, const DrawState& state);
  // advances (one per character) and background (a fill behind the text) may be null.
  virtual int16_t TextOut(const char* text, uint16_t length, geometry::PointL origin,
                          const int32_t* advances, const CInteriorFill* background,
                          const DrawState& state);
  // 1 when the device clips to the collection, or removed a clip.
  virtual int16_t PushClip(PathCollection& clip, const DrawState& state);
  virtual int16_t PopClip() { return 0; }
  virtual HBITMAP CreateCompatibleBitmap(int16_t width, int16_t height);
  virtual int16_t PatBlt(const geometry::BoundsL& rect, DWORD rop, const DrawState& state);
  virtual ColorSpec GetPixel(geometry::PointL point);
  virtual void SetPixel(geometry::PointL point, const ColorSpec& color);
  // Whether the device draws the pixels of a one-pixel line that run on in one dash as one
  // line (DrawPixelRun) rather than pixel by pixel: a device that writes each pixel as an
  // instruction of its own (PostScript) would write a long dashed outline pixel by pixel.
  virtual bool DrawsPixelRuns() const { return false; }
  // The pixels of a one-pixel line from one to the other, both included, in the colour.
  virtual void DrawPixelRun(geometry::PointL from, geometry::PointL to, const ColorSpec& color) {
    (void)from;
    (void)to;
    (void)color;
  }
  // Silent success on a device that cannot copy images.
  virtual int16_t BitBlt(const geometry::BoundsL& dest, COutputDevice* source,
                         geometry::PointL sourcePoint, DWORD rop);
  virtual int16_t DrawImage(const geometry::BoundsL& dest, const ImageRef& image,
                            geometry::PointL sourcePoint, DWORD rop, const DrawState& state);
  virtual int16_t StretchBlt(const geometry::BoundsL& dest, COutputDevice* source,
                             const geometry::BoundsL& sourceRect, DWORD rop);
  virtual int16_t StretchImage(const geometry::BoundsL& dest, const ImageRef& image,
                               const geometry::BoundsL& sourceRect, DWORD rop,
                               const DrawState& state);
  virtual geometry::BoundsL GetClipBounds() { return kFullClipBounds; }
  virtual geometry::PointL GetTextExtent(const char* text, uint16_t length, const DrawState& state);
  virtual int16_t GetTextFace(char* buffer, int16_t size, const DrawState& state);
  virtual int16_t GetTextMetrics(TEXTMETRIC& metrics, const DrawState& state);
  virtual int16_t EnumFonts(const char* face, FONTENUMPROC callback, LPARAM data);
  virtual int16_t StartDoc(const char* documentName);
  virtual int16_t StartPage() { return 1; }
  virtual int16_t EndPage() { return 1; }
  virtual int16_t EndDoc() { return 1; }
  virtual int16_t AbortDoc() { return 1; }
  virtual uint16_t SetFlags(uint16_t flags) { return m_flags = flags; }
  virtual uint16_t GetFlags() const { return m_flags; }

  // The colour as the device is to use it: the substitution hook's replacement, if any.
  ColorSpec DeviceColor(const ColorSpec& color) const {
    ColorSpec used = color;
    if (m_colorHook) m_colorHook(used);
    return used;
  }

  uint16_t m_flags = 1;
  DeviceCapsBlock m_caps{};
  // The colour substitution of the context that draws through the device (null: none).
  ColorHook m_colorHook = nullptr;

 protected:
  COutputDevice(const COutputDevice&) = default;
  COutputDevice& operator=(const COutputDevice&) = default;
};

// The capabilities of the filter export device (a render context of DEVTYPE_FILTER_EXPORT):
// a 480-dots-per-inch plotter of 25920 by 25920 pixels on 1372 mm, 8 bits, 256 colours,
// the flag bytes FF 07 0E; everything else 0.
void InitFilterExportCapabilities(COutputDevice& device);

}  // namespace graphics
