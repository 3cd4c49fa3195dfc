// Buffered multimedia file I/O and RIFF chunks.
//
// The file's buffer state lives in its MMIOINFO, as Windows exposes it: the
// buffer holds the file bytes from lBufOffset on, valid up to pchEndRead, and the
// position is lBufOffset + (pchNext - pchBuffer). A buffer always starts at a
// place from which its bytes are valid, so writing it back never puts stale
// bytes on disk. A memory file is all buffer: its bytes are the whole block, and
// writing past its end grows the block by the growth step.
//
// Chunk sizes come from the file and are never trusted: a chunk that does not fit
// in its parent or in the file is not entered.
#include <algorithm>
#include <cstring>
#include <memory>
#include <new>

#include "platform/core/handles.h"
#include "platform/platform.h"
#include "win/kernel.h"
#include "win/mmsystem.h"

namespace {

struct MmioFile {
  MMIOINFO info{};
  bool memory = false;
  bool readable = true, writable = false;
  HFILE dos = HFILE_ERROR;
  bool keepDosHandle = false;         // opened from a handle the caller owns
  std::unique_ptr<char[]> ownBuffer;  // MMIO_ALLOCBUF on a DOS file
  HGLOBAL ownBlock = 0;               // a memory file whose block mmio made
  LONG pos = 0;                       // position of an unbuffered file
};

platform::HandleTable<MmioFile>& Files() {
  static platform::HandleTable<MmioFile> table;
  return table;
}

MmioFile* Get(HMMIO h) {
  return Files().Get(h);
}

bool Dirty(const MmioFile& f) {
  return (f.info.dwFlags & MMIO_DIRTY) != 0;
}
bool Buffered(const MmioFile& f) {
  return f.info.pchBuffer != nullptr;
}

LONG Position(const MmioFile& f) {
  if (!Buffered(f)) return f.pos;
  return f.info.lBufOffset + LONG(f.info.pchNext - f.info.pchBuffer);
}

// Disk access of a DOS file at an offset.
LONG DiskRead(MmioFile& f, LONG offset, char* dst, LONG n) {
  if (_llseek(f.dos, offset, 0) != offset) return -1;
  LONG got = _hread(f.dos, dst, n);
  if (got < 0) return -1;
  f.info.lDiskOffset = offset + got;
  return got;
}

LONG DiskWrite(MmioFile& f, LONG offset, const char* src, LONG n) {
  if (_llseek(f.dos, offset, 0) != offset) return -1;
  LONG put = _hwrite(f.dos, src, n);
  if (put < 0) return -1;
  f.info.lDiskOffset = offset + put;
  return put;
}

LONG DiskSize(MmioFile& f) {
  LONG size = _llseek(f.dos, 0, 2);
  if (size >= 0) f.info.lDiskOffset = size;
  return size;
}

// Writes the dirty bytes of a DOS file's buffer.
UINT FlushBuffer(MmioFile& f) {
  if (f.memory || !Buffered(f) || !Dirty(f)) return 0;
  LONG n = LONG(f.info.pchEndRead - f.info.pchBuffer);
  if (n > 0 && DiskWrite(f, f.info.lBufOffset, f.info.pchBuffer, n) != n)
    return MMIOERR_CANNOTWRITE;
  f.info.dwFlags &= ~DWORD(MMIO_DIRTY);
  return 0;
}

// An empty buffer at a file offset (the dirty bytes must be written first).
void ResetBuffer(MmioFile& f, LONG offset) {
  f.info.lBufOffset = offset;
  f.info.pchNext = f.info.pchEndRead = f.info.pchBuffer;
}

// Fills a DOS file's buffer from the current position.
UINT FillBuffer(MmioFile& f) {
  if (UINT err = FlushBuffer(f)) return err;
  LONG offset = Position(f);
  ResetBuffer(f, offset);
  LONG got = DiskRead(f, offset, f.info.pchBuffer, f.info.cchBuffer);
  if (got < 0) return MMIOERR_CANNOTREAD;
  f.info.pchEndRead = f.info.pchBuffer + got;
  return 0;
}

// The file's length, including bytes still waiting in the buffer.
LONG Extent(MmioFile& f) {
  if (f.memory) return f.info.cchBuffer;
  LONG size = DiskSize(f);
  if (size < 0) return -1;
  if (Buffered(f))
    size = std::max(size, f.info.lBufOffset + LONG(f.info.pchEndRead - f.info.pchBuffer));
  return size;
}

// Grows a memory file so that `more` bytes fit behind its end, in whole steps.
UINT Expand(MmioFile& f, LONG more) {
  DWORD step = f.info.adwInfo[0];
  if (step == 0 || more <= 0) return MMIOERR_CANNOTEXPAND;
  uint64_t grow = (uint64_t(more) + step - 1) / step * step;
  uint64_t newSize = uint64_t(f.info.cchBuffer) + grow;
  if (newSize > 0x7FFFFFFF) return MMIOERR_CANNOTEXPAND;
  // The buffer must be a whole global block for the block to be resized.
  HGLOBAL h = LOWORD(GlobalHandle(f.info.pchBuffer));
  if (!h || GlobalLock(h) != f.info.pchBuffer) {
    if (h) GlobalUnlock(h);
    return MMIOERR_CANNOTEXPAND;
  }
  GlobalUnlock(h);
  LONG next = LONG(f.info.pchNext - f.info.pchBuffer);
  HGLOBAL grown = GlobalReAlloc(h, DWORD(newSize), GMEM_MOVEABLE | GMEM_ZEROINIT);
  if (!grown) return MMIOERR_CANNOTEXPAND;
  // The caller's lock carries over to the resized block; only its address moves.
  char* p = static_cast<char*>(GlobalLock(grown));
  GlobalUnlock(grown);
  if (!p) return MMIOERR_CANNOTEXPAND;
  f.info.pchBuffer = p;
  f.info.cchBuffer = LONG(newSize);
  f.info.pchNext = p + next;
  f.info.pchEndRead = f.info.pchEndWrite = p + newSize;
  return 0;
}

LONG ReadBytes(MmioFile& f, char* dst, LONG n) {
  if (n < 0 || !f.readable) return -1;
  if (n == 0) return 0;
  if (!Buffered(f)) {
    LONG got = DiskRead(f, f.pos, dst, n);
    if (got > 0) f.pos += got;
    return got;
  }
  LONG total = 0;
  while (n > 0) {
    LONG avail = LONG(f.info.pchEndRead - f.info.pchNext);
    if (avail > 0) {
      LONG c = std::min(avail, n);
      std::memcpy(dst + total, f.info.pchNext, size_t(c));
      f.info.pchNext += c;
      total += c;
      n -= c;
      continue;
    }
    if (f.memory) break;
    if (FillBuffer(f) != 0) return total ? total : -1;
    if (f.info.pchEndRead == f.info.pchBuffer) break;  // end of the file
  }
  return total;
}

LONG WriteBytes(MmioFile& f, const char* src, LONG n) {
  if (n < 0 || !f.writable) return -1;
  if (n == 0) return 0;
  if (!Buffered(f)) {
    LONG put = DiskWrite(f, f.pos, src, n);
    if (put > 0) f.pos += put;
    return put == n ? put : -1;
  }
  LONG total = 0;
  while (n > 0) {
    LONG room = LONG(f.info.pchEndWrite - f.info.pchNext);
    if (room > 0) {
      LONG c = std::min(room, n);
      std::memcpy(f.info.pchNext, src + total, size_t(c));
      f.info.pchNext += c;
      if (f.info.pchNext > f.info.pchEndRead) f.info.pchEndRead = f.info.pchNext;
      f.info.dwFlags |= MMIO_DIRTY;
      total += c;
      n -= c;
      continue;
    }
    if (f.memory) {
      if (Expand(f, n) != 0) return total ? total : -1;
    } else {
      if (FlushBuffer(f) != 0) return -1;
      ResetBuffer(f, Position(f));
    }
  }
  return total;
}

LONG SeekTo(MmioFile& f, LONG offset, int origin) {
  int64_t base;
  switch (origin) {
    case SEEK_SET:
      base = 0;
      break;
    case SEEK_CUR:
      base = Position(f);
      break;
    case SEEK_END: {
      LONG extent = Extent(f);
      if (extent < 0) return -1;
      base = extent;
      break;
    }
    default:
      return -1;
  }
  int64_t target = base + offset;
  if (target < 0 || target > 0x7FFFFFFF) return -1;
  LONG t = LONG(target);
  if (f.memory) {
    if (t > f.info.cchBuffer) return -1;
    f.info.pchNext = f.info.pchBuffer + t;
    return t;
  }
  if (!Buffered(f)) {
    f.pos = t;
    return t;
  }
  LONG valid = LONG(f.info.pchEndRead - f.info.pchBuffer);
  if (t >= f.info.lBufOffset && t <= f.info.lBufOffset + valid) {
    f.info.pchNext = f.info.pchBuffer + (t - f.info.lBufOffset);
    return t;
  }
  if (FlushBuffer(f) != 0) return -1;
  ResetBuffer(f, t);
  return t;
}

bool ReadDword(MmioFile& f, DWORD& v) {
  uint8_t b[4];
  if (ReadBytes(f, reinterpret_cast<char*>(b), 4) != 4) return false;
  v = DWORD(b[0]) | DWORD(b[1]) << 8 | DWORD(b[2]) << 16 | DWORD(b[3]) << 24;
  return true;
}

bool WriteDword(MmioFile& f, DWORD v) {
  char b[4] = {char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  return WriteBytes(f, b, 4) == 4;
}

UINT OpenError(MMIOINFO* info, UINT err) {
  if (info) info->wErrorRet = err;
  return 0;
}

}  // namespace

FOURCC mmioStringToFOURCC(LPCSTR text, UINT flags) {
  uint8_t c[4] = {' ', ' ', ' ', ' '};
  for (int i = 0; text && i < 4 && text[i]; ++i) {
    c[i] = uint8_t(text[i]);
    if (flags & MMIO_TOUPPER) c[i] = platform::AnsiUpperChar(c[i]);
  }
  return mmioFOURCC(c[0], c[1], c[2], c[3]);
}

HMMIO mmioOpen(LPSTR fileName, LPMMIOINFO info, DWORD flags) {
  if (info) info->wErrorRet = 0;
  // Only the two built-in procedures exist; parsing, deleting and probing names
  // are not offered through mmio.
  if ((info && info->pIOProc) || (flags & (MMIO_PARSE | MMIO_DELETE | MMIO_EXIST | MMIO_GETTEMP)))
    return HMMIO(OpenError(info, MMIOERR_CANNOTOPEN));
  auto f = std::make_unique<MmioFile>();
  DWORD mode = flags & MMIO_RWMODE;
  if (mode == 3) return HMMIO(OpenError(info, MMIOERR_CANNOTOPEN));
  f->readable = mode != MMIO_WRITE;
  f->writable = mode != MMIO_READ;
  f->info.dwFlags = flags & ~DWORD(MMIO_DIRTY);
  bool memory = info && info->fccIOProc == FOURCC_MEM;
  if (memory) {
    f->memory = true;
    f->info.fccIOProc = FOURCC_MEM;
    f->info.adwInfo[0] = info->adwInfo[0];
    LONG size = info->cchBuffer;
    char* buffer = info->pchBuffer;
    if (size < 0) return HMMIO(OpenError(info, MMIOERR_CANNOTOPEN));
    if (!buffer) {
      // mmio makes the block, so that the file can grow like a caller's.
      if (size == 0) size = LONG(info->adwInfo[0]);
      if (size <= 0) return HMMIO(OpenError(info, MMIOERR_OUTOFMEMORY));
      f->ownBlock = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, DWORD(size));
      buffer = f->ownBlock ? static_cast<char*>(GlobalLock(f->ownBlock)) : nullptr;
      if (!buffer) {
        if (f->ownBlock) GlobalFree(f->ownBlock);
        return HMMIO(OpenError(info, MMIOERR_OUTOFMEMORY));
      }
    }
    f->info.pchBuffer = f->info.pchNext = buffer;
    f->info.cchBuffer = size;
    f->info.pchEndRead = f->info.pchEndWrite = buffer + size;
  } else {
    f->info.fccIOProc = FOURCC_DOS;
    if (!fileName && info && info->adwInfo[0]) {
      f->dos = HFILE(info->adwInfo[0]);
      f->keepDosHandle = true;
      f->info.adwInfo[0] = info->adwInfo[0];
    } else {
      if (!fileName) return HMMIO(OpenError(info, MMIOERR_FILENOTFOUND));
      OFSTRUCT of{};
      UINT style = UINT(mode) | UINT(flags & MMIO_SHAREMODE);
      if (flags & MMIO_CREATE) style |= OF_CREATE;
      f->dos = OpenFile(fileName, &of, style);
      if (f->dos == HFILE_ERROR) {
        bool missing = of.nErrCode == platform::DOSERR_FILE_NOT_FOUND ||
                       of.nErrCode == platform::DOSERR_PATH_NOT_FOUND;
        return HMMIO(OpenError(info, missing ? MMIOERR_FILENOTFOUND : MMIOERR_CANNOTOPEN));
      }
      f->info.adwInfo[0] = DWORD(uint16_t(f->dos));
    }
    LONG size = 0;
    char* buffer = info ? info->pchBuffer : nullptr;
    if (info && info->cchBuffer > 0) size = info->cchBuffer;
    if (buffer && size == 0) buffer = nullptr;
    if (!buffer && (flags & MMIO_ALLOCBUF)) {
      if (size == 0) size = MMIO_DEFAULTBUFFER;
      f->ownBuffer.reset(new (std::nothrow) char[size_t(size)]);
      if (!f->ownBuffer) {
        if (!f->keepDosHandle) _lclose(f->dos);
        return HMMIO(OpenError(info, MMIOERR_OUTOFMEMORY));
      }
      buffer = f->ownBuffer.get();
    }
    if (buffer) {
      f->info.pchBuffer = f->info.pchNext = f->info.pchEndRead = buffer;
      f->info.cchBuffer = size;
      f->info.pchEndWrite = buffer + size;
    }
  }
  MmioFile* raw = f.get();
  HMMIO h = Files().Add(std::move(f));
  if (!h) {
    if (raw->ownBlock) {
      GlobalUnlock(raw->ownBlock);
      GlobalFree(raw->ownBlock);
    }
    if (!raw->memory && !raw->keepDosHandle) _lclose(raw->dos);
    return HMMIO(OpenError(info, MMIOERR_OUTOFMEMORY));
  }
  Get(h)->info.hmmio = h;
  return h;
}

