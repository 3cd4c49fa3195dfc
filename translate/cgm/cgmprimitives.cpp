// The CGM import's escapes, graphical primitives, cell arrays, texts and font names.
#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "document/bitmapsymbol.h"
#include "document/compoundshape.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/metafilesymbol.h"
#include "document/pathshape.h"
#include "document/rectshape.h"
#include "document/textsymbol.h"
#include "foundation/alloc.h"
#include "geometry/fixedtrig.h"
#include "graphics/attrmakers.h"
#include "graphics/interiorfill.h"
#include "imaging/dibimage.h"
#include "imaging/imagedata.h"
#include "text/textblock.h"
#include "textengine/textstyle.h"
#include "translate/cgm/cgmimport.h"
#include "translate/import/importrecords.h"
#include "translate/import/shapeservices.h"
#include "translate/translatorlist.h"

namespace translate {

using geometry::BoundsL;
using geometry::PointL;

namespace {

constexpr double kPi = 3.14159265358979323846;
// The most cells of one cell array.
constexpr int64_t kMaxCells = 2048 * 2048;

// Non-finite input gives 0 and halves round away from zero. The clamp is symmetric, so the lowest
// 32-bit value never comes out and a result can be negated without overflow.
int32_t Round32(double v) {
  if (!std::isfinite(v)) return 0;
  return int32_t(std::clamp(std::llround(v), -2147483647LL, 2147483647LL));
}

// Reads x at the offset and y two bytes later. It checks no length itself, so callers test the
// element's size first.
PointL DataPoint(const CgmImportState& s, const CgmData& d, uint32_t at) {
  return MapCgmPoint(s, d.I16(at), d.I16(at + 2));
}

// Reports the skipped element itself when fewer than n bytes are there, so a caller only has to
// return on false.
bool Need(const CgmData& d, uint32_t n, uint16_t code, CgmImportContext& c) {
  if (d.Has(0, n)) return true;
  SkipCgmElement(code, "its data is too short", c);
  return false;
}

// The rectangle-like shape of two corners: nothing for equal corners, a line for corners that
// share an x or a y, else the bounds.
enum class Corners { kNone, kLine, kRect };
// The corners are compared after mapping and rounding, so two that differ in the data but round to
// the same page unit count as equal here.
Corners Classify(PointL a, PointL b) {
  if (a.x == b.x && a.y == b.y) return Corners::kNone;
  if (a.x == b.x || a.y == b.y) return Corners::kLine;
  return Corners::kRect;
}
// A mapping with a negative scale can swap left with right or top with bottom, so the corners may
// come in either order.
BoundsL Normalised(PointL a, PointL b) {
  return BoundsL{std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y)};
}

void AddLine(PointL a, PointL b, CgmImportContext& c) {
  if (a.x == b.x && a.y == b.y) return;
  AddCgmShape(foundation::TryNewShared<document::CLineShape>(a, b), false, c);
}

// Every rectangle goes out as filled, but one without width or height is passed on as a line and
// so takes line attributes outside a figure.
void AddRectangle(PointL a, PointL b, CgmImportContext& c) {
  switch (Classify(a, b)) {
    case Corners::kNone:
      return;
    case Corners::kLine:
      return AddLine(a, b, c);
    case Corners::kRect:
      AddCgmShape(foundation::TryNewShared<document::CRectShape>(Normalised(a, b)), true, c);
      return;
  }
}

// An ellipse of the bounds (full when kind is ARC_FULL); a line for flat bounds.
void AddEllipse(PointL a, PointL b, int16_t kind, PointL start, PointL end, bool filled,
                CgmImportContext& c) {
  switch (Classify(a, b)) {
    case Corners::kNone:
      return;
    case Corners::kLine:
      return AddLine(a, b, c);
    case Corners::kRect:
      break;
  }
  const BoundsL r = Normalised(a, b);
  // Start and end matter only for the partial kinds; callers that ask for the full ellipse pass
  // empty points.
  document::CShape* shape =
      kind == document::ARC_FULL
          ? foundation::TryNewShared<document::CEllipseShape>(r)
          : foundation::TryNewShared<document::CEllipseShape>(r, start, end, kind);
  AddCgmShape(shape, filled, c);
}

// An arc of the ellipse in the bounds from start to end, turning anticlockwise as the page
// shows it or clockwise; open (closeKind 0, not filled) or closed as a chord or pie (filled).
// The shape's open arc turns anticlockwise from its start (clockwise when reversed), and its
// chords and pies anticlockwise.
void AddArc(PointL lo, PointL hi, PointL start, PointL end, bool anticlockwise, int16_t closeKind,
            CgmImportContext& c) {
  // An open arc keeps its start and end in both directions, because the reversed kind carries the
  // direction.
  if (closeKind == 0)
    return AddEllipse(lo, hi, anticlockwise ? document::ARC_OPEN : document::ARC_OPEN_REVERSED,
                      start, end, false, c);
  // Closed kinds have no reversed form, so a clockwise one swaps its ends: clockwise from A to B
  // covers the same piece as anticlockwise from B to A.
  if (anticlockwise)
    AddEllipse(lo, hi, closeKind, start, end, true, c);
  else
    AddEllipse(lo, hi, closeKind, end, start, true, c);
}

// Whether the mapping shows the picture upright (not mirrored): VDC turns keep their sense.
bool Upright(const CgmImportState& s) {
  // The page's y grows downwards, so the upright case is a positive xScale with a negative yScale.
  // Scales 2 and -2 give true, 2 and 2 give false (one mirroring), and -2 and 2 give true again,
  // since two mirrorings make a half turn.
  return (s.xScale >= 0) == (s.yScale <= 0);
}

// Any close type other than 1 becomes a pie.
int16_t CloseKind(int16_t closeType) {
  return closeType == 1 ? document::ARC_CHORD : document::ARC_PIE;
}

void AddPath(const std::vector<PointL>& points, uint8_t kind, bool closed, CgmImportContext& c) {
  if (points.size() < 2) return;
  auto* path = foundation::TryNewShared<document::CPathShape>(kind, points.data(),
                                                              int32_t(points.size()), 0);
  if (!path) return;
  // The reference is held from here on, so it also covers the early return below.
  foundation::SharedRef<document::CShape> held(path);
  // The last node is found by the path's own count, not by the size of the vector it was made
  // from.
  const int32_t n = path->GetPointCount();
  if (n < 2) return;
  // The closing mark is the bit 0x80 on the last node, added to whatever kind bits the node
  // already has. The first point is not repeated at the end.
  if (closed) path->SetNodeKind(n - 1, uint8_t(path->GetNodeKind(n - 1) | 0x80));
  AddCgmShape(path, closed, c);
}

// When the memory cannot be reserved the result is empty. Callers therefore test the size of what
// they get back, not the count they asked for.
std::vector<PointL> Points(const CgmImportState& s, const CgmData& d, uint32_t at, uint32_t n) {
  std::vector<PointL> points;
  if (!foundation::TryReserve(points, n)) return points;
  for (uint32_t i = 0; i < n; ++i) points.push_back(DataPoint(s, d, at + 4 * i));
  return points;
}

// The coordinates become doubles before the subtraction, so far apart points do not overflow 32
// bits.
double Distance(PointL a, PointL b) {
  return std::hypot(double(a.x) - b.x, double(a.y) - b.y);
}

// Works wholly on mapped points: it finds the turning direction, rules out nearly straight arcs,
// then computes the circle through the points and passes its bounds to AddArc.
void Arc3Point(const CgmData& d, bool close, CgmImportContext& c) {
  const CgmImportState& s = *c.state;
  if (!Need(d, close ? 14 : 12, close ? CGMCODE_ARC_3POINT_CLOSE : CGMCODE_ARC_3POINT, c)) return;
  const PointL p1 = DataPoint(s, d, 0), p2 = DataPoint(s, d, 4), p3 = DataPoint(s, d, 8);
  const int16_t closeType = close ? d.I16(12) : 0;
  const double lhs = (double(p3.x) - p1.x) * (double(p2.y) - p1.y);
  const double rhs = (double(p3.y) - p1.y) * (double(p2.x) - p1.x);
  // The sign of the cross product tells on which side of the chord p2 lies. With y growing
  // downwards, (0,0), (100,-100), (200,0) gives lhs -20000 and rhs 0, so the arc over the top from
  // left to right is clockwise.
  const bool anticlockwise = lhs > rhs;
  const double a = Distance(p1, p2), b = Distance(p2, p3), e = Distance(p1, p3);
  const double largest = std::max({a, b, e});
  // The left side is how much longer the two short sides together are than the longest. If that is
  // under 0.2 percent of the longest plus half a unit, the arc is drawn as its chord. Sides 500,
  // 501 and 1000 leave 1 against a limit of 2.5, so they give a line; this also keeps huge radii
  // out of the steps below.
  if (a + b + e - 2 * largest < (2 * largest + 500) / 1000) return AddLine(p1, p3, c);
  // The circle through the three points.
  const double ax = p1.x, ay = p1.y, bx = p2.x, by = p2.y, cx = p3.x, cy = p3.y;
  // This is four times the signed area of the triangle, so it is zero just when the points are on
  // one line, and the divisions below need it nonzero.
  const double den = 2 * (ax * (by - cy) + bx * (cy - ay) + cx * (ay - by));
  if (den == 0) return AddLine(p1, p3, c);
  // The centre is the point equally far from all three. For (0,0), (100,-100), (200,0) den is
  // 40000, ux is 4000000 / 40000 = 100 and uy is 0, which gives the radius 100.
  const double ux = ((ax * ax + ay * ay) * (by - cy) + (bx * bx + by * by) * (cy - ay) +
                     (cx * cx + cy * cy) * (ay - by)) /
                    den;
  const double uy = ((ax * ax + ay * ay) * (cx - bx) + (bx * bx + by * by) * (ax - cx) +
                     (cx * cx + cy * cy) * (bx - ax)) /
                    den;
  const double r = std::hypot(ax - ux, ay - uy);
  const PointL lo{Round32(ux - r), Round32(uy - r)}, hi{Round32(ux + r), Round32(uy + r)};
  // The direction was taken from mapped points, so a mirrored picture is already accounted for and
  // Upright is not asked.
  AddArc(lo, hi, p1, p3, anticlockwise, close ? CloseKind(closeType) : 0, c);
}

// The data holds the centre at 0, a start vector at 4, an end vector at 8, the radius at 12 and,
// for the closed form, the close type at 14.
void ArcCentre(const CgmData& d, bool close, CgmImportContext& c) {
  const CgmImportState& s = *c.state;
  if (!Need(d, close ? 16 : 14, close ? CGMCODE_ARC_CENTRE_CLOSE : CGMCODE_ARC_CENTRE, c)) return;
  const double cx = d.I16(0), cy = d.I16(2), r = d.I16(12);
  // Only the direction of a vector counts, not its length: with radius 10 the vector (3,4) gives
  // the point 6 and 8 away from the centre. The point is worked out before the mapping, so unequal
  // scales move it together with the bounds.
  auto onCircle = [&](uint32_t at) {
    const double a = std::atan2(double(d.I16(at + 2)), double(d.I16(at)));
    return MapCgmPoint(s, cx + r * std::cos(a), cy + r * std::sin(a));
  };
  const PointL start = onCircle(4), end = onCircle(8);
  // Under a negative scale lo and hi can change places on an axis; AddEllipse puts them in order.
  const PointL lo = MapCgmPoint(s, cx - r, cy - r), hi = MapCgmPoint(s, cx + r, cy + r);
  // A VDC arc turns anticlockwise from its start.
  AddArc(lo, hi, start, end, Upright(s), close ? CloseKind(d.I16(14)) : 0, c);
}

// The bounds of the ellipse of centre and conjugate diameter ends (mapped).
void EllipseBounds(PointL centre, PointL cd1, PointL cd2, PointL& lo, PointL& hi) {
  double rx, ry;
  if (cd1.x == centre.x) {
    ry = Distance(centre, cd1);
    rx = Distance(centre, cd2);
  } else {
    rx = Distance(centre, cd1);
    ry = Distance(centre, cd2);
  }
  lo = {Round32(centre.x - rx), Round32(centre.y - ry)};
  hi = {Round32(centre.x + rx), Round32(centre.y + ry)};
}

int32_t WholeDegrees(PointL from, PointL to) {
  const double a = std::atan2(double(to.y) - from.y, double(to.x) - from.x) * 180 / kPi;
  int32_t deg = int32_t(std::floor(a + 0.5));
  return ((deg % 360) + 360) % 360;
}

void EllipticalArc(const CgmData& d, bool close, CgmImportContext& c) {
  const CgmImportState& s = *c.state;
  if (!Need(d, close ? 22 : 20, close ? CGMCODE_ELLIPTICAL_ARC_CLOSE : CGMCODE_ELLIPTICAL_ARC, c))
    return;
  const PointL centre = DataPoint(s, d, 0), cd1 = DataPoint(s, d, 4), cd2 = DataPoint(s, d, 8);
  PointL lo, hi;
  EllipseBounds(centre, cd1, cd2, lo, hi);
  // The start and end vectors are relative to the centre, so they are added to it before mapping.
  // A bare vector cannot go through MapCgmPoint, which shifts by the extent when a scale is
  // negative.
  const double vx = d.I16(0), vy = d.I16(2);
  const PointL start = MapCgmPoint(s, vx + d.I16(12), vy + d.I16(14));
  const PointL end = MapCgmPoint(s, vx + d.I16(16), vy + d.I16(18));
  // The turn from the first diameter's end to the second's, kept in 0 to 359. Ends at 270 and 0
  // degrees give -270, so 90 and a clockwise arc; ends at 0 and 270 give 270 and an anticlockwise
  // one.
  const int32_t turn = ((WholeDegrees(centre, cd2) - WholeDegrees(centre, cd1)) % 360 + 360) % 360;
  // Angles on the page grow clockwise: below 180 the arc turns clockwise, from the first
  // diameter's end towards the second's.
  const bool first = turn < 180;
  AddArc(lo, hi, start, end, !first, close ? CloseKind(d.I16(20)) : 0, c);
}

// The text of escapes -48 and -50: a length at 4, the characters after it.
bool EscapeText(const CgmData& d, std::string& text) {
  if (!d.Has(4, 2)) return false;
  const uint16_t n = uint16_t(d.I16(4));
  if (!d.Has(6, n)) return false;
  text.assign(reinterpret_cast<const char*>(d.bytes + 6),
              strnlen(reinterpret_cast<const char*>(d.bytes + 6), n));
  return true;
}

void NameLayer(const std::string& name, CgmImportContext& c) {
  if (!c.page) return;
  // Both values zero means that a name has been given before. Until then the name falls through to
  // the current layer below.
  if (c.layerValues[0] == 0 && c.layerValues[1] == 0) {
    if (document::CLayer* found = FindLayerByName(*c.page, name.c_str())) {
      c.layer = found;
      return;
    }
    auto layer = foundation::TryNew<CSymbolCollector>();
    if (!layer) return;
    // The pointer is taken before the move because the page owns the layer afterwards. If
    // appending fails, c.layer stays at the previous layer and later symbols still have a place.
    document::CLayer* made = layer.get();
    if (!c.page->AppendLayer(std::move(layer))) return;
    c.layer = made;
  }
  if (c.layer) (void)c.layer->Props().SetPropertyText(name.c_str(), document::PROP_NAME);
  // The first name is the first layer's; every later one finds its layer or makes one.
  c.layerValues[0] = 0;
  c.layerValues[1] = 0;
}

// Bit 0 of the flag byte announces the first end and bit 1 the second. Each end has a fixed place
// of six bytes, at 4 and at 10, whether or not the other is announced; the caller has checked for
// all 16 bytes.
void LineEnds(const CgmData& d, CgmLineEnd ends[2]) {
  const uint8_t flag = d.bytes[2];
  for (int e = 0; e < 2; ++e) {
    if (!(flag & (1 << e))) continue;
    const uint32_t at = 4 + 6 * uint32_t(e);
    const CgmLineEnd next{d.I16(at), {d.I16(at + 2), d.I16(at + 4)}};
    if (next.style != ends[e].style || next.values[0] != ends[e].values[0] ||
        next.values[1] != ends[e].values[1])
      ends[e] = next;
  }
}

std::string Upper(std::string s) {
  // The cast matters for characters above 127: as negative values they would be outside what
  // toupper accepts.
  for (char& ch : s) ch = char(std::toupper(static_cast<unsigned char>(ch)));
  return s;
}

// The kind picks which field of CgmFontEntry takes the value, so the same number means different
// things under different kinds.
struct FontKeyword {
  const char* word;
  int16_t kind;  // 0 class, 1 weight, 2 width, 3 posture
  int16_t value;
};
// The words are tried in this order and each one found is cut out of the name. Only the character
// before a word is checked, so DEMI has to stand after DEMI-BOLD, or it would leave -BOLD behind
// in the face.
const FontKeyword kFontKeywords[] = {
    {"MODERN:", 0, 1},
    {"INSCRIPT:", 0, 2},
    {"BLACK:", 0, 3},
    {"ROMAN:", 0, 4},
    {"SWISS:", 0, 5},
    {"SCRIPT:", 0, 6},
    {"ORNAMENTAL:", 0, 7},
    {"SYMBOL:", 0, 0},
    {"HERSHEY:", 0, 9},
    {"MONOSPACE:", 0, 1},
    {"SANSERIF:", 0, 5},
    {"SANS:", 0, 5},
    {"SERIF:", 0, 4},
    {"DECORATIVE:", 0, 7},
    {"DECOR:", 0, 7},
    {"ORNAM:", 0, 7},
    {"ULTRA-LIGHT", 1, 1},
    {"EXTRA-LIGHT", 1, 2},
    {"SEMI-LIGHT", 1, 4},
    {"LIGHT", 1, 3},
    {"MEDIUM", 1, 5},
    {"SEMI-BOLD", 1, 6},
    {"EXTRA-BOLD", 1, 8},
    {"ULTRA-BOLD", 1, 9},
    {"BOLD", 1, 7},
    {"ULTRALIGHT", 1, 1},
    {"EXTRALIGHT", 1, 2},
    {"SEMILIGHT", 1, 4},
    {"SEMIBOLD", 1, 6},
    {"EXTRABOLD", 1, 8},
    {"ULTRABOLD", 1, 9},
    {"THIN", 1, 1},
    {"DEMI-BOLD", 1, 6},
    {"DEMIBOLD", 1, 6},
    {"DEMI", 1, 6},
    {"HEAVY", 1, 8},
    {"BLACK", 1, 8},
    {"ULTRA-CONDENSED", 2, 1},
    {"EXTRA-CONDENSED", 2, 2},
    {"CONDENSED", 2, 3},
    {"SEMI-CONDENSED", 2, 4},
    {"MEDIUM-EXPANSION", 2, 5},
    {"SEMI-EXPANDED", 2, 6},
    {"EXPANDED", 2, 7},
    {"EXTRA-EXPANDED", 2, 8},
    {"ULTRA-EXPANDED", 2, 9},
    {"ULTRACONDENSED", 2, 1},
    {"EXTRACONDENSED", 2, 2},
    {"SEMICONDENSED", 2, 4},
    {"MEDIUMEXPANSION", 2, 5},
    {"SEMIEXPANDED", 2, 6},
    {"EXTRAEXPANDED", 2, 8},
    {"ULTRAEXPANDED", 2, 9},
    {"UPRIGHT", 3, 1},
    {"ITALIC", 3, 2},
    {"OBLIQUE", 3, 2},
};
// Adding or removing a keyword means changing this count too.
static_assert(sizeof kFontKeywords / sizeof kFontKeywords[0] == 56);

// Strips spaces only, not tabs; a string of nothing but spaces becomes empty.
std::string Trimmed(const std::string& s) {
  size_t a = 0, b = s.size();
  while (a < b && s[a] == ' ') ++a;
  while (b > a && s[b - 1] == ' ') --b;
  return s.substr(a, b - a);
}

// The face of an entry as a font takes it: without the brackets the export writes round it.
std::string FontFace(const std::string& face) {
  if (face.size() >= 2 && face.front() == '[' && face.back() == ']')
    return face.substr(1, face.size() - 2);
  return face;
}

}  // namespace

