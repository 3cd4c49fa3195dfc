#include "document/pickersamples.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "buildpaths/testpaths.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/polygonshape.h"
#include "document/rectshape.h"
#include "graphics/engine.h"
#include "graphics/gradientpresets.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/offscreencontext.h"
#include "graphics/tests/enginesession.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"

namespace document {
namespace {

using PickerSamplesTest = graphics::test::EngineTest;

// The program's two tables for a scope, released however the test ends.
struct ScopedTables {
  ScopedTables() {
    graphics::InitGradientPresets();
    InitPickerSampleSet();
  }
  ~ScopedTables() { ReleaseGradientPresets(); }
};

// The four samples in their order, each a shape symbol of its one shape; a picker gets a
// private copy of one, and nothing for a kind beyond the set.
TEST_F(PickerSamplesTest, TheFourSamplesAndTheirCopies) {
  PickerSampleSet set;
  BuildPickerSamples(set);
  const CPolygonShape* pentagon =
      dynamic_cast<const CPolygonShape*>(GetShapeOfShapeSymbol(set.samples[0].Get()));
  ASSERT_NE(pentagon, nullptr);
  EXPECT_EQ(pentagon->Sides(), 5);
  EXPECT_FALSE(pentagon->IsStar());
  EXPECT_EQ(pentagon->Centre(), (geometry::PointL{0, 0}));
  EXPECT_EQ(pentagon->Vertex(), (geometry::PointL{0, -6350}));
  const CEllipseShape* circle =
      dynamic_cast<const CEllipseShape*>(GetShapeOfShapeSymbol(set.samples[1].Get()));
  ASSERT_NE(circle, nullptr);
  const CRectShape* square =
      dynamic_cast<const CRectShape*>(GetShapeOfShapeSymbol(set.samples[2].Get()));
  ASSERT_NE(square, nullptr);
  EXPECT_EQ(set.samples[2]->GetShapeBounds(), (geometry::BoundsL{-3175, -3175, 3175, 3175}));
  EXPECT_EQ(set.samples[1]->GetShapeBounds(), (geometry::BoundsL{-3175, -3175, 3175, 3175}));
  const CPolygonShape* triangle =
      dynamic_cast<const CPolygonShape*>(GetShapeOfShapeSymbol(set.samples[3].Get()));
  ASSERT_NE(triangle, nullptr);
  EXPECT_EQ(triangle->Sides(), 3);
  EXPECT_EQ(triangle->Vertex(), (geometry::PointL{0, -6350}));
  EXPECT_EQ(set.samples[3]->GetShapeBounds().top, -6350);

  EXPECT_EQ(CreatePickerSample(PICKERSAMPLE_SQUARE), nullptr);  // the program's set is empty
  ScopedTables tables;
  for (uint16_t kind = 0; kind < PICKERSAMPLE_COUNT; ++kind) {
    foundation::SharedRef<CSymbol> copy(CreatePickerSample(kind));
    ASSERT_NE(copy.Get(), nullptr) << kind;
    EXPECT_NE(copy.Get(), GetPickerSampleSet().samples[kind].Get());
    EXPECT_EQ(copy->GetShapeBounds(), GetPickerSampleSet().samples[kind]->GetShapeBounds());
  }
  EXPECT_EQ(CreatePickerSample(PICKERSAMPLE_COUNT), nullptr);
  DestroyPickerSampleSet(GetPickerSampleSet());
  EXPECT_EQ(CreatePickerSample(PICKERSAMPLE_PENTAGON), nullptr);
  DestroyPickerSampleSet(set);
  for (const auto& sample : set.samples) EXPECT_EQ(sample.Get(), nullptr);
}

// The exit handler lets go of the samples, then of the presets and their hold on the engine,
// which keeps running for the test's own hold.
TEST_F(PickerSamplesTest, OneExitHandlerReleasesBothTables) {
  const uint16_t users = graphics::Engine().userCount;
  ScopedTables tables;
  EXPECT_EQ(graphics::Engine().userCount, users + 1);
  foundation::SharedRef<CSymbol> watch = GetPickerSampleSet().samples[PICKERSAMPLE_CIRCLE];
  ASSERT_NE(watch.Get(), nullptr);
  EXPECT_EQ(watch->RefCount(), 2);
  ReleaseGradientPresets();
  EXPECT_EQ(watch->RefCount(), 1);  // the set let go; only the test holds it now
  EXPECT_EQ(graphics::NewGradientPreset(0), nullptr);
  EXPECT_EQ(graphics::Engine().userCount, users);
  EXPECT_NE(graphics::Engine().memoryDC, 0);
}

// A picker's cells: the square sample in each of the eighteen presets, and the four samples
// in the last row, drawn on white.
TEST_F(PickerSamplesTest, PresetSamplesInPickerCellsMatchTheirReferenceImage) {
  m_engine.RestartOnDefaultDesktop();
  ScopedTables tables;
  HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  ASSERT_NE(screen, 0);
  graphics::CRenderContext ref;
  ASSERT_TRUE(ref.InitFromDC(screen));
  {
    constexpr int32_t kCell = 40;
    graphics::COffscreenContext ctx;
    ASSERT_TRUE(ctx.InitOffscreen(ref, 6 * kCell, 4 * kCell));
    ctx.SetWorldToView(geometry::kIdentityMatrix);
    ctx.SetViewToDevice(geometry::kIdentityMatrix);
    graphics::CSolidFill white(graphics::MakeRgbColor(255, 255, 255), 1);
    ctx.FillRectangle({0, 0, 6 * kCell, 4 * kCell}, &white);
    graphics::CSolidLineFill outline(graphics::MakeRgbColor(0, 0, 0), 1);
    ctx.SetLineFill(&outline, false);
    // A sample's 12700 units across fill 34 pixels of a cell.
    const double scale = 34.0 / 12700.0;
    auto drawInCell = [&](int cell, const CSymbol* sample, const graphics::CInteriorFill* fill) {
      const double cx = (cell % 6) * kCell + kCell / 2.0;
      const double cy = (cell / 6) * kCell + kCell / 2.0;
      ctx.SetWorldToView({scale, 0, 0, scale, cx, cy});
      ctx.SetInteriorFill(fill, false);
      EXPECT_EQ(sample->Enumerate(ctx, 0), 1) << cell;
    };
    const PickerSampleSet& set = GetPickerSampleSet();
    for (uint16_t i = 0; i < graphics::kGradientPresetCount; ++i) {
      std::unique_ptr<graphics::CGradientFill> preset = graphics::NewGradientPreset(i);
      ASSERT_NE(preset, nullptr);
      // The square sample is 6350 units across: drawn twice as large as the others.
      const foundation::SharedRef<CSymbol>& square = set.samples[PICKERSAMPLE_SQUARE];
      foundation::SharedRef<CSymbol> big(square->Copy());
      ASSERT_NE(big.Get(), nullptr);
      big.Mutable()->Scale({0, 0}, 2, 2);
      drawInCell(i, big.Get(), preset.get());
    }
    graphics::CSolidFill gold(graphics::MakeRgbColor(230, 180, 30), graphics::FILLRULE_ALTERNATE);
    for (uint16_t kind = 0; kind < PICKERSAMPLE_COUNT; ++kind)
      drawInCell(18 + kind, set.samples[kind].Get(), &gold);
    ctx.SetInteriorFill(nullptr, false);
    ctx.SetLineFill(nullptr, false);

    platform::Surface* surface = platform::SurfaceOfBitmap(ctx.OffscreenBitmap());
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(
        testkit::CompareWithReference(platform::SurfaceToRgb(*surface),
                                      std::string(INKSTRA_TEST_DATA) + "/tools/pickersamples.png"),
        "");
  }
  ref.InitWithoutDevice();
  DeleteDC(screen);
}

}  // namespace
}  // namespace document
