/*
 * Stores nested chunks in a RIFF file or a global memory block through mmio, with the chunk data
 * cut into separately compressed blocks. Writes gather in the block buffer until FlushBlock codes
 * a full one; reads drain the same buffer and decode the next block when it is empty. A stack of
 * chunks records where the stream stands, and entering or leaving a chunk flushes or resets the
 * buffer, so the two must be kept in step. The raw calls go past the blocks straight to the file
 * position. A numbering of shared objects lets an object be stored once and referred to
 * afterwards.
 */
#include "stream/drawingstream.h"

#include <algorithm>
#include <cstring>

#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "foundation/filelib.h"
#include "imaging/imagestream.h"

namespace stream {
namespace {

// Every chunk made here starts with this size; mmio corrects it when the chunk is left.
constexpr DWORD kProvisionalChunkSize = 0x12345678;
// Written behind the version in the version chunk. OpenForRead fetches it with the version but
// does not look at it.
constexpr DWORD kVersionWord2 = 0x8000;
// The most decoded bytes one stored byte of a block can stand for: a run-length block of
// escape triples (3 bytes for 255) with its header comes to less than 82.
constexpr uint64_t kMaxExpansion = 85;
// A memory stream for writing starts with a block this big and grows by as much.
constexpr DWORD kMemoryStep = 4096;

using foundation::Le16;
using foundation::Le32;
using foundation::PutLe16;
using foundation::PutLe32;

}  // namespace

// Only the top four bits of the block method are kept, which is where FlushBlock looks for it. The
// handlers are looked up once here, so one registered later goes unnoticed by this stream.
CDrawingStream::CDrawingStream(uint16_t blockMethod, uint16_t flags,
                               uint32_t* readerParameterPointer, uint32_t readerParameter,
                               uint16_t version)
    : m_readerParameterPointer(readerParameterPointer),
      m_readerParameter(readerParameter),
      m_blockMethod(blockMethod & 0xF000),
      m_version(version) {
  if (flags & STREAMFLAG_MEMORY_ARG) m_flags |= STREAMFLAG_MEMORY;
  // Gives the code width a defined value before the first block; LZW blocks set it again from
  // their own method.
  SetBlockMethod(BLOCKMETHOD_LZW11, 0);
  // Image references anywhere in the stream (typed values, image fills) read and write
  // their records through the image services.
  imaging::InstallImageBodyCodec();
  m_yield = foundation::LookupTaskHandlerAs<StreamYieldHandler>(kStreamYieldKey);
  m_reportError = foundation::LookupTaskHandlerAs<StreamErrorHandler>(kStreamErrorKey);
  m_progress = foundation::LookupTaskHandlerAs<StreamProgressHandler>(kStreamProgressKey);
}

CDrawingStream::~CDrawingStream() {
  // A stream left open is closed without keeping anything, so no handle or block leaks.
  if (m_mmio) Close(0, nullptr);
  // Drops chunk entries that remain although nothing is open. The large negative depth is clamped
  // to -1, which empties the stack.
  AscendChunk(-32767, true);
}

// Allocates only what is still missing, so the buffers survive a close and serve the next open.
// After a partial failure the next call asks just for the rest.
bool CDrawingStream::AllocBuffers() {
  if (!m_coded) m_coded = foundation::TryNewArray<uint8_t>(kCodedBufferSize);
  // Room for two decoded blocks (2 x 8192 = 16384), so PeekBlock can decode a block behind waiting
  // bytes, plus the slack into which the decoder's word copies may run.
  if (!m_blockBuffer)
    m_blockBuffer = foundation::TryNewArray<uint8_t>(kCodedBufferSize + kDecodeSlack);
  if (!m_coder) m_coder = foundation::TryNew<CLzwCoder>();
  return m_coded && m_blockBuffer && m_coder;
}

// Methods other than the two LZW ones leave the width as it was, as does a nonzero keepWidth.
void CDrawingStream::SetBlockMethod(uint16_t method, int16_t keepWidth) {
  if (!keepWidth) {
    if ((method & 0xF000) == BLOCKMETHOD_LZW12) m_codeWidth = 12;
    if ((method & 0xF000) == BLOCKMETHOD_LZW11) m_codeWidth = 11;
  }
}

void CDrawingStream::SetError(uint32_t code) {
  // The high word ranks the error and only a higher rank replaces the recorded one. After a code
  // of rank 2, another of rank 2 is neither kept nor reported, so the first of equal errors
  // stands.
  if ((code >> 16) <= (m_error >> 16)) return;
  m_error = code;
  if (m_reportError) m_reportError(static_cast<uint16_t>(code >> 16), static_cast<uint16_t>(code));
}

// Opening and closing.

bool CDrawingStream::OpenFile(const char* fileName, HGLOBAL block, DWORD flags) {
  if (m_flags & STREAMFLAG_MEMORY) {
    m_lockedBlock = static_cast<uint8_t*>(GlobalLock(block));
    if (!m_lockedBlock) {
      SetError(STREAMERR_MEMORY);
      return false;
    }
    // Remembered before mmioOpen is tried. When that fails, the block is still locked and the
    // caller has to undo it.
    m_block = block;
    MMIOINFO info{};
    info.fccIOProc = FOURCC_MEM;
    info.pchBuffer = reinterpret_cast<char*>(m_lockedBlock);
    info.cchBuffer = static_cast<LONG>(GlobalSize(block));
    // The step by which mmio may enlarge a memory file. Zero keeps a block opened for reading at
    // its size.
    info.adwInfo[0] = (flags & MMIO_CREATE) ? kMemoryStep : 0;
    m_mmio = mmioOpen(nullptr, &info, flags);
  } else {
    m_mmio = mmioOpen(const_cast<char*>(fileName), nullptr, flags);
  }
  if (!m_mmio) {
    SetError(STREAMERR_IO);
    return false;
  }
  return true;
}

int16_t CDrawingStream::OpenForRead(const char* fileName, HGLOBAL block) {
  if (m_mmio || !AllocBuffers()) {
    // Opening a stream that is already open fails without an error code; only missing memory is
    // reported.
    if (!m_mmio) SetError(STREAMERR_MEMORY);
    return 0;
  }
  const bool memory = (m_flags & STREAMFLAG_MEMORY) != 0;
  // A block handed in for reading stays its owner's: only blocks the stream made for
  // writing are the stream's to free.
  m_ownsBlock = false;
  if (!OpenFile(fileName, block, memory ? MMIO_READWRITE : MMIO_ALLOCBUF | MMIO_DENYWRITE)) {
    // The caller's block is unlocked but not freed. Close could not do this, since it returns
    // early when there is no mmio handle.
    if (memory && m_lockedBlock) {
      GlobalUnlock(block);
      m_lockedBlock = nullptr;
      m_block = 0;
    }
    return 0;
  }
  Chunk form;
  form.info.fccType = kFormType;
  if (!foundation::TryAppend(m_chunks, form)) {
    SetError(STREAMERR_MEMORY);
  } else if (mmioDescend(m_mmio, &m_chunks.back().info, nullptr, MMIO_FINDRIFF) == 0) {
    // Set only after a successful descent, because AscendChunk calls mmioAscend just for entered
    // chunks.
    m_chunks.back().entered = true;
    Chunk version;
    version.info.ckid = kVersionChunk;
    // A copy, since appending to the stack may move its elements and would leave a pointer to the
    // parent dangling.
    const MMCKINFO parent = m_chunks.back().info;
    if (!foundation::TryAppend(m_chunks, version)) {
      SetError(STREAMERR_MEMORY);
    } else if (mmioDescend(m_mmio, &m_chunks.back().info, &parent, MMIO_FINDCHUNK) == 0) {
      m_chunks.back().entered = true;
      if (m_chunks.back().info.cksize >= 4) {
        uint8_t word[4];
        if (mmioRead(m_mmio, reinterpret_cast<char*>(word), 4) != 4) {
          SetError(STREAMERR_IO);
        } else {
          m_version = Le16(word);
          // The high byte is the major version: 0x0300 is refused, while 0x0201 is accepted with a
          // minor-version notice.
          if ((m_version >> 8) > 2) {
            SetError(STREAMERR_NEWER_VERSION);
          } else {
            if (m_version & 0xFF) SetError(STREAMERR_MINOR_VERSION);
            // Reached only when every step above succeeded, so the test below can use this flag to
            // detect any failure.
            m_flags |= STREAMFLAG_READING;
          }
        }
      }
    }
  }
  if (!IsReading()) {
    Close(1, nullptr);
    return 0;
  }
  // The version chunk is still the innermost entered one. A descent made now would search inside
  // it unless AscendChunk(0) leaves it first.
  return 1;
}

int16_t CDrawingStream::OpenForWrite(const char* fileName) {
  if (m_mmio || !AllocBuffers()) {
    if (!m_mmio) SetError(STREAMERR_MEMORY);
    return 0;
  }
  const bool memory = (m_flags & STREAMFLAG_MEMORY) != 0;
  bool ok = true;
  if (memory) {
    // Moveable, so that mmio can enlarge it as the stream grows. Close therefore looks the handle
    // up again.
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_SHARE, kMemoryStep);
    if (!block) {
      SetError(STREAMERR_MEMORY);
      return 0;
    }
    m_ownsBlock = true;
    if (!OpenFile(nullptr, block, MMIO_CREATE | MMIO_READWRITE)) {
      // Without an mmio handle Close would not reach the block, so it is unlocked and freed here.
      if (m_lockedBlock) GlobalUnlock(block);
      GlobalFree(block);
      m_lockedBlock = nullptr;
      m_block = 0;
      return 0;
    }
  } else {
    m_ownsBlock = false;
    if (!OpenFile(fileName, 0, MMIO_ALLOCBUF | MMIO_CREATE | MMIO_WRITE)) return 0;
  }
  Chunk form;
  form.info.fccType = kFormType;
  form.info.cksize = kProvisionalChunkSize;
  Chunk version;
  version.info.ckid = kVersionChunk;
  version.info.cksize = kProvisionalChunkSize;
  // Room for both entries is reserved first, so the pushes below cannot run out of memory between
  // two chunk creations.
  if (!foundation::TryReserve(m_chunks, 2)) {
    SetError(STREAMERR_MEMORY);
    ok = false;
  } else {
    m_chunks.push_back(form);
    if (mmioCreateChunk(m_mmio, &m_chunks.back().info, MMIO_CREATERIFF) != 0) ok = false;
    if (ok) {
      m_chunks.back().entered = true;
      m_chunks.push_back(version);
      ok = mmioCreateChunk(m_mmio, &m_chunks.back().info, 0) == 0;
    }
    if (ok) {
      m_chunks.back().entered = true;
      uint8_t word[4];
      // The version goes into the first two bytes, low byte first, where OpenForRead looks for it.
      PutLe16(word, m_version);
      PutLe16(word + 2, static_cast<uint16_t>(kVersionWord2));
      ok = mmioWrite(m_mmio, reinterpret_cast<const char*>(word), 4) == 4;
    }
    if (!ok) SetError(STREAMERR_IO);
  }
  if (ok) {
    m_flags |= STREAMFLAG_WRITING;
    // Leaves the version chunk, which lets mmio correct its size and makes the next chunk a direct
    // child of the form.
    ok = AscendChunk(0) != 0;
  }
  if (!ok) {
    Close(0, nullptr);
    // A file that could not be started is removed; a memory block has been freed by Close.
    if (!memory && fileName) foundation::DeleteFileByName(fileName);
    return 0;
  }
  return 1;
}

