// The profile document: the user's store of what outlives one drawing (attribute menu
// samples, window and dialog placements, view preferences, custom units, page-setup
// defaults, the default palette between two runs). It is an ordinary drawing file, "*.pro",
// held in one global object for the whole run.
//
// Its vocabulary, each level identified by property 1000: a section is a page of part 100
// (a page list), an entry is a layer of a section's page, a sample is a symbol of an
// entry's layer, and a key is a numeric or text property of a section or an entry.
//
// Lookups of parts, sections and entries go through one-element caches that remember
// misses too; everything that adds or removes a level, or changes a property 1000,
// clears the caches it can invalidate.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "document/drawing.h"
#include "document/page.h"
#include "document/sharedlist.h"
#include "document/symbol.h"
#include "foundation/units.h"
#include "foundation/upcalls.h"
#include "imaging/colorpalette.h"

namespace nativefile {

enum : uint16_t {
  PROFILE_PROP_ID = document::PROP_PROFILE_ENTRY,  // 1000: the id of every level
  PROFILE_PROP_VERSION = 105,                      // on part 100: the format version
  PROFILE_PART_SECTIONS = 100,                     // the page list of the sections
  PROFILE_PART_PALETTE = 1002,                     // the palette, from a save to the next start
};
inline constexpr int16_t kProfileVersion = 1;

// Sections that the editor's features keep their keys in: the attribute menus' samples and the
// preferences.
enum : uint16_t {
  PROFILE_SECTION_NEW = 100,          // the placeholder section of a new profile
  PROFILE_SECTION_SAMPLES = 101,      // attribute menu samples
  PROFILE_SECTION_PREFERENCES = 104,  // view and application preferences
};
// Key 1005 of section 104, lowered by one when an older profile is brought up to date.
inline constexpr uint16_t kProfileUpgradeKey = 1005;
// Keys of section 104 that other subsystems read: backups before saving, undo levels.
inline constexpr uint16_t kProfileBackupKey = 1012;
inline constexpr uint16_t kProfileUndoLevelsKey = 1049;

using SamplePosition = document::SharedList<document::CSymbol>::Position;

class CProfileDocument : public document::CDrawing, public foundation::CProfileEntryTexts {
 public:
  CProfileDocument() = default;

  void ClearCaches();
  void ClearSectionAndEntryCaches();

  // The units' entry texts: an id of theirs is a profile section, a property a text key of
  // the section's page. Setting creates the section; removing takes the page out.
  bool GetText(uint16_t sectionId, uint16_t key, std::string& out) const override;
  bool SetText(uint16_t sectionId, uint16_t key, const char* text) override;
  bool RemoveEntry(uint16_t sectionId) override;
  void Clear() override;

  // A profile kept on disk that could not be read is never written over: saves refuse
  // while this is set, so that the user's file stays as it was.
  bool SaveBlocked() const { return m_saveBlocked; }
  void SetSaveBlocked(bool blocked) { m_saveBlocked = blocked; }

  // The caches (used by the lookups; a null part, page or layer is a remembered miss).
  struct PartCache {
    bool valid = false;
    uint16_t id = 0;
    document::CDocumentPart* part = nullptr;
    int32_t position = -1;
  };
  struct SectionCache {
    bool valid = false;
    uint16_t id = 0;
    document::CPage* page = nullptr;
  };
  struct EntryCache {
    bool valid = false;
    uint16_t sectionId = 0;
    uint16_t entryId = 0;
    document::CLayer* layer = nullptr;
  };
  PartCache& PartLookupCache() { return m_partCache; }
  SectionCache& SectionLookupCache() { return m_sectionCache; }
  EntryCache& EntryLookupCache() { return m_entryCache; }

