// The operations through which the text layer changes an engine text: deleting, linking,
// copying, resizing and re-moding frames, putting text into them, restyling ranges, and
// switching composition off and on. Every operation recomposes the chains it changed (or,
// with composition switched off, only marks them) and hands back the change list of the
// context: one entry per frame whose display changed, ended by an entry without a frame.
//
// Frames handed in must be the context's: unknown frames are refused with -4 before anything
// changes.
#pragma once

#include <cstdint>

#include "textengine/changelist.h"
#include "textengine/textcode.h"

namespace textengine {

struct BandRegion;
struct EngineContext;
struct TextFrame;

// The chain of the frame recomposed from its first changed paragraph (only the frame marked
// while composition is switched off). 0 or the composer's result.
int16_t ComposeOrMarkDirty(EngineContext* context, TextFrame* frame);

// Frees the lines of the frame's chain (their areas to repaint), releases the chain's text and
// reports every frame that had lines.
int16_t ClearFrameText(EngineContext* context, TextFrame* frame, FrameChange** out);
// Appends the paragraphs behind the chain's last paragraph (or makes them its text) and
// composes; the paragraphs belong to the chain from then on.
int16_t AppendContent(EngineContext* context, TextFrame* frame, ContentNode* paragraphs,
                      FrameChange** out);
// Builds paragraphs from the source and appends them as AppendContent does.
int16_t AppendStyledText(EngineContext* context, TextFrame* frame, CCharacterSource& source,
                         FrameChange** out);
// Rebuilds the chain's paragraphs from the source and composes; -5 for a chain without text.
int16_t SetStyledText(EngineContext* context, TextFrame* frame, CCharacterSource& source,
                      FrameChange** out);
// Refuses (-5) the only frame of a chain when it holds text; otherwise the frame leaves its
// chain and the context, and the rest of the chain is renumbered and composed.
int16_t DeleteTextFrame(EngineContext* context, TextFrame* frame, FrameChange** out);
// Links b's chain behind a: -5 when b is not the first of its chain or is in a's chain
// already. The two texts become one (b's paragraphs behind a's); with compose the chain is
// composed from a.
int16_t LinkFrames(EngineContext* context, TextFrame* a, TextFrame* b, bool compose,
                   FrameChange** out);
// A new frame of the same size, mode (a band region's becomes fixed) and vertical alignment,
// holding copies of the text the frame shows (the whole text when it is the first of its
// chain and shows none); it is marked for composition. -3 (and no frame) when memory runs
// out.
int16_t CopyFrame(EngineContext* context, TextFrame* frame, uintptr_t frameId, TextFrame** out);
// For a frame in a chain, deletes the codes its lines show (paragraphs it showed whole go);
// a single frame gives up its text; then DeleteTextFrame.
int16_t DeleteFrameWithText(EngineContext* context, TextFrame* frame, FrameChange** out);
// Takes the frame out of its chain with no text of its own, composes the rest, and reports the
// frame.
int16_t DetachFrame(EngineContext* context, TextFrame* frame, FrameChange** out);
// LinkFrames, and when both brought text, a's last paragraph and b's first become one; then
// composes from a.
int16_t LinkFramesJoiningText(EngineContext* context, TextFrame* a, TextFrame* b,
                              FrameChange** out);
// A shaped frame (mode 1 or 4) becomes a fixed one and is composed; others are left alone.
int16_t ClearFrameRegion(EngineContext* context, TextFrame* frame, FrameChange** out);
// The frame takes a copy of the region (mode 4) and is composed; -5 for no region, -3 when
// the copy cannot be made (the frame is then fixed).
int16_t SetFrameRegion(EngineContext* context, TextFrame* frame, const BandRegion* region,
                       FrameChange** out);
// Resizes by the frame's mode: fixed frames compose when the size changed, shaped ones only
// store it; auto-sized frames store the sides that are not automatic, compose when they
// changed, and are reported by themselves when the composed size differs from the given one.
int16_t SetFrameSizeOp(EngineContext* context, TextFrame* frame, int32_t width, int32_t height,
                       FrameChange** out);
// Switches automatic width (height) on or off, composes, and reports the frame by itself when
// composition made no entry.
int16_t SetAutoWidth(EngineContext* context, TextFrame* frame, bool on, FrameChange** out);
int16_t SetAutoHeight(EngineContext* context, TextFrame* frame, bool on, FrameChange** out);

// Restyles the ranges of the context's edit batch list and composes from the first changed
// paragraph.
int16_t ApplyEditBatch(EngineContext* context, FrameChange** out);

// Frees the node table of a restore and composes what the restore marked.
int16_t FinishRestore(EngineContext* context, FrameChange** out);
// Composes every chain with a frame marked for composition and clears the marks.
int16_t ComposeAllDirty(EngineContext* context, FrameChange** out);
// Until EnableComposition, composing a chain only marks it. 0.
int16_t DisableComposition(EngineContext* context);
// Switches composition on and composes every marked chain; frames whose vertical alignment
// alone changed have their lines placed anew and are reported.
int16_t EnableComposition(EngineContext* context, FrameChange** out);

}  // namespace textengine