UINT mmioClose(HMMIO h, UINT flags) {
  MmioFile* f = Get(h);
  if (!f) return MMIOERR_CANNOTCLOSE;
  UINT err = FlushBuffer(*f);
  if (f->memory) {
    if (f->ownBlock) {
      GlobalUnlock(f->ownBlock);
      GlobalFree(f->ownBlock);
    }
  } else if (!f->keepDosHandle || !(flags & MMIO_FHOPEN)) {
    if (_lclose(f->dos) == HFILE_ERROR && !err) err = MMIOERR_CANNOTCLOSE;
  }
  Files().Remove(h);
  return err;
}

LONG mmioRead(HMMIO h, HPSTR buffer, LONG count) {
  MmioFile* f = Get(h);
  if (!f || (!buffer && count)) return -1;
  return ReadBytes(*f, buffer, count);
}

LONG mmioWrite(HMMIO h, const char* buffer, LONG count) {
  MmioFile* f = Get(h);
  if (!f || (!buffer && count)) return -1;
  return WriteBytes(*f, buffer, count);
}

LONG mmioSeek(HMMIO h, LONG offset, int origin) {
  MmioFile* f = Get(h);
  return f ? SeekTo(*f, offset, origin) : -1;
}

UINT mmioGetInfo(HMMIO h, LPMMIOINFO info, UINT) {
  MmioFile* f = Get(h);
  if (!f || !info) return MMIOERR_CANNOTREAD;
  *info = f->info;
  return 0;
}

