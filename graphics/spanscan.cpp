// The span engine's drawing operations: preparing the regions that take part in one
// request, the row scan with its active edges and inside rules, the clip-tree and
// occlusion tests, the gathering of visible runs into records and their output through the
// engine's callbacks.
//
// Sections: edge walks; the operation's state; public operations; DrawShape and its steps;
// Prepare and the clip program; ScanRange (edges, vertices, rows); gathering; Flush;
// EmitRect; Finish.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include "foundation/alloc.h"
#include "geometry/bandtable.h"
#include "geometry/subdivide.h"
#include "graphics/engine.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/spanengine.h"
#include "graphics/spanlayout.h"
#include "graphics/stockattributes.h"

namespace graphics {

using namespace span;
using geometry::BoundsL;
using geometry::PointL;
using geometry::PolygonView;

namespace {

int64_t FloorDiv(__int128 n, int64_t d, int64_t& remainder) {
  __int128 q = n / d;
  __int128 r = n % d;
  if (r < 0) {
    r += d;
    --q;
  }
  remainder = static_cast<int64_t>(r);
  return static_cast<int64_t>(q);
}

}  // namespace

namespace span {

// The pixels of one edge on successive rows. The edge's pixels are those of its integer
// walk from P, its end with the lesser (y, x): along the longer axis (y on a tie) one pixel
// per step t = 0 .. L, the other coordinate offset by floor((2 t S + L) / (2 L)), S the
// shorter extent. Rows along the longer axis get one pixel each; rows along the shorter
// axis get the range of t whose offset is the row's. Quotients advance by integer steps and
// remainders, so each row costs a few additions whatever the edge's length.
struct EdgeWalk {
  enum : uint8_t { kOnePerRow, kRangePerRow, kFlat };
  uint8_t kind = kOnePerRow;
  int8_t paramSign = 1;  // how the walk parameter moves when the row grows
  int8_t minorSign = 1;
  int64_t minorBase = 0;
  int64_t limit = 0;
  int64_t divisor = 1;
  int64_t incQ = 0, incR = 0;
  int64_t q = 0, r = 0;    // the current row's quotient
  int64_t q1 = 0, r1 = 0;  // the previous row's (ranges only)

  void Init(PointL a, PointL b, bool vertical, int64_t row) {
    PointL p = a, e = b;
    if (b.y < a.y || (b.y == a.y && b.x < a.x)) std::swap(p, e);
    const int64_t dx = int64_t(e.x) - p.x;
    const int64_t dy = int64_t(e.y) - p.y;
    const int64_t adx = dx < 0 ? -dx : dx;
    const int8_t sx = dx < 0 ? -1 : 1;
    const bool longX = adx > dy;
    const int64_t L = std::max(adx, dy), S = std::min(adx, dy);
    const int64_t longP = longX ? p.x : p.y, shortP = longX ? p.y : p.x;
    const int8_t longSign = longX ? sx : 1, shortSign = longX ? 1 : sx;
    if (vertical == longX) {
      kind = kOnePerRow;
      paramSign = longSign;
      minorBase = shortP;
      minorSign = shortSign;
      divisor = 2 * L;
      incQ = (2 * S) / divisor;
      incR = (2 * S) % divisor;
      const int64_t t = longSign * (row - longP);
      q = FloorDiv(__int128(2 * S) * t + L, divisor, r);
      return;
    }
    minorBase = longP;
    minorSign = longSign;
    limit = L;
    if (S == 0) {
      kind = kFlat;
      return;
    }
    kind = kRangePerRow;
    paramSign = shortSign;
    divisor = 2 * S;
    incQ = (2 * L) / divisor;
    incR = (2 * L) % divisor;
    const int64_t k = shortSign * (row - shortP);
    q = FloorDiv(__int128(2 * k + 1) * L - 1, divisor, r);
    q1 = FloorDiv(__int128(2 * k - 1) * L - 1, divisor, r1);
  }

  // The carries are taken without a branch: they come as unforeseeably as the edge's slope.
  void Advance(int64_t& quotient, int64_t& remainder) const {
    remainder += incR;
    const int64_t carry = remainder >= divisor;
    remainder -= carry * divisor;
    quotient += incQ + carry;
  }
  void Retreat(int64_t& quotient, int64_t& remainder) const {
    remainder -= incR;
    const int64_t borrow = remainder < 0;
    remainder += borrow * divisor;
    quotient -= incQ + borrow;
  }

  void Step(int16_t rowStep) {
    const bool forward = paramSign * rowStep > 0;
    if (kind == kOnePerRow) {
      forward ? Advance(q, r) : Retreat(q, r);
    } else if (kind == kRangePerRow) {
      if (forward) {
        q1 = q;
        r1 = r;
        Advance(q, r);
      } else {
        q = q1;
        r = r1;
        Retreat(q1, r1);
      }
    }
  }

