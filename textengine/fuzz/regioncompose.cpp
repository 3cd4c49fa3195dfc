// A text read from characters (as pasted, imported and stored texts arrive) composed through a
// chain of frames of every kind and size, band regions from the input among them, then
// edited and composed again: every line shows a range inside its paragraph, a paragraph's
// lines follow each other without gaps or overlaps, the change list is closed, the text
// reads back as it came in, and every pool block goes back.
#include <memory>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "textengine/bandregion.h"
#include "textengine/changelist.h"
#include "textengine/coderuns.h"
#include "textengine/enginecontext.h"
#include "textengine/enginepool.h"
#include "textengine/fuzz/harness.h"
#include "textengine/outlineregion.h"
#include "textengine/regionchain.h"
#include "textengine/textcode.h"
#include "textengine/textframe.h"
#include "textengine/textrun.h"

namespace {

using namespace textengine;

constexpr uint32_t kMostCharacters = 3000;
constexpr int kMostFrames = 5;

using enginefuzz::CInputSource;

int32_t PickSize(fuzzkit::Input& in) {
  return enginefuzz::PickLength(in, 200);
}

BandRegion* PickRegion(fuzzkit::Input& in) {
  BandRegion* region = CreateBandRegion(in.Bool() ? kTextBandHeight : 1 + in.U8() % 4 * 500);
  if (!region) return nullptr;
  const uint32_t bands = in.Below(12);
  int64_t y = in.S16();
  for (uint32_t i = 0; i < bands; ++i) {
    y += int64_t(in.Below(3)) * region->bandHeight;
    const int64_t left = in.S16();
    // Rows as the engine makes them: spans merged where they overlap.
    (void)AddSpanMerged(region, left, left + int64_t(in.U16()), y);
  }
  region->bounds = region->extent;
  return region;
}

// The codes' widths from the input, each paragraph flagged as measuring leaves it (the
// composer leaves measured codes as they are), and some left unmeasured, which the engine
// measures as 0 without render context.
void SetWidths(fuzzkit::Input& in, ContentNode* first) {
  int32_t widths[4];
  for (int32_t& w : widths) w = in.Bool() ? PickSize(in) : int32_t(in.U8()) * 10;
  for (ContentNode* p = first; p; p = NextParagraph(p)) {
    if (in.U8() % 8 != 0) {
      p->header.flags &= uint16_t(~CONTENTFLAG_UNMEASURED);
      p->header.flags |= NODEFLAG_CHANGED;
    }
    for (int32_t i = 0; i < p->codeCount; ++i) p->codes[i].value = widths[p->codes[i].type % 4];
  }
}

void CheckLayout(const EngineContext& context, const TextFrame* head) {
  enginefuzz::CheckChangeListClosed(context);
  for (const ContentNode* p = head->content; p; p = NextParagraph(p)) {
    int32_t end = 0;
    int lines = 0;
    for (const TextLine* line = p->firstLine; line && line->content == p;
         line = NextLineInChain(line)) {
      FUZZ_CHECK(line->start == end);
      FUZZ_CHECK(line->end >= line->start && line->end <= p->codeCount);
      FUZZ_CHECK(IsFrameInChain(head, line->frame));
      end = line->end;
      FUZZ_CHECK(++lines <= p->codeCount + 1);
      if (line->paragraphEnd) break;
    }
  }
}

void ShapeFrame(fuzzkit::Input& in, TextFrame* frame) {
  switch (in.U8() % 5) {
    case 0:
      (void)SetFrameMode(frame, FRAME_AUTO_HEIGHT);
      break;
    case 1:
      (void)SetFrameMode(frame, FRAME_AUTO_WIDTH);
      break;
    case 2:
      if (BandRegion* region = PickRegion(in)) {
        (void)SetFrameMode(frame, FRAME_REGION);
        frame->region = region;
      }
      break;
    default:
      break;
  }
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  CTextRun runs[2];
  enginefuzz::CInputContext scope;
  if (!scope.Ready()) return;
  EngineContext& context = scope.Get();
  for (CTextRun& run : runs) {
    run.m_paragraph = std::make_unique<ParagraphRecord>();
    run.m_paragraph->spaceBefore = in.Bool() ? in.S32() : 0;
    run.m_paragraph->spaceAfter = in.Bool() ? in.S32() : 0;
    run.m_lineHeight = in.Bool() ? in.S32() : int32_t(in.U8()) * 20;
    run.m_spaceWidth = int32_t(in.U8()) * 10;
  }

  const int count = 1 + int(in.Below(kMostFrames));
  const std::vector<TextFrame*> frames =
      enginefuzz::MakeFrameChain(context, in, count, &PickSize, &ShapeFrame);
  if (frames.empty()) return;

  const uint32_t length = in.Below(kMostCharacters);
  CInputSource source(in.Bytes(length), runs);
  ContentNode* first = nullptr;
  if (BuildParagraphChain(&context, &first, &runs[0], source) != 0) {
    FreeParagraphChain(&context, first);
    return;
  }
  // Hyphenation marks (27) are kept as flags, not codes; a NUL is stored as a code but never
  // written back.
  std::string expected;
  for (char c : source.text)
    if (c != 27 && c != 0) expected += c;
  enginefuzz::CStringSink sink;
  FUZZ_CHECK(DescribeParagraphChain(&context, sink, first) == 0);
  // Double-byte fonts are never picked, so every code is one byte; each paragraph ends in 18.
  FUZZ_CHECK(sink.text == expected + "\x12");

  SetWidths(in, first);
  SetChainContent(frames.front(), first);
  ResetChangeList(&context);
  const int16_t composed = ComposeRegionText(&context, frames.front(), nullptr);
  FUZZ_CHECK(composed == 0 || composed == -3);
  CheckLayout(context, frames.front());

  // Edits: paragraphs cut short or flagged, then the chain composed again.
  for (int round = 0; round < 3 && in.Remaining() > 0; ++round) {
    ContentNode* p =
        reinterpret_cast<ContentNode*>(GetNthNode(&first->header, int32_t(in.Below(64))));
    if (p) {
      if (in.Bool() && p->codeCount > 0) {
        p->codeCount = int32_t(in.Below(uint32_t(p->codeCount)));
        SetEndCode(&p->codes[p->codeCount]);
        NormaliseCodeRuns(p->runs, p->runCount, p->codeCount);
      }
      p->header.flags |= NODEFLAG_CHANGED;
      if (in.Bool()) p->header.state |= 0x02;
    }
    if (in.U8() % 4 == 0) SetChainFlags(&first->header, NODEFLAG_CHANGED, 0);
    ResetChangeList(&context);
    const int16_t again = ComposeRegionText(&context, frames.front(), in.Bool() ? p : nullptr);
    FUZZ_CHECK(again == 0 || again == -3);
    CheckLayout(context, frames.front());
  }
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Writer w;
  for (int i = 0; i < 2; ++i) w.U8(0).U8(0).U8(0).U8(60).U8(10);
  // Two frames: a fixed one and a region of three rows.
  w.U8(1);
  w.U8(10).U8(12).U8(3);
  w.U8(10)
      .U8(12)
      .U8(2)
      .U8(1)
      .U8(3)
      .U16(0)
      .U8(0)
      .U16(0)
      .U16(3000)
      .U8(1)
      .U16(0)
      .U16(2000)
      .U8(1)
      .U16(500)
      .U16(2500);
  const std::string text =
      "Some words of text\x12"
      "and a second paragraph\x12";
  w.U16(uint16_t(text.size())).Bytes(text);
  w.U8(0).U8(3).U8(0).U8(6).U8(0).U8(5).U8(1).U8(1).U8(1);
  seeds.push_back({"two-frames-two-paragraphs", w.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return enginefuzz::RunInput<&Run>(data, size);
}
