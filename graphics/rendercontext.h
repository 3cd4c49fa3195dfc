// The render context: the object every drawing goes through. It owns the transform state
// that maps object coordinates to device pixels, the four current attribute objects (each
// borrowed or owned by its slot), the coarse clip rectangles, the drawing flags, the bounds
// gathered while drawing and a counted reference to its output device. The base class
// serves the variants that need only its own fields (a caller's DC, a printer or any
// driver, a copy sharing a DC, measuring without a device); the variants with fields of
// their own (window, window frame, paint, off-screen) derive from it, each in a file of its
// own, and their destructors run their teardown before the base's.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/matrix.h"
#include "geometry/path.h"
#include "geometry/transform.h"
#include "graphics/attributeslot.h"
#include "graphics/fontlist.h"
#include "graphics/fontrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"
#include "graphics/outputdevice.h"
#include "graphics/transformstate.h"
#include "win/gdi.h"

namespace geometry {
struct FlattenParams;
}

namespace graphics {

class CSoftwareClipper;
struct PathCollection;
struct PointListArray;

enum : uint16_t {
  DEVTYPE_GDI = 0,
  DEVTYPE_VECTOR_EXPORT = 1,
  DEVTYPE_IMAGE = 2,
  DEVTYPE_POSTSCRIPT = 3,
  DEVTYPE_CGI = 4,
  DEVTYPE_FILTER_EXPORT = 5,
};

// How the realised font is drawn.
enum : int16_t {
  TEXTMODE_UNDECIDED = 0,
  TEXTMODE_DEVICE = 1,
  TEXTMODE_OUTLINES = 2,
  TEXTMODE_NOTHING = 3,
};

// The class a realisation found the face in.
enum : int16_t {
  FOUNDCLASS_TRUETYPE = 0,
  FOUNDCLASS_ATM = 1,
  FOUNDCLASS_OTHER = 2,
  FOUNDCLASS_DEVICE = 3,
};

// The enumeration callback of CRenderContext::EnumFonts: 0 stops.
using FaceEnumProc = int (*)(const FontDescription* face, const FontMetrics* metrics,
                             int16_t fontType, LPARAM data);

enum : uint16_t {
  RCFLAG_OUTPUT = 0x01,
  RCFLAG_GATHER_BOUNDS = 0x02,
  RCFLAG_OVERLAP_PASS = 0x08,
  RCFLAG_LINE_ENDS = 0x10,
  RCFLAG_DEVICE_COORDS = 0x20,
  // The text engine is measuring through the context (kept and put back by the engine).
  RCFLAG_TEXT_MEASURING = 0x40,
};

// The full world range of the world clip.
inline constexpr geometry::BoundsL kFullWorldClip = {geometry::kMinCoord, geometry::kMinCoord,
                                                     geometry::kMaxCoord, geometry::kMaxCoord};

// The view-to-device matrix that maps `units` per inch (per centimetre with metric) onto a
// device of hRes x vRes pixels at dpiX x dpiY, its page offset removed. False, with the
// matrix untouched, for a resolution or page that is not positive.
[[nodiscard]] bool BuildDeviceMatrix(int32_t hRes, int32_t vRes, int32_t dpiX, int32_t dpiY,
                                     int32_t offsetX, int32_t offsetY, int32_t units, bool metric,
                                     geometry::AffineMatrix& m);

class CRenderContext;
// The maker of the device of one device type that a library above the engine provides (the
// export devices are the translators'): a new device with no holder for the context, from
// the set-up that the library's own initialisation passes through; null when it cannot be
// made. The context is already initialised for the type and has no device yet.
using DeviceFactory = COutputDevice* (*)(CRenderContext& ctx, const void* setup);
// Installs the factory of a device type (null removes it); the one installed before.
DeviceFactory SetDeviceFactory(uint16_t deviceType, DeviceFactory factory);

class CRenderContext {
 public:
  using AbortCallback = int16_t (*)(CRenderContext* ctx);
  // Told the colour table of a gradient painting that cuts its shape into pieces, before
  // the first piece is painted (a palette device prepares its colours from it).
  using BandCallback = void (*)(CRenderContext* ctx, const ColorSpec* colors, uint16_t count);

