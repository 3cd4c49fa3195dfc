// The Windows file calls over DOS handles: _lopen and friends, OpenFile with its
// OFSTRUCT, temporary file names, drive types, the Windows directories and the
// DOS environment.
//
// Sections: handles and errors; share modes; opening; reading, writing and
// seeking; the Windows calls.
#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "platform/core/handles.h"
#include "platform/core/internal.h"
#include "platform/kernel/files_internal.h"
#include "win/dos.h"
#include "win/kernel.h"

namespace platform::kernel {
namespace {

// --- Handles and errors ---------------------------------------------------

// Handles 0 to 4 are the standard devices of DOS, never files of ours. Never
// destroyed: modules may close their files from their own exit code.
HandleTable<DosFile>& Files() {
  static auto* files = new HandleTable<DosFile>(5, 255);
  return *files;
}

// Files still open at exit are reported when debugging output is asked for.
struct ExitReport {
  ~ExitReport() {
    const char* d = std::getenv("INKSTRA_DEBUG");
    if (d && *d == '1' && Files().Count() != 0)
      std::fprintf(stderr, "platform: %zu DOS file handles left open\n", Files().Count());
  }
} g_exitReport;

uint16_t g_lastError = 0;

bool HasWildcards(std::string_view s) {
  return s.find_first_of("*?") != std::string_view::npos;
}

std::string LastComponent(const std::string& dosPath) {
  size_t slash = dosPath.rfind('\\');
  return slash == std::string::npos ? dosPath : dosPath.substr(slash + 1);
}

// --- Share modes ------------------------------------------------------------
//
// Each open marks what it does and what it denies with read locks on bytes far
// beyond any file's data; open file description locks conflict between opens
// of one process as well as between processes. A new open probes for the marks
// that conflict with it before setting its own.

constexpr off_t kLockBase = off_t(0x7FFFFFFF00000000LL);
enum LockByte { LOCK_READS = 0, LOCK_WRITES = 1, LOCK_DENIES_READ = 2, LOCK_DENIES_WRITE = 3 };

bool LockHeldByOthers(int fd, LockByte b) {
  struct flock fl {};
  fl.l_type = F_WRLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kLockBase + b;
  fl.l_len = 1;
  if (::fcntl(fd, F_OFD_GETLK, &fl) != 0) return false;  // no locks on this file system
  return fl.l_type != F_UNLCK;
}

void SetMark(int fd, LockByte b) {
  struct flock fl {};
  fl.l_type = F_RDLCK;
  fl.l_whence = SEEK_SET;
  fl.l_start = kLockBase + b;
  fl.l_len = 1;
  ::fcntl(fd, F_OFD_SETLK, &fl);
}

// Compatibility mode shares like "deny none": the program opens in it only
// files nobody else holds exclusively, and that still conflicts as it should.
bool ClaimShare(int fd, bool reads, bool writes, unsigned share) {
  bool deniesRead = share == OF_SHARE_EXCLUSIVE || share == OF_SHARE_DENY_READ;
  bool deniesWrite = share == OF_SHARE_EXCLUSIVE || share == OF_SHARE_DENY_WRITE;
  // The marks go first and the probes after, so that of two opens racing each
  // other at least one sees the other. A read lock needs a descriptor open for
  // reading; write-only opens that could not get one go unmarked.
  if ((::fcntl(fd, F_GETFL) & O_ACCMODE) != O_WRONLY) {
    if (reads) SetMark(fd, LOCK_READS);
    if (writes) SetMark(fd, LOCK_WRITES);
    if (deniesRead) SetMark(fd, LOCK_DENIES_READ);
    if (deniesWrite) SetMark(fd, LOCK_DENIES_WRITE);
  }
  return !((reads && LockHeldByOthers(fd, LOCK_DENIES_READ)) ||
           (writes && LockHeldByOthers(fd, LOCK_DENIES_WRITE)) ||
           (deniesRead && LockHeldByOthers(fd, LOCK_READS)) ||
           (deniesWrite && LockHeldByOthers(fd, LOCK_WRITES)));
}

// --- Opening ------------------------------------------------------------------

// "LPT1", "LPT1:", "PRN": the port's spool file, C:\SPOOL\LPTn.PRN, appended to.
std::string PrinterPort(std::string_view name) {
  std::string n(name);
  if (!n.empty() && n.back() == ':') n.pop_back();
  for (char& c : n) c = char(AnsiUpperChar(uint8_t(c)));
  if (n == "PRN") return "LPT1";
  if (n.size() == 4 && n.compare(0, 3, "LPT") == 0 && n[3] >= '1' && n[3] <= '3') return n;
  return {};
}

HFILE AddFile(int fd, bool reads, bool writes, int drive, const std::string& host, uint16_t* err) {
  auto f = std::make_unique<DosFile>();
  f->fd = fd;
  f->canRead = reads;
  f->canWrite = writes;
  f->drive = drive;
  f->host = host;
  HFILE h = HFILE(Files().Add(std::move(f)));
  if (h == 0) {
    *err = DOSERR_TOO_MANY_OPEN_FILES;
    return HFILE_ERROR;
  }
  return h;
}

HFILE OpenSpool(const std::string& port, uint16_t* err) {
  std::string host;
  if (!DosToHostPath("C:\\SPOOL", NameCodePage::Ansi, host, err)) return HFILE_ERROR;
  internal::MakeHostDirs(host);
  if (!DosToHostPath("C:\\SPOOL\\" + port + ".PRN", NameCodePage::Ansi, host, err))
    return HFILE_ERROR;
  int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0666);
  if (fd < 0) {
    *err = ErrnoToDos(errno);
    return HFILE_ERROR;
  }
  return AddFile(fd, false, true, 2, host, err);
}

std::string BareName(const std::string& s) {
  return s.find_first_of("\\/:") == std::string::npos ? s : std::string();
}

}  // namespace

