// The Line Length Options dialog in the started program: command 1030 shows the settings of new
// labels, OK stores the chosen codes and texts; with one line selected OK labels that line
// through Show line length (a label it had is replaced) and the settings come back, and Cancel
// changes nothing.
#include "app/linelengthoptions.h"

#include <gtest/gtest.h>

#include <string>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/tests/modalsteps.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/page.h"
#include "document/symbollinks.h"
#include "document/undohistory.h"
#include "platform/testkit/testkit.h"
#include "tools/textcommands.h"

namespace app {
namespace {

class LineLengthOptionsTest : public NewDrawingTest {
 protected:
  void SetUp() override {
    NewDrawingTest::SetUp();
    kept = text::GetLineLengthSettings();
    // Show line length, which OK runs, is the text commands'.
    tools::InstallTextCommands();
  }
  void TearDown() override {
    tools::RemoveTextCommands();
    text::SetLineLengthShown(false);
    text::GetLineLengthSettings() = kept;
    NewDrawingTest::TearDown();
  }
  static void Press(HWND dialog, uint16_t id) {
    SendMessage(dialog, WM_COMMAND, id, MAKELONG(GetDlgItem(dialog, id), BN_CLICKED));
  }
  static bool Checked(HWND dialog, uint16_t id) {
    return LOWORD(DWORD(SendDlgItemMessage(dialog, id, WM_USER + 0, 0, 0))) == 1;
  }
  size_t Symbols() {
    size_t n = 0;
    for (auto* node = view->Page()->LayerAt(0)->Symbols().GetHeadPosition(); node;
         node = document::SymbolList::Next(node))
      ++n;
    return n;
  }

