// Entries of a subject: the order of files, shared texts, the question before cataloguing a
// path twice, texts of entries replaced, and removal with the thumbnail files.
#include "catalog/catalogsubject.h"

#include <gtest/gtest.h>

#include "catalog/subjectfile.h"
#include "catalog/tests/catalogfixture.h"
#include "foundation/filelib.h"

namespace catalog {
namespace {

using namespace fixtures;
using SubjectEntriesTest = CatalogTest;

// Checks how a subject keeps its file and symbol entries together with the string table they
// share, where entries hold ids and equal texts are counted references to one string. Most tests
// work on a CatalogSubject in memory, and the files its paths name need not exist. Questions to
// the user end in the fixture's message box, which records them and returns Answer(). FileNames()
// shows entries as "directory|name", with nothing before the bar when no directory is stored.
std::vector<std::string> FileNames(const CatalogSubject& s) {
  std::vector<std::string> names;
  for (const CatalogFileEntry& e : s.files) {
    const char* dir = StringText(s.strings, e.directoryId);
    names.push_back(std::string(dir ? dir : "") + "|" + StringText(s.strings, e.nameId));
  }
  return names;
}

TEST_F(SubjectEntriesTest, FilesStayInNameOrderAndShareTheirNames) {
  CatalogSubject s;
  ResetSubject(s, "Fruit");
  for (const char* path : {"C:\\ART\\b.drw", "C:\\ART\\a.drw", "C:\\ART\\c.drw"})
    ASSERT_GE(AddFileEntry(s, path, 2, "", "", "", -1, 0, true, "", {}), 0);
  EXPECT_EQ(FileNames(s),
            (std::vector<std::string>{"C:\\ART|a.drw", "C:\\ART|b.drw", "C:\\ART|c.drw"}));
  // Names are compared without regard to case, and an equal name goes in front, hence index 0.
  EXPECT_EQ(AddFileEntry(s, "D:\\MORE\\A.DRW", 2, "", "", "", -1, 0, true, "", {}), 0);
  // A.DRW and a.drw are one string with two references. The spelling stored first is kept, so the
  // new entry reads back as a.drw.
  EXPECT_EQ(s.files[0].nameId, s.files[1].nameId);
  EXPECT_EQ(StringRefCount(s.strings, s.files[0].nameId), 2);
  EXPECT_EQ(FileNames(s)[0], "D:\\MORE|a.drw");
  EXPECT_TRUE(Messages().empty());
  EXPECT_TRUE(s.modified);

  // The same path again asks; No changes nothing, Yes replaces the entry.
  const std::vector<uint8_t> pool = s.strings.pool;
  Answer() = IDNO;
  EXPECT_EQ(AddFileEntry(s, "C:\\ART\\A.DRW", 2, "", "new", "", -1, 0, true, "", {}), -1);
  EXPECT_EQ(
      Texts(),
      std::vector<std::string>{
          "The file C:\\ART\\A.DRW is already cataloged for this subject. Update the subject?"});
  EXPECT_EQ(Messages()[0].style, MB_YESNO | MB_ICONQUESTION);
  EXPECT_EQ(s.strings.pool, pool);
  Answer() = IDYES;
  // An equal name goes before the others.
  EXPECT_EQ(AddFileEntry(s, "C:\\ART\\A.DRW", 2, "", "new", "", -1, 0, true, "", {}), 0);
  // The old entry is taken out before the new one goes in, so the count stays at four while the
  // position changes from 1 to 0.
  EXPECT_EQ(s.files.size(), 4u);
  EXPECT_STREQ(StringText(s.strings, s.files[0].keywordsId), "new");
  EXPECT_TRUE(CheckStringTable(s.strings));
}

TEST_F(SubjectEntriesTest, BuildingModeLeavesPathsOutSoTheyAreNeverFound) {
  CatalogSubject s;
  ResetSubject(s, "Fruit");
  const EntrySettings building{true, false};
  ASSERT_EQ(AddFileEntry(s, "C:\\ART\\A.DRW", 2, "", "", "", -1, 0, true, "", building), 0);
  // Id 0 stands for no text. Without a directory the entry cannot match a path, so adding the same
  // file again asks nothing.
  EXPECT_EQ(s.files[0].directoryId, 0);
  EXPECT_EQ(FindFileEntry(s, "C:\\ART", "A.DRW"), -1);
  EXPECT_EQ(AddFileEntry(s, "C:\\ART\\A.DRW", 2, "", "", "", -1, 0, true, "", building), 0);
  EXPECT_TRUE(Messages().empty());
  // An empty path is refused even in this mode.
  EXPECT_EQ(AddFileEntry(s, "", 2, "", "", "", -1, 0, true, "", building), -1);
}

TEST_F(SubjectEntriesTest, EntryTextsAreReplacedAndReleased) {
  CatalogSubject s;
  ResetSubject(s, "Fruit");
  ASSERT_EQ(AddFileEntry(s, "C:\\ART\\A.DRW", 2, "", "red", "", -1, 0, true, "", {}), 0);
  ASSERT_EQ(AddSymbolEntry(s, 0, "Apple", "", "red", "round", 1, 0, "", {}), 0);
  const uint16_t red = s.files[0].keywordsId;
  // The file and its symbol both use "red" as keywords, which makes two references.
  EXPECT_EQ(StringRefCount(s.strings, red), 2);
  // The pair names the file and the symbol in it; a symbol index of -1, as used below, means the
  // file itself.
  EXPECT_TRUE(SetEntryKeywords(s, "green", {0, 0}));
  EXPECT_EQ(StringRefCount(s.strings, red), 1);
  EXPECT_TRUE(SetEntryDescription(s, "", {0, -1}));
  // The last argument decides whose thumbnail is set: false gives it to the file although the pair
  // names a symbol, true gives it to the symbol. The extension is dropped before the name is
  // stored.
  EXPECT_TRUE(SetEntryThumbnail(s, "APPLE.THM", {0, 0}, false));
  EXPECT_STREQ(StringText(s.strings, s.files[0].thumbnailId), "APPLE");
  EXPECT_EQ(s.files[0].symbols[0].thumbnailId, 0);
  EXPECT_TRUE(SetEntryThumbnail(s, "LEAF.THM", {0, 0}, true));
  EXPECT_STREQ(StringText(s.strings, s.files[0].symbols[0].thumbnailId), "LEAF");
  EXPECT_FALSE(SetEntryKeywords(s, "blue", {0, 5}));
  // The failed call for a symbol that does not exist must not leave its text in the table.
  EXPECT_EQ(FindString(s.strings, "blue", KIND_KEYWORDS), 0);
  // Removing the symbol releases its texts; removing the file, the rest.
  EXPECT_TRUE(RemoveSymbolEntry(s, 0, 0, false));
  EXPECT_EQ(FindString(s.strings, "round", KIND_DESCRIPTION), 0);
  EXPECT_EQ(FindString(s.strings, "green", KIND_KEYWORDS), 0);
  EXPECT_FALSE(RemoveSymbolEntry(s, 0, 0, false));
  EXPECT_TRUE(RemoveFileEntry(s, 0, false));
  // An empty table shows that each reference taken by the entries was given back.
  EXPECT_TRUE(s.strings.Empty());
  EXPECT_FALSE(RemoveFileEntry(s, 0, false));
}

TEST_F(SubjectEntriesTest, RemovalDeletesTheThumbnailFileOnlyInsideThumbs) {
  CatalogSubject s;
  ResetSubject(s, "Fruit");
  // Thumbnail paths are derived from these two: THUMBS below the directory, and for subject
  // folders the file name without its extension, FRUIT.
  s.directory = "C:\\TEMP";
  s.fileName = "FRUIT.MED";
  // The directory may already exist, in which case making it fails, so either result will do.
  ASSERT_TRUE(foundation::MakeDirectory("C:\\TEMP\\THUMBS") ||
              foundation::DirectoryExists("C:\\TEMP\\THUMBS"));
  ASSERT_TRUE(foundation::MakeDirectory("C:\\TEMP\\THUMBS\\FRUIT") ||
              foundation::DirectoryExists("C:\\TEMP\\THUMBS\\FRUIT"));
  PutFile("C:\\TEMP\\THUMBS\\APPLE.THM", "x");
  PutFile("C:\\TEMP\\THUMBS\\FRUIT\\PEAR.THM", "x");
  PutFile("C:\\TEMP\\KEEP.THM", "x");
  ASSERT_EQ(AddFileEntry(s, "C:\\ART\\A.DRW", 2, "APPLE", "", "", -1, 0, true, "", {}), 0);
  // Seen from THUMBS this name leads to C:\TEMP\KEEP.THM, one level up, which the removal must
  // leave alone.
  ASSERT_EQ(AddFileEntry(s, "C:\\ART\\B.DRW", 2, "..\\KEEP", "", "", -1, 0, true, "", {}), 1);
  ASSERT_EQ(AddFileEntry(s, "C:\\ART\\C.DRW", 2, "PEAR", "", "", -1, 0, true, "", {}), 2);
  EXPECT_EQ(ThumbnailPath(s, s.files[2].thumbnailId, true), "C:\\TEMP\\THUMBS\\FRUIT\\PEAR.THM");
  // Entries are removed from the last to the first, so the remaining indices stay valid. The flag
  // is true only for PEAR, whose thumbnail lies in the subject's own folder.
  EXPECT_TRUE(RemoveFileEntry(s, 2, true));
  EXPECT_TRUE(RemoveFileEntry(s, 1, false));
  EXPECT_TRUE(RemoveFileEntry(s, 0, false));
  EXPECT_EQ(foundation::FileExists("C:\\TEMP\\THUMBS\\APPLE.THM"), 0);
  EXPECT_EQ(foundation::FileExists("C:\\TEMP\\THUMBS\\FRUIT\\PEAR.THM"), 0);
  EXPECT_EQ(foundation::FileExists("C:\\TEMP\\KEEP.THM"), 1);
}

TEST_F(SubjectEntriesTest, ADuplicatedViewOwnsItsCopy) {
  CatalogView a;
  ResetSubject(a.subject, "Fruit");
  a.index = 3;
  ASSERT_EQ(AddFileEntry(a.subject, "C:\\ART\\A.DRW", 2, "", "red", "", -1, 0, true, "", {}), 0);
  CatalogView b;
  DuplicateView(a, b);
  EXPECT_EQ(b.index, 3);
  // This releases "red" in the first view's table; the copy can still read it only if it has a
  // table of its own.
  RemoveFileEntry(a.subject, 0, false);
  ASSERT_EQ(b.subject.files.size(), 1u);
  EXPECT_STREQ(StringText(b.subject.strings, b.subject.files[0].keywordsId), "red");
}

}  // namespace
}  // namespace catalog
