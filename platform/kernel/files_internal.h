// What the Windows file calls and the DOS calls share: the table of open DOS
// handles, the last DOS error and the resolution of names to host paths.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/platform.h"
#include "win/wintypes.h"

namespace platform::kernel {

// Replaces a host file with the bytes through a file beside it (written in
// full, synced, renamed over it, the folder synced): the old file stays
// complete unless the new one was written whole. False when it was not.
bool ReplaceHostFile(const std::string& host, const std::string& bytes);

// One open DOS handle. Closing it (destroying the entry) releases its share locks.
struct DosFile {
  int fd = -1;
  bool canRead = false;
  bool canWrite = false;
  int drive = -1;
  std::string host;
  ~DosFile();
};

// The entry of an open handle, or null with error 6 stored.
DosFile* GetFile(HFILE file);

uint16_t LastDosError();
// Stores e as the last error and returns it.
uint16_t SetDosError(uint16_t e);
// The DOS error for an errno; ENOENT becomes notFound.
uint16_t ErrnoToDos(int err, uint16_t notFound = DOSERR_FILE_NOT_FOUND);

// A DOS name resolved to its host path, its drive and its last component.
struct Resolved {
  int drive = -1;
  std::string host;
  std::string dosPath;     // "\DIR\NAME" in the code page of the name
  bool wildcards = false;  // the last component holds '*' or '?'
};
// 0 or the DOS error; forWrite refuses read-only drives with 19.
uint16_t ResolveName(std::string_view name, NameCodePage cp, bool forWrite, Resolved& out);

// Whether another open of the file (in this process or another) denies writing,
// which protects it from being deleted or renamed.
bool IsWriteDenied(const std::string& host);

// Opens a file by DOS name. access is 0 read, 1 write, 2 read-write; share is one
// of the OF_SHARE_ values. create makes or empties the file (readOnly sets the
// read-only attribute of a new file). Returns the handle or HFILE_ERROR with *err.
HFILE OpenDosFile(std::string_view name, NameCodePage cp, unsigned access, unsigned share,
                  bool create, bool readOnly, uint16_t* err, bool mustBeNew = false);

// Deletes a file (not a directory) by DOS name; 0 or the DOS error.
uint16_t DeleteDosFile(std::string_view name, NameCodePage cp);

// Reads and writes on a handle: the byte count, or -1 with the error stored.
int64_t ReadFileBytes(HFILE file, void* buffer, uint32_t count);
int64_t WriteFileBytes(HFILE file, const void* buffer, uint32_t count);
int64_t SeekFile(HFILE file, int64_t offset, int origin);

// A host modification time as packed DOS date and time.
void HostTimeToDos(int64_t seconds, uint16_t* date, uint16_t* time);

}  // namespace platform::kernel
