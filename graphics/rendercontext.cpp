// The render context. Its sections, in the order of the class's declaration:
//   the base: construction and teardown, the base-field variants, the device, flags and
//     bounds, the transform setters and the clip rectangles, the attribute slots and their
//     savers;
//   fonts: realisation, measuring, metrics and enumeration;
//   text: device text, glyph outlines and text turned into paths;
//   drawing a path: the order of line style, fill, line and line ends, bounds gathering
//     without output, and the convenience shapes of one piece each;
//   raster output: images, copies, pattern blits, pixels and metafiles;
//   clip groups: collected outlines as clips or compound shapes, the software clipper and
//     the overlap-removal pass.
#include "graphics/rendercontext.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <utility>
#include <vector>

#include "foundation/alloc.h"
#include "geometry/fixedtrig.h"
#include "geometry/flatten.h"
#include "geometry/matrix.h"
#include "geometry/path.h"
#include "geometry/pathops.h"
#include "geometry/pieceends.h"
#include "geometry/polygonset.h"
#include "graphics/arcpoints.h"
#include "graphics/devicecaps.h"
#include "graphics/drawjob.h"
#include "graphics/engine.h"
#include "graphics/fontlist.h"
#include "graphics/gdidevice.h"
#include "graphics/glyphcache.h"
#include "graphics/imagedevice.h"
#include "graphics/outlinefonts.h"
#include "graphics/outputdevice.h"
#include "graphics/pathcollection.h"
#include "graphics/softwareclipper.h"
#include "graphics/stockattributes.h"
#include "platform/fontsubstitutes.h"

