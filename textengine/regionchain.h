// The paragraphs of a text form a chain of content nodes linked by their headers. These are
// the operations on such chains (building a text's paragraphs from characters, handing them
// back as characters, freeing, walking and flagging them), finding frames by the caller's id,
// and the driver that composes a text through the frames of its chain, shaped or not: it
// measures and composes every paragraph that needs it, lets composition run on from frame to
// frame, and enters the frames whose display changed in the change list.
#pragma once

#include <cstdint>

#include "textengine/linefit.h"
#include "textengine/nodestream.h"
#include "textengine/textcode.h"

namespace textengine {

class CTextRun;
struct ContentDescription;
struct DescriptionBuilder;
struct EngineContext;
struct TextFrame;

// Builds the paragraphs of a text from the source until it ends (each paragraph ends at a
// character 18), the first taking run as its style, numbered 0, 1, 2 ... and left with their
// widths unmeasured. 0; -3 when a paragraph cannot be created (*first then holds the
// paragraphs read so far, which the caller owns); or the code builder's error (the chain is
// freed and *first is null).
[[nodiscard]] int16_t BuildParagraphChain(EngineContext* context, ContentNode** first,
                                          CTextRun* run, CCharacterSource& source);
// Hands every paragraph's codes to the sink as characters with their runs, each paragraph
// ended by an 18; 0 or the sink's first error.
[[nodiscard]] int16_t DescribeParagraphChain(EngineContext* context, CCharacterSink& sink,
                                             const ContentNode* first);
// The same into a content description the builder makes (its buffers stay the builder's
// until FreeContentDescription); 0, or -3 / -7 with *out cleared.
[[nodiscard]] int16_t DescribeParagraphChain(EngineContext* context, DescriptionBuilder& builder,
                                             ContentDescription* out, const ContentNode* first);
// Writes every paragraph of the chain from first on as its stored record, its runs named
// through naming; 0 or the first error.
[[nodiscard]] int16_t WriteEachParagraph(EngineContext* context, NodeStream& stream,
                                         const RunNaming& naming, const ContentNode* first);
// Frees every paragraph of the chain from first on, after forgetting the context's selections
// in the chain; 0.
int16_t FreeParagraphChain(EngineContext* context, ContentNode* first);

// Walks along header links.
inline EngineNodeHeader* FirstNodeOfChain(EngineNodeHeader* node) {
  return GetFirstNode(node);
}
inline EngineNodeHeader* LastNodeOfChain(EngineNodeHeader* node) {
  return GetLastNode(node);
}
// a when a is p or reached from p by previous links, else p; a null p gives a.
EngineNodeHeader* FindNodeBackwards(EngineNodeHeader* p, EngineNodeHeader* a);
// 1 when node is first or reached from it by next links, else 0.
int16_t ChainContainsNode(const EngineNodeHeader* first, const EngineNodeHeader* node);
// ORs a into the flag word and b into the state word of every node from first on; 0.
int16_t SetChainFlags(EngineNodeHeader* first, uint16_t a, uint16_t b);
// The node n steps along the next links; null for a negative n or a short chain.
EngineNodeHeader* GetNthNode(EngineNodeHeader* first, int32_t n);

// The first frame of the context whose id is id: 0 and *out, or -1 (and null) when none.
int16_t FindFrameById(const EngineContext* context, uintptr_t id, TextFrame** out);
// Every frame with the id gets the content in its whole chain; 0.
int16_t SetContentOfFramesWithId(EngineContext* context, uintptr_t id, ContentNode* content);

// Composes the text of the chain whose head is frame, from paragraph on (null: the chain's
// first paragraph), measuring and composing every paragraph that needs it and letting
// composition run on through the frames; frames behind the text's last line lose their
// lines. With composition switched off the frame is only flagged to be composed. The frames
// whose display changed are entered in the change list, which is then closed. 0, or the
// composer's or the change list's error.
[[nodiscard]] int16_t ComposeRegionText(EngineContext* context, TextFrame* frame,
                                        ContentNode* paragraph);
// Flags next changed unless its first line sits in the same frame right below the end of
// paragraph, where composing would put it (the last baseline plus the paragraph spacings).
void MarkNextParagraphIfMoved(EngineContext* context, ContentNode* paragraph, ContentNode* next);
// When previous was not composed in this pass and starts in an earlier frame than current, the
// composition steps back: previous is recomposed from the top of the frame after the one it starts
// in, and the walk goes on from there (current, previous, next and frame move back one paragraph).
// 1 after stepping back, else 0.
int16_t ResumeInPreviousFrame(EngineContext* context, ContentNode** current, ContentNode** previous,
                              ContentNode** next, TextFrame** frame, CompositionState* state);
// Enters every frame of the chain flagged as having an update area in the change list (the
// flag is cleared), then closes the list; 0 or the change list's error.
[[nodiscard]] int16_t RegisterChangedFrames(EngineContext* context, TextFrame* frame);

}  // namespace textengine
