#include "textengine/textframe.h"

#include <algorithm>
#include <new>

#include "textengine/bandregion.h"
#include "textengine/coderuns.h"
#include "textengine/enginepool.h"
#include "textengine/engineresult.h"
#include "textengine/regionchain.h"
#include "textengine/textcode.h"
#include "textengine/textposition.h"

namespace textengine {

namespace {

TextLine* PrevLine(const TextLine* line) {
  return line ? reinterpret_cast<TextLine*>(line->header.prev) : nullptr;
}

TextFrame* PrevFrameInChain(const TextFrame* frame) {
  return frame ? reinterpret_cast<TextFrame*>(frame->header.prev) : nullptr;
}

}  // namespace

int16_t CreateTextFrame(EngineContext* context, uintptr_t frameId, TextFrame** out, int32_t width,
                        int32_t height) {
  if (!context || !out) return ENGINE_INVALID;
  *out = nullptr;
  void* block = AllocEngineBlock(kFrameNodeSize);
  if (!block) return ENGINE_NO_MEMORY;
  auto* frame = new (block) TextFrame{};
  InitNodeHeader(&frame->header, NODE_FRAME, kFrameNodeSize);
  frame->width = width;
  frame->height = height;
  frame->defaultValue = context->frameDefault;
  frame->frameId = frameId;
  frame->nextInContext = context->frames;
  context->frames = frame;
  *out = frame;
  return ENGINE_OK;
}

TextFrame* FindTextFrame(const EngineContext* context, const TextFrame* frame) {
  if (!context || !frame) return nullptr;
  for (TextFrame* f = context->frames; f; f = f->nextInContext)
    if (f == frame) return f;
  return nullptr;
}

int16_t DiscardFrame(EngineContext* context, TextFrame* frame) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  UnlinkFrameFromContext(context, frame);
  // Its neighbours in the chain would otherwise keep pointing at the freed block.
  UnlinkNode(&frame->header);
  ReleaseFrameRegion(frame);
  ClearEngineNode(&frame->header, kFrameNodeSize);
  FreeEngineBlock(frame);
  return ENGINE_OK;
}

void DestroyAllFrames(EngineContext* context) {
  if (!context) return;
  while (TextFrame* frame = context->frames) {
    ReleaseChainContent(context, frame);
    context->frames = frame->nextInContext;
    UnlinkNode(&frame->header);
    FreeTextFrame(frame);
  }
}

int16_t SetFrameDefault(EngineContext* context, int32_t value) {
  if (context) context->frameDefault = value;
  return ENGINE_OK;
}

int16_t SetFrameMode(TextFrame* frame, uint8_t mode) {
  if (!frame) return ENGINE_OK;
  switch (mode) {
    case FRAME_SHAPE:
    case FRAME_REGION: {
      // A point array is no band region and the other way round: the region of the other
      // kind goes.
      const uint16_t kind = frame->mode & FRAME_KIND_BITS;
      if (kind != mode) ReleaseFrameRegion(frame);
      frame->mode = mode;
      break;
    }
    case FRAME_FIXED:
      ReleaseFrameRegion(frame);
      frame->mode = FRAME_FIXED;
      break;
    case FRAME_AUTO_HEIGHT:
    case FRAME_AUTO_WIDTH:
    case FRAME_AUTO_SIZE:
      ReleaseFrameRegion(frame);
      frame->mode = uint16_t(frame->mode | mode);
      break;
    default:
      return ENGINE_OK;
  }
  frame->modeWord = 0;
  return ENGINE_OK;
}

void ClearFrameModeBits(TextFrame* frame, uint8_t bits) {
  if (frame) frame->mode = uint16_t(frame->mode & ~uint16_t(bits));
}

void ReleaseFrameRegion(TextFrame* frame) {
  if (!frame) return;
  const uint16_t kind = frame->mode & FRAME_KIND_BITS;
  if (kind != FRAME_SHAPE && kind != FRAME_REGION) return;
  if (kind == FRAME_SHAPE)
    FreeEngineBlock(frame->region);
  else
    FreeBandRegion(static_cast<BandRegion*>(frame->region));
  frame->region = nullptr;
  frame->mode = 0;
  frame->modeWord = 0;
  frame->regionParameter = 0;
}

int16_t StoreFrameSize(TextFrame* frame, int32_t width, int32_t height) {
  const int16_t w = SetFrameWidth(frame, width);
  const int16_t h = SetFrameHeight(frame, height);
  return w || h ? 1 : 0;
}

int16_t SetFrameWidth(TextFrame* frame, int32_t width) {
  if (!frame || frame->width == width) return 0;
  frame->width = width;
  return 1;
}

int16_t SetFrameHeight(TextFrame* frame, int32_t height) {
  if (!frame || frame->height == height) return 0;
  frame->height = height;
  return 1;
}

TextFrame* FirstFrameOfChain(const TextFrame* frame) {
  if (!frame) return nullptr;
  return reinterpret_cast<TextFrame*>(GetFirstNode(const_cast<EngineNodeHeader*>(&frame->header)));
}

