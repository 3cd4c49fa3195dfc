// The record reader of a vector import: blocks of records built here are read into a
// state, and the symbols collected, their geometry and attributes are checked.
#include "translate/import/importrecords.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "document/compoundshape.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/metafilesymbol.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "document/textsymbol.h"
#include "document/viewrecord.h"
#include "foundation/byteorder.h"
#include "graphics/linefill.h"
#include "graphics/tests/enginesession.h"
#include "platform/testkit/testkit.h"
#include "printing/targetprinter.h"
#include "text/textblock.h"
#include "text/textrecord.h"
#include "translate/moduleimport.h"
#include "translate/translatorlibrary.h"

namespace translate {
namespace {

using document::CSymbol;

// The body of one record.
struct Body {
  std::vector<uint8_t> b;
  // Appends the low 16 bits of the value, low byte first. Handles pass through here too, so they
  // have to fit in a word.
  Body& W(int v) {
    b.push_back(uint8_t(v));
    b.push_back(uint8_t(uint16_t(v) >> 8));
    return *this;
  }
  // The double's bits are copied into an integer and written from the lowest byte up, which gives
  // the same record whatever the byte order of the machine running the test.
  Body& R(double v) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    for (int i = 0; i < 8; ++i) b.push_back(uint8_t(bits >> (8 * i)));
    return *this;
  }
  Body& C(uint32_t rgb) {
    for (int i = 0; i < 4; ++i) b.push_back(uint8_t(rgb >> (8 * i)));
    return *this;
  }
  // A length byte, the characters, and a blank when the length is even, so that the whole field
  // takes an even number of bytes. "Ink" takes 1 + 3 = 4 bytes; "PART.BLK" takes 1 + 8 + 1 = 10.
  // The length must fit in its byte.
  Body& S(const std::string& s) {
    b.push_back(uint8_t(s.size()));
    b.insert(b.end(), s.begin(), s.end());
    if (s.size() % 2 == 0) b.push_back(' ');
    return *this;
  }
  // An element transform of 58 bytes: the kind word, then seven doubles, of which the angle and
  // the origin vary here and the last two stay 1.
  Body& T(double angle = 0, double ox = 0, double oy = 0) {
    W(kElementTransformKind);
    return R(angle).R(0).R(0).R(ox).R(oy).R(1).R(1);
  }
};

// A block of records: header words (short or long form) and bodies.
struct Block {
  // The first two bytes are room for the record count, which Rec keeps up to date; a block without
  // records is therefore two zero bytes.
  std::vector<uint8_t> bytes{0, 0};
  uint16_t count = 0;
  // The header word holds the class in its top two bits, the code in the next six and the length
  // in the low byte. Class 2, code 10 with 32 bytes gives 0x8A20. A low byte of 0xFF says that the
  // length follows in a word of its own, so bodies of 255 bytes or more must take the long form;
  // shorter ones may.
  Block& Rec(int cls, int code, const Body& body = Body{}, bool longForm = false) {
    const size_t n = body.b.size();
    longForm = longForm || n >= 255;
    const uint16_t header = uint16_t(cls << 14 | code << 8 | (longForm ? 0xFF : n));
    bytes.push_back(uint8_t(header));
    bytes.push_back(uint8_t(header >> 8));
    if (longForm) {
      bytes.push_back(uint8_t(n));
      bytes.push_back(uint8_t(n >> 8));
    }
    bytes.insert(bytes.end(), body.b.begin(), body.b.end());
    ++count;
    bytes[0] = uint8_t(count);
    bytes[1] = uint8_t(count >> 8);
    return *this;
  }
  // The picture's header and a layer begin: resolution 480, the extents given.
  Block& Start(double x1 = 0, double y1 = 0, double x2 = 4800, double y2 = 4800) {
    Rec(1, 3, Body{}.R(480));
    Rec(1, 1, Body{}.R(x1).R(y1).R(x2).R(y2));
    return Rec(0, 5, Body{}.W(1).W(1));
  }
};

// Each test has one import state, on which its blocks are read one after another. Whatever a block
// leaves there, attributes, collected symbols or open groups, is what the next block starts from,
// so tests that need a clean start free the state and make a new one.
class ImportRecords : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    m_state = NewImportState(0, 0, 0);
    ASSERT_NE(m_state, 0);
  }
  void TearDown() override { FreeImportState(m_state); }

  // Hands the bytes over in a global memory block, as the reader takes a handle. The block is
  // freed here after the call, so the reader must not keep it. The result is 1 for a block read to
  // its end and 0 for a refused one.
  int16_t Read(const Block& block) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(block.bytes.size()));
    auto* p = static_cast<uint8_t*>(GlobalLock(h));
    std::memcpy(p, block.bytes.data(), block.bytes.size());
    GlobalUnlock(h);
    const int16_t r = ReadImportRecords(m_state, h);
    GlobalFree(h);
    return r;
  }
  // The reference points into the state behind m_state, so it ends with FreeImportState and has to
  // be fetched again once a test renews the state.
  ImportState& State() {
    ImportState* s = LockImportState(m_state);
    UnlockImportState(m_state);
    return *s;
  }
  // The pointers are borrowed from the state's list, in list order, and must not be used after the
  // state is freed.
  std::vector<const CSymbol*> Collected() {
    std::vector<const CSymbol*> out;
    const auto& list = State().collected;
    for (auto p = list.GetHeadPosition(); p; p = list.Next(p)) out.push_back(list.GetAt(p));
    return out;
  }
  // Null covers two cases: the symbol is no group symbol, or its shape is of another type.
  template <class T>
  const T* ShapeOf(const CSymbol* s) {
    const auto* g = dynamic_cast<const document::CGroupSymbol*>(s);
    return g ? dynamic_cast<const T*>(g->Shape()) : nullptr;
  }
  // The same buffer takes a comment record's text and, after a refusal, the class and code of the
  // record at fault.
  std::string Error() { return State().textBuffer; }

  HGLOBAL m_state = 0;
};

