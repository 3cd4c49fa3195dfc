// The main of every test program: each program runs in its own temporary
// INKSTRA_HOME on the virtual clock, and leaves nothing behind.
#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstring>

#include "platform/platform.h"
#include "platform/testkit/testkit.h"

namespace testkit {
void RemoveHomes();
}

int main(int argc, char** argv) {
  // A test program named as a class's server in a test's registration database is
  // no server: started for an embedding, it ends at once instead of running its tests.
  for (int i = 1; i < argc; ++i)
    if (std::strcmp(argv[i], "-Embedding") == 0) return 2;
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
