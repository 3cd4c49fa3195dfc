// The Windows metafile translator: placeable files read into picture symbols at the size
// their header gives, the files it refuses with their messages, and a page exported as a
// placeable metafile that an outside reader draws as the screen does.
#include "translate/metafiletranslator.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/metafiledata.h"
#include "document/olesymbol.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/tests/enginesession.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "translate/tests/translatefixtures.h"

namespace translate {
namespace {

using graphics::MakeRgbColor;

// The braces build the string from two characters, not from a C string, so zero bytes stay in it:
// 0x300 gives the bytes 00 03.
std::string Le16(uint16_t v) {
  return {char(v & 0xFF), char(v >> 8)};
}
// The low word goes first, as the file format has it: 0x9AC6CDD7 is written as D7 CD C6 9A.
std::string Le32(uint32_t v) {
  return Le16(uint16_t(v)) + Le16(uint16_t(v >> 16));
}

// The smallest metafile: its 18-byte header and the end record.
std::string PlainMetafile() {
  // Sizes are in 16-bit words: the header takes 9 and the end record 3, so the file states 12 and
  // is 24 bytes long. The largest record is the end record itself, hence the second 3. The last
  // six bytes are that record, its size and the function number 0.
  return Le16(1) + Le16(9) + Le16(0x300) + Le32(12) + Le16(0) + Le32(3) + Le16(0) + Le32(3) +
         Le16(0);
}
// Puts the 22-byte placeable header before the plain metafile. Negative arguments pass through
// uint16_t, so -5 units to the inch is stored as FB FF. The last header word, the checksum, is
// zero whatever the bounds are, and the tests here expect such files to import.
std::string Placeable(int16_t l, int16_t t, int16_t r, int16_t b, int16_t inch) {
  return Le32(0x9AC6CDD7) + Le16(0) + Le16(uint16_t(l)) + Le16(uint16_t(t)) + Le16(uint16_t(r)) +
         Le16(uint16_t(b)) + Le16(uint16_t(inch)) + Le32(0) + Le16(0) + PlainMetafile();
}

// A global because the message upcall is a plain function pointer with nowhere to carry the
// fixture. SetUp empties it, and a test that provokes several messages has to empty it between
// them.
std::vector<std::string> g_messages;
// Takes the place of the message box: it keeps a copy of the text and returns 1, the value of
// IDOK, so no test waits for a user.
int16_t KeepMessage(const char* text, int16_t, uint16_t, HWND) {
  g_messages.push_back(text);
  return 1;
}

// Runs each test in an engine session with the message box diverted to g_messages, and offers one
// translator entry for import and export.
class MetafileTranslator : public graphics::test::EngineTest {
 protected:
  // The engine session is set up before anything else here uses it. SetUpcalls hands back the
  // table it replaces, which has to be kept for TearDown. The new table is zeroed apart from the
  // message box.
  void SetUp() override {
    EngineTest::SetUp();
    foundation::SetMessageModule(platform_ThisModule());
    g_messages.clear();
    foundation::Upcalls calls{};
    calls.messageBox = &KeepMessage;
    m_calls = foundation::SetUpcalls(calls);
  }
  // Puts the former table back, so that later tests do not go on collecting their messages in
  // g_messages.
  void TearDown() override { foundation::SetUpcalls(m_calls); }
  // The file is written through its host path and read through its drive path; both name the same
  // file. Each call overwrites IN.WMF, so a test may import several files in turn. A refused file
  // gives a null page.
  std::unique_ptr<document::CPage> ImportBytes(const std::string& bytes) {
    const std::string path = testkit::DriveC("IN.WMF");
    testkit::WriteHostFile(path, bytes);
    return m_entry.Import("C:\\IN.WMF");
  }

