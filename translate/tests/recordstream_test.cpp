// The translator record stream: the writer's bytes, blocks and flushes, and the reader's
// framing of blocks that come back from translators.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "translate/stream/recordreader.h"
#include "translate/stream/recordwriter.h"
#include "translate/tests/translatefixtures.h"

namespace translate {
namespace {

using test::KeepBlock;
using test::ParameterBlock;
using test::SeenBlocks;

// Takes ints, so that expressions such as h & 0xFF can stand in the braces without a narrowing
// error; each is cut to its low byte.
std::vector<uint8_t> Bytes(std::initializer_list<int> values) {
  std::vector<uint8_t> out;
  for (int v : values) out.push_back(uint8_t(v));
  return out;
}

// The records of a block, from the first header on.
std::vector<uint8_t> RecordBytes(const test::SeenBlock& b) {
  // Cuts out the used part of a block: from byte 2, after the record count, to the end of the last
  // record. A long head is 4 bytes and a short one 2. What lies behind the last record in the
  // block is left out, so tests can compare exact bytes.
  std::vector<VectorRecord> records;
  EXPECT_TRUE(FrameVectorRecords(b.bytes.data(), uint32_t(b.bytes.size()), records));
  // An empty list has no last record to measure from, so it gives no bytes.
  if (records.empty()) return {};
  const VectorRecord& last = records.back();
  return std::vector<uint8_t>(
      b.bytes.begin() + 2, b.bytes.begin() + last.offset + (last.longForm ? 4 : 2) + last.length);
}

// Gives each test a fresh home and an empty list of seen blocks.
class RecordStream : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    // The list is shared by all tests in the program, and KeepBlock adds to it.
    SeenBlocks().clear();
  }
  // An allocation fault that a test has armed must not fire in the next one.
  void TearDown() override { platform::ClearFaults(); }
};

TEST_F(RecordStream, TheHeaderBlockOpensWithTheApplicationNameUnpadded) {
  ParameterBlock parameters;
  // Constructing the writer already sends the header block; no other call is needed before the
  // assertions.
  VectorRecordWriter writer(&KeepBlock, 7, parameters.Handle());
  ASSERT_TRUE(writer.Ok());
  ASSERT_EQ(SeenBlocks().size(), 1u);  // the header is flushed as one block
  const std::vector<uint16_t> ids = SeenBlocks()[0].ids;
  EXPECT_EQ(ids, (std::vector<uint16_t>{VREC_APP_NAME, VREC_IDENT, VREC_REAL_SIZE, VREC_C1_02,
                                        VREC_UNITS_PER_INCH, VREC_EXTENTS, VREC_C1_28,
                                        VREC_BACKGROUND_COLOR}));
  const std::vector<uint8_t> bytes = RecordBytes(SeenBlocks()[0]);
  // A record head is the length byte, then a byte with the class in its top two bits and the code
  // in the other six. Here 0x14 is a body of 20 bytes: the count 0x13 and the 19 letters of the
  // name. The next head follows the last letter directly, with no terminating zero.
  std::vector<uint8_t> name = Bytes({0x14, 0x03, 0x13});
  for (char c : std::string("Ornivex Application")) name.push_back(uint8_t(c));
  name.insert(name.end(), {0x04, 0x01, 3, 0, 0, 0});  // VREC_IDENT follows at once
  EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + name.size()), name);
  // Without extended mode the background is white.
  EXPECT_EQ(std::vector<uint8_t>(bytes.end() - 6, bytes.end()),
            Bytes({0x04, 0x48, 255, 255, 255, 0}));
  writer.Finish();
  ASSERT_EQ(SeenBlocks().size(), 2u);
  // The end record has no body, so its head, class 0 code 4, is the whole of it. It travels in a
  // block of its own because the header was already flushed.
  EXPECT_EQ(RecordBytes(SeenBlocks()[1]), Bytes({0x00, 0x04}));
}

