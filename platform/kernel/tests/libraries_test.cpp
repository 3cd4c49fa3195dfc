// Libraries loaded at run time: the test modules of tests/modules, built beside
// this program.
#include <dlfcn.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <cstring>
#include <filesystem>
#include <string>

#include "platform/module.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "win/kernel.h"

namespace {

// Collects what the test modules report, in the order they report it, with a blank after each
// word. A test that compares the whole log must clear it first, since the other tests load modules
// too.
std::string g_log;

}  // namespace

// What the test modules report to.
extern "C" void TESTLOG(const char* what) {
  g_log += what;
  g_log += ' ';
}

namespace {

// The test modules call back into this program, so TESTLOG is exported by number and by name, as a
// library would export it.
const platform::ExportEntry kExports[] = {{1, "TESTLOG", platform::AsExport(&TESTLOG)}};

}  // namespace

INKSTRA_MODULE_PROCS(kExports, nullptr, nullptr)

namespace {

// Resolves the link to the running program, so the result depends neither on the current
// directory, which one test changes, nor on how the program was started. It can also be compared
// directly with converted module paths.
std::string ProgramDir() {
  return std::filesystem::canonical("/proc/self/exe").parent_path().string();
}

bool ImageLoaded(const std::string& host) {
  // RTLD_NOLOAD asks without loading: the result is null unless the image is already in the
  // process. A handle that does come back adds a reference, and without the dlclose the check
  // itself would keep the image in memory.
  void* h = dlopen(host.c_str(), RTLD_NOW | RTLD_NOLOAD);
  if (h) dlclose(h);
  return h != nullptr;
}

// GetProcAddress returns an untyped FARPROC. These types must match the functions in the test
// modules, as the casts are not checked.
typedef int32_t (*AddTwoProc)(int32_t, int32_t);
typedef HINSTANCE (*InstanceProc)(void);
typedef int32_t (*BumpProc)(void);

TEST(Libraries, ModuleLoadsByDosNameAnswersExportsAndUnloadsAtLastFree) {
  g_log.clear();
  const std::string host = ProgramDir() + "/TESTMOD.DLL";
  const std::string dos = platform::HostToDosPath(ProgramDir()) + "\\testmod.dll";
  HINSTANCE h = LoadLibrary(dos.c_str());
  // Results below 32 are error numbers, not module handles.
  ASSERT_GE(h, 32) << dos;
  EXPECT_EQ(g_log, "entry ");
  // The bare name, with or without its extension, is the same module.
  EXPECT_EQ(LoadLibrary("TESTMOD.DLL"), h);
  // This is the third load of one module. The entry procedure ran just for the first, and the
  // later loads raise the count, so three FreeLibrary calls are needed below.
  EXPECT_EQ(LoadLibrary("testmod"), h);
  EXPECT_EQ(g_log, "entry ");
  EXPECT_EQ(GetModuleHandle("TESTMOD"), h);
  // The handle is found by the file's base name alone; the folder given here plays no part.
  EXPECT_EQ(GetModuleHandle("c:\\somewhere\\TestMod.dll"), h);

  FARPROC byName = GetProcAddress(h, "AddTwo");  // names match in any case
  ASSERT_NE(byName, nullptr);
  // Number 1 and the name lead to the same function.
  EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(1)), byName);
  EXPECT_EQ(reinterpret_cast<AddTwoProc>(byName)(2, 3), 5);
  FARPROC instance = GetProcAddress(h, MAKEINTRESOURCE(7));
  ASSERT_NE(instance, nullptr);
  // Code inside the module has to see the same handle the loader gave out.
  EXPECT_EQ(reinterpret_cast<InstanceProc>(instance)(), h);
  EXPECT_EQ(GetProcAddress(h, "MYINSTANCE"), instance);
  // A missing name, a missing number, number 0 and module 0 all give null and not some other
  // export.
  EXPECT_EQ(GetProcAddress(h, "ADDTHREE"), nullptr);
  EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(2)), nullptr);
  EXPECT_EQ(GetProcAddress(h, MAKEINTRESOURCE(0)), nullptr);
  EXPECT_EQ(GetProcAddress(0, "ADDTWO"), nullptr);

  char name[300];
  int n = GetModuleFileName(h, name, sizeof name);
  EXPECT_EQ(n, int(std::strlen(name)));
  std::string back;
  uint16_t err = 0;
  // The module's name is a DOS path. Converted back it must give the host file it was loaded from.
  ASSERT_TRUE(platform::DosToHostPath(name, platform::NameCodePage::Ansi, back, &err)) << name;
  EXPECT_EQ(back, host);
  // Four bytes hold three characters and the closing zero, and the result counts the three.
  EXPECT_EQ(GetModuleFileName(h, name, 4), 3);
  EXPECT_EQ(std::strlen(name), 3u);

  FreeLibrary(h);
  FreeLibrary(h);
  // Two of the three loads are given back, so the image and its handle must still be there.
  EXPECT_TRUE(ImageLoaded(host));
  EXPECT_EQ(GetModuleHandle("TESTMOD"), h);
  FreeLibrary(h);
  // The exit procedure, then the module's exit list; then the image is gone.
  EXPECT_EQ(g_log, "entry wep exitlist ");
  EXPECT_EQ(GetModuleHandle("TESTMOD"), 0);
  EXPECT_FALSE(ImageLoaded(host));
  // The old handle no longer answers, even though the caller still holds its value.
  EXPECT_EQ(GetProcAddress(h, "ADDTWO"), nullptr);
  FreeLibrary(h);  // stale: nothing happens

  // It loads again, as a new start.
  HINSTANCE again = LoadLibrary("TESTMOD.DLL");
  ASSERT_GE(again, 32);
  // The log was not cleared, so the second "entry " shows that a new load runs the start code
  // again.
  EXPECT_EQ(g_log, "entry wep exitlist entry ");
  FreeLibrary(again);
}

