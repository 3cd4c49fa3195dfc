#include "graphics/rendercontext.h"

#include <new>

#include "geometry/path.h"
#include "geometry/pathops.h"
#include "graphics/gdidevice.h"
#include "graphics/outputdevice.h"
#include "graphics/stockattributes.h"
#include "win/user.h"

namespace graphics {

using geometry::AffineMatrix;
using geometry::BoundsL;
using geometry::PointL;

namespace {

// The bounding box of a rectangle's four corners through a matrix.
BoundsL MapRect(const BoundsL& r, const AffineMatrix& m) {
  if (geometry::IsRectEmptyL(r)) return r;
  PointL corners[4] = {{r.left, r.top}, {r.right, r.top}, {r.right, r.bottom}, {r.left, r.bottom}};
  geometry::TransformPoints(corners, 4, m);
  BoundsL out = geometry::kEmptyBounds;
  geometry::ExtendBoundsByPoints(out, corners, 4);
  return out;
}

BoundsL MapRectInverse(const BoundsL& r, const AffineMatrix& m) {
  AffineMatrix inverse;
  geometry::InvertMatrix(inverse, m);
  return MapRect(r, inverse);
}

// The protocol shared by the four attribute setters.
template <typename T>
int16_t SetAttribute(const T*& slot, uint8_t& owned, uint8_t bit, const T* a, bool copy,
                     const T* stock) {
  if (!a) {
    a = stock;
    copy = false;
  }
  if (copy && slot && a && slot->Equals(*a)) return 1;
  // Setting the object the slot already holds changes nothing (deleting it first would
  // leave the slot dangling).
  if (a == slot && !copy) return slot ? 1 : 0;
  if (slot && (owned & bit)) delete slot;
  slot = nullptr;
  owned &= static_cast<uint8_t>(~bit);
  if (copy && a) {
    slot = a->Clone().release();
    if (slot) owned |= bit;
  } else {
    slot = a;
  }
  return slot ? 1 : 0;
}

}  // namespace

bool BuildDeviceMatrix(int32_t hRes, int32_t vRes, int32_t dpiX, int32_t dpiY, int32_t offsetX,
                       int32_t offsetY, int32_t units, bool metric, AffineMatrix& m) {
  const int64_t d = metric ? 100 : 1;
  const int64_t f = metric ? 254 : 1;
  if (hRes <= 0 || vRes <= 0 || dpiX <= 0 || dpiY <= 0 || units <= 0) return false;
  // Wide intermediates: with the metric factor a 32-bit product overflows.
  const int64_t sx = (hRes * f * units + (dpiX * d) / 2) / (dpiX * d);
  const int64_t sy = (vRes * f * units + (dpiY * d) / 2) / (dpiY * d);
  if (sx <= 0 || sy <= 0) return false;
  m = {static_cast<double>(hRes) / static_cast<double>(sx),
       0,
       0,
       static_cast<double>(vRes) / static_cast<double>(sy),
       static_cast<double>(-offsetX),
       static_cast<double>(-offsetY)};
  return true;
}

CRenderContext::CRenderContext() {
  Init(DEVTYPE_GDI);
}

CRenderContext::~CRenderContext() {
  Teardown();
}

void CRenderContext::Teardown() {
  switch (m_variant) {
    case Variant::kOffscreen:
      DestroyOffscreen();
      break;
    case Variant::kWindow:
      DestroyWindowContext();
      break;
    case Variant::kWindowFrame:
      if (m_holdsDC) ReleaseWindowFrame();
      CloseDC();
      Destroy();
      break;
    case Variant::kPaint:
      EndPaint();
      break;
    case Variant::kBase:
      CloseDC();
      Destroy();
      break;
  }
  m_variant = Variant::kBase;
  m_hdc = 0;
  m_ownsDC = 0;
  m_hwnd = 0;
  m_clipRegion = 0;
  m_holdsDC = 0;
  m_updateRegion = 0;
  m_erase = 0;
  m_tookDC = 0;
}

void CRenderContext::Init(uint16_t deviceType) {
  m_dirty = 0;
  m_transforms.records.clear();
  m_transforms.warpedCount = 0;
  m_view = m_deviceMatrix = m_objectToDevice = m_object = m_objectToView = m_worldToDevice =
      geometry::kIdentityMatrix;
  m_deviceType = deviceType;
  m_device = nullptr;
  // A new context strokes in black and fills nothing.
  m_lineFill = StockBlackLine();
  m_lineEnds = StockNoLineEnds();
  m_interiorFill = StockInvisibleFill();
  m_lineStyle = StockPlainStyle();
  m_owned = 0;
  m_depth = 0;
  m_rop2 = R2_COPYPEN;
  m_abort = nullptr;
  m_flags = RCFLAG_OUTPUT;
  m_bounds = geometry::kEmptyBounds;
  m_placement = LineEndPlacement{};
  m_clipOrigin = 1;
  m_deviceClip = kFullDeviceClip;
  m_worldClip = kFullWorldClip;
  m_boundsStack.clear();
}

void CRenderContext::Destroy() {
  ReleaseDevice();
  if (m_owned & RCOWN_LINE_FILL) delete m_lineFill;
  if (m_owned & RCOWN_LINE_ENDS) delete m_lineEnds;
  if (m_owned & RCOWN_INTERIOR_FILL) delete m_interiorFill;
  if (m_owned & RCOWN_LINE_STYLE) delete m_lineStyle;
  m_lineFill = nullptr;
  m_lineEnds = nullptr;
  m_interiorFill = nullptr;
  m_lineStyle = nullptr;
  m_owned = 0;
  m_boundsStack.clear();
  m_boundsStack.shrink_to_fit();
  // From the last entry to the first, each with its warps.
  while (geometry::PopTransform(m_transforms)) {
  }
  m_transforms.records.shrink_to_fit();
}

void CRenderContext::InitEmpty() {
  Teardown();
  Init(DEVTYPE_GDI);
  m_variant = Variant::kWindow;
}

// Window contexts.

void CRenderContext::SetDeviceClipRegion(HRGN region) {
  if (m_device && m_hdc) static_cast<CGdiDevice*>(m_device)->SetClipRegion(region);
}

bool CRenderContext::InitForWindow(HWND window) {
  Teardown();
  Init(DEVTYPE_GDI);
  m_variant = Variant::kWindow;
  return AttachWindow(window) != 0;
}

int16_t CRenderContext::AttachWindow(HWND window) {
  ReleaseWindow();
  m_hwnd = window;
  HDC dc = window ? ::GetDC(window) : 0;
  if (dc) {
    m_hdc = dc;
    AttachDevice(new (std::nothrow) CGdiDevice(dc));
    m_holdsDC = 1;
  }
  return m_holdsDC;
}

int16_t CRenderContext::ReleaseWindow() {
  if (m_holdsDC) {
    ReleaseDevice();
    ::ReleaseDC(m_hwnd, m_hdc);
    m_holdsDC = 0;
    m_hwnd = 0;
    m_hdc = 0;
  }
  return m_holdsDC ? 0 : 1;
}

void CRenderContext::DestroyWindowContext() {
  if (m_holdsDC) ReleaseWindow();
  if (m_clipRegion) DeleteObject(m_clipRegion);
  m_clipRegion = 0;
  CloseDC();
  Destroy();
}

void CRenderContext::CopyWindowContext(const CRenderContext& source) {
  CopySharingDC(source);
  m_variant = Variant::kWindow;
  m_hwnd = source.m_hwnd;
  m_hdc = source.m_hdc;
  // The DC stays the source's: the copy must not release it as well.
  m_holdsDC = 0;
  if (source.m_clipRegion) {
    m_clipRegion = CreateRectRgn(0, 0, 0, 0);
    if (m_clipRegion && CombineRgn(m_clipRegion, source.m_clipRegion, 0, RGN_COPY) == ERROR) {
      DeleteObject(m_clipRegion);
      m_clipRegion = 0;
    }
  }
}

int16_t CRenderContext::ExcludeRegion(const CRenderContext& other) {
  if (!other.m_clipRegion || !m_device || !other.m_device || !m_hdc) return 0;
  HRGN own = m_clipRegion;
  HRGN box = 0;
  if (!own) {
    RECT r;
    if (GetClipBox(m_hdc, &r) == ERROR) return 0;
    box = own = CreateRectRgnIndirect(&r);
    if (!own) return 0;
  }
  HRGN result = CreateRectRgn(0, 0, 0, 0);
  if (!result || CombineRgn(result, own, other.m_clipRegion, RGN_DIFF) == ERROR) {
    if (result) DeleteObject(result);
    if (box) DeleteObject(box);
    return 0;
  }
  if (box) DeleteObject(box);
  if (m_clipRegion) DeleteObject(m_clipRegion);
  m_clipRegion = result;
  SetDeviceClipRegion(m_clipRegion);
  return 1;
}

int16_t CRenderContext::AddRegion(const CRenderContext& other) {
  if (!other.m_clipRegion) return 0;
  HRGN result = CreateRectRgn(0, 0, 0, 0);
  if (!result) return 0;
  const int made = m_clipRegion ? CombineRgn(result, m_clipRegion, other.m_clipRegion, RGN_OR)
                                : CombineRgn(result, other.m_clipRegion, 0, RGN_COPY);
  if (made == ERROR) {
    DeleteObject(result);
    return 0;
  }
  if (m_clipRegion) DeleteObject(m_clipRegion);
  m_clipRegion = result;
  SetDeviceClipRegion(m_clipRegion);
  return 1;
}

int16_t CRenderContext::FillClipRegion(const ColorSpec& color) {
  if (!m_clipRegion || !m_device || !m_hdc) return 0;
  HBRUSH brush = CreateSolidBrush(ColorToCOLORREF(color));
  if (!brush) return 0;
  const BOOL done = FillRgn(m_hdc, m_clipRegion, brush);
  DeleteObject(brush);
  return done ? 1 : 0;
}

BOOL CRenderContext::ScrollWindowDC(int16_t dx, int16_t dy, const RECT* scroll, const RECT* clip,
                                    HRGN update, RECT* updateRect) {
  if (!m_device || !m_hdc) return FALSE;
  return static_cast<CGdiDevice*>(m_device)->ScrollDC(dx, dy, scroll, clip, update, updateRect);
}

BoundsL CRenderContext::GetWindowClientRect() const {
  if (!m_hwnd) return geometry::kEmptyBounds;
  RECT r;
  ::GetClientRect(m_hwnd, &r);
  return {r.left, r.top, r.right, r.bottom};
}

BoundsL CRenderContext::GetWindowScreenRect() const {
  if (!m_hwnd) return geometry::kEmptyBounds;
  RECT r;
  ::GetWindowRect(m_hwnd, &r);
  return {r.left, r.top, r.right, r.bottom};
}

int16_t CRenderContext::AttachWindowFrame(HWND window) {
  if (m_variant != Variant::kWindowFrame) {
    Teardown();
    Init(DEVTYPE_GDI);
    m_variant = Variant::kWindowFrame;
  }
  if (m_holdsDC) ReleaseWindowFrame();
  m_hwnd = window;
  HDC dc = window ? ::GetWindowDC(window) : 0;
  if (dc) {
    m_hdc = dc;
    AttachDevice(new (std::nothrow) CGdiDevice(dc));
    m_holdsDC = 1;
  }
  return m_holdsDC;
}

void CRenderContext::ReleaseWindowFrame() {
  if (m_holdsDC) {
    // The device goes first: it must not outlive the DC it draws on.
    ReleaseDevice();
    ::ReleaseDC(m_hwnd, m_hdc);
    m_hdc = 0;
  }
  m_holdsDC = 0;
  m_hwnd = 0;
}

// Paint contexts.

void CRenderContext::BeginPaint(HWND window, HDC hdc) {
  Teardown();
  Init(DEVTYPE_GDI);
  m_variant = Variant::kPaint;
  m_hwnd = window;
  m_hdc = 0;
  m_tookDC = 0;
  m_erase = 0;
  m_updateBox[0] = m_updateBox[1] = 0x7FFF;
  m_updateBox[2] = m_updateBox[3] = -0x7FFF;
  m_updateRegion = CreateRectRgn(0, 0, 0, 0);
  if (m_updateRegion && GetUpdateRgn(window, m_updateRegion, TRUE) != ERROR) {
    RECT box;
    if (GetRgnBox(m_updateRegion, &box) != NULLREGION) {
      // Validates the window; only the erase flag of the paint is kept.
      PAINTSTRUCT ps;
      ::BeginPaint(window, &ps);
      ::EndPaint(window, &ps);
      m_erase = ps.fErase ? 1 : 0;
      m_updateBox[0] = box.left;
      m_updateBox[1] = box.top;
      m_updateBox[2] = box.right;
      m_updateBox[3] = box.bottom;
    }
    if (!hdc) {
      hdc = ::GetDC(window);
      m_tookDC = hdc ? 1 : 0;
    }
    m_hdc = hdc;
    if (m_hdc && AttachDevice(new (std::nothrow) CGdiDevice(m_hdc))) {
      SetDeviceClipRegion(m_updateRegion);
    }
  }
  SetClipRectDevice({m_updateBox[0], m_updateBox[1], m_updateBox[2], m_updateBox[3]});
}

void CRenderContext::EndPaint() {
  if (m_hdc) {
    ReleaseDevice();
    if (m_tookDC) ::ReleaseDC(m_hwnd, m_hdc);
    m_hdc = 0;
  }
  m_tookDC = 0;
  if (m_updateRegion) DeleteObject(m_updateRegion);
  m_updateRegion = 0;
  CloseDC();
  Destroy();
  m_variant = Variant::kBase;
}

void CRenderContext::CopyPaintContext(const CRenderContext& source) {
  CopySharingDC(source);
  m_variant = Variant::kPaint;
  m_hwnd = source.m_hwnd;
  m_hdc = source.m_hdc;
  m_erase = source.m_erase;
  for (int i = 0; i < 4; ++i) m_updateBox[i] = source.m_updateBox[i];
  m_tookDC = 0;
  if (source.m_updateRegion) {
    m_updateRegion = CreateRectRgn(0, 0, 0, 0);
    if (m_updateRegion && CombineRgn(m_updateRegion, source.m_updateRegion, 0, RGN_COPY) == ERROR) {
      DeleteObject(m_updateRegion);
      m_updateRegion = 0;
    }
    SetDeviceClipRegion(m_updateRegion);
  }
}

void CRenderContext::InitWithoutDevice() {
  Teardown();
  Init(DEVTYPE_GDI);
}

// Devices.

int16_t CRenderContext::AttachDevice(COutputDevice* device) {
  if (!device) return 0;
  m_device = device;
  ++m_device->m_refCount;
  return 1;
}

int16_t CRenderContext::ReleaseDevice() {
  if (!m_device) return 0;
  if (--m_device->m_refCount <= 0) delete m_device;
  m_device = nullptr;
  return 1;
}

void CRenderContext::CloseDC() {
  ReleaseDevice();
  if (m_ownsDC && m_hdc) {
    DeleteDC(m_hdc);
    m_hdc = 0;
  }
  m_ownsDC = 0;
}

bool CRenderContext::InitFromDC(HDC hdc) {
  Teardown();
  Init(DEVTYPE_GDI);
  m_hdc = hdc;
  m_ownsDC = 0;
  if (!hdc) return false;
  return AttachDevice(new (std::nothrow) CGdiDevice(hdc)) != 0;
}

bool CRenderContext::InitForDevice(const char* driver, const char* device, const char* port,
                                   const void* deviceMode) {
  Teardown();
  Init(DEVTYPE_GDI);
  HDC dc = CreateDC(driver, device, port, deviceMode);
  if (!dc) return false;
  m_hdc = dc;
  if (!AttachDevice(new (std::nothrow) CGdiDevice(dc))) {
    DeleteDC(dc);
    m_hdc = 0;
    return false;
  }
  m_ownsDC = 1;
  return true;
}

void CRenderContext::CopySharingDC(const CRenderContext& source) {
  Teardown();
  Init(source.m_deviceType);
  // Private clones of the four attributes; a clone that fails leaves its slot empty.
  m_lineFill = source.m_lineFill ? source.m_lineFill->Clone().release() : nullptr;
  m_lineEnds = source.m_lineEnds ? source.m_lineEnds->Clone().release() : nullptr;
  m_interiorFill = source.m_interiorFill ? source.m_interiorFill->Clone().release() : nullptr;
  m_lineStyle = source.m_lineStyle ? source.m_lineStyle->Clone().release() : nullptr;
  m_owned = RCOWN_LINE_FILL | RCOWN_LINE_ENDS | RCOWN_INTERIOR_FILL | RCOWN_LINE_STYLE;
  m_rop2 = source.m_rop2;
  m_abort = source.m_abort;
  m_clipOrigin = source.m_clipOrigin;
  m_deviceClip = source.m_deviceClip;
  m_worldClip = source.m_worldClip;
  if (source.m_device) AttachDevice(source.m_device->Clone());
  m_hdc = source.m_hdc;
  m_ownsDC = 0;
}

bool CRenderContext::InitOffscreen(const CRenderContext& reference, int32_t width, int32_t height) {
  Teardown();
  Init(DEVTYPE_GDI);
  m_variant = Variant::kOffscreen;
  m_width = width;
  m_height = height;
  if (!reference.m_device || !reference.m_hdc) return false;
  HDC memory = CreateCompatibleDC(reference.m_hdc);
  if (!memory) return false;
  m_hdc = memory;
  if (!AttachDevice(new (std::nothrow) CGdiDevice(memory))) return false;
  // A size GDI cannot make leaves the context without bitmap; it draws nothing visible.
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767) return false;
  const DeviceCapsBlock& caps = reference.m_device->m_caps;
  m_bitmap = CreateBitmap(width, height, static_cast<UINT>(caps.planes > 0 ? caps.planes : 1),
                          static_cast<UINT>(caps.bitsPixel > 0 ? caps.bitsPixel : 32), nullptr);
  if (!m_bitmap) return false;
  m_previousBitmap = HBITMAP(SelectObject(memory, m_bitmap));
  return true;
}

