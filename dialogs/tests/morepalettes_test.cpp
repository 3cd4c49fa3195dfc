// The More Palettes dialog run with a palette list: a line per palette, "(unnamed)" for a
// palette without a name, OK enabled only while the selection names a palette, and its look.
#include "dialogs/morepalettes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "buildpaths/testpaths.h"
#include "dialogs/tests/modalscript.h"

namespace dialogs {
namespace {

// The dialog is given the address of m_palettes, so the palettes are declared before it; the owner
// window, declared first, is destroyed last.
class MorePalettesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // "Greys" and "greys" differ only in case, and the second name is empty, so the list has a
    // duplicate name and an unnamed line.
    for (const char* name : {"Greys", "", "Site Colours", "greys"})
      ASSERT_TRUE(m_palettes.AppendPalette(imaging::NewNamedPalette(name)));
  }
  int16_t Run(std::function<void(HWND)> script) { return m_owner.Run(m_dialog, std::move(script)); }

  test::ScriptOwner m_owner;
  imaging::CColorPalette m_palettes;
  CMorePalettesDialog m_dialog{&m_palettes};
};

std::string Line(HWND dialog, int i) {
  char text[64] = "";
  SendDlgItemMessage(dialog, MOREPAL_PALETTES, LB_GETTEXT, WPARAM(i), LPARAM(text));
  return text;
}

// LB_SETCURSEL sends the parent no notification, so LBN_SELCHANGE is sent by hand; without it the
// dialog would not react to the new selection.
void Select(HWND dialog, int line) {
  SendDlgItemMessage(dialog, MOREPAL_PALETTES, LB_SETCURSEL, WPARAM(line), 0);
  SendMessage(dialog, WM_COMMAND, MOREPAL_PALETTES,
              MAKELONG(GetDlgItem(dialog, MOREPAL_PALETTES), LBN_SELCHANGE));
}

TEST_F(MorePalettesTest, TheSelectedLineChoosesTheFirstPaletteOfItsName) {
  EXPECT_EQ(GetMorePalettesDialog(), &m_dialog);
  Run([&](HWND dialog) {
    ASSERT_EQ(SendDlgItemMessage(dialog, MOREPAL_PALETTES, LB_GETCOUNT, 0, 0), 4);
    EXPECT_EQ(Line(dialog, 1), "(unnamed)");
    EXPECT_FALSE(IsWindowEnabled(GetDlgItem(dialog, IDOK)));
    const struct {
      int line;
      int32_t chosen;
    } cases[] = {{1, 1}, {3, 0}, {2, 2}, {-1, -1}};
    for (const auto& c : cases) {
      Select(dialog, c.line);
      EXPECT_EQ(m_dialog.ChosenPalette(), c.chosen) << c.line;
      EXPECT_EQ(IsWindowEnabled(GetDlgItem(dialog, IDOK)) != 0, c.chosen >= 0) << c.line;
    }
    // The last case left nothing selected, so a line is chosen again before OK is pressed.
    Select(dialog, 2);
    test::Press(dialog, IDOK);
  });
  EXPECT_EQ(m_dialog.ChosenPalette(), 2);
  EXPECT_FALSE(IsWindow(m_dialog.m_hWnd));
}

TEST_F(MorePalettesTest, TheDialogLooksAsItShould) {
  Run([](HWND dialog) {
    Select(dialog, 2);
    EXPECT_EQ(
        test::CompareDialogWithReference(dialog, INKSTRA_TEST_DATA + "/dialogs/morepalettes.png"),
        "");
  });
}

}  // namespace
}  // namespace dialogs