  void Range(int64_t& first, int64_t& last) const {
    int64_t a, b;
    if (kind == kOnePerRow) {
      a = b = minorBase + minorSign * q;
    } else if (kind == kFlat) {
      a = minorBase;
      b = minorBase + minorSign * limit;
    } else {
      const int64_t lo = std::max<int64_t>(0, q1 + 1);
      const int64_t hi = std::max(lo, std::min(limit, q));
      a = minorBase + minorSign * lo;
      b = minorBase + minorSign * hi;
    }
    first = std::min(a, b);
    last = std::max(a, b);
  }
};

struct ActiveEdge {
  ActiveEdge* next;
  uint16_t record;
  uint8_t page;
  uint8_t slot;
  uint16_t edgeNumber;
  int8_t direction;  // +1 the contour runs towards greater rows, -1 towards lesser
  bool hasSkip;
  bool closed;  // the edge belongs to a region whose inside counts
  int64_t skipRow;
  int64_t endRow;
  int64_t first, last;
  EdgeWalk walk;
};

struct EdgePage {
  uint16_t freeCount;
  uint16_t freeHead;
  uint16_t links[kSpanEdgesPerPage];
  ActiveEdge entries[kSpanEdgesPerPage];
};
constexpr uint16_t kNoSlot = 0xFFFF;

// One end of an edge's covered range on the current row, with what the sweep needs of the
// edge: the key is the position doubled, plus one for the end of the range, so that at one
// position every start sorts before every end.
struct Crossing {
  int64_t key;
  uint16_t record;
  uint16_t edgeNumber;
  int8_t direction;
  uint8_t flips;  // the end of the range flips the region's inside state
};

enum : uint8_t { ROLE_OCCLUDER = 0, ROLE_CLIP = 1, ROLE_SHAPE = 2 };

struct RegionScanState {
  uint8_t role;
  uint8_t rule;
  bool open;
  bool state;
  int16_t number;
  uint16_t cursor;
  uint32_t body;
  const uint8_t* data;
  BoundsL bounds;
  int32_t cover;
  int32_t flips;
  int64_t winding;
  // The longest extent of an edge across rows and across columns: at the first row of a
  // scan only vertices this close to it can start an edge that reaches it.
  int64_t reach[2];
  // The scan key of the next vertex to enter (INT64_MAX when none is left).
  int64_t nextKey;
  // How often the current clip names this region (pure intersections only).
  uint16_t clipUses;
};

// A run or a stack of runs: rectangles for the fill and copy kinds, straight pieces from
// the start point to the end point for polylines.
struct SpanRecord {
  int32_t startMinor, startMajor;
  int32_t endMinor, endMajor;
  int32_t lastStart, lastEnd, lastRow;
  int8_t step;
  uint16_t rows;
};

struct ClipStep {
  uint8_t op;
  uint16_t left;
  uint16_t right;
};
constexpr uint16_t kNoRecord = 0xFFFF;
// The most clip regions whose runs one scan cuts by, and the most rows held for one region.
constexpr uint16_t kHeldClipRegions = 8;
constexpr int64_t kMostHeldRows = int64_t(1) << 18;
// The most runs held for all the regions together (16 bytes each).
constexpr size_t kMostHeldRuns = size_t(1) << 21;
// The scan record block's header {bytes, used, capacity}, padded so the records align.
constexpr uint32_t kRecordHeaderBytes = 8;

struct RecordBuffer {
  uint16_t count;
  uint16_t prevCount;
  uint16_t currentCount;
  SpanRecord records[kSpanRecordBufferSize];
  uint16_t previous[kSpanRecordBufferSize];
  uint16_t current[kSpanRecordBufferSize];
};

}  // namespace span

namespace {

bool Inside(const RegionScanState& r) {
  if (!(r.rule & RULE_CLOSED)) return false;
  return (r.rule & RULE_WINDING) ? r.winding != 0 : (r.flips & 1) != 0;
}

int64_t Major(PointL p, bool vertical) {
  return vertical ? p.x : p.y;
}
int64_t Minor(PointL p, bool vertical) {
  return vertical ? p.y : p.x;
}

int16_t BandThunk(void* engine, const PointL* points, uint16_t count) {
  static_cast<SpanEngine*>(engine)->DrawPolyline(points, count, 1);
  return 1;
}

BoundsL PointBounds(std::span<const PolygonView> polygons) {
  BoundsL b = geometry::kEmptyBounds;
  for (const PolygonView& p : polygons) {
    for (const PointL& q : p) {
      b.left = std::min(b.left, q.x);
      b.top = std::min(b.top, q.y);
      b.right = std::max(b.right, q.x);
      b.bottom = std::max(b.bottom, q.y);
    }
  }
  return b;
}

}  // namespace

// The state of one drawing request, from Prepare to Finish. Its arrays live in the
// engine's per-operation global blocks, locked while the request runs.
struct SpanEngine::Scan {
  RegionScanState* records = nullptr;
  uint16_t recordCount = 0;
  uint16_t recordCapacity = 0;
  int16_t* regionMap = nullptr;
  RecordBuffer* buffer = nullptr;
  // The current clip as a program in evaluation order; the last step is the root.
  ClipStep* program = nullptr;
  uint8_t* values = nullptr;
  uint16_t programLength = 0;
  bool clipActive = false;
  bool clipDirty = true;
  bool clipValue = true;
  // Pure intersections (nested clip groups): the clip is true exactly when no region
  // operand is outside, so a count of the operands outside replaces the evaluation.
  bool intersectionsOnly = false;
  int32_t leafUses = 0;
  int32_t leavesOutside = 0;
  BoundsL clipBounds = {geometry::kMinCoord, geometry::kMinCoord, geometry::kMaxCoord,
                        geometry::kMaxCoord};
  // The running scan takes the clip from held runs (UseClipRuns): the clip regions' edges
  // are not swept, and each row's runs are cut by the regions' runs of the row.
  bool clipHeld = false;
  // Nothing but the shape is swept: no occluder, and no clip or a held one.
  bool shapeOnly = false;
  uint16_t heldCount = 0;
  const ClipRuns* held[kHeldClipRegions] = {};
  // The running scan.
  EdgePage* pages[kSpanMaxEdgePages] = {};
  ActiveEdge* head = nullptr;
  uint32_t activeCount = 0;
  Crossing* crossings = nullptr;
  Run* runs = nullptr;
  Run* outlineRuns = nullptr;
  // The outline stream of a combined scan: its records and whether it emitted.
  RecordBuffer* outline = nullptr;
  bool outlineEmitted = false;
  uint16_t crossingCapacity = 0;
  bool emitted = false;
  int32_t coverEdge = 0;
  int32_t coverLower = 0;
  int32_t occluding = 0;
};

// Public operations.

int16_t SpanEngine::FillPolygons(std::span<const PolygonView> polygons, const BoundsL* bounds,
                                 const CInteriorFill& fill, const CLineFill& line, bool useBands) {
  std::vector<PolygonView> views;
  if (!foundation::TryReserve(views, polygons.size())) return 0;
  uint32_t total = 0;
  for (PolygonView p : polygons) {
    size_t n = p.size();
    if (n >= 2 && p[n - 1] == p[0]) --n;
    if (total + n > kSpanMaxPoints) {
      views.push_back(p.first(kSpanMaxPoints - total));
      total = kSpanMaxPoints;
      break;
    }
    views.push_back(p.first(n));
    total += static_cast<uint32_t>(n);
  }
  const BoundsL b = bounds ? *bounds : PointBounds(views);
  Scan op;
  m_op = &op;
  const int16_t result = DrawShape(b, views, fill, line, useBands);
  if (result == SPANSTATUS_FAILED) {
    AbortOperation();
    m_failed = 1;
  }
  m_op = nullptr;
  return result == SPANSTATUS_FAILED ? 0 : 1;
}

int16_t SpanEngine::DrawOpenPath(PolygonView points, const BoundsL* bounds, const CLineFill& line) {
  if (points.size() < 2) return 1;
  if (points.size() > kSpanMaxPoints) points = points.first(kSpanMaxPoints);
  const BoundsL b = bounds ? *bounds : PointBounds(std::span<const PolygonView>(&points, 1));
  Scan op;
  m_op = &op;
  const int16_t result = StrokePolyline(b, points, line);
  if (result == SPANSTATUS_FAILED) {
    AbortOperation();
    m_failed = 1;
  }
  m_op = nullptr;
  return result == SPANSTATUS_FAILED ? 0 : 1;
}

int16_t SpanEngine::CopyRect(bool stretch, uint32_t rop, int32_t x, int32_t y, int32_t width,
                             int32_t height, int32_t srcX, int32_t srcY) {
  if (width <= 0 || height <= 0) return 1;
  // The corners of a one-pixel rectangle are one point, whose edges cover nothing: the
  // square one pixel larger is scanned within the limits of the one pixel.
  const bool single = width == 1 && height == 1;
  const BoundsL limits = m_scanLimits;
  if (single) {
    if (x < limits.left || x > limits.right || y < limits.top || y > limits.bottom) return 1;
    m_scanLimits = {x, y, x, y};
  }
  const int32_t right = geometry::ClampToLong(int64_t(x) + width - (single ? 0 : 1));
  const int32_t bottom = geometry::ClampToLong(int64_t(y) + height - (single ? 0 : 1));
  const PointL corners[4] = {{x, y}, {right, y}, {right, bottom}, {x, bottom}};
  const PolygonView polygon(corners, 4);
  m_rop = rop;
  m_sourceOffset = {geometry::ClampToLong(int64_t(srcX) - x),
                    geometry::ClampToLong(int64_t(srcY) - y)};
  Scan op;
  m_op = &op;
  const int16_t result =
      CopyArea(std::span<const PolygonView>(&polygon, 1), BoundsL{x, y, right, bottom}, stretch);
  m_scanLimits = limits;
  if (result == SPANSTATUS_FAILED) {
    AbortOperation();
    m_failed = 1;
  }
  m_op = nullptr;
  return result == SPANSTATUS_FAILED ? 0 : 1;
}

// DrawShape and its steps.

bool SpanEngine::PrefersColumns(const BoundsL& bounds) const {
  if (!Engine().settings.allowVerticalScans) return false;
  return static_cast<uint32_t>(bounds.bottom) - static_cast<uint32_t>(bounds.top) >
         static_cast<uint32_t>(bounds.right) - static_cast<uint32_t>(bounds.left);
}

bool SpanEngine::OneOrderSuffices() const {
  return m_keepPolicy == SPANMODE_KEEP_NONE && m_areaFill && !m_nonDisplay;
}

int16_t SpanEngine::DrawShape(const BoundsL& bounds, std::span<const PolygonView> polygons,
                              const CInteriorFill& fill, const CLineFill& line, bool useBands) {
  const bool winding = fill.FillRule() != FILLRULE_ALTERNATE;
  SetInteriorFill(StockInvisibleFill());
  SetLineFill(StockInvisibleLine());
  const bool both = !OneOrderSuffices();
  const int16_t prepared = Prepare(polygons, true, winding, bounds, both, PrefersColumns(bounds));
  if (prepared != SPANSTATUS_OK) return prepared;
  int16_t filled, stroked;
  if (fill.Kind() != FILLKIND_NONE && line.Kind() != LINEFILL_NONE && m_areaFill && !m_nonDisplay) {
    // Both parts are scanned whole over the same rows: one scan serves the two.
    filled = FillAndStrokeArea(bounds, fill, line, useBands, stroked);
  } else {
    filled = fill.Kind() != FILLKIND_NONE ? FillArea(bounds, fill, line, useBands)
                                          : int16_t(SPANSTATUS_NOTHING);
    stroked = line.Kind() != LINEFILL_NONE && filled != SPANSTATUS_FAILED
                  ? StrokeOutline(bounds, polygons, line)
                  : int16_t(SPANSTATUS_NOTHING);
  }
  if (filled == SPANSTATUS_FAILED || stroked == SPANSTATUS_FAILED) return SPANSTATUS_FAILED;
  const bool retain = !(m_keepPolicy == SPANMODE_KEEP_NONE ||
                        (m_keepPolicy == SPANMODE_KEEP_FILLED && filled == SPANSTATUS_NOTHING) ||
                        (filled == SPANSTATUS_NOTHING && stroked == SPANSTATUS_NOTHING));
  return Finish(retain, filled == SPANSTATUS_EMITTED);
}

int16_t SpanEngine::ScanInterior(const BoundsL& bounds, ScanParams& params, bool useBands) {
  int16_t result;
  if (useBands) {
    geometry::CBandTable table(params.vertical ? 1 : 0);
    table.SetCallback(BandThunk, this);
    m_bandTable = &table;
    params.kind = SPANOUT_BANDS;
    result = ScanRange(bounds, params);
    if (result != SPANSTATUS_FAILED) {
      if (Flush() == SPANSTATUS_FAILED || !table.FlushAll()) result = SPANSTATUS_FAILED;
    }
    table.Reset();
    m_bandTable = nullptr;
  } else {
    params.kind = SPANOUT_RECTFILL;
    result = ScanRange(bounds, params);
    if (result != SPANSTATUS_FAILED && Flush() == SPANSTATUS_FAILED) result = SPANSTATUS_FAILED;
  }
  return result;
}

int16_t SpanEngine::FillArea(const BoundsL& bounds, const CInteriorFill& fill,
                             const CLineFill& line, bool useBands) {
  ScanParams params;
  params.flags =
      line.Kind() == LINEFILL_NONE ? SPANSCAN_INTERIOR | SPANSCAN_OUTLINE : SPANSCAN_INTERIOR;
  params.vertical = PrefersColumns(bounds);
  params.alternate = true;
  if (fill.Kind() == FILLKIND_SOLID && !m_areaFill) {
    // Solid areas become pen strokes along the runs.
    const ColorSpec* color = fill.GetForeColor();
    CSolidLineFill pen(color ? *color : ColorSpec{}, 0);
    SetLineFill(&pen);
    params.kind = SPANOUT_POLYLINE;
    int16_t result = ScanRange(bounds, params);
    if (result != SPANSTATUS_FAILED && Flush() == SPANSTATUS_FAILED) result = SPANSTATUS_FAILED;
    SetLineFill(StockInvisibleLine());
    return result;
  }
  SetInteriorFill(&fill);
  const int16_t result = ScanInterior(bounds, params, useBands);
  SetInteriorFill(StockInvisibleFill());
  return result;
}

int16_t SpanEngine::FillAndStrokeArea(const BoundsL& bounds, const CInteriorFill& fill,
                                      const CLineFill& line, bool useBands, int16_t& stroked) {
  Scan& s = *m_op;
  stroked = SPANSTATUS_NOTHING;
  // The outline's records have a buffer of their own, kept like the scan's.
  if (!m_outlineBuffer) m_outlineBuffer = GlobalAlloc(GMEM_MOVEABLE, sizeof(RecordBuffer));
  if (!m_outlineBuffer) return SPANSTATUS_FAILED;
  s.outline = static_cast<RecordBuffer*>(GlobalLock(m_outlineBuffer));
  if (!s.outline) return SPANSTATUS_FAILED;
  s.outline->count = s.outline->prevCount = s.outline->currentCount = 0;
  ScanParams params;
  params.flags = SPANSCAN_INTERIOR;
  params.vertical = PrefersColumns(bounds);
  params.alternate = true;
  SetInteriorFill(&fill);
  SetLineFill(&line);
  const int16_t result = ScanInterior(bounds, params, useBands);
  if (result != SPANSTATUS_FAILED) {
    stroked = s.outlineEmitted ? SPANSTATUS_EMITTED : SPANSTATUS_NOTHING;
  }
  GlobalUnlock(m_outlineBuffer);
  s.outline = nullptr;
  SetInteriorFill(StockInvisibleFill());
  SetLineFill(StockInvisibleLine());
  return result;
}

int16_t SpanEngine::ScanSingleEdge(PointL from, PointL to, uint16_t flags, int32_t edgeIndex,
                                   bool last) {
  const int64_t dx = int64_t(to.x) - from.x, dy = int64_t(to.y) - from.y;
  ScanParams params;
  params.kind = SPANOUT_POLYLINE;
  params.flags = flags;
  params.vertical =
      Engine().settings.allowVerticalScans && (dy < 0 ? -dy : dy) >= (dx < 0 ? -dx : dx);
  const int64_t major = params.vertical ? dx : dy, minor = params.vertical ? dy : dx;
  params.step = major < 0 ? -1 : 1;
  params.listDirection = minor < 0 ? -1 : 1;
  params.edgeIndex = edgeIndex;
  BoundsL rect = {std::min(from.x, to.x), std::min(from.y, to.y), std::max(from.x, to.x),
                  std::max(from.y, to.y)};
  // Every run is cut to the scan limits, so the rows (columns) where a slanted edge's
  // crossings lie wholly beside the limits put out nothing: only those where it comes within
  // a row's step and two pixels of them are scanned. A hatch line under a steep view crosses
  // the swatch's columns in a few of the hundreds of rows it spans.
  if (major != 0 && minor != 0) {
    const bool v = params.vertical;
    const double lowMinor = v ? m_scanLimits.top : m_scanLimits.left;
    const double highMinor = v ? m_scanLimits.bottom : m_scanLimits.right;
    const double fromMajor = v ? from.x : from.y, fromMinor = v ? from.y : from.x;
    const double slope = double(minor) / double(major);
    const double reach = std::fabs(slope) + 2;
    double a = fromMajor + (lowMinor - reach - fromMinor) / slope;
    double b = fromMajor + (highMinor + reach - fromMinor) / slope;
    if (a > b) std::swap(a, b);
    int32_t& lo = v ? rect.left : rect.top;
    int32_t& hi = v ? rect.right : rect.bottom;
    constexpr double kFar = 4e9;
    if (std::floor(a) - 1 > lo)
      lo = geometry::ClampToLong(int64_t(std::clamp(std::floor(a) - 1, -kFar, kFar)));
    if (std::ceil(b) + 1 < hi)
      hi = geometry::ClampToLong(int64_t(std::clamp(std::ceil(b) + 1, -kFar, kFar)));
  }
  if (last && !(m_shownLimits == m_scanLimits)) {
    // Past the shown limits, in the order of the scan, the edge only puts out pixels nobody
    // sees at the end of its polyline: the rows from the first that lies beyond them in
    // either direction, with a row's step and two pixels to spare, are left out.
    const bool v = params.vertical;
    const BoundsL& shown = m_shownLimits;
    int32_t& lo = v ? rect.left : rect.top;
    int32_t& hi = v ? rect.right : rect.bottom;
    int64_t beyond = params.step > 0 ? int64_t(v ? shown.right : shown.bottom) + 1
                                     : int64_t(v ? shown.left : shown.top) - 1;
    if (minor != 0 && major != 0) {
      const double fromMajor = v ? from.x : from.y, fromMinor = v ? from.y : from.x;
      const double slope = double(minor) / double(major);
      const double reach = std::fabs(slope) + 2;
      // The minor position grows along the scan when the slope has the step's sign.
      const bool grows = (slope > 0) == (params.step > 0);
      const double leave = grows ? double(v ? shown.bottom : shown.right) + reach
                                 : double(v ? shown.top : shown.left) - reach;
      const double at = fromMajor + (leave - fromMinor) / slope;
      constexpr double kFar = 4e9;
      const int64_t row = int64_t(
          std::clamp(params.step > 0 ? std::ceil(at) + 1 : std::floor(at) - 1, -kFar, kFar));
      beyond = params.step > 0 ? std::min(beyond, row) : std::max(beyond, row);
    }
    if (params.step > 0 && beyond - 1 < hi) hi = geometry::ClampToLong(beyond - 1);
    if (params.step < 0 && beyond + 1 > lo) lo = geometry::ClampToLong(beyond + 1);
    if (lo > hi) return SPANSTATUS_NOTHING;
  }
  return ScanRange(rect, params);
}

int16_t SpanEngine::StrokeOutline(const BoundsL& bounds, std::span<const PolygonView> polygons,
                                  const CLineFill& line) {
  SetLineFill(&line);
  int16_t result;
  if (m_areaFill && !m_nonDisplay) {
    ScanParams params;
    params.kind = SPANOUT_POLYLINE;
    params.flags = SPANSCAN_OUTLINE;
    params.vertical = PrefersColumns(bounds);
    params.alternate = true;
    result = ScanRange(bounds, params);
  } else {
    bool emitted = false;
    result = SPANSTATUS_OK;
    int32_t edge = 0;
    for (const PolygonView& p : polygons) {
      for (size_t i = 0; i < p.size() && result != SPANSTATUS_FAILED; ++i, ++edge) {
        const int16_t r = ScanSingleEdge(p[i], p[(i + 1) % p.size()],
                                         SPANSCAN_SINGLE_EDGE | SPANSCAN_OUTLINE, edge);
        if (r == SPANSTATUS_FAILED) result = r;
        if (r == SPANSTATUS_EMITTED) emitted = true;
      }
    }
    if (result != SPANSTATUS_FAILED) result = emitted ? SPANSTATUS_EMITTED : SPANSTATUS_NOTHING;
  }
  if (result != SPANSTATUS_FAILED && Flush() == SPANSTATUS_FAILED) result = SPANSTATUS_FAILED;
  SetLineFill(StockInvisibleLine());
  return result;
}

int16_t SpanEngine::StrokePolyline(const BoundsL& bounds, PolygonView points,
                                   const CLineFill& line) {
  const bool solid = line.Kind() == LINEFILL_SOLID;
  const bool one = OneOrderSuffices() && solid && !Engine().settings.allowVerticalScans;
  const int16_t prepared =
      Prepare(std::span<const PolygonView>(&points, 1), false, false, bounds, !one, false);
  if (prepared != SPANSTATUS_OK) return prepared;
  SetLineFill(&line);
  SetInteriorFill(StockInvisibleFill());
  int16_t result = SPANSTATUS_OK;
  bool emitted = false;
  for (size_t i = 0; i + 1 < points.size(); ++i) {
    result = ScanSingleEdge(points[i], points[i + 1], SPANSCAN_SINGLE_EDGE | SPANSCAN_POLYLINE,
                            static_cast<int32_t>(i), points.size() == 2);
    if (result == SPANSTATUS_FAILED) break;
    if (result == SPANSTATUS_EMITTED) emitted = true;
  }
  if (result != SPANSTATUS_FAILED && Flush() == SPANSTATUS_FAILED) result = SPANSTATUS_FAILED;
  if (result != SPANSTATUS_FAILED) {
    result = Finish(m_keepPolicy == SPANMODE_KEEP_ALL && emitted, false);
  }
  SetLineFill(StockInvisibleLine());
  return result;
}

int16_t SpanEngine::CopyArea(std::span<const PolygonView> destination, const BoundsL& bounds,
                             bool stretch) {
  const int16_t prepared =
      Prepare(destination, true, false, bounds, !OneOrderSuffices(), PrefersColumns(bounds));
  if (prepared != SPANSTATUS_OK) return prepared;
  ScanParams params;
  params.kind = stretch ? SPANOUT_STRETCH : SPANOUT_COPY;
  params.flags = SPANSCAN_INTERIOR | SPANSCAN_OUTLINE;
  params.vertical = PrefersColumns(bounds);
  int16_t result = ScanRange(bounds, params);
  if (result != SPANSTATUS_FAILED && Flush() == SPANSTATUS_FAILED) result = SPANSTATUS_FAILED;
  if (result == SPANSTATUS_FAILED) return result;
  const bool painted = result == SPANSTATUS_EMITTED;
  return Finish(m_keepPolicy != SPANMODE_KEEP_NONE && painted, painted);
}

// Prepare and the clip program.

bool SpanEngine::AddScanRecord(const RegionScanState& record) {
  Scan& s = *m_op;
  if (s.recordCount == s.recordCapacity) {
    const uint32_t capacity = uint32_t(s.recordCapacity) + kSpanScanRecordStep;
    if (capacity > kSpanScanRecordLimit) return false;
    GlobalUnlock(m_scanRecords);
    s.records = nullptr;
    const uint32_t bytes = kRecordHeaderBytes + capacity * uint32_t(sizeof(RegionScanState));
    const bool grown = GlobalReAlloc(m_scanRecords, bytes, GMEM_MOVEABLE) != 0;
    auto* block = static_cast<uint8_t*>(GlobalLock(m_scanRecords));
    if (!block) return false;
    s.records = reinterpret_cast<RegionScanState*>(block + kRecordHeaderBytes);
    if (!grown) return false;
    s.recordCapacity = static_cast<uint16_t>(capacity);
    TableHeader h = {static_cast<uint16_t>(std::min<uint32_t>(bytes, 0xFFFF)), s.recordCount,
                     s.recordCapacity};
    std::memcpy(block, &h, sizeof h);
  }
  RegionScanState& r = s.records[s.recordCount];
  r = record;
  r.data = LockReference(record.body);
  if (!r.data) return false;
  ++s.recordCount;
  const BodyView body = BodyView::Of(r.data);
  r.reach[0] = r.reach[1] = 0;
  for (uint16_t i = 0; i < body.count; ++i) {
    uint16_t next;
    if (body.kind == BODY_POLYLINE) {
      if (i + 1 == body.count) break;
      next = static_cast<uint16_t>(i + 1);
    } else {
      uint16_t first, length;
      body.contourOf(i, first, length);
      next = static_cast<uint16_t>(first + (i - first + 1) % length);
    }
    const PointL a = body.point(i), b = body.point(next);
    r.reach[0] = std::max(r.reach[0], std::abs(int64_t(a.y) - b.y));
    r.reach[1] = std::max(r.reach[1], std::abs(int64_t(a.x) - b.x));
  }
  return true;
}

bool SpanEngine::BuildClipProgram(std::vector<uint8_t>& named) {
  Scan& s = *m_op;
  LockedBlock<uint8_t> block(m_clipNodes);
  if (!block) return false;
  TableHeader h;
  std::memcpy(&h, block.get(), sizeof h);
  const auto* nodes = reinterpret_cast<const ClipNode*>(block.get() + sizeof(TableHeader));
  const uint16_t count = h.used;
  if (m_currentClip < 0 || m_currentClip >= count) return true;
  const uint32_t stepOfRef = AllocBlock(SPANCHAIN_TEMPORARY, 2u * count);
  // A node shared by several operands may be pushed once by each before it completes.
  const uint32_t stackSize = 2u * count + 1;
  const uint32_t stackRef = stepOfRef ? AllocBlock(SPANCHAIN_TEMPORARY, 2u * stackSize) : 0;
  const uint32_t programRef =
      stackRef ? AllocBlock(SPANCHAIN_TEMPORARY, uint32_t(sizeof(ClipStep)) * count) : 0;
  const uint32_t valuesRef = programRef ? AllocBlock(SPANCHAIN_TEMPORARY, count) : 0;
  if (!valuesRef) return false;
  // Allocations may move the chain's head block; pointers are taken once all exist.
  auto* stepOf = reinterpret_cast<uint16_t*>(LockReference(stepOfRef));
  auto* stack = reinterpret_cast<uint16_t*>(LockReference(stackRef));
  auto* program = reinterpret_cast<ClipStep*>(LockReference(programRef));
  auto* values = LockReference(valuesRef);
  // The pieces stay locked until the temporary chain is freed with the operation.
  if (!stepOf || !stack || !program || !values) return false;
  std::fill(stepOf, stepOf + count, kNoRecord);
  // Post-order over the node graph: a node's step follows its operands' steps. The high
  // bit of a stack entry says its operands were pushed already.
  uint16_t depth = 0, length = 0;
  stack[depth++] = static_cast<uint16_t>(m_currentClip);
  auto operandNode = [&](uint8_t op, bool left) {
    return (op & (left ? CLIPOP_LEFT_NODE : CLIPOP_RIGHT_NODE)) != 0;
  };
  auto nameRegion = [&](uint16_t number) {
    if (number < named.size()) named[number] = 1;
  };
  while (depth > 0) {
    const uint16_t entry = stack[depth - 1];
    const uint16_t node = entry & 0x7FFF;
    const ClipNode& n = nodes[node];
    const uint8_t op = n.op & CLIPOP_MASK;
    if (stepOf[node] != kNoRecord) {
      --depth;
      continue;
    }
    if (!(entry & 0x8000) && op != CLIPOP_LEAF) {
      stack[depth - 1] = entry | 0x8000;
      for (int side = 0; side < 2; ++side) {
        const uint16_t operand = side == 0 ? n.left : n.right;
        if (operandNode(n.op, side == 0) && operand < node && stepOf[operand] == kNoRecord &&
            depth < stackSize) {
          stack[depth++] = operand;
        }
      }
      continue;
    }
    --depth;
    ClipStep step{n.op, n.left, n.right};
    if (op == CLIPOP_LEAF) {
      step.op = CLIPOP_LEAF;
      nameRegion(n.left);
    } else {
      for (int side = 0; side < 2; ++side) {
        uint16_t& operand = side == 0 ? step.left : step.right;
        if (operandNode(n.op, side == 0)) {
          operand = operand < node ? stepOf[operand] : kNoRecord;
        } else {
          nameRegion(operand);
        }
      }
    }
    stepOf[node] = length;
    program[length++] = step;
  }
  s.program = program;
  s.values = values;
  s.programLength = length;
  s.clipActive = length > 0;
  return true;
}

int16_t SpanEngine::Prepare(std::span<const PolygonView> polygons, bool closed, bool winding,
                            const BoundsL& bounds, bool bothOrders, bool columns) {
  Scan& s = *m_op;
  if (m_regionCount) {
    m_regionMap = GlobalAlloc(GMEM_MOVEABLE, 2u * m_regionCount);
    if (!m_regionMap) return SPANSTATUS_FAILED;
    s.regionMap = static_cast<int16_t*>(GlobalLock(m_regionMap));
    std::fill(s.regionMap, s.regionMap + m_regionCount, int16_t(-1));
  }
  m_scanRecords = GlobalAlloc(GMEM_MOVEABLE,
                              kRecordHeaderBytes + kSpanScanRecordStep * sizeof(RegionScanState));
  if (!m_scanRecords) return SPANSTATUS_FAILED;
  auto* recordBlock = static_cast<uint8_t*>(GlobalLock(m_scanRecords));
  s.records = reinterpret_cast<RegionScanState*>(recordBlock + kRecordHeaderBytes);
  s.recordCapacity = kSpanScanRecordStep;
  // The record buffer, too, is kept from one request to the next.
  if (!m_recordBuffer) m_recordBuffer = GlobalAlloc(GMEM_MOVEABLE, sizeof(RecordBuffer));
  if (!m_recordBuffer) return SPANSTATUS_FAILED;
  s.buffer = static_cast<RecordBuffer*>(GlobalLock(m_recordBuffer));
  if (!s.buffer) return SPANSTATUS_FAILED;
  s.buffer->count = s.buffer->prevCount = s.buffer->currentCount = 0;
  m_temporaryChain = NewChain();
  if (!m_temporaryChain) return SPANSTATUS_FAILED;

  const bool rows = bothOrders || !columns;
  const bool cols = bothOrders || columns;
  m_shapeBody = closed
                    ? BuildPolygonBody(polygons, rows, cols)
                    : BuildPolylineBody(polygons.empty() ? PolygonView() : polygons[0], rows, cols);
  if (!m_shapeBody) return SPANSTATUS_FAILED;
  m_shapeOpen = !closed;
  m_shapeWinding = winding;
  RegionScanState shape{};
  shape.role = ROLE_SHAPE;
  shape.rule = static_cast<uint8_t>((closed ? RULE_CLOSED : 0) | (winding ? RULE_WINDING : 0));
  shape.open = !closed;
  shape.number = -1;
  shape.body = m_shapeBody;
  shape.bounds = bounds;
  if (!AddScanRecord(shape)) return SPANSTATUS_FAILED;
  m_bounds = bounds;

  std::vector<uint8_t> named;
  if (!foundation::TryAllocate([&] { named.assign(m_regionCount, 0); })) return SPANSTATUS_FAILED;
  if (!BuildClipProgram(named)) return SPANSTATUS_FAILED;

  LockedBlock<HGLOBAL> table(m_pageTable);
  if (!table) return SPANSTATUS_FAILED;
  HGLOBAL pageHandle = 0;
  const DescriptorPage* page = nullptr;
  auto at = [&](uint16_t index) -> const Descriptor* {
    if (IsDescriptorEnd(index)) return nullptr;
    const HGLOBAL h = table.get()[DescriptorPageOf(index)];
    if (h != pageHandle) {
      if (page) GlobalUnlock(pageHandle);
      pageHandle = h;
      page = h ? static_cast<const DescriptorPage*>(GlobalLock(h)) : nullptr;
    }
    return page ? &page->slots[DescriptorSlotOf(index)] : nullptr;
  };
  bool ok = true;
  const Descriptor* d = at(m_descriptorHead);
  for (uint16_t index = d ? d->next : kDescriptorEnd; ok && (d = at(index)) != nullptr;
       index = d->next) {
    if (d->bounds.left > bounds.right) break;
    BoundsL overlap;
    if (!geometry::RectsOverlap(d->bounds, bounds, overlap)) continue;
    RegionScanState r{};
    r.rule = d->rule;
    r.open = (d->flags & REGION_OPEN) != 0;
    r.number = d->number;
    r.body = d->body;
    r.bounds = d->bounds;
    if (d->flags & REGION_CLIP) {
      if (!s.clipActive || d->number < 0 || d->number >= m_regionCount || !named[d->number]) {
        continue;
      }
      r.role = ROLE_CLIP;
      s.regionMap[d->number] = static_cast<int16_t>(s.recordCount);
    } else {
      r.role = ROLE_OCCLUDER;
    }
    // AddScanRecord locks bodies, never descriptor pages: d stays valid.
    ok = AddScanRecord(r);
  }
  if (page) GlobalUnlock(pageHandle);
  if (!ok) return SPANSTATUS_FAILED;

  // Region operands name scan records from now on; the clip cannot be true outside its
  // regions, nor (for pure intersections) outside any one of them.
  if (s.clipActive) {
    bool onlyIntersections = true;
    BoundsL all = {geometry::kMinCoord, geometry::kMinCoord, geometry::kMaxCoord,
                   geometry::kMaxCoord};
    BoundsL any = geometry::kEmptyBounds;
    auto resolve = [&](uint16_t number) -> uint16_t {
      if (number >= m_regionCount || s.regionMap[number] < 0) {
        all = geometry::kEmptyBounds;
        return kNoRecord;
      }
      const uint16_t record = static_cast<uint16_t>(s.regionMap[number]);
      const BoundsL& rb = s.records[record].bounds;
      if (!geometry::RectsOverlap(all, rb, all)) all = geometry::kEmptyBounds;
      geometry::UnionBounds(any, rb, any);
      return record;
    };
    for (uint16_t i = 0; i < s.programLength; ++i) {
      ClipStep& step = s.program[i];
      const uint8_t op = step.op & CLIPOP_MASK;
      if (op != CLIPOP_LEAF && op != CLIPOP_INTERSECT) onlyIntersections = false;
      if (op == CLIPOP_LEAF) {
        step.left = resolve(step.left);
        continue;
      }
      if (!(step.op & CLIPOP_LEFT_NODE)) step.left = resolve(step.left);
      if (!(step.op & CLIPOP_RIGHT_NODE)) step.right = resolve(step.right);
    }
    s.clipBounds = onlyIntersections ? all : any;
    s.intersectionsOnly = onlyIntersections;
    if (onlyIntersections) {
      auto use = [&](uint16_t record) {
        ++s.leafUses;
        if (record != kNoRecord) ++s.records[record].clipUses;
      };
      for (uint16_t i = 0; i < s.programLength; ++i) {
        const ClipStep& step = s.program[i];
        if ((step.op & CLIPOP_MASK) == CLIPOP_LEAF) {
          use(step.left);
          continue;
        }
        if (!(step.op & CLIPOP_LEFT_NODE)) use(step.left);
        if (!(step.op & CLIPOP_RIGHT_NODE)) use(step.right);
      }
    }
  }
  return SPANSTATUS_OK;
}

bool SpanEngine::EvaluateClip() {
  Scan& s = *m_op;
  if (!s.clipActive) return true;
  if (s.intersectionsOnly) return s.leavesOutside == 0;
  if (!s.clipDirty) return s.clipValue;
  auto region = [&](uint16_t record) { return record != kNoRecord && s.records[record].state; };
  for (uint16_t i = 0; i < s.programLength; ++i) {
    const ClipStep& step = s.program[i];
    const uint8_t op = step.op & CLIPOP_MASK;
    if (op == CLIPOP_LEAF) {
      s.values[i] = region(step.left);
      continue;
    }
    const bool l = (step.op & CLIPOP_LEFT_NODE) ? (step.left != kNoRecord && s.values[step.left])
                                                : region(step.left);
    const bool r = (step.op & CLIPOP_RIGHT_NODE) ? (step.right != kNoRecord && s.values[step.right])
                                                 : region(step.right);
    bool v;
    switch (op) {
      case CLIPOP_INTERSECT:
        v = l && r;
        break;
      case CLIPOP_DIFFERENCE:
        v = l && !r;
        break;
      case CLIPOP_UNION:
        v = l || r;
        break;
      case CLIPOP_XOR:
        v = l != r;
        break;
      default:
        v = false;
        break;
    }
    s.values[i] = v;
  }
  s.clipValue = s.values[s.programLength - 1] != 0;
  s.clipDirty = false;
  return s.clipValue;
}

// ScanRange.

ActiveEdge* SpanEngine::AllocEdge() {
  Scan& s = *m_op;
  for (uint16_t p = 0; p < m_edgePageCount; ++p) {
    EdgePage* page = s.pages[p];
    if (page->freeCount == 0) continue;
    const uint16_t slot = page->freeHead;
    page->freeHead = page->links[slot];
    page->links[slot] = kNoSlot;
    --page->freeCount;
    ActiveEdge* e = &page->entries[slot];
    e->page = static_cast<uint8_t>(p);
    e->slot = static_cast<uint8_t>(slot);
    return e;
  }
  if (m_edgePageCount >= kSpanMaxEdgePages) return nullptr;
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof(EdgePage));
  if (!block) return nullptr;
  auto* page = static_cast<EdgePage*>(GlobalLock(block));
  page->freeCount = kSpanEdgesPerPage;
  for (uint16_t i = 0; i < kSpanEdgesPerPage; ++i) {
    page->links[i] = static_cast<uint16_t>(i + 1 < kSpanEdgesPerPage ? i + 1 : kNoSlot);
  }
  page->freeHead = 0;
  m_edgePages[m_edgePageCount] = block;
  s.pages[m_edgePageCount++] = page;
  return AllocEdge();
}

