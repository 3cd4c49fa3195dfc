// The bindings of the translator library, the translator modules, the filter library and
// the graphics filters: loaded on first use, from where the settings allow, and silent
// when a component is missing.
#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <string>

#include "foundation/libbinding.h"
#include "platform/display.h"
#include "platform/platform.h"
#include "platform/testkit/testkit.h"
#include "translate/helperdll.h"
#include "translate/translatorlibrary.h"
#include "translate/translatormodules.h"

namespace translate {
namespace {

namespace fs = std::filesystem;

// Gives the tests their common start and the helpers that install module copies, point the
// settings at a directory and tell which file a module came from. The message box count is taken
// before each test, so silence is checked as a difference and not as an absolute number.
class Bindings : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    m_boxes = platform::MessageBoxCount();
  }
  // The helper settings are shared by the whole process, and one test here replaces them. Setting
  // them again after every test keeps the others independent of the order they run in.
  void TearDown() override {
    foundation::SetHelperDllProfileKey("onx.ini", "Inkstra 4.1", "Help", "Libraries");
  }
  // A copy of a module built beside the tests, under drive C.
  static void Place(const char* built, const std::string& relative) {
    // The relative path uses forward slashes below drive C: "LIBS/VD.KMX" is the file that the
    // bindings report as C:\LIBS\VD.KMX.
    const fs::path target = testkit::DriveC(relative);
    fs::create_directories(target.parent_path());
    // The source is looked up beside the running test executable, so the working directory does
    // not matter. An existing target is overwritten.
    fs::copy_file(fs::canonical("/proc/self/exe").parent_path() / built, target,
                  fs::copy_options::overwrite_existing);
  }
  static void SetLibraries(const char* dir) {
    // The section and key must be those that TearDown sets, because the bindings look up the
    // directory through them.
    ASSERT_TRUE(WritePrivateProfileString("Inkstra 4.1", "Libraries", dir, "onx.ini"));
  }
  static std::string FileOf(HINSTANCE module) {
    char name[260] = "";
    GetModuleFileName(module, name, sizeof name);
    return name;
  }
  int m_boxes = 0;
};

TEST_F(Bindings, TheFirstCallLoadsAndLaterEntriesUseTheSameLibrary) {
  CTranslatorLibraryBinding binding;
  EXPECT_FALSE(binding.IsLoaded());
  const uint16_t t = OpenTranslation(KMMODE_EXPORT, "C:\\X.TXT", &binding);
  ASSERT_NE(t, 0);
  // Kept to show that the later calls, including one through a different entry, do not load the
  // library again.
  const HINSTANCE loaded = binding.m_module;
  EXPECT_NE(binding.entries[0], nullptr);
  int filled = 0;
  // Slots are filled one by one as their functions are first called. Slot 0 is set and the total
  // is 1, so opening a translation filled that slot and no other.
  for (FARPROC e : binding.entries) filled += e != nullptr;
  EXPECT_EQ(filled, 1);  // only the entry called
  EXPECT_EQ(CloseTranslation(t, &binding), 1);
  EXPECT_EQ(binding.m_module, loaded);
  // The matrix starts as zeros, so the 1.0 read below can only come from the library.
  KmMatrix m{};
  EXPECT_EQ(MatrixIdentity(&m, &binding), 1);
  EXPECT_EQ(m.m[0], 1.0);
  EXPECT_EQ(binding.m_module, loaded);
  // No libraries directory is set in this test, and the library is expected in the program's own
  // directory.
  EXPECT_EQ(FileOf(loaded),
            foundation::PathInDirectory(foundation::ProgramDirectory(), "KELMORA.DLL"));
  EXPECT_EQ(ReleaseTranslatorLibrary(&binding), 0);
  EXPECT_TRUE(binding.IsLoaded());  // released only at exit
  // Unlike the release call above, this one does unload and clears the slots, as the next check
  // shows.
  foundation::FreeBoundLibrary(&binding);
  EXPECT_EQ(binding.entries[0], nullptr);
}

