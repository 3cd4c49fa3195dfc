/*
 * Collects the fonts a job may use, measures the one selected for text, and sends font programs
 * and elliptic arcs through a CPostScriptDevice. BuildPostScriptFontList fills the list with
 * TrueType faces first and ATM faces second; SelectPostScriptFont looks the current record up
 * there and stores widths and a name on the device. DownloadPostScriptFont later sends the entry's
 * font and records that in the entry's flags, which is what keeps a second call from sending it
 * again. Metrics files, converted data and PostScript names are obtained late and then cached in
 * the entry, so the list must outlive the pointers handed out from it.
 */
#include "graphics/psfonts.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <vector>

#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "geometry/fixedtrig.h"
#include "graphics/devicecaps.h"
#include "graphics/engine.h"
#include "graphics/outlinefonts.h"

namespace graphics {

namespace {

constexpr const char* kAtmIni = "ATM.INI";
// Metrics files are small; anything larger is not one.
constexpr LONG kMaxPfmSize = 1 << 20;
// A multiple of the 40 bytes in a hexadecimal line, so a full piece makes 100 whole lines and the
// division into pieces does not show in the output.
constexpr uint32_t kPfbPiece = 4000;

// The block returned belongs to the caller: it is either kept in PostScriptFontEntry::converted or
// freed with GlobalFree.
typedef HGLOBAL (*ConvertTrueTypeProc)(const LOGFONT* logFont, LPCSTR name);

// A file read whole, at most limit bytes; false when it cannot be opened or read.
bool ReadWholeFile(const char* path, LONG limit, std::vector<uint8_t>& out) {
  out.clear();
  if (!path || !*path) return false;
  HFILE f = _lopen(path, OF_READ);
  if (f == HFILE_ERROR) return false;
  const LONG size = _llseek(f, 0, 2);
  // The size is checked before memory is taken, and an empty file counts as read, with out left
  // empty.
  bool ok = size >= 0 && size <= limit && _llseek(f, 0, 0) == 0 &&
            foundation::TryResize(out, size_t(size));
  if (ok && size > 0) ok = _lread(f, out.data(), UINT(size)) == UINT(size);
  _lclose(f);
  if (!ok) out.clear();
  return ok;
}

std::string FaceOf(const char* face) {
  // The length is bounded by the face name field, so a name that fills it without a terminator is
  // still read within its bounds.
  return std::string(face, strnlen(face, sizeof FontRecord::faceName - 1));
}

bool IsBold(int16_t weight) {
  return weight > 699;
}

// ---- Enumeration of TrueType faces --------------------------------------------------

struct TrueTypeEnumeration {
  ENGINEENUMERATEFONTPROC enumerate;
  PostScriptFontList* list;
};

// Returns 1 even when an entry cannot be made, since 0 would end the enumeration; a failure costs
// just this face.
int TrueTypeFaceCallback(const ENUMLOGFONT* font, const NEWTEXTMETRIC*, int, LPARAM data) {
  if (!font) return 1;
  auto& e = *reinterpret_cast<TrueTypeEnumeration*>(data);
  auto entry = foundation::TryNew<PostScriptFontEntry>();
  if (!entry) return 1;
  entry->type = PSFONTTYPE_TRUETYPE;
  entry->face = FaceOf(font->elfLogFont.lfFaceName);
  if (IsBold(font->elfLogFont.lfWeight)) entry->flags |= PSFONT_BOLD;
  if (font->elfLogFont.lfItalic) entry->flags |= PSFONT_ITALIC;
  (void)AddPostScriptFont(std::move(entry), *e.list);
  return 1;
}

int TrueTypeFamilyCallback(const ENUMLOGFONT* font, const NEWTEXTMETRIC*, int, LPARAM data) {
  if (!font) return 1;
  auto& e = *reinterpret_cast<TrueTypeEnumeration*>(data);
  char family[LF_FACESIZE] = {};
  std::memcpy(family, font->elfLogFont.lfFaceName, LF_FACESIZE - 1);
  // The outer enumeration reports one font per family, so each family is enumerated again by name
  // to reach its styles. The same data pointer is passed on, which leads both callbacks to one
  // list.
  e.enumerate(family, &TrueTypeFaceCallback, data);
  return 1;
}

// A key of ATM.INI [Fonts]: the face and the style word after a comma.
void ParseAtmKey(const std::string& key, std::string& face, bool& bold, bool& italic) {
  const size_t comma = key.find(',');
  // Without a comma, find gives npos and substr takes the whole key: "Courier" is a plain face,
  // "Courier,BOLD" is the face "Courier" with bold set. The style word is compared with case.
  face = key.substr(0, comma);
  bold = italic = false;
  if (comma == std::string::npos) return;
  const std::string style = key.substr(comma + 1);
  bold = style == "BOLD" || style == "BOLDITALIC";
  italic = style == "ITALIC" || style == "BOLDITALIC";
}

// The metrics and font file of an ATM.INI value "pfm,pfb".
bool ParseAtmValue(const char* value, std::string& pfm, std::string& pfb) {
  const char* comma = std::strchr(value, ',');
  if (!comma) return false;
  pfm.assign(value, size_t(comma - value));
  pfb = comma + 1;
  // Only the metrics path is required. A value ending in its comma gives an empty pfb, and
  // DownloadPostScriptFont then has nothing to send for that entry.
  return !pfm.empty();
}

// The inverse of ParseAtmKey; bold comes before italic in the joined word, because ATM.INI is
// searched for exactly this key.
std::string AtmKeyFor(const std::string& face, bool bold, bool italic) {
  std::string key = face;
  if (bold || italic) key += bold ? (italic ? ",BOLDITALIC" : ",BOLD") : ",ITALIC";
  return key;
}

// A Type 1 entry from ATM.INI for the face and style, or null.
std::unique_ptr<PostScriptFontEntry> AtmEntry(const std::string& key) {
  char value[256] = {};
  if (GetPrivateProfileString("Fonts", key.c_str(), "", value, sizeof value, kAtmIni) <= 0)
    return nullptr;
  std::string face, pfm, pfb;
  bool bold, italic;
  ParseAtmKey(key, face, bold, italic);
  if (face.empty() || !ParseAtmValue(value, pfm, pfb)) return nullptr;
  auto entry = foundation::TryNew<PostScriptFontEntry>();
  if (!entry) return nullptr;
  entry->type = PSFONTTYPE_TYPE1;
  entry->face = face;
  // The path is kept after the name is read, because GetPostScriptFontWidths opens the file again
  // for the widths and clears it then.
  entry->pfmPath = pfm;
  entry->pfbPath = pfb;
  entry->flags = uint8_t((bold ? PSFONT_BOLD : 0) | (italic ? PSFONT_ITALIC : 0));
  // The name comes from the metrics file; the widths are read when first needed.
  (void)ReadPfmFile(pfm.c_str(), false, *entry);
  return entry;
}

// The record's font selected on a DC at its character height, the width given.
HGDIOBJ SelectRecordFont(HDC hdc, const FontRecord& record, bool naturalWidth, HFONT& made) {
  LOGFONT lf = FontRecordToLogFont(record);
  // A negative lfHeight asks GDI for a character height, without internal leading, where a
  // positive one would mean the cell height. The limit keeps the value within 16 bits. Rotation is
  // removed below so that widths are measured along a level baseline.
  lf.lfHeight = int16_t(-std::min<int32_t>(std::abs(record.height), 32767));
  lf.lfEscapement = lf.lfOrientation = 0;
  if (naturalWidth) lf.lfWidth = 0;
  made = CreateFontIndirect(&lf);
  // Returns the font that was selected before. The caller hands it and made to UnselectFont, also
  // after a failure, as either may be 0.
  return made ? SelectObject(hdc, made) : HGDIOBJ(0);
}

void UnselectFont(HDC hdc, HGDIOBJ old, HFONT made) {
  // The old font goes back first, because a GDI font must not be deleted while it is selected into
  // a DC.
  if (old) SelectObject(hdc, old);
  if (made) DeleteObject(made);
}

// GetCharWidth of characters first..last on the DC for the record, rescaled to the
// requested character height when the realised one differs.
bool CharWidthsOnDC(HDC hdc, const FontRecord& record, int32_t realisedCharHeight,
                    int16_t* widths) {
  HFONT made = 0;
  HGDIOBJ old = SelectRecordFont(hdc, record, false, made);
  int16_t w[256] = {};
  const bool ok = made && GetCharWidth(hdc, 0, 254, w);
  UnselectFont(hdc, old, made);
  if (!ok) return false;
  const int32_t wanted = std::abs(record.height);
  for (int i = 0; i < 255; ++i) {
    int32_t v = w[i];
    // Scaling rounds to the nearest unit: a width of 50 realised at height 90 and wanted at 100
    // gives (5000 + 45) / 90 = 56.
    if (realisedCharHeight > 0 && realisedCharHeight != wanted)
      v = int32_t((int64_t{v} * wanted + realisedCharHeight / 2) / realisedCharHeight);
    widths[i] = int16_t(std::clamp(v, -32767, 32767));
  }
  return true;
}

HDC ReferenceDC() {
  return Engine().memoryDC;
}

}  // namespace

void FreePostScriptFontList(PostScriptFontList& list) {
  // Destroying the entries also frees their converted blocks, and pointers from FindPostScriptFont
  // become invalid.
  list.entries.clear();
  list.entries.shrink_to_fit();
}

bool AddPostScriptFont(std::unique_ptr<PostScriptFontEntry> entry, PostScriptFontList& list) {
  if (!entry) return false;
  // Only the style bits are compared, so a downloaded or substituted entry still blocks a
  // duplicate. As the TrueType faces are added first, an ATM face of the same name and style is
  // turned away.
  const uint8_t style = entry->flags & (PSFONT_BOLD | PSFONT_ITALIC);
  for (const auto& e : list.entries)
    if (e->face == entry->face && (e->flags & (PSFONT_BOLD | PSFONT_ITALIC)) == style) return false;
  // Room is reserved before push_back so that running out of memory shows as false and not as an
  // exception. Capacity goes from 16 to 32 to 64.
  if (list.entries.size() == list.entries.capacity() &&
      !foundation::TryReserve(list.entries, std::max<size_t>(16, 2 * list.entries.size())))
    return false;
  list.entries.push_back(std::move(entry));
  return true;
}

PostScriptFontEntry* FindPostScriptFont(const char* face, bool bold, bool italic,
                                        PostScriptFontList& list) {
  if (!face) return nullptr;
  const std::string name = FaceOf(face);
  PostScriptFontEntry* best = nullptr;
  int bestScore = -1;
  for (const auto& e : list.entries) {
    if (e->face != name) continue;
    const bool b = (e->flags & PSFONT_BOLD) != 0, i = (e->flags & PSFONT_ITALIC) != 0;
    if (b == bold && i == italic) return e.get();
    // Italic outweighs bold. When bold italic is wanted and the face has regular, bold and italic
    // entries, they score 0, 1 and 2, and italic is returned. The strict comparison below keeps
    // the earlier entry on a tie.
    const int score = (i == italic ? 2 : 0) + (b == bold ? 1 : 0);
    if (score > bestScore) best = e.get(), bestScore = score;
  }
  return best;
}

void BuildPostScriptFontList(PostScriptFontList& list) {
  FreePostScriptFontList(list);
  HMODULE gdi = GetModuleHandle("GDI");
  // The function is looked up at run time; without it the list simply gets no TrueType faces.
  auto enumerate =
      gdi ? reinterpret_cast<ENGINEENUMERATEFONTPROC>(GetProcAddress(gdi, MAKEINTRESOURCE(300)))
          : nullptr;
  if (enumerate) {
    TrueTypeEnumeration e{enumerate, &list};
    // A null family asks for one callback per family. The address of the local e is good enough as
    // data because the enumeration finishes before this call returns.
    enumerate(nullptr, &TrueTypeFamilyCallback, reinterpret_cast<LPARAM>(&e));
  }
  if (!Atm().bound) return;
  std::vector<char> keys;
  if (!foundation::TryResize(keys, 32768)) return;
  // A null key name returns the names of the keys in the section, each ended by a zero, with one
  // more zero after the last. For "Arial", "Times,BOLD" the loop reads at 0 and 6 and stops on the
  // zero at 17.
  const int n = GetPrivateProfileString("Fonts", nullptr, "", keys.data(), 32768, kAtmIni);
  for (int at = 0; at < n && keys[size_t(at)];) {
    const std::string key(keys.data() + at);
    at += int(key.size()) + 1;
    std::string face;
    bool bold, italic;
    ParseAtmKey(key, face, bold, italic);
    // Faces the outline manager does not confirm for this weight and slant are skipped. A key
    // whose value cannot be used yields a null entry, which AddPostScriptFont refuses, so the loop
    // goes on with the next key.
    if (face.empty() || !IsAtmFace(face.c_str(), bold ? FW_BOLD : FW_NORMAL, italic)) continue;
    (void)AddPostScriptFont(AtmEntry(key), list);
  }
}

bool ReadPfmFile(const char* path, bool withWidths, PostScriptFontEntry& entry) {
  std::vector<uint8_t> pfm;
  // The least size puts each fixed offset used below inside the data; offsets read from the file
  // itself are checked separately.
  if (!ReadWholeFile(path, kMaxPfmSize, pfm) || pfm.size() < 143) return false;
  const size_t nameAt = foundation::Le16(&pfm[139]);
  if (nameAt >= pfm.size()) return false;
  // The name ends at its zero byte, or at the end of the file when there is none. It is stored
  // before the width table is looked at, so it stays set even if the widths then fail.
  const size_t nameEnd =
      size_t(std::find(pfm.begin() + ptrdiff_t(nameAt), pfm.end(), uint8_t(0)) - pfm.begin());
  entry.psName.assign(reinterpret_cast<const char*>(&pfm[nameAt]), nameEnd - nameAt);
  if (!withWidths) return true;
  const uint8_t first = pfm[95], last = pfm[96];
  const size_t tableAt = foundation::Le16(&pfm[123]);
  if (last < first || tableAt >= pfm.size()) return false;
  // Only what the file holds is copied.
  const size_t wanted = std::max<size_t>(size_t(last - first + 1) * 2, 512);
  const size_t bytes = std::min(wanted, pfm.size() - tableAt);
  // The count is limited by the character range and by the bytes present. With characters 32 to
  // 255 and 300 bytes left after tableAt, 150 of the 224 widths are read and lastChar becomes 181.
  const size_t count = std::min<size_t>(size_t(last - first + 1), bytes / 2);
  if (!foundation::TryResize(entry.widths, count)) return false;
  for (size_t i = 0; i < count; ++i)
    entry.widths[i] = int16_t(foundation::Le16(&pfm[tableAt + 2 * i]));
  entry.firstChar = first;
  entry.lastChar = uint8_t(first + count - (count ? 1 : 0));
  // The file gives the default character relative to the first one: first 32 and a stored 117 make
  // 149. The sum is capped to fit a byte.
  entry.defaultChar = uint8_t(std::min<int>(255, first + pfm[97]));
  return true;
}

bool DownloadPfbFile(const char* path, CPostScriptDevice& device, PostScriptFontEntry& entry) {
  if (!path || !*path) return false;
  HFILE f = _lopen(path, OF_READ);
  if (f == HFILE_ERROR) return false;
  const LONG size = _llseek(f, 0, 2);
  _llseek(f, 0, 0);
  // The bracket is opened before the file's contents are read, under the name in psName, so that
  // name must be set by now.
  bool ok = size >= 0 && device.BeginResource("font", entry.psName.c_str());
  std::vector<uint8_t> piece;
  ok = ok && foundation::TryResize(piece, kPfbPiece);
  LONG at = 0;
  bool firstSegment = true;
  while (ok && at < size) {
    uint8_t header[6];
    const LONG left = size - at;
    // Fewer than six bytes may be left, as the end mark of a PFB file has only two.
    if (_lread(f, header, UINT(std::min<LONG>(6, left))) != UINT(std::min<LONG>(6, left))) break;
    if (header[0] != 0x80) {
      // Not segmented: a font in plain text form, written as it stands.
      if (!firstSegment) break;
      // The header bytes just read belong to the font text, so reading starts again at the
      // beginning of the file.
      _llseek(f, 0, 0);
      for (LONG done = 0; ok && done < size;) {
        const UINT n = UINT(std::min<LONG>(kPfbPiece, size - done));
        ok = _lread(f, piece.data(), n) == n && device.WriteData(piece.data(), n);
        done += LONG(n);
      }
      break;
    }
    firstSegment = false;
    // The length test comes first, so that header[1] is not looked at when the last read was too
    // short to fill it. Type 3 marks the end of the file.
    if (left < 6 || header[1] == 3) break;
    const uint32_t length = foundation::Le32(header + 2);
    at += 6;
    // A segment runs to the end of the file at most.
    uint32_t remaining = std::min<uint32_t>(length, uint32_t(size - at));
    while (ok && remaining > 0) {
      // A segment of 5000 bytes goes out as pieces of 4000 and 1000. The raw writes leave the
      // writer's column at 0, so no line end is put between pieces.
      const UINT n = UINT(std::min(remaining, kPfbPiece));
      if (_lread(f, piece.data(), n) != n) {
        ok = false;
        break;
      }
      // Type 2 segments are the binary, encrypted part of the font. They are sent as hexadecimal,
      // which the interpreter's eexec also reads and which passes channels that cannot carry
      // arbitrary bytes.
      ok = header[1] == 2 ? device.WriteHexLines(piece.data(), n) != 0
                          : device.WriteData(piece.data(), n) != 0;
      remaining -= n;
      at += LONG(n);
    }
    if (header[1] != 1 && header[1] != 2) break;
  }
  _lclose(f);
  ok = ok && device.EndResource();
  // Set only after the closing bracket was written, so a failed download is tried again at the
  // next request.
  if (ok) entry.flags |= PSFONT_DOWNLOADED;
  return ok;
}

int32_t GetScaledFontMetrics(HDC hdc, const FontRecord& record, FontMetrics& metrics) {
  metrics = FontMetrics{};
  if (!hdc) return 0;
  HFONT made = 0;
  HGDIOBJ old = SelectRecordFont(hdc, record, true, made);
  TEXTMETRIC tm{};
  const bool ok = made && GetTextMetrics(hdc, &tm);
  UnselectFont(hdc, old, made);
  if (!ok) return 0;
  metrics = TextMetricsToFontMetrics(tm, FontRecordToLogFont(record));
  // Height without internal leading is the character height, the same measure SelectRecordFont
  // asked for.
  int32_t charHeight = int32_t(tm.tmHeight) - tm.tmInternalLeading;
  const int32_t w = std::abs(record.width), d = tm.tmAveCharWidth;
  // The font was made with its natural width, and the record's width is applied as the factor w /
  // d. With width 50 over an average of 40, a height of 100 becomes (100 * 50 + 20) / 40 = 125 and
  // a maximum width of 200 becomes 250.
  if (w != 0 && d != 0) {
    metrics.aveCharWidth = w;
    metrics.maxCharWidth = int32_t((int64_t{tm.tmMaxCharWidth} * w + d / 2) / d);
    charHeight = int32_t((int64_t{charHeight} * w + d / 2) / d);
  }
  return charHeight;
}

bool GetRecordTextMetrics(HDC hdc, const FontRecord& record, TEXTMETRIC& tm) {
  tm = TEXTMETRIC{};
  if (!hdc) return false;
  HFONT made = 0;
  HGDIOBJ old = SelectRecordFont(hdc, record, true, made);
  // Measured before UnselectFont, while the font is still in the DC. Unlike GetScaledFontMetrics,
  // the record's width plays no part here.
  const bool ok = made && GetTextMetrics(hdc, &tm);
  UnselectFont(hdc, old, made);
  return ok;
}

bool GetPostScriptFontWidths(const FontRecord& record, FontMetrics& metrics, int16_t* widths,
                             PostScriptFontEntry& entry) {
  // Zeroed first, so each early return leaves a defined table; SelectPostScriptFont relies on this
  // and ignores the result.
  std::fill(widths, widths + 255, int16_t(0));
  const int32_t charHeight = GetScaledFontMetrics(ReferenceDC(), record, metrics);
  if (charHeight == 0) return false;
  if (entry.type == PSFONTTYPE_TYPE1) {
    if (!entry.pfmPath.empty()) {
      (void)ReadPfmFile(entry.pfmPath.c_str(), true, entry);
      // Cleared whether or not the read succeeded: the widths are then cached in the entry, and an
      // unreadable file is not opened again for each selection.
      entry.pfmPath.clear();
    }
    if (entry.widths.empty()) return false;
    const int64_t size = std::abs(record.height);
    auto scaled = [&](int16_t v) {
      // Widths are in thousandths of the height: 556 at height 120 gives (66720 + 500) / 1000 =
      // 67.
      return int16_t(std::clamp<int64_t>((v * size + 500) / 1000, -32767, 32767));
    };
    const size_t defaultAt = size_t(std::max(0, entry.defaultChar - entry.firstChar));
    // Characters outside the table get the default character's width, or 0 when that one lies
    // outside as well.
    const int16_t fallback =
        defaultAt < entry.widths.size() ? scaled(entry.widths[defaultAt]) : int16_t(0);
    for (int c = 0; c < 255; ++c) {
      // The table starts at firstChar, so with firstChar 32 the character 65 is entry 33, and
      // characters below 32 give a negative index and take the fallback.
      const int i = c - entry.firstChar;
      widths[c] =
          i >= 0 && size_t(i) < entry.widths.size() ? scaled(entry.widths[size_t(i)]) : fallback;
    }
    return true;
  }
  return CharWidthsOnDC(ReferenceDC(), record, charHeight, widths);
}

int16_t SelectPostScriptFont(CPostScriptDevice& device) {
  const FontRecord& record = device.m_currentFont;
  // The records are compared byte by byte, so any change in the current font, also one of size or
  // style alone, leads to a new selection.
  if (device.m_haveLastSelected && std::memcmp(&record, &device.m_lastSelected, sizeof record) == 0)
    return -1;
  PostScriptFontEntry* entry =
      FindPostScriptFont(record.faceName, IsBold(record.weight),
                         (record.style & FONTSTYLE_ITALIC) != 0, device.Fonts());
  FontMetrics metrics;
  if (entry) {
    GetPostScriptFontWidths(record, metrics, device.m_widths, *entry);
    // A TrueType entry has no name until DownloadPostScriptFont has converted or replaced it; that
    // call hands the name back itself.
    device.m_selectedName = entry->psName;
  } else {
    // A face that is not in the list is measured on the printer's own DC where there is one, since
    // the printer may supply the font.
    HDC hdc = device.m_innerDC ? device.m_innerDC : ReferenceDC();
    const int32_t charHeight = GetScaledFontMetrics(hdc, record, metrics);
    if (!CharWidthsOnDC(hdc, record, charHeight, device.m_widths))
      std::fill(device.m_widths, device.m_widths + 255, int16_t(0));
    char face[LF_FACESIZE] = {};
    HFONT made = 0;
    HGDIOBJ old = SelectRecordFont(hdc, record, false, made);
    // The driver is asked for its name of the selected font first; GDI's face name serves when the
    // escape is not supported. Both need the font still selected.
    if (Escape(hdc, kEscGetFaceName, 0, nullptr, face) <= 0) GetTextFace(hdc, sizeof face, face);
    UnselectFont(hdc, old, made);
    face[sizeof face - 1] = 0;
    device.m_selectedName = face;
  }
  // Remembered even when no widths were found, so the same record is not measured again on each
  // call.
  device.m_lastSelected = record;
  device.m_haveLastSelected = true;
  return 1;
}

int16_t DownloadPostScriptFont(const FontRecord& record, CPostScriptDevice& device,
                               std::string& name, PostScriptFontEntry& entry) {
  int16_t result = entry.type;
  // An entry already sent falls through to the end, which still gives its name and type.
  if (!(entry.flags & PSFONT_DOWNLOADED)) {
    if (entry.type == PSFONTTYPE_TYPE1) {
      // Without a font file nothing is written and the flag stays clear, but the name is still
      // returned.
      if (!entry.pfbPath.empty() && !DownloadPfbFile(entry.pfbPath.c_str(), device, entry))
        return -1;
    } else {
      // The converted block stays in the entry, so a retry after a failed write does not convert
      // again.
      if (!entry.converted) {
        // The name the font is defined under and shown by: only the characters a PostScript
        // name holds, as the text that selects it writes it ("Liberation Serif" is
        // /LiberationSerif).
        std::string psName;
        for (const char ch : entry.face) {
          const auto c = uint8_t(ch);
          if (c > 32 && c < 127 && !std::strchr("()<>[]{}/%", c)) psName += ch;
        }
        if (psName.empty()) psName = "Font";
        // The suffixes keep the styles of one face apart, since they would otherwise be defined
        // under the same name.
        if (entry.flags & PSFONT_BOLD) psName += "BOLD";
        if (entry.flags & PSFONT_ITALIC) psName += "ITALIC";
        HINSTANCE library = LoadLibrary("TTTOPS.DLL");
        // Values up to 32 are error codes of a 16-bit LoadLibrary, not handles.
        if (library > 32) {
          auto convert =
              reinterpret_cast<ConvertTrueTypeProc>(GetProcAddress(library, MAKEINTRESOURCE(2)));
          if (convert) {
            LOGFONT lf = FontRecordToLogFont(record);
            std::memset(lf.lfFaceName, 0, sizeof lf.lfFaceName);
            std::memcpy(lf.lfFaceName, entry.face.c_str(),
                        std::min<size_t>(entry.face.size(), LF_FACESIZE - 1));
            // Limits the font mapper to TrueType, so that a raster or device font of the same name
            // is not chosen for conversion.
            lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
            lf.lfPitchAndFamily = 4;
            if (HGLOBAL data = convert(&lf, psName.c_str())) {
              // The block's size without its trailing zero bytes.
              const auto* p = static_cast<const uint8_t*>(GlobalLock(data));
              uint32_t size = p ? uint32_t(GlobalSize(data)) : 0;
              while (size > 0 && p[size - 1] == 0) --size;
              GlobalUnlock(data);
              if (size > 0) {
                // The entry owns the block from here and its destructor frees it. The name is set
                // only now, so a failed conversion leaves psName for the substitute to fill.
                entry.converted = data;
                entry.convertedSize = size;
                entry.psName = psName;
              } else {
                GlobalFree(data);
              }
            }
          }
          FreeLibrary(library);
        }
        if (!entry.converted && !(entry.flags & PSFONT_SUBSTITUTED)) {
          // A Type 1 font of the same name stands in.
          const bool bold = entry.flags & PSFONT_BOLD, italic = entry.flags & PSFONT_ITALIC;
          if (auto atm = AtmEntry(AtmKeyFor(entry.face, bold, italic))) {
            // The flag prevents another search of ATM.INI on later calls. Just the name and font
            // path are copied; the entry's type remains TrueType, and the flag is what turns the
            // result to 0 below.
            entry.flags |= PSFONT_SUBSTITUTED;
            entry.psName = atm->psName;
            entry.pfbPath = atm->pfbPath;
          }
        }
      }
      if (entry.converted) {
        const void* data = GlobalLock(entry.converted);
        const bool ok = data && device.BeginResource("font", entry.psName.c_str()) &&
                        device.WriteData(data, entry.convertedSize) && device.EndResource();
        GlobalUnlock(entry.converted);
        if (!ok) return -1;
        entry.flags |= PSFONT_DOWNLOADED;
      } else if (entry.flags & PSFONT_SUBSTITUTED) {
        if (!entry.pfbPath.empty() && !DownloadPfbFile(entry.pfbPath.c_str(), device, entry))
          return -1;
      }
    }
  }
  if (entry.flags & PSFONT_SUBSTITUTED) result = 0;
  name = entry.psName;
  return result;
}

// ---- Elliptic arcs ------------------------------------------------------------------------

int16_t WritePostScriptEllipticArc(int16_t startAngle, int16_t endAngle, int32_t xRadius,
                                   int32_t negatedYRadius, int32_t centreX, int32_t centreY,
                                   int16_t direction, int16_t pie, CPostScriptDevice& device) {
  char text[160];
  // Angles come in tenths, so 900 is written as 90.000. The trailing blank separates ea from the
  // next token and gives the writer a place to break the line.
  std::snprintf(text, sizeof text, "%d 0 0 1 %.3f %.3f %d %ld %ld %ld %ld ea ", int(pie),
                startAngle / 10.0, endAngle / 10.0, int(direction), long(xRadius),
                long(negatedYRadius), long(centreX), long(centreY));
  return device.WriteText(text);
}

int16_t WritePostScriptArc(CPostScriptDevice& device, int16_t mode,
                           const geometry::PathPiece& piece) {
  const geometry::BoundsL& r = piece.rect;
  // The sum is formed in 64 bits because two large 32-bit edges could overflow; edges 10 and 110
  // give a centre of 60.
  const int32_t cx = int32_t((int64_t{r.left} + r.right) / 2);
  const int32_t cy = int32_t((int64_t{r.top} + r.bottom) / 2);
  const int32_t xr =
      int32_t(std::min<int64_t>(std::abs(int64_t{r.left} - r.right) / 2, 0x7FFFFFFF));
  const int32_t yr =
      int32_t(std::min<int64_t>(std::abs(int64_t{r.top} - r.bottom) / 2, 0x7FFFFFFF));
  char text[96];
  int16_t result;
  // A rectangle under two units wide or high has a zero radius, which leaves no ellipse to take
  // angles on; the piece then becomes a straight line.
  if (xr != 0 && yr != 0) {
    const int16_t a = geometry::VectorAngle(int32_t(int64_t{piece.start.x} - cx),
                                            int32_t(int64_t{piece.start.y} - cy), xr, yr);
    const int16_t b = geometry::VectorAngle(int32_t(int64_t{piece.end.x} - cx),
                                            int32_t(int64_t{piece.end.y} - cy), xr, yr);
    result = 1;
    if (mode == 1) {
      // The subpath opens at a point computed from the angle and the radii, as piece.start need
      // not lie on the ellipse. With cx 100, xr 50 and angle 0, x is 150.
      const int64_t x = cx + int64_t{xr} * geometry::FixedCos(a) / geometry::kFixedOne;
      const int64_t y = cy + int64_t{yr} * geometry::FixedSin(a) / geometry::kFixedOne;
      std::snprintf(text, sizeof text, "%ld %ld m ", long(x), long(y));
      result = device.WriteText(text);
    }
    result =
        WritePostScriptEllipticArc(a, b, xr, -yr, cx, cy, piece.direction, piece.pie, device) &&
                result
            ? 1
            : 0;
  } else {
    // Mode 2 joins the start with a line, the other modes move to it. In mode 0, start (10, 20)
    // and end (40, 20) give "10 20 m " and then the relative "30 0 r ".
    std::snprintf(text, sizeof text, mode == 2 ? "%ld %ld l " : "%ld %ld m ", long(piece.start.x),
                  long(piece.start.y));
    result = device.WriteText(text);
    std::snprintf(text, sizeof text, "%ld %ld r ", long(int64_t{piece.end.x} - piece.start.x),
                  long(int64_t{piece.end.y} - piece.start.y));
    result = device.WriteText(text) && result ? 1 : 0;
  }
  if (piece.closed && mode == 0) result = device.WriteText("p ") && result ? 1 : 0;
  return result;
}

}  // namespace graphics
