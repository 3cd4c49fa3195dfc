// Image-editor items with the stand-in editor: a 10 x 10 image inside a picture on a page
// goes to the editor, comes back inverted as one undo step; the editor choices' classes,
// entries and data forms.
#include "ole/imageitem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document/metafilesymbol.h"
#include "foundation/settings.h"
#include "imaging/packeddib.h"
#include "nativefile/profiledocument.h"
#include "ole/paste.h"
#include "ole/tests/olefixture.h"
#include "ole/upcalls.h"
#include "platform/testkit/imageeditor.h"
#include "platform/testkit/testkit.h"
#include "win/shellapi.h"

namespace ole {
namespace {

using fixtures::ClipboardTest;

// Gives the items only what they need from a container: its window, and 1 as the answer to
// releasing a target and inserting a symbol. Changes to items and links are ignored.
class CSite : public COleContainerSite {
 public:
  explicit CSite(HWND window) : m_window(window) {}
  int16_t ReleaseTarget(HWND) override { return 1; }
  void OnItemChanged(CDrawOleItem&) override {}
  HWND GetWindow() override { return m_window; }
  int16_t InsertItemSymbol(CDrawOleItem&, HWND) override { return 1; }
  void BeforeLinkChange(CDrawOleItem&, int16_t) override {}

