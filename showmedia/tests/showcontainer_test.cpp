/*
 * Exercises the single-file show container by writing one, reading it back and feeding in damaged
 * ones. A write open copies the player template to the front of the file, records and then a
 * header object follow, and the close adds an eight-byte trailer: the header's offset in
 * little-endian order, then "KVTP". Reading goes the other way, from trailer to header, and from
 * the slide offsets in the header to the records. The support directory and the message box script
 * are shared state that the fixture sets up for each test.
 */
#include "showmedia/showcontainer.h"

#include <gtest/gtest.h>

#include "foundation/filelib.h"
#include "foundation/format.h"
#include "platform/classlib/wnd.h"
#include "platform/display.h"
#include "showmedia/tests/archivefixture.h"

namespace {

using namespace showmedia;
using showmedia_test::NewTempPath;
using showmedia_test::ReadAllBytes;
using showmedia_test::WriteAllBytes;

class ShowContainerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::SetMessageModule(AfxGetInstanceHandle());
    platform::ClearMessageBoxScript();
    // The program's directory holds a player template of 300 bytes.
    dir_ = NewTempPath() + "D";
    ASSERT_TRUE(foundation::MakeDirectory(dir_.c_str()));
    SetSupportDirectory(dir_);
    templ_ = std::vector<uint8_t>(300, 0x4D);
    WriteAllBytes(dir_ + "\\velaro.300", templ_);
  }
  // The file goes first because a directory must be empty to be removed. One test has already
  // deleted the template by now, so the delete's result is ignored.
  void TearDown() override {
    foundation::DeleteFileByName((dir_ + "\\velaro.300").c_str());
    foundation::RemoveDirectoryPath(dir_.c_str());
    SetSupportDirectory("");
  }
  std::string dir_;
  std::vector<uint8_t> templ_;
};

TEST_F(ShowContainerTest, AStandaloneShowIsTemplateRecordsHeaderAndTrailer) {
  const std::string path = NewTempPath();
  const int boxes = platform::MessageBoxCount();
  ShowArchiveFile out;
  ASSERT_TRUE(OpenShowArchive(path.c_str(), 0x1001, 0, nullptr, out));
  // An offset of 0 with mode 1 moves nothing and returns the current position. That is 300 here,
  // because the open has already copied the template.
  const int32_t slideAt = SeekShowArchive(*out.archive, 0, 1);
  EXPECT_EQ(slideAt, 300);
  CScriptRecList list;
  list.Add(std::make_unique<CTransitionProps>());
  out.archive->WriteObject(&list);
  // The header is read before the records, straight from its offset, so it must not refer back to
  // classes or objects that the archive noted while writing them.
  ResetArchiveMap(*out.archive);
  // Must be taken before the header is written, since the close puts this value into the trailer.
  out.dataOffset = uint32_t(SeekShowArchive(*out.archive, 0, 1));
  CScriptInfo info;
  info.prefs = std::make_unique<CVelaroPrefs>();
  info.slides = std::make_unique<CObArray>();
  auto entry = std::make_unique<CSlideInfo>();
  entry->recordOffset = uint32_t(slideAt);
  info.slides->Add(std::move(entry));
  out.archive->WriteObject(&info);
  CloseShowArchive(out);

  const auto bytes = ReadAllBytes(path);
  // 308 is the 300-byte template plus the 8-byte trailer, so anything larger holds archive data as
  // well.
  ASSERT_GT(bytes.size(), 308u);
  EXPECT_TRUE(std::equal(templ_.begin(), templ_.end(), bytes.begin()));
  const size_t t = bytes.size() - 8;
  EXPECT_EQ(uint32_t(bytes[t] | bytes[t + 1] << 8 | bytes[t + 2] << 16 | bytes[t + 3] << 24),
            out.dataOffset);
  EXPECT_EQ(std::string(bytes.begin() + long(t) + 4, bytes.end()), "KVTP");

  ShowArchiveFile in;
  std::unique_ptr<CScriptInfo> header;
  ASSERT_TRUE(OpenShowArchive(path.c_str(), 0, 0, &header, in));
  ASSERT_TRUE(header && header->Slide(0));
  // Mode 0 seeks from the start of the file, so the stored offset counts the template's bytes too.
  SeekShowArchive(*in.archive, int32_t(header->Slide(0)->recordOffset), 0);
  auto back = ReadScriptRecList(*in.archive);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetSize(), 1);
  CloseShowArchive(in);
  EXPECT_EQ(platform::MessageBoxCount(), boxes);
  foundation::DeleteFileByName(path.c_str());
}