namespace graphics {

using geometry::AffineMatrix;
using geometry::BoundsL;
using geometry::Path;
using geometry::PathPiece;
using geometry::PointL;

// Builds the view-to-device matrix for a given number of units per inch, or per centimetre when
// metric is set (254 / 100 is 2.54). It first counts how many units fit across the device, then
// divides the pixels by that count. With 4800 pixels at 600 dpi and 1000 units per inch, sx is
// 8000 and the scale 0.6. On false, m is left as it was.
bool BuildDeviceMatrix(int32_t hRes, int32_t vRes, int32_t dpiX, int32_t dpiY, int32_t offsetX,
                       int32_t offsetY, int32_t units, bool metric, AffineMatrix& m) {
  const int64_t d = metric ? 100 : 1;
  const int64_t f = metric ? 254 : 1;
  if (hRes <= 0 || vRes <= 0 || dpiX <= 0 || dpiY <= 0 || units <= 0) return false;
  // Wide intermediates: with the metric factor a 32-bit product overflows.
  const int64_t sx = (hRes * f * units + (dpiX * d) / 2) / (dpiX * d);
  const int64_t sy = (vRes * f * units + (dpiY * d) / 2) / (dpiY * d);
  // A count that rounds to zero would be a divisor of zero in the matrix below.
  if (sx <= 0 || sy <= 0) return false;
  // The scale is taken from the rounded count, so sx units cover exactly hRes pixels. The printing
  // offset is subtracted, which moves the origin from the printable area to the corner of the
  // sheet.
  m = {static_cast<double>(hRes) / static_cast<double>(sx),
       0,
       0,
       static_cast<double>(vRes) / static_cast<double>(sy),
       static_cast<double>(-offsetX),
       static_cast<double>(-offsetY)};
  return true;
}

// Construction and teardown.

CRenderContext::CRenderContext() {
  Init(DEVTYPE_GDI);
}

CRenderContext::~CRenderContext() {
  // CloseDC comes first because it ends the device while its DC is still open. The ReleaseDevice
  // inside Destroy then finds nothing left to release.
  CloseDC();
  Destroy();
}

// Puts the fields at their starting values but leaves m_hdc and m_ownsDC alone. Reinit clears
// those two itself, after CloseDC has used them.
void CRenderContext::Init(uint16_t deviceType) {
  static uint32_t s_lastSerial = 0;
  // Each Init takes a new number, so a context that is set up again differs from its earlier self
  // for anyone who remembers the serial.
  m_serial = ++s_lastSerial;
  m_transform.Reset();
  m_deviceType = deviceType;
  m_device.Release();
  // A new context strokes in black and fills nothing.
  m_attributes.lineFill.Borrow(StockBlackLine());
  m_attributes.lineEnds.Borrow(StockNoLineEnds());
  m_attributes.interiorFill.Borrow(StockInvisibleFill());
  m_attributes.lineStyle.Borrow(StockPlainStyle());
  m_font = Engine().defaultFontRecord ? *Engine().defaultFontRecord : FontRecord{};
  // Both records are emptied together with the undecided text mode, which makes the next
  // RealizeTextFont search for the face instead of reusing an old result.
  m_lastRequestedFont = m_realizedFont = FontRecord{};
  m_textMode = TEXTMODE_UNDECIDED;
  m_fontClass = FOUNDCLASS_TRUETYPE;
  m_textRotation = 0;
  m_realizedForOutlines = false;
  m_depth = 0;
  m_rop2 = R2_COPYPEN;
  m_abort = nullptr;
  m_colorHook = nullptr;
  m_bandCallback = nullptr;
  m_gradientBandSize = 0;
  m_flags = RCFLAG_OUTPUT;
  m_bounds = geometry::kEmptyBounds;
  m_placement = LineEndPlacement{};
  // 1 makes the device rectangle the one that RefreshClip keeps when a matrix changes; the world
  // rectangle is then derived from it.
  m_clipOrigin = 1;
  m_deviceClip = geometry::kDeviceRange;
  m_worldClip = kFullWorldClip;
  m_boundsStack.clear();
}

// Leaves the attribute slots empty, not on stock objects, so Init has to follow before the context
// is drawn with again. The collection goes together with its transform mark, for which -1 means
// that no transform precedes it.
void CRenderContext::Destroy() {
  m_clipCollection.reset();
  m_clipTransformMark = -1;
  ReleaseDevice();
  m_attributes.lineFill.Borrow(nullptr);
  m_attributes.lineEnds.Borrow(nullptr);
  m_attributes.interiorFill.Borrow(nullptr);
  m_attributes.lineStyle.Borrow(nullptr);
  m_boundsStack.clear();
  m_boundsStack.shrink_to_fit();
  m_transform.Reset();
}

void CRenderContext::Reinit(uint16_t deviceType) {
  // The order matters: CloseDC reads m_hdc and m_ownsDC to delete an owned DC, and only then may
  // the two be cleared.
  CloseDC();
  Destroy();
  m_hdc = 0;
  m_ownsDC = 0;
  Init(deviceType);
}

// The base-field variants.

bool CRenderContext::InitFromDC(HDC hdc) {
  // The DC remains the caller's. Reinit leaves m_ownsDC at 0 and nothing here sets it, so CloseDC
  // will not delete it.
  Reinit(DEVTYPE_GDI);
  // Even on this refusal the context has been reset and is left without a device.
  if (!hdc) return false;
  return AttachGdiDevice(hdc) != 0;
}

namespace {

// Declared ahead of its definition, because the factory table it reads stands further down.
DeviceFactory FactoryOf(uint16_t deviceType);

}  // namespace

// Creates a DC for the driver and owns it on success. The PostScript device is tried first where
// it applies, then the GDI device on the same DC. On failure the DC is deleted and the context
// stays without a device.
bool CRenderContext::InitForDevice(const char* driver, const char* device, const char* port,
                                   const void* deviceMode) {
  Reinit(DEVTYPE_GDI);
  HDC dc = CreateDC(driver, device, port, deviceMode);
  if (!dc) return false;
  // A PostScript printer draws through the PostScript device when one is installed and the
  // engine's PostScript adaptation is on.
  const DeviceFactory postscript = FactoryOf(DEVTYPE_POSTSCRIPT);
  if (postscript && Engine().settings.enablePSAdapt && CanUsePostScriptAdaptation(dc, driver)) {
    // The type is set before the factory runs, because the factory is handed this context. If it
    // makes no device, the type goes back to GDI and the same DC is used below.
    m_deviceType = DEVTYPE_POSTSCRIPT;
    if (AttachDevice(postscript(*this, &dc))) {
      // The PostScript route attaches through AttachDevice, which does not record a DC;
      // AttachGdiDevice does that itself on the other route.
      m_hdc = dc;
      m_ownsDC = 1;
      return true;
    }
    m_deviceType = DEVTYPE_GDI;
  }
  if (!AttachGdiDevice(dc)) {
    // The context does not own the DC yet, so its teardown would not delete it; it has to go here.
    DeleteDC(dc);
    return false;
  }
  m_ownsDC = 1;
  return true;
}

// Makes this context a second one on the source's DC, with its own clones of the attributes and of
// the device. The DC is not owned here, so the source must keep it open as long as this copy
// draws. Transforms are not copied; they stay as Reinit leaves them.
void CRenderContext::CopySharingDC(const CRenderContext& source) {
  Reinit(source.m_deviceType);
  // Private clones of the four attributes; a clone that fails leaves its slot empty.
  const Attributes& from = source.m_attributes;
  // A slot that is empty in the source keeps the stock object which Reinit has just put here.
  if (from.lineFill.Get()) m_attributes.lineFill.OwnCloneOf(*from.lineFill.Get());
  if (from.lineEnds.Get()) m_attributes.lineEnds.OwnCloneOf(*from.lineEnds.Get());
  if (from.interiorFill.Get()) m_attributes.interiorFill.OwnCloneOf(*from.interiorFill.Get());
  if (from.lineStyle.Get()) m_attributes.lineStyle.OwnCloneOf(*from.lineStyle.Get());
  m_font = source.m_font;
  m_rop2 = source.m_rop2;
  m_abort = source.m_abort;
  // The hook must be in place before the device is attached below, because AttachDevice passes
  // m_colorHook on to the new device.
  m_colorHook = source.m_colorHook;
  m_bandCallback = source.m_bandCallback;
  m_gradientBandSize = source.m_gradientBandSize;
  m_clipOrigin = source.m_clipOrigin;
  m_deviceClip = source.m_deviceClip;
  m_worldClip = source.m_worldClip;
  // If the clone cannot be made, AttachDevice refuses the null and the copy is left without a
  // device, though with the source's DC handle.
  if (source.m_device) AttachDevice(source.m_device->Clone());
  m_hdc = source.m_hdc;
  m_ownsDC = 0;
}

void CRenderContext::InitWithoutDevice() {
  Reinit(DEVTYPE_GDI);
}

namespace {

// One factory per device type the context knows (DEVTYPE_GDI to DEVTYPE_FILTER_EXPORT).
constexpr uint16_t kDeviceTypes = DEVTYPE_FILTER_EXPORT + 1;
// One table for the whole program, indexed by device type. An entry is null until SetDeviceFactory
// fills it, and a null entry means that the type cannot be created.
DeviceFactory g_deviceFactories[kDeviceTypes] = {};

}  // namespace

namespace {

// A type beyond the table gives null, the same answer as a type with no factory installed.
DeviceFactory FactoryOf(uint16_t deviceType) {
  return deviceType < kDeviceTypes ? g_deviceFactories[deviceType] : nullptr;
}

}  // namespace

// Returns the factory that was there before, so a caller can put it back. Null comes back both for
// an empty entry and for a type out of range, where nothing is stored.
DeviceFactory SetDeviceFactory(uint16_t deviceType, DeviceFactory factory) {
  if (deviceType >= kDeviceTypes) return nullptr;
  return std::exchange(g_deviceFactories[deviceType], factory);
}

bool CRenderContext::InitForDeviceType(uint16_t deviceType, const void* setup) {
  // Runs before the factory is looked up, so after a failure the context already carries the new
  // type but has no device.
  Reinit(deviceType);
  const DeviceFactory factory = deviceType < kDeviceTypes ? g_deviceFactories[deviceType] : nullptr;
  if (!factory) return false;
  COutputDevice* made = factory(*this, setup);
  // The filter export device declares a fixed capability of its own.
  if (made && deviceType == DEVTYPE_FILTER_EXPORT) InitFilterExportCapabilities(*made);
  // A factory that returned null is caught here: AttachDevice answers 0 for it.
  return AttachDevice(made) != 0;
}

bool CRenderContext::InitForImage(const ImageRef& image, int32_t dpiX, int32_t dpiY) {
  Reinit(DEVTYPE_IMAGE);
  // TryNewShared gives null when memory runs out, which AttachDevice turns into 0 and this call
  // into false.
  return AttachDevice(foundation::TryNewShared<CImageDevice>(image, dpiX, dpiY)) != 0;
}

// Device.

int16_t CRenderContext::AttachDevice(COutputDevice* device) {
  // The single place where a device enters the context. It receives the current colour hook first,
  // so it does not draw with another one; later changes reach it through SwapColorHook.
  if (!device) return 0;
  device->m_colorHook = m_colorHook;
  m_device.Set(device);
  return 1;
}

// Opens a GDI device on the DC and attaches it. Ownership of the DC is not touched; callers set
// m_ownsDC themselves. On failure m_hdc is what it was before.
int16_t CRenderContext::AttachGdiDevice(HDC hdc) {
  if (!hdc) return 0;
  CGdiDevice* device = foundation::TryNewShared<CGdiDevice>();
  if (!device) return 0;
  if (!device->OpenDC(hdc)) {
    // Never held: ending it is this call's.
    foundation::CountedRef<COutputDevice> drop;
    // Giving the device to a local reference makes that reference its only holder, so leaving the
    // scope ends the device.
    drop.Set(device);
    return 0;
  }
  const HDC previous = m_hdc;
  // m_hdc is changed before the attach and put back if the attach fails, so handle and device stay
  // a pair.
  m_hdc = hdc;
  if (!AttachDevice(device)) {
    m_hdc = previous;
    return 0;
  }
  return 1;
}

int16_t CRenderContext::ReleaseDevice() {
  // The clipper draws through the device it was made for.
  m_clipper.reset();
  // The overlap pass works through the clipper that has just been dropped, so its flag cannot stay
  // on.
  m_flags &= static_cast<uint16_t>(~RCFLAG_OVERLAP_PASS);
  if (!m_device) return 0;
  m_device.Release();
  return 1;
}

// The device is released before the DC it draws on is deleted. A DC that is not owned is left
// open, and its handle stays in m_hdc.
void CRenderContext::CloseDC() {
  ReleaseDevice();
  if (m_ownsDC && m_hdc) {
    DeleteDC(m_hdc);
    m_hdc = 0;
  }
  m_ownsDC = 0;
}

void CRenderContext::SetDeviceClipRegion(HRGN region) {
  // Other kinds of device, and a context without one, ignore the call, since the cast gives null
  // for them.
  if (auto* gdi = dynamic_cast<CGdiDevice*>(m_device.Get())) gdi->SetClipRegion(region);
}

// Bundles what a device needs for one drawing call. The state stores addresses, not copies, so
// fill, line, pen matrix and this context must outlive its use.
DrawState CRenderContext::MakeDrawState(const CInteriorFill* fill, const CLineFill* line,
                                        const AffineMatrix* penMatrix) {
  DrawState state;
  state.fill = fill;
  state.line = line;
  state.penMatrix = penMatrix;
  state.rop2 = m_rop2;
  // Without a fill the alternate rule is used.
  state.fillRule = fill ? static_cast<int16_t>(fill->FillRule()) : int16_t{FILLRULE_ALTERNATE};
  state.context = this;
  // Until a text mode has been decided there is no realised font, so the state carries none. Calls
  // that ask about a font before that set state.font themselves, as SearchFace does.
  state.font = m_textMode != TEXTMODE_UNDECIDED ? &m_realizedFont : nullptr;
  return state;
}

// With metric set, units counts per centimetre and not per inch. The result is 0 only when there
// is no device.
int16_t CRenderContext::SetUnitsPerInch(int32_t units, bool metric) {
  if (!m_device) return 0;
  const DeviceCapsBlock& c = m_device->m_caps;
  AffineMatrix m;
  if (!BuildDeviceMatrix(c.horzRes, c.vertRes, c.logPixelsX, c.logPixelsY, c.printingOffsetX,
                         c.printingOffsetY, units, metric, m)) {
    return 1;  // a device without a usable resolution keeps its matrix
  }
  // The context's own setter is used, not the transform's, so that the clip rectangles follow the
  // new matrix.
  SetViewToDevice(m);
  return 1;
}

// Flags, bounds and callbacks.

uint16_t CRenderContext::SetFlags(uint16_t flags) {
  // The whole word is replaced, not merged. The old word is returned so that a caller can restore
  // it.
  const uint16_t old = m_flags;
  m_flags = flags;
  return old;
}

ColorHook CRenderContext::SwapColorHook(ColorHook hook) {
  const ColorHook old = m_colorHook;
  m_colorHook = hook;
  // The device keeps its own copy of the hook, so both have to change together.
  if (m_device) m_device->m_colorHook = hook;
  return old;
}

CRenderContext::AbortCallback CRenderContext::SwapHookField(AbortCallback callback) {
  const AbortCallback old = m_abort;
  m_abort = callback;
  return old;
}

// Expects world units and widens m_bounds; a caller with object or device coordinates converts
// first.
void CRenderContext::AddBounds(const BoundsL& rect) {
  geometry::UnionBounds(m_bounds, rect, m_bounds);
}

// Replaces the bounds instead of widening them. In device-coordinate mode the rectangle is stored
// as it comes; otherwise it is mapped from object to world units.
void CRenderContext::SetBoundsRect(const BoundsL& rect) {
  m_bounds = (m_flags & RCFLAG_DEVICE_COORDS) ? rect : m_transform.ObjectToWorldRect(rect);
}

void CRenderContext::SetBoundsPoint(PointL p) {
  SetBoundsRect({p.x, p.y, p.x, p.y});
}

// The bounds are kept in world units and converted on each request, so this and the next two
// getters use the matrices in force at the time of the call.
BoundsL CRenderContext::GetBoundsDevice() const {
  return m_transform.WorldToDeviceRect(m_bounds);
}
BoundsL CRenderContext::GetBoundsView() const {
  return m_transform.WorldToViewRect(m_bounds);
}
BoundsL CRenderContext::GetBoundsObject() const {
  return m_transform.WorldToObjectRect(m_bounds);
}

// A result of 0 means that nothing was pushed; the caller must then leave out the matching
// PopBounds, or it would remove an outer level.
int16_t CRenderContext::PushBounds(const BoundsL& rect) {
  return foundation::TryAppend(m_boundsStack, rect) ? 1 : 0;
}

void CRenderContext::PopBounds() {
  if (m_boundsStack.empty()) return;
  m_boundsStack.pop_back();
  // Gives the memory back once the last level is gone.
  if (m_boundsStack.empty()) m_boundsStack.shrink_to_fit();
}

// Points into the stack itself, so the next push or pop may make the pointer invalid.
const BoundsL* CRenderContext::TopBounds() const {
  return m_boundsStack.empty() ? nullptr : &m_boundsStack.back();
}

// Transforms and clip.

void CRenderContext::SetWorldToView(const AffineMatrix& m) {
  m_transform.SetWorldToView(m);
  // One of the two clip rectangles is derived from the other through the matrices, so a new matrix
  // makes the derived one stale.
  RefreshClip();
}

void CRenderContext::SetViewToDevice(const AffineMatrix& m) {
  m_transform.SetViewToDevice(m);
  RefreshClip();
}

int16_t CRenderContext::PushTransform(const AffineMatrix& m) {
  geometry::TransformRecord record;
  record.matrix = m;
  return PushTransformRecord(record);
}

// Pushed records act between object and world space. The clip rectangles live in world and device
// space, so no RefreshClip is needed here or at the pop.
int16_t CRenderContext::PushTransformRecord(const geometry::TransformRecord& record) {
  return m_transform.PushTransform(record) ? 1 : 0;
}

int16_t CRenderContext::PopTransform() {
  return m_transform.PopTransform() ? 1 : 0;
}

// Makes the device rectangle the original; the world rectangle is computed from it now and again
// after each matrix change through the context.
void CRenderContext::SetClipRectDevice(const BoundsL& rect) {
  m_clipOrigin = 1;
  m_worldClip = m_transform.DeviceToWorldRect(rect);
  m_deviceClip = rect;
}

// The counterpart of SetClipRectDevice: the world rectangle is the original and the device
// rectangle follows.
void CRenderContext::SetClipRectWorld(const BoundsL& rect) {
  m_clipOrigin = 0;
  m_worldClip = rect;
  m_deviceClip = m_transform.WorldToDeviceRect(rect);
}

void CRenderContext::RefreshClip() {
  if (m_clipOrigin) {
    // A copy is passed because the setter takes a reference and writes the same member.
    SetClipRectDevice(BoundsL(m_deviceClip));
  } else {
    SetClipRectWorld(BoundsL(m_worldClip));
  }
}

// Remembers both matrices and all three clip fields for the length of a scope. Pushed object
// transforms are not part of it.
CRenderContext::TransformSaver::TransformSaver(CRenderContext& ctx)
    : m_ctx(ctx),
      m_worldToView(ctx.m_transform.WorldToView()),
      m_viewToDevice(ctx.m_transform.ViewToDevice()),
      m_clipOrigin(ctx.m_clipOrigin),
      m_deviceClip(ctx.m_deviceClip),
      m_worldClip(ctx.m_worldClip) {}

CRenderContext::TransformSaver::~TransformSaver() {
  // The matrices go straight to m_transform, past the context's setters. RefreshClip therefore
  // does not run, and both clip rectangles return exactly as saved, without being rounded through
  // a matrix.
  m_ctx.m_transform.SetWorldToView(m_worldToView);
  m_ctx.m_transform.SetViewToDevice(m_viewToDevice);
  m_ctx.m_clipOrigin = m_clipOrigin;
  m_ctx.m_deviceClip = m_deviceClip;
  m_ctx.m_worldClip = m_worldClip;
}

// Attributes.

int16_t CRenderContext::SetLineFill(const CLineFill* fill, bool copy) {
  return m_attributes.lineFill.Set(fill, copy, StockBlackLine());
}

int16_t CRenderContext::SetLineEnds(const CLineEnds* ends, bool copy) {
  return m_attributes.lineEnds.Set(ends, copy, StockNoLineEnds());
}

int16_t CRenderContext::SetInteriorFill(const CInteriorFill* fill, bool copy) {
  // The stock object passed along is the solid fill, whereas Init starts a context with the
  // invisible one.
  return m_attributes.interiorFill.Set(fill, copy, StockSolidFill());
}

int16_t CRenderContext::SetLineStyle(const CLineStyle* style, bool copy) {
  return m_attributes.lineStyle.Set(style, copy, StockPlainStyle());
}

namespace {

template <class T>
void SaveSlot(CAttributeSlot<T>& slot, CAttributeSlot<T>& saved) {
  // The saved slot takes over the object together with its ownership, and the live slot borrows
  // it. Drawing goes on with the same attribute, and replacing it in the live slot leaves the
  // saved object alone.
  saved = std::move(slot);
  slot.Borrow(saved.Get());
}

}  // namespace

// Holds the four attribute slots and the raster operation for a scope, so code inside may replace
// them freely. Nested savers must end in the reverse order of their start, as scopes do.
CRenderContext::AttributeSaver::AttributeSaver(CRenderContext& ctx)
    : m_ctx(ctx), m_rop2(ctx.m_rop2) {
  Attributes& a = ctx.m_attributes;
  SaveSlot(a.lineFill, m_saved.lineFill);
  SaveSlot(a.lineEnds, m_saved.lineEnds);
  SaveSlot(a.interiorFill, m_saved.interiorFill);
  SaveSlot(a.lineStyle, m_saved.lineStyle);
}

CRenderContext::AttributeSaver::~AttributeSaver() {
  Attributes& a = m_ctx.m_attributes;
  // Moving the saved slot back returns ownership as well, in place of whatever the scope had put
  // there.
  a.lineFill = std::move(m_saved.lineFill);
  a.lineEnds = std::move(m_saved.lineEnds);
  a.interiorFill = std::move(m_saved.interiorFill);
  a.lineStyle = std::move(m_saved.lineStyle);
  m_ctx.m_rop2 = m_rop2;
}

// Fonts: realisation (the text mode, the face's class, the realised record), measuring, the
// metrics in world units and the enumeration of faces.

namespace {

// The built-in Japanese default face, in Shift-JIS.
constexpr char kJapaneseDefaultFace[] = "\x82\x6c\x82\x72 \x83\x53\x83\x56\x83\x62\x83\x4e";

// GDI's metrics and extents are 16-bit: measurement happens at no more than this.
constexpr int32_t kMeasureSize = 1000;

// The comparison stops at the size of the field, so a name that fills it without a zero is still
// handled.
bool SameFace(const FontRecord& a, const FontRecord& b) {
  return std::strncmp(a.faceName, b.faceName, sizeof a.faceName) == 0;
}

void SetFace(FontRecord& r, const char* face) {
  // The field is cleared first, so no tail of a longer name remains after the new one, and the
  // last byte stays zero as terminator.
  std::memset(r.faceName, 0, sizeof r.faceName);
  std::strncpy(r.faceName, face, sizeof r.faceName - 1);
}

// The LOGFONT that asks for the record's character height.
LOGFONT CharacterHeightLogFont(const FontRecord& r) {
  LOGFONT lf = FontRecordToLogFont(r);
  // GDI reads a negative lfHeight as the height of the characters without internal leading, and a
  // positive one as the height of the cell.
  lf.lfHeight = int16_t(-lf.lfHeight);
  return lf;
}

// The record's font in the engine's memory DC; false without one.
bool SelectInMemoryDC(const FontRecord& r) {
  EngineGlobals& e = Engine();
  if (!e.memoryDC || !e.memoryDCState) return false;
  // The memory DC is shared by the whole engine and keeps the font selected last, so each
  // measurement has to select its own font just before it asks.
  e.memoryDCState->SelectFont(CharacterHeightLogFont(r));
  return true;
}

bool MeasuredTextMetrics(const FontRecord& r, TEXTMETRIC& tm) {
  return SelectInMemoryDC(r) && GetTextMetrics(Engine().memoryDC, &tm) != 0;
}

// The record brought to at most 1000 units along its larger size, and the factor
// (larger / 1000) that results are multiplied back by: 1000 when nothing was scaled.
struct MeasureScale {
  FontRecord record;
  int32_t larger = kMeasureSize;
  // Takes a measured value back to full size: with larger at 4000, a measured 450 becomes 1800.
  // The product is formed in 64 bits.
  int32_t Up(int32_t v) const { return int32_t(int64_t{v} * larger / kMeasureSize); }
};

// A record of height 4000 and width 0 becomes height 1000 and width 0, with 4000 kept as larger.
// Records of at most 1000 units pass unchanged, and Up then multiplies by 1000 / 1000.
MeasureScale ClampForMeasuring(const FontRecord& r) {
  MeasureScale s;
  s.record = r;
  const int32_t w = std::abs(r.width), h = std::abs(r.height);
  const int32_t larger = std::max(w, h);
  if (larger > kMeasureSize) {
    s.larger = larger;
    if (w >= h) {
      s.record.width = kMeasureSize;
      s.record.height = int32_t(int64_t{h} * kMeasureSize / larger);
    } else {
      s.record.height = kMeasureSize;
      s.record.width = int32_t(int64_t{w} * kMeasureSize / larger);
    }
  }
  return s;
}

}  // namespace

// Scales by the length that a unit along one axis has after the object-to-device matrix. Rotation
// therefore does not change the result: with m11 = 0.6 and m12 = 0.8 the factor is 1 and 100 stays
// 100. The result is clamped to plus or minus 0x7FFFFFFF.
int32_t CRenderContext::WorldToDeviceLength(int32_t v, bool vertical) const {
  const geometry::AffineMatrix& m = m_transform.ObjectToDevice();
  const double scale = vertical ? std::hypot(m.m21, m.m22) : std::hypot(m.m11, m.m12);
  return int32_t(std::clamp(std::lround(double(v) * scale), -0x7FFFFFFFL, 0x7FFFFFFFL));
}

int32_t CRenderContext::DeviceToWorldLength(int32_t v, bool vertical) const {
  const geometry::AffineMatrix& m = m_transform.ObjectToDevice();
  const double scale = vertical ? std::hypot(m.m21, m.m22) : std::hypot(m.m11, m.m12);
  // A collapsed axis cannot be divided by, so the value is returned as it came.
  if (scale <= 0) return v;
  return int32_t(std::clamp(std::lround(double(v) / scale), -0x7FFFFFFFL, 0x7FFFFFFFL));
}

// Steps 4 to 7 of realisation: the face's class and the text mode for it. The record may
// have its face replaced by the default.
int16_t CRenderContext::SearchFace(FontRecord& r, int16_t rotation, bool forOutlines) {
  // Tries the installed lists, a substitute face, the device's own fonts and finally the default
  // face, and sets m_fontClass for the one that answers. The substitute comes before the device
  // when outlines are wanted and after it otherwise.
  COutputDevice* device = m_device.Get();
  const DeviceCapsBlock caps = device ? device->m_caps : DeviceCapsBlock{};
  // A face the device can draw by the given capability gets device mode. Without that capability,
  // or without a device, its text goes out as outlines.
  auto mode = [&](DevCap cap) {
    return device && HasDevCap(caps, cap) ? TEXTMODE_DEVICE : TEXTMODE_OUTLINES;
  };
  // The face in the lists of installed faces; -1 when it is in none.
  auto listed = [&]() -> int16_t {
    if (FindFontInSection(FONTSECTION_TRUETYPE, r.faceName)) {
      m_fontClass = FOUNDCLASS_TRUETYPE;
      return mode(DEVCAPS_TRUETYPE_TEXT);
    }
    if (FindFontInSection(FONTSECTION_ATM, r.faceName)) {
      m_fontClass = FOUNDCLASS_ATM;
      return mode(DEVCAPS_TYPE1_TEXT);
    }
    // Faces of this list are skipped when outlines are wanted, because GetGlyphOutlineCached draws
    // outlines only from TrueType and ATM faces.
    if (!forOutlines && FindFontInSection(FONTSECTION_OTHER, r.faceName)) {
      m_fontClass = FOUNDCLASS_OTHER;
      return mode(DEVCAPS_OTHER_TEXT);
    }
    return -1;
  };
  // A face this machine lacks is drawn in the installed face that GDI draws it in (Times New
  // Roman in the serif of its metrics, Symbol in the face of its characters), so that
  // outlines and PostScript show what the screen shows; a device that holds the face itself
  // (a PostScript printer's Symbol) draws it in its own.
  auto substituted = [&]() -> int16_t {
    char substitute[LF_FACESIZE] = {};
    if (!platform::FindFaceSubstitute(r.faceName, substitute, sizeof substitute)) return -1;
    // Keeps the record so that a substitute found in none of the lists leaves no trace: the later
    // steps must see the face that was asked for.
    const FontRecord asked = r;
    SetFace(r, substitute);
    const int16_t found = listed();
    if (found < 0) r = asked;
    return found;
  };
  if (const int16_t found = listed(); found >= 0) return found;
  if (forOutlines) {
    if (const int16_t found = substituted(); found >= 0) return found;
  }
  // With this setting an unlisted face is handed to the device without asking whether the device
  // has it.
  if (Engine().settings.dontFilterDeviceFonts) {
    m_fontClass = FOUNDCLASS_DEVICE;
    return TEXTMODE_DEVICE;
  }
  // Device fonts are considered for turned text only when the device says that it can rotate them.
  if (device && HasDevCap(caps, DEVCAPS_DEVICE_FONTS) &&
      (rotation == 0 || HasDevCap(caps, DEVCAPS_ROTATED_DEVICE_FONTS))) {
    DrawState state = MakeDrawState(nullptr, nullptr);
    state.font = &r;
    TEXTMETRIC tm{};
    if (device->GetTextMetrics(tm, state)) {
      // Wide enough for any height a drawing or a metafile asks for.
      const int64_t charHeight = int64_t(tm.tmHeight) - tm.tmInternalLeading;
      const int64_t wanted = std::abs(int64_t(r.height));
      char face[LF_FACESIZE] = {};
      device->GetTextFace(face, sizeof face, state);
      // The device may have picked another font, so its answer is checked. For a wanted height of
      // 100 the character height must be 75 to 101. The face must carry the name asked for, except
      // in the Japanese character set, where the height alone decides.
      if (charHeight >= wanted * 3 / 4 && charHeight <= wanted + 1 &&
          (std::strncmp(face, r.faceName, sizeof r.faceName) == 0 ||
           r.charSet == SHIFTJIS_CHARSET)) {
        m_fontClass = FOUNDCLASS_DEVICE;
        return TEXTMODE_DEVICE;
      }
    }
  }
  if (!forOutlines) {
    if (const int16_t found = substituted(); found >= 0) return found;
  }
  // Not found anywhere: the default face stands in.
  if (r.charSet == SHIFTJIS_CHARSET) {
    SetFace(r, kJapaneseDefaultFace);
  } else {
    // The character set changes together with the face, since the one asked for need not exist in
    // the default face. The Japanese branch keeps its set.
    SetFace(r, Engine().defaultFace.c_str());
    r.charSet = Engine().defaultCharSet;
  }
  TEXTMETRIC tm{};
  const MeasureScale scale = ClampForMeasuring(r);
  bool have = false;
  if (device && HasDevCap(caps, DEVCAPS_DEVICE_TEXT)) {
    DrawState state = MakeDrawState(nullptr, nullptr);
    state.font = &scale.record;
    have = device->GetTextMetrics(tm, state) != 0;
  }
  // The memory DC is asked when the device has no text of its own or did not answer.
  if (!have) have = MeasuredTextMetrics(scale.record, tm);
  const FontMetrics m = TextMetricsToFontMetrics(tm, CharacterHeightLogFont(r));
  // The class of the default face is read from its metrics here, not from the installed lists.
  if (m.flags & FONTMETRIC_TRUETYPE) {
    m_fontClass = FOUNDCLASS_TRUETYPE;
    return mode(DEVCAPS_TRUETYPE_TEXT);
  }
  if (m.flags & FONTMETRIC_ATM) {
    m_fontClass = FOUNDCLASS_ATM;
    return mode(DEVCAPS_TYPE1_TEXT);
  }
  if (m.flags & FONTMETRIC_DEVICE) {
    m_fontClass = FOUNDCLASS_DEVICE;
    return mode(DEVCAPS_DEVICE_FONTS);
  }
  m_fontClass = FOUNDCLASS_OTHER;
  return mode(DEVCAPS_OTHER_TEXT);
}

// Fits m_font to the current context and leaves the result in m_realizedFont, m_fontClass and
// m_textMode. A request equal to the last is answered at once, one with the same face and
// character set only takes new sizes, and the rest run SearchFace. For device text the sizes
// become device units; for outlines they stay in the font's own units.
int16_t CRenderContext::RealizeTextFont(int16_t rotation, bool forOutlines) {
  FontRecord copy = m_font;
  SanitizeFontRecord(copy);
  const bool deviceCoords = (m_flags & RCFLAG_DEVICE_COORDS) != 0;
  if (!deviceCoords && !forOutlines) {
    copy.width = copy.width ? WorldToDeviceLength(copy.width, false) : 0;
    copy.height = WorldToDeviceLength(copy.height, true);
    // The device draws the text turned with the context.
    if (rotation != 0) copy.angle = geometry::NormalizeAngleSum(copy.angle, rotation);
  }
  // A font with no size draws nothing. The return comes before the remembered request and the
  // realised record are touched, and since this mode does not count as decided, the next call with
  // a real size searches again.
  if (copy.width == 0 && copy.height == 0) {
    m_textMode = TEXTMODE_NOTHING;
    return m_textMode;
  }
  const bool decided = m_textMode == TEXTMODE_DEVICE || m_textMode == TEXTMODE_OUTLINES;
  // The records are compared byte by byte. Turned text does not take this shortcut.
  if (decided && rotation == 0 && rotation == m_textRotation &&
      forOutlines == m_realizedForOutlines &&
      std::memcmp(&copy, &m_lastRequestedFont, sizeof copy) == 0) {
    return m_textMode;
  }
  COutputDevice* device = m_device.Get();
  const bool rotatedDeviceFonts = device && HasDevCap(device->m_caps, DEVCAPS_ROTATED_DEVICE_FONTS);
  // The earlier search still holds for the same face and character set. The exception is a device
  // font that now has to be turned on a device which cannot rotate its fonts; that needs a new
  // search.
  if (decided && forOutlines == m_realizedForOutlines && SameFace(copy, m_lastRequestedFont) &&
      copy.charSet == m_lastRequestedFont.charSet &&
      (m_fontClass != FOUNDCLASS_DEVICE || rotation == 0 || rotatedDeviceFonts)) {
    // Only the sizes and styles are copied. The realised face name may be a substitute and must
    // stay.
    m_realizedFont.width = copy.width;
    m_realizedFont.height = copy.height;
    m_realizedFont.weight = copy.weight;
    m_realizedFont.angle = copy.angle;
    m_realizedFont.style = copy.style;
    m_lastRequestedFont = copy;
  } else {
    // The request is remembered as it was before the search, because SearchFace may change the
    // face in m_realizedFont. The next comparison has to be made against the face that was asked
    // for.
    m_lastRequestedFont = copy;
    m_realizedFont = copy;
    m_textMode = SearchFace(m_realizedFont, rotation, forOutlines);
  }
  m_textRotation = rotation;
  m_realizedForOutlines = forOutlines;
  if (copy.width == 0) {
    if (m_fontClass == FOUNDCLASS_OTHER) {
      // Without a measurement the average width is taken as 8/14 of the height: a height of 140
      // gives (1120 + 7) / 14 = 80.
      m_realizedFont.width = int32_t((8 * int64_t{m_realizedFont.height} + 7) / 14);
    } else {
      const MeasureScale scale = ClampForMeasuring(m_realizedFont);
      TEXTMETRIC tm{};
      // A width of 0 means the face's natural width. It is measured and filled in, and kept at 1
      // or more so that it cannot be read as natural again.
      if (MeasuredTextMetrics(scale.record, tm))
        m_realizedFont.width = std::max(1, scale.Up(tm.tmAveCharWidth));
      else
        m_realizedFont.width = int32_t((8 * int64_t{m_realizedFont.height} + 7) / 14);
    }
  }
  return m_textMode;
}

// Returns the widest line and the tallest line, not the sum of the heights. A negative count means
// zero-terminated text. The result is in object units, or in device units when the context uses
// device coordinates.
PointL CRenderContext::MeasureText(const char* text, int32_t count) {
  PointL result{0, 0};
  if (!text) return result;
  if (count < 0) count = int32_t(std::strlen(text));
  const int16_t mode = RealizeTextFont(m_textRotation, false);
  if (mode == TEXTMODE_NOTHING) return result;
  const MeasureScale scale = ClampForMeasuring(m_realizedFont);
  const FontRecord saved = m_realizedFont;
  // MakeDrawState points at m_realizedFont, so the reduced record is put there for the device to
  // measure with. The full record returns at the end of the function.
  m_realizedFont = scale.record;
  const bool doubleByte = m_realizedFont.charSet == SHIFTJIS_CHARSET;
  COutputDevice* device = m_device.Get();
  const bool useDevice = mode == TEXTMODE_DEVICE && device;
  const bool inMemory = !useDevice && SelectInMemoryDC(m_realizedFont);
  while (count > 0) {
    // ScanTextLine gives the bytes of the line and the bytes of the break after it. A step of 0
    // marks the last line.
    const TextLine line = ScanTextLine(text, count, doubleByte);
    PointL extent{0, 0};
    if (useDevice) {
      if (line.length > 0) {
        const DrawState state = MakeDrawState(nullptr, nullptr);
        extent = device->GetTextExtent(text, uint16_t(std::min(line.length, 0xFFFF)), state);
      }
    } else if (inMemory) {
      SIZE size{0, 0};
      // The count is capped at 0x7FFF for GDI here, and at 0xFFFF for the device above, whose
      // length parameter is 16 bits wide.
      if (line.length > 0 &&
          GetTextExtentPoint(Engine().memoryDC, text, std::min(line.length, 0x7FFF), &size)) {
        extent = {size.cx, size.cy};
      }
    }
    // The reduction for measuring is undone first; only then is the value in device units, as
    // DeviceToWorldLength expects.
    extent = {scale.Up(extent.x), scale.Up(extent.y)};
    if (!(m_flags & RCFLAG_DEVICE_COORDS))
      extent = {DeviceToWorldLength(extent.x, false), DeviceToWorldLength(extent.y, true)};
    result.x = std::max(result.x, extent.x);
    result.y = std::max(result.y, extent.y);
    if (line.step == 0) break;
    text += line.length + line.step;
    count -= line.length + line.step;
  }
  m_realizedFont = saved;
  return result;
}

// Measures the realised font, after a fresh realisation for device text when realiseFirst is set
// or no mode is decided. Callers that realised for outlines pass false to keep that record. If
// nothing can be measured, the metrics come back in their default state.
FontMetrics CRenderContext::GetFontMetricsFromRecord(bool realiseFirst) {
  int16_t mode = m_textMode;
  if (realiseFirst || mode == TEXTMODE_UNDECIDED) mode = RealizeTextFont(m_textRotation, false);
  FontMetrics m;
  if (mode == TEXTMODE_NOTHING) return m;
  const MeasureScale scale = ClampForMeasuring(m_realizedFont);
  TEXTMETRIC tm{};
  bool have = false;
  COutputDevice* device = m_device.Get();
  if (mode == TEXTMODE_DEVICE && device) {
    DrawState state = MakeDrawState(nullptr, nullptr);
    state.font = &scale.record;
    have = device->GetTextMetrics(tm, state) != 0;
  }
  if (!have) have = MeasuredTextMetrics(scale.record, tm);
  if (!have) return m;
  m = TextMetricsToFontMetrics(tm, CharacterHeightLogFont(scale.record));
  // A record realised for outlines is already in the font's own units, so converting its metrics
  // from device units would scale them a second time.
  const bool world = !(m_flags & RCFLAG_DEVICE_COORDS) && !m_realizedForOutlines;
  // Heights use the scale of the vertical axis and widths that of the horizontal one, since the
  // two can differ.
  auto y = [&](int32_t v) {
    v = scale.Up(v);
    return world ? DeviceToWorldLength(v, true) : v;
  };
  auto x = [&](int32_t v) {
    v = scale.Up(v);
    return world ? DeviceToWorldLength(v, false) : v;
  };
  m.height = y(m.height);
  m.ascent = y(m.ascent);
  m.descent = y(m.descent);
  m.internalLeading = y(m.internalLeading);
  m.externalLeading = y(m.externalLeading);
  m.aveCharWidth = x(m.aveCharWidth);
  m.maxCharWidth = x(m.maxCharWidth);
  m.overhang = x(m.overhang);
  return m;
}

// Writes the name of the face really used and returns its length. On a bad buffer or a font
// without size the result is 0, and a usable buffer then holds an empty string.
int16_t CRenderContext::GetTextFace(char* buffer, int16_t size) {
  if (!buffer || size <= 0) return 0;
  buffer[0] = 0;
  if (RealizeTextFont(m_textRotation, false) == TEXTMODE_NOTHING) return 0;
  COutputDevice* device = m_device.Get();
  if (device) {
    const DrawState state = MakeDrawState(nullptr, nullptr);
    if (int16_t n = device->GetTextFace(buffer, size, state); n > 0) return n;
  }
  // Falls back to the realised record when the device gives no name. One byte of the buffer is
  // kept for the zero, and at most 31 characters are read from the record.
  const size_t n = std::min<size_t>(size_t(size) - 1, strnlen(m_realizedFont.faceName, 31));
  std::memcpy(buffer, m_realizedFont.faceName, n);
  buffer[n] = 0;
  return int16_t(n);
}

namespace {

// Carries the caller's callback and its value through the one LPARAM that GDI hands on. It lives
// on the stack of EnumFonts and is valid only while that call runs.
struct DeviceFaceThunkData {
  FaceEnumProc callback;
  LPARAM data;
};

int CALLBACK DeviceFaceThunk(const ENUMLOGFONT* font, const NEWTEXTMETRIC* metrics, int type,
                             LPARAM data) {
  // An entry without its records is skipped; 1 lets the enumeration go on.
  if (!font || !metrics) return 1;
  auto& d = *reinterpret_cast<DeviceFaceThunkData*>(data);
  const bool trueType = (type & TRUETYPE_FONTTYPE) != 0;
  // The full name and style are read only for TrueType entries, the kind for which GDI fills them
  // in.
  FontDescription face =
      FontDescriptionFromLogFont(font->elfLogFont, trueType ? font->elfFullName : nullptr,
                                 trueType ? font->elfStyle : nullptr);
  face.record.fontClass = trueType ? FONTCLASS_TRUETYPE : FONTCLASS_DEVICE;
  const FontMetrics m = NewTextMetricsToFontMetrics(*metrics, font->elfLogFont);
  // The caller's answer is passed back unchanged, so a 0 from it ends the device's enumeration.
  return d.callback(&face, &m, int16_t(type), d.data);
}

}  // namespace

// With a family name the device alone is asked. Without one the engine's font list is walked, and
// then a device other than a display adds its own fonts. The result is 0 when the callback stops
// the walk.
int16_t CRenderContext::EnumFonts(FaceEnumProc callback, LPARAM data, const char* family) {
  if (!callback) return 0;
  COutputDevice* device = m_device.Get();
  DeviceFaceThunkData thunk{callback, data};
  if (family && *family) {
    if (!device) return 0;
    return device->EnumFonts(family, &DeviceFaceThunk, reinterpret_cast<LPARAM>(&thunk));
  }
  const bool display = device && device->m_caps.technology == DT_RASDISPLAY;
  const bool other = display || (device && HasDevCap(device->m_caps, DEVCAPS_OTHER_TEXT));
  const uint16_t total = FontListCount();
  uint16_t index = 0;
  for (uint16_t section = 0; section < FONTSECTION_COUNT; ++section) {
    const uint16_t n = FontListSectionCount(section);
    // The sections up to ATM are offered on every device, the next only where the device draws
    // such faces, and the device section only for a display.
    const bool wanted = section <= FONTSECTION_ATM ||
                        (section == FONTSECTION_OTHER && device && other) ||
                        (section == FONTSECTION_DEVICE && display);
    for (uint16_t i = 0; i < n && index < total; ++i, ++index) {
      // An unwanted section still has to be stepped through, because index counts over the whole
      // list and must arrive at the start of the next section.
      if (!wanted) continue;
      const FontListEntry* e = GetFontListNode(index);
      if (!e) return 0;
      if (callback(&e->description, &e->metrics, e->fontType, data) == 0) return 0;
    }
  }
  // A display is left out here, since its device fonts were already reported from the list above.
  if (device && !display && HasDevCap(device->m_caps, DEVCAPS_DEVICE_FONTS))
    return device->EnumFonts(nullptr, &DeviceFaceThunk, reinterpret_cast<LPARAM>(&thunk));
  return 1;
}

// Text: drawn as device text with the realised font, or as glyph outlines filled and
// stroked like any path; and text turned into paths.

namespace {

// The character height in units at which outlines and bar metrics are fetched, before they are
// scaled to the requested size.
constexpr int32_t kOutlineSize = 1000;

// The lead bytes of Shift-JIS lie in two ranges. The values from 0xA1 to 0xDF between them are
// single-byte katakana.
bool IsShiftJisLead(uint8_t c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The next character of a line: its code (a double-byte character as lead x 256 + trail)
// and its bytes.
int NextCharacter(const char* text, int32_t count, bool doubleByte, uint16_t& code) {
  const uint8_t c = uint8_t(text[0]);
  // The bytes 0x82 and 0x6C make the code 0x826C and count as two. A lead byte at the very end has
  // no trail and is taken as a character of its own.
  if (doubleByte && IsShiftJisLead(c) && count >= 2) {
    code = uint16_t((c << 8) | uint8_t(text[1]));
    return 2;
  }
  code = c;
  return 1;
}

int32_t Saturate(int64_t v) {
  // The range is symmetric, so negating a result cannot overflow.
  return int32_t(std::clamp<int64_t>(v, -0x7FFFFFFF, 0x7FFFFFFF));
}

// Angles above 1800 are taken as negative.
int16_t SignedAngle(int16_t a) {
  // 3500 becomes -100, while 1800 itself stays positive.
  return a > 1800 ? int16_t(a - 3600) : a;
}

PointL Turned(int32_t length, int16_t angle) {
  // Text that is not turned skips the trigonometry and keeps its exact length.
  if (angle == 0) return {length, 0};
  return {geometry::MulCos(angle, length), geometry::MulSin(angle, length)};
}

// The matrix is something device text can follow: scaling, translation and rotation.
// rotation receives the rotation in tenths of a degree.
bool FollowsScaleAndRotation(const geometry::AffineMatrix& m, int16_t& rotation) {
  rotation = 0;
  if (m.m12 == 0 && m.m21 == 0) {
    // Two positive scales need no rotation and two negative ones are a half turn. One of each
    // would mirror the text, which device text cannot show.
    if (m.m11 > 0 && m.m22 > 0) return true;
    if (m.m11 < 0 && m.m22 < 0) {
      rotation = 1800;
      return true;
    }
    return false;
  }
  const double det = m.m11 * m.m22 - m.m12 * m.m21;
  const double sx = std::hypot(m.m11, m.m12), sy = std::hypot(m.m21, m.m22);
  // A determinant that is not positive means a mirrored or collapsed matrix.
  if (det <= 0 || sx == 0 || sy == 0) return false;
  // The two axes stay perpendicular with the same scale ratio only under rotation.
  const double dot = (m.m11 * m.m21 + m.m12 * m.m22) / (sx * sy);
  // dot is the cosine of the angle between the two mapped axes. Any shear beyond this small
  // tolerance sends the text to outlines.
  if (std::fabs(dot) > 1e-6) return false;
  rotation = geometry::AngleTenthsOfVector(m.m11, m.m12);
  return true;
}

}  // namespace

// Gives the figures of one character, scaled to the requested size and turned about (0, 0), and
// the way to the next character. Moving the figures to the pen is the caller's. False can still
// come with a useful advance, as for a character without figures. With realise false the caller
// must have realised the font already.
bool CRenderContext::GetGlyphOutlineCached(uint16_t character, int16_t mode, bool realise,
                                           PointListArray& out, PointL& advance) {
  out.figures.clear();
  advance = {0, 0};
  if (realise && RealizeTextFont(m_textRotation, true) == TEXTMODE_NOTHING) return false;
  if (m_textMode == TEXTMODE_NOTHING) return false;
  const FontRecord& font = m_realizedFont;
  PointListArray local;
  const PointListArray* figures = nullptr;
  int32_t averageWidth = 0;
  PointL extent{0, 0};
  // On a hit the figures still belong to the cache; they are copied below before being scaled.
  if (const GlyphCacheEntry* hit = FindCachedGlyph(character, mode, font)) {
    figures = &hit->outline;
    averageWidth = hit->averageWidth;
    extent = hit->extent;
  } else {
    EngineGlobals& e = Engine();
    if (!e.memoryDC || !e.memoryDCState) return false;
    FontRecord unit = font;
    unit.height = kOutlineSize;
    // Width 0 asks for the natural proportions and angle 0 for upright glyphs. Both width and
    // rotation are applied afterwards to the points.
    unit.width = 0;
    unit.angle = 0;
    LOGFONT lf = FontRecordToLogFont(unit);
    lf.lfHeight = -kOutlineSize;
    e.memoryDCState->SelectFont(lf);
    char bytes[2] = {char(character & 0xFF), 0};
    int n = 1;
    // A code above 0xFF is split again into lead and trail byte, in the order the text had them.
    if (character > 0xFF) {
      bytes[0] = char(character >> 8);
      bytes[1] = char(character & 0xFF);
      n = 2;
    }
    SIZE size{0, 0};
    GetTextExtentPoint(e.memoryDC, bytes, n, &size);
    TEXTMETRIC tm{};
    if (!GetTextMetrics(e.memoryDC, &tm)) return false;
    extent = {size.cx, size.cy};
    // At least 1, because scaleX divides by it.
    averageWidth = std::max<int32_t>(1, tm.tmAveCharWidth);
    bool have = false;
    // A face that is not TrueType can only give outlines through ATM. If neither applies there are
    // no figures, but the advance is still computed.
    if (tm.tmPitchAndFamily & TMPF_TRUETYPE)
      have = GetGlyphOutlinePath(e.memoryDC, character, tm, local, mode);
    else if (Atm().bound)
      have = GetAtmGlyphOutline(e.memoryDC, character, tm, local, mode);
    if (have) {
      // An outline the cache cannot hold is still drawn.
      (void)StoreCachedGlyph(character, mode, font, averageWidth, extent, local);
      figures = &local;
    }
  }
  // The size comes from m_font and not from the realised record, whose sizes may be in device
  // units. The outlines therefore come out in the font's own units and are mapped later like any
  // path.
  FontRecord requested = m_font;
  SanitizeFontRecord(requested);
  const int64_t h = requested.height, w = requested.width;
  // A requested width decides the horizontal scale alone: with an average of 500 and a width of
  // 250, 600 becomes 300. Without one the height scales both axes, so 600 at height 200 becomes
  // 120.
  auto scaleX = [&](int64_t x) {
    return Saturate(w != 0 ? x * w / averageWidth : x * h / kOutlineSize);
  };
  auto scaleY = [&](int64_t y) { return Saturate(y * h / kOutlineSize); };
  const int16_t angle = SignedAngle(font.angle);
  // Set before the test for figures, so that a blank still moves the pen.
  advance = Turned(scaleX(extent.x), angle);
  if (!figures) return false;
  // Freshly fetched figures can be moved out, while those of the cache must be copied because the
  // scaling below changes the points in place.
  if (figures == &local) {
    out = std::move(local);
  } else if (!AppendPointListArray(*figures, out)) {
    return false;
  }
  for (geometry::PointList& f : out.figures) {
    for (PointL& p : f) p = {scaleX(p.x), scaleY(p.y)};
    if (angle != 0) geometry::RotatePointsAbout(f.points, f.count, 0, 0, angle, 0, 0);
  }
  return true;
}

// Draws underline and strikeout as filled rectangles from the start of the line to the pen's final
// position. Without either style, or when the metrics cannot be had, there is nothing to draw and
// the result is 1.
int16_t CRenderContext::DrawOutlineTextBars(PointL position, PointL end) {
  if (!(m_realizedFont.style & (FONTSTYLE_UNDERLINE | FONTSTYLE_STRIKEOUT))) return 1;
  EngineGlobals& e = Engine();
  if (!e.memoryDC || !e.memoryDCState) return 1;
  // The bars of the font at the outlines' size, scaled as the outlines are.
  FontRecord unit = m_realizedFont;
  unit.height = kOutlineSize;
  unit.width = 0;
  unit.angle = 0;
  LOGFONT lf = FontRecordToLogFont(unit);
  lf.lfHeight = -kOutlineSize;
  e.memoryDCState->SelectFont(lf);
  OUTLINETEXTMETRIC otm{};
  if (!GetOutlineTextMetrics(e.memoryDC, sizeof otm, &otm)) return 1;
  FontRecord requested = m_font;
  SanitizeFontRecord(requested);
  const int64_t h = requested.height;
  auto scaleY = [&](int64_t y) { return Saturate(y * h / kOutlineSize); };
  const int16_t angle = SignedAngle(m_realizedFont.angle);
  // The distance the pen travelled is the same at any angle. The bars are laid out horizontally
  // with this length and then turned.
  const int32_t length =
      Saturate(std::llround(std::hypot(double(end.x) - position.x, double(end.y) - position.y)));
  if (length <= 0) return 1;
  const int32_t ascent = otm.otmTextMetrics.tmAscent;
  int16_t result = 1;
  auto bar = [&](int32_t position16, int32_t size) {
    // The bar's top lies position16 above the baseline, which is the ascent below the cell's
    // top; at least a unit thick.
    const int32_t top = scaleY(int64_t(ascent) - position16);
    // y grows downwards from the top of the cell. With an ascent of 900, a position of -100, a
    // size of 50 and a height of 1000, the bar runs from 1000 to 1050. The maximum keeps it
    // visible at small sizes.
    const int32_t bottom = std::max(top + 1, scaleY(int64_t(ascent) - position16 + size));
    PointL corners[4] = {{0, top}, {length, top}, {length, bottom}, {0, bottom}};
    if (angle != 0) geometry::RotatePointsAbout(corners, 4, 0, 0, angle, 0, 0);
    // The corners were turned about (0, 0), so the start of the line is added only afterwards.
    for (PointL& c : corners) {
      c = {Saturate(int64_t{c.x} + position.x), Saturate(int64_t{c.y} + position.y)};
    }
    if (!DrawPolyline(corners, 4, true)) result = 0;
  };
  if (m_realizedFont.style & FONTSTYLE_UNDERLINE)
    bar(otm.otmsUnderscorePosition, std::max<int32_t>(1, otm.otmsUnderscoreSize));
  if (m_realizedFont.style & FONTSTYLE_STRIKEOUT)
    bar(otm.otmsStrikeoutPosition, std::max<int32_t>(1, otm.otmsStrikeoutSize));
  return result;
}

// Walks one line and either draws each glyph, when out is null, or appends the glyphs to out as
// path pieces. The font must be realised. A glyph that fails sets the result to 0 but the line
// goes on, and end receives the last pen position.
int16_t CRenderContext::DrawOutlineTextLine(PointL position, const char* text, int32_t count,
                                            const int32_t* advances, geometry::Path* out,
                                            int16_t mode, PointL* end) {
  const bool doubleByte = m_realizedFont.charSet == SHIFTJIS_CHARSET;
  const FontRecord saved = m_realizedFont;
  if (!(m_flags & RCFLAG_DEVICE_COORDS)) {
    FontRecord requested = m_font;
    SanitizeFontRecord(requested);
    // After a realisation for device text the record holds device sizes, while outlines are placed
    // in object units. The requested sizes stand in until the end of the function, where the saved
    // record returns.
    m_realizedFont.width = requested.width;
    m_realizedFont.height = requested.height;
  }
  const int16_t angle = SignedAngle(m_realizedFont.angle);
  PointL pen = position;
  int16_t result = 1;
  int32_t i = 0;
  PointListArray glyph;
  while (i < count) {
    uint16_t code = 0;
    const int n = NextCharacter(text + i, count - i, doubleByte, code);
    PointL advance{0, 0};
    const bool have = GetGlyphOutlineCached(code, mode, false, glyph, advance);
    if (have && glyph.count() > 0) {
      OffsetPointListArray(glyph, pen);
      geometry::Path path;
      bool first = true;
      for (geometry::PointList& f : glyph.figures) {
        // Skipping empty figures before first is tested keeps glyphStart on the first figure that
        // really becomes a piece.
        if (f.count == 0) continue;
        auto piece = foundation::TryNew<geometry::PathPiece>();
        if (!piece) break;
        piece->kind = mode == OUTLINE_BEZIERS ? geometry::PIECE_BEZIER : geometry::PIECE_POLYLINE;
        piece->degree = mode == OUTLINE_BEZIERS ? 3 : 0;
        piece->closed = 1;
        piece->glyphStart = first ? 1 : 0;
        // The points are moved out of the glyph, which the next call to GetGlyphOutlineCached
        // clears anyway.
        piece->points = std::move(f);
        first = false;
        if (out) {
          if (!geometry::AppendPathPiece(std::move(piece), *out)) result = 0;
        } else if (!geometry::AppendPathPiece(std::move(piece), path)) {
          result = 0;
        }
      }
      if (!out && path.count() > 0) {
        // Each glyph's draw starts its own bounds; the line's box holds them all.
        const BoundsL before = m_bounds;
        if (!DrawPath(path)) result = 0;
        if (m_flags & RCFLAG_GATHER_BOUNDS) geometry::UnionBounds(before, m_bounds, m_bounds);
      }
    } else if (!out && (m_flags & RCFLAG_GATHER_BOUNDS)) {
      // A character without figures still takes its room.
      const PointL end = {pen.x + advance.x, pen.y + advance.y};
      PointL corners[2] = {pen, end};
      BoundsL box = {std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                     std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
      // The pen stands at the top of the cell, so the box has to reach one font height further
      // down.
      box.bottom = Saturate(int64_t{box.bottom} + m_realizedFont.height);
      if (!(m_flags & RCFLAG_DEVICE_COORDS)) box = m_transform.ObjectToWorldRect(box);
      geometry::UnionBounds(m_bounds, box, m_bounds);
    }
    // Advances given by the caller replace those of the font. They are counted per byte, so a
    // two-byte character takes the sum of its two entries.
    if (advances) {
      int64_t a = advances[i];
      if (n == 2 && i + 1 < count) a += advances[i + 1];
      advance = Turned(Saturate(a), angle);
    }
    pen = {Saturate(int64_t{pen.x} + advance.x), Saturate(int64_t{pen.y} + advance.y)};
    i += n;
  }
  if (end) *end = pen;
  // Restored for the caller, which goes on with the record for the bars and the following lines.
  m_realizedFont = saved;
  return result;
}

// Draws one line with the device's font at a position in device units, and adds its box to the
// bounds when they are gathered. It relies on the font having been realised for device text.
int16_t CRenderContext::DrawDeviceTextLine(PointL position, const char* text, int32_t count,
                                           const int32_t* advances) {
  COutputDevice* device = m_device.Get();
  if (!device || count <= 0) return 1;
  const uint16_t length = uint16_t(std::min(count, 0xFFFF));
  DrawState state = MakeDrawState(InteriorFill(), LineFill());
  state.font = &m_realizedFont;
  if (m_flags & RCFLAG_GATHER_BOUNDS) {
    PointL extent = device->GetTextExtent(text, length, state);
    if (advances) {
      int64_t sum = 0;
      for (uint16_t i = 0; i < length; ++i) sum += advances[i];
      // The caller's advances decide the width of the box; its height stays that of the font.
      extent.x = Saturate(sum);
    }
    const int16_t angle = SignedAngle(m_realizedFont.angle);
    PointL corners[4] = {{0, 0}, {extent.x, 0}, {extent.x, extent.y}, {0, extent.y}};
    // The corners are turned first and the box is then drawn around them, so turned text gets an
    // upright rectangle that holds it.
    if (angle != 0) geometry::RotatePointsAbout(corners, 4, 0, 0, angle, 0, 0);
    BoundsL box = geometry::kEmptyBounds;
    for (const PointL& c : corners) {
      box.left = std::min(box.left, Saturate(int64_t{c.x} + position.x));
      box.top = std::min(box.top, Saturate(int64_t{c.y} + position.y));
      box.right = std::max(box.right, Saturate(int64_t{c.x} + position.x));
      box.bottom = std::max(box.bottom, Saturate(int64_t{c.y} + position.y));
    }
    // The box was built in device units, whereas m_bounds is kept in world units.
    if (!(m_flags & RCFLAG_DEVICE_COORDS)) box = m_transform.DeviceToWorldRect(box);
    geometry::UnionBounds(m_bounds, box, m_bounds);
  }
  // Comes after the bounds, since a context may gather them with output switched off.
  if (!(m_flags & RCFLAG_OUTPUT)) return 1;
  return device->TextOut(text, length, position, advances, nullptr, state);
}

// Decides whether the text must be drawn as paths. When the answer is false, rotation holds the
// turn that device text has to follow; answers given before the matrix is looked at leave it 0.
bool CRenderContext::OutlinesForced(int16_t& rotation) {
  rotation = 0;
  // A clip group collects paths, the software clipper works on polygons, and a nonlinear transform
  // bends the letters. Device text can serve none of these.
  if (m_clipCollection || m_clipper || m_transform.HasNonlinear()) return true;
  // A device draws its text over what is there whatever the raster operation: text drawn
  // inverted (the tools' feedback, which its second drawing takes away) goes as outlines.
  if (m_rop2 != R2_COPYPEN) return true;
  if (!(m_flags & RCFLAG_DEVICE_COORDS) &&
      !FollowsScaleAndRotation(m_transform.ObjectToDevice(), rotation))
    return true;
  const CLineStyle* style = LineStyle();
  if (style && style->Kind() == LINESTYLE_CUSTOM) return true;
  COutputDevice* device = m_device.Get();
  // Only the answer 3 from the device for the current fill and line keeps device text.
  if (!device || device->SelectAttributes(InteriorFill(), LineFill(), 1) != 3) return true;
  return false;
}

// Finds out whether the text lies across the edge of the page by a trial run of DrawTextBlock with
// output off and bounds on. The trial cannot call this function again, as DrawTextBlock asks only
// while it is not gathering. Flags and bounds are restored.
bool CRenderContext::CrossesPrinterPage(const char* text, int32_t count, PointL position,
                                        const int32_t* advances) {
  const uint16_t flags = m_flags;
  const BoundsL bounds = m_bounds;
  m_flags = uint16_t((m_flags & ~RCFLAG_OUTPUT) | RCFLAG_GATHER_BOUNDS);
  DrawTextBlock(text, count, position, advances);
  BoundsL box = m_bounds;
  if (!(flags & RCFLAG_DEVICE_COORDS)) box = m_transform.WorldToDeviceRect(box);
  m_flags = flags;
  m_bounds = bounds;
  const DeviceCapsBlock& caps = m_device->m_caps;
  const BoundsL page = {0, 0, caps.horzRes, caps.vertRes};
  // On a page 4800 wide, a box from 4700 to 4900 crosses the edge. Text wholly off the page does
  // not count, as none of it would show.
  const bool inside = box.left >= page.left && box.top >= page.top && box.right <= page.right &&
                      box.bottom <= page.bottom;
  const bool outside = box.right < page.left || box.left > page.right || box.bottom < page.top ||
                       box.top > page.bottom;
  return !inside && !outside;
}

// Draws text of one or more lines, choosing once for the whole block between device text and
// outlines. Advances, when given, run parallel to the bytes of the text, line breaks included. The
// result is 1 whatever the single lines report.
int16_t CRenderContext::DrawTextBlock(const char* text, int32_t count, PointL position,
                                      const int32_t* advances) {
  const bool gathering = (m_flags & RCFLAG_GATHER_BOUNDS) != 0;
  if (gathering) ResetBounds();
  if (!m_device.Get() || !(m_flags & (RCFLAG_OUTPUT | RCFLAG_GATHER_BOUNDS)) || !text) return 1;
  if (count < 0) count = int32_t(std::strlen(text));
  if (count == 0) return 1;
  // OutlinesForced reads the object-to-device matrix, which has to be current by then.
  m_transform.UpdateMatrices();
  int16_t rotation = 0;
  bool outlines = OutlinesForced(rotation);
  FontRecord requested = m_font;
  SanitizeFontRecord(requested);
  if (!outlines) {
    if (RealizeTextFont(rotation, false) == TEXTMODE_NOTHING) return 1;
    const bool deviceFace = m_fontClass == FOUNDCLASS_DEVICE;
    // Japanese text for a PostScript device goes as outlines unless the face is one of the
    // device's own.
    if (requested.charSet == SHIFTJIS_CHARSET && m_deviceType == DEVTYPE_POSTSCRIPT && !deviceFace)
      outlines = true;
    // With the setting on, text that crosses the page edge of a GDI raster printer goes as
    // outlines. The cheap tests stand in front, because CrossesPrinterPage runs the whole block
    // once.
    if (!outlines && Engine().settings.pclBorderTextAsCurves && m_deviceType == DEVTYPE_GDI &&
        m_device->m_caps.technology == DT_RASPRINTER && !deviceFace && (m_flags & RCFLAG_OUTPUT) &&
        !gathering && m_textMode == TEXTMODE_DEVICE &&
        CrossesPrinterPage(text, count, position, advances))
      outlines = true;
  }
  // If the font was realised for device text a moment ago, it has to be done again: the sizes must
  // now be in the font's own units and the face one that has outlines.
  if (outlines && RealizeTextFont(rotation, true) == TEXTMODE_NOTHING) return 1;
  // A realisation for device text may itself end in outline mode, when the device lacks the
  // capability for the class of the face.
  outlines = outlines || m_textMode == TEXTMODE_OUTLINES;
  const bool doubleByte = requested.charSet == SHIFTJIS_CHARSET;
  int32_t lineStep = 0;
  const PointL start = position;
  std::vector<int32_t> deviceAdvances;
  while (count > 0) {
    const TextLine line = ScanTextLine(text, count, doubleByte);
    if (line.length > 0) {
      if (outlines) {
        PointL end = position;
        DrawOutlineTextLine(position, text, line.length, advances, nullptr, OUTLINE_BEZIERS, &end);
        // The bars are drawn through DrawPath, which starts the bounds afresh, so the bounds of
        // the glyphs are kept and joined again afterwards.
        const BoundsL before = m_bounds;
        DrawOutlineTextBars(position, end);
        if (gathering) geometry::UnionBounds(before, m_bounds, m_bounds);
      } else {
        PointL at = position;
        if (!(m_flags & RCFLAG_DEVICE_COORDS)) m_transform.ObjectToDevicePoints(&at, 1);
        // Stays null when there are no advances or no memory for the mapped ones; the line is then
        // drawn without any.
        const int32_t* lineAdvances = nullptr;
        if (advances) {
          if (m_flags & RCFLAG_DEVICE_COORDS) {
            lineAdvances = advances;
          } else if (foundation::TryResize(deviceAdvances, size_t(line.length))) {
            // Running sums are mapped, so that rounding never accumulates.
            int64_t sum = 0;
            int32_t previous = 0;
            for (int32_t i = 0; i < line.length; ++i) {
              sum += advances[i];
              const int32_t mapped = WorldToDeviceLength(Saturate(sum), false);
              // With advances of 10, 10, 10 at a scale of 0.25, the sums map to 3, 5 and 8, which
              // gives steps of 3, 2 and 3. Rounding each alone would give 9 in total instead of 8.
              deviceAdvances[size_t(i)] = mapped - previous;
              previous = mapped;
            }
            lineAdvances = deviceAdvances.data();
          }
        }
        DrawDeviceTextLine(at, text, line.length, lineAdvances);
      }
    }
    if (line.step == 0) break;
    if (lineStep == 0) {
      // Measuring below realises the font afresh for device text. All six fields of the
      // realisation are kept and put back, or the remaining lines would be drawn with the wrong
      // record. This is done once, at the first line break.
      const FontRecord realized = m_realizedFont;
      const int16_t mode = m_textMode;
      const int16_t cls = m_fontClass;
      const FontRecord last = m_lastRequestedFont;
      const bool forOutlines = m_realizedForOutlines;
      const int16_t textRotation = m_textRotation;
      const FontMetrics m = GetFontMetricsFromRecord(true);
      m_realizedFont = realized;
      m_textMode = mode;
      m_fontClass = cls;
      m_lastRequestedFont = last;
      m_realizedForOutlines = forOutlines;
      m_textRotation = textRotation;
      // At least 1, so that lines move down even when no metrics could be had.
      lineStep = std::max<int32_t>(1, m.height + m.externalLeading);
    }
    text += line.length + line.step;
    if (advances) advances += line.length + line.step;
    count -= line.length + line.step;
    // Each line begins at the x of the first; only y moves on.
    position = {start.x, Saturate(int64_t{position.y} + lineStep)};
  }
  return 1;
}

// Appends the outlines of a block of text to out instead of drawing them; mode selects Béziers or
// polylines. Empty text and a font without size succeed with nothing added. A line that fails
// makes the result 0, but the following lines are still tried.
int16_t CRenderContext::DrawTextRun(int16_t mode, const int32_t* advances, int32_t count,
                                    const char* text, PointL position, geometry::Path& out) {
  if (!text) return 0;
  if (count < 0) count = int32_t(std::strlen(text));
  if (count == 0) return 1;
  if (RealizeTextFont(m_textRotation, true) == TEXTMODE_NOTHING) return 1;
  FontRecord requested = m_font;
  SanitizeFontRecord(requested);
  const bool doubleByte = requested.charSet == SHIFTJIS_CHARSET;
  // false keeps the realisation for outlines made just above; true would replace it by one in
  // device units.
  const FontMetrics m = GetFontMetricsFromRecord(false);
  const int32_t lineStep = std::max<int32_t>(1, m.height + m.externalLeading);
  const PointL start = position;
  int16_t result = 1;
  while (count > 0) {
    const TextLine line = ScanTextLine(text, count, doubleByte);
    if (line.length > 0 && !DrawOutlineTextLine(position, text, line.length, advances, &out, mode))
      result = 0;
    if (line.step == 0) break;
    text += line.length + line.step;
    if (advances) advances += line.length + line.step;
    count -= line.length + line.step;
    position = {start.x, Saturate(int64_t{position.y} + lineStep)};
  }
  return result;
}

// Drawing a path.

int16_t CRenderContext::DrawFillAndLine(Path& path, bool lineFirst) {
  // The job holds the path and the line to use. Prepare has to run before its mask, its line or
  // its steps are asked for.
  CDrawJob job(*this, &path);
  const int16_t prepared = job.Prepare();
  if (m_flags & RCFLAG_GATHER_BOUNDS) {
    const CLineFill* line = job.Line();
    // A wide pen reaches beyond its path, so it strokes the path itself and the bounds come from
    // that. Other lines add just the bounds of the path.
    if (line && line->Kind() == LINEFILL_WIDE) return line->StrokePath(*this, path);
    BoundsL b = geometry::kEmptyBounds;
    geometry::GetPathBounds(b, path);
    AddBounds(b);
    return prepared;
  }
  // A device that takes both fill and line gets them in a single call, and the order below does
  // not matter.
  if (job.Mask() == (DEVICE_DRAWS_FILL | DEVICE_DRAWS_LINE)) {
    return job.DeviceDraw(InteriorFill(), job.Line());
  }
  const CLineFill* line = job.Line();
  if (line && line->Kind() == LINEFILL_WIDE &&
      (static_cast<const CWideLineFill*>(line)->flags & WIDEFLAG_STROKE_FIRST)) {
    // The pen's flag reverses whatever order the caller asked for: stroke first in normal drawing,
    // fill first in the front-to-back pass.
    lineFirst = !lineFirst;
  }
  if (lineFirst) {
    // A step that returns 0 ends the drawing, and the other step is not tried.
    if (!job.LineStep()) return 0;
    return job.FillStep();
  }
  if (!job.FillStep()) return 0;
  return job.LineStep();
}

// Draws the copy that a line style adds to a path, and does nothing for a plain style. The style
// works on a copy of the path, so the caller can still fill and stroke the original.
int16_t CRenderContext::DrawStyledLine(Path& path) {
  const CLineStyle* style = LineStyle();
  if (!style || style->Kind() == LINESTYLE_PLAIN) return 1;
  Path copy;
  geometry::CopyPath(path, copy);
  for (uint16_t i = 0; i < copy.count(); ++i) {
    // A missing piece shows that the copy is incomplete, so the style is not applied to it.
    if (!copy.piece(i)) return 0;
  }
  int16_t result;
  {
    // The style's copy is drawn without the style.
    AttributeSaver saver(*this);
    m_attributes.lineStyle.Borrow(StockPlainStyle());
    result = style->ApplyStyle(*this, copy);
  }
  // ApplyStyle worked with this context, so the matrices are brought up to date before the caller
  // draws on.
  m_transform.UpdateMatrices();
  return result;
}

int16_t CRenderContext::DrawPathLineEnds() {
  const CLineEnds* ends = LineEnds();
  if (!ends || !(m_flags & RCFLAG_LINE_ENDS)) return 1;
  // A copy is used because any DrawPath that runs while the ends are drawn can write new values to
  // m_placement.
  const LineEndPlacement placement = m_placement;
  return ends->DrawEnds(*this, placement, LineFill());
}

// Draws a copy of the path with output switched off, just to collect the bounds of its style, its
// fill and stroke, and its ends. Only the output bit is put back at the end.
void CRenderContext::GatherPathBounds(Path& path) {
  const uint16_t output = m_flags & RCFLAG_OUTPUT;
  m_flags &= static_cast<uint16_t>(~RCFLAG_OUTPUT);
  Path copy;
  geometry::CopyPath(path, copy);
  {
    TransformSaver saver(*this);
    // Device space becomes world space, so the bounds come out in world units.
    SetWorldToView(geometry::kIdentityMatrix);
    SetViewToDevice(geometry::kIdentityMatrix);
    // The two setters above have just recomputed the clip rectangles through RefreshClip, so they
    // are opened by hand afterwards.
    m_deviceClip = kFullWorldClip;
    m_worldClip = kFullWorldClip;
    DrawStyledLine(copy);
    DrawFillAndLine(copy, false);
    // Opened once more, so that the ends do not depend on what the drawing before them left in the
    // clip.
    m_deviceClip = kFullWorldClip;
    m_worldClip = kFullWorldClip;
    DrawPathLineEnds();
  }
  m_flags |= output;
}

// The way of all shapes: gather bounds, then either hand the path to the clip group or draw style,
// fill, line and ends on the device. The path may be changed in place, so callers should not rely
// on it afterwards. A part that returns 0 stops the parts after it.
int16_t CRenderContext::DrawPath(Path& path) {
  // While a clip group collects, the path goes to the collection and adds no bounds.
  const bool gathering = (m_flags & RCFLAG_GATHER_BOUNDS) != 0 && !m_clipCollection;
  const CLineEnds* lineEnds = LineEnds();
  const bool ends = (m_flags & RCFLAG_LINE_ENDS) && lineEnds && lineEnds->Kind() != LINEENDS_NONE;
  m_transform.UpdateMatrices();
  // Counts nested calls, such as those made while a path is being drawn. Only the outermost one
  // may reset the bounds.
  ++m_depth;
  if (ends) {
    geometry::PieceEnds pe;
    // The ends are read before anything maps the path to device space.
    geometry::GetPathEnds(path, pe);
    m_placement = {pe.startAngle, pe.endAngle, pe.start, pe.end};
  }
  bool clearedGathering = false;
  if (gathering) {
    if (m_depth == 1) ResetBounds();
    GatherPathBounds(path);
    // Switched off for the real drawing below, so that nested calls do not gather the same shape
    // again. It is restored before the return.
    m_flags &= static_cast<uint16_t>(~RCFLAG_GATHER_BOUNDS);
    clearedGathering = true;
  }
  int16_t result = 1;
  if (m_clipCollection) {
    result = CollectPath(path);
  } else if ((m_flags & RCFLAG_OUTPUT) && m_device) {
    BoundsL extent = geometry::kEmptyBounds;
    // In device-coordinate mode the extent stays empty, but a level is still pushed.
    if (!(m_flags & RCFLAG_DEVICE_COORDS)) geometry::GetPathBounds(extent, path);
    const int16_t pushed = PushBounds(extent);
    if (m_flags & RCFLAG_OVERLAP_PASS) {
      // Front to back: ends, then stroke and fill, then the style's copy underneath.
      // The fill and line map the path to device space in place, so the style's copy is
      // taken first: drawn from the mapped path it would be mapped twice.
      Path styleSource;
      const CLineStyle* style = LineStyle();
      const bool styled = style && style->Kind() != LINESTYLE_PLAIN;
      if (styled) geometry::CopyPath(path, styleSource);
      if (ends) result = DrawPathLineEnds();
      if (result) result = DrawFillAndLine(path, true);
      if (result && styled) result = DrawStyledLine(styleSource);
    } else {
      result = DrawStyledLine(path);
      if (result) result = DrawFillAndLine(path, false);
      if (result && ends) result = DrawPathLineEnds();
    }
    // Popped only if the push worked, as otherwise an outer level would be lost.
    if (pushed) PopBounds();
  }
  if (clearedGathering) m_flags |= RCFLAG_GATHER_BOUNDS;
  if (m_depth > 0) --m_depth;
  return result;
}

// Convenience shapes: one temporary piece each.

namespace {

// Draws the one piece of a temporary path that build fills; 0 when memory runs out or build
// refuses.
template <typename Build>
int16_t DrawOnePiece(CRenderContext& ctx, Build build) {
  geometry::TempPath temp;
  // The path is drawn only when build returns true. Shapes that cannot be made from their input
  // use this to refuse.
  if (!geometry::InitTempPath(temp) || !build(temp.piece())) return 0;
  return ctx.DrawPath(temp.path);
}

}  // namespace

int16_t CRenderContext::DrawRectangle(const BoundsL& rect) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    geometry::InitPathPieceFromRect(geometry::PIECE_RECT, rect, piece);
    piece.closed = 1;
    return true;
  });
}

