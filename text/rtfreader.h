// The Rich Text reader: Rich Text pasted into an edited text is read group by group, with its
// font table, colour table and style sheet, and its text is typed in at the text's insertion
// point in the character and paragraph format in effect. Pictures, headers, footers and the
// document's information are read past and dropped.
#pragma once

#include <cstdint>
#include <string_view>

namespace text {

class CTextBlock;

// What the reader reads: the Rich Text (reading stops at its end or at a byte 0; the reader
// moves the view on as it reads), the text that receives it, and a value it does not use.
struct RtfInput {
  std::string_view rtf;
  CTextBlock* block = nullptr;
  uint32_t value = 0;
};

// The kinds of token.
enum : int16_t {
  RTFTOKEN_GROUP_OPEN = 0,
  RTFTOKEN_GROUP_CLOSE = 1,
  RTFTOKEN_SYMBOL = 2,
  RTFTOKEN_WORD = 3,
  RTFTOKEN_TEXT = 4,
  RTFTOKEN_END = 5,
};

// Where a group's text and words go.
enum : int16_t {
  RTFDEST_TEXT = 0,
  RTFDEST_PICTURE = 1,
  RTFDEST_FOOTNOTE = 2,
  // 3..14: headers, footers, footnote separators and the information group.
  RTFDEST_STYLESHEET = 15,
  RTFDEST_FONTTABLE = 16,
  RTFDEST_COLOURTABLE = 17,
  RTFDEST_IGNORED = 18,
  // A word that opens no destination.
  RTFDEST_NONE = 19,
};

// The number of control words the reader knows; an unknown word has the code after them.
inline constexpr int16_t kRtfKeywordCount = 181;
inline constexpr int16_t kRtfUnknownKeyword = 182;
// The deepest nesting of groups read: a deeper group ends the reading.
inline constexpr int kRtfGroupLimit = 256;
// The most characters one paste types in; the rest is read past.
inline constexpr int32_t kRtfCharacterLimit = 32767;

// One token into buffer (at most size - 1 bytes, then a NUL; size is at least 2): a control
// word lower-cased with its number taken off into parameter (1 without one), a control symbol
// as the backslash and its byte, or a piece of text. The token's kind.
int16_t NextRtfToken(RtfInput& input, int16_t& parameter, char* buffer, int16_t size,
                     int16_t* length = nullptr);
// The word's code (1..181 in table order, kRtfUnknownKeyword for others) and the destination
// it opens (RTFDEST_NONE for most).
int16_t LookupRtfKeyword(std::string_view word, int16_t& destination);
// Whether the text starts (after any "{") with "\rtf" in any case.
bool HasRtfSignature(std::string_view rtf);
// Reads the Rich Text into the block at its insertion point; false, with the block as it
// was, when the text is no Rich Text.
bool ReadRtf(RtfInput input);

}  // namespace text
