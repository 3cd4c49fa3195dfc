/*
 * Checks how a profile document is created, searched, changed, saved and reopened, using real
 * files in the profile directory. A typical test creates a default profile, changes it through the
 * id-based helpers and looks at the caches, the file bytes or a second document opened from the
 * same file. The fixture routes message boxes to a recorder, so a test can script the answers and
 * count the messages. Some tests work on the process-wide document or on other global state
 * instead of the fixture's own, and those put it back themselves before they end.
 */
#include "nativefile/profiledocument.h"

#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "document/symbol.h"
#include "document/tests/docfixtures.h"
#include "document/undohistory.h"
#include "foundation/filelib.h"
#include "foundation/format.h"
#include "foundation/settings.h"
#include "foundation/units.h"
#include "foundation/upcalls.h"
#include "graphics/colorrecord.h"
#include "imaging/colorpalette.h"
#include "nativefile/drawingfile.h"
#include "nativefile/palettepart.h"
#include "nativefile/preferencestartup.h"
#include "nativefile/tests/filefixture.h"
#include "platform/module.h"
#include "platform/testkit/testkit.h"
#include "win/dos.h"
#include "win/user.h"

namespace {

using document::CLayer;
using document::CPage;
using document::CPageListPart;
using document::CSymbol;
using nativefile::CProfileDocument;
using namespace nativefile;

// The message boxes shown, and the buttons the next ones answer with (then Cancel).
std::vector<std::string> g_messages;
std::vector<int16_t> g_answers;
// Answers from the front of the queue, and with Cancel once the queue is empty, so a retry loop in
// the code under test comes to an end. With two IDRETRY queued, the third box gets IDCANCEL and
// three messages are recorded. A null text still adds an entry, which keeps the count right.
int16_t RecordingBox(const char* text, int16_t, uint16_t, HWND) {
  g_messages.emplace_back(text ? text : "");
  if (g_answers.empty()) return IDCANCEL;
  const int16_t answer = g_answers.front();
  g_answers.erase(g_answers.begin());
  return answer;
}

// Gives each test its own profile document and a message box that needs no user. The base fixture
// is set up inside SetUp and torn down last.
class ProfileTest : public filetest::DrawingFileTest {
 protected:
  void SetUp() override {
    // Tests reuse file names such as A.PRO, and creating a profile fails when its file exists, so
    // they depend on starting from a fresh home.
    testkit::FreshHome();
    DrawingFileTest::SetUp();
    g_messages.clear();
    g_answers.clear();
    // Value-initialised, so the message box is the one upcall the fixture fills in.
    foundation::Upcalls calls{};
    calls.messageBox = RecordingBox;
    m_calls = std::make_unique<foundation::CScopedUpcalls>(calls);
  }
  void TearDown() override {
    // LoadProfileDocument makes the document it loads the current profile. The pointer is cleared
    // here because m_profile dies with the fixture and must not stay reachable through it.
    foundation::SetCurrentProfile(nullptr);
    m_calls.reset();
    DrawingFileTest::TearDown();
  }

  // ASSERT_TRUE needs a function returning void, and a failure leaves just this helper: the
  // calling test goes on after the failure is recorded.
  static void SetPreference(const char* key, const char* value) {
    ASSERT_TRUE(
        foundation::WriteSettingsString(foundation::ProductSettings(), "Preferences", key, value));
  }
  // The profile directory is the Windows directory unless configured.
  static std::string InProfileDir(const std::string& name) { return ProfileDirectory() + name; }

  // Builds a section page whose property 7 holds a marker. The marker tells apart two pages that
  // carry the same id. The id goes through int16_t because number properties are stored signed.
  static std::unique_ptr<CPage> Section(uint16_t id, int16_t marker) {
    auto page = std::make_unique<CPage>();
    page->Props().StorePropertyNumber(PROFILE_PROP_ID, static_cast<int16_t>(id));
    page->Props().StorePropertyNumber(7, marker);
    return page;
  }

