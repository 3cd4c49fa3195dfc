// Regions: banded rectangles, the boolean operations over them, and the region calls.
#include <algorithm>

#include "platform/gdi/internal.h"

namespace platform::gdi {

namespace {

// Says whether a point belongs to the result, given whether it lies in either operand. The default
// gives back the first operand; Combine answers RGN_COPY before any row gets here.
bool Op(int mode, bool a, bool b) {
  switch (mode) {
    case RGN_AND:
      return a && b;
    case RGN_OR:
      return a || b;
    case RGN_XOR:
      return a != b;
    case RGN_DIFF:
      return a && !b;
    default:
      return a;
  }
}

// Combines two interval lists of one band.
void CombineRow(const std::vector<int32_t>* a, const std::vector<int32_t>* b, int mode,
                std::vector<int32_t>& out) {
  // A null list stands for a band that is absent and is read as an empty one, so the loop below
  // needs no null case.
  static const std::vector<int32_t> none;
  const std::vector<int32_t>& A = a ? *a : none;
  const std::vector<int32_t>& B = b ? *b : none;
  // Both lists hold ascending edges, start and end in turn, so crossing an edge flips inside and
  // outside. With RGN_XOR, {0, 10} and {5, 15} give {0, 5, 10, 15}.
  size_t i = 0, j = 0;
  bool inA = false, inB = false, in = false;
  while (i < A.size() || j < B.size()) {
    int32_t x;
    if (j >= B.size() || (i < A.size() && A[i] <= B[j]))
      x = A[i];
    else
      x = B[j];
    // Edges of both lists at the same x are taken before the result is judged; otherwise two
    // touching intervals under RGN_OR would leave a seam.
    while (i < A.size() && A[i] == x) {
      inA = !inA;
      ++i;
    }
    while (j < B.size() && B[j] == x) {
      inB = !inB;
      ++j;
    }
    bool now = Op(mode, inA, inB);
    if (now != in) {
      if (!now && !out.empty() && out.back() == x)
        out.pop_back();  // an empty interval
      else
        out.push_back(x);
      in = now;
    }
  }
}

// Bands must arrive from top to bottom. A band without intervals or height is dropped, and one
// that continues the last band with the same intervals just lengthens it, so equal areas end up as
// equal band lists, which EqualRgn relies on.
void PushBand(std::vector<Band>& bands, int32_t top, int32_t bottom, std::vector<int32_t>&& xs) {
  if (xs.empty() || top >= bottom) return;
  if (!bands.empty() && bands.back().bottom == top && bands.back().xs == xs) {
    bands.back().bottom = bottom;
    return;
  }
  bands.push_back(Band{top, bottom, std::move(xs)});
}

}  // namespace

RECT RegionData::Box() const {
  if (bands.empty()) return RECT{0, 0, 0, 0};
  int32_t l = INT32_MAX, r = INT32_MIN;
  for (const Band& b : bands) {
    // Intervals ascend and a stored band has at least one, so the first and last edges are the
    // band's extremes.
    l = std::min(l, b.xs.front());
    r = std::max(r, b.xs.back());
  }
  // Offset can carry the 32-bit edges past 16 bits; the box is clamped rather than wrapped.
  auto c = [](int32_t v) { return int16_t(std::clamp<int32_t>(v, -32768, 32767)); };
  return RECT{c(l), c(bands.front().top), c(r), c(bands.back().bottom)};
}

int RegionData::Type() const {
  if (bands.empty()) return NULLREGION;
  if (bands.size() == 1 && bands[0].xs.size() == 2) return SIMPLEREGION;
  return COMPLEXREGION;
}

const Band* RegionData::BandAt(int32_t y) const {
  // Finds the first band whose bottom lies beyond y, then checks that y isn't in the gap above it.
  // With bands 0..5 and 10..20, y = 5 finds the second and yields null. The pointer is good until
  // the band list changes.
  auto it = std::upper_bound(bands.begin(), bands.end(), y,
                             [](int32_t v, const Band& b) { return v < b.bottom; });
  if (it == bands.end() || y < it->top) return nullptr;
  return &*it;
}

bool RegionData::Contains(int32_t x, int32_t y) const {
  const Band* b = BandAt(y);
  if (!b) return false;
  for (size_t i = 0; i + 1 < b->xs.size(); i += 2)
    if (x >= b->xs[i] && x < b->xs[i + 1]) return true;
  return false;
}

void RegionData::SetRect(int32_t l, int32_t t, int32_t r, int32_t b) {
  bands.clear();
  // Corners may come in any order. Without width or height the region stays empty, since a stored
  // band must have both.
  if (l > r) std::swap(l, r);
  if (t > b) std::swap(t, b);
  if (l < r && t < b) bands.push_back(Band{t, b, {l, r}});
}

void RegionData::Offset(int32_t dx, int32_t dy) {
  for (Band& b : bands) {
    b.top += dy;
    b.bottom += dy;
    for (int32_t& x : b.xs) x += dx;
  }
}

RegionData Combine(const RegionData& a, const RegionData& b, int mode) {
  if (mode == RGN_COPY) return a;
  std::vector<int32_t> ys;
  for (const Band& x : a.bands) ys.insert(ys.end(), {x.top, x.bottom});
  for (const Band& x : b.bands) ys.insert(ys.end(), {x.top, x.bottom});
  // The sorted distinct tops and bottoms cut the plane into strips in which neither region
  // changes. Bands 0..10 and 5..15 give strips 0..5, 5..10 and 10..15, each combined as one row.
  std::sort(ys.begin(), ys.end());
  ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
  RegionData out;
  size_t ia = 0, ib = 0;
  for (size_t k = 0; k + 1 < ys.size(); ++k) {
    // Strips go down the page, so both band indexes just move forward and no band is searched for
    // twice.
    int32_t y0 = ys[k], y1 = ys[k + 1];
    while (ia < a.bands.size() && a.bands[ia].bottom <= y0) ++ia;
    while (ib < b.bands.size() && b.bands[ib].bottom <= y0) ++ib;
    const std::vector<int32_t>* ra =
        ia < a.bands.size() && a.bands[ia].top <= y0 ? &a.bands[ia].xs : nullptr;
    const std::vector<int32_t>* rb =
        ib < b.bands.size() && b.bands[ib].top <= y0 ? &b.bands[ib].xs : nullptr;
    if (!ra && !rb) continue;
    std::vector<int32_t> xs;
    CombineRow(ra, rb, mode, xs);
    PushBand(out.bands, y0, y1, std::move(xs));
  }
  return out;
}

RegionData RegionFromSpans(std::vector<Span> spans) {
  auto before = [](const Span& p, const Span& q) { return p.y != q.y ? p.y < q.y : p.x0 < q.x0; };
  // Joining needs the spans by row, then by left edge; the check spares a sort when they already
  // are.
  if (!std::is_sorted(spans.begin(), spans.end(), before))
    std::sort(spans.begin(), spans.end(), before);
  RegionData out;
  size_t i = 0;
  while (i < spans.size()) {
    int32_t y = spans[i].y;
    std::vector<int32_t> xs;
    for (; i < spans.size() && spans[i].y == y; ++i) {
      const Span& s = spans[i];
      if (s.x0 >= s.x1) continue;
      // Overlapping or touching spans join: 0..4 and 4..7 become 0..7. The max matters when a span
      // lies inside the one before it.
      if (!xs.empty() && s.x0 <= xs.back())
        xs.back() = std::max(xs.back(), s.x1);
      else
        xs.insert(xs.end(), {s.x0, s.x1});
    }
    PushBand(out.bands, y, y + 1, std::move(xs));
  }
  return out;
}

namespace {

// Moves the data into a new object and passes its ownership to AddObject, whose handle the
// creating calls return.
HRGN NewRegion(RegionData data) {
  auto r = std::make_unique<Region>();
  r->data = std::move(data);
  return AddObject(std::move(r));
}

Region* Rgn(HRGN h) {
  return Get<Region>(h, KIND_REGION);
}

}  // namespace
}  // namespace platform::gdi