int16_t CRenderContext::DrawPolyline(const PointL* points, uint16_t count, bool closed) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, points, count, closed ? 1 : 0, 0, 0,
                                      piece);
    return true;
  });
}

int16_t CRenderContext::DrawArcThroughPoints(PointL start, PointL middle, PointL end) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    piece.kind = geometry::PIECE_BEZIER;
    piece.degree = 3;
    // This function takes the middle point second, whereas ArcThroughPoints expects it after the
    // two ends.
    if (!ArcThroughPoints(piece.points, start, end, middle, false, false, false)) return false;
    // Two points are the straight line that degenerate input gives.
    if (piece.points.count == 2) piece.kind = geometry::PIECE_POLYLINE;
    return true;
  });
}

int16_t CRenderContext::DrawArc(const BoundsL& rect, PointL start, PointL end, int16_t closed,
                                int16_t pie, int16_t reversed) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    geometry::InitArcPathPiece(rect, start, end, closed, reversed, pie, piece);
    return true;
  });
}

int16_t CRenderContext::DrawBezier(const PointL* points, uint16_t count, bool closed) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    // The 3 is the degree, so the points are those of cubic curves.
    geometry::InitPathPieceFromPoints(geometry::PIECE_BEZIER, points, count, closed ? 1 : 0, 3, 0,
                                      piece);
    return true;
  });
}

