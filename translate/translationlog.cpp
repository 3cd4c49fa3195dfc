#include "translate/translationlog.h"

#include <ctime>

#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "win/windows.h"

namespace translate {
namespace {

std::string Stamp(const char* which) {
  const std::time_t now = std::time(nullptr);
  std::tm t{};
  localtime_r(&now, &t);
  char text[32];
  if (which[0] == 'd')
    std::snprintf(text, sizeof text, "%02i/%02i/%02i", t.tm_mon + 1, t.tm_mday, t.tm_year % 100);
  else
    std::snprintf(text, sizeof text, "%02i:%02i", t.tm_hour, t.tm_min);
  return text;
}

int16_t Show(const std::string& text, uint16_t style) {
  const foundation::Upcalls& calls = foundation::GetUpcalls();
  return calls.messageBox ? calls.messageBox(text.c_str(), 0, style, 0) : 0;
}

// A message of the string table formatted with the arguments.
template <class... Args>
std::string Message(uint16_t id, const Args&... args) {
  char format[256] = "";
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
  if (file == HFILE_ERROR) file = OpenFile(path.c_str(), &of, OF_CREATE | OF_WRITE);
  if (file == HFILE_ERROR) return;
  _llseek(file, 0, 2);
  _lwrite(file, line.data(), UINT(line.size()));
  _lclose(file);
}

void WriteLogHeader(bool import, const std::string& description, const std::string& file) {
  AppendToLog("\r\n-----------------\r\n" + description + (import ? " from " : " to ") + file +
              "\r\n" + (import ? "Import" : "Export") + " started on " + Stamp("date") + " at " +
              Stamp("time") + "\r\n");
}

void WriteLogTrailer(bool import, const std::string& description, const std::string& file) {
  AppendToLog("\r\n" + description + (import ? " from " : " to ") + file + "\r\n" +
              (import ? "Import" : "Export") + " completed on " + Stamp("date") + " at " +
              Stamp("time") + "\r\n\r\n");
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
  w = TranslationWarnings{};
  w.limit = GetWarningLevel(profileFile);
}

int16_t TranslationMessage(int16_t severity, const char* text) {
  TranslationWarnings& w = CurrentTranslationWarnings();
  if (w.cancelled) return 1;
  const std::string message = text ? text : "";
  AppendToLog(message);
  if (severity >= 0 && severity <= 2) {
    // A limit of 0 logs warnings without counting them.
    if (w.limit == 0) return 1;
    if (++w.count > w.limit) {
      const int16_t limit = int16_t(w.limit);
      if (Show(Message(MSG_WARNING_LIMIT, &limit), MB_OKCANCEL) == IDOK)
        w.limit = w.limit > 0x3FFFFFFF ? 0x7FFFFFFF : w.limit * 2;
      else
        w.cancelled = true;
    }
  } else {
    Show(message, MB_ICONSTOP);
  }
  return 1;
}

void ShowWarningReport() {
  const TranslationWarnings& w = CurrentTranslationWarnings();
  if (w.limit == 0 || w.count == 0) return;
  const int16_t count = int16_t(w.count > 0x7FFF ? 0x7FFF : w.count);
  Show(Message(MSG_WARNINGS_REPORT, &count, kTranslationLogName), 0);
}

}  // namespace translate
