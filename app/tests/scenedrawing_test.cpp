// Drawings with 3D scenes in the editor: beside the rendering library their scenes open as
// shaded pictures after one warning; without it they stay hidden and are saved as read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/documentwindow.h"
#include "app/globalobjects.h"
#include "app/mainmenu.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/page.h"
#include "document/shapesymbol.h"
#include "foundation/format.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "nativefile/clipboarddrawing.h"
#include "nativefile/drawingfile.h"
#include "nativefile/savedocument.h"
#include "nativefile/scenelibrary.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

using document::CSymbol;
using document::SharedList;

// Opens one drawing that holds two 3D scenes, once with the rendering library in reach and once
// with the profile pointing elsewhere, and checks which symbol classes the scenes become. Message
// boxes are diverted into this list, so a warning is recorded instead of waiting for a click. The
// second test also saves the drawing and compares the symbols of both files in their clipboard
// form.
std::vector<std::string> g_shown;

// Answers OK at once, so that opening goes on. A null text is recorded as an empty string, which
// keeps the number of messages right.
int16_t RecordMessage(const char* text, int16_t, uint16_t, HWND) {
  g_shown.push_back(text ? text : "");
  return IDOK;
}

class SceneDrawingTest : public ::testing::Test {
 protected:
  // The list is cleared and the message box replaced before the program starts, so the counts in
  // the tests include any message shown during the start.
  void SetUp() override {
    testkit::FreshHome();
    StartQuietlyForTests(false);
    g_shown.clear();
    // Starts from the upcalls in force and changes just the message box; the others keep working
    // as they did.
    foundation::Upcalls calls = foundation::GetUpcalls();
    calls.messageBox = &RecordMessage;
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
    foundation::SetMessageModule(AfxGetInstanceHandle());  // as the program's start sets it
    foundation::CreateTaskRegistry(m_registry);
    ConstructGlobalObjects();
    ASSERT_TRUE(StartProgramForTests());
    ASSERT_TRUE(GetMainFrame());
    frame = GetMainFrame()->m_hWnd;
    SettleForTests();
    ASSERT_TRUE(testkit::WriteHostFile(
        testkit::HostPath("C:\\TWOSCENES.IK4"),
        testkit::ReadHostFile(INKSTRA_TEST_DATA + "/scene3d/twoscenes.ik4")));
  }
  // The program stops first, while the recorder is still in place: a message shown during closing
  // is recorded too and does not block the run.
  void TearDown() override {
    StopProgramForTests(frame);
    nativefile::FreeRenderLibrary();
    foundation::SetMessageModule(0);
    foundation::DestroyTaskRegistry(m_registry);
    m_upcalls.reset();
    CWnd::DeleteTempMap();
  }
  // Takes the drawing's first part for its page list without checking, then the first layer of the
  // first page. The reference points into the open drawing and must not be used after its window
  // closes.
  static const SharedList<CSymbol>& Symbols(CMDIChildFrame& window) {
    const auto& pages =
        static_cast<const document::CPageListPart&>(*window.Document()->Drawing()->Parts().at(0));
    return pages.PageAt(0)->LayerAt(0)->Symbols();
  }

  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
  std::unique_ptr<foundation::TaskRegistry> m_registry;
  HWND frame = 0;
};

