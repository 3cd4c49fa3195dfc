// Text output and measurement: the text state of a DC, extents and widths,
// TextOut and ExtTextOut (alignment, the current position, spacing arrays,
// opaque and clipping rectangles, escapement, underline and strike-out) and
// DrawText for the user interface.
//
// Text is painted in the text colour whatever the raster operation, over the
// character cells in the background colour when the background mode is
// OPAQUE, through the DC's clip region.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "platform/gdi/fonts.h"
#include "platform/gdi/textextent.h"

namespace platform::gdi {
namespace {

// Halves go away from zero on both sides, so 2.5 gives 3 and -2.5 gives -3; a plain floor(v + 0.5)
// would turn -2.5 into -2 and make negative positions round unlike positive ones.
int32_t RoundHalfAway(double v) {
  return int32_t(v < 0 ? -std::floor(-v + 0.5) : std::floor(v + 0.5));
}

// Characters of a string in the font's set and their device advances.
struct Layout {
  // codes and advances run in parallel, one entry per character and not per byte: a character that
  // NextChar reads from two bytes has one entry in each.
  std::vector<uint16_t> codes;
  std::vector<int32_t> advances;
  int32_t width = 0;
};

// Walks the string with NextChar, which says how many bytes the character took; a result of 0 or
// less ends the walk. When dx is given it alone sets the advances, and neither the character extra
// nor the justification is added.
Layout LayOut(const DC& dc, const fonts::Font& font, const char* text, int count,
              const int16_t* dx) {
  Layout l;
  int32_t extra = LogToDevX(dc, dc.s.charExtra);
  if (dc.s.charExtra < 0) extra = -extra;
  int32_t breakExtra = LogToDevX(dc, dc.s.breakExtra);
  int32_t breaks = dc.s.breakCount > 0 ? dc.s.breakCount : 0;
  int32_t breakIndex = 0;
  uint8_t breakChar = font.Metrics().tmBreakChar;
  uint16_t code;
  int at = 0;
  for (int n; (n = font.NextChar(text + at, count - at, code)) > 0; at += n) {
    int32_t adv;
    if (dx) {
      // dx has one entry per byte, so a character of two bytes with the entries 6 and 6 advances
      // by 12.
      int32_t sum = 0;
      for (int i = 0; i < n; ++i) sum += dx[at + i];
      adv = dc.s.mapMode == MM_TEXT ? sum : (sum < 0 ? -LogToDevX(dc, sum) : LogToDevX(dc, sum));
    } else {
      adv = font.Advance(code) + extra;
      if (breaks > 0 && code == breakChar && breakExtra > 0) {
        // The division's remainder goes to the first breaks, one pixel each: 10 pixels over 3
        // breaks add 4, 3 and 3. breakIndex starts at 0 on each call, so a line measured or
        // painted in pieces hands out the remainder again in each piece.
        adv += breakExtra / breaks + (breakIndex < breakExtra % breaks ? 1 : 0);
        ++breakIndex;
      }
    }
    l.codes.push_back(code);
    l.advances.push_back(adv);
    // Negative spacing entries can bring the width to zero or below; the painting code tests for
    // width > 0 before it fills cells or draws lines.
    l.width += adv;
  }
  return l;
}

// Half open: l and t are inside, r and b are the first column and row outside. A box turned inside
// out counts as empty, so intersections need no extra test.
struct Box {
  int32_t l, t, r, b;
  bool Empty() const { return l >= r || t >= b; }
};

// The two corners are mapped on their own and then put in order, because a mapping mode whose y
// axis points up makes the logical top the larger device y.
Box DeviceRect(const DC& dc, const RECT& r) {
  int32_t x0 = r.left, y0 = r.top, x1 = r.right, y1 = r.bottom;
  LpToDp(dc, x0, y0);
  LpToDp(dc, x1, y1);
  return {std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)};
}

// Cuts the spans to the box in place and drops those left without a pixel. A null clip means no
// clipping, which differs from an empty box: that one removes every span.
void ClipSpans(std::vector<Span>& spans, const Box* clip) {
  if (!clip) return;
  std::vector<Span> out;
  for (Span s : spans) {
    if (s.y < clip->t || s.y >= clip->b) continue;
    s.x0 = std::max(s.x0, clip->l);
    s.x1 = std::min(s.x1, clip->r);
    if (s.x0 < s.x1) out.push_back(s);
  }
  spans.swap(out);
}

// The rows of a box, of those in [rowMin, rowMax) only: a mapping mode can make
// a box far taller than any device, and only the rows in the clip are painted.
void BoxSpans(const Box& b, std::vector<Span>& out, int32_t rowMin, int32_t rowMax) {
  for (int32_t y = std::max(b.t, rowMin); y < std::min(b.b, rowMax); ++y)
    out.push_back({y, b.l, b.r});
}

// The spans of a band along the baseline from `from` to `to` (pixels along the
// text direction) between the offsets `top` and `bottom` across it, in the rows
// [rowMin, rowMax).
void BandSpans(double bx, double by, double ux, double uy, double from, double to, double top,
               double bottom, std::vector<Span>& out, int32_t rowMin, int32_t rowMax) {
  // v is u turned a quarter clockwise on the screen: it points below the text.
  double vx = -uy, vy = ux;
  // Upright text takes whole-pixel edges. With the baseline at 20, an ascent of 13 and a descent
  // of 3, the band covers rows 7 to 22.
  if (uy == 0 && ux == 1) {
    Box b{RoundHalfAway(bx + from), RoundHalfAway(by + top), RoundHalfAway(bx + to),
          RoundHalfAway(by + bottom)};
    BoxSpans(b, out, rowMin, rowMax);
    return;
  }
  std::vector<std::vector<std::pair<double, double>>> poly(1);
  auto corner = [&](double a, double c) {
    poly[0].push_back({bx + a * ux + c * vx, by + a * uy + c * vy});
  };
  // The corners go round the band in order; swapping two of them would make the edges cross and
  // fill a bow tie.
  corner(from, top);
  corner(to, top);
  corner(to, bottom);
  corner(from, bottom);
  PolygonSpans(poly, true, out, rowMin, rowMax);
}

// Records the text call on a metafile DC: the string padded to whole words.
bool RecordText(DC& dc, int x, int y, UINT options, const RECT* rect, const char* text, int count,
                const int16_t* dx) {
  std::vector<uint16_t> w;
  auto putString = [&] {
    // The first byte is the low half of the word: "abc" becomes 0x6261 and 0x0063. The count is
    // recorded separately, so a reader can tell the padding from the text.
    for (int i = 0; i < count; i += 2)
      w.push_back(uint16_t(uint8_t(text[i]) | (i + 1 < count ? uint8_t(text[i + 1]) << 8 : 0)));
  };
  // A call without options, rectangle and spacing takes the shorter record, which has the string
  // before the position; the longer one below has the position first.
  if (options == 0 && !rect && !dx) {
    w.push_back(uint16_t(count));
    putString();
    w.push_back(uint16_t(y));
    w.push_back(uint16_t(x));
    return dc.meta->Record(0x0521, w);
  }
  w.push_back(uint16_t(y));
  w.push_back(uint16_t(x));
  w.push_back(uint16_t(count));
  w.push_back(uint16_t(options));
  // The rectangle is written only when one of these flags is set, so a reader must look at the
  // options to know where the string starts.
  if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) {
    w.push_back(uint16_t(rect->left));
    w.push_back(uint16_t(rect->top));
    w.push_back(uint16_t(rect->right));
    w.push_back(uint16_t(rect->bottom));
  }
  putString();
  if (dx)
    for (int i = 0; i < count; ++i) w.push_back(uint16_t(dx[i]));
  return dc.meta->Record(0x0A32, w);
}

