// Paste Special, Paste Link and the Links dialog in the running program, with links to the
// test server's sounds.
#include "ui/ole/linkdialogs.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>
#include <vector>

#include "app/editcommands.h"
#include "dialogs/filedialogbase.h"
#include "nativefile/savedocument.h"
#include "ui/ole/olecommand.h"
#include "ui/ole/tests/oleuifixture.h"

namespace ole {
namespace {

using uitest::CModalLook;
using uitest::OleUiTest;

// Tests the paste and link dialogs by driving them with messages while they run modally. Each test
// puts data on the clipboard from a window standing for another program, arms a look that acts
// when the dialog of the given title appears, and then issues the command. The looks copy what
// they see into locals, and the checks follow once the dialog has ended. Many tests build on
// PasteLink, which leaves a link in the drawing for the Links dialog, the update on opening or
// Change Link to work on.
std::string ListRow(HWND list, int row) {
  char text[256] = {};
  SendMessage(list, LB_GETTEXT, WPARAM(row), LPARAM(text));
  return text;
}

// Adds a second window as the clipboard's owner and a shortcut that makes a link through the real
// dialog.
class LinkDialogsTest : public OleUiTest {
 protected:
  // The extra window goes before the base class takes down the rest of the setup.
  void TearDown() override {
    if (m_other) DestroyWindow(m_other);
    OleUiTest::TearDown();
  }
  // The window of the other program that copied the object.
  HWND Other() {
    // Made on first use and then kept, so repeated copies in one test come from the same owner.
    if (!m_other)
      m_other = CreateWindow("STATIC", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    return m_other;
  }
  HWND m_other = 0;

  // Paste Special, Paste Link on the first entry; look sees the dialog first.
  void PasteLink(const std::function<void(HWND)>& look = nullptr) {
    // The look given by the caller runs before the button press, while the dialog is still open
    // and its controls can be read. Capturing it by reference works because the dialog ends inside
    // Command.
    CModalLook watch("Paste Special", [&](HWND dialog) {
      if (look) look(dialog);
      SendMessage(dialog, WM_COMMAND, PASTEDLG_PASTE_LINK,
                  MAKELPARAM(GetDlgItem(dialog, PASTEDLG_PASTE_LINK), BN_CLICKED));
    });
    Command(app::EDIT_PASTE_SPECIAL);
    EXPECT_TRUE(watch.Looked());
  }
};

TEST_F(LinkDialogsTest, PasteLinkMakesALinkFromAnotherProgramsObjectAndUndoes) {
  ASSERT_TRUE(server->CopyToClipboard(Other(), "beep", 2540, 1270, "C:\\SOUNDS\\A.SND"));
  app::SettleForTests();
  std::vector<std::string> rows;
  // The starting values differ from the expected ones, so the checks fail if the look did not run.
  std::string source, where, compared = "not shown";
  bool linkEnabled = false;
  PasteLink([&](HWND dialog) {
    HWND list = GetDlgItem(dialog, PASTEDLG_LIST);
    for (int i = 0; i < int(SendMessage(list, LB_GETCOUNT, 0, 0)); ++i)
      rows.push_back(ListRow(list, i));
    source = uitest::ItemText(dialog, PASTEDLG_SOURCE);
    where = uitest::ItemText(dialog, PASTEDLG_DOCUMENT);
    linkEnabled = IsWindowEnabled(GetDlgItem(dialog, PASTEDLG_PASTE_LINK));
    // Compared inside the look, since the dialog is gone once Paste Link is pressed.
    compared = uitest::CompareDialog(dialog, "pastespecial.png");
  });
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows[0], "Sound ");
  EXPECT_EQ(rows[1], "Picture");
  EXPECT_EQ(source, "Sound");
  EXPECT_EQ(where, "C:\\SOUNDS\\A.SND  sound 1");
  EXPECT_TRUE(linkEnabled);
  EXPECT_EQ(compared, "");
  ASSERT_EQ(ObjectSymbols().size(), 1u);
  ASSERT_EQ(ClientDoc().LiveItems().size(), 1u);
  EXPECT_EQ(ClientDoc().LiveItems()[0]->GetType(), UINT(OT_LINK));
  // Undo must remove the symbol from the drawing; the client document's list of items is not
  // checked here.
  Command(app::EDIT_UNDO);
  EXPECT_TRUE(ObjectSymbols().empty());
}

TEST_F(LinkDialogsTest, PasteSpecialOverAListOffersItsHeldFormatsAndAnswersTheChosenOne) {
  // Another program's Rich Text and text; a text being edited asks over the text list.
  ASSERT_TRUE(OpenClipboard(Other()));
  // Emptying the clipboard makes the window that opened it the owner, so the data counts as
  // another program's.
  EmptyClipboard();
  const UINT rtf = RegisterClipboardFormat("Rich Text Format");
  for (UINT format : {rtf, UINT(CF_TEXT)}) {
    // Three bytes hold "hi" and its closing zero.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE | GMEM_DDESHARE, 3);
    std::strcpy(static_cast<char*>(GlobalLock(h)), "hi");
    GlobalUnlock(h);
    // After this call the system owns the block, so it is not freed here.
    SetClipboardData(format, h);
  }
  CloseClipboard();
  app::SettleForTests();
  // The first format is not on the clipboard and must be left out, so the three entries give two
  // rows.
  const std::vector<PasteFormat> list = {{RegisterClipboardFormat("ONX_TXT"), "Inkstra 4.0 Text"},
                                         {rtf, "Rich Text Format"},
                                         {CF_TEXT, "Text"}};
  std::vector<std::string> rows;
  std::string compared = "not shown", source = "?";
  bool linkEnabled = true;
  CModalLook pick("Paste Special", [&](HWND dialog) {
    HWND rowList = GetDlgItem(dialog, PASTEDLG_LIST);
    for (int i = 0; i < int(SendMessage(rowList, LB_GETCOUNT, 0, 0)); ++i)
      rows.push_back(ListRow(rowList, i));
    source = uitest::ItemText(dialog, PASTEDLG_SOURCE);
    linkEnabled = IsWindowEnabled(GetDlgItem(dialog, PASTEDLG_PASTE_LINK));
    compared = uitest::CompareDialog(dialog, "pastetextformats.png");
    // Row 1 counts within the offered rows, not the list passed in: it is Text, the third entry of
    // the list. LB_SETCURSEL sends no LBN_SELCHANGE, so the answer must come from the row current
    // when Paste is pressed.
    SendMessage(rowList, LB_SETCURSEL, 1, 0);
    SendMessage(dialog, WM_COMMAND, PASTEDLG_PASTE,
                MAKELPARAM(GetDlgItem(dialog, PASTEDLG_PASTE), BN_CLICKED));
  });
  // Asked through app's function and not ole's of the same name, so the connection between the two
  // is tested as well.
  EXPECT_EQ(app::ChoosePasteFormat(list), UINT(CF_TEXT));
  EXPECT_TRUE(pick.Looked());
  EXPECT_EQ(rows, (std::vector<std::string>{"Rich Text Format", "Text"}));
  EXPECT_EQ(source, "");
  // An explicit list of formats offers no links, so the button is disabled even though the data is
  // another program's.
  EXPECT_FALSE(linkEnabled);
  EXPECT_EQ(compared, "");
  // Cancel answers no format; the drawing's own Paste Special lists the paste table again.
  CModalLook cancel("Paste Special", [&](HWND dialog) {
    SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
  });
  EXPECT_EQ(app::ChoosePasteFormat(list), 0u);
  EXPECT_TRUE(cancel.Looked());
}

TEST_F(LinkDialogsTest, TheLinksDialogShowsTheLinksAndCancellingEveryOneClosesIt) {
  ASSERT_TRUE(server->CopyToClipboard(Other(), "beep", 2540, 1270, "C:\\SOUNDS\\A.SND"));
  app::SettleForTests();
  PasteLink();
  PasteLink();
  ASSERT_EQ(ClientDoc().LiveItems().size(), 2u);
  // Pasting the same data twice gives two equal links; setting one to update on call makes them
  // differ, which the Manual row and the unchecked buttons below rely on.
  ClientDoc().LiveItems()[1]->SetLinkUpdateOptions(oleupdate_oncall);
  Command(app::EDIT_SELECT_ALL);

  std::vector<std::string> rows;
  // Each flag starts opposite to the value expected of it.
  bool automatic = true, manual = true, change = true, update = false;
  std::string compared = "not shown";
  bool closed = false;
  CModalLook look("Links", [&](HWND dialog) {
    HWND list = GetDlgItem(dialog, LINKSDLG_LIST);
    for (int i = 0; i < int(SendMessage(list, LB_GETCOUNT, 0, 0)); ++i)
      rows.push_back(ListRow(list, i));
    automatic = SendDlgItemMessage(dialog, LINKSDLG_AUTOMATIC, BM_GETCHECK, 0, 0) != 0;
    manual = SendDlgItemMessage(dialog, LINKSDLG_MANUAL, BM_GETCHECK, 0, 0) != 0;
    change = IsWindowEnabled(GetDlgItem(dialog, LINKSDLG_CHANGE_LINK));
    update = IsWindowEnabled(GetDlgItem(dialog, LINKSDLG_UPDATE));
    compared = uitest::CompareDialog(dialog, "links.png");
    SendMessage(dialog, WM_COMMAND, LINKSDLG_CANCEL_LINK,
                MAKELPARAM(GetDlgItem(dialog, LINKSDLG_CANCEL_LINK), BN_CLICKED));
    // SendMessage returns after the button's work is done, so the state can be read at once. The
    // window may already be destroyed or only hidden, and either counts as closed.
    closed = !IsWindow(dialog) || !IsWindowVisible(dialog);
  });
  Command(CMD_OLE_LINKS);
  ASSERT_TRUE(look.Looked());
  EXPECT_EQ(rows, (std::vector<std::string>{"Sound\tA.SND\tsound 1\tAutomatic",
                                            "Sound\tA.SND\tsound 1\tManual"}));
  // One link is automatic and the other manual, so neither button may be checked. Change Link is
  // off while Update stays available for both.
  EXPECT_FALSE(automatic);
  EXPECT_FALSE(manual);
  EXPECT_FALSE(change);
  EXPECT_TRUE(update);
  EXPECT_EQ(compared, "");
  EXPECT_TRUE(closed);
  // Both are pictures now, each under a name of its own, and the links are gone.
  ASSERT_EQ(ClientDoc().LiveItems().size(), 2u);
  // Cancelling keeps the items alive and turns them into static pictures, so the count stays two
  // while HasLink answers no.
  EXPECT_EQ(ClientDoc().LiveItems()[0]->GetType(), UINT(OT_STATIC));
  EXPECT_EQ(ClientDoc().LiveItems()[1]->GetType(), UINT(OT_STATIC));
  EXPECT_NE(ClientDoc().LiveItems()[0]->GetName(), ClientDoc().LiveItems()[1]->GetName());
  EXPECT_FALSE(ClientDoc().HasLink());
  // With no link left, the query must report the Links command as disabled.
  EXPECT_EQ(GetOleCommand()->HandleEvent(CMD_OLE_LINKS, framework::EVT_QUERY, nullptr, nullptr), 0);
}

TEST_F(LinkDialogsTest, ALinkWhoseSourceIsMissingReportsTheBrokenConnection) {
  ASSERT_TRUE(server->CopyToClipboard(Other(), "beep", 2540, 1270, "C:\\SOUNDS\\GONE.SND"));
  app::SettleForTests();
  PasteLink();
  ASSERT_EQ(ClientDoc().LiveItems().size(), 1u);
  // Earlier messages are cleared, so the exact comparison below covers only what the Links dialog
  // reports.
  uitest::Messages().clear();
  CModalLook look("Links", [&](HWND dialog) {
    SendMessage(dialog, WM_COMMAND, LINKSDLG_UPDATE,
                MAKELPARAM(GetDlgItem(dialog, LINKSDLG_UPDATE), BN_CLICKED));
    // The failed update leaves the dialog open, so it has to be ended here.
    SendMessage(dialog, WM_COMMAND, IDOK, MAKELPARAM(GetDlgItem(dialog, IDOK), BN_CLICKED));
  });
  Command(app::EDIT_SELECT_ALL);
  Command(CMD_OLE_LINKS);
  ASSERT_TRUE(look.Looked());
  EXPECT_EQ(uitest::Messages(), std::vector<std::string>{"Failed to connect; Link may be broken."});
}

TEST_F(LinkDialogsTest, ADrawingOpenedWithLinksAsksAndUpdatesThem) {
  // The linked file really exists on the test drive, unlike in the test before, so the update can
  // succeed.
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("A.SND"), "ring"));
  ASSERT_TRUE(server->CopyToClipboard(Other(), "beep", 2540, 1270, "C:\\A.SND"));
  app::SettleForTests();
  PasteLink();
  ASSERT_EQ(ClientDoc().LiveItems().size(), 1u);
  const std::string path = "C:\\LINKED.IK4";
  ASSERT_EQ(
      nativefile::SaveDocumentAs(*app::ActiveDocumentWindow()->Document(), path, nullptr, 0x0200),
      1);
  app::ActiveDocumentWindow()->Close(0);
  app::SettleForTests();
  // The calls made while pasting and saving are dropped, leaving those caused by opening the
  // drawing.
  server->calls.clear();
  // Armed before the drawing is opened, because the question comes up as part of opening.
  CModalLook look("Update Links Dialog", [](HWND dialog) {
    SendMessage(dialog, WM_COMMAND, IDOK, MAKELPARAM(GetDlgItem(dialog, IDOK), BN_CLICKED));
  });
  ASSERT_NE(app::OpenDocumentWindow(path, path.c_str(), true), nullptr);
  app::SettleForTests();
  EXPECT_TRUE(look.Looked());
  EXPECT_EQ(server->calls, std::vector<std::string>{"update C:\\A.SND"});
  ASSERT_EQ(ClientDoc().LiveItems().size(), 1u);
  // The copied size, 2540 by 1270, is twice as wide as high. The square extent expected here
  // therefore has to come from the updated picture.
  EXPECT_EQ(ClientDoc().LiveItems()[0]->Extent(), (geometry::BoundsL{0, 0, 25400, 25400}));
}

}  // namespace
}  // namespace ole

