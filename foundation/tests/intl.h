// Sets WIN.INI [intl] keys for the life of a test and puts the locale state back
// afterwards, so that tests sharing one process do not see each other's
// separators.
#pragma once

#include <string>
#include <utility>
#include <vector>

#include "foundation/locale.h"
#include "win/kernel.h"

namespace foundation {

class ScopedIntl {
 public:
  ScopedIntl(std::initializer_list<std::pair<const char*, const char*>> keys) {
    for (const auto& [key, value] : keys) {
      m_keys.push_back(key);
      WriteProfileString("intl", key, value);
    }
    GetThousandSeparator();
    GetDecimalSeparator();
  }
  ~ScopedIntl() {
    for (const std::string& key : m_keys) WriteProfileString("intl", key.c_str(), nullptr);
    GetThousandSeparator();
    GetDecimalSeparator();
  }

 private:
  std::vector<std::string> m_keys;
};

}  // namespace foundation
