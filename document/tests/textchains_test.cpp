/*
 * Checks that gathering linked text from a selection keeps the order in which the selection is
 * walked. Three text symbols, the middle one unlinked, and a rectangle are selected. One
 * EnumSelection pass records the order of the two linked symbols, and a second pass over the same
 * selection fills the list that is compared with it.
 */
#include "document/textchains.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/tests/editfixtures.h"
#include "document/textsymbol.h"

namespace document {
namespace {

// A block that is linked to others, or one on its own.
class CChainBlock : public CTextBlock {
 public:
  explicit CChainBlock(bool linked) : m_linked(linked) {}
  CSharedObject* Clone() const override { return foundation::TryNewShared<CChainBlock>(*this); }
  int16_t Draw(graphics::CRenderContext&, uint32_t) const override { return 1; }
  void CalcBounds(graphics::CRenderContext&, geometry::BoundsL& out, int16_t,
                  uint32_t) const override {
    out = {0, 0, 10, 10};
  }
  bool HasLayout() const override { return false; }
  bool IsFlowed() const override { return false; }
  int16_t DrawLayoutFrame(graphics::CRenderContext&) const override { return 1; }
  // A non-null result is what marks the block as linked; the block's own address serves, so no
  // second block is needed.
  const void* Link() const override { return m_linked ? this : nullptr; }

 private:
  bool m_linked;
};

using TextChainsTest = test::EditTest;

TEST_F(TextChainsTest, LinkedTextSymbolsAreCollectedInWalkOrder) {
  std::vector<CSymbol*> texts;
  for (bool linked : {true, false, true}) {
    auto* symbol =
        foundation::TryNewShared<CTextSymbol>(foundation::TryNewShared<CChainBlock>(linked));
    ASSERT_NE(symbol, nullptr);
    ASSERT_NE(List(0).InsertSharedInList(nullptr, symbol), nullptr);
    texts.push_back(symbol);
  }
  AddRect(0, 0);
  Select(0, {0, 1, 2, 3});
  std::vector<const CSymbol*> walked;
  // The order is recorded rather than assumed, so the test holds whichever end of the list the
  // walk starts from.
  EnumSelection(
      [&](CSelection&, const CSymbol* y) {
        if (y == texts[0] || y == texts[2]) walked.push_back(y);
        return int16_t{1};
      },
      view.selection);
  const uint16_t before = texts[0]->RefCount();
  SymbolList collected;
  EXPECT_EQ(
      EnumSelection([&](CSelection& s,
                        const CSymbol* y) { return CollectLinkedTextSymbols(s, y, collected); },
                    view.selection),
      1);
  ASSERT_EQ(collected.GetCount(), 2u);
  ASSERT_EQ(walked.size(), 2u);
  EXPECT_EQ(collected.FindIndex(0)->data.Get(), walked[0]);
  EXPECT_EQ(collected.FindIndex(1)->data.Get(), walked[1]);
  // The collected list holds one reference of its own.
  EXPECT_EQ(texts[0]->RefCount(), before + 1);
}

}  // namespace
}  // namespace document
