/*
 * Finds areas of one colour in a raster image, follows their outlines and reports them to a
 * callback. TraceImageRegions scans the whole area and goes on into regions nested in others,
 * while TraceImageRegionAt reports the one region around a point. Both fill a TraceContext and
 * then call BeginTrace, which puts the bitmap and a mask of unvisited pixels into a state shared
 * by the whole file; EndTrace must follow before another trace can begin. Pixels are marked
 * visited as regions are finished, which keeps the scan from finding them again. A failure sets
 * flags in the context that the loops test, and ResultOf turns them into the return value.
 */
#include "imaging/imagetrace.h"

#include <algorithm>
#include <memory>
#include <span>

#include "foundation/alloc.h"
#include "geometry/slicesinks.h"
#include "imaging/imagerefs.h"

namespace imaging {

using geometry::BoundsL;
using geometry::PointL;

namespace {

// The pixel and mask accessors take no context and read this instead, so only one trace can be
// active. A trace begun from inside a callback is refused by BeginTrace.
TraceState g_state;

// Clearing keepGoing as well ends the loops that test only that flag; error then tells a failure
// from a stop asked for by the callback.
void Fail(TraceContext& ctx) {
  ctx.error = 1;
  ctx.keepGoing = 0;
}

// The mask wraps directions both ways, so callers may pass d - 3 or search + i as they are: -1
// becomes 7 and 9 becomes 1.
PointL Step(const TraceContext& ctx, PointL p, int32_t d) {
  const PointL& v = ctx.directions[d & 7];
  return {p.x + v.x, p.y + v.y};
}

bool Region(TraceContext& ctx, PointL p) {
  return IsRegionPixel(ctx, p.x, p.y);
}

// user is the vector that OutlineSpans passes along; 0 reports that the span could not be stored.
int16_t AddSpan(void* user, const BoundsL& span) {
  return foundation::TryAppend(*static_cast<std::vector<BoundsL>*>(user), span) ? 1 : 0;
}

// The rows inside the outline (its own pixels included), cut to the area.
bool OutlineSpans(const TraceContext& ctx, const geometry::PointList& outline,
                  std::vector<BoundsL>& spans) {
  spans.clear();
  // An empty outline is no failure: it gives no spans.
  if (outline.count == 0) return true;
  const geometry::PolygonView polygon(outline.points, outline.count);
  return geometry::ScanConvertPolygons(std::span(&polygon, 1), true, &ctx.area, AddSpan, &spans);
}

int32_t Towards(int32_t from, int32_t to) {
  return to > from ? 1 : to < from ? -1 : 0;
}

// Every pixel the outline passes, walking from each point to the next one pixel at a time,
// sorted by row and column.
bool OutlinePixels(const geometry::PointList& outline, std::vector<PointL>& pixels) {
  pixels.clear();
  for (uint16_t i = 0; i < outline.count; ++i) {
    PointL p = outline.points[i];
    // The last point is paired with itself and adds one pixel; no line is drawn back to the first
    // point. Points where two steps meet are stored twice, which the search does not mind.
    const PointL to = outline.points[i + 1 < outline.count ? i + 1 : i];
    for (;;) {
      if (!foundation::TryAppend(pixels, p)) return false;
      if (p.x == to.x && p.y == to.y) break;
      // Both coordinates move until each one arrives, so a slanted step goes diagonally first:
      // (0,0) to (3,1) passes (1,1) and (2,1).
      p.x += Towards(p.x, to.x);
      p.y += Towards(p.y, to.y);
    }
  }
  // IsOutlinePixel searches with the same order, row before column. If one of the two changes
  // alone, the binary search misses pixels.
  auto before = [](const PointL& a, const PointL& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; };
  std::sort(pixels.begin(), pixels.end(), before);
  return true;
}

bool IsOutlinePixel(const std::vector<PointL>& pixels, int32_t x, int32_t y) {
  return std::binary_search(
      pixels.begin(), pixels.end(), PointL{x, y},
      [](const PointL& a, const PointL& b) { return a.y != b.y ? a.y < b.y : a.x < b.x; });
}

// The columns of a span between the outline pixels touching its two ends; false when none.
bool InteriorColumns(const std::vector<PointL>& pixels, const BoundsL& span, int32_t& from,
                     int32_t& to) {
  // Only the outline pixels at the two ends are cut off. With a span of 2 to 9 and outline pixels
  // at 2, 3, 6 and 9, the result is 4 to 8, and 6 is still in it.
  from = span.left;
  to = span.right;
  while (from <= to && IsOutlinePixel(pixels, from, span.top)) ++from;
  while (to >= from && IsOutlinePixel(pixels, to, span.top)) --to;
  return from <= to;
}

// The indexes k (0 .. steps - 1) for which corner + (k + 1) * step lies in the area.
bool StepsInArea(const BoundsL& area, PointL corner, PointL step, int32_t steps, int32_t& first,
                 int32_t& last) {
  int64_t lo = 1, hi = steps;
  auto limit = [&](int64_t at, int32_t d, int32_t low, int32_t high) {
    if (d == 0) {
      // Along a side that does not move in this coordinate, the side is either wholly within the
      // limits or wholly out; hi = 0 is below lo and makes the result empty.
      if (at < low || at > high) hi = 0;
      return;
    }
    // at + n * d within low..high, n = k + 1
    int64_t a = (int64_t{low} - at) * d, b = (int64_t{high} - at) * d;
    // With d at 1 or -1, multiplying does the work of dividing, but -1 turns the ends round. From
    // 5 going down within 0 to 9, a is 5 and b is -4, so n may be 5 at most.
    if (a > b) std::swap(a, b);
    lo = std::max(lo, a);
    hi = std::min(hi, b);
  };
  limit(corner.x, step.x, area.left, area.right);
  limit(corner.y, step.y, area.top, area.bottom);
  if (lo > hi) return false;
  // Goes back from n, which counts from 1, to the caller's k, which counts from 0.
  first = int32_t(lo - 1);
  last = int32_t(hi - 1);
  return true;
}

// Outside the area everything counts as background, so the border is an edge for any other region
// colour. Inside, a pixel of another colour is an edge unless its neighbours all agree, which
// makes it a mere speck.
bool IsEdgePixel(TraceContext& ctx, PointL p) {
  if (!IsInTraceArea(ctx, p.x, p.y)) return ctx.regionColour != ctx.background;
  return PixelColour(ctx, p.x, p.y) != ctx.regionColour && !IsUniformlySurrounded(ctx, p.x, p.y);
}

// A region inside a region, traced in its colour; the caller's colour comes back afterwards.
void TraceNested(TraceContext& ctx, COLORREF colour, PointL start, int32_t direction) {
  const COLORREF saved = ctx.regionColour;
  ctx.regionColour = colour;
  TraceRegion(ctx, start, direction);
  ctx.regionColour = saved;
}

// The result points either into image or into converted, so both must outlive its use. It is null
// when there is no image or the conversion gives nothing.
const RasterRecord* RasterOf(const graphics::ImageRef& image,
                             std::unique_ptr<RasterRecord>& converted) {
  if (!image.image) return nullptr;
  if (image.kind == graphics::IMAGEKIND_RASTER) {
    return static_cast<const RasterRecord*>(image.image.get());
  }
  converted = ImageRefToRasterRecord(image);
  return converted.get();
}

// The area to trace: the rectangle cut to the image, or the whole image; false when empty.
bool TraceAreaOf(const RasterBitmap& bitmap, const BoundsL* rect, BoundsL& area) {
  // Bounds include their last row and column. The rectangle may have its corners in either order:
  // on an image 100 wide, left 120 and right 40 give columns 40 to 99.
  area = {0, 0, bitmap.width - 1, bitmap.height - 1};
  if (rect) {
    area.left = std::max(area.left, std::min(rect->left, rect->right));
    area.top = std::max(area.top, std::min(rect->top, rect->bottom));
    area.right = std::min(area.right, std::max(rect->left, rect->right));
    area.bottom = std::min(area.bottom, std::max(rect->top, rect->bottom));
  }
  return area.left <= area.right && area.top <= area.bottom;
}

// Sets neither directions nor depth, which keep the values a new TraceContext starts with.
void SetUp(TraceContext& ctx, const RasterBitmap& bitmap, const BoundsL& area,
           TraceCallback callback, void* user, COLORREF first, COLORREF second) {
  ctx.bitmap = &bitmap;
  ctx.area = area;
  ctx.regionColour = first;
  ctx.background = second;
  ctx.maskInUse = 1;
  ctx.keepGoing = 1;
  ctx.error = 0;
  ctx.callback = callback;
  ctx.user = user;
}

// -1 after a failure, 0 when the callback stopped the trace, 1 when it ran to its end.
int16_t ResultOf(const TraceContext& ctx) {
  return ctx.error ? int16_t(-1) : ctx.keepGoing;
}

}  // namespace

const TraceState& CurrentTraceState() {
  return g_state;
}

// The bitmap is only pointed to, so it must live until EndTrace. A mask size of zero makes no
// mask: pixels can then be read, but each mask access gives -1.
bool BeginTrace(const RasterBitmap* bitmap, int32_t maskWidth, int32_t maskHeight) {
  if (g_state.active || !bitmap || bitmap->width <= 0 || bitmap->height <= 0) return false;
  const int32_t stride = RasterBytesPerRowFor(bitmap->width, bitmap->planes, bitmap->bitsPerPixel);
  // Once the rows are known to hold bytesPerRow for the full height, GetTracePixel needs to check
  // only x and y.
  if (stride < 0 || bitmap->bytesPerRow < stride ||
      bitmap->rows.size() < size_t(bitmap->bytesPerRow) * size_t(bitmap->height) || maskWidth < 0 ||
      maskHeight < 0 || maskWidth > bitmap->width || maskHeight > bitmap->height) {
    return false;
  }
  g_state = TraceState();
  g_state.active = true;
  g_state.image = bitmap;
  if (maskWidth > 0 && maskHeight > 0) {
    g_state.maskWidth = maskWidth;
    g_state.maskHeight = maskHeight;
    g_state.maskStride = (maskWidth + 7) / 8;
    // Without memory for the mask the state is cleared again, so that a later trace is not refused
    // as if one were active.
    if (!foundation::TryResize(g_state.mask, size_t(g_state.maskStride) * size_t(maskHeight))) {
      g_state = TraceState();
      return false;
    }
    // A set bit means not yet visited.
    std::fill(g_state.mask.begin(), g_state.mask.end(), uint8_t(0xFF));
  }
  return true;
}

// Another bitmap's pointer changes nothing, so a trace is ended only for the bitmap it was begun
// with.
void EndTrace(const RasterBitmap* bitmap) {
  if (g_state.active && g_state.image == bitmap) g_state = TraceState();
}

COLORREF GetTracePixel(int32_t x, int32_t y) {
  const RasterBitmap* b = g_state.image;
  if (!g_state.active || !b || x < 0 || y < 0 || x >= b->width || y >= b->height) {
    return kTracePixelFailed;
  }
  // The top byte is dropped so that colours compare by their 24 colour bits alone.
  return RasterBitmapPixel(*b, x, y) & 0x00FFFFFF;
}

// Coordinates count from the corner of the mask, not of the image. The leftmost pixel is the high
// bit: x = 10 is in byte 1 under 0x80 >> 2 = 0x20.
int16_t GetMaskBit(int32_t x, int32_t y) {
  if (!g_state.active || x < 0 || y < 0 || x >= g_state.maskWidth || y >= g_state.maskHeight) {
    return -1;
  }
  const uint8_t byte = g_state.mask[size_t(y) * size_t(g_state.maskStride) + size_t(x / 8)];
  return (byte & (0x80 >> (x & 7))) ? 1 : 0;
}

// Returns the value it was given, so a negative result means failure only while callers pass 0 or
// more.
int16_t SetMaskBit(int32_t x, int32_t y, int16_t value) {
  if (!g_state.active || x < 0 || y < 0 || x >= g_state.maskWidth || y >= g_state.maskHeight) {
    return -1;
  }
  uint8_t& byte = g_state.mask[size_t(y) * size_t(g_state.maskStride) + size_t(x / 8)];
  const uint8_t bit = uint8_t(0x80 >> (x & 7));
  byte = value ? uint8_t(byte | bit) : uint8_t(byte & ~bit);
  return value;
}

bool IsInTraceArea(const TraceContext& ctx, int32_t x, int32_t y) {
  return x >= ctx.area.left && x <= ctx.area.right && y >= ctx.area.top && y <= ctx.area.bottom;
}

// A pixel outside the area counts as visited and is no error. Inside it the mask must have a bit,
// so -1 fails the trace.
bool IsUnvisited(TraceContext& ctx, int32_t x, int32_t y) {
  if (!IsInTraceArea(ctx, x, y)) return false;
  const int16_t bit = GetMaskBit(x - ctx.area.left, y - ctx.area.top);
  if (bit < 0) Fail(ctx);
  return bit == 1;
}

// Since the outside reads as background, a region that runs to the border of the area is closed
// there.
COLORREF PixelColour(TraceContext& ctx, int32_t x, int32_t y) {
  if (!IsInTraceArea(ctx, x, y)) return ctx.background;
  const COLORREF c = GetTracePixel(x, y);
  if (c == kTracePixelFailed) {
    Fail(ctx);
    return ctx.background;
  }
  return c;
}

bool IsRegionPixel(TraceContext& ctx, int32_t x, int32_t y) {
  return PixelColour(ctx, x, y) == ctx.regionColour;
}

// Pixels outside the area are passed over without an error.
void MarkVisited(TraceContext& ctx, int32_t x, int32_t y) {
  if (IsInTraceArea(ctx, x, y) && SetMaskBit(x - ctx.area.left, y - ctx.area.top, 0) < 0) {
    Fail(ctx);
  }
}

// Background pixels are joined only along the axes (odd directions), other colours across corners
// too. A background pixel with an axis neighbour outside the area is joined to the outside and so
// not isolated. Visited neighbours do not count, so the answer can change as the trace goes on.
bool IsIsolated(TraceContext& ctx, int32_t x, int32_t y, COLORREF colour) {
  const bool background = colour == ctx.background;
  for (int32_t d = 0; d < 8; ++d) {
    if (background && (d & 1) == 0) continue;
    const PointL n = Step(ctx, {x, y}, d);
    if (!IsInTraceArea(ctx, n.x, n.y)) {
      if (background) return false;
      continue;
    }
    if (IsUnvisited(ctx, n.x, n.y) && PixelColour(ctx, n.x, n.y) == colour) return false;
  }
  return true;
}

// Tells whether the unvisited neighbours all have the given colour; the pixel's own colour is not
// looked at. TraceInterior asks this with the colour of the run to recognise a speck inside it.
bool IsInteriorPixel(TraceContext& ctx, int32_t x, int32_t y, COLORREF colour) {
  for (int32_t d = 0; d < 8; ++d) {
    const PointL n = Step(ctx, {x, y}, d);
    if (!IsInTraceArea(ctx, n.x, n.y)) {
      if (colour != ctx.background) return false;
      continue;
    }
    if (IsUnvisited(ctx, n.x, n.y) && PixelColour(ctx, n.x, n.y) != colour) return false;
  }
  return true;
}

// The neighbour in direction 0 sets the colour to compare with, even if it is visited or outside;
// the others count only while unvisited.
bool IsUniformlySurrounded(TraceContext& ctx, int32_t x, int32_t y) {
  const PointL first = Step(ctx, {x, y}, 0);
  const COLORREF colour = PixelColour(ctx, first.x, first.y);
  for (int32_t d = 0; d < 8; ++d) {
    const PointL n = Step(ctx, {x, y}, d);
    if (IsUnvisited(ctx, n.x, n.y) && PixelColour(ctx, n.x, n.y) != colour) return false;
  }
  return true;
}

// Walks round the region by always taking the first region pixel met in rising direction from
// search. start should be a pixel of the region, with startDirection pointing out of it. Gives the
// number of points, or -1 on a read failure or a full list. The mask is neither read nor changed.
int32_t FollowContour(TraceContext& ctx, geometry::PointList& list, PointL start,
                      int32_t startDirection) {
  PointL current = start;
  int32_t search = startDirection & 7;
  int32_t first = -1;
  int32_t previous = -1;
  // Every step adds a point, and the list holds kMaxListPoints at most: the follower cannot
  // go round for ever.
  for (int32_t steps = 0;; ++steps) {
    if (!geometry::CPointList::AppendPointSkipDuplicates(list, current)) return -1;
    int32_t d = -1;
    for (int32_t i = 0; i < 8 && d < 0; ++i) {
      if (Region(ctx, Step(ctx, current, search + i))) d = (search + i) & 7;
    }
    if (ctx.error) return -1;
    // No neighbour belongs to the region: a lone pixel gives an outline of one point.
    if (d < 0) return list.count;
    // The corner rules below may change d, so the end test accepts either the direction found or
    // the one taken.
    const int32_t found = d;
    PointL next = Step(ctx, current, d);
    if (steps == 0) {
      // A diagonal first step that would cut a corner goes along the axis instead.
      if ((d & 1) == 0 && !Region(ctx, Step(ctx, current, d - 2)) &&
          Region(ctx, Step(ctx, current, d - 3)) && Region(ctx, Step(ctx, current, d + 1)) &&
          Region(ctx, Step(ctx, next, d - 1)) && !Region(ctx, Step(ctx, next, d - 2))) {
        d = (d + 1) & 7;
        next = Step(ctx, current, d);
      }
      first = d;
    } else {
      // Coming back to the start is not enough, since a narrow region passes it more than once.
      // The walk ends only when it would also leave as it did the first time.
      if (current.x == start.x && current.y == start.y && (found == first || d == first)) {
        return list.count;
      }
      // An axis step followed by a diagonal round the same corner stays on the axis.
      if ((previous & 1) == 1 && d == ((previous - 1) & 7) &&
          Region(ctx, Step(ctx, current, previous)) && Region(ctx, Step(ctx, next, d - 1)) &&
          !Region(ctx, Step(ctx, next, d - 2))) {
        // With a previous step of 3 and 2 found now, the step becomes 3 again; the pixel there was
        // just tested to be the region's.
        d = previous;
        next = Step(ctx, current, d);
      }
    }
    if (ctx.error) return -1;
    // The search turns back by two directions, so the outer side is looked at first and the walk
    // keeps to the edge: after a step of 5 it begins at 3.
    search = (d - 2) & 7;
    previous = d;
    current = next;
  }
}

// Reports one region, then what lies inside it, then marks all of it visited. TraceInterior calls
// back here for nested regions, so the depth limit is what bounds the recursion.
void TraceRegion(TraceContext& ctx, PointL start, int32_t startDirection) {
  if (!ctx.keepGoing) return;
  if (ctx.depth >= kMostNestedTraceRegions) {
    Fail(ctx);
    return;
  }
  // Takes the depth back on each way out, early returns included.
  struct Depth {
    int32_t& depth;
    explicit Depth(int32_t& d) : depth(d) { ++depth; }
    ~Depth() { --depth; }
  } nested(ctx.depth);

  geometry::PointList outline;
  // An outline too long for the list fails the trace rather than leaving the region to be
  // found again from each of its pixels.
  if (FollowContour(ctx, outline, start, startDirection) < 0) {
    Fail(ctx);
    return;
  }
  if (outline.count > 0 && ctx.callback) {
    // A callback result of 0 stops the whole trace, not just this region.
    ctx.keepGoing = ctx.callback(ctx.user, outline.points, outline.count, ctx.regionColour,
                                 ctx.regionColour) != 0;
  }
  if (!ctx.keepGoing) return;
  std::vector<BoundsL> spans;
  if (!OutlineSpans(ctx, outline, spans)) {
    Fail(ctx);
    return;
  }
  TraceInterior(ctx, spans, outline);
  // Marked only after the interior has been walked, because TraceInterior skips visited pixels and
  // would find nothing. Without the marks the outer scan would trace this region again from its
  // next pixel.
  for (const BoundsL& span : spans) {
    for (int32_t x = span.left; x <= span.right && !ctx.error; ++x) MarkVisited(ctx, x, span.top);
  }
}

// Goes along each row inside the outline, keeping the colour of the current run, and traces a
// region where the colour changes.
void TraceInterior(TraceContext& ctx, const std::vector<BoundsL>& spans,
                   const geometry::PointList& outline) {
  std::vector<PointL> pixels;
  if (!OutlinePixels(outline, pixels)) {
    Fail(ctx);
    return;
  }
  // Taking the outline out first keeps its pixels from counting as neighbours in the isolation
  // tests below.
  for (const PointL& p : pixels) MarkVisited(ctx, p.x, p.y);
  bool reported = false;
  for (const BoundsL& span : spans) {
    int32_t from = 0, to = -1;
    if (!InteriorColumns(pixels, span, from, to)) continue;
    const int32_t y = span.top;
    bool inRun = false;
    COLORREF run = 0;
    for (int32_t x = from; x <= to; ++x) {
      if (!ctx.keepGoing) return;
      // A visited pixel ends the run, so that no run reaches across a region already traced.
      if (!IsUnvisited(ctx, x, y)) {
        inRun = false;
        continue;
      }
      const COLORREF c = PixelColour(ctx, x, y);
      if (!reported) {
        reported = true;
        // The first unvisited pixel inside is announced by a call without points that carries its
        // colour. Its result is ignored, so this call cannot stop the trace.
        if (ctx.callback) (void)ctx.callback(ctx.user, nullptr, 0, RGB(0, 0, 0), c);
      }
      if (!inRun) {
        run = c;
        // An isolated pixel starts no run, and the next pixel tries again.
        inRun = !IsIsolated(ctx, x, y, c);
        continue;
      }
      if (c == run) continue;
      bool traced = false;
      // Which side of the change is traced depends on the run. If columns 4 to 6 have a colour
      // other than the background and 7 differs, the region is traced from 6, unless 7 is just a
      // speck in it. If 4 to 6 are background, it is traced from 7, unless that pixel is isolated.
      if (run != ctx.background) {
        if (!IsInteriorPixel(ctx, x, y, run)) {
          TraceNested(ctx, run, {x - 1, y}, 3);
          traced = true;
        }
      } else if (!IsIsolated(ctx, x, y, c)) {
        TraceNested(ctx, c, {x, y}, 7);
        traced = true;
      }
      if (!traced) continue;
      if (!ctx.keepGoing) return;
      // A new run starts at this pixel when the traced region left it unvisited.
      inRun = false;
      if (IsUnvisited(ctx, x, y)) {
        run = PixelColour(ctx, x, y);
        inRun = !IsIsolated(ctx, x, y, run);
      }
    }
  }
}

// Looks for an edge on square rings of growing radius around the point. direction must be odd, an
// axis, so that the one before it is a diagonal and leads to a corner of the ring.
bool FindBoundary(TraceContext& ctx, PointL point, int32_t direction, PointL& boundary,
                  int32_t& towardsEdge) {
  const BoundsL& a = ctx.area;
  const bool outsideIsEdge = ctx.regionColour != ctx.background;
  for (int64_t r = 1;; ++r) {
    // Gives up once the ring lies outside the area on all four sides.
    if (point.x - r < a.left && point.x + r > a.right && point.y - r < a.top &&
        point.y + r > a.bottom) {
      return false;
    }
    const PointL d0 = ctx.directions[(direction - 1) & 7];
    PointL corner{int32_t(point.x + r * d0.x), int32_t(point.y + r * d0.y)};
    for (int32_t side = 1; side <= 4; ++side) {
      const int32_t s = (direction + 2 * side) & 7;
      const PointL step = ctx.directions[s];
      // Each side has 2 * r steps, so the ring of radius 2 takes 4 * 4 = 16 pixels.
      const int32_t steps = int32_t(2 * r);
      // These cover the whole side, and stay so when the outside is an edge, because StepsInArea
      // is then not called.
      int32_t first = 0, last = steps - 1;
      // Outside the area nothing is an edge on the background: only the part inside is walked.
      const bool walk = outsideIsEdge || StepsInArea(a, corner, step, steps, first, last);
      for (int32_t k = first; walk && k <= last; ++k) {
        const PointL at{corner.x + (k + 1) * step.x, corner.y + (k + 1) * step.y};
        // The outline starts from the pixel before the edge, which must be the region's: a
        // ring's corner need not be.
        const PointL before{at.x - step.x, at.y - step.y};
        if (IsEdgePixel(ctx, at) && Region(ctx, before)) {
          // The result is a region pixel and the direction from it to the edge, which is how
          // FollowContour wants its start.
          boundary = before;
          towardsEdge = s;
          return true;
        }
        if (ctx.error) return false;
      }
      // The next side begins where this one ends, even if no pixel of it was walked.
      corner = {corner.x + steps * step.x, corner.y + steps * step.y};
    }
  }
}

// Gives the colour of the first pixel inside the outline that is not isolated, or the region's own
// colour when there is none.
COLORREF FindInnerColour(TraceContext& ctx, const geometry::PointList& outline) {
  std::vector<BoundsL> spans;
  std::vector<PointL> pixels;
  if (!OutlineSpans(ctx, outline, spans) || !OutlinePixels(outline, pixels)) {
    Fail(ctx);
    return ctx.regionColour;
  }
  for (const BoundsL& span : spans) {
    int32_t from = 0, to = -1;
    if (!InteriorColumns(pixels, span, from, to)) continue;
    for (int32_t x = from; x <= to && !ctx.error; ++x) {
      const COLORREF c = PixelColour(ctx, x, span.top);
      if (!IsIsolated(ctx, x, span.top, c)) return c;
    }
  }
  return ctx.regionColour;
}

// An image that gives no raster returns -1, but an empty area returns 1, as there is nothing to
// trace.
int16_t TraceImageRegions(TraceCallback callback, void* user, COLORREF first, COLORREF second,
                          const BoundsL* rect, const graphics::ImageRef& image) {
  std::unique_ptr<RasterRecord> converted;
  const RasterRecord* raster = RasterOf(image, converted);
  if (!raster || !raster->bitmap) return -1;
  const RasterBitmap& bitmap = *raster->bitmap;
  BoundsL area;
  if (bitmap.width <= 0 || bitmap.height <= 0 || !TraceAreaOf(bitmap, rect, area)) return 1;
  TraceContext ctx;
  SetUp(ctx, bitmap, area, callback, user, first, second);
  if (!BeginTrace(&bitmap, area.right - area.left + 1, area.bottom - area.top + 1)) return -1;
  for (int32_t y = area.top; y <= area.bottom && ctx.keepGoing; ++y) {
    for (int32_t x = area.left; x <= area.right && ctx.keepGoing; ++x) {
      if (!IsUnvisited(ctx, x, y)) continue;
      const COLORREF c = PixelColour(ctx, x, y);
      ctx.regionColour = c;
      // The scan runs down the rows from the left, so a region is entered at the first of its
      // unvisited pixels. Background and isolated pixels are passed by without being marked.
      if (c != ctx.background && !IsIsolated(ctx, x, y, c)) TraceRegion(ctx, {x, y}, 7);
    }
  }
  EndTrace(&bitmap);
  return ResultOf(ctx);
}

namespace {

// From a pixel of the region, the last region pixel going left before the edge, with the
// direction towards the edge; false without one inside the area.
bool StraightBoundary(TraceContext& ctx, PointL point, PointL& boundary, int32_t& towardsEdge) {
  // The direction to the left is looked up by its vector, so this does not depend on the order of
  // the table.
  int32_t left = -1;
  for (int32_t d = 0; d < 8; ++d)
    if (ctx.directions[d].x == -1 && ctx.directions[d].y == 0) left = d;
  if (left < 0 || !Region(ctx, point)) return false;
  PointL at = point;
  // The loop may step to the column just outside the area, which reads as background. A region of
  // another colour that touches the border thus ends at area.left.
  while (at.x > ctx.area.left - 1) {
    const PointL next{at.x - 1, at.y};
    if (!Region(ctx, next)) {
      boundary = at;
      towardsEdge = left;
      return !ctx.error;
    }
    at = next;
  }
  return false;
}

}  // namespace

int16_t TraceImageRegionAt(TraceCallback callback, void* user, PointL point, COLORREF first,
                           COLORREF second, const BoundsL* rect, const graphics::ImageRef& image) {
  std::unique_ptr<RasterRecord> converted;
  const RasterRecord* raster = RasterOf(image, converted);
  if (!raster || !raster->bitmap) return -1;
  const RasterBitmap& bitmap = *raster->bitmap;
  BoundsL area;
  if (bitmap.width <= 0 || bitmap.height <= 0 || !TraceAreaOf(bitmap, rect, area)) return 1;
  TraceContext ctx;
  SetUp(ctx, bitmap, area, callback, user, first, second);
  if (!BeginTrace(&bitmap, area.right - area.left + 1, area.bottom - area.top + 1)) return -1;
  // Ends the trace on each of the returns below, so that the shared state is free for the next
  // one.
  struct Scope {
    const RasterBitmap* b;
    ~Scope() { EndTrace(b); }
  } scope{&bitmap};

  // A point outside the area reads as background and is handled as such.
  const COLORREF c = PixelColour(ctx, point.x, point.y);
  ctx.regionColour = c;
  // A lone pixel is taken as background.
  if (c != ctx.background && IsIsolated(ctx, point.x, point.y, c))
    ctx.regionColour = ctx.background;
  PointL boundary{};
  int32_t towards = 0;
  if (!FindBoundary(ctx, point, 1, boundary, towards)) {
    // A region ringed all round by the background has no edge pixel that the ring walk meets
    // from a region pixel: its edge lies straight across from the point.
    if (ctx.error || ctx.regionColour == ctx.background ||
        !StraightBoundary(ctx, point, boundary, towards))
      return ResultOf(ctx);
  }
  if (ctx.regionColour == ctx.background) {
    // On the background: the region beyond the edge is the one traced.
    const PointL beyond = Step(ctx, boundary, towards);
    // From here on the region is the colour beyond the edge, and the second search starts there,
    // looking back the opposite way: towards 3 becomes 7. Finding no boundary is no failure and
    // returns 1 without calling the callback.
    ctx.regionColour = PixelColour(ctx, beyond.x, beyond.y);
    if (!FindBoundary(ctx, beyond, (towards + 4) & 7, boundary, towards)) return ResultOf(ctx);
  }
  geometry::PointList outline;
  if (FollowContour(ctx, outline, boundary, towards) < 0) {
    Fail(ctx);
    return ResultOf(ctx);
  }
  if (outline.count > 0 && ctx.keepGoing) {
    // Nothing has been marked visited in this trace, so the isolation test sees the whole mask.
    // The callback gets the inner colour beside the region's, where TraceRegion passes the
    // region's twice.
    const COLORREF inner = FindInnerColour(ctx, outline);
    if (!ctx.error && callback) {
      ctx.keepGoing = callback(user, outline.points, outline.count, ctx.regionColour, inner) != 0;
    }
  }
  return ResultOf(ctx);
}

}  // namespace imaging
