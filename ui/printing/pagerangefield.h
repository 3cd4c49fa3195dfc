// The page-range field of the Print Document dialog: an edit control that takes only what a
// page range is written with, the digits and the three separators of the program's strings
// 149 ("-", a run of pages), 150 (",", between ranges) and 151 (":", a tile of a page).
#pragma once

#include <cstdint>

#include "dialogs/controlmembers.h"

namespace printing {

inline constexpr uint16_t kPageRunSeparatorString = 149;
inline constexpr uint16_t kPageListSeparatorString = 150;
inline constexpr uint16_t kPageTileSeparatorString = 151;

// Whether a typed character reaches the field: control characters (Backspace among them), the
// digits and the three separators do; everything else is dropped.
bool PageRangeCharPasses(uint8_t ch, const char (&separators)[3]);

class CPageRangeField : public dialogs::CDialogEdit {
 public:
  CPageRangeField();
  // EVT_ATTACH reads the separators and puts the field's filter in front of the edit
  // control; EVT_DETACH takes it away again.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  const char (&Separators() const)[3] { return m_separators; }

 protected:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  char m_separators[3];
};

}  // namespace printing
