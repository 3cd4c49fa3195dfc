// Paragraphs of arbitrary codes, widths, spacings, alignments and line widths broken line by
// line as the composer does: every line stays inside the paragraph, the paragraph always
// comes to its end, and the number of lines never passes the number of codes.
#include "textengine/linebreak.h"

#include <algorithm>
#include <memory>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "textengine/coderuns.h"
#include "textengine/codewidth.h"
#include "textengine/enginecontext.h"
#include "textengine/enginepool.h"
#include "textengine/fuzz/harness.h"
#include "textengine/textcode.h"
#include "textengine/textrun.h"

namespace {

using namespace textengine;

constexpr int32_t kMostCodes = 4000;

// Mostly letters, spaces and hyphens, with every control code now and then.
uint16_t PickType(fuzzkit::Input& in) {
  const uint8_t b = in.U8();
  switch (b % 8) {
    case 0:
      return CODE_SPACE;
    case 1:
      return '-';
    case 2:
      return uint16_t(b >> 3);
    case 3: {
      // A script variant of a character or of a control code.
      static constexpr uint8_t kHighs[5] = {0xF7, 0xFA, 0xFB, 0xFC, 0xFD};
      const uint16_t high = kHighs[in.U8() % 5];
      return uint16_t(high << 8 | in.U8());
    }
    case 4:
      return in.U16();
    default:
      return uint16_t('a' + b % 26);
  }
}

int32_t PickWidth(fuzzkit::Input& in) {
  return enginefuzz::PickLength(in, 4);
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  CTextRun runs[2];
  enginefuzz::CInputContext scope;
  if (!scope.Ready()) return;
  EngineContext& context = scope.Get();
  runs[0].m_paragraph = std::make_unique<ParagraphRecord>();
  runs[1].m_paragraph = std::make_unique<ParagraphRecord>();
  if (in.Bool()) enginefuzz::GiveTabs(in, runs[1]);
  const int32_t count = int32_t(in.U16() % kMostCodes);
  TextCode* codes = nullptr;
  int32_t capacity = 0;
  if (GrowCodeArray(codes, capacity, count + 1) != 0) return;
  for (int32_t i = 0; i < count; ++i) {
    codes[i].type = PickType(in);
    if (codes[i].type == CODE_END) codes[i].type = 'z';
    codes[i].flags = in.U8() % 4 == 0 ? CODEFLAG_HYPHEN_POINT : 0;
    codes[i].value = PickWidth(in);
  }
  SetEndCode(&codes[count]);
  CodeRun runArray[3] = {{0, &runs[0]}, {int32_t(in.U16() % (count + 1)), &runs[1]}, {}};
  if (runArray[1].start == 0) runArray[1].start = 1;

  (void)SelectRunForMeasuring(&context, &runs[0]);
  MeasuringFields& m = context.measuring;
  m.spaceWidth[0] = PickWidth(in);
  m.spaceWidth[1] = PickWidth(in);
  m.spaceWidth[2] = PickWidth(in);
  m.spacing[0] = in.S16();
  m.spacing[2] = in.S16();
  m.hyphenWidth = PickWidth(in);
  m.lineAlignment = int16_t(in.U16() & 0x0313);
  m.hyphenSwitches[0] = in.Bool() ? 2 : 0;
  m.paragraphWord = 1;
  m.firstIndent = in.S16();
  const int32_t width = in.Bool() ? kUnboundedWidth : PickWidth(in);

  const CodeRun* run = runArray;
  CTextRun* style = &runs[0];
  int16_t hyphenRun = 0;
  int32_t start = 0;
  int32_t lines = 0;
  for (;;) {
    LineFitRecord fit;
    fit.x = in.S16();
    fit.y = 0;
    fit.availableWidth = width;
    LineBounds bounds;
    int32_t consumed = -1;
    int32_t composer = 0;
    const uint8_t kind =
        BreakLine(&context, codes, start, &consumed, &fit, int16_t(std::min(lines, 32000)),
                  &hyphenRun, &run, &style, &bounds, &composer, count);
    FUZZ_CHECK(kind <= BREAK_AFTER_HYPHEN);
    FUZZ_CHECK(consumed >= 0 && consumed <= count - start);
    FUZZ_CHECK(codes[count].type == CODE_END);
    ++lines;
    if (kind == BREAK_END) break;
    // Only an unusable width takes nothing; the composer then stops.
    if (consumed == 0) break;
    start += consumed;
    FUZZ_CHECK(lines <= count + 1);
  }
  FreeEngineBlock(codes);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Writer w;
  w.U8(0).U16(12);
  for (char c : std::string("aa bb-cc dd\n"))
    w.U8(uint8_t(c == ' ' ? 0 : c == '-' ? 1 : 'a' + 8 * 3)).U8(0).U8(1).U8(80);
  w.U16(5).U8(3).U8(3).U8(3).U8(3).U8(3).U8(3).U16(0).U16(0).U8(3).U16(3).U8(1).U16(0).U8(0).U8(3);
  seeds.push_back({"words-justified", w.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return enginefuzz::RunInput<&Run>(data, size);
}