HBITMAP CRenderContext::ResizeOffscreen(bool recreate) {
  const HBITMAP held = m_bitmap;
  if (!m_hdc) return held;
  if (recreate) {
    if (!m_bitmap) return held;
    BITMAP info;
    if (!GetObject(m_bitmap, sizeof info, &info)) return held;
    HBITMAP fresh = CreateBitmap(m_width, m_height, info.bmPlanes, info.bmBitsPixel, nullptr);
    if (!fresh) return held;
    SelectObject(m_hdc, fresh);
    m_bitmap = fresh;
    return held;
  }
  if (m_bitmap) SelectObject(m_hdc, m_previousBitmap);
  m_bitmap = 0;
  return held;
}

void CRenderContext::DestroyOffscreen() {
  if (m_bitmap) {
    SelectObject(m_hdc, m_previousBitmap);
    DeleteObject(m_bitmap);
    m_bitmap = 0;
  }
  m_previousBitmap = 0;
  if (m_hdc) {
    ReleaseDevice();
    DeleteDC(m_hdc);
    m_hdc = 0;
  }
  CloseDC();
  Destroy();
}

int16_t CRenderContext::SetUnitsPerInch(int32_t units, bool metric) {
  if (!m_device) return 0;
  const DeviceCapsBlock& c = m_device->m_caps;
  AffineMatrix m;
  if (!BuildDeviceMatrix(c.horzRes, c.vertRes, c.logPixelsX, c.logPixelsY, c.printingOffsetX,
                         c.printingOffsetY, units, metric, m)) {
    return 1;  // a device without a usable resolution keeps its matrix
  }
  SetDeviceMatrix(m);
  return 1;
}

