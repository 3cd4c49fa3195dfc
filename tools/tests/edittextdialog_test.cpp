// The Edit Text dialog in the running program: Shift with a click of the Text tool on a text
// opens it over the text; OK puts what was typed into the text, Cancel leaves it.
#include "tools/edittextdialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/commandmaps.h"
#include "app/editcommands.h"
#include "app/mainframe.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "document/textsymbol.h"
#include "document/undohistory.h"
#include "foundation/upcalls.h"
#include "platform/testkit/testkit.h"
#include "printing/backgroundtask.h"
#include "quilmar.h"
#include "text/editselection.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "text/texteditor.h"
#include "textengine/textlayout.h"
#include "tools/programtools.h"
#include "tools/reshapetools.h"
#include "tools/tests/runningprogram.h"
#include "tools/texttools.h"

namespace tools {
namespace {

// What runs once the dialog's loop is idle: the main window, which owns the dialog, hears
// WM_ENTERIDLE then.
std::function<void()>& Script() {
  // The function-local static is one shared slot handed out by reference: assigning to Script()
  // arms the next run, and assigning nullptr disarms it.
  static std::function<void()> script;
  return script;
}
// The main window's own procedure, kept while IdleProc stands in front of it. IdleProc passes on
// whatever it does not use itself, and TearDown puts the procedure back.
WNDPROC g_frameProc = nullptr;

// Runs the waiting script inside the dialog's modal loop. An idle message that comes with no
// script set or no dialog active goes on to the frame like all other messages, so a script armed
// early waits until the dialog is there.
LRESULT CALLBACK IdleProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENTERIDLE && Script() && ActiveEditTextDialog()) {
    // The slot is emptied before the call because scripts pump messages, and a second WM_ENTERIDLE
    // would otherwise start the same script inside itself. The local copy keeps the callable alive
    // while it runs; the explicit nullptr is needed because a moved-from std::function has no
    // specified content.
    auto script = std::move(Script());
    Script() = nullptr;
    script();
    return 0;
  }
  return CallWindowProc(g_frameProc, hwnd, msg, wp, lp);
}

class EditTextDialogProgram : public testing::RunningProgram {
 protected:
  void SetUp() override {
    RunningProgram::SetUp();
    g_frameProc = reinterpret_cast<WNDPROC>(
        SetWindowPtr(frame, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(&IdleProc)));
  }
  void TearDown() override {
    // Scripts capture locals of the test by reference, so one that never ran is dropped before
    // anything else can send an idle message. The frame gets its own procedure back before the
    // base class takes the program down.
    Script() = nullptr;
    SetWindowPtr(frame, GWL_WNDPROC, reinterpret_cast<LONG_PTR>(g_frameProc));
    RunningProgram::TearDown();
  }
  HWND ViewWindow() const {
    // The active tool view must be an app::CDrawView here, since the result of the cast is used
    // directly.
    return dynamic_cast<app::CDrawView*>(framework::GetActiveToolView())->m_hWnd;
  }
  document::SymbolList& Layer() const {
    return framework::GetActiveToolView()->CurrentLayer()->Symbols();
  }
  static void Keys(const std::string& keys) {
    // Each character is pumped through before the next one is sent. A '\r' goes as a press of
    // Return and the rest as typed text; moving the clock on by 200 afterwards lets timed work
    // come due before the caller looks at the result.
    for (char c : keys) {
      if (c == '\r') {
        testkit::KeyPress(VK_RETURN);
      } else {
        testkit::TypeText(std::string(1, c));
      }
      testkit::PumpMessages();
    }
    platform::ClockAdvance(200);
    testkit::PumpMessages();
  }
  // A text of two lines, typed with the Text tool and left selected.
  void MakeText() {
    Command(10);
    testkit::ClickClient(ViewWindow(), 200, 160);
    Settle();
    Keys("First line\rSecond");
    testkit::KeyPress(VK_ESCAPE);
    app::PumpThroughTheProgram();
    Settle();
    // A failed ASSERT in a helper leaves only the helper, so the calling test would still run on.
    ASSERT_EQ(Layer().GetCount(), 1);
  }
  std::string TextOfSymbol() const {
    // The head of the list is the text only because MakeText checks that the layer holds exactly
    // one symbol. The cast is unchecked and relies on that.
    const auto* symbol =
        static_cast<const document::CTextSymbol*>(Layer().GetHeadPosition()->data.Get());
    const text::CTextBlock* block = text::AsTextBlock(symbol->Block());
    std::string content;
    // Breaks (18, which is \x12, or '\r') are dropped at the end only; the one between the lines
    // stays. "First line\x12Second\r" gives "First line\x12Second".
    text::GetSymbolPlainText(block->Layout(), content, block->Record());
    while (!content.empty() && (content.back() == 18 || content.back() == '\r')) content.pop_back();
    return content;
  }
  // Command 330 with the script run inside the dialog; the dialog's end code.
  int16_t RunDialog(std::function<void(CEditTextDialog&, HWND)> script) {
    // The script has to be armed before the command is sent, because HandleEvent returns only when
    // the dialog has ended. It is held by value, so it outlives the caller's temporary.
    Script() = [script] {
      CEditTextDialog* dialog = ActiveEditTextDialog();
      ASSERT_NE(dialog, nullptr);
      testkit::PumpMessages();
      script(*dialog, dialog->m_hWnd);
      // A script that leaves the dialog open, for instance after a failed ASSERT, would keep the
      // test in the modal loop forever. The Cancel is posted, not sent, so the loop handles it
      // once the script has returned.
      if (ActiveEditTextDialog() && IsWindow(dialog->m_hWnd))
        PostMessage(dialog->m_hWnd, WM_COMMAND, IDCANCEL, 0);
    };
    framework::CEventTarget* target = app::BoundCommandTarget(app::CommandTarget::kEditTextDialog);
    // With no target bound the result is -1, which matches neither the 1 expected for OK nor
    // IDCANCEL.
    return target ? target->HandleEvent(330, framework::EVT_EXECUTE, nullptr, nullptr) : -1;
  }
};