// The parameter handle must reach the consumer before the header records, so it goes out as a full
// 515-byte block with a single record in it.
TEST_F(RecordStream, ExtendedModeSendsTheParameterHandleAloneFirst) {
  ParameterBlock parameters(true);
  VectorRecordWriter writer(&KeepBlock, 7, parameters.Handle());
  ASSERT_EQ(SeenBlocks().size(), 2u);
  const uint16_t h = parameters.Handle();
  EXPECT_EQ(SeenBlocks()[0].bytes.size(), 515u);
  // The block starts with the count 1, then a head of 6 body bytes for class 3 code 1. The body is
  // three words, 1, 0x33 and the handle, each with its low byte first.
  EXPECT_EQ(std::vector<uint8_t>(SeenBlocks()[0].bytes.begin(), SeenBlocks()[0].bytes.begin() + 10),
            Bytes({1, 0, 0x06, 0xC1, 0x01, 0x00, 0x33, 0x00, h & 0xFF, h >> 8}));
  // The background from the record.
  const std::vector<uint8_t> header = RecordBytes(SeenBlocks()[1]);
  EXPECT_EQ(std::vector<uint8_t>(header.end() - 6, header.end()),
            Bytes({0x04, 0x48, 0x10, 0x20, 0x30, 0}));
}

TEST_F(RecordStream, ShortAndLongFormsAndTheBlockLimit) {
  ParameterBlock parameters;
  VectorRecordWriter writer(&KeepBlock, 7, parameters.Handle());
  // Drops the header block that the constructor sent, so that the checks below see their own
  // records.
  SeenBlocks().clear();
  // A length of 254 still fits the short head. From 255 on the length byte is 0xFF as a mark and
  // the real length follows as a word, FF 00. The long form can also be asked for, but an empty
  // body keeps the short head even then.
  const struct {
    uint32_t length;
    bool longForm;
    std::vector<uint8_t> head;
  } forms[] = {{254, false, Bytes({0xFE, 0x5A})},
               {255, false, Bytes({0xFF, 0x5A, 0xFF, 0x00})},
               {0, true, Bytes({0x00, 0x5A})},  // never a long form of nothing
               {2, false, Bytes({0x02, 0x5A})}};
  for (const auto& f : forms) {
    std::vector<uint8_t> body(f.length, 0xAB);
    // The last argument sends the block at once, which is why the record can be read from the
    // newest block on the next line.
    ASSERT_TRUE(writer.WriteRecord(VREC_FONT, body.data(), f.length, f.longForm, true));
    const std::vector<uint8_t> bytes = RecordBytes(SeenBlocks().back());
    EXPECT_EQ(std::vector<uint8_t>(bytes.begin(), bytes.begin() + f.head.size()), f.head);
    EXPECT_EQ(bytes.size(), f.head.size() + f.length);
  }
  // No record larger than a block is ever written, nor part of one.
  std::vector<uint8_t> huge(600, 0);
  EXPECT_FALSE(writer.WriteRecord(VREC_FONT, huge.data(), 600, false, true));

  // Records that fill a block to offset 512 exactly: 2 + 5 * 102.
  SeenBlocks().clear();
  std::vector<uint8_t> body(100, 1);
  // Without the flush argument the records gather in the block: five of 2 + 100 bytes after the
  // two-byte count end at 512.
  for (int i = 0; i < 5; ++i)
    ASSERT_TRUE(writer.WriteRecord(VREC_FONT, body.data(), 100, false, false));
  EXPECT_TRUE(SeenBlocks().empty());
  // This record needs four bytes, and 512 + 4 = 516 is past the 515 of a block. The five waiting
  // records are sent and this one opens the next block.
  ASSERT_TRUE(writer.WriteWordRecord(VREC_PEN_STYLE, 1));  // the next record flushes first
  ASSERT_EQ(SeenBlocks().size(), 1u);
  EXPECT_EQ(SeenBlocks()[0].ids.size(), 5u);
  writer.Flush();
  EXPECT_EQ(SeenBlocks().back().ids, std::vector<uint16_t>{VREC_PEN_STYLE});
}

