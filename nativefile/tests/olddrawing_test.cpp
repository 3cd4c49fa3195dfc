#include "nativefile/olddrawing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "document/bitmapsymbol.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/pathshape.h"
#include "document/recordstore.h"
#include "document/rectshape.h"
#include "document/symbolfill.h"
#include "foundation/taskregistry.h"
#include "foundation/winrecords.h"
#include "graphics/interiorfill.h"
#include "graphics/offscreencontext.h"
#include "graphics/tests/enginesession.h"
#include "imaging/vbm.h"
#include "nativefile/drawingfile.h"
#include "nativefile/tests/filefixture.h"
#include "nativefile/tests/oldfixtures.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"

namespace nativefile {
namespace {

using test::Bytes;
using test::COldDrawingBytes;

class OldDrawing : public graphics::test::EngineTest {
 protected:
  // Reads the drawing's records into a fresh import state; the dispatcher's result.
  bool Read(const COldDrawingBytes& bytes) {
    m_state = std::make_unique<COldFormatImport>();
    EXPECT_TRUE(InitOldFormatImport(*m_state, &m_drawing));
    m_list = std::make_unique<document::CPageListPart>();
    m_state->pageList = m_list.get();
    m_state->result = 1;
    HGLOBAL block = bytes.Block();
    COldFormatReader reader;
    EXPECT_TRUE(reader.OpenBlock(block));
    m_state->fileVersion = reader.Version();
    const bool ok = ReadOldDrawingRecords(reader, *m_state) && m_state->result;
    reader.Close();
    GlobalFree(block);
    return ok;
  }
  // Reads the whole drawing from a block into a new drawing.
  int16_t ReadBlock(const COldDrawingBytes& bytes, document::CDrawing& drawing) {
    HGLOBAL block = bytes.Block();
    const int16_t ok = ReadOldDrawingFile(drawing, "", block);
    GlobalFree(block);
    return ok;
  }