uint16_t CRenderContext::SetFlags(uint16_t flags) {
  const uint16_t old = m_flags;
  m_flags = flags;
  return old;
}

CRenderContext::AbortCallback CRenderContext::SwapHookField(AbortCallback callback) {
  const AbortCallback old = m_abort;
  m_abort = callback;
  return old;
}

// Bounds.

void CRenderContext::AddBounds(const BoundsL& rect) {
  geometry::UnionBounds(m_bounds, rect, m_bounds);
}

void CRenderContext::SetBoundsRect(const BoundsL& rect) {
  m_bounds = (m_flags & RCFLAG_DEVICE_COORDS) ? rect : MapRect(rect, ObjectMatrix());
}

void CRenderContext::SetBoundsPoint(PointL p) {
  SetBoundsRect({p.x, p.y, p.x, p.y});
}

BoundsL CRenderContext::GetBoundsDevice() {
  return MapRect(m_bounds, m_worldToDevice);
}
BoundsL CRenderContext::GetBoundsView() const {
  return MapRect(m_bounds, m_view);
}
BoundsL CRenderContext::GetBoundsObject() {
  return MapRectInverse(m_bounds, ObjectMatrix());
}

int16_t CRenderContext::PushBounds(const BoundsL& rect) {
  try {
    m_boundsStack.push_back(rect);
  } catch (const std::bad_alloc&) {
    return 0;
  }
  return 1;
}

