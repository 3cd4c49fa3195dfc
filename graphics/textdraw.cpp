// Text drawn through the render context: as device text with a realised font, or as glyph
// outlines filled and stroked like any path; and text turned into paths.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "foundation/alloc.h"
#include "geometry/fixedtrig.h"
#include "geometry/path.h"
#include "graphics/engine.h"
#include "graphics/fontlist.h"
#include "graphics/glyphcache.h"
#include "graphics/outlinefonts.h"
#include "graphics/pathcollection.h"
#include "graphics/rendercontext.h"

namespace graphics {

using geometry::BoundsL;
using geometry::PointL;

namespace {

// Glyph outlines are fetched and cached at this height, whatever size is drawn, and scaled
// afterwards: an x of 600 in a font of height 20 and width 0 becomes 600 * 20 / 1000 = 12.
constexpr int32_t kOutlineSize = 1000;

// The gap between the two ranges, 0xA0 to 0xDF, holds the single-byte katakana, which must not
// swallow the byte after them.
bool IsShiftJisLead(uint8_t c) {
  return (c >= 0x81 && c <= 0x9F) || (c >= 0xE0 && c <= 0xFC);
}

// The next character of a line: its code (a double-byte character as lead x 256 + trail)
// and its bytes.
int NextCharacter(const char* text, int32_t count, bool doubleByte, uint16_t& code) {
  const uint8_t c = uint8_t(text[0]);
  // A lead byte that is the last byte of the line counts as a single character, so text[1] is not
  // read past count. Callers pass a count of at least 1.
  if (doubleByte && IsShiftJisLead(c) && count >= 2) {
    code = uint16_t((c << 8) | uint8_t(text[1]));
    return 2;
  }
  code = c;
  return 1;
}

// The lower limit is one above INT32_MIN, so a saturated value can be negated without overflow.
int32_t Saturate(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, -0x7FFFFFFF, 0x7FFFFFFF));
}

// Angles above 1800 are taken as negative.
int16_t SignedAngle(int16_t a) {
  // 2700 becomes -900, while 1800 itself stays positive.
  return a > 1800 ? int16_t(a - 3600) : a;
}

// Turns a length along the baseline into an x and y step. Angle 0 skips the trigonometry and keeps
// the length exact.
PointL Turned(int32_t length, int16_t angle) {
  if (angle == 0) return {length, 0};
  return {geometry::MulCos(angle, length), geometry::MulSin(angle, length)};
}

// The matrix is something device text can follow: scaling, translation and rotation.
// rotation receives the rotation in tenths of a degree.
bool FollowsScaleAndRotation(const geometry::AffineMatrix& m, int16_t& rotation) {
  rotation = 0;
  // Without shear terms the signs decide: two positive scales need no rotation, two negative ones
  // equal a half turn, and a single negative one is a mirror image, which a rotation cannot
  // express.
  if (m.m12 == 0 && m.m21 == 0) {
    if (m.m11 > 0 && m.m22 > 0) return true;
    if (m.m11 < 0 && m.m22 < 0) {
      rotation = 1800;
      return true;
    }
    return false;
  }
  // A determinant of zero or less means a collapsed or mirrored matrix. Dividing the dot product
  // by both lengths leaves the cosine of the angle between the axes, so the tolerance does not
  // depend on the scale.
  const double det = m.m11 * m.m22 - m.m12 * m.m21;
  const double sx = std::hypot(m.m11, m.m12), sy = std::hypot(m.m21, m.m22);
  if (det <= 0 || sx == 0 || sy == 0) return false;
  // The two axes stay perpendicular with the same scale ratio only under rotation.
  const double dot = (m.m11 * m.m21 + m.m12 * m.m22) / (sx * sy);
  if (std::fabs(dot) > 1e-6) return false;
  rotation = geometry::AngleTenthsOfVector(m.m11, m.m12);
  return true;
}

}  // namespace

