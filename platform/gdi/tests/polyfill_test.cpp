// Filled polygons against a brute-force pixel-centre test: random polygon sets
// in both fill modes, drawn or painted as regions under clip regions and every
// binary raster operation, must cover exactly the pixels whose centres lie
// inside, and only those.
#include <cstdint>
#include <vector>

#include "platform/gdi/tests/gdi_test_util.h"

namespace {

using gditest::MemDC;

struct Lcg {
  uint32_t seed;
  uint32_t Next(uint32_t n) {
    seed = seed * 1664525u + 1013904223u;
    return (seed >> 8) % n;
  }
  int32_t Range(int32_t lo, int32_t hi) { return lo + int32_t(Next(uint32_t(hi - lo + 1))); }
};

// Whether the centre of pixel (x, y) is inside: an edge counts when the
// centre's row lies in [top, bottom) of it and the edge crosses that row at or
// left of the centre. Exact, in integers (coordinates doubled).
bool CentreInside(const std::vector<POINT>& pts, const std::vector<int16_t>& counts, bool winding,
                  int32_t x, int32_t y) {
  int64_t cx = 2 * int64_t(x) + 1, cy = 2 * int64_t(y) + 1;
  int count = 0;
  size_t base = 0;
  for (int16_t n : counts) {
    for (int i = 0; i < n; ++i) {
      POINT a = pts[base + size_t(i)], b = pts[base + size_t((i + 1) % n)];
      if (a.y == b.y) continue;
      int dir = 1;
      if (a.y > b.y) {
        std::swap(a, b);
        dir = -1;
      }
      int64_t ay = 2 * int64_t(a.y), by = 2 * int64_t(b.y);
      if (cy < ay || cy >= by) continue;
      int64_t ax = 2 * int64_t(a.x), dx = 2 * (int64_t(b.x) - a.x), dy = by - ay;
      // Crossing x = ax + (cy - ay) * dx / dy <= cx.
      if ((cy - ay) * dx <= (cx - ax) * dy) count += winding ? dir : 1;
    }
    base += size_t(n);
  }
  return winding ? count != 0 : (count & 1) != 0;
}

// The binary raster operation r (1..16) of pen p and destination d, bit by bit.
uint32_t Rop2(int r, uint32_t p, uint32_t d) {
  int t = r - 1;
  uint32_t v = 0;
  if (t & 1) v |= ~p & ~d;
  if (t & 2) v |= ~p & d;
  if (t & 4) v |= p & ~d;
  if (t & 8) v |= p & d;
  return v & 0xFFFFFF;
}

TEST(PolygonFill, RandomPolygonsMatchThePixelCentreRule) {
  constexpr int kW = 97, kH = 83;
  Lcg rng{12345};
  MemDC m(kW, kH, 32);
  platform::Surface& s = m.Surf();
  SelectObject(m.dc, GetStockObject(NULL_PEN));
  // Clips: none, a rectangle, and a region of several bands with holes.
  HRGN rect = CreateRectRgn(7, 5, 80, 70);
  HRGN bands = CreateEllipticRgn(10, 0, 90, 83);
  HRGN hole = CreateRectRgn(30, 20, 60, 50);
  HRGN strip = CreateRectRgn(0, 60, 97, 64);
  CombineRgn(bands, bands, hole, RGN_XOR);
  CombineRgn(bands, bands, strip, RGN_OR);
  HRGN clips[] = {0, rect, bands};
  for (int round = 0; round < 48; ++round) {
    // A set of one to three polygons; some vertices far outside, some edges flat.
    std::vector<POINT> pts;
    std::vector<int16_t> counts;
    int polys = rng.Range(1, 3);
    for (int k = 0; k < polys; ++k) {
      int n = rng.Range(3, 12);
      for (int i = 0; i < n; ++i) {
        int32_t x = rng.Range(-25, kW + 25), y = rng.Range(-25, kH + 25);
        if (rng.Next(16) == 0) x = rng.Next(2) ? 30000 : -30000;
        if (rng.Next(6) == 0 && i > 0) y = pts.back().y;
        pts.push_back(POINT{int16_t(x), int16_t(y)});
      }
      counts.push_back(int16_t(n));
    }
    const bool winding = round & 1;
    const int rop = 1 + round % 16;
    HRGN clip = clips[(round / 2) % 3];
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) s.Put(x, y, rng.Next(0x1000000));
    std::vector<uint32_t> before(size_t(kW) * kH);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) before[size_t(y) * kW + size_t(x)] = s.Get(x, y);
    const uint32_t colour = rng.Next(0x1000000);
    HBRUSH brush = CreateSolidBrush(RGB(colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF));
    HGDIOBJ oldBrush = SelectObject(m.dc, brush);
    SelectClipRgn(m.dc, clip);
    SetPolyFillMode(m.dc, winding ? WINDING : ALTERNATE);
    SetROP2(m.dc, rop);
    // Every third set is painted as a region, which must cover the same pixels.
    if (round % 3 == 2) {
      HRGN r = CreatePolyPolygonRgn(pts.data(), counts.data(), int(counts.size()),
                                    winding ? WINDING : ALTERNATE);
      ASSERT_TRUE(r);
      ASSERT_TRUE(PaintRgn(m.dc, r));
      DeleteObject(r);
    } else {
      ASSERT_TRUE(PolyPolygon(m.dc, pts.data(), counts.data(), int(counts.size())));
    }
    SetROP2(m.dc, R2_COPYPEN);
    SelectClipRgn(m.dc, 0);
    SelectObject(m.dc, oldBrush);
    DeleteObject(brush);
    int painted = 0;
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        uint32_t d = before[size_t(y) * kW + size_t(x)];
        bool in = CentreInside(pts, counts, winding, x, y) && (!clip || PtInRegion(clip, x, y));
        uint32_t want = in ? Rop2(rop, colour, d) : d;
        painted += in;
        ASSERT_EQ(s.Get(x, y), want) << "round " << round << " rop " << rop << " clip "
                                     << (round / 2) % 3 << " at " << x << "," << y;
      }
    if (rop == R2_COPYPEN) {
      EXPECT_GT(painted, 0) << round;
    }
  }
  DeleteObject(rect);
  DeleteObject(bands);
  DeleteObject(hole);
  DeleteObject(strip);
}