  document::CDrawing m_drawing;
  std::unique_ptr<document::CPageListPart> m_list;
  std::unique_ptr<COldFormatImport> m_state;
};

Bytes Long(uint32_t v) {
  Bytes b;
  test::Put32(b, v);
  return b;
}
Bytes Words(std::initializer_list<int16_t> words) {
  Bytes b;
  for (int16_t w : words) test::Put16(b, uint16_t(w));
  return b;
}

TEST_F(OldDrawing, ExtendedLengthsReadFourBytesInVersionOneAndTwoInVersionTwo) {
  for (uint8_t version : {1, 2}) {
    SCOPED_TRACE(int(version));
    COldDrawingBytes d(version);
    Bytes colour = Long(0x00123456);
    d.Record(1, version == 2 ? test::Pack(colour) : colour, true).End();
    ASSERT_TRUE(Read(d));
    EXPECT_EQ(m_state->pageColor, 0x00123456);
  }
  // A version-1 file read as if its extended length were two bytes would lose the type.
  COldDrawingBytes one(1);
  one.Record(1, Long(0x00ABCDEF), true).End();
  EXPECT_EQ(one.Get()[3], 255);
  EXPECT_EQ(one.Get()[8], 1);  // length byte, 4 length bytes, then the type
}

TEST_F(OldDrawing, VersionTwoPacksAllButTypes96To160) {
  // Type 21 packed: the face name's run of zeros as one escape.
  Bytes font(51, 0);
  font[0] = 0;
  std::memcpy(font.data() + 1 + 18, "Helvetica", 9);
  COldDrawingBytes d(2);
  d.Record(21, test::Pack(font));
  // Type 100 plain: its 0xFF bytes are no escapes, and the record is passed over whole.
  d.Record(100, Bytes{0xFF, 3, 'x', 0xFF});
  d.Record(5, test::Pack(Words({2, 0}))).End();
  ASSERT_TRUE(Read(d));
  ASSERT_EQ(m_state->fonts.size(), 1u);
  EXPECT_STREQ(m_state->fonts[0].lfFaceName, "Helvetica");
  EXPECT_EQ(m_state->currentLayer, 2);

  COldFormatReader reader;
  HGLOBAL block = d.Block();
  ASSERT_TRUE(reader.OpenBlock(block));
  Bytes body;
  ASSERT_EQ(reader.ReadOldRecordHeader(), 21);
  ASSERT_TRUE(reader.ReadOldFormatItem(body));
  EXPECT_EQ(body, font);
  ASSERT_EQ(reader.ReadOldRecordHeader(), 100);
  ASSERT_TRUE(reader.ReadOldFormatItem(body));
  EXPECT_EQ(body, (Bytes{0xFF, 3, 'x', 0xFF}));
  reader.Close();
  GlobalFree(block);
}

TEST_F(OldDrawing, RecordsThatCannotApplyArePassedOver) {
  // A packed run longer than the bytes still wanted is cut.
  Bytes cut;
  ReadOldPacked(Bytes{'a', 0xFF, 200, 'b'}.data(), 4, cut, 5);
  EXPECT_EQ(cut, (Bytes{'a', 'b', 'b', 'b', 'b'}));

  COldDrawingBytes d(2);
  d.Record(5, test::Pack(Words({70, 0})));  // layer 63
  d.Record(9, test::Pack(Long(0x0000FF)));  // that layer's colour
  d.Record(21, test::Pack(Bytes(50, 1)));   // 50 bytes, not 51
  d.Record(28, test::Pack(Bytes{10, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0}));  // index 10
  d.Record(28, test::Pack(Bytes{40, 1, 0, 2, 0, 3, 0, 4, 0, 5, 0, 6, 0, 7, 0, 8, 0}));
  d.Record(30, test::Pack(Bytes{64, 1, 2, 3, 4, 5}));  // index past the table
  d.Record(25, test::Pack(Words({0})));                // units of 0 keep the scale
  d.Record(200, Bytes{1, 2, 3});
  d.End();
  ASSERT_TRUE(Read(d));
  EXPECT_EQ(m_state->currentLayer, 63);
  ASSERT_TRUE(m_state->layers[63].has_value());
  EXPECT_EQ(m_state->layers[63]->color, 0x0000FFu);
  EXPECT_TRUE(m_state->fonts.empty());
  EXPECT_EQ(m_state->patterns[10][0], 0);
  EXPECT_EQ(m_state->patterns[40][7], 8);
  EXPECT_DOUBLE_EQ(m_state->scale, 25400.0 / 480);

  // Negative layer indices are the first layer.
  COldDrawingBytes negative(2);
  negative.Record(5, test::Pack(Words({-3, 0}))).End();
  ASSERT_TRUE(Read(negative));
  EXPECT_EQ(m_state->currentLayer, 0);
}

TEST_F(OldDrawing, AnExtendedLengthAbove65535StopsTheImport) {
  COldDrawingBytes d(1);
  d.Record(1, Long(0));
  Bytes raw = d.Get();
  raw.insert(raw.end(), {255, 0x00, 0x00, 0x01, 0x00, 19});  // 65536 bytes of type 19
  raw.resize(raw.size() + 70000, 'a');
  // The same bytes behind a block header.
  Bytes block;
  block.push_back(0);
  test::Put32(block, uint32_t(raw.size()));
  test::Put16(block, 0);
  test::Put16(block, 0);
  block.insert(block.end(), raw.begin(), raw.end());
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(block.size()));
  std::memcpy(GlobalLock(h), block.data(), block.size());
  GlobalUnlock(h);
  document::CDrawing drawing;
  EXPECT_EQ(ReadOldDrawingFile(drawing, "", h), 0);
  EXPECT_TRUE(drawing.Parts().empty());
  GlobalFree(h);
}

TEST_F(OldDrawing, ADrawingWithoutPagesGetsOnePageWithOneLayer) {
  document::CDrawing drawing;
  COldDrawingBytes d(2);
  d.Record(1, test::Pack(Long(RGB(10, 20, 30)))).End();
  ASSERT_EQ(ReadBlock(d, drawing), 1);
  ASSERT_EQ(drawing.Parts().size(), 1u);
  auto* list = document::FindPageList(drawing, document::PAGELIST_PAGES);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->PageCount(), 1u);
  EXPECT_EQ(list->PageAt(0)->LayerCount(), 1u);
  EXPECT_NE(list->PageAt(0)->GetAttr3(), nullptr);
}

int16_t SplitIntoPages() {
  return 0;
}

