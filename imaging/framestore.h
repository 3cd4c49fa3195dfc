// The image frame store: raster images of one depth type kept row by row, with the
// process-wide settings that the engine gives it at start-up. Rows are unpadded, row 0 the
// top row; a 1-bit frame's set bit is white. As many rows as the memory share allows live in
// row buffers carved from global blocks of 64 KB pieces (no row crosses a piece); the rest
// live in the frame's own cache file ("FRM<n>.TMP", beginning with "CACHE") and come back
// into a buffer when they are asked for, the buffers of older rows being written out first.
//
// Row access never fails outright: a row that cannot be had hands back the frame's scratch
// row after a beep, so callers always hold a writable row. Such a frame is marked damaged,
// and whatever turns it into lasting bytes (DIBs, stored images, exports) checks the mark
// and fails instead of saving an image with rows missing.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>

#include "win/wintypes.h"

namespace imaging {

enum : int16_t {
  FRAMETYPE_MONO = 0,     // 1 bit, most significant bit first, set = white
  FRAMETYPE_GREY = 1,     // 8-bit grey, 0 black
  FRAMETYPE_INDEXED = 2,  // 8-bit index into the frame's colour table
  FRAMETYPE_RGB = 3,      // red, green, blue bytes
  FRAMETYPE_CMYK = 4,     // cyan, magenta, yellow, black bytes
};

// Frames have fewer rows than this, so that the row tables stay within 64 KB.
inline constexpr int32_t kFrameRowLimit = 16384;
// The longest row: one row must fit a 64 KB piece behind the 8-byte head of a row block.
inline constexpr int32_t kMaxFrameRowBytes = 65528;
// A frame holds at least this many rows in memory at once.
inline constexpr int32_t kFrameMinimumRows = 24;
// The capacities of the store's directory text and of a frame's cache file name, each
// without its terminator.
inline constexpr size_t kMaxFrameCacheDirectory = 127;
inline constexpr size_t kMaxFrameCacheName = 79;

// The colour table of an indexed frame, in the byte layout image files carry: the count in
// use, the last colour looked up with the index found for it, 256 red, green, blue entries.
struct FrameColorTable {
  uint16_t count = 256;
  uint8_t last[3] = {0, 0, 0};
  uint16_t lastIndex = 0;
  uint8_t entries[256][3] = {};
};

struct FrameColorTableDeleter {
  void operator()(FrameColorTable* table) const;
};
using FrameColorTablePtr = std::unique_ptr<FrameColorTable, FrameColorTableDeleter>;

struct FrameStoreSettings {
  std::string cacheDirectory;  // empty: frames never swap to disk
  uint16_t reserveKB = 1024;
  uint16_t sharePercent = 75;
  int16_t nameCounter = 0;
};

// The store's settings; a null directory takes the directory of the system's temporary
// files (the root of the temporary drive when that name has none). A directory longer than
// its field, or one whose cache file names would not fit theirs, is refused rather than cut:
// the store then keeps no cache directory (frames must fit in memory) and the answer is
// false. The name counter starts from the task handle with its bytes swapped. Until it is
// called the store uses the engine's settings: the temporary directory, 1024 KB of reserve
// and 75 percent.
bool InitFrameStore(const char* cacheDirectory, uint16_t reserveKB, uint16_t sharePercent);
const FrameStoreSettings& GetFrameStoreSettings();

// A locked movable global block of size rounded up to whole 16 bytes (flags are added to
// GMEM_MOVEABLE); null on failure. FreeGlobalPtr unlocks and frees it; null is ignored.
void* AllocGlobalPtr(uint32_t size, uint16_t flags);
void FreeGlobalPtr(void* pointer);
// One block cut into count (at least 1) equal buffers of width x bytesPerUnit bytes rounded
// up to whole 16 bytes; FreeGlobalPtr of the first pointer frees them all. False, nothing
// allocated, when memory is short.
[[nodiscard]] bool AllocSubBuffers(uint8_t** pointers, int16_t count, int32_t width,
                                   int32_t bytesPerUnit);

// The fields at the offsets that the bitmap library and the image code read: the frame's
// sizes and its cache file. The rest of the header follows at natural alignment.
#pragma pack(push, 1)
struct FrameHeaderScalars {
  uint8_t bytesPerPixel;  // 0 for 1-bit frames
  uint8_t bytesPerPixelCopy;
  // 0 keeps the twelve most recently used rows when rows are evicted; any other value
  // evicts the least recently used rows.
  uint8_t replacementMode;
  int16_t width;
  int16_t height;
  uint16_t bytesPerRow;
  int16_t resolution;
  // Rows never written are filled with the low byte when first loaded; 1 leaves them
  // zero.
  int16_t fillByte;
  int16_t cacheNumber;  // the name counter value of the cache file's name
  HFILE cacheFile;      // HFILE_ERROR without a cache file
};
#pragma pack(pop)
static_assert(sizeof(FrameHeaderScalars) == 17 && offsetof(FrameHeaderScalars, width) == 3 &&
                  offsetof(FrameHeaderScalars, height) == 5 &&
                  offsetof(FrameHeaderScalars, resolution) == 9 &&
                  offsetof(FrameHeaderScalars, cacheFile) == 15,
              "the exchanged offsets of a frame header");

// One entry of the recency list: the row used next more recently and the one used next
// less recently. An unlinked row has both zero; the sentinel (entry height) names the most
// recent row as its less recent link and the least recent row as its more recent link.
struct FrameRowLink {
  uint16_t moreRecent;
  uint16_t lessRecent;
};

// The 8-byte head of a row block, so that a piece holds 65528 bytes of rows behind it: the
// next block of the frame named by its handle (what a far pointer at a block's start is),
// and the count of the bytes after the head.
struct FrameRowBlock {
  HGLOBAL next;
  uint16_t reserved;
  uint32_t bytes;
};
static_assert(sizeof(FrameRowBlock) == 8, "a row block's head");

// A row block for rows of bytesPerRow (at most 254 pieces' worth): on failure r rows fewer
// (r rows to a piece) are tried, down to one last try of the minimum (0 or less: r; above the
// rows: the rows). The rows granted, 0 when not even the minimum could be had; the block's
// next handle is 0 and its count the bytes after its head. FreeGlobalPtr frees it.
int32_t AllocRowBlock(int32_t rows, int32_t minimum, int32_t bytesPerRow, FrameRowBlock** block);

// Bit 31 of a row position: the row in memory was changed since it was last written.
inline constexpr uint32_t kFrameRowDirty = 0x80000000u;

// The frame handle: one locked global block holding this header, then the scratch row and,
// for 1-bit frames, the unpacked row. Its tables, row blocks, colour table and cache file are
// the frame's own.
struct FrameHeader {
  FrameHeader() = default;
  FrameHeader(const FrameHeader&) = delete;
  FrameHeader& operator=(const FrameHeader&) = delete;

