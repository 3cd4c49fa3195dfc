/*
 * Line records are created, compared, marked and freed here, and areas to repaint are gathered on
 * their frames. A frame reaches its lines through firstLine, which must be the head of the list.
 * MarkLine sends a line's displaced bounds through AddFrameUpdateArea into the frame's updateArea.
 */
#include "textengine/framerecords.h"

#include <algorithm>
#include <cstdint>
#include <new>

#include "textengine/enginepool.h"

namespace textengine {

TextLine* NewLineRecord(ContentNode* content, TextFrame* frame) {
  void* block = AllocEngineBlock(kLineNodeSize);
  if (!block) return nullptr;
  auto* line = new (block) TextLine{};
  InitNodeHeader(&line->header, NODE_LINE, kLineNodeSize);
  line->content = content;
  line->frame = frame;
  line->offset = 0;
  return line;
}

// Without previous the line goes in front of any lines the frame has and becomes the new head.
// With neither previous nor frame it stays unlinked.
TextLine* CreateLine(ContentNode* content, TextFrame* frame, TextLine* previous) {
  TextLine* line = NewLineRecord(content, frame);
  if (!line) return nullptr;
  if (previous) {
    InsertNodesAfter(&previous->header, &line->header);
  } else if (frame) {
    if (frame->firstLine) InsertNodeBefore(&line->header, &frame->firstLine->header);
    frame->firstLine = line;
  }
  return line;
}

TextLine* GetFrameLastLine(const TextFrame* frame) {
  if (!frame || !frame->firstLine) return nullptr;
  return reinterpret_cast<TextLine*>(GetLastNode(&frame->firstLine->header));
}

uint32_t CountFrameLines(const TextFrame* frame) {
  uint32_t n = 0;
  for (const TextLine* line = frame ? frame->firstLine : nullptr; line; line = NextLine(line)) ++n;
  return n;
}

// Compares the number of codes, not their position: 10 to 25 equals 14 to 29, so text inserted
// earlier in the paragraph does not make a line differ.
int16_t LinesEqual(const TextLine& a, const TextLine& b) {
  return a.y == b.y && a.offset == b.offset && a.end - a.start == b.end - b.start && a.x == b.x &&
                 a.width == b.width && a.lineNumber == b.lineNumber &&
                 a.composerValue == b.composerValue && a.bounds == b.bounds &&
                 a.paragraphEnd == b.paragraphEnd && a.top == b.top && a.bottom == b.bottom
             ? 1
             : 0;
}

EngineRect GetLineBounds(const TextLine& line) {
  EngineRect r = line.bounds;
  r.top = ClampEngineInt(int64_t(r.top) + line.offset);
  return r;
}

void MarkLine(TextLine* line, uint16_t flags, uint16_t stateBits) {
  if (!line) return;
  line->header.flags |= flags;
  line->header.state |= stateBits;
  if ((flags & NODEFLAG_REDRAW) && line->frame)
    AddFrameUpdateArea(line->frame, GetLineBounds(*line));
}

void UnionRect(const EngineRect& a, const EngineRect& b, EngineRect& out) {
  const bool aEmpty = a.width == 0 || a.height == 0;
  const bool bEmpty = b.width == 0 || b.height == 0;
  if (aEmpty) {
    out = b;
    return;
  }
  if (bEmpty) {
    out = a;
    return;
  }
  // Edges are compared in 64 bits, as left plus width can exceed 32. (0, 0, 10, 10) and (5, 20,
  // 10, 5) give (0, 0, 15, 25).
  const int64_t left = std::min<int64_t>(a.left, b.left);
  const int64_t top = std::min<int64_t>(a.top, b.top);
  const int64_t right = std::max<int64_t>(int64_t(a.left) + a.width, int64_t(b.left) + b.width);
  const int64_t bottom = std::max<int64_t>(int64_t(a.top) + a.height, int64_t(b.top) + b.height);
  out = {ClampEngineInt(left), ClampEngineInt(top), ClampEngineInt(right - left),
         ClampEngineInt(bottom - top)};
}

void AddFrameUpdateArea(TextFrame* frame, const EngineRect& rect) {
  if (!frame) return;
  // The update area is both input and output, which works because UnionRect writes out last.
  UnionRect(frame->updateArea, rect, frame->updateArea);
  frame->header.flags |= NODEFLAG_REDRAW;
}

void FreeFrameLinesQuietly(TextFrame* frame) {
  if (!frame) return;
  TextLine* line = frame->firstLine;
  frame->firstLine = nullptr;
  while (line) {
    // Read before the record is cleared and its block freed.
    TextLine* next = NextLine(line);
    ClearEngineNode(&line->header, kLineNodeSize);
    FreeEngineBlock(line);
    line = next;
  }
}

}  // namespace textengine