void CRenderContext::PopBounds() {
  if (m_boundsStack.empty()) return;
  m_boundsStack.pop_back();
  if (m_boundsStack.empty()) m_boundsStack.shrink_to_fit();
}

const BoundsL* CRenderContext::TopBounds() const {
  return m_boundsStack.empty() ? nullptr : &m_boundsStack.back();
}

// Transforms.

void CRenderContext::SetViewMatrix(const AffineMatrix& m) {
  m_view = m;
  geometry::MultiplyMatrices(m_worldToDevice, m_deviceMatrix, m_view);
  m_dirty |= RCDIRTY_OBJECT_TO_DEVICE | RCDIRTY_OBJECT_TO_VIEW;
  RefreshClip();
}

void CRenderContext::SetDeviceMatrix(const AffineMatrix& m) {
  m_deviceMatrix = m;
  geometry::MultiplyMatrices(m_worldToDevice, m_deviceMatrix, m_view);
  m_dirty |= RCDIRTY_OBJECT_TO_DEVICE;
  RefreshClip();
}

int16_t CRenderContext::PushTransform(const AffineMatrix& m) {
  geometry::TransformRecord record;
  record.matrix = m;
  return PushTransformRecord(record);
}

int16_t CRenderContext::PushTransformRecord(const geometry::TransformRecord& record) {
  if (!geometry::AppendTransform(m_transforms, record)) return 0;
  m_dirty |= RCDIRTY_OBJECT | RCDIRTY_OBJECT_TO_DEVICE | RCDIRTY_OBJECT_TO_VIEW;
  return 1;
}

