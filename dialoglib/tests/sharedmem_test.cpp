// The controls' shareable memory blocks and the colour a control draws with.
#include "dialoglib/sharedmem.h"

#include <gtest/gtest.h>

#include <cstring>

#include "dialoglib/schemes.h"
#include "platform/platform.h"
#include "win/windows.h"

namespace {

using namespace quilmar;

TEST(SharedBlocks, AllocateGrowAndFree) {
  EXPECT_EQ(AllocSharedBlock(0), nullptr);
  EXPECT_EQ(ReAllocSharedBlock(nullptr, 8), nullptr);
  FreeSharedBlock(nullptr);
  auto* p = static_cast<uint8_t*>(AllocSharedBlock(10));
  ASSERT_TRUE(p);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(p[i], 0) << i;
  HGLOBAL h = HGLOBAL(LOWORD(GlobalHandle(p)));
  EXPECT_EQ(GlobalFlags(h) & GMEM_LOCKCOUNT, 1u);
  std::memcpy(p, "abcdefghij", 10);
  auto* q = static_cast<uint8_t*>(ReAllocSharedBlock(p, 4000));
  ASSERT_TRUE(q);
  EXPECT_EQ(std::memcmp(q, "abcdefghij", 10), 0);
  EXPECT_EQ(q[3999], 0);
  // A failed resize keeps the block as it was, still locked.
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 1);
  EXPECT_EQ(ReAllocSharedBlock(q, 100000), nullptr);
  platform::ClearFaults();
  EXPECT_EQ(std::memcmp(q, "abcdefghij", 10), 0);
  HGLOBAL h2 = HGLOBAL(LOWORD(GlobalHandle(q)));
  EXPECT_EQ(GlobalFlags(h2) & GMEM_LOCKCOUNT, 1u);
  FreeSharedBlock(q);
  EXPECT_EQ(GlobalHandle(q), 0u);
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 1);
  EXPECT_EQ(AllocSharedBlock(16), nullptr);
  platform::ClearFaults();
}

TEST(ColorInForce, TheOverrideOrTheSchemesColour) {
  InitBuiltinSchemes();
  EXPECT_EQ(ColorInForce(RGB(1, 2, 3), 0, 1), LRESULT(RGB(1, 2, 3)));
  EXPECT_EQ(ColorInForce(QM_SCHEMECOLOR, 0, 3), LRESULT(RGB(255, 255, 0)));
  EXPECT_EQ(ColorInForce(QM_SCHEMECOLOR, 1, 4), LRESULT(RGB(0, 0, 255)));
  EXPECT_EQ(ColorInForce(QM_SCHEMECOLOR, 0, 17), QCM_NOCOLOR);
  // A registered scheme's id with nothing registered: no colours to draw with.
  EXPECT_EQ(ColorInForce(QM_SCHEMECOLOR, 5, 1), QCM_NOCOLOR);
  AttributeScheme s{};
  s.color[0] = RGB(9, 9, 9);
  int16_t id = REGISTERATTRIBUTESCHEME(&s);
  ASSERT_EQ(id, 2);
  EXPECT_EQ(ColorInForce(QM_SCHEMECOLOR, id, 1), LRESULT(RGB(9, 9, 9)));
  // The access is released again: the block is not left locked.
  AttributeScheme* p = ACCESSATTRIBUTESCHEME(id);
  HGLOBAL block = HGLOBAL(LOWORD(GlobalHandle(p)));
  RELEASEATTRIBUTESCHEME(id);
  EXPECT_EQ(GlobalFlags(block) & GMEM_LOCKCOUNT, 0u);
  DELETEATTRIBUTESCHEME(id);
  ClearRegisteredSchemes();
}

}  // namespace