 private:
  HWND m_window;
};

// The windows the image items see: one page of one drawing, and the repaints asked for.
struct PageWindows {
  std::vector<WindowPage> pages;
  int redrawn = 0;
};
// One instance for the whole program, because the calls below capture nothing. The fixture resets
// it in SetUp, so pages and counts do not carry over between tests.
PageWindows& Windows() {
  static PageWindows windows;
  return windows;
}
// Only the page list and the repaint are replaced; a repaint is counted and nothing is drawn.
OleUpcalls PageWindowCalls() {
  OleUpcalls calls = GetOleUpcalls();
  calls.windowPages = [] { return Windows().pages; };
  calls.redrawDocument = [](document::CDrawDocument&) { ++Windows().redrawn; };
  return calls;
}

// A 24-bit packed DIB of the size, every pixel (b, g, r) = (10, 20, 30).
std::vector<uint8_t> Dib(int32_t width, int32_t height) {
  // Rows are padded to a multiple of 4 bytes: 10 pixels take 30 bytes and are stored in 32, while
  // 20 pixels take 60 and need no padding.
  const size_t stride = (size_t(width) * 3 + 3) & ~size_t(3);
  std::vector<uint8_t> bytes(40 + stride * height, 0);
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = width;
  h.biHeight = height;
  h.biPlanes = 1;
  h.biBitCount = 24;
  std::memcpy(bytes.data(), &h, sizeof h);
  for (int32_t y = 0; y < height; ++y)
    for (int32_t x = 0; x < width; ++x) {
      uint8_t* p = bytes.data() + 40 + y * stride + x * 3;
      p[0] = 10, p[1] = 20, p[2] = 30;
    }
  return bytes;
}

// The first pixel of the image data, as blue, green, red.
std::vector<uint8_t> FirstPixel(const imaging::CImageData* data) {
  // Missing data or a failed conversion gives an empty vector, so a comparison with three colour
  // values fails cleanly. The pixel is the first one in memory, which is enough since these images
  // have one colour throughout.
  HGLOBAL block = data ? imaging::ImageToPackedDib(data->Image(), false, GMEM_MOVEABLE) : 0;
  if (!block) return {};
  const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
  const uint8_t* bits = imaging::GetPackedDibBits(p, GlobalSize(block));
  std::vector<uint8_t> out;
  if (bits) out.assign(bits, bits + 3);
  GlobalUnlock(block);
  GlobalFree(block);
  return out;
}

class ImageItemTest : public ClipboardTest {
 protected:
  // The profile document is created in a fresh home before any test writes its editor choice. The
  // client document is registered with its site before it becomes the active one.
  void SetUp() override {
    ClipboardTest::SetUp();
    testkit::FreshHome();
    ASSERT_TRUE(nativefile::CreateDefaultProfileDocument("C:\\IMAGES.PRO",
                                                         nativefile::GetProfileDocument()));
    site = std::make_unique<CSite>(owner);
    doc = std::make_unique<CDrawClientDoc>();
    ASSERT_EQ(doc->RegisterOleFormats("C:\\ART\\IMAGES.DRW", site.get()), 1);
    SetActiveClientDoc(doc.get());
    // The member is a reference to the static PageWindows, so this assignment clears what the
    // previous test left there.
    host = PageWindows{};
    m_windows = std::make_unique<CScopedOleUpcalls>(PageWindowCalls());
    drawing = std::make_unique<document::CDrawDocument>();
    page = std::make_unique<document::CPage>();
    ASSERT_TRUE(page->AppendLayer(std::make_unique<document::CLayer>()));
    // The page is not appended to the drawing. This entry alone ties the two together, and it
    // holds plain pointers to objects the fixture owns.
    host.pages.push_back({drawing.get(), page.get()});
    ASSERT_TRUE(drawing->Undo().SetUndoLevels(10));
    // The image, inside a picture on the page.
    const std::vector<uint8_t> dib = Dib(10, 10);
    const geometry::PointL size{2540, 2540};
    foundation::SharedRef<document::CSymbol> bitmap =
        BitmapSymbolFromPackedDib(dib.data(), dib.size(), &size);
    ASSERT_TRUE(bitmap);
    // The shared lists hand out const symbols, while EditImageOfSymbol takes one it may change,
    // hence the cast. The pointer is borrowed: the picture's child list keeps the bitmap alive
    // once the local reference is gone.
    symbol = const_cast<document::CBitmapSymbol*>(
        static_cast<const document::CBitmapSymbol*>(bitmap.Get()));
    document::SharedList<document::CSymbol> children;
    ASSERT_NE(children.InsertSharedInList(nullptr, bitmap.Get()), nullptr);
    auto* picture = new document::CMetafileSymbol(children);
    // The picture has been built from the list by now, so the list gives up its own references
    // before it is destroyed.
    children.ReleaseListItems();
    ASSERT_NE(page->LayerAt(0)->Symbols().InsertSharedInList(nullptr, picture), nullptr);
  }
  // The replaced calls go first, as they hand out pointers to the page and drawing destroyed
  // below. The active client document is cleared before the object itself is deleted.
  void TearDown() override {
    m_windows.reset();
    SetActiveClientDoc(nullptr);
    page.reset();
    drawing.reset();
    doc.reset();
    nativefile::RemoveAllProfileParts(nativefile::GetProfileDocument());
    ClipboardTest::TearDown();
  }
  static void Choose(int16_t choice) {
    nativefile::WriteSettingValue(kProfileImageEditorSection, kProfileImageEditorKey, choice,
                                  nativefile::GetProfileDocument());
  }
  // The bitmap inside the picture on the page now.
  const document::CBitmapSymbol* PageBitmap() {
    // Looks the bitmap up afresh each time, since a save or an Undo can change what the page
    // holds. The casts rely on the layer's first symbol being the picture and its first child
    // being the bitmap.
    auto* picture = static_cast<const document::CMetafileSymbol*>(
        page->LayerAt(0)->Symbols().GetAt(page->LayerAt(0)->Symbols().GetHeadPosition()));
    return static_cast<const document::CBitmapSymbol*>(
        picture->Children().GetAt(picture->Children().GetHeadPosition()));
  }
  // Takes the last of the live items, the one just made by the call before it. The result is null
  // when there is none or when it is not an image item.
  COleImageItem* LastItem() {
    return doc->LiveItems().empty() ? nullptr
                                    : dynamic_cast<COleImageItem*>(doc->LiveItems().back());
  }