int16_t CRenderContext::PopTransform() {
  if (!geometry::PopTransform(m_transforms)) return 0;
  m_dirty |= RCDIRTY_OBJECT | RCDIRTY_OBJECT_TO_DEVICE | RCDIRTY_OBJECT_TO_VIEW;
  return 1;
}

bool CRenderContext::TransformPathToDevice(geometry::Path& path) {
  UpdateMatrices();
  bool ok = true;
  for (auto& piece : path.pieces) {
    if (!piece) continue;
    if (!HasNonlinearTransforms()) {
      ok = geometry::TransformPathPieceByMatrix(m_objectToDevice, *piece) && ok;
      continue;
    }
    bool first = true;
    for (size_t i = m_transforms.records.size(); i-- > 0;) {
      const geometry::TransformRecord* r = m_transforms.records[i].get();
      if (!r) continue;
      ok = geometry::TransformPathPiece(*piece, first, *r) && ok;
      if (!geometry::TransformExtrasEmpty(r->warps)) first = false;
    }
    ok = geometry::TransformPathPieceByMatrix(m_worldToDevice, *piece) && ok;
  }
  return ok;
}

void CRenderContext::UpdateMatrices() {
  if (m_dirty & RCDIRTY_OBJECT) {
    // The first pushed entry applies last.
    geometry::ComputeTransformMatrix(m_object, m_transforms);
    m_dirty &= static_cast<uint8_t>(~RCDIRTY_OBJECT);
  }
  if (m_dirty & RCDIRTY_OBJECT_TO_DEVICE) {
    geometry::MultiplyMatrices(m_objectToDevice, m_worldToDevice, m_object);
    m_dirty &= static_cast<uint8_t>(~RCDIRTY_OBJECT_TO_DEVICE);
  }
  if (m_dirty & RCDIRTY_OBJECT_TO_VIEW) {
    geometry::MultiplyMatrices(m_objectToView, m_view, m_object);
    m_dirty &= static_cast<uint8_t>(~RCDIRTY_OBJECT_TO_VIEW);
  }
}