TEST_F(EditTextDialogProgram, OkPutsTheTypedTextIntoTheSymbolAsOneStep) {
  MakeText();
  const std::string before = TextOfSymbol();
  // The escape ends after \x12 only because 'S' is no hexadecimal digit. A second line starting
  // with a digit or a letter from A to F would be read into the escape, and the literal would have
  // to be split there.
  EXPECT_EQ(before, "First line\x12Second");
  // Taken before the dialog opens, because the edit is flowed in there and the text must come back
  // with its own justification.
  const int16_t justification =
      text::AsTextBlock(
          static_cast<const document::CTextSymbol*>(Layer().GetHeadPosition()->data.Get())->Block())
          ->Record()
          .justification;
  const int16_t result = RunDialog([](CEditTextDialog& dialog, HWND window) {
    ASSERT_NE(GetDlgItem(window, EDITTEXT_VIEW), 0);
    ASSERT_NE(GetDlgItem(window, IDOK), 0);
    ASSERT_NE(GetDlgItem(window, IDCANCEL), 0);
    ASSERT_NE(ProgramPlainTextTool()->Editor(), nullptr);
    EXPECT_EQ(ProgramPlainTextTool()->Session(), CurrentTextEditSession());
    // The edit flows in the dialog's view area.
    EXPECT_EQ(CurrentTextEditSession()->mode, TEXTMODE_FRAME);
    // End goes to the end of the caret's line, not of the text, so the "!" lands after "First
    // line" and shows that the edit starts in the first line.
    testkit::KeyPress(VK_END);
    testkit::PumpMessages();
    Keys("!");
    // Sent, not posted, so the dialog has dealt with OK before Accepted() is read.
    SendMessage(window, WM_COMMAND, IDOK, MAKELONG(GetDlgItem(window, IDOK), BN_CLICKED));
    EXPECT_EQ(dialog.Accepted(), 1);
  });
  Settle();
  EXPECT_EQ(result, 1);
  EXPECT_EQ(TextOfSymbol(), "First line!\x12Second");
  // The drawing's text keeps its own placement.
  {
    const auto* symbol =
        static_cast<const document::CTextSymbol*>(Layer().GetHeadPosition()->data.Get());
    const text::CTextBlock* block = text::AsTextBlock(symbol->Block());
    ASSERT_NE(block, nullptr);
    EXPECT_FALSE(block->IsFlowed());
    EXPECT_EQ(block->Record().justification, justification);
  }
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_TYPING);
  // A single undo must bring back the whole former text, which proves that the dialog's edit was
  // recorded as one step.
  Command(app::EDIT_UNDO);
  EXPECT_EQ(TextOfSymbol(), before);
}

TEST_F(EditTextDialogProgram, CancelAndEscapeLeaveTheSymbolAsItWas) {
  MakeText();
  const std::string before = TextOfSymbol();
  // Both rounds use the same symbol and the same expected text, which works because the first
  // round must leave it unchanged.
  for (bool escape : {false, true}) {
    SCOPED_TRACE(escape);
    const int16_t result = RunDialog([escape](CEditTextDialog&, HWND window) {
      Keys("xyz");
      if (escape) {
        testkit::KeyPress(VK_ESCAPE);
        testkit::PumpMessages();
      } else {
        SendMessage(window, WM_COMMAND, IDCANCEL, 0);
      }
    });
    Settle();
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(TextOfSymbol(), before);
  }
}

