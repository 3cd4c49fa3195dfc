// The engine of the graphics tests. A session counts the test in as an engine user (which
// starts the engine and makes the stock attributes) and out again when it ends; EngineTest
// gives every test of a fixture one. The settings of onx.ini [Onxgre] are read when the
// engine starts, so a test sets them before its session.
#pragma once

#include <gtest/gtest.h>

#include <string>

#include "graphics/engine.h"
#include "graphics/stockattributes.h"
#include "platform/platform.h"
#include "platform/surface.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

namespace graphics::test {

class CEngineSession {
 public:
  CEngineSession() { Start(); }
  ~CEngineSession() { Stop(); }
  CEngineSession(const CEngineSession&) = delete;
  CEngineSession& operator=(const CEngineSession&) = delete;

  // Whether every stock attribute was made.
  bool StockMade() const { return m_stockMade; }
  // Ends the engine and starts it again on a fresh home and the default 32-bit desktop, so
  // that a pixel test draws on it whatever earlier tests set up.
  void RestartOnDefaultDesktop() {
    Stop();
    testkit::FreshHome();
    platform::ResetDesktop();
    Start();
  }

 private:
  void Start() {
    AddEngineUser();
    m_stockMade = CreateStockAttributes();
  }
  void Stop() {
    ReleaseEngineUser();
    DestroyStockAttributes();
  }

  bool m_stockMade = false;
};

// A test with a running engine.
class EngineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(m_engine.StockMade()); }

  CEngineSession m_engine;
};

inline void SetEngineSetting(const char* key, const char* value) {
  WritePrivateProfileString("Onxgre", key, value, "onx.ini");
}

// An engine setting for a scope: the value before, or its absence, comes back at its end, so
// that the tests after it start the engine as it was.
class CScopedEngineSetting {
 public:
  CScopedEngineSetting(const char* key, const char* value) : m_key(key) {
    char old[256] = "";
    GetPrivateProfileString("Onxgre", key, "\x01", old, sizeof old, "onx.ini");
    m_had = old[0] != '\x01';
    if (m_had) m_old = old;
    SetEngineSetting(key, value);
  }
  ~CScopedEngineSetting() { SetEngineSetting(m_key.c_str(), m_had ? m_old.c_str() : nullptr); }
  CScopedEngineSetting(const CScopedEngineSetting&) = delete;
  CScopedEngineSetting& operator=(const CScopedEngineSetting&) = delete;

 private:
  std::string m_key, m_old;
  bool m_had = false;
};

}  // namespace graphics::test
