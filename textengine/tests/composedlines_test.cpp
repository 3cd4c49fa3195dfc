// Lines as the composer makes them, drawn and measured: the glyphs stand where the caret
// measures place the codes, and a click on a glyph finds its code.
#include <string>
#include <vector>

#include "textengine/glyphrun.h"
#include "textengine/linebreak.h"
#include "textengine/tests/composefixture.h"
#include "textengine/tests/linefixture.h"

namespace textengine {
namespace {

class ComposedLineTest : public test::ComposeFixture {
 protected:
  // The recorder keeps adding to its runs with each line drawn, so a test that draws several lines
  // empties them before each one.
  test::GlyphRecorder m_recorder;
};

TEST_F(ComposedLineTest, GlyphsStandWhereTheLineMeasuresPutTheirCodes) {
  TextFrame* frame = NewFrame(2600, 100000);
  // Justifying stretches the spaces of a line, so places counted at the plain width of 100 per
  // code would be wrong; drawing and caret measures have to agree on the stretched widths.
  m_style->m_paragraph->alignment = ALIGN_JUSTIFY;
  ContentNode* p = AddParagraph(
      frame, "Lines of text are drawn glyph by glyph where the caret measures place them too.");
  ASSERT_EQ(ComposeChain(frame), 0);
  const auto lines = LinesOf(frame);
  ASSERT_GE(lines.size(), 3u);
  for (TextLine* line : lines) {
    m_recorder.runs.clear();
    GlyphDrawer drawer = m_recorder.Drawer();
    DrawLine(&m_context, line, drawer);
    std::string drawn;
    std::vector<int32_t> xs;
    for (const test::RecordedRun& run : m_recorder.runs) {
      // A run gives only the x of its first glyph; the others follow by adding up advances, so a
      // run at 500 with advances 100 and 130 has its third glyph at 730.
      int64_t x = run.x;
      for (const GlyphEntry& g : run.glyphs) {
        drawn += char(g.character);
        xs.push_back(int32_t(x));
        x += g.xAdvance;
      }
    }
    std::string codes;
    for (int32_t i = line->start; i < line->end; ++i) codes += char(CodeOf(p->codes[i]));
    // This must hold before the next loop, which takes xs by i - line->start and so needs exactly
    // one glyph for each code, spaces included.
    ASSERT_EQ(drawn, codes) << line->start;
    for (int32_t i = line->start; i < line->end; ++i) {
      const int32_t x = XOfIndexInLine(&m_context, line, i);
      EXPECT_EQ(x, xs[size_t(i - line->start)]) << i;
      // Starts at -1, which is no code of the line, so a search that writes nothing fails the
      // check.
      int32_t index = -1;
      int32_t found = 0;
      IndexAtXInLine(&m_context, line, x, line->y, &index, &found);
      EXPECT_EQ(index, i);
      EXPECT_EQ(found, x);
    }
  }
}

TEST_F(ComposedLineTest, TheDropCapitalFillsTheIndentOfItsLine) {
  CTextRun* dropped = MakeStyle(1000);
  dropped->m_style->dropCapFont =
      std::make_unique<graphics::FontRecord>(test::FaceRecord("Liberation Sans", 3000));
  dropped->m_dropCap = 1;
  TextFrame* frame = NewFrame(3000, 100000);
  AddParagraph(frame, "Abc def ghi jkl mno pqr stu vwx yza bcd efg hij klm nop", dropped);
  ASSERT_EQ(ComposeChain(frame), 0);
  TextLine* first = frame->firstLine;
  ASSERT_NE(first, nullptr);
  // Without an indent the checks below could not tell the capital's place from that of the text.
  ASSERT_GT(first->x, 0);
  GlyphDrawer drawer = m_recorder.Drawer();
  DrawLine(&m_context, first, drawer);
  ASSERT_GE(m_recorder.runs.size(), 2u);
  EXPECT_NE(m_recorder.runs[0].dropCapFont, nullptr);
  EXPECT_EQ(m_recorder.runs[0].Text(), "A");
  // The capital stands in the indent, the text beside it.
  EXPECT_EQ(m_recorder.runs[0].x, 0);
  EXPECT_EQ(m_recorder.runs[1].x, first->x);
  EXPECT_EQ(m_recorder.runs[1].Text().substr(0, 2), "bc");
  EXPECT_EQ(XOfIndexInLine(&m_context, first, 0), 0);
  // The second code is measured from the line's own x, while the first lies left of it at 0.
  EXPECT_EQ(XOfIndexInLine(&m_context, first, 1), first->x);
  int32_t index = -1;
  int32_t x = -1;
  IndexAtXInLine(&m_context, first, 10, first->y, &index, &x);
  EXPECT_EQ(index, 0);
  EXPECT_EQ(x, 0);
}

}  // namespace
}  // namespace textengine
