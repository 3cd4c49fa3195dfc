// The CGM import callback: its operations, the element table, the primitives and the font
// names, fed element by element as a filter delivers them.
#include "translate/cgm/cgmimport.h"

#include <gtest/gtest.h>

#include <cstring>
#include <initializer_list>
#include <string>
#include <vector>

#include "document/compoundshape.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/metafilesymbol.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "document/textsymbol.h"
#include "graphics/tests/enginesession.h"
#include "platform/outside/cgi.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"

namespace translate {
namespace {

using document::CSymbol;
using geometry::BoundsL;
using geometry::PointL;

// An element in the library's layout from 16-bit words, then raw bytes.
std::vector<uint8_t> Element(uint16_t code, std::initializer_list<int> words,
                             const std::string& bytes = std::string()) {
  // The layout is two header words, the code and the count of parameter bytes, low byte first,
  // then the parameters. Element(1290, {2}) gives 0A 05 02 00 02 00: 1290 is 0x050A, and two bytes
  // follow the header.
  std::vector<uint8_t> e = {uint8_t(code), uint8_t(code >> 8), 0, 0};
  for (int w : words) {
    e.push_back(uint8_t(w));
    // The cast to 16 bits comes before the shift, so a negative word keeps its two's complement
    // form: -3 goes out as FD FF.
    e.push_back(uint8_t(uint16_t(w) >> 8));
  }
  e.insert(e.end(), bytes.begin(), bytes.end());
  // The count leaves out the four header bytes, so it can be filled in only after words and raw
  // bytes are both in place.
  const size_t n = e.size() - 4;
  e[2] = uint8_t(n);
  e[3] = uint8_t(n >> 8);
  return e;
}
// The eight bytes of the double as the host holds them. Behind one word, as in VIEWPORT MODE, they
// start at byte 6 of the element.
std::string Double(double v) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &v, 8);
  return s;
}
// A counted string: a 16-bit length, low byte first, then the characters without a terminator.
// "Roof" becomes 04 00 and four letters.
std::string Text16(const std::string& t) {
  std::string s;
  s += char(t.size() & 0xFF);
  s += char(t.size() >> 8);
  return s + t;
}

// The status of the lookup is dropped, so a symbol without a name has to read as the empty string,
// which the escape test relies on.
std::string Name(const CSymbol* s) {
  std::string name;
  (void)s->Props().GetPropertyText(document::PROP_NAME, name);
  return name;
}

// The callback takes an operation, a buffer and a size but no context, so the tests drive the
// import through Prepare, Send and Finish and look at the outcome in the context that SetUp
// creates. A test that stops halfway may leave the import open, as TearDown closes it.
class CgmImport : public graphics::test::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    m_context = CreateCgmImportContext();
    ASSERT_TRUE(m_context);
    // The log is silenced; the tests follow refused elements through the context's skipped counter
    // instead.
    m_context->log = [](const std::string&) {};
  }
  void TearDown() override {
    // TearDown also runs when the assertion in SetUp failed, hence the null check. A test that has
    // finished the import itself leaves the phase closed, and no second finish is sent.
    if (m_context && m_context->state->phase != CGMPHASE_CLOSED) Finish();
    m_context.reset();
  }
  int16_t Prepare(uint16_t reply = 64) {
    CgmPrepareRecord r{};
    r.importName = "PICTURE";
    r.replyBytes = reply;
    r.secondBytes = 32;
    return CgmImportCallback(CGMOP_PREPARE, &r, int32_t(sizeof r));
  }
  // The callback may write into the element, and here it writes into a copy that is then dropped.
  // A test that wants to see the change must keep its own vector and call the callback directly.
  int16_t Send(std::vector<uint8_t> e) {
    return CgmImportCallback(CGMOP_ELEMENT, e.data(), int32_t(e.size()));
  }
  void Finish() { EXPECT_EQ(CgmImportCallback(CGMOP_FINISH, nullptr, 0), 0); }
  // Prepared, a picture body open, 1 VDC unit = 10 drawing units, VDC extent 0..1000 with y up.
  void OpenBody(double factor = 0.01) {
    ASSERT_EQ(Prepare(), 0);
    Send(Element(CGMCODE_BEGIN_METAFILE, {}));
    Send(Element(CGMCODE_BEGIN_PICTURE, {}));
    Send(Element(CGMCODE_VDC_EXTENT, {0, 0, 1000, 1000}));
    Send(Element(CGMCODE_VIEWPORT_MODE, {1}, Double(factor)));
    Send(Element(CGMCODE_BEGIN_PICTURE_BODY, {}));
  }
  document::CLayer& Layer() { return *m_context->layer; }
  // Lists the top-level symbols in list order, without the children of segments. The pointers are
  // borrowed from the layer's list, so fetch them again after ReleaseListItems.
  std::vector<const CSymbol*> Symbols() {
    std::vector<const CSymbol*> out;
    if (!m_context->layer) return out;
    const auto& list = m_context->layer->Symbols();
    for (auto p = list.GetHeadPosition(); p; p = list.Next(p)) out.push_back(list.GetAt(p));
    return out;
  }
  // Gives null for a symbol that is no group, so a dynamic_cast on the result gives null too and
  // the caller's check fails instead of crashing.
  static const document::CShape* ShapeOf(const CSymbol* s) {
    auto* g = dynamic_cast<const document::CGroupSymbol*>(s);
    return g ? g->Shape() : nullptr;
  }
  // Expects exactly one symbol on the layer, so a test of several primitives has to empty the list
  // between them. With another count it records a failure and returns null.
  const document::CShape* OnlyShape() {
    const auto s = Symbols();
    EXPECT_EQ(s.size(), 1u);
    return s.size() == 1 ? ShapeOf(s[0]) : nullptr;
  }

  std::unique_ptr<CgmImportContext> m_context;
};