void SpanEngine::FreeEdge(ActiveEdge* e) {
  EdgePage* page = m_op->pages[e->page];
  page->links[e->slot] = page->freeHead;
  page->freeHead = e->slot;
  ++page->freeCount;
}

bool SpanEngine::StartEdge(uint16_t record, const BodyView& body, uint16_t from, uint16_t to,
                           int64_t row) {
  Scan& s = *m_op;
  const bool v = m_scan.vertical;
  const PointL a = body.point(from), b = body.point(to);
  ActiveEdge* e = AllocEdge();
  if (!e) return false;
  e->record = record;
  e->edgeNumber = from;
  const int64_t ma = Major(a, v), mb = Major(b, v);
  e->direction = static_cast<int8_t>(mb > ma ? 1 : (mb < ma ? -1 : 0));
  e->hasSkip = body.kind == BODY_POLYGONS && body.passThrough(v, from);
  e->closed = (s.records[record].rule & RULE_CLOSED) != 0;
  e->skipRow = ma;
  e->endRow = m_scan.step > 0 ? std::max(ma, mb) : std::min(ma, mb);
  e->walk.Init(a, b, v, row);
  e->walk.Range(e->first, e->last);
  e->next = s.head->next;
  s.head->next = e;
  ++s.activeCount;
  return true;
}

