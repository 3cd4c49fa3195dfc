// What the catalog tests share: the catalog's texts as the message module, the message box
// recording what it was shown and answering as told, and small subject files.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "catalog/catalogmessage.h"
#include "catalog/catalogsubject.h"
#include "catalog/upcalls.h"
#include "foundation/format.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "win/user.h"

namespace catalog::fixtures {

struct Shown {
  std::string text;
  uint16_t style;
};

inline std::vector<Shown>& Messages() {
  static std::vector<Shown> shown;
  return shown;
}
inline int16_t& Answer() {
  static int16_t answer = IDNO;
  return answer;
}

class CatalogTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    foundation::SetMessageModule(platform_ThisModule());
    Messages().clear();
    Answer() = IDNO;
    CatalogUpcalls calls;
    calls.messageBox = [](const char* text, const char*, uint16_t style, HWND) -> int16_t {
      Messages().push_back({text, style});
      return Answer();
    };
    calls.beep = [] {};
    m_previous = SetCatalogUpcalls(calls);
  }
  void TearDown() override { SetCatalogUpcalls(m_previous); }

  // The texts shown, in order.
  static std::vector<std::string> Texts() {
    std::vector<std::string> texts;
    for (const Shown& s : Messages()) texts.push_back(s.text);
    return texts;
  }
  static std::string File(const std::string& dosName) {
    return testkit::ReadHostFile(testkit::HostPath(dosName));
  }
  static void PutFile(const std::string& dosName, const std::string& bytes) {
    ASSERT_TRUE(testkit::WriteHostFile(testkit::HostPath(dosName), bytes)) << dosName;
  }

 private:
  CatalogUpcalls m_previous;
};

// The bytes of one record.
inline std::string Record(uint8_t tag, const std::string& data) {
  std::string r;
  r += char(data.size() & 0xFF);
  r += char(data.size() >> 8);
  r += char(tag);
  return r + data;
}
inline std::string Le16(uint16_t v) {
  return {char(v & 0xFF), char(v >> 8)};
}
inline std::string Le32(uint32_t v) {
  return Le16(uint16_t(v)) + Le16(uint16_t(v >> 16));
}
// The subject header record's data: the name NUL-padded to 80, the second text to 80, word.
inline std::string HeaderData(const std::string& name, const std::string& second = "",
                              uint16_t word = 0) {
  return name + std::string(80 - name.size(), '\0') + second +
         std::string(80 - second.size(), '\0') + Le16(word);
}

}  // namespace catalog::fixtures