// Takes the keywords out of the name one by one, and what is left is the face. "SWISS:Arial BOLD
// ITALIC" gives class 5, weight 7, posture 2 and the face "Arial", its spelling kept because only
// the search uses capitals.
CgmFontEntry MapCgmFontName(const std::string& name) {
  CgmFontEntry e;
  std::string rest = name;
  for (const FontKeyword& k : kFontKeywords) {
    // A keyword counts where no letter, digit or hyphen comes before it: CONDENSED is not
    // cut out of SEMI-CONDENSED, nor BOLD out of DEMIBOLD.
    const std::string upper = Upper(rest);
    // Upper changes no lengths, so a position found in the capitals is also the position to erase
    // in rest. The capitals are made anew for each keyword because rest may have shrunk.
    size_t at = upper.find(k.word);
    while (at != std::string::npos && at > 0 &&
           (std::isalnum(static_cast<unsigned char>(upper[at - 1])) || upper[at - 1] == '-'))
      at = upper.find(k.word, at + 1);
    if (at == std::string::npos) continue;
    rest.erase(at, std::strlen(k.word));
    switch (k.kind) {
      case 0:
        e.fontClass = k.value;
        // A symbol font drops weight, width and posture. The class words stand before the others
        // in the table, so a weight word in the same name is still applied afterwards.
        if (k.value == 0) {
          e.weight = e.width = e.posture = 0;
          e.face.clear();
        }
        break;
      case 1:
        e.weight = k.value;
        break;
      case 2:
        e.width = k.value;
        break;
      default:
        e.posture = k.value;
        break;
    }
  }
  std::string face = Trimmed(rest);
  // This is the bare word without a colon; with the colon it was already cut out as a class.
  if (Upper(face) == "MODERN") face = "Arial";
  e.face = face;
  // A name that was nothing but HERSHEY: still needs a face.
  if (e.fontClass == 9 && e.face.empty()) e.face = "SIMPLEX_ROMAN";
  return e;
}

