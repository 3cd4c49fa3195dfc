// The program serving its own drawings: Insert Object of the program's class opens a window
// on a new drawing, and its Update puts what was drawn there into the first drawing.
#include <gtest/gtest.h>

#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "ole/drawoleitem.h"
#include "ole/drawserver.h"
#include "ole/ui/tests/oleuifixture.h"

namespace ole::uitest {
namespace {

class DrawServerUiTest : public OleUiTest {};

std::string Title(HWND window) {
  char text[128] = {};
  GetWindowText(window, text, sizeof text);
  return text;
}

std::string FileMenuText(HWND main, UINT id) {
  char text[128] = {};
  GetMenuString(GetMenu(main), id, text, sizeof text, MF_BYCOMMAND);
  return text;
}

TEST_F(DrawServerUiTest, ADrawingInsertedAsAnObjectIsDrawnInItsWindowAndUpdated) {
  app::CMDIChildFrame* first = app::ActiveDocumentWindow();
  ASSERT_NE(first, nullptr);
  CModalLook look("Insert Object", [](HWND dialog) {
    SelectRow(dialog, "Inkstra 3.1 Drawing");
    SendMessage(dialog, WM_COMMAND, IDOK, MAKELPARAM(GetDlgItem(dialog, IDOK), BN_CLICKED));
  });
  Command(CMD_OLE_INSERT_OBJECT);
  ASSERT_TRUE(look.Looked());
  ASSERT_EQ(app::DocumentWindowList().size(), 2u);
  app::CMDIChildFrame* served = app::ActiveDocumentWindow();
  ASSERT_NE(served, first);
  EXPECT_EQ(Title(served->m_hWnd), "Untitled in ole_ui_tests");
  EXPECT_EQ(FileMenuText(main, ole::CMD_FILE_SAVE), "Up&date");
  EXPECT_EQ(FileMenuText(main, ole::CMD_FILE_SAVE_AS), "Save Cop&y As...");

  // A rectangle drawn in the served window, then File > Update.
  document::CLayer* layer = served->View().CurrentLayer();
  ASSERT_NE(layer, nullptr);
  auto* rect = new document::CGroupSymbol(new document::CRectShape({0, 0, 50800, 25400}));
  ASSERT_NE(layer->Symbols().InsertSharedInList(nullptr, rect), nullptr);
  served->Document()->SetModified(1);
  Command(ole::CMD_FILE_SAVE);
  EXPECT_EQ(served->Document()->Modified(), 0);

  // The first drawing holds the object, with the rectangle's picture, selected, undoable.
  std::vector<const document::COleSymbol*> objects;
  const document::CLayer* own = first->View().CurrentLayer();
  for (auto pos = own->Symbols().GetHeadPosition(); pos; pos = own->Symbols().Next(pos))
    if (auto* s = dynamic_cast<const document::COleSymbol*>(own->Symbols().GetAt(pos)))
      objects.push_back(s);
  ASSERT_EQ(objects.size(), 1u);
  CDrawClientDoc& clientDoc = first->Document()->ClientDoc();
  ASSERT_EQ(clientDoc.LiveItems().size(), 1u);
  RECT bounds{};
  EXPECT_TRUE(clientDoc.LiveItems().back()->GetBounds(&bounds));
  EXPECT_GT(bounds.right, 0);

  // Closing the served window leaves the picture; the first window's Undo takes it out.
  SendMessage(served->m_hWnd, WM_CLOSE, 0, 0);
  app::SettleForTests();
  ASSERT_EQ(app::DocumentWindowList().size(), 1u);
  EXPECT_EQ(FileMenuText(main, ole::CMD_FILE_SAVE).rfind("&Save", 0), 0u);
  HWND client = GetParent(first->m_hWnd);
  SendMessage(client, WM_MDIACTIVATE, WPARAM(first->m_hWnd), 0);
  app::SettleForTests();
  RECT r;
  GetWindowRect(first->View().m_hWnd, &r);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          INKSTRA_TEST_DATA "/ole/embedded.png"),
            "");
  Command(app::EDIT_UNDO);
  size_t left = 0;
  for (auto pos = own->Symbols().GetHeadPosition(); pos; pos = own->Symbols().Next(pos))
    if (dynamic_cast<const document::COleSymbol*>(own->Symbols().GetAt(pos))) ++left;
  EXPECT_EQ(left, 0u);
}

}  // namespace
}  // namespace ole::uitest
