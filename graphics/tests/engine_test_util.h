// Helpers of the engine tests: the display depth and the [Onxgre] settings are set
// before the engine starts, and each test program runs the engine in its own process.
#pragma once

#include <string>

#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

namespace graphics::test {

// Restarts the display at a depth (platform.ini [display] BitsPerPixel).
inline void SetDisplayDepth(int bpp) {
  std::string ini = platform::HomeDir() + "/platform.ini";
  std::string text = testkit::ReadHostFile(ini);
  size_t at = text.find("\n[display]");
  if (at != std::string::npos) text.resize(at);
  text += "\n[display]\nBitsPerPixel=" + std::to_string(bpp) + "\n";
  testkit::WriteHostFile(ini, text);
  platform::ResetForTests();
}

inline void SetEngineSetting(const char* key, const char* value) {
  WritePrivateProfileString("Onxgre", key, value, "onx.ini");
}

}  // namespace graphics::test
