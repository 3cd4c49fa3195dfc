// The drawing stream's block coders on a large drawing's chunk data, beside zlib's inflate
// and deflate (level 6) of the same bytes in the same run. The data is what a drawing of
// many symbols holds: tokens, records and typed values (transforms, bounds, point lists,
// colours) and property lists, written through the stream.
#include <benchmark/benchmark.h>
#include <zlib.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "foundation/taskregistry.h"
#include "stream/blockcoder.h"
#include "stream/drawingstream.h"
#include "stream/lzhcoder.h"
#include "stream/tokens.h"
#include "stream/typedvalues.h"

namespace {

using stream::CDrawingStream;

// Writes symbol-like records for count symbols into a stored-block memory stream and gives
// the decoded chunk data back.
std::vector<uint8_t> MakeChunkData(int count) {
  std::unique_ptr<foundation::TaskRegistry> registry;
  foundation::CreateTaskRegistry(registry);
  CDrawingStream out(stream::BLOCKMETHOD_STORED, stream::STREAMFLAG_MEMORY_ARG, nullptr, 0,
                     stream::FORMAT_VERSION_41);
  if (!out.OpenForWrite(nullptr)) return {};
  uint32_t isList = 0, id = mmioFOURCC('d', 'r', 's', 't');
  (void)out.DescendChunk(isList, id);
  // The seed is fixed and mt19937's sequence is set by the standard, so each run writes the same
  // records and the sizes and ratios of different runs can be compared. Adding, removing or moving
  // an rng() call changes every value after it.
  std::mt19937 rng(42);
  std::vector<uint32_t> written;
  auto token = [&](uint32_t t) { (void)stream::WriteToken(out, t); };
  for (int i = 0; i < count; ++i) {
    // Tokens come in nested pairs, an even value and later the odd value one above it: 0xC0000050
    // here is answered by 0xC0000051 at the end of the record, 0x8000005C by 0x8000005D,
    // 0x80000052 by 0x80000053. A token added inside needs its partner at the same depth.
    token(0xC0000050);
    token(0);
    token(0x8000005C);
    token(0x80000052);
    // The cast keeps the low byte of the index, so header bytes repeat every 256 records: i = 256
    // writes 0 again.
    const uint8_t header[14] = {1, 0, uint8_t(i), 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0};
    (void)stream::WriteRecord(out, 80, header, sizeof header);
    geometry::TransformRecord transform;
    // Records 0, 3, 6 and so on get an unscaled matrix with a random offset; the others write the
    // transform as it was constructed, so the data mixes repeating values with varying ones.
    if (i % 3 == 0) transform.matrix = {1, 0, 0, 1, double(rng() % 100000), double(rng() % 100000)};
    (void)stream::WriteTypedValue(out, stream::TVAL_TRANSFORM, transform);
    const int32_t x = int32_t(rng() % 200000), y = int32_t(rng() % 200000);
    // Calls inside braces are evaluated left to right, so the two random extents are drawn in a
    // fixed order. The width and height are 0 to 4999, so right and bottom never fall below left
    // and top.
    const geometry::BoundsL bounds = {x, y, x + int32_t(rng() % 5000), y + int32_t(rng() % 5000)};
    (void)stream::WriteTypedValue(out, stream::TVAL_RECT, bounds);
    (void)stream::WriteTypedValue(out, stream::TVAL_RECT, bounds);
    token(0x80000053);
    token(0x800000C0);
    // % and * have equal precedence and group from the left, so the first component is one of 0,
    // 64, 128 and 192.
    const graphics::ColorSpec color = graphics::MakeRgbColor(uint8_t(rng() % 4 * 64), 0, 255);
    (void)stream::WriteTypedValue(out, stream::TVAL_COLOR, color);
    token(0x800000C1);
    token(0xC0000070);
    token(0);
    // Gives 0x80000080, 82, 84 or 86 by the index modulo 4. The token after the points adds the
    // same 2 * (i % 4) to 0x80000081, so the two stay a pair: i = 3 writes 0x80000086 and then
    // 0x80000087.
    token(0x80000080 + 2 * (i % 4));
    geometry::PointList points;
    // 4 to 15 points.
    const int n = 4 + int(rng() % 12);
    (void)geometry::CPointList::InitWithCapacity(points, n);
    geometry::PointL p = {x, y};
    // A random walk: each point lies -1000 to 999 units from the one before on both axes, and the
    // first is already one step away from (x, y). Neighbouring points therefore differ by small
    // amounts, unlike independent random coordinates.
    for (int k = 0; k < n; ++k) {
      p.x += int32_t(rng() % 2000) - 1000;
      p.y += int32_t(rng() % 2000) - 1000;
      points.points[k] = p;
    }
    // The loop stores straight into the array, so the number of points is set by hand, and before
    // the list is written.
    points.count = uint16_t(n);
    (void)stream::WriteTypedValue(out, stream::TVAL_POINTLIST, points);
    token(0x80000081 + 2 * (i % 4));
    token(0xC0000071);
    token(0x8000005D);
    token(0xC0000051);
  }
  (void)out.AscendChunk(0);
  // Close hands the finished memory stream over in block, which this function then owns and frees
  // after the chunk has been copied out.
  HGLOBAL block = 0;
  if (!out.Close(1, &block)) return {};
  // The chunk's data: the bytes of its stored blocks, one after the other.
  std::vector<uint8_t> data;
  const auto* file = static_cast<const uint8_t*>(GlobalLock(block));
  // A RIFF size field at offset 4 leaves out the 8 bytes of the form's id and of the size itself,
  // so the file is formSize + 8 bytes long. The length comes from there because a global block can
  // be larger than what was written into it.
  uint32_t formSize;
  std::memcpy(&formSize, file + 4, 4);
  const std::string bytes(reinterpret_cast<const char*>(file), formSize + 8);
  GlobalUnlock(block);
  // The chunk is located by its id: the size follows 4 bytes later and the first block header 8
  // bytes later.
  const size_t at = bytes.find("drst");
  uint32_t size;
  std::memcpy(&size, bytes.data() + at + 4, 4);
  // Each block is a 4-byte header and its bytes; the mask takes the length from the low 28 bits.
  // With blocks of 100 and 50 bytes the chunk size is 158: pos advances by 104, then by 54, and
  // lands exactly on the end.
  for (size_t pos = at + 8; pos + 4 <= at + 8 + size;) {
    uint32_t header;
    std::memcpy(&header, bytes.data() + pos, 4);
    const uint32_t n = header & 0x0FFFFFFF;
    data.insert(data.end(), bytes.begin() + long(pos) + 4, bytes.begin() + long(pos + 4 + n));
    pos += 4 + n;
  }
  GlobalFree(block);
  foundation::DestroyTaskRegistry(registry);
  return data;
}

const std::vector<uint8_t>& ChunkData() {
  // Built on the first call and kept until the program ends. The benchmarks call this before their
  // timed loops, so making the data is not measured, and the references they hold stay valid.
  static const std::vector<uint8_t> data = MakeChunkData(100000);
  return data;
}

// Two parallel lists: methods[i] tells how blocks[i] is held, 1 for the plain bytes and 3 for LZW
// codes. Each block adds one entry to both.
struct Coded {
  std::vector<std::vector<uint8_t>> blocks;  // each block's stored bytes
  std::vector<uint32_t> methods;
};

// Codes the data block by block, the last one being shorter where the size is no multiple of
// kBlockSize. The width is not kept in the result, so whoever expands the blocks must pass the
// same one; the decoding benchmarks use 11 on both sides.
Coded CodeLzw(int width) {
  const auto& data = ChunkData();
  auto coder = std::make_unique<stream::CLzwCoder>();
  Coded coded;
  std::vector<uint8_t> out(stream::kCodedBufferSize);
  for (size_t at = 0; at < data.size(); at += stream::kBlockSize) {
    const uint32_t n = uint32_t(std::min<size_t>(stream::kBlockSize, data.size() - at));
    const uint32_t length =
        coder->Compress(data.data() + at, n, width, out.data(), stream::kCodedBufferSize, n);
    // A block whose coded length equals or exceeds its own is kept plain, as coding it would gain
    // nothing.
    if (length < n) {
      coded.blocks.emplace_back(out.begin(), out.begin() + length);
      coded.methods.push_back(3);
    } else {
      coded.blocks.emplace_back(data.begin() + at, data.begin() + at + n);
      coded.methods.push_back(1);
    }
  }
  return coded;
}

void BM_LzwEncode(benchmark::State& state) {
  const auto& data = ChunkData();
  auto coder = std::make_unique<stream::CLzwCoder>();
  std::vector<uint8_t> out(stream::kCodedBufferSize);
  size_t stored = 0;
  for (auto _ : state) {
    // Reset in each pass, so that the ratio after the loop describes one pass over the data and
    // not the sum of all passes.
    stored = 0;
    for (size_t at = 0; at < data.size(); at += stream::kBlockSize) {
      const uint32_t n = uint32_t(std::min<size_t>(stream::kBlockSize, data.size() - at));
      // Counts what a stream would hold: the 4-byte header and the coded bytes, or the plain bytes
      // where coding does not shrink the block. A block of 1000 bytes coded to 400 counts 404; one
      // that grows counts 1004.
      stored += 4 + std::min(n, coder->Compress(data.data() + at, n, int(state.range(0)),
                                                out.data(), stream::kCodedBufferSize, n));
    }
    benchmark::DoNotOptimize(stored);
  }
  state.SetBytesProcessed(int64_t(state.iterations() * data.size()));
  state.counters["ratio"] = double(stored) / double(data.size());
}
BENCHMARK(BM_LzwEncode)->Arg(11)->Arg(12)->Unit(benchmark::kMillisecond);

void BM_LzwDecode(benchmark::State& state) {
  const auto& data = ChunkData();
  const Coded coded = CodeLzw(11);
  auto coder = std::make_unique<stream::CLzwCoder>();
  // Each block is expanded to the start of this one buffer, with kDecodeSlack bytes kept beyond it
  // for Expand. Since every block overwrites the last, the loop can check the total length but not
  // the contents; BM_LzwDecodeAgainstZlib compares the bytes.
  std::vector<uint8_t> out(stream::kCodedBufferSize + stream::kDecodeSlack);
  for (auto _ : state) {
    size_t made = 0;
    for (size_t i = 0; i < coded.blocks.size(); ++i) {
      const auto& block = coded.blocks[i];
      if (coded.methods[i] == 1) {
        std::memcpy(out.data(), block.data(), block.size());
        made += block.size();
      } else {
        made += size_t(coder->Expand(block.data(), uint32_t(block.size()), 11, out.data(),
                                     stream::kBlockSize));
      }
    }
    if (made != data.size()) state.SkipWithError("decoded size differs");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * data.size()));
}
BENCHMARK(BM_LzwDecode)->Unit(benchmark::kMillisecond);

