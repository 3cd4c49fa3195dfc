// The render context: the object every drawing goes through. It keeps the transform state
// that maps object coordinates to device pixels (recomputed lazily), the four current
// attribute objects with the bits saying which it owns, the coarse clip rectangles, the
// drawing flags, the bounds gathered while drawing and a counted reference to its output
// device. A context is built by one Init operation and ended by its destructor, which runs
// the teardown of the variant it was built as.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "geometry/transform.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"
#include "win/gdi.h"

namespace geometry {
struct Path;
}

namespace graphics {

class COutputDevice;

enum : uint16_t {
  DEVTYPE_GDI = 0,
  DEVTYPE_VECTOR_EXPORT = 1,
  DEVTYPE_IMAGE = 2,
  DEVTYPE_POSTSCRIPT = 3,
  DEVTYPE_CGI = 4,
  DEVTYPE_FILTER_EXPORT = 5,
};

enum : uint16_t {
  RCFLAG_OUTPUT = 0x01,
  RCFLAG_GATHER_BOUNDS = 0x02,
  RCFLAG_OVERLAP_PASS = 0x08,
  RCFLAG_LINE_ENDS = 0x10,
  RCFLAG_DEVICE_COORDS = 0x20,
};

enum : uint8_t {
  RCOWN_LINE_FILL = 1,
  RCOWN_LINE_ENDS = 2,
  RCOWN_INTERIOR_FILL = 4,
  RCOWN_LINE_STYLE = 8,
};

enum : uint8_t {
  RCDIRTY_OBJECT_TO_DEVICE = 1,
  RCDIRTY_OBJECT_TO_VIEW = 2,
  RCDIRTY_OBJECT = 4,
};

// The full world range of the world clip; the device clip's construction value.
inline constexpr geometry::BoundsL kFullWorldClip = {geometry::kMinCoord, geometry::kMinCoord,
                                                     geometry::kMaxCoord, geometry::kMaxCoord};
inline constexpr geometry::BoundsL kFullDeviceClip = {-32767, -32767, 32767, 32767};

// The device matrix that maps `units` per inch (per centimetre with metric) onto a device
// of hRes x vRes pixels at dpiX x dpiY, its page offset removed. False, with the matrix
// untouched, for a resolution or page that is not positive.
bool BuildDeviceMatrix(int32_t hRes, int32_t vRes, int32_t dpiX, int32_t dpiY, int32_t offsetX,
                       int32_t offsetY, int32_t units, bool metric, geometry::AffineMatrix& m);

class CRenderContext {
 public:
  using AbortCallback = int16_t (*)(CRenderContext* ctx);

  // A context without device context or device: for measuring, or for a device attached
  // later.
  CRenderContext();
  ~CRenderContext();
  CRenderContext(const CRenderContext&) = delete;
  CRenderContext& operator=(const CRenderContext&) = delete;

  // Variants. Each replaces whatever the context held.
  // A GDI device on a caller's DC, which the context does not own.
  bool InitFromDC(HDC hdc);
  // A DC of its own for a printer (or any driver), deleted with the context. PostScript
  // printers get the GDI device too until the engine's own PostScript output exists.
  bool InitForDevice(const char* driver, const char* device, const char* port,
                     const void* deviceMode);
  // A copy of the source's state and attributes (private clones) on the same DC, which
  // the copy does not own; the device is the source device's clone.
  void CopySharingDC(const CRenderContext& source);
  void InitEmpty();
  void InitWithoutDevice();
  // A memory DC compatible with the reference context's device, with a bitmap of the
  // size and of the reference device's planes and bits per pixel selected into it.
  bool InitOffscreen(const CRenderContext& reference, int32_t width, int32_t height);
  // With recreate: a new bitmap of the stored size replaces the one held. Without: the
  // bitmap is deselected and handed over. Returns the bitmap held before.
  HBITMAP ResizeOffscreen(bool recreate);
  HBITMAP OffscreenBitmap() const { return m_bitmap; }

  // Window variants. A window context holds a DC from GetDC while attached; a frame
  // context one from GetWindowDC.
  bool InitForWindow(HWND window);
  int16_t AttachWindow(HWND window);
  int16_t ReleaseWindow();
  void CopyWindowContext(const CRenderContext& source);
  // The clip region less (or united with) the other window context's region, made the
  // GDI device's clip region.
  int16_t ExcludeRegion(const CRenderContext& other);
  int16_t AddRegion(const CRenderContext& other);
  int16_t FillClipRegion(const ColorSpec& color);
  BOOL ScrollWindowDC(int16_t dx, int16_t dy, const RECT* scroll, const RECT* clip, HRGN update,
                      RECT* updateRect);
  geometry::BoundsL GetWindowClientRect() const;
  geometry::BoundsL GetWindowScreenRect() const;
  int16_t AttachWindowFrame(HWND window);
  void ReleaseWindowFrame();
  HWND Window() const { return m_hwnd; }
  HRGN ClipRegion() const { return m_clipRegion; }
  bool HoldsDC() const { return m_holdsDC != 0; }

