/*
 * Small services for building and altering shapes: filling font records and rectangles, moving the
 * start of a path, and making a text label. A new path start is worked out on a copy of the
 * group's shape, which replaces the old shape only once the change has succeeded.
 */
#include "translate/import/shapeservices.h"

#include <cstring>

#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/textsymbol.h"
#include "foundation/alloc.h"
#include "geometry/pathruns.h"
#include "graphics/stockattributes.h"
#include "text/textblock.h"

namespace translate {

using geometry::PointL;

// The record is reset first, so nothing of its former content survives. Any nonzero flag sets its
// style bit, and a face name too long for the field is cut.
void NewFontRecord(PointL size, int16_t weight, int16_t escapement, int16_t flag1, int16_t flag2,
                   int16_t flag3, const char* faceName, int16_t charSetValue, int16_t finalValue,
                   graphics::FontRecord& record) {
  record = graphics::FontRecord{};
  record.width = size.x;
  record.height = size.y;
  record.weight = weight;
  record.angle = escapement;
  record.charSet = uint8_t(charSetValue & 0xFF);
  record.style = uint16_t((flag1 ? graphics::FONTSTYLE_ITALIC : 0) |
                          (flag2 ? graphics::FONTSTYLE_UNDERLINE : 0) |
                          (flag3 ? graphics::FONTSTYLE_STRIKEOUT : 0));
  if (faceName) std::strncpy(record.faceName, faceName, sizeof record.faceName - 1);
  record.fontClass = finalValue;
}

void SetLongRect(geometry::BoundsL& rect, int32_t left, int32_t top, int32_t right,
                 int32_t bottom) {
  rect = geometry::BoundsL{left, top, right, bottom};
}

// An index outside the path changes nothing and gives false.
bool SetPathNodeAt(document::CPathShape& path, int32_t index, PointL point, uint8_t kind) {
  if (index < 0 || index >= path.GetPointCount()) return false;
  path.SetPoint(index, point);
  path.SetNodeKind(index, kind);
  return true;
}

// An open path can only start at its other end, so it is reversed and node is ignored. A closed
// path is rotated: A B C A with node 1 becomes B C A B.
bool ChangePathStart(document::CPathShape& path, int32_t node) {
  const int32_t n = path.GetPointCount();
  if (n < 2) return false;
  if (!path.IsClosedFigure()) {
    path.ReverseNodes();
    return true;
  }
  // The last node of a closed figure repeats the first, so it is no start of its own and is left
  // out of the rotation.
  const int32_t ring = n - 1;
  if (node < 0 || node >= ring) return false;
  std::vector<PointL> points;
  std::vector<uint8_t> kinds;
  // Room is reserved before anything is written, so running out of memory leaves the path as it
  // was.
  if (!foundation::TryReserve(points, size_t(n)) || !foundation::TryReserve(kinds, size_t(n)))
    return false;
  for (int32_t k = 0; k < ring; ++k) {
    const int32_t from = (node + k) % ring;
    points.push_back(path.GetPoint(from));
    // The closing mark belongs to the last node alone; it is taken off here and set again on the
    // repeated first node.
    kinds.push_back(uint8_t(path.GetNodeKind(from) & ~geometry::NODE_CLOSED));
  }
  points.push_back(points.front());
  kinds.push_back(uint8_t(kinds.front() | geometry::NODE_CLOSED));
  // Written back only now, because the loop above still reads the nodes in their old places.
  for (int32_t k = 0; k < n; ++k) SetPathNodeAt(path, k, points[size_t(k)], kinds[size_t(k)]);
  return true;
}

// Symbols that are not groups, or whose shape is not a path, are skipped. The result is 1 when at
// least one path was changed.
int16_t ChangePathStarts(const std::vector<PathStartSelection>& selections) {
  int16_t changed = 0;
  for (const PathStartSelection& s : selections) {
    auto* group = dynamic_cast<document::CGroupSymbol*>(s.symbol);
    if (!group || !group->Shape() || !group->Shape()->AsPath()) continue;
    std::unique_ptr<document::CPathShape> copy(group->Shape()->AsPath()->ConvertToPath());
    if (!copy || !ChangePathStart(*copy, s.node)) continue;
    group->SetShape(copy.release());
    changed = 1;
  }
  return changed;
}

document::CSymbol* MakePageLabel(const char* text) {
  if (!text || !*text) return nullptr;
  graphics::FontRecord font;
  font.height = 3528;
  font.weight = 400;
  std::strcpy(font.faceName, "Arial");
  text::CTextBlock* block = foundation::TryNewShared<text::CTextBlock>(
      text, &font, graphics::StockSolidFill(), graphics::StockInvisibleLine(),
      graphics::StockPlainStyle(), nullptr, nullptr, nullptr);
  if (!block) return nullptr;
  // Keeps a hold on the block while the symbol is made, and drops it on return even when the
  // symbol could not be allocated.
  foundation::SharedRef<document::CTextBlock> held(block);
  return foundation::TryNew<document::CTextSymbol>(block).release();
}

}  // namespace translate