void BM_RunLengthEncode(benchmark::State& state) {
  const auto& data = ChunkData();
  std::vector<uint8_t> out(stream::kCodedBufferSize);
  for (auto _ : state) {
    // The sum merely keeps the calls from being optimised away. It counts neither headers nor a
    // plain fallback, so no ratio is reported from it.
    size_t stored = 0;
    for (size_t at = 0; at < data.size(); at += stream::kBlockSize) {
      const uint32_t n = uint32_t(std::min<size_t>(stream::kBlockSize, data.size() - at));
      stored +=
          stream::RunLengthCompress(data.data() + at, n, out.data(), stream::kCodedBufferSize);
    }
    benchmark::DoNotOptimize(stored);
  }
  state.SetBytesProcessed(int64_t(state.iterations() * data.size()));
}
BENCHMARK(BM_RunLengthEncode)->Unit(benchmark::kMillisecond);

void BM_RunLengthDecode(benchmark::State& state) {
  const auto& data = ChunkData();
  // Coded once before the timed loop. Blocks are kept in run-length form even if they grew, so the
  // loop has no plain-copy branch like that of the LZW decoder.
  std::vector<std::vector<uint8_t>> blocks;
  std::vector<uint8_t> out(stream::kCodedBufferSize);
  for (size_t at = 0; at < data.size(); at += stream::kBlockSize) {
    const uint32_t n = uint32_t(std::min<size_t>(stream::kBlockSize, data.size() - at));
    const uint32_t m =
        stream::RunLengthCompress(data.data() + at, n, out.data(), stream::kCodedBufferSize);
    blocks.emplace_back(out.begin(), out.begin() + m);
  }
  for (auto _ : state) {
    size_t made = 0;
    for (const auto& block : blocks)
      made += size_t(stream::RunLengthExpand(block.data(), uint32_t(block.size()), out.data(),
                                             stream::kBlockSize));
    if (made != data.size()) state.SkipWithError("decoded size differs");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * data.size()));
}
BENCHMARK(BM_RunLengthDecode)->Unit(benchmark::kMillisecond);

