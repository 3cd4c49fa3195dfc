#include "scene3d/rasterlist.h"

#include <gtest/gtest.h>

#include <array>
#include <vector>

#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/offscreencontext.h"
#include "graphics/rendercontext.h"
#include "graphics/tests/enginesession.h"
#include "platform/surface.h"
#include "scene3d/emit.h"
#include "scene3d/renderstate.h"
#include "scene3d/scene.h"
#include "scene3d/tests/drawrecorder.h"
#include "scene3d/tests/scenepicture.h"
#include "scene3d/tests/scenetesthelpers.h"

namespace scene3d::testing {
namespace {

constexpr int32_t kCanvas = 48;
constexpr uint32_t kRed = 0xFF0000;
constexpr uint32_t kGreen = 0x00FF00;
constexpr uint32_t kBlue = 0x0000FF;

TEST(RasterGrid, FactorsFollowTheDeviceResolution) {
  struct Case {
    int32_t dpi;
    int32_t factor;
  };
  for (const Case c :
       {Case{96, 1}, Case{149, 1}, Case{150, 2}, Case{300, 2}, Case{301, 3}, Case{600, 3},
        Case{601, 5}, Case{720, 5}, Case{1200, 5}, Case{1201, 7}, Case{2400, 7}}) {
    EXPECT_EQ(RasterGridFactor(c.dpi), c.factor) << c.dpi;
  }
  const C3DRasterPolygonList list(700, 301, 720, 300, 10, 20);
  EXPECT_EQ(list.XFactor(), 5);
  EXPECT_EQ(list.YFactor(), 2);
  EXPECT_EQ(list.Columns(), 140);
  EXPECT_EQ(list.Rows(), 150);
}

// A white off-screen canvas whose device units are its pixels, with a raster pass over it:
// faces are given straight in device units (x, y, depth) with one colour each.
class RasterListTest : public ::testing::Test {
 protected:
  RasterListTest() {
    m_engine.RestartOnDefaultDesktop();
    m_screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    EXPECT_TRUE(m_reference.InitFromDC(m_screen));
    EXPECT_TRUE(m_context.InitOffscreen(m_reference, kCanvas, kCanvas));
    m_context.Device()->m_caps.logPixelsX = 96;
    m_context.Device()->m_caps.logPixelsY = 96;
    const graphics::CSolidFill white(graphics::MakeRgbColor(255, 255, 255));
    (void)m_context.FillRectangle({0, 0, kCanvas, kCanvas}, &white);
    m_root->SetMaterial(m_surface.Get());
  }
  ~RasterListTest() override {
    m_context.InitWithoutDevice();
    m_reference.InitWithoutDevice();
    DeleteDC(m_screen);
  }

  void Begin(int16_t mode = RENDERMODE_RASTER_VERTICES) {
    ASSERT_TRUE(m_state.Init(*m_root, m_camera.Get(), nullptr, &m_context, 1, 1, &m_list, mode));
  }
  // A face of the corners (x, y, depth) in the colour; line: one line edge from the first
  // corner to the second.
  void Face(std::initializer_list<std::array<int32_t, 3>> corners, uint32_t rgb,
            bool line = false) {
    const std::vector<std::array<int32_t, 3>> c(corners);
    const C3DVector colour = {((rgb >> 16) & 0xFF) / 255.0f, ((rgb >> 8) & 0xFF) / 255.0f,
                              (rgb & 0xFF) / 255.0f};
    const uint32_t number = m_state.TakePolygonNumber();
    const C3DVector world = {0, 0, 0};
    const size_t sides = line ? 1 : c.size();
    for (size_t i = 0; i < sides; ++i) {
      const auto& a = c[i];
      const auto& b = c[(i + 1) % c.size()];
      ASSERT_TRUE(
          AddRasterEdge(m_state, world, world, colour, colour, a.data(), b.data(), number, line));
    }
  }
  uint32_t Pixel(int32_t x, int32_t y) {
    platform::Surface* surface = platform::SurfaceOfBitmap(m_context.OffscreenBitmap());
    if (!surface) return 0xDEADBEEF;
    return PixelAt(platform::SurfaceToRgb(*surface), x, y);
  }
  void Square(int32_t left, int32_t top, int32_t right, int32_t bottom, int32_t depth,
              uint32_t rgb) {
    Face({{left, top, depth}, {right, top, depth}, {right, bottom, depth}, {left, bottom, depth}},
         rgb);
  }