// With a negative scale the axis is mirrored within the extent, so results stay positive inside
// it. For yScale -2 and an extent of 1000, y 0 maps to 2000 and y 1000 to 0.
PointL MapCgmPoint(const CgmImportState& s, double x, double y) {
  double mx = s.xScale * x, my = s.yScale * y;
  if (s.xScale < 0) mx -= s.xScale * s.vdcExtent[2];
  if (s.yScale < 0) my -= s.yScale * s.vdcExtent[3];
  return PointL{Round32(mx), Round32(my)};
}

nativefile::CgmAttributes CgmAttributesOf(const CgmImportState& s) {
  nativefile::CgmAttributes a;
  // Sizes such as line widths must not turn negative in a mirrored picture, so the scales lose
  // their sign here.
  a.xScale = std::abs(s.xScale);
  a.yScale = std::abs(s.yScale);
  a.lineType = s.lineType;
  a.lineWidth = s.lineWidth;
  a.lineColor = s.lineColour;
  // The cap comes from the first line end alone, and style 0 counts as 1.
  a.lineCap = s.lineEnds[0].style ? s.lineEnds[0].style : 1;
  a.edgeType = s.edgeType;
  a.edgeWidth = s.edgeWidth;
  a.edgeColor = s.edgeColour;
  a.edgeVisibility = s.edgeVisibility;
  a.interiorStyle = s.interiorStyle;
  a.fillColor = s.fillColour;
  a.hatchIndex = s.hatchIndex;
  a.patternIndex = s.patternIndex;
  a.auxiliaryColor = s.auxiliaryColour;
  a.colors.resize(256);
  // Each colour is packed with red in the lowest byte: 255, 128, 0 becomes 0x0080FF. Without a
  // table in use all 256 entries are 0.
  for (size_t i = 0; i < 256; ++i) {
    const uint8_t* e = s.inUse ? s.inUse + 3 * i : nullptr;
    a.colors[i] = e ? uint32_t(e[0]) | uint32_t(e[1]) << 8 | uint32_t(e[2]) << 16 : 0;
  }
  return a;
}

