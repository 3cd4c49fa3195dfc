/*
 * Ties a line and the picture inserted after it into a linked pair, then checks how the pair comes
 * apart. Each symbol of a pair holds the other through its links, so dropping outside references
 * alone never frees them. The tests therefore either unlink by hand or check that the end of a
 * layer, or of the undo history, breaks a pair nothing else holds. A counting label shows whether
 * the pair really went. Order matters throughout: links are removed while something still holds
 * both symbols.
 */
#include "document/symbollinks.h"

#include <gtest/gtest.h>

#include "document/lineshape.h"
#include "document/metafilesymbol.h"
#include "document/tests/editfixtures.h"
#include "document/undorecords.h"

namespace document::test {
namespace {

using SymbolLinksTest = EditTest;

CSymbol* NewLine() {
  return new CGroupSymbol(new CLineShape({0, 0}, {100, 0}));
}

TEST_F(SymbolLinksTest, InsertingAPictureAfterALineLinksBoth) {
  CSymbol* line = NewLine();
  // No list is named here, and the line lands in layer list 0, as the next check shows.
  ASSERT_NE(InsertSymbolInLayer(nullptr, line, nullptr, nullptr, 0, &view), nullptr);
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{line}));
  // Cleared after the line went in, so a true LinksChanged() further down can come only from the
  // label's insertion.
  SetLinksChanged(false);
  CSymbol* label = new CMetafileSymbol();
  ASSERT_NE(InsertSymbolInLayer(line, label, &List(0), List(0).GetHeadPosition(), UNDO_ADD, &view),
            nullptr);
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{line, label}));
  EXPECT_EQ(LinkPartner(line), label);
  EXPECT_EQ(LinkPartner(label), line);
  EXPECT_TRUE(line->Flags() & SYMFLAG_HAS_LINKS);
  EXPECT_TRUE(label->Flags() & SYMFLAG_HAS_LINKS);
  EXPECT_TRUE(LinksChanged());
  EXPECT_TRUE(IsLinkedLine(line, true));
  EXPECT_TRUE(IsLinkedLabel(label, true));
  // A linked line is never cloned.
  EXPECT_EQ(line->Clone(), line);
  // The insertion was recorded: undoing it takes the label out again.
  EXPECT_EQ(history.RecordCount(), 1u);
  // Undo takes the label out of the list, but the pointer stays good for UnlinkPair below because
  // the line's link still holds it.
  ASSERT_EQ(history.Undo(), 1);
  EXPECT_EQ(Symbols(0), (std::vector<const CSymbol*>{line}));
  // Linked symbols hold each other; the pair is unlinked before the drawing goes.
  history.ResetUndoHistory(0);
  UnlinkPair(line, label);
}

TEST_F(SymbolLinksTest, InsertingNextToARectangleLinksNothing) {
  CSymbol* rect = AddRect(0, 0);
  CSymbol* label = new CMetafileSymbol();
  ASSERT_NE(InsertSymbolInLayer(rect, label, &List(0), nullptr, 0, &view), nullptr);
  EXPECT_EQ(rect->GetChildCount(), 0);
  EXPECT_EQ(label->Links(), nullptr);
}

TEST_F(SymbolLinksTest, RemovingAndUnlinking) {
  CSymbol* line = NewLine();
  CSymbol* label = new CMetafileSymbol();
  CSymbol* child = RectSymbol({0, 0, 5, 5});
  static_cast<CMetafileSymbol*>(label)->EditChildren().InsertSharedInList(nullptr, child);
  // Locked on purpose: the check after UnlinkPair shows that unlinking also clears the lock on the
  // label's children.
  child->Props().SetProperty(PROP_LOCKED, 1);
  ASSERT_NE(InsertSymbolInLayer(nullptr, line, &List(0), nullptr, 0, &view), nullptr);
  ASSERT_NE(InsertSymbolInLayer(line, label, &List(0), nullptr, 0, &view), nullptr);

  // Either order unlinks the same pair.
  UnlinkPair(label, line);
  EXPECT_EQ(line->Links(), nullptr);
  EXPECT_EQ(label->Links(), nullptr);
  const CSymbol* kid =
      static_cast<CMetafileSymbol*>(label)->Children().GetHeadPosition()->data.Get();
  EXPECT_FALSE(kid->Props().IsLocked());

  // Only the line's side is tied this time, so there is no cycle and RemoveLink has a single link
  // to take away.
  ASSERT_NE(line->AddChild(label), nullptr);
  line->UpdateHasChildrenFlag();
  RemoveLink(label, line);
  EXPECT_EQ(line->Links(), nullptr);
  EXPECT_TRUE(line->Flags() & SYMFLAG_HAS_LINKS);  // the caller's to update
  line->UpdateHasChildrenFlag();
  EXPECT_FALSE(line->Flags() & SYMFLAG_HAS_LINKS);
}

// A label that counts its own end.
class CCountedLabel : public CMetafileSymbol {
 public:
  explicit CCountedLabel(int& gone) : m_gone(gone) {}
  ~CCountedLabel() override { ++m_gone; }

 private:
  // The counter must outlive the label, so tests declare it before any reference that may be the
  // last to release one.
  int& m_gone;
};