  foundation::Upcalls m_calls{};
  // Both flags are needed, since the tests import and export through this one entry.
  CMetafileTranslator m_entry{"Microsoft Windows Metafile (onx)", "WMF",
                              TRANSLATOR_IMPORTS | TRANSLATOR_EXPORTS};
};

// The right and bottom edges count as part of the picture: 0 to 1439 is 1440 units, one inch at
// 1440 to the inch, and 0 to 719 is half an inch. The extents are hundredths of a millimetre, 2540
// by 1270, and the frame thousandths, 25400 by 12700.
TEST_F(MetafileTranslator, APlaceableFileBecomesAPictureOfItsHeadersSize) {
  std::unique_ptr<document::CPage> page = ImportBytes(Placeable(0, 0, 1439, 719, 1440));
  ASSERT_TRUE(page);
  ASSERT_EQ(page->LayerCount(), 1u);
  const auto& symbols = page->LayerAt(0)->Symbols();
  ASSERT_EQ(symbols.GetCount(), 1u);
  const document::CSymbol* s =
      document::SharedList<document::CSymbol>::GetAt(symbols.GetHeadPosition());
  ASSERT_TRUE(s);
  EXPECT_EQ(s->Type(), document::SYMTYPE_OLE);
  // The cast gives null if the symbol holds another kind of picture, which the assertion below
  // turns into a failure instead of a crash.
  const auto* data = dynamic_cast<const document::CMetafileData*>(document::GetPictureOfSymbol(s));
  ASSERT_TRUE(data);
  EXPECT_EQ(data->mappingMode, MM_ANISOTROPIC);
  EXPECT_EQ(data->xExtent, 2540);
  EXPECT_EQ(data->yExtent, 1270);
  EXPECT_EQ(data->frame, (geometry::BoundsL{0, 0, 25400, 12700}));
  ASSERT_TRUE(data->Bits());
  // The placeable header is not part of the stored bits: 24 bytes remain of the 46 in the file.
  EXPECT_EQ(GlobalSize(data->Bits()), PlainMetafile().size());
  EXPECT_TRUE(g_messages.empty());

  // A picture of less than a hundredth of a millimetre keeps one, so that it still draws.
  page = ImportBytes(Placeable(0, 0, 9, 9, 28000));
  ASSERT_TRUE(page);
  const auto* tiny = dynamic_cast<const document::CMetafileData*>(
      document::GetPictureOfSymbol(document::SharedList<document::CSymbol>::GetAt(
          page->LayerAt(0)->Symbols().GetHeadPosition())));
  ASSERT_TRUE(tiny);
  // Ten units at 28000 to the inch are about 0.91 hundredths of a millimetre, so the extent is
  // held at 1. The frame is ten times finer and needs no such floor: 9.07 becomes 9.
  EXPECT_EQ(tiny->xExtent, 1);
  EXPECT_EQ(tiny->frame, (geometry::BoundsL{0, 0, 9, 9}));
}

// Three kinds of refusal are told apart. A sound metafile without the placeable key gets its own
// message. Files with enough bytes but the wrong content, no units to the inch, negative units, or
// a left edge equal to the right are unrecognized. Files that end too early, such as 30 bytes,
// which is the placeable header and 8 of the 18 header bytes after it, fail in opening.
TEST_F(MetafileTranslator, FilesItCannotTakeAreRefusedWithTheirMessages) {
  const struct {
    std::string bytes;
    const char* message;
  } cases[] = {
      {PlainMetafile(),
       "The Metafile is not a placeable metafile.  Only placeable Metafiles "
       "may be imported."},
      {std::string(40, 'x'), "The Metafile is in an unrecognized format."},
      {Placeable(0, 0, 100, 100, 0), "The Metafile is in an unrecognized format."},
      {Placeable(0, 0, 100, 100, -5), "The Metafile is in an unrecognized format."},
      {Placeable(100, 0, 100, 100, 1440), "The Metafile is in an unrecognized format."},
      {"short", "Error in opening the metafile."},
      {Placeable(0, 0, 10, 10, 1440).substr(0, 30), "Error in opening the metafile."},
  };
  for (const auto& c : cases) {
    // Emptied for each case, because the comparison below is with the whole list: one message,
    // neither none nor two.
    g_messages.clear();
    EXPECT_FALSE(ImportBytes(c.bytes)) << c.message;
    EXPECT_EQ(g_messages, std::vector<std::string>{c.message});
  }
  // A file that is not there gives nothing and says nothing.
  g_messages.clear();
  EXPECT_FALSE(m_entry.Import("C:\\NOSUCH.WMF"));
  EXPECT_TRUE(g_messages.empty());
}

// The page's master page is drawn behind it in the export, and its symbols count in the
// bounds: the picture is the page as the drawing window shows it.
// A body as read from a file, in a block with room for the end record it may lack.
struct Body {
  std::vector<uint8_t> bytes;
  // The six extra bytes are the size of an end record, three words, and are zero until the check
  // writes to them.
  explicit Body(const std::string& b) : bytes(b.begin(), b.end()) { bytes.resize(b.size() + 6); }
  // States the size without the spare six bytes, so the check sees the body as long as the file
  // had it. The check works in place: after it the tests read the corrected header and the end
  // record from the same bytes.
  uint32_t Check() { return CheckMetafileBody(bytes.data(), uint32_t(bytes.size() - 6)); }
  // The top byte is widened to unsigned before the shift, since 0x80 or more shifted by 24 would
  // not fit an int. The other three bytes cannot reach the sign bit.
  uint32_t Word32(size_t at) const {
    return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 | uint32_t(bytes[at + 3]) << 24;
  }
};

// The 18-byte header stating size words, a rectangle record and what follows.
std::string RectangleBody(uint32_t size, const std::string& tail) {
  // The header is 18 bytes and the rectangle record 14, its 7 words being size, function 0x041B
  // and four coordinates, with bottom and right before top and left. With a six-byte end record as
  // tail the body is 38 bytes, so 19 is the true size in words.
  return Le16(1) + Le16(9) + Le16(0x300) + Le32(size) + Le16(0) + Le32(7) + Le16(0) + Le32(7) +
         Le16(0x041B) + Le16(40) + Le16(30) + Le16(0) + Le16(0) + tail;
}

// Every accepted case comes to 38 bytes, header 18, rectangle 14 and end record 6, whatever the
// header claims. The walk stops at a record that is cut short, here 8 bytes of a stated 18, and at
// one of zero words, which would never move it forward. A body is refused if its header is wrong
// or if not one whole record follows.
TEST_F(MetafileTranslator, ABodyPlaysToItsLastWholeRecord) {
  const std::string end = Le32(3) + Le16(0);
  const struct {
    const char* what;
    std::string body;
    uint32_t plays;  // bytes, 0 refused
  } cases[] = {
      {"whole", RectangleBody(19, end), 38},
      // Sizes other programs write: counting the placeable header, or the records lost.
      {"counts the placeable header", RectangleBody(30, end), 38},
      {"states more than there is", RectangleBody(500, end), 38},
      {"no end record", RectangleBody(19, ""), 38},
      {"cut in the last record", RectangleBody(19, Le32(9) + Le16(0x0325) + Le16(2)), 38},
      {"a record of no words", RectangleBody(19, Le32(0) + Le16(0x0325) + end), 38},
      {"bytes after the end record", RectangleBody(19, end + "junk"), 38},
      {"no whole record", RectangleBody(19, "").substr(0, 24), 0},
      {"header alone", RectangleBody(19, "").substr(0, 18), 0},
      {"no metafile header", std::string(40, 'x'), 0},
      {"a header of other words", Le16(1) + Le16(8) + RectangleBody(19, end).substr(4), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    Body body(c.body);
    // An assertion, not an expectation, because the offsets below are computed from this size.
    ASSERT_EQ(body.Check(), c.plays);
    if (!c.plays) continue;
    // The header states what plays, and the records end with the end record.
    EXPECT_EQ(body.Word32(6), c.plays / 2);
    // The largest record stays the rectangle's 7 words, also in the case where a dropped record
    // claimed 9.
    EXPECT_EQ(body.Word32(12), 7u);
    // The last six bytes are checked as an end record, three words long with function 0. In the
    // cases whose input had none there, the check has written it.
    EXPECT_EQ(body.Word32(c.plays - 6), 3u);
    EXPECT_EQ(body.bytes[c.plays - 2] | body.bytes[c.plays - 1] << 8, 0);
  }
}

TEST_F(MetafileTranslator, ADamagedBodyImportsWhatPlaysOrIsRefused) {
  // Keeps the 22-byte placeable header and drops the plain metafile behind it, so that a damaged
  // body can be put in its place.
  const std::string placeable = Placeable(0, 0, 1440, 720, 1440).substr(0, 22);
  std::unique_ptr<document::CPage> page = ImportBytes(placeable + RectangleBody(500, ""));
  ASSERT_TRUE(page);
  EXPECT_TRUE(g_messages.empty());
  const auto* data = dynamic_cast<const document::CMetafileData*>(
      document::GetPictureOfSymbol(document::SharedList<document::CSymbol>::GetAt(
          page->LayerAt(0)->Symbols().GetHeadPosition())));
  ASSERT_TRUE(data);
  // The file held 32 bytes of body; the added end record makes 38.
  EXPECT_EQ(GlobalSize(data->Bits()), 38u);
  // Playing the bits as a real metafile handle shows that the repaired body is accepted as one.
  // The test owns the handle and deletes it.
  HMETAFILE mf = data->MakeMetafile();
  EXPECT_NE(mf, HMETAFILE(0));
  DeleteMetaFile(mf);

  // Cuts the body after 6 of the rectangle's 14 bytes, which leaves no whole record to play.
  EXPECT_FALSE(ImportBytes(placeable + RectangleBody(19, "").substr(0, 24)));
  EXPECT_EQ(g_messages, std::vector<std::string>{"The Metafile is in an unrecognized format."});
}

// Exports the same page twice, first alone and then with a master page, and compares the two
// headers and file sizes.
TEST_F(MetafileTranslator, ThePagesMasterPageIsExportedBehindIt) {
  // Static, so that the fill outlives the pages whose symbols are given its address.
  static graphics::CSolidLineFill black(MakeRgbColor(0, 0, 0));
  auto pageWithRect = [](const geometry::BoundsL& r) {
    auto page = std::make_unique<document::CPage>();
    auto layer = std::make_unique<document::CLayer>();
    foundation::SharedRef<document::CSymbol> s(
        new document::CGroupSymbol(new document::CRectShape(r)));
    const_cast<document::CSymbol*>(s.Get())->SetAttr1(&black, 0);
    layer->Symbols().InsertSharedInList(nullptr, s.Get());
    // ASSERT_TRUE cannot stand here: it returns without a value, and this lambda returns a page.
    EXPECT_TRUE(page->AppendLayer(std::move(layer)));
    return page;
  };
  std::unique_ptr<document::CPage> master = pageWithRect({2540, 2540, 5080, 5080});
  std::unique_ptr<document::CPage> page = pageWithRect({12700, 12700, 25400, 25400});
  ASSERT_EQ(m_entry.Export("C:\\OWN.WMF", *page, 0, 0), 1);
  page->SetMasterIndex(0);
  // The page is given a plain pointer. The master is declared before the page, so it is destroyed
  // after it.
  page->SetMasterPage(master.get());
  ASSERT_EQ(m_entry.Export("C:\\BOTH.WMF", *page, 0, 0), 1);
  auto header = [](const char* name) {
    const std::string wmf = testkit::ReadHostFile(testkit::DriveC(name));
    PlaceableHeader h{};
    EXPECT_TRUE(ParsePlaceableHeader(reinterpret_cast<const uint8_t*>(wmf.data()),
                                     uint32_t(wmf.size()), h));
    return std::make_pair(h, wmf.size());
  };
  const auto [own, ownSize] = header("OWN.WMF");
  const auto [both, bothSize] = header("BOTH.WMF");
  EXPECT_EQ(own.left, 500);  // thousandths of an inch
  // Shapes are measured at 25400 units to the inch, so the master's edge at 2540 is 100
  // thousandths and the page's own at 12700 is 500. The left and top therefore move out to the
  // master's rectangle.
  EXPECT_EQ(both.left, 100);
  EXPECT_EQ(both.top, 100);
  // The master's rectangle ends at 5080, well inside the page's 25400, so the right edge must not
  // move.
  EXPECT_EQ(both.right, own.right);
  EXPECT_GT(bothSize, ownSize);  // the master's rectangle is in the file too
}

// Exports a filled rectangle, a filled ellipse and an open line, then checks the file three ways:
// its header, its import back into a page, and its picture as drawn by wmf2svg and rsvg-convert
// against the page drawn on screen.
TEST_F(MetafileTranslator, APageExportsAsAPlaceableMetafileThatAnOutsideReaderDraws) {
  static graphics::CSolidLineFill black(MakeRgbColor(0, 0, 0));
  // Colours the reader names exactly (it writes the nearest named colour).
  static graphics::CSolidFill red(MakeRgbColor(255, 0, 0));
  static graphics::CSolidFill yellow(MakeRgbColor(255, 255, 0));
  document::CPage page;
  auto layer = std::make_unique<document::CLayer>();
  // The local reference holds the new symbol until the lambda returns; from then on it is reached
  // through the layer.
  auto add = [&](document::CSymbol* s) {
    foundation::SharedRef<document::CSymbol> held(s);
    layer->Symbols().InsertSharedInList(nullptr, s);
  };
  auto shape = [](document::CShape* sh, const graphics::CLineFill* line,
                  const graphics::CInteriorFill* fill) {
    auto* s = new document::CGroupSymbol(sh);
    s->SetAttr1(line, 0);
    // The open path is given no fill, and attribute 3 is then left unset.
    if (fill) s->SetAttr3(fill, 0);
    return s;
  };
  add(shape(new document::CRectShape({2540, 2540, 20320, 17780}), &black, &red));
  add(shape(new document::CEllipseShape({22860, 2540, 45720, 17780}), &black, &yellow));
  const geometry::PointL line[3] = {{2540, 22860}, {25400, 20320}, {45720, 22860}};
  add(shape(new document::CPathShape(0, line, 3, 0), &black, nullptr));
  ASSERT_TRUE(page.AppendLayer(std::move(layer)));
  ASSERT_EQ(m_entry.Export("C:\\OUT.WMF", page, 0, 0), 1);
  const std::string wmf = testkit::ReadHostFile(testkit::DriveC("OUT.WMF"));
  PlaceableHeader header;
  ASSERT_TRUE(ParsePlaceableHeader(reinterpret_cast<const uint8_t*>(wmf.data()),
                                   uint32_t(wmf.size()), header));
  EXPECT_EQ(header.unitsPerInch, 1000);
  EXPECT_EQ(header.left, 100);  // the bounds in thousandths of an inch
  EXPECT_EQ(header.top, 100);

  // Read back: one picture of the exported size.
  std::unique_ptr<document::CPage> back = m_entry.Import("C:\\OUT.WMF");
  ASSERT_TRUE(back);
  EXPECT_EQ(back->LayerAt(0)->Symbols().GetCount(), 1u);

  // wmf2svg's picture of it against the screen's.
  const char* keep = std::getenv("INKSTRA_KEEP_RENDERS");
  const std::string dir = keep ? std::string(keep) : testkit::Home() + "/wmfrender";
  std::filesystem::create_directories(dir);
  testkit::WriteHostFile(dir + "/page.wmf", wmf);
  std::string output;
  ASSERT_EQ(testkit::RunTool({"wmf2svg", "-o", dir + "/page.svg", dir + "/page.wmf"}, output), 0)
      << output;
  // The reader leaves its polylines to SVG's default fill, black: they are lines.
  std::string svg = testkit::ReadHostFile(dir + "/page.svg");
  // The style opening is seven characters long, so the new declaration becomes the first in the
  // attribute, and a fill stated later in it would still win. Searching on from at + 1 keeps the
  // loop from finding the same element again.
  for (size_t at = svg.find("<polyline"); at != std::string::npos;
       at = svg.find("<polyline", at + 1)) {
    const size_t style = svg.find("style=\"", at);
    if (style != std::string::npos) svg.insert(style + 7, "fill:none; ");
  }
  testkit::WriteHostFile(dir + "/page.svg", svg);
  // Goes from 1000 to 96 units an inch, rounding left and top down and right and bottom up so that
  // no edge is cut off. A left of 100 is 9.6 and becomes 9; a right of 1800 would be 172.8 and
  // become (172800 + 999) / 1000 = 173.
  const int16_t left = int16_t(header.left * 96 / 1000), top = int16_t(header.top * 96 / 1000);
  const int16_t right = int16_t((header.right * 96 + 999) / 1000);
  const int16_t bottom = int16_t((header.bottom * 96 + 999) / 1000);
  const std::string size = std::to_string(right - left) + "x" + std::to_string(bottom - top);
  // Width and height are both forced, to the size of the rectangle drawn on screen below, because
  // the two pictures are compared pixel by pixel.
  ASSERT_EQ(
      testkit::RunTool({"rsvg-convert", "-b", "white", "-w", std::to_string(right - left), "-h",
                        std::to_string(bottom - top), "-o", dir + "/svg.png", dir + "/page.svg"},
                       output),
      0)
      << output;
  ASSERT_TRUE(
      test::DrawPageOnScreen(page, 400, 300, {left, top, right, bottom}, dir + "/screen.png"));
  const long differing =
      test::DifferingPixels(dir + "/svg.png", dir + "/screen.png", dir + "/diff.png", output);
  // A negative count means that the comparison itself failed, and must not pass the upper limit
  // below as a small difference.
  ASSERT_GE(differing, 0) << output;
  // The permitted number of differing pixels is kept with the test data. Text that does not begin
  // with a number reads as 0 and would permit no difference.
  const long tolerance = std::strtol(
      testkit::ReadHostFile(std::string(INKSTRA_TEST_DATA) + "/translate/wmf/tolerance.txt")
          .c_str(),
      nullptr, 10);
  EXPECT_LE(differing, tolerance) << "see " << dir;
  if (keep) std::printf("renders in %s: %ld differ\n", dir.c_str(), differing);
}

}  // namespace
}  // namespace translate