// Polygons whose vertices all lie inside the surface: under no clip or a clip rectangle
// around them their rows are stored as they are scanned, under a clip that cuts them they
// go through the clip; both must give the pixel-centre rule. Runs from one pixel to a
// whole row, vertices on the surface's edges, both fill modes.
TEST(PolygonFill, PolygonsInsideTheClipMatchThePixelCentreRule) {
  constexpr int kW = 301, kH = 67;
  Lcg rng{777};
  MemDC m(kW, kH, 32);
  platform::Surface& s = m.Surf();
  SelectObject(m.dc, GetStockObject(NULL_PEN));
  HRGN around = CreateRectRgn(0, 0, kW, kH);
  HRGN cutting = CreateRectRgn(40, 10, 250, 50);
  HRGN clips[] = {0, around, cutting};
  for (int round = 0; round < 36; ++round) {
    std::vector<POINT> pts;
    std::vector<int16_t> counts;
    const int polys = rng.Range(1, 3);
    // Some sets are thin: long, short and one-pixel runs.
    const int32_t height = round % 4 == 3 ? rng.Range(1, 4) : kH;
    const int32_t top = rng.Range(0, kH - height);
    for (int k = 0; k < polys; ++k) {
      const int n = rng.Range(3, 9);
      for (int i = 0; i < n; ++i)
        pts.push_back(POINT{int16_t(rng.Range(0, kW)), int16_t(top + rng.Range(0, height))});
      counts.push_back(int16_t(n));
    }
    const bool winding = round & 1;
    HRGN clip = clips[(round / 2) % 3];
    PatBlt(m.dc, 0, 0, kW, kH, WHITENESS);
    const uint32_t colour = 0x102030u + uint32_t(round);
    HBRUSH brush = CreateSolidBrush(RGB(colour >> 16, (colour >> 8) & 0xFF, colour & 0xFF));
    HGDIOBJ oldBrush = SelectObject(m.dc, brush);
    SelectClipRgn(m.dc, clip);
    SetPolyFillMode(m.dc, winding ? WINDING : ALTERNATE);
    ASSERT_TRUE(PolyPolygon(m.dc, pts.data(), counts.data(), int(counts.size())));
    SelectClipRgn(m.dc, 0);
    SelectObject(m.dc, oldBrush);
    DeleteObject(brush);
    for (int y = 0; y < kH; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool in =
            CentreInside(pts, counts, winding, x, y) && (!clip || PtInRegion(clip, x, y));
        ASSERT_EQ(s.Get(x, y), in ? colour : 0xFFFFFFu)
            << "round " << round << " clip " << (round / 2) % 3 << " at " << x << "," << y;
      }
  }
  DeleteObject(around);
  DeleteObject(cutting);
}