int16_t CRenderContext::DrawSpline(const PointL* points, uint16_t count) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    geometry::InitSplinePathPiece(geometry::PIECE_SPLINE, points, count, 0, 0, piece);
    return true;
  });
}

int16_t CRenderContext::DrawClosedSpline(const PointL* points, uint16_t count) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    geometry::InitSplinePathPiece(geometry::PIECE_CURVE_THROUGH, points, count, 1, 0, piece);
    return true;
  });
}

int16_t CRenderContext::DrawBSplineRun(const PointL* points, uint16_t count, bool closed,
                                       int16_t endCondition) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    // Only the two lowest bits of the end condition are passed on; a value of 5 arrives as 1.
    geometry::InitSplinePathPiece(geometry::PIECE_SPLINE, points, count, closed ? 1 : 0,
                                  static_cast<int16_t>(endCondition & 3), piece);
    return true;
  });
}

int16_t CRenderContext::DrawCurveThroughRun(const PointL* points, uint16_t count, bool closed,
                                            int16_t endCondition) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    // Like DrawBSplineRun with the other kind of piece, and with the end condition cut to two bits
    // in the same way.
    geometry::InitSplinePathPiece(geometry::PIECE_CURVE_THROUGH, points, count, closed ? 1 : 0,
                                  static_cast<int16_t>(endCondition & 3), piece);
    return true;
  });
}

