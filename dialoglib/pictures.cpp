/*
 * Loads icons, metafiles and bitmaps and draws them scaled and aligned inside a rectangle. A load
 * fills a record with a handle and natural bounds; Draw and Tile work out a device size from those
 * bounds, and DrawAt maps the bounds onto that device box before the subclass's DrawBits paints in
 * picture units. Bitmap kinds do not own their GDI handles: they hold a key into one process-wide
 * cache that counts users and deletes a bitmap with its last release. Metafile and DIB bytes are
 * bounds-checked before GDI receives them.
 */
#include "dialoglib/pictures.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "dialoglib/libraryreset.h"
#include "win/metafile.h"

namespace quilmar {

namespace {

// Null gives an empty string, so callers can build keys without testing the name first.
// AnsiUpperBuff works in place on the copy; the caller's text is untouched.
std::string Upper(LPCSTR text) {
  std::string s = text ? text : "";
  if (!s.empty()) AnsiUpperBuff(s.data(), UINT(s.size()));
  return s;
}

// A null handle or a failed GetObject gives 0 by 0, which PlacedSize later turns into drawing
// nothing.
SIZE BitmapSize(HBITMAP bitmap) {
  BITMAP bm{};
  if (!bitmap || !GetObject(bitmap, sizeof bm, &bm)) return SIZE{0, 0};
  return SIZE{bm.bmWidth, bm.bmHeight};
}

// These readers assemble little-endian values byte by byte, so they work at odd addresses, as when
// a metafile's header follows its bits. They check no bounds; the caller must have done so.
uint16_t U16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
int16_t I16(const uint8_t* p) {
  return int16_t(U16(p));
}
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}
void Put16(uint8_t* p, uint16_t v) {
  p[0] = uint8_t(v);
  p[1] = uint8_t(v >> 8);
}

constexpr uint32_t kPlaceableKey = 0x9AC6CDD7;
constexpr uint32_t kPlaceableBytes = 22;
constexpr uint32_t kMetaHeaderBytes = 18;
// A DIB file therefore needs at least 14 + 40 = 54 bytes, the minimum tested both on reading and
// in CheckDibFile.
constexpr uint32_t kFileHeaderBytes = 14;
constexpr uint32_t kInfoHeaderBytes = 40;

// A selected memory DC for a scope.
class MemoryDC {
 public:
  MemoryDC(HDC like, HBITMAP bitmap) : m_dc(CreateCompatibleDC(like)) {
    m_old = m_dc ? SelectObject(m_dc, bitmap) : HGDIOBJ(0);
  }
  // The old object goes back first because GDI does not delete a bitmap that is still selected,
  // and a bitmap can be selected into only one DC at a time. The bitmap itself stays the caller's.
  ~MemoryDC() {
    if (!m_dc) return;
    SelectObject(m_dc, m_old);
    DeleteDC(m_dc);
  }
  MemoryDC(const MemoryDC&) = delete;
  MemoryDC& operator=(const MemoryDC&) = delete;
  HDC dc() const { return m_dc; }

 private:
  HDC m_dc;
  HGDIOBJ m_old;
};

}  // namespace

// ---------------------------------------------------------------------------
// The bitmap cache.

namespace {

// Built on first use, so it does not depend on the initialisation order of other globals. Entries
// live in a vector: adding or erasing one can move the rest, so pointers to entries must not be
// kept.
std::vector<CachedBitmap>& Cache() {
  static std::vector<CachedBitmap> cache;
  return cache;
}

// Ignores the user counts: handles still held by pictures are dead afterwards. A holder that
// releases its key to the emptied cache finds no entry, and nothing happens.
void ClearCache() {
  for (CachedBitmap& e : Cache()) {
    if (e.bitmap) DeleteObject(e.bitmap);
    if (e.mask) DeleteObject(e.mask);
  }
  Cache().clear();
}

void AddCacheReset() {
  // The initialiser of the static runs once, so repeated calls register ClearCache a single time.
  static const bool s_added = (AddLibraryReset(&ClearCache), true);
  (void)s_added;
}

// Erasing invalidates the iterator, which is why both callers return at once instead of continuing
// their loop.
void Release(std::vector<CachedBitmap>::iterator it) {
  if (--it->users > 0) return;
  if (it->bitmap) DeleteObject(it->bitmap);
  if (it->mask) DeleteObject(it->mask);
  Cache().erase(it);
}

}  // namespace

