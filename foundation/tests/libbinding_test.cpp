#include "foundation/libbinding.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "foundation/filelib.h"
#include "foundation/taskregistry.h"
#include "platform/testkit/testkit.h"

namespace foundation {
namespace {

namespace fs = std::filesystem;

typedef int32_t (*AddTwoProc)(int32_t, int32_t);
typedef UINT (*ErrorModeProc)(void);
constexpr uint16_t kLoadErrorMode = 1, kAddTwo = 2;

// A binding that keeps its entry slots as members and forgets them on request.
struct HelperBinding : CDllBinding {
  using CDllBinding::CDllBinding;
  FARPROC addTwo = nullptr;
  int forgotten = 0;
  void ClearEntryCache() override {
    addTwo = nullptr;
    ++forgotten;
  }
};

class LibBinding : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    fs::create_directories(testkit::DriveC("DOCS"));
    ASSERT_TRUE(SetCurrentDirectoryPath("C:\\DOCS"));
  }
  // The library directory and the current directory are this test's own: the
  // tests after it start from a home of their own too.
  void TearDown() override { testkit::FreshHome(); }
  // A copy of the test helper library under drive C.
  static void PlaceHelper(const std::string& relative) {
    fs::path target = testkit::DriveC(relative);
    fs::create_directories(target.parent_path());
    fs::copy_file(fs::canonical("/proc/self/exe").parent_path() / "FHELPER.DLL", target,
                  fs::copy_options::overwrite_existing);
  }
  static void SetLibraryDirectory(const char* dir) {
    ASSERT_TRUE(WritePrivateProfileString("Inkstra 4.1", "Libraries", dir, "onx.ini"));
  }
  static std::string FileOf(HINSTANCE module) {
    char name[260] = "";
    GetModuleFileName(module, name, sizeof name);
    return name;
  }
};

TEST_F(LibBinding, AFilledSlotLoadsNothing) {
  HelperBinding binding("FHELPER.DLL");
  FARPROC slot = reinterpret_cast<FARPROC>(&LookupTaskHandler);
  EXPECT_EQ(BindLibraryEntry(nullptr, &slot, kAddTwo, &binding), 1);
  EXPECT_EQ(binding.m_module, 0);
  EXPECT_EQ(BindLibraryEntry("FHELPER.DLL", nullptr, kAddTwo, &binding), 0);
  EXPECT_EQ(binding.m_module, 0);
}

TEST_F(LibBinding, AMissingLibraryIsTriedAgainOnTheNextCall) {
  HelperBinding binding;
  EXPECT_EQ(BindLibraryEntry("ONXLIB.DLL", &binding.addTwo, kAddTwo, &binding), 0);
  EXPECT_EQ(binding.addTwo, nullptr);
  EXPECT_EQ(binding.m_module, 0);
  EXPECT_EQ(GetDllProcByOrdinal(kAddTwo, &binding), nullptr);

  PlaceHelper("LIBS/ONXLIB.DLL");
  PlaceHelper("WINDOWS/SYSTEM/ONXLIB.DLL");
  SetLibraryDirectory("C:\\LIBS");
  UINT before = SetErrorMode(0);
  ASSERT_EQ(BindLibraryEntry("ONXLIB.DLL", &binding.addTwo, kAddTwo, &binding), 1);
  EXPECT_EQ(SetErrorMode(before), 0);  // put back after the load
  EXPECT_EQ(reinterpret_cast<AddTwoProc>(binding.addTwo)(40, 2), 42);
  EXPECT_EQ(FileOf(binding.m_module), "C:\\LIBS\\ONXLIB.DLL");
  auto loadMode = reinterpret_cast<ErrorModeProc>(GetDllProcByOrdinal(kLoadErrorMode, &binding));
  ASSERT_NE(loadMode, nullptr);
  EXPECT_EQ(loadMode() & SEM_NOOPENFILEERRORBOX, SEM_NOOPENFILEERRORBOX);
  EXPECT_EQ(GetDllProcByOrdinal(99, &binding), nullptr);

  EXPECT_EQ(FreeBoundLibrary(&binding), 1);
  EXPECT_EQ(binding.m_module, 0);
  EXPECT_EQ(binding.addTwo, nullptr);  // nothing points into the freed library
  EXPECT_EQ(binding.forgotten, 1);
}

TEST_F(LibBinding, SearchOrderNeverIncludesTheCurrentDirectory) {
  PlaceHelper("WINDOWS/SYSTEM/SYSLIB.DLL");
  PlaceHelper("DOCS/CWDLIB.DLL");
  PlaceHelper("DOCS/REL/RELLIB.DLL");
  PlaceHelper("WINDOWS/PATHLIB.DLL");  // the Windows directory is on the program's PATH
  PlaceHelper("OPEN/OPENLIB.DLL");
  fs::permissions(testkit::DriveC("OPEN"), fs::perms::others_write, fs::perm_options::add);
  struct {
    const char* libraries;  // onx.ini's directory
    const char* file;
    const char* loadedFrom;  // null: not loaded
  } cases[] = {
      {"", "SYSLIB.DLL", "C:\\WINDOWS\\SYSTEM\\SYSLIB.DLL"},
      {"", "PATHLIB.DLL", nullptr},          // the search path decides no code
      {"C:\\OPEN", "OPENLIB.DLL", nullptr},  // others may write that directory
      {"C:\\NOWHERE", "syslib.dll", "C:\\WINDOWS\\SYSTEM\\SYSLIB.DLL"},
      {"", "CWDLIB.DLL", nullptr},
      {"", "C:\\DOCS\\CWDLIB.DLL", nullptr},  // only the file name is looked for
      {"REL", "RELLIB.DLL", nullptr},         // a relative setting is passed over
      {"C:\\DOCS\\REL\\", "RELLIB.DLL", "C:\\DOCS\\REL\\RELLIB.DLL"},
  };
  for (const auto& c : cases) {
    SetLibraryDirectory(c.libraries);
    HINSTANCE h = LoadLibraryFromIniDirectory(c.file);
    if (!c.loadedFrom) {
      EXPECT_EQ(h, 0) << c.file;
      continue;
    }
    ASSERT_GT(h, 32) << c.file;
    EXPECT_EQ(FileOf(h), c.loadedFrom);
    FreeLibrary(h);
  }
  EXPECT_EQ(LoadLibraryFromIniDirectory(nullptr), 0);

  // By bare name: the program's own directory.
  HelperBinding binding("FHELPER.DLL");
  ASSERT_TRUE(LoadHelperDll(nullptr, &binding));
  HINSTANCE loaded = binding.m_module;
  EXPECT_TRUE(LoadHelperDll("OTHER.DLL", &binding));  // once, under its own name
  EXPECT_EQ(binding.m_module, loaded);
  FreeBoundLibrary(&binding);
}

