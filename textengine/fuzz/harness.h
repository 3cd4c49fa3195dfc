// What the text engine's fuzz targets share: an engine context for one input, the runs and
// character streams texts are built from, frame chains, and the checks they make of
// paragraphs and the change list. A target that builds texts runs its input through RunInput,
// which traps when the input leaves a pool block behind: a million inputs in one process
// would otherwise fill the pool and hide every other fault.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "textengine/changelist.h"
#include "textengine/coderuns.h"
#include "textengine/enginecontext.h"
#include "textengine/enginepool.h"
#include "textengine/paragraph.h"
#include "textengine/textcode.h"
#include "textengine/textframe.h"
#include "textengine/textrun.h"

namespace enginefuzz {

using textengine::CTextRun;

// Runs body over the input and traps when the pool holds another number of blocks after it.
template <void (*Body)(const uint8_t*, size_t)>
void KeepingPoolBlocks(const uint8_t* data, size_t size) {
  const uint32_t blocks = textengine::EngineBlockCount();
  Body(data, size);
  FUZZ_CHECK(textengine::EngineBlockCount() == blocks);
}

// The whole of a target's entry function: the platform started, then body run without
// leaking handles, GDI objects or pool blocks.
template <void (*Body)(const uint8_t*, size_t)>
int RunInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &KeepingPoolBlocks<Body>);
}

// An engine context for one input. It is destroyed, with the frames still in it, when it
// goes, also when it could not be set up; whatever the frames' paragraphs name (their runs,
// the owner) must be declared before it, so that it outlives them.
class CInputContext {
 public:
  explicit CInputContext(textengine::CTextLayout* owner = nullptr)
      : m_ready(textengine::InitEngineContext(&m_context, owner) == 0) {}
  ~CInputContext() { (void)textengine::DestroyEngineContext(&m_context); }
  CInputContext(const CInputContext&) = delete;
  CInputContext& operator=(const CInputContext&) = delete;

  bool Ready() const { return m_ready; }
  textengine::EngineContext& Get() { return m_context; }

 private:
  // Declared before m_ready, whose initialiser sets it up.
  textengine::EngineContext m_context;
  bool m_ready;
};

// Three runs and the lack of one for a selector to pick from. Runs without a font measure
// as 0 without a render context, so that inputs stay cheap.
struct Styles {
  CTextRun runs[3];
  CTextRun* Pick(uint8_t selector) { return selector % 4 == 3 ? nullptr : &runs[selector % 4]; }
};

// A character stream as pasted, imported and stored texts hand one over: the bytes of the
// input, in which 0xFF and the selector byte after it change the run. It reads either a
// length of the input as it goes (bytes past the input's end read as 0) and picks from
// Styles, starting with no run, or bytes taken beforehand and one of two runs, starting with
// the first. The characters it handed over are kept in text.
class CInputSource : public textengine::CCharacterSource {
 public:
  CInputSource(fuzzkit::Input& in, uint32_t length, Styles& styles)
      : m_in(&in), m_left(length), m_styles(&styles) {}
  CInputSource(std::string_view bytes, CTextRun* runs)
      : m_bytes(bytes), m_runs(runs), m_style(runs) {}

  int16_t ReadCharacter(uint8_t& character, CTextRun*& style) override {
    uint8_t b = 0;
    while (Next(b)) {
      if (b == 0xFF && More()) {
        uint8_t selector = 0;
        (void)Next(selector);
        m_style = m_styles ? m_styles->Pick(selector) : &m_runs[selector & 1];
        continue;
      }
      character = b;
      style = m_style;
      text += char(b);
      return 1;
    }
    character = 0;
    style = m_style;
    return 0;
  }

  std::string text;

 private:
  bool More() const { return m_in ? m_left > 0 : m_at < m_bytes.size(); }
  bool Next(uint8_t& b) {
    if (!More()) return false;
    if (m_in) {
      --m_left;
      b = m_in->U8();
    } else {
      b = uint8_t(m_bytes[m_at++]);
    }
    return true;
  }

