// The summary of the selection's state: the kind code of mixed and single selections, the
// connectable rule of one selected shape, linked text on one layer, what an empty selection
// publishes, and selections of many symbols.
#include "framework/selectionsummary.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "document/selection.h"
#include "document/textsymbol.h"
#include "framework/guidesettings.h"
#include "framework/toolcontexts.h"

namespace framework {
namespace {

using geometry::PointL;

// A text block linked to another frame (or not), flowing in a shape (or not, or along its
// path), composed (or not).
class CFakeBlock : public document::CTextBlock {
 public:
  // The defaults describe composed text in a shape, off any path, so a test names only the
  // property it wants to change.
  explicit CFakeBlock(bool linked, bool flowed = true, bool path = false, bool layout = true)
      : m_linked(linked), m_flowed(flowed), m_path(path), m_layout(layout) {}
  [[nodiscard]] foundation::CSharedObject* Clone() const override { return new CFakeBlock(*this); }
  int16_t Draw(graphics::CRenderContext&, uint32_t) const override { return 1; }
  void CalcBounds(graphics::CRenderContext&, geometry::BoundsL& out, int16_t,
                  uint32_t) const override {
    out = {0, 0, 10, 10};
  }
  bool HasLayout() const override { return m_layout; }
  // Text along a path counts as flowed even when m_flowed is false, so it can be told from text in
  // a shape only by asking IsPathText as well.
  bool IsFlowed() const override { return m_flowed || m_path; }
  bool IsPathText() const override { return m_path; }
  int16_t DrawLayoutFrame(graphics::CRenderContext&) const override { return 1; }
  // The block returns itself merely as a pointer that is not null; there is no other frame behind
  // it.
  const void* Link() const override { return m_linked ? this : nullptr; }

 private:
  bool m_linked;
  bool m_flowed;
  bool m_path;
  bool m_layout;
};

class SelectionSummaryTest : public ::testing::Test {
 protected:
  // The tool contexts and the guide settings are global. Only the selection bit of the guide flags
  // is cleared, and the other flags stay as they were.
  void TearDown() override {
    selection.Clear();
    ResetToolContexts();
    GuideSettings().flags = uint16_t(GuideSettings().flags & ~GUIDEFLAG_SELECTION);
  }
  // A symbol in the layer's list, selected with those before it.
  void Add(document::CSymbol* symbol, uint16_t layer = 0) {
    // Holds the symbol until the end of this call; after that the list's own reference keeps it
    // alive.
    foundation::SharedRef<document::CSymbol> held(symbol);
    document::SymbolList& list = *lists[layer];
    document::SymbolNode* node = list.InsertSharedInList(nullptr, symbol);
    selection.SelectNode(layer, list, node);
    // Committed after each symbol, so a test may take a summary between two calls, as the linked
    // text test does.
    selection.Commit();
  }
  void AddShape(document::CShape* shape, uint16_t layer = 0) {
    Add(foundation::TryNewShared<document::CGroupSymbol>(shape), layer);
  }
  void AddText(bool linked, uint16_t layer = 0) {
    Add(new document::CTextSymbol(new CFakeBlock(linked)), layer);
  }
  // Takes a new summary at each call. This also updates selection.summaryKind, which tests read
  // afterwards.
  uint16_t Bits() { return SelectionSummaryBits(SummariseSelection(&selection)); }

