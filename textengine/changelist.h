// The change list every changing operation on a text hands back: one entry per frame whose
// display changed, with its size, its text bounds and the areas to repaint, ended by an entry
// without a frame. The text layer repaints and resizes its objects from it. The list lives in
// the context and is valid until the next operation.
#pragma once

#include <cstdint>

#include "textengine/framerecords.h"

namespace textengine {

class CTextRun;
struct ContentNode;
struct EngineContext;

// What typed input adds for the caret's frame: the lines the edit touched (1-based) and their
// united area.
struct ChangeExtra {
  int16_t firstLine = 0;
  int16_t lastLine = 0;
  EngineRect area;
};

struct FrameChange {
  // Null ends the list.
  TextFrame* frame = nullptr;
  uintptr_t frameId = 0;
  int32_t width = 0;
  int32_t height = 0;
  EngineRect textBounds;
  // Removed and moved lines.
  EngineRect updateArea;
  // The frame's second area with the lines marked for redraw.
  EngineRect newArea;
  // 1 when text overflows the frame.
  int16_t continues = 0;
  int16_t extraPresent = 0;
  ChangeExtra extra;
};

inline constexpr uint16_t kChangeListGrowth = 10;

// Room for kChangeListCapacity entries, all cleared; 0 or -3.
int16_t InitChangeList(EngineContext* context);
void FreeChangeList(EngineContext* context);
// Starts the list of a new operation: no entries, terminated at 0.
void ResetChangeList(EngineContext* context);
// Writes entry n from the frame (its text bounds recomputed and stored in it first) or, for
// null, the terminator at n, and clears the frame and id of entry n + 1; the list grows by 10
// entries while n + 1 reaches its capacity. 0, or -3 when it cannot grow (the list is then
// terminated within what it holds).
[[nodiscard]] int16_t AddChangedFrame(EngineContext* context, TextFrame* frame, uint16_t n);
// Enters the frame at the context's next change index and counts it; a frame the list has
// already is entered anew in its place (the lines marked in both times kept). 0 or -3.
[[nodiscard]] int16_t AppendChangedFrame(EngineContext* context, TextFrame* frame);
// Writes the terminator at the context's next change index.
[[nodiscard]] int16_t TerminateChangeList(EngineContext* context);
// 1 when the frame already has an entry in the current list.
int16_t IsFrameInChangeList(const EngineContext* context, const TextFrame* frame);
// Copies the extra into the entry whose frame id is the frame's and marks it present; 0, or 1
// when no entry matches.
int16_t SetChangeExtra(EngineContext* context, const TextFrame* frame, const ChangeExtra& extra);

// Restyling ranges: entries in paragraph order; an entry's range runs from its start to the
// start of the following entry (to the paragraph's end for the last), and entries without a
// style only end the range before them.
struct EditBatchEntry {
  // The text: its first paragraph.
  ContentNode* text = nullptr;
  int32_t reserved = 0;
  int32_t paragraphNumber = 0;
  int32_t start = 0;
  CTextRun* style = nullptr;
};

inline constexpr uint16_t kEditBatchGrowth = 4;

// Room for kEditBatchCount + 1 entries, none used; 0 or -3.
int16_t InitEditBatch(EngineContext* context);
// Frees the entries; the capacity count goes back to kEditBatchCount.
void FreeEditBatch(EngineContext* context);
// No entries used, every field cleared.
void ResetEditBatch(EngineContext* context);
// Adds an entry, growing the list by 4 entries when it is full; 0 or -3.
[[nodiscard]] int16_t AddBatchEntry(EngineContext* context, ContentNode* text,
                                    int32_t paragraphNumber, int32_t start, CTextRun* style);

}  // namespace textengine