void AddCgmSymbol(document::CSymbol* symbol, CgmImportContext& c) {
  if (!symbol) return;
  foundation::SharedRef<document::CSymbol> held(symbol);
  bool placed = false;
  // An open group takes precedence over the layer, and within it the picture over the region.
  // While the stack is not empty nothing falls back to the layer, so an entry with neither drops
  // the symbol.
  if (!c.stack.empty()) {
    CgmGroupEntry& top = c.stack.back();
    if (top.picture) {
      placed = static_cast<document::CMetafileSymbol*>(top.picture.Mutable())->AppendChild(symbol);
    } else if (top.region) {
      placed = top.region->InsertSharedInList(nullptr, symbol) != nullptr;
    }
  } else if (c.layer) {
    placed = c.layer->Symbols().InsertSharedInList(nullptr, symbol) != nullptr;
  }
  // The name is set only on a symbol that found a place.
  if (!placed) return;
  if (!c.elementName.empty())
    (void)symbol->Props().SetPropertyText(c.elementName.c_str(), document::PROP_NAME);
}

// Wraps the shape in a symbol, gives it the attributes in force at this moment and places it
// through AddCgmSymbol. A null shape is accepted, so callers can pass on a failed allocation
// unchecked.
void AddCgmShape(document::CShape* shape, bool filled, CgmImportContext& c) {
  if (!shape) return;
  foundation::SharedRef<document::CShape> heldShape(shape);
  auto* symbol = foundation::TryNewShared<document::CGroupSymbol>(shape);
  if (!symbol) return;
  foundation::SharedRef<document::CSymbol> held(symbol);
  const bool inFigure = !c.stack.empty() && c.stack.back().compound;
  // A filled shape is complete in itself, so what the region has gathered so far is flushed to the
  // compound first. This has to come before AddCgmSymbol puts the new shape into that same region.
  if (inFigure && filled) {
    CgmGroupEntry& top = c.stack.back();
    auto* compound = static_cast<document::CCompoundShape*>(top.compound.Mutable());
    if (compound && top.region) FlushFigureRegion(*compound, *top.region, 0);
  }
  const nativefile::CgmAttributes a = CgmAttributesOf(*c.state);
  // Within a figure even open lines and arcs take the fill attributes, as they are pieces of its
  // outline.
  if (filled || inFigure)
    nativefile::SetCgmFillAttributes(a, *symbol);
  else
    nativefile::SetCgmLineAttributes(a, *symbol);
  AddCgmSymbol(symbol, c);
}

