// Reading and writing a drawing of 100,000 mixed symbols (rectangles, ellipses, stars, lines,
// paths, compounds and pictures, with fills and lines of their own) through the drawing file,
// compressed (LZW, 11-bit codes) and stored, beside librsvg loading the same content written
// as SVG in the same run: its library's parse in this process (paired in thread processor
// time), and the whole rsvg-convert process as a second row. Counters: symbols per second and
// bytes of file per second.
#include <benchmark/benchmark.h>
#include <librsvg/rsvg.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "document/compoundshape.h"
#include "document/drawing.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/metafilesymbol.h"
#include "document/page.h"
#include "document/pathshape.h"
#include "document/polygonshape.h"
#include "document/rectshape.h"
#include "foundation/taskregistry.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "nativefile/drawingfile.h"
#include "stream/drawingstream.h"
#include "win/windows.h"

namespace {

constexpr int kSymbols = 100000;

template <class T, class... Args>
T* New(Args&&... args) {
  return foundation::TryNew<T>(std::forward<Args>(args)...).release();
}

// One symbol of the mix and its SVG element, from the same numbers.
struct Mixed {
  document::CSymbol* symbol;
  std::string svg;
};

Mixed MakeSymbol(std::mt19937& rng, int i) {
  using geometry::BoundsL;
  using geometry::PointL;
  const int32_t x = int32_t(rng() % 200000), y = int32_t(rng() % 200000);
  const int32_t w = 100 + int32_t(rng() % 5000), h = 100 + int32_t(rng() % 5000);
  const uint8_t r = uint8_t(rng()), g = uint8_t(rng()), b = uint8_t(rng());
  char color[16];
  std::snprintf(color, sizeof color, "#%02x%02x%02x", r, g, b);
  std::ostringstream svg;
  document::CSymbol* symbol = nullptr;
  switch (i % 7) {
    case 0:
      symbol = New<document::CGroupSymbol>(
          New<document::CRectShape>(BoundsL{x, y, x + w, y + h}, w / 10));
      svg << "<rect x='" << x << "' y='" << y << "' width='" << w << "' height='" << h << "' rx='"
          << w / 10 << "' fill='" << color << "'/>";
      break;
    case 1:
      symbol =
          New<document::CGroupSymbol>(New<document::CEllipseShape>(BoundsL{x, y, x + w, y + h}));
      svg << "<ellipse cx='" << x + w / 2 << "' cy='" << y + h / 2 << "' rx='" << w / 2 << "' ry='"
          << h / 2 << "' fill='" << color << "'/>";
      break;
    case 2: {
      symbol = New<document::CGroupSymbol>(
          New<document::CPolygonShape>(PointL{x, y}, PointL{x + w, y}, 40, 5, 1));
      svg << "<polygon points='" << x + w << "," << y << " " << x << "," << y + w << " " << x - w
          << "," << y << " " << x << "," << y - w << "' fill='" << color << "'/>";
      break;
    }
    case 3:
      symbol = New<document::CGroupSymbol>(
          New<document::CLineShape>(PointL{x, y}, PointL{x + w, y + h}));
      svg << "<line x1='" << x << "' y1='" << y << "' x2='" << x + w << "' y2='" << y + h
          << "' stroke='" << color << "'/>";
      break;
    case 4: {
      std::vector<PointL> points;
      svg << "<path d='M" << x << " " << y;
      for (int k = 1; k <= 8; ++k) {
        const PointL p{x + int32_t(rng() % 3000), y + int32_t(rng() % 3000)};
        points.push_back(p);
        svg << " L" << p.x << " " << p.y;
      }
      points.insert(points.begin(), PointL{x, y});
      symbol = New<document::CGroupSymbol>(
          New<document::CPathShape>(int16_t(0), points.data(), int32_t(points.size()), int16_t(1)));
      svg << " Z' fill='" << color << "'/>";
      break;
    }
    case 5: {
      auto* compound = New<document::CCompoundShape>();
      (void)compound->AppendMember(
          New<document::CGroupSymbol>(New<document::CRectShape>(BoundsL{x, y, x + w, y + h}, 0)));
      (void)compound->AppendMember(New<document::CGroupSymbol>(
          New<document::CEllipseShape>(BoundsL{x + w / 4, y + h / 4, x + w / 2, y + h / 2})));
      symbol = New<document::CGroupSymbol>(compound);
      svg << "<path fill-rule='evenodd' d='M" << x << " " << y << " h" << w << " v" << h << " h"
          << -w << " Z M" << x + w / 4 << " " << y + 3 * h / 8 << " a" << w / 8 << " " << h / 8
          << " 0 1 0 " << w / 4 << " 0 a" << w / 8 << " " << h / 8 << " 0 1 0 " << -w / 4
          << " 0' fill='" << color << "'/>";
      break;
    }
    default: {
      auto* picture = New<document::CMetafileSymbol>();
      (void)picture->AppendChild(
          New<document::CGroupSymbol>(New<document::CRectShape>(BoundsL{x, y, x + w, y + h}, 0)));
      (void)picture->AppendChild(New<document::CGroupSymbol>(
          New<document::CLineShape>(PointL{x, y}, PointL{x + w, y + h})));
      symbol = picture;
      svg << "<g><rect x='" << x << "' y='" << y << "' width='" << w << "' height='" << h
          << "' fill='" << color << "'/><line x1='" << x << "' y1='" << y << "' x2='" << x + w
          << "' y2='" << y + h << "' stroke='black'/></g>";
      break;
    }
  }
  const graphics::CSolidFill fill(graphics::MakeRgbColor(r, g, b));
  const graphics::CSolidLineFill line(graphics::MakeRgbColor(0, 0, 0), int16_t(i % 3));
  symbol->SetAttr3(&fill, 0);
  symbol->SetAttr1(&line, 0);
  return {symbol, svg.str()};
}

// The SVG file, removed at exit (after the content itself is gone).
char g_svgPath[128];

struct Content {
  std::unique_ptr<foundation::TaskRegistry> registry;
  std::unique_ptr<document::CDrawing> drawing;
  std::string svgPath;
};

Content& TheContent() {
  static Content content = [] {
    Content c;
    foundation::CreateTaskRegistry(c.registry);
    nativefile::RegisterDefaultFileHandlers();
    std::mt19937 rng(7);
    auto layer = std::make_unique<document::CLayer>();
    std::string svg =
        "<svg xmlns='http://www.w3.org/2000/svg' width='2000' height='2000' "
        "viewBox='0 0 210000 210000'>\n";
    for (int i = 0; i < kSymbols; ++i) {
      Mixed m = MakeSymbol(rng, i);
      (void)layer->Symbols().InsertSharedInList(nullptr, m.symbol);
      svg += m.svg;
      svg += '\n';
    }
    svg += "</svg>\n";
    auto page = std::make_unique<document::CPage>();
    (void)page->AppendLayer(std::move(layer));
    auto part = std::make_unique<document::CPageListPart>();
    (void)part->AppendPage(std::move(page));
    c.drawing = std::make_unique<document::CDrawing>();
    c.drawing->Props().SetProperty(document::PROP_FORMAT_VERSION,
                                   int16_t(stream::FORMAT_VERSION_41));
    (void)c.drawing->AppendPart(std::move(part));
    c.svgPath = "/tmp/bench_drawingfile_" + std::to_string(getpid()) + ".svg";
    std::ofstream(c.svgPath, std::ios::binary) << svg;
    std::snprintf(g_svgPath, sizeof g_svgPath, "%s", c.svgPath.c_str());
    std::atexit([] { std::remove(g_svgPath); });
    return c;
  }();
  return content;
}

HGLOBAL WriteBlock(uint16_t method) {
  HGLOBAL block = 0;
  if (!nativefile::WriteDrawingFile(*TheContent().drawing, 0, nullptr,
                                    uint32_t{method} << 16 | stream::STREAMFLAG_MEMORY_ARG,
                                    &block)) {
    return 0;
  }
  return block;
}

size_t FileSizeOf(HGLOBAL block) {
  const char* p = static_cast<const char*>(GlobalLock(block));
  uint32_t size;
  std::memcpy(&size, p + 4, 4);
  GlobalUnlock(block);
  return size + 8;
}

uint16_t MethodOf(const benchmark::State& state) {
  return state.range(0) ? stream::BLOCKMETHOD_STORED : stream::BLOCKMETHOD_LZW11;
}

void BM_WriteDrawing(benchmark::State& state) {
  TheContent();
  size_t bytes = 0;
  for (auto _ : state) {
    HGLOBAL block = WriteBlock(MethodOf(state));
    if (!block) {
      state.SkipWithError("could not write");
      break;
    }
    bytes = FileSizeOf(block);
    GlobalFree(block);
  }
  state.counters["symbols/s"] =
      benchmark::Counter(double(kSymbols), benchmark::Counter::kIsIterationInvariantRate);
  state.SetBytesProcessed(int64_t(state.iterations() * bytes));
  state.counters["file_bytes"] = double(bytes);
}
BENCHMARK(BM_WriteDrawing)->ArgName("stored")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_ReadDrawing(benchmark::State& state) {
  HGLOBAL block = WriteBlock(MethodOf(state));
  if (!block) {
    state.SkipWithError("could not write");
    return;
  }
  const size_t bytes = FileSizeOf(block);
  for (auto _ : state) {
    document::CDrawing drawing;
    if (!nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, drawing, block)) {
      state.SkipWithError("could not read");
      break;
    }
    benchmark::DoNotOptimize(drawing.Parts().size());
  }
  GlobalFree(block);
  state.counters["symbols/s"] =
      benchmark::Counter(double(kSymbols), benchmark::Counter::kIsIterationInvariantRate);
  state.SetBytesProcessed(int64_t(state.iterations() * bytes));
  state.counters["file_bytes"] = double(bytes);
}
BENCHMARK(BM_ReadDrawing)->ArgName("stored")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The peer: rsvg-convert loading the same content as SVG (rendered to a 1-pixel image, so
// that loading and parsing dominate), wall time of the whole process.
void BM_RsvgConvertLoad(benchmark::State& state) {
  const std::string& path = TheContent().svgPath;
  std::ifstream in(path, std::ios::binary | std::ios::ate);
  const auto bytes = static_cast<int64_t>(in.tellg());
  const std::string command = "rsvg-convert -w 1 -h 1 -f png '" + path + "' > /dev/null 2>&1";
  for (auto _ : state) {
    if (std::system(command.c_str()) != 0) {
      state.SkipWithError("rsvg-convert failed (Debian package librsvg2-bin)");
      break;
    }
  }
  state.counters["symbols/s"] =
      benchmark::Counter(double(kSymbols), benchmark::Counter::kIsIterationInvariantRate);
  state.SetBytesProcessed(state.iterations() * bytes);
  state.counters["file_bytes"] = double(bytes);
}
BENCHMARK(BM_RsvgConvertLoad)->Unit(benchmark::kMillisecond)->UseRealTime();

// Both round by round: the compressed drawing read into a new drawing, and rsvg-convert
// loading the same content as SVG. speed is rsvg-convert's median wall time over ours (the
// peer runs as a process of its own, so processor time cannot be paired).
void BM_ReadDrawingAgainstRsvg(benchmark::State& state) {
  HGLOBAL block = WriteBlock(stream::BLOCKMETHOD_LZW11);
  if (!block) {
    state.SkipWithError("could not write");
    return;
  }
  const std::string command =
      "rsvg-convert -w 1 -h 1 -f png '" + TheContent().svgPath + "' > /dev/null 2>&1";
  bool failed = false;
  size_t parts = 0;
  auto ours = [&] {
    document::CDrawing drawing;
    if (!nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, drawing, block)) failed = true;
    parts = drawing.Parts().size();
    benchmark::DoNotOptimize(parts);
  };
  auto rsvg = [&] {
    if (std::system(command.c_str()) != 0) failed = true;
  };
  bench::CAlternation rounds;
  for (auto _ : state) {
    rounds.Round(ours, rsvg);
    if (failed) break;
  }
  GlobalFree(block);
  if (failed) {
    state.SkipWithError("a side failed (rsvg-convert: Debian package librsvg2-bin)");
    return;
  }
  const double speed = rounds.WallRatio() > 0 ? 1 / rounds.WallRatio() : 0;
  state.counters["speed"] = speed;
  state.counters["ours_ms"] = rounds.MedianA() * 1e3;
  state.counters["rsvg_ms"] = rounds.MedianB() * 1e3;
  std::printf("load %d symbols: %.1fx faster than rsvg-convert loading them as SVG\n", kSymbols,
              speed);
  // The peer is a process of its own: only wall times pair, so the cpu column repeats them
  // from the rounds' own thread time and means little; read the wall column.
  bench::PrintRatio("bench_drawingfile",
                    "load 100,000 symbols / the whole rsvg-convert process, speed (read wall)",
                    rounds, "none", true);
}
BENCHMARK(BM_ReadDrawingAgainstRsvg)->Iterations(5)->Unit(benchmark::kMillisecond)->UseRealTime();

