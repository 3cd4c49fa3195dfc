// The catalog of a location: subject file names, adding and renaming subjects, removing
// files, cataloguing drawings with their named symbols, searching, and the directories of
// the locations.
#include "catalog/catalogdata.h"

#include <gtest/gtest.h>

#include <memory>

#include "catalog/subjectfile.h"
#include "catalog/tests/catalogfixture.h"
#include "document/drawing.h"
#include "document/groupsymbol.h"
#include "document/page.h"
#include "document/propertylist.h"
#include "document/rectshape.h"
#include "foundation/filelib.h"
#include "foundation/taskregistry.h"
#include "nativefile/drawingfile.h"

namespace catalog {
namespace {

using namespace fixtures;

// Runs the catalog against directories, settings and drawing files that the tests make for
// themselves, and checks what the catalog holds, what it leaves on disk and what it asks the user.
// SetUp opens a local catalog in C:\CLIPART. A test then adds subjects, fills the current one
// through AddFile, and reads back either catalog->view.subject or the settings. Two stores are
// involved: the shared settings, reached through Manager and ManagerValue, and the catalog's own
// settings file, reached through CatalogValue.
class CatalogDataTest : public CatalogTest {
 protected:
  void SetUp() override {
    CatalogTest::SetUp();
    foundation::CreateTaskRegistry(m_registry);
    nativefile::RegisterDefaultFileHandlers();
    // The directory may already be there, so a failed creation is accepted as long as it exists.
    ASSERT_TRUE(foundation::MakeDirectory("C:\\CLIPART") ||
                foundation::DirectoryExists("C:\\CLIPART"));
    // LocationDirectory takes the local directory from this key, so it has to name the same place
    // as the catalog file opened below.
    Manager("Media", "C:\\CLIPART");
    Manager("Current Subject", nullptr);
    catalog = std::make_unique<CatalogData>();
    catalog->OpenCatalogFile(LOCATION_LOCAL, "C:\\CLIPART\\VIVIZA.INI");
  }
  void TearDown() override {
    // The reverse of SetUp. The catalog goes first because clearing it can still delete a search
    // results file, which needs the rest of the fixture standing.
    catalog.reset();
    foundation::DestroyTaskRegistry(m_registry);
    CatalogTest::TearDown();
  }
  static void Manager(const char* key, const char* value) {
    foundation::WriteSettingsString(foundation::SharedSettings(), kManagerSection, key, value);
  }
  // The default is an empty text, so a missing key and an empty value look the same to the caller.
  static std::string ManagerValue(const char* key) {
    char buffer[256] = {};
    foundation::ReadSettingsString(foundation::SharedSettings(), kManagerSection, key, "", buffer,
                                   sizeof buffer);
    return buffer;
  }
  // Looks up a subject's file name under the subject's name; an empty text means that the catalog
  // has no such key, as after a rename.
  std::string CatalogValue(const char* key) {
    std::string value;
    return catalog->settings.ReadString("Subjects", key, "", value);
  }
  // A file entry with its symbols (name and keywords each) in the current subject.
  void AddFile(const char* path, const char* keywords,
               std::vector<std::pair<const char*, const char*>> symbols) {
    // The entry goes into whichever subject is current, so a test must add or select that subject
    // first. Type 2 is what LookupFileType gives for DRW. A failed ASSERT here leaves only this
    // helper, not the calling test.
    const int16_t file = catalog->AddFileToSubject(path, "", 2, catalog->view.index, keywords, "");
    ASSERT_GE(file, 0) << path;
    for (auto [name, words] : symbols)
      ASSERT_GE(catalog->AddSymbolToFile(name, catalog->view.index, file, words, ""), 0);
  }
  // Writes each file as name:match, followed by its symbols as name=match and state, one digit
  // each. "CAT.DRW:1 Whisker=11" is a file that matched with a symbol whose match and state are
  // both 1.
  std::vector<std::string> ResultFiles() {
    std::vector<std::string> out;
    const CatalogSubject& s = catalog->view.subject;
    for (const CatalogFileEntry& f : s.files) {
      // A std::string cannot be made from a null pointer, so this relies on every nameId naming a
      // live string.
      std::string line = std::string(StringText(s.strings, f.nameId)) + ":" + char('0' + f.match);
      for (const CatalogSymbolEntry& y : f.symbols)
        line += std::string(" ") + StringText(s.strings, y.nameId) + "=" + char('0' + y.match) +
                char('0' + y.state);
      out.push_back(line);
    }
    return out;
  }

