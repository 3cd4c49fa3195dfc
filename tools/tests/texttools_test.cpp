// The text tools in the running program: the Text button, a click in the view, keys typed into
// the edit, the Edit menu while it runs and the undo steps it leaves.
#include "tools/texttools.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/commandmaps.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "document/page.h"
#include "document/selection.h"
#include "document/textsymbol.h"
#include "document/undohistory.h"
#include "framework/statusline.h"
#include "framework/toolstate.h"
#include "ole/textimport.h"
#include "platform/testkit/testkit.h"
#include "quilmar.h"
#include "text/styledtext.h"
#include "text/textattrs.h"
#include "text/textblock.h"
#include "text/texteditor.h"
#include "tools/programtools.h"
#include "tools/reshapetools.h"
#include "tools/tests/runningprogram.h"
#include "tools/tests/texttoolsprogram.h"
#include "tools/texthandles.h"
#include "tools/textsession.h"
#include "translate/helperdll.h"

namespace tools {
namespace {

using testing::TextToolsProgram;

TEST(KeepTextInViewTest, HalfTheViewOrTheOverhangAndAPartOfIt) {
  const geometry::BoundsL visible{0, 0, 1000, 2000};
  struct Case {
    geometry::BoundsL text;
    geometry::PointL scroll;
  };
  const Case cases[] = {
      {{100, 100, 900, 1900}, {0, 0}},       // inside
      {{0, 0, 1000, 2000}, {0, 0}},          // on the edges
      {{100, 100, 1200, 300}, {500, 0}},     // out on the right: half the width
      {{100, 100, 1700, 300}, {800, 0}},     // further: 700 and a tenth of the width
      {{-300, 100, 200, 300}, {-500, 0}},    // out on the left
      {{100, 1500, 200, 2400}, {0, 1000}},   // out at the bottom: half the height
      {{100, -1500, 200, 300}, {0, -1600}},  // far out at the top: 1500 and a twentieth
      {geometry::kEmptyBounds, {0, 0}},      // no text
  };
  for (const Case& c : cases)
    EXPECT_EQ(KeepTextInViewScroll(c.text, visible), c.scroll)
        << c.text.left << "," << c.text.top << "," << c.text.right << "," << c.text.bottom;
}

TEST_F(TextToolsProgram, TypingPastTheViewsRightEdgeScrollsTheView) {
  auto* view = dynamic_cast<app::CDrawView*>(framework::GetActiveToolView());
  RECT client{};
  GetClientRect(view->m_hWnd, &client);
  StartTyping(client.right - 30, 200);
  const geometry::BoundsL before = view->Visible();
  Type("A line typed past the edge of the window");
  const geometry::BoundsL after = view->Visible();
  EXPECT_GT(after.left, before.left);
  EXPECT_EQ(after.top, before.top);
  // The text's end is in view again.
  EXPECT_LE(Layer().GetHeadPosition()->data->GetBounds().right, after.right);
}

TEST_F(TextToolsProgram, AClickAndLeaveWithoutTypingLeavesNoSymbolAndNoStep) {
  const uint32_t before = History().RecordCount();
  StartTyping();
  EXPECT_EQ(Layer().GetCount(), 1);
  Leave();
  EXPECT_EQ(Layer().GetCount(), 0);
  EXPECT_EQ(History().RecordCount(), before);
  EXPECT_EQ(framework::GetCurrentTool() == ProgramPlainTextTool(), false);
}

TEST_F(TextToolsProgram, TypingJoinsCharactersUntilEnterOrBackspace) {
  struct Case {
    const char* keys;
    const char* text;
    int steps;
  };
  const Case cases[] = {{"abc", "abc", 1},
                        {"ab\rc",
                         "ab\x12"
                         "c",
                         2},
                        {"\bx", "x", 2}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.keys);
    StartTyping();
    const int before = Records(document::UNDO_TYPING);
    Type(c.keys);
    EXPECT_EQ(EditedText(), c.text);
    EXPECT_EQ(Records(document::UNDO_TYPING) - before, c.steps);
    Leave();
    Command(app::EDIT_SELECT_ALL);
    Command(app::EDIT_DELETE);
  }
}

TEST_F(TextToolsProgram, UndoTakesTheLastTypingStepBackAndRedoPutsItAgain) {
  StartTyping();
  Type("ab\rc");
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_TYPING);
  Command(app::EDIT_UNDO);
  EXPECT_EQ(EditedText(), "ab");
  Command(app::EDIT_REDO);
  EXPECT_EQ(EditedText(),
            "ab\x12"
            "c");
  Command(app::EDIT_UNDO);
  Command(app::EDIT_UNDO);
  EXPECT_EQ(EditedText(), "");
}