TEST(Libraries, AThrowInAModuleReachesTheCallersCatch) {
  HINSTANCE h = LoadLibrary("TESTMOD.DLL");
  ASSERT_GE(h, 32);
  typedef void (*ThrowToProc)(int16_t*, int16_t);
  auto throwTo = reinterpret_cast<ThrowToProc>(GetProcAddress(h, "THROWTO"));
  ASSERT_NE(throwTo, nullptr);
  CATCHBUF outer, inner;
  int innerResult = -1;
  // The module throws to the outer buffer from inside the inner scope. The throw must pass through
  // the inner scope without stopping, so the assignment to innerResult is never reached and it
  // keeps -1, while the outer scope returns the 9.
  int r = CatchScope(outer, [&] { innerResult = CatchScope(inner, [&] { throwTo(outer, 9); }); });
  EXPECT_EQ(r, 9);
  EXPECT_EQ(innerResult, -1);
  FreeLibrary(h);
}

TEST(Libraries, FailuresAnswerTheOriginalValues) {
  // Neither a text file nor an ELF object without module tables is a module.
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("WINDOWS/SYSTEM/JUNK.DLL"), "not a module"));
  // Expected results: 2 for a missing file or an empty name, 3 for a missing folder, 11 for a file
  // that is no module and 20 for a module whose start was refused. All are below 32, so callers
  // can tell them from handles.
  const struct {
    const char* name;
    HINSTANCE result;
  } cases[] = {
      {"NOSUCH.DLL", 2}, {"C:\\NODIR\\NOSUCH.DLL", 3}, {"C:\\WINDOWS\\NOSUCH.DLL", 2}, {"", 2},
      {"JUNK.DLL", 11},  {"NOTABLES.DLL", 11},         {"FAILINIT.DLL", 20},
  };
  for (const auto& c : cases) EXPECT_EQ(LoadLibrary(c.name), c.result) << c.name;
  EXPECT_EQ(LoadLibrary(nullptr), 2);
  // A refused start leaves nothing loaded.
  EXPECT_EQ(GetModuleHandle("FAILINIT"), 0);
  // A failure must also drop the image it had brought in, or later loads would meet a half-started
  // module.
  EXPECT_FALSE(ImageLoaded(ProgramDir() + "/FAILINIT.DLL"));
  EXPECT_FALSE(ImageLoaded(ProgramDir() + "/NOTABLES.DLL"));
}

