/*
 * Builds old-format drawings in memory, record by record, reads them through the import and checks
 * the symbols that come out on layer 1. An element goes in as a record of type 7, and the records
 * that complete it (points, text, raster data) follow it directly, so the order of the Record
 * calls is part of each test's input. The fixture owns the drawing that was read, and the symbol
 * pointers the tests inspect point into it. Expected coordinates are ten times the numbers written
 * into the elements. Two tests go around the file reader: one calls the label angle function
 * alone, the other converts a single store record.
 */
#include "nativefile/elementconvert.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "document/bitmapsymbol.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/metafilesymbol.h"
#include "document/pathshape.h"
#include "document/textsymbol.h"
#include "foundation/taskregistry.h"
#include "graphics/tests/enginesession.h"
#include "imaging/imagedata.h"
#include "imaging/rasterrecord.h"
#include "nativefile/importedtext.h"
#include "nativefile/itemsymbols.h"
#include "nativefile/olddrawing.h"
#include "nativefile/tests/oldfixtures.h"
#include "platform/platform.h"

namespace nativefile {
namespace {

using test::Bytes;
using test::COldDrawingBytes;

// Overwrites bytes that already exist and never grows the buffer, so at plus two bytes per word
// must stay within e. The words land in the machine's own byte order.
void Put(Bytes& e, size_t at, std::initializer_list<int16_t> words) {
  for (int16_t w : words) {
    std::memcpy(e.data() + at, &w, 2);
    at += 2;
  }
}
// Appends instead of overwriting, which makes it fit for whole record bodies, while Put patches
// fields inside an element.
Bytes Words(std::initializer_list<int16_t> words) {
  Bytes b;
  for (int16_t w : words) test::Put16(b, uint16_t(w));
  return b;
}

// A drawing of ten drawing units to the file's unit, its elements on layer 1.
COldDrawingBytes Drawing() {
  COldDrawingBytes d(2);
  d.Record(25, test::Pack(Words({2540})));
  d.Record(5, test::Pack(Words({1, 0})));
  return d;
}

// Each call of Symbols replaces m_drawing, so pointers from an earlier call dangle after the next
// one. A test that reads twice must finish with the first result before it asks for the second.
class ElementConvert : public graphics::test::EngineTest {
 protected:
  // The symbols of layer 1 of the first page once the drawing is read.
  std::vector<const document::CSymbol*> Symbols(COldDrawingBytes d) {
    // d is a copy, so ending it leaves the caller's drawing open and fit to be read again, as the
    // dimension test does.
    d.End();
    HGLOBAL block = d.Block();
    m_drawing = std::make_unique<document::CDrawing>();
    // EXPECT and not ASSERT, because a fatal assertion can only stand in a function that returns
    // void.
    EXPECT_EQ(ReadOldDrawingFile(*m_drawing, "", block), 1);
    // The block goes before any symbol is looked at, so the checks also rely on the drawing
    // keeping nothing that points into it.
    GlobalFree(block);
    std::vector<const document::CSymbol*> all;
    const document::CPageListPart* list =
        document::FindPageList(*m_drawing, document::PAGELIST_PAGES);
    // A missing page or layer gives an empty vector, which the callers notice through their size
    // checks.
    if (!list || !list->PageAt(0) || !list->PageAt(0)->LayerAt(1)) return all;
    const auto& symbols = list->PageAt(0)->LayerAt(1)->Symbols();
    for (auto p = symbols.GetHeadPosition(); p; p = symbols.Next(p))
      all.push_back(symbols.GetAt(p));
    return all;
  }

