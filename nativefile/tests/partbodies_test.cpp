// The bodies of the palette, thumbnail, item list and multimedia table parts: their exact
// tokens as the file holds them, and drawings that hold them read back.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document/drawing.h"
#include "document/symbol.h"
#include "graphics/interiorfill.h"
#include "graphics/tests/enginesession.h"
#include "imaging/dibimage.h"
#include "imaging/imagerefs.h"
#include "imaging/imagestream.h"
#include "imaging/packeddib.h"
#include "nativefile/drawingfile.h"
#include "nativefile/itemlistpart.h"
#include "nativefile/multimediapart.h"
#include "nativefile/palettepart.h"
#include "nativefile/tests/filefixture.h"
#include "nativefile/thumbnailpart.h"
#include "platform/testkit/testkit.h"

namespace nativefile {
namespace {

using streamtest::Le16;
using streamtest::Le32;

// A drawing of the parts written into a memory block with stored blocks.
std::string WrittenBytes(const document::CDrawing& drawing) {
  // The handle starts at 0 so that the cleanup below can tell whether a block was handed back. The
  // mode argument carries the block method in its high 16 bits and the memory flag in its low
  // ones; asking for stored blocks keeps the chunk data uncompressed, so ChunkData can compare it
  // byte for byte.
  HGLOBAL block = 0;
  EXPECT_EQ(WriteDrawingFile(
                drawing, 0, nullptr,
                uint32_t{stream::BLOCKMETHOD_STORED} << 16 | stream::STREAMFLAG_MEMORY_ARG, &block),
            1);
  std::string bytes = streamtest::BytesOf(block);
  if (block) GlobalFree(block);
  return bytes;
}

// The decoded data of the first chunk of the id (its stored blocks joined).
std::string ChunkData(const std::string& file, const std::string& id) {
  // The id is looked for as plain bytes from the start of the file and the first match counts. An
  // absent id gives "(none)", which no expected body equals, so a lost chunk shows up as a failed
  // comparison.
  const size_t at = file.find(id);
  if (at == std::string::npos) return "(none)";
  uint32_t size;
  std::memcpy(&size, file.data() + at + 4, 4);
  std::string data;
  // The chunk's data starts after the 4-byte id and 4-byte size. Blocks of 100 and 20 bytes make a
  // size of 128: p goes from at + 8 to at + 112 to at + 136, which is the end, so the loop stops.
  for (size_t p = at + 8; p + 4 <= at + 8 + size;) {
    uint32_t header;
    std::memcpy(&header, file.data() + p, 4);
    // The low 28 bits of a block header are its length; the top four bits are not part of it and
    // would give a huge length if they were left in.
    const uint32_t n = header & 0x0FFFFFFF;
    data += file.substr(p + 4, n);
    p += 4 + n;
  }
  return data;
}

// A record is its number, the length of its body and the body, with both numbers in 32 bits. The
// length leaves out these 8 bytes, so Record(0x0A06, Le16(0)) says 2 and takes 10 bytes.
std::string Record(uint32_t number, const std::string& body) {
  return Le32(number) + Le32(uint32_t(body.size())) + body;
}

// Tests on this fixture write a drawing with WrittenBytes or build a file by hand, pass the bytes
// to ReadBack, check m_read and then pick the part out of the returned drawing with PartOf.
class PartBodies : public filetest::DrawingFileTest {
 protected:
  // The reader's result goes into m_read and the drawing is returned even when the read fails, so
  // a test has to check m_read before it relies on the parts. A null first means that no thumbnail
  // range is passed.
  std::unique_ptr<document::CDrawing> ReadBack(const std::string& bytes, uint32_t* first = nullptr,
                                               uint32_t wanted = 0) {
    auto drawing = std::make_unique<document::CDrawing>();
    HGLOBAL block = streamtest::BlockOf(bytes);
    m_read = ReadDrawingFile(nullptr, 0, first, wanted, *drawing, block);
    // The block belongs to this method and is freed before the drawing is examined, so what the
    // tests see afterwards cannot depend on the block's memory.
    GlobalFree(block);
    return drawing;
  }
  template <class T>
  static T* PartOf(const document::CDrawing& drawing) {
    // The first part whose dynamic type fits is returned, or null if there is none. The drawing
    // still owns it, so the pointer is good only while that drawing lives.
    for (const auto& part : drawing.Parts()) {
      if (auto* p = dynamic_cast<T*>(part.get())) return p;
    }
    return nullptr;
  }