// Lays the string out, finds the start of its baseline from the alignment, then paints back to
// front: opaque rectangle, character cells, glyphs with their lines. The current position moves
// last.
BOOL TextOutImpl(DC& dc, int x, int y, UINT options, const RECT* rect, const char* text, int count,
                 const int16_t* dx) {
  if (count < 0) return FALSE;
  if (count > 0 && !text) return FALSE;
  // A recording DC leaves here, before a font is realized: nothing is measured and the current
  // position stays as it is.
  if (Recording(dc)) return RecordText(dc, x, y, options, rect, text, count, dx) ? TRUE : FALSE;
  auto font = RealizedFont(dc);
  if (!font) return FALSE;
  const NEWTEXTMETRIC& tm = font->Metrics();
  Layout l = LayOut(dc, *font, text, count, dx);

  bool updateCp = dc.s.textAlign & TA_UPDATECP;
  // With TA_UPDATECP the x and y passed in are ignored. Otherwise they are cut to 16 signed bits,
  // so 65535 is taken as -1.
  int32_t ox = updateCp ? dc.s.pos.x : int16_t(x), oy = updateCp ? dc.s.pos.y : int16_t(y);
  LpToDp(dc, ox, oy);
  // The sine is negated because device y grows downwards. At 90 degrees u is (0, -1), so the text
  // climbs the screen, and v is (1, 0), so below the text means to the right.
  double ux = font->EscapementCos(), uy = -font->EscapementSin();
  double vx = -uy, vy = ux;
  double start = 0;
  // The alignment is a field, not separate flags: TA_CENTER contains the bit of TA_RIGHT, so the
  // masked value has to be compared as a whole. The same holds for TA_BASELINE and TA_BOTTOM
  // below.
  switch (dc.s.textAlign & TA_CENTER) {
    case TA_RIGHT:
      start = -l.width;
      break;
    case TA_CENTER:
      start = -l.width / 2.0;
      break;
    default:
      break;
  }
  // The way from the reference point to the baseline, along v. With an ascent of 13, top-aligned
  // text has its baseline 13 pixels below the point.
  double down = 0;
  switch (dc.s.textAlign & TA_BASELINE) {
    case TA_BASELINE:
      break;
    case TA_BOTTOM:
      down = -tm.tmDescent;
      break;
    default:
      down = tm.tmAscent;
      break;
  }
  // Centring an odd width gives a half pixel: for 15 the start of -7.5 becomes -8. Upright cells
  // and glyphs then begin on the same whole pixel.
  if (ux == 1 && uy == 0) start = std::floor(start);
  double bx = ox + start * ux + down * vx, by = oy + start * uy + down * vy;

  // Only the rows of the clip box can be painted, in DC device pixels.
  RECT seen = EffectiveClip(dc).Box();
  // LpToDp answers positions relative to the DC's origin, so the origin is taken off the clip box:
  // with orgY 100, clip rows 150 to 180 become 50 to 80.
  const int32_t rowMin = seen.top - dc.orgY, rowMax = seen.bottom - dc.orgY;
  Box clipBox{};
  const Box* clip = nullptr;
  // One box serves both flags, but clip is set for ETO_CLIPPED alone; a rectangle that is just
  // opaque does not cut the text.
  if (rect && (options & (ETO_OPAQUE | ETO_CLIPPED))) clipBox = DeviceRect(dc, *rect);
  if (rect && (options & ETO_CLIPPED)) clip = &clipBox;

  if (rect && (options & ETO_OPAQUE) && !clipBox.Empty()) {
    std::vector<Span> spans;
    BoxSpans(clipBox, spans, rowMin, rowMax);
    PaintSpans(dc, spans, SolidPaint(dc, dc.s.bkColor, R2_COPYPEN));
  }
  if (dc.s.bkMode == OPAQUE && l.width > 0) {
    std::vector<Span> spans;
    BandSpans(bx, by, ux, uy, 0, l.width, -tm.tmAscent, tm.tmDescent, spans, rowMin, rowMax);
    ClipSpans(spans, clip);
    PaintSpans(dc, spans, SolidPaint(dc, dc.s.bkColor, R2_COPYPEN));
  }

  Paint ink = SolidPaint(dc, dc.s.textColor, R2_COPYPEN);
  // Only what can be seen is rasterised: the clip box in DC device pixels.
  Box visible{seen.left - dc.orgX, seen.top - dc.orgY, seen.right - dc.orgX, seen.bottom - dc.orgY};
  // The intersection may turn inside out when the two do not meet; Empty() then keeps the loop
  // below from rendering.
  if (clip) {
    visible.l = std::max(visible.l, clip->l);
    visible.t = std::max(visible.t, clip->t);
    visible.r = std::min(visible.r, clip->r);
    visible.b = std::min(visible.b, clip->b);
  }
  std::vector<Span> spans;
  double pen = 0;
  fonts::GlyphBitmap g;
  for (size_t i = 0; i < l.codes.size(); ++i) {
    // Each glyph's place is rounded from the exact start of the string, not from the glyph before,
    // so rounding errors do not add up along slanted text.
    int32_t px = RoundHalfAway(bx + pen * ux), py = RoundHalfAway(by + pen * uy);
    // The visible box as seen from the glyph's origin: columns 0 to 100 with px at 40 become -40
    // to 60.
    fonts::Font::Window window{visible.l - px, visible.t - py, visible.r - px, visible.b - py};
    if (!visible.Empty() && font->Render(l.codes[i], g, &window)) {
      int32_t gx = px + g.left;
      int32_t gy = py + g.top;
      for (int32_t r = 0; r < g.rows; ++r) {
        for (int32_t c = 0; c < g.width;) {
          if (!g.Pixel(c, r)) {
            ++c;
            continue;
          }
          // A run of set pixels becomes one span with an open end: columns 2, 3 and 4 give c0 = 2
          // and c = 5.
          int32_t c0 = c;
          while (c < g.width && g.Pixel(c, r)) ++c;
          spans.push_back({gy + r, gx + c0, gx + c});
        }
      }
    }
    // The pen moves even when the glyph was not rendered, or the characters after it would shift.
    pen += l.advances[i];
  }
  // The lines join the glyph spans and are painted in the same call. Where they cross a glyph,
  // R2_COPYPEN writes the same colour again, so the overlap does not show.
  if (tm.tmUnderlined && l.width > 0)
    BandSpans(bx, by, ux, uy, 0, l.width, font->UnderlineOffset(),
              font->UnderlineOffset() + font->UnderlineThickness(), spans, rowMin, rowMax);
  if (tm.tmStruckOut && l.width > 0)
    BandSpans(bx, by, ux, uy, 0, l.width, font->StrikeOutOffset(),
              font->StrikeOutOffset() + font->StrikeOutThickness(), spans, rowMin, rowMax);
  ClipSpans(spans, clip);
  PaintSpans(dc, spans, ink);

  // The position moves along the baseline from the reference point, not from bx and by, so the
  // vertical alignment does not leak into it. From 100 with a width of 40, left alignment ends at
  // 140, right alignment at 60, and centred text stays at 100.
  if (updateCp) {
    int32_t ex = ox, ey = oy;
    switch (dc.s.textAlign & TA_CENTER) {
      case TA_RIGHT:
        ex = RoundHalfAway(ox - l.width * ux);
        ey = RoundHalfAway(oy - l.width * uy);
        break;
      case TA_CENTER:
        break;
      default:
        ex = RoundHalfAway(ox + l.width * ux);
        ey = RoundHalfAway(oy + l.width * uy);
        break;
    }
    DpToLp(dc, ex, ey);
    dc.s.pos = POINT{int16_t(ex), int16_t(ey)};
  }
  return TRUE;
}