TEST_F(OldDrawing, ElementsBecomeSymbolsOnTheirPages) {
  std::unique_ptr<foundation::TaskRegistry> registry;
  foundation::CreateTaskRegistry(registry);
  foundation::RegisterHandlerAs<TilingModeQuery>(kTilingModeKey, &SplitIntoPages);
  document::CDrawing drawing;
  COldDrawingBytes d(2);
  d.Record(25, test::Pack(Words({1000})));  // 1000 units per inch
  d.Record(27, test::Pack(Words({1000, 1000, 0, 0, 0, 0})));
  d.Record(5, test::Pack(Words({1, 0})));
  Bytes rect = test::Element(10, 100, 100, 300, 200);
  std::memcpy(rect.data() + 2, "\x64\x00\x64\x00", 4);   // position 100, 100
  std::memcpy(rect.data() + 43, "\xC8\x00\x64\x00", 4);  // 200 by 100
  rect[34] = 64;                                         // solid fill
  d.Record(7, test::Pack(rect));
  // A group of two polygons; its points come as sub-records.
  Bytes group = test::Element(2, 900, 0, 1100, 50);
  group[38] = 2;
  d.Record(7, test::Pack(group));
  for (int i = 0; i < 2; ++i) {
    d.Record(7, test::Pack(test::Element(1, 900, 0, 1100, 50)));
    d.Record(3, test::Pack(Words({900, 0, 1100, 0, 1000, 50})));
  }
  d.End();
  ASSERT_EQ(ReadBlock(d, drawing), 1);
  document::CPageListPart* list = document::FindPageList(drawing, document::PAGELIST_PAGES);
  ASSERT_NE(list, nullptr);
  // The group spans columns 0 and 1: page 0 and page 32 (32768 / 1000 rows a column); the
  // pages between them got no layer and went.
  ASSERT_EQ(list->PageCount(), 2u);
  const document::CLayer* layer = list->PageAt(0)->LayerAt(1);
  ASSERT_NE(layer, nullptr);
  ASSERT_EQ(layer->Symbols().GetCount(), 2u);
  const auto* first = layer->Symbols().GetAt(layer->Symbols().GetHeadPosition());
  EXPECT_EQ(first->ClassCode(), document::CLASSCODE_GROUP_SYMBOL);
  const auto* second = layer->Symbols().GetAt(layer->Symbols().GetTailPosition());
  ASSERT_NE(document::GetGroupMembers(second), nullptr);
  EXPECT_EQ(document::GetGroupMembers(second)->GetCount(), 2u);
  const document::CLayer* next = list->PageAt(1)->LayerAt(1);
  ASSERT_NE(next, nullptr);
  ASSERT_EQ(next->Symbols().GetCount(), 1u);
  EXPECT_EQ(next->Symbols().GetAt(next->Symbols().GetHeadPosition())->GetTransform().matrix.dx,
            -1000 * 25400.0 / 1000);
  foundation::DestroyTaskRegistry(registry);

  // Without the question the same drawing goes on one page, enlarged to two pages' width.
  document::CDrawing onePage;
  ASSERT_EQ(ReadBlock(d, onePage), 1);
  list = document::FindPageList(onePage, document::PAGELIST_PAGES);
  ASSERT_NE(list, nullptr);
  ASSERT_EQ(list->PageCount(), 1u);
  EXPECT_EQ(list->PageAt(0)->LayerAt(1)->Symbols().GetCount(), 2u);
  EXPECT_EQ(list->PageAt(0)->Setup().width, 2 * 25400);
  EXPECT_EQ(list->PageAt(0)->Setup().orientation, document::ORIENT_LANDSCAPE);
}

// Curves, a raster and compounds with symbol fills, in drawing units of 10 of the file's.
COldDrawingBytes CurvesRasterAndCompounds() {
  auto put = [](Bytes& e, size_t at, std::initializer_list<int16_t> words) {
    for (int16_t w : words) {
      std::memcpy(e.data() + at, &w, 2);
      at += 2;
    }
  };
  COldDrawingBytes d(2);
  d.Record(25, test::Pack(Words({2540})));  // one unit is 10 of the drawing's
  d.Record(5, test::Pack(Words({1, 0})));
  // Three-point curves, closed (15) and open (18).
  for (uint8_t kind : {15, 18}) {
    Bytes curve = test::Element(kind, 0, 0, 200, 50);
    put(curve, 39, {0, 0, 100, 50, 200, 0});
    d.Record(7, test::Pack(curve));
  }
  // A raster of kind 22 with its packed DIB: 2 x 1 pixels of one bit.
  const Bytes dib = test::TwoPixelDib();
  d.Record(7, test::Pack(test::Element(22, 0, 0, 19, 9)));
  d.Record(6, test::Pack(dib));
  // A compound of one rectangle with one tile over it (27), and one with tiles in rows over a
  // pattern (28): the members, then the tile.
  const struct { uint8_t kind, style; } compounds[] = {{27, 0}, {28, 0x85}};
  for (const auto& c : compounds) {
    Bytes compound = test::Element(c.kind, 0, 0, 1000, 1000);
    compound[34] = c.style;
    compound[43] = 1;
    d.Record(7, test::Pack(compound));
    Bytes member = test::Element(10, 0, 0, 1000, 1000);
    put(member, 43, {1000, 1000});
    d.Record(7, test::Pack(member));
    Bytes tile = test::Element(3, 100, 100, 300, 300);
    put(tile, 2, {100, 100});
    put(tile, 43, {200, 200});
    d.Record(7, test::Pack(tile));
  }
  d.End();
  return d;
}

