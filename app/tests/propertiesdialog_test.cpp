// Symbol > Properties... in the started program: the properties the selected symbols share,
// a value set on all of them as one undo step, the name that stays, a property added by name
// and the value field's limit.
#include "app/propertiesdialog.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/editoperations.h"
#include "app/globalobjects.h"
#include "app/ribbons.h"
#include "app/symbolpropertiespanel.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/rectshape.h"
#include "foundation/statecontext.h"
#include "foundation/taskregistry.h"
#include "platform/testkit/testkit.h"

namespace app {
namespace {

// Drives the properties dialog with window messages in the started program, then reads back both
// its controls and the symbols on the page. The fixture starts from a new drawing, Add puts a
// selected rectangle symbol on layer 0, and Open sends the command and keeps the dialog pointer.
// Item, and the helpers built on it, dereference that pointer, so Open has to come before them.
// After a change the tests read symbols through OnPage instead of the pointers Add returned.
constexpr uint16_t kPropertiesCommand = 310;

class PropertiesDialogTest : public StartedProgramTest {
 protected:
  // A failed ASSERT in the base SetUp returns only from that function, so HasFatalFailure is asked
  // before the registry and the frame are used.
  void SetUp() override {
    StartedProgramTest::SetUp();
    if (HasFatalFailure()) return;
    // The name map is replaced with one holding only 1001, so "Colour" resolves to a known key and
    // "Owner" is a new name. Key 5 is not entered, yet the dialog lists it as "Name".
    m_registry->idToName = std::make_unique<std::map<uint16_t, std::string>>();
    (*m_registry->idToName)[1001] = "Colour";
    SendMessage(frame, WM_COMMAND, kNewCommandId, 0);
    SettleForTests();
    ASSERT_EQ(DocumentWindowList().size(), 1u);
    view = &DocumentWindowList().front()->View();
  }
  // Modified flags are cleared before the base class shuts the program down, while the windows can
  // still be listed. A window without a document is skipped.
  void TearDown() override {
    for (CMDIChildFrame* w : DocumentWindowList())
      if (w->Document()) w->Document()->SetModified(0);
    StartedProgramTest::TearDown();
    CWnd::DeleteTempMap();
  }
  // A null name or colour leaves that property off the symbol altogether, which is not the same as
  // an empty value. The box is 2000 wide from x, so symbols at 0 and 3000 do not overlap.
  document::CSymbol* Add(const char* name, const char* colour, int32_t x) {
    auto* symbol = new document::CGroupSymbol(
        new document::CRectShape(geometry::BoundsL{x, 0, x + 2000, 2000}, 0));
    if (name) {
      EXPECT_EQ(symbol->Props().SetPropertyText(name, 5), 1);
    }
    if (colour) {
      EXPECT_EQ(symbol->Props().SetPropertyText(colour, 1001), 1);
    }
    EXPECT_NE(view->Page()->LayerAt(0)->Symbols().InsertSharedInList(nullptr, symbol), nullptr);
    // Toggling does not clear the selection first, so two calls of Add leave both symbols
    // selected.
    ToggleSymbolSelection(*view, 0, symbol, view->Page()->LayerAt(0));
    view->selection.Commit();
    // The notification follows Commit so that listeners see the finished selection. It also fills
    // a dialog that is already open, which the value field test relies on.
    foundation::SelectionStateContext().NotifyChange(nullptr);
    SettleForTests();
    return symbol;
  }
  void Open() {
    SendMessage(frame, WM_COMMAND, kPropertiesCommand, 0);
    SettleForTests();
    dialog = GetPropertiesDialog();
    ASSERT_NE(dialog, nullptr);
    ASSERT_TRUE(IsWindow(dialog->m_hWnd));
  }
  HWND Item(uint16_t id) const { return GetDlgItem(dialog->m_hWnd, id); }
  void Click(uint16_t id) {
    testkit::ClickClient(Item(id), 5, 5);
    PumpThroughTheApplicationForTests();
  }
  // Lines come back in list box order, so comparing the vector checks the order as well as the
  // names. An empty list gives an empty vector.
  std::vector<std::string> Lines() const {
    std::vector<std::string> lines;
    const int count = int(SendMessage(Item(PROPDLG_LIST), LB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
      char text[64] = {};
      SendMessage(Item(PROPDLG_LIST), LB_GETTEXT, WPARAM(i), LPARAM(text));
      lines.push_back(text);
    }
    return lines;
  }
  void ChooseLine(int index) {
    SendMessage(Item(PROPDLG_LIST), LB_SETCURSEL, WPARAM(index), 0);
    // LB_SETCURSEL does not raise LBN_SELCHANGE, so the notification is sent by hand; without it
    // the dialog would not hear of the new line. The id travels in wParam, the list's handle and
    // the code together in lParam.
    SendMessage(dialog->m_hWnd, WM_COMMAND, PROPDLG_LIST,
                MAKELPARAM(Item(PROPDLG_LIST), LBN_SELCHANGE));
    SettleForTests();
  }
  std::string Text(uint16_t id) const {
    char text[128] = {};
    GetWindowText(Item(id), text, sizeof text);
    return text;
  }
  // The "(none)" text survives when the lookup finds no value, so a missing property can be told
  // from one that is present but empty.
  static std::string Property(const document::CSymbol* symbol, uint32_t key) {
    std::string text = "(none)";
    (void)symbol->Props().GetPropertyText(key, text);
    return text;
  }
  // The symbols as the page holds them now (a change gives each a copy of its own).
  std::vector<const document::CSymbol*> OnPage() const {
    // The pointers are borrowed from the list's nodes, in list order. Collect them again after
    // each change or undo.
    std::vector<const document::CSymbol*> out;
    document::SymbolList& list = view->Page()->LayerAt(0)->Symbols();
    for (document::SymbolNode* n = list.GetHeadPosition(); n; n = document::SymbolList::Next(n))
      out.push_back(n->data.Get());
    return out;
  }
  std::string UndoText() const {
    char text[64] = {};
    GetMenuString(GetMenu(frame), EDIT_UNDO, text, sizeof text, MF_BYCOMMAND);
    return text;
  }

  CDrawView* view = nullptr;
  CPropertiesDialog* dialog = nullptr;
};

TEST_F(PropertiesDialogTest, DifferentNamesShowEmptyAndOneValueSetsBothAsOneUndoStep) {
  Add("door", "red", 0);
  Add("wall", "red", 3000);
  Open();
  RECT shown;
  GetWindowRect(dialog->m_hWnd, &shown);
  // An empty result means the screen matches the reference picture. The picture is taken before
  // any line is chosen or value set, while the dialog is in its opening state.
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(shown),
                                          INKSTRA_TEST_DATA + "/chrome/propertiesdialog.png"),
            "");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Name", "Colour"}));
  // The first line is selected: the names differ, so its value is empty; the name stays.
  EXPECT_EQ(SendMessage(Item(PROPDLG_LIST), LB_GETCURSEL, 0, 0), 0);
  EXPECT_EQ(Text(PROPDLG_VALUE), "");
  EXPECT_FALSE(IsWindowEnabled(Item(PROPDLG_DELETE)));
  ChooseLine(1);
  EXPECT_EQ(Text(PROPDLG_VALUE), "red");
  EXPECT_TRUE(IsWindowEnabled(Item(PROPDLG_DELETE)));

