// Sections: status and name conversion; directories and drives; search; files;
// copying; time stamps; path names.
#include "foundation/filelib.h"

#include <cstring>
#include <string>

namespace foundation {

namespace {

// The one program-wide status word of the library.
uint16_t& LastFileError() {
  // The accessor hands out a reference, so callers both read the word and assign to it. Functions
  // that report through it clear it on entry and write it again on failure, so a nested call wipes
  // the code of an earlier one; code that needs the earlier code saves it first.
  static uint16_t status = 0;
  return status;
}

// DOS error numbers the library reports for failures it detects itself.
enum : uint16_t {
  // These go into the same word as the codes the DOS calls return, so a caller can compare against
  // one set of numbers whichever side detected the failure.
  DOSERR_FILE_NOT_FOUND = 2,
  DOSERR_PATH_NOT_FOUND = 3,
  DOSERR_ACCESS_DENIED = 5,
  DOSERR_INVALID_HANDLE = 6,
  DOSERR_NO_MORE_FILES = 18,
  DOSERR_WRITE_FAULT = 29,
  DOSERR_READ_FAULT = 30,
  DOSERR_FILE_EXISTS = 80,
  DOSERR_CANNOT_MAKE = 82,
  DOSERR_INVALID_PARAMETER = 87,
  DOSERR_DISK_FULL = 112,
};

// --- Status and name conversion -------------------------------------------------

bool Fail(uint16_t error) {
  // The false result lets a BOOL function write "return Fail(e)". Functions with another failure
  // value use the comma form, as in "return Fail(e), -1".
  LastFileError() = error;
  return false;
}

// Converts in place, byte for byte, so the length stays the same. Null gives an empty string,
// which lets callers pass the result straight to a DOS call.
std::string ToOem(const char* ansi) {
  std::string oem(ansi ? ansi : "");
  // Names longer than DOS takes are refused by DOS itself; converting a prefix
  // keeps them refused.
  if (!oem.empty())
    AnsiToOemBuff(oem.data(), oem.data(), UINT(std::min<size_t>(oem.size(), 0xFFFF)));
  return oem;
}

// The way back for names that come from DOS, from the search record or from OFSTRUCT::szPathName,
// all of which hold OEM characters.
std::string ToAnsi(const char* oem) {
  std::string ansi(oem ? oem : "");
  if (!ansi.empty())
    OemToAnsiBuff(ansi.data(), ansi.data(), UINT(std::min<size_t>(ansi.size(), 0xFFFF)));
  return ansi;
}

// The last character of text is a single-byte c (never the trail byte of a
// two-byte character).
bool EndsWithChar(const char* text, char c) {
  // AnsiPrev steps back one whole character, so a distance of 1 proves the last byte stands alone.
  // Comparing the final byte directly would take a trail byte of 0x5C for a backslash.
  if (!text || !*text) return false;
  const char* end = text + std::strlen(text);
  const char* last = AnsiPrev(text, end);
  return end - last == 1 && *last == c;
}

// ASCII only, whatever the language setting. Callers holding a char cast it to uint8_t first, so
// bytes above 0x7F do not arrive as negative numbers.
bool IsLetter(int c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
int UpperLetter(int c) {
  return c >= 'a' && c <= 'z' ? c - 32 : c;
}

// The terminating zero must fit too: 10 characters need a size of 11. When the text does not fit,
// the buffer is left untouched.
bool CopyOut(const std::string& text, char* buffer, uint32_t size) {
  if (text.size() >= size) return Fail(FILEERR_BUFFER_TOO_SMALL);
  std::memcpy(buffer, text.c_str(), text.size() + 1);
  return true;
}

// "X:\DIR" of a drive (0 = A:), or false with the DOS error.
bool DrivePath(int drive, std::string& out) {
  // DOS returns the directory without drive and leading backslash, so both are put in front; the
  // root of drive 2 becomes "C:\". The DOS call counts drives from 1, hence the + 1. On failure
  // out keeps its old value, which DirectoryExists relies on.
  char dir[260];
  if (drive < 0 || drive > 25) return Fail(FILEERR_INVALID_DRIVE);
  if (WORD e = DosGetCurrentDirectory(WORD(drive + 1), dir, sizeof dir)) return Fail(e);
  out = std::string(1, char('A' + drive)) + ":\\" + ToAnsi(dir);
  return true;
}

// Returns the full path length even when the buffer is too small, with the status set by CopyOut.
// Only a result that is non-zero and below size means the buffer holds the path.
uint32_t DirectoryPathInto(int drive, char* buffer, uint32_t size) {
  LastFileError() = 0;
  if (!buffer) return Fail(FILEERR_NULL_POINTER), 0;
  std::string path;
  if (!DrivePath(drive, path)) return 0;
  CopyOut(path, buffer, size);
  return uint32_t(path.size());
}

}  // namespace

int16_t GetLastFileError() {
  return int16_t(LastFileError());
}

// --- Directories and drives ---------------------------------------------------

uint32_t GetCurrentDirectoryPath(char* buffer, uint32_t size) {
  return DirectoryPathInto(DosGetCurrentDrive(), buffer, size);
}

uint32_t GetDriveDirectoryPath(int16_t drive, char* buffer, uint32_t size) {
  return DirectoryPathInto(drive, buffer, size);
}

int16_t GetCurrentDrive() {
  return int16_t(DosGetCurrentDrive());
}

BOOL SelectDrive(int16_t drive) {
  LastFileError() = 0;
  if (drive < 0 || drive > 25) return Fail(FILEERR_INVALID_DRIVE);
  DosSelectDrive(WORD(drive));
  // The select call gives no result that is used here, so reading the current drive back is the
  // test of whether the drive exists.
  if (DosGetCurrentDrive() != WORD(drive)) return Fail(FILEERR_INVALID_DRIVE);
  return 1;
}

BOOL SetCurrentDirectoryPath(const char* path) {
  LastFileError() = 0;
  // A null or empty path counts as success and changes nothing. The test also makes reading
  // path[1] below valid.
  if (!path || !*path) return 1;
  if (WORD e = DosChangeDirectory(ToOem(path).c_str())) return Fail(e);
  // Changing the directory of "D:\WORK" sets the directory of drive D but does not make D current,
  // so the drive is selected separately. If that step fails, the directory of the named drive has
  // already changed.
  if (path[1] == ':') {
    if (!IsLetter(uint8_t(path[0]))) return Fail(FILEERR_INVALID_DRIVE);
    WORD drive = WORD(UpperLetter(uint8_t(path[0])) - 'A');
    DosSelectDrive(drive);
    if (DosGetCurrentDrive() != drive) return Fail(FILEERR_INVALID_DRIVE);
  }
  return 1;
}

void EnterWindowsDirectory() {
  char directory[257] = "";
  const UINT n = GetWindowsDirectory(directory, 256);
  if (n == 0 || n > 256) return;
  (void)SetCurrentDirectoryPath(directory);
}

BOOL DirectoryExists(const char* path) {
  // The try changes the current drive and the current directory of the drive
  // it names; both are put back, however long their paths are.
  std::string current, other;
  int drive = DosGetCurrentDrive();
  // Without the current path there would be nothing to return to, so the function gives up before
  // it changes anything.
  if (!DrivePath(drive, current)) return 0;
  // A second path is saved only when the name points to another drive; for the current drive,
  // current already covers it. If the other drive cannot be read, other stays empty and is not
  // restored.
  if (path && path[0] && path[1] == ':' && IsLetter(uint8_t(path[0])) &&
      UpperLetter(uint8_t(path[0])) - 'A' != drive)
    DrivePath(UpperLetter(uint8_t(path[0])) - 'A', other);
  BOOL exists = SetCurrentDirectoryPath(path);
  // Putting the directories back goes through SetCurrentDirectoryPath, which clears the status, so
  // the result of the try is kept here and written back at the end.
  uint16_t error = LastFileError();
  // The direct DOS call restores the other drive's directory without selecting that drive. The
  // next call then returns to the original drive and its directory.
  if (!other.empty()) DosChangeDirectory(ToOem(other.c_str()).c_str());
  SetCurrentDirectoryPath(current.c_str());
  LastFileError() = error;
  return exists;
}

BOOL MakeDirectory(const char* path, int16_t) {
  LastFileError() = 0;
  if (WORD e = DosMakeDirectory(ToOem(path).c_str())) return Fail(e);
  return 1;
}

BOOL RemoveDirectoryPath(const char* path) {
  LastFileError() = 0;
  if (WORD e = DosRemoveDirectory(ToOem(path).c_str())) return Fail(e);
  return 1;
}

BOOL GetDiskFreeSpaceInfo(const char* drive, uint32_t* sectorsPerCluster, uint32_t* bytesPerSector,
                          uint32_t* freeClusters, uint32_t* totalClusters) {
  LastFileError() = 0;
  // For this DOS call 0 is the current drive and A is 1, so "C" becomes 3. The drive functions
  // that take a number count from A = 0 instead.
  WORD dosDrive = 0;
  if (drive) {
    if (!IsLetter(uint8_t(drive[0]))) return Fail(FILEERR_INVALID_DRIVE);
    dosDrive = WORD(UpperLetter(uint8_t(drive[0])) - 'A' + 1);
  }
  WORD spc = 0, bps = 0, free = 0, total = 0;
  if (WORD e = DosGetFreeSpace(dosDrive, &spc, &bps, &free, &total)) return Fail(e);
  // Each output is optional. The values come from DOS as 16-bit words and are widened.
  if (sectorsPerCluster) *sectorsPerCluster = spc;
  if (bytesPerSector) *bytesPerSector = bps;
  if (freeClusters) *freeClusters = free;
  if (totalClusters) *totalClusters = total;
  return 1;
}

uint32_t GetDriveFreeBytes(const char* path) {
  // One letter and its terminator. A path without a drive passes null on, which asks about the
  // current drive. A result of 0 can mean a full disk or a failure; GetLastFileError() tells them
  // apart.
  char drive[2] = {0, 0};
  const bool named = path && path[0] && path[1] == ':';
  if (named) drive[0] = path[0];
  uint32_t sectors = 0, bytes = 0, clusters = 0;
  if (!GetDiskFreeSpaceInfo(named ? drive : nullptr, &sectors, &bytes, &clusters, nullptr))
    return 0;
  // Drives of several gigabytes pass 32 bits: the product is taken in 64 and saturated.
  const uint64_t free = uint64_t(sectors) * uint64_t(bytes) * uint64_t(clusters);
  // The limit is the largest positive signed 32-bit number. With 512-byte sectors and 65535
  // clusters, 64 sectors per cluster give 2147450880 and pass unchanged, while 128 give 4294901760
  // and are cut to the limit.
  return free > 0x7FFFFFFFu ? 0x7FFFFFFFu : uint32_t(free);
}

int16_t GetDriveKind(int16_t drive) {
  // Takes a letter or a number: 'C' and 2 both give index 2. The two cannot clash, because letters
  // start at 65 and valid numbers end at 25.
  int index = IsLetter(drive) ? UpperLetter(drive) - 'A' : drive;
  if (index < 0 || index > 25) return 1;
  int16_t kind = int16_t(GetDriveType(index));
  if (kind == DRIVE_FIXED) {
    // A fixed drive with a single file allocation table is taken for a RAM disk, since DOS
    // normally keeps two on a hard disk. This call counts drives from 1, the CD-ROM test below
    // from 0.
    BYTE fats = 0;
    if (DosGetFatCount(WORD(index + 1), &fats) == 0 && fats == 1) return DRIVEKIND_RAM_DISK;
  } else if (kind == DRIVE_REMOTE) {
    // CD-ROM drives show up as remote drives under DOS, so only remote ones are asked about, and
    // only when at least one CD-ROM drive is reported.
    WORD count = 0, first = 0;
    if (DosGetCdromDriveCount(&count, &first) == 0 && count > 0 && DosIsCdromDrive(WORD(index)))
      return DRIVEKIND_CD_ROM;
  }
  return kind;
}

// --- Search -------------------------------------------------------------------

namespace {

// The find handle's block: the DOS search record, then the OEM pattern.
constexpr size_t kPatternBytes = 260;
constexpr size_t kFindBlockBytes = sizeof(DOSFINDDATA) + kPatternBytes;

void FillInfo(const DOSFINDDATA& record, FindFileInfo* info) {
  if (!info) return;
  info->attributes = record.attrib;
  // Time is the low word and date the high word, so two stamps compared as plain numbers come out
  // in order of time.
  info->dateTime = uint32_t(record.time) | (uint32_t(record.date) << 16);
  info->reserved = 0;
  info->size = uint32_t(record.sizeLow) | (uint32_t(record.sizeHigh) << 16);
  // The extra byte guarantees a terminator even if the record's name field is filled to its end.
  char name[sizeof record.name + 1];
  std::memcpy(name, record.name, sizeof record.name);
  name[sizeof record.name] = 0;
  std::string ansi = ToAnsi(name);
  size_t n = std::min(ansi.size(), sizeof info->name - 1);
  std::memcpy(info->name, ansi.data(), n);
  info->name[n] = 0;
}

// DOS adds these kinds to the ordinary files. Directories can therefore be matches, to be told
// apart by their attributes, while hidden and system entries are not returned.
constexpr WORD kFindAttributes = _A_RDONLY | _A_SUBDIR | _A_ARCH;

}  // namespace

// On success the caller owns the returned block and must release it with FreeFindHandle, also
// after the search has run out. A null pattern is reported as file not found.
HGLOBAL FindFirstFileInfo(const char* pattern, FindFileInfo* info) {
  LastFileError() = 0;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, kFindBlockBytes);
  if (!block) return FIND_HANDLE_NONE;
  auto* bytes = static_cast<uint8_t*>(GlobalLock(block));
  auto* record = reinterpret_cast<DOSFINDDATA*>(bytes);
  std::string oem = ToOem(pattern);
  // At most 259 bytes are copied into the zero-filled block, so the stored pattern stays
  // terminated. The search itself uses the uncut string.
  std::memcpy(bytes + sizeof(DOSFINDDATA), oem.data(), std::min(oem.size(), kPatternBytes - 1));
  WORD e =
      pattern ? DosFindFirst(oem.c_str(), kFindAttributes, record) : WORD(DOSERR_FILE_NOT_FOUND);
  if (e == 0) FillInfo(*record, info);
  GlobalUnlock(block);
  if (e != 0) {
    GlobalFree(block);
    Fail(e);
    return FIND_HANDLE_NONE;
  }
  return block;
}

BOOL FindNextFileInfo(HGLOBAL handle, FindFileInfo* info) {
  LastFileError() = 0;
  // The record in the block carries the whole state of a search, so several searches can run side
  // by side. It is locked only for the length of this call.
  auto* record =
      static_cast<DOSFINDDATA*>(handle == FIND_HANDLE_NONE ? nullptr : GlobalLock(handle));
  if (!record) return Fail(DOSERR_INVALID_HANDLE);
  WORD e = DosFindNext(record);
  if (e == 0) FillInfo(*record, info);
  GlobalUnlock(handle);
  // The end of the search arrives here as an error too: the result is 0 and the status is 18, no
  // more files. The handle stays allocated.
  if (e) return Fail(e);
  return 1;
}

BOOL FreeFindHandle(HGLOBAL handle) {
  if (handle != FIND_HANDLE_NONE) GlobalFree(handle);
  return 1;
}

namespace {

// Exactly one backslash joins the parts: "C:\DOS" and "\EDIT.COM" give "C:\DOS\EDIT.COM". With an
// empty directory, a leading backslash of the name is dropped.
std::string Joined(const std::string& directory, const std::string& name) {
  std::string out = directory;
  if (!out.empty() && !EndsWithChar(out.c_str(), '\\')) out += '\\';
  return out + (name.size() && name[0] == '\\' ? name.substr(1) : name);
}

// The name as found in directory, or false.
bool FindIn(const std::string& directory, const std::string& name, std::string& full) {
  // Uses a search rather than opening the file, so it needs no access to the contents. The result
  // carries the name from the directory entry, and a wildcard name yields its first match.
  FindFileInfo info;
  HGLOBAL h = FindFirstFileInfo(Joined(directory, name).c_str(), &info);
  if (h == FIND_HANDLE_NONE) return false;
  FreeFindHandle(h);
  full = Joined(directory, info.name);
  return true;
}

// Takes GetWindowsDirectory or GetSystemDirectory. Both return the needed length when the buffer
// is too small, so anything above 79 is not a path in dir.
bool SystemDirectory(UINT (*get)(LPSTR, UINT), std::string& out) {
  char dir[80];
  UINT n = get(dir, sizeof dir);
  if (n < 1 || n > 79) return false;
  out.assign(dir, n);
  return true;
}

}  // namespace

int16_t FindFileOnPath(const char* directory, const char* name, const char* defaultExtension,
                       uint32_t size, char* fullPath, char** namePart) {
  LastFileError() = 0;
  if (!name) return Fail(FILEERR_INVALID_NAME), 0;
  std::string fileName = name;
  // The dot is looked for behind the last backslash only, so one in a folder name does not count
  // as an extension. The default is appended as it stands and must bring its own dot: "README"
  // with ".TXT".
  const char* slash = FindLastCharDBCS(name, '\\');
  if (defaultExtension && !FindLastCharDBCS(slash ? slash : name, '.'))
    fileName += defaultExtension;
  // The longest DOS name has 12 characters: 8, a dot and 3. The limit applies after the default
  // extension has been added.
  if (fileName.size() > 12) return Fail(FILEERR_INVALID_NAME), 0;

  std::string full;
  bool found = false;
  if (directory) {
    // A given directory is the only place searched; there is no fall back to the places below.
    found = FindIn(directory, fileName, full);
  } else {
    std::string dir;
    char current[80];
    // The length is compared with the buffer because a path that is too long still returns its
    // full length. Then come the Windows directory, the system directory and the entries of PATH,
    // and the first hit wins.
    uint32_t n = GetCurrentDirectoryPath(current, sizeof current);
    found = n > 0 && n < sizeof current && FindIn(current, fileName, full);
    if (!found && SystemDirectory(GetWindowsDirectory, dir)) found = FindIn(dir, fileName, full);
    if (!found && SystemDirectory(GetSystemDirectory, dir)) found = FindIn(dir, fileName, full);
    // Cuts the list at each semicolon and skips empty entries: "C:\DOS;;D:\BIN" gives two tries.
    // The last entry has no semicolon and ends the loop.
    for (const char* p = GetPathVariable(); !found && p && *p;) {
      const char* end = std::strchr(p, ';');
      std::string entry(p, end ? size_t(end - p) : std::strlen(p));
      if (!entry.empty()) found = FindIn(entry, fileName, full);
      if (!end) break;
      p = end + 1;
    }
  }
  if (!found) {
    // Folders that do not exist along the way are part of "not found".
    uint16_t e = LastFileError();
    Fail(e == 0 || e == DOSERR_PATH_NOT_FOUND || e == DOSERR_NO_MORE_FILES
             ? uint16_t(FILEERR_NOT_FOUND)
             : e);
    return 0;
  }
  // Places tried before the hit may have left an error behind, which must not be seen after a
  // success.
  LastFileError() = 0;
  // A path that does not fit is no answer: a caller would take the length for a path found.
  if (!fullPath || full.size() >= size) return Fail(FILEERR_BUFFER_TOO_SMALL), 0;
  std::memcpy(fullPath, full.c_str(), full.size() + 1);
  if (namePart) {
    // The result points into fullPath and is valid only as long as that buffer. The pointer
    // arithmetic turns the const result back into a writable pointer.
    const char* last = FindLastCharDBCS(fullPath, '\\');
    *namePart = last ? fullPath + (last - fullPath) + 1 : fullPath;
  }
  return int16_t(std::min<size_t>(full.size(), 0x7FFF));
}

// --- Files --------------------------------------------------------------------

HFILE OpenFileMode(const char* name, uint16_t mode) {
  LastFileError() = 0;
  OFSTRUCT of{};
  HFILE h = OpenFile(name, &of, mode);
  if (h == HFILE_ERROR) Fail(of.nErrCode);
  return h;
}

BOOL CloseFile(HFILE file) {
  LastFileError() = 0;
  // _lclose says only that it failed. The reason has to be fetched from DOS at once, before
  // another DOS call replaces it.
  if (_lclose(file) == HFILE_ERROR) return Fail(DosGetExtendedError());
  return 1;
}

BOOL CommitFile(HFILE file) {
  LastFileError() = 0;
  if (WORD e = DosCommitFile(file)) return Fail(e);
  return 1;
}

int32_t SeekFile(HFILE file, int32_t offset, int16_t, int16_t origin) {
  LastFileError() = 0;
  DWORD position = 0;
  if (WORD e = DosSeek(file, offset, WORD(origin), &position)) return Fail(e), -1;
  return int32_t(position);
}

uint32_t GetFileSize(HFILE file, uint32_t* sizeHigh) {
  LastFileError() = 0;
  if (sizeHigh) *sizeHigh = 0;
  // The size is the position of the file's end: remember the position, seek to the end, seek back.
  // On success the caller's position is unchanged; if the last seek fails, it may be left at the
  // end.
  DWORD here = 0, end = 0, back = 0;
  if (WORD e = DosSeek(file, 0, DOS_SEEK_CUR, &here)) return Fail(e), 0xFFFFFFFFu;
  if (WORD e = DosSeek(file, 0, DOS_SEEK_END, &end)) return Fail(e), 0xFFFFFFFFu;
  if (WORD e = DosSeek(file, LONG(here), DOS_SEEK_SET, &back)) return Fail(e), 0xFFFFFFFFu;
  return end;
}

// Gives the largest piece that fits a 16-bit count and does not cross a 64 KB boundary. At offset
// 0xF000 that is 4096 bytes. For 70000 bytes from offset 0 the pieces are 65535, 1 and 4464.
uint16_t NextLargeTransferSize(const void* address, uint32_t left) {
  uint32_t size = std::min<uint32_t>(left, 65535);
  uint32_t offset = uint32_t(reinterpret_cast<uintptr_t>(address) & 0xFFFF);
  if (offset != 0) size = std::min(size, 0x10000 - offset);
  return uint16_t(size);
}

namespace {

template <class Byte, class Transfer>
BOOL TransferLarge(Byte* buffer, uint32_t count, uint32_t* done, Transfer transfer) {
  LastFileError() = 0;
  uint32_t moved = 0;
  BOOL ok = 1;
  // Each transfer stays inside one 64 KB segment of the buffer; a count of 0
  // never reaches DOS, where writing 0 bytes would cut the file.
  while (moved < count) {
    uint16_t piece = NextLargeTransferSize(buffer + moved, count - moved);
    WORD got = 0;
    if (WORD e = transfer(buffer + moved, piece, &got)) {
      ok = Fail(e);
      break;
    }
    moved += got;
    // A short piece ends the loop without an error: end of file when reading, a full disk when
    // writing. The result is still 1, so callers must compare *done with the count they asked for.
    if (got < piece) break;
  }
  // Set on failure as well, to the bytes moved before the piece that failed.
  if (done) *done = moved;
  return ok;
}

}  // namespace

BOOL ReadFileLarge(HFILE file, void* buffer, uint32_t count, uint32_t* done, int16_t) {
  return TransferLarge(
      static_cast<uint8_t*>(buffer), count, done,
      [file](uint8_t* at, uint16_t n, WORD* got) { return DosRead(file, at, n, got); });
}

BOOL WriteFileLarge(HFILE file, const void* buffer, uint32_t count, uint32_t* done, int16_t) {
  return TransferLarge(
      static_cast<const uint8_t*>(buffer), count, done,
      [file](const uint8_t* at, uint16_t n, WORD* got) { return DosWrite(file, at, n, got); });
}

BOOL TruncateFileAtPosition(HFILE file) {
  LastFileError() = 0;
  WORD done = 0;
  // To DOS, writing 0 bytes means setting the file's length to the current position. TransferLarge
  // never issues such a write, so it has to be done here directly.
  if (WORD e = DosWrite(file, "", 0, &done)) return Fail(e);
  return 1;
}

BOOL DeleteFileByName(const char* name) {
  LastFileError() = 0;
  OFSTRUCT of{};
  if (OpenFile(name, &of, OF_DELETE) == HFILE_ERROR) return Fail(of.nErrCode);
  return 1;
}

BOOL RenameFile(const char* oldName, const char* newName) {
  LastFileError() = 0;
  if (!oldName || !newName) return Fail(DOSERR_FILE_NOT_FOUND);
  if (WORD e = DosRename(ToOem(oldName).c_str(), ToOem(newName).c_str())) return Fail(e);
  return 1;
}

BOOL SetFileAttributesByName(const char* name, uint16_t attributes) {
  LastFileError() = 0;
  if (!name) return Fail(DOSERR_FILE_NOT_FOUND);
  // The mask removes the volume label bit 0x08 and all bits above the archive bit 0x20.
  if (WORD e = DosSetFileAttributes(ToOem(name).c_str(), attributes & 0x37)) return Fail(e);
  return 1;
}

int16_t FileExists(const char* name) {
  OFSTRUCT of{};
  if (OpenFile(name, &of, OF_EXIST | OF_SHARE_DENY_NONE) != HFILE_ERROR) return 1;
  // Only error 2 means the file is absent. Anything else, such as a missing folder, gives -1, so
  // callers should test for 1 and not for non-zero. The status word is not touched.
  return of.nErrCode == DOSERR_FILE_NOT_FOUND ? 0 : -1;
}

// --- Copying ------------------------------------------------------------------

BOOL CopyFileData(HFILE destination, HFILE source, uint32_t count) {
  LastFileError() = 0;
  constexpr uint16_t kPiece = 16384;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, kPiece);
  if (!block) return Fail(FILEERR_NO_MEMORY);
  auto* buffer = static_cast<uint8_t*>(GlobalLock(block));
  BOOL ok = 1;
  // Copies from the current position of both files. 40000 bytes go as 16384, 16384 and 7232. Both
  // halves of each piece must be complete, otherwise ok turns 0 and the loop ends.
  for (uint32_t left = count; left > 0 && ok;) {
    uint16_t piece = uint16_t(std::min<uint32_t>(left, kPiece));
    WORD got = 0, put = 0;
    if (WORD e = DosRead(source, buffer, piece, &got)) {
      ok = Fail(e);
    } else if (got < piece) {
      ok = Fail(DOSERR_READ_FAULT);  // the source is shorter than it was
    } else if (WORD e = DosWrite(destination, buffer, piece, &put)) {
      ok = Fail(e);
    } else if (put < piece) {
      // DOS reports a full disk as a short write without an error code, so the code is supplied
      // here.
      ok = Fail(DOSERR_DISK_FULL);
    }
    left -= piece;
  }
  GlobalUnlock(block);
  GlobalFree(block);
  return ok;
}

