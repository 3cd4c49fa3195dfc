// Drawings that hold every symbol, shape and attribute class, through the drawing file.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/bitmapsymbol.h"
#include "document/compoundshape.h"
#include "document/dimension.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/metafilesymbol.h"
#include "document/objectstream.h"
#include "document/pathshape.h"
#include "document/pictureitem.h"
#include "document/polygonshape.h"
#include "document/rectshape.h"
#include "document/shapestream.h"
#include "document/symbolfill.h"
#include "document/symbollineends.h"
#include "imaging/dibimage.h"
#include "imaging/imagedata.h"
#include "nativefile/drawingfile.h"
#include "nativefile/tests/filefixture.h"
#include "stream/tokens.h"

namespace nativefile {
namespace {

using namespace filetest;
using namespace streamtest;
using document::CSymbol;
using foundation::SharedRef;

// Gives up ownership to the caller, which suits the constructors and insert calls below that take
// bare pointers. A result that is not handed on would leak.
template <class T, class... Args>
T* New(Args&&... args) {
  return foundation::TryNew<T>(std::forward<Args>(args)...).release();
}

// An object of a class the program does not know, read from its tokens as a file holds it.
SharedRef<CSymbol> ReadOne(const std::string& object) {
  ReadStream in(Form(0x200, Chunk("test", Block(1, object))));
  // ReadObject starts behind the object's opening token. If reading fails the reference may be
  // empty, so callers test it before use.
  uint32_t token = 0;
  EXPECT_TRUE(stream::ReadToken(*in, token));
  SharedRef<CSymbol> symbol;
  EXPECT_TRUE(document::ReadObject(*in, symbol));
  return symbol;
}

SharedRef<CSymbol> Picture(std::initializer_list<CSymbol*> children) {
  SharedRef<document::CMetafileSymbol> picture(New<document::CMetafileSymbol>());
  // The children are handed over as bare pointers. Mutable gives the write access that the shared
  // reference itself does not offer.
  for (CSymbol* child : children) EXPECT_TRUE(picture.Mutable()->AppendChild(child));
  return picture;
}

CSymbol* Group(document::CShape* shape) {
  return New<document::CGroupSymbol>(shape);
}

// One layer of every class: shapes of each kind, pictures, clipped ones, a bitmap with its
// image, an embedded item, a dimension, objects and shapes of unknown classes, attributes
// of every family including those that hold symbols, and one symbol held twice.
std::unique_ptr<CDrawing> EverySymbolDrawing(const std::string& fileName, uint16_t version) {
  auto layer = std::make_unique<CLayer>();
  auto& symbols = layer->Symbols();
  // A refused insertion is reported but does not stop the building, since EXPECT goes on and
  // ASSERT is not possible in a function that returns a drawing.
  auto add = [&](CSymbol* symbol) { EXPECT_TRUE(symbols.InsertSharedInList(nullptr, symbol)); };

  CSymbol* rect = Group(New<document::CRectShape>(geometry::BoundsL{0, 0, 1000, 2000}, 500));
  const graphics::CSolidFill solid(graphics::MakeRgbColor(10, 20, 30), 2);
  const graphics::CSolidLineFill thin(graphics::MakeRgbColor(0, 0, 255), 3);
  const graphics::CPlainLineStyle style(2);
  graphics::FontRecord font;
  font.height = 240;
  // The attributes are locals that end with this function while the drawing lives on, so the
  // symbol has to hold copies of its own.
  rect->SetAttr1(&thin, 0);
  // The mask travels in the upper 16 bits of the argument; the other attribute calls here pass 0.
  rect->SetAttr3(&solid, uint32_t{document::ATTRMASK_INTERIORFILL} << 16);
  rect->SetAttr4(&style, 0);
  rect->SetAttr5(&font, 0);
  rect->SetPivotOffset({7, -7});
  add(rect);
  add(rect);  // held twice: written once, then as its number

  auto* ellipse = New<document::CEllipseShape>(geometry::BoundsL{-50, -50, 50, 50});
  ellipse->SetArc(document::ARC_PIE, {50, 0}, {0, 50});
  add(Group(ellipse));
  add(Group(
      New<document::CPolygonShape>(geometry::PointL{0, 0}, geometry::PointL{100, 0}, 40, 5, 1)));
  CSymbol* line =
      Group(New<document::CLineShape>(geometry::PointL{0, 0}, geometry::PointL{900, 0}));
  document::CSymbolLineEnds ends(2, 5);
  {
    const SharedRef<CSymbol> arrow =
        Picture({Group(New<document::CRectShape>(geometry::BoundsL{0, 0, 10, 10}, 0))});
    // The picture belongs to the reference in this block. The ends are given to the line while it
    // is still alive and let go of it before the block closes.
    ends.SetStartSymbol(const_cast<CSymbol*>(arrow.Get()));
    line->SetAttr2(&ends, 0);
    ends.SetStartSymbol(nullptr);
  }
  add(line);
  const geometry::PointL points[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}};
  // The count 4 must match the array, which the shape receives as a plain pointer.
  add(Group(New<document::CPathShape>(int16_t(0), points, 4, int16_t(1))));
  auto* compound = New<document::CCompoundShape>(int16_t(0));
  EXPECT_TRUE(
      compound->AppendMember(Group(New<document::CRectShape>(geometry::BoundsL{0, 0, 5, 5}, 0))));
  EXPECT_TRUE(
      compound->AppendMember(Group(New<document::CEllipseShape>(geometry::BoundsL{1, 1, 4, 4}))));
  add(Group(compound));
  add(New<document::CClippedGroupSymbol>(
      New<document::CRectShape>(geometry::BoundsL{0, 0, 5, 5}, 0), geometry::BoundsL{0, 0, 3, 3}));