TEST_F(ShowContainerTest, BadContainersAreRefusedWithTheirMessage) {
  std::vector<uint8_t> good(100, 0);
  // Well formed and in range, but offset 40 falls among the zero bytes, where no header object
  // starts.
  const uint8_t trailer[] = {40, 0, 0, 0, 'K', 'V', 'T', 'P'};
  good.insert(good.end(), trailer, trailer + 8);
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
    const char* message;
  } cases[] = {
      {"other last bytes", std::vector<uint8_t>(50, 'x'), "Invalid velaro executable (14:478)"},
      {"shorter than a trailer", {1, 2, 3}, "Invalid velaro executable (14:478)"},
      {"offset past the trailer",
       [] {
         // The file is 28 bytes long, so an offset of 200 lies beyond its end although the
         // signature matches.
         std::vector<uint8_t> b(20, 0);
         const uint8_t t[] = {200, 0, 0, 0, 'K', 'V', 'T', 'P'};
         b.insert(b.end(), t, t + 8);
         return b;
       }(),
       "Invalid velaro executable (14:478)"},
      {"no header at the offset", good, "Invalid velaro executable (14:478)"},
      {"trailer pointing at offset 10",
       [] {
         // Offset 10 is inside the data, so the range check alone cannot refuse this file; the
         // 0x5A bytes found there must fail as a header.
         std::vector<uint8_t> b(60, 0x5A);
         const uint8_t t[] = {10, 0, 0, 0, 'K', 'V', 'T', 'P'};
         b.insert(b.end(), t, t + 8);
         return b;
       }(),
       "Invalid velaro executable (14:478)"},
      {"header of another class",
       [] {
         // The header starts at 16 with a new-class tag of 0xFFFF, a schema of 0 and a name length
         // of 7 for "CLayers". It parses as a class, so the refusal has to come from the class not
         // being the expected one.
         std::vector<uint8_t> b(16, 0);
         const uint8_t header[] = {0xFF, 0xFF, 0, 0, 7, 0, 'C', 'L', 'a', 'y', 'e', 'r', 's'};
         b.insert(b.end(), header, header + sizeof header);
         const uint8_t t[] = {16, 0, 0, 0, 'K', 'V', 'T', 'P'};
         b.insert(b.end(), t, t + 8);
         return b;
       }(),
       "Invalid velaro executable (14:478)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string path = NewTempPath();
    WriteAllBytes(path, c.bytes);
    // Drops answers left from the previous case, so that the one scripted next meets this case's
    // message.
    platform::ClearMessageBoxScript();
    platform::ScriptMessageBoxAnswer(IDOK);
    ShowArchiveFile in;
    std::unique_ptr<CScriptInfo> header;
    EXPECT_FALSE(OpenShowArchive(path.c_str(), 0, 0, &header, in));
    EXPECT_EQ(platform::LastMessageBoxText(), c.message);
    EXPECT_EQ(platform::LastMessageBoxCaption(), "Velaro");
    // A refused open must leave the caller with neither an archive nor a header.
    EXPECT_FALSE(in.archive);
    EXPECT_FALSE(header);
    foundation::DeleteFileByName(path.c_str());
  }
}

TEST_F(ShowContainerTest, SupportFilesComeFromTheProgramDirectory) {
  // The argument is both input and result: a bare name goes in and the full path replaces it.
  std::string templ = "velaro.300";
  ASSERT_TRUE(LocateSupportFile(templ));
  EXPECT_EQ(templ, dir_ + "\\velaro.300");
  // The loader is not beside the program: a file of its name elsewhere is not taken.
  const std::string elsewhere = NewTempPath();
  // The file exists at the full path asked for, yet the lookup must fail, because the name is that
  // of a program file.
  std::string loader = elsewhere.substr(0, elsewhere.rfind('\\') + 1) + "loadshow.100";
  WriteAllBytes(loader, {1});
  std::string asked = loader;
  EXPECT_FALSE(LocateSupportFile(asked));
  // A media file is found by its own path.
  std::string media = elsewhere;
  EXPECT_TRUE(LocateSupportFile(media));
  foundation::DeleteFileByName(loader.c_str());
  foundation::DeleteFileByName(elsewhere.c_str());

  // A missing template fails the write open with its message.
  foundation::DeleteFileByName((dir_ + "\\velaro.300").c_str());
  ShowArchiveFile out;
  const std::string path = NewTempPath();
  platform::ScriptMessageBoxAnswer(IDOK);
  EXPECT_FALSE(OpenShowArchive(path.c_str(), 0x1001, 0, nullptr, out));
  EXPECT_EQ(platform::LastMessageBoxText(), "Unable to open template file velaro.300 (14:394)");
  foundation::DeleteFileByName(path.c_str());
}

TEST_F(ShowContainerTest, MediaFilesAreCopiedBesideTheShowAskingBeforeReplacing) {
  const std::string show = NewTempPath();
  const std::string showDir = show.substr(0, show.rfind('\\'));
  const std::string a = dir_ + "\\A.WAV", b = dir_ + "\\B.WAV";
  WriteAllBytes(a, {1, 2});
  WriteAllBytes(b, {3});
  WriteAllBytes(showDir + "\\B.WAV", {9});
  // Answers are used in the order of the file list: A.WAV copies without a box, MISSING.WAV takes
  // the OK, and B.WAV, already present beside the show, takes the No. Neither the missing file nor
  // the declined one makes the copy return false.
  platform::ScriptMessageBoxAnswer(IDOK);
  platform::ScriptMessageBoxAnswer(IDNO);
  const int boxes = platform::MessageBoxCount();
  EXPECT_TRUE(CopyShowMediaFiles(show.c_str(), {a, dir_ + "\\MISSING.WAV", b}, 0));
  EXPECT_EQ(ReadAllBytes(showDir + "\\A.WAV"), (std::vector<uint8_t>{1, 2}));
  EXPECT_EQ(ReadAllBytes(showDir + "\\B.WAV"), (std::vector<uint8_t>{9}));
  EXPECT_EQ(platform::MessageBoxCount(), boxes + 2);
  // A.WAV and B.WAV must leave dir_ here, or TearDown could not remove the directory.
  for (const auto& f : {a, b, showDir + "\\A.WAV", showDir + "\\B.WAV", show})
    foundation::DeleteFileByName(f.c_str());
}

}  // namespace
