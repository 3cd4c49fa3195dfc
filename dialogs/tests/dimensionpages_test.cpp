// The Dimensions dialog's pages filled from a summary of selected dimensions, mixed values
// shown blank, in the third state or with no radio checked, and from the settings for new
// dimensions, with nothing mixed; the precision list with the locale's decimal separator.
#include "dialogs/dimensionpages.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "dialogs/qmdialog.h"
#include "foundation/tests/intl.h"
#include "foundation/units.h"
#include "framework/eventmap.h"
#include "platform/testkit/testkit.h"

namespace dialogs {
namespace {

// Fills the Dimensions pages' controls in a real dialog window and reads them back. The fixture
// puts all pages in one window and connects four measure fields to it through an event map. The
// tests then call the Fill functions, from a summary that can mark values as mixed or from plain
// settings, and look at the texts, check states and radio buttons. Some tests fill the same
// controls more than once on purpose, so that what an earlier fill left behind would show.
LRESULT CALLBACK SpinProc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
  return DefWindowProc(hwnd, msg, wp, lp);
}

class DimensionPagesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    WNDCLASS wc{};
    wc.lpfnWndProc = SpinProc;
    wc.lpszClassName = "MeasureSpin";
    // The class is registered before the dialog is made, as creating a dialog fails on a control
    // class that is not known.
    ASSERT_NE(RegisterClass(&wc), 0);
    framework::InitEventMapEntry(0, nullptr, 0, &m_map[0]);
    CMeasureValue* fields[] = {&m_gap, &m_extension, &m_angle, &m_arrow};
    const uint16_t groups[] = {DIMGROUP_GAP, DIMGROUP_EXTENSION, DIMGROUP_ANGLE, DIMGROUP_ARROW};
    // The fields take entries 1 to 4 as groups, and the end entry follows at 5. The dialog is
    // given the map from entry 1, so entry 0 lies outside what it sees.
    for (int i = 0; i < 4; ++i)
      framework::InitEventMapEntry(groups[i], fields[i], 1, &m_map[i + 1]);
    framework::InitEventMapEnd(&m_map[5]);
    m_dialog = std::make_unique<CQmModelessDialog>(186, &m_map[1]);
    ASSERT_EQ(m_dialog->HandleEvent(186, framework::EVT_EXECUTE, nullptr, nullptr), 1);
    HWND page = m_dialog->m_hWnd;
    // One window serves as all three pages, so a single dialog holds every control the Fill
    // functions look for.
    m_pages = DimensionPages{page, page, page, &m_gap, &m_extension, &m_arrow, &m_angle};
    foundation::UnitDef inches;
    ASSERT_TRUE(foundation::LoadUnitDef(0, inches));
    for (CMeasureValue* f : fields) f->SetUnit(inches);
  }
  void TearDown() override {
    if (m_dialog->m_hWnd) DestroyWindow(m_dialog->m_hWnd);
    m_dialog.reset();
    // Windows refuses to unregister a class that still has windows, so the dialog goes first. The
    // name must be free again for the next SetUp.
    UnregisterClass("MeasureSpin", 0);
    CWnd::DeleteTempMap();
  }
  HWND Page() const { return m_dialog->m_hWnd; }
  std::string Text(uint16_t id) const {
    char text[64] = "";
    GetDlgItemText(Page(), id, text, sizeof text);
    return text;
  }
  LRESULT Check(uint16_t id) const {
    // WM_USER + 0 is BM_GETCHECK in 16-bit Windows: 0 is unchecked, 1 checked and 2 the third
    // state.
    return LOWORD(SendDlgItemMessage(Page(), id, WM_USER + 0, 0, 0));
  }
  // The checked button of a radio group, 0 for none.
  int Checked(uint16_t first, uint16_t last) const {
    // Gives back the control's id and not its place in the group, so callers compare with ids such
    // as 24.
    for (uint16_t id = first; id <= last; ++id) {
      if (Check(id) == 1) return id;
    }
    return 0;
  }

  CMeasureValue m_gap{nullptr, 0, 0, 0, 1};
  CMeasureValue m_extension{nullptr, 0, 0, 0, 1};
  CMeasureValue m_angle{nullptr, 0, 0, 0, 1};
  CMeasureValue m_arrow{nullptr, 0, 0, 0, 1};
  framework::EventMapEntry m_map[6];
  std::unique_ptr<CQmModelessDialog> m_dialog;
  DimensionPages m_pages;
};

