// The shape services the import builders and commands share: new path starts, font
// records and the page label.
#include "translate/import/shapeservices.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "document/groupsymbol.h"
#include "document/pathshape.h"
#include "document/textsymbol.h"
#include "geometry/pathruns.h"
#include "graphics/tests/enginesession.h"

namespace translate {
namespace {

using geometry::PointL;

class ShapeServices : public graphics::test::EngineTest {};

TEST_F(ShapeServices, AClosedPathStartsAtTheChosenNodeAndAnOpenOneIsReversed) {
  // Four distinct points, the fifth repeating the first.
  const PointL square[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
  struct Case {
    int32_t node;
    std::vector<PointL> points;
  };
  // The point that closed the old figure is dropped and the new start is repeated at the end, so
  // there are still five points. From node 3 the order is 3, 0, 1, 2, 3.
  const Case cases[] = {
      {3, {{0, 100}, {0, 0}, {100, 0}, {100, 100}, {0, 100}}},
      {0, {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}}},
      {1, {{100, 0}, {100, 100}, {0, 100}, {0, 0}, {100, 0}}},
  };
  for (const Case& c : cases) {
    document::CPathShape path(0, square, 5, 0);
    ASSERT_TRUE(path.IsClosedFigure());
    ASSERT_TRUE(ChangePathStart(path, c.node));
    ASSERT_EQ(path.GetPointCount(), 5);
    for (int32_t i = 0; i < 5; ++i) EXPECT_EQ(path.GetPoint(i), c.points[size_t(i)]) << c.node;
    // The closing flag must move with the new end: set on the last node and clear on the four
    // before it.
    for (int32_t i = 0; i < 4; ++i) EXPECT_EQ(path.GetNodeKind(i) & geometry::NODE_CLOSED, 0);
    EXPECT_NE(path.GetNodeKind(4) & geometry::NODE_CLOSED, 0);
  }
  document::CPathShape closed(0, square, 5, 0);
  // Node 4 is the repeated first point and not a start of its own, so it is refused.
  EXPECT_FALSE(ChangePathStart(closed, 4));
  const PointL open[] = {{0, 0}, {50, 10}, {90, 0}};
  document::CPathShape line(0, open, 3, 0);
  // An open path cannot begin at a middle node without breaking in two; it is turned end for end
  // instead.
  ASSERT_TRUE(ChangePathStart(line, 1));
  EXPECT_EQ(line.GetPoint(0), (PointL{90, 0}));
  EXPECT_EQ(line.GetPoint(2), (PointL{0, 0}));
}

TEST_F(ShapeServices, ChangingPathStartsLeavesASharedPathAsItWas) {
  const PointL square[] = {{0, 0}, {100, 0}, {100, 100}, {0, 100}, {0, 0}};
  // The path has two holders, the reference here and the symbol below, so a change in place would
  // show through both.
  auto* path = new document::CPathShape(0, square, 5, 0);
  foundation::SharedRef<document::CShape> shared(path);
  foundation::SharedRef<document::CSymbol> symbol(new document::CGroupSymbol(path));
  foundation::SharedRef<document::CSymbol> text(MakePageLabel("x"));
  // The text symbol has no path. It is passed over and not counted, and does not stop the path
  // after it from being changed.
  std::vector<PathStartSelection> list = {{const_cast<document::CSymbol*>(text.Get()), 0},
                                          {const_cast<document::CSymbol*>(symbol.Get()), 2}};
  EXPECT_EQ(ChangePathStarts(list), 1);
  // The shape is asked for again through the symbol, because the symbol now holds a changed copy
  // while the old pointer still names the original.
  const auto* changed = static_cast<const document::CGroupSymbol*>(symbol.Get())->Shape()->AsPath();
  EXPECT_EQ(changed->GetPoint(0), (PointL{100, 100}));
  EXPECT_EQ(path->GetPoint(0), (PointL{0, 0}));
  EXPECT_EQ(ChangePathStarts({{const_cast<document::CSymbol*>(text.Get()), 0}}), 0);
}

TEST_F(ShapeServices, FontRecordsAndThePageLabel) {
  graphics::FontRecord f;
  const char face[] = "A face name longer than the thirty-one characters kept";
  // The three flags 1, 0, 1 come out as italic and strikeout. The character set keeps its low
  // byte, so 0x180 becomes 0x80, and the face name is cut to 31 characters, which leaves room for
  // its end.
  NewFontRecord({10, 3528}, 700, 450, 1, 0, 1, face, 0x180, 3, f);
  EXPECT_EQ(int(f.width), 10);
  EXPECT_EQ(int(f.height), 3528);
  EXPECT_EQ(int(f.weight), 700);
  EXPECT_EQ(int(f.angle), 450);
  EXPECT_EQ(int(f.charSet), 0x80);
  EXPECT_EQ(int(f.style), graphics::FONTSTYLE_ITALIC | graphics::FONTSTYLE_STRIKEOUT);
  EXPECT_EQ(std::string(f.faceName), std::string(face, 31));
  EXPECT_EQ(int(f.fontClass), 3);

  // No text, be it empty or null, gives no symbol, so a caller has to test the result before using
  // it.
  EXPECT_EQ(MakePageLabel(""), nullptr);
  EXPECT_EQ(MakePageLabel(nullptr), nullptr);
  foundation::SharedRef<document::CSymbol> label(MakePageLabel("Page 2"));
  ASSERT_TRUE(label);
  EXPECT_EQ(label->Type(), 2);
  const graphics::FontRecord* font = label->GetAttr5();
  ASSERT_NE(font, nullptr);
  EXPECT_STREQ(font->faceName, "Arial");
  EXPECT_EQ(int(font->height), 3528);
  EXPECT_EQ(int(font->weight), 400);

  geometry::BoundsL r;
  SetLongRect(r, -1, 2, 3, 4);
  EXPECT_EQ(r, (geometry::BoundsL{-1, 2, 3, 4}));
  const PointL pts[] = {{0, 0}, {1, 1}};
  document::CPathShape p(0, pts, 2, 0);
  EXPECT_TRUE(SetPathNodeAt(p, 1, {7, 8}, 16));
  EXPECT_EQ(p.GetPoint(1), (PointL{7, 8}));
  EXPECT_EQ(p.GetNodeKind(1), 16);
  // The path has two points, so index 2 is one past the last and is refused.
  EXPECT_FALSE(SetPathNodeAt(p, 2, {7, 8}, 16));
}

}  // namespace
}  // namespace translate