// zlib over the whole data at once, as a program would use it.
std::vector<uint8_t> Deflate(const std::vector<uint8_t>& data) {
  // compressBound gives the worst-case length. compress2 reads size as the room available and
  // replaces it with the length produced, which the resize then cuts the buffer to.
  uLongf size = compressBound(uLong(data.size()));
  std::vector<uint8_t> out(size);
  compress2(out.data(), &size, data.data(), uLong(data.size()), 6);
  out.resize(size);
  return out;
}

void BM_ZlibDeflate6(benchmark::State& state) {
  const auto& data = ChunkData();
  size_t stored = 0;
  for (auto _ : state) {
    // Each pass also pays for zlib's set-up and for allocating and zeroing the output vector,
    // while the LZW and run-length encoders reuse one buffer.
    const std::vector<uint8_t> out = Deflate(data);
    stored = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * data.size()));
  state.counters["ratio"] = double(stored) / double(data.size());
}
BENCHMARK(BM_ZlibDeflate6)->Unit(benchmark::kMillisecond);

void BM_ZlibInflate(benchmark::State& state) {
  const auto& data = ChunkData();
  const std::vector<uint8_t> coded = Deflate(data);
  std::vector<uint8_t> out(data.size());
  for (auto _ : state) {
    // uncompress overwrites size with the length it produced, so it has to be set back to the
    // buffer's capacity in each pass.
    uLongf size = uLongf(out.size());
    uncompress(out.data(), &size, coded.data(), uLong(coded.size()));
    if (size != data.size()) state.SkipWithError("inflated size differs");
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * data.size()));
}
BENCHMARK(BM_ZlibInflate)->Unit(benchmark::kMillisecond);