TEST_F(ImportRecords, AnEmptyBlockIsAcceptedAndChangesNothing) {
  const ImportAttributes before = State().attr;
  EXPECT_EQ(Read(Block{}), 1);
  EXPECT_EQ(std::memcmp(&before, &State().attr, sizeof before), 0);
  EXPECT_TRUE(Collected().empty());
}

TEST_F(ImportRecords, TheLongFormIsReadWholeAndCommentsAreCutToTheirField) {
  std::string text(300, 'a');
  Body body;
  body.W(1);
  // The text goes in raw, without the length byte that S would add. With the word before it the
  // body has 302 bytes, which forces the long form.
  body.b.insert(body.b.end(), text.begin(), text.end());
  Block block;
  block.Rec(3, 1, body).Rec(1, 5, Body{}.C(0x123456));
  EXPECT_EQ(Read(block), 1);
  EXPECT_EQ(Error(), std::string(kImportTextBytes - 1, 'a'));
  // The colour record stands behind the comment. It is found only if the reader steps over all 302
  // bytes, although it keeps no more than the buffer holds.
  EXPECT_EQ(State().attr.fillColor, 0x123456u);
}

TEST_F(ImportRecords, UnknownCodesOfEveryClassAreSkippedByTheirLength) {
  for (int cls = 0; cls < 4; ++cls) {
    Block block;
    // The class is mixed into the colour so that each round expects a value of its own; a colour
    // left from the round before cannot pass for a record that was read.
    block.Rec(cls, 50, Body{}.W(7).W(8).W(9)).Rec(1, 6, Body{}.C(0x00AA00 + uint32_t(cls)));
    EXPECT_EQ(Read(block), 1) << cls;
    EXPECT_EQ(State().attr.lineColor, 0x00AA00u + uint32_t(cls)) << cls;
  }
}

TEST_F(ImportRecords, AGroupEndWithoutAGroupIsRefusedAndKeepsWhatCameBefore) {
  Block block;
  // The group end fails between two good records: the rectangle before it stays collected, and the
  // fill colour after it is not read.
  block.Start().Rec(2, 10, Body{}.R(0).R(0).R(480).R(480)).Rec(0, 8).Rec(1, 5, Body{}.C(1));
  EXPECT_EQ(Read(block), 1 - 1);
  EXPECT_EQ(Error(), "CLASS 0 CODE 8");
  EXPECT_EQ(Collected().size(), 1u);
  EXPECT_EQ(State().attr.fillColor, 0u);
}