void RenumberChain(TextFrame* frame) {
  int32_t index = 0;
  for (TextFrame* f = FirstFrameOfChain(frame); f; f = NextFrameInChain(f)) f->chainIndex = index++;
}

int16_t IsFrameInChain(const TextFrame* frame, const TextFrame* other) {
  if (!frame || !other) return 0;
  for (const TextFrame* f = FirstFrameOfChain(frame); f; f = NextFrameInChain(f))
    if (f == other) return 1;
  return 0;
}

TextFrame* NextFrameWithLines(const TextFrame* frame) {
  for (TextFrame* f = NextFrameInChain(frame); f; f = NextFrameInChain(f))
    if (f->firstLine) return f;
  return nullptr;
}

TextFrame* PrevFrameWithLines(const TextFrame* frame) {
  for (TextFrame* f = PrevFrameInChain(frame); f; f = PrevFrameInChain(f))
    if (f->firstLine) return f;
  return nullptr;
}

void SetChainContent(TextFrame* frame, ContentNode* content) {
  for (TextFrame* f = FirstFrameOfChain(frame); f; f = NextFrameInChain(f)) f->content = content;
}

TextFrame* FindChainOfContent(const EngineContext* context, const ContentNode* content) {
  if (!context || !content) return nullptr;
  const auto* first = reinterpret_cast<const ContentNode*>(
      GetFirstNode(const_cast<EngineNodeHeader*>(&content->header)));
  for (TextFrame* f = context->frames; f; f = f->nextInContext)
    if (f->content == first) return FirstFrameOfChain(f);
  return nullptr;
}

int16_t ReleaseChainContent(EngineContext* context, TextFrame* frame) {
  TextFrame* first = FirstFrameOfChain(frame);
  if (!first) return ENGINE_OK;
  FreeParagraphChain(context, first->content);
  // Lines that outlive their paragraphs must not point at the freed blocks.
  for (TextFrame* f = first; f; f = NextFrameInChain(f))
    for (TextLine* line = f->firstLine; line; line = NextLine(line)) line->content = nullptr;
  SetChainContent(first, nullptr);
  return ENGINE_OK;
}

int16_t TextContinues(const TextFrame* frame) {
  if (!frame) return 0;
  if (const TextLine* last = GetFrameLastLine(frame))
    return !last->paragraphEnd || (last->content && NextParagraph(last->content)) ? 1 : 0;
  if (!frame->header.prev && frame->content) return 1;
  return NextFrameWithLines(frame) ? 1 : 0;
}

TextLine* CreateLineBefore(ContentNode* content, TextFrame* frame, TextLine* existing) {
  if (!existing) return CreateLine(content, frame, GetFrameLastLine(frame));
  TextLine* line = NewLineRecord(content, frame);
  if (!line) return nullptr;
  InsertNodeBefore(&line->header, &existing->header);
  if (!line->header.prev && frame) frame->firstLine = line;
  return line;
}

TextLine* RestoreLine(EngineContext* context, const EngineNodeHeader& stored) {
  // The stored form of a line used to be allocated, registered under its id and freed at
  // once, which left the node table pointing at a freed block.
  (void)context;
  (void)stored;
  return nullptr;
}

void FreeLine(TextLine* line) {
  if (!line) return;
  TextFrame* frame = line->frame;
  ContentNode* content = line->content;
  if (content && content->firstLine == line) {
    TextLine* next = NextLineInChain(line);
    content->firstLine = next && next->content == content ? next : nullptr;
  }
  if (frame && frame->firstLine == line) frame->firstLine = NextLine(line);
  UnlinkNode(&line->header);
  if (frame) AddFrameUpdateArea(frame, GetLineBounds(*line));
  ClearEngineNode(&line->header, kLineNodeSize);
  FreeEngineBlock(line);
}

void FreeFrameLines(TextFrame* frame, bool collect) {
  if (!frame) return;
  for (TextLine* line = frame->firstLine; line; line = NextLine(line)) {
    if (collect) AddFrameUpdateArea(frame, LineArea(*line));
    if (line->content && line->content->firstLine == line) line->content->firstLine = nullptr;
  }
  FreeFrameLinesQuietly(frame);
}

int16_t LineEndsWithHyphen(const TextLine* line) {
  if (!line || !line->content || !line->content->codes) return 0;
  const ContentNode* content = line->content;
  // The index comes from the layout; a line past its paragraph's codes ends in nothing.
  if (line->end <= line->start || line->end > content->codeCount) return 0;
  const TextCode& last = content->codes[line->end - 1];
  return (last.flags & 0x0007) || CodeOf(last) == '-' ? 1 : 0;
}

CTextRun* GetLineStyle(const TextLine* line) {
  if (!line || !line->content || !line->content->runs) return nullptr;
  return GetCodeRunStyle(line->content->runs, line->start);
}

void CopyLineImage(const TextLine& source, TextLine* destination) {
  if (destination) *destination = source;
}

int16_t SetLineOffset(TextLine* line, int32_t offset) {
  if (!line || line->offset == offset) return ENGINE_OK;
  if (line->frame) AddFrameUpdateArea(line->frame, LineArea(*line));
  line->offset = offset;
  MarkLine(line, NODEFLAG_REDRAW, 0);
  return ENGINE_OK;
}

