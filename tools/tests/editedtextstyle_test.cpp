// A style change while a text is edited: the selected characters take it, as one "Text Style
// Change" step that Undo takes back whole.
#include <gtest/gtest.h>

#include "app/editcommands.h"
#include "document/textsymbol.h"
#include "document/undohistory.h"
#include "text/styledtext.h"
#include "text/textattrs.h"
#include "text/textblock.h"
#include "text/texteditor.h"
#include "text/textundo.h"
#include "textengine/styledstring.h"
#include "textengine/textrun.h"
#include "tools/tests/texttoolsprogram.h"
#include "tools/texttools.h"

namespace tools {
namespace {

using testing::TextToolsProgram;

class EditedTextStyle : public TextToolsProgram {
 protected:
  // The weight of each character of the edited text ("4" for 400, "7" for 700).
  std::string Weights() const {
    text::CTextEditor* editor = ProgramPlainTextTool()->Editor();
    text::CTextBlock* block = editor ? editor->Block() : nullptr;
    if (!block) return {};
    textengine::CStyledString styled;
    if (text::GetStyledText(block->Layout(), styled, block->Record()) < 0) return {};
    std::string weights;
    for (int32_t c = 0; c < styled.Length(); ++c) {
      const graphics::FontRecord* font = nullptr;
      for (int32_t r = 0; r < styled.RunCount() && styled.Runs()[r].start <= c; ++r)
        font = styled.Runs()[r].font;
      if (styled.Text()[c] >= ' ') weights.push_back(font ? char('0' + font->weight / 100) : '?');
    }
    return weights;
  }
};

TEST_F(EditedTextStyle, BoldAndItalicOnTheSelectionAreOneStepThatUndoTakesBack) {
  StartTyping();
  Type("Hello");
  // No step for the start of the edit nor for the typing style a caret takes.
  const int before = Records(text::UNDO_TEXT_STYLE);
  EXPECT_EQ(before, 0);
  testkit::Chord({VK_SHIFT}, VK_HOME);
  Wait();
  ASSERT_EQ(Weights(), "44444");
  Chord('B');
  EXPECT_EQ(Weights(), "77777");
  EXPECT_EQ(Records(text::UNDO_TEXT_STYLE), before + 1);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, text::UNDO_TEXT_STYLE);
  // The next change joins the step.
  Chord('U');
  EXPECT_EQ(Records(text::UNDO_TEXT_STYLE), before + 1);
  Command(app::EDIT_UNDO);
  EXPECT_EQ(Weights(), "44444");
  EXPECT_EQ(EditedText(), "Hello");
}

TEST_F(EditedTextStyle, TheAttributesFollowTheSelectionWithoutAStepOfTheirOwn) {
  StartTyping();
  Type("Hello");
  testkit::Chord({VK_SHIFT}, VK_HOME);
  Wait();
  Chord('B');
  ASSERT_EQ(Weights(), "77777");
  const int steps = Records(text::UNDO_TEXT_STYLE);
  // As though the attributes had been shown for something else: selecting the bold text again
  // shows it bold, and the editor's report is no change to record or give back.
  text::CharAttrContext().bold = 0;
  testkit::KeyPress(VK_END);
  app::PumpThroughTheProgram();
  testkit::Chord({VK_SHIFT}, VK_HOME);
  Wait();
  EXPECT_EQ(text::CharAttrContext().bold, 1);
  EXPECT_EQ(Records(text::UNDO_TEXT_STYLE), steps);
  EXPECT_EQ(Weights(), "77777");
}

TEST_F(EditedTextStyle, TheRunsNoCharacterUsesGoWithTheEdit) {
  StartTyping();
  Type("Hello");
  testkit::Chord({VK_SHIFT}, VK_HOME);
  Wait();
  Chord('B');
  Leave();
  const document::SymbolNode* node = Layer().GetHeadPosition();
  ASSERT_NE(node, nullptr);
  const text::CTextBlock* block =
      text::AsTextBlock(static_cast<const document::CTextSymbol*>(node->data.Get())->Block());
  ASSERT_NE(block, nullptr);
  // Every run still listed is the bold one the characters use (or the text is plain again,
  // in the bold font).
  const textengine::CTextRunList* runs = block->Record().runs.get();
  if (!runs) {
    ASSERT_TRUE(block->Record().font);
    EXPECT_EQ(block->Record().font->weight, 700);
  }
  for (size_t i = 0; runs && i < runs->Count(); ++i) {
    ASSERT_TRUE(runs->At(i) && runs->At(i)->m_font) << i;
    EXPECT_EQ(runs->At(i)->m_font->weight, 700) << i;
  }
}

}  // namespace
}  // namespace tools
