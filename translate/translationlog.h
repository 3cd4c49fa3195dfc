// The translation log and the warnings of a translation: every warning and error a
// translator reports is appended to VUVIZAVE.ROR in the Windows directory and counted
// against [Inkstra 4.1] WarningLevel (default 20); errors are shown. Each translation is
// framed by a header and a trailer line in the log.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/format.h"

namespace translate {

enum : uint16_t {
  MSG_WARNINGS_REPORT = 5043,  // "%[0]i warnings occurred during the last translation. ..."
  MSG_WARNING_LIMIT = 5044,    // "The maximum warning level (%[0]i warnings) has been reached. ..."
  MSG_MODULE_MISSING = 5067,   // "The translator module %[0]s could not be loaded."
  MSG_MODULE_REFUSED = 5068,   // "The translator module %[0]s could not translate the file."
  // The log records: the translator's name, the file, the date and the time.
  LOG_EXPORT_HEADER = 5048,
  LOG_IMPORT_HEADER = 5049,
  LOG_DATE = 5050,  // month, day, full year
  LOG_TIME = 5051,  // hour (0 to 23), minute
  LOG_EXPORT_FOOTER = 5052,
  LOG_IMPORT_FOOTER = 5053,
};
inline constexpr const char* kTranslationLogName = "VUVIZAVE.ROR";

// The log in the Windows directory.
std::string TranslationLogPath();
void DeleteLog();
// Appends the text and "\r\n" (the caller's text is not changed); nothing when the file can
// be neither opened nor made.
void AppendToLog(const std::string& text);

// How translations show their messages: through the message call of translate/upcalls.h. The
// text and MB_ style; the button.
int16_t ShowMessage(const std::string& text, uint16_t style);
// Message id of the string table formatted with the argument, shown through ShowMessage.
int16_t ShowMessage(uint16_t id, foundation::FormatArg argument, uint16_t style);

// One record of the log: the text of the string id with the two texts, the local date
// (03/05/1994) and time (09:07), cut to fit 256 bytes with the line end.
void WriteTranslationLogRecord(const std::string& first, const std::string& second, uint16_t id);
// "\r\n-----------------\r\n<description> to <file>\r\nExport started on <date> at <time>\r\n",
// with "from" and "Import" for an import; the trailer says "completed".
void WriteLogHeader(bool import, const std::string& description, const std::string& file);
void WriteLogTrailer(bool import, const std::string& description, const std::string& file);

// [Inkstra 4.1] WarningLevel of the profile file, default 20.
int16_t GetWarningLevel(const std::string& profileFile = "onx.ini");

// The warnings of the translation that runs.
struct TranslationWarnings {
  int32_t count = 0;
  int32_t limit = 20;
  bool cancelled = false;
};
TranslationWarnings& CurrentTranslationWarnings();
// Starts counting with the limit of the settings.
void BeginTranslationWarnings(const std::string& profileFile);
// The message callback of the translators: severity 0 to 2 a warning, 3 an error. The text
// is logged; a warning past the limit asks (message 5044) whether to go on, OK doubling the
// limit and Cancel stopping the translation; an error is shown. 1, or 1 at once when the
// translation was cancelled.
int16_t TranslationMessage(int16_t severity, const char* text);
// A translator module that cannot be had (MSG_MODULE_MISSING) or that would not start the
// translation (MSG_MODULE_REFUSED), named by its file: a line in the log, and with show the
// same text in a message.
void ReportModuleFailure(uint16_t id, const std::string& module, bool show);
// After a translation: the count of warnings (message 5043) when there were any and a limit.
void ShowWarningReport();

}  // namespace translate
