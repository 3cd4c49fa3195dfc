// Seeded random sequences of edits on a small drawing of real shapes: undoing every step
// gives a drawing whose written bytes are those it started with, and redoing every step gives the
// bytes of the edited drawing.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <functional>
#include <random>
#include <string>
#include <vector>

#include "document/align.h"
#include "document/attributesteps.h"
#include "document/groupsymbol.h"
#include "document/ordersteps.h"
#include "document/rectshape.h"
#include "document/tests/editfixtures.h"
#include "document/undorecords.h"
#include "document/walksteps.h"
#include "foundation/statecontext.h"
#include "foundation/taskregistry.h"
#include "nativefile/drawingfile.h"
#include "stream/drawingstream.h"
#include "win/windows.h"

namespace document::test {
namespace {

using Step = std::function<int16_t(CSelection&, const CSymbol*)>;

struct Edit {
  const char* name;
  Step record;
  Step change;
  std::function<void()> custom;
};

class UndoPropertyTest : public EditTest {
 protected:
  void SetUp() override {
    EditTest::SetUp();
    foundation::CreateTaskRegistry(m_registry);
    nativefile::RegisterDefaultFileHandlers();
    history.SetUndoLevels(CUndoManager::kMaxLevels);
    move.matrix = {1, 0, 0, 1, 0, 0};
  }
  void TearDown() override {
    foundation::CurrentFillContext().ClearObject();
    foundation::CurrentLineContext().ClearObject();
    EditTest::TearDown();
    foundation::DestroyTaskRegistry(m_registry);
  }

  // Two layers of rectangles with their own fills and lines.
  void Build(std::mt19937& random) {
    for (uint32_t layer = 0; layer < 2; ++layer) {
      const int count = 2 + int(random() % 4);
      for (int i = 0; i < count; ++i) {
        const int32_t x = int32_t(random() % 20000), y = int32_t(random() % 20000);
        CSymbol* s = new CGroupSymbol(new CRectShape(
            {x, y, x + 500 + int32_t(random() % 3000), y + 700}, int32_t(random() % 3) * 100));
        ASSERT_NE(List(layer).InsertSharedInList(nullptr, s), nullptr);
        if (random() % 2) s->SetAttr3(RedFill(uint8_t(random())).get(), 0);
        if (random() % 2) s->SetAttr1(RedLine(uint8_t(random())).get(), 0);
      }
    }
  }

  // A new random selection of the symbols there are now.
  void SelectSome(std::mt19937& random) {
    view.selection.Clear();
    for (uint32_t layer = 0; layer < view.Page()->LayerCount(); ++layer) {
      const uint32_t count = List(layer).GetCount();
      for (uint32_t i = 0; i < count; ++i) {
        if (random() % 2 == 0) continue;
        ASSERT_TRUE(view.selection.SelectNode(static_cast<uint16_t>(layer), List(layer),
                                              List(layer).FindIndex(i)));
      }
    }
    view.selection.Commit();
  }

  // The bytes a drawing is written as (stored blocks, so that the bytes are the records).
  static std::string Written(const CDrawing& from) {
    HGLOBAL block = 0;
    const uint32_t method =
        uint32_t{stream::BLOCKMETHOD_STORED} << 16 | stream::STREAMFLAG_MEMORY_ARG;
    EXPECT_TRUE(nativefile::WriteDrawingFile(from, 0, nullptr, method, &block));
    if (!block) return std::string();
    const auto* bytes = static_cast<const uint8_t*>(GlobalLock(block));
    // The block is larger than the file it holds: the form's size says how much is file.
    const uint32_t formSize = uint32_t(bytes[4]) | uint32_t(bytes[5]) << 8 |
                              uint32_t(bytes[6]) << 16 | uint32_t(bytes[7]) << 24;
    std::string out(reinterpret_cast<const char*>(bytes),
                    std::min<size_t>(GlobalSize(block), size_t{formSize} + 8));
    GlobalUnlock(block);
    GlobalFree(block);
    return out;
  }

  // The drawing's bytes as a save writes them, read back and written again. A shape that
  // more than one holder shares is numbered in the file, and the undo records are holders
  // too, so the first write depends on the history; the read drawing's shapes are shared by
  // what the file shares alone.
  // Symbols write their bounds when they have them cached, and walks cache them as they
  // go; every symbol's bounds are cached first, so that the bytes hold what was edited.
  std::string Bytes() {
    for (uint32_t layer = 0; layer < view.Page()->LayerCount(); ++layer) {
      for (SymbolNode* n = List(layer).GetHeadPosition(); n; n = SymbolList::Next(n))
        (void)n->data->GetBounds();
    }
    const std::string first = Written(drawing);
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, first.size());
    if (!block) return std::string();
    std::memcpy(GlobalLock(block), first.data(), first.size());
    GlobalUnlock(block);
    CDrawing back;
    const int16_t read = nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, back, block);
    GlobalFree(block);
    EXPECT_EQ(read, 1);
    return read ? Written(back) : std::string();
  }