// Looks the glyph up in the cache or fetches it at kOutlineSize, then scales and turns it to the
// requested font. With realise false the font in m_realizedFont is used as it stands. A glyph
// without figures returns false but still sets advance, so the caller can move its pen; the
// earlier failures leave advance at zero.
bool CRenderContext::GetGlyphOutlineCached(uint16_t character, int16_t mode, bool realise,
                                           PointListArray& out, PointL& advance) {
  out.figures.clear();
  advance = {0, 0};
  if (realise && RealizeTextFont(m_textRotation, true) == TEXTMODE_NOTHING) return false;
  if (m_textMode == TEXTMODE_NOTHING) return false;
  const FontRecord& font = m_realizedFont;
  PointListArray local;
  const PointListArray* figures = nullptr;
  int32_t averageWidth = 0;
  PointL extent{0, 0};
  if (const GlyphCacheEntry* hit = FindCachedGlyph(character, mode, font)) {
    figures = &hit->outline;
    averageWidth = hit->averageWidth;
    extent = hit->extent;
  } else {
    EngineGlobals& e = Engine();
    if (!e.memoryDC || !e.memoryDCState) return false;
    // The unit font drops width and angle, so one fetched outline has natural proportions and lies
    // upright; both are applied again below.
    FontRecord unit = font;
    unit.height = kOutlineSize;
    unit.width = 0;
    unit.angle = 0;
    LOGFONT lf = FontRecordToLogFont(unit);
    // A negative height asks GDI for the character height without internal leading, which makes
    // the em square 1000 units high.
    lf.lfHeight = -kOutlineSize;
    e.memoryDCState->SelectFont(lf);
    char bytes[2] = {char(character & 0xFF), 0};
    int n = 1;
    if (character > 0xFF) {
      bytes[0] = char(character >> 8);
      bytes[1] = char(character & 0xFF);
      n = 2;
    }
    SIZE size{0, 0};
    GetTextExtentPoint(e.memoryDC, bytes, n, &size);
    TEXTMETRIC tm{};
    if (!GetTextMetrics(e.memoryDC, &tm)) return false;
    extent = {size.cx, size.cy};
    // The average width divides in scaleX, so it is kept at 1 or more.
    averageWidth = std::max<int32_t>(1, tm.tmAveCharWidth);
    bool have = false;
    if (tm.tmPitchAndFamily & TMPF_TRUETYPE)
      have = GetGlyphOutlinePath(e.memoryDC, character, tm, local, mode);
    else if (Atm().bound)
      have = GetAtmGlyphOutline(e.memoryDC, character, tm, local, mode);
    if (have) {
      // An outline the cache cannot hold is still drawn.
      (void)StoreCachedGlyph(character, mode, font, averageWidth, extent, local);
      figures = &local;
    }
  }
  FontRecord requested = m_font;
  SanitizeFontRecord(requested);
  const int64_t h = requested.height, w = requested.width;
  auto scaleX = [&](int64_t x) {
    // A requested width sets the horizontal scale through the average width: with w 10 and an
    // average of 500, an x of 600 becomes 12. Width 0 scales x like y. The products are formed in
    // 64 bits before saturating.
    return Saturate(w != 0 ? x * w / averageWidth : x * h / kOutlineSize);
  };
  auto scaleY = [&](int64_t y) { return Saturate(y * h / kOutlineSize); };
  const int16_t angle = SignedAngle(font.angle);
  advance = Turned(scaleX(extent.x), angle);
  if (!figures) return false;
  // Only the local array may be moved from; a cached outline belongs to the cache and has to
  // survive the scaling done in place below.
  if (figures == &local) {
    out = std::move(local);
  } else if (!AppendPointListArray(*figures, out)) {
    return false;
  }
  for (geometry::PointList& f : out.figures) {
    // Scaling comes before turning, because the scales apply along the glyph's own axes. The turn
    // is about the glyph origin, by the same angle as the advance.
    for (PointL& p : f) p = {scaleX(p.x), scaleY(p.y)};
    if (angle != 0) geometry::RotatePointsAbout(f.points, f.count, 0, 0, angle, 0, 0);
  }
  return true;
}

