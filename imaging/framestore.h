// The image frame store: raster images of one depth type kept row by row, with the
// process-wide settings that the engine gives it at start-up. Rows are unpadded, row 0 the
// top row; a 1-bit frame's set bit is white. This store keeps every row of a frame in memory
// (a frame the free memory above the reserve cannot hold is refused); the disk cache that
// lets larger frames swap rows out is the store's to grow.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace imaging {

enum : int16_t {
  FRAMETYPE_MONO = 0,     // 1 bit, most significant bit first, set = white
  FRAMETYPE_GREY = 1,     // 8-bit grey, 0 black
  FRAMETYPE_INDEXED = 2,  // 8-bit index into the frame's colour table
  FRAMETYPE_RGB = 3,      // red, green, blue bytes
  FRAMETYPE_CMYK = 4,     // cyan, magenta, yellow, black bytes
};

// The colour table of an indexed frame, in the byte layout image files carry: the count in
// use, the last colour looked up with the index found for it, 256 red, green, blue entries.
struct FrameColorTable {
  uint16_t count = 256;
  uint8_t last[3] = {0, 0, 0};
  uint16_t lastIndex = 0;
  uint8_t entries[256][3] = {};
};

struct FrameStoreSettings {
  std::string cacheDirectory;  // empty: frames never swap to disk
  uint16_t reserveKB = 1024;
  uint16_t sharePercent = 75;
  int16_t nameCounter = 0;
};

// The store's settings; a null directory takes the directory of the system's temporary
// files (the root of the temporary drive when that name has none). Until it is called the
// store uses the engine's: the temporary directory, 1024 KB of reserve and 75 percent.
void InitFrameStore(const char* cacheDirectory, uint16_t reserveKB, uint16_t sharePercent);
const FrameStoreSettings& GetFrameStoreSettings();

class CFrame {
 public:
  CFrame(const CFrame&) = delete;
  CFrame& operator=(const CFrame&) = delete;

  int16_t Type() const { return m_type; }
  int16_t BytesPerPixel() const { return m_bytesPerPixel; }
  int16_t Width() const { return m_width; }
  int16_t Height() const { return m_height; }
  int16_t BytesPerRow() const { return m_bytesPerRow; }
  int16_t Resolution() const { return m_resolution; }
  FrameColorTable* ColorTable() const { return m_colors.get(); }
  // Rows handed out by GetFrameLine for a row not held unpacked already (each fetch of a
  // row a caller asks for).
  uint32_t RowFetches() const { return m_fetches; }

 private:
  friend std::unique_ptr<CFrame> CreateFrame(int16_t, int32_t, int32_t, int32_t);
  friend uint8_t* LoadFrameLine(CFrame*, int32_t, int32_t, bool);
  friend uint8_t* GetFrameLine(CFrame*, int32_t, int32_t, bool);
  friend bool SetFrameColorTable(CFrame*, const FrameColorTable&);
  friend void PackPendingRow(CFrame&);
  CFrame() = default;

  int16_t m_type = 0;
  int16_t m_bytesPerPixel = 0;
  int16_t m_width = 0;
  int16_t m_height = 0;
  int16_t m_bytesPerRow = 0;
  int16_t m_resolution = 75;
  std::vector<uint8_t> m_rows;
  // The row handed out when a row index lies outside the frame.
  std::vector<uint8_t> m_scratch;
  // A 1-bit frame keeps one row unpacked, one byte per pixel (255 set, 0 clear).
  std::vector<uint8_t> m_unpacked;
  int32_t m_unpackedRow = -1;
  bool m_unpackedForWrite = false;
  std::unique_ptr<FrameColorTable> m_colors;
  uint32_t m_fetches = 0;
};

// Null for a type that is none of the five, a width or height of 0 or less or of 16384 rows
// or more, or a frame that the free memory above the reserve cannot hold. A resolution of 0
// or less becomes 75. Indexed frames get a colour table whose contents the creator sets.
std::unique_ptr<CFrame> CreateFrame(int16_t type, int32_t width, int32_t height,
                                    int32_t resolution);
// The bytes of one row of a frame of the type and width that CreateFrame would make; -1 for
// a type or width it refuses.
int32_t FrameBytesPerRowFor(int16_t type, int32_t width);
// Byte x * bytes per pixel of row y in its packed form (x counts bytes for 1-bit frames);
// with forWrite the row counts as changed. A row outside the frame gives the scratch row.
uint8_t* LoadFrameLine(CFrame* frame, int32_t x, int32_t y, bool forWrite);
// Pixel x of row y: for 1-bit frames a pointer into the unpacked row.
uint8_t* GetFrameLine(CFrame* frame, int32_t x, int32_t y, bool forWrite);
// A pending written 1-bit row is packed back before packed rows are read.
void PackPendingRow(CFrame& frame);
// Row y of a frame of the same width and type into row y of another.
bool CopyFrameRow(CFrame* source, CFrame* target, int32_t y);

// Entry j * 36 + k * 6 + l is (51 j, 51 k, 51 l); entries 216 to 255 the grey of their index.
std::unique_ptr<FrameColorTable> NewDefaultFrameColorTable();
bool SetFrameColorTable(CFrame* frame, const FrameColorTable& table);
FrameColorTable* GetFrameColorTable(CFrame* frame);
// The nearest entry in use by squared distance, the first of equals; the answer is cached.
uint8_t FindNearestFrameColor(FrameColorTable& table, const uint8_t rgb[3]);

// Accessors, -1 for a null frame.
int16_t GetFrameType(const CFrame* frame);
int16_t GetFrameBytesPerPixel(const CFrame* frame);
int16_t GetFrameWidth(const CFrame* frame);
int16_t GetFrameHeight(const CFrame* frame);
int16_t GetFrameBytesPerRow(const CFrame* frame);
int16_t GetFrameResolution(const CFrame* frame);

// Converts count pixels of a row between depth types (indexed through the table) into
// red, green, blue triples; false for a type it does not know.
bool FrameRowToRgb(const uint8_t* source, int16_t type, const FrameColorTable* table, int32_t count,
                   uint8_t* rgb);
// The scaled row: destination pixel i (first <= i < last) takes source pixel
// (i + 1/2) x step (16.16); a step of exactly 1.0 copies the row. Pixels are of the
// frame's unpacked form (one byte for 1-bit frames).
void CallFramePixelRoutine(const CFrame& frame, const uint8_t* source, uint8_t* destination,
                           int32_t first, int32_t last, uint32_t step);

}  // namespace imaging