bool SpanEngine::EnterVertices(uint16_t record, int64_t row, bool firstRow) {
  Scan& s = *m_op;
  RegionScanState& r = s.records[record];
  const BodyView body = BodyView::Of(r.data);
  const bool v = m_scan.vertical;
  if (!(body.orders & (v ? BODYORDER_COLUMNS : BODYORDER_ROWS))) {
    r.nextKey = INT64_MAX;
    return body.count == 0;
  }
  const int16_t step = m_scan.step;
  const int64_t kr = step * row;
  const bool polyline = body.kind == BODY_POLYLINE;
  auto keyAt = [&](uint16_t cursor) {
    const uint16_t slot = static_cast<uint16_t>(step > 0 ? cursor : body.count - 1 - cursor);
    return step * Major(body.point(body.order(v, slot)), v);
  };
  if (firstRow) {
    // Vertices farther before the row than the longest edge start nothing that reaches it.
    uint16_t lo = 0, hi = body.count;
    const int64_t from = kr - r.reach[v ? 1 : 0];
    while (lo < hi) {
      const uint16_t mid = static_cast<uint16_t>((lo + hi) / 2);
      if (keyAt(mid) < from) {
        lo = static_cast<uint16_t>(mid + 1);
      } else {
        hi = mid;
      }
    }
    r.cursor = lo;
  }
  // In single-edge mode the shape's later edges neither paint nor hide anything, and its
  // earlier ones matter only where the painting edge can be.
  const bool singleEdge = r.role == ROLE_SHAPE && (m_scan.flags & SPANSCAN_SINGLE_EDGE);
  while (r.cursor < body.count) {
    const uint16_t slot = static_cast<uint16_t>(step > 0 ? r.cursor : body.count - 1 - r.cursor);
    const uint16_t vertex = body.order(v, slot);
    const PointL p = body.point(vertex);
    const int64_t kv = step * Major(p, v);
    if (kv > kr) {
      r.nextKey = kv;
      return true;
    }
    uint16_t prev = vertex, next = vertex;
    bool hasPrev, hasNext;
    if (polyline) {
      hasPrev = vertex > 0;
      hasNext = vertex + 1 < body.count;
      if (hasPrev) prev = static_cast<uint16_t>(vertex - 1);
      if (hasNext) next = static_cast<uint16_t>(vertex + 1);
    } else {
      uint16_t first, length;
      body.contourOf(vertex, first, length);
      hasPrev = hasNext = length >= 2;
      if (length >= 2) {
        prev = static_cast<uint16_t>(first + (vertex - first + length - 1) % length);
        next = static_cast<uint16_t>(first + (vertex - first + 1) % length);
      }
    }
    for (int side = 0; side < 2; ++side) {
      if (!(side == 0 ? hasNext : hasPrev)) continue;
      const uint16_t other = side == 0 ? next : prev;
      const PointL q = body.point(other);
      const int64_t kw = step * Major(q, v);
      const bool start =
          (kw > kv && kw >= kr) || (kw == kv && kv == kr && Minor(p, v) < Minor(q, v));
      if (!start) continue;
      const uint16_t from = side == 0 ? vertex : other;
      const uint16_t to = side == 0 ? other : vertex;
      if (singleEdge) {
        const int64_t lo = std::min(Minor(p, v), Minor(q, v)),
                      hi = std::max(Minor(p, v), Minor(q, v));
        if (from > m_scan.edgeIndex || hi < m_scan.minorLow || lo > m_scan.minorHigh) continue;
      }
      if (!StartEdge(record, body, from, to, row)) return false;
    }
    ++r.cursor;
  }
  r.nextKey = INT64_MAX;
  return true;
}

