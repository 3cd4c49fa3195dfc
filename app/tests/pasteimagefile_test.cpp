// Edit > Paste of the files another program copied (a file manager's Copy, or a path copied
// as text): the first image among them comes in as a bitmap symbol through the bitmap
// translators File > Import reads with, as one step that Undo takes back; a name that gives
// no image says so and pastes nothing.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/importexportdialogs.h"
#include "app/tests/programstart.h"
#include "document/bitmapsymbol.h"
#include "document/page.h"
#include "document/selection.h"
#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "platform/testkit/testkit.h"
#include "translate/translatorlist.h"

namespace app {
namespace {

std::vector<std::string>& Shown() {
  static std::vector<std::string> shown;
  return shown;
}

class PasteImageFileTest : public NewDrawingTest {
 protected:
  void SetUp() override {
    NewDrawingTest::SetUp();
    if (HasFatalFailure()) return;
    foundation::SetMessageModule(AfxGetInstanceHandle());  // as the program's start sets it
    Shown().clear();
    m_calls = foundation::GetUpcalls();
    m_calls.messageBox = [](const char* text, int16_t, uint16_t, HWND) -> int16_t {
      Shown().push_back(text ? text : "");
      return IDOK;
    };
    m_scoped = std::make_unique<foundation::CScopedUpcalls>(m_calls);
    ASSERT_EQ(std::system(("convert -size 48x24 xc:blue -units PixelsPerInch -density 96 PNG:" +
                           testkit::DriveC("LEAF.png"))
                              .c_str()),
              0);
    testkit::WriteHostFile(testkit::DriveC("NOTES.TXT"), "words");
    testkit::WriteHostFile(testkit::DriveC("BROKEN.PNG"), "not a picture");
  }
  void TearDown() override {
    if (OpenClipboard(0)) {
      EmptyClipboard();
      CloseClipboard();
    }
    m_scoped.reset();
    foundation::SetMessageModule(0);
    // The translator list the paste built is the test program's for every later program run:
    // the next one builds its own.
    translate::ClearTranslatorList(AppTranslationSettings());
    NewDrawingTest::TearDown();
  }
  // The names as another program's clipboard gives them, with the same names as text when
  // asked.
  static void PutNames(const std::vector<std::string>& names, bool asText = false) {
    std::string block, text;
    for (const std::string& n : names) {
      block += n + std::string(1, '\0');
      text += n;
    }
    block.push_back('\0');
    ASSERT_TRUE(OpenClipboard(0));
    EmptyClipboard();
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(block.size()));
    std::memcpy(GlobalLock(h), block.data(), block.size());
    GlobalUnlock(h);
    SetClipboardData(RegisterClipboardFormat("FileName"), h);
    if (asText) {
      HGLOBAL t = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(text.size() + 1));
      std::memcpy(GlobalLock(t), text.c_str(), text.size() + 1);
      GlobalUnlock(t);
      SetClipboardData(CF_TEXT, t);
    }
    CloseClipboard();
  }
  void Command(uint16_t id) {
    SendMessage(frame, WM_COMMAND, id, 0);
    PumpThroughTheApplicationForTests();
  }
  std::vector<const document::CSymbol*> Symbols() const {
    std::vector<const document::CSymbol*> out;
    const document::SymbolList& list = view->Page()->LayerAt(0)->Symbols();
    for (auto* n = list.GetHeadPosition(); n; n = document::SymbolList::Next(n))
      out.push_back(document::SymbolList::GetAt(n));
    return out;
  }
  std::string UndoText() const {
    char text[64] = {};
    GetMenuString(GetMenu(frame), EDIT_UNDO, text, sizeof text, MF_BYCOMMAND);
    return text;
  }

  foundation::Upcalls m_calls;
  std::unique_ptr<foundation::CScopedUpcalls> m_scoped;
};

TEST_F(PasteImageFileTest, TheFirstImageAmongTheCopiedFilesPastesAsABitmapThatUndoTakesBack) {
  PutNames({"C:\\NOTES.TXT", "C:\\NONE.PNG", "C:\\LEAF.png"});
  Command(EDIT_PASTE);
  const std::vector<const document::CSymbol*> pasted = Symbols();
  ASSERT_EQ(pasted.size(), 1u);
  ASSERT_EQ(pasted[0]->Type(), document::SYMTYPE_BITMAP);
  const auto* bitmap = static_cast<const document::CBitmapSymbol*>(pasted[0]);
  EXPECT_EQ(bitmap->SourceRect(), (geometry::BoundsL{0, 0, 47, 23}));
  // At the size File > Import gives the file: half an inch across at its 96 dots per inch.
  EXPECT_EQ(bitmap->DestinationRect().right - bitmap->DestinationRect().left, 48 * 25400 / 96);
  EXPECT_TRUE(view->selection.IsSelected(pasted[0]));
  EXPECT_TRUE(Shown().empty()) << Shown().front();
  EXPECT_EQ(UndoText(), "&Undo Paste\tCtrl+Z");
  Command(EDIT_UNDO);
  EXPECT_TRUE(Symbols().empty());
  // A second paste of the same names gives a second bitmap.
  Command(EDIT_PASTE);
  Command(EDIT_PASTE);
  EXPECT_EQ(Symbols().size(), 2u);
}

TEST_F(PasteImageFileTest, ANameThatGivesNoImageSaysSoAndPastesNothing) {
  const struct {
    std::vector<std::string> names;
    bool asText;
    const char* message;  // a part of the one message shown; none for the text pasted instead
    int type;             // the symbol pasted, -1 for none
  } cases[] = {
      {{"C:\\NOTES.TXT"}, false, "C:\\NOTES.TXT is not an image file that can be pasted.", -1},
      {{"C:\\NONE.PNG"}, false, "C:\\NONE.PNG is not an image file that can be pasted.", -1},
      {{"C:\\BROKEN.PNG"}, false, "BROKEN.PNG", -1},  // the bitmap library's own message
      {{"C:\\BROKEN.PNG"}, true, "BROKEN.PNG", -1},
      // A path copied as text that names no image pastes as the text it is.
      {{"C:\\NOTES.TXT"}, true, nullptr, document::SYMTYPE_TEXT},
  };
  for (const auto& c : cases) {
    Shown().clear();
    PutNames(c.names, c.asText);
    Command(EDIT_PASTE);
    const std::vector<const document::CSymbol*> pasted = Symbols();
    if (c.type < 0) {
      EXPECT_TRUE(pasted.empty()) << c.names[0];
      ASSERT_EQ(Shown().size(), 1u) << c.names[0] << ": " << Shown()[0] << " / " << Shown().back();
      EXPECT_NE(Shown()[0].find(c.message), std::string::npos) << Shown()[0];
    } else {
      ASSERT_EQ(pasted.size(), 1u) << c.names[0];
      EXPECT_EQ(pasted[0]->Type(), c.type);
      EXPECT_TRUE(Shown().empty());
      Command(EDIT_UNDO);
    }
  }
}

}  // namespace
}  // namespace app
