// Numbers for the frames and nodes of composed text. The text engine writes a text as its
// own byte image, in which the nodes point at one another; a pointer means nothing in a
// file, so before the image is written every frame and node of the text (all texts of a
// linked chain, in chain order) gets a number, and the image's links carry numbers. When
// the text is read back, the reader fills a table from numbers to the nodes it made again
// and resolves every stored number into its node, and every stored run reference into the
// run whose format entry was written under it.
//
// The walks are written once here over the engine's own node type: Model gives them the
// fields they touch (static members, as below), so the engine's nodes need no second shape.
// Node kinds are the engine's (NODE_LINE, NODE_CONTENT, NODE_FRAME).
//
// Nothing instantiates them yet: a drawing's composed texts that were not laid out again are
// written back as they were read (text::CStoredTextBlock keeps the engine's image byte for
// byte), and a text the engine composed is written through the engine's own node streams
// (textengine/framestream.h), which name nodes by their slots in the context's node table.
// A writer of the image with its links in place is to call them: NumberTextChain before the
// image is written, RemapTextNodeLinks on every node its reader re-creates.
//
//   using Engine, Node, Run;
//   int16_t Kind(const Node&);                 // lines, content and frames take part
//   uint16_t& Number(Node&);  uint16_t& Flags(Node&);
//   Node* Next(const Node&);  Node* SecondLink(const Node&);  Node* Content(const Node&);
//   uint16_t& FrameCounter(Engine&);           // the last number given
//   bool HasFrame(const Engine&, const Node&); // the frame is one of the engine's
//   std::span<Node* const> NodeTable(const Engine&);
//   uint32_t StoredLink(const Node&, TextLink);  void SetLink(Node&, TextLink, Node*);
//   uint32_t StoredRun(const Node&);  void SetRun(Node&, Run*);            // a frame's run
//   uint32_t EntryCount(const Node&);                                      // kind 2 entries
//   uint32_t StoredEntryRun(const Node&, uint32_t);  void SetEntryRun(Node&, uint32_t, Run*);
//   void EndEntriesAt(Node&, uint32_t);        // position 0x7FFFFFFF, the entry becomes last
//   Run* FindRunByIdentity(const Engine&, uint32_t);  // null without a run table or match
//   int32_t ParagraphSecondValue(const Run&);  int32_t& ObjectMode(Run&);
#pragma once

#include <cstdint>
#include <span>

#include "textengine/enginenode.h"

