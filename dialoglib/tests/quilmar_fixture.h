// QUILMAR.DLL loaded for a test and its exports by name; each test gets the
// library fresh, so that its schemes and class indices start empty.
#pragma once

#include <gtest/gtest.h>

#include "quilmar.h"
#include "win/windows.h"

namespace quilmartest {

class QuilmarTest : public ::testing::Test {
 protected:
  void SetUp() override {
    m_library = LoadLibrary("QUILMAR.DLL");
    ASSERT_GE(m_library, 32) << "QUILMAR.DLL did not load";
  }
  void TearDown() override {
    if (m_library >= 32) FreeLibrary(m_library);
  }

  FARPROC Proc(const char* name) {
    FARPROC p = GetProcAddress(m_library, name);
    EXPECT_NE(p, nullptr) << name;
    return p;
  }

  HINSTANCE m_library = 0;
};

// An export of the loaded library by its own name, typed as the header declares it.
#define QM(name) reinterpret_cast<decltype(&name)>(Proc(#name))

}  // namespace quilmartest