DosFile::~DosFile() {
  if (fd >= 0) ::close(fd);
}

DosFile* GetFile(HFILE file) {
  DosFile* f = file > 0 ? Files().Get(uint16_t(file)) : nullptr;
  if (!f) SetDosError(DOSERR_INVALID_HANDLE);
  return f;
}

uint16_t LastDosError() {
  return g_lastError;
}

uint16_t SetDosError(uint16_t e) {
  g_lastError = e;
  return e;
}

uint16_t ErrnoToDos(int err, uint16_t notFound) {
  switch (err) {
    case ENOENT:
      return notFound;
    case ENOTDIR:
      return DOSERR_PATH_NOT_FOUND;
    case EACCES:
    case EPERM:
    case EISDIR:
    case ENOTEMPTY:
    case EEXIST:
      return err == EEXIST ? DOSERR_FILE_EXISTS : DOSERR_ACCESS_DENIED;
    case EROFS:
      return DOSERR_WRITE_PROTECT;
    case EMFILE:
    case ENFILE:
      return DOSERR_TOO_MANY_OPEN_FILES;
    case ENOSPC:
    case EDQUOT:
      return DOSERR_DISK_FULL;
    case EXDEV:
      return DOSERR_NOT_SAME_DEVICE;
    case EBUSY:
    case ETXTBSY:
      return DOSERR_SHARING_VIOLATION;
    case ENAMETOOLONG:
    case EILSEQ:
    case EINVAL:
      return DOSERR_INVALID_NAME;
    case ENOMEM:
      return DOSERR_NOT_ENOUGH_MEMORY;
    case ENXIO:
    case ENODEV:
    case ENOMEDIUM:
      return DOSERR_NOT_READY;
    case EIO:
      return DOSERR_READ_FAULT;
    default:
      return DOSERR_ACCESS_DENIED;
  }
}