TEST_F(CgmImport, PrepareOnlyWhenClosedAndWithoutMemoryNothingStays) {
  // Failing the fourth allocation rather than the first means that blocks already obtained must be
  // given back, which the loop over the handles checks.
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 4);
  EXPECT_EQ(Prepare(), 300);
  EXPECT_EQ(m_context->state->phase, CGMPHASE_CLOSED);
  for (HGLOBAL h : m_context->state->blocks) EXPECT_EQ(h, HGLOBAL(0));
  // Elements before prepare are ignored.
  EXPECT_EQ(Send(Element(CGMCODE_ESCAPE, {0, 0})), 0);
  // The failed attempt must leave the import ready for another prepare, which now gets its memory.
  EXPECT_EQ(Prepare(), 0);
  EXPECT_EQ(m_context->state->phase, CGMPHASE_PREPARED);
  const HGLOBAL reply = m_context->state->blocks[0];
  // A second prepare while open changes nothing.
  EXPECT_EQ(Prepare(), 0);
  EXPECT_EQ(m_context->state->blocks[0], reply);
  int16_t version = 0;
  EXPECT_EQ(CgmImportCallback(CGMOP_VERSION, &version, 2), 4);
  EXPECT_EQ(uint16_t(version), kCgiVersion);
  Finish();
  EXPECT_EQ(m_context->state->phase, CGMPHASE_CLOSED);
  for (HGLOBAL h : m_context->state->blocks) EXPECT_EQ(h, HGLOBAL(0));
  // An open import answers this same escape with 1, so the 0 shows that a finished one does not
  // act on it.
  EXPECT_EQ(Send(Element(CGMCODE_ESCAPE, {0, 0})), 0);
}

TEST_F(CgmImport, RepliesAreReadOnceAndDiscardedByTheNextElement) {
  ASSERT_EQ(Prepare(), 0);
  // The inquiry leaves a reply of 12 bytes: the first read takes 4, and the next asks for 32 and
  // gets the remaining 8. Those land at the start of the buffer, so out[0] is byte 4 of the reply.
  Send(Element(CGMCODE_EXTENT_INQUIRY, {}));
  uint8_t out[32] = {};
  EXPECT_EQ(CgmImportCallback(CGMOP_READ_REPLY, out, 4), 4);
  // More than is pending: the rest only, and the offset goes back to 0.
  EXPECT_EQ(CgmImportCallback(CGMOP_READ_REPLY, out, 32), 8);
  EXPECT_EQ(out[0], 0xFF);
  EXPECT_EQ(out[7], 0x7F);
  EXPECT_EQ(m_context->state->replyRead, 0);
  EXPECT_EQ(CgmImportCallback(CGMOP_READ_REPLY, out, 32), 0);
  // This leaves a reply unread, and the element after it must throw that reply away, so the read
  // returns 0.
  Send(Element(CGMCODE_PENDING_ITEMS, {1}));
  Send(Element(CGMCODE_BEGIN_METAFILE, {}));
  EXPECT_EQ(CgmImportCallback(CGMOP_READ_REPLY, out, 32), 0);
  // Escape -6 answers four zero bytes; escape 0 answers 1 and rewrites the code word.
  Send(Element(CGMCODE_ESCAPE, {-6, 0}));
  EXPECT_EQ(CgmImportCallback(CGMOP_READ_REPLY, out, 32), 4);
  // The vector is kept here, not passed through Send, because the rewritten code word is what gets
  // checked: 2, low byte first.
  std::vector<uint8_t> e = Element(CGMCODE_ESCAPE, {0, 0});
  EXPECT_EQ(CgmImportCallback(CGMOP_ELEMENT, e.data(), int32_t(e.size())), 1);
  EXPECT_EQ(e[0], 2);
  EXPECT_EQ(e[1], 0);
}