 private:
  PartCache m_partCache;
  SectionCache m_sectionCache;
  EntryCache m_entryCache;
  bool m_saveBlocked = false;
};

// The one profile of the program (built on first use, alive until exit).
CProfileDocument& GetProfileDocument();

// --- Lookups ---------------------------------------------------------------------------
// Id 0 at any level finds nothing and leaves the caches alone. Only a level whose
// property 1000 equals the id matches, so a level without the property answers no lookup.

// The first part with the id and its index in the part list (-1 with none).
document::CDocumentPart* FindProfilePart(uint16_t id, int32_t* position, CProfileDocument& profile);
document::CDocumentPart* GetProfilePart(uint16_t id, CProfileDocument& profile);
// The part of id 100 when it is a page list; null otherwise.
document::CPageListPart* GetProfileSectionList(CProfileDocument& profile);
// The section's page: of two with one id the later wins.
document::CPage* ReadProfileListEntry(uint16_t sectionId, CProfileDocument& profile);
// The entry's layer in the section: of two with one id the later wins.
document::CLayer* FindProfileEntryByKind(uint16_t sectionId, uint16_t entryId,
                                         CProfileDocument& profile);
// The sample (the first with the id), made private to this holder first so that the
// caller may change it; its position in the entry's list through position.
document::CSymbol* FindProfileSample(uint16_t sectionId, uint16_t entryId, uint16_t sampleId,
                                     SamplePosition* position, CProfileDocument& profile);
document::CSymbol* GetProfileSample(uint16_t sectionId, uint16_t entryId, uint16_t sampleId,
                                    CProfileDocument& profile);
// A numeric key of a section, or of an entry; false (out untouched) when any id is 0 or a
// level or the key is missing.
bool GetProfileEntryValue(uint16_t sectionId, uint16_t key, int16_t* out,
                          CProfileDocument& profile);
bool GetProfileListEntryValue(uint16_t sectionId, uint16_t entryId, uint16_t key, int16_t* out,
                              CProfileDocument& profile);
// Property 105 of part 100; 0 without one.
int16_t GetProfileVersion(CProfileDocument& profile);
bool GetProfileDescription(std::string& out, const CProfileDocument& profile);
void CopyProfileFileName(char* buffer, uint32_t size, const CProfileDocument& profile);

// --- Changes ---------------------------------------------------------------------------

// Replaces a part of the same id; refuses id 0 and a null part (which is then freed).
bool AddProfilePart(uint16_t id, std::unique_ptr<document::CDocumentPart> part,
                    CProfileDocument& profile);
// Refuses 0 and 100; true when a part was removed. Clears the caches in every case.
bool RemoveProfilePart(uint16_t id, CProfileDocument& profile);
void RemoveAllProfileParts(CProfileDocument& profile);
void SetProfileVersion(CProfileDocument& profile);
// A null text removes the description.
void SetProfileDescription(const char* text, CProfileDocument& profile);

// A new section page at the end of part 100; null for id 0, without part 100 or memory.
// Afterwards the section cache names it and the entry cache is cleared.
document::CPage* CreateProfileList(uint16_t sectionId, CProfileDocument& profile);
// Takes the last section of the id out of part 100 (with its entries); false for 0, 100, a
// missing part 100 or no such section. The caches that named it are cleared.
bool RemoveProfileList(uint16_t sectionId, CProfileDocument& profile);
// A new entry layer in the section (made when missing); null when either id is 0.
document::CLayer* CreateProfileEntry(uint16_t sectionId, uint16_t entryId,
                                     CProfileDocument& profile);
// Sets a numeric key of a section, making the section when missing.
bool WriteSettingValue(uint16_t sectionId, uint16_t key, int16_t value, CProfileDocument& profile);
// Sets a numeric key of an entry, making the entry when missing; 0 when an id or the key
// is 0 or no entry could be found or made.
int16_t SetProfileEntryProperty(CProfileDocument& profile, int16_t value, uint16_t key,
                                uint16_t entryId, uint16_t sectionId);
// Puts the symbol in the entry as sample sampleId (replacing one of that id; the entry
// made when missing). The list holds its own reference.
bool LookupProfileEntry(uint16_t sectionId, uint16_t entryId, uint16_t sampleId,
                        const foundation::SharedRef<document::CSymbol>& symbol,
                        CProfileDocument& profile);
bool RemoveProfileSample(uint16_t sectionId, uint16_t entryId, uint16_t sampleId,
                         CProfileDocument& profile);
// Gives the first sample of oldId the id newId; false when there is none or newId is 0.
bool RenumberProfileSample(uint16_t sectionId, uint16_t entryId, uint16_t oldId, uint16_t newId,
                           CProfileDocument& profile);
// The named fill lists of section 101 (entry, key of the user count, built-in entries an
// older profile stored before the user's): gradients, symbol fills, hatches, images.
struct NamedFillStore {
  uint16_t entryId;
  uint16_t countKey;
  int16_t olderBuiltins;
};
inline constexpr NamedFillStore kNamedFillStores[4] = {
    {6, 10, 17}, {7, 20, 7}, {8, 30, 40}, {9, 40, 35}};
// An older profile stored T + 1 built-in entries before the user's: they go and the user's
// are renumbered from 1. A store holding no more than T entries is left alone.
void CompactNamedFillStore(const NamedFillStore& store, CProfileDocument& profile);
// The toolbox list of an older profile (entry 103 of section 100: key 1001 the count, keys
// 1002 onwards the positions) carried over to the current toolbox through the 117-entry
// migration table: positions outside the table and tools that no longer exist are dropped,
// the kept ones written back without gaps, and the count rewritten when any were dropped.
// It stops at the first write that fails.
inline constexpr int16_t kToolboxMigrationCount = 117;
int16_t MigrateToolboxPosition(int32_t oldPosition);
void ConvertToolboxList(CProfileDocument& profile);
// Brings a profile of version 0 up to date: the named fill stores compacted, key 1005 of
// section 104 lowered by one when it is not 0, the toolbox list converted, the older custom units
// carried over.
void UpgradeProfileDocument(CProfileDocument& profile);

// --- Files -----------------------------------------------------------------------------

// Replaces the contents with the file; on failure the profile keeps what it held.
bool OpenProfileDocument(const char* path, CProfileDocument& profile);
// Replaces the contents with a new profile (part 100, section 100, entry 100, version 1)
// and writes it to path, unless a file is there already: a file that exists is never
// written over by a new profile. True when the new profile is in memory and on disk.
bool CreateDefaultProfileDocument(const char* path, CProfileDocument& profile);
// Writes the profile to its file (Retry and Cancel on failure), with a copy of the palette
// set as part 1002 for the next start (when the set holds a palette).
bool SaveProfileDocument(CProfileDocument& profile,
                         const imaging::CColorPalette& palette = imaging::GetGlobalPalette());
// A copy of the palette set as part 1002 of the profile, replacing the one stored before (none
// for a set without palettes).
void SavePalettesToProfile(const imaging::CColorPalette& palette = imaging::GetGlobalPalette(),
                           CProfileDocument& profile = GetProfileDocument());
// At shut-down: saves when [Preferences] SaveOnExit (default 1) is not 0.
bool SaveProfileOnExit(CProfileDocument& profile = GetProfileDocument());
// The palettes of the program: those a save stored as part 1002, which is then removed; else
// those of the palette file [PALETTE] DefaultPalette names, or the built-in palette (the
// resource "DefaultPalette" of the message module) when it names none, the current one then
// named "Master Palette". The two palettes of the spot library's colours are made again
// first. The listeners are told; false when no palettes were loaded.
bool LoadDefaultPalette(imaging::CGlobalPalette& palette = imaging::GetGlobalPalette(),
                        CProfileDocument& profile = GetProfileDocument());
// Start-up: the configured profile, else a copy of "default.pro", else a new one; the units
// then read and write this profile.
bool LoadProfileDocument(CProfileDocument& profile = GetProfileDocument());

// Key 1012 of section 104 ("Make Backups"): on when it is missing or not 0.
int16_t ProfileMakesBackups(CProfileDocument& profile = GetProfileDocument());
// Lets the layers below read numeric keys of the program's profile (the undo levels of new
// documents) through the upcall table the program's start installs.
void AddProfileValueReader(foundation::Upcalls& calls);

// The file-name part of a path: what follows the last backslash or colon (two-byte characters
// stay whole); empty for a path that ends in one.
std::string FileNamePart(const char* path);
// The directory and the full name of the configured profile, as start-up finds them.
std::string ProfileDirectory();
std::string ConfiguredProfileName();

}  // namespace nativefile
