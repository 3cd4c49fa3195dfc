// The Dimensions dialog in the started program: command 361 opens it over the selection, mixed
// settings show blank and stay as each dimension has them unless the user changes them, Apply
// is one undo step, and without a dimension it changes the settings of new dimensions only.
#include "app/dimensionsdialog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editoperations.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "document/dimension.h"
#include "document/dimensionunits.h"
#include "document/page.h"
#include "document/undohistory.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

class DimensionsDialogTest : public NewDrawingTest {
 protected:
  void TearDown() override {
    NewDrawingTest::TearDown();
    document::ResetDimensionUnitSettings();
  }
  document::CDimensionSymbol* AddDimension(const char* prefix, int32_t y) {
    auto* d = new document::CDimensionSymbol(document::DIMKIND_HORIZONTAL, nullptr, {0, y},
                                             {25400, y}, {12700, y + 5000}, 0, 0, 0, 0, true);
    document::DimensionTextFormat format = d->TextFormat();
    foundation::UnitDef inches;
    EXPECT_TRUE(foundation::LoadUnitDef(foundation::UNIT_INCHES, inches));
    inches.decimals = 2;
    document::SetDimensionUnit(format, inches);
    format.prefix = prefix;
    d->SetTextFormat(format);
    document::CLayer& layer = *view->Page()->LayerAt(0);
    EXPECT_NE(layer.Symbols().InsertSharedInList(nullptr, d), nullptr);
    return d;
  }
  void SelectAll() {
    document::CLayer& layer = *view->Page()->LayerAt(0);
    for (auto* n = layer.Symbols().GetHeadPosition(); n; n = document::SymbolList::Next(n))
      ToggleSymbolSelection(*view, 0, n->data.Get(), &layer);
    view->selection.Commit();
    foundation::SelectionStateContext().NotifyChange(nullptr);
    SettleForTests();
  }
  std::vector<std::string> Prefixes() {
    std::vector<std::string> out;
    document::CLayer& layer = *view->Page()->LayerAt(0);
    for (auto* n = layer.Symbols().GetHeadPosition(); n; n = document::SymbolList::Next(n))
      if (auto* d = dynamic_cast<const document::CDimensionWithText*>(n->data.Get()))
        out.push_back(d->TextFormat().prefix);
    return out;
  }
  CDimensionsDialog* Open() {
    SendMessage(frame, WM_COMMAND, kDimensionOptionsCommand, 0);
    SettleForTests();
    CDimensionsDialog* dialog = GetDimensionsDialog();
    return dialog && IsWindow(dialog->m_hWnd) ? dialog : nullptr;
  }
  HWND General(CDimensionsDialog& dialog) {
    return GetDlgItem(dialog.m_hWnd, DIMDLG_GENERAL_PANEL);
  }
  std::string Text(HWND panel, uint16_t id) {
    char text[64] = "";
    GetDlgItemText(panel, id, text, sizeof text);
    return text;
  }
  void Press(CDimensionsDialog& dialog, uint16_t id) {
    SendMessage(dialog.m_hWnd, WM_COMMAND, id, MAKELONG(GetDlgItem(dialog.m_hWnd, id), BN_CLICKED));
    SettleForTests();
  }
  int16_t Steps() { return document::GetActiveHistory()->Steps(); }
};

TEST_F(DimensionsDialogTest, MixedPrefixesStayUnlessTypedAndApplyIsOneStep) {
  AddDimension("A=", 0);
  AddDimension("B=", 20000);
  SelectAll();
  CDimensionsDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  const HWND general = General(*dialog);
  EXPECT_TRUE(IsWindowVisible(general));
  EXPECT_FALSE(IsWindowVisible(GetDlgItem(dialog->m_hWnd, DIMDLG_ORIENTATION_PANEL)));
  EXPECT_EQ(Text(general, dialogs::DIMCTL_PREFIX), "");
  EXPECT_NE(dialog->Summary().mixedB & document::DimensionAttributes::B_PREFIX, 0);
  // Filling again after a selection change clears no mixed bit.
  foundation::SelectionStateContext().NotifyChange(nullptr);
  EXPECT_NE(dialog->Summary().mixedB & document::DimensionAttributes::B_PREFIX, 0);

  RECT r;
  GetWindowRect(dialog->m_hWnd, &r);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          INKSTRA_TEST_DATA + "/attrdialogs/dimensions.png"),
            "");

  const int16_t before = Steps();
  Press(*dialog, IDOK);
  EXPECT_EQ(Prefixes(), (std::vector<std::string>{"A=", "B="}));
  EXPECT_EQ(Steps(), before + 1);
  EXPECT_EQ(document::GetActiveHistory()->Current()->nameId, document::UNDO_DIMENSION_STYLE_CHANGE);

  SetDlgItemText(general, dialogs::DIMCTL_PREFIX, "L=");
  Press(*dialog, IDOK);
  EXPECT_EQ(Prefixes(), (std::vector<std::string>{"L=", "L="}));
  // The panels follow: the prefix is no longer mixed.
  EXPECT_EQ(Text(general, dialogs::DIMCTL_PREFIX), "L=");

  // The panel buttons show one panel at a time.
  Press(*dialog, DIMDLG_POSITION_BUTTON);
  EXPECT_TRUE(IsWindowVisible(GetDlgItem(dialog->m_hWnd, DIMDLG_POSITION_PANEL)));
  EXPECT_FALSE(IsWindowVisible(general));
  Press(*dialog, IDCANCEL);
  EXPECT_FALSE(IsWindow(dialog->m_hWnd));
}