bool SpanEngine::EnsureCrossings(uint32_t needed) {
  Scan& s = *m_op;
  if (needed <= s.crossingCapacity) return true;
  uint32_t capacity = s.crossingCapacity;
  while (capacity < needed) {
    if (capacity + kSpanCrossingStep > kSpanCrossingLimit) return false;
    capacity += kSpanCrossingStep;
  }
  const uint32_t bytes = capacity * uint32_t(sizeof(Crossing) + 2 * sizeof(Run));
  if (!m_crossings) {
    m_crossings = GlobalAlloc(GMEM_MOVEABLE, bytes);
    if (!m_crossings) return false;
  } else {
    GlobalUnlock(m_crossings);
    s.crossings = nullptr;
    if (!GlobalReAlloc(m_crossings, bytes, GMEM_MOVEABLE)) {
      s.crossings = static_cast<Crossing*>(GlobalLock(m_crossings));
      s.runs = reinterpret_cast<Run*>(s.crossings + s.crossingCapacity);
      s.outlineRuns = s.runs + s.crossingCapacity;
      return false;
    }
  }
  s.crossings = static_cast<Crossing*>(GlobalLock(m_crossings));
  s.crossingCapacity = static_cast<uint16_t>(capacity);
  s.runs = reinterpret_cast<Run*>(s.crossings + capacity);
  s.outlineRuns = s.runs + capacity;
  return s.crossings != nullptr;
}

// The first edge page and the crossing list stay allocated from one scan to the next (and
// from one request to the next) and are only unlocked; further pages go with the scan.
bool SpanEngine::AcquireScanBlocks() {
  Scan& s = *m_op;
  if (m_edgePages[0]) {
    auto* page = static_cast<EdgePage*>(GlobalLock(m_edgePages[0]));
    if (!page) return false;
    page->freeCount = kSpanEdgesPerPage;
    for (uint16_t i = 0; i < kSpanEdgesPerPage; ++i) {
      page->links[i] = static_cast<uint16_t>(i + 1 < kSpanEdgesPerPage ? i + 1 : kNoSlot);
    }
    page->freeHead = 0;
    s.pages[0] = page;
    m_edgePageCount = 1;
  }
  if (m_crossings) {
    s.crossings = static_cast<Crossing*>(GlobalLock(m_crossings));
    if (!s.crossings) return false;
    s.crossingCapacity =
        static_cast<uint16_t>(GlobalSize(m_crossings) / (sizeof(Crossing) + 2 * sizeof(Run)));
    s.runs = reinterpret_cast<Run*>(s.crossings + s.crossingCapacity);
    s.outlineRuns = s.runs + s.crossingCapacity;
  }
  return EnsureCrossings(kSpanCrossingStep);
}

void SpanEngine::ReleaseScanBlocks() {
  Scan& s = *m_op;
  for (uint16_t p = 1; p < m_edgePageCount; ++p) {
    ReleaseBlock(m_edgePages[p]);
    s.pages[p] = nullptr;
  }
  if (s.pages[0]) GlobalUnlock(m_edgePages[0]);
  s.pages[0] = nullptr;
  m_edgePageCount = 0;
  if (s.crossings) GlobalUnlock(m_crossings);
  s.crossings = nullptr;
  s.runs = nullptr;
  s.outlineRuns = nullptr;
  s.crossingCapacity = 0;
  s.head = nullptr;
  s.activeCount = 0;
}

int16_t SpanEngine::ScanRange(const BoundsL& rect, const ScanParams& params) {
  Scan& s = *m_op;
  // Records of another orientation or kind are put out first.
  if (s.buffer->count && (m_scan.vertical != params.vertical || m_scan.kind != params.kind) &&
      Flush() == SPANSTATUS_FAILED) {
    return SPANSTATUS_FAILED;
  }
  m_scan = params;
  const bool v = params.vertical;
  m_scan.minorLow = v ? rect.top : rect.left;
  m_scan.minorHigh = v ? rect.bottom : rect.right;
  int64_t lo = v ? rect.left : rect.top, hi = v ? rect.right : rect.bottom;
  const BoundsL& c = s.clipBounds;
  lo = std::max<int64_t>({lo, v ? c.left : c.top, v ? m_scanLimits.left : m_scanLimits.top});
  hi =
      std::min<int64_t>({hi, v ? c.right : c.bottom, v ? m_scanLimits.right : m_scanLimits.bottom});
  if (lo > hi) return SPANSTATUS_NOTHING;
  s.emitted = false;
  s.outlineEmitted = false;
  s.buffer->prevCount = s.buffer->currentCount = 0;
  if (s.outline) s.outline->prevCount = s.outline->currentCount = 0;
  for (uint16_t i = 0; i < s.recordCount; ++i) s.records[i].cursor = 0;
  // Held clip runs stand for the clip regions' edges, and the clip holds wherever a row's
  // runs are cut to them.
  const bool clipActive = s.clipActive;
  s.clipHeld = clipActive && s.intersectionsOnly && UseClipRuns(v, lo, hi);
  if (s.clipHeld && s.records[0].data) {
    // The rows at either end where a held region shows nothing across the whole of the
    // shape's extent paint nothing (SweepRow would find so row by row): the scan starts and
    // ends where every region shows something there, and a shape the clip hides throughout
    // is not scanned at all.
    const BodyView shape = BodyView::Of(s.records[0].data);
    int64_t low = INT64_MAX, high = INT64_MIN;
    for (uint16_t i = 0; i < shape.count; ++i) {
      const int64_t m = Minor(shape.point(i), v);
      low = std::min(low, m);
      high = std::max(high, m);
    }
    auto shows = [&](int64_t row) {
      for (uint16_t h = 0; h < s.heldCount; ++h) {
        const ClipRuns& c = *s.held[h];
        const Run* b = c.runs.data() + c.starts[size_t(row - c.first)];
        const Run* const be = c.runs.data() + c.starts[size_t(row - c.first) + 1];
        while (b != be && b->end < low) ++b;
        if (b == be || b->start > high) return false;
      }
      return true;
    };
    int64_t from = lo, to = hi;
    while (from <= to && !shows(from)) ++from;
    while (to > from && !shows(to)) --to;
    if (from > to) {
      s.clipHeld = false;
      return SPANSTATUS_NOTHING;
    }
    // Rows of an alternating scan keep the direction they would have had.
    const int64_t skipped = params.step > 0 ? from - lo : hi - to;
    if (params.alternate && (skipped & 1)) {
      m_scan.listDirection = static_cast<int16_t>(-m_scan.listDirection);
    }
    lo = from;
    hi = to;
  }
  const int64_t first = params.step > 0 ? lo : hi, last = params.step > 0 ? hi : lo;
  m_scan.position = first;
  m_scan.end = last;
  if (s.clipHeld) s.clipActive = false;
  s.shapeOnly = !s.clipActive && !(params.flags & SPANSCAN_SINGLE_EDGE);
  for (uint16_t i = 1; s.shapeOnly && i < s.recordCount; ++i) {
    s.shapeOnly = s.clipHeld && s.records[i].role == ROLE_CLIP;
  }
  // The first page's slot 0 heads the active list.
  bool ok = AcquireScanBlocks();
  ActiveEdge* sentinel = ok ? AllocEdge() : nullptr;
  if (sentinel) {
    sentinel->next = nullptr;
    s.head = sentinel;
  }
  ok = sentinel != nullptr;
  for (int64_t row = first; ok; row += params.step) {
    m_scan.position = row;
    if (row != first) {
      const int64_t previous = row - params.step;
      for (ActiveEdge* prev = s.head; prev->next;) {
        ActiveEdge* e = prev->next;
        if (e->endRow == previous) {
          prev->next = e->next;
          FreeEdge(e);
          --s.activeCount;
          continue;
        }
        e->walk.Step(params.step);
        e->walk.Range(e->first, e->last);
        prev = e;
      }
    }
    const int64_t key = params.step * row;
    for (uint16_t i = 0; ok && i < s.recordCount; ++i) {
      if (s.clipHeld && s.records[i].role == ROLE_CLIP) continue;
      if (row == first || s.records[i].nextKey <= key) ok = EnterVertices(i, row, row == first);
    }
    if (ok) ok = SweepRow(row);
    if (m_scan.alternate) m_scan.listDirection = static_cast<int16_t>(-m_scan.listDirection);
    if (row == last) break;
  }
  const bool emitted = s.emitted;
  ReleaseScanBlocks();
  s.clipActive = clipActive;
  s.clipHeld = false;
  s.shapeOnly = false;
  if (!ok) return SPANSTATUS_FAILED;
  return emitted ? SPANSTATUS_EMITTED : SPANSTATUS_NOTHING;
}

