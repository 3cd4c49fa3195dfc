/*
 * Draws, reads and writes stored metafile pictures, first alone and then as the one symbol of a
 * whole drawing file. The first fixture registers a counting converter, so a test can tell a
 * picture that was played from one that was turned into shapes. The hand-built chunks show which
 * records the reader takes, steps over or refuses. The file tests write a drawing, read it back
 * and compare fields or whole files: an unchanged picture must give back its stored bytes, a
 * changed one is built from its fields.
 */
#include "document/metafiledata.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/olesymbol.h"
#include "document/pictureitem.h"
#include "document/rectshape.h"
#include "document/tests/docfixtures.h"
#include "foundation/taskregistry.h"
#include "graphics/offscreencontext.h"
#include "nativefile/drawingfile.h"
#include "nativefile/metafilepicture.h"
#include "nativefile/tests/filefixture.h"
#include "stream/tests/streamfixture.h"
#include "stream/tokens.h"

namespace nativefile {
namespace {

using document::CMetafileData;

// Global because the converter is registered as a plain function and has no object to count in;
// SetUp sets it back to zero, so each test counts from its own start.
int g_conversions = 0;
// Stands in for the real converter under the same signature and passes everything on to it, so a
// counted conversion still yields the real symbols.
document::CMetafileSymbol* CountingConverter(HMETAFILE mf, int16_t x, int16_t y, const RECT* window,
                                             bool drawing) {
  ++g_conversions;
  return ConvertMetafileToSymbols(mf, x, y, window, drawing);
}

// Recorded in memory, since no file name is given. The caller answers for the block returned: the
// tests hand it to SetBits or copy its bytes and free it.
HGLOBAL RectangleBits() {
  HDC rec = CreateMetaFile(nullptr);
  Rectangle(rec, 0, 0, 50, 40);
  return GetMetaFileBits(CloseMetaFile(rec));
}

// Adds a task registry with the counting converter to the document fixture, whose ctx records into
// drawn what is drawn on it.
class MetafileData : public document::test::DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    // The registry must exist before the converter can be registered in it.
    foundation::CreateTaskRegistry(m_registry);
    foundation::RegisterHandlerAs<document::MetafileToSymbols>(document::kMetafileConverterKey,
                                                               &CountingConverter);
    g_conversions = 0;
  }
  void TearDown() override { foundation::DestroyTaskRegistry(m_registry); }