  // Held by pointer so that a test can destroy the catalog before its end and look at what is left
  // on disk.
  std::unique_ptr<CatalogData> catalog;

 private:
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

// Sky is added before Animals yet listed after it, so the order is by name. The location itself
// comes first with the caller's value (7) and index -1, and it is listed even when it has no
// catalog or is not a known location.
TEST_F(CatalogDataTest, ACatalogIsListedWithItsSubjectsInListOrder) {
  ASSERT_TRUE(catalog->AddSubject("Sky"));
  ASSERT_TRUE(catalog->AddSubject("Animals"));
  catalog->CloseCurrentSubject();
  const struct {
    const char* name;
    std::vector<std::string> listed;  // name:value:index
  } cases[] = {
      {"Local", {"Local:7:-1", "Animals:0:0", "Sky:0:1"}},
      {"CD-ROM", {"CD-ROM:7:-1"}},  // no catalog file there
      {"Elsewhere", {"Elsewhere:7:-1"}},
  };
  for (const auto& c : cases) {
    std::vector<CatalogListItem> items;
    FillCatalogSubjectList(c.name, 7, items);
    std::vector<std::string> listed;
    for (const CatalogListItem& item : items)
      listed.push_back(item.name + ":" + std::to_string(item.value) + ":" +
                       std::to_string(item.subjectIndex));
    EXPECT_EQ(listed, c.listed) << c.name;
  }
}

// A number is appended only when the plain name is taken, and the stem gives up a character for
// each further digit. Tigers1 to Tigers9 are followed by Tiger10, although Tigers10 would still
// fit eight characters, and after Tiger99 comes Tige100. Elephant already has eight characters, so
// its first numbered name is Elephan1.
TEST_F(CatalogDataTest, SubjectFileNamesAreUniqueAndKeepEightCharacters) {
  struct Case {
    const char* base;
    std::vector<std::string> taken;
    const char* expected;
  };
  auto numbered = [](const std::string& stem, int from, int to) {
    std::vector<std::string> names;
    for (int n = from; n <= to; ++n) names.push_back(stem + std::to_string(n));
    return names;
  };
  std::vector<std::string> animals = numbered("Animals", 1, 9);
  animals.push_back("Animals");
  std::vector<std::string> tigers = numbered("Tigers", 1, 9);
  tigers.push_back("Tigers");
  // With the ten names of tigers added, all one-digit and two-digit candidates are taken, which
  // forces a third digit.
  std::vector<std::string> many = numbered("Tiger", 10, 99);
  many.insert(many.end(), tigers.begin(), tigers.end());
  const Case cases[] = {
      {"Animals", {"Animals"}, "Animals1.MED"},
      {"Animals", animals, "Animal10.MED"},
      {"Tigers", tigers, "Tiger10.MED"},
      {"Tigers", many, "Tige100.MED"},
      {"Elephant", {"Elephant"}, "Elephan1.MED"},
      {"Elephant", numbered("Elephan", 1, 9), "Elephant.MED"},
      {"Birds", {}, "Birds.MED"},
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(foundation::MakeDirectory("C:\\NAMES"));
    for (const std::string& name : c.taken) PutFile("C:\\NAMES\\" + name + ".MED", "");
    // The number of taken names goes into the message because several cases share a base name.
    EXPECT_EQ(MakeUniqueSubjectName("C:\\NAMES", c.base, ".MED"),
              std::string("C:\\NAMES\\") + c.expected)
        << c.base << " " << c.taken.size();
    // Names left over from one case would change the result of the next, so the directory is
    // emptied and removed each time.
    for (const std::string& name : c.taken)
      foundation::DeleteFileByName(("C:\\NAMES\\" + name + ".MED").c_str());
    ASSERT_TRUE(foundation::RemoveDirectoryPath("C:\\NAMES"));
  }
}

TEST_F(CatalogDataTest, AddingASubjectWritesItsFileAndItsKey) {
  ASSERT_TRUE(catalog->AddSubject("Animals"));
  EXPECT_EQ(catalog->view.subject.fileName, "Animals.MED");
  // The size of a subject file that has no entries yet.
  EXPECT_EQ(File("C:\\CLIPART\\Animals.MED").size(), 172u);
  EXPECT_EQ(CatalogValue("Animals"), "Animals.MED");
  EXPECT_EQ(ManagerValue("Current Subject"), "Animals");
  ASSERT_TRUE(catalog->AddSubject("Animal world"));
  // The name stops before the space, and since Animal.MED differs from Animals.MED no number is
  // needed.
  EXPECT_EQ(catalog->view.subject.fileName, "Animal.MED");
  ASSERT_TRUE(catalog->AddSubject("Birds"));
  EXPECT_EQ(catalog->SubjectCount(), 3);
  // The list is kept in name order: the space in "Animal world" sorts before the s of "Animals",
  // so the newer subject takes index 0 and Animals moves to 1. An index kept across AddSubject may
  // therefore name another subject.
  EXPECT_EQ(catalog->subjects[0].name, "Animal world");
  EXPECT_EQ(catalog->view.index, 2);
  // The list comes back from the catalog file.
  CatalogData again;
  again.OpenCatalogFile(LOCATION_LOCAL, "C:\\CLIPART\\VIVIZA.INI");
  ASSERT_EQ(again.SubjectCount(), 3);
  EXPECT_EQ(again.subjects[1].path, "C:\\CLIPART\\Animals.MED");
  EXPECT_FALSE(catalog->AddSubject("Animals"));  // named once only
  EXPECT_FALSE(catalog->AddSubject("..."));      // no file name to be made of it
}

TEST_F(CatalogDataTest, PerSubjectThumbnailsGetTheirDirectory) {
  catalog->settings.WriteInt("Version", "VersionNo", 1);
  // The version was written after SetUp had opened the catalog, so it is opened again to take it
  // up.
  catalog->OpenCatalogFile(LOCATION_LOCAL, "C:\\CLIPART\\VIVIZA.INI");
  EXPECT_TRUE(catalog->perSubjectThumbnails);
  ASSERT_TRUE(catalog->AddSubject("Fish"));
  EXPECT_TRUE(foundation::DirectoryExists("C:\\CLIPART\\THUMBS\\Fish"));
}

TEST_F(CatalogDataTest, RenamingAndRemovingFiles) {
  ASSERT_TRUE(catalog->AddSubject("Animals"));
  AddFile("C:\\ART\\CAT.DRW", "cat", {});
  ASSERT_TRUE(catalog->RenameSubject("Beasts"));
  EXPECT_EQ(CatalogValue("Animals"), "");
  // Only the key changes; the subject file keeps the name it was created with.
  EXPECT_EQ(CatalogValue("Beasts"), "Animals.MED");
  EXPECT_EQ(catalog->subjects[0].name, "Beasts");

  // Sets the reply that the question box will get. IDNO must leave the entry in place, or the
  // removal after it would have nothing to ask about.
  Answer() = IDNO;
  EXPECT_EQ(catalog->RemoveFileWithQuestion(0), IDNO);
  EXPECT_EQ(
      Texts().back(),
      "Are you sure you want to remove the reference to the file CAT.DRW and all of its symbols?");
  Answer() = IDYES;
  EXPECT_EQ(catalog->RemoveFileWithQuestion(0), IDYES);
  EXPECT_TRUE(catalog->view.subject.files.empty());
  // The index is now past the last file. The reply is still IDYES, so 0 shows that nothing was
  // removed, as distinct from either answer.
  EXPECT_EQ(catalog->RemoveFileWithQuestion(0), 0);
}

TEST_F(CatalogDataTest, ASubjectHeldElsewhereMayNotBeRenamed) {
  ASSERT_TRUE(catalog->AddSubject("Animals"));
  // The catalog has to let go of the file first, so that holder is the one that has it open when
  // the subject is selected again.
  catalog->CloseCurrentSubject();
  CatalogSubject holder;
  ResetSubject(holder, "Animals");
  ASSERT_TRUE(ReadSubjectFile(holder, "C:\\CLIPART\\Animals.MED"));
  ASSERT_TRUE(catalog->SelectSubject(0));
  EXPECT_TRUE(catalog->view.subject.readOnly);
  EXPECT_TRUE(catalog->thumbnailLock);  // takes the read-only mark
  catalog->thumbnailLock = false;
  EXPECT_FALSE(catalog->IsSubjectWritable(0));
  EXPECT_FALSE(catalog->RenameSubject("Beasts"));
  EXPECT_EQ(Texts().back(),
            "Cannot change the subject file for Animals because it is either write-protected or "
            "currently in use.");
  // Holder still has the file open and the refused rename changed nothing, so the different answer
  // comes from this flag alone.
  catalog->thumbnailLock = true;
  EXPECT_TRUE(catalog->IsSubjectWritable(0));
  CloseSubjectFile(holder);
}

TEST_F(CatalogDataTest, CataloguingAddsDrawingsWithTheirNamedSymbols) {
  ASSERT_TRUE(catalog->AddSubject("Shapes"));
  // A drawing of three symbols, two of them named.
  {
    document::CDrawing drawing;
    drawing.SetFileName("C:\\CLIPART\\BOXES.DRW");
    auto part = std::make_unique<document::CPageListPart>();
    part->Props().SetProperty(document::PROP_PAGELIST_ROLE, document::PAGELIST_PAGES);
    auto page = std::make_unique<document::CPage>(0, 0, 0);
    auto layer = std::make_unique<document::CLayer>();
    // The unnamed box stands between the named ones, so the test can tell skipping it from
    // stopping at it.
    for (const char* name : {"Small box", "", "Big box"}) {
      auto* s =
          new document::CGroupSymbol(new document::CRectShape(geometry::BoundsL{0, 0, 100, 100}));
      if (*name) {
        ASSERT_TRUE(s->Props().SetPropertyText(name, document::PROP_NAME));
      }
      ASSERT_TRUE(layer->Symbols().InsertSharedInList(nullptr, s));
    }
    ASSERT_TRUE(page->AppendLayer(std::move(layer)));
    ASSERT_TRUE(part->AppendPage(std::move(page)));
    ASSERT_TRUE(drawing.AppendPart(std::move(part)));
    // No path is passed, so the file goes to the name given by SetFileName.
    ASSERT_TRUE(nativefile::WriteDrawingFile(drawing, 0, nullptr, 0));
  }
  PutFile("C:\\CLIPART\\NOTES.TXT", "x");
  PutFile("C:\\CLIPART\\SKY.BMP", "x");
  struct Log {
    std::vector<std::string> shown;
    std::vector<int16_t> percents;
  } log;
  // The callbacks capture nothing and reach the log through context, so log must outlive the
  // CatalogFiles call.
  CatalogFilesProgress progress;
  progress.context = &log;
  progress.status = [](void* c, const char* name) { static_cast<Log*>(c)->shown.push_back(name); };
  progress.percent = [](void* c, int16_t p) { static_cast<Log*>(c)->percents.push_back(p); };
  catalog->CatalogFiles(
      true, {"c:\\clipart\\boxes.drw", "C:\\CLIPART\\NOTES.TXT", "C:\\CLIPART\\SKY.BMP"}, 0,
      progress, nullptr);
  EXPECT_EQ(log.shown, (std::vector<std::string>{"BOXES.DRW", "SKY.BMP"}));
  // The 50 is one of two files: NOTES.TXT has no known type and is left out of the count, which
  // would otherwise give 33.
  EXPECT_EQ(log.percents, (std::vector<int16_t>{0, 50, 100, 100, 0, 0}));
  // Saved and selected again: what the file holds.
  const CatalogSubject& s = catalog->view.subject;
  EXPECT_FALSE(s.modified);
  ASSERT_EQ(s.files.size(), 2u);
  EXPECT_STREQ(StringText(s.strings, s.files[0].directoryId), "C:\\CLIPART");
  EXPECT_STREQ(StringText(s.strings, s.files[0].keywordsId), "BOXES.DRW");
  // SKY.BMP holds a single byte and is no real bitmap, but it is still entered under the type of
  // its extension.
  EXPECT_EQ(s.files[1].fileType, 7);
  ASSERT_EQ(s.files[0].symbols.size(), 2u);
  // Third in the drawing but second here, because the unnamed symbol gets no entry. Its keywords
  // are those of the file followed by its own name.
  EXPECT_STREQ(StringText(s.strings, s.files[0].symbols[1].nameId), "Big box");
  EXPECT_STREQ(StringText(s.strings, s.files[0].symbols[1].keywordsId), "BOXES.DRW, Big box");

  // Collecting only gathers the paths.
  std::vector<std::string> collected;
  // The xyz path is dropped for want of a known type and the other comes back upper-cased. Neither
  // file was created, so collecting does not depend on their being there.
  catalog->CatalogFiles(false, {"a.wmf", "b.xyz"}, 0, {}, &collected);
  EXPECT_EQ(collected, std::vector<std::string>{"A.WMF"});
}

TEST_F(CatalogDataTest, SearchingCopiesWhatMatches) {
  ASSERT_TRUE(catalog->AddSubject("Animals"));
  AddFile("C:\\ART\\CAT.DRW", "pets", {{"Tail", "fur"}, {"Whisker", "Concatenate"}});
  AddFile("C:\\ART\\DOG.DRW", "CAT", {{"Bone", "food"}});
  AddFile("C:\\ART\\COW.DRW", "farm", {{"Horn", "bull"}});
  ASSERT_TRUE(catalog->AddSubject("Birds"));
  AddFile("C:\\ART\\OWL.DRW", "cat", {});
  const uint8_t kinds = KIND_FILE_NAME | KIND_SYMBOL_NAME | KIND_KEYWORDS;

  // With false a part of a text is enough, in either case: CAT.DRW matches by name, Whisker by
  // "Concatenate", DOG.DRW and OWL.DRW by keywords. COW.DRW has no match and is left out, while a
  // file that is taken brings all its symbols, so Tail appears as 00.
  ASSERT_TRUE(catalog->SearchCatalog("cat", false, kinds, catalog->AllSubjects()));
  EXPECT_EQ(catalog->view.subject.name, "Search Results");
  // The results take the index just past the last subject, which is also how the next search names
  // them as its source.
  EXPECT_EQ(catalog->view.index, catalog->SubjectCount());
  EXPECT_TRUE(catalog->thumbnailLock);
  EXPECT_EQ(ManagerValue("Current Subject"), "Search Results");
  EXPECT_EQ(ResultFiles(), (std::vector<std::string>{"CAT.DRW:1 Tail=00 Whisker=11",
                                                     "DOG.DRW:1 Bone=00", "OWL.DRW:1"}));
  EXPECT_EQ(catalog->view.subject.files[2].sourceSubject, 1);
  // A copy, because the next search replaces the path in the catalog and this file must still be
  // looked for afterwards.
  const std::string firstResults = catalog->searchResultsPath;
  EXPECT_EQ(foundation::FileExists(firstResults.c_str()), 1);

  // Searching the results narrows them.
  ASSERT_TRUE(catalog->SearchCatalog("Concatenate", true, kinds, catalog->SubjectCount()));
  // The file itself no longer matches, hence CAT.DRW:0, but it stays because its symbol Whisker
  // does.
  EXPECT_EQ(ResultFiles(), (std::vector<std::string>{"CAT.DRW:0 Tail=00 Whisker=11"}));
  EXPECT_EQ(foundation::FileExists(firstResults.c_str()), 0);

  // A complete match takes the whole text; nothing found leaves the results as they are.
  const std::string results = catalog->searchResultsPath;
  // "ca" is part of several texts but the whole of none, so the search fails.
  EXPECT_FALSE(catalog->SearchCatalog("ca", true, kinds, catalog->AllSubjects()));
  EXPECT_EQ(catalog->searchResultsPath, results);
  EXPECT_EQ(ResultFiles().size(), 1u);
  ASSERT_TRUE(catalog->SelectSubject(0));
  ASSERT_TRUE(catalog->SearchCatalog("CAT", true, KIND_KEYWORDS, 0));
  // The mask leaves only keywords, and true asks for the whole text: DOG.DRW has exactly "CAT",
  // while "Concatenate" merely contains it. OWL.DRW would match too but belongs to subject 1.
  EXPECT_EQ(ResultFiles(), (std::vector<std::string>{"DOG.DRW:1 Bone=00"}));
  // TearDown resets the pointer again, which does nothing once it is empty.
  catalog.reset();  // clearing the catalog deletes the results file
  EXPECT_EQ(foundation::FileExists(results.c_str()), 0);
}

TEST_F(CatalogDataTest, LocationDirectories) {
  Manager("CDMedia", "E:");
  Manager("NetMedia", "N:\\SHARED");
  foundation::WriteSettingsString(foundation::SystemSettings(), "Ornivex", "ClipArt",
                                  "C:\\ONX\\CLIPART");
  EXPECT_EQ(LocationDirectory(LOCATION_LOCAL), "C:\\CLIPART");
  EXPECT_EQ(LocationDirectory(LOCATION_CD_ROM), "E:\\MEDIA\\");
  EXPECT_EQ(LocationDirectory(LOCATION_NETWORK), "N:\\SHARED");
  EXPECT_EQ(LocationDirectory(LOCATION_COMPANION), "C:\\ONX\\CLIPART");
  EXPECT_EQ(LocationDirectory(4), "");
  Manager("CDMedia", "F:\\ART\\");
  EXPECT_EQ(LocationDirectory(LOCATION_CD_ROM), "F:\\ART\\");
  Manager("NetMedia", nullptr);
  char windows[260];
  GetWindowsDirectory(windows, sizeof windows);
  EXPECT_EQ(CatalogDirectory(LOCATION_LOCAL), "C:\\CLIPART");
  // For a number that is no location, CatalogDirectory falls back to the Windows directory, where
  // LocationDirectory gives an empty text.
  EXPECT_EQ(CatalogDirectory(5), windows);
  catalog->location = LOCATION_COMPANION;
  EXPECT_EQ(catalog->CurrentCatalogDirectory(), "C:\\ONX\\CLIPART");
}

TEST_F(CatalogDataTest, SettingsFilesAreNamedInTheWindowsDirectory) {
  char windows[260];
  GetWindowsDirectory(windows, sizeof windows);
  CatalogSettingsFile file;
  // With 1 the name is a bare one, completed with the Windows directory and .INI; with 0 it is
  // taken as a full path. The same object is used throughout, so each call must replace the
  // earlier name, and null must clear it.
  SetUpSettingsFile(file, "ONX", 1);
  EXPECT_EQ(file.FileName(), std::string(windows) + "\\ONX.INI");
  SetUpSettingsFile(file, "D:\\CAT\\VIVIZA.INI", 0);
  EXPECT_EQ(file.FileName(), "D:\\CAT\\VIVIZA.INI");
  SetUpSettingsFile(file, nullptr, 0);
  EXPECT_EQ(file.FileName(), "");
  // The extension is found in lower or upper case, and -1 stands for an unknown one.
  EXPECT_EQ(LookupFileType("wmf"), 6);
  EXPECT_EQ(LookupFileType("DRW"), 2);
  EXPECT_EQ(LookupFileType("XYZ"), -1);
}

}  // namespace
}  // namespace catalog