// The logical extent of a string: advances with the character extra and the
// justification, and the cell height.
bool Extent(DC& dc, const char* text, int count, int32_t& cx, int32_t& cy) {
  // cx and cy are written on success alone; callers must not read them after false.
  auto font = RealizedFont(dc);
  if (!font || count < 0 || (count > 0 && !text)) return false;
  Layout l = LayOut(dc, *font, text, count, nullptr);
  cx = DevToLogX(dc, l.width);
  cy = DevToLogY(dc, font->Metrics().tmHeight);
  return true;
}

}  // namespace

bool TextWidth32(HDC hdc, const char* text, int count, int32_t& cx) {
  DC* dc = GetDC(hdc);
  int32_t cy = 0;
  return dc && Extent(*dc, text, count, cx, cy);
}

}  // namespace platform::gdi

using namespace platform::gdi;

UINT SetTextAlign(HDC hdc, UINT align) {
  DC* dc = GetDC(hdc);
  if (!dc) return 0;
  // On a recording DC the answer is success or failure, not the old alignment, and the DC's state
  // is untouched. The other setters here do the same.
  if (Recording(*dc)) return dc->meta->Record(0x012E, {uint16_t(align)}) ? 1 : 0;
  UINT old = dc->s.textAlign;
  dc->s.textAlign = uint16_t(align & (TA_UPDATECP | TA_CENTER | TA_BASELINE));
  return old;
}

