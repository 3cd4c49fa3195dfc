// The pictures of dialogs and owner-drawn buttons: a bitmap from the program's
// resources or from a .BMP file, or one frame of a strip of frames, drawn into
// a rectangle at its own size, stretched or scaled, aligned, or tiled; with a
// transparent key colour for the masked kind. Bitmaps are shared through the
// dialog library's bitmap cache, so every dialog showing one picture holds one
// GDI bitmap, deleted when the last holder frees it. Placement goes through
// device-context mappings (`quilmar::DCMapping`).
#pragma once

#include <cstdint>
#include <string>

#include "dialoglib/pictures.h"
#include "win/windows.h"

namespace chrome {

using quilmar::DCMapping;

// Placement flags of Draw (the dialog library's picture flags).
enum : uint16_t {
  BMP_STRETCH = quilmar::PIC_STRETCH,      // to the rectangle
  BMP_ONE_TO_ONE = quilmar::PIC_PHYSICAL,  // one picture pixel per device pixel
  BMP_SCALED = quilmar::PIC_ZOOM,          // scaled by factor 1 / factor 2
  BMP_HCENTER = quilmar::PIC_HCENTER,
  BMP_RIGHT = quilmar::PIC_RIGHT,
  BMP_VCENTER = quilmar::PIC_VCENTER,
  BMP_BOTTOM = quilmar::PIC_BOTTOM,
};

// Alignment codes of AlignDCMapping: across 8 left, 16 centre, 32 right; down
// 1 top, 2 centre, 4 bottom.
enum : uint16_t {
  ALIGN_TOP = 1,
  ALIGN_VCENTER = 2,
  ALIGN_BOTTOM = 4,
  ALIGN_LEFT = 8,
  ALIGN_HCENTER = 16,
  ALIGN_RIGHT = 32,
};

// The anisotropic mapping that shows the source rectangle in the destination.
void StretchMapping(const RECT& destination, const RECT& source, DCMapping* out);
// The mapping that shows a picture at destination's top-left scaled by factor1 /
// factor2: with a resolution (picture units per inch) the window extent is
// resolution x factor2 x 100 / (logical pixels per inch x factor1), else factor2 x 100
// / factor1, over a viewport extent of 100 each way. Factors of 0 count as 1.
void ScaleMapping(HDC dc, const RECT& destination, int16_t resolution, int16_t factor1,
                  int16_t factor2, int16_t windowX, int16_t windowY, DCMapping* out);
// Moves the window origin by (dx, dy): logical units when units is 64, else
// device pixels converted by the larger of the two extent ratios.
void OffsetDCMapping(int16_t dx, int16_t dy, int16_t units, DCMapping* mapping);
// Aligns a picture of size (cx, cy) in logical units of the mapping inside the
// destination (in device pixels): half the free space across or down for the
// centre codes, all of it for right and bottom; no free space counts as none.
void AlignDCMapping(DCMapping* mapping, uint16_t alignment, const RECT& destination, int16_t cx,
                    int16_t cy);
// The device size that the mapping gives a picture of (cx, cy) logical units.
[[nodiscard]] SIZE MappedSize(const DCMapping& mapping, int16_t cx, int16_t cy);

class CControlBitmap;

// The mapping that places the picture in the rectangle (logical coordinates of
// dc) by the flags: stretched, one to one, scaled, or by the DC's own mapping
// with the picture's top-left at the rectangle's; then aligned by the flags.
void PlaceBitmap(DCMapping* out, HDC dc, const RECT& rect, uint16_t flags, int16_t factor1,
                 int16_t factor2, const CControlBitmap& picture);

// The [Controls] UseMonoMask switch of "onx.ini" (default 1), read by
// ReadControlBitmapSettings at start-up: masks are monochrome bitmaps while it
// is set, display bitmaps otherwise.
void ReadControlBitmapSettings();
[[nodiscard]] bool UseMonoMask();
void SetUseMonoMask(bool mono);

class CControlBitmap {
 public:
  CControlBitmap(int16_t frameWidth = 0, int16_t frameHeight = 0, int16_t frameRow = 0,
                 int16_t frameColumn = 0, int16_t border = 0)
      : m_frameWidth(frameWidth),
        m_frameHeight(frameHeight),
        m_frameRow(frameRow),
        m_frameColumn(frameColumn),
        m_border(border) {}
  CControlBitmap(const CControlBitmap&) = delete;
  CControlBitmap& operator=(const CControlBitmap&) = delete;
  virtual ~CControlBitmap() = default;

  // Each load frees what was loaded before; nonzero on success.
  virtual BOOL LoadFromFile(LPCSTR fileName) = 0;
  virtual BOOL LoadFromResource(HINSTANCE instance, LPCSTR name) = 0;
  virtual void FreeBitmap() = 0;
  // Draws the visible frame placed by the flags and clipped to the
  // rectangle; nothing without a picture.
  virtual void Draw(HDC dc, const RECT& rect, uint16_t flags, int16_t factor1, int16_t factor2);
  // Repeats the picture, scaled by the factors, across and down the rectangle.
  virtual void Tile(HDC dc, const RECT& rect, int16_t factor1, int16_t factor2);

  [[nodiscard]] virtual bool Loaded() const { return m_bitmap != 0; }
  [[nodiscard]] HBITMAP Bitmap() const { return m_bitmap; }
  [[nodiscard]] int16_t Width() const { return m_width; }
  [[nodiscard]] int16_t Height() const { return m_height; }
  [[nodiscard]] int16_t Resolution() const { return m_resolution; }
  // The size placement works with: the frame size, else the bitmap less its
  // border.
  [[nodiscard]] SIZE PictureSize() const;
  // The part of the bitmap shown: the frame at (row, column) of the strip, or
  // the bitmap inside its border.
  [[nodiscard]] RECT SourceRect() const;