uint16_t ResolveName(std::string_view name, NameCodePage cp, bool forWrite, Resolved& out) {
  DosPath p;
  uint16_t err = 0;
  if (!ParseDosPath(name, cp, p, &err)) return err;
  if (!DosToHostPath(name, cp, out.host, &err)) return err;
  out.drive = p.drive;
  out.dosPath = p.path;
  out.wildcards = HasWildcards(LastComponent(p.path));
  if (forWrite && GetDrive(p.drive)->readOnly) return DOSERR_WRITE_PROTECT;
  return DOSERR_NONE;
}

bool IsWriteDenied(const std::string& host) {
  int fd = ::open(host.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
  if (fd < 0) return false;
  bool denied = LockHeldByOthers(fd, LOCK_DENIES_WRITE);
  ::close(fd);
  return denied;
}

HFILE OpenDosFile(std::string_view name, NameCodePage cp, unsigned access, unsigned share,
                  bool create, bool readOnly, uint16_t* err, bool mustBeNew) {
  auto fail = [&](uint16_t e) {
    *err = e;
    return HFILE_ERROR;
  };
  if (access > 2) return fail(DOSERR_INVALID_ACCESS);
  if (share > OF_SHARE_DENY_NONE || (share & 0x0F) != 0) return fail(DOSERR_INVALID_ACCESS);
  if (std::string port = PrinterPort(name); !port.empty()) return OpenSpool(port, err);
  if (ShouldFail(FAULT_FILE_OPEN)) return fail(DOSERR_ACCESS_DENIED);
  bool writes = create || access != OF_READ;
  bool reads = create || access != OF_WRITE;
  Resolved r;
  if (uint16_t e = ResolveName(name, cp, writes, r)) return fail(e);
  if (r.wildcards) return fail(create ? DOSERR_INVALID_NAME : DOSERR_FILE_NOT_FOUND);

  // The read-only attribute keeps a file from being written or emptied, also
  // for a user the host lets write anything.
  struct stat before;
  if (writes && ::stat(r.host.c_str(), &before) == 0 && S_ISREG(before.st_mode) &&
      !(before.st_mode & S_IWUSR))
    return fail(DOSERR_ACCESS_DENIED);

  // Non-blocking, so that a FIFO named by mistake cannot hang the open; only
  // regular files are let through below.
  int flags = O_CLOEXEC | O_NOCTTY | O_NONBLOCK | (create ? O_CREAT : 0) |
              (create && mustBeNew ? O_EXCL : 0);
  mode_t mode = readOnly ? 0444 : 0666;
  int fd = -1;
  if (!writes) {
    fd = ::open(r.host.c_str(), flags | O_RDONLY, mode);
  } else {
    // Writers get a readable descriptor where they can, so that their share
    // marks can be set; the handle itself still refuses reads.
    fd = ::open(r.host.c_str(), flags | O_RDWR, mode);
    if (fd < 0 && errno == EACCES && !reads) fd = ::open(r.host.c_str(), flags | O_WRONLY, mode);
  }
  if (fd < 0) return fail(ErrnoToDos(errno));
  struct stat st;
  if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
    ::close(fd);
    return fail(DOSERR_ACCESS_DENIED);
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  if (!ClaimShare(fd, reads, writes, share)) {
    ::close(fd);
    return fail(DOSERR_SHARING_VIOLATION);
  }
  // Emptied only once the share check has passed, so that a refused create
  // cannot destroy the data of a file someone else holds.
  if (create && st.st_size != 0 && ::ftruncate(fd, 0) != 0) {
    int e = errno;
    ::close(fd);
    return fail(ErrnoToDos(e));
  }
  return AddFile(fd, reads, writes, r.drive, r.host, err);
}

// --- Reading, writing and seeking ---------------------------------------------

int64_t ReadFileBytes(HFILE file, void* buffer, uint32_t count) {
  DosFile* f = GetFile(file);
  if (!f) return -1;
  if (!f->canRead) return SetDosError(DOSERR_ACCESS_DENIED), -1;
  if (ShouldFail(FAULT_FILE_READ)) return SetDosError(DOSERR_READ_FAULT), -1;
  if (count != 0 && !buffer) return SetDosError(DOSERR_INVALID_PARAMETER), -1;
  uint32_t done = 0;
  while (done < count) {
    ssize_t n = ::read(f->fd, static_cast<char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return SetDosError(ErrnoToDos(errno)), -1;
    if (n == 0) break;
    done += uint32_t(n);
  }
  return done;
}

int64_t WriteFileBytes(HFILE file, const void* buffer, uint32_t count) {
  DosFile* f = GetFile(file);
  if (!f) return -1;
  if (!f->canWrite) return SetDosError(DOSERR_ACCESS_DENIED), -1;
  if (ShouldFail(FAULT_FILE_WRITE)) return SetDosError(DOSERR_WRITE_FAULT), -1;
  if (count == 0) {
    // Writing nothing cuts the file at the current position, as DOS does.
    off_t pos = ::lseek(f->fd, 0, SEEK_CUR);
    if (pos < 0 || ::ftruncate(f->fd, pos) != 0) return SetDosError(ErrnoToDos(errno)), -1;
    return 0;
  }
  if (!buffer) return SetDosError(DOSERR_INVALID_PARAMETER), -1;
  uint32_t done = 0;
  while (done < count) {
    ssize_t n = ::write(f->fd, static_cast<const char*>(buffer) + done, count - done);
    if (n < 0 && errno == EINTR) continue;
    // A full disk is a short count, not an error, as DOS reports it.
    if (n < 0 && (errno == ENOSPC || errno == EDQUOT)) break;
    if (n < 0) return SetDosError(ErrnoToDos(errno)), -1;
    if (n == 0) break;
    done += uint32_t(n);
  }
  return done;
}

int64_t SeekFile(HFILE file, int64_t offset, int origin) {
  DosFile* f = GetFile(file);
  if (!f) return -1;
  int whence = origin == 0 ? SEEK_SET : origin == 1 ? SEEK_CUR : origin == 2 ? SEEK_END : -1;
  if (whence < 0) return SetDosError(DOSERR_INVALID_FUNCTION), -1;
  off_t base = 0;
  if (whence == SEEK_CUR) base = ::lseek(f->fd, 0, SEEK_CUR);
  if (whence == SEEK_END) {
    struct stat st;
    base = ::fstat(f->fd, &st) == 0 ? st.st_size : -1;
  }
  if (base < 0) return SetDosError(ErrnoToDos(errno)), -1;
  int64_t target = int64_t(base) + offset;
  if (target < 0) return SetDosError(DOSERR_NEGATIVE_SEEK), -1;
  // Positions are 32-bit on DOS.
  if (target > int64_t(0xFFFFFFFF)) return SetDosError(DOSERR_INVALID_PARAMETER), -1;
  if (::lseek(f->fd, off_t(target), SEEK_SET) < 0) return SetDosError(ErrnoToDos(errno)), -1;
  return target;
}

void HostTimeToDos(int64_t seconds, uint16_t* date, uint16_t* time) {
  time_t t = time_t(seconds);
  struct tm lt {};
  localtime_r(&t, &lt);
  int year = lt.tm_year + 1900;
  if (year < 1980) {
    year = 1980;
    lt.tm_mon = 0;
    lt.tm_mday = 1;
    lt.tm_hour = lt.tm_min = lt.tm_sec = 0;
  } else if (year > 2107) {
    year = 2107;
    lt.tm_mon = 11;
    lt.tm_mday = 31;
    lt.tm_hour = 23;
    lt.tm_min = 59;
    lt.tm_sec = 58;
  }
  if (date) *date = DOS_PACK_DATE(year, lt.tm_mon + 1, lt.tm_mday);
  if (time) *time = DOS_PACK_TIME(lt.tm_hour, lt.tm_min, lt.tm_sec);
}

uint16_t DeleteDosFile(std::string_view name, NameCodePage cp) {
  if (!PrinterPort(name).empty()) return DOSERR_ACCESS_DENIED;
  Resolved r;
  if (uint16_t e = ResolveName(name, cp, true, r)) return e;
  if (r.wildcards) return DOSERR_FILE_NOT_FOUND;
  struct stat st;
  if (::lstat(r.host.c_str(), &st) != 0) return ErrnoToDos(errno);
  if (S_ISDIR(st.st_mode)) return DOSERR_ACCESS_DENIED;
  // The read-only attribute protects a file from deletion, as on DOS.
  if (S_ISREG(st.st_mode) && !(st.st_mode & S_IWUSR)) return DOSERR_ACCESS_DENIED;
  if (IsWriteDenied(r.host)) return DOSERR_SHARING_VIOLATION;
  if (::unlink(r.host.c_str()) != 0) return ErrnoToDos(errno);
  return DOSERR_NONE;
}

}  // namespace platform::kernel

namespace platform {

size_t OpenFileHandles() {
  return kernel::Files().Count();
}

int16_t OpenMemoryFile(const void* bytes, uint32_t size) {
  using kernel::ErrnoToDos;
  using kernel::SetDosError;
  if (size != 0 && !bytes) return HFILE_ERROR;
  int fd = ::memfd_create("inkstra-memory-file", MFD_CLOEXEC);
  if (fd < 0) return SetDosError(ErrnoToDos(errno)), HFILE_ERROR;
  uint32_t done = 0;
  while (done < size) {
    ssize_t n = ::write(fd, static_cast<const char*>(bytes) + done, size - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) {
      ::close(fd);
      return SetDosError(DOSERR_NOT_ENOUGH_MEMORY), HFILE_ERROR;
    }
    done += uint32_t(n);
  }
  ::lseek(fd, 0, SEEK_SET);
  uint16_t err = 0;
  HFILE h = kernel::AddFile(fd, true, false, -1, std::string(), &err);
  if (h == HFILE_ERROR) SetDosError(err);
  return h;
}

}  // namespace platform

// --- The Windows calls ---------------------------------------------------------

using namespace platform;
using namespace platform::kernel;

namespace {

// The upper-case OEM form of a full DOS path, as OpenFile reports it.
std::string FullOemPath(int drive, const std::string& path, NameCodePage cp) {
  std::string ansi = std::string(1, char('A' + drive)) + ":";
  for (size_t i = 0; i < path.size(); ++i) {
    uint8_t c = uint8_t(path[i]);
    if (cp == NameCodePage::Oem) c = OemToAnsiChar(c);
    if (IsLeadByte(c) && i + 1 < path.size()) {
      ansi += char(c);
      ansi += path[++i];
      continue;
    }
    ansi += char(AnsiUpperChar(c));
  }
  std::string oem;
  for (size_t i = 0; i < ansi.size(); ++i) {
    uint8_t c = uint8_t(ansi[i]);
    if (IsLeadByte(c) && i + 1 < ansi.size()) {
      oem += char(c);
      oem += ansi[++i];
      continue;
    }
    oem += char(AnsiToOemChar(c));
  }
  return oem;
}

bool HostExists(std::string_view name, NameCodePage cp) {
  std::string host;
  struct stat st;
  return DosToHostPath(name, cp, host, nullptr) && ::stat(host.c_str(), &st) == 0;
}

std::string WindowsDir() {
  return "C:\\WINDOWS";
}
std::string SystemDir() {
  return "C:\\WINDOWS\\SYSTEM";
}

// The TEMP setting of platform.ini's [environment], else C:\TEMP; a folder that
// does not exist gives the root of its drive.
std::string TempDir() {
  std::string ansi;
  Utf8ToAnsi(ConfigString("environment", "TEMP", "C:\\TEMP"), ansi);
  DosPath p;
  if (!ParseDosPath(ansi, NameCodePage::Ansi, p, nullptr)) return "C:\\";
  std::string dos = std::string(1, char('A' + p.drive)) + ":" + p.path;
  std::string host;
  struct stat st;
  if (!DosToHostPath(dos, NameCodePage::Ansi, host, nullptr) || ::stat(host.c_str(), &st) != 0 ||
      !S_ISDIR(st.st_mode))
    return std::string(1, char('A' + p.drive)) + ":\\";
  return dos;
}

UINT CopyDir(const std::string& dir, LPSTR buffer, UINT size) {
  if (!buffer || dir.size() >= size) return UINT(dir.size() + 1);
  std::memcpy(buffer, dir.c_str(), dir.size() + 1);
  return UINT(dir.size());
}

std::string& EnvironmentBlock() {
  static std::string block;
  return block;
}

void ResetEnvironment() {
  EnvironmentBlock().clear();
}

}  // namespace

WINAPI_BEGIN

WORD DosGetExtendedError(void) {
  return LastDosError();
}

HFILE _lopen(LPCSTR path, int mode) {
  if (!path) return SetDosError(DOSERR_PATH_NOT_FOUND), HFILE_ERROR;
  uint16_t err = 0;
  HFILE h = OpenDosFile(path, NameCodePage::Ansi, unsigned(mode) & 0x0F, unsigned(mode) & 0x70,
                        false, false, &err);
  if (h == HFILE_ERROR) SetDosError(err);
  return h;
}

HFILE _lcreat(LPCSTR path, int attributes) {
  if (!path) return SetDosError(DOSERR_PATH_NOT_FOUND), HFILE_ERROR;
  uint16_t err = 0;
  HFILE h = OpenDosFile(path, NameCodePage::Ansi, OF_READWRITE, OF_SHARE_COMPAT, true,
                        (attributes & _A_RDONLY) != 0, &err);
  if (h == HFILE_ERROR) SetDosError(err);
  return h;
}

UINT _lread(HFILE file, void* buffer, UINT bytes) {
  int64_t n = ReadFileBytes(file, buffer, bytes);
  return n < 0 ? UINT(HFILE_ERROR) : UINT(n);
}

UINT _lwrite(HFILE file, const void* buffer, UINT bytes) {
  int64_t n = WriteFileBytes(file, buffer, bytes);
  return n < 0 ? UINT(HFILE_ERROR) : UINT(n);
}

LONG _hread(HFILE file, void* buffer, LONG bytes) {
  if (bytes < 0) return SetDosError(DOSERR_INVALID_PARAMETER), -1;
  int64_t n = ReadFileBytes(file, buffer, uint32_t(bytes));
  return n < 0 ? -1 : LONG(n);
}

LONG _hwrite(HFILE file, const void* buffer, LONG bytes) {
  if (bytes < 0) return SetDosError(DOSERR_INVALID_PARAMETER), -1;
  int64_t n = WriteFileBytes(file, buffer, uint32_t(bytes));
  return n < 0 ? -1 : LONG(n);
}

LONG _llseek(HFILE file, LONG offset, int origin) {
  int64_t pos = SeekFile(file, offset, origin);
  if (pos > 0x7FFFFFFF) return SetDosError(DOSERR_INVALID_PARAMETER), -1;
  return LONG(pos);
}

HFILE _lclose(HFILE file) {
  DosFile* f = GetFile(file);
  if (!f) return HFILE_ERROR;
  // The handle is gone whatever the close reports, as on the host; a failure means data
  // written may not have reached the file.
  bool failed = ShouldFail(FAULT_FILE_CLOSE);
  if (f->fd >= 0) {
    if (::close(f->fd) != 0 && errno != EINTR) failed = true;
    f->fd = -1;
  }
  Files().Remove(uint16_t(file));
  if (failed) return SetDosError(DOSERR_WRITE_FAULT), HFILE_ERROR;
  return 0;
}

HFILE OpenFile(LPCSTR path, OFSTRUCT* of, UINT style) {
  if (!of) return SetDosError(DOSERR_INVALID_PARAMETER), HFILE_ERROR;
  std::string name;
  NameCodePage cp = NameCodePage::Ansi;
  if (style & OF_REOPEN) {
    // The name of the earlier open, in OEM as OpenFile stored it.
    name.assign(of->szPathName, strnlen(of->szPathName, sizeof of->szPathName));
    cp = NameCodePage::Oem;
  } else if (path) {
    name = path;
  }
  BYTE verifyStamp[4];
  std::memcpy(verifyStamp, of->reserved, sizeof verifyStamp);
  // The record is longer than its one-byte length can say.
  of->cBytes = 255;
  of->nErrCode = 0;
  auto fail = [&](uint16_t e) {
    of->nErrCode = e;
    SetDosError(e);
    return HFILE_ERROR;
  };
  if (name.empty()) return fail(DOSERR_FILE_NOT_FOUND);

  bool isPort = !PrinterPort(name).empty();
  // A bare name to open is looked for in the current directory, then in the
  // Windows and system directories.
  if (!isPort && !(style & (OF_CREATE | OF_PARSE | OF_DELETE)) && !BareName(name).empty() &&
      !HostExists(name, cp)) {
    for (const std::string& dir : {WindowsDir(), SystemDir()}) {
      std::string oemDir = dir;  // ASCII, the same in both code pages
      if (HostExists(oemDir + "\\" + name, cp)) {
        name = oemDir + "\\" + name;
        break;
      }
    }
  }
  DosPath p;
  uint16_t err = 0;
  if (isPort) {
    p.drive = 2;
    p.path = "\\SPOOL\\" + PrinterPort(name) + ".PRN";
  } else if (!ParseDosPath(name, cp, p, &err)) {
    return fail(err);
  }
  std::string full = FullOemPath(p.drive, p.path, cp);
  if (full.size() >= sizeof of->szPathName) return fail(DOSERR_PATH_NOT_FOUND);
  std::memcpy(of->szPathName, full.c_str(), full.size() + 1);
  const DriveInfo* drive = GetDrive(p.drive);
  of->fFixedDisk = drive && (drive->kind == DRIVEKIND_FIXED || drive->kind == DRIVEKIND_RAMDISK);
  if (style & OF_PARSE) return 0;

  if (style & OF_DELETE) {
    if (ShouldFail(FAULT_FILE_OPEN)) return fail(DOSERR_ACCESS_DENIED);
    if (uint16_t e = DeleteDosFile(name, cp)) return fail(e);
    return 1;
  }
  unsigned access = (style & OF_CREATE) ? OF_READWRITE : (style & 0x03);
  HFILE h = OpenDosFile(name, cp, access, style & 0x70, (style & OF_CREATE) != 0, false, &err);
  if (h == HFILE_ERROR) return fail(err);
  WORD date = 0, time = 0;
  DosGetFileDateTime(h, &date, &time);
  BYTE stamp[4] = {BYTE(date), BYTE(date >> 8), BYTE(time), BYTE(time >> 8)};
  std::memcpy(of->reserved, stamp, sizeof stamp);
  if ((style & OF_VERIFY) && std::memcmp(stamp, verifyStamp, sizeof stamp) != 0) {
    // The file changed since it was opened before: it is not the file asked for.
    _lclose(h);
    return fail(DOSERR_FILE_NOT_FOUND);
  }
  if (style & OF_EXIST) _lclose(h);
  return h;
}

int GetTempFileName(BYTE drive, LPCSTR prefix, UINT unique, LPSTR tempFile) {
  std::string dir;
  char letter = char(AnsiUpperChar(uint8_t(drive & ~TF_FORCEDRIVE)));
  if ((drive & TF_FORCEDRIVE) && letter >= 'A' && letter <= 'Z' && GetDrive(letter - 'A'))
    dir = std::string(1, letter) + ":\\";
  else
    dir = TempDir();
  if (dir.back() != '\\') dir += '\\';
  std::string pre = "~";
  for (int i = 0; prefix && prefix[i] && i < 3; ++i) pre += char(AnsiUpperChar(uint8_t(prefix[i])));
  auto nameFor = [&](UINT n) {
    char hex[8];
    std::snprintf(hex, sizeof hex, "%04X", unsigned(n));
    return dir + pre + hex + ".TMP";
  };
  auto give = [&](UINT n) {
    std::string name = nameFor(n);
    if (tempFile) std::memcpy(tempFile, name.c_str(), name.size() + 1);
    return int(n);
  };
  // Callers hold the name in the 144 bytes the call has always asked for; a
  // longer TEMP setting must not write past them.
  if (nameFor(0).size() >= 144) return SetDosError(DOSERR_PATH_NOT_FOUND), 0;
  if (unique != 0) return give(unique);
  // Numbers start from the clock and step on past names that are taken.
  UINT start = UINT(ClockNow() & 0xFFFF);
  if (start == 0) start = 1;
  UINT n = start;
  do {
    uint16_t err = 0;
    std::string host;
    if (!DosToHostPath(nameFor(n), NameCodePage::Ansi, host, &err)) return SetDosError(err), 0;
    if (const DriveInfo* d = GetDrive(dir[0] - 'A'); d && d->readOnly)
      return SetDosError(DOSERR_WRITE_PROTECT), 0;
    if (ShouldFail(FAULT_FILE_OPEN)) return SetDosError(DOSERR_ACCESS_DENIED), 0;
    int fd = ::open(host.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
    if (fd >= 0) {
      ::close(fd);
      return give(n);
    }
    if (errno != EEXIST) return SetDosError(ErrnoToDos(errno, DOSERR_PATH_NOT_FOUND)), 0;
    n = UINT(n + 1);
    if (n == 0) n = 1;
  } while (n != start);
  return SetDosError(DOSERR_CANNOT_MAKE), 0;
}

BYTE GetTempDrive(char) {
  return BYTE(TempDir()[0]);
}

UINT GetDriveType(int drive) {
  if (drive < 0 || drive >= 26) return 0;
  const DriveInfo* d = GetDrive(drive);
  if (!d) return 1;
  switch (d->kind) {
    case DRIVEKIND_REMOVABLE:
      return DRIVE_REMOVABLE;
    case DRIVEKIND_FIXED:
    case DRIVEKIND_RAMDISK:
      return DRIVE_FIXED;
    // CD-ROM drives come through the network redirector, as with the CD-ROM
    // extension of DOS.
    case DRIVEKIND_REMOTE:
    case DRIVEKIND_CDROM:
      return DRIVE_REMOTE;
    default:
      return 0;
  }
}

UINT GetWindowsDirectory(LPSTR buffer, UINT size) {
  return CopyDir(WindowsDir(), buffer, size);
}

UINT GetSystemDirectory(LPSTR buffer, UINT size) {
  return CopyDir(SystemDir(), buffer, size);
}

LPSTR GetDOSEnvironment(void) {
  static bool hooked = false;
  if (!hooked) {
    hooked = true;
    RegisterResetHook(ResetEnvironment);
  }
  std::string& block = EnvironmentBlock();
  if (block.empty()) {
    std::string path;
    char exe[4096];
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
      std::string host(exe, size_t(n));
      std::string dos = HostToDosPath(host.substr(0, host.rfind('/')));
      if (!dos.empty()) path = dos + ";";
    }
    path += WindowsDir() + ";" + SystemDir();
    // The directories platform.ini's [environment] PATH adds, as AUTOEXEC.BAT would.
    std::string more;
    Utf8ToAnsi(ConfigString("environment", "PATH", ""), more);
    if (!more.empty()) path += ";" + more;
    block = "PATH=" + path;
    block += '\0';
    block += "TEMP=" + TempDir();
    block += '\0';
    block += '\0';
  }
  return block.data();
}

WINAPI_END