int16_t CDrawingStream::OpenForAppend(const char* fileName) {
  if (m_mmio || !AllocBuffers()) {
    if (!m_mmio) SetError(STREAMERR_MEMORY);
    return 0;
  }
  m_ownsBlock = false;
  // Appending works on files only; a memory stream is turned away before anything is opened.
  if ((m_flags & STREAMFLAG_MEMORY) || !OpenFile(fileName, 0, MMIO_ALLOCBUF | MMIO_READWRITE))
    return 0;
  Chunk form;
  form.info.fccType = kFormType;
  if (!foundation::TryAppend(m_chunks, form)) {
    SetError(STREAMERR_MEMORY);
  } else if (mmioDescend(m_mmio, &m_chunks.back().info, nullptr, MMIO_FINDRIFF) == 0) {
    m_chunks.back().entered = true;
    const MMCKINFO& info = m_chunks.back().info;
    // For a RIFF chunk the data offset points at the form type, which the size includes. With
    // offset 8 and size 100 the form ends at 108, where new chunks go.
    const uint32_t end = info.dwDataOffset + info.cksize;
    if (SeekRaw(end)) {
      m_flags |= STREAMFLAG_WRITING;
      return 1;
    }
    SetError(STREAMERR_IO);
  }
  Close(0, nullptr);
  return 0;
}

