/*
 * Keeps a text log of translations in the Windows directory and decides when one has given too
 * many warnings. AppendToLog opens, extends and closes the file on each call, so no handle stays
 * open between lines. The warning count, limit and cancel flag live in one shared
 * TranslationWarnings, which BeginTranslationWarnings resets before a translation reports through
 * TranslationMessage and ShowWarningReport reads afterwards. Message boxes go through the upcall
 * behind ShowMessage.
 */
#include "translate/translationlog.h"

#include <cstdio>

#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "platform/platform.h"
#include "translate/translationstatus.h"
#include "translate/upcalls.h"
#include "win/windows.h"

namespace translate {
namespace {

// The record texts, as the string table has them (for a program without its table too).
const char* DefaultRecordText(uint16_t id) {
  switch (id) {
    case LOG_EXPORT_HEADER:
      return "\r\n-----------------\r\n%[0]s to %[1]s\r\nExport started on %[2]s at %[3]s\r\n";
    case LOG_IMPORT_HEADER:
      return "\r\n-----------------\r\n%[0]s from %[1]s\r\nImport started on %[2]s at %[3]s\r\n";
    case LOG_DATE:
      return "%[0]02i/%[1]02i/%[2]02i";
    case LOG_TIME:
      return "%[0]02i:%[1]02i";
    case LOG_EXPORT_FOOTER:
      return "\r\n%[0]s to %[1]s\r\nExport completed on %[2]s at %[3]s\r\n\r\n";
    case LOG_IMPORT_FOOTER:
      return "\r\n%[0]s from %[1]s\r\nImport completed on %[2]s at %[3]s\r\n\r\n";
    default:
      return "";
  }
}

// Falls back to the built-in text when the string table has none, so a record still has its
// layout; an id without a built-in text gives an empty record.
void LoadRecordText(uint16_t id, char* buffer, int size) {
  if (LoadString(foundation::GetMessageModule(), id, buffer, size) > 0) return;
  std::snprintf(buffer, size_t(size), "%s", DefaultRecordText(id));
}

// A message of the string table formatted with the arguments.
template <class... Args>
std::string Message(uint16_t id, const Args&... args) {
  char format[256] = "";
  // Unlike the record texts there is no built-in fallback: a missing string gives an empty
  // message.
  if (LoadString(foundation::GetMessageModule(), id, format, sizeof format) <= 0) return "";
  char text[512] = "";
  foundation::FormatText(text, int16_t(sizeof text), format, args...);
  return text;
}

}  // namespace

std::string TranslationLogPath() {
  char dir[260] = "";
  const UINT n = GetWindowsDirectory(dir, sizeof dir);
  std::string path(dir, n < sizeof dir ? n : 0);
  if (path.empty() || path.back() != '\\') path += '\\';
  return path + kTranslationLogName;
}

void DeleteLog() {
  OFSTRUCT of{};
  OpenFile(TranslationLogPath().c_str(), &of, OF_DELETE);
}

void AppendToLog(const std::string& text) {
  const std::string line = text + "\r\n";
  OFSTRUCT of{};
  const std::string path = TranslationLogPath();
  HFILE file = OpenFile(path.c_str(), &of, OF_WRITE);
  // OF_CREATE empties a file that exists, so it is tried only after the plain open has failed.
  if (file == HFILE_ERROR) file = OpenFile(path.c_str(), &of, OF_CREATE | OF_WRITE);
  if (file == HFILE_ERROR) return;
  // Origin 2 is the end of the file; without this seek the write would overwrite the oldest lines.
  _llseek(file, 0, 2);
  _lwrite(file, line.data(), UINT(line.size()));
  _lclose(file);
}

int16_t ShowMessage(const std::string& text, uint16_t style) {
  return GetTranslateUpcalls().showMessage(text.c_str(), style);
}

int16_t ShowMessage(uint16_t id, foundation::FormatArg argument, uint16_t style) {
  char format[256] = "";
  if (LoadString(foundation::GetMessageModule(), id, format, sizeof format) <= 0) format[0] = 0;
  char text[256] = "";
  foundation::FormatText(text, int16_t(sizeof text), format, argument);
  return ShowMessage(std::string(text), style);
}

void WriteTranslationLogRecord(const std::string& first, const std::string& second, uint16_t id) {
  char record[256] = "", dateFormat[32] = "", timeFormat[32] = "";
  LoadRecordText(id, record, sizeof record);
  LoadRecordText(LOG_DATE, dateFormat, sizeof dateFormat);
  LoadRecordText(LOG_TIME, timeFormat, sizeof timeFormat);
  const platform::WallTime now = platform::WallClockNow();
  const int16_t hour = now.hour, minute = now.minute;
  const int16_t month = now.month, day = now.day, year = int16_t(now.year);
  char time[31] = "", date[31] = "";
  foundation::FormatText(time, int16_t(sizeof time), timeFormat, &hour, &minute);
  foundation::FormatText(date, int16_t(sizeof date), dateFormat, &month, &day, &year);
  // Cut to leave room for the line end the log adds.
  char buffer[256] = "";
  foundation::FormatText(buffer, int16_t(sizeof buffer - 2), record, first.c_str(), second.c_str(),
                         date, time);
  AppendToLog(buffer);
}

void WriteLogHeader(bool import, const std::string& description, const std::string& file) {
  WriteTranslationLogRecord(description, file, import ? LOG_IMPORT_HEADER : LOG_EXPORT_HEADER);
}

void WriteLogTrailer(bool import, const std::string& description, const std::string& file) {
  WriteTranslationLogRecord(description, file, import ? LOG_IMPORT_FOOTER : LOG_EXPORT_FOOTER);
}

int16_t GetWarningLevel(const std::string& profileFile) {
  return int16_t(GetPrivateProfileInt("Inkstra 4.1", "WarningLevel", 20,
                                      profileFile.empty() ? "onx.ini" : profileFile.c_str()));
}

TranslationWarnings& CurrentTranslationWarnings() {
  static TranslationWarnings s_warnings;
  return s_warnings;
}

void BeginTranslationWarnings(const std::string& profileFile) {
  TranslationWarnings& w = CurrentTranslationWarnings();
  // Clears the count and the cancel flag too, so that a Cancel from the previous translation does
  // not silence this one.
  w = TranslationWarnings{};
  w.limit = GetWarningLevel(profileFile);
}

int16_t TranslationMessage(int16_t severity, const char* text) {
  TranslationWarnings& w = CurrentTranslationWarnings();
  // Once the user has cancelled (in the status window or at the warning limit) nothing more
  // is logged, counted or shown.
  if (IsTranslationCancelled()) return 1;
  const std::string message = text ? text : "";
  AppendToLog(message);
  if (severity >= 0 && severity <= 2) {
    // A limit of 0 logs warnings without counting them.
    if (w.limit == 0) return 1;
    // With the default limit of 20 the 21st warning asks; OK raises the limit to 40, so the next
    // question comes at the 41st. The doubling ends at 0x7FFFFFFF to keep the limit from
    // overflowing.
    if (++w.count > w.limit) {
      const int16_t limit = int16_t(w.limit);
      if (ShowMessage(Message(MSG_WARNING_LIMIT, &limit), MB_OKCANCEL) == IDOK)
        w.limit = w.limit > 0x3FFFFFFF ? 0x7FFFFFFF : w.limit * 2;
      else
        w.cancelled = true;
      PumpTranslationMessages();
    }
  } else {
    // A severity outside 0 to 2, negative ones included, is an error: shown at once, not counted
    // against the limit, and not a cancel in itself.
    ShowMessage(message, MB_ICONSTOP);
    PumpTranslationMessages();
  }
  return 1;
}

void ReportModuleFailure(uint16_t id, const std::string& module, bool show) {
  const std::string text = Message(id, module.c_str());
  // AppendToLog adds a line end of its own, so a blank line follows the text.
  AppendToLog(text + "\r\n");
  if (show) ShowMessage(text, MB_ICONSTOP);
}

void ShowWarningReport() {
  const TranslationWarnings& w = CurrentTranslationWarnings();
  if (w.limit == 0 || w.count == 0) return;
  // The message takes a 16-bit number, so larger counts are told as 32767.
  const int16_t count = int16_t(w.count > 0x7FFF ? 0x7FFF : w.count);
  ShowMessage(Message(MSG_WARNINGS_REPORT, &count, kTranslationLogName), 0);
}

}  // namespace translate