bool SpanEngine::SweepRow(int64_t row) {
  Scan& s = *m_op;
  if (s.clipHeld) {
    // A row where a held clip region is outside all the way across what the shape's edges
    // span on it shows nothing: no run to gather, and no record continues to the next row.
    int64_t low = INT64_MAX, high = INT64_MIN;
    for (ActiveEdge* e = s.head->next; e; e = e->next) {
      if (e->record != 0) continue;
      low = std::min(low, e->first);
      high = std::max(high, e->last);
    }
    for (uint16_t h = 0; h < s.heldCount; ++h) {
      const ClipRuns& c = *s.held[h];
      const Run* b = c.runs.data() + c.starts[size_t(row - c.first)];
      const Run* const be = c.runs.data() + c.starts[size_t(row - c.first) + 1];
      while (b != be && b->end < low) ++b;
      if (b == be || b->start > high) {
        s.buffer->prevCount = s.buffer->currentCount = 0;
        if (s.outline) s.outline->prevCount = s.outline->currentCount = 0;
        return true;
      }
    }
  }
  if (2 * s.activeCount > s.crossingCapacity && !EnsureCrossings(2 * s.activeCount)) return false;
  // The active edges are kept in order of where their ranges start: they change places only
  // where they cross, so the list is nearly in order from the last row, and the crossings
  // it gives need few moves to sort.
  for (ActiveEdge *done = s.head->next, *e = done ? done->next : nullptr; e; e = done->next) {
    if (e->first >= done->first) {
      done = e;
      continue;
    }
    done->next = e->next;
    ActiveEdge* before = s.head;
    while (before->next->first <= e->first) before = before->next;
    e->next = before->next;
    before->next = e;
  }
  uint32_t n = 0;
  for (ActiveEdge* e = s.head->next; e; e = e->next) {
    const uint8_t flips = e->closed && !(e->hasSkip && e->skipRow == row);
    s.crossings[n++] = Crossing{e->first * 2, e->record, e->edgeNumber, e->direction, flips};
    s.crossings[n++] = Crossing{e->last * 2 + 1, e->record, e->edgeNumber, e->direction, flips};
  }
  if (n <= 24) {
    // Short rows, the common case: insertion sort.
    for (uint32_t i = 1; i < n; ++i) {
      const Crossing c = s.crossings[i];
      uint32_t j = i;
      for (; j > 0 && s.crossings[j - 1].key > c.key; --j) s.crossings[j] = s.crossings[j - 1];
      s.crossings[j] = c;
    }
  } else {
    std::sort(s.crossings, s.crossings + n,
              [](const Crossing& a, const Crossing& b) { return a.key < b.key; });
  }
  const bool v = m_scan.vertical;
  const int64_t minorLow = v ? m_scanLimits.top : m_scanLimits.left;
  const int64_t minorHigh = v ? m_scanLimits.bottom : m_scanLimits.right;
  // Runs of each stream: 0 the scan's own, 1 the outline of a combined scan.
  struct Runs {
    Run* out;
    uint32_t count = 0;
    bool have = false;
    int64_t start = 0, end = 0;
    bool after = false;
    void Add(int64_t a, int64_t b) {
      if (have && a == end + 1) {
        end = b;
        return;
      }
      if (have) out[count++] = Run{start, end};
      start = a;
      end = b;
      have = true;
    }
  };
  const int streams = s.outline ? 2 : 1;
  Runs lists[2] = {{s.runs}, {s.outlineRuns}};
  int64_t previous = 0;
  if (s.shapeOnly) {
    // Only the shape's edges are swept: nothing hides it and the clip, if any, is cut in
    // below, so the state is the shape's own.
    const RegionScanState& shape = s.records[0];
    const bool closed = (shape.rule & RULE_CLOSED) != 0;
    const bool winding = (shape.rule & RULE_WINDING) != 0;
    const bool edges = (m_scan.flags & (SPANSCAN_OUTLINE | SPANSCAN_POLYLINE)) != 0;
    const bool interior = (m_scan.flags & SPANSCAN_INTERIOR) != 0;
    int32_t cover = 0, flips = 0;
    int64_t turns = 0;
    auto paints = [&] {
      if (cover > 0) return edges;
      return interior && closed && (winding ? turns != 0 : (flips & 1) != 0);
    };
    for (uint32_t i = 0; i < n;) {
      const int64_t p = s.crossings[i].key >> 1;
      for (int k = 0; k < streams; ++k) {
        if (lists[k].after && previous + 1 <= p - 1) lists[k].Add(previous + 1, p - 1);
      }
      for (; i < n && s.crossings[i].key == p * 2; ++i) ++cover;
      const bool at = paints(), atEdge = cover > 0;
      for (; i < n && s.crossings[i].key == p * 2 + 1; ++i) {
        --cover;
        if (s.crossings[i].flips) {
          ++flips;
          turns += s.crossings[i].direction;
        }
      }
      lists[0].after = paints();
      if (at) lists[0].Add(p, p);
      if (streams == 2) {
        lists[1].after = cover > 0;
        if (atEdge) lists[1].Add(p, p);
      }
      previous = p;
    }
  } else {
    for (uint16_t i = 0; i < s.recordCount; ++i) {
      RegionScanState& r = s.records[i];
      r.cover = 0;
      r.flips = 0;
      r.winding = 0;
      r.state = false;
    }
    s.coverEdge = s.coverLower = 0;
    s.occluding = 0;
    s.clipDirty = true;
    s.leavesOutside = s.leafUses;
    const uint16_t flags = m_scan.flags;
    const int32_t edgeIndex = m_scan.edgeIndex;
    auto update = [&](RegionScanState& r) {
      if (r.role == ROLE_SHAPE) return;
      const bool state = r.cover > 0 || Inside(r);
      if (state == r.state) return;
      r.state = state;
      if (r.role == ROLE_OCCLUDER) {
        s.occluding += state ? 1 : -1;
      } else {
        s.clipDirty = true;
        s.leavesOutside += state ? -int32_t(r.clipUses) : int32_t(r.clipUses);
      }
    };
    // The shape paints here (for the outline stream of a combined scan: its edges cover it),
    // and nothing hides it.
    auto visible = [&](bool outline) {
      const RegionScanState& shape = s.records[0];
      bool paint;
      if (outline) {
        paint = shape.cover > 0;
      } else if (flags & SPANSCAN_SINGLE_EDGE) {
        paint = s.coverEdge > 0 && s.coverLower == 0;
      } else {
        paint = (flags & (SPANSCAN_OUTLINE | SPANSCAN_POLYLINE)) && shape.cover > 0;
        if (!paint && (flags & SPANSCAN_INTERIOR)) paint = shape.cover == 0 && Inside(shape);
      }
      return paint && s.occluding == 0 && EvaluateClip();
    };
    const bool singleEdge = (flags & SPANSCAN_SINGLE_EDGE) != 0;
    for (uint32_t i = 0; i < n;) {
      const int64_t p = s.crossings[i].key >> 1;
      for (int k = 0; k < streams; ++k) {
        if (lists[k].after && previous + 1 <= p - 1) lists[k].Add(previous + 1, p - 1);
      }
      // The ranges that start here, then the state at the position itself.
      const int64_t startKey = p * 2, endKey = p * 2 + 1;
      for (; i < n && s.crossings[i].key == startKey; ++i) {
        const Crossing& c = s.crossings[i];
        RegionScanState& r = s.records[c.record];
        ++r.cover;
        if (singleEdge && r.role == ROLE_SHAPE) {
          if (c.edgeNumber == edgeIndex) ++s.coverEdge;
          if (c.edgeNumber < edgeIndex) ++s.coverLower;
        }
        update(r);
      }
      bool at[2];
      for (int k = 0; k < streams; ++k) at[k] = visible(k == 1);
      // The ranges that end here, then the state after it.
      for (; i < n && s.crossings[i].key == endKey; ++i) {
        const Crossing& c = s.crossings[i];
        RegionScanState& r = s.records[c.record];
        --r.cover;
        if (singleEdge && r.role == ROLE_SHAPE) {
          if (c.edgeNumber == edgeIndex) --s.coverEdge;
          if (c.edgeNumber < edgeIndex) --s.coverLower;
        }
        if (c.flips) {
          ++r.flips;
          r.winding += c.direction;
        }
        update(r);
      }
      for (int k = 0; k < streams; ++k) {
        lists[k].after = visible(k == 1);
        if (at[k]) lists[k].Add(p, p);
      }
      previous = p;
    }
  }
  for (int k = 0; k < streams; ++k) {
    Runs& list = lists[k];
    if (list.have) list.out[list.count++] = Run{list.start, list.end};
    // The runs where every held clip region is inside: the pieces of a run and a region's
    // run, which never touch one another since neither list's runs do.
    for (uint16_t h = 0; s.clipHeld && h < s.heldCount && list.count; ++h) {
      const ClipRuns& c = *s.held[h];
      const Run* b = c.runs.data() + c.starts[size_t(row - c.first)];
      const Run* const be = c.runs.data() + c.starts[size_t(row - c.first) + 1];
      std::vector<Run>& cut = m_clipRuns->cut[k][h & 1];
      const size_t most = list.count + size_t(be - b);
      if (cut.size() < most && !foundation::TryResize(cut, most)) return false;
      uint32_t count = 0;
      for (const Run *a = list.out, *ae = list.out + list.count; a != ae && b != be;) {
        const int64_t from = std::max(a->start, b->start), to = std::min(a->end, b->end);
        if (from <= to) cut[count++] = Run{from, to};
        if (a->end < b->end) {
          ++a;
        } else {
          ++b;
        }
      }
      list.out = cut.data();
      list.count = count;
    }
    // Runs past the limits are cut, so that every emitted end plus one fits 32 bits. The
    // runs go from left to right without touching, so when the first and the last lie
    // within the limits, all do.
    uint32_t kept = list.count;
    if (kept && (list.out[0].start < minorLow || list.out[kept - 1].end > minorHigh)) {
      kept = 0;
      for (uint32_t i = 0; i < list.count; ++i) {
        const int64_t a = std::max(list.out[i].start, minorLow);
        const int64_t b = std::min(list.out[i].end, minorHigh);
        if (a <= b) list.out[kept++] = Run{a, b};
      }
    }
    RecordBuffer& b = k == 0 ? *s.buffer : *s.outline;
    const uint16_t kind = k == 0 ? m_scan.kind : uint16_t(SPANOUT_POLYLINE);
    if (kept) (k == 0 ? s.emitted : s.outlineEmitted) = true;
    const bool reversed = kind == SPANOUT_POLYLINE && m_scan.listDirection < 0;
    for (uint32_t i = 0; i < kept; ++i) {
      const Run& run = list.out[reversed ? kept - 1 - i : i];
      if (!GatherRun(b, kind, row, reversed ? run.end : run.start,
                     reversed ? run.start : run.end)) {
        return false;
      }
    }
    // The records that continue on the next row, in ascending order of their last start.
    if (reversed) std::reverse(b.current, b.current + b.currentCount);
    std::copy(b.current, b.current + b.currentCount, b.previous);
    b.prevCount = b.currentCount;
    b.currentCount = 0;
  }
  return true;
}

