// Fixtures of the editing tests: a drawing of one page whose layers hold small rectangle
// symbols, a view record on it that is the active view, and an undo history that is the
// active one; plus a picture of the layers' state (symbol objects, transforms, attributes and
// flags) to compare before and after an undo or a redo.
#pragma once

#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "document/drawing.h"
#include "document/page.h"
#include "document/selection.h"
#include "document/tests/docfixtures.h"
#include "document/undohistory.h"
#include "document/viewrecord.h"
#include "graphics/attribute.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"

namespace document::test {

// What one symbol of a layer looks like: its object, and what it holds.
struct SymbolState {
  const CSymbol* object = nullptr;
  geometry::AffineMatrix matrix{};
  uint16_t overrides = 0;
  uint16_t propFlags = 0;
  int32_t fillKind = -1;
  int32_t fillRed = -1;
  int32_t fillRule = -1;
  int32_t lineKind = -1;
  int32_t lineRed = -1;
  int32_t lineFlags = -1;
  // Equal content; the object only when sameObjects.
  bool Matches(const SymbolState& o, bool sameObjects) const {
    return (!sameObjects || object == o.object) && matrix.m11 == o.matrix.m11 &&
           matrix.m12 == o.matrix.m12 && matrix.m21 == o.matrix.m21 && matrix.m22 == o.matrix.m22 &&
           matrix.dx == o.matrix.dx && matrix.dy == o.matrix.dy && overrides == o.overrides &&
           propFlags == o.propFlags && fillKind == o.fillKind && fillRed == o.fillRed &&
           fillRule == o.fillRule && lineKind == o.lineKind && lineRed == o.lineRed &&
           lineFlags == o.lineFlags;
  }
};
using LayerState = std::vector<std::vector<SymbolState>>;

class EditTest : public DocumentTest {
 protected:
  void SetUp() override {
    DocumentTest::SetUp();
    view.position.drawing = &drawing;
    ASSERT_NE(view.Page(), nullptr);
    SetActiveView(&view);
    SetActiveHistory(&history);
  }
  void TearDown() override {
    SetActiveView(nullptr);
    SetActiveHistory(nullptr);
    view.selection.Clear();
    DocumentTest::TearDown();
  }

  // Layer index of the view's page, made on demand.
  CLayer& Layer(uint32_t index) {
    CPage* page = view.Page();
    while (page->LayerCount() <= index) {
      EXPECT_TRUE(page->AppendLayer(std::make_unique<CLayer>()));
    }
    return *page->LayerAt(index);
  }
  SymbolList& List(uint32_t index) { return Layer(index).Symbols(); }
  // Appends a rectangle symbol (x, 0)-(x + 10, 10) and gives it.
  CSymbol* AddRect(uint32_t layer, int32_t x, int32_t width = 10) {
    CSymbol* s = RectSymbol({x, 0, x + width, 10});
    EXPECT_NE(List(layer).InsertSharedInList(nullptr, s), nullptr);
    return s;
  }
  // Selects the symbols at the indices of the layer and commits.
  void Select(uint32_t layer, std::initializer_list<int> indices) {
    for (int i : indices) {
      ASSERT_TRUE(view.selection.SelectNode(static_cast<uint16_t>(layer), List(layer),
                                            List(layer).FindIndex(static_cast<uint32_t>(i))));
    }
    view.selection.Commit();
  }
  std::vector<const CSymbol*> Symbols(uint32_t layer) {
    std::vector<const CSymbol*> out;
    for (SymbolNode* n = List(layer).GetHeadPosition(); n; n = SymbolList::Next(n)) {
      out.push_back(n->data.Get());
    }
    return out;
  }
  std::vector<const CSymbol*> Selected() {
    std::vector<const CSymbol*> out;
    ForEachSelected(
        [&](CSelection&, const CSymbol* s) -> int16_t {
          out.push_back(s);
          return 1;
        },
        view.selection);
    return out;
  }
  LayerState State() {
    LayerState state;
    for (uint32_t l = 0; l < view.Page()->LayerCount(); ++l) {
      std::vector<SymbolState>& layer = state.emplace_back();
      for (SymbolNode* n = List(l).GetHeadPosition(); n; n = SymbolList::Next(n)) {
        const CSymbol* s = n->data.Get();
        SymbolState st;
        st.object = s;
        st.matrix = s->GetTransform().matrix;
        st.overrides = s->AttrOverrides();
        st.propFlags = s->Props().FlagWord();
        if (const graphics::CInteriorFill* f = s->GetAttr3()) {
          st.fillKind = f->Kind();
          st.fillRule = f->FillRule();
          if (f->GetForeColor()) st.fillRed = f->GetForeColor()->value[0];
        }
        if (const graphics::CLineFill* l = s->GetAttr1()) {
          st.lineKind = l->Kind();
          if (l->GetForeColor()) st.lineRed = l->GetForeColor()->value[0];
          if (l->Kind() == graphics::LINEFILL_WIDE) {
            st.lineFlags = static_cast<const graphics::CWideLineFill*>(l)->flags;
          }
        }
        layer.push_back(st);
      }
    }
    return state;
  }

  static bool Same(const LayerState& a, const LayerState& b, bool sameObjects) {
    if (a.size() != b.size()) return false;
    for (size_t l = 0; l < a.size(); ++l) {
      if (a[l].size() != b[l].size()) return false;
      for (size_t i = 0; i < a[l].size(); ++i) {
        if (!a[l][i].Matches(b[l][i], sameObjects)) return false;
      }
    }
    return true;
  }

  CDrawing drawing;
  CViewRecord view;
  CUndoManager history;
};

// A record that counts its calls and can be made to fail.
class CCountingRecord : public CUndoRecord {
 public:
  explicit CCountingRecord(uint16_t name = UNDO_ADD, uint32_t size = 8, int* undos = nullptr,
                           int* redos = nullptr)
      : CUndoRecord(name), m_size(size), m_undos(undos), m_redos(redos) {}
  std::unique_ptr<CUndoRecord> Clone() const override {
    return std::make_unique<CCountingRecord>(*this);
  }
  uint32_t GetSize() const override { return m_size; }
  int16_t Redo(CSelection*) override {
    if (m_redos) ++*m_redos;
    return failRedo ? 0 : 1;
  }
  int16_t Undo(CSelection*) override {
    if (m_undos) ++*m_undos;
    return failUndo ? 0 : 1;
  }
  bool failUndo = false;
  bool failRedo = false;

 private:
  uint32_t m_size;
  int* m_undos;
  int* m_redos;
};

}  // namespace document::test
