/*
 * Draws align previews and checks them in two ways. A logging device turns each path into a line
 * of text, so the tests can compare the exact order, colours and bounds of grid or page, samples
 * and guides. The picture test draws on offscreen contexts instead and compares the pixels with
 * stored references. Both feed the same preview structure to DrawAlignPreview, where a guide
 * position of -1 means no guide.
 */
#include "graphics/alignpreview.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "geometry/pathops.h"
#include "graphics/offscreencontext.h"
#include "graphics/rendercontext.h"
#include "graphics/tests/picturetest.h"

namespace graphics {
namespace {

using geometry::BoundsL;

// Each path that reaches the device as "fill/line left,top,right,bottom", the colours as
// six hex digits ("-" for an invisible one).
class PathLog : public COutputDevice {
 public:
  explicit PathLog(std::vector<std::string>* log) : m_log(log) {}
  // Claims the fill and the line together, so that one log entry can carry both colours.
  uint16_t SelectAttributes(const CInteriorFill*, const CLineFill*, int16_t) override {
    return DEVICE_DRAWS_FILL | DEVICE_DRAWS_LINE;
  }
  int16_t FillPath(const geometry::Path& path, const DrawState& state) override {
    BoundsL b = geometry::kEmptyBounds;
    geometry::GetPathBounds(b, path);
    // An open polyline is stroked only: the fill the context holds does not matter.
    const bool open = path.count() == 1 && path.piece(0)->kind == geometry::PIECE_POLYLINE &&
                      !path.piece(0)->closed;
    // The longest entry is two colours of six digits, four numbers of eleven characters and the
    // separators, 61 in all, so 96 holds it with its terminator.
    char text[96];
    std::snprintf(text, sizeof text, "%s/%s %d,%d,%d,%d",
                  open ? "-" : Colour(state.fill, FILLKIND_NONE).c_str(),
                  Colour(state.line, LINEFILL_NONE).c_str(), b.left, b.top, b.right, b.bottom);
    m_log->push_back(text);
    return 1;
  }