// zlib's inflate of the whole data into out (as long as the data); out holds one byte when
// the result is not the data's length.
void InflateWhole(const std::vector<uint8_t>& deflated, size_t length, std::vector<uint8_t>& out) {
  uLongf size = uLongf(out.size());
  if (uncompress(out.data(), &size, deflated.data(), uLong(deflated.size())) != Z_OK ||
      size != length) {
    // The one-byte result makes the caller's comparison with the input fail. It also makes later
    // calls with the same buffer fail, because the room offered to zlib is taken from out.size().
    out.assign(1, 0);
  }
  benchmark::DoNotOptimize(out.data());
}

// The LZW blocks and zlib's inflate round by round, each writing the whole output (every
// block at its own place) into a buffer of its own; both outputs are compared with the input
// before the rounds. speed is zlib's median time over the blocks' (above 1: the blocks give
// more megabytes of output a second).
void BM_LzwDecodeAgainstZlib(benchmark::State& state) {
  const auto& data = ChunkData();
  const Coded coded = CodeLzw(11);
  const std::vector<uint8_t> deflated = Deflate(data);
  auto coder = std::make_unique<stream::CLzwCoder>();
  std::vector<uint8_t> lzwOut(data.size() + stream::kDecodeSlack), zlibOut(data.size());
  size_t made = 0;
  auto lzw = [&] {
    // made lives outside the lambda so the check below can read it; it is reset here so that every
    // round writes from the front of the buffer again.
    made = 0;
    for (size_t i = 0; i < coded.blocks.size(); ++i) {
      const auto& block = coded.blocks[i];
      uint8_t* at = lzwOut.data() + made;
      if (coded.methods[i] == 1) {
        std::memcpy(at, block.data(), block.size());
        made += block.size();
      } else {
        // Room is capped by what is left of the data: with 100 bytes to go the last block gets 100
        // and not kBlockSize. The kDecodeSlack bytes at the end of lzwOut stay beyond it.
        const uint32_t room = uint32_t(std::min<size_t>(stream::kBlockSize, data.size() - made));
        const int32_t n = coder->Expand(block.data(), uint32_t(block.size()), 11, at, room);
        // Stopping leaves made short of the data's size, which the check before the rounds
        // reports.
        if (n <= 0) break;
        made += size_t(n);
      }
    }
    benchmark::DoNotOptimize(lzwOut.data());
  };
  auto zlib = [&] { InflateWhole(deflated, data.size(), zlibOut); };
  lzw();
  zlib();
  // lzwOut is longer than the data by the slack, so the comparison runs over the data's range and
  // the length is checked through made. zlibOut has the exact size and can be compared whole.
  if (made != data.size() || !std::equal(data.begin(), data.end(), lzwOut.begin()) ||
      zlibOut != data) {
    state.SkipWithError("decoded bytes differ");
    return;
  }
  bench::CAlternation rounds;
  for (auto _ : state) rounds.Round(lzw, zlib);
  const double wall = rounds.WallRatio(), cpu = rounds.CpuRatio();
  // WallRatio is the first side's time over the second's, here LZW over zlib. The inverse turns it
  // into a speed: a ratio of 0.25 gives 4.0. A ratio of zero is reported as speed 0 instead of
  // being divided by.
  const double speed = wall > 0 ? 1.0 / wall : 0;
  state.counters["lzw_ms"] = rounds.MedianA() * 1e3;
  state.counters["zlib_ms"] = rounds.MedianB() * 1e3;
  state.counters["speed"] = speed;
  state.counters["cpu_speed"] = cpu > 0 ? 1.0 / cpu : 0;
  std::printf("LZW blocks decode: %.2fx zlib -6 inflate (cpu %.2fx); %zu bytes compared\n", speed,
              cpu > 0 ? 1.0 / cpu : 0, data.size());
  bench::PrintRatio("bench_nativefile", "decode LZW blocks / zlib -6 inflate, speed", rounds,
                    ">= 3.0", true);
}
// A fixed count runs the loop once with 15 rounds, where the library would otherwise pick the
// count by elapsed time; an odd number of rounds also has a true middle value for the median.
BENCHMARK(BM_LzwDecodeAgainstZlib)->Iterations(15)->Unit(benchmark::kMillisecond);