  CProfileDocument m_profile;
  // Held by pointer so that TearDown can end the scope before the base fixture is torn down.
  std::unique_ptr<foundation::CScopedUpcalls> m_calls;
};

// Makes a fresh rectangle symbol for each call, so two calls give two separate objects to store.
foundation::SharedRef<CSymbol> NewSample() {
  return foundation::SharedRef<CSymbol>(document::test::RectSymbol({0, 0, 100, 100}));
}

TEST_F(ProfileTest, LookupsFindEqualIdsOnlyAndRememberMisses) {
  ASSERT_TRUE(CreateDefaultProfileDocument(InProfileDir("A.PRO").c_str(), m_profile));
  auto* sections = GetProfileSectionList(m_profile);
  ASSERT_NE(sections, nullptr);

  // Id 0 at any level finds nothing and leaves the caches as they were.
  ASSERT_NE(ReadProfileListEntry(PROFILE_SECTION_NEW, m_profile), nullptr);
  // Plain auto copies the cache, so the lookups below cannot change the values compared against.
  const auto before = m_profile.SectionLookupCache();
  EXPECT_EQ(GetProfilePart(0, m_profile), nullptr);
  EXPECT_EQ(ReadProfileListEntry(0, m_profile), nullptr);
  // The zero id moves through the levels: part, section, section of an entry, entry, and last the
  // sample.
  EXPECT_EQ(FindProfileEntryByKind(0, 100, m_profile), nullptr);
  EXPECT_EQ(FindProfileEntryByKind(100, 0, m_profile), nullptr);
  EXPECT_EQ(GetProfileSample(100, 100, 0, m_profile), nullptr);
  EXPECT_EQ(m_profile.SectionLookupCache().id, before.id);
  EXPECT_EQ(m_profile.SectionLookupCache().page, before.page);

  // A miss is remembered; writing the section refreshes the cache, so it is then found.
  EXPECT_EQ(ReadProfileListEntry(104, m_profile), nullptr);
  // Valid together with a failed lookup is the remembered miss: the cache records that 104 has no
  // page, so validity alone does not mean that a page was found.
  EXPECT_TRUE(m_profile.SectionLookupCache().valid);
  int16_t value = -1;
  EXPECT_FALSE(GetProfileEntryValue(104, 1005, &value, m_profile));
  // A failed read leaves the caller's variable untouched, which lets callers preset a default.
  EXPECT_EQ(value, -1);
  // Section 104 does not exist yet, so this write has to create it as well as store the value. If
  // the remembered miss survived the write, the read on the next line would fail.
  ASSERT_TRUE(WriteSettingValue(104, 1005, 3, m_profile));
  ASSERT_TRUE(GetProfileEntryValue(104, 1005, &value, m_profile));
  EXPECT_EQ(value, 3);

  // Of two sections with one id the later page wins.
  ASSERT_TRUE(sections->AppendPage(Section(120, 1)));
  ASSERT_TRUE(sections->AppendPage(Section(120, 2)));
  // The pages were appended straight to the list and not through the profile helpers, so the
  // caches are dropped by hand before the lookup.
  m_profile.ClearCaches();
  ASSERT_TRUE(GetProfileEntryValue(120, 7, &value, m_profile));
  EXPECT_EQ(value, 2);

  // A page without property 1000 answers no lookup.
  auto anonymous = std::make_unique<CPage>();
  anonymous->Props().StorePropertyNumber(7, 9);
  ASSERT_TRUE(sections->AppendPage(std::move(anonymous)));
  // Section 120 was just looked up and may still be cached. Without this the next read could be
  // answered from the cache and say nothing about how the search treats the page without an id.
  m_profile.ClearCaches();
  ASSERT_TRUE(GetProfileEntryValue(120, 7, &value, m_profile));
  EXPECT_EQ(value, 2);
  EXPECT_EQ(ReadProfileListEntry(121, m_profile), nullptr);
}

// Covers finding, adding and removing parts by id, and the extra demand that part 100 is a page
// list.
TEST_F(ProfileTest, PartsMatchByIdAndClass) {
  ASSERT_TRUE(CreateDefaultProfileDocument(InProfileDir("A.PRO").c_str(), m_profile));
  // Of two parts with one id the earlier wins; a part without an id answers nothing.
  ASSERT_TRUE(m_profile.AppendPart(std::make_unique<document::CDocumentPart>(9)));
  // Both parts get id 300, and the marker in property 7 shows which of them a lookup returned.
  for (int16_t marker : {1, 2}) {
    auto part = std::make_unique<document::CDocumentPart>(9);
    part->Props().StorePropertyNumber(PROFILE_PROP_ID, 300);
    part->Props().StorePropertyNumber(7, marker);
    ASSERT_TRUE(m_profile.AppendPart(std::move(part)));
  }
  int32_t position = -1;
  auto* found = FindProfilePart(300, &position, m_profile);
  ASSERT_NE(found, nullptr);
  // The section list is at 0, the part without an id at 1 and the two with id 300 at 2 and 3, so
  // the earlier holder is at 2.
  EXPECT_EQ(position, 2);
  int16_t marker = 0;
  found->Props().GetMappedPropertyValue(7, marker);
  EXPECT_EQ(marker, 1);
  EXPECT_EQ(GetProfilePart(301, m_profile), nullptr);

  // Adding under an id that exists replaces the first holder of it; 0 and 100 are never
  // removed.
  EXPECT_FALSE(RemoveProfilePart(0, m_profile));
  EXPECT_FALSE(RemoveProfilePart(PROFILE_PART_SECTIONS, m_profile));
  // Id 0 and a null part are both refused, and neither call changes the number of parts checked
  // below.
  EXPECT_FALSE(AddProfilePart(0, std::make_unique<document::CDocumentPart>(9), m_profile));
  EXPECT_FALSE(AddProfilePart(5, nullptr, m_profile));
  ASSERT_TRUE(AddProfilePart(300, std::make_unique<document::CDocumentPart>(9), m_profile));
  // One part was removed and one added, so the count stays at 4. The new part goes in behind the
  // remaining old one, which is why the lookup below finds marker 2.
  EXPECT_EQ(m_profile.Parts().size(), 4u);
  found = FindProfilePart(300, &position, m_profile);
  found->Props().GetMappedPropertyValue(7, marker);
  EXPECT_EQ(marker, 2);  // the second of the old pair is now the first
  // Each call removes a single holder of the id: first the old part with marker 2, then the one
  // added last. The third call finds nothing left.
  EXPECT_TRUE(RemoveProfilePart(300, m_profile));
  EXPECT_TRUE(RemoveProfilePart(300, m_profile));
  EXPECT_FALSE(RemoveProfilePart(300, m_profile));

  // A part 100 that is not a page list holds no sections.
  CProfileDocument foreign;
  auto raw = std::make_unique<document::CDocumentPart>(9);
  raw->Props().StorePropertyNumber(PROFILE_PROP_ID, PROFILE_PART_SECTIONS);
  ASSERT_TRUE(foreign.AppendPart(std::move(raw)));
  // The id matches but the class does not, so readers see no sections, writes fail instead of
  // making a section, and the version falls back to 0.
  EXPECT_EQ(GetProfileSectionList(foreign), nullptr);
  EXPECT_EQ(ReadProfileListEntry(100, foreign), nullptr);
  EXPECT_FALSE(WriteSettingValue(104, 1, 1, foreign));
  EXPECT_EQ(GetProfileVersion(foreign), 0);
}

TEST_F(ProfileTest, EntriesAndSamples) {
  ASSERT_TRUE(CreateDefaultProfileDocument(InProfileDir("A.PRO").c_str(), m_profile));
  // The setter takes value, property, entry, section, while GetProfileListEntryValue takes
  // section, entry, property. In these three calls the entry, the property and the section are 0
  // in turn, and each is refused with 0.
  EXPECT_EQ(SetProfileEntryProperty(m_profile, 4, 1001, 0, 101), 0);
  EXPECT_EQ(SetProfileEntryProperty(m_profile, 4, 0, 1, 101), 0);
  EXPECT_EQ(SetProfileEntryProperty(m_profile, 4, 1001, 1, 0), 0);
  ASSERT_EQ(SetProfileEntryProperty(m_profile, 4, 1001, 1, 101), 1);
  int16_t value = 0;
  ASSERT_TRUE(GetProfileListEntryValue(101, 1, 1001, &value, m_profile));
  EXPECT_EQ(value, 4);
  EXPECT_FALSE(GetProfileListEntryValue(101, 1, 1002, &value, m_profile));
  // Changing an entry's id clears the caches, so the old id no longer finds it.
  ASSERT_EQ(SetProfileEntryProperty(m_profile, 2, PROFILE_PROP_ID, 1, 101), 1);
  // The value 2 was written to the id property of entry 1, which renames that entry: it answers to
  // 2 from now on. A stale cache would still return it for 1.
  EXPECT_EQ(FindProfileEntryByKind(101, 1, m_profile), nullptr);
  EXPECT_NE(FindProfileEntryByKind(101, 2, m_profile), nullptr);

  // Samples: a second one of an id replaces the first; the one handed out is private.
  auto held = NewSample();
  // Despite its name, this call stores a sample: section 101, entry 3, sample id 7. Entry 3 does
  // not exist yet and is made on the way.
  ASSERT_TRUE(LookupProfileEntry(101, 3, 7, held, m_profile));
  ASSERT_TRUE(LookupProfileEntry(101, 3, 7, NewSample(), m_profile));
  ASSERT_TRUE(LookupProfileEntry(101, 3, 8, held, m_profile));
  const CLayer* entry = FindProfileEntryByKind(101, 3, m_profile);
  ASSERT_NE(entry, nullptr);
  // Three samples were stored under two ids: the second 7 took the place of the first, and 8 was
  // added, which leaves 2.
  EXPECT_EQ(entry->Symbols().GetCount(), 2u);
  EXPECT_FALSE(held->Props().HasKey(PROFILE_PROP_ID));  // the caller's copy stays as it was
  SamplePosition position = nullptr;
  CSymbol* sample = FindProfileSample(101, 3, 8, &position, m_profile);
  ASSERT_NE(sample, nullptr);
  // The profile holds its own copy under id 8, so a caller that keeps changing its symbol does not
  // change the stored one.
  EXPECT_NE(sample, held.Get());
  EXPECT_NE(position, nullptr);
  EXPECT_TRUE(RemoveProfileSample(101, 3, 7, m_profile));
  EXPECT_FALSE(RemoveProfileSample(101, 3, 7, m_profile));
  EXPECT_EQ(GetProfileSample(101, 3, 7, m_profile), nullptr);
  // Sample id 0 is refused for storing, just as it is for looking up.
  EXPECT_FALSE(LookupProfileEntry(101, 3, 0, held, m_profile));
}

// Follows the page list and both caches through creation and removal, since a cache that outlived
// its page or layer would hand out a dangling pointer.
TEST_F(ProfileTest, ListsAndEntriesAreMadeAndRemovedWithTheirCaches) {
  ASSERT_TRUE(CreateDefaultProfileDocument(InProfileDir("L.PRO").c_str(), m_profile));
  CPageListPart* sections = GetProfileSectionList(m_profile);
  ASSERT_NE(sections, nullptr);
  // Also serves as the index of the first page added below, as new lists are appended at the end.
  const uint32_t before = sections->PageCount();
  // An entry of a kind without a list makes both, and the caches describe them.
  CLayer* entry = CreateProfileEntry(120, 3, m_profile);
  ASSERT_NE(entry, nullptr);
  ASSERT_EQ(sections->PageCount(), before + 1);
  CPage* list = sections->PageAt(before);
  EXPECT_EQ(list->LayerAt(0), entry);
  const auto& listCache = m_profile.SectionLookupCache();
  EXPECT_TRUE(listCache.valid && listCache.id == 120 && listCache.page == list);
  const auto& entryCache = m_profile.EntryLookupCache();
  EXPECT_TRUE(entryCache.valid && entryCache.sectionId == 120 && entryCache.entryId == 3 &&
              entryCache.layer == entry);
  // The entry shows, is not locked and has nothing but its id.
  EXPECT_TRUE(entry->Props().IsShown());
  EXPECT_FALSE(entry->Props().IsLocked());
  ASSERT_NE(entry->Props().Entries(), nullptr);
  // The one entry is the id itself. Shown and unlocked are therefore what the layer reports
  // without any stored property.
  EXPECT_EQ(entry->Props().Entries()->size(), 1u);
  // A second entry of the same id is added beside the first.
  EXPECT_NE(CreateProfileEntry(120, 3, m_profile), nullptr);
  EXPECT_EQ(list->LayerCount(), 2u);
  EXPECT_EQ(sections->PageCount(), before + 1);
  EXPECT_EQ(CreateProfileList(0, m_profile), nullptr);

  // Of two lists of one kind the later goes; 0, 100 and a missing kind remove nothing.
  CPage* second = CreateProfileList(120, m_profile);
  ASSERT_NE(second, nullptr);
  for (uint16_t kind : {0, 100, 121}) EXPECT_FALSE(RemoveProfileList(kind, m_profile)) << kind;
  // The list made along with the first entry and the explicit second one both stand, so the
  // refused removals changed nothing.
  EXPECT_EQ(sections->PageCount(), before + 2);
  EXPECT_TRUE(RemoveProfileList(120, m_profile));
  ASSERT_EQ(sections->PageCount(), before + 1);
  // The pointer comparison shows that the earlier list, the one holding the entries, is the one
  // that stayed.
  EXPECT_EQ(sections->PageAt(before), list);
  // Removal empties both caches, because either could refer to the page that was just deleted or
  // to a layer on it.
  EXPECT_FALSE(m_profile.SectionLookupCache().valid);
  EXPECT_FALSE(m_profile.EntryLookupCache().valid);
  // Of two entries with the same id the later one is found, as with sections but unlike parts,
  // where the earlier wins.
  EXPECT_EQ(FindProfileEntryByKind(120, 3, m_profile), list->LayerAt(1));
  EXPECT_TRUE(RemoveProfileList(120, m_profile));
  EXPECT_FALSE(RemoveProfileList(120, m_profile));
  EXPECT_EQ(ReadProfileListEntry(120, m_profile), nullptr);
  EXPECT_EQ(sections->PageCount(), before);
}

TEST_F(ProfileTest, NewProfilesHoldOnePartOneSectionOneEntry) {
  // The setting is read when the profile is created, so it is written before each round.
  for (const char* compress : {"0", "1"}) {
    SCOPED_TRACE(compress);
    SetPreference("CompressProfile", compress);
    // The rounds use N0.PRO and N1.PRO, because a second creation under the same name would be
    // refused.
    const std::string path = InProfileDir(std::string("N") + compress + ".PRO");
    // The second round reuses m_profile, whose saves were blocked at the end of the first, so
    // creation also has to work from that state.
    ASSERT_TRUE(CreateDefaultProfileDocument(path.c_str(), m_profile));
    ASSERT_EQ(m_profile.Parts().size(), 1u);
    auto* sections = GetProfileSectionList(m_profile);
    ASSERT_NE(sections, nullptr);
    ASSERT_EQ(sections->PageCount(), 1u);
    ASSERT_EQ(sections->PageAt(0)->LayerCount(), 1u);
    EXPECT_NE(FindProfileEntryByKind(100, 100, m_profile), nullptr);
    EXPECT_EQ(GetProfileVersion(m_profile), 1);
    filetest::ExpectCheckerPasses(path);
    // The file is what the writer gives with the method the setting chooses.
    const std::string written = filetest::FileBytes(path);
    const uint32_t method = compress[0] == '1' ? 0x30000000u : 0x10000000u;
    // Writes the unchanged document over its own file. Equal bytes show that creation used this
    // method and that writing the same content twice gives the same file.
    ASSERT_NE(WriteDrawingFile(m_profile, 0, nullptr, method), 0);
    EXPECT_EQ(filetest::FileBytes(path), written);
    // A file that is there already is never written over by a new profile.
    EXPECT_FALSE(CreateDefaultProfileDocument(path.c_str(), m_profile));
    // The document now carries the name of a file it did not create, so saving is blocked to keep
    // that file from being replaced later.
    EXPECT_TRUE(m_profile.SaveBlocked());
    EXPECT_EQ(filetest::FileBytes(path), written);
  }
}

TEST_F(ProfileTest, StartUpCopiesTheDeliveredProfileOnlyWhenNoneIsThere) {
  // No file called mine.pro is made, so the configured profile cannot be found at start-up.
  SetPreference("ProfileDocument", "mine.pro");
  {
    CProfileDocument delivered;
    ASSERT_TRUE(CreateDefaultProfileDocument(InProfileDir("default.pro").c_str(), delivered));
    // The value 6 marks the delivered profile. Finding it after loading proves a copy was taken
    // and not a new default profile made.
    ASSERT_TRUE(WriteSettingValue(104, 1005, 6, delivered));
    ASSERT_TRUE(SaveProfileDocument(delivered));
    ASSERT_TRUE(
        foundation::SetFileAttributesByName(InProfileDir("default.pro").c_str(), _A_RDONLY));
  }
  ASSERT_TRUE(LoadProfileDocument(m_profile));
  // The copy gets the name ik41.pro and not the configured one.
  EXPECT_EQ(m_profile.FileName(), InProfileDir("ik41.pro"));
  int16_t value = 0;
  ASSERT_TRUE(GetProfileEntryValue(104, 1005, &value, m_profile));
  EXPECT_EQ(value, 6);
  // Starts with all the low bits set, read-only included, so a call that left the variable alone
  // would fail the check below.
  WORD attributes = 0xFF;
  ASSERT_EQ(DosGetFileAttributes(InProfileDir("ik41.pro").c_str(), &attributes), 0);
  // The delivered file is read-only. The copy must lose that attribute, or the profile could not
  // be saved.
  EXPECT_EQ(attributes & _A_RDONLY, 0);
  char name[32] = {};
  foundation::ReadSettingsString(foundation::ProductSettings(), "Preferences", "ProfileDocument",
                                 "", name, sizeof name);
  EXPECT_STREQ(name, "mine.pro");  // the configured name is not changed
  EXPECT_TRUE(g_messages.empty());
}

TEST_F(ProfileTest, AnUnreadableProfileIsKeptAndNeverSavedOver) {
  const std::string path = InProfileDir("ik41.pro");
  const std::string damaged = "RIFF\x10\0\0\0ONX damaged";
  ASSERT_TRUE(testkit::WriteHostFile(testkit::HostPath(path), damaged));

  // Moved aside under the backup name, the user told once, a new profile in its place.
  EXPECT_TRUE(LoadProfileDocument(m_profile));
  // Counts the box recorded while loading. The answer queue is empty, so it was answered with
  // Cancel, and loading still succeeded.
  EXPECT_EQ(g_messages.size(), 1u);
  EXPECT_EQ(testkit::ReadHostFile(testkit::HostPath(InProfileDir("ik41.bak"))), damaged);
  EXPECT_NE(GetProfileSectionList(m_profile), nullptr);
  EXPECT_FALSE(m_profile.SaveBlocked());

  // When it cannot be moved aside (a backup is there), it stays as it is and saves refuse.
  ASSERT_TRUE(testkit::WriteHostFile(testkit::HostPath(path), damaged));
  CProfileDocument second;
  // False reports that no file stands behind the document. The document itself can still be used,
  // as the checks below show.
  EXPECT_FALSE(LoadProfileDocument(second));
  EXPECT_EQ(g_messages.size(), 2u);
  EXPECT_TRUE(second.SaveBlocked());
  EXPECT_NE(GetProfileSectionList(second), nullptr);  // a usable profile in memory
  EXPECT_FALSE(SaveProfileOnExit(second));
  EXPECT_EQ(testkit::ReadHostFile(testkit::HostPath(path)), damaged);
}

// An open that fails must leave the target document as it was, so reading has to succeed before
// anything in the target is replaced.
TEST_F(ProfileTest, AFailedOpenKeepsTheProfileAndItsName) {
  const std::string path = InProfileDir("A.PRO");
  ASSERT_TRUE(CreateDefaultProfileDocument(path.c_str(), m_profile));
  // This value is never saved, so it exists in memory alone. Finding it at the end shows that the
  // document was neither cleared nor read again.
  ASSERT_TRUE(WriteSettingValue(104, 1001, 9, m_profile));
  ASSERT_TRUE(testkit::WriteHostFile(testkit::HostPath(InProfileDir("BAD.PRO")), "not a drawing"));
  // Three ways to fail: a file that is not a drawing, a file that does not exist and a null name.
  EXPECT_FALSE(OpenProfileDocument(InProfileDir("BAD.PRO").c_str(), m_profile));
  EXPECT_FALSE(OpenProfileDocument(InProfileDir("NONE.PRO").c_str(), m_profile));
  EXPECT_FALSE(OpenProfileDocument(nullptr, m_profile));
  EXPECT_EQ(m_profile.FileName(), path);
  int16_t value = 0;
  ASSERT_TRUE(GetProfileEntryValue(104, 1001, &value, m_profile));
  EXPECT_EQ(value, 9);
}

TEST_F(ProfileTest, TheConfiguredNameStaysInTheProfileDirectory) {
  SetPreference("ProfileDocument", "..\\x.pro");
  // The directory part of the configured name is dropped, so ..\x.pro cannot lead out of the
  // profile directory.
  EXPECT_EQ(ConfiguredProfileName(), "x.pro");
  SetPreference("ProfileDocument", "");
  EXPECT_EQ(ConfiguredProfileName(), "ik41.pro");
  SetPreference("ProfileDocumentDir", "C:\\PROFILES");
  // The missing backslash is added, because callers append the file name directly to the result.
  EXPECT_EQ(ProfileDirectory(), "C:\\PROFILES\\");
}

// Builds a profile as an older program would have left it, then opens it twice to see the upgrade
// happen and its result last.
TEST_F(ProfileTest, OlderProfilesAreUpgradedOnce) {
  const std::string path = InProfileDir("OLD.PRO");
  ASSERT_TRUE(CreateDefaultProfileDocument(path.c_str(), m_profile));
  ASSERT_TRUE(WriteSettingValue(104, kProfileUpgradeKey, 3, m_profile));
  // Without this key the stored version no longer reads as 1, which is what makes the next open
  // upgrade the profile.
  GetProfileSectionList(m_profile)->Props().RemoveKey(PROFILE_PROP_VERSION);
  // Calls the file writer directly, so the document goes out as it stands here, without its
  // version.
  ASSERT_NE(WriteDrawingFile(m_profile, 0, nullptr, 0x10000000), 0);

  CProfileDocument read;
  ASSERT_TRUE(OpenProfileDocument(path.c_str(), read));
  EXPECT_EQ(GetProfileVersion(read), 1);
  int16_t value = 0;
  ASSERT_TRUE(GetProfileEntryValue(104, kProfileUpgradeKey, &value, read));
  // The upgrade turned the stored 3 into 2 and set the version to 1.
  EXPECT_EQ(value, 2);
  ASSERT_TRUE(SaveProfileDocument(read));
  CProfileDocument again;
  ASSERT_TRUE(OpenProfileDocument(path.c_str(), again));
  // The saved file now carries version 1, so the second open has nothing to upgrade and the value
  // stays 2.
  ASSERT_TRUE(GetProfileEntryValue(104, kProfileUpgradeKey, &value, again));
  EXPECT_EQ(value, 2);
}

// The toolbox list is entry 103 of section 100: property 1001 holds the count and the positions
// follow from 1002. Conversion keeps positions 0 to 116 in their order and closes the gaps.
TEST_F(ProfileTest, ConvertingTheToolboxListDropsPositionsOutsideTheTable) {
  struct Case {
    // In the first case 200, -5 and 117 fall out, and 3, 116 and 0 move up to properties 1002,
    // 1003 and 1004 with a count of 3.
    std::vector<int16_t> stored;
    std::vector<int16_t> kept;
  } cases[] = {
      {{3, 200, -5, 116, 117, 0}, {3, 116, 0}},
      {{-1, 117, 32767}, {}},
      {{5, 6}, {5, 6}},
  };
  int n = 0;
  for (const Case& c : cases) {
    CProfileDocument profile;
    // Each case needs a file name of its own, as creating a profile over an existing file fails.
    const std::string name = "TB" + std::to_string(n++) + ".PRO";
    ASSERT_TRUE(CreateDefaultProfileDocument(InProfileDir(name).c_str(), profile));
    for (size_t i = 0; i < c.stored.size(); ++i)
      ASSERT_TRUE(SetProfileEntryProperty(profile, c.stored[i], uint16_t(1002 + i), 103, 100));
    ASSERT_TRUE(SetProfileEntryProperty(profile, int16_t(c.stored.size()), 1001, 103, 100));
    ConvertToolboxList(profile);
    // Preset to a value no list can have, so a read that stored nothing would show up.
    int16_t count = -1;
    ASSERT_TRUE(GetProfileListEntryValue(100, 103, 1001, &count, profile));
    ASSERT_EQ(count, int16_t(c.kept.size()));
    for (size_t i = 0; i < c.kept.size(); ++i) {
      int16_t value = -1;
      ASSERT_TRUE(GetProfileListEntryValue(100, 103, uint16_t(1002 + i), &value, profile));
      EXPECT_EQ(value, c.kept[i]);
    }
    // When positions were dropped, the property just behind the kept ones must be gone. In the
    // first case that is 1002 + 3 = 1005, which held 116 before. When nothing was dropped, the
    // size test makes the check pass.
    int16_t leftover = 0;
    EXPECT_FALSE(
        GetProfileListEntryValue(100, 103, uint16_t(1002 + c.kept.size()), &leftover, profile) &&
        c.kept.size() < c.stored.size());
  }
}

TEST_F(ProfileTest, AWriteProtectedProfileOffersRetryUntilCancel) {
  const std::string path = InProfileDir("RO.PRO");
  ASSERT_TRUE(CreateDefaultProfileDocument(path.c_str(), m_profile));
  ASSERT_TRUE(foundation::SetFileAttributesByName(path.c_str(), _A_RDONLY));
  // Two retries fail on the same read-only file, and the third box gets Cancel from the empty
  // queue, hence three messages and a failed save.
  g_answers = {IDRETRY, IDRETRY};
  EXPECT_FALSE(SaveProfileDocument(m_profile));
  EXPECT_EQ(g_messages.size(), 3u);
  ASSERT_TRUE(foundation::SetFileAttributesByName(path.c_str(), 0));
  // With the attribute cleared the same document saves without another message, so the earlier
  // failure did not block it.
  EXPECT_TRUE(SaveProfileDocument(m_profile));
  EXPECT_EQ(g_messages.size(), 3u);
  // With SaveOnExit 0 the exit save writes nothing and succeeds.
  SetPreference("SaveOnExit", "0");
  // Protected again, so that an attempt to write would raise a fourth message. The unchanged count
  // shows that no attempt was made.
  ASSERT_TRUE(foundation::SetFileAttributesByName(path.c_str(), _A_RDONLY));
  EXPECT_TRUE(SaveProfileOnExit(m_profile));
  EXPECT_EQ(g_messages.size(), 3u);
}

// Fails the save at each stage in turn and compares the file on disk byte for byte with the one
// before.
TEST_F(ProfileTest, AFailedSaveLeavesTheOldProfileWhole) {
  const std::string path = InProfileDir("SAFE.PRO");
  ASSERT_TRUE(CreateDefaultProfileDocument(path.c_str(), m_profile));
  const std::string old = filetest::FileBytes(path);
  // Makes the document differ from its file. Otherwise a save that did go through would leave
  // equal bytes and the comparison would prove nothing.
  ASSERT_TRUE(WriteSettingValue(104, 1001, 5, m_profile));
  for (platform::FaultKind kind : {platform::FAULT_FILE_OPEN, platform::FAULT_FILE_WRITE,
                                   platform::FAULT_FILE_FLUSH, platform::FAULT_FILE_RENAME}) {
    SCOPED_TRACE(kind);
    platform::FailNth(kind, 1);
    EXPECT_FALSE(SaveProfileDocument(m_profile));  // Cancel on the first message
    // Cleared before the file is read back, so a leftover fault cannot disturb the comparison or
    // the next round.
    platform::ClearFaults();
    EXPECT_EQ(filetest::FileBytes(path), old);
  }
  ASSERT_TRUE(SaveProfileDocument(m_profile));
  // The counterpart to the loop: without a fault the same save does change the file.
  EXPECT_NE(filetest::FileBytes(path), old);
}

TEST_F(ProfileTest, UnitsLiveInTheProfileAcrossASaveAndAFreshStart) {
  ASSERT_TRUE(LoadProfileDocument(m_profile));
  // The text setters below take no profile and write to the current one, so this must be m_profile
  // for the later save to contain them.
  ASSERT_EQ(&foundation::GetCurrentProfile(), &m_profile);
  ASSERT_TRUE(foundation::SetProfileEntryText(112, 2000, "B41~0~test"));
  ASSERT_TRUE(foundation::SetProfileEntryText(111, 1002, "1"));
  ASSERT_TRUE(foundation::SetProfileEntryText(111, 1003, "A41~furlong"));
  ASSERT_TRUE(SaveProfileOnExit(m_profile));

  CProfileDocument fresh;
  ASSERT_TRUE(LoadProfileDocument(fresh));
  std::string text;
  ASSERT_TRUE(foundation::GetProfileEntryString(112, 2000, text, fresh));
  EXPECT_EQ(text, "B41~0~test");
  ASSERT_TRUE(foundation::GetProfileEntryString(111, 1003, text, fresh));
  EXPECT_EQ(text, "A41~furlong");
  // Removing 111 has to take its texts along and also drop whatever the lookup just before may
  // have cached.
  EXPECT_TRUE(fresh.RemoveEntry(111));
  EXPECT_FALSE(foundation::GetProfileEntryString(111, 1003, text, fresh));
}

TEST_F(ProfileTest, SettingsOfASavedSectionCanBeChangedAfterTheNextStart) {
  ASSERT_TRUE(LoadProfileDocument(m_profile));
  // Zero is stored as a real value. After the restart the read must succeed and replace the preset
  // -1, not report the setting as absent.
  ASSERT_TRUE(WriteSettingValue(104, 1032, 0, m_profile));
  ASSERT_TRUE(SaveProfileOnExit(m_profile));

  CProfileDocument fresh;
  ASSERT_TRUE(LoadProfileDocument(fresh));
  int16_t value = -1;
  ASSERT_TRUE(GetProfileEntryValue(104, 1032, &value, fresh));
  EXPECT_EQ(value, 0);
  // Adds a property to a section that came from the file, whereas the write further down changes
  // one that was already stored there.
  ASSERT_TRUE(WriteSettingValue(104, 1010, 7, fresh));
  value = -1;
  EXPECT_TRUE(GetProfileEntryValue(104, 1010, &value, fresh));
  EXPECT_EQ(value, 7);
  ASSERT_TRUE(WriteSettingValue(104, 1032, 1, fresh));
  EXPECT_TRUE(GetProfileEntryValue(104, 1032, &value, fresh));
  EXPECT_EQ(value, 1);
}

TEST_F(ProfileTest, BackupsAndUndoLevelsComeFromThePreferencesSection) {
  // ProfileUndoLevels takes no profile, so the test uses the process-wide document in place of
  // m_profile.
  CProfileDocument& profile = GetProfileDocument();
  ASSERT_TRUE(CreateDefaultProfileDocument(InProfileDir("P.PRO").c_str(), profile));
  // Starts from the upcalls already installed, which keeps the recording message box, and adds the
  // reader through which the undo code gets at profile values.
  foundation::Upcalls calls = foundation::GetUpcalls();
  AddProfileValueReader(calls);
  foundation::CScopedUpcalls installed(calls);
  // Nothing has been stored yet, so these are the defaults: backups on and five undo levels.
  EXPECT_EQ(ProfileMakesBackups(profile), 1);
  EXPECT_EQ(document::ProfileUndoLevels(), 5);
  // Stored values and what they should give. A non-zero backup value counts as 1, so 2 gives 1.
  // Undo levels 0 and 12 are taken as they are, while 101 and -1 fall back to 5.
  struct Case {
    int16_t backups, levels;
    int16_t makesBackups, undoLevels;
  };
  for (const Case& c :
       {Case{0, 12, 0, 12}, Case{2, 0, 1, 0}, Case{1, 101, 1, 5}, Case{1, -1, 1, 5}}) {
    ASSERT_TRUE(WriteSettingValue(104, kProfileBackupKey, c.backups, profile));
    ASSERT_TRUE(WriteSettingValue(104, kProfileUndoLevelsKey, c.levels, profile));
    EXPECT_EQ(ProfileMakesBackups(profile), c.makesBackups);
    EXPECT_EQ(document::ProfileUndoLevels(), c.undoLevels);
  }
  // The process-wide document outlives the test, so its parts are removed for the tests that
  // follow.
  RemoveAllProfileParts(profile);
}

// Half an inch reads as 12700, so lengths are in units of 25400 to the inch. The defaults are then
// one inch for the length and a quarter inch, 6350, for the offset.
TEST_F(ProfileTest, CropMarksTakeOnlyPositiveLengths) {
  struct Case {
    const char* text;
    int32_t length;
  };
  for (const Case& c : {Case{"0", 25400}, Case{"-1 in", 25400}, Case{"", 25400}, Case{"abc", 25400},
                        Case{"0.5 in", 12700}}) {
    SCOPED_TRACE(c.text);
    // The settings are kept globally. Without the reset, a value from the round before could pass
    // for the default.
    ResetCropMarkSettings();
    SetPreference("CropMarkLength", c.text);
    SetPreference("CropMarkOffset", "0");
    ReadCropMarkSettings();
    EXPECT_EQ(GetCropMarkLength(), c.length);
    EXPECT_EQ(GetCropMarkOffset(), 6350);
  }
  ResetCropMarkSettings();
}

// Filled by the start-up hooks below, which capture nothing and therefore need a global to write
// to.
std::vector<std::string> g_steps;

// Each hook records a word about the state it sees, so the final list shows the order of the hooks
// and also what start-up had done by then.
TEST_F(ProfileTest, StartUpRunsItsStepsInOrder) {
  g_steps.clear();
  PreferenceStartupHooks hooks;
  // Clears the palette factory, which an earlier registration may have left, so the first hook can
  // tell whether start-up itself registered it in time.
  foundation::RegisterHandler(kPaletteFactoryKey, nullptr);
  hooks.registerFileHandlers = [] {
    g_steps.emplace_back(foundation::LookupTaskHandler(kPaletteFactoryKey) ? "palette, handlers"
                                                                           : "handlers");
    // The hook stands in for the real registration and has to carry it out as well, or the OLE
    // factory checked at the end might be absent.
    RegisterDefaultFileHandlers();
  };
  // The plus or minus tells whether the process-wide profile has its sections yet. 32781 comes
  // before the profile is loaded and 32770 after it.
  hooks.showStartupStep = [](uint16_t id) {
    g_steps.push_back(std::to_string(id) +
                      (GetProfileSectionList(GetProfileDocument()) ? "+" : "-"));
  };
  hooks.subscribeListeners = [] { g_steps.emplace_back("listeners"); };
  hooks.startFileDialogs = [] {
    g_steps.emplace_back(foundation::LookupTaskHandler(kOleItemFactoryKey) ? "ole" : "no ole");
  };
  // An earlier test could have left parts in the process-wide document, and the first step would
  // then report a plus.
  RemoveAllProfileParts(GetProfileDocument());
  RunPreferenceStartup(hooks);
  EXPECT_EQ(g_steps, (std::vector<std::string>{"palette, handlers", "32781-", "32770+", "listeners",
                                               "no ole"}));
  // The OLE factory was absent when the file dialogs started and is present now, so start-up
  // registers it after that hook.
  EXPECT_NE(foundation::LookupTaskHandler(kOleItemFactoryKey), nullptr);
  // Registered twice, the palette factory is still the one entry.
  EXPECT_EQ(foundation::LookupTaskHandlerAs<document::PartFactory>(kPaletteFactoryKey),
            &MakePalettePart);
  EXPECT_EQ(&foundation::GetCurrentProfile(), &GetProfileDocument());
  RemoveAllProfileParts(GetProfileDocument());
}

// A listener that counts what it is told.
struct CCountingListener : foundation::CStateListener {
  void OnChange(foundation::CStateContext*) override { ++told; }
  int told = 0;
};

// Makes a palette with one red entry whose strength identifies it later. EXPECT_TRUE is used
// because the ASSERT macros cannot return from a function with a result.
std::unique_ptr<imaging::PaletteRecord> Palette(const char* name, uint8_t red) {
  auto palette = std::make_unique<imaging::PaletteRecord>(name);
  EXPECT_TRUE(palette->AppendEntry({graphics::MakeRgbColor(red, 0, 0), "Red"}));
  return palette;
}

TEST_F(ProfileTest, TheSavedPaletteIsTakenOverAtTheNextStartAndThenRemoved) {
  const std::string path = InProfileDir("PAL.PRO");
  ASSERT_TRUE(CreateDefaultProfileDocument(path.c_str(), m_profile));
  imaging::CColorPalette program;
  ASSERT_TRUE(program.AppendPalette(Palette("Walls", 10)));
  ASSERT_TRUE(program.AppendPalette(Palette("Floors", 20)));
  // Appending makes the newest palette the current one, which would be 1 here. Choosing 0 shows
  // that the selection is stored and not simply the last one appended.
  program.SetCurrentPalette(0);
  ASSERT_TRUE(SaveProfileDocument(m_profile, program));

  CProfileDocument next;
  ASSERT_TRUE(OpenProfileDocument(path.c_str(), next));
  // The cast checks that reading the file gave back a palette part and not a plain document part
  // under the same id.
  ASSERT_NE(dynamic_cast<const CPalettePart*>(GetProfilePart(PROFILE_PART_PALETTE, next)), nullptr);
  imaging::CGlobalPalette palette;
  CCountingListener listener;
  palette.Changes().AddListenerOnce(&listener);
  ASSERT_TRUE(LoadDefaultPalette(palette, next));
  ASSERT_EQ(palette.PaletteCount(), 2);
  EXPECT_EQ(palette.PaletteAt(1)->Name(), "Floors");
  EXPECT_EQ(palette.PaletteAt(1)->Entry(0)->color.value[0], 20);
  EXPECT_EQ(palette.CurrentPalette(), 0);
  // Loading moves the palettes out of the profile, so they are no longer held twice.
  EXPECT_EQ(GetProfilePart(PROFILE_PART_PALETTE, next), nullptr);
  // Two palettes arrived, but listeners are told once for the whole load.
  EXPECT_EQ(listener.told, 1);
  // The listener is declared after the palette and so is destroyed first. It must be off the list
  // by then.
  palette.Changes().RemoveListener(&listener);

  // A program without palettes stores none, so the next start reads the palette file.
  ASSERT_TRUE(SaveProfileDocument(next, imaging::CColorPalette()));
  EXPECT_EQ(GetProfilePart(PROFILE_PART_PALETTE, next), nullptr);
}

TEST_F(ProfileTest, WithoutASavedPaletteTheDefaultPaletteFileIsReadAsTheMasterPalette) {
  ASSERT_TRUE(CreateDefaultProfileDocument(InProfileDir("FILE.PRO").c_str(), m_profile));
  // Each piece is built with an explicit length, because the data contains zero bytes at which a
  // plain string literal would be cut off.
  const std::string file = std::string("\x02\x00\x01\x03\x00", 5) + std::string("\x06\x00\x04", 3) +
                           std::string("Walls\0", 6) + std::string("\x06\x00\x03\x01\x00", 5) +
                           std::string("\x0A\x14\x1E\x00", 4) + std::string("\x00\x00\xFE", 3);
  {
    // Binary mode keeps the bytes as they are, since text mode can alter line-feed bytes on
    // Windows. The closing brace ends the stream and flushes the file before it is loaded.
    std::ofstream out(testkit::DriveC("DEFAULT.PAL"), std::ios::binary);
    out << file;
  }
  imaging::CGlobalPalette palette;
  CCountingListener listener;
  palette.Changes().AddListenerOnce(&listener);
  ASSERT_TRUE(foundation::WriteSettingsString(foundation::ProductSettings(), "PALETTE",
                                              "DefaultPalette", "C:\\MISSING.PAL"));
  EXPECT_FALSE(LoadDefaultPalette(palette, m_profile));
  // Listeners are told even though the load failed, so a count of changes is no proof that
  // palettes were loaded.
  EXPECT_EQ(listener.told, 1);
  ASSERT_TRUE(foundation::WriteSettingsString(foundation::ProductSettings(), "PALETTE",
                                              "DefaultPalette", "C:\\DEFAULT.PAL"));
  ASSERT_TRUE(LoadDefaultPalette(palette, m_profile));
  ASSERT_EQ(palette.PaletteCount(), 1);
  // A palette from the default file goes by this fixed name.
  EXPECT_EQ(palette.PaletteAt(0)->Name(), "Master Palette");
  EXPECT_EQ(palette.PaletteAt(0)->Count(), 1);
  EXPECT_EQ(listener.told, 2);
  palette.Changes().RemoveListener(&listener);
}

TEST_F(ProfileTest, WithoutAPaletteFileTheBuiltInPaletteIsTheMasterPalette) {
  ASSERT_TRUE(CreateDefaultProfileDocument(InProfileDir("BUILTIN.PRO").c_str(), m_profile));
  const HINSTANCE module = foundation::GetMessageModule();
  // The built-in palette is a resource of the message module. Pointing that at the test binary
  // makes the resource it carries available, and the previous module is put back at the end.
  foundation::SetMessageModule(platform_ThisModule());
  ASSERT_TRUE(foundation::WriteSettingsString(foundation::ProductSettings(), "PALETTE",
                                              "DefaultPalette", ""));
  imaging::CGlobalPalette palette;
  ASSERT_TRUE(LoadDefaultPalette(palette, m_profile));
  ASSERT_EQ(palette.PaletteCount(), 1);
  const imaging::PaletteRecord& master = *palette.PaletteAt(0);
  EXPECT_EQ(master.Name(), "Master Palette");
  ASSERT_EQ(master.Count(), 58);
  const char* first[] = {"White", "25% Gray", "50% Gray", "Black", "Red"};
  // Checks the first five names in order, so entries read in the wrong order would be noticed even
  // if the count of 58 were right.
  for (uint32_t i = 0; i < 5; ++i) EXPECT_EQ(master.Entry(i)->name, first[i]);
  EXPECT_TRUE(graphics::EqualColorSpecs(master.Entry(4)->color, graphics::MakeRgbColor(255, 0, 0)));
  EXPECT_EQ(master.AttributeWord(0), 0);
  EXPECT_EQ(master.AttributeWord(1), 2);
  // With them the palettes of the spot library beside the tests: four colours and six.
  ASSERT_NE(imaging::GetSpotPalette(1), nullptr);
  EXPECT_EQ(imaging::GetSpotPalette(0)->Count(), 4);
  EXPECT_EQ(imaging::GetSpotPalette(1)->Count(), 6);
  // A module without the resource gives no palettes.
  foundation::SetMessageModule(0);
  // A new, empty palette object, so the palettes loaded above cannot hide the failed load.
  imaging::CGlobalPalette none;
  EXPECT_FALSE(LoadDefaultPalette(none, m_profile));
  EXPECT_EQ(none.PaletteCount(), 0);
  foundation::SetMessageModule(module);
}

// The program's palettes go into the profile on their own as well: a copy, replacing the one
// before.
TEST_F(ProfileTest, SavingThePalettesReplacesTheStoredCopy) {
  ASSERT_TRUE(CreateDefaultProfileDocument(InProfileDir("SAVEPAL.PRO").c_str(), m_profile));
  imaging::CColorPalette program;
  ASSERT_TRUE(program.AppendPalette(Palette("Walls", 10)));
  SavePalettesToProfile(program, m_profile);
  ASSERT_TRUE(program.AppendPalette(Palette("Floors", 20)));
  SavePalettesToProfile(program, m_profile);
  const auto* stored =
      dynamic_cast<const CPalettePart*>(GetProfilePart(PROFILE_PART_PALETTE, m_profile));
  ASSERT_NE(stored, nullptr);
  ASSERT_EQ(stored->PaletteCount(), 2);
  // The second append made Floors, at index 1, the current palette, and the stored copy follows
  // that selection.
  EXPECT_EQ(stored->CurrentPalette(), 1);
  // Different objects: changes to the program's palettes reach the profile with the next save, not
  // through sharing.
  EXPECT_NE(stored->PaletteAt(0), program.PaletteAt(0));
}

}  // namespace