namespace textengine {

enum TextLink : int16_t {
  TEXTLINK_NEXT,
  TEXTLINK_SECOND,
  TEXTLINK_CONTENT,  // a frame's first content node
  TEXTLINK_EXTRA1,   // kind 1: the first further reference; kind 2: its one further reference
  TEXTLINK_EXTRA2,   // kind 1: the second further reference
};

enum : int16_t {
  TEXTNUM_OK = 0,
  TEXTNUM_NO_NUMBER_LEFT = -1,  // also: a kind without a remapping step
  TEXTNUM_NOT_A_FRAME = -4,
};

inline constexpr uint16_t kTextNodeResolved = 0x0004;
// The enumeration event of a run whose format entry is written, and under which run
// references are resolved.
inline constexpr int16_t kTextRunFormatEvent = 5;

// Numbering, before the image is written.

template <class Model>
int16_t NumberTextFrame(typename Model::Engine& engine, typename Model::Node& node) {
  uint16_t& counter = Model::FrameCounter(engine);
  if (counter == 0xFFFF) return TEXTNUM_NO_NUMBER_LEFT;
  Model::Number(node) = ++counter;
  return TEXTNUM_OK;
}

template <class Model>
int16_t NumberFrameChain(typename Model::Engine& engine, typename Model::Node* node) {
  for (; node; node = Model::Next(*node)) {
    if (const int16_t result = NumberTextFrame<Model>(engine, *node)) return result;
  }
  return TEXTNUM_OK;
}

// The frame, then (unless its second link is set) its content chain. A content chain that
// runs out of numbers fails the frame: its nodes would otherwise be written with stale
// numbers, links into other nodes.
template <class Model>
int16_t NumberFrameAndContent(typename Model::Engine& engine, typename Model::Node& frame) {
  if (const int16_t result = NumberTextFrame<Model>(engine, frame)) return result;
  if (Model::SecondLink(frame)) return TEXTNUM_OK;
  return NumberFrameChain<Model>(engine, Model::Content(frame));
}

template <class Model>
int16_t NumberCheckedFrame(typename Model::Engine& engine, typename Model::Node& frame) {
  if (!Model::HasFrame(engine, frame)) return TEXTNUM_NOT_A_FRAME;
  return NumberFrameAndContent<Model>(engine, frame);
}

// By the node's kind: a chain of content nodes, or a frame with its content; other kinds
// number nothing.
template <class Model>
int16_t NumberTextFrames(typename Model::Engine& engine, typename Model::Node& node) {
  switch (Model::Kind(node)) {
    case NODE_CONTENT:
      return NumberFrameChain<Model>(engine, &node);
    case NODE_FRAME:
      return NumberCheckedFrame<Model>(engine, node);
    default:
      return TEXTNUM_OK;
  }
}

// The frames of the texts of one linked chain, in chain order, numbered from 1; the first
// failure stops the numbering (and the text is then not written).
template <class Model>
int16_t NumberTextChain(typename Model::Engine& engine,
                        std::span<typename Model::Node* const> frames) {
  Model::FrameCounter(engine) = 0;
  for (typename Model::Node* frame : frames) {
    if (!frame) continue;
    if (const int16_t result = NumberTextFrames<Model>(engine, *frame)) return result;
  }
  return TEXTNUM_OK;
}

// Remapping, after the image was read back.

template <class Model>
typename Model::Node* TextNodeByNumber(const typename Model::Engine& engine, uint32_t number) {
  const auto table = Model::NodeTable(engine);
  return number < table.size() ? table[number] : nullptr;
}

// Only for the format event: the run written under the identity, null when there is none.
// A run whose paragraph's second value is 15 holds its object as attached (mode 1), 14 as
// mode 2; any other value leaves the mode as read.
template <class Model>
typename Model::Run* ResolveRunReference(const typename Model::Engine& engine, int16_t event,
                                         uint32_t reference) {
  if (event != kTextRunFormatEvent) return nullptr;
  typename Model::Run* run = Model::FindRunByIdentity(engine, reference);
  if (!run) return nullptr;
  const int32_t value = Model::ParagraphSecondValue(*run);
  if (value == 15) Model::ObjectMode(*run) = 1;
  if (value == 14) Model::ObjectMode(*run) = 2;
  return run;
}

template <class Model>
void RemapStoredLink(const typename Model::Engine& engine, typename Model::Node& node,
                     TextLink link) {
  Model::SetLink(node, link, TextNodeByNumber<Model>(engine, Model::StoredLink(node, link)));
}

template <class Model>
int16_t RemapTextNodeLinks(const typename Model::Engine& engine, typename Model::Node& node);

template <class Model>
int16_t RemapNodeKind1(const typename Model::Engine& engine, typename Model::Node& node) {
  RemapStoredLink<Model>(engine, node, TEXTLINK_EXTRA1);
  RemapStoredLink<Model>(engine, node, TEXTLINK_EXTRA2);
  return TEXTNUM_OK;
}

// The further reference, then each entry's run; the first entry whose run is not found
// ends the entries.
template <class Model>
int16_t RemapNodeKind2(const typename Model::Engine& engine, typename Model::Node& node) {
  RemapStoredLink<Model>(engine, node, TEXTLINK_EXTRA1);
  const uint32_t count = Model::EntryCount(node);
  for (uint32_t i = 0; i < count; ++i) {
    typename Model::Run* run =
        ResolveRunReference<Model>(engine, kTextRunFormatEvent, Model::StoredEntryRun(node, i));
    Model::SetEntryRun(node, i, run);
    if (!run) {
      Model::EndEntriesAt(node, i);
      break;
    }
  }
  return TEXTNUM_OK;
}

// The content, then (unless the second link is set) every content node along the resolved
// next links, then the frame's run. The walk is bounded by the table: a chain of more nodes
// than the table holds is a loop that a damaged image made.
template <class Model>
int16_t RemapTextFrame(const typename Model::Engine& engine, typename Model::Node& frame) {
  if (!Model::HasFrame(engine, frame)) return TEXTNUM_NOT_A_FRAME;
  RemapStoredLink<Model>(engine, frame, TEXTLINK_CONTENT);
  if (!Model::SecondLink(frame)) {
    size_t steps = Model::NodeTable(engine).size();
    for (typename Model::Node* node = Model::Content(frame); node && steps;
         node = Model::Next(*node), --steps) {
      (void)RemapTextNodeLinks<Model>(engine, *node);
    }
  }
  Model::SetRun(frame,
                ResolveRunReference<Model>(engine, kTextRunFormatEvent, Model::StoredRun(frame)));
  return TEXTNUM_OK;
}

// Once per node: its next and second links, then the step of its kind (kinds without one,
// 0 and 4 among them, answer -1).
template <class Model>
int16_t RemapTextNodeLinks(const typename Model::Engine& engine, typename Model::Node& node) {
  uint16_t& flags = Model::Flags(node);
  if (flags & kTextNodeResolved) return TEXTNUM_OK;
  RemapStoredLink<Model>(engine, node, TEXTLINK_NEXT);
  RemapStoredLink<Model>(engine, node, TEXTLINK_SECOND);
  flags |= kTextNodeResolved;
  switch (Model::Kind(node)) {
    case NODE_LINE:
      return RemapNodeKind1<Model>(engine, node);
    case NODE_CONTENT:
      return RemapNodeKind2<Model>(engine, node);
    case NODE_FRAME:
      return RemapTextFrame<Model>(engine, node);
    default:
      return TEXTNUM_NO_NUMBER_LEFT;
  }
}

}  // namespace textengine
