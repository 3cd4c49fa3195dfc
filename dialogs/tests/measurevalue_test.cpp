// Measurement fields: typed text committed once, a second after the last key
// or on leaving the field; the arrow keys stepping like the spinner; text that
// is no measurement refused with the field's value shown again.
#include "dialogs/measurevalue.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dialogs/qmdialog.h"
#include "foundation/unitformat.h"
#include "foundation/unitparse.h"
#include "framework/eventmap.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"

namespace dialogs {
namespace {

struct SpinMessage {
  UINT message;
  WPARAM wParam;
  LPARAM lParam;
};
std::vector<SpinMessage> g_spin;

// The spinner of the field: it notes the messages the field sends it.
LRESULT CALLBACK SpinProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  if (msg >= WM_USER && msg < WM_USER + 0x1000) {
    g_spin.push_back({msg, wp, lp});
    return 0;
  }
  return DefWindowProc(hwnd, msg, wp, lp);
}

// A field that counts the commits its dialog hears of, with the value then.
class CCountingField : public CMeasureValue {
 public:
  CCountingField() : CMeasureValue(nullptr, 1, 0, 0, 0) {}
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override {
    if (code == kMeasureCommitCode) {
      commits.push_back(GetValue());
      return 1;
    }
    return CMeasureValue::HandleEvent(id, code, control, sender);
  }
  std::vector<int32_t> commits;
};

constexpr int32_t kInch = 25400;

class MeasureFieldTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS wc{};
    wc.lpfnWndProc = SpinProc;
    wc.lpszClassName = "MeasureSpin";
    ASSERT_NE(RegisterClass(&wc), 0);
    g_spin.clear();
    framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
    framework::InitEventMapEntry(1, &m_field, 1, &m_map[1]);
    framework::InitEventMapEnd(&m_map[2]);
    m_dialog = std::make_unique<CQmModelessDialog>(95, &m_map[1]);
    ASSERT_EQ(m_dialog->HandleEvent(95, framework::EVT_EXECUTE, nullptr, nullptr), 1);
    m_edit = GetDlgItem(m_dialog->m_hWnd, 257);
    m_other = GetDlgItem(m_dialog->m_hWnd, 300);
    ASSERT_EQ(m_field.EditWindow(), m_edit);
    foundation::UnitDef inches;
    ASSERT_TRUE(foundation::LoadUnitDef(0, inches));
    m_field.SetUnit(inches);
    m_field.SetMeasureRange(5 * kInch, 0, 100 * kInch);
    SetFocus(m_edit);
    testkit::PumpMessages();
    g_spin.clear();
  }
  void TearDown() override {
    if (m_dialog->m_hWnd) DestroyWindow(m_dialog->m_hWnd);
    m_dialog.reset();
    UnregisterClass("MeasureSpin", 0);
    CWnd::DeleteTempMap();
  }
  std::string Shown(int32_t value) const {
    std::string text;
    foundation::FormatMeasurement(text, value, false, m_field.Unit());
    return text;
  }
  std::string Text() const {
    char text[64] = "";
    GetWindowText(m_edit, text, sizeof text);
    return text;
  }
  // Keys typed into the field, the queue left alone: an empty queue would
  // move the virtual clock on to the field's timer.
  void Type(const std::string& text) {
    SendMessage(m_edit, EM_SETSEL, 0, MAKELONG(0, 0x7FFF));
    if (text.empty()) SendMessage(m_edit, WM_CHAR, VK_BACK, 0);
    for (char c : text) SendMessage(m_edit, WM_CHAR, WPARAM(uint8_t(c)), 0);
  }
  // Moves the virtual clock on and runs the queue.
  void Wait(uint32_t ms) {
    platform::ClockAdvance(ms);
    testkit::PumpMessages();
  }
  void Tab() {
    MSG tab{m_edit, WM_KEYDOWN, VK_TAB, 0, 0, {0, 0}};
    if (!m_dialog->PreTranslateMessage(&tab)) testkit::KeyPress(VK_TAB);
    MSG up{GetFocus(), WM_KEYUP, VK_TAB, 0, 0, {0, 0}};
    m_dialog->PreTranslateMessage(&up);
  }

  CCountingField m_field;
  framework::EventMapEntry m_map[3];
  std::unique_ptr<CQmModelessDialog> m_dialog;
  HWND m_edit = 0;
  HWND m_other = 0;
};

TEST_F(MeasureFieldTest, TypedTextCommitsOnceASecondAfterTheLastKey) {
  EXPECT_EQ(Text(), Shown(5 * kInch));
  Type("1");
  Wait(600);
  Type("12");
  Wait(999);
  EXPECT_TRUE(m_field.commits.empty());
  Wait(1);
  ASSERT_EQ(m_field.commits, std::vector<int32_t>{12 * kInch});
  EXPECT_EQ(Text(), Shown(12 * kInch));
  Wait(5000);
  EXPECT_EQ(m_field.commits.size(), 1u);
}