namespace {

// The folder part of a full OEM name, with its backslash.
std::string FolderOf(const std::string& oem) {
  // The backslash is kept so that a file name can be appended directly. A name without one gives
  // an empty folder.
  size_t slash = oem.rfind('\\');
  return slash == std::string::npos ? std::string() : oem.substr(0, slash + 1);
}

// Creates a new file in folder that nobody else uses; its OEM name in name.
WORD CreateScratchFile(const std::string& folder, const char* prefix, std::string& name,
                       HFILE* file) {
  // Names are the prefix, four hex digits and ".TMP", so a prefix of four characters fills the
  // eight a DOS name allows. The digits start at the tick count, which makes clashes unlikely. The
  // prefix must fit in tail beside the 9 bytes the rest takes.
  uint16_t start = uint16_t(GetTickCount());
  WORD e = DOSERR_CANNOT_MAKE;
  for (uint16_t i = 0; i < 64; ++i) {
    char tail[16];
    wsprintf(tail, "%s%04X.TMP", prefix, unsigned(uint16_t(start + i)));
    name = folder + tail;
    // Creating fails if the name is taken, so the test and the claim are one step and no other
    // program can slip in between. Only that failure moves on to the next number; any other ends
    // the search.
    e = DosCreateNewFile(name.c_str(), _A_NORMAL, file);
    if (e != DOSERR_FILE_EXISTS) return e;
  }
  return e;
}

// Moves the finished copy onto the destination. An existing destination steps
// aside first and comes back when the copy cannot take its place.
WORD PutInPlace(const std::string& scratch, const std::string& destination, bool exists,
                const std::string& folder) {
  // DOS renames only to a free name, so an existing destination has to be moved away first, as
  // below.
  if (!exists) return DosRename(scratch.c_str(), destination.c_str());
  std::string aside;
  HFILE placeholder = HFILE_ERROR;
  // The scratch file serves only to find a free name. It is closed and deleted again because the
  // rename needs that name unused.
  if (WORD e = CreateScratchFile(folder, "~IKB", aside, &placeholder)) return e;
  _lclose(placeholder);
  DosDelete(aside.c_str());
  if (WORD e = DosRename(destination.c_str(), aside.c_str())) return e;
  if (WORD e = DosRename(scratch.c_str(), destination.c_str())) {
    // Brings the old file back under its name; the error returned is that of the failed step. The
    // scratch file is left to the caller, and the old file is deleted only after the new one is in
    // place.
    DosRename(aside.c_str(), destination.c_str());
    return e;
  }
  DosDelete(aside.c_str());
  return 0;
}

}  // namespace

