// The status line as the tools see it: the mode it shows and the field it shows it in. Every
// tool's activation names its mode by a string id; the text goes into the mode field when
// the status line has one, and a field made later shows the stored mode at once.
#pragma once

#include <cstdint>

#include "win/wintypes.h"

namespace framework {

// The product name, shown for a mode of 0 or one without a text.
inline constexpr uint16_t kProductNameString = 5633;
// What a disabled status line shows.
inline constexpr uint16_t kSelectModeString = 5634;

class CStatusLine {
 public:
  uint16_t ModeId() const { return m_modeId; }
  void SetModeId(uint16_t id) { m_modeId = id; }
  HWND ModeField() const { return m_modeField; }
  HWND ZoomField() const { return m_zoomField; }
  // The fields of the status line window (0: none); a new mode field shows the stored mode.
  void SetFields(HWND modeField, HWND zoomField);
  // A disabled status line shows "Select Mode" and a zoom of "0 %".
  void ShowDisabled();

 private:
  uint16_t m_modeId = 0;
  HWND m_modeField = 0;
  HWND m_zoomField = 0;
};

// The program's status line.
CStatusLine& GetStatusLine();

// Stores the mode in the status line and shows its text there.
void SetModeText(CStatusLine* statusLine, uint16_t modeStringId);
// Shows the text of a mode string in a field: the product name for 0 or a missing string.
void ShowModeString(HWND field, uint16_t modeStringId);

}  // namespace framework
