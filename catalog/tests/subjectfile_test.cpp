// Subject files: the bytes of a written subject, what the reader accepts and refuses, saving
// over a longer file and the sharing of a loaded subject's file.
#include "catalog/subjectfile.h"

#include <gtest/gtest.h>

#include "buildpaths/testpaths.h"
#include "catalog/tests/catalogfixture.h"
#include "foundation/filelib.h"

namespace catalog {
namespace {

using namespace fixtures;
using SubjectFileTest = CatalogTest;

// Must name the same file as the directory and file name set in NewSubject: subjects are written
// through those fields, while the tests read and damage the file through this path.
const char kPath[] = "C:\\TEMP\\ANIMALS.MED";

// The four bytes ahead of the first record. The defaults give 01 00 02 00: the signature with its
// low byte first, then major and minor version.
std::string FileHeader(uint8_t major = 2, uint8_t minor = 0, uint16_t signature = 1) {
  return Le16(signature) + char(major) + char(minor);
}

// A string table of one keyword "cat" (id 1) as its three records.
std::string CatStrings(uint16_t hashSize = 518) {
  // One pool record of 8 bytes: a count of 1 in two bytes, the kind, the length 3, and \"cat\"
  // with its NUL, which the explicit length of 4 brings in.
  const std::string pool = Le16(1) + char(KIND_KEYWORDS) + char(3) + std::string("cat", 4);
  std::string hash = Le16(1) + Le16(0) + Le16(1);
  // Slots go by the upper-case first letter, so only 'C' leads to id 1. Three words and 256 slots
  // make 6 + 512 = 518 bytes. A smaller hashSize cuts the end: 516 drops just the last slot, 517
  // splits it.
  for (int k = 0; k < 256; ++k) hash += Le16(k == 'C' ? 1 : 0);
  hash.resize(hashSize, '\0');
  // The single index entry has no next string and points at offset 0, the start of the pool.
  return Record(TAG_STRING_POOL, pool) + Record(TAG_STRING_INDEX, Le16(0) + Le32(0)) +
         Record(TAG_STRING_HASH, hash);
}

// A subject that has a place on disk but no open file yet, so the first WriteSubjectFile creates
// it.
CatalogSubject NewSubject(const std::string& name) {
  CatalogSubject s;
  ResetSubject(s, name);
  s.directory = "C:\\TEMP";
  s.fileName = "ANIMALS.MED";
  return s;
}

// What the independent reader tests/data/catalog/medcheck.py prints of a file.
std::string MedCheck(const std::string& dosName) {
  // The exit status is not looked at; a tool that fails shows up as output that differs from the
  // text expected.
  std::string output;
  testkit::RunTool({INKSTRA_MEDCHECK_PYTHON, INKSTRA_TEST_DATA + "/catalog/medcheck.py",
                    testkit::HostPath(dosName)},
                   output);
  return output;
}

TEST_F(SubjectFileTest, ANewEmptySubjectIs172Bytes) {
  CatalogSubject s = NewSubject("Animals");
  ASSERT_TRUE(WriteSubjectFile(s));
  const std::string expected =
      FileHeader() + Record(TAG_SUBJECT_HEADER, HeaderData("Animals")) + Record(TAG_END, "");
  EXPECT_EQ(File(kPath), expected);
  // 4 bytes of file header, 162 of subject header data and 3 bytes in front of each of the two
  // records: 4 + 3 + 162 + 3 = 172.
  EXPECT_EQ(expected.size(), 172u);
  EXPECT_EQ(MedCheck(kPath), "header 1 2.0\nsubject Animals second= word=0\nend\n");
  EXPECT_NE(s.file, HFILE_ERROR);  // reopened for reading
  EXPECT_FALSE(s.readOnly);
  EXPECT_EQ(s.version, kSubjectVersion);
  CloseSubjectFile(s);
}

// A whole file as bytes and the text id of the one message its reading must show. With 0 the file
// must read and show nothing.
struct ReadCase {
  const char* what;
  std::string bytes;
  uint16_t message;  // 0: reads
};

TEST_F(SubjectFileTest, TheReaderAcceptsAndRefuses) {
  const std::string head = Record(TAG_SUBJECT_HEADER, HeaderData("Animals"));
  const std::string end = Record(TAG_END, "");
  // An entry of 13 bytes that refers to string 1. It reads only when CatStrings comes before it,
  // which is what \"id without strings\" relies on.
  const std::string file =
      Record(TAG_FILE_ENTRY, Le16(0) + Le16(0) + '\0' + Le16(0) + Le16(1) + Le16(0) + Le16(6));
  const ReadCase cases[] = {
      {"plain", FileHeader() + head + end, 0},
      {"signature 2", FileHeader(2, 0, 2) + head + end, IDS_SUBJECT_INVALID},
      {"version 2.1", FileHeader(2, 1) + head + end, IDS_SUBJECT_INCOMPATIBLE},
      {"version 3.0", FileHeader(3, 0) + head + end, IDS_SUBJECT_INCOMPATIBLE},
      {"version 1.1", FileHeader(1, 1) + head + end, 0},
      {"short header", std::string("\x01\x00", 2), IDS_SUBJECT_INVALID},
      {"no end", FileHeader() + head, IDS_SUBJECT_INVALID},
      {"hash of 516", FileHeader() + head + CatStrings(516) + file + end, 0},
      {"hash of 517", FileHeader() + head + CatStrings(517) + file + end, IDS_SUBJECT_INVALID},
      {"tag 70 skipped", FileHeader() + head + Record(70, "xyz") + end, 0},
      {"symbol first", FileHeader() + head + Record(TAG_SYMBOL_ENTRY, Le16(0) + '\0') + end,
       IDS_SUBJECT_INVALID},
      {"file entry of 14",
       FileHeader() + head + Record(TAG_FILE_ENTRY, std::string(14, '\0')) + end,
       IDS_SUBJECT_INVALID},
      {"symbol entry of 10",
       FileHeader() + head + file + Record(TAG_SYMBOL_ENTRY, std::string(10, '\0')) + end,
       IDS_SUBJECT_INVALID},
      {"header of 161", FileHeader() + Record(TAG_SUBJECT_HEADER, HeaderData("A").substr(1)) + end,
       IDS_SUBJECT_INVALID},
      {"id without strings", FileHeader() + head + file + end, IDS_SUBJECT_INVALID},
      {"id past the index",
       FileHeader() + head + CatStrings() + Record(TAG_FILE_ENTRY, Le16(0) + Le16(2)) + end,
       IDS_SUBJECT_INVALID},
      {"truncated record", FileHeader() + head + Record(TAG_STRING_POOL, "abc").substr(0, 5),
       IDS_SUBJECT_INVALID},
  };
  for (const ReadCase& c : cases) {
    // Messages pile up in the fixture, so they are cleared to let each case see only its own.
    Messages().clear();
    PutFile(kPath, c.bytes);
    CatalogSubject s;
    // The name is set before reading because a refused file has to be reported under a name it may
    // not have delivered itself.
    ResetSubject(s, "Animals");
    const bool read = ReadSubjectFile(s, kPath);
    EXPECT_EQ(read, c.message == 0) << c.what;
    if (c.message) {
      char expected[256];
      foundation::FormatText(expected, sizeof expected, LoadCatalogText(c.message).c_str(),
                             "Animals");
      EXPECT_EQ(Texts(), std::vector<std::string>{expected}) << c.what;
    } else {
      EXPECT_TRUE(Messages().empty()) << c.what;
    }
    // Needed after a good read, which leaves the file open and would hinder the next case from
    // replacing it.
    CloseSubjectFile(s);
  }
}

TEST_F(SubjectFileTest, Version1EntriesHaveNoTextsAndAreDrawings) {
  // Version 1 records are short; longer ones read only their first fields.
  const std::string bytes = FileHeader(1, 0) + Record(TAG_SUBJECT_HEADER, HeaderData("Old")) +
                            CatStrings() +
                            Record(TAG_FILE_ENTRY, Le16(0) + Le16(1) + '\0' + Le16(1) + Le16(1)) +
                            Record(TAG_SYMBOL_ENTRY, Le16(1) + '\1') + Record(TAG_END, "");
  PutFile(kPath, bytes);
  CatalogSubject s;
  ASSERT_TRUE(ReadSubjectFile(s, kPath)) << testkit::HostPath(kPath);
  ASSERT_EQ(s.files.size(), 1u);
  // The major version is the high byte, so 1.0 is 0x0100. The fields that version 1 lacks come out
  // as 0, except the file type, which is set to a drawing.
  EXPECT_EQ(s.version, 0x0100);
  EXPECT_EQ(s.files[0].nameId, 1);
  EXPECT_EQ(s.files[0].thumbnailId, 0);
  EXPECT_EQ(s.files[0].keywordsId, 0);
  EXPECT_EQ(s.files[0].fileType, kDrawingFileType);
  ASSERT_EQ(s.files[0].symbols.size(), 1u);
  EXPECT_EQ(s.files[0].symbols[0].state, 1);
  // Neither is stored in the file; the reader takes both from the path it was given.
  EXPECT_EQ(s.directory, "C:\\TEMP");
  EXPECT_EQ(s.fileName, "ANIMALS.MED");
  CloseSubjectFile(s);
}

TEST_F(SubjectFileTest, ASavedSubjectReadsBackRenumberedAndShorter) {
  CatalogSubject s = NewSubject("Animals");
  s.secondText = "x";
  s.headerWord = 0x1234;
  const EntrySettings settings;
  // Both adds return index 0: A.DRW goes in ahead of B.DRW and pushes it to 1. The symbol is
  // therefore added to A.DRW, and removing entry 1 takes out B.DRW.
  ASSERT_EQ(AddFileEntry(s, "C:\\ART\\B.DRW", 2, "", "bee", "", -1, 0, true, "", settings), 0);
  ASSERT_EQ(AddFileEntry(s, "C:\\ART\\A.DRW", 2, "", "ant", "an ant", -1, 0, true, "", settings),
            0);
  ASSERT_EQ(AddSymbolEntry(s, 0, "Leg", "", "ant, Leg", "", 1, 1, "", settings), 0);
  ASSERT_TRUE(WriteSubjectFile(s));
  const size_t longer = File(kPath).size();
  ASSERT_TRUE(RemoveFileEntry(s, 1, false));
  ASSERT_TRUE(WriteSubjectFile(s));
  // The second save goes over the longer first one, so the old tail must be cut off and not left
  // behind the end record.
  EXPECT_LT(File(kPath).size(), longer);
  // The six strings are A.DRW, its directory, \"ant\", \"an ant\", \"Leg\" and \"ant, Leg\"; those
  // used only by B.DRW are gone. The word 4660 is 0x1234.
  EXPECT_EQ(MedCheck(kPath),
            "header 1 2.0\nsubject Animals second=x word=4660\nstrings 6\n"
            "file A.DRW dir=C:\\ART keywords=ant type=2\nsymbol Leg keywords=ant, Leg\nend\n");
  CloseSubjectFile(s);

  CatalogSubject back;
  ResetSubject(back, "Animals");
  ASSERT_TRUE(ReadSubjectFile(back, kPath));
  EXPECT_EQ(back.name, "Animals");
  EXPECT_EQ(back.secondText, "x");
  EXPECT_EQ(back.headerWord, 0x1234);
  // Removing B.DRW left free entries in the table. Saving renumbers the strings, so the table read
  // back has no free list and every id from 1 to the last is live.
  EXPECT_EQ(back.strings.freeHead, 0);
  ASSERT_EQ(back.files.size(), 1u);
  EXPECT_STREQ(StringText(back.strings, back.files[0].nameId), "A.DRW");
  EXPECT_STREQ(StringText(back.strings, back.files[0].descriptionId), "an ant");
  ASSERT_EQ(back.files[0].symbols.size(), 1u);
  EXPECT_STREQ(StringText(back.strings, back.files[0].symbols[0].keywordsId), "ant, Leg");
  EXPECT_EQ(back.files[0].symbols[0].state, 1);  // the match flag, as the second text is set
  for (uint16_t id = 1; id <= back.strings.IndexCount(); ++id)
    EXPECT_TRUE(IsLiveString(back.strings, id));
  EXPECT_FALSE(back.modified);
  CloseSubjectFile(back);
}

TEST_F(SubjectFileTest, ALoadedSubjectKeepsOtherWritersOut) {
  CatalogSubject first = NewSubject("Animals");
  ASSERT_TRUE(WriteSubjectFile(first));
  const std::string before = File(kPath);
  // While the first subject holds the file open, others may read it but not write it.
  EXPECT_EQ(ProbeFileAccess(kPath), ACCESS_READ);

  CatalogSubject second;
  ResetSubject(second, "Animals");
  ASSERT_TRUE(ReadSubjectFile(second, kPath));
  EXPECT_TRUE(second.readOnly);
  // The change is made in memory only. Being read-only does not stop edits, just the write that
  // follows, and the file must keep its old bytes.
  ASSERT_TRUE(AddFileEntry(second, "C:\\ART\\A.DRW", 2, "", "", "", -1, 0, true, "", {}) >= 0);
  Messages().clear();
  EXPECT_FALSE(WriteSubjectFile(second));  // its writes fail, without a message
  EXPECT_TRUE(Messages().empty());
  EXPECT_EQ(File(kPath), before);
  CloseSubjectFile(second);

  // Not open, and the file cannot be written: both messages, nothing written.
  CatalogSubject third = NewSubject("Animals");
  // This subject never opened the file, so unlike the second it has to try to get it for writing,
  // and fails against the handle of the first.
  EXPECT_FALSE(WriteSubjectFile(third));
  EXPECT_EQ(Messages().size(), 2u);
  EXPECT_EQ(File(kPath), before);
  CloseSubjectFile(first);
  // Closing the first subject lets go of the last handle, and write access returns. A file that
  // does not exist gives no access at all.
  EXPECT_EQ(ProbeFileAccess(kPath), ACCESS_READ | ACCESS_WRITE);
  EXPECT_EQ(ProbeFileAccess("C:\\TEMP\\NONE.MED"), 0);
}

TEST_F(SubjectFileTest, TheHeaderIsRewrittenInPlace) {
  CatalogSubject s = NewSubject("Animals");
  ASSERT_TRUE(WriteSubjectFile(s));
  s.name = "Beasts";
  // The header data has a fixed size, so a shorter name still fills the same bytes and the end
  // record behind it stays where it was.
  EXPECT_TRUE(RewriteSubjectHeader(s));
  EXPECT_EQ(File(kPath),
            FileHeader() + Record(TAG_SUBJECT_HEADER, HeaderData("Beasts")) + Record(TAG_END, ""));
  // The flag alone is enough to refuse the rewrite, even though the file is open and was writable
  // a moment ago.
  s.readOnly = true;
  EXPECT_FALSE(RewriteSubjectHeader(s));
  CloseSubjectFile(s);
}

}  // namespace
}  // namespace catalog