  // GoogleTest builds a new fixture for each test, so the session is opened before a test's body
  // runs and closed after its local drawings and images are gone.
  graphics::test::CEngineSession m_engine;
  int16_t m_read = 0;
};

TEST_F(PartBodies, AnEmptyPaletteWritesItsFormatCurrentIndexAndEnd) {
  document::CDrawing drawing;
  ASSERT_TRUE(drawing.AppendPart(std::make_unique<CPalettePart>()));
  // The whole body is compared, not just parts of it: three tokens (12 bytes), the format record
  // (12), the current index (10), the empty end record (8) and the end token (4) make 46 bytes.
  const std::string expected = Le32(0xC0000A00) + Le32(0x80000000) + Le32(0x80000001) +
                               Record(0x0A00, Le32(4)) + Record(0x0A06, Le16(0)) +
                               Record(0x0AFF, "") + Le32(0xC0000A01);
  const std::string file = WrittenBytes(drawing);
  EXPECT_EQ(ChunkData(file, "palt"), expected);
  EXPECT_NE(file.find("dipl"), std::string::npos);
}

TEST_F(PartBodies, PalettesKeepTheirColoursNamesWordsAndCurrentIndex) {
  auto part = std::make_unique<CPalettePart>();
  // The two palettes differ on purpose: this one has unnamed colours of two colour models and an
  // attribute word, while the next has a name on its second colour only. That shows which optional
  // records are written for which palette.
  auto plain = std::make_unique<imaging::PaletteRecord>("Greys");
  ASSERT_TRUE(plain->AppendEntry({graphics::MakeRgbColor(10, 10, 10), ""}));
  ASSERT_TRUE(plain->AppendEntry({graphics::MakeCmykColor(0, 50, 100, 0), ""}));
  plain->SetAttributeWord(1, 2);
  auto named = std::make_unique<imaging::PaletteRecord>("Site");
  ASSERT_TRUE(named->AppendEntry({graphics::MakeRgbColor(255, 0, 0), ""}));
  ASSERT_TRUE(named->AppendEntry({graphics::MakeRgbColor(0, 0, 255), "Sky"}));
  ASSERT_TRUE(part->AppendPalette(std::move(plain)));
  ASSERT_TRUE(part->AppendPalette(std::move(named)));
  // Index 1 is chosen because an empty part already writes 0; a lost current index would go
  // unnoticed with 0.
  part->SetCurrentPalette(1);
  document::CDrawing drawing;
  ASSERT_TRUE(drawing.AppendPart(std::move(part)));
  const std::string file = WrittenBytes(drawing);
  const std::string data = ChunkData(file, "palt");
  // One name record: for the second palette's one named colour, index 1, "Sky".
  const std::string names = Record(0x0A04, std::string("\x01\x08\x01\x00", 4) + "Sky" + '\0');
  // The name item is 8 bytes long and says so in its second byte: a 4-byte head (kind 1 for text,
  // length 8, index 1 as a 16-bit value) and then "Sky" with its zero.
  EXPECT_NE(data.find(names), std::string::npos);
  // Equal first and last positions mean that the record number occurs once, so "Greys" has no name
  // record. The check above is needed too, since two failed searches would also be equal.
  EXPECT_EQ(data.find(Le32(0x0A04)), data.rfind(Le32(0x0A04)));
  // The first palette's colours: the count, then an RGB and a CMYK typed value.
  const std::string colors =
      Record(0x0A05, Le32(2) + Le32(222) + Le32(7) + std::string("\0\0\0\0\x0A\x0A\x0A", 7) +
                         Le32(222) + Le32(8) + std::string("\x01\0\0\0\0\x32\x64\0", 8));
  // The name record must stand directly before the colour record, because the reader gives colours
  // to the palette named last. In the CMYK value 50 and 100 appear as 0x32 and 0x64.
  EXPECT_NE(data.find(Record(0x0A02, std::string("Greys") + '\0') + colors), std::string::npos);

  std::unique_ptr<document::CDrawing> back = ReadBack(file);
  ASSERT_EQ(m_read, 1);
  const CPalettePart* read = PartOf<CPalettePart>(*back);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->PaletteCount(), 2u);
  EXPECT_EQ(read->CurrentPalette(), 1);
  EXPECT_EQ(read->PaletteAt(0)->Name(), "Greys");
  EXPECT_EQ(read->PaletteAt(0)->AttributeWord(1), 2);
  ASSERT_EQ(read->PaletteAt(0)->Count(), 2);
  EXPECT_TRUE(graphics::EqualColorSpecs(read->PaletteAt(0)->Entry(1)->color,
                                        graphics::MakeCmykColor(0, 50, 100, 0)));
  ASSERT_EQ(read->PaletteAt(1)->Count(), 2);
  EXPECT_EQ(read->PaletteAt(1)->Entry(0)->name, "");
  EXPECT_EQ(read->PaletteAt(1)->Entry(1)->name, "Sky");
  // Writing the drawing that was read must give the same bytes again, which also covers values
  // that the checks above do not look at one by one.
  EXPECT_EQ(ChunkData(WrittenBytes(*back), "palt"), data);
}

// A palette chunk of the body's records between its begin and end tokens.
std::string PaletteFile(const std::string& records) {
  // The caller's records are put between the begin token and the end record, so callers leave both
  // out. The tokens 0x80000000 and 0x80000001, which the writer puts after the begin token, are
  // missing here, and the reader accepts the body without them.
  return streamtest::Form(
      stream::FORMAT_VERSION_41,
      streamtest::List(
          "dipl", streamtest::Chunk(
                      "palt", streamtest::StoredBlocks(Le32(0xC0000A00) + records +
                                                       Record(0x0AFF, "") + Le32(0xC0000A01)))));
}

// One colour as a colour record holds it: the count 1, the value type 222, the length 7, then four
// zero bytes and the red, green and blue values 1, 2 and 3.
const std::string kOneColor = Le32(1) + Le32(222) + Le32(7) + std::string("\0\0\0\0\1\2\3", 7);

TEST_F(PartBodies, PaletteRecordsForWhatThePaletteLacksArePassedOver) {
  // A name for colour 5 of one colour, a current index beyond the palettes, a record of a
  // newer writer, and a second "p" merged into "P" without the colour it already has.
  const std::string file =
      PaletteFile(Record(0x0A00, Le32(4)) + Record(0x0A06, Le16(9)) +
                  Record(0x0A02, std::string("P") + '\0') + Record(0x0A05, kOneColor) +
                  Record(0x0A04, std::string("\x01\x07\x05\x00", 4) + "ab" + '\0' +
                                     std::string("\x00\x06\x00\x00\x2A\x00", 6)) +
                  Record(0x0A01, "x") + Record(0x0A03, Le16(7) + Le16(8)) +
                  Record(0x0A02, std::string("p") + '\0') + Record(0x0A05, kOneColor));
  std::unique_ptr<document::CDrawing> back = ReadBack(file);
  ASSERT_EQ(m_read, 1);
  const CPalettePart* read = PartOf<CPalettePart>(*back);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->PaletteCount(), 1u);
  // The file asks for palette 9 where only one exists, so the index falls back to 0 and the rest
  // of the body is still read.
  EXPECT_EQ(read->CurrentPalette(), 0);
  // The second name item is a number: kind 0, length 6, index 0 and the value 0x2A, which becomes
  // the name "42". The colour from "p" has the same RGB value but no name, so it counts as another
  // colour and the merged palette holds two.
  ASSERT_EQ(read->PaletteAt(0)->Count(), 2);  // the name "42" makes the first colour new
  EXPECT_EQ(read->PaletteAt(0)->Entry(0)->name, "42");
  EXPECT_EQ(read->PaletteAt(0)->Entry(1)->name, "");
  // The words 7 and 8 were given to "P" before "p" was merged into it. Word 1 is still 8, so a
  // merge with a palette that has no attribute words leaves the existing ones alone.
  EXPECT_EQ(read->PaletteAt(0)->AttributeWord(1), 8);
}

