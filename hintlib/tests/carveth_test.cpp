// CARVETH as Inkstra uses it: the module found by its bare name in the program's
// directory, its two procedures, its texts within their limits and forms, the
// texts as the hint loader splits them, and the build tool's listing of them and
// its check of the templates' hint ids.
#include <gtest/gtest.h>
#include <unistd.h>

#include <climits>
#include <filesystem>
#include <string>

#include "buildpaths/testpaths.h"
#include "chrome/hintmanager.h"
#include "foundation/format.h"
#include "foundation/libbinding.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

namespace {

constexpr uint16_t kFirstId = 29952, kLastId = 32638;

std::string BinDirectory() {
  char self[PATH_MAX] = {};
  const ssize_t n = readlink("/proc/self/exe", self, sizeof self - 1);
  const std::string path(self, n > 0 ? size_t(n) : 0);
  return path.substr(0, path.rfind('/'));
}

class CarvethTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // As the hint loader loads it: by its bare name, without the critical-error box.
    const UINT mode = SetErrorMode(0x8000);
    m_library = LoadLibrary("CARVETH.DLL");
    SetErrorMode(mode);
    ASSERT_GE(m_library, 32);
  }
  void TearDown() override {
    if (m_library >= 32) FreeLibrary(m_library);
  }
  std::string Text(uint16_t id) const {
    char buffer[256] = "";
    const int n = LoadString(m_library, id, buffer, sizeof buffer);
    return std::string(buffer, size_t(n > 0 ? n : 0));
  }

  HINSTANCE m_library = 0;
};

TEST_F(CarvethTest, TheLibraryAnswersItsProceduresByOrdinal) {
  // Its entry procedure answered 1, or the load would have failed; the exit procedure
  // answers 1 whenever it is called, and the run time's stub is there.
  using ExitProc = int16_t (*)(int16_t);
  auto wep = reinterpret_cast<ExitProc>(GetProcAddress(m_library, MAKEINTRESOURCE(1)));
  ASSERT_TRUE(wep);
  EXPECT_EQ(wep(0), 1);
  EXPECT_EQ(wep(1), 1);
  EXPECT_EQ(reinterpret_cast<void*>(GetProcAddress(m_library, "WEP")),
            reinterpret_cast<void*>(wep));
  EXPECT_TRUE(GetProcAddress(m_library, MAKEINTRESOURCE(2)));
  EXPECT_FALSE(GetProcAddress(m_library, MAKEINTRESOURCE(3)));
  // A second load is the same module.
  HINSTANCE again = LoadLibrary("CARVETH.DLL");
  EXPECT_EQ(again, m_library);
  FreeLibrary(again);
}

TEST(CarvethLoadTest, AMissingOrDamagedLibraryFailsTheLoad) {
  testkit::FreshHome();
  const UINT mode = SetErrorMode(0x8000);
  EXPECT_LT(foundation::LoadLibraryFromDirectory("C:\\NOWHERE", "CARVETH.DLL"), 32);
  // Bytes that are no module, under the library's name.
  std::filesystem::create_directories(testkit::DriveC("BAD"));
  ASSERT_TRUE(testkit::WriteHostFile(testkit::DriveC("BAD/CARVETH.DLL"), "MZ not a library"));
  EXPECT_LT(foundation::LoadLibraryFromDirectory("C:\\BAD", "CARVETH.DLL"), 32);
  HINSTANCE found =
      foundation::LoadLibraryFromDirectory(foundation::ProgramDirectory(), "CARVETH.DLL");
  EXPECT_GE(found, 32);
  if (found >= 32) FreeLibrary(found);
  SetErrorMode(mode);
}