// Walks the line character by character, moving a pen. With out given, the figures are appended
// there and nothing is drawn; otherwise each glyph is drawn through DrawPath. A failure sets the
// result to 0 but the loop goes on, so the saved font is put back at the end.
int16_t CRenderContext::DrawOutlineTextLine(PointL position, const char* text, int32_t count,
                                            const int32_t* advances, geometry::Path* out,
                                            int16_t mode) {
  const bool doubleByte = m_realizedFont.charSet == SHIFTJIS_CHARSET;
  const FontRecord saved = m_realizedFont;
  // Outside device coordinates the line is laid out at the requested size. The replaced width and
  // height also take part in the cache lookup and in the room given to characters without figures.
  if (!(m_flags & RCFLAG_DEVICE_COORDS)) {
    FontRecord requested = m_font;
    SanitizeFontRecord(requested);
    m_realizedFont.width = requested.width;
    m_realizedFont.height = requested.height;
  }
  const int16_t angle = SignedAngle(m_realizedFont.angle);
  PointL pen = position;
  int16_t result = 1;
  int32_t i = 0;
  PointListArray glyph;
  while (i < count) {
    uint16_t code = 0;
    const int n = NextCharacter(text + i, count - i, doubleByte, code);
    PointL advance{0, 0};
    const bool have = GetGlyphOutlineCached(code, mode, false, glyph, advance);
    if (have && glyph.count() > 0) {
      // The outline is relative to the glyph origin, so it is shifted to the pen before its points
      // are handed over.
      OffsetPointListArray(glyph, pen);
      geometry::Path path;
      bool first = true;
      for (geometry::PointList& f : glyph.figures) {
        if (f.count == 0) continue;
        auto piece = foundation::TryNew<geometry::PathPiece>();
        if (!piece) break;
        piece->kind = mode == OUTLINE_BEZIERS ? geometry::PIECE_BEZIER : geometry::PIECE_POLYLINE;
        piece->degree = mode == OUTLINE_BEZIERS ? 3 : 0;
        piece->closed = 1;
        // Marks the first figure with points in each glyph, so that glyph boundaries can still be
        // found when a whole text is gathered in one path.
        piece->glyphStart = first ? 1 : 0;
        // The points are moved out of glyph, which the next lookup clears and fills again.
        piece->points = std::move(f);
        first = false;
        if (out) {
          if (!geometry::AppendPathPiece(std::move(piece), *out)) result = 0;
        } else if (!geometry::AppendPathPiece(std::move(piece), path)) {
          result = 0;
        }
      }
      // All figures of a glyph go into one path, so an inner contour, such as the hole of an o, is
      // drawn together with its outer one.
      if (!out && path.count() > 0 && !DrawPath(path)) result = 0;
    } else if (!out && (m_flags & RCFLAG_GATHER_BOUNDS)) {
      // A character without figures still takes its room.
      const PointL end = {pen.x + advance.x, pen.y + advance.y};
      PointL corners[2] = {pen, end};
      BoundsL box = {std::min(corners[0].x, corners[1].x), std::min(corners[0].y, corners[1].y),
                     std::max(corners[0].x, corners[1].x), std::max(corners[0].y, corners[1].y)};
      // With a horizontal advance the pen and end share their y, so the box has no height until
      // the font height is added.
      box.bottom = Saturate(int64_t{box.bottom} + m_realizedFont.height);
      if (!(m_flags & RCFLAG_DEVICE_COORDS)) box = m_transform.ObjectToWorldRect(box);
      geometry::UnionBounds(m_bounds, box, m_bounds);
    }
    if (advances) {
      // The advances are indexed by byte, not by character: a double-byte character with entries
      // 12 and 8 moves the pen by 20. They replace the font's own advance.
      int64_t a = advances[i];
      if (n == 2 && i + 1 < count) a += advances[i + 1];
      advance = Turned(Saturate(a), angle);
    }
    pen = {Saturate(int64_t{pen.x} + advance.x), Saturate(int64_t{pen.y} + advance.y)};
    i += n;
  }
  m_realizedFont = saved;
  return result;
}

