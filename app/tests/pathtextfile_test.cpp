// Text set along a path in the running program: a drawing holding text along a circle is
// saved, opened again through File > Open's own call and shown along its circle in the
// drawing window.
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "app/documentwindow.h"
#include "app/globalobjects.h"
#include "app/mainmenu.h"
#include "app/tests/programstart.h"
#include "document/ellipseshape.h"
#include "document/page.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "nativefile/drawingfile.h"
#include "platform/testkit/testkit.h"
#include "text/pathsettings.h"
#include "text/textblock.h"
#include "text/textsymbolstream.h"
#include "textengine/paragraph.h"

namespace app {
namespace {

// Answers OK without showing anything, since a real message box would wait for a user and hold up
// the test.
int16_t QuietMessage(const char*, int16_t, uint16_t, HWND) {
  return IDOK;
}

// Starts and stops the program itself instead of using the shared fixture, because its message box
// must be in place before the global objects are built.
class PathTextFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    StartQuietlyForTests(false);
    // Takes the present upcalls and replaces just one, so the others keep working; the scoped
    // object puts the former set back when it is reset.
    foundation::Upcalls calls = foundation::GetUpcalls();
    calls.messageBox = &QuietMessage;
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
    // The order matters: the task registry first, then the global objects, then the program.
    // TearDown stops the program before it destroys the registry.
    foundation::CreateTaskRegistry(m_registry);
    ConstructGlobalObjects();
    ASSERT_TRUE(StartProgramForTests());
    ASSERT_TRUE(GetMainFrame());
    // The handle is kept because TearDown has to name the window to StopProgramForTests.
    m_frame = GetMainFrame()->m_hWnd;
    SettleForTests();
  }
  void TearDown() override {
    StopProgramForTests(m_frame);
    foundation::DestroyTaskRegistry(m_registry);
    m_upcalls.reset();
    CWnd::DeleteTempMap();
  }
  // The pixels of the window's client area that are not white.
  static int InkedPixels(HWND window) {
    // A client rectangle starts at (0, 0), so its right and bottom are the width and height. Added
    // to the corner in screen coordinates they give the area to read.
    RECT r;
    GetClientRect(window, &r);
    POINT corner{0, 0};
    ClientToScreen(window, &corner);
    const platform::RgbImage image = testkit::ScreenArea(
        RECT{corner.x, corner.y, int16_t(corner.x + r.right), int16_t(corner.y + r.bottom)});
    int inked = 0;
    // The mask drops the top byte, so only the colour decides; each pixel that is not white adds
    // one.
    for (uint32_t p : image.pixels) inked += (p & 0xFFFFFF) != 0xFFFFFF;
    return inked;
  }

  HWND m_frame = 0;
  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

TEST_F(PathTextFileTest, TextAlongACircleOpensAlongItsCircle) {
  const std::string name = "C:\\PATHTEXT.IK4";
  {
    // The inner block keeps the first window and its drawing out of reach once the window is
    // closed; what follows can use only what was read from the file.
    CMDIChildFrame* w = OpenDocumentWindow("scratch", nullptr, false);
    ASSERT_NE(w, nullptr);
    document::CDrawing& drawing = *w->Document()->Drawing();
    DrawingParts parts;
    ASSERT_TRUE(FindDrawingParts(drawing, parts));
    graphics::FontRecord font{};
    font.height = 2400;
    std::strcpy(font.faceName, "Liberation Sans");
    textengine::ParagraphRecord paragraph;
    textengine::InitParagraphRecord(paragraph);
    // Only the text, the font and the paragraph are given; the arguments passed as null stay
    // unset.
    foundation::SharedRef<text::CTextBlock> block(foundation::TryNewShared<text::CTextBlock>(
        "Along a circle", &font, nullptr, nullptr, nullptr, &paragraph, nullptr, nullptr, nullptr,
        false));
    ASSERT_TRUE(block);
    // The box is 40000 units both ways, which makes the ellipse a circle.
    foundation::SharedRef<document::CShape> circle(
        new document::CEllipseShape({20000, 20000, 60000, 60000}));
    // Lays the text along the circle by writing the path into the block's own record. The circle
    // is not inserted in the layer, so the text must carry its path through the file by itself.
    ASSERT_TRUE(text::AttachTextToPath(block->Layout(), *circle, text::PATHSTART_FIRST, 0, 0, 0, 0,
                                       0, block.Mutable()->Record()));
    ASSERT_TRUE(parts.layer->Symbols().InsertSharedInList(
        nullptr, foundation::TryNewShared<text::CStoredTextSymbol>(block.Mutable())));
    // The name is set on the drawing first, because the write call is given no file name.
    drawing.SetFileName(name);
    ASSERT_TRUE(nativefile::WriteDrawingFile(drawing, 0, nullptr, 0));
    // Clears the changed mark so that Close finds nothing left to save.
    w->Document()->SetModified(0);
    w->Close(0);
    SettleForTests();
  }
  ASSERT_TRUE(OpenFileByName(name));
  SettleForTests();
  ASSERT_EQ(DocumentWindowList().size(), 1u);
  CMDIChildFrame& window = *DocumentWindowList().front();
  DrawingParts parts;
  ASSERT_TRUE(FindDrawingParts(*window.Document()->Drawing(), parts));
  // One symbol and no more: the text came back, and no separate circle with it.
  ASSERT_EQ(parts.layer->Symbols().GetCount(), 1u);
  // The repaint has to come before the record is examined, since drawing the text is what lays it
  // out along the path.
  InvalidateRect(window.View().m_hWnd, nullptr, TRUE);
  SettleForTests();
  const text::CTextBlock* read = text::AsTextBlock(
      document::GetSymbolTextBlock(parts.layer->Symbols().FindIndex(0)->data.Get()));
  ASSERT_NE(read, nullptr);
  fprintf(stderr, "DBG stored %d plain %d text '%s' flow %d\n", read->Stored() != nullptr,
          read->Record().plain, read->Record().text.c_str(),
          read->Record().flowShape.Get() != nullptr);
  // Drawn in the window, the text was laid out along its circle again.
  EXPECT_TRUE(text::IsPathText(&read->Record()));
  // The exact count catches a path that came back with points lost or added, which the check above
  // would let pass.
  EXPECT_EQ(read->Record().pathPoints.size(), 14u);
  // A low bound that tells a drawn view from a blank one; it does not judge where the text stands.
  EXPECT_GT(InkedPixels(window.View().m_hWnd), 50);
}

}  // namespace
}  // namespace app