// A text file imported while a text is edited goes in at the caret as one Paste step.
TEST_F(TextToolsProgram, ImportedTextGoesInAtTheCaretAsOnePasteStep) {
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("IN.TXT"), "one\r\ntwo"));
  StartTyping();
  Type("ab");
  const uint32_t symbols = Layer().GetCount();
  translate::CTranslationSettings settings;
  EXPECT_FALSE(ole::ImportTextFile("C:\\IN.TXT", 0, settings));
  Wait();
  EXPECT_EQ(EditedText(), "abone\x12two");
  EXPECT_EQ(Layer().GetCount(), symbols);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_PASTE);
  Command(app::EDIT_UNDO);
  EXPECT_EQ(EditedText(), "ab");
  // Rich Text goes in through its reader, with its paragraphs.
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("IN.RTF"), R"({\rtf1 {\b bold}\par next})"));
  EXPECT_FALSE(ole::ImportRtfFile("C:\\IN.RTF", 0, settings));
  Wait();
  const std::string rich = EditedText();
  EXPECT_EQ(rich.substr(0, 6), "abbold") << rich;
  EXPECT_NE(rich.find("\x12next"), std::string::npos) << rich;
  Command(app::EDIT_UNDO);
  EXPECT_EQ(EditedText(), "ab");
  // What Writer wrote goes in with every character of its runs, the spaces at their edges too.
  ASSERT_TRUE(testkit::WriteHostFile(
      testkit::DriveC("WRITER.RTF"),
      testkit::ReadHostFile(std::string(INKSTRA_TEST_DATA) + "/text/writer.rtf")));
  EXPECT_FALSE(ole::ImportRtfFile("C:\\WRITER.RTF", 0, settings));
  Wait();
  EXPECT_EQ(EditedText().substr(0, 29), "abHello bold and italic text.") << EditedText();
  Command(app::EDIT_UNDO);
  EXPECT_EQ(EditedText(), "ab");
  Leave();
  // With no edit running the import makes a page of its own.
  EXPECT_TRUE(ole::ImportTextFile("C:\\IN.TXT", 0, settings));
}

TEST_F(TextToolsProgram, ControlLeftAndRightKernAsOneStepTheOtherArrowsNothing) {
  StartTyping();
  Type("ab");
  testkit::KeyPress(VK_LEFT);
  Wait();
  const int before = Records(document::UNDO_TEXT_KERNING_CHANGE);
  for (uint16_t key : {VK_HOME, VK_UP, VK_DOWN}) Chord(key);
  EXPECT_EQ(Records(document::UNDO_TEXT_KERNING_CHANGE), before);
  for (int i = 0; i < 3; ++i) Chord(VK_RIGHT);
  EXPECT_EQ(Records(document::UNDO_TEXT_KERNING_CHANGE), before + 1);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_TEXT_KERNING_CHANGE);
  EXPECT_EQ(ProgramPlainTextTool()->KerningKey(), 1);
  // Typing after the kerning is a step of its own.
  Type("c");
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_TYPING);
}

TEST_F(TextToolsProgram, HideLockAndPasteAreGreyWhileTheEditRuns) {
  StartTyping();
  Type("a");
  for (uint16_t id : {app::EDIT_HIDE, app::EDIT_LOCK, app::EDIT_PASTE}) EXPECT_TRUE(Grey(id)) << id;
  EXPECT_FALSE(Grey(app::EDIT_SELECT_ALL));
  Leave();
  // The text stays, selected: Hide and Lock apply to it again.
  ASSERT_EQ(Layer().GetCount(), 1);
  for (uint16_t id : {app::EDIT_HIDE, app::EDIT_LOCK}) EXPECT_FALSE(Grey(id)) << id;
}

// With the Text tool chosen and no text being edited, the Edit menu acts on the selection as
// under the other drawing tools: Select All selects and Delete deletes.
TEST_F(TextToolsProgram, TheEditCommandsActOnTheSelectionUntilATextIsEdited) {
  Command(1291);  // the Diagonal Rectangle button
  const POINT from = testkit::ClientPoint(ViewWindow(), 60, 60);
  const POINT to = testkit::ClientPoint(ViewWindow(), 160, 120);
  testkit::Drag(from.x, from.y, to.x, to.y);
  app::PumpThroughTheApplicationForTests();
  ASSERT_EQ(Layer().GetCount(), 1);
  Command(10);
  ASSERT_EQ(framework::GetCurrentTool(), ProgramTextEntryTool());
  auto* view = dynamic_cast<app::CDrawView*>(framework::GetActiveToolView());
  Command(app::EDIT_SELECT_ALL);
  EXPECT_EQ(document::CountSelected(view->selection), 1u);
  Command(app::EDIT_DELETE);
  EXPECT_EQ(Layer().GetCount(), 0);
  Command(app::EDIT_UNDO);
  EXPECT_EQ(Layer().GetCount(), 1);
}