UINT GetTextAlign(HDC hdc) {
  DC* dc = GetDC(hdc);
  return dc ? dc->s.textAlign : 0;
}

int SetTextCharacterExtra(HDC hdc, int extra) {
  DC* dc = GetDC(hdc);
  if (!dc) return 0x8000;
  if (Recording(*dc)) return dc->meta->Record(0x0108, {uint16_t(extra)}) ? 1 : 0;
  int old = dc->s.charExtra;
  dc->s.charExtra = int16_t(extra);
  return old;
}

int GetTextCharacterExtra(HDC hdc) {
  DC* dc = GetDC(hdc);
  return dc ? dc->s.charExtra : 0x8000;
}

int SetTextJustification(HDC hdc, int breakExtra, int breakCount) {
  DC* dc = GetDC(hdc);
  if (!dc) return 0;
  if (Recording(*dc))
    return dc->meta->Record(0x020A, {uint16_t(breakCount), uint16_t(breakExtra)}) ? 1 : 0;
  // A count of zero or less clears both values, which turns justification off.
  dc->s.breakExtra = int16_t(breakCount > 0 ? breakExtra : 0);
  dc->s.breakCount = int16_t(breakCount > 0 ? breakCount : 0);
  return 1;
}

DWORD GetTextExtent(HDC hdc, LPCSTR text, int count) {
  DC* dc = GetDC(hdc);
  int32_t cx, cy;
  if (!dc || !Extent(*dc, text, count, cx, cy)) return 0;
  // Both halves keep the low 16 bits: a width of 70000 comes back as 4464. Failure answers 0, as
  // does an extent of zero.
  return DWORD(MAKELONG(uint16_t(cx), uint16_t(cy)));
}

