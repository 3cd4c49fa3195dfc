// A drawing of the older format chosen in the Open dialog opens in a window as pages and
// layers of symbols, its texts the program's own, and saves in the current format.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/globalobjects.h"
#include "app/mainmenu.h"
#include "app/openfiledialog.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "document/drawdocument.h"
#include "document/metafilesymbol.h"
#include "document/page.h"
#include "document/textsymbol.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "nativefile/drawingfile.h"
#include "nativefile/savedocument.h"
#include "platform/testkit/testkit.h"
#include "text/textblock.h"

namespace app {
namespace {

int16_t AnswerOk(const char*, int16_t, uint16_t, HWND) {
  return IDOK;
}

class OlderDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    StartQuietlyForTests(false);
    foundation::Upcalls calls = foundation::GetUpcalls();
    calls.messageBox = &AnswerOk;
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
    foundation::SetMessageModule(AfxGetInstanceHandle());
    foundation::CreateTaskRegistry(m_registry);
    ConstructGlobalObjects();
    ASSERT_TRUE(StartProgramForTests());
    ASSERT_TRUE(GetMainFrame());
    frame = GetMainFrame()->m_hWnd;
    SettleForTests();
  }
  void TearDown() override {
    StopProgramForTests(frame);
    foundation::SetMessageModule(0);
    foundation::DestroyTaskRegistry(m_registry);
    m_upcalls.reset();
    CWnd::DeleteTempMap();
  }

  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
  std::unique_ptr<foundation::TaskRegistry> m_registry;
  HWND frame = 0;
};

TEST_F(OlderDrawingTest, OpenedFromTheOpenDialogItShowsItsSymbolsAndSaves) {
  for (const char* name : {"group2", "text5"}) {
    SCOPED_TRACE(name);
    const std::string dos = std::string("C:\\") + name + ".DRW";
    ASSERT_TRUE(testkit::WriteHostFile(
        testkit::HostPath(dos),
        testkit::ReadHostFile(std::string(INKSTRA_TEST_DATA "/nativefile/older/") + name +
                              ".drw")));
    COpenFileDialog* dialog = GetOpenFileDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->SetChosenPath(dos);
    ASSERT_EQ(dialog->OnDialogEnded(IDOK), 1);
    SettleForTests();
    document::CDrawDocument* doc = nativefile::GetDocumentHost().ActiveDocument();
    ASSERT_NE(doc, nullptr);
    const document::CPageListPart* pages =
        document::FindPageList(*doc->Drawing(), document::PAGELIST_PAGES);
    ASSERT_NE(pages, nullptr);
    ASSERT_EQ(pages->PageCount(), 1u);
    const auto& symbols = pages->PageAt(0)->LayerAt(0)->Symbols();
    ASSERT_EQ(symbols.GetCount(), 1u);
    const document::CSymbol* symbol = symbols.GetAt(symbols.GetHeadPosition());
    if (std::string(name) == "group2") {
      const auto* group = dynamic_cast<const document::CMetafileSymbol*>(symbol);
      ASSERT_NE(group, nullptr);
      EXPECT_EQ(group->Children().GetCount(), 2u);
    } else {
      // The text is the text layer's, named as the file named it.
      const auto* text = dynamic_cast<const document::CTextSymbol*>(symbol);
      ASSERT_NE(text, nullptr);
      EXPECT_NE(text::AsTextBlock(text->Block()), nullptr);
      std::string property;
      EXPECT_TRUE(symbol->Props().GetPropertyText(5, property));
      EXPECT_EQ(property, "Caption");
    }
    // Saved in the current format, it reads back with its symbol.
    ASSERT_EQ(nativefile::WriteDrawingFileAs(*doc->Drawing(), "C:\\RESAVED.IK4", 0), 1);
    document::CDrawing back;
    back.SetFileName("C:\\RESAVED.IK4");
    ASSERT_EQ(nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, back), 1);
    const document::CPageListPart* read = document::FindPageList(back, document::PAGELIST_PAGES);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->PageAt(0)->LayerAt(0)->Symbols().GetCount(), 1u);
  }
}

}  // namespace
}  // namespace app