int16_t CDrawingStream::Close(int16_t keep, HGLOBAL* handleOut) {
  // Must come before the flags are cleared: bytes still buffered are flushed only while the stream
  // counts as writing, and leaving each chunk corrects its size.
  AscendChunk(-32767, true);
  m_flags &= static_cast<uint16_t>(~(STREAMFLAG_READING | STREAMFLAG_WRITING));
  ResetChunkData(0);
  if (!m_mmio) return 0;
  // With keep at 0 the result is 0 even when closing goes well, which is also what makes an owned
  // block be freed below.
  int16_t result = keep ? 1 : 0;
  if (mmioFlush(m_mmio, 0) != 0) {
    SetError(STREAMERR_CLOSE);
    result = 0;
  }
  MMIOINFO info{};
  bool haveInfo = false;
  if (m_block) {
    // Asked before mmioClose, after which the handle can no longer tell where the memory lies.
    haveInfo = mmioGetInfo(m_mmio, &info, 0) == 0;
    if (!haveInfo) SetError(STREAMERR_CLOSE);
  }
  if (mmioClose(m_mmio, 0) != 0) {
    SetError(STREAMERR_IO);
    result = 0;
  }
  m_mmio = 0;
  if (m_block) {
    // Growing may have moved the block: its handle is found again from where it now lies.
    HGLOBAL block = m_block;
    HGLOBAL found = haveInfo && info.pchBuffer ? HGLOBAL(LOWORD(GlobalHandle(info.pchBuffer))) : 0;
    if (haveInfo && !found) SetError(STREAMERR_CLOSE);
    if (found) {
      block = found;
    } else {
      // The old handle still serves to unlock and free the block, but the block is not handed out
      // as a result.
      result = 0;
    }
    GlobalUnlock(block);
    if (result && handleOut) {
      *handleOut = block;
    } else {
      if (handleOut) *handleOut = 0;
      // A block goes to the caller only on success and when a place for it was given. Otherwise it
      // is freed if the stream made it, and a block lent for reading is merely unlocked.
      if (m_ownsBlock) GlobalFree(block);
    }
    m_block = 0;
    m_lockedBlock = nullptr;
  }
  return result;
}

