/*
 * Writes symbols into an in-memory chunk, reads them back, and compares fields, identity and
 * bytes. The usual proof is a round trip: what was read must write the same bytes again. Small
 * helpers build the expected frames and records by hand, so the tests also fix the layout itself.
 * Much of it turns on object numbers: a positive number introduces an object, its negative refers
 * back to it, and zero leaves it unnumbered. Other tests cover objects of unknown class, cut
 * input, attributes that hold symbols, and the older format. The fixture registers the stream
 * handlers before each test.
 */
#include "document/symbolstream.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/attributeitems.h"
#include "document/bitmapsymbol.h"
#include "document/dimension.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/metafilesymbol.h"
#include "document/objectstream.h"
#include "document/rectshape.h"
#include "document/shapestream.h"
#include "document/shapesymbol.h"
#include "document/symbolfill.h"
#include "document/symbollineends.h"
#include "document/valuelist.h"
#include "foundation/taskregistry.h"
#include "graphics/imageref.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "imaging/dibimage.h"
#include "imaging/imagedata.h"
#include "stream/attributelist.h"
#include "stream/tests/streamfixture.h"
#include "stream/tokens.h"
#include "stream/typedvalues.h"

namespace document {
namespace {

using namespace streamtest;
using foundation::SharedRef;
using geometry::BoundsL;
using stream::CDrawingStream;

class SymbolStreamTest : public ::testing::Test {
 protected:
  // The registry comes first, since the handlers are registered into it; TearDown destroys it
  // after each test.
  void SetUp() override {
    foundation::CreateTaskRegistry(m_registry);
    RegisterSymbolStreamHandlers();
  }
  void TearDown() override { foundation::DestroyTaskRegistry(m_registry); }
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

// What a body wrote into a chunk, after the stored block's header (bodies here stay below
// one block).
std::string Written(const std::function<void(CDrawingStream&)>& body,
                    uint16_t version = stream::FORMAT_VERSION_41) {
  // Data of fewer than four bytes has no whole header and is returned as it is, so a failed write
  // shows as a mismatch instead of an exception from substr.
  const std::string data = StoredChunkData(WriteChunk(stream::BLOCKMETHOD_STORED, body, version));
  return data.size() >= 4 ? data.substr(4) : data;
}

// A write that reports failure fails the test here, even if the bytes would have matched.
std::string WrittenSymbol(const CSymbol& symbol, uint16_t version = stream::FORMAT_VERSION_41) {
  return Written([&](CDrawingStream& s) { EXPECT_TRUE(symbol.Write(s)); }, version);
}

// An object (0xC0000050 first) read back; the token after it shows that the reader stopped
// in step.
SharedRef<CSymbol> ReadBack(const std::string& object, int16_t* result = nullptr) {
  const std::string body = object + Le32(0x800000FE) + Le32(0x800000FF);
  ReadStream in(Form(0x200, Chunk("test", Block(1, body))));
  uint32_t token = 0;
  // ReadObject starts behind the object token, so that token is taken off the stream first.
  EXPECT_TRUE(stream::ReadToken(*in, token));
  EXPECT_EQ(token, stream::TOKEN_OBJECT);
  SharedRef<CSymbol> symbol;
  const int16_t r = ReadObject(*in, symbol);
  if (result) *result = r;
  // A failed read is not reported as a test failure here. The following token is checked only
  // after success, and a caller that expects failure passes result to see it.
  if (r) {
    EXPECT_TRUE(stream::ReadToken(*in, token));
    EXPECT_EQ(token, 0x800000FEu);
  }
  return symbol;
}

// The length stands before the data, which lets a reader skip a record it does not know. Record(7,
// "xyz") is 4 + 4 + 3 = 11 bytes.
std::string Record(uint32_t number, const std::string& data) {
  return Le32(number) + Le32(uint32_t(data.size())) + data;
}

// The class token plus one closes the class, so 0x800000EE ends with 0x800000EF. With an empty
// body the frame is five longs, 20 bytes. The number is 0 for none, n to introduce an object and
// -n to refer back to it.
std::string Frame(uint32_t classToken, const std::string& body, int32_t number = 0) {
  return Le32(stream::TOKEN_OBJECT) + Le32(uint32_t(number)) + Le32(classToken) + body +
         Le32(classToken + 1) + Le32(stream::TOKEN_OBJECT_END);
}

std::string Longs(std::initializer_list<int32_t> values) {
  std::string s;
  for (int32_t v : values) s += Le32(uint32_t(v));
  return s;
}

// The unique pointer gives up the new object to the reference, which is then its only holder.
template <class T, class... Args>
SharedRef<T> Make(Args&&... args) {
  return SharedRef<T>(foundation::TryNew<T>(std::forward<Args>(args)...).release());
}

// A new, unheld shape: the symbol it is given to holds it.
CShape* Rect(BoundsL rect) {
  return foundation::TryNew<CRectShape>(rect, 0).release();
}

SharedRef<CSymbol> RectGroup(BoundsL rect) {
  return Make<CGroupSymbol>(Rect(rect));
}

TEST_F(SymbolStreamTest, ASharedSymbolIsWrittenOnceAndThenAsItsFrame) {
  CMetafileSymbol picture;
  SharedRef<CSymbol> shared = RectGroup({0, 0, 10, 10});
  ASSERT_TRUE(picture.AppendChild(const_cast<CSymbol*>(shared.Get())));
  // The same object again, not an equal copy: sharing is what the writer has to notice.
  ASSERT_TRUE(picture.AppendChild(const_cast<CSymbol*>(shared.Get())));
  const std::string data = WrittenSymbol(picture);
  // The first number handed out is 2, so the second occurrence is a bare frame numbered -2. Its 20
  // bytes are followed by 12 more, for the three end tokens behind it.
  const std::string second = Frame(CLASSCODE_GROUP_SYMBOL, "", -2);
  ASSERT_GE(data.size(), second.size() + 8);
  // The second child, then the list's and the picture's ends.
  EXPECT_EQ(data.substr(data.size() - second.size() - 12, second.size()), second);
  // The first occurrence introduces the symbol under the number that the second one refers to.
  EXPECT_NE(data.find(Le32(stream::TOKEN_OBJECT) + Le32(2) + Le32(CLASSCODE_GROUP_SYMBOL)),
            std::string::npos);

  const SharedRef<CSymbol> back = ReadBack(data);
  ASSERT_TRUE(back);
  const auto& children = static_cast<const CMetafileSymbol*>(back.Get())->Children();
  ASSERT_EQ(children.GetCount(), 2u);
  const auto head = children.GetHeadPosition();
  // Pointers are compared, not contents: two equal children would mean that the reader had lost
  // the sharing.
  EXPECT_EQ(SharedList<CSymbol>::GetAt(head), SharedList<CSymbol>::GetAt(children.Next(head)));
  EXPECT_EQ(WrittenSymbol(*back), data);
}

TEST_F(SymbolStreamTest, TheDefaultBodyTakesWhatItKnowsOfItsRecords) {
  // Record 80 written 6 bytes longer, with the links flag but no links group, and neither
  // bounds record.
  const std::string placement = Longs({5, 6, 0x00030001}) + Le16(1) + "abcdef";
  // The placement is 20 bytes where 14 are known: three longs and a word. The reader takes those
  // and skips "abcdef". In 0x00030001 the high half, 3, is what AttrOverrides() returns below.
  const std::string body = Le32(TOKEN_SYMBOL_BODY) + Record(RECORD_SYMBOL_PLACEMENT, placement) +
                           Le32(TOKEN_SYMBOL_BODY_END);
  const SharedRef<CSymbol> symbol = ReadBack(Frame(CLASSCODE_GROUP_SYMBOL, body));
  ASSERT_TRUE(symbol);
  EXPECT_EQ(symbol->PivotOffset().x, 5);
  EXPECT_EQ(symbol->PivotOffset().y, 6);
  EXPECT_EQ(symbol->AuxWord(), 1);
  EXPECT_EQ(symbol->AttrOverrides(), 3);
  EXPECT_EQ(
      symbol->Flags() & (SYMFLAG_HAS_LINKS | SYMFLAG_BOUNDS_STALE | SYMFLAG_SHAPE_BOUNDS_STALE),
      SYMFLAG_HAS_LINKS | SYMFLAG_BOUNDS_STALE | SYMFLAG_SHAPE_BOUNDS_STALE);
  // The flag came from the record alone, so a set links flag does not promise a links list; code
  // must test Links() for null.
  EXPECT_EQ(symbol->Links(), nullptr);

  // Valid bounds are written and read back valid; a new symbol writes no record 80.
  const SharedRef<CSymbol> plain = RectGroup({0, 0, 10, 10});
  // Looks for the record's eight-byte head, its number and the length 14, which would be there
  // whatever the fields held.
  EXPECT_EQ(WrittenSymbol(*plain).find(Le32(RECORD_SYMBOL_PLACEMENT) + Le32(14)),
            std::string::npos);
  const std::string bounded = Le32(TOKEN_SYMBOL_BODY) +
                              Record(RECORD_SYMBOL_BOUNDS, Longs({1, 2, 3, 4})) +
                              Le32(TOKEN_SYMBOL_BODY_END);
  const SharedRef<CSymbol> read = ReadBack(Frame(CLASSCODE_GROUP_SYMBOL, bounded));
  ASSERT_TRUE(read);
  // Reading the bounds record clears the stale flag; the first symbol, which lacked that record,
  // kept it set.
  EXPECT_FALSE(read->Flags() & SYMFLAG_BOUNDS_STALE);
  EXPECT_NE(WrittenSymbol(*read).find(Record(RECORD_SYMBOL_BOUNDS, Longs({1, 2, 3, 4}))),
            std::string::npos);
}

TEST_F(SymbolStreamTest, AnObjectOfAnUnknownClassIsWrittenBackTokenForToken) {
  // Records, a plain group, a group that carries a value and a symbol object inside.
  const std::string inner = WrittenSymbol(CGroupSymbol());
  const std::string body = Record(7, "xyz") + Le32(0x80000100) + Record(9, "") + Le32(0x80000101) +
                           Le32(0xC0000060) + Le32(0) + Record(3, "ab") + Le32(0xC0000061) + inner;
  // Numbered 3 in the input, so the 2 expected when it is written shows that input numbers are not
  // carried over.
  SharedRef<CSymbol> symbol = ReadBack(Frame(0x800000EE, body, 3));
  ASSERT_TRUE(symbol);
  EXPECT_EQ(symbol->Type(), SYMTYPE_SHAPE);
  // Its own number is the stream's.
  EXPECT_EQ(WrittenSymbol(*symbol), Frame(0x800000EE, body, 2));

  // Written twice into one stream: in full both times, the second time unnumbered.
  EXPECT_EQ(Written([&](CDrawingStream& s) {
              // An object of unknown class gets no back reference the second time: its whole body
              // is repeated.
              EXPECT_TRUE(symbol->Write(s));
              EXPECT_TRUE(symbol->Write(s));
            }),
            Frame(0x800000EE, body, 2) + Frame(0x800000EE, body, 0));

  // A copy keeps records of its own, and outlives the symbol it copies.
  std::unique_ptr<CSymbol> copy(symbol->Copy());
  ASSERT_TRUE(copy);
  const auto* original = static_cast<const CShapeSymbol*>(symbol.Get())->Values();
  const auto* copied = static_cast<const CShapeSymbol*>(copy.get())->Values();
  ASSERT_TRUE(original && copied);
  ASSERT_EQ(original->Entries().size(), copied->Entries().size());
  int records = 0;
  for (size_t i = 0; i < original->Entries().size(); ++i) {
    // Empty entries own no bytes, so comparing their data pointers would prove nothing.
    if (original->Entries()[i].bytes.empty()) continue;
    EXPECT_NE(original->Entries()[i].bytes.data(), copied->Entries()[i].bytes.data());
    ++records;
  }
  // Only "xyz" counts: record 9 is empty, and "ab" lies in the nested group's own list, not at
  // this level.
  EXPECT_EQ(records, 1);
  // The original goes before the copy is written, so a copy that merely pointed at the original's
  // records would fail here.
  symbol.Release();
  EXPECT_EQ(WrittenSymbol(*copy), Frame(0x800000EE, body, 2));
}

TEST_F(SymbolStreamTest, ABackReferenceInsideARawObjectWritesWhatItNames) {
  const std::string named = Le32(0xC0000060) + Le32(2) + Record(3, "ab") + Le32(0xC0000061);
  // Number -2 names the group just above, and nothing stands between the number and the end token.
  const std::string again = Le32(0xC0000060) + Le32(uint32_t(-2)) + Le32(0xC0000061);
  const SharedRef<CSymbol> symbol = ReadBack(Frame(0x800000EE, named + again));
  ASSERT_TRUE(symbol);
  const CValueList* values = static_cast<const CShapeSymbol*>(symbol.Get())->Values();
  ASSERT_TRUE(values);
  const auto& e = values->Entries();
  // Guards the indexing below, which reaches entry 6.
  ASSERT_GE(e.size(), 7u);
  // (0, 0xC0000050), (2, 0), (0, class), the nested list, (0, 0xC0000060), (3, it), then the
  // class end: the reference's end token belongs to its frame.
  EXPECT_EQ(e[3].kind, CValueList::ENTRY_GROUP);
  EXPECT_EQ(e[4].kind, CValueList::ENTRY_OPEN);
  EXPECT_EQ(e[5].kind, CValueList::ENTRY_BACK_OBJECT);
  // The reference entry points at the very list read for the named group, not at a copy of it.
  EXPECT_EQ(e[5].named.Get(), e[3].group.Get());
  EXPECT_EQ(e[6].kind, CValueList::ENTRY_CLOSE);
  EXPECT_EQ(e[6].value, 0x800000EFu);
  // The named group comes in full the second time, unnumbered; none of the three tokens.
  const std::string renamed = Le32(0xC0000060) + Le32(0) + Record(3, "ab") + Le32(0xC0000061);
  EXPECT_EQ(WrittenSymbol(*symbol), Frame(0x800000EE, named + renamed));
}

TEST_F(SymbolStreamTest, ABackReferenceFrameOpensAndClosesNothingOfTheRawObject) {
  // Whatever stands between a back reference and its end token, and whichever groups of the
  // raw object are open around it, the object reads back from what it wrote and writes the
  // same bytes again; one that leaves its groups open past its end fails the first time.
  const std::string named = Le32(0xC0000060) + Le32(2) + Record(3, "ab") + Le32(0xC0000061);
  const std::string again = Le32(0xC0000060) + Le32(uint32_t(-2));
  const std::string end = Le32(0xC0000061);
  // The reads field tells whether the object is expected to read at all; rows with false check
  // only that it fails and need no round trip.
  const struct {
    const char* what;
    std::string body;
    bool reads;
  } cases[] = {
      {"tokens inside the frame",
       named + again + Le32(0x80000100) + Record(4, "c") + Le32(0x80000101) + end, true},
      {"a frame naming nothing", Le32(0xC0000060) + Le32(uint32_t(-7)) + end, true},
      {"a group left open before the frame", named + Le32(0x80000100) + again + end, true},
      {"an end token of the same kind after the frame",
       named + Le32(0x80000100) + again + end + end, true},
      {"two groups left open before the frame",
       named + Le32(0x80000100) + Le32(0x80000102) + again + end, false},
      {"a frame without its end", named + again + Le32(0x80000100), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    int16_t result = 0;
    const SharedRef<CSymbol> symbol = ReadBack(Frame(0x800000EE, c.body), &result);
    EXPECT_EQ(result != 0, c.reads);
    if (!symbol) continue;
    // The first writing may differ from the input, since a back reference is written out in full.
    // What must be stable is the next round: reading those bytes and writing them again changes
    // nothing.
    const std::string once = WrittenSymbol(*symbol);
    const SharedRef<CSymbol> back = ReadBack(once);
    ASSERT_TRUE(back);
    EXPECT_EQ(WrittenSymbol(*back), once);
  }
}

TEST_F(SymbolStreamTest, ABackReferenceHoldsNothingItsFrameCannotStandFor) {
  // A raw object's frame of another kind naming a picture's shared image: the frame is written
  // empty, so it must not hold the image either, or the image would be numbered as shared the
  // first time the drawing is written and not the second.
  auto dib = std::make_unique<imaging::DibImage>();
  // One bit per pixel and 8 pixels make one byte a row, padded to four, so two rows take 8 bytes.
  const uint8_t bits[8] = {0xF0, 0, 0, 0, 0x0F, 0, 0, 0};
  const graphics::ColorSpec colors[2] = {graphics::MakeRgbColor(0, 0, 0),
                                         graphics::MakeRgbColor(255, 0, 0)};
  ASSERT_TRUE(imaging::InitDibImage(8, 2, 1, bits, colors, 0, 0, 0, 0, 2, 0, *dib));
  const SharedRef<imaging::CImageData> image =
      Make<imaging::CImageData>(graphics::MakeImageRef(std::move(dib)));
  CMetafileSymbol picture;
  ASSERT_TRUE(picture.AppendChild(
      foundation::TryNew<CBitmapSymbol>(const_cast<imaging::CImageData*>(image.Get()),
                                        BoundsL{0, 0, 8, 2}, BoundsL{0, 0, 800, 200})
          .release()));
  // Held here too, the image is written numbered.
  std::string data = WrittenSymbol(picture);
  ASSERT_NE(data.find(Le32(TOKEN_SHARED_IMAGE) + Le32(2)), std::string::npos);
  // Number -2 is the image's, but the frame's token is of another kind, so the reference cannot
  // stand for the image.
  const std::string stranger = Le32(0xC0290060) + Le32(uint32_t(-2)) + Le32(0xC0290061);
  // The last list end is the picture's own, so inserting before it makes the raw object the
  // picture's last child.
  const size_t end = data.rfind(Le32(stream::TOKEN_SYMBOL_LIST_END));
  ASSERT_NE(end, std::string::npos);
  data.insert(end, Frame(0x800000EE, stranger));

  const SharedRef<CSymbol> back = ReadBack(data);
  ASSERT_TRUE(back);
  const std::string once = WrittenSymbol(*back);
  // The mismatched frame is kept but comes out empty and unnumbered.
  EXPECT_NE(once.find(Le32(0xC0290060) + Le32(0) + Le32(0xC0290061)), std::string::npos);
  // After reading, the bitmap alone holds the image, so it no longer gets a number. Had the raw
  // object kept a hold on it, the number 2 would still be here.
  EXPECT_EQ(once.find(Le32(TOKEN_SHARED_IMAGE) + Le32(2)), std::string::npos);
  const SharedRef<CSymbol> again = ReadBack(once);
  ASSERT_TRUE(again);
  EXPECT_EQ(WrittenSymbol(*again), once);
}

// Each object has eight bytes after its object token: a number and the end token. A reader that
// asked for twelve before looking at the number would fail on both.
TEST_F(SymbolStreamTest, AnObjectShorterThanAFactoryHeadReadsAtTheEndOfItsChunk) {
  // Only a factory's class has a key after its class token; nothing else needs the twelve
  // bytes, so a short object that ends the chunk reads, and so does what it was written as.
  const struct {
    const char* what;
    std::string object;
    bool null;
  } cases[] = {
      {"a back reference", Le32(uint32_t(-2)) + Le32(stream::TOKEN_OBJECT_END), true},
      {"an object of no class", Le32(0) + Le32(stream::TOKEN_OBJECT_END), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Built without ReadBack, whose trailing tokens would supply the extra bytes and hide the case
    // being tested.
    ReadStream in(Form(0x200, Chunk("test", Block(1, Le32(stream::TOKEN_OBJECT) + c.object))));
    uint32_t token = 0;
    ASSERT_TRUE(stream::ReadToken(*in, token));
    SharedRef<CSymbol> symbol;
    // A reference to a number nobody introduced is still a successful read; it just yields no
    // symbol.
    EXPECT_TRUE(ReadObject(*in, symbol));
    EXPECT_EQ(!symbol, c.null);
    if (symbol) {
      EXPECT_EQ(WrittenSymbol(*symbol), Le32(stream::TOKEN_OBJECT) + c.object);
    }
  }
}

TEST_F(SymbolStreamTest, AFailedNestedObjectFailsTheRawObject) {
  // The nested symbol is cut: its class end and frame end are missing before the outer end.
  const std::string cut =
      Le32(stream::TOKEN_OBJECT) + Le32(0) + Le32(CLASSCODE_GROUP_SYMBOL) + Le32(TOKEN_SYMBOL_BODY);
  // Starts as success, so the false checked below must have been set from the reader's answer.
  int16_t result = 1;
  const SharedRef<CSymbol> symbol = ReadBack(Frame(0x800000EE, cut), &result);
  EXPECT_FALSE(result);
  EXPECT_FALSE(symbol);
}

TEST_F(SymbolStreamTest, AnAttributeListOfNullSlotsIsItsTwoMarkers) {
  // With no attribute to write, the opening and closing tokens remain: 0x800000C0 and 0x800000C1,
  // low byte first.
  EXPECT_EQ(
      Written([](CDrawingStream& s) {
        EXPECT_TRUE(stream::WriteAttributeRecords(s, nullptr, nullptr, nullptr, nullptr, nullptr));
      }),
      Bytes({0xC0, 0, 0, 0x80, 0xC1, 0, 0, 0x80}));
}

TEST_F(SymbolStreamTest, ClippedGroupsWriteTheirClipOnlyWhenItIsNotEmpty) {
  CClippedGroupSymbol empty(Rect({0, 0, 5, 5}));
  // A typed value is its type, its length and its data; a rectangle has four longs, so 16 bytes.
  // Searching for this head alone finds a rectangle with any coordinates.
  const std::string rectValue = Le32(stream::TVAL_RECT) + Le32(16);
  EXPECT_EQ(WrittenSymbol(empty).find(rectValue), std::string::npos);

  CClippedGroupSymbol clipped(Rect({0, 0, 5, 5}), BoundsL{0, 0, 100, 50});
  const std::string data = WrittenSymbol(clipped);
  EXPECT_NE(data.find(rectValue + Longs({0, 0, 100, 50})), std::string::npos);
  const SharedRef<CSymbol> back = ReadBack(data);
  ASSERT_TRUE(back);
  const auto* read = static_cast<const CClippedGroupSymbol*>(back.Get());
  EXPECT_EQ(read->ClipRect().right, 100);
  EXPECT_EQ(read->ClipRect().bottom, 50);
  ASSERT_TRUE(read->Shape());
  EXPECT_EQ(read->Shape()->ShapeType(), SHAPE_RECT);
  // The clip and the shape both survive the trip, or these bytes would differ.
  EXPECT_EQ(WrittenSymbol(*back), data);

  // In a plain group the same value is passed over.
  const std::string plain =
      Le32(TOKEN_SYMBOL_BODY) + Le32(TOKEN_SYMBOL_BODY_END) + rectValue + Longs({0, 0, 100, 50});
  // ReadBack also checks the token after the object, so the value is skipped by its exact length
  // and not just ignored.
  const SharedRef<CSymbol> group = ReadBack(Frame(CLASSCODE_GROUP_SYMBOL, plain));
  ASSERT_TRUE(group);
  EXPECT_EQ(group->ClassCode(), CLASSCODE_GROUP_SYMBOL);
}

TEST_F(SymbolStreamTest, ABitmapTakesOnlyTheInteriorFillOfItsList) {
  const graphics::CSolidLineFill line(graphics::MakeRgbColor(1, 2, 3));
  const graphics::CSolidFill fill(graphics::MakeRgbColor(4, 5, 6));
  const std::string list = Written([&](CDrawingStream& s) {
    EXPECT_TRUE(stream::WriteAttributeRecords(s, &line, nullptr, &fill, nullptr, nullptr));
  });
  // The nine longs are the raster operation, then the source rectangle 0, 0, 9, 9 and the
  // destination 1, 1, 8, 8. The attribute list follows the record.
  const std::string body = Le32(TOKEN_SYMBOL_BODY) + Le32(TOKEN_SYMBOL_BODY_END) +
                           Record(RECORD_BITMAP_SYMBOL, Longs({0xCC0020, 0, 0, 9, 9, 1, 1, 8, 8})) +
                           list;
  const SharedRef<CSymbol> bitmap = ReadBack(Frame(CLASSCODE_BITMAP_SYMBOL, body));
  ASSERT_TRUE(bitmap);
  // The line fill was in the list and was read past; a bitmap keeps only the fill.
  EXPECT_EQ(bitmap->GetAttr1(), nullptr);
  ASSERT_NE(bitmap->GetAttr3(), nullptr);
  // Compared by content, because the fill that was read is a new object.
  EXPECT_TRUE(bitmap->GetAttr3()->Equals(fill));
  const auto* read = static_cast<const CBitmapSymbol*>(bitmap.Get());
  EXPECT_EQ(read->RasterOp(), 0xCC0020u);
  EXPECT_EQ(read->DestinationRect().right, 8);
}

TEST_F(SymbolStreamTest, TheBitmapRecordReadsFromItsFirst36Bytes) {
  // One long for the operation and four for each rectangle: 9 x 4 = 36 bytes. The row cut to 32
  // lacks only the destination's bottom, yet none of its fields are used.
  const std::string fields = Longs({0x660046, 1, 2, 3, 4, 10, 20, 30, 40});
  const struct {
    std::string record;
    bool taken;
  } cases[] = {
      {fields, true},
      {fields + Longs({77, 78}), true},  // longer: the rest skipped
      {fields.substr(0, 32), false},     // shorter: skipped whole
      {std::string(), false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.record.size());
    // The extra record behind the bitmap's shows that the reader stays in step whatever length the
    // bitmap's record had.
    const std::string body = Le32(TOKEN_SYMBOL_BODY) + Le32(TOKEN_SYMBOL_BODY_END) +
                             Record(RECORD_BITMAP_SYMBOL, c.record) + Record(4000, "abc");
    const SharedRef<CSymbol> back = ReadBack(Frame(CLASSCODE_BITMAP_SYMBOL, body));
    ASSERT_TRUE(back);
    const auto* read = static_cast<const CBitmapSymbol*>(back.Get());
    // When the record is skipped the symbol keeps its defaults: a plain source copy and two empty
    // rectangles.
    EXPECT_EQ(read->RasterOp(), c.taken ? 0x660046u : kRopSourceCopy);
    EXPECT_EQ(read->SourceRect(), c.taken ? (BoundsL{1, 2, 3, 4}) : geometry::kEmptyBounds);
    EXPECT_EQ(read->DestinationRect(),
              c.taken ? (BoundsL{10, 20, 30, 40}) : geometry::kEmptyBounds);
  }
}

TEST_F(SymbolStreamTest, BitmapsSharingAnImageShareItWhenReadBack) {
  auto dib = std::make_unique<imaging::DibImage>();
  // The pixels do not matter here, only that both bitmaps point at one image.
  ASSERT_TRUE(imaging::InitDibImage(4, 4, 8, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *dib));
  const SharedRef<imaging::CImageData> image =
      Make<imaging::CImageData>(graphics::MakeImageRef(std::move(dib)));
  CMetafileSymbol picture;
  for (int32_t i = 0; i < 2; ++i) {
    ASSERT_TRUE(picture.AppendChild(foundation::TryNew<CBitmapSymbol>(
                                        const_cast<imaging::CImageData*>(image.Get()),
                                        BoundsL{0, 0, 4, 4}, BoundsL{i * 100, 0, i * 100 + 40, 40})
                                        .release()));
  }
  const SharedRef<CSymbol> back = ReadBack(WrittenSymbol(picture));
  ASSERT_TRUE(back);
  const auto& children = static_cast<const CMetafileSymbol*>(back.Get())->Children();
  ASSERT_EQ(children.GetCount(), 2u);
  const CSymbol* first = children.GetAt(children.GetHeadPosition());
  const CSymbol* second = children.GetAt(SharedList<CSymbol>::Next(children.GetHeadPosition()));
  ASSERT_NE(GetBitmapImage(first), nullptr);
  EXPECT_EQ(GetBitmapImage(first), GetBitmapImage(second));
  // One reference for each bitmap and no more: the reader must not keep a hold of its own on an
  // image it has numbered.
  EXPECT_EQ(GetBitmapImage(first)->RefCount(), 2);
}

TEST_F(SymbolStreamTest, DimensionsKeepTheirKindAndBecomePicturesInTheOlderFormat) {
  CDimensionSymbol dimension(DIMKIND_VERTICAL, nullptr, {0, 0}, {0, 5000}, {100, 2500}, 0, 0, 0, 0,
                             true, 1000, 500, 9000, false, true);
  const std::string data = WrittenSymbol(dimension);
  // The class code stands at byte 8, after the object token and the number, four bytes each.
  EXPECT_EQ(data.substr(8, 4), Le32(CLASSCODE_DIMENSION_2));
  EXPECT_EQ(data.substr(data.size() - 8),
            Le32(TOKEN_DIMENSION_END) + Le32(stream::TOKEN_OBJECT_END));
  const SharedRef<CSymbol> back = ReadBack(data);
  ASSERT_TRUE(back);
  const auto* read = static_cast<const CDimensionSymbol*>(back.Get());
  EXPECT_EQ(read->DimKind(), DIMKIND_VERTICAL);
  EXPECT_EQ(read->Extension(), 1000);
  EXPECT_EQ(read->Gap(), 500);
  EXPECT_EQ(read->OutsideArrowLength(), 9000);
  EXPECT_FALSE(read->ShowsExtensions());
  EXPECT_TRUE(read->UsesOutsideArrows());
  EXPECT_EQ(read->TextPos().x, 100);
  EXPECT_EQ(WrittenSymbol(*back), data);

  // The older format gets the same dimension as a picture, so its class code is the metafile
  // symbol's and the kind is not there to be read back.
  const std::string older = WrittenSymbol(dimension, stream::FORMAT_VERSION_40);
  EXPECT_EQ(older.substr(8, 4), Le32(CLASSCODE_METAFILE_SYMBOL));
}

// A picture of one rectangle: what tiles and line ends are drawn from.
SharedRef<CSymbol> TilePicture() {
  SharedRef<CMetafileSymbol> hold = Make<CMetafileSymbol>();
  CMetafileSymbol* picture = hold.Mutable();
  // The temporary reference lives to the end of the full expression, by which time the picture
  // holds the group itself.
  EXPECT_TRUE(picture->AppendChild(const_cast<CSymbol*>(RectGroup({0, 0, 40, 20}).Get())));
  return hold;
}

TEST_F(SymbolStreamTest, AttributesThatHoldSymbolsTravelAsItems) {
  CMetafileSymbol picture;
  CSymbolFill tile;
  CSymbolLineEnds ends(3, 4);
  {
    // The attributes' own copies go before writing: the symbols then hold the only ones.
    tile.SetSymbol(const_cast<CSymbol*>(TilePicture().Get()));
    tile.recolorFlags = 1;
    tile.opaque = 0;
    tile.followsObject = 0;
    tile.tile.arrangement = SYMFILL_ROWS;
    tile.tile.stagger = 50;
    tile.SetForeColor(graphics::MakeRgbColor(200, 0, 0));
    graphics::CWideLineFill wide;
    wide.widthX = wide.widthY = 300;
    // The line fill's paint is a clone of the tile, which makes a symbol fill nested inside a line
    // fill: the item then has to be written in the middle of another attribute.
    wide.SetPaint(graphics::CloneOf<graphics::CInteriorFill>(tile));
    ends.SetStartSymbol(const_cast<CSymbol*>(TilePicture().Get()));
    // A size factor of -1 is the automatic one; the last check of this test depends on it.
    ends.SetSizes(1000, -1);

    // Line ends go with open shapes, interior fills with closed ones.
    SharedRef<CSymbol> closed = RectGroup({0, 0, 500, 500});
    closed.Mutable()->SetAttr1(&wide, 0);
    closed.Mutable()->SetAttr3(&tile, 0);
    SharedRef<CSymbol> open = Make<CGroupSymbol>(
        foundation::TryNew<CLineShape>(geometry::PointL{0, 0}, geometry::PointL{100, 0}).release());
    open.Mutable()->SetAttr2(&ends, 0);
    ASSERT_TRUE(picture.AppendChild(const_cast<CSymbol*>(closed.Get())));
    ASSERT_TRUE(picture.AppendChild(const_cast<CSymbol*>(open.Get())));
    closed.Release();
    open.Release();
  }
  // Pictures still held here would count as shared and be written with numbers. The symbols read
  // back have no such extra holder, so their bytes would not match data.
  tile.SetSymbol(nullptr);
  ends.SetStartSymbol(nullptr);
  const std::string data = WrittenSymbol(picture);
  // The item follows the wide line's interior token directly, which tells the nested fill apart
  // from the tile set as the closed shape's own fill.
  EXPECT_NE(data.find(Le32(stream::TOKEN_WIDE_LINE_FILL_INTERIOR) +
                      Le32(stream::TOKEN_ATTRIBUTE_ITEM) + Le32(stream::kSymbolFillItemKey)),
            std::string::npos);
  EXPECT_NE(data.find(Le32(stream::TOKEN_ATTRIBUTE_ITEM) + Le32(stream::kSymbolLineEndsItemKey) +
                      Le32(stream::RECORD_SYMBOL_LINE_ENDS_ITEM) + Le32(36)),
            std::string::npos);

  const SharedRef<CSymbol> read = ReadBack(data);
  ASSERT_TRUE(read);
  const auto& children = static_cast<const CMetafileSymbol*>(read.Get())->Children();
  ASSERT_EQ(children.GetCount(), 2u);
  const CSymbol* back = SharedList<CSymbol>::GetAt(children.GetHeadPosition());
  const CSymbol* backOpen =
      SharedList<CSymbol>::GetAt(SharedList<CSymbol>::Next(children.GetHeadPosition()));
  ASSERT_NE(back->GetAttr3(), nullptr);
  const auto* fill = static_cast<const CSymbolFill*>(back->GetAttr3());
  EXPECT_EQ(fill->tile, tile.tile);
  EXPECT_EQ(fill->recolorFlags, 1);
  EXPECT_EQ(fill->opaque, 0);
  EXPECT_EQ(fill->followsObject, 0);
  ASSERT_NE(fill->Symbol(), nullptr);
  EXPECT_EQ(fill->Symbol()->Type(), SYMTYPE_METAFILE);
  ASSERT_NE(back->GetAttr1(), nullptr);
  const auto* line = static_cast<const graphics::CWideLineFill*>(back->GetAttr1());
  ASSERT_NE(line->Paint(), nullptr);
  EXPECT_EQ(line->Paint()->Kind(), graphics::FILLKIND_SYMBOL);
  ASSERT_NE(backOpen->GetAttr2(), nullptr);
  const auto* readEnds = static_cast<const CSymbolLineEnds*>(backOpen->GetAttr2());
  // The shape id given to the constructor is stored beside the symbol and survives with it.
  EXPECT_EQ(readEnds->Start().record.shape, 3);
  EXPECT_EQ(readEnds->SizeFactor(), -1);
  EXPECT_NE(readEnds->Start().symbol.Get(), nullptr);
  EXPECT_EQ(readEnds->EndOfLine().symbol.Get(), nullptr);
  EXPECT_EQ(WrittenSymbol(*read), data);

  // The older format has no automatic size factor.
  const std::string older =
      Written([&](CDrawingStream& s) { EXPECT_TRUE(WriteSymbolLineEndsItem(s, *readEnds)); },
              stream::FORMAT_VERSION_40);
  // The item's token and key and the record's number and length take 16 bytes, and the factor is
  // the last word of the 36-byte record, at 34. The automatic -1 is written as 4.
  EXPECT_EQ(older.substr(16 + 34, 2), Le16(4));
}

}  // namespace
}  // namespace document

namespace document {
namespace {

// Both sides of a pair, and the pair taken apart again (a pair holds each other).
TEST_F(SymbolStreamTest, TheSymbolFillFactoryStartsFromTheDefaultsAndFailsOnACutItem) {
  // A body needs its end token to count as complete. The third row has none, and the fourth
  // announces 28 bytes but brings 10; both must give no fill at all, not one half filled in.
  struct Case {
    std::string body;
    bool made;
  };
  const Case cases[] = {
      {Le32(stream::TOKEN_ATTRIBUTE_ITEM_END), true},
      {Le32(0x80000999) + Le32(stream::TOKEN_ATTRIBUTE_ITEM_END), true},  // an unknown token
      {"", false},
      {Le32(stream::RECORD_SYMBOL_FILL_ITEM) + Le32(28) + std::string(10, '\0'), false},
  };
  for (const Case& c : cases) {
    ReadStream in(Form(0x200, Chunk("test", Block(1, c.body))));
    // The factory takes over after the item's token and key, which is why the bodies above contain
    // neither.
    std::unique_ptr<graphics::CInteriorFill> fill = NewSymbolFillFromStream(*in);
    ASSERT_EQ(fill != nullptr, c.made) << c.body.size();
    if (!fill) continue;
    const auto& made = static_cast<const CSymbolFill&>(*fill);
    // No item record was read in the rows that succeed, so each field must still have its default.
    EXPECT_EQ(made.tile, SymbolTileParams{});
    EXPECT_EQ(made.recolorFlags, SYMFILL_RECOLOR_LINES | SYMFILL_RECOLOR_FILLS);
    EXPECT_EQ(made.opaque, 1);
    EXPECT_EQ(made.followsObject, 1);
    EXPECT_EQ(made.Symbol(), nullptr);
  }
}

// Each call drops one symbol's hold on the other, so both must be held elsewhere while this runs:
// b is used again after a has let go of it.
void Unpair(const CSymbol* a, const CSymbol* b) {
  const_cast<CSymbol*>(a)->RemoveChild(b);
  const_cast<CSymbol*>(b)->RemoveChild(a);
}

TEST_F(SymbolStreamTest, ALinkedPairReadsBackLinkedBothWays) {
  CMetafileSymbol picture;
  SharedRef<CSymbol> a = RectGroup({0, 0, 10, 10});
  SharedRef<CSymbol> b = RectGroup({20, 0, 30, 10});
  // Linked symbols change in place (a shared one is not copied first).
  CSymbol* first = const_cast<CSymbol*>(a.Get());
  CSymbol* second = const_cast<CSymbol*>(b.Get());
  ASSERT_TRUE(first->AddChild(second));
  ASSERT_TRUE(second->AddChild(first));
  first->SetLinksFlag(true);
  second->SetLinksFlag(true);
  ASSERT_TRUE(picture.AppendChild(const_cast<CSymbol*>(a.Get())));
  ASSERT_TRUE(picture.AppendChild(const_cast<CSymbol*>(b.Get())));
  const std::string data = WrittenSymbol(picture);

  const SharedRef<CSymbol> back = ReadBack(data);
  ASSERT_TRUE(back);
  const auto& children = static_cast<const CMetafileSymbol*>(back.Get())->Children();
  ASSERT_EQ(children.GetCount(), 2u);
  const CSymbol* x = SharedList<CSymbol>::GetAt(children.GetHeadPosition());
  const CSymbol* y =
      SharedList<CSymbol>::GetAt(SharedList<CSymbol>::Next(children.GetHeadPosition()));
  // Both lists must exist before their heads are looked at.
  ASSERT_TRUE(x->Links() && y->Links());
  EXPECT_EQ(SharedList<CSymbol>::GetAt(x->Links()->GetHeadPosition()), y);
  EXPECT_EQ(SharedList<CSymbol>::GetAt(y->Links()->GetHeadPosition()), x);
  EXPECT_TRUE(x->Flags() & SYMFLAG_HAS_LINKS);
  // Equal bytes also mean that the links were written the same way round.
  EXPECT_EQ(WrittenSymbol(*back), data);
  // There are two pairs by now, the one read back and the original, and each is a cycle of its
  // own. They are cut while the two pictures still hold the symbols.
  Unpair(x, y);
  Unpair(a.Get(), b.Get());
}

// A pair whose first symbol fails to read leaves no pair behind: the second's link to it is
// never made.
TEST_F(SymbolStreamTest, APairWhoseHolderFailsIsNotMade) {
  // The inner symbol names the outer one by -2 while the outer is still being read, so its link
  // back has to wait until the outer one is complete.
  const std::string inner =
      Frame(CLASSCODE_GROUP_SYMBOL, Le32(TOKEN_SYMBOL_BODY) + Le32(TOKEN_SYMBOL_LINKS) +
                                        Frame(CLASSCODE_GROUP_SYMBOL, "", -2) +
                                        Le32(TOKEN_SYMBOL_LINKS_END) + Le32(TOKEN_SYMBOL_BODY_END));
  // The outer symbol, numbered 2, links the inner one and then ends too early.
  const std::string outer = Le32(stream::TOKEN_OBJECT) + Le32(2) + Le32(CLASSCODE_GROUP_SYMBOL) +
                            Le32(TOKEN_SYMBOL_BODY) + Le32(TOKEN_SYMBOL_LINKS) + inner;
  // Starts as success, so the failure checked below has to come from the reader.
  int16_t result = 1;
  const SharedRef<CSymbol> symbol = ReadBack(outer, &result);
  EXPECT_FALSE(result);
  EXPECT_FALSE(symbol);
  // Leak detection at exit shows a pair left holding each other.
}

}  // namespace
}  // namespace document
