// The spelling front end: loading the language of the settings from the
// Windows directory, the user dictionary and custom dictionaries as drawings,
// the part factory that loads the engine on the first spelling part.
#include "spelling/frontend.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "buildtools/dictbuild/hyphwriter.h"
#include "foundation/settings.h"
#include "foundation/taskregistry.h"
#include "foundation/upcalls.h"
#include "nativefile/drawingfile.h"
#include "platform/testkit/testkit.h"
#include "spelling/tests/rulefixture.h"
#include "spelling/userdictionary.h"
#include "textengine/hyphenation.h"

namespace spelling {
namespace {

// Runs the spelling front end on a fresh home directory, with dictionary files written into its
// Windows directory and message boxes counted instead of shown. Tests install the files, load the
// language directly or by reading a drawing, then look at the shared front end and its session.
// The front end outlives a single test, so it is reset before and after each one. This counter is
// shared the same way and starts each test at 0.
int& Told() {
  static int n = 0;
  return n;
}

// The upcall is a plain function pointer and can carry no state, so the count lives in Told(). The
// return value 1 is IDOK, as if the user had pressed OK.
int16_t CountingBox(const char*, int16_t, uint16_t, HWND) {
  ++Told();
  return 1;
}

class FrontEndTest : public ::testing::Test {
 protected:
  void SetUp() override {
    testkit::FreshHome();
    foundation::CreateTaskRegistry(m_registry);
    nativefile::RegisterDefaultFileHandlers();
    // A language left loaded by an earlier test would be kept by the next load, and this test's
    // files would not be read.
    ResetSpellingFrontEnd();
    Told() = 0;
    // Starts from a copy of the current upcalls, so that only the message box is replaced.
    foundation::Upcalls calls = foundation::GetUpcalls();
    calls.messageBox = &CountingBox;
    m_upcalls = std::make_unique<foundation::CScopedUpcalls>(calls);
  }
  // Undoes the set-up in reverse: the front end is reset while the counting box and the task
  // registry still exist.
  void TearDown() override {
    ResetSpellingFrontEnd();
    m_upcalls.reset();
    foundation::DestroyTaskRegistry(m_registry);
  }
  // The main dictionary and the hyphenation file of the default language.
  static void InstallDefaults(bool hyphenation = true) {
    test::RuleDictionary rules(16);
    rules.Add("table");
    const std::vector<uint8_t> bytes = rules.Bytes();
    testkit::WriteHostFile(testkit::DriveC("WINDOWS/QLAM9150.DCT"),
                           std::string(bytes.begin(), bytes.end()));
    if (!hyphenation) return;
    // No patterns are inserted; the tests need a file that opens, not one that breaks words.
    dictbuild::HyphTables tables(256);
    dictbuild::HyphImageSpec spec;
    std::vector<std::string> collided;
    const auto image = dictbuild::WriteHyphenationImage(spec, tables, collided);
    testkit::WriteHostFile(testkit::DriveC("WINDOWS/WALSK301.HPH"),
                           std::string(image.begin(), image.end()));
  }
  // Valid only after a successful load, since the cell and its session are dereferenced unchecked.
  static SpellerSession& Session() { return *GetSpellingFrontEnd().spellerCell->session; }