// A body whose records break their rules is refused whole: the drawing keeps the chunk as a
// part it does not read, and no palette part.
TEST_F(PartBodies, PaletteRecordsThatBreakTheirRulesRefuseTheBody) {
  // Cases that start with this name record get past the rule that a palette must be named first,
  // so that they fail only for the fault they describe.
  const std::string p = Record(0x0A02, std::string("P") + '\0');
  // Lengths inside a name item count its 4-byte head. Length 2 is therefore too short for any
  // item, length 4 leaves a text no room for its zero, and length 5 leaves a number one byte of
  // the two it needs. An item that says 9 in a record of 6 bytes runs past the end.
  const struct {
    const char* what;
    std::string records;
  } cases[] = {
      {"colours before any name", Record(0x0A05, kOneColor)},
      {"attribute words before any name", Record(0x0A03, Le16(1) + Le16(2))},
      {"names before any name", Record(0x0A04, std::string("\x01\x05\x00\x00", 4) + '\0')},
      {"a newer format", Record(0x0A00, Le32(5))},
      {"a format with a high word", Record(0x0A00, Le32(0x00010004))},
      {"a format of two bytes", Record(0x0A00, Le16(4))},
      {"attribute words of two bytes", p + Record(0x0A03, Le16(7))},
      {"a current index of four bytes", Record(0x0A06, Le32(0))},
      {"a colour count beyond the record",
       p + Record(0x0A05, Le32(1000000) + Le32(222) + Le32(7) + std::string(7, '\0'))},
      {"a colour count of three bytes", p + Record(0x0A05, std::string("\1\0\0", 3))},
      {"a colour value past the record",
       p + Record(0x0A05, Le32(1) + Le32(222) + Le32(9) + std::string(7, '\0'))},
      {"a name item of length 2",
       p + Record(0x0A05, kOneColor) + Record(0x0A04, std::string("\x01\x02\x00\x00", 4))},
      {"a text item without its zero",
       p + Record(0x0A05, kOneColor) + Record(0x0A04, std::string("\x01\x04\x00\x00", 4))},
      {"a number item of one byte",
       p + Record(0x0A05, kOneColor) + Record(0x0A04, std::string("\x00\x05\x00\x00\x01", 5))},
      {"a name item past its record",
       p + Record(0x0A05, kOneColor) + Record(0x0A04, std::string("\x01\x09\x00\x00\x41\x00", 6))},
      {"a name head cut short",
       p + Record(0x0A05, kOneColor) + Record(0x0A04, std::string("\x01\x05\x00", 3))},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::unique_ptr<document::CDrawing> back = ReadBack(PaletteFile(c.records));
    // Refusing one body does not fail the file: the read still reports 1, and the single part left
    // in the drawing is the one that keeps the unread chunk.
    EXPECT_EQ(m_read, 1);
    EXPECT_EQ(PartOf<CPalettePart>(*back), nullptr);
    EXPECT_EQ(back->Parts().size(), 1u);
  }
}

