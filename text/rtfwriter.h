// The Rich Text writer and the text exports: styled text written as Rich Text (for the
// clipboard and for files), and the texts of a page written to a Rich Text or plain text file.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace document {
class CPage;
class CSymbol;
}  // namespace document
namespace textengine {
class CStyledString;
class CTextRunList;
}  // namespace textengine

namespace text {

class CTextBlock;
class CTextEditor;

// One text of a Rich Text document: its styled text and the run list whose runs the styled
// text's font records belong to (their paragraph and style formats; null: default ones).
struct RtfText {
  const textengine::CStyledString* styled = nullptr;
  const textengine::CTextRunList* runs = nullptr;
};

// Appends the Rich Text of one styled text to output; 1.
int16_t WriteRtf(std::string& output, const textengine::CStyledString& styled,
                 const textengine::CTextRunList* runs = nullptr);
// Appends one Rich Text document holding the texts in order, a paragraph end between two;
// every run of every text has a font number of its own, counted on across the texts. 1.
int16_t WriteRtfDocument(std::string& output, const std::vector<RtfText>& texts);
// The Rich Text of the block's text (composed first when needed); 1, or 0 when its text
// cannot be read.
int16_t GetSymbolRtf(std::string& output, CTextBlock& block);

// The message of an export that found no text.
inline constexpr uint16_t MSG_NOTHING_TO_EXPORT = 5041;
// The message of an export that could not write its file.
inline constexpr uint16_t MSG_EXPORT_DISK_ERROR = 5057;

// The texts of the page (or, while a text is edited, the edited text) written to the file:
// as one Rich Text document, or as plain text with CR LF after each text and for each
// paragraph end. 1 when the file was written. No text: no file, and message 5041. A file that
// cannot be created: nothing else happens. A write that fails: the file is deleted and message
// 5057 says so. The four values are not used.
int16_t ExportRtfFile(const char* fileName, const document::CPage& page, int16_t value1 = 0,
                      int16_t value2 = 0, int16_t value3 = 0, int16_t value4 = 0);
int16_t ExportTextFile(const char* fileName, const document::CPage& page, int16_t value1 = 0,
                       int16_t value2 = 0, int16_t value3 = 0, int16_t value4 = 0);

// The text symbol the editor edits, with what is still queued typed in first; null when the
// editor edits no symbol's text.
const document::CSymbol* GetEditedTextSymbol(CTextEditor& editor);

}  // namespace text
