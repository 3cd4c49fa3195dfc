// The classes the program serves, as the registration database and the OLE
// server library hear of them.
#include "platform/oleserver.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "app/application.h"
#include "foundation/settings.h"
#include "platform/classlib/wnd.h"
#include "platform/testkit/testkit.h"
#include "win/shellapi.h"

namespace app {
namespace {

// Checks what RegisterOleServer leaves in the registration database and which classes it enters
// with the OLE server library. Each fixture test begins with a fresh home and an empty list of
// registrations, lays down what an older installation would have left, calls RegisterOleServer
// with a command line and reads the outcome through Value and Registered. An empty command line is
// the normal start and gives 0; one that begins with -Embedding gives 1.
class OleServerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    platform::ClearOleServerRegistrations();
    char module[260] = {};
    // The expected server and print commands are built from this path, so the tests hold wherever
    // the module lies.
    GetModuleFileName(AfxGetInstanceHandle(), module, sizeof module);
    m_module = module;
  }
  // A query that fails for whatever reason reads "(none)", which keeps a missing key apart from an
  // empty value.
  static std::string Value(const std::string& key) {
    char value[300] = {};
    LONG size = sizeof value;
    if (RegQueryValue(HKEY_CLASSES_ROOT, key.c_str(), value, &size) != ERROR_SUCCESS)
      return "(none)";
    return value;
  }
  // Keeps the library's order, so a comparison checks the order of registration too.
  static std::vector<std::string> Registered() {
    std::vector<std::string> names;
    for (const auto& r : platform::OleServerRegistrations()) names.push_back(r.className);
    return names;
  }
  std::string m_module;
};

TEST_F(OleServerTest, ANormalStartEntersTheClassesWithTheirPrintCommand) {
  // What an older installation left: a handler and an open command go, its
  // own verbs stay.
  RegSetValue(HKEY_CLASSES_ROOT, "OnxInkstra\\protocol\\StdFileEditing\\handler", REG_SZ, "x", 0);
  RegSetValue(HKEY_CLASSES_ROOT, "OnxInkstra\\shell\\open\\command", REG_SZ, "old /o", 0);
  RegSetValue(HKEY_CLASSES_ROOT, "OnxInkstra\\protocol\\StdFileEditing\\verb\\0", REG_SZ, "Open",
              0);
  EXPECT_EQ(RegisterOleServer(""), 0);
  const std::string editing = "OnxInkstra\\protocol\\StdFileEditing";
  EXPECT_EQ(Value("OnxInkstra"), "Inkstra 4.1 Drawing");
  EXPECT_EQ(Value(editing + "\\server"), m_module);
  EXPECT_EQ(Value(editing + "\\verb\\0"), "Open");
  EXPECT_EQ(Value("OnxInkstra\\shell\\print\\command"), PrintCommandLine(m_module));
  EXPECT_EQ(Value(editing + "\\handler"), "(none)");
  HKEY open = 0;
  // Opens the key itself, because Value could only show that it has no value; ERROR_BADKEY shows
  // that the key is gone.
  EXPECT_EQ(RegOpenKey(HKEY_CLASSES_ROOT, "OnxInkstra\\shell\\open\\command", &open), ERROR_BADKEY);
  // Without an older installation its class is the program's too, with the
  // Edit verb of a class that has none.
  EXPECT_EQ(Value("Inkstra"), "Inkstra 3.1 Drawing");
  EXPECT_EQ(Value("Inkstra\\protocol\\StdFileEditing\\verb\\0"), "Edit");
  EXPECT_EQ(Registered(), (std::vector<std::string>{"Inkstra", "OnxInkstra"}));
}

// A tab counts as a blank: the third path has no space and is quoted all the same. The quotes keep
// such a path one word when the command line is split.
TEST(PrintCommandLine, QuotesTheModuleOnlyWhereItsPathHoldsABlank) {
  const struct {
    const char* module;
    const char* command;
  } cases[] = {
      {"C:\\WINDOWS\\SYSTEM\\INKSTRA.EXE", "C:\\WINDOWS\\SYSTEM\\INKSTRA.EXE /p %1"},
      {"C:\\MY APPS\\INKSTRA.EXE", "\"C:\\MY APPS\\INKSTRA.EXE\" /p %1"},
      {"C:\\TAB\tDIR\\INKSTRA.EXE", "\"C:\\TAB\tDIR\\INKSTRA.EXE\" /p %1"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintCommandLine(c.module), c.command) << c.module;
}

TEST_F(OleServerTest, AnOlderInstallationKeepsItsClassAndAnEmbeddedStartWritesNothing) {
  std::filesystem::create_directories(testkit::DriveC("OLD"));
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("OLD/INKSTRA.EXE"), "MZ"));
  // The older installation is made of this entry, which names its folder, and the INKSTRA.EXE
  // written there.
  foundation::WriteSettingsString(foundation::ProductSettings(), "Ornivex", "Inkstra 3.1",
                                  "C:\\OLD");
  EXPECT_EQ(RegisterOleServer("-Embedding C:\\A.IK4"), 1);
  // The embedded start enters its class with the library but leaves the database file without
  // content.
  EXPECT_EQ(testkit::ReadHostFile(testkit::DriveC("WINDOWS/REG.DAT")), "");
  EXPECT_EQ(Registered(), std::vector<std::string>{"OnxInkstra"});
  // The list of registrations outlives a call, so it is emptied before the second start.
  platform::ClearOleServerRegistrations();
  EXPECT_EQ(RegisterOleServer(""), 0);
  // Unlike the start without an older installation, this one leaves the class "Inkstra" unwritten.
  EXPECT_EQ(Value("Inkstra"), "(none)");
  EXPECT_EQ(Value("OnxInkstra"), "Inkstra 4.1 Drawing");
}

}  // namespace
}  // namespace app
