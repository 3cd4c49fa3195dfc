/*
 * Writes a text frame with its paragraphs to a node stream and rebuilds them from one.
 * WriteTextFrame emits the frame record, a region record in region mode, the paragraphs if the
 * frame heads its chain, and an end marker; ReadTextFrame takes them in that order, looping over
 * RestoreNodeByKind until the marker. Code and run lists carry no terminator of their own, so a
 * reader must consume exactly the bytes its writer put out. What is read stays locally owned until
 * all of it has passed; only then does it enter the context's node table, frame list and chain.
 */
#include "textengine/framestream.h"

#include <algorithm>
#include <memory>
#include <new>
#include <vector>

#include "foundation/byteorder.h"
#include "textengine/bandregion.h"
#include "textengine/coderuns.h"
#include "textengine/enginepool.h"
#include "textengine/engineresult.h"
#include "textengine/regionchain.h"
#include "textengine/textframe.h"

namespace textengine {

using foundation::Be16;
using foundation::Be32;
using foundation::PutBe16;
using foundation::PutBe32;

namespace {

// 132 less the 30 header bytes leaves 102, which the last field, four bytes at offset 98, fills
// exactly. Readers take this fixed amount, so changing the size shifts everything behind the
// record.
constexpr uint16_t kFrameBodySize = kStoredFrameSize - kStoredNodeHeaderSize;
// 74 less 30 leaves 44 bytes; the paragraph number at offset 40 is the last field.
constexpr uint16_t kContentBodySize = kStoredContentSize - kStoredNodeHeaderSize;
// What a read frame keeps of its stored flags: a working region is never attached to it.
constexpr uint16_t kKeptFrameFlags =
    uint16_t(NODEFLAG_CHANGED) | uint16_t(FRAMEFLAG_VALIGN_CHANGED) | uint16_t(NODEFLAG_REDRAW);
// Codes are written through a buffer of this many bytes.
constexpr size_t kCodeBufferSize = 4096;
// A source that cannot say what it holds gets code arrays grown as records arrive.
constexpr int32_t kUnknownSourceCodeStep = 1024;

// Writes the stored header and the body behind it in one transfer.
int16_t WriteRecord(NodeStream& stream, EngineNodeHeader node, uint32_t firstField, uint8_t* record,
                    uint16_t total) {
  // The node came in by value, so turning its links into ids leaves the live chain intact.
  NodeLinksToIds(&node);
  EncodeStoredNodeHeader(node, firstField, record);
  // The stored size is the record's, not the size of the live node.
  PutBe16(record + 8, total);
  // A short write is an error, and nothing already written is taken back: after a failure the
  // stream holds a partial record.
  return StreamWrite(stream, record, total) == total ? ENGINE_OK : ENGINE_STREAM;
}

// Takes 16 bytes in the order GetRect reads them. Negative values survive the unsigned form: -1
// travels as 0xFFFFFFFF and comes back as -1.
void PutRect(uint8_t* p, const EngineRect& r) {
  PutBe32(p, uint32_t(r.left));
  PutBe32(p + 4, uint32_t(r.top));
  PutBe32(p + 8, uint32_t(r.width));
  PutBe32(p + 12, uint32_t(r.height));
}

EngineRect GetRect(const uint8_t* p) {
  return EngineRect{int32_t(Be32(p)), int32_t(Be32(p + 4)), int32_t(Be32(p + 8)),
                    int32_t(Be32(p + 12))};
}

// Compares the whole value, not only the kind bits, so a listed mode with any further bit set is
// not accepted.
bool IsStoredMode(uint16_t mode) {
  switch (mode) {
    case FRAME_FIXED:
    case FRAME_SHAPE:
    case FRAME_REGION:
    case FRAME_AUTO_HEIGHT:
    case FRAME_AUTO_WIDTH:
    case FRAME_AUTO_SIZE:
      return true;
    default:
      return false;
  }
}

// The region goes first because the node that refers to it is cleared next. ReadTextFrame calls
// this only while the frame is in neither a chain nor the context's frame list.
void FreeFrameBlock(TextFrame* frame) {
  if (!frame) return;
  ReleaseFrameRegion(frame);
  ClearEngineNode(&frame->header, kFrameNodeSize);
  FreeEngineBlock(frame);
}

// Goes by the vector, not by the node links, so each paragraph read is freed exactly once however
// far the linking had got.
void FreeParagraphs(EngineContext* context, const std::vector<ContentNode*>& paragraphs) {
  for (ContentNode* node : paragraphs) FreeContentNode(context, node);
}

}  // namespace

int16_t WriteNodeHeader(NodeStream& stream, const EngineNodeHeader& node, uint32_t firstField) {
  uint8_t record[kStoredNodeHeaderSize];
  return WriteRecord(stream, node, firstField, record, kStoredNodeHeaderSize);
}

int16_t ReadNodeHeader(NodeStream& stream, StoredNodeHeader& out) {
  uint8_t bytes[kStoredNodeHeaderSize];
  // A short read is told apart from a bad header: it gives ENGINE_STREAM here, while the decoder's
  // own code is passed on below.
  if (StreamRead(stream, bytes, kStoredNodeHeaderSize) != kStoredNodeHeaderSize)
    return ENGINE_STREAM;
  return DecodeStoredNodeHeader(bytes, sizeof bytes, out);
}

int16_t WriteNodeEndMarker(NodeStream& stream) {
  uint8_t bytes[kStoredNodeHeaderSize];
  EncodeNodeEndMarker(bytes);
  return StreamWrite(stream, bytes, kStoredNodeHeaderSize) == kStoredNodeHeaderSize ? ENGINE_OK
                                                                                    : ENGINE_STREAM;
}

int16_t WriteCodes(NodeStream& stream, const TextCode* codes, int32_t count) {
  // A null array is refused even when count is 0; an existing array with count 0 succeeds and
  // writes nothing.
  if (!codes) return ENGINE_NO_MEMORY;
  uint8_t buffer[kCodeBufferSize];
  size_t used = 0;
  for (int32_t i = 0; i < count; ++i) {
    const TextCode& code = codes[i];
    PutBe16(buffer + used, code.type);
    PutBe16(buffer + used + 2, code.flags);
    used += kCodeRecordSize;
    if (IsAdjustmentCode(code.type)) {
      PutBe32(buffer + used, uint32_t(code.value));
      used += 4;
    }
    // A record takes at most 8 bytes, so the buffer is flushed once fewer than 8 are free, and
    // after the last code. With plain 4-byte records that happens at 1023 of them: 4092 + 8
    // exceeds 4096.
    if (used + 8 > sizeof buffer || i + 1 == count) {
      if (StreamWrite(stream, buffer, uint16_t(used)) != used) return ENGINE_STREAM;
      used = 0;
    }
  }
  return ENGINE_OK;
}

int16_t ReadCodes(NodeStream& stream, TextCode*& codes, int32_t count, int32_t& capacity) {
  // Capacity must exceed count because the end code takes one entry behind the last record.
  if (count < 0 || capacity <= count) return ENGINE_STREAM;
  // Four bytes is the least a record can take, so this bounds count before allocation. Adjustment
  // values are extra and are caught by the reads below.
  if (uint64_t(count) * kCodeRecordSize > StreamRemaining(stream)) return ENGINE_STREAM;
  // Always greater than count, so the end code fits. Count 10 with a stored capacity of 5000 asks
  // for 110 entries.
  const int32_t wanted = int32_t(std::min<int64_t>(capacity, int64_t(count) + kStoredCodeSlack));
  // What a source that cannot tell its size claims is only believed as records arrive.
  const int32_t first = stream.remaining ? wanted : std::min(wanted, kUnknownSourceCodeStep);
  TextCode* fresh = nullptr;
  int32_t made = 0;
  if (GrowCodeArray(fresh, made, first) != ENGINE_OK) return ENGINE_NO_MEMORY;
  std::unique_ptr<TextCode[], EngineBlockDeleter> owned(fresh);
  for (int32_t i = 0; i < count; ++i) {
    // Grows while one entry is still free for the end code. Each step asks for as many entries
    // again, up to wanted: 1024, 2048, 4096, then 5000 for a wanted size of 5000.
    if (i + 1 >= made) {
      TextCode* grown = owned.release();
      const int16_t r = GrowCodeArray(grown, made, std::min(made, wanted - made));
      // Ownership is taken back before the result is looked at, so a failed growth still frees the
      // array.
      owned.reset(grown);
      if (r != ENGINE_OK) return ENGINE_NO_MEMORY;
    }
    uint8_t bytes[8];
    if (StreamRead(stream, bytes, kCodeRecordSize) != kCodeRecordSize) return ENGINE_STREAM;
    TextCode code;
    code.type = Be16(bytes);
    // The working flags belong to the session that wrote the codes and are dropped here.
    code.flags = uint16_t(Be16(bytes + 2) & ~CODEFLAG_WORKING);
    if (IsAdjustmentCode(code.type)) {
      if (StreamRead(stream, bytes + 4, 4) != 4) return ENGINE_STREAM;
      code.value = int32_t(Be32(bytes + 4));
    }
    owned[size_t(i)] = code;
  }
  SetEndCode(&owned[size_t(count)]);
  // The caller's array is replaced only now that every record has been read; the earlier returns
  // leave both it and capacity untouched.
  FreeEngineBlock(codes);
  codes = owned.release();
  capacity = made;
  return ENGINE_OK;
}

int16_t WriteContentNode(NodeStream& stream, const ContentNode* node, const RunNaming& naming) {
  if (!node) return ENGINE_MISSING;
  // Checked before the first byte goes out, because the runs written last cannot be stored without
  // a way to name them.
  if (!naming.identify) return ENGINE_INVALID;
  uint8_t record[kStoredContentSize] = {};
  uint8_t* body = record + kStoredNodeHeaderSize;
  // The first line and the array addresses mean nothing in a file: 0.
  PutBe32(body + 4, uint32_t(node->runCount));
  PutBe32(body + 8, uint32_t(node->runCapacity));
  PutBe32(body + 16, uint32_t(node->codeCount));
  PutBe32(body + 20, uint32_t(node->codeCapacity));
  PutBe32(body + 28, uint32_t(node->spare[0]));
  PutBe32(body + 32, uint32_t(node->spare[1]));
  PutBe32(body + 36, node->paragraphId);
  PutBe32(body + 40, uint32_t(node->paragraphNumber));
  EngineNodeHeader header = node->header;
  // Cleared in the copy only; the live node keeps its count.
  header.attachCount = 0;
  if (WriteRecord(stream, header, uint32_t(node->firstField), record, kStoredContentSize) !=
      ENGINE_OK) {
    return ENGINE_STREAM;
  }
  // Codes come before runs, the order in which RestoreContentNode reads them.
  if (int16_t r = WriteCodes(stream, node->codes, node->codeCount); r != ENGINE_OK) return r;
  return WriteCodeRuns(stream, node->runs, node->runCount, naming);
}

ContentNode* RestoreContentNode(EngineContext* context, const StoredNodeHeader& stored,
                                NodeStream& stream, const RunNaming& naming, int16_t* error) {
  int16_t ignored = 0;
  int16_t& result = error ? *error : ignored;
  // Set up front so that the early returns report a stream error; only other outcomes overwrite
  // it.
  result = ENGINE_STREAM;
  if (stored.kind != NODE_CONTENT) return nullptr;
  uint8_t body[kContentBodySize];
  if (StreamRead(stream, body, kContentBodySize) != kContentBodySize) return nullptr;
  void* block = AllocEngineBlock(kContentNodeSize);
  if (!block) {
    result = ENGINE_NO_MEMORY;
    return nullptr;
  }
  auto* node = new (block) ContentNode{};
  // At this point the node owns no arrays, so freeing the plain block is enough. Later failures go
  // through FreeContentNode.
  if (RestoreNodeHeader(stored, node->header) != ENGINE_OK) {
    FreeEngineBlock(block);
    return nullptr;
  }
  // The stored links are ids, and the reader links what it restores itself.
  node->header.next = nullptr;
  node->header.prev = nullptr;
  node->header.size = kContentNodeSize;
  node->firstField = int32_t(stored.firstField);
  // The stored run capacity at offset 8 is not used: ReadCodeRuns sets the node's capacity itself.
  const auto runCount = int32_t(Be32(body + 4));
  const auto codeCount = int32_t(Be32(body + 16));
  int32_t codeCapacity = int32_t(Be32(body + 20));
  node->spare[0] = int32_t(Be32(body + 28));
  node->spare[1] = int32_t(Be32(body + 32));
  node->paragraphId = Be32(body + 36);
  node->paragraphNumber = int32_t(Be32(body + 40));
  int16_t r = ReadCodes(stream, node->codes, codeCount, codeCapacity);
  if (r == ENGINE_OK) {
    // Count and capacity are set only after ReadCodes succeeds, so they never describe an array
    // that was not read.
    node->codeCount = codeCount;
    node->codeCapacity = codeCapacity;
    // Every paragraph has a run from code 0 on.
    r = runCount < 1
            ? int16_t(ENGINE_STREAM)
            : ReadCodeRuns(stream, node->runs, node->runCount, node->runCapacity, runCount);
  }
  // Naming turns the stored identifiers back into the owner's runs, which needs the complete run
  // array.
  if (r == ENGINE_OK) r = ResolveCodeRuns(node->runs, node->runCount, naming);
  if (r != ENGINE_OK) {
    FreeContentNode(context, node);
    result = r;
    return nullptr;
  }
  node->header.flags |= CONTENTFLAG_UNMEASURED | NODEFLAG_CHANGED;
  result = ENGINE_OK;
  return node;
}

// A result of 1 means the end marker. ENGINE_OK with a null node means a kind that is passed over,
// so callers must test the node as well as the result.
int16_t RestoreNodeByKind(EngineContext* context, NodeStream& stream, const RunNaming& naming,
                          ContentNode** node) {
  if (node) *node = nullptr;
  StoredNodeHeader stored;
  if (int16_t r = ReadNodeHeader(stream, stored); r != ENGINE_OK) return r;
  switch (stored.kind) {
    case NODE_END:
      return 1;
    case NODE_CONTENT: {
      int16_t error = ENGINE_OK;
      ContentNode* restored = RestoreContentNode(context, stored, stream, naming, &error);
      if (!restored) return error;
      if (node) {
        *node = restored;
      } else {
        // Without a place to put it, the paragraph is still read in full, which moves the stream
        // on to the next header, and is then freed.
        FreeContentNode(context, restored);
      }
      return ENGINE_OK;
    }
    case NODE_FRAME:
      // A frame's body would be read as the next header.
      return ENGINE_MISSING;
    default:
      // Lines are composed again; the spare kind has no body.
      return ENGINE_OK;
  }
}

int16_t WriteTextFrame(EngineContext* context, const TextFrame* frame, NodeStream& stream,
                       const RunNaming& naming, DefaultObjectWriterFn writeDefault) {
  // Comes first because the frame pointer may be stale: its fields are read only once the context
  // is known to hold it.
  if (!FindTextFrame(context, frame)) return ENGINE_BAD_HANDLE;
  const bool regionMode = (frame->mode & FRAME_KIND_BITS) == FRAME_REGION;
  const bool chainHead = !frame->header.prev;
  // Refused before anything is written, since the paragraphs that follow could not name their
  // runs.
  if (chainHead && frame->content && !naming.identify) return ENGINE_INVALID;

  uint8_t record[kStoredFrameSize] = {};
  uint8_t* body = record + kStoredNodeHeaderSize;
  PutBe16(body, uint16_t(frame->field3));
  PutBe16(body + 2, uint16_t(frame->field1));
  PutBe32(body + 4, uint32_t(frame->field0));
  PutBe32(body + 8, uint32_t(frame->width));
  PutBe32(body + 12, uint32_t(frame->height));
  PutRect(body + 16, frame->textBounds);
  PutBe32(body + 32, uint32_t(frame->regionParameter));
  // The region travels as its own record, and addresses are not written: the region
  // reference, the first line and the frame id (the caller's) are 0.
  PutBe16(body + 40, frame->modeWord);
  PutBe16(body + 42, frame->mode);
  PutRect(body + 44, frame->updateArea);
  PutRect(body + 60, frame->secondArea);
  // Every frame with content stores the id of its first paragraph, though only the chain's first
  // frame writes the paragraphs. ReadTextFrame compares this id with the first paragraph it reads.
  PutBe32(body + 76, frame->content ? GetNodeId(&frame->content->header) : 0);
  // The callback runs before the frame record is written, because the reference it answers is part
  // of that record.
  const uint32_t stored = writeDefault
                              ? writeDefault(kDefaultObjectKind, frame->defaultValue, naming.user)
                              : uint32_t(frame->defaultValue);
  PutBe32(body + 84, stored);
  PutBe32(body + 92, uint32_t(frame->chainIndex));
  PutBe16(body + 96, uint16_t(frame->carried));
  PutBe32(body + 98, uint32_t(frame->verticalAlignment));
  EngineNodeHeader header = frame->header;
  header.attachCount = 0;
  // The next frame of the context's list is the first field: not stored.
  if (WriteRecord(stream, header, 0, record, kStoredFrameSize) != ENGINE_OK) return ENGINE_STREAM;

  if (regionMode) {
    if (int16_t r = WriteBandRegion(stream, static_cast<const BandRegion*>(frame->region));
        r != ENGINE_OK) {
      return r;
    }
  }
  if (chainHead) {
    if (int16_t r = WriteEachParagraph(context, stream, naming, frame->content); r != ENGINE_OK)
      return r;
  }
  return WriteNodeEndMarker(stream);
}

int16_t ReadTextFrame(EngineContext* context, TextFrame** out, uintptr_t frameId,
                      NodeStream& stream, const RunNaming& naming) {
  if (!context || !out) return ENGINE_INVALID;
  *out = nullptr;
  StoredNodeHeader stored;
  if (int16_t r = ReadNodeHeader(stream, stored); r != ENGINE_OK) return r;
  if (stored.kind != NODE_FRAME) return ENGINE_MISSING;
  uint8_t body[kFrameBodySize];
  if (StreamRead(stream, body, kFrameBodySize) != kFrameBodySize) return ENGINE_STREAM;

  void* block = AllocEngineBlock(kFrameNodeSize);
  if (!block) return ENGINE_NO_MEMORY;
  auto* frame = new (block) TextFrame{};
  std::vector<ContentNode*> paragraphs;
  // Until the frame is whole, a failure frees what was read.
  const auto fail = [&](int16_t code) {
    FreeParagraphs(context, paragraphs);
    FreeFrameBlock(frame);
    return code;
  };
  if (RestoreNodeHeader(stored, frame->header) != ENGINE_OK) return fail(ENGINE_MISSING);
  // Live values of the writing session (links, list, lines, region, working state) are not
  // taken from the file.
  frame->header.next = nullptr;
  frame->header.prev = nullptr;
  frame->header.size = kFrameNodeSize;
  frame->header.attachCount = 0;
  frame->header.flags = uint16_t((stored.flags & kKeptFrameFlags) | FRAMEFLAG_COMPOSE);
  frame->field3 = int16_t(Be16(body));
  frame->field1 = int16_t(Be16(body + 2));
  frame->field0 = int32_t(Be32(body + 4));
  frame->width = int32_t(Be32(body + 8));
  frame->height = int32_t(Be32(body + 12));
  frame->textBounds = GetRect(body + 16);
  frame->regionParameter = int32_t(Be32(body + 32));
  frame->modeWord = Be16(body + 40);
  frame->mode = Be16(body + 42);
  // An unlisted mode becomes fixed and its mode word is dropped with it, so no region is read for
  // such a frame.
  if (!IsStoredMode(frame->mode)) {
    frame->mode = FRAME_FIXED;
    frame->modeWord = 0;
  }
  frame->updateArea = GetRect(body + 44);
  frame->secondArea = GetRect(body + 60);
  const uint32_t contentId = Be32(body + 76);
  frame->defaultValue = int32_t(Be32(body + 84));
  frame->frameId = frameId;
  frame->chainIndex = int32_t(Be32(body + 92));
  frame->carried = int16_t(Be16(body + 96));
  frame->verticalAlignment = int32_t(Be32(body + 98));

  if (frame->mode == FRAME_REGION) {
    int16_t error = ENGINE_STREAM;
    frame->region = ReadBandRegion(stream, &error);
    // Errors other than lack of memory are reported as a stream error.
    if (!frame->region) return fail(error == ENGINE_NO_MEMORY ? error : int16_t(ENGINE_STREAM));
  }
  for (;;) {
    ContentNode* node = nullptr;
    const int16_t r = RestoreNodeByKind(context, stream, naming, &node);
    if (r == 1) break;
    if (r != ENGINE_OK) return fail(r);
    // A node that is passed over leaves the result at ENGINE_OK; the loop goes on with the next
    // header.
    if (!node) continue;
    if (!paragraphs.empty()) {
      // Paragraphs are written in the order of their chain.
      SetNodeNext(&paragraphs.back()->header, &node->header);
      SetNodePrev(&node->header, &paragraphs.back()->header);
    }
    paragraphs.push_back(node);
  }

  // A stored predecessor that ends a chain of this context takes the frame on. The node
  // table may name a block freed since, so a frame is only believed when it is in the
  // context's frame list.
  auto* previous = reinterpret_cast<TextFrame*>(
      stored.previousId ? LookupNode(context, stored.previousId) : nullptr);
  // A predecessor that already has a successor is not accepted, as joining it would cut off the
  // rest of its chain. The frame then starts a chain of its own.
  if (previous && (!FindTextFrame(context, previous) || previous->header.next)) previous = nullptr;
  ContentNode* content = nullptr;
  if (previous) {
    // A frame inside a chain shows the chain's paragraphs and carries none of its own.
    if (!paragraphs.empty()) return fail(ENGINE_STREAM);
    content = FirstFrameOfChain(previous)->content;
  } else if (!paragraphs.empty()) {
    // The first paragraph must carry the id stored in the frame record; otherwise the two do not
    // belong together.
    if (paragraphs.front()->header.id != contentId) return fail(ENGINE_STREAM);
    content = paragraphs.front();
  }

  // Every node read is found under its stored id from now on.
  std::vector<EngineNodeHeader*> registered;
  // Records each success, so that a failure part way through undoes only the entries made here.
  const auto enter = [&](EngineNodeHeader* node) {
    if (RegisterNode(context, node, node->id) != ENGINE_OK) return false;
    registered.push_back(node);
    return true;
  };
  bool entered = enter(&frame->header);
  for (size_t i = 0; entered && i < paragraphs.size(); ++i) entered = enter(&paragraphs[i]->header);
  if (!entered) {
    // The entries go before the nodes are freed, or the table would keep pointers to freed blocks.
    for (EngineNodeHeader* node : registered) context->nodeTable[node->id] = nullptr;
    return fail(ENGINE_NO_MEMORY);
  }

  // No step from here on reports an error, so the context's list and the existing chain change
  // only for a frame that is kept.
  frame->nextInContext = context->frames;
  context->frames = frame;
  if (previous) {
    // Both links are set before the chain is renumbered and given its content, so those calls find
    // the new frame in it.
    SetNodeNext(&previous->header, &frame->header);
    SetNodePrev(&frame->header, &previous->header);
    RenumberChain(frame);
  }
  SetChainContent(frame, content);
  *out = frame;
  return ENGINE_OK;
}

}  // namespace textengine