BOOL CopyFileByName(const char* source, const char* destination, BOOL failIfExists) {
  LastFileError() = 0;
  // The destination is looked at under its own name only: a bare name must not
  // find a file of that name in the Windows directory.
  OFSTRUCT target{};
  if (OpenFile(destination, &target, OF_PARSE) == HFILE_ERROR) return Fail(target.nErrCode);
  std::string targetName = ToOem(destination);
  WORD attributes = 0;
  bool exists = DosGetFileAttributes(targetName.c_str(), &attributes) == 0;
  if (exists && failIfExists) return Fail(FILEERR_EXISTS);
  if (exists && (attributes & (_A_SUBDIR | _A_RDONLY))) return Fail(DOSERR_ACCESS_DENIED);

  OFSTRUCT from{};
  HFILE in = OpenFile(source, &from, OF_READ);
  if (in == HFILE_ERROR) return Fail(from.nErrCode);
  // Both names are full paths here, so a file named in two ways is still recognised and not copied
  // onto itself. They are converted because lstrcmpi compares ANSI text.
  if (exists && lstrcmpi(ToAnsi(from.szPathName).c_str(), ToAnsi(target.szPathName).c_str()) == 0) {
    _lclose(in);
    return Fail(FILEERR_EXISTS);
  }

  // The copy is written beside the destination and takes its place only when
  // it is complete, so a failure never leaves half a file behind.
  BOOL ok = 0;
  // Working in the destination's folder keeps the final step a rename on one drive, which moves no
  // data.
  std::string folder = FolderOf(target.szPathName);
  std::string scratch;
  HFILE out = HFILE_ERROR;
  uint32_t size = GetFileSize(in, nullptr);
  if (size == 0xFFFFFFFFu) {
    // LastFileError() holds the seek error.
  } else if (WORD e = CreateScratchFile(folder, "~IKC", scratch, &out)) {
    Fail(e);
  } else {
    ok = CopyFileData(out, in, size);
    WORD date = 0, time = 0;
    // A stamp that cannot be read or set does not fail the copy.
    if (ok && DosGetFileDateTime(in, &date, &time) == 0) DosSetFileDateTime(out, date, time);
    // A copied program stays one.
    if (ok) DosCopyExecutePermission(in, out);
    // On the disk before it takes the destination's place.
    if (ok) ok = CommitFile(out);
    // The file is closed before it is renamed. A failed close counts only if all went well so far,
    // which keeps the first error as the one reported.
    if (_lclose(out) == HFILE_ERROR && ok) ok = Fail(DOSERR_WRITE_FAULT);
    if (ok) {
      if (WORD e = PutInPlace(scratch, targetName, exists, folder)) ok = Fail(e);
    }
    if (!ok) {
      uint16_t error = LastFileError();
      DosDelete(scratch.c_str());
      LastFileError() = error;
    }
  }
  _lclose(in);
  return ok;
}