TEST_F(PartBodies, APaletteListWithAnEmptySlotIsNotWritten) {
  auto part = std::make_unique<CPalettePart>();
  // Appending an empty slot succeeds; it is the write that must refuse it, returning 0 and leaving
  // the caller's handle at 0.
  ASSERT_TRUE(part->AppendPalette(nullptr));
  document::CDrawing drawing;
  ASSERT_TRUE(drawing.AppendPart(std::move(part)));
  HGLOBAL block = 0;
  EXPECT_EQ(WriteDrawingFile(drawing, 0, nullptr, stream::STREAMFLAG_MEMORY_ARG, &block), 0);
  EXPECT_EQ(block, HGLOBAL(0));
}

// A drawing of pages whose first page is filled red.
std::unique_ptr<document::CDrawing> PagesDrawing(int pages) {
  auto drawing = std::make_unique<document::CDrawing>();
  auto list = std::make_unique<document::CPageListPart>();
  // The checks in this helper are EXPECT and not ASSERT because GoogleTest's ASSERT macros return
  // without a value and do not compile in a function that returns one.
  EXPECT_TRUE(list->Props().SetProperty(document::PROP_PAGELIST_ROLE, document::PAGELIST_PAGES));
  for (int p = 0; p < pages; ++p) {
    auto page = std::make_unique<document::CPage>();
    page->Setup() = document::DefaultPageSetup();
    // Only the first page is coloured, so a picture made from any other page would lack the red
    // that the thumbnail test looks for.
    if (p == 0) {
      const graphics::CSolidFill red(graphics::MakeRgbColor(255, 0, 0));
      page->SetAttr3(&red, 0);
    }
    EXPECT_TRUE(page->AppendLayer(std::make_unique<document::CLayer>()));
    EXPECT_TRUE(list->AppendPage(std::move(page)));
  }
  EXPECT_TRUE(drawing->AppendPart(std::move(list)));
  return drawing;
}

