/*
 * Refills the shared font list while reporting its steps through the owner's callback, and
 * separately paints combo box items made of an icon and a text. The rebuild runs inside a batch on
 * the font list state and tells the registered window before the faces change. The item painter
 * fetches the item's string, has it split at the comma, then draws both parts.
 */
#include "chrome/fontlistrebuild.h"

#include <algorithm>
#include <cstring>

#include "chrome/controlbitmaps.h"
#include "foundation/alloc.h"
#include "foundation/locale.h"
#include "graphics/rendercontext.h"
#include "text/fontlist.h"
#include "text/textattrs.h"

namespace chrome {

namespace {

constexpr uint16_t kEnumeratingFontsString = 32780;
constexpr uint16_t kInitializingContextsString = 32770;
constexpr UINT kFontChoiceRebuilding = WM_USER + 11;

HWND& FontChoiceWindow() {
  static HWND window = 0;
  return window;
}

}  // namespace

void SetFontChoiceWindow(HWND window) {
  FontChoiceWindow() = window;
}

uint16_t RebuildFontList(const FontListOwner& owner) {
  if (owner.showStep) owner.showStep(kEnumeratingFontsString);
  foundation::CStateContext& state = text::FontListState();
  foundation::CStateContext::BatchToken batch = state.BeginBatch();
  // SendMessage returns only once the window has handled the message, so its handling is over
  // before the refill starts.
  if (IsWindow(FontChoiceWindow())) SendMessage(FontChoiceWindow(), kFontChoiceRebuilding, 0, 0);
  text::RefillFontList(owner.context ? owner.context : owner.activeViewContext);
  if (owner.comboBox) (void)text::FillFontListControl(owner.comboBox);
  if (owner.showStep) owner.showStep(kInitializingContextsString);
  state.EndBatch(batch, nullptr);
  // Clamped, since a plain cast would turn 65536 faces into 0.
  return uint16_t(std::min<size_t>(text::FontList().size(), UINT16_MAX));
}

void SplitIconComboText(const std::string& text, std::string& shown, int16_t& icon) {
  icon = 0;
  // "Arial,2" gives the text "Arial" and the number string "2"; "2" alone gives an empty text and
  // icon 2.
  const size_t comma = text.find(',');
  const std::string number = comma == std::string::npos ? text : text.substr(comma + 1);
  shown = comma == std::string::npos ? std::string() : text.substr(0, comma);
  if (!number.empty()) foundation::ParseShort(number.c_str(), &icon);
}

void DrawIconComboItem(const DRAWITEMSTRUCT& item, CControlBitmap* const (&icons)[4]) {
  HDC dc = item.hDC;
  const int saved = SaveDC(dc);
  RECT r = item.rcItem;
  if (r.left != 0) IntersectClipRect(dc, r.left, r.top, r.right, r.bottom);
  std::string text;
  const LRESULT length = SendMessage(item.hwndItem, CB_GETLBTEXTLEN, item.itemID, 0);
  if (length > 0 && length < 32768) {
    // One byte more than the length, for the terminating null that CB_GETLBTEXT writes; the resize
    // below drops it again.
    text.assign(size_t(length) + 1, '\0');
    const LRESULT got = SendMessage(item.hwndItem, CB_GETLBTEXT, item.itemID, LPARAM(text.data()));
    text.resize(got > 0 ? std::min(size_t(got), size_t(length)) : 0);
  }
  std::string shown;
  int16_t icon = 0;
  SplitIconComboText(text, shown, icon);
  if (icon >= 1 && icon <= 4 && icons[icon - 1]) {
    RECT at = r;
    OffsetRect(&at, 4, 0);
    icons[icon - 1]->Draw(dc, at, BMP_ONE_TO_ONE, 1, 1);
  }
  RECT textRect = r;
  OffsetRect(&textRect, 24, 0);
  DrawText(dc, shown.c_str(), int(shown.size()), &textRect, DT_SINGLELINE | DT_VCENTER);
  RestoreDC(dc, saved);
}

}  // namespace chrome