// Returns the ANSI name of an empty, closed file that now exists in the folder of name, so the
// name is reserved. The caller owns the file and must delete or replace it. An empty result means
// failure.
std::string CreateFileBeside(const char* name, const char* prefix) {
  LastFileError() = 0;
  OFSTRUCT parsed{};
  if (!name || OpenFile(name, &parsed, OF_PARSE) == HFILE_ERROR) {
    Fail(name ? uint16_t(parsed.nErrCode) : uint16_t(FILEERR_NULL_POINTER));
    return std::string();
  }
  std::string scratch;
  HFILE file = HFILE_ERROR;
  if (WORD e =
          CreateScratchFile(FolderOf(parsed.szPathName), prefix ? prefix : "~IK", scratch, &file)) {
    Fail(e);
    return std::string();
  }
  if (_lclose(file) == HFILE_ERROR) {
    // Read before the delete, which is a DOS call of its own and could replace the error.
    const uint16_t error = DosGetExtendedError();
    DosDelete(scratch.c_str());
    Fail(error);
    return std::string();
  }
  return ToAnsi(scratch.c_str());
}

// The source is renamed, not copied, so it must lie on the destination's drive, as a file from
// CreateFileBeside does. After success its old name is gone; after failure the source remains for
// the caller to deal with.
BOOL ReplaceFileByName(const char* source, const char* destination) {
  LastFileError() = 0;
  if (!source || !destination) return Fail(FILEERR_NULL_POINTER);
  OFSTRUCT target{};
  if (OpenFile(destination, &target, OF_PARSE) == HFILE_ERROR) return Fail(target.nErrCode);
  const std::string targetName = ToOem(destination);
  WORD attributes = 0;
  const bool exists = DosGetFileAttributes(targetName.c_str(), &attributes) == 0;
  if (exists && (attributes & (_A_SUBDIR | _A_RDONLY))) return Fail(DOSERR_ACCESS_DENIED);
  if (WORD e = PutInPlace(ToOem(source), targetName, exists, FolderOf(target.szPathName)))
    return Fail(e);
  return 1;
}

