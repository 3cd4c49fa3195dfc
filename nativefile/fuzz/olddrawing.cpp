// The older drawing reader over a memory block and over a file: the first byte of the input
// picks the source, the rest is the drawing data (a memory block gets the 9-byte header of
// the clipboard's data in front of it). What reads must give a page list whose pages all
// have a layer.
#include "nativefile/olddrawing.h"

#include <cstring>
#include <memory>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/drawing.h"
#include "document/textsymbol.h"
#include "foundation/taskregistry.h"
#include "nativefile/elementconvert.h"
#include "nativefile/itemsymbols.h"
#include "nativefile/tests/oldfixtures.h"
#include "win/windows.h"

namespace {

// Keeps a task registry for as long as the object lives. Run declares it first, so it is destroyed
// last, after the drawing that was read under it.
class CInputRegistry {
 public:
  CInputRegistry() { foundation::CreateTaskRegistry(m_registry); }
  ~CInputRegistry() { foundation::DestroyTaskRegistry(m_registry); }
  CInputRegistry(const CInputRegistry&) = delete;
  CInputRegistry& operator=(const CInputRegistry&) = delete;

 private:
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

void Check(const document::CDrawing& drawing, int16_t ok) {
  const auto* list = document::FindPageList(drawing, document::PAGELIST_PAGES);
  // Success and the presence of a page list must agree both ways: a refused input may not leave a
  // page list behind, and an accepted one must have it.
  FUZZ_CHECK((ok != 0) == (list != nullptr));
  if (!list) return;
  FUZZ_CHECK(list->PageCount() >= 1 && list->PageCount() <= uint32_t(document::kMaxImportPages));
  for (uint32_t p = 0; p < list->PageCount(); ++p) {
    const document::CPage* page = list->PageAt(p);
    FUZZ_CHECK(page->LayerCount() >= 1);
    // Texts are laid out as they are measured: on lines, or along their path.
    for (uint32_t l = 0; l < page->LayerCount(); ++l) {
      const auto& symbols = page->LayerAt(l)->Symbols();
      // Every symbol measures under its transform (texts as they are laid out).
      for (auto at = symbols.GetHeadPosition(); at; at = symbols.Next(at))
        (void)symbols.GetAt(at)->GetBounds();
    }
  }
}

// Dimension lines get their labels through the registry's formatter.
int16_t FormatValue(BOOL, double, void*, int16_t type, int16_t factor, int32_t value,
                    std::string* out) {
  *out = std::to_string(type) + " " + std::to_string(factor) + " " + std::to_string(value);
  // The label is the three numbers with spaces, such as "1 2 300", so it depends only on the
  // arguments and the same input gives the same text.
  return 1;
}

void Run(const uint8_t* data, size_t size) {
  CInputRegistry registry;
  // The formatter is registered again for each input, since the registry it goes into is new each
  // time, and before the read that may ask for it.
  foundation::RegisterHandlerAs<nativefile::DimensionValueFormatter>(nativefile::kDimensionValueKey,
                                                                     &FormatValue);
  fuzzkit::Input in(data, size);
  const bool fromFile = in.Bool();
  const std::string_view body = in.Rest();
  document::CDrawing drawing;
  int16_t ok;
  if (fromFile) {
    // The path under drive_c and the name C:\OLD.DRW given to the reader mean the same file. It is
    // written in binary mode and closed before the read, so that the reader finds all of its
    // bytes.
    const std::string path = fuzzkit::Home() + "/drive_c/OLD.DRW";
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) return;
    std::fwrite(body.data(), 1, body.size(), f);
    std::fclose(f);
    ok = nativefile::ReadOldDrawingFile(drawing, "C:\\OLD.DRW", 0);
    // Removed before the result is checked, so the next input starts without the file and Check
    // works on a drawing whose source is gone.
    std::remove(path.c_str());
  } else {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(9 + body.size()));
    if (!block) return;
    auto* p = static_cast<uint8_t*>(GlobalLock(block));
    // The memory comes uninitialised, so the header is cleared first. Then bytes 1 to 4 take the
    // length of the data, and byte 0 and bytes 5 to 8 stay zero. For 300 bytes of data the block
    // has 309 and the length field holds 300.
    std::memset(p, 0, 9);
    const uint32_t length = uint32_t(body.size());
    std::memcpy(p + 1, &length, 4);
    // An empty body may have a null data pointer, which must not be passed to memcpy even for zero
    // bytes.
    if (!body.empty()) std::memcpy(p + 9, body.data(), body.size());
    GlobalUnlock(block);
    // An empty name with a block selects the memory source, while the branch above passes a name
    // and no block.
    ok = nativefile::ReadOldDrawingFile(drawing, "", block);
    GlobalFree(block);
  }
  Check(drawing, ok);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  using nativefile::test::COldDrawingBytes;
  using nativefile::test::Element;
  using nativefile::test::Pack;
  // Adds each drawing twice, with a leading 0 for the block and 1 for the file, which is the byte
  // that Run reads first. The 9-byte header is not part of the seed, as Run makes it.
  auto add = [&](const std::string& name, const COldDrawingBytes& d) {
    for (uint8_t source : {0, 1}) {
      fuzzkit::Writer w;
      w.U8(source);
      w.Bytes(d.Get());
      seeds.push_back({name + (source ? "-file" : "-block"), w.Str()});
    }
  };
  add("empty", COldDrawingBytes(2).End());
  // Version 2 drawings wrap each record's data with Pack. The version 1 drawing further down
  // passes its data as they are.
  COldDrawingBytes pages(2);
  pages.Record(25, Pack({0xE8, 0x03}))
      .Record(27, Pack({0xE8, 0x03, 0xE8, 0x03, 0, 0, 0, 0, 0, 0, 0, 0}))
      .Record(1, Pack({1, 2, 3, 0}))
      .Record(5, Pack({1, 0, 0, 0}))
      .Record(9, Pack({0, 0, 255, 0}))
      .Record(23, Pack({'L', 'a', 'y'}));
  nativefile::test::Bytes rect = Element(10, 100, 100, 1300, 200);
  rect[43] = 200;
  rect[45] = 100;
  rect[34] = 64;
  pages.Record(7, Pack(rect));
  nativefile::test::Bytes group = Element(2, 0, 0, 50, 50);
  // Two members follow, written by the loop below as ordinary element records. The count here and
  // the loop's limit must be changed together.
  group[38] = 2;
  pages.Record(7, Pack(group));
  for (int i = 0; i < 2; ++i) {
    pages.Record(7, Pack(Element(8, 0, 0, 50, 50)));
    // Six 16-bit words, low byte first, which make the three points (0, 0), (50, 50) and (25, 50).
    // The record belongs to the element written just before it.
    pages.Record(3, Pack({0, 0, 0, 0, 50, 0, 50, 0, 25, 0, 50, 0}));
  }
  nativefile::test::Bytes text = Element(5, 0, 0, 40, 12);
  text[39] = 12;
  pages.Record(7, Pack(text)).Record(4, Pack({'T', 'e', 'x', 't'}));
  nativefile::test::Bytes font(51, 0);
  // Five bytes without a terminator are enough, as the 51-byte record is filled with zeros. The
  // same font is used again in the run texts.
  std::memcpy(font.data() + 19, "Arial", 5);
  pages.Record(21, Pack(font)).Record(18, Pack({'n', 'o', 't', 'e'})).End();
  add("pages", pages);
  COldDrawingBytes one(1);
  one.Record(1, {1, 2, 3, 0}, true).Record(7, Element(3, 0, 0, 10, 10)).End();
  add("version1", one);
  // Three-point curves, a raster with its DIB, and compounds with a tile over a pattern.
  COldDrawingBytes more(2);
  // Both curve kinds share one layout, so one set of words serves for the two.
  for (uint8_t kind : {15, 18}) {
    nativefile::test::Bytes curve = Element(kind, 0, 0, 200, 50);
    curve[43] = 100;
    curve[45] = 50;
    curve[47] = 200;
    more.Record(7, Pack(curve));
  }
  more.Record(7, Pack(Element(22, 0, 0, 19, 9)));
  // A 52-byte DIB of 2 by 1 pixels at one bit: the 40-byte header, two colours of 4 bytes (black,
  // then white), and one row padded to 4 bytes. In 0x40 the first pixel's bit is 0 and the
  // second's is 1, so the row is black, white.
  more.Record(6, Pack({40, 0, 0, 0, 2, 0, 0, 0, 1,   0,   0,   0, 1,    0, 1, 0, 0, 0,
                       0,  0, 0, 0, 0, 0, 0, 0, 0,   0,   0,   0, 0,    0, 0, 0, 0, 0,
                       0,  0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0x40, 0, 0, 0}));
  // A compound's parts are not nested in its record: they follow it as element records of their
  // own, the member first and the tile after it. Another order would make a different drawing.
  for (uint8_t kind : {27, 28}) {
    nativefile::test::Bytes compound = Element(kind, 0, 0, 100, 100);
    compound[34] = kind == 27 ? 64 : 0x85;
    compound[43] = 1;
    more.Record(7, Pack(compound));
    nativefile::test::Bytes member = Element(10, 0, 0, 100, 100);
    member[43] = 100;
    member[45] = 100;
    more.Record(7, Pack(member));
    nativefile::test::Bytes tile = Element(3, 10, 10, 30, 30);
    tile[2] = tile[4] = 10;
    tile[43] = tile[45] = 20;
    more.Record(7, Pack(tile));
  }
  add("curves-raster-tiles", more.End());
  // Rasters of rows (an odd row length) and of bands, with colour tables and an object text.
  COldDrawingBytes rasters(2);
  nativefile::test::Bytes raster = Element(22, 0, 0, 19, 9);
  raster[nativefile::OLDOBJ_WIDTH] = 4;
  raster[nativefile::OLDOBJ_HEIGHT] = 2;
  raster[nativefile::OLDOBJ_PLANES] = 1;
  raster[nativefile::OLDOBJ_BITS] = 4;
  // Four pixels of 4 bits need 2 bytes, but the rows are 3 bytes long, so a reader has to step by
  // the stored length. Two rows of 3 make the 6 bytes of the row record, and 64 bytes of colours
  // make 16 entries of 4.
  raster[nativefile::OLDOBJ_ROW_LENGTH] = 3;
  rasters.Record(7, Pack(raster))
      .Record(nativefile::OLDSUB_COLORS, Pack(nativefile::test::Bytes(64, 0x33)))
      .Record(nativefile::OLDSUB_RASTER_ROWS, Pack({0x12, 0x34, 0x56, 0x78, 0x9A, 0xBC}))
      .Record(nativefile::OLDSUB_RASTER_COLORS, Pack({0, 0, 0, 0, 255, 255, 255, 0}));
  // The same element is used again for the band form, with one bit a pixel and rows of 2 bytes.
  // Each band has four words in front of its row, and the second of these goes 0, 1 over the two
  // rows.
  raster[nativefile::OLDOBJ_BITS] = 1;
  raster[nativefile::OLDOBJ_ROW_LENGTH] = 2;
  rasters.Record(7, Pack(raster))
      .Record(nativefile::OLDSUB_RASTER_BAND, Pack({0, 0, 0, 0, 0, 0, 1, 0, 0xA0, 0}))
      .Record(nativefile::OLDSUB_RASTER_BAND, Pack({0, 0, 1, 0, 0, 0, 1, 0, 0x50, 0}))
      .Record(nativefile::OLDSUB_RASTER_COLORS_B, Pack({1, 2, 3, 0, 4, 5, 6, 0, 7, 8, 9, 0}));
  nativefile::test::Bytes named = Element(5, 0, 0, 40, 12);
  named[37] = 3;
  named[nativefile::OLDOBJ_TEXT_HEIGHT] = 14;
  rasters.Record(7, Pack(named)).Record(nativefile::OLDSUB_OBJECT_TEXT, Pack({'A', 'b', 'c', 'd'}));
  add("rasters", rasters.End());
  // Texts of several runs: kind 25 whose first line lists an element (and a table tail), and
  // kind 29 along a path and without one.
  using nativefile::test::RunCharacters;
  using nativefile::test::RunColor;
  using nativefile::test::RunFont;
  using nativefile::test::RunItem;
  // Joins the items of one text line into a single byte string, in the order given. An empty list
  // gives an empty string.
  auto join = [](std::initializer_list<nativefile::test::Bytes> parts) {
    nativefile::test::Bytes b;
    for (const auto& p : parts) b.insert(b.end(), p.begin(), p.end());
    return b;
  };
  COldDrawingBytes runs(2);
  runs.Record(21, Pack(font));
  nativefile::test::Bytes runText = Element(25, 0, 0, 300, 100);
  runText[39] = 12;
  const nativefile::test::Bytes first =
      join({RunItem(13, {1, 0, 0, 0}), RunFont(0, 1, 20), RunColor(0xFF), RunCharacters("Red"),
            RunItem(12, {0, 0}), RunItem(3, {}), RunCharacters("Next")});
  const nativefile::test::Bytes second =
      join({RunItem(10, {}), RunItem(8, {}), RunItem(16, {3, 0}), RunCharacters("Plain\x01")});
  runs.Record(7, Pack(runText));
  // The table is built from the same two lines that follow as records 34, in the same order. If a
  // line is changed in one place only, the table no longer describes what follows it.
  runs.Record(31, Pack(nativefile::test::RunTable({first, second})));
  runs.Record(34, Pack(first)).Record(34, Pack(second));
  runs.Record(35, Pack({2, 0, 1, 0, 7, 7, 1, 2}));
  // The text element of the pages drawing is used again with another string. It comes after the
  // runs, as the element that the first line lists.
  runs.Record(7, Pack(text)).Record(4, Pack({'I', 'n'}));
  nativefile::test::Bytes alongPath = Element(29, 0, 0, 300, 100);
  alongPath[39] = 12;
  alongPath[36] = 1;
  // The path is six words, the points (0, 0), (100, 0) and (100, 100). The next call passes the
  // same element without a path.
  nativefile::test::AddRunText(runs, alongPath, {second},
                               {0, 0, 0, 0, 100, 0, 0, 0, 100, 0, 100, 0});
  nativefile::test::AddRunText(runs, alongPath, {second});
  add("run-texts", runs.End());
  // Elements with names, turns, growth and translations, line ends, pens, a gradient of the
  // import's table, a dimension line and a raster showing part of itself.
  auto put = [](nativefile::test::Bytes& e, size_t at, std::initializer_list<int16_t> words) {
    for (int16_t w : words) {
      std::memcpy(e.data() + at, &w, 2);
      at += 2;
    }
  };
  COldDrawingBytes attributes(2);
  attributes.Record(30, Pack({1, 1, 30, 70, 0x84, 0x03}));
  nativefile::test::Bytes turned = Element(10, 10, 10, 110, 60);
  put(turned, 2, {10, 10});
  // The same size as the element's corners give: 110 - 10 = 100 and 60 - 10 = 50.
  put(turned, 43, {100, 50});
  put(turned, nativefile::EREC_ROTATION, {300, 20, -10});
  put(turned, nativefile::EREC_OFFSET_X, {5, -5});
  turned[34] = 0x41;
  turned[1] = 0x0A;
  put(turned, document::REC_PEN_WIDTH, {6});
  attributes.Record(7, Pack(turned)).Record(nativefile::OLDSUB_TEXT, Pack({'N', 'a', 'm', 'e'}));
  nativefile::test::Bytes line = Element(6, 0, 0, 400, 100);
  put(line, 34, {400, 100});
  line[nativefile::EREC_DIMENSION_STYLE] = 3;
  put(line, nativefile::EREC_DIMENSION_WORD, {7});
  line[nativefile::EREC_LINE_ENDS] = 0x1E;
  line[nativefile::EREC_JOIN_CAP] = 0x21;
  attributes.Record(7, Pack(line));
  nativefile::test::Bytes part = Element(22, 0, 0, 19, 9);
  put(part, nativefile::EREC_SOURCE_RECT, {0, 0, 0, 0});
  put(part, nativefile::EREC_GROW_X, {10, 10});
  part[1] = 0x80;
  attributes.Record(7, Pack(part));
  // The same 2 by 1 DIB as in the curves drawing, here behind a raster element that has a source
  // rectangle and growth words.
  attributes.Record(6, Pack({40, 0, 0, 0, 2, 0, 0, 0, 1,   0,   0,   0, 1,    0, 1, 0, 0, 0,
                             0,  0, 0, 0, 0, 0, 0, 0, 0,   0,   0,   0, 0,    0, 0, 0, 0, 0,
                             0,  0, 0, 0, 0, 0, 0, 0, 255, 255, 255, 0, 0x40, 0, 0, 0}));
  nativefile::test::Bytes lines = Element(5, 0, 0, 100, 40);
  lines[39] = 12;
  put(lines, nativefile::EREC_TEXT_SPACING, {4});
  put(lines, nativefile::EREC_ANCHOR_X, {3, 3});
  // The string has a bare line feed and a carriage return with line feed, so both forms of line
  // break are read.
  attributes.Record(7, Pack(lines)).Record(4, Pack({'A', '\n', 'B', '\r', '\n', 'C'}));
  add("attributes", attributes.End());
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