TEST_F(OldDrawing, CurvesRastersAndCompoundsWithSymbolFillsBecomeSymbols) {
  const COldDrawingBytes d = CurvesRasterAndCompounds();
  document::CDrawing drawing;
  ASSERT_EQ(ReadBlock(d, drawing), 1);
  const document::CPageListPart* list = document::FindPageList(drawing, document::PAGELIST_PAGES);
  ASSERT_NE(list, nullptr);
  const auto& symbols = list->PageAt(0)->LayerAt(1)->Symbols();
  ASSERT_EQ(symbols.GetCount(), 6u);
  std::vector<const document::CSymbol*> all;
  for (auto p = symbols.GetHeadPosition(); p; p = symbols.Next(p)) all.push_back(symbols.GetAt(p));

  for (int i = 0; i < 2; ++i) {
    const auto* group = dynamic_cast<const document::CGroupSymbol*>(all[size_t(i)]);
    ASSERT_NE(group, nullptr);
    const auto* path = dynamic_cast<const document::CPathShape*>(group->Shape());
    ASSERT_NE(path, nullptr);
    // The closed one comes back to its first point.
    EXPECT_EQ(path->GetPointCount(), i == 0 ? 4u : 3u);
    EXPECT_EQ(path->GetNodeKind(1) & 3, geometry::NODE_CURVE_THROUGH);
    EXPECT_EQ(path->IsClosedFigure(), i == 0);
  }
  EXPECT_EQ(all[2]->ClassCode(), document::CLASSCODE_BITMAP_SYMBOL);

  // One tile, its middle 30% of the compound's size left of and above the compound's.
  const auto* single = dynamic_cast<const document::CSymbolFill*>(all[3]->GetAttr3());
  ASSERT_NE(single, nullptr);
  ASSERT_NE(single->Symbol(), nullptr);
  EXPECT_EQ(single->tile.arrangement, document::SYMFILL_SINGLE);
  EXPECT_EQ(single->tile.offsetX, -30);
  EXPECT_EQ(single->tile.offsetY, -30);
  EXPECT_EQ(single->opaque, 0);
  EXPECT_EQ(single->recolorFlags, 0);
  // The pattern stays on the compound and the rows of tiles go on a copy over it, started
  // half a tile into the compound.
  ASSERT_NE(all[4]->GetAttr3(), nullptr);
  EXPECT_EQ(all[4]->GetAttr3()->Kind(), graphics::FILLKIND_IMAGE);
  const auto* rows = dynamic_cast<const document::CSymbolFill*>(all[5]->GetAttr3());
  ASSERT_NE(rows, nullptr);
  EXPECT_EQ(rows->tile.arrangement, document::SYMFILL_ROWS);
  EXPECT_EQ(rows->tile.offsetX, 50);
  EXPECT_EQ(rows->tile.offsetY, 50);
  EXPECT_EQ(all[5]->GetShapeBounds(), all[4]->GetShapeBounds());
  // Each draws, the tiles through the fills' own painting.
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  {
    graphics::CRenderContext ref;
    ASSERT_TRUE(ref.InitFromDC(screen));
    {
      graphics::COffscreenContext offscreen;
      ASSERT_TRUE(offscreen.InitOffscreen(ref, 64, 64));
      for (const document::CSymbol* symbol : all) EXPECT_EQ(symbol->Enumerate(offscreen, 0), 1);
    }
    ref.InitWithoutDevice();
  }
  DeleteDC(screen);
}

TEST_F(OldDrawing, RunningOutOfMemoryAnywhereInTheConversionLeavesNothingBehind) {
  const COldDrawingBytes d = CurvesRasterAndCompounds();
  const uint32_t before = platform::FaultPointsPassed(platform::FAULT_POOL_ALLOC);
  {
    document::CDrawing drawing;
    ASSERT_EQ(ReadBlock(d, drawing), 1);
  }
  const uint32_t points = platform::FaultPointsPassed(platform::FAULT_POOL_ALLOC) - before;
  // The attributes, shapes, symbols, texts and fills of the elements each ask.
  ASSERT_GT(points, 20u);
  for (uint32_t n = 1; n <= points; ++n) {
    platform::FailNth(platform::FAULT_POOL_ALLOC, int(n));
    {
      // Whatever the import made goes with the drawing; and a drawing that lost something for
      // want of memory is not reported as read.
      document::CDrawing drawing;
      EXPECT_EQ(ReadBlock(d, drawing), 0) << n;
      EXPECT_TRUE(drawing.Parts().empty()) << n;
    }
    platform::ClearFaults();
  }
}

TEST_F(OldDrawing, BrokenElementsFailTheImport) {
  // A group announcing more members than follow.
  COldDrawingBytes missing(2);
  Bytes group = test::Element(2, 0, 0, 10, 10);
  group[38] = 3;
  missing.Record(7, test::Pack(group)).Record(7, test::Pack(test::Element(10, 0, 0, 5, 5))).End();
  document::CDrawing a;
  EXPECT_EQ(ReadBlock(missing, a), 0);
  EXPECT_TRUE(a.Parts().empty());
  // Groups nested deeper than the reader allows.
  COldDrawingBytes deep(2);
  for (int i = 0; i < 40; ++i) {
    Bytes g = test::Element(2, 0, 0, 10, 10);
    g[38] = 1;
    deep.Record(7, test::Pack(g));
  }
  deep.Record(7, test::Pack(test::Element(10, 0, 0, 5, 5))).End();
  document::CDrawing b;
  EXPECT_EQ(ReadBlock(deep, b), 0);
}