// Chunks.

void CDrawingStream::ResetChunkData(uint32_t remainder) {
  m_chunkPosition = 0;
  m_blockFill = 0;
  m_readPosition = 0;
  m_chunkRemainder = remainder;
}

// Both arguments go in and out. When reading, isList 1 searches for a list of type id; otherwise
// the next chunk is entered, whatever it is, and its kind and id are returned. The result is 2
// when no such chunk is left and 0 on other failures. When writing, a chunk or list of that id is
// created.
int16_t CDrawingStream::DescendChunk(uint32_t& isList, uint32_t& id) {
  if (IsReading()) {
    ResetChunkData(0);
    Chunk chunk;
    if (isList == 1) chunk.info.fccType = id;
    MMCKINFO parent{};
    const MMCKINFO* parentInfo = nullptr;
    // The parent is the innermost entered chunk; entries whose descent failed are passed over.
    for (auto it = m_chunks.rbegin(); it != m_chunks.rend(); ++it) {
      if (it->entered) {
        parent = it->info;
        parentInfo = &parent;
        break;
      }
    }
    if (!foundation::TryAppend(m_chunks, chunk)) {
      SetError(STREAMERR_MEMORY);
      return 0;
    }
    MMCKINFO& info = m_chunks.back().info;
    const UINT err = mmioDescend(m_mmio, &info, parentInfo, isList == 1 ? MMIO_FINDLIST : 0);
    // The entry stays on the stack, not entered, so it has to be removed with AscendChunk after a
    // failed descent too. A failed creation when writing removes its own entry.
    if (err != 0) return err == MMIOERR_CHUNKNOTFOUND ? 2 : 0;
    m_chunks.back().entered = true;
    const bool list = info.ckid == FOURCC_LIST || info.ckid == FOURCC_RIFF;
    // A list's size includes its 4-byte type, which mmio has already passed: a size of 100 leaves
    // 96. Signed 64-bit arithmetic turns a size below 4 into a negative remainder, which readers
    // take as the end.
    m_chunkRemainder = list ? int64_t{info.cksize} - 4 : int64_t{info.cksize};
    isList = info.ckid == FOURCC_LIST ? 1 : 0;
    id = isList ? info.fccType : info.ckid;
    return 1;
  }
  if (!IsWriting()) return 0;
  // Bytes still waiting belong to the enclosing chunk and must reach the file before the new
  // chunk's header.
  if (m_blockFill > 0 && !FlushBlock()) return 0;
  Chunk chunk;
  chunk.info.cksize = kProvisionalChunkSize;
  if (isList == 1)
    chunk.info.fccType = id;
  else
    chunk.info.ckid = id;
  if (!foundation::TryAppend(m_chunks, chunk)) {
    SetError(STREAMERR_MEMORY);
    return 0;
  }
  if (mmioCreateChunk(m_mmio, &m_chunks.back().info, isList == 1 ? MMIO_CREATELIST : 0) != 0) {
    m_chunks.pop_back();
    SetError(STREAMERR_IO);
    return 0;
  }
  m_chunks.back().entered = true;
  return 1;
}

// A depth of 0 or more is the level to return to; a negative one counts levels to leave. At level
// 3, both -1 and 2 leave one chunk, and anything reaching below -1 is clamped to it.
int16_t CDrawingStream::AscendChunk(int16_t depth, bool ignoreErrors) {
  const int current = Depth();
  int target = depth >= 0 ? depth : current + depth;
  if (target < -1) target = -1;
  int16_t result = 1;
  const bool reading = IsReading();
  while (Depth() > target) {
    // The last partial block must be in the file before mmioAscend, which works out the chunk's
    // size from the position.
    if (IsWriting() && m_blockFill > 0 && !FlushBlock()) result = 0;
    Chunk& chunk = m_chunks.back();
    if (chunk.entered && m_mmio) {
      const UINT err = mmioAscend(m_mmio, &chunk.info, 0);
      // Errors matter only when writing, and mmio's inability to seek is tolerated. Any other
      // error ends writing, so later writes are refused while the remaining entries are still
      // popped.
      if (err != 0 && !reading && !ignoreErrors && err != MMIOERR_CANNOTSEEK) {
        SetError(STREAMERR_IO);
        if (IsWriting())
          m_flags &= static_cast<uint16_t>(~STREAMFLAG_WRITING);
        else
          m_flags &= static_cast<uint16_t>(~STREAMFLAG_READING);
        result = 0;
      }
    }
    m_chunks.pop_back();
  }
  // The chunk now current was left part way: its data ends here for the readers.
  if (reading) ResetChunkData(0);
  return result;
}