// The whole stream: the same data written as LZW blocks into a memory stream and read back.
void BM_StreamReadLzw(benchmark::State& state) {
  const auto& data = ChunkData();
  CDrawingStream out(stream::BLOCKMETHOD_LZW11, stream::STREAMFLAG_MEMORY_ARG, nullptr, 0,
                     stream::FORMAT_VERSION_41);
  HGLOBAL block = 0;
  uint32_t isList = 0, id = mmioFOURCC('d', 'r', 's', 't');
  // The steps depend on each other, and || stops at the first that fails, so Close is reached only
  // after a complete write and block is used only after a successful Close.
  if (!out.OpenForWrite(nullptr) || out.DescendChunk(isList, id) != 1 ||
      !out.Write(data.data(), uint32_t(data.size())) || !out.Close(1, &block)) {
    state.SkipWithError("could not write");
    return;
  }
  std::vector<uint8_t> back(data.size());
  for (auto _ : state) {
    // A new reader is opened on the same block in each pass, so the time covers opening and
    // finding the chunk as well as decoding. It is given neither LZW11 nor a format version, so
    // the coding must come from the stream itself. The block has to outlive all passes and is
    // freed after the loop.
    CDrawingStream in(0, stream::STREAMFLAG_MEMORY_ARG, nullptr, 0, 0);
    if (!in.OpenForRead(nullptr, block)) break;
    in.AscendChunk(0);
    isList = 0;
    (void)in.DescendChunk(isList, id);
    if (!in.Read(back.data(), uint32_t(back.size()))) state.SkipWithError("could not read");
    in.Close(0, nullptr);
  }
  GlobalFree(block);
  state.SetBytesProcessed(int64_t(state.iterations() * data.size()));
}
BENCHMARK(BM_StreamReadLzw)->Unit(benchmark::kMillisecond);

