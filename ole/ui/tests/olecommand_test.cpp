// The object commands in the running program: Insert Object with the test server's class,
// the verb menu, a double click, Paste of another program's object, and a drawing saved and
// opened again with its object.
#include "ole/ui/olecommand.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/editcommands.h"
#include "app/globalobjects.h"
#include "app/mainframe.h"
#include "app/tests/programstart.h"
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
#include "win/shellapi.h"

namespace ole {
namespace {

// Runs `look` from inside the modal loop once the dialog of the caption is shown: a timer
// that fires only when no input waits looks every 10 ms (at most 200 times).
class CModalLook {
 public:
  // Must be built before the command that opens the dialog, because that command returns only
  // after the dialog has closed. The look itself therefore has to close the dialog. The caption is
  // kept as a pointer and must outlive this object; the callers pass literals.
  CModalLook(const char* caption, std::function<void(HWND)> look)
      : m_caption(caption), m_look(std::move(look)) {
    // The window class is registered once for the whole run, as a second registration under the
    // same name would fail.
    static const bool registered = [] {
      WNDCLASS wc{};
      wc.lpfnWndProc = &Proc;
      wc.lpszClassName = "OleUiModalLook";
      return RegisterClass(&wc) != 0;
    }();
    (void)registered;
    m_window = CreateWindow("OleUiModalLook", "", WS_OVERLAPPED, 0, 0, 10, 10, 0, 0, 0, nullptr);
    // Proc finds its object through this one pointer, so only one look can be active at a time. It
    // is set before the timer starts.
    Current() = this;
    SetTimer(m_window, 1, 10, nullptr);
  }
  ~CModalLook() {
    // Cleared first, so that a timer message still to come finds no object and does nothing.
    Current() = nullptr;
    KillTimer(m_window, 1);
    DestroyWindow(m_window);
  }
  bool Looked() const { return m_looked; }

 private:
  static CModalLook*& Current() {
    static CModalLook* current = nullptr;
    return current;
  }
  static LRESULT CALLBACK Proc(HWND hwnd, UINT message, WPARAM wp, LPARAM lp) {
    if (message != WM_TIMER) return DefWindowProc(hwnd, message, wp, lp);
    CModalLook* self = Current();
    if (!self || self->m_looked) return 0;
    HWND found = FindWindow(nullptr, self->m_caption);
    if (found && IsWindowVisible(found)) {
      // Marked and the timer stopped before the callback runs: the callback sends messages to the
      // dialog, and a tick handled meanwhile would otherwise run it a second time.
      self->m_looked = true;
      KillTimer(hwnd, 1);
      self->m_look(found);
    } else if (++self->m_tries >= 200) {
      // After 200 misses, about two seconds, the timer gives up and Looked() stays false, which
      // the tests check.
      KillTimer(hwnd, 1);
    }
    return 0;
  }
  const char* m_caption;
  std::function<void(HWND)> m_look;
  HWND m_window = 0;
  int m_tries = 0;
  bool m_looked = false;
};

// The message box replacement is a lambda that captures nothing, so it records into this static
// list and not into the fixture. SetUp empties it for each test.
std::vector<std::string>& Messages() {
  static std::vector<std::string> shown;
  return shown;
}

// Selects the row of the text in the dialog's list.
void SelectRow(HWND dialog, const std::string& text) {
  // The row is found by its exact text. Setting the selection this way sends the dialog no
  // notification, so callers press OK with a WM_COMMAND of their own.
  HWND list = GetDlgItem(dialog, INSERTDLG_LIST);
  for (LRESULT i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
    char row[256] = {};
    SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(row));
    if (text == row) SendMessage(list, LB_SETCURSEL, WPARAM(i), 0);
  }
}

std::string MenuText(HMENU menu, UINT position) {
  char text[128] = {};
  GetMenuString(menu, position, text, sizeof text, MF_BYPOSITION);
  return text;
}

class OleCommandTest : public ::testing::Test {
 protected:
  // The task registry and the global objects come first, then the object commands, and only then
  // does the program start.
  void SetUp() override {
    testkit::FreshHome();
    app::StartQuietlyForTests(true);
    foundation::CreateTaskRegistry(m_registry);
    app::ConstructGlobalObjects();
    InstallOleCommands();
    ASSERT_TRUE(app::StartProgramForTests());
    Messages().clear();
    foundation::Upcalls calls = foundation::GetUpcalls();
    // Answers yes at once and keeps the text, so no message box can halt a test and a test can
    // check that none was shown.
    calls.messageBox = [](const char* text, int16_t, uint16_t, HWND) -> int16_t {
      Messages().push_back(text);
      return IDYES;
    };
    m_previous = foundation::SetUpcalls(calls);
    server = std::make_unique<testkit::CSoundObjServer>();
    // A file type and the program's own class are never offered.
    RegSetValue(HKEY_CLASSES_ROOT, ".snd\\protocol\\StdFileEditing\\server", REG_SZ, "x.exe", 0);
    app::SettleForTests();
    main = framework::GetMainWindow();
    ASSERT_TRUE(main);
    ASSERT_NE(app::ActiveDocumentWindow(), nullptr);
  }
  // The program stops while the server and the message box replacement are still there, because
  // closing its windows may still need them. The rest is then taken down.
  void TearDown() override {
    app::StopProgramForTests(main);
    server.reset();
    foundation::SetUpcalls(m_previous);
    RemoveOleCommands();
    foundation::DestroyTaskRegistry(m_registry);
    CWnd::DeleteTempMap();
  }

