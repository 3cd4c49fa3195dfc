// The bitmap filter library's readers on a 2000 x 2000 photograph-like RGB image written by
// its own writers, each beside its image library called directly on the same bytes into a new
// buffer of RGB rows: TIFF (uncompressed and LZW) beside libtiff's strip reads, PNG beside
// libpng, JPEG beside libjpeg-turbo, GIF (the picture cut to 256 colours) beside giflib with
// its colour table applied, and BMP beside a copy of its rows (read into an image, and read
// as the filter library reads it, straight into the frame block it hands over). The reader's
// pixels are compared with the library's rows first; then both are timed round by round in
// thread processor time.
#include <benchmark/benchmark.h>
#include <gif_lib.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <memory>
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

// The reader's image as RGB rows.
std::vector<uint8_t> RgbOf(const zaravo::Image& image) {
  std::vector<uint8_t> rgb(size_t(image.width) * image.height * 3);
  for (int y = 0; y < image.height; ++y)
    for (int x = 0; x < image.width; ++x)
      zaravo::PixelRgb(image, x, y, &rgb[(size_t(y) * image.width + x) * 3]);
  return rgb;
}

bool LibpngRows(const zaravo::Bytes& file, std::vector<uint8_t>& rows) {
  png_image image{};
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, file.data(), file.size())) return false;
  image.format = PNG_FORMAT_RGB;
  rows.resize(PNG_IMAGE_SIZE(image));
  const bool ok = png_image_finish_read(&image, nullptr, rows.data(), 0, nullptr) != 0;
  png_image_free(&image);
  return ok;
}

bool LibjpegRows(const zaravo::Bytes& file, std::vector<uint8_t>& rows) {
  jpeg_decompress_struct info{};
  jpeg_error_mgr errors{};
  info.err = jpeg_std_error(&errors);
  jpeg_create_decompress(&info);
  jpeg_mem_src(&info, file.data(), static_cast<unsigned long>(file.size()));
  if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK) {
    jpeg_destroy_decompress(&info);
    return false;
  }
  info.out_color_space = JCS_RGB;
  jpeg_start_decompress(&info);
  const size_t rowBytes = size_t(info.output_width) * 3;
  rows.resize(rowBytes * info.output_height);
  while (info.output_scanline < info.output_height) {
    JSAMPROW row = rows.data() + rowBytes * info.output_scanline;
    jpeg_read_scanlines(&info, &row, 1);
  }
  jpeg_finish_decompress(&info);
  jpeg_destroy_decompress(&info);
  return true;
}

bool GiflibRows(const zaravo::Bytes& file, std::vector<uint8_t>& rows) {
  Memory m{file.data(), file.size(), 0};
  int code = 0;
  GifFileType* gif = DGifOpen(
      &m,
      [](GifFileType* g, GifByteType* bytes, int n) {
        return int(Read(static_cast<Memory*>(g->UserData), bytes, n));
      },
      &code);
  if (!gif) return false;
  bool ok = DGifSlurp(gif) == GIF_OK && gif->ImageCount > 0;
  if (ok) {
    const SavedImage& frame = gif->SavedImages[0];
    const ColorMapObject* map =
        frame.ImageDesc.ColorMap ? frame.ImageDesc.ColorMap : gif->SColorMap;
    const size_t w = size_t(frame.ImageDesc.Width), h = size_t(frame.ImageDesc.Height);
    ok = map && !frame.ImageDesc.Interlace;
    if (ok) {
      rows.resize(w * h * 3);
      for (size_t i = 0; i < w * h; ++i) {
        const GifColorType c = map->Colors[frame.RasterBits[i] % map->ColorCount];
        rows[3 * i] = c.Red;
        rows[3 * i + 1] = c.Green;
        rows[3 * i + 2] = c.Blue;
      }
    }
  }
  DGifCloseFile(gif, &code);
  return ok;
}

// A 24-bit BMP's rows, bottom row first and in blue, green, red order, copied into a new
// buffer top row first; each row copied as it is (its order of colours left alone), as the
// least any reader does.
bool BmpRows(const zaravo::Bytes& file, std::vector<uint8_t>& rows) {
  if (file.size() < 54) return false;
  uint32_t offset;
  int32_t width, height;
  std::memcpy(&offset, &file[10], 4);
  std::memcpy(&width, &file[18], 4);
  std::memcpy(&height, &file[22], 4);
  const size_t rowBytes = size_t(width) * 3, stride = (rowBytes + 3) & ~size_t(3);
  if (offset + stride * size_t(height) > file.size()) return false;
  rows.resize(rowBytes * size_t(height));
  for (int32_t y = 0; y < height; ++y)
    std::memcpy(&rows[rowBytes * size_t(y)], &file[offset + stride * size_t(height - 1 - y)],
                rowBytes);
  return true;
}