void ConvertCgmEscape(const CgmData& d, uint8_t*, CgmImportContext& c) {
  CgmImportState& s = *c.state;
  const int16_t id = d.I16(0);
  if (id > 0 || id < -52) return;
  // Each escape states its own minimum size, and one that falls short leaves its settings as they
  // were.
  auto need = [&](uint32_t n) {
    if (d.Has(0, n)) return true;
    SkipCgmElement(CGMCODE_ESCAPE, "the escape's data is too short", c);
    return false;
  };
  switch (id) {
    case -1:
      if (!need(6)) return;
      if (d.I16(2) >= 0 && d.I16(2) <= 8) s.underlineMode = d.I16(2);
      // Going through unsigned keeps the index in 0 to 255: -1 is 65535 and gives 255, where a
      // signed remainder would stay -1. The colour is taken even when the mode before it was out
      // of range.
      s.underlineColour = int16_t(uint16_t(d.I16(4)) % 256);
      break;
    case -2:
      if (need(4) && d.I16(2) >= 0 && d.I16(2) <= 2) s.textMode2 = d.I16(2);
      break;
    case -3:
      if (!need(10)) return;
      s.textMode3[0] = d.I16(2) ? 1 : 0;
      s.textMode3[1] = int16_t(uint16_t(d.I16(4)) % 256);
      s.textMode3[2] = d.I16(6);
      s.textMode3[3] = d.I16(8);
      break;
    case -6: {
      // Four zero bytes for the filter to read.
      if (s.reply) {
        // Writes no more than the reply buffer has room for: with 2 bytes left only 2 zeros go
        // out. Both counters move by the number written, not by 4.
        const uint16_t room = uint16_t(s.replySize - s.replyWrite);
        const uint16_t k = std::min<uint16_t>(room, 4);
        std::memset(s.reply + s.replyWrite, 0, k);
        s.replyWrite = uint16_t(s.replyWrite + k);
        s.replyPending = uint16_t(s.replyPending + k);
      }
      break;
    }
    case -10:
      if (!need(8)) return;
      s.escape10[0] = d.I16(2);
      s.escape10[1] = d.I16(4);
      s.escape10[2] = int16_t(uint16_t(d.I16(6)) % 256);
      break;
    case -11:
      if (!need(6)) return;
      s.escape11[0] = d.I16(2);
      s.escape11[1] = d.I16(4);
      break;
    case -17:
      // One style goes to both ends of lines and edges, and their other values are reset to 0.
      if (need(4) && d.I16(2) >= 0 && d.I16(2) <= 4)
        for (CgmLineEnd* e : {&s.lineEnds[0], &s.lineEnds[1], &s.edgeEnds[0], &s.edgeEnds[1]})
          *e = CgmLineEnd{d.I16(2), {0, 0}};
      break;
    case -18:
      if (need(4) && d.I16(2) >= 0 && d.I16(2) <= 2) s.lineMode = d.I16(2);
      break;
    case -19:
      if (need(4) && d.I16(2) >= 0 && d.I16(2) <= 2) s.edgeMode = d.I16(2);
      break;
    case -26: {
      if (!need(12)) return;
      const int16_t v[5] = {d.I16(2), d.I16(4), d.I16(6), d.I16(8), d.I16(10)};
      // All five values are taken together or not at all, so the stored set never mixes old and
      // new ones.
      if ((v[0] == 0 || v[0] == 1) && (v[1] == 0 || v[1] == 1) && !v[2] && !v[3] && !v[4])
        std::memcpy(s.escape26, v, sizeof v);
      break;
    }
    case -33: {
      if (!need(4) || !s.inUse) return;
      const int32_t start = d.I16(2);
      if (start < 0 || start > 254) return;
      // The size test above keeps this subtraction from wrapping. One or two bytes after the last
      // full colour are ignored.
      const uint32_t n = (d.size - 4) / 3;
      // The colours stop at the table's end: ten of them from index 250 copy only six, and
      // highestValid becomes 255.
      const uint32_t copy = std::min<uint32_t>(n, uint32_t(256 - start));
      std::memcpy(s.declared + 3 * start, d.bytes + 4, 3 * copy);
      std::memcpy(s.inUse + 3 * start, d.bytes + 4, 3 * copy);
      // The index is set to the last colour written, even when it was higher before.
      if (copy) s.highestValid = int16_t(start + int32_t(copy) - 1);
      break;
    }
    case -36:
    case -41:
      if (!need(16)) return;
      LineEnds(d, id == -36 ? s.lineEnds : s.edgeEnds);
      break;
    case -48: {
      std::string text;
      if (!EscapeText(d, text))
        return SkipCgmElement(CGMCODE_ESCAPE, "a name runs past the data", c);
      // The name stays in force for every symbol placed from now on, until escape -49 clears it or
      // another name replaces it.
      c.elementName = text;
      break;
    }
    case -49:
      c.elementName.clear();
      break;
    case -50: {
      std::string text;
      if (!EscapeText(d, text))
        return SkipCgmElement(CGMCODE_ESCAPE, "a name runs past the data", c);
      NameLayer(text, c);
      break;
    }
    case -52:
      // Only the flag bit of value 2 changes: it is set for 1, cleared for any other value, and
      // the rest of the word is kept.
      if (!need(6) || !c.layer) return;
      c.layer->Props().SetFlagWord(uint16_t(d.I16(4) == 1 ? c.layer->Props().FlagWord() | 2
                                                          : c.layer->Props().FlagWord() & ~2));
      break;
    default:
      break;
  }
}