// A hit only raises the count and never calls load. The returned pointer is good until the cache
// next changes, so callers copy the handles out straight away and keep the key for the release.
CachedBitmap* AcquireCachedBitmap(const std::string& key,
                                  const std::function<bool(CachedBitmap&)>& load) {
  for (CachedBitmap& e : Cache()) {
    if (e.key != key) continue;
    ++e.users;
    return &e;
  }
  CachedBitmap made;
  made.key = key;
  // A failed load leaves no entry, so the next request for the key tries again. CachedBitmap has
  // no destructor, so load must itself delete whatever it made before answering false.
  if (!load(made)) return nullptr;
  made.users = 1;
  AddCacheReset();
  Cache().push_back(std::move(made));
  return &Cache().back();
}

void ReleaseCachedBitmap(const std::string& key) {
  auto& cache = Cache();
  for (auto it = cache.begin(); it != cache.end(); ++it) {
    if (it->key == key) return Release(it);
  }
}

void ReleaseCachedBitmap(HBITMAP bitmap) {
  if (!bitmap) return;
  auto& cache = Cache();
  for (auto it = cache.begin(); it != cache.end(); ++it) {
    if (it->bitmap == bitmap) return Release(it);
  }
}

// Kind 'R' with instance 5 gives "R5:#12" for number 12 and "R5:LOGO" for the name "logo". The
// kind keeps a plain bitmap apart from the masked copy of the same resource, whose pixels have
// been altered.
std::string ResourceKey(char kind, HINSTANCE instance, LPCSTR name) {
  std::string key(1, kind);
  key += std::to_string(instance) + ":";
  // The integer test must come first: a numbered resource's name is not a readable pointer, and
  // Upper would dereference it.
  key += IS_INTRESOURCE(name) ? "#" + std::to_string(uintptr_t(name)) : Upper(name);
  return key;
}

int CachedBitmapCount() {
  return int(Cache().size());
}

// ---------------------------------------------------------------------------
// Mappings.

void SaveDCMapping(HDC dc, DCMapping* m) {
  if (!m) return;
  m->mode = int16_t(GetMapMode(dc));
  // Each getter packs x in the low word and y in the high word. The cast to int16_t restores the
  // sign: a low word of 0xFFF6 becomes -10.
  DWORD v = GetWindowOrg(dc);
  m->windowOrgX = int16_t(LOWORD(v)), m->windowOrgY = int16_t(HIWORD(v));
  v = GetWindowExt(dc);
  m->windowExtX = int16_t(LOWORD(v)), m->windowExtY = int16_t(HIWORD(v));
  v = GetViewportOrg(dc);
  m->viewportOrgX = int16_t(LOWORD(v)), m->viewportOrgY = int16_t(HIWORD(v));
  v = GetViewportExt(dc);
  m->viewportExtX = int16_t(LOWORD(v)), m->viewportExtY = int16_t(HIWORD(v));
}

void RestoreDCMapping(HDC dc, const DCMapping& m) {
  // The mode goes first because GDI ignores extents set while a fixed mode is in force.
  SetMapMode(dc, m.mode);
  SetWindowOrg(dc, m.windowOrgX, m.windowOrgY);
  SetViewportOrg(dc, m.viewportOrgX, m.viewportOrgY);
  // Extents only mean something in the two scaling modes, where setting the
  // window's first keeps an isotropic mapping's viewport as it was.
  if (m.mode == MM_ANISOTROPIC || m.mode == MM_ISOTROPIC) {
    SetWindowExt(dc, m.windowExtX, m.windowExtY);
    SetViewportExt(dc, m.viewportExtX, m.viewportExtY);
  }
}

// ---------------------------------------------------------------------------
// The picture base: placement.

BOOL CPicture::LoadFile(LPCSTR) {
  return 0;
}

RECT CPicture::DrawnBounds() const {
  return RECT{m_record.left, m_record.top, m_record.right, m_record.bottom};
}

SIZE CPicture::DrawnSize() const {
  RECT b = DrawnBounds();
  return SIZE{int16_t(b.right - b.left), int16_t(b.bottom - b.top)};
}