TEST_F(SceneDrawingTest, BesideTheLibraryTheScenesOpenShadedAfterOneWarning) {
  ASSERT_TRUE(OpenFileByName("C:\\TWOSCENES.IK4"));
  SettleForTests();
  ASSERT_EQ(DocumentWindowList().size(), 1u);
  CMDIChildFrame& window = *DocumentWindowList().front();
  // Two scenes, yet one message: the warning is given for the file, not for each scene.
  ASSERT_EQ(g_shown.size(), 1u);
  EXPECT_NE(g_shown[0].find("3-D symbols in this file will be changed to 2-D symbols"),
            std::string::npos)
      << g_shown[0];
  // Opened untitled, so that saving cannot replace the file that holds the scenes.
  EXPECT_EQ(window.Document()->Drawing()->FileName().find("TWOSCENES"), std::string::npos);
  const SharedList<CSymbol>& symbols = Symbols(window);
  ASSERT_EQ(symbols.GetCount(), 2u);
  for (auto pos = symbols.GetHeadPosition(); pos; pos = SharedList<CSymbol>::Next(pos)) {
    const auto* picture =
        dynamic_cast<const document::CScenePicture*>(SharedList<CSymbol>::GetAt(pos));
    // A fatal check, because the lines below use the pointer.
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->IsShown());
    ASSERT_GE(picture->Children().GetCount(), 2u);
    for (auto c = picture->Children().GetHeadPosition(); c; c = SharedList<CSymbol>::Next(c))
      EXPECT_NE(dynamic_cast<const document::CGroupSymbol*>(SharedList<CSymbol>::GetAt(c)),
                nullptr);
  }
  // The view paints its symbols as a background task: let it run out.
  for (int i = 0; i < 200; ++i) {
    // The number of rounds is fixed and nothing asks whether the task has ended; a drawing that
    // takes longer to paint needs more of them.
    UpdateWindow(window.View().m_hWnd);
    SettleForTests();
  }
  RECT area;
  GetWindowRect(window.View().m_hWnd, &area);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(area),
                                          INKSTRA_TEST_DATA + "/scene3d/twoscenes_editor.png"),
            "");
}

TEST_F(SceneDrawingTest, WithoutTheLibraryTheScenesStayHiddenAndAreSavedAsRead) {
  // Must be written before the file is opened, since opening decides what the scenes turn into.
  ASSERT_TRUE(WritePrivateProfileString("Inkstra 4.1", "DA5Filter", "C:\\NONE", "onx.ini"));
  ASSERT_TRUE(OpenFileByName("C:\\TWOSCENES.IK4"));
  SettleForTests();
  ASSERT_EQ(DocumentWindowList().size(), 1u);
  CMDIChildFrame& window = *DocumentWindowList().front();
  EXPECT_TRUE(g_shown.empty());
  const SharedList<CSymbol>& symbols = Symbols(window);
  ASSERT_EQ(symbols.GetCount(), 2u);
  for (auto pos = symbols.GetHeadPosition(); pos; pos = SharedList<CSymbol>::Next(pos)) {
    const CSymbol* scene = SharedList<CSymbol>::GetAt(pos);
    EXPECT_NE(dynamic_cast<const document::CScenePlaceholder*>(scene), nullptr);
    EXPECT_FALSE(scene->IsShown());
  }
  // Saved while the scenes are placeholders, so what is written has to come from the data they
  // kept.
  ASSERT_TRUE(nativefile::SaveDocumentAs(*window.Document(), "C:\\AGAIN.IK4", nullptr, 0x0200));
  // Read again, the saved drawing holds the scenes as the file held them.
  std::vector<std::string> scenes;
  // Both files take the same way through reader and clipboard writer, so a difference in the
  // blocks comes from the symbols and not from file headers or names.
  for (const char* name : {"C:\\TWOSCENES.IK4", "C:\\AGAIN.IK4"}) {
    document::CDrawing drawing;
    drawing.SetFileName(name);
    ASSERT_EQ(nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, drawing), 1) << name;
    const auto& pages = static_cast<const document::CPageListPart&>(*drawing.Parts().at(0));
    const HGLOBAL block = nativefile::WriteClipboardDrawing(pages.PageAt(0)->LayerAt(0)->Symbols());
    ASSERT_NE(block, HGLOBAL(0));
    const char* bytes = static_cast<const char*>(GlobalLock(block));
    // The length is passed because the block is binary and may hold zero bytes. The string copies
    // the bytes, so the block can be unlocked and freed right after.
    scenes.emplace_back(bytes, GlobalSize(block));
    GlobalUnlock(block);
    GlobalFree(block);
  }
  EXPECT_EQ(scenes[0], scenes[1]);
}

}  // namespace
}  // namespace app
