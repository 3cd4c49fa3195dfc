// The output device that draws through GDI on a device context: the device of windows,
// paints, printers, off-screen bitmaps and metafiles. It keeps the DC's modes and objects
// in step through the DC's engine state, turns the engine's device-space requests (paths in
// 32-bit device units, rectangles, images, text runs) into GDI calls with 16-bit
// coordinates, and tells the engine what it paints itself, so that everything else is
// painted by the attribute objects and comes back as simpler requests.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/path.h"
#include "graphics/dcstate.h"
#include "graphics/imageref.h"
#include "graphics/outputdevice.h"

namespace graphics {

// Polygons and polylines reach GDI clipped to this window of device space.
inline constexpr int32_t kGdiCoordMin = -8192;
inline constexpr int32_t kGdiCoordMax = 16384;

// The engine's one buffer of 16-bit points: every polygon and polyline the GDI device sends
// is built in it; it grows and is never shrunk.
std::vector<POINT>& GdiPointBuffer();
// The outcode of a point against the window: 1 left, 2 right, 4 above, 8 below.
uint16_t GdiOutcode(geometry::PointL p);
// Each coordinate outside the window set to the border it crossed.
void ClampToWindow(uint16_t code, geometry::PointL& p);
// Moves both ends of a segment onto the window (the codes are updated).
void ClipSegmentToWindow(geometry::PointL& p0, uint16_t& code0, geometry::PointL& p1,
                         uint16_t& code1);
// Appends the clipped 16-bit form of a point list (a closed one explicitly closed); returns
// the number of points added. Points that do not fit the buffer are dropped.
int32_t ClipPolyTo16(std::vector<POINT>& buffer, const geometry::PointL* points, int32_t count,
                     bool closed, bool reset);
// Appends points saturated to -32767..32767 (Bezier control points, not clipped); false and
// nothing for a closed list of 2 points or fewer or an empty open one.
bool ConvertPolyTo16(std::vector<POINT>& buffer, const geometry::PointL* points, int32_t count,
                     bool closed, bool reset);

// The record the END_PATH escape takes.
#pragma pack(push, 1)
struct PathInfo {
  int16_t renderMode;  // 0 not shown, 1 open, 2 closed
  uint8_t fillMode;
  uint8_t bkMode;
  LOGPEN pen;
  LOGBRUSH brush;
  COLORREF bkColor;
};
#pragma pack(pop)
static_assert(sizeof(PathInfo) == 26, "path record");

inline constexpr int16_t kEscBeginPath = 4096;
inline constexpr int16_t kEscEndPath = 4098;

// The GDI device's stack of 16-bit state values, saved and restored around a change.
struct DeviceValueStack {
  std::vector<int16_t> values;
};
// The top value; 0 on an empty stack.
int16_t PeekDeviceValue(const DeviceValueStack& stack);
// 1, or 0 when memory runs out (the stack unchanged).
int16_t PushDeviceValue(int16_t value, DeviceValueStack& stack);
// Removes and answers the top value (0 on an empty stack).
int16_t PopDeviceValue(DeviceValueStack& stack);
// Replaces the top value (1); on an empty stack pushes it and answers the push.
int16_t SetTopDeviceValue(int16_t value, DeviceValueStack& stack);

class CGdiDevice : public COutputDevice {
 public:
  // Unbound until OpenDC.
  CGdiDevice();
  // Bound to the DC (OpenDC); a DC of 0, or one whose state cannot be made, leaves the
  // device unbound.
  explicit CGdiDevice(HDC hdc);
  // Unbinds and deletes the pixel brush and the clip regions it made; the current clip
  // region is deleted only when the device made it.
  ~CGdiDevice() override;

  // A new device bound to the same DC, sharing the clip region (which it does not own) but
  // not the clip stack.
  COutputDevice* Clone() const override;
  int16_t IsBound() const override { return m_state ? 1 : 0; }
  // Unbinds first when bound; true when the DC's state was found or made.
  bool OpenDC(HDC hdc);
  // True when the device was not bound or its state was released.
  bool CloseDC();

