// The frame store. Sections: settings; memory blocks; frame creation (sizes, tables, row
// blocks and their carving, the cache file); the recency list and the free-buffer stack; row
// access and eviction; 1-bit rows; row copies; colour tables; accessors.
#include "imaging/framestore.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>
#include <new>

#include "imaging/rowconvert.h"
#include "win/dos.h"
#include "win/kernel.h"

namespace imaging {

namespace {

// ---- Settings ----

bool g_initialised = false;

FrameStoreSettings& Settings() {
  static FrameStoreSettings s_settings;
  // The engine's settings when nobody gave others first.
  if (!g_initialised) InitFrameStore(nullptr, 1024, 75);
  return s_settings;
}

constexpr char kCacheSignature[5] = {'C', 'A', 'C', 'H', 'E'};
constexpr uint32_t kCacheHead = sizeof kCacheSignature;
// The free room a cache file must leave on its drive.
constexpr uint64_t kCacheDriveReserve = 2u * 1024 * 1024;
// Eviction frees twelve rows at once; replacement mode 0 keeps the twelve most recent.
constexpr int32_t kEvictRows = 12;
constexpr uint32_t kPiece = 65536;
constexpr uint32_t kPieceRowBytes = kMaxFrameRowBytes;  // the bytes of rows a piece holds
// A row block spans at most this many pieces.
constexpr int32_t kMaxBlockPieces = 254;

// The longest name a directory gives: the directory, a separator, "FRM", five digits and
// ".TMP".
size_t CacheNameLength(const std::string& directory) {
  const bool separated = !directory.empty() && directory.back() == '\\';
  return directory.size() + (separated ? 0 : 1) + 3 + 5 + 4;
}

int16_t BytesPerPixelOf(int16_t type) {
  switch (type) {
    case FRAMETYPE_MONO:
      return 0;
    case FRAMETYPE_GREY:
    case FRAMETYPE_INDEXED:
      return 1;
    case FRAMETYPE_RGB:
      return 3;
    case FRAMETYPE_CMYK:
      return 4;
    default:
      return -1;
  }
}

// ---- Sizes ----

struct FrameSizes {
  uint32_t header = 0;  // the header with the scratch row and the unpacked row
  uint32_t links = 0;
  uint32_t pointers = 0;
  uint32_t positions = 0;
  uint32_t stack = 0;
  int64_t Tables() const { return int64_t(links) + pointers + positions + stack; }
};

FrameSizes SizesOf(int16_t type, int32_t bytesPerRow, int32_t height) {
  FrameSizes s;
  s.header = uint32_t(sizeof(FrameHeader)) + uint32_t(bytesPerRow) +
             (type == FRAMETYPE_MONO ? 8 * uint32_t(bytesPerRow) + 4 : 0);
  s.links = uint32_t(height + 1) * uint32_t(sizeof(FrameRowLink));
  s.pointers = uint32_t(height) * uint32_t(sizeof(uint8_t*));
  s.positions = uint32_t(height) * uint32_t(sizeof(uint32_t));
  s.stack = uint32_t(height) * uint32_t(sizeof(uint8_t*));
  return s;
}

// The rows per 64 KB piece.
int32_t PieceRows(int32_t bytesPerRow) {
  return int32_t(kPieceRowBytes) / bytesPerRow;
}

}  // namespace

bool InitFrameStore(const char* cacheDirectory, uint16_t reserveKB, uint16_t sharePercent) {
  g_initialised = true;
  FrameStoreSettings& s = Settings();
  s.reserveKB = reserveKB;
  s.sharePercent = sharePercent;
  // Cache names are numbered from the task handle with its bytes swapped.
  const uint16_t task = GetCurrentTask();
  s.nameCounter = int16_t(uint16_t((task << 8) | (task >> 8)));
  std::string directory;
  if (cacheDirectory) {
    directory = cacheDirectory;
  } else {
    char name[144] = {};
    GetTempFileName(0, "xxx", 1234, name);
    const std::string n = name;
    const size_t cut = n.find_last_of(":\\");
    if (cut != std::string::npos)
      directory = n.substr(0, cut + 1);
    else
      directory = std::string(1, char(GetTempDrive(0))) + ":\\";
  }
  // A path that does not fit the fields would name another directory once cut.
  if (directory.size() > kMaxFrameCacheDirectory ||
      (!directory.empty() && CacheNameLength(directory) > kMaxFrameCacheName)) {
    s.cacheDirectory.clear();
    return false;
  }
  s.cacheDirectory = directory;
  return true;
}

const FrameStoreSettings& GetFrameStoreSettings() {
  return Settings();
}

// ---- Memory blocks ----

void* AllocGlobalPtr(uint32_t size, uint16_t flags) {
  if (size > 0x7FFFFFF0u) return nullptr;
  const HGLOBAL block = GlobalAlloc(UINT(flags | GMEM_MOVEABLE), (size + 16) / 16 * 16);
  if (!block) return nullptr;
  void* p = GlobalLock(block);
  if (!p) GlobalFree(block);
  return p;
}

void FreeGlobalPtr(void* pointer) {
  if (!pointer) return;
  const HGLOBAL block = HGLOBAL(GlobalHandle(pointer) & 0xFFFF);
  GlobalUnlock(block);
  GlobalFree(block);
}

bool AllocSubBuffers(uint8_t** pointers, int16_t count, int32_t width, int32_t bytesPerUnit) {
  if (!pointers || width < 0 || bytesPerUnit < 0) return false;
  const int32_t n = std::max<int32_t>(count, 1);
  const int64_t each = (int64_t(width) * bytesPerUnit + 15) / 16 * 16;
  if (each * n > 0x7FFFFFF0) return false;
  auto* block = static_cast<uint8_t*>(AllocGlobalPtr(uint32_t(each * n), 0));
  if (!block) return false;
  for (int32_t i = 0; i < n; ++i) pointers[i] = block + size_t(each) * size_t(i);
  return true;
}

int32_t FrameBytesPerRowFor(int16_t type, int32_t width) {
  const int16_t bpp = BytesPerPixelOf(type);
  if (bpp < 0 || width <= 0 || width > 32767) return -1;
  const int64_t bytesPerRow =
      type == FRAMETYPE_MONO ? (int64_t(width) + 7) / 8 : int64_t(width) * bpp;
  // A longer row would leave no room in a 64 KB piece, and the field is 16 bits.
  return bytesPerRow > kMaxFrameRowBytes ? -1 : int32_t(bytesPerRow);
}

int64_t FrameMinimumNeed(int16_t type, int32_t width, int32_t height) {
  const int32_t bytesPerRow = FrameBytesPerRowFor(type, width);
  if (bytesPerRow < 0 || height <= 0 || height >= kFrameRowLimit) return -1;
  const FrameSizes s = SizesOf(type, bytesPerRow, height);
  return s.header + s.Tables() + int64_t(kFrameMinimumRows) * bytesPerRow;
}

namespace {

// ---- Row blocks ----

FrameRowBlock* BlockOf(HGLOBAL handle) {
  if (!handle) return nullptr;
  // The block stays locked from its allocation on, so its address does not change.
  auto* block = static_cast<FrameRowBlock*>(GlobalLock(handle));
  GlobalUnlock(handle);
  return block;
}

}  // namespace

int32_t AllocRowBlock(int32_t rows, int32_t minimum, int32_t bytesPerRow, FrameRowBlock** block) {
  *block = nullptr;
  if (bytesPerRow <= 0 || bytesPerRow > kMaxFrameRowBytes) return 0;
  const int32_t r = PieceRows(bytesPerRow);
  rows = std::min(rows, kMaxBlockPieces * r);
  if (minimum <= 0) minimum = r;
  if (minimum > rows) minimum = rows;
  if (rows <= 0) return 0;
  for (;;) {
    const uint32_t size =
        rows < r ? uint32_t(rows) * uint32_t(bytesPerRow) + 8
                 : uint32_t(rows / r) * kPiece + uint32_t(rows % r) * uint32_t(bytesPerRow);
    if (auto* p = static_cast<FrameRowBlock*>(AllocGlobalPtr(size, GMEM_SHARE))) {
      p->next = 0;
      p->reserved = 0;
      p->bytes = size - 8;
      *block = p;
      return rows;
    }
    if (rows == minimum) return 0;
    rows = rows - r <= minimum ? minimum : rows - r;
  }
}

namespace {

// ---- The free-buffer stack and the recency list ----

bool Push(FrameHeader& f, uint8_t* buffer) {
  if (f.stackPosition <= f.stackBase) return false;
  *--f.stackPosition = buffer;
  return true;
}

uint8_t* Pop(FrameHeader& f) {
  if (f.stackPosition >= f.stackEnd) return nullptr;
  return *f.stackPosition++;
}

uint16_t SentinelIndex(const FrameHeader& f) {
  return uint16_t(f.scalars.height);
}

bool Linked(const FrameHeader& f, uint16_t row) {
  return f.links[row].moreRecent != 0 || f.links[row].lessRecent != 0;
}

void Unlink(FrameHeader& f, uint16_t row) {
  FrameRowLink& link = f.links[row];
  f.links[link.moreRecent].lessRecent = link.lessRecent;
  f.links[link.lessRecent].moreRecent = link.moreRecent;
  link = {0, 0};
}

void LinkMostRecent(FrameHeader& f, uint16_t row) {
  const uint16_t sentinel = SentinelIndex(f);
  const uint16_t most = f.sentinel->lessRecent;
  f.links[row] = {sentinel, most};
  f.links[most].moreRecent = row;
  f.sentinel->lessRecent = row;
}

// ---- The cache file ----

bool WriteAt(FrameHeader& f, uint32_t position, const uint8_t* bytes) {
  const uint16_t n = f.scalars.bytesPerRow;
  return f.scalars.cacheFile != HFILE_ERROR &&
         _llseek(f.scalars.cacheFile, LONG(position), 0) == LONG(position) &&
         _lwrite(f.scalars.cacheFile, bytes, n) == n;
}

// A short read is checked: the file is on disk and may have been cut or damaged meanwhile.
bool ReadAt(FrameHeader& f, uint32_t position, uint8_t* bytes) {
  const uint16_t n = f.scalars.bytesPerRow;
  return f.scalars.cacheFile != HFILE_ERROR &&
         _llseek(f.scalars.cacheFile, LONG(position), 0) == LONG(position) &&
         _lread(f.scalars.cacheFile, bytes, n) == n;
}

void DeleteCacheFile(const char* name) {
  OFSTRUCT of{};
  OpenFile(name, &of, OF_DELETE);
}

uint64_t DriveFreeBytes(const std::string& directory) {
  WORD drive = 0;  // the current drive
  if (directory.size() >= 2 && directory[1] == ':' &&
      std::isalpha(static_cast<unsigned char>(directory[0]))) {
    drive = WORD(std::toupper(static_cast<unsigned char>(directory[0])) - 'A' + 1);
  }
  WORD perCluster = 0, perSector = 0, freeClusters = 0, total = 0;
  if (DosGetFreeSpace(drive, &perCluster, &perSector, &freeClusters, &total) != 0) return 0;
  return uint64_t(perCluster) * perSector * freeClusters;
}

// The file of a frame whose rows do not all fit in memory: "CACHE", room for every row, and
// one byte at the end so that the file has its full length from the start.
bool CreateCacheFile(FrameHeader& f) {
  const char* name = MakeFrameCacheName(&f);
  if (!name) return false;
  const uint32_t rows = uint32_t(f.scalars.height) * f.scalars.bytesPerRow;
  const uint64_t room = DriveFreeBytes(Settings().cacheDirectory);
  if (room < kCacheDriveReserve || room - kCacheDriveReserve < uint64_t(rows) + 6) return false;
  HFILE file = _lcreat(name, 0);
  if (file == HFILE_ERROR) return false;
  const uint8_t last = 0;
  const LONG end = LONG(kCacheHead + rows);
  const bool prepared = _llseek(file, end, 0) == end && _lwrite(file, &last, 1) == 1 &&
                        _llseek(file, 0, 0) == 0 &&
                        _lwrite(file, kCacheSignature, kCacheHead) == kCacheHead;
  _lclose(file);
  if (!prepared) {
    DeleteCacheFile(name);
    return false;
  }
  OFSTRUCT of{};
  file = OpenFile(name, &of, OF_READWRITE);
  // A frame whose file cannot be opened again would lose every row it evicts.
  if (file == HFILE_ERROR) {
    DeleteCacheFile(name);
    return false;
  }
  f.scalars.cacheFile = file;
  return true;
}

// ---- Rows ----

void FillNewRow(const FrameHeader& f, uint8_t* row) {
  // Rows never written come up zero unless a fill byte is set, never with what the buffer
  // held before.
  const uint8_t fill = f.scalars.fillByte == 1 ? 0 : uint8_t(f.scalars.fillByte);
  std::memset(row, fill, f.scalars.bytesPerRow);
}

uint8_t* Lost(FrameHeader& f) {
  MessageBeep(0);
  f.damaged = 1;
  return f.scratchRow;
}

// Row y in its packed form, in a buffer of its own, or the scratch row when it cannot be
// had.
uint8_t* FetchRow(FrameHeader& f, int32_t y, bool forWrite) {
  const uint16_t row = uint16_t(y);
  if (forWrite) f.rowPositions[row] |= kFrameRowDirty;
  if (uint8_t* buffer = f.rowPointers[row]) {
    if (f.sentinel->lessRecent != row) {
      Unlink(f, row);
      LinkMostRecent(f, row);
    }
    return buffer;
  }
  uint8_t* buffer = Pop(f);
  if (!buffer) {
    EvictFrameRows(&f, kEvictRows * int32_t(f.scalars.bytesPerRow));
    buffer = Pop(f);
  }
  if (!buffer) return Lost(f);
  const uint32_t position = f.rowPositions[row] & ~kFrameRowDirty;
  if (position && !ReadAt(f, position, buffer)) {
    // The buffer goes back, so that the row is read again next time rather than taken
    // from what the failed read left.
    Push(f, buffer);
    return Lost(f);
  }
  if (!position) FillNewRow(f, buffer);
  f.rowPointers[row] = buffer;
  LinkMostRecent(f, row);
  return buffer;
}

// A pending written 1-bit row is packed back before packed rows are read.
void PackPendingRow(FrameHeader& f) {
  if (f.unpackedIndex < 0 || !f.unpackedForWrite) return;
  f.unpackedForWrite = 0;
  uint8_t* packed = FetchRow(f, f.unpackedIndex, true);
  if (packed == f.scratchRow) return;
  ConvertFrameRow(f.unpackedRow, FRAMETYPE_GREY, nullptr, packed, FRAMETYPE_MONO, nullptr,
                  f.scalars.width);
}

void FreeFrameParts(FrameHeader* f) {
  FrameRowBlock* block = f->firstBlock;
  while (block) {
    FrameRowBlock* next = BlockOf(block->next);
    FreeGlobalPtr(block);
    block = next;
  }
  FreeGlobalPtr(f->stackBase);
  FreeGlobalPtr(f->rowPositions);
  FreeGlobalPtr(f->rowPointers);
  FreeGlobalPtr(f->links);
  FreeFrameColorTable(f->colorTable);
  f->~FrameHeader();
  FreeGlobalPtr(f);
}

// Pushes buffers carved from the blocks until the stack holds one for every row: rows
// follow each other behind a block's head, a row that would cross a 64 KB piece starts at
// the next piece, and a block ends where the next row would pass its bytes.
int32_t CarveRowBuffers(FrameHeader& f) {
  const uint32_t bytesPerRow = f.scalars.bytesPerRow;
  const int32_t height = f.scalars.height;
  int32_t carved = 0;
  for (FrameRowBlock* block = f.firstBlock; block && carved < height;
       block = BlockOf(block->next)) {
    auto* base = reinterpret_cast<uint8_t*>(block);
    const uint64_t limit = uint64_t(sizeof(FrameRowBlock)) + block->bytes;
    uint64_t offset = sizeof(FrameRowBlock);
    while (carved < height) {
      const uint64_t boundary = (offset / kPiece + 1) * kPiece;
      if (offset + bytesPerRow > boundary) {
        offset = boundary;
        continue;
      }
      if (offset + bytesPerRow > limit) break;
      if (!Push(f, base + offset)) return carved;
      ++carved;
      offset += bytesPerRow;
    }
  }
  return carved;
}

}  // namespace

FramePtr CreateFrame(int16_t type, int32_t width, int32_t height, int32_t resolution) {
  const int64_t need = FrameMinimumNeed(type, width, height);
  if (need < 0) return nullptr;
  const FrameStoreSettings& settings = Settings();
  const bool cached = !settings.cacheDirectory.empty();
  const int32_t bytesPerRow = FrameBytesPerRowFor(type, width);
  const FrameSizes sizes = SizesOf(type, bytesPerRow, height);
  int64_t available = int64_t(GetFreeSpace(0)) - int64_t(settings.reserveKB) * 1024;
  if (need > available) return nullptr;
  if (cached) available = available / 100 * settings.sharePercent;

  constexpr uint16_t kTableFlags = GMEM_SHARE | GMEM_ZEROINIT;
  void* header = AllocGlobalPtr(sizes.header, kTableFlags);
  if (!header) return nullptr;
  FramePtr frame(new (header) FrameHeader());
  FrameHeader& f = *frame;
  // Before anything can fail: a frame freed part-made has no file to close.
  f.scalars.cacheFile = HFILE_ERROR;
  f.links = static_cast<FrameRowLink*>(AllocGlobalPtr(sizes.links, kTableFlags));
  f.rowPointers = static_cast<uint8_t**>(AllocGlobalPtr(sizes.pointers, kTableFlags));
  f.rowPositions = static_cast<uint32_t*>(AllocGlobalPtr(sizes.positions, kTableFlags));
  f.stackBase = static_cast<uint8_t**>(AllocGlobalPtr(sizes.stack, kTableFlags));
  if (!f.links || !f.rowPointers || !f.rowPositions || !f.stackBase) return nullptr;
  available -= sizes.header + sizes.Tables();

  const int16_t bpp = BytesPerPixelOf(type);
  f.scalars.bytesPerPixel = uint8_t(bpp);
  f.scalars.bytesPerPixelCopy = uint8_t(bpp);
  f.scalars.replacementMode = 0;
  f.scalars.width = int16_t(width);
  f.scalars.height = int16_t(height);
  f.scalars.bytesPerRow = uint16_t(bytesPerRow);
  f.scalars.resolution = int16_t(resolution > 0 && resolution <= 32767 ? resolution : 75);
  f.scalars.fillByte = 1;
  f.depthType = type;
  f.scratchRow = static_cast<uint8_t*>(header) + sizeof(FrameHeader);
  f.unpackedRow = type == FRAMETYPE_MONO ? f.scratchRow + bytesPerRow : nullptr;
  f.unpackedIndex = -1;
  f.sentinel = &f.links[height];
  f.sentinel->moreRecent = f.sentinel->lessRecent = uint16_t(height);
  f.stackEnd = f.stackBase + height;
  f.stackPosition = f.stackEnd;
  if (type == FRAMETYPE_INDEXED) {
    f.colorTable = NewFrameColorTable().release();
    if (!f.colorTable) return nullptr;
  }
  // The name is had now, whether or not a file will be needed.
  if (cached) MakeFrameCacheName(&f);
  std::memset(f.scratchRow, f.scalars.fillByte & 0xFF, size_t(bytesPerRow));

  // The rows that fit the memory left: whole pieces of r rows, then rows of the rest.
  const int32_t r = PieceRows(bytesPerRow);
  available = std::max<int64_t>(available, 0);
  int64_t rows = available / kPiece * r + available % kPiece / bytesPerRow;
  rows = std::min<int64_t>(rows, height);
  if (rows < height && !cached) return nullptr;
  rows = std::max<int64_t>(rows, kFrameMinimumRows);

  int32_t granted = AllocRowBlock(int32_t(rows), kFrameMinimumRows, bytesPerRow, &f.firstBlock);
  if (!granted) return nullptr;
  int32_t remainder = int32_t(rows) - granted;
  FrameRowBlock* last = f.firstBlock;
  while (remainder > 0) {
    FrameRowBlock* block = nullptr;
    const int32_t more = AllocRowBlock(remainder, r, bytesPerRow, &block);
    if (!more) break;
    last->next = HGLOBAL(GlobalHandle(block) & 0xFFFF);
    last = block;
    remainder -= more;
  }
  if (remainder > 0 && !cached) return nullptr;

  if (CarveRowBuffers(f) < height && !CreateCacheFile(f)) return nullptr;
  return frame;
}

void FreeFrame(FrameHeader* f) {
  if (!f) return;
  if (f->scalars.cacheFile != HFILE_ERROR) {
    _lclose(f->scalars.cacheFile);
    f->scalars.cacheFile = HFILE_ERROR;
    // Only a file this frame made carries its name.
    DeleteCacheFile(f->cacheName);
  }
  FreeFrameParts(f);
}

const char* MakeFrameCacheName(FrameHeader* f) {
  if (!f) return nullptr;
  if (f->cacheName[0]) return f->cacheName;
  FrameStoreSettings& s = Settings();
  if (s.cacheDirectory.empty()) return nullptr;
  const bool separated = s.cacheDirectory.back() == '\\';
  // Every number is tried at most once.
  for (int32_t tries = 0; tries < 65536; ++tries) {
    const int32_t number = s.nameCounter < 0 ? -int32_t(s.nameCounter) : s.nameCounter;
    char name[kMaxFrameCacheName + 1];
    const int n = std::snprintf(name, sizeof name, "%s%sFRM%d.TMP", s.cacheDirectory.c_str(),
                                separated ? "" : "\\", int(number));
    const int16_t used = s.nameCounter;
    s.nameCounter = int16_t(uint16_t(s.nameCounter) + 1);
    if (n < 0 || size_t(n) > kMaxFrameCacheName) return nullptr;
    if (FrameFileExists(name)) continue;
    std::memcpy(f->cacheName, name, size_t(n) + 1);
    f->scalars.cacheNumber = used;
    return f->cacheName;
  }
  return nullptr;
}

bool FrameFileExists(const char* name) {
  OFSTRUCT of{};
  return name && OpenFile(name, &of, OF_EXIST) != HFILE_ERROR;
}

uint8_t* LoadFrameLine(FrameHeader* f, int32_t x, int32_t y, bool forWrite) {
  if (!f) return nullptr;
  if (y < 0 || y >= f->scalars.height) return f->scratchRow;
  if (f->depthType == FRAMETYPE_MONO && y == f->unpackedIndex) {
    PackPendingRow(*f);
    // The caller changes the packed row: the unpacked copy no longer stands for it.
    if (forWrite) f->unpackedIndex = -1;
  }
  uint8_t* row = FetchRow(*f, y, forWrite);
  if (row == f->scratchRow) return row;
  const int32_t offset = std::clamp<int32_t>(x * std::max<int32_t>(f->scalars.bytesPerPixel, 1), 0,
                                             f->scalars.bytesPerRow - 1);
  return row + offset;
}

uint8_t* GetFrameLine(FrameHeader* f, int32_t x, int32_t y, bool forWrite) {
  if (!f) return nullptr;
  if (f->depthType != FRAMETYPE_MONO) {
    if (y >= 0 && y < f->scalars.height) ++f->rowFetches;
    return LoadFrameLine(f, x, y, forWrite);
  }
  if (y < 0 || y >= f->scalars.height) return f->scratchRow;
  const int32_t px = std::clamp<int32_t>(x, 0, f->scalars.width - 1);
  if (y == f->unpackedIndex) {
    f->unpackedForWrite = f->unpackedForWrite || forWrite;
    return f->unpackedRow + px;
  }
  ++f->rowFetches;
  PackPendingRow(*f);
  f->unpackedIndex = -1;
  const uint8_t* packed = FetchRow(*f, y, forWrite);
  ConvertFrameRow(packed, FRAMETYPE_MONO, nullptr, f->unpackedRow, FRAMETYPE_GREY, nullptr,
                  f->scalars.width);
  // A row that could not be had is not remembered: what is written into it vanishes.
  if (packed != f->scratchRow) {
    f->unpackedIndex = int16_t(y);
    f->unpackedForWrite = forWrite;
  }
  return f->unpackedRow + px;
}

bool EvictFrameRows(FrameHeader* f, int32_t bytes) {
  if (!f) return false;
  const uint16_t sentinel = SentinelIndex(*f);
  const uint16_t bytesPerRow = f->scalars.bytesPerRow;
  while (bytes > 0) {
    uint16_t victim = sentinel;
    if (f->scalars.replacementMode == 0) {
      victim = f->sentinel->lessRecent;
      for (int32_t i = 0; i < kEvictRows && victim != sentinel && Linked(*f, victim); ++i)
        victim = f->links[victim].lessRecent;
      if (victim == sentinel || !Linked(*f, victim)) victim = f->sentinel->moreRecent;
    } else {
      victim = f->sentinel->moreRecent;
    }
    if (victim >= sentinel || !f->rowPointers[victim]) return false;
    const uint32_t position = f->rowPositions[victim];
    if ((position & ~kFrameRowDirty) == 0 || (position & kFrameRowDirty)) {
      const uint32_t at = (position & ~kFrameRowDirty)
                              ? position & ~kFrameRowDirty
                              : kCacheHead + uint32_t(victim) * bytesPerRow;
      if (!WriteAt(*f, at, f->rowPointers[victim])) {
        if (f->scalars.replacementMode == 0) MessageBeep(0);
        return false;
      }
      f->rowPositions[victim] = at;
    }
    if (!Push(*f, f->rowPointers[victim])) return false;
    Unlink(*f, victim);
    f->rowPointers[victim] = nullptr;
    bytes -= bytesPerRow;
  }
  return true;
}

bool CopyFrameRow(FrameHeader* source, FrameHeader* target, int32_t y) {
  if (!source || !target || source->depthType != target->depthType ||
      source->scalars.width != target->scalars.width || y < 0 || y >= source->scalars.height ||
      y >= target->scalars.height) {
    return false;
  }
  // A row is already itself.
  if (source == target) return true;
  const uint16_t row = uint16_t(y);
  const uint16_t n = source->scalars.bytesPerRow;
  if (source->depthType == FRAMETYPE_MONO) {
    PackPendingRow(*source);
    // The copy replaces the target's row, unpacked copy and all.
    PackPendingRow(*target);
    if (target->unpackedIndex == y) target->unpackedIndex = -1;
  }
  const auto onDiskOnly = [row](const FrameHeader& f) {
    return !f.rowPointers[row] && (f.rowPositions[row] & ~kFrameRowDirty) != 0;
  };
  const auto damage = [target] {
    target->damaged = 1;
    return false;
  };
  const uint8_t* from = source->rowPointers[row];
  if (!from && !onDiskOnly(*source)) {
    // A row that cannot be had has beeped already; the target does without it.
    from = FetchRow(*source, y, false);
    if (from == source->scratchRow) return damage();
  }
  if (from) {
    if (uint8_t* to = target->rowPointers[row]) {
      std::memcpy(to, from, n);
      target->rowPositions[row] |= kFrameRowDirty;
    } else if (onDiskOnly(*target)) {
      if (!WriteAt(*target, target->rowPositions[row] & ~kFrameRowDirty, from)) return damage();
    } else {
      uint8_t* to = FetchRow(*target, y, true);
      if (to == target->scratchRow) return false;
      std::memcpy(to, from, n);
    }
    return true;
  }
  const uint32_t at = source->rowPositions[row] & ~kFrameRowDirty;
  if (uint8_t* to = target->rowPointers[row]) {
    target->rowPositions[row] |= kFrameRowDirty;
    if (!ReadAt(*source, at, to)) return damage();
  } else if (onDiskOnly(*target)) {
    if (!ReadAt(*source, at, target->scratchRow) ||
        !WriteAt(*target, target->rowPositions[row] & ~kFrameRowDirty, target->scratchRow)) {
      return damage();
    }
  } else {
    uint8_t* to = FetchRow(*target, y, true);
    if (to == target->scratchRow || !ReadAt(*source, at, to)) return damage();
  }
  return true;
}

bool IsFrameDamaged(const FrameHeader* f) {
  return f && f->damaged;
}

// ---- Colour tables ----

void FrameColorTableDeleter::operator()(FrameColorTable* table) const {
  FreeFrameColorTable(table);
}

FrameColorTablePtr NewFrameColorTable() {
  void* p = AllocGlobalPtr(sizeof(FrameColorTable), 0);
  return FrameColorTablePtr(p ? new (p) FrameColorTable() : nullptr);
}

FrameColorTablePtr NewDefaultFrameColorTable() {
  FrameColorTablePtr t = NewFrameColorTable();
  if (!t) return nullptr;
  t->count = 256;
  for (int j = 0; j < 6; ++j)
    for (int k = 0; k < 6; ++k)
      for (int l = 0; l < 6; ++l) {
        uint8_t* e = t->entries[j * 36 + k * 6 + l];
        e[0] = uint8_t(51 * j);
        e[1] = uint8_t(51 * k);
        e[2] = uint8_t(51 * l);
      }
  for (int i = 216; i < 256; ++i)
    t->entries[i][0] = t->entries[i][1] = t->entries[i][2] = uint8_t(i);
  return t;
}

void FreeFrameColorTable(FrameColorTable* table) {
  if (!table) return;
  table->~FrameColorTable();
  FreeGlobalPtr(table);
}

bool SetFrameColorTable(FrameHeader* f, const FrameColorTable& table) {
  if (!f) return false;
  if (!f->colorTable) {
    f->colorTable = NewFrameColorTable().release();
    if (!f->colorTable) return false;
  }
  FrameColorTable& t = *f->colorTable;
  t.count = std::min<uint16_t>(table.count, 256);
  std::memcpy(t.entries, table.entries, sizeof t.entries);
  // The lookup cache starts with entry 0.
  std::memcpy(t.last, t.entries[0], 3);
  t.lastIndex = 0;
  return true;
}

FrameColorTable* GetFrameColorTable(const FrameHeader* f) {
  return f ? f->colorTable : nullptr;
}

uint8_t FindNearestFrameColor(FrameColorTable& t, const uint8_t rgb[3]) {
  if (std::memcmp(t.last, rgb, 3) == 0) return uint8_t(t.lastIndex);
  uint32_t best = UINT32_MAX;
  uint16_t index = 0;
  for (uint16_t i = 0; i < std::min<uint16_t>(t.count, 256); ++i) {
    const int32_t dr = int32_t(t.entries[i][0]) - rgb[0], dg = int32_t(t.entries[i][1]) - rgb[1],
                  db = int32_t(t.entries[i][2]) - rgb[2];
    const uint32_t d = uint32_t(dr * dr + dg * dg + db * db);
    if (d < best) {
      best = d;
      index = i;
    }
  }
  std::memcpy(t.last, rgb, 3);
  t.lastIndex = index;
  return uint8_t(index);
}

// ---- Accessors ----

int16_t GetFrameType(const FrameHeader* f) {
  return f ? f->depthType : int16_t(-1);
}
int16_t GetFrameBytesPerPixel(const FrameHeader* f) {
  return f ? int16_t(f->scalars.bytesPerPixel) : int16_t(-1);
}
int16_t GetFrameWidth(const FrameHeader* f) {
  return f ? f->scalars.width : int16_t(-1);
}
int16_t GetFrameHeight(const FrameHeader* f) {
  return f ? f->scalars.height : int16_t(-1);
}
int32_t GetFrameBytesPerRow(const FrameHeader* f) {
  return f ? int32_t(f->scalars.bytesPerRow) : -1;
}
int16_t GetFrameResolution(const FrameHeader* f) {
  return f ? f->scalars.resolution : int16_t(-1);
}

}  // namespace imaging