  // The frame is 2000 by 1600 for extents of 100 by 80, so both directions scale by 20 and the
  // picture keeps its proportions.
  CMetafileData Picture() {
    CMetafileData data;
    data.SetBits(RectangleBits());
    data.xExtent = 100;
    data.yExtent = 80;
    data.frame = {1000, 2000, 3000, 3600};
    return data;
  }

  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

TEST_F(MetafileData, ADeviceThatPlaysMetafilesNeverConverts) {
  CMetafileData data = Picture();
  // The recording device cannot play metafiles: the picture is converted and drawn as shapes
  // mapped into the frame.
  EXPECT_EQ(data.Draw(ctx, 0), 1);
  EXPECT_EQ(g_conversions, 1);
  // Shapes on the recording device show that the converted symbols were really drawn, not just
  // made.
  ASSERT_FALSE(drawn.empty());
  // A screen context plays it.
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  // The offscreen context is built from this one, so it lives in an inner block and is gone before
  // ref gives up the screen.
  graphics::CRenderContext ref;
  ASSERT_TRUE(ref.InitFromDC(screen));
  {
    graphics::COffscreenContext offscreen;
    ASSERT_TRUE(offscreen.InitOffscreen(ref, 64, 64));
    EXPECT_EQ(data.Draw(offscreen, 0), 1);
  }
  // The context leaves the DC first, so that it does not hold a deleted one.
  ref.InitWithoutDevice();
  DeleteDC(screen);
  // Still 1, the conversion of the first Draw: playing on the screen context added none.
  EXPECT_EQ(g_conversions, 1);
}

TEST_F(MetafileData, ZeroExtentsDrawNothingButTheFrameCounts) {
  CMetafileData data = Picture();
  // One zero extent is enough, as it leaves no scale to map by. Draw still reports 1, so an empty
  // picture does not count as a failed one.
  data.xExtent = 0;
  EXPECT_EQ(data.Draw(ctx, 0), 1);
  EXPECT_EQ(g_conversions, 0);
  EXPECT_TRUE(drawn.empty());
  geometry::BoundsL bounds;
  // The bounds come from the frame and not from the extents, so the picture keeps its place even
  // when it shows nothing.
  data.GetFrameBounds(ctx, bounds);
  EXPECT_EQ(bounds, data.frame);
}

TEST_F(MetafileData, AClippedPictureWithAnEmptyFrameDrawsItsMembersUnclipped) {
  // The frame is left as constructed. Clipping to an empty frame would hide the rectangle, so
  // something in drawn means that no clip was applied.
  document::CClippedMetafileSymbol picture;
  ASSERT_TRUE(
      picture.AppendChild(new document::CGroupSymbol(new document::CRectShape({0, 0, 50, 50}))));
  EXPECT_EQ(picture.Enumerate(ctx, 0), 1);
  EXPECT_FALSE(drawn.empty());
}

// Wraps records as Read expects them: the length of the base data, here zero, then the records
// between the two tokens. The item key that precedes the length in a stored item is left out.
std::string Body(const std::string& records) {
  return streamtest::WriteChunk(1, [&](stream::CDrawingStream& s) {
    EXPECT_TRUE(stream::WriteU32(s, 0));
    EXPECT_TRUE(stream::WriteToken(s, document::TOKEN_METAFILE_DATA));
    EXPECT_TRUE(s.Write(records.data(), uint32_t(records.size())));
    EXPECT_TRUE(stream::WriteToken(s, document::TOKEN_METAFILE_DATA_END));
  });
}

// Number, length in bytes, then the data. The length is what lets a reader step over a number it
// does not know: Record(999, "skipped") has a length of 7, and the next record starts 7 bytes on.
std::string Record(uint32_t number, const std::string& data) {
  return streamtest::Le32(number) + streamtest::Le32(uint32_t(data.size())) + data;
}

TEST_F(MetafileData, ReadTakesItsRecordsAndRefusesBitsLongerThanTheChunk) {
  HGLOBAL bits = RectangleBits();
  std::string metafile(static_cast<const char*>(GlobalLock(bits)), GlobalSize(bits));
  GlobalUnlock(bits);
  GlobalFree(bits);
  // Record 160 carries the mapping mode, both extents and one more word, followed by five surplus
  // bytes; -80 goes in as 0xFFB0 and must come back signed. Record 161 holds the metafile bits and
  // 163 the frame as four 32-bit values.
  const std::string records =
      Record(160, streamtest::Le16(8) + streamtest::Le16(100) + streamtest::Le16(uint16_t(-80)) +
                      streamtest::Le16(0) + "extra") +
      Record(161, metafile) + Record(999, "skipped") +
      Record(163, streamtest::Le32(1) + streamtest::Le32(2) + streamtest::Le32(3) +
                      streamtest::Le32(4)) +
      Record(163, "short");
  {
    streamtest::ReadStream in(Body(records));
    ASSERT_TRUE(in.Entered());
    CMetafileData data;
    EXPECT_EQ(data.Read(*in), 1);
    EXPECT_EQ(data.mappingMode, 8);
    EXPECT_EQ(data.xExtent, 100);
    EXPECT_EQ(data.yExtent, -80);
    // The second record 163 has 5 bytes where a frame needs 16. It neither fails the read nor
    // disturbs the frame taken from the first.
    EXPECT_EQ(data.frame, (geometry::BoundsL{1, 2, 3, 4}));
    ASSERT_NE(data.Bits(), HGLOBAL(0));
    EXPECT_EQ(GlobalSize(data.Bits()), metafile.size());
    // Negative extents convert like positive ones.
    std::unique_ptr<document::CMetafileSymbol> picture(data.ConvertMetafileToSymbols());
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->Children().GetCount(), 1u);
  }
  // Bits claiming 1 GB in a chunk of a few bytes: refused before anything is allocated.
  {
    streamtest::ReadStream in(Body(streamtest::Le32(161) + streamtest::Le32(0x40000000) + "tiny"));
    CMetafileData data;
    EXPECT_EQ(data.Read(*in), 0);
    // A refused read leaves the picture without bits, so nothing half read can be drawn.
    EXPECT_EQ(data.Bits(), HGLOBAL(0));
  }
}