  std::unique_ptr<document::CDrawing> m_drawing;
};

TEST_F(ElementConvert, ABezierOfFivePointsGetsSevenNodesTheLastRepeated) {
  COldDrawingBytes d = Drawing();
  d.Record(7, test::Pack(test::Element(23, 0, 0, 40, 40)));
  // Five x, y pairs. The first point and two full segments of three would need 1 + 2 * 3 = 7
  // nodes, but after the first segment only one point is left, (40, 0). It fills the end of the
  // second segment: nodes 5 and 6 are both (400, 0).
  d.Record(3, test::Pack(Words({0, 0, 10, 40, 20, 0, 30, 40, 40, 0})));
  const auto all = Symbols(d);
  ASSERT_EQ(all.size(), 1u);
  const auto* path = dynamic_cast<const document::CPathShape*>(
      dynamic_cast<const document::CGroupSymbol*>(all[0])->Shape());
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->GetPointCount(), 7u);
  EXPECT_EQ(path->GetPoint(5), (geometry::PointL{400, 0}));
  EXPECT_EQ(path->GetPoint(6), (geometry::PointL{400, 0}));
}

TEST_F(ElementConvert, ClosedCurvesTakeTheirFillAndOpenOnesNone) {
  COldDrawingBytes d = Drawing();
  // The order matters: the closed kinds 16 and 15 stand at even places and the open kinds 19 and
  // 18 at odd ones, which is what the i % 2 test below relies on.
  for (uint8_t kind : {16, 19, 15, 18}) {
    Bytes curve = test::Element(kind, 0, 0, 40, 40);
    curve[EREC_FILL_STYLE] = 64;
    // Kinds 15 and 18 carry their three points inside the element from byte 39; 16 and 19 take the
    // same points from a record of type 3 that follows.
    if (kind == 15 || kind == 18) Put(curve, 39, {0, 40, 20, 0, 40, 40});
    d.Record(7, test::Pack(curve));
    if (kind == 16 || kind == 19) d.Record(3, test::Pack(Words({0, 40, 20, 0, 40, 40})));
  }
  const auto all = Symbols(d);
  ASSERT_EQ(all.size(), 4u);
  for (size_t i = 0; i < 4; ++i) {
    const bool closed = i % 2 == 0;
    // All four elements were given the same fill style, so a missing attribute here comes from the
    // curve being open and not from its data.
    ASSERT_EQ(all[i]->GetAttr3() != nullptr, closed) << i;
    if (closed) {
      EXPECT_EQ(all[i]->GetAttr3()->Kind(), graphics::FILLKIND_SOLID) << i;
    }
  }
}

TEST_F(ElementConvert, GroupsHoldTheirMembersAndABrokenListDropsTheGroup) {
  // A group of one member, whose chain comes back to itself.
  COldDrawingBytes d = Drawing();
  Bytes group = test::Element(2, 0, 0, 10, 10);
  // Byte 38 holds the number of members, and the element recorded next is taken as that member.
  group[38] = 1;
  d.Record(7, test::Pack(group));
  Bytes member = test::Element(10, 0, 0, 10, 10);
  Put(member, 43, {10, 10});
  d.Record(7, test::Pack(member));
  // A group whose one member makes nothing (a polygon without points) holds none and goes.
  d.Record(7, test::Pack(group));
  d.Record(7, test::Pack(test::Element(1, 0, 0, 10, 10)));
  const auto all = Symbols(d);
  // Two groups went in and one symbol comes out: the rectangle is not listed beside its group, and
  // the second group is gone together with its polygon.
  ASSERT_EQ(all.size(), 1u);
  const auto* picture = dynamic_cast<const document::CMetafileSymbol*>(all[0]);
  ASSERT_NE(picture, nullptr);
  EXPECT_EQ(picture->Children().GetCount(), 1u);
}

TEST_F(ElementConvert, NamesBecomePropertyFiveAndEmptyNamesSetNone) {
  COldDrawingBytes d = Drawing();
  Bytes rect = test::Element(10, 0, 0, 10, 10);
  Put(rect, 43, {10, 10});
  d.Record(7, test::Pack(rect));
  d.Record(OLDSUB_TEXT, test::Pack(Bytes{'D', 'o', 'o', 'r'}));
  d.Record(7, test::Pack(rect));
  // A zero as the first byte ends the name at once, so the x behind it does not count and the
  // property stays unset.
  d.Record(OLDSUB_TEXT, test::Pack(Bytes{0, 'x'}));
  // A text element takes its text from the first such record and its name from the second.
  Bytes text = test::Element(5, 0, 0, 100, 20);
  Put(text, EREC_TEXT_HEIGHT, {12});
  d.Record(7, test::Pack(text));
  d.Record(OLDSUB_TEXT, test::Pack(Bytes{'H', 'i'}));
  d.Record(OLDSUB_TEXT, test::Pack(Bytes{'L', 'a', 'b', 'e', 'l'}));
  const auto all = Symbols(d);
  ASSERT_EQ(all.size(), 3u);
  std::string name;
  EXPECT_TRUE(all[0]->Props().GetPropertyText(5, name));
  EXPECT_EQ(name, "Door");
  EXPECT_FALSE(all[1]->Props().GetPropertyText(5, name));
  EXPECT_TRUE(all[2]->Props().GetPropertyText(5, name));
  EXPECT_EQ(name, "Label");
}

TEST_F(ElementConvert, RotationTranslationAndGrowthTransformAboutThePosition) {
  COldDrawingBytes d = Drawing();
  // A 20 x 10 rectangle at (10, 10): turned a quarter about its position, moved by (5, 0),
  // its box of 20 grown by 20 (scaled by a half across).
  Bytes rect = test::Element(10, 10, 10, 30, 20);
  Put(rect, 2, {10, 10});
  Put(rect, 43, {20, 10});
  // The angle is in tenths of a degree, so 900 is a quarter turn. The next two words are the
  // growth across and down; a box of 20 grown by 20 gives the factor 20 / (20 + 20) = 1/2.
  Put(rect, EREC_ROTATION, {900, 20, 0});
  Put(rect, EREC_OFFSET_X, {5, 0});
  d.Record(7, test::Pack(rect));
  const auto all = Symbols(d);
  ASSERT_EQ(all.size(), 1u);
  const geometry::AffineMatrix& m = all[0]->GetTransform().matrix;
  // The position stays where it is (bar the translation); the far corner turns.
  geometry::PointL p[2] = {{100, 100}, {300, 100}};
  geometry::TransformPoints(p, 2, m);
  // The scaling comes after the turn and the move. The offset of 5 is 50 drawing units, and
  // halving it about x = 100 leaves 25, hence 125.
  EXPECT_EQ(p[0], (geometry::PointL{125, 100}));
  EXPECT_NEAR(p[1].x, 125, 1);
  // The far corner lies 200 to the right and after the turn 200 along y, where the scaling across
  // no longer shortens it. Scaling before turning would give 100. The absolute value leaves the
  // direction of the turn open.
  EXPECT_NEAR(std::abs(p[1].y - 100), 200, 1);
}

TEST_F(ElementConvert, ATextWithALineFeedIsSetInLinesAndOneWithoutIsOneRun) {
  COldDrawingBytes d = Drawing();
  Bytes text = test::Element(5, 0, 0, 100, 40);
  Put(text, EREC_TEXT_HEIGHT, {12});
  Put(text, EREC_TEXT_SPACING, {3});
  for (const char* s : {"One\r\nTwo\tx", "Plain", "Q"}) {
    d.Record(7, test::Pack(text));
    d.Record(OLDSUB_TEXT, test::Pack(Bytes(s, s + std::strlen(s))));
    // The first text is already recorded with spacing 3; the ones after it get 0, so both values
    // are covered by one drawing.
    if (std::strcmp(s, "One\r\nTwo\tx") == 0) Put(text, EREC_TEXT_SPACING, {0});
  }
  const auto all = Symbols(d);
  ASSERT_EQ(all.size(), 3u);
  const auto* lines = dynamic_cast<const CImportedText*>(
      dynamic_cast<const document::CTextSymbol*>(all[0])->Block());
  ASSERT_NE(lines, nullptr);
  ASSERT_EQ(lines->Runs().size(), 2u);
  EXPECT_EQ(lines->Runs()[0].text, "One");
  // The carriage return and line feed together make one break and leave nothing in either run, and
  // the tab becomes a dot.
  EXPECT_EQ(lines->Runs()[1].text, "Two.x");
  EXPECT_TRUE(lines->Runs()[1].newLine);
  // The spacing is scaled like a coordinate: 3 * 10 = 30.
  EXPECT_EQ(lines->LineSpacing(), 30);
  const auto* plain = dynamic_cast<const CImportedText*>(
      dynamic_cast<const document::CTextSymbol*>(all[1])->Block());
  ASSERT_NE(plain, nullptr);
  ASSERT_EQ(plain->Runs().size(), 1u);
  EXPECT_EQ(plain->Runs()[0].text, "Plain");
  EXPECT_EQ(plain->LineSpacing(), 0);
}

TEST_F(ElementConvert, RastersAreFramesOrRastersAsTheSettingSays) {
  // A 2 x 1 one-bit raster with its packed DIB, the packing flag set.
  const Bytes dib = test::TwoPixelDib();
  const auto kindOf = [&](uint8_t flags) {
    COldDrawingBytes d = Drawing();
    Bytes raster = test::Element(22, 0, 0, 1, 0);
    raster[1] = flags;
    d.Record(7, test::Pack(raster));
    d.Record(6, test::Pack(dib));
    const auto all = Symbols(d);
    EXPECT_EQ(all.size(), 1u);
    const auto* bitmap =
        all.empty() ? nullptr : dynamic_cast<const document::CBitmapSymbol*>(all[0]);
    // 0xFFFF stands for no bitmap or no image, so a failed conversion shows up as a wrong kind
    // instead of a null access.
    return bitmap && bitmap->ImageData() ? bitmap->ImageData()->Image().kind : uint16_t(0xFFFF);
  };
  EXPECT_EQ(kindOf(0x80), graphics::IMAGEKIND_FRAME);
  EXPECT_EQ(kindOf(0x00), graphics::IMAGEKIND_RASTER);
  // A raster stands on the element's back colour, a two-colour one on its own colour 0.
  const auto backgroundOf = [&](const Bytes& packed) {
    COldDrawingBytes d = Drawing();
    Bytes raster = test::Element(22, 0, 0, 1, 0);
    // The colour is stored low word first: 0x3412 and then 0x0056 make 0x00563412, the value
    // expected for the 24-bit raster below.
    Put(raster, EREC_BACK_COLOR, {0x3412, 0x0056});
    d.Record(7, test::Pack(raster));
    d.Record(6, test::Pack(packed));
    const auto all = Symbols(d);
    const auto* bitmap =
        all.empty() ? nullptr : dynamic_cast<const document::CBitmapSymbol*>(all[0]);
    const auto* image =
        bitmap && bitmap->ImageData() ? bitmap->ImageData()->Image().image.get() : nullptr;
    const auto* record = dynamic_cast<const imaging::RasterRecord*>(image);
    return record ? record->background : COLORREF(0xFFFFFFFF);
  };
  EXPECT_EQ(backgroundOf(dib), COLORREF(0xFFFFFF));  // the DIB's entry 1
  Bytes colour;
  // A 40-byte info header for a 1 x 1 image: three 32-bit values, two 16-bit ones and six more
  // zero 32-bit ones. With 24 bits a pixel there is no colour table, so the single row, padded to
  // four bytes, follows directly.
  for (uint32_t v : {40u, 1u, 1u}) test::Put32(colour, v);
  test::Put16(colour, 1);
  test::Put16(colour, 24);
  for (int i = 0; i < 6; ++i) test::Put32(colour, 0);
  test::Put32(colour, 0x00102030);
  EXPECT_EQ(backgroundOf(colour), COLORREF(0x00563412));
  // The setting is written only after the checks that need it absent. With it on, the same flag
  // 0x80 that gave a frame gives a raster.
  WritePrivateProfileString("ornivex", "ImportBMPAsVBM", "1", "onx.ini");
  EXPECT_EQ(kindOf(0x80), graphics::IMAGEKIND_RASTER);
  // A null value deletes the key, so that later reads of the file do not find the setting.
  WritePrivateProfileString("ornivex", "ImportBMPAsVBM", nullptr, "onx.ini");
}

// A formatter that writes its arguments into the text, so the label itself shows which type,
// factor and length reached it.
int16_t FormatTenths(BOOL, double, void*, int16_t type, int16_t factor, int32_t value,
                     std::string* out) {
  *out = std::to_string(type) + "/" + std::to_string(factor) + ":" + std::to_string(value);
  return 1;
}

TEST(DimensionLabel, TheAngleTurnsSoThatTheLabelReadsUpright) {
  // Angles in tenths of a degree. From 901 to 2700 half a turn is added, and 3600 is taken off
  // only when the sum exceeds it: 1801 gives 3601 and so 1, while 1800 stays 3600 and does not
  // become 0. Both 900 and 2701 lie just outside the range and are kept.
  const std::pair<int16_t, int16_t> cases[] = {{0, 0},       {900, 900},   {901, 2701},
                                               {1000, 2800}, {1800, 3600}, {1801, 1},
                                               {2700, 900},  {2701, 2701}, {3599, 3599}};
  for (const auto& [angle, label] : cases) EXPECT_EQ(UprightLabelAngle(angle), label) << angle;
}

TEST_F(ElementConvert, DimensionLinesGetALabelWhenItFitsLinkedWithTheLine) {
  std::unique_ptr<foundation::TaskRegistry> registry;
  foundation::CreateTaskRegistry(registry);
  foundation::RegisterHandlerAs<DimensionValueFormatter>(kDimensionValueKey, &FormatTenths);
  COldDrawingBytes d = Drawing();
  // A long line upwards to the left (the label turns to read upright), and one too short.
  for (int16_t length : {2000, 20}) {
    Bytes line = test::Element(6, 0, 0, length, length / 4);
    Put(line, 2, {int16_t(length), int16_t(length / 4)});
    Put(line, 34, {int16_t(-length), int16_t(-length / 4)});
    line[EREC_DIMENSION_STYLE] = 3;
    Put(line, EREC_DIMENSION_WORD, {7});
    d.Record(7, test::Pack(line));
  }
  const auto all = Symbols(d);
  // The order is long line, its label group, short line; the indexes below depend on it.
  ASSERT_EQ(all.size(), 3u);
  const auto* group = dynamic_cast<const document::CMetafileSymbol*>(all[1]);
  ASSERT_NE(group, nullptr);
  ASSERT_EQ(group->Children().GetCount(), 2u);
  const document::CSymbol* box = group->Children().GetAt(group->Children().GetHeadPosition());
  const document::CSymbol* label = group->Children().GetAt(group->Children().GetTailPosition());
  const auto* text = dynamic_cast<const CImportedText*>(
      dynamic_cast<const document::CTextSymbol*>(label)->Block());
  ASSERT_NE(text, nullptr);
  // The length is measured in drawing units, after the scaling by ten: from (20000, 5000) to the
  // origin is a little over 20615, and the label shows one more than the rounded distance.
  const uint32_t length = geometry::PointDistance({20000, 5000}, {0, 0}) + 1;
  EXPECT_EQ(text->Runs()[0].text, "3/7:" + std::to_string(length));
  EXPECT_STREQ(text->Runs()[0].font.faceName, "Arial");
  EXPECT_EQ(text->Runs()[0].font.height, kDimensionLabelHeight);
  EXPECT_EQ(box->Type(), 1);
  EXPECT_EQ(box->AuxWord(), 15);
  EXPECT_EQ(label->AuxWord(), 63);
  EXPECT_TRUE(box->Props().IsLocked());
  EXPECT_TRUE(label->Props().IsLocked());
  // The label lies over the line's middle.
  const geometry::BoundsL b = group->GetBounds();
  EXPECT_NEAR((b.left + b.right) / 2, 10000, 50);
  EXPECT_NEAR((b.top + b.bottom) / 2, 2500, 50);
  // Line, label and group know each other.
  ASSERT_NE(all[0]->Links(), nullptr);
  EXPECT_EQ(all[0]->GetChildCount(), 1u);
  EXPECT_EQ(group->GetChildCount(), 1u);
  EXPECT_EQ(label->GetChildCount(), 0u);
  EXPECT_EQ(all[2]->GetChildCount(), 0u);
  // The handler goes with the registry, which is what makes the second reading below run without a
  // formatter. From there on the pointers in all must not be used, since Symbols replaces the
  // drawing.
  foundation::DestroyTaskRegistry(registry);

  // Without a formatter no line gets a label.
  EXPECT_EQ(Symbols(d).size(), 2u);
}

// The run table is a block the older import allocates; a table too short for its header or
// for the entries it counts gives the entries it holds whole and nothing read past its end.
TEST_F(ElementConvert, ARunTableTooShortForItsHeaderOrEntriesGivesOnlyWhatItHolds) {
  // Taken before anything is allocated, so the comparison at the end covers the import state, the
  // tables and the entry data alike.
  const size_t handles = platform::OpenMemoryHandles();
  COldFormatImport state;
  ASSERT_TRUE(InitOldFormatImport(state, nullptr));
  // The data of the one entry: its characters.
  const auto line = [] {
    // Three bytes of head and four characters: the kind, the character count, a zero byte and then
    // the text. The 7 written into the table entry is this whole size.
    const HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 3 + 4);
    auto* l = static_cast<uint8_t*>(GlobalLock(h));
    l[0] = RUNITEM_CHARACTERS;
    l[1] = 4;
    std::memcpy(l + 3, "Kept", 4);
    GlobalUnlock(h);
    return h;
  };
  const size_t whole = document::RUNTABLE_HEADER + document::RUNTABLE_ENTRY;
  // The sizes sit on the borders: before and just inside the flags, one byte short of the header,
  // the header alone, one byte short of the entry, and complete. Only the last holds the counted
  // entry whole and gives text.
  const struct {
    size_t size;
    bool text;
  } cases[] = {{1, false},
               {document::RUNTABLE_FLAGS, false},
               {document::RUNTABLE_FLAGS + 1, false},
               {document::RUNTABLE_HEADER - 1, false},
               {document::RUNTABLE_HEADER, false},
               {whole - 1, false},
               {whole, true}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    const HGLOBAL table = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(c.size));
    ASSERT_NE(table, 0u);
    auto* t = static_cast<uint8_t*>(GlobalLock(table));
    // The count says one entry, and the flags (when there is room for them) put the runs at
    // the bottom of their box.
    uint8_t header[document::RUNTABLE_HEADER] = {};
    header[document::RUNTABLE_FLAGS] = TEXTALIGN_BOTTOM;
    header[document::RUNTABLE_COUNT] = 1;
    // Copies no more than the block can hold, so the short tables are cut off in the middle of the
    // header and not written past their end.
    std::memcpy(t, header, std::min(c.size, sizeof header));
    // The entry data is allocated only for the complete table. In a shorter one no entry could
    // hold its handle, and the count at the end would find it still open.
    if (c.size == whole) {
      uint8_t* entry = t + document::RUNTABLE_HEADER;
      const uint16_t data = uint16_t(uintptr_t(line()));
      // The handle is kept in 16 bits, low byte first.
      entry[document::RUNENTRY_DATA] = uint8_t(data);
      entry[document::RUNENTRY_DATA + 1] = uint8_t(data >> 8);
      entry[document::RUNENTRY_LENGTH] = 7;
    }
    GlobalUnlock(table);
    const document::RecordAddress item = document::NewStoreRecord(state.store);
    ASSERT_NE(item, 0u);
    document::SetRecordByte(item, 0, 25);
    document::SetRecordWord(item, EREC_RUN_TABLE, int16_t(uintptr_t(table)));
    document::SetRecordWord(item, EREC_TEXT_HEIGHT, 12);
    document::SharedList<document::CSymbol> members;
    // The call returns 1 for the short tables too: an element that yields no text is left out and
    // does not count as a failure.
    EXPECT_EQ(ImportConvertElement(&members, item, 0, state), 1);
    ASSERT_EQ(members.GetCount(), c.text ? 1u : 0u);
    if (c.text) {
      const auto* block = dynamic_cast<const CImportedText*>(
          document::GetSymbolTextBlock(members.GetAt(members.GetHeadPosition())));
      ASSERT_NE(block, nullptr);
      ASSERT_EQ(block->Runs().size(), 1u);
      EXPECT_EQ(block->Runs()[0].text, "Kept");
    }
    // The record owns its table and the table its entries' data.
    document::FreeStoreRecord(item, state.store);
  }
  FreeOldFormatImport(state);
  EXPECT_EQ(platform::OpenMemoryHandles(), handles);
}

}  // namespace
}  // namespace nativefile