// The Text button names its mode in the status bar, with its own hints and help, after any
// other tool: the mode of the tool before does not stay.
TEST_F(TextToolsProgram, TheTextButtonShowsTextModeAndItsHints) {
  Command(1291);  // the Diagonal Rectangle button
  ASSERT_NE(framework::GetStatusLine().ModeId(), kTextMode);
  Command(10);
  EXPECT_EQ(framework::GetStatusLine().ModeId(), kTextMode);
  if (HWND field = framework::GetStatusLine().ModeField()) {
    char shown[64] = "";
    GetWindowText(field, shown, sizeof shown);
    EXPECT_STREQ(shown, "Text Mode");
  }
  const framework::ToolState& state = framework::GetToolState();
  EXPECT_EQ(state.initialHintId, 31871);
  EXPECT_EQ(state.idleHintId, 31907);
  EXPECT_EQ(state.toolHelpId, 18668);
}

TEST_F(TextToolsProgram, LeavingTheEditGivesSelectAllItsHintAgain) {
  StartTyping();
  QMSETHELPHINT(frame, app::EDIT_SELECT_ALL, 0, 1);
  Leave();
  EXPECT_EQ(HIWORD(QMGETHELPHINT(frame, app::EDIT_SELECT_ALL)), kSelectAllHint);
}