TEST_F(OldDrawing, FilesWithoutTheRiffFormGoToTheOlderReader) {
  std::unique_ptr<foundation::TaskRegistry> registry;
  foundation::CreateTaskRegistry(registry);
  RegisterDefaultFileHandlers();
  COldDrawingBytes d(2);
  d.Record(19, test::Pack(Bytes{'T', 'i', 't', 'l', 'e'})).End();
  document::CDrawing drawing;
  drawing.SetFileName("C:\\OLD.DRW");
  ASSERT_TRUE(testkit::WriteHostFile(filetest::HostPathOf("C:\\OLD.DRW"),
                                     std::string(d.Get().begin(), d.Get().end())));
  EXPECT_EQ(ReadDrawingFile(nullptr, 0, nullptr, 0, drawing), 1);
  EXPECT_NE(document::FindPageList(drawing, document::PAGELIST_PAGES), nullptr);
  std::string text;
  EXPECT_TRUE(drawing.Props().GetPropertyText(112, text));
  EXPECT_EQ(text, "Title");
  foundation::DestroyTaskRegistry(registry);
}

TEST_F(OldDrawing, ADrawingReadFromTheOlderFormatIsWrittenTheSameEachTime) {
  std::unique_ptr<foundation::TaskRegistry> registry;
  foundation::CreateTaskRegistry(registry);
  RegisterDefaultFileHandlers();
  COldDrawingBytes d(2);
  d.Record(19, test::Pack(Bytes{'T', 'i', 't', 'l', 'e'}));
  d.Record(1, test::Pack(Long(RGB(10, 20, 30)))).End();
  document::CDrawing drawing;
  ASSERT_EQ(ReadBlock(d, drawing), 1);
  // The older reader names the version its drawing is written in, as the drawing reader does.
  int16_t version = 0;
  EXPECT_TRUE(drawing.Props().GetProperty(document::PROP_FORMAT_VERSION, version));
  EXPECT_EQ(version, stream::FORMAT_VERSION_41);
  const auto written = [](const document::CDrawing& from, const char* name) {
    EXPECT_EQ(WriteDrawingFileAs(from, name, uint32_t{stream::BLOCKMETHOD_LZW11} << 16), 1);
    return filetest::FileBytes(name);
  };
  const std::string first = written(drawing, "C:\\OLDONCE.IK4");
  document::CDrawing back;
  back.SetFileName("C:\\OLDONCE.IK4");
  ASSERT_EQ(ReadDrawingFile(nullptr, 0, nullptr, 0, back), 1);
  EXPECT_EQ(written(back, "C:\\OLDTWICE.IK4"), first);
  foundation::DestroyTaskRegistry(registry);
}

TEST_F(OldDrawing, OnlyVersionTwoDrawingsAreTakenFromTheClipboard) {
  HGLOBAL two = COldDrawingBytes(2).End().Block();
  HGLOBAL one = COldDrawingBytes(1).End().Block();
  EXPECT_TRUE(IsOldFormatClipboardData(two));
  EXPECT_FALSE(IsOldFormatClipboardData(one));
  GlobalFree(two);
  GlobalFree(one);
}

// The sub-records of one element, read straight from a reader over them, against a record of
// the store that the test describes field by field.
class OldObjectRecords : public OldDrawing {
 protected:
  void SetUp() override {
    OldDrawing::SetUp();
    m_store = document::CreateRecordStore(GMEM_MOVEABLE, 4);
    ASSERT_NE(m_store, HLOCAL(0));
    m_record = document::NewStoreRecord(m_store);
    ASSERT_NE(m_record, 0u);
    document::SetRecordByte(m_record, 0, 22);
  }
  void TearDown() override {
    m_object.reset();
    document::FreeStoreRecord(m_record, m_store);
    document::DestroyRecordStore(m_store);
    OldDrawing::TearDown();
  }
  // A raster of the layout: width, height, planes, bits and the stored row length.
  void Raster(int16_t width, int16_t height, int16_t planes, int16_t bits, int16_t rowLength) {
    document::SetRecordByte(m_record, 0, 22);
    document::SetRecordWord(m_record, OLDOBJ_WIDTH, width);
    document::SetRecordWord(m_record, OLDOBJ_HEIGHT, height);
    document::SetRecordWord(m_record, OLDOBJ_PLANES, planes);
    document::SetRecordWord(m_record, OLDOBJ_BITS, bits);
    document::SetRecordWord(m_record, OLDOBJ_ROW_LENGTH, rowLength);
  }
  // Reads the sub-records given as (type, payload) in turn; each answer.
  std::vector<int16_t> Read(const std::vector<std::pair<uint8_t, Bytes>>& records) {
    COldDrawingBytes d(2);
    for (const auto& [type, payload] : records) d.Record(type, test::Pack(payload));
    d.End();
    HGLOBAL block = d.Block();
    COldFormatReader reader;
    EXPECT_TRUE(reader.OpenBlock(block));
    if (!m_object) m_object = std::make_unique<COldObject>(m_record);
    std::vector<int16_t> answers;
    for (size_t i = 0; i < records.size(); ++i) {
      const uint8_t type = reader.ReadOldRecordHeader();
      answers.push_back(ReadOldObjectRecord(*m_object, type, GMEM_MOVEABLE, reader));
      if (answers.back() == OLDOBJ_NOT_TAKEN) {
        // The header stays for the record dispatcher.
        EXPECT_EQ(reader.ReadOldRecordHeader(), type);
        EXPECT_TRUE(reader.SkipOldRecord());
      }
    }
    reader.Close();
    GlobalFree(block);
    return answers;
  }
  Bytes Row(imaging::DeviceBitmap vbm, int32_t y) {
    const int32_t n = imaging::GetVbmInfo(vbm, imaging::VBMINFO_ROW_BYTES);
    const uint8_t* row = imaging::LockVbmRow(vbm, y);
    Bytes out(row, row + n);
    imaging::UnlockVbmRow(vbm, y);
    return out;
  }
  std::string Text() {
    HGLOBAL h = HGLOBAL(uintptr_t(uint16_t(document::GetRecordWord(m_record, 34))));
    if (!h) return "(none)";
    std::string text(static_cast<const char*>(GlobalLock(h)));
    GlobalUnlock(h);
    return text;
  }

