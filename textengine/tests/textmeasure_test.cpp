/*
 * Exercises text measuring through a layout's render context, a task's shared context or a
 * temporary one, and checks what is left behind afterwards. The scope tests follow a context being
 * lent to a layout, used and taken back, while running counters show whether a temporary one was
 * made. The later tests pass fonts and characters to the measuring calls and compare the results
 * with the device count, the font cache and the context's own state. Both the font cache and the
 * task's context outlive a single call, so the fixture resets them around each test.
 */
#include "textengine/textmeasure.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>

#include "foundation/taskregistry.h"
#include "graphics/rendercontext.h"
#include "graphics/taskcontext.h"
#include "graphics/windowcontext.h"
#include "textengine/fontcache.h"
#include "textengine/tests/enginefixture.h"
#include "textengine/textlayout.h"

namespace textengine {
namespace {

// Value-initialising the record leaves the fields not set here at zero, so two calls with one
// height give records with the same contents.
graphics::FontRecord Sans(int32_t height) {
  graphics::FontRecord f{};
  std::strcpy(f.faceName, "Liberation Sans");
  f.height = height;
  f.weight = 400;
  return f;
}

class MeasureScopeTest : public test::TextEngineTest {
 protected:
  void SetUp() override {
    test::TextEngineTest::SetUp();
    FreeFontCache();
    foundation::CreateTaskRegistry(m_registry);
  }
  // A test's local contexts are already destroyed when this runs, so the task's pointer to a
  // shared one is cleared first, while the registry still exists. The base fixture goes last,
  // mirroring SetUp.
  void TearDown() override {
    graphics::SetTaskRenderContext(nullptr);
    foundation::DestroyTaskRegistry(m_registry);
    FreeFontCache();
    test::TextEngineTest::TearDown();
  }
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

TEST_F(MeasureScopeTest, ALayoutWithAContextKeepsIt) {
  graphics::CRenderContext own;
  own.InitWithoutDevice();
  CTextLayout layout;
  layout.SetRenderContext(&own);
  // The counter is not reset between tests, so the tests compare it with a starting value instead
  // of expecting an absolute number.
  const uint32_t made = MeasureContextsCreated();
  {
    CTextMeasureScope scope(&layout);
    EXPECT_EQ(scope.Record().borrowed, 0);
    EXPECT_EQ(scope.Record().created, 0);
    EXPECT_EQ(layout.RenderContext(), &own);
  }
  EXPECT_EQ(layout.RenderContext(), &own);
  EXPECT_EQ(MeasureContextsCreated(), made);
}

TEST_F(MeasureScopeTest, WithoutASharedContextADesktopOneIsMadeAndDestroyed) {
  CTextLayout layout;
  const uint32_t made = MeasureContextsCreated();
  // The plain record with explicit begin and end calls is used here, so that the temporary context
  // can be inspected between them and the layout after the end.
  TextMeasureScope scope;
  BeginTextMeasure(&layout, &scope);
  EXPECT_EQ(scope.borrowed, 1);
  EXPECT_EQ(scope.created, 1);
  ASSERT_NE(scope.temporary, nullptr);
  EXPECT_EQ(layout.RenderContext(), static_cast<graphics::CRenderContext*>(scope.temporary));
  EXPECT_EQ(MeasureContextsCreated(), made + 1);
  EXPECT_EQ(MeasureContextsAlive(), 1u);
  EndTextMeasure(&scope);
  EXPECT_EQ(layout.RenderContext(), nullptr);
  EXPECT_EQ(MeasureContextsAlive(), 0u);
  // A scope without a layout does nothing, and ends harmlessly.
  BeginTextMeasure(nullptr, &scope);
  EXPECT_EQ(scope.borrowed, 0);
  EndTextMeasure(&scope);
  EXPECT_EQ(MeasureContextsCreated(), made + 1);
}

TEST_F(MeasureScopeTest, ASharedContextIsLentNotDestroyed) {
  graphics::CRenderContext shared;
  shared.InitWithoutDevice();
  graphics::SetTaskRenderContext(&shared);
  ASSERT_EQ(GetTextTaskContext(), m_registry.get());
  CTextLayout layout;
  const uint32_t made = MeasureContextsCreated();
  {
    CTextMeasureScope scope(&layout);
    EXPECT_EQ(scope.Record().borrowed, 1);
    EXPECT_EQ(scope.Record().created, 0);
    EXPECT_EQ(layout.RenderContext(), &shared);
  }
  EXPECT_EQ(layout.RenderContext(), nullptr);
  EXPECT_EQ(MeasureContextsCreated(), made);
  // The shared context is still usable.
  geometry::PointL a{0, 0};
  const graphics::FontRecord f = Sans(2000);
  // With no context passed, the measurement has to find the task's shared one. The unchanged count
  // below shows that no temporary context was made for it.
  MeasureCharAdvance(&a, 'a', &f, nullptr);
  EXPECT_GT(a.x, 0);
  EXPECT_EQ(MeasureContextsCreated(), made);
}

TEST_F(MeasureScopeTest, CharactersAreMeasuredOnceAndWideCodesAsTwoBytes) {
  graphics::CRenderContext ctx;
  ctx.InitWithoutDevice();
  const graphics::FontRecord f = Sans(2000);
  geometry::PointL a{0, 0}, again{0, 0};
  // The first 'W' raises this count by one and the second leaves it there, so the repeated advance
  // comes from stored data.
  const uint32_t before = DeviceMeasurements();
  const uint16_t flags = ctx.GetFlags();
  MeasureCharAdvance(&a, 'W', &f, &ctx);
  EXPECT_EQ(DeviceMeasurements(), before + 1);
  MeasureCharAdvance(&again, 'W', &f, &ctx);
  EXPECT_EQ(DeviceMeasurements(), before + 1);
  EXPECT_EQ(a.x, again.x);
  EXPECT_GT(a.x, 0);
  EXPECT_EQ(ctx.GetFlags(), flags);  // the measuring flag went back

  // 0x6261 is the bytes 'a', 'b', low byte first.
  geometry::PointL wide{0, 0};
  MeasureCharAdvance(&wide, 0x6261, &f, &ctx);
  // The reference measurement needs the same font selected on the context, since MeasureText takes
  // only the text and its length.
  ctx.SetFont(f);
  EXPECT_EQ(wide.x, ctx.MeasureText("ab", 2).x);
  EXPECT_GT(wide.x, ctx.MeasureText("a", 1).x);

  // Starting at 5 proves that a null font writes zeros to the result; a point left untouched would
  // fail.
  geometry::PointL none{5, 5};
  MeasureCharAdvance(&none, 'a', nullptr, &ctx);
  EXPECT_EQ(none.x, 0);
  EXPECT_EQ(none.y, 0);
}

TEST_F(MeasureScopeTest, MetricsKeepTheContextsFontAndFlags) {
  graphics::CRenderContext ctx;
  ctx.InitWithoutDevice();
  const graphics::FontRecord mine = Sans(1234);
  ctx.SetFont(mine);
  // The flag is set before the call to tell restoring from clearing: a GetFontMetrics that simply
  // switched it off at the end would fail below.
  ctx.SetFlags(uint16_t(ctx.GetFlags() | graphics::RCFLAG_TEXT_MEASURING));
  graphics::FontMetrics m;
  const graphics::FontRecord f = Sans(5000);
  GetFontMetrics(&m, &f, &ctx);
  EXPECT_GT(m.height, 0);
  EXPECT_EQ(int(ctx.Font().height), 1234);
  EXPECT_NE(ctx.GetFlags() & graphics::RCFLAG_TEXT_MEASURING, 0);
  // Measured once, then served by the cache.
  FontCacheEntry* entry = FindFontCacheEntry(&ctx, &f);
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(entry->measured, 1);
  EXPECT_EQ(entry->metrics.height, m.height);
  // Unlike MeasureCharAdvance, a null font here leaves the output as it was, hence the marker
  // value 77. A null output is accepted too; that last call only has to return.
  graphics::FontMetrics untouched;
  untouched.height = 77;
  GetFontMetrics(&untouched, nullptr, &ctx);
  EXPECT_EQ(untouched.height, 77);
  GetFontMetrics(nullptr, &f, &ctx);
}

TEST_F(MeasureScopeTest, DefaultLeadingNeedsTheTasksContext) {
  const graphics::FontRecord f = Sans(5000);
  // No shared context is set yet, and the answer is 0 rather than a value from a temporary
  // context. Once one is set, the same font gives the sum of its internal and external leading.
  EXPECT_EQ(GetDefaultLeading(f), 0);
  graphics::CRenderContext shared;
  shared.InitWithoutDevice();
  graphics::SetTaskRenderContext(&shared);
  graphics::FontMetrics m;
  GetFontMetrics(&m, &f, &shared);
  EXPECT_EQ(GetDefaultLeading(f), m.internalLeading + m.externalLeading);
  EXPECT_GT(GetDefaultLeading(f), 0);
}

}  // namespace
}  // namespace textengine