const AffineMatrix& CRenderContext::ObjectMatrix() {
  UpdateMatrices();
  return m_object;
}
const AffineMatrix& CRenderContext::ObjectToDeviceMatrix() {
  UpdateMatrices();
  return m_objectToDevice;
}
const AffineMatrix& CRenderContext::ObjectToViewMatrix() {
  UpdateMatrices();
  return m_objectToView;
}

void CRenderContext::ObjectToDevicePoints(PointL* points, uint16_t count) {
  if (HasNonlinearTransforms()) {
    UpdateMatrices();
    geometry::ApplyNonlinearTransforms(m_transforms, count, points);
    geometry::TransformPoints(points, count, m_worldToDevice);
    return;
  }
  geometry::TransformPoints(points, count, ObjectToDeviceMatrix());
}

void CRenderContext::WorldToDeviceVectors(PointL* vectors, uint16_t count) {
  geometry::TransformVectors(vectors, count, ObjectToDeviceMatrix());
}

void CRenderContext::DeviceToWorldRect(BoundsL& rect) {
  rect = MapRectInverse(rect, ObjectToDeviceMatrix());
}

// Clip.

void CRenderContext::SetClipRectDevice(const BoundsL& rect) {
  m_clipOrigin = 1;
  m_worldClip = MapRectInverse(rect, m_worldToDevice);
  m_deviceClip = rect;
}