  // Declared before the selection and so destroyed after it: the selection never outlives the
  // nodes it refers to. The index is the layer number.
  std::unique_ptr<document::SymbolList> lists[2] = {std::make_unique<document::SymbolList>(),
                                                    std::make_unique<document::SymbolList>()};
  document::CSelection selection;
};

TEST_F(SelectionSummaryTest, AnEmptySelectionPublishesNoCommonLayerAndClearsTheGuideBit) {
  // Set by hand first, since otherwise a publish that never touched the bit would pass as well.
  GuideSettings().flags = uint16_t(GuideSettings().flags | GUIDEFLAG_SELECTION);
  const SelectionSummary summary = SummariseSelection(&selection);
  PublishSelectionSummary(SelectionContext(), summary);
  EXPECT_TRUE(SelectionContext().stateBits & SELSUMMARY_NO_COMMON_LAYER);
  EXPECT_FALSE(SelectionContext().stateBits & SELSUMMARY_CONNECTABLE);
  EXPECT_EQ(GuideSettings().flags & GUIDEFLAG_SELECTION, 0);
  EXPECT_EQ(selection.summaryKind, 0);
  AddShape(new document::CRectShape({0, 0, 10, 10}));
  PublishSelectionSummary(SelectionContext(), SummariseSelection(&selection));
  // Publishing works both ways: the call that cleared the bit for an empty selection sets it once
  // something is selected.
  EXPECT_EQ(GuideSettings().flags & GUIDEFLAG_SELECTION, GUIDEFLAG_SELECTION);
  EXPECT_FALSE(SelectionContext().stateBits & SELSUMMARY_NO_COMMON_LAYER);
  EXPECT_TRUE(SelectionContext().stateBits & SELSUMMARY_ALL_EDITABLE);
  EXPECT_EQ(selection.summaryKind, 24);
}

TEST_F(SelectionSummaryTest, ARectangleAndAnEllipseAreMixed) {
  AddShape(new document::CRectShape({0, 0, 10, 10}));
  AddShape(new document::CEllipseShape(geometry::BoundsL{20, 20, 30, 30}));
  const SelectionSummary summary = SummariseSelection(&selection);
  // Rectangles alone give 24, as the test above shows for one, so 1 here comes from the mixture.
  EXPECT_EQ(summary.kind, 1);
  EXPECT_EQ(selection.summaryKind, 1);
  // Two shapes can be connected.
  EXPECT_TRUE(SelectionSummaryBits(summary) & SELSUMMARY_CONNECTABLE);
}

// Each refused case misses one condition. The polyline has the same three points but not the
// spline kind, the second curve has a point too few, and the closed curve has points enough but
// ends where it began.
TEST_F(SelectionSummaryTest, OneShapeIsConnectableOnlyAsAnOpenCurveOfThreePoints) {
  const std::vector<PointL> three = {{0, 0}, {50, 40}, {100, 0}};
  const struct {
    const char* what;
    int16_t kind;
    std::vector<PointL> points;
    bool connectable;
  } cases[] = {
      {"open polyline", 0, three, false},
      {"open curve of three points", document::PATHKIND_SPLINE, three, true},
      {"curve of two points", document::PATHKIND_SPLINE, {{0, 0}, {10, 10}}, false},
      {"closed curve", document::PATHKIND_SPLINE, {{0, 0}, {50, 40}, {100, 0}, {0, 0}}, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    // Clears only the selection. Symbols of earlier cases stay in the layer's list, and the
    // summary must not count them.
    selection.Clear();
    AddShape(new document::CPathShape(c.kind, c.points.data(), int32_t(c.points.size()), 0));
    EXPECT_EQ((Bits() & SELSUMMARY_CONNECTABLE) != 0, c.connectable);
  }
}

TEST_F(SelectionSummaryTest, LinkedTextsOnOneLayerCanFlow) {
  AddText(true);
  AddText(true);
  uint16_t bits = Bits();
  EXPECT_TRUE(bits & SELSUMMARY_LINKED_TEXT);
  EXPECT_TRUE(bits & SELSUMMARY_FLOWABLE);
  EXPECT_FALSE(bits & SELSUMMARY_CONNECTABLE);
  EXPECT_EQ(selection.summaryKind, 3);
  // On two layers they cannot.
  AddText(true, 1);
  // The bits are a copy from before the third text, so they have to be taken again.
  bits = Bits();
  EXPECT_TRUE(bits & SELSUMMARY_NO_COMMON_LAYER);
  EXPECT_FALSE(bits & SELSUMMARY_FLOWABLE);
}

// A linked text with a second text: whether they can flow depends on the second being text in a
// shape, composed; one not yet linked can.
TEST_F(SelectionSummaryTest, OnlyComposedTextInAShapeCanFlow) {
  // The first text is always linked and able to flow, so the outcome hangs on the second. Every
  // bit in set must be present and every bit in clear absent; a 0 in either column checks nothing.
  const struct {
    const char* what;
    bool linked, flowed, path, layout;
    uint16_t set, clear;
  } cases[] = {
      {"unlinked text in a shape", false, true, false, true,
       SELSUMMARY_UNLINKED_TEXT | SELSUMMARY_FLOWABLE, 0},
      {"frame text", false, false, false, true, 0, SELSUMMARY_UNLINKED_TEXT | SELSUMMARY_FLOWABLE},
      {"text along a path", false, false, true, true, 0,
       SELSUMMARY_UNLINKED_TEXT | SELSUMMARY_FLOWABLE},
      {"text in a shape not composed", false, true, false, false, 0,
       SELSUMMARY_UNLINKED_TEXT | SELSUMMARY_FLOWABLE},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    selection.Clear();
    AddText(true);
    Add(new document::CTextSymbol(new CFakeBlock(c.linked, c.flowed, c.path, c.layout)));
    const uint16_t bits = Bits();
    // Compared with the whole mask, because a plain test for non-zero would pass with just one of
    // the two bits present.
    EXPECT_EQ(bits & c.set, c.set);
    EXPECT_EQ(bits & c.clear, 0);
  }
}

// One text in a shape with a closed shape can flow; with an open one it cannot.
TEST_F(SelectionSummaryTest, OneTextFlowsIntoAClosedShape) {
  AddText(false);
  AddShape(new document::CRectShape({0, 0, 10, 10}));
  EXPECT_TRUE(Bits() & SELSUMMARY_FLOWABLE);
  selection.Clear();
  AddText(false);
  // The first and last points differ, which leaves the path open; the text is the same as in the
  // closed case, so only the shape decides.
  const std::vector<PointL> open = {{0, 0}, {50, 40}, {100, 0}};
  AddShape(new document::CPathShape(0, open.data(), int32_t(open.size()), 0));
  EXPECT_FALSE(Bits() & SELSUMMARY_FLOWABLE);
}

// Thousands of symbols, some without area or inverted: a defined summary.
TEST_F(SelectionSummaryTest, ThousandsOfSymbolsGiveADefinedSummary) {
  for (int i = 0; i < 3000; ++i) {
    // Every third rectangle sits 15 below the largest 32-bit value, where adding two edges would
    // overflow. Top and bottom are equal in all of them. Even ones also have their right edge 5
    // left of the left one: i = 2 gives {2, 2, -3, 2}, and i = 1 gives the single point {1, 1, 1,
    // 1}.
    const int32_t x = i % 3 == 0 ? 0x7FFFFFF0 : i;
    AddShape(new document::CRectShape({x, x, i % 2 ? x : x - 5, x}));
  }
  const SelectionSummary summary = SummariseSelection(&selection);
  EXPECT_EQ(summary.count, 3000u);
  // The same kind as for one rectangle: neither the number of symbols nor their odd bounds turn
  // equal shapes into a mixed selection.
  EXPECT_EQ(summary.kind, 24);
  EXPECT_TRUE(SelectionSummaryBits(summary) & SELSUMMARY_CONNECTABLE);
}

}  // namespace
}  // namespace framework
