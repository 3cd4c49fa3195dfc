// The Custom Units command in the started program: the unit picker's "Define Custom Units..."
// runs the program's Custom Units dialog, whose Save to drawing is offered while a drawing is
// open, and a unit saved to the drawing is the drawing's after OK, the drawing changed.
#include <gtest/gtest.h>

#include <memory>

#include "app/documentwindow.h"
#include "app/tests/modalsteps.h"
#include "app/tests/programstart.h"
#include "dialogs/availableunits.h"
#include "dialogs/customunitsdialog.h"
#include "document/drawdocument.h"
#include "foundation/units.h"

namespace app {
namespace {

class CustomUnitsCommandTest : public StartedProgramTest {
 protected:
  void TearDown() override {
    m_steps.reset();
    StartedProgramTest::TearDown();
  }
  std::unique_ptr<test::CModalSteps> m_steps;
};

void Type(HWND dialog, uint16_t id, const char* text) {
  SetDlgItemText(dialog, id, text);
  SendMessage(dialog, WM_COMMAND, id, MAKELONG(GetDlgItem(dialog, id), EN_CHANGE));
}

TEST_F(CustomUnitsCommandTest, TheCommandRunsTheDialogAndAUnitSavedToTheDrawingStaysThere) {
  EXPECT_EQ(dialogs::CCustomUnitsCommand::Runner(), &dialogs::RunCustomUnitsDialog);
  SendMessage(frame, WM_COMMAND, 277, MAKELONG(0, 1));
  PumpThroughTheApplicationForTests();
  document::CDrawDocument* doc = document::GetActiveDocument();
  ASSERT_NE(doc, nullptr);
  doc->SetModified(0);
  m_steps = std::make_unique<test::CModalSteps>(frame);
  test::Steps().steps = {[&](HWND dialog) {
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, dialogs::CUSTUNITS_SAVE_DRAWING)));
    Type(dialog, dialogs::CUSTUNITS_NAME, "leagues");
    Type(dialog, dialogs::CUSTUNITS_SCALE, "1");
    Type(dialog, dialogs::CUSTUNITS_PER, "3");
    Type(dialog, dialogs::CUSTUNITS_ABBREVIATION, "lg");
    Type(dialog, dialogs::CUSTUNITS_MINOR, "");
    Type(dialog, dialogs::CUSTUNITS_SECOND_ABBREVIATION, "");
    SendMessage(dialog, WM_COMMAND, dialogs::CUSTUNITS_SAVE_DRAWING,
                MAKELONG(GetDlgItem(dialog, dialogs::CUSTUNITS_SAVE_DRAWING), BN_CLICKED));
    SendMessage(dialog, WM_COMMAND, IDOK, MAKELONG(GetDlgItem(dialog, IDOK), BN_CLICKED));
  }};
  dialogs::CCustomUnitsCommand& command = dialogs::CustomUnitsCommand();
  EXPECT_EQ(command.HandleEvent(0, framework::EVT_QUERY, nullptr, nullptr), 1);
  EXPECT_EQ(command.HandleEvent(0, framework::EVT_EXECUTE, nullptr, nullptr), IDOK);
  EXPECT_TRUE(test::Steps().steps.empty());
  EXPECT_EQ(command.unit.name, "leagues");
  EXPECT_TRUE(command.unit.flags & foundation::UNITF_DRAWING);
  EXPECT_TRUE(foundation::IsUnitDefined(foundation::UNITSCOPE_DRAWING, "leagues"));
  EXPECT_FALSE(foundation::IsUnitDefined(foundation::UNITSCOPE_PROFILE, "leagues"));
  EXPECT_EQ(doc->Modified(), 1);
}

}  // namespace
}  // namespace app
