// The catalog list's rows: the list's client width, taken once, and 18 pixels.
#include "catalog/itemmeasure.h"

#include <gtest/gtest.h>

#include "platform/module.h"
#include "win/user.h"

namespace catalog {
namespace {

TEST(CatalogItemMeasure, RowsTakeTheFirstClientWidthAndAFixedHeight) {
  HWND list = CreateWindow("LISTBOX", "", WS_POPUP | LBS_NOINTEGRALHEIGHT, 0, 0, 150, 90, 0, 0,
                           platform_ThisModule(), nullptr);
  ASSERT_TRUE(list);
  RECT client;
  GetClientRect(list, &client);
  CCatalogItemMeasure measure;
  MEASUREITEMSTRUCT item{};
  measure.MeasureCatalogItem(list, &item);
  EXPECT_EQ(item.itemWidth, UINT(client.right - client.left));
  EXPECT_GT(item.itemWidth, 0u);
  EXPECT_EQ(item.itemHeight, kCatalogItemHeight);
  // A wider list keeps the width measured first until the measure is told to forget it.
  MoveWindow(list, 0, 0, 250, 90, FALSE);
  MEASUREITEMSTRUCT next{};
  measure.MeasureCatalogItem(list, &next);
  EXPECT_EQ(next.itemWidth, item.itemWidth);
  measure.Forget();
  measure.MeasureCatalogItem(list, &next);
  EXPECT_GT(next.itemWidth, item.itemWidth);
  measure.MeasureCatalogItem(list, nullptr);
  DestroyWindow(list);
  // A list that is gone measures 0 wide.
  CCatalogItemMeasure gone;
  gone.MeasureCatalogItem(list, &next);
  EXPECT_EQ(next.itemWidth, 0u);
  EXPECT_EQ(next.itemHeight, kCatalogItemHeight);
}

}  // namespace
}  // namespace catalog