DimensionSummary TwoDimensions() {
  DimensionSummary s;
  s.gap = 2540;
  s.extension = 5080;
  s.options = DimensionSummary::SHOW_TEXT | DimensionSummary::OUTSIDE_ARROWS;
  s.orientation = 2;
  s.angle = 450;
  s.prefix = "L=";
  s.suffix = "mm";
  s.hpos = 3;
  s.vpos = 1;
  s.outsideArrowLength = 1270;
  // The summary is marked as made, with no value mixed yet; tests add the mixed flags they need.
  s.mixedA = DimensionSummary::A_SUMMARISED;
  return s;
}

TEST_F(DimensionPagesTest, MixedValuesShowBlankInTheThirdStateOrWithNoRadio) {
  DimensionSummary s = TwoDimensions();
  FillGeneralPageFromSummary(m_pages, s);
  FillOrientationFromSummary(m_pages, s);
  FillPositionFromSummary(m_pages, s);
  EXPECT_NE(Text(2561), "");
  EXPECT_EQ(Check(DIMCTL_SHOW_TEXT), 1);
  EXPECT_EQ(Check(DIMCTL_SHOW_EXTENSIONS), 0);
  EXPECT_EQ(Text(DIMCTL_PREFIX), "L=");
  // The radio ids follow the values: orientation 2 gives 22 + 2 = 24, hpos 3 gives 27 + 3 = 30 and
  // vpos 1 gives 31 + 1 = 32.
  EXPECT_EQ(Checked(DIMCTL_ORIENTATION_FIRST, DIMCTL_ORIENTATION_LAST), 24);
  EXPECT_EQ(Checked(DIMCTL_HPOS_FIRST, DIMCTL_HPOS_LAST), 30);
  EXPECT_EQ(Checked(DIMCTL_VPOS_FIRST, DIMCTL_VPOS_LAST), 32);

  s.mixedA |= DimensionSummary::A_GAP | DimensionSummary::A_SHOW_TEXT;
  s.mixedB = DimensionSummary::B_ORIENTATION | DimensionSummary::B_ANGLE |
             DimensionSummary::B_PREFIX | DimensionSummary::B_HPOS |
             DimensionSummary::B_ARROW_LENGTH;
  FillGeneralPageFromSummary(m_pages, s);
  FillOrientationFromSummary(m_pages, s);
  FillPositionFromSummary(m_pages, s);
  // The gap, angle and arrow length are marked as mixed and their edits go blank. The extension,
  // in 2817, is not marked and keeps its text.
  EXPECT_EQ(Text(2561), "");
  EXPECT_NE(Text(2817), "");
  EXPECT_EQ(Text(3329), "");
  EXPECT_EQ(Text(3073), "");
  // Only the edit is blank; the field still holds the summary's value.
  EXPECT_EQ(m_gap.GetValue(), 2540);
  EXPECT_EQ(Check(DIMCTL_SHOW_TEXT), 2);
  EXPECT_EQ(Text(DIMCTL_PREFIX), "");
  EXPECT_EQ(Text(DIMCTL_SUFFIX), "mm");
  // Button 24 was checked by the first fill, so the mixed fill must also clear a group and not
  // merely leave it alone. The vpos group is not marked and keeps 32.
  EXPECT_EQ(Checked(DIMCTL_ORIENTATION_FIRST, DIMCTL_ORIENTATION_LAST), 0);
  EXPECT_EQ(Checked(DIMCTL_HPOS_FIRST, DIMCTL_HPOS_LAST), 0);
  EXPECT_EQ(Checked(DIMCTL_VPOS_FIRST, DIMCTL_VPOS_LAST), 32);
}