// Makes the bounds' top-left land on device point (x, y) and their extent cover cx by cy pixels.
// With bounds 35 to 51 across, x = 100 and cx = 32, unit 35 falls on pixel 100 and unit 51 on 132.
// DrawBits can thus draw in the picture's own coordinates. The extents are divisors of the
// mapping, so callers must pass bounds that are not empty.
void CPicture::DrawAt(HDC dc, const RECT& b, int x, int y, int cx, int cy) {
  DCMapping saved;
  SaveDCMapping(dc, &saved);
  SetMapMode(dc, MM_ANISOTROPIC);
  SetWindowOrg(dc, b.left, b.top);
  SetWindowExt(dc, b.right - b.left, b.bottom - b.top);
  SetViewportOrg(dc, x, y);
  SetViewportExt(dc, cx, cy);
  DrawBits(dc);
  RestoreDCMapping(dc, saved);
}

// Stretching wins over the physical size, and that over a plain zoom. The zoom is zoomY / zoomX on
// both axes, so the proportions hold; a zoom with either part zero or negative counts as none.
SIZE CPicture::PlacedSize(HDC dc, const RECT& rect, uint16_t flags, int16_t zoomX,
                          int16_t zoomY) const {
  if (!Loaded() || !dc) return SIZE{0, 0};
  const RECT b = DrawnBounds();
  const int bw = b.right - b.left, bh = b.bottom - b.top;
  if (bw <= 0 || bh <= 0) return SIZE{0, 0};
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  // The rectangle arrives in logical units, while the result is in device pixels.
  LPtoDP(dc, corners, 2);
  const int rw = corners[1].x - corners[0].x, rh = corners[1].y - corners[0].y;
  const bool zoom = zoomX > 0 && zoomY > 0;
  int64_t cx, cy;
  if (flags & PIC_STRETCH) {
    cx = rw, cy = rh;
  } else if (flags & PIC_PHYSICAL) {
    HDC screen = GetDC(0);
    int lx = GetDeviceCaps(screen, LOGPIXELSX), ly = GetDeviceCaps(screen, LOGPIXELSY);
    ReleaseDC(0, screen);
    int res = m_record.resolution;
    // 1000 units at 1000 per inch on a 96 dpi screen give 96 pixels, and a zoom of 3 / 2 (zoomY 3,
    // zoomX 2) makes that 144. Resolution 0, as icons and bitmaps have, takes one unit as one
    // pixel.
    cx = res > 0 ? int64_t(bw) * lx / res : bw;
    cy = res > 0 ? int64_t(bh) * ly / res : bh;
    if ((flags & PIC_ZOOM) && zoom) cx = cx * zoomY / zoomX, cy = cy * zoomY / zoomX;
  } else if (flags & PIC_ZOOM) {
    cx = zoom ? int64_t(bw) * zoomY / zoomX : bw;
    cy = zoom ? int64_t(bh) * zoomY / zoomX : bh;
  } else {
    // The DC's own mapping decides the size.
    POINT size[2] = {{0, 0}, {int16_t(bw), int16_t(bh)}};
    // Converting the origin too and subtracting cancels the DC's offsets. The absolute value is
    // needed for mapping modes whose y axis points up.
    LPtoDP(dc, size, 2);
    cx = std::abs(size[1].x - size[0].x), cy = std::abs(size[1].y - size[0].y);
  }
  // The products are computed in 64 bits and clamped here, so a large zoom saturates at 32767
  // instead of wrapping negative.
  return SIZE{int16_t(std::clamp<int64_t>(cx, 0, 32767)),
              int16_t(std::clamp<int64_t>(cy, 0, 32767))};
}

void CPicture::Draw(HDC dc, const RECT& rect, uint16_t flags, int16_t zoomX, int16_t zoomY) {
  if (!Loaded() || !dc) return;
  const RECT b = DrawnBounds();
  const SIZE size = PlacedSize(dc, rect, flags, zoomX, zoomY);
  const int cx = size.cx, cy = size.cy;
  if (cx == 0 || cy == 0) return;
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  LPtoDP(dc, corners, 2);
  const int rw = corners[1].x - corners[0].x, rh = corners[1].y - corners[0].y;
  // In a 100-pixel rectangle a 40-pixel picture leaves 60 free: centred it moves 30, at the right
  // 60. A picture larger than the rectangle leaves 0, so it starts at the top-left corner whatever
  // the alignment and is clipped. The right and bottom flags win over centring.
  int freeX = std::max(0, rw - cx), freeY = std::max(0, rh - cy);
  int x = corners[0].x + ((flags & PIC_RIGHT) ? freeX : (flags & PIC_HCENTER) ? freeX / 2 : 0);
  int y = corners[0].y + ((flags & PIC_BOTTOM) ? freeY : (flags & PIC_VCENTER) ? freeY / 2 : 0);
  int saved = SaveDC(dc);
  // The clip rectangle is in the caller's logical units, so it must be set before DrawAt replaces
  // the mapping. RestoreDC removes it again.
  IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  DrawAt(dc, b, x, y, cx, cy);
  RestoreDC(dc, saved);
}