BOOL GetTextExtentPoint(HDC hdc, LPCSTR text, int count, LPSIZE size) {
  DC* dc = GetDC(hdc);
  int32_t cx, cy;
  if (!dc || !size || !Extent(*dc, text, count, cx, cy)) return FALSE;
  size->cx = int16_t(cx);
  size->cy = int16_t(cy);
  return TRUE;
}

// The caller's array must hold last - first + 1 entries. The widths are the font's bare advances,
// without the character extra.
BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int16_t* widths) {
  DC* dc = GetDC(hdc);
  if (!dc || !widths || first > last) return FALSE;
  auto font = RealizedFont(*dc);
  if (!font) return FALSE;
  // The end is tested after the work, so a range that ends at the largest UINT stops instead of
  // wrapping to 0.
  for (UINT c = first;; ++c) {
    widths[c - first] = int16_t(DevToLogX(*dc, font->Advance(uint16_t(c))));
    if (c == last) break;
  }
  return TRUE;
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR text, int count) {
  DC* dc = GetDC(hdc);
  if (!dc) return FALSE;
  // The count is cut to 16 signed bits; 40000 turns negative and TextOutImpl refuses it.
  return TextOutImpl(*dc, x, y, 0, nullptr, text, int16_t(count), nullptr);
}

BOOL ExtTextOut(HDC hdc, int x, int y, UINT options, const RECT* rect, LPCSTR text, UINT count,
                const int16_t* advances) {
  DC* dc = GetDC(hdc);
  if (!dc) return FALSE;
  return TextOutImpl(*dc, x, y, options, rect, text, int(count), advances);
}

// ---- DrawText ------------------------------------------------------------------

