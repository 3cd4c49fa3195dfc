// The table of the tools' modes: the hints and help each activation sets, and the mode text.
#include "tools/modetable.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

#include "framework/statusline.h"
#include "framework/tests/viewfixture.h"
#include "tools/tool.h"

namespace tools {
namespace {

using framework::GetToolState;
using framework::ToolState;

// The order of the fields matters: the expected values below and the list in Now() are filled in
// by position, and all of them are uint16_t, so a swap would compile.
struct Shown {
  uint16_t initial, pressed, dragging, idle, current, help;
  friend bool operator==(const Shown&, const Shown&) = default;
};

// Lets a failed comparison print the ids by name and not as raw bytes.
std::ostream& operator<<(std::ostream& os, const Shown& s) {
  return os << s.initial << "," << s.pressed << "," << s.dragging << "," << s.idle << " current "
            << s.current << " help " << s.help;
}

Shown Now() {
  const ToolState& s = GetToolState();
  return {s.initialHintId, s.pressedHintId, s.draggingHintId,
          s.idleHintId,    s.currentHintId, s.toolHelpId};
}

TEST(ModeTable, EachModeSetsItsFamilysOrItsOwnHintsAndHelp) {
  struct Case {
    uint16_t id;
    uint8_t variant;
    Shown after;  // from initial 1, 2, 3, 4, current 5, help 6
  } cases[] = {
      {5634, 0, {31780, 31777, 31778, 31779, 5, 17002}},
      {5682, 0, {31780, 31777, 31778, 31779, 5, 17002}},
      {5637, 0, {31839, 31836, 31837, 31838, 5, 6}},
      {5639, 0, {31847, 31844, 31845, 31846, 31847, 6}},
      {5643, 0, {31827, 31836, 31837, 31838, 31827, 6}},
      {5660, 0, {31648, 31645, 31646, 31647, 5, 17217}},
      {5664, 0, {31700, 31697, 31698, 31699, 5, 17228}},
      {5672, 0, {32123, 32124, 32125, 32126, 32123, 19155}},
      {5675, 1, {32148, 32148, 32148, 32033, 5, 19096}},
      {5676, 0, {32076, 32077, 32078, 32079, 5, 6}},
      {5679, 0, {1, 2, 3, 4, 5, 6}},
      {5670, 0, {1, 2, 3, 4, 5, 6}},
      {5681, 0, {31870, 0, 0, 0, 5, 17181}},
      {5687, 0, {31739, 31732, 31733, 31734, 31739, 17242}},
  };
  for (const Case& c : cases) {
    // Each case starts from a fresh state marked 1 to 6, so a number that survives shows a field
    // the mode left alone. Mode 5639 ends with current 31847, its initial hint, while 5634 leaves
    // current at 5. The zeros of 5681 were written, not skipped.
    GetToolState() = ToolState{};
    ToolState& s = GetToolState();
    s.initialHintId = 1, s.pressedHintId = 2, s.draggingHintId = 3, s.idleHintId = 4;
    s.currentHintId = 5, s.toolHelpId = 6;
    // True means that the id is a mode, not that something changed: 5679 and 5670 return true and
    // leave all six numbers as they were.
    EXPECT_TRUE(ApplyModeHints(c.id, c.variant)) << c.id;
    EXPECT_EQ(Now(), c.after) << c.id;
  }
  // A spline tool keeps three of its ids itself.
  const uint16_t kept[3] = {31683, 31684, 31685};
  // The first of the caller's ids becomes the pressed hint and the third the idle hint, while the
  // help id still comes from the table.
  ASSERT_TRUE(ApplyModeHints(5668, 0, kept));
  EXPECT_EQ(Now().pressed, 31683);
  EXPECT_EQ(Now().idle, 31685);
  EXPECT_EQ(Now().help, 17225);
  // Strings that are no modes change nothing.
  for (uint16_t id : {5633, 5635, 5641, 5645, 5646, 5658, 5688}) {
    // The ids tried lie just outside the range of modes (5633 and 5688) and in gaps within it, so
    // a range check alone would not be enough to reject them.
    const Shown before = Now();
    EXPECT_FALSE(ApplyModeHints(id)) << id;
    EXPECT_EQ(Now(), before);
  }
  // The tool state is shared by the whole program, so it is cleared for the tests that follow.
  GetToolState() = ToolState{};
}

TEST(ModeTable, ModesAreUniqueAndInOrder) {
  // The key is the id with its variant: one id may stand in several rows as long as the variants
  // differ. That is why the order check below allows equal neighbours.
  std::set<std::pair<uint16_t, uint8_t>> seen;
  for (int i = 0; i < ToolModeCount(); ++i) {
    const ToolMode& m = ToolModes()[i];
    EXPECT_TRUE(seen.insert({m.id, m.variant}).second) << m.id;
    EXPECT_GE(m.id, 5634);
    EXPECT_LE(m.id, 5687);
    if (i > 0) {
      EXPECT_LE(ToolModes()[i - 1].id, m.id);
    }
  }
  // Adding or removing a mode means changing this number too.
  EXPECT_EQ(seen.size(), 50u);
}

// A tool of one mode, activated as every concrete tool is.
class CModeTool : public CTool {
 public:
  explicit CModeTool(uint16_t mode) : m_mode(mode) {}
  void Activate(HWND window) override { ActivateInMode(this, window, m_mode); }