  fuzzkit::Input* m_in = nullptr;
  uint32_t m_left = 0;
  Styles* m_styles = nullptr;
  std::string_view m_bytes;
  size_t m_at = 0;
  CTextRun* m_runs = nullptr;
  CTextRun* m_style = nullptr;
};

// The characters a text writes out.
class CStringSink : public textengine::CCharacterSink {
 public:
  int16_t WriteCharacter(uint8_t character, CTextRun*) override {
    text += char(character);
    return 0;
  }
  std::string text;
};

// A size or width: any value, the largest, 0, and mostly a small multiple of unit.
inline int32_t PickLength(fuzzkit::Input& in, int32_t unit) {
  const uint8_t b = in.U8();
  switch (b % 8) {
    case 0:
      return in.S32();
    case 1:
      return INT32_MAX;
    case 2:
      return 0;
    default:
      return int32_t(b) * unit;
  }
}

// A chain of up to count frames, each of a width and height from size and then given its
// mode and region by shape, linked in order and numbered; empty when not one could be made.
inline std::vector<textengine::TextFrame*> MakeFrameChain(
    textengine::EngineContext& context, fuzzkit::Input& in, int count,
    int32_t (*size)(fuzzkit::Input&), void (*shape)(fuzzkit::Input&, textengine::TextFrame*)) {
  std::vector<textengine::TextFrame*> frames;
  for (int i = 0; i < count; ++i) {
    textengine::TextFrame* frame = nullptr;
    if (textengine::CreateTextFrame(&context, uintptr_t(i + 1), &frame, size(in), size(in)) != 0)
      break;
    shape(in, frame);
    if (!frames.empty()) textengine::InsertNodesAfter(&frames.back()->header, &frame->header);
    frames.push_back(frame);
  }
  if (!frames.empty()) textengine::RenumberChain(frames.front());
  return frames;
}

// Two tab stops anywhere, of any kind.
inline void GiveTabs(fuzzkit::Input& in, CTextRun& run) {
  run.m_tabs = std::make_unique<textengine::EngineTabStop[]>(2);
  run.m_tabs[0].position = in.S32();
  run.m_tabs[0].kind = in.U8() % 4;
  run.m_tabs[1].position = in.S32();
  run.m_tabs[1].kind = in.U8() % 4;
  run.m_tabCount = 2;
}

// A paragraph's arrays: the codes ended inside their capacity, the runs ended inside theirs,
// each inside its pool block.
inline void CheckCodeArrays(const textengine::TextCode* codes, int32_t count, int32_t capacity,
                            const textengine::CodeRun* runs, int32_t runCount,
                            int32_t runCapacity) {
  FUZZ_CHECK(codes && runs);
  FUZZ_CHECK(count >= 0 && count < capacity);
  FUZZ_CHECK(codes[count].type == textengine::CODE_END);
  FUZZ_CHECK(textengine::EngineBlockSize(codes) >=
             uint32_t(capacity) * sizeof(textengine::TextCode));
  FUZZ_CHECK(runCount >= 0 && runCount < runCapacity);
  FUZZ_CHECK(textengine::EngineBlockSize(runs) >=
             uint32_t(runCapacity) * sizeof(textengine::CodeRun));
  FUZZ_CHECK(runs[runCount].start == textengine::kRunEndStart);
}

// The change list is closed within its room.
inline void CheckChangeListClosed(const textengine::EngineContext& context) {
  bool closed = false;
  for (uint16_t i = 0; i < context.changeCapacity && !closed; ++i)
    closed = context.changeList[i].frame == nullptr;
  FUZZ_CHECK(closed);
}

// Frees a list of paragraphs no frame holds (a copy, a cut).
inline void FreeParagraphs(textengine::EngineContext* context, textengine::ContentNode* p) {
  while (p) {
    textengine::ContentNode* next = textengine::NextParagraph(p);
    textengine::FreeContentNode(context, p);
    p = next;
  }
}

}  // namespace enginefuzz
