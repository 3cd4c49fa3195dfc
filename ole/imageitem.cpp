// Image-editor items. Sections: the editor choice and its registration entries; the item;
// sending and fetching the image; the update of the drawing; the command.
#include "ole/imageitem.h"

#include <algorithm>
#include <cstring>
#include <functional>

#include "document/metafilesymbol.h"
#include "document/selection.h"
#include "document/undohistory.h"
#include "document/undorecords.h"
#include "document/viewrecord.h"
#include "foundation/format.h"
#include "foundation/settings.h"
#include "imaging/dibimage.h"
#include "imaging/packeddib.h"
#include "nativefile/profiledocument.h"
#include "ole/paste.h"
#include "ole/renderers.h"
#include "ole/upcalls.h"
#include "win/kernel.h"
#include "win/shellapi.h"
#include "win/user.h"

namespace ole {

namespace {

// HoldsImage and ReplaceImage stop at the same depth, so an image nested deeper is neither found
// nor changed. The top symbol is at depth 0.
constexpr int kMaxPictureDepth = 50;

struct EditorRow {
  const char* program;      // strings 225 to 228
  const char* key;          // strings 3841 to 3843
  const char* description;  // strings 230, 231
};
// The choice value indexes this table directly, so the rows must stay in the order of the editor
// constants. Rows without a key or description are never registered: RegisterImageEditorClass
// returns before using them.
constexpr EditorRow kEditors[] = {{"pbrush.exe", nullptr, nullptr},
                                  {"glintara.exe", "Glintara", "Glintara Image"},
                                  {"pv.exe", "Corvane", "Corvane Image"},
                                  {"pv40.exe", "Corvane 4.0", "Corvane Image"},
                                  {"", nullptr, nullptr}};

void Set(const std::string& key, const std::string& value) {
  // Writes the default value of the key. The result is not looked at, so one refused entry does
  // not stop the rest.
  RegSetValue(HKEY_CLASSES_ROOT, key.c_str(), REG_SZ, value.c_str(), 0);
}

}  // namespace

// The editor choice and its registration entries.

int16_t ImageEditorChoice() {
  int16_t value = 1;
  nativefile::GetProfileEntryValue(kProfileImageEditorSection, kProfileImageEditorKey, &value,
                                   nativefile::GetProfileDocument());
  // Anything outside 0 to 4 becomes 0, so the result can always index kEditors: 4 stays 4, while 5
  // and -1 give 0.
  return value < 0 || value > 4 ? 0 : value;
}

std::string ImageEditorProgram(int16_t choice) {
  // Empty both for a choice outside the table and for the last row. CreateEditorObject then names
  // the class in its message instead.
  return choice >= 0 && choice <= 4 ? kEditors[choice].program : "";
}

int16_t RegisterImageEditorClass() {
  // The choice is returned on every path, so the result does not tell whether any entry was
  // written.
  const int16_t choice = ImageEditorChoice();
  if (choice < IMAGE_EDITOR_GLINTARA || choice > IMAGE_EDITOR_CORVANE4) return choice;
  const EditorRow& row = kEditors[choice];
  char directory[81] = {};
  // The shared settings win; the system settings are asked only when they give no directory. With
  // neither, the registry is left as it is.
  foundation::ReadSettingsString(foundation::SharedSettings(), "Ornivex", row.key, "", directory,
                                 sizeof directory);
  if (!directory[0])
    foundation::ReadSettingsString(foundation::SystemSettings(), "Ornivex", row.key, "", directory,
                                   sizeof directory);
  if (!directory[0]) return choice;
  // A directory of "C:\APPS" with row 2 gives "c:\apps\pv.exe" once the whole path is lowered in
  // place.
  std::string path = std::string(directory) + "\\" + row.program;
  AnsiLower(path.data());
  // These are the entries other programs read; this program starts the editor only through
  // the OLE library, by the server path alone.
  const std::string editing = "BitmapImage\\protocol\\StdFileEditing";
  Set(editing + "\\RequestDataFormats", "CF_DIB,CF_BITMAP");
  Set(editing + "\\SetDataFormats", "CF_DIB,CF_BITMAP");
  Set(editing + "\\verb\\0", "Edit");
  Set(editing + "\\server", path);
  Set("BitmapImage\\protocol\\StdFileExecute\\server", path);
  Set("BitmapImage\\shell\\print\\command", path + " /p %1");
  Set("BitmapImage\\shell\\open\\command", path + " %1");
  Set("BitmapImage", row.description);
  for (const char* type : {".pcd", ".jpg", ".tga", ".gif", ".pcx", ".bmp", ".tif"})
    Set(type, "BitmapImage");
  return choice;
}

std::string GetCurVerClass(int16_t choice) {
  if (choice == IMAGE_EDITOR_PAINTBRUSH) return "PBrush";
  if (choice != IMAGE_EDITOR_PIXVIEW) return "BitmapImage";
  // The registered current version is used when it can be read and is not empty; otherwise the
  // name without a version stands.
  char value[81] = {};
  LONG size = sizeof value;
  if (RegQueryValue(HKEY_CLASSES_ROOT, "Pixview.Image\\CurVer", value, &size) == ERROR_SUCCESS &&
      value[0])
    return value;
  return "Pixview.Image";
}

// The item.

COleImageItem::COleImageItem(CDrawClientDoc* document, int16_t choice)
    : CDrawOleItem(document, true, 0), m_editor(choice) {
  // Must agree with DataFormat: Paintbrush exchanges a whole bitmap file as native data, the
  // others a packed DIB without the file header. Sending and fetching both rely on this flag.
  m_fileHeader = choice == IMAGE_EDITOR_PAINTBRUSH;
}

COleImageItem::~COleImageItem() {
  m_image.Release();
}

void COleImageItem::SetImage(const imaging::CImageData* image) {
  // The old reference goes first, so the caller must hold its own reference to the new image. The
  // callers here do, through the symbol that shows it. Null just leaves the item without an image.
  m_image.Release();
  if (image) m_image.Share(image);
}

OLECLIPFORMAT COleImageItem::DataFormat() const {
  return m_editor == IMAGE_EDITOR_PAINTBRUSH ? OLECLIPFORMAT(RegisterClipboardFormat("Native"))
                                             : OLECLIPFORMAT(CF_DIB);
}

void COleImageItem::OnChange(OLE_NOTIFICATION notification) {
  // A close counts in any state, but a save or change only when idle. SendImageToEditor and
  // CreateEditorObject set the busy state around their own library calls, so notifications those
  // calls cause do not fetch the image back.
  if (notification == OLE_CLOSED) {
    m_state = STATE_CLOSED;
    m_image.Release();
  } else if (m_state == STATE_IDLE && (notification == OLE_SAVED || notification == OLE_CHANGED)) {
    bool take = true;
    if (m_editor == IMAGE_EDITOR_PIXVIEW && notification == OLE_SAVED) {
      // For this editor every second save is taken: with the toggle at 0 a save is skipped and
      // sets it to 1, and the next is taken and sets it back to 0. Change notifications leave the
      // toggle alone.
      take = m_savedToggle == 1;
      m_savedToggle = take ? 0 : 1;
    }
    if (take) {
      bool mustFree = false;
      HGLOBAL dib = FetchEditorImage(*this, mustFree);
      if (dib) {
        // An item that already has an image replaces it in the drawing. One made by
        // NewImageInEditor has none until its first save, which pastes a new symbol.
        if (m_image.Get()) {
          UpdateImageFromEditor(*this, dib);
        } else {
          const auto* p = static_cast<const uint8_t*>(GlobalLock(dib));
          foundation::SharedRef<document::CSymbol> symbol =
              p ? BitmapSymbolFromPackedDib(p, GlobalSize(dib), nullptr)
                : foundation::SharedRef<document::CSymbol>();
          GlobalUnlock(dib);
          if (symbol) {
            // The new image becomes this item's: a later save updates its symbol.
            if (auto* bitmap = dynamic_cast<const document::CBitmapSymbol*>(symbol.Get()))
              SetImage(bitmap->ImageData());
            InsertPastedSymbol(symbol);
          }
        }
        // Freed only here, after the update or the new symbol has read the block.
        if (mustFree) GlobalFree(dib);
      }
    }
  }
  if (HWND main = GetOleUpcalls().mainWindow()) SendMessage(main, WM_QUERYNEWPALETTE, 0, 0);
}

// Sending and fetching the image.

int16_t SendImageToEditor(const document::CBitmapSymbol& symbol, COleImageItem& item) {
  const imaging::CImageData* data = symbol.ImageData();
  // A symbol without image data and a failed conversion both end as no block, and both are
  // reported as lack of memory.
  HGLOBAL block =
      data ? imaging::ImageToPackedDib(data->Image(), item.FileHeader(), GMEM_MOVEABLE | GMEM_SHARE)
           : 0;
  if (!block) {
    item.ReportError(OLE_ERROR_MEMORY);
    return 0;
  }
  item.SetState(COleImageItem::STATE_BUSY);
  int16_t sent = 0;
  try {
    item.SetData(item.DataFormat(), block);  // the library takes the block
    // Set only after the data was accepted, so a failed send leaves the item with the image it
    // had.
    item.SetImage(data);
    sent = 1;
  } catch (const COleException& e) {
    item.ReportError(e.m_status);
  }
  // Reached after success and after an exception, so the item always takes saves again.
  item.SetState(COleImageItem::STATE_IDLE);
  return sent;
}

// Returns a checked copy without any file header. The caller frees it when mustFree is set; the
// library's own block is dealt with here, according to what GetData said in its free flag.
HGLOBAL FetchEditorImage(COleImageItem& item, bool& mustFree) {
  mustFree = false;
  HANDLE data = 0;
  BOOL free = FALSE;
  try {
    data = item.GetData(item.DataFormat(), free);
  } catch (const COleException& e) {
    item.ReportError(e.m_status);
    return 0;
  }
  if (!data) return 0;
  const size_t size = GlobalSize(HGLOBAL(data));
  const auto* p = static_cast<const uint8_t*>(GlobalLock(HGLOBAL(data)));
  size_t at = 0;
  bool ok = p != nullptr;
  if (ok && item.FileHeader()) {
    // A bitmap file: "BM" and more than its 14-byte header.
    ok = size > 14 && p[0] == 'B' && p[1] == 'M';
    at = 14;
  }
  HGLOBAL out = 0;
  // For a bitmap file ok already means more than 14 bytes, so size - at cannot wrap: a block of 90
  // bytes leaves 76 to check.
  if (ok && imaging::CheckPackedDib(p + at, size - at).valid) {
    out = GlobalAlloc(GMEM_MOVEABLE, size - at);
    if (void* q = out ? GlobalLock(out) : nullptr) {
      std::memcpy(q, p + at, size - at);
      GlobalUnlock(out);
    }
  }
  // Done after the copy, since p points into the library's block.
  if (p) GlobalUnlock(HGLOBAL(data));
  if (free) GlobalFree(HGLOBAL(data));
  mustFree = out != 0;
  return out;
}

// The update of the drawing.

namespace {

// Compares image objects by address, not by pixels: an equal image held in another object does not
// match. Pictures are searched through their children, and the first match ends the search.
bool HoldsImage(const document::CSymbol* symbol, const imaging::CImageData* image, int depth) {
  if (!symbol || depth > kMaxPictureDepth) return false;
  if (auto* bitmap = dynamic_cast<const document::CBitmapSymbol*>(symbol))
    return bitmap->ImageData() == image;
  if (auto* picture = dynamic_cast<const document::CMetafileSymbol*>(symbol)) {
    const auto& children = picture->Children();
    for (auto* n = children.GetHeadPosition(); n;
         n = document::SharedList<document::CSymbol>::Next(n))
      if (HoldsImage(document::SharedList<document::CSymbol>::GetAt(n), image, depth + 1))
        return true;
  }
  return false;
}

// The pointer is borrowed from the symbol made in UpdateImageFromEditor and is good only while
// that symbol lives.
struct NewImage {
  imaging::CImageData* data = nullptr;
  geometry::BoundsL source, destination;
};

// The private symbol (and the private children on the way down) takes the new image.
void ReplaceImage(document::CSymbol* symbol, const imaging::CImageData* old, const NewImage& made,
                  int depth) {
  if (!symbol || depth > kMaxPictureDepth) return;
  if (auto* bitmap = dynamic_cast<document::CBitmapSymbol*>(symbol)) {
    // Only symbols showing the old image change. A picture can hold others beside it.
    if (bitmap->ImageData() != old) return;
    const geometry::BoundsL source = bitmap->SourceRect();
    const bool samePixels = source.right - source.left == made.source.right - made.source.left &&
                            source.bottom - source.top == made.source.bottom - made.source.top;
    geometry::BoundsL destination = bitmap->DestinationRect();
    // With the same pixel size the symbol keeps its place and any scaling. Otherwise the top left
    // corner stays and the new size is taken: a corner at 100, 200 and a new size of 5080 by 2540
    // give 100, 200, 5180, 2740.
    if (!samePixels) {
      const int32_t w = made.destination.right - made.destination.left;
      const int32_t h = made.destination.bottom - made.destination.top;
      destination = {destination.left, destination.top, destination.left + w, destination.top + h};
    }
    bitmap->SetImageData(made.data);
    bitmap->SetRects(made.source, destination);
    bitmap->MarkModified();
    return;
  }
  if (auto* picture = dynamic_cast<document::CMetafileSymbol*>(symbol)) {
    auto& children = picture->EditChildren();
    // Each child is searched before Mutable is asked for, so children without the image are not
    // made private and stay shared.
    for (auto* n = children.GetHeadPosition(); n;
         n = document::SharedList<document::CSymbol>::Next(n))
      if (HoldsImage(document::SharedList<document::CSymbol>::GetAt(n), old, depth + 1))
        ReplaceImage(document::SharedList<document::CSymbol>::RefAt(n).Mutable(), old, made,
                     depth + 1);
    picture->MarkModified();
  }
}

// The size of an image without resolution when no view shows the drawing.
constexpr int32_t kSizeWithoutView = 25399;

// The resolution of the image being replaced, in pixels per metre; false when unknown.
bool OldResolution(const imaging::CImageData* image, int32_t& x, int32_t& y) {
  if (!image || !image->Image().image) return false;
  const graphics::ImageRef& ref = image->Image();
  if (ref.kind == graphics::IMAGEKIND_FRAME) {
    const int32_t dpi = ref.image->Resolution();
    if (dpi <= 0) return false;
    // Dots per inch to pixels per metre, rounded down: 300 gives 11811. The product is taken in 64
    // bits so that it cannot overflow.
    x = y = int32_t(int64_t(dpi) * 10000 / 254);
    return true;
  }
  if (ref.kind == graphics::IMAGEKIND_DIB) {
    const auto* dib = dynamic_cast<const imaging::DibImage*>(ref.image.get());
    if (!dib || dib->xPelsPerMetre <= 0 || dib->yPelsPerMetre <= 0) return false;
    x = dib->xPelsPerMetre;
    y = dib->yPelsPerMetre;
    return true;
  }
  return false;
}

}  // namespace

int16_t UpdateImageFromEditor(COleImageItem& item, HGLOBAL dib) {
  // An item without an image has nothing to look for in the drawing, so the result is 0.
  const imaging::CImageData* old = item.Image();
  if (!dib || !old) return 0;
  const size_t size = GlobalSize(dib);
  auto* p = static_cast<uint8_t*>(GlobalLock(dib));
  if (!p) return 0;
  int32_t xppm = 0, yppm = 0;
  // The old resolution is written over the header's two fields, so an edited image keeps its scale
  // even if the editor dropped or changed them. The fields fill bytes 24 to 31, hence the 32. The
  // caller's block is changed in place.
  if (size >= 32 && OldResolution(old, xppm, yppm)) {
    std::memcpy(p + 24, &xppm, 4);
    std::memcpy(p + 28, &yppm, 4);
  }
  BITMAPINFOHEADER header{};
  std::memcpy(&header, p, std::min(size, sizeof header));
  geometry::PointL physical{};
  // A header shorter than 32 bytes does not reach the end of the resolution fields, so what was
  // read there is not used.
  const bool sized =
      header.biXPelsPerMeter > 0 && header.biYPelsPerMeter > 0 && header.biSize >= 32;
  if (sized) {
    // Pixels to thousandths of a millimetre: 378 pixels at 3780 per metre give 100000, or 10 cm.
    // The height may be negative in a DIB stored top down, so its absolute value counts.
    physical = {int32_t(int64_t(header.biWidth) * 1000000 / header.biXPelsPerMeter),
                int32_t(int64_t(std::abs(header.biHeight)) * 1000000 / header.biYPelsPerMeter)};
  } else if (ActiveViewScale() > 0) {
    // No resolution: the pixels as the active view shows them.
    physical = PixelsAtViewZoom(header.biWidth, std::abs(header.biHeight));
  } else {
    physical = {kSizeWithoutView, kSizeWithoutView};
  }
  foundation::SharedRef<document::CSymbol> made = BitmapSymbolFromPackedDib(p, size, &physical);
  GlobalUnlock(dib);
  auto* bitmap = dynamic_cast<const document::CBitmapSymbol*>(made.Get());
  if (!bitmap || !bitmap->ImageData()) {
    item.ReportError(OLE_ERROR_MEMORY);
    return 0;
  }
  NewImage image{const_cast<imaging::CImageData*>(bitmap->ImageData()), bitmap->SourceRect(),
                 bitmap->DestinationRect()};
  // The old image stays alive while the symbols let go of it.
  foundation::SharedRef<imaging::CImageData> keep;
  keep.Share(old);
  int16_t updated = 0;
  // The search ends at the first window whose page holds the image; windows after it are not
  // looked at.
  for (const WindowPage& window : GetOleUpcalls().windowPages()) {
    if (!window.document || !window.page) continue;
    document::CUndoManager& history = window.document->Undo();
    bool grouped = false;
    for (const auto& layer : window.page->Layers()) {
      if (!layer) continue;
      auto& symbols = layer->Symbols();
      int32_t index = 0;
      for (auto* n = symbols.GetHeadPosition(); n;
           n = document::SharedList<document::CSymbol>::Next(n), ++index) {
        const document::CSymbol* symbol = document::SharedList<document::CSymbol>::GetAt(n);
        if (!HoldsImage(symbol, old, 0)) continue;
        // The undo group opens at the first match, so a page without the image adds no empty step.
        // All symbols changed on the page fall into one group.
        if (!grouped) {
          history.BeginUndoGroup();
          document::SetNextGroupNameId(document::UNDO_OLE_CHANGE);
          grouped = true;
        }
        // The symbol as it stands goes to the history; the one in the list becomes a
        // private copy that takes the new image.
        if (history.MaxLevels() > 0)
          history.AddRecord(
              document::CUndoSymbolSwap(&symbols, index, symbol, document::UNDO_OLE_CHANGE));
        // Must follow the history record. The record keeps the symbol with the old image, and the
        // change goes to the copy in the list; changed first, there would be nothing to go back
        // to.
        ReplaceImage(document::SharedList<document::CSymbol>::RefAt(n).Mutable(), old, image, 0);
        updated = 1;
      }
    }
    if (grouped) {
      history.EndUndoGroup();
      history.SetModified(1);
      history.UpdateUndoState();
      GetOleUpcalls().redrawDocument(*window.document);
      break;
    }
  }
  // The item follows the new image, because the next save looks for the symbols by it. If no
  // symbol was found, the item keeps the old one.
  if (updated) item.SetImage(image.data);
  return updated;
}

// Making the editor object.

namespace {

// A new item of the active client document with its object made in the editor; null after
// the error was shown.
COleImageItem* CreateEditorObject(CDrawClientDoc& doc, bool newImage) {
  const int16_t choice = ImageEditorChoice();
  auto* item = new COleImageItem(&doc, choice);
  // Registered before the object is created, so that the library can find the editor's path under
  // the class.
  RegisterImageEditorClass();
  const std::string cls = GetCurVerClass(choice);
  const std::string name = doc.NewItemName();
  item->SetState(COleImageItem::STATE_BUSY);
  BOOL made = FALSE;
  // The render option matches DataFormat: the Paintbrush item works with native data and asks for
  // no rendering, the others ask for CF_DIB.
  if (choice == IMAGE_EDITOR_PAINTBRUSH)
    made = item->CreateNewObject(cls.c_str(), name.c_str(), olerender_none, 0);
  else
    made = item->CreateNewObject(cls.c_str(), name.c_str(), olerender_format, CF_DIB);
  if (!made) {
    const OLESTATUS status = item->m_lastStatus;
    // Only a new image gets the message naming the program; editing an existing one gets the
    // general launch message.
    if (newImage && status == OLE_ERROR_LAUNCH) {
      const std::string program = ImageEditorProgram(choice);
      foundation::ShowMessageFmt(MSG_CANNOT_LAUNCH_EDITOR,
                                 (program.empty() ? cls : program).c_str(), 0,
                                 MB_OK | MB_ICONEXCLAMATION, GetOleUpcalls().mainWindow());
    } else {
      ReportOleMessage(status == OLE_ERROR_LAUNCH ? IDS_OLE_LAUNCH_FAILED : IDS_OLE_CREATE_FAILED,
                       &doc);
    }
    item->DropDataReference();
    return nullptr;
  }
  item->UpdateExtent();
  item->UpdateHostNames();
  item->SetState(COleImageItem::STATE_IDLE);
  return item;
}

}  // namespace

int16_t EditImageOfSymbol(CDrawClientDoc& doc, document::CBitmapSymbol& symbol) {
  COleImageItem* item = CreateEditorObject(doc, false);
  if (!item) return 0;
  // SendImageToEditor has already shown the error, so the item is just dropped. On success it
  // stays among the document's live items and waits for the editor's saves in OnChange.
  if (!SendImageToEditor(symbol, *item)) {
    item->DropDataReference();
    return 0;
  }
  return 1;
}

int16_t NewImageInEditor() {
  CDrawClientDoc* doc = GetActiveClientDoc();
  return doc && CreateEditorObject(*doc, true) ? 1 : 0;
}

int16_t EditSelectedImage() {
  document::CViewRecord* view = document::GetActiveView();
  CDrawClientDoc* doc = GetActiveClientDoc();
  if (!view || !doc) return 0;
  HWND main = GetOleUpcalls().mainWindow();
  // Disabled while the editor is started. The only early return comes before this, so the window
  // is always enabled again at the end unless an exception leaves the function.
  if (main) EnableWindow(main, FALSE);
  foundation::CWaitCursorScope wait;
  int16_t result = 0;
  document::SymbolList* layer = nullptr;
  // Anything but exactly one selected symbol counts as no selection, and then a new image is
  // started.
  const document::CSymbol* selected = document::CountSelected(view->selection) == 1
                                          ? document::GetFirst(view->selection, &layer)
                                          : nullptr;
  auto* bitmap = dynamic_cast<const document::CBitmapSymbol*>(selected);
  bool done = false;
  if (bitmap) {
    // An editor already at work on this image comes forward; closed ones go on the way.
    std::vector<CDrawOleItem*> items = doc->LiveItems();
    // Walks a copy of the list, so dropping closed items cannot disturb the loop.
    for (CDrawOleItem* live : items) {
      auto* image = dynamic_cast<COleImageItem*>(live);
      if (!image || image->GetItemKind() != 2) continue;
      if (image->State() == COleImageItem::STATE_CLOSED) {
        image->DropDataReference();
        continue;
      }
      // The same image object means the same editing session. After a match the loop goes on only
      // to drop closed items.
      if (!done && image->Image() && image->Image() == bitmap->ImageData()) {
        try {
          image->Activate(0, TRUE, TRUE);
        } catch (const COleException& e) {
          image->ReportError(e.m_status);
        }
        // Set even when the activation failed: the error was shown, and no second editor is opened
        // for the same image.
        done = true;
        result = 1;
      }
    }
  }
  if (!done) {
    // The image is made the symbol's own, so that the update finds one symbol holding it.
    auto* own = const_cast<document::CBitmapSymbol*>(bitmap);
    // Other symbols that shared the image keep the old object, so a later save does not touch
    // them. If no private image can be had, nothing is opened and the result stays 0, since a
    // bitmap was selected.
    if (own && !own->ImageSlot().Mutable()) own = nullptr;
    if (own) own->MarkModified();
    if (own)
      result = EditImageOfSymbol(*doc, *own);
    else if (!bitmap)
      result = NewImageInEditor();
    (void)layer;
  }
  if (main) EnableWindow(main, TRUE);
  return result;
}

}  // namespace ole