TEST_F(ImportRecords, BadFramingAndShortBodiesAreRefusedWithTheirClassAndCode) {
  struct Case {
    const char* name;
    std::vector<uint8_t> bytes;
    const char* error;
  };
  // The first three break the framing: 32 bytes announced with 2 present, a 0xFF length without
  // its word, and a count of 3 with one record. The rectangle is framed correctly, but its 4 bytes
  // are short of the 32 that four doubles need. Where no whole header could be read, the error
  // gives class 0 and code 0.
  const std::vector<Case> cases = {
      {"length past the block", {1, 0, 0x20, 0x8A, 1, 2}, "CLASS 2 CODE 10"},
      {"long form without its word", {1, 0, 0xFF, 0x8F}, "CLASS 2 CODE 15"},
      {"count past the records", {3, 0, 0x02, 0x42, 5, 0}, "CLASS 0 CODE 0"},
      {"short rectangle", {1, 0, 0x04, 0x8A, 0, 0, 0, 0}, "CLASS 2 CODE 10"},
      {"block of one byte", {1}, "CLASS 0 CODE 0"},
  };
  for (const Case& c : cases) {
    Block block;
    block.bytes = c.bytes;
    EXPECT_EQ(Read(block), 0) << c.name;
    EXPECT_EQ(Error(), c.error) << c.name;
  }
}

TEST_F(ImportRecords, NestingDeeperThanTheStacksIsRefused) {
  Block block;
  block.Start();
  // One group more than the limit is opened and none is closed, so it is the last opening, code 7,
  // that gets refused.
  for (size_t i = 0; i < kMaxImportGroups + 1; ++i) block.Rec(0, 7, Body{}.T());
  EXPECT_EQ(Read(block), 0);
  EXPECT_EQ(Error(), "CLASS 0 CODE 7");
}

TEST_F(ImportRecords, LargePicturesAreFittedToTheGridAndMirroredPicturesFlipped) {
  struct Case {
    double x1, y1, x2, y2;
    double px, py;   // a point of the picture
    int16_t gx, gy;  // its grid point
    int16_t ySign;
  };
  // The first picture is too large: its longer side of 40000 is brought to 16384, a factor of
  // 0.4096, which makes 20000 into 8192. The second fits and keeps its size. The third runs from
  // right to left, so x = 4000 lands on 0. The fourth has y1 above y2, so y = 0 lands on 2000 and
  // the sign of y turns to 1.
  const Case cases[] = {
      {0, 0, 40000, 20000, 40000, 20000, 16384, 8192, -1},
      {0, 0, 4000, 2000, 4000, 2000, 4000, 2000, -1},
      {4000, 0, 0, 2000, 4000, 2000, 0, 2000, -1},
      {0, 2000, 4000, 0, 0, 0, 0, 2000, 1},
  };
  for (const Case& c : cases) {
    ImportState& s = State();
    // All four pictures go through one state, so its count of ended layers is put back to 0 before
    // each.
    s.layersEnded = 0;
    Block block;
    block.Start(c.x1, c.y1, c.x2, c.y2);
    ASSERT_EQ(Read(block), 1);
    const GridPoint g = ImportGridPoint(s, c.px, c.py);
    EXPECT_EQ(g.x, c.gx) << c.x1 << " " << c.x2;
    EXPECT_EQ(g.y, c.gy) << c.y1 << " " << c.y2;
    EXPECT_EQ(s.ySign, c.ySign);
  }
}

TEST_F(ImportRecords, AttributeRecordsSetTheirFields) {
  Block block;
  block.Rec(1, 12, Body{}.R(24).R(1).R(2));
  ASSERT_EQ(Read(block), 1);
  const ImportAttributes& a = State().attr;
  EXPECT_EQ(a.lineWidth, 24);
  // The single width of the line record also sets both pen widths. The records with codes 44 to 46
  // below then replace the two pen widths and the miter value one at a time.
  EXPECT_EQ(a.penWidthX, 24);
  EXPECT_EQ(a.penWidthY, 24);
  EXPECT_EQ(a.miterValue, 0.0);
  Block each;
  each.Rec(1, 44, Body{}.R(3)).Rec(1, 45, Body{}.R(4)).Rec(1, 46, Body{}.R(5));
  ASSERT_EQ(Read(each), 1);
  EXPECT_EQ(a.penWidthX, 3);
  EXPECT_EQ(a.penWidthY, 4);
  EXPECT_EQ(a.miterValue, 5);
  Block extents;
  extents.Rec(1, 1, Body{}.R(1).R(2).R(3).R(4)).Rec(1, 4, Body{}.R(5).R(6).R(7).R(8));
  ASSERT_EQ(Read(extents), 1);
  // Codes 1 and 4 both carry four doubles but fill different fields; neither may overwrite the
  // other.
  EXPECT_EQ(a.frame[0], 1);
  EXPECT_EQ(a.frame[3], 4);
  EXPECT_EQ(a.extents[0], 5);
  EXPECT_EQ(a.extents[3], 8);
}