using namespace platform::gdi;

WINAPI_BEGIN

HRGN CreateRectRgn(int l, int t, int r, int b) try {
  RegionData d;
  d.SetRect(int16_t(l), int16_t(t), int16_t(r), int16_t(b));
  return NewRegion(std::move(d));
} catch (...) {
  return 0;
}

HRGN CreateRectRgnIndirect(const RECT* r) try {
  if (!r) return 0;
  return CreateRectRgn(r->left, r->top, r->right, r->bottom);
} catch (...) {
  return 0;
}

HRGN CreateRoundRectRgn(int l, int t, int r, int b, int w, int h) try {
  int32_t L = int16_t(l), T = int16_t(t), R = int16_t(r), B = int16_t(b);
  if (L > R) std::swap(L, R);
  if (T > B) std::swap(T, B);
  // A corner ellipse can't be larger than the box: w = 30 on a box 20 wide gives rx = 10, and the
  // corners meet in the middle.
  double rx = std::min<double>(std::abs(int16_t(w)), R - L) / 2.0;
  double ry = std::min<double>(std::abs(int16_t(h)), B - T) / 2.0;
  std::vector<Span> spans;
  RoundBoxSpans(L, T, R, B, rx, ry, spans);
  return NewRegion(RegionFromSpans(std::move(spans)));
} catch (...) {
  return 0;
}

