// The spinner's value text. Its window text is the format, which any caller
// can set: only literal text with "%%" and exactly one integer conversion is
// used as one, and the formatting never writes past the buffer it is given.
#pragma once

#include <cstddef>
#include <cstdint>

namespace quilmar {

// Whether the text can format a value: literal characters, "%%", and one
// conversion of %d, %i, %u, %x or %X with the flags '-', '0' and '#', a width
// of at most 20 and an optional 'l'.
[[nodiscard]] bool IsSpinnerFormat(const char* format);

// Formats the value with the format, or with "%d" when the format fails the
// check or is empty, as the platform's wsprintf would: a 16-bit conversion
// unless 'l' widens it. Writes at most size - 1 characters and a NUL (when
// size is at least 1); answers the length written.
size_t FormatSpinnerValue(const char* format, int16_t value, char* buffer, size_t size);

}  // namespace quilmar