void CPicture::Tile(HDC dc, const RECT& rect, int16_t zoomX, int16_t zoomY) {
  if (!Loaded() || !dc) return;
  const RECT b = DrawnBounds();
  const int bw = b.right - b.left, bh = b.bottom - b.top;
  if (bw <= 0 || bh <= 0) return;
  // Each copy takes its natural size in device pixels, one unit to a pixel, before the zoom;
  // neither the DC's mapping nor the resolution enters into it.
  int cx = zoomX > 0 && zoomY > 0 ? int(int64_t(bw) * zoomY / zoomX) : bw;
  int cy = zoomX > 0 && zoomY > 0 ? int(int64_t(bh) * zoomY / zoomX) : bh;
  TileSized(dc, rect, cx, cy);
}

void CPicture::TileSized(HDC dc, const RECT& rect, int cx, int cy) {
  if (!Loaded() || !dc) return;
  // The sizes are also the loop steps below, so a zero would never end the loops.
  if (cx <= 0 || cy <= 0 || cx > 32767 || cy > 32767) return;
  const RECT b = DrawnBounds();
  POINT corners[2] = {{rect.left, rect.top}, {rect.right, rect.bottom}};
  LPtoDP(dc, corners, 2);
  int saved = SaveDC(dc);
  IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  // Copies start at the rectangle's top-left corner. Across 100 pixels with cx = 40 they begin at
  // 0, 40 and 80, and the clip cuts the last to 20.
  for (int y = corners[0].y; y < corners[1].y; y += cy)
    for (int x = corners[0].x; x < corners[1].x; x += cx) DrawAt(dc, b, x, y, cx, cy);
  RestoreDC(dc, saved);
}

// ---------------------------------------------------------------------------
// Icons.

BOOL CIconPicture::Load(HINSTANCE instance, LPCSTR name) {
  Free();
  HICON icon = LoadIcon(instance, name);
  if (!icon) return 0;
  m_record.handle = icon;
  m_record.left = m_record.top = 0;
  m_record.right = int16_t(GetSystemMetrics(SM_CXICON));
  m_record.bottom = int16_t(GetSystemMetrics(SM_CYICON));
  m_record.resolution = 0;
  return 1;
}

// Icons loaded by name belong to their module.
void CIconPicture::Free() {
  // Only the record is cleared; the icon handle is not destroyed.
  m_record = PictureRecord{};
}

void CIconPicture::DrawBits(HDC dc) {
  DrawIcon(dc, m_record.left, m_record.top, HICON(m_record.handle));
}

// ---------------------------------------------------------------------------
// Metafiles.

BOOL CMetafilePicture::Load(HINSTANCE instance, LPCSTR name) {
  Free();
  HRSRC found = FindResource(instance, name, MAKEINTRESOURCE(100));
  if (!found) found = FindResource(instance, name, "metafile");
  if (!found) return 0;
  HGLOBAL resource = LoadResource(instance, found);
  if (!resource) return 0;
  const auto* bytes = static_cast<const uint8_t*>(LockResource(resource));
  DWORD size = SizeofResource(instance, found);
  // LoadBytes works on its own copy of the bits, so the resource can be freed whatever the
  // outcome.
  BOOL ok = bytes ? LoadBytes(bytes, size) : 0;
  FreeResource(resource);
  return ok;
}

