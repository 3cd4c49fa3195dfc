#include "nativefile/olddrawing.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "document/bitmapsymbol.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "document/symbolfill.h"
#include "graphics/interiorfill.h"
#include "graphics/offscreencontext.h"
#include "foundation/taskregistry.h"
#include "graphics/tests/enginesession.h"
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
  Bytes dib;
  for (uint32_t v : {40u, 2u, 1u}) test::Put32(dib, v);
  test::Put16(dib, 1);
  test::Put16(dib, 1);
  for (int i = 0; i < 6; ++i) test::Put32(dib, 0);
  test::Put32(dib, 0x000000);
  test::Put32(dib, 0xFFFFFF);
  test::Put32(dib, 0x40000000);
  d.Record(7, test::Pack(test::Element(22, 0, 0, 19, 9)));
  d.Record(6, test::Pack(dib));
  // A compound of one rectangle with one tile over it (27), and one with tiles in rows over a
  // pattern (28): the members, then the tile.
  const struct {
    uint8_t kind, style;
  } compounds[] = {{27, 0}, {28, 0x85}};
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

}  // namespace
}  // namespace nativefile