// --- Time stamps ----------------------------------------------------------------

int16_t GetFileDateTime(const char* name, FileStamp* stamp) {
  LastFileError() = 0;
  if (!stamp) return Fail(FILEERR_NULL_POINTER), -1;
  HFILE h = _lopen(name, OF_READ);
  if (h == HFILE_ERROR) return -1;
  WORD date = 0, time = 0;
  WORD e = DosGetFileDateTime(h, &date, &time);
  _lclose(h);
  if (e) return Fail(e), -1;
  // DOS packs the time as 5 bits hour, 6 bits minute and 5 bits for two-second steps, the date as
  // 7 bits year from 1980, 4 bits month and 5 bits day. Time 0x6D40 is 13:42 and date 0x2A6F is 15
  // March 2001. The seconds are dropped.
  stamp->hour = uint8_t(time >> 11);
  stamp->minute = uint8_t((time >> 5) & 0x3F);
  stamp->year = uint16_t((date >> 9) + 1980);
  stamp->month = uint8_t((date >> 5) & 0x0F);
  stamp->day = uint8_t(date & 0x1F);
  return 0;
}

int16_t SetFileDateTime(const char* name, const FileStamp* stamp) {
  LastFileError() = 0;
  if (!stamp) return Fail(FILEERR_NULL_POINTER), -1;
  // Seven bits hold 1980 to 1980 + 127. The other fields are not checked but masked to their
  // width, so that none spills into its neighbour.
  if (stamp->year < 1980 || stamp->year > 2107) return Fail(DOSERR_INVALID_PARAMETER), -1;
  HFILE h = _lopen(name, OF_READ);
  if (h == HFILE_ERROR) return -1;
  // Seconds are written as 0, so reading a stamp and writing it back loses them.
  WORD e = DosSetFileDateTime(h, DOS_PACK_DATE(stamp->year, stamp->month & 0x0F, stamp->day & 0x1F),
                              DOS_PACK_TIME(stamp->hour & 0x1F, stamp->minute & 0x3F, 0));
  _lclose(h);
  if (e) return Fail(e), -1;
  return 0;
}