UINT mmioSetInfo(HMMIO h, LPCMMIOINFO info, UINT) {
  MmioFile* f = Get(h);
  if (!f || !info) return MMIOERR_CANNOTWRITE;
  if (!Buffered(*f)) return MMIOERR_UNBUFFERED;
  // Only the position and the dirty mark are taken over: the buffer is mmio's.
  if (info->pchNext < f->info.pchBuffer || info->pchNext > f->info.pchEndWrite)
    return MMIOERR_CANNOTSEEK;
  f->info.pchNext = info->pchNext;
  if (info->dwFlags & MMIO_DIRTY) {
    f->info.dwFlags |= MMIO_DIRTY;
    if (f->info.pchNext > f->info.pchEndRead) f->info.pchEndRead = f->info.pchNext;
  }
  return 0;
}

UINT mmioAdvance(HMMIO h, LPMMIOINFO info, UINT flags) {
  MmioFile* f = Get(h);
  if (!f) return MMIOERR_CANNOTREAD;
  if (!Buffered(*f)) return MMIOERR_UNBUFFERED;
  if (info) {
    if (UINT err = mmioSetInfo(h, info, 0)) return err;
  }
  UINT err = 0;
  if (f->memory) {
    // Reading has nothing to fetch; writing at the end grows the block.
    if (flags == MMIO_WRITE && f->info.pchNext == f->info.pchEndWrite)
      err = Expand(*f, LONG(f->info.adwInfo[0]));
  } else if (flags == MMIO_WRITE) {
    if (!f->writable) return MMIOERR_CANNOTWRITE;
    err = FlushBuffer(*f);
    if (!err) ResetBuffer(*f, Position(*f));
  } else {
    if (!f->readable) return MMIOERR_CANNOTREAD;
    err = FillBuffer(*f);
  }
  if (info) *info = f->info;
  return err;
}

