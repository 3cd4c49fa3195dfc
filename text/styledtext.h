// Styled text in and out of a text record: the text as a plain string, as a styled string
// (characters with runs, a paragraph end 18 between paragraphs) and as a styled string with
// the advance of every character (for text set along a path), and new text taken in from
// either, in plain and composed form.
//
// In a composed text the engine keeps a marker 16 in front of every paragraph; it never
// leaves the text through these operations. The runs of a styled string name a text run by
// its font record: a run of the record's run list whose font record the string names is that
// run, any other font record makes a run of its own in the text's format.
#pragma once

#include <cstdint>
#include <string>

#include "text/textrecord.h"
#include "textengine/styledstring.h"

namespace textengine {
class CTextLayout;
struct TextFrame;
}  // namespace textengine

namespace text {

// The text and its runs; the character count, or -1 when the engine cannot give the frame's
// text.
int32_t GetStyledText(textengine::CTextLayout* layout, textengine::CStyledString& styled,
                      const TextRecord& record);
// The characters alone; the length, or 0 when the text cannot be read.
int32_t GetSymbolPlainText(textengine::CTextLayout* layout, std::string& text,
                           const TextRecord& record);
// The whole text becomes the string, in the style of the first listed run.
bool SetTextFromString(textengine::CTextLayout* layout, const std::string& text,
                       TextRecord& record);
// The whole text becomes the styled string (one without runs as its plain characters).
bool SetTextFromStyledString(textengine::CTextLayout* layout,
                             const textengine::CStyledString& styled, TextRecord& record);
// The characters, runs and advances of every paragraph of the frame (a paragraph end 18 of
// advance 0 between paragraphs); an adjustment adds value x the run's font size / 1000 to the
// advance of the character before it. The character count; 0 without a frame, text or lines.
int32_t GetStyledTextWithAdvances(textengine::CTextLayout* layout,
                                  textengine::CStyledStringWithCodes& result,
                                  const TextRecord& record);
// A marker 16 in front of the text (in the first character's run) and after every paragraph
// end; nothing for an empty string.
int16_t MarkParagraphStarts(textengine::CStyledString& styled);
// Every CR LF pair becomes the replacement; the new length (saturated to 16 bits).
int16_t ReplaceLineBreaks(std::string& text, const std::string& replacement);
// The text of the frame's chain becomes the styled string, paragraph marks added; 1 on
// success.
int16_t SetChainTextFromStyledString(textengine::CTextLayout* layout, textengine::TextFrame* frame,
                                     const textengine::CStyledString& styled, TextRecord& record);

}  // namespace text
