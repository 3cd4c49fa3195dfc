// The line pickers' lists of recently used settings: line-end pairs, line styles and
// weighted pens. Each entry carries a monochrome bitmap of one picker item, drawn once when
// the entry is added, so a picker menu only copies bitmaps when it opens. A list keeps few
// entries: a new one past its capacity pushes out the oldest (the line styles keep their
// first entry and push out the second).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "win/gdi.h"

namespace graphics {
class CLineEnds;
}

namespace chrome {

// The size of one picker item: 8 times the width of "W" in the system font, and its height.
struct PickerItemSize {
  int16_t width = 0;
  int16_t height = 0;
};
PickerItemSize MeasurePickerItem();

// An entry's bitmap (1 plane, 1 bit per pixel, of the list's item size), owned by the entry;
// 0 when it could not be made.
class CPickerEntry {
 public:
  virtual ~CPickerEntry();
  HBITMAP Bitmap() const { return m_bitmap; }
  void SetBitmap(HBITMAP bitmap);

 protected:
  CPickerEntry() = default;
  CPickerEntry(const CPickerEntry&) = delete;
  CPickerEntry& operator=(const CPickerEntry&) = delete;

 private:
  HBITMAP m_bitmap = 0;
};

class LineEndsPreview : public CPickerEntry {
 public:
  std::unique_ptr<graphics::CLineEnds> lineEnds;
  // The distance the stroke's ends keep from the item's sides: the ends' base size.
  uint16_t BaseWidth() const;
};

class LineStylePreview : public CPickerEntry {
 public:
  int16_t style = 0;
};

class PenPreview : public CPickerEntry {
 public:
  int32_t width = 0;
  int32_t height = 0;
  int16_t angle = 0;
  int16_t styleA = 0;  // the cap field of the pen's style byte (bits 0 to 2)
  int16_t styleB = 0;  // the join field (bits 3 to 5)
  int16_t scale = 0;   // the weight scales with the symbol
};

// One list: its entries oldest first.
class PickerList {
 public:
  // An item size of 0 x 0 is measured from the system font.
  PickerList(uint16_t capacity, uint16_t evictIndex, PickerItemSize item = {});
  PickerList(const PickerList&) = delete;
  PickerList& operator=(const PickerList&) = delete;

  uint16_t Count() const { return uint16_t(m_entries.size()); }
  const CPickerEntry& Entry(uint16_t index) const { return *m_entries[index]; }
  uint16_t Capacity() const { return m_capacity; }
  PickerItemSize ItemSize() const { return m_item; }
  int16_t changed = 0;
  int16_t filled = 0;

  // Gives the entry its bitmap, drawn by draw on a memory DC that holds it, pushes out the
  // entry past capacity and appends the new one. 1, or 0 when the entry is null.
  int16_t Append(std::unique_ptr<CPickerEntry> entry,
                 void (*draw)(HDC, const CPickerEntry&, const PickerList&));
  void Clear() { m_entries.clear(); }

 private:
  uint16_t m_capacity;
  uint16_t m_evictIndex;
  PickerItemSize m_item;
  std::vector<std::unique_ptr<CPickerEntry>> m_entries;
};

// The three lists of the program, created on first use.
PickerList& LineEndsPickerList();
PickerList& LineStylePickerList();
PickerList& PenPickerList();

// Adds a line-end pair unless it has no ends at all or an equal pair is listed.
void AddStylePreviewBitmap(const graphics::CLineEnds& lineEnds, PickerList& list);
// Adds a line style unless its index is listed; 1 for a duplicate, else the list's answer.
int16_t AddLineStylePreview(int16_t style, PickerList& list);
// Adds a pen unless one with all eight words equal is listed; 1 for a duplicate (nothing is
// added), else the list's answer.
int16_t AddTextPreviewBitmap(int32_t width, int32_t height, int16_t angle, int16_t styleA,
                             int16_t styleB, int16_t scale, PickerList& list);

// Draw one entry into a memory DC that holds its bitmap (white already).
void DrawLineEndsPreview(HDC dc, const CPickerEntry& entry, const PickerList& list);
void DrawLineStylePreview(HDC dc, const CPickerEntry& entry, const PickerList& list);
void DrawPenPreview(HDC dc, const CPickerEntry& entry, const PickerList& list);

}  // namespace chrome