// An existing text typed into is one Typing step once the edit ends: Undo brings the text
// back as the edit found it, Redo as typed. Clicking into it without typing records nothing.
TEST_F(TextToolsProgram, TypingIntoAnExistingTextIsOneStepAfterTheEdit) {
  StartTyping();
  Type("ab");
  Leave();
  ASSERT_EQ(Layer().GetCount(), 1);
  auto* view = dynamic_cast<app::CDrawView*>(framework::GetActiveToolView());
  const geometry::BoundsL box = view->WorldToDevice(Layer().GetHeadPosition()->data->GetBounds());
  const size_t steps = History().Records().size();
  StartTyping((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  Leave();
  EXPECT_EQ(History().Records().size(), steps);
  StartTyping((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  testkit::KeyPress(VK_END);
  Type("cd");
  Leave();
  ASSERT_EQ(Layer().GetCount(), 1);
  EXPECT_EQ(EditedText(), "abcd");
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_TYPING);
  Command(app::EDIT_UNDO);
  ASSERT_EQ(Layer().GetCount(), 1);
  EXPECT_EQ(EditedText(), "ab");
  Command(app::EDIT_REDO);
  EXPECT_EQ(EditedText(), "abcd");
  // The step before it is the text's addition.
  Command(app::EDIT_UNDO);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_ADD);
}

// The current text contexts follow the caret: moved back into plain text they show it
// plain, moved on into the text typed after a change they show the change (the style flags
// also on Home and End); following the caret records nothing and changes no text.
TEST_F(TextToolsProgram, TheTextContextsFollowTheCaret) {
  struct Case {
    const char* what;
    void (*set)();
    int16_t (*get)();
    bool homeAndEnd;
  };
  const Case cases[] = {
      {"bold", [] { text::SetCharBold(1); }, [] { return text::CharAttrContext().bold; }, false},
      {"small capitals", [] { text::SetSmallCaps(1); },
       [] { return text::TextFlagsContext().smallCaps; }, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    StartTyping();
    Type("ab");
    c.set();
    Type("cd");
    ASSERT_EQ(EditedText(), "abcd");
    EXPECT_EQ(c.get(), 1);
    const size_t steps = History().Records().size();
    for (int i = 0; i < 3; ++i) testkit::KeyPress(VK_LEFT);
    Wait();
    EXPECT_EQ(c.get(), 0);
    for (int i = 0; i < 3; ++i) testkit::KeyPress(VK_RIGHT);
    Wait();
    EXPECT_EQ(c.get(), 1);
    if (c.homeAndEnd) {
      testkit::KeyPress(VK_HOME);
      Wait();
      EXPECT_EQ(c.get(), 0);
      testkit::KeyPress(VK_END);
      Wait();
      EXPECT_EQ(c.get(), 1);
    }
    EXPECT_EQ(History().Records().size(), steps);
    EXPECT_EQ(EditedText(), "abcd");
    Leave();
    Command(app::EDIT_SELECT_ALL);
    Command(app::EDIT_DELETE);
  }
}

TEST_F(TextToolsProgram, AnEditedTextEmptiedByTypingGoesInOneDeleteStep) {
  StartTyping();
  Type("ab");
  Leave();
  ASSERT_EQ(Layer().GetCount(), 1);
  // A click on the text edits it again.
  auto* view = dynamic_cast<app::CDrawView*>(framework::GetActiveToolView());
  const geometry::BoundsL box = view->WorldToDevice(Layer().GetHeadPosition()->data->GetBounds());
  StartTyping((box.left + box.right) / 2, (box.top + box.bottom) / 2);
  ASSERT_EQ(Layer().GetCount(), 1);
  Command(app::EDIT_SELECT_ALL);
  Type("\b");
  EXPECT_EQ(EditedText(), "");
  Leave();
  EXPECT_EQ(Layer().GetCount(), 0);
  EXPECT_EQ(foundation::EditStateContext().undoNameId, document::UNDO_DELETE);
  Command(app::EDIT_UNDO);
  EXPECT_EQ(Layer().GetCount(), 1);
}

}  // namespace
}  // namespace tools

namespace tools {
namespace {

class TextContainerProgram : public testing::RunningProgram {
 protected:
  document::SymbolList& Layer() const {
    return framework::GetActiveToolView()->CurrentLayer()->Symbols();
  }
  // The one text symbol of the layer.
  const text::CTextBlock* TextBlock() const {
    for (document::SymbolNode* n = Layer().GetHeadPosition(); n; n = document::SymbolList::Next(n))
      if (document::GetSymbolType(n->data.Get()) == document::SYMTYPE_TEXT)
        return text::AsTextBlock(static_cast<const document::CTextSymbol*>(n->data.Get())->Block());
    return nullptr;
  }
  void TypeAndLeave(const char* keys) {
    testkit::TypeText(keys);
    app::PumpThroughTheProgram();
    platform::ClockAdvance(200);
    Settle();
    testkit::KeyPress(VK_ESCAPE);
    app::PumpThroughTheProgram();
    Settle();
  }
};

TEST_F(TextContainerProgram, ThePathAndShapeTextButtonsTypeAlongAndInsideTheSelectedShape) {
  struct Case {
    uint16_t button;
    bool alongPath;
  };
  for (const Case& c : {Case{12, true}, Case{13, false}}) {
    SCOPED_TRACE(c.button);
    AddSelectedPath({{200, 200}, {1200, 200}, {1200, 1200}, {200, 1200}, {200, 200}});
    Command(c.button);
    ASSERT_NE(dynamic_cast<CTextTool*>(framework::GetCurrentTool()), nullptr);
    ASSERT_NE(static_cast<CTextTool*>(framework::GetCurrentTool())->Editor(), nullptr);
    TypeAndLeave("Along");
    const text::CTextBlock* block = TextBlock();
    ASSERT_NE(block, nullptr);
    EXPECT_EQ(block->IsPathText(), c.alongPath);
    EXPECT_EQ(block->IsFlowed(), true);
    std::string content;
    text::GetSymbolPlainText(block->Layout(), content, block->Record());
    EXPECT_EQ(content.substr(0, 5), "Along");
    Command(app::EDIT_SELECT_ALL);
    Command(app::EDIT_DELETE);
  }
}

// While text is typed inside a shape the shape's outline shows inverted over the picture; it
// goes with the edit.
TEST_F(TextContainerProgram, TheShapesOutlineShowsInvertedWhileTheEditRuns) {
  AddSelectedPath(
      {{50000, 50000}, {150000, 50000}, {150000, 150000}, {50000, 150000}, {50000, 50000}});
  auto* view = dynamic_cast<app::CDrawView*>(framework::GetActiveToolView());
  ASSERT_NE(view, nullptr);
  // A few pixels down the left edge, a quarter down (away from the caret and the marks).
  const geometry::BoundsL at = view->WorldToDevice(geometry::BoundsL{50000, 75000, 50000, 75000});
  POINT p{int16_t(at.left), int16_t(at.top)};
  ClientToScreen(view->m_hWnd, &p);
  const RECT around{int16_t(p.x), int16_t(p.y - 3), int16_t(p.x + 1), int16_t(p.y + 4)};
  InvalidateRect(view->m_hWnd, nullptr, FALSE);
  Settle();
  const platform::RgbImage before = testkit::ScreenArea(around);
  Command(13);
  ASSERT_NE(static_cast<CTextTool*>(framework::GetCurrentTool())->Editor(), nullptr);
  Settle();
  const platform::RgbImage editing = testkit::ScreenArea(around);
  EXPECT_NE(editing.pixels, before.pixels);
  // A repaint of the view draws it once again, not twice.
  InvalidateRect(view->m_hWnd, nullptr, FALSE);
  Settle();
  EXPECT_EQ(testkit::ScreenArea(around).pixels, editing.pixels);
  testkit::KeyPress(VK_ESCAPE);
  app::PumpThroughTheProgram();
  Settle();
  EXPECT_EQ(testkit::ScreenArea(around).pixels, before.pixels);
}

// Stretching the shape a text is typed into moves the inverted outline with it: where the
// edge was, the shape shows as drawn again.
TEST_F(TextContainerProgram, TheOutlineFollowsAStretchedContainer) {
  AddSelectedPath(
      {{50000, 50000}, {150000, 50000}, {150000, 150000}, {50000, 150000}, {50000, 50000}});
  auto* view = dynamic_cast<app::CDrawView*>(framework::GetActiveToolView());
  ASSERT_NE(view, nullptr);
  // A few pixels down the right edge, a quarter down.
  const geometry::BoundsL at = view->WorldToDevice(geometry::BoundsL{150000, 75000, 150000, 75000});
  const POINT p = testkit::ClientPoint(view->m_hWnd, at.left, at.top);
  const RECT around{int16_t(p.x), int16_t(p.y - 3), int16_t(p.x + 1), int16_t(p.y + 4)};
  InvalidateRect(view->m_hWnd, nullptr, FALSE);
  Settle();
  const platform::RgbImage before = testkit::ScreenArea(around);
  Command(13);
  auto* tool = static_cast<CTextTool*>(framework::GetCurrentTool());
  ASSERT_NE(tool->Editor(), nullptr);
  Settle();
  ASSERT_NE(testkit::ScreenArea(around).pixels, before.pixels);
  // The width marker stands at the container's top right.
  const graphics::CMarkList& marks = framework::GlobalMarkList();
  geometry::PointL mark{0, 0};
  bool found = false;
  for (uint16_t i = 0; i < marks.Count(); ++i)
    if (marks.Kind(i) == kTextWidthMark) {
      mark = marks.Position(i);
      found = true;
    }
  ASSERT_TRUE(found);
  const geometry::BoundsL m =
      view->WorldToDevice(geometry::BoundsL{mark.x, mark.y, mark.x, mark.y});
  const POINT q = testkit::ClientPoint(view->m_hWnd, m.left, m.top);
  testkit::Drag(q.x, q.y, q.x + 40, q.y, 6);
  Settle();
  const geometry::BoundsL container = tool->Session()->container;
  EXPECT_GT(container.right, 150000 + 1000);
  EXPECT_EQ(testkit::ScreenArea(around).pixels, before.pixels);
  testkit::KeyPress(VK_ESCAPE);
  app::PumpThroughTheProgram();
  Settle();
}

TEST_F(TextContainerProgram, WithoutASelectedShapeThePathAndShapeTextToolsAreUnavailable) {
  for (uint16_t button : {uint16_t(12), uint16_t(13)}) {
    framework::CEventTarget* command = app::BoundToolCommand(button);
    ASSERT_NE(command, nullptr);
    EXPECT_EQ(command->HandleEvent(button, framework::EVT_QUERY, nullptr, nullptr), 0) << button;
  }
  // A path whose last point closes it.
  AddSelectedPath({{200, 200}, {1200, 200}, {1200, 1200}, {200, 200}});
  for (uint16_t button : {uint16_t(12), uint16_t(13)})
    EXPECT_EQ(
        app::BoundToolCommand(button)->HandleEvent(button, framework::EVT_QUERY, nullptr, nullptr),
        1)
        << button;
}

TEST_F(TextContainerProgram, WithoutUndoLevelsRecordingTheSelectionOnlyMarksTheHistory) {
  AddSelectedPath();
  document::CUndoManager& history = *document::GetActiveHistory();
  history.SetUndoLevels(0);
  history.SetModified(0);
  EXPECT_EQ(RecordSelectionUndo(framework::GetActiveToolView()->selection, document::UNDO_DELETE),
            0);
  EXPECT_EQ(history.RecordCount(), 0u);
  EXPECT_EQ(history.Modified(), 1);
  history.SetUndoLevels(5);
  EXPECT_EQ(RecordSelectionUndo(framework::GetActiveToolView()->selection, document::UNDO_DELETE),
            1);
  EXPECT_EQ(history.RecordCount(), 1u);
}

}  // namespace
}  // namespace tools
