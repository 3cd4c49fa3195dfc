// The hand-off to the separation program, Platewise.exe, which the program looks for beside
// its own executable: a printed separation job's print file is started with it as the one
// argument, and command 339 starts it with none. The command is disabled when the program
// was not found.
#pragma once

#include <cstdint>
#include <string>

#include "framework/eventtarget.h"

namespace printing {

inline constexpr uint16_t kSeparationCommandId = 339;
inline constexpr uint16_t kSeparationProgramString = 249;
inline constexpr uint16_t kSeparationMissingMessage = 28748;

// The command line of a start: the program's path and, when there is one, the argument, each
// quoted (a double quote inside doubled), so that each stays one argument whatever it holds.
std::string SeparationCommandLine(const std::string& path, const std::string& argument);

class CSeparationCommand : public framework::CEventTarget {
 public:
  // The program beside the executable of the module (its string 249), and whether it is there
  // (a test that fails for another reason than "not found" counts as found).
  void FindProgram(HINSTANCE module);
  void SetProgram(const std::string& path, int16_t available);

  // EVT_EXECUTE, when the program was found: WinExec with SW_SHOW; above 31 is success (1),
  // else message 28748 (0); the argument is emptied either way. EVT_QUERY and
  // EVT_QUERY_CHECKED: whether the program was found.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

  // Starts the program on a print file.
  int16_t StartWithFile(const std::string& printFile);

  const std::string& Path() const { return m_path; }
  const std::string& Argument() const { return m_argument; }
  int16_t Available() const { return m_available; }

 private:
  std::string m_path;
  std::string m_argument;
  int16_t m_available = 0;
};

}  // namespace printing
