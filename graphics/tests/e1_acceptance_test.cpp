// A palette display whose engine palette cannot be had: the DC state works
// without it, its colours are plain and its dithered brushes are freed.
#include <gtest/gtest.h>

#include "graphics/dcstate.h"
#include "graphics/ditherbrush.h"
#include "graphics/engine.h"
#include "graphics/tests/enginesession.h"

namespace graphics {
namespace {

bool Alive(HGDIOBJ h) {
  char buf[64];
  return GetObject(h, sizeof buf, buf) > 0;
}

TEST(EngineWithoutPalette, PaletteDisplayDrawsInPlainColours) {
  testkit::SetDisplayDepth(8);
  test::SetEngineSetting("EnableSweepingPalette", "0");
  AddEngineUser();
  ASSERT_TRUE(HasDevCap(Engine().screenCaps, DEVCAPS_PALETTE));
  ASSERT_EQ(Engine().enginePalette, 0);
  HDC dc = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
  CDCState* s = AcquireDCState(dc);
  ASSERT_NE(s, nullptr);
  EXPECT_EQ(s->m_savedPalette, 0);
  EXPECT_FALSE(s->UsesPaletteColors());
  const COLORREF colours[] = {RGB(255, 0, 0), RGB(100, 0, 0), RGB(121, 121, 121)};
  for (COLORREF c : colours) {
    s->SelectPen(LOGPEN{PS_SOLID, {1, 0}, c});
    EXPECT_EQ(COLORREF(s->m_pens.entries[0].key.lopnColor), c);
    s->SelectBrush(LOGBRUSH{BS_SOLID, c, 1});  // dithered where the colour is not a level
    ASSERT_NE(s->m_brushes.entries[0].handle, 0);
    EXPECT_EQ(COLORREF(s->m_currentBrush.lbColor), c);
  }
  EXPECT_EQ(s->m_pens.count, 3);
  EXPECT_EQ(s->m_brushes.count, 3);
  RECT r{0, 0, 8, 8};
  EXPECT_TRUE(FillRect(dc, &r, HBRUSH(s->m_brushes.entries[0].handle)));
  LOGBRUSH lb{};
  ASSERT_GT(GetObject(s->m_brushes.entries[1].handle, sizeof lb, &lb), 0);
  ASSERT_EQ(int(lb.lbStyle), BS_PATTERN);  // RGB(100, 0, 0) lies between two levels
  HBITMAP pattern = HBITMAP(lb.lbHatch);
  EXPECT_TRUE(Alive(pattern));
  EXPECT_TRUE(ReleaseDCState(dc));
  EXPECT_FALSE(Alive(pattern));
  DeleteDC(dc);
  ReleaseEngineUser();
}

}  // namespace
}  // namespace graphics
