// Paragraphs as character streams hand them over (pasted and imported text, text read back
// from drawings), then typed codes, run changes, deletions and pastes applied to them: the
// code array stays ended inside its capacity and the runs stay ordered inside the codes.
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

using enginefuzz::CInputSource;
using enginefuzz::Styles;

// Owns both arrays and frees them on every way out, including the early return in Run and the
// breaks in its switch. The edit calls take the fields directly and may replace the arrays.
struct Paragraph {
  ~Paragraph() {
    FreeEngineBlock(codes);
    FreeEngineBlock(runs);
  }
  TextCode* codes = nullptr;
  int32_t count = 0;
  int32_t capacity = 0;
  CodeRun* runs = nullptr;
  int32_t runCount = 0;
  int32_t runCapacity = 0;
};

// Beyond the shared array checks, the entry behind the last run must have no style, starts must
// rise strictly, and neighbours must differ in style. A run at 0 is allowed with a count of 0,
// which covers an empty paragraph.
void CheckParagraph(const Paragraph& p) {
  enginefuzz::CheckCodeArrays(p.codes, p.count, p.capacity, p.runs, p.runCount, p.runCapacity);
  FUZZ_CHECK(!p.runs[p.runCount].style);
  for (int32_t i = 0; i < p.runCount; ++i) {
    FUZZ_CHECK(p.runs[i].start >= 0);
    FUZZ_CHECK(p.runs[i].start < p.count || p.runs[i].start == 0);
    if (i > 0) {
      FUZZ_CHECK(p.runs[i].start > p.runs[i - 1].start);
      FUZZ_CHECK(p.runs[i].style != p.runs[i - 1].style);
    }
  }
}

// Limits pastes only: copying the whole paragraph into itself at each step would otherwise double
// it up to 64 times.
constexpr int32_t kMostCodes = 5000;

