// Picture objects: icons, metafiles and bitmaps (whole or one cell of a
// strip) that the framework controls place in a rectangle, stretched, at
// their physical size or zoomed, and aligned; the bitmap cache that lets all
// pictures (and picture buttons) of one resource or file share one GDI bitmap;
// and the masked image strip of the marker scales.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "win/windows.h"

namespace quilmar {

// A device context's mapping: mode, window origin and extent, viewport
// origin and extent.
struct DCMapping {
  int16_t mode = 0;
  int16_t windowOrgX = 0, windowOrgY = 0, windowExtX = 0, windowExtY = 0;
  int16_t viewportOrgX = 0, viewportOrgY = 0, viewportExtX = 0, viewportExtY = 0;
};
void SaveDCMapping(HDC dc, DCMapping* mapping);
void RestoreDCMapping(HDC dc, const DCMapping& mapping);

// Placement flags of Draw.
enum : uint16_t {
  PIC_STRETCH = 0x0002,   // to the rectangle
  PIC_PHYSICAL = 0x0004,  // picture units at the picture's resolution per logical inch
  PIC_ZOOM = 0x0008,      // the natural size times zoom y / zoom x
  PIC_HCENTER = 0x0800,
  PIC_RIGHT = 0x1000,
  PIC_VCENTER = 0x4000,
  PIC_BOTTOM = 0x8000,
};

// The handle of a picture and its natural bounds and resolution (units per
// inch, 0 for none).
struct PictureRecord {
  HANDLE handle = 0;
  int16_t left = 0, top = 0, right = 0, bottom = 0;
  int16_t resolution = 0;
};

class CPicture {
 public:
  CPicture() = default;
  CPicture(const CPicture&) = delete;
  CPicture& operator=(const CPicture&) = delete;
  virtual ~CPicture() = default;

  // Each load frees what was loaded before; nonzero on success.
  virtual BOOL LoadFile(LPCSTR fileName);
  virtual BOOL Load(HINSTANCE instance, LPCSTR name) = 0;
  virtual void Free() = 0;
  // Draws into the rectangle (clipped to it), by the placement flags; nothing
  // without a picture.
  virtual void Draw(HDC dc, const RECT& rect, uint16_t flags, int16_t zoomX, int16_t zoomY);
  // Repeats the picture, zoomed, across and down the rectangle.
  virtual void Tile(HDC dc, const RECT& rect, int16_t zoomX, int16_t zoomY);
  // The same with copies of a size in device pixels.
  void TileSized(HDC dc, const RECT& rect, int cx, int cy);
  // The device size Draw gives the picture in the rectangle (flags as for
  // Draw; PIC_PHYSICAL with PIC_ZOOM zooms the physical size); (0, 0)
  // without a picture.
  [[nodiscard]] SIZE PlacedSize(HDC dc, const RECT& rect, uint16_t flags, int16_t zoomX,
                                int16_t zoomY) const;

  [[nodiscard]] const PictureRecord& Record() const { return m_record; }
  [[nodiscard]] bool Loaded() const { return m_record.handle != 0; }
  // The size that Draw places.
  [[nodiscard]] virtual SIZE DrawnSize() const;

 protected:
  // The picture in the prepared context, at its bounds' origin.
  virtual void DrawBits(HDC dc) = 0;
  // The bounds that Draw and Tile use; the bitmap kinds narrow them to a cell.
  [[nodiscard]] virtual RECT DrawnBounds() const;

  PictureRecord m_record;

 private:
  void DrawAt(HDC dc, const RECT& bounds, int x, int y, int cx, int cy);
};

class CIconPicture : public CPicture {
 public:
  ~CIconPicture() override { Free(); }
  BOOL Load(HINSTANCE instance, LPCSTR name) override;
  void Free() override;

 protected:
  void DrawBits(HDC dc) override;
};

// A metafile resource (type 100 or "metafile") with its placeable header.
class CMetafilePicture : public CPicture {
 public:
  ~CMetafilePicture() override { Free(); }
  BOOL Load(HINSTANCE instance, LPCSTR name) override;
  void Free() override;
  // The same from the resource's bytes.
  BOOL LoadBytes(const uint8_t* bytes, uint32_t size);

 protected:
  void DrawBits(HDC dc) override;
};

// A bitmap resource or DIB file, through the shared cache; optionally one
// cell of a strip.
class CBitmapPicture : public CPicture {
 public:
  CBitmapPicture(int16_t cellWidth = 0, int16_t cellHeight = 0, bool border = false)
      : m_cellWidth(cellWidth), m_cellHeight(cellHeight), m_border(border) {}
  ~CBitmapPicture() override { Free(); }

