// The small dialogs in the running program: the File Status panel around a file's read and
// write, an information page with and without its text, the progress dialog's Cancel and an
// alignment picker's click.
#include "ui/printing/smalldialogs.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "document/selection.h"
#include "document/textsymbol.h"
#include "document/viewrecord.h"
#include "nativefile/savedocument.h"
#include "ui/printing/printstatus.h"
#include "ui/printing/tests/uifixture.h"

namespace printing::uitest {
namespace {

// Drives the small windows of printing with messages and clicks, and reads their controls back. A
// modeless window is executed, pumped and inspected in line; a modal one doesn't return from
// HandleEvent until it is closed, so a CModalLook has to be set up beforehand to read the controls
// and click a button from inside the run. The picker tests also take the command posted to the
// main window out of the queue. The last test feeds the pickers minimal text blocks to see which
// alignments they offer.
class SmallDialogsTest : public PrintWindowsTest {
 protected:
  static int16_t Gauge(HWND panel) {
    return int16_t(SendMessage(GetDlgItem(panel, STATUSITEM_GAUGE), WM_USER + 530, 0, 0));
  }
};

TEST_F(SmallDialogsTest, ExecutingTheFileStatusTwiceClosesIt) {
  CFileStatusPanel& panel = *GetFileStatusPanel();
  EXPECT_EQ(panel.HandleEvent(kFileStatusTemplate, framework::EVT_EXECUTE, nullptr, nullptr), 1);
  ASSERT_TRUE(panel.m_hWnd);
  EXPECT_TRUE(IsChild(main, panel.m_hWnd));
  EXPECT_EQ(ItemText(panel.m_hWnd, STATUSITEM_LABEL), "File Status:  ");
  EXPECT_EQ(ItemText(panel.m_hWnd, STATUSITEM_TEXT), "Opening...");
  EXPECT_EQ(panel.HandleEvent(kFileStatusTemplate, framework::EVT_EXECUTE, nullptr, nullptr), 1);
  EXPECT_EQ(panel.m_hWnd, HWND(0));
}

TEST_F(SmallDialogsTest, ReadingAndWritingADrawingFileShowTheirProgressInTheFileStatus) {
  CFileStatusPanel& panel = *GetFileStatusPanel();
  // The gauge is a share of the file's size, so the file must exist with a known length before the
  // progress begins.
  testkit::WriteHostFile(testkit::DriveC("BIG.IK4"), std::string(100000, 'x'));
  nativefile::BeginOpenProgress("C:\\BIG.IK4");
  ASSERT_TRUE(panel.m_hWnd);
  EXPECT_EQ(ItemText(panel.m_hWnd, STATUSITEM_TEXT), "Opening C:\\BIG.IK4.");
  EXPECT_EQ(Gauge(panel.m_hWnd), 0);
  // 20480 of 100000 bytes is 20.48 per cent, which the gauge shows as 20.
  nativefile::ReadProgress(20480);
  EXPECT_EQ(Gauge(panel.m_hWnd), 20);
  nativefile::EndOpenProgress();
  EXPECT_EQ(panel.m_hWnd, HWND(0));

  document::CDrawing drawing;
  drawing.SetFileName("C:\\SAVED.IK4");
  nativefile::BeginSaveProgress(drawing);
  ASSERT_TRUE(panel.m_hWnd);
  EXPECT_EQ(ItemText(panel.m_hWnd, STATUSITEM_TEXT), "Saving C:\\SAVED.IK4.");
  nativefile::EndSaveProgress();
  EXPECT_EQ(panel.m_hWnd, HWND(0));
}

TEST_F(SmallDialogsTest, AnInformationPageShowsItsTextOrBlankWithoutOne) {
  CInfoPageDialog& page = *GetInfoPageDialog();
  const struct {
    uint16_t id;
    bool blank;
  } cases[] = {{4321, true}, {101, false}};
  for (const auto& c : cases) {
    std::string shown;
    CModalLook look([&] { return page.m_hWnd; },
                    [&](HWND dialog) {
                      shown = ItemText(dialog, 201);
                      // Clicking OK ends the modal run, and so lets HandleEvent below return.
                      testkit::ClickClient(GetDlgItem(dialog, IDOK), 10, 8);
                    });
    EXPECT_EQ(page.HandleEvent(c.id, framework::EVT_EXECUTE, nullptr, nullptr), 1) << c.id;
    EXPECT_TRUE(look.Looked());
    EXPECT_EQ(page.PageId(), c.id);
    if (c.blank) {
      EXPECT_EQ(shown, "-blank-");
    } else {
      EXPECT_EQ(shown, LoadTextData(AfxGetInstanceHandle(), c.id));
      EXPECT_NE(shown, "");
    }
  }
}

TEST_F(SmallDialogsTest, TheProgressDialogsCancelSetsTheRequestOnceAndCloses) {
  CProgressDialog dialog(77);
  EXPECT_EQ(dialog.Value(), 77u);
  EXPECT_EQ(dialog.HandleEvent(kProgressTemplate, framework::EVT_EXECUTE, nullptr, nullptr), 1);
  ASSERT_TRUE(dialog.m_hWnd);
  // Executed again while open: brought to the top, nothing more.
  EXPECT_EQ(dialog.HandleEvent(kProgressTemplate, framework::EVT_EXECUTE, nullptr, nullptr), 0);
  testkit::PumpMessages();
  CancelRequestFlag() = 0;
  int sets = 0;
  testkit::ClickClient(GetDlgItem(dialog.m_hWnd, IDCANCEL), 10, 8);
  // Clears the flag each time it is seen set, so a second request would be counted as well. The
  // loop ends when the window closes or after 50 rounds, which keeps a dialog that stays open from
  // hanging the test.
  for (int i = 0; i < 50 && dialog.m_hWnd; ++i) {
    testkit::PumpMessages(1);
    if (CancelRequestFlag()) {
      ++sets;
      CancelRequestFlag() = 0;
    }
  }
  EXPECT_EQ(sets, 1);
  EXPECT_EQ(dialog.m_hWnd, HWND(0));
}

TEST_F(SmallDialogsTest, APickersClickEndsItAndSendsItsAlignmentToTheMainWindow) {
  CAlignPicker& picker = *GetAlignPicker(false);
  CModalLook look([&] { return picker.m_hWnd; },
                  [](HWND dialog) { testkit::ClickClient(GetDlgItem(dialog, 8450), 10, 8); });
  EXPECT_EQ(picker.HandleEvent(8450, framework::EVT_EXECUTE, nullptr, nullptr), 1);
  EXPECT_TRUE(look.Looked());
  EXPECT_EQ(picker.m_hWnd, HWND(0));
  MSG msg;
  // The command waits in the main window's queue because it was posted; a sent one would have gone
  // straight to the window procedure and not be found here.
  ASSERT_TRUE(PeekMessage(&msg, main, WM_COMMAND, WM_COMMAND, PM_REMOVE));
  EXPECT_EQ(msg.wParam, 8450u);
}

// A text of one kind: in a frame of its own (of a set width or growing with its lines),
// flowed in a shape, or along a path.
enum class TextKind { kGrowingFrame, kWideFrame, kShape, kPath };

// A text block that draws nothing and answers the layout questions from its kind alone. A shape is
// flowed and of bounded width, a path is flowed and path text, a wide frame is bounded but not
// flowed, and a growing frame is neither.
class CKindBlock : public document::CTextBlock {
 public:
  explicit CKindBlock(TextKind kind) : m_kind(kind) {}
  [[nodiscard]] foundation::CSharedObject* Clone() const override { return new CKindBlock(*this); }
  int16_t Draw(graphics::CRenderContext&, uint32_t) const override { return 1; }
  void CalcBounds(graphics::CRenderContext&, geometry::BoundsL& out, int16_t,
                  uint32_t) const override {
    out = {0, 0, 10, 10};
  }
  bool HasLayout() const override { return true; }
  bool IsFlowed() const override { return m_kind == TextKind::kShape || m_kind == TextKind::kPath; }
  bool IsPathText() const override { return m_kind == TextKind::kPath; }
  bool HasBoundedWidth() const override {
    return m_kind == TextKind::kWideFrame || m_kind == TextKind::kShape;
  }
  int16_t DrawLayoutFrame(graphics::CRenderContext&) const override { return 1; }