void ConvertCgmGdp(const CgmData& d, CgmImportContext& c) {
  const CgmImportState& s = *c.state;
  if (!Need(d, 4, CGMCODE_GDP, c)) return;
  const int16_t id = d.I16(0);
  const int16_t count = d.I16(2);
  // The count is at most 32767, so the multiplication cannot overflow.
  if (count < 0 || !d.Has(4, uint32_t(count) * 4))
    return SkipCgmElement(CGMCODE_GDP, "its points run past the data", c);
  const bool inFigure = !c.stack.empty() && c.stack.back().compound;
  switch (id) {
    case -1:
    case -2: {
      std::vector<PointL> points = Points(s, d, 4, uint32_t(count));
      if (points.size() < 4) return;
      // A Bezier path needs one start point and three more for each piece. Points beyond the last
      // full piece are dropped: nine points give 1 + 8 / 3 * 3 = 7.
      points.resize(1 + (points.size() - 1) / 3 * 3);
      AddPath(points, document::PATHKIND_BEZIER, false, c);
      break;
    }
    case -3: {
      std::vector<PointL> points = Points(s, d, 4, uint32_t(count));
      if (points.size() < 2) return;
      auto* path = foundation::TryNewShared<document::CPathShape>(
          document::PATHKIND_SPLINE, points.data(), int32_t(points.size()), 0);
      if (!path) return;
      foundation::SharedRef<document::CShape> held(path);
      const int32_t n = path->GetPointCount();
      if (n < 2) return;
      // The two end nodes get kind 0, which is why the path is built here and not through AddPath.
      path->SetNodeKind(0, 0);
      path->SetNodeKind(n - 1, 0);
      AddCgmShape(path, false, c);
      break;
    }
    case -4:
      if (count >= 2) AddRectangle(DataPoint(s, d, 4), DataPoint(s, d, 8), c);
      break;
    case -5:
      // Inside a figure the announcement is ignored.
      if (!inFigure) c.alternateAnnounced = 1;
      break;
    case -6:
      if (!inFigure) c.alternateAnnounced = 0;
      break;
    default:
      break;
  }
}

