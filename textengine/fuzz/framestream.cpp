// Composed texts as node streams in drawing files hold them: any stream reads into a sound
// frame (a known mode, a region only in region mode, no lines, paragraphs with ended codes
// inside their capacity and runs ascending from 0 that name known runs) or is refused with
// nothing kept; a frame read writes back and reads again to the same frame.
//
// Input: a selector byte (bit 0: the source cannot say how much it holds), then the stream,
// read as up to two frames into one context (the second may continue the first's chain).
#include "textengine/framestream.h"

#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "textengine/bandregion.h"
#include "textengine/coderuns.h"
#include "textengine/enginecontext.h"
#include "textengine/fuzz/harness.h"
#include "textengine/textframe.h"
#include "textengine/textrun.h"

namespace {

using namespace textengine;

// Shared by both contexts of an input and by the seeds, and static, so the runs outlive every
// frame that names them.
CTextRun g_runs[3];

// Names a run by its index plus 1, which keeps 0 for a run that is not known, null included.
// Resolve is the inverse: g_runs[1] is written as 2, and 2 gives g_runs[1] back, while 0 or 4
// gives null.
uint32_t Identify(const CTextRun* run, uintptr_t) {
  for (uint32_t i = 0; i < 3; ++i)
    if (run == &g_runs[i]) return i + 1;
  return 0;
}
CTextRun* Resolve(uint32_t identifier, uintptr_t) {
  return identifier >= 1 && identifier <= 3 ? &g_runs[identifier - 1] : nullptr;
}
constexpr RunNaming kNaming{&Identify, &Resolve, 0};

// Checks one frame as it must be right after reading and returns the number of its paragraphs, so
// that the caller can compare a frame with its copy.
size_t CheckSound(const EngineContext& context, const TextFrame* frame, uintptr_t frameId) {
  FUZZ_CHECK(FindTextFrame(&context, frame) == frame);
  FUZZ_CHECK(frame->frameId == frameId && !frame->firstLine);
  const uint16_t mode = frame->mode;
  FUZZ_CHECK(mode == 0 || mode == 1 || mode == 4 || mode == 0x10 || mode == 0x20 || mode == 0x30);
  // Holds in both directions: a region frame must have its region, and a frame of another mode,
  // FRAME_SHAPE included, must have none. It also makes the cast below valid.
  FUZZ_CHECK((frame->region != nullptr) == (mode == FRAME_REGION));
  if (frame->region) {
    const auto* region = static_cast<const BandRegion*>(frame->region);
    FUZZ_CHECK(region->count <= region->capacity && region->bandHeight > 0);
  }
  FUZZ_CHECK(!(frame->header.flags & FRAMEFLAG_WORK_REGION));
  size_t paragraphs = 0;
  for (const ContentNode* p = frame->content; p; p = NextParagraph(p), ++paragraphs) {
    // Ends the walk if the paragraphs read were linked into a ring.
    FUZZ_CHECK(paragraphs < 1000000);
    // Strictly below the capacity, since the end mark takes one element more: 4 codes need room
    // for at least 5.
    FUZZ_CHECK(p->codes && p->codeCount >= 0 && p->codeCount < p->codeCapacity);
    FUZZ_CHECK(p->codes[p->codeCount].type == CODE_END);
    for (int32_t i = 0; i < p->codeCount; ++i) FUZZ_CHECK(!(p->codes[i].flags & CODEFLAG_WORKING));
    FUZZ_CHECK(p->runs && p->runCount >= 1 && p->runCount < p->runCapacity);
    // The first run must cover code 0 and the element after the last run holds the end mark, so
    // every code has a run.
    FUZZ_CHECK(p->runs[0].start == 0 && p->runs[p->runCount].start == kRunEndStart);
    FUZZ_CHECK(CountCodeRuns(p->runs) == p->runCount);
    for (int32_t i = 0; i < p->runCount; ++i) {
      // Also refuses a run without a style, as Identify gives 0 for null.
      FUZZ_CHECK(Identify(p->runs[i].style, 0) != 0);
      // Starts of 0, 1, 3 pass; 0, 1, 1 would leave an empty run and is trapped.
      if (i > 0) FUZZ_CHECK(p->runs[i].start > p->runs[i - 1].start);
    }
    FUZZ_CHECK(!p->firstLine);
  }
  return paragraphs;
}

void Body(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const uint8_t selector = in.U8();
  const std::string_view rest = in.Rest();
  CMemoryNodeStream source(reinterpret_cast<const uint8_t*>(rest.data()), rest.size());
  NodeStream stream = source.Reader();
  // Without this callback the reader cannot compare a count in the stream with the bytes left, and
  // has to find the end by running into it.
  if (selector & 1) stream.remaining = nullptr;

  enginefuzz::CInputContext scope;
  if (!scope.Ready()) return;
  EngineContext& context = scope.Get();
  TextFrame* frames[2] = {};
  // Both reads use one stream, so the second begins where the first stopped. It is not tried after
  // a refusal, when that place means nothing.
  for (uintptr_t i = 0; i < 2; ++i) {
    const TextFrame* before = context.frames;
    const int16_t r = ReadTextFrame(&context, &frames[i], 10 + i, stream, kNaming);
    FUZZ_CHECK(r == 0 || r == -2 || r == -3 || r == -5);
    FUZZ_CHECK((r == 0) == (frames[i] != nullptr));
    if (r != 0) {
      // A refused frame must not stay in the context's list, even if reading failed halfway
      // through its paragraphs.
      FUZZ_CHECK(context.frames == before);
      break;
    }
    CheckSound(context, frames[i], 10 + i);
  }

  if (frames[0]) {
    // Written and read again: the same frame.
    CMemoryNodeStream out;
    NodeStream writer = out.Writer();
    FUZZ_CHECK(WriteTextFrame(&context, frames[0], writer, kNaming) == 0);
    // The copy goes into a context of its own, where no frame of the first can be mistaken for
    // part of it.
    enginefuzz::CInputContext copyScope;
    if (copyScope.Ready()) {
      EngineContext& again = copyScope.Get();
      CMemoryNodeStream back(out.Bytes().data(), out.Bytes().size());
      NodeStream reader = back.Reader();
      TextFrame* copy = nullptr;
      FUZZ_CHECK(ReadTextFrame(&again, &copy, 10, reader, kNaming) == 0);
      FUZZ_CHECK(copy->mode == frames[0]->mode && copy->width == frames[0]->width &&
                 copy->height == frames[0]->height);
      // Paragraph counts are compared only if the frame heads its chain; for a later frame the
      // text belongs to the chain as a whole and the counts may differ.
      const bool head = !frames[0]->header.prev;
      const size_t n = CheckSound(again, copy, 10);
      FUZZ_CHECK(!head || n == CheckSound(context, frames[0], 10));
      // The reader must use up exactly what the writer produced, or a frame following in the same
      // stream would be read from the wrong place.
      FUZZ_CHECK(back.Position() == out.Bytes().size());
    }
  }
}

// A frame of the writer in a context of its own, written.
std::string WrittenFrame(uint16_t mode, bool withText, bool chained) {
  EngineContext context;
  // The selector byte Body reads first. Where the frames cannot be made, it is returned alone and
  // is still a valid input.
  std::string bytes(1, '\0');
  if (InitEngineContext(&context, nullptr) != 0) return bytes;
  TextFrame* frame = nullptr;
  TextFrame* next = nullptr;
  if (CreateTextFrame(&context, 1, &frame, 4000, 6000) != 0 ||
      (chained && CreateTextFrame(&context, 2, &next, 3000, 2000) != 0)) {
    DestroyEngineContext(&context);
    return bytes;
  }
  SetFrameMode(frame, uint8_t(mode));
  if (mode == FRAME_REGION) {
    BandRegion* region = CreateBandRegion(kTextBandHeight);
    // A rectangle as wide as the frame and three bands high.
    if (region) (void)SetRectBandRegion(region, EngineRect{0, 0, 4000, 3 * kTextBandHeight});
    frame->region = region;
  }
  // Node ids count up in the order of writing: with text, the frame is 1, its paragraphs 2 and 3,
  // and a chained frame 4.
  uint16_t id = 0;
  frame->header.id = ++id;
  if (withText) {
    ContentNode* first = CreateContentNode(&context, &g_runs[0], nullptr, 0, 0);
    ContentNode* second = first ? CreateContentNode(&context, &g_runs[1], first, 1, 0) : nullptr;
    if (second) {
      // Covers a plain letter, both kinds of adjustment with a negative and a positive value, and
      // a flagged code. The second paragraph gets just the first of the four.
      TextCode codes[4];
      codes[0].type = 'a';
      codes[1].type = CODE_ADJUST_UNITS;
      codes[1].value = -120;
      codes[2].type = 'b';
      codes[2].flags = CODEFLAG_HYPHEN_POINT;
      codes[3].type = CODE_ADJUST_EM;
      codes[3].value = 30;
      (void)InsertCodeRange(first->codes, first->codeCount, first->codeCapacity, codes, 4, 0);
      (void)SetCodeRunStyle(first->runs, first->runCount, first->runCapacity, first->codeCount, 1,
                            3, &g_runs[2]);
      (void)InsertCodeRange(second->codes, second->codeCount, second->codeCapacity, codes, 1, 0);
      first->header.id = ++id;
      second->header.id = ++id;
    }
    SetChainContent(frame, first);
  }
  if (next) {
    InsertNodesAfter(&frame->header, &next->header);
    // The content was set while the frame was still alone, so it is set again after linking to
    // reach the second frame as well.
    SetChainContent(frame, frame->content);
    RenumberChain(frame);
    next->header.id = ++id;
  }
  CMemoryNodeStream out;
  NodeStream writer = out.Writer();
  (void)WriteTextFrame(&context, frame, writer, kNaming);
  // Follows the first frame in the same stream, as Body reads them.
  if (next) (void)WriteTextFrame(&context, next, writer, kNaming);
  bytes.append(reinterpret_cast<const char*>(out.Bytes().data()), out.Bytes().size());
  DestroyEngineContext(&context);
  return bytes;
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  seeds.push_back({"fixed-frame-two-paragraphs", WrittenFrame(FRAME_FIXED, true, false)});
  seeds.push_back({"region-frame-two-paragraphs", WrittenFrame(FRAME_REGION, true, false)});
  // The one seed without paragraphs, for a frame whose content is null.
  seeds.push_back({"shape-frame-empty", WrittenFrame(FRAME_SHAPE, false, false)});
  seeds.push_back({"auto-size-chain-of-two", WrittenFrame(FRAME_AUTO_SIZE, true, true)});
  std::string unknownSize = WrittenFrame(FRAME_REGION, true, true);
  // Sets bit 0 of the selector, so the same kind of stream is read without a known size.
  unknownSize[0] = 1;
  seeds.push_back({"region-chain-source-without-size", unknownSize});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Body);
}