TEST_F(PartBodies, TwelvePagesWriteACountOfTwelveAndOnePicture) {
  std::unique_ptr<document::CDrawing> drawing = PagesDrawing(12);
  // PagesDrawing adds no thumbnail part; this call creates it, with a slot for every page but a
  // picture in slot 0 only.
  ASSERT_TRUE(UpdateThumbnails(*drawing));
  const CThumbnailPart* part = PartOf<CThumbnailPart>(*drawing);
  ASSERT_NE(part, nullptr);
  EXPECT_EQ(part->Count(), 12);
  ASSERT_NE(part->Image(0), nullptr);
  EXPECT_EQ(part->Image(1), nullptr);
  const std::string file = WrittenBytes(*drawing);
  const std::string data = ChunkData(file, "thnl");
  // The fixed start is 24 bytes: three tokens of 4 bytes, then the count record with 8 bytes of
  // head and a 4-byte value of 12.
  ASSERT_EQ(data.substr(0, 24),
            Le32(0x80000200) + Le32(0x80000000) + Le32(0x80000001) + Record(512, Le32(12)));
  EXPECT_EQ(data.substr(24, 4), Le32(513));
  // The search starts at 28, just after the number of the first picture record at 24, so a hit
  // would mean a second picture.
  EXPECT_EQ(data.find(Le32(513), 28), std::string::npos);
  EXPECT_EQ(data.substr(data.size() - 4), Le32(0x80000201));

  std::unique_ptr<document::CDrawing> back = ReadBack(file);
  ASSERT_EQ(m_read, 1);
  const CThumbnailPart* read = PartOf<CThumbnailPart>(*back);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Count(), 12);
  const graphics::ImageRef* image = read->Image(0);
  ASSERT_NE(image, nullptr);
  EXPECT_EQ(image->kind, graphics::IMAGEKIND_DIB);
  EXPECT_EQ(graphics::GetImageRefWidth(*image), kThumbnailWidth);
  // The letter page is taller than the thumbnail: it is centred between white margins.
  const graphics::RgbColor middle = graphics::ColorToRGB(graphics::GetImagePixel({50, 37}, *image));
  const graphics::RgbColor edge = graphics::ColorToRGB(graphics::GetImagePixel({2, 37}, *image));
  // Red and green are both checked because white also has red at 255. Green tells them apart: 0 in
  // the red page, 255 in the white margin.
  EXPECT_EQ(middle.red, 255);
  EXPECT_EQ(middle.green, 0);
  EXPECT_EQ(edge.green, 255);
}

TEST_F(PartBodies, TheReaderParametersChooseTheThumbnailsRead) {
  // Three pictures stored, though writers store only the first.
  auto dib = std::make_unique<imaging::DibImage>();
  ASSERT_TRUE(imaging::InitDibImage(2, 2, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *dib));
  const graphics::ImageRef one = imaging::NewDibImageRef(std::move(dib));
  imaging::InstallImageBodyCodec();
  foundation::ByteWriter image;
  ASSERT_TRUE(graphics::WriteImageRefBody(image, one));
  const std::string picture(image.Bytes().begin(), image.Bytes().end());
  const std::string body = Le32(0x80000200) + Record(512, Le32(3)) + Record(513, picture) +
                           Record(513, picture) + Record(513, picture) + Le32(0x80000201);
  const std::string file = streamtest::Form(
      stream::FORMAT_VERSION_41,
      streamtest::List("ditn", streamtest::Chunk("thnl", streamtest::StoredBlocks(body))));
  // Without the pointer the range is ignored and all three pictures are read. With it, wanted
  // pictures are read from first on: first 1 and wanted 1 give slot 1 alone, first 0 and wanted 2
  // give slots 0 and 1.
  struct Case {
    bool pointer;
    uint32_t first, wanted;
    bool has[3];
  } cases[] = {
      {false, 0, 0, {true, true, true}},
      {true, 0, 1, {true, false, false}},
      {true, 1, 1, {false, true, false}},
      {true, 0, 2, {true, true, false}},
  };
  for (const Case& c : cases) {
    // The loop's case is const and the reader takes a pointer to a changeable value, so it gets a
    // copy made afresh for each case.
    uint32_t first = c.first;
    std::unique_ptr<document::CDrawing> back =
        ReadBack(file, c.pointer ? &first : nullptr, c.wanted);
    ASSERT_EQ(m_read, 1);
    const CThumbnailPart* read = PartOf<CThumbnailPart>(*back);
    ASSERT_NE(read, nullptr);
    // A picture stays in the slot of its place in the file. With first 1 it is found at index 1
    // and slot 0 is empty; the pictures read are not moved to the front.
    for (uint32_t i = 0; i < 3; ++i)
      EXPECT_EQ(read->Image(i) != nullptr, c.has[i]) << c.first << " " << c.wanted << " " << i;
  }
}

