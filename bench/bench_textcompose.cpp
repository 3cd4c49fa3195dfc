// Composing 1 MB of prose in Liberation Serif at 12 pt into a chain of rectangular frames and
// into a chain of star-shaped band regions, beside Pango laying out the same paragraphs in the
// same face and size at the same widths (for the stars, line by line at the widths the bands
// give). Counter: characters per second.
//
// The text is made of the words of Debian's wamerican, the word lengths drawn as in English
// prose, with seeded sentence and paragraph lengths, so every run lays out the same bytes.
#include <benchmark/benchmark.h>
#include <pango/pangocairo.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "textengine/bandregion.h"
#include "textengine/curveexpand.h"
#include "textengine/outlineregion.h"

namespace {

constexpr const char* kWordList = "/usr/share/dict/american-english";
constexpr size_t kTextBytes = size_t(1) << 20;
constexpr uint32_t kSeed = 20261227;

// Engine units are 1/25400 inch.
constexpr int32_t kUnitsPerInch = 25400;
constexpr int32_t kColumnWidth = 6 * kUnitsPerInch + kUnitsPerInch / 2;
constexpr int32_t kColumnHeight = 9 * kUnitsPerInch;
constexpr int32_t kStarRadius = 4 * kUnitsPerInch;
constexpr double kPointSize = 12.0;

double UnitsToPoints(int64_t units) {
  return double(units) * 72.0 / kUnitsPerInch;
}

// ---------------------------------------------------------------------------------------
// The text.

// Shares of word lengths 1 to 14 (14 standing for 14 and more) among the words of English
// running text, in tenths of a percent.
constexpr std::array<int, 14> kWordLengthShares = {30, 170, 200, 160, 110, 85, 75,
                                                   55, 40,  30,  20,  12,  8,  5};

struct Prose {
  // One string per paragraph, without its break.
  std::vector<std::string> paragraphs;
  size_t characters = 0;
};

std::vector<std::vector<std::string>> WordsByLength() {
  std::vector<std::vector<std::string>> byLength(kWordLengthShares.size());
  std::ifstream in(kWordList, std::ios::binary);
  std::string word;
  while (std::getline(in, word)) {
    if (word.empty()) continue;
    // Plain ASCII letters only: possessives and accented words are left out.
    if (!std::all_of(word.begin(), word.end(),
                     [](char c) { return std::isalpha(static_cast<unsigned char>(c)); }))
      continue;
    const size_t slot = std::min(word.size(), kWordLengthShares.size()) - 1;
    byLength[slot].push_back(word);
  }
  return byLength;
}

// Uniform in [0, n) from the generator's raw output, so the text does not depend on the
// standard library's distributions.
uint32_t Below(std::mt19937& rng, uint32_t n) {
  return uint32_t((uint64_t(rng()) * n) >> 32);
}

const Prose& GetProse() {
  static const Prose prose = [] {
    Prose p;
    const auto byLength = WordsByLength();
    int totalShare = 0;
    for (int s : kWordLengthShares) totalShare += s;
    std::mt19937 rng(kSeed);
    auto pickWord = [&]() -> const std::string& {
      for (;;) {
        uint32_t r = Below(rng, uint32_t(totalShare));
        size_t slot = 0;
        while (r >= uint32_t(kWordLengthShares[slot])) r -= uint32_t(kWordLengthShares[slot++]);
        if (!byLength[slot].empty())
          return byLength[slot][Below(rng, uint32_t(byLength[slot].size()))];
      }
    };
    size_t total = 0;
    while (total < kTextBytes) {
      // Paragraphs of 1 to 11 sentences, mostly 4 to 8; sentences of 4 to 36 words, about 20.
      const uint32_t sentences = 1 + Below(rng, 6) + Below(rng, 6);
      std::string paragraph;
      for (uint32_t s = 0; s < sentences; ++s) {
        const uint32_t words = 4 + Below(rng, 9) + Below(rng, 9) + Below(rng, 9) + Below(rng, 9);
        for (uint32_t w = 0; w < words; ++w) {
          std::string word = pickWord();
          if (w == 0) word[0] = char(std::toupper(static_cast<unsigned char>(word[0])));
          paragraph += word;
          if (w + 1 == words) {
            const uint32_t end = Below(rng, 20);
            paragraph += end == 0 ? '?' : end == 1 ? '!' : '.';
          } else if (Below(rng, 8) == 0) {
            paragraph += ',';
          }
          if (w + 1 < words || s + 1 < sentences) paragraph += ' ';
        }
      }
      total += paragraph.size() + 1;
      p.characters += paragraph.size() + 1;
      p.paragraphs.push_back(std::move(paragraph));
    }
    return p;
  }();
  return prose;
}

// ---------------------------------------------------------------------------------------
// The star: a five-pointed star outline cut into bands, and the line slots its bands give.

std::vector<textengine::PathPoint> StarOutline() {
  std::vector<textengine::PathPoint> points;
  constexpr double kPi = 3.14159265358979323846;
  const double inner = kStarRadius * 0.45;
  for (int i = 0; i <= 10; ++i) {
    const double angle = -kPi / 2 + (i % 10) * kPi / 5;
    const double r = (i % 2) ? inner : kStarRadius;
    textengine::PathPoint p;
    p.x = int32_t(kStarRadius + r * std::cos(angle));
    p.y = int32_t(kStarRadius + r * std::sin(angle));
    p.kind = i == 0 ? textengine::POINT_FIGURE : textengine::POINT_CORNER;
    points.push_back(p);
  }
  textengine::PathPoint end;
  end.kind = textengine::POINT_END;
  end.y = points.front().y;
  points.push_back(end);
  return points;
}

struct RegionDeleter {
  void operator()(textengine::BandRegion* r) const { textengine::FreeBandRegion(r); }
};
using RegionPtr = std::unique_ptr<textengine::BandRegion, RegionDeleter>;

RegionPtr StarRegion() {
  RegionPtr region(textengine::CreateBandRegion(textengine::kTextBandHeight));
  const auto points = StarOutline();
  if (!region || textengine::BuildRegionFromPath(region.get(), points.data(), points.size()) != 0) {
    std::fprintf(stderr, "the star outline gives no region\n");
    std::exit(1);
  }
  return region;
}

// The widths of the lines one star holds, top to bottom and left to right: the spans that
// stay open over every band row a line of the given height covers, at least one band height
// wide (the narrowest span the fitter asks for).
std::vector<int32_t> StarLineWidths(const textengine::BandRegion& region, int32_t lineHeight) {
  struct Span {
    int64_t left, right;
  };
  const int64_t b = region.bandHeight;
  const int64_t top = region.extent.top;
  const int64_t bottom = int64_t(region.extent.top) + region.extent.height;
  auto rowSpans = [&](int64_t y) {
    std::vector<Span> spans;
    for (uint32_t i = 0; i < region.count; ++i) {
      const textengine::Band& band = region.bands[i];
      const int64_t by = int64_t(band.y) + region.originY;
      if (by <= y && y < by + b)
        spans.push_back(
            {int64_t(band.left) + region.originX, int64_t(band.right) + region.originX});
    }
    return spans;
  };
  std::vector<int32_t> widths;
  for (int64_t y = top; y + lineHeight <= bottom; y += lineHeight) {
    std::vector<Span> open = rowSpans(y);
    for (int64_t row = (y / b) * b + b; row < y + lineHeight && !open.empty(); row += b) {
      std::vector<Span> next;
      for (const Span& s : rowSpans(row))
        for (const Span& o : open) {
          const Span cut{std::max(s.left, o.left), std::min(s.right, o.right)};
          if (cut.left < cut.right) next.push_back(cut);
        }
      open = std::move(next);
    }
    for (const Span& s : open)
      if (s.right - s.left >= b) widths.push_back(int32_t(s.right - s.left));
  }
  return widths;
}

// ---------------------------------------------------------------------------------------
// Pango: one layout reused for every paragraph, metrics unhinted, 72 dpi so that a point is
// one Pango pixel.

class CPangoSetup {
 public:
  CPangoSetup() {
    m_fontMap = pango_cairo_font_map_new();
    pango_cairo_font_map_set_resolution(PANGO_CAIRO_FONT_MAP(m_fontMap), 72.0);
    m_context = pango_font_map_create_context(m_fontMap);
    cairo_font_options_t* options = cairo_font_options_create();
    cairo_font_options_set_hint_metrics(options, CAIRO_HINT_METRICS_OFF);
    cairo_font_options_set_hint_style(options, CAIRO_HINT_STYLE_NONE);
    pango_cairo_context_set_font_options(m_context, options);
    cairo_font_options_destroy(options);
    m_font = pango_font_description_from_string("Liberation Serif");
    pango_font_description_set_size(m_font, int(kPointSize * PANGO_SCALE));
    m_layout = pango_layout_new(m_context);
    pango_layout_set_font_description(m_layout, m_font);
    pango_layout_set_wrap(m_layout, PANGO_WRAP_WORD_CHAR);
  }
  ~CPangoSetup() {
    g_object_unref(m_layout);
    pango_font_description_free(m_font);
    g_object_unref(m_context);
    g_object_unref(m_fontMap);
  }
  CPangoSetup(const CPangoSetup&) = delete;
  CPangoSetup& operator=(const CPangoSetup&) = delete;

