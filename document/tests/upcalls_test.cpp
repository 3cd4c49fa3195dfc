// The document model's table of calls up: what its defaults answer without the text layer
// or the application, and that installed calls serve their callers until the earlier table
// comes back.
#include "document/upcalls.h"

#include <gtest/gtest.h>

#include <vector>

#include "document/alignpath.h"
#include "document/connect.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/mediaundo.h"
#include "document/tests/editfixtures.h"
#include "document/textsymbol.h"
#include "document/walksteps.h"
#include "geometry/path.h"

namespace document {
namespace {

using geometry::PointL;

TEST(DocumentUpcalls, DefaultsAnswerWithoutTheTextLayerOrTheApplication) {
  const DocumentUpcalls& calls = GetDocumentUpcalls();
  CTextSymbol text;
  calls.emptyTextCache();
  calls.unlinkText(text);
  geometry::Path curves;
  EXPECT_FALSE(calls.textCurves(text, curves));
  EXPECT_EQ(curves.count(), 0u);
  TextOperationContext context;
  EXPECT_EQ(calls.textOperation(&text, &text, context, nullptr), 1);  // the walk goes on
  EXPECT_EQ(context.flags, 0);
  calls.showOleSymbol(&text, 1);
  EXPECT_EQ(calls.activeOleItemRegistry(), nullptr);
  EXPECT_EQ(calls.sortSlides(SlideSortRange{}, 1), 0);
  const uint8_t record[2] = {1, 2};
  EXPECT_EQ(calls.putSlideTransition(0, record, sizeof record), 0);

  // The along-path layout is the document model's own walk along the polyline.
  const PointL points[] = {{0, 0}, {100, 0}};
  const int32_t widths[] = {10, 20};
  PathLayoutRequest request;
  request.points = points;
  request.count = 2;
  request.widths = widths;
  request.widthCount = 2;
  std::vector<PointL> fromTable;
  std::vector<PointL> direct;
  ASSERT_TRUE(calls.alongPathLayout(request, fromTable));
  ASSERT_TRUE(LayOutAlongPolyline(request, direct));
  EXPECT_EQ(fromTable, direct);
}

int g_unlinked = 0;
const CSymbol* g_unlinkedText = nullptr;

TEST(DocumentUpcalls, InstalledCallsServeUntilTheEarlierTableComesBack) {
  CTextSymbol text;
  geometry::Path curves;
  {
    DocumentUpcalls calls;  // every member null: each keeps its default but these
    calls.textCurves = [](const CSymbol&, geometry::Path&) { return true; };
    calls.sortSlides = [](const SlideSortRange& range, int16_t) -> int16_t {
      return int16_t(range.value);
    };
    CScopedDocumentUpcalls scope(calls);
    EXPECT_TRUE(GetDocumentUpcalls().textCurves(text, curves));
    SlideSortRange range;
    range.value = 7;
    EXPECT_EQ(GetDocumentUpcalls().sortSlides(range, 0), 7);
    EXPECT_EQ(GetDocumentUpcalls().activeOleItemRegistry(), nullptr);
    EXPECT_EQ(GetDocumentUpcalls().alongPathLayout, &LayOutAlongPolyline);
  }
  EXPECT_FALSE(GetDocumentUpcalls().textCurves(text, curves));
  EXPECT_EQ(GetDocumentUpcalls().sortSlides(SlideSortRange{}, 0), 0);
}

class DocumentUpcallsEditTest : public test::EditTest {};

// Connect takes text out of its chain through the text layer before it joins the outlines.
TEST_F(DocumentUpcallsEditTest, ConnectUnlinksTextThroughTheTable) {
  CSymbol* line = new CGroupSymbol(new CLineShape({0, 0}, {10, 0}));
  ASSERT_NE(List(0).InsertSharedInList(nullptr, line), nullptr);
  CSymbol* text = new CTextSymbol;
  ASSERT_NE(List(0).InsertSharedInList(nullptr, text), nullptr);
  Select(0, {0, 1});
  DocumentUpcalls calls;
  calls.unlinkText = [](const CSymbol& symbol) {
    ++g_unlinked;
    g_unlinkedText = &symbol;
  };
  CScopedDocumentUpcalls scope(calls);
  g_unlinked = 0;
  ASSERT_TRUE(IsConnectEnabled(view, CMD_CONNECT_OPEN));
  ExecuteConnectCommand(view, CMD_CONNECT_OPEN);
  EXPECT_EQ(g_unlinked, 1);
  EXPECT_EQ(g_unlinkedText, text);
}

}  // namespace
}  // namespace document