// A wide line keeps the cap and join its records give, each in its own field of the style byte.
TEST_F(ImportRecords, WideLinesKeepTheirCapAndJoin) {
  CVirtualVectorBinding vectors;
  // Each node is 16 bytes, two doubles. The three nodes make a zigzag through (0, 0), (480, 480)
  // and (960, 0), so the line has a join as well as two ends.
  const uint16_t v = NewVirtualVector(16, 0, 0, &vectors);
  for (int i = 0; i < 3; ++i) {
    uint8_t node[16];
    foundation::PutLeDouble(node, 480.0 * i);
    foundation::PutLeDouble(node + 8, 480.0 * (i % 2));
    AddVectorNode(v, node, &vectors);
  }
  // Records and style byte number their styles differently: caps 1, 2, 3 become 0, 1, 2, while
  // joins 0 and 1 change places and 2 stays. The last row takes values outside these, cap 0 and
  // join 7, and both end as 2.
  const struct {
    int cap, join;
    uint8_t styleCap, styleJoin;
  } cases[] = {{1, 0, 0, 1}, {2, 1, 1, 0}, {3, 2, 2, 2}, {0, 7, 2, 2}};
  for (const auto& c : cases) {
    FreeImportState(m_state);
    m_state = NewImportState(0, 0, 0);
    ASSERT_NE(m_state, 0);
    Block block;
    block.Start()
        .Rec(1, 12, Body{}.R(24).R(1).R(2))
        .Rec(1, 13, Body{}.W(c.cap))
        .Rec(1, 20, Body{}.W(c.join))
        .Rec(2, 9, Body{}.W(v).W(0));
    ASSERT_EQ(Read(block), 1);
    ASSERT_EQ(Collected().size(), 1u);
    const auto* pen = dynamic_cast<const graphics::CWideLineFill*>(Collected()[0]->GetAttr1());
    ASSERT_NE(pen, nullptr) << c.cap;
    EXPECT_EQ(pen->flags & graphics::WIDEFLAG_CAP_MASK, c.styleCap) << c.cap;
    // The cap sits in the lowest bits and compares directly; the join lies three bits higher and
    // is shifted down first.
    EXPECT_EQ((pen->flags & graphics::WIDEFLAG_JOIN_MASK) >> 3, c.styleJoin) << c.join;
  }
  // Reading a path record does not use up its vector: this one serves all four rounds and is freed
  // once, by the test.
  FreeVirtualVector(v, &vectors);
}

TEST_F(ImportRecords, TextGetsPaintOnlyWhenTextTakesPaint) {
  for (int takes : {0, 1}) {
    FreeImportState(m_state);
    m_state = NewImportState(0, 0, 0);
    Body text;
    // The two raw bytes must land behind the words already appended. That holds because C++17
    // evaluates the chain in front of insert before its arguments, so text.b.end() is taken from
    // the grown vector.
    text.R(480).R(480).W(0).b.insert(text.b.end(), {0, 2});
    text.W(0).R(0).R(68).R(120).S("Ink");
    Block block;
    // The text record has only 50 bytes but is sent in the long form, which the reader has to
    // accept for short bodies too.
    block.Start().Rec(1, 17, Body{}.W(takes)).Rec(1, 11, Body{}.W(10)).Rec(2, 15, text, true);
    ASSERT_EQ(Read(block), 1);
    ASSERT_EQ(Collected().size(), 1u);
    const CSymbol* t = Collected()[0];
    EXPECT_EQ(t->Type(), 2);
    const graphics::CLineFill* line = t->GetAttr1();
    // A text without a first attribute counts as visible here; only an explicit empty line fill
    // makes it invisible.
    const bool invisible = line && line->Kind() == graphics::LINEFILL_NONE;
    EXPECT_EQ(invisible, takes == 1) << takes;
  }
}