  testkit::CImageEditorStandIn editor;
  PageWindows& host = Windows();
  std::unique_ptr<CScopedOleUpcalls> m_windows;
  std::unique_ptr<CSite> site;
  std::unique_ptr<CDrawClientDoc> doc;
  std::unique_ptr<document::CDrawDocument> drawing;
  std::unique_ptr<document::CPage> page;
  document::CBitmapSymbol* symbol = nullptr;
};

TEST_F(ImageItemTest, AnImageInAPictureComesBackInvertedAsOneUndoStep) {
  Choose(IMAGE_EDITOR_GLINTARA);
  ASSERT_EQ(EditImageOfSymbol(*doc, *symbol), 1);
  COleImageItem* item = LastItem();
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->GetItemKind(), 2);
  // This editor is sent a bare DIB, which is why the recorded calls show one "data" call with
  // CF_DIB right after "new".
  EXPECT_FALSE(item->FileHeader());
  EXPECT_EQ(editor.calls, (std::vector<std::string>{"new", "data " + std::to_string(CF_DIB)}));
  const geometry::BoundsL outer = symbol->DestinationRect();
  const imaging::CImageData* before = PageBitmap()->ImageData();
  ASSERT_EQ(FirstPixel(before), (std::vector<uint8_t>{10, 20, 30}));

  // Each channel becomes 255 less its value, so (10, 20, 30) comes back as (245, 235, 225).
  ASSERT_TRUE(editor.InvertAndSave(item->m_lpObject));
  const document::CBitmapSymbol* after = PageBitmap();
  EXPECT_NE(after->ImageData(), before);
  EXPECT_EQ(FirstPixel(after->ImageData()), (std::vector<uint8_t>{245, 235, 225}));
  EXPECT_EQ(after->DestinationRect(), outer);  // the same pixel size keeps the rectangle
  // The item and the page share the same image data after a save, not two copies.
  EXPECT_EQ(item->Image(), after->ImageData());
  EXPECT_EQ(host.redrawn, 1);
  EXPECT_EQ(drawing->Undo().Modified(), 1);

  // A second save replaces the image again; one Undo takes back one save.
  ASSERT_TRUE(editor.InvertAndSave(item->m_lpObject));
  // Inverting twice gives the first colours again. The Undo then has to show the inverted ones:
  // going straight back to the image before both saves would show (10, 20, 30) and fail.
  EXPECT_EQ(FirstPixel(PageBitmap()->ImageData()), (std::vector<uint8_t>{10, 20, 30}));
  ASSERT_EQ(drawing->Undo().Undo(), 1);
  EXPECT_EQ(FirstPixel(PageBitmap()->ImageData()), (std::vector<uint8_t>{245, 235, 225}));

