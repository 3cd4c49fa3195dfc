// Text on the clipboard in the running program: what Cut and Copy of edited text offer, what
// Paste inserts at the caret from each format, the undo steps, and what stays on the
// clipboard when the edit ends.
#include "tools/textclipboard.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/upcalls.h"
#include "document/textsymbol.h"
#include "document/undohistory.h"
#include "ole/clipboard.h"
#include "platform/testkit/testkit.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "text/texteditor.h"
#include "tools/programtools.h"
#include "tools/tests/runningprogram.h"
#include "tools/tests/texttoolsprogram.h"
#include "tools/texttools.h"

namespace tools {
namespace {

// Checks text cut, copied and pasted during a live edit, with a second window playing another
// program that owns the clipboard. A test types text or puts raw bytes on the clipboard, sends the
// editing command, then compares the edited text, the offered formats and the number of paste undo
// records. The clipboard is state shared with the whole system, so each check depends on what was
// last put there. Counts of undo records are compared before and after a command, not as absolute
// numbers.
class TextClipboardProgram : public testing::TextToolsProgram {
 protected:
  void SetUp() override {
    TextToolsProgram::SetUp();
    // A fatal failure in the base set-up returns only from that function, so it has to be asked
    // for here; m_other then stays 0, which TearDown allows for.
    if (HasFatalFailure()) return;
    WNDCLASS wc{};
    wc.lpfnWndProc = &DefWindowProc;
    wc.lpszClassName = "OtherProgram";
    RegisterClass(&wc);
    m_other = CreateWindow("OtherProgram", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  }
  void TearDown() override {
    // The window goes before its class: Windows refuses to unregister a class that still has a
    // window.
    if (m_other) DestroyWindow(m_other);
    UnregisterClass("OtherProgram", 0);
    TextToolsProgram::TearDown();
  }
  int Pastes() const { return Records(document::UNDO_PASTE); }
  // Another program puts the bytes on the clipboard in the format.
  void OtherProgramPuts(UINT format, const std::string& bytes) {
    // EmptyClipboard makes the window that opened the clipboard its owner; opened with a null
    // window, the later SetClipboardData would fail. A failed assertion here leaves only this
    // helper, and the calling test runs on.
    ASSERT_TRUE(OpenClipboard(m_other));
    EmptyClipboard();
    // One byte more than the text, for the terminating zero that the text formats need.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, DWORD(bytes.size() + 1));
    char* p = static_cast<char*>(GlobalLock(h));
    std::memcpy(p, bytes.c_str(), bytes.size() + 1);
    GlobalUnlock(h);
    // From here the system owns the memory, so it is not freed.
    SetClipboardData(format, h);
    CloseClipboard();
    Settle();
  }
  // Gives an empty string when the clipboard cannot be opened, the format is absent or the text is
  // empty, so a caller cannot tell these apart.
  static std::string ClipboardBytes(UINT format) {
    std::string out;
    if (!OpenClipboard(0)) return out;
    if (HANDLE h = GetClipboardData(format)) {
      const char* p = static_cast<const char*>(GlobalLock(HGLOBAL(h)));
      // Copied before the clipboard closes, as the handle stays the clipboard's. The length stops
      // at the first zero or at the block's size, since a block may be larger than its text.
      if (p) out.assign(p, strnlen(p, GlobalSize(HGLOBAL(h))));
      GlobalUnlock(HGLOBAL(h));
    }
    CloseClipboard();
    return out;
  }
  static const ole::CClipboard& Clipboard() { return *ole::GetClipboard(); }
  // Registering the same name again returns the same number, so this can be called freely.
  static UINT RtfFormat() { return RegisterClipboardFormat("Rich Text Format"); }
  HWND m_other = 0;
};

TEST_F(TextClipboardProgram, CopyOffersFourFormatsAndPasteInsertsTheCopy) {
  StartTyping();
  Type("caf\xe9 {x}");
  Command(app::EDIT_SELECT_ALL);
  Command(app::EDIT_COPY);
  for (UINT f : {Clipboard().textFormat, RtfFormat(), UINT(CF_TEXT), UINT(CF_OEMTEXT)})
    EXPECT_TRUE(IsClipboardFormatAvailable(f)) << f;
  EXPECT_EQ(ClipboardBytes(CF_TEXT), "caf\xe9 {x}");
  EXPECT_EQ(ClipboardBytes(CF_OEMTEXT), "caf\x82 {x}");
  // As the outside converter makes it, where there is one.
  if (FILE* p = popen("printf 'caf\\351 {x}' | iconv -f CP1252 -t CP850 2>/dev/null", "r")) {
    char buffer[64] = {};
    const size_t n = fread(buffer, 1, sizeof buffer - 1, p);
    // The pipeline's exit status is that of iconv: where it is missing or fails, the comparison is
    // skipped.
    if (pclose(p) == 0) {
      EXPECT_EQ(ClipboardBytes(CF_OEMTEXT), std::string(buffer, n));
    }
  }
  const std::string rtf = ClipboardBytes(RtfFormat());
  EXPECT_EQ(rtf.rfind("{\\rtf1\\ansi ", 0), 0u) << rtf;
  // Braces delimit groups in RTF, so those of the text must come out as hex escapes; the last two
  // close the groups.
  EXPECT_NE(rtf.find("caf\\'e9 \\'7bx\\'7d}}"), std::string::npos) << rtf;
  // The copy goes in at the caret, the selection gone, as one step.
  testkit::KeyPress(VK_END);
  Wait();
  const int before = Pastes();
  Command(app::EDIT_PASTE);
  EXPECT_EQ(EditedText(), "caf\xe9 {x}caf\xe9 {x}");
  EXPECT_EQ(Pastes(), before + 1);
  Command(app::EDIT_UNDO);
  EXPECT_EQ(EditedText(), "caf\xe9 {x}");
}

TEST_F(TextClipboardProgram, PlainTextPastesWithOneBreakPerLineAndAtMostTenThousand) {
  StartTyping();
  struct Case {
    UINT format;
    std::string bytes;
    std::string text;
    int steps;
  } cases[] = {
      {CF_TEXT, "two\r\nwords", "two\x12words", 1},
      {CF_OEMTEXT, "\x82t\x82", "\xe9t\xe9", 1},
      {CF_TEXT, "a\x01\tb", "a.\tb", 1},
      {CF_TEXT, "", "", 0},
      {CF_TEXT, std::string(12000, 'x'), std::string(10000, 'x'), 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.bytes.substr(0, 12));
    // Empties the text left by the case before, ahead of the count, so that the result is this
    // paste alone.
    Command(app::EDIT_SELECT_ALL);
    Command(app::EDIT_DELETE);
    OtherProgramPuts(c.format, c.bytes);
    const int before = Pastes();
    Command(app::EDIT_PASTE);
    EXPECT_EQ(EditedText(), c.text);
    // Empty clipboard text must add no undo step, while 12000 characters cut to 10000 still make
    // one.
    EXPECT_EQ(Pastes() - before, c.steps);
  }
}

TEST_F(TextClipboardProgram, RichTextPastesWithItsFormatAndRefusedTextPastesNothing) {
  StartTyping();
  OtherProgramPuts(RtfFormat(), "{\\rtf1{\\fonttbl{\\f0 Liberation Serif;}}\\f0\\fs40\\b big}");
  Command(app::EDIT_PASTE);
  EXPECT_EQ(EditedText(), "big");
  const textengine::CTextRunList* runs =
      ProgramPlainTextTool()->Editor()->Block()->Record().runs.get();
  bool found = false;
  // The run list may be null; the loop is then skipped and the check of found fails.
  for (size_t i = 0; runs && i < runs->Count(); ++i) {
    const textengine::CTextRun* run = runs->At(i);
    if (!run || !run->m_font || std::string(run->m_font->faceName) != "Liberation Serif") continue;
    found = true;
    // RTF gives font sizes in half points: \fs40 is 20 points, expected here as 40 * 176 = 7040
    // height units.
    EXPECT_EQ(run->m_font->height, 40 * 176);
    EXPECT_EQ(run->m_font->weight, 1000);
  }
  EXPECT_TRUE(found);
  const int before = Pastes();
  OtherProgramPuts(RtfFormat(), "{no rich text}");
  // Called directly for its return value, 0 for refused text, which the menu command would not
  // show.
  EXPECT_EQ(PasteTextFormat(*ProgramPlainTextTool(), RtfFormat()), 0);
  EXPECT_EQ(EditedText(), "big");
  EXPECT_EQ(Pastes(), before);
}

TEST_F(TextClipboardProgram, AfterTheEditOnlyTheThreeOutsideFormatsStay) {
  StartTyping();
  Type("words");
  Command(app::EDIT_SELECT_ALL);
  Command(app::EDIT_CUT);
  EXPECT_EQ(EditedText(), "");
  // While the edit lasts the program's own format is still offered; it goes only when the edit
  // ends below.
  EXPECT_TRUE(IsClipboardFormatAvailable(Clipboard().textFormat));
  Type("kept");
  testkit::KeyPress(VK_ESCAPE);
  app::PumpThroughTheProgram();
  Settle();
  EXPECT_FALSE(IsClipboardFormatAvailable(Clipboard().textFormat));
  for (UINT f : {RtfFormat(), UINT(CF_TEXT), UINT(CF_OEMTEXT)})
    EXPECT_TRUE(IsClipboardFormatAvailable(f)) << f;
  EXPECT_EQ(ClipboardBytes(CF_TEXT), "words");
  EXPECT_NE(ClipboardBytes(RtfFormat()).find("words}}"), std::string::npos);
}

// Stands in for the Paste Special dialog: notes the list it was given and answers the format
// set (0 as a cancel).
std::vector<ole::PasteFormat> g_offered;
UINT g_answer = 0;
UINT AnswerPasteSpecial(const std::vector<ole::PasteFormat>& formats) {
  g_offered = formats;
  return g_answer;
}

TEST_F(TextClipboardProgram, PasteSpecialOffersTheTextFormatsAndPastesTheChosenOneAtTheCaret) {
  StartTyping();
  Type("ab");
  // Without the dialog there is no Paste Special.
  app::AppUpcalls calls = app::GetAppUpcalls();
  // calls is a copy, so a change to it takes effect only once a CScopedAppUpcalls installs it.
  calls.choosePasteFormat = nullptr;
  {
    app::CScopedAppUpcalls noDialog(calls);
    EXPECT_FALSE(app::HasPasteFormatChooser());
    OtherProgramPuts(CF_TEXT, "one\r\ntwo");
    EXPECT_TRUE(Grey(app::EDIT_PASTE_SPECIAL));
  }
  calls.choosePasteFormat = &AnswerPasteSpecial;
  app::CScopedAppUpcalls dialog(calls);
  EXPECT_TRUE(app::HasPasteFormatChooser());
  OtherProgramPuts(CF_TEXT, "one\r\ntwo");
  EXPECT_FALSE(Grey(app::EDIT_PASTE_SPECIAL));
  const int before = Pastes();
  g_answer = 0;
  Command(app::EDIT_PASTE_SPECIAL);
  // The list is not narrowed to what the clipboard holds: only CF_TEXT was put there, yet four
  // entries are offered. The assertion also guards the indexing below.
  ASSERT_EQ(g_offered.size(), 4u);
  const std::pair<UINT, std::string> names[] = {{Clipboard().textFormat, "Inkstra 4.0 Text"},
                                                {RtfFormat(), "Rich Text Format"},
                                                {CF_TEXT, "Text"},
                                                {CF_OEMTEXT, "OEM Text"}};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_EQ(g_offered[i].format, names[i].first) << i;
    EXPECT_EQ(g_offered[i].name, names[i].second) << i;
  }
  // Cancelled: nothing.
  EXPECT_EQ(EditedText(), "ab");
  EXPECT_EQ(Pastes(), before);
  // The OEM text chosen over the text: the other program's bytes read as OEM.
  OtherProgramPuts(CF_OEMTEXT, "\x82t\r\n");
  g_answer = CF_OEMTEXT;
  Command(app::EDIT_PASTE_SPECIAL);
  // Byte 0x82 becomes 0xE9, and the line break at the end of the pasted text is dropped.
  EXPECT_EQ(EditedText(), "ab\xe9t");
  EXPECT_EQ(Pastes(), before + 1);
  Command(app::EDIT_UNDO);
  EXPECT_EQ(EditedText(), "ab");
  // Nothing of the list on the clipboard: grey.
  OtherProgramPuts(RegisterClipboardFormat("Something Else"), "x");
  EXPECT_TRUE(Grey(app::EDIT_PASTE_SPECIAL));
}

}  // namespace
}  // namespace tools