CurrentDateTime* GetCurrentDateTime(CurrentDateTime* now) {
  if (!now) return now;
  WORD year = 0;
  BYTE month = 0, day = 0, dayOfWeek = 0, hour = 0, minute = 0, second = 0, hundredths = 0;
  DosGetDate(&year, &month, &day, &dayOfWeek);
  // Reads the time between two readings of the date and repeats until both name the same day. If
  // the 14th turns into the 15th in between, the second round starts from the 15th and takes a
  // fresh time.
  for (;;) {
    DosGetTime(&hour, &minute, &second, &hundredths);
    BYTE dayBefore = day;
    DosGetDate(&year, &month, &day, &dayOfWeek);
    // Midnight between the two readings: the time may belong to the day before.
    if (day == dayBefore) break;
  }
  *now = {year, month, dayOfWeek, day, hour, minute, second, uint16_t(hundredths * 10)};
  return now;
}

// --- Path names -----------------------------------------------------------------

namespace {

// Puts part into out: copied, or appended when out already served an earlier
// part of the same split.
void PutPart(char* out, const std::string& part, std::initializer_list<const char*> earlier) {
  // Outputs are compared by address, so a caller can collect parts in one buffer: with drive and
  // directory the same, "C:" and "\DOS\" become "C:\DOS\". Appending relies on the earlier part
  // having been written first.
  if (!out) return;
  for (const char* e : earlier) {
    if (e == out) {
      std::strcat(out, part.c_str());
      return;
    }
  }
  std::memcpy(out, part.c_str(), part.size() + 1);
}

}  // namespace

