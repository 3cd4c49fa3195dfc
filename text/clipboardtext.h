// The characters of clipboard text another program placed: read inside the block, cut to
// what a paste takes, control bytes made harmless.
#pragma once

#include <cstdint>
#include <string>

#include "win/windows.h"

namespace text {

// The most characters a plain text paste takes.
inline constexpr int32_t kPastedTextLimit = 10000;

// The characters of the block: up to its NUL, its end, or kPastedTextLimit characters,
// whichever comes first; bytes below 32 other than tab, line feed and carriage return become
// '.'. The count (0 for no block).
int32_t ReadClipboardText(HGLOBAL block, std::string& text);

}  // namespace text