TEST_F(CgmImport, TheMetricFactorGivesTheScaleAndWithoutItNothingImports) {
  ASSERT_EQ(Prepare(), 0);
  // Neither an extent nor a metric factor has arrived yet, so there is no scale to place the
  // rectangle with.
  Send(Element(CGMCODE_BEGIN_PICTURE_BODY, {}));
  Send(Element(CGMCODE_RECTANGLE, {0, 0, 100, 100}));
  EXPECT_TRUE(Symbols().empty());
  Send(Element(CGMCODE_VDC_EXTENT, {0, 0, 1000, 1000}));
  // The scale does not grow in proportion to the factor: under mode 1, 0.01 gives 10 in OpenBody,
  // while 200 gives 50 here. The y scale has the same size and the opposite sign.
  Send(Element(CGMCODE_VIEWPORT_MODE, {1}, Double(200)));
  EXPECT_DOUBLE_EQ(m_context->state->xScale, 50);
  EXPECT_DOUBLE_EQ(m_context->state->yScale, -50);
  // y grows up in VDC, down in the drawing: the extent's top is the drawing's 0.
  const PointL p = MapCgmPoint(*m_context->state, 10, 1000);
  // x is 10 * 50 = 500, and y is the distance down from the extent's top, (1000 - 1000) * 50 = 0.
  EXPECT_EQ(p.x, 500);
  EXPECT_EQ(p.y, 0);
  Send(Element(CGMCODE_VIEWPORT_MODE, {2}, Double(0.5)));
  EXPECT_DOUBLE_EQ(m_context->state->xScale, 500);
  // Mode 0 takes the factor itself as the scale. The unknown mode 7 after it must leave that 3 in
  // place.
  Send(Element(CGMCODE_VIEWPORT_MODE, {0}, Double(3)));
  EXPECT_DOUBLE_EQ(m_context->state->xScale, 3);
  Send(Element(CGMCODE_VIEWPORT_MODE, {7}, Double(9)));
  EXPECT_DOUBLE_EQ(m_context->state->xScale, 3);
}

