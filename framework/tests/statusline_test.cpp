// The mode texts of the status line.
#include "framework/statusline.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/format.h"
#include "platform/module.h"
#include "win/user.h"

namespace framework {
namespace {

// Two bare popup windows take the place of the mode and zoom fields, and the tests read their
// window text back after driving a CStatusLine. Each test gets new windows. TearDown destroys them
// before unregistering their class, so the next SetUp can register the same name again.
class StatusLineTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::SetMessageModule(platform_ThisModule());
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "StatusField";
    ASSERT_NE(RegisterClass(&wc), 0);
    m_mode = CreateWindow("StatusField", "", WS_POPUP, 0, 0, 200, 20, 0, 0, 0, nullptr);
    m_zoom = CreateWindow("StatusField", "", WS_POPUP, 0, 20, 60, 20, 0, 0, 0, nullptr);
    ASSERT_TRUE(m_mode && m_zoom);
  }
  void TearDown() override {
    DestroyWindow(m_mode);
    DestroyWindow(m_zoom);
    UnregisterClass("StatusField", 0);
  }
  static std::string Text(HWND window) {
    char text[128] = {};
    GetWindowText(window, text, sizeof text);
    return text;
  }
  HWND m_mode = 0;
  HWND m_zoom = 0;
};

TEST_F(StatusLineTest, TheModeShowsItsTextAndANoneOrAMissingOneTheProductName) {
  CStatusLine line;
  line.SetFields(m_mode, m_zoom);
  struct Case {
    uint16_t id;
    const char* text;
  } cases[] = {
      {5664, "Freehand Mode"},
      {0, "Inkstra"},
      {5635, "Inkstra"},
      {5687, "Star Polygon Mode"},
      {5663, "B\xE9zier Curve Mode"},
      {40000, "Inkstra"},
      {5634, "Select Mode"},
  };
  // One status line runs through the cases in order, so a fallback has to replace the text before
  // it: id 0 follows "Freehand Mode" and must show the product name. ModeId still returns the id
  // as given, even 40000.
  for (const Case& c : cases) {
    SetModeText(&line, c.id);
    EXPECT_EQ(line.ModeId(), c.id);
    EXPECT_EQ(Text(m_mode), c.text) << c.id;
  }
  SetModeText(nullptr, 5664);  // no status line: nothing
}

TEST_F(StatusLineTest, AFieldMadeAfterTheActivationShowsTheStoredMode) {
  CStatusLine line;
  SetModeText(&line, 5673);
  EXPECT_EQ(Text(m_mode), "");
  line.SetFields(m_mode, m_zoom);
  EXPECT_EQ(Text(m_mode), "Zoom Mode");
  // This changes only what the fields show; the stored id stays 5673.
  line.ShowDisabled();
  EXPECT_EQ(Text(m_mode), "Select Mode");
  EXPECT_EQ(Text(m_zoom), "0 %");
  EXPECT_EQ(line.ModeId(), 5673);
}

}  // namespace
}  // namespace framework
