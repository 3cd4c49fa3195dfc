// Font, paragraph and style records and styled strings as drawings and the clipboard hand
// them to the engine: any field values (unterminated faces, sizes of 0, negative or near
// 2^31, wild angles and style bits, tab counts that do not match the stops, run starts out
// of order or past the text). Every operation keeps the records' and strings' invariants and
// reads nothing past a record; measuring gives no negative size.
//
// Input: a selector byte, two font records, a paragraph record with its stops, a style
// record, two texts with their run tables, a count and list of string operations, then (with
// bit 0 of the selector) what to measure.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "graphics/engine.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"
#include "textengine/enginepool.h"
#include "textengine/fontcache.h"
#include "textengine/paragraph.h"
#include "textengine/styledstring.h"
#include "textengine/textlayout.h"
#include "textengine/textmeasure.h"
#include "textengine/textrun.h"
#include "textengine/textstyle.h"

namespace {

using namespace textengine;
using graphics::FontRecord;

// The reads follow the same field order as the font writer in FuzzSeeds, so the two must change
// together. The face is copied as raw bytes and may fill the whole array without a NUL, so it must
// not be handled as a C string.
FontRecord ReadFont(fuzzkit::Input& in) {
  FontRecord f;
  f.width = in.S32();
  f.height = in.S32();
  f.weight = in.S16();
  f.angle = in.S16();
  f.charSet = in.U8();
  f.style = in.U16();
  const std::string_view face = in.Bytes(sizeof f.faceName);
  std::memcpy(f.faceName, face.data(), face.size());
  f.fontClass = in.S16();
  return f;
}

void ReadParagraph(fuzzkit::Input& in, ParagraphRecord& p) {
  p.attachedCode = in.S16();
  p.attachedA = in.S32();
  p.attachedB = in.S32();
  p.leftMargin = in.S32();
  p.leading = in.S32();
  p.rightMargin = in.S32();
  p.spaceAfter = in.S32();
  p.spaceBefore = in.S32();
  p.firstIndent = in.S32();
  p.alignment = in.S16();
  p.paragraphWord = in.S16();
  p.extraValue = in.S32();
  // The count as stored, then the stops the input still holds: a count beyond them takes
  // only what there is, a negative one is refused.
  const int16_t count = in.S16();
  std::vector<TabStop> stops;
  // One stop takes 8 bytes (S32, S16, U16), and the braces fix the order in which they are read.
  // With a stored count of 5 and 20 bytes left, two stops are read and 4 bytes stay for the next
  // reader.
  while (int32_t(stops.size()) < count && in.Remaining() >= 8)
    stops.push_back({in.S32(), in.S16(), in.U16()});
  if (count < 0) {
    FUZZ_CHECK(SetParagraphTabs(stops.data(), count, p) == -7);
  } else {
    // Null stops must be refused for a positive count. max raises a count of 0 to 1 here because 0
    // is a valid count, which the next call expects to succeed. The refused call comes first, so
    // the real stops go into a record that has just turned a table down.
    FUZZ_CHECK(SetParagraphTabs(nullptr, std::max<int16_t>(count, 1), p) == -7);
    FUZZ_CHECK(SetParagraphTabs(stops.data(), int16_t(stops.size()), p) == 0);
    FUZZ_CHECK(p.tabCount == int16_t(stops.size()));
  }
  // This must hold after a refused table as well as after an accepted one.
  FUZZ_CHECK((p.tabCount == 0) == (p.tabs == nullptr));
}

void ReadStyle(fuzzkit::Input& in, TextStyleRecord& s, const FontRecord* fonts) {
  const uint8_t flags = in.U8();
  // Initialisers in one declaration run from left to right, so the byte order is fixed. As
  // arguments of one call the four reads could run in any order.
  const int32_t first = in.S32(), second = in.S32(), spacing = in.S32(), tracking = in.S32();
  const int16_t value = in.S16();
  InitTextStyle(flags, first, second, spacing, tracking, value, in.Bool() ? &fonts[0] : nullptr, s);
}

// Runs start at 0, rise strictly and begin inside the text. For 11 characters the starts 0, 6
// pass, while 0, 6, 6 and 0, 11 fail. An empty string can therefore hold one run at most, at 0.
void CheckString(const CStyledString& s) {
  FUZZ_CHECK(s.Length() >= 0);
  FUZZ_CHECK(s.RunCount() >= 0 && s.RunCount() <= s.RunCapacity());
  FUZZ_CHECK(s.RunsInline() == (s.RunCapacity() == kInlineRuns));
  FUZZ_CHECK(s.Text()[s.Length()] == 0);
  for (int32_t k = 0; k < s.RunCount(); ++k) {
    if (k == 0) {
      FUZZ_CHECK(s.Runs()[0].start == 0);
    } else {
      FUZZ_CHECK(s.Runs()[k].start > s.Runs()[k - 1].start);
      FUZZ_CHECK(s.Runs()[k].start < s.Length());
    }
  }
}

void ReadString(fuzzkit::Input& in, CStyledStringWithCodes& s, const FontRecord* fonts) {
  const std::string text = in.Text();
  (void)InitStyledString(s, text.data(), int32_t(text.size()));
  const uint8_t n = in.U8() % 12;
  std::vector<StyledRun> runs;
  for (uint8_t k = 0; k < n; ++k) {
    const int32_t start = in.S32();
    runs.push_back({start, &fonts[in.U8() & 1]});
  }
  // A table is taken with 0 or refused with -7. In the fallback the results of the single adds are
  // ignored, since any of them may be refused too; CheckString judges what is left.
  const int16_t r = SetStyledRuns(s, runs.data(), int32_t(runs.size()));
  FUZZ_CHECK(r == 0 || r == -7);
  // Refused as a table, the runs that fit are kept one by one.
  if (r != 0)
    for (const StyledRun& run : runs) (void)AddStyledRun(s, run.start, run.font);
  (void)MakeStyledCodes(s);
  CheckString(s);
}

// Built on the first input that measures and never deleted, so its state carries over from one
// input to the next.
graphics::CRenderContext& MeasuringContext() {
  static graphics::CRenderContext* context = [] {
    auto* c = new graphics::CRenderContext();
    c->InitWithoutDevice();
    return c;
  }();
  return *context;
}

void Measure(fuzzkit::Input& in, const FontRecord* fonts, CTextRun& run) {
  graphics::CRenderContext& context = MeasuringContext();
  CTextLayout layout;
  layout.SetRenderContext(&context);
  layout.SetDirectionMode(int16_t(in.U8() % 6));
  run.m_objectFlags = in.U16() & 0x07;
  run.m_margin = in.S32();
  // The fonts alternate 0, 1, 0, so the same layout and context are asked to switch fonts between
  // codes.
  for (int k = 0; k < 3; ++k) {
    const uint16_t code = in.U16();
    const FontRecord& f = fonts[k & 1];
    const int32_t a = GetCharAdvance(&layout, RunMeasure{&f, &run}, code);
    // Code 14 and vertical layouts may give a negative advance, so they are left out of this
    // check.
    if (code != 14 && !layout.IsVertical()) FUZZ_CHECK(a >= 0);
    geometry::PointL p{0, 0};
    MeasureCharAdvance(&p, code, &f, &context);
    FUZZ_CHECK(p.x >= 0);
    int32_t box[4];
    GetCharEmBox(&layout, RunMeasure{&f, &run}, &code, box);
  }
  graphics::FontMetrics m;
  GetFontMetrics(&m, &fonts[1], &context);
  FUZZ_CHECK(m.height >= 0);
  int32_t a = 0, r = 0, again = 0, d = 0, box[4];
  GetFontEmMetrics(&layout, RunMeasure{&fonts[0], &run}, &a, &r, &again, &d, box);
  FUZZ_CHECK(a >= -32768 && a <= 32767);
  int32_t shift = 0;
  const int32_t size = fonts[0].height;
  const int32_t scaled = ScaleForScriptVariant(size, in.U8(), &shift);
  // The scaled size keeps the sign of the size and never exceeds it in magnitude: 2400 must give 0
  // to 2400, and -3000 must give -3000 to 0.
  FUZZ_CHECK(size < 0 ? (scaled <= 0 && scaled >= size) : (scaled >= 0 && scaled <= size));
}

void Body(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const uint8_t selector = in.U8();
  // A braced list is evaluated in order, so fonts[0] always comes from the earlier bytes.
  FontRecord fonts[2] = {ReadFont(in), ReadFont(in)};
  ParagraphRecord paragraph;
  ReadParagraph(in, paragraph);
  TextStyleRecord style;
  ReadStyle(in, style, fonts);
  CStyledStringWithCodes a, b;
  ReadString(in, a, fonts);
  ReadString(in, b, fonts);

  uint16_t mask = 0;
  ParagraphRecord copy;
  CopyParagraphRecord(copy, paragraph);
  FUZZ_CHECK(!DiffParagraphRecords(mask, &copy, &paragraph));
  const ParagraphRecord none;
  AssignParagraphRecord(copy, none);
  FUZZ_CHECK(copy.tabCount == paragraph.tabCount);
  // The paragraph comparison was handed the same mask, so it is cleared before the font bits are
  // checked.
  mask = 0;
  (void)DiffFontRecords(mask, &fonts[0], &fonts[1]);
  FUZZ_CHECK((mask & ~0x01FF) == 0);
  FontRecord target = fonts[1];
  CopyFontAttributes(target, fonts[0]);
  // fonts[0] may have no NUL in its face, but the copy must have one. memchr looks only inside the
  // array, so the check itself cannot run past it.
  FUZZ_CHECK(std::memchr(target.faceName, 0, sizeof target.faceName) != nullptr);

  TextRunDescription d;
  d.font = &fonts[0];
  d.paragraph = &paragraph;
  d.style = &style;
  std::unique_ptr<CTextRun> made = NewTextRun(d, nullptr, false);
  if (made) {
    CTextRun copied;
    (void)CopyTextRun(*made, copied);
    FUZZ_CHECK(copied.m_tabCount == made->m_tabCount);
    FUZZ_CHECK(EngineTabsMatchStops(made->m_tabs.get(), made->m_tabCount, paragraph.tabs.get(),
                                    paragraph.tabCount));
  }
  CTextRun run;
  run.m_style = std::make_unique<TextStyleRecord>();
  CopyTextStyle(style, *run.m_style);
  // A drop cap font must be duplicated: if both styles held the same pointer, they would share one
  // font.
  FUZZ_CHECK(!style.dropCapFont || run.m_style->dropCapFont != style.dropCapFont);

  const uint8_t steps = in.U8() % 32;
  for (uint8_t step = 0; step < steps && in.Remaining() > 0; ++step) {
    const uint8_t op = in.U8() % 8;
    // The remainder keeps its sign, so both values lie in -63 to 63 and reach negative indexes and
    // counts as well as ones past a short text.
    const int32_t i = in.S32() % 64, n = in.S32() % 64;
    CStyledStringWithCodes out;
    switch (op) {
      case 0:
        (void)StyledMid(out, a, i, n);
        break;
      case 1:
        (void)StyledLeft(out, a, n);
        break;
      case 2:
        (void)StyledRight(out, b, n);
        break;
      case 3:
        // Appending stops once a has 4096 characters, which bounds the growth over up to 31 steps.
        if (a.Length() < 4096) (void)AppendStyledString(a, b);
        break;
      case 4: {
        CStyledString joined;
        if (a.Length() < 4096) (void)ConcatStyledStrings(joined, a, b);
        CheckString(joined);
        break;
      }
      case 5:
        (void)AssignStyledText(b, a.Text(), std::clamp(n, -1, a.Length()));
        break;
      // Source and target are the same string here, so the result must be right even though it
      // replaces what it is read from.
      case 6:
        (void)StyledMid(a, a, i, n);
        break;
      case 7:
        (void)AddStyledRun(a, i, &fonts[0]);
        break;
    }
    // All strings are checked after each step, whichever one the operation was meant to change.
    // out is new in each step and stays empty for operations that don't fill it.
    CheckString(a);
    CheckString(b);
    CheckString(out);
    if (out.Length() > 0) FUZZ_CHECK(out.Codes() != nullptr);
  }
  if (selector & 1) Measure(in, fonts, run);
  // The font cache outlives a single input, so it is emptied before Body returns to
  // RunWithoutLeaks.
  FreeFontCache();
}

// Sets the engine up once, through the static in LLVMFuzzerTestOneInput. It has no destructor, so
// the set-up lasts for the whole process.
struct EngineUser {
  EngineUser() {
    graphics::AddEngineUser();
    graphics::CreateStockAttributes();
    InitTextEngine();
  }
};

}  // namespace