TextLine* NextLineInChain(const TextLine* line) {
  if (!line) return nullptr;
  if (TextLine* next = NextLine(line)) return next;
  const TextFrame* frame = NextFrameWithLines(line->frame);
  return frame ? frame->firstLine : nullptr;
}

TextLine* PrevLineInChain(const TextLine* line) {
  if (!line) return nullptr;
  if (TextLine* prev = PrevLine(line)) return prev;
  return GetFrameLastLine(PrevFrameWithLines(line->frame));
}

EngineRect LineArea(const TextLine& line) {
  EngineRect r = GetLineBounds(line);
  if (r.height == 0) r.height = 1;
  return r;
}

int16_t GetFrameTextBounds(const EngineContext* context, const TextFrame* frame, EngineRect* out) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  EngineRect bounds;
  for (const TextLine* line = frame->firstLine; line; line = NextLine(line))
    UnionRect(bounds, LineArea(*line), bounds);
  if (out) *out = bounds;
  return ENGINE_OK;
}

int16_t IntersectRect(const EngineRect& a, const EngineRect& b, EngineRect* out) {
  const int64_t left = std::max(a.left, b.left), top = std::max(a.top, b.top);
  const int64_t right = std::min(int64_t(a.left) + a.width, int64_t(b.left) + b.width);
  const int64_t bottom = std::min(int64_t(a.top) + a.height, int64_t(b.top) + b.height);
  const bool meets = right > left && bottom > top;
  if (out)
    *out = meets ? EngineRect{int32_t(left), int32_t(top), ClampEngineInt(right - left),
                              ClampEngineInt(bottom - top)}
                 : EngineRect{};
  return meets ? 1 : 0;
}

int16_t PointInRect(int32_t x, int32_t y, const EngineRect& rect) {
  return x >= rect.left && x <= int64_t(rect.left) + rect.width && y >= rect.top &&
                 y <= int64_t(rect.top) + rect.height
             ? 1
             : 0;
}

void CollectFrameUpdateArea(TextFrame* frame, EngineRect* out) {
  if (!frame) return;
  EngineRect area = frame->secondArea;
  for (TextLine* line = frame->firstLine; line; line = NextLine(line)) {
    if (!(line->header.flags & NODEFLAG_REDRAW)) continue;
    UnionRect(area, LineArea(*line), area);
    line->header.flags &= uint16_t(~NODEFLAG_REDRAW);
  }
  frame->header.flags &= uint16_t(~NODEFLAG_REDRAW);
  if (out) *out = area;
}

int16_t GetFrameExtent(const EngineContext* context, const TextFrame* frame, EngineRect* out) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  int32_t widest = 0;
  for (const TextLine* line = frame->firstLine; line; line = NextLine(line))
    widest = std::max(widest, line->width);
  const TextLine* last = GetFrameLastLine(frame);
  const int32_t textHeight = last ? ClampEngineInt(int64_t(last->y) + last->offset) : 0;
  EngineRect extent{0, 0, frame->width, frame->height};
  if (frame->mode & FRAME_AUTO_WIDTH) extent.width = widest;
  if (frame->mode & FRAME_AUTO_HEIGHT) extent.height = textHeight;
  if (out) *out = extent;
  return ENGINE_OK;
}

void GetLineRangeBounds(const TextFrame* frame, uint32_t first, uint32_t last, EngineRect* rect) {
  if (!frame || !rect) return;
  uint32_t number = 1;
  for (const TextLine* line = frame->firstLine; line && number <= last;
       line = NextLine(line), ++number)
    if (number >= first) UnionRect(*rect, LineArea(*line), *rect);
}

namespace {

void ClearFrameAreas(TextFrame* frame) {
  frame->updateArea = frame->secondArea = EngineRect{};
  frame->header.flags &= uint16_t(~NODEFLAG_REDRAW);
}

}  // namespace

int16_t WalkFrameLines(EngineContext* context, TextFrame* frame, LineStepFn step, uintptr_t value) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  // Every line is drawn anew.
  ClearFrameAreas(frame);
  for (TextLine* line = frame->firstLine; line; line = NextLine(line))
    if (step) step(context, line, value);
  return ENGINE_OK;
}

int16_t WalkLineRange(EngineContext* context, TextFrame* frame, uint32_t first, uint32_t last,
                      LineStepFn step, uintptr_t value) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  uint32_t number = 1;
  for (TextLine* line = frame->firstLine; line && number <= last; line = NextLine(line), ++number)
    if (number >= first && step) step(context, line, value);
  return ENGINE_OK;
}

int16_t WalkLinesInRect(EngineContext* context, TextFrame* frame, const EngineRect& rect,
                        LineStepFn step, uintptr_t value) {
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  ClearFrameAreas(frame);
  for (TextLine* line = frame->firstLine; line; line = NextLine(line))
    if (IntersectRect(LineArea(*line), rect, nullptr) && step) step(context, line, value);
  return ENGINE_OK;
}

}  // namespace textengine