TEST_F(CgmImport, AttributesFollowTheirRangeRules) {
  OpenBody();
  CgmImportState& s = *m_context->state;
  // The rows run in order on one state, so a row can depend on an earlier one: edge width -2 is
  // refused and the 7 from the row before stays. Other values out of range fall back to a default,
  // as line type 9 does to 1. Font index 3 is stored as 2, counted from 0, and line colour 260
  // wraps to 260 - 256 = 4.
  struct Case {
    uint16_t code;
    int value;
    const int16_t* field;
    int16_t expected;
  } cases[] = {
      {1282, 9, &s.lineType, 1},       {1282, -3, &s.lineType, -3},
      {1283, 25, &s.lineWidth, 25},    {1308, 7, &s.edgeWidth, 7},
      {1308, -2, &s.edgeWidth, 7},     {1290, 40, &s.fontIndex, 0},
      {1290, 3, &s.fontIndex, 2},      {1304, 0, &s.hatchIndex, 1},
      {1304, -5, &s.hatchIndex, -5},   {1304, 7, &s.hatchIndex, 1},
      {1305, 43, &s.patternIndex, 1},  {1284, 260, &s.lineColour, 4},
      {1301, 20, &s.fillBundle, 1},    {1302, 9, &s.interiorStyle, 1},
      {1310, 5, &s.edgeVisibility, 1}, {1286, -30, &s.markerType, 3},
  };
  for (const Case& c : cases) {
    // The field pointers lead into the live state, so the comparison reads what this element has
    // just stored.
    Send(Element(c.code, {c.value}));
    EXPECT_EQ(*c.field, c.expected) << c.code << " " << c.value;
  }
  // Aspect 12 (fill colour) from the bundle: its marker is the fill bundle index.
  Send(Element(1301, {3}));
  // The words are pairs of aspect and source, here 12 and 0, both taken from the bundle. A marker
  // holds the bundle index while its aspect is bundled and 0 once it is set individually.
  Send(Element(1315, {12, 1, 0, 1}));
  EXPECT_EQ(s.bundleMarkers[12], 3);
  EXPECT_EQ(s.bundleMarkers[0], s.lineBundle);
  // A new bundle index must also reach the markers of aspects that are already bundled, without
  // the source flags being sent again.
  Send(Element(1301, {5}));
  EXPECT_EQ(s.bundleMarkers[12], 5);
  Send(Element(1315, {12, 0}));
  EXPECT_EQ(s.bundleMarkers[12], 0);
  // A too short attribute is skipped.
  const uint32_t skipped = m_context->skipped;
  // Element 1295 carries the character height as an eight-byte double, and one word is only two
  // bytes.
  Send(Element(1295, {1}));
  EXPECT_EQ(m_context->skipped, skipped + 1);
}

TEST_F(CgmImport, ColourTablesTakeWhatTheDataHolds) {
  OpenBody();
  CgmImportState& s = *m_context->state;
  // Start 254 with three colours: two fit.
  Send(Element(1314, {254}, std::string("\x10\x20\x30\x40\x50\x60\x70\x80\x90", 9)));
  EXPECT_EQ(s.inUse[3 * 254], 0x10);
  EXPECT_EQ(s.inUse[3 * 255 + 2], 0x60);
  // Escape -33 at 255 with two triples copies the one that fits.
  Send(Element(CGMCODE_ESCAPE, {-33, 255}, std::string("\x01\x02\x03\x04\x05\x06", 6)));
  Send(Element(CGMCODE_ESCAPE, {-33, 10}, std::string("\x01\x02\x03", 3)));
  EXPECT_EQ(s.inUse[30], 1);
  // It reads 10 although entry 255 was written earlier, so it is not the highest entry ever
  // filled.
  EXPECT_EQ(s.highestValid, 10);
  // The nearest colour: a grey matches greys only.
  Send(Element(1314, {2}, std::string("\xFF\x00\x00\x80\x80\x80", 6)));
  EXPECT_EQ(NearestCgmColour(s, {250, 10, 10}), 2);
  // The components need not be equal to count as grey: 120, 120, 124 still goes to the grey in
  // entry 3.
  EXPECT_EQ(NearestCgmColour(s, {120, 120, 124}), 3);
}

TEST_F(CgmImport, EscapesNameSymbolsAndLayers) {
  OpenBody();
  // The name holds for the symbols that follow until escape -49 ends it, so the first polyline is
  // called "Roof" and the second has no name.
  Send(Element(CGMCODE_ESCAPE, {-48, 1}, Text16("Roof")));
  Send(Element(CGMCODE_POLYLINE, {0, 0, 100, 0, 100, 100}));
  Send(Element(CGMCODE_ESCAPE, {-49, 0}));
  Send(Element(CGMCODE_POLYLINE, {0, 0, 100, 100}));
  auto s = Symbols();
  ASSERT_EQ(s.size(), 2u);
  EXPECT_EQ(Name(s[0]), "Roof");
  EXPECT_EQ(Name(s[1]), "");
  // The first layer name names the first layer; later ones find their layer or make one.
  Send(Element(CGMCODE_ESCAPE, {-50, 0}, Text16("Walls")));
  EXPECT_EQ(m_context->page->LayerCount(), 1u);
  Send(Element(CGMCODE_ESCAPE, {-50, 1}, Text16("Doors")));
  EXPECT_EQ(m_context->page->LayerCount(), 2u);
  // The last word switches the bit of value 2 in the current layer's flag word on or off. The
  // current layer is "Doors", made just before.
  Send(Element(CGMCODE_ESCAPE, {-52, 1, 1}));
  EXPECT_EQ(Layer().Props().FlagWord() & 2, 2);
  Send(Element(CGMCODE_ESCAPE, {-52, 1, 0}));
  EXPECT_EQ(Layer().Props().FlagWord() & 2, 0);
  // The search for a layer ignores case: "walls" finds "Walls", no third layer appears, and the
  // first layer becomes the current one again.
  Send(Element(CGMCODE_ESCAPE, {-50, 0}, Text16("walls")));
  EXPECT_EQ(m_context->page->LayerCount(), 2u);
  EXPECT_EQ(m_context->layer, m_context->page->LayerAt(0));
  // A name past the data is skipped.
  const uint32_t skipped = m_context->skipped;
  // The length word says 40 while two characters follow.
  Send(Element(CGMCODE_ESCAPE, {-48, 1, 40}, "ab"));
  EXPECT_EQ(m_context->skipped, skipped + 1);
}