void CRenderContext::SetClipRectWorld(const BoundsL& rect) {
  m_clipOrigin = 0;
  m_worldClip = rect;
  m_deviceClip = MapRect(rect, m_worldToDevice);
}

void CRenderContext::RefreshClip() {
  if (m_clipOrigin) {
    SetClipRectDevice(BoundsL(m_deviceClip));
  } else {
    SetClipRectWorld(BoundsL(m_worldClip));
  }
}

// Attributes.

int16_t CRenderContext::SetLineFill(const CLineFill* fill, bool copy) {
  return SetAttribute<CLineFill>(m_lineFill, m_owned, RCOWN_LINE_FILL, fill, copy,
                                 StockBlackLine());
}

int16_t CRenderContext::SetLineEnds(const CLineEnds* ends, bool copy) {
  return SetAttribute<CLineEnds>(m_lineEnds, m_owned, RCOWN_LINE_ENDS, ends, copy,
                                 StockNoLineEnds());
}

int16_t CRenderContext::SetInteriorFill(const CInteriorFill* fill, bool copy) {
  return SetAttribute<CInteriorFill>(m_interiorFill, m_owned, RCOWN_INTERIOR_FILL, fill, copy,
                                     StockSolidFill());
}

int16_t CRenderContext::SetLineStyle(const CLineStyle* style, bool copy) {
  return SetAttribute<CLineStyle>(m_lineStyle, m_owned, RCOWN_LINE_STYLE, style, copy,
                                  StockPlainStyle());
}

}  // namespace graphics
