#include "chrome/fontlistrebuild.h"

#include <algorithm>
#include <cstring>

#include "chrome/controlbitmaps.h"
#include "foundation/alloc.h"
#include "foundation/locale.h"
#include "framework/mainwindow.h"
#include "graphics/rendercontext.h"

namespace chrome {

namespace {

constexpr uint16_t kEnumeratingFontsString = 32780;
constexpr uint16_t kInitializingContextsString = 32770;
constexpr UINT kFontChoiceRebuilding = WM_USER + 11;

HWND& FontChoiceWindow() {
  static HWND window = 0;
  return window;
}

struct RebuildState {
  CFontChoiceList* list;
  HWND combo;
};

int AddFaceCallback(const graphics::FontDescription* face, const graphics::FontMetrics* metrics,
                    int16_t, LPARAM data) {
  auto& state = *reinterpret_cast<RebuildState*>(data);
  if (!face || !metrics) return 1;
  std::unique_ptr<FontChoiceEntry> entry = foundation::TryNew<FontChoiceEntry>();
  if (!entry) return 1;
  entry->face = foundation::TryNew<graphics::FontDescription>(*face);
  entry->metrics = foundation::TryNew<graphics::FontMetrics>(*metrics);
  if (!entry->face || !entry->metrics) return 1;
  // A name from the device is cut to its field before it is used.
  char name[sizeof entry->face->record.faceName + 1] = {};
  std::memcpy(name, entry->face->record.faceName, sizeof entry->face->record.faceName);
  const LRESULT at = SendMessage(state.combo, CB_ADDSTRING, 0, LPARAM(name));
  if (at < 0) return 1;
  if (state.list->Insert(size_t(at), std::move(entry))) state.list->Context().NotifyChange(nullptr);
  return 1;
}

}  // namespace

bool CFontChoiceList::Insert(size_t index, std::unique_ptr<FontChoiceEntry> entry) {
  if (!entry || !foundation::TryReserve(m_entries, m_entries.size() + 1)) return false;
  m_entries.insert(m_entries.begin() + std::ptrdiff_t(std::min(index, m_entries.size())),
                   std::move(entry));
  return true;
}

void CFontChoiceList::Clear() {
  for (auto& entry : m_entries) FreeFontEntry(*entry);
  m_entries.clear();
}

CFontChoiceList& ProgramFontList() {
  static CFontChoiceList list;
  return list;
}

void SetFontChoiceWindow(HWND window) {
  FontChoiceWindow() = window;
}

void FreeFontEntry(FontChoiceEntry& entry) {
  entry.face.reset();
  entry.metrics.reset();
}

uint16_t RebuildFontList(const FontListOwner& owner, CFontChoiceList& list) {
  if (owner.showStep) owner.showStep(kEnumeratingFontsString);
  foundation::CStateContext& context = list.Context();
  foundation::CStateContext::BatchToken batch = context.BeginBatch();
  if (IsWindow(FontChoiceWindow())) SendMessage(FontChoiceWindow(), kFontChoiceRebuilding, 0, 0);
  if (list.Count()) list.Clear();
  HWND combo = owner.comboBox;
  HWND made = 0;
  if (!combo) {
    // A child of the main window; before there is one, a hidden window of its own.
    const HWND parent = framework::GetMainWindow();
    made = CreateWindow("COMBOBOX", "", (parent ? WS_CHILD : WS_POPUP) | CBS_SORT, 0, 0, 0, 0,
                        parent, parent ? HMENU(kHiddenFontComboId) : HMENU(0), 0, nullptr);
    combo = made;
  } else {
    SendMessage(combo, CB_RESETCONTENT, 0, 0);
  }
  graphics::CRenderContext* ctx = owner.context ? owner.context : owner.activeViewContext;
  if (ctx && combo) {
    RebuildState state{&list, combo};
    ctx->EnumFonts(&AddFaceCallback, reinterpret_cast<LPARAM>(&state), nullptr);
  }
  if (made) DestroyWindow(made);
  if (owner.showStep) owner.showStep(kInitializingContextsString);
  context.EndBatch(batch, nullptr);
  return list.Count();
}

void SplitIconComboText(const std::string& text, std::string& shown, int16_t& icon) {
  icon = 0;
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