  // Paint variant: the window's update region becomes the clip; with hdc 0 the context
  // takes a DC of its own.
  void BeginPaint(HWND window, HDC hdc);
  void EndPaint();
  void CopyPaintContext(const CRenderContext& source);
  HRGN UpdateRegion() const { return m_updateRegion; }
  bool EraseFlag() const { return m_erase != 0; }
  bool TookDC() const { return m_tookDC != 0; }

  // Device.
  int16_t AttachDevice(COutputDevice* device);
  int16_t ReleaseDevice();
  void CloseDC();
  COutputDevice* Device() const { return m_device; }
  HDC GetDC() const { return m_hdc; }
  uint16_t DeviceType() const { return m_deviceType; }

  // Flags, bounds and callbacks.
  uint16_t GetFlags() const { return m_flags; }
  uint16_t SetFlags(uint16_t flags);
  geometry::BoundsL GetBounds() const { return m_bounds; }
  void ResetBounds() { m_bounds = geometry::kEmptyBounds; }
  // Adds a rectangle given in world units (device units with flag 0x20).
  void AddBounds(const geometry::BoundsL& rect);
  void SetBoundsRect(const geometry::BoundsL& rect);
  void SetBoundsPoint(geometry::PointL p);
  geometry::BoundsL GetBoundsDevice();
  geometry::BoundsL GetBoundsView() const;
  geometry::BoundsL GetBoundsObject();
  int16_t PushBounds(const geometry::BoundsL& rect);
  void PopBounds();
  uint16_t BoundsDepth() const { return static_cast<uint16_t>(m_boundsStack.size()); }
  const geometry::BoundsL* TopBounds() const;
  AbortCallback GetAbortCallback() const { return m_abort; }
  AbortCallback SwapHookField(AbortCallback callback);
  int16_t RasterOp() const { return m_rop2; }
  void SetRasterOp(int16_t rop2) { m_rop2 = rop2; }

  // Transform state.
  void SetViewMatrix(const geometry::AffineMatrix& m);
  void SetDeviceMatrix(const geometry::AffineMatrix& m);
  const geometry::AffineMatrix& ViewMatrix() const { return m_view; }
  const geometry::AffineMatrix& DeviceMatrix() const { return m_deviceMatrix; }
  const geometry::AffineMatrix& WorldToDeviceMatrix() const { return m_worldToDevice; }
  const geometry::AffineMatrix& ObjectMatrix();
  const geometry::AffineMatrix& ObjectToDeviceMatrix();
  const geometry::AffineMatrix& ObjectToViewMatrix();
  int16_t SetUnitsPerInch(int32_t units, bool metric);
  // Object transforms (symbols push theirs while they draw); the last pushed applies first.
  // A private copy of the record (its mesh warps too) is kept; 0 when memory runs out.
  int16_t PushTransform(const geometry::AffineMatrix& m);
  int16_t PushTransformRecord(const geometry::TransformRecord& record);
  int16_t PopTransform();
  uint16_t TransformCount() const { return m_transforms.count(); }
  bool HasNonlinearTransforms() const { return m_transforms.warpedCount != 0; }
  // Maps every piece to device space in place: through the object transforms' warps and
  // then the world-to-device matrix when there are warps, else the object-to-device matrix.
  bool TransformPathToDevice(geometry::Path& path);
  void UpdateMatrices();
  void ObjectToDevicePoints(geometry::PointL* points, uint16_t count);
  void WorldToDeviceVectors(geometry::PointL* vectors, uint16_t count);
  void DeviceToWorldRect(geometry::BoundsL& rect);

  // Clip rectangles: the two always describe one area through the world-to-device matrix.
  void SetClipRectDevice(const geometry::BoundsL& rect);
  void SetClipRectWorld(const geometry::BoundsL& rect);
  geometry::BoundsL GetClipRectDevice() const { return m_deviceClip; }
  geometry::BoundsL GetClipRectWorld() const { return m_worldClip; }
  void RefreshClip();

  // Attributes: null selects the slot's stock object; with copy the context keeps a private
  // clone (none when an equal object is already held). 1 when the slot holds an object.
  int16_t SetLineFill(const CLineFill* fill, bool copy);
  int16_t SetLineEnds(const CLineEnds* ends, bool copy);
  int16_t SetInteriorFill(const CInteriorFill* fill, bool copy);
  int16_t SetLineStyle(const CLineStyle* style, bool copy);
  const CLineFill* LineFill() const { return m_lineFill; }
  const CLineEnds* LineEnds() const { return m_lineEnds; }
  const CInteriorFill* InteriorFill() const { return m_interiorFill; }
  const CLineStyle* LineStyle() const { return m_lineStyle; }
  uint8_t OwnershipBits() const { return m_owned; }

