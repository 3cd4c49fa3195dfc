// The platform's own services that have no Windows name: the home folder and
// its configuration, the drive map, the clock, code pages and fault injection.
// Code above the platform uses the Windows calls; these serve the platform's own
// parts, the test kit and the program's start-up.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#define PLATFORM_API __attribute__((visibility("default")))

namespace platform {

// $INKSTRA_HOME (else $XDG_CONFIG_HOME/inkstra, else ~/.config/inkstra), created
// and filled with its default files on first use.
PLATFORM_API const std::string& HomeDir();

// platform.ini, read once; values are UTF-8.
PLATFORM_API std::string ConfigString(std::string_view section, std::string_view key,
                                      std::string_view defaultValue);
PLATFORM_API int ConfigInt(std::string_view section, std::string_view key, int defaultValue);

// Forgets every cached setting and the drive map, so that a test can point
// INKSTRA_HOME elsewhere; platform parts register what they must drop too.
PLATFORM_API void ResetForTests();
PLATFORM_API void RegisterResetHook(void (*hook)());

// Every window's end, for code that keeps records under window handles (the class
// library's maps of window objects): each hook is called with the handle once the
// window is destroyed and has had its last message, before the handle can name a
// new window. A module that goes away takes its hook out first.
PLATFORM_API void AddWindowGoneHook(void (*hook)(uint16_t window));
PLATFORM_API void RemoveWindowGoneHook(void (*hook)(uint16_t window));

// Drives. Kinds follow GetDriveType, plus CD-ROM and RAM disk for the file library.
enum DriveKind : uint8_t {
  DRIVEKIND_NONE = 0,
  DRIVEKIND_REMOVABLE = 2,
  DRIVEKIND_FIXED = 3,
  DRIVEKIND_REMOTE = 4,
  DRIVEKIND_CDROM = 10,
  DRIVEKIND_RAMDISK = 11,
};

struct DriveInfo {
  char letter = 0;   // 'A'..'Z'
  std::string root;  // host folder, UTF-8, without a trailing '/'
  DriveKind kind = DRIVEKIND_NONE;
  bool readOnly = false;
  std::string label;      // volume label (ANSI)
  uint64_t capacity = 0;  // bytes reported as the drive's size; 0 = the host's
};

// The drive of index 0 = A: .. 25 = Z:, or null when unmapped.
PLATFORM_API const DriveInfo* GetDrive(int index);

// Which code page a name is in: the Windows calls take ANSI names, the DOS calls OEM.
enum class NameCodePage { Ansi, Oem };

// DOS error numbers the resolver reports.
enum DosError : uint16_t {
  DOSERR_NONE = 0,
  DOSERR_INVALID_FUNCTION = 1,
  DOSERR_FILE_NOT_FOUND = 2,
  DOSERR_PATH_NOT_FOUND = 3,
  DOSERR_TOO_MANY_OPEN_FILES = 4,
  DOSERR_ACCESS_DENIED = 5,
  DOSERR_INVALID_HANDLE = 6,
  DOSERR_NOT_ENOUGH_MEMORY = 8,
  DOSERR_INVALID_ACCESS = 12,
  DOSERR_INVALID_DRIVE = 15,
  DOSERR_CURRENT_DIRECTORY = 16,
  DOSERR_NOT_SAME_DEVICE = 17,
  DOSERR_NO_MORE_FILES = 18,
  DOSERR_WRITE_PROTECT = 19,
  DOSERR_NOT_READY = 21,
  DOSERR_WRITE_FAULT = 29,
  DOSERR_READ_FAULT = 30,
  DOSERR_SHARING_VIOLATION = 32,
  DOSERR_LOCK_VIOLATION = 33,
  DOSERR_HANDLE_DISK_FULL = 39,
  DOSERR_FILE_EXISTS = 80,
  DOSERR_CANNOT_MAKE = 82,
  DOSERR_INVALID_PARAMETER = 87,
  DOSERR_BUFFER_OVERFLOW = 111,
  DOSERR_DISK_FULL = 112,
  DOSERR_INVALID_NAME = 123,
  DOSERR_NEGATIVE_SEEK = 131,
};

// A DOS path split into its drive and its absolute, normalised directory part
// ("\DIR\NAME.EXT"): relative paths are taken from the current directory of the
// drive; "." and ".." are resolved and never climb above the drive's root;
// trailing dots and blanks of a name are dropped ("NAME." is "NAME"); a path
// longer than the 259 characters of a DOS path buffer is error 3.
struct DosPath {
  int drive = -1;    // 0 = A:
  std::string path;  // starts with '\', in the code page it was given in
};
PLATFORM_API bool ParseDosPath(std::string_view dos, NameCodePage cp, DosPath& out,
                               uint16_t* dosError);

// Resolves a DOS path to a host path. Components that do not exist in their exact
// case are matched case-insensitively; a missing last component keeps its name
// (for creating). The host path is UTF-8.
PLATFORM_API bool DosToHostPath(std::string_view dos, NameCodePage cp, std::string& host,
                                uint16_t* dosError);
// The DOS form ("Z:\HOME\...") of a host path, in ANSI; unmappable characters
// become '_'.
PLATFORM_API std::string HostToDosPath(const std::string& host);
// The DOS form of the directory that holds the program's own file (no trailing
// "\\"), where bare library names are looked for first; empty when unknown.
PLATFORM_API std::string ProgramDirectoryDos();
// Whether code may be loaded from a DOS directory that a setting names: it exists,
// it and the directory holding it belong to the user the program runs as (or to
// the superuser), and neither may be written by another user.
PLATFORM_API bool IsPrivateDirectory(std::string_view dos);

// Open DOS file handles (reported on standard error at exit when INKSTRA_DEBUG=1).
PLATFORM_API size_t OpenFileHandles();

// A read-only DOS handle on a copy of bytes that are no file (AccessResource
// hands out one); -1 when it cannot be made.
PLATFORM_API int16_t OpenMemoryFile(const void* bytes, uint32_t size);

// Current drive (0 = A:) and current directory of each drive ("\DIR" form, ANSI).
PLATFORM_API int CurrentDrive();
PLATFORM_API bool SetCurrentDrive(int drive);
PLATFORM_API std::string CurrentDirectory(int drive);
PLATFORM_API void SetCurrentDirectory(int drive, const std::string& dir);

// The clock: monotonic for people, virtual in tests (INKSTRA_TEST=1 or on
// request), where it moves only when a test or the idle queue advances it.
PLATFORM_API uint32_t ClockNow();
PLATFORM_API bool ClockIsVirtual();
PLATFORM_API void ClockSetVirtual(bool on);
PLATFORM_API void ClockAdvance(uint32_t ms);
// Reads of the clock with nothing else happening in between advance a virtual
// clock after a while, so that loops busy-waiting on the tick count end; the
// message queue calls this whenever it does real work.
PLATFORM_API void ClockNoteActivity();

// The wall clock: local date and time for DOS dates. People get the host's
// local time; a test can fix it, after which it moves with ClockNow, so that a
// test can also step it across midnight.
struct WallTime {
  uint16_t year = 1980;   // full year
  uint8_t month = 1;      // 1..12
  uint8_t day = 1;        // 1..31
  uint8_t dayOfWeek = 0;  // 0 = Sunday; filled in by WallClockNow
  uint8_t hour = 0;
  uint8_t minute = 0;
  uint8_t second = 0;
  uint16_t millisecond = 0;
};
PLATFORM_API WallTime WallClockNow();
PLATFORM_API void SetWallClockForTests(const WallTime& t);
PLATFORM_API void ClearWallClockForTests();

// Code pages. The program's text is ANSI (Windows-1252), OEM is 850; a test can
// switch to 932 to exercise two-byte character handling.
PLATFORM_API int AnsiCodePage();
PLATFORM_API void SetAnsiCodePageForTests(int codePage);  // 1252 or 932
PLATFORM_API int OemCodePage();                           // 850 (437 on request)
PLATFORM_API void SetOemCodePageForTests(int codePage);
PLATFORM_API bool IsLeadByte(uint8_t ch);
PLATFORM_API uint8_t AnsiToOemChar(uint8_t ch);
PLATFORM_API uint8_t OemToAnsiChar(uint8_t ch);
PLATFORM_API uint32_t AnsiCharToUnicode(uint8_t ch);
// Windows-1252 case mapping: a-z, 0xE0-0xFE but 0xF7, 0x9A/0x9C/0x9E and 0xFF.
PLATFORM_API uint8_t AnsiUpperChar(uint8_t ch);
PLATFORM_API uint8_t AnsiLowerChar(uint8_t ch);
// The ANSI byte of a code point, or -1 when Windows-1252 has none.
PLATFORM_API int UnicodeToAnsiChar(uint32_t codePoint);
PLATFORM_API std::string AnsiToUtf8(std::string_view ansi);
PLATFORM_API std::string OemToUtf8(std::string_view oem);
// False when the text holds a character the code page cannot represent (it is
// written as '_') or is not valid UTF-8.
PLATFORM_API bool Utf8ToAnsi(std::string_view utf8, std::string& ansi);
PLATFORM_API bool Utf8ToOem(std::string_view utf8, std::string& oem);

// Fault injection for tests: the n-th next operation of a kind fails (1 = the next).
enum FaultKind : int {
  FAULT_GLOBAL_ALLOC,
  FAULT_LOCAL_ALLOC,
  FAULT_FILE_OPEN,
  FAULT_FILE_READ,
  FAULT_FILE_WRITE,
  FAULT_FILE_RENAME,
  FAULT_POOL_ALLOC,
  FAULT_FILE_FLUSH,  // DosCommitFile
  FAULT_FILE_CLOSE,  // _lclose: the handle is released all the same, as the host does
  FAULT_TASK_STACK,  // FiberCreate: the stack of a background task cannot be had
  // A printer driver's ExtDeviceMode and DeviceMode: the driver cannot have the working
  // device-mode record of a call (-1, or no set-up dialog)
  FAULT_DEVMODE_BUFFER,
  FAULT_SCREEN_DC,   // GetDC(0): the screen's context cannot be had
  FAULT_DISPLAY_DC,  // CreateDC and CreateIC of the display: no new display context
  FAULT_KIND_COUNT
};
PLATFORM_API void FailNth(FaultKind kind, int n);
PLATFORM_API void ClearFaults();
// Called by the implementations before an operation of the kind.
PLATFORM_API bool ShouldFail(FaultKind kind);
// How many operations of the kind have asked so far, so that a test can fail each of an
// operation's steps in turn.
PLATFORM_API uint32_t FaultPointsPassed(FaultKind kind);

// Memory. GetFreeSpace reports the budget less the bytes of live global and local
// blocks, and an allocation beyond it fails. The budget is [memory] BudgetKB in
// platform.ini (64 MB when absent); a test can set it in bytes (0 = back to the
// configured one).
PLATFORM_API void SetMemoryBudgetForTests(uint32_t bytes);
// GlobalAlloc (a global memory handle, 0 on failure) for a block whose bytes the caller
// writes whole before it reads any: they are left as the allocator gives them, neither
// zeroed nor marked unwritten, so that a large block is written once. GMEM_ZEROINIT in
// flags is ignored.
PLATFORM_API uint16_t GlobalAllocToOverwrite(uint16_t flags, uint32_t bytes);
// Live global and local memory handles; ReportOpenMemoryHandles also lists them
// on standard error (which happens at exit when INKSTRA_DEBUG=1).
PLATFORM_API size_t OpenMemoryHandles();
PLATFORM_API size_t ReportOpenMemoryHandles();
// Live GDI objects and DCs, stock objects included, so that a test can see a leak.
PLATFORM_API size_t OpenGdiObjects();

// Durable flushes, counted so that tests can see that data and renames reach the disk:
// files committed with DosCommitFile and directories synced after a rename.
PLATFORM_API uint32_t FileCommitCount();
PLATFORM_API uint32_t DirectorySyncCount();

// MessageBeep calls, counted so that tests can see them; the display installs a
// sink that rings.
PLATFORM_API uint32_t MessageBeepCount();
PLATFORM_API uint16_t LastMessageBeepType();
PLATFORM_API void SetMessageBeepSink(void (*sink)(uint16_t type));

// Debug output goes to standard error when [debug] OutputDebugString=1 in
// platform.ini or INKSTRA_DEBUG=1.
PLATFORM_API bool DebugOutputEnabled();
// Tests see every OutputDebugString text through a sink (null: none), whether
// or not the output is on.
PLATFORM_API void SetDebugOutputSink(void (*sink)(const char* text));
PLATFORM_API void DebugLog(const char* fmt, ...) __attribute__((format(printf, 1, 2)));

}  // namespace platform
