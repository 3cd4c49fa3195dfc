// The writer every byte of PostScript output passes through: a 2048-byte buffer sent to a
// printer's DC through the pass-through escape or written to an open file, and the layout
// rules on top of it. Comment lines stand on lines of their own; other tokens are packed into
// lines of at most 80 columns ended by CR LF, broken only at blanks outside parentheses (a
// string literal never breaks); raw data goes out unchanged. A failed write or escape sets a
// sticky error that the document's end reports.
#pragma once

#include <cstdarg>
#include <cstdint>

#include "win/windows.h"

namespace graphics {

class CGdiDevice;

inline constexpr uint16_t kPSBufferBytes = 2048;
inline constexpr uint16_t kPSFormatBytes = 1024;
inline constexpr int16_t kPSLineColumns = 80;

struct PSWriter {
  // Printer mode: the device whose DC receives the data; null in file mode.
  CGdiDevice* target = nullptr;
  HFILE file = HFILE_ERROR;
  // [Onxgre] PSUnpacked of onx.ini: every operator ends its line.
  int16_t unpacked = 0;
  int16_t column = 0;
  // Set by a short write or an escape that did not take the block; never cleared.
  bool failed = false;
  char format[kPSFormatBytes] = {};
  uint16_t count = 0;
  // The escape's input block: the 16-bit count (filled at the flush) and the bytes.
  uint8_t block[2 + kPSBufferBytes] = {};
  uint8_t* Buffer() { return block + 2; }
};

void InitPSWriterForPrinter(PSWriter& writer, CGdiDevice* target);
void InitPSWriterForFile(PSWriter& writer, HFILE file);

// The one entry of all text: raw bytes start a line and go out unchanged; a text beginning
// with "%" is a comment line; all else is packed. endOperator ends the line after the token
// when the writer is unpacked.
void EmitToken(PSWriter& writer, const char* text, uint32_t length, bool endOperator, bool raw);
void EmitString(PSWriter& writer, const char* text, bool endOperator, bool raw);
// A printf-style token built in the writer's formatting area (cut at its size).
void EmitFormat(PSWriter& writer, bool endOperator, const char* format, ...)
    __attribute__((format(printf, 3, 4)));
void EmitFormatV(PSWriter& writer, bool endOperator, const char* format, va_list args);
void AppendToBuffer(PSWriter& writer, const void* bytes, uint32_t length);
void Flush(PSWriter& writer);
// A block of any length as raw pieces of at most 2048 bytes.
void WriteData(PSWriter& writer, const void* bytes, uint32_t length);
// Two upper-case hexadecimal digits a byte, 40 bytes to a line ended by CR LF, raw.
void EmitHexData(PSWriter& writer, const uint8_t* bytes, uint32_t length);
// Bytes whose low seven bits are 3, 9 or 26 are lowered by one, those of 4, 10, 13, 20 or
// 27 raised by one, so that no control character of the channel reaches it; raw.
void EmitBinaryData(PSWriter& writer, const uint8_t* bytes, uint32_t length);
uint8_t PSBinaryByte(uint8_t byte);
// Each value as "%ld " (not ending an operator).
void EmitLongArray(PSWriter& writer, const int32_t* values, uint16_t count);
void BeginResource(PSWriter& writer, const char* type, const char* name);
void EndResource(PSWriter& writer);
void BeginData(PSWriter& writer, int32_t byteCount);
void EndData(PSWriter& writer);

// The text as a string literal and one blank, zero-terminated, into destination (of size
// bytes, at least 4 x length + 4); a length of 0 takes the text's own. A character below
// lowest or above highest becomes defaultChar; 0..31 and 127..255 are written as three octal
// digits after a backslash, and "(", ")" and backslash are escaped. Returns the bytes
// written without the zero; 0 when the destination is too small.
uint32_t FormatPSString(char* destination, uint32_t size, const char* text, uint32_t length,
                        uint8_t lowest, uint8_t highest, uint8_t defaultChar);
// Text that names something inside a comment line: control characters become blanks and
// parentheses are escaped, cut to fit size (zero included).
void FormatPSCommentText(char* destination, uint32_t size, const char* text);

}  // namespace graphics
