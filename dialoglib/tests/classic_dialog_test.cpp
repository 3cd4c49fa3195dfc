// The classic controls inside a dialog made from a template: sizes from
// their ideal sizes, creation data, the default button following the focus,
// and mnemonics.
#include <gtest/gtest.h>

#include "dialoglib/statictext.h"
#include "dialoglib/tests/dialog_fixture.h"

namespace {

using quilmartest::DialogTest;

TEST_F(DialogTest, ClassicControlsTakeTheirPlaceAndTheKeyboard) {
  HWND owner = Top();
  HWND dialog = Create(owner, 96);
  ASSERT_TRUE(dialog);
  Pump(dialog);
  HWND ok = GetDlgItem(dialog, 1), cancel = GetDlgItem(dialog, 2);
  HWND check = GetDlgItem(dialog, 961), one = GetDlgItem(dialog, 962),
       two = GetDlgItem(dialog, 963);
  ASSERT_TRUE(ok && cancel && check && one && two);
  // Laid out at their ideal sizes.
  const LRESULT ideal = SendMessage(cancel, QCM_GETMINSIZE, 0, 0);
  RECT r;
  GetClientRect(cancel, &r);
  EXPECT_EQ(r.right, LOWORD(ideal));
  EXPECT_EQ(r.bottom, HIWORD(ideal));
  // Creation data from the template.
  EXPECT_EQ(SendMessage(GetDlgItem(dialog, 964), STM_GETVALUE, 0, 0), 40);
  char text[64] = {};
  GetWindowText(GetDlgItem(dialog, 965), text, sizeof text);
  EXPECT_STREQ(text, "Text from a resource");

  // The focus on the second push button makes it the default one.
  SetFocus(ok);
  EXPECT_EQ(SendMessage(ok, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
  Offer(dialog, ok, WM_KEYDOWN, VK_TAB);
  Pump(dialog);
  EXPECT_EQ(GetFocus(), cancel);
  EXPECT_EQ(SendMessage(cancel, WM_GETDLGCODE, 0, 0) & DLGC_DEFPUSHBUTTON, DLGC_DEFPUSHBUTTON);
  EXPECT_EQ(SendMessage(ok, WM_GETDLGCODE, 0, 0) & DLGC_UNDEFPUSHBUTTON, DLGC_UNDEFPUSHBUTTON);

  // Mnemonics click the check box and choose a radio button.
  Offer(dialog, cancel, WM_CHAR, 'c');
  Pump(dialog);
  EXPECT_EQ(SendMessage(check, BM_GETCHECK, 0, 0), 1);
  Offer(dialog, check, WM_CHAR, 't');
  Pump(dialog);
  EXPECT_EQ(SendMessage(two, BM_GETCHECK, 0, 0), 1);
  EXPECT_EQ(SendMessage(one, BM_GETCHECK, 0, 0), 0);
  EXPECT_EQ(GetFocus(), two);
  DestroyWindow(dialog);
}

}  // namespace