// The list kind alone is enough to create the part. The chunk inside is not a thumbnail chunk, so
// the part has a count of 0 and the read still succeeds.
TEST_F(PartBodies, AThumbnailListWithAnotherChunkReadsAsEmpty) {
  const std::string file = streamtest::Form(
      stream::FORMAT_VERSION_41,
      streamtest::List("ditn", streamtest::Chunk("xxxx", streamtest::StoredBlocks(Le32(1)))));
  std::unique_ptr<document::CDrawing> back = ReadBack(file);
  ASSERT_EQ(m_read, 1);
  const CThumbnailPart* read = PartOf<CThumbnailPart>(*back);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Count(), 0);
}

TEST_F(PartBodies, ItemsOfTheProgramsKindsComeBackAsTheyWereAndOthersArePassedOver) {
  const std::string item1 = Le32(0x80001102) + Le16(1) + Record(40, "abc") + Le32(0x80001103);
  // Kind 3, the custom unit list, reads its own record (unitlistrecord_test.cpp).
  const std::string item3 = Le32(0x80001102) + Le16(2) + Le32(0x80000300) + Record(41, Le32(7)) +
                            Le32(0x80000301) + Le32(0x80001103);
  // Kind 9 is not one the reader knows. It stands between the two known items, so the second of
  // them is found only if the reader skips exactly to the end of this one.
  const std::string stranger = Le32(0x80001102) + Le16(9) + Record(40, "zz") + Le32(0x80001103);
  const std::string body = Le32(0x80001100) + Le32(0x80000000) + Le32(0x80000001) + item1 +
                           stranger + item3 + Le32(0x80001101);
  const std::string file = streamtest::Form(
      stream::FORMAT_VERSION_41,
      streamtest::List("dips", streamtest::Chunk("psht", streamtest::StoredBlocks(body))));
  std::unique_ptr<document::CDrawing> back = ReadBack(file);
  ASSERT_EQ(m_read, 1);
  const CSettingsListPart* read = PartOf<CSettingsListPart>(*back);
  ASSERT_NE(read, nullptr);
  ASSERT_EQ(read->Items().size(), 2u);
  EXPECT_EQ(read->Items()[0]->Kind(), 1);
  EXPECT_EQ(read->Items()[1]->Kind(), 2);
  const std::string again = WrittenBytes(*back);
  // The known items come back byte for byte, including the nested tokens around record 41, while
  // the item of kind 9 is gone from the rewritten list.
  EXPECT_EQ(ChunkData(again, "psht"), Le32(0x80001100) + Le32(0x80000000) + Le32(0x80000001) +
                                          item1 + item3 + Le32(0x80001101));
}

TEST_F(PartBodies, AMultimediaTableWithoutAPictureWritesNothing) {
  document::CDrawing drawing;
  auto part = std::make_unique<CNamedChunkObject>();
  // Setting an index is not enough to have the part written: without a picture both the list and
  // its chunk are left out of the file.
  part->SetIndex(5);
  ASSERT_TRUE(drawing.AppendPart(std::move(part)));
  const std::string file = WrittenBytes(drawing);
  EXPECT_EQ(file.find("dimt"), std::string::npos);
  EXPECT_EQ(file.find("mmtb"), std::string::npos);
}

TEST_F(PartBodies, AMultimediaTableKeepsItsValueAndPicture) {
  auto dib = std::make_unique<imaging::DibImage>();
  ASSERT_TRUE(imaging::InitDibImage(4, 3, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *dib));
  dib->FillRect({0, 0, 4, 3}, graphics::MakeRgbColor(0, 128, 255));
  auto part = std::make_unique<CNamedChunkObject>();
  part->SetIndex(0x1234);
  part->SetImage(imaging::NewDibImageRef(std::move(dib)));
  document::CDrawing drawing;
  ASSERT_TRUE(drawing.AppendPart(std::move(part)));
  const std::string file = WrittenBytes(drawing);
  const std::string data = ChunkData(file, "mmtb");
  // These 18 bytes are four tokens of 4 bytes and the index as a 16-bit value. The picture follows
  // at 18 as a record numbered 226.
  EXPECT_EQ(data.substr(0, 18), Le32(0x80001100) + Le32(0x80000000) + Le32(0x80000001) +
                                    Le32(0x80001102) + Le16(0x1234));
  EXPECT_EQ(data.substr(18, 4), Le32(226));

  std::unique_ptr<document::CDrawing> back = ReadBack(file);
  ASSERT_EQ(m_read, 1);
  const CNamedChunkObject* read = PartOf<CNamedChunkObject>(*back);
  ASSERT_NE(read, nullptr);
  EXPECT_EQ(read->Index(), 0x1234);
  // Read back in the screen's form.
  EXPECT_EQ(read->Image().kind, graphics::IMAGEKIND_GDIBITMAP);
  const graphics::RgbColor c = graphics::ColorToRGB(graphics::GetImagePixel({2, 1}, read->Image()));
  EXPECT_EQ(c.blue, 255);
  // The picture is now a GDI bitmap and no longer the DIB that was first written, yet it must give
  // the same bytes, so a change of form in memory does not alter the file.
  EXPECT_EQ(ChunkData(WrittenBytes(*back), "mmtb"), data);
}