// Turns the cells into a 24-bit image with its rows stored bottom-up, whatever their depth, and
// places it in the bounds of the points p and q.
void ImportCgmCellArray(const CgmData& d, CgmImportContext& c) {
  const CgmImportState& s = *c.state;
  if (!Need(d, 20, CGMCODE_CELL_ARRAY, c)) return;
  const PointL p = DataPoint(s, d, 0), q = DataPoint(s, d, 4);
  const int32_t nx = d.I16(12), ny = d.I16(14);
  const int16_t precision = d.I16(16);
  // The product is taken in 64 bits. Its limit also keeps the byte counts below within 32 bits.
  if (nx <= 0 || ny <= 0 || int64_t(nx) * ny > kMaxCells)
    return SkipCgmElement(CGMCODE_CELL_ARRAY, "no cells or too many", c);
  // The absolute value is taken in 32 bits because that of -32768 does not fit in 16.
  const int16_t bits = int16_t(std::abs(int32_t{precision}));
  const int16_t cellBits = bits == 0 ? 1 : bits;
  // Other depths are dropped without a report.
  if (cellBits != 1 && cellBits != 4 && cellBits != 8 && cellBits != 24) return;
  // Each row is filled up to a whole byte: 9 cells of 4 bits are 36 bits and take 5 bytes.
  const uint32_t rowBytes = uint32_t((int64_t(nx) * cellBits + 7) / 8);
  const uint8_t* cells = nullptr;
  if (precision >= 0) {
    if (!d.Has(20, rowBytes * uint32_t(ny)))
      return SkipCgmElement(CGMCODE_CELL_ARRAY, "its cells run past the data", c);
    cells = d.bytes + 20;
  } else {
    // Cells held by the filter: only from a filter in this process, of whole bytes, and of
    // exactly the size the counts give.
    if (!c.producerInProcess || (cellBits != 8 && cellBits != 24) || !d.Has(20, 12))
      return SkipCgmElement(CGMCODE_CELL_ARRAY, "cells by reference are refused", c);
    const uint32_t size = uint32_t(d.I32(28));
    // These cells have no row padding, so the size must match exactly: 100 by 50 cells of 24 bits
    // need 15000 bytes.
    if (uint64_t(size) != uint64_t(nx) * uint64_t(ny) * uint64_t(cellBits / 8))
      return SkipCgmElement(CGMCODE_CELL_ARRAY, "the cells' size does not fit", c);
    // The pointer is copied bytewise because the data gives no alignment for it.
    std::memcpy(&cells, d.bytes + 20, sizeof cells);
    if (!cells) return;
  }
  const uint8_t* table = c.alternateLoaded ? s.alternate : s.inUse;
  if (!table) return;
  auto dib = foundation::TryNew<imaging::DibImage>();
  if (!dib || !imaging::InitDibImage(nx, ny, 24, nullptr, nullptr, 0, 0, 0, 0, 0, 0, *dib)) return;
  // The first row lies at p's side. If p is below q on the page, the rows run upwards.
  const bool topDown = p.y <= q.y;
  const int64_t stride = dib->Stride();
  // The loops below write whole rows without further tests, so the buffer's size is settled here.
  if (stride <= 0 || dib->bits.size() < size_t(stride) * size_t(ny)) return;
  // The table's colours as the rows store them: blue, green, red.
  uint8_t bgr[256][3];
  for (int i = 0; i < 256; ++i) {
    bgr[i][0] = table[3 * i + 2];
    bgr[i][1] = table[3 * i + 1];
    bgr[i][2] = table[3 * i];
  }
  for (int32_t row = 0; row < ny; ++row) {
    const uint8_t* r = cells + size_t(rowBytes) * size_t(row);
    // y counts from the top of the page, and the storage order is turned round once more below.
    // With three rows and p on top, row 0 has y 0 and is stored as the last row.
    const int32_t y = topDown ? row : ny - 1 - row;
    // Rows bottom-up.
    uint8_t* px = dib->bits.data() + size_t(stride) * size_t(ny - 1 - y);
    switch (cellBits) {
      case 24:
        for (int32_t x = 0; x < nx; ++x, px += 3, r += 3) {
          px[0] = r[2];
          px[1] = r[1];
          px[2] = r[0];
        }
        break;
      case 8:
        for (int32_t x = 0; x < nx; ++x, px += 3) std::memcpy(px, bgr[r[x]], 3);
        break;
      case 4:
        // Two cells share a byte, the left one in the high half: x 0 shifts by 4 and x 1 by 0.
        for (int32_t x = 0; x < nx; ++x, px += 3)
          std::memcpy(px, bgr[(r[x / 2] >> (x % 2 ? 0 : 4)) & 0x0F], 3);
        break;
      default:
        // The leftmost cell is the highest bit, so x 0 shifts by 7 and x 7 by 0, and only the
        // first two table colours are used.
        for (int32_t x = 0; x < nx; ++x, px += 3)
          std::memcpy(px, bgr[(r[x / 8] >> (7 - x % 8)) & 1], 3);
        break;
    }
  }
  auto* data =
      foundation::TryNewShared<imaging::CImageData>(graphics::MakeImageRef(std::move(dib)));
  if (!data) return;
  foundation::SharedRef<imaging::CImageData> heldData(data);
  auto* symbol = foundation::TryNewShared<document::CBitmapSymbol>(
      data, BoundsL{0, 0, nx, ny}, Normalised(p, q), document::kRopSourceCopy);
  AddCgmSymbol(symbol, c);
}

double CgmCapHeightAdjust() {
  char text[32] = "";
  GetPrivateProfileString("translation", "ImCapHeightAdj", "1.269", text, sizeof text, "ONX.INI");
  char* end = nullptr;
  const double v = std::strtod(text, &end);
  // Falls back to 1.269 when no number can be read or when it is zero, negative or not finite, so
  // the text height keeps its sign.
  return end != text && std::isfinite(v) && v > 0 ? v : 1.269;
}

graphics::FontRecord CgmTextFont(const CgmImportState& s) {
  // An index outside 0 to 31 takes the first font.
  const CgmFontEntry& f =
      s.fontIndex >= 0 && s.fontIndex < 32 ? s.fonts[size_t(s.fontIndex)] : s.fonts[0];
  // Height 100 at a scale of 2 with the default factor gives 253.8, rounded to 254.
  const double height = std::abs(s.xScale) * s.characterHeight * CgmCapHeightAdjust();
  graphics::FontRecord font;
  NewFontRecord(PointL{0, Round32(height)}, int16_t(f.weight * 100), 0, f.posture == 2,
                s.underlineMode == 2, s.underlineMode == 4, FontFace(f.face).c_str(), 0, 0, font);
  return font;
}