namespace ole {
namespace {

// Goes from the symbol's picture to its item and reads the link stored there, so the checks do not
// rest on the dialog's row text. A missing symbol, item or link data gives "(none)".
std::string LinkDocumentOf(const document::COleSymbol* symbol) {
  CDrawOleItem* item = symbol ? OleItemOfPicture(symbol->GetItem()) : nullptr;
  std::string cls, document, name;
  if (!item || !item->GetLinkParts(cls, document, name)) return "(none)";
  return document;
}

TEST_F(LinkDialogsTest, ChangeLinkPointsTheLinkAtTheChosenFileWithUndo) {
  ASSERT_TRUE(server->CopyToClipboard(Other(), "beep", 2540, 1270, "C:\\SOUNDS\\A.SND"));
  app::SettleForTests();
  PasteLink();
  std::filesystem::create_directories(testkit::DriveC("SOUNDS"));
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("SOUNDS/B.SND"), "boop"));
  ASSERT_EQ(ObjectSymbols().size(), 1u);
  EXPECT_EQ(LinkDocumentOf(ObjectSymbols()[0]), "C:\\SOUNDS\\A.SND");
  Command(app::EDIT_SELECT_ALL);

  std::string title, startName, row;
  bool chose = false;
  CModalLook look("Links", [&](HWND dialog) {
    // The file dialog runs inside the Links dialog: its look is made here.
    CModalLook choose("Change Link", [&](HWND files) {
      char text[128] = {};
      GetWindowText(files, text, sizeof text);
      title = text;
      startName = uitest::ItemText(files, dialogs::FILEDLG_NAME);
      SetDlgItemText(files, dialogs::FILEDLG_NAME, "C:\\SOUNDS\\B.SND");
      SendMessage(files, WM_COMMAND, IDOK, MAKELPARAM(GetDlgItem(files, IDOK), BN_CLICKED));
    });
    // This call returns only after the file dialog has closed, so the result and the rebuilt row
    // can be read right after it.
    SendMessage(dialog, WM_COMMAND, LINKSDLG_CHANGE_LINK,
                MAKELPARAM(GetDlgItem(dialog, LINKSDLG_CHANGE_LINK), BN_CLICKED));
    chose = choose.Looked();
    row = ListRow(GetDlgItem(dialog, LINKSDLG_LIST), 0);
    SendMessage(dialog, WM_COMMAND, IDOK, MAKELPARAM(GetDlgItem(dialog, IDOK), BN_CLICKED));
  });
  Command(CMD_OLE_LINKS);
  ASSERT_TRUE(look.Looked());
  ASSERT_TRUE(chose);
  EXPECT_EQ(title, "Change Link");
  EXPECT_EQ(startName, "a.snd");  // in the link's directory, lower case as the field shows names
  // The row shows the file name without its directory, and the update option survives the change.
  EXPECT_EQ(row, "Sound\tB.SND\tsound 1\tAutomatic");
  EXPECT_EQ(LinkDocumentOf(ObjectSymbols()[0]), "C:\\SOUNDS\\B.SND");
  Command(app::EDIT_UNDO);
  // Undo takes back the change of link alone: the pasted symbol is still there and points at the
  // first file again. The symbols are fetched anew, since Undo may have replaced them.
  ASSERT_EQ(ObjectSymbols().size(), 1u);
  EXPECT_EQ(LinkDocumentOf(ObjectSymbols()[0]), "C:\\SOUNDS\\A.SND");
}

}  // namespace
}  // namespace ole
