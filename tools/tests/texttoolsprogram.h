// The running program with a text being typed: the Text button and a click start the edit,
// keys go to it as the user types them, and the edited text, the undo steps and the menu's
// grey items can be read.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "app/drawview.h"
#include "document/textsymbol.h"
#include "document/undohistory.h"
#include "platform/testkit/testkit.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "text/texteditor.h"
#include "tools/programtools.h"
#include "tools/tests/runningprogram.h"
#include "tools/texttools.h"

namespace tools {
namespace testing {

class TextToolsProgram : public RunningProgram {
 protected:
  HWND ViewWindow() const {
    auto* view = dynamic_cast<app::CDrawView*>(framework::GetActiveToolView());
    return view ? view->m_hWnd : 0;
  }
  document::SymbolList& Layer() const {
    return framework::GetActiveToolView()->CurrentLayer()->Symbols();
  }
  document::CUndoManager& History() const { return *document::GetActiveHistory(); }
  // The Text button, then a click in the view: an edit runs.
  void StartTyping(int x = 60, int y = 60) {
    Command(10);
    testkit::ClickClient(ViewWindow(), x, y);
    Settle();
    ASSERT_EQ(framework::GetCurrentTool(), ProgramPlainTextTool());
    ASSERT_NE(ProgramPlainTextTool()->Editor(), nullptr);
  }
  // Keys as the user types them: '\r' is Enter, '\b' Backspace.
  void Type(const std::string& keys) {
    for (char c : keys) {
      if (c == '\r') {
        testkit::KeyPress(VK_RETURN);
      } else if (c == '\b') {
        testkit::KeyPress(VK_BACK);
      } else {
        testkit::TypeText(std::string(1, c));
      }
      app::PumpThroughTheProgram();
    }
    Wait();
  }
  void Chord(uint16_t key) {
    testkit::Chord({VK_CONTROL}, key);
    app::PumpThroughTheProgram();
    Wait();
  }
  // The typing timer runs out.
  static void Wait() {
    platform::ClockAdvance(200);
    Settle();
  }
  // The text of the edited (or only) text symbol.
  std::string EditedText() const {
    const text::CTextEditor* editor = ProgramPlainTextTool()->Editor();
    const text::CTextBlock* block = editor ? editor->Block() : nullptr;
    if (!block) {
      const document::SymbolNode* n = Layer().GetHeadPosition();
      block =
          n ? text::AsTextBlock(static_cast<const document::CTextSymbol*>(n->data.Get())->Block())
            : nullptr;
    }
    std::string content;
    if (block) text::GetSymbolPlainText(block->Layout(), content, block->Record());
    while (!content.empty() && (content.back() == '\r' || content.back() == 18)) content.pop_back();
    return content;
  }
  int Records(uint16_t nameId) const {
    int n = 0;
    for (const auto& r : History().Records()) n += r->nameId == nameId ? 1 : 0;
    return n;
  }
  bool Grey(uint16_t id) const {
    return (GetMenuState(GetMenu(frame), id, MF_BYCOMMAND) & MF_GRAYED) != 0;
  }
  // Escape ends the edit.
  void Leave() {
    testkit::KeyPress(VK_ESCAPE);
    app::PumpThroughTheProgram();
    Settle();
  }
};

}  // namespace testing
}  // namespace tools
