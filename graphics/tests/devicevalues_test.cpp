// The filter export device's capabilities and the GDI device's value stack.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "graphics/gdidevice.h"
#include "graphics/outputdevice.h"
#include "graphics/rendercontext.h"
#include "graphics/tests/enginesession.h"

namespace graphics {
namespace {

using test::EngineTest;

// The factory stands in for the real device so that the test sees just the capability values that
// initialisation writes.
TEST_F(EngineTest, TheFilterExportDeviceIsAFourHundredEightyDotPlotter) {
  SetDeviceFactory(DEVTYPE_FILTER_EXPORT, [](CRenderContext&, const void*) -> COutputDevice* {
    auto* device = new COutputDevice;
    // Every byte starts as 0x5A, so a field that initialisation forgot shows up as a mismatch,
    // also where the expected value is 0.
    std::memset(&device->m_caps, 0x5A, sizeof device->m_caps);
    return device;
  });
  CRenderContext ctx;
  ASSERT_TRUE(ctx.InitForDeviceType(DEVTYPE_FILTER_EXPORT, nullptr));
  SetDeviceFactory(DEVTYPE_FILTER_EXPORT, nullptr);
  const DeviceCapsBlock c = ctx.Device()->m_caps;
  const int values[] = {c.technology, c.horzSize,   c.vertSize,    c.horzRes,  c.vertRes,
                        c.logPixelsX, c.logPixelsY, c.bitsPixel,   c.planes,   c.numColors,
                        c.aspectX,    c.aspectY,    c.sizePalette, c.colorRes, c.isPostScript,
                        c.flags[0],   c.flags[1],   c.flags[2],    c.spare};
  // The sizes agree with each other: 25920 pixels at 480 per inch are 54 inches, and 54 x 25.4 =
  // 1371.6 rounds to 1372 millimetres.
  const int expected[] = {DT_PLOTTER, 1372, 1372, 25920, 25920, 480,  480,  8,    1, 256,
                          100,        100,  0,    0,     0,     0xFF, 0x07, 0x0E, 0};
  for (size_t i = 0; i < std::size(values); ++i) EXPECT_EQ(values[i], expected[i]) << i;
  // The OR of the two is 0 only if both are 0.
  EXPECT_EQ(int(c.physPageWidth) | int(c.printingOffsetX), 0);
}

TEST(DeviceValueStack, TopValueReplacesOrPushes) {
  DeviceValueStack stack;
  // On an empty stack peek and pop answer 0, and setting the top pushes.
  EXPECT_EQ(PeekDeviceValue(stack), 0);
  EXPECT_EQ(PopDeviceValue(stack), 0);
  EXPECT_EQ(SetTopDeviceValue(7, stack), 1);
  ASSERT_EQ(stack.values.size(), 1u);
  EXPECT_EQ(PeekDeviceValue(stack), 7);
  ASSERT_EQ(PushDeviceValue(8, stack), 1);
  ASSERT_EQ(PushDeviceValue(9, stack), 1);
  // With {7, 8, 9} stored, setting the top overwrites the 9 and the depth stays three.
  EXPECT_EQ(SetTopDeviceValue(5, stack), 1);
  EXPECT_EQ(stack.values, (std::vector<int16_t>{7, 8, 5}));
  EXPECT_EQ(PopDeviceValue(stack), 5);
  EXPECT_EQ(PopDeviceValue(stack), 8);
  EXPECT_EQ(PopDeviceValue(stack), 7);
  EXPECT_TRUE(stack.values.empty());
}

}  // namespace
}  // namespace graphics