  // Closed by the editor: nothing more comes back.
  editor.Close(item->m_lpObject);
  // Closing also drops the item's hold on the image, so Image() is null from here on.
  EXPECT_EQ(item->State(), COleImageItem::STATE_CLOSED);
  EXPECT_EQ(item->Image(), nullptr);
}

TEST_F(ImageItemTest, AnImageOfAnotherPixelSizeWithoutResolutionTakesItsSizeWithoutAView) {
  // A 32-bit image stays a DIB, whose resolution is unknown.
  std::vector<uint8_t> deep(40 + 10 * 10 * 4, 0);
  // Four bytes a pixel need no row padding, so the pixels take 10 * 10 * 4 = 400 bytes after the
  // 40-byte header. The resolution fields of the header stay zero.
  BITMAPINFOHEADER h{};
  h.biSize = 40;
  h.biWidth = h.biHeight = 10;
  h.biPlanes = 1;
  h.biBitCount = 32;
  std::memcpy(deep.data(), &h, sizeof h);
  const geometry::PointL size{2540, 2540};
  foundation::SharedRef<document::CSymbol> made =
      BitmapSymbolFromPackedDib(deep.data(), deep.size(), &size);
  ASSERT_TRUE(made);
  auto* bitmap =
      const_cast<document::CBitmapSymbol*>(static_cast<const document::CBitmapSymbol*>(made.Get()));
  auto& symbols = page->LayerAt(0)->Symbols();
  // This bitmap lies directly on the layer, beside the picture from SetUp and not inside it.
  ASSERT_NE(symbols.InsertSharedInList(nullptr, made.Get()), nullptr);
  Choose(IMAGE_EDITOR_GLINTARA);
  ASSERT_EQ(EditImageOfSymbol(*doc, *bitmap), 1);
  COleImageItem* item = LastItem();
  ASSERT_NE(item, nullptr);
  // The editor gives back 20 x 10 pixels with no resolution either.
  const std::vector<uint8_t> bytes = Dib(20, 10);
  HGLOBAL dib = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
  std::memcpy(GlobalLock(dib), bytes.data(), bytes.size());
  GlobalUnlock(dib);
  // The block is passed straight to the update, without a save by the editor. It still belongs to
  // the test afterwards, which frees it.
  ASSERT_EQ(UpdateImageFromEditor(*item, dib), 1);
  GlobalFree(dib);
  const document::CBitmapSymbol* updated = nullptr;
  // The update may have put a new symbol in the list, so the bitmap is found by the image it
  // shares with the item and not by the old pointer or a position.
  for (auto* n = symbols.GetHeadPosition(); n; n = document::SharedList<document::CSymbol>::Next(n))
    if (auto* b = dynamic_cast<const document::CBitmapSymbol*>(symbols.GetAt(n)))
      if (b->ImageData() == item->Image()) updated = b;
  ASSERT_NE(updated, nullptr);
  const geometry::BoundsL after = updated->DestinationRect();
  EXPECT_EQ(after.left, 0);
  EXPECT_EQ(after.top, 0);
  // The sides come out equal although the image is now 20 x 10, and neither is the 2540 the bitmap
  // was placed with: the old size and the pixel proportions are both left out of account.
  EXPECT_EQ(after.right - after.left, 25399);
  EXPECT_EQ(after.bottom - after.top, 25399);
}

TEST_F(ImageItemTest, TheEditorChoiceDecidesTheClassTheFormAndWhichSavesCount) {
  // Paintbrush: a bitmap file as "Native" data.
  testkit::CImageEditorStandIn paintbrush("PBrush");
  Choose(IMAGE_EDITOR_PAINTBRUSH);
  ASSERT_EQ(EditImageOfSymbol(*doc, *symbol), 1);
  COleImageItem* item = LastItem();
  ASSERT_NE(item, nullptr);
  EXPECT_TRUE(item->FileHeader());
  const std::vector<uint8_t> native = platform::GetOleObjectNative(item->m_lpObject);
  // A bitmap file starts with a 14-byte header whose first two bytes are "BM"; the size check
  // comes first so that reading them stays within the data.
  ASSERT_GT(native.size(), 14u);
  EXPECT_EQ(native[0], 'B');
  EXPECT_EQ(native[1], 'M');
  ASSERT_TRUE(paintbrush.InvertAndSave(item->m_lpObject));
  EXPECT_EQ(FirstPixel(PageBitmap()->ImageData()), (std::vector<uint8_t>{245, 235, 225}));
  // Data that is no bitmap file is ignored.
  platform::SetOleObjectNative(item->m_lpObject,
                               "XXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXXX", 50);
  // The notice is the one a real save sends, so the unchanged pixel shows that the data itself was
  // turned down.
  platform::NotifyOleClient(item->m_lpObject, OLE_SAVED);
  EXPECT_EQ(FirstPixel(PageBitmap()->ImageData()), (std::vector<uint8_t>{245, 235, 225}));

  // Pixview: every second save.
  testkit::CImageEditorStandIn pixview("Pixview.Image");
  Choose(IMAGE_EDITOR_PIXVIEW);
  // The page's present bitmap is sent, not the symbol kept from SetUp, because the Paintbrush save
  // has changed the image on the page.
  ASSERT_EQ(EditImageOfSymbol(*doc, const_cast<document::CBitmapSymbol&>(*PageBitmap())), 1);
  item = LastItem();
  const imaging::CImageData* sent = PageBitmap()->ImageData();
  ASSERT_TRUE(pixview.InvertAndSave(item->m_lpObject));
  EXPECT_EQ(PageBitmap()->ImageData(), sent);  // the first save is not taken
  ASSERT_TRUE(pixview.InvertAndSave(item->m_lpObject));
  // The image was sent as (245, 235, 225), and two inversions give the same colours again. Only
  // the changed data pointer proves that the second save was taken; the colour check alone would
  // pass without it.
  EXPECT_NE(PageBitmap()->ImageData(), sent);
  EXPECT_EQ(FirstPixel(PageBitmap()->ImageData()), (std::vector<uint8_t>{245, 235, 225}));

  struct Case {
    int16_t choice;
    const char* cls;
  } cases[] = {
      {0, "PBrush"}, {1, "BitmapImage"}, {3, "BitmapImage"}, {4, "Pixview.Image"}, {7, "PBrush"}};
  // Choices 1 and 3 share one class, and 7, which has no class of its own, falls back to the one
  // for 0.
  for (const Case& c : cases) {
    Choose(c.choice);
    EXPECT_EQ(GetCurVerClass(ImageEditorChoice()), c.cls) << c.choice;
  }
  // A CurVer entry under the class takes precedence over the plain class name.
  RegSetValue(HKEY_CLASSES_ROOT, "Pixview.Image\\CurVer", REG_SZ, "Pixview.Image.2", 0);
  EXPECT_EQ(GetCurVerClass(IMAGE_EDITOR_PIXVIEW), "Pixview.Image.2");
}

TEST_F(ImageItemTest, AGlintaraInstallationIsRegisteredAndAMissingEditorIsReported) {
  // "(none)" stands for a key that cannot be read, which keeps it apart from a key whose value is
  // empty.
  auto value = [](const std::string& key) {
    char text[256] = {};
    LONG size = sizeof text;
    return RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), text, &size) == ERROR_SUCCESS
               ? std::string(text)
               : std::string("(none)");
  };
  Choose(IMAGE_EDITOR_PAINTBRUSH);
  // With Paintbrush chosen there is nothing to register: the result is 0 and no class is written.
  EXPECT_EQ(RegisterImageEditorClass(), 0);
  EXPECT_EQ(value("BitmapImage"), "(none)");
  Choose(IMAGE_EDITOR_GLINTARA);
  EXPECT_EQ(RegisterImageEditorClass(), 1);  // no directory yet: nothing written
  EXPECT_EQ(value(".bmp"), "(none)");
  // The setting holds only the directory, in capitals; the registered path is in lower case with
  // the program's file name added.
  foundation::WriteSettingsString(foundation::SharedSettings(), "Ornivex", "Glintara", "C:\\GLINT");
  EXPECT_EQ(RegisterImageEditorClass(), 1);
  const std::string path = "c:\\glint\\glintara.exe";
  EXPECT_EQ(value("BitmapImage\\protocol\\StdFileEditing\\server"), path);
  EXPECT_EQ(value("BitmapImage\\protocol\\StdFileExecute\\server"), path);
  EXPECT_EQ(value("BitmapImage\\protocol\\StdFileEditing\\verb\\0"), "Edit");
  EXPECT_EQ(value("BitmapImage\\shell\\print\\command"), path + " /p %1");
  EXPECT_EQ(value("BitmapImage\\shell\\open\\command"), path + " %1");
  EXPECT_EQ(value("BitmapImage"), "Glintara Image");
  for (const char* type : {".pcd", ".jpg", ".tga", ".gif", ".pcx", ".bmp", ".tif"})
    EXPECT_EQ(value(type), "BitmapImage") << type;

  // The class is registered but nothing serves it.
  platform::RegisterOleBrokerClass("BitmapImage", nullptr);
  fixtures::Asked().clear();
  // A launch that fails returns 0 and shows one message, which names the program file without its
  // path.
  EXPECT_EQ(NewImageInEditor(), 0);
  ASSERT_EQ(fixtures::Asked().size(), 1u);
  EXPECT_EQ(fixtures::Asked()[0], "Unable to launch OLE server glintara.exe");
  platform::RegisterOleBrokerClass("BitmapImage", &editor);
}

}  // namespace
}  // namespace ole
