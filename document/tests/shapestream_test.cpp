/*
 * Checks the byte form of shapes in both directions: a shape is written to a stored chunk and
 * compared with bytes assembled by hand, then those bytes are read back and, in many cases,
 * written again. Written() and ReadBack() are the two halves of the trip, while Frame(), Record()
 * and Points() build the expected bytes, so a layout change fails here even if writer and reader
 * still agree with each other. The fixture registers a small member symbol class, because
 * compounds store their members as symbols. The later tests feed the reader input that a plain
 * write would not give: short, long, unknown and cut-off data.
 */
#include "document/shapestream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/compoundshape.h"
#include "document/ellipseshape.h"
#include "document/lineshape.h"
#include "document/objectstream.h"
#include "document/pathshape.h"
#include "document/polygonshape.h"
#include "document/rectshape.h"
#include "document/symbol.h"
#include "document/symbolclasses.h"
#include "foundation/taskregistry.h"
#include "stream/tests/streamfixture.h"
#include "stream/tokens.h"
#include "stream/typedvalues.h"

namespace document {
namespace {

using namespace streamtest;
using foundation::SharedRef;
using geometry::BoundsL;
using geometry::PointL;
using stream::CDrawingStream;

// The closing token of the class is this value plus 1. Read() and Write() below both derive it
// that way, so the value after this one has to stay free too.
constexpr uint32_t kMemberClass = 0x800000F4;

// A member symbol with an empty body, framed as the symbol classes are.
class CMemberSymbol : public CSymbol {
 public:
  CMemberSymbol() : CSymbol(SYMTYPE_SCENE3D) {}
  CMemberSymbol(const CMemberSymbol&) = default;
  // There is nothing to measure, so the context goes unused and the bounds are simply set to the
  // empty rectangle.
  void CalcContentBounds(graphics::CRenderContext&, BoundsL& out, int16_t,
                         uint32_t) const override {
    out = geometry::kEmptyBounds;
  }
  CSymbol* Copy() const override { return CopySymbol(*this); }
  uint32_t ClassCode() const override { return kMemberClass; }
  // Expects the stream just past TOKEN_OBJECT and reads the rest of what Write() puts out. The
  // class token is read only to get past it, while the two closing tokens must match. A failed
  // read or a wrong closing token gives 0.
  int16_t Read(CDrawingStream& stream) override {
    uint32_t value, token;
    if (!stream::ReadU32(stream, value) || !stream::ReadToken(stream, token)) return 0;
    // A positive number introduces an object that later ones may refer back to, so it is stored
    // under that number. With 0 the object is unshared and nothing is stored. The cast matters: as
    // an unsigned value, -2 would count as positive.
    if (int32_t(value) > 0) stream.StoreReference(int32_t(value), this);
    if (!stream::ReadToken(stream, token) || token != kMemberClass + 1) return 0;
    return stream::ReadToken(stream, token) && token == stream::TOKEN_OBJECT_END;
  }
  int16_t Write(CDrawingStream& stream) const override {
    // Only a symbol with two or more holders can turn up again in the stream, so only then does it
    // get a reference number. With a single holder 0 is written, which is what the compound test
    // expects for its members.
    const int32_t number = RefCount() >= 2 ? stream.AddReference(this) : 0;
    return stream::WriteToken(stream, stream::TOKEN_OBJECT) &&
           stream::WriteU32(stream, uint32_t(number)) && stream::WriteToken(stream, kMemberClass) &&
           stream::WriteToken(stream, kMemberClass + 1) &&
           stream::WriteToken(stream, stream::TOKEN_OBJECT_END);
  }
};

// The new symbol has no holder yet. The compound test releases the pointer straight into a
// SharedRef, which then keeps it alive.
std::unique_ptr<CSymbol> MakeMember() {
  return foundation::TryNew<CMemberSymbol>();
}

class ShapeStreamTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::CreateTaskRegistry(m_registry);
    RegisterSymbolClass(kMemberClass, &MakeMember);
  }
  // Undoes SetUp() in reverse order: the class loses its factory while the task registry still
  // exists.
  void TearDown() override {
    RegisterSymbolClass(kMemberClass, nullptr);
    foundation::DestroyTaskRegistry(m_registry);
  }
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

// The chunk's data after its stored block's header.
std::string Written(const CShape& shape) {
  const std::string data = StoredChunkData(WriteChunk(
      stream::BLOCKMETHOD_STORED, [&](CDrawingStream& s) { EXPECT_TRUE(WriteShape(s, shape)); }));
  // Shorter data is returned whole, because substr(4) would throw on it. The test then fails on
  // the comparison, with the bytes shown.
  return data.size() >= 4 ? data.substr(4) : data;
}

// A shape object in a chunk of its own (0xC0000070 first), read back; a token after it
// shows that the reader stopped in step.
SharedRef<CShape> ReadBack(const std::string& object, int16_t* result = nullptr) {
  const std::string body = object + Le32(0x800000FE) + Le32(0x800000FF);
  ReadStream in(Form(0x200, Chunk("test", Block(1, body))));
  uint32_t token = 0;
  // ReadShape() takes over after the opening token, so that token has to be consumed here first.
  // The tests that read without this helper do the same.
  EXPECT_TRUE(stream::ReadToken(*in, token));
  EXPECT_EQ(token, TOKEN_SHAPE_OBJECT);
  SharedRef<CShape> shape;
  const int16_t r = ReadShape(*in, shape);
  if (result) *result = r;
  // After a failure the position in the stream means nothing, so the following token is looked for
  // only on success.
  if (r) {
    EXPECT_TRUE(stream::ReadToken(*in, token));
    EXPECT_EQ(token, 0x800000FEu);
  }
  return shape;
}

// The frame of an unshared shape around its body.
std::string Frame(uint32_t classToken, const std::string& body) {
  // The 0 is the reference number of a shape with one holder. The closing class token is the
  // opening one plus 1, so with an empty body the frame is five 4-byte values, 20 bytes.
  return Le32(TOKEN_SHAPE_OBJECT) + Le32(0) + Le32(classToken) + body + Le32(classToken + 1) +
         Le32(TOKEN_SHAPE_OBJECT_END);
}

// The length counts the data alone, without the 8 bytes of number and length, and nothing is
// padded: Record(99, "abc") stores length 3 and takes 11 bytes.
std::string Record(uint32_t number, const std::string& data) {
  return Le32(number) + Le32(uint32_t(data.size())) + data;
}

// Writes each value as 32 bits, negative ones in two's complement: -8 becomes F8 FF FF FF. The
// values need not be coordinates; the rectangle record uses it for its leading 500 as well.
std::string Points(std::initializer_list<int32_t> values) {
  std::string s;
  for (int32_t v : values) s += Le32(uint32_t(v));
  return s;
}

TEST_F(ShapeStreamTest, EachClassWritesItsRecordAndReadsBackEqual) {
  CEllipseShape ellipse;
  ellipse.SetRect({-5, 0, 40, 30});
  ellipse.SetArc(ARC_PIE, {1, 2}, {3, 4});
  CLineShape line({7, -8}, {900, 1000});
  CPolygonShape star;
  star.SetGeometry({10, 20}, {100, -250}, 40, 5, 1);
  CRectShape rect({0, 0, 1000, 2000}, 500);

  // The expected data spells out the stored order of the fields, which differs from the order of
  // the setters' arguments. The polygon's last argument, 1, comes first, followed by 40 and 5 as
  // 16-bit values and then the two points. The rectangle's 500 stands before its bounds.
  struct Case {
    const CShape* shape;
    uint32_t classToken;
    uint32_t record;
    std::string data;
  } cases[] = {
      {&ellipse, SHAPECLASS_ELLIPSE, RECORD_ELLIPSE_SHAPE,
       Le16(ARC_PIE) + Points({1, 2, 3, 4, -5, 0, 40, 30})},
      {&line, SHAPECLASS_LINE, RECORD_LINE_SHAPE, Points({7, -8, 900, 1000})},
      {&star, SHAPECLASS_POLYGON, RECORD_POLYGON_SHAPE,
       Le16(1) + Le16(40) + Le16(5) + Points({10, 20, 100, -250})},
      {&rect, SHAPECLASS_RECT, RECORD_RECT_SHAPE, Points({500, 0, 0, 1000, 2000})},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.classToken);
    const std::string bytes = Written(*c.shape);
    EXPECT_EQ(bytes, Frame(c.classToken, Record(c.record, c.data)));
    const SharedRef<CShape> back = ReadBack(bytes);
    ASSERT_TRUE(back);
    // Equal bytes alone would not prove that the class was recognised, since a shape kept raw also
    // writes back what was read. The type check rules that out.
    EXPECT_EQ(back->ShapeType(), c.shape->ShapeType());
    // Writing the shape again compares all its stored fields at once, without an accessor for
    // each.
    EXPECT_EQ(Written(*back), bytes);
  }
  // The header is 8 bytes. The ellipse's data is one 16-bit and eight 32-bit values: 2 + 32 = 34.
  EXPECT_EQ(Record(RECORD_ELLIPSE_SHAPE, cases[0].data).size(), 8u + 34u);
  // Three 16-bit and four 32-bit values: 6 + 16 = 22.
  EXPECT_EQ(Record(RECORD_POLYGON_SHAPE, cases[2].data).size(), 8u + 22u);
}

