// Linked text: the chain list, linking and unlinking with their refusals, the frame lookups,
// copies of a chain and a chained block's destruction.
#include "text/textchain.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "document/rectshape.h"
#include "graphics/interiorfill.h"
#include "platform/platform.h"
#include "stream/drawingstream.h"
#include "stream/tokens.h"
#include "text/framelink.h"
#include "text/pathdraw.h"
#include "text/pathsettings.h"
#include "text/tests/textfixture.h"
#include "text/textdata.h"
#include "textengine/entrypoints.h"
#include "textengine/layoutobject.h"
#include "textengine/nodestream.h"
#include "textengine/tests/formatfixture.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"

namespace text::test {
namespace {

using foundation::SharedRef;
using geometry::BoundsL;

class TextChainTest : public TextBlockTest {
 protected:
  // A text flowing in a rectangle.
  SharedRef<CTextBlock> Flowed(const char* text, const BoundsL& rect) {
    textengine::ParagraphRecord paragraph;
    textengine::InitParagraphRecord(paragraph);
    SharedRef<document::CShape> shape(new document::CRectShape(rect, 0));
    SharedRef<CTextBlock> block(foundation::TryNewShared<CTextBlock>(
        text, &m_font, nullptr, nullptr, nullptr, &paragraph, nullptr, shape.Get()));
    EXPECT_TRUE(block);
    EXPECT_FALSE(block->Record().plain);
    return block;
  }
  static std::vector<const CTextBlock*> Blocks(const TextChainCell* cell) {
    std::vector<const CTextBlock*> out;
    uint32_t at = 0;
    for (const CTextBlock* b = ChainHead(&at, cell); b; b = ChainNext(at, cell)) out.push_back(b);
    return out;
  }
  static uint32_t LinesOf(const CTextBlock& block) {
    const textengine::TextFrame* frame =
        block.Record().frameLink ? LinkFrame(block.Layout(), *block.Record().frameLink) : nullptr;
    return frame ? uint32_t(textengine::GetTextLineCount(block.Layout(), frame, false)) : 0;
  }
  // Frames 4000 wide and two lines of the test font high, side by side.
  static BoundsL Box(int32_t i) { return BoundsL{i * 5000, 0, i * 5000 + 4000, 6000}; }
  const char* kLong = "one two three four five six seven eight nine ten eleven twelve";
};

// Frame text on either side, and a block linked to itself, are refused and change nothing.
TEST_F(TextChainTest, LinkingFrameTextOrABlockToItselfIsRefused) {
  SharedRef<CTextBlock> shaped = Flowed("a", Box(0));
  SharedRef<CTextBlock> other = Flowed("b", Box(1));
  SharedRef<CTextBlock> frame = Composed("frame");
  SharedRef<CTextBlock> plain = Plain("plain");
  const struct {
    const char* what;
    CTextBlock* source;
    CTextBlock* target;
  } cases[] = {{"frame text source", Own(frame), Own(shaped)},
               {"frame text target", Own(other), Own(frame)},
               {"plain target", Own(other), Own(plain)},
               {"itself", Own(shaped), Own(shaped)}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(LinkTextBlocks(*c.source, *c.target), 0);
    EXPECT_EQ(c.source->ChainCell(), nullptr);
    EXPECT_EQ(c.target->ChainCell(), nullptr);
    EXPECT_EQ(c.source->Link(), nullptr);
  }
  EXPECT_NE(shaped->Layout(), other->Layout());
}

// B then C linked to A give the chain A, B, C sharing A's layout, the text running from A's
// frame into B's and C's.
TEST_F(TextChainTest, LinkedBlocksFormOneChainThatTheTextFlowsThrough) {
  SharedRef<CTextBlock> a = Flowed(kLong, Box(0));
  SharedRef<CTextBlock> b = Flowed("", Box(1));
  SharedRef<CTextBlock> c = Flowed("", Box(2));
  const uint32_t alone = LinesOf(*a);
  ASSERT_GT(alone, 0u);
  EXPECT_EQ(LinkTextBlocks(*Own(b), *Own(a)), 1);
  EXPECT_EQ(LinkTextBlocks(*Own(c), *Own(a)), 1);
  const TextChainCell* cell = a->ChainCell();
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(ChainCount(cell), 3u);
  EXPECT_EQ(Blocks(cell), (std::vector<const CTextBlock*>{a.Get(), b.Get(), c.Get()}));
  EXPECT_EQ(b->ChainCell(), cell);
  EXPECT_EQ(c->Link(), cell);
  EXPECT_EQ(b->Layout(), a->Layout());
  EXPECT_EQ(c->Layout(), a->Layout());
  EXPECT_EQ(&ChainHeadOf(*Own(c)), a.Get());
  EXPECT_GT(LinesOf(*b), 0u);
  EXPECT_GT(LinesOf(*c), 0u);
  EXPECT_EQ(TextOf(*a), kLong);
  // Linking a member to its own chain again is refused.
  EXPECT_EQ(LinkTextBlocks(*Own(c), *Own(a)), 0);
  EXPECT_EQ(ChainCount(cell), 3u);
}

// Unlinking one block of two leaves both unchained with layouts of their own, the other
// keeping the whole text; from a chain of three the rest stays chained.
TEST_F(TextChainTest, UnlinkingLeavesEachBlockItsOwnLayoutAndTheTextWithTheRest) {
  for (const bool head : {false, true}) {
    SCOPED_TRACE(head ? "the head leaves" : "the second leaves");
    SharedRef<CTextBlock> a = Flowed(kLong, Box(0));
    SharedRef<CTextBlock> b = Flowed("", Box(1));
    ASSERT_EQ(LinkTextBlocks(*Own(b), *Own(a)), 1);
    CTextBlock& leaving = head ? *Own(a) : *Own(b);
    CTextBlock& staying = head ? *Own(b) : *Own(a);
    EXPECT_EQ(UnlinkTextBlock(leaving), 1);
    EXPECT_EQ(a->ChainCell(), nullptr);
    EXPECT_EQ(b->ChainCell(), nullptr);
    ASSERT_NE(a->Layout(), nullptr);
    ASSERT_NE(b->Layout(), nullptr);
    EXPECT_NE(a->Layout(), b->Layout());
    EXPECT_EQ(TextOf(staying), kLong);
    EXPECT_EQ(TextOf(leaving), "");
    EXPECT_GT(LinesOf(staying), 0u);
  }
  SharedRef<CTextBlock> a = Flowed(kLong, Box(0));
  SharedRef<CTextBlock> b = Flowed("", Box(1));
  SharedRef<CTextBlock> c = Flowed("", Box(2));
  ASSERT_EQ(LinkTextBlocks(*Own(b), *Own(a)), 1);
  ASSERT_EQ(LinkTextBlocks(*Own(c), *Own(a)), 1);
  EXPECT_EQ(UnlinkTextBlock(*Own(b)), 1);
  EXPECT_EQ(b->ChainCell(), nullptr);
  EXPECT_EQ(Blocks(a->ChainCell()), (std::vector<const CTextBlock*>{a.Get(), c.Get()}));
  EXPECT_EQ(TextOf(*a), kLong);
  // Unchained text is not unlinked again.
  EXPECT_EQ(UnlinkTextBlock(*Own(b)), 0);
}

// A linked block is not laid along a path, by either entry: each is refused and the block
// keeps its shape, its place in the chain and the chain's layout, and can still be unlinked.
TEST_F(TextChainTest, ALinkedBlockIsNotLaidAlongAPath) {
  SharedRef<document::CShape> path(new document::CRectShape({0, 8000, 9000, 9000}, 0));
  for (const bool head : {true, false}) {
    for (const bool alongPath : {true, false}) {
      SCOPED_TRACE(std::string(head ? "the head" : "the second") +
                   (alongPath ? ", along the path" : ", under a transform"));
      SharedRef<CTextBlock> a = Flowed(kLong, Box(0));
      SharedRef<CTextBlock> b = Flowed("", Box(1));
      SharedRef<CTextBlock> c = Flowed("", Box(2));
      ASSERT_EQ(LinkTextBlocks(*Own(b), *Own(a)), 1);
      ASSERT_EQ(LinkTextBlocks(*Own(c), *Own(a)), 1);
      CTextBlock& block = head ? *Own(a) : *Own(b);
      const SharedRef<document::CShape> held = block.Record().flowShape;
      const document::CShape* shape = held.Get();
      if (alongPath) {
        EXPECT_FALSE(LayTextAlongPath(*path, PATHSTART_FIRST, 0, 0, block));
      } else {
        block.Record().flowShape.Share(path.Get());
        EXPECT_FALSE(LayoutTextWithTransform(PATHSTART_FIRST, 0, 0, 0, 0, nullptr, block));
        block.Record().flowShape.Share(shape);
      }
      EXPECT_FALSE(block.IsPathText());
      EXPECT_EQ(block.Record().flowShape.Get(), shape);
      EXPECT_EQ(Blocks(a->ChainCell()),
                (std::vector<const CTextBlock*>{a.Get(), b.Get(), c.Get()}));
      EXPECT_EQ(block.Layout(), c->Layout());
      EXPECT_EQ(TextOf(*a), kLong);
      EXPECT_GT(LinesOf(block), 0u);
      EXPECT_EQ(UnlinkTextBlock(block), 1);
      EXPECT_EQ(block.ChainCell(), nullptr);
      EXPECT_EQ(UnlinkTextBlock(head ? *Own(b) : *Own(a)), 1);
      EXPECT_EQ(c->ChainCell(), nullptr);
    }
  }
}

// A point inside two frames: the first of their blocks, the frame of the last; one block of
// its own gives no block and its own frame.
TEST_F(TextChainTest, FrameLookupsTakeTheFirstBlockAndTheLastFrame) {
  SharedRef<CTextBlock> a = Flowed(kLong, {0, 0, 4000, 6000});
  SharedRef<CTextBlock> b = Flowed("", {3000, 0, 7000, 6000});
  SharedRef<CTextBlock> c = Flowed("", {6000, 0, 10000, 6000});
  EXPECT_EQ(FindChainBlockAt({3500, 100}, a->ChainCell()), nullptr);
  EXPECT_EQ(FindChainFrameAt({3500, 100}, *a), a->Record().frameLink->descriptor.get());
  ASSERT_EQ(LinkTextBlocks(*Own(b), *Own(a)), 1);
  ASSERT_EQ(LinkTextBlocks(*Own(c), *Own(a)), 1);
  const TextChainCell* cell = a->ChainCell();
  const struct {
    geometry::PointL at;
    const CTextBlock* block;
    const CTextBlock* frameOf;
  } cases[] = {{{3500, 100}, a.Get(), b.Get()},
               {{3000, 6000}, a.Get(), b.Get()},
               {{6500, 100}, b.Get(), c.Get()},
               {{9000, 100}, c.Get(), c.Get()},
               {{20000, 100}, nullptr, a.Get()}};
  for (const auto& k : cases) {
    EXPECT_EQ(FindChainBlockAt(k.at, cell), k.block) << k.at.x;
    EXPECT_EQ(FindChainFrameAt(k.at, *a), k.frameOf->Record().frameLink->descriptor.get())
        << k.at.x;
  }
}

// A copy of a chain is a chain of its own over the owners given, in order, with the same text;
// changing the copies leaves the source chain as it was.
TEST_F(TextChainTest, ACopiedChainIsLinkedAnewForItsOwners) {
  SharedRef<CTextBlock> a = Flowed(kLong, Box(0));
  SharedRef<CTextBlock> b = Flowed("", Box(1));
  ASSERT_EQ(LinkTextBlocks(*Own(b), *Own(a)), 1);
  SharedRef<document::CTextSymbol> first(new document::CTextSymbol());
  SharedRef<document::CTextSymbol> second(new document::CTextSymbol());
  const std::vector<document::CTextSymbol*> owners{first.Mutable(), second.Mutable()};
  TextChainCell* copy = CopyTextChain(owners, a->ChainCell());
  ASSERT_NE(copy, nullptr);
  EXPECT_NE(copy, a->ChainCell());
  ASSERT_EQ(ChainCount(copy), 2u);
  const std::vector<const CTextBlock*> blocks = Blocks(copy);
  EXPECT_EQ(blocks[0], first->Block());
  EXPECT_EQ(blocks[1], second->Block());
  EXPECT_EQ(blocks[0]->Owner(), first.Get());
  EXPECT_EQ(TextOf(*blocks[0]), kLong);
  EXPECT_EQ(UnlinkTextBlock(*const_cast<CTextBlock*>(blocks[1])), 1);
  EXPECT_EQ(ChainCount(a->ChainCell()), 2u);
  EXPECT_EQ(TextOf(*a), kLong);
}

// A chained block that goes leaves the others chained and whole; the last but one dissolves
// the chain.
TEST_F(TextChainTest, ADestroyedBlockLeavesItsChain) {
  SharedRef<CTextBlock> a = Flowed(kLong, Box(0));
  SharedRef<CTextBlock> b = Flowed("", Box(1));
  SharedRef<CTextBlock> c = Flowed("", Box(2));
  ASSERT_EQ(LinkTextBlocks(*Own(b), *Own(a)), 1);
  ASSERT_EQ(LinkTextBlocks(*Own(c), *Own(a)), 1);
  b.Release();
  EXPECT_EQ(Blocks(a->ChainCell()), (std::vector<const CTextBlock*>{a.Get(), c.Get()}));
  EXPECT_EQ(TextOf(*a), kLong);
  a.Release();
  EXPECT_EQ(c->ChainCell(), nullptr);
  EXPECT_EQ(TextOf(*c), kLong);
  EXPECT_GT(LinesOf(*c), 0u);
}

// A chain's head that no longer flows in a shape refuses to leave its chain: linking the chain
// (through its other block) to another text moves only the blocks that leave, and every block
// stays in one chain only, so that letting them go frees nothing twice (the sanitizer sees it).
TEST_F(TextChainTest, ABlockThatRefusesToLeaveItsChainIsNotLinkedIntoAnother) {
  SharedRef<CTextBlock> a = Flowed(kLong, Box(0));
  SharedRef<CTextBlock> b = Flowed("", Box(1));
  SharedRef<CTextBlock> d = Flowed("", Box(2));
  ASSERT_EQ(LinkTextBlocks(*Own(b), *Own(a)), 1);
  Own(a)->Record().flowShape = {};
  ASSERT_EQ(UnlinkTextBlock(*Own(a)), 0);
  EXPECT_EQ(LinkTextBlocks(*Own(b), *Own(d)), 1);
  EXPECT_EQ(Blocks(d->ChainCell()), (std::vector<const CTextBlock*>{d.Get(), b.Get()}));
  EXPECT_EQ(b->ChainCell(), d->ChainCell());
  EXPECT_EQ(a->ChainCell(), nullptr);
  a.Release();
  b.Release();
  EXPECT_EQ(d->ChainCell(), nullptr);
}

// Linking, unlinking and letting the blocks go with each allocation failing once in turn:
// nothing is left behind or freed twice (the sanitizer sees both), and a chain that was made
// holds its blocks.
TEST_F(TextChainTest, EveryFailedAllocationLeavesTheChainWholeOrUnmade) {
  const auto make = [&](const char* chars, int32_t i) {
    textengine::ParagraphRecord paragraph;
    textengine::InitParagraphRecord(paragraph);
    SharedRef<document::CShape> shape(foundation::TryNewShared<document::CRectShape>(Box(i), 0));
    return SharedRef<CTextBlock>(
        shape ? foundation::TryNewShared<CTextBlock>(chars, &m_font, nullptr, nullptr, nullptr,
                                                     &paragraph, nullptr, shape.Get())
              : nullptr);
  };
  const auto run = [&]() {
    SharedRef<CTextBlock> a = make(kLong, 0);
    SharedRef<CTextBlock> b = make("", 1);
    SharedRef<CTextBlock> c = make("", 2);
    if (!a || !b || !c || a->Record().plain || b->Record().plain || c->Record().plain) return false;
    const bool linked =
        LinkTextBlocks(*Own(b), *Own(a)) == 1 && LinkTextBlocks(*Own(c), *Own(a)) == 1;
    const TextChainCell* cell = a->ChainCell();
    if (cell) {
      EXPECT_TRUE(ChainContains(cell, a.Get()));
    }
    if (!linked) return false;
    const bool whole =
        ChainCount(cell) == 3 && UnlinkTextBlock(*Own(b)) == 1 && ChainCount(a->ChainCell()) == 2;
    b.Release();
    a.Release();
    return whole && c->ChainCell() == nullptr;
  };
  const uint32_t before = platform::FaultPointsPassed(platform::FAULT_POOL_ALLOC);
  ASSERT_TRUE(run());
  const uint32_t points = platform::FaultPointsPassed(platform::FAULT_POOL_ALLOC) - before;
  ASSERT_GT(points, 10u);
  for (uint32_t n = 1; n <= points; ++n) {
    SCOPED_TRACE(n);
    platform::FailNth(platform::FAULT_POOL_ALLOC, int(n));
    (void)run();
    platform::ClearFaults();
  }
  EXPECT_TRUE(run());
}

// In a 4.0 stream, which holds no chains, a linked text is written as blocks that stand alone:
// the head's with the whole text, the others empty; the chain in memory stays.
TEST_F(TextChainTest, InA40StreamALinkedTextIsWrittenAsBlocksStandingAlone) {
  {
    const uint16_t version = stream::FORMAT_VERSION_40;
    SharedRef<CTextBlock> a = Flowed(kLong, Box(0));
    SharedRef<CTextBlock> b = Flowed("", Box(1));
    ASSERT_EQ(LinkTextBlocks(*Own(b), *Own(a)), 1);
    const std::string bytes = textengine::test::Written(
        [&](stream::CDrawingStream& s) {
          EXPECT_TRUE(WriteTextData(s, *a));
          EXPECT_TRUE(WriteTextData(s, *b));
        },
        version);
    EXPECT_EQ(ChainCount(a->ChainCell()), 2u);
    EXPECT_EQ(b->Layout(), a->Layout());
    std::vector<SharedRef<document::CTextBlock>> back(2);
    ASSERT_TRUE(textengine::test::ReadBody(
        bytes,
        [&](stream::CDrawingStream& s) {
          // The first token was read already.
          uint32_t token = 0;
          return int16_t(ReadTextData(s, back[0]) && stream::ReadToken(s, token) &&
                         token == TOKEN_TEXT_DATA && ReadTextData(s, back[1]));
        },
        version));
    ASSERT_TRUE(back[0] && back[1]);
    auto* first = const_cast<CTextBlock*>(AsTextBlock(back[0].Get()));
    auto* second = const_cast<CTextBlock*>(AsTextBlock(back[1].Get()));
    ASSERT_TRUE(first && second);
    EXPECT_EQ(first->Link(), nullptr);
    EXPECT_EQ(second->Link(), nullptr);
    EXPECT_TRUE(first->TakeStoredText());
    EXPECT_TRUE(second->TakeStoredText());
    EXPECT_EQ(TextOf(*first), kLong);
    EXPECT_EQ(TextOf(*second), "");
  }
}

// The blocks of the stream, read one after the other.
std::vector<SharedRef<document::CTextBlock>> ReadTextBlocks(const std::string& bytes,
                                                            size_t count) {
  std::vector<SharedRef<document::CTextBlock>> back(count);
  EXPECT_TRUE(textengine::test::ReadBody(bytes, [&](stream::CDrawingStream& s) {
    uint32_t token = 0;
    for (size_t k = 0; k < count; ++k) {
      if ((k > 0 && (!stream::ReadToken(s, token) || token != TOKEN_TEXT_DATA)) ||
          !ReadTextData(s, back[k]))
        return int16_t(0);
    }
    return int16_t(1);
  }));
  return back;
}

std::string WrittenBlocks(const std::vector<const document::CTextBlock*>& blocks) {
  return textengine::test::Written([&](stream::CDrawingStream& s) {
    for (const document::CTextBlock* block : blocks) EXPECT_TRUE(WriteTextData(s, *block));
  });
}

CTextBlock& RealBlock(SharedRef<document::CTextBlock>& block) {
  return *const_cast<CTextBlock*>(AsTextBlock(block.Get()));
}

// A linked text in a 4.1 stream keeps its chain form: every block carries the chain object,
// the first written the chain's block count, its runs and the image of every frame; the
// others only a back reference. Read back, the chain is made again once its blocks are read,
// with the text flowing through the frames as before; written again before or after that,
// it reads back the same.
TEST_F(TextChainTest, ALinkedTextIsWrittenInItsChainForm) {
  SharedRef<CTextBlock> a = Flowed(kLong, Box(0));
  SharedRef<CTextBlock> b = Flowed("", Box(1));
  SharedRef<CTextBlock> c = Flowed("", Box(2));
  ASSERT_EQ(LinkTextBlocks(*Own(b), *Own(a)), 1);
  ASSERT_EQ(LinkTextBlocks(*Own(c), *Own(a)), 1);
  const uint32_t lines[] = {LinesOf(*a), LinesOf(*b), LinesOf(*c)};
  ASSERT_GT(lines[2], 0u);
  const std::string bytes = WrittenBlocks({a.Get(), b.Get(), c.Get()});
  // The chain in memory is as it was.
  EXPECT_EQ(Blocks(a->ChainCell()), (std::vector<const CTextBlock*>{a.Get(), b.Get(), c.Get()}));
  EXPECT_EQ(b->Layout(), a->Layout());

  std::vector<SharedRef<document::CTextBlock>> back = ReadTextBlocks(bytes, 3);
  ASSERT_TRUE(back[0] && back[1] && back[2]);
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    const CStoredTextBlock* stored = RealBlock(back[k]).Stored();
    ASSERT_NE(stored, nullptr);
    ASSERT_TRUE(stored->chain);
    EXPECT_EQ(stored->chain.Get(), RealBlock(back[0]).Stored()->chain.Get());
    EXPECT_EQ(stored->chain->value, 3);
    EXPECT_EQ(stored->hasImage, k == 0);
    EXPECT_EQ(stored->runs.empty(), k > 0);
  }
  // As read, the blocks write what they read.
  EXPECT_EQ(WrittenBlocks({back[0].Get(), back[1].Get(), back[2].Get()}), bytes);