// Draws one line as device text, with position and advances already in device units. Gathering
// bounds and output are separate flags, so a line can be measured without being drawn. A missing
// device or an empty line counts as success.
int16_t CRenderContext::DrawDeviceTextLine(PointL position, const char* text, int32_t count,
                                           const int32_t* advances) {
  COutputDevice* device = m_device.Get();
  if (!device || count <= 0) return 1;
  const uint16_t length = uint16_t(std::min(count, 0xFFFF));
  DrawState state = MakeDrawState(InteriorFill(), LineFill());
  state.font = &m_realizedFont;
  if (m_flags & RCFLAG_GATHER_BOUNDS) {
    PointL extent = device->GetTextExtent(text, length, state);
    if (advances) {
      int64_t sum = 0;
      for (uint16_t i = 0; i < length; ++i) sum += advances[i];
      extent.x = Saturate(sum);
    }
    const int16_t angle = SignedAngle(m_realizedFont.angle);
    // The box of turned text needs all four corners, rotated about the text origin before position
    // is added.
    PointL corners[4] = {{0, 0}, {extent.x, 0}, {extent.x, extent.y}, {0, extent.y}};
    if (angle != 0) geometry::RotatePointsAbout(corners, 4, 0, 0, angle, 0, 0);
    BoundsL box = geometry::kEmptyBounds;
    for (const PointL& c : corners) {
      box.left = std::min(box.left, Saturate(int64_t{c.x} + position.x));
      box.top = std::min(box.top, Saturate(int64_t{c.y} + position.y));
      box.right = std::max(box.right, Saturate(int64_t{c.x} + position.x));
      box.bottom = std::max(box.bottom, Saturate(int64_t{c.y} + position.y));
    }
    // The extent was measured in device units, but m_bounds is kept in world units unless the
    // context works in device coordinates.
    if (!(m_flags & RCFLAG_DEVICE_COORDS)) box = m_transform.DeviceToWorldRect(box);
    geometry::UnionBounds(m_bounds, box, m_bounds);
  }
  if (!(m_flags & RCFLAG_OUTPUT)) return 1;
  return device->TextOut(text, length, position, advances, nullptr, state);
}

// Decides whether the text must be drawn as outlines, and reports the matrix rotation for the
// font. The clip and warp tests come before the matrix is examined and leave rotation at 0; the
// later ones keep the rotation found.
bool CRenderContext::OutlinesForced(int16_t& rotation) {
  rotation = 0;
  if (m_clipCollection || m_clipper || m_transform.HasNonlinear()) return true;
  if (!(m_flags & RCFLAG_DEVICE_COORDS) &&
      !FollowsScaleAndRotation(m_transform.ObjectToDevice(), rotation))
    return true;
  const CLineStyle* style = LineStyle();
  if (style && style->Kind() == LINESTYLE_CUSTOM) return true;
  COutputDevice* device = m_device.Get();
  if (!device || device->SelectAttributes(InteriorFill(), LineFill(), 1) != 3) return true;
  return false;
}