TEST_F(ImportRecords, TextsComeFromTheRecordFromAHandleOrAlongAPath) {
  // The part that the three text records share: anchor, flags and measures. What follows it
  // decides where the characters come from.
  auto header = [] {
    Body h;
    h.R(480).R(480).W(0).b.insert(h.b.end(), {1, 0});
    h.W(0).R(0).R(68).R(120);
    return h;
  };
  HGLOBAL text = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 8);
  std::memcpy(GlobalLock(text), "Handle\n!", 8);  // no terminator: cut at the block's end
  GlobalUnlock(text);
  HGLOBAL points = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 4 * 16);
  auto* p = static_cast<uint8_t*>(GlobalLock(points));
  for (int i = 0; i < 4; ++i) {
    foundation::PutLeDouble(p + 16 * i, 480.0 * i);
    foundation::PutLeDouble(p + 16 * i + 8, 480.0 * (i % 2));
  }
  GlobalUnlock(points);
  Body onPath = header();
  onPath.W(points).W(4).S("Along");
  Body tooMany = header();
  // Five points would need 80 bytes, but the block behind the handle was allocated with 64 for
  // four.
  tooMany.W(points).W(5).S("Short");
  Body fromHandle = header();
  fromHandle.W(text);
  Block block;
  block.Start().Rec(2, 16, onPath).Rec(2, 16, tooMany).Rec(2, 17, fromHandle);
  ASSERT_EQ(Read(block), 1);
  const std::vector<const CSymbol*> made = Collected();
  ASSERT_EQ(made.size(), 3u);
  auto record = [](const CSymbol* s) -> const text::TextRecord& {
    return static_cast<const text::CTextBlock*>(document::GetSymbolTextBlock(s))->Record();
  };
  EXPECT_TRUE(text::IsPathText(&record(made[0])));
  // A handle smaller than its count is no path: the text stands at its anchor.
  EXPECT_FALSE(text::IsPathText(&record(made[1])));
  // Cut at the block's end, its line feed taken out.
  const std::string* plain = text::GetTextLayoutString(*const_cast<text::CTextBlock*>(
      static_cast<const text::CTextBlock*>(document::GetSymbolTextBlock(made[2]))));
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->substr(0, 7), "Handle!");
  // The records only lend their handles to the reader; the test still owns both blocks and frees
  // them.
  GlobalFree(text);
  GlobalFree(points);
}

TEST_F(ImportRecords, ShortArcsBecomeLinesAndWiderOnesArcs) {
  struct Case {
    double degrees;
    bool line;
  };
  // The change from line to arc lies between 7 and 9 degrees. At 0 degrees the end falls on the
  // start, and this must give a line of no length, not a whole ellipse.
  for (const Case c : {Case{7, true}, Case{9, false}, Case{0, true}}) {
    FreeImportState(m_state);
    m_state = NewImportState(0, 0, 0);
    const double a = c.degrees * 3.14159265358979323846 / 180;
    Block block;
    // The arc has its centre at (2400, 2400) and a radius of 1200. It starts at (3600, 2400),
    // straight to the right of the centre, and ends at the angle of the case.
    block.Start().Rec(2, 6,
                      Body{}
                          .R(2400)
                          .R(2400)
                          .R(1200)
                          .W(0)
                          .R(3600)
                          .R(2400)
                          .R(2400 + 1200 * std::cos(a))
                          .R(2400 + 1200 * std::sin(a))
                          .W(1));
    ASSERT_EQ(Read(block), 1);
    ASSERT_EQ(Collected().size(), 1u) << c.degrees;
    const CSymbol* s = Collected()[0];
    if (c.line) {
      const auto* line = ShapeOf<document::CLineShape>(s);
      ASSERT_NE(line, nullptr) << c.degrees;
      if (c.degrees == 0) {
        EXPECT_EQ(line->Start(), line->End());
      }
    } else {
      EXPECT_NE(ShapeOf<document::CEllipseShape>(s), nullptr) << c.degrees;
    }
  }
}