TEST_F(CgmImport, PrimitivesBecomeShapes) {
  OpenBody();
  // Two equal points make nothing; two points a line.
  Send(Element(CGMCODE_POLYLINE, {5, 5, 5, 5}));
  EXPECT_TRUE(Symbols().empty());
  Send(Element(CGMCODE_POLYLINE, {0, 0, 100, 0}));
  EXPECT_NE(dynamic_cast<const document::CLineShape*>(OnlyShape()), nullptr);
  // The list is emptied after each case that makes a shape, because OnlyShape insists on a single
  // symbol.
  m_context->layer->Symbols().ReleaseListItems();
  // A rectangle of zero height is a line.
  Send(Element(CGMCODE_RECTANGLE, {0, 50, 100, 50}));
  EXPECT_NE(dynamic_cast<const document::CLineShape*>(OnlyShape()), nullptr);
  m_context->layer->Symbols().ReleaseListItems();
  Send(Element(CGMCODE_RECTANGLE, {0, 0, 100, 50}));
  auto* rect = dynamic_cast<const document::CRectShape*>(OnlyShape());
  ASSERT_NE(rect, nullptr);
  // With 10 drawing units to a VDC unit and the top at 1000, y 50 becomes (1000 - 50) * 10 = 9500
  // and y 0 becomes 10000, so the bottom edge in VDC has the larger coordinate.
  EXPECT_EQ(rect->Rect(), (BoundsL{0, 9500, 1000, 10000}));
  m_context->layer->Symbols().ReleaseListItems();
  // Three collinear points of an arc: a line from the first to the third.
  Send(Element(CGMCODE_ARC_3POINT, {0, 0, 50, 50, 100, 100}));
  auto* line = dynamic_cast<const document::CLineShape*>(OnlyShape());
  ASSERT_NE(line, nullptr);
  EXPECT_EQ(line->Start(), (PointL{0, 10000}));
  EXPECT_EQ(line->End(), (PointL{1000, 9000}));
  m_context->layer->Symbols().ReleaseListItems();
  // Rotated conjugate diameters: an axis-parallel ellipse with the same half-axes.
  Send(Element(CGMCODE_ELLIPSE, {500, 500, 530, 540, 460, 530}));
  auto* ellipse = dynamic_cast<const document::CEllipseShape*>(OnlyShape());
  ASSERT_NE(ellipse, nullptr);
  EXPECT_EQ(ellipse->Rect(), (BoundsL{4500, 4500, 5500, 5500}));
  m_context->layer->Symbols().ReleaseListItems();
  Send(Element(CGMCODE_POLYGON, {0, 0, 100, 0, 100, 100}));
  auto* path = dynamic_cast<const document::CPathShape*>(OnlyShape());
  ASSERT_NE(path, nullptr);
  // The closing mark is a bit on the kind of the last node, so it is masked out before the
  // comparison.
  EXPECT_EQ(path->GetNodeKind(path->GetPointCount() - 1) & 0x80, 0x80);
  m_context->layer->Symbols().ReleaseListItems();
  Send(Element(CGMCODE_CIRCLE, {100, 100, 0}));
  EXPECT_TRUE(Symbols().empty());
  // Counts that run past the data skip the element.
  const uint32_t skipped = m_context->skipped;
  // The GDP announces 32767 points and the text 200 characters, far more than either element
  // carries. Both must be counted as skipped and leave no partial shape.
  Send(Element(CGMCODE_GDP, {-1, 32767, 0, 0}));
  Send(Element(CGMCODE_TEXT, {0, 0, 1, 200}, "ab"));
  EXPECT_EQ(m_context->skipped, skipped + 2);
  EXPECT_TRUE(Symbols().empty());
}

