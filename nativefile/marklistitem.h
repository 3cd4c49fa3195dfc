// The marks a drawing keeps for its views, as items of its settings list part: item 1 the
// guides, item 2 the saved point marks (the snap points the user added).
//
// In the token stream, little-endian: the list's opening token (0x80001104 for the guides,
// 0x80001106 for the points), a 16-bit count, per mark 10 bytes (x and y as signed 32-bit
// document coordinates, the 16-bit mark kind), the closing token (0x80001105, 0x80001107),
// then the item's end token. Other tokens in the item are passed over whole.
//
// What a file gives is checked: a count the item cannot hold refuses the list, so that the
// settings part is kept as it stands and the drawing opens with no marks from it; marks of a
// kind the list does not take are left out and coordinates are kept within half the coordinate
// range.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/drawing.h"
#include "graphics/marklist.h"
#include "nativefile/itemlistpart.h"
#include "stream/drawingstream.h"

namespace nativefile {

enum : uint32_t {
  TOKEN_GUIDE_MARKS = 0x80001104,
  TOKEN_GUIDE_MARKS_END = 0x80001105,
  TOKEN_POINT_MARKS = 0x80001106,
  TOKEN_POINT_MARKS_END = 0x80001107,
};

enum : uint16_t {
  MARKITEM_GUIDES = 1,
  MARKITEM_POINTS = 2,
};

// The most marks one list keeps, and the largest coordinate a saved mark keeps (either sign).
inline constexpr uint16_t kMostSavedMarks = 4096;
inline constexpr int32_t kMostMarkCoordinate = 0x3FFFFFFF;

struct SavedMark {
  geometry::PointL point{0, 0};
  uint16_t kind = 0;
};

// The count, then each mark in order; 0 at the first failed write.
int16_t WriteSavedMarks(stream::CDrawingStream& stream, const std::vector<SavedMark>& marks);
// The count and the marks after the opening token, as checked above. 0, nothing read past the
// count, when the count is refused.
int16_t ReadSavedMarks(stream::CDrawingStream& stream, uint16_t item,
                       std::vector<SavedMark>& marks);

class CMarkListItem : public CListItem {
 public:
  explicit CMarkListItem(uint16_t kind) : CListItem(kind) {}
  [[nodiscard]] std::unique_ptr<CListItem> Clone() const override;
  [[nodiscard]] int16_t Read(stream::CDrawingStream& stream) override;
  [[nodiscard]] int16_t Write(stream::CDrawingStream& stream) const override;

  std::vector<SavedMark>& Marks() { return m_marks; }
  const std::vector<SavedMark>& Marks() const { return m_marks; }
  // Read without its list: the item's data is kept and written back as it was.
  bool Raw() const { return m_raw; }

 private:
  std::vector<SavedMark> m_marks;
  bool m_raw = false;
};

// The document's guide and point lists into the drawing's settings part (made when marks are
// to be kept and it has none); false when memory runs out.
bool StoreViewMarks(document::CDrawing& drawing, const graphics::CMarkList& guides,
                    const graphics::CMarkList& points);
// The drawing's saved lists into the document's lists, in the order they were written; a
// drawing without them leaves both lists empty.
void RestoreViewMarks(const document::CDrawing& drawing, graphics::CMarkList& guides,
                      graphics::CMarkList& points);

}  // namespace nativefile