// -------------------------------------------------------------------------------------------
// The LZH coder on the drawing's chunk data and on a text corpus (the licence texts every
// Debian system carries), beside zlib level 6 of the same bytes. -lh5- reaches at most 8 KB
// back (13 bits; the slide shows' 11 bits reach 2 KB); zlib works with its own 32 KB window in
// every comparison, and is held to the window of the LZH run in a second row of each.

const std::vector<uint8_t>& TextCorpus() {
  // Read once on the first call, like the chunk data. The directory iterator throws if the folder
  // cannot be opened, so the text rows need a system that has it.
  static const std::vector<uint8_t> data = [] {
    std::vector<uint8_t> bytes;
    std::vector<std::filesystem::path> files;
    // Each licence once: the unversioned names are links to one of the versions.
    for (const auto& e : std::filesystem::directory_iterator("/usr/share/common-licenses")) {
      // is_regular_file follows links, so a link to a licence would pass it; the second test is
      // what leaves links out.
      if (e.is_regular_file() && !e.is_symlink()) files.push_back(e.path());
    }
    // A directory is listed in no defined order; sorting gives the same corpus, and so the same
    // matches and ratios, in each run.
    std::sort(files.begin(), files.end());
    for (const auto& f : files) {
      std::ifstream in(f, std::ios::binary);
      bytes.insert(bytes.end(), std::istreambuf_iterator<char>(in), {});
    }
    return bytes;
  }();
  return data;
}

// which is the benchmarks' "text" argument: 0 selects the chunk data, any other value the licence
// texts.
const std::vector<uint8_t>& Corpus(int64_t which) {
  return which == 0 ? ChunkData() : TextCorpus();
}

void BM_LzhEncode(benchmark::State& state) {
  const auto& data = Corpus(state.range(0));
  // Declared outside the loop because the ratio is taken from the last pass's output.
  std::vector<uint8_t> out;
  for (auto _ : state) {
    if (!stream::EncodeLZHBytes(data, int16_t(state.range(1)), out)) {
      state.SkipWithError("could not encode");
    }
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * data.size()));
  state.counters["ratio"] = double(out.size()) / double(data.size());
}
BENCHMARK(BM_LzhEncode)
    ->ArgNames({"text", "bits"})
    ->Args({0, 11})
    ->Args({0, 13})
    ->Args({1, 11})
    ->Args({1, 13})
    ->Unit(benchmark::kMillisecond);

