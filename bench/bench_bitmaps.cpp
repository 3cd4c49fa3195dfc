// The bitmap filter library's TIFF reader on a 2000 x 2000 photograph-like RGB image, stored
// uncompressed and with LZW, beside libtiff called directly on the same bytes: the file opened
// from memory and every strip decoded into a new buffer of the image's rows. The reader's image
// (its frame block included) is compared with libtiff's rows first; then both are timed round
// by round in thread processor time.
#include <benchmark/benchmark.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "platform/outside/zaravo/codecs.h"

namespace {

constexpr int kSize = 2000;

// Smooth gradients with a little seeded noise, as a scanned picture has.
zaravo::Image Picture() {
  zaravo::Image image;
  if (!zaravo::AllocImage(image, ZVDEPTH_RGB, kSize, kSize)) return image;
  uint32_t s = 99;
  for (int y = 0; y < kSize; ++y) {
    uint8_t* row = image.Row(y);
    for (int x = 0; x < kSize; ++x) {
      s = s * 1664525u + 1013904223u;
      const int noise = int(s >> 29) - 4;
      row[3 * x] = uint8_t(std::clamp(x * 255 / kSize + noise, 0, 255));
      row[3 * x + 1] = uint8_t(std::clamp(y * 255 / kSize + noise, 0, 255));
      row[3 * x + 2] = uint8_t(std::clamp(128 + int(60 * std::sin(x * 0.01 + y * 0.02)), 0, 255));
    }
  }
  return image;
}

struct Memory {
  const uint8_t* data;
  size_t size, at;
};

tmsize_t Read(thandle_t h, void* buffer, tmsize_t n) {
  auto* m = static_cast<Memory*>(h);
  const size_t take = std::min(size_t(n), m->size - std::min(m->at, m->size));
  std::memcpy(buffer, m->data + m->at, take);
  m->at += take;
  return tmsize_t(take);
}
tmsize_t Write(thandle_t, void*, tmsize_t) {
  return -1;
}
toff_t Seek(thandle_t h, toff_t offset, int whence) {
  auto* m = static_cast<Memory*>(h);
  m->at = size_t((whence == SEEK_CUR ? m->at : whence == SEEK_END ? m->size : 0) + offset);
  return m->at;
}
int Close(thandle_t) {
  return 0;
}
toff_t Size(thandle_t h) {
  return static_cast<Memory*>(h)->size;
}
int Map(thandle_t, void**, toff_t*) {
  return 0;
}
void Unmap(thandle_t, void*, toff_t) {}

// libtiff directly: every strip decoded into rows; false when a strip does not decode whole.
bool LibtiffRows(const zaravo::Bytes& file, std::vector<uint8_t>& rows) {
  Memory m{file.data(), file.size(), 0};
  TIFF* tiff =
      TIFFClientOpen("memory", "rm", &m, &Read, &Write, &Seek, &Close, &Size, &Map, &Unmap);
  if (!tiff) return false;
  uint32_t width = 0, height = 0, perStrip = 0;
  TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width);
  TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height);
  TIFFGetFieldDefaulted(tiff, TIFFTAG_ROWSPERSTRIP, &perStrip);
  const size_t rowBytes = size_t(width) * 3;
  rows.resize(rowBytes * height);
  bool ok = perStrip > 0;
  for (uint32_t y = 0, s = 0; ok && y < height; y += perStrip, ++s) {
    const tmsize_t want = tmsize_t(rowBytes * std::min(perStrip, height - y));
    ok = TIFFReadEncodedStrip(tiff, s, rows.data() + rowBytes * y, want) == want;
  }
  TIFFClose(tiff);
  return ok;
}

void BM_ReadTiffAgainstLibtiff(benchmark::State& state) {
  const int16_t compression = int16_t(state.range(0));
  const zaravo::Image picture = Picture();
  zaravo::Bytes file;
  if (picture.pixels.empty() || !zaravo::WriteTiff(picture, compression, file)) {
    state.SkipWithError("could not write the file");
    return;
  }
  zaravo::Image ours;
  std::string error;
  std::vector<uint8_t> theirs;
  bool failed = false;
  auto reader = [&] {
    zaravo::Image image;
    if (!zaravo::ReadTiff(file.data(), file.size(), image, error)) failed = true;
    ours = std::move(image);
  };
  // Each side hands over an image of its own, as a reader does: libtiff's rows go into a new
  // buffer every time, as the reader's into a new frame.
  auto libtiff = [&] {
    std::vector<uint8_t> rows;
    if (!LibtiffRows(file, rows)) failed = true;
    theirs = std::move(rows);
  };
  reader();
  libtiff();
  bool same = !failed && ours.width == kSize && ours.height == kSize;
  for (int y = 0; same && y < kSize; ++y)
    same = std::memcmp(ours.Row(y), theirs.data() + size_t(y) * kSize * 3, kSize * 3) == 0 &&
           std::memcmp(ours.Row(y), picture.Row(y), kSize * 3) == 0;
  if (!same) {
    state.SkipWithError("the decoded pixels differ");
    return;
  }
  bench::CAlternation rounds;
  for (auto _ : state) rounds.Round(reader, libtiff);
  state.counters["ours_ms"] = rounds.MedianA() * 1e3;
  state.counters["libtiff_ms"] = rounds.MedianB() * 1e3;
  bench::PrintRatio("bench_bitmaps",
                    compression ? "decode a 2000 x 2000 RGB TIFF, LZW / libtiff's strips"
                                : "decode a 2000 x 2000 RGB TIFF, uncompressed / libtiff's strips",
                    rounds, "<= 1.05");
}
BENCHMARK(BM_ReadTiffAgainstLibtiff)
    ->ArgName("lzw")
    ->Arg(0)
    ->Arg(1)
    ->Iterations(41)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
