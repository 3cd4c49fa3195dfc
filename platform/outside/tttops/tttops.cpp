// TTTOPS.DLL: turns the TrueType face a LOGFONT is drawn in into a Type 42
// PostScript font, so that a PostScript printer draws the same outlines. Entry
// 2 takes the LOGFONT and the name to define the font under and answers a
// global memory block holding the font program (0 when the face has no
// TrueType outlines).
//
// The font program carries the face's own sfnt tables (those a PostScript
// interpreter needs), split into strings at table and glyph boundaries, and an
// encoding of the Windows-1252 characters.
#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_TRUETYPE_TAGS_H

#include <cstdio>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "platform/gdi/fontengine.h"
#include "platform/module.h"
#include "win/font.h"
#include "win/kernel.h"

namespace {

// Holds the FreeType library and the one face opened in it. A member stays null until its call has
// succeeded, and the destructor relies on that to release just what was made, so a failed Open
// needs no clean-up by the caller.
struct FreeTypeFace {
  FT_Library lib = nullptr;
  FT_Face face = nullptr;
  bool Open(const std::string& file, int index) {
    if (FT_Init_FreeType(&lib) != 0) {
      lib = nullptr;
      return false;
    }
    if (FT_New_Face(lib, file.c_str(), index, &face) != 0) {
      face = nullptr;
      return false;
    }
    return true;
  }
  ~FreeTypeFace() {
    // The face goes first, because FT_Done_FreeType also destroys the faces that still belong to
    // the library.
    if (face) FT_Done_Face(face);
    if (lib) FT_Done_FreeType(lib);
  }
};

struct Table {
  uint32_t tag;
  std::vector<uint8_t> data;
};

uint32_t Be32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
void PutBe16(std::vector<uint8_t>& v, uint32_t x) {
  v.push_back(uint8_t(x >> 8));
  v.push_back(uint8_t(x));
}
void PutBe32(std::vector<uint8_t>& v, uint32_t x) {
  PutBe16(v, x >> 16);
  PutBe16(v, x);
}
// Adds the data up as big-endian 32-bit words, modulo 2^32. A short tail counts as if padded with
// zeros, so an unpadded table has the same sum as its padded copy in the font: 00 01 00 00 80
// gives 0x00010000 + 0x80000000 = 0x80010000.
uint32_t CheckSum(const std::vector<uint8_t>& d) {
  uint32_t sum = 0;
  for (size_t i = 0; i < d.size(); i += 4) {
    uint8_t w[4] = {0, 0, 0, 0};
    for (size_t k = 0; k < 4 && i + k < d.size(); ++k) w[k] = d[i + k];
    sum += Be32(w);
  }
  return sum;
}

bool LoadTable(FT_Face face, uint32_t tag, Table& out) {
  FT_ULong len = 0;
  // The call without a buffer just reports the length, and the second one fills the buffer. An
  // empty table counts as missing.
  if (FT_Load_Sfnt_Table(face, tag, 0, nullptr, &len) != 0 || len == 0) return false;
  out.tag = tag;
  out.data.resize(len);
  return FT_Load_Sfnt_Table(face, tag, 0, out.data.data(), &len) == 0;
}

// The sfnt of the tables (sorted by tag), each padded to four bytes, with the
// offsets of the table starts and the whole-font checksum in the head table.
std::vector<uint8_t> BuildSfnt(std::vector<Table>& tables, std::vector<size_t>& starts) {
  // With nine tables entrySelector ends at 3, since 8 <= 9 < 16. That makes searchRange 16 * 8 =
  // 128, the range shift 144 - 128 = 16 and the first table offset 12 + 144 = 156.
  uint16_t n = uint16_t(tables.size());
  uint16_t entrySelector = 0;
  while ((2u << entrySelector) <= n) ++entrySelector;
  uint16_t searchRange = uint16_t(16u << entrySelector);
  std::vector<uint8_t> out;
  PutBe32(out, 0x00010000);
  PutBe16(out, n);
  PutBe16(out, searchRange);
  PutBe16(out, entrySelector);
  PutBe16(out, uint16_t(n * 16 - searchRange));
  size_t offset = 12 + size_t(n) * 16;
  size_t headAt = 0;
  for (Table& t : tables) {
    // The adjustment field of the head table has to be zero while the table checksum and the
    // whole-font sum below are taken.
    if (t.tag == TTAG_head && t.data.size() >= 12) memset(&t.data[8], 0, 4);
    PutBe32(out, t.tag);
    PutBe32(out, CheckSum(t.data));
    PutBe32(out, uint32_t(offset));
    PutBe32(out, uint32_t(t.data.size()));
    if (t.tag == TTAG_head) headAt = offset;
    offset += (t.data.size() + 3) & ~size_t(3);
  }
  for (Table& t : tables) {
    // These positions agree with the directory because both loops round a table up to four bytes,
    // 54 to 56 for instance.
    starts.push_back(out.size());
    out.insert(out.end(), t.data.begin(), t.data.end());
    out.resize((out.size() + 3) & ~size_t(3), 0);
  }
  if (headAt && headAt + 12 <= out.size()) {
    // The unsigned wrap-around is relied on. Once the value is stored, the sum over the font comes
    // to 0xB1B0AFBA, the constant the TrueType format asks for.
    uint32_t adjust = 0xB1B0AFBAu - CheckSum(out);
    out[headAt + 8] = uint8_t(adjust >> 24);
    out[headAt + 9] = uint8_t(adjust >> 16);
    out[headAt + 10] = uint8_t(adjust >> 8);
    out[headAt + 11] = uint8_t(adjust);
  }
  return out;
}

// Accepts a name that can follow a PostScript slash as it stands. Type42 defines .notdef itself
// for glyph 0, and the 60-character limit also turns away a name that FreeType cut to fit the
// 64-byte buffer.
bool SafeGlyphName(const char* s) {
  if (!s || !*s || strlen(s) > 60 || !strcmp(s, ".notdef")) return false;
  for (const char* p = s; *p; ++p)
    if (!((*p >= 'A' && *p <= 'Z') || (*p >= 'a' && *p <= 'z') || (*p >= '0' && *p <= '9') ||
          *p == '.' || *p == '_'))
      return false;
  return true;
}

std::string PsString(const char* s) {
  std::string out = "(";
  for (const char* p = s; *p; ++p) {
    uint8_t c = uint8_t(*p);
    if (c == '(' || c == ')' || c == '\\') {
      out += '\\';
      out += char(c);
    } else if (c < 0x20 || c >= 0x7F) {
      char buf[8];
      snprintf(buf, sizeof buf, "\\%03o", c);
      out += buf;
    } else {
      out += char(c);
    }
  }
  return out + ")";
}

std::string Type42(FT_Face face, const char* name) {
  // Listed in ascending tag order, which BuildSfnt takes over for the directory. cvt, fpgm and
  // prep may be absent from a face; the check below demands the other six.
  static const uint32_t kTags[] = {TTAG_cvt,  TTAG_fpgm, TTAG_glyf, TTAG_head, TTAG_hhea,
                                   TTAG_hmtx, TTAG_loca, TTAG_maxp, TTAG_prep};
  std::vector<Table> tables;
  for (uint32_t tag : kTags) {
    Table t;
    if (LoadTable(face, tag, t)) tables.push_back(std::move(t));
  }
  auto find = [&](uint32_t tag) -> const Table* {
    for (const Table& t : tables)
      if (t.tag == tag) return &t;
    return nullptr;
  };
  const Table* headT = find(TTAG_head);
  const Table* locaT = find(TTAG_loca);
  if (!find(TTAG_glyf) || !headT || !locaT || !find(TTAG_maxp) || !find(TTAG_hhea) ||
      !find(TTAG_hmtx) || headT->data.size() < 54)
    return std::string();
  // Byte 51 is the low byte of the head table's offset format. Zero means 16-bit entries that
  // store half the offset, so the bytes 01 80 stand for 0x180 * 2 = 768.
  bool longLoca = headT->data[51] != 0;
  std::vector<uint32_t> loca;
  for (size_t i = 0; i + (longLoca ? 4 : 2) <= locaT->data.size(); i += longLoca ? 4 : 2)
    loca.push_back(longLoca ? Be32(&locaT->data[i])
                            : uint32_t(locaT->data[i] << 8 | locaT->data[i + 1]) * 2);

  std::vector<size_t> starts;
  std::vector<uint8_t> sfnt = BuildSfnt(tables, starts);
  // String boundaries: every table start, and glyph starts inside the glyph
  // table wherever a string would grow past 65534 bytes.
  std::vector<size_t> cuts;
  // One less than the 65535 bytes a PostScript string can hold, which leaves room for the padding
  // byte at the end of each string.
  const size_t kMax = 65534;
  for (size_t i = 0; i < tables.size(); ++i) {
    size_t begin = starts[i], end = i + 1 < tables.size() ? starts[i + 1] : sfnt.size();
    cuts.push_back(begin);
    if (tables[i].tag != TTAG_glyf) continue;
    size_t last = begin;
    for (size_t g = 0; g < loca.size(); ++g) {
      size_t at = begin + loca[g];
      if (at > end) break;
      // The cut goes to the previous glyph start. With glyphs at 0, 40000 and 70000 the third is
      // too far from 0, so the string ends at 40000 and counting goes on from there.
      if (at - last > kMax) {
        size_t prev = g > 0 ? begin + loca[g - 1] : at;
        if (prev > last) {
          cuts.push_back(prev);
          last = prev;
        }
      }
    }
  }
  cuts[0] = 0;  // the directory travels with the first table

  const double upem = face->units_per_EM ? face->units_per_EM : 2048;
  std::string ps;
  char buf[256];
  // The font revision is a 16.16 fixed-point number: 0x00018000 prints as 1.5000.
  snprintf(buf, sizeof buf, "%%!PS-TrueTypeFont-1.0-%.4f\n", Be32(&headT->data[4]) / 65536.0);
  ps += buf;
  ps += "%%Creator: TTTOPS\n11 dict begin\n/FontName " + PsString(name) + " cvn def\n";
  ps += "/FontType 42 def\n/PaintType 0 def\n/FontMatrix [1 0 0 1 0 0] def\n";
  snprintf(buf, sizeof buf, "/FontBBox [%.4f %.4f %.4f %.4f] def\n", face->bbox.xMin / upem,
           face->bbox.yMin / upem, face->bbox.xMax / upem, face->bbox.yMax / upem);
  ps += buf;
  // Windows-1252 characters by glyph name.
  std::map<std::string, FT_UInt> names;
  // The array stays on the PostScript stack after the loop, so the dup lines below can store into
  // it before readonly def binds it.
  std::string encoding = "/Encoding 256 array\n0 1 255 {1 index exch /.notdef put} for\n";
  for (int c = 32; c < 256; ++c) {
    uint32_t cp = platform::fonts::CharToUnicode(uint16_t(c), ANSI_CHARSET);
    FT_UInt gi = cp ? FT_Get_Char_Index(face, cp) : 0;
    if (!gi) continue;
    char gname[64] = {0};
    std::string n;
    if (FT_HAS_GLYPH_NAMES(face) && FT_Get_Glyph_Name(face, gi, gname, sizeof gname) == 0 &&
        SafeGlyphName(gname))
      n = gname;
    auto it = names.find(n);
    // Characters that map to the same glyph may share its name. A missing name, or one taken by
    // another glyph, is replaced by one made from the code point, such as uni20AC.
    if (n.empty() || (it != names.end() && it->second != gi)) {
      snprintf(gname, sizeof gname, "uni%04X", unsigned(cp));
      n = gname;
    }
    names[n] = gi;
    snprintf(buf, sizeof buf, "dup %d /%s put\n", c, n.c_str());
    encoding += buf;
  }
  ps += encoding + "readonly def\n";
  snprintf(buf, sizeof buf, "/CharStrings %zu dict dup begin\n/.notdef 0 def\n", names.size() + 1);
  ps += buf;
  for (const auto& [n, gi] : names) {
    snprintf(buf, sizeof buf, "/%s %u def\n", n.c_str(), unsigned(gi));
    ps += buf;
  }
  ps += "end readonly def\n/sfnts [\n";
  static const char kHex[] = "0123456789ABCDEF";
  for (size_t i = 0; i < cuts.size(); ++i) {
    size_t begin = cuts[i], end = i + 1 < cuts.size() ? cuts[i + 1] : sfnt.size();
    // Two cuts can coincide, as when one falls at the end of the glyph table, where the next table
    // starts.
    if (begin >= end) continue;
    ps += '<';
    for (size_t k = begin; k < end; ++k) {
      if ((k - begin) % 40 == 0) ps += '\n';
      ps += kHex[sfnt[k] >> 4];
      ps += kHex[sfnt[k] & 15];
    }
    ps += "00\n>\n";  // each string ends with one byte of padding
  }
  ps += "] def\nFontName currentdict end definefont pop\n";
  return ps;
}

}  // namespace

