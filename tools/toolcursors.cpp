#include "tools/toolcursors.h"

#include <iterator>

#include "tools/shapetools.h"

namespace tools {

namespace {

using graphics::CursorHolder;

CursorHolder g_shape[] = {{0, 1010}, {0, 1013}, {0, 1016}, {0, 1025}, {0, 1021}, {0, 1020}, {0, 1019},
                          {0, 1024}, {0, 1014}, {0, 1026}, {0, 1018}, {0, 1032}, {0, 1031}};
CursorHolder g_dimension[] = {{0, 1060}, {0, 1061}, {0, 1062}};
CursorHolder g_line[] = {{0, 1009}, {0, 1030}, {0, 1028}, {0, 1029}, {0, 1017}};
CursorHolder g_pointEdit[] = {{0, 1068}, {0, 1067}, {0, 1071}, {0, 1069}, {0, 1072}, {0, 1070}};
CursorHolder g_curve[] = {{0, 1011}, {0, 1022}, {0, 1012}, {0, 1027}, {0, 1015}, {0, 1023}};
// Entry 0 is the general reshape tool's own, which has no cursor of its own.
CursorHolder g_reshape[] = {{0, 0}, {0, 1044}, {0, 1045}, {0, 1046}, {0, 1047}, {0, 1048}};

struct Table {
  CursorHolder* entries;
  size_t count;
};
const Table kTables[] = {
    {g_shape, std::size(g_shape)},         {g_dimension, std::size(g_dimension)},
    {g_line, std::size(g_line)},           {g_pointEdit, std::size(g_pointEdit)},
    {g_curve, std::size(g_curve)},         {g_reshape, std::size(g_reshape)},
};
static_assert(std::size(kTables) == size_t(ToolCursorFamily::kCount));

}  // namespace

CursorHolder* ToolCursorTable(ToolCursorFamily family, size_t* count) {
  if (size_t(family) >= std::size(kTables)) {
    if (count) *count = 0;
    return nullptr;
  }
  if (count) *count = kTables[size_t(family)].count;
  return kTables[size_t(family)].entries;
}

CursorHolder* ToolCursorEntry(ToolCursorFamily family, size_t entry) {
  size_t count = 0;
  CursorHolder* table = ToolCursorTable(family, &count);
  return table && entry < count ? &table[entry] : nullptr;
}

HCURSOR ToolCursor(ToolCursorFamily family, size_t entry) {
  CursorHolder* holder = ToolCursorEntry(family, entry);
  if (!holder || !holder->resourceId) return 0;
  if (!holder->handle) graphics::LoadCursorHandle(*holder);
  return holder->handle;
}

CursorHolder* ShapeModeCursor(uint16_t modeId) {
  switch (modeId) {
    case MODE_QUARTER_ARC:
      return ToolCursorEntry(ToolCursorFamily::kLine, 0);
    case MODE_THREE_POINT_ARC:
      return ToolCursorEntry(ToolCursorFamily::kShape, 0);
    case MODE_THREE_POINT_CIRCLE:
      return ToolCursorEntry(ToolCursorFamily::kShape, 1);
    case MODE_HEIGHT_WIDTH_ELLIPSE:
      return ToolCursorEntry(ToolCursorFamily::kShape, 2);
    case MODE_HEIGHT_WIDTH_RECTANGLE:
      return ToolCursorEntry(ToolCursorFamily::kShape, 3);
    case MODE_DIAMETER_CIRCLE:
      return ToolCursorEntry(ToolCursorFamily::kShape, 8);
    case MODE_DIAGONAL_ELLIPSE:
      return ToolCursorEntry(ToolCursorFamily::kShape, 9);
    case MODE_PIE:
      return ToolCursorEntry(ToolCursorFamily::kShape, 10);
    case MODE_DIAGONAL_RECTANGLE:
      return ToolCursorEntry(ToolCursorFamily::kShape, 11);
    case MODE_SINGLE_SIDE_RECTANGLE:
      return ToolCursorEntry(ToolCursorFamily::kShape, 12);
    default:
      return nullptr;
  }
}

void DestroyToolCursors() {
  for (const Table& table : kTables)
    for (size_t i = 0; i < table.count; ++i) graphics::DestroyCursorHandle(table.entries[i]);
}

}  // namespace tools