 private:
  TextKind m_kind;
};

TEST_F(SmallDialogsTest, ThePickersEnableJustifyByTheKindsOfTheSelectedTexts) {
  using K = TextKind;
  // Across, justifying is expected where some text has a bounded width; down, where some text
  // stands in a frame of its own. A path text counts for neither, so path and shape expects the
  // same as shape alone: across yes, down no. With nothing selected both are offered.
  const struct Case {
    const char* what;
    std::vector<TextKind> selected;
    bool horizontal, vertical;
  } cases[] = {
      {"nothing selected", {}, true, true},
      {"frame growing with its lines", {K::kGrowingFrame}, false, true},
      {"frame of a set width", {K::kWideFrame}, true, true},
      {"text in a shape", {K::kShape}, true, false},
      {"text along a path", {K::kPath}, false, false},
      {"path and growing frame", {K::kPath, K::kGrowingFrame}, false, true},
      {"path and shape", {K::kPath, K::kShape}, true, false},
  };
  for (const Case& c : cases) {
    document::CViewRecord view;
    document::SymbolList list;
    for (TextKind kind : c.selected) {
      foundation::SharedRef<document::CSymbol> held(
          new document::CTextSymbol(new CKindBlock(kind)));
      view.selection.SelectNode(0, list, list.InsertSharedInList(nullptr, held.Get()));
    }
    view.selection.Commit();
    // For the empty case there is no active view at all, rather than a view with an empty
    // selection.
    document::SetActiveView(c.selected.empty() ? nullptr : &view);
    for (bool vertical : {false, true}) {
      CAlignPicker& picker = *GetAlignPicker(vertical);
      std::vector<bool> enabled;
      const uint16_t first = vertical ? 8704 : 8448;
      CModalLook look(
          [&] { return picker.m_hWnd; },
          [&](HWND dialog) {
            for (uint16_t id : vertical ? std::vector<uint16_t>{8704, 8705, 8706, 8707}
                                        : std::vector<uint16_t>{8448, 8449, 8450, 8451, 8452})
              enabled.push_back(IsWindowEnabled(GetDlgItem(dialog, id)) != FALSE);
            // The first button is expected to be enabled in each case, so clicking it can close
            // the picker whatever the selection.
            testkit::ClickClient(GetDlgItem(dialog, first), 10, 8);
          });
      EXPECT_EQ(picker.HandleEvent(first, framework::EVT_EXECUTE, nullptr, nullptr), 1);
      ASSERT_TRUE(look.Looked()) << c.what;
      // Across there are five buttons and the last two follow the horizontal rule; down there are
      // four and just the last follows the vertical one.
      const std::vector<bool> expected =
          vertical ? std::vector<bool>{true, true, true, c.vertical}
                   : std::vector<bool>{true, true, true, c.horizontal, c.horizontal};
      EXPECT_EQ(enabled, expected) << c.what << (vertical ? " down" : " across");
      MSG msg;
      while (PeekMessage(&msg, main, WM_COMMAND, WM_COMMAND, PM_REMOVE)) {
      }
    }
    // The view is a local of this round, so the program must stop pointing at it before it is
    // destroyed.
    document::SetActiveView(nullptr);
    view.selection.Clear();
  }
}

}  // namespace
}  // namespace printing::uitest