TEST_F(ImportRecords, RectanglesInARotatedGroupKeepTheirSize) {
  Block block;
  block.Start()
      .Rec(2, 10, Body{}.R(0).R(0).R(1200).R(600))
      .Rec(0, 7, Body{}.T(30, 0, 0))
      .Rec(1, 27, Body{}.T(45, 600, 300))
      .Rec(0, 8);
  ASSERT_EQ(Read(block), 1);
  // The same rectangle inside a group whose matrix turns by a quarter.
  ImportState& s = State();
  // The surroundings of an open group are built by hand: a copy of the current matrix turned by 90
  // degrees, a nesting of 1 and a group entry with a container. The three belong together, since
  // the reader puts the next symbol into the top entry's container and not into the collected
  // list.
  ImportMatrix quarter;
  PeekImportMatrix(s, quarter);
  MatrixRotate(&quarter, 90, 0, 0);
  ASSERT_EQ(PushImportMatrix(s, quarter), 1);
  s.nesting = 1;
  GroupStackEntry entry;
  entry.container.Set(new document::CMetafileSymbol());
  ASSERT_EQ(PushGroupEntry(s, std::move(entry)), 1);
  Block inner;
  inner.Rec(2, 10, Body{}.R(0).R(0).R(1200).R(600));
  ASSERT_EQ(Read(inner), 1);
  const auto* top = ShapeOf<document::CRectShape>(Collected()[0]);
  ASSERT_NE(top, nullptr);
  // 480 picture units make 25400 drawing units, so 1200 becomes 63500 and 600 becomes 31750.
  EXPECT_EQ(top->Rect().right - top->Rect().left, 63500);
  EXPECT_EQ(top->Rect().bottom - top->Rect().top, 31750);
  // The inner block has no group end, so the entry is still on the stack and its container can be
  // looked at there.
  const auto* picture =
      dynamic_cast<const document::CMetafileSymbol*>(PeekGroupEntry(s)->container.Get());
  ASSERT_EQ(picture->Children().GetCount(), 1u);
  const auto* nested = ShapeOf<document::CRectShape>(
      picture->Children().GetAt(picture->Children().GetHeadPosition()));
  ASSERT_NE(nested, nullptr);
  // Its corners are truncated into drawing units on their own.
  EXPECT_NEAR(nested->Rect().right - nested->Rect().left, 63500, 1);
  EXPECT_NEAR(nested->Rect().bottom - nested->Rect().top, 31750, 1);
}

TEST_F(ImportRecords, AGroupIsTurnedAtItsEndOnlyByAPendingTransform) {
  for (bool pending : {false, true}) {
    FreeImportState(m_state);
    m_state = NewImportState(0, 0, 0);
    Block block;
    block.Start().Rec(0, 7, Body{}.T(30, 0, 0)).Rec(2, 10, Body{}.R(0).R(0).R(480).R(480));
    // This transform comes after the rectangle, so nothing inside the group takes it and it is
    // still waiting when the group ends.
    if (pending) block.Rec(1, 27, Body{}.T(45, 240, 240));
    block.Rec(0, 8);
    ASSERT_EQ(Read(block), 1);
    ASSERT_EQ(Collected().size(), 1u);
    const CSymbol* group = Collected()[0];
    EXPECT_EQ(group->Type(), 5);
    // The 30 degrees given at the group's opening do not mark the group as transformed; only the
    // waiting 45 degrees do. The rectangle inside stays untransformed in both rounds.
    EXPECT_EQ(group->IsUntransformed(), !pending) << pending;
    const auto* picture = dynamic_cast<const document::CMetafileSymbol*>(group);
    const CSymbol* rect = picture->Children().GetAt(picture->Children().GetHeadPosition());
    EXPECT_TRUE(rect->IsUntransformed());
  }
}

TEST_F(ImportRecords, ClosedPathsMarkTheirNodes) {
  CVirtualVectorBinding vectors;
  // Lays n nodes out in rows of two, 480 apart; four of them are (0, 0), (480, 0), (0, 480) and
  // (480, 480). The caller has to free the returned vector.
  auto vector = [&](int n) {
    const uint16_t v = NewVirtualVector(16, 0, 0, &vectors);
    for (int i = 0; i < n; ++i) {
      uint8_t node[16];
      foundation::PutLeDouble(node, 480.0 * (i % 2));
      foundation::PutLeDouble(node + 8, 480.0 * (i / 2));
      AddVectorNode(v, node, &vectors);
    }
    return v;
  };
  const uint16_t polygon = vector(4), curve = vector(4), empty = vector(0);
  Block block;
  block.Start()
      .Rec(2, 9, Body{}.W(polygon).W(1))
      .Rec(2, 19, Body{}.W(3).W(0).W(1).W(curve))
      .Rec(2, 9, Body{}.W(empty).W(1))
      .Rec(2, 19, Body{}.W(0).W(0).W(1).W(curve));
  ASSERT_EQ(Read(block), 1);
  // Four records give two symbols: the polygon with an empty vector and the curve record whose
  // first word is 0 are accepted but make nothing.
  ASSERT_EQ(Collected().size(), 2u);
  const auto* p = ShapeOf<document::CPathShape>(Collected()[0]);
  const auto* c = ShapeOf<document::CPathShape>(Collected()[1]);
  ASSERT_TRUE(p && c);
  const int np = p->GetPointCount(), nc = c->GetPointCount();
  for (int i = 0; i < np - 1; ++i) EXPECT_EQ(p->GetNodeKind(i), 0) << i;
  // Closing is marked by the bit 0x80 on the last node alone. It is added to the node's kind, so a
  // curve's last node holds 32 | 0x80.
  EXPECT_EQ(p->GetNodeKind(np - 1), 0x80);
  EXPECT_EQ(c->GetNodeKind(0), 32);
  EXPECT_EQ(c->GetNodeKind(nc - 1), 32 | 0x80);
  for (uint16_t v : {polygon, curve, empty}) FreeVirtualVector(v, &vectors);
}