// Accepts the 22-byte placeable header either before the metafile bits or after them, recognised
// by its key. The minimum of 40 bytes makes both key reads and the metafile's own header fit.
BOOL CMetafilePicture::LoadBytes(const uint8_t* bytes, uint32_t size) {
  Free();
  if (!bytes || size < kPlaceableBytes + kMetaHeaderBytes) return 0;
  const uint8_t* header;
  const uint8_t* bits;
  if (U32(bytes) == kPlaceableKey) {
    header = bytes;
    bits = bytes + kPlaceableBytes;
  } else if (U32(bytes + size - kPlaceableBytes) == kPlaceableKey) {
    header = bytes + size - kPlaceableBytes;
    bits = bytes;
  } else {
    return 0;
  }
  const uint32_t bitsSize = size - kPlaceableBytes;
  int16_t left = I16(header + 6), top = I16(header + 8), right = I16(header + 10),
          bottom = I16(header + 12);
  int inch = U16(header + 14);

  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bitsSize);
  if (!block) return 0;
  auto* copy = static_cast<uint8_t*>(GlobalLock(block));
  std::memcpy(copy, bits, bitsSize);

  // The metafile draws into the mapping Draw sets up: records that would set
  // their own become comments. The scan ends at the end record, at a record
  // too short to be one, and at the end of the bits.
  bool haveOrg = false, haveExt = false, haveMode = false;
  int16_t orgX = 0, orgY = 0, extX = 0, extY = 0;
  uint32_t at = kMetaHeaderBytes;
  // A record is a 4-byte length in words, a 2-byte function and its parameters, so at least 3
  // words. A window origin record of 5 words has 2 parameter words and moves the scan on by 10
  // bytes. The length is compared in 64 bits, since doubling it could overflow 32. The scan also
  // stops once one record of each of the three kinds has been found.
  while (at + 6 <= bitsSize && !(haveOrg && haveExt && haveMode)) {
    uint32_t words = U32(copy + at);
    uint16_t function = U16(copy + at + 4);
    if (function == 0 || words < 3 || uint64_t(words) * 2 > bitsSize - at) break;
    uint8_t* params = copy + at + 6;
    const uint32_t paramWords = words - 3;
    bool mapping = false;
    if (function == META_SETMAPMODE) {
      haveMode = mapping = true;
    } else if (function == META_SETWINDOWORG && paramWords >= 2) {
      // Metafile records store parameters in reverse order of the call, so y comes before x.
      orgY = I16(params), orgX = I16(params + 2);
      haveOrg = mapping = true;
    } else if (function == META_SETWINDOWEXT && paramWords >= 2) {
      extY = I16(params), extX = I16(params + 2);
      haveExt = mapping = true;
    }
    if (mapping) {
      // The record keeps its length, so those after it stay where they are. The second parameter
      // word becomes a comment size of 0.
      Put16(copy + at + 4, META_ESCAPE);
      if (paramWords >= 1) Put16(params, MFCOMMENT);
      if (paramWords >= 2) Put16(params + 2, 0);
    }
    at += words * 2;
  }
  GlobalUnlock(block);
  HMETAFILE metafile = SetMetaFileBits(block);
  if (!metafile) {
    // Only a failure frees the block here; on success the metafile takes it over, and Free later
    // deletes it through the metafile handle.
    GlobalFree(block);
    return 0;
  }

  // When the bits carried their own window, its origin and extent values replace the header's
  // bounds, the extent being used as the lower right corner. The resolution is scaled by the
  // change in height: with origin y 0, extent y 506 and a header height of 1000, the new height is
  // 501 - 1 = 500, so 1000 units per inch become 500 and the physical height stays the same.
  if (haveOrg && haveExt && orgX != extX && orgY != extY) {
    int oldHeight = bottom - top;
    left = int16_t(orgX + 1), top = int16_t(orgY + 1);
    right = int16_t(extX - 5), bottom = int16_t(extY - 5);
    if (oldHeight != 0) inch = int(int64_t(inch) * (bottom - top) / oldHeight);
  }
  m_record.handle = metafile;
  m_record.left = left, m_record.top = top, m_record.right = right, m_record.bottom = bottom;
  m_record.resolution = int16_t(std::clamp(inch, 0, 32767));
  return 1;
}

void CMetafilePicture::Free() {
  // The base destructor does not call Free, so each subclass's destructor does, while its own
  // override still applies.
  if (m_record.handle) DeleteMetaFile(HMETAFILE(m_record.handle));
  m_record = PictureRecord{};
}

void CMetafilePicture::DrawBits(HDC dc) {
  PlayMetaFile(dc, HMETAFILE(m_record.handle));
}

// ---------------------------------------------------------------------------
// DIB files.