  // The four attribute slots.
  struct Attributes {
    CAttributeSlot<CLineFill> lineFill;
    CAttributeSlot<CLineEnds> lineEnds;
    CAttributeSlot<CInteriorFill> interiorFill;
    CAttributeSlot<CLineStyle> lineStyle;
  };

  // Keeps the four attributes and the raster operation of the context for a scope and puts
  // them back when it ends. The objects stay current meanwhile (borrowed); an owned one moves
  // into the saver and back, so nothing is cloned.
  class AttributeSaver {
   public:
    explicit AttributeSaver(CRenderContext& ctx);
    ~AttributeSaver();
    AttributeSaver(const AttributeSaver&) = delete;
    AttributeSaver& operator=(const AttributeSaver&) = delete;

   private:
    CRenderContext& m_ctx;
    Attributes m_saved;
    int16_t m_rop2;
  };

  // Keeps the world-to-view and view-to-device matrices and the clip rectangles for a scope
  // and puts them back, exactly, when it ends.
  class TransformSaver {
   public:
    explicit TransformSaver(CRenderContext& ctx);
    ~TransformSaver();
    TransformSaver(const TransformSaver&) = delete;
    TransformSaver& operator=(const TransformSaver&) = delete;

   private:
    CRenderContext& m_ctx;
    geometry::AffineMatrix m_worldToView;
    geometry::AffineMatrix m_viewToDevice;
    int16_t m_clipOrigin;
    geometry::BoundsL m_deviceClip;
    geometry::BoundsL m_worldClip;
  };

  // A context without device context or device: for measuring, or for a device attached
  // later.
  CRenderContext();
  ~CRenderContext();
  CRenderContext(const CRenderContext&) = delete;
  CRenderContext& operator=(const CRenderContext&) = delete;

  // The variants of base fields only. Each replaces whatever the context held.
  // A GDI device on a caller's DC, which the context does not own.
  bool InitFromDC(HDC hdc);
  // A DC of its own for a printer (or any driver), deleted with the context, drawn through
  // a GDI device; a PostScript printer through the device the factory of DEVTYPE_POSTSCRIPT
  // makes from the DC (a const HDC*), when one is installed and the engine's PostScript
  // adaptation is on (the context's type is then DEVTYPE_POSTSCRIPT).
  bool InitForDevice(const char* driver, const char* device, const char* port,
                     const void* deviceMode);
  // A copy of the source's state and attributes (private clones) on the same DC, which the
  // copy does not own; the device is the source device's clone.
  void CopySharingDC(const CRenderContext& source);
  void InitWithoutDevice();
  // A context of the device type on the device its installed factory makes from the set-up;
  // false, the context left without a device, when no factory is installed for the type or
  // it made none.
  bool InitForDeviceType(uint16_t deviceType, const void* setup);
  // A context of DEVTYPE_IMAGE drawing into the image: an image device on its own copy of
  // the reference (a resolution of 0 as the image device takes it), its units set to the
  // device's pixels. False, the context without a device, when memory runs out.
  bool InitForImage(const ImageRef& image, int32_t dpiX = 0, int32_t dpiY = 0);

  // Device: the context holds one counted reference to it. 0 for a null device.
  int16_t AttachDevice(COutputDevice* device);
  // A new GDI device bound to the DC becomes the context's device and the DC its DC. 0 when
  // the device cannot be made or bound; the context's DC is then what it was before.
  int16_t AttachGdiDevice(HDC hdc);
  int16_t ReleaseDevice();
  void CloseDC();
  COutputDevice* Device() const { return m_device.Get(); }
  HDC GetDC() const { return m_hdc; }
  uint16_t DeviceType() const { return m_deviceType; }
  // A number no other context had: it changes whenever the context is set up again, so that
  // caches keyed by a context tell a new one at a freed one's address from the old.
  uint32_t Serial() const { return m_serial; }
  // What a device draws with on behalf of this context: the attributes given, the pen
  // matrix, the context's raster operation and the fill's rule.
  DrawState MakeDrawState(const CInteriorFill* fill, const CLineFill* line,
                          const geometry::AffineMatrix* penMatrix = nullptr);

