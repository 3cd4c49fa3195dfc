// Drawings made in the running program through its tools and commands, saved with File >
// Save As and opened again with File > Open in a window of their own: what was drawn comes
// back.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "app/documentwindow.h"
#include "app/tests/programstart.h"
#include "document/page.h"
#include "document/textsymbol.h"
#include "foundation/upcalls.h"
#include "platform/testkit/testkit.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "tools/tests/texttoolsprogram.h"

namespace tools {
namespace {

using testing::TextToolsProgram;

std::vector<std::string> g_told;
int16_t Record(const char* text, int16_t, uint16_t style, HWND) {
  g_told.push_back(text);
  // "Open as untitled?" is answered Yes: the file opens in a window of its own.
  return (style & 0x0F) == MB_OK ? IDOK : IDYES;
}

class DrawingRoundTrip : public TextToolsProgram {
 protected:
  void SetUp() override {
    TextToolsProgram::SetUp();
    if (HasFatalFailure()) return;
    foundation::Upcalls calls = foundation::GetUpcalls();
    calls.messageBox = &Record;
    m_told = std::make_unique<foundation::CScopedUpcalls>(calls);
    g_told.clear();
  }
  void TearDown() override {
    m_told.reset();
    TextToolsProgram::TearDown();
  }
  // The menu's command, then the name typed into the file dialog it opens and Enter.
  void FileCommand(uint16_t id, const std::string& name) {
    PostMessage(frame, WM_COMMAND, id, 0);
    testkit::Chord({VK_CONTROL}, 'A');
    testkit::TypeText(name);
    testkit::KeyPress(VK_RETURN);
    testkit::KeyPress(VK_ESCAPE);
    app::PumpThroughTheApplicationForTests();
  }
  static document::CDrawing& DrawingOf(app::CMDIChildFrame* window) {
    return *window->Document()->Drawing();
  }
  // The symbols of the first page's current layer of a window's drawing.
  static const document::SymbolList& Symbols(app::CMDIChildFrame* window) {
    return window->View().CurrentLayer()->Symbols();
  }
  static std::string PlainText(const document::CSymbol* symbol) {
    const text::CTextBlock* block =
        text::AsTextBlock(document::GetSymbolTextBlock(const_cast<document::CSymbol*>(symbol)));
    if (!block) return "(no text)";
    std::string content;
    text::GetSymbolPlainText(block->Layout(), content, block->Record());
    while (!content.empty() && (content.back() == '\r' || content.back() == 18)) content.pop_back();
    return content;
  }

  std::unique_ptr<foundation::CScopedUpcalls> m_told;
};

// A text typed with the Text tool saves through File > Save As, and File > Open gives it
// back in a second window: the characters, their face and size.
TEST_F(DrawingRoundTrip, ATypedTextSavesAndOpensAgain) {
  StartTyping();
  Type("Abc");
  Command(316);  // the Pick tool ends the edit
  ASSERT_EQ(app::DocumentWindowList().size(), 1u);
  app::CMDIChildFrame* made = app::DocumentWindowList().front();
  ASSERT_EQ(Symbols(made).GetCount(), 1);
  const document::CSymbol* typed = Symbols(made).GetHeadPosition()->data.Get();
  ASSERT_EQ(PlainText(typed), "Abc");

  FileCommand(app::kSaveAsCommandId, "c:\\text1.ik4");
  EXPECT_TRUE(g_told.empty()) << g_told.front();
  EXPECT_EQ(DrawingOf(made).FileName(), "C:\\TEXT1.IK4");
  EXPECT_FALSE(made->Document()->Modified());

  FileCommand(app::kOpenCommandId, "c:\\text1.ik4");
  ASSERT_EQ(app::DocumentWindowList().size(), 2u);
  app::CMDIChildFrame* opened = app::DocumentWindowList().back();
  ASSERT_NE(opened, made);
  ASSERT_EQ(Symbols(opened).GetCount(), 1);
  const document::CSymbol* read = Symbols(opened).GetHeadPosition()->data.Get();
  EXPECT_EQ(PlainText(read), "Abc");
  const graphics::FontRecord* font = static_cast<const document::CTextSymbol*>(typed)->GetAttr5();
  const graphics::FontRecord* readFont =
      static_cast<const document::CTextSymbol*>(read)->GetAttr5();
  ASSERT_TRUE(font && readFont);
  EXPECT_STREQ(readFont->faceName, font->faceName);
  EXPECT_EQ(readFont->height, font->height);
  EXPECT_EQ(read->GetBounds(), typed->GetBounds());
}

}  // namespace
}  // namespace tools
