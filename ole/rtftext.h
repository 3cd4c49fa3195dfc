// Rich Text pasted into a text block, and the plain characters of Rich Text (paragraphs as
// CR, the groups of fonts, colours, styles, pictures and other destinations left out).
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
// The Rich Text read into the block at its insertion point (a caret in its empty frame when
// it has no selection), in the fonts, sizes and paragraph formats the Rich Text gives; a
// shown selection is hidden meanwhile. 1 when read, 0 (the block as it was) for text that is
// no Rich Text.
int16_t PasteRtfIntoTextBlock(std::string_view rtf, text::CTextBlock& block);

}  // namespace ole
