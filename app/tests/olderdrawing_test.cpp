// A drawing of the older format chosen in the Open dialog opens in a window as pages and
// layers of symbols, its texts the program's own, and saves in the current format.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/globalobjects.h"
#include "app/mainframe.h"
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
#include "nativefile/streamerrors.h"
#include "platform/testkit/testkit.h"
#include "text/textblock.h"

namespace app {
namespace {

// Opens older-format files in the started program and checks both the documents that result and
// the files on disk. Each test copies test data to the C: drive, sets that path in the Open
// dialog's object, ends the dialog with IDOK and takes the active document from the document host.
// The fixture routes message boxes to Answer, which keeps each text in g_asked and returns
// g_answer. A test therefore sets g_answer before a step that may ask, and reads g_asked after it.
int16_t g_answer = IDOK;
std::vector<std::string> g_asked;

// A null text is kept as an empty string, since a std::string can't be built from a null pointer.
// The entry is still added, so the size of g_asked is the number of boxes shown.
int16_t Answer(const char* text, int16_t, uint16_t, HWND) {
  g_asked.push_back(text ? text : "");
  return g_answer;
}

class OlderDrawingTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    StartQuietlyForTests(false);
    // Starts from the calls in force and replaces the message box alone, so the other calls stay
    // as they were.
    foundation::Upcalls calls = foundation::GetUpcalls();
    calls.messageBox = &Answer;
    g_answer = IDOK;
    g_asked.clear();
    // Made before the program starts, so a box shown during start-up is answered by Answer as
    // well.
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
    foundation::SetMessageModule(AfxGetInstanceHandle());
    foundation::CreateTaskRegistry(m_registry);
    ConstructGlobalObjects();
    ASSERT_TRUE(StartProgramForTests());
    ASSERT_TRUE(GetMainFrame());
    frame = GetMainFrame()->m_hWnd;
    SettleForTests();
  }
  // The program stops first, while Answer still takes its boxes and the task registry still
  // exists. The replaced calls are given back after both are done with.
  void TearDown() override {
    StopProgramForTests(frame);
    foundation::SetMessageModule(0);
    foundation::DestroyTaskRegistry(m_registry);
    m_upcalls.reset();
    CWnd::DeleteTempMap();
  }

  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
  std::unique_ptr<foundation::TaskRegistry> m_registry;
  // Stays 0 when an assertion ends SetUp early. TearDown runs even then and passes this value on.
  HWND frame = 0;
};

TEST_F(OlderDrawingTest, OpenedFromTheOpenDialogItShowsItsSymbolsAndSaves) {
  for (const char* name : {"group2", "text5"}) {
    SCOPED_TRACE(name);
    const std::string dos = std::string("C:\\") + name + ".DRW";
    // The program opens a copy on the test's C: drive, so the test data itself is never the open
    // file.
    ASSERT_TRUE(testkit::WriteHostFile(
        testkit::HostPath(dos),
        testkit::ReadHostFile(std::string(INKSTRA_TEST_DATA + "/nativefile/older/") + name +
                              ".drw")));
    COpenFileDialog* dialog = GetOpenFileDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->SetChosenPath(dos);
    // Ending the dialog object with IDOK takes the place of a user's choice; no dialog is shown.
    // The answer 1 means the path was opened.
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
    // The head position names a symbol only because the count was asserted to be 1 just before.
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
    // Read into a new drawing that knows only the file name, so a symbol found in it came from the
    // file and not from the open document.
    document::CDrawing back;
    back.SetFileName("C:\\RESAVED.IK4");
    ASSERT_EQ(nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, back), 1);
    const document::CPageListPart* read = document::FindPageList(back, document::PAGELIST_PAGES);
    ASSERT_NE(read, nullptr);
    EXPECT_EQ(read->PageAt(0)->LayerAt(0)->Symbols().GetCount(), 1u);
  }
}

// Saving an older drawing never writes over the older file: its window is named as a
// drawing of the current format, and a file of that name already there is replaced only when
// the user says so, as Save As asks.
TEST_F(OlderDrawingTest, SavingItKeepsTheOlderFileAndAsksBeforeReplacingAnother) {
  // Kept in memory so that each case starts from the same bytes and can compare the older file
  // with them after the save.
  const std::string older =
      testkit::ReadHostFile(std::string(INKSTRA_TEST_DATA + "/nativefile/older/group2.drw"));
  const struct {
    const char* name;
    // Also gives the number of questions expected: one when the target exists, none when it
    // doesn't.
    bool targetThere;
    int16_t answer;
    bool written;
  } cases[] = {
      {"no file of the new name", false, IDOK, true},
      {"a file of the new name, replaced", true, IDOK, true},
      {"a file of the new name, kept", true, IDCANCEL, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(testkit::WriteHostFile(testkit::HostPath("C:\\GROUP2.DRW"), older));
    // Takes away what the case before left on the same drive. Removing a file that isn't there is
    // no error, so the first case passes here too.
    std::filesystem::remove(testkit::HostPath("C:\\GROUP2.IK4"));
    if (c.targetThere) {
      ASSERT_TRUE(testkit::WriteHostFile(testkit::HostPath("C:\\GROUP2.IK4"), "keep me"));
    }
    COpenFileDialog* dialog = GetOpenFileDialog();
    ASSERT_NE(dialog, nullptr);
    dialog->SetChosenPath("C:\\GROUP2.DRW");
    ASSERT_EQ(dialog->OnDialogEnded(IDOK), 1);
    SettleForTests();
    document::CDrawDocument* doc = nativefile::GetDocumentHost().ActiveDocument();
    ASSERT_NE(doc, nullptr);
    // Emptied after the opening, so the count checked below covers the save command alone.
    g_asked.clear();
    g_answer = c.answer;
    SendMessage(frame, WM_COMMAND, 279, 0);
    SettleForTests();
    g_answer = IDOK;
    EXPECT_TRUE(testkit::ReadHostFile(testkit::HostPath("C:\\GROUP2.DRW")) == older);
    EXPECT_EQ(g_asked.size(), c.targetThere ? 1u : 0u);
    const std::string target = testkit::ReadHostFile(testkit::HostPath("C:\\GROUP2.IK4"));
    if (c.written) {
      document::CDrawing back;
      back.SetFileName("C:\\GROUP2.IK4");
      // A successful read is the proof for both written cases: a new file was made, or "keep me"
      // gave way to a drawing.
      EXPECT_EQ(nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, back), 1);
    } else {
      EXPECT_EQ(target, c.targetThere ? "keep me" : "");
    }
    // A question raised by the closing is answered No. With the windows gone, the next case opens
    // C:\GROUP2.DRW afresh.
    g_answer = IDNO;
    (void)CloseAllDocumentWindows(*GetMainFrame());
    SettleForTests();
    g_answer = IDOK;
  }
}

}  // namespace
}  // namespace app