  // This and ClientDoc() look up the active window at each call, so after a document is closed and
  // another opened they give the new one. References from before the close must not be kept.
  app::CDrawView& View() { return app::ActiveDocumentWindow()->View(); }
  CDrawClientDoc& ClientDoc() { return app::ActiveDocumentWindow()->Document()->ClientDoc(); }
  // Looks at the current layer only, so an item still waiting for its first picture, which has no
  // symbol yet, does not appear here.
  std::vector<const document::COleSymbol*> ObjectSymbols() {
    std::vector<const document::COleSymbol*> out;
    const document::CLayer* layer = View().CurrentLayer();
    for (auto pos = layer->Symbols().GetHeadPosition(); pos; pos = layer->Symbols().Next(pos))
      if (auto* s = dynamic_cast<const document::COleSymbol*>(layer->Symbols().GetAt(pos)))
        out.push_back(s);
    return out;
  }
  // SendMessage returns when the command is done, any modal dialog included; settling then handles
  // what the command left in the queue.
  void Command(uint16_t id) {
    SendMessage(main, WM_COMMAND, id, 0);
    app::SettleForTests();
  }
  // Insert Object with the first class chosen; the new item.
  CDrawOleItem* InsertSound() {
    CModalLook look("Insert Object", [](HWND dialog) {
      SelectRow(dialog, "Sound");
      SendMessage(dialog, WM_COMMAND, IDOK, MAKELPARAM(GetDlgItem(dialog, IDOK), BN_CLICKED));
    });
    Command(CMD_OLE_INSERT_OBJECT);
    EXPECT_TRUE(look.Looked());
    // Gives the newest live item, or null when the insertion left none.
    return ClientDoc().LiveItems().empty() ? nullptr : ClientDoc().LiveItems().back();
  }

