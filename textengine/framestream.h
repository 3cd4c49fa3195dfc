// Composed texts as node streams. A frame is stored as its record (a stored node header and
// the frame's body), in region mode followed by its region record; the first frame of a chain
// then carries the chain's paragraphs, each a content record, its code records and its runs
// as pair records; an end marker closes the stream. Every value is big-endian. Links between
// nodes travel as node ids (the nodes are numbered before they are written), runs as the
// identifiers their owner names them by, and no address is written: the reader makes its own
// arrays and links.
//
// What a stream holds comes from drawing files: every count is checked against what the
// stream still holds before anything is allocated for it, and a frame is read whole or not
// at all.
#pragma once

#include <cstdint>

#include "textengine/enginecontext.h"
#include "textengine/nodestream.h"
#include "textengine/storednode.h"
#include "textengine/textcode.h"

namespace textengine {

// The stored sizes: the node header and the bodies behind it.
inline constexpr uint16_t kStoredFrameSize = 132;
inline constexpr uint16_t kStoredContentSize = 74;
inline constexpr uint16_t kCodeRecordSize = 4;
// A stored code capacity beyond count + this is cut down when read.
inline constexpr int32_t kStoredCodeSlack = 100;
// The kind under which a frame's default value goes to the owner's drawing stream.
inline constexpr int16_t kDefaultObjectKind = 5;

// Node headers: the header of the node (its links already turned into ids) with the value
// of its first field; 0, or -2 when it does not go out whole.
int16_t WriteNodeHeader(NodeStream& stream, const EngineNodeHeader& node, uint32_t firstField);
// 0; -2 when fewer than 30 bytes come; -5 when they are no valid node header.
int16_t ReadNodeHeader(NodeStream& stream, StoredNodeHeader& out);
// The header of kind 0 that ends a stream; 0 or -2.
int16_t WriteNodeEndMarker(NodeStream& stream);

// Code records: type and flags, then the value only for the adjustments 23 and 24 (the
// other values are widths, measured again after reading). 0, -3 for a null array, -2.
int16_t WriteCodes(NodeStream& stream, const TextCode* codes, int32_t count);
// count records into a new ended array that replaces codes, of capacity entries but at
// most count + 100; the working flags (0x0033) are cleared. -2 unless 0 <= count <
// capacity and count records of at least 4 bytes are within what the stream still holds
// (both before anything is allocated), or when the stream runs short; -3. On failure the
// array is left as it was.
[[nodiscard]] int16_t ReadCodes(NodeStream& stream, TextCode*& codes, int32_t count,
                                int32_t& capacity);

// A paragraph: its content record (the first line as 0, the arrays as 0), its codes and its
// runs. 0, -2, or -7 when its runs cannot be named.
int16_t WriteContentNode(NodeStream& stream, const ContentNode* node, const RunNaming& naming);
// The paragraph behind a stored header of kind 2, with its own arrays, its runs resolved,
// no line and no links, flagged unmeasured and changed; null with *error -2 (a record that
// cannot be read or cannot be sound: no runs, a run that names nothing at code 0) or -3.
[[nodiscard]] ContentNode* RestoreContentNode(EngineContext* context,
                                              const StoredNodeHeader& stored, NodeStream& stream,
                                              const RunNaming& naming, int16_t* error);
// Reads the next stored node and restores it by its kind: a paragraph comes out in node;
// a line is not restored (composition makes lines again) and gives null, as does the
// spare kind. 1 at the end marker; 0; -2, -3, or -5 for a header that is not valid or
// the header of a frame.
[[nodiscard]] int16_t RestoreNodeByKind(EngineContext* context, NodeStream& stream,
                                        const RunNaming& naming, ContentNode** node);

// The owner's writer of a frame's default value: it writes the object the value stands for
// (kind 5) into its drawing stream and answers the reference stored in its place.
using DefaultObjectWriterFn = uint32_t (*)(int16_t kind, int32_t value, uintptr_t user);

// Stores the frame (above); naming names the runs and its user value goes to writeDefault
// (null: the default value is stored as it is). -4 for a frame the context does not know;
// else 0, -2, or the first failing code.
int16_t WriteTextFrame(EngineContext* context, const TextFrame* frame, NodeStream& stream,
                       const RunNaming& naming, DefaultObjectWriterFn writeDefault = nullptr);
// Reads a frame into the context under the caller's frame id: its mode (one of 0, 1, 4,
// 0x10, 0x20, 0x30; any other stored mode becomes 0), sizes, bounds, areas and values as
// stored; in region mode its region; no lines, and in shape mode no region (the outline's
// points are not stored). The paragraphs that follow become its content, which the stored
// content id must name; a frame whose stored predecessor is the last frame of a chain of
// the context joins that chain and shares its content. The frame is flagged for
// composition and heads the context's frame list. 0; -2, -3 or -5, with nothing kept.
[[nodiscard]] int16_t ReadTextFrame(EngineContext* context, TextFrame** out, uintptr_t frameId,
                                    NodeStream& stream, const RunNaming& naming);

}  // namespace textengine
