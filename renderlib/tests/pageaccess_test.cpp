// Pages, layers and symbols as a client reaches them: counts and current numbers, visibility,
// names into the client's buffers, ids, the hit test (also of a drawing the editor made) and
// the stacking order.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "platform/testkit/testkit.h"
#include "renderlib/tests/trellic_fixture.h"

namespace trellictest {
namespace {

using PageAccessTest = TrellicTest;

// The values ENUMSYMBOLS hands out, head to tail (or tail to head).
std::vector<HSYMBOL> Symbols(PFN_ENUMSYMBOLS enumerate, HDRAWING h, BOOL backwards = 0) {
  std::vector<HSYMBOL> out;
  enumerate(
      h,
      [](HSYMBOL s, LPARAM data) -> int16_t {
        reinterpret_cast<std::vector<HSYMBOL>*>(data)->push_back(s);
        return 0;
      },
      reinterpret_cast<LPARAM>(&out), backwards);
  return out;
}

TEST_F(PageAccessTest, PagesAndLayersByNumber) {
  const PageSpec page{{LayerSpec{{RectSpec{1, 1, 5, 5}}, true, "Ink"}, LayerSpec{}}, "Plan"};
  const HDRAWING h = Load({page, PageSpec{{LayerSpec{}}}, PageSpec{}});
  ASSERT_NE(h, 0u);
  EXPECT_EQ(TR(GETNUMBEROFPAGES)(h), 3);
  EXPECT_EQ(TR(GETCURRENTPAGE)(h), 1);
  EXPECT_EQ(TR(GETNUMBEROFLAYERS)(h), 2);
  EXPECT_EQ(TR(GETCURRENTLAYER)(h), 1);
  for (const int16_t bad : {int16_t(0), int16_t(-1), int16_t(4), int16_t(32767), int16_t(-32768)}) {
    EXPECT_EQ(TR(SETCURRENTPAGE)(h, bad), 0) << bad;
    EXPECT_EQ(TR(SETCURRENTLAYER)(h, bad), 0) << bad;
    EXPECT_EQ(TR(SHOWLAYER)(h, bad, 1), 0) << bad;
  }
  EXPECT_EQ(TR(GETCURRENTPAGE)(h), 1);
  // A page without layers has layer 0 current, and no layer to show.
  EXPECT_EQ(TR(SETCURRENTPAGE)(h, 3), 1);
  EXPECT_EQ(TR(GETCURRENTPAGE)(h), 3);
  EXPECT_EQ(TR(GETNUMBEROFLAYERS)(h), 0);
  EXPECT_EQ(TR(GETCURRENTLAYER)(h), 0);
  EXPECT_EQ(TR(SHOWCURRENTLAYER)(h, 1), 0);
  EXPECT_EQ(TR(SHOWALLLAYERS)(h, 1), 1);
  EXPECT_EQ(TR(ENUMSYMBOLS)(
                h, [](HSYMBOL, LPARAM) -> int16_t { return 1; }, 0, 0),
            0u);

  ASSERT_EQ(TR(SETCURRENTPAGE)(h, 1), 1);
  ASSERT_EQ(TR(SETCURRENTLAYER)(h, 2), 1);
  EXPECT_EQ(TR(GETCURRENTLAYER)(h), 2);
  // Only the lowest bit of the flag counts: 2 hides.
  EXPECT_EQ(TR(SHOWLAYER)(h, 1, 2), 1);
  ASSERT_EQ(TR(SETCURRENTLAYER)(h, 1), 1);
  const std::vector<HSYMBOL> symbols = Symbols(TR(ENUMSYMBOLS), h);
  ASSERT_EQ(symbols.size(), 1u);
  EXPECT_EQ(TR(SHOWALLSYMBOLS)(h, 0), 1);
  EXPECT_EQ(TR(ISSYMBOLVISIBLE)(h, symbols[0]), 1) << "a hidden layer's symbols stay as they are";
  EXPECT_EQ(TR(SHOWCURRENTLAYER)(h, 3), 1);
  EXPECT_EQ(TR(SHOWALLSYMBOLS)(h, 0), 1);
  EXPECT_EQ(TR(ISSYMBOLVISIBLE)(h, symbols[0]), 0);
  EXPECT_EQ(TR(SHOWSYMBOL)(h, symbols[0], 1), 1);
  EXPECT_EQ(TR(ISSYMBOLVISIBLE)(h, symbols[0]), 1);

  for (auto count :
       {TR(GETNUMBEROFPAGES), TR(GETCURRENTPAGE), TR(GETNUMBEROFLAYERS), TR(GETCURRENTLAYER)})
    EXPECT_EQ(count(0), -1);
  EXPECT_EQ(TR(FREEDRAWING)(h), 1);
}

TEST_F(PageAccessTest, NamesGoIntoTheClientsBufferOnlyWhereItHasRoom) {
  const HDRAWING h = Load({PageSpec{
      {LayerSpec{{RectSpec{1, 1, 5, 5, false, "Bolt"}}, true, "Ink"}, LayerSpec{}}, "Plan"}});
  ASSERT_NE(h, 0u);
  const HSYMBOL s = Symbols(TR(ENUMSYMBOLS), h).at(0);
  struct Case {
    int16_t size;
    bool buffer;
    BOOL result;
    const char* text;
  } cases[] = {{16, true, 1, "Plan"},  {5, true, 1, "Plan"}, {3, true, 1, "Pl"},
               {1, true, 1, ""},       {0, true, 0, "#"},    {-1, true, 0, "#"},
               {-32768, true, 0, "#"}, {16, false, 0, "#"}};
  for (const Case& c : cases) {
    char buffer[16] = "#";
    EXPECT_EQ(TR(GETPAGENAME)(h, 1, c.buffer ? buffer : nullptr, c.size), c.result) << c.size;
    EXPECT_STREQ(buffer, c.text) << c.size;
  }
  char buffer[16] = "#";
  EXPECT_EQ(TR(GETLAYERNAME)(h, 1, buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "Ink");
  EXPECT_EQ(TR(GETLAYERNAME)(h, 2, buffer, sizeof buffer), 0) << "a layer without a name";
  EXPECT_EQ(TR(GETLAYERNAME)(h, 3, buffer, sizeof buffer), 0);
  EXPECT_EQ(TR(GETPAGENAME)(h, 2, buffer, sizeof buffer), 0);
  EXPECT_EQ(TR(GETSYMBOLNAME)(h, s, buffer, 3), 1);
  EXPECT_STREQ(buffer, "Bo");
  EXPECT_EQ(TR(GETSYMBOLNAME)(h, 0, buffer, sizeof buffer), 0);

  // Named properties: a name no one ever used is unknown.
  EXPECT_EQ(TR(GETPROPERTY)(h, s, "Material", buffer, sizeof buffer), 0);
  EXPECT_EQ(TR(SETPROPERTY)(h, s, "Material", "steel"), 1);
  EXPECT_EQ(TR(GETPROPERTY)(h, s, "Material", buffer, sizeof buffer), 1);
  EXPECT_STREQ(buffer, "steel");
  EXPECT_EQ(TR(GETPROPERTY)(h, s, "Material", buffer, 0), 0);
  EXPECT_EQ(TR(GETPROPERTY)(h, s, "Material", nullptr, 16), 0);
  EXPECT_EQ(TR(GETPROPERTY)(h, s, nullptr, buffer, 16), 0);
  EXPECT_EQ(TR(SETPROPERTY)(h, s, nullptr, "x"), 0);
  EXPECT_EQ(TR(SETPROPERTY)(0, s, "Material", "x"), 0);
  EXPECT_EQ(TR(FREEDRAWING)(h), 1);
}

TEST_F(PageAccessTest, SymbolIdsAndRectangles) {
  const HDRAWING h = Load({PageSpec{{LayerSpec{
      {RectSpec{96, 96, 192, 144}, RectSpec{1, 1, 4, 4}, RectSpec{40000, 10, 40010, 20}}}}}});
  ASSERT_NE(h, 0u);
  const std::vector<HSYMBOL> s = Symbols(TR(ENUMSYMBOLS), h);
  ASSERT_EQ(s.size(), 3u);
  EXPECT_EQ(Symbols(TR(ENUMSYMBOLS), h, 1), (std::vector<HSYMBOL>{s[2], s[1], s[0]}));
  int16_t id = 99;
  EXPECT_EQ(TR(GETSYMBOLID)(h, s[0], &id), 0);
  EXPECT_EQ(id, 0);
  EXPECT_EQ(TR(SETSYMBOLID)(h, s[1], -5), 1);
  EXPECT_EQ(TR(GETSYMBOLID)(h, s[1], &id), 1);
  EXPECT_EQ(id, -5);
  EXPECT_EQ(TR(SYMBOLFROMID)(h, -5), s[1]);
  EXPECT_EQ(TR(SYMBOLFROMID)(h, 5), 0u);
  EXPECT_EQ(TR(SYMBOLFROMID)(0, -5), 0u);
  EXPECT_EQ(TR(SETSYMBOLID)(h, 0, 1), 0);

  RECT r{1, 1, 1, 1};
  EXPECT_EQ(TR(GETSYMBOLRECT)(h, 0, &r), 0);
  EXPECT_EQ(r.left, -2);
  EXPECT_EQ(r.top, -2);
  EXPECT_EQ(r.right, -2);
  EXPECT_EQ(r.bottom, -2);
  EXPECT_EQ(TR(GETSYMBOLRECT)(h, s[0], nullptr), 0);
  // Before any DRAWPAGE, 25400 drawing units are the display's inch of 96 pixels.
  ASSERT_EQ(TR(GETSYMBOLRECT)(h, s[0], &r), 1);
  EXPECT_NEAR(r.left, 96, 1);
  EXPECT_NEAR(r.top, 96, 1);
  EXPECT_NEAR(r.right, 192, 1);
  EXPECT_NEAR(r.bottom, 144, 1);
  // Beyond the 16-bit range the coordinates stop at its edge instead of wrapping round.
  ASSERT_EQ(TR(GETSYMBOLRECT)(h, s[2], &r), 1);
  EXPECT_EQ(r.left, 32767);
  EXPECT_EQ(r.right, 32767);
  EXPECT_NEAR(r.top, 10, 1);
  EXPECT_EQ(TR(FREEDRAWING)(h), 1);
}

TEST_F(PageAccessTest, SymbolFromPoint) {
  // Head to tail, that is bottom to top: B, S, A all under (50, 50); C beside them; H hidden
  // later. The second page has a layer below and above a layer without symbols there.
  const LayerSpec stack{{RectSpec{40, 40, 60, 60, true}, RectSpec{45, 45, 65, 65, true},
                         RectSpec{30, 30, 55, 55, true}, RectSpec{100, 100, 110, 110}}};
  const PageSpec layered{{LayerSpec{{RectSpec{40, 40, 60, 60, true}}}, LayerSpec{},
                          LayerSpec{{RectSpec{45, 45, 55, 55, true}}}},
                         nullptr,
                         1};
  const HDRAWING h = Load({PageSpec{{stack}}, layered});
  ASSERT_NE(h, 0u);
  const std::vector<HSYMBOL> s = Symbols(TR(ENUMSYMBOLS), h);
  ASSERT_EQ(s.size(), 4u);
  const HSYMBOL B = s[0], S = s[1], A = s[2], C = s[3];
  auto fromPoint = TR(SYMBOLFROMPOINT);
  POINT p{50, 50};
  EXPECT_EQ(fromPoint(h, &p, nullptr, 0), A);
  EXPECT_EQ(fromPoint(h, &p, nullptr, S), B);
  EXPECT_EQ(fromPoint(h, &p, nullptr, B), A) << "the search wraps round to the top";
  POINT onlyS{63, 63};
  EXPECT_EQ(fromPoint(h, &onlyS, nullptr, S), S);
  // An unfilled rectangle hits along its outline up to one device unit away.
  struct Case {
    POINT point;
    HSYMBOL hit;
  } cases[] = {{{99, 105}, C}, {{98, 105}, 0}, {{111, 105}, C}, {{112, 105}, 0},
               {{105, 99}, C}, {{105, 98}, 0}, {{105, 100}, C}, {{105, 105}, 0}};
  for (const Case& c : cases) {
    POINT q = c.point;
    EXPECT_EQ(fromPoint(h, &q, nullptr, 0), c.hit) << q.x << "," << q.y;
  }
  // A hidden symbol is never the answer, even the only one under the point.
  ASSERT_EQ(TR(SHOWSYMBOL)(h, C, 0), 1);
  POINT edge{100, 105};
  EXPECT_EQ(fromPoint(h, &edge, nullptr, 0), 0u);
  ASSERT_EQ(TR(SHOWSYMBOL)(h, A, 0), 1);
  EXPECT_EQ(fromPoint(h, &p, nullptr, 0), S);
  EXPECT_EQ(fromPoint(h, &p, nullptr, 0xFFFFFFFFu), 0u) << "a start that names nothing";
  EXPECT_EQ(fromPoint(h, nullptr, nullptr, 0), 0u);
  EXPECT_EQ(fromPoint(0, &p, nullptr, 0), 0u);

  // All layers from the top: layer 3's symbol, and its number; otherwise the current layer
  // alone, and the number left as it was.
  ASSERT_EQ(TR(SETCURRENTPAGE)(h, 2), 1);
  int16_t layer = TRELLIC_ALL_LAYERS;
  const HSYMBOL top = fromPoint(h, &p, &layer, 0);
  EXPECT_NE(top, 0u);
  EXPECT_EQ(layer, 3);
  ASSERT_EQ(TR(SETCURRENTLAYER)(h, 3), 1);
  EXPECT_EQ(Symbols(TR(ENUMSYMBOLS), h), std::vector<HSYMBOL>{top});
  ASSERT_EQ(TR(SETCURRENTLAYER)(h, 2), 1);
  layer = 1;
  EXPECT_EQ(fromPoint(h, &p, &layer, 0), 0u);
  EXPECT_EQ(layer, 1);
  POINT nowhere{500, 500};
  layer = TRELLIC_ALL_LAYERS;
  EXPECT_EQ(fromPoint(h, &nowhere, &layer, 0), 0u);
  EXPECT_EQ(layer, TRELLIC_ALL_LAYERS);
  EXPECT_EQ(TR(FREEDRAWING)(h), 1);
}

// The editor's drawing of twelve filled squares, drawn at 640 x 480 as a client draws it: a
// scan every 8 x 16 device units hits each square wherever it lies inside it, and nothing
// away from them, searching the current layer and all layers.
TEST_F(PageAccessTest, FilledShapesAreHitInsideInTheMappingOfTheLastDrawing) {
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("SHAPES.IK4"),
                                     testkit::ReadHostFile(INKSTRA_TEST_DATA + "/app/shapes.ik4")));
  const HDRAWING h = TR(LOADDRAWING)("C:\\SHAPES.IK4");
  ASSERT_NE(h, 0u);
  {
    CBitmapDC bitmap(640, 480);
    RECT dest{0, 0, 640, 480};
    EXPECT_EQ(
        TR(DRAWPAGE)(h, bitmap.dc(), &dest, nullptr, TRELLIC_DRAW_PAINT | TRELLIC_DRAW_BACKGROUND),
        1);
  }
  const std::vector<HSYMBOL> squares = Symbols(TR(ENUMSYMBOLS), h);
  ASSERT_EQ(squares.size(), 12u);
  std::vector<RECT> rects;
  for (const HSYMBOL s : squares) {
    RECT r;
    ASSERT_EQ(TR(GETSYMBOLRECT)(h, s, &r), 1);
    rects.push_back(r);
  }
  auto fromPoint = TR(SYMBOLFROMPOINT);
  for (const bool allLayers : {false, true}) {
    std::vector<int> hits(squares.size(), 0);
    for (int16_t y = 0; y < 480; y += 16) {
      for (int16_t x = 0; x < 640; x += 8) {
        HSYMBOL expected = 0;
        bool nearAnEdge = false;
        for (size_t i = 0; i < rects.size(); ++i) {
          const RECT& r = rects[i];
          if (x > r.left + 2 && x < r.right - 2 && y > r.top + 2 && y < r.bottom - 2) {
            expected = squares[i];
            ++hits[i];
          } else if (x >= r.left - 2 && x <= r.right + 2 && y >= r.top - 2 && y <= r.bottom + 2) {
            nearAnEdge = true;
          }
        }
        if (nearAnEdge && !expected) continue;
        POINT p{x, y};
        int16_t layer = allLayers ? int16_t(TRELLIC_ALL_LAYERS) : int16_t(1);
        EXPECT_EQ(fromPoint(h, &p, &layer, 0), expected) << x << "," << y << " " << allLayers;
      }
    }
    for (size_t i = 0; i < hits.size(); ++i) EXPECT_GT(hits[i], 10) << i;
  }
  EXPECT_EQ(TR(FREEDRAWING)(h), 1);
}

TEST_F(PageAccessTest, StackingOrder) {
  const HDRAWING h = Load(
      {PageSpec{{LayerSpec{{RectSpec{1, 1, 2, 2}, RectSpec{3, 3, 4, 4}, RectSpec{5, 5, 6, 6}}}}}});
  ASSERT_NE(h, 0u);
  const std::vector<HSYMBOL> s = Symbols(TR(ENUMSYMBOLS), h);
  ASSERT_EQ(s.size(), 3u);
  struct Step {
    PFN_MOVESYMBOLTOTOP move;
    HSYMBOL symbol;
    BOOL result;
    std::vector<HSYMBOL> order;
  } steps[] = {
      {TR(MOVESYMBOLTOTOP), s[0], 1, {s[1], s[2], s[0]}},
      {TR(MOVESYMBOLTOTOP), s[0], 0, {s[1], s[2], s[0]}},
      {TR(STEPSYMBOLUP), s[0], 0, {s[1], s[2], s[0]}},
      {TR(MOVESYMBOLTOBOTTOM), s[1], 0, {s[1], s[2], s[0]}},
      {TR(STEPSYMBOLDOWN), s[1], 0, {s[1], s[2], s[0]}},
      {TR(STEPSYMBOLUP), s[1], 1, {s[2], s[1], s[0]}},
      {TR(STEPSYMBOLDOWN), s[0], 1, {s[2], s[0], s[1]}},
      {TR(MOVESYMBOLTOBOTTOM), s[1], 1, {s[1], s[2], s[0]}},
      {TR(MOVESYMBOLTOTOP), 0, 0, {s[1], s[2], s[0]}},
      {TR(MOVESYMBOLTOTOP), h, 0, {s[1], s[2], s[0]}},
  };
  for (const Step& step : steps) {
    EXPECT_EQ(step.move(h, step.symbol), step.result);
    EXPECT_EQ(Symbols(TR(ENUMSYMBOLS), h), step.order);
  }
  // A callback that restacks the layer under the walk.
  struct Walk {
    HDRAWING h;
    PFN_MOVESYMBOLTOTOP top;
    int calls = 0;
  } walk{h, TR(MOVESYMBOLTOTOP)};
  TR(ENUMSYMBOLS)
  (
      h,
      [](HSYMBOL symbol, LPARAM data) -> int16_t {
        auto* w = reinterpret_cast<Walk*>(data);
        ++w->calls;
        w->top(w->h, symbol);
        return 0;
      },
      reinterpret_cast<LPARAM>(&walk), 0);
  EXPECT_EQ(walk.calls, 3);
  EXPECT_EQ(Symbols(TR(ENUMSYMBOLS), h), (std::vector<HSYMBOL>{s[1], s[2], s[0]}));
  EXPECT_EQ(TR(FREEDRAWING)(h), 1);
}

}  // namespace
}  // namespace trellictest
