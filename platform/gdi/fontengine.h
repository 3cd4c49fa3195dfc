// The font engine: installed faces found through fontconfig, logical fonts
// realised on them through FreeType, and what GDI's text calls need of a realised
// font (metrics, advances, monochrome glyph bitmaps, native outlines). It knows
// nothing of device contexts; the text calls work in device pixels through it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "win/font.h"

namespace platform::fonts {

enum FaceFormat : uint8_t { FORMAT_TRUETYPE, FORMAT_CFF, FORMAT_TYPE1, FORMAT_OTHER };

// One installed face (a file, or a face in a collection).
struct FaceEntry {
  std::string family;    // ANSI, at most 31 characters: the name GDI reports
  std::string style;     // ANSI ("Bold Italic")
  std::string fullName;  // ANSI
  std::string file;      // host path
  int index = 0;         // face in the file
  int weight = 400;      // OpenType scale
  bool italic = false;
  int width = 100;  // fontconfig's scale, 100 = normal
  bool fixedPitch = false;
  FaceFormat format = FORMAT_OTHER;
};

// The installed families in a stable order (sorted by name), each with at least
// one outline face, and the faces of one family (case-insensitive name).
PLATFORM_API const std::vector<std::string>& Families();
PLATFORM_API std::vector<const FaceEntry*> FacesOf(std::string_view family);

// The family a request is drawn in: the requested face when it is installed,
// else its metric-compatible substitute, else a face chosen by pitch and family.
// Never empty while any outline font is installed.
PLATFORM_API std::string ResolveFamily(const LOGFONT& request);

// A monochrome glyph image: rows of 1-bit pixels, most significant bit first.
// left/top place its top-left pixel relative to the pen position on the
// baseline, with y growing downwards.
struct GlyphBitmap {
  int32_t left = 0, top = 0;
  int32_t width = 0, rows = 0, pitch = 0;
  std::vector<uint8_t> bits;
  bool Pixel(int32_t x, int32_t y) const {
    return (bits[size_t(y) * size_t(pitch) + size_t(x >> 3)] >> (7 - (x & 7))) & 1;
  }
};

// A logical font realised on an installed face at a pixel size. Immutable after
// Realize; shared by every font object and DC that asks for the same LOGFONT.
class PLATFORM_API Font {
 public:
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  // Never fails while any outline font is installed; missing faces are
  // substituted. dpi sets the digitised aspects.
  static std::shared_ptr<Font> Realize(const LOGFONT& request, int dpi = 96);

  const LOGFONT& Request() const { return m_request; }
  const FaceEntry& Face() const { return m_face; }
  // The face name GDI reports (at most 31 characters).
  const std::string& FaceName() const { return m_faceName; }
  const NEWTEXTMETRIC& Metrics() const { return m_metrics; }
  bool TwoByte() const { return m_metrics.tmCharSet == SHIFTJIS_CHARSET; }

  // The next character code of a string in the font's character set (a lead
  // byte and its trail byte make one code in a two-byte set); returns the bytes
  // it takes, 0 at the end.
  int NextChar(const char* text, int count, uint16_t& code) const;
  // The horizontal advance of a character in whole pixels, before rotation.
  int32_t Advance(uint16_t code) const;
  // The sum of the advances of a string.
  int32_t TextWidth(const char* text, int count) const;

  // The glyph image of a character, turned by the font's escapement. Returns
  // false for a character without pixels (the image is then empty). With a
  // window (pixels relative to the pen position, y down, right and bottom
  // excluded) only the part of the image inside it is made, so that huge
  // sizes cost no more than what is seen.
  struct Window {
    int32_t left, top, right, bottom;
  };
  bool Render(uint16_t code, GlyphBitmap& out, const Window* window = nullptr) const;

  // Underline and strike-out bars: offset of the bar's top from the baseline
  // (positive downwards) and thickness, in pixels.
  int32_t UnderlineOffset() const { return m_underlineOffset; }
  int32_t UnderlineThickness() const { return m_underlineSize; }
  int32_t StrikeOutOffset() const { return m_strikeOffset; }
  int32_t StrikeOutThickness() const { return m_strikeSize; }
  // The escapement as cosine and sine (counter-clockwise, 1 and 0 when none).
  double EscapementCos() const { return m_cos; }
  double EscapementSin() const { return m_sin; }

  // GetGlyphOutline: GGO_METRICS, GGO_BITMAP or GGO_NATIVE of a character,
  // transformed by the matrix (identity when null). With no buffer (or 0 bytes)
  // returns the size the data needs; GDI_ERROR when the buffer is too small or
  // the format unknown. The escapement does not turn outlines.
  uint32_t GlyphOutline(uint16_t code, uint16_t format, GLYPHMETRICS* metrics, uint32_t bytes,
                        void* buffer, const MAT2* matrix) const;

 private:
  struct Impl;
  Font();
  std::unique_ptr<Impl> m_impl;
  LOGFONT m_request{};
  FaceEntry m_face;  // a copy: the catalogue may be rebuilt while the font lives
  std::string m_faceName;
  NEWTEXTMETRIC m_metrics{};
  int32_t m_underlineOffset = 0, m_underlineSize = 1, m_strikeOffset = 0, m_strikeSize = 1;
  double m_cos = 1, m_sin = 0;
  mutable int32_t m_advances[256];
  mutable bool m_haveAdvance[256] = {};
};

// The Unicode code point a character code stands for in a character set
// (Windows-1252 for ANSI, Shift-JIS for 128, the private-use page for symbol
// fonts); 0 when there is none.
PLATFORM_API uint32_t CharToUnicode(uint16_t code, uint8_t charSet);

// What the outline font manager and the PostScript conversion need of a face:
// its outline in font units (y up), its widths and its names.
struct OutlineSink {
  virtual ~OutlineSink() = default;
  // Each answers false to stop the walk.
  virtual bool MoveTo(double x, double y) = 0;
  virtual bool LineTo(double x, double y) = 0;
  virtual bool CurveTo(double x1, double y1, double x2, double y2, double x, double y) = 0;
  virtual bool ClosePath() = 0;
};
enum OutlineResult {
  OUTLINE_OK = 0,
  OUTLINE_NO_FONT = -1,
  OUTLINE_NO_CHAR = -2,
  OUTLINE_STOPPED = -3
};
// Quadratic pieces are raised to cubic ones. unitsPerEm receives the face's em.
PLATFORM_API OutlineResult DecomposeGlyph(const FaceEntry& face, uint32_t unicode,
                                          OutlineSink& sink, int* unitsPerEm);
// Advance widths of the ANSI characters first..last in thousandths of an em.
PLATFORM_API bool AnsiWidths1000(const FaceEntry& face, int first, int last,
                                 std::vector<int16_t>& widths);
// The face's PostScript name ("NimbusSans-Regular"), empty when it has none.
PLATFORM_API std::string PostScriptName(const FaceEntry& face);
// The best face of a family in one format for a weight and slant, or null.
PLATFORM_API const FaceEntry* FindFace(std::string_view family, FaceFormat format, int weight,
                                       bool italic);

// Drops every realised font and the face catalogue (tests).
PLATFORM_API void ResetFontEngine();

}  // namespace platform::fonts
