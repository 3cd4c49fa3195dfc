/*
 * Keeps the engine-wide state and serves the engine's memory from one pool. The pool is made by
 * whichever allocation or start-up call comes first, and sizes are computed in 64 bits before they
 * are narrowed for the pool. Start-up adds the shared buffers and the breaker tables, and
 * shut-down takes them away again while the pool stays. The byte moves and the hyphenation call
 * work beside this and allocate nothing themselves.
 */
#include "textengine/enginepool.h"

#include <algorithm>
#include <cstring>

#include "textengine/framerecords.h"
#include "textengine/hyphenation.h"
#include "textengine/upcalls.h"
#include "win/windows.h"

namespace textengine {

namespace {

// Borrowed: it is stored and handed back here, never freed, so whoever sets it has to clear it
// before the session goes away.
CHyphenationSession* g_hyphenationSession = nullptr;

// Huge moves: a move of 65535 bytes or more goes in pieces of at most 65534 bytes (an even
// length that fits a 16-bit count), and the number of pieces is what the move answers.
constexpr uint32_t kHugeChunk = 65534;
// 65534 bytes still move at once and answer 1; 65535 bytes go as 65534 + 1 and answer 2.
constexpr uint32_t kHugeThreshold = 65535;

// A pool that could not be made leaves the field null, so the next call tries again.
MEM_POOL Pool() {
  TextEngineState& e = TextEngine();
  if (!e.pool) e.pool = MemPoolInit(MEM_POOL_DEFAULT);
  return e.pool;
}

}  // namespace

TextEngineState& TextEngine() {
  static TextEngineState state;
  return state;
}

void SetHyphenationSession(CHyphenationSession* session) {
  g_hyphenationSession = session;
}

CHyphenationSession* GetHyphenationSession() {
  return g_hyphenationSession;
}

// 1 without touching strengths when hyphenation is off, so callers cannot take a 1 as proof that
// strengths was filled. Missing arguments, an empty word and a word that is too long answer 0.
int16_t HyphenateLetters(CHyphenationSession* session, bool hyphenationOn, const uint16_t* letters,
                         uint16_t* strengths) {
  if (!hyphenationOn) return 1;
  if (!session || !letters || !strengths) return 0;
  char word[kMaxHyphenatedLetters + 1];
  uint16_t n = 0;
  while (letters[n] != 0) {
    // Tested before the store, so the last slot of word stays free for the closing 0.
    if (n == kMaxHyphenatedLetters) return 0;
    // A letter whose low byte is 0 would end the word early; it cannot be hyphenated.
    const char c = char(letters[n] & 0xFF);
    if (c == 0) return 0;
    word[n++] = c;
  }
  word[n] = 0;
  if (n == 0) return 0;
  return session->HyphenateWord(word, strengths);
}

// Each part has its own test, so a call after a partial failure makes just what is still missing,
// and a call after success changes nothing.
bool InitTextEngine() {
  TextEngineState& e = TextEngine();
  if (!Pool()) return false;
  if (!e.breakerReady) {
    if (!GetTextEngineUpcalls().breakerTables(true)) return false;
    e.breakerReady = true;
  }
  if (!e.snapshotBuffer) {
    void* buffer = AllocEngineArrayCleared(kSnapshotCapacity, sizeof(TextLine));
    if (!buffer) return false;
    e.snapshotBuffer = static_cast<TextLine*>(buffer);
    e.snapshotCapacity = kSnapshotCapacity;
    e.snapshotInBuffer = 0;
    e.snapshot = nullptr;
    e.snapshotCount = 0;
  }
  if (!e.fitScratch) {
    void* scratch = AllocEngineArrayCleared(kFitScratchEntries, kFitScratchEntrySize);
    if (!scratch) return false;
    e.fitScratch = static_cast<uint8_t*>(scratch);
    e.fitScratchWork = e.fitScratch;
  }
  return true;
}

void ShutdownTextEngine() {
  TextEngineState& e = TextEngine();
  // A snapshot inside snapshotBuffer is no block of its own; freeing it here as well would free
  // that buffer twice.
  if (e.snapshot && !e.snapshotInBuffer) FreeEngineBlock(e.snapshot);
  e.snapshot = nullptr;
  e.snapshotCount = 0;
  e.snapshotInBuffer = 0;
  FreeEngineBlock(e.snapshotBuffer);
  e.snapshotBuffer = nullptr;
  e.snapshotCapacity = 0;
  if (e.breakerReady) GetTextEngineUpcalls().breakerTables(false);
  e.breakerReady = false;
  FreeEngineBlock(e.fitScratch);
  e.fitScratch = nullptr;
  e.fitScratchWork = nullptr;
}

void* AllocEngineArray(uint16_t count, uint16_t elementSize) {
  return AllocEngineBytes(uint32_t(count) * elementSize);
}

void* AllocEngineArrayCleared(uint32_t count, uint32_t elementSize) {
  // 70000 entries of 70000 bytes need 4900000000 bytes and are refused; in 32 bits the product
  // would wrap to 605032704 and give a block that is far too small.
  const uint64_t bytes = uint64_t(count) * elementSize;
  if (bytes > 0xFFFFFFFFu) return nullptr;
  MEM_POOL pool = Pool();
  if (!pool) return nullptr;
  return MemAllocPtr(pool, DWORD(bytes), MEM_ZEROINIT);
}

void* AllocEngineBytes(uint32_t size) {
  MEM_POOL pool = Pool();
  if (!pool) return nullptr;
  return MemAllocPtr(pool, size, 0);
}

void* AllocEngineBlock(uint16_t size) {
  void* block = AllocEngineArrayCleared(size, 1);
  if (!block) DebugBreak();
  return block;
}

int16_t GrowEngineBuffer(void** block, uint32_t n) {
  if (!block) return -3;
  if (!*block) {
    void* fresh = AllocEngineBytes(n);
    if (!fresh) return -3;
    *block = fresh;
    return 0;
  }
  // The old size comes from the pool, so callers pass the growth and not the new total. The added
  // bytes are not cleared.
  const DWORD size = MemSizePtr(*block);
  if (size == DWORD(-1)) return -3;
  const uint64_t grown = uint64_t(size) + n;
  if (grown > 0xFFFFFFFFu) return -3;
  void* moved = MemReAllocPtr(*block, DWORD(grown), 0);
  if (!moved) return -3;
  *block = moved;
  return 0;
}

int16_t GrowEngineArray(void** block, uint32_t count, uint16_t elementSize) {
  const uint64_t bytes = uint64_t(count) * elementSize;
  if (bytes > 0xFFFFFFFFu) return -3;
  return GrowEngineBuffer(block, uint32_t(bytes));
}

int16_t FreeEngineBlock(void* block) {
  if (!block) return 0;
  return MemFreePtr(block) ? 0 : -3;
}

uint32_t EngineBlockSize(const void* block) {
  if (!block) return 0;
  const DWORD size = MemSizePtr(const_cast<void*>(block));
  return size == DWORD(-1) ? 0 : size;
}

uint32_t EngineBlockCount() {
  // Reads the field directly, so that counting does not create a pool.
  return TextEngine().pool ? MemPoolCount(TextEngine().pool) : 0;
}

void FillEngineBytes(void* destination, uint8_t value, uint32_t count) {
  if (destination && count) std::memset(destination, value, count);
}

uint32_t MoveHugeBytes(void* destination, const void* source, uint32_t count) {
  if (!destination || !source || count == 0) return 0;
  if (count < kHugeThreshold) {
    std::memmove(destination, source, count);
    return 1;
  }
  auto* d = static_cast<uint8_t*>(destination);
  const auto* s = static_cast<const uint8_t*>(source);
  uint32_t pieces = 0;
  // Forward copying is right when the destination starts below the source or past its end. Moving
  // 100000 bytes up by 10 has to start at the top: the upper 65534 bytes go first, then the lower
  // 34466. The other order would overwrite source bytes not yet read.
  if (d < s || d >= s + count) {
    for (uint32_t left = count; left > 0;) {
      const uint32_t n = std::min(left, kHugeChunk);
      std::memmove(d, s, n);
      d += n;
      s += n;
      left -= n;
      ++pieces;
    }
  } else {
    d += count;
    s += count;
    for (uint32_t left = count; left > 0;) {
      const uint32_t n = std::min(left, kHugeChunk);
      d -= n;
      s -= n;
      std::memmove(d, s, n);
      left -= n;
      ++pieces;
    }
  }
  return pieces;
}

}  // namespace textengine
