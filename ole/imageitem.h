// Images edited in an outside image editor: the image of a bitmap symbol goes to the editor as
// an embedded object of its class, and each time the editor saves, the edited image comes
// back and replaces the image in the bitmap symbol that shows it (one undo step). A new image
// started in the editor arrives as a new bitmap symbol. The editor is chosen by key 1003 of
// the profile's section 104; the editor program is whatever the registration database names
// for its class, started by the OLE library, never through a command line.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "document/bitmapsymbol.h"
#include "document/drawdocument.h"
#include "document/page.h"
#include "ole/drawoleitem.h"

namespace ole {

enum : uint16_t {
  IMAGE_EDITOR_PAINTBRUSH = 0,
  IMAGE_EDITOR_GLINTARA = 1,
  IMAGE_EDITOR_CORVANE = 2,
  IMAGE_EDITOR_CORVANE4 = 3,
  IMAGE_EDITOR_PIXVIEW = 4,
  MSG_CANNOT_LAUNCH_EDITOR = 28777,  // "Unable to launch OLE server %s"
};
inline constexpr uint16_t kProfileImageEditorSection = 104;
inline constexpr uint16_t kProfileImageEditorKey = 1003;

// The editor choice of the profile (default 1); a value above 4 counts as 0.
int16_t ImageEditorChoice();
// The program file of a choice ("glintara.exe" ...), empty for 4.
std::string ImageEditorProgram(int16_t choice);
// The class entries of an editor that registers "BitmapImage" (choices 1 to 3, when its
// directory is set in [Ornivex] of onx.ini or WIN.INI), and the common image file types
// handed to that class. The choice.
int16_t RegisterImageEditorClass();
// The class image items of the choice are made of: "PBrush", "BitmapImage", or "Pixview.Image"
// (its "CurVer" key when it has one).
std::string GetCurVerClass(int16_t choice);

class COleImageItem : public CDrawOleItem {
 public:
  // An item of the document's live list for the editor of the choice.
  COleImageItem(CDrawClientDoc* document, int16_t choice);
  ~COleImageItem() override;

  // The item only carries the image: it draws nothing.
  int16_t Draw(graphics::CRenderContext&, uint32_t) const override { return 1; }
  int16_t GetItemKind() const override { return 2; }

  enum State : int16_t { STATE_IDLE = 0, STATE_BUSY = 1, STATE_CLOSED = 2 };
  int16_t Editor() const { return m_editor; }
  bool FileHeader() const { return m_fileHeader; }
  int16_t State() const { return m_state; }
  void SetState(int16_t state) { m_state = state; }
  const imaging::CImageData* Image() const { return m_image.Get(); }
  void SetImage(const imaging::CImageData* image);
  // The editor's data format: "Native" for Paintbrush, CF_DIB for the others.
  OLECLIPFORMAT DataFormat() const;

 protected:
  void OnChange(OLE_NOTIFICATION notification) override;

 private:
  int16_t m_editor;
  bool m_fileHeader = false;
  foundation::SharedRef<imaging::CImageData> m_image;
  int16_t m_state = STATE_IDLE;
  int16_t m_savedToggle = 0;
};

// The selected bitmap symbol's image goes to the editor (an editor already at work on it comes
// forward), or a new image is started there when no symbol is selected; the main window is
// disabled meanwhile.
int16_t EditSelectedImage();
// The symbol's image in a new editor object of the document; 1 when the editor has it.
int16_t EditImageOfSymbol(CDrawClientDoc& document, document::CBitmapSymbol& symbol);
int16_t NewImageInEditor();
int16_t SendImageToEditor(const document::CBitmapSymbol& symbol, COleImageItem& item);
// The editor's data (a packed DIB) in a new block, 0 when there is none or it does not check.
HGLOBAL FetchEditorImage(COleImageItem& item, bool& mustFree);
// The fetched image replaces the item's image in the bitmap symbols of the first window whose
// page shows it (inside pictures too), as one undo step; 1 when a symbol took it.
int16_t UpdateImageFromEditor(COleImageItem& item, HGLOBAL dib);

}  // namespace ole