// A picture item as another writer stored it: the chunk's bytes, written as they stand.
class CStoredItem : public document::CPictureData {
 public:
  // The bytes must begin with the item key themselves, because Write adds nothing to them.
  explicit CStoredItem(std::string bytes)
      : CPictureData(document::kMetafileItemKey), m_bytes(std::move(bytes)) {}
  // A copy carries the same bytes, so it makes no difference to the file whether the item or its
  // clone is written.
  foundation::CSharedObject* Clone() const override { return new CStoredItem(m_bytes); }
  int16_t Write(stream::CDrawingStream& stream) const override {
    return stream.Write(m_bytes.data(), uint32_t(m_bytes.size()));
  }

 private:
  std::string m_bytes;
};

class MetafileItemFile : public filetest::DrawingFileTest {
 protected:
  // Builds the smallest drawing that can hold the item, from the inside out: symbol, layer, page,
  // page list part, drawing. Each owner is filled before it is moved into the next, as the local
  // pointer is empty afterwards.
  static std::unique_ptr<document::CDrawing> OneItem(const std::string& name,
                                                     document::COleItem* item) {
    auto layer = std::make_unique<document::CLayer>();
    EXPECT_TRUE(layer->Symbols().InsertSharedInList(nullptr, new document::COleSymbol(item)));
    auto page = std::make_unique<document::CPage>();
    EXPECT_TRUE(page->AppendLayer(std::move(layer)));
    auto part = std::make_unique<document::CPageListPart>();
    part->Props().SetProperty(document::PROP_PAGELIST_ROLE, int16_t(document::PAGELIST_PAGES));
    EXPECT_TRUE(part->AppendPage(std::move(page)));
    auto drawing = std::make_unique<document::CDrawing>();
    drawing->SetFileName(name);
    drawing->Props().SetProperty(document::PROP_FORMAT_VERSION, int16_t(stream::FORMAT_VERSION_41));
    EXPECT_TRUE(drawing->AppendPart(std::move(part)));
    return drawing;
  }

  // The drawing in the file and the item of its one symbol.
  static const CMetafileData* ReadItem(const std::string& name,
                                       std::unique_ptr<document::CDrawing>& drawing) {
    // The item returned lies inside this drawing, so the caller has to keep the drawing for as
    // long as it uses the pointer.
    drawing = std::make_unique<document::CDrawing>();
    drawing->SetFileName(name);
    EXPECT_EQ(ReadDrawingFile(nullptr, 0, nullptr, 0, *drawing), 1);
    if (drawing->Parts().empty()) return nullptr;
    // The cast is unchecked and relies on files made by OneItem, whose one part is a page list
    // with one page and one layer.
    const auto& part = static_cast<const document::CPageListPart&>(*drawing->Parts()[0]);
    const auto& symbols = part.PageAt(0)->LayerAt(0)->Symbols();
    if (symbols.GetCount() != 1) return nullptr;
    const auto* ole =
        dynamic_cast<const document::COleSymbol*>(symbols.GetAt(symbols.GetHeadPosition()));
    return ole ? dynamic_cast<const CMetafileData*>(ole->GetItem()) : nullptr;
  }
};