  HLOCAL m_store = 0;
  document::RecordAddress m_record = 0;
  std::unique_ptr<COldObject> m_object;
};

TEST_F(OldObjectRecords, RasterRowsOfAnOddLengthArePaddedWith0xFFAndTheElementBecomesARaster) {
  Raster(3, 2, 1, 8, 3);
  EXPECT_EQ(Read({{OLDSUB_RASTER_ROWS, {1, 2, 3, 4, 5, 6}}}), std::vector<int16_t>{OLDOBJ_TAKEN});
  ASSERT_NE(m_object->vbm, HGLOBAL(0));
  EXPECT_EQ(Row(m_object->vbm, 0), (Bytes{1, 2, 3, 0xFF}));
  EXPECT_EQ(Row(m_object->vbm, 1), (Bytes{4, 5, 6, 0xFF}));
  EXPECT_EQ(document::GetRecordWord(m_record, OLDOBJ_ROW_LENGTH), 4);
  EXPECT_EQ(document::GetRecordKind(m_record), kOldRasterKind);
  // A second bitmap is passed over; the first stays.
  EXPECT_EQ(Read({{OLDSUB_RASTER_ROWS, {9, 9, 9, 9, 9, 9, 9, 9}}}),
            std::vector<int16_t>{OLDOBJ_TAKEN});
  EXPECT_EQ(Row(m_object->vbm, 0), (Bytes{1, 2, 3, 0xFF}));
}

TEST_F(OldObjectRecords, BandsWriteTheirRowsWhereTheirHeadsSay) {
  Raster(2, 3, 1, 8, 2);
  // Heads: a word, the first row, a word, the row count; rows past the bitmap or the payload
  // are left out.
  EXPECT_EQ(Read({{OLDSUB_RASTER_BAND, {0, 0, 2, 0, 0, 0, 1, 0, 7, 8}},
                  {OLDSUB_RASTER_BAND, {0, 0, 0, 0, 0, 0, 2, 0, 1, 2, 3, 4}},
                  {OLDSUB_RASTER_BAND, {0, 0, 2, 0, 0, 0, 9, 0, 5, 5, 6, 6}},
                  {OLDSUB_RASTER_BAND, {0, 0, 2}}}),
            (std::vector<int16_t>{OLDOBJ_TAKEN, OLDOBJ_TAKEN, OLDOBJ_TAKEN, OLDOBJ_BAD}));
  ASSERT_NE(m_object->vbm, HGLOBAL(0));
  EXPECT_EQ(Row(m_object->vbm, 0), (Bytes{1, 2}));
  EXPECT_EQ(Row(m_object->vbm, 1), (Bytes{3, 4}));
  EXPECT_EQ(Row(m_object->vbm, 2), (Bytes{5, 5}));
  EXPECT_EQ(document::GetRecordKind(m_record), kOldRasterKind);
  // A band after the rows of sub-record 20 reads rows of the length the raster was made with,
  // whether or not that was padded since.
  m_object.reset();
  Raster(3, 2, 1, 8, 3);
  EXPECT_EQ(Read({{OLDSUB_RASTER_ROWS, {1, 2, 3}},
                  {OLDSUB_RASTER_BAND, {0, 0, 1, 0, 0, 0, 1, 0, 7, 8, 9}}}),
            (std::vector<int16_t>{OLDOBJ_TAKEN, OLDOBJ_TAKEN}));
  EXPECT_EQ(Row(m_object->vbm, 1), (Bytes{7, 8, 9, 0xFF}));
}

