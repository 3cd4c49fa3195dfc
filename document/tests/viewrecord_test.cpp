#include "document/viewrecord.h"

#include <gtest/gtest.h>

#include <memory>

#include "document/page.h"

namespace document {
namespace {

// What the program asks of the active view: its page, its drawing's page lists and the
// current layer; each has its answer for when no view is active.
TEST(ViewRecordTest, TheActivePageListsAndLayerAreTheActiveViews) {
  ASSERT_EQ(GetActiveView(), nullptr);
  EXPECT_EQ(GetActivePage(), nullptr);
  EXPECT_EQ(GetActivePageList(PAGELIST_PAGES), nullptr);
  EXPECT_EQ(GetCurrentLayerIndex(), 0);

  CDrawing drawing;
  auto master = std::make_unique<CPageListPart>();
  ASSERT_EQ(master->Props().SetProperty(PROP_PAGELIST_ROLE, PAGELIST_MASTER), 1);
  CPageListPart* masterList = master.get();
  ASSERT_TRUE(drawing.AppendPart(std::move(master)));
  {
    CViewRecord view;
    SetActiveView(&view);
    // A view on no drawing shows no page.
    EXPECT_EQ(GetActivePage(), nullptr);
    EXPECT_EQ(GetActivePageList(PAGELIST_MASTER), nullptr);
    EXPECT_EQ(GetCurrentLayerIndex(), 0);

    view.position.drawing = &drawing;
    EXPECT_EQ(GetActivePageList(PAGELIST_MASTER), masterList);
    EXPECT_EQ(GetActivePageList(PAGELIST_PAGES), nullptr);
    // The page is made on first use, with the ordinary page list that holds it.
    CPage* page = GetActivePage();
    ASSERT_NE(page, nullptr);
    EXPECT_EQ(page, view.Page());
    ASSERT_NE(GetActivePageList(PAGELIST_PAGES), nullptr);
    EXPECT_EQ(GetActivePageList(PAGELIST_PAGES)->PageAt(0), page);
    // The current layer is the page's, whatever it holds.
    EXPECT_EQ(GetCurrentLayerIndex(), -1);
    ASSERT_TRUE(page->AppendLayer(std::make_unique<CLayer>()));
    ASSERT_TRUE(page->AppendLayer(std::make_unique<CLayer>()));
    page->SetCurrentLayer(1);
    EXPECT_EQ(GetCurrentLayerIndex(), 1);
  }
  // A view that goes stops being the active one.
  EXPECT_EQ(GetActiveView(), nullptr);
  EXPECT_EQ(GetActivePage(), nullptr);
  EXPECT_EQ(GetCurrentLayerIndex(), 0);
}

}  // namespace
}  // namespace document