int64_t CheckDibFile(const uint8_t* header, uint32_t fileLength, const uint8_t* dib,
                     uint32_t size) {
  if (!header || !dib) return -1;
  const uint32_t bfSize = U32(header + 2), bfOffBits = U32(header + 10);
  if (bfSize < kFileHeaderBytes + kInfoHeaderBytes || bfSize > fileLength) return -1;
  // Together with the check above, this guarantees at least 40 bytes in dib, which the field reads
  // below rely on.
  if (size != bfSize - kFileHeaderBytes) return -1;
  const uint32_t biSize = U32(dib);
  if (biSize < kInfoHeaderBytes || biSize > size) return -1;
  const int32_t width = int32_t(U32(dib + 4)), height = int32_t(U32(dib + 8));
  const uint16_t planes = U16(dib + 12), bpp = U16(dib + 14);
  const uint32_t compression = U32(dib + 16), sizeImage = U32(dib + 20), clrUsed = U32(dib + 32);
  // Negative heights, which mark top-down DIBs, are refused along with zero sizes.
  if (width <= 0 || height <= 0 || width > 32767 || height > 32767 || planes != 1) return -1;
  if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 16 && bpp != 24 && bpp != 32) return -1;
  if (!(compression == BI_RGB || (compression == BI_RLE8 && bpp == 8) ||
        (compression == BI_RLE4 && bpp == 4)))
    return -1;
  uint64_t colors = 0;
  if (bpp <= 8) {
    // A count of 0 means the full table: 256 colours at 8 bits, so 40 + 256 * 4 = 1064 bytes with
    // the header. Deeper bitmaps get no table counted here.
    colors = clrUsed ? clrUsed : (1u << bpp);
    if (colors > (1u << bpp)) return -1;
  }
  const uint64_t table = uint64_t(biSize) + colors * 4;
  if (table > size) return -1;
  // The bits start where the file header says, or right after the table.
  uint64_t bits = table;
  if (bfOffBits != 0) {
    if (bfOffBits < kFileHeaderBytes + table || bfOffBits > bfSize) return -1;
    // The file header counts from the start of the file and dib starts after those 14 bytes: an
    // offset of 1078 becomes 1064.
    bits = bfOffBits - kFileHeaderBytes;
  }
  const uint64_t available = size - bits;
  if (compression == BI_RGB) {
    // Rows are padded to 4 bytes: 3 pixels at 24 bits are 72 bits, so (72 + 31) / 32 * 4 = 12
    // bytes. Compressed rows have no fixed length, so for those the header must state a size, and
    // it must fit.
    const uint64_t stride = (uint64_t(width) * bpp + 31) / 32 * 4;
    if (stride * uint64_t(height) > available) return -1;
  } else if (sizeImage == 0 || sizeImage > available) {
    return -1;
  }
  return int64_t(bits);
}

namespace {

// Reads a DIB file whole and makes a display bitmap of it; 0 when the file
// cannot be read or fails the checks.
HBITMAP ReadDibFile(LPCSTR fileName) {
  HFILE file = _lopen(fileName, OF_READ);
  if (file == HFILE_ERROR) return 0;
  // Seeking to the end yields the length; an error is negative and fails the next test, as does a
  // file too short for its header.
  LONG length = _llseek(file, 0, 2);
  uint8_t header[kFileHeaderBytes];
  bool ok = length >= LONG(kFileHeaderBytes) && _llseek(file, 0, 0) == 0 &&
            _lread(file, header, kFileHeaderBytes) == kFileHeaderBytes;
  uint32_t bfSize = ok ? U32(header + 2) : 0;
  // The size in the header is untested input, so it is bounded by the real length before it
  // decides the allocation. Bytes past it are ignored.
  if (!ok || bfSize < kFileHeaderBytes + kInfoHeaderBytes || bfSize > uint32_t(length)) {
    _lclose(file);
    return 0;
  }
  // The rest of the file that the header names, all of it.
  const uint32_t size = bfSize - kFileHeaderBytes;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, size);
  if (!block) {
    _lclose(file);
    return 0;
  }
  auto* dib = static_cast<uint8_t*>(GlobalLock(block));
  ok = _hread(file, dib, LONG(size)) == LONG(size);
  _lclose(file);
  HBITMAP bitmap = 0;
  int64_t bits = ok ? CheckDibFile(header, uint32_t(length), dib, size) : -1;
  if (bits >= 0) {
    HDC screen = GetDC(0);
    // The new bitmap holds its own copy of the pixels, so the block can be freed below.
    bitmap = CreateDIBitmap(screen, reinterpret_cast<const BITMAPINFOHEADER*>(dib), CBM_INIT,
                            dib + bits, reinterpret_cast<const BITMAPINFO*>(dib), DIB_RGB_COLORS);
    ReleaseDC(0, screen);
  }
  GlobalUnlock(block);
  GlobalFree(block);
  return bitmap;
}

}  // namespace

