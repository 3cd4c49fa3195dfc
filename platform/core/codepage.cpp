// Code pages: Windows-1252 for the program's text, 850 (or 437) for OEM names,
// UTF-8 at the edges. Code page 932 exists only as a test switch for two-byte
// character handling and converts through iconv.
#include <iconv.h>

#include <array>
#include <cstring>

#include "platform/core/codepage_tables.h"
#include "platform/platform.h"

namespace platform {
namespace {

// Converts characters and strings between the ANSI code page, the OEM code page and UTF-8. In the
// table conversions a byte below 0x80 stands for itself, a higher byte is looked up at index byte
// - 0x80, and the way back is a search of the same 128 entries. A character the target page lacks
// becomes '_', which the functions that read UTF-8 also report by returning false. The two code
// page numbers are process-wide state read on every call, so switching them affects the very next
// conversion.
int g_ansiCodePage = 1252;
int g_oemCodePage = 850;

const uint16_t* OemTable() {
  return g_oemCodePage == 437 ? cp::kCp437 : cp::kCp850;
}

uint32_t OemCharToUnicode(uint8_t ch) {
  return ch < 0x80 ? ch : OemTable()[ch - 0x80];
}

// Returns the byte, or -1 when the table has no such character; callers must test the sign before
// they narrow the result to a byte.
int UnicodeToTable(const uint16_t* table, uint32_t cp) {
  if (cp < 0x80) return int(cp);
  for (int i = 0; i < 128; ++i)
    if (table[i] == cp) return 0x80 + i;
  return -1;
}

void AppendUtf8(std::string& out, uint32_t cp) {
  if (cp < 0x80) {
    out += char(cp);
  } else if (cp < 0x800) {
    // U+00E9 gives 0xC0 | 3 = 0xC3 and then 0x80 | 0x29 = 0xA9.
    out += char(0xC0 | (cp >> 6));
    out += char(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += char(0xE0 | (cp >> 12));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  } else {
    out += char(0xF0 | (cp >> 18));
    out += char(0x80 | ((cp >> 12) & 0x3F));
    out += char(0x80 | ((cp >> 6) & 0x3F));
    out += char(0x80 | (cp & 0x3F));
  }
}

// Decodes one UTF-8 sequence at s[i]; false on a malformed sequence.
bool NextUtf8(std::string_view s, size_t& i, uint32_t& cp) {
  uint8_t c = uint8_t(s[i]);
  int n;
  if (c < 0x80) {
    cp = c;
    ++i;
    return true;
  }
  if ((c & 0xE0) == 0xC0)
    n = 1;
  else if ((c & 0xF0) == 0xE0)
    n = 2;
  else if ((c & 0xF8) == 0xF0)
    n = 3;
  else
    return false;
  // The last byte needed is s[i + n], so a sequence cut off by the end of the text fails here,
  // before anything is read past it. On failure i is unchanged and the caller must step on itself.
  if (i + size_t(n) >= s.size()) return false;
  // The mask keeps the payload bits of the first byte: for E2 82 B9, n is 2 and the mask 0x0F, so
  // cp runs 0x2, 0x82, 0x20B9.
  cp = c & (0x3Fu >> n);
  for (int k = 1; k <= n; ++k) {
    uint8_t d = uint8_t(s[i + size_t(k)]);
    if ((d & 0xC0) != 0x80) return false;
    cp = (cp << 6) | (d & 0x3F);
  }
  i += size_t(n) + 1;
  return true;
}

bool Iconv(const char* to, const char* from, std::string_view in, std::string& out) {
  iconv_t cd = iconv_open(to, from);
  if (cd == (iconv_t)-1) return false;
  out.clear();
  // iconv takes a non-const input pointer, so it works on a copy.
  std::string src(in);
  char* inp = src.data();
  size_t inLeft = src.size();
  bool ok = true;
  std::array<char, 256> buf;
  while (inLeft > 0) {
    char* outp = buf.data();
    size_t outLeft = buf.size();
    size_t r = iconv(cd, &inp, &inLeft, &outp, &outLeft);
    out.append(buf.data(), buf.size() - outLeft);
    if (r == size_t(-1)) {
      // A full buffer is no error: its bytes are already appended and inp has advanced, so the
      // loop goes on with the buffer empty again.
      if (errno == E2BIG) continue;
      // Other errors cost one input byte and leave one '_', which guarantees that the loop ends.
      ok = false;
      out += '_';
      ++inp;
      --inLeft;
    }
  }
  iconv_close(cd);
  return ok;
}

}  // namespace

int AnsiCodePage() {
  return g_ansiCodePage;
}
void SetAnsiCodePageForTests(int codePage) {
  g_ansiCodePage = codePage == 932 ? 932 : 1252;
}
int OemCodePage() {
  return g_oemCodePage;
}
void SetOemCodePageForTests(int codePage) {
  g_oemCodePage = codePage == 437 ? 437 : 850;
}

bool IsLeadByte(uint8_t ch) {
  return g_ansiCodePage == 932 && ((ch >= 0x81 && ch <= 0x9F) || (ch >= 0xE0 && ch <= 0xFC));
}

uint32_t AnsiCharToUnicode(uint8_t ch) {
  return ch < 0x80 ? ch : cp::kCp1252[ch - 0x80];
}

uint8_t AnsiUpperChar(uint8_t ch) {
  if (ch >= 'a' && ch <= 'z') return uint8_t(ch - 0x20);
  if (g_ansiCodePage == 932) return ch;
  // 0xF7 is the division sign, which sits among the lower-case letters but has no capital; 0xD7,
  // the multiplication sign, is its counterpart in AnsiLowerChar.
  if (ch >= 0xE0 && ch <= 0xFE && ch != 0xF7) return uint8_t(ch - 0x20);
  if (ch == 0x9A || ch == 0x9C || ch == 0x9E) return uint8_t(ch - 0x10);
  // The capital of 0xFF lies outside the regular 0x20 distance, at 0x9F.
  if (ch == 0xFF) return 0x9F;
  return ch;
}

uint8_t AnsiLowerChar(uint8_t ch) {
  if (ch >= 'A' && ch <= 'Z') return uint8_t(ch + 0x20);
  if (g_ansiCodePage == 932) return ch;
  if (ch >= 0xC0 && ch <= 0xDE && ch != 0xD7) return uint8_t(ch + 0x20);
  if (ch == 0x8A || ch == 0x8C || ch == 0x8E) return uint8_t(ch + 0x10);
  if (ch == 0x9F) return 0xFF;
  return ch;
}

int UnicodeToAnsiChar(uint32_t codePoint) {
  return UnicodeToTable(cp::kCp1252, codePoint);
}

uint8_t AnsiToOemChar(uint8_t ch) {
  if (ch < 0x80) return ch;
  int o = UnicodeToTable(OemTable(), AnsiCharToUnicode(ch));
  return o < 0 ? uint8_t('_') : uint8_t(o);
}

uint8_t OemToAnsiChar(uint8_t ch) {
  if (ch < 0x80) return ch;
  int a = UnicodeToAnsiChar(OemCharToUnicode(ch));
  return a < 0 ? uint8_t('_') : uint8_t(a);
}

std::string AnsiToUtf8(std::string_view ansi) {
  std::string out;
  if (g_ansiCodePage == 932) {
    Iconv("UTF-8", "CP932", ansi, out);
    return out;
  }
  out.reserve(ansi.size());
  for (char c : ansi) AppendUtf8(out, AnsiCharToUnicode(uint8_t(c)));
  return out;
}

std::string OemToUtf8(std::string_view oem) {
  std::string out;
  out.reserve(oem.size());
  for (char c : oem) AppendUtf8(out, OemCharToUnicode(uint8_t(c)));
  return out;
}

static bool Utf8ToTable(std::string_view utf8, std::string& out, const uint16_t* table) {
  out.clear();
  bool ok = true;
  size_t i = 0;
  while (i < utf8.size()) {
    uint32_t cp;
    if (!NextUtf8(utf8, i, cp)) {
      ok = false;
      out += '_';
      // Skips one byte only, so decoding picks up again at the next good character: "a", 0xE2, "z"
      // becomes "a_z".
      ++i;
      continue;
    }
    int b = UnicodeToTable(table, cp);
    if (b < 0) {
      ok = false;
      out += '_';
    } else {
      out += char(b);
    }
  }
  return ok;
}

bool Utf8ToAnsi(std::string_view utf8, std::string& ansi) {
  if (g_ansiCodePage == 932) return Iconv("CP932", "UTF-8", utf8, ansi);
  return Utf8ToTable(utf8, ansi, cp::kCp1252);
}

bool Utf8ToOem(std::string_view utf8, std::string& oem) {
  return Utf8ToTable(utf8, oem, OemTable());
}

}  // namespace platform