TEST_F(ShapeStreamTest, CompoundWritesItsRecordOnlyWhenOpenAndItsMembersAsSymbols) {
  CCompoundShape closed(1);
  for (int i = 0; i < 2; ++i) {
    // This reference ends with the loop step, which leaves the compound as the only holder. That
    // is why the members are written with reference number 0.
    const SharedRef<CSymbol> member(MakeMember().release());
    ASSERT_TRUE(closed.AppendMember(const_cast<CSymbol*>(member.Get())));
  }
  const std::string member = Le32(stream::TOKEN_OBJECT) + Le32(0) + Le32(kMemberClass) +
                             Le32(kMemberClass + 1) + Le32(stream::TOKEN_OBJECT_END);
  const std::string list =
      Le32(stream::TOKEN_SYMBOL_LIST) + member + member + Le32(stream::TOKEN_SYMBOL_LIST_END);
  const std::string bytes = Written(closed);
  // A closed compound has no record of its own: the body is the symbol list alone, and the reader
  // has to take the missing record as closed.
  EXPECT_EQ(bytes, Frame(SHAPECLASS_COMPOUND, list));
  const SharedRef<CShape> back = ReadBack(bytes);
  ASSERT_TRUE(back && back->AsCompound());
  EXPECT_EQ(back->AsCompound()->Closed(), 1);
  EXPECT_EQ(back->AsCompound()->MemberCount(), 2u);

  CCompoundShape open(0);
  const std::string openBytes = Written(open);
  // The record holding 0 comes before the list, and the list's two tokens are written even though
  // there are no members.
  EXPECT_EQ(openBytes, Frame(SHAPECLASS_COMPOUND, Record(RECORD_COMPOUND_CLOSED, Le16(0)) +
                                                      Le32(stream::TOKEN_SYMBOL_LIST) +
                                                      Le32(stream::TOKEN_SYMBOL_LIST_END)));
  const SharedRef<CShape> openBack = ReadBack(openBytes);
  ASSERT_TRUE(openBack && openBack->AsCompound());
  EXPECT_EQ(openBack->AsCompound()->Closed(), 0);
}