TEST_F(PartBodies, ANamedChunkStartsEmptyAndReadsAsAFrameOnPaletteScreens) {
  CNamedChunkObject fresh;
  EXPECT_EQ(fresh.Kind(), document::PARTKIND_MULTIMEDIA);
  EXPECT_EQ(fresh.Index(), -1);
  EXPECT_TRUE(fresh.Name().empty());
  EXPECT_EQ(fresh.Image().image, nullptr);
  EXPECT_EQ(fresh.Word(0), 0);
  EXPECT_EQ(fresh.Word(1), 0);
  fresh.SetWord(0, 3);
  fresh.SetWord(1, 4);
  ResetNamedChunkWords(fresh);
  EXPECT_EQ(fresh.Word(0) + fresh.Word(1), 0);

  auto dib = std::make_unique<imaging::DibImage>();
  ASSERT_TRUE(imaging::InitDibImage(5, 2, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *dib));
  // The rectangle's far corner is (4, 1), the last pixel of the 5 x 2 image, and the loop below
  // reads that same pixel back.
  imaging::FillDibRect({0, 0, 4, 1}, graphics::MakeRgbColor(255, 0, 0), *dib);
  auto part = std::make_unique<CNamedChunkObject>();
  part->SetIndex(9);
  part->SetImage(imaging::NewDibImageRef(std::move(dib)));
  document::CDrawing drawing;
  ASSERT_TRUE(drawing.AppendPart(std::move(part)));
  const std::string file = WrittenBytes(drawing);
  for (const int bpp : {8, 24}) {
    SCOPED_TRACE(bpp);
    // The depth must be set before ReadBack, since the form of the picture is chosen while
    // reading: a frame at 8 bits, a GDI bitmap at 24. It holds until the end of this pass, so the
    // checks run under it as well.
    testkit::CScopedDisplayDepth depth(bpp);
    std::unique_ptr<document::CDrawing> back = ReadBack(file);
    ASSERT_EQ(m_read, 1);
    const CNamedChunkObject* read = PartOf<CNamedChunkObject>(*back);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->Index(), 9);
    EXPECT_EQ(read->Image().kind,
              bpp == 8 ? graphics::IMAGEKIND_FRAME : graphics::IMAGEKIND_GDIBITMAP);
    EXPECT_EQ(graphics::ColorToRGB(graphics::GetImagePixel({4, 1}, read->Image())).red, 255);
  }
}

TEST_F(PartBodies, ASettingsListFreesEveryEntry) {
  // The counter is static because a member function of a local struct cannot use an ordinary local
  // variable of the enclosing function. It keeps its value between runs in one process, hence the
  // reset below.
  static int freed = 0;
  struct Counted : CListItem {
    explicit Counted(uint16_t kind) : CListItem(kind) {}
    ~Counted() override { ++freed; }
  };
  freed = 0;
  {
    // The inner scope ends the list's life before the count is checked, so the three entries must
    // have been freed by its destructor.
    CSettingsListPart part;
    for (uint16_t kind = 1; kind <= 3; ++kind)
      ASSERT_TRUE(part.PutItem(std::make_unique<Counted>(kind)));
    ASSERT_EQ(part.Items().size(), 3u);
  }
  EXPECT_EQ(freed, 3);
  CSettingsListPart part;
  ASSERT_TRUE(part.PutItem(std::make_unique<Counted>(2)));
  // Here the entries are freed while the list lives on. The call returns how many there were, and
  // the counter goes from 3 to 4 before the list itself is destroyed.
  EXPECT_EQ(part.FreeSettingsEntries(), 1u);
  EXPECT_TRUE(part.Items().empty());
  EXPECT_EQ(freed, 4);
}