// The bitmap reader as the filter library runs it, into the frame block it hands over, beside
// a copy of the rows into a new buffer. Each side hands over a new block and frees the one of
// its round before; neither writes its block before its rows go in (the frame's zero rows are
// pages the system hands out zero, the copy's buffer is left as it comes), so both touch the
// same amount of fresh memory once.
void BM_ReadBmpFrameAgainstRowCopy(benchmark::State& state) {
  const zaravo::Image picture = Picture();
  zaravo::Bytes file;
  if (picture.pixels.empty() || !zaravo::WriteBmp(picture, file)) {
    state.SkipWithError("could not write the file");
    return;
  }
  void* frame = nullptr;
  std::string damage, error;
  bool failed = false;
  auto reader = [&] {
    void* read = zaravo::ReadBmpAsFrame(file.data(), file.size(), damage, error);
    if (!read) failed = true;
    FreeBitmapFrame(frame);
    frame = read;
  };
  std::unique_ptr<uint8_t[]> theirs;
  auto copy = [&] {
    std::unique_ptr<uint8_t[]> rows;
    uint32_t offset;
    std::memcpy(&offset, &file[10], 4);
    constexpr size_t kRowBytes = kSize * 3, kStride = (kRowBytes + 3) & ~size_t(3);
    if (file.size() < offset + kStride * kSize) {
      failed = true;
      return;
    }
    rows.reset(new uint8_t[kRowBytes * kSize]);
    for (size_t y = 0; y < kSize; ++y)
      std::memcpy(&rows[kRowBytes * y], &file[offset + kStride * (kSize - 1 - y)], kRowBytes);
    theirs = std::move(rows);
  };
  reader();
  copy();
  bool same = !failed && ZvFrameWidth(frame) == kSize && ZvFrameHeight(frame) == kSize &&
              ZvFrameDepth(frame) == ZVDEPTH_RGB;
  for (int y = 0; same && y < kSize; ++y) {
    const uint8_t* ours = ZvFrameRow(frame, y);
    const uint8_t* copied = &theirs[size_t(y) * kSize * 3];
    same = std::memcmp(ours, picture.Row(y), kSize * 3) == 0;
    for (int x = 0; same && x < kSize; ++x)
      same = ours[3 * x] == copied[3 * x + 2] && ours[3 * x + 1] == copied[3 * x + 1] &&
             ours[3 * x + 2] == copied[3 * x];
  }
  if (!same) {
    FreeBitmapFrame(frame);
    state.SkipWithError("the decoded pixels differ");
    return;
  }
  bench::CAlternation rounds;
  for (auto _ : state) rounds.Round(reader, copy);
  FreeBitmapFrame(frame);
  state.counters["ours_ms"] = rounds.MedianA() * 1e3;
  state.counters["copy_ms"] = rounds.MedianB() * 1e3;
  bench::PrintRatio("bench_bitmaps",
                    "decode a 2000 x 2000 24-bit BMP into its frame / a copy of its rows", rounds,
                    "<= 1.05");
}
BENCHMARK(BM_ReadBmpFrameAgainstRowCopy)->Iterations(41)->Unit(benchmark::kMillisecond);

enum Format { kPng, kJpeg, kGif, kBmp };

void BM_ReadAgainstLibrary(benchmark::State& state) {
  const Format format = Format(state.range(0));
  zaravo::Image picture = Picture();
  if (format == kGif) {
    // 256 colours: each channel to its top three, three and two bits.
    for (uint8_t& v : picture.pixels) v &= 0xE0;
    for (int y = 0; y < kSize; ++y)
      for (int x = 0; x < kSize; ++x) picture.Row(y)[3 * x + 2] &= 0xC0;
  }
  zaravo::Bytes file;
  bool written = !picture.pixels.empty();
  zaravo::Reader read = nullptr;
  bool (*library)(const zaravo::Bytes&, std::vector<uint8_t>&) = nullptr;
  const char* row = "";
  switch (format) {
    case kPng:
      written = written && zaravo::WritePng(picture, file);
      read = &zaravo::ReadPng;
      library = &LibpngRows;
      row = "decode a 2000 x 2000 RGB PNG / libpng";
      break;
    case kJpeg:
      written = written && zaravo::WriteJpeg(picture, 90, file);
      read = &zaravo::ReadJpeg;
      library = &LibjpegRows;
      row = "decode a 2000 x 2000 JPEG / libjpeg-turbo";
      break;
    case kGif:
      written = written && zaravo::WriteGif(picture, file);
      read = &zaravo::ReadGif;
      library = &GiflibRows;
      row = "decode a 2000 x 2000 GIF / giflib with its colour table applied";
      break;
    case kBmp:
      written = written && zaravo::WriteBmp(picture, file);
      read = &zaravo::ReadBmp;
      library = &BmpRows;
      row = "decode a 2000 x 2000 24-bit BMP into an image / a copy of its rows";
      break;
  }
  if (!written) {
    state.SkipWithError("could not write the file");
    return;
  }
  zaravo::Image ours;
  std::string error;
  std::vector<uint8_t> theirs;
  bool failed = false;
  auto reader = [&] {
    zaravo::Image image;
    if (!read(file.data(), file.size(), image, error)) failed = true;
    ours = std::move(image);
  };
  auto peer = [&] {
    std::vector<uint8_t> rows;
    if (!library(file, rows)) failed = true;
    theirs = std::move(rows);
  };
  reader();
  peer();
  if (failed || ours.width != kSize || ours.height != kSize) {
    state.SkipWithError("a side did not decode the file");
    return;
  }
  std::vector<uint8_t> expected = theirs;
  if (format == kBmp)
    for (size_t i = 0; i + 2 < expected.size(); i += 3) std::swap(expected[i], expected[i + 2]);
  if (RgbOf(ours) != expected) {
    state.SkipWithError("the decoded pixels differ");
    return;
  }
  bench::CAlternation rounds;
  for (auto _ : state) rounds.Round(reader, peer);
  state.counters["ours_ms"] = rounds.MedianA() * 1e3;
  state.counters["library_ms"] = rounds.MedianB() * 1e3;
  bench::PrintRatio("bench_bitmaps", row, rounds, "<= 1.05");
}
BENCHMARK(BM_ReadAgainstLibrary)
    ->ArgName("format")
    ->DenseRange(kPng, kBmp)
    ->Iterations(21)
    ->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