  // Laid out, the last block read makes the chain of all three.
  EXPECT_TRUE(RealBlock(back[2]).TakeStoredText());
  const auto expectChain = [&](std::vector<SharedRef<document::CTextBlock>>& blocks) {
    const TextChainCell* cell = RealBlock(blocks[0]).ChainCell();
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(Blocks(cell),
              (std::vector<const CTextBlock*>{&RealBlock(blocks[0]), &RealBlock(blocks[1]),
                                              &RealBlock(blocks[2])}));
    for (size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      EXPECT_EQ(RealBlock(blocks[k]).Stored(), nullptr);
      EXPECT_EQ(RealBlock(blocks[k]).Layout(), RealBlock(blocks[0]).Layout());
      EXPECT_EQ(LinesOf(RealBlock(blocks[k])), lines[k]);
    }
    EXPECT_EQ(TextOf(RealBlock(blocks[0])), kLong);
  };
  expectChain(back);

  // The chain made again is written in its chain form again.
  std::vector<SharedRef<document::CTextBlock>> again =
      ReadTextBlocks(WrittenBlocks({back[0].Get(), back[1].Get(), back[2].Get()}), 3);
  ASSERT_TRUE(again[0] && again[1] && again[2]);
  EXPECT_TRUE(RealBlock(again[0]).TakeStoredText());
  expectChain(again);
}

// Writing a chain when memory runs out at any point of the engine fails or writes it whole,
// and leaves the chain as it was: written again, it gives the same bytes.
TEST_F(TextChainTest, AFailedWriteOfAChainLeavesItAsItWas) {
  SharedRef<CTextBlock> a = Flowed(kLong, Box(0));
  SharedRef<CTextBlock> b = Flowed("", Box(1));
  SharedRef<CTextBlock> c = Flowed("", Box(2));
  ASSERT_EQ(LinkTextBlocks(*Own(b), *Own(a)), 1);
  ASSERT_EQ(LinkTextBlocks(*Own(c), *Own(a)), 1);
  // The allocation that fails is the n-th of the texts' writing (0: none).
  uint32_t points = 0;
  const auto write = [&](uint32_t n, bool& ok) {
    return textengine::test::Written([&](stream::CDrawingStream& s) {
      const uint32_t before = platform::FaultPointsPassed(platform::FAULT_POOL_ALLOC);
      if (n) platform::FailNth(platform::FAULT_POOL_ALLOC, int(n));
      ok = WriteTextData(s, *a) && WriteTextData(s, *b) && WriteTextData(s, *c);
      platform::ClearFaults();
      if (!n) points = platform::FaultPointsPassed(platform::FAULT_POOL_ALLOC) - before;
    });
  };
  bool ok = false;
  const std::string bytes = write(0, ok);
  ASSERT_TRUE(ok);
  ASSERT_GT(points, 0u);
  const uint32_t all = points;
  for (uint32_t n = 1; n <= all; ++n) {
    SCOPED_TRACE(n);
    (void)write(n, ok);
    EXPECT_EQ(Blocks(a->ChainCell()), (std::vector<const CTextBlock*>{a.Get(), b.Get(), c.Get()}));
    EXPECT_EQ(write(0, ok), bytes);
    EXPECT_TRUE(ok);
  }
}

// Part of a chain written alone (a copy of some of its texts, one of them alone) keeps the
// whole text in the blocks written, and a stream that meets the head last still reads a whole
// text.
TEST_F(TextChainTest, PartOfALinkedTextWrittenKeepsItsText) {
  SharedRef<CTextBlock> a = Flowed(kLong, Box(0));
  SharedRef<CTextBlock> b = Flowed("", Box(1));
  SharedRef<CTextBlock> c = Flowed("", Box(2));
  ASSERT_EQ(LinkTextBlocks(*Own(b), *Own(a)), 1);
  ASSERT_EQ(LinkTextBlocks(*Own(c), *Own(a)), 1);
  const std::vector<std::vector<const document::CTextBlock*>> cases{
      {b.Get()}, {b.Get(), c.Get()}, {c.Get(), a.Get()}, {c.Get(), b.Get(), a.Get()}};
  for (const auto& written : cases) {
    SCOPED_TRACE(written.size());
    std::vector<SharedRef<document::CTextBlock>> back =
        ReadTextBlocks(WrittenBlocks(written), written.size());
    for (auto& block : back) ASSERT_TRUE(block);
    for (auto& block : back) EXPECT_TRUE(RealBlock(block).TakeStoredText());
    // The first block read carries the text; the chain made of the blocks read holds it whole.
    EXPECT_EQ(TextOf(ChainHeadOf(RealBlock(back[0]))), kLong);
    EXPECT_EQ(ChainCount(RealBlock(back[0]).ChainCell()),
              written.size() > 1 ? uint32_t(written.size()) : 0u);
  }
  EXPECT_EQ(ChainCount(a->ChainCell()), 3u);
}

// The attributes of a linked text are its head's, whichever block shows or changes them.
TEST_F(TextChainTest, ALinkedTextsAttributesAreItsHeads) {
  SharedRef<CTextBlock> a = Flowed(kLong, Box(0));
  SharedRef<CTextBlock> b = Flowed("", Box(1));
  ASSERT_EQ(LinkTextBlocks(*Own(b), *Own(a)), 1);
  const graphics::CSolidFill fill(graphics::MakeRgbColor(0, 90, 0), 1);
  Own(b)->SetTextInteriorFill(&fill);
  ASSERT_NE(a->Record().attribute1, nullptr);
  EXPECT_EQ(b->Record().attribute1, nullptr);
  EXPECT_EQ(b->TextInteriorFill(), a->Record().attribute1.get());
  const graphics::FontRecord font = textengine::test::FaceRecord("Liberation Serif", 1800);
  Own(b)->SetTextFont(&font);
  EXPECT_EQ(std::string(a->TextFont()->faceName), "Liberation Serif");
  EXPECT_EQ(b->TextFont(), a->TextFont());
}

// The stored form of a live chain as a drawing holds it: each block's own records with the
// chain object, and the first carrying the runs and the image of every frame in chain order.
class StoredChainTest : public TextChainTest {
 protected:
  static uint32_t IdentifyListed(const textengine::CTextRun* run, uintptr_t user) {
    const auto* list = reinterpret_cast<const textengine::CTextRunList*>(user);
    for (size_t i = 0; i < list->Count(); ++i) {
      if (list->At(i) == run) return uint32_t(i + 1);
    }
    return 0;
  }
  // The blocks as read after written alone, made one chain of the blocks given, in order.
  // The blocks listed in frameText are stored without their shape, as frame text.
  std::string StoredChain(const std::vector<const CTextBlock*>& chain, size_t from = 0,
                          size_t to = SIZE_MAX, const std::vector<size_t>& frameText = {}) {
    const CTextBlock& head = *chain.front();
    textengine::CMemoryNodeStream image;
    textengine::NodeStream channel = image.Writer();
    const textengine::RunNaming naming{&IdentifyListed, nullptr,
                                       reinterpret_cast<uintptr_t>(head.Record().runs.get())};
    // The frames are named by number, as a writer of a chain's image numbers them, so that
    // each names the one before it.
    uint16_t number = 0;
    for (const CTextBlock* block : chain) {
      textengine::TextFrame* frame = LinkFrame(head.Layout(), *block->Record().frameLink);
      EXPECT_NE(frame, nullptr);
      if (frame) frame->header.id = ++number;
    }
    for (const CTextBlock* block : chain) {
      EXPECT_EQ(textengine::WriteEngineFrame(head.Layout()->Context(), channel,
                                             LinkFrame(head.Layout(), *block->Record().frameLink),
                                             channel.user1, channel.user2, naming),
                0);
    }
    SharedRef<CTextChainCell> cell(foundation::TryNewShared<CTextChainCell>());
    cell.Mutable()->value = int32_t(chain.size());
    std::vector<SharedRef<document::CTextBlock>> stored;
    for (size_t k = 0; k < chain.size(); ++k) {
      // The block's own records, as a block standing alone writes them.
      SharedRef<CTextBlock> alone(CopyTextBlock(*chain[k]));
      SharedRef<document::CTextBlock> back;
      const std::string bytes = textengine::test::Written(
          [&](stream::CDrawingStream& s) { EXPECT_TRUE(WriteTextData(s, *alone)); });
      EXPECT_TRUE(textengine::test::ReadBody(
          bytes, [&](stream::CDrawingStream& s) { return ReadTextData(s, back); }));
      auto* records = new CStoredTextBlock(*AsTextBlock(back.Get())->Stored());
      records->chain = cell;
      records->hasImage = k == 0;
      records->image = k == 0 ? image.Bytes() : std::vector<uint8_t>();
      if (k > 0) records->runs.clear();
      if (std::find(frameText.begin(), frameText.end(), k) != frameText.end())
        records->layout.flowShape.Release();
      stored.emplace_back(records);
    }
    return textengine::test::Written([&](stream::CDrawingStream& s) {
      for (size_t k = from; k < std::min(to, stored.size()); ++k)
        EXPECT_TRUE(WriteTextData(s, *stored[k]));
    });
  }
  // The blocks of the stream, read one after the other.
  static std::vector<SharedRef<document::CTextBlock>> ReadBlocks(const std::string& bytes,
                                                                 size_t count) {
    std::vector<SharedRef<document::CTextBlock>> back(count);
    EXPECT_TRUE(textengine::test::ReadBody(bytes, [&](stream::CDrawingStream& s) {
      uint32_t token = 0;
      for (size_t k = 0; k < count; ++k) {
        if ((k > 0 && (!stream::ReadToken(s, token) || token != TOKEN_TEXT_DATA)) ||
            !ReadTextData(s, back[k]))
          return int16_t(0);
      }
      return int16_t(1);
    }));
    return back;
  }
  static CTextBlock& Real(SharedRef<document::CTextBlock>& block) {
    return *const_cast<CTextBlock*>(AsTextBlock(block.Get()));
  }
};

// A chain read from a stream becomes one chain sharing one layout once any of its blocks is
// laid out: the text flows from the first frame on through the others, in the order read.
TEST_F(StoredChainTest, AStoredChainIsMadeOneChainWithOneLayout) {
  SharedRef<CTextBlock> a = Flowed(kLong, Box(0));
  SharedRef<CTextBlock> b = Flowed("", Box(1));
  SharedRef<CTextBlock> c = Flowed("", Box(2));
  ASSERT_EQ(LinkTextBlocks(*Own(b), *Own(a)), 1);
  ASSERT_EQ(LinkTextBlocks(*Own(c), *Own(a)), 1);
  const uint32_t lines[] = {LinesOf(*a), LinesOf(*b), LinesOf(*c)};
  ASSERT_GT(lines[2], 0u);
  std::vector<SharedRef<document::CTextBlock>> back =
      ReadBlocks(StoredChain({a.Get(), b.Get(), c.Get()}), 3);
  ASSERT_TRUE(back[0] && back[1] && back[2]);
  for (auto& block : back) {
    ASSERT_NE(AsTextBlock(block.Get()), nullptr);
    EXPECT_NE(Real(block).Stored(), nullptr);
    EXPECT_EQ(block->Link(), back[0]->Link());
  }
  // Laying out the middle one lays out the whole chain.
  EXPECT_TRUE(Real(back[1]).TakeStoredText());
  const TextChainCell* cell = Real(back[0]).ChainCell();
  ASSERT_NE(cell, nullptr);
  EXPECT_EQ(Blocks(cell),
            (std::vector<const CTextBlock*>{&Real(back[0]), &Real(back[1]), &Real(back[2])}));
  for (size_t k = 0; k < 3; ++k) {
    SCOPED_TRACE(k);
    EXPECT_EQ(Real(back[k]).Stored(), nullptr);
    EXPECT_EQ(Real(back[k]).Layout(), Real(back[0]).Layout());
    EXPECT_EQ(LinesOf(Real(back[k])), lines[k]);
  }
  EXPECT_EQ(TextOf(Real(back[0])), kLong);
  // Taken apart again, as any chain.
  EXPECT_EQ(UnlinkTextBlock(Real(back[2])), 1);
  EXPECT_EQ(ChainCount(cell), 2u);
  back[1].Release();
  EXPECT_EQ(Real(back[0]).ChainCell(), nullptr);
  EXPECT_EQ(TextOf(Real(back[0])), kLong);
}

// Part of a chain: read from its first block on, the text flows into the frames present;
// without its first block, the blocks read are empty texts of their own.
TEST_F(StoredChainTest, PartOfAStoredChainKeepsWhatItHolds) {
  SharedRef<CTextBlock> a = Flowed(kLong, Box(0));
  SharedRef<CTextBlock> b = Flowed("", Box(1));
  SharedRef<CTextBlock> c = Flowed("", Box(2));
  ASSERT_EQ(LinkTextBlocks(*Own(b), *Own(a)), 1);
  ASSERT_EQ(LinkTextBlocks(*Own(c), *Own(a)), 1);
  const std::vector<const CTextBlock*> chain{a.Get(), b.Get(), c.Get()};
  {
    std::vector<SharedRef<document::CTextBlock>> back = ReadBlocks(StoredChain(chain, 0, 2), 2);
    ASSERT_TRUE(back[0] && back[1]);
    EXPECT_TRUE(Real(back[0]).TakeStoredText());
    EXPECT_EQ(ChainCount(Real(back[1]).ChainCell()), 2u);
    EXPECT_EQ(TextOf(Real(back[1])), kLong);
    EXPECT_GT(LinesOf(Real(back[1])), 0u);
  }
  {
    std::vector<SharedRef<document::CTextBlock>> back = ReadBlocks(StoredChain(chain, 1), 2);
    ASSERT_TRUE(back[0] && back[1]);
    EXPECT_TRUE(Real(back[1]).TakeStoredText());
    for (auto& block : back) {
      EXPECT_EQ(Real(block).Stored(), nullptr);
      EXPECT_EQ(Real(block).ChainCell(), nullptr);
      EXPECT_EQ(TextOf(Real(block)), "");
    }
    EXPECT_NE(Real(back[0]).Layout(), Real(back[1]).Layout());
  }
}

// Only text in a shape is linked when a stored chain is made again: a block that a damaged
// file stores as frame text stands alone (as a member it could never be unlinked), and the
// chain's text stays whole in the first block read.
TEST_F(StoredChainTest, ABlockStoredAsFrameTextIsNotLinkedIntoTheChain) {
  SharedRef<CTextBlock> a = Flowed(kLong, Box(0));
  SharedRef<CTextBlock> b = Flowed("", Box(1));
  SharedRef<CTextBlock> c = Flowed("", Box(2));
  ASSERT_EQ(LinkTextBlocks(*Own(b), *Own(a)), 1);
  ASSERT_EQ(LinkTextBlocks(*Own(c), *Own(a)), 1);
  const std::vector<const CTextBlock*> chain{a.Get(), b.Get(), c.Get()};
  struct Case {
    std::vector<size_t> frameText;
    std::vector<size_t> linked;  // the blocks of the chain made, in order
  };
  const Case cases[] = {
      {{0}, {}},
      {{1}, {0, 2}},
      {{2}, {0, 1}},
      {{1, 2}, {}},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(testing::PrintToString(test.frameText));
    std::vector<SharedRef<document::CTextBlock>> back =
        ReadBlocks(StoredChain(chain, 0, SIZE_MAX, test.frameText), 3);
    ASSERT_TRUE(back[0] && back[1] && back[2]);
    EXPECT_TRUE(Real(back[1]).TakeStoredText());
    std::vector<const CTextBlock*> expected;
    for (size_t k : test.linked) expected.push_back(&Real(back[k]));
    EXPECT_EQ(Blocks(Real(back[0]).ChainCell()), expected);
    for (size_t k = 0; k < 3; ++k) {
      SCOPED_TRACE(k);
      CTextBlock& block = Real(back[k]);
      EXPECT_EQ(block.Stored(), nullptr);
      const bool frame =
          std::find(test.frameText.begin(), test.frameText.end(), k) != test.frameText.end();
      EXPECT_EQ(IsFrameText(&block.Record()), frame);
      if (frame) {
        EXPECT_EQ(block.ChainCell(), nullptr);
      }
      if (k > 0 && !block.ChainCell()) {
        EXPECT_EQ(TextOf(block), "");
      }
    }
    EXPECT_EQ(TextOf(Real(back[0])), kLong);
    // Every block of the chain made can leave it.
    for (size_t k : test.linked) {
      if (Real(back[k]).ChainCell()) {
        EXPECT_EQ(UnlinkTextBlock(Real(back[k])), 1);
      }
      EXPECT_EQ(Real(back[k]).ChainCell(), nullptr);
    }
  }
}

// A copy of a block of a chain as read is no block of that chain: it is made alone.
TEST_F(StoredChainTest, ACopyOfAStoredChainedBlockIsMadeAlone) {
  SharedRef<CTextBlock> a = Flowed(kLong, Box(0));
  SharedRef<CTextBlock> b = Flowed("", Box(1));
  ASSERT_EQ(LinkTextBlocks(*Own(b), *Own(a)), 1);
  std::vector<SharedRef<document::CTextBlock>> back =
      ReadBlocks(StoredChain({a.Get(), b.Get()}), 2);
  ASSERT_TRUE(back[0] && back[1]);
  SharedRef<CTextBlock> copy(CopyTextBlock(Real(back[0])));
  ASSERT_TRUE(copy);
  EXPECT_TRUE(Own(copy)->TakeStoredText());
  EXPECT_EQ(copy->ChainCell(), nullptr);
  EXPECT_EQ(TextOf(*copy), kLong);
  EXPECT_NE(Real(back[0]).Stored(), nullptr);
  EXPECT_TRUE(Real(back[1]).TakeStoredText());
  EXPECT_EQ(ChainCount(Real(back[0]).ChainCell()), 2u);
  EXPECT_NE(copy->Layout(), Real(back[0]).Layout());
}

}  // namespace
}  // namespace text::test