  std::unique_ptr<testkit::CSoundObjServer> server;
  HWND main = 0;
  foundation::Upcalls m_previous;
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

TEST_F(OleCommandTest, InsertObjectListsTheServedClassesAndLooksAsItShould) {
  std::vector<std::string> rows;
  // Stays like this if the dialog never appears, so the comparison with an empty string fails in
  // that case too.
  std::string compared = "not shown";
  // Capturing locals by reference works because the callback runs inside the Command call below,
  // while they still exist.
  CModalLook look("Insert Object", [&](HWND dialog) {
    HWND list = GetDlgItem(dialog, INSERTDLG_LIST);
    for (LRESULT i = 0; i < SendMessage(list, LB_GETCOUNT, 0, 0); ++i) {
      char text[256] = {};
      SendMessage(list, LB_GETTEXT, WPARAM(i), LPARAM(text));
      rows.push_back(text);
    }
    // The callback holds up the message loop, so the dialog is painted at once here, before its
    // area of the screen is compared.
    RedrawWindow(dialog, nullptr, 0, RDW_INVALIDATE | RDW_ERASE | RDW_ALLCHILDREN | RDW_UPDATENOW);
    RECT r;
    GetWindowRect(dialog, &r);
    compared = testkit::CompareWithReference(testkit::ScreenArea(r),
                                             INKSTRA_TEST_DATA "/ole/insertobject.png");
    // The class goes while the dialog is open: OK finds no match and the dialog stays.
    SelectRow(dialog, "Sound");
    RegDeleteKey(HKEY_CLASSES_ROOT, "SoundObj\\protocol\\StdFileEditing\\server");
    SendMessage(dialog, WM_COMMAND, IDOK, MAKELPARAM(GetDlgItem(dialog, IDOK), BN_CLICKED));
    EXPECT_TRUE(IsWindowVisible(dialog));
    // OK has left the dialog open, so Cancel has to end its modal loop or the Command below would
    // not return.
    SendMessage(dialog, WM_COMMAND, IDCANCEL, MAKELPARAM(GetDlgItem(dialog, IDCANCEL), BN_CLICKED));
  });
  Command(CMD_OLE_INSERT_OBJECT);
  ASSERT_TRUE(look.Looked());
  // The earlier version's class is the older program's to serve; it is listed.
  EXPECT_EQ(rows, (std::vector<std::string>{"Inkstra 3.1 Drawing", "Sound"}));
  EXPECT_EQ(compared, "");
  EXPECT_TRUE(ClientDoc().LiveItems().empty());
  // Listing the classes and the refused OK made no call to the server.
  EXPECT_EQ(server->calls, std::vector<std::string>{});
}

TEST_F(OleCommandTest, AnInsertedObjectTakesItsPlaceWithItsFirstPictureAndUndoes) {
  CDrawOleItem* blank = InsertSound();
  ASSERT_NE(blank, nullptr);
  // The item exists from the moment of insertion but stays pending until the server sends a
  // picture. Closing the object before that drops the item, so blank is not used after the close.
  EXPECT_TRUE(blank->IsInsertPending());
  // Closed without a picture: nothing is left.
  server->Close(blank->m_lpObject);
  EXPECT_TRUE(ClientDoc().LiveItems().empty());
  EXPECT_TRUE(ObjectSymbols().empty());

  CDrawOleItem* item = InsertSound();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(ObjectSymbols().empty());
  server->Edit(item->m_lpObject, 2540, 1270);
  ASSERT_EQ(ObjectSymbols().size(), 1u);
  // The extent is ten times the size given to the server: 2540 by 1270 becomes 25400 by 12700.
  EXPECT_EQ(item->Extent(), (geometry::BoundsL{0, 0, 25400, 12700}));
  EXPECT_EQ(document::CountSelected(View().selection), 1u);
  Command(app::EDIT_UNDO);
  EXPECT_TRUE(ObjectSymbols().empty());
}

TEST_F(OleCommandTest, TheObjectMenuShowsTheVerbsOfTheSelectedObjectAndADoubleClickRunsTheFirst) {
  HMENU bar = GetMenu(main);
  HMENU objects = FindObjectMenu(bar);
  ASSERT_NE(objects, HMENU(0));
  EXPECT_EQ(GetMenuItemID(objects, 1), UINT(CMD_OLE_CANCEL_LINK));
  // Besides answering whether the command is available, 0 without a selected object, the query
  // brings the first item of the menu up to date. The test therefore sends it before reading the
  // menu's text.
  EXPECT_EQ(GetOleCommand()->HandleEvent(CMD_OLE_OBJECT, framework::EVT_QUERY, nullptr, nullptr),
            0);
  EXPECT_EQ(MenuText(objects, 0), "Object");
  EXPECT_TRUE(GetMenuState(objects, 0, MF_BYPOSITION) & MF_GRAYED);

  CDrawOleItem* item = InsertSound();
  ASSERT_NE(item, nullptr);
  server->Edit(item->m_lpObject, 2540, 1270);
  ASSERT_EQ(GetOleCommand()->HandleEvent(CMD_OLE_OBJECT, framework::EVT_QUERY, nullptr, nullptr),
            1);
  EXPECT_EQ(MenuText(objects, 0), "Sound Object");
  HMENU verbs = GetSubMenu(objects, 0);
  ASSERT_NE(verbs, HMENU(0));
  EXPECT_EQ(MenuText(verbs, 0), "&Play");
  // Verb commands are numbered from 2304 in verb order, so command 2305 below reaches the server
  // as verb 1 and a double click as verb 0.
  EXPECT_EQ(GetMenuItemID(verbs, 0), 2304u);
  EXPECT_EQ(MenuText(verbs, 1), "&Edit");
  EXPECT_EQ(GetMenuItemID(verbs, 1), 2305u);

  Command(2305);
  EXPECT_EQ(server->calls.back(), "verb 1");
  View().RunDoubleClickCommand();
  EXPECT_EQ(server->calls.back(), "verb 0");

  // A class without verbs: one command named by its description.
  RegDeleteKey(HKEY_CLASSES_ROOT, "SoundObj\\protocol\\StdFileEditing\\verb");
  GetOleCommand()->HandleEvent(CMD_OLE_OBJECT, framework::EVT_QUERY, nullptr, nullptr);
  EXPECT_EQ(MenuText(objects, 0), "Sound Object");
  // A position that opens a submenu has no id of its own and would give -1 here, so 2304 shows
  // that the submenu has become a plain command.
  EXPECT_EQ(GetMenuItemID(objects, 0), 2304u);
}

TEST_F(OleCommandTest, PasteEmbedsAnotherProgramsObjectAndTheDrawingKeepsItWhenSavedAndOpened) {
  ASSERT_TRUE(server->CopyToClipboard(main, "beep", 2540, 1270));
  app::SettleForTests();
  Command(app::EDIT_PASTE);
  ASSERT_EQ(ObjectSymbols().size(), 1u);
  ASSERT_EQ(ClientDoc().LiveItems().size(), 1u);
  // The object arrives embedded, with its data in the drawing, and not as a link to another file.
  EXPECT_EQ(ClientDoc().LiveItems()[0]->GetType(), UINT(OT_EMBEDDED));

  const std::string path = "C:\\SOUNDS.IK4";
  ASSERT_EQ(nativefile::SaveDocumentAs(*app::ActiveDocumentWindow()->Document(), path, nullptr,
                                       0x0200),
            1);
  // A search from the end limited to position 0 tests the beginning of the name: saving has put
  // the file's name before the # of the object's name.
  EXPECT_EQ(ClientDoc().LiveItems()[0]->GetName().rfind("SOUNDS.IK4#", 0), 0u);
  // Marked unmodified so that closing has no changes to ask about; a question would be recorded
  // and fail the last check of this test.
  app::ActiveDocumentWindow()->Document()->SetModified(0);
  app::ActiveDocumentWindow()->Close(0);
  app::SettleForTests();
  ASSERT_NE(app::OpenDocumentWindow(path, path.c_str(), true), nullptr);
  app::SettleForTests();
  ASSERT_NE(app::ActiveDocumentWindow(), nullptr);
  ASSERT_EQ(ObjectSymbols().size(), 1u);
  ASSERT_EQ(ClientDoc().LiveItems().size(), 1u);
  // The item is fetched again, since the one from before went with the closed document. Its
  // extent, name and class now come from the file.
  CDrawOleItem* item = ClientDoc().LiveItems()[0];
  EXPECT_EQ(item->Extent(), (geometry::BoundsL{0, 0, 25400, 12700}));
  EXPECT_EQ(item->GetName().rfind("SOUNDS.IK4#", 0), 0u);
  std::string cls, file, name;
  ASSERT_TRUE(item->GetLinkParts(cls, file, name));
  EXPECT_EQ(cls, "SoundObj");
  EXPECT_TRUE(Messages().empty());
}

}  // namespace
}  // namespace ole
