// The DOS function calls the program makes directly, as a C interface. Names
// passed in and out are OEM (code page 850); drive numbers follow each call's
// DOS convention (0 = A: where a drive is selected, 0 = the current drive and
// 1 = A: where a drive is asked about). Every call returns 0 or a DOS error
// number (2 file not found, 3 path not found, 5 access denied, 15 invalid drive,
// 18 no more files, 19 write-protected, 21 not ready, 32 sharing violation,
// 80 file exists, 123 invalid name ...), which DosGetExtendedError repeats.
#pragma once

#include "win/wintypes.h"

// File attributes, as in the search record and DosGet/SetFileAttributes.
#define _A_NORMAL 0x00
#define _A_RDONLY 0x01
#define _A_HIDDEN 0x02
#define _A_SYSTEM 0x04
#define _A_VOLID 0x08
#define _A_SUBDIR 0x10
#define _A_ARCH 0x20

// The search record of DosFindFirst/DosFindNext. The first 30 bytes are the DOS
// layout (search state, attribute at 21, time at 22, date at 24, size at 26);
// the name at 30 is widened from 13 bytes so that long names are kept.
#define DOS_FINDNAME_MAX 256
#define DOSFIND_ATTRIBUTE_OFFSET 21
#define DOSFIND_TIME_OFFSET 22
#define DOSFIND_DATE_OFFSET 24
#define DOSFIND_SIZE_OFFSET 26
#define DOSFIND_NAME_OFFSET 30

typedef struct tagDOSFINDDATA {
  BYTE reserved[21];  // the search state; callers leave it alone between calls
  BYTE attrib;
  WORD time;
  WORD date;
  WORD sizeLow;
  WORD sizeHigh;
  char name[DOS_FINDNAME_MAX];
} DOSFINDDATA, *LPDOSFINDDATA;

#ifdef __cplusplus
static_assert(offsetof(DOSFINDDATA, attrib) == DOSFIND_ATTRIBUTE_OFFSET);
static_assert(offsetof(DOSFINDDATA, time) == DOSFIND_TIME_OFFSET);
static_assert(offsetof(DOSFINDDATA, date) == DOSFIND_DATE_OFFSET);
static_assert(offsetof(DOSFINDDATA, sizeLow) == DOSFIND_SIZE_OFFSET);
static_assert(offsetof(DOSFINDDATA, name) == DOSFIND_NAME_OFFSET);
#endif

// Packed DOS dates and times: date = (year - 1980) << 9 | month << 5 | day,
// time = hour << 11 | minute << 5 | seconds / 2.
#define DOS_PACK_DATE(y, m, d) ((WORD)((((y)-1980) << 9) | ((m) << 5) | (d)))
#define DOS_PACK_TIME(h, m, s) ((WORD)(((h) << 11) | ((m) << 5) | ((s) / 2)))

#define DOS_SEEK_SET 0
#define DOS_SEEK_CUR 1
#define DOS_SEEK_END 2

WINAPI_BEGIN

// The error of the last failed file or DOS call of this process.
WINAPI_EXPORT WORD DosGetExtendedError(void);

// Current drive, 0 = A:.
WINAPI_EXPORT WORD DosGetCurrentDrive(void);
// Makes drive (0 = A:) current; 15 when no such drive is mapped.
WINAPI_EXPORT WORD DosSelectDrive(WORD drive);
// The current directory of drive (0 = current, 1 = A:) without drive and
// leading backslash ("WINDOWS\SYSTEM", "" at the root); 111 when it does not fit.
WINAPI_EXPORT WORD DosGetCurrentDirectory(WORD drive, LPSTR buffer, WORD size);
WINAPI_EXPORT WORD DosChangeDirectory(LPCSTR path);
WINAPI_EXPORT WORD DosMakeDirectory(LPCSTR path);
WINAPI_EXPORT WORD DosRemoveDirectory(LPCSTR path);
// Renames or moves a file or directory within one drive (17 across drives);
// an existing target is not replaced (5). The directories involved are flushed to
// disk afterwards, so that a rename that succeeded survives a crash.
WINAPI_EXPORT WORD DosRename(LPCSTR oldPath, LPCSTR newPath);
WINAPI_EXPORT WORD DosDelete(LPCSTR path);

// Searches with DOS attribute rules: normal files always match, hidden, system
// and directory entries only when asked for; _A_VOLID alone finds the label.
// Symbolic links to directories, devices and pseudo file systems are never listed.
WINAPI_EXPORT WORD DosFindFirst(LPCSTR pattern, WORD attributes, DOSFINDDATA* record);
WINAPI_EXPORT WORD DosFindNext(DOSFINDDATA* record);

WINAPI_EXPORT WORD DosGetFileAttributes(LPCSTR path, WORD* attributes);
// Only _A_RDONLY changes anything on this file system; _A_SUBDIR and _A_VOLID are refused.
WINAPI_EXPORT WORD DosSetFileAttributes(LPCSTR path, WORD attributes);

// Creates a file that must not exist yet (80 when it does), open for reading
// and writing; it is closed with _lclose.
WINAPI_EXPORT WORD DosCreateNewFile(LPCSTR path, WORD attributes, HFILE* file);

// On open handles.
WINAPI_EXPORT WORD DosGetFileDateTime(HFILE file, WORD* date, WORD* time);
WINAPI_EXPORT WORD DosSetFileDateTime(HFILE file, WORD date, WORD time);
// The host's execute permissions of one open file given to another as well, so that a copied
// program can still be started; the other permissions of the target stay as they are.
WINAPI_EXPORT WORD DosCopyExecutePermission(HFILE from, HFILE to);
WINAPI_EXPORT WORD DosSeek(HFILE file, LONG offset, WORD origin, DWORD* position);
WINAPI_EXPORT WORD DosRead(HFILE file, void* buffer, WORD count, WORD* done);
// A count of 0 cuts the file at the current position.
WINAPI_EXPORT WORD DosWrite(HFILE file, const void* buffer, WORD count, WORD* done);
// Commit file (function 68h): the file's data and size reach the disk before the call
// returns; 29 (write fault) when the disk did not take them.
WINAPI_EXPORT WORD DosCommitFile(HFILE file);

// drive: 0 = current, 1 = A:. The products sectors x bytes x clusters fit 31 bits.
WINAPI_EXPORT WORD DosGetFreeSpace(WORD drive, WORD* sectorsPerCluster, WORD* bytesPerSector,
                                   WORD* freeClusters, WORD* totalClusters);
// The number of file allocation tables in the drive parameter block (1 on a RAM
// disk); 15 for drives without one (remote, CD-ROM, unmapped).
WINAPI_EXPORT WORD DosGetFatCount(WORD drive, BYTE* fats);

// The CD-ROM extension: how many CD-ROM drives there are and the first one (0 = A:),
// and whether a drive (0 = A:) is one.
WINAPI_EXPORT WORD DosGetCdromDriveCount(WORD* count, WORD* firstDrive);
WINAPI_EXPORT BOOL DosIsCdromDrive(WORD drive);

// The local date and time of the platform's wall clock; dayOfWeek 0 = Sunday.
WINAPI_EXPORT void DosGetDate(WORD* year, BYTE* month, BYTE* day, BYTE* dayOfWeek);
WINAPI_EXPORT void DosGetTime(BYTE* hour, BYTE* minute, BYTE* second, BYTE* hundredths);

WINAPI_END