int16_t CDrawingStream::GetChunkInfo(uint32_t& dataOffset, uint32_t& size) const {
  if (!IsReading() || m_chunks.empty() || !m_chunks.back().entered) {
    dataOffset = 0x0FFFFFFF;
    size = 0;
    return 0;
  }
  // For a list the offset points at the list type and the size includes it. The offset is one that
  // ReadRaw accepts.
  dataOffset = m_chunks.back().info.dwDataOffset;
  size = m_chunks.back().info.cksize;
  return 1;
}

// Blocks.

int32_t CDrawingStream::ReadNextBlock(uint8_t* destination, uint32_t room) {
  // The ordinary end of the chunk: -1 without an error. A block that decodes to nothing gives 0
  // instead, and reading goes on.
  if (m_chunkRemainder <= 0) return -1;
  auto bad = [this](uint32_t code) {
    SetError(code);
    // Ends the chunk for good, so a later call cannot take bytes from the middle of a damaged
    // block for a header.
    m_chunkRemainder = 0;
    return -1;
  };
  if (m_chunkRemainder < 4) return bad(STREAMERR_IO);
  uint8_t header[4];
  const LONG got = mmioRead(m_mmio, reinterpret_cast<char*>(header), 4);
  if (got != 4) {
    // Only a negative count is reported as an error; a file that ends within the header just ends
    // the data.
    if (got < 0) SetError(STREAMERR_IO);
    m_chunkRemainder = 0;
    return -1;
  }
  if (m_progress) m_progress(4);
  // The top four bits hold the method and the other 28 the stored length: 0x20000064 is a
  // run-length block of 100 bytes.
  const uint32_t word = Le32(header);
  const uint32_t method = word >> 28;
  const uint32_t n = word & 0x0FFFFFFF;
  // The header counts too: with 50 bytes left, a length of 47 needs 51 and is refused. The sum is
  // made in 64 bits.
  if (int64_t{n} + 4 > m_chunkRemainder) return bad(STREAMERR_IO);
  if (method > 3) return bad(STREAMERR_UNKNOWN_METHOD);
  const uint32_t capacity = std::min(room, kBlockSize);
  // A stored block is read straight to its destination and so is held to the decoded capacity;
  // coded ones go through the coded buffer and are held to its size.
  uint8_t* into = method == 1 ? destination : m_coded.get();
  if (n > (method == 1 ? capacity : kCodedBufferSize)) return bad(STREAMERR_IO);
  if (n > 0) {
    const LONG data = mmioRead(m_mmio, reinterpret_cast<char*>(into), static_cast<LONG>(n));
    if (data != static_cast<LONG>(n)) return bad(STREAMERR_IO);
    if (m_progress) m_progress(n);
  }
  m_chunkRemainder -= int64_t{n} + 4;
  int32_t made;
  switch (method) {
    case 1:
      return static_cast<int32_t>(n);
    case 2:
      made = RunLengthExpand(m_coded.get(), n, destination, capacity);
      break;
    default:
      // The block's own header sets the code width, so blocks of different methods can follow each
      // other in one chunk.
      SetBlockMethod(static_cast<uint16_t>(method << 12), 0);
      made = m_coder->Expand(m_coded.get(), n, m_codeWidth, destination, capacity);
      break;
  }
  if (made < 0) return bad(STREAMERR_IO);
  return made;
}

int16_t CDrawingStream::FlushBlock() {
  const uint32_t count = static_cast<uint32_t>(m_blockFill);
  if (count == 0) return 1;
  uint32_t method = m_blockMethod >> 12;
  const uint8_t* data = m_blockBuffer.get();
  uint32_t length = count;
  switch (method) {
    case 0:
    case 3: {
      SetBlockMethod(m_blockMethod, 0);
      // The limit is the uncoded size, so coding stops as soon as it saves nothing. A block of 100
      // bytes that reaches 100 coded ones is stored as method 1.
      const uint32_t coded = m_coder->Compress(m_blockBuffer.get(), count, m_codeWidth,
                                               m_coded.get(), kCodedBufferSize, count);
      if (coded < count) {
        data = m_coded.get();
        length = coded;
      } else {
        method = 1;
      }
      break;
    }
    case 2: {
      // A run-length block that would not fit the coded buffer is stored instead.
      const uint32_t coded =
          RunLengthCompress(m_blockBuffer.get(), count, m_coded.get(), kCodedBufferSize);
      if (coded) {
        data = m_coded.get();
        length = coded;
      } else {
        method = 1;
      }
      break;
    }
    case 1:
      break;
    default:
      SetError(STREAMERR_UNKNOWN_METHOD);
      return 0;
  }
  // Emptied before writing, so a failed write is not repeated when the chunk is left.
  m_blockFill = 0;
  uint8_t header[4];
  PutLe32(header, (method << 28) | length);
  if (mmioWrite(m_mmio, reinterpret_cast<const char*>(header), 4) != 4 ||
      mmioWrite(m_mmio, reinterpret_cast<const char*>(data), static_cast<LONG>(length)) !=
          static_cast<LONG>(length)) {
    SetError(STREAMERR_IO);
    return 0;
  }
  return 1;
}

