// Paragraphs of arbitrary codes and styles composed into chains of arbitrary frames (fixed,
// auto-sized, band regions and outlines of any size, any vertical alignment), then composed
// again after the frames changed: every line shows a range of its own paragraph, the lines
// of a paragraph follow each other without gap or overlap, fixed frames hold their lines
// within their height, and nothing is left behind.
#include "textengine/compose.h"

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "textengine/bandregion.h"
#include "textengine/coderuns.h"
#include "textengine/curveexpand.h"
#include "textengine/enginecontext.h"
#include "textengine/enginepool.h"
#include "textengine/fuzz/harness.h"
#include "textengine/linefit.h"
#include "textengine/textcode.h"
#include "textengine/textframe.h"
#include "textengine/textrun.h"

namespace {

using namespace textengine;

// Paragraph lengths are taken modulo this, so a text holds 0 to 2999 codes.
constexpr int32_t kMostCodes = 3000;
constexpr int kMostFrames = 5;
constexpr int kMostParagraphs = 5;
constexpr int kStyles = 3;

// Half of the remainders give a letter (27 % 10 is 7, so byte 27 gives 'a' + 1, a 'b'), which
// keeps words and break points common. Remainder 3 turns the byte into a code from 0 to 31, and
// remainder 4 takes any 16-bit value, so the result can be CODE_END; Run has to replace that one.
uint16_t PickType(fuzzkit::Input& in) {
  const uint8_t b = in.U8();
  switch (b % 10) {
    case 0:
    case 1:
      return CODE_SPACE;
    case 2:
      return '-';
    case 3:
      return uint16_t(b >> 3);
    case 4:
      return in.U16();
    default:
      return uint16_t('a' + b % 26);
  }
}

// Byte 100 has remainder 4 modulo 8 and gives 100 * 8 = 800; the ordinary widths end at 255 * 8 =
// 2040.
int32_t PickWidth(fuzzkit::Input& in) {
  return enginefuzz::PickLength(in, 8);
}

// Sizes of frames: ordinary ones mostly, and every bad one.
int32_t PickSize(fuzzkit::Input& in) {
  const uint8_t b = in.U8();
  switch (b % 8) {
    case 0:
      return in.S32();
    case 1:
      return INT32_MAX;
    case 2:
      return 0;
    case 3:
      return -int32_t(in.U16());
    default:
      return int32_t(in.U16()) * 4;
  }
}

// The reads happen in the order in which FuzzSeeds writes the bytes of a style. A read added,
// dropped or moved here shifts every value after it, so the seed must change along with it.
void MakeStyle(fuzzkit::Input& in, CTextRun& run) {
  run.m_paragraph = std::make_unique<ParagraphRecord>();
  ParagraphRecord& p = *run.m_paragraph;
  p.alignment = int16_t(in.U8() % 7);
  p.leftMargin = in.Bool() ? in.S16() : 0;
  p.rightMargin = in.Bool() ? in.S16() : 0;
  p.firstIndent = in.Bool() ? in.S16() : 0;
  p.paragraphWord = int16_t(in.U8() % 3);
  p.spaceBefore = in.Bool() ? in.S32() : in.U8() * 10;
  p.spaceAfter = in.Bool() ? in.S32() : in.U8() * 10;
  run.m_style = std::make_unique<TextStyleRecord>();
  // Leadings of any sign (the leading handle drags them below 0).
  run.m_lineHeight = in.Bool() ? in.S32() : int32_t(in.U16());
  run.m_spaceWidth = PickWidth(in);
  if (in.U8() % 4 == 0) enginefuzz::GiveTabs(in, run);
}

// A band region of a few rows in the frame.
BandRegion* MakeRegion(fuzzkit::Input& in) {
  // The + 1 keeps an arbitrary band height within 1 to 3000, never 0.
  const int32_t bandHeight = in.Bool() ? kTextBandHeight : int32_t(in.U16() % 3000) + 1;
  BandRegion* region = CreateBandRegion(bandHeight);
  if (!region) return nullptr;
  const int bands = in.U8() % 40;
  for (int i = 0; i < bands; ++i) {
    // The edges are added in 64 bits: the largest left, 2147483647, plus the largest width,
    // 4294967295, would wrap in 32. So right is never below left, but it may lie far outside the
    // 32-bit range.
    const int64_t left = in.Bool() ? int64_t(in.S32()) : int64_t(in.U16());
    const int64_t right = left + (in.Bool() ? int64_t(in.U32()) : int64_t(in.U16()));
    // Half of the bands sit on whole rows, at 0 to 255 times the band height; the others start
    // anywhere, between rows and above the frame too.
    const int64_t y = in.Bool() ? int64_t(in.S32()) : int64_t(in.U8()) * bandHeight;
    (void)AddBand(region, left, right, y);
  }
  // Bounds either agree with the bands added or are four unrelated numbers, possibly with right
  // below left, so composing has to cope with bounds that say nothing about the bands.
  if (in.Bool())
    region->bounds = region->extent;
  else
    region->bounds = EngineRect{in.S32(), in.S32(), in.S32(), in.S32()};
  return region;
}

// An outline of a few points in 20-bit coordinates, ended.
PathPoint* MakeOutline(fuzzkit::Input& in) {
  // 3 to 8 points, with one element more allocated for the end mark. The caller gets only the
  // pointer, so POINT_END is what tells where the outline stops.
  const int n = 3 + in.U8() % 6;
  auto* points =
      static_cast<PathPoint*>(AllocEngineArrayCleared(uint32_t(n + 1), sizeof(PathPoint)));
  if (!points) return nullptr;
  for (int i = 0; i < n; ++i) {
    points[i].x = int32_t(in.U32() & 0xFFFFF);
    points[i].y = int32_t(in.U32() & 0xFFFFF);
    points[i].kind = i == 0 ? POINT_FIGURE : (in.U8() % 5 == 0 ? POINT_CONTROL : POINT_CORNER);
  }
  points[n].kind = POINT_END;
  return points;
}

// Composes all paragraphs of the chain from its first frame on. One state and one frame pointer
// serve the whole walk: ComposeParagraph gets the pointer by address and can move it along the
// chain, so the region is detached from the frame reached last, not from the first.
int16_t ComposeChain(EngineContext& context, TextFrame* first) {
  CompositionState state;
  TextFrame* frame = first;
  ContentNode* paragraph = first->content;
  (void)AttachFrameRegion(&context, frame, paragraph, &state);
  ComposeResult result;
  int16_t code = 0;
  for (; paragraph; paragraph = NextParagraph(paragraph)) {
    // The last argument is 1 just for the paragraph the chain starts with.
    code = ComposeParagraph(&context, paragraph, &frame, &state, &result,
                            paragraph == first->content ? 1 : 0);
    FUZZ_CHECK(code == 0 || code == -3);
    // Leaves the loop but not the function: the region is detached after a failure too, and the
    // two checks below hold for both outcomes.
    if (code != 0) break;
  }
  (void)DetachFrameRegion(&context, frame, &state);
  FUZZ_CHECK(state.workingRegion == nullptr);
  FUZZ_CHECK(context.composingFrame == nullptr);
  return code;
}

// Looks at the same lines twice: frame by frame for what a line must satisfy by itself, then
// paragraph by paragraph, across frames, for how the lines join up. It expects a chain that was
// composed to its end, which is why Run calls it only after a 0.
void CheckChain(TextFrame* first) {
  for (TextFrame* frame = first; frame; frame = NextFrameInChain(frame)) {
    const bool fixed = (frame->mode & 0x37) == FRAME_FIXED;
    for (TextLine* line = frame->firstLine; line; line = NextLine(line)) {
      FUZZ_CHECK(line->frame == frame);
      FUZZ_CHECK(line->content != nullptr);
      FUZZ_CHECK(line->start >= 0 && line->start <= line->end);
      FUZZ_CHECK(line->end <= line->content->codeCount);
      if (fixed) FUZZ_CHECK(line->y <= frame->height);
    }
  }
  for (ContentNode* p = first->content; p; p = NextParagraph(p)) {
    int32_t end = 0;
    uint32_t lines = 0;
    // A paragraph may go on in the next frame, so this walks the lines of the chain and stops at
    // the first one of another paragraph.
    for (TextLine* line = p->firstLine; line && line->content == p; line = NextLineInChain(line)) {
      FUZZ_CHECK(line->start == end);
      end = line->end;
      ++lines;
      // Allows an empty paragraph its one line, and ends the walk if lines that advance by nothing
      // repeat or form a ring.
      FUZZ_CHECK(lines <= uint32_t(p->codeCount) + 1);
      if (line->paragraphEnd) {
        FUZZ_CHECK(line->end == p->codeCount);
        break;
      }
    }
  }
}

// MakeFrameChain calls this for each new frame before linking it. Remainder 0 leaves the mode the
// frame was created with.
void ShapeFrame(fuzzkit::Input& in, TextFrame* frame) {
  frame->verticalAlignment = in.U8() % 7;
  switch (in.U8() % 6) {
    case 1:
      (void)SetFrameMode(frame, FRAME_AUTO_HEIGHT);
      break;
    case 2:
      (void)SetFrameMode(frame, FRAME_AUTO_WIDTH);
      break;
    case 3:
      (void)SetFrameMode(frame, FRAME_AUTO_SIZE);
      break;
    case 4:
      (void)SetFrameMode(frame, FRAME_REGION);
      frame->region = MakeRegion(in);
      break;
    case 5:
      (void)SetFrameMode(frame, FRAME_SHAPE);
      if (in.Bool()) frame->region = MakeOutline(in);
      break;
    default:
      break;
  }
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  CTextRun styles[kStyles];
  enginefuzz::CInputContext scope;
  if (!scope.Ready()) return;
  EngineContext& context = scope.Get();
  for (CTextRun& s : styles) MakeStyle(in, s);

  const int frameCount = 1 + in.U8() % kMostFrames;
  const std::vector<TextFrame*> frames =
      enginefuzz::MakeFrameChain(context, in, frameCount, &PickSize, &ShapeFrame);
  if (frames.empty()) return;

  const int paragraphs = 1 + in.U8() % kMostParagraphs;
  ContentNode* last = nullptr;
  for (int i = 0; i < paragraphs; ++i) {
    ContentNode* node =
        CreateContentNode(&context, &styles[in.U8() % kStyles], last, uint16_t(i), 0);
    if (!node) break;
    // Only the first paragraph is hung on the chain; the later ones are reached through it, since
    // each is created after last.
    if (!last) SetChainContent(frames[0], node);
    last = node;
    const int32_t count = int32_t(in.U16() % kMostCodes);
    std::vector<TextCode> codes(static_cast<size_t>(count));
    for (TextCode& c : codes) {
      c.type = PickType(in);
      // CODE_END marks the end of a paragraph's codes, so one in the middle would contradict
      // codeCount.
      if (c.type == CODE_END) c.type = 'z';
      c.value = PickWidth(in);
    }
    if (InsertCodeRange(node->codes, node->codeCount, node->codeCapacity, codes.data(), count, 0) !=
        0)
      break;
    // A second style from somewhere in the paragraph on.
    if (count > 0 && in.Bool()) {
      // The count > 0 above also guards this modulo. A start of 0 restyles the whole paragraph.
      const int32_t from = int32_t(in.U16() % count);
      (void)SetCodeRunStyle(node->runs, node->runCount, node->runCapacity, node->codeCount, from,
                            count, &styles[in.U8() % kStyles]);
    }
  }

  if (ComposeChain(context, frames[0]) == 0) CheckChain(frames[0]);
  // A frame changes size; the chain is composed again, reusing what it can.
  TextFrame* changed = frames[in.U8() % frames.size()];
  (void)StoreFrameSize(changed, PickSize(in), PickSize(in));
  // The lines of the first pass are still in the frames here, also when that pass stopped early.
  if (ComposeChain(context, frames[0]) == 0) CheckChain(frames[0]);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Writer w;
  // Three left-aligned styles with a leading of 1200 and spaces 96 wide.
  for (int s = 0; s < kStyles; ++s)
    w.U8(1).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U8(0).U16(1200).U8(3 + 8).U8(1);
  // Two fixed frames 4000 x 8000, top-aligned.
  w.U8(1);
  // Size selector 4 takes the U16 times 4, so 1000 becomes 4000 and 2000 becomes 8000. The two
  // zeros are the vertical alignment and the choice that keeps the mode.
  for (int f = 0; f < 2; ++f) w.U8(4).U16(1000).U8(4).U16(2000).U8(0).U8(0);
  w.U8(1);
  for (int p = 0; p < 2; ++p) {
    const std::string text = "aaaa bbb cc-dd eeeeee ffff ggg hh iiii jjj kk";
    w.U8(0).U16(uint16_t(text.size()));
    for (char c : text) {
      const uint8_t type = c == ' ' ? 0 : c == '-' ? 2 : uint8_t(5 + (c - 'a'));
      w.U8(type).U8(100);
    }
    w.U8(0);
  }
  w.U8(0).U8(4).U16(500).U8(4).U16(3000);
  seeds.push_back({"two-frames-two-paragraphs", w.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return enginefuzz::RunInput<&Run>(data, size);
}
