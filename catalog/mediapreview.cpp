/*
 * Opens a preview's file, fills the list with its items and draws each entry through the media
 * file holder. CMediaPreviewInit comes first: it makes the holder, has LoadMediaItems keep the
 * name and value, then stores the control's size. DrawMediaItem relies on all of these.
 */
#include "catalog/mediapreview.h"

#include <algorithm>

#include "catalog/catalogmessage.h"
#include "foundation/filelib.h"
#include "foundation/waitcursor.h"
#include "graphics/rendercontext.h"
#include "win/gdi.h"
#include "win/user.h"

namespace catalog {

namespace {

constexpr int32_t kPreviewUnitsPerInch = 25400;
constexpr int32_t kPreviewInset = 5;

// Handlers of the thread's windows run inside this call, before the file is opened.
void DispatchWaitingMessages() {
  MSG msg;
  while (PeekMessage(&msg, 0, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessage(&msg);
  }
}

// "C:\art\cat.bmp" gives "cat.bmp"; a path without a backslash comes back whole.
std::string BaseName(const std::string& path) {
  const size_t slash = path.rfind('\\');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

int16_t LoadMediaItems(const char* fileName, int16_t kind, const char* secondName, int16_t value,
                       MediaPreview& dialog) {
  if (!fileName || foundation::FileExists(fileName) != 1) return 0;
  foundation::CWaitCursorScope wait;
  if (!dialog.holder && !OpenMediaFile(fileName, kind, dialog.holder)) return 0;
  // Asked again because a holder made earlier stays in place even when its file did not open.
  if (!dialog.holder || !dialog.holder->IsOpen()) return 0;
  dialog.keptName = secondName ? secondName : "";
  dialog.keptValue = value;
  dialog.cachedItem = value != -1;
  if (dialog.preview) {
    const int16_t count = value == -1 ? dialog.holder->GetItemCount() : 1;
    // The index goes where text would, which needs a list without LBS_HASSTRINGS; with that style
    // the number would be taken for a string pointer.
    for (int16_t i = 0; i < count; ++i) SendMessage(dialog.preview, LB_ADDSTRING, 0, LPARAM(i));
    if (value == -1) SendMessage(dialog.preview, LB_SETCURSEL, 0, 0);
  }
  return 1;
}

void CMediaPreviewInit(MediaPreview& dialog) {
  foundation::CWaitCursorScope wait;
  DispatchWaitingMessages();
  if (!OpenMediaFile(dialog.fileName.c_str(), dialog.kind, dialog.holder)) {
    ShowCatalogMessage(dialog.dialog, IDS_CANNOT_OPEN_MEDIA, BaseName(dialog.fileName).c_str());
    // Posted, not sent, so the dialog closes only after this function has returned.
    if (dialog.dialog) PostMessage(dialog.dialog, WM_CLOSE, 0, 0);
    return;
  }
  LoadMediaItems(dialog.fileName.c_str(), dialog.kind, dialog.secondName.c_str(), dialog.value,
                 dialog);
  if (dialog.preview) {
    RECT r{};
    GetClientRect(dialog.preview, &r);
    dialog.width = int16_t(r.right - r.left);
    dialog.height = int16_t(r.bottom - r.top);
  }
}

void DrawMediaItem(MediaPreview& dialog, DRAWITEMSTRUCT& item) {
  if (dialog.holder && dialog.holder->File()) {
    foundation::CWaitCursorScope wait;
    graphics::CRenderContext ctx;
    if (ctx.InitFromDC(item.hDC)) {
      ctx.SetUnitsPerInch(kPreviewUnitsPerInch, false);
      // The pixels of the item, 5 in from each side, in the context's units.
      const int dpiX = std::max(1, GetDeviceCaps(item.hDC, LOGPIXELSX));
      const int dpiY = std::max(1, GetDeviceCaps(item.hDC, LOGPIXELSY));
      // The product is taken in 64 bits, as it passes the 32-bit range above 84546 pixels. At 96
      // dots per inch, 96 pixels give 25400 and 5 give 1322.
      const auto x = [&](int32_t px) { return int32_t(int64_t(px) * kPreviewUnitsPerInch / dpiX); };
      const auto y = [&](int32_t px) { return int32_t(int64_t(px) * kPreviewUnitsPerInch / dpiY); };
      const geometry::BoundsL rect{x(item.rcItem.left + kPreviewInset),
                                   y(item.rcItem.top + kPreviewInset),
                                   x(item.rcItem.left + dialog.width - kPreviewInset),
                                   y(item.rcItem.top + dialog.height - kPreviewInset)};
      // The kept value serves as both index and occurrence: with a name, 2 means the third match;
      // without one, the third page.
      if (dialog.cachedItem) {
        const char* name = dialog.keptName.empty() ? nullptr : dialog.keptName.c_str();
        (void)dialog.holder->DrawItem(ctx, rect, dialog.keptValue, name, dialog.keptValue);
      } else if (item.itemID != UINT(-1)) {
        (void)dialog.holder->DrawItem(ctx, rect, int16_t(item.itemID), nullptr, 0);
      }
    }
  }
  item.itemAction = 0;
  item.itemState = 0;
}

}  // namespace catalog