  graphics::test::CEngineSession m_engine;
  HDC m_screen = 0;
  graphics::CRenderContext m_reference;
  graphics::COffscreenContext m_context;
  foundation::CountedRef<CTestNode> m_root = Make<CTestNode>();
  foundation::CountedRef<CFixedSurface> m_surface = Make<CFixedSurface>();
  foundation::CountedRef<C3DCamera> m_camera = MakeFlatCamera({{-2, -2, -2}, {0, 0, 0}, {2, 2, 2}});
  C3DRasterPolygonList m_list{kCanvas, kCanvas, 96, 96, 0, 0};
  C3DRenderState m_state;
};

TEST_F(RasterListTest, TheNearerFaceWinsAndEqualDepthsKeepTheFirst) {
  Begin();
  Square(4, 4, 20, 20, 1000, kRed);
  Square(12, 12, 28, 28, 500, kGreen);
  Square(24, 4, 40, 16, 1000, kRed);
  Square(32, 8, 44, 24, 1000, kBlue);
  ASSERT_TRUE(m_list.Draw(m_state, 0));
  EXPECT_EQ(Pixel(6, 6), kRed);
  EXPECT_EQ(Pixel(15, 15), kGreen);
  EXPECT_EQ(Pixel(26, 14), kGreen);
  EXPECT_EQ(Pixel(36, 12), kRed);
  EXPECT_EQ(Pixel(36, 20), kBlue);
  // Rows and columns past a face's lower and right borders, and pixels no face covers, are
  // not drawn.
  EXPECT_EQ(Pixel(6, 20), kPictureWhite);
  EXPECT_EQ(Pixel(2, 2), kPictureWhite);
  EXPECT_EQ(Pixel(30, 30), kPictureWhite);
}

// A shared shape can give one surface more edges in a pass than its 16-bit count can
// tell; the surface is still freed once the pass and the scene let go of it.
TEST_F(RasterListTest, MoreEdgesOfOneSurfaceThanItsCountCanTellLeaveItsCountAsItWas) {
  const uint16_t before = m_surface->RefCount();
  Begin();
  // 68,000 edges of the one surface.
  for (int32_t i = 0; i < 17000; ++i) {
    Square(4 + i % 32, 4 + i % 16, 8 + i % 32, 8 + i % 16, 1000, kRed);
  }
  EXPECT_EQ(m_surface->RefCount(), before + 1);
  ASSERT_TRUE(m_list.Draw(m_state, 0));
  EXPECT_EQ(Pixel(6, 6), kRed);
  m_list.Clear();
  EXPECT_EQ(m_surface->RefCount(), before);
}

TEST_F(RasterListTest, ALineAtTheDepthOfASpanIsDrawnOverIt) {
  Begin();
  Square(4, 4, 30, 30, 1000, kRed);
  // A span at the same depth does not replace the one drawn first; a line does.
  Square(4, 20, 30, 26, 1000, kGreen);
  Face({{2, 10, 1000}, {34, 10, 1000}}, kBlue, true);
  Face({{10, 2, 1000}, {10, 34, 1000}}, kBlue, true);
  ASSERT_TRUE(m_list.Draw(m_state, 0));
  EXPECT_EQ(Pixel(20, 22), kRed);
  EXPECT_EQ(Pixel(20, 10), kBlue);
  EXPECT_EQ(Pixel(10, 20), kBlue);
  // Lines reach past the faces and take in their last row.
  EXPECT_EQ(Pixel(2, 10), kBlue);
  EXPECT_EQ(Pixel(10, 34), kBlue);
  EXPECT_EQ(Pixel(10, 35), kPictureWhite);
}

TEST_F(RasterListTest, AStopOnTheFirstRowEndsAfterThatRow) {
  Begin();
  Square(4, 4, 20, 20, 1000, kRed);
  ProgressProbe::Reset(0);
  const auto old = m_context.SwapHookField(&ProgressProbe::Callback);
  EXPECT_FALSE(m_list.Draw(m_state, 0));
  (void)m_context.SwapHookField(old);
  EXPECT_EQ(ProgressProbe::s_calls, 1);
  EXPECT_EQ(Pixel(10, 4), kRed);
  EXPECT_EQ(Pixel(10, 5), kPictureWhite);
}

TEST_F(RasterListTest, EdgesOutsideTheClipRowsOrFarOutAreNotMade) {
  m_context.SetClipRectDevice({0, 10, kCanvas, 20});
  Begin();
  Square(4, 0, 20, 8, 1000, kRed);
  Square(4, 22, 20, 40, 1000, kRed);
  EXPECT_FALSE(m_list.HasPending());
  // Sides reaching beyond the walkable range are dropped whole.
  constexpr int32_t kFar = kMaxRasterCoordinate + 1;
  Face({{-kFar, 12, 10}, {kFar, 12, 10}, {0, kFar, 10}}, kGreen);
  EXPECT_FALSE(m_list.HasPending());
  // A face across the clip is walked from its first visible row, one from far above it
  // from where it crosses that row.
  Square(4, 0, 20, 40, 1000, kBlue);
  Face({{30, -60000, 1000}, {44, -60000, 1000}, {44, 40, 1000}, {30, 40, 1000}}, kRed);
  EXPECT_TRUE(m_list.HasPending());
  ASSERT_TRUE(m_list.Draw(m_state, 0));
  EXPECT_EQ(Pixel(10, 9), kPictureWhite);
  EXPECT_EQ(Pixel(10, 10), kBlue);
  EXPECT_EQ(Pixel(10, 19), kBlue);
  EXPECT_EQ(Pixel(10, 20), kPictureWhite);
  EXPECT_EQ(Pixel(30, 10), kRed);
  EXPECT_EQ(Pixel(43, 19), kRed);
  EXPECT_EQ(Pixel(36, 9), kPictureWhite);
  EXPECT_EQ(Pixel(44, 15), kRed);
  EXPECT_EQ(Pixel(45, 15), kPictureWhite);
}

TEST_F(RasterListTest, AnEdgeRegisteredBelowItsTopIsWhereItsWalkIsOnThatRow) {
  // Steep and shallow sides both ways, faces' and lines', whose shades and depths change
  // along them; each registered under a clip whose first row lies below its top is where
  // the side walked row by row from its top is on that row.
  struct Side {
    int32_t from[3], to[3];
    bool line;
  };
  const Side sides[] = {
      {{2, 1, 100}, {46, 4, 900}, false},  {{46, 0, 900}, {3, 7, 100}, false},
      {{5, 2, 300}, {9, 46, 700}, false},  {{40, 1, 800}, {2, 45, 50}, false},
      {{10, 3, 500}, {11, 40, 20}, false}, {{0, 2, 40}, {47, 47, 1000}, true},
      {{30, 5, 5}, {30, 30, 5}, true},     {{4, 6, 70}, {44, 6, 70}, true},
  };
  const C3DVector shades[2] = {{0.9f, 0.1f, 0.3f}, {0.2f, 0.8f, 1}};
  const C3DVector worlds[2] = {{-3, 2, 7}, {5, -1, 0.5f}};
  for (const int16_t mode : {RENDERMODE_RASTER_VERTICES, RENDERMODE_RASTER_PIXELS}) {
    for (const Side& side : sides) {
      for (int32_t clipTop = 1; clipTop < kCanvas; ++clipTop) {
        SCOPED_TRACE(::testing::Message() << "mode " << mode << " side from " << side.from[0] << ","
                                          << side.from[1] << " clip top " << clipTop);
        // Walked from the top.
        m_list.Clear();
        m_context.SetClipRectDevice({0, 0, kCanvas, kCanvas});
        Begin(mode);
        RasterEdge walked;
        walked.flags = side.line ? RASTEREDGE_LINE : 0;
        ASSERT_TRUE(MakeRasterEdge(m_state, walked, worlds[0], worlds[1], shades[0], shades[1],
                                   side.from, side.to, 0));
        ASSERT_TRUE(RegisterRasterEdge(walked, m_state));
        bool ended = false;
        for (int32_t y = walked.stepper.y; y < clipTop && !ended; ++y) {
          ended = StepRasterEdge(walked);
        }
        // Registered under the clip.
        m_list.Clear();
        m_context.SetClipRectDevice({0, clipTop, kCanvas, kCanvas});
        Begin(mode);
        RasterEdge skipped;
        skipped.flags = walked.flags;
        if (!MakeRasterEdge(m_state, skipped, worlds[0], worlds[1], shades[0], shades[1], side.from,
                            side.to, 0)) {
          continue;
        }
        ASSERT_TRUE(RegisterRasterEdge(skipped, m_state));
        ASSERT_EQ(m_list.HasPending(), !ended);
        if (ended) continue;
        EXPECT_EQ(skipped.stepper.x, walked.stepper.x);
        EXPECT_EQ(skipped.stepper.y, walked.stepper.y);
        EXPECT_EQ(skipped.stepper.remaining, walked.stepper.remaining);
        EXPECT_EQ(skipped.stepper.error, walked.stepper.error);
        EXPECT_EQ(skipped.span[0], walked.span[0]);
        EXPECT_EQ(skipped.span[1], walked.span[1]);
        EXPECT_EQ(skipped.currentDepth, walked.currentDepth);
        for (int c = 0; c < 3; ++c) EXPECT_EQ(skipped.colour[c], walked.colour[c]);
        EXPECT_EQ(skipped.position, walked.position);
        EXPECT_EQ(skipped.normal, walked.normal);
      }
    }
  }
  m_list.Clear();
}

TEST_F(RasterListTest, ACoarseGridCoversWholeCells) {
  C3DRasterPolygonList coarse(kCanvas, kCanvas, 300, 300, 0, 0);
  ASSERT_TRUE(m_state.Init(*m_root, m_camera.Get(), nullptr, &m_context, 1, 1, &coarse,
                           RENDERMODE_RASTER_VERTICES));
  const C3DVector world = {0, 0, 0};
  const C3DVector red = {1, 0, 0};
  const int32_t corners[4][3] = {{4, 4, 9}, {20, 4, 9}, {20, 20, 9}, {4, 20, 9}};
  for (int i = 0; i < 4; ++i) {
    ASSERT_TRUE(
        AddRasterEdge(m_state, world, world, red, red, corners[i], corners[(i + 1) % 4], 0, false));
  }
  ASSERT_TRUE(coarse.Draw(m_state, 0));
  // Grid cells of 2 x 2 pixels: columns 2 to 10 and rows 2 to 9 are drawn, each cell whole.
  EXPECT_EQ(Pixel(4, 4), kRed);
  EXPECT_EQ(Pixel(5, 5), kRed);
  EXPECT_EQ(Pixel(21, 19), kRed);
  EXPECT_EQ(Pixel(22, 10), kPictureWhite);
  EXPECT_EQ(Pixel(10, 20), kPictureWhite);
  EXPECT_EQ(Pixel(3, 3), kPictureWhite);
}

TEST_F(RasterListTest, EmittedFacesAreCutIntoEdgesSeenFromTheirFrontOrBothSides) {
  // The flat camera maps (x, y) of a view point to the device point (x, y).
  const auto square = [](float z) {
    return std::array<C3DVector, 4>{C3DVector{4, 4, z}, C3DVector{20, 4, z}, C3DVector{20, 20, z},
                                    C3DVector{4, 20, z}};
  };
  struct Case {
    int16_t mode;
    C3DVector normal;
    bool twoSided;
    bool drawn;
    C3DVector normalAfter;
  };
  // Mode 4 replaces the normal by the shaded colour (1.4, 0.5, 0.2); mode 5 keeps it, turned
  // round for a two-sided face seen from behind.
  const Case cases[] = {
      {RENDERMODE_RASTER_VERTICES, {0, 0, 1}, false, true, {1.4f, 0.5f, 0.2f}},
      {RENDERMODE_RASTER_VERTICES, {0, 0, -1}, false, false, {0, 0, -1}},
      {RENDERMODE_RASTER_PIXELS, {0, 0, -1}, true, true, {0, 0, 1}},
  };
  for (const Case& c : cases) {
    m_list.Clear();
    Begin(c.mode);
    auto vertices = square(-5);
    C3DVector normal = c.normal;
    ASSERT_TRUE(EmitPolygonByMode(vertices.data(), &normal, nullptr, normal, 4, SCENELEVEL_MODEL,
                                  false, false, c.twoSided, m_state));
    EXPECT_EQ(m_state.GetPolygonCounter(), 1u);
    EXPECT_EQ(m_list.HasPending(), c.drawn);
    EXPECT_EQ(normal, c.normalAfter);
  }
  // The last case in mode 5 shades each pixel with the surface.
  ASSERT_TRUE(m_list.Draw(m_state, 0));
  EXPECT_EQ(Pixel(10, 10), 0xFF7F33u);
  EXPECT_EQ(Pixel(3, 10), kPictureWhite);

  // A line piece is one line edge from its vertex 0 to its vertex 2.
  m_list.Clear();
  Begin();
  C3DVector line[4] = {{4, 30, -5}, {40, 30, -5}, {40, 30, -5}, {4, 30, -5}};
  C3DVector n = {0, 0, 1};
  ASSERT_TRUE(
      EmitPolygonByMode(line, &n, nullptr, n, 4, SCENELEVEL_MODEL, false, true, true, m_state));
  ASSERT_TRUE(m_list.Draw(m_state, 0));
  EXPECT_EQ(Pixel(4, 30), 0xFF7F33u);
  EXPECT_EQ(Pixel(40, 30), 0xFF7F33u);
  EXPECT_EQ(Pixel(20, 31), kPictureWhite);
}

}  // namespace
}  // namespace scene3d::testing