// Checks for each kind of record whether writing it sends the block at once. The cases share one
// writer, so begin comes before end for layers and groups, and Finish comes last.
TEST_F(RecordStream, RecordsThatReferToHandlesOrEndAStructureCloseTheirBlock) {
  ParameterBlock parameters;
  VectorRecordWriter writer(&KeepBlock, 7, parameters.Handle());
  const geometry::PointL points[3] = {{0, 0}, {10, 0}, {10, 10}};
  const struct {
    const char* what;
    // A plain function pointer, to which lambdas convert only if they capture nothing; the points
    // are therefore passed in.
    void (*write)(VectorRecordWriter& w, const geometry::PointL* p);
    uint16_t id;
    bool closes;
  } cases[] = {
      {"polyline",
       [](VectorRecordWriter& w, const geometry::PointL* p) { w.WritePolyline(p, 3, 0); },
       VREC_POLYLINE, true},
      {"curve",
       [](VectorRecordWriter& w, const geometry::PointL* p) { w.WriteCurve(2, 3, 0, p, 3); },
       VREC_CURVE, true},
      {"layer begin", [](VectorRecordWriter& w, const geometry::PointL*) { w.BeginLayer(0); },
       VREC_LAYER_BEGIN, true},
      {"layer end", [](VectorRecordWriter& w, const geometry::PointL*) { w.EndLayer(); },
       VREC_LAYER_END, true},
      {"group begin", [](VectorRecordWriter& w, const geometry::PointL*) { w.BeginGroup(); },
       VREC_GROUP_BEGIN, false},
      {"group end", [](VectorRecordWriter& w, const geometry::PointL*) { w.EndGroup(); },
       VREC_GROUP_END, true},
      {"name", [](VectorRecordWriter& w, const geometry::PointL*) { w.SymbolName(0); },
       VREC_HANDLE_ESCAPE, true},
      {"fill colour",
       [](VectorRecordWriter& w, const geometry::PointL*) { w.SetFillColor(0x123456); },
       VREC_FILL_COLOR, false},
      {"end", [](VectorRecordWriter& w, const geometry::PointL*) { w.Finish(); }, VREC_END, true},
  };
  for (const auto& c : cases) {
    SeenBlocks().clear();
    // The leading record shows that the block closes after the tested record and not before it:
    // both ids must arrive in one block.
    ASSERT_TRUE(writer.WriteWordRecord(VREC_C1_02, 1));  // something before it in the block
    c.write(writer, points);
    // A record that does not close its block has to be still waiting here, and is then sent by
    // hand so that the checks below serve both kinds.
    if (!c.closes) {
      EXPECT_TRUE(SeenBlocks().empty()) << c.what;
      writer.Flush();
    }
    ASSERT_EQ(SeenBlocks().size(), 1u) << c.what;
    EXPECT_EQ(SeenBlocks()[0].ids, (std::vector<uint16_t>{VREC_C1_02, c.id})) << c.what;
  }
}

TEST_F(RecordStream, PlainLayersCountThemselvesAndVectorsHoldThePoints) {
  ParameterBlock parameters;
  VectorRecordWriter writer(&KeepBlock, 7, parameters.Handle());
  SeenBlocks().clear();
  // The handle passed in does not appear in the record. The second word of the body is the running
  // number of the layer, 1 and then 2.
  writer.BeginLayer(0x4444);
  writer.BeginLayer(0x4444);
  EXPECT_EQ(RecordBytes(SeenBlocks()[0]), Bytes({0x04, 0x05, 1, 0, 1, 0}));
  EXPECT_EQ(RecordBytes(SeenBlocks()[1]), Bytes({0x04, 0x05, 1, 0, 2, 0}));
  const geometry::PointL points[4] = {{0, 0}, {10, 0}, {10, 10}, {0, 10}};
  ASSERT_TRUE(writer.WritePolyline(points, 4, 1));
  // The node count was taken while the consumer was being called; afterwards the vector can no
  // longer be asked.
  EXPECT_EQ(test::SeenNodes(), std::vector<int16_t>{4});
  // The vector is gone once the consumer has returned.
  const uint16_t vector = foundation::Le16(&SeenBlocks().back().bytes[4]);
  EXPECT_EQ(GetVectorNodeCount(vector), 0);
  // A vector the library cannot make writes no record.
  SeenBlocks().clear();
  // Makes the next global allocation fail, which is the one for the vector.
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 1);
  EXPECT_FALSE(writer.WritePolyline(points, 4, 1));
  // The flush shows that no half-written record was left waiting, and that an empty block is not
  // sent.
  writer.Flush();
  EXPECT_TRUE(SeenBlocks().empty());
}