 private:
  template <class Attr>
  static std::string Colour(const Attr* attr, uint16_t invisible) {
    const ColorSpec* c = attr ? attr->GetForeColor() : nullptr;
    // The colour is tested first: a null attribute gives a null colour, and Kind is then not
    // called on it.
    if (!c || attr->Kind() == invisible) return "-";
    char text[8];
    std::snprintf(text, sizeof text, "%02x%02x%02x", c->value[0], c->value[1], c->value[2]);
    return text;
  }
  std::vector<std::string>* m_log;
};

class AlignPreviewTest : public test::EngineTest {
 protected:
  std::vector<std::string> Draw(const AlignPreview& preview, int32_t x, int32_t y) {
    // Declared before the context, because the attached device writes to it through a plain
    // pointer.
    std::vector<std::string> log;
    CRenderContext ctx;
    ctx.AttachDevice(new PathLog(&log));
    DrawAlignPreview(ctx, x, y, preview);
    ctx.SetLineFill(nullptr, false);
    ctx.SetInteriorFill(nullptr, false);
    return log;
  }
  // The samples kept out of the way at the far corner, so that only their order shows.
  static AlignPreview Frame(int16_t background, BoundsL frame) {
    AlignPreview p;
    p.background = background;
    p.frame = frame;
    p.rectangleBox = {10, 10, 20, 20};
    p.ellipseBox = {30, 10, 40, 20};
    p.starBox = {50, 10, 90, 50};
    return p;
  }
  // The bounds repeat the boxes set in Frame, so a change to one needs the same change in the
  // other. Each sample has its line in the colour of its fill.
  static const std::vector<std::string>& Samples() {
    static const std::vector<std::string> samples = {
        "ff0000/ff0000 10,10,20,20", "0000ff/0000ff 30,10,40,20", "008000/008000 50,10,90,50"};
    return samples;
  }
  // Takes the first list by value, so the shared list from Samples can be passed without being
  // changed.
  static std::vector<std::string> Then(std::vector<std::string> a,
                                       const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
  }
};

// The step is a quarter of the width or height, rounded down, and lines stop short of the far
// edge. 1000 / 4 gives 250, 500 and 750; 1001 / 4 is also 250, but 1000 now lies inside and gives
// a fourth line, while a height of 3 gives a step of 0 and no rows. Lines start one unit inside
// the left or top edge.
TEST_F(AlignPreviewTest, TheGridStepsByAQuarterOfTheFrame) {
  struct Case {
    BoundsL frame;
    std::vector<std::string> lines;
  } cases[] = {
      {{0, 0, 1000, 8},
       {"-/c0c0c0 250,1,250,8", "-/c0c0c0 500,1,500,8", "-/c0c0c0 750,1,750,8",
        "-/c0c0c0 1,2,1000,2", "-/c0c0c0 1,4,1000,4", "-/c0c0c0 1,6,1000,6"}},
      {{0, 0, 1001, 3},
       {"-/c0c0c0 250,1,250,3", "-/c0c0c0 500,1,500,3", "-/c0c0c0 750,1,750,3",
        "-/c0c0c0 1000,1,1000,3"}},
      // Too small for a step, or empty, or turned over: no lines, and no endless loop.
      {{0, 0, 3, 3}, {}},
      {{5, 5, 5, 5}, {}},
      {{100, 100, -100, -100}, {}},
      // The widest frame: the steps stay inside the coordinate range.
      {{-2147483647, 0, 2147483647, 4},
       {"-/c0c0c0 -1073741824,1,-1073741824,4", "-/c0c0c0 -1,1,-1,4",
        "-/c0c0c0 1073741822,1,1073741822,4", "-/c0c0c0 2147483645,1,2147483645,4",
        "-/c0c0c0 -2147483646,1,2147483647,1", "-/c0c0c0 -2147483646,2,2147483647,2",
        "-/c0c0c0 -2147483646,3,2147483647,3"}},
  };
  for (const Case& c : cases) {
    // The right edge differs in each case, so it is enough to tell which one failed.
    SCOPED_TRACE(c.frame.right);
    EXPECT_EQ(Draw(Frame(ALIGNPREVIEW_GRID, c.frame), -1, -1), Then(c.lines, Samples()));
  }
}

// The page is the frame less a tenth on each side, 100..900 by 50..450, and its shadow is the same
// size, moved 40 right and 20 down. The log order is the painting order, so the guides end up over
// the samples.
TEST_F(AlignPreviewTest, ThePageLiesOverItsShadowAndTheGuidesComeLast) {
  EXPECT_EQ(Draw(Frame(ALIGNPREVIEW_PAGE, {0, 0, 1000, 500}), 300, 200),
            Then(Then({"c0c0c0/- 140,70,940,470", "ffffff/000000 100,50,900,450"}, Samples()),
                 {"-/404040 300,0,300,500", "-/404040 0,200,1000,200"}));
  // One guide alone, and none.
  const AlignPreview none = Frame(7, {0, 0, 1000, 500});
  EXPECT_EQ(Draw(none, -1, 200), Then(Samples(), {"-/404040 0,200,1000,200"}));
  EXPECT_EQ(Draw(none, 300, -1), Then(Samples(), {"-/404040 300,0,300,500"}));
  EXPECT_EQ(Draw(none, -1, -1), Samples());
}

class AlignPreviewPicture : public test::PictureTest {};

TEST_F(AlignPreviewPicture, MatchesItsReference) {
  COffscreenContext ctx;
  MakeOffscreen(ctx, 200, 120);
  AlignPreview p;
  p.background = ALIGNPREVIEW_PAGE;
  // One less than the surface each way, so the right and bottom edges still fall on its last
  // pixels.
  p.frame = {0, 0, 199, 119};
  p.rectangleBox = {40, 30, 90, 60};
  p.ellipseBox = {40, 62, 110, 88};
  p.starBox = {112, 30, 152, 70};
  DrawAlignPreview(ctx, 40, -1, p);
  ExpectReferenceIn(ctx, "tools", "alignpreview_page");
  COffscreenContext grid;
  MakeOffscreen(grid, 200, 120);
  // The sample boxes and the frame carry over from the page picture, so moving one changes both
  // references.
  p.background = ALIGNPREVIEW_GRID;
  DrawAlignPreview(grid, 40, 60, p);
  ExpectReferenceIn(grid, "tools", "alignpreview_grid");
  ctx.SetLineFill(nullptr, false);
  ctx.SetInteriorFill(nullptr, false);
  grid.SetLineFill(nullptr, false);
  grid.SetInteriorFill(nullptr, false);
}

}  // namespace
}  // namespace graphics
