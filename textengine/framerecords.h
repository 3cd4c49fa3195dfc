// The records of engine frames and lines: what a composed text consists of. A frame is a
// rectangle (or a shape's band region) that paragraphs flow into; a line shows a range of
// one paragraph's codes at a place in its frame. Rectangles of the engine are (left, top,
// width, height).
#pragma once

#include <cstdint>

#include "textengine/enginenode.h"

namespace textengine {

class CTextRun;
struct ContentNode;

// Engine amounts are 32-bit; sums of them are taken in 64 bits, then checked or clamped.
inline bool FitsEngineInt(int64_t v) {
  return v >= INT32_MIN && v <= INT32_MAX;
}
inline int32_t ClampEngineInt(int64_t v) {
  return int32_t(v < INT32_MIN ? INT32_MIN : v > INT32_MAX ? INT32_MAX : v);
}

struct EngineRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const EngineRect&) const = default;
};

// Frame modes: the low three bits the region kind, the bits 0x30 the auto-size bits.
enum : uint16_t {
  FRAME_FIXED = 0x00,
  FRAME_SHAPE = 0x01,
  FRAME_REGION = 0x04,
  FRAME_AUTO_HEIGHT = 0x10,
  FRAME_AUTO_WIDTH = 0x20,
  FRAME_AUTO_SIZE = 0x30,
  FRAME_KIND_BITS = 0x07,
};

// Frame flag bits beside the shared ones.
enum : uint16_t {
  FRAMEFLAG_COMPOSE = 0x0010,
  FRAMEFLAG_VALIGN_CHANGED = 0x0020,
  FRAMEFLAG_WORK_REGION = 0x0100,
};

struct TextFrame {
  // Its links chain the frames of one text in reading order.
  EngineNodeHeader header;
  TextFrame* nextInContext = nullptr;
  int16_t field3 = 3;
  int16_t field1 = 1;
  int32_t field0 = 0;
  int32_t width = 0;
  int32_t height = 0;
  // The union of the frame's lines, refreshed when the frame is reported as changed.
  EngineRect textBounds;
  int32_t regionParameter = 0;
  // Mode 1: the outline points the frame owns; mode 4: the frame's band region.
  void* region = nullptr;
  uint16_t mode = FRAME_FIXED;
  uint16_t modeWord = 0;
  EngineRect updateArea;
  EngineRect secondArea;
  ContentNode* content = nullptr;
  struct TextLine* firstLine = nullptr;
  int32_t defaultValue = 0;
  // The caller's id: the text layer passes its frame descriptor's address.
  uintptr_t frameId = 0;
  int32_t chainIndex = 0;
  int16_t carried = 0;
  int32_t verticalAlignment = 0;
};

struct TextLine {
  // Its links chain the lines of one frame from top to bottom.
  EngineNodeHeader header;
  const CTextRun* lineStyle = nullptr;
  TextFrame* frame = nullptr;
  ContentNode* content = nullptr;
  int16_t paragraphEnd = 0;
  // The baseline within the frame, and the displacement added to every y of the line.
  int32_t y = 0;
  int32_t offset = 0;
  int32_t x = 0;
  int32_t width = 0;
  int32_t spanWidth = 0;
  // Relative to the frame, without the offset.
  EngineRect bounds;
  int32_t top = 0;
  int32_t bottom = 0;
  int32_t composerValue = 0;
  int32_t start = 0;
  int32_t end = 0;
  int16_t lineNumber = 0;
  int16_t alignment = -1;
};

// The sizes the headers record.
inline constexpr uint16_t kFrameNodeSize = sizeof(TextFrame);
inline constexpr uint16_t kLineNodeSize = sizeof(TextLine);

inline TextLine* NextLine(const TextLine* line) {
  return line ? reinterpret_cast<TextLine*>(line->header.next) : nullptr;
}
inline TextFrame* NextFrameInChain(const TextFrame* frame) {
  return frame ? reinterpret_cast<TextFrame*>(frame->header.next) : nullptr;
}

// A new cleared line of kind 1 for the frame, linked nowhere; null when memory runs out.
TextLine* NewLineRecord(ContentNode* content, TextFrame* frame);
// A new cleared line of kind 1 appended behind previous (or made the frame's first line when
// previous is null); null when memory runs out.
TextLine* CreateLine(ContentNode* content, TextFrame* frame, TextLine* previous);
// The last line of the frame's line list, null without lines.
TextLine* GetFrameLastLine(const TextFrame* frame);
uint32_t CountFrameLines(const TextFrame* frame);
// 1 when the two lines show the same thing at the same place (their start index may differ).
int16_t LinesEqual(const TextLine& a, const TextLine& b);
// The bounds with the offset added to the top.
EngineRect GetLineBounds(const TextLine& line);
// ORs the bits in; with NODEFLAG_REDRAW the line's area joins its frame's update area.
void MarkLine(TextLine* line, uint16_t flags, uint16_t stateBits);
// Rectangles of zero width or height are left out; both empty gives b.
void UnionRect(const EngineRect& a, const EngineRect& b, EngineRect& out);
void AddFrameUpdateArea(TextFrame* frame, const EngineRect& rect);
// Frees every line of the frame without collecting their areas; the frame has none after.
void FreeFrameLinesQuietly(TextFrame* frame);

}  // namespace textengine
