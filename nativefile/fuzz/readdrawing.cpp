// The drawing file reader over a memory block: the whole reader (form, version, property
// chunk, parts by their factories, pages, layers, attributes, property lists, symbol
// lists, raw parts) as one input drives it. A drawing that reads back is written again
// and read from what it wrote, which must give the same bytes the second time.
#include <algorithm>
#include <cstring>
#include <memory>
#include <set>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/bitmapsymbol.h"
#include "document/compoundshape.h"
#include "document/dimension.h"
#include "document/drawing.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/metafiledata.h"
#include "document/metafilesymbol.h"
#include "document/objectstream.h"
#include "document/page.h"
#include "document/pathshape.h"
#include "document/pictureitem.h"
#include "document/polygonshape.h"
#include "document/propertystream.h"
#include "document/rectshape.h"
#include "document/snappoints.h"
#include "document/symbol.h"
#include "document/symbolfill.h"
#include "document/symbollineends.h"
#include "foundation/byteorder.h"
#include "foundation/taskregistry.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"
#include "imaging/dibimage.h"
#include "imaging/frameimage.h"
#include "imaging/imagedata.h"
#include "imaging/rasterrecord.h"
#include "nativefile/clipboarddrawing.h"
#include "nativefile/drawingfile.h"
#include "nativefile/fuzz/symbolteardown.h"
#include "nativefile/itemlistpart.h"
#include "nativefile/marklistitem.h"
#include "nativefile/multimediapart.h"
#include "nativefile/palettepart.h"
#include "nativefile/thumbnailpart.h"
#include "nativefile/unitlistrecord.h"
#include "stream/drawingstream.h"
#include "stream/fuzz/streamkit.h"
#include "stream/tokens.h"
#include "win/windows.h"

namespace {

using fuzzteardown::CInputRegistry;
using streamkit::BlockOf;
using streamkit::FormBytesOf;
using streamkit::Le32;

// The drawing written into a new memory block; empty when it could not be.
std::string Written(const document::CDrawing& drawing) {
  // Stays 0 unless the writer hands out a block, which then belongs to this function and is freed
  // once its bytes are copied.
  HGLOBAL block = 0;
  if (!nativefile::WriteDrawingFile(
          drawing, 0, nullptr,
          uint32_t{stream::BLOCKMETHOD_LZW11} << 16 | stream::STREAMFLAG_MEMORY_ARG, &block)) {
    return {};
  }
  std::string bytes = FormBytesOf(block);
  GlobalFree(block);
  return bytes;
}

using fuzzteardown::UnlinkDrawing;

// Declared ahead because Run, which owns the drawings, stands before it.
void Check(const uint8_t* data, size_t size, document::CDrawing& drawing,
           document::CDrawing& second);

// The two drawings live here and not in Check, which returns early at several points. Whichever
// return is taken, both are unlinked afterwards, while the registry still exists.
void Run(const uint8_t* data, size_t size) {
  CInputRegistry registry;
  document::CDrawing drawing;
  document::CDrawing second;
  Check(data, size, drawing, second);
  UnlinkDrawing(drawing);
  UnlinkDrawing(second);
}

// Compares the first writing with the second, not with the input: the input may use another method
// or hold data that the writer puts differently, so its bytes need not come back.
void Check(const uint8_t* data, size_t size, document::CDrawing& drawing,
           document::CDrawing& second) {
  HGLOBAL block = BlockOf(data, size);
  if (!block) return;
  const int16_t read = nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, drawing, block);
  // The source block is freed before the drawing is written, so the writing has to work from the
  // drawing alone.
  GlobalFree(block);
  if (!read) return;
  const std::string once = Written(drawing);
  // A drawing that reads but cannot be written ends the test without a failure.
  if (once.empty()) return;
  HGLOBAL again = BlockOf(once);
  // From here on nothing may be refused, as the bytes come from the writer itself.
  FUZZ_CHECK(again);
  FUZZ_CHECK(nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, second, again));
  GlobalFree(again);
  FUZZ_CHECK(Written(second) == once);
}

}  // namespace