TEST_F(Bindings, AMissingLibraryAnswersZeroQuietlyAndIsLookedForAgain) {
  CTranslatorLibraryBinding binding("NOKM.DLL");
  KmMatrix m{};
  // The buffer and the number pairs start with known contents, so the checks further down can show
  // that calls without a library leave their output arguments alone.
  char buffer[128] = "unchanged";
  double pairs[2] = {1, 2};
  EXPECT_EQ(OpenTranslation(KMMODE_EXPORT, "C:\\X.TXT", &binding), 0);
  EXPECT_EQ(CloseTranslation(1, &binding), 0);
  EXPECT_EQ(SetTranslatorSettingsLocation("a", "b", "c", "d", &binding), 0);
  EXPECT_EQ(SetTranslatorMessageHook(nullptr, &binding), 0);
  EXPECT_EQ(SetTranslatorProgress(50, 10, nullptr, &binding), 0);
  EXPECT_EQ(GetTranslatorHelpDirectory(buffer, sizeof buffer, &binding), 0);
  EXPECT_EQ(ShowTranslatorErrorBox(0, "x", 500, 16, "y", &binding), 0);
  EXPECT_EQ(GetTranslatorProgressFunction(&binding), nullptr);
  EXPECT_EQ(InitImportAttributes(nullptr, &binding), 0);
  EXPECT_EQ(MatrixIdentity(&m, &binding), 0);
  EXPECT_EQ(MatrixRotate(&m, 90, 0, 0, &binding), 0);
  EXPECT_EQ(MatrixScale(&m, 2, 2, 0, 0, &binding), 0);
  EXPECT_EQ(MatrixTranslate(&m, 1, 1, &binding), 0);
  EXPECT_EQ(MatrixTransformPoints(&m, pairs, 1, &binding), 0);
  EXPECT_EQ(MatrixTransformVectors(&m, pairs, 1, &binding), 0);
  EXPECT_EQ(MatrixComposeElementTransform(&m, nullptr, &binding), 0);
  EXPECT_EQ(ConvertTranslatorString(buffer, "x", 1, &binding), 0);
  EXPECT_EQ(GetVectorNodeCount(1, &binding), 0);
  EXPECT_EQ(EnumVectorNodes(1, 0, nullptr, nullptr, &binding), 0);
  EXPECT_EQ(IncludeImportFile(1, "x", &binding), 0);
  EXPECT_EQ(PrepareFontRequest(1, buffer, &binding), 0);
  // Here the failure answer is -1, not 0 as for the other numeric calls in this test.
  EXPECT_EQ(PickBestFont(buffer, buffer, 1, 1, &binding), -1);
  EXPECT_STREQ(buffer, "unchanged");
  EXPECT_EQ(pairs[0], 1.0);
  CVirtualVectorBinding vectors("NOKM.DLL");
  EXPECT_EQ(NewVirtualVector(16, 0, 0, &vectors), 0);
  EXPECT_EQ(AddVectorNode(1, pairs, &vectors), 0);
  EXPECT_EQ(FreeVirtualVector(1, &vectors), 0);
  CTranslatorModuleBinding module("NOSUCH.KMX");
  uint8_t record[kFormatRecordBytes] = {};
  uint16_t job = 0;
  KmxJobEntry entry = nullptr;
  EXPECT_EQ(GetModuleFormatCount(&module), 0);
  EXPECT_EQ(GetModuleFormat(0, record, &module), 0);
  EXPECT_EQ(BeginModuleTranslation(0, &job, &entry, 0, 1, 0, 0, 0, &module), 0);
  EXPECT_EQ(FinishModuleTranslation(0, 1, &module), 0);
  EXPECT_EQ(ModuleOptions(record, KMXOPT_SIZE, nullptr, &module), 0);
  CFilterLibraryBinding filters("NOFILTER.DLL");
  uint8_t info[kFilterInfoBytes];
  // Filled with non-zero bytes, because a record that was already zero could not show that the
  // call clears it.
  std::memset(info, 0xEE, sizeof info);
  EXPECT_EQ(SetFilterLogCallback("C:\\", nullptr, &filters), 0);
  EXPECT_EQ(FindFirstFilter(info, 0, &filters), 0);
  EXPECT_EQ(info[0], 0);  // zero-filled before the call
  EXPECT_EQ(FindNextFilter(info, 0, &filters), 0);
  EXPECT_EQ(GetFilterMessageFormat(1, buffer, &filters), 0);
  CGraphicsFilterBinding filter("NOSUCH.FLT");
  EXPECT_EQ(CreateFilterSetup(0, 0, 0, nullptr, nullptr, &filter), 0);
  EXPECT_EQ(EditFilterSetup(1, 0, 0, 0, &filter), 0);
  EXPECT_EQ(DestroyFilterSetup(1, &filter), 0);
  EXPECT_EQ(FilterImportFile(0, 0, "", "", "C:\\A.CGM", nullptr, &filter), 0);
  EXPECT_EQ(platform::MessageBoxCount(), m_boxes);  // not one box

  // Installed later, it is found at the next call.
  Place("KELMORA.DLL", "LIBS/NOKM.DLL");
  // The same binding object that failed in all the calls above is used again. It succeeds now, so
  // an earlier failure is not remembered. The file is a copy of the real library under the name
  // that was missing.
  SetLibraries("C:\\LIBS");
  EXPECT_EQ(MatrixIdentity(&m, &binding), 1);
  EXPECT_EQ(FileOf(binding.m_module), "C:\\LIBS\\NOKM.DLL");
  foundation::FreeBoundLibrary(&binding);
}