TEST_F(CgmImport, SegmentsAndFiguresNestAndFinishClosesThem) {
  OpenBody();
  Send(Element(CGMCODE_BEGIN_SEGMENT, {1, 0, 0, 0, 0}));
  Send(Element(CGMCODE_RECTANGLE, {0, 0, 100, 100}));
  Send(Element(CGMCODE_BEGIN_FIGURE, {}));
  Send(Element(CGMCODE_POLYGON, {0, 0, 100, 0, 100, 100}));
  // The new region separates two polygons of the same figure, so they become two members of one
  // compound shape rather than two symbols.
  Send(Element(CGMCODE_NEW_REGION, {}));
  Send(Element(CGMCODE_POLYGON, {200, 0, 300, 0, 300, 100}));
  Send(Element(CGMCODE_END_FIGURE, {}));
  // The first segment has not ended, so this one is nested in it, and its rectangle belongs to the
  // inner segment.
  Send(Element(CGMCODE_BEGIN_SEGMENT, {2, 0, 0, 0, 0}));
  Send(Element(CGMCODE_RECTANGLE, {0, 0, 10, 10}));
  // The file ends with both segments open.
  Finish();
  // Finish has closed the segments from the inside out, so the page shows the outer one alone. Its
  // three children keep the order of the file: rectangle, figure, inner segment.
  auto s = Symbols();
  ASSERT_EQ(s.size(), 1u);
  auto* outer = dynamic_cast<const document::CMetafileSymbol*>(s[0]);
  ASSERT_NE(outer, nullptr);
  const auto& children = outer->Children();
  std::vector<const CSymbol*> c;
  for (auto p = children.GetHeadPosition(); p; p = children.Next(p)) c.push_back(children.GetAt(p));
  ASSERT_EQ(c.size(), 3u);
  EXPECT_NE(dynamic_cast<const document::CRectShape*>(ShapeOf(c[0])), nullptr);
  auto* figure = dynamic_cast<const document::CCompoundShape*>(ShapeOf(c[1]));
  ASSERT_NE(figure, nullptr);
  EXPECT_EQ(figure->Members().GetCount(), 2u);
  EXPECT_NE(dynamic_cast<const document::CMetafileSymbol*>(c[2]), nullptr);
}

TEST_F(CgmImport, FontNamesMapToClassWeightPostureAndFace) {
  // The part before the colon gives the class, and the style words give weight and posture and are
  // cut from the face. The brackets stay in the face here, though the text font in the next test
  // comes out without them.
  const CgmFontEntry a = MapCgmFontName("SWISS:[Arial] BOLD ITALIC");
  EXPECT_EQ(a.fontClass, 5);
  EXPECT_EQ(a.weight, 7);
  EXPECT_EQ(a.posture, 2);
  EXPECT_EQ(a.face, "[Arial]");
  for (const char* modern : {"modern", "MODERN", "Modern"})
    EXPECT_EQ(MapCgmFontName(modern).face, "Arial");
  // A class prefix with no name behind it still has to yield a face.
  EXPECT_EQ(MapCgmFontName("HERSHEY:").face, "SIMPLEX_ROMAN");
  // Leading, doubled and trailing blanks must not end up in the face, nor must the words for width
  // and weight.
  const CgmFontEntry b = MapCgmFontName("  Times  SEMI-CONDENSED LIGHT ");
  EXPECT_EQ(b.width, 4);
  EXPECT_EQ(b.weight, 3);
  EXPECT_EQ(b.face, "Times");
  const CgmFontEntry symbol = MapCgmFontName("SYMBOL:Dingbats BOLD");
  EXPECT_EQ(symbol.fontClass, 0);
}