TEST_F(CarvethTest, ItHoldsItsTextsInTheirRangeWithinTheirLimits) {
  int count = 0, tilde = 0, caret = 0, semicolon = 0, plain = 0;
  size_t longest = 0;
  for (uint32_t id = 0; id <= 0xFFFF; ++id) {
    const std::string text = Text(uint16_t(id));
    if (text.empty()) continue;
    SCOPED_TRACE(id);
    EXPECT_GE(id, kFirstId);
    EXPECT_LE(id, kLastId);
    EXPECT_TRUE(chrome::IsHintLibraryId(uint16_t(id)));
    ++count;
    longest = std::max(longest, text.size());
    for (unsigned char c : text) EXPECT_GE(c, 0x20);
    const size_t mark = text.find_first_of("~^");
    if (mark != std::string::npos)
      ++(text[mark] == '~' ? tilde : caret);
    else if (text.find(';') != std::string::npos)
      ++semicolon;
    else
      ++plain;
  }
  EXPECT_EQ(count, 1540);
  EXPECT_EQ(longest, 107u);
  EXPECT_EQ(tilde, 350);
  EXPECT_EQ(caret, 35);
  EXPECT_EQ(semicolon, 32);
  EXPECT_EQ(plain, 1123);
  int blocks = 0;
  for (uint16_t block = 1; block <= 4096; ++block)
    blocks += FindResource(m_library, MAKEINTRESOURCE(block), RT_STRING) != 0;
  EXPECT_EQ(blocks, 117);
  // A caller's buffer takes what fits, terminated.
  char small[8];
  std::fill(std::begin(small), std::end(small), 'x');
  EXPECT_EQ(LoadString(m_library, 29954, small, sizeof small), 7);
  EXPECT_STREQ(small, "New doc");
  EXPECT_EQ(LoadString(m_library, 29958, small, sizeof small), 0);
  EXPECT_STREQ(small, "");
}

TEST_F(CarvethTest, TheTextsThatOthersNameStandAsWritten) {
  const std::pair<uint16_t, const char*> texts[] = {
      {29952, "Use Inkstra 4.1 to create precision illustrations."},
      {29953, "Choose a command from this menu."},
      {29954, "New document~Create a new document."},
      {29955, "Open document~Open an existing document."},
      {29994, "Select All~Select all symbols."},
      {30208, "Style ribbon;Set fills and styles for interiors and lines."},
      {30909, "Add Layer^Add a layer to the current page."},
      {30974, "Select all~Select all points."},
      {31777, "Drag to block select."},
      {32052, "Rotation^Change the rotation preferences."},
      {32063, "Inkstra"},
      {32513,
       "Select to keep the ClipArt Manager open; Deselect to close the ClipArt Manager after "
       "inserting media."},
      {32600, "Enter a name for the subject."},
  };
  for (const auto& [id, text] : texts) EXPECT_EQ(Text(id), text) << id;
}

// The hint loader over the library in the program's directory.
class CarvethHintsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    m_main = CreateWindow("STATIC", "Inkstra", WS_OVERLAPPED | WS_VISIBLE, 0, 0, 300, 80, 0, 0, 0,
                          nullptr);
    m_title = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 0, 100, 16, m_main, HMENU(100),
                           0, nullptr);
    m_text = CreateWindow("STATIC", "", WS_CHILD | WS_VISIBLE, 0, 20, 290, 16, m_main, HMENU(101),
                          0, nullptr);
    chrome::HintManagerSetup setup;
    setup.mainWindow = m_main;
    setup.instance = platform_ThisModule();
    m_manager.InitHintManager(setup);
    ASSERT_EQ(m_manager.AttachHintLine(m_title, m_text, chrome::HINTLINE_BAR), 1);
    ASSERT_TRUE(m_manager.HintLibrary());
  }
  void TearDown() override {
    m_manager.Shutdown();
    DestroyWindow(m_main);
    testkit::PumpMessages();
    UnregisterClass(chrome::kFloatingHintClass, platform_ThisModule());
  }
  static std::string TextOf(HWND h) {
    char text[300] = "";
    GetWindowText(h, text, sizeof text);
    return text;
  }

  HWND m_main = 0, m_title = 0, m_text = 0;
  chrome::CHintManager m_manager;
};