  uint16_t SelectAttributes(const CInteriorFill* fill, const CLineFill* line,
                            int16_t combined) override;
  void RealizePalette() override;
  int16_t FillPath(const geometry::Path& path, const DrawState& state) override;
  int16_t DrawPolyline(const geometry::PointL* points, uint16_t count, int16_t fill,
                       const DrawState& state) override;
  int16_t PlayMetafile(HMETAFILE metafile, const geometry::BoundsL& dest,
                       const geometry::BoundsL* source) override;
  int16_t DrawPieces(PathCollection& pieces, const DrawState& state) override;
  int16_t FillRect(const geometry::BoundsL& rect, const DrawState& state) override;
  int16_t FillRects(const geometry::BoundsL* rects, size_t count, const DrawState& state) override;
  int16_t TextOut(const char* text, uint16_t length, geometry::PointL origin,
                  const int32_t* advances, const CInteriorFill* background,
                  const DrawState& state) override;
  int16_t PushClip(PathCollection& clip, const DrawState& state) override;
  int16_t PopClip() override;
  HBITMAP CreateCompatibleBitmap(int16_t width, int16_t height) override;
  int16_t PatBlt(const geometry::BoundsL& rect, DWORD rop, const DrawState& state) override;
  ColorSpec GetPixel(geometry::PointL point) override;
  void SetPixel(geometry::PointL point, const ColorSpec& color) override;
  int16_t BitBlt(const geometry::BoundsL& dest, COutputDevice* source, geometry::PointL sourcePoint,
                 DWORD rop) override;
  int16_t DrawImage(const geometry::BoundsL& dest, const ImageRef& image,
                    geometry::PointL sourcePoint, DWORD rop, const DrawState& state) override;
  int16_t StretchBlt(const geometry::BoundsL& dest, COutputDevice* source,
                     const geometry::BoundsL& sourceRect, DWORD rop) override;
  int16_t StretchImage(const geometry::BoundsL& dest, const ImageRef& image,
                       const geometry::BoundsL& sourceRect, DWORD rop,
                       const DrawState& state) override;
  geometry::BoundsL GetClipBounds() override;
  geometry::PointL GetTextExtent(const char* text, uint16_t length,
                                 const DrawState& state) override;
  int16_t GetTextFace(char* buffer, int16_t size, const DrawState& state) override;
  int16_t GetTextMetrics(TEXTMETRIC& metrics, const DrawState& state) override;
  int16_t EnumFonts(const char* face, FONTENUMPROC callback, LPARAM data) override;
  int16_t StartDoc(const char* documentName) override;
  int16_t StartPage() override;
  int16_t EndPage() override;
  int16_t EndDoc() override;
  int16_t AbortDoc() override;

  // A region filled in a solid colour.
  int16_t FillRgnColor(const ColorSpec& color, HRGN region);
  // Scrolls the DC's window contents; a pending update rectangle of the window moves with
  // the contents and joins the returned update rectangle.
  BOOL ScrollDC(HWND window, int16_t dx, int16_t dy, const RECT* scroll, const RECT* clip,
                HRGN update, RECT* updateRect);

  // The region GDI clips the device's output to; the device does not own one set here.
  void SetClipRegion(HRGN region);
  HRGN ClipRegion() const { return m_clipRegion; }
  uint16_t ClipDepth() const { return static_cast<uint16_t>(m_clipStack.size()); }
  HDC DC() const { return m_hdc; }
  CDCState* State() const { return m_state.Get(); }
  FrameOutputBuffers& FrameBuffers() { return m_frameBuffers; }
  DeviceValueStack& Values() { return m_values; }
  // The brush of the last SetPixel colour; 0 before the first.
  HBRUSH PixelBrush() const { return m_pixelBrush; }

  // Whether GDI can draw the attribute with one brush or one pen.
  bool CanBrush(const CInteriorFill* fill) const;
  static bool CanPen(const CLineFill* line);

  // One piece through the GDI primitive of its kind, flattened, or as Bezier points.
  int16_t DrawPathPiece(const geometry::PathPiece& piece);
  // A poly-Bezier sent through the SET_POLY_MODE escape.
  int16_t DrawBeziersByEscape(const geometry::PathPiece& piece);

 private:
  struct ClipEntry {
    HRGN region;
    bool owned;
  };

  // The clip region and the raster operation through the DC state.
  void SetUp(int16_t rop2);
  // The brush of the interior fill (null for open shapes or without a fill) and the pen of
  // the line fill, the fill mode and the raster operation.
  void SelectInteriorBrush(const CInteriorFill* fill, bool area, const DrawState& state);
  void SelectLinePen(const CLineFill* line);
  void SelectNullBrush();
  // The path through its pieces (several pieces as one polygon set).
  int16_t DrawPathShape(const geometry::Path& path);
  // The buffer's points as a polygon (more than 2) or a polyline (more than 1).
  int16_t DrawBufferedPoly(bool closed, size_t first = 0);
  int16_t DrawFlattened(const geometry::PathPiece& piece);
  // The collection emitted between the path escapes with a render mode.
  int16_t EmitPathEscapes(PathCollection& pieces, int16_t renderMode, const DrawState& state);
  PathInfo MakePathInfo(int16_t renderMode) const;
  void ReplaceClipRegion(HRGN region, bool owned);
  ImageOutput MakeImageOutput(const DrawState& state);

  HDC m_hdc = 0;
  DeviceValueStack m_values;
  // The DC's state, counted while the device is bound.
  CDCStateHolder m_state;
  HRGN m_clipRegion = 0;
  bool m_ownsClip = false;
  std::vector<ClipEntry> m_clipStack;
  FrameOutputBuffers m_frameBuffers;
  COLORREF m_pixelColor = 0;
  HBRUSH m_pixelBrush = 0;
};

}  // namespace graphics
