// The file dialogs' Delete of one file: the checks, the question and its answers.
#include "dialogs/filedelete.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/filelib.h"
#include "foundation/format.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "nativefile/drawingfile.h"
#include "nativefile/profiledocument.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "win/dos.h"

namespace dialogs {
namespace {

std::vector<std::string> g_shown;
// One answer for every question until a test changes it. SetUp doesn't reset it, so a test that
// does so puts IDYES back at its end.
int16_t g_answer = IDYES;

// Joins the help number to the text, so one string comparison checks both, as in "This file is
// read-only. #20024".
int16_t Answer(const char* text, int16_t help, uint16_t, HWND) {
  g_shown.push_back(std::string(text) + " #" + std::to_string(help));
  return g_answer;
}

class FileDeleteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    foundation::SetMessageModule(platform_ThisModule());
    g_shown.clear();
    foundation::CreateTaskRegistry(m_registry);
    nativefile::RegisterDefaultFileHandlers();
    // The test owns its profile and hands it to DeleteFileConfirmed, so the confirm setting read
    // there is the one written here.
    nativefile::CreateDefaultProfileDocument(
        (nativefile::ProfileDirectory() + "DELETE.PRO").c_str(), m_profile);
    foundation::Upcalls calls;
    calls.messageBox = &Answer;
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
  }
  void TearDown() override {
    m_upcalls.reset();
    foundation::SetMessageModule(0);
    foundation::DestroyTaskRegistry(m_registry);
  }
  // Creates the file in the root of drive C: and returns its DOS name, the form that
  // DeleteFileConfirmed takes and the messages quote.
  static std::string Made(const char* name) {
    testkit::WriteHostFile(testkit::DriveC(name), "x");
    return std::string("C:\\") + name;
  }
  static bool Exists(const std::string& dos) { return foundation::FileExists(dos.c_str()) != 0; }
  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
  std::unique_ptr<foundation::TaskRegistry> m_registry;
  nativefile::CProfileDocument m_profile;
};

TEST_F(FileDeleteTest, TheAnswersDecideWhetherTheFileGoesAndWhetherDeletingGoesOn) {
  // The result tells a caller with more files whether to go on: Yes and No give 1, only Cancel
  // gives 0. Whether this file was deleted has to be checked on the disk.
  const struct {
    int16_t answer;
    int16_t result;
    bool kept;
  } cases[] = {{IDYES, 1, false}, {IDNO, 1, true}, {IDCANCEL, 0, true}};
  for (const auto& c : cases) {
    // Made anew for each case, since Yes deletes it.
    const std::string file = Made("A.IK4");
    g_shown.clear();
    g_answer = c.answer;
    EXPECT_EQ(DeleteFileConfirmed(file, 0, m_profile), c.result) << c.answer;
    EXPECT_EQ(Exists(file), c.kept) << c.answer;
    // Only the question: neither No nor Cancel is a failure.
    EXPECT_EQ(g_shown,
              std::vector<std::string>{"Are you sure that you want to delete C:\\A.IK4? #20001"})
        << c.answer;
  }
  g_answer = IDYES;
}

TEST_F(FileDeleteTest, WithoutTheQuestionTheFileGoesAtOnce) {
  ASSERT_TRUE(
      nativefile::WriteSettingValue(kConfirmDeleteSection, kConfirmDeleteKey, 0, m_profile));
  const std::string file = Made("B.IK4");
  // A question asked in spite of the setting would now be answered with Cancel, which keeps the
  // file and returns 0, so all three checks below would fail.
  g_answer = IDCANCEL;
  EXPECT_EQ(DeleteFileConfirmed(file, 0, m_profile), 1);
  EXPECT_FALSE(Exists(file));
  EXPECT_TRUE(g_shown.empty());
  g_answer = IDYES;
}

TEST_F(FileDeleteTest, BadNamesReadOnlyAndMissingFilesAreToldAndKept) {
  const std::string readOnly = Made("RO.IK4");
  ASSERT_TRUE(foundation::SetFileAttributesByName(readOnly.c_str(), _A_RDONLY));
  // Each failure gives its reason first and then the general message. Bad names and the read-only
  // attribute are found before the question; a missing file is noticed only after the user has
  // said Yes. The first name is too long in its base, with 13 characters, the second in its
  // extension, with four.
  const struct {
    std::string name;
    std::vector<std::string> shown;
  } cases[] = {
      {"C:\\ABCDEFGHIJKLM.IK4",
       {"Invalid filename C:\\ABCDEFGHIJKLM.IK4 #20018",
        "Could not delete C:\\ABCDEFGHIJKLM.IK4. #20012"}},
      {"C:\\A.LONG", {"Invalid filename C:\\A.LONG #20018", "Could not delete C:\\A.LONG. #20012"}},
      {readOnly, {"This file is read-only. #20024", "Could not delete C:\\RO.IK4. #20012"}},
      {"C:\\GONE.IK4",
       {"Are you sure that you want to delete C:\\GONE.IK4? #20001",
        "Could not delete C:\\GONE.IK4. #20012"}},
  };
  for (const auto& c : cases) {
    g_shown.clear();
    // A failure still returns 1: it is told, but it doesn't stop the deletion of further files.
    EXPECT_EQ(DeleteFileConfirmed(c.name, 0, m_profile), 1) << c.name;
    EXPECT_EQ(g_shown, c.shown) << c.name;
  }
  EXPECT_TRUE(Exists(readOnly));
  // Takes the attribute off again so that no read-only file is left behind in the test's home.
  ASSERT_TRUE(foundation::SetFileAttributesByName(readOnly.c_str(), 0));
}

}  // namespace
}  // namespace dialogs