// Held clip runs.

bool SpanEngine::UseClipRuns(bool vertical, int64_t lo, int64_t hi) {
  Scan& s = *m_op;
  s.heldCount = 0;
  if (!m_clipRuns && !foundation::TryAllocate([&] { m_clipRuns.reset(new ClipRunCache); })) {
    return false;
  }
  std::vector<ClipRuns>& regions = m_clipRuns->regions;
  uint16_t found[kHeldClipRegions];
  uint16_t count = 0;
  for (uint16_t i = 0; i < s.recordCount; ++i) {
    const RegionScanState& r = s.records[i];
    if (r.role != ROLE_CLIP) continue;
    if (count == kHeldClipRegions) return false;
    size_t index = 0;
    while (index < regions.size() &&
           (regions[index].number != r.number || regions[index].vertical != vertical)) {
      ++index;
    }
    if (index == regions.size()) {
      ClipRuns added;
      added.number = r.number;
      added.vertical = vertical;
      if (!foundation::TryAppend(regions, std::move(added))) return false;
    }
    ClipRuns& c = regions[index];
    if (!c.built || lo < c.first || hi > c.last) {
      // A region that clips one scan only is swept with it; from the second on its runs are
      // held for the rows of its bounds within the scan limits.
      if (++c.uses < 2) return false;
      const int64_t from = std::max<int64_t>(vertical ? r.bounds.left : r.bounds.top,
                                             vertical ? m_scanLimits.left : m_scanLimits.top);
      const int64_t to = std::min<int64_t>(vertical ? r.bounds.right : r.bounds.bottom,
                                           vertical ? m_scanLimits.right : m_scanLimits.bottom);
      if (c.refused || from > lo || to < hi || to - from >= kMostHeldRows) return false;
      size_t held = 0;
      for (const ClipRuns& other : regions) {
        if (&other != &c) held += other.runs.size();
      }
      if (held >= kMostHeldRuns || !BuildClipRuns(c, r, from, to, kMostHeldRuns - held)) {
        // What was built in part is let go, and the region is swept from now on.
        c.built = false;
        c.refused = true;
        c.starts = {};
        c.runs = {};
        return false;
      }
    }
    found[count++] = static_cast<uint16_t>(index);
  }
  if (count == 0) return false;
  for (uint16_t k = 0; k < count; ++k) s.held[k] = &regions[found[k]];
  s.heldCount = count;
  return true;
}

bool SpanEngine::BuildClipRuns(ClipRuns& c, const RegionScanState& region, int64_t lo, int64_t hi,
                               size_t runBudget) {
  c.built = false;
  c.starts.clear();
  c.runs.clear();
  const BodyView body = BodyView::Of(region.data);
  const bool v = c.vertical;
  if (body.kind != BODY_POLYGONS || !(body.orders & (v ? BODYORDER_COLUMNS : BODYORDER_ROWS))) {
    return false;
  }
  // The edges the scan would start, each from its first vertex in contour order: those that
  // reach across rows from their lesser row to their greater one, and those along a row
  // that are longer than a point, on their row alone.
  struct Edge {
    int64_t low, high;
    uint16_t from, to;
  };
  std::vector<Edge> edges;
  if (!foundation::TryReserve(edges, body.count)) return false;
  for (uint16_t i = 0; i < body.count; ++i) {
    uint16_t first, length;
    body.contourOf(i, first, length);
    if (length < 2) continue;
    const uint16_t next = static_cast<uint16_t>(first + (i - first + 1) % length);
    const PointL a = body.point(i), b = body.point(next);
    const int64_t ma = Major(a, v), mb = Major(b, v);
    if (ma == mb && Minor(a, v) == Minor(b, v)) continue;
    const int64_t low = std::min(ma, mb), high = std::max(ma, mb);
    if (high < lo || low > hi) continue;
    edges.push_back(Edge{low, high, i, next});
  }
  std::sort(edges.begin(), edges.end(), [](const Edge& a, const Edge& b) { return a.low < b.low; });
  struct Walking {
    EdgeWalk walk;
    int64_t high, skipRow;
    int8_t direction;
    bool hasSkip;
  };
  std::vector<Walking> active;
  std::vector<Crossing> crossings;
  if (!foundation::TryReserve(c.starts, size_t(hi - lo) + 2)) return false;
  const bool closed = (region.rule & RULE_CLOSED) != 0;
  const bool winding = (region.rule & RULE_WINDING) != 0;
  size_t next = 0;
  for (int64_t row = lo; row <= hi; ++row) {
    c.starts.push_back(static_cast<uint32_t>(c.runs.size()));
    size_t kept = 0;
    for (size_t i = 0; i < active.size(); ++i) {
      if (active[i].high < row) continue;
      active[i].walk.Step(1);
      active[kept++] = active[i];
    }
    active.resize(kept);
    for (; next < edges.size() && std::max(edges[next].low, lo) <= row; ++next) {
      const Edge& e = edges[next];
      const PointL a = body.point(e.from), b = body.point(e.to);
      Walking w;
      w.walk.Init(a, b, v, row);
      w.high = e.high;
      w.skipRow = Major(a, v);
      const int64_t ma = Major(a, v), mb = Major(b, v);
      w.direction = static_cast<int8_t>(mb > ma ? 1 : (mb < ma ? -1 : 0));
      w.hasSkip = body.passThrough(v, e.from);
      if (!foundation::TryAppend(active, w)) return false;
    }
    crossings.clear();
    if (!foundation::TryReserve(crossings, 2 * active.size())) return false;
    for (const Walking& w : active) {
      int64_t first, last;
      w.walk.Range(first, last);
      const uint8_t flips = closed && !(w.hasSkip && w.skipRow == row);
      crossings.push_back(Crossing{first * 2, 0, 0, w.direction, flips});
      crossings.push_back(Crossing{last * 2 + 1, 0, 0, w.direction, flips});
    }
    std::sort(crossings.begin(), crossings.end(),
              [](const Crossing& a, const Crossing& b) { return a.key < b.key; });
    // The sweep of SweepRow for the region alone: inside on an edge or by the rule.
    int32_t cover = 0, flipCount = 0;
    int64_t turns = 0;
    auto inside = [&] {
      return cover > 0 || (closed && (winding ? turns != 0 : (flipCount & 1) != 0));
    };
    bool have = false, after = false;
    int64_t start = 0, end = 0, previous = 0;
    auto add = [&](int64_t a, int64_t b) {
      if (have && a == end + 1) {
        end = b;
        return true;
      }
      if (have && !foundation::TryAppend(c.runs, Run{start, end})) return false;
      start = a;
      end = b;
      have = true;
      return true;
    };
    for (size_t i = 0; i < crossings.size();) {
      const int64_t p = crossings[i].key >> 1;
      if (after && previous + 1 <= p - 1 && !add(previous + 1, p - 1)) return false;
      for (; i < crossings.size() && crossings[i].key == p * 2; ++i) ++cover;
      const bool at = inside();
      for (; i < crossings.size() && crossings[i].key == p * 2 + 1; ++i) {
        --cover;
        if (crossings[i].flips) {
          ++flipCount;
          turns += crossings[i].direction;
        }
      }
      after = inside();
      if (at && !add(p, p)) return false;
      previous = p;
    }
    if (have && !foundation::TryAppend(c.runs, Run{start, end})) return false;
    if (c.runs.size() > runBudget) return false;
  }
  c.starts.push_back(static_cast<uint32_t>(c.runs.size()));
  c.first = lo;
  c.last = hi;
  c.built = true;
  return true;
}

// Gathering.

// Called for every run of every row, from SweepRow alone: taken into it.
[[gnu::always_inline]] inline bool SpanEngine::GatherRun(RecordBuffer& b, uint16_t kind,
                                                         int64_t row, int64_t start, int64_t end) {
  const int64_t previousRow = row - m_scan.step;
  const bool polyline = kind == SPANOUT_POLYLINE;
  // A record of the previous row whose last start is near this run's.
  auto find = [&](int64_t lowStart, int64_t highStart) -> int32_t {
    const uint16_t* first = b.previous;
    const uint16_t* last = b.previous + b.prevCount;
    const uint16_t* it = std::lower_bound(first, last, lowStart, [&](uint16_t r, int64_t key) {
      return b.records[r].lastStart < key;
    });
    for (; it != last && b.records[*it].lastStart <= highStart; ++it) {
      const SpanRecord& r = b.records[*it];
      if (r.lastRow != previousRow) continue;
      if (polyline) {
        if (r.lastStart != r.lastEnd || start != end) continue;
        const int64_t step = start - r.lastStart;
        if (r.rows >= 2 && step != r.step) continue;
      } else if (r.lastStart != start || r.lastEnd != end) {
        continue;
      }
      return *it;
    }
    return -1;
  };
  const int32_t match =
      polyline ? (start == end ? find(start - 1, start + 1) : -1) : find(start, start);
  if (match >= 0) {
    SpanRecord& r = b.records[match];
    if (r.rows == 1) r.step = static_cast<int8_t>(start - r.lastStart);
    r.lastStart = int32_t(start);
    r.lastEnd = int32_t(end);
    r.lastRow = int32_t(row);
    r.endMinor = int32_t(end);
    r.endMajor = int32_t(row);
    ++r.rows;
    b.current[b.currentCount++] = static_cast<uint16_t>(match);
    return true;
  }
  if (b.count == kSpanRecordBufferSize && FlushRecords(b, kind) == SPANSTATUS_FAILED) {
    return false;
  }
  const uint16_t index = b.count++;
  const int32_t s32 = int32_t(start), e32 = int32_t(end), r32 = int32_t(row);
  b.records[index] = SpanRecord{s32, r32, e32, r32, s32, e32, r32, 0, 1};
  if (!polyline || start == end) b.current[b.currentCount++] = index;
  return true;
}

// Flush.

int16_t SpanEngine::Flush() {
  Scan& s = *m_op;
  int16_t result = FlushRecords(*s.buffer, m_scan.kind);
  if (s.outline && FlushRecords(*s.outline, SPANOUT_POLYLINE) == SPANSTATUS_FAILED) {
    result = SPANSTATUS_FAILED;
  }
  return result;
}

