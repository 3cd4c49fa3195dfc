/*
 * Keeps characters that cannot belong to a page range out of an edit control. Attaching loads the
 * separators and then subclasses the control; from then on WindowProc drops a WM_CHAR that
 * PageRangeCharPasses refuses and passes other messages on.
 */
#include "ui/printing/pagerangefield.h"

#include "dialogs/windowbinding.h"
#include "foundation/units.h"
#include "framework/eventtarget.h"
#include "win/user.h"

namespace printing {

namespace {

char FirstCharOf(uint16_t id, const char* builtin) {
  // Only the first character counts: a string "--" gives '-', and an empty one falls back to the
  // built-in separator.
  const std::string text = foundation::LoadProgramString(id, builtin);
  return text.empty() ? builtin[0] : text[0];
}

}  // namespace

bool PageRangeCharPasses(uint8_t ch, const char (&separators)[3]) {
  if (ch < 0x20 || (ch >= '0' && ch <= '9')) return true;
  // The cast matters for separators above 0x7F, which are negative where char is signed and would
  // never equal ch.
  for (char s : separators)
    if (ch == uint8_t(s)) return true;
  return false;
}

CPageRangeField::CPageRangeField() : m_separators{'-', ',', ':'} {}

int16_t CPageRangeField::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                     framework::CEventRouter* sender) {
  switch (code) {
    case framework::EVT_ATTACH: {
      m_separators[0] = FirstCharOf(kPageRunSeparatorString, "-");
      m_separators[1] = FirstCharOf(kPageListSeparatorString, ",");
      m_separators[2] = FirstCharOf(kPageTileSeparatorString, ":");
      HWND window = control ? control->m_hWnd : 0;
      return dialogs::SubclassWindowObject(window, this);
    }
    case framework::EVT_DETACH:
      if (m_hWnd) UnsubclassWindow();
      return 1;
    default:
      return dialogs::CDialogEdit::HandleEvent(id, code, control, sender);
  }
}

LRESULT CPageRangeField::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_CHAR && !PageRangeCharPasses(uint8_t(wParam), m_separators)) return 0;
  return CDialogEdit::WindowProc(message, wParam, lParam);
}

}  // namespace printing