namespace {

// Page p gets p + 1 layers, so three pages have 1 + 2 + 3 = 6. The page and layer numbers choose
// what is set: the second page has a transform and a solid fill, the third has image fills. A list
// of one page, as for the masters, therefore has one plain page with one layer.
std::unique_ptr<document::CPageListPart> SeedPageList(int16_t role, int pages) {
  auto part = std::make_unique<document::CPageListPart>();
  part->Props().SetProperty(document::PROP_PAGELIST_ROLE, role);
  for (int p = 0; p < pages; ++p) {
    auto page = std::make_unique<document::CPage>(uint16_t(p), p, -p);
    (void)page->Props().SetPropertyText("Sheet", document::PROP_NAME);
    if (p == 1) {
      page->SetPageTransform({2, 0, 0, 2, 100, 50});
      const graphics::CSolidFill fill(graphics::MakeRgbColor(1, 2, 3));
      // The attribute's mask goes in the high half of the last argument. Other calls pass 0 there,
      // so that attributes set in both ways are written.
      page->SetAttr3(&fill, uint32_t{document::ATTRMASK_INTERIORFILL} << 16);
    }
    if (p == 2) {
      // Image fills carry their image records: a DIB here, a frame and a raster record
      // on the layers below.
      graphics::CImageFill fill(true, 100, true);
      auto dib = std::make_unique<imaging::DibImage>();
      // Eight pixels of one bit take one byte, padded to 4 a row, so the two rows begin at bytes 0
      // and 4.
      const uint8_t bits[8] = {0x81, 0, 0, 0, 0x18, 0, 0, 0};
      const graphics::ColorSpec colors[2] = {graphics::MakeRgbColor(0, 0, 0),
                                             graphics::MakeRgbColor(0, 0, 255)};
      // The image is moved into the fill only when it could be made. Otherwise the page still gets
      // the fill, without an image.
      if (imaging::InitDibImage(8, 2, 1, bits, colors, 0, 0, 0, 0, 2, 0, *dib))
        fill.TakeImage(graphics::MakeImageRef(std::move(dib)));
      page->SetAttr3(&fill, 0);
    }
    for (int l = 0; l <= p; ++l) {
      auto layer = std::make_unique<document::CLayer>();
      (void)document::SetPropertyTextByName("Owner", "seed", layer->Props());
      // Only the third page has a layer with this index, so the frame image and the line ends
      // occur once in a list.
      if (l == 2) {
        graphics::CImageFill fill(false, 50, false);
        auto frame = std::make_unique<imaging::FrameImage>();
        if (imaging::CreateFrameImage(imaging::FRAMETYPE_INDEXED, 3, 2, 72, *frame))
          fill.TakeImage(graphics::MakeImageRef(std::move(frame)));
        layer->SetAttr3(&fill, 0);
        const graphics::CShapeLineEnds ends(3, 5);
        layer->SetAttr2(&ends, 0);
      }
      // The raster record goes on the first layer of the third page, so that page holds all three
      // image classes: a DIB itself, a raster record here and a frame on its last layer.
      if (p == 2 && l == 0) {
        graphics::CImageFill raster(true, 100, true);
        auto record = std::make_unique<imaging::RasterRecord>();
        if (imaging::InitRasterRecord(5, 2, 1, 4, *record))
          raster.TakeImage(graphics::MakeImageRef(std::move(record)));
        layer->SetAttr3(&raster, 0);
      }
      // Holds for the second and the third page, so the line, style and font attributes and the
      // cleared PROP_SHOWN are written twice.
      if (l == 1) {
        const graphics::CSolidLineFill line(graphics::MakeRgbColor(9, 9, 9), 1);
        const graphics::CPlainLineStyle style(2);
        graphics::FontRecord font;
        std::strcpy(font.faceName, "Sans");
        layer->SetAttr1(&line, uint32_t{document::ATTRMASK_LINEFILL} << 16);
        layer->SetAttr4(&style, 0);
        layer->SetAttr5(&font, 0);
        layer->Props().SetProperty(document::PROP_SHOWN, 0);
      }
      (void)page->AppendLayer(std::move(layer));
    }
    (void)part->AppendPage(std::move(page));
  }
  return part;
}

// Makes an object and gives up ownership of it, as the symbol and shape constructors take plain
// pointers. The result can be null, which is why the callers below test it before they set
// attributes or add it.
template <class T, class... Args>
T* New(Args&&... args) {
  return foundation::TryNew<T>(std::forward<Args>(args)...).release();
}

// A shape is no symbol by itself, so it is wrapped in a group symbol before it can go into a list
// or a picture.
document::CSymbol* Group(document::CShape* shape) {
  return New<document::CGroupSymbol>(shape);
}

// Makes a picture symbol around one child. A null child gives an empty picture.
document::CSymbol* Picture(document::CSymbol* child) {
  auto* picture = New<document::CMetafileSymbol>();
  if (picture && child) (void)picture->AppendChild(child);
  return picture;
}

// A page of every symbol class with attributes of every family, those that hold symbols
// included; one symbol and one image are held twice.
std::unique_ptr<document::CPageListPart> SeedSymbols() {
  using geometry::BoundsL;
  using geometry::PointL;
  auto layer = std::make_unique<document::CLayer>();
  // Leaves out a symbol that could not be made, so the seed then has fewer symbols but is still
  // written.
  auto add = [&](document::CSymbol* symbol) {
    if (symbol) (void)layer->Symbols().InsertSharedInList(nullptr, symbol);
  };
  // Its attributes are set before it is added, and the two list entries are the same object, so
  // both show the same fill, line and pivot offset.
  document::CSymbol* rect = Group(New<document::CRectShape>(BoundsL{0, 0, 1000, 2000}, 500));
  if (rect) {
    const graphics::CSolidFill fill(graphics::MakeRgbColor(10, 20, 30), 2);
    const graphics::CSolidLineFill line(graphics::MakeRgbColor(0, 0, 255), 3);
    rect->SetAttr1(&line, 0);
    rect->SetAttr3(&fill, uint32_t{document::ATTRMASK_INTERIORFILL} << 16);
    rect->SetPivotOffset({7, -7});
  }
  add(rect);
  add(rect);
  add(Group(New<document::CEllipseShape>(BoundsL{-50, -50, 50, 50}, PointL{50, 0}, PointL{0, 50},
                                         document::ARC_PIE)));
  add(Group(New<document::CPolygonShape>(PointL{0, 0}, PointL{100, 0}, 40, 5, 1)));
  document::CSymbol* line = Group(New<document::CLineShape>(PointL{0, 0}, PointL{900, 0}));
  if (line) {
    document::CSymbolLineEnds ends(2, 5);
    // The reference keeps the new arrow alive while the line ends take it, and lets go at the end
    // of this block. Get returns a pointer to const, hence the cast.
    const foundation::SharedRef<document::CSymbol> arrow(
        Picture(Group(New<document::CRectShape>(BoundsL{0, 0, 10, 10}, 0))));
    ends.SetStartSymbol(const_cast<document::CSymbol*>(arrow.Get()));
    line->SetAttr2(&ends, 0);
  }
  add(line);
  const PointL points[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {50, 50}};
  add(Group(New<document::CPathShape>(int16_t(0), points, 5, int16_t(1))));
  // The members are appended while the compound is still a bare shape; wrapping it in a group
  // comes last.
  if (auto* compound = New<document::CCompoundShape>(int16_t(0))) {
    (void)compound->AppendMember(Group(New<document::CRectShape>(BoundsL{0, 0, 5, 5}, 0)));
    (void)compound->AppendMember(Group(New<document::CEllipseShape>(BoundsL{1, 1, 4, 4})));
    add(Group(compound));
  }
  // The clip of 3 by 3 is smaller than the 5 by 5 rectangle, so it really cuts something off.
  add(New<document::CClippedGroupSymbol>(New<document::CRectShape>(BoundsL{0, 0, 5, 5}, 0),
                                         BoundsL{0, 0, 3, 3}));
  document::CSymbol* tiled = Picture(Group(New<document::CEllipseShape>(BoundsL{0, 0, 9, 9})));
  if (tiled) {
    // The fill must have its motif and arrangement before it is cloned as the paint of the wide
    // line, or the clone would lack them. The motif is then reached in two ways from one picture:
    // through its interior fill and through its line.
    document::CSymbolFill tile;
    const foundation::SharedRef<document::CSymbol> motif(
        Picture(Group(New<document::CRectShape>(BoundsL{0, 0, 40, 20}, 0))));
    tile.SetSymbol(const_cast<document::CSymbol*>(motif.Get()));
    tile.tile.arrangement = document::SYMFILL_ROWS;
    graphics::CWideLineFill wide;
    wide.widthX = wide.widthY = 250;
    wide.SetPaint(graphics::CloneOf<graphics::CInteriorFill>(tile));
    tiled->SetAttr3(&tile, 0);
    tiled->SetAttr1(&wide, 0);
  }
  add(tiled);
  // The line runs to (60, 60), past the clip of 50 by 50.
  if (auto* clipped = New<document::CClippedMetafileSymbol>(BoundsL{0, 0, 50, 50})) {
    (void)clipped->AppendChild(Group(New<document::CLineShape>(PointL{0, 0}, PointL{60, 60})));
    add(clipped);
  }
  auto dib = std::make_unique<imaging::DibImage>();
  const uint8_t bits[8] = {0xF0, 0, 0, 0, 0x0F, 0, 0, 0};
  const graphics::ColorSpec colors[2] = {graphics::MakeRgbColor(0, 0, 0),
                                         graphics::MakeRgbColor(255, 0, 0)};
  if (imaging::InitDibImage(8, 2, 1, bits, colors, 0, 0, 0, 0, 2, 0, *dib)) {
    auto* image = New<imaging::CImageData>(graphics::MakeImageRef(std::move(dib)));
    // Both symbols use the same image object. The first shows all 8 by 2 pixels at 800 by 200, the
    // second the first 4 columns at 400 by 200, so the scale is 100 in both.
    add(New<document::CBitmapSymbol>(image, BoundsL{0, 0, 8, 2}, BoundsL{0, 0, 800, 200}));
    add(New<document::CBitmapSymbol>(image, BoundsL{0, 0, 4, 2}, BoundsL{0, 0, 400, 200}));
  }
  add(New<document::COleSymbol>(New<document::CPictureData>(foundation::MakeHandlerKey(1, 300))));
  if (HDC recorder = CreateMetaFile(nullptr)) {
    Rectangle(recorder, 0, 0, 50, 40);
    Ellipse(recorder, 10, 10, 30, 30);
    auto* metafile = New<document::CMetafileData>();
    // Closing the recorder gives the metafile, and taking its bits uses that handle up, so neither
    // handle has to be deleted here.
    metafile->SetBits(GetMetaFileBits(CloseMetaFile(recorder)));
    metafile->xExtent = 50;
    metafile->yExtent = 40;
    // The frame is 100 times the extents, 50 to 5000 and 40 to 4000, so both describe the same
    // proportions.
    metafile->frame = {0, 0, 5000, 4000};
    add(New<document::COleSymbol>(metafile));
  }
  // The two measured points lie 5000 apart, from 3000 and 4000 as the legs of a right triangle.
  add(New<document::CDimensionSymbol>(document::DIMKIND_ALIGNED, nullptr, PointL{0, 0},
                                      PointL{3000, 4000}, PointL{0, 0}, 0, 0, 0, 0, true));
  auto page = std::make_unique<document::CPage>();
  (void)page->AppendLayer(std::move(layer));
  auto part = std::make_unique<document::CPageListPart>();
  part->Props().SetProperty(document::PROP_PAGELIST_ROLE, int16_t(document::PAGELIST_PAGES));
  (void)part->AppendPage(std::move(page));
  return part;
}

// A group symbol that a writer put behind groups this reader does not know, whose data are
// not tokens (the fixed record of scene data, a dimension's label with its counted texts):
// the symbol list reader passes them by the sizes of their forms and reads the symbol after.
class CBehindForeignGroups : public document::CGroupSymbol {
 public:
  using document::CGroupSymbol::CGroupSymbol;
  // Writes the foreign groups first and then the symbol in its normal form, so the object itself
  // stays an ordinary group symbol for the rest of the program. The first write that fails ends
  // the chain, and 0 is returned.
  int16_t Write(stream::CDrawingStream& stream) const override {
    // Data that read as tokens would end the symbol list or claim a huge record.
    uint8_t decoys[104];
    // The 26 words alternate. Those at offsets 0, 8, 16 and so on hold 0x80000047, the token that
    // ends a symbol list, and those at 4, 12 and so on hold 0x7FFFFFFF, which would be a huge size
    // if it were taken for one.
    for (size_t i = 0; i < sizeof decoys; i += 4) {
      foundation::PutLe32(decoys + i, i % 8 ? 0x7FFFFFFFu : 0x80000047u);
    }
    // Writes a count and then that many decoy bytes. The count may not be above 104, the size of
    // the buffer.
    const auto counted = [&](uint32_t count) {
      return stream::WriteU32(stream, count) && stream.Write(decoys, count);
    };
    // The end token of a group is its opening token plus one. The scene record lies inside the
    // group 0x80000300 and has to be closed before 0x80000301. The label's three texts of 8, 12
    // and 4 bytes come one after another, each found only through the count before it.
    return stream::WriteToken(stream, 0x80000300) &&
           stream::WriteToken(stream, stream::kSceneFixedRecord) && stream::WriteU32(stream, 3) &&
           stream.Write(decoys, sizeof decoys) &&
           stream::WriteToken(stream, stream::kSceneFixedRecord + 1) &&
           stream::WriteToken(stream, 0x80000301) &&
           stream::WriteToken(stream, stream::kDimensionLabel) &&
           stream::WriteToken(stream, stream::kDimensionLabelValue) && counted(8) && counted(12) &&
           counted(4) && stream::WriteToken(stream, stream::kDimensionLabel + 1) &&
           document::CGroupSymbol::Write(stream);
  }
};

// Puts the foreign groups in two places, directly in a layer's list and in front of a picture's
// child, so that both lists have to pass them by.
std::unique_ptr<document::CPageListPart> SeedForeignGroups() {
  auto layer = std::make_unique<document::CLayer>();
  const auto add = [&](document::CSymbol* symbol) {
    if (symbol) (void)layer->Symbols().InsertSharedInList(nullptr, symbol);
  };
  using geometry::BoundsL;
  add(New<CBehindForeignGroups>(New<document::CRectShape>(BoundsL{0, 0, 10, 10}, 0)));
  add(Picture(New<CBehindForeignGroups>(New<document::CRectShape>(BoundsL{0, 0, 5, 5}, 0))));
  auto page = std::make_unique<document::CPage>();
  (void)page->AppendLayer(std::move(layer));
  auto part = std::make_unique<document::CPageListPart>();
  part->Props().SetProperty(document::PROP_PAGELIST_ROLE, int16_t(document::PAGELIST_PAGES));
  (void)part->AppendPage(std::move(page));
  return part;
}

// Renames the first object of one class in a file of stored blocks (a class token and its
// end token, the same length): a class the program does not know, which it keeps raw.
std::string RenameFirstClass(std::string bytes, uint32_t from, uint32_t to) {
  // This searches bytes, not tokens, so the blocks must be stored without compression. The search
  // for the end token starts at the opening one and takes the first match, so the object may not
  // hold another of its own class. If either token is missing, the bytes come back as they were.
  const size_t begin = bytes.find(Le32(from));
  if (begin == std::string::npos) return bytes;
  const size_t end = bytes.find(Le32(from + 1), begin);
  if (end == std::string::npos) return bytes;
  // Four bytes replace four, so the sizes stored around the object stay right.
  bytes.replace(begin, 4, Le32(to));
  bytes.replace(end, 4, Le32(to + 1));
  return bytes;
}

// A numbered record is its number, the byte count of its data and the data: Record(5, "r") gives 4
// + 4 + 1 = 9 bytes.
std::string Record(uint32_t number, const std::string& data) {
  return Le32(number) + Le32(uint32_t(data.size())) + data;
}
// Wraps a body as one scene object: the outer group, the object's number, its class token and
// handler key, then the end tokens in reverse order, each one above the token it closes.
std::string Scene(const std::string& body, int32_t number, uint32_t classToken) {
  return Le32(0xC0000050) + Le32(uint32_t(number)) + Le32(classToken) +
         Le32(foundation::MakeHandlerKey(1, 27)) + body + Le32(classToken + 1) + Le32(0xC0000051);
}

// A page of 3D scene objects in every form their data takes, as the program keeps them
// without the rendering library (hidden placeholders), and a back reference to one.
std::unique_ptr<document::CPageListPart> SeedScenes() {
  // The pieces must keep their lengths, as a reader finds the next piece only by them. Some give
  // the size of their data, such as 3 before "abc" and 2 before "xy". Others do not: 38 bytes
  // stand behind the 20, and the 104 bytes behind the 3 are the same form that the foreign groups
  // use.
  const std::string body =
      Le32(0x1000) + Le32(20) + std::string(38, 'a') + Le32(0x1070) + Le32(0) +
      std::string(28, 'b') + Le32(0xC0001150) + Le32(3) + std::string(104, 'f') + Le32(0xC0001151) +
      Le32(0xC0001F01) + Le32(0) + Record(0x1001, "abc") + Le32(0xC0001F01) + Le32(0x80000346) +
      Le32(2) + "xy" + Le32(0xC0000094) + Le32(0xC000103C) + Le32(0x103C) + Le32(3) + "pqr" +
      Le32(0xC0000095) + Le32(0x8000008A) + Le32(7) + Record(5, "r") + Le32(0x8000008B);
  // A symbol list between its opening token 0x80000046 and its end token 0x80000047. The first
  // object has the number 2, and the last group has -2 and no body between its class tokens, which
  // makes it the back reference.
  const std::string symbols = Le32(0x80000046) + Scene(body, 2, 0x88000090) +
                              Scene(Record(0x1000, std::string(21, 'c')), 0, 0x88000092) +
                              Le32(0xC0000050) + Le32(uint32_t(-2)) + Le32(0x88000090) +
                              Le32(foundation::MakeHandlerKey(1, 27)) + Le32(0x88000091) +
                              Le32(0xC0000051) + Le32(0x80000047);
  const std::string form = streamkit::FormOf(symbols);
  // The layer is filled by the program's own symbol list reader, so the scenes enter the drawing
  // just as they would from a file. If a step fails, the layer keeps what was read up to then and
  // the page is still made.
  auto layer = std::make_unique<document::CLayer>();
  HGLOBAL block = BlockOf(form);
  if (block) {
    {
      // The inner scope ends the stream before its memory block is freed.
      stream::CDrawingStream stream(0, stream::STREAMFLAG_MEMORY_ARG, nullptr, 0, 0);
      uint32_t isList = 0, id = 0, token = 0;
      // The comma expression drops the result of AscendChunk, so only the other three steps
      // decide. ReadToken then uses up the list's opening token, as ReadSymbolList is called with
      // the stream behind it.
      if (stream.OpenForRead(nullptr, block) && (stream.AscendChunk(0), true) &&
          stream.DescendChunk(isList, id) == 1 && stream::ReadToken(stream, token))
        (void)document::ReadSymbolList(stream, layer->Symbols());
      stream.Close(0, nullptr);
    }
    GlobalFree(block);
  }
  auto page = std::make_unique<document::CPage>();
  (void)page->AppendLayer(std::move(layer));
  auto part = std::make_unique<document::CPageListPart>();
  part->Props().SetProperty(document::PROP_PAGELIST_ROLE, int16_t(document::PAGELIST_PAGES));
  (void)part->AppendPage(std::move(page));
  return part;
}

}  // namespace