  // Flags, bounds and callbacks.
  uint16_t GetFlags() const { return m_flags; }
  uint16_t SetFlags(uint16_t flags);
  geometry::BoundsL GetBounds() const { return m_bounds; }
  void ResetBounds() { m_bounds = geometry::kEmptyBounds; }
  // Adds a rectangle given in world units (device units with RCFLAG_DEVICE_COORDS).
  void AddBounds(const geometry::BoundsL& rect);
  void SetBoundsRect(const geometry::BoundsL& rect);
  void SetBoundsPoint(geometry::PointL p);
  geometry::BoundsL GetBoundsDevice() const;
  geometry::BoundsL GetBoundsView() const;
  geometry::BoundsL GetBoundsObject() const;
  [[nodiscard]] int16_t PushBounds(const geometry::BoundsL& rect);
  void PopBounds();
  uint16_t BoundsDepth() const { return static_cast<uint16_t>(m_boundsStack.size()); }
  const geometry::BoundsL* TopBounds() const;
  AbortCallback GetAbortCallback() const { return m_abort; }
  AbortCallback SwapHookField(AbortCallback callback);
  // The colour substitution the device applies to every colour it is given (fills, lines,
  // text, pixels); the hook installed before. A device attached later takes it over.
  ColorHook GetColorHook() const { return m_colorHook; }
  ColorHook SwapColorHook(ColorHook hook);
  // The band width of gradients in device units; 0 leaves it to the gradient.
  uint8_t GradientBandSize() const { return m_gradientBandSize; }
  void SetGradientBandSize(uint8_t size) { m_gradientBandSize = size; }
  BandCallback GetBandCallback() const { return m_bandCallback; }
  void SetBandCallback(BandCallback callback) { m_bandCallback = callback; }
  int16_t RasterOp() const { return m_rop2; }
  void SetRasterOp(int16_t rop2) { m_rop2 = rop2; }

  // Transform state: mapped through Transform(), changed through the context, which keeps
  // the clip rectangles in step with the matrices.
  const CTransformState& Transform() const { return m_transform; }
  // Converts distances measured in the context's space into the units of the object being
  // drawn, in place: the vectors go through the inverse of the object transforms' linear
  // part (recomputed first when stale), without translation.
  void VectorsToObject(geometry::PointL* vectors, uint16_t count) const {
    m_transform.WorldToObjectVectors(vectors, count);
  }
  void SetWorldToView(const geometry::AffineMatrix& m);
  void SetViewToDevice(const geometry::AffineMatrix& m);
  // The view-to-device matrix from the device's resolution (BuildDeviceMatrix); 0 without a
  // device.
  int16_t SetUnitsPerInch(int32_t units, bool metric);
  // Object transforms (symbols push theirs while they draw); the last pushed applies first.
  // A private copy of the record (its mesh warps too) is kept; 0 when memory runs out.
  [[nodiscard]] int16_t PushTransform(const geometry::AffineMatrix& m);
  [[nodiscard]] int16_t PushTransformRecord(const geometry::TransformRecord& record);
  int16_t PopTransform();
  // Exchanges the object transform list with another (see CTransformState::SwapTransforms).
  void SwapObjectTransforms(geometry::TransformList& list) { m_transform.SwapTransforms(list); }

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
  const CLineFill* LineFill() const { return m_attributes.lineFill.Get(); }
  const CLineEnds* LineEnds() const { return m_attributes.lineEnds.Get(); }
  const CInteriorFill* InteriorFill() const { return m_attributes.interiorFill.Get(); }
  const CLineStyle* LineStyle() const { return m_attributes.lineStyle.Get(); }
  const Attributes& AttributeSlots() const { return m_attributes; }
  // The font record that text drawn through the context asks for (the element walk sets it
  // from the elements' fifth attribute slot); the engine's default font record at first.
  const FontRecord& Font() const { return m_font; }
  void SetFont(const FontRecord& font) { m_font = font; }