TEST_F(ShapeStreamTest, PathWritesItsPointsAndOneNodeBytePerPoint) {
  const PointL points[] = {{0, 0}, {10, 0}, {10, 10}, {0, 0}};
  CPathShape path(PATHKIND_BEZIER, points, 4, 0);
  ASSERT_EQ(path.GetPointCount(), 4);
  const std::string bytes = Written(path);
  // The header searched for is the record number and a length of 4, one byte for each of the four
  // points. The node bytes start 8 bytes further on.
  const size_t nodes = bytes.find(Le32(RECORD_PATH_NODES) + Le32(4));
  // Must stop the test here: npos + 8 wraps round to 7, and the next check would compare unrelated
  // bytes.
  ASSERT_NE(nodes, std::string::npos);
  EXPECT_EQ(bytes.substr(nodes + 8, 4),
            std::string(reinterpret_cast<const char*>(path.NodeKinds()), 4));
  const SharedRef<CShape> back = ReadBack(bytes);
  ASSERT_TRUE(back && back->AsPath());
  EXPECT_EQ(Written(*back), bytes);
}

TEST_F(ShapeStreamTest, NodeRecordsAreFittedToThePoints) {
  CPathShape three;
  const PointL points[] = {{0, 0}, {5, 5}, {9, 0}};
  ASSERT_TRUE(three.AssignPoints(points, 3));
  struct Case {
    std::string nodes;
    std::string expected;
  } cases[] = {
      {"", std::string(3, '\0')},                              // no record: all plain
      {Bytes({0x20}), Bytes({0x20, 0, 0})},                    // short: padded with 0
      {Bytes({1, 0x90, 0x80, 7, 7}), Bytes({1, 0x10, 0x80})},  // long: cut; 0x80 only last
  };
  // The point list is cut out of a real written path, so the test need not know its layout. This
  // relies on the node record following the list; the cut ends where that record starts.
  const std::string list = [&] {
    std::string written = Written(three);
    const size_t at = written.find(Le32(stream::TVAL_POINTLIST));
    const size_t end = written.find(Le32(RECORD_PATH_NODES));
    return written.substr(at, end - at);
  }();
  for (const Case& c : cases) {
    // An empty string leaves the record out altogether rather than adding one of length 0. In the
    // long case the two 7s lie beyond the third point and are dropped, and the middle 0x90 loses
    // its 0x80 bit and becomes 0x10, while the last byte keeps its 0x80.
    const std::string body =
        list + (c.nodes.empty() ? std::string() : Record(RECORD_PATH_NODES, c.nodes));
    const SharedRef<CShape> back = ReadBack(Frame(SHAPECLASS_PATH, body));
    ASSERT_TRUE(back && back->AsPath());
    const CPathShape& path = *back->AsPath();
    ASSERT_EQ(path.GetPointCount(), 3);
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(path.NodeKinds()), 3), c.expected);
    // The points must come through unchanged whatever length the node record has.
    EXPECT_EQ(path.GetPoint(1).x, 5);
  }
}

