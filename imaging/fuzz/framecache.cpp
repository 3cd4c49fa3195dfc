// A frame's cache file read back after it was changed on disk: the file is the program's own,
// but it lives on a disk where it can be cut short, overwritten or damaged while the frame
// holds rows in it. Every row read back either is the file's bytes at the row's place or, when
// the file is too short there, the scratch row of a frame marked damaged, which then makes no
// DIB; nothing is read or written outside the frame's buffers.
//
// Input: a byte of choices (the row width, the replacement mode, whether row copies go to a
// second frame), then the bytes that take the cache file's place.
#include <cstring>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "imaging/framedib.h"
#include "platform/platform.h"
#include "win/kernel.h"

namespace {

using namespace imaging;

constexpr int16_t kHeight = 32;
// Rows of at least 128 bytes, and memory beyond the fewest rows that covers the rounding of
// the blocks but holds no further row.
constexpr int16_t kNarrowest = 128;
constexpr uint32_t kCushion = 120;

// A grey frame that holds the fewest rows in memory, its cache in the temporary directory.
FramePtr SmallFrame(int16_t width) {
  platform::SetMemoryBudgetForTests(0x4000000);
  const uint32_t used = 0x4000000 - GetFreeSpace(0);
  platform::SetMemoryBudgetForTests(
      uint32_t(used + FrameMinimumNeed(FRAMETYPE_GREY, width, kHeight) + kCushion));
  FramePtr f = CreateFrame(FRAMETYPE_GREY, width, kHeight, 0);
  platform::SetMemoryBudgetForTests(0);
  return f;
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const uint8_t choices = in.U8();
  const std::string_view file = in.Rest();
  const int16_t width = int16_t(kNarrowest + (choices & 0x1F));
  InitFrameStore(nullptr, 0, 100);
  FramePtr frame = SmallFrame(width);
  FUZZ_CHECK(frame != nullptr && frame->scalars.cacheFile != HFILE_ERROR);
  frame->scalars.replacementMode = uint8_t((choices >> 5) & 1);
  // Every row written, most of them evicted to the file.
  for (int16_t y = 0; y < kHeight; ++y)
    std::memset(LoadFrameLine(frame.get(), 0, y, true), y, size_t(width));
  // The file is replaced while the frame holds it open.
  HFILE other = _lcreat(frame->cacheName, 0);
  FUZZ_CHECK(other != HFILE_ERROR);
  if (!file.empty()) _lwrite(other, file.data(), UINT(std::min<size_t>(file.size(), 0xFFFF)));
  _lclose(other);
  FramePtr target = (choices & 0x40) ? SmallFrame(width) : nullptr;
  std::vector<uint8_t> onDisk(static_cast<size_t>(width));
  OFSTRUCT of{};
  const HFILE reader = OpenFile(frame->cacheName, &of, OF_READ);
  FUZZ_CHECK(reader != HFILE_ERROR);
  for (int16_t y = 0; y < kHeight; ++y) {
    const uint32_t position = frame->rowPositions[y] & ~kFrameRowDirty;
    const bool inMemory = frame->rowPointers[y] != nullptr;
    if (target) CopyFrameRow(frame.get(), target.get(), y);
    const uint8_t* row = LoadFrameLine(frame.get(), 0, y, false);
    if (inMemory) {
      FUZZ_CHECK(row != frame->scratchRow && row[0] == uint8_t(y));
      continue;
    }
    // What the file holds at the row's place now (rows evicted meanwhile may have grown it).
    UINT got = 0;
    if (_llseek(reader, LONG(position), 0) == LONG(position))
      got = _lread(reader, onDisk.data(), UINT(width));
    if (row == frame->scratchRow) {
      FUZZ_CHECK(IsFrameDamaged(frame.get()) && (got == UINT(HFILE_ERROR) || got < UINT(width)));
    } else {
      FUZZ_CHECK(got == UINT(width) && std::memcmp(row, onDisk.data(), size_t(width)) == 0);
    }
  }
  _lclose(reader);
  HGLOBAL dib = FrameToDib(frame.get(), nullptr);
  FUZZ_CHECK((dib == 0) == IsFrameDamaged(frame.get()));
  if (dib) GlobalFree(dib);
  if (target) {
    dib = FrameToDib(target.get(), nullptr);
    if (dib) GlobalFree(dib);
  }
}

std::string Seed(uint8_t choices, size_t bytes) {
  std::string file = "CACHE";
  for (size_t i = 0; file.size() < bytes; ++i) file += char(i * 31 + 7);
  return fuzzkit::Writer().U8(choices).Bytes(file).Str();
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Start();
  seeds.push_back({"whole", Seed(0x00, 5 + kNarrowest * kHeight + 1)});
  seeds.push_back({"cut-short", Seed(0x40, 5 + kNarrowest * 7 + 3)});
  seeds.push_back({"empty", Seed(0x20, 0)});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  const int result = fuzzkit::RunWithoutLeaks(data, size, &Run);
  InitFrameStore(nullptr, 1024, 75);
  return result;
}