uint16_t SplitPath(const char* path, char* drive, char* directory, char* name, char* extension) {
  // Outputs may overlap the path, which is therefore read before anything is written.
  const std::string text = path ? path : "";
  for (char* out : {drive, directory, name, extension})
    if (out) *out = 0;
  if (!path) return 0;
  const char* s = text.c_str();
  // Positions in the text, -1 for none. For "C:\DOS\EDIT.COM" the last separator is at 6 and the
  // last dot at 11, which gives "C:", "\DOS\", "EDIT" and ".COM".
  long colon = -1, lastSeparator = -1, lastDot = -1;
  uint16_t flags = 0;
  for (const char* p = s; *p; p = AnsiNext(p)) {
    // Two-byte characters are skipped whole, so a trail byte that looks like a backslash or a dot
    // has no effect.
    if (AnsiNext(p) - p != 1) continue;
    long at = long(p - s);
    if (*p == ':' && at == 1)
      colon = lastSeparator = at;
    else if (*p == '\\')
      lastSeparator = at;
    else if (*p == '.')
      lastDot = at;
    else if (*p == '*' || *p == '?')
      flags |= SPLIT_WILDCARDS;
  }
  std::string driveText, directoryText, nameText, extensionText;
  size_t rest = 0;
  if (colon == 1) {
    driveText = text.substr(0, 2);
    rest = 2;
  }
  std::string tail = text.substr(rest);
  // These name folders, not files with an empty name, so "C:.." splits into "C:" and "..".
  if (tail == "." || tail == "..") {
    directoryText = tail;
  } else {
    size_t nameStart = lastSeparator >= long(rest) ? size_t(lastSeparator) + 1 : rest;
    directoryText = text.substr(rest, nameStart - rest);
    // A dot counts only inside the name: "A.B\C" has the name "C" and no extension. The extension
    // keeps its dot.
    size_t nameEnd = lastDot >= long(nameStart) ? size_t(lastDot) : text.size();
    nameText = text.substr(nameStart, nameEnd - nameStart);
    extensionText = text.substr(nameEnd);
  }
  if (!driveText.empty()) flags |= SPLIT_DRIVE;
  if (!directoryText.empty()) flags |= SPLIT_DIRECTORY;
  if (!nameText.empty()) flags |= SPLIT_NAME;
  if (!extensionText.empty()) flags |= SPLIT_EXTENSION;
  // This order is fixed: each part may be appended to a buffer that an earlier one has filled.
  PutPart(drive, driveText, {});
  PutPart(directory, directoryText, {drive});
  PutPart(name, nameText, {drive, directory});
  PutPart(extension, extensionText, {drive, directory, name});
  return flags;
}

