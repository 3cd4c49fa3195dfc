// A text typed into, cut, pasted, restyled and re-framed as the text layer does it: typed
// queues of any codes at selections anywhere, frames resized to any size, auto-sized,
// detached, deleted and re-linked, composition switched off and on. Every change list is
// closed, every line shows a range inside its paragraph, selections stay in the text, and
// every pool block goes back.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "textengine/changelist.h"
#include "textengine/enginecontext.h"
#include "textengine/enginepool.h"
#include "textengine/frameops.h"
#include "textengine/fuzz/harness.h"
#include "textengine/paralist.h"
#include "textengine/textedit.h"
#include "textengine/textframe.h"
#include "textengine/textposition.h"
#include "textengine/textrun.h"

namespace {

using namespace textengine;

constexpr int kMostFrames = 4;
// A threshold, not a hard limit: a cut is pasted only while the text is below it, and the run ends
// after the step that exceeds it.
constexpr int32_t kMostCodes = 4000;

using enginefuzz::CInputSource;

int32_t PickSize(fuzzkit::Input& in) {
  return enginefuzz::PickLength(in, 200);
}

// Operations must hand back the context's own list, not a copy or an older array, and leave it
// closed.
void CheckList(const EngineContext& context, const FrameChange* list) {
  FUZZ_CHECK(list == context.changeList);
  enginefuzz::CheckChangeListClosed(context);
}

// Checks all frames of the context and returns the number of codes in all its chains, which Run
// uses to keep the text from growing without end.
int32_t CheckText(const EngineContext& context) {
  int32_t codes = 0;
  for (const TextFrame* f = context.frames; f; f = f->nextInContext) {
    for (const TextLine* line = f->firstLine; line; line = NextLine(line)) {
      FUZZ_CHECK(line->frame == f);
      if (!line->content) continue;
      // While composition is off, lines show what they showed before the edits.
      if (!context.composition) continue;
      FUZZ_CHECK(line->start >= 0 && line->start <= line->end);
      FUZZ_CHECK(line->end <= line->content->codeCount);
    }
    // The frames of a chain share one text, so it is counted at the chain's head only; otherwise a
    // text in three frames would count three times.
    if (f->header.prev) continue;
    int32_t number = 0;
    for (const ContentNode* p = f->content; p; p = NextParagraph(p)) {
      // Numbers start at 0 in each chain and have no holes, whatever was split, cut or pasted
      // before.
      FUZZ_CHECK(p->paragraphNumber == number++);
      codes += p->codeCount;
    }
  }
  return codes;
}

// A selection of the text of the frame's chain from the input, brought in line.
bool PickSelection(EngineContext& context, fuzzkit::Input& in, TextFrame* frame, TextSelection* s) {
  // Starts from the chain's text, not the frame's own lines, so the selection may lie in text that
  // another frame shows or that no frame has room for.
  ContentNode* first = FirstFrameOfChain(frame)->content;
  if (!first) return false;
  auto pick = [&](TextPosition& p) {
    ContentNode* node = first;
    // Takes up to 7 steps and stays on the last paragraph when the text is shorter.
    for (uint32_t n = in.Below(8); n > 0 && NextParagraph(node); --n) node = NextParagraph(node);
    p.content = node;
    p.paragraphNumber = node->paragraphNumber;
    // The + 1 admits the position after the last code, which is also the only one in an empty
    // paragraph.
    p.index = int32_t(in.Below(uint32_t(node->codeCount) + 1));
  };
  *s = TextSelection{};
  pick(s->start);
  if (in.Bool())
    s->end = s->start;
  else
    pick(s->end);
  // Start and end were picked independently, so the end may come before the start; MoveSelection
  // has to accept that, and a selection it refuses is not used.
  return MoveSelection(&context, s, kRevalidateMove, 0) == 0;
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  CTextRun runs[2];
  enginefuzz::CInputContext scope;
  if (!scope.Ready()) return;
  EngineContext& context = scope.Get();
  for (CTextRun& run : runs) {
    run.m_paragraph = std::make_unique<ParagraphRecord>();
    run.m_lineHeight = int32_t(in.U8()) * 20;
    run.m_spaceWidth = int32_t(in.U8()) * 10;
  }
  std::vector<TextFrame*> frames;
  const int count = 1 + int(in.Below(kMostFrames));
  for (int i = 0; i < count; ++i) {
    TextFrame* frame = nullptr;
    if (CreateTextFrame(&context, uintptr_t(i + 1), &frame, PickSize(in), PickSize(in)) != 0) break;
    // About one frame in four after the first stays unlinked and begins a chain of its own, so
    // later steps also meet several texts in one context.
    if (!frames.empty() && in.U8() % 4 != 0) {
      FrameChange* list = nullptr;
      const int16_t r = LinkFrames(&context, frames.back(), frame, false, &list);
      FUZZ_CHECK(r == 0);
    }
    frames.push_back(frame);
  }
  if (frames.empty()) return;
  FrameChange* list = nullptr;
  {
    CInputSource source(in.Bytes(in.Below(1500)), runs);
    const int16_t r = AppendStyledText(&context, frames.front(), source, &list);
    FUZZ_CHECK(r == 0 || r == -3);
    CheckList(context, list);
  }
  // Each step picks a frame and one operation, then checks the list and the text. The steps stop
  // early when the input is used up, since further reads would bring nothing new.
  for (int step = 0; step < 24 && in.Remaining() > 0; ++step) {
    if (frames.empty()) break;
    const size_t which = in.Below(uint32_t(frames.size()));
    TextFrame* frame = frames[which];
    int16_t r = 0;
    switch (in.U8() % 10) {
      case 0:
      case 1:
      case 2: {
        TextSelection s;
        if (!PickSelection(context, in, frame, &s)) break;
        static constexpr uint16_t kCodes[] = {1, 2, 3, 4, 5, 6, 9, 10, 12, 23, 24, 27, 'a', ' '};
        // 0 to 7 entries; an empty queue is a valid call too.
        std::vector<TextInputEntry> entries(in.Below(8));
        for (TextInputEntry& e : entries) {
          e.inputCode = in.Bool() ? kCodes[in.Below(sizeof kCodes / sizeof kCodes[0])] : in.U16();
          e.value = in.S16();
          e.style = in.Bool() ? &runs[in.U8() & 1] : nullptr;
        }
        r = ApplyTypedInput(&context, &s, entries.data(), uint16_t(entries.size()), &list);
        FUZZ_CHECK(r == 0 || r == -3);
        break;
      }
      case 3:
        r = SetFrameSizeOp(&context, frame, PickSize(in), PickSize(in), &list);
        FUZZ_CHECK(r == 0);
        break;
      case 4:
        r = in.Bool() ? SetAutoWidth(&context, frame, in.Bool(), &list)
                      : SetAutoHeight(&context, frame, in.Bool(), &list);
        FUZZ_CHECK(r == 0);
        break;
      case 5: {
        const uint8_t how = in.U8() % 3;
        r = how == 0   ? DeleteTextFrame(&context, frame, &list)
            : how == 1 ? DeleteFrameWithText(&context, frame, &list)
                       : DetachFrame(&context, frame, &list);
        FUZZ_CHECK(r == 0 || r == -5);
        // The two deletions end the frame, so its pointer must leave the vector before another
        // step picks it. A detached frame lives on and stays, as does one whose deletion was
        // refused with -5.
        if (how != 2 && r == 0) frames.erase(frames.begin() + std::ptrdiff_t(which));
        break;
      }
      case 6: {
        // May be the frame itself or one already in the same chain; such links may be refused with
        // -5 but must leave everything sound.
        TextFrame* other = frames[in.Below(uint32_t(frames.size()))];
        r = in.Bool() ? LinkFrames(&context, frame, other, true, &list)
                      : LinkFramesJoiningText(&context, frame, other, &list);
        FUZZ_CHECK(r == 0 || r == -5);
        break;
      }
      case 7: {
        TextSelection s;
        if (!PickSelection(context, in, frame, &s)) break;
        // The paragraphs cut out belong to this step from here on, whether they are pasted or not.
        ContentNode* cut = nullptr;
        r = CutSelectedCodes(&context, &s, &cut, &list);
        FUZZ_CHECK(r == 0 || r == -3);
        if (cut && CheckText(context) < kMostCodes) {
          // A fresh selection is needed, because the cut may have removed the paragraphs that s
          // names.
          TextSelection t;
          if (PickSelection(context, in, frame, &t)) {
            FUZZ_CHECK(PasteAtSelection(&context, &t, cut, &list) == 0);
            // Pasting the same cut twice shows that a paste leaves the cut as it was; it is still
            // freed below, once.
            if (in.Bool()) FUZZ_CHECK(PasteAtSelection(&context, &t, cut, &list) == 0);
          }
        }
        enginefuzz::FreeParagraphs(&context, cut);
        break;
      }
      case 8: {
        TextSelection s;
        if (!PickSelection(context, in, frame, &s)) break;
        EditBatchEntry* batch = nullptr;
        int32_t n = 0;
        // The batch stays with the context: the styles are changed in place, and ApplyEditBatch is
        // given no batch, only the context.
        FUZZ_CHECK(GetSelectedParagraphs(&context, &s, &batch, &n) == 0);
        for (int32_t i = 0; i < n; ++i)
          if (batch[i].style) batch[i].style = &runs[in.U8() & 1];
        FUZZ_CHECK(ApplyEditBatch(&context, &list) == 0);
        break;
      }
      default:
        if (context.composition) {
          DisableComposition(&context);
          // Continues the loop over the steps, past the checks below, as switching off yields no
          // change list.
          continue;
        }
        FUZZ_CHECK(EnableComposition(&context, &list) == 0);
        break;
    }
    // A step that found no selection leaves list as an earlier operation set it, and it must still
    // be the context's list.
    CheckList(context, list);
    if (CheckText(context) > kMostCodes) break;
  }
  // CheckText skips line ranges while composition is off, so it is switched on for the last check;
  // the edits made meanwhile are composed here.
  if (!context.composition) FUZZ_CHECK(EnableComposition(&context, &list) == 0);
  CheckList(context, list);
  CheckText(context);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Writer w;
  // For each of the two runs a leading of 60 * 20 = 1200 and a space of 10 * 10 = 100.
  w.U8(60).U8(10).U8(60).U8(10);
  // Two linked frames of 12000 x 2000.
  w.U8(1).U8(60).U8(10).U8(60).U8(10).U8(1);
  // The literal is split after \x12 because a hex escape takes every hex digit that follows:
  // joined, it would read \x12a and swallow the 'a' of "and".
  const std::string text =
      "Some words of text\x12"
      "and a second paragraph";
  w.U16(uint16_t(text.size())).Bytes(text);
  // Type two characters and a split at a caret, resize, cut and paste.
  w.U8(0)
      .U8(0)
      .U8(0)
      .U16(3)
      .U8(1)
      .U8(3)
      .U8(1)
      .U8(12)
      .U16(0)
      .U8(0)
      .U8(1)
      .U8(12)
      .U16(0)
      .U8(0)
      .U8(1)
      .U8(4)
      .U16(0)
      .U8(0);
  w.U8(0).U8(3).U8(100).U8(10);
  w.U8(0).U8(7).U8(0).U16(2).U8(0).U8(0).U16(5).U8(1).U8(0).U16(1).U8(1);
  seeds.push_back({"typing-into-two-frames", w.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return enginefuzz::RunInput<&Run>(data, size);
}