// The four entries use four colour models: RGB and HLS without names in the first palette, CMYK
// and spot with names in the second.
std::unique_ptr<nativefile::CPalettePart> SeedPalettes() {
  auto part = std::make_unique<nativefile::CPalettePart>();
  auto plain = std::make_unique<imaging::PaletteRecord>("Plain");
  (void)plain->AppendEntry({graphics::MakeRgbColor(1, 2, 3), ""});
  (void)plain->AppendEntry({graphics::MakeHlsColor(300, 40, 60), ""});
  auto named = std::make_unique<imaging::PaletteRecord>("Named");
  (void)named->AppendEntry({graphics::MakeCmykColor(0, 10, 20, 30), "Ochre"});
  (void)named->AppendEntry({graphics::MakeSpotColor(graphics::COLORMODEL_SPOT, 4, 80), "Spot"});
  named->SetAttributeWord(1, 2);
  (void)part->AppendPalette(std::move(plain));
  (void)part->AppendPalette(std::move(named));
  // Set after both palettes are in the part, so that the number refers to one that is there.
  part->SetCurrentPalette(1);
  return part;
}

// Makes a DIB without given pixels or colours and paints one corner of it. The halves are whole
// numbers, so 10 by 7 pixels get a rectangle of 5 by 3. An empty reference comes back when the
// image cannot be made.
graphics::ImageRef SeedImage(int32_t w, int32_t h, uint16_t bits) {
  auto dib = std::make_unique<imaging::DibImage>();
  if (!imaging::InitDibImage(w, h, bits, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *dib)) return {};
  dib->FillRect({0, 0, w / 2, h / 2}, graphics::MakeRgbColor(200, 30, 60));
  return graphics::ImageRef(graphics::IMAGEKIND_DIB, std::move(dib));
}