char* MakePath(char* out, const char* drive, const char* directory, const char* name,
               const char* extension) {
  if (!out) return nullptr;
  std::string path;
  // The drive may be a character passed in place of a pointer. Values below 0x10000 are taken that
  // way, so 0x43 gives "C:".
  if (drive && reinterpret_cast<uintptr_t>(drive) < 0x10000) {
    path += char(reinterpret_cast<uintptr_t>(drive));
    path += ':';
  } else if (drive) {
    path += drive;
    if (std::strlen(drive) == 1 && drive[0] != ':') path += ':';
  }
  bool endsWithBackslash = false;
  if (directory && *directory) {
    path += directory;
    endsWithBackslash = EndsWithChar(directory, '\\');
    // No backslash is added when the name brings its own: "\DOS" and "\EDIT" give "\DOS\EDIT".
    if (!endsWithBackslash && !(name && name[0] == '\\')) {
      path += '\\';
      endsWithBackslash = true;
    }
  }
  // "\DIR\" and "\FILE" join with one separator: a doubled one names no DOS file.
  if (name) path += endsWithBackslash && name[0] == '\\' ? name + 1 : name;
  if (extension && *extension) {
    // The dot is added only if neither side has one, so "COM" and ".COM" give the same result.
    if (!EndsWithChar(path.c_str(), '.') && extension[0] != '.') path += '.';
    path += extension;
  }
  // The path is complete before out is written, so out may be one of the inputs. It must have room
  // for the whole path, as no size is passed.
  std::memcpy(out, path.c_str(), path.size() + 1);
  return out;
}

BOOL IsDirectoryPath(const char* path) {
  uint16_t flags = SplitPath(path, nullptr, nullptr, nullptr, nullptr);
  // Judges the text alone and never looks at the disk. "C:\DOS\" and "C:\DOS\*.*" count as
  // directories, "C:\DOS" does not because DOS is its name part. Null gives 1.
  return !((flags & SPLIT_NAME) && !(flags & SPLIT_WILDCARDS));
}

char* AppendBackslash(char* out, const char* directory, const char* name) {
  if (!out) return nullptr;
  std::string path = directory ? directory : "";
  if (!path.empty() && !EndsWithChar(path.c_str(), '\\')) path += '\\';
  // A name that is the output buffer itself is left out, so the result is then just the directory
  // with its backslash.
  if (name && name != out) path += name[0] == '\\' ? name + 1 : name;
  std::memcpy(out, path.c_str(), path.size() + 1);
  return out;
}

const char* FindLastCharDBCS(const char* text, char c) {
  const char* found = nullptr;
  if (!text) return nullptr;
  // Scans from the start because a trail byte can be told from a single-byte character only by
  // stepping through the text. c must itself be a single-byte character.
  for (const char* p = text; *p; p = AnsiNext(p))
    if (*p == c && AnsiNext(p) - p == 1) found = p;
  return found;
}

const char* GetPathVariable() {
  // The environment is a row of zero-terminated strings closed by an empty one. The result points
  // into that block, behind "PATH=", and is not a copy, so callers must not write to it.
  for (const char* entry = GetDOSEnvironment(); entry && *entry; entry += std::strlen(entry) + 1)
    if (std::strncmp(entry, "PATH=", 5) == 0) return entry + 5;
  return nullptr;
}

}  // namespace foundation