TEST_F(MetafileItemFile, APictureReadFromAFileGoesBackByteForByteUntilChanged) {
  using streamtest::Le16;
  using streamtest::Le32;
  HGLOBAL bits = RectangleBits();
  const std::string metafile(static_cast<const char*>(GlobalLock(bits)), GlobalSize(bits));
  GlobalUnlock(bits);
  GlobalFree(bits);
  // Base data, a record 160 with surplus, a record of a newer writer, the bits before the frame.
  const std::string stored =
      Le32(document::kMetafileItemKey) + Le32(3) + "abc" + Le32(document::TOKEN_METAFILE_DATA) +
      Record(160, Le16(8) + Le16(100) + Le16(80) + Le16(0x1234) + "extra") + Record(999, "newer") +
      Record(161, metafile) + Record(163, Le32(1000) + Le32(2000) + Le32(3000) + Le32(3600)) +
      Le32(document::TOKEN_METAFILE_DATA_END);
  // The 0x1234 word, the surplus after record 160, record 999 and the place of the bits before the
  // frame have no field checked below; the comparison of whole files covers them.
  ASSERT_TRUE(filetest::WriteChecked(*OneItem("C:\\TEMP\\STORED.IK4", new CStoredItem(stored))));

  std::unique_ptr<document::CDrawing> drawing;
  const CMetafileData* item = ReadItem("C:\\TEMP\\STORED.IK4", drawing);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->mappingMode, 8);
  EXPECT_EQ(item->xExtent, 100);
  EXPECT_EQ(item->yExtent, 80);
  EXPECT_EQ(item->frame, (geometry::BoundsL{1000, 2000, 3000, 3600}));
  EXPECT_EQ(std::string(item->baseData.begin(), item->baseData.end()), "abc");
  ASSERT_NE(item->Bits(), HGLOBAL(0));
  EXPECT_EQ(GlobalSize(item->Bits()), metafile.size());
  // Only the name changes. It is not part of the picture, so the item still counts as unchanged.
  drawing->SetFileName("C:\\TEMP\\AGAIN.IK4");
  ASSERT_TRUE(filetest::WriteChecked(*drawing));
  EXPECT_EQ(filetest::FileBytes("C:\\TEMP\\AGAIN.IK4"),
            filetest::FileBytes("C:\\TEMP\\STORED.IK4"));

  // A changed copy is written from its fields (without the newer writer's record), reads back
  // the same and then goes back byte for byte itself.
  auto changed = std::make_unique<CMetafileData>(*item);
  // One field differing from what was read is enough to make the stored chunk unusable for
  // writing.
  changed->yExtent = -80;
  ASSERT_TRUE(filetest::WriteChecked(*OneItem("C:\\TEMP\\CHANGED.IK4", changed.release())));
  std::unique_ptr<document::CDrawing> again;
  const CMetafileData* back = ReadItem("C:\\TEMP\\CHANGED.IK4", again);
  ASSERT_NE(back, nullptr);
  EXPECT_EQ(back->mappingMode, 8);
  EXPECT_EQ(back->xExtent, 100);
  EXPECT_EQ(back->yExtent, -80);
  EXPECT_EQ(back->frame, item->frame);
  EXPECT_EQ(back->baseData, item->baseData);
  ASSERT_NE(back->Bits(), HGLOBAL(0));
  EXPECT_EQ(GlobalSize(back->Bits()), metafile.size());
  const std::string written = filetest::FileBytes("C:\\TEMP\\CHANGED.IK4");
  EXPECT_EQ(written.find("newer"), std::string::npos);
  again->SetFileName("C:\\TEMP\\CHANGED2.IK4");
  ASSERT_TRUE(filetest::WriteChecked(*again));
  // The reread copy has a stored chunk of its own, the one built from fields, and that is now what
  // goes back.
  EXPECT_EQ(filetest::FileBytes("C:\\TEMP\\CHANGED2.IK4"), written);
}

// A picture made here (no stored chunk) is written from its fields.
TEST_F(MetafileItemFile, APictureMadeHereReadsBackWhole) {
  auto made = std::make_unique<CMetafileData>();
  made->SetBits(RectangleBits());
  made->xExtent = 640;
  made->yExtent = 480;
  made->frame = {0, 0, 6400, 4800};
  // Taken now because release() empties the pointer in the next statement.
  const DWORD size = GlobalSize(made->Bits());
  ASSERT_TRUE(filetest::WriteChecked(*OneItem("C:\\TEMP\\MADE.IK4", made.release()),
                                     stream::BLOCKMETHOD_STORED));
  std::unique_ptr<document::CDrawing> drawing;
  const CMetafileData* back = ReadItem("C:\\TEMP\\MADE.IK4", drawing);
  ASSERT_NE(back, nullptr);
  // The mapping mode was never set above, so this is the value a new picture starts with.
  EXPECT_EQ(back->mappingMode, MM_ANISOTROPIC);
  EXPECT_EQ(back->xExtent, 640);
  EXPECT_EQ(back->yExtent, 480);
  EXPECT_EQ(back->frame, (geometry::BoundsL{0, 0, 6400, 4800}));
  EXPECT_TRUE(back->baseData.empty());
  ASSERT_NE(back->Bits(), HGLOBAL(0));
  EXPECT_EQ(GlobalSize(back->Bits()), size);
}

}  // namespace
}  // namespace nativefile