  std::unique_ptr<foundation::TaskRegistry> m_registry;
  std::unique_ptr<foundation::CScopedUpcalls> m_upcalls;
};

TEST_F(FrontEndTest, LoadsTheDefaultLanguageOnce) {
  InstallDefaults();
  ASSERT_EQ(LoadSpellingLanguage(), 1);
  SpellingFrontEnd& r = GetSpellingFrontEnd();
  EXPECT_EQ(r.dictionaryDirectory, "C:\\WINDOWS\\");
  EXPECT_STREQ(Session().mainPath, "C:\\WINDOWS\\QLAM9150.DCT");
  EXPECT_STREQ(Session().hyphenationPath, "C:\\WINDOWS\\WALSK301.HPH");
  EXPECT_EQ(Session().language, 16);
  EXPECT_EQ(Session().options, 128);
  EXPECT_EQ(Session().open, 1);
  ASSERT_TRUE(Session().hyphenation && Session().hyphenation->dictionary);
  EXPECT_EQ(textengine::GetHyphenationSession(), r.hyphenation.get());
  // No USERDICT.PD: an empty checker is the first part of the user drawing.
  ASSERT_TRUE(r.userDrawing && r.userChecker);
  EXPECT_EQ(r.userDrawing->FileName(), "USERDICT.PD");
  EXPECT_EQ(r.userDrawing->Parts().front().get(), r.userChecker);
  EXPECT_EQ(r.dictionaries.size(), 1u);
  // The cell's address is kept to show that a second load returns 1 without building a new session
  // or listing the user dictionary twice.
  const SpellerCell* cell = r.spellerCell.get();
  EXPECT_EQ(LoadSpellingLanguage(), 1);
  EXPECT_EQ(r.spellerCell.get(), cell);
  EXPECT_EQ(r.dictionaries.size(), 1u);
}

TEST_F(FrontEndTest, AMissingHyphenationFileTurnsHyphenationOff) {
  InstallDefaults(false);
  ASSERT_EQ(LoadSpellingLanguage(), 1);
  // Only hyphenation is lost: the speller itself still opens.
  EXPECT_EQ(Session().open, 1);
  EXPECT_EQ(Session().status & SPST_HYPHENATION, SPST_HYPHENATION);
  EXPECT_EQ(Session().hyphenationFlag, 0);
}

TEST_F(FrontEndTest, DescriptionsFromTheSettings) {
  InstallDefaults();
  // The status bits count only where loads is 1. Option values 100 and 8 are accepted but marked,
  // whereas a malformed field refuses the whole description.
  struct Case {
    const char* description;
    uint16_t loads;
    uint16_t status;
  } cases[] = {
      {"US,QLAM9150.DCT,16,100,WALSK301.HPH", 1, SPST_OPTIONS_ODD},
      {"US,QLAM9150.DCT,16,8,WALSK301.HPH", 1, SPST_OPTIONS_LOW},
      {"US,QLAM9150.DCT,16", 0, 0},                            // fields missing
      {"US,QLAM9150.DCT,16,999999,WALSK301.HPH", 0, 0},        // beyond 16 bits
      {"US,QLAM9150.DCT,1x6,128,WALSK301.HPH", 0, 0},          // not a number
      {"US,QLAM9150.DCT,300,128,WALSK301.HPH", 0, 0},          // no language code
      {"US,AVERYLONGFILENAME.DCT,16,128,WALSK301.HPH", 0, 0},  // no DOS name
  };
  for (const Case& c : cases) {
    // Without the reset the first case's language would stay loaded and later descriptions would
    // never be tried.
    ResetSpellingFrontEnd();
    // Language holds the name of another key, here 2, and that key holds the description.
    ASSERT_TRUE(
        foundation::WriteSettingsString(foundation::SharedSettings(), "Spelling", "Language", "2"));
    ASSERT_TRUE(foundation::WriteSettingsString(foundation::SharedSettings(), "Spelling", "2",
                                                c.description));
    EXPECT_EQ(LoadSpellingLanguage(), c.loads) << c.description;
    if (c.loads) {
      // Compares only the expected bits, so other status bits may be set as well.
      EXPECT_EQ(Session().status & c.status, c.status) << c.description;
    } else {
      EXPECT_FALSE(GetSpellingFrontEnd().flagsB & SPFB_LOADED) << c.description;
    }
  }
  // The comma ends the number, so "16,128" gives 16. A second argument of 10 turns 7 into 70, and
  // a value beyond 16 bits stops at 0xFFFF instead of wrapping.
  EXPECT_EQ(ParseListNumber("128,", 1), 128);
  EXPECT_EQ(ParseListNumber("16,128", 1), 16);
  EXPECT_EQ(ParseListNumber("7", 10), 70);
  EXPECT_EQ(ParseListNumber("99999999,", 1), 0xFFFF);
}

TEST_F(FrontEndTest, TheUserDictionaryIsWrittenWhenAnotherBecomesCurrent) {
  InstallDefaults();
  // A custom dictionary on disk.
  {
    document::CDrawing custom;
    auto checker = std::make_unique<CSpellChecker>(SPELLING_LIST_SIZE);
    checker->AddWord("gizmo", {});
    ASSERT_TRUE(custom.AppendPart(std::move(checker)));
    custom.SetFileName("CUSTOM.PD");
    // The directory ends in a backslash and the file name comes from the drawing.
    ASSERT_EQ(WriteDictionaryFile("C:\\WINDOWS\\", custom), 1);
  }
  ASSERT_EQ(LoadSpellingLanguage(), 1);
  SpellingFrontEnd& r = GetSpellingFrontEnd();
  r.userChecker->AddWord("frobnicate", {});
  // The test raises the changed mark itself; the switch below must write the dictionary and clear
  // it.
  r.flagsA |= SPFA_USER_CHANGED;
  // Kept for comparing addresses only; it is not dereferenced after the switch.
  document::CDrawing* user = r.userDrawing;
  // A name that is not there keeps the selection.
  EXPECT_EQ(SelectUserDictionary(r, "NONE.PD"), 0);
  EXPECT_EQ(r.userDrawing, user);
  // The one message is for NONE.PD; loading without a USERDICT.PD gave none.
  EXPECT_EQ(Told(), 1);
  ASSERT_EQ(SelectUserDictionary(r, "CUSTOM.PD"), 1);
  EXPECT_NE(r.userDrawing, user);
  ASSERT_TRUE(r.userChecker);
  EXPECT_FALSE(r.flagsA & SPFA_USER_CHANGED);
  // USERDICT.PD now holds the added word.
  document::CDrawing back;
  back.SetFileName("USERDICT.PD");
  // Reading needs the spelling part registered to turn the stored part back into a CSpellChecker.
  RegisterSpellingPart();
  ASSERT_EQ(ReadDictionaryFile("C:\\WINDOWS\\", back), 1);
  EXPECT_EQ(back.FileName(), "USERDICT.PD");
  ASSERT_FALSE(back.Parts().empty());
  auto* checker = dynamic_cast<CSpellChecker*>(back.Parts().front().get());
  ASSERT_TRUE(checker && checker->GetWordListRequest());
  // One word, frobnicate: gizmo belongs to CUSTOM.PD and must not end up here.
  EXPECT_EQ(checker->GetWordListRequest()->store->wordCount, 1);
}

TEST_F(FrontEndTest, AnUnreadableUserDictionaryIsKeptAsideAndNotLost) {
  InstallDefaults();
  testkit::WriteHostFile(testkit::DriveC("WINDOWS/USERDICT.PD"), "not a drawing");
  ASSERT_EQ(LoadSpellingLanguage(), 1);
  SpellingFrontEnd& r = GetSpellingFrontEnd();
  // The load succeeds in spite of the bad file, with one message and an empty checker to add words
  // to.
  EXPECT_EQ(Told(), 1);
  ASSERT_TRUE(r.userChecker);
  r.userChecker->AddWord("frobnicate", {});
  EXPECT_EQ(LoadSpellingLanguage(), 1);
  // Still 1: loading again neither repeats the message nor replaces the checker that now holds a
  // word.
  EXPECT_EQ(Told(), 1);
  ASSERT_EQ(WriteDictionaryFile(r.dictionaryDirectory, *r.userDrawing), 1);
  // Once the new dictionary is written, the unreadable bytes must survive under the BAK name while
  // USERDICT.PD holds a real drawing.
  EXPECT_EQ(testkit::ReadHostFile(testkit::DriveC("WINDOWS/USERDICT.BAK")), "not a drawing");
  EXPECT_NE(testkit::ReadHostFile(testkit::DriveC("WINDOWS/USERDICT.PD")), "not a drawing");
  // A dictionary that cannot be written reports it and leaves the old file.
  EXPECT_EQ(WriteDictionaryFile("C:\\NOWHERE\\", *r.userDrawing), 0);
  // The count runs on from the load: one message for the unreadable file, one for the failed
  // write.
  EXPECT_EQ(Told(), 2);
}

TEST_F(FrontEndTest, TheFirstSpellingPartReadLoadsTheEngine) {
  InstallDefaults();
  // A drawing with a spelling part, written before the engine is loaded.
  {
    document::CDrawing d;
    auto checker = std::make_unique<CSpellChecker>(SPELLING_LIST_SIZE);
    checker->AddWord("gizmo", {});
    ASSERT_TRUE(d.AppendPart(std::move(checker)));
    d.SetFileName("C:\\DRAWING.PD");
    ASSERT_TRUE(nativefile::WriteDrawingFile(d, 0, nullptr, 0));
  }
  // Registering alone must load nothing, which the clear flag below confirms.
  RegisterSpellingOnDemand();
  EXPECT_FALSE(GetSpellingFrontEnd().flagsB & SPFB_LOADED);
  document::CDrawing read;
  read.SetFileName("C:\\DRAWING.PD");
  // Meeting the spelling part triggers the load, so the default files have to be installed by now.
  ASSERT_TRUE(nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, read));
  EXPECT_TRUE(GetSpellingFrontEnd().flagsB & SPFB_LOADED);
  ASSERT_EQ(read.Parts().size(), 1u);
  // The part that set off the load must itself arrive as a working type, not be dropped on the
  // way.
  EXPECT_TRUE(dynamic_cast<CSpellChecker*>(read.Parts().front().get()));
}

}  // namespace
}  // namespace spelling