  PangoLayout* Layout() const { return m_layout; }
  // Ascent plus descent of the face at the size, in engine units.
  int32_t LineHeightUnits() const {
    PangoFontMetrics* metrics = pango_context_get_metrics(m_context, m_font, nullptr);
    const double points =
        double(pango_font_metrics_get_ascent(metrics) + pango_font_metrics_get_descent(metrics)) /
        PANGO_SCALE;
    pango_font_metrics_unref(metrics);
    return int32_t(points * kUnitsPerInch / 72.0 + 0.5);
  }

 private:
  PangoFontMap* m_fontMap = nullptr;
  PangoContext* m_context = nullptr;
  PangoFontDescription* m_font = nullptr;
  PangoLayout* m_layout = nullptr;
};

int PangoWidth(int32_t units) {
  return int(UnitsToPoints(units) * PANGO_SCALE);
}

// Every paragraph at the column width; the lines are walked as a composer's caller walks its
// lines. Returns the lines made.
size_t PangoLayOutColumns(const CPangoSetup& pango, const Prose& prose) {
  PangoLayout* layout = pango.Layout();
  pango_layout_set_width(layout, PangoWidth(kColumnWidth));
  size_t lines = 0;
  for (const std::string& paragraph : prose.paragraphs) {
    pango_layout_set_text(layout, paragraph.data(), int(paragraph.size()));
    for (GSList* l = pango_layout_get_lines_readonly(layout); l; l = l->next) {
      PangoRectangle logical;
      pango_layout_line_get_extents(static_cast<PangoLayoutLine*>(l->data), nullptr, &logical);
      benchmark::DoNotOptimize(logical);
      ++lines;
    }
  }
  return lines;
}

// Line by line at the widths of the star's slots, star after star: each line is the first
// line of a layout of the paragraph's rest at the slot's width. The rest is cut to a window
// a few lines long (grown when the first line fills it), so that a long paragraph is not
// shaped again for every line.
size_t PangoLayOutStars(const CPangoSetup& pango, const Prose& prose,
                        const std::vector<int32_t>& slots) {
  PangoLayout* layout = pango.Layout();
  size_t lines = 0;
  size_t slot = 0;
  for (const std::string& paragraph : prose.paragraphs) {
    size_t at = 0;
    while (at < paragraph.size()) {
      const int32_t width = slots[slot];
      slot = (slot + 1) % slots.size();
      pango_layout_set_width(layout, PangoWidth(width));
      // About 4 points a character at 12 pt, three lines' worth.
      size_t window = size_t(UnitsToPoints(width) / 4.0) * 3 + 32;
      for (;;) {
        const size_t n = std::min(window, paragraph.size() - at);
        pango_layout_set_text(layout, paragraph.data() + at, int(n));
        PangoLayoutLine* first = pango_layout_get_line_readonly(layout, 0);
        const size_t length = first ? size_t(first->length) : n;
        if (length < n || at + n == paragraph.size()) {
          at += std::max<size_t>(length, 1);
          break;
        }
        window *= 2;
      }
      ++lines;
    }
  }
  return lines;
}

void SetCharacterRate(benchmark::State& state, const Prose& prose, size_t lines) {
  state.counters["chars/s"] =
      benchmark::Counter(double(prose.characters), benchmark::Counter::kIsIterationInvariantRate);
  state.counters["lines"] = double(lines);
}

void BM_PangoColumns(benchmark::State& state) {
  const Prose& prose = GetProse();
  CPangoSetup pango;
  size_t lines = 0;
  for (auto _ : state) lines = PangoLayOutColumns(pango, prose);
  SetCharacterRate(state, prose, lines);
}
BENCHMARK(BM_PangoColumns)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PangoStars(benchmark::State& state) {
  const Prose& prose = GetProse();
  CPangoSetup pango;
  const RegionPtr star = StarRegion();
  const std::vector<int32_t> slots = StarLineWidths(*star, pango.LineHeightUnits());
  size_t lines = 0;
  for (auto _ : state) lines = PangoLayOutStars(pango, prose, slots);
  SetCharacterRate(state, prose, lines);
  state.counters["slots/star"] = double(slots.size());
}
BENCHMARK(BM_PangoStars)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

BENCHMARK_MAIN();