 private:
  uint16_t m_mode;
};

class ModeActivationTest : public framework::testing::ViewTest {
 protected:
  void SetUp() override {
    ViewTest::SetUp();
    view.Tracker().ActivateTracker(1, window);
    // A plain popup window serves as the status line's mode field, so the text shown can be read
    // back with GetWindowText.
    m_field = CreateWindow(kClass, "", WS_POPUP, 0, 0, 200, 20, 0, 0, 0, nullptr);
    framework::GetStatusLine().SetFields(m_field, 0);
  }
  void TearDown() override {
    view.Tracker().SetTrackerTarget(window, nullptr);
    // The status line lets go of the field before the window is destroyed, so it does not keep a
    // dead handle.
    framework::GetStatusLine().SetFields(0, 0);
    DestroyWindow(m_field);
    ViewTest::TearDown();
  }
  std::string Mode() const {
    // Zeroed first, so an empty field or a failed read gives an empty string.
    char text[64] = {};
    GetWindowText(m_field, text, sizeof text);
    return text;
  }
  HWND m_field = 0;
};

TEST_F(ModeActivationTest, TheActivationShowsTheModeAfterItsHints) {
  CModeTool line(5660), blend(5679), zoom(5673), align(5676);
  view.SetTool(&line, 0);
  EXPECT_EQ(Mode(), "Line Mode");
  // ApplyModeHints alone leaves the current hint untouched for 5660; the full activation also
  // makes the initial hint, 31648, the current one.
  EXPECT_EQ(Now(), (Shown{31648, 31645, 31646, 31647, 31648, 17217}));
  // A mode that sets no hints shows what the release cleared; kept help stays in force.
  view.SetTool(&blend, 0);
  EXPECT_EQ(Mode(), "Blend Mode");
  // The four zeros come from the release of the line tool, as mode 5679 writes none of them. The
  // current hint and the help id are still those of the line mode.
  EXPECT_EQ(Now(), (Shown{0, 0, 0, 0, 31648, 17217}));
  view.SetTool(&zoom, 0);
  view.SetTool(&align, 0);
  EXPECT_EQ(Mode(), "Align Origin Mode");
  // Mode 5676 sets no help of its own, so this is the id left by the zoom mode before it.
  EXPECT_EQ(Now().help, 18330);
  EXPECT_EQ(framework::GetStatusLine().ModeId(), 5676);
}

}  // namespace
}  // namespace tools
