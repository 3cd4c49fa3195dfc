// The page-range field: what typing leaves in it.
#include "ui/printing/pagerangefield.h"

#include <gtest/gtest.h>

#include <string>

#include "platform/classlib/wnd.h"
#include "win/user.h"

namespace printing {
namespace {

// Sends the keys one by one as WM_CHAR to a real edit control with the field attached, and returns
// what the edit holds afterwards.
std::string Typed(const char* keys) {
  HWND parent = CreateWindow("STATIC", "", WS_POPUP, 0, 0, 200, 40, 0, 0, 0, nullptr);
  HWND edit =
      CreateWindow("EDIT", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 20, parent, HMENU(12), 0, nullptr);
  CPageRangeField field;
  CWnd control;
  control.m_hWnd = edit;
  EXPECT_EQ(field.HandleEvent(12, framework::EVT_ATTACH, &control, nullptr), 1);
  // The CWnd only lends its handle for the attach; the field goes on filtering without it.
  control.m_hWnd = 0;
  // The cast keeps characters above 0x7F from being sign-extended.
  for (const char* k = keys; *k; ++k) SendMessage(edit, WM_CHAR, WPARAM(uint8_t(*k)), 1);
  char text[64] = {};
  GetWindowText(edit, text, sizeof text);
  // Detached while the edit still exists, since destroying the parent destroys its child too.
  field.HandleEvent(12, framework::EVT_DETACH, nullptr, nullptr);
  DestroyWindow(parent);
  return text;
}

TEST(PageRangeField, KeepsDigitsAndSeparatorsAndDropsTheRest) {
  const struct {
    const char* keys;
    const char* text;
  } cases[] = {
      {"1-3,5:2", "1-3,5:2"},
      {"1a2.3 b", "123"},
      {"12\b4", "14"},  // Backspace reaches the edit control
      {"x;Y/", ""},
  };
  for (const auto& c : cases) EXPECT_EQ(Typed(c.keys), c.text) << c.keys;
  CPageRangeField field;
  EXPECT_EQ(std::string(field.Separators(), 3), "-,:");
  // A byte outside ASCII is neither a digit nor a separator.
  EXPECT_FALSE(PageRangeCharPasses(0xB7, field.Separators()));
}

}  // namespace
}  // namespace printing
