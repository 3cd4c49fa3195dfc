// Attribute schemes through QUILMAR.DLL's exports: the two built in, and the
// registered ones with their ids.
#include <gtest/gtest.h>

#include <cstring>

#include "dialoglib/tests/quilmar_fixture.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "quilmar.h"

namespace {

using quilmartest::QuilmarTest;

class Schemes : public QuilmarTest {
 protected:
  void SetUp() override {
    QuilmarTest::SetUp();
    access = QM(ACCESSATTRIBUTESCHEME);
    release = QM(RELEASEATTRIBUTESCHEME);
    add = QM(REGISTERATTRIBUTESCHEME);
    remove = QM(DELETEATTRIBUTESCHEME);
    change = QM(CHANGEATTRIBUTE);
  }
  static AttributeScheme Scheme(COLORREF first) {
    AttributeScheme s{};
    s.schemeId = 99;  // stamped by the registration
    for (int k = 0; k < QMSCHEME_COLORS; ++k) s.color[k] = first + COLORREF(k);
    return s;
  }

  decltype(&ACCESSATTRIBUTESCHEME) access = nullptr;
  decltype(&RELEASEATTRIBUTESCHEME) release = nullptr;
  decltype(&REGISTERATTRIBUTESCHEME) add = nullptr;
  decltype(&DELETEATTRIBUTESCHEME) remove = nullptr;
  decltype(&CHANGEATTRIBUTE) change = nullptr;
};

TEST_F(Schemes, BuiltInSchemesHoldFixedAndSystemColours) {
  AttributeScheme* fixed = access(0);
  AttributeScheme* system = access(1);
  ASSERT_TRUE(fixed && system);
  EXPECT_EQ(fixed->schemeId, 0);
  EXPECT_EQ(fixed->font, uint16_t(GetStockObject(SYSTEM_FONT)));
  EXPECT_EQ(fixed->color[3 - 1], 0x0000FFFFu);   // yellow
  EXPECT_EQ(fixed->color[16 - 1], 0x000000FFu);  // red
  EXPECT_EQ(fixed->color[2 - 1], 0x00808080u);   // grey on the 32-bit display
  EXPECT_EQ(fixed->color[7 - 1], 0x00C0C0C0u);
  EXPECT_EQ(fixed->color[8 - 1], fixed->color[2 - 1]);
  EXPECT_EQ(system->color[4 - 1], 0x00FF0000u);  // blue
  EXPECT_EQ(system->color[1 - 1], GetSysColor(COLOR_WINDOWTEXT));
  EXPECT_EQ(system->color[15 - 1], GetSysColor(COLOR_WINDOWFRAME));
  release(0);
  release(1);
  // Nothing registered yet.
  EXPECT_EQ(access(2), nullptr);
  EXPECT_EQ(access(-1), nullptr);
}

TEST(SchemeGrey, FollowsTheDisplaysDepth) {
  // Below 15 bits per pixel the grey is the colour nearest 0x555555.
  struct Case {
    int bpp;
    COLORREF grey;
  } cases[] = {{1, 0x000000}, {4, 0x808080}, {8, 0x808080}, {32, 0x808080}};
  for (const Case& c : cases) {
    testkit::SetDisplayDepth(c.bpp);
    HINSTANCE h = LoadLibrary("QUILMAR.DLL");
    ASSERT_GE(h, 32);
    auto access = reinterpret_cast<decltype(&ACCESSATTRIBUTESCHEME)>(
        GetProcAddress(h, "ACCESSATTRIBUTESCHEME"));
    HDC screen = GetDC(0);
    COLORREF expected = GetNearestColor(screen, c.bpp < 15 ? 0x555555 : 0x808080);
    ReleaseDC(0, screen);
    EXPECT_EQ(expected, c.grey) << c.bpp;
    EXPECT_EQ(access(0)->color[1], expected) << c.bpp;
    FreeLibrary(h);
  }
  testkit::SetDisplayDepth(32);
}

TEST_F(Schemes, RegisteredIdsCountOnAndStepBackForTheLast) {
  AttributeScheme s = Scheme(0x100);
  EXPECT_EQ(add(&s), 2);
  EXPECT_EQ(add(&s), 3);
  EXPECT_EQ(add(&s), 4);
  remove(4);
  EXPECT_EQ(add(&s), 4);
  // Deleting one in the middle keeps the others and the counter.
  remove(3);
  EXPECT_EQ(add(&s), 5);
  AttributeScheme* p = access(5);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->schemeId, 5);
  EXPECT_EQ(p->color[0], 0x100u);
  release(5);
  // An id nobody has reaches the first registered scheme.
  p = access(3);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->schemeId, 2);
  release(3);
  EXPECT_EQ(add(nullptr), 0);
  // The built-in schemes cannot be deleted.
  remove(0);
  remove(1);
  EXPECT_TRUE(access(0));
}

TEST_F(Schemes, DeletingTheOnlySchemeLeavesTheNextIdAtThree) {
  AttributeScheme s = Scheme(0);
  EXPECT_EQ(add(&s), 2);
  remove(2);
  EXPECT_EQ(access(2), nullptr);
  EXPECT_EQ(add(&s), 3);
}

TEST_F(Schemes, ChangeAttributeTouchesOnlyTheSchemeAskedFor) {
  AttributeScheme s = Scheme(0x10);
  ASSERT_EQ(add(&s), 2);
  EXPECT_EQ(change(2, 5, 0x123456), 1);
  EXPECT_EQ(change(2, 0, 0xABCD1234), 1);
  AttributeScheme* p = access(2);
  ASSERT_TRUE(p);
  EXPECT_EQ(p->color[4], 0x123456u);
  EXPECT_EQ(p->font, 0x1234);
  release(2);
  for (auto [id, index] : {std::pair<int16_t, int16_t>{2, 17}, {2, -1}, {0, 1}, {1, 1}, {7, 1}})
    EXPECT_EQ(change(id, index, 0xFF), 0) << id << " " << index;
  // Scheme 7 was never registered: scheme 2 is unchanged.
  p = access(2);
  EXPECT_EQ(p->color[0], 0x10u);
  release(2);
  EXPECT_EQ(access(0)->color[0], 0u);
}

TEST_F(Schemes, FailedRegistrationsChangeNothing) {
  AttributeScheme s = Scheme(0);
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 1);
  EXPECT_EQ(add(&s), 0);
  EXPECT_EQ(add(&s), 2);
  platform::FailNth(platform::FAULT_GLOBAL_ALLOC, 1);
  EXPECT_EQ(add(&s), 0);
  platform::ClearFaults();
  EXPECT_EQ(add(&s), 3);
  // A registration while a scheme is accessed never moves the record under
  // the caller: it grows in place or fails.
  AttributeScheme* p = access(3);
  ASSERT_TRUE(p);
  int16_t id = add(&s);
  EXPECT_EQ(p->schemeId, 3);
  release(3);
  if (id) {
    EXPECT_EQ(id, 4);
  }
}

}  // namespace