// Decodes the next block of the chunk into the empty block buffer; false at the end of the
// chunk data.
int16_t CDrawingStream::Refill() {
  m_readPosition = 0;
  const int32_t made = ReadNextBlock(m_blockBuffer.get(), kCodedBufferSize);
  // A result of -1 is kept as the fill, and makes further reads fail until ResetChunkData starts
  // another chunk.
  m_blockFill = made;
  if (made < 0) {
    m_ranOut = true;
    return 0;
  }
  return 1;
}

// Bytes.

int16_t CDrawingStream::Yield() {
  if (!m_yield) return 0;
  // The handler is asked when the counter is 0, that is on one Read in 1024. Once it asks to stop,
  // m_abort makes Read, Skip and PeekBlock refuse.
  if (m_readCounter == 0 && m_yield()) {
    m_abort = 1;
    SetError(STREAMERR_ABORTED);
    return 1;
  }
  m_readCounter = static_cast<uint16_t>((m_readCounter + 1) % 1024);
  return 0;
}

// Succeeds only when all count bytes were delivered, though the buffer may be partly filled on
// failure. With 10 bytes waiting and 25 wanted, it copies 10, decodes the next block and copies
// 15.
int16_t CDrawingStream::Read(void* buffer, uint32_t count) {
  if (m_abort || !IsReading()) return 0;
  if (Yield()) return 0;
  auto* out = static_cast<uint8_t*>(buffer);
  while (count > 0) {
    if (m_blockFill < 0) {
      m_ranOut = true;
      return 0;
    }
    const uint32_t n = std::min(static_cast<uint32_t>(m_blockFill), count);
    if (n == 1) {
      *out = m_blockBuffer[m_readPosition];
    } else if (n) {
      std::memcpy(out, m_blockBuffer.get() + m_readPosition, n);
    }
    out += n;
    count -= n;
    m_readPosition += n;
    m_chunkPosition += n;
    m_blockFill -= static_cast<int32_t>(n);
    // A block is decoded only if more is wanted, so a read ending exactly at a block's end does
    // not touch what follows.
    if (count > 0 && !Refill()) return 0;
  }
  return 1;
}

int16_t CDrawingStream::Skip(uint32_t count) {
  // Recorded for any skip, even one of 0 bytes or one that fails.
  SetError(STREAMERR_SKIPPED);
  if (m_abort || !IsReading()) return 0;
  while (count > 0) {
    if (m_blockFill < 0) {
      m_ranOut = true;
      return 0;
    }
    const uint32_t n = std::min(static_cast<uint32_t>(m_blockFill), count);
    count -= n;
    m_readPosition += n;
    m_chunkPosition += n;
    m_blockFill -= static_cast<int32_t>(n);
    // Skipped blocks are decoded as well, because a header gives the stored length and not the
    // decoded one.
    if (count > 0 && !Refill()) return 0;
  }
  return 1;
}

const uint8_t* CDrawingStream::PeekBlock(uint16_t count) {
  // Fewer than count bytes wait when decoding starts below, so this limit keeps waiting bytes plus
  // one more block within the buffer's 16384.
  if (m_abort || !IsReading() || count > kBlockSize) return nullptr;
  if (m_blockFill < 0) {
    m_ranOut = true;
    return nullptr;
  }
  if (static_cast<uint32_t>(m_blockFill) >= count) return m_blockBuffer.get() + m_readPosition;
  // The waiting bytes move to the front and the next blocks are decoded behind them; what
  // waits is less than one block, so a whole block always fits behind it.
  if (m_blockFill > 0 && m_readPosition > 0)
    std::memmove(m_blockBuffer.get(), m_blockBuffer.get() + m_readPosition,
                 static_cast<size_t>(m_blockFill));
  m_readPosition = 0;
  while (static_cast<uint32_t>(m_blockFill) < count) {
    const uint32_t fill = static_cast<uint32_t>(m_blockFill);
    const int32_t made = ReadNextBlock(m_blockBuffer.get() + fill, kCodedBufferSize - fill);
    if (made < 0) {
      // The bytes already gathered stay in the buffer, so a smaller read can still take them.
      m_ranOut = true;
      return nullptr;
    }
    m_blockFill += made;
  }
  return m_blockBuffer.get();
}