UINT mmioFlush(HMMIO h, UINT flags) {
  MmioFile* f = Get(h);
  if (!f) return MMIOERR_CANNOTWRITE;
  if (UINT err = FlushBuffer(*f)) return err;
  if ((flags & MMIO_EMPTYBUF) && !f->memory && Buffered(*f)) ResetBuffer(*f, Position(*f));
  return 0;
}

UINT mmioDescend(HMMIO h, LPMMCKINFO ck, LPCMMCKINFO parent, UINT flags) {
  MmioFile* f = Get(h);
  if (!f || !ck) return MMIOERR_CHUNKNOTFOUND;
  LONG extent = Extent(*f);
  if (extent < 0) return MMIOERR_CANNOTSEEK;
  int64_t limit = extent;
  if (parent) limit = std::min<int64_t>(limit, int64_t(parent->dwDataOffset) + parent->cksize);
  FOURCC wantId = ck->ckid, wantType = ck->fccType;
  auto notFound = [&] {
    if (Position(*f) < limit) SeekTo(*f, LONG(limit), SEEK_SET);
    return UINT(MMIOERR_CHUNKNOTFOUND);
  };
  for (;;) {
    int64_t start = Position(*f);
    if (start + 8 > limit) return notFound();
    DWORD id, size, type = 0;
    if (!ReadDword(*f, id) || !ReadDword(*f, size)) return notFound();
    int64_t dataOffset = start + 8;
    int64_t dataEnd = dataOffset + size;
    // A size that runs past the parent or the file is not believed.
    if (dataEnd > limit) return notFound();
    bool isList = id == FOURCC_RIFF || id == FOURCC_LIST;
    if (isList && (size < 4 || !ReadDword(*f, type))) return notFound();
    bool match;
    if (flags & MMIO_FINDRIFF)
      match = id == FOURCC_RIFF && type == wantType;
    else if (flags & MMIO_FINDLIST)
      match = id == FOURCC_LIST && type == wantType;
    else if (flags & MMIO_FINDCHUNK)
      match = id == wantId;
    else
      match = true;
    if (match) {
      ck->ckid = id;
      ck->cksize = size;
      ck->fccType = isList ? type : 0;
      ck->dwDataOffset = DWORD(dataOffset);
      ck->dwFlags = 0;
      return 0;
    }
    int64_t next = std::min(dataEnd + (size & 1), limit);
    if (SeekTo(*f, LONG(next), SEEK_SET) != next) return notFound();
  }
}

