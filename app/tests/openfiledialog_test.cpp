// The Open dialog's end: a confirmed path is opened in a document window.
#include "app/openfiledialog.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/drawdocument.h"
#include "foundation/upcalls.h"
#include "nativefile/savedocument.h"

namespace app {
namespace {

// One document window already showing C:\DOCS\A.IK4.
class CTestHost : public nativefile::CDocumentHost {
 public:
  // The drawing gets its name before the move, since `drawing` is null once the document has taken
  // it over.
  CTestHost() {
    auto drawing = std::make_unique<document::CDrawing>();
    drawing->SetFileName("C:\\DOCS\\A.IK4");
    window = std::make_unique<document::CDrawDocument>(std::move(drawing));
  }
  std::vector<document::CDrawDocument*> Documents() override { return {window.get()}; }
  void ActivateWindow(document::CDrawDocument& doc) override { activated = &doc; }

  std::unique_ptr<document::CDrawDocument> window;
  // Stays null until a window is brought forward, so it tells whether that happened and for which
  // document.
  document::CDrawDocument* activated = nullptr;
};

std::vector<uint16_t> g_questions;
// Keeps the style, which shows the buttons and the icon that were asked for.
int16_t AnswerNo(const char*, int16_t, uint16_t style, HWND) {
  g_questions.push_back(style);
  return IDNO;
}

class OpenFileDialogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    g_questions.clear();
    nativefile::SetDocumentHost(&m_host);
    foundation::Upcalls calls;
    calls.messageBox = &AnswerNo;
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
  }
  // The host is a member that ends with the fixture, so the shared pointer to it must be cleared.
  // The recent file list is shared too and would carry over into the next test.
  void TearDown() override {
    m_upcalls.reset();
    nativefile::SetDocumentHost(nullptr);
    nativefile::RecentFileList().clear();
  }

  CTestHost m_host;
  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
};

TEST_F(OpenFileDialogTest, OkOpensTheChosenPathAskingAboutAWindowThatShowsIt) {
  COpenFileDialog dialog;
  EXPECT_EQ(dialog.GetTemplateId(), 115);
  // Written in lower case while the window shows C:\DOCS\A.IK4: the two must count as one file.
  dialog.SetChosenPath("c:\\docs\\a.ik4");
  // Asked whether to open it again; No brings its window forward, which counts as opened.
  EXPECT_EQ(dialog.OnDialogEnded(IDOK), 1);
  ASSERT_EQ(g_questions.size(), 1u);
  EXPECT_EQ(g_questions[0], MB_YESNOCANCEL | MB_ICONQUESTION);
  EXPECT_EQ(m_host.activated, m_host.window.get());
}

TEST_F(OpenFileDialogTest, OtherEndsAndAMissingFileOpenNothing) {
  COpenFileDialog dialog;
  dialog.SetChosenPath("C:\\DOCS\\A.IK4");
  // The path is one the window already shows, so a Cancel treated as OK would have asked the
  // question.
  EXPECT_EQ(dialog.OnDialogEnded(IDCANCEL), 0);
  EXPECT_TRUE(g_questions.empty());
  dialog.SetChosenPath("C:\\DOCS\\MISSING.IK4");
  EXPECT_EQ(dialog.OnDialogEnded(IDOK), 0);
  // An empty path, like a missing file, gives 0 even when the dialog ends with OK.
  dialog.SetChosenPath("");
  EXPECT_EQ(dialog.OnDialogEnded(IDOK), 0);
  EXPECT_EQ(m_host.activated, nullptr);
}

}  // namespace
}  // namespace app