  // A picture filled with symbol tiles, and a wide line painted with them.
  SharedRef<CSymbol> tiled =
      Picture({Group(New<document::CEllipseShape>(geometry::BoundsL{0, 0, 9, 9}))});
  {
    document::CSymbolFill tile;
    const SharedRef<CSymbol> motif =
        Picture({Group(New<document::CRectShape>(geometry::BoundsL{0, 0, 40, 20}, 0))});
    tile.SetSymbol(const_cast<CSymbol*>(motif.Get()));
    tile.tile.arrangement = document::SYMFILL_ROWS;
    graphics::CWideLineFill wide;
    wide.widthX = wide.widthY = 250;
    // The wide line gets a clone of the tile fill, so the motif is reached by two ways: through
    // the interior fill and through the paint of the line. HoldsSymbols has to recognise both.
    wide.SetPaint(graphics::CloneOf<graphics::CInteriorFill>(tile));
    tiled.Mutable()->SetAttr3(&tile, 0);
    tiled.Mutable()->SetAttr1(&wide, 0);
  }
  // The layer takes its place as a holder while the local reference still keeps the picture alive;
  // that reference ends with the function.
  add(const_cast<CSymbol*>(tiled.Get()));
  auto* clippedPicture = New<document::CClippedMetafileSymbol>(geometry::BoundsL{0, 0, 50, 50});
  EXPECT_TRUE(clippedPicture->AppendChild(
      Group(New<document::CLineShape>(geometry::PointL{0, 0}, geometry::PointL{60, 60}))));
  add(clippedPicture);

