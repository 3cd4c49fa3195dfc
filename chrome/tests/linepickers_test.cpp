// The line pickers' lists: which settings are added, which are pushed out when a list is
// full, and the item bitmaps drawn when an entry is added.
#include "chrome/linepickers.h"

#include <gtest/gtest.h>

#include <vector>

#include "graphics/engine.h"
#include "graphics/lineends.h"
#include "win/windows.h"

namespace chrome {
namespace {

constexpr PickerItemSize kItem{96, 16};

class LinePickers : public ::testing::Test {
 protected:
  void SetUp() override { graphics::AddEngineUser(); }
  void TearDown() override { graphics::ReleaseEngineUser(); }

  // The black pixels of an entry's bitmap in a column range.
  static int BlackPixels(const CPickerEntry& entry, int fromX, int toX) {
    HDC screen = GetDC(0);
    HDC dc = CreateCompatibleDC(screen);
    ReleaseDC(0, screen);
    // A bitmap can be read through a device context only while it is selected into it, and it can
    // be in one context at a time. The old object therefore goes back before the context is
    // deleted, which frees the bitmap for its entry.
    HGDIOBJ old = SelectObject(dc, entry.Bitmap());
    int n = 0;
    for (int y = 0; y < kItem.height; ++y)
      for (int x = fromX; x < toX; ++x) n += GetPixel(dc, x, y) == RGB(0, 0, 0);
    SelectObject(dc, old);
    DeleteDC(dc);
    return n;
  }
  static std::vector<uint16_t> StartShapes(const PickerList& list) {
    std::vector<uint16_t> shapes;
    for (uint16_t i = 0; i < list.Count(); ++i) {
      // The casts are unchecked, so the list may hold only entries added from CShapeLineEnds.
      const auto& e = static_cast<const LineEndsPreview&>(list.Entry(i));
      shapes.push_back(static_cast<const graphics::CShapeLineEnds&>(*e.lineEnds).start.shape);
    }
    return shapes;
  }
};

TEST_F(LinePickers, ThePairWithoutEndsIsNotAddedAndATenthPairPushesOutTheFirst) {
  // The list holds nine entries, and index 0 is the one to go when it is full.
  PickerList list(9, 0, kItem);
  AddStylePreviewBitmap(graphics::CShapeLineEnds(0, 0), list);
  AddStylePreviewBitmap(graphics::CNoLineEnds(), list);
  EXPECT_EQ(list.Count(), 0);
  EXPECT_EQ(list.changed, 0);
  // Nine shapes fill the list and shape 10 pushes out shape 1, so 2 to 10 remain. Were duplicates
  // added, the twenty calls would leave 6, 7, 7, 8, 8, 9, 9, 10, 10 instead.
  for (uint16_t shape = 1; shape <= 10; ++shape) {
    AddStylePreviewBitmap(graphics::CShapeLineEnds(shape, shape), list);
    AddStylePreviewBitmap(graphics::CShapeLineEnds(shape, shape), list);  // a duplicate
  }
  EXPECT_EQ(list.changed, 1);
  EXPECT_EQ(StartShapes(list), (std::vector<uint16_t>{2, 3, 4, 5, 6, 7, 8, 9, 10}));
  // The entry owns a copy: its bitmap shows the stroke and its ends.
  const CPickerEntry& last = list.Entry(8);
  ASSERT_NE(last.Bitmap(), HBITMAP(0));
  BITMAP bm{};
  ASSERT_TRUE(GetObject(last.Bitmap(), sizeof bm, &bm));
  EXPECT_EQ(bm.bmWidth, kItem.width);
  EXPECT_EQ(bm.bmHeight, kItem.height);
  EXPECT_EQ(bm.bmBitsPixel * bm.bmPlanes, 1);
  EXPECT_GT(BlackPixels(last, 0, kItem.width), kItem.width / 2);
}

TEST_F(LinePickers, AnEighthLineStylePushesOutTheSecondAndKeepsTheFirst) {
  // Seven places, with index 1 as the one to go. Styles 0 to 6 fill them, then style 7 drives out
  // style 1 while style 0 stays at the front.
  PickerList list(7, 1, kItem);
  for (int16_t style = 0; style <= 7; ++style) EXPECT_EQ(AddLineStylePreview(style, list), 1);
  EXPECT_EQ(AddLineStylePreview(5, list), 1) << "a duplicate answers 1 as well";
  std::vector<int16_t> styles;
  for (uint16_t i = 0; i < list.Count(); ++i)
    styles.push_back(static_cast<const LineStylePreview&>(list.Entry(i)).style);
  EXPECT_EQ(styles, (std::vector<int16_t>{0, 2, 3, 4, 5, 6, 7}));
  EXPECT_GT(BlackPixels(list.Entry(0), 0, kItem.width), kItem.width / 2) << "a solid line";
}

TEST_F(LinePickers, APenEqualInAllEightWordsIsADuplicateAndTheScaleFlagCounts) {
  PickerList list(9, 0, kItem);
  // The two 32-bit sizes take two words each and the four 16-bit fields one each, which makes the
  // eight compared. Each row after the second changes one field of an earlier row: angle 450 of
  // the third, for example, or height 2540 of the first.
  const struct {
    int32_t width, height;
    int16_t angle, a, b, scale;
    uint16_t countAfter;
  } adds[] = {
      {1270, 1270, 0, 2, 1, 0, 1},   {1270, 1270, 0, 2, 1, 0, 1},  // equal: not added
      {1270, 1270, 0, 2, 1, 1, 2},                                 // only the scale flag differs
      {1270, 1270, 450, 2, 1, 1, 3}, {1270, 1270, 0, 1, 1, 0, 4},
      {1270, 1270, 0, 2, 2, 0, 5},   {1270, 2540, 0, 2, 1, 0, 6},
  };
  for (const auto& c : adds) {
    const uint16_t before = list.Count();
    const int16_t answer =
        AddTextPreviewBitmap(c.width, c.height, c.angle, c.a, c.b, c.scale, list);
    EXPECT_EQ(answer, 1);
    EXPECT_EQ(list.Count(), c.countAfter) << "after " << before;
  }
  // Six pens are listed by now. Five new widths, 100 to 104, make eleven for nine places, so the
  // two oldest go and the pen with angle 450 comes first.
  for (int i = 0; i < 5; ++i) AddTextPreviewBitmap(100 + i, 100, 0, 2, 1, 0, list);
  EXPECT_EQ(list.Count(), 9);
  EXPECT_EQ(static_cast<const PenPreview&>(list.Entry(0)).scale, 1) << "the first two went";
}

TEST_F(LinePickers, APenBitmapShowsItsWidthAndItsStrokeUnlessTheTextFillsTheItem) {
  PickerList wide(9, 0, kItem);
  AddTextPreviewBitmap(2540, 2540, 0, 2, 1, 0, wide);
  ASSERT_EQ(wide.Count(), 1);
  // The text on the left and the stroke, 10 pixels high, at the right end.
  EXPECT_GT(BlackPixels(wide.Entry(0), kItem.width - 20, kItem.width - 10), 40);
  // Twelve pixels of width are too few for the text and a stroke beside it, yet the entry must
  // still get a bitmap.
  PickerList narrow(9, 0, PickerItemSize{12, 16});
  AddTextPreviewBitmap(2540, 2540, 0, 2, 1, 0, narrow);
  ASSERT_EQ(narrow.Count(), 1) << "the entry is listed even without room for its stroke";
  ASSERT_NE(narrow.Entry(0).Bitmap(), HBITMAP(0));
}

}  // namespace
}  // namespace chrome