int16_t CRenderContext::DrawEllipse(const BoundsL& rect) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    geometry::InitPathPieceFromRect(geometry::PIECE_ELLIPSE, rect, piece);
    return true;
  });
}

int16_t CRenderContext::DrawCircle(PointL c, int32_t radius) {
  // A negative radius counts by its size, which keeps left before right.
  if (radius < 0) radius = -radius;
  // The sums are made in 64 bits and clamped: a centre at 2147483000 with radius 1000 gets its
  // right edge at 2147483647 and does not wrap round.
  return DrawEllipse(
      {geometry::ClampToLong(int64_t{c.x} - radius), geometry::ClampToLong(int64_t{c.y} - radius),
       geometry::ClampToLong(int64_t{c.x} + radius), geometry::ClampToLong(int64_t{c.y} + radius)});
}

int16_t CRenderContext::DrawCircleOnDiameter(PointL a, PointL b) {
  // The sum is widened before halving; 3 and 8 give 5, as the half is dropped.
  const PointL centre = {static_cast<int32_t>((int64_t{a.x} + b.x) / 2),
                         static_cast<int32_t>((int64_t{a.y} + b.y) / 2)};
  const double d = std::hypot(static_cast<double>(b.x) - a.x, static_cast<double>(b.y) - a.y);
  return DrawCircle(centre, geometry::RoundToLong(d / 2));
}

