/*
 * Keeps one process-wide list of the screen's faces and offers helpers that turn GDI font data
 * into the engine's own records. BuildFontList empties the list and has GDI call
 * InitEnumFontCallback for each face, which converts it, picks its section and inserts it there.
 * The sections lie one after another in a single vector, so the per-section counts alone say where
 * each begins, and the lookups depend on counts and entries changing together. The default face,
 * line scanning and record clamping do not touch the list.
 */
#include "graphics/fontlist.h"

#include <algorithm>
#include <cstring>
#include <vector>

#include "foundation/alloc.h"
#include "graphics/engine.h"
#include "graphics/outlinefonts.h"

namespace graphics {

namespace {

// The counts must add up to entries.size(). Section s occupies counts[s] consecutive entries,
// after those of the lower-numbered sections.
struct FontList {
  std::vector<FontListEntry> entries;
  uint16_t counts[FONTSECTION_COUNT] = {};
};

FontList* g_list = nullptr;

// Creates the list on first use, so callers never see null, even after DestroyFontList.
FontList& List() {
  if (!g_list) g_list = new FontList;
  return *g_list;
}

// With counts {3, 1, 2, 0}, section 2 starts at 3 + 1 = 4. An empty section starts where the next
// one does.
size_t SectionStart(const FontList& list, uint16_t section) {
  size_t at = 0;
  for (uint16_t s = 0; s < section; ++s) at += list.counts[s];
  return at;
}

// The size must be at least 1, since size - 1 would wrap at 0. At most size - 1 characters are
// copied over a zeroed buffer, so the name is terminated and no old bytes stay behind it; a null
// source leaves it empty.
void CopyName(char* dest, size_t size, const char* source) {
  std::memset(dest, 0, size);
  if (!source) return;
  size_t n = 0;
  while (n < size - 1 && source[n]) ++n;
  std::memcpy(dest, source, n);
}

// A template because TEXTMETRIC and NEWTEXTMETRIC share these field names without being related
// types. The fields only the latter has are left at 0 here.
template <class TM>
FontMetrics ToFontMetrics(const TM& tm, const LOGFONT& lf) {
  FontMetrics m;
  m.height = tm.tmHeight;
  m.ascent = tm.tmAscent;
  m.descent = tm.tmDescent;
  m.internalLeading = tm.tmInternalLeading;
  m.externalLeading = tm.tmExternalLeading;
  m.aveCharWidth = tm.tmAveCharWidth;
  m.maxCharWidth = tm.tmMaxCharWidth;
  m.weight = tm.tmWeight;
  uint8_t f = 0;
  if (tm.tmItalic) f |= FONTMETRIC_ITALIC;
  if (tm.tmUnderlined) f |= FONTMETRIC_UNDERLINE;
  if (tm.tmStruckOut) f |= FONTMETRIC_STRIKEOUT;
  // GDI sets TMPF_FIXED_PITCH for variable-pitch fonts, and the bit is passed on unchanged, so a
  // set flag means the pitch is not fixed.
  if (tm.tmPitchAndFamily & TMPF_FIXED_PITCH) f |= FONTMETRIC_FIXED_PITCH;
  if (tm.tmPitchAndFamily & TMPF_VECTOR) f |= FONTMETRIC_VECTOR;
  if (tm.tmPitchAndFamily & TMPF_TRUETYPE) f |= FONTMETRIC_TRUETYPE;
  if (tm.tmPitchAndFamily & TMPF_DEVICE) f |= FONTMETRIC_DEVICE;
  // The outline manager is asked only when the TrueType bit is clear, so the two flags never
  // appear together.
  if (!(tm.tmPitchAndFamily & TMPF_TRUETYPE) && IsAtmFont(lf)) f |= FONTMETRIC_ATM;
  m.flags = f;
  // The family is the high four bits, moved down: 0x22 gives 2.
  m.family = uint8_t(tm.tmPitchAndFamily >> 4);
  m.firstChar = tm.tmFirstChar;
  m.lastChar = tm.tmLastChar;
  m.defaultChar = tm.tmDefaultChar;
  m.breakChar = tm.tmBreakChar;
  m.charSet = tm.tmCharSet;
  m.overhang = tm.tmOverhang;
  m.digitizedAspectX = tm.tmDigitizedAspectX;
  m.digitizedAspectY = tm.tmDigitizedAspectY;
  return m;
}

}  // namespace

void DestroyFontList() {
  delete g_list;
  // Cleared so that List() allocates again instead of returning the deleted list, and a second
  // call deletes null, which does nothing.
  g_list = nullptr;
}

FontMetrics TextMetricsToFontMetrics(const TEXTMETRIC& tm, const LOGFONT& lf) {
  return ToFontMetrics(tm, lf);
}

FontMetrics NewTextMetricsToFontMetrics(const NEWTEXTMETRIC& tm, const LOGFONT& lf) {
  FontMetrics m = ToFontMetrics(tm, lf);
  m.ntmFlags = int32_t(tm.ntmFlags);
  // Only the low 16 bits are kept, without sign: 0x10800 becomes 0x0800, or 2048.
  m.sizeEM = int32_t(uint32_t(tm.ntmSizeEM) & 0xFFFF);
  m.cellHeight = int32_t(uint32_t(tm.ntmCellHeight) & 0xFFFF);
  m.avgWidth = int32_t(uint32_t(tm.ntmAvgWidth) & 0xFFFF);
  return m;
}

FontDescription FontDescriptionFromLogFont(const LOGFONT& lf, const char* fullName,
                                           const char* styleName) {
  FontDescription d;
  d.record = FontRecordFromLogFont(lf);
  CopyName(d.fullName, sizeof d.fullName, fullName);
  CopyName(d.styleName, sizeof d.styleName, styleName);
  return d;
}

void FontRecordFromEnumLogFont(ExtendedFontRecord& record, const ENUMLOGFONT& font, int fontType) {
  record = ExtendedFontRecord();
  const LOGFONT& lf = font.elfLogFont;
  FontRecord& r = record.record;
  r.width = lf.lfWidth;
  r.height = lf.lfHeight;
  r.weight = lf.lfWeight;
  r.angle = lf.lfEscapement;
  r.charSet = lf.lfCharSet;
  // Only bit 0 of each byte counts here, whereas FontRecordFromLogFont accepts any nonzero value:
  // an lfItalic of 2 is upright here and italic there.
  r.style = uint16_t(((lf.lfItalic & 1) ? FONTSTYLE_ITALIC : 0) |
                     ((lf.lfUnderline & 1) ? FONTSTYLE_UNDERLINE : 0) |
                     ((lf.lfStrikeOut & 1) ? FONTSTYLE_STRIKEOUT : 0));
  CopyName(r.faceName, sizeof r.faceName, lf.lfFaceName);
  if (fontType & TRUETYPE_FONTTYPE) {
    CopyName(record.fullName, sizeof record.fullName, font.elfFullName);
    CopyName(record.styleName, sizeof record.styleName, font.elfStyle);
  }
}

// Returning 1 lets GDI go on to the next face, so a skipped face does not end the enumeration; 0
// stops it and keeps what was gathered so far.
int InitEnumFontCallback(const ENUMLOGFONT* font, const NEWTEXTMETRIC* metrics, int fontType,
                         LPARAM) {
  if (!font || !metrics) return 1;
  const LOGFONT& lf = font->elfLogFont;
  // A leading '@' marks the vertical-writing variant of a face, which is left out along with
  // nameless faces.
  if (lf.lfFaceName[0] == '@' || lf.lfFaceName[0] == 0) return 1;
  FontListEntry e;
  e.metrics = NewTextMetricsToFontMetrics(*metrics, lf);
  const bool trueType = (fontType & TRUETYPE_FONTTYPE) != 0;
  FontRecordFromEnumLogFont(e.description, *font, fontType);
  e.fontType = int16_t(fontType);
  uint16_t section;
  // The order of the tests matters: a face served by the outline manager goes to its own section
  // even if its type has the raster or device bit.
  if (trueType) {
    section = FONTSECTION_TRUETYPE;
  } else if (IsAtmFont(lf)) {
    section = FONTSECTION_ATM;
  } else if (fontType & (RASTER_FONTTYPE | DEVICE_FONTTYPE)) {
    section = FONTSECTION_DEVICE;
  } else {
    section = FONTSECTION_OTHER;
  }
  // Indexed by section, so its order must follow the FONTSECTION values.
  static constexpr int16_t kClass[FONTSECTION_COUNT] = {FONTCLASS_TRUETYPE, FONTCLASS_ATM,
                                                        FONTCLASS_OTHER, FONTCLASS_DEVICE};
  // Must come after FontRecordFromEnumLogFont, which resets the whole record, class included.
  e.description.record.fontClass = kClass[section];
  FontList& list = List();
  // Keeps the total and every section count within 16 bits.
  if (list.entries.size() >= 0xFFFF) return 0;
  // Room is reserved before inserting, 64 entries at first and then double, so a failed allocation
  // ends the enumeration with the list intact.
  if (list.entries.size() == list.entries.capacity() &&
      !foundation::TryReserve(list.entries, std::max<size_t>(64, 2 * list.entries.size())))
    return 0;
  // The end of the section, which keeps faces in enumeration order. With counts {3, 1, 2, 0}, a
  // new section 1 face goes to index 4 and the two section 2 entries move up.
  const size_t at = SectionStart(list, section) + list.counts[section];
  list.entries.insert(list.entries.begin() + ptrdiff_t(at), e);
  ++list.counts[section];
  return 1;
}

void BuildFontList(HDC screen) {
  // Without this a second build would add every face again. It also means a null screen leaves an
  // empty list.
  FreeFontList();
  if (!screen) return;
  EnumFontFamilies(screen, nullptr, &InitEnumFontCallback, 0);
}

void FreeFontList() {
  FontList& list = List();
  list.entries.clear();
  list.entries.shrink_to_fit();
  // Stale counts would send SectionStart past the end of the emptied vector.
  std::fill(std::begin(list.counts), std::end(list.counts), uint16_t(0));
}

// The pointer is into the vector, so it is good only until the list is next built, freed or
// destroyed. The empty case is tested first because size() - 1 would wrap.
const FontListEntry* GetFontListNode(uint16_t n) {
  const FontList& list = List();
  if (list.entries.empty()) return nullptr;
  return &list.entries[std::min<size_t>(n, list.entries.size() - 1)];
}

uint16_t FontListCount() {
  return uint16_t(List().entries.size());
}

uint16_t FontListSectionCount(uint16_t section) {
  return section < FONTSECTION_COUNT ? List().counts[section] : 0;
}

const FontListEntry* FindFontInSection(uint16_t section, const char* face) {
  if (section >= FONTSECTION_COUNT || !face) return nullptr;
  const FontList& list = List();
  const size_t start = SectionStart(list, section);
  for (size_t i = start; i < start + list.counts[section]; ++i) {
    const char* name = list.entries[i].description.record.faceName;
    // Stored names have at most 31 characters, so a longer face never matches, even if it begins
    // with a stored name.
    if (std::strncmp(name, face, sizeof FontRecord::faceName) == 0) return &list.entries[i];
  }
  return nullptr;
}

void SetDefaultFontFace(const char* name) {
  EngineGlobals& e = Engine();
  if (!name || !*name) {
    e.defaultFace = "Arial";
    return;
  }
  char face[LF_FACESIZE] = {};
  CopyName(face, sizeof face, name);
  LOGFONT lf{};
  lf.lfWeight = FW_NORMAL;
  lf.lfCharSet = DEFAULT_CHARSET;
  std::memcpy(lf.lfFaceName, face, sizeof face);
  HDC screen = ::GetDC(0);
  HFONT font = CreateFontIndirect(&lf);
  TEXTMETRIC tm{};
  bool ok = false;
  if (screen && font) {
    HGDIOBJ old = SelectObject(screen, font);
    ok = GetTextMetrics(screen, &tm) != 0;
    // The font must be out of the context before DeleteObject, as GDI does not delete a selected
    // font.
    SelectObject(screen, old);
  }
  if (font) DeleteObject(font);
  if (screen) ReleaseDC(0, screen);
  if (ok) {
    e.defaultFace = face;
    e.defaultCharSet = tm.tmCharSet;
  } else {
    e.defaultFace = "Arial";
    e.defaultCharSet = 0;
  }
}

TextLine ScanTextLine(const char* text, int32_t count, bool doubleByte) {
  TextLine line;
  if (!text || count <= 0) return line;
  int32_t i = 0;
  while (i < count && text[i]) {
    if (text[i] == '\r') {
      if (i + 1 < count && text[i + 1] == '\n') {
        line.length = i;
        line.step = 2;
        return line;
      }
      if (i + 2 < count && text[i + 1] == '\r' && text[i + 2] == '\n') {
        line.length = i;
        line.step = 3;
        return line;
      }
    }
    int32_t n = 1;
    if (doubleByte) {
      // AnsiNext steps over a lead byte and its trail byte together; the fallback of 1 guarantees
      // progress.
      const char* next = AnsiNext(text + i);
      n = next > text + i ? int32_t(next - (text + i)) : 1;
    }
    // A lead byte in the last counted position would step one past count, so the position is
    // capped.
    i = std::min(count, i + n);
  }
  line.length = i;
  return line;
}

void SanitizeFontRecord(FontRecord& r) {
  r.faceName[sizeof r.faceName - 1] = 0;
  // Sizes beyond 2^24 units overflow the 1000-unit scaling; negative ones are magnitudes.
  constexpr int32_t kMaxSize = 1 << 24;
  auto clampSize = [&](int32_t v) {
    // Widened first because negating the lowest 32-bit value would overflow.
    int64_t w = v < 0 ? -int64_t{v} : int64_t{v};
    return int32_t(std::min<int64_t>(w, kMaxSize));
  };
  r.width = clampSize(r.width);
  r.height = clampSize(r.height);
  // The remainder keeps the sign of the angle: -450 stays -450 and becomes 3150 below.
  int32_t a = r.angle % 3600;
  if (a < 0) a += 3600;
  r.angle = int16_t(a);
  r.style &= FONTSTYLE_ITALIC | FONTSTYLE_UNDERLINE | FONTSTYLE_STRIKEOUT;
}

}  // namespace graphics
