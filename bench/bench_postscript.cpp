// PostScript output: 10 pages of 20,000 random filled and outlined polygons written through
// the PostScript file device (through a render context at 2000 dots per inch, as an export
// draws), beside cairo's PostScript surface writing the same polygons. The two run round by
// round (BM_WritePostScriptAgainstCairo reports the ratio of their median times); after the
// rounds Ghostscript renders both files (its time on each is reported, and the pixels in which
// the first pages' renders at 72 dots per inch differ).
#include <benchmark/benchmark.h>
#include <cairo-ps.h>
#include <cairo.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "bench_shapes.h"
#include "graphics/engine.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "platform/platform.h"
#include "printing/psdevice.h"
#include "win/windows.h"

namespace {

// Letter at 2000 dots per inch.
constexpr int kW = 17000, kH = 22000;
constexpr int kPages = 10;
constexpr int kPaths = 20000;
constexpr double kPointsPerPixel = 72.0 / 2000;
// The renders of the first pages may differ in at most this share of their pixels.
constexpr double kMostDifferingShare = 0.02;

using Shapes = std::vector<bench::RandomPolygon>;

// The files go to a throwaway home unless one is given.
const bool g_home = [] {
  if (!std::getenv("INKSTRA_HOME")) {
    char dir[] = "/tmp/bench_postscript.XXXXXX";
    if (mkdtemp(dir)) setenv("INKSTRA_HOME", dir, 1);
  }
  return true;
}();

std::string HostOf(const char* dos) {
  platform::HomeDir();
  std::string host;
  return platform::DosToHostPath(dos, platform::NameCodePage::Ansi, host, nullptr) ? host
                                                                                   : std::string();
}

class COursSide {
 public:
  COursSide() {
    graphics::AddEngineUser();
    graphics::CreateStockAttributes();
  }
  ~COursSide() { graphics::ReleaseEngineUser(); }
  void Write(const Shapes& shapes) {
    auto* device = new printing::CPostScriptDevice;
    const geometry::BoundsL box = {0, 0, 215900, 279400};
    device->InitForFile(kPath, 0, 0, nullptr, 25400, box);
    graphics::CRenderContext ctx;
    ctx.InitWithoutDevice();
    ctx.AttachDevice(device);
    ctx.SetFlags(ctx.GetFlags() | graphics::RCFLAG_DEVICE_COORDS);
    ctx.SetLineFill(&m_outline, false);
    device->StartDoc(kPath);
    for (int page = 0; page < kPages; ++page) {
      device->StartPage();
      for (const bench::RandomPolygon& s : shapes) {
        graphics::CSolidFill fill(graphics::MakeRgbColor(s.r, s.g, s.b),
                                  graphics::FILLRULE_ALTERNATE);
        ctx.SetInteriorFill(&fill, false);
        ctx.DrawPolyline(s.points.data(), static_cast<uint16_t>(s.points.size()), true);
      }
      ctx.SetInteriorFill(nullptr, false);
      device->EndPage();
    }
    device->EndDoc();
    ctx.SetLineFill(nullptr, false);
  }
  static constexpr const char* kPath = "C:\\OURS.PS";

 private:
  graphics::CSolidLineFill m_outline{graphics::MakeRgbColor(0, 0, 0), 0};
};

class CCairoSide {
 public:
  explicit CCairoSide(std::string path) : m_path(std::move(path)) {}
  void Write(const Shapes& shapes) {
    cairo_surface_t* surface =
        cairo_ps_surface_create(m_path.c_str(), kW * kPointsPerPixel, kH * kPointsPerPixel);
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kPointsPerPixel, kPointsPerPixel);
    cairo_set_fill_rule(cr, CAIRO_FILL_RULE_EVEN_ODD);
    cairo_set_line_width(cr, 1.0);
    for (int page = 0; page < kPages; ++page) {
      for (const bench::RandomPolygon& s : shapes) {
        cairo_new_path(cr);
        cairo_move_to(cr, s.points[0].x, s.points[0].y);
        for (size_t i = 1; i < s.points.size(); ++i)
          cairo_line_to(cr, s.points[i].x, s.points[i].y);
        cairo_close_path(cr);
        cairo_set_source_rgb(cr, s.r / 255.0, s.g / 255.0, s.b / 255.0);
        cairo_fill_preserve(cr);
        cairo_set_source_rgb(cr, 0, 0, 0);
        cairo_stroke(cr);
      }
      cairo_show_page(cr);
    }
    cairo_destroy(cr);
    cairo_surface_finish(surface);
    cairo_surface_destroy(surface);
  }

 private:
  std::string m_path;
};

// Ghostscript's wall time on a file, in seconds (-1 when it fails).
double TimeGhostscript(const std::string& file, const std::string& extra) {
  const auto start = std::chrono::steady_clock::now();
  const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=nullpage " + extra + " '" +
                              file + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return -1;
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The first page at 72 dots per inch as raw RGB bytes.
std::vector<uint8_t> FirstPage(const std::string& file, const std::string& out) {
  const std::string command =
      "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=ppmraw -r72 -dLastPage=1 "
      "-sPAPERSIZE=letter -dFIXEDMEDIA "
      "-sOutputFile='" +
      out + "' '" + file + "' >/dev/null 2>&1";
  if (std::system(command.c_str()) != 0) return {};
  std::ifstream in(out, std::ios::binary);
  std::string magic;
  int w = 0, h = 0, max = 0;
  in >> magic >> w >> h >> max;
  in.get();
  return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void BM_WritePostScriptAgainstCairo(benchmark::State& state) {
  const Shapes shapes = bench::RandomPolygons(kPaths, kW, kH);
  COursSide ours;
  const std::string oursHost = HostOf(COursSide::kPath);
  const std::string cairoHost = oursHost.substr(0, oursHost.rfind('/') + 1) + "CAIRO.PS";
  CCairoSide cairo(cairoHost);
  bench::CAlternation rounds;
  for (auto _ : state) rounds.Round([&] { ours.Write(shapes); }, [&] { cairo.Write(shapes); });
  state.counters["ours_ms"] = rounds.MedianA() * 1e3;
  state.counters["cairo_ms"] = rounds.MedianB() * 1e3;
  state.counters["ratio"] = rounds.WallRatio();
  state.counters["cpu_ratio"] = rounds.CpuRatio();
  state.counters["gs_ours_ms"] = TimeGhostscript(oursHost, "") * 1e3;
  state.counters["gs_cairo_ms"] = TimeGhostscript(cairoHost, "") * 1e3;
  const std::vector<uint8_t> a = FirstPage(oursHost, oursHost + ".ppm");
  const std::vector<uint8_t> b = FirstPage(cairoHost, cairoHost + ".ppm");
  int64_t differing = 0;
  for (size_t i = 0; i + 2 < a.size() && i + 2 < b.size(); i += 3)
    differing += a[i] != b[i] || a[i + 1] != b[i + 1] || a[i + 2] != b[i + 2];
  state.counters["pixels_differing"] = static_cast<double>(differing);
  if (a.empty() || a.size() != b.size() ||
      static_cast<double>(differing) > kMostDifferingShare * double(a.size() / 3))
    state.SkipWithError("the two files render to different pictures");
  else
    bench::PrintRatio("bench_postscript", "write pages of paths as PostScript / cairo's PostScript",
                      rounds, "none");
}
BENCHMARK(BM_WritePostScriptAgainstCairo)->Unit(benchmark::kMillisecond)->Iterations(5);

}  // namespace

BENCHMARK_MAIN();
