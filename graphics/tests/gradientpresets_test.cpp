#include "graphics/gradientpresets.h"

#include <gtest/gtest.h>

#include <cstring>

#include "graphics/engine.h"

namespace graphics {
namespace {

bool SameColor(const ColorSpec& a, const ColorSpec& b) {
  return a.flags == b.flags && a.id == b.id && a.idWord == b.idWord &&
         std::memcmp(a.value, b.value, sizeof a.value) == 0;
}

// Every row as the table gives it, white to black, and a fill made for it is an independent
// copy; an index past the table makes nothing.
TEST(GradientPresets, RowsAndTheFillsMadeFromThem) {
  struct Row {
    uint16_t kind, angle;
    uint8_t x, y;
  };
  const Row rows[kGradientPresetCount] = {
      {0, 0, 0, 0},     {0, 900, 0, 0}, {0, 0, 0, 49},  {0, 900, 0, 49},  {0, 450, 0, 0},
      {0, 3150, 0, 0},  {1, 0, 50, 50}, {1, 0, 0, 0},   {1, 0, 100, 100}, {1, 0, 100, 0},
      {1, 0, 0, 100},   {1, 0, 25, 25}, {2, 0, 50, 50}, {2, 450, 50, 50}, {2, 0, 0, 0},
      {2, 0, 100, 100}, {2, 0, 100, 0}, {2, 0, 0, 100},
  };
  EXPECT_EQ(NewGradientPreset(0), nullptr);  // before the table is filled
  InitGradientPresets();
  const ColorSpec white = MakeRgbColor(255, 255, 255);
  const ColorSpec black = MakeRgbColor(0, 0, 0);
  for (uint16_t i = 0; i < kGradientPresetCount; ++i) {
    const GradientSpec& p = GradientPresets()[i];
    EXPECT_EQ(p.kind, rows[i].kind) << i;
    EXPECT_EQ(p.angle, rows[i].angle) << i;
    EXPECT_EQ(p.centreX, rows[i].x) << i;
    EXPECT_EQ(p.centreY, rows[i].y) << i;
    EXPECT_EQ(p.reserved, 0) << i;
    EXPECT_EQ(p.step, 0) << i;
    EXPECT_EQ(p.stopCount, 0) << i;
    EXPECT_EQ(p.stops, nullptr) << i;
    EXPECT_TRUE(SameColor(p.start, white)) << i;
    EXPECT_TRUE(SameColor(p.end, black)) << i;

    std::unique_ptr<CGradientFill> fill = NewGradientPreset(i);
    ASSERT_NE(fill, nullptr) << i;
    EXPECT_TRUE(EqualGradientSpecs(fill->Spec(), p)) << i;
    EXPECT_NE(&fill->Spec(), &p);
    fill->SetForeColor(MakeRgbColor(255, 0, 0));  // the copy changes, the row does not
    EXPECT_TRUE(SameColor(GradientPresets()[i].start, white)) << i;
  }
  EXPECT_EQ(NewGradientPreset(kGradientPresetCount), nullptr);
  EXPECT_EQ(NewGradientPreset(0xFFFF), nullptr);
  FreeGradientPresets();
  EXPECT_EQ(NewGradientPreset(0), nullptr);
}

// The table is one holder of the engine among others: with another holder the engine starts
// once, survives the table's release and stops once, with the last one.
TEST(GradientPresets, HoldTheEngineAmongOtherHolders) {
  ASSERT_EQ(Engine().userCount, 0);
  AddEngineUser();
  const HDC started = Engine().memoryDC;
  ASSERT_NE(started, 0);
  InitGradientPresets();
  EXPECT_EQ(Engine().userCount, 2);
  EXPECT_EQ(Engine().memoryDC, started);  // not started again
  InitGradientPresets();                  // a second fill takes no second hold
  EXPECT_EQ(Engine().userCount, 2);
  FreeGradientPresets();
  EXPECT_EQ(Engine().userCount, 1);
  EXPECT_EQ(Engine().memoryDC, started);  // still running for the other holder
  FreeGradientPresets();                  // a second release lets nothing else go
  EXPECT_EQ(Engine().userCount, 1);
  ReleaseEngineUser();
  EXPECT_EQ(Engine().userCount, 0);
  EXPECT_EQ(Engine().memoryDC, 0);

  // Alone, the table starts the engine itself, so that its colours exist when it copies them.
  InitGradientPresets();
  EXPECT_EQ(Engine().userCount, 1);
  EXPECT_NE(Engine().memoryDC, 0);
  EXPECT_EQ(GradientPresets()[0].start.value[0], 255);
  FreeGradientPresets();
  EXPECT_EQ(Engine().userCount, 0);
  EXPECT_EQ(Engine().memoryDC, 0);
}

}  // namespace
}  // namespace graphics
