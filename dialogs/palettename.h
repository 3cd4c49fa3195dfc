// The Palette Name dialog (template 173): the name of a new palette, or the new name of one.
// OK is enabled while the edit holds text; a name of only blanks is a name. Cancel, or an
// empty edit, gives no name.
#pragma once

#include <cstdint>
#include <string>

#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"
#include "imaging/colorpalette.h"
#include "win/windows.h"

namespace dialogs {

inline constexpr uint16_t kPaletteNameTemplate = 173;
enum : uint16_t { PALNAME_EDIT = 10 };
// The longest name the edit takes.
inline constexpr int kPaletteNameLimit = 63;

class CPaletteNameDialog : public CQmModalDialog {
 public:
  CPaletteNameDialog();
  // The name the next run starts with (empty: none, OK disabled).
  void SetStartName(const std::string& name) {
    m_name = name;
    m_hasStart = !name.empty();
  }
  // The result of the last run: empty for none.
  const std::string& Name() const { return m_name; }

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;

 private:
  std::string m_name;
  bool m_hasStart = false;
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[4];
};

// Runs the dialog from the start name; the name chosen, empty for none.
std::string RunPaletteNameDialog(HWND owner, const std::string& start);
// What a palette without a name is listed as: string 51, "(unnamed)".
std::string UnnamedPaletteText();
// The name source of CopyMasterPalette: the dialog, owned by owner.
imaging::PaletteNameProc PaletteNameAsker(HWND owner);

}  // namespace dialogs