// Measures the text by a dry run of DrawTextBlock with output off and bounds on. That run cannot
// come back here, because its own page test requires output on and gathering off.
bool CRenderContext::CrossesPrinterPage(const char* text, int32_t count, PointL position,
                                        const int32_t* advances) {
  const uint16_t flags = m_flags;
  const BoundsL bounds = m_bounds;
  m_flags = uint16_t((m_flags & ~RCFLAG_OUTPUT) | RCFLAG_GATHER_BOUNDS);
  DrawTextBlock(text, count, position, advances);
  BoundsL box = m_bounds;
  // The box is converted while the measured bounds are still in hand; the caller's flags and
  // bounds are put back right after.
  if (!(flags & RCFLAG_DEVICE_COORDS)) box = m_transform.WorldToDeviceRect(box);
  m_flags = flags;
  m_bounds = bounds;
  const DeviceCapsBlock& caps = m_device->m_caps;
  const BoundsL page = {0, 0, caps.horzRes, caps.vertRes};
  // Text crosses the page when it is neither wholly inside nor wholly outside. On a page 2400
  // wide, a box from 2300 to 2500 crosses and one from 2500 to 2600 does not.
  const bool inside = box.left >= page.left && box.top >= page.top && box.right <= page.right &&
                      box.bottom <= page.bottom;
  const bool outside = box.right < page.left || box.left > page.right || box.bottom < page.top ||
                       box.top > page.bottom;
  return !inside && !outside;
}

// Chooses between device text and outlines for the whole block, then draws it line by line. A
// negative count means zero-terminated text.
int16_t CRenderContext::DrawTextBlock(const char* text, int32_t count, PointL position,
                                      const int32_t* advances) {
  const bool gathering = (m_flags & RCFLAG_GATHER_BOUNDS) != 0;
  // Resetting comes before the early returns, so that empty text leaves empty bounds and not those
  // of an earlier call.
  if (gathering) ResetBounds();
  if (!m_device.Get() || !(m_flags & (RCFLAG_OUTPUT | RCFLAG_GATHER_BOUNDS)) || !text) return 1;
  if (count < 0) count = int32_t(std::strlen(text));
  if (count == 0) return 1;
  m_transform.UpdateMatrices();
  int16_t rotation = 0;
  bool outlines = OutlinesForced(rotation);
  FontRecord requested = m_font;
  SanitizeFontRecord(requested);
  if (!outlines) {
    if (RealizeTextFont(rotation, false) == TEXTMODE_NOTHING) return 1;
    // m_fontClass is read only after RealizeTextFont has run for this text.
    const bool deviceFace = m_fontClass == FOUNDCLASS_DEVICE;
    if (requested.charSet == SHIFTJIS_CHARSET && m_deviceType == DEVTYPE_POSTSCRIPT && !deviceFace)
      outlines = true;
    // The page test stands last because it runs through the whole text once; the cheap conditions
    // rule it out first.
    if (!outlines && Engine().settings.pclBorderTextAsCurves && m_deviceType == DEVTYPE_GDI &&
        m_device->m_caps.technology == DT_RASPRINTER && !deviceFace && (m_flags & RCFLAG_OUTPUT) &&
        !gathering && m_textMode == TEXTMODE_DEVICE &&
        CrossesPrinterPage(text, count, position, advances))
      outlines = true;
  }
  // Switching to outlines needs the font realised again for that use. Realising for device text
  // can also end in outline mode by itself, which the next line picks up.
  if (outlines && RealizeTextFont(rotation, true) == TEXTMODE_NOTHING) return 1;
  outlines = outlines || m_textMode == TEXTMODE_OUTLINES;
  const bool doubleByte = requested.charSet == SHIFTJIS_CHARSET;
  int32_t lineStep = 0;
  const PointL start = position;
  std::vector<int32_t> deviceAdvances;
  while (count > 0) {
    const TextLine line = ScanTextLine(text, count, doubleByte);
    if (line.length > 0) {
      if (outlines) {
        DrawOutlineTextLine(position, text, line.length, advances, nullptr, OUTLINE_BEZIERS);
      } else {
        PointL at = position;
        // The start of each line is mapped on its own, since position and line step are kept in
        // object units.
        if (!(m_flags & RCFLAG_DEVICE_COORDS)) m_transform.ObjectToDevicePoints(&at, 1);
        const int32_t* lineAdvances = nullptr;
        if (advances) {
          if (m_flags & RCFLAG_DEVICE_COORDS) {
            lineAdvances = advances;
          } else if (foundation::TryResize(deviceAdvances, size_t(line.length))) {
            // Running sums are mapped, so that rounding never accumulates.
            int64_t sum = 0;
            int32_t previous = 0;
            for (int32_t i = 0; i < line.length; ++i) {
              sum += advances[i];
              const int32_t mapped = WorldToDeviceLength(Saturate(sum), false);
              // Each entry is the difference of two mapped sums: if the sums 3, 6 and 9 map to 4,
              // 8 and 13, the entries are 4, 4 and 5, and the line ends exactly at 13.
              deviceAdvances[size_t(i)] = mapped - previous;
              previous = mapped;
            }
            lineAdvances = deviceAdvances.data();
          }
        }
        DrawDeviceTextLine(at, text, line.length, lineAdvances);
      }
    }
    if (line.step == 0) break;
    if (lineStep == 0) {
      // Asking for the metrics may change the realised font state, so these fields are saved and
      // restored; the remaining lines must use the font chosen above. It happens once, and only if
      // a second line follows.
      const FontRecord realized = m_realizedFont;
      const int16_t mode = m_textMode;
      const int16_t cls = m_fontClass;
      const FontRecord last = m_lastRequestedFont;
      const bool forOutlines = m_realizedForOutlines;
      const int16_t textRotation = m_textRotation;
      const FontMetrics m = GetFontMetricsFromRecord(true);
      m_realizedFont = realized;
      m_textMode = mode;
      m_fontClass = cls;
      m_lastRequestedFont = last;
      m_realizedForOutlines = forOutlines;
      m_textRotation = textRotation;
      // The minimum of 1 makes lines move down and lets 0 stand for a step not yet computed.
      lineStep = std::max<int32_t>(1, m.height + m.externalLeading);
    }
    // The bytes of the line break are skipped in text and advances alike, as advances has an entry
    // for them too.
    text += line.length + line.step;
    if (advances) advances += line.length + line.step;
    count -= line.length + line.step;
    position = {start.x, Saturate(int64_t{position.y} + lineStep)};
  }
  return 1;
}

