/*
 * Keeps two growing arrays in the context: the frames changed by an operation and the ranges of a
 * restyling batch. For changed frames the order is ResetChangeList, then AppendChangedFrame for
 * each frame, then TerminateChangeList, with SetChangeExtra once the frame has its entry. Readers
 * stop at the first entry without a frame, so a cleared entry is kept behind the last one written.
 * Growing can move either array, so a pointer to an entry does not outlast an addition.
 */
#include "textengine/changelist.h"

#include "textengine/enginecontext.h"
#include "textengine/enginepool.h"
#include "textengine/engineresult.h"
#include "textengine/textframe.h"

namespace textengine {

namespace {

// Grows the list by kChangeListGrowth entries, the new ones cleared.
int16_t GrowChangeList(EngineContext* context) {
  const uint32_t capacity = context->changeCapacity;
  // Capacity is stored in 16 bits, and the sum is formed in 32 so that it cannot wrap: 65530 + 10
  // is 65540 and is refused. The context is written only after growth succeeded, so a failure
  // leaves the list as it was.
  if (capacity + kChangeListGrowth > 0xFFFF) return ENGINE_NO_MEMORY;
  void* block = context->changeList;
  if (GrowEngineArray(&block, kChangeListGrowth, uint16_t(sizeof(FrameChange))) != 0)
    return ENGINE_NO_MEMORY;
  auto* entries = static_cast<FrameChange*>(block);
  for (uint32_t i = capacity; i < capacity + kChangeListGrowth; ++i) entries[i] = FrameChange{};
  context->changeList = entries;
  context->changeCapacity = uint16_t(capacity + kChangeListGrowth);
  return ENGINE_OK;
}

// A null frame is enough to end the list; sizes and areas may keep old values that have no
// meaning.
void ClearEntry(FrameChange& entry) {
  entry.frame = nullptr;
  entry.frameId = 0;
}

// The frame's state after the operation; its text bounds are recomputed and kept in it.
void FillEntry(EngineContext* context, FrameChange& entry, TextFrame* frame) {
  EngineRect bounds;
  // If the bounds cannot be computed, the frame keeps its previous ones and the entry reports
  // those.
  if (GetFrameTextBounds(context, frame, &bounds) == ENGINE_OK) frame->textBounds = bounds;
  // Clears the extra too, so an entry reused from an earlier operation does not show that
  // operation's lines.
  entry = FrameChange{};
  entry.frame = frame;
  entry.frameId = frame->frameId;
  entry.width = frame->width;
  entry.height = frame->height;
  entry.textBounds = frame->textBounds;
  entry.updateArea = frame->updateArea;
  CollectFrameUpdateArea(frame, &entry.newArea);
  entry.continues = TextContinues(frame);
}

}  // namespace

int16_t InitChangeList(EngineContext* context) {
  if (!context) return ENGINE_MISSING;
  auto* entries = static_cast<FrameChange*>(
      AllocEngineArrayCleared(kChangeListCapacity, uint16_t(sizeof(FrameChange))));
  // The old list is released only once the new one exists, so a failed allocation leaves it
  // usable.
  if (!entries) return ENGINE_NO_MEMORY;
  FreeEngineBlock(context->changeList);
  context->changeList = entries;
  context->changeCapacity = kChangeListCapacity;
  context->changeCount = 0;
  return ENGINE_OK;
}

void FreeChangeList(EngineContext* context) {
  if (!context) return;
  FreeEngineBlock(context->changeList);
  context->changeList = nullptr;
  context->changeCapacity = 0;
  context->changeCount = 0;
}

void ResetChangeList(EngineContext* context) {
  if (!context) return;
  // The block and its capacity are kept for the next operation; clearing entry 0 makes the list
  // read as empty.
  context->changeCount = 0;
  if (context->changeList && context->changeCapacity > 0) ClearEntry(context->changeList[0]);
}

int16_t AddChangedFrame(EngineContext* context, TextFrame* frame, uint16_t n) {
  if (!context || !context->changeList) return ENGINE_MISSING;
  // Entry n + 1 must exist for the terminator. With a capacity of 10, n = 8 fits, while n = 9
  // grows the list to 20. It loops because n may lie more than one growth step ahead.
  while (uint32_t(n) + 1 >= context->changeCapacity) {
    if (GrowChangeList(context) != ENGINE_OK) {
      // Whatever was made stays readable: the last entry the list holds ends it.
      if (context->changeCapacity > 0) {
        const uint16_t last = uint16_t(context->changeCapacity - 1);
        ClearEntry(context->changeList[last]);
        if (context->changeCount > last) context->changeCount = last;
      }
      return ENGINE_NO_MEMORY;
    }
  }
  // Taken only after the loop, since growing may have moved the array.
  FrameChange& entry = context->changeList[n];
  if (!frame)
    ClearEntry(entry);
  else
    FillEntry(context, entry, frame);
  // Writing entry n therefore cuts off whatever followed it. The count is left to the caller.
  ClearEntry(context->changeList[n + 1]);
  return ENGINE_OK;
}

int16_t AppendChangedFrame(EngineContext* context, TextFrame* frame) {
  if (!context) return ENGINE_MISSING;
  // An operation that composes twice reports a frame once, with what both changed.
  for (uint16_t i = 0; frame && context->changeList && i < context->changeCount; ++i) {
    FrameChange& entry = context->changeList[i];
    if (entry.frame != frame) continue;
    // A copy is needed because FillEntry resets the entry. Only the new area is united with the
    // earlier one and the extra put back; size, bounds and update area are the frame's current
    // ones.
    const FrameChange earlier = entry;
    FillEntry(context, entry, frame);
    UnionRect(earlier.newArea, entry.newArea, entry.newArea);
    entry.extra = earlier.extra;
    entry.extraPresent = earlier.extraPresent;
    return ENGINE_OK;
  }
  // One more would wrap the 16-bit count to 0.
  if (context->changeCount == 0xFFFF) return ENGINE_NO_MEMORY;
  if (const int16_t r = AddChangedFrame(context, frame, context->changeCount); r != ENGINE_OK)
    return r;
  ++context->changeCount;
  return ENGINE_OK;
}

// The terminator is not counted, so a later append overwrites it and the list goes on.
int16_t TerminateChangeList(EngineContext* context) {
  if (!context) return ENGINE_MISSING;
  return AddChangedFrame(context, nullptr, context->changeCount);
}

int16_t IsFrameInChangeList(const EngineContext* context, const TextFrame* frame) {
  if (!context || !context->changeList || !frame) return 0;
  for (uint16_t i = 0; i < context->changeCount; ++i)
    if (context->changeList[i].frame == frame) return 1;
  return 0;
}

int16_t SetChangeExtra(EngineContext* context, const TextFrame* frame, const ChangeExtra& extra) {
  if (!context || !context->changeList || !frame) return 1;
  for (uint16_t i = 0; i < context->changeCount; ++i) {
    FrameChange& entry = context->changeList[i];
    // Matches by frame id, where IsFrameInChangeList compares pointers.
    if (entry.frame && entry.frameId == frame->frameId) {
      entry.extra = extra;
      entry.extraPresent = 1;
      return 0;
    }
  }
  return 1;
}

int16_t InitEditBatch(EngineContext* context) {
  if (!context) return ENGINE_MISSING;
  // One entry more than the count is allocated. AddBatchEntry never fills it, so a cleared entry
  // always follows the last one used.
  auto* entries = static_cast<EditBatchEntry*>(
      AllocEngineArrayCleared(uint32_t(kEditBatchCount) + 1, uint32_t(sizeof(EditBatchEntry))));
  if (!entries) return ENGINE_NO_MEMORY;
  FreeEngineBlock(context->editBatch);
  context->editBatch = entries;
  context->editBatchCount = kEditBatchCount;
  context->editBatchUsed = 0;
  return ENGINE_OK;
}

void FreeEditBatch(EngineContext* context) {
  if (!context) return;
  FreeEngineBlock(context->editBatch);
  context->editBatch = nullptr;
  // The count is not 0 here although there is no array; AddBatchEntry tests the pointer first.
  context->editBatchCount = kEditBatchCount;
  context->editBatchUsed = 0;
}

void ResetEditBatch(EngineContext* context) {
  if (!context || !context->editBatch) return;
  // Runs up to and including the count, to clear the spare entry as well.
  for (uint32_t i = 0; i <= context->editBatchCount; ++i) context->editBatch[i] = EditBatchEntry{};
  context->editBatchUsed = 0;
}

int16_t AddBatchEntry(EngineContext* context, ContentNode* text, int32_t paragraphNumber,
                      int32_t start, CTextRun* style) {
  if (!context || !context->editBatch) return ENGINE_MISSING;
  if (context->editBatchUsed >= context->editBatchCount) {
    const uint32_t capacity = context->editBatchCount;
    // The limit is 0xFFFE because the array holds one entry more than the count, and that total
    // must fit 16 bits too.
    if (capacity + kEditBatchGrowth > 0xFFFE) return ENGINE_NO_MEMORY;
    void* block = context->editBatch;
    if (GrowEngineArray(&block, kEditBatchGrowth, uint16_t(sizeof(EditBatchEntry))) != 0)
      return ENGINE_NO_MEMORY;
    auto* entries = static_cast<EditBatchEntry*>(block);
    // A count of 8 means entries 0 to 8 exist, so growing by 4 clears 9 to 12 and the new spare is
    // 12.
    for (uint32_t i = capacity + 1; i <= capacity + kEditBatchGrowth; ++i)
      entries[i] = EditBatchEntry{};
    context->editBatch = entries;
    context->editBatchCount = uint16_t(capacity + kEditBatchGrowth);
  }
  // Entries are stored as they arrive, without sorting, so callers must add them in paragraph
  // order.
  EditBatchEntry& entry = context->editBatch[context->editBatchUsed++];
  entry = EditBatchEntry{text, 0, paragraphNumber, start, style};
  return ENGINE_OK;
}

}  // namespace textengine