TEST_F(ImportRecords, AnIncludeReentersAndTheOuterBlockGoesOn) {
  // The exchange block the library finds the callback and the state through.
  HGLOBAL exchange = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(ImportExchangeBlock));
  auto* ex = static_cast<ImportExchangeBlock*>(GlobalLock(exchange));
  // An include is read through this block: it leads to the state and to the function that is
  // called again for the included records. The state in turn needs the block's handle, so both
  // links have to be set before reading.
  ex->importState = m_state;
  ex->readRecords = &ReadImportRecords;
  GlobalUnlock(exchange);
  State().exchangeBlock = exchange;
  // An included name is looked up beside this file, so PART.BLK becomes C:\IMPORT\PART.BLK.
  State().sourceFile = "C:\\IMPORT\\MAIN.TXT";
  Block included;
  // The included block has no header or layer of its own; its rectangle relies on those that the
  // outer block has already set up in the shared state.
  included.Rec(2, 10, Body{}.R(0).R(0).R(480).R(480));
  std::string file(2, '\0');
  // In the file a size word comes before the block. Here it is 36: two bytes of count, two of
  // header and 32 of rectangle.
  file[0] = char(included.bytes.size());
  file[1] = char(included.bytes.size() >> 8);
  file.append(included.bytes.begin(), included.bytes.end());
  std::filesystem::create_directories(testkit::DriveC("IMPORT"));
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("IMPORT/PART.BLK"), file));
  Block block;
  block.Start().Rec(2, 14, Body{}.S("PART.BLK")).Rec(2, 7, Body{}.R(0).R(0).R(480).R(480));
  EXPECT_EQ(Read(block), 1);
  ASSERT_EQ(Collected().size(), 2u);
  // The included rectangle comes first, then the ellipse that follows the include in the outer
  // block, so records keep their order across the nested read.
  EXPECT_NE(ShapeOf<document::CRectShape>(Collected()[0]), nullptr);
  EXPECT_NE(ShapeOf<document::CEllipseShape>(Collected()[1]), nullptr);
  GlobalFree(exchange);
}

TEST_F(ImportRecords, IncludedNamesStayBesideTheImportedFile) {
  ImportState& s = State();
  s.sourceFile = "C:\\IMPORT\\MAIN.TXT";
  struct Case {
    const char* name;
    const char* resolved;  // null: refused
  };
  // A name may lead down into a subdirectory, but one that climbs with "..", names a drive or
  // starts at the root is refused. So are an empty name and the imported file itself, compared
  // without regard to case, because including it would never end.
  const Case cases[] = {
      {"PART.BLK", "C:\\IMPORT\\PART.BLK"},
      {"SUB\\PART.BLK", "C:\\IMPORT\\SUB\\PART.BLK"},
      {"..\\PART.BLK", nullptr},
      {"SUB\\..\\..\\X", nullptr},
      {"D:PART.BLK", nullptr},
      {"\\PART.BLK", nullptr},
      {"main.txt", nullptr},
      {"", nullptr},
  };
  for (const Case& c : cases) {
    std::string out;
    EXPECT_EQ(ResolveIncludeName(s, c.name, out), c.resolved != nullptr) << c.name;
    if (c.resolved) {
      EXPECT_EQ(out, c.resolved);
    }
  }
  // With the list of open files full, a name that was accepted above is refused for its depth
  // alone.
  for (int i = 0; i < kMaxIncludeDepth; ++i)
    s.openFiles.push_back("C:\\IMPORT\\F" + std::to_string(i));
  std::string out;
  EXPECT_FALSE(ResolveIncludeName(s, "PART.BLK", out));
}