TEST_F(EditTextDialogProgram, PageKeysReachTheDialogAndLeavingSetsTheSelectAllHint) {
  MakeText();
  RunDialog([](CEditTextDialog& dialog, HWND) {
    testkit::KeyPress(VK_NEXT);
    testkit::PumpMessages();
    EXPECT_EQ(dialog.LastKey(), VK_NEXT);
    testkit::KeyPress(VK_PRIOR);
    testkit::PumpMessages();
    EXPECT_EQ(dialog.LastKey(), VK_PRIOR);
    // Plants a different hint while the dialog is open, so that the check after it has closed sees
    // what leaving wrote.
    QMSETHELPHINT(app::GetMainFrame()->m_hWnd, app::EDIT_SELECT_ALL, 0, 1);
  });
  Settle();
  EXPECT_EQ(HIWORD(QMGETHELPHINT(frame, app::EDIT_SELECT_ALL)), kSelectAllHint);
}

HWND g_helpOwner = 0;
uint16_t g_helpCommand = 0;
// Stands in for the program's help call: it notes the owner and command and returns TRUE without
// opening a help window.
BOOL RecordHelp(HWND owner, uint16_t command, uint32_t) {
  g_helpOwner = owner;
  g_helpCommand = command;
  return TRUE;
}

TEST_F(EditTextDialogProgram, HelpOpensTheDialogsTopic) {
  MakeText();
  // Only showHelp is replaced in a copy of the current calls, so the others go on working as
  // before.
  foundation::Upcalls calls = foundation::GetUpcalls();
  calls.showHelp = &RecordHelp;
  foundation::CScopedUpcalls scope(calls);
  g_helpOwner = 0;
  HWND shown = 0;
  RunDialog([&shown](CEditTextDialog&, HWND window) {
    // The handle is kept for comparison only; the window is gone by the time it is compared.
    shown = window;
    const HWND help = GetDlgItem(window, EDITTEXT_HELP);
    ASSERT_NE(help, 0);
    SendMessage(window, WM_COMMAND, EDITTEXT_HELP, MAKELONG(help, BN_CLICKED));
  });
  Settle();
  EXPECT_EQ(g_helpOwner, shown);
  EXPECT_EQ(g_helpCommand, HELP_CONTEXT);
}

TEST_F(EditTextDialogProgram, ShiftWithTheTextToolOnATextAsksForTheDialog) {
  MakeText();
  framework::CEventTarget* target = app::BoundCommandTarget(app::CommandTarget::kEditTextDialog);
  ASSERT_NE(target, nullptr);
  EXPECT_EQ(target->HandleEvent(330, framework::EVT_QUERY, nullptr, nullptr), 1);
  Command(10);
  testkit::KeyDown(VK_SHIFT);
  Settle();
  int16_t opened = 0;
  // Armed directly and not through RunDialog, because here the click must open the dialog, not
  // command 330. If no dialog comes, the script never runs and opened stays 0.
  Script() = [&opened] {
    opened = ActiveEditTextDialog() != nullptr;
    if (ActiveEditTextDialog())
      PostMessage(ActiveEditTextDialog()->m_hWnd, WM_COMMAND, IDCANCEL, 0);
  };
  // Two pixels from where MakeText clicked to start the text, so the click falls on it. Shift is
  // still down and is let go only after the click.
  testkit::ClickClient(ViewWindow(), 202, 162);
  testkit::KeyUp(VK_SHIFT);
  Settle();
  EXPECT_EQ(opened, 1);
  EXPECT_NE(framework::GetCurrentTool(), ProgramPlainTextTool());
}

TEST_F(EditTextDialogProgram, TheDialogOverATextOfTwoLinesLooksAsItsPicture) {
  MakeText();
  // Stays as it is if the script never runs, so a dialog that did not open fails the test and does
  // not pass as an equal picture.
  std::string differences = "not shown";
  RunDialog([&differences](CEditTextDialog&, HWND window) {
    // Twenty rounds of 100 move the clock on by 2000, with messages and background tasks run in
    // each, so delayed drawing is done before the picture is taken.
    for (int i = 0; i < 20; ++i) {
      platform::ClockAdvance(100);
      testkit::PumpMessages();
      printing::RunBackgroundTasks();
    }
    // The caret blinks: the picture is taken with it hidden.
    if (text::CTextEditor* editor = ProgramPlainTextTool()->Editor()) {
      // The call toggles, so it may be made only while the caret shows; otherwise it would draw
      // the caret into the picture.
      if (textengine::CTextLayout* layout = editor->Layout(); layout && layout->m_selectionShown)
        text::ToggleCaret(*editor);
    }
    RECT r;
    GetWindowRect(window, &r);
    differences = testkit::CompareWithReference(testkit::ScreenArea(r),
                                                INKSTRA_TEST_DATA + "/text/edittext.png");
  });
  EXPECT_EQ(differences, "");
}

}  // namespace
}  // namespace tools
