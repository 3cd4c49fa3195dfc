// The cursor tables of the drawing tools, one per family of tools: each entry the cursor of
// one tool mode, loaded from the program's resources when a tool first shows it and destroyed
// at the program's end.
#pragma once

#include <cstddef>
#include <cstdint>

#include "graphics/marklist.h"

namespace tools {

enum class ToolCursorFamily : uint8_t { kShape, kDimension, kLine, kPointEdit, kCurve, kReshape, kCount };

// The table of a family and its number of entries.
graphics::CursorHolder* ToolCursorTable(ToolCursorFamily family, size_t* count);
// The entry, null outside the table.
graphics::CursorHolder* ToolCursorEntry(ToolCursorFamily family, size_t entry);
// The entry's cursor, loaded on its first use; 0 outside the table or without the resource.
HCURSOR ToolCursor(ToolCursorFamily family, size_t entry);
// The shape table's entry of a creation tool's mode (its mode text id), null for none.
graphics::CursorHolder* ShapeModeCursor(uint16_t modeId);
// Every loaded cursor destroyed (the program's end).
void DestroyToolCursors();

}  // namespace tools