// ---------------------------------------------------------------------------
// Bitmaps.

void CBitmapPicture::TakeBitmap(HBITMAP bitmap) {
  // Resets the bounds to the whole bitmap, so a cell must be selected again after a load.
  SIZE s = BitmapSize(bitmap);
  m_record.handle = bitmap;
  m_record.left = m_record.top = 0;
  m_record.right = s.cx, m_record.bottom = s.cy;
  m_record.resolution = 0;
}

BOOL CBitmapPicture::LoadFile(LPCSTR fileName) {
  Free();
  if (!fileName || !*fileName) return 0;
  // The 'F' keeps files apart from the 'R' and 'M' resource keys. The name is compared as given
  // apart from case, so two paths to one file make two entries. While an entry has holders, a
  // changed file is not read again.
  std::string key = "F" + Upper(fileName);
  const CachedBitmap* e = AcquireCachedBitmap(key, [&](CachedBitmap& made) {
    made.bitmap = ReadDibFile(fileName);
    return made.bitmap != 0;
  });
  if (!e) return 0;
  m_cacheKey = key;
  TakeBitmap(e->bitmap);
  return 1;
}

BOOL CBitmapPicture::Load(HINSTANCE instance, LPCSTR name) {
  Free();
  if (!name) return 0;
  std::string key = ResourceKey('R', instance, name);
  const CachedBitmap* e = AcquireCachedBitmap(key, [&](CachedBitmap& made) {
    made.bitmap = LoadBitmap(instance, name);
    return made.bitmap != 0;
  });
  if (!e) return 0;
  // The key is stored only after success, so Free releases exactly the one use that was acquired.
  m_cacheKey = key;
  TakeBitmap(e->bitmap);
  return 1;
}

void CBitmapPicture::Free() {
  if (!m_cacheKey.empty()) ReleaseCachedBitmap(m_cacheKey);
  m_cacheKey.clear();
  m_record = PictureRecord{};
}

void CBitmapPicture::SelectCell(int column, int row) {
  // With a border, a 1-pixel line precedes each cell: column 2 of 16-pixel cells starts at 2 * 17
  // + 1 = 35, against 32 without.
  const int b = m_border ? 1 : 0;
  m_record.left = int16_t(column * (m_cellWidth + b) + b);
  m_record.top = int16_t(row * (m_cellHeight + b) + b);
}

RECT CBitmapPicture::DrawnBounds() const {
  RECT r{m_record.left, m_record.top, m_record.right, m_record.bottom};
  // A cell size replaces the stored right and bottom, which keep describing the whole bitmap.
  // Moving to another cell therefore only needs a new left and top.
  if (m_cellWidth > 0 && m_cellHeight > 0) {
    r.right = int16_t(r.left + m_cellWidth);
    r.bottom = int16_t(r.top + m_cellHeight);
  } else if (m_border) {
    r.right = int16_t(r.right - 2);
    r.bottom = int16_t(r.bottom - 2);
  }
  return r;
}

SIZE CBitmapPicture::DrawnSize() const {
  RECT r = DrawnBounds();
  return SIZE{int16_t(r.right - r.left), int16_t(r.bottom - r.top)};
}

void CBitmapPicture::DrawBits(HDC dc) {
  RECT b = DrawnBounds();
  MemoryDC memory(dc, HBITMAP(m_record.handle));
  if (!memory.dc()) return;
  const int w = b.right - b.left, h = b.bottom - b.top;
  // Source and destination use the same coordinates, because DrawAt has already mapped the bounds'
  // origin to the target. The scaling comes from that mapping.
  StretchBlt(dc, b.left, b.top, w, h, memory.dc(), b.left, b.top, w, h, m_rop);
}

// ---------------------------------------------------------------------------
// Masked strips.