TEST_F(OldObjectRecords, ColourTablesGoIntoTheRaster) {
  const auto colors = [&](uint16_t count) {
    std::vector<uint32_t> out(count);
    imaging::GetVbmColors(m_object->vbm, 0, count, out.data());
    return out;
  };
  const struct {
    const char* what;
    Bytes table;
    std::vector<uint32_t> expected;
  } cases[] = {
      // A table of two entries stands for the element's colours at 56 and 20.
      {"8 bytes", Bytes(8, 0x77), {0x112233, 0x445566}},
      {"11 bytes", Bytes(11, 0x77), {0x112233, 0x445566}},
      {"whole entries", {1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0}, {0x030201, 0x060504, 0x090807}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    m_object.reset();
    Raster(8, 1, 1, 4, 4);
    document::SetRecordLong(m_record, OLDOBJ_COLOR_0, 0x00112233);
    document::SetRecordLong(m_record, document::REC_COLOR, 0x00445566);
    // Without a bitmap there is nothing to take the colours.
    EXPECT_EQ(Read({{OLDSUB_RASTER_COLORS_B, c.table}}), std::vector<int16_t>{OLDOBJ_BAD});
    EXPECT_EQ(Read({{OLDSUB_RASTER_ROWS, Bytes(4, 0)}, {OLDSUB_RASTER_COLORS, c.table}}),
              (std::vector<int16_t>{OLDOBJ_TAKEN, OLDOBJ_TAKEN}));
    EXPECT_EQ(colors(uint16_t(c.expected.size())), c.expected);
  }
  // A table of sub-record 6 of the declared count (16 for 4 bits) waits for the bitmap; one
  // of another length is refused.
  m_object.reset();
  Raster(8, 1, 1, 4, 4);
  Bytes table;
  for (uint32_t i = 0; i < 16; ++i) test::Put32(table, 0x010101 * i);
  EXPECT_EQ(Read({{OLDSUB_COLORS, Bytes(60, 1)}, {OLDSUB_COLORS, table}, {OLDSUB_RASTER_ROWS, {}}}),
            (std::vector<int16_t>{OLDOBJ_BAD, OLDOBJ_TAKEN, OLDOBJ_TAKEN}));
  EXPECT_EQ(colors(3), (std::vector<uint32_t>{0, 0x010101, 0x020202}));
}

TEST_F(OldObjectRecords, ARasterReachesTheRecordAsAPackedDibOfItsColours) {
  Raster(2, 2, 1, 1, 2);
  document::SetRecordLong(m_record, OLDOBJ_COLOR_0, 0xFF0000);
  document::SetRecordLong(m_record, document::REC_COLOR, 0x0000FF);
  EXPECT_EQ(Read({{OLDSUB_RASTER_ROWS, {0x40, 0, 0x80, 0}}, {OLDSUB_RASTER_COLORS, Bytes(8, 0)}}),
            (std::vector<int16_t>{OLDOBJ_TAKEN, OLDOBJ_TAKEN}));
  ASSERT_TRUE(FinishOldObject(*m_object, GMEM_MOVEABLE));
  EXPECT_EQ(m_object->vbm, HGLOBAL(0));
  const HGLOBAL dib = HGLOBAL(uintptr_t(uint16_t(document::GetRecordWord(m_record, 34))));
  ASSERT_NE(dib, HGLOBAL(0));
  EXPECT_EQ(document::GetRecordWord(m_record, document::REC_DATA_BLOCK),
            document::GetRecordWord(m_record, 34));
  const auto* p = static_cast<const uint8_t*>(GlobalLock(dib));
  const BITMAPINFOHEADER h = foundation::ReadBitmapInfoHeader(p);
  EXPECT_EQ(h.biWidth, 2);
  EXPECT_EQ(h.biHeight, 2);
  EXPECT_EQ(h.biBitCount, 1);
  EXPECT_EQ(h.biClrUsed, 2u);
  // The colours as quads (entry 0 blue, entry 1 red), then the rows, the top row last.
  const Bytes quads(p + 40, p + 48), bottom(p + 48, p + 49), top(p + 52, p + 53);
  GlobalUnlock(dib);
  EXPECT_EQ(quads, (Bytes{255, 0, 0, 0, 0, 0, 255, 0}));
  EXPECT_EQ(bottom, Bytes{0x80});
  EXPECT_EQ(top, Bytes{0x40});
  // Layouts without a table of their own give their pixels' colours.
  m_object.reset();
  document::SetRecordWord(m_record, 34, 0);
  document::SetRecordWord(m_record, document::REC_DATA_BLOCK, 0);
  Raster(2, 1, 3, 1, 6);
  EXPECT_EQ(Read({{OLDSUB_RASTER_ROWS, {0x80, 0, 0x40, 0, 0, 0}}}),
            std::vector<int16_t>{OLDOBJ_TAKEN});
  ASSERT_TRUE(FinishOldObject(*m_object, GMEM_MOVEABLE));
  const HGLOBAL deep = HGLOBAL(uintptr_t(uint16_t(document::GetRecordWord(m_record, 34))));
  ASSERT_NE(deep, HGLOBAL(0));
  const auto* q = static_cast<const uint8_t*>(GlobalLock(deep));
  EXPECT_EQ(foundation::ReadBitmapInfoHeader(q).biBitCount, 24);
  // Plane 0 (red) sets the first pixel, plane 1 (green) the second.
  EXPECT_EQ(Bytes(q + 40, q + 46), (Bytes{0, 0, 255, 0, 255, 0}));
  GlobalUnlock(deep);
  GlobalFree(dib);
}

TEST_F(OldObjectRecords, TextIsCutAtTheDeclaredLengthAndGetsACharacterWidth) {
  const struct {
    Bytes payload;
    int16_t declared, width;
    int16_t answer;
    const char* text;
    int16_t widthAfter;
  } cases[] = {
      {{'H', 'e', 'l', 'l', 'o'}, 3, 0, OLDOBJ_TAKEN, "Hel", 40},
      {{'H', 'e', 'l', 'l', 'o'}, 3, 25, OLDOBJ_TAKEN, "Hel", 25},
      {{}, 3, 0, OLDOBJ_TAKEN, "(none)", 0},
      {{'H', 'i'}, 3, 0, OLDOBJ_BAD, "(none)", 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.declared);
    m_object.reset();
    HGLOBAL old = HGLOBAL(uintptr_t(uint16_t(document::GetRecordWord(m_record, 34))));
    if (old) GlobalFree(old);
    document::SetRecordWord(m_record, 34, 0);
    document::SetRecordByte(m_record, 0, 5);
    document::SetRecordWord(m_record, 37, c.declared);
    document::SetRecordWord(m_record, OLDOBJ_TEXT_HEIGHT, 70);
    document::SetRecordWord(m_record, OLDOBJ_TEXT_WIDTH, c.width);
    EXPECT_EQ(Read({{OLDSUB_OBJECT_TEXT, c.payload}}), std::vector<int16_t>{c.answer});
    EXPECT_EQ(Text(), c.text);
    EXPECT_EQ(document::GetRecordWord(m_record, OLDOBJ_TEXT_WIDTH), c.widthAfter);
  }
}

TEST_F(OldObjectRecords, OtherTypesAreLeftForTheDispatcherAndBadRastersAreRefused) {
  // A record of another type is not read; the element's sub-records end there.
  EXPECT_EQ(Read({{9, {1, 2}}}), std::vector<int16_t>{OLDOBJ_NOT_TAKEN});
  const struct {
    int16_t width, height, planes, bits, rowLength;
  } refused[] = {
      {0, 1, 1, 8, 2},               // no width
      {2, 1, 1, 8, 0},               // no row length
      {2, 1, 2, 8, 2},               // a layout no VBM has
      {32000, 32000, 1, 24, 30000},  // more than any older drawing holds
  };
  for (const auto& r : refused) {
    m_object.reset();
    Raster(r.width, r.height, r.planes, r.bits, r.rowLength);
    EXPECT_EQ(Read({{OLDSUB_RASTER_ROWS, {1, 2}}}), std::vector<int16_t>{OLDOBJ_BAD});
    EXPECT_EQ(m_object->vbm, HGLOBAL(0));
    EXPECT_EQ(document::GetRecordKind(m_record), 22);
  }
  // Rows and bands of an element that is no raster are passed over: it stays what it is.
  for (uint8_t type : {OLDSUB_RASTER_ROWS, OLDSUB_RASTER_BAND}) {
    m_object.reset();
    Raster(2, 1, 1, 8, 2);
    document::SetRecordByte(m_record, 0, 23);
    EXPECT_EQ(Read({{type, {0, 0, 0, 0, 0, 0, 1, 0, 1, 2}}}), std::vector<int16_t>{OLDOBJ_TAKEN});
    EXPECT_EQ(m_object->vbm, HGLOBAL(0));
    EXPECT_EQ(document::GetRecordKind(m_record), 23);
  }
}

TEST_F(OldDrawing, RastersOfRowsAndBandsBecomeBitmapSymbols) {
  COldDrawingBytes d(2);
  d.Record(5, test::Pack(Words({1, 0})));
  Bytes raster = test::Element(22, 0, 0, 19, 9);
  const auto put = [&](size_t at, int16_t v) { std::memcpy(raster.data() + at, &v, 2); };
  put(OLDOBJ_WIDTH, 4);
  put(OLDOBJ_HEIGHT, 2);
  put(OLDOBJ_PLANES, 1);
  put(OLDOBJ_BITS, 1);
  put(OLDOBJ_ROW_LENGTH, 1);
  d.Record(7, test::Pack(raster));
  d.Record(OLDSUB_RASTER_ROWS, test::Pack({0xA0, 0x50}));
  d.Record(OLDSUB_RASTER_COLORS, test::Pack({0, 0, 0, 0, 255, 255, 255, 0}));
  d.Record(7, test::Pack(raster));
  d.Record(OLDSUB_RASTER_BAND, test::Pack({0, 0, 0, 0, 0, 0, 2, 0, 0xA0, 0x50}));
  d.End();
  document::CDrawing drawing;
  ASSERT_EQ(ReadBlock(d, drawing), 1);
  const document::CPageListPart* list = document::FindPageList(drawing, document::PAGELIST_PAGES);
  ASSERT_NE(list, nullptr);
  const auto& symbols = list->PageAt(0)->LayerAt(1)->Symbols();
  ASSERT_EQ(symbols.GetCount(), 2u);
  for (auto p = symbols.GetHeadPosition(); p; p = symbols.Next(p))
    EXPECT_EQ(symbols.GetAt(p)->ClassCode(), document::CLASSCODE_BITMAP_SYMBOL);
}

}  // namespace
}  // namespace nativefile
