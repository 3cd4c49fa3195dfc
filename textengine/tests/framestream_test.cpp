/*
 * Writes text frames to a byte stream from one engine context and reads them back into another, so
 * that nothing can pass by way of a shared address. A stream starts with the frame's record, and
 * the first frame of a chain brings its paragraphs along. Links are stored as node ids, which the
 * tests number before writing. What depends on layout, such as widths, lines and working flags, is
 * not trusted from the stream but made anew. Further tests change, cut or starve the bytes and
 * expect an error code with no frame left in the reading context.
 */
#include "textengine/framestream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <tuple>
#include <vector>

#include "foundation/byteorder.h"
#include "textengine/bandregion.h"
#include "textengine/coderuns.h"
#include "textengine/enginepool.h"
#include "textengine/tests/enginefixture.h"
#include "textengine/tests/regionfixture.h"
#include "textengine/tests/streamfixture.h"
#include "textengine/textframe.h"
#include "textengine/textrun.h"

namespace textengine {
namespace {

using test::BandsOf;
using test::CLimitedNodeStream;
using test::RunTable;

// The value comes before the flags here, but after them in the tuples below: Code('a', 500, 4)
// prints as ('a', 4, 500).
TextCode Code(uint16_t type, int32_t value = 0, uint16_t flags = 0) {
  TextCode code;
  code.type = type;
  code.flags = flags;
  code.value = value;
  return code;
}

// Codes as (type, flags, value), which compare and print.
using Stored = std::vector<std::tuple<uint16_t, uint16_t, int32_t>>;

Stored Tuples(const TextCode* begin, const TextCode* end) {
  Stored out;
  for (const TextCode* c = begin; c != end; ++c) out.emplace_back(c->type, c->flags, c->value);
  return out;
}
Stored Tuples(const std::vector<TextCode>& codes) {
  return Tuples(codes.data(), codes.data() + codes.size());
}
// Stops before the terminator, which codeCount leaves out; tests that care about the closing
// CODE_END look at it separately.
Stored CodesOf(const ContentNode* node) {
  return Tuples(node->codes, node->codes + node->codeCount);
}

// The writer and the reader share one table of runs, so a run written by name comes back as the
// same pointer and can be compared directly.
class FrameStreamTest : public test::TextEngineTest {
 protected:
  void SetUp() override {
    TextEngineTest::SetUp();
    ASSERT_EQ(InitEngineContext(&m_writer, nullptr), 0);
    ASSERT_EQ(InitEngineContext(&m_reader, nullptr), 0);
    m_names.runs = {&m_a, &m_b};
  }
  void TearDown() override {
    // Both contexts give back their blocks before the base fixture ends.
    DestroyEngineContext(&m_writer);
    DestroyEngineContext(&m_reader);
    TextEngineTest::TearDown();
  }

  TextFrame* NewFrame(int32_t width = 5000, int32_t height = 8000) {
    TextFrame* frame = nullptr;
    EXPECT_EQ(CreateTextFrame(&m_writer, 77, &frame, width, height), 0);
    return frame;
  }
  // A paragraph of the codes, in run A with B over [b, e).
  ContentNode* Paragraph(ContentNode* previous, const std::vector<TextCode>& codes, int32_t b = 0,
                         int32_t e = 0) {
    // Passes 1 for a paragraph with a predecessor and 0 for the first, which a test finds again as
    // the paragraph number.
    ContentNode* node = CreateContentNode(&m_writer, &m_a, previous, previous ? 1 : 0, 0);
    EXPECT_NE(node, nullptr);
    EXPECT_EQ(InsertCodeRange(node->codes, node->codeCount, node->codeCapacity, codes.data(),
                              int32_t(codes.size()), 0),
              0);
    // With the default empty range the paragraph keeps its one run, A.
    if (e > b) {
      EXPECT_EQ(SetCodeRunStyle(node->runs, node->runCount, node->runCapacity, node->codeCount, b,
                                e, &m_b),
                0);
    }
    return node;
  }
  // Numbers the chain's frames, and after the first its paragraphs, from 1.
  static void Number(TextFrame* head) {
    // A frame with two paragraphs gets 1 for itself, then 2 and 3. Frames of a chain share their
    // paragraphs, so these are numbered at the head alone; doing it again would change ids already
    // given. Must run after the content is set and before writing, since the records store these
    // ids.
    uint16_t counter = 0;
    for (TextFrame* f = head; f; f = NextFrameInChain(f)) {
      f->header.id = ++counter;
      if (f == head)
        for (ContentNode* p = f->content; p; p = NextParagraph(p)) p->header.id = ++counter;
    }
  }
  std::vector<uint8_t> Written(const TextFrame* frame) {
    CMemoryNodeStream out;
    NodeStream writer = out.Writer();
    EXPECT_EQ(WriteTextFrame(&m_writer, frame, writer, m_names.Naming()), 0);
    return out.Bytes();
  }
  int16_t Read(const std::vector<uint8_t>& bytes, TextFrame** frame, bool sourceTells = true) {
    CMemoryNodeStream in(bytes.data(), bytes.size());
    NodeStream reader = in.Reader();
    // Without this callback the reader can't ask how much is left, so a short stream shows up only
    // when a read fails.
    if (!sourceTells) reader.remaining = nullptr;
    // Id 99 differs from the writer's 77, so a test can see that the caller's id is used and not
    // the stored one.
    return ReadTextFrame(&m_reader, frame, 99, reader, m_names.Naming());
  }

