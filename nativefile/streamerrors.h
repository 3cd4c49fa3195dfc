// The application's report of the drawing stream's errors (registered under (5,19)): the
// message of the error's kind in the program's message box with the exclamation icon, and
// the flag that tells the opener of a document that the older reader took the file.
#pragma once

#include <cstdint>

namespace nativefile {

// The message and the second number a code shows (0 for a code that shows nothing).
struct StreamErrorMessage {
  uint16_t messageId;
  uint16_t helpNumber;
};
StreamErrorMessage StreamErrorMessageOf(uint16_t severity, uint16_t kind);

// Shows the message of the code through foundation::ShowMessageFmt; (1,1) only sets the
// older-format flag.
void ReportStreamError(uint16_t severity, uint16_t kind);
// Registers ReportStreamError for the current task.
void RegisterStreamErrorReport();

// Set when a file went to the older-format reader; the opener clears it before reading.
bool OlderFormatFlag();
void ClearOlderFormatFlag();
void SetOlderFormatFlag();

}  // namespace nativefile