TEST_F(Bindings, ModulesComeFromTheConfiguredDirectoryAndNeverFromThePath) {
  Place("VECDUMP.KMX", "LIBS/VD.KMX");
  Place("VECDUMP.KMX", "WINDOWS/VD.KMX");  // the Windows directory is on the program's PATH
  Place("VECDUMP.KMX", "WINDOWS/PATHONLY.KMX");
  SetLibraries("C:\\LIBS");
  {
    // The directory in the name does not exist here, so the load can only succeed if that part is
    // dropped and VD.KMX is searched for in the configured directory.
    CTranslatorModuleBinding module("C:\\ELSEWHERE\\VD.KMX");  // only the name is looked for
    EXPECT_EQ(GetModuleFormatCount(&module), 3);
    // Every copy is the same module and reports 3 formats, so the count cannot tell them apart;
    // the file name can.
    EXPECT_EQ(FileOf(module.m_module), "C:\\LIBS\\VD.KMX");
  }
  CTranslatorModuleBinding onPath("PATHONLY.KMX");
  // The file exists in the Windows directory but not in the configured one, so 0 shows that the
  // search did not go on to the PATH.
  EXPECT_EQ(GetModuleFormatCount(&onPath), 0);
  // A directory that others may write is passed over for the program's own.
  fs::permissions(testkit::DriveC("LIBS"), fs::perms::others_write, fs::perm_options::add);
  // The module now exists under the same name in both the configured directory and the program's
  // own. Finding it would succeed either way, so the path checked below is what shows which
  // directory was chosen.
  Place("VECDUMP.KMX", "LIBS/VECDUMP.KMX");
  CTranslatorModuleBinding open("VECDUMP.KMX");
  EXPECT_EQ(GetModuleFormatCount(&open), 3);
  EXPECT_EQ(FileOf(open.m_module),
            foundation::PathInDirectory(foundation::ProgramDirectory(), "VECDUMP.KMX"));
}