TEST_F(ShapeStreamTest, ShortRecordsAreSkippedAndLongOnesReadFromTheirStart) {
  // Record 113 of 8 bytes is passed over: the line keeps its zero points.
  SharedRef<CShape> shortLine =
      ReadBack(Frame(SHAPECLASS_LINE, Record(RECORD_LINE_SHAPE, Points({1, 2}))));
  ASSERT_TRUE(shortLine);
  EXPECT_EQ(static_cast<const CLineShape&>(*shortLine).End().x, 0);
  // A newer writer's 24 bytes: the first 16 are the points, and an unknown record and group
  // inside the body are stepped over.
  SharedRef<CShape> longLine = ReadBack(Frame(
      SHAPECLASS_LINE, Record(99, "abc") + Record(RECORD_LINE_SHAPE, Points({1, 2, 3, 4, 5, 6})) +
                           Le32(0x800000E0) + Record(7, "x") + Le32(0x800000E1)));
  ASSERT_TRUE(longLine);
  // The fourth value is the y of the end point. The 5 and 6 behind it are passed over by the
  // record's length of 24, so the group that follows is still met at its start.
  EXPECT_EQ(static_cast<const CLineShape&>(*longLine).End().y, 4);
  // A compound without record 115 stays closed.
  SharedRef<CShape> compound = ReadBack(Frame(SHAPECLASS_COMPOUND, ""));
  // An empty body, without even a symbol list, is a valid compound.
  ASSERT_TRUE(compound && compound->AsCompound());
  EXPECT_EQ(compound->AsCompound()->Closed(), 1);
}

