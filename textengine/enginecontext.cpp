#include "textengine/enginecontext.h"

#include <cstring>
#include <new>

#include "textengine/changelist.h"
#include "textengine/enginepool.h"
#include "textengine/engineresult.h"
#include "textengine/textframe.h"

namespace textengine {

int16_t InitEngineContext(EngineContext* context, CTextLayout* owner) {
  if (!context) return ENGINE_MISSING;
  *context = EngineContext{};
  context->owner = owner;
  context->frames = nullptr;
  if (const int16_t r = InitChangeList(context); r != ENGINE_OK) return r;
  auto* cache =
      static_cast<int32_t*>(AllocEngineArray(kWidthCacheEntries, uint16_t(sizeof(int32_t))));
  if (!cache) return ENGINE_NO_MEMORY;
  for (uint16_t i = 0; i < kWidthCacheEntries; ++i) cache[i] = kUnmeasuredWidth;
  context->widthCache = cache;
  context->widthCacheWork = cache;
  context->positionsScratch = static_cast<uint8_t*>(AllocEngineBlock(kPositionsScratchBytes));
  if (!context->positionsScratch) return ENGINE_NO_MEMORY;
  context->positionsWork = context->positionsScratch;
  if (const int16_t r = InitEditBatch(context); r != ENGINE_OK) return r;
  context->composition = 1;
  return ENGINE_OK;
}

int16_t DestroyEngineContext(EngineContext* context) {
  if (!context) return ENGINE_OK;
  FreeChangeList(context);
  FreeEngineBlock(context->positionsBuffer);
  context->positionsBuffer = nullptr;
  FreeEngineBlock(context->widthCache);
  context->widthCache = nullptr;
  context->widthCacheWork = nullptr;
  FreeEngineBlock(context->positionsScratch);
  context->positionsScratch = nullptr;
  context->positionsWork = nullptr;
  FreeEditBatch(context);
  DestroyAllFrames(context);
  FreeNodeTable(context);
  return ENGINE_OK;
}

int16_t InitNodeTable(EngineContext* context) {
  if (!context) return ENGINE_MISSING;
  auto* table = static_cast<EngineNodeHeader**>(
      AllocEngineArrayCleared(kInitialNodeCapacity, sizeof(EngineNodeHeader*)));
  if (!table) return ENGINE_NO_MEMORY;
  FreeEngineBlock(context->nodeTable);
  context->nodeTable = table;
  context->nodeTableWork = table;
  context->nodeCapacity = kInitialNodeCapacity;
  return ENGINE_OK;
}

int16_t RegisterNode(EngineContext* context, EngineNodeHeader* node, uint16_t id) {
  if (!context) return ENGINE_MISSING;
  if (id >= context->nodeCapacity) {
    const uint32_t shortfall = uint32_t(id) - context->nodeCapacity + 1;
    void* table = context->nodeTable;
    if (GrowEngineArray(&table, shortfall, uint16_t(sizeof(EngineNodeHeader*))) != 0)
      return ENGINE_NO_MEMORY;
    auto* slots = static_cast<EngineNodeHeader**>(table);
    for (uint32_t i = context->nodeCapacity; i < context->nodeCapacity + shortfall; ++i)
      slots[i] = nullptr;
    context->nodeTable = slots;
    context->nodeTableWork = slots;
    context->nodeCapacity += shortfall;
  }
  context->nodeTable[id] = node;
  return ENGINE_OK;
}

EngineNodeHeader* LookupNode(const EngineContext* context, uint32_t id) {
  if (!context || !context->nodeTable || id >= context->nodeCapacity) return nullptr;
  return context->nodeTable[id];
}

void FreeNodeTable(EngineContext* context) {
  if (!context) return;
  FreeEngineBlock(context->nodeTable);
  context->nodeTable = nullptr;
  context->nodeTableWork = nullptr;
  context->nodeCapacity = 0;
}

void FreeTextFrame(TextFrame* frame) {
  if (!frame) return;
  FreeFrameLinesQuietly(frame);
  ReleaseFrameRegion(frame);
  ClearEngineNode(&frame->header, kFrameNodeSize);
  FreeEngineBlock(frame);
}

int16_t UnlinkFrameFromContext(EngineContext* context, TextFrame* frame) {
  if (!context || !frame) return 0;
  for (TextFrame** at = &context->frames; *at; at = &(*at)->nextInContext) {
    if (*at == frame) {
      *at = frame->nextInContext;
      frame->nextInContext = nullptr;
      return 1;
    }
  }
  return 0;
}

int16_t SnapshotFrameLines(EngineContext* context, TextFrame* frame) {
  (void)context;
  TextEngineState& e = TextEngine();
  if (e.snapshot && !e.snapshotInBuffer) FreeEngineBlock(e.snapshot);
  e.snapshot = nullptr;
  e.snapshotCount = 0;
  e.snapshotInBuffer = 0;
  const uint32_t n = CountFrameLines(frame);
  if (n == 0) return ENGINE_OK;
  TextLine* images = nullptr;
  if (e.snapshotBuffer && n < e.snapshotCapacity) {
    images = e.snapshotBuffer;
    e.snapshotInBuffer = 1;
  } else {
    // The count is 16-bit: a frame of more lines is redrawn whole.
    if (n > 0xFFFF) return ENGINE_NO_MEMORY;
    images = static_cast<TextLine*>(AllocEngineArrayCleared(n, sizeof(TextLine)));
    if (!images) return ENGINE_NO_MEMORY;
  }
  uint32_t i = 0;
  for (const TextLine* line = frame->firstLine; line; line = NextLine(line))
    std::memcpy(static_cast<void*>(&images[i++]), line, sizeof(TextLine));
  e.snapshot = images;
  e.snapshotCount = uint16_t(n);
  return ENGINE_OK;
}

int16_t InvalidateChangedLines(EngineContext* context, TextFrame* frame) {
  (void)context;
  if (!frame) return ENGINE_MISSING;
  TextEngineState& e = TextEngine();
  if (!e.snapshot) {
    AddFrameUpdateArea(frame, EngineRect{0, 0, frame->width, frame->height});
    return ENGINE_OK;
  }
  TextLine* line = frame->firstLine;
  uint32_t i = 0;
  for (; line && i < e.snapshotCount; line = NextLine(line), ++i) {
    const TextLine& image = e.snapshot[i];
    if (LinesEqual(image, *line)) continue;
    MarkLine(line, NODEFLAG_REDRAW, 0);
    AddFrameUpdateArea(frame, GetLineBounds(image));
  }
  for (; line; line = NextLine(line)) MarkLine(line, NODEFLAG_REDRAW, 0);
  for (; i < e.snapshotCount; ++i) AddFrameUpdateArea(frame, GetLineBounds(e.snapshot[i]));
  if (!e.snapshotInBuffer) FreeEngineBlock(e.snapshot);
  e.snapshot = nullptr;
  e.snapshotCount = 0;
  e.snapshotInBuffer = 0;
  return ENGINE_OK;
}

}  // namespace textengine
