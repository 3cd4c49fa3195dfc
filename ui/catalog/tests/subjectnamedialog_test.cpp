// Add Subject and Rename Subject through Enter Subject Name: OK waits for a typed name, a new
// name makes a subject that comes first in the recent list, a known one is only chosen, and a
// renamed subject keeps its place in the recent list under its new name.
#include "ui/catalog/subjectnamedialog.h"

#include <gtest/gtest.h>

#include <memory>

#include "app/tests/modalsteps.h"
#include "buildpaths/testpaths.h"
#include "ui/catalog/tests/catalogprogram.h"

namespace catalog {
namespace {

class SubjectNameProgram : public uitest::CatalogDialogProgram {
 protected:
  void SetUp() override {
    CatalogDialogProgram::SetUp();
    if (HasFatalFailure()) return;
    MakeCatalog({{"Animals", {}}, {"Cars", {}}});
    for (int i = 1; i <= 8; ++i) Sorlane(("Current" + std::to_string(i)).c_str(), nullptr);
    Open();
  }
  // The name typed (the edit changed and told so) and OK pressed; whether OK was enabled
  // before and after the typing.
  struct Typed {
    bool okBefore = true, okAfter = false;
    std::string shown;
  };
  Typed Enter(uint16_t command, const char* name, const std::string& reference = "") {
    Typed typed;
    app::test::Steps().steps = {[&](HWND dialog) {
      const HWND edit = GetDlgItem(dialog, kSubjectNameEdit);
      char text[100] = {};
      GetWindowText(edit, text, sizeof text);
      typed.shown = text;
      typed.okBefore = IsWindowEnabled(GetDlgItem(dialog, IDOK));
      SetWindowText(edit, name);
      SendMessage(edit, EM_SETMODIFY, TRUE, 0);
      SendMessage(dialog, WM_COMMAND, kSubjectNameEdit, MAKELONG(edit, EN_CHANGE));
      typed.okAfter = IsWindowEnabled(GetDlgItem(dialog, IDOK));
      if (!reference.empty()) {
        RedrawWindow(dialog, nullptr, 0,
                     RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
        RECT r;
        GetWindowRect(dialog, &r);
        EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r), reference), "");
      }
      SendMessage(dialog, WM_COMMAND, IDOK, MAKELONG(GetDlgItem(dialog, IDOK), BN_CLICKED));
    }};
    WindowCommand(command);
    EXPECT_TRUE(app::test::Steps().steps.empty());
    return typed;
  }
  std::string Caption() {
    char caption[80] = {};
    GetWindowText(Window(), caption, sizeof caption);
    return caption;
  }
};

TEST_F(SubjectNameProgram, AddSubjectMakesANewSubjectThatComesFirst) {
  const Typed typed =
      Enter(CATCMD_ADD_SUBJECT, "Dogs", INKSTRA_TEST_DATA + "/catalog/subjectname.png");
  EXPECT_EQ(typed.shown, "");
  EXPECT_FALSE(typed.okBefore);
  EXPECT_TRUE(typed.okAfter);
  EXPECT_GE(manager->window->Catalog().FindSubject("Dogs"), 0);
  EXPECT_EQ(Caption(), "Dogs");
  EXPECT_EQ(SorlaneValue("Current1"), "Dogs");
  EXPECT_EQ(SubjectsMenuTexts().front(), "10000=Dogs");
}

TEST_F(SubjectNameProgram, AKnownNameIsChosenInsteadOfAdded) {
  Enter(CATCMD_ADD_SUBJECT, "cars");
  EXPECT_EQ(manager->window->Catalog().SubjectCount(), 2);
  EXPECT_EQ(Caption(), "Cars");
  EXPECT_EQ(SorlaneValue("Current1"), "Cars");
  EXPECT_EQ(SorlaneValue("Current2"), "Animals");
}

TEST_F(SubjectNameProgram, RenameKeepsTheSubjectsPlaceInTheRecentList) {
  ASSERT_EQ(Caption(), "Animals");
  const Typed typed = Enter(CATCMD_RENAME_SUBJECT, "Beasts");
  EXPECT_EQ(typed.shown, "Animals");
  EXPECT_LT(manager->window->Catalog().FindSubject("Animals"), 0);
  EXPECT_GE(manager->window->Catalog().FindSubject("Beasts"), 0);
  EXPECT_EQ(Caption(), "Beasts");
  EXPECT_EQ(SorlaneValue("Current1"), "Beasts");
  EXPECT_EQ(SorlaneValue("Current2"), "Cars");
}

}  // namespace
}  // namespace catalog