HRGN CreateEllipticRgn(int l, int t, int r, int b) try {
  int32_t L = int16_t(l), T = int16_t(t), R = int16_t(r), B = int16_t(b);
  if (L > R) std::swap(L, R);
  if (T > B) std::swap(T, B);
  std::vector<Span> spans;
  RoundBoxSpans(L, T, R, B, (R - L) / 2.0, (B - T) / 2.0, spans);
  return NewRegion(RegionFromSpans(std::move(spans)));
} catch (...) {
  return 0;
}

HRGN CreateEllipticRgnIndirect(const RECT* r) try {
  if (!r) return 0;
  return CreateEllipticRgn(r->left, r->top, r->right, r->bottom);
} catch (...) {
  return 0;
}

HRGN CreatePolyPolygonRgn(const POINT* pts, const int16_t* counts, int n, int mode) try {
  if (!pts || !counts || int16_t(n) <= 0 || (mode != ALTERNATE && mode != WINDING)) return 0;
  std::vector<std::vector<std::pair<double, double>>> polys;
  // Index into pts, which holds the points of the polygons one after another, so it runs on from
  // one polygon to the next.
  size_t k = 0;
  for (int i = 0; i < int16_t(n); ++i) {
    if (counts[i] < 0) return 0;
    std::vector<std::pair<double, double>> poly;
    for (int j = 0; j < counts[i]; ++j, ++k) poly.emplace_back(pts[k].x, pts[k].y);
    polys.push_back(std::move(poly));
  }
  std::vector<Span> spans;
  PolygonSpans(polys, mode == WINDING, spans);
  return NewRegion(RegionFromSpans(std::move(spans)));
} catch (...) {
  return 0;
}

HRGN CreatePolygonRgn(const POINT* pts, int count, int mode) try {
  int16_t c = int16_t(count);
  if (c < 0) return 0;
  return CreatePolyPolygonRgn(pts, &c, 1, mode);
} catch (...) {
  return 0;
}

void SetRectRgn(HRGN h, int l, int t, int r, int b) try {
  if (Region* rg = Rgn(h)) rg->data.SetRect(int16_t(l), int16_t(t), int16_t(r), int16_t(b));
} catch (...) {
}

int CombineRgn(HRGN dest, HRGN s1, HRGN s2, int mode) try {
  Region* d = Rgn(dest);
  Region* a = Rgn(s1);
  if (!d || !a || mode < RGN_AND || mode > RGN_COPY) return ERROR;
  // Copying reads the first source alone; s2 isn't looked up, so it needn't be a region.
  if (mode == RGN_COPY) {
    d->data = a->data;
    return d->data.Type();
  }
  Region* b = Rgn(s2);
  if (!b) return ERROR;
  // Combine builds its result apart before the assignment, so dest may also be one of the sources.
  d->data = Combine(a->data, b->data, mode);
  return d->data.Type();
} catch (...) {
  return 0;
}

BOOL EqualRgn(HRGN a, HRGN b) try {
  Region* ra = Rgn(a);
  Region* rb = Rgn(b);
  if (!ra || !rb) return ERROR;
  return ra->data == rb->data;
} catch (...) {
  return FALSE;
}

int OffsetRgn(HRGN h, int x, int y) try {
  Region* r = Rgn(h);
  if (!r) return ERROR;
  r->data.Offset(int16_t(x), int16_t(y));
  return r->data.Type();
} catch (...) {
  return 0;
}

int GetRgnBox(HRGN h, LPRECT rect) try {
  Region* r = Rgn(h);
  if (!r || !rect) return ERROR;
  *rect = r->data.Box();
  return r->data.Type();
} catch (...) {
  return 0;
}

BOOL PtInRegion(HRGN h, int x, int y) try {
  Region* r = Rgn(h);
  return r && r->data.Contains(int16_t(x), int16_t(y));
} catch (...) {
  return FALSE;
}

BOOL RectInRegion(HRGN h, const RECT* rect) try {
  Region* r = Rgn(h);
  if (!r || !rect) return FALSE;
  RegionData rd;
  rd.SetRect(rect->left, rect->top, rect->right, rect->bottom);
  // The rectangle meets the region when their intersection isn't empty; one without area therefore
  // never does.
  return !Combine(rd, r->data, RGN_AND).Empty();
} catch (...) {
  return FALSE;
}

WINAPI_END
