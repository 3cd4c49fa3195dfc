/*
 * Keeps the entries of shape edit records, counts their holders and draws their feedback. An entry
 * comes in through InitEditEntry, which binds and counts it, and InsertEditEntry, which hands it
 * to a list; ReleaseEditEntry counts it out again. The counters, the active record pointer and a
 * fallback record live in the program's run state, reached through Kept(), so they are shared by
 * all records.
 */
#include "tools/shapeedit.h"

#include <algorithm>
#include <cstdlib>

#include "document/pathshape.h"
#include "foundation/alloc.h"
#include "tools/runstate.h"

namespace tools {

using geometry::PointL;

namespace {

// What this file keeps for the run, in the program's state.
struct ShapeEditKept : framework::CStatePart {
  ShapeEditRecord* activeRecord = nullptr;
  int32_t liveEntries = 0;
  int32_t mostLiveEntries = 0;
  ShapeEditRecord own;
};

ShapeEditKept& Kept() {
  return RunState<ShapeEditKept>(RunPart::kShapeEdit);
}

}  // namespace

ShapeEditRecord::ShapeEditRecord() = default;

// Unsets the active pointer first when it names this record, so that ActiveShapeEditRecord falls
// back to the program's own record and not to a destroyed one.
ShapeEditRecord::~ShapeEditRecord() {
  if (Kept().activeRecord == this) Kept().activeRecord = nullptr;
  ResetShapeEditRecord(*this);
}

ShapeEditRecord& ActiveShapeEditRecord() {
  return Kept().activeRecord ? *Kept().activeRecord : Kept().own;
}

void SetActiveShapeEditRecord(ShapeEditRecord* record) {
  Kept().activeRecord = record;
}

int32_t LiveEditEntries() {
  return Kept().liveEntries;
}

int32_t MostLiveEditEntries() {
  return Kept().mostLiveEntries;
}

void CountEditHolderIn() {
  ++Kept().liveEntries;
  Kept().mostLiveEntries = std::max(Kept().mostLiveEntries, Kept().liveEntries);
}

void CountEditHolderOut() {
  --Kept().liveEntries;
}

void InitEditEntry(ShapeEditRecord& record, document::CShape* shape, EditEntry& entry) {
  entry.owner = &record;
  ++Kept().liveEntries;
  Kept().mostLiveEntries = std::max(Kept().mostLiveEntries, Kept().liveEntries);
  entry.shape.Set(shape);
  const document::CPathShape* path = document::AsPathShape(shape);
  if (!path || !document::IsShapeClosed(shape)) return;
  const int32_t last = path->GetPointCount() - 1;
  // A path that already ends at its first point stays shared; no private copy is made.
  if (path->GetPoint(last) == path->GetPoint(0)) return;
  document::CShape* own = entry.shape.Mutable();
  document::CPathShape* edited = own ? own->AsPath() : nullptr;
  // Without memory for the copy the entry keeps the shared path as it is.
  if (!edited) return;
  const PointL first = edited->GetPoint(0);
  const uint8_t closing = edited->GetNodeKind(last);
  // The old last node gives up its kind before the start point goes in behind it: A, B, C becomes
  // A, B, C, A, with C at kind 0. If the insertion fails, C gets its saved kind back.
  edited->SetNodeKind(last, 0);
  if (!edited->InsertFlaggedPoint(last + 1, 0x80, first)) edited->SetNodeKind(last, closing);
}

void InsertEditEntry(const EditEntry* position, std::unique_ptr<EditEntry> entry,
                     std::list<std::unique_ptr<EditEntry>>& list) {
  // A position that is not in the list also ends at the tail, since find_if then returns end().
  auto at = list.end();
  if (position) {
    at = std::find_if(list.begin(), list.end(), [position](const std::unique_ptr<EditEntry>& e) {
      return e.get() == position;
    });
  }
  list.insert(at, std::move(entry));
}

void ReleaseEditEntry(std::unique_ptr<EditEntry> entry) {
  if (!entry) return;
  // InitEditEntry sets the owner and counts in one go, so an entry without an owner was not
  // counted there and must not be counted out.
  if (entry->owner) --Kept().liveEntries;
  entry->shape.Release();
}

void ClearShapeEditPath(ShapeEditRecord& record) {
  record.path = nullptr;
  record.pendingOffset = {0, 0};
}

void ResetShapeEditRecord(ShapeEditRecord& record) {
  while (!record.entries.empty()) {
    ReleaseEditEntry(std::move(record.entries.front()));
    record.entries.pop_front();
  }
  ClearShapeEditPath(record);
  record.startIndex = record.endIndex = record.currentIndex = 0;
  record.state = 1;
}

void CopyShapeEditRecord(const ShapeEditRecord& source, ShapeEditRecord& copy) {
  // The copy is emptied before the source is read, so the two must be different records.
  ResetShapeEditRecord(copy);
  copy.state = source.state;
  copy.mode = source.mode;
  copy.startIndex = copy.endIndex = copy.currentIndex = 0;
  copy.marks.Clear();
  copy.marks.SetFlags(graphics::MARKLIST_HIT_TESTING);
  for (const std::unique_ptr<EditEntry>& from : source.entries) {
    auto entry = std::make_unique<EditEntry>();
    InitEditEntry(copy, const_cast<document::CShape*>(from->shape.Get()), *entry);
    entry->startIndex = from->startIndex;
    InsertEditEntry(nullptr, std::move(entry), copy.entries);
  }
  ClearShapeEditPath(copy);
}

int16_t DrawEditEntry(const EditEntry& entry, graphics::CRenderContext& ctx) {
  const document::CShape* shape = entry.shape.Get();
  return shape ? shape->Draw(ctx, 0) : 0;
}

int16_t DrawShapeEditFeedback(const ShapeEditRecord& record, int16_t whole,
                              graphics::CRenderContext& ctx) {
  const bool pending = record.pendingOffset.x != 0 || record.pendingOffset.y != 0;
  if (record.path && (whole || !pending)) {
    const int32_t s = whole ? record.endIndex : record.startIndex;
    const int32_t c = record.currentIndex;
    // Both ends are included, in either direction: start 5 and current 2 draw four points from
    // index 2.
    return record.path->DrawRange(ctx, std::min(s, c), std::abs(c - s) + 1);
  }
  for (const std::unique_ptr<EditEntry>& entry : record.entries) {
    if (!entry || DrawEditEntry(*entry, ctx) == 0) return 0;
  }
  return 1;
}

}  // namespace tools
