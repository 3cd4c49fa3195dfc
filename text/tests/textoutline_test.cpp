// A text symbol's glyphs collected as outlines.
#include "text/textoutline.h"

#include <gtest/gtest.h>

#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "document/textsymbol.h"
#include "geometry/pathops.h"
#include "graphics/outlinefonts.h"
#include "graphics/windowcontext.h"
#include "text/tests/textfixture.h"

namespace text {
namespace {

using TextOutlineTest = test::TextBlockTest;

TEST_F(TextOutlineTest, ATextsGlyphsBecomeOutlinesAppendedToThePath) {
  foundation::SharedRef<CTextBlock> block = Plain("Ink");
  const document::CTextSymbol symbol(const_cast<CTextBlock*>(block.Get()));
  graphics::CWindowContext ctx;
  ASSERT_TRUE(ctx.InitForWindow(GetDesktopWindow()));
  geometry::Path path;
  ASSERT_TRUE(geometry::AppendPathPiece(std::make_unique<geometry::PathPiece>(), path));
  ASSERT_TRUE(AppendTextOutlineToPath(symbol, graphics::OUTLINE_BEZIERS, ctx, path));
  EXPECT_GE(path.count(), 4u);  // the piece before, then I, n and k
  geometry::BoundsL bounds = geometry::kEmptyBounds;
  geometry::GetPathBounds(bounds, path);
  EXPECT_GT(bounds.right - bounds.left, 1000);
  // The block draws to the device again afterwards.
  EXPECT_EQ(block->Record().outlineCollector, nullptr);

  const document::CGroupSymbol shape(new document::CRectShape({0, 0, 10, 10}));
  EXPECT_FALSE(AppendTextOutlineToPath(shape, graphics::OUTLINE_BEZIERS, ctx, path));
}

}  // namespace
}  // namespace text