// A bare name: the program's directory, the Windows and system directories, the directories
// of the DOS PATH (here one that platform.ini adds, after one that is relative), never the
// current directory.
TEST(Libraries, SearchOrderOfABareName) {
  namespace fs = std::filesystem;
  // TESTMOD.DLL is copied under the new name SYSMOD.DLL, as a module of that name is not already
  // loaded and the copies can be told apart by their paths.
  const fs::path module = fs::path(ProgramDir()) / "TESTMOD.DLL";
  const fs::path cwd = fs::path(testkit::Home()) / "cwd";
  const fs::path onPath = testkit::DriveC("TOOLS");
  fs::create_directories(cwd);
  fs::create_directories(onPath);
  const std::string ini = testkit::Home() + "/platform.ini";
  const std::string before = testkit::ReadHostFile(ini);
  ASSERT_TRUE(
      testkit::WriteHostFile(ini, before + "\n[environment]\nPATH=.;cwd;C:TOOLS;C:\\TOOLS\\\n"));
  platform::ResetForTests();
  const struct {
    fs::path file;
    const char* loadedFrom;  // null: not found
  } cases[] = {
      {testkit::DriveC("WINDOWS/SYSMOD.DLL"), "C:\\WINDOWS\\SYSMOD.DLL"},
      {testkit::DriveC("WINDOWS/SYSTEM/SYSMOD.DLL"), "C:\\WINDOWS\\SYSTEM\\SYSMOD.DLL"},
      {onPath / "SYSMOD.DLL", "C:\\TOOLS\\SYSMOD.DLL"},
      {cwd / "SYSMOD.DLL", nullptr},
  };
  char previous[PATH_MAX];
  ASSERT_NE(getcwd(previous, sizeof previous), nullptr);
  ASSERT_EQ(chdir(cwd.c_str()), 0);
  // The host's current directory and the current directory of drive Z: (25) both point to cwd, so
  // neither may lead the search there. The substr(2) drops the "Z:" from the converted path.
  platform::SetCurrentDrive(25);
  platform::SetCurrentDirectory(25, platform::HostToDosPath(cwd.string()).substr(2));
  // Each copy in turn is the first one the search meets: the ones before it are taken away.
  for (const auto& c : cases) fs::copy_file(module, c.file);
  for (const auto& c : cases) {
    HINSTANCE h = LoadLibrary("sysmod.dll");
    if (!c.loadedFrom) {
      EXPECT_EQ(h, 2) << c.file;
    } else {
      ASSERT_GE(h, 32) << c.file;
      char name[300];
      GetModuleFileName(h, name, sizeof name);
      EXPECT_STREQ(name, c.loadedFrom);
      // Must come before the next round: a module still loaded would be found by its name, with no
      // search at all. Removing the file afterwards uncovers the next place in the order.
      FreeLibrary(h);
    }
    fs::remove(c.file);
  }
  // There is no fixture here, so the current directory and platform.ini are put back by hand for
  // the tests that follow in this process.
  ASSERT_EQ(chdir(previous), 0);
  ASSERT_TRUE(testkit::WriteHostFile(ini, before));
  platform::ResetForTests();
}

TEST(Libraries, APrivateDirectoryIsOursAndClosedToOthers) {
  namespace fs = std::filesystem;
  const fs::path dir = testkit::DriveC("LIBS");
  fs::create_directories(dir);
  // Replaces the whole mode, so the result doesn't hang on the umask. Others may read and enter
  // the folder; that alone does not stop it being private.
  fs::permissions(dir, fs::perms::owner_all | fs::perms::group_read | fs::perms::group_exec |
                           fs::perms::others_read | fs::perms::others_exec);
  EXPECT_TRUE(platform::IsPrivateDirectory("C:\\LIBS"));
  EXPECT_TRUE(platform::IsPrivateDirectory("c:\\libs\\"));
  const struct {
    fs::perms added;
    bool privateAfter;
  } cases[] = {
      {fs::perms::group_write, false}, {fs::perms::others_write, false}, {fs::perms::none, true}};
  // Adds one permission, checks, and takes the write permissions away again. The last row adds
  // nothing, which shows that the folder counts as private again once they are gone.
  for (const auto& c : cases) {
    fs::permissions(dir, c.added, fs::perm_options::add);
    EXPECT_EQ(platform::IsPrivateDirectory("C:\\LIBS"), c.privateAfter);
    fs::permissions(dir, fs::perms::group_write | fs::perms::others_write,
                    fs::perm_options::remove);
  }
  // A directory inside one that others may write could be swapped for theirs.
  const fs::path open = testkit::DriveC("OPEN");
  fs::create_directories(open / "LIBS");
  fs::permissions(open, fs::perms::others_write, fs::perm_options::add);
  EXPECT_FALSE(platform::IsPrivateDirectory("C:\\OPEN\\LIBS"));
  // In a sticky directory users can't rename or delete entries that belong to someone else, so the
  // inner folder can't be swapped even though others may write to the outer one.
  fs::permissions(open, fs::perms::sticky_bit, fs::perm_options::add);
  EXPECT_TRUE(platform::IsPrivateDirectory("C:\\OPEN\\LIBS"));
  fs::permissions(open, fs::perms::others_write, fs::perm_options::remove);

  // A missing folder and an empty name count as not private, so a failed lookup never reads as a
  // yes.
  EXPECT_FALSE(platform::IsPrivateDirectory("C:\\NOWHERE"));
  EXPECT_FALSE(platform::IsPrivateDirectory(""));
  fs::copy_file(fs::path(ProgramDir()) / "TESTMOD.DLL", dir / "A.DLL");
  EXPECT_FALSE(platform::IsPrivateDirectory("C:\\LIBS\\A.DLL"));  // a file is no directory
}