namespace {

struct TextLine {
  std::string text;   // with tabs expanded by the measuring and prefixes removed
  // An index into text after the prefixes are gone, or -1 for none.
  int prefixAt = -1;  // the character underlined for a mnemonic
};

// Removes the '&' prefixes: "&&" stands for "&", "&x" underlines x.
TextLine StripPrefix(const std::string& s, bool noPrefix) {
  TextLine l;
  if (noPrefix) {
    l.text = s;
    return l;
  }
  for (size_t i = 0; i < s.size(); ++i) {
    if (s[i] == '&' && i + 1 < s.size()) {
      ++i;
      // The first prefix wins, and the index is taken before the character is added: "Save &As"
      // gives "Save As" and 5. A lone '&' at the end is dropped.
      if (s[i] != '&' && l.prefixAt < 0) l.prefixAt = int(l.text.size());
    } else if (s[i] == '&') {
      continue;
    }
    l.text += s[i];
  }
  return l;
}

// The width of a line with tabs at every eight average characters.
int32_t LineWidth(HDC dc, const std::string& s, bool expandTabs, int32_t tabWidth) {
  int32_t x = 0;
  size_t start = 0;
  // i runs one past the last character so that the piece after the last tab is measured too.
  for (size_t i = 0; i <= s.size(); ++i) {
    if (i == s.size() || (expandTabs && s[i] == '\t')) {
      if (i > start) x += int16_t(LOWORD(GetTextExtent(dc, s.data() + start, int(i - start))));
      // A tab moves to the next stop strictly beyond x: with stops every 56, x = 50 goes to 56 and
      // x = 56 goes to 112.
      if (i < s.size() && tabWidth > 0) x = (x / tabWidth + 1) * tabWidth;
      start = i + 1;
    }
  }
  return x;
}

}  // namespace

