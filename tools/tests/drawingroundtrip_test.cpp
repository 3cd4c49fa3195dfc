// Drawings made in the running program through its tools and commands, saved with File >
// Save As and opened again with File > Open in a window of their own: what was drawn comes
// back, in every file version and block method; and a save that fails says why.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/documentwindow.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "document/symbolclasses.h"
#include "document/textsymbol.h"
#include "document/undohistory.h"
#include "platform/testkit/testkit.h"
#include "stream/drawingstream.h"
#include "stream/tokens.h"
#include "tools/tests/roundtripprogram.h"

namespace tools {
namespace {

using testing::g_told;

class DrawingRoundTrip : public testing::RoundTripProgram {
 protected:
  // The command, then the name typed into the file dialog it opens, and Enter.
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
  static const document::SymbolList& Symbols(app::CMDIChildFrame* window) {
    return window->View().CurrentLayer()->Symbols();
  }
  static std::string PlainText(const document::CSymbol* symbol) {
    const text::CTextBlock* block = text::AsTextBlock(document::GetSymbolTextBlock(symbol));
    if (!block) return "(no text)";
    std::string content;
    text::GetSymbolPlainText(block->Layout(), content, block->Record());
    while (!content.empty() && (content.back() == '\r' || content.back() == 18)) content.pop_back();
    return content;
  }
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

// A shape whose stored form goes wrong: none at all, or one that does not read back (a record
// that claims more bytes than its chunk holds).
class CBrokenShape : public document::CGroupSymbol {
 public:
  explicit CBrokenShape(bool writesGarbage)
      : CGroupSymbol(new document::CRectShape({100, 100, 900, 700}, 0)), m_garbage(writesGarbage) {}
  CBrokenShape(const CBrokenShape&) = default;
  [[nodiscard]] document::CSymbol* Copy() const override { return new CBrokenShape(*this); }
  int16_t Write(stream::CDrawingStream& stream) const override {
    if (!m_garbage) return 0;
    return stream::WriteToken(stream, stream::TOKEN_OBJECT) && stream::WriteU32(stream, 0) &&
           stream::WriteToken(stream, document::CLASSCODE_GROUP_SYMBOL) &&
           stream::WriteU32(stream, 7) && stream::WriteU32(stream, 0x7FFFFFF0);
  }

 private:
  bool m_garbage;
};

std::vector<std::string> FilesIn(const std::string& dosDirectory) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(testkit::HostPath(dosDirectory)))
    names.push_back(entry.path().filename().string());
  return names;
}

std::string Bytes(const std::string& dosName) {
  return testkit::ReadHostFile(testkit::HostPath(dosName));
}

// A save that fails says in a second line what could not be written and why; the drawing
// stays open as it was (its name, its changes and their undo steps), and no file is left or
// changed: Save As leaves no new file, Save leaves the file as it was saved before.
TEST_F(DrawingRoundTrip, ASaveThatFailsSaysWhatFailedAndLeavesTheDrawingAsItWas) {
  const struct {
    bool garbage;
    const char* second;
  } cases[] = {
      {false, "A shape on page 1, layer 1 could not be written: its kind has no stored form."},
      {true,
       "A shape on page 1, layer 1 did not read back from the new file: the disk gave an error, "
       "or the data differs from what was written."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.second);
    const std::string directory = c.garbage ? "c:\\garbage" : "c:\\nothing";
    ASSERT_TRUE(std::filesystem::create_directories(testkit::HostPath(directory)));
    Command(app::kNewCommandId);
    app::CMDIChildFrame* window = app::DocumentWindowList().back();
    StartTyping();
    Type("Kept");
    Command(316);
    // A first save of the text alone, then the broken shape joins it.
    FileCommand(app::kSaveAsCommandId, directory + "\\first.ik4");
    ASSERT_TRUE(g_told.empty()) << g_told.front();
    const std::string saved = Bytes(directory + "\\first.ik4");
    ASSERT_FALSE(saved.empty());
    Layer().InsertSharedInList(nullptr, new CBrokenShape(c.garbage));
    window->Document()->SetModified(1);
    const size_t steps = History().Records().size();

    const std::string second = directory + "\\second.ik4";
    FileCommand(app::kSaveAsCommandId, second);
    Command(279);  // File > Save under the first name
    ASSERT_EQ(g_told.size(), 2u);
    EXPECT_EQ(g_told[0], "Unable to write to file " + Upper(second) + ".\n" + c.second);
    EXPECT_EQ(g_told[1],
              "Unable to write to file " + Upper(directory) + "\\FIRST.IK4.\n" + c.second);
    g_told.clear();
    EXPECT_EQ(DrawingOf(window).FileName(), Upper(directory) + "\\FIRST.IK4");
    EXPECT_TRUE(window->Document()->Modified());
    EXPECT_EQ(History().Records().size(), steps);
    EXPECT_EQ(Symbols(window).GetCount(), 2);
    EXPECT_EQ(FilesIn(directory), std::vector<std::string>{"FIRST.IK4"});
    EXPECT_EQ(Bytes(directory + "\\first.ik4"), saved);
  }
}

}  // namespace
}  // namespace tools
