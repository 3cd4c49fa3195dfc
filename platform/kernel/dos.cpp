// The DOS function calls: drives and directories, file searches, attributes,
// dates and times, free space, the CD-ROM extension and the system clock.
//
// Sections: helpers; drives and directories; searches; attributes and stamps;
// handles; disks; date and time.
#include "win/dos.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <sys/statfs.h>
#include <sys/statvfs.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <deque>
#include <vector>

#include "platform/core/internal.h"
#include "platform/kernel/files_internal.h"
#include "win/kernel.h"

using namespace platform;
using namespace platform::kernel;

namespace {

// --- Helpers ------------------------------------------------------------------

WORD Result(uint16_t e) {
  if (e) SetDosError(e);
  return e;
}

// drive 0 = the current drive, 1 = A:.
int DriveFromDos(WORD drive) {
  return drive == 0 ? CurrentDrive() : int(drive) - 1;
}

bool IsHostDir(const std::string& path) {
  struct stat st;
  return ::stat(path.empty() ? "/" : path.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

// The root folder of a mapped drive, "" for an unmapped drive, with 21 when the
// folder is missing (the diskette is not in the drive).
uint16_t DriveRoot(int drive, std::string& root) {
  const DriveInfo* d = GetDrive(drive);
  if (!d) return DOSERR_INVALID_DRIVE;
  root = d->root.empty() ? "/" : d->root;
  return IsHostDir(root) ? DOSERR_NONE : DOSERR_NOT_READY;
}

std::string Parent(const std::string& host) {
  size_t slash = host.rfind('/');
  if (slash == std::string::npos || slash == 0) return "/";
  return host.substr(0, slash);
}

std::string LastDosComponent(const std::string& dosPath) {
  size_t slash = dosPath.rfind('\\');
  return slash == std::string::npos ? dosPath : dosPath.substr(slash + 1);
}

// The DOS attribute byte of a host file.
BYTE AttributesOf(const struct stat& st, const std::string& name) {
  BYTE a = S_ISDIR(st.st_mode) ? _A_SUBDIR : _A_ARCH;
  if (!(st.st_mode & S_IWUSR)) a |= _A_RDONLY;
  if (name.size() > 1 && name[0] == '.' && name != "..") a |= _A_HIDDEN;
  return a;
}

// --- Drives and directories ------------------------------------------------------

// Whether the directory is, or is inside, a pseudo file system of the kernel:
// searching those reads endless or blocking "files".
bool IsPseudoFileSystem(const std::string& host) {
  for (const char* root : {"/proc", "/sys", "/dev"}) {
    size_t n = std::strlen(root);
    if (host.compare(0, n, root) == 0 && (host.size() == n || host[n] == '/')) return true;
  }
  struct statfs fs;
  if (::statfs(host.c_str(), &fs) != 0) return false;
  switch (uint64_t(fs.f_type)) {
    case 0x9fa0:      // proc
    case 0x62656572:  // sysfs
    case 0x1cd1:      // devpts
    case 0x64626720:  // debugfs
    case 0x74726163:  // tracefs
    case 0x73636673:  // securityfs
    case 0x27e0eb:    // cgroup
    case 0x63677270:  // cgroup2
    case 0xcafe4a11:  // bpf
    case 0x62656570:  // configfs
    case 0x65735543:  // fusectl
    case 0x6165676c:  // pstore
      return true;
    default:
      return false;
  }
}

// --- Searches ------------------------------------------------------------------

struct FoundEntry {
  std::string name;  // OEM
  BYTE attrib = 0;
  WORD time = 0;
  WORD date = 0;
  uint32_t size = 0;
};

struct Search {
  uint16_t id = 0;
  std::vector<FoundEntry> entries;
};

// Searches still going on. DOS has no call that ends a search, so the oldest
// ones are forgotten once there are many (a later DosFindNext on them gives 18).
constexpr size_t kMaxSearches = 32;
constexpr BYTE kSearchMagic = 0xF5;

std::deque<Search>& Searches() {
  static auto* searches = new std::deque<Search>;
  return *searches;
}

// DOS wildcards over folded names: '?' is one character, '*' any run.
bool WildMatch(const char* p, const char* n) {
  const char* star = nullptr;
  const char* resume = nullptr;
  while (*n) {
    if (*p == '?' || (*p && *p != '*' && *p == *n)) {
      ++p;
      ++n;
    } else if (*p == '*') {
      star = p++;
      resume = n;
    } else if (star) {
      p = star + 1;
      n = ++resume;
    } else {
      return false;
    }
  }
  while (*p == '*') ++p;
  return *p == 0;
}

// "NAME.*" also matches "NAME", and "NAME." matches only names without an
// extension, as on DOS.
bool PatternMatches(const std::string& pattern, const std::string& name) {
  if (WildMatch(pattern.c_str(), name.c_str())) return true;
  if (pattern.size() >= 2 && pattern.compare(pattern.size() - 2, 2, ".*") == 0)
    return WildMatch(pattern.substr(0, pattern.size() - 2).c_str(), name.c_str());
  if (pattern.size() >= 2 && pattern.back() == '.' && pattern != ".." &&
      name.find('.') == std::string::npos)
    return WildMatch(pattern.substr(0, pattern.size() - 1).c_str(), name.c_str());
  return false;
}

void FillRecord(DOSFINDDATA* r, const FoundEntry& e) {
  r->attrib = e.attrib;
  r->time = e.time;
  r->date = e.date;
  r->sizeLow = WORD(e.size);
  r->sizeHigh = WORD(e.size >> 16);
  std::memset(r->name, 0, sizeof r->name);
  std::memcpy(r->name, e.name.data(), std::min(e.name.size(), sizeof r->name - 1));
}

void ListDirectory(const std::string& dir, bool atRoot, const std::string& pattern, WORD attributes,
                   std::vector<FoundEntry>& out) {
  if (IsPseudoFileSystem(dir)) return;
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  std::string folded = internal::FoldDosName(pattern, NameCodePage::Oem);
  BYTE wanted = BYTE(attributes & (_A_HIDDEN | _A_SYSTEM | _A_SUBDIR));
  std::string prefix = dir == "/" ? "" : dir;
  while (dirent* e = ::readdir(d)) {
    std::string name = e->d_name;
    bool dots = name == "." || name == "..";
    if (dots && atRoot) continue;
    std::string host = prefix + "/" + name;
    struct stat st;
    if (::lstat(host.c_str(), &st) != 0) continue;
    if (S_ISLNK(st.st_mode)) {
      // A link to a file reads as the file; a link to a folder is not followed,
      // so that searches over the host never loop or leave where they started.
      if (::stat(host.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
    }
    if (!S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode)) continue;
    if (S_ISDIR(st.st_mode) && !dots && IsPseudoFileSystem(host)) continue;
    FoundEntry f;
    if (!Utf8ToOem(name, f.name) || f.name.size() >= DOS_FINDNAME_MAX) continue;
    f.attrib = AttributesOf(st, name);
    if (f.attrib & ~wanted & (_A_HIDDEN | _A_SYSTEM | _A_SUBDIR)) continue;
    if (!PatternMatches(folded, internal::FoldDosName(f.name, NameCodePage::Oem))) continue;
    HostTimeToDos(int64_t(st.st_mtime), &f.date, &f.time);
    f.size =
        S_ISDIR(st.st_mode) ? 0 : uint32_t(std::min<uint64_t>(uint64_t(st.st_size), 0xFFFFFFFFu));
    out.push_back(std::move(f));
  }
  ::closedir(d);
  // Directory order on the host is arbitrary; a sorted listing is stable.
  std::sort(out.begin(), out.end(), [](const FoundEntry& a, const FoundEntry& b) {
    bool ad = a.name == "." || a.name == "..", bd = b.name == "." || b.name == "..";
    if (ad != bd) return ad;
    return a.name < b.name;
  });
}

// --- Durable flushes -------------------------------------------------------------

uint32_t g_fileCommits = 0;
uint32_t g_directorySyncs = 0;

// Flushes a directory's entries, so that a rename in it is on the disk.
void SyncDirectory(const std::string& dir) {
  int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return;
  if (::fsync(fd) == 0) ++g_directorySyncs;
  ::close(fd);
}

void StoreState(DOSFINDDATA* r, int drive, uint16_t id, uint32_t next) {
  std::memset(r->reserved, 0, sizeof r->reserved);
  r->reserved[0] = BYTE(drive + 1);
  r->reserved[1] = kSearchMagic;
  r->reserved[2] = BYTE(id);
  r->reserved[3] = BYTE(id >> 8);
  for (int i = 0; i < 4; ++i) r->reserved[4 + i] = BYTE(next >> (8 * i));
}

}  // namespace

WINAPI_BEGIN

WORD DosGetCurrentDrive(void) {
  return WORD(CurrentDrive());
}

WORD DosSelectDrive(WORD drive) {
  if (!SetCurrentDrive(int(drive))) return Result(DOSERR_INVALID_DRIVE);
  return 0;
}

WORD DosGetCurrentDirectory(WORD drive, LPSTR buffer, WORD size) {
  int d = DriveFromDos(drive);
  if (!GetDrive(d)) return Result(DOSERR_INVALID_DRIVE);
  if (!buffer) return Result(DOSERR_INVALID_PARAMETER);
  std::string dir = CurrentDirectory(d).substr(1);
  std::string oem;
  for (char c : dir) oem += char(AnsiToOemChar(uint8_t(c)));
  if (oem.size() >= size) return Result(DOSERR_BUFFER_OVERFLOW);
  std::memcpy(buffer, oem.c_str(), oem.size() + 1);
  return 0;
}

WORD DosChangeDirectory(LPCSTR path) {
  if (!path || !*path) return Result(DOSERR_PATH_NOT_FOUND);
  Resolved r;
  if (uint16_t e = ResolveName(path, NameCodePage::Oem, false, r))
    return Result(e == DOSERR_FILE_NOT_FOUND ? WORD(DOSERR_PATH_NOT_FOUND) : e);
  if (r.wildcards || !IsHostDir(r.host)) return Result(DOSERR_PATH_NOT_FOUND);
  SetCurrentDirectory(r.drive, internal::HostToDriveDir(r.drive, r.host));
  return 0;
}

WORD DosMakeDirectory(LPCSTR path) {
  if (!path || !*path) return Result(DOSERR_PATH_NOT_FOUND);
  Resolved r;
  if (uint16_t e = ResolveName(path, NameCodePage::Oem, true, r)) return Result(e);
  if (r.wildcards) return Result(DOSERR_INVALID_NAME);
  if (r.dosPath == "\\") return Result(DOSERR_ACCESS_DENIED);
  // An existing entry of that name is "access denied" on DOS, not "exists".
  if (::mkdir(r.host.c_str(), 0777) != 0)
    return Result(errno == EEXIST ? WORD(DOSERR_ACCESS_DENIED)
                                  : ErrnoToDos(errno, DOSERR_PATH_NOT_FOUND));
  return 0;
}

WORD DosRemoveDirectory(LPCSTR path) {
  if (!path || !*path) return Result(DOSERR_PATH_NOT_FOUND);
  Resolved r;
  if (uint16_t e = ResolveName(path, NameCodePage::Oem, true, r)) return Result(e);
  if (r.wildcards || !IsHostDir(r.host)) return Result(DOSERR_PATH_NOT_FOUND);
  if (r.dosPath == "\\") return Result(DOSERR_ACCESS_DENIED);
  std::string dir = internal::HostToDriveDir(r.drive, r.host);
  if (internal::FoldDosName(dir, NameCodePage::Ansi) ==
      internal::FoldDosName(CurrentDirectory(r.drive), NameCodePage::Ansi))
    return Result(DOSERR_CURRENT_DIRECTORY);
  if (::rmdir(r.host.c_str()) != 0) return Result(ErrnoToDos(errno, DOSERR_PATH_NOT_FOUND));
  return 0;
}

WORD DosRename(LPCSTR oldPath, LPCSTR newPath) {
  if (!oldPath || !newPath || !*oldPath || !*newPath) return Result(DOSERR_FILE_NOT_FOUND);
  DosPath po, pn;
  uint16_t e = 0;
  if (!ParseDosPath(oldPath, NameCodePage::Oem, po, &e)) return Result(e);
  if (!ParseDosPath(newPath, NameCodePage::Oem, pn, &e)) return Result(e);
  if (po.drive != pn.drive) return Result(DOSERR_NOT_SAME_DEVICE);
  Resolved ro, rn;
  if ((e = ResolveName(oldPath, NameCodePage::Oem, true, ro))) return Result(e);
  if ((e = ResolveName(newPath, NameCodePage::Oem, true, rn))) return Result(e);
  if (ro.wildcards) return Result(DOSERR_FILE_NOT_FOUND);
  if (rn.wildcards) return Result(DOSERR_INVALID_NAME);
  struct stat so, sn;
  if (::lstat(ro.host.c_str(), &so) != 0 || ro.dosPath == "\\")
    return Result(DOSERR_FILE_NOT_FOUND);
  std::string target = rn.host;
  if (::lstat(rn.host.c_str(), &sn) == 0) {
    // The new name found the old file itself in another case: a change of case.
    if (sn.st_dev != so.st_dev || sn.st_ino != so.st_ino) return Result(DOSERR_ACCESS_DENIED);
    target = Parent(rn.host) + "/" + OemToUtf8(LastDosComponent(rn.dosPath));
    if (target == ro.host) return 0;
  }
  if (S_ISREG(so.st_mode) && IsWriteDenied(ro.host)) return Result(DOSERR_SHARING_VIOLATION);
  if (ShouldFail(FAULT_FILE_RENAME)) return Result(DOSERR_ACCESS_DENIED);
  // Never replaces a file that appeared in the meantime, where the host's file
  // system can promise that.
  int rc = ::renameat2(AT_FDCWD, ro.host.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE);
  if (rc != 0 && (errno == ENOSYS || (errno == EINVAL && target.rfind(ro.host + "/", 0) != 0))) {
    struct stat st;
    if (::lstat(target.c_str(), &st) == 0) return Result(DOSERR_ACCESS_DENIED);
    rc = ::rename(ro.host.c_str(), target.c_str());
  }
  if (rc != 0) {
    int err = errno;
    if (err == EINVAL) return Result(DOSERR_ACCESS_DENIED);  // a folder into itself
    if (err == EEXIST) return Result(DOSERR_ACCESS_DENIED);
    return Result(ErrnoToDos(err, DOSERR_PATH_NOT_FOUND));
  }
  // The rename is done; a directory that cannot be flushed leaves it to the host to write
  // the entries later, which is no reason to report it undone.
  SyncDirectory(Parent(target));
  if (Parent(ro.host) != Parent(target)) SyncDirectory(Parent(ro.host));
  return 0;
}

WORD DosDelete(LPCSTR path) {
  if (!path || !*path) return Result(DOSERR_FILE_NOT_FOUND);
  return Result(DeleteDosFile(path, NameCodePage::Oem));
}

WORD DosFindFirst(LPCSTR pattern, WORD attributes, DOSFINDDATA* record) {
  if (!pattern || !record) return Result(DOSERR_INVALID_PARAMETER);
  DosPath p;
  uint16_t e = 0;
  if (!ParseDosPath(pattern, NameCodePage::Oem, p, &e)) return Result(e);
  std::string root;
  if ((e = DriveRoot(p.drive, root))) return Result(e);
  Search s;
  if (attributes == _A_VOLID) {
    // The volume label alone.
    const DriveInfo* d = GetDrive(p.drive);
    if (!d->label.empty()) {
      FoundEntry f;
      for (char c : d->label) f.name += char(AnsiToOemChar(uint8_t(c)));
      f.attrib = _A_VOLID;
      s.entries.push_back(f);
    }
  } else {
    Resolved r;
    if ((e = ResolveName(pattern, NameCodePage::Oem, false, r))) return Result(e);
    std::string pat = LastDosComponent(r.dosPath);
    if (pat.empty()) return Result(DOSERR_FILE_NOT_FOUND);
    // The folder searched is the resolved path without its last component.
    std::string dir = r.dosPath.find('\\', 1) == std::string::npos ? root : Parent(r.host);
    if (!IsHostDir(dir)) return Result(DOSERR_PATH_NOT_FOUND);
    ListDirectory(dir, r.dosPath.find('\\', 1) == std::string::npos, pat, attributes, s.entries);
  }
  if (s.entries.empty()) return Result(DOSERR_FILE_NOT_FOUND);
  FillRecord(record, s.entries[0]);
  uint16_t id = 0;
  if (s.entries.size() > 1) {
    static uint16_t nextId = 0;
    if (++nextId == 0) nextId = 1;
    id = nextId;
    s.id = id;
    auto& all = Searches();
    if (all.size() >= kMaxSearches) all.pop_front();
    all.push_back(std::move(s));
  }
  StoreState(record, p.drive, id, 1);
  return 0;
}

WORD DosFindNext(DOSFINDDATA* record) {
  if (!record) return Result(DOSERR_INVALID_PARAMETER);
  if (record->reserved[1] != kSearchMagic) return Result(DOSERR_NO_MORE_FILES);
  uint16_t id = uint16_t(record->reserved[2] | (record->reserved[3] << 8));
  uint32_t next = 0;
  for (int i = 0; i < 4; ++i) next |= uint32_t(record->reserved[4 + i]) << (8 * i);
  auto& all = Searches();
  auto it = std::find_if(all.begin(), all.end(), [&](const Search& s) { return s.id == id; });
  if (id == 0 || it == all.end()) return Result(DOSERR_NO_MORE_FILES);
  if (next >= it->entries.size()) {
    all.erase(it);
    return Result(DOSERR_NO_MORE_FILES);
  }
  FillRecord(record, it->entries[next]);
  StoreState(record, record->reserved[0] - 1, id, next + 1);
  if (next + 1 >= it->entries.size()) all.erase(it);
  return 0;
}

WORD DosGetFileAttributes(LPCSTR path, WORD* attributes) {
  if (!path || !attributes) return Result(DOSERR_INVALID_PARAMETER);
  Resolved r;
  if (uint16_t e = ResolveName(path, NameCodePage::Oem, false, r)) return Result(e);
  if (r.wildcards) return Result(DOSERR_FILE_NOT_FOUND);
  struct stat st;
  if (::stat(r.host.c_str(), &st) != 0) return Result(ErrnoToDos(errno));
  *attributes = AttributesOf(st, r.host.substr(r.host.rfind('/') + 1));
  return 0;
}

WORD DosSetFileAttributes(LPCSTR path, WORD attributes) {
  if (!path) return Result(DOSERR_INVALID_PARAMETER);
  if (attributes & (_A_SUBDIR | _A_VOLID)) return Result(DOSERR_ACCESS_DENIED);
  Resolved r;
  if (uint16_t e = ResolveName(path, NameCodePage::Oem, true, r)) return Result(e);
  if (r.wildcards) return Result(DOSERR_FILE_NOT_FOUND);
  struct stat st;
  if (::stat(r.host.c_str(), &st) != 0) return Result(ErrnoToDos(errno));
  mode_t mode = st.st_mode & 07777;
  if (attributes & _A_RDONLY)
    mode &= mode_t(~(S_IWUSR | S_IWGRP | S_IWOTH));
  else
    mode |= S_IWUSR;
  if (mode != (st.st_mode & 07777) && ::chmod(r.host.c_str(), mode) != 0)
    return Result(ErrnoToDos(errno));
  return 0;
}

WORD DosCreateNewFile(LPCSTR path, WORD attributes, HFILE* file) {
  if (file) *file = HFILE_ERROR;
  if (!path || !file) return Result(DOSERR_INVALID_PARAMETER);
  uint16_t err = 0;
  HFILE h = OpenDosFile(path, NameCodePage::Oem, OF_READWRITE, OF_SHARE_COMPAT, true,
                        (attributes & _A_RDONLY) != 0, &err, true);
  if (h == HFILE_ERROR) return Result(err);
  *file = h;
  return 0;
}

WORD DosGetFileDateTime(HFILE file, WORD* date, WORD* time) {
  DosFile* f = GetFile(file);
  if (!f) return DOSERR_INVALID_HANDLE;
  struct stat st;
  if (::fstat(f->fd, &st) != 0) return Result(ErrnoToDos(errno));
  HostTimeToDos(int64_t(st.st_mtime), date, time);
  return 0;
}

WORD DosSetFileDateTime(HFILE file, WORD date, WORD time) {
  DosFile* f = GetFile(file);
  if (!f) return DOSERR_INVALID_HANDLE;
  struct tm t {};
  t.tm_year = 80 + (date >> 9);
  t.tm_mon = ((date >> 5) & 15) - 1;
  t.tm_mday = date & 31;
  t.tm_hour = time >> 11;
  t.tm_min = (time >> 5) & 63;
  t.tm_sec = (time & 31) * 2;
  t.tm_isdst = -1;
  if (t.tm_mon < 0 || t.tm_mon > 11 || t.tm_mday < 1 || t.tm_hour > 23 || t.tm_min > 59 ||
      t.tm_sec > 59)
    return Result(DOSERR_INVALID_PARAMETER);
  const DriveInfo* d = GetDrive(f->drive);
  if (d && d->readOnly) return Result(DOSERR_WRITE_PROTECT);
  time_t when = mktime(&t);
  struct timespec times[2];
  times[0].tv_nsec = UTIME_OMIT;
  times[0].tv_sec = 0;
  times[1].tv_sec = when;
  times[1].tv_nsec = 0;
  if (::futimens(f->fd, times) != 0) return Result(ErrnoToDos(errno));
  return 0;
}

WORD DosCopyExecutePermission(HFILE from, HFILE to) {
  DosFile* source = GetFile(from);
  DosFile* target = GetFile(to);
  if (!source || !target) return DOSERR_INVALID_HANDLE;
  struct stat s, t;
  if (::fstat(source->fd, &s) != 0 || ::fstat(target->fd, &t) != 0)
    return Result(ErrnoToDos(errno));
  const mode_t execute = S_IXUSR | S_IXGRP | S_IXOTH;
  const mode_t mode = (t.st_mode & 07777 & ~execute) | (s.st_mode & execute);
  if (mode != (t.st_mode & 07777) && ::fchmod(target->fd, mode) != 0)
    return Result(ErrnoToDos(errno));
  return 0;
}

WORD DosSeek(HFILE file, LONG offset, WORD origin, DWORD* position) {
  int64_t pos = SeekFile(file, offset, origin);
  if (pos < 0) return LastDosError();
  if (position) *position = DWORD(pos);
  return 0;
}

WORD DosRead(HFILE file, void* buffer, WORD count, WORD* done) {
  if (done) *done = 0;
  int64_t n = ReadFileBytes(file, buffer, count);
  if (n < 0) return LastDosError();
  if (done) *done = WORD(n);
  return 0;
}

WORD DosWrite(HFILE file, const void* buffer, WORD count, WORD* done) {
  if (done) *done = 0;
  int64_t n = WriteFileBytes(file, buffer, count);
  if (n < 0) return LastDosError();
  if (done) *done = WORD(n);
  return 0;
}

WORD DosCommitFile(HFILE file) {
  DosFile* f = GetFile(file);
  if (!f) return DOSERR_INVALID_HANDLE;
  if (ShouldFail(FAULT_FILE_FLUSH)) return Result(DOSERR_WRITE_FAULT);
  int rc;
  do rc = ::fsync(f->fd);
  while (rc != 0 && errno == EINTR);
  // A file system that cannot sync (a pipe-like special file) has nothing to flush.
  if (rc != 0 && errno != EINVAL && errno != EROFS) return Result(DOSERR_WRITE_FAULT);
  ++g_fileCommits;
  return 0;
}

WORD DosGetFreeSpace(WORD drive, WORD* sectorsPerCluster, WORD* bytesPerSector, WORD* freeClusters,
                     WORD* totalClusters) {
  int d = DriveFromDos(drive);
  std::string root;
  if (uint16_t e = DriveRoot(d, root)) return Result(e);
  const DriveInfo* info = GetDrive(d);
  struct statvfs vfs;
  if (::statvfs(root.c_str(), &vfs) != 0) return Result(DOSERR_NOT_READY);
  uint64_t total = uint64_t(vfs.f_blocks) * vfs.f_frsize;
  uint64_t avail = uint64_t(vfs.f_bavail) * vfs.f_frsize;
  if (info->capacity) {
    total = info->capacity;
    avail = std::min(avail, total);
  }
  if (info->readOnly) avail = 0;
  // 512-byte sectors and at most 65535 clusters of up to 64 sectors, so that
  // every product of the answers fits 31 bits.
  constexpr uint64_t kSector = 512;
  uint64_t perCluster = 1;
  while (perCluster < 64 && total / (kSector * perCluster) > 0xFFFF) perCluster *= 2;
  uint64_t clusterBytes = kSector * perCluster;
  uint64_t clusters = std::min<uint64_t>(total / clusterBytes, 0xFFFF);
  uint64_t freeCl = std::min<uint64_t>(avail / clusterBytes, clusters);
  if (sectorsPerCluster) *sectorsPerCluster = WORD(perCluster);
  if (bytesPerSector) *bytesPerSector = WORD(kSector);
  if (freeClusters) *freeClusters = WORD(freeCl);
  if (totalClusters) *totalClusters = WORD(clusters);
  return 0;
}

WORD DosGetFatCount(WORD drive, BYTE* fats) {
  int d = DriveFromDos(drive);
  const DriveInfo* info = GetDrive(d);
  if (!info || info->kind == DRIVEKIND_REMOTE || info->kind == DRIVEKIND_CDROM)
    return Result(DOSERR_INVALID_DRIVE);
  std::string root;
  if (uint16_t e = DriveRoot(d, root)) return Result(e);
  // A RAM disk is formatted with one table; disks keep a second copy.
  if (fats) *fats = info->kind == DRIVEKIND_RAMDISK ? 1 : 2;
  return 0;
}

WORD DosGetCdromDriveCount(WORD* count, WORD* firstDrive) {
  WORD n = 0, first = 0;
  for (int i = 0; i < 26; ++i) {
    const DriveInfo* d = GetDrive(i);
    if (d && d->kind == DRIVEKIND_CDROM && n++ == 0) first = WORD(i);
  }
  if (count) *count = n;
  if (firstDrive) *firstDrive = first;
  return 0;
}

BOOL DosIsCdromDrive(WORD drive) {
  const DriveInfo* d = GetDrive(int(drive));
  return d && d->kind == DRIVEKIND_CDROM;
}

void DosGetDate(WORD* year, BYTE* month, BYTE* day, BYTE* dayOfWeek) {
  WallTime w = WallClockNow();
  if (year) *year = w.year;
  if (month) *month = w.month;
  if (day) *day = w.day;
  if (dayOfWeek) *dayOfWeek = w.dayOfWeek;
}

void DosGetTime(BYTE* hour, BYTE* minute, BYTE* second, BYTE* hundredths) {
  WallTime w = WallClockNow();
  if (hour) *hour = w.hour;
  if (minute) *minute = w.minute;
  if (second) *second = w.second;
  if (hundredths) *hundredths = BYTE(w.millisecond / 10);
}

WINAPI_END

namespace platform {

uint32_t FileCommitCount() {
  return g_fileCommits;
}

uint32_t DirectorySyncCount() {
  return g_directorySyncs;
}

}  // namespace platform
