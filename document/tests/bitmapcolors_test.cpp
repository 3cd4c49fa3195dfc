// Colour and transparency changes of the single selected bitmap symbol: what the image becomes,
// the one undo record, and images that other holders share left alone.
#include "document/bitmapcolors.h"

#include <gtest/gtest.h>

#include "document/bitmapsymbol.h"
#include "document/tests/editfixtures.h"
#include "document/undorecords.h"
#include "imaging/dibimage.h"
#include "imaging/frameimage.h"
#include "imaging/imagedata.h"

namespace document {
namespace {

using foundation::SharedRef;
using graphics::ColorSpec;
using graphics::MakeRgbColor;

// Red differs from the colours both one-bit images start with, so the first change to it has
// something to do and the second has not.
const ColorSpec kRed = MakeRgbColor(255, 0, 0);
// Black is the foreground a fresh one-bit DIB reports, so undo has to come back to it, and asking
// for it on a fresh DIB is no change.
const ColorSpec kBlack = MakeRgbColor(0, 0, 0);

// Returns a new image on each call, for the symbol that is built around it. EXPECT is used because
// ASSERT needs a function that returns void, so a failed init is reported but does not stop the
// test.
imaging::CImageData* OneBitDib() {
  auto dib = std::make_unique<imaging::DibImage>();
  EXPECT_TRUE(imaging::InitDibImage(8, 2, 1, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *dib));
  return new imaging::CImageData(graphics::MakeImageRef(std::move(dib)));
}

imaging::CImageData* OneBitFrame() {
  imaging::FrameImage frame;
  EXPECT_TRUE(imaging::CreateFrameImage(imaging::FRAMETYPE_MONO, 8, 2, 72, frame));
  return new imaging::CImageData(frame, true);
}

// Adds bitmap symbols to list 0 and reads them back by index. The tests count on insertion order:
// the first symbol added is index 0, the next index 1.
class BitmapColorsTest : public test::EditTest {
 protected:
  // A null image is allowed and gives a symbol without one. The pointer returned is only for
  // looking at the symbol: the list holds it, and releasing the list's items may end it.
  const CBitmapSymbol* AddBitmap(imaging::CImageData* data) {
    auto* s = new CBitmapSymbol(data, {0, 0, 8, 2}, {0, 0, 800, 200});
    EXPECT_NE(List(0).InsertSharedInList(nullptr, s), nullptr);
    return s;
  }
  // The cast is unchecked, so the index must be that of a bitmap symbol. In a list that also holds
  // a rectangle, that entry must not be read this way.
  const CBitmapSymbol* At(int32_t index) {
    return static_cast<const CBitmapSymbol*>(NodeAtIndex(&List(0), index)->data.Get());
  }
  // Needs a symbol that has an image, as the image data is dereferenced without a test for null.
  uint16_t KindAt(int32_t index) { return At(index)->ImageData()->Image().kind; }
};

TEST_F(BitmapColorsTest, EachChangeMakesTheImageTheKindItNeeds) {
  struct Case {
    const char* what;
    imaging::CImageData* (*make)();
    uint16_t change;
    uint16_t kind;
  };
  // Only a foreground change on a DIB keeps the kind. A frame becomes a raster record for either
  // colour, and so does a DIB that is made transparent.
  const Case cases[] = {
      {"foreground of a DIB", OneBitDib, BITMAPCHANGE_FOREGROUND, graphics::IMAGEKIND_DIB},
      {"foreground of a frame", OneBitFrame, BITMAPCHANGE_FOREGROUND, graphics::IMAGEKIND_RASTER},
      {"background of a frame", OneBitFrame, BITMAPCHANGE_BACKGROUND, graphics::IMAGEKIND_RASTER},
      {"transparent DIB", OneBitDib, BITMAPCHANGE_TRANSPARENT, graphics::IMAGEKIND_RASTER},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty list, selection and history. Otherwise index 0 would still be
    // the first case's symbol and the undo count below would grow past 1.
    List(0).ReleaseListItems();
    view.selection.Clear();
    history.ResetUndoHistory(0);
    AddBitmap(c.make());
    Select(0, {0});
    // ASSERT, because the kind, colour and undo checks that follow mean nothing if the change was
    // not made.
    ASSERT_EQ(ChangeSingleBitmapColors(view.selection, c.change, kRed), 1);
    EXPECT_EQ(KindAt(0), c.kind);
    const imaging::CImageData* data = At(0)->ImageData();
    switch (c.change) {
      case BITMAPCHANGE_FOREGROUND:
        EXPECT_TRUE(graphics::EqualColorSpecs(imaging::GetMonoImageForeground(data), kRed));
        break;
      case BITMAPCHANGE_BACKGROUND:
        EXPECT_TRUE(graphics::EqualColorSpecs(imaging::GetMonoImageBackground(data), kRed));
        break;
      default:
        // For transparency only the flag is checked, not the colour that was passed.
        EXPECT_TRUE(imaging::IsImageTransparent(data));
    }
    EXPECT_EQ(history.UndoLevels(), 1);
    // The same value again changes and records nothing.
    EXPECT_EQ(ChangeSingleBitmapColors(view.selection, c.change, kRed), 0);
    EXPECT_EQ(history.UndoLevels(), 1);
  }
}

TEST_F(BitmapColorsTest, UndoAndRedoExchangeTheColoursWithOneRecord) {
  AddBitmap(OneBitDib());
  Select(0, {0});
  ASSERT_EQ(ChangeSingleBitmapColors(view.selection, BITMAPCHANGE_FOREGROUND, kRed), 1);
  // The second change is of another sort, so it gets a record of its own instead of joining the
  // first: two levels, undone one at a time.
  ASSERT_EQ(ChangeSingleBitmapColors(view.selection, BITMAPCHANGE_TRANSPARENT, kRed), 1);
  EXPECT_EQ(history.UndoLevels(), 2);
  const CUndoRecord* last = history.Current();
  ASSERT_NE(dynamic_cast<const CUndoBitmapColors*>(last), nullptr);
  EXPECT_EQ(last->GetSize(), 34u);
  EXPECT_EQ(last->nameId, kBitmapColorUndoText);
  // This takes back the transparency alone. Red stays until the second undo, which brings black
  // back; the two redos then repeat the steps in their first order.
  ASSERT_EQ(history.Undo(), 1);
  EXPECT_FALSE(imaging::IsImageTransparent(At(0)->ImageData()));
  EXPECT_TRUE(graphics::EqualColorSpecs(imaging::GetMonoImageForeground(At(0)->ImageData()), kRed));
  ASSERT_EQ(history.Undo(), 1);
  EXPECT_TRUE(
      graphics::EqualColorSpecs(imaging::GetMonoImageForeground(At(0)->ImageData()), kBlack));
  ASSERT_EQ(history.Redo(), 1);
  EXPECT_TRUE(graphics::EqualColorSpecs(imaging::GetMonoImageForeground(At(0)->ImageData()), kRed));
  ASSERT_EQ(history.Redo(), 1);
  EXPECT_TRUE(imaging::IsImageTransparent(At(0)->ImageData()));
}

TEST_F(BitmapColorsTest, ACopySharesTheImageUntilItChanges) {
  const CBitmapSymbol* first = AddBitmap(OneBitDib());
  SharedRef<CSymbol> copy(first->Copy());
  ASSERT_TRUE(copy);
  // Pointer equality, not equal content: right after Copy both symbols hold the very same image
  // data.
  EXPECT_EQ(GetBitmapImage(copy.Get()), first->ImageData());
  ASSERT_NE(List(0).InsertSharedInList(nullptr, copy.Mutable()), nullptr);
  // Index 1 is the copy, which was inserted second.
  Select(0, {1});
  ASSERT_EQ(ChangeSingleBitmapColors(view.selection, BITMAPCHANGE_FOREGROUND, kRed), 1);
  // The changed symbol must get image data of its own. Colouring the shared data in place would
  // turn symbol 0 red as well.
  EXPECT_NE(At(1)->ImageData(), At(0)->ImageData());
  EXPECT_TRUE(
      graphics::EqualColorSpecs(imaging::GetMonoImageForeground(At(0)->ImageData()), kBlack));
  EXPECT_TRUE(graphics::EqualColorSpecs(imaging::GetMonoImageForeground(At(1)->ImageData()), kRed));
  // Undo too leaves the other symbol's image alone.
  ASSERT_EQ(history.Undo(), 1);
  EXPECT_TRUE(
      graphics::EqualColorSpecs(imaging::GetMonoImageForeground(At(0)->ImageData()), kBlack));
}

TEST_F(BitmapColorsTest, NothingToChangeRecordsNothing) {
  AddBitmap(OneBitDib());
  AddRect(0, 100);
  // A 24-bit image has no single foreground or background to set, so it stands for the bitmaps
  // that are refused.
  auto colour = std::make_unique<imaging::DibImage>();
  ASSERT_TRUE(imaging::InitDibImage(4, 4, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *colour));
  AddBitmap(new imaging::CImageData(graphics::MakeImageRef(std::move(colour))));
  AddBitmap(nullptr);
  // In order: nothing selected, two symbols, a rectangle, the 24-bit image for background and for
  // transparency, a bitmap without image, and last the one-bit DIB, which is already opaque and
  // already black.
  const struct {
    std::initializer_list<int> selected;
    uint16_t change;
  } cases[] = {{{}, BITMAPCHANGE_FOREGROUND},   {{0, 2}, BITMAPCHANGE_FOREGROUND},
               {{1}, BITMAPCHANGE_FOREGROUND},  {{2}, BITMAPCHANGE_BACKGROUND},
               {{2}, BITMAPCHANGE_TRANSPARENT}, {{3}, BITMAPCHANGE_FOREGROUND},
               {{0}, BITMAPCHANGE_OPAQUE},      {{0}, BITMAPCHANGE_FOREGROUND}};
  for (const auto& c : cases) {
    view.selection.Clear();
    Select(0, c.selected);
    EXPECT_EQ(ChangeSingleBitmapColors(view.selection, c.change, kBlack), 0);
  }
  // Checked once after the loop, so a record left by any of the cases shows up here.
  EXPECT_EQ(history.UndoLevels(), 0);
  // A change that has no effect must not convert the image on the way either.
  EXPECT_EQ(KindAt(0), graphics::IMAGEKIND_DIB);
}

}  // namespace
}  // namespace document