  void SetFrame(int16_t row, int16_t column) { m_frameRow = row, m_frameColumn = column; }
  void SetFrameSize(int16_t width, int16_t height) { m_frameWidth = width, m_frameHeight = height; }
  void SetBorder(int16_t border) { m_border = border; }

 protected:
  // Copies the visible frame to (0, 0) of the prepared context.
  virtual void Blit(HDC dc) = 0;

  HBITMAP m_bitmap = 0;
  int16_t m_x = 0, m_y = 0, m_width = 0, m_height = 0, m_resolution = 0;
  int16_t m_frameWidth, m_frameHeight, m_frameRow, m_frameColumn;
  int16_t m_border;
  std::string m_name;      // the file or resource name ("#id" for a numeric id)
  std::string m_cacheKey;  // the cache entry held, empty for none
  HINSTANCE m_instance = 0;
};

// A bitmap through the shared picture cache.
class CCachedBitmap : public CControlBitmap {
 public:
  using CControlBitmap::CControlBitmap;
  ~CCachedBitmap() override { CCachedBitmap::FreeBitmap(); }

  BOOL LoadFromFile(LPCSTR fileName) override;
  BOOL LoadFromResource(HINSTANCE instance, LPCSTR name) override;
  void FreeBitmap() override;

 protected:
  void Blit(HDC dc) override;
  // Takes the payload of a cache entry held.
  void Take(const quilmar::CachedBitmap& entry, std::string key);
};

// A bitmap drawn with a transparent key colour: pixels of the key colour let
// the destination show through. Through the shared masked-picture cache.
class CMaskBitmap : public CCachedBitmap {
 public:
  CMaskBitmap(COLORREF key, int16_t frameWidth = 0, int16_t frameHeight = 0, int16_t frameRow = 0,
              int16_t frameColumn = 0, int16_t border = 0)
      : CCachedBitmap(frameWidth, frameHeight, frameRow, frameColumn, border), m_key(key) {}
  ~CMaskBitmap() override { CMaskBitmap::FreeBitmap(); }

  BOOL LoadFromResource(HINSTANCE instance, LPCSTR name) override;
  void FreeBitmap() override;

  [[nodiscard]] HBITMAP Mask() const { return m_mask; }
  // Draws straight onto the destination instead of through an off-screen copy.
  void SetDirectDrawing(bool direct) { m_direct = direct ? 1 : 0; }

 protected:
  void Blit(HDC dc) override;

 private:
  HBITMAP m_mask = 0;
  int16_t m_direct = 0;
  COLORREF m_key;
};

// A device-independent bitmap kept in memory, read from a file or a bitmap
// resource. Both are checked before use: a file's header size lies between
// 54 and the file's length, the info header is one of 40 bytes or more with
// 1, 4, 8 or 24 bits per pixel, and the colour table and rows lie inside.
class CDibImage : public CControlBitmap {
 public:
  CDibImage() = default;
  ~CDibImage() override { CDibImage::FreeBitmap(); }

  BOOL LoadFromFile(LPCSTR fileName) override;
  BOOL LoadFromResource(HINSTANCE instance, LPCSTR name) override;
  // The same from a file's bytes in memory (what LoadFromFile reads).
  BOOL LoadFromFileBytes(const uint8_t* bytes, uint32_t size);
  void FreeBitmap() override;
  [[nodiscard]] bool Loaded() const override { return m_block != 0; }

  // The packed DIB (info header, colour table, rows) and its size; null when
  // nothing is loaded.
  [[nodiscard]] const uint8_t* Bits() const;
  [[nodiscard]] uint32_t Size() const { return m_size; }
  // 1 for a file, 2 for a resource, 0 for nothing.
  [[nodiscard]] int16_t SourceKind() const { return m_kind; }

  // The colour table: its number of entries (biClrUsed, else 2 to the bit
  // count; 0 for 24 bits), an entry as a COLORREF and its replacement, and
  // the first entry equal to a colour (-1 for none).
  [[nodiscard]] int ColorCount() const;
  [[nodiscard]] COLORREF TableColor(int index) const;
  void SetTableColor(int index, COLORREF color);
  [[nodiscard]] int FindTableColor(COLORREF color) const;
  // A display bitmap (on the screen's context) and a monochrome one of the
  // image as it is now; 0 when none could be made.
  [[nodiscard]] HBITMAP MakeDisplayBitmap() const;
  [[nodiscard]] HBITMAP MakeMonochromeBitmap() const;

 protected:
  void Blit(HDC dc) override;

 private:
  BOOL Adopt(HGLOBAL block, uint32_t size, int16_t kind);
  [[nodiscard]] uint32_t BitsOffset() const;

  HGLOBAL m_block = 0;
  uint8_t* m_dib = nullptr;
  uint32_t m_size = 0;
  int16_t m_kind = 0;
};

// The packed DIB of a DIB file's bytes, checked as CDibImage checks a file:
// the offset of the packed DIB (14) and its size, or false.
[[nodiscard]] bool CheckDibFileBytes(const uint8_t* bytes, uint32_t size, uint32_t* dibBytes);
// Whether a packed DIB is one CDibImage takes.
[[nodiscard]] bool CheckControlDib(const uint8_t* dib, uint32_t size);

}  // namespace chrome