  EngineContext m_writer;
  EngineContext m_reader;
  CTextRun m_a;
  CTextRun m_b;
  RunTable m_names;
};

// An ordinary code is stored as type and flags, two bytes each; an adjustment adds its four-byte
// value. The three codes thus take 8 + 4 + 8 = 20 bytes, with -120 as FF FF FF 88. The width 500
// of the letter is not stored. Its flags are written whole as 0x73, and reading keeps just 0x40 of
// them.
TEST_F(FrameStreamTest, CodesTakeFourBytesAndAdjustmentsEight) {
  const std::vector<TextCode> codes = {Code(CODE_ADJUST_UNITS, -120, CODEFLAG_HYPHEN_POINT),
                                       Code('a', 500, CODEFLAG_WORKING | CODEFLAG_LINE_BROKE),
                                       Code(CODE_ADJUST_EM, 7)};
  CMemoryNodeStream out;
  NodeStream writer = out.Writer();
  ASSERT_EQ(WriteCodes(writer, codes.data(), 3), 0);
  EXPECT_EQ(out.Bytes(), (std::vector<uint8_t>{0, 23,   0, 4,  0xFF, 0xFF, 0xFF, 0x88, 0, 'a',
                                               0, 0x73, 0, 24, 0,    0,    0,    0,    0, 7}));
  EXPECT_EQ(WriteCodes(writer, nullptr, 0), -3);

  CMemoryNodeStream in(out.Bytes().data(), out.Bytes().size());
  NodeStream reader = in.Reader();
  TextCode* read = nullptr;
  int32_t capacity = 1000;
  ASSERT_EQ(ReadCodes(reader, read, 3, capacity), 0);
  // The width is measured again; the working bits go.
  EXPECT_EQ(Tuples(read, read + 4),
            Tuples({Code(23, -120, 0x0004), Code('a', 0, 0x0040), Code(24, 7), Code(CODE_END)}));
  // The given capacity of 1000 isn't taken over: the new one is 100 above the count, so a stored
  // number can't ask for a block far larger than the text.
  EXPECT_EQ(capacity, 103);
  FreeEngineBlock(read);
}

// A count must stay below the capacity to leave room for the terminator, so 2 of 2 is already
// refused. The data has 14 bytes: four codes need at least 16, and a third code that is an
// adjustment needs 8 where 6 are left.
TEST_F(FrameStreamTest, CodeCountsTheStoredCapacityOrStreamCannotHoldAreRefused) {
  const std::vector<uint8_t> three = {0, 'a', 0, 0, 0, 'b', 0, 0, 0, 23, 0, 0, 0, 0};
  struct Case {
    const char* what;
    int32_t count;
    int32_t capacity;
    bool sourceTells;
  };
  const Case cases[] = {
      {"count at the capacity", 2, 2, true},     {"count above the capacity", 2, 1, true},
      {"a negative count", -1, 10, true},        {"more records than bytes", 4, 10, true},
      {"an adjustment cut short", 3, 10, false},
  };
  for (const Case& c : cases) {
    CMemoryNodeStream in(three.data(), three.size());
    NodeStream reader = in.Reader();
    if (!c.sourceTells) reader.remaining = nullptr;
    // Stands for text the caller already has. A refused read must leave the pointer and the
    // capacity as they were.
    TextCode kept[2] = {Code('k'), Code(CODE_END)};
    TextCode* codes = kept;
    int32_t capacity = c.capacity;
    EXPECT_EQ(ReadCodes(reader, codes, c.count, capacity), -2) << c.what;
    EXPECT_EQ(codes, kept) << c.what;
    EXPECT_EQ(capacity, c.capacity) << c.what;
    if (c.sourceTells) {
      // When the source can tell its length, these counts are refused before a byte is taken. The
      // last row is found out while reading, so its position isn't checked.
      EXPECT_EQ(in.Position(), 0u) << c.what;
    }
  }
}

// Gives the fields values that differ where possible, so that mixed-up places show, then checks
// both the raw record and the frame read from it.
TEST_F(FrameStreamTest, AWrittenFrameReadsBackIntoANewContext) {
  TextFrame* frame = NewFrame(4200, 9000);
  test::RegionPtr region = test::MakeRect(0, 0, 4200, 3 * kTextBandHeight);
  SetFrameMode(frame, FRAME_REGION);
  // The frame owns the region from here on.
  frame->region = region.release();
  frame->regionParameter = 3;
  frame->textBounds = EngineRect{10, 20, 3000, 2100};
  frame->updateArea = EngineRect{1, 2, 3, 4};
  frame->secondArea = EngineRect{-5, -6, 7, 8};
  frame->verticalAlignment = 3;
  frame->defaultValue = 0x1234;
  frame->carried = 9;
  ContentNode* first =
      Paragraph(nullptr, {Code('H', 600), Code(CODE_ADJUST_UNITS, -120), Code('i', 250)}, 1, 2);
  ContentNode* second = Paragraph(first, {Code('o', 500, CODEFLAG_HYPHEN_POINT), Code('k', 500)});
  SetChainContent(frame, first);
  Number(frame);
  const std::vector<uint8_t> bytes = Written(frame);
  // Big-endian at their places: the mode behind its word, the content's id, no address.
  const uint8_t* record = bytes.data();
  // Pins the places of single fields, since bytes stored earlier must stay readable. The content
  // is named by id 2, the first paragraph, because the frame itself took 1.
  EXPECT_EQ(foundation::Be32(record + 38), 4200u);
  EXPECT_EQ(foundation::Be32(record + 70), uint32_t(FRAME_REGION));
  EXPECT_EQ(foundation::Be32(record + 66), 0u);
  EXPECT_EQ(foundation::Be32(record + 106), 2u);
  EXPECT_EQ(foundation::Be32(record + 118), 0u);
  EXPECT_EQ(foundation::Be32(record + 128), 3u);

  TextFrame* read = nullptr;
  ASSERT_EQ(Read(bytes, &read), 0);
  ASSERT_NE(read, nullptr);
  // The new frame becomes the head of the reading context's list.
  EXPECT_EQ(m_reader.frames, read);
  EXPECT_EQ(read->frameId, 99u);
  EXPECT_EQ(read->mode, FRAME_REGION);
  EXPECT_EQ(read->width, 4200);
  EXPECT_EQ(read->height, 9000);
  EXPECT_EQ(read->textBounds, frame->textBounds);
  EXPECT_EQ(read->updateArea, frame->updateArea);
  EXPECT_EQ(read->secondArea, frame->secondArea);
  EXPECT_EQ(read->regionParameter, 3);
  EXPECT_EQ(read->verticalAlignment, 3);
  EXPECT_EQ(read->defaultValue, 0x1234);
  EXPECT_EQ(read->carried, 9);
  EXPECT_EQ(read->firstLine, nullptr);
  // Lines are not stored, so the frame has to be marked or it would stay empty.
  EXPECT_TRUE(read->header.flags & FRAMEFLAG_COMPOSE);
  ASSERT_NE(read->region, nullptr);
  EXPECT_EQ(BandsOf(static_cast<BandRegion*>(read->region)),
            BandsOf(static_cast<BandRegion*>(frame->region)));

  const ContentNode* p = read->content;
  ASSERT_NE(p, nullptr);
  const ContentNode* q = NextParagraph(p);
  ASSERT_NE(q, nullptr);
  EXPECT_EQ(NextParagraph(q), nullptr);
  EXPECT_EQ(PreviousParagraph(q), p);
  // The letters lose their widths of 600 and 250 and wait to be measured, while the adjustment
  // keeps -120, which can't be measured from a run.
  EXPECT_EQ(CodesOf(p), Tuples({Code('H'), Code(23, -120), Code('i')}));
  EXPECT_EQ(CodesOf(q), Tuples({Code('o', 0, CODEFLAG_HYPHEN_POINT), Code('k')}));
  EXPECT_EQ(p->codes[p->codeCount].type, CODE_END);
  ASSERT_EQ(p->runCount, 3);
  EXPECT_EQ(p->runs[0].style, &m_a);
  EXPECT_EQ(p->runs[1].start, 1);
  EXPECT_EQ(p->runs[1].style, &m_b);
  EXPECT_EQ(p->runs[2].start, 2);
  EXPECT_EQ(p->runs[2].style, &m_a);
  // The entry behind the last run closes the table and isn't part of runCount.
  EXPECT_EQ(p->runs[3].start, kRunEndStart);
  EXPECT_EQ(q->runCount, 1);
  EXPECT_EQ(p->paragraphId, first->paragraphId);
  EXPECT_EQ(q->paragraphNumber, 1);
  // Measured and composed again before they are shown.
  EXPECT_EQ(p->header.flags & 0x03, 0x03);
  EXPECT_EQ(p->firstLine, nullptr);
  // Stored ids lead to the new nodes, so later records can refer to them.
  EXPECT_EQ(LookupNode(&m_reader, 1), &read->header);
  EXPECT_EQ(LookupNode(&m_reader, 3), &q->header);
  EXPECT_EQ(CodesOf(second).size(), 2u);
}

TEST_F(FrameStreamTest, AShapeFrameReadsBackWithoutItsPoints) {
  TextFrame* frame = NewFrame();
  SetFrameMode(frame, FRAME_SHAPE);
  // Any block will do as the shape's data, because the points are not written; the frame comes
  // back with its mode and without a region.
  frame->region = AllocEngineBlock(64);
  Number(frame);
  TextFrame* read = nullptr;
  ASSERT_EQ(Read(Written(frame), &read), 0);
  EXPECT_EQ(read->mode, FRAME_SHAPE);
  EXPECT_EQ(read->region, nullptr);
  EXPECT_EQ(read->content, nullptr);
}

// The record of a fixed frame without content, with a field changed.
std::vector<uint8_t> Patched(std::vector<uint8_t> bytes, size_t offset, uint32_t value,
                             int width = 4) {
  // Works on its own copy of the bytes, so one written frame can serve for many changed ones.
  // Values go in big-endian, as the stream has them.
  if (width == 2) {
    foundation::PutBe16(bytes.data() + offset, uint16_t(value));
  } else {
    foundation::PutBe32(bytes.data() + offset, value);
  }
  return bytes;
}

// Only the exact modes 0x10, 0x20 and 0x30 of these rows survive; the others fall back to 0. With
// 0x14 the lower bits spoil the value, they aren't just masked off.
TEST_F(FrameStreamTest, StoredModesAndAddressesDoNotReachTheLiveFrame) {
  TextFrame* frame = NewFrame();
  Number(frame);
  const std::vector<uint8_t> bytes = Written(frame);
  struct Case {
    uint16_t stored;
    uint16_t read;
  };
  for (const Case c : {Case{0x14, 0}, Case{0x02, 0}, Case{0x31, 0}, Case{0xFFFF, 0},
                       Case{0x10, 0x10}, Case{0x20, 0x20}, Case{0x30, 0x30}}) {
    TextFrame* read = nullptr;
    // The mode is the lower half of the word at 70, hence two bytes at 72.
    ASSERT_EQ(Read(Patched(bytes, 72, c.stored, 2), &read), 0) << c.stored;
    EXPECT_EQ(read->mode, c.read) << c.stored;
    EXPECT_EQ(read->region, nullptr) << c.stored;
  }
  // Region, first line, next frame of the list and a working region's flag from the file.
  std::vector<uint8_t> raw = Patched(Patched(bytes, 66, 0xDEADBEEF), 110, 0xCAFEF00D);
  raw = Patched(Patched(raw, 26, 0x0BADF00D), 16, uint16_t(FRAMEFLAG_WORK_REGION) | NODEFLAG_REDRAW,
                2);
  // Remembered because the new frame must link to this live head and not to the address in the
  // record.
  TextFrame* before = m_reader.frames;
  TextFrame* read = nullptr;
  ASSERT_EQ(Read(raw, &read), 0);
  EXPECT_EQ(read->region, nullptr);
  EXPECT_EQ(read->firstLine, nullptr);
  EXPECT_EQ(read->nextInContext, before);
  // The flag of a working region is dropped, as no such region comes with the record. The redraw
  // flag stays, and the compose mark is added.
  EXPECT_EQ(read->header.flags, uint16_t(FRAMEFLAG_COMPOSE) | NODEFLAG_REDRAW);
}

// Cuts the stream at each length short of the full one, with and without a source that tells its
// length. Both ways must give the same error and take back what had been read by then, including a
// frame, region or paragraph that was already complete.
TEST_F(FrameStreamTest, AStreamCutShortAnywhereIsRefusedAndLeavesNothing) {
  TextFrame* frame = NewFrame();
  test::RegionPtr region = test::MakeRect(0, 0, 4000, 2 * kTextBandHeight);
  SetFrameMode(frame, FRAME_REGION);
  frame->region = region.release();
  ContentNode* first = Paragraph(nullptr, {Code('a', 1), Code(CODE_ADJUST_EM, 5)}, 1, 2);
  Paragraph(first, {Code('b', 1)});
  SetChainContent(frame, first);
  Number(frame);
  const std::vector<uint8_t> bytes = Written(frame);
  for (bool sourceTells : {true, false}) {
    for (size_t cut = 0; cut < bytes.size(); ++cut) {
      // Preset to something other than null, so the check shows that the refused read cleared it.
      TextFrame* read = reinterpret_cast<TextFrame*>(1);
      const std::vector<uint8_t> part(bytes.begin(), bytes.begin() + long(cut));
      ASSERT_EQ(Read(part, &read, sourceTells), -2) << cut;
      EXPECT_EQ(read, nullptr);
      EXPECT_EQ(m_reader.frames, nullptr);
    }
  }
  // A channel that moves fewer bytes than asked, part way through a record.
  CLimitedNodeStream cut(100, bytes);
  NodeStream reader = cut.Channel();
  TextFrame* read = nullptr;
  EXPECT_EQ(ReadTextFrame(&m_reader, &read, 1, reader, m_names.Naming()), -2);
}

TEST_F(FrameStreamTest, InconsistentStoredTextsAreRefused) {
  TextFrame* frame = NewFrame();
  ContentNode* first = Paragraph(nullptr, {Code('a', 1)});
  Paragraph(first, {Code('b', 1)});
  SetChainContent(frame, first);
  Number(frame);
  const std::vector<uint8_t> bytes = Written(frame);
  // Without a region the first paragraph's record follows the frame's directly.
  const size_t paragraph = kStoredFrameSize;
  std::vector<uint8_t> frameInside = bytes;
  frameInside.insert(frameInside.end() - 30, bytes.begin(), bytes.begin() + kStoredFrameSize);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    int16_t result;
  };
  // Contents that contradict each other give -2, a record of the wrong kind or without its tag
  // gives -5. The ids here are 1 for the frame, 2 and 3 for the paragraphs, so content 3 skips the
  // first paragraph and 0 names none. The run's name lies behind 74 bytes of the paragraph, its
  // one four-byte code and the run's first four bytes; the table has two runs, so 7 finds nothing.
  const Case cases[] = {
      {"content naming the second paragraph", Patched(bytes, 106, 3), -2},
      {"content naming nothing", Patched(bytes, 106, 0), -2},
      {"a paragraph without runs", Patched(bytes, paragraph + 34, 0), -2},
      {"a run naming no run at code 0", Patched(bytes, paragraph + 74 + 4 + 4, 7), -2},
      {"no frame first", std::vector<uint8_t>(bytes.begin() + long(paragraph), bytes.end()), -5},
      {"a header without the tag", Patched(bytes, 0, 0xEEDADAEF), -5},
      {"a frame among the paragraphs", frameInside, -5},
  };
  for (const Case& c : cases) {
    TextFrame* read = nullptr;
    EXPECT_EQ(Read(c.bytes, &read), c.result) << c.what;
    EXPECT_EQ(m_reader.frames, nullptr) << c.what;
  }
}

// Reads the second frame twice: alone, where it has neither predecessor nor text, and after the
// first, where it finds both.
TEST_F(FrameStreamTest, ALaterFrameOfAChainJoinsItsPredecessorAndSharesItsText) {
  TextFrame* head = NewFrame();
  TextFrame* next = NewFrame();
  InsertNodesAfter(&head->header, &next->header);
  RenumberChain(head);
  SetChainContent(head, Paragraph(nullptr, {Code('a', 1)}));
  Number(head);
  const std::vector<uint8_t> first = Written(head);
  const std::vector<uint8_t> second = Written(next);
  // Only the first frame carries the paragraphs.
  EXPECT_EQ(second.size(), size_t(kStoredFrameSize) + kStoredNodeHeaderSize);

  TextFrame* alone = nullptr;
  ASSERT_EQ(Read(second, &alone), 0);
  EXPECT_EQ(alone->header.prev, nullptr);
  EXPECT_EQ(alone->content, nullptr);

  // A fresh context, so the frame read alone above can't get in the way. The first frame must be
  // read before the second, which looks for its predecessor among those already there.
  EngineContext context;
  ASSERT_EQ(InitEngineContext(&context, nullptr), 0);
  TextFrame* a = nullptr;
  TextFrame* b = nullptr;
  for (const auto& [bytes, out] : {std::pair{&first, &a}, std::pair{&second, &b}}) {
    CMemoryNodeStream in(bytes->data(), bytes->size());
    NodeStream reader = in.Reader();
    ASSERT_EQ(ReadTextFrame(&context, out, 5, reader, m_names.Naming()), 0);
  }
  EXPECT_EQ(NextFrameInChain(a), b);
  EXPECT_EQ(b->content, a->content);
  EXPECT_EQ(b->chainIndex, 1);
  DestroyEngineContext(&context);
}

// The writer takes a plain function, which has no object to write to, so the last call's arguments
// are kept in static members.
struct DefaultOwner {
  static uint32_t Write(int16_t kind, int32_t value, uintptr_t user) {
    s_kind = kind;
    s_user = user;
    return uint32_t(value) + 1000;
  }
  static inline int16_t s_kind = 0;
  static inline uintptr_t s_user = 0;
};

TEST_F(FrameStreamTest, WritingStoresTheOwnersDefaultReferenceAndReportsFailures) {
  TextFrame* frame = NewFrame();
  frame->defaultValue = 41;
  SetChainContent(frame, Paragraph(nullptr, {Code('a', 1)}));
  Number(frame);
  CMemoryNodeStream out;
  NodeStream writer = out.Writer();
  // The default value 41 goes through the function, which adds 1000, and what it returns is stored
  // in place of the value.
  ASSERT_EQ(WriteTextFrame(&m_writer, frame, writer, m_names.Naming(), &DefaultOwner::Write), 0);
  EXPECT_EQ(foundation::Be32(out.Bytes().data() + 114), 1041u);
  EXPECT_EQ(DefaultOwner::s_kind, 5);
  EXPECT_EQ(DefaultOwner::s_user, m_names.Naming().user);

  // Runs that cannot be named, a channel that fills up anywhere, a frame of no context.
  EXPECT_EQ(WriteTextFrame(&m_writer, frame, writer, RunNaming{}), -7);
  // Tries channels that fill up after 0, 5, 10 and so on bytes, short of the full length, so the
  // write fails in different records.
  for (size_t budget = 0; budget < out.Bytes().size(); budget += 5) {
    CLimitedNodeStream full(budget);
    writer = full.Channel();
    EXPECT_EQ(WriteTextFrame(&m_writer, frame, writer, m_names.Naming()), -2) << budget;
  }
  // Has the same fields as a real frame but another address, and the context knows its frames by
  // address.
  TextFrame stranger = *frame;
  EXPECT_EQ(WriteTextFrame(&m_writer, &stranger, writer, m_names.Naming()), -4);
}

}  // namespace
}  // namespace textengine