// Splits the text into lines, wraps them if asked, then either measures (DT_CALCRECT) or paints
// each line through ExtTextOut. Both ways answer the height of all lines, even those that do not
// fit the rectangle.
int DrawText(HDC hdc, LPCSTR text, int count, LPRECT rect, UINT format) {
  DC* dc = GetDC(hdc);
  if (!dc || !text || !rect) return 0;
  size_t n = count < 0 ? strlen(text) : size_t(count);
  std::string all(text, n);
  TEXTMETRIC tm;
  if (!GetTextMetrics(hdc, &tm)) return 0;
  int32_t lineHeight = tm.tmHeight + ((format & DT_EXTERNALLEADING) ? tm.tmExternalLeading : 0);
  bool expandTabs = format & DT_EXPANDTABS;
  // With DT_TABSTOP the second byte of format counts the average characters per stop. A zero there
  // makes tabWidth 0, and tabs then take no room.
  int32_t tabWidth = tm.tmAveCharWidth * ((format & DT_TABSTOP) ? ((format >> 8) & 0xFF) : 8);
  bool noPrefix = format & DT_NOPREFIX;
  int32_t boxWidth = rect->right - rect->left;

  // Lines: split at line ends unless single-line, then at word breaks.
  std::vector<std::string> raw;
  if (format & DT_SINGLELINE) {
    raw.push_back(all);
  } else {
    size_t start = 0;
    for (size_t i = 0; i <= all.size(); ++i) {
      if (i == all.size() || all[i] == '\r' || all[i] == '\n') {
        raw.push_back(all.substr(start, i - start));
        // CR LF is one line end. Text that stops with a line end still gets an empty last line:
        // "a\r\n" gives "a" and "".
        if (i < all.size() && all[i] == '\r' && i + 1 < all.size() && all[i + 1] == '\n') ++i;
        start = i + 1;
      }
    }
  }
  std::vector<TextLine> lines;
  for (const std::string& r : raw) {
    TextLine whole = StripPrefix(r, noPrefix);
    if (!(format & DT_WORDBREAK) || (format & DT_SINGLELINE) ||
        LineWidth(hdc, whole.text, expandTabs, tabWidth) <= boxWidth) {
      lines.push_back(whole);
      continue;
    }
    // Break before the word that would overflow; a word wider than the box
    // stands alone on its line.
    std::string s = r;
    // Works on the raw text with its prefixes, since each piece is stripped on its own and needs
    // its own prefixAt.
    while (!s.empty()) {
      size_t cut = 0, i = 0;
      while (i <= s.size()) {
        size_t end = s.find(' ', i);
        if (end == std::string::npos) end = s.size();
        if (LineWidth(hdc, StripPrefix(s.substr(0, end), noPrefix).text, expandTabs, tabWidth) >
                boxWidth &&
            cut > 0)
          break;
        // cut is the end of the last word that fits. In a box five characters wide of a
        // fixed-pitch font, "aa bb cc" moves cut to 2, then 5, and overflows at 8, leaving "aa bb"
        // and then "cc". Overflow stops the search only once cut is above 0, so each pass removes
        // at least one character and the loop ends.
        cut = end;
        i = end + 1;
      }
      lines.push_back(StripPrefix(s.substr(0, cut), noPrefix));
      size_t next = cut;
      while (next < s.size() && s[next] == ' ') ++next;
      s.erase(0, next);
    }
  }
  // Empty text that is to be wrapped in a box of negative width yields no line above; it still
  // counts as one line high.
  if (lines.empty()) lines.push_back(TextLine{});

  int32_t total = lineHeight * int32_t(lines.size());
  if (format & DT_CALCRECT) {
    int32_t widest = 0;
    for (const TextLine& l : lines)
      widest = std::max(widest, LineWidth(hdc, l.text, expandTabs, tabWidth));
    // Several centred or right-aligned lines are placed against the box, so it is not made
    // narrower: a 200 wide box with a widest line of 120 stays 200, where left-aligned text
    // shrinks it to 120.
    if (!(format & (DT_CENTER | DT_RIGHT)) || (format & DT_SINGLELINE)) {
      rect->right = int16_t(rect->left + widest);
    } else {
      rect->right = int16_t(rect->left + std::max(widest, boxWidth));
    }
    rect->bottom = int16_t(rect->top + total);
    return int(total);
  }

  int32_t y = rect->top;
  if (format & DT_SINGLELINE) {
    // A line taller than the box sticks out on both sides: height 16 in a box of 10 starts 3 above
    // the top. DT_BOTTOM wins when both flags are given.
    if (format & DT_VCENTER) y = rect->top + (rect->bottom - rect->top - lineHeight) / 2;
    if (format & DT_BOTTOM) y = rect->bottom - lineHeight;
  }
  UINT oldAlign = dc->s.textAlign;
  // The positions below are top left corners, and a leftover TA_UPDATECP would make ExtTextOut
  // ignore them. The caller's alignment is put back after the loop, so a return added in between
  // must restore it too.
  dc->s.textAlign = TA_LEFT | TA_TOP;
  UINT clip = (format & DT_NOCLIP) ? 0 : ETO_CLIPPED;
  for (const TextLine& l : lines) {
    int32_t w = LineWidth(hdc, l.text, expandTabs, tabWidth);
    int32_t x = rect->left;
    if (format & DT_CENTER) x = rect->left + (boxWidth - w) / 2;
    if (format & DT_RIGHT) x = rect->right - w;
    // Pieces between tabs, each at its tab stop.
    int32_t px = 0;
    size_t start = 0;
    // This walk must advance exactly as LineWidth does, or centred and right-aligned lines and the
    // mnemonic bar would miss their places.
    for (size_t i = 0; i <= l.text.size(); ++i) {
      if (i == l.text.size() || (expandTabs && l.text[i] == '\t')) {
        if (i > start)
          ExtTextOut(hdc, x + px, y, clip, rect, l.text.data() + start, UINT(i - start), nullptr);
        if (i > start)
          px += int16_t(LOWORD(GetTextExtent(hdc, l.text.data() + start, int(i - start))));
        if (i < l.text.size() && tabWidth > 0) px = (px / tabWidth + 1) * tabWidth;
        start = i + 1;
      }
    }
    if (l.prefixAt >= 0 && size_t(l.prefixAt) < l.text.size() && !Recording(*dc)) {
      int32_t before = LineWidth(hdc, l.text.substr(0, size_t(l.prefixAt)), expandTabs, tabWidth);
      int32_t cw = int16_t(LOWORD(GetTextExtent(hdc, l.text.data() + l.prefixAt, 1)));
      // The bar is a single device row, one logical unit below the baseline's y; y1 exists only
      // because LpToDp changes both of its coordinates.
      int32_t x0 = x + before, y0 = y + tm.tmAscent + 1, x1 = x0 + cw, y1 = y0;
      LpToDp(*dc, x0, y0);
      LpToDp(*dc, x1, y1);
      std::vector<Span> bar{{y0, std::min(x0, x1), std::max(x0, x1)}};
      Box b = DeviceRect(*dc, *rect);
      // The bar goes straight to PaintSpans, so the clipping to the rectangle that ExtTextOut does
      // for the text is repeated here.
      if (clip) ClipSpans(bar, &b);
      PaintSpans(*dc, bar, SolidPaint(*dc, dc->s.textColor, R2_COPYPEN));
    }
    y += lineHeight;
  }
  dc->s.textAlign = uint16_t(oldAlign);
  return int(total);
}
