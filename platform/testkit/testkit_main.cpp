// The main of every test program: each program runs in its own temporary
// INKSTRA_HOME on the virtual clock, and leaves nothing behind.
#include <gtest/gtest.h>
#include <stdlib.h>

#include "platform/platform.h"
#include "platform/testkit/testkit.h"

namespace testkit {
void RemoveHomes();
}

int main(int argc, char** argv) {
  ::setenv("INKSTRA_TEST", "1", 1);
  // Tests see the headless display unless one asks for X11 itself.
  ::setenv("INKSTRA_DISPLAY", "headless", 1);
  testing::InitGoogleTest(&argc, argv);
  testkit::FreshHome();
  platform::ClockSetVirtual(true);
  int result = RUN_ALL_TESTS();
  testkit::RemoveHomes();
  return result;
}