TEST_F(DimensionsDialogTest, WithoutADimensionApplyChangesTheDefaultsOnly) {
  CDimensionsDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  const HWND general = General(*dialog);
  EXPECT_EQ(Text(general, dialogs::DIMCTL_PREFIX),
            document::DimensionUnitSettings().settings.format.prefix);
  const int16_t before = Steps();
  SetDlgItemText(general, dialogs::DIMCTL_PREFIX, "D ");
  Press(*dialog, IDOK);
  EXPECT_EQ(Steps(), before);
  EXPECT_EQ(document::DimensionUnitSettings().settings.format.prefix, "D ");
  Press(*dialog, IDCANCEL);
}

// The settings of new dimensions tell their listeners once per Apply that changes them, and
// not at all for an Apply that changes nothing or one that goes to selected dimensions.
TEST_F(DimensionsDialogTest, TheDefaultsAnnounceOneChangePerApplyThatChangesThem) {
  struct Counter : foundation::CStateListener {
    ~Counter() { document::DimensionUnitSettings().RemoveListener(this); }
    void OnChange(foundation::CStateContext*) override { ++heard; }
    int heard = 0;
  } counter;
  document::CDimensionUnitSettings& defaults = document::DimensionUnitSettings();
  defaults.AddListener(&counter);
  CDimensionsDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  const HWND general = General(*dialog);
  SetDlgItemText(general, dialogs::DIMCTL_PREFIX, "P ");
  SetDlgItemText(general, dialogs::DIMCTL_SUFFIX, " S");
  Press(*dialog, IDOK);
  EXPECT_EQ(counter.heard, 1);
  Press(*dialog, IDOK);
  EXPECT_EQ(counter.heard, 1);
  // With a dimension selected the defaults stay as they are.
  AddDimension("A=", 0);
  SelectAll();
  SetDlgItemText(general, dialogs::DIMCTL_PREFIX, "Q ");
  Press(*dialog, IDOK);
  EXPECT_EQ(counter.heard, 1);
  EXPECT_EQ(defaults.settings.format.prefix, "P ");
  EXPECT_EQ(Prefixes(), std::vector<std::string>{"Q "});
  Press(*dialog, IDCANCEL);
}

// The custom angle's dial turns with the field and the field with the dial; Apply stores what
// the dial chose.
TEST_F(DimensionsDialogTest, TheAngleDialAndTheAngleFieldFollowEachOther) {
  CDimensionsDialog* dialog = Open();
  ASSERT_NE(dialog, nullptr);
  Press(*dialog, DIMDLG_ORIENTATION_BUTTON);
  const HWND orientation = GetDlgItem(dialog->m_hWnd, DIMDLG_ORIENTATION_PANEL);
  const HWND dial = GetDlgItem(orientation, dialogs::DIMCTL_ANGLE_DIAL);
  ASSERT_TRUE(dial && IsWindowVisible(dial));
  auto dialValue = [&] { return int(int16_t(SendMessage(dial, WM_USER + 600, 0, 0))); };
  const HWND angleEdit = GetDlgItem(orientation, dialogs::DIMGROUP_ANGLE * 256 + 1);
  const int shown = document::DimensionUnitSettings().settings.angle / 10;
  EXPECT_EQ(dialValue(), shown % 360);

  RECT r;
  GetWindowRect(dialog->m_hWnd, &r);
  EXPECT_EQ(
      testkit::CompareWithReference(testkit::ScreenArea(r),
                                    INKSTRA_TEST_DATA + "/attrdialogs/dimensions_orientation.png"),
      "");

  // A click straight above the dial's centre points it at 90 degrees; the field follows.
  RECT d;
  GetClientRect(dial, &d);
  testkit::ClickClient(dial, d.right / 2, 3);
  SettleForTests();
  EXPECT_EQ(dialValue(), 90);
  char text[32] = "";
  GetWindowText(angleEdit, text, sizeof text);
  EXPECT_EQ(std::string(text).substr(0, 2), "90");
  // A spin step of the field turns the dial.
  SendMessage(orientation, WM_COMMAND, dialogs::DIMGROUP_ANGLE * 256 + 2,
              MAKELONG(GetDlgItem(orientation, dialogs::DIMGROUP_ANGLE * 256 + 2), 0));
  SettleForTests();
  const int stepped = dialValue();
  EXPECT_NE(stepped, 90);
  GetWindowText(angleEdit, text, sizeof text);
  EXPECT_EQ(std::to_string(stepped), std::string(text).substr(0, std::to_string(stepped).size()));

  // Apply without a dimension: the angle of new dimension lines.
  Press(*dialog, IDOK);
  EXPECT_EQ(document::DimensionUnitSettings().settings.angle / 10, stepped);
  Press(*dialog, IDCANCEL);
}

}  // namespace
}  // namespace app