int16_t CRenderContext::DrawCircleThroughPoints(PointL a, PointL b, PointL c) {
  BoundsL square;
  CircleRectThroughPoints(square, a, b, c);
  return DrawEllipse(square);
}

int16_t CRenderContext::DrawRoundRect(const BoundsL& rect, int32_t radiusX, int32_t radiusY) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    geometry::InitRoundRectPathPiece(geometry::PIECE_ROUNDRECT, rect, {radiusX, radiusY}, piece);
    return true;
  });
}

int16_t CRenderContext::DrawRegularPolygon(PointL centre, PointL first, uint16_t sides,
                                           int16_t onSide) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    // The builder's own answer is returned, so input it refuses makes the call 0 and nothing is
    // drawn.
    return geometry::SetRegularPolygonPathPiece(centre, first, sides, onSide, piece);
  });
}

int16_t CRenderContext::DrawStar(PointL centre, PointL first, uint16_t points,
                                 int32_t innerRadius) {
  return DrawOnePiece(*this, [&](PathPiece& piece) {
    return geometry::SetStarPathPiece(centre, first, points, innerRadius, piece);
  });
}

int16_t CRenderContext::FillRectangle(const BoundsL& rect, const CInteriorFill* fill) {
  // Fills without an outline and leaves the attributes as they were. A null fill means the current
  // one.
  AttributeSaver saver(*this);
  // The stock line may be missing, in which case black is borrowed so that the slot is not left
  // empty.
  m_attributes.lineFill.Borrow(StockInvisibleLine() ? StockInvisibleLine() : StockBlackLine());
  if (fill) m_attributes.interiorFill.Borrow(fill);
  return DrawRectangle(rect);
}