TEST_F(CgmImport, TextTakesItsFontHeightAndColour) {
  OpenBody(0.01);  // x scale 10
  Send(Element(CGMCODE_FONT_LIST, {}, Text16("ROMAN:[Times New Roman] BOLD") + Text16("Courier")));
  EXPECT_EQ(m_context->state->fontCount, 2);
  // A height of 100 VDC units at scale 10 is 1000 drawing units, and the default cap height
  // adjustment makes that 1269.
  Send(Element(1295, {}, Double(100)));
  EXPECT_EQ(CgmTextFont(*m_context->state).height, 1269);
  EXPECT_EQ(CgmTextFont(*m_context->state).weight, 700);
  EXPECT_STREQ(CgmTextFont(*m_context->state).faceName, "Times New Roman");
  // Font indices in the file count from 1, so 2 picks the second name of the list.
  Send(Element(1290, {2}));
  EXPECT_STREQ(CgmTextFont(*m_context->state).faceName, "Courier");
  // The cap height adjustment is a setting of the translation profile.
  ASSERT_TRUE(WritePrivateProfileString("translation", "ImCapHeightAdj", "2", "ONX.INI"));
  // No element was sent in between, so the setting is read when the font is asked for: 1000 * 2 =
  // 2000.
  EXPECT_EQ(CgmTextFont(*m_context->state).height, 2000);
  // A null value removes the key, so the default adjustment applies again for whatever runs next.
  ASSERT_TRUE(WritePrivateProfileString("translation", "ImCapHeightAdj", nullptr, "ONX.INI"));
  Send(Element(CGMCODE_TEXT, {100, 100, 1, 3}, "Ink"));
  auto s = Symbols();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_NE(dynamic_cast<const document::CTextSymbol*>(s[0]), nullptr);
  // An empty string makes nothing; a font list without room for its name is cut there.
  Send(Element(CGMCODE_TEXT, {100, 100, 1, 0}));
  // The second name claims 0x30 = 48 bytes and has one, yet the list is not refused as a whole:
  // "Arial" before it is kept.
  Send(Element(CGMCODE_FONT_LIST, {}, Text16("Arial") + std::string("\x30\x00x", 3)));
  EXPECT_EQ(Symbols().size(), 1u);
  EXPECT_EQ(m_context->state->fonts[0].face, "Arial");
}

TEST_F(CgmImport, CellArraysBecomeBitmapsAndReferencedCellsAreRefused) {
  OpenBody();
  Send(Element(1314, {2}, std::string("\xFF\x00\x00", 3)));
  // Two by two cells of 8-bit indices.
  Send(Element(CGMCODE_CELL_ARRAY, {0, 100, 100, 0, 100, 100, 2, 2, 8, 0},
               std::string("\x02\x01\x00\x02", 4)));
  auto s = Symbols();
  ASSERT_EQ(s.size(), 1u);
  EXPECT_EQ(s[0]->Type(), 3);
  // Cells by reference from a filter outside the process, and too few cells.
  int8_t cells[12] = {};
  const int8_t* pointer = cells;
  std::string ref(reinterpret_cast<const char*>(&pointer), 8);
  ref += std::string("\x0C\x00\x00\x00", 4);
  Send(Element(CGMCODE_CELL_ARRAY, {0, 100, 100, 0, 100, 100, 2, 2, -24, 0}, ref));
  Send(Element(CGMCODE_CELL_ARRAY, {0, 100, 100, 0, 100, 100, 2, 2, 24, 0}, "abc"));
  EXPECT_EQ(Symbols().size(), 1u);
  // GDP -5 announces the alternate table: the next COLOUR TABLE fills it, and cells take it.
  Send(Element(CGMCODE_GDP, {-5, 0}));
  Send(Element(1314, {2}, std::string("\x00\x00\xFF", 3)));
  EXPECT_EQ(m_context->alternateLoaded, 1);
  // Entry 2 starts at byte 6. The blue went to the alternate table, while the table in use keeps
  // the red sent earlier.
  EXPECT_EQ(m_context->state->alternate[6], 0);
  EXPECT_EQ(m_context->state->alternate[8], 0xFF);
  EXPECT_EQ(m_context->state->inUse[6], 0xFF);
  Send(Element(CGMCODE_GDP, {-6, 0}));
  EXPECT_EQ(m_context->alternateAnnounced, 0);
  // The same element as the one refused above is accepted once the producer shares the process,
  // where the pointer can be followed. The array it points to must still exist at that call.
  m_context->producerInProcess = true;
  Send(Element(CGMCODE_CELL_ARRAY, {0, 100, 100, 0, 100, 100, 2, 2, -24, 0}, ref));
  EXPECT_EQ(Symbols().size(), 2u);
}

}  // namespace
}  // namespace translate
