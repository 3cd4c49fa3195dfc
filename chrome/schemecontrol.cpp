/*
 * Forwards the framework's control messages to the program's own virtual methods, whose defaults
 * call back into the QUILMAR base. Beside that it keeps a map from window handle to scheme id:
 * creation enters 0, a scheme change overwrites it and destruction removes it. Colour lookups go
 * through the base with the index shifted by one.
 */
#include "chrome/schemecontrol.h"

#include <map>

#include "dialoglib/colorswatch.h"
#include "dialoglib/listclass.h"
#include "dialoglib/windowwords.h"
#include "foundation/alloc.h"

namespace chrome {

namespace {

std::map<HWND, int16_t>& WindowSchemes() {
  static std::map<HWND, int16_t> schemes;
  return schemes;
}

}  // namespace

// Without memory for the record the window goes unrecorded; its scheme word
// still holds the id.
void RecordWindowScheme(HWND hwnd, int16_t schemeId) {
  (void)foundation::TryAllocate([&] { WindowSchemes()[hwnd] = schemeId; });
}

void ForgetWindowScheme(HWND hwnd) {
  // Erasing a handle that has no record does nothing, so a window whose record could not be
  // allocated needs no special case.
  WindowSchemes().erase(hwnd);
}

bool RecordedWindowScheme(HWND hwnd, int16_t* schemeId) {
  auto it = WindowSchemes().find(hwnd);
  if (it == WindowSchemes().end()) return false;
  if (schemeId) *schemeId = it->second;
  return true;
}

template <class Base>
int CSchemeControlClass<Base>::GetClsExtra() {
  return quilmar::kFrameworkClassExtra;
}

template <class Base>
LRESULT CSchemeControlClass<Base>::GetReservedValue() {
  return 0;
}

template <class Base>
DWORD CSchemeControlClass<Base>::GetClassStyle() {
  return CS_GLOBALCLASS | CS_HREDRAW | CS_VREDRAW;
}

template <class Base>
LRESULT CSchemeControlClass<Base>::GetSchemeColor(WPARAM kind) {
  return Base::GetColor(kind);
}

template <class Base>
LRESULT CSchemeControlClass<Base>::SetSchemeColor(WPARAM kind, LPARAM color) {
  return Base::SetColor(kind, color);
}

template <class Base>
LRESULT CSchemeControlClass<Base>::GetSchemeId() {
  return Base::GetScheme();
}

template <class Base>
LRESULT CSchemeControlClass<Base>::SetSchemeId(WPARAM id) {
  // The base handles the id first and its answer is returned unchanged; the record keeps the id
  // cut to 16 bits, and is skipped when there is no current window.
  LRESULT result = Base::SetScheme(id);
  if (this->Window()) RecordWindowScheme(this->Window(), int16_t(id));
  return result;
}

template <class Base>
LRESULT CSchemeControlClass<Base>::SetStyleBits(WPARAM bits, WORD redraw) {
  return Base::SetStyle(bits, redraw);
}

template <class Base>
LRESULT CSchemeControlClass<Base>::OnPaletteIsChanging(WPARAM, WORD, WORD) {
  return DefWindowProc(this->Window(), this->Message(), this->WParam(), this->LParam());
}

template <class Base>
BOOL CSchemeControlClass<Base>::PreTranslate(LRESULT* result) {
  // The palette message is caught before the base sees it; returning 1 goes with a result already
  // filled in.
  if (this->Message() == WM_PALETTEISCHANGING) {
    const LPARAM l = this->LParam();
    *result = OnPaletteIsChanging(this->WParam(), LOWORD(l), HIWORD(l));
    return 1;
  }
  return Base::PreTranslate(result);
}

template <class Base>
LRESULT CSchemeControlClass<Base>::OnCreate(LPARAM create) {
  // Recorded ahead of the base's creation: a scheme set during that call replaces the 0, where the
  // reverse order would overwrite it.
  RecordWindowScheme(this->Window(), 0);
  return Base::OnCreate(create);
}

template <class Base>
LRESULT CSchemeControlClass<Base>::OnDestroy() {
  // Windows can reuse a handle, so a record left behind could be taken for a later window's.
  ForgetWindowScheme(this->Window());
  return Base::OnDestroy();
}

template <class Base>
COLORREF CSchemeControlClass<Base>::SchemeColorOf(int k) const {
  // Colours 1 to 16 become the base's 0 to 15; 0 or 17 gives the value 0, which is black.
  return k >= 1 && k <= 16 ? Base::SchemeColor(k - 1) : 0;
}

template <class Base>
COLORREF CSchemeControlClass<Base>::ResolveColor(COLORREF color, int k) const {
  return color == kSchemeColor ? SchemeColorOf(k) : color;
}

// The QUILMAR bases the program's controls stand on.
template class CSchemeControlClass<quilmar::CControlClass>;
// The member bodies are in this source file, so a base needs an instantiation here before controls
// elsewhere can link against it.
template class CSchemeControlClass<quilmar::CListControlClass>;
template class CSchemeControlClass<quilmar::CColorSwatchClass>;

}  // namespace chrome
