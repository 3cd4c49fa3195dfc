// The paragraphs of a text rebuilt from character streams (text read back from drawings,
// pasted and imported text), then split, joined, cut, restyled, pasted into and typed into
// with any codes and indices: the list stays linked both ways and numbered in order, every
// paragraph's codes stay ended inside their capacity with ordered runs inside them, every
// paragraph that goes is reported with a live run, and every block goes back to the pool.
#include "textengine/paralist.h"

#include <memory>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "graphics/rendercontext.h"
#include "textengine/changelist.h"
#include "textengine/coderuns.h"
#include "textengine/enginecontext.h"
#include "textengine/enginepool.h"
#include "textengine/fuzz/harness.h"
#include "textengine/textcode.h"
#include "textengine/textlayout.h"
#include "textengine/textrun.h"

namespace {

using namespace textengine;

// The first two runs have no font; the third has one, and a paragraph format of its own, so
// that joins and restyling copy runs.
struct Styles : enginefuzz::Styles {
  Styles() {
    for (CTextRun& run : runs) run.m_paragraph = std::make_unique<ParagraphRecord>();
    runs[2].m_paragraph->alignment = ALIGN_CENTRE;
    runs[2].m_style = std::make_unique<TextStyleRecord>();
    runs[2].m_font = std::make_unique<graphics::FontRecord>();
  }
};

// Every freed paragraph is reported by a live run: one of the styles or a copy in the list.
struct Reports {
  const Styles* styles = nullptr;
  const CTextRunList* list = nullptr;
};
Reports g_reports;

void CheckFreedReport(CTextLayout*, int16_t kind, const LayoutFeedback& what) {
  FUZZ_CHECK(kind == FEEDBACK_PARAGRAPH_FREED && what.run);
  const CTextRun* run = what.run;
  const CTextRun* styles = g_reports.styles->runs;
  FUZZ_CHECK((run >= styles && run < styles + 3) || g_reports.list->Contains(run));
  FUZZ_CHECK(what.paragraph == run->m_paragraph.get() && what.font == run->m_font.get());
}

using enginefuzz::CInputSource;

constexpr int64_t kMostCodes = 20000;
constexpr int32_t kMostParagraphs = 400;

void CheckParagraph(const ContentNode* p) {
  enginefuzz::CheckCodeArrays(p->codes, p->codeCount, p->codeCapacity, p->runs, p->runCount,
                              p->runCapacity);
  FUZZ_CHECK(p->runCount >= 1);
  FUZZ_CHECK(p->runs[0].start == 0);
  for (int32_t i = 1; i < p->runCount; ++i) {
    FUZZ_CHECK(p->runs[i].start > p->runs[i - 1].start);
    FUZZ_CHECK(p->runs[i].start < p->codeCount);
  }
}

// Checks the list and gives its paragraphs in order, with their total of codes.
std::vector<ContentNode*> CheckList(ContentNode* first, int64_t* codes) {
  std::vector<ContentNode*> all;
  *codes = 0;
  FUZZ_CHECK(first && !first->header.prev);
  for (ContentNode* p = first; p; p = NextParagraph(p)) {
    FUZZ_CHECK(p->paragraphNumber == int32_t(all.size()));
    FUZZ_CHECK(!NextParagraph(p) || PreviousParagraph(NextParagraph(p)) == p);
    CheckParagraph(p);
    *codes += p->codeCount;
    all.push_back(p);
  }
  return all;
}

int32_t Index(fuzzkit::Input& in, int32_t count) {
  // Indices a little outside the codes too.
  return int32_t(in.U16() % uint32_t(count + 8)) - 4;
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  // The styles and the copies outlive every paragraph.
  Styles styles;
  CTextRunList list;
  // The font run measures through one context, as under the editor, not one made per code.
  graphics::CRenderContext render;
  render.InitWithoutDevice();
  CTextLayout layout;
  layout.SetRenderContext(&render);
  layout.m_runList = &list;
  layout.m_feedback = &CheckFreedReport;
  g_reports = {&styles, &list};
  enginefuzz::CInputContext scope(&layout);
  if (!scope.Ready()) return;
  EngineContext& context = scope.Get();
  ContentNode* first = CreateContentNode(&context, &styles.runs[0], nullptr, 0, 0);
  if (!first) return;
  {
    CInputSource source(in, in.U16() % 4096, styles);
    FUZZ_CHECK(RebuildParagraphs(&context, &first, source) == 0);
  }
  int64_t total = 0;
  std::vector<ContentNode*> all = CheckList(first, &total);
  for (int step = 0; step < 64 && in.Remaining() > 0; ++step) {
    ContentNode* p = all[in.U16() % all.size()];
    switch (in.U8() % 9) {
      case 0: {
        const int32_t from = Index(in, p->codeCount);
        const int32_t to = Index(in, p->codeCount);
        const int32_t count = p->codeCount;
        const int16_t r = DeleteCodeRange(&context, p, from, to);
        FUZZ_CHECK(r == 0 || r == 1);
        FUZZ_CHECK((r == 1) == (from <= 0 && to >= count));
        break;
      }
      case 1: {
        const int32_t from = Index(in, p->codeCount);
        FUZZ_CHECK(SetRangeStyle(&context, p, from, Index(in, p->codeCount),
                                 &styles.runs[in.U8() % 3]) == 0);
        break;
      }
      case 2: {
        if (int32_t(all.size()) >= kMostParagraphs) break;
        int32_t at = Index(in, p->codeCount);
        const int32_t count = p->codeCount;
        ContentNode* tail = SplitParagraph(&context, p, at);
        FUZZ_CHECK(tail && at == 0 && NextParagraph(p) == tail);
        FUZZ_CHECK(p->codeCount + tail->codeCount == count);
        break;
      }
      case 3: {
        ContentNode* previous = PreviousParagraph(p);
        const int64_t joined = previous ? int64_t(previous->codeCount) + p->codeCount : 0;
        int16_t r = 0;
        ContentNode* into = JoinWithPreviousParagraph(&context, p, (in.U8() & 1) != 0, &r);
        FUZZ_CHECK(r == 0);
        if (into) FUZZ_CHECK(into == previous && into->codeCount == joined);
        break;
      }
      case 4: {
        // A copy of some paragraphs pasted somewhere.
        const size_t a = in.U16() % all.size();
        const size_t n = 1 + in.U8() % 4;
        ContentNode* pasted = nullptr;
        ContentNode* last = nullptr;
        int64_t added = 0;
        for (size_t i = a; i < all.size() && i < a + n; ++i) {
          ContentNode* copy = CopyParagraphRange(&context, all[i], Index(in, all[i]->codeCount),
                                                 Index(in, all[i]->codeCount));
          FUZZ_CHECK(copy != nullptr);
          CheckParagraph(copy);
          added += copy->codeCount;
          if (last)
            InsertNodesAfter(&last->header, &copy->header);
          else
            pasted = copy;
          last = copy;
        }
        if (total + added <= kMostCodes && int32_t(all.size()) < kMostParagraphs) {
          int32_t index = Index(in, p->codeCount);
          ContentNode* caret = p;
          FUZZ_CHECK(PasteParagraphs(&context, caret, pasted, index) == 0);
          FUZZ_CHECK(index >= 0 && index <= caret->codeCount);
        }
        enginefuzz::FreeParagraphs(&context, pasted);
        break;
      }
      case 5: {
        TextInputEntry entry;
        const uint16_t code = in.U16();
        entry.inputCode = (code & 1) ? MapTextCodeType(code >> 1) : code;
        entry.value = in.S32();
        entry.style = styles.Pick(in.U8());
        if (entry.inputCode == CODE_SPLIT && int32_t(all.size()) >= kMostParagraphs) break;
        TypedCode typed{&entry, 0, false, (in.U8() & 1) != 0};
        ContentNode* current = p;
        int32_t index = Index(in, p->codeCount);
        int32_t x = 0;
        bool changed = false;
        const int16_t r = ApplyTypedCode(&context, nullptr, current, index, typed, &x, &changed,
                                         (in.U8() & 3) == 0);
        FUZZ_CHECK(r == 0);
        FUZZ_CHECK(current && index >= 0);
        // The caret goes by x from the index: a code back or on, or a line up or down; a split
        // that keeps it at the first paragraph's end steps back out of the new one.
        const bool lineMove = x == int32_t(0x80000001) || x == 0x7FFFFFFF;
        if (!lineMove && typed.direction != 12) {
          FUZZ_CHECK(x >= -1 && x <= 1);
          if (typed.direction == 0) {
            FUZZ_CHECK(int64_t(index) + x >= 0 && int64_t(index) + x <= current->codeCount);
          } else {
            FUZZ_CHECK(index <= current->codeCount);
          }
        }
        break;
      }
      case 6: {
        CInputSource source(in, in.U16() % 1024, styles);
        FUZZ_CHECK(RebuildParagraphs(&context, &first, source) == 0);
        break;
      }
      case 7: {
        ResetEditBatch(&context);
        FUZZ_CHECK(
            AddRunBatchEntries(&context, p, Index(in, p->codeCount), Index(in, p->codeCount)) == 0);
        for (int32_t i = 1; i < context.editBatchUsed; ++i)
          FUZZ_CHECK(context.editBatch[i].start >= context.editBatch[i - 1].start);
        FUZZ_CHECK(context.editBatch[context.editBatchUsed - 1].start <= p->codeCount);
        FUZZ_CHECK(!context.editBatch[context.editBatchUsed - 1].style);
        break;
      }
      default: {
        CodeInfo info;
        FUZZ_CHECK(GetCodeInfoAt(&context, p, Index(in, p->codeCount), info) == 0);
        GetCodeTypeBefore(p, Index(in, p->codeCount));
        break;
      }
    }
    all = CheckList(first, &total);
    if (total > kMostCodes) break;
  }
  enginefuzz::FreeParagraphs(&context, first);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  const std::string text =
      "\xFF\x01"
      "ab\x1b"
      "c d\x12\xFF\x02"
      "ef\x12"
      "gh";
  fuzzkit::Writer w;
  w.U16(uint16_t(text.size())).Bytes(text);
  // Delete, restyle, split, join, paste, type, rebuild, batch and query.
  w.U16(0).U8(0).U16(5).U16(7);
  w.U16(1).U8(1).U16(4).U16(6).U8(1);
  w.U16(0).U8(2).U16(6);
  w.U16(1).U8(3).U8(0);
  w.U16(0).U8(4).U16(0).U8(2).U16(4).U16(9).U16(4).U16(9).U16(5);
  w.U16(0).U8(5).U16(uint16_t('x' << 1 | 1)).U32(0).U8(1).U8(0).U16(5).U8(1);
  w.U16(0).U8(5).U16(CODE_BACKSPACE).U32(0).U8(0).U8(0).U16(4).U8(1);
  w.U16(0).U8(7).U16(4).U16(12);
  w.U16(0).U8(8).U16(5).U16(4);
  w.U16(0).U8(6).U16(5).Bytes(std::string("x\x12y\x12z"));
  seeds.push_back({"paragraphs-then-edits", w.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return enginefuzz::RunInput<&Run>(data, size);
}
