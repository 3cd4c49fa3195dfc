/*
 * Starts the separation program, with or without a print file as its argument. FindProgram or
 * SetProgram must first mark the program as available; until then queries and execution answer 0.
 * The file name travels in m_argument from StartWithFile to HandleEvent and serves for one start.
 */
#include "ui/printing/separation.h"

#include "foundation/filelib.h"
#include "foundation/format.h"
#include "win/kernel.h"
#include "win/user.h"

namespace printing {

namespace {

std::string Quoted(const std::string& text) {
  std::string quoted = "\"";
  for (char c : text) {
    quoted += c;
    // The text a"b comes out as "a""b".
    if (c == '"') quoted += '"';
  }
  return quoted + '"';
}

}  // namespace

std::string SeparationCommandLine(const std::string& path, const std::string& argument) {
  std::string line = Quoted(path);
  if (!argument.empty()) line += ' ' + Quoted(argument);
  return line;
}

void CSeparationCommand::FindProgram(HINSTANCE module) {
  char file[260] = "";
  const int length = GetModuleFileName(module, file, sizeof file);
  std::string path(file, size_t(length > 0 ? length : 0));
  const size_t cut = path.find_last_of("\\/:");
  // Keeps the directory with its separator: "C:\QM\APP.EXE" leaves "C:\QM\", and a name without a
  // separator leaves an empty path.
  path.resize(cut == std::string::npos ? 0 : cut + 1);
  char name[64] = "";
  if (LoadString(module, kSeparationProgramString, name, sizeof name) <= 0)
    return SetProgram(std::string(), 0);
  path += name;
  SetProgram(path, foundation::FileExists(path.c_str()) != 0 ? 1 : 0);
}

void CSeparationCommand::SetProgram(const std::string& path, int16_t available) {
  m_path = path;
  m_available = available;
}

int16_t CSeparationCommand::HandleEvent(uint16_t, uint16_t code, CWnd*, framework::CEventRouter*) {
  switch (code) {
    case framework::EVT_QUERY:
    case framework::EVT_QUERY_CHECKED:
      return m_available ? 1 : 0;
    case framework::EVT_EXECUTE: {
      if (!m_available) return 0;
      const std::string line = SeparationCommandLine(m_path, m_argument);
      // Emptied before the start, whatever its result, so that a later command 339 does not pass
      // on the old file.
      m_argument.clear();
      if (WinExec(line.c_str(), SW_SHOW) > 31) return 1;
      foundation::ShowMessageFmt(kSeparationMissingMessage, foundation::FormatArg(), 0,
                                 MB_OK | MB_ICONEXCLAMATION, 0);
      return 0;
    }
    default:
      return 0;
  }
}

int16_t CSeparationCommand::StartWithFile(const std::string& printFile) {
  m_argument = printFile;
  return HandleEvent(kSeparationCommandId, framework::EVT_EXECUTE, nullptr, nullptr);
}

}  // namespace printing
