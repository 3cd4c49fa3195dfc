// The Spacing page of the Text Attributes dialog in the started program: the leading and the
// space before and after a paragraph take values within their ranges, typed values beyond them
// are brought back to the nearest bound when the page is applied. (A leading below 0 is the
// text attributes' automatic leading.)
#include <gtest/gtest.h>

#include <string>

#include "app/tests/programstart.h"
#include "app/textattrcommand.h"
#include "app/textattrdialog.h"
#include "platform/testkit/testkit.h"
#include "text/textattrs.h"

namespace app {
namespace {

constexpr int32_t kPoint1000 = 352778;   // 1000 points in internal units
constexpr int32_t kPoint3000 = 1058333;  // 3000 points

class TextSpacingRangesTest : public NewDrawingTest {
 protected:
  void SetUp() override {
    NewDrawingTest::SetUp();
    if (HasFatalFailure()) return;
    const text::CParagraphAttrContext& p = text::ParagraphAttrContext();
    kept[0] = p.leading;
    kept[1] = p.spaceBefore;
    kept[2] = p.spaceAfter;
    TextAttrDialogPage() = TEXTPAGE_SPACING;
    SendMessage(frame, WM_COMMAND, TEXTCMD_ATTRIBUTES, 0);
    SettleForTests();
    dialog = GetTextAttrDialog();
    ASSERT_TRUE(dialog && dialog->m_hWnd);
  }
  void TearDown() override {
    if (dialog && dialog->m_hWnd) SendMessage(dialog->m_hWnd, WM_COMMAND, TEXTDLG_CLOSE, 0);
    text::CParagraphAttrContext& p = text::ParagraphAttrContext();
    p.leading = kept[0];
    p.spaceBefore = kept[1];
    p.spaceAfter = kept[2];
    NewDrawingTest::TearDown();
  }
  // Typing as the user does: the field takes the focus first.
  static void Type(HWND edit, const std::string& text) {
    SetFocus(edit);
    SendMessage(edit, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
    for (char c : text) SendMessage(edit, WM_CHAR, WPARAM(uint8_t(c)), 0);
  }

  // The edit of a measurement group.
  HWND Field(uint16_t group) const { return dialog->Item(uint16_t(group * 256 + 1)); }

  CTextAttrDialog* dialog = nullptr;
  int32_t kept[3] = {};
};

TEST_F(TextSpacingRangesTest, TypedValuesBeyondTheRangesApplyAsTheirBounds) {
  // Leading is typed only while "Default" is off.
  SendMessage(dialog->Item(TEXTDLG_NOT_DEFAULT), BM_SETCHECK, 1, 0);
  SendMessage(dialog->Item(TEXTDLG_DEFAULT_LEADING), BM_SETCHECK, 0, 0);
  struct Case {
    const char* leading;
    const char* before;
    const char* after;
    int32_t expected[3];
  };
  const Case cases[] = {
      {"4000", "-2000", "5000", {kPoint3000, -kPoint1000, kPoint1000}},
      {"3000", "2000", "-5000", {kPoint3000, kPoint1000, -kPoint1000}},
      {"12", "-12", "-1000", {4233, -4233, -kPoint1000}},  // within the ranges: kept
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.before);
    Type(Field(TEXTDLG_LEADING_GROUP), c.leading);
    Type(Field(TEXTDLG_BEFORE_GROUP), c.before);
    Type(Field(TEXTDLG_AFTER_GROUP), c.after);
    SendMessage(dialog->m_hWnd, WM_COMMAND, TEXTDLG_APPLY, 0);
    SettleForTests();
    const text::CParagraphAttrContext& p = text::ParagraphAttrContext();
    EXPECT_EQ(p.leading, c.expected[0]);
    EXPECT_EQ(p.spaceBefore, c.expected[1]);
    EXPECT_EQ(p.spaceAfter, c.expected[2]);
  }
}

}  // namespace
}  // namespace app
