#include "textengine/textcode.h"

#include <new>

#include "textengine/coderuns.h"
#include "textengine/enginecontext.h"
#include "textengine/enginepool.h"
#include "textengine/engineresult.h"
#include "win/kernel.h"

namespace textengine {

namespace {

// Moves n codes within or between arrays; tails can pass 64 KB.
void MoveCodes(TextCode* destination, const TextCode* source, int64_t n) {
  if (n > 0) MoveHugeBytes(destination, source, uint32_t(n * int64_t(sizeof(TextCode))));
}

// Room for need entries: a missing array is made, a short one grows by the shortfall.
int16_t EnsureCodeCapacity(TextCode*& codes, int32_t& capacity, int64_t need) {
  if (codes && need <= capacity) return ENGINE_OK;
  if (!codes) capacity = 0;
  const int64_t by = need - capacity;
  if (by > INT32_MAX) return ENGINE_NO_MEMORY;
  return GrowCodeArray(codes, capacity, int32_t(by));
}

}  // namespace

ContentNode* CreateContentNode(EngineContext* context, CTextRun* run, ContentNode* previous,
                               uint16_t numberLow, uint16_t numberHigh) {
  void* block = AllocEngineBlock(kContentNodeSize);
  if (!block) return nullptr;
  auto* node = new (block) ContentNode{};
  InitNodeHeader(&node->header, NODE_CONTENT, kContentNodeSize);
  node->paragraphNumber = int32_t(uint32_t(numberLow) | uint32_t(numberHigh) << 16);
  if (context) {
    if (context->paragraphIdCounter == 0) context->paragraphIdCounter = GetCurrentTime();
    node->paragraphId = ++context->paragraphIdCounter;
  }
  if (GrowCodeArray(node->codes, node->codeCapacity, kNewCodeCapacity) != ENGINE_OK ||
      InitContentRuns(node->runs, node->runCount, node->runCapacity, run) != 1) {
    FreeContentNode(context, node);
    return nullptr;
  }
  InitCodeArray(node->codes);
  node->header.flags |= CONTENTFLAG_UNMEASURED;
  if (previous) {
    SetNodeNext(&previous->header, &node->header);
    SetNodePrev(&node->header, &previous->header);
  }
  return node;
}

void FreeContentArrays(ContentNode* node) {
  if (!node) return;
  FreeEngineBlock(node->codes);
  FreeEngineBlock(node->runs);
  node->codes = nullptr;
  node->runs = nullptr;
  node->codeCount = node->codeCapacity = 0;
  node->runCount = node->runCapacity = 0;
}

void FreeContentNode(EngineContext* /*context*/, ContentNode* node) {
  if (!node) return;
  FreeContentArrays(node);
  ClearEngineNode(&node->header, kContentNodeSize);
  FreeEngineBlock(node);
}

int16_t InitCodeArray(TextCode* codes) {
  SetEndCode(codes);
  return ENGINE_OK;
}

int16_t GrowCodeArray(TextCode*& codes, int32_t& capacity, int32_t n) {
  if (n < 0 || int64_t(capacity) + n > INT32_MAX) return ENGINE_NO_MEMORY;
  void* block = codes;
  if (GrowEngineArray(&block, uint32_t(n), sizeof(TextCode)) != ENGINE_OK) return ENGINE_NO_MEMORY;
  codes = static_cast<TextCode*>(block);
  capacity += n;
  return ENGINE_OK;
}

int16_t InsertCodeRange(TextCode*& codes, int32_t& count, int32_t& capacity, const TextCode* source,
                        int32_t n, int32_t index) {
  if (!codes || (!source && n > 0)) return ENGINE_MISSING;
  if (n < 0 || index < 0 || index > count) return ENGINE_INVALID;
  const int64_t need = int64_t(count) + n + 1;
  if (need > INT32_MAX) return ENGINE_NO_MEMORY;
  if (EnsureCodeCapacity(codes, capacity, need) != ENGINE_OK) return ENGINE_NO_MEMORY;
  MoveCodes(codes + index + n, codes + index, int64_t(count) - index + 1);
  MoveCodes(codes + index, source, n);
  count += n;
  return ENGINE_OK;
}

int16_t RemoveCodeRange(TextCode* codes, int32_t& count, int32_t a, int32_t b) {
  if (!codes) return ENGINE_MISSING;
  if (a < 0 || b < a || b > count) return ENGINE_INVALID;
  MoveCodes(codes + a, codes + b, int64_t(count) - b + 1);
  count -= b - a;
  return ENGINE_OK;
}

int16_t CopyCodeRange(TextCode*& destination, int32_t& count, int32_t& capacity,
                      const TextCode* source, int32_t start, int32_t end) {
  if (!source && end > start) return ENGINE_MISSING;
  if (start < 0 || end < start) return ENGINE_INVALID;
  const int64_t n = int64_t(end) - start;
  if (EnsureCodeCapacity(destination, capacity, n + 1) != ENGINE_OK) return ENGINE_NO_MEMORY;
  MoveCodes(destination, source + start, n);
  SetEndCode(destination + n);
  count = int32_t(n);
  return ENGINE_OK;
}

int16_t CopyCodeArray(TextCode*& destination, int32_t& count, int32_t& capacity,
                      const TextCode* source, int32_t n) {
  if (!source && n > 0) return ENGINE_MISSING;
  if (n < 0) return ENGINE_INVALID;
  if (EnsureCodeCapacity(destination, capacity, int64_t(n) + 10) != ENGINE_OK)
    return ENGINE_NO_MEMORY;
  MoveCodes(destination, source, n);
  SetEndCode(destination + n);
  count = n;
  return ENGINE_OK;
}

uint16_t MapTextCodeType(uint16_t character) {
  switch (character) {
    case CODE_CARET_UP:
    case CODE_RETURN:
      return CODE_SPLIT;
    case CODE_BACKSPACE_KEY:
      return CODE_BACKSPACE;
    case CODE_TAB:
    case CODE_LINE_BREAK:
    case CODE_INLINE_OBJECT:
    case CODE_MARKER:
    case CODE_PARAGRAPH_END:
    case CODE_HYPHEN_POINT:
      return character;
    default:
      return character < CODE_SPACE ? uint16_t('.') : character;
  }
}

}  // namespace textengine
