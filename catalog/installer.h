// Installation of clip art from distribution disks: MANIFEST.BIN names every file of the
// distribution and where its first piece lies, in the numbered archives DISK_nnn.PKD; a
// member's packed data (one LZH stream, perhaps split over several disks) is expanded, its
// CRC-32 checked, and the file written into the catalogued directory.
//
// Manifests and archives come from disks and CDs: every offset and run is checked against
// the bytes there are, names that would lead out of the target directory are refused, and a
// file is replaced only by a complete copy whose CRC is right.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/filelib.h"

namespace catalog {

// Installer errors (the last one is kept program-wide, 0 after success).
enum : int16_t {
  INSTALL_OK = 0,
  INSTALL_BAD_ARCHIVE = 100,
  INSTALL_NO_ARCHIVE = 101,
  INSTALL_FAILED = 102,
  INSTALL_READ_FAILED = 103,
  INSTALL_WRITE_FAILED = 104,
  INSTALL_BAD_MANIFEST = 105,
  INSTALL_NO_MANIFEST = 106,
  INSTALL_NO_MEMORY = 107,
  INSTALL_NO_MEMBER = 108,
  INSTALL_NO_GROUP = 109,
  INSTALL_BAD_TARGET = 110,
  INSTALL_CANCELLED = 111,
  INSTALL_OTHER = 255,
};

// Extraction statuses.
enum : uint16_t {
  EXTRACT_OK = 0,
  EXTRACT_BAD_HEADER = 1000,
  EXTRACT_NO_OUTPUT = 1001,
  EXTRACT_DECODER_TABLE = 1002,
  EXTRACT_NO_DISK = 2000,
  EXTRACT_WRONG_PIECE = 2001,
  EXTRACT_NOT_FOUND = 2002,
  EXTRACT_TARGET_EXISTS = 2003,
  EXTRACT_BAD_TARGET = 2005,
  EXTRACT_BAD_CRC = 2006,
  EXTRACT_WRITE_FAILED = 2122,
  EXTRACT_CANCELLED = 2201,
};

enum : uint8_t {
  EXTRACT_REPLACE = 1,
  EXTRACT_REPLACE_OLDER = 2,
  EXTRACT_NEVER_REPLACE = 3,
  EXTRACT_TEST = 4,
  EXTRACT_LOCATE = 255,
};

// The caller's callback: code 100 asks for the disk (value) and receives the directory of
// the disk in text; 101 announces the member (text) and cancels on 0; 102 reports the
// percentage done (value) and cancels on non-zero; 104 asks whether the existing file text may
// be replaced (non-zero: yes).
enum : int16_t {
  INSTALLCALL_DISK = 100,
  INSTALLCALL_MEMBER = 101,
  INSTALLCALL_PROGRESS = 102,
  INSTALLCALL_REPLACE = 104,
};
using InstallCallback = int16_t (*)(void* data, int16_t code, std::string& text, int32_t value);

struct ManifestMember {
  std::string name;
  uint32_t expandedSize = 0;
  uint32_t archiveOffset = 0;
  uint16_t disk = 0;
};

struct InstallManifest {
  std::string product;
  std::string language;
  std::string directory;  // of the manifest; the directory of the last disk named later
  InstallCallback callback = nullptr;
  void* callbackData = nullptr;
  uint32_t expandedSize = 0;
  uint32_t done = 0;
  int16_t disk = 0;
  std::vector<uint8_t> bytes;
};

int16_t LastInstallerError();

// The manifest itself, or a directory (ending in a backslash) holding MANIFEST.BIN; null with
// the error 103, 105, 106 or 107.
std::unique_ptr<InstallManifest> ReadInstallManifest(const char* path);
// The member of that name, in the group's member lists when a group is given; false with
// error 108 or 109.
bool FindManifestMember(const InstallManifest& manifest, const char* group, const char* name,
                        ManifestMember& member);

struct MemberHeader {
  uint32_t packedSize = 0;
  uint32_t crc = 0;
  uint8_t piece = 0;
  uint8_t pieces = 0;
  uint32_t expandedSize = 0;
  foundation::FileStamp stamp{};
  std::string name;
};

// Asks for the path of disk n's archive; empty cancels.
using DiskPathCall = std::string (*)(void* data, int16_t disk);
// Reports bytes written; true cancels.
using ProgressCall = bool (*)(void* data, uint32_t bytes);
// Asks whether an existing target may be replaced; true replaces.
using ReplaceCall = bool (*)(void* data, const char* path);

struct ExtractCalls {
  DiskPathCall diskPath = nullptr;
  ProgressCall progress = nullptr;
  ReplaceCall replace = nullptr;  // none: replace
  void* data = nullptr;
};

// The offset of the member record of that name in the open archive, or 0.
uint32_t FindArchiveMember(HFILE archive, const char* name, MemberHeader& header);
// The packed stream of a member being expanded: its open archive and the pieces that follow.
struct ArchiveStream;
// Expands the stream into the output path (none when testing), checking the CRC; no output
// is left after a failure.
bool ExpandArchiveMember(ArchiveStream& stream, const char* outputPath, uint32_t crc,
                         uint32_t expandedSize, uint16_t& status);
bool ExtractArchiveMember(int16_t disk, const char* targetDirectory, const char* memberName,
                          const char* targetName, uint32_t archiveOffset, uint8_t mode,
                          const ExtractCalls& calls, uint16_t& status);
// Finds the member and extracts it from its disks into the target (mode 1), reporting to the
// callback; true when installed.
bool InstallMember(InstallManifest& manifest, const char* group, const char* memberName,
                   const char* targetDirectory, const char* targetName, InstallCallback callback,
                   void* callbackData);

// Whether a member or target name is one plain name (no "\", "/", ":" or "..").
bool IsPlainFileName(std::string_view name);

// The disk prompt of the installation: shows the text and lets the user name the directory
// of the disk (in and out); false for Cancel.
using DiskPrompt = bool (*)(void* data, const char* text, std::string& directory);

// Installs a catalogued file that is missing; true when it was installed. Messages 20600 to
// 20603 report failures.
bool InstallCatalogFile(const char* path, DiskPrompt prompt, void* promptData);

// Tells the user that the file is missing ("The file X is unavailable."), and with offerInstall
// where it can be installed from.
void ReportUnavailableFile(const char* path, bool offerInstall);

}  // namespace catalog
