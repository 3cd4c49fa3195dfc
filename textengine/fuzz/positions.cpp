// Positions and selections from callers over a composed text of arbitrary codes and lines:
// external records of any bytes, selections whose paragraphs, lines and frames are the
// text's own, another paragraph's, freed blocks or nothing, moved by codes, lines and every
// caret kind, hit-tested and dragged. Every position handed back lies in one of the text's
// paragraphs and on a line that shows it, records from outside are refused rather than
// followed, and a drag always leaves exactly its selection highlighted.
#include <algorithm>
#include <map>
#include <set>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "textengine/caretmove.h"
#include "textengine/coderuns.h"
#include "textengine/enginecontext.h"
#include "textengine/enginepool.h"
#include "textengine/fuzz/harness.h"
#include "textengine/paragraph.h"
#include "textengine/selection.h"
#include "textengine/textcode.h"
#include "textengine/textframe.h"
#include "textengine/textposition.h"
#include "textengine/textrun.h"

namespace {

using namespace textengine;

uint16_t PickType(fuzzkit::Input& in) {
  const uint8_t b = in.U8();
  switch (b % 10) {
    case 0:
      return CODE_SPACE;
    case 1:
      return '-';
    case 2:
      return CODE_TAB;
    case 3:
      return CODE_ADJUST_EM;
    case 4:
      return CODE_ADJUST_UNITS;
    case 5:
      return uint16_t(0x4100 | b);  // a double-byte character
    case 6:
      return CODE_LINE_BREAK;
    default:
      return uint16_t('a' + b % 26);
  }
}

struct Text {
  CTextRun run;
  std::vector<TextFrame*> frames;
  std::vector<ContentNode*> paragraphs;
  std::vector<TextLine*> lines;
  // Last, so that the frames and paragraphs go before the run they name.
  enginefuzz::CInputContext scope;
  EngineContext& context = scope.Get();
};

bool Build(fuzzkit::Input& in, Text& t) {
  if (!t.scope.Ready()) return false;
  t.run.m_paragraph = std::make_unique<ParagraphRecord>();
  const int frames = 1 + in.U8() % 3;
  for (int i = 0; i < frames; ++i) {
    TextFrame* f = nullptr;
    if (CreateTextFrame(&t.context, 100 + i, &f, 5000, 5000) != 0) return false;
    if (!t.frames.empty()) InsertNodesAfter(&t.frames.back()->header, &f->header);
    t.frames.push_back(f);
  }
  RenumberChain(t.frames[0]);
  const int paragraphs = 1 + in.U8() % 4;
  for (int i = 0; i < paragraphs; ++i) {
    ContentNode* previous = t.paragraphs.empty() ? nullptr : t.paragraphs.back();
    ContentNode* p = CreateContentNode(&t.context, &t.run, previous, uint16_t(i), 0);
    if (!p) return false;
    t.paragraphs.push_back(p);
    SetChainContent(t.frames[0], t.paragraphs[0]);
    const int32_t n = in.U8() % 40;
    if (GrowCodeArray(p->codes, p->codeCapacity, n + 1) != 0) return false;
    for (int32_t k = 0; k < n; ++k) {
      p->codes[k].type = PickType(in);
      p->codes[k].flags = in.U8() % 5 == 0 ? CODEFLAG_HYPHEN_POINT : 0;
      p->codes[k].value = in.U8() % 4 == 0 ? in.S16() : 100;
    }
    p->codeCount = n;
    SetEndCode(&p->codes[n]);
  }
  // Lines of `per` codes, `perFrame` to a frame; the last frame takes the rest. A paragraph
  // may also be left without lines (the text overflowed).
  const int32_t per = 1 + in.U8() % 9;
  const int perFrame = 1 + in.U8() % 6;
  const int shown = 1 + in.U8() % paragraphs;
  size_t frame = 0;
  int inFrame = 0;
  for (int i = 0; i < shown; ++i) {
    ContentNode* p = t.paragraphs[size_t(i)];
    int16_t number = 0;
    int32_t s = 0;
    do {
      if (inFrame == perFrame && frame + 1 < t.frames.size()) {
        ++frame;
        inFrame = 0;
      }
      TextFrame* f = t.frames[frame];
      TextLine* last = GetFrameLastLine(f);
      TextLine* line = CreateLine(p, f, last);
      if (!line) return false;
      const int32_t top = last ? last->bounds.top + last->bounds.height : 0;
      line->start = s;
      line->end = std::min(s + per, p->codeCount);
      int64_t width = 0;
      for (int32_t k = line->start; k < line->end; ++k) width += std::max(p->codes[k].value, 0);
      line->width = ClampEngineInt(width);
      line->x = in.U8() % 8 == 0 ? in.S16() : 0;
      line->y = top + 800;
      line->top = top;
      line->bottom = top + 1000;
      line->offset = in.U8() % 8 == 0 ? in.S16() : 0;
      line->composerValue = in.U8() % 8 == 0 ? in.U8() : 0;
      line->bounds = EngineRect{line->x, top, line->width, 1000};
      line->lineNumber = number++;
      line->paragraphEnd = line->end >= p->codeCount ? 1 : 0;
      if (line->lineNumber == 0) p->firstLine = line;
      t.lines.push_back(line);
      ++inFrame;
      s = line->end;
    } while (s < p->codeCount);
  }
  return true;
}

bool IsParagraph(const Text& t, const ContentNode* c) {
  return std::find(t.paragraphs.begin(), t.paragraphs.end(), c) != t.paragraphs.end();
}

// A position the engine hands back: in one of the text's paragraphs, within its codes, on a
// line of its frame that shows it (or on none).
void CheckShown(const Text& t, const TextPosition& p) {
  if (!p.content) return;
  FUZZ_CHECK(IsParagraph(t, p.content));
  FUZZ_CHECK(p.index >= 0 && p.index <= p.content->codeCount);
  if (!p.line) return;
  FUZZ_CHECK(std::find(t.lines.begin(), t.lines.end(), p.line) != t.lines.end());
  FUZZ_CHECK(p.line->content == p.content);
  FUZZ_CHECK(p.frame == p.line->frame);
  FUZZ_CHECK(p.index >= p.line->start && p.index <= p.line->end);
}

// What a caller may hand in: the text's own objects, another paragraph's line, freed blocks,
// objects of another kind, nothing.
struct Junk {
  void* freedLine = nullptr;
  void* freedParagraph = nullptr;
  uint8_t bytes[256] = {};
};

template <typename T>
T* Pick(fuzzkit::Input& in, const std::vector<T*>& own, Junk& junk, void* freed) {
  const uint8_t b = in.U8();
  switch (b % 6) {
    case 0:
      return nullptr;
    case 1:
      return static_cast<T*>(freed);
    case 2:
      return reinterpret_cast<T*>(junk.bytes);
    default:
      return own.empty() ? nullptr : own[b % own.size()];
  }
}

TextSelection PickSelection(fuzzkit::Input& in, Text& t, Junk& junk) {
  TextSelection s;
  if (in.U8() % 16 == 0) s.tag = in.U32();
  for (TextPosition* p : {&s.start, &s.end}) {
    p->content = Pick(in, t.paragraphs, junk, junk.freedParagraph);
    p->line = Pick(in, t.lines, junk, junk.freedLine);
    p->frame = Pick(in, t.frames, junk, junk.freedLine);
    p->index = in.U8() % 4 == 0 ? in.S32() : in.U8() % 44;
    p->atLineEnd = int16_t(in.U8() % 3);
    p->desiredX = in.S16();
    p->x = in.S16();
    p->paragraphNumber = in.U8() % 5;
  }
  if (in.Bool()) s.end = s.start;
  return s;
}

// The screen an inverting highlight leaves, kept as the boundaries of its intervals per row.
using Screen = std::map<std::pair<const TextFrame*, int32_t>, std::set<int64_t>>;
void Toggle(Screen& screen, const TextFrame* frame, const EngineRect& r) {
  auto& row = screen[{frame, r.top}];
  for (int64_t x : {int64_t(r.left), int64_t(r.left) + r.width})
    if (!row.erase(x)) row.insert(x);
  if (row.empty()) screen.erase({frame, r.top});
}
HighlightCallback Recorder(Screen* screen) {
  return HighlightCallback{
      [](uintptr_t value, TextFrame* frame, uintptr_t, const EngineRect& r, CTextLayout*) {
        Toggle(*reinterpret_cast<Screen*>(value), frame, r);
      },
      reinterpret_cast<uintptr_t>(screen)};
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  Text t;
  Junk junk;
  if (!Build(in, t)) return;
  // Freed blocks a stale record might still name.
  junk.freedLine = AllocEngineBlock(kLineNodeSize);
  FreeEngineBlock(junk.freedLine);
  junk.freedParagraph = AllocEngineBlock(kContentNodeSize);
  FreeEngineBlock(junk.freedParagraph);
  for (uint8_t& b : junk.bytes) b = in.U8();

  Screen screen;
  bool dragging = false;
  for (int step = 0; step < 48 && in.Remaining() > 0; ++step) {
    switch (in.U8() % 8) {
      case 0: {  // an external record of any bytes, or one naming the text
        uint8_t record[kExternalPositionSize];
        const std::string_view b = in.Bytes(kExternalPositionSize);
        std::fill(record, record + kExternalPositionSize, 0);
        std::copy(b.begin(), b.end(), record);
        if (in.Bool()) {
          ExternalPosition e = DecodeExternalPosition(record);
          e.text = t.paragraphs[0]->paragraphId;
          e.paragraphNumber = in.U8() % 5;
          e.index = in.U8() % 44;
          EncodeExternalPosition(e, record);
        }
        TextPosition p;
        const int16_t r = PositionFromExternal(&t.context, record, &p);
        FUZZ_CHECK(r == 0 || r == -4 || r == -8);
        if (r != 0) break;
        CheckShown(t, p);
        uint8_t back[kExternalPositionSize];
        FUZZ_CHECK(PositionToExternal(&t.context, p, back) == 0);
        const ExternalPosition e = DecodeExternalPosition(back);
        FUZZ_CHECK(e.index == p.index && e.paragraphNumber == p.paragraphNumber);
        break;
      }
      case 1: {  // a move by codes or lines
        TextSelection s = PickSelection(in, t, junk);
        static constexpr int32_t kMoves[] = {
            1, -1, 2, -3, kMoveLineUp, kMoveLineDown, kRevalidateMove, 1000};
        if (MoveSelection(&t.context, &s, kMoves[in.U8() % 8], int16_t(in.U8() % 2)) == 0) {
          CheckShown(t, s.start);
          CheckShown(t, s.end);
        }
        break;
      }
      case 2: {  // a caret move of any kind
        const TextSelection s = PickSelection(in, t, junk);
        const int16_t r = MoveCaretByKind(&t.context, &s, int16_t(in.U8() % 24) - 1);
        FUZZ_CHECK(r == 0 || r == 1 || r == -4);
        if (r == 0) {
          CheckShown(t, t.context.handedOut.start);
          CheckShown(t, t.context.handedOut.end);
        }
        break;
      }
      case 3: {  // a click of any kind at any point
        TextSelection* out = nullptr;
        TextFrame* f = Pick(in, t.frames, junk, junk.freedLine);
        const int16_t r =
            QueryTextPositionByKind(&t.context, f, in.S16(), in.S16(), uint8_t(in.U8() % 8), &out);
        if (r == 0 && out) {
          CheckShown(t, out->start);
          CheckShown(t, out->end);
        }
        break;
      }
      case 4: {  // a drag, checked against a highlight drawn afresh
        TextFrame* f = t.frames[in.U8() % t.frames.size()];
        const int32_t x = in.S16();
        const int32_t y = in.U16() % 12000 - 500;
        TextSelection* out = nullptr;
        if (!dragging || in.U8() % 8 == 0) {
          screen.clear();
          dragging = SelectAtPoint(&t.context, f, x, y, Recorder(&screen), &out) == 0;
        } else if (ExtendSelectionToPoint(&t.context, f, x, y, Recorder(&screen), &out) != 0) {
          break;
        }
        if (!dragging || !out) break;
        CheckShown(t, out->start);
        CheckShown(t, out->end);
        Screen fresh;
        FUZZ_CHECK(HighlightSelection(&t.context, *out, Recorder(&fresh)) == 0);
        FUZZ_CHECK(fresh == screen);
        break;
      }
      case 5: {  // a highlight of whatever a caller hands in
        Screen ignored;
        const TextSelection s = PickSelection(in, t, junk);
        const TextSelection o = PickSelection(in, t, junk);
        (void)HighlightSelection(&t.context, s, Recorder(&ignored));
        (void)UpdateSelectionHighlight(&t.context, s, o, Recorder(&ignored));
        break;
      }
      case 6: {  // the external records of a selection and back
        const TextSelection s = PickSelection(in, t, junk);
        uint8_t a[kExternalPositionSize];
        uint8_t b[kExternalPositionSize];
        if (SelectionToExternal(&t.context, s, a, b) != 0) break;
        TextSelection* out = nullptr;
        const int16_t r = MakeSelectionFromExternal(&t.context, a, b, &out);
        FUZZ_CHECK(r == 0 || r == -8);
        if (r == 0) {
          CheckShown(t, out->start);
          CheckShown(t, out->end);
        }
        break;
      }
      default: {  // the handed-out record kept in step, or forgotten with a paragraph's text
        if (in.Bool()) {
          FUZZ_CHECK(RevalidateSelection(&t.context) == 0);
          CheckShown(t, t.context.handedOut.start);
          CheckShown(t, t.context.handedOut.end);
        } else {
          ForgetSelectionInContent(&t.context, t.paragraphs[in.U8() % t.paragraphs.size()]);
          FUZZ_CHECK(t.context.handedOut.start.content == nullptr);
          dragging = false;
        }
        break;
      }
    }
  }
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Writer w;
  // Two frames, two paragraphs of 12 codes in lines of 4, three lines to a frame.
  w.U8(1).U8(1);
  for (int p = 0; p < 2; ++p) {
    w.U8(12);
    for (int k = 0; k < 12; ++k) w.U8(k % 5 == 4 ? 0 : 7 + k).U8(k == 3 ? 0 : 1).U8(1);
  }
  w.U8(3).U8(2).U8(1);
  for (int k = 0; k < 6 * 3; ++k) w.U8(1);
  for (int k = 0; k < 256; ++k) w.U8(uint8_t(k));
  // A drag, moves, caret kinds and records.
  w.U8(4).U8(0).U16(300).U16(1300).U8(4).U8(0).U16(100).U16(3300).U8(4).U8(1).U16(200).U16(600);
  w.U8(1)
      .U8(3)
      .U8(3)
      .U8(3)
      .U8(5)
      .U8(1)
      .U16(300)
      .U16(300)
      .U8(2)
      .U8(3)
      .U8(3)
      .U8(3)
      .U8(5)
      .U8(1)
      .U16(300)
      .U16(300)
      .U8(1)
      .U8(0)
      .U8(1)
      .U8(4);
  w.U8(2)
      .U8(3)
      .U8(3)
      .U8(3)
      .U8(5)
      .U8(1)
      .U16(300)
      .U16(300)
      .U8(2)
      .U8(3)
      .U8(3)
      .U8(3)
      .U8(5)
      .U8(1)
      .U16(300)
      .U16(300)
      .U8(1)
      .U8(12);
  w.U8(6)
      .U8(3)
      .U8(3)
      .U8(3)
      .U8(5)
      .U8(1)
      .U16(300)
      .U16(300)
      .U8(2)
      .U8(3)
      .U8(3)
      .U8(3)
      .U8(9)
      .U8(1)
      .U16(300)
      .U16(300)
      .U8(1)
      .U8(0);
  seeds.push_back({"two-frames-drag-moves-records", w.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return enginefuzz::RunInput<&Run>(data, size);
}