// Gives 0 to n, both included. For n of 0 or below it takes no input, so how many bytes a step
// uses depends on the current count.
int32_t Within(fuzzkit::Input& in, int32_t n) {
  return n <= 0 ? 0 : int32_t(in.U32() % uint32_t(n + 1));
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  Styles styles;
  Paragraph p;
  enginefuzz::CInputContext scope;
  if (!scope.Ready()) return;
  EngineContext& context = scope.Get();
  CInputSource source(in, in.U16() % 4096, styles);
  uint8_t last = 0;
  if (BuildCodesFromCharacters(&context, source, p.codes, p.count, p.capacity, p.runs, p.runCount,
                               p.runCapacity, &last) != 0) {
    return;
  }
  // The runs are normalised before the first check, which expects no neighbours of equal style.
  NormaliseCodeRuns(p.runs, p.runCount, p.count);
  CheckParagraph(p);
  for (int step = 0; step < 64 && in.Remaining() > 0; ++step) {
    switch (in.U8() % 6) {
      case 0: {
        TextInputEntry entry;
        const uint16_t code = in.U16();
        // The low bit chooses between a mapped character and a raw code. The seed's 'x' is 120,
        // sent as 241, and 241 >> 1 gives 120 again.
        entry.inputCode = (code & 1) ? MapTextCodeType(code >> 1) : code;
        entry.value = in.S32();
        entry.style = styles.Pick(in.U8());
        entry.caretBefore = in.U8() & 1;
        const bool noDelete = (in.U8() & 3) == 0;
        int8_t moved = 0;
        const int32_t before = p.count;
        // The position may be one past the count, so a refusal is an accepted result. Whatever the
        // result, the count must have changed by exactly moved.
        const int16_t r =
            EditCodeArray(&context, &moved, p.codes, p.count, p.capacity, p.runs, p.runCount,
                          p.runCapacity, Within(in, p.count + 1), entry, noDelete);
        FUZZ_CHECK(r == 0 || r == -3 || r == -7);
        FUZZ_CHECK(p.count == before + moved);
        break;
      }
      case 1: {
        const int32_t s = Within(in, p.count);
        // The second draw is a length added to the start, which keeps s <= e <= count; an empty
        // range is possible.
        const int32_t e = s + Within(in, p.count - s);
        FUZZ_CHECK(SetCodeRunStyle(p.runs, p.runCount, p.runCapacity, p.count, s, e,
                                   styles.Pick(in.U8())) == 0);
        break;
      }
      case 2: {
        const int32_t c = Within(in, p.count);
        const int32_t d = c + Within(in, p.count - c);
        // Codes and runs are cut by separate calls over the same range; the runs are given the
        // count as it stands after the codes are removed.
        FUZZ_CHECK(RemoveCodeRange(p.codes, p.count, c, d) == 0);
        FUZZ_CHECK(DeleteCodeRunRange(p.runs, p.runCount, p.count, c, d) == 0);
        break;
      }
      case 3: {
        // Copy a range out and paste it back elsewhere.
        const int32_t b = Within(in, p.count);
        const int32_t c = b + Within(in, p.count - b);
        Paragraph piece;
        FUZZ_CHECK(CopyCodeRange(piece.codes, piece.count, piece.capacity, p.codes, b, c) == 0);
        FUZZ_CHECK(ExtractCodeRuns(piece.runs, piece.runCount, piece.runCapacity, p.runs,
                                   p.runCount, b, c) == 0);
        CheckParagraph(piece);
        // Pasting a paragraph into itself doubles it; the input stays small.
        if (int64_t(p.count) + piece.count > kMostCodes) break;
        const int32_t e = Within(in, p.count);
        const int32_t before = p.count;
        FUZZ_CHECK(InsertCodeRange(p.codes, p.count, p.capacity, piece.codes, piece.count, e) == 0);
        // Takes the count from before the paste, saved above because p.count has changed by now.
        FUZZ_CHECK(InsertCodeRuns(p.runs, p.runCount, p.runCapacity, before, piece.runs,
                                  piece.runCount, piece.count, e) == 0);
        break;
      }
      case 4: {
        enginefuzz::CStringSink sink;
        FUZZ_CHECK(WriteCodesAsCharacters(&context, p.codes, p.count, p.runs, sink) == 0);
        // Even an empty paragraph must write its closing paragraph end.
        FUZZ_CHECK(!sink.text.empty() && sink.text.back() == CODE_PARAGRAPH_END);
        FUZZ_CHECK(FindSpaceWidth(p.codes, p.count, Within(in, p.count)) >= INT32_MIN);
        break;
      }
      default: {
        const int32_t first = Within(in, p.count);
        // The end may lie beyond the count, up to twice it, and the call must still succeed.
        FUZZ_CHECK(RemeasureRange(&context, p.codes, p.runs, first, first + Within(in, p.count),
                                  styles.Pick(in.U8())) == 0);
        break;
      }
    }
    CheckParagraph(p);
  }
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  // The literal is split because a hex escape takes in every hex digit after it: \x1b followed
  // directly by c would be one longer escape.
  const std::string text =
      "\xFF\x01"
      "ab\x1b"
      "c d\xFF\x02"
      "ef\x12"
      "gh";
  fuzzkit::Writer w;
  w.U16(uint16_t(text.size())).Bytes(text);
  // Type 'x' with run 1 at 2, apply run 0 over [1, 3), delete [0, 2), copy [0, 2) and paste
  // it at 1, write the codes out, re-measure.
  w.U8(0).U16(uint16_t('x' << 1 | 1)).U32(0).U8(1).U8(0).U8(1).U32(2);
  // Start 1 and length 2 give the range [1, 3), as Within draws a length and not an end.
  w.U8(1).U32(1).U32(2).U8(0);
  w.U8(2).U32(0).U32(2);
  w.U8(3).U32(0).U32(2).U32(1);
  w.U8(4).U32(0);
  w.U8(5).U32(0).U32(9).U8(3);
  seeds.push_back({"paragraph-then-edits", w.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return enginefuzz::RunInput<&Run>(data, size);
}