TEST_F(ShapeStreamTest, ASharedShapeIsWrittenOnceAndReadBackShared) {
  SharedRef<CShape> rect(foundation::TryNew<CRectShape>(BoundsL{1, 2, 3, 4}, 0).release());
  SharedRef<CShape> second = rect;
  // Both writes go to one stream, because reference numbers are handed out by the stream. Two
  // separate chunks could not refer to each other.
  const std::string file = WriteChunk(stream::BLOCKMETHOD_STORED, [&](CDrawingStream& s) {
    EXPECT_TRUE(WriteShape(s, *rect));
    EXPECT_TRUE(WriteShape(s, *second));
  });
  const std::string data = StoredChunkData(file).substr(4);
  // Two references hold the rectangle, so its count is 2 and it gets a reference number on the
  // first write; the first number here is 2.
  const std::string first = Le32(TOKEN_SHAPE_OBJECT) + Le32(2) + Le32(SHAPECLASS_RECT) +
                            Record(RECORD_RECT_SHAPE, Points({0, 1, 2, 3, 4})) +
                            Le32(SHAPECLASS_RECT + 1) + Le32(TOKEN_SHAPE_OBJECT_END);
  // A negative number refers back to the object introduced under its positive value: -2 means the
  // 2 above. Both class tokens are still written, but with no record between them.
  const std::string again = Le32(TOKEN_SHAPE_OBJECT) + Le32(uint32_t(-2)) + Le32(SHAPECLASS_RECT) +
                            Le32(SHAPECLASS_RECT + 1) + Le32(TOKEN_SHAPE_OBJECT_END);
  EXPECT_EQ(data, first + again);

  ReadStream in(file);
  SharedRef<CShape> a, b;
  uint32_t token;
  ASSERT_TRUE(stream::ReadToken(*in, token));
  ASSERT_TRUE(ReadShape(*in, a));
  ASSERT_TRUE(stream::ReadToken(*in, token));
  ASSERT_TRUE(ReadShape(*in, b));
  ASSERT_TRUE(a);
  // Compares addresses, not contents: two equal rectangles would mean that the sharing was lost in
  // reading.
  EXPECT_EQ(a.Get(), b.Get());
}

TEST_F(ShapeStreamTest, AShapeOfAnUnknownClassIsKeptAndWrittenBackAsRead) {
  // The body mixes a record with a pair of tokens, so both kinds of content have to survive.
  const std::string object =
      Frame(0x80000098, Record(5, "abcd") + Le32(0x80000060) + Le32(0x80000061));
  int16_t result = 0;
  const SharedRef<CShape> shape = ReadBack(object, &result);
  EXPECT_TRUE(result);
  ASSERT_TRUE(shape);
  // A class token without a known class still gives a successful read. The shape keeps its body as
  // tokens, so saving the document again loses nothing.
  EXPECT_EQ(shape->ShapeType(), SHAPE_RAW);
  EXPECT_EQ(Written(*shape), object);
  // A copy holds the same tokens.
  std::unique_ptr<CShape> copy(shape->Duplicate());
  ASSERT_TRUE(copy);
  EXPECT_EQ(Written(*copy), object);
}

TEST_F(ShapeStreamTest, ATruncatedShapeFails) {
  const std::string bytes = Written(CRectShape({0, 0, 5, 5}, 0));
  int16_t result = 1;
  // Cutting 6 bytes removes the 4-byte end token and half of the closing class token. The
  // rectangle's record is still complete, so it is the broken frame alone that makes the read
  // fail.
  ReadStream in(Form(0x200, Chunk("test", Block(1, bytes.substr(0, bytes.size() - 6)))));
  uint32_t token = 0;
  ASSERT_TRUE(stream::ReadToken(*in, token));
  SharedRef<CShape> shape;
  result = ReadShape(*in, shape);
  EXPECT_FALSE(result);
  // The rectangle read so far is not handed out: on failure the reference stays empty.
  EXPECT_FALSE(shape);
}

}  // namespace
}  // namespace document