void ImportCgmText(const CgmData& d, bool restricted, CgmImportContext& c) {
  const CgmImportState& s = *c.state;
  const uint16_t code = restricted ? CGMCODE_RESTRICTED_TEXT : CGMCODE_TEXT;
  // Restricted text has four more bytes in front of its point, so all its later offsets move by 4.
  const uint32_t at = restricted ? 4 : 0;
  if (!Need(d, at + 8, code, c)) return;
  const uint16_t n = uint16_t(d.I16(at + 6));
  if (!d.Has(at + 8, n)) return SkipCgmElement(code, "its text runs past the data", c);
  if (n == 0) return;
  const std::string str(reinterpret_cast<const char*>(d.bytes + at + 8),
                        strnlen(reinterpret_cast<const char*>(d.bytes + at + 8), n));
  if (str.empty()) return;
  const PointL anchor = DataPoint(s, d, at);
  const graphics::FontRecord font = CgmTextFont(s);
  // The second value goes into the high byte, so h is 2 or 3 only when it adds nothing there.
  // Every other combination gets justification 5.
  const int16_t h = int16_t(s.alignment[0] | s.alignment[1] << 8);
  const int16_t alignment = h == 2 ? 0 : h == 3 ? 4 : 5;
  // Without a colour table the text is black.
  const uint8_t* rgb = s.inUse ? s.inUse + 3 * (uint16_t(s.textColour) % 256) : nullptr;
  std::unique_ptr<graphics::CSolidFill> paint = graphics::NewSolidFill(
      rgb ? graphics::MakeRgbColor(rgb[0], rgb[1], rgb[2]) : graphics::MakeRgbColor(0, 0, 0));
  if (!paint) return;
  // A spacing between the characters goes into the text's style.
  std::unique_ptr<textengine::TextStyleRecord> style;
  // Without extra spacing the style stays null. The distance is scaled like the text height,
  // without the mirroring's sign.
  if (s.spacing != 0) {
    style = foundation::TryNew<textengine::TextStyleRecord>();
    if (!style) return;
    style->tracking = Round32(std::abs(s.xScale) * s.spacing);
  }
  auto* block = foundation::TryNewShared<text::CTextBlock>(str.c_str(), &font, paint.get(), nullptr,
                                                           nullptr, nullptr, style.get(), nullptr);
  if (!block) return;
  foundation::SharedRef<document::CTextBlock> heldBlock(block);
  text::SetTextJustification(*block, alignment);
  auto* symbol = foundation::TryNewShared<document::CTextSymbol>(block);
  if (!symbol) return;
  foundation::SharedRef<document::CSymbol> held(symbol);
  // The letters are filled in the text colour, without outline.
  symbol->SetAttr3(paint.get(), 0);
  if (auto none = graphics::NewNoLine()) symbol->SetAttr1(none.get(), 0);
  // The baseline's direction is turned into one seen on the page, with the angle growing
  // anticlockwise. A positive yScale sends the data's upward direction down the page, so by
  // changes sign.
  double bx = s.orientation[2], by = s.orientation[3];
  if (s.xScale < 0) bx = -bx;
  if (s.yScale > 0) by = -by;
  double deg = std::atan2(by, bx) * 180 / kPi;
  deg = std::fmod(deg + 360, 360);
  const int16_t a = int16_t(deg * 10);
  // Angles are in tenths of a degree here, and b lies a quarter turn beyond the baseline, wrapped
  // at a full turn: 3000 gives 300. The symbol is shifted from the anchor in that direction by the
  // font height.
  const int16_t b = int16_t((a + 900) % 3600);
  const double height = font.height;
  const PointL at2{Round32(anchor.x + height * geometry::FixedCos(b) / 16384.0),
                   Round32(anchor.y + 1.15 * height * geometry::FixedSin(b) / 16384.0)};
  // The move comes first because the rotation turns about the point the symbol has just been moved
  // to.
  symbol->MoveToL(at2);
  if (a) symbol->Rotate(geometry::PointD{double(at2.x), double(at2.y)}, a);
  AddCgmSymbol(symbol, c);
}

// Codes without a case are passed over without a report. Those handled directly here check their
// own data sizes, while the functions called do it for the rest.
void ConvertCgmPrimitive(uint16_t code, const CgmData& d, CgmImportContext& c) {
  const CgmImportState& s = *c.state;
  switch (code) {
    case CGMCODE_POLYLINE:
    case CGMCODE_POLYGON: {
      const uint32_t n = d.size / 4;
      const bool polygon = code == CGMCODE_POLYGON;
      if (n < 2) return;
      // A polyline of two points becomes a plain line. A polygon of two points remains a closed
      // path and is filled.
      if (n == 2 && !polygon) return AddLine(DataPoint(s, d, 0), DataPoint(s, d, 4), c);
      AddPath(Points(s, d, 0, n), 0, polygon, c);
      break;
    }
    case CGMCODE_DISJOINT_POLYLINE:
      // Each pair of points is a line of its own, and a last point without a partner is ignored.
      for (uint32_t at = 0; d.Has(at, 8); at += 8)
        AddLine(DataPoint(s, d, at), DataPoint(s, d, at + 4), c);
      break;
    case CGMCODE_TEXT:
    case CGMCODE_RESTRICTED_TEXT:
      ImportCgmText(d, code == CGMCODE_RESTRICTED_TEXT, c);
      break;
    case CGMCODE_CELL_ARRAY:
      ImportCgmCellArray(d, c);
      break;
    case CGMCODE_GDP:
      ConvertCgmGdp(d, c);
      break;
    case CGMCODE_RECTANGLE:
      if (Need(d, 8, code, c)) AddRectangle(DataPoint(s, d, 0), DataPoint(s, d, 4), c);
      break;
    case CGMCODE_CIRCLE:
      if (Need(d, 6, code, c)) {
        const double x = d.I16(0), y = d.I16(2), r = d.I16(4);
        // The corners are mapped separately, so unequal scales turn the circle into an ellipse.
        AddEllipse(MapCgmPoint(s, x - r, y - r), MapCgmPoint(s, x + r, y + r), document::ARC_FULL,
                   {}, {}, true, c);
      }
      break;
    case CGMCODE_ARC_3POINT:
    case CGMCODE_ARC_3POINT_CLOSE:
      Arc3Point(d, code == CGMCODE_ARC_3POINT_CLOSE, c);
      break;
    case CGMCODE_ARC_CENTRE:
    case CGMCODE_ARC_CENTRE_CLOSE:
      ArcCentre(d, code == CGMCODE_ARC_CENTRE_CLOSE, c);
      break;
    case CGMCODE_ELLIPSE:
      if (Need(d, 12, code, c)) {
        PointL lo, hi;
        EllipseBounds(DataPoint(s, d, 0), DataPoint(s, d, 4), DataPoint(s, d, 8), lo, hi);
        AddEllipse(lo, hi, document::ARC_FULL, {}, {}, true, c);
      }
      break;
    case CGMCODE_ELLIPTICAL_ARC:
    case CGMCODE_ELLIPTICAL_ARC_CLOSE:
      EllipticalArc(d, code == CGMCODE_ELLIPTICAL_ARC_CLOSE, c);
      break;
    default:
      break;
  }
}

}  // namespace translate