  // Fonts. Realisation decides how the requested font is drawn: rotation in
  // tenths of a degree; forOutlines when the caller already draws outlines (the sizes then
  // stay in world units). Returns the text mode and leaves the realised record set.
  int16_t RealizeTextFont(int16_t rotation, bool forOutlines);
  const FontRecord& RealizedFont() const { return m_realizedFont; }
  int16_t TextMode() const { return m_textMode; }
  int16_t FontClassFound() const { return m_fontClass; }
  // The largest line extent of the text (count -1: zero-terminated) in world units.
  geometry::PointL MeasureText(const char* text, int32_t count);
  // The metrics of the font in world units (realised first when asked).
  FontMetrics GetFontMetricsFromRecord(bool realiseFirst);
  FontMetrics GetFontMetricsFromContext() { return GetFontMetricsFromRecord(true); }
  int16_t GetTextFace(char* buffer, int16_t size);
  // Without a family the listed faces the device can use, then the device's own faces;
  // with one only the device's faces of that family.
  int16_t EnumFonts(FaceEnumProc callback, LPARAM data, const char* family);

  // Text. Lines split at CR LF; advances (world units, one per byte) may be
  // null. DrawTextBlock draws with the current attributes (or gathers bounds); DrawTextRun
  // appends the outlines to out instead (mode: OUTLINE_BEZIERS or OUTLINE_FLATTENED).
  int16_t DrawTextBlock(const char* text, int32_t count, geometry::PointL position,
                        const int32_t* advances);
  int16_t DrawTextRun(int16_t mode, const int32_t* advances, int32_t count, const char* text,
                      geometry::PointL position, geometry::Path& out);
  // The figures of a glyph in world units at the origin and its advance; false when the
  // glyph has no outline (the advance is still given) or nothing is to be drawn.
  bool GetGlyphOutlineCached(uint16_t character, int16_t mode, bool realise, PointListArray& out,
                             geometry::PointL& advance);

  // Drawing. DrawPath maps the path to device space in place.
  int16_t DrawPath(geometry::Path& path);
  int16_t DrawRectangle(const geometry::BoundsL& rect);
  int16_t DrawPolyline(const geometry::PointL* points, uint16_t count, bool closed);
  int16_t DrawArcThroughPoints(geometry::PointL start, geometry::PointL middle,
                               geometry::PointL end);
  // closed: 0 open arc, 1 chord; pie closes through the centre; reversed takes the arc from
  // start to end in decreasing angle (the other arc between the two points).
  int16_t DrawArc(const geometry::BoundsL& rect, geometry::PointL start, geometry::PointL end,
                  int16_t closed, int16_t pie, int16_t reversed = 0);
  int16_t DrawBezier(const geometry::PointL* points, uint16_t count, bool closed);
  int16_t DrawSpline(const geometry::PointL* points, uint16_t count);
  int16_t DrawClosedSpline(const geometry::PointL* points, uint16_t count);
  // A run of a longer curve: the end condition says which ends are the curve's own (0 both,
  // 1 the start only, 2 the end only, 3 neither); an end that is not is context only.
  int16_t DrawBSplineRun(const geometry::PointL* points, uint16_t count, bool closed,
                         int16_t endCondition);
  int16_t DrawCurveThroughRun(const geometry::PointL* points, uint16_t count, bool closed,
                              int16_t endCondition);
  int16_t DrawEllipse(const geometry::BoundsL& rect);
  int16_t DrawCircle(geometry::PointL centre, int32_t radius);
  int16_t DrawCircleOnDiameter(geometry::PointL a, geometry::PointL b);
  int16_t DrawCircleThroughPoints(geometry::PointL a, geometry::PointL b, geometry::PointL c);
  int16_t DrawRoundRect(const geometry::BoundsL& rect, int32_t radiusX, int32_t radiusY);
  // onSide: first is the middle of a side rather than a corner.
  int16_t DrawRegularPolygon(geometry::PointL centre, geometry::PointL first, uint16_t sides,
                             int16_t onSide = 0);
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