int16_t SpanEngine::FlushRecords(RecordBuffer& b, uint16_t kind) {
  const bool v = m_scan.vertical;
  auto device = [v](int64_t minor, int64_t major) {
    return v ? PointL{int32_t(major), int32_t(minor)} : PointL{int32_t(minor), int32_t(major)};
  };
  int16_t result = SPANSTATUS_OK;
  const uint16_t count = b.count;
  if (kind == SPANOUT_POLYLINE) {
    // Pieces are chained into polylines while the next one starts (or, taken backwards,
    // ends) within one pixel of where the last one ended: the first such piece after the
    // last one taken, in record order round the buffer. The pieces not yet taken are linked
    // in record order (the one after a taken piece is its successor in the links), and the
    // pieces' ends are filed by device row, so that past the next few pieces those near a
    // tail are found among the ends filed under its row and the two beside it.
    constexpr uint16_t kNone = 0xFFFF;
    PointL starts[kSpanRecordBufferSize], ends[kSpanRecordBufferSize];
    uint16_t nextOpen[kSpanRecordBufferSize], previousOpen[kSpanRecordBufferSize];
    bool taken[kSpanRecordBufferSize];
    uint32_t bucketCount = 16;
    while (bucketCount < 2u * count) bucketCount *= 2;
    uint16_t buckets[2 * kSpanRecordBufferSize];
    uint16_t filed[2 * kSpanRecordBufferSize];  // entry 2 i + 1 is piece i's end, 2 i its start
    std::fill(buckets, buckets + bucketCount, kNone);
    auto bucketOf = [bucketCount](int64_t y) { return uint32_t(y) & (bucketCount - 1); };
    for (uint16_t i = 0; i < count; ++i) {
      starts[i] = device(b.records[i].startMinor, b.records[i].startMajor);
      ends[i] = device(b.records[i].endMinor, b.records[i].endMajor);
      nextOpen[i] = static_cast<uint16_t>(i + 1 < count ? i + 1 : kNone);
      previousOpen[i] = static_cast<uint16_t>(i > 0 ? i - 1 : kNone);
      taken[i] = false;
      for (uint16_t end = 0; end < 2; ++end) {
        const PointL p = end ? ends[i] : starts[i];
        const uint32_t bucket = bucketOf(p.y);
        const uint16_t entry = static_cast<uint16_t>(2 * i + end);
        filed[entry] = buckets[bucket];
        buckets[bucket] = entry;
      }
    }
    uint16_t head = count ? 0 : kNone;
    // Unlinks a piece; its successor.
    auto take = [&](uint16_t piece) {
      taken[piece] = true;
      const uint16_t before = previousOpen[piece], after = nextOpen[piece];
      if (before == kNone) {
        head = after;
      } else {
        nextOpen[before] = after;
      }
      if (after != kNone) previousOpen[after] = before;
      return after;
    };
    PointL points[2 * kSpanRecordBufferSize + 2];
    while (head != kNone) {
      const uint16_t i = head;
      uint16_t after = take(i);
      uint16_t n = 0;
      points[n++] = starts[i];
      points[n++] = ends[i];
      for (;;) {
        const PointL tail = points[n - 1];
        // The open piece nearest after the last one taken, round the buffer; of one piece,
        // its start before its end.
        uint16_t found = kNone;
        bool backwards = false;
        // Mostly one of the next few pieces; else the filed ends tell.
        uint16_t j = after;
        for (int k = 0; k < 8 && j != kNone && found == kNone; ++k, j = nextOpen[j]) {
          if (std::abs(int64_t(starts[j].x) - tail.x) <= 1 &&
              std::abs(int64_t(starts[j].y) - tail.y) <= 1) {
            found = j;
          } else if (std::abs(int64_t(ends[j].x) - tail.x) <= 1 &&
                     std::abs(int64_t(ends[j].y) - tail.y) <= 1) {
            found = j;
            backwards = true;
          }
        }
        const uint32_t origin = after == kNone ? 0 : after;
        uint32_t distance = found == kNone ? UINT32_MAX : 0;
        const bool filedSearch = found == kNone;
        for (int64_t y = int64_t(tail.y) - 1; filedSearch && y <= int64_t(tail.y) + 1; ++y) {
          for (uint16_t e = buckets[bucketOf(y)]; e != kNone; e = filed[e]) {
            const uint16_t piece = static_cast<uint16_t>(e >> 1);
            const bool end = (e & 1) != 0;
            const PointL p = end ? ends[piece] : starts[piece];
            if (taken[piece] || p.y != y || std::abs(int64_t(p.x) - tail.x) > 1) continue;
            const uint32_t d = piece >= origin ? piece - origin : piece + count - origin;
            if (d < distance || (d == distance && !end)) {
              found = piece;
              distance = d;
              backwards = end;
            }
          }
        }
        if (found == kNone) break;
        after = take(found);
        const PointL a = starts[found], e = ends[found];
        const PointL from = backwards ? e : a, to = backwards ? a : e;
        if (!(from == tail)) points[n++] = from;
        if (!(to == from)) points[n++] = to;
      }
      if (m_technology == 1) {
        // The device leaves out a polyline's last pixel: move the end one step further.
        PointL& last = points[n - 1];
        const PointL before = points[n - 2];
        const int32_t sx = last.x > before.x ? 1 : (last.x < before.x ? -1 : 0);
        const int32_t sy = last.y > before.y ? 1 : (last.y < before.y ? -1 : 0);
        if (sx == 0 && sy == 0) {
          last.x = geometry::ClampToLong(int64_t(last.x) + 1);
        } else {
          last.x = geometry::ClampToLong(int64_t(last.x) + sx);
          last.y = geometry::ClampToLong(int64_t(last.y) + sy);
        }
      } else if (m_technology == 0 && (m_scan.flags & SPANSCAN_SINGLE_EDGE) &&
                 (m_scan.flags & (SPANSCAN_OUTLINE | SPANSCAN_INTERIOR)) && n > 2) {
        n = geometry::SubdivideBezier(points, n, 1, 1);
        n = geometry::SubdivideBezier(points, n, 0, 1);
      }
      DrawPolyline(points, n, 0);
    }
  } else if (kind == SPANOUT_BANDS) {
    for (uint16_t i = 0; i < count && result == SPANSTATUS_OK; ++i) {
      const SpanRecord& r = b.records[i];
      const PointL a = device(r.startMinor, std::min(r.startMajor, r.endMajor));
      const PointL e = device(r.endMinor, std::max(r.startMajor, r.endMajor));
      if (!m_bandTable ||
          !m_bandTable->AddBand(BoundsL{a.x, a.y, e.x, e.y}, static_cast<int32_t>(r.startMajor))) {
        result = SPANSTATUS_FAILED;
      }
    }
  } else if (kind == SPANOUT_RECTFILL) {
    BoundsL rects[kSpanRecordBufferSize];
    for (uint16_t i = 0; i < count; ++i) {
      const SpanRecord& r = b.records[i];
      const PointL a =
          device(std::min(r.startMinor, r.endMinor), std::min(r.startMajor, r.endMajor));
      const PointL e =
          device(std::max(r.startMinor, r.endMinor), std::max(r.startMajor, r.endMajor));
      rects[i] = BoundsL{a.x, a.y, geometry::ClampToLong(int64_t(e.x) + 1),
                         geometry::ClampToLong(int64_t(e.y) + 1)};
    }
    if (count) FillRects(rects, count);
  } else {
    for (uint16_t i = 0; i < count; ++i) {
      const SpanRecord& r = b.records[i];
      const PointL a =
          device(std::min(r.startMinor, r.endMinor), std::min(r.startMajor, r.endMajor));
      const PointL e =
          device(std::max(r.startMinor, r.endMinor), std::max(r.startMajor, r.endMajor));
      EmitRect(kind, a.x, a.y, int64_t(e.x) - a.x + 1, int64_t(e.y) - a.y + 1);
    }
  }
  b.count = 0;
  b.prevCount = 0;
  b.currentCount = 0;
  return result;
}

int16_t SpanEngine::FillRects(const BoundsL* rects, uint16_t count) {
  int16_t result = 1;
  for (uint16_t i = 0; i < count; ++i) {
    if (!FillRect(rects[i])) result = 0;
  }
  return result;
}

int16_t SpanEngine::EmitRect(uint16_t kind, int32_t x, int32_t y, int64_t width, int64_t height) {
  const int32_t w = geometry::ClampToLong(width), h = geometry::ClampToLong(height);
  switch (kind) {
    case SPANOUT_RECTFILL:
      return FillRect(BoundsL{x, y, geometry::ClampToLong(int64_t(x) + width),
                              geometry::ClampToLong(int64_t(y) + height)});
    case SPANOUT_COPY:
      return Blit(x, y, w, h, geometry::ClampToLong(int64_t(x) + m_sourceOffset.x),
                  geometry::ClampToLong(int64_t(y) + m_sourceOffset.y), m_rop);
    default:
      return StretchBlit(x, y, w, h, geometry::ClampToLong(int64_t(x) + m_sourceOffset.x),
                         geometry::ClampToLong(int64_t(y) + m_sourceOffset.y), m_rop);
  }
}

// Finish.

int16_t SpanEngine::Finish(bool retain, bool closedInterior) {
  if (retain) {
    const uint16_t index = AllocDescriptor();
    if (IsDescriptorEnd(index)) return SPANSTATUS_FAILED;
    {
      LockedBlock<HGLOBAL> table(m_pageTable);
      LockedBlock<DescriptorPage> page(table.get()[DescriptorPageOf(index)]);
      page->slots[DescriptorSlotOf(index)] =
          Descriptor{kDescriptorEnd,
                     static_cast<uint8_t>(m_shapeOpen ? REGION_OPEN : 0),
                     static_cast<uint8_t>((closedInterior ? RULE_CLOSED : 0) |
                                          (m_shapeWinding ? RULE_WINDING : 0)),
                     -1,
                     0,
                     m_bounds,
                     m_shapeBody};
    }
    InsertDescriptor(index);
    m_shapeBody = 0;
  }
  AbortOperation();
  return SPANSTATUS_OK;
}

void SpanEngine::AbortOperation() {
  if (m_shapeBody) ReleaseBody(m_shapeBody);
  m_shapeBody = 0;
  FreeOperationBlocks();
}

void SpanEngine::FreeOperationBlocks() {
  if (m_op) {
    Scan& s = *m_op;
    for (uint16_t i = 0; s.records && i < s.recordCount; ++i) {
      if (s.records[i].data) UnlockReference(s.records[i].body);
    }
    s.records = nullptr;
    s.recordCount = 0;
    s.regionMap = nullptr;
    if (s.buffer) GlobalUnlock(m_recordBuffer);
    s.buffer = nullptr;
    if (s.outline) GlobalUnlock(m_outlineBuffer);
    s.outline = nullptr;
    s.program = nullptr;
    s.values = nullptr;
    s.programLength = 0;
    s.clipActive = false;
    ReleaseScanBlocks();
  }
  ReleaseBlock(m_regionMap);
  ReleaseBlock(m_scanRecords);
  FreeChain(m_temporaryChain);
}

}  // namespace graphics