  BOOL LoadFile(LPCSTR fileName) override;
  BOOL Load(HINSTANCE instance, LPCSTR name) override;
  void Free() override;
  [[nodiscard]] SIZE DrawnSize() const override;

  // Shows the cell at (column, row) of the strip.
  void SelectCell(int column, int row);
  // Shows the cell of this size at (x, y) of the bitmap.
  void SelectArea(int16_t x, int16_t y, int16_t cellWidth, int16_t cellHeight) {
    m_record.left = x, m_record.top = y, m_cellWidth = cellWidth, m_cellHeight = cellHeight;
  }
  [[nodiscard]] int16_t CellWidth() const { return m_cellWidth; }
  [[nodiscard]] int16_t CellHeight() const { return m_cellHeight; }
  // The raster operation of the blit (SRCCOPY); a monochrome strip drawn
  // with 0xB8074A paints its black pixels in the selected brush.
  void SetRasterOp(DWORD rop) { m_rop = rop; }

 protected:
  void DrawBits(HDC dc) override;
  [[nodiscard]] RECT DrawnBounds() const override;

 private:
  void TakeBitmap(HBITMAP bitmap);

  int16_t m_cellWidth, m_cellHeight;
  bool m_border;
  DWORD m_rop = SRCCOPY;
  std::string m_cacheKey;
};

// An image strip of cells of one size, drawn transparently: pixels of the
// key colour (that of the strip's top-left pixel) let the destination show.
// Cells are numbered along the rows of the strip.
class CCachedBitmap {
 public:
  CCachedBitmap(int16_t cellWidth, int16_t cellHeight)
      : m_cellWidth(cellWidth), m_cellHeight(cellHeight) {}
  CCachedBitmap(const CCachedBitmap&) = delete;
  CCachedBitmap& operator=(const CCachedBitmap&) = delete;
  ~CCachedBitmap() { Free(); }

  BOOL Load(HINSTANCE instance, LPCSTR name);
  void Free();
  // Draws cell `cell` placed in the rectangle (centred), clipped to it.
  void Draw(HDC dc, const RECT& rect, int cell, uint16_t flags = PIC_HCENTER | PIC_VCENTER);
  [[nodiscard]] bool Loaded() const { return m_bitmap != 0; }
  [[nodiscard]] int CellCount() const;

 private:
  int16_t m_cellWidth, m_cellHeight;
  HBITMAP m_bitmap = 0, m_mask = 0;
  int16_t m_width = 0, m_height = 0;
  std::string m_cacheKey;
};

// The checks a DIB file passes before a bitmap is made of it: the size in
// its 14-byte header lies between 54 and the file's length, the rest of the
// file (`dib`, the bytes that size names less the header) starts with an info
// header the display can make a bitmap of, it and its colour table fit, and
// the bits it asks for are there. Answers the offset of the bits in `dib`, or
// -1.
[[nodiscard]] int64_t CheckDibFile(const uint8_t* header, uint32_t fileLength, const uint8_t* dib,
                                   uint32_t dibBytes);

// The bitmap cache: one bitmap (and, for the masked strips, its mask) per
// resource or file, with the number of its holders. The last holder's release
// deletes the bitmaps; the library's reset deletes what is left.
struct CachedBitmap {
  std::string key;
  HBITMAP bitmap = 0;
  HBITMAP mask = 0;
  int16_t width = 0, height = 0;
  int users = 0;
};
// The entry of the key with one holder more. Without one, load fills a new
// entry's bitmaps and size and answers whether it made them; null, nothing
// cached, when it did not.
[[nodiscard]] CachedBitmap* AcquireCachedBitmap(const std::string& key,
                                                const std::function<bool(CachedBitmap&)>& load);
// One holder fewer for the entry of the key, or of the bitmap (for a holder
// that keeps only the handle); nothing for one the cache does not hold.
void ReleaseCachedBitmap(const std::string& key);
void ReleaseCachedBitmap(HBITMAP bitmap);
// The key of a resource of a module: the kind letter, the instance and the
// name (upper case) or number.
[[nodiscard]] std::string ResourceKey(char kind, HINSTANCE instance, LPCSTR name);

// Bitmaps held by the cache (for tests).
[[nodiscard]] int CachedBitmapCount();

}  // namespace quilmar
