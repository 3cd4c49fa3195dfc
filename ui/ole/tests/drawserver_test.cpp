// The program serving its own drawings: Insert Object of the program's class opens a window
// on a new drawing, and its Update puts what was drawn there into the first drawing.
#include "ole/drawserver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>

#include "buildpaths/testpaths.h"
#include "document/bitmapsymbol.h"
#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "imaging/packeddib.h"
#include "ole/drawoleitem.h"
#include "ole/paste.h"
#include "platform/testkit/imageeditor.h"
#include "ui/ole/tests/oleuifixture.h"

namespace ole::uitest {
namespace {

class DrawServerUiTest : public OleUiTest {};

std::string Title(HWND window) {
  char text[128] = {};
  GetWindowText(window, text, sizeof text);
  return text;
}

// Looks the entry up by command id, so the check holds wherever the entry stands in the menu.
std::string FileMenuText(HWND main, UINT id) {
  char text[128] = {};
  GetMenuString(GetMenu(main), id, text, sizeof text, MF_BYCOMMAND);
  return text;
}

TEST_F(DrawServerUiTest, ADrawingInsertedAsAnObjectIsDrawnInItsWindowAndUpdated) {
  app::CMDIChildFrame* first = app::ActiveDocumentWindow();
  ASSERT_NE(first, nullptr);
  // The look must exist before the command is sent, because Insert Object runs its dialog to the
  // end inside Command.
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
  // The symbol was put straight into the layer's list, so the document is marked modified by hand;
  // the zero after Update then shows that Update cleared the mark.
  served->Document()->SetModified(1);
  Command(ole::CMD_FILE_SAVE);
  EXPECT_EQ(served->Document()->Modified(), 0);

  // The first drawing holds the object, with the rectangle's picture, selected, undoable.
  std::vector<const document::COleSymbol*> objects;
  const document::CLayer* own = first->View().CurrentLayer();
  for (auto pos = own->Symbols().GetHeadPosition(); pos; pos = own->Symbols().Next(pos))
    if (auto* s = dynamic_cast<const document::COleSymbol*>(own->Symbols().GetAt(pos)))
      objects.push_back(s);
  // Exactly one symbol and one live item: Update fills the object made by Insert Object and does
  // not add another.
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
  // rfind with start 0 tests the beginning only, so the entry must start with "&Save" again and
  // not with "Up&date".
  EXPECT_EQ(FileMenuText(main, ole::CMD_FILE_SAVE).rfind("&Save", 0), 0u);
  HWND client = GetParent(first->m_hWnd);
  // The first window is made active explicitly, as both the screen comparison and the Undo below
  // need it in front.
  SendMessage(client, WM_MDIACTIVATE, WPARAM(first->m_hWnd), 0);
  app::SettleForTests();
  RECT r;
  GetWindowRect(first->View().m_hWnd, &r);
  EXPECT_EQ(testkit::CompareWithReference(testkit::ScreenArea(r),
                                          INKSTRA_TEST_DATA + "/ole/embedded.png"),
            "");
  Command(app::EDIT_UNDO);
  size_t left = 0;
  for (auto pos = own->Symbols().GetHeadPosition(); pos; pos = own->Symbols().Next(pos))
    if (dynamic_cast<const document::COleSymbol*>(own->Symbols().GetAt(pos))) ++left;
  EXPECT_EQ(left, 0u);
}

}  // namespace
}  // namespace ole::uitest

namespace ole::uitest {
namespace {

constexpr uint16_t CMD_EDIT_BITMAP = 322;

// A 24-bit 10 x 10 packed DIB, every pixel (b, g, r) = (10, 20, 30).
std::vector<uint8_t> SmallDib() {
  // Rows of a DIB are padded to four bytes: 10 pixels of 3 bytes take 30, rounded up to 32, so
  // header and bits come to 40 + 320 = 360 bytes.
  std::vector<uint8_t> bytes(40 + 32 * 10, 0);
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = h.biHeight = 10;
  h.biPlanes = 1;
  h.biBitCount = 24;
  std::memcpy(bytes.data(), &h, sizeof h);
  for (int y = 0; y < 10; ++y)
    for (int x = 0; x < 10; ++x) {
      uint8_t* p = bytes.data() + 40 + y * 32 + x * 3;
      p[0] = 10, p[1] = 20, p[2] = 30;
    }
  return bytes;
}

class ImageEditUiTest : public OleUiTest {
 protected:
  // Searches the layer anew on each call, so checks after a save, undo or redo read the symbol the
  // layer holds then; null when there is none.
  const document::CBitmapSymbol* Bitmap() {
    const document::CLayer* layer = View().CurrentLayer();
    for (auto pos = layer->Symbols().GetHeadPosition(); pos; pos = layer->Symbols().Next(pos))
      if (auto* s = dynamic_cast<const document::CBitmapSymbol*>(layer->Symbols().GetAt(pos)))
        return s;
    return nullptr;
  }
  // Converts the image to a packed DIB and reads the first byte of its bits, the blue of the first
  // stored pixel. 0 also stands for a missing image or block, which no expected value here equals.
  uint8_t FirstBlue() {
    const document::CBitmapSymbol* bitmap = Bitmap();
    HGLOBAL block =
        bitmap && bitmap->ImageData()
            ? imaging::ImageToPackedDib(bitmap->ImageData()->Image(), false, GMEM_MOVEABLE)
            : 0;
    if (!block) return 0;
    const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
    const uint8_t* bits = imaging::GetPackedDibBits(p, GlobalSize(block));
    const uint8_t blue = bits ? bits[0] : 0;
    GlobalUnlock(block);
    GlobalFree(block);
    return blue;
  }
  testkit::CImageEditorStandIn editor;
};

TEST_F(ImageEditUiTest, EditBitmapSendsTheSelectedImageAndTheEditorsSaveComesBackWithUndo) {
  const std::vector<uint8_t> dib = SmallDib();
  const geometry::PointL size{2540, 2540};
  ASSERT_EQ(InsertPastedSymbol(BitmapSymbolFromPackedDib(dib.data(), dib.size(), &size)), 1);
  ASSERT_NE(Bitmap(), nullptr);
  const geometry::BoundsL outer = Bitmap()->DestinationRect();
  Command(CMD_EDIT_BITMAP);
  // The comparison is exact: one new object, then its data as a DIB, and no other call.
  ASSERT_EQ(editor.calls, (std::vector<std::string>{"new", "data " + std::to_string(CF_DIB)}));
  // The main window must stay enabled, so editing the image does not block the program as a modal
  // dialog would.
  EXPECT_TRUE(IsWindowEnabled(main));
  ASSERT_TRUE(editor.InvertAndSave(editor.objects.back()));
  // Inverting turns blue 10 into 255 - 10 = 245, and the size and place in the drawing must stay
  // as they were.
  EXPECT_EQ(FirstBlue(), 245);
  EXPECT_EQ(Bitmap()->DestinationRect(), outer);
  Command(app::EDIT_UNDO);
  EXPECT_EQ(FirstBlue(), 10);
  Command(app::EDIT_REDO);
  EXPECT_EQ(FirstBlue(), 245);
  // Edit Bitmap again while the editor still has it: the editor comes forward.
  Command(CMD_EDIT_BITMAP);
  EXPECT_EQ(editor.calls.back(), "verb 0");
  // The second command must reuse the object already open, so the count of "new" stays at one.
  EXPECT_EQ(std::count(editor.calls.begin(), editor.calls.end(), "new"), 1);
}

}  // namespace
}  // namespace ole::uitest
