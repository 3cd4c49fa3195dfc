// The object commands in the running program: Insert Object with the test server's class,
// the verb menu, a double click, Paste of another program's object, and a drawing saved and
// opened again with its object.
#include "ui/ole/olecommand.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/application.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/tests/programstart.h"
#include "buildpaths/testpaths.h"
#include "document/olesymbol.h"
#include "document/page.h"
#include "document/undohistory.h"
#include "foundation/format.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "framework/mainwindow.h"
#include "nativefile/savedocument.h"
#include "platform/classlib/winapp.h"
#include "platform/testkit/soundobj.h"
#include "platform/testkit/testkit.h"
#include "ui/ole/tests/oleuifixture.h"
#include "win/shellapi.h"

namespace ole {
namespace {

using uitest::CModalLook;
using uitest::MenuText;
using uitest::Messages;
using uitest::SelectRow;
using OleCommandTest = uitest::OleUiTest;

// The callback runs inside the dialog's modal loop, so rows and the image comparison are gathered
// there and checked after Command returns. compared starts as "not shown", which is not the empty
// string that a match gives.
TEST_F(OleCommandTest, InsertObjectListsTheServedClassesAndLooksAsItShould) {
  std::vector<std::string> rows;
  std::string compared = "not shown";
  CModalLook look("Insert Object", [&](HWND dialog) {
    HWND list = GetDlgItem(dialog, INSERTDLG_LIST);
    for (LRESULT i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
      char text[256] = {};
      SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
      rows.push_back(text);
    }
    // RDW_UPDATENOW paints before the call returns; the screen is read right after, and a paint
    // still waiting in the queue would spoil the comparison.
    RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r;
    GetWindowRect(dialog, &r);
    compared = testkit::CompareWithReference(testkit::ScreenArea(r),
                                             INKSTRA_TEST_DATA + "/ole/insertobject.png");
    // The class goes while the dialog is open: OK finds no match and the dialog stays.
    SelectRow(dialog, "Sound");
    RegDeleteKey(HKEY_CLASSES_ROOT, "SoundObj\\protocol\\StdFileEditing\\server");
    // The click is sent, not posted, so OK has been handled by the time the visibility is checked.
    // The Cancel below is what ends the modal loop and lets Command return.
    SendMessage(dialog, WM_COMMAND, IDOK, MAKELPARAM(GetDlgItem(dialog, IDOK), BN_CLICKED));
    EXPECT_TRUE(IsWindowVisible(dialog));
    SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
  });
  Command(CMD_OLE_INSERT_OBJECT);
  ASSERT_TRUE(look.Looked());
  // The earlier version's class is the older program's to serve; it is listed.
  EXPECT_EQ(rows, (std::vector<std::string>{"Inkstra 3.1 Drawing", "Sound"}));
  EXPECT_EQ(compared, "");
  EXPECT_TRUE(ClientDoc().LiveItems().empty());
  // Listing the classes, the refused OK and Cancel must reach the server with no call at all.
  EXPECT_EQ(server->calls, std::vector<std::string>{});
}

// An inserted object is first a pending item without a symbol in the drawing; the symbol comes
// with the server's first picture. Both ends of that wait are tried: closing the server without a
// picture, and sending one.
TEST_F(OleCommandTest, AnInsertedObjectTakesItsPlaceWithItsFirstPictureAndUndoes) {
  CDrawOleItem* blank = InsertSound();
  ASSERT_NE(blank, nullptr);
  EXPECT_TRUE(blank->IsInsertPending());
  // Closed without a picture: nothing is left.
  server->Close(blank->m_lpObject);
  EXPECT_TRUE(ClientDoc().LiveItems().empty());
  EXPECT_TRUE(ObjectSymbols().empty());

  // The first item is gone by now, so the single symbol counted below can come from this insertion
  // alone.
  CDrawOleItem* item = InsertSound();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(ObjectSymbols().empty());
  server->Edit(item->m_lpObject, 2540, 1270);
  ASSERT_EQ(ObjectSymbols().size(), 1u);
  // The server's 2540 by 1270 come out ten times as large in the item's extent, 25400 by 12700.
  EXPECT_EQ(item->Extent(), (geometry::BoundsL{0, 0, 25400, 12700}));
  EXPECT_EQ(document::CountSelected(View().selection), 1u);
  // One undo step must take back the whole insertion, not just the picture.
  Command(app::EDIT_UNDO);
  EXPECT_TRUE(ObjectSymbols().empty());
}

// Delete, undo, redo and undo move one item to and fro between the live and the detached list. The
// counts of both lists are checked after each command, so an item that is lost or held twice shows
// up at once.
TEST_F(OleCommandTest, ADeletedObjectsItemWaitsDetachedUntilUndoBringsItBack) {
  CDrawOleItem* item = InsertSound();
  ASSERT_NE(item, nullptr);
  server->Edit(item->m_lpObject, 2540, 1270);
  ASSERT_EQ(ObjectSymbols().size(), 1u);
  ASSERT_EQ(ClientDoc().LiveItems().size(), 1u);
  for (uint16_t command : {uint16_t(app::EDIT_DELETE), uint16_t(app::EDIT_UNDO),
                           uint16_t(app::EDIT_REDO), uint16_t(app::EDIT_UNDO)}) {
    Command(command);
    // Delete and redo both take the object out; undo alone brings it back.
    const bool gone = command != app::EDIT_UNDO;
    EXPECT_EQ(ObjectSymbols().size(), gone ? 0u : 1u) << command;
    EXPECT_EQ(ClientDoc().LiveItems().size(), gone ? 0u : 1u) << command;
    EXPECT_EQ(ClientDoc().DetachedItems().size(), gone ? 1u : 0u) << command;
  }
}

// The query event is what rewrites the first entry of the object menu, so the test sends it before
// reading the menu again. It answers 0 while no object is selected and 1 when one is.
TEST_F(OleCommandTest, TheObjectMenuShowsTheVerbsOfTheSelectedObjectAndADoubleClickRunsTheFirst) {
  HMENU bar = GetMenu(main);
  HMENU objects = FindObjectMenu(bar);
  ASSERT_NE(objects, HMENU(0));
  EXPECT_EQ(GetMenuItemID(objects, 1), UINT(CMD_OLE_CANCEL_LINK));
  EXPECT_EQ(GetOleCommand()->HandleEvent(CMD_OLE_OBJECT, framework::EVT_QUERY, nullptr, nullptr),
            0);
  EXPECT_EQ(MenuText(objects, 0), "Object");
  EXPECT_TRUE(GetMenuState(objects, 0, MF_BYPOSITION) & MF_GRAYED);

  CDrawOleItem* item = InsertSound();
  ASSERT_NE(item, nullptr);
  // The first picture places the object and leaves it selected, so the query below answers 1
  // without a separate selecting step.
  server->Edit(item->m_lpObject, 2540, 1270);
  ASSERT_EQ(GetOleCommand()->HandleEvent(CMD_OLE_OBJECT, framework::EVT_QUERY, nullptr, nullptr),
            1);
  EXPECT_EQ(MenuText(objects, 0), "Sound Object");
  HMENU verbs = GetSubMenu(objects, 0);
  ASSERT_NE(verbs, HMENU(0));
  EXPECT_EQ(MenuText(verbs, 0), "&Play");
  // Verb commands count up from 2304 in menu order: 2304 is verb 0 and 2305 is verb 1, which is
  // how the server reports them below.
  EXPECT_EQ(GetMenuItemID(verbs, 0), 2304u);
  EXPECT_EQ(MenuText(verbs, 1), "&Edit");
  EXPECT_EQ(GetMenuItemID(verbs, 1), 2305u);

  Command(2305);
  EXPECT_EQ(server->calls.back(), "verb 1");
  View().RunDoubleClickCommand();
  EXPECT_EQ(server->calls.back(), "verb 0");

  // A class without verbs: one command named by its description.
  RegDeleteKey(HKEY_CLASSES_ROOT, "SoundObj\\protocol\\StdFileEditing\\verb");
  // The verbs are looked up again at this query, so the deleted key counts at once. GetMenuItemID
  // gives -1 for an entry that opens a submenu, so the 2304 below also proves that the submenu has
  // gone.
  GetOleCommand()->HandleEvent(CMD_OLE_OBJECT, framework::EVT_QUERY, nullptr, nullptr);
  EXPECT_EQ(MenuText(objects, 0), "Sound Object");
  EXPECT_EQ(GetMenuItemID(objects, 0), 2304u);
}

// The object goes from the clipboard into the drawing, into a file and back. Type, extent, name
// and class are checked along the way, so a loss can be traced to the paste or to the file.
TEST_F(OleCommandTest, PasteEmbedsAnotherProgramsObjectAndTheDrawingKeepsItWhenSavedAndOpened) {
  ASSERT_TRUE(server->CopyToClipboard(main, "beep", 2540, 1270));
  app::SettleForTests();
  Command(app::EDIT_PASTE);
  ASSERT_EQ(ObjectSymbols().size(), 1u);
  ASSERT_EQ(ClientDoc().LiveItems().size(), 1u);
  EXPECT_EQ(ClientDoc().LiveItems()[0]->GetType(), UINT(OT_EMBEDDED));

  const std::string path = "C:\\SOUNDS.IK4";
  ASSERT_EQ(
      nativefile::SaveDocumentAs(*app::ActiveDocumentWindow()->Document(), path, nullptr, 0x0200),
      1);
  // rfind with position 0 matches at the start alone: the name must begin with the file name and
  // "#", while what follows is left open.
  EXPECT_EQ(ClientDoc().LiveItems()[0]->GetName().rfind("SOUNDS.IK4#", 0), 0u);
  // The modified mark is cleared before the window closes; the test ends by checking that no
  // message box was shown.
  app::ActiveDocumentWindow()->Document()->SetModified(0);
  app::ActiveDocumentWindow()->Close(0);
  app::SettleForTests();
  ASSERT_NE(app::OpenDocumentWindow(path, path.c_str(), true), nullptr);
  app::SettleForTests();
  ASSERT_NE(app::ActiveDocumentWindow(), nullptr);
  ASSERT_EQ(ObjectSymbols().size(), 1u);
  ASSERT_EQ(ClientDoc().LiveItems().size(), 1u);
  // This item belongs to the newly opened document. Pointers taken before the window was closed
  // must not be used from here on.
  CDrawOleItem* item = ClientDoc().LiveItems()[0];
  EXPECT_EQ(item->Extent(), (geometry::BoundsL{0, 0, 25400, 12700}));
  EXPECT_EQ(item->GetName().rfind("SOUNDS.IK4#", 0), 0u);
  std::string cls, file, name;
  ASSERT_TRUE(item->GetLinkParts(cls, file, name));
  EXPECT_EQ(cls, "SoundObj");
  EXPECT_TRUE(Messages().empty());
}

// A maximised document window puts its system menu, without text, first on the bar.
TEST(ObjectMenu, TheEditMenuIsFoundBehindTheSystemMenuOfAMaximisedWindow) {
  // On the plain bar File is at position 0 and Edit at 1; the textless system menu moves them to 1
  // and 2, so a search by fixed position would fail in one of the two rounds.
  for (bool maximised : {false, true}) {
    HMENU bar = CreateMenu();
    if (maximised) AppendMenu(bar, MF_POPUP, UINT(CreatePopupMenu()), "");
    AppendMenu(bar, MF_POPUP, UINT(CreatePopupMenu()), "&File");
    HMENU edit = CreatePopupMenu();
    HMENU objects = CreatePopupMenu();
    AppendMenu(objects, MF_STRING, CMD_OLE_OBJECT, "&Object");
    AppendMenu(objects, MF_STRING, CMD_OLE_CANCEL_LINK, "&Cancel Link...");
    AppendMenu(edit, MF_STRING, 512, "&Undo");
    AppendMenu(edit, MF_POPUP, UINT(objects), "&OLE");
    AppendMenu(bar, MF_POPUP, UINT(edit), "&Edit");
    EXPECT_EQ(FindEditMenu(bar), edit) << maximised;
    EXPECT_EQ(FindObjectMenu(bar), objects) << maximised;
    // A null item gives the same grayed "Object" entry that a query without a selected object
    // shows.
    BuildObjectVerbMenu(nullptr, objects, 0, CMD_OLE_FIRST_VERB);
    EXPECT_EQ(MenuText(objects, 0), "Object");
    EXPECT_TRUE(GetMenuState(objects, 0, MF_BYPOSITION) & MF_GRAYED);
    // DestroyMenu also destroys the popups attached to the bar, so they need no calls of their
    // own.
    DestroyMenu(bar);
  }
}

}  // namespace
}  // namespace ole
