// The logical width of a string on a DC in 32 bits. GetTextExtentPoint answers a SIZE of
// 16-bit fields, which wraps past 32,767 pixels; the controls measure their texts with this.
#pragma once

#include <cstdint>

#include "win/wintypes.h"

namespace platform::gdi {

// False for a DC that is not one or has no font.
bool TextWidth32(HDC hdc, const char* text, int count, int32_t& cx);

}  // namespace platform::gdi