  // Drawing (drawpath.cpp). DrawPath transforms the path in place.
  int16_t DrawPath(geometry::Path& path);
  int16_t DrawRectangle(const geometry::BoundsL& rect);
  int16_t DrawPolyline(const geometry::PointL* points, uint16_t count, bool closed);
  int16_t DrawArcThroughPoints(geometry::PointL start, geometry::PointL middle,
                               geometry::PointL end);
  // closed: 0 open arc, 1 chord; pie closes through the centre.
  int16_t DrawArc(const geometry::BoundsL& rect, geometry::PointL start, geometry::PointL end,
                  int16_t closed, int16_t pie);
  int16_t DrawBezier(const geometry::PointL* points, uint16_t count, bool closed);
  int16_t DrawSpline(const geometry::PointL* points, uint16_t count);
  int16_t DrawClosedSpline(const geometry::PointL* points, uint16_t count);
  int16_t DrawEllipse(const geometry::BoundsL& rect);
  int16_t DrawCircle(geometry::PointL centre, int32_t radius);
  int16_t DrawCircleOnDiameter(geometry::PointL a, geometry::PointL b);
  int16_t DrawCircleThroughPoints(geometry::PointL a, geometry::PointL b, geometry::PointL c);
  int16_t DrawRoundRect(const geometry::BoundsL& rect, int32_t radiusX, int32_t radiusY);
  int16_t DrawRegularPolygon(geometry::PointL centre, geometry::PointL first, uint16_t sides);
  int16_t DrawStar(geometry::PointL centre, geometry::PointL first, uint16_t points,
                   int32_t innerRadius);
  // A rectangle without outline, in the given fill when there is one; the context's own
  // attributes are put back afterwards.
  int16_t FillRectangle(const geometry::BoundsL& rect, const CInteriorFill* fill);
  // Tracking feedback inverted on the device (a second identical call erases it).
  int16_t DrawFeedbackPolyline(const geometry::PointL* points, uint16_t count, bool closed);
  int16_t DrawFeedbackRect(const geometry::BoundsL& rect);
  uint16_t DrawingDepth() const { return m_depth; }
  const LineEndPlacement& Placement() const { return m_placement; }

 private:
  enum class Variant : uint8_t { kBase, kWindow, kWindowFrame, kPaint, kOffscreen };

  void Init(uint16_t deviceType);
  void Destroy();
  void Teardown();
  void DestroyOffscreen();
  void DestroyWindowContext();
  void SetDeviceClipRegion(HRGN region);
  int16_t DrawFillAndLine(geometry::Path& path, bool lineFirst);
  int16_t DrawStyledLine(geometry::Path& path);
  int16_t DrawPathLineEnds();
  void GatherPathBounds(geometry::Path& path);
  friend class DrawJob;
  friend class CShapeLineEnds;
  friend class CInteriorFill;
  friend class CPatternFill;
  friend class CInvisibleFill;
  friend class CCustomLineStyle;

  Variant m_variant = Variant::kBase;
  // Transform state.
  uint8_t m_dirty = 0;
  geometry::TransformList m_transforms;
  geometry::AffineMatrix m_view = geometry::kIdentityMatrix;
  geometry::AffineMatrix m_deviceMatrix = geometry::kIdentityMatrix;
  geometry::AffineMatrix m_objectToDevice = geometry::kIdentityMatrix;
  geometry::AffineMatrix m_object = geometry::kIdentityMatrix;
  geometry::AffineMatrix m_objectToView = geometry::kIdentityMatrix;
  geometry::AffineMatrix m_worldToDevice = geometry::kIdentityMatrix;

  uint16_t m_deviceType = DEVTYPE_GDI;
  COutputDevice* m_device = nullptr;
  const CLineFill* m_lineFill = nullptr;
  const CLineEnds* m_lineEnds = nullptr;
  const CInteriorFill* m_interiorFill = nullptr;
  const CLineStyle* m_lineStyle = nullptr;
  uint16_t m_depth = 0;
  uint8_t m_owned = 0;
  int16_t m_rop2 = R2_COPYPEN;
  AbortCallback m_abort = nullptr;
  uint16_t m_flags = RCFLAG_OUTPUT;
  geometry::BoundsL m_bounds = geometry::kEmptyBounds;
  LineEndPlacement m_placement;
  int16_t m_clipOrigin = 1;
  geometry::BoundsL m_deviceClip = kFullDeviceClip;
  geometry::BoundsL m_worldClip = kFullWorldClip;
  std::vector<geometry::BoundsL> m_boundsStack;
  int16_t m_ownsDC = 0;
  HDC m_hdc = 0;

  // Window, window frame and paint variants.
  HWND m_hwnd = 0;
  HRGN m_clipRegion = 0;
  int16_t m_holdsDC = 0;
  HRGN m_updateRegion = 0;
  int16_t m_erase = 0;
  int16_t m_tookDC = 0;
  int16_t m_updateBox[4] = {0x7FFF, 0x7FFF, -0x7FFF, -0x7FFF};

  // Off-screen variant.
  HBITMAP m_bitmap = 0;
  HBITMAP m_previousBitmap = 0;
  int32_t m_width = 0;
  int32_t m_height = 0;
};

}  // namespace graphics