TEST_F(SymbolLinksTest, APairThatOnlyItsLayerHoldsGoesWithTheLayer) {
  const struct {
    const char* name;
    bool inDrawing;    // the layer goes with the drawing that holds it
    bool held;         // something else holds the line too
    bool labelFirst;   // the label stands before the line
    bool heldInFront;  // a picture in front of the pair, which only the layer holds, holds
                       // the line too
  } cases[] = {
      {"a layer alone", false, false, false, false},
      {"a drawing", true, false, false, false},
      {"a layer whose line is held elsewhere", false, true, false, false},
      {"a layer whose label comes first", false, false, true, false},
      {"a layer whose line a picture in front holds", false, false, false, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    int gone = 0;
    foundation::SharedRef<CSymbol> kept;
    CSymbol* label = new CCountedLabel(gone);
    {
      auto layer = std::make_unique<CLayer>();
      CSymbol* line = NewLine();
      ASSERT_NE(InsertSymbolInLayer(nullptr, line, &layer->Symbols(), nullptr, 0, &view), nullptr);
      SymbolNode* labelNode =
          InsertSymbolInLayer(line, label, &layer->Symbols(), nullptr, 0, &view);
      ASSERT_NE(labelNode, nullptr);
      ASSERT_EQ(LinkPartner(label), line);
      // The list is now label, line, so the layer's teardown meets the pair in the opposite order.
      if (c.labelFirst) layer->Symbols().MoveBefore(labelNode, layer->Symbols().GetHeadPosition());
      if (c.heldInFront) {
        // The picture adds one more reference to the line, but it goes with the layer itself, so
        // this pair must still be freed.
        auto* picture = new CMetafileSymbol();
        ASSERT_TRUE(picture->AppendChild(line));
        ASSERT_NE(layer->Symbols().InsertSharedInList(layer->Symbols().GetHeadPosition(), picture),
                  nullptr);
      }
      if (c.held) kept = foundation::SharedRef<CSymbol>(line);
      // Ends with this block, taking along the layer if it was moved in; in the other rows it
      // stays empty.
      CDrawing drawing;
      if (c.inDrawing) {
        auto list = std::make_unique<CPageListPart>();
        auto page = std::make_unique<CPage>();
        ASSERT_TRUE(page->AppendLayer(std::move(layer)));
        ASSERT_TRUE(list->AppendPage(std::move(page)));
        ASSERT_TRUE(drawing.AppendPart(std::move(list)));
      }
    }
    if (!c.held) {
      EXPECT_EQ(gone, 1);
      continue;
    }
    // The pair the layer did not hold alone is still linked.
    EXPECT_EQ(gone, 0);
    ASSERT_EQ(LinkPartner(kept.Get()), label);
    // The reference gives const access only, so LinkedForChange supplies the line in a form that
    // UnlinkPair can change.
    UnlinkPair(LinkedForChange(kept.Get()), label);
    kept = foundation::SharedRef<CSymbol>();
    EXPECT_EQ(gone, 1);
  }
}

// The history is reset with the pair either deleted or still in the layer. In the first case
// nothing but the records and the links hold the symbols, so both must go; in the second the
// layer's hold keeps the pair linked.
TEST_F(SymbolLinksTest, ADeletedPairGoesWithTheHistoryThatHeldIt) {
  for (const bool deleted : {true, false}) {
    SCOPED_TRACE(deleted ? "deleted" : "still in the layer");
    int gone = 0;
    CSymbol* line = NewLine();
    CSymbol* label = new CCountedLabel(gone);
    ASSERT_NE(InsertSymbolInLayer(nullptr, line, &List(0), nullptr, 0, &view), nullptr);
    ASSERT_NE(InsertSymbolInLayer(line, label, &List(0), List(0).GetHeadPosition(), 0, &view),
              nullptr);
    // Tied as one step, then (or not) both deleted as the next, one record each.
    ASSERT_EQ(history.AddRecord(CUndoSymbolTie(line, label, UNDO_ADD)), 1);
    if (deleted) {
      // The label at index 1 goes first, so index 0 still names the line on the second pass. Each
      // record is made while its symbol is still in the list.
      for (const int32_t index : {1, 0}) {
        ASSERT_EQ(history.AddRecord(CUndoListPos(0, &List(0), index, UNDO_DELETE)), 1);
        List(0).RemoveAt(List(0).FindIndex(index));
      }
      ASSERT_TRUE(Symbols(0).empty());
    }
    history.ResetUndoHistory(0);
    if (deleted) {
      EXPECT_EQ(gone, 1);
      continue;
    }
    // A pair the layer holds keeps its links.
    EXPECT_EQ(gone, 0);
    EXPECT_EQ(LinkPartner(line), label);
    UnlinkPair(line, label);
    List(0).ReleaseListItems();
    EXPECT_EQ(gone, 1);
  }
}

TEST_F(SymbolLinksTest, PartnerChecks) {
  CSymbol* rect = AddRect(0, 0);
  CSymbol* label = new CMetafileSymbol();
  List(0).InsertSharedInList(nullptr, label);
  ASSERT_NE(rect->AddChild(label), nullptr);
  ASSERT_NE(label->AddChild(rect), nullptr);
  // With false the label passes on its own account; with true its partner is checked too, and a
  // rectangle is not a line.
  EXPECT_TRUE(IsLinkedLabel(label, false));
  EXPECT_FALSE(IsLinkedLabel(label, true));
  EXPECT_FALSE(IsLinkedLine(rect, false));
  // Linked by hand, so unlinked by hand: left alone, the two would keep each other alive.
  label->RemoveChild(rect);
  rect->RemoveChild(label);
}

}  // namespace
}  // namespace document::test
