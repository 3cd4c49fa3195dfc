/*
 * Moves text between a text record and styled strings, and branches on record.frameLink: without
 * it the characters live in record.text, with it they live in the engine's frame chain. Reading
 * from a frame collects characters and runs, puts the runs in order, and only then takes out the
 * paragraph markers, so that the runs shift along with the characters. Writing goes the other way:
 * markers are added to a copy, each run's font record is turned into a listed text run, and the
 * engine receives the whole as one content description. Results are built in local objects and
 * mostly moved to the caller at the end, so a failure on the way leaves no half-built string
 * behind.
 */
#include "text/styledtext.h"

#include <algorithm>
#include <vector>

#include "foundation/alloc.h"
#include "text/framelink.h"
#include "textengine/changelist.h"
#include "textengine/engineresult.h"
#include "textengine/entrypoints.h"
#include "textengine/framerecords.h"
#include "textengine/textcode.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"
#include "textengine/textmeasure.h"
#include "textengine/textrun.h"

namespace text {

using textengine::CodeRun;
using textengine::ContentNode;
using textengine::CStyledString;
using textengine::CStyledStringWithCodes;
using textengine::CTextLayout;
using textengine::CTextRun;
using textengine::StyledRun;
using textengine::TextFrame;

namespace {

constexpr char kMarker = char(textengine::CODE_MARKER);
constexpr char kParagraphEnd = char(textengine::CODE_PARAGRAPH_END);

// Null both for a record without a frame link and for a link that yields no frame, so callers test
// the result before using it.
TextFrame* RecordFrame(CTextLayout* layout, const TextRecord& record) {
  return record.frameLink ? LinkFrame(layout, *record.frameLink) : nullptr;
}

// The runs in the order a styled string takes them: the first at 0, starts rising, none at or
// beyond the length (a run of an empty text at 0 alone).
std::vector<StyledRun> OrderedRuns(std::vector<StyledRun> runs, int32_t length) {
  // Of several entries with one start the last wins, and an entry starting before the last one
  // kept is dropped. For length 9, the starts 2, 2, 5, 9 become 0 and 5: the second entry at 2
  // replaces the first, 9 ends the loop, and the front entry is pulled to 0 so that the first
  // characters have a run too.
  std::vector<StyledRun> out;
  for (const StyledRun& run : runs) {
    if (!out.empty() && run.start <= out.back().start) {
      if (run.start == out.back().start) out.back() = run;
      continue;
    }
    if (!out.empty() && run.start >= length) break;
    out.push_back(run);
  }
  if (!out.empty()) out.front().start = 0;
  return out;
}

// Every character 16 taken out, with the runs and values following their characters.
template <class S>
int16_t RemoveMarkers(S& s) {
  // Each pass cuts out one marker by joining what lies left and right of it, so the string shrinks
  // by one and the loop ends. The search restarts at the front because the joined string is a new
  // one.
  for (;;) {
    const std::string_view view = s.View();
    const size_t at = view.find(kMarker);
    if (at == std::string_view::npos) return textengine::ENGINE_OK;
    const int32_t i = int32_t(at);
    S left;
    S right;
    if (textengine::StyledLeft(left, s, i) != textengine::ENGINE_OK ||
        textengine::StyledRight(right, s, s.Length() - i - 1) != textengine::ENGINE_OK ||
        textengine::AppendStyledString(left, right) != textengine::ENGINE_OK)
      return textengine::ENGINE_NO_MEMORY;
    s = std::move(left);
  }
}

// The listed run whose font record the string names, else a new listed run of that font in
// the text's format.
CTextRun* RunOfFont(const graphics::FontRecord* font, TextRecord& record) {
  // Fonts are compared by address, not by content: an equal font in another object does not match
  // and gets a run of its own.
  for (size_t i = 0; record.runs && i < record.runs->Count(); ++i) {
    CTextRun* run = record.runs->At(i);
    if (run->m_font.get() == font) return run;
  }
  // The first listed run lends the new run everything except the font; with no run listed, the
  // record's own objects serve. A null font falls back the same way.
  const CTextRun* model = record.runs && record.runs->Count() ? record.runs->At(0) : nullptr;
  textengine::TextRunDescription d;
  d.font = font ? font : model ? model->m_font.get() : record.font.get();
  d.paragraph = model ? model->m_paragraph.get() : record.paragraph.get();
  d.style = model ? model->m_style.get() : record.style.get();
  d.lineFill = model ? model->m_lineFill.get() : record.attribute3.get();
  d.interiorFill = model ? model->m_interiorFill.get() : record.attribute1.get();
  d.lineStyle = model ? model->m_lineStyle.get() : record.attribute4.get();
  d.background = model ? model->m_background.get() : record.attribute2.get();
  if (!record.runs) record.runs = foundation::TryNew<textengine::CTextRunList>();
  if (!record.runs) return nullptr;
  return record.runs->Add(textengine::NewTextRun(d, nullptr));
}

// The run in force at a code: the last entry starting at or before it.
const CTextRun* RunAtCode(const ContentNode& paragraph, int32_t index) {
  // The index counts codes of this paragraph, not characters of the text. The early break relies
  // on run starts that rise; the result is null when no run starts at or before the index.
  const CTextRun* run = nullptr;
  for (int32_t k = 0; paragraph.runs && k < paragraph.runCount; ++k) {
    if (paragraph.runs[k].start > index) break;
    run = paragraph.runs[k].style;
  }
  return run;
}

}  // namespace

int32_t GetStyledText(CTextLayout* layout, CStyledString& styled, const TextRecord& record) {
  if (!record.frameLink) {
    if (textengine::InitStyledString(styled, record.text.c_str(), int32_t(record.text.size())) !=
        textengine::ENGINE_OK)
      return -1;
    return styled.Length();
  }
  TextFrame* frame = RecordFrame(layout, record);
  ContentNode* content = nullptr;
  if (!frame ||
      textengine::GetFrameContent(layout->Context(), frame, &content) != textengine::ENGINE_OK)
    return -1;
  textengine::CTextMeasureScope scope(layout);
  textengine::DescriptionBuilder builder;
  textengine::ContentDescription* text = nullptr;
  if (textengine::BeginContentDescription(builder, &text) != textengine::ENGINE_OK) return -1;
  // Declared only after the description has been begun, so that each return below releases it. The
  // text pointer is valid only as long as this guard lives.
  struct Free {
    textengine::DescriptionBuilder& builder;
    ~Free() { textengine::FreeContentDescription(builder); }
  } free{builder};
  if (content &&
      textengine::WriteChainText(layout->Context(), builder, frame) != textengine::ENGINE_OK)
    return -1;
  // The chain's text ends with the paragraph end of its last paragraph.
  const int32_t length = std::max<int32_t>(text->characterCount - 1, 0);
  std::vector<StyledRun> runs;
  if (!foundation::TryAllocate([&] {
        for (int32_t k = 0; k < text->runCount; ++k) {
          const CodeRun& run = text->runs[k];
          // An entry starting at kRunEndStart or beyond closes the table and is not a run of the
          // text.
          if (run.start >= textengine::kRunEndStart) break;
          runs.push_back(StyledRun{run.start, run.style ? run.style->m_font.get() : nullptr});
        }
      }))
    return -1;
  CStyledString out;
  if (textengine::InitStyledString(out, text->characters, length, int32_t(runs.size())) !=
      textengine::ENGINE_OK)
    return -1;
  // Positions and length still count the markers here. They have to agree until the runs are set,
  // since RemoveMarkers moves both together.
  const std::vector<StyledRun> ordered = OrderedRuns(std::move(runs), length);
  if (length > 0 && !ordered.empty() &&
      textengine::SetStyledRuns(out, ordered.data(), int32_t(ordered.size())) !=
          textengine::ENGINE_OK)
    return -1;
  if (RemoveMarkers(out) != textengine::ENGINE_OK) return -1;
  styled = std::move(out);
  return styled.Length();
}

// A result of 0 stands for an empty text as well as for a failed read; in the failed case the
// caller's string keeps its old content.
int32_t GetSymbolPlainText(CTextLayout* layout, std::string& text, const TextRecord& record) {
  CStyledString styled;
  if (GetStyledText(layout, styled, record) < 0) return 0;
  if (!foundation::TryAllocate([&] { text.assign(styled.View()); })) return 0;
  return int32_t(text.size());
}

bool SetTextFromString(CTextLayout* layout, const std::string& text, TextRecord& record) {
  if (!record.frameLink) return foundation::TryAllocate([&] { record.text = text; });
  CStyledString styled;
  if (textengine::InitStyledString(styled, text.c_str(), int32_t(text.size())) !=
      textengine::ENGINE_OK)
    return false;
  // Passing the first run's own font record, not a copy, lets RunOfFont find that run again
  // instead of listing a new one.
  const CTextRun* first = record.runs && record.runs->Count() ? record.runs->At(0) : nullptr;
  const graphics::FontRecord* font = first ? first->m_font.get() : record.font.get();
  // With this run the string no longer counts as one without runs, so SetTextFromStyledString goes
  // on to the frame instead of calling back here.
  if (textengine::AddStyledRun(styled, 0, font) != textengine::ENGINE_OK) return false;
  return SetTextFromStyledString(layout, styled, record);
}

bool SetTextFromStyledString(CTextLayout* layout, const CStyledString& styled, TextRecord& record) {
  if (styled.RunCount() == 0) return SetTextFromString(layout, std::string(styled.View()), record);
  // A record without a frame link takes only the characters; the string's runs are dropped.
  if (!record.frameLink) return foundation::TryAllocate([&] { record.text.assign(styled.View()); });
  TextFrame* frame = RecordFrame(layout, record);
  return frame && SetChainTextFromStyledString(layout, frame, styled, record) == 1;
}

int16_t SetChainTextFromStyledString(CTextLayout* layout, TextFrame* frame,
                                     const CStyledString& styled, TextRecord& record) {
  if (!layout || !frame) return 0;
  textengine::CTextMeasureScope scope(layout);
  // The markers go into a copy because the caller's string must stay free of them.
  CStyledString marked;
  if (textengine::CopyStyledString(marked, styled) != textengine::ENGINE_OK ||
      MarkParagraphStarts(marked) != textengine::ENGINE_OK)
    return 0;
  std::vector<CodeRun> runs;
  if (!foundation::TryAllocate([&] {
        for (int32_t k = 0; k < marked.RunCount(); ++k) {
          int32_t start = marked.Runs()[k].start;
          // The mark in front of a paragraph belongs to the run that starts behind it.
          if (start > 0 && marked.Text()[start - 1] == kMarker) --start;
          CTextRun* run = RunOfFont(marked.Runs()[k].font, record);
          // A run that could not be made is treated like failed memory: TryAllocate reports false
          // and the engine's text is not touched.
          if (!run) throw std::bad_alloc();
          // An entry that does not start beyond the previous one takes over its place, which keeps
          // the starts strictly rising.
          if (!runs.empty() && start <= runs.back().start) {
            runs.back().style = run;
            continue;
          }
          runs.push_back(CodeRun{start, run});
        }
        // Closes the table with a default entry that runCount leaves out: two runs make three
        // entries and a count of 2.
        runs.push_back(CodeRun{});
      }))
    return 0;
  // The terminating 0 is not part of characterCount. The description points into this vector and
  // into runs, so neither may change or go away before the engine call returns.
  std::vector<char> characters;
  if (!foundation::TryAllocate([&] {
        characters.assign(marked.View().begin(), marked.View().end());
        characters.push_back(0);
      }))
    return 0;
  textengine::ContentDescription description;
  description.word = 1;
  description.characterCount = marked.Length();
  description.characters = characters.data();
  description.runCount = int32_t(runs.size()) - 1;
  description.runs = runs.data();
  textengine::FrameChange* changes = nullptr;
  return textengine::SetStyledTextOfNode(layout->Context(), &frame->header, description,
                                         &changes) == textengine::ENGINE_OK
             ? 1
             : 0;
}

int32_t GetStyledTextWithAdvances(CTextLayout* layout, CStyledStringWithCodes& result,
                                  const TextRecord& record) {
  // Cleared first, so every return of 0 below leaves an empty result and never the caller's old
  // string.
  result = CStyledStringWithCodes();
  if (!record.frameLink) return 0;
  TextFrame* frame = RecordFrame(layout, record);
  ContentNode* content = nullptr;
  if (!frame ||
      textengine::GetFrameContent(layout->Context(), frame, &content) != textengine::ENGINE_OK ||
      !content || !frame->firstLine)
    return 0;
  // Characters and advances grow in step, one advance for each byte written; the copy into the
  // codes further down depends on it.
  std::string characters;
  std::vector<int32_t> advances;
  std::vector<StyledRun> runs;
  const bool built = foundation::TryAllocate([&] {
    for (const ContentNode* p = content; p; p = textengine::NextParagraph(p)) {
      int32_t k = 0;
      for (int32_t i = 0; i < p->codeCount; ++i) {
        // Run starts count codes, while the result counts bytes, so each start is taken from the
        // bytes written so far. After a single-byte code, an adjustment and another single-byte
        // code, a run at code 3 starts at character 2.
        while (p->runs && k < p->runCount && p->runs[k].start <= i) {
          const CTextRun* run = p->runs[k].style;
          const int32_t start = int32_t(characters.size());
          const graphics::FontRecord* font = run ? run->m_font.get() : nullptr;
          // Two runs with no character written between them share a start; the later one decides
          // the font.
          if (!runs.empty() && runs.back().start == start)
            runs.back().font = font;
          else
            runs.push_back(StyledRun{start, font});
          ++k;
        }
        const textengine::TextCode& code = p->codes[i];
        const uint16_t c = textengine::CodeOf(code);
        if (textengine::IsAdjustmentCode(c)) {
          // An adjustment widens the character written before it.
          const CTextRun* run = RunAtCode(*p, i);
          // A value of 50 at a font height of 2000 adds 50 x 2000 / 1000 = 100. The product is
          // formed in 64 bits and the sum clamped, so large values cannot wrap. An adjustment
          // before the first character has nothing to widen and is dropped.
          const int64_t size = run && run->m_font ? run->m_font->height : 0;
          if (!advances.empty())
            advances.back() =
                geometry::ClampToLong(advances.back() + int64_t(code.value) * size / 1000);
          continue;
        }
        // A two-byte code is written low byte first: 0x4182 gives 0x82, then 0x41. The first byte
        // gets advance 0 and the second the whole advance, so the sum over both stays right.
        if (c > 0xFF) {
          characters.push_back(char(c & 0xFF));
          advances.push_back(0);
          characters.push_back(char(c >> 8));
        } else {
          characters.push_back(char(c));
        }
        advances.push_back(code.value);
      }
      // Only between paragraphs, so the last one leaves no trailing paragraph end. The advance of
      // 0 keeps both lists equally long.
      if (textengine::NextParagraph(p)) {
        characters.push_back(kParagraphEnd);
        advances.push_back(0);
      }
    }
  });
  if (!built || characters.size() > size_t(INT32_MAX) - 1) return 0;
  CStyledStringWithCodes out;
  const int32_t length = int32_t(characters.size());
  // The codes must exist before the advances can be copied into them, and both codes and runs must
  // be in place before RemoveMarkers, which takes each marker's advance out with it.
  if (textengine::InitStyledString(out, characters.data(), length, int32_t(runs.size())) !=
          textengine::ENGINE_OK ||
      textengine::MakeStyledCodes(out) != textengine::ENGINE_OK)
    return 0;
  std::copy(advances.begin(), advances.end(), out.MutableCodes());
  const std::vector<StyledRun> ordered = OrderedRuns(std::move(runs), length);
  if (length > 0 && !ordered.empty() &&
      textengine::SetStyledRuns(out, ordered.data(), int32_t(ordered.size())) !=
          textengine::ENGINE_OK)
    return 0;
  if (RemoveMarkers(out) != textengine::ENGINE_OK) return 0;
  result = std::move(out);
  return result.Length();
}

// Expects a string without markers, since a second call would add a second set. The string is
// replaced only at the end: the view reads from it until then, and a failure leaves it as it was.
int16_t MarkParagraphStarts(CStyledString& styled) {
  if (styled.Length() == 0) return textengine::ENGINE_OK;
  const std::string_view text = styled.View();
  std::string marked;
  std::vector<StyledRun> runs;
  if (!foundation::TryAllocate([&] {
        marked.reserve(text.size() + 2);
        marked.push_back(kMarker);
        // inserted[i]: the marks in front of character i.
        std::vector<int32_t> inserted(text.size() + 1, 1);
        int32_t count = 1;
        for (size_t i = 0; i < text.size(); ++i) {
          inserted[i] = count;
          marked.push_back(text[i]);
          if (text[i] == kParagraphEnd) {
            marked.push_back(kMarker);
            ++count;
          }
        }
        inserted[text.size()] = count;
        for (int32_t k = 0; k < styled.RunCount(); ++k) {
          const StyledRun& run = styled.Runs()[k];
          // A run at 0 stays there and so takes in the front marker. Others move by the marks
          // before their character: 3 becomes 3 + 2 = 5.
          const int32_t start = run.start == 0 ? 0 : run.start + inserted[size_t(run.start)];
          runs.push_back(StyledRun{start, run.font});
        }
      }))
    return textengine::ENGINE_NO_MEMORY;
  CStyledString out;
  if (textengine::InitStyledString(out, marked.data(), int32_t(marked.size()),
                                   int32_t(runs.size())) != textengine::ENGINE_OK)
    return textengine::ENGINE_NO_MEMORY;
  if (!runs.empty()) {
    const int16_t r = textengine::SetStyledRuns(out, runs.data(), int32_t(runs.size()));
    if (r != textengine::ENGINE_OK) return r;
  }
  styled = std::move(out);
  return textengine::ENGINE_OK;
}

// A lone CR or LF stays as it is. The search runs over the original text, so a replacement that
// itself contains CR LF is not replaced again. When memory runs out the text is unchanged and its
// old length is returned.
int16_t ReplaceLineBreaks(std::string& text, const std::string& replacement) {
  std::string out;
  if (!foundation::TryAllocate([&] {
        out.reserve(text.size());
        size_t from = 0;
        for (;;) {
          const size_t at = text.find("\r\n", from);
          if (at == std::string::npos) break;
          out.append(text, from, at - from);
          out.append(replacement);
          from = at + 2;
        }
        out.append(text, from, std::string::npos);
      }))
    return int16_t(std::min<size_t>(text.size(), INT16_MAX));
  text = std::move(out);
  // A text of 40000 characters is kept whole but reported as 32767.
  return int16_t(std::min<size_t>(text.size(), INT16_MAX));
}

}  // namespace text