// The pointer leads into the block buffer and is good only until a later call decodes or moves
// data there. PeekBlock has made sure that count bytes wait, so the fill cannot go negative.
const uint8_t* CDrawingStream::ReadBlock(uint16_t count) {
  const uint8_t* block = PeekBlock(count);
  if (!block) return nullptr;
  m_readPosition += count;
  m_chunkPosition += count;
  m_blockFill -= count;
  return block;
}

int16_t CDrawingStream::Write(const void* buffer, uint32_t count) {
  if (!IsWriting()) return 0;
  const auto* in = static_cast<const uint8_t*>(buffer);
  while (count > 0) {
    const uint32_t room = kBlockSize - static_cast<uint32_t>(m_blockFill);
    const uint32_t n = std::min(room, count);
    if (n == 1) {
      m_blockBuffer[static_cast<uint32_t>(m_blockFill)] = *in;
    } else {
      std::memcpy(m_blockBuffer.get() + m_blockFill, in, n);
    }
    m_blockFill += static_cast<int32_t>(n);
    in += n;
    count -= n;
    // A full block goes out at once, so there is room again on the next pass. With 8000 bytes
    // waiting, a write of 500 puts in 192, flushes, and leaves 308 waiting for the next write or
    // for the chunk's end.
    if (static_cast<uint32_t>(m_blockFill) == kBlockSize && !FlushBlock()) return 0;
  }
  return 1;
}

// An upper bound on what the chunk can still yield, against which a stored count can be checked
// before memory is set aside. With 100 bytes decoded and 10 stored it gives 100 + 10 x 85 = 950.
uint64_t CDrawingStream::DataLeftBound() const {
  const uint64_t decoded = m_blockFill > 0 ? static_cast<uint64_t>(m_blockFill) : 0;
  const uint64_t stored = m_chunkRemainder > 0 ? static_cast<uint64_t>(m_chunkRemainder) : 0;
  return decoded + stored * kMaxExpansion;
}

// Raw bytes.

int16_t CDrawingStream::SeekRaw(uint32_t offset) {
  // mmio offsets are signed 32-bit values, hence the limit. Only the file position moves; the
  // block buffer and the chunk remainder do not, so reading blocks afterwards needs the old
  // position back, which RawPosition can supply beforehand.
  if (!m_mmio || offset > 0x7FFFFFFF ||
      mmioSeek(m_mmio, static_cast<LONG>(offset), SEEK_SET) != static_cast<LONG>(offset)) {
    return 0;
  }
  return 1;
}

int32_t CDrawingStream::RawPosition() {
  if (!m_mmio) return -1;
  return mmioSeek(m_mmio, 0, SEEK_CUR);
}

int16_t CDrawingStream::ReadRaw(uint32_t offset, void* buffer, uint32_t count) {
  // A failed seek sets no error here, unlike a short read. On success the position stays behind
  // the bytes read.
  if (!SeekRaw(offset)) return 0;
  if (count > 0x7FFFFFFF || mmioRead(m_mmio, static_cast<char*>(buffer),
                                     static_cast<LONG>(count)) != static_cast<LONG>(count)) {
    SetError(STREAMERR_IO);
    return 0;
  }
  return 1;
}

int16_t CDrawingStream::WriteRaw(const void* buffer, uint32_t count) {
  if (!IsWriting()) return 0;
  // Buffered bytes were written earlier, so they must go out first to keep their place before the
  // raw ones.
  if (m_blockFill > 0 && !FlushBlock()) return 0;
  if (count > 0x7FFFFFFF || mmioWrite(m_mmio, static_cast<const char*>(buffer),
                                      static_cast<LONG>(count)) != static_cast<LONG>(count)) {
    SetError(STREAMERR_IO);
    return 0;
  }
  return 1;
}

// References.

int32_t CDrawingStream::StoreReference(int32_t number, foundation::CSharedObject* object,
                                       uint32_t tag) {
  // Reading side: numbers start at 1, so 0 can mean failure. Storing under a number already in use
  // replaces its tag and object.
  if (number <= 0) return 0;
  Entry* entry = nullptr;
  if (!foundation::TryAllocate([&] { entry = &m_stored[number]; })) {
    SetError(STREAMERR_MEMORY);
    return 0;
  }
  entry->tag = tag;
  entry->object.Set(object);
  return number;
}

StreamReference CDrawingStream::GetTaggedReference(int32_t number) const {
  StreamReference reference;
  // References are passed as negative numbers, so -5 looks up entry 5. Negating in 64 bits keeps
  // the lowest 32-bit value from overflowing; it is then refused by the range test.
  const int64_t index = -int64_t{number};
  if (index <= 0 || index > INT32_MAX) return reference;
  const auto it = m_stored.find(static_cast<int32_t>(index));
  if (it == m_stored.end()) return reference;
  reference.tag = it->second.tag;
  reference.object = it->second.object.Get();
  // True while the object is still being read, which happens when something inside it refers back
  // to it.
  reference.open = std::find(m_reading.begin(), m_reading.end(), index) != m_reading.end();
  return reference;
}

