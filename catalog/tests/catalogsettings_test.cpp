// The catalog manager's settings: locations by name and their catalog files, the file-type
// table, and the list of recent subjects in ONX.INI.
#include "catalog/catalogsettings.h"

#include <gtest/gtest.h>

#include "catalog/catalogdata.h"
#include "catalog/tests/catalogfixture.h"
#include "foundation/filelib.h"
#include "platform/platform.h"
#include "win/kernel.h"

namespace catalog {
namespace {

using namespace fixtures;

// Checks the catalog manager's settings at two levels: the functions that give meaning to keys in
// ONX.INI, and the settings file class underneath them. Tests of the first kind write raw keys
// through the settings object, call the function and read the keys back with Value(). The base
// fixture makes a fresh home before the settings are opened, so no key survives from an earlier
// test. Tests of the second kind use files of their own and also look at the written bytes, past
// the class.
class CatalogSettingsTest : public CatalogTest {
 protected:
  void SetUp() override {
    CatalogTest::SetUp();
    OpenManagerSettings(settings);
  }
  std::string Value(const char* key) {
    std::string v;
    return settings.ReadString(kManagerSection, key, "<none>", v);
  }
  CatalogSettingsFile settings;
};

TEST_F(CatalogSettingsTest, TheSettingsAreOnxIniInTheWindowsDirectory) {
  EXPECT_EQ(settings.FileName(), "C:\\WINDOWS\\ONX.INI");
}

TEST_F(CatalogSettingsTest, CurrentCatalogNamesALocationWithoutRegardToCase) {
  // A name that is unknown or empty falls back to location 0, the local one.
  const struct {
    const char* text;
    int16_t location;
  } cases[] = {{"cd-rom", 1}, {"Network", 2}, {"LOCAL", 0}, {"Foo", 0}, {"", 0}};
  for (const auto& c : cases) {
    settings.WriteString(kManagerSection, kKeyCurrentCatalog, c.text);
    EXPECT_EQ(ReadCurrentCatalog(settings), c.location) << c.text;
  }
  // The search itself answers -1 for an unknown name; the fallback to 0 is made by
  // ReadCurrentCatalog.
  EXPECT_EQ(FindLocationByName("Foo"), -1);
}

TEST_F(CatalogSettingsTest, EachLocationHasItsCatalogFile) {
  settings.WriteString(kManagerSection, "Media", "C:\\ART");
  settings.WriteString(kManagerSection, "CDMedia", "E:");
  settings.WriteString(kManagerSection, "NetMedia", "");
  const struct {
    int16_t location;
    bool named;
    const char* path;
  } cases[] = {{0, true, "C:\\ART\\VIVIZA.INI"},
               {1, true, "E:\\MEDIA\\VIVIZA.INI"},
               {2, false, ""},
               {3, true, "C:\\WINDOWS\\ONXART.INI"}};
  for (const auto& c : cases) {
    std::string path;
    EXPECT_EQ(CatalogIniPath(c.location, path), c.named) << c.location;
    EXPECT_EQ(path, c.path) << c.location;
  }
  // A path alone does not make a location available: location 0 is named, but its file is created
  // only below.
  EXPECT_FALSE(IsLocationAvailable(0));
  ASSERT_TRUE(foundation::MakeDirectory("C:\\ART"));
  PutFile("C:\\ART\\VIVIZA.INI", "[Subjects]\r\n");
  EXPECT_TRUE(IsLocationAvailable(0));
  EXPECT_FALSE(IsLocationAvailable(2));
}

TEST_F(CatalogSettingsTest, FileTypesGiveTheirMediaTypesAndIcons) {
  // The lookup ignores case, as "mid" shows. Media type and icon are separate answers: "+VD" has
  // icon 6 but no media type. The -1 of an unknown extension may be passed on and gives -1 again.
  const struct {
    const char* extension;
    int16_t type, media, icon;
  } cases[] = {{"mid", 14, 2, 3},  {"TIF", 12, 1, 1}, {"DRW", 2, 1, 0},  {"WMF", 6, 1, 4},
               {"+VD", 19, -1, 6}, {"AVI", 16, 3, 7}, {"FLC", 18, 3, 8}, {"XYZ", -1, -1, -1}};
  for (const auto& c : cases) {
    EXPECT_EQ(LookupFileType(c.extension), c.type) << c.extension;
    EXPECT_EQ(MediaTypeOfFileType(c.type), c.media) << c.extension;
    EXPECT_EQ(MediaIconOfFileType(c.type), c.icon) << c.extension;
  }
  EXPECT_EQ(FileTypeExtension(14), "MID");
  EXPECT_EQ(MediaTypeName(1), "Picture");
  // A type number without a text gives an empty string, not a null or an error.
  EXPECT_EQ(FileTypeText(5), "");
}

TEST_F(CatalogSettingsTest, EmptyRecentKeysTakeTheSubjectsInOrder) {
  const auto texts = FillRecentSubjects(settings, {"Animals", "Birds", "Cars"});
  EXPECT_EQ(texts, (std::vector<std::string>{"Animals", "Birds", "Cars"}));
  EXPECT_EQ(Value("Current3"), "Cars");
  // Three subjects fill three keys; the keys after them are not created, not even as empty ones.
  EXPECT_EQ(Value("Current4"), "<none>");
  EXPECT_EQ(Value("Current8"), "<none>");
  // A key already set keeps its subject, and no subject is listed twice.
  settings.WriteString(kManagerSection, "Current2", nullptr);
  // Writing nullptr deletes a key, so only Current1 is set when the list is filled again. Cars
  // stays there, Current2 takes Animals, Current3 takes Birds, and Cars is passed over because it
  // is already listed.
  settings.WriteString(kManagerSection, "Current1", "Cars");
  settings.WriteString(kManagerSection, "Current3", nullptr);
  EXPECT_EQ(FillRecentSubjects(settings, {"Animals", "Birds", "Cars"}),
            (std::vector<std::string>{"Cars", "Animals", "Birds"}));
}

TEST_F(CatalogSettingsTest, ChoosingAndAddingReorderTheRecentSubjects) {
  FillRecentSubjects(settings, {"Animals", "Birds", "Cars"});
  // Cars stands in Current3, yet the result is 4, while SwapRecentSubject below takes the key
  // number 3 itself. A result of 0 means the subject is not listed.
  EXPECT_EQ(FindSubjectInRecent(settings, "cars"), 4);
  EXPECT_EQ(FindSubjectInRecent(settings, "Dogs"), 0);
  SwapRecentSubject(settings, 3);
  EXPECT_EQ(Value("Current1"), "Cars");
  EXPECT_EQ(Value("Current3"), "Animals");
  // The list is now Cars, Birds, Animals. Pushing moves each of them one key down, so Animals goes
  // from Current3 to Current4.
  PushRecentSubject(settings, "Dogs");
  EXPECT_EQ(Value("Current1"), "Dogs");
  EXPECT_EQ(Value("Current2"), "Cars");
  EXPECT_EQ(Value("Current4"), "Animals");
  EXPECT_EQ(Value("Current5"), "<none>");
  // Appending moves the list one key up, which drops Dogs from Current1, and writes the new
  // subject to Current8 even though keys before it are empty.
  AppendRecentSubject(settings, "Eels");
  EXPECT_EQ(Value("Current1"), "Cars");
  EXPECT_EQ(Value("Current8"), "Eels");
  // A removed subject leaves the list; a renamed one is renamed there.
  RenameRecentSubject(settings, "birds", "Fowl");
  EXPECT_EQ(Value("Current2"), "Fowl");
  // An empty new name removes the subject, and the ones after it close the gap.
  RenameRecentSubject(settings, "Fowl", "");
  EXPECT_EQ(Value("Current2"), "Animals");
  EXPECT_EQ(FindSubjectInRecent(settings, "Fowl"), 0);
}

TEST_F(CatalogSettingsTest, TheSubjectsSectionIsReadLineByLineWhole) {
  // A key of 150 characters must come back uncut.
  const std::string longName(150, 'N');
  const struct {
    const char* what;
    std::string text;
    std::vector<std::pair<std::string, std::string>> pairs;
  } cases[] = {
      {"CR LF, and a last line without a line end",
       "[Version]\r\nVersionNo=1\r\n[Subjects]\r\nA=A.MED\r\nB=B.MED",
       {{"A", "A.MED"}, {"B", "B.MED"}}},
      {"a long line", "[Subjects]\n" + longName + "=L.MED\n", {{longName, "L.MED"}}},
      {"the next section ends it", "[Subjects]\nA=A.MED\n[Other]\nB=B.MED\n", {{"A", "A.MED"}}},
      {"a line without = ends it", "[Subjects]\nA=A.MED\nnothing\nB=B.MED\n", {{"A", "A.MED"}}},
      {"the header is matched exactly", "[subjects]\nA=A.MED\n", {}},
      {"a lone CR ends a line", "[Subjects]\rA=A.MED\rB=B.MED", {{"A", "A.MED"}, {"B", "B.MED"}}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseSubjectsSection(c.text), c.pairs) << c.what;
  }
  PutFile("C:\\WINDOWS\\VIVIZA.INI", cases[0].text);
  // The first text goes through a real file as well, so reading and parsing are checked together.
  // A file that does not exist gives an empty list.
  EXPECT_EQ(ReadSubjectsSection("C:\\WINDOWS\\VIVIZA.INI"), cases[0].pairs);
  EXPECT_TRUE(ReadSubjectsSection("C:\\WINDOWS\\NONE.INI").empty());
}

// The settings file class itself, over a file of its own in the Windows directory.
using CatalogSettingsFileTest = CatalogTest;

// Reads the file from the host's disk, past the settings class, to show what a write really left
// there.
std::string WindowsFile(const char* name) {
  return testkit::ReadHostFile(testkit::DriveC(std::string("WINDOWS/") + name));
}

// Counts the flushes and passes them on, so the file behaves as it does without counting. This
// works because the write methods reach Flush() through the virtual call.
class CountingCatalogFile : public CatalogSettingsFile {
 public:
  using CatalogSettingsFile::CatalogSettingsFile;
  void Flush() override {
    ++flushes;
    CatalogSettingsFile::Flush();
  }
  int flushes = 0;
};

TEST_F(CatalogSettingsFileTest, ReadsAndWrites) {
  CatalogSettingsFile file("viviza.ini");
  std::string s = "stale";
  // A null default counts as an empty text, and the old content of the string does not come back.
  EXPECT_EQ(file.ReadString("Catalog", "Missing", nullptr, s), "");
  EXPECT_EQ(file.ReadString("Catalog", "Missing", "dflt", s), "dflt");
  EXPECT_TRUE(file.WriteInt("Catalog", "Count", -5));
  EXPECT_NE(WindowsFile("viviza.ini").find("Count=-5"), std::string::npos);
  EXPECT_EQ(file.ReadInt("Catalog", "Count", 0), -5);
  EXPECT_TRUE(file.WriteString("Catalog", "Path", "C:\\CLIPART"));
  EXPECT_EQ(file.ReadString("Catalog", "Path", nullptr, s), "C:\\CLIPART");
  EXPECT_TRUE(file.WriteString("Catalog", "Path", nullptr));  // deletes the key
  EXPECT_EQ(file.ReadString("Catalog", "Path", "gone", s), "gone");
  EXPECT_TRUE(file.WriteString("Catalog", nullptr, nullptr));  // deletes the section
  // Count went with its section, so the default is returned.
  EXPECT_EQ(file.ReadInt("Catalog", "Count", 9), 9);
  // A value longer than the 1024 characters read is cut there.
  EXPECT_TRUE(file.WriteString("Catalog", "Long", std::string(5000, 'v').c_str()));
  EXPECT_EQ(file.ReadString("Catalog", "Long", nullptr, s).size(), 1024u);
}

TEST_F(CatalogSettingsFileTest, EmptyNameMeansWinIni) {
  CatalogSettingsFile file;
  EXPECT_TRUE(file.WriteInt("Catalog", "Shown", 1));
  EXPECT_NE(WindowsFile("WIN.INI").find("Shown=1"), std::string::npos);
  // Checked in both directions: the Windows profile functions see what the class wrote, and the
  // class reads what they wrote.
  EXPECT_EQ(GetProfileInt("Catalog", "Shown", 0), 1);
  ASSERT_TRUE(WriteProfileString("Catalog", "Path", "C:\\CLIPART"));
  std::string s;
  EXPECT_EQ(file.ReadString("Catalog", "Path", nullptr, s), "C:\\CLIPART");
  EXPECT_EQ(file.ReadInt("Catalog", "Shown", 0), 1);
}

TEST_F(CatalogSettingsFileTest, FlushesAfterASuccessfulWriteOnlyWhenSet) {
  // The second argument switches flushing after writes off at first.
  CountingCatalogFile file("viviza.ini", 0);
  EXPECT_TRUE(file.WriteInt("S", "K", 1));
  EXPECT_EQ(file.flushes, 0);
  file.SetFlushAfterWrite(1);
  EXPECT_TRUE(file.WriteInt("S", "K", 2));
  EXPECT_TRUE(file.WriteString("S", "K", "3"));
  EXPECT_EQ(file.flushes, 2);
  // The next file write is made to fail. The failed write must return false, cause no flush and
  // leave the earlier value 3 readable.
  platform::FailNth(platform::FAULT_FILE_WRITE, 1);
  EXPECT_FALSE(file.WriteInt("S", "K", -5));
  platform::ClearFaults();
  EXPECT_EQ(file.flushes, 2);
  EXPECT_EQ(file.ReadInt("S", "K", 0), 3);
}

}  // namespace
}  // namespace catalog