void BM_LzhDecode(benchmark::State& state) {
  const auto& data = Corpus(state.range(0));
  std::vector<uint8_t> coded;
  if (!stream::EncodeLZHBytes(data, int16_t(state.range(1)), coded)) {
    state.SkipWithError("could not encode");
    return;
  }
  // Into one buffer, as an installer writes a member out.
  struct Sink {
    // One object serves both callbacks: in and at are the source and its read position, out and
    // written the target and its write position. The target must hold the full length passed to
    // DecodeLZHBlock, since write appends whatever count it is given.
    const std::vector<uint8_t>* in;
    size_t at;
    uint8_t* out;
    size_t written;
  };
  std::vector<uint8_t> out(data.size());
  for (auto _ : state) {
    // Rebuilt in each pass so that both positions start at 0.
    Sink sink{&coded, 0, out.data(), 0};
    // Neither lambda captures anything, so both can be passed as plain function pointers; their
    // state arrives through c.
    auto read = [](uint8_t* buffer, uint16_t count, void* c) -> uint16_t {
      auto* s = static_cast<Sink*>(c);
      // Near the end fewer bytes than asked are given: with 100 left and a request for 4096 it
      // returns 100, and the next call returns 0. The result never exceeds count, so it fits
      // uint16_t.
      const size_t n = std::min<size_t>(count, s->in->size() - s->at);
      std::memcpy(buffer, s->in->data() + s->at, n);
      s->at += n;
      return uint16_t(n);
    };
    auto write = [](const uint8_t* buffer, uint16_t count, void* c) -> int16_t {
      auto* s = static_cast<Sink*>(c);
      std::memcpy(s->out + s->written, buffer, count);
      s->written += count;
      return 1;
    };
    uint16_t error = 0;
    if (!stream::DecodeLZHBlock(read, write, uint32_t(data.size()), &error, &sink)) {
      state.SkipWithError("could not decode");
    }
    benchmark::DoNotOptimize(out.data());
  }
  // Compared after the loop to keep it out of the time; this covers the output of the last pass.
  if (out != data) state.SkipWithError("decoded bytes differ");
  state.SetBytesProcessed(int64_t(state.iterations() * data.size()));
}
BENCHMARK(BM_LzhDecode)
    ->ArgNames({"text", "bits"})
    ->Args({0, 11})
    ->Args({0, 13})
    ->Args({1, 11})
    ->Args({1, 13})
    ->Unit(benchmark::kMillisecond);

// zlib level 6 with a window of the given bits (15 is zlib's own).
std::vector<uint8_t> DeflateWindow(const std::vector<uint8_t>& data, int bits) {
  std::vector<uint8_t> out(compressBound(uLong(data.size())) + 64);
  // Zeroed, so zlib uses its own allocation functions.
  z_stream z{};
  // A positive window size from 9 to 15 makes zlib write its header and checksum, the form that
  // uncompress expects; a negative one would give raw deflate data that it rejects.
  deflateInit2(&z, 6, Z_DEFLATED, bits, 8, Z_DEFAULT_STRATEGY);
  z.next_in = const_cast<Bytef*>(data.data());
  z.avail_in = uInt(data.size());
  z.next_out = out.data();
  z.avail_out = uInt(out.size());
  // A single call with Z_FINISH completes the stream only if all the output fits, which is why the
  // buffer is sized for the worst case beforehand instead of being drained in a loop.
  deflate(&z, Z_FINISH);
  out.resize(z.total_out);
  deflateEnd(&z);
  return out;
}

void BM_ZlibDeflate6Of(benchmark::State& state) {
  const auto& data = Corpus(state.range(0));
  size_t stored = 0;
  for (auto _ : state) {
    const std::vector<uint8_t> out = DeflateWindow(data, int(state.range(1)));
    stored = out.size();
    benchmark::DoNotOptimize(out.data());
  }
  state.SetBytesProcessed(int64_t(state.iterations() * data.size()));
  state.counters["ratio"] = double(stored) / double(data.size());
}
BENCHMARK(BM_ZlibDeflate6Of)
    ->ArgNames({"text", "bits"})
    ->ArgsProduct({{0, 1}, {11, 13, 15}})
    ->Unit(benchmark::kMillisecond);

void BM_ZlibInflateOf(benchmark::State& state) {
  const auto& data = Corpus(state.range(0));
  const std::vector<uint8_t> coded = DeflateWindow(data, int(state.range(1)));
  std::vector<uint8_t> out(data.size());
  for (auto _ : state) {
    uLongf size = uLongf(out.size());
    // uncompress decodes with zlib's largest window, so it reads streams written with 11 or 13
    // bits as well as those with 15.
    uncompress(out.data(), &size, coded.data(), uLong(coded.size()));
    if (size != data.size()) state.SkipWithError("inflated size differs");
    benchmark::DoNotOptimize(out.data());
  }
  if (out != data) state.SkipWithError("inflated bytes differ");
  state.SetBytesProcessed(int64_t(state.iterations() * data.size()));
}
BENCHMARK(BM_ZlibInflateOf)
    ->ArgNames({"text", "bits"})
    ->ArgsProduct({{0, 1}, {11, 13, 15}})
    ->Unit(benchmark::kMillisecond);