TEST_F(DimensionPagesTest, TheSettingsForNewDimensionsShowNothingMixed) {
  DimensionSummary s = TwoDimensions();
  s.mixedA |= DimensionSummary::A_SHOW_TEXT | DimensionSummary::A_SHOW_EXTENSIONS;
  s.mixedB = DimensionSummary::B_ORIENTATION | DimensionSummary::B_HPOS | DimensionSummary::B_VPOS;
  // The controls are first put into the mixed look, so the fills from settings must replace third
  // states and check a radio where none was.
  FillGeneralPageFromSummary(m_pages, s);
  FillOrientationFromSummary(m_pages, s);
  FillPositionFromSummary(m_pages, s);
  document::DimensionSettings settings;
  settings.showText = false;
  settings.showExtensions = true;
  settings.orientation = 4;
  settings.hpos = 1;
  settings.vpos = 2;
  settings.format.prefix = "P";
  FillGeneralPageFromSettings(m_pages, settings);
  FillOrientationFromSettings(m_pages, settings);
  FillPositionFromSettings(m_pages, settings);
  EXPECT_EQ(Check(DIMCTL_SHOW_TEXT), 0);
  EXPECT_EQ(Check(DIMCTL_SHOW_EXTENSIONS), 1);
  EXPECT_EQ(Text(DIMCTL_PREFIX), "P");
  EXPECT_EQ(m_gap.GetValue(), settings.gap);
  // Orientation 4 gives 22 + 4 = 26, hpos 1 gives 27 + 1 = 28 and vpos 2 gives 31 + 2 = 33.
  EXPECT_EQ(Checked(DIMCTL_ORIENTATION_FIRST, DIMCTL_ORIENTATION_LAST), 26);
  EXPECT_EQ(Checked(DIMCTL_HPOS_FIRST, DIMCTL_HPOS_LAST), 28);
  EXPECT_EQ(Checked(DIMCTL_VPOS_FIRST, DIMCTL_VPOS_LAST), 33);
}

TEST_F(DimensionPagesTest, ThePrecisionListUsesTheLocalesSeparator) {
  // The separator has to be in force before the list is filled, since it becomes part of the
  // entries' text.
  const foundation::ScopedIntl intl{{"sDecimal", ","}};
  FillPrecisionList(m_pages);
  HWND list = GetDlgItem(Page(), DIMCTL_PRECISION);
  // The entries run from 0 to 4 decimals, so an entry's index is its number of decimals. Entry 0
  // has no separator at all.
  ASSERT_EQ(SendMessage(list, CB_GETCOUNT, 0, 0), 5);
  char text[16] = "";
  SendMessage(list, CB_GETLBTEXT, 0, LPARAM(text));
  EXPECT_STREQ(text, "x");
  SendMessage(list, CB_GETLBTEXT, 4, LPARAM(text));
  EXPECT_STREQ(text, "x,xxxx");
  DimensionSummary s;
  SelectPrecisionEntry(m_pages, false, s, 2);
  EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 2);
  s.mixedA = DimensionSummary::A_DECIMALS;
  SelectPrecisionEntry(m_pages, true, s, 2);
  // With the flag true and the decimals mixed, nothing is selected, whatever precision is passed.
  EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), -1);
  // With the flag false the summary's mixed mark is not heeded, and entry 3 is selected although
  // A_DECIMALS is still set.
  SelectPrecisionEntry(m_pages, false, s, 3);
  EXPECT_EQ(SendMessage(list, CB_GETCURSEL, 0, 0), 3);
}

}  // namespace
}  // namespace dialogs
