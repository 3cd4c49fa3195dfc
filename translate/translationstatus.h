// The status of a running translation: a modeless window over the owner shows what is
// translated, a bar and Cancel; the owner is disabled meanwhile, and every progress report
// pumps the waiting messages so that the window lives and Cancel can be pressed. Statuses
// nest: an inner translation shares the outer one's window, whose bar it splits into steps.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/taskregistry.h"
#include "win/windows.h"

namespace translate {

// The controls of the status windows.
enum : uint16_t {
  STATUSCTL_FILE = 100,
  STATUSCTL_BAR = 101,
  STATUSCTL_DOCUMENT = 105,
  STATUSCTL_CREDIT = 106,
};
// The progress kinds.
enum : int16_t {
  PROGRESS_BITMAP = 1,
  PROGRESS_MODULE = 2,
  PROGRESS_STREAM = 3,
  PROGRESS_FILE = 4,
  PROGRESS_FILTER_IMPORT = 5,
  PROGRESS_FILTER_EXPORT = 6,
};
inline constexpr uint16_t kDefaultCreditString = 5061;

struct TranslationStatus {
  uint32_t total = 0;
  uint32_t done = 0;
  int16_t kind = 0;
  // Kind 3: the drawing walk's per-symbol progress handler it replaced.
  foundation::TaskHandler savedHandler = nullptr;
  TranslationStatus* outer = nullptr;
  uint16_t credit = kDefaultCreditString;
};

// Opens the status (nothing without an owner): the window of the import or export with the
// document name, the file name (its letters a-z in upper case, the caller's text unchanged)
// and the credit line; steps more steps of the bar.
void OpenTranslationStatus(HWND owner, const std::string& fileName, bool import, int16_t steps,
                           TranslationStatus& status, const std::string& documentName);
void StartTranslationProgress(int16_t kind, uint32_t total, TranslationStatus& status);
void EndTranslationProgress(TranslationStatus& status);
// Puts the bar at the share of the work done (percentages in 64 bits); 1.
int16_t UpdateTranslationProgress(uint32_t done, uint32_t total, TranslationStatus& status);
// 1 unless cancelled.
int16_t CloseTranslationStatus(TranslationStatus& status);
// Dispatches the waiting messages; 1 unless the translation was cancelled.
int16_t PumpTranslationMessages();
bool IsTranslationCancelled();
// Cancel in the status window.
void CancelTranslation();
HWND GetStatusWindow();
// The owner of the running translation's status (0 without one), for a translation nested in it.
HWND GetStatusOwner();
// The bar's position of the last report (0 to 100).
int16_t StatusBarPosition();

// The graphics filters' callback (progress kind 5). Type 0 is progress: selector 0 reports a
// against b through the mapping (the bar only moves forward; 1 when cancelled, else 0),
// selectors -1 to -4 set the mapping, others answer 0. Types 1 and 2 are warnings, any other
// an error: the filter library's format of the code, with the code and the ten values,
// goes to TranslationMessage (severity 1, 0 or 3); 1 for type 3, else the cancel flag.
int16_t FilterCallback(int16_t code, int16_t type, int16_t selector, int16_t a, int16_t b,
                       const int16_t* values);
// A filter's message format filled with the values in turn: only %d, %i, %u, %x, %X, %c and
// %% (with flags and width) are conversions; any other is printed as it stands. At most 255
// characters.
std::string FormatFilterMessage(const char* format, const int16_t* values, int count);

// The progress and yield callbacks of the module translations: 0 asks to stop.
int16_t ModuleProgress(int32_t done, int32_t total);
int16_t TranslationYield(int16_t value);

}  // namespace translate