  text::LineLengthSettings kept;
};

TEST_F(LineLengthOptionsTest, TheRadiosShowAndStoreTheLabelsCodes) {
  test::CModalSteps steps(frame);
  // Code 7 shows as Right, 1 as Middle.
  text::GetLineLengthSettings().placement = 7;
  text::GetLineLengthSettings().alignment = 1;
  std::string picture = "not shown";
  bool right = false, middle = false;
  ASSERT_TRUE(steps.Run(kLineLengthOptionsCommand, {[&](HWND dialog) {
                          right = Checked(dialog, LLO_RIGHT);
                          middle = Checked(dialog, LLO_MIDDLE);
                          RECT r;
                          GetWindowRect(dialog, &r);
                          picture = testkit::CompareWithReference(
                              testkit::ScreenArea(r),
                              INKSTRA_TEST_DATA + "/attrdialogs/linelengthoptions.png");
                        }}));
  EXPECT_TRUE(right);
  EXPECT_TRUE(middle);
  EXPECT_EQ(picture, "");
  // Cancel kept the codes.
  EXPECT_EQ(text::GetLineLengthSettings().placement, 7);

  struct Case {
    uint16_t horizontal, vertical;
    int16_t placement, alignment;
  };
  const Case cases[] = {
      {LLO_LEFT, LLO_TOP, 5, 3}, {LLO_CENTER, LLO_MIDDLE, 0, 1}, {LLO_RIGHT, LLO_BOTTOM, 4, 2}};
  for (const Case& c : cases) {
    ASSERT_TRUE(steps.Run(kLineLengthOptionsCommand, {[&](HWND dialog) {
                            CheckRadioButton(dialog, LLO_LEFT, LLO_RIGHT, c.horizontal);
                            CheckRadioButton(dialog, LLO_TOP, LLO_BOTTOM, c.vertical);
                            SetDlgItemText(dialog, LLO_PREFIX, "L=");
                            SendDlgItemMessage(dialog, LLO_PRECISION, CB_SETCURSEL, 3, 0);
                            Press(dialog, IDOK);
                          }}));
    EXPECT_EQ(text::GetLineLengthSettings().placement, c.placement);
    EXPECT_EQ(text::GetLineLengthSettings().alignment, c.alignment);
    EXPECT_EQ(text::GetLineLengthSettings().prefix, "L=");
    EXPECT_EQ(text::GetLineLengthSettings().unit.decimals, 3);
  }
  // Nothing was selected: no label was made.
  EXPECT_EQ(Symbols(), 0u);
}

TEST_F(LineLengthOptionsTest, OnOneLineOkLabelsItAndTheSettingsComeBack) {
  auto* line = new document::CGroupSymbol(new document::CLineShape({0, 0}, {50800, 0}));
  document::CLayer& layer = *view->Page()->LayerAt(0);
  ASSERT_NE(layer.Symbols().InsertSharedInList(nullptr, line), nullptr);
  ToggleSymbolSelection(*view, 1, line, &layer);
  view->selection.Commit();
  text::GetLineLengthSettings().prefix = "";
  test::CModalSteps steps(frame);

  // Cancel changes nothing.
  ASSERT_TRUE(steps.Run(kLineLengthOptionsCommand, {[&](HWND dialog) {
                          SetDlgItemText(dialog, LLO_PREFIX, "no");
                          Press(dialog, IDCANCEL);
                        }}));
  EXPECT_EQ(Symbols(), 1u);
  EXPECT_EQ(text::GetLineLengthSettings().prefix, "");

  const int16_t before = document::GetActiveHistory()->Steps();
  ASSERT_TRUE(steps.Run(kLineLengthOptionsCommand, {[&](HWND dialog) {
                          SetDlgItemText(dialog, LLO_PREFIX, "L=");
                          Press(dialog, IDOK);
                        }}));
  EXPECT_EQ(Symbols(), 2u);
  EXPECT_EQ(document::GetActiveHistory()->Steps(), before + 1);
  // The label took the dialog's prefix; the settings of new labels did not.
  EXPECT_EQ(text::GetLineLengthSettings().prefix, "");
  const document::CSymbol* label =
      view->Page()->LayerAt(0)->Symbols().GetTailPosition()->data.Get();
  std::string prefix;
  label->Props().GetPropertyText(text::PROP_LENGTH_PREFIX, prefix);
  const document::CSymbol* head = view->Page()->LayerAt(0)->Symbols().GetHeadPosition()->data.Get();
  std::string other;
  head->Props().GetPropertyText(text::PROP_LENGTH_PREFIX, other);
  EXPECT_EQ(prefix + other, "L=");

  // Opened again on the labelled line, the dialog shows the label's own prefix.
  std::string shown;
  ASSERT_TRUE(steps.Run(kLineLengthOptionsCommand, {[&](HWND dialog) {
                          char text[32] = "";
                          GetDlgItemText(dialog, LLO_PREFIX, text, sizeof text);
                          shown = text;
                        }}));
  EXPECT_EQ(shown, "L=");
  EXPECT_EQ(text::GetLineLengthSettings().prefix, "");

  // OK on the labelled line replaces its label: one step, whose Undo brings the old one back
  // tied to the line.
  ASSERT_TRUE(steps.Run(kLineLengthOptionsCommand, {[&](HWND dialog) {
                          SetDlgItemText(dialog, LLO_PREFIX, "M=");
                          Press(dialog, IDOK);
                        }}));
  EXPECT_EQ(Symbols(), 2u);
  EXPECT_EQ(document::GetActiveHistory()->Steps(), before + 2);
  auto labelPrefix = [&] {
    const document::CSymbol* partner = document::LinkPartner(line);
    std::string text;
    if (partner) partner->Props().GetPropertyText(text::PROP_LENGTH_PREFIX, text);
    return text;
  };
  EXPECT_EQ(labelPrefix(), "M=");
  SendMessage(frame, WM_COMMAND, EDIT_UNDO, 0);
  SettleForTests();
  EXPECT_EQ(Symbols(), 2u);
  EXPECT_EQ(labelPrefix(), "L=");
  ASSERT_NE(document::LinkPartner(line), nullptr);
  EXPECT_EQ(document::LinkPartner(document::LinkPartner(line)), line);
  EXPECT_NE(view->Page()->LayerAt(0)->Symbols().Find(document::LinkPartner(line)), nullptr);
  SendMessage(frame, WM_COMMAND, EDIT_REDO, 0);
  SettleForTests();
  EXPECT_EQ(Symbols(), 2u);
  EXPECT_EQ(labelPrefix(), "M=");
}

// Before any label was loaded the dialog shows the settings new labels start with: Center,
// Middle and no prefix or suffix. A label whose unit is the one held leaves the unit alone
// (nothing to tell the unit button); another unit replaces it.
TEST_F(LineLengthOptionsTest, TheStartSettingsShowAndALabelsEqualUnitChangesNothing) {
  test::CModalSteps steps(frame);
  bool center = false, middle = false;
  std::string prefix = "x", suffix = "x";
  ASSERT_TRUE(steps.Run(kLineLengthOptionsCommand, {[&](HWND dialog) {
                          center = Checked(dialog, LLO_CENTER);
                          middle = Checked(dialog, LLO_MIDDLE);
                          char text[32] = "";
                          GetDlgItemText(dialog, LLO_PREFIX, text, sizeof text);
                          prefix = text;
                          GetDlgItemText(dialog, LLO_SUFFIX, text, sizeof text);
                          suffix = text;
                          Press(dialog, IDCANCEL);
                        }}));
  EXPECT_TRUE(center);
  EXPECT_TRUE(middle);
  EXPECT_EQ(prefix, "");
  EXPECT_EQ(suffix, "");

  // A labelled line, its label made with the settings' unit.
  auto* line = new document::CGroupSymbol(new document::CLineShape({0, 0}, {50800, 0}));
  document::CLayer& layer = *view->Page()->LayerAt(0);
  ASSERT_NE(layer.Symbols().InsertSharedInList(nullptr, line), nullptr);
  ToggleSymbolSelection(*view, 1, line, &layer);
  view->selection.Commit();
  ASSERT_TRUE(steps.Run(kLineLengthOptionsCommand, {[&](HWND dialog) { Press(dialog, IDOK); }}));
  ASSERT_EQ(Symbols(), 2u);
  text::LineLengthSettings same = text::GetLineLengthSettings();
  EXPECT_FALSE(ReadLineLabelSettings(*line, same));
  EXPECT_TRUE(foundation::UnitDefsEqual(same.unit, text::GetLineLengthSettings().unit));
  text::LineLengthSettings other = text::GetLineLengthSettings();
  other.unit.decimals = uint8_t(other.unit.decimals + 1);
  other.unit.abbreviation = "zz";
  EXPECT_TRUE(ReadLineLabelSettings(*line, other));
  EXPECT_TRUE(foundation::UnitDefsEqual(other.unit, text::GetLineLengthSettings().unit));
}

}  // namespace
}  // namespace app