  std::vector<Edit> Edits() {
    Step recordSymbol = RecordCurrentSymbol;
    Step recordTransform = RecordCurrentTransform;
    return {
        {"lock", recordSymbol, LockCurrent, nullptr},
        {"hide", recordSymbol,
         [](CSelection& s, const CSymbol* y) { return HideCurrent(s, y, nullptr); }, nullptr},
        {"transform", recordTransform,
         [this](CSelection& s, const CSymbol* y) { return TransformCurrent(s, y, move); }, nullptr},
        {"delete", RecordCurrentRemoval, DeleteCurrent, nullptr},
        {"interior fill", recordSymbol,
         [](CSelection& s, const CSymbol* y) {
           return ApplyInteriorFillStep(s, y, GetActiveView());
         },
         nullptr},
        {"line fill", recordSymbol,
         [](CSelection& s, const CSymbol* y) { return ApplyLineFillStep(s, y, GetActiveView()); },
         nullptr},
        {"align", recordTransform,
         [this](CSelection& s, const CSymbol* y) { return AlignCurrent(s, y, align); }, nullptr},
        {"reset transform", recordSymbol, ResetTransformStep, nullptr},
        {"reverse", recordSymbol, nullptr,
         [] { EXPECT_TRUE(ReverseSelection(GetActiveView()->selection)); }},
        {"move up", RecordMoveUpStep, nullptr,
         [] {
           EnumSelection(
               [](CSelection& s, const CSymbol*) -> int16_t {
                 MoveSymbolInList(*GetSelectionLayer(s), s.curIndex, s.curIndex + 1);
                 return 1;
               },
               GetActiveView()->selection);
         }},
    };
  }

  // One edit as one undo step; whether it recorded one.
  bool Run(const Edit& edit) {
    const uint32_t before = history.RecordCount();
    if (edit.custom) {
      history.BeginUndoGroup();
      SetNextGroupNameId(UNDO_PLAIN);
      if (edit.record) EnumSelection(edit.record, view.selection);
      edit.custom();
      history.EndUndoGroup();
    } else {
      (void)history.ApplyEdit(view, UNDO_PLAIN, StepRef(edit.record), StepRef(edit.change));
    }
    view.selection.Commit();
    return history.RecordCount() != before;
  }

  std::unique_ptr<foundation::TaskRegistry> m_registry;
  geometry::TransformRecord move;
  AlignSettings align;
};

TEST_F(UndoPropertyTest, UndoingEveryStepWritesTheOriginalAndRedoingTheEditedBytes) {
  for (uint32_t seed = 1; seed <= 40; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    std::mt19937 random(seed);
    view.selection.Clear();
    history.ResetUndoHistory(0);
    for (uint32_t layer = 0; layer < view.Page()->LayerCount(); ++layer)
      List(layer).ReleaseListItems();
    Build(random);
    const std::string original = Bytes();
    ASSERT_FALSE(original.empty());

    const std::vector<Edit> edits = Edits();
    std::vector<std::string> names;
    int steps = 0;
    const int length = 4 + int(random() % 12);
    for (int i = 0; i < length; ++i) {
      const Edit& edit = edits[random() % edits.size()];
      foundation::CurrentFillContext().SetObject(RedFill(uint8_t(random())));
      foundation::CurrentFillContext().SetChangeMode(2);
      foundation::CurrentLineContext().SetObject(RedLine(uint8_t(random())));
      move.matrix = {1,
                     0,
                     0,
                     1,
                     double(int32_t(random() % 4001) - 2000),
                     double(int32_t(random() % 4001) - 2000)};
      if (random() % 3 == 0) move.matrix.m11 = 2;
      align.mode = random() % 2 ? ALIGN_RIGHT : ALIGN_LEFT;
      SelectSome(random);
      if (Run(edit)) {
        ++steps;
        names.push_back(edit.name);
      }
    }
    const std::string edited = Bytes();
    std::string sequence;
    for (const std::string& n : names) sequence += n + ", ";
    SCOPED_TRACE(sequence);

    for (int i = 0; i < steps; ++i) ASSERT_EQ(history.Undo(), 1) << i;
    EXPECT_EQ(history.Undo(), 0);
    EXPECT_TRUE(Bytes() == original);
    for (int i = 0; i < steps; ++i) ASSERT_EQ(history.Redo(), 1) << i;
    EXPECT_EQ(history.Redo(), 0);
    EXPECT_TRUE(Bytes() == edited);
  }
}

}  // namespace
}  // namespace document::test