// The writer remembers what it last sent and drops repeats. With no pen, the line colour is sent
// along with the fill colour: once when the pen is turned off, and again when the fill turns to
// 0x00FF00. The first width of 0.0 is written, so an unset width is not taken for zero. One line
// join gives two records.
TEST_F(RecordStream, CachedAttributesWriteOnlyChangesAndTheNullPenFollowsTheFill) {
  ParameterBlock parameters;
  VectorRecordWriter writer(&KeepBlock, 7, parameters.Handle());
  SeenBlocks().clear();
  writer.SetFillColor(0x0000FF);
  writer.SetFillColor(0x0000FF);
  writer.SetFillStyle(VFILL_SOLID);
  writer.SetPenStyle(VPEN_NONE);  // the outline takes the fill's colour
  writer.SetFillColor(0x00FF00);  // and follows it
  writer.SetPenStyle(VPEN_NONE);
  writer.ResetLineFlags();
  writer.ResetLineFlags();
  writer.SetLineWidth(0.0);
  writer.SetLineWidth(0.0);
  writer.SetLineJoin(2);
  writer.Flush();
  EXPECT_EQ(test::SeenIds(),
            (std::vector<uint16_t>{VREC_FILL_COLOR, VREC_FILL_STYLE, VREC_PEN_STYLE,
                                   VREC_LINE_COLOR, VREC_FILL_COLOR, VREC_LINE_COLOR, VREC_C1_15,
                                   VREC_C1_16, VREC_LINE_WIDTH, VREC_LINE_JOIN, VREC_LINE_JOIN_2}));
}

// A null value removes the key, which gives the defaults 4 and 50. A negative factor becomes 1,
// but 0 is kept as 0. A threshold of 0 or less falls back to 50.
TEST_F(RecordStream, ReductionSettingsAreClamped) {
  const struct {
    const char* factor;
    const char* threshold;
    int16_t wantFactor, wantThreshold;
  } cases[] = {
      {nullptr, nullptr, 4, 50}, {"-3", "0", 1, 50}, {"0", "-5", 0, 50}, {"7", "10", 7, 10}};
  for (const auto& c : cases) {
    WritePrivateProfileString("TRANSLATION", "ExportPointReductionFactor", c.factor, "ONX.INI");
    // The key has to be spelt exactly like this, double h included, since the writer looks it up
    // under this name; the case with 10 would otherwise read 50.
    WritePrivateProfileString("TRANSLATION", "ExportPointReductionThreshhold", c.threshold,
                              "ONX.INI");
    // With no consumer and no parameter block, this writer serves just to read the settings.
    VectorRecordWriter writer(nullptr, 0, 0);
    EXPECT_EQ(writer.ReductionFactor(), c.wantFactor) << c.factor;
    EXPECT_EQ(writer.ReductionThreshold(), c.wantThreshold) << c.threshold;
  }
  // Read when the block cannot be made, too.
  WritePrivateProfileString("TRANSLATION", "ExportPointReductionFactor", "9", "ONX.INI");
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 1);
  VectorRecordWriter without(&KeepBlock, 0, 0);
  EXPECT_FALSE(without.Ok());
  EXPECT_EQ(without.ReductionFactor(), 9);
}

// The reader.

HGLOBAL BlockOf(const std::vector<uint8_t>& bytes, uint32_t size = kRecordBlockBytes) {
  // The block is zeroed, so whatever the given bytes do not cover reads as empty records of two
  // zero bytes. Bytes beyond the stated size are not copied. The caller frees the handle.
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
  auto* p = static_cast<uint8_t*>(GlobalLock(h));
  std::memcpy(p, bytes.data(), std::min<size_t>(bytes.size(), size));
  GlobalUnlock(h);
  return h;
}

// Notes the real size in force at each record it is handed; data points to the list. Returning 1
// lets the reading go on.
int16_t CountRecords(const VectorRecord&, int16_t realSize, void* data) {
  auto* seen = static_cast<std::vector<int16_t>*>(data);
  seen->push_back(realSize);
  return 1;
}

