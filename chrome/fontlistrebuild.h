// The font list the text controls offer: every face the output device knows, in the order
// of their names, filled again at start-up and whenever the output device changes; and the
// combo box items that show a text after one of four small icons, as a face is shown with
// the icon of its technology ("Arial,2").
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "foundation/statecontext.h"
#include "graphics/fontlist.h"
#include "win/user.h"

namespace graphics {
class CRenderContext;
}

namespace chrome {

class CControlBitmap;

// One face: copies of its record and of its metrics, owned by the entry.
struct FontChoiceEntry {
  std::unique_ptr<graphics::FontDescription> face;
  std::unique_ptr<graphics::FontMetrics> metrics;
};

// The list and the context told of every entry added.
class CFontChoiceList {
 public:
  uint16_t Count() const { return uint16_t(m_entries.size()); }
  const FontChoiceEntry& Entry(uint16_t index) const { return *m_entries[index]; }
  foundation::CStateContext& Context() { return m_context; }

  // Inserts the entry at the index (clamped to the end); false when memory runs out.
  bool Insert(size_t index, std::unique_ptr<FontChoiceEntry> entry);
  void Clear();

 private:
  std::vector<std::unique_ptr<FontChoiceEntry>> m_entries;
  foundation::CStateContext m_context;
};

// The program's font list.
CFontChoiceList& ProgramFontList();

// The combo box control id of the hidden sorted combo box of a rebuild.
inline constexpr UINT kHiddenFontComboId = 1024;

// What a rebuild asks of the owner of the output device: its render context (or, without
// one, the active view's), its combo box that collects the names in sorted order (without
// one a hidden one is made for the rebuild), and the start-up text it shows.
struct FontListOwner {
  graphics::CRenderContext* context = nullptr;
  graphics::CRenderContext* activeViewContext = nullptr;
  HWND comboBox = 0;
  void (*showStep)(uint16_t stringId) = nullptr;
};

// The window of the program's font choice, told (WM_USER+11) before a rebuild; 0: none.
void SetFontChoiceWindow(HWND window);

// Empties the list and fills it again from the faces of the owner's context, in one change
// batch of the list's context; the number of entries. Without a context nothing is
// enumerated and the list ends empty.
uint16_t RebuildFontList(const FontListOwner& owner, CFontChoiceList& list = ProgramFontList());
// Frees what the entry owns.
void FreeFontEntry(FontChoiceEntry& entry);

// The text of an icon combo item split at its first comma: the text shown and the icon
// number after it (0 when there is none). Without a comma nothing is shown and the whole
// text is read as the number.
void SplitIconComboText(const std::string& text, std::string& shown, int16_t& icon);

// Draws the combo box item: icon 1 to 4 (of icons, which may hold nulls) 4 pixels in, the
// shown text 24 pixels in.
void DrawIconComboItem(const DRAWITEMSTRUCT& item, CControlBitmap* const (&icons)[4]);

}  // namespace chrome
