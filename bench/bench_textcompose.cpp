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
#include <cstring>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "bench_timing.h"
#include "graphics/engine.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "textengine/bandregion.h"
#include "textengine/changelist.h"
#include "textengine/curveexpand.h"
#include "textengine/enginecontext.h"
#include "textengine/enginepool.h"
#include "textengine/fontcache.h"
#include "textengine/outlineregion.h"
#include "textengine/regionchain.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"
#include "textengine/textrun.h"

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
    while (p.characters < kTextBytes) {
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

[[noreturn]] void Fail(const char* what) {
  std::fprintf(stderr, "bench_textcompose: %s\n", what);
  std::exit(1);
}

RegionPtr StarRegion() {
  RegionPtr region(textengine::CreateBandRegion(textengine::kTextBandHeight));
  const auto points = StarOutline();
  if (!region || textengine::BuildRegionFromPath(region.get(), points.data(), points.size()) != 0)
    Fail("the star outline gives no region");
  return region;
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
// about a line long (doubled when the first line fills it), so that Pango is given each line
// about once rather than the paragraph's rest again for every line.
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
      // About 4 points a character at 12 pt: one line's worth and a little more, so that
      // each line is shaped about once.
      size_t window = size_t(UnitsToPoints(width) / 4.0) + 32;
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
  state.counters["chars"] = double(prose.characters);
  state.counters["paragraphs"] = double(prose.paragraphs.size());
}

// ---------------------------------------------------------------------------------------
// The engine: one context with a chain of frames, the text built into paragraphs from its
// characters, measured and composed through the chain.

// The prose as the engine reads characters: each paragraph ended by an 18.
class CProseSource : public textengine::CCharacterSource {
 public:
  CProseSource(const Prose& prose, textengine::CTextRun* style) : m_prose(prose), m_style(style) {}
  int16_t ReadCharacter(uint8_t& character, textengine::CTextRun*& style) override {
    style = m_style;
    if (m_paragraph >= m_prose.paragraphs.size()) return 0;
    const std::string& text = m_prose.paragraphs[m_paragraph];
    if (m_at < text.size()) {
      character = uint8_t(text[m_at++]);
      return 1;
    }
    ++m_paragraph;
    m_at = 0;
    if (m_paragraph >= m_prose.paragraphs.size()) return 0;
    character = textengine::CODE_PARAGRAPH_END;
    return 1;
  }

 private:
  const Prose& m_prose;
  textengine::CTextRun* m_style;
  size_t m_paragraph = 0;
  size_t m_at = 0;
};

class CEngineSetup {
 public:
  CEngineSetup() {
    graphics::AddEngineUser();
    graphics::CreateStockAttributes();
    if (!textengine::InitTextEngine()) Fail("the text engine does not start");
    m_render.InitWithoutDevice();
    m_layout.SetRenderContext(&m_render);
    m_run = std::make_unique<textengine::CTextRun>();
    graphics::FontRecord font{};
    std::strncpy(font.faceName, "Liberation Serif", sizeof font.faceName - 1);
    font.height = int32_t(kPointSize * kUnitsPerInch / 72.0 + 0.5);
    font.weight = 400;
    m_run->m_font = std::make_unique<graphics::FontRecord>(font);
    m_run->m_paragraph = std::make_unique<textengine::ParagraphRecord>();
    m_run->m_style = std::make_unique<textengine::TextStyleRecord>();
    textengine::SetRunMetrics(font, *m_run->m_paragraph, *m_run->m_style, *m_run);
  }
  ~CEngineSetup() {
    m_run.reset();
    textengine::FreeFontCache();
    textengine::ShutdownTextEngine();
    graphics::DestroyStockAttributes();
    graphics::ReleaseEngineUser();
  }
  CEngineSetup(const CEngineSetup&) = delete;
  CEngineSetup& operator=(const CEngineSetup&) = delete;

  textengine::CTextLayout* Layout() { return &m_layout; }
  textengine::CTextRun* Run() const { return m_run.get(); }

 private:
  graphics::CRenderContext m_render;
  textengine::CTextLayout m_layout;
  std::unique_ptr<textengine::CTextRun> m_run;
};

// A context holding a chain of frames, each rectangular or with a copy of the region.
class CFrameChain {
 public:
  CFrameChain(CEngineSetup& setup, size_t frames, const textengine::BandRegion* region) {
    if (textengine::InitEngineContext(&m_context, setup.Layout()) != 0) Fail("no context");
    textengine::TextFrame* previous = nullptr;
    for (size_t i = 0; i < frames; ++i) {
      textengine::TextFrame* frame = nullptr;
      const int32_t width = region ? 2 * kStarRadius : kColumnWidth;
      const int32_t height = region ? 2 * kStarRadius : kColumnHeight;
      if (textengine::CreateTextFrame(&m_context, i + 1, &frame, width, height) != 0)
        Fail("no frame");
      if (region) {
        textengine::BandRegion* copy = textengine::CreateBandRegion(region->bandHeight);
        if (!copy || textengine::CopyBandRegion(copy, region) != 0) Fail("no region copy");
        textengine::SetFrameMode(frame, textengine::FRAME_REGION);
        frame->region = copy;
      }
      if (previous) textengine::InsertNodesAfter(&previous->header, &frame->header);
      previous = frame;
      m_frames.push_back(frame);
    }
    textengine::RenumberChain(m_frames.front());
  }
  ~CFrameChain() { textengine::DestroyEngineContext(&m_context); }
  CFrameChain(const CFrameChain&) = delete;
  CFrameChain& operator=(const CFrameChain&) = delete;

  // Builds the paragraphs from the prose and composes them through the chain.
  void Compose(const Prose& prose, textengine::CTextRun* style) {
    CProseSource source(prose, style);
    textengine::ContentNode* first = nullptr;
    if (textengine::BuildParagraphChain(&m_context, &first, style, source) != 0)
      Fail("the text was not built");
    textengine::SetChainContent(m_frames.front(), first);
    textengine::ResetChangeList(&m_context);
    if (textengine::ComposeRegionText(&m_context, m_frames.front(), nullptr) != 0)
      Fail("the text was not composed");
  }
  size_t Lines() const {
    size_t lines = 0;
    for (const textengine::TextFrame* f : m_frames) lines += textengine::CountFrameLines(f);
    return lines;
  }
  // Text is left over behind the last frame.
  bool Overflows() const { return textengine::TextContinues(m_frames.back()) != 0; }
  const textengine::TextFrame* Frame(size_t i) const { return m_frames[i]; }

 private:
  textengine::EngineContext m_context;
  std::vector<textengine::TextFrame*> m_frames;
};

// Enough frames for the text, with some to spare.
size_t ColumnFrames(const Prose& prose) {
  return prose.characters / 2500 + 20;
}
size_t StarFrames(const Prose& prose) {
  return prose.characters / 800 + 20;
}

// One composition of the whole text into a new chain; making and freeing the chain is not
// timed.
void ComposeOnce(benchmark::State& state, CEngineSetup& setup, const Prose& prose, size_t frames,
                 const textengine::BandRegion* region, size_t* lines) {
  state.PauseTiming();
  auto chain = std::make_unique<CFrameChain>(setup, frames, region);
  state.ResumeTiming();
  chain->Compose(prose, setup.Run());
  state.PauseTiming();
  *lines = chain->Lines();
  if (chain->Overflows()) state.SkipWithError("the text overflows the frames");
  chain.reset();
  state.ResumeTiming();
}

// The widths of the lines the engine composes into one star, in order: the slots Pango lays
// its lines into.
std::vector<int32_t> EngineStarSlots(const Prose& prose) {
  CEngineSetup setup;
  const RegionPtr star = StarRegion();
  CFrameChain chain(setup, 2, star.get());
  Prose head;
  for (size_t i = 0; i < prose.paragraphs.size() && head.characters < 20000; ++i) {
    head.paragraphs.push_back(prose.paragraphs[i]);
    head.characters += prose.paragraphs[i].size() + 1;
  }
  chain.Compose(head, setup.Run());
  std::vector<int32_t> slots;
  for (const textengine::TextLine* line = chain.Frame(0)->firstLine; line;
       line = textengine::NextLine(line))
    slots.push_back(line->spanWidth);
  if (slots.empty()) Fail("the star holds no line");
  return slots;
}

// ---------------------------------------------------------------------------------------

void BM_EngineColumns(benchmark::State& state) {
  const Prose& prose = GetProse();
  CEngineSetup setup;
  size_t lines = 0;
  for (auto _ : state) ComposeOnce(state, setup, prose, ColumnFrames(prose), nullptr, &lines);
  SetCharacterRate(state, prose, lines);
}
BENCHMARK(BM_EngineColumns)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PangoColumns(benchmark::State& state) {
  const Prose& prose = GetProse();
  CPangoSetup pango;
  size_t lines = 0;
  for (auto _ : state) lines = PangoLayOutColumns(pango, prose);
  SetCharacterRate(state, prose, lines);
}
BENCHMARK(BM_PangoColumns)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_EngineStars(benchmark::State& state) {
  const Prose& prose = GetProse();
  CEngineSetup setup;
  const RegionPtr star = StarRegion();
  size_t lines = 0;
  for (auto _ : state) ComposeOnce(state, setup, prose, StarFrames(prose), star.get(), &lines);
  SetCharacterRate(state, prose, lines);
}
BENCHMARK(BM_EngineStars)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PangoStars(benchmark::State& state) {
  const Prose& prose = GetProse();
  const std::vector<int32_t> slots = EngineStarSlots(prose);
  CPangoSetup pango;
  size_t lines = 0;
  for (auto _ : state) lines = PangoLayOutStars(pango, prose, slots);
  SetCharacterRate(state, prose, lines);
  state.counters["slots/star"] = double(slots.size());
}
BENCHMARK(BM_PangoStars)->Unit(benchmark::kMillisecond)->UseRealTime();

// The engine and Pango round by round on the same text: the columns, or with stars the star
// chain and Pango at the star's slot widths. The chain is made and freed outside the rounds'
// timing, as in ComposeOnce. Before the rounds the two line counts are compared: they must
// agree within a tenth (the two break lines with their own measures of the same face). speed
// is Pango's thread processor time over the engine's.
void ComposeAgainstPango(benchmark::State& state, bool stars) {
  const Prose& prose = GetProse();
  CEngineSetup setup;
  const RegionPtr star = stars ? StarRegion() : nullptr;
  const std::vector<int32_t> slots = stars ? EngineStarSlots(prose) : std::vector<int32_t>{};
  CPangoSetup pango;
  const size_t frames = stars ? StarFrames(prose) : ColumnFrames(prose);
  std::unique_ptr<CFrameChain> chain;
  size_t engineLines = 0, pangoLines = 0;
  auto engine = [&] { chain->Compose(prose, setup.Run()); };
  auto peer = [&] {
    pangoLines = stars ? PangoLayOutStars(pango, prose, slots) : PangoLayOutColumns(pango, prose);
  };
  chain = std::make_unique<CFrameChain>(setup, frames, star.get());
  engine();
  engineLines = chain->Lines();
  const bool overflows = chain->Overflows();
  peer();
  const double apart =
      std::fabs(double(engineLines) - double(pangoLines)) / double(std::max<size_t>(pangoLines, 1));
  std::printf("compose %s: the engine makes %zu lines, Pango %zu\n", stars ? "stars" : "columns",
              engineLines, pangoLines);
  if (overflows || apart > 0.1) {
    state.SkipWithError("the two line counts are too far apart");
    return;
  }
  bench::CAlternation rounds;
  for (auto _ : state) {
    chain = std::make_unique<CFrameChain>(setup, frames, star.get());
    rounds.Round(engine, peer);
    chain.reset();
  }
  const double cpu = rounds.CpuRatio();
  state.counters["cpu_speed"] = cpu > 0 ? 1 / cpu : 0;
  state.counters["engine_ms"] = rounds.MedianA() * 1e3;
  state.counters["pango_ms"] = rounds.MedianB() * 1e3;
  bench::PrintRatio("bench_textcompose",
                    stars ? "compose 1 MB of text into star bands / Pango line by line, speed"
                          : "compose 1 MB of text into columns / Pango, speed",
                    rounds, stars ? "none" : ">= 12", true);
}

void BM_ColumnsAgainstPango(benchmark::State& state) {
  ComposeAgainstPango(state, false);
}
BENCHMARK(BM_ColumnsAgainstPango)->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_StarsAgainstPango(benchmark::State& state) {
  ComposeAgainstPango(state, true);
}
BENCHMARK(BM_StarsAgainstPango)->Iterations(7)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