TEST_F(PartBodies, AFileOfEveryPartPassesTheChecker) {
  std::unique_ptr<document::CDrawing> drawing = PagesDrawing(2);
  drawing->SetFileName("C:\\TEMP\\PARTS.IK4");
  ASSERT_TRUE(UpdateThumbnails(*drawing));
  auto palette = std::make_unique<CPalettePart>();
  auto colours = std::make_unique<imaging::PaletteRecord>("Odd");
  ASSERT_TRUE(colours->AppendEntry({graphics::MakeRgbColor(1, 2, 3), "One"}));
  ASSERT_TRUE(palette->AppendPalette(std::move(colours)));
  ASSERT_TRUE(drawing->AppendPart(std::move(palette)));
  // The settings list has no items and the multimedia table below keeps its initial index of -1,
  // so the checker also sees parts that are nearly at their defaults.
  ASSERT_TRUE(drawing->AppendPart(std::make_unique<CSettingsListPart>()));
  auto table = std::make_unique<CNamedChunkObject>();
  auto dib = std::make_unique<imaging::DibImage>();
  ASSERT_TRUE(imaging::InitDibImage(3, 3, 8, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *dib));
  table->SetImage(imaging::NewDibImageRef(std::move(dib)));
  ASSERT_TRUE(drawing->AppendPart(std::move(table)));
  // WrittenBytes covers stored blocks only, so the same drawing is written and checked here with
  // the three packing methods.
  for (uint16_t method :
       {stream::BLOCKMETHOD_LZW11, stream::BLOCKMETHOD_LZW12, stream::BLOCKMETHOD_RUNLENGTH})
    EXPECT_EQ(filetest::WriteChecked(*drawing, method), 1) << method;
}

}  // namespace
// Palettes of one name (ignoring case) in a drawing's part come back as one palette; a
// generated palette is written with its colours and reads back stored.
namespace {
// PartColour fills this one entry on every call and returns its address, so a result holds only
// until the next call and has to be copied to be kept.
imaging::PaletteEntry g_partEntry;
uint16_t TwoColours() {
  return 2;
}
const imaging::PaletteEntry* PartColour(uint16_t n) {
  // The colours differ in red alone: entry 0 is black without a name, entry 1 has red 1 and the
  // name "One". The checks at the end of the test look for that second entry.
  g_partEntry = {graphics::MakeRgbColor(uint8_t(n), 0, 0), n ? "One" : ""};
  return &g_partEntry;
}
}  // namespace

TEST_F(PartBodies, PalettesOfOneNameMergeAndGeneratedOnesAreStored) {
  auto part = std::make_unique<CPalettePart>();
  auto walls = std::make_unique<imaging::PaletteRecord>("Walls");
  ASSERT_TRUE(walls->AppendEntry({graphics::MakeRgbColor(9, 9, 9), ""}));
  auto again = std::make_unique<imaging::PaletteRecord>("WALLS");
  ASSERT_TRUE(again->AppendEntry({graphics::MakeRgbColor(9, 9, 9), ""}));
  ASSERT_TRUE(again->AppendEntry({graphics::MakeRgbColor(8, 8, 8), ""}));
  ASSERT_TRUE(part->AppendPalette(std::move(walls)));
  // The part accepts a second palette of the same name, ignoring case. The two become one on the
  // way through the file: (9, 9, 9) is in both and is kept once, (8, 8, 8) is added, which gives
  // two colours.
  ASSERT_TRUE(part->AppendPalette(std::move(again)));
  ASSERT_TRUE(part->AppendPalette(imaging::NewGeneratedPalette(&TwoColours, &PartColour)));
  document::CDrawing drawing;
  ASSERT_TRUE(drawing.AppendPart(std::move(part)));
  std::unique_ptr<document::CDrawing> back = ReadBack(WrittenBytes(drawing));
  ASSERT_EQ(m_read, 1);
  const CPalettePart* read = PartOf<CPalettePart>(*back);
  ASSERT_NE(read, nullptr);
  // Three palettes went in and two come back: the merged one first, then the generated one at
  // index 1. It is now stored, with its own entries, and no longer calls TwoColours and
  // PartColour.
  ASSERT_EQ(read->PaletteCount(), 2u);
  EXPECT_EQ(read->PaletteAt(0)->Count(), 2);
  const imaging::PaletteRecord& stored = *read->PaletteAt(1);
  EXPECT_FALSE(stored.IsGenerated());
  ASSERT_EQ(stored.Count(), 2);
  EXPECT_EQ(stored.Entry(1)->name, "One");
  EXPECT_EQ(stored.Entry(1)->color.value[0], 1);
}

}  // namespace nativefile