BOOL CCachedBitmap::Load(HINSTANCE instance, LPCSTR name) {
  Free();
  // Positive cell sizes are required here because CellCount and Draw divide by them, and those
  // divide only once a bitmap is loaded.
  if (!name || m_cellWidth <= 0 || m_cellHeight <= 0) return 0;
  std::string key = ResourceKey('M', instance, name);
  const CachedBitmap* e = AcquireCachedBitmap(key, [&](CachedBitmap& made) {
    HBITMAP image = LoadBitmap(instance, name);
    if (!image) return false;
    SIZE s = BitmapSize(image);
    HBITMAP mask = CreateBitmap(s.cx, s.cy, 1, 1, nullptr);
    if (!mask) {
      DeleteObject(image);
      return false;
    }
    {
      // This scope ends before the entry is filled in, which deselects both bitmaps so that Draw
      // can select them into its own DCs.
      MemoryDC picture(0, image), monochrome(0, mask);
      // The mask is white where the key colour is; the picture turns black
      // there, so that the two combine into a transparent blit.
      SetBkColor(picture.dc(), GetPixel(picture.dc(), 0, 0));
      BitBlt(monochrome.dc(), 0, 0, s.cx, s.cy, picture.dc(), 0, 0, SRCCOPY);
      SetTextColor(picture.dc(), RGB(0, 0, 0));
      // Black text and white background make the monochrome mask expand to pure black and white.
      // The blit keeps the picture where the mask is black and clears it where the mask is white.
      SetBkColor(picture.dc(), RGB(255, 255, 255));
      BitBlt(picture.dc(), 0, 0, s.cx, s.cy, monochrome.dc(), 0, 0, 0x00220326);  // DSna
    }
    made.bitmap = image;
    made.mask = mask;
    made.width = int16_t(s.cx);
    made.height = int16_t(s.cy);
    return true;
  });
  if (!e) return 0;
  m_cacheKey = key;
  m_bitmap = e->bitmap;
  m_mask = e->mask;
  m_width = e->width;
  m_height = e->height;
  return 1;
}

void CCachedBitmap::Free() {
  if (!m_cacheKey.empty()) ReleaseCachedBitmap(m_cacheKey);
  m_cacheKey.clear();
  m_bitmap = m_mask = 0;
  m_width = m_height = 0;
}

int CCachedBitmap::CellCount() const {
  if (!m_bitmap) return 0;
  // Whole cells only: a partial column or row at the edge is not counted.
  return (m_width / m_cellWidth) * (m_height / m_cellHeight);
}

void CCachedBitmap::Draw(HDC dc, const RECT& rect, int cell, uint16_t flags) {
  const int perRow = m_bitmap ? m_width / m_cellWidth : 0;
  if (!dc || perRow <= 0 || cell < 0 || cell >= CellCount()) return;
  // In a strip 64 wide with 16 by 16 cells there are 4 to a row, so cell 6 is column 2, row 1, at
  // (32, 16).
  const int sx = (cell % perRow) * m_cellWidth, sy = (cell / perRow) * m_cellHeight;
  const int freeX = std::max(0, rect.right - rect.left - m_cellWidth),
            freeY = std::max(0, rect.bottom - rect.top - m_cellHeight);
  const int x = rect.left + ((flags & PIC_RIGHT) ? freeX : (flags & PIC_HCENTER) ? freeX / 2 : 0);
  const int y = rect.top + ((flags & PIC_BOTTOM) ? freeY : (flags & PIC_VCENTER) ? freeY / 2 : 0);
  int saved = SaveDC(dc);
  IntersectClipRect(dc, rect.left, rect.top, rect.right, rect.bottom);
  // The monochrome mask takes its colours from the destination DC, so these must be set before the
  // first blit. RestoreDC gives the caller's colours back.
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  {
    MemoryDC mask(dc, m_mask);
    // The white key area leaves the destination as it is and the black rest clears it to 0. The
    // second blit then ORs the picture in: its key area is black and adds nothing, and elsewhere
    // it lands on 0 unchanged. The order matters, since masking last would erase the picture.
    BitBlt(dc, x, y, m_cellWidth, m_cellHeight, mask.dc(), sx, sy, SRCAND);
  }
  {
    MemoryDC picture(dc, m_bitmap);
    BitBlt(dc, x, y, m_cellWidth, m_cellHeight, picture.dc(), sx, sy, SRCPAINT);
  }
  RestoreDC(dc, saved);
}

}  // namespace quilmar