int16_t CRenderContext::DrawFeedbackPolyline(const PointL* points, uint16_t count, bool closed) {
  AttributeSaver saver(*this);
  // R2_NOT inverts what is on the screen, so drawing the same figure a second time takes it away
  // again. The saver restores the raster operation and the attributes on return.
  SetRasterOp(R2_NOT);
  SetLineFill(StockBlackLine(), false);
  SetInteriorFill(StockSolidFill2() ? StockSolidFill2() : StockSolidFill(), false);
  return DrawPolyline(points, count, closed);
}

int16_t CRenderContext::DrawFeedbackRect(const BoundsL& rect) {
  AttributeSaver saver(*this);
  SetRasterOp(R2_NOT);
  // No outline here, so the rectangle shows as one inverted area.
  SetLineFill(StockInvisibleLine() ? StockInvisibleLine() : StockBlackLine(), false);
  SetInteriorFill(StockSolidFill2() ? StockSolidFill2() : StockSolidFill(), false);
  return DrawRectangle(rect);
}

// Raster output: images drawn at their own size or stretched, copies from another context,
// pattern blits, single pixels and metafiles. In bounds mode they only add their
// destination to the bounds; on devices without raster output (plotters, vector exports)
// they draw nothing and still succeed, so that such output simply omits raster data. While
// the context clips in software the copies go through the software clipper.

bool CRenderContext::PutsRaster() const {
  // Devices that fail this test are skipped by the raster calls with a result of 1, so callers
  // cannot tell an omitted image from a drawn one.
  const COutputDevice* device = m_device.Get();
  return (m_flags & RCFLAG_OUTPUT) && device && device->m_caps.technology != DT_PLOTTER &&
         HasDevCap(device->m_caps, DEVCAPS_RASTER);
}

bool CRenderContext::GathersRaster(const BoundsL& rect) {
  if (!(m_flags & RCFLAG_GATHER_BOUNDS)) return false;
  // The matrices must be current before ObjectToWorldRect is used, as the drawing code that would
  // normally refresh them is not reached in bounds mode.
  m_transform.UpdateMatrices();
  AddBounds((m_flags & RCFLAG_DEVICE_COORDS) ? rect : m_transform.ObjectToWorldRect(rect));
  return true;
}

BoundsL CRenderContext::RasterRectToDevice(const BoundsL& rect) {
  // In device-coordinate mode the rectangle is already what the device needs, so no matrix is
  // touched.
  if (m_flags & RCFLAG_DEVICE_COORDS) return rect;
  m_transform.UpdateMatrices();
  return m_transform.ObjectToDeviceRect(rect);
}

int16_t CRenderContext::BlitImage(const BoundsL& dest, const ImageRef& image, PointL source,
                                  DWORD rop) {
  // The two tests depend on their order: the bounds are recorded whether or not the device can
  // show pixels.
  if (GathersRaster(dest) || !PutsRaster()) return 1;
  const BoundsL d = RasterRectToDevice(dest);
  const DrawState state = MakeDrawState(InteriorFill(), LineFill());
  // While a clipper exists, drawing straight to the device would ignore the clip it holds.
  if (m_clipper) {
    m_clipper->SetDrawState(state);
    m_clipper->SetCopySource(&image);
    (void)m_clipper->CopyRect(false, rop, d.left, d.top, d.right - d.left, d.bottom - d.top,
                              source.x, source.y);
    return 1;
  }
  m_device->DrawImage(d, image, source, rop, state);
  return 1;
}

int16_t CRenderContext::DrawImage(const BoundsL& dest, const ImageRef& image, const BoundsL* source,
                                  DWORD rop) {
  if (GathersRaster(dest) || !PutsRaster()) return 1;
  const BoundsL d = RasterRectToDevice(dest);
  // s defaults to the full image, so both routes below can rely on a real rectangle.
  const BoundsL s =
      source ? *source : BoundsL{0, 0, GetImageRefWidth(image), GetImageRefHeight(image)};
  const DrawState state = MakeDrawState(InteriorFill(), LineFill());
  if (m_clipper) {
    m_clipper->SetDrawState(state);
    m_clipper->SetCopySource(&image);
    // Has to precede CopyRect, whose first argument of true asks for a stretch between these two
    // rectangles.
    m_clipper->SetStretchRects(d, s);
    (void)m_clipper->CopyRect(true, rop, d.left, d.top, d.right - d.left, d.bottom - d.top, s.left,
                              s.top);
    return 1;
  }
  m_device->StretchImage(d, image, s, rop, state);
  return 1;
}

int16_t CRenderContext::CopyFromContext(const BoundsL& dest, CRenderContext& source,
                                        PointL sourcePoint, DWORD rop) {
  if (GathersRaster(dest) || !PutsRaster()) return 1;
  const BoundsL d = RasterRectToDevice(dest);
  if (m_clipper) {
    m_clipper->SetDrawState(MakeDrawState(InteriorFill(), LineFill()));
    m_clipper->SetCopySource(source.Device());
    (void)m_clipper->CopyRect(false, rop, d.left, d.top, d.right - d.left, d.bottom - d.top,
                              sourcePoint.x, sourcePoint.y);
    return 1;
  }
  // Without a clipper no draw state is needed: the device gets only the rectangle, the source and
  // the raster operation.
  m_device->BitBlt(d, source.Device(), sourcePoint, rop);
  return 1;
}

int16_t CRenderContext::StretchFromContext(const BoundsL& dest, CRenderContext& source,
                                           const BoundsL& sourceRect, DWORD rop) {
  if (GathersRaster(dest) || !PutsRaster()) return 1;
  const BoundsL d = RasterRectToDevice(dest);
  if (m_clipper) {
    m_clipper->SetDrawState(MakeDrawState(InteriorFill(), LineFill()));
    m_clipper->SetCopySource(source.Device());
    // sourceRect is used as given; the matrices of the source context are not applied to it.
    m_clipper->SetStretchRects(d, sourceRect);
    (void)m_clipper->CopyRect(true, rop, d.left, d.top, d.right - d.left, d.bottom - d.top,
                              sourceRect.left, sourceRect.top);
    return 1;
  }
  m_device->StretchBlt(d, source.Device(), sourceRect, rop);
  return 1;
}

int16_t CRenderContext::PatBltRect(const BoundsL& dest, DWORD rop) {
  if (GathersRaster(dest) || !PutsRaster()) return 1;
  const BoundsL d = RasterRectToDevice(dest);
  const DrawState state = MakeDrawState(InteriorFill(), LineFill());
  if (m_clipper) {
    // The device's pattern blit includes the right and bottom edges.
    m_clipper->SetDrawState(state);
    // A pattern has no source, and the typed null selects the device overload. Since both edges
    // count here, a rectangle from 0 to 9 is handed over as 10 wide, unlike the copies above,
    // which pass right minus left.
    m_clipper->SetCopySource(static_cast<COutputDevice*>(nullptr));
    (void)m_clipper->CopyRect(false, rop, d.left, d.top,
                              geometry::ClampToLong(int64_t(d.right) - d.left + 1),
                              geometry::ClampToLong(int64_t(d.bottom) - d.top + 1), d.left, d.top);
    return 1;
  }
  m_device->PatBlt(d, rop, state);
  return 1;
}

int16_t CRenderContext::SetPixelColor(PointL point, const ColorSpec& color) {
  if (GathersRaster({point.x, point.y, point.x, point.y}) || !PutsRaster()) return 1;
  PointL p = point;
  if (!(m_flags & RCFLAG_DEVICE_COORDS)) {
    // A point goes through ObjectToDevicePoints, not RasterRectToDevice, so this call has to
    // refresh the matrices itself.
    m_transform.UpdateMatrices();
    m_transform.ObjectToDevicePoints(&p, 1);
  }
  if (m_clipper) {
    // A pixel is a one-pixel pattern blit in its colour.
    const CSolidFill paint(color);
    // The state refers to paint by address; it is used up by CopyRect before paint goes out of
    // scope.
    m_clipper->SetDrawState(MakeDrawState(&paint, LineFill()));
    m_clipper->SetCopySource(static_cast<COutputDevice*>(nullptr));
    (void)m_clipper->CopyRect(false, PATCOPY, p.x, p.y, 1, 1, p.x, p.y);
    return 1;
  }
  m_device->SetPixel(p, color);
  return 1;
}

int16_t CRenderContext::DrawMetafile(HMETAFILE metafile, const BoundsL& rect,
                                     int32_t unitsPerInch) {
  // The bounds become just this rectangle. Playing goes on afterwards if output is on.
  if (m_flags & RCFLAG_GATHER_BOUNDS) SetBoundsRect(rect);
  COutputDevice* device = m_device.Get();
  if (!(m_flags & RCFLAG_OUTPUT) || !device || !HasDevCap(device->m_caps, DEVCAPS_PROBED)) return 1;
  const BoundsL d = RasterRectToDevice(rect);
  // Without a unit there is nothing to compute a frame from, so the device gets a null one.
  if (!unitsPerInch) {
    device->PlayMetafile(metafile, d, nullptr);
    return 1;
  }
  const BoundsL frame = MetafileFrameOf(rect, unitsPerInch);
  device->PlayMetafile(metafile, d, &frame);
  return 1;
}

// Converts a rectangle from units of 1/25400 inch to units of the given number per inch: at 300
// per inch, 50800 becomes 600. Each edge is rounded on its own.
BoundsL MetafileFrameOf(const BoundsL& rect, int32_t unitsPerInch) {
  auto scale = [&](int32_t v) { return geometry::RoundToLong(double(v) * unitsPerInch / 25400.0); };
  return {scale(rect.left), scale(rect.top), scale(rect.right), scale(rect.bottom)};
}

// Clip groups and the software clipper: gathering the paths drawn between BeginClipPath and
// EndClipPath, putting the outline in force as a clip (on the device, else through a
// software clipper), popping it, the overlap-removal pass, and compound outlines (a
// collection drawn once as one shape with the context's attributes).

namespace {

// Device pixels: flattened to within one pixel.
constexpr geometry::FlattenParams kDeviceFlattening{false, false, 1};

}  // namespace

// Starts collecting paths, or opens a nested group when a collection is already running; a nested
// call uses only the areas flag, not kind. Returns the depth, or 0 on failure. Each begin needs
// its own EndClipPath, unless the whole collection is aborted.
int16_t CRenderContext::BeginClipPath(uint16_t kind, uint16_t flags) {
  if (m_clipCollection) {
    if (!BeginPathGroup((flags & PATHCOLL_AREAS) != 0, *m_clipCollection)) return 0;
    return static_cast<int16_t>(m_clipCollection->depth);
  }
  // This level receives the bounds of the outline while it is collected. It is popped on failure
  // here and otherwise when the collection ends.
  if (!PushBounds(geometry::kEmptyBounds)) return 0;
  std::unique_ptr<PathCollection> collection = foundation::TryNew<PathCollection>();
  if (!collection || !InitPathCollection(flags, kind, *collection)) {
    PopBounds();
    return 0;
  }
  m_clipCollection = std::move(collection);
  // The index of the last transform in force at the start: with three on the list the mark is 2,
  // and with none it is -1. CollectPath treats higher indexes as pushed since then.
  m_clipTransformMark = static_cast<int16_t>(int32_t(m_transform.TransformCount()) - 1);
  return static_cast<int16_t>(m_clipCollection->depth);
}

int16_t CRenderContext::CollectPath(Path& path) {
  PathCollection& c = *m_clipCollection;
  const bool deviceCoords = (m_flags & RCFLAG_DEVICE_COORDS) != 0;
  if (!deviceCoords && !m_boundsStack.empty()) {
    // The outline's bounds in the coordinates of the outermost begin: only the transforms
    // pushed since then are applied.
    BoundsL b = geometry::kEmptyBounds;
    geometry::GetPathBounds(b, path);
    const geometry::TransformList& list = m_transform.Transforms();
    const int32_t last = int32_t(list.count()) - 1;
    if (!geometry::IsRectEmptyL(b) && last > m_clipTransformMark) {
      AffineMatrix m = geometry::kIdentityMatrix;
      // Goes from the newest transform down to the first one after the mark, so the innermost is
      // applied first. Transforms older than the mark belong to the caller's coordinates and are
      // left out.
      for (int32_t i = last; i > m_clipTransformMark; --i) {
        const geometry::TransformRecord* r = list.records[size_t(i)].get();
        if (r) geometry::MultiplyMatrices(m, r->matrix, m);
      }
      geometry::TransformRect(b, m);
    }
    geometry::UnionBounds(m_boundsStack.back(), b, m_boundsStack.back());
  }
  // Points in device units need no matrix, and the null says so when the collection is flattened.
  if (deviceCoords) return AddPathToCollection(path, nullptr, c);
  // Object coordinates to world coordinates; the world-to-device matrix goes with the
  // pieces and is applied when the collection is flattened.
  AffineMatrix worldToDevice = m_transform.WorldToDevice();
  // The path is changed in place here. It is collected even if the mapping fails, and the failure
  // shows only in the result.
  const bool mapped = m_transform.TransformPathToDevice(path, &worldToDevice, true);
  if (!AddPathToCollection(path, &worldToDevice, c)) return 0;
  return mapped ? 1 : 0;
}