TEST_F(Bindings, RebindingASecondModuleFreesTheFirstAndClearsEverySlot) {
  Place("VECDUMP.KMX", "LIBS/FIRST.KMX");
  Place("VECDUMP.KMX", "LIBS/SECOND.KMX");
  SetLibraries("C:\\LIBS");
  // Starts without a module name; RebindLibrary supplies it.
  CTranslatorModuleBinding module;
  ASSERT_TRUE(foundation::RebindLibrary("FIRST.KMX", &module));
  uint8_t record[kFormatRecordBytes] = {};
  // These three calls fill slots of the first module, so that the check after rebinding has
  // something to find cleared. A slot left over would point into a library that is no longer
  // loaded.
  EXPECT_EQ(GetModuleFormatCount(&module), 3);
  EXPECT_EQ(GetModuleFormat(0, record, &module), 1);
  EXPECT_EQ(ModuleOptions(record, KMXOPT_SIZE, nullptr, &module), 16);
  const HINSTANCE first = module.m_module;
  ASSERT_TRUE(foundation::RebindLibrary("SECOND.KMX", &module));
  for (FARPROC e : module.entries) EXPECT_EQ(e, nullptr);
  EXPECT_EQ(FileOf(module.m_module), "C:\\LIBS\\SECOND.KMX");
  EXPECT_NE(FileOf(first), "C:\\LIBS\\FIRST.KMX");  // freed
  // The cleared slot is looked up again, this time in the second module.
  EXPECT_EQ(GetModuleFormatCount(&module), 3);
}

TEST_F(Bindings, HelperSettingsReachTheTranslationSettingsAndEveryBinding) {
  CTranslationSettings settings;
  // One call has to reach two places: the structure passed in and the process-wide helper
  // settings. Both are checked.
  InitHelperDllSettings("mine.ini", "Mine", "HelpDir", "LibDir", settings);
  EXPECT_EQ(settings.profileFile, "mine.ini");
  EXPECT_EQ(settings.section, "Mine");
  EXPECT_EQ(settings.helpKey, "HelpDir");
  EXPECT_EQ(settings.librariesKey, "LibDir");
  const foundation::HelperDllSettings& helper = foundation::GetHelperDllSettings();
  EXPECT_EQ(helper.profileFile, "mine.ini");
  EXPECT_EQ(helper.librariesKey, "LibDir");
  Place("VECDUMP.KMX", "MINE/ONLYHERE.KMX");
  ASSERT_TRUE(WritePrivateProfileString("Mine", "LibDir", "C:\\MINE", "mine.ini"));
  // The binding is given only a file name. It finds the module by following the shared settings:
  // file mine.ini, section Mine, key LibDir, which gives C:\MINE, the only place where this copy
  // was put.
  CTranslatorModuleBinding module("ONLYHERE.KMX");
  EXPECT_EQ(GetModuleFormatCount(&module), 3);
}

TEST_F(Bindings, FilterInfoRecordsAreReadWithinTheirFields) {
  uint8_t info[kFilterInfoBytes] = {};
  // The text fills all 51 bytes of its field, so the reader must stop at the field's width and not
  // look for a terminator.
  std::memset(info + FIR_DESCRIPTION, 'D', 51);  // no terminator in the field
  // Four bytes are the three letters and their terminator; in the same way the 11 bytes below are
  // a name of ten characters and its terminator.
  std::memcpy(info + FIR_EXTENSION, "CGM", 4);
  std::memcpy(info + FIR_FILE, "EMCGM9.FLT", 11);
  // Both flags share one byte, so each accessor has to pick out its own bit.
  info[FIR_FLAGS] = FIRFLAG_EXPORTS | FIRFLAG_SETUP_DIALOG;
  const FilterInfoRecord r = ReadFilterInfoRecord(info);
  EXPECT_EQ(r.description, std::string(51, 'D'));
  EXPECT_EQ(r.extension, "CGM");
  EXPECT_EQ(r.fileName, "EMCGM9.FLT");
  EXPECT_TRUE(r.Exports());
  EXPECT_TRUE(r.HasSetupDialog());
}

}  // namespace
}  // namespace translate