// Two modules contain the same library code, and each must use its own variables, as separate DLLs
// do. If the loader merged their symbols, both BUMP functions would raise one counter.
TEST(Libraries, ModulesKeepTheirOwnCopiesOfAStaticLibrary) {
  HINSTANCE a = LoadLibrary("COUNTA.DLL");
  HINSTANCE b = LoadLibrary("COUNTB.DLL");
  ASSERT_GE(a, 32);
  ASSERT_GE(b, 32);
  ASSERT_NE(a, b);
  auto bumpA = reinterpret_cast<BumpProc>(GetProcAddress(a, "BUMP"));
  auto bumpB = reinterpret_cast<BumpProc>(GetProcAddress(b, "BUMP"));
  ASSERT_TRUE(bumpA && bumpB);
  EXPECT_NE(reinterpret_cast<void*>(bumpA), reinterpret_cast<void*>(bumpB));
  EXPECT_EQ(bumpA(), 1);
  EXPECT_EQ(bumpA(), 2);
  // A has already counted to 2, so a shared counter would give 3 here. The calls go on in turn to
  // show that neither side disturbs the other afterwards.
  EXPECT_EQ(bumpB(), 1);
  EXPECT_EQ(bumpA(), 3);
  EXPECT_EQ(bumpB(), 2);
  FreeLibrary(a);
  FreeLibrary(b);
}

TEST(Libraries, BuiltInModules) {
  HMODULE kernel = GetModuleHandle("KERNEL");
  ASSERT_GE(kernel, 32);
  FARPROC incr = GetProcAddress(kernel, "__AHINCR");
  EXPECT_NE(incr, nullptr);
  // The name in another case and the number 114 must lead to the same address.
  EXPECT_EQ(GetProcAddress(kernel, "__ahincr"), incr);
  EXPECT_EQ(GetProcAddress(kernel, MAKEINTRESOURCE(114)), incr);
  // Loading a built-in module by its file name finds it; freeing it only counts.
  EXPECT_EQ(LoadLibrary("KERNEL.EXE"), kernel);
  FreeLibrary(kernel);
  // There was one load and this is the second free. A built-in module stays even when it is freed
  // more often than it was loaded.
  FreeLibrary(kernel);
  EXPECT_EQ(GetModuleHandle("KERNEL"), kernel);
  for (const char* m : {"GDI", "USER", "MMSYSTEM"}) EXPECT_GE(GetModuleHandle(m), 32) << m;
  EXPECT_EQ(GetModuleHandle("NOSUCH"), 0);  // ("ATM" is the resident outline font manager)
  // A null name gives 0 and not the program's own module.
  EXPECT_EQ(GetModuleHandle(nullptr), 0);
  char name[300];
  GetModuleFileName(kernel, name, sizeof name);
  EXPECT_STREQ(name, "C:\\WINDOWS\\SYSTEM\\KERNEL.EXE");
  // The test program's own module names the program.
  GetModuleFileName(platform_ThisModule(), name, sizeof name);
  std::string host;
  uint16_t err = 0;
  ASSERT_TRUE(platform::DosToHostPath(name, platform::NameCodePage::Ansi, host, &err));
  // The module's DOS name, converted back, must be the program file itself.
  EXPECT_EQ(host, std::filesystem::canonical("/proc/self/exe").string());
  // No module names the running program's file too, as a program asks for its own.
  char own[300];
  EXPECT_EQ(GetModuleFileName(0, own, sizeof own), int(std::strlen(name)));
  EXPECT_STREQ(own, name);
}

