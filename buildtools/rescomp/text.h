// Text conversion: scripts are UTF-8, resources hold Windows-1252.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace rescomp {

// Decodes one UTF-8 character at text[pos], advancing pos. Returns false on an
// invalid sequence (overlong forms, surrogates and values past U+10FFFF included).
bool DecodeUtf8(std::string_view text, size_t& pos, uint32_t& codePoint);

// The Windows-1252 byte of a code point, or -1 when the code page has none. The
// five unassigned bytes 0x81, 0x8D, 0x8F, 0x90 and 0x9D have no character either.
int ToWindows1252(uint32_t codePoint);

// "U+20AC".
std::string CodePointName(uint32_t codePoint);

}  // namespace rescomp
