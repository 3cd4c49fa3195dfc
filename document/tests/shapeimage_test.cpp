// One shape of each class drawn on an off-screen bitmap, compared with its stored picture.
#include <gtest/gtest.h>

#include <string>

#include "buildpaths/testpaths.h"
#include "document/compoundshape.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/pathshape.h"
#include "document/polygonshape.h"
#include "document/rectshape.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/offscreencontext.h"
#include "graphics/tests/enginesession.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"

namespace document {
namespace {

using geometry::PointL;
using ShapeImageTest = graphics::test::EngineTest;

TEST_F(ShapeImageTest, OneShapeOfEachClassMatchesItsReferenceImage) {
  m_engine.RestartOnDefaultDesktop();
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(screen, 0);
  graphics::CRenderContext ref;
  ASSERT_TRUE(ref.InitFromDC(screen));
  {
    // The inner block ends the off-screen context while the screen DC it was made from still
    // exists; the DC is deleted after the block.
    graphics::COffscreenContext ctx;
    ASSERT_TRUE(ctx.InitOffscreen(ref, 256, 256));
    // One world unit a pixel.
    ctx.SetWorldToView(geometry::kIdentityMatrix);
    ctx.SetViewToDevice(geometry::kIdentityMatrix);
    graphics::CSolidFill white(graphics::MakeRgbColor(255, 255, 255), 1);
    // The whole bitmap is painted first, so pixels that no shape touches have a known colour in
    // the comparison.
    ctx.FillRectangle({0, 0, 256, 256}, &white);
    graphics::CSolidFill gold(graphics::MakeRgbColor(230, 180, 30), graphics::FILLRULE_ALTERNATE);
    graphics::CSolidLineFill dashed(graphics::MakeRgbColor(20, 40, 160), 1);
    ctx.SetInteriorFill(&gold, false);
    ctx.SetLineFill(&dashed, false);

    // The first and last points are equal, so the constructor closes the path although its last
    // argument is 0.
    const PointL outline[8] = {{20, 180},  {40, 160}, {80, 160}, {100, 180},
                               {110, 210}, {70, 240}, {20, 230}, {20, 180}};
    CPathShape path(0, outline, 8, 0);
    // Nodes 1 and 2 become controls, so the path starts with a curve from (20, 180) to (100, 180)
    // and goes on with straight sides.
    for (int32_t i = 1; i <= 2; ++i) path.SetNodeKind(i, geometry::NODE_BEZIER_CONTROL);
    CCompoundShape compound(1);
    CGroupSymbol* moved = new CGroupSymbol(new CRectShape({0, 0, 70, 50}));
    // The rectangle moves to 140 to 210 by 170 to 220 and so overlaps the ellipse's box; the
    // picture also shows how overlapping members combine in one figure.
    moved->OffsetL({140, 170});
    ASSERT_TRUE(compound.AppendMember(moved));
    ASSERT_TRUE(compound.AppendMember(new CGroupSymbol(new CEllipseShape({170, 190, 244, 244}))));

    const CShape* shapes[] = {
        new CRectShape({12, 12, 116, 76}, 12),
        new CEllipseShape({140, 12, 244, 76}, {244, 44}, {192, 12}, ARC_PIE),
        new CPolygonShape({64, 120}, {64, 88}, 45, 5, 0),
        new CLineShape({140, 96}, {244, 148}),
        &path,
        &compound,
    };
    for (const CShape* shape : shapes) EXPECT_EQ(shape->Draw(ctx, 0), 1) << shape->ShapeType();
    // The first four shapes come from the heap; the path and the compound are locals, so the loop
    // must stop before them.
    for (int i = 0; i < 4; ++i) delete shapes[i];

    // The surface is reached through the context's bitmap, so the comparison has to finish inside
    // this block.
    platform::Surface* surface = platform::SurfaceOfBitmap(ctx.OffscreenBitmap());
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(
        testkit::CompareWithReference(platform::SurfaceToRgb(*surface),
                                      std::string(INKSTRA_TEST_DATA) + "/document/shapes.png"),
        "");
  }
  // The reference context lets go of the screen DC before that DC is deleted.
  ref.InitWithoutDevice();
  DeleteDC(screen);
}

}  // namespace
}  // namespace document
