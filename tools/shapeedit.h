// The shape edit record: the path a creation tool builds, continues or edits, and the
// candidate entries whose open paths a new drag may continue. Each document window keeps one;
// the active window's is the one the tools work with. Its feedback draws either the changed
// range of the path being extended or every candidate entry, in XOR with the pen the caller
// selected.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

#include "document/shape.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "graphics/marklist.h"

namespace document {
class CPathShape;
}

namespace tools {

struct ShapeEditRecord;

// One candidate: a shape (whose open path may be continued) and the index its edit starts at.
struct EditEntry {
  ShapeEditRecord* owner = nullptr;
  foundation::SharedRef<document::CShape> shape;
  int16_t startIndex = 0;
};

struct ShapeEditRecord {
  ShapeEditRecord();
  ~ShapeEditRecord();
  ShapeEditRecord(const ShapeEditRecord&) = delete;
  ShapeEditRecord& operator=(const ShapeEditRecord&) = delete;

  // 1 after a reset; the second word belongs to the reshape tools.
  int16_t state = 1;
  int16_t mode = 0;
  std::list<std::unique_ptr<EditEntry>> entries;
  // The path being extended: the private path of one of the entries, or null.
  document::CPathShape* path = nullptr;
  // The start, end and current point of the edit.
  int16_t startIndex = 0;
  int16_t endIndex = 0;
  int16_t currentIndex = 0;
  geometry::PointL pendingOffset = {0, 0};
  graphics::CMarkList marks;
};

// The record of the active document window (the program's own until a window sets one).
ShapeEditRecord& ActiveShapeEditRecord();
void SetActiveShapeEditRecord(ShapeEditRecord* record);

// How many entries are alive, and the most there ever were at once.
int32_t LiveEditEntries();
int32_t MostLiveEditEntries();
// Another holder of a path copy (a creation step's undo record) joins or leaves the count.
void CountEditHolderIn();
void CountEditHolderOut();

// Binds the entry to the record and takes a reference on the shape; a closed path whose last
// point is not its first gets its own copy with the first point appended as the closing node,
// so that the entry's path ends where it starts.
void InitEditEntry(ShapeEditRecord& record, document::CShape* shape, EditEntry& entry);
// Inserts the entry before position, or at the tail when position is null.
void InsertEditEntry(const EditEntry* position, std::unique_ptr<EditEntry> entry,
                     std::list<std::unique_ptr<EditEntry>>& list);
// Drops the entry's shape and counts it out.
void ReleaseEditEntry(std::unique_ptr<EditEntry> entry);
// Empties the record: no entries, no path, indices and offset 0, state 1.
void ResetShapeEditRecord(ShapeEditRecord& record);
// No path being extended and no pending offset.
void ClearShapeEditPath(ShapeEditRecord& record);
// The copy gets the source's two words and an entry of its own for each of the source's, with
// the same start index; no path, indices and offset 0 and an empty mark list.
void CopyShapeEditRecord(const ShapeEditRecord& source, ShapeEditRecord& copy);

// Draws the range of the path being extended from the start (whole: the end) to the current
// point, or, with no path or with an offset pending while whole is clear, every candidate
// entry. Nonzero when everything asked for was drawn (1 for no entries).
int16_t DrawShapeEditFeedback(const ShapeEditRecord& record, int16_t whole,
                              graphics::CRenderContext& ctx);
// The entry's shape draws itself; 0 without one.
int16_t DrawEditEntry(const EditEntry& entry, graphics::CRenderContext& ctx);

}  // namespace tools