TEST_F(LibBinding, OneDirectoryAloneIsLookedInAndOnlyAFullOne) {
  EXPECT_EQ(PathInDirectory("C:\\X", "A.DLL"), "C:\\X\\A.DLL");
  EXPECT_EQ(PathInDirectory("C:\\X\\", "A.DLL"), "C:\\X\\A.DLL");
  EXPECT_EQ(PathInDirectory("X", "A.DLL"), "");
  EXPECT_EQ(PathInDirectory("C:", "A.DLL"), "");
  EXPECT_EQ(PathInDirectory("C:\\X", ""), "");

  // The program's own directory holds the helper beside the tests.
  const std::string program = ProgramDirectory();
  ASSERT_TRUE(IsFullDirectory(program.c_str()));
  HINSTANCE h = LoadLibraryFromDirectory(program, "FHELPER.DLL");
  ASSERT_GT(h, 32);
  EXPECT_EQ(FileOf(h), PathInDirectory(program, "FHELPER.DLL"));
  FreeLibrary(h);

  PlaceHelper("DOCS/HERE.DLL");
  PlaceHelper("WINDOWS/SYSTEM/HERE.DLL");
  EXPECT_EQ(LoadLibraryFromDirectory("DOCS", "HERE.DLL"), 0);   // relative: the current one
  EXPECT_EQ(LoadLibraryFromDirectory(program, "HERE.DLL"), 0);  // not along a search path
  EXPECT_EQ(LoadLibraryFromDirectory("C:\\NONE", "HERE.DLL"), 0);
  h = LoadLibraryFromDirectory("C:\\DOCS", "HERE.DLL");
  ASSERT_GT(h, 32);
  EXPECT_EQ(FileOf(h), "C:\\DOCS\\HERE.DLL");
  FreeLibrary(h);
}

TEST_F(LibBinding, RebindFreesForgetsAndLoadsTheNewName) {
  PlaceHelper("LIBS/FIRST.DLL");
  PlaceHelper("LIBS/SECOND.DLL");
  SetLibraryDirectory("C:\\LIBS");
  HelperBinding binding("FIRST.DLL");
  ASSERT_TRUE(BindLibraryEntry(nullptr, &binding.addTwo, kAddTwo, &binding));
  HINSTANCE first = binding.m_module;
  ASSERT_TRUE(RebindLibrary("SECOND.DLL", &binding));
  EXPECT_EQ(binding.forgotten, 1);
  EXPECT_EQ(binding.addTwo, nullptr);
  EXPECT_EQ(FileOf(binding.m_module), "C:\\LIBS\\SECOND.DLL");
  EXPECT_NE(FileOf(first), "C:\\LIBS\\FIRST.DLL");  // the first one is gone
  EXPECT_FALSE(RebindLibrary("MISSING.DLL", &binding));
  EXPECT_EQ(binding.m_module, 0);
  EXPECT_EQ(binding.forgotten, 2);
}

TEST_F(LibBinding, EntriesByNameFromTheDirectoryTheSettingsName) {
  PlaceHelper("ELSEWHERE/NAMED.DLL");
  SetHelperDllProfileKey("other.ini", "Mine", "HelpDir", "LibDir");
  ASSERT_TRUE(WritePrivateProfileString("Mine", "LibDir", "C:\\ELSEWHERE", "other.ini"));
  EXPECT_EQ(GetHelperDllSettings().helpKey, "HelpDir");
  HelperBinding binding;
  FARPROC slot = nullptr, missing = nullptr;
  EXPECT_EQ(GetDllProcByName("ADDTWO", &binding), nullptr);  // nothing loaded yet
  ASSERT_TRUE(BindDllProcByName("NAMED.DLL", &slot, "AddTwo", &binding));
  EXPECT_EQ(reinterpret_cast<AddTwoProc>(slot)(40, 2), 42);
  EXPECT_EQ(FileOf(binding.m_module), "C:\\ELSEWHERE\\NAMED.DLL");
  HINSTANCE loaded = binding.m_module;
  EXPECT_FALSE(BindDllProcByName("NAMED.DLL", &missing, "NOSUCH", &binding));
  EXPECT_EQ(missing, nullptr);
  EXPECT_EQ(binding.m_module, loaded);  // a missing entry keeps the library
  EXPECT_FALSE(BindDllProcByName("NAMED.DLL", nullptr, "ADDTWO", &binding));
  FreeBoundLibrary(&binding);
  SetHelperDllProfileKey("onx.ini", "Inkstra 4.1", "Help", "Libraries");
}

}  // namespace
}  // namespace foundation
