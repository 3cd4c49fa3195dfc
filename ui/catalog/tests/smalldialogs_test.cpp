// More Subjects and ClipArt Preview from the catalog window's menu: a subject chosen from the
// whole list comes first in the recent list and is shown; the selected item is previewed large,
// and a file that cannot be opened is reported and closes the preview.
#include "ui/catalog/smalldialogs.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/tests/modalsteps.h"
#include "buildpaths/testpaths.h"
#include "ui/catalog/tests/catalogprogram.h"

namespace catalog {
namespace {

using uitest::Shown;

class SmallDialogsProgram : public uitest::CatalogDialogProgram {
 protected:
  std::string Caption() {
    char caption[80] = {};
    GetWindowText(Window(), caption, sizeof caption);
    return caption;
  }
};

TEST_F(SmallDialogsProgram, MoreSubjectsShowsTheChosenSubjectAndBringsItFirst) {
  MakeCatalog({{"Animals", {}}, {"Birds", {}}, {"Cars", {}}});
  for (int i = 1; i <= 8; ++i) Sorlane(("Current" + std::to_string(i)).c_str(), nullptr);
  Open();
  std::vector<std::string> listed;
  std::string compared = "not shown";
  app::test::Steps().steps = {[&](HWND dialog) {
    RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r;
    GetWindowRect(dialog, &r);
    compared = testkit::CompareWithReference(testkit::ScreenArea(r),
                                             INKSTRA_TEST_DATA + "/catalog/moresubjects.png");
    const HWND list = GetDlgItem(dialog, MORESUBJ_LIST);
    for (LRESULT i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
      char text[80] = {};
      SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
      listed.push_back(text);
    }
    SendMessage(list, LB_SETCURSEL, 2, 0);
    SendMessage(dialog, WM_COMMAND, IDOK, MAKELONG(GetDlgItem(dialog, IDOK), BN_CLICKED));
  }};
  WindowCommand(CATCMD_MORE_SUBJECTS);
  EXPECT_EQ(compared, "");
  EXPECT_EQ(listed, (std::vector<std::string>{"Animals", "Birds", "Cars"}));
  EXPECT_EQ(Caption(), "Cars");
  EXPECT_EQ(SorlaneValue("Current1"), "Cars");
  EXPECT_EQ(SorlaneValue("Current3"), "Animals");
}

TEST_F(SmallDialogsProgram, MoreSubjectsWithoutSubjectsCannotBeConfirmed) {
  MakeCatalog({{"Only", {}}});
  Open();
  manager->window->Catalog().subjects.clear();
  bool okEnabled = true;
  app::test::Steps().steps = {
      [&](HWND dialog) { okEnabled = IsWindowEnabled(GetDlgItem(dialog, IDOK)); }};
  WindowCommand(CATCMD_MORE_SUBJECTS);
  EXPECT_FALSE(okEnabled);
}

TEST_F(SmallDialogsProgram, ThePreviewDrawsTheSelectedSymbolLarge) {
  fixtures::WriteNamedDrawing("C:\\ART\\SKY.DRW", {"Sun", "Moon"});
  MakeCatalog({{"Sky", {{"C:\\ART\\SKY.DRW", 2, {"Sun", "Moon"}}}}});
  Open();
  SelectCell(0);  // Moon
  std::string compared = "not shown";
  app::test::Steps().steps = {[&](HWND dialog) {
    RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r;
    GetWindowRect(dialog, &r);
    compared = testkit::CompareWithReference(testkit::ScreenArea(r),
                                             INKSTRA_TEST_DATA + "/catalog/preview.png");
  }};
  WindowCommand(CATCMD_PREVIEW);
  EXPECT_EQ(compared, "");
  EXPECT_TRUE(Shown().empty());
}

TEST_F(SmallDialogsProgram, APreviewOfAMissingFileIsReportedAndEnds) {
  MakeCatalog({{"Gone", {{"C:\\ART\\CAT.WMF", 6, {}}}}});
  Open();
  SelectCell(0);
  WindowCommand(CATCMD_PREVIEW);
  ASSERT_EQ(Shown().size(), 1u);
  EXPECT_EQ(Shown()[0].substr(0, 30), "Cannot open the file CAT.WMF. ");
}

}  // namespace
}  // namespace catalog
