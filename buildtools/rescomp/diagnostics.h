// Where a token came from, and the compiler's error list. Errors are printed as
// "file:line: message" the moment they are found; the compiler keeps going where
// it safely can, so that one run lists every bad id and string of a script. After
// kPrintedErrors errors the rest are only counted, and Summary() tells how many.
#pragma once

#include <memory>
#include <string>

namespace rescomp {

struct Location {
  std::shared_ptr<const std::string> file;
  int line = 0;

  std::string Describe() const {
    return (file ? *file : std::string("<command line>")) + ":" + std::to_string(line);
  }
};

class Diagnostics {
 public:
  static constexpr int kPrintedErrors = 100;

  // A quiet list only counts (the fuzz target reads scripts by the million).
  explicit Diagnostics(bool print = true) : m_print(print) {}
  void Error(const Location& at, const std::string& message);
  // What compiles but will not work as written ("file:line: warning: ...");
  // it leaves the exit status alone.
  void Warning(const Location& at, const std::string& message);
  // A failure with no place in a script (a file that cannot be written).
  void Fatal(const std::string& message);
  // The line on the errors that were counted but not printed; nothing when all were printed.
  void Summary() const;
  int Count() const { return m_count; }
  int Warnings() const { return m_warnings; }

 private:
  bool m_print;
  int m_count = 0;
  int m_warnings = 0;
};

}  // namespace rescomp