// Appends the outlines of the text to out without drawing. Null text returns 0 and empty text 1. A
// line that fails makes the result 0, but the following lines are still added, so out may then
// hold part of the text.
int16_t CRenderContext::DrawTextRun(int16_t mode, const int32_t* advances, int32_t count,
                                    const char* text, PointL position, geometry::Path& out) {
  if (!text) return 0;
  if (count < 0) count = int32_t(std::strlen(text));
  if (count == 0) return 1;
  if (RealizeTextFont(m_textRotation, true) == TEXTMODE_NOTHING) return 1;
  FontRecord requested = m_font;
  SanitizeFontRecord(requested);
  const bool doubleByte = requested.charSet == SHIFTJIS_CHARSET;
  // The font is already realised for outlines here, and the step is worked out once before the
  // loop, even for a single line.
  const FontMetrics m = GetFontMetricsFromRecord(false);
  const int32_t lineStep = std::max<int32_t>(1, m.height + m.externalLeading);
  const PointL start = position;
  int16_t result = 1;
  while (count > 0) {
    const TextLine line = ScanTextLine(text, count, doubleByte);
    if (line.length > 0 && !DrawOutlineTextLine(position, text, line.length, advances, &out, mode))
      result = 0;
    if (line.step == 0) break;
    text += line.length + line.step;
    if (advances) advances += line.length + line.step;
    count -= line.length + line.step;
    position = {start.x, Saturate(int64_t{position.y} + lineStep)};
  }
  return result;
}

}  // namespace graphics
