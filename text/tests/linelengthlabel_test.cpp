// The length label of a line: the picture of a box and the text, its settings in its
// properties, its insertion with an undo step, and the tie between a straight line and it.
#include "text/linelengthlabel.h"

#include <gtest/gtest.h>

#include <string>

#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/metafilesymbol.h"
#include "document/rectshape.h"
#include "document/textsymbol.h"
#include "document/undohistory.h"
#include "graphics/interiorfill.h"
#include "text/labeltext.h"
#include "text/tests/textfixture.h"

namespace text::test {
namespace {

using document::CSymbol;
using foundation::SharedRef;

const CSymbol* ChildAt(const CSymbol& picture, uint32_t i) {
  const auto& children = static_cast<const document::CMetafileSymbol&>(picture).Children();
  return document::SymbolList::GetAt(children.FindIndex(i));
}

// The label is a picture of the box (a rectangle symbol) and the text, each with its own
// attributes, under the transform, with the prefix, suffix and unit in its properties; the
// box is the paper's colour, inverted behind text of that colour.
TEST_F(TextBlockTest, ALengthLabelIsABoxAndItsTextWithTheSettings) {
  for (const bool white : {false, true}) {
    SCOPED_TRACE(white ? "white text" : "black text");
    const graphics::CSolidFill paint(
        white ? graphics::MakeRgbColor(255, 255, 255) : graphics::MakeRgbColor(0, 0, 0), 1);
    SharedRef<CTextBlock> block(foundation::TryNewShared<CTextBlock>(
        "L 2.00 in", &m_font, &paint, nullptr, nullptr, nullptr, nullptr, nullptr));
    geometry::TransformRecord transform;
    transform.matrix.dx = 700;
    const SharedRef<CSymbol> label =
        BuildLineLengthGroup("L", "", "in", Own(block), transform, {0, 0, 300, 100});
    ASSERT_TRUE(label);
    EXPECT_EQ(label->Type(), document::SYMTYPE_METAFILE);
    EXPECT_EQ(label->GetTransform().matrix.dx, 700);
    const CSymbol* box = ChildAt(*label, 0);
    const CSymbol* text = ChildAt(*label, 1);
    ASSERT_TRUE(box && text);
    EXPECT_EQ(box->Type(), document::SYMTYPE_GROUP);
    EXPECT_EQ(text->Type(), document::SYMTYPE_TEXT);
    EXPECT_EQ(document::GetSymbolTextBlock(text), block.Get());
    EXPECT_EQ(block->Owner(), text);
    EXPECT_EQ(box->AttrOverrides(), 15);
    EXPECT_EQ(text->AttrOverrides(), 63);
    ASSERT_NE(box->GetAttr3(), nullptr);
    const graphics::ColorSpec* color = box->GetAttr3()->GetForeColor();
    ASSERT_NE(color, nullptr);
    const graphics::ColorSpec paper = graphics::MakeRgbColor(255, 255, 255);
    EXPECT_EQ(graphics::EqualColorSpecs(*color, paper) != 0, !white);
    std::string value;
    EXPECT_TRUE(label->GetPropertyString(PROP_LENGTH_PREFIX, value));
    EXPECT_EQ(value, "L");
    EXPECT_TRUE(label->GetPropertyString(PROP_LENGTH_UNIT, value));
    EXPECT_EQ(value, "in");
  }
}

// The label goes before the symbol given, as one undo step that takes it out again; a
// straight line and its label are each other's link, a line of another shape is not tied.
TEST_F(TextBlockTest, ALengthLabelIsInsertedWithUndoAndTiedToAStraightLine) {
  document::CUndoManager history;
  document::CUndoManager* before = document::GetActiveHistory();
  document::SetActiveHistory(&history);
  for (const bool straight : {true, false}) {
    SCOPED_TRACE(straight ? "straight line" : "rectangle");
    document::SymbolList list;
    SharedRef<CSymbol> line(
        straight ? new document::CGroupSymbol(new document::CLineShape({0, 0}, {25400, 0}))
                 : new document::CGroupSymbol(new document::CRectShape({0, 0, 25400, 10}, 0)));
    ASSERT_TRUE(list.InsertSharedInList(nullptr, line.Get()));
    const CSymbol* label = CreateLineLengthLabel(line.Get(), {0, 0}, {25400, 0}, &list, line.Get(),
                                                 kUndoAddText, nullptr);
    ASSERT_NE(label, nullptr);
    ASSERT_EQ(list.GetCount(), 2u);
    EXPECT_EQ(document::SymbolList::GetAt(list.FindIndex(0)), label);
    const CSymbol* text = ChildAt(*label, 1);
    ASSERT_NE(text, nullptr);
    const CTextBlock* block = AsTextBlock(document::GetSymbolTextBlock(text));
    ASSERT_NE(block, nullptr);
    EXPECT_NE(block->Record().text.find("1.00"), std::string::npos) << block->Record().text;
    const bool tied = line->Links() && line->Links()->Find(label) && label->Links() &&
                      label->Links()->Find(line.Get());
    EXPECT_EQ(tied, straight);
    EXPECT_EQ(history.Undo(), 1);
    ASSERT_EQ(list.GetCount(), 1u);
    EXPECT_EQ(document::SymbolList::GetAt(list.FindIndex(0)), line.Get());
    if (line->Links()) {
      // Taken apart before the list goes, as the editor does.
      while (line->GetChildCount() > 0) {
        const SharedRef<CSymbol> other(
            const_cast<CSymbol*>(document::SymbolList::GetAt(line->Links()->GetHeadPosition())));
        const_cast<CSymbol*>(line.Get())->RemoveChild(other.Get());
        const_cast<CSymbol*>(other.Get())->RemoveChild(line.Get());
      }
    }
    history.ResetUndoHistory(0);
  }
  document::SetActiveHistory(before);
}

// After its line changed, a label takes the new text, box and transform; a picture without
// its text or its box is left as it was.
TEST_F(TextBlockTest, ALengthLabelIsBroughtUpToDate) {
  SharedRef<CTextBlock> first(foundation::TryNewShared<CTextBlock>(
      "L 1.00 in", &m_font, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  SharedRef<CTextBlock> second(foundation::TryNewShared<CTextBlock>(
      "L 2.00 in", &m_font, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr));
  SharedRef<CSymbol> label = BuildLineLengthGroup("L", "", "in", Own(first),
                                                  geometry::TransformRecord(), {0, 0, 300, 100});
  ASSERT_TRUE(label);
  geometry::TransformRecord moved;
  moved.matrix.dy = 450;
  ASSERT_EQ(UpdateLineLengthLabel(*label.Mutable(), Own(second), moved, {0, 0, 600, 120}), 1);
  EXPECT_EQ(document::GetSymbolTextBlock(ChildAt(*label, 1)), second.Get());
  const auto* box = dynamic_cast<const document::CGroupSymbol*>(ChildAt(*label, 0));
  ASSERT_NE(box, nullptr);
  const auto* rect = dynamic_cast<const document::CRectShape*>(box->Shape());
  ASSERT_NE(rect, nullptr);
  EXPECT_EQ(rect->Rect().right, 600);
  EXPECT_EQ(label->GetTransform().matrix.dy, 450);

  SharedRef<CSymbol> picture(new document::CMetafileSymbol());
  ASSERT_TRUE(
      static_cast<document::CMetafileSymbol*>(picture.Mutable())->AppendChild(ChildAt(*label, 1)));
  EXPECT_EQ(UpdateLineLengthLabel(*picture.Mutable(), Own(first), moved, {0, 0, 1, 1}), 0);
  EXPECT_EQ(picture->GetTransform().matrix.dy, 0);
  EXPECT_EQ(UpdateLineLengthLabel(*picture.Mutable(), nullptr, moved, {0, 0, 1, 1}), 0);
}

}  // namespace
}  // namespace text::test
