// The More Palettes dialog run with a palette list: a line per palette, "(unnamed)" for a
// palette without a name, OK enabled only while the selection names a palette, and its look.
#include "dialogs/morepalettes.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "platform/testkit/testkit.h"

namespace dialogs {
namespace {

std::function<void(HWND dialog)> g_script;

LRESULT CALLBACK OwnerProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg == WM_ENTERIDLE && g_script) {
    HWND dialog = HWND(LOWORD(lp));
    auto script = std::move(g_script);
    g_script = nullptr;
    script(dialog);
    if (IsWindow(dialog))
      SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELONG(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

class MorePalettesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS wc{};
    wc.lpfnWndProc = OwnerProc;
    wc.lpszClassName = "MorePalettesOwner";
    ASSERT_NE(RegisterClass(&wc), 0);
    m_owner = CreateWindow("MorePalettesOwner", "Owner", WS_POPUP | WS_VISIBLE, 0, 0, 640, 480, 0,
                           0, 0, nullptr);
    SetActiveWindow(m_owner);
    for (const char* name : {"Greys", "", "Site Colours", "greys"})
      ASSERT_TRUE(m_palettes.AppendPalette(imaging::NewNamedPalette(name)));
  }
  void TearDown() override {
    g_script = nullptr;
    DestroyWindow(m_owner);
    UnregisterClass("MorePalettesOwner", 0);
    CWnd::DeleteTempMap();
  }
  int16_t Run(std::function<void(HWND)> script) {
    g_script = std::move(script);
    return m_dialog.HandleEvent(1, framework::EVT_EXECUTE, nullptr, nullptr);
  }

  HWND m_owner = 0;
  imaging::CColorPalette m_palettes;
  CMorePalettesDialog m_dialog{&m_palettes};
};

std::string Line(HWND dialog, int i) {
  char text[64] = "";
  SendDlgItemMessage(dialog, MOREPAL_PALETTES, LB_GETTEXT, WPARAM(i), LPARAM(text));
  return text;
}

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
    Select(dialog, 2);
    SendMessage(dialog, WM_COMMAND, IDOK, MAKELONG(GetDlgItem(dialog, IDOK), BN_CLICKED));
  });
  EXPECT_EQ(m_dialog.ChosenPalette(), 2);
  EXPECT_FALSE(IsWindow(m_dialog.m_hWnd));
}

TEST_F(MorePalettesTest, TheDialogLooksAsItShould) {
  Run([](HWND dialog) {
    Select(dialog, 2);
    testkit::PumpMessages();
    RECT r;
    GetWindowRect(dialog, &r);
    EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                            INKSTRA_TEST_DATA "/dialogs/morepalettes.png"),
              "");
  });
}

}  // namespace
}  // namespace dialogs