foundation::CSharedObject* CDrawingStream::GetReference(int32_t number) const {
  return GetTaggedReference(number).object;
}

// Writing side: a new object gets the next positive number, a known one its number negated, and 0
// means failure or a null object. Adding A, B and A again gives 1, 2 and -1.
int32_t CDrawingStream::AddReference(const foundation::CSharedObject* object, uint32_t) {
  if (!object) return 0;
  const auto it = m_written.find(object);
  if (it != m_written.end()) {
    // Only objects numbered through NumberShared are tracked here; meeting one again shows that
    // its number was needed.
    if (const auto shared = m_shared.find(object); shared != m_shared.end()) shared->second = true;
    return -it->second;
  }
  if (m_nextNumber == INT32_MAX) return 0;
  const int32_t number = m_nextNumber;
  if (!foundation::TryAllocate([&] { m_written[object] = number; })) {
    SetError(STREAMERR_MEMORY);
    return 0;
  }
  // Advanced only after the entry is stored, so a failed allocation uses up no number.
  ++m_nextNumber;
  return number;
}

// Only looks the object up: unlike AddReference it neither assigns a number nor marks the object
// as repeated.
int32_t CDrawingStream::FindReference(const foundation::CSharedObject* object) const {
  const auto it = m_written.find(object);
  return it == m_written.end() ? 0 : -it->second;
}

void CDrawingStream::DropReference(int32_t number, const foundation::CSharedObject* object) {
  const auto it = m_stored.find(number);
  // The object is compared too, so a number that has since been given to another object keeps its
  // entry.
  if (it != m_stored.end() && it->second.object.Get() == object) m_stored.erase(it);
}

void CDrawingStream::ClearReferences() {
  m_stored.clear();
  m_written.clear();
  m_nextNumber = 1;
  // Before the numbering restarts at 1, what was learned about the numbered objects is carried
  // over, so that NumberedASingleObject and RepeatedObjects also cover the part before the
  // clearing.
  for (const auto& entry : m_shared) {
    if (!entry.second) {
      m_numberedSingle = true;
    } else if (!foundation::TryAllocate([&] { m_repeated.insert(entry.first); })) {
      // Without the whole set a second pass cannot be told what to number.
      SetError(STREAMERR_MEMORY);
    }
  }
  m_shared.clear();
}

bool CDrawingStream::NumberShared(const foundation::CSharedObject& object, int32_t& number) {
  number = 0;
  // With a set from NumberOnly, that set alone decides; otherwise an object with fewer than two
  // references goes without a number. Returning true with number 0 means exactly that, not a
  // failure.
  if (m_numberOnlyKnown ? !m_numberOnly.contains(&object) : object.RefCount() < 2) return true;
  number = AddReference(&object);
  // A positive number is a first meeting, recorded as not yet repeated; AddReference changes the
  // mark on the next one.
  if (!number || (number > 0 && !foundation::TryAllocate([&] { m_shared[&object] = false; }))) {
    number = 0;
    SetError(STREAMERR_MEMORY);
    return false;
  }
  return true;
}

// True when some number was given to an object that never came up again, so a pass restricted to
// the repeated objects would number fewer.
bool CDrawingStream::NumberedASingleObject() const {
  if (m_numberedSingle) return true;
  for (const auto& [object, again] : m_shared) {
    if (!again) return true;
  }
  return false;
}

bool CDrawingStream::RepeatedObjects(ObjectSet& out) const {
  return foundation::TryAllocate([&] {
    // Joins the objects found before the last clearing with those repeated since. When memory runs
    // out, out may hold only part of them.
    out = m_repeated;
    for (const auto& [object, again] : m_shared) {
      if (again) out.insert(object);
    }
  });
}

void CDrawingStream::NumberOnly(ObjectSet objects) {
  m_numberOnly = std::move(objects);
  // A flag of its own, because an empty set is a valid answer: it means that no object gets a
  // number.
  m_numberOnlyKnown = true;
}

bool CDrawingStream::EnterObject(int32_t number) {
  // Limits how deeply objects may nest while being read. False can also mean that memory ran out,
  // and in both cases nothing was entered, so LeaveObject must not follow.
  if (m_reading.size() >= kMaxObjectNesting) return false;
  return foundation::TryAppend(m_reading, number);
}

void CDrawingStream::LeaveObject() {
  // Removes the innermost number, so calls must pair with successful EnterObject calls in reverse
  // order for the open mark of a reference to be right.
  if (!m_reading.empty()) m_reading.pop_back();
}

}  // namespace stream