// Closes one level of the group. When the outermost closes, the collection becomes a clip or is
// drawn as one shape. An abort throws away all levels at once.
int16_t CRenderContext::EndClipPath(bool abort) {
  if (!m_clipCollection) return 0;
  if (abort) {
    m_clipCollection.reset();
    PopBounds();
    m_clipTransformMark = -1;
    return 1;
  }
  // Inner groups are still open, so collecting goes on.
  if (EndPathGroup(*m_clipCollection) > 0) return 1;
  // The collection is taken out of the member first. DrawCompoundOutline may call DrawPath, which
  // would otherwise collect the outline again instead of drawing it.
  std::unique_ptr<PathCollection> collection = std::move(m_clipCollection);
  int16_t result;
  // Kind 1 asks for a clip and needs a device to hold it; anything else is drawn as a compound
  // shape.
  if (collection->kind == 1 && Device()) {
    result = ApplyClipPath(*collection) ? 1 : 0;
  } else {
    result = DrawCompoundOutline(*collection);
  }
  collection.reset();
  PopBounds();
  m_clipTransformMark = -1;
  return result;
}

int16_t CRenderContext::GetCollectedPath(Path& out, const geometry::FlattenParams& params) {
  // Works only between begin and end, because the member is emptied when the outermost group
  // closes.
  if (!m_clipCollection) return 0;
  return FlattenPathCollection(out, true, params, *m_clipCollection);
}

int16_t CRenderContext::PopClip() {
  // Once the software clipper exists, new clips go to it and not to the device, so it also has to
  // be undone first.
  if (m_clipper) return PopSoftwareClip();
  if (!Device()) return 0;
  return Device()->PopClip();
}

// The software clipper.

void CRenderContext::DropSoftwareClipper() {
  m_clipper.reset();
}

// Puts a finished outline in force as a clip. The device is tried first, and a software clipper
// takes over when it declines. Each success must be matched by one PopClip; after a 0 there is
// nothing to pop.
int16_t CRenderContext::ApplyClipPath(PathCollection& collection) {
  COutputDevice* device = Device();
  if (!device) return 0;
  const CInteriorFill* interior = InteriorFill();
  const uint16_t fillRule = interior ? interior->FillRule() : uint16_t(FILLRULE_ALTERNATE);
  for (auto& group : collection.groups) {
    if (!group) continue;
    for (auto& entry : group->entries) {
      if (!entry || !entry->matrix) continue;
      (void)geometry::TransformPathPieceByMatrix(*entry->matrix, entry->piece);
      // The matrix is dropped once its piece is mapped, so flattening later does not apply it a
      // second time. From here on the whole collection is in device units.
      entry->matrix.reset();
    }
  }
  // With a clipper already active the device is not asked: the new outline has to be intersected
  // with the clips which the clipper holds.
  if (!m_clipper) {
    // The device clips with the fill rule of the current interior fill.
    const int16_t pushed = device->PushClip(collection, MakeDrawState(interior, LineFill()));
    if (pushed) return pushed;
  }
  // This flag rules out the software clipper, so a clip that the device declines simply fails.
  if (collection.flags & PATHCOLL_DEVICE_CLIP) return 0;
  // Every failure below leaves no clip in force and nothing for PopClip to undo: the
  // enclosing levels keep their clips and the clipper's nesting stays balanced.
  const bool created = !m_clipper;
  if (created) {
    m_clipper = CSoftwareClipper::Create(*device);
    if (!m_clipper) return 0;
    m_clipper->SetMode(static_cast<uint16_t>((m_clipper->GetMode() & SPANMODE_NON_DISPLAY) | 3));
  }
  auto fail = [&]() -> int16_t {
    // Only a clipper made by this call is dropped. An older one still carries the enclosing clips.
    if (created) DropSoftwareClipper();
    return 0;
  };
  Path flat;
  if (!FlattenPathCollection(flat, false, kDeviceFlattening, collection)) return fail();
  // An outline without points clips to the two pixels (0, 0) and (0, 1).
  const PointL degenerate[2] = {{0, 0}, {0, 1}};
  bool anyPoints = false;
  for (auto& piece : flat.pieces) {
    if (!piece) continue;
    // An empty piece gets the two substitute points, so it clips to almost nothing instead of
    // disappearing from the outline.
    if (piece->points.count == 0 &&
        (piece->kind == geometry::PIECE_POLYLINE || piece->kind == geometry::PIECE_BEZIER)) {
      geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, degenerate, 2, 1, 0, 0, *piece);
    }
    anyPoints = anyPoints || piece->points.count > 0;
  }
  if (!anyPoints) {
    PathPiece* piece = geometry::AddPathPiece(flat);
    if (!piece) return fail();
    geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, degenerate, 2, 1, 0, 0, *piece);
  }
  geometry::PolygonSet set;
  if (!geometry::FlattenPathToPointLists(flat, set)) return fail();
  const std::vector<geometry::PolygonView> views = geometry::ViewsOf(set);
  // A list of views that does not match the polygons cannot be used as the outline and counts as a
  // failure.
  if (views.size() != set.polygons.size()) return fail();
  const int16_t leaf = m_clipper->AddClipRegion(views, fillRule, nullptr);
  if (leaf < 0) return fail();
  // Reads the clip in force by setting none. From here on, each failure has to put previous back.
  const int16_t previous = m_clipper->SetCurrentClip(-1);
  int16_t node = leaf;
  if (previous >= 0) {
    // Nested clips can only shrink: the new region is cut with the one in force.
    node = m_clipper->CombineClipRegions(previous, leaf, CLIPCOMBINE_INTERSECT);
    if (node < 0) {
      m_clipper->SetCurrentClip(previous);
      return fail();
    }
  }
  // Pushed even when previous is -1, so each level has an entry for PopSoftwareClip.
  if (!m_clipper->PushSavedClip(previous)) {
    m_clipper->SetCurrentClip(previous);
    return fail();
  }
  m_clipper->SetCurrentClip(node);
  // Raised last, when nothing can fail any more, which keeps the nesting in step with the saved
  // clips.
  m_clipper->RaiseNesting();
  return 1;
}

// Starts the overlap-removal pass, in which DrawPath draws front to back. It is refused while a
// clipper already exists.
int16_t CRenderContext::BeginSoftwareClip() {
  if (!Device() || m_clipper) return 0;
  m_clipper = CSoftwareClipper::Create(*Device());
  if (!m_clipper) return 0;
  m_clipper->SetMode(
      static_cast<uint16_t>((m_clipper->GetMode() & SPANMODE_NON_DISPLAY) | SPANMODE_KEEP_ALL));
  // The pass itself counts as one level. A clip applied and popped within it takes the nesting to
  // 2 and back to 1, so the pop does not drop the clipper.
  m_clipper->RaiseNesting();
  m_flags |= RCFLAG_OVERLAP_PASS;
  return 1;
}

// Ends the pass whatever the nesting is, and tells whether there was a clipper.
int16_t CRenderContext::EndSoftwareClip() {
  const bool had = m_clipper != nullptr;
  DropSoftwareClipper();
  m_flags &= static_cast<uint16_t>(~RCFLAG_OVERLAP_PASS);
  return had ? 1 : 0;
}

int16_t CRenderContext::PopSoftwareClip() {
  if (!m_clipper) return 0;
  // While levels remain, the clip saved by the last ApplyClipPath returns. At zero the clipper
  // goes, and later drawing reaches the device directly again.
  if (m_clipper->LowerNesting() > 0) {
    m_clipper->SetCurrentClip(m_clipper->PopSavedClip());
  } else {
    DropSoftwareClipper();
  }
  return 1;
}

// Draws a path through the software clipper, as filled polygons when it has an area and otherwise
// as an open line. The coordinates go to the clipper as they are, so the path must already be in
// device units. The result is 1 even if the path cannot be flattened.
int16_t CRenderContext::ClippedDeviceDraw(Path& path, const CInteriorFill* fill,
                                          const CLineFill* line, const AffineMatrix* penMatrix) {
  COutputDevice* device = Device();
  if (!(m_flags & RCFLAG_OUTPUT) || !device || !m_clipper) return 1;
  // These two stand in for a null fill or line. They are declared at function level because the
  // draw state keeps their addresses until the clipper has finished.
  CInvisibleFill noFill;
  CInvisibleLineFill noLine;
  const CInteriorFill& f = fill ? *fill : noFill;
  const CLineFill& l = line ? *line : noLine;
  m_clipper->SetDrawState(MakeDrawState(&f, &l, penMatrix));
  const bool bands = HasDevCap(device->m_caps, DEVCAPS_METAFILE);
  // A failed request leaves the clipper's failure flag set; the drawing goes on.
  if (geometry::HasDrawablePath(path)) {
    geometry::PolygonSet set;
    if (!geometry::FlattenPathToPointLists(path, set)) return 1;
    const std::vector<geometry::PolygonView> views = geometry::ViewsOf(set);
    (void)m_clipper->FillPolygons(views, nullptr, f, l, bands);
    return 1;
  }
  // An open path is drawn from its first piece only, and there is nothing to do when the line is
  // of the empty kind.
  if (path.count() == 0 || !path.piece(0) || l.Kind() == LINEFILL_NONE) return 1;
  std::unique_ptr<PathPiece> flat = geometry::GetFlattenedPathPiece(*path.piece(0));
  if (!flat) return 1;
  (void)m_clipper->DrawOpenPath({flat->points.points, flat->points.count}, nullptr, l);
  return 1;
}

// Compound outlines: a collection drawn once as one shape with the context's attributes.

int16_t CRenderContext::DrawCompoundOutline(PathCollection& collection) {
  // Draws a finished collection once, as a single shape. It adds the bounds first and then takes
  // one of three routes: the device draws the whole collection, the job draws it step by step, or
  // DrawPath draws it in device coordinates. Without the areas flag the shape is not filled.
  const bool areas = (collection.flags & PATHCOLL_AREAS) != 0;
  if (m_flags & RCFLAG_GATHER_BOUNDS) {
    // Within another drawing the bounds already gathered must be kept, so only a call from outside
    // resets them.
    if (m_depth == 0) ResetBounds();
    Path flat;
    const geometry::FlattenParams params;
    // If this first way of flattening fails, the partial result is freed and the other one is
    // tried, so the bounds are not lost.
    if (!FlattenPathCollection(flat, true, params, collection)) {
      geometry::FreePath(flat);
      (void)FlattenPathCollection(flat, false, params, collection);
    }
    // The pieces are in device space; a wide pen adds half its width around them.
    BoundsL b = geometry::kEmptyBounds;
    geometry::GetPathBounds(b, flat);
    const CLineFill* line = LineFill();
    if (!geometry::IsRectEmptyL(b) && line && line->Kind() == LINEFILL_WIDE) {
      const auto& pen = static_cast<const CWideLineFill&>(*line);
      PointL v = {pen.widthX, pen.widthY};
      // Transformed as a vector, so the translation of the matrix does not enter the width.
      geometry::TransformVectors(&v, 1, m_transform.WorldToDevice());
      // Half the width and one more: a pen 9 pixels wide adds 9 / 2 + 1 = 5 on each side, which
      // covers the dropped half.
      const int64_t hx = std::llabs(int64_t{v.x}) / 2 + 1, hy = std::llabs(int64_t{v.y}) / 2 + 1;
      b = {geometry::ClampToLong(b.left - hx), geometry::ClampToLong(b.top - hy),
           geometry::ClampToLong(b.right + hx), geometry::ClampToLong(b.bottom + hy)};
    }
    if (!geometry::IsRectEmptyL(b)) {
      const BoundsL world = m_transform.DeviceToWorldRect(b);
      geometry::UnionBounds(m_bounds, world, m_bounds);
    }
  }
  COutputDevice* device = Device();
  if (!(m_flags & RCFLAG_OUTPUT) || !device) return 1;
  const uint16_t gathering = m_flags & RCFLAG_GATHER_BOUNDS;
  // The bounds are complete by now; with the flag on, DrawPath below would add to them again. The
  // bit returns at the end of the function.
  m_flags &= static_cast<uint16_t>(~RCFLAG_GATHER_BOUNDS);
  // The job starts without a path, because Prepare and its mask are needed to decide whether the
  // collection has to be flattened at all.
  CDrawJob job(*this, nullptr);
  job.Prepare();
  int16_t result;
  if (m_clipper || job.Mask() != (DEVICE_DRAWS_FILL | DEVICE_DRAWS_LINE)) {
    Path temp;
    const geometry::FlattenParams params;
    if (!FlattenPathCollection(temp, false, params, collection)) {
      result = 0;
    } else if (!m_clipper && job.Mask() != 0) {
      // The device draws an attribute itself: the job's steps on the device-space path.
      job.SetPath(&temp);
      // Same rule as in DrawFillAndLine: the overlap pass draws the line first, and the pen's flag
      // reverses the order.
      bool lineFirst = (m_flags & RCFLAG_OVERLAP_PASS) != 0;
      const CLineFill* line = job.Line();
      if (line && line->Kind() == LINEFILL_WIDE &&
          (static_cast<const CWideLineFill*>(line)->flags & WIDEFLAG_STROKE_FIRST)) {
        lineFirst = !lineFirst;
      }
      if (lineFirst) {
        result = job.LineStep();
        // Outlines without areas skip the fill step in both orders and count as successful there.
        if (result && areas) result = job.FillStep();
      } else {
        result = areas ? job.FillStep() : int16_t(1);
        if (result) result = job.LineStep();
      }
    } else {
      // Through DrawPath in device coordinates, with the attributes of the outline.
      AttributeSaver saver(*this);
      // The saver restores the slots, so these substitutes hold for this one drawing only.
      if (!LineFill()) m_attributes.lineFill.Borrow(StockBlackLine());
      if (!areas) {
        m_attributes.interiorFill.Borrow(StockInvisibleFill() ? StockInvisibleFill()
                                                              : StockSolidFill());
      }
      const uint16_t deviceCoords = m_flags & RCFLAG_DEVICE_COORDS;
      // The flattened path is in device units already, and this flag keeps DrawPath from mapping
      // it again. Afterwards only this bit is put back, as the caller had it.
      m_flags |= RCFLAG_DEVICE_COORDS;
      result = DrawPath(temp);
      m_flags = static_cast<uint16_t>((m_flags & ~RCFLAG_DEVICE_COORDS) | deviceCoords);
    }
  } else {
    const CInteriorFill* fill = areas ? InteriorFill() : StockInvisibleFill();
    // The device draws both attributes and no clipper is in the way, so it gets the unflattened
    // collection, curves included.
    result = device->DrawPieces(collection, MakeDrawState(fill, job.Line(), job.PenMatrix()));
  }
  m_flags |= gathering;
  return result;
}

}  // namespace graphics