// The caller owns the returned block, which holds the font program and its terminating NUL.
// Exceptions end as 0 here, so that none crosses the C interface.
extern "C" HGLOBAL CONVERTTRUETYPEFONT(const LOGFONT* logFont, LPCSTR name) {
  if (!logFont || !name || !*name) return 0;
  try {
    LOGFONT lf = *logFont;
    lf.lfHeight = -1000;
    lf.lfWidth = 0;
    lf.lfEscapement = lf.lfOrientation = 0;
    auto font = platform::fonts::Font::Realize(lf);
    if (!font || font->Face().format != platform::fonts::FORMAT_TRUETYPE) return 0;
    FreeTypeFace ft;
    if (!ft.Open(font->Face().file, font->Face().index)) return 0;
    std::string ps = Type42(ft.face, name);
    if (ps.empty() || ps.size() > 0x7FFFFFFE) return 0;
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(ps.size() + 1));
    if (!h) return 0;
    auto* p = static_cast<char*>(GlobalLock(h));
    if (!p) {
      GlobalFree(h);
      return 0;
    }
    memcpy(p, ps.c_str(), ps.size() + 1);
    GlobalUnlock(h);
    return h;
  } catch (...) {
    return 0;  // out of memory: no conversion
  }
}

namespace {
const platform::ExportEntry kExports[] = {
    {2, "CONVERTTRUETYPEFONT", platform::AsExport(&CONVERTTRUETYPEFONT)},
};
}  // namespace

INKSTRA_MODULE_PROCS(kExports, nullptr, nullptr)
