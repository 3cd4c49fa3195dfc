#include "imaging/framestore.h"

#include <algorithm>
#include <cstring>

#include "foundation/alloc.h"
#include "win/kernel.h"

namespace imaging {

namespace {

bool g_initialised = false;

FrameStoreSettings& Settings() {
  static FrameStoreSettings s_settings;
  // The engine's settings when nobody gave others first.
  if (!g_initialised) InitFrameStore(nullptr, 1024, 75);
  return s_settings;
}

constexpr int32_t kMaxFrameRows = 16384;
// The store's minimum of rows that a frame holds at once.
constexpr int32_t kMinRows = 24;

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

void Unpack(const uint8_t* packed, int32_t width, uint8_t* out) {
  for (int32_t x = 0; x < width; ++x) out[x] = (packed[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
}

void Pack(const uint8_t* unpacked, int32_t width, uint8_t* packed) {
  for (int32_t x = 0; x < width; ++x) {
    const uint8_t bit = uint8_t(0x80 >> (x & 7));
    if (unpacked[x] >= 128)
      packed[x >> 3] = uint8_t(packed[x >> 3] | bit);
    else
      packed[x >> 3] = uint8_t(packed[x >> 3] & ~bit);
  }
}

}  // namespace

void InitFrameStore(const char* cacheDirectory, uint16_t reserveKB, uint16_t sharePercent) {
  g_initialised = true;
  FrameStoreSettings& s = Settings();
  s.reserveKB = reserveKB;
  s.sharePercent = sharePercent;
  // Cache names are numbered from the task handle with its bytes swapped.
  const uint16_t task = uint16_t(uintptr_t(GetCurrentTask()));
  s.nameCounter = int16_t(uint16_t((task << 8) | (task >> 8)));
  if (cacheDirectory) {
    s.cacheDirectory.assign(cacheDirectory, strnlen(cacheDirectory, 127));
    return;
  }
  char name[144] = {};
  GetTempFileName(0, "xxx", 1234, name);
  std::string n = name;
  const size_t cut = n.find_last_of(":\\");
  if (cut != std::string::npos) {
    s.cacheDirectory = n.substr(0, cut + 1);
  } else {
    s.cacheDirectory = std::string(1, char(GetTempDrive(0))) + ":\\";
  }
}

const FrameStoreSettings& GetFrameStoreSettings() {
  return Settings();
}

int32_t FrameBytesPerRowFor(int16_t type, int32_t width) {
  const int16_t bpp = BytesPerPixelOf(type);
  if (bpp < 0 || width <= 0 || width > 32767) return -1;
  const int64_t bytesPerRow =
      type == FRAMETYPE_MONO ? (int64_t(width) + 7) / 8 : int64_t(width) * bpp;
  return bytesPerRow > 32767 ? -1 : int32_t(bytesPerRow);
}

std::unique_ptr<CFrame> CreateFrame(int16_t type, int32_t width, int32_t height,
                                    int32_t resolution) {
  const int16_t bpp = BytesPerPixelOf(type);
  const int64_t bytesPerRow = FrameBytesPerRowFor(type, width);
  if (bytesPerRow < 0 || height <= 0 || height >= kMaxFrameRows) return nullptr;
  const int64_t rows = int64_t(bytesPerRow) * std::max<int32_t>(height, kMinRows);
  const int64_t extra = bytesPerRow * (type == FRAMETYPE_MONO ? 9 : 1) + 4;
  const int64_t free = int64_t(GetFreeSpace(0)) - int64_t(Settings().reserveKB) * 1024;
  if (rows + extra > free) return nullptr;
  std::unique_ptr<CFrame> frame;
  if (!foundation::TryAllocate([&] { frame.reset(new CFrame()); })) return nullptr;
  frame->m_type = type;
  frame->m_bytesPerPixel = bpp;
  frame->m_width = int16_t(width);
  frame->m_height = int16_t(height);
  frame->m_bytesPerRow = int16_t(bytesPerRow);
  frame->m_resolution = int16_t(resolution > 0 && resolution <= 32767 ? resolution : 75);
  // Rows never written hold the fill byte 1 of a new frame.
  if (!foundation::TryResize(frame->m_rows, size_t(bytesPerRow) * size_t(height)) ||
      !foundation::TryResize(frame->m_scratch, size_t(bytesPerRow))) {
    return nullptr;
  }
  std::fill(frame->m_rows.begin(), frame->m_rows.end(), uint8_t(1));
  std::fill(frame->m_scratch.begin(), frame->m_scratch.end(), uint8_t(1));
  if (type == FRAMETYPE_MONO && !foundation::TryResize(frame->m_unpacked, size_t(width) + 4))
    return nullptr;
  if (type == FRAMETYPE_INDEXED) {
    frame->m_colors = foundation::TryNew<FrameColorTable>();
    if (!frame->m_colors) return nullptr;
  }
  return frame;
}

void PackPendingRow(CFrame& f) {
  if (f.m_unpackedRow < 0 || !f.m_unpackedForWrite) return;
  Pack(f.m_unpacked.data(), f.m_width,
       &f.m_rows[size_t(f.m_unpackedRow) * size_t(f.m_bytesPerRow)]);
  f.m_unpackedForWrite = false;
}

uint8_t* LoadFrameLine(CFrame* f, int32_t x, int32_t y, bool forWrite) {
  if (!f) return nullptr;
  if (y < 0 || y >= f->m_height) return f->m_scratch.data();
  if (f->m_type == FRAMETYPE_MONO && y == f->m_unpackedRow) PackPendingRow(*f);
  if (forWrite && f->m_type == FRAMETYPE_MONO && y == f->m_unpackedRow) f->m_unpackedRow = -1;
  const int32_t offset = std::clamp<int32_t>(
      f->m_type == FRAMETYPE_MONO ? x : x * f->m_bytesPerPixel, 0, f->m_bytesPerRow - 1);
  return &f->m_rows[size_t(y) * size_t(f->m_bytesPerRow) + size_t(offset)];
}

uint8_t* GetFrameLine(CFrame* f, int32_t x, int32_t y, bool forWrite) {
  if (!f) return nullptr;
  if (f->m_type != FRAMETYPE_MONO) {
    if (y >= 0 && y < f->m_height) ++f->m_fetches;
    return LoadFrameLine(f, x, y, forWrite);
  }
  if (y < 0 || y >= f->m_height) return f->m_scratch.data();
  const int32_t px = std::clamp<int32_t>(x, 0, f->m_width - 1);
  if (y == f->m_unpackedRow) {
    f->m_unpackedForWrite = f->m_unpackedForWrite || forWrite;
    return &f->m_unpacked[size_t(px)];
  }
  ++f->m_fetches;
  PackPendingRow(*f);
  Unpack(&f->m_rows[size_t(y) * size_t(f->m_bytesPerRow)], f->m_width, f->m_unpacked.data());
  f->m_unpackedRow = y;
  f->m_unpackedForWrite = forWrite;
  return &f->m_unpacked[size_t(px)];
}

bool CopyFrameRow(CFrame* source, CFrame* target, int32_t y) {
  if (!source || !target || source->Type() != target->Type() ||
      source->Width() != target->Width() || y < 0 || y >= source->Height() ||
      y >= target->Height()) {
    return false;
  }
  const uint8_t* from = LoadFrameLine(source, 0, y, false);
  uint8_t* to = LoadFrameLine(target, 0, y, true);
  std::memcpy(to, from, size_t(source->BytesPerRow()));
  return true;
}

std::unique_ptr<FrameColorTable> NewDefaultFrameColorTable() {
  std::unique_ptr<FrameColorTable> t = foundation::TryNew<FrameColorTable>();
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

bool SetFrameColorTable(CFrame* f, const FrameColorTable& table) {
  if (!f) return false;
  if (!f->m_colors) {
    f->m_colors = foundation::TryNew<FrameColorTable>();
    if (!f->m_colors) return false;
  }
  *f->m_colors = table;
  f->m_colors->count = std::min<uint16_t>(table.count, 256);
  // The lookup cache starts with entry 0.
  std::memcpy(f->m_colors->last, f->m_colors->entries[0], 3);
  f->m_colors->lastIndex = 0;
  return true;
}

FrameColorTable* GetFrameColorTable(CFrame* f) {
  return f ? f->ColorTable() : nullptr;
}

uint8_t FindNearestFrameColor(FrameColorTable& t, const uint8_t rgb[3]) {
  if (std::memcmp(t.last, rgb, 3) == 0) return uint8_t(t.lastIndex);
  int64_t best = INT64_MAX;
  uint16_t index = 0;
  for (uint16_t i = 0; i < std::min<uint16_t>(t.count, 256); ++i) {
    const int32_t dr = int32_t(t.entries[i][0]) - rgb[0], dg = int32_t(t.entries[i][1]) - rgb[1],
                  db = int32_t(t.entries[i][2]) - rgb[2];
    const int64_t d = int64_t(dr) * dr + int64_t(dg) * dg + int64_t(db) * db;
    if (d < best) {
      best = d;
      index = i;
    }
  }
  std::memcpy(t.last, rgb, 3);
  t.lastIndex = index;
  return uint8_t(index);
}

int16_t GetFrameType(const CFrame* f) {
  return f ? f->Type() : int16_t(-1);
}
int16_t GetFrameBytesPerPixel(const CFrame* f) {
  return f ? f->BytesPerPixel() : int16_t(-1);
}
int16_t GetFrameWidth(const CFrame* f) {
  return f ? f->Width() : int16_t(-1);
}
int16_t GetFrameHeight(const CFrame* f) {
  return f ? f->Height() : int16_t(-1);
}
int16_t GetFrameBytesPerRow(const CFrame* f) {
  return f ? f->BytesPerRow() : int16_t(-1);
}
int16_t GetFrameResolution(const CFrame* f) {
  return f ? f->Resolution() : int16_t(-1);
}

bool FrameRowToRgb(const uint8_t* s, int16_t type, const FrameColorTable* table, int32_t count,
                   uint8_t* rgb) {
  for (int32_t i = 0; i < count; ++i, rgb += 3) {
    switch (type) {
      case FRAMETYPE_MONO:
      case FRAMETYPE_GREY:
        rgb[0] = rgb[1] = rgb[2] = s[i];
        break;
      case FRAMETYPE_INDEXED:
        if (table) {
          std::memcpy(rgb, table->entries[s[i]], 3);
        } else {
          // Without a table the index is taken as a grey level.
          rgb[0] = rgb[1] = rgb[2] = s[i];
        }
        break;
      case FRAMETYPE_RGB:
        std::memcpy(rgb, s + 3 * i, 3);
        break;
      case FRAMETYPE_CMYK: {
        const uint8_t* p = s + 4 * i;
        for (int c = 0; c < 3; ++c) rgb[c] = uint8_t(std::max(0, 255 - p[c] - p[3]));
        break;
      }
      default:
        return false;
    }
  }
  return true;
}

void CallFramePixelRoutine(const CFrame& frame, const uint8_t* source, uint8_t* destination,
                           int32_t first, int32_t last, uint32_t step) {
  const int32_t size = frame.Type() == FRAMETYPE_MONO ? 1 : frame.BytesPerPixel();
  if (step == 0x10000) {
    std::memcpy(destination + size_t(first) * size_t(size), source + size_t(first) * size_t(size),
                size_t(last - first) * size_t(size));
    return;
  }
  for (int32_t i = first; i < last; ++i) {
    const int64_t at = ((int64_t(i) * 2 + 1) * step) >> 17;
    std::memcpy(destination + size_t(i) * size_t(size), source + size_t(at) * size_t(size),
                size_t(size));
  }
}

}  // namespace imaging
