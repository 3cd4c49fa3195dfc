/*
 * Checks how pages are written to a drawing stream and read back. A page goes through
 * WritePageRecord into a chunk; stored chunks are compared byte for byte, compressed ones are read
 * again and compared by value. ReadPageRecord expects its caller to have consumed the page token
 * and stops right after the page's end mark. Hand-built input covers records that are too short or
 * hold unusable numbers, and the last test writes and reads a whole page list.
 */
#include "document/pagestream.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "document/drawing.h"
#include "document/propertystream.h"
#include "document/symbol.h"
#include "foundation/taskregistry.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"
#include "stream/attributelist.h"
#include "stream/tests/streamfixture.h"
#include "stream/tokens.h"

namespace document {
namespace {

using namespace streamtest;
using stream::CDrawingStream;

class PageStreamTest : public ::testing::Test {
 protected:
  // Each test gets a registry of its own, held in m_registry until TearDown.
  void SetUp() override { foundation::CreateTaskRegistry(m_registry); }
  void TearDown() override { foundation::DestroyTaskRegistry(m_registry); }

  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

// Builds a record with a length: number, body size, body, both numbers little-endian. Rec(64,
// Le32(0)) is 12 bytes, 4 + 4 + 4. Marks with the top bit set, such as 0x80000031, stand alone
// without a size.
std::string Rec(uint32_t number, const std::string& body) {
  return Le32(number) + Le32(uint32_t(body.size())) + body;
}

// A page with two layers whose elements use every part of their attribute blocks.
std::unique_ptr<CPage> RichPage() {
  auto page = std::make_unique<CPage>(3, 40, -50);
  page->Props().SetProperty(PROP_SHOWN, 0);
  EXPECT_TRUE(page->Props().SetPropertyText("Cover", PROP_NAME));
  PageSetup setup;
  // These values differ from the default setup, so the custom flag becomes 1 and the round trip
  // can check it.
  SetPageSetup(ORIENT_LANDSCAPE, 279400, 215900, {1000, 2000, 278400, 213900}, DefaultPageSetup(),
               setup);
  page->Setup() = setup;
  page->SetPageTransform({0.5, 0, 0, 0.5, 12.25, -8});
  page->HeaderFields().values[2] = 77;
  page->HeaderFields().index = 4;
  const graphics::CSolidFill fill(graphics::MakeRgbColor(10, 20, 30));
  // The upper half of the second argument sets the override bit that AttrOverrides() later
  // returns. The fill is a local object and the page is used after it is gone, so the page must
  // hold a copy.
  page->SetAttr3(&fill, uint32_t{ATTRMASK_INTERIORFILL} << 16);
  for (int i = 0; i < 2; ++i) {
    auto layer = std::make_unique<CLayer>();
    EXPECT_TRUE(SetPropertyNumberByName("Level", int16_t(i + 1), layer->Props()));
    if (i == 1) {
      const graphics::CSolidLineFill line(graphics::MakeRgbColor(1, 2, 3), 2);
      const graphics::CPlainLineStyle style(3);
      graphics::FontRecord font;
      font.height = -240;
      std::strcpy(font.faceName, "Serif");
      layer->SetAttr1(&line, uint32_t{ATTRMASK_LINEFILL} << 16);
      // A mask of 0 stores the line style without an override bit, so the style must survive
      // reading although AttrOverrides() lists only line fill and font.
      layer->SetAttr4(&style, 0);
      layer->SetAttr5(&font, uint32_t{ATTRMASK_FONT} << 16);
      layer->SetAuxWord(9);
    }
    EXPECT_TRUE(page->AppendLayer(std::move(layer)));
  }
  page->SetCurrentLayer(1);
  return page;
}

// Uses the stored method so that the bytes can be compared directly, without compression in
// between.
std::string WrittenPage(const CPage& page) {
  return StoredChunkData(WriteChunk(stream::BLOCKMETHOD_STORED, [&](CDrawingStream& s) {
    EXPECT_TRUE(WritePageRecord(s, page));
  }));
}

TEST_F(PageStreamTest, PagesAndLayersRoundTrip) {
  const std::unique_ptr<CPage> page = RichPage();
  const std::string file = WriteChunk(stream::BLOCKMETHOD_LZW11, [&](CDrawingStream& s) {
    EXPECT_TRUE(WritePageRecord(s, *page));
  });
  ReadStream in(file);
  uint32_t token;
  // The page token belongs to the caller: it is read here, and ReadPageRecord carries on from the
  // record after it.
  ASSERT_TRUE(stream::ReadToken(*in, token));
  ASSERT_EQ(token, stream::TOKEN_PAGE);
  CPage back;
  ASSERT_TRUE(ReadPageRecord(*in, back));
  EXPECT_EQ(in->ErrorCode(), 0u);
  EXPECT_FALSE(back.IsShown());
  std::string name;
  EXPECT_TRUE(back.Props().GetPropertyText(PROP_NAME, name));
  EXPECT_EQ(name, "Cover");
  // Comparing the whole structure also covers the height and the printable area, which have no
  // check of their own.
  EXPECT_EQ(std::memcmp(&back.Setup(), &page->Setup(), sizeof(PageSetup)), 0);
  EXPECT_EQ(back.Setup().custom, 1);
  EXPECT_TRUE(back.HasTransform());
  // The transform values, such as 12.25 and 0.5, are exact in binary, so they can be compared
  // without a tolerance.
  EXPECT_EQ(back.PageTransform().dx, 12.25);
  EXPECT_EQ(back.HeaderFields().word, 3);
  EXPECT_EQ(back.HeaderFields().long2, -50);
  EXPECT_EQ(back.HeaderFields().values[2], 77);
  EXPECT_EQ(back.HeaderFields().index, 4);
  EXPECT_EQ(back.CurrentLayer(), 1);
  EXPECT_EQ(back.AttrOverrides(), ATTRMASK_INTERIORFILL);
  ASSERT_NE(back.GetAttr3(), nullptr);
  EXPECT_TRUE(back.GetAttr3()->Equals(*page->GetAttr3()));
  ASSERT_EQ(back.LayerCount(), 2u);
  const CLayer& layer = *back.LayerAt(1);
  EXPECT_EQ(layer.AuxWord(), 9);
  EXPECT_EQ(layer.AttrOverrides(), ATTRMASK_LINEFILL | ATTRMASK_FONT);
  ASSERT_NE(layer.GetAttr1(), nullptr);
  EXPECT_TRUE(layer.GetAttr1()->Equals(*page->LayerAt(1)->GetAttr1()));
  ASSERT_NE(layer.GetAttr4(), nullptr);
  EXPECT_TRUE(layer.GetAttr4()->Equals(*page->LayerAt(1)->GetAttr4()));
  ASSERT_NE(layer.GetAttr5(), nullptr);
  EXPECT_STREQ(layer.GetAttr5()->faceName, "Serif");
  EXPECT_EQ(layer.GetAttr5()->height, -240);
  std::string level;
  // The property was set as a number, 2 for the second layer, and is read here as text.
  EXPECT_TRUE(GetPropertyTextByName("Level", level, layer.Props()));
  EXPECT_EQ(level, "2");
  // Written again, the page gives the same bytes.
  EXPECT_EQ(WrittenPage(back), WrittenPage(*page));
}

TEST_F(PageStreamTest, APageWithoutLayersHasItsFixedParts) {
  const CPage page;
  // Two 16-bit words, orientation and custom flag, then six 32-bit values: 28 bytes in all.
  const std::string setup = Le16(0) + Le16(0) + Le32(215900) + Le32(279400) + Le32(12700) +
                            Le32(12700) + Le32(203200) + Le32(266700);
  // 0xFFFF is -1 in 16 bits. The parts add up to 2 + 2 + 4 + 4 + 2 + 16 = 30 bytes.
  const std::string header =
      Le16(0xFFFF) + Le16(0) + Le32(0) + Le32(0) + Le16(0xFFFF) + std::string(16, '\0');
  std::string identity;
  // Written even though the page has no transform of its own. Each double goes out low word first:
  // 1.0 becomes 0, then 0x3FF00000.
  for (double v : {1.0, 0.0, 0.0, 1.0, 0.0, 0.0}) {
    uint64_t bits;
    std::memcpy(&bits, &v, 8);
    identity += Le32(uint32_t(bits)) + Le32(uint32_t(bits >> 32));
  }
  // No attribute list for an element without attributes.
  const std::string expected = Le32(0x80000030) + Le32(0x80000042) + Le32(0x80000044) +
                               Le32(0x80000045) + Rec(64, Le32(0)) + Le32(0x80000043) +
                               Le32(0x80000032) + Rec(49, setup) + Le32(0x80000033) +
                               Rec(48, header) + Rec(52, identity) + Le32(0x80000031);
  EXPECT_EQ(WrittenPage(page), Block(1, expected));
}

TEST_F(PageStreamTest, AnEmptyAttributeListIsItsTwoTokens) {
  const std::string data =
      StoredChunkData(WriteChunk(stream::BLOCKMETHOD_STORED, [](CDrawingStream& s) {
        // Called directly with no attributes, the writer still emits its opening and closing
        // tokens, 0x800000C0 and 0x800000C1. Leaving the list out for a page without attributes is
        // therefore decided before this call.
        EXPECT_TRUE(stream::WriteAttributeRecords(s, nullptr, nullptr, nullptr, nullptr, nullptr));
      }));
  EXPECT_EQ(data, Block(1, Bytes({0xC0, 0, 0, 0x80, 0xC1, 0, 0, 0x80})));
}

TEST_F(PageStreamTest, ShortRecordsLeaveTheDefaults) {
  // The bodies hold 5, 40 and 4 bytes where the writer puts 30, 48 and 28. Their sizes still let
  // the reader step over them, so the page is read to its end with defaults in place. The records
  // also come in another order than the writer's.
  const std::string page = Rec(48, "short") + Rec(52, std::string(40, 'x')) + Le32(0x80000032) +
                           Rec(49, "tiny") + Le32(0x80000033) + Le32(0x80000031) + Le32(0x42);
  ReadStream in(Form(0x200, Chunk("test", Block(1, page))));
  CPage back;
  ASSERT_TRUE(ReadPageRecord(*in, back));
  EXPECT_FALSE(back.HasTransform());
  EXPECT_EQ(back.CurrentLayer(), -1);
  EXPECT_EQ(back.Setup().width, kDefaultPageWidth);
  uint32_t next;
  ASSERT_TRUE(stream::ReadToken(*in, next));
  // The token after the end mark must still be unread, or whatever follows a page would be lost.
  EXPECT_EQ(next, 0x42u);
}

TEST_F(PageStreamTest, ANonFiniteTransformIsNotTaken) {
  std::string nan;
  // Low word 0 and high word 0x7FF80000 form a NaN. Six of them make the full 48 bytes, so the
  // record is refused for its values and not for its length, and reading still succeeds.
  for (int i = 0; i < 6; ++i) nan += Le32(0) + Le32(0x7FF80000);
  ReadStream in(Form(0x200, Chunk("test", Block(1, Rec(52, nan) + Le32(0x80000031)))));
  CPage back;
  ASSERT_TRUE(ReadPageRecord(*in, back));
  EXPECT_FALSE(back.HasTransform());
}

TEST_F(PageStreamTest, PageListPartWritesItsListAndChunk) {
  CPageListPart part;
  part.Props().SetProperty(PROP_PAGELIST_ROLE, PAGELIST_PAGES);
  ASSERT_TRUE(part.AppendPage(RichPage()));
  ASSERT_TRUE(part.AppendPage(std::make_unique<CPage>()));
  part.SetCurrentPage(1);
  // Writes to memory: no file is named, and Close hands over a global handle that the test must
  // free once the bytes are copied.
  CDrawingStream out(stream::BLOCKMETHOD_LZW11, stream::STREAMFLAG_MEMORY_ARG, nullptr, 0, 0x200);
  ASSERT_TRUE(out.OpenForWrite(nullptr));
  ASSERT_TRUE(part.Write(out));
  // A depth of 0 shows that Write closed each chunk it opened.
  EXPECT_EQ(out.Depth(), 0);
  HGLOBAL h = 0;
  ASSERT_EQ(out.Close(1, &h), 1);
  const std::string file = BytesOf(h);
  GlobalFree(h);
  EXPECT_NE(file.find("LIST"), std::string::npos);
  // After "LIST" come four bytes of size, so offset 8 holds the list type "dids", directly
  // followed by the id of its first chunk, "drst".
  EXPECT_EQ(file.substr(file.find("LIST") + 8, 8), "didsdrst");
  ReadStream in(file);  // in the LIST "dids"
  ASSERT_TRUE(in.Entered());
  CPageListPart back;
  ASSERT_TRUE(back.Read(*in));
  EXPECT_EQ(back.PageCount(), 2u);
  EXPECT_EQ(back.CurrentPage(), 1);
  EXPECT_EQ(back.Role(), PAGELIST_PAGES);
  // The first page has two layers and the second none, so this also shows that the pages kept
  // their order.
  EXPECT_EQ(back.PageAt(0)->LayerCount(), 2u);
}

}  // namespace
}  // namespace document
