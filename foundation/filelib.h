// The program's file and path library over the DOS calls and the Windows file
// functions. Names handed in are ANSI; calls that go to DOS directly convert them
// to OEM on the way in and back to ANSI on the way out. Every operation leaves
// its status in the status word GetLastFileError reads (0, a DOS error number or an open error
// code), and no operation raises or shows a message.
#pragma once

#include <cstdint>
#include <string>

#include "win/windows.h"

namespace foundation {

// Status values the library sets itself, beside DOS errors passed through.
enum : uint16_t {
  FILEERR_NONE = 0,
  FILEERR_NOT_FOUND = 2,
  FILEERR_NO_MEMORY = 8,
  FILEERR_INVALID_DRIVE = 15,
  FILEERR_EXISTS = 80,
  FILEERR_BUFFER_TOO_SMALL = 111,
  FILEERR_NULL_POINTER = 115,
  FILEERR_INVALID_NAME = 123,
};

int16_t GetLastFileError();

// --- Directories and drives ---------------------------------------------------

// "C:\DIR" of the current drive (or of drive, 0 = A:), in ANSI; the length. A
// length not below size writes nothing and gives error 111 with the length.
uint32_t GetCurrentDirectoryPath(char* buffer, uint32_t size);
uint32_t GetDriveDirectoryPath(int16_t drive, char* buffer, uint32_t size);
int16_t GetCurrentDrive();
BOOL SelectDrive(int16_t drive);
// A null or empty path succeeds without change; "D:..." also makes D: current.
BOOL SetCurrentDirectoryPath(const char* path);
// Makes the Windows directory the current drive and directory; nothing when it cannot be read.
void EnterWindowsDirectory();
// Leaves the current drive and the current directories as they were.
BOOL DirectoryExists(const char* path);
BOOL MakeDirectory(const char* path, int16_t reserved = 0);
BOOL RemoveDirectoryPath(const char* path);
// drive: its first letter counts; null is the current drive. Outputs are optional.
BOOL GetDiskFreeSpaceInfo(const char* drive, uint32_t* sectorsPerCluster, uint32_t* bytesPerSector,
                          uint32_t* freeClusters, uint32_t* totalClusters);
// The free bytes of the drive a path names ("b:..." drive B:, anything else the current
// drive), taken in 64 bits and saturated at 0x7FFFFFFF; 0 when the drive cannot tell.
uint32_t GetDriveFreeBytes(const char* path);

// GetDriveKind results beyond the Windows drive types.
enum : int16_t { DRIVEKIND_CD_ROM = 10, DRIVEKIND_RAM_DISK = 11 };
// drive: a letter or a number (0 = A:).
int16_t GetDriveKind(int16_t drive);

// --- Search -------------------------------------------------------------------

// Names are kept whole, as the host's file names may be longer than 8.3.
#define FINDFILE_NAME_MAX 260
struct FindFileInfo {
  uint32_t attributes;  // the DOS attribute byte
  uint32_t dateTime;    // DOS time in the low word, date in the high word
  uint32_t reserved;    // always 0
  uint32_t size;
  char name[FINDFILE_NAME_MAX];  // ANSI
};

// Searches read-only, archive and directory entries (never hidden or system
// ones). Found: the search handle, to be freed with FreeFindHandle. Otherwise
// FIND_HANDLE_NONE with the DOS error (0 when memory ran out).
#define FIND_HANDLE_NONE ((HGLOBAL)-1)
[[nodiscard]] HGLOBAL FindFirstFileInfo(const char* pattern, FindFileInfo* info);
BOOL FindNextFileInfo(HGLOBAL handle, FindFileInfo* info);
BOOL FreeFindHandle(HGLOBAL handle);

// Finds name (with defaultExtension when it has none) in directory, or else in
// the current, Windows and system directories and along PATH. The length of the
// full path, or 0 with error 2 or 123; 0 with error 111 and nothing written when the
// path does not fit in size.
int16_t FindFileOnPath(const char* directory, const char* name, const char* defaultExtension,
                       uint32_t size, char* fullPath, char** namePart);

// --- Files --------------------------------------------------------------------

[[nodiscard]] HFILE OpenFileMode(const char* name, uint16_t mode);
BOOL CloseFile(HFILE file);
// origin 0 start, 1 current, 2 end; the new position or -1.
int32_t SeekFile(HFILE file, int32_t offset, int16_t reserved, int16_t origin);
// 0xFFFFFFFF on failure; the high part, when asked for, is always 0.
uint32_t GetFileSize(HFILE file, uint32_t* sizeHigh);
// Transfers of more than 64 KB, in DOS transfers that never cross the end of a
// 64 KB segment of the buffer. A short transfer ends without error; done (when
// given) receives the bytes moved.
[[nodiscard]] BOOL ReadFileLarge(HFILE file, void* buffer, uint32_t count, uint32_t* done,
                                 int16_t reserved = 0);
[[nodiscard]] BOOL WriteFileLarge(HFILE file, const void* buffer, uint32_t count, uint32_t* done,
                                  int16_t reserved = 0);
// The size of the next transfer at address with left bytes to go: at most 65535
// and never past the end of the address's 64 KB segment (its low 16 bits).
uint16_t NextLargeTransferSize(const void* address, uint32_t left);
BOOL TruncateFileAtPosition(HFILE file);
// Puts the file's data on the disk before answering (DOS commit file).
BOOL CommitFile(HFILE file);
BOOL DeleteFileByName(const char* name);
// Never replaces an existing file; within one drive.
BOOL RenameFile(const char* oldName, const char* newName);
// Sets the DOS attributes (only the bits 0x37 count); on failure the DOS error becomes the
// last file error.
BOOL SetFileAttributesByName(const char* name, uint16_t attributes);
// 1 exists, 0 not found, -1 any other failure; LastFileError is left alone.
int16_t FileExists(const char* name);
[[nodiscard]] BOOL CopyFileData(HFILE destination, HFILE source, uint32_t count);
// A failed copy leaves the source intact and the destination untouched; a
// replaced destination changes over in one step.
BOOL CopyFileByName(const char* source, const char* destination, BOOL failIfExists);

// Creates a new empty file in the folder of name, named prefix (up to four characters), four
// hexadecimal digits and ".TMP"; its ANSI name, or empty with the error.
std::string CreateFileBeside(const char* name, const char* prefix);
// Moves source onto destination within one drive. An existing destination steps aside first
// and comes back when the source cannot take its place, so that the name always ends up
// holding one of the two files whole.
BOOL ReplaceFileByName(const char* source, const char* destination);

struct FileStamp {
  uint8_t hour;
  uint8_t minute;
  uint16_t year;  // full year
  uint8_t month;
  uint8_t day;
};
// 0 or -1.
int16_t GetFileDateTime(const char* name, FileStamp* stamp);
int16_t SetFileDateTime(const char* name, const FileStamp* stamp);

struct CurrentDateTime {
  uint16_t year;
  uint16_t month;
  uint16_t dayOfWeek;  // 0 Sunday
  uint16_t day;
  uint16_t hour;
  uint16_t minute;
  uint16_t second;
  uint16_t milliseconds;
};
// Date and time of one and the same day, also across midnight.
CurrentDateTime* GetCurrentDateTime(CurrentDateTime* now);

// --- Path names -----------------------------------------------------------------

enum : uint16_t {
  SPLIT_DRIVE = 0x01,
  SPLIT_DIRECTORY = 0x02,
  SPLIT_NAME = 0x04,
  SPLIT_EXTENSION = 0x08,
  SPLIT_WILDCARDS = 0x10,
};
// Each output is optional; an output that is the same buffer as an earlier
// part's receives its part behind the earlier one.
uint16_t SplitPath(const char* path, char* drive, char* directory, char* name, char* extension);
// drive: null for none, a text, or a letter given by value (a value below 0x10000).
char* MakePath(char* out, const char* drive, const char* directory, const char* name,
               const char* extension);
#define MAKEPATH_DRIVE(letter) ((const char*)(uintptr_t)(uint8_t)(letter))
// 0 only for a name without wildcards.
BOOL IsDirectoryPath(const char* path);
// directory + "\" (when needed) + name without one leading "\".
char* AppendBackslash(char* out, const char* directory, const char* name);
// The last occurrence of c, never the trail byte of a two-byte character.
const char* FindLastCharDBCS(const char* text, char c);
// The value of PATH= in the program's environment, or null.
const char* GetPathVariable();

}  // namespace foundation