  // Raster output. Rectangles are in object units (device units with
  // RCFLAG_DEVICE_COORDS); image and copy rectangles exclude their right and bottom edges,
  // pattern blits include them. Each returns 1.
  // The image drawn at its own size from a source point.
  int16_t BlitImage(const geometry::BoundsL& dest, const ImageRef& image, geometry::PointL source,
                    DWORD rop);
  // The source rectangle (null: the whole image) stretched into the destination.
  int16_t DrawImage(const geometry::BoundsL& dest, const ImageRef& image,
                    const geometry::BoundsL* source, DWORD rop);
  int16_t CopyFromContext(const geometry::BoundsL& dest, CRenderContext& source,
                          geometry::PointL sourcePoint, DWORD rop);
  int16_t StretchFromContext(const geometry::BoundsL& dest, CRenderContext& source,
                             const geometry::BoundsL& sourceRect, DWORD rop);
  // A pattern blit with the context's interior fill.
  int16_t PatBltRect(const geometry::BoundsL& dest, DWORD rop);
  int16_t SetPixelColor(geometry::PointL point, const ColorSpec& color);
  // A Windows metafile played into a rectangle; with unitsPerInch, the rectangle scaled by
  // unitsPerInch / 25400 is the metafile's own frame.
  int16_t DrawMetafile(HMETAFILE metafile, const geometry::BoundsL& rect, int32_t unitsPerInch);

  // Clip groups. Between BeginClipPath and EndClipPath the paths drawn are
  // gathered instead of drawn; kind 1 makes the outline a clip until PopClip, kind 0 draws
  // it once as one compound shape. Begins nest; only the outermost end uses the outline.
  // Returns the collection's depth, 0 when none could be made.
  int16_t BeginClipPath(uint16_t kind, uint16_t flags);
  // 1 on success (after a kind 1 end the clip is in force and a PopClip is due); 0 when
  // nothing was open or the clip was not applied (then no PopClip is due).
  int16_t EndClipPath(bool abort);
  int16_t PopClip();
  // The open collection flattened (curves kept) without ending it; 0 when none is open.
  int16_t GetCollectedPath(geometry::Path& out, const geometry::FlattenParams& params);
  // Puts a collected outline in force as the clip: on the device when it clips, else in
  // software. Nonzero when the clip is in force.
  int16_t ApplyClipPath(PathCollection& collection);
  // The overlap-removal pass of print jobs: every shape drawn hides what later shapes would
  // paint over it, until EndSoftwareClip.
  int16_t BeginSoftwareClip();
  int16_t EndSoftwareClip();
  int16_t PopSoftwareClip();
  const PathCollection* ClipCollection() const { return m_clipCollection.get(); }
  // The index of the last object transform when the open collection began; -1 when no
  // collection is open.
  int16_t ClipTransformMark() const { return m_clipTransformMark; }
  CSoftwareClipper* SoftwareClipper() const { return m_clipper.get(); }
  // Draws a device-space path through the software clipper: closed contours as polygons,
  // otherwise the first piece as an open polyline. 1 also when the clipper failed (its
  // failure flag says so).
  int16_t ClippedDeviceDraw(geometry::Path& path, const CInteriorFill* fill, const CLineFill* line,
                            const geometry::AffineMatrix* penMatrix = nullptr);

 protected:
  // The base teardown (the device released, the DC deleted when owned, the attributes,
  // bounds stack and object transforms freed), then every base field at its construction
  // value for the device type. The variants begin their set-up with it.
  void Reinit(uint16_t deviceType);
  // Makes a region the GDI device's clip region (not owned by the device).
  void SetDeviceClipRegion(HRGN region);

