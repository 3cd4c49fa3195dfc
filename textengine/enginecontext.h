// One text layout's engine record: its frames, the table of its nodes by id, the change list
// and edit batches its edits return, the run selected for measuring with the per-code width
// cache, and the composition switch. The layout that owns it creates it with
// InitEngineContext and always ends it with DestroyEngineContext, which copes with parts
// that were never made.
#pragma once

#include <cstdint>

#include "textengine/enginenode.h"
#include "textengine/framerecords.h"
#include "textengine/textposition.h"

namespace graphics {
struct FontRecord;
}

namespace textengine {

class CTextLayout;
class CTextRun;
struct EditBatchEntry;
struct FrameChange;

inline constexpr uint16_t kChangeListCapacity = 10;
inline constexpr uint16_t kEditBatchCount = 4;
inline constexpr uint16_t kWidthCacheEntries = 256;
inline constexpr uint16_t kPositionsScratchBytes = 24;
inline constexpr uint16_t kInitialNodeCapacity = 100;
// A slot of the width cache not measured yet.
inline constexpr int32_t kUnmeasuredWidth = int32_t(0x80000001);

// What selecting a run for measuring fills in and all measuring code reads.
struct MeasuringFields {
  const graphics::FontRecord* font = nullptr;
  int32_t thousand = 1000;
  int32_t fontSize = 0;
  // The font size in thousandths, rounded.
  double emUnit = 0.0;
  // Tenths of a degree.
  int16_t slant = 0;
  // The hyphenation settings: the hyphen character, the switches and the language.
  uint16_t hyphenCharacter = '-';
  int16_t hyphenSwitches[7] = {2, 2, 2, 2, 4, 1, 1};
  int16_t language = 0;
  // From the run's paragraph record.
  int32_t leftMargin = 0;
  int32_t rightMargin = 0;
  int32_t firstIndent = 0;
  int16_t paragraphWord = 0;
  int16_t lineAlignment = 1;
  // Word spacing, letter spacing (added to every measured width), and a third.
  int32_t spacing[3] = {0, 0, 0};
  int32_t hyphenWidth = 0;
  // From the run's space width; code 32 measures with the second.
  int32_t spaceWidth[3] = {0, 0, 0};
  // Two heights, then the left and right overhangs.
  int32_t vertical[4] = {0, 0, 0, 0};
  int16_t pairKerning = 0;
};

struct EngineContext {
  CTextLayout* owner = nullptr;
  // The change list (changelist.h): the entries the current operation made, and room.
  FrameChange* changeList = nullptr;
  uint16_t changeCount = 0;
  uint16_t changeCapacity = 0;
  // The edit batch list (changelist.h): room for editBatchCount + 1 entries, the used ones
  // counted.
  EditBatchEntry* editBatch = nullptr;
  uint16_t editBatchCount = 0;
  int32_t editBatchUsed = 0;
  TextFrame* frames = nullptr;
  // The default value new frames take (SetFrameDefault).
  int32_t frameDefault = 0;
  // The node table (ids to nodes) and its working copy; the capacity is 32-bit so that the
  // largest 16-bit id still fits.
  EngineNodeHeader** nodeTable = nullptr;
  EngineNodeHeader** nodeTableWork = nullptr;
  uint32_t nodeCapacity = 0;
  CTextRun* currentRun = nullptr;
  MeasuringFields measuring;
  int32_t* widthCache = nullptr;
  int32_t* widthCacheWork = nullptr;
  // What cached advances are multiplied by; 1.0 after every selection of a run.
  double widthScale = 1.0;
  int16_t composition = 0;
  // The composition of one frame: the frame, how far its region is inset, and the narrowest
  // span a line may take.
  TextFrame* composingFrame = nullptr;
  int32_t regionInset = 0;
  int32_t minSpanWidth = 1;
  // The last paragraph id handed out; seeded from the clock on first use.
  uint32_t paragraphIdCounter = 0;
  uint8_t* positionsScratch = nullptr;
  uint8_t* positionsWork = nullptr;
  // A buffer the positions module may make: its line placement table.
  void* positionsBuffer = nullptr;
  // The selection record handed out to callers (they copy it; the next operation that hands
  // one out overwrites it), the drag selection and the one the screen showed before, and
  // the last point of the drag.
  TextSelection handedOut;
  TextSelection drag;
  TextSelection previousDrag;
  int32_t dragX = 0;
  int32_t dragY = 0;
  // When set, selections are highlighted by marking the codes of each line's span.
  SpanHighlightFn spanHighlighter = nullptr;
};

// Clears the record and stores the owner, then makes its parts (frame list, change list,
// width cache, positions scratch, edit batches); the first failure's code. The composition
// switch becomes 1 only when all were made.
int16_t InitEngineContext(EngineContext* context, CTextLayout* owner);
// Frees every part and every frame; 0.
int16_t DestroyEngineContext(EngineContext* context);
// Capacity 100, every slot null; -3 when memory runs out.
int16_t InitNodeTable(EngineContext* context);
// Stores the node in slot id, growing the table by exactly the shortfall first; 0 or -3.
int16_t RegisterNode(EngineContext* context, EngineNodeHeader* node, uint16_t id);
// The node in slot id, null beyond the table.
EngineNodeHeader* LookupNode(const EngineContext* context, uint32_t id);
void FreeNodeTable(EngineContext* context);

// Frees a frame's lines (without collecting their areas), the region it owns and the frame.
void FreeTextFrame(TextFrame* frame);
// Removes the frame from the context's frame list; 1, or 0 when it was not there.
int16_t UnlinkFrameFromContext(EngineContext* context, TextFrame* frame);

// Around the recomposition of one frame: the lines before, then the redraw marks and update
// areas of what changed. -3 when a snapshot block of 200 or more lines cannot be made (there
// is then no snapshot, and the whole frame is redrawn).
int16_t SnapshotFrameLines(EngineContext* context, TextFrame* frame);
int16_t InvalidateChangedLines(EngineContext* context, TextFrame* frame);

}  // namespace textengine
