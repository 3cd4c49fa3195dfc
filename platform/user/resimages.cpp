// Bitmaps, icons and cursors from a module's resources, in the forms the
// resource compiler writes: RT_BITMAP a packed DIB; a group directory
// (RT_GROUP_ICON, RT_GROUP_CURSOR) naming one image resource per size and
// depth; RT_ICON a packed DIB of twice the image's height, the colour rows and
// then the AND mask; RT_CURSOR the hot spot and such a DIB. A module's tables
// come from its own build, but every size, count and offset is checked all the
// same: a resource that does not hold what it says loads as nothing.
#include "platform/user/resimages.h"

#include <algorithm>
#include <climits>
#include <cstring>

#include "platform/module.h"
#include "platform/surface.h"
#include "platform/user/internal.h"
#include "platform/user/nonclient.h"
#include "win/gdi.h"
#include "win/kernel.h"

namespace platform::user {

namespace {

uint16_t U16(const uint8_t* p) {
  return uint16_t(p[0] | (p[1] << 8));
}
uint32_t U32(const uint8_t* p) {
  return uint32_t(p[0]) | (uint32_t(p[1]) << 8) | (uint32_t(p[2]) << 16) | (uint32_t(p[3]) << 24);
}

constexpr uint32_t kInfoHeader = 40;

uint32_t Stride(int32_t width, int bpp) {
  return uint32_t((int64_t(width) * bpp + 31) / 32 * 4);
}

// A packed DIB whose header, colour table and bits all lie within its bytes.
struct PackedDib {
  int32_t width = 0, height = 0;
  int bpp = 0;
  uint32_t compression = 0;
  uint32_t tableBytes = 0;
  uint32_t bitsBytes = 0;
};

// An icon's DIB holds its colour rows and then its 1-bit mask rows, half the
// DIB's height each.
bool CheckPackedDib(const uint8_t* p, uint32_t size, PackedDib& d, bool icon = false) {
  if (size < kInfoHeader || U32(p) != kInfoHeader) return false;
  d.width = int32_t(U32(p + 4));
  d.height = int32_t(U32(p + 8));
  uint16_t planes = U16(p + 12);
  d.bpp = U16(p + 14);
  d.compression = U32(p + 16);
  uint32_t sizeImage = U32(p + 20);
  uint32_t used = U32(p + 32);
  if (d.width <= 0 || d.width > 32767 || d.height <= 0 || d.height > 32767 || planes != 1)
    return false;
  if (d.bpp != 1 && d.bpp != 4 && d.bpp != 8 && d.bpp != 16 && d.bpp != 24 && d.bpp != 32)
    return false;
  bool rle = (d.compression == BI_RLE8 && d.bpp == 8) || (d.compression == BI_RLE4 && d.bpp == 4);
  if (d.compression != BI_RGB && !rle) return false;
  uint32_t colors = 0;
  if (d.bpp <= 8) {
    if (used > (1u << d.bpp)) return false;
    colors = used ? used : 1u << d.bpp;
  }
  d.tableBytes = colors * 4;
  if (icon && (rle || d.height % 2)) return false;
  uint64_t bits =
      rle    ? uint64_t(sizeImage)
      : icon ? (uint64_t(Stride(d.width, d.bpp)) + Stride(d.width, 1)) * uint64_t(d.height / 2)
             : uint64_t(Stride(d.width, d.bpp)) * uint64_t(d.height);
  if (bits == 0 || kInfoHeader + uint64_t(d.tableBytes) + bits > size) return false;
  d.bitsBytes = uint32_t(bits);
  return true;
}

// A DIB header of our own (the source's bytes need not be aligned for it).
void PutHeader(std::vector<uint8_t>& out, int32_t width, int32_t height, int bpp, uint32_t colors) {
  BITMAPINFOHEADER h{};
  h.biSize = kInfoHeader;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = uint16_t(bpp);
  h.biCompression = BI_RGB;
  h.biClrUsed = colors;
  const uint8_t* b = reinterpret_cast<const uint8_t*>(&h);
  out.insert(out.end(), b, b + sizeof h);
}

bool IsBlackAndWhite(const uint8_t* table, uint32_t colors) {
  if (colors != 2) return false;
  uint32_t a = U32(table) & 0xFFFFFF, b = U32(table + 4) & 0xFFFFFF;
  return (a == 0 && b == 0xFFFFFF) || (a == 0xFFFFFF && b == 0);
}

// One image of a group directory.
struct GroupEntry {
  int32_t width = 0, height = 0;
  int bitCount = 0;
  uint16_t id = 0;
};

bool ReadGroup(const ResourceEntry* e, bool cursor, std::vector<GroupEntry>& out) {
  constexpr uint32_t kEntry = 14;
  if (!e || !e->data || e->size < 6) return false;
  const uint8_t* p = e->data;
  uint16_t count = U16(p + 4);
  if (U16(p) != 0 || U16(p + 2) != (cursor ? 2 : 1) || count == 0) return false;
  if (6 + uint64_t(count) * kEntry > e->size) return false;
  for (uint16_t i = 0; i < count; ++i) {
    const uint8_t* q = p + 6 + size_t(i) * kEntry;
    GroupEntry g;
    if (cursor) {
      g.width = U16(q);
      g.height = U16(q + 2);
    } else {
      g.width = q[0] ? q[0] : 256;
      g.height = q[1] ? q[1] : 256;
    }
    g.bitCount = U16(q + 6);
    g.id = U16(q + 12);
    out.push_back(g);
  }
  return true;
}

// The image that fits the display: its size first, then the deepest colours
// the display shows, else the shallowest beyond them.
const GroupEntry& BestFit(const std::vector<GroupEntry>& entries, int cx, int cy, int depth) {
  auto rank = [&](const GroupEntry& g) {
    int64_t miss = int64_t(std::abs(g.width - cx)) + std::abs(g.height - cy);
    int64_t colour = g.bitCount <= depth ? 64 - g.bitCount : 64 + g.bitCount;
    return miss * 1000 + colour;
  };
  const GroupEntry* best = &entries[0];
  for (const GroupEntry& g : entries)
    if (rank(g) < rank(*best)) best = &g;
  return *best;
}

bool ReadImage(const ResourceEntry* e, bool cursor, IconImage& img) {
  if (!e || !e->data) return false;
  const uint8_t* p = e->data;
  uint32_t size = e->size;
  if (cursor) {
    if (size < 4) return false;
    img.hotX = int16_t(U16(p));
    img.hotY = int16_t(U16(p + 2));
    p += 4;
    size -= 4;
  }
  PackedDib d;
  if (!CheckPackedDib(p, size, d, true)) return false;
  int32_t w = d.width, h = d.height / 2;
  if (w > 256 || h > 256) return false;
  uint32_t colorBytes = Stride(w, d.bpp) * uint32_t(h), maskBytes = Stride(w, 1) * uint32_t(h);
  if (cursor && (img.hotX < 0 || img.hotX >= w || img.hotY < 0 || img.hotY >= h)) return false;
  if (!cursor) {
    img.hotX = int16_t(w / 2);
    img.hotY = int16_t(h / 2);
  }
  img.cursor = cursor;
  img.width = int16_t(w);
  img.height = int16_t(h);
  const uint8_t* table = p + kInfoHeader;
  const uint8_t* colorRows = table + d.tableBytes;
  PutHeader(img.colorInfo, w, h, d.bpp, d.tableBytes / 4);
  img.colorInfo.insert(img.colorInfo.end(), table, table + d.tableBytes);
  img.colorBits.assign(colorRows, colorRows + colorBytes);
  PutHeader(img.maskInfo, w, h, 1, 2);
  static const uint8_t kBlackWhite[8] = {0, 0, 0, 0, 0xFF, 0xFF, 0xFF, 0};
  img.maskInfo.insert(img.maskInfo.end(), kBlackWhite, kBlackWhite + 8);
  img.maskBits.assign(colorRows + colorBytes, colorRows + colorBytes + maskBytes);

  // What a display shows: the colours decoded by GDI, the mask by bit.
  CursorImage& s = img.shown;
  s.width = w;
  s.height = h;
  s.hotX = img.hotX;
  s.hotY = img.hotY;
  s.andMask.resize(size_t(w) * size_t(h));
  s.color.resize(size_t(w) * size_t(h));
  uint32_t maskStride = Stride(w, 1);
  for (int32_t y = 0; y < h; ++y)
    for (int32_t x = 0; x < w; ++x) {
      uint8_t byte = img.maskBits[size_t(h - 1 - y) * maskStride + size_t(x / 8)];
      s.andMask[size_t(y) * size_t(w) + size_t(x)] = uint8_t((byte >> (7 - x % 8)) & 1);
    }
  HDC mem = CreateCompatibleDC(0);
  HBITMAP bm = CreateBitmap(w, h, 1, 32, nullptr);
  HGDIOBJ old = SelectObject(mem, bm);
  std::vector<uint32_t> info((img.colorInfo.size() + 3) / 4);
  std::memcpy(info.data(), img.colorInfo.data(), img.colorInfo.size());
  bool drawn =
      StretchDIBits(mem, 0, 0, w, h, 0, 0, w, h, img.colorBits.data(),
                    reinterpret_cast<const BITMAPINFO*>(info.data()), DIB_RGB_COLORS, SRCCOPY) != 0;
  if (const Surface* surface = drawn ? SurfaceOfDC(mem) : nullptr)
    for (int32_t y = 0; y < h; ++y)
      for (int32_t x = 0; x < w; ++x)
        s.color[size_t(y) * size_t(w) + size_t(x)] = surface->Rgb(x, y);
  SelectObject(mem, old);
  DeleteObject(bm);
  DeleteDC(mem);
  return drawn;
}

// Draws one part of an icon through an aligned copy of its header.
void DrawPart(HDC dc, int x, int y, int cx, int cy, const IconImage& img,
              const std::vector<uint8_t>& info, const std::vector<uint8_t>& bits, DWORD rop) {
  std::vector<uint32_t> aligned((info.size() + 3) / 4);
  std::memcpy(aligned.data(), info.data(), info.size());
  StretchDIBits(dc, x, y, cx, cy, 0, 0, img.width, img.height, bits.data(),
                reinterpret_cast<const BITMAPINFO*>(aligned.data()), DIB_RGB_COLORS, rop);
}

}  // namespace

HBITMAP LoadModuleBitmap(HINSTANCE module, LPCSTR name) {
  const ResourceEntry* e = FindResourceEntry(module, RT_BITMAP, name);
  if (!e || !e->data) return 0;
  PackedDib d;
  if (!CheckPackedDib(e->data, e->size, d)) return 0;
  // An aligned copy of the header and colour table for the DIB calls.
  std::vector<uint8_t> info(e->data, e->data + kInfoHeader + d.tableBytes);
  std::vector<uint32_t> aligned((info.size() + 3) / 4);
  std::memcpy(aligned.data(), info.data(), info.size());
  const BITMAPINFO* bi = reinterpret_cast<const BITMAPINFO*>(aligned.data());
  const uint8_t* bits = e->data + kInfoHeader + d.tableBytes;
  HDC screen = GetDC(0);
  HBITMAP bm;
  // A black-and-white image stays monochrome, as masks need; any other image
  // becomes a bitmap of the display's format.
  if (d.bpp == 1 && IsBlackAndWhite(e->data + kInfoHeader, d.tableBytes / 4)) {
    bm = CreateBitmap(d.width, d.height, 1, 1, nullptr);
    if (bm && !SetDIBits(screen, bm, 0, UINT(d.height), bits, bi, DIB_RGB_COLORS)) {
      DeleteObject(bm);
      bm = 0;
    }
  } else {
    bm = CreateDIBitmap(screen, &bi->bmiHeader, CBM_INIT, bits, bi, DIB_RGB_COLORS);
  }
  ReleaseDC(0, screen);
  return bm;
}

std::shared_ptr<const IconImage> LoadIconImage(HINSTANCE module, LPCSTR name, bool cursor) {
  std::vector<GroupEntry> entries;
  const ResourceEntry* group =
      FindResourceEntry(module, cursor ? RT_GROUP_CURSOR : RT_GROUP_ICON, name);
  if (!ReadGroup(group, cursor, entries)) return nullptr;
  HDC screen = GetDC(0);
  int depth = GetDeviceCaps(screen, BITSPIXEL) * GetDeviceCaps(screen, PLANES);
  ReleaseDC(0, screen);
  const GroupEntry& fit = BestFit(entries, GetSystemMetrics(cursor ? SM_CXCURSOR : SM_CXICON),
                                  GetSystemMetrics(cursor ? SM_CYCURSOR : SM_CYICON), depth);
  const ResourceEntry* image =
      FindResourceEntry(module, cursor ? RT_CURSOR : RT_ICON, MAKEINTRESOURCE(fit.id));
  auto img = std::make_shared<IconImage>();
  if (!ReadImage(image, cursor, *img)) return nullptr;
  return img;
}

void DrawIconImage(HDC dc, int x, int y, const IconImage& img) {
  int cx = img.cursor ? img.width : GetSystemMetrics(SM_CXICON);
  int cy = img.cursor ? img.height : GetSystemMetrics(SM_CYICON);
  DrawPart(dc, x, y, cx, cy, img, img.maskInfo, img.maskBits, SRCAND);
  DrawPart(dc, x, y, cx, cy, img, img.colorInfo, img.colorBits, SRCINVERT);
}

}  // namespace platform::user

using namespace platform::user;

WINAPI_BEGIN

HBITMAP LoadBitmap(HINSTANCE instance, LPCSTR name) {
  if (!name) return 0;
  // Instance 0 asks for the system's own bitmaps, which are drawn, not read.
  if (!instance) return IS_INTRESOURCE(name) ? SystemBitmap(uint16_t(uintptr_t(name))) : 0;
  return LoadModuleBitmap(instance, name);
}

WINAPI_END
