// Rich Text pasted into a text block before the program reads its styles: the characters
// alone, paragraphs as CR, the groups of fonts, colours, styles, pictures and other
// destinations left out.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace text {
class CTextBlock;
}

namespace ole {

// The longest text a paste takes, and the deepest nesting of groups read.
inline constexpr size_t kRtfTextLimit = 32767;
inline constexpr int kRtfGroupLimit = 256;

// The plain characters (ANSI) of the Rich Text: at most kRtfTextLimit, reading stops at a
// nesting deeper than kRtfGroupLimit or at the end of the outer group.
std::string RtfPlainText(std::string_view rtf);
// The block's whole text becomes the Rich Text's plain characters; 1 on success, 0 (the
// block as it was) when the text cannot be set.
int16_t PasteRtfIntoTextBlock(std::string_view rtf, text::CTextBlock& block);

}  // namespace ole
