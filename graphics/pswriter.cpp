/*
 * Gathers PostScript output in a fixed buffer and passes each full block to a printer escape or a
 * file. Text, comments and raw data go through EmitToken, which tracks the output column and
 * decides where lines end; AppendToBuffer below it only copies and flushes. An Init function must
 * run before the first write, and Flush must follow the last one, or the remaining bytes stay in
 * the buffer. A failed write sets a flag that stays set until the writer is initialised again, so
 * callers may check it once at the end.
 */
#include "graphics/pswriter.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "foundation/settings.h"
#include "graphics/devicecaps.h"
#include "graphics/gdidevice.h"

namespace graphics {

namespace {

constexpr char kLineEnd[] = "\r\n";

void InitCommon(PSWriter& writer) {
  writer.count = 0;
  writer.column = 0;
  writer.failed = false;
  writer.unpacked =
      foundation::ReadSettingsInt(foundation::SharedSettings(), "Onxgre", "PSUnpacked", 0);
}

void NewLine(PSWriter& writer) {
  AppendToBuffer(writer, kLineEnd, 2);
  writer.column = 0;
}

// The bytes up to and including a blank outside parentheses among the first n: the last one
// (0 when there is none) or the first one (n when there is none).
uint32_t BreakAfterBlank(const char* text, uint32_t n, bool last) {
  // A blank inside parentheses belongs to a string, where a line end would change the text. In "(a
  // b) show x" the first usable break is after 6 bytes and the last after 11.
  int depth = 0;
  uint32_t at = 0;
  for (uint32_t i = 0; i < n; ++i) {
    if (text[i] == '(') {
      ++depth;
    } else if (text[i] == ')') {
      --depth;
    } else if (text[i] == ' ' && depth <= 0) {
      if (!last) return i + 1;
      at = i + 1;
    }
  }
  return last ? at : n;
}

}  // namespace

void InitPSWriterForPrinter(PSWriter& writer, CGdiDevice* target) {
  writer.target = target;
  writer.file = HFILE_ERROR;
  InitCommon(writer);
}

void InitPSWriterForFile(PSWriter& writer, HFILE file) {
  writer.target = nullptr;
  writer.file = file;
  InitCommon(writer);
}

void AppendToBuffer(PSWriter& writer, const void* bytes, uint32_t length) {
  const auto* p = static_cast<const uint8_t*>(bytes);
  while (length > 0) {
    const uint32_t n = std::min<uint32_t>(length, kPSBufferBytes - writer.count);
    std::memcpy(writer.Buffer() + writer.count, p, n);
    writer.count = uint16_t(writer.count + n);
    p += n;
    length -= n;
    // Flushing as soon as the buffer is full keeps count below its size between calls, so n is at
    // least 1 and the loop always advances.
    if (writer.count >= kPSBufferBytes) Flush(writer);
  }
}

void Flush(PSWriter& writer) {
  if (writer.count == 0) return;
  if (writer.target) {
    // The escape expects the byte count ahead of the data, low byte first: 300 is stored as 0x2C,
    // 0x01.
    writer.block[0] = uint8_t(writer.count & 0xFF);
    writer.block[1] = uint8_t(writer.count >> 8);
    const HDC dc = writer.target->DC();
    if (!dc ||
        Escape(dc, kEscPostScriptData, 0, reinterpret_cast<LPCSTR>(writer.block), nullptr) <= 0)
      writer.failed = true;
  } else if (writer.file != HFILE_ERROR) {
    if (_lwrite(writer.file, writer.Buffer(), writer.count) != writer.count) writer.failed = true;
  } else {
    writer.failed = true;
  }
  // Reset after a failure too: the bytes are dropped, and AppendToBuffer has room to go on.
  writer.count = 0;
}

void EmitToken(PSWriter& writer, const char* text, uint32_t length, bool endOperator, bool raw) {
  if (!text) return;
  if (raw) {
    if (writer.column != 0) NewLine(writer);
    AppendToBuffer(writer, text, length);
    // Raw data is not scanned for line ends, so column 0 here does not prove that the output
    // stands at the start of a line; EndResource and EndData allow for that.
    writer.column = 0;
    return;
  }
  // A comment runs to the end of its line, so it must start a line of its own and is not wrapped.
  if (length > 0 && text[0] == '%') {
    if (writer.column != 0) NewLine(writer);
    AppendToBuffer(writer, text, length);
    NewLine(writer);
    return;
  }
  while (length > 0) {
    int32_t room = kPSLineColumns - writer.column;
    if (room <= 0) {
      NewLine(writer);
      room = kPSLineColumns;
    }
    if (length <= uint32_t(room)) {
      AppendToBuffer(writer, text, length);
      writer.column = int16_t(writer.column + length);
      break;
    }
    // With 80 columns and column 70, "100 200 300 400 m " has room for 10: "100 200 " is written,
    // column 78 has no room for "300 ", and the rest moves to a new line.
    const uint32_t fit = BreakAfterBlank(text, uint32_t(room), true);
    if (fit > 0) {
      AppendToBuffer(writer, text, fit);
      writer.column = int16_t(writer.column + fit);
      text += fit;
      length -= fit;
    } else if (writer.column != 0) {
      NewLine(writer);
    } else {
      // Even an empty line is too short for this token, so it is written whole up to its first
      // blank and the line runs long. This also guarantees progress.
      const uint32_t whole = BreakAfterBlank(text, length, false);
      AppendToBuffer(writer, text, whole);
      NewLine(writer);
      text += whole;
      length -= whole;
    }
  }
  if (writer.unpacked && endOperator && writer.column != 0) NewLine(writer);
}

void EmitString(PSWriter& writer, const char* text, bool endOperator, bool raw) {
  if (text) EmitToken(writer, text, uint32_t(std::strlen(text)), endOperator, raw);
}

void EmitFormatV(PSWriter& writer, bool endOperator, const char* format, va_list args) {
  const int n = std::vsnprintf(writer.format, sizeof writer.format, format, args);
  if (n < 0) return;
  // vsnprintf returns the length the full text would have had, so it is cut to what the buffer
  // really holds.
  const uint32_t length = std::min<uint32_t>(uint32_t(n), sizeof writer.format - 1);
  EmitToken(writer, writer.format, length, endOperator, false);
}

void EmitFormat(PSWriter& writer, bool endOperator, const char* format, ...) {
  va_list args;
  va_start(args, format);
  EmitFormatV(writer, endOperator, format, args);
  va_end(args);
}

void WriteData(PSWriter& writer, const void* bytes, uint32_t length) {
  const auto* p = static_cast<const char*>(bytes);
  while (length > 0) {
    const uint32_t n = std::min<uint32_t>(length, kPSBufferBytes);
    EmitToken(writer, p, n, false, true);
    p += n;
    length -= n;
  }
}

void EmitHexData(PSWriter& writer, const uint8_t* bytes, uint32_t length) {
  static const char kDigits[] = "0123456789ABCDEF";
  // Holds 80 digits, CR and LF, without a terminator, since the length is passed along.
  char line[82];
  while (length > 0) {
    const uint32_t n = std::min<uint32_t>(length, 40);
    for (uint32_t i = 0; i < n; ++i) {
      line[2 * i] = kDigits[bytes[i] >> 4];
      line[2 * i + 1] = kDigits[bytes[i] & 15];
    }
    line[2 * n] = '\r';
    line[2 * n + 1] = '\n';
    EmitToken(writer, line, 2 * n + 2, false, true);
    bytes += n;
    length -= n;
  }
}

// Replaces eight control codes by a neighbour outside that set, keeping bit 7 and the data length:
// 4 becomes 5 and 0x8D becomes 0x8E. Some of them, such as Ctrl-D, act as commands on a serial
// printer line.
uint8_t PSBinaryByte(uint8_t byte) {
  switch (byte & 0x7F) {
    case 3:
    case 9:
    case 26:
      return uint8_t(byte - 1);
    case 4:
    case 10:
    case 13:
    case 20:
    case 27:
      return uint8_t(byte + 1);
    default:
      return byte;
  }
}

void EmitBinaryData(PSWriter& writer, const uint8_t* bytes, uint32_t length) {
  while (length > 0) {
    const uint32_t n = std::min<uint32_t>(length, kPSFormatBytes);
    for (uint32_t i = 0; i < n; ++i) writer.format[i] = char(PSBinaryByte(bytes[i]));
    EmitToken(writer, writer.format, n, false, true);
    bytes += n;
    length -= n;
  }
}

void EmitLongArray(PSWriter& writer, const int32_t* values, uint16_t count) {
  for (uint16_t i = 0; i < count; ++i) EmitFormat(writer, false, "%ld ", long(values[i]));
}

void BeginResource(PSWriter& writer, const char* type, const char* name) {
  char t[128], n[256];
  FormatPSCommentText(t, sizeof t, type ? type : "");
  FormatPSCommentText(n, sizeof n, name ? name : "");
  // The doubled signs print as %%, so EmitToken takes this as a comment and gives it a line of its
  // own.
  EmitFormat(writer, true, "%%%%BeginResource: %s %s", t, n);
}

void EndResource(PSWriter& writer) {
  // Any column but 0 makes EmitToken end the line first, which is needed because raw data may have
  // stopped in mid-line.
  writer.column = kPSLineColumns;
  EmitString(writer, "%%EndResource", true, false);
}

void BeginData(PSWriter& writer, int32_t byteCount) {
  EmitFormat(writer, true, "%%%%BeginData: %ld Binary Bytes", long(byteCount));
}

void EndData(PSWriter& writer) {
  writer.column = kPSLineColumns;
  EmitString(writer, "%%EndData", true, false);
}

uint32_t FormatPSString(char* destination, uint32_t size, const char* text, uint32_t length,
                        uint8_t lowest, uint8_t highest, uint8_t defaultChar) {
  if (!destination || size == 0) return 0;
  destination[0] = 0;
  if (!text) text = "";
  // A length of 0 means that the text is zero-terminated and is measured here.
  if (length == 0) length = uint32_t(std::strlen(text));
  // The worst case is four characters per byte, plus two parentheses, a blank and the zero: 10
  // bytes need 44. With less room the result is 0 and an empty string.
  if (uint64_t{length} * 4 + 4 > size) return 0;
  uint32_t at = 0;
  destination[at++] = '(';
  for (uint32_t i = 0; i < length; ++i) {
    uint8_t c = uint8_t(text[i]);
    if (c < lowest || c > highest) c = defaultChar;
    if (c < 32 || c >= 127) {
      // Bytes outside printable ASCII become three octal digits, so 0xE9 is written as \351.
      destination[at++] = '\\';
      destination[at++] = char('0' + ((c >> 6) & 7));
      destination[at++] = char('0' + ((c >> 3) & 7));
      destination[at++] = char('0' + (c & 7));
    } else {
      if (c == '(' || c == ')' || c == '\\') destination[at++] = '\\';
      destination[at++] = char(c);
    }
  }
  destination[at++] = ')';
  destination[at++] = ' ';
  destination[at] = 0;
  return at;
}

void FormatPSCommentText(char* destination, uint32_t size, const char* text) {
  if (!destination || size == 0) return;
  uint32_t at = 0;
  for (; text && *text; ++text) {
    const uint8_t c = uint8_t(*text);
    const bool escaped = c == '(' || c == ')';
    // Room for the final zero is kept back, and an escaped parenthesis is dropped whole rather
    // than cut after its backslash.
    if (at + (escaped ? 2 : 1) >= size) break;
    if (escaped) destination[at++] = '\\';
    // Control characters become blanks, so a line end in a name cannot end the comment early.
    destination[at++] = (c < 32 || c == 127) ? ' ' : char(c);
  }
  destination[at] = 0;
}

}  // namespace graphics