  FrameHeaderScalars scalars;
  uint32_t reserved;
  // Bytes per row bytes, handed out when a row cannot be had.
  uint8_t* scratchRow;
  // 8 x bytes per row + 4 bytes, one byte per pixel (1-bit frames only).
  uint8_t* unpackedRow;
  int16_t unpackedIndex;  // the row held unpacked, -1 for none
  FrameRowLink* sentinel;
  FrameRowLink* links;     // height + 1 entries
  uint8_t** rowPointers;   // height entries, null for rows without a buffer
  uint32_t* rowPositions;  // height byte positions in the cache file, 0 for never written
  uint8_t** stackBase;     // the free-buffer stack of height entries
  uint8_t** stackEnd;
  uint8_t** stackPosition;  // pushes move towards the base; empty at the end
  FrameRowBlock* firstBlock;
  FrameColorTable* colorTable;  // indexed frames only
  char cacheName[kMaxFrameCacheName + 1];
  int16_t depthType;
  // What this store keeps beyond the exchanged header: whether the unpacked row was handed
  // out for writing, whether a row was lost (the damage mark), and how many rows were
  // fetched through GetFrameLine (a measure of the output code's row traffic).
  uint8_t unpackedForWrite;
  uint8_t damaged;
  uint32_t rowFetches;
};

// Closes and deletes the cache file and frees the colour table, row blocks, tables and
// header. Null is ignored.
void FreeFrame(FrameHeader* frame);
struct FrameDeleter {
  void operator()(FrameHeader* frame) const { FreeFrame(frame); }
};
using FramePtr = std::unique_ptr<FrameHeader, FrameDeleter>;

// The bytes of one row of a frame of the type and width that CreateFrame would make; -1 for
// a type or width it refuses (rows longer than kMaxFrameRowBytes among them).
int32_t FrameBytesPerRowFor(int16_t type, int32_t width);
// The memory a frame needs at the least: its header with the scratch and unpacked rows, its
// four tables and kFrameMinimumRows rows; -1 for sizes CreateFrame refuses.
int64_t FrameMinimumNeed(int16_t type, int32_t width, int32_t height);

// Null for a type that is none of the five, a width or height of 0 or less, a height of
// kFrameRowLimit or more, a row longer than kMaxFrameRowBytes, a frame whose minimum need the
// free memory above the reserve cannot hold, rows that do not all fit in memory without a
// cache directory, or a cache file that cannot be had (too little room on its drive above
// 2 MB, or a file that cannot be created, prepared or opened again). A resolution of 0 or less
// becomes 75. Indexed frames get a colour table whose contents the creator sets.
FramePtr CreateFrame(int16_t type, int32_t width, int32_t height, int32_t resolution);

// The frame's cache file name: the cache directory, a separator, "FRM", the name counter's
// absolute value and ".TMP", the counter stepping past names of files that exist. Composed
// once; null when no name can be had (no cache directory, or every number taken).
const char* MakeFrameCacheName(FrameHeader* frame);
// Whether a file of that name exists (OpenFile with OF_EXIST finds it).
bool FrameFileExists(const char* name);

// Byte x * bytes per pixel of row y in its packed form (x counts bytes for 1-bit frames),
// loading the row when needed; with forWrite the row counts as changed. A row outside the
// frame gives the scratch row (and damages nothing); a row that cannot be had gives it after
// MessageBeep(0) and marks the frame damaged.
uint8_t* LoadFrameLine(FrameHeader* frame, int32_t x, int32_t y, bool forWrite);
// Pixel x of row y: for 1-bit frames a pointer into the unpacked row (255 set, 0 clear),
// which is packed back before any reader of packed rows sees the row.
uint8_t* GetFrameLine(FrameHeader* frame, int32_t x, int32_t y, bool forWrite);
// Writes rows worth the bytes to the cache file and frees their buffers: in replacement mode
// 0 the rows just older than the twelve most recent, else the least recent. False when a row
// could not be written or no row was left to free.
bool EvictFrameRows(FrameHeader* frame, int32_t bytes);
// Row y of a frame into row y of another of the same type and width, between memory and the
// cache files directly, leaving the recency of rows that are not in memory alone. False for
// frames that do not match or a row outside either, and for a row that could not be read or
// written, which marks the target damaged.
bool CopyFrameRow(FrameHeader* source, FrameHeader* target, int32_t y);
// Whether a row of the frame was lost: handed out as the scratch row, or not read back or
// written out in whole. False for null.
bool IsFrameDamaged(const FrameHeader* frame);

// A table whose contents the caller sets; null when memory is short.
FrameColorTablePtr NewFrameColorTable();
// Entry j * 36 + k * 6 + l is (51 j, 51 k, 51 l); entries 216 to 255 the grey of their index.
FrameColorTablePtr NewDefaultFrameColorTable();
void FreeFrameColorTable(FrameColorTable* table);
// Copies the count and entries into the frame's table (made on first use) and starts its
// lookup cache with entry 0; false for null or when memory is short.
bool SetFrameColorTable(FrameHeader* frame, const FrameColorTable& table);
FrameColorTable* GetFrameColorTable(const FrameHeader* frame);
// The nearest entry in use by squared distance, the first of equals; the answer is cached.
uint8_t FindNearestFrameColor(FrameColorTable& table, const uint8_t rgb[3]);

// Accessors, -1 for a null frame.
int16_t GetFrameType(const FrameHeader* frame);
int16_t GetFrameBytesPerPixel(const FrameHeader* frame);
int16_t GetFrameWidth(const FrameHeader* frame);
int16_t GetFrameHeight(const FrameHeader* frame);
int32_t GetFrameBytesPerRow(const FrameHeader* frame);
int16_t GetFrameResolution(const FrameHeader* frame);

}  // namespace imaging