TEST(Libraries, ErrorModeAndProcInstances) {
  UINT old = SetErrorMode(SEM_NOOPENFILEERRORBOX);
  // SetErrorMode returns the mode it replaces, so each check sees the value set by the call before
  // it, and the third call puts the starting mode back.
  EXPECT_EQ(SetErrorMode(SEM_FAILCRITICALERRORS), SEM_NOOPENFILEERRORBOX);
  EXPECT_EQ(SetErrorMode(old), SEM_FAILCRITICALERRORS);
  FARPROC p = platform::AsExport(&TESTLOG);
  // The procedure comes back unchanged, so there is nothing to tell apart from the original.
  EXPECT_EQ(MakeProcInstance(p, platform_ThisModule()), p);
  FreeProcInstance(p);
  ___EXPORTEDSTUB();
  EXPECT_EQ(_fheapmin(), 0);
}

// Runs one resource through load, lock, copy, unlock and free. The bytes are copied while the lock
// is held, because the pointer isn't valid after the free. The length comes from SizeofResource,
// so zeros inside the data are kept. FreeResource answers FALSE on success.
std::string ResourceBytes(HINSTANCE module, HRSRC r) {
  HGLOBAL g = LoadResource(module, r);
  if (!g) return "<not loaded>";
  const char* p = static_cast<const char*>(LockResource(g));
  std::string bytes(p ? p : "", p ? SizeofResource(module, r) : 0);
  UnlockResource(g);
  EXPECT_EQ(FreeResource(g), FALSE);
  return bytes;
}

TEST(Resources, ModuleResourcesByNumberAndNameWithExactBytes) {
  HINSTANCE h = LoadLibrary("TESTMOD.DLL");
  ASSERT_GE(h, 32);
  HRSRC data = FindResource(h, MAKEINTRESOURCE(1), RT_RCDATA);
  ASSERT_NE(data, 0);
  // A text name of "#" and digits means the same as the number.
  EXPECT_EQ(FindResource(h, "#1", RT_RCDATA), data);
  EXPECT_EQ(SizeofResource(h, data), 9u);
  // The data starts with a zero byte, so the length 9 is given explicitly; a plain literal would
  // end up as an empty string.
  EXPECT_EQ(ResourceBytes(h, data), std::string("\x00\x01\x02\x03\xFE\xFF"
                                                "odd",
                                                9));
  HRSRC notes = FindResource(h, "notes", "TEXTDATA");
  ASSERT_NE(notes, 0);
  EXPECT_EQ(ResourceBytes(h, notes), "In the module");

  // Each load is a copy of its own.
  HGLOBAL first = LoadResource(h, data);
  HGLOBAL second = LoadResource(h, data);
  ASSERT_TRUE(first && second);
  ASSERT_NE(first, second);
  static_cast<char*>(LockResource(first))[0] = 'X';
  // The write through the first copy must not show in the second, nor in the module's own data.
  EXPECT_EQ(static_cast<char*>(LockResource(second))[0], '\0');
  UnlockResource(first);
  UnlockResource(second);
  FreeResource(first);
  FreeResource(second);

  // AccessResource reads the same bytes from a DOS handle.
  HFILE f = AccessResource(h, data);
  ASSERT_NE(f, HFILE_ERROR);
  char buf[16] = {};
  // Asks for 16 bytes and gets 9: the handle ends where this resource ends and does not run on
  // into whatever follows it.
  EXPECT_EQ(_lread(f, buf, sizeof buf), 9u);
  EXPECT_EQ(std::string(buf, 9), std::string("\x00\x01\x02\x03\xFE\xFF"
                                             "odd",
                                             9));
  _lclose(f);

  // Ids, types and modules that do not exist.
  EXPECT_EQ(FindResource(h, MAKEINTRESOURCE(2), RT_RCDATA), 0);
  EXPECT_EQ(FindResource(h, MAKEINTRESOURCE(1), MAKEINTRESOURCE(200)), 0);
  // The name exists, but under the type TEXTDATA. Type and name have to match together.
  EXPECT_EQ(FindResource(h, "NOTES", RT_RCDATA), 0);
  EXPECT_EQ(FindResource(0, MAKEINTRESOURCE(1), RT_RCDATA), 0);
  EXPECT_EQ(LoadResource(h, 0), 0);
  EXPECT_EQ(SizeofResource(h, 0x7777), 0u);
  EXPECT_EQ(AccessResource(h, 0), HFILE_ERROR);

  // A resource handle goes stale with its module.
  FreeLibrary(h);
  // The single load was given back, so the old resource handle must be refused and must not read
  // from memory that is no longer mapped.
  EXPECT_EQ(SizeofResource(h, data), 0u);
  EXPECT_EQ(LoadResource(h, data), 0);
}

