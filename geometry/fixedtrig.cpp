#include "geometry/fixedtrig.h"

#include <array>
#include <cmath>

namespace geometry {

namespace {

// round(16384 * sin(i degrees)), with entry 47 one above its rounded value.
constexpr uint16_t kSineTable[91] = {
    0,     286,   572,   857,   1143,  1428,  1713,  1997,  2280,  2563,  2845,  3126,  3406,
    3686,  3964,  4240,  4516,  4790,  5063,  5334,  5604,  5872,  6138,  6402,  6664,  6924,
    7182,  7438,  7692,  7943,  8192,  8438,  8682,  8923,  9162,  9397,  9630,  9860,  10087,
    10311, 10531, 10749, 10963, 11174, 11381, 11585, 11786, 11983, 12176, 12365, 12551, 12733,
    12911, 13085, 13255, 13421, 13583, 13741, 13894, 14044, 14189, 14330, 14466, 14598, 14726,
    14849, 14968, 15082, 15191, 15296, 15396, 15491, 15582, 15668, 15749, 15826, 15897, 15964,
    16026, 16083, 16135, 16182, 16225, 16262, 16294, 16322, 16344, 16362, 16374, 16382, 16384};

// Units of 1/65536 tenth of a degree: 900 tenths, then close to atan(2^-k).
constexpr int64_t kVectorStart = 58982400;
constexpr int64_t kVectorSteps[13] = {29491200, 17409668, 9198792, 4669451, 2343786,
                                      1173036,  586661,   293348,  146676,  73338,
                                      36669,    18335,    9167};

// The table's value at every tenth from 0 to 900, the tenths between whole degrees
// interpolated and rounded.
constexpr int32_t Lookup(int32_t x) {
  const int32_t i = x / 10, f = x % 10;
  if (f == 0) return kSineTable[i];
  return kSineTable[i] + ((kSineTable[i + 1] - kSineTable[i]) * f + 5) / 10;
}

// The quarter (1..4) of an angle in 0..3600 and its reduced value in 0..900.
constexpr int32_t Quarter(int32_t a, int32_t& r) {
  if (a <= 900) {
    r = a;
    return 1;
  }
  if (a < 1800) {
    r = 1800 - a;
    return 2;
  }
  if (a <= 2700) {
    r = a - 1800;
    return 3;
  }
  r = 3600 - a;
  return 4;
}

// Cosine and (negated) sine of every angle from 0 to 3600, side by side: one lookup, with
// no branch on the quarter.
struct CosSin {
  int16_t cos, sin;
};
constexpr auto kCosSin = [] {
  std::array<CosSin, 3601> t{};
  for (int32_t a = 0; a <= 3600; ++a) {
    int32_t r = 0;
    const int32_t quarter = Quarter(a, r);
    const int32_t c = Lookup(900 - r), s = Lookup(r);
    t[a].cos = static_cast<int16_t>(quarter == 2 || quarter == 3 ? -c : c);
    t[a].sin = static_cast<int16_t>(quarter == 1 || quarter == 2 ? -s : s);
  }
  return t;
}();

// An angle brought into 0..3600 (3600 stays 3600).
inline int32_t Reduce(int32_t a) {
  if (a < 0) a += 3600 * ((-a + 3599) / 3600);
  if (a > 3600) a -= 3600 * ((a - 1) / 3600);
  return a;
}

inline int32_t MulFixed(int32_t value, int32_t f) {
  int64_t p = int64_t{value} * f;
  p += p >= 0 ? 8192 : -8192;
  return static_cast<int32_t>(p / kFixedOne);
}

}  // namespace

int32_t FixedCos(int16_t angle) {
  return kCosSin[Reduce(angle)].cos;
}

int32_t FixedSin(int16_t angle) {
  return kCosSin[Reduce(angle)].sin;
}

int32_t MulCos(int16_t angle, int32_t value) {
  return MulFixed(value, FixedCos(angle));
}
int32_t MulSin(int16_t angle, int32_t value) {
  return MulFixed(value, FixedSin(angle));
}

int16_t NormalizeAngleSum(int16_t a, int16_t b) {
  const int16_t sum = static_cast<int16_t>(a + b);  // the 16-bit wrap of the sum
  int32_t r = sum % 3600;
  if (r < 0) r += 3600;
  return static_cast<int16_t>(r);
}

namespace {

// The vectoring steps on X and Y of signed type T (U its unsigned form). A step's direction
// follows Y's sign, taken as a mask so that no step branches, and each step is written so
// that the mask comes in at its last operation: for Y < 0, 2 (Y + X) as 2 (Y - X) + 4 X and
// X - t as (X + 1) + ~t. That leaves three operations from one Y to the next instead of
// five. The sums wrap in U where an intermediate term could pass T's range; the results are
// within it.
template <typename T, typename U>
inline int64_t VectorSteps(T X, T Y) {
  int64_t z = kVectorStart;
  for (int k = 0; k < 13; ++k) {
    const T s = Y >> (sizeof(T) * 8 - 1);  // all ones when Y < 0
    const int64_t m = static_cast<int64_t>(s);
    z += (kVectorSteps[k] ^ m) - m;
    const T t = Y >> (2 * k);
    const U x = U(X), y = U(Y), mask = U(s);
    Y = T(2 * (y - x) + ((4 * x) & mask));
    X = T((x - mask) + (U(t) ^ mask));
  }
  return z;
}

}  // namespace

int16_t VectorAngle(int32_t dx, int32_t dy, int32_t sx, int32_t sy) {
  if (dx == 0 && dy == 0) return 0;
  if (sx <= 0) sx = 1;
  if (sy <= 0) sy = 1;
  // X and Y carry 32 fraction bits; Y is also carried multiplied by 2^k. Both stay within
  // about 4.7 times the larger product (the method's gain, and Y's residual angle halving
  // each step), so below 2^27 the same values fit in 64 bits.
  int64_t px, py;
  int32_t h;
  if (dy < 0 || (dy == 0 && dx > 0)) {
    h = 0;
    px = -int64_t{dy} * sx;
    py = -int64_t{dx} * sy;
  } else {
    h = 1800;
    px = int64_t{dy} * sx;
    py = int64_t{dx} * sy;
  }
  constexpr int64_t kNarrow = int64_t{1} << 27;
  const int64_t z =
      px < kNarrow && py < kNarrow && py > -kNarrow
          ? VectorSteps<int64_t, uint64_t>(px * (int64_t{1} << 32), py * (int64_t{1} << 32))
          : VectorSteps<__int128, unsigned __int128>(
                static_cast<__int128>(px) << 32, static_cast<__int128>(py) * (__int128{1} << 32));
  return static_cast<int16_t>((z + 32768) / 65536 + h);
}

namespace {

// Rounds N / 8192 half away from zero, then divides by 2k the same way; saturates.
int64_t RotateQuotient(__int128 n, int64_t k) {
  const bool negative = n < 0;
  const unsigned __int128 mag =
      negative ? static_cast<unsigned __int128>(-n) : static_cast<unsigned __int128>(n);
  const unsigned __int128 r = (mag + 4096) / 8192;
  const unsigned __int128 q =
      (r + static_cast<unsigned __int128>(k)) / (2 * static_cast<unsigned __int128>(k));
  if (negative) return q > 2147483648u ? -2147483648LL : -static_cast<int64_t>(q);
  return q > 2147483647u ? 2147483647LL : static_cast<int64_t>(q);
}

}  // namespace

void RotatePointAbout(PointL& out, int32_t x, int32_t y, int32_t cx, int32_t cy, int16_t angle,
                      int32_t yr, int32_t xr) {
  if (yr <= 0 || xr <= 0) yr = xr = 1;
  const int64_t dx = int64_t{x} - cx;
  const int64_t dy = int64_t{y} - cy;
  const int64_t cv = FixedCos(angle);
  const int64_t sv = FixedSin(angle);
  const __int128 ny = __int128{yr} * dx * sv + __int128{xr} * dy * cv;
  const __int128 nx = __int128{yr} * dx * cv - __int128{xr} * dy * sv;
  const int64_t ry = cy + RotateQuotient(ny, xr);
  const int64_t rx = cx + RotateQuotient(nx, yr);
  out.x = ClampToLong(rx);
  out.y = ClampToLong(ry);
}

void RotatePointsAbout(PointL* points, uint16_t count, int32_t cx, int32_t cy, int16_t angle,
                       int32_t yr, int32_t xr) {
  for (uint16_t i = 0; i < count; ++i) {
    RotatePointAbout(points[i], points[i].x, points[i].y, cx, cy, angle, yr, xr);
  }
}

namespace {

inline PointL PolarPoint(PointL centre, int16_t angle, int32_t r) {
  return PointL{ClampToLong(int64_t{centre.x} + MulCos(angle, r)),
                ClampToLong(int64_t{centre.y} + MulSin(angle, r))};
}

// The degenerate polygon: the centre and the first point.
bool AppendDegenerate(PointList& list, PointL centre, PointL first) {
  const bool a = CPointList::AppendPointSkipDuplicates(list, centre);
  const bool b = CPointList::AppendPointSkipDuplicates(list, first);
  return a && b;
}

bool CloseOutline(PointList& list) {
  if (list.count > 2 && !(list.points[0] == list.points[list.count - 1])) {
    return CPointList::AppendPointSkipDuplicates(list, list.points[0]);
  }
  return true;
}

// Builds count steps of one or two points; shared by the polygon and the star.
bool BuildRing(PointList& list, PointL centre, PointL first, uint16_t count, bool onSide, bool star,
               int32_t innerRadius) {
  const uint32_t distance = count > 2 ? PointDistance(centre, first) : 0;
  if (count <= 2 || distance == 0) {
    const bool ok = AppendDegenerate(list, centre, first);
    return CloseOutline(list) && ok;
  }
  int32_t r = distance > 0x7FFFFFFFu ? kMaxCoord : static_cast<int32_t>(distance);
  int32_t angle = VectorAngle(ClampToLong(int64_t{first.x} - centre.x),
                              ClampToLong(int64_t{first.y} - centre.y), 1, 1);
  const int32_t step = 3600 / count;
  int32_t rem = 3600 % count;
  if (onSide) {
    r = MulDivRound(r, kFixedOne, FixedCos(static_cast<int16_t>(1800 / count)));
    angle += step / 2;
  }
  for (uint16_t i = 0; i < count; ++i) {
    const int16_t a = static_cast<int16_t>(angle);
    if (!CPointList::AppendPoint(list, PolarPoint(centre, a, r))) return false;
    if (star) {
      const int16_t inner = static_cast<int16_t>(angle + step / 2);
      if (!CPointList::AppendPoint(list, PolarPoint(centre, inner, innerRadius))) return false;
    }
    angle += step;
    if (rem > 0) {
      ++angle;
      --rem;
    }
  }
  return CloseOutline(list);
}

}  // namespace

bool BuildRegularPolygon(PointList& list, PointL centre, PointL first, uint16_t count,
                         bool onSide) {
  return BuildRing(list, centre, first, count, onSide, false, 0);
}

bool BuildStarPolygon(PointList& list, PointL centre, PointL first, uint16_t count,
                      int32_t innerRadius) {
  return BuildRing(list, centre, first, count, false, true, innerRadius);
}

int16_t AngleTenthsOfVector(double dx, double dy) {
  int32_t a;
  if (dx != 0) {
    const double t = std::atan2(-dy, dx) * 572.9577951307855;
    a = TruncToLong(t >= 0 ? t + 0.5001 : t - 0.5001);
  } else {
    a = dy < 0 ? 900 : -900;
  }
  if (a < 0) a += 3600;
  return static_cast<int16_t>(a);
}

double PointDistanceDouble(const PointL& a, const PointL& b) {
  const double dx = static_cast<double>(int64_t{a.x} - b.x);
  const double dy = static_cast<double>(int64_t{a.y} - b.y);
  return std::sqrt(dx * dx + dy * dy);
}

}  // namespace geometry
