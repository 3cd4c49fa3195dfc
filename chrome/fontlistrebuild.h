// The rebuild of the program's one font list (text::FontList, which every font list control
// shows) from the faces of the output device, at start-up and whenever the output device
// changes; and the combo box items that show a text after one of four small icons, as a face
// is shown with the icon of its technology ("Arial,2").
#pragma once

#include <cstdint>
#include <string>

#include "win/user.h"

namespace graphics {
class CRenderContext;
}

namespace chrome {

class CControlBitmap;

// What a rebuild asks of the owner of the output device: its render context (or, without
// one, the active view's), the font list control it shows the list in (0: none), and the
// start-up text it shows.
struct FontListOwner {
  graphics::CRenderContext* context = nullptr;
  graphics::CRenderContext* activeViewContext = nullptr;
  HWND comboBox = 0;
  void (*showStep)(uint16_t stringId) = nullptr;
};

// The window of the program's font choice, told (WM_USER+11) before a rebuild; 0: none.
void SetFontChoiceWindow(HWND window);

// The program's font list made again from the faces of the owner's context, keeping the faces
// drawings added, in one change batch of the font list state; the owner's control is filled
// from it. The number of faces. Without a context the list stays as it is.
uint16_t RebuildFontList(const FontListOwner& owner);

// The text of an icon combo item split at its first comma: the text shown and the icon
// number after it (0 when there is none). Without a comma nothing is shown and the whole
// text is read as the number.
void SplitIconComboText(const std::string& text, std::string& shown, int16_t& icon);

// Draws the combo box item: icon 1 to 4 (of icons, which may hold nulls) 4 pixels in, the
// shown text 24 pixels in.
void DrawIconComboItem(const DRAWITEMSTRUCT& item, CControlBitmap* const (&icons)[4]);

}  // namespace chrome