// The -lh5- decoder and zlib's inflate (level 6; its own window, or with held set the
// decoder's) round by round, each writing the whole output into a buffer of its own; both
// outputs are compared with the input before the rounds. speed is zlib's median time over the
// decoder's (above 1: the decoder gives more megabytes of output a second).
void BM_LzhDecodeAgainstZlib(benchmark::State& state) {
  const auto& data = Corpus(state.range(0));
  const int bits = int(state.range(1));
  const bool held = state.range(2) != 0;
  std::vector<uint8_t> coded;
  if (!stream::EncodeLZHBytes(data, int16_t(bits), coded)) {
    state.SkipWithError("could not encode");
    return;
  }
  // Held to the same window, 13 bits give 13 and 11 give 11; the lower bound of 9 keeps the value
  // within what deflate works with. Otherwise zlib gets its full 15 bits, 32 KB.
  const std::vector<uint8_t> deflated = DeflateWindow(data, held ? std::max(bits, 9) : 15);
  // zlibOut needs its full size now because InflateWhole takes the room from it; lzhOut starts
  // empty and gets its length from the decoder.
  std::vector<uint8_t> lzhOut, zlibOut(data.size());
  auto lzh = [&] {
    // A failed decode empties the output, so the comparison with the data before the rounds fails.
    if (!stream::DecodeLZHBytes(coded, uint32_t(data.size()), lzhOut)) lzhOut.clear();
    benchmark::DoNotOptimize(lzhOut.data());
  };
  auto zlib = [&] { InflateWhole(deflated, data.size(), zlibOut); };
  lzh();
  zlib();
  if (lzhOut != data || zlibOut != data) {
    state.SkipWithError("decoded bytes differ");
    return;
  }
  bench::CAlternation rounds;
  for (auto _ : state) rounds.Round(lzh, zlib);
  const double wall = rounds.WallRatio(), cpu = rounds.CpuRatio();
  const double speed = wall > 0 ? 1.0 / wall : 0;
  state.counters["lzh_ms"] = rounds.MedianA() * 1e3;
  state.counters["zlib_ms"] = rounds.MedianB() * 1e3;
  state.counters["speed"] = speed;
  state.counters["cpu_speed"] = cpu > 0 ? 1.0 / cpu : 0;
  std::printf(
      "lh5 decode %s, %d bits: %.2fx zlib -6 inflate with %s window (cpu %.2fx); %zu bytes "
      "compared\n",
      state.range(0) ? "text" : "chunk data", bits, speed, held ? "the same" : "its own",
      cpu > 0 ? 1.0 / cpu : 0, data.size());
  char row[160];
  std::snprintf(row, sizeof row, "decode -lh5- %s, %d-bit window / zlib -6 inflate, %s, speed",
                state.range(0) ? "text" : "chunk data", bits,
                held ? "held to the same window" : "its own 32 KB window");
  // || binds tighter than ?:, so the ">= 1.6" text goes with a single case, chunk data against
  // zlib's own window; held rows and text rows get "none".
  bench::PrintRatio("bench_nativefile", row, rounds, held || state.range(0) ? "none" : ">= 1.6",
                    true);
}
// The 11-bit window is run on the text alone; each corpus and width is paired with both zlib
// windows.
BENCHMARK(BM_LzhDecodeAgainstZlib)
    ->ArgNames({"text", "bits", "held"})
    ->Args({0, 13, 0})
    ->Args({0, 13, 1})
    ->Args({1, 13, 0})
    ->Args({1, 13, 1})
    ->Args({1, 11, 0})
    ->Args({1, 11, 1})
    ->Iterations(15)
    ->Unit(benchmark::kMillisecond);

}  // namespace

// Defines main, so it has to stand outside the unnamed namespace. The BENCHMARK lines register
// their functions during static initialisation, before main runs them.
BENCHMARK_MAIN();
