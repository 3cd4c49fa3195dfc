// Diskette archives: a standalone show and the media files it plays packed into one "PKD  2.0"
// master archive (each member packed with the LZ-Huffman coder and guarded by a CRC-32), then
// split into pieces NAME.001, NAME.002 ... one per disk, the loader beside the first.
//
// Archive header (35 bytes): "PKD  2.0", 0x1A, 0; format 522; member count; offset of the next
// member (and of the end marker); a 13-byte name (in a piece, the next piece's name when a
// member continues there); the total unpacked size. Members: a 27-byte header ("RSW!", stored
// size, 1, CRC, part number, continuation byte, unpacked size, hour, minute, year, month, day,
// name length), the name, the data; after the last one "NOMO".
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "win/windows.h"

namespace showmedia {

inline constexpr uint32_t kArchiveHeaderSize = 35;
inline constexpr uint32_t kMemberHeaderSize = 27;
inline constexpr uint16_t kArchiveFormat = 522;
inline constexpr uint32_t kEncodeBufferSize = 30720;
inline constexpr uint32_t kPieceReserve = 1051;

enum : uint16_t {
  DISKERR_READ = 1000,
  DISKERR_WRITE = 1001,
  DISKERR_CANCELLED = 1003,
  DISKERR_BAD_ARCHIVE = 10000,
};

using ArchiveHeader = std::array<uint8_t, kArchiveHeaderSize>;
using MemberHeader = std::array<uint8_t, kMemberHeaderSize>;

// The state of one Copy to Diskette run.
struct DisketteJob {
  uint32_t progressDone = 0;
  HWND progressDialog = 0;
  uint32_t crc = 0;
  uint32_t outputCount = 0;
  uint32_t bytesRead = 0;
  uint32_t totalSize = 0;
  MemberHeader memberHeader{};
  std::vector<std::string> files;
  HFILE input = HFILE_ERROR;
  HFILE output = HFILE_ERROR;
  HWND owner = 0;
  std::vector<uint8_t> outputBuffer;
  uint16_t errorCode = 0;
  uint16_t slideCount = 0;
  uint16_t coderParameter = 11;
};

// The program-wide cancel flag of long show operations (the progress dialog's Cancel sets it).
int16_t& ShowCancelFlag();

uint32_t RoundUpToCluster(uint32_t size, uint32_t clusterSize);

// A new master archive (a header and the end marker); its handle, or -1.
HFILE CreateMasterArchive(const char* path, ArchiveHeader* header);
// Appends the file as one packed member; the member's offset, or 0 with the error code set.
uint32_t AppendArchiveFile(const char* archivePath, const char* filePath, uint16_t* error,
                           DisketteJob& job);
// Packs the job's input into its output after the member's name and ends with the end marker.
bool StoreMemberData(HFILE input, HFILE output, uint16_t* error, DisketteJob& job);

// Adds a file (found as support files are) to the job's list once; false with 5533 shown when it
// cannot be found.
bool AddDisketteFile(const std::string& path, DisketteJob& job);

// Splits the master archive into pieces in the target directory (it must name a drive). Disks
// are prompted for on removable drives only; on a fixed drive a refused overwrite or a full
// disk ends the split with its message. False on any failure or cancel.
bool WriteDisketteArchive(const char* masterPath, const char* baseName, const char* targetPath,
                          DisketteJob& job);

// Copy to Diskette once its file and target are chosen: the standalone show and every media file
// its records and show-level slots play, packed into a temporary master archive and split onto
// the target. A file that cannot be carried or appended ends the run (5533, or 5519 naming it).
// With a progress dialog (template 247) its title names the phase (956 "Creating Archive File",
// then 957 "Splitting Archive File"), its gauge follows the work, and its Cancel stops it.
bool PackShowForDiskettes(const char* standalonePath, const char* targetPath, HWND owner,
                          HWND progressDialog = 0);

// The progress dialog's caption from the string (kept when id is 0), its gauge at 0 and the
// cancel flag cleared; the gauge (control 10) at a percentage; the dialog's waiting messages
// (Escape anywhere cancels; other input reaches only the dialog).
void SetProgressTitle(uint16_t stringId, HWND dialog);
void SetProgress(uint32_t percent, HWND dialog);
void PumpDialogMessages(HWND dialog);

// The piece "%.8s.%03u" of the disk in the directory.
std::string ArchivePieceName(const char* directory, const char* baseName, uint16_t disk);

}  // namespace showmedia