// Each seed must be written in exactly the order in which Body reads it; one field too many or too
// few shifts the meaning of everything behind it.
void FuzzSeeds(fuzzkit::Seeds& seeds) {
  auto font = [](fuzzkit::Writer& w, const char* face, int32_t height) {
    w.U32(0).U32(uint32_t(height)).U16(400).U16(0).U8(0).U16(0);
    std::string name(face);
    // The padding must match the size of faceName, because ReadFont takes that many bytes whatever
    // the length of the name.
    name.resize(32, '\0');
    w.Bytes(name).U16(1);
  };
  auto paragraph = [](fuzzkit::Writer& w, int16_t tabs) {
    w.U16(34).U32(0).U32(0).U32(100).U32(0).U32(200).U32(0).U32(0).U32(50).U16(5).U16(1).U32(0);
    w.U16(uint16_t(tabs));
    for (int16_t k = 0; k < tabs; ++k) w.U32(uint32_t(1000 * (k + 1))).U16(0).U16(32);
  };
  {
    fuzzkit::Writer w;
    w.U8(1);
    font(w, "Liberation Sans", 2400);
    font(w, "Liberation Serif", 1200);
    paragraph(w, 2);
    w.U8(TEXTSTYLE_SUPERSCRIPT).U32(0).U32(0).U32(0).U32(0).U16(0).U8(1);
    // Two runs: font 0 from index 0 and font 1 from index 6, where "world" begins.
    w.Text("Hello world").U8(2).U32(0).U8(0).U32(6).U8(1);
    w.Text("abc").U8(1).U32(0).U8(1);
    w.U8(8);
    // Runs each of the eight operations once, with index 2 and count 3.
    for (uint8_t op = 0; op < 8; ++op) w.U8(op).U32(2).U32(3);
    w.U8(0).U16(0).U32(5).U16('W').U16('a').U16(0x00E9).U8(VARIANT_SUPERSCRIPT);
    seeds.push_back({"two-fonts", w.Str()});
  }
  {
    fuzzkit::Writer w;
    w.U8(1);
    font(w, "Liberation Mono", 0x7FFFFFFF);
    font(w, "Liberation Sans", -3000);
    paragraph(w, 5);
    w.U8(TEXTSTYLE_SUBSCRIPT | TEXTSTYLE_SMALL_CAPS).U32(1).U32(2).U32(30).U32(40).U16(7).U8(0);
    // The run starts 0, 9, 4 are out of order, while CheckString accepts only rising starts in the
    // string that results.
    w.Text("small caps").U8(3).U32(0).U8(0).U32(9).U8(1).U32(4).U8(0);
    w.Text("").U8(0);
    w.U8(2).U8(3).U32(0).U32(0).U8(6).U32(1).U32(5);
    w.U8(4).U16(0x0007).U32(10).U16('a').U16(14).U16(0x8140).U8(0x07);
    seeds.push_back({"huge-and-negative", w.Str()});
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  static EngineUser engine;
  (void)engine;
  return fuzzkit::RunWithoutLeaks(data, size, &Body);
}
