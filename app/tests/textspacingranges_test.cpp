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

constexpr int32_t kPoint500 = 176389;    // 500 points in internal units
constexpr int32_t kPoint1000 = 352778;   // 1000 points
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

  CTextAttrDialog* dialog = nullptr;
  int32_t kept[3] = {};
};

TEST_F(TextSpacingRangesTest, TheThreeSpacingFieldsSpanThePointRanges) {
  struct Case {
    const char* name;
    dialogs::CMeasureValue& field;
    int32_t minimum, maximum;
  };
  const Case cases[] = {{"leading", dialog->LeadingField(), -kPoint500, kPoint3000},
                        {"before", dialog->SpaceBeforeField(), -kPoint1000, kPoint1000},
                        {"after", dialog->SpaceAfterField(), -kPoint1000, kPoint1000}};
  for (const Case& c : cases) {
    EXPECT_EQ(c.field.Minimum(), c.minimum) << c.name;
    EXPECT_EQ(c.field.Maximum(), c.maximum) << c.name;
  }
}

TEST_F(TextSpacingRangesTest, TypedValuesBeyondTheRangesApplyAsTheirBounds) {
  // Leading is typed only while "Default" is off.
  SendMessage(dialog->Item(TEXTDLG_NOT_DEFAULT), BM_SETCHECK, 1, 0);
  SendMessage(dialog->Item(TEXTDLG_DEFAULT_LEADING), BM_SETCHECK, 0, 0);
  Type(dialog->LeadingField().Edit().m_hWnd, "4000");
  Type(dialog->SpaceBeforeField().Edit().m_hWnd, "-2000");
  Type(dialog->SpaceAfterField().Edit().m_hWnd, "5000");
  SendMessage(dialog->m_hWnd, WM_COMMAND, TEXTDLG_APPLY, 0);
  SettleForTests();
  const text::CParagraphAttrContext& p = text::ParagraphAttrContext();
  EXPECT_EQ(p.leading, kPoint3000);
  EXPECT_EQ(p.spaceBefore, -kPoint1000);
  EXPECT_EQ(p.spaceAfter, kPoint1000);
}

TEST_F(TextSpacingRangesTest, NegativeSpacingWithinTheRangeIsKept) {
  Type(dialog->SpaceBeforeField().Edit().m_hWnd, "-12");
  SendMessage(dialog->m_hWnd, WM_COMMAND, TEXTDLG_APPLY, 0);
  SettleForTests();
  EXPECT_EQ(text::ParagraphAttrContext().spaceBefore, -4233);  // -12 points
}

}  // namespace
}  // namespace app