  auto dib = std::make_unique<imaging::DibImage>();
  // One bit per pixel and rows padded to four bytes make 8 bytes for two rows. 0xF0 gives the
  // first stored row four pixels of colour 1, red, followed by four of colour 0, black; 0x0F is
  // the reverse.
  const uint8_t bits[8] = {0xF0, 0, 0, 0, 0x0F, 0, 0, 0};
  const graphics::ColorSpec colors[2] = {graphics::MakeRgbColor(0, 0, 0),
                                         graphics::MakeRgbColor(255, 0, 0)};
  EXPECT_TRUE(imaging::InitDibImage(8, 2, 1, bits, colors, 0, 0, 0, 0, 2, 0, *dib));
  auto* image = New<imaging::CImageData>(graphics::MakeImageRef(std::move(dib)));
  // Maps 8 by 2 pixels to 800 by 200 units, 100 units to a pixel.
  auto* bitmap = New<document::CBitmapSymbol>(image, geometry::BoundsL{0, 0, 8, 2},
                                              geometry::BoundsL{0, 0, 800, 200});
  bitmap->SetAttr3(&solid, 0);
  add(bitmap);
  // Uses the same image object again, with only its left 4 pixels at the same scale. The image is
  // thus shared by two symbols, and the pointer is still good because the first bitmap holds it.
  add(New<document::CBitmapSymbol>(image, geometry::BoundsL{0, 0, 4, 2},
                                   geometry::BoundsL{0, 0, 400, 200}));

  // The key made from 1 and 300 is what the test of the embedded item looks for in the file's
  // bytes.
  add(New<document::COleSymbol>(New<document::CPictureData>(foundation::MakeHandlerKey(1, 300))));
  // The one symbol whose class depends on the format: a file of version 40 gives back a metafile
  // symbol in its place.
  add(New<document::CDimensionSymbol>(document::DIMKIND_ALIGNED, nullptr, geometry::PointL{0, 0},
                                      geometry::PointL{3000, 4000}, geometry::PointL{0, 0}, 0, 0, 0,
                                      0, true));

  // After the class comes one record, number 9 with length 2 and the data "ok". The object closes
  // with its class plus one, 0x800000EF for 0x800000EE.
  const std::string unknown = Le32(stream::TOKEN_OBJECT) + Le32(0) + Le32(0x800000EE) + Le32(9) +
                              Le32(2) + "ok" + Le32(0x800000EF) + Le32(stream::TOKEN_OBJECT_END);
  SharedRef<CSymbol> raw = ReadOne(unknown);
  EXPECT_TRUE(raw);
  // A failed read has already been reported, so it only leaves the symbol out and adds no null to
  // the layer.
  if (raw) add(const_cast<CSymbol*>(raw.Get()));
  // Here the group is of a known class and only the shape inside is unknown. The tokens must nest:
  // the shape closes with 0x80000099 and its end token before the group closes with its own class
  // plus one.
  const std::string rawShape =
      Le32(stream::TOKEN_OBJECT) + Le32(0) + Le32(document::CLASSCODE_GROUP_SYMBOL) +
      Le32(document::TOKEN_SHAPE_OBJECT) + Le32(0) + Le32(0x80000098) + Le32(5) + Le32(4) + "abcd" +
      Le32(0x80000099) + Le32(document::TOKEN_SHAPE_OBJECT_END) +
      Le32(document::CLASSCODE_GROUP_SYMBOL + 1) + Le32(stream::TOKEN_OBJECT_END);
  SharedRef<CSymbol> rawGroup = ReadOne(rawShape);
  EXPECT_TRUE(rawGroup);
  if (rawGroup) add(const_cast<CSymbol*>(rawGroup.Get()));