  ChooseLine(0);
  SetWindowText(Item(PROPDLG_VALUE), "gate");
  Click(PROPDLG_SET);
  for (const document::CSymbol* s : OnPage()) EXPECT_EQ(Property(s, 5), "gate");
  EXPECT_EQ(dialog->Shown().at(5), "gate");
  EXPECT_EQ(UndoText(), "&Undo Property\tCtrl+Z");
  // A single undo has to bring back both "door" and "wall"; had the change been recorded per
  // symbol, one of them would still read "gate".
  SendMessage(frame, WM_COMMAND, EDIT_UNDO, 0);
  SettleForTests();
  const auto after = OnPage();
  ASSERT_EQ(after.size(), 2u);
  EXPECT_EQ(Property(after[0], 5), "door");
  EXPECT_EQ(Property(after[1], 5), "wall");
}

TEST_F(PropertiesDialogTest, DeleteRemovesAPropertyAndNewAddsOneByItsName) {
  Add("door", "red", 0);
  Add("wall", nullptr, 3000);
  Open();
  // One symbol's colour is the colour shown: the other lacks it.
  ChooseLine(1);
  EXPECT_EQ(Text(PROPDLG_VALUE), "red");
  Click(PROPDLG_DELETE);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Name"}));
  for (const document::CSymbol* s : OnPage()) EXPECT_EQ(Property(s, 1001), "(none)");
  // A name the registry knows takes its id; a new name a key of its own.
  dialog->AddProperty("Colour");
  // Adding by name gives both symbols the key with an empty value, including the one that never
  // had a colour.
  for (const document::CSymbol* s : OnPage()) EXPECT_EQ(Property(s, 1001), "");
  EXPECT_EQ(Text(PROPDLG_VALUE), "");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Name", "Colour"}));
  dialog->AddProperty("Owner");
  const uint32_t owner = foundation::FindPropertyName("Owner", false);
  ASSERT_NE(owner, 0u);
  for (const document::CSymbol* s : OnPage()) EXPECT_EQ(Property(s, owner), "");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Name", "Colour", "Owner"}));
  // The added property becomes the selected line: "Owner" is third, so the index is 2.
  EXPECT_EQ(SendMessage(Item(PROPDLG_LIST), LB_GETCURSEL, 0, 0), 2);
}

TEST_F(PropertiesDialogTest, TheValueFieldTakesFiftyCharactersAndNothingShowsWithoutASelection) {
  Open();
  EXPECT_TRUE(Lines().empty());
  EXPECT_FALSE(IsWindowEnabled(Item(PROPDLG_NEW)));
  EXPECT_FALSE(IsWindowEnabled(Item(PROPDLG_DELETE)));
  // Applying with nothing to apply to changes nothing.
  dialog->ApplyValue();
  Add("door", nullptr, 0);
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Name"}));
  // The field is emptied first so that the 60 typed characters count from zero. They are typed
  // because an edit control's text limit does not hold back SetWindowText.
  SetWindowText(Item(PROPDLG_VALUE), "");
  SetFocus(Item(PROPDLG_VALUE));
  testkit::TypeText(std::string(60, 'x'));
  PumpThroughTheApplicationForTests();
  EXPECT_EQ(Text(PROPDLG_VALUE), std::string(50, 'x'));
  Click(PROPDLG_SET);
  EXPECT_EQ(Property(OnPage()[0], 5), std::string(50, 'x'));
  // Closed, the dialog lets go of what it showed.
  Click(IDCANCEL);
  // The handle is read through the dialog object after closing, so the object has to outlive its
  // window.
  EXPECT_FALSE(IsWindow(dialog->m_hWnd));
  EXPECT_TRUE(dialog->Shown().empty());
}

TEST_F(PropertiesDialogTest, NewAsksForANameAndOkWaitsForOne) {
  Add("door", nullptr, 0);
  Open();
  // The sub-dialog stands over the dialog: the dialog's idle message runs the step.
  static std::function<void(HWND)> step;
  // A lambda used as a window procedure cannot capture, so the step and the former procedure are
  // kept in statics.
  static WNDPROC dialogProc = nullptr;
  dialogProc = WNDPROC(SetWindowPtr(dialog->m_hWnd, GWL_WNDPROC,
                                    LONG_PTR(+[](HWND h, UINT m, WPARAM w, LPARAM l) -> LRESULT {
                                      if (m == WM_ENTERIDLE && step) {
                                        // The step is moved out and cleared before it runs,
                                        // because the messages it sends may bring another idle
                                        // message, which would run it a second time.
                                        auto run = std::move(step);
                                        step = nullptr;
                                        run(HWND(LOWORD(l)));
                                      }
                                      return CallWindowProc(dialogProc, h, m, w, l);
                                    })));
  bool okAtFirst = true, okWithText = false;
  std::string picture = "not taken";
  step = [&](HWND d) {
    okAtFirst = IsWindowEnabled(GetDlgItem(d, IDOK)) != 0;
    RECT r;
    GetWindowRect(d, &r);
    picture = testkit::CompareWithReference(testkit::ScreenArea(r),
                                            INKSTRA_TEST_DATA + "/chrome/newpropertydialog.png");
    SetWindowText(GetDlgItem(d, NEWPROP_NAME), "Owner");
    SendMessage(d, WM_COMMAND, NEWPROP_NAME, MAKELONG(GetDlgItem(d, NEWPROP_NAME), EN_CHANGE));
    okWithText = IsWindowEnabled(GetDlgItem(d, IDOK)) != 0;
    // Pressing OK ends the sub-dialog, which lets the SendMessage that opened it return. Until
    // then the locals captured by reference stay alive.
    SendMessage(d, WM_COMMAND, IDOK, MAKELONG(GetDlgItem(d, IDOK), BN_CLICKED));
  };
  SendMessage(dialog->m_hWnd, WM_COMMAND, PROPDLG_NEW, MAKELONG(Item(PROPDLG_NEW), BN_CLICKED));
  SettleForTests();
  // The former procedure goes back before the checks, so the hook does not outlast this test.
  SetWindowPtr(dialog->m_hWnd, GWL_WNDPROC, LONG_PTR(dialogProc));
  EXPECT_FALSE(step);
  EXPECT_FALSE(okAtFirst);
  EXPECT_TRUE(okWithText);
  EXPECT_EQ(picture, "");
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Name", "Owner"}));
  EXPECT_EQ(UndoText(), "&Undo Property\tCtrl+Z");
}

TEST_F(PropertiesDialogTest, TheEditRibbonsPropertyPopupOpensTheDialog) {
  Add("door", nullptr, 0);
  SendMessage(frame, WM_COMMAND, RIBBON_EDIT, 0);
  SettleForTests();
  CRibbonBody* ribbon = ProgramRibbon(RIBBON_EDIT)->Body();
  ASSERT_TRUE(ribbon && ribbon->IsShown());
  // The popup's item id is sent straight to the ribbon's window, so no menu has to be opened.
  SendMessage(ribbon->m_hWnd, WM_COMMAND, SYMPROPS_DIALOG_ITEM, 0);
  SettleForTests();
  dialog = GetPropertiesDialog();
  ASSERT_TRUE(dialog && IsWindow(dialog->m_hWnd));
  EXPECT_EQ(Lines(), (std::vector<std::string>{"Name"}));
  EXPECT_EQ(Text(PROPDLG_VALUE), "door");
}

}  // namespace
}  // namespace app