UINT mmioAscend(HMMIO h, LPMMCKINFO ck, UINT) {
  MmioFile* f = Get(h);
  if (!f || !ck) return MMIOERR_CANNOTSEEK;
  if (ck->dwFlags & MMIO_DIRTY) {
    // A chunk made here: its size is what was written, padded to a word.
    LONG end = Position(*f);
    if (end < LONG(ck->dwDataOffset)) return MMIOERR_CANNOTSEEK;
    DWORD size = DWORD(end) - ck->dwDataOffset;
    if (size != ck->cksize) {
      if (SeekTo(*f, LONG(ck->dwDataOffset) - 4, SEEK_SET) < 0) return MMIOERR_CANNOTSEEK;
      if (!WriteDword(*f, size)) return MMIOERR_CANNOTWRITE;
      ck->cksize = size;
    }
    if (SeekTo(*f, end, SEEK_SET) != end) return MMIOERR_CANNOTSEEK;
    if (size & 1) {
      char pad = 0;
      if (WriteBytes(*f, &pad, 1) != 1) return MMIOERR_CANNOTWRITE;
    }
    ck->dwFlags &= ~DWORD(MMIO_DIRTY);
    return 0;
  }
  int64_t next = int64_t(ck->dwDataOffset) + ck->cksize + (ck->cksize & 1);
  if (next > 0x7FFFFFFF || SeekTo(*f, LONG(next), SEEK_SET) != next) return MMIOERR_CANNOTSEEK;
  return 0;
}

UINT mmioCreateChunk(HMMIO h, LPMMCKINFO ck, UINT flags) {
  MmioFile* f = Get(h);
  if (!f || !ck) return MMIOERR_CANNOTWRITE;
  if (flags & MMIO_CREATERIFF) ck->ckid = FOURCC_RIFF;
  if (flags & MMIO_CREATELIST) ck->ckid = FOURCC_LIST;
  bool isList = ck->ckid == FOURCC_RIFF || ck->ckid == FOURCC_LIST;
  LONG start = Position(*f);
  if (!WriteDword(*f, ck->ckid) || !WriteDword(*f, ck->cksize)) return MMIOERR_CANNOTWRITE;
  if (isList && !WriteDword(*f, ck->fccType)) return MMIOERR_CANNOTWRITE;
  ck->dwDataOffset = DWORD(start) + 8;
  ck->dwFlags = MMIO_DIRTY;
  return 0;
}