  HDC m_hdc = 0;
  int16_t m_ownsDC = 0;

 private:
  void Init(uint16_t deviceType);
  void Destroy();
  bool PutsRaster() const;
  // In bounds mode adds the rectangle to the bounds and answers true.
  bool GathersRaster(const geometry::BoundsL& rect);
  geometry::BoundsL RasterRectToDevice(const geometry::BoundsL& rect);
  int16_t DrawFillAndLine(geometry::Path& path, bool lineFirst);
  int16_t DrawStyledLine(geometry::Path& path);
  int16_t DrawPathLineEnds();
  void GatherPathBounds(geometry::Path& path);
  int16_t CollectPath(geometry::Path& path);
  int16_t DrawCompoundOutline(PathCollection& collection);
  void DropSoftwareClipper();
  // Device-unit lengths of world sizes along the object-to-device matrix's axes, and back.
  int32_t WorldToDeviceLength(int32_t v, bool vertical) const;
  int32_t DeviceToWorldLength(int32_t v, bool vertical) const;
  int16_t SearchFace(FontRecord& record, int16_t rotation, bool forOutlines);
  bool OutlinesForced(int16_t& rotation);
  bool CrossesPrinterPage(const char* text, int32_t count, geometry::PointL position,
                          const int32_t* advances);
  int16_t DrawOutlineTextLine(geometry::PointL position, const char* text, int32_t count,
                              const int32_t* advances, geometry::Path* out, int16_t mode,
                              geometry::PointL* end = nullptr);
  // The underline and strike-out bars of the realised font under a line of outlined text
  // from its position to the pen's end, where GDI puts them.
  int16_t DrawOutlineTextBars(geometry::PointL position, geometry::PointL end);
  int16_t DrawDeviceTextLine(geometry::PointL position, const char* text, int32_t count,
                             const int32_t* advances);

  CTransformState m_transform;
  Attributes m_attributes;
  FontRecord m_font;
  // Realisation: the last requested record (the cache key, mapped to device units), the
  // realised one, the text mode and the class found.
  FontRecord m_lastRequestedFont;
  FontRecord m_realizedFont;
  int16_t m_textMode = TEXTMODE_UNDECIDED;
  int16_t m_fontClass = FOUNDCLASS_TRUETYPE;
  int16_t m_textRotation = 0;
  bool m_realizedForOutlines = false;
  uint16_t m_deviceType = DEVTYPE_GDI;
  uint32_t m_serial = 0;
  foundation::CountedRef<COutputDevice> m_device;
  uint16_t m_depth = 0;
  int16_t m_rop2 = R2_COPYPEN;
  AbortCallback m_abort = nullptr;
  ColorHook m_colorHook = nullptr;
  BandCallback m_bandCallback = nullptr;
  uint8_t m_gradientBandSize = 0;
  uint16_t m_flags = RCFLAG_OUTPUT;
  geometry::BoundsL m_bounds = geometry::kEmptyBounds;
  LineEndPlacement m_placement;
  int16_t m_clipOrigin = 1;
  geometry::BoundsL m_deviceClip = geometry::kDeviceRange;
  geometry::BoundsL m_worldClip = kFullWorldClip;
  std::vector<geometry::BoundsL> m_boundsStack;
  // The open clip group's collection, the transform mark of its outermost begin, and the
  // software clipper (bound to m_device) while clips or an overlap pass need it.
  std::unique_ptr<PathCollection> m_clipCollection;
  int16_t m_clipTransformMark = -1;
  std::unique_ptr<CSoftwareClipper> m_clipper;
};

// The metafile's own frame of a rectangle of internal units (25400 an inch) for a metafile
// of unitsPerInch: each edge scaled by unitsPerInch / 25400 and rounded.
geometry::BoundsL MetafileFrameOf(const geometry::BoundsL& rect, int32_t unitsPerInch);

}  // namespace graphics