TEST_F(ImportRecords, NaNAndHugeValuesStayBounded) {
  const double nan = std::nan("");
  Block block;
  // NaN fails every ordered comparison, and turning it or 1e300 into an integer is undefined in
  // C++, so bounds have to be applied in a way that catches both before any conversion. The block
  // must still be accepted and give its two symbols.
  block.Rec(1, 3, Body{}.R(nan))
      .Rec(1, 1, Body{}.R(nan).R(1e300).R(-1e300).R(nan))
      .Rec(0, 5, Body{}.W(1).W(1))
      .Rec(2, 10, Body{}.R(nan).R(1e300).R(-1e300).R(5))
      .Rec(2, 5, Body{}.R(1e300).R(0).R(1e300));
  EXPECT_EQ(Read(block), 1);
  EXPECT_EQ(Collected().size(), 2u);
}

TEST_F(ImportRecords, FontsOfTheReferenceDeviceFillTheFontTable) {
  struct Case {
    int16_t weight;
    uint8_t family;  // kind in the high nibble
    uint8_t flags;
    int16_t weightClass, code, roman, notDevice;
  };
  // 549 and 550 stand on either side of the step from weight class 4 to 6. The family's high
  // nibble picks the code, and only 0x10 counts as roman. The flag 0x08 clears the not-device
  // word; bit 0 is passed on as it is.
  const Case cases[] = {
      {549, 0x10, 0, 4, 3, 1, 1}, {550, 0x20, 0x08, 6, 4, 0, 0}, {400, 0x30, 1, 4, 6, 0, 1},
      {700, 0x40, 0, 6, 5, 0, 1}, {400, 0x50, 0, 4, 8, 0, 1},    {400, 0x00, 0, 4, 0, 0, 1},
  };
  ImportState& s = State();
  for (const Case& c : cases) {
    graphics::FontDescription face;
    std::strcpy(face.record.faceName, "Arial");
    graphics::FontMetrics metrics;
    metrics.weight = c.weight;
    metrics.family = c.family;
    metrics.flags = c.flags;
    ASSERT_TRUE(CollectImportFont(face, metrics, s));
    // Every case adds an entry, so the newest is the last one. Its address is taken afresh each
    // time because the table grows between rounds.
    const uint8_t* e = &s.fontTable[size_t(s.fontCount - 1) * kImportFontEntryBytes];
    EXPECT_EQ(int16_t(foundation::Le16(e)), c.notDevice) << c.weight;
    EXPECT_EQ(int16_t(foundation::Le16(e + 2)), c.roman);
    EXPECT_EQ(int16_t(foundation::Le16(e + 4)), c.flags & 1);
    EXPECT_EQ(int16_t(foundation::Le16(e + 6)), c.weightClass) << c.weight;
    EXPECT_EQ(int16_t(foundation::Le16(e + 8)), c.code) << int(c.family);
    EXPECT_STREQ(reinterpret_cast<const char*>(e + 12), "Arial");
  }
  EXPECT_EQ(s.fontCount, 6);
  // The application's name record asks the screen's fonts once.
  FreeImportState(m_state);
  m_state = NewImportState(0, 0, 0);
  Block block;
  block.Rec(0, 3, Body{}.S("Ornivex Application"));
  ASSERT_EQ(Read(block), 1);
  // How many fonts the screen has depends on the machine, so only the relation between count and
  // table size is checked exactly.
  EXPECT_GT(State().fontCount, 0);
  EXPECT_EQ(State().fontTable.size(), size_t(State().fontCount) * kImportFontEntryBytes);
}

TEST_F(ImportRecords, TheReferenceDeviceIsTheTargetPrinterWhileADocumentIsActive) {
  printing::CTargetPrinter& target = printing::GetTargetPrinter();
  // The active view and the target printer are shared by the whole program. The destructor resets
  // them even when a failed ASSERT leaves the test early.
  struct Restore {
    ~Restore() {
      document::SetActiveView(nullptr);
      printing::GetTargetPrinter().SetTargetPrinter("", "", "");
    }
  } restore;
  ASSERT_EQ(target.SetTargetPrinter("PostScript Printer", "PSCRIPT", "LPT1:"), 1);
  ASSERT_TRUE(target.InformationContext());
  // No document: the screen's fonts serve.
  EXPECT_EQ(ImportReferenceDC(), HDC(0));
  document::CViewRecord view;
  document::SetActiveView(&view);
  EXPECT_EQ(ImportReferenceDC(), target.InformationContext()->GetDC());
  EXPECT_NE(ImportReferenceDC(), HDC(0));
  // Without a printer the target's contexts are the display's, and the screen serves.
  ASSERT_EQ(target.SetTargetPrinter("", "", ""), 1);
  // The view is still active, so this 0 comes from the missing printer alone.
  EXPECT_EQ(ImportReferenceDC(), HDC(0));
}

}  // namespace
}  // namespace translate
