/*
 * Prints resource compiler messages to stderr and counts errors and warnings separately, whether
 * or not printing is on.
 */
#include "diagnostics.h"

#include <cstdio>

namespace rescomp {

void Diagnostics::Error(const Location& at, const std::string& message) {
  // Only the printing stops at kPrintedErrors; the count goes on, and Summary reports the
  // difference.
  if (m_print && m_count < kPrintedErrors)
    std::fprintf(stderr, "%s: %s\n", at.Describe().c_str(), message.c_str());
  ++m_count;
}

void Diagnostics::Warning(const Location& at, const std::string& message) {
  if (m_print) std::fprintf(stderr, "%s: warning: %s\n", at.Describe().c_str(), message.c_str());
  ++m_warnings;
}

void Diagnostics::Fatal(const std::string& message) {
  if (m_print) std::fprintf(stderr, "rescomp: %s\n", message.c_str());
  // Counts as an error but ignores the print limit.
  ++m_count;
}

void Diagnostics::Summary() const {
  if (m_print && m_count > kPrintedErrors)
    std::fprintf(stderr, "rescomp: %d more errors not shown (%d in all)\n",
                 m_count - kPrintedErrors, m_count);
}

}  // namespace rescomp