std::unique_ptr<nativefile::CThumbnailPart> SeedThumbnails() {
  auto part = std::make_unique<nativefile::CThumbnailPart>();
  // Three places and one image: the other two stay empty, so the part is written with gaps.
  if (part->SetCount(3)) part->SetImage(0, SeedImage(10, 7, 24));
  return part;
}

std::unique_ptr<nativefile::CNamedChunkObject> SeedMultimediaTable() {
  auto part = std::make_unique<nativefile::CNamedChunkObject>();
  // The part gets an index as well as an image, so a reader has to bring back both. The 8-bit
  // image is made without a colour table of its own.
  part->SetIndex(7);
  part->SetImage(SeedImage(6, 5, 8));
  return part;
}

// Items of the three kinds, read from their tokens as a file holds them.
std::unique_ptr<nativefile::CSettingsListPart> SeedItemList() {
  // Each item is written as tokens into a memory stream and then read from it by the class for its
  // kind. A kind that fails on the way is left out, and the part is built from the others.
  auto part = std::make_unique<nativefile::CSettingsListPart>();
  for (uint16_t kind = 1; kind <= 3; ++kind) {
    stream::CDrawingStream stream(stream::BLOCKMETHOD_STORED, stream::STREAMFLAG_MEMORY_ARG,
                                  nullptr, 0, stream::FORMAT_VERSION_41);
    if (!stream.OpenForWrite(nullptr)) continue;
    uint32_t isList = 0, id = mmioFOURCC('i', 't', 'e', 'm');
    // Six bytes with the closing zero. They go into record 41, 42 or 43 according to the kind, and
    // the first two of them again into record 50, which lies inside a group of its own before the
    // item's end token.
    const uint8_t text[] = {'g', 'u', 'i', 'd', 'e', 0};
    (void)stream.DescendChunk(isList, id);
    (void)stream::WriteRecord(stream, 40 + kind, text, sizeof text);
    (void)stream::WriteToken(stream, 0x80000300);
    (void)stream::WriteRecord(stream, 50, text, 2);
    (void)stream::WriteToken(stream, 0x80000301);
    (void)stream::WriteToken(stream, nativefile::TOKEN_ITEM_END);
    (void)stream.AscendChunk(0);
    HGLOBAL block = 0;
    // Closing with these arguments hands out the finished block, which has to be freed at the end
    // of the round.
    if (!stream.Close(1, &block)) continue;
    stream::CDrawingStream reading(0, stream::STREAMFLAG_MEMORY_ARG, nullptr, 0, 0);
    if (reading.OpenForRead(nullptr, block)) {
      reading.AscendChunk(0);
      // The writing above passed this variable by reference too, so it is cleared before it is
      // used for reading.
      isList = 0;
      std::unique_ptr<nativefile::CListItem> item = nativefile::CreateListItem(kind);
      if (reading.DescendChunk(isList, id) == 1 && item && item->Read(reading))
        (void)part->PutItem(std::move(item));
      // The stream object lives until the end of the round, longer than the block, so it must be
      // closed before the block is freed.
      reading.Close(0, nullptr);
    }
    GlobalFree(block);
  }
  // The drawing's custom units: two of them in the unit list item.
  auto units = std::make_unique<nativefile::CUnitListRecord>();
  for (const char* name : {"cubits", "spans"}) {
    foundation::UnitDef unit;
    unit.name = name;
    // The first letter tells the two units apart: cubits get 0.5 and spans 2.25. The abbreviations
    // are the first two letters, "cu" and "sp".
    unit.firstFactor = name[0] == 'c' ? 0.5 : 2.25;
    unit.abbreviation = std::string(name, 2);
    unit.decimals = 3;
    unit.flags = 0xE1;
    (void)units->Units().Add(unit);
  }
  (void)part->PutItem(std::move(units));
  return part;
}

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  // Must exist before the parts and symbols are made, and outlives all the drawings below, as it
  // is declared first.
  CInputRegistry registry;
  // Writes a drawing with the given block method and keeps the result as a seed. A drawing that
  // cannot be written adds nothing, so later code may not assume that a seed is there.
  const auto add = [&](const char* name, const document::CDrawing& drawing, uint16_t method) {
    HGLOBAL block = 0;
    if (!nativefile::WriteDrawingFile(
            drawing, 0, nullptr, uint32_t{method} << 16 | stream::STREAMFLAG_MEMORY_ARG, &block)) {
      return;
    }
    seeds.push_back({name, FormBytesOf(block)});
    GlobalFree(block);
  };
  document::CDrawing empty;
  add("empty", empty, stream::BLOCKMETHOD_LZW11);
  document::CDrawing drawing;
  drawing.Props().SetProperty(document::PROP_FORMAT_VERSION, stream::FORMAT_VERSION_41);
  (void)document::SetPropertyNumberByName("Revision", 3, drawing.Props());
  (void)drawing.AppendPart(SeedPageList(document::PAGELIST_PAGES, 3));
  auto raw = std::make_unique<document::CDocumentPart>(document::PARTKIND_RAW);
  raw->SetChunkId(mmioFOURCC('a', 'b', 'c', 'd'));
  const char chunk[] = "one1\x03\0\0\0xyz";
  // The text has 11 characters and the literal's own zero makes 12: a 4-byte name, the size 3,
  // three bytes and one for padding. The zero pushed after it makes the raw data 13 bytes, an odd
  // length.
  raw->RawData().assign(chunk, chunk + 12);
  raw->RawData().push_back(0);
  (void)drawing.AppendPart(std::move(raw));
  (void)drawing.AppendPart(SeedPageList(document::PAGELIST_MASTER, 1));
  // One drawing goes out with four block methods, so these seeds differ only in how the blocks are
  // packed.
  add("pages-lzw11", drawing, stream::BLOCKMETHOD_LZW11);
  add("pages-lzw12", drawing, stream::BLOCKMETHOD_LZW12);
  add("pages-stored", drawing, stream::BLOCKMETHOD_STORED);
  add("pages-runlength", drawing, stream::BLOCKMETHOD_RUNLENGTH);
  // The version is changed on the same drawing, so this has to come after the seeds of the newer
  // version.
  drawing.Props().SetProperty(document::PROP_FORMAT_VERSION, stream::FORMAT_VERSION_40);
  add("pages-version40", drawing, stream::BLOCKMETHOD_LZW11);

  document::CDrawing symbols;
  symbols.Props().SetProperty(document::PROP_FORMAT_VERSION, stream::FORMAT_VERSION_41);
  (void)symbols.AppendPart(SeedSymbols());
  add("symbols-lzw11", symbols, stream::BLOCKMETHOD_LZW11);
  add("symbols-stored", symbols, stream::BLOCKMETHOD_STORED);
  // The last seed is the stored one only if its writing succeeded, so the name is checked first.
  // The renaming works on a copy, and the original seed stays.
  if (!seeds.empty() && seeds.back().name == std::string("symbols-stored")) {
    // An unknown symbol class and an unknown shape class, kept raw.
    std::string raw = RenameFirstClass(seeds.back().bytes, 0x8000005C, 0x800000EE);
    // Applied to the result of the first renaming, so that one seed has both unknown classes.
    raw = RenameFirstClass(raw, 0x8000007C, 0x80000098);
    seeds.push_back({"unknown-classes-stored", raw});
  }
  symbols.Props().SetProperty(document::PROP_FORMAT_VERSION, stream::FORMAT_VERSION_40);
  add("symbols-version40", symbols, stream::BLOCKMETHOD_LZW11);

  document::CDrawing foreign;
  foreign.Props().SetProperty(document::PROP_FORMAT_VERSION, stream::FORMAT_VERSION_41);
  (void)foreign.AppendPart(SeedForeignGroups());
  // Only the stored form is made here, so the foreign groups and their decoy tokens stand in the
  // seed as plain bytes.
  add("foreign-groups-stored", foreign, stream::BLOCKMETHOD_STORED);

  document::CDrawing parts;
  parts.Props().SetProperty(document::PROP_FORMAT_VERSION, stream::FORMAT_VERSION_41);
  (void)parts.AppendPart(SeedPalettes());
  (void)parts.AppendPart(SeedThumbnails());
  (void)parts.AppendPart(SeedMultimediaTable());
  (void)parts.AppendPart(SeedItemList());
  // The four parts share one drawing, so a reader that stops at the wrong place in one of them
  // also loses those behind it.
  add("parts-stored", parts, stream::BLOCKMETHOD_STORED);
  add("parts-lzw11", parts, stream::BLOCKMETHOD_LZW11);
  // The view's marks: guides of both kinds and saved points in items 1 and 2.
  document::CDrawing marked;
  marked.Props().SetProperty(document::PROP_FORMAT_VERSION, stream::FORMAT_VERSION_41);
  graphics::CMarkList guides, points;
  // The second point's first coordinate is 15 below the largest 32-bit value, so arithmetic on it
  // soon overflows; the others are ordinary positions, negative ones included.
  const geometry::PointL at[3] = {{1200, -400}, {0x7FFFFFF0, 25400}, {-3, 9}};
  (void)guides.InsertAfter(-1, graphics::MARKGLYPH_GUIDE_H, &at[0], 1);
  (void)guides.InsertAfter(0, graphics::MARKGLYPH_GUIDE_V, &at[1], 1);
  (void)points.InsertAfter(-1, document::kSnapPointMark, &at[2], 1);
  if (nativefile::StoreViewMarks(marked, guides, points)) {
    add("viewmarks-stored", marked, stream::BLOCKMETHOD_STORED);
    add("viewmarks-lzw11", marked, stream::BLOCKMETHOD_LZW11);
  }
  // The clipboard form: the form holds a symbol list chunk and no parts.
  const std::unique_ptr<document::CPageListPart> seeded = SeedSymbols();
  // A second, separate set of the symbols, since the first one was moved into the drawing above.
  // The list is a reference into this part, which therefore has to live to the end of the block.
  if (seeded && seeded->PageAt(0) && seeded->PageAt(0)->LayerAt(0)) {
    const auto& list = seeded->PageAt(0)->LayerAt(0)->Symbols();
    if (HGLOBAL block = nativefile::WriteClipboardDrawing(list)) {
      seeds.push_back({"clipboard-symbols", FormBytesOf(block)});
      GlobalFree(block);
    }
    // Done whether or not the clipboard form could be written, and while the part that holds the
    // list is still alive.
    std::set<const document::CSymbol*> seen;
    fuzzteardown::UnlinkList(&list, seen);
  }
  document::CDrawing scenes;
  scenes.Props().SetProperty(document::PROP_FORMAT_VERSION, stream::FORMAT_VERSION_41);
  (void)scenes.AppendPart(SeedScenes());
  // The compressed and the stored seed hold the same scenes; in the stored one the tokens can be
  // changed byte by byte.
  add("scenes-lzw11", scenes, stream::BLOCKMETHOD_LZW11);
  add("scenes-stored", scenes, stream::BLOCKMETHOD_STORED);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
