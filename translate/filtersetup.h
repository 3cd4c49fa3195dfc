// The set-up dialog of a graphics filter, with the program's additions: while the
// filter's own dialog is open, a CBT hook of the program's task subclasses the first
// dialog that is activated, shows the translator's two switches on its check boxes
// 500 (gradients) and 501 (text conversion), offers the filter's help file on button
// 504 (hidden when the file is missing) and paints the dialog light grey.
#pragma once

#include <cstdint>
#include <string>

#include "translate/translatormodules.h"
#include "win/windows.h"

namespace translate {

enum : int16_t {
  SETUPID_GRADIENTS = 500,
  SETUPID_TEXT_CONVERSION = 501,
  SETUPID_HELP = 504,
};

// The two switches of a graphics filter translator that its set-up dialog shows.
struct FilterSetupSwitches {
  int16_t gradients = 0;
  int16_t textConversion = 0;
};

// The help file of a filter of the extension: "I" + extension + ".HLP" in the help
// directory of the helper settings (a backslash after it), or in no directory when the
// setting is empty. Empty when the directory, or the whole path, would not fit the
// 128 characters of the setting.
std::string FilterHelpFile(const char* extension);

// Watches the task's window creation while it lives: the first dialog activated meanwhile
// gets the additions, and its procedure is put back when it is destroyed. One at a time;
// the second of two at once does nothing.
class CFilterSetupHook {
 public:
  CFilterSetupHook(const char* extension, FilterSetupSwitches& switches);
  ~CFilterSetupHook();
  CFilterSetupHook(const CFilterSetupHook&) = delete;
  CFilterSetupHook& operator=(const CFilterSetupHook&) = delete;

  bool Installed() const { return m_installed; }

 private:
  bool m_installed = false;
};

// The filter's EDITSETUP under the hook; its result.
int16_t RunFilterSetupDialog(uint16_t setup, HWND owner, const char* extension,
                             FilterSetupSwitches& switches, CGraphicsFilterBinding* binding);

}  // namespace translate