TEST(Resources, TheProgramsOwnTableByNumericAndNamedTypes) {
  HINSTANCE self = platform_ThisModule();
  // Here both the type and the name are numbers, and below both are text. The program's own table
  // has to serve either form.
  HRSRC r = FindResource(self, MAKEINTRESOURCE(1000), MAKEINTRESOURCE(1000));
  ASSERT_NE(r, 0);
  EXPECT_EQ(ResourceBytes(self, r), std::string("\xDE\xAD\xBE\xEF\x00", 5));
  r = FindResource(self, "DefaultPalette", "palette");
  ASSERT_NE(r, 0);
  EXPECT_EQ(SizeofResource(self, r), 8u);
}

}  // namespace

namespace {

// WinExec does not wait for the program to finish, so its effects are polled for, up to 500 times
// 10 milliseconds or about five seconds.
bool AppearsSoon(const std::filesystem::path& p) {
  for (int i = 0; i < 500; ++i) {
    if (std::filesystem::exists(p)) return true;
    usleep(10000);
  }
  return false;
}

TEST(WinExec, StartsAProgramWithAnArgumentVectorAndNoShell) {
  namespace fs = std::filesystem;
  const fs::path dir = fs::path(testkit::Home()) / "exec";
  fs::create_directories(dir);
  // Quotes keep blanks; shell syntax reaches the program as plain text.
  std::string line = "Z:\\usr\\bin\\touch \"" + (dir / "with blank").string() + "\" " +
                     (dir / "a;touch").string() + " " + (dir / "b$(x)").string() + " \"" +
                     (dir / "say \"\"hi\"\"").string() + "\"";
  // Results above 31 mean the program started. A doubled quote inside a quoted argument stands for
  // one quote character, so the last file is named say "hi".
  EXPECT_GT(WinExec(line.c_str(), 5), 31u);
  EXPECT_TRUE(AppearsSoon(dir / "with blank"));
  EXPECT_TRUE(AppearsSoon(dir / "a;touch"));
  EXPECT_TRUE(AppearsSoon(dir / "b$(x)"));
  EXPECT_TRUE(AppearsSoon(dir / "say \"hi\""));
  // The last argument's file has been seen by now, so touch has worked through the ones before it
  // and these checks aren't too early. A file called "with" would mean the quoted name was split
  // at its blank.
  EXPECT_FALSE(fs::exists(dir / "touch"));
  EXPECT_FALSE(fs::exists(dir / "with"));
}

TEST(WinExec, FailuresBelow32) {
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("WINDOWS/NOTEXEC.EXE"), "plain text"));
  EXPECT_EQ(WinExec("NOSUCHPROGRAM.EXE", 5), 2u);
  EXPECT_EQ(WinExec("C:\\NODIR\\X.EXE", 5), 3u);
  // The file exists but can't be run. That has to come back as the result of the call and not get
  // lost in a started process. The text after the blank is the argument and not part of the file
  // name.
  EXPECT_EQ(WinExec("NOTEXEC.EXE arg", 5), 11u);  // found in the Windows directory
  EXPECT_EQ(WinExec("", 5), 2u);
  EXPECT_EQ(WinExec(nullptr, 5), 2u);
}

}  // namespace
