// MMSYSTEM: buffered multimedia file I/O with RIFF chunks, over DOS files and
// over memory files (the "MEM " procedure on a global block, with a growth step).
#pragma once

#include "win/wintypes.h"

typedef DWORD FOURCC;
typedef char* HPSTR;
typedef LRESULT (*LPMMIOPROC)(LPSTR info, UINT message, LPARAM param1, LPARAM param2);

#define mmioFOURCC(c0, c1, c2, c3)                                            \
  ((DWORD)(BYTE)(c0) | ((DWORD)(BYTE)(c1) << 8) | ((DWORD)(BYTE)(c2) << 16) | \
   ((DWORD)(BYTE)(c3) << 24))

#define FOURCC_RIFF mmioFOURCC('R', 'I', 'F', 'F')
#define FOURCC_LIST mmioFOURCC('L', 'I', 'S', 'T')
#define FOURCC_DOS mmioFOURCC('D', 'O', 'S', ' ')
#define FOURCC_MEM mmioFOURCC('M', 'E', 'M', ' ')

// Errors.
#define MMSYSERR_NOERROR 0
#define MMIOERR_BASE 256
#define MMIOERR_FILENOTFOUND (MMIOERR_BASE + 1)
#define MMIOERR_OUTOFMEMORY (MMIOERR_BASE + 2)
#define MMIOERR_CANNOTOPEN (MMIOERR_BASE + 3)
#define MMIOERR_CANNOTCLOSE (MMIOERR_BASE + 4)
#define MMIOERR_CANNOTREAD (MMIOERR_BASE + 5)
#define MMIOERR_CANNOTWRITE (MMIOERR_BASE + 6)
#define MMIOERR_CANNOTSEEK (MMIOERR_BASE + 7)
#define MMIOERR_CANNOTEXPAND (MMIOERR_BASE + 8)
#define MMIOERR_CHUNKNOTFOUND (MMIOERR_BASE + 9)
#define MMIOERR_UNBUFFERED (MMIOERR_BASE + 10)

// Open flags.
#define MMIO_READ 0x00000000
#define MMIO_WRITE 0x00000001
#define MMIO_READWRITE 0x00000002
#define MMIO_RWMODE 0x00000003
#define MMIO_COMPAT 0x00000000
#define MMIO_EXCLUSIVE 0x00000010
#define MMIO_DENYWRITE 0x00000020
#define MMIO_DENYREAD 0x00000030
#define MMIO_DENYNONE 0x00000040
#define MMIO_SHAREMODE 0x00000070
#define MMIO_CREATE 0x00001000
#define MMIO_PARSE 0x00000100
#define MMIO_DELETE 0x00000200
#define MMIO_EXIST 0x00004000
#define MMIO_ALLOCBUF 0x00010000
#define MMIO_GETTEMP 0x00020000
#define MMIO_DIRTY 0x10000000

// Other call flags.
#define MMIO_FHOPEN 0x0010     // mmioClose: keep the DOS handle open
#define MMIO_EMPTYBUF 0x0010   // mmioFlush: also empty the buffer
#define MMIO_TOUPPER 0x0010    // mmioStringToFOURCC
#define MMIO_FINDCHUNK 0x0010  // mmioDescend
#define MMIO_FINDRIFF 0x0020
#define MMIO_FINDLIST 0x0040
#define MMIO_CREATERIFF 0x0020  // mmioCreateChunk
#define MMIO_CREATELIST 0x0040

#define MMIO_DEFAULTBUFFER 8192

#ifndef SEEK_SET
#define SEEK_SET 0
#define SEEK_CUR 1
#define SEEK_END 2
#endif

// The file's state, in the Windows field order. The buffer fields are what
// direct buffer access works with: pchNext is the next byte to read or write,
// pchEndRead the end of the valid bytes, pchEndWrite the end of the buffer, and
// lBufOffset the file offset of pchBuffer.
typedef struct _MMIOINFO {
  DWORD dwFlags;
  FOURCC fccIOProc;
  LPMMIOPROC pIOProc;
  UINT wErrorRet;
  UINT wReserved;
  LONG cchBuffer;
  HPSTR pchBuffer;
  HPSTR pchNext;
  HPSTR pchEndRead;
  HPSTR pchEndWrite;
  LONG lBufOffset;
  LONG lDiskOffset;
  // "MEM ": adwInfo[0] is the growth step (0: the file cannot grow). DOS files
  // opened from a handle: adwInfo[0] is the handle.
  DWORD adwInfo[3];
  DWORD dwReserved1;
  DWORD dwReserved2;
  HMMIO hmmio;
} MMIOINFO, *LPMMIOINFO;
typedef const MMIOINFO* LPCMMIOINFO;

typedef struct _MMCKINFO {
  FOURCC ckid;
  DWORD cksize;
  FOURCC fccType;
  DWORD dwDataOffset;
  DWORD dwFlags;
} MMCKINFO, *LPMMCKINFO;
typedef const MMCKINFO* LPCMMCKINFO;
static_assert(sizeof(MMCKINFO) == 20, "MMCKINFO keeps its Win16 size");

WINAPI_BEGIN

WINAPI_EXPORT FOURCC mmioStringToFOURCC(LPCSTR text, UINT flags);
// 0 on failure; the reason is in info->wErrorRet when info is given.
WINAPI_EXPORT HMMIO mmioOpen(LPSTR fileName, LPMMIOINFO info, DWORD flags);
WINAPI_EXPORT UINT mmioClose(HMMIO file, UINT flags);
// The bytes read or written (fewer at the end of the file), -1 on error.
WINAPI_EXPORT LONG mmioRead(HMMIO file, HPSTR buffer, LONG count);
WINAPI_EXPORT LONG mmioWrite(HMMIO file, const char* buffer, LONG count);
// The new position, -1 on error.
WINAPI_EXPORT LONG mmioSeek(HMMIO file, LONG offset, int origin);
WINAPI_EXPORT UINT mmioGetInfo(HMMIO file, LPMMIOINFO info, UINT flags);
WINAPI_EXPORT UINT mmioSetInfo(HMMIO file, LPCMMIOINFO info, UINT flags);
// flags MMIO_READ refills the buffer from the file, MMIO_WRITE writes it out (a
// memory file grows by its step instead).
WINAPI_EXPORT UINT mmioAdvance(HMMIO file, LPMMIOINFO info, UINT flags);
WINAPI_EXPORT UINT mmioFlush(HMMIO file, UINT flags);
WINAPI_EXPORT UINT mmioDescend(HMMIO file, LPMMCKINFO chunk, LPCMMCKINFO parent, UINT flags);
WINAPI_EXPORT UINT mmioAscend(HMMIO file, LPMMCKINFO chunk, UINT flags);
WINAPI_EXPORT UINT mmioCreateChunk(HMMIO file, LPMMCKINFO chunk, UINT flags);

WINAPI_END
