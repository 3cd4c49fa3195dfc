/*
 * Turns glyph outlines from two sources into closed figures in cell coordinates. The outline
 * manager calls the Atm callbacks step by step, and they build each figure in an AtmOutlineState;
 * for TrueType, GDI fills a buffer that NativeOutlineToFigures parses. Both ways go through
 * AppendLine, AppendCubic and CloseFigure, collect into a local array, and touch the caller's
 * array only once the whole glyph has converted. The manager's entry points live in the shared
 * g_atm, and until BindAtmEntryPoints has filled it the functions that use the manager return
 * false.
 */
#include "graphics/outlinefonts.h"

#include <algorithm>
#include <cstring>

#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "geometry/beziers.h"
#include "geometry/flatten.h"

namespace graphics {

using geometry::CPointList;
using geometry::PointL;
using geometry::PointList;

namespace {

// Glyph curves flattened in mode 0 at 1000 units per em: a tenth of a percent.
constexpr int32_t kGlyphTolerance = 1;

// Clamps to a symmetric range: -0x80000000 never comes out, so a result can be negated without
// overflow.
int32_t Saturate(int64_t v) {
  return int32_t(std::clamp<int64_t>(v, -0x7FFFFFFF, 0x7FFFFFFF));
}

// Appends the cubic from the list's last point, as control points or flattened.
bool AppendCubic(PointList& list, PointL c1, PointL c2, PointL end, int16_t mode) {
  // A cubic starts at the list's last point, so an empty list has nothing to start from.
  if (list.count == 0) return false;
  const PointL four[4] = {list[uint16_t(list.count - 1)], c1, c2, end};
  if (mode == OUTLINE_BEZIERS) return CPointList::Append(list, four + 1, 3);
  PointList flat;
  if (!geometry::FlattenCubic(flat, four, kGlyphTolerance)) return false;
  // The first flattened point is the start, which the list already ends with; appending it again
  // would double the point.
  return flat.count < 2 || CPointList::Append(list, flat.points + 1, flat.count - 1);
}

// In mode 1 a line also adds three points, which keeps the figure at 3k + 1 points.
bool AppendLine(PointList& list, PointL p, int16_t mode) {
  if (mode == OUTLINE_BEZIERS) return geometry::AppendStraightBezier(list, p);
  return CPointList::AppendPoint(list, p);
}

// Closes a figure back to its start (mode 1 with a straight segment when the last point
// differs) and moves it into the array.
bool CloseFigure(PointList& list, int16_t mode, PointListArray& out) {
  if (list.count == 0) return true;
  const PointL first = list[0];
  const PointL last = list[uint16_t(list.count - 1)];
  // A triangle given as a start and two lines ends with 4 points in mode 0 and with 1 + 3 * 3 = 10
  // in mode 1. A figure that already ends on its start gets no extra segment.
  if ((last.x != first.x || last.y != first.y) && !AppendLine(list, first, mode)) return false;
  return MovePointListIntoArray(list, out);
}

// ---- The outline manager's outline ---------------------------------------------------

struct AtmOutlineState {
  // State of one getOutline call, reached through the callbacks' data pointer. started is true
  // between a move and its close; failed stays set once an append or a close fails, so the caller
  // learns of it whatever the manager returns.
  PointList figure;
  bool started = false;
  int16_t mode = OUTLINE_BEZIERS;
  PointListArray* out = nullptr;
  bool failed = false;
};

PointL FromFixed(const ATMFIXEDPOINT& p) {
  return {RoundFixed1616(p.x), RoundFixed1616(p.y)};
}

BOOL AtmMoveTo(const ATMFIXEDPOINT* p, LPVOID data) {
  auto& s = *static_cast<AtmOutlineState*>(data);
  if (!p) return FALSE;
  // A figure left open by the manager is closed before the next begins.
  if (s.started && !CloseFigure(s.figure, s.mode, *s.out)) return s.failed = true, FALSE;
  CPointList::InitEmpty(s.figure);
  s.started = true;
  if (!CPointList::AppendPoint(s.figure, FromFixed(*p))) return s.failed = true, FALSE;
  return TRUE;
}

BOOL AtmLineTo(const ATMFIXEDPOINT* p, LPVOID data) {
  auto& s = *static_cast<AtmOutlineState*>(data);
  // A line before any move has no starting point. It is refused without setting failed.
  if (!p || !s.started) return FALSE;
  if (!AppendLine(s.figure, FromFixed(*p), s.mode)) return s.failed = true, FALSE;
  return TRUE;
}

BOOL AtmCurveTo(const ATMFIXEDPOINT* c1, const ATMFIXEDPOINT* c2, const ATMFIXEDPOINT* p,
                LPVOID data) {
  auto& s = *static_cast<AtmOutlineState*>(data);
  if (!c1 || !c2 || !p || !s.started) return FALSE;
  if (!AppendCubic(s.figure, FromFixed(*c1), FromFixed(*c2), FromFixed(*p), s.mode))
    return s.failed = true, FALSE;
  return TRUE;
}

BOOL AtmClosePath(LPVOID data) {
  auto& s = *static_cast<AtmOutlineState*>(data);
  // Closing with no figure open is harmless and counts as success.
  if (!s.started) return TRUE;
  s.started = false;
  if (!CloseFigure(s.figure, s.mode, *s.out)) return s.failed = true, FALSE;
  return TRUE;
}

AtmBinding g_atm;

// ---- Native TrueType data ------------------------------------------------------------

// A POINTFX as one 16.16 pair.
struct FixedPoint {
  int64_t x, y;
};
// A POINTFX stores each coordinate as a fraction word and then a signed integer word, which read
// together in little-endian order give one signed 16.16 value. The 64-bit fields leave room for
// the sums in the spline conversion.
FixedPoint ReadPointFx(const uint8_t* p) {
  return {int32_t(foundation::Le32(p)), int32_t(foundation::Le32(p + 4))};
}

}  // namespace

int32_t RoundFixed1616(int32_t v) {
  // Widened so that neither adding the half nor negating the lowest 32-bit value overflows. 1.5
  // (0x18000) gives 2 and -1.5 gives -2.
  const int64_t w = v;
  return int32_t(w >= 0 ? (w + 0x8000) >> 16 : -((-w + 0x8000) >> 16));
}

// ---- Figure arrays -----------------------------------------------------------------------

bool MovePointListIntoArray(PointList& list, PointListArray& array) {
  // count() returns 16 bits, so a further figure would wrap it to 0.
  if (array.figures.size() >= 0xFFFF) return false;
  // Room is reserved first, where failure can be reported, so push_back does not have to allocate.
  // The requested capacity starts at 8 and then doubles.
  if (array.figures.size() == array.figures.capacity() &&
      !foundation::TryReserve(array.figures, std::max<size_t>(8, 2 * array.figures.size())))
    return false;
  array.figures.push_back(std::move(list));
  list = PointList{};
  return true;
}

void FreePointListArray(PointListArray& array) {
  // clear alone would keep the vector's storage.
  array.figures.clear();
  array.figures.shrink_to_fit();
}

// source and dest must be different arrays, since appending can move the vector being walked.
// After a failure the figures copied so far stay in dest.
bool AppendPointListArray(const PointListArray& source, PointListArray& dest) {
  for (const PointList& f : source.figures) {
    if (f.count == 0) continue;
    PointList copy;
    if (!CPointList::CopyFrom(copy, f) || !MovePointListIntoArray(copy, dest)) return false;
  }
  return true;
}

void OffsetPointListArray(PointListArray& array, PointL by) {
  for (PointList& f : array.figures)
    for (PointL& p : f) p = {Saturate(int64_t{p.x} + by.x), Saturate(int64_t{p.y} + by.y)};
}

void ScalePointListArray(PointListArray& array, int32_t factor) {
  for (PointList& f : array.figures)
    for (PointL& p : f) p = {Saturate(int64_t{p.x} * factor), Saturate(int64_t{p.y} * factor)};
}

void DividePointListArray(PointListArray& array, int32_t divisor) {
  if (divisor == 0) return;
  // Integer division drops the fraction towards zero: -7 divided by 2 gives -3.
  for (PointList& f : array.figures)
    for (PointL& p : f) p = {Saturate(int64_t{p.x} / divisor), Saturate(int64_t{p.y} / divisor)};
}

// ---- The outline manager -------------------------------------------------------------------

const AtmBinding& Atm() {
  return g_atm;
}

bool BindAtmEntryPoints() {
  // The old binding goes first, so a failed attempt leaves the manager unbound.
  g_atm = AtmBinding{};
  HMODULE module = GetModuleHandle("ATM");
  if (!module) return false;
  AtmBinding b;
  // Slots and names are paired by index, so both lists must keep the same order.
  FARPROC* slots[] = {
      reinterpret_cast<FARPROC*>(&b.getVersion),    reinterpret_cast<FARPROC*>(&b.fontAvailable),
      reinterpret_cast<FARPROC*>(&b.xyShowText),    reinterpret_cast<FARPROC*>(&b.getOutline),
      reinterpret_cast<FARPROC*>(&b.fillStart),     reinterpret_cast<FARPROC*>(&b.fillMoveTo),
      reinterpret_cast<FARPROC*>(&b.fillLineTo),    reinterpret_cast<FARPROC*>(&b.fillCurveTo),
      reinterpret_cast<FARPROC*>(&b.fillClosePath), reinterpret_cast<FARPROC*>(&b.fillEnd)};
  static const char* const kNames[] = {
      "ATMGetVersion", "ATMFontAvailable", "ATMXYShowText",  "ATMGetOutline",    "ATMFillStart",
      "ATMFillMoveTo", "ATMFillLineTo",    "ATMFillCurveTo", "ATMFillClosePath", "ATMFillEnd"};
  for (size_t i = 0; i < 10; ++i) {
    FARPROC p = GetProcAddress(module, kNames[i]);
    if (!p) return false;
    *slots[i] = p;
  }
  b.bound = true;
  // Published only when all ten were found; a set bound flag therefore means that no entry is
  // null.
  g_atm = b;
  return true;
}

void UnbindAtm() {
  g_atm = AtmBinding{};
}

bool IsAtmFace(const char* face, int16_t weight, bool italic) {
  if (!g_atm.bound || !face) return false;
  char name[LF_FACESIZE] = {};
  // The buffer is zeroed and its last byte is never written, so a longer name is cut but still
  // terminated.
  std::strncpy(name, face, LF_FACESIZE - 1);
  BOOL answer = FALSE;
  return g_atm.fontAvailable(name, weight, italic ? 1 : 0, 0, 0, &answer) != 0;
}

bool IsAtmFont(const LOGFONT& lf) {
  if (!g_atm.bound) return false;
  char name[LF_FACESIZE] = {};
  std::memcpy(name, lf.lfFaceName, LF_FACESIZE - 1);
  BOOL answer = FALSE;
  return g_atm.fontAvailable(name, lf.lfWeight, lf.lfItalic, lf.lfUnderline, lf.lfStrikeOut,
                             &answer) != 0;
}

bool GetAtmGlyphOutline(HDC hdc, uint16_t character, const TEXTMETRIC& tm, PointListArray& out,
                        int16_t mode) {
  if (!g_atm.bound) return false;
  // The em is the cell height without internal leading. With a height of 20 and a leading of 4 it
  // is 16, and the matrix scales by 16 and -16 in 16.16; the negative entry turns y downwards.
  const int32_t em = int32_t(tm.tmHeight) - tm.tmInternalLeading;
  const ATMFIXEDMATRIX matrix = {em * 65536, 0, 0, -em * 65536, 0, 0};
  PointListArray figures;
  AtmOutlineState state;
  state.mode = mode;
  state.out = &figures;
  // Only the low byte of the character reaches the manager.
  const int16_t r = g_atm.getOutline(hdc, char(character & 0xFF), &matrix, &AtmMoveTo, &AtmLineTo,
                                     &AtmCurveTo, &AtmClosePath, &state);
  if (r != ATM_NOERR || state.failed) return false;
  // The manager may end without closing its last figure.
  if (state.started && !CloseFigure(state.figure, mode, figures)) return false;
  // The manager's y grows downwards from the baseline; the cell top is an ascent higher.
  OffsetPointListArray(figures, {0, int32_t(tm.tmHeight) - tm.tmDescent});
  for (PointList& f : figures.figures)
    if (!MovePointListIntoArray(f, out)) return false;
  return true;
}

// ---- TrueType outlines ------------------------------------------------------------------

bool NativeOutlineToFigures(const uint8_t* data, uint32_t size, int32_t ascent, PointListArray& out,
                            int16_t mode) {
  PointListArray figures;
  auto toPoint = [&](const FixedPoint& p) {
    return PointL{RoundFixed1616(int32_t(p.x)), RoundFixed1616(int32_t(p.y))};
  };
  uint32_t at = 0;
  while (at < size) {
    if (size - at < sizeof(TTPOLYGONHEADER)) return false;
    const uint32_t cb = foundation::Le32(data + at);
    if (cb < sizeof(TTPOLYGONHEADER) || cb > size - at) return false;
    const uint32_t end = at + cb;
    // The start point follows two 4-byte fields. last stays in unrounded 16.16, so rounding errors
    // do not add up along the contour.
    FixedPoint last = ReadPointFx(data + at + 8);
    PointList figure;
    if (!CPointList::AppendPoint(figure, toPoint(last))) return false;
    uint32_t p = at + sizeof(TTPOLYGONHEADER);
    while (p < end) {
      if (end - p < 4) return false;
      const uint16_t type = foundation::Le16(data + p);
      const uint16_t n = foundation::Le16(data + p + 2);
      // Dividing the bytes left, rather than multiplying n, keeps the test free of overflow. A
      // record of 3 points takes 4 + 24 = 28 bytes.
      if (n == 0 || (end - p - 4) / 8 < n) return false;
      const uint8_t* pts = data + p + 4;
      if (type == TT_PRIM_LINE) {
        for (uint16_t i = 0; i < n; ++i) {
          last = ReadPointFx(pts + 8 * i);
          if (!AppendLine(figure, toPoint(last), mode)) return false;
        }
      } else if (type == TT_PRIM_QSPLINE) {
        // Off-curve points Q1..Qn-1 and the end point; on-curve points between two
        // off-curve ones are their midpoints.
        for (uint16_t i = 0; i + 1 < n; ++i) {
          const FixedPoint q = ReadPointFx(pts + 8 * i);
          FixedPoint next = ReadPointFx(pts + 8 * (i + 1));
          // With n = 3 the points are Q1, Q2 and the end: the first curve ends midway between Q1
          // and Q2, the second at the end point itself.
          if (i + 2 < n) next = {(q.x + next.x) / 2, (q.y + next.y) / 2};
          // The exact cubic form of a quadratic: each control point lies two thirds of the way
          // from an end to q. With ends 0 and 60 and q at 30 they are 20 and 40.
          const FixedPoint c1 = {(last.x + 2 * q.x) / 3, (last.y + 2 * q.y) / 3};
          const FixedPoint c2 = {(next.x + 2 * q.x) / 3, (next.y + 2 * q.y) / 3};
          if (!AppendCubic(figure, toPoint(c1), toPoint(c2), toPoint(next), mode)) return false;
          last = next;
        }
      } else {
        // Any other record type rejects the whole glyph.
        return false;
      }
      p += 4 + 8 * uint32_t(n);
    }
    // TrueType's y grows upwards from the baseline.
    for (PointL& q : figure) q.y = Saturate(int64_t{ascent} - q.y);
    // Closing moves the points out of figure, so y has to be turned before this.
    if (!CloseFigure(figure, mode, figures)) return false;
    at = end;
  }
  for (PointList& f : figures.figures)
    if (!MovePointListIntoArray(f, out)) return false;
  return true;
}

bool GetGlyphOutlinePath(HDC hdc, uint16_t character, const TEXTMETRIC& tm, PointListArray& out,
                         int16_t mode) {
  // Each FIXED is fraction then value, so {0, 1} is 1.0.
  static const MAT2 kIdentity = {{0, 1}, {0, 0}, {0, 0}, {0, 1}};
  GLYPHMETRICS gm{};
  // The first call, without a buffer, only asks for the size; the second fetches the data.
  const DWORD size = GetGlyphOutline(hdc, character, GGO_NATIVE, &gm, 0, nullptr, &kIdentity);
  if (size == GDI_ERROR) return false;
  // A glyph without contours (the space) has an empty outline.
  if (size == 0) return true;
  std::unique_ptr<uint8_t[]> buffer = foundation::TryNewArray<uint8_t>(size);
  if (!buffer) return false;
  if (GetGlyphOutline(hdc, character, GGO_NATIVE, &gm, size, buffer.get(), &kIdentity) == GDI_ERROR)
    return false;
  // Height minus descent is the ascent: with 20 and 5, a point 10 above the baseline lands at y =
  // 5.
  return NativeOutlineToFigures(buffer.get(), size, int32_t(tm.tmHeight) - tm.tmDescent, out, mode);
}

}  // namespace graphics
