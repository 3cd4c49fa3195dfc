#include "textengine/textnumbering.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <vector>

namespace textengine {
namespace {

struct Run {
  uint32_t identity = 0;
  int32_t paragraphSecond = 0;
  int32_t objectMode = 0;
};

// Nodes as an engine's image reads them back: every link and run reference first holds a
// number, then the node or run it names.
struct Node {
  int16_t kind = NODE_CONTENT;
  uint16_t number = 0;
  uint16_t flags = 0;
  std::array<uint32_t, 5> stored{};
  std::array<Node*, 5> links{};
  uint32_t storedRun = 0;
  Run* run = nullptr;
  struct Entry {
    int32_t position;
    uint32_t storedRun;
    Run* run;
  };
  std::vector<Entry> entries;
};

struct Engine {
  uint16_t counter = 0;
  std::vector<Node*> frames;
  std::vector<Node*> table;
  std::map<uint32_t, Run*> runs;
  bool hasRunTable = true;
};

struct Model {
  using Engine = textengine::Engine;
  using Node = textengine::Node;
  using Run = textengine::Run;
  static int16_t Kind(const Node& n) { return n.kind; }
  static uint16_t& Number(Node& n) { return n.number; }
  static uint16_t& Flags(Node& n) { return n.flags; }
  static Node* Next(const Node& n) { return n.links[TEXTLINK_NEXT]; }
  static Node* SecondLink(const Node& n) { return n.links[TEXTLINK_SECOND]; }
  static Node* Content(const Node& n) { return n.links[TEXTLINK_CONTENT]; }
  static uint16_t& FrameCounter(Engine& e) { return e.counter; }
  static bool HasFrame(const Engine& e, const Node& n) {
    return std::find(e.frames.begin(), e.frames.end(), &n) != e.frames.end();
  }
  static std::span<Node* const> NodeTable(const Engine& e) { return e.table; }
  static uint32_t StoredLink(const Node& n, TextLink l) { return n.stored[l]; }
  static void SetLink(Node& n, TextLink l, Node* to) { n.links[l] = to; }
  static uint32_t StoredRun(const Node& n) { return n.storedRun; }
  static void SetRun(Node& n, Run* r) { n.run = r; }
  static uint32_t EntryCount(const Node& n) { return uint32_t(n.entries.size()); }
  static uint32_t StoredEntryRun(const Node& n, uint32_t i) { return n.entries[i].storedRun; }
  static void SetEntryRun(Node& n, uint32_t i, Run* r) { n.entries[i].run = r; }
  static void EndEntriesAt(Node& n, uint32_t i) {
    n.entries[i].position = 0x7FFFFFFF;
    n.entries.resize(i + 1);
  }
  static Run* FindRunByIdentity(const Engine& e, uint32_t identity) {
    if (!e.hasRunTable) return nullptr;
    auto it = e.runs.find(identity);
    return it == e.runs.end() ? nullptr : it->second;
  }
  static int32_t ParagraphSecondValue(const Run& r) { return r.paragraphSecond; }
  static int32_t& ObjectMode(Run& r) { return r.objectMode; }
};

// A frame whose content is a chain of count nodes.
struct Text {
  Node frame;
  std::vector<std::unique_ptr<Node>> nodes;
  Text(Engine& engine, int count) {
    frame.kind = NODE_FRAME;
    engine.frames.push_back(&frame);
    for (int i = 0; i < count; ++i) {
      nodes.push_back(std::make_unique<Node>());
      if (i) nodes[i - 1]->links[TEXTLINK_NEXT] = nodes[i].get();
    }
    if (count) frame.links[TEXTLINK_CONTENT] = nodes[0].get();
  }
  std::vector<uint16_t> Numbers() const {
    std::vector<uint16_t> out{frame.number};
    for (const auto& n : nodes) out.push_back(n->number);
    return out;
  }
};

TEST(TextNumbering, AFrameComesFirstThenItsContentChain) {
  Engine engine;
  engine.counter = 40;
  Text text(engine, 3);
  Node* frames[] = {&text.frame};
  EXPECT_EQ(NumberTextChain<Model>(engine, frames), TEXTNUM_OK);
  EXPECT_EQ(text.Numbers(), (std::vector<uint16_t>{1, 2, 3, 4}));

  // The texts of a chain go on counting; a frame whose second link is set numbers only
  // itself.
  Text second(engine, 2);
  Node elsewhere;
  second.frame.links[TEXTLINK_SECOND] = &elsewhere;
  Node* both[] = {&text.frame, &second.frame};
  EXPECT_EQ(NumberTextChain<Model>(engine, both), TEXTNUM_OK);
  EXPECT_EQ(second.Numbers(), (std::vector<uint16_t>{5, 0, 0}));

  // A chain of content nodes handed over by itself is numbered node by node; other kinds
  // number nothing.
  engine.counter = 0;
  EXPECT_EQ(NumberTextFrames<Model>(engine, *second.nodes[0]), TEXTNUM_OK);
  EXPECT_EQ(second.nodes[1]->number, 2);
  Node line;
  line.kind = NODE_LINE;
  EXPECT_EQ(NumberTextFrames<Model>(engine, line), TEXTNUM_OK);
  EXPECT_EQ(line.number, 0);
}

TEST(TextNumbering, FailuresStopTheNumbering) {
  Engine engine;
  Node node;
  node.number = 9;
  engine.counter = 0xFFFF;
  EXPECT_EQ(NumberTextFrame<Model>(engine, node), TEXTNUM_NO_NUMBER_LEFT);
  EXPECT_EQ(node.number, 9);

  // A frame the engine does not know.
  Node stranger;
  stranger.kind = NODE_FRAME;
  Node* frames[] = {&stranger};
  EXPECT_EQ(NumberTextChain<Model>(engine, frames), TEXTNUM_NOT_A_FRAME);

  // Numbers that run out inside a frame's content fail the frame, so the image is not
  // written with stale links.
  Text text(engine, 3);
  engine.counter = 0xFFFD;
  EXPECT_EQ(NumberCheckedFrame<Model>(engine, text.frame), TEXTNUM_NO_NUMBER_LEFT);
  EXPECT_EQ(text.Numbers(), (std::vector<uint16_t>{0xFFFE, 0xFFFF, 0, 0}));
}

// The image of a frame with three content nodes as numbered above, read back.
struct ReadBack {
  Engine engine;
  Text text{engine, 3};
  Run bold{101, 15, 0}, italic{102, 14, 0}, plain{103, 7, 3};
  ReadBack() {
    engine.table = {nullptr, &text.frame, text.nodes[0].get(), text.nodes[1].get(),
                    text.nodes[2].get()};
    engine.runs = {{101, &bold}, {102, &italic}, {103, &plain}};
    text.frame.links = {};
    text.frame.stored[TEXTLINK_CONTENT] = 2;
    text.frame.storedRun = 103;
    for (int i = 0; i < 3; ++i) {
      Node& n = *text.nodes[i];
      n.links = {};
      n.stored[TEXTLINK_NEXT] = i < 2 ? uint32_t(3 + i) : 0;
    }
  }
};

TEST(TextNumbering, RemappingResolvesNumbersAndRuns) {
  ReadBack r;
  Node& n0 = *r.text.nodes[0];
  n0.stored[TEXTLINK_EXTRA1] = 4;
  n0.entries = {{0, 101, nullptr}, {5, 102, nullptr}, {9, 999, nullptr}, {12, 103, nullptr}};
  Node& n1 = *r.text.nodes[1];
  n1.kind = NODE_LINE;
  n1.stored[TEXTLINK_EXTRA1] = 1;
  n1.stored[TEXTLINK_EXTRA2] = 5;  // the table's count: nothing

  EXPECT_EQ(RemapTextNodeLinks<Model>(r.engine, r.text.frame), TEXTNUM_OK);
  EXPECT_EQ(r.text.frame.links[TEXTLINK_CONTENT], &n0);
  EXPECT_EQ(n0.links[TEXTLINK_NEXT], &n1);
  EXPECT_EQ(n1.links[TEXTLINK_NEXT], r.text.nodes[2].get());
  EXPECT_EQ(r.text.nodes[2]->links[TEXTLINK_NEXT], nullptr);  // number 0 is the empty slot
  EXPECT_EQ(r.text.frame.run, &r.plain);
  EXPECT_EQ(r.plain.objectMode, 3);  // 7 leaves the mode as read
  // Kind 2: the further reference and the entries' runs; the first run not found ends them.
  EXPECT_EQ(n0.links[TEXTLINK_EXTRA1], r.text.nodes[2].get());
  ASSERT_EQ(n0.entries.size(), 3u);
  EXPECT_EQ(n0.entries[0].run, &r.bold);
  EXPECT_EQ(r.bold.objectMode, 1);
  EXPECT_EQ(r.italic.objectMode, 2);
  EXPECT_EQ(n0.entries[2].run, nullptr);
  EXPECT_EQ(n0.entries[2].position, 0x7FFFFFFF);
  // Kind 1: its two further references.
  EXPECT_EQ(n1.links[TEXTLINK_EXTRA1], &r.text.frame);
  EXPECT_EQ(n1.links[TEXTLINK_EXTRA2], nullptr);
  for (const auto& n : r.text.nodes) EXPECT_TRUE(n->flags & kTextNodeResolved);

  // Once resolved, a node is left alone.
  r.text.frame.stored[TEXTLINK_CONTENT] = 4;
  EXPECT_EQ(RemapTextNodeLinks<Model>(r.engine, r.text.frame), TEXTNUM_OK);
  EXPECT_EQ(r.text.frame.links[TEXTLINK_CONTENT], &n0);
}

TEST(TextNumbering, RemappingRefusals) {
  ReadBack r;
  // Runs resolve only for the format event and with a run table.
  EXPECT_EQ(ResolveRunReference<Model>(r.engine, 4, 101), nullptr);
  r.engine.hasRunTable = false;
  EXPECT_EQ(ResolveRunReference<Model>(r.engine, kTextRunFormatEvent, 101), nullptr);
  EXPECT_EQ(TextNodeByNumber<Model>(r.engine, 5), nullptr);
  EXPECT_EQ(TextNodeByNumber<Model>(r.engine, 4), r.text.nodes[2].get());

  // Kinds without a step; a frame that is not the engine's.
  Node end;
  end.kind = 0;
  EXPECT_EQ(RemapTextNodeLinks<Model>(r.engine, end), TEXTNUM_NO_NUMBER_LEFT);
  r.engine.frames.clear();
  EXPECT_EQ(RemapTextNodeLinks<Model>(r.engine, r.text.frame), TEXTNUM_NOT_A_FRAME);
}

TEST(TextNumbering, AContentLoopInADamagedImageEnds) {
  ReadBack r;
  r.text.nodes[2]->stored[TEXTLINK_NEXT] = 2;  // back to the first content node
  EXPECT_EQ(RemapTextNodeLinks<Model>(r.engine, r.text.frame), TEXTNUM_OK);
  EXPECT_EQ(r.text.nodes[2]->links[TEXTLINK_NEXT], r.text.nodes[0].get());
}

}  // namespace
}  // namespace textengine