TEST_F(MeasureFieldTest, LeavingTheFieldCommitsAtOnceAndTheTimerNotAgain) {
  Type("7");
  Tab();
  ASSERT_EQ(GetFocus(), m_other);
  EXPECT_EQ(m_field.commits, std::vector<int32_t>{7 * kInch});
  Wait(3000);
  EXPECT_EQ(m_field.commits.size(), 1u);
}

TEST_F(MeasureFieldTest, TheValueAskedForBeforeTheTimerIsTheTypedOne) {
  Type("4.5");
  EXPECT_EQ(m_field.GetValue(), 4 * kInch + kInch / 2);
  // Read, it is no longer pending: the timer is stopped and commits nothing.
  Wait(2000);
  EXPECT_TRUE(m_field.commits.empty());
}

TEST_F(MeasureFieldTest, TheArrowKeysStepLikeTheSpinnerAndShowItsArrowPressed) {
  const int32_t step = foundation::GetSpinStep(m_field.Unit());
  ASSERT_EQ(step, kInch / 10);
  SendMessage(m_edit, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(m_field.GetValue(), 5 * kInch + step);
  ASSERT_EQ(g_spin.size(), 2u);
  EXPECT_EQ(g_spin[0].message, UINT(WM_USER + 1));
  EXPECT_EQ(g_spin[0].wParam, 0u);
  EXPECT_EQ(g_spin[1].message, UINT(WM_USER + 3));
  EXPECT_EQ(g_spin[1].wParam, 1u);
  EXPECT_EQ(g_spin[1].lParam, LPARAM(-1));
  SendMessage(m_edit, WM_KEYUP, VK_UP, 0);
  ASSERT_EQ(g_spin.size(), 3u);
  EXPECT_EQ(g_spin[2].message, UINT(WM_USER + 3));
  EXPECT_EQ(g_spin[2].wParam, 0u);
  EXPECT_EQ(g_spin[2].lParam, 0);
  // The spinner's own up arrow: the same step.
  HWND spinner = GetDlgItem(m_dialog->m_hWnd, 258);
  SendMessage(m_dialog->m_hWnd, WM_COMMAND, 258, MAKELONG(spinner, 0));
  EXPECT_EQ(m_field.GetValue(), 5 * kInch + 2 * step);
  SendMessage(m_edit, WM_KEYDOWN, VK_DOWN, 0);
  EXPECT_EQ(m_field.GetValue(), 5 * kInch + step);
  EXPECT_EQ(g_spin[3].wParam, 1u);  // the down arrow shown pressed
  // Each step was told to the dialog.
  EXPECT_EQ(m_field.commits.size(), 3u);
}

TEST_F(MeasureFieldTest, SteppingAndTypingStayInTheRange) {
  m_field.SetMeasureRange(100 * kInch - 1, 0, 100 * kInch);
  SendMessage(m_edit, WM_KEYDOWN, VK_UP, 0);
  EXPECT_EQ(m_field.GetValue(), 100 * kInch);
  Type("250");
  Wait(1000);
  EXPECT_EQ(m_field.GetValue(), 100 * kInch);
  EXPECT_EQ(Text(), Shown(100 * kInch));
}

TEST(TextSpinnerRanges, SpanFiveHundredToThreeThousandPointsAndPlusMinusAThousand) {
  CMeasureValue first(nullptr, 1, 0, 0, 0), second(nullptr, 1, 0, 0, 0), third(nullptr, 1, 0, 0, 0);
  InitTextSpinnerRanges(first, second, third);
  EXPECT_EQ(first.Minimum(), -176389);
  EXPECT_EQ(first.Maximum(), 1058333);
  for (const CMeasureValue* field : {&second, &third}) {
    EXPECT_EQ(field->Minimum(), -352778);
    EXPECT_EQ(field->Maximum(), 352778);
  }
}

TEST_F(MeasureFieldTest, TextThatIsNoMeasurementIsRefusedAndTheValueShownAgain) {
  const char* const refused[] = {"12abc", "abc", "1.2.3", "--4", "1 2", "99999999999999", ""};
  for (const char* text : refused) {
    SCOPED_TRACE(text);
    // On the timer.
    Type(text);
    Wait(1000);
    EXPECT_EQ(m_field.GetValue(), 5 * kInch);
    EXPECT_EQ(Text(), Shown(5 * kInch));
    // On leaving the field.
    Type(text);
    Tab();
    EXPECT_EQ(m_field.GetValue(), 5 * kInch);
    EXPECT_EQ(Text(), Shown(5 * kInch));
    SetFocus(m_edit);
  }
  EXPECT_TRUE(m_field.commits.empty());
  // A measurement with a unit of its own is one.
  Type("2 in");
  Wait(1000);
  EXPECT_EQ(m_field.commits, std::vector<int32_t>{2 * kInch});
}

}  // namespace
}  // namespace dialogs