// A request of the large sizes (from 1 KB, below those that free memory to the system when
// given back) makes the C library merge the small blocks freed since the last such request.
// Each in-process contender makes one at its end, so that it pays for merging what it freed
// itself, not what the other side freed in the round before.
void SettleFreedBlocks() {
  void* block = std::malloc(2048);
  benchmark::DoNotOptimize(block);
  std::free(block);
}

// Both round by round in this process: the compressed drawing read into a new drawing, and
// librsvg's library parsing the same content as SVG from memory into its document (what a
// render would then walk), each ending with SettleFreedBlocks. Before the rounds each side's result
// is checked: our drawing has its page, librsvg's document its 2000 x 2000 size. speed is librsvg's
// thread processor time over ours.
void BM_ReadDrawingAgainstRsvgParse(benchmark::State& state) {
  HGLOBAL block = WriteBlock(stream::BLOCKMETHOD_LZW11);
  if (!block) {
    state.SkipWithError("could not write");
    return;
  }
  std::ifstream in(TheContent().svgPath, std::ios::binary);
  const std::string svg((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  bool failed = false;
  size_t parts = 0;
  double width = 0, height = 0;
  auto ours = [&] {
    {
      document::CDrawing drawing;
      if (!nativefile::ReadDrawingFile(nullptr, 0, nullptr, 0, drawing, block)) failed = true;
      parts = drawing.Parts().size();
      benchmark::DoNotOptimize(parts);
    }
    SettleFreedBlocks();
  };
  auto rsvg = [&] {
    struct Settle {
      ~Settle() { SettleFreedBlocks(); }
    } settle;
    GError* error = nullptr;
    RsvgHandle* handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svg.data()),
                                                   gsize(svg.size()), &error);
    if (!handle) {
      failed = true;
      if (error) g_error_free(error);
      return;
    }
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle, &width, &height)) width = height = 0;
    g_object_unref(handle);
  };
  ours();
  rsvg();
  if (failed || parts == 0 || width != 2000 || height != 2000) {
    GlobalFree(block);
    state.SkipWithError("a side did not load the content");
    return;
  }
  bench::CAlternation rounds;
  for (auto _ : state) {
    rounds.Round(ours, rsvg);
    if (failed) break;
  }
  GlobalFree(block);
  if (failed) {
    state.SkipWithError("a side failed");
    return;
  }
  const double cpu = rounds.CpuRatio();
  state.counters["cpu_speed"] = cpu > 0 ? 1 / cpu : 0;
  state.counters["ours_ms"] = rounds.MedianA() * 1e3;
  state.counters["rsvg_ms"] = rounds.MedianB() * 1e3;
  bench::PrintRatio("bench_drawingfile",
                    "load 100,000 symbols / librsvg's parse of the same SVG in-process, speed",
                    rounds, ">= 20", true);
}
BENCHMARK(BM_ReadDrawingAgainstRsvgParse)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