// Framing faults report BLOCK, while a record whose frame fits but whose content does not is named
// by class and code. For example, 200 records cannot fit a 20-byte block, whose 18 bytes after the
// count hold at most nine heads. Extents of 8 bytes are too short for four doubles, and a string
// counting 9 has one letter.
TEST_F(RecordStream, TheReaderRefusesABlockWhoseRecordsPassIt) {
  const struct {
    const char* what;
    std::vector<uint8_t> bytes;
    uint32_t size;
    UnknownRecords unknown;
    int16_t accepted;
    const char* error;
  } cases[] = {
      {"two words", Bytes({2, 0, 0x02, 0x42, 1, 0, 0x02, 0x42, 1, 0}), 515, UnknownRecords::kRefuse,
       1, ""},
      {"count past the block", Bytes({200, 0}), 20, UnknownRecords::kRefuse, 0, "BLOCK"},
      {"body past the block", Bytes({1, 0, 0x20, 0x41}), 20, UnknownRecords::kRefuse, 0, "BLOCK"},
      {"long form past the block", Bytes({1, 0, 0xFF, 0x8F, 0xFF, 0x7F}), 515,
       UnknownRecords::kRefuse, 0, "BLOCK"},
      {"long form of nothing", Bytes({1, 0, 0xFF, 0x8F, 0x00, 0x00}), 515, UnknownRecords::kRefuse,
       0, "BLOCK"},
      {"header cut", Bytes({1, 0, 0x04}), 3, UnknownRecords::kRefuse, 0, "BLOCK"},
      {"unknown code refused", Bytes({1, 0, 0x00, 0xA8}), 515, UnknownRecords::kRefuse, 0,
       "CLASS 2 CODE 40"},
      {"unknown code skipped", Bytes({1, 0, 0x00, 0xA8}), 515, UnknownRecords::kSkip, 1, ""},
      {"short extents", Bytes({1, 0, 0x08, 0x41}), 515, UnknownRecords::kRefuse, 0,
       "CLASS 1 CODE 1"},
      {"counted string past its record", Bytes({1, 0, 0x02, 0x03, 9, 'a'}), 515,
       UnknownRecords::kRefuse, 0, "CLASS 0 CODE 3"},
      {"a handle that is no block", Bytes({1, 0, 0x02, 0x8C, 0x34, 0x12}), 515,
       UnknownRecords::kRefuse, 0, "CLASS 2 CODE 12"},
      {"a real size the stream has not", Bytes({1, 0, 0x02, 0x02, 3, 0}), 515,
       UnknownRecords::kRefuse, 0, "CLASS 0 CODE 2"},
  };
  for (const auto& c : cases) {
    HGLOBAL h = BlockOf(c.bytes, c.size);
    std::vector<int16_t> seen;
    std::string error;
    // Set anew for each case, since the reader changes it when a block states another real size.
    int16_t realSize = kRealSizeDoubles;
    EXPECT_EQ(ReadVectorRecordBlock(h, c.unknown, &CountRecords, &seen, realSize, &error),
              c.accepted)
        << c.what;
    EXPECT_EQ(error, c.error) << c.what;
    if (!c.accepted) {
      // The callback has not run even once, so the whole block is checked before any record is
      // handed on.
      EXPECT_TRUE(seen.empty()) << c.what;  // nothing of a refused block
    }
    // The reader leaves the block to its caller, whether it was accepted or refused.
    GlobalFree(h);
  }
}

TEST_F(RecordStream, ARealSizeOfFloatsChangesTheRecordsAfterIt) {
  // Real size 1, then extents of four floats (16 bytes): sound only with floats.
  std::vector<uint8_t> bytes = Bytes({2, 0, 0x02, 0x02, 1, 0, 0x10, 0x41});
  // Adds the 16 bytes of the extents, all zero. Read as four doubles they would have to be 32, and
  // the block would be refused.
  bytes.resize(bytes.size() + 16, 0);
  HGLOBAL h = BlockOf(bytes);
  std::vector<int16_t> seen;
  int16_t realSize = kRealSizeDoubles;
  EXPECT_EQ(
      ReadVectorRecordBlock(h, UnknownRecords::kRefuse, &CountRecords, &seen, realSize, nullptr),
      1);
  // The record that states the size is itself reported under the old one; the change holds from
  // the next record on.
  EXPECT_EQ(seen, (std::vector<int16_t>{kRealSizeDoubles, kRealSizeFloats}));
  EXPECT_EQ(realSize, kRealSizeFloats);  // carried to the next block
  GlobalFree(h);

  VectorRecord r;
  // The first four bytes are 1.0 as a float, low byte first; the other four make two words.
  const uint8_t body[8] = {0, 0, 0x80, 0x3F, 1, 2, 3, 4};
  r.body = body;
  r.length = 8;
  VectorFieldReader floats(r, kRealSizeFloats);
  EXPECT_EQ(floats.ReadReal(), 1.0);
  EXPECT_EQ(floats.ReadWord(), 0x0201);
  EXPECT_EQ(floats.ReadWord(), 0x0403);
  // The 4 + 2 + 2 bytes are used up, so this read is the first to fail.
  EXPECT_EQ(floats.ReadWord(), 0);  // past the end: 0, and failed from then on
  EXPECT_FALSE(floats.Ok());
  EXPECT_EQ(floats.Remaining(), 0u);
}

}  // namespace
}  // namespace translate
