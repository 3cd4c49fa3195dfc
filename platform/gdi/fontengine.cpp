// The font engine over fontconfig (which faces are installed) and FreeType
// (metrics, advances, glyph images, outlines).
//
// Sections: libraries and the face catalogue; choosing a face; realising a
// font; glyphs; outlines.
#include "platform/gdi/fontengine.h"

#include <fontconfig/fontconfig.h>
#include <ft2build.h>
#include <iconv.h>

#include "platform/fontsubstitutes.h"
#include FT_FREETYPE_H
#include FT_BITMAP_H
#include FT_OUTLINE_H
#include FT_SIZES_H
#include FT_SYNTHESIS_H
#include FT_TRUETYPE_TABLES_H

#include <algorithm>
#include <cmath>
#include <cstring>
#include <deque>
#include <map>

namespace platform::fonts {

namespace {

// ---- Libraries and the face catalogue ----------------------------------------

// The FreeType library lives as long as any face or font made from it.
struct Library {
  // Stays null when FreeType fails to start; OpenFace tests for this and then opens nothing.
  FT_Library ft = nullptr;
  Library() {
    if (FT_Init_FreeType(&ft) != 0) ft = nullptr;
  }
  ~Library() {
    if (ft) FT_Done_FreeType(ft);
  }
};

// One open FreeType face, shared by the fonts made from it. The destructor body runs before the
// members are released, so FT_Done_Face still has its library even when this handle holds the last
// reference to it.
struct FaceHandle {
  std::shared_ptr<Library> lib;
  FT_Face face = nullptr;
  ~FaceHandle() {
    if (face) FT_Done_Face(face);
  }
};

// Builds the case-blind key under which families are stored and looked up. The cast to uint8_t
// matters because char may be signed, and accented letters would otherwise become negative codes.
std::string UpperKey(std::string_view s) {
  std::string k(s);
  for (char& c : k) c = char(AnsiUpperChar(uint8_t(c)));
  return k;
}

// UTF-8 to Windows-1252 whatever the current code page; false when a character
// has no ANSI form.
bool Utf8NameToAnsi(const char* utf8, std::string& out) {
  out.clear();
  const auto* p = reinterpret_cast<const uint8_t*>(utf8);
  while (*p) {
    // The lead byte gives the number of continuation bytes, and each of those adds six bits. For
    // C3 A9, 0xC3 & 0x1F is 3, and (3 << 6) | 0x29 is 0xE9.
    uint32_t cp;
    int extra;
    if (*p < 0x80) {
      cp = *p;
      extra = 0;
    } else if ((*p & 0xE0) == 0xC0) {
      cp = *p & 0x1F;
      extra = 1;
    } else if ((*p & 0xF0) == 0xE0) {
      cp = *p & 0x0F;
      extra = 2;
    } else if ((*p & 0xF8) == 0xF0) {
      cp = *p & 0x07;
      extra = 3;
    } else {
      return false;
    }
    ++p;
    for (int i = 0; i < extra; ++i, ++p) {
      // The terminating zero is not a continuation byte either, so a sequence cut short at the end
      // of the string fails here and is never read past.
      if ((*p & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (*p & 0x3F);
    }
    int b = UnicodeToAnsiChar(cp);
    if (b <= 0) return false;
    out += char(b);
  }
  return true;
}

// The installed faces and the indexes over them. byFamily points into faces, which is a deque
// because its push_back leaves the addresses of existing elements unchanged; a vector would move
// them as it grows.
struct Catalogue {
  std::deque<FaceEntry> faces;
  std::vector<std::string> families;
  std::map<std::string, std::vector<const FaceEntry*>> byFamily;  // upper-case key
  std::map<std::string, bool> japanese;                           // family key -> covers ja
};

std::unique_ptr<Catalogue> g_catalogue;
std::shared_ptr<Library> g_library;
// Open faces by file and index. A face listed under several family names therefore has one handle.
std::map<std::pair<std::string, int>, std::shared_ptr<FaceHandle>> g_faces;

// Maps fontconfig's format name to the enum. BuildCatalogue drops whatever comes out as
// FORMAT_OTHER, so bitmap and unknown formats never reach the catalogue.
FaceFormat FormatOf(const char* s) {
  if (!s) return FORMAT_OTHER;
  if (!strcmp(s, "TrueType")) return FORMAT_TRUETYPE;
  if (!strcmp(s, "CFF")) return FORMAT_CFF;
  if (!strcmp(s, "Type 1")) return FORMAT_TYPE1;
  return FORMAT_OTHER;
}

// Asks fontconfig for the scalable outline faces, turns each into one entry per usable family
// name, sorts the entries and then indexes them. If the configuration cannot be loaded the
// catalogue stays empty, and ResolveFamily later returns an empty name.
void BuildCatalogue(Catalogue& cat) {
  FcConfig* config = FcInitLoadConfigAndFonts();
  if (!config) return;
  FcPattern* pattern = FcPatternBuild(nullptr, FC_OUTLINE, FcTypeBool, FcTrue, FC_SCALABLE,
                                      FcTypeBool, FcTrue, nullptr);
  FcObjectSet* os =
      FcObjectSetBuild(FC_FAMILY, FC_STYLE, FC_FULLNAME, FC_FILE, FC_INDEX, FC_WEIGHT, FC_SLANT,
                       FC_WIDTH, FC_SPACING, FC_FONTFORMAT, FC_LANG, nullptr);
  FcFontSet* set = FcFontList(config, pattern, os);
  // Carries the Japanese coverage beside the entry until the sort is done, since the catalogue
  // records it per family and not per face.
  struct Found {
    FaceEntry e;
    bool ja;
  };
  std::vector<Found> found;
  for (int i = 0; set && i < set->nfont; ++i) {
    FcPattern* p = set->fonts[i];
    FcChar8* file = nullptr;
    if (FcPatternGetString(p, FC_FILE, 0, &file) != FcResultMatch) continue;
    FcChar8* fmt = nullptr;
    FcPatternGetString(p, FC_FONTFORMAT, 0, &fmt);
    FaceFormat format = FormatOf(reinterpret_cast<const char*>(fmt));
    if (format == FORMAT_OTHER) continue;
    // These defaults stand when fontconfig has no usable value for a property, because the getters
    // leave their output alone on failure.
    int index = 0, weight = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN, width = FC_WIDTH_NORMAL,
        spacing = FC_PROPORTIONAL;
    FcPatternGetInteger(p, FC_INDEX, 0, &index);
    double w = 0;
    if (FcPatternGetDouble(p, FC_WEIGHT, 0, &w) == FcResultMatch)
      weight = int(w);
    else
      FcPatternGetInteger(p, FC_WEIGHT, 0, &weight);
    FcPatternGetInteger(p, FC_SLANT, 0, &slant);
    double wd = 0;
    if (FcPatternGetDouble(p, FC_WIDTH, 0, &wd) == FcResultMatch)
      width = int(wd);
    else
      FcPatternGetInteger(p, FC_WIDTH, 0, &width);
    FcPatternGetInteger(p, FC_SPACING, 0, &spacing);
    FcLangSet* langs = nullptr;
    // Only a result of FcLangEqual counts; a partial language match does not mark the face as
    // covering Japanese.
    bool ja = FcPatternGetLangSet(p, FC_LANG, 0, &langs) == FcResultMatch &&
              FcLangSetHasLang(langs, reinterpret_cast<const FcChar8*>("ja")) == FcLangEqual;
    FcChar8* full = nullptr;
    std::string fullName;
    if (FcPatternGetString(p, FC_FULLNAME, 0, &full) == FcResultMatch)
      Utf8NameToAnsi(reinterpret_cast<const char*>(full), fullName);
    // A face is listed under each of its family names that has an ANSI form,
    // with the style name given at the same position.
    FcChar8* fam = nullptr;
    // Fontconfig lists a localised face under several names, and a program may ask for any of
    // them. A name that cannot be written in ANSI is passed over, while the others still get their
    // entries.
    for (int n = 0; FcPatternGetString(p, FC_FAMILY, n, &fam) == FcResultMatch; ++n) {
      FaceEntry e;
      if (!Utf8NameToAnsi(reinterpret_cast<const char*>(fam), e.family) || e.family.empty())
        continue;
      // GDI gives a leading @ its own meaning, the vertical-writing variant of a face, so such
      // names are not listed as families.
      if (e.family[0] == '@') continue;
      // A LOGFONT holds at most LF_FACESIZE - 1 characters and a terminator. Cutting the name
      // here, as FacesOf cuts its argument, lets a long name still be found.
      if (e.family.size() > LF_FACESIZE - 1) e.family.resize(LF_FACESIZE - 1);
      FcChar8* style = nullptr;
      // The style at the family's own position is preferred; a face with fewer styles than
      // families falls back to its first style.
      if (FcPatternGetString(p, FC_STYLE, n, &style) == FcResultMatch ||
          FcPatternGetString(p, FC_STYLE, 0, &style) == FcResultMatch)
        Utf8NameToAnsi(reinterpret_cast<const char*>(style), e.style);
      e.fullName = fullName.empty() ? e.family + " " + e.style : fullName;
      if (e.fullName.size() > LF_FULLFACESIZE - 1) e.fullName.resize(LF_FULLFACESIZE - 1);
      if (e.style.size() > LF_FACESIZE - 1) e.style.resize(LF_FACESIZE - 1);
      // The strings fontconfig returns belong to the pattern, so they are copied here, before
      // FcFontSetDestroy frees them.
      e.file = reinterpret_cast<const char*>(file);
      e.index = index;
      // Fontconfig has its own weight scale, and the rest of the engine compares weights on the
      // LOGFONT scale. Fontconfig's regular, 80, becomes 400 and its bold, 200, becomes 700.
      e.weight = FcWeightToOpenType(weight);
      e.italic = slant != FC_SLANT_ROMAN;
      e.width = width;
      e.fixedPitch = spacing == FC_MONO || spacing == FC_CHARCELL;
      e.format = format;
      found.push_back({std::move(e), ja});
    }
  }
  if (set) FcFontSetDestroy(set);
  FcObjectSetDestroy(os);
  FcPatternDestroy(pattern);
  FcConfigDestroy(config);
  // A stable order whatever order fontconfig lists the files in.
  std::sort(found.begin(), found.end(), [](const Found& a, const Found& b) {
    // File and index break ties within a family. The order matters beyond listing: callers take
    // the front entry of a family as its spelling, and the first Japanese family found is the one
    // used.
    if (a.e.family != b.e.family) return a.e.family < b.e.family;
    if (a.e.file != b.e.file) return a.e.file < b.e.file;
    return a.e.index < b.e.index;
  });
  for (Found& f : found) {
    // The key has to be made before the entry is moved into the deque, which leaves f.e.family
    // unspecified.
    std::string key = UpperKey(f.e.family);
    auto& list = cat.byFamily[key];
    // The first entry under a key supplies the spelling shown in the family list, so names that
    // differ only in case appear once.
    if (list.empty()) cat.families.push_back(f.e.family);
    cat.faces.push_back(std::move(f.e));
    list.push_back(&cat.faces.back());
    // Only true is ever stored, which is why ResolveFamily can test coverage with count() alone.
    if (f.ja) cat.japanese[key] = true;
  }
}

// The catalogue is built on first use and kept until ResetFontEngine. Pointers and references into
// it end with that reset.
Catalogue& Cat() {
  if (!g_catalogue) {
    g_catalogue = std::make_unique<Catalogue>();
    BuildCatalogue(*g_catalogue);
  }
  return *g_catalogue;
}

// Returns the shared handle for an entry, opening the file on first use. Null means that FreeType
// is not available or could not open the file; a failure is not remembered, so the next call tries
// again.
std::shared_ptr<FaceHandle> OpenFace(const FaceEntry& e) {
  auto key = std::make_pair(e.file, e.index);
  auto it = g_faces.find(key);
  if (it != g_faces.end()) return it->second;
  if (!g_library) g_library = std::make_shared<Library>();
  if (!g_library->ft) return nullptr;
  auto h = std::make_shared<FaceHandle>();
  h->lib = g_library;
  if (FT_New_Face(g_library->ft, e.file.c_str(), e.index, &h->face) != 0) {
    h->face = nullptr;
    return nullptr;
  }
  // Unicode is the wanted map. A symbol font may have only the Microsoft symbol map, whose
  // characters sit from 0xF000 up; CharIndex and GlyphIndex allow for that.
  if (FT_Select_Charmap(h->face, FT_ENCODING_UNICODE) != 0)
    FT_Select_Charmap(h->face, FT_ENCODING_MS_SYMBOL);
  g_faces[key] = h;
  return h;
}

// ---- Choosing a face ---------------------------------------------------------

const char* const kSansChain[] = {"Liberation Sans", "DejaVu Sans", "Nimbus Sans", "FreeSans",
                                  nullptr};
const char* const kSerifChain[] = {"Liberation Serif", "DejaVu Serif", "Nimbus Roman", "FreeSerif",
                                   nullptr};
const char* const kMonoChain[] = {"Liberation Mono", "DejaVu Sans Mono", "Nimbus Mono PS",
                                  "FreeMono", nullptr};
const char* const kNarrowChain[] = {"Liberation Sans Narrow", "Nimbus Sans Narrow",
                                    "Liberation Sans", "DejaVu Sans Condensed", nullptr};
const char* const kSymbolChain[] = {"Standard Symbols PS", nullptr};

// Faces the program and its documents name, each drawn in an installed face of
// the same metrics where there is one. The table never depends on what is
// installed, so a document looks the same on every machine with the same fonts.
struct Substitute {
  const char* face;
  const char* const* chain;
};
const Substitute kSubstitutes[] = {
    {"Arial", kSansChain},
    {"Helv", kSansChain},
    {"Helvetica", kSansChain},
    {"MS Sans Serif", kSansChain},
    {"MS Shell Dlg", kSansChain},
    {"Microsoft Sans Serif", kSansChain},
    {"System", kSansChain},
    {"Small Fonts", kSansChain},
    {"Swiss", kSansChain},
    {"Tahoma", kSansChain},
    {"Verdana", kSansChain},
    {"Arial Narrow", kNarrowChain},
    {"Helvetica Narrow", kNarrowChain},
    {"Times New Roman", kSerifChain},
    {"Times", kSerifChain},
    {"Times Roman", kSerifChain},
    {"Tms Rmn", kSerifChain},
    {"MS Serif", kSerifChain},
    {"Roman", kSerifChain},
    {"Courier New", kMonoChain},
    {"Courier", kMonoChain},
    {"Fixedsys", kMonoChain},
    {"Terminal", kMonoChain},
    {"Modern", kMonoChain},
    {"Lucida Console", kMonoChain},
    {"Symbol", kSymbolChain},
};

// Returns the first name of a null-terminated chain that is in the catalogue, or null. The pointer
// is to the chain's own literal, so it outlives a catalogue reset.
const char* FirstInstalled(const char* const* chain) {
  Catalogue& cat = Cat();
  for (; *chain; ++chain)
    if (cat.byFamily.count(UpperKey(*chain))) return *chain;
  return nullptr;
}

// The high four bits of the byte are the family and the low two the pitch. Roman is tested first,
// so it decides even when fixed pitch is asked for as well.
const char* const* ChainForPitchAndFamily(uint8_t pitchAndFamily) {
  if ((pitchAndFamily & 0xF0) == FF_ROMAN) return kSerifChain;
  if ((pitchAndFamily & 0xF0) == FF_MODERN || (pitchAndFamily & 3) == FIXED_PITCH)
    return kMonoChain;
  return kSansChain;
}

// The last resort when none of the chains is installed: fontconfig's choice for
// the generic family, else the first installed family.
std::string GenericFamily(uint8_t pitchAndFamily) {
  Catalogue& cat = Cat();
  const char* generic = "sans-serif";
  if ((pitchAndFamily & 0xF0) == FF_ROMAN) generic = "serif";
  if ((pitchAndFamily & 0xF0) == FF_MODERN || (pitchAndFamily & 3) == FIXED_PITCH)
    generic = "monospace";
  std::string result;
  if (FcConfig* config = FcInitLoadConfigAndFonts()) {
    FcPattern* p = FcNameParse(reinterpret_cast<const FcChar8*>(generic));
    FcConfigSubstitute(config, p, FcMatchPattern);
    FcDefaultSubstitute(p);
    FcResult r;
    if (FcPattern* m = FcFontMatch(config, p, &r)) {
      FcChar8* fam = nullptr;
      std::string ansi;
      // Fontconfig may answer with a face the catalogue left out, such as one of another format or
      // without an ANSI name. Only a family that is in the catalogue is accepted, in the
      // catalogue's spelling.
      if (FcPatternGetString(m, FC_FAMILY, 0, &fam) == FcResultMatch &&
          Utf8NameToAnsi(reinterpret_cast<const char*>(fam), ansi) &&
          cat.byFamily.count(UpperKey(ansi)))
        result = cat.byFamily[UpperKey(ansi)].front()->family;
      FcPatternDestroy(m);
    }
    FcPatternDestroy(p);
    FcConfigDestroy(config);
  }
  // Still empty when no face at all is installed; Realize then finds no faces and returns null.
  if (result.empty() && !cat.families.empty()) result = cat.families.front();
  return result;
}

// Reads the name without relying on a terminator: a field filled to the last byte gives its first
// LF_FACESIZE - 1 characters.
std::string RequestedFace(const LOGFONT& lf) {
  size_t n = 0;
  while (n < LF_FACESIZE - 1 && lf.lfFaceName[n]) ++n;
  return std::string(lf.lfFaceName, n);
}

// Distance of a face from the wanted style, lower being better. With upright 700 wanted, an
// upright 400 face costs 300 * 4 = 1200 and a bold italic one 10000, so the upright face wins and
// Realize emboldens it. A width of 75 instead of 100 costs 2500.
int Score(const FaceEntry& e, int weight, bool italic) {
  int s = std::abs(e.width - 100) * 100;
  if (e.italic != italic) s += 10000;
  s += std::abs(e.weight - weight) * 4;
  // Between equal styles, TrueType outlines first, then CFF, then Type 1.
  s += int(e.format);
  return s;
}

int RequestedWeight(const LOGFONT& lf) {
  return lf.lfWeight <= 0 ? FW_NORMAL : lf.lfWeight;
}

// ---- Realising a font ----------------------------------------------------------

int32_t RoundToInt(double v) {
  return int32_t(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// Weak references let a font die with its last user. An entry may therefore be expired, and
// Realize has to lock it before use.
std::map<std::string, std::weak_ptr<Font>> g_fonts;
// The most recently realised fonts stay alive even without users, so that a
// caller creating and deleting the same font in a loop does not reload it.
std::deque<std::shared_ptr<Font>> g_recent;
constexpr size_t kRecentFonts = 32;

// The key is the raw bytes of the request and the resolution, so a difference in any field, even
// in the case of the face name, makes a separate font.
std::string CacheKey(const LOGFONT& lf, int dpi) {
  LOGFONT k = lf;
  size_t n = 0;
  while (n < LF_FACESIZE - 1 && k.lfFaceName[n]) ++n;
  // Callers often leave old bytes after the terminator. Without clearing them, equal requests
  // would get different keys and miss the cache.
  memset(k.lfFaceName + n, 0, LF_FACESIZE - n);
  std::string key(reinterpret_cast<const char*>(&k), sizeof k);
  key.append(reinterpret_cast<const char*>(&dpi), sizeof dpi);
  return key;
}

// Returns the Unicode value of a one-byte or two-byte code, or 0 when it has none. Half-width
// katakana map by a fixed offset, so 0xB1 gives 0xFF61 + 0x10 = 0xFF71; the other single bytes
// from 0x80 up give 0.
uint32_t DecodeShiftJis(uint16_t code) {
  if (code < 0x80) return code;
  if (code >= 0xA1 && code <= 0xDF) return 0xFF61 + (code - 0xA1);
  if (code <= 0xFF) return 0;
  // The lead byte is the high half of the code, the form in which NextChar packs it, and iconv
  // wants it first.
  char in[2] = {char(code >> 8), char(code & 0xFF)};
  // Naming the byte order keeps iconv from writing a byte order mark, which would fill the
  // four-byte output.
  iconv_t cd = iconv_open("UTF-32LE", "CP932");
  if (cd == iconv_t(-1)) return 0;
  uint32_t out = 0;
  char* ip = in;
  size_t il = 2;
  char* op = reinterpret_cast<char*>(&out);
  size_t ol = 4;
  size_t r = iconv(cd, &ip, &il, &op, &ol);
  iconv_close(cd);
  // Output space left over means that no whole character was produced, and this counts as a
  // failure like an iconv error.
  return r == size_t(-1) || ol != 0 ? 0 : out;
}

}  // namespace

// ---- Public catalogue calls ----------------------------------------------------

const std::vector<std::string>& Families() {
  return Cat().families;
}

// Returns an empty list for an unknown family. The pointers refer to catalogue entries and are
// good until ResetFontEngine.
std::vector<const FaceEntry*> FacesOf(std::string_view family) {
  Catalogue& cat = Cat();
  auto it = cat.byFamily.find(UpperKey(family.substr(0, LF_FACESIZE - 1)));
  return it == cat.byFamily.end() ? std::vector<const FaceEntry*>{} : it->second;
}

namespace {

// The installed face of the table's entry for a face name that is not installed; null for
// a name without an entry or whose chain has nothing installed.
const char* TableSubstitute(const std::string& face) {
  if (face.empty()) return nullptr;
  const std::string key = UpperKey(face);
  for (const Substitute& s : kSubstitutes)
    if (key == UpperKey(s.face)) return FirstInstalled(s.chain);
  return nullptr;
}

}  // namespace

// Picks the family that will really be used. An installed name wins, then the substitute table,
// then the chain for the pitch and family bits, then the generic choice. With Arial not installed
// and Liberation Sans present, a request for "arial" gives "Liberation Sans".
std::string ResolveFamily(const LOGFONT& request) {
  Catalogue& cat = Cat();
  std::string face = RequestedFace(request);
  std::string key = UpperKey(face);
  std::string result;
  if (!face.empty() && cat.byFamily.count(key)) {
    result = cat.byFamily[key].front()->family;
  } else {
    const char* chosen = TableSubstitute(face);
    if (!chosen) chosen = FirstInstalled(ChainForPitchAndFamily(request.lfPitchAndFamily));
    // A family such as roman with nothing of its chain installed settles for sans. FF_DONTCARE
    // skips this: its chain was already sans, or mono for fixed pitch, and GenericFamily then asks
    // for monospace.
    if (!chosen && (request.lfPitchAndFamily & 0xF0) != FF_DONTCARE)
      chosen = FirstInstalled(kSansChain);
    result = chosen ? cat.byFamily[UpperKey(chosen)].front()->family
                    : GenericFamily(request.lfPitchAndFamily);
  }
  // A request for the two-byte set prefers a face that has its characters.
  if (request.lfCharSet == SHIFTJIS_CHARSET && !result.empty() &&
      !cat.japanese.count(UpperKey(result))) {
    for (const std::string& f : cat.families)
      if (cat.japanese.count(UpperKey(f))) return f;
  }
  return result;
}

}  // namespace platform::fonts

// Reports which installed family the table gives for a name that is not installed. It returns
// false, with an empty string in the buffer, when the name is empty, is installed itself or has no
// usable table entry.
bool platform::FindFaceSubstitute(const char* face, char* installed, int size) {
  if (installed && size > 0) installed[0] = 0;
  if (!face || !installed || size <= 0) return false;
  fonts::Catalogue& cat = fonts::Cat();
  const std::string name(face, strnlen(face, LF_FACESIZE - 1));
  if (name.empty() || cat.byFamily.count(fonts::UpperKey(name))) return false;
  const char* chosen = fonts::TableSubstitute(name);
  if (!chosen) return false;
  const std::string& family = cat.byFamily[fonts::UpperKey(chosen)].front()->family;
  // One byte is kept for the terminator, so a long family name is cut to the buffer and the call
  // still returns true.
  const size_t n = std::min<size_t>(family.size(), size_t(size - 1));
  memcpy(installed, family.data(), n);
  installed[n] = 0;
  return true;
}

namespace platform::fonts {

// Turns a character code of the given set into Unicode, with 0 meaning no character. Symbol codes
// move to the private range, 0x61 becoming 0xF061; OEM codes go through ANSI first. Outside the
// two-byte set a code above 0xFF has no meaning.
uint32_t CharToUnicode(uint16_t code, uint8_t charSet) {
  switch (charSet) {
    case SHIFTJIS_CHARSET:
      return DecodeShiftJis(code);
    case SYMBOL_CHARSET:
      return code > 0xFF ? 0 : 0xF000u + code;
    case OEM_CHARSET:
      return code > 0xFF ? 0 : AnsiCharToUnicode(OemToAnsiChar(uint8_t(code)));
    default:
      return code > 0xFF ? 0 : AnsiCharToUnicode(uint8_t(code));
  }
}

// Finds the closest style among the family's faces of one format, or null when it has none in that
// format. The strict comparison keeps the earlier catalogue entry when scores are equal.
const FaceEntry* FindFace(std::string_view family, FaceFormat format, int weight, bool italic) {
  const FaceEntry* best = nullptr;
  int bestScore = 0;
  for (const FaceEntry* e : FacesOf(family)) {
    if (e->format != format) continue;
    int s = Score(*e, weight <= 0 ? FW_NORMAL : weight, italic);
    if (!best || s < bestScore) best = e, bestScore = s;
  }
  return best;
}

namespace {

// State passed through FreeType's decompose callbacks. last is the current point, which a conic
// needs to become a cubic, and stopped tells a refusal by the sink from other outcomes.
struct DecomposeState {
  OutlineSink* sink;
  bool open = false;
  bool stopped = false;
  FT_Vector last{0, 0};
};

int OnMove(const FT_Vector* to, void* user) {
  auto* st = static_cast<DecomposeState*>(user);
  // FreeType reports only the start of each contour, so a new start closes the one before;
  // DecomposeGlyph closes the last one. A non-zero return makes FreeType stop decomposing.
  if (st->open && !st->sink->ClosePath()) return st->stopped = true, 1;
  st->open = true;
  st->last = *to;
  return st->sink->MoveTo(double(to->x), double(to->y)) ? 0 : (st->stopped = true, 1);
}
int OnLine(const FT_Vector* to, void* user) {
  auto* st = static_cast<DecomposeState*>(user);
  st->last = *to;
  return st->sink->LineTo(double(to->x), double(to->y)) ? 0 : (st->stopped = true, 1);
}
int OnConic(const FT_Vector* c, const FT_Vector* to, void* user) {
  auto* st = static_cast<DecomposeState*>(user);
  double x0 = double(st->last.x), y0 = double(st->last.y);
  // The sink takes only cubics. A quadratic equals the cubic whose controls lie two thirds of the
  // way from each end to its control: from 0 to 60 with control 30, they are 20 and 40.
  double c1x = x0 + 2.0 / 3.0 * (c->x - x0), c1y = y0 + 2.0 / 3.0 * (c->y - y0);
  double c2x = to->x + 2.0 / 3.0 * (c->x - to->x), c2y = to->y + 2.0 / 3.0 * (c->y - to->y);
  st->last = *to;
  return st->sink->CurveTo(c1x, c1y, c2x, c2y, double(to->x), double(to->y))
             ? 0
             : (st->stopped = true, 1);
}
int OnCubic(const FT_Vector* c1, const FT_Vector* c2, const FT_Vector* to, void* user) {
  auto* st = static_cast<DecomposeState*>(user);
  st->last = *to;
  return st->sink->CurveTo(double(c1->x), double(c1->y), double(c2->x), double(c2->y),
                           double(to->x), double(to->y))
             ? 0
             : (st->stopped = true, 1);
}

// Looks a character up by its Unicode value and, in a face with a symbol map, once more in the
// range from 0xF000 for codes below 0x100. Returns 0 when neither has it.
FT_UInt CharIndex(FT_Face face, uint32_t unicode) {
  FT_UInt gi = FT_Get_Char_Index(face, unicode);
  if (!gi && face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL && unicode < 0x100)
    gi = FT_Get_Char_Index(face, 0xF000u + unicode);
  return gi;
}

}  // namespace

// Sends a glyph's outline to the sink in font units, y up, without scaling or hinting. No size is
// set, so fonts that share the face are not disturbed. unitsPerEm is filled even when the
// character turns out to be missing.
OutlineResult DecomposeGlyph(const FaceEntry& entry, uint32_t unicode, OutlineSink& sink,
                             int* unitsPerEm) {
  auto h = OpenFace(entry);
  if (!h) return OUTLINE_NO_FONT;
  FT_Face face = h->face;
  if (unitsPerEm) *unitsPerEm = face->units_per_EM ? face->units_per_EM : 1000;
  FT_UInt gi = CharIndex(face, unicode);
  // Glyph 0 is the missing-character glyph. It is drawn only when the caller asks for character 0.
  if (!gi && unicode != 0) return OUTLINE_NO_CHAR;
  if (FT_Load_Glyph(face, gi, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) != 0 ||
      face->glyph->format != FT_GLYPH_FORMAT_OUTLINE)
    return OUTLINE_NO_CHAR;
  FT_Outline_Funcs funcs{};
  funcs.move_to = &OnMove;
  funcs.line_to = &OnLine;
  funcs.conic_to = &OnConic;
  funcs.cubic_to = &OnCubic;
  DecomposeState st{&sink};
  FT_Outline_Decompose(&face->glyph->outline, &funcs, &st);
  if (st.stopped) return OUTLINE_STOPPED;
  if (st.open && !sink.ClosePath()) return OUTLINE_STOPPED;
  return OUTLINE_OK;
}

// Advance widths of ANSI codes first to last in thousandths of the em: 1139 units in a face of
// 2048 per em give 556. A code without a glyph gets the width of glyph 0, and a glyph that fails
// to load gets 0, so positions still match the codes.
bool AnsiWidths1000(const FaceEntry& entry, int first, int last, std::vector<int16_t>& widths) {
  widths.clear();
  auto h = OpenFace(entry);
  if (!h || first < 0 || last > 255 || first > last) return false;
  FT_Face face = h->face;
  double upem = face->units_per_EM ? face->units_per_EM : 1000;
  for (int c = first; c <= last; ++c) {
    FT_UInt gi = CharIndex(face, AnsiCharToUnicode(uint8_t(c)));
    int32_t w = 0;
    if (FT_Load_Glyph(face, gi, FT_LOAD_NO_SCALE | FT_LOAD_NO_BITMAP | FT_LOAD_NO_HINTING) == 0)
      w = RoundToInt(face->glyph->advance.x * 1000.0 / upem);
    widths.push_back(int16_t(std::clamp<int32_t>(w, -32768, 32767)));
  }
  return true;
}

std::string PostScriptName(const FaceEntry& entry) {
  auto h = OpenFace(entry);
  const char* n = h ? FT_Get_Postscript_Name(h->face) : nullptr;
  return n ? std::string(n) : std::string();
}

// Drops the caches so that the next call reads the installed fonts anew. Fonts still held by
// callers keep working, since each holds its face, and through it the library, by shared pointer.
// Entry pointers from FacesOf and FindFace and the list from Families end here.
void ResetFontEngine() {
  g_recent.clear();
  g_fonts.clear();
  g_faces.clear();
  g_catalogue.reset();
}

// ---- Font ------------------------------------------------------------------------

struct Font::Impl {
  std::shared_ptr<FaceHandle> face;
  FT_Size size = nullptr;
  bool embolden = false;
  bool oblique = false;
  // Set when the face's characters are reached through a Microsoft symbol map, which changes how
  // GlyphIndex looks codes up.
  bool symbolMap = false;
  ~Impl() {
    if (size) FT_Done_Size(size);
  }
  // Has to come before glyphs are loaded at this font's size, because another font sharing the
  // face may have made its own size current.
  FT_Face Activate() const {
    FT_Activate_Size(size);
    return face->face;
  }
};

Font::Font() : m_impl(std::make_unique<Impl>()) {}
Font::~Font() = default;

// Returns the cached font for an equal request, or builds one: resolve the family, open the best
// face that opens, set its size, then derive the metrics. Null means that no face could be opened
// or no size made.
std::shared_ptr<Font> Font::Realize(const LOGFONT& request, int dpi) {
  std::string key = CacheKey(request, dpi);
  auto it = g_fonts.find(key);
  if (it != g_fonts.end())
    if (auto f = it->second.lock()) return f;

  std::string family = ResolveFamily(request);
  std::vector<const FaceEntry*> faces = FacesOf(family);
  int weight = RequestedWeight(request);
  bool italic = request.lfItalic != 0;
  std::shared_ptr<FaceHandle> handle;
  const FaceEntry* chosen = nullptr;
  // Sorting all faces, rather than taking the single best, lets the loop fall back to the next
  // closest style when a file cannot be opened.
  std::sort(faces.begin(), faces.end(), [&](const FaceEntry* a, const FaceEntry* b) {
    return Score(*a, weight, italic) < Score(*b, weight, italic);
  });
  for (const FaceEntry* e : faces) {
    if ((handle = OpenFace(*e))) {
      chosen = e;
      break;
    }
  }
  if (!handle) return nullptr;

  std::shared_ptr<Font> font(new Font());
  font->m_request = request;
  font->m_request.lfFaceName[LF_FACESIZE - 1] = 0;
  font->m_face = *chosen;
  font->m_faceName = chosen->family;
  Impl& impl = *font->m_impl;
  impl.face = handle;
  FT_Face face = handle->face;
  if (FT_New_Size(face, &impl.size) != 0) return nullptr;
  FT_Activate_Size(impl.size);
  // The bold is synthesised only across the semibold line: 700 asked of a 400 face is emboldened,
  // 900 asked of a 600 face is not.
  impl.embolden = weight >= FW_SEMIBOLD && chosen->weight < FW_SEMIBOLD;
  impl.oblique = italic && !chosen->italic;
  impl.symbolMap = face->charmap && face->charmap->encoding == FT_ENCODING_MS_SYMBOL;

  // Vertical metrics in font units, as GDI takes them from a TrueType font:
  // the Windows ascent and descent of the OS/2 table, else the face's own.
  const double upem = face->units_per_EM ? face->units_per_EM : 1000;
  // Type 1 faces have no such tables and FreeType then returns null. A version of 0xFFFF is its
  // mark for a missing OS/2 table, hence the repeated test below.
  const auto* os2 = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
  const auto* hhea = static_cast<const TT_HoriHeader*>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
  // FreeType's descender is negative below the baseline, while winD is a positive distance.
  double winA = face->ascender, winD = -face->descender;
  if (os2 && os2->version != 0xFFFF && os2->usWinAscent + os2->usWinDescent > 0) {
    winA = os2->usWinAscent;
    winD = os2->usWinDescent;
  }
  if (winA + winD <= 0) {
    winA = upem * 0.8;
    winD = upem * 0.2;
  }
  double avgUnits = os2 && os2->version != 0xFFFF && os2->xAvgCharWidth > 0
                        ? os2->xAvgCharWidth
                        : face->max_advance_width / 2.0;
  if (avgUnits <= 0) avgUnits = upem / 2;

  // A positive height is the cell (ascent + descent), a negative one the em.
  int32_t h = request.lfHeight;
  // Height 0 asks for the default, taken here as 12 points with the em as measure: at 96 dpi,
  // -(1152 + 36) / 72 gives -16.
  if (h == 0) h = -(12 * dpi + 36) / 72;
  // A cell height is scaled down to the em inside it. With 2048 units per em and ascent plus
  // descent of 2288, a cell of 20 pixels gives an em of about 17.9.
  double ppemY = h > 0 ? h * upem / (winA + winD) : -double(h);
  if (ppemY < 1) ppemY = 1;
  double ppemX = ppemY;
  // A given width stretches the font sideways until its average character has that width. With an
  // average of 904 units in 2048, a width of 8 needs a horizontal em of about 18.1 pixels.
  if (request.lfWidth != 0) ppemX = std::abs(request.lfWidth) * upem / avgUnits;
  FT_F26Dot6 sx = std::max<FT_F26Dot6>(1, FT_F26Dot6(RoundToInt(ppemX * 64)));
  FT_F26Dot6 sy = std::max<FT_F26Dot6>(1, FT_F26Dot6(RoundToInt(ppemY * 64)));
  // At 72 dpi a point is a pixel, so the 26.6 sizes pass through as pixels per em.
  FT_Set_Char_Size(face, sx, sy, 72, 72);
  // Scales are taken from the rounded sizes that FreeType was given, so the metrics agree with the
  // glyphs.
  const double ys = sy / 64.0 / upem, xs = sx / 64.0 / upem;

  NEWTEXTMETRIC& tm = font->m_metrics;
  int32_t ascent, descent;
  if (h > 0) {
    ascent = RoundToInt(winA * h / (winA + winD));
    // Taking the rest, rather than rounding the descent by itself, makes the cell exactly the
    // height asked for: 1854 and 434 units at height 20 give 16 and 4.
    descent = h - ascent;
  } else {
    ascent = RoundToInt(winA * ys);
    descent = RoundToInt(winD * ys);
  }
  int32_t height = ascent + descent;
  tm.tmHeight = int16_t(height);
  tm.tmAscent = int16_t(ascent);
  tm.tmDescent = int16_t(descent);
  tm.tmInternalLeading = int16_t(std::max<int32_t>(0, height - RoundToInt(sy / 64.0)));
  int32_t external = 0;
  if (hhea) {
    // The Windows ascent and descent may already cover part of the line gap, so only what they
    // leave of it counts. The hhea descender is negative, which makes the difference a full
    // height.
    double gap = hhea->Line_Gap - ((winA + winD) - (hhea->Ascender - hhea->Descender));
    external = std::max<int32_t>(0, RoundToInt(gap * ys));
  }
  tm.tmExternalLeading = int16_t(external);
  tm.tmAveCharWidth = int16_t(request.lfWidth != 0 ? std::abs(request.lfWidth)
                                                   : std::max(1, RoundToInt(avgUnits * xs)));
  tm.tmMaxCharWidth = int16_t(std::max(1, RoundToInt(face->max_advance_width * xs)));
  tm.tmWeight = int16_t(impl.embolden ? FW_BOLD : chosen->weight);
  tm.tmItalic = (italic || chosen->italic) ? 1 : 0;
  tm.tmUnderlined = request.lfUnderline ? 1 : 0;
  tm.tmStruckOut = request.lfStrikeOut ? 1 : 0;
  tm.tmFirstChar = 0x1E;
  tm.tmLastChar = 0xFF;
  tm.tmDefaultChar = 0x1F;
  tm.tmBreakChar = 0x20;

  // Derives the family bits: fixed pitch first, then the PANOSE class of the OS/2 table, and last
  // the family name for faces whose PANOSE is unset.
  uint8_t ff = FF_SWISS;
  if (chosen->fixedPitch) {
    ff = FF_MODERN;
  } else if (os2 && os2->version != 0xFFFF && os2->panose[0] == 2) {
    uint8_t serif = os2->panose[1];
    // Within the Latin text class the second digit is the serif style. The values 11 to 13 and 15
    // are sans forms; 0 and 1 say nothing about serifs and are also taken as sans.
    ff = (serif >= 11 && serif <= 13) || serif == 15 ? FF_SWISS : FF_ROMAN;
    if (serif == 0 || serif == 1) ff = FF_SWISS;
  } else if (os2 && os2->version != 0xFFFF && os2->panose[0] == 3) {
    ff = FF_SCRIPT;
  } else if (os2 && os2->version != 0xFFFF && (os2->panose[0] == 4 || os2->panose[0] == 5)) {
    ff = FF_DECORATIVE;
  }
  if (ff == FF_SWISS && os2 && os2->panose[0] == 0) {
    std::string up = UpperKey(chosen->family);
    // "Sans Serif" contains SERIF too, so a name with SANS in it must not count as roman by this
    // test.
    if (up.find("SERIF") != std::string::npos && up.find("SANS") == std::string::npos)
      ff = FF_ROMAN;
    if (up.find("ROMAN") != std::string::npos || up.find("TIMES") != std::string::npos)
      ff = FF_ROMAN;
  }
  tm.tmPitchAndFamily =
      uint8_t(ff | TMPF_VECTOR | (chosen->format != FORMAT_TYPE1 ? TMPF_TRUETYPE : 0) |
              (chosen->fixedPitch ? 0 : TMPF_FIXED_PITCH));
  uint8_t cs = request.lfCharSet;
  // The metrics name a real set, never the default one. NextChar and GlyphIndex depend on it: a
  // program running in code page 932 gets two-byte text even from a request that left the set
  // open.
  if (cs == DEFAULT_CHARSET) cs = AnsiCodePage() == 932 ? SHIFTJIS_CHARSET : ANSI_CHARSET;
  if (impl.symbolMap) cs = SYMBOL_CHARSET;
  if (cs != SHIFTJIS_CHARSET && cs != SYMBOL_CHARSET && cs != OEM_CHARSET) cs = ANSI_CHARSET;
  tm.tmCharSet = cs;
  tm.tmOverhang = 0;
  tm.tmDigitizedAspectX = int16_t(dpi);
  tm.tmDigitizedAspectY = int16_t(dpi);
  tm.ntmFlags = (tm.tmItalic ? NTM_ITALIC : 0) | (tm.tmWeight >= FW_SEMIBOLD ? NTM_BOLD : 0);
  if (!tm.ntmFlags) tm.ntmFlags = NTM_REGULAR;
  tm.ntmSizeEM = UINT(upem);
  tm.ntmCellHeight = UINT(winA + winD);
  tm.ntmAvgWidth = UINT(avgUnits);

  // Underline and strike-out bars.
  double ut = face->underline_thickness > 0 ? face->underline_thickness : upem / 14;
  double up = face->underline_position != 0 ? face->underline_position : -upem / 10;
  font->m_underlineSize = std::max(1, RoundToInt(ut * ys));
  // The font gives the centre of the bar, negative below the baseline. The offset here is the
  // bar's top edge in pixels down from the baseline, so half the thickness is taken off.
  font->m_underlineOffset = std::max(1, RoundToInt(-up * ys - font->m_underlineSize / 2.0));
  // Keeps the bar inside the cell where it can: with a descent of 4 and a bar of 1, an offset of 4
  // is pulled up to 3. It never goes above 1, so it does not touch the baseline.
  if (font->m_underlineOffset + font->m_underlineSize > descent)
    font->m_underlineOffset = std::max(1, descent - font->m_underlineSize);
  double sp = upem * 0.26, ss = ut;
  if (os2 && os2->version != 0xFFFF && os2->yStrikeoutSize > 0) {
    sp = os2->yStrikeoutPosition;
    ss = os2->yStrikeoutSize;
  }
  font->m_strikeSize = std::max(1, RoundToInt(ss * ys));
  // Negative, because offsets count downwards from the baseline and this bar lies above it.
  font->m_strikeOffset = -RoundToInt(sp * ys);

  // Escapement is in tenths of a degree, so 900 is a quarter turn. Whole turns are left out, which
  // lets Render skip the rotation.
  if (request.lfEscapement % 3600 != 0) {
    double a = request.lfEscapement * M_PI / 1800.0;
    font->m_cos = std::cos(a);
    font->m_sin = std::sin(a);
  }

  g_fonts[key] = font;
  g_recent.push_back(font);
  // Dropping the oldest font may free it, and the sweep that follows then removes its expired
  // entry. A cache hit returns earlier and does not renew a font's place in this queue.
  if (g_recent.size() > kRecentFonts) g_recent.pop_front();
  // Forget entries whose fonts are gone, so that the map stays small.
  for (auto i = g_fonts.begin(); i != g_fonts.end();)
    i = i->second.expired() ? g_fonts.erase(i) : std::next(i);
  return font;
}

// Reads one character and returns the bytes it took, or 0 at the end. In a two-byte font, 82 A0
// gives code 0x82A0 and 2; a lead byte with nothing after it is returned alone, so the caller
// never steps past count.
int Font::NextChar(const char* text, int count, uint16_t& code) const {
  if (!text || count <= 0) return 0;
  uint8_t c = uint8_t(text[0]);
  if (TwoByte() && count >= 2 && ((c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC))) {
    code = uint16_t((c << 8) | uint8_t(text[1]));
    return 2;
  }
  code = c;
  return 1;
}

namespace {

// Finds the glyph for a code in the font's character set. A face with a symbol map is searched
// from 0xF000 first and then at the plain code. When symbols were asked of an ordinary face, the
// code is read as ANSI.
FT_UInt GlyphIndex(FT_Face face, bool symbolMap, uint16_t code, uint8_t charSet) {
  if (symbolMap) {
    if (code > 0xFF) return 0;
    FT_UInt gi = FT_Get_Char_Index(face, 0xF000u + code);
    return gi ? gi : FT_Get_Char_Index(face, code);
  }
  uint32_t cp = CharToUnicode(code, charSet == SYMBOL_CHARSET ? ANSI_CHARSET : charSet);
  return cp ? FT_Get_Char_Index(face, cp) : 0;
}

}  // namespace

// Advance in whole pixels, hinted for monochrome drawing so that text lines up with what Render
// draws. It overwrites the face's glyph slot, so a caller must load its own glyph afterwards.
// One-byte codes are measured once per font.
int32_t Font::Advance(uint16_t code) const {
  if (code < 256 && m_haveAdvance[code]) return m_advances[code];
  FT_Face face = m_impl->Activate();
  FT_UInt gi = GlyphIndex(face, m_impl->symbolMap, code, m_metrics.tmCharSet);
  int32_t adv = 0;
  if (FT_Load_Glyph(face, gi, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) == 0) {
    // Emboldening also widens the advance, so it has to come before the advance is read.
    if (m_impl->embolden) FT_GlyphSlot_Embolden(face->glyph);
    // Rounds 26.6 to the nearest pixel: 544, or 8.5 pixels, gives 9.
    adv = int32_t((face->glyph->advance.x + 32) >> 6);
  }
  if (code < 256) {
    m_advances[code] = adv;
    m_haveAdvance[code] = true;
  }
  return adv;
}

int32_t Font::TextWidth(const char* text, int count) const {
  int32_t w = 0;
  uint16_t code;
  for (int n; (n = NextChar(text, count, code)) > 0; text += n, count -= n) w += Advance(code);
  return w;
}

// Draws one glyph as a one-bit image, placed relative to the pen position on the baseline with y
// down. False means there is nothing to draw: the glyph is empty, could not be loaded, lies
// outside the window or sets no pixel.
bool Font::Render(uint16_t code, GlyphBitmap& out, const Window* window) const {
  out = GlyphBitmap{};
  FT_Face face = m_impl->Activate();
  FT_UInt gi = GlyphIndex(face, m_impl->symbolMap, code, m_metrics.tmCharSet);
  if (FT_Load_Glyph(face, gi, FT_LOAD_TARGET_MONO | FT_LOAD_NO_BITMAP) != 0) return false;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE || slot->outline.n_points == 0) return false;
  if (m_impl->embolden) FT_GlyphSlot_Embolden(slot);
  if (m_impl->oblique) FT_GlyphSlot_Oblique(slot);
  // The rotation comes after the bold and the slant, so those are applied along the glyph's own
  // axes. FreeType's y points up, which makes a positive angle turn counter-clockwise.
  if (m_sin != 0 || m_cos != 1) {
    FT_Matrix m;
    m.xx = FT_Fixed(RoundToInt(m_cos * 65536));
    m.xy = FT_Fixed(RoundToInt(-m_sin * 65536));
    m.yx = FT_Fixed(RoundToInt(m_sin * 65536));
    m.yy = m.xx;
    FT_Outline_Transform(&slot->outline, &m);
  }
  // The pixel box of the outline (y up), cut to the window.
  FT_BBox box;
  FT_Outline_Get_CBox(&slot->outline, &box);
  // Shifting right floors, also below zero, and adding 63 first rounds up, so the box covers each
  // pixel touched: xMin -10 gives -1 and xMax 65 gives 2.
  int64_t x0 = box.xMin >> 6, x1 = (box.xMax + 63) >> 6;
  int64_t y0 = box.yMin >> 6, y1 = (box.yMax + 63) >> 6;
  if (window) {
    x0 = std::max<int64_t>(x0, window->left);
    x1 = std::min<int64_t>(x1, window->right);
    // The window has y down and the outline y up, so its bottom edge becomes the lower limit and
    // its top edge the upper one.
    y0 = std::max<int64_t>(y0, -int64_t(window->bottom));
    y1 = std::min<int64_t>(y1, -int64_t(window->top));
  }
  if (x0 >= x1 || y0 >= y1) return false;
  if ((x1 - x0) * (y1 - y0) > (int64_t(1) << 28)) return false;  // beyond any surface
  out.left = int32_t(x0);
  out.top = int32_t(-y1);
  out.width = int32_t(x1 - x0);
  out.rows = int32_t(y1 - y0);
  out.pitch = (out.width + 7) / 8;
  // FreeType draws into the buffer it is given, so the buffer has to start out zeroed.
  out.bits.assign(size_t(out.pitch) * size_t(out.rows), 0);
  // Moves the lower left corner of the cut box to the origin, where the bitmap begins; parts
  // outside the box fall off the bitmap.
  FT_Outline_Translate(&slot->outline, FT_Pos(-x0 * 64), FT_Pos(-y0 * 64));
  FT_Bitmap bm;
  FT_Bitmap_Init(&bm);
  bm.width = unsigned(out.width);
  bm.rows = unsigned(out.rows);
  bm.pitch = out.pitch;  // positive: the top row first
  bm.pixel_mode = FT_PIXEL_MODE_MONO;
  bm.num_grays = 2;
  bm.buffer = out.bits.data();
  if (FT_Outline_Get_Bitmap(m_impl->face->lib->ft, &slot->outline, &bm) != 0) return false;
  for (uint8_t byte : out.bits)
    if (byte) return true;
  return false;
}

// ---- Outlines ----------------------------------------------------------------------

namespace {

// Native outline records, written field by field in their little-endian layout.
struct NativeWriter {
  std::vector<uint8_t> bytes;
  size_t polygonStart = 0;
  size_t curveStart = SIZE_MAX;
  uint16_t curveType = 0;

  void Put16(uint16_t v) {
    bytes.push_back(uint8_t(v));
    bytes.push_back(uint8_t(v >> 8));
  }
  void Put32(uint32_t v) {
    Put16(uint16_t(v));
    Put16(uint16_t(v >> 16));
  }
  void Set16(size_t at, uint16_t v) {
    bytes[at] = uint8_t(v);
    bytes[at + 1] = uint8_t(v >> 8);
  }
  void Set32(size_t at, uint32_t v) {
    Set16(at, uint16_t(v));
    Set16(at + 2, uint16_t(v >> 16));
  }
  // 26.6 to 16.16.
  static uint32_t Fixed(FT_Pos v) {
    // One pixel is 64 in 26.6 and 65536 in 16.16, a factor of 1024. Values beyond the 16.16 range
    // are held at its ends instead of wrapping.
    int64_t f = int64_t(v) * 1024;
    f = std::clamp<int64_t>(f, INT32_MIN, INT32_MAX);
    return uint32_t(int32_t(f));
  }
  void PutPoint(FT_Vector p) {
    Put32(Fixed(p.x));
    Put32(Fixed(p.y));
  }
  void BeginPolygon(FT_Vector start) {
    polygonStart = bytes.size();
    // Holds the place of the record size, which EndPolygon fills in.
    Put32(0);
    Put32(TT_POLYGON_TYPE);
    PutPoint(start);
    curveStart = SIZE_MAX;
  }
  // Starts a new curve record, or continues the open one when it has the same
  // type and may continue (lines merge; splines never do).
  void Curve(uint16_t type, bool merge) {
    if (curveStart != SIZE_MAX && curveType == type && merge) return;
    curveStart = bytes.size();
    curveType = type;
    Put16(type);
    Put16(0);
  }
  // Adds a point to the open curve record and raises the count stored two bytes into it. Curve has
  // to be called first in each polygon, since curveStart is otherwise not a valid offset.
  void Point(FT_Vector p) {
    PutPoint(p);
    uint16_t n = uint16_t(bytes[curveStart + 2] | (bytes[curveStart + 3] << 8));
    Set16(curveStart + 2, uint16_t(n + 1));
  }
  void EndPolygon() {
    Set32(polygonStart, uint32_t(bytes.size() - polygonStart));
    curveStart = SIZE_MAX;
  }
};

FT_Vector Mid(FT_Vector a, FT_Vector b) {
  return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// A cubic segment as quadratic ones: one quadratic per piece whose error bound
// (sqrt(3)/36 of the third difference) stays within a sixteenth of a pixel,
// halving the cubic until it does.
void CubicToQuadratics(NativeWriter& w, FT_Vector p0, FT_Vector c1, FT_Vector c2, FT_Vector p3,
                       int depth) {
  double dx = double(p3.x) - 3.0 * c2.x + 3.0 * c1.x - p0.x;
  double dy = double(p3.y) - 3.0 * c2.y + 3.0 * c1.y - p0.y;
  double err = std::sqrt(3.0) / 36.0 * std::sqrt(dx * dx + dy * dy);
  // Coordinates are 26.6, so 4.0 is a sixteenth of a pixel. Each halving divides the third
  // difference by eight; the depth limit bounds one segment to 256 pieces whatever its size.
  if (err <= 4.0 || depth >= 8) {
    // The control of the closest quadratic with the same ends. For 0, 20, 40, 60 it is (3 * 60 -
    // 60) / 4 = 30, the exact inverse of the conversion in OnConic.
    FT_Vector q{FT_Pos(std::lround((3.0 * (c1.x + c2.x) - p0.x - p3.x) / 4.0)),
                FT_Pos(std::lround((3.0 * (c1.y + c2.y) - p0.y - p3.y) / 4.0))};
    w.Curve(TT_PRIM_QSPLINE, false);
    w.Point(q);
    w.Point(p3);
    return;
  }
  FT_Vector a = Mid(p0, c1), b = Mid(c1, c2), c = Mid(c2, p3);
  // m is the cubic's point at its middle and the end of both halves. The first half is written
  // first, so the records follow the contour.
  FT_Vector d = Mid(a, b), e = Mid(b, c), m = Mid(d, e);
  CubicToQuadratics(w, p0, a, d, m, depth + 1);
  CubicToQuadratics(w, m, e, c, p3, depth + 1);
}

// One contour of a FreeType outline as a polygon record: it starts at an
// on-curve point, runs of lines share a record, each run of conic control
// points up to the next on-curve point is one spline record (the on-curve
// points between consecutive controls are their midpoints), and the contour
// ends back at its start.
void WriteContour(NativeWriter& w, const FT_Outline& o, int first, int last) {
  int n = last - first + 1;
  if (n < 2) return;
  // The walk may begin in the middle of the contour and run past its last point, so indexes wrap
  // around within it.
  auto pt = [&](int k) { return o.points[first + ((k % n) + n) % n]; };
  auto tag = [&](int k) { return FT_CURVE_TAG(o.tags[first + ((k % n) + n) % n]); };
  int s = -1;
  for (int k = 0; k < n; ++k)
    if (tag(k) == FT_CURVE_TAG_ON) {
      s = k;
      break;
    }
  FT_Vector start = s >= 0 ? pt(s) : Mid(pt(n - 1), pt(0));
  if (s < 0) s = -1;  // every point is a control: walk all n from index 0
  w.BeginPolygon(start);
  FT_Vector cur = start;
  bool lastWasLine = false;
  std::vector<FT_Vector> controls;
  int end = s >= 0 ? s + n : n - 1;
  for (int k = s + 1; k <= end; ++k) {
    bool closing = k == end;
    FT_Vector p = closing ? start : pt(k);
    int t = closing ? FT_CURVE_TAG_ON : tag(k);
    if (t == FT_CURVE_TAG_CONIC) {
      controls.push_back(p);
      continue;
    }
    if (t == FT_CURVE_TAG_CUBIC) {
      FT_Vector c1 = p;
      // The two points after a cubic control belong to the same segment. When the segment closes
      // the contour its end is the start point, and the skip then also ends the loop.
      FT_Vector c2 = k + 1 < end ? pt(k + 1) : start;
      FT_Vector e = k + 2 < end ? pt(k + 2) : start;
      k += 2;
      CubicToQuadratics(w, cur, c1, c2, e, 0);
      cur = e;
      lastWasLine = false;
      continue;
    }
    if (!controls.empty()) {
      // The collected controls and the on-curve point form one record: two controls and an end
      // give a count of 3.
      w.Curve(TT_PRIM_QSPLINE, false);
      for (const FT_Vector& c : controls) w.Point(c);
      w.Point(p);
      controls.clear();
      lastWasLine = false;
    } else {
      w.Curve(TT_PRIM_LINE, lastWasLine);
      w.Point(p);
      lastWasLine = true;
    }
    cur = p;
  }
  w.EndPolygon();
}

// Joins the signed whole part and the fraction into FreeType's 16.16 form: value -1 with fract
// 0x8000 is -0.5.
FT_Fixed FixedValue(const FIXED& f) {
  return FT_Fixed(int32_t(uint32_t(uint16_t(f.value)) << 16 | f.fract));
}

}  // namespace

// Gives a glyph's metrics, its one-bit image or its native outline, optionally transformed. The
// metrics are filled in before the buffer is looked at, so a size query returns them too. Other
// formats give GDI_ERROR.
uint32_t Font::GlyphOutline(uint16_t code, uint16_t format, GLYPHMETRICS* metrics, uint32_t bytes,
                            void* buffer, const MAT2* matrix) const {
  if (format != GGO_METRICS && format != GGO_BITMAP && format != GGO_NATIVE) return GDI_ERROR;
  // Must come before the glyph is loaded below, because Advance loads a glyph into the same slot.
  int32_t advance = Advance(code);
  FT_Face face = m_impl->Activate();
  FT_UInt gi = GlyphIndex(face, m_impl->symbolMap, code, m_metrics.tmCharSet);
  if (FT_Load_Glyph(face, gi, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) return GDI_ERROR;
  FT_GlyphSlot slot = face->glyph;
  if (slot->format != FT_GLYPH_FORMAT_OUTLINE) return GDI_ERROR;
  FT_Outline& outline = slot->outline;
  // Thickens only sideways, by a twenty-fourth of the em, so the height of the glyph stays the
  // same; at 24 pixels per em that is one pixel.
  if (m_impl->embolden) FT_Outline_EmboldenXY(&outline, face->size->metrics.y_ppem * 64 / 24, 0);
  if (m_impl->oblique) {
    // Slants by moving each point right by about 0.21 of its height above the baseline.
    FT_Matrix shear{0x10000, 0x0366A, 0, 0x10000};
    FT_Outline_Transform(&outline, &shear);
  }
  double m11 = 1, m12 = 0;
  if (matrix) {
    // GDI's eM21 is the share of y in the new x, and FT_Matrix wants that second, so the two
    // middle values trade places.
    FT_Matrix m{FixedValue(matrix->eM11), FixedValue(matrix->eM21), FixedValue(matrix->eM12),
                FixedValue(matrix->eM22)};
    FT_Outline_Transform(&outline, &m);
    m11 = m.xx / 65536.0;
    m12 = m.yx / 65536.0;
  }

  FT_BBox box;
  FT_Outline_Get_CBox(&outline, &box);
  int32_t x0 = int32_t(box.xMin >> 6), y0 = int32_t(box.yMin >> 6);
  int32_t x1 = int32_t((box.xMax + 63) >> 6), y1 = int32_t((box.yMax + 63) >> 6);
  if (outline.n_points == 0) x1 = x0, y1 = y0;
  GLYPHMETRICS gm{};
  // A glyph without points, such as a space, still reports a box of one by one pixel.
  gm.gmBlackBoxX = UINT(std::max(1, x1 - x0));
  gm.gmBlackBoxY = UINT(std::max(1, y1 - y0));
  gm.gmptGlyphOrigin.x = int16_t(x0);
  gm.gmptGlyphOrigin.y = int16_t(outline.n_points == 0 ? y0 + 1 : y1);
  // The advance is a vector along the baseline, so only the first row of the matrix affects it.
  gm.gmCellIncX = int16_t(RoundToInt(advance * m11));
  gm.gmCellIncY = int16_t(RoundToInt(advance * m12));
  if (metrics) *metrics = gm;
  if (format == GGO_METRICS) return 1;

  std::vector<uint8_t> data;
  if (format == GGO_NATIVE) {
    NativeWriter w;
    for (int c = 0, first = 0; c < outline.n_contours; ++c) {
      int last = outline.contours[c];
      // Contour ends must rise and stay within the points; an end that does not stops the walk
      // before it reads outside the arrays.
      if (last < first || last >= outline.n_points) break;
      WriteContour(w, outline, first, last);
      first = last + 1;
    }
    data = std::move(w.bytes);
  } else {
    // Rows of the black box, top row first, each padded to 32 bits.
    uint32_t pitch = ((gm.gmBlackBoxX + 31) / 32) * 4;
    data.assign(size_t(pitch) * gm.gmBlackBoxY, 0);
    if (outline.n_points > 0) {
      FT_Outline_Translate(&outline, -FT_Pos(x0) * 64, -FT_Pos(y0) * 64);
      FT_Bitmap bm;
      FT_Bitmap_Init(&bm);
      bm.width = gm.gmBlackBoxX;
      bm.rows = gm.gmBlackBoxY;
      bm.pitch = int(pitch);  // a positive pitch keeps the top row first, as GDI returns it
      bm.pixel_mode = FT_PIXEL_MODE_MONO;
      bm.num_grays = 2;
      bm.buffer = data.data();
      FT_Outline_Get_Bitmap(m_impl->face->lib->ft, &outline, &bm);
    }
  }
  uint32_t size = uint32_t(data.size());
  // Without a buffer the call only reports the size needed. A buffer that is too small gets
  // GDI_ERROR and nothing is written to it.
  if (!buffer || bytes == 0) return size;
  if (bytes < size) return GDI_ERROR;
  if (size) memcpy(buffer, data.data(), size);
  return size;
}

}  // namespace platform::fonts
