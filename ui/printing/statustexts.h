// What long file and print operations show in their docked status panels: the status text
// ("Opening %s.", "Loading %s.", "Saving %s.", "Printing %s.", the name cut to fit 256
// characters) and the gauge. Each text is painted at once, so that it shows while the
// program is busy.
#pragma once

#include <cstdint>
#include <string>

namespace dialogs {
class CQmDialog;
}

namespace printing {

class CPrintStatusPanel;

inline constexpr uint16_t kPrintingStatusString = 28719;
inline constexpr uint16_t kLoadingStatusString = 28751;
inline constexpr uint16_t kOpeningStatusString = 28769;
inline constexpr uint16_t kSavingStatusString = 28770;
// The message that sets a status control's value.
inline constexpr uint16_t kSetStatusValue = 0x0613;

// The string's text formatted with the name (at most 255 characters).
std::string FormatStatusText(uint16_t stringId, const std::string& name);

// Sets the panel's status text (item 10) and paints it.
void SetOpeningStatusText(const std::string& name, dialogs::CQmDialog& panel);
void SetLoadingStatusText(const std::string& name, dialogs::CQmDialog& panel);
void SetSavingStatusText(const std::string& name, dialogs::CQmDialog& panel);
// The same with "Printing %s."; alsoCaption shows it as the active document window's title
// too, the panel keeping the title for its close.
void SetPrintStatusText(const std::string& name, int16_t alsoCaption, CPrintStatusPanel& panel);
// Sets the panel's gauge (item 11) to a percentage.
void SetStatusGauge(int16_t percent, dialogs::CQmDialog& panel);

}  // namespace printing