  auto page = std::make_unique<CPage>();
  EXPECT_TRUE(page->AppendLayer(std::move(layer)));
  auto part = std::make_unique<CPageListPart>();
  part->Props().SetProperty(document::PROP_PAGELIST_ROLE, int16_t(document::PAGELIST_PAGES));
  EXPECT_TRUE(part->AppendPage(std::move(page)));
  auto drawing = std::make_unique<CDrawing>();
  drawing->SetFileName(fileName);
  drawing->Props().SetProperty(document::PROP_FORMAT_VERSION, int16_t(version));
  EXPECT_TRUE(drawing->AppendPart(std::move(part)));
  return drawing;
}

// Relies on the first part being a page list with a page and a layer, which EverySymbolDrawing
// provides. The layer remains the drawing's.
const document::CLayer& FirstLayer(const CDrawing& drawing) {
  return *static_cast<const CPageListPart&>(*drawing.Parts()[0]).PageAt(0)->LayerAt(0);
}

// Checks the result itself but returns the drawing even after a failure, so the caller then meets
// whatever was read.
std::unique_ptr<CDrawing> ReadFile(const std::string& name) {
  auto drawing = std::make_unique<CDrawing>();
  drawing->SetFileName(name);
  EXPECT_EQ(ReadDrawingFile(nullptr, 0, nullptr, 0, *drawing), 1);
  return drawing;
}

// Tells which attributes cannot be compared directly. No attribute gives false, and a wide line is
// judged by its paint: painted with symbol tiles it gives true, while the thin solid line gives
// false. The cast is made only once both family and kind have matched.
bool HoldsSymbols(const graphics::CAttribute* attribute) {
  if (!attribute) return false;
  if (attribute->Family() == graphics::AttrFamily::kInteriorFill)
    return attribute->Kind() == graphics::FILLKIND_SYMBOL;
  if (attribute->Family() == graphics::AttrFamily::kLineFill &&
      attribute->Kind() == graphics::LINEFILL_WIDE) {
    return HoldsSymbols(static_cast<const graphics::CWideLineFill*>(attribute)->Paint());
  }
  return false;
}

// Adds the format version as the parameter, so each TEST_P runs once for version 41 and once for
// version 40.
class SymbolFile : public DrawingFileTest, public ::testing::WithParamInterface<uint16_t> {};

TEST_P(SymbolFile, EveryClassReadsBackAndWritesAgainTheSameBytes) {
  const uint16_t version = GetParam();
  const std::unique_ptr<CDrawing> drawing = EverySymbolDrawing("C:\\TEMP\\SYMBOLS.IK4", version);
  ASSERT_TRUE(WriteChecked(*drawing));
  std::unique_ptr<CDrawing> back = ReadFile("C:\\TEMP\\SYMBOLS.IK4");
  const auto& written = FirstLayer(*drawing).Symbols();
  const auto& read = FirstLayer(*back).Symbols();
  // Equal counts are required first, because the loop walks both lists in step and would silently
  // stop at the end of the shorter one.
  ASSERT_EQ(read.GetCount(), written.GetCount());
  // Class by class; the older format has no dimensions and keeps their pictures.
  auto w = written.GetHeadPosition();
  auto r = read.GetHeadPosition();
  for (; w && r; w = written.Next(w), r = read.Next(r)) {
    const CSymbol* a = written.GetAt(w);
    const CSymbol* b = read.GetAt(r);
    const bool dimension = a->Type() == document::SYMTYPE_DIMENSION;
    EXPECT_EQ(b->ClassCode(), dimension && version == stream::FORMAT_VERSION_40
                                  ? document::CLASSCODE_METAFILE_SYMBOL
                                  : a->ClassCode());
    EXPECT_EQ(b->AttributeWord(), a->AttributeWord());
    EXPECT_EQ(b->PivotOffset().x, a->PivotOffset().x);
    // Attributes that hold symbols hold copies read back (the bytes below compare them).
    if (!HoldsSymbols(a->GetAttr1())) ExpectSameAttribute(a->GetAttr1(), b->GetAttr1(), "line");
    if (!HoldsSymbols(a->GetAttr3())) ExpectSameAttribute(a->GetAttr3(), b->GetAttr3(), "fill");
    ExpectSameAttribute(a->GetAttr4(), b->GetAttr4(), "line style");
  }
  // The symbol held twice is one object again.
  const auto head = read.GetHeadPosition();
  // Compares addresses, not contents: the second entry in the file has to lead back to the object
  // already read.
  EXPECT_EQ(read.GetAt(head), read.GetAt(read.Next(head)));

  back->SetFileName("C:\\TEMP\\SYMBOLS2.IK4");
  ASSERT_TRUE(WriteChecked(*back));
  // Covers what the loop leaves out, such as shapes, fonts, line ends and attributes with symbols,
  // provided they are written from what was read.
  EXPECT_EQ(FileBytes("C:\\TEMP\\SYMBOLS2.IK4"), FileBytes("C:\\TEMP\\SYMBOLS.IK4"));
}

INSTANTIATE_TEST_SUITE_P(Versions, SymbolFile,
                         ::testing::Values(stream::FORMAT_VERSION_41, stream::FORMAT_VERSION_40),
                         [](const auto& info) { return "Version" + std::to_string(info.param); });

TEST_P(SymbolFile, WhatElseHoldsTheDataDoesNotChangeTheFile) {
  // An undo record or a copy holding a symbol, its shape or a bitmap's image must not number
  // it in the file: the numbers follow what the file holds, so the file reads back and
  // writes the same bytes. The symbol the layer holds twice stays numbered.
  const uint16_t version = GetParam();
  const std::unique_ptr<CDrawing> drawing = EverySymbolDrawing("C:\\TEMP\\ALONE.IK4", version);
  ASSERT_TRUE(WriteChecked(*drawing));
  // These references add holders outside the drawing without changing it, and they stay alive
  // through the second write.
  std::vector<SharedRef<foundation::CSharedObject>> others;
  const auto& symbols = FirstLayer(*drawing).Symbols();
  for (auto pos = symbols.GetHeadPosition(); pos; pos = symbols.Next(pos)) {
    const CSymbol* symbol = symbols.GetAt(pos);
    others.emplace_back(const_cast<CSymbol*>(symbol));
    // A group's shape is shared data of its own, so it gets an extra holder besides the one on its
    // symbol.
    if (const auto* group = dynamic_cast<const document::CGroupSymbol*>(symbol);
        group && group->Shape())
      others.emplace_back(const_cast<document::CShape*>(group->Shape()));
    // The two bitmaps use one image, which is therefore held here once for each of them.
    if (const imaging::CImageData* image = document::GetBitmapImage(symbol))
      others.emplace_back(const_cast<imaging::CImageData*>(image));
  }
  drawing->SetFileName("C:\\TEMP\\HELD.IK4");
  ASSERT_TRUE(WriteChecked(*drawing));
  EXPECT_EQ(FileBytes("C:\\TEMP\\HELD.IK4"), FileBytes("C:\\TEMP\\ALONE.IK4"));
  // The extra holders are dropped before the file is read back; only the drawing's own sharing is
  // of interest from here on.
  others.clear();
  const std::unique_ptr<CDrawing> back = ReadFile("C:\\TEMP\\HELD.IK4");
  const auto& read = FirstLayer(*back).Symbols();
  const auto head = read.GetHeadPosition();
  EXPECT_EQ(read.GetAt(head), read.GetAt(read.Next(head)));
}

TEST_F(DrawingFileTest, AnEmbeddedItemSplitsTheBodyIntoChunksAroundItsData) {
  const std::unique_ptr<CDrawing> drawing =
      EverySymbolDrawing("C:\\TEMP\\ITEM.IK4", stream::FORMAT_VERSION_41);
  // The block method goes in the upper 16 bits of the argument. Blocks are stored as they are
  // here, which leaves the bytes plain for the searches below.
  ASSERT_TRUE(WriteDrawingFile(*drawing, 0, nullptr, uint32_t{stream::BLOCKMETHOD_STORED} << 16));
  const std::string bytes = FileBytes("C:\\TEMP\\ITEM.IK4");
  const size_t item = bytes.find("drbb");
  ASSERT_NE(item, std::string::npos);
  // The item's chunk holds its key; the body goes on in a chunk of its own after it.
  EXPECT_EQ(bytes.substr(item + 12, 4), Le32(foundation::MakeHandlerKey(1, 300)));
  // The search starts at the item, so a body chunk that lies before it does not count.
  EXPECT_NE(bytes.find("drad", item), std::string::npos);
  // If "drst" were missing, find would give npos, the largest value, and the comparison would fail
  // as it should.
  EXPECT_LT(bytes.find("drst"), item);
}

}  // namespace
}  // namespace nativefile