TEST_F(CarvethHintsTest, EachFormGivesItsTitleAndHint) {
  struct Case {
    uint16_t id;
    const char* title;
    const char* hint;
    bool titled;  // a floating tip's title
    bool right;   // placed right of the control
  };
  const Case cases[] = {
      {29954, "New document", "Create a new document.", true, false},
      {32052, "Rotation", "Change the rotation preferences.", true, true},
      {30208, "Style ribbon", "Set fills and styles for interiors and lines.", false, false},
      {29953, "Inkstra", "Choose a command from this menu.", false, false},
      {32513, "Select to keep the ClipArt Manager open",
       " Deselect to close the ClipArt Manager after inserting media.", false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    m_manager.SetHintId(c.id);
    EXPECT_EQ(m_manager.Title(), c.title);
    EXPECT_EQ(m_manager.Body(), c.hint);
    EXPECT_EQ(TextOf(m_title), c.title);
    EXPECT_EQ(TextOf(m_text), c.hint);
    EXPECT_EQ((m_manager.TipState() & chrome::TIP_TITLED) != 0, c.titled);
    EXPECT_EQ(m_manager.PlacesTipRight(), c.right);
  }
  // An id without a text shows no hint: the hint line keeps what it showed.
  m_manager.SetHintId(29958);
  EXPECT_EQ(m_manager.RawText(), "");
  EXPECT_EQ(TextOf(m_text), " Deselect to close the ClipArt Manager after inserting media.");
}

// A hint whose id lies outside the library's is the program's own string; within the
// library's ids the program's strings are never taken for hints.
TEST_F(CarvethHintsTest, HintsOutsideTheLibrarysIdsAreTheProgramsOwn) {
  const HINSTANCE previous = foundation::GetMessageModule();
  foundation::SetMessageModule(platform_ThisModule());
  m_manager.SetHintId(10213);
  EXPECT_EQ(m_manager.RawText(), "Select object to be embedded.");
  EXPECT_EQ(TextOf(m_text), "Select object to be embedded.");
  EXPECT_EQ(TextOf(m_title), "Inkstra");
  m_manager.SetHintId(29958);
  EXPECT_EQ(m_manager.RawText(), "");
  EXPECT_EQ(TextOf(m_text), "Select object to be embedded.");
  foundation::SetMessageModule(previous);
}

// The build tool's listing of the library's strings and its check of the templates.
std::string RunRescomp(const std::vector<std::string>& args, int* status) {
  std::vector<std::string> command{BinDirectory() + "/rescomp"};
  command.insert(command.end(), args.begin(), args.end());
  std::string output;
  *status = testkit::RunTool(command, output);
  return output;
}

TEST(CarvethListingTest, TheListingCountsTheFormsOfTheTexts) {
  int status = -1;
  const std::string out =
      RunRescomp({"--list-strings", INKSTRA_SOURCE_DIR + "/hintlib/resources/CARVETH.rc"}, &status);
  EXPECT_EQ(status, 0);
  EXPECT_NE(out.find("\n29954 tilde 35\n"), std::string::npos);
  EXPECT_NE(out.find("\n32052 caret 41\n"), std::string::npos);
  EXPECT_NE(out.find("\n32513 semicolon 101\n"), std::string::npos);
  EXPECT_EQ(out.find("\n29958 "), std::string::npos);
  EXPECT_NE(out.find("\n1540 strings in 117 blocks: 350 tilde, 35 caret, 32 semicolon, 1123 "
                     "plain; longest 107\n"),
            std::string::npos);
  // Lengths are those of the stored Windows-1252 bytes: "B\xE9zier" is six.
  EXPECT_NE(out.find("\n30520 tilde 46\n"), std::string::npos);
}

TEST(CarvethListingTest, TheTemplatesHintIdsHaveTheirTexts) {
  int status = -1;
  std::string out =
      RunRescomp({"--check-hints", INKSTRA_SOURCE_DIR + "/hintlib/resources/CARVETH.rc", "-I",
                  INKSTRA_SOURCE_DIR, INKSTRA_SOURCE_DIR + "/app/resources/INKSTRA.rc",
                  INKSTRA_SOURCE_DIR + "/dialoglib/resources/QUILMAR.rc"},
                 &status);
  EXPECT_EQ(status, 0) << out;
  EXPECT_NE(out.find("have their texts in CARVETH.rc"), std::string::npos) << out;
  // A template item with a hint id the library has no text for fails the check, named.
  out = RunRescomp({"--check-hints", INKSTRA_SOURCE_DIR + "/hintlib/resources/CARVETH.rc",
                    INKSTRA_TEST_DATA + "/hintlib/missinghint.rc"},
                   &status);
  EXPECT_EQ(status, 1);
  EXPECT_NE(out.find("missinghint.rc: template 77, item 2 (id 12): hint 29958 has no text in "
                     "CARVETH.rc"),
            std::string::npos)
      << out;
  EXPECT_NE(out.find("missinghint.rc: template 77, item 4 (id 14): hint 10201 lies outside the "
                     "ids of CARVETH.rc and has no text among the script's own strings"),
            std::string::npos)
      << out;
  EXPECT_EQ(out.find("(id 11)"), std::string::npos) << out;
  EXPECT_EQ(out.find("(id 13)"), std::string::npos) << out;
}

}  // namespace