// A one-row rectangle of every length from 1 to 300 pixels at four starting columns covers
// exactly its pixels: the short runs are stored in overlapping pieces, the long ones by the
// library fill.
TEST(PolygonFill, RunsOfEveryLengthCoverExactlyTheirPixels) {
  constexpr int kW = 320, kLongest = 300;
  MemDC m(kW, kLongest + 2, 32);
  platform::Surface& s = m.Surf();
  SelectObject(m.dc, GetStockObject(NULL_PEN));
  HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
  HGDIOBJ oldBrush = SelectObject(m.dc, brush);
  for (int start = 1; start <= 4; ++start) {
    PatBlt(m.dc, 0, 0, kW, kLongest + 2, WHITENESS);
    for (int n = 1; n <= kLongest; ++n) {
      const POINT row[4] = {{int16_t(start), int16_t(n)},
                            {int16_t(start + n), int16_t(n)},
                            {int16_t(start + n), int16_t(n + 1)},
                            {int16_t(start), int16_t(n + 1)}};
      ASSERT_TRUE(Polygon(m.dc, row, 4));
    }
    for (int y = 0; y < kLongest + 2; ++y)
      for (int x = 0; x < kW; ++x) {
        const bool in = y >= 1 && y <= kLongest && x >= start && x < start + y;
        ASSERT_EQ(s.Get(x, y), in ? 0x010203u : 0xFFFFFFu)
            << "length " << y << " from " << start << " at " << x;
      }
  }
  SelectObject(m.dc, oldBrush);
  DeleteObject(brush);
}

// A polygon whose box passes the second-level cache has its long runs stored by string
// stores, and one whose box passes the last cache has them stored past the cache; the same
// pixel-centre rule holds: triangles whose rows are runs of every length from none to the
// box's height, each starting one column on from the last.
TEST(PolygonFill, FillsLargerThanTheCachesMatchThePixelCentreRule) {
  for (const auto& [w, h] : {std::pair{2048, 1024}, std::pair{4096, 2048}}) {
    SCOPED_TRACE(testing::Message() << w << " x " << h);
    MemDC m(w, h, 32);
    const platform::Surface& s = m.Surf();
    SelectObject(m.dc, GetStockObject(NULL_PEN));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    HGDIOBJ oldBrush = SelectObject(m.dc, brush);
    const std::vector<POINT> pts = {{0, 0}, {int16_t(w), int16_t(h)}, {int16_t(w / 2), int16_t(h)}};
    const std::vector<int16_t> counts = {3};
    ASSERT_TRUE(Polygon(m.dc, pts.data(), 3));
    SelectObject(m.dc, oldBrush);
    DeleteObject(brush);
    for (int y = 0; y < h; ++y) {
      // The row's run from the rule at its two ends; the pixels in between and beyond.
      int x0 = 0;
      while (x0 < w && !CentreInside(pts, counts, false, x0, y)) ++x0;
      int x1 = x0;
      while (x1 < w && CentreInside(pts, counts, false, x1, y)) ++x1;
      const uint32_t* row = reinterpret_cast<const uint32_t*>(s.Row(y));
      for (int x = 0; x < w; ++x)
        ASSERT_EQ(row[x] & 0xFFFFFF, x >= x0 && x < x1 ? 0x040506u : 0xFFFFFFu)
            << "row " << y << " run " << x0 << ".." << x1 << " at " << x;
    }
  }
}

}  // namespace
