// Image tracing: the colour regions of a raster image become polygon outlines. Every connected
// area of one colour is followed along its edge by an 8-neighbour contour follower into a
// closed outline of pixel positions, which goes with its colour to the caller's callback; a
// visited-pixel mask keeps each pixel in at most one region, and regions lying inside a region
// are traced from within it. Pixels of the background colour never make regions of their own,
// and pixels outside the traced area count as background.
//
// One trace runs at a time: the trace state (the image being read and the mask) is process-wide
// and a second trace while one runs fails.
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/pointlist.h"
#include "graphics/imageref.h"
#include "imaging/rasterrecord.h"
#include "win/gdi.h"

namespace imaging {

// (user data, outline points or null, point count, first colour, second colour) -> 0 stops the
// trace, any other value goes on.
using TraceCallback = int16_t (*)(void* user, const geometry::PointL* points, uint16_t count,
                                  COLORREF first, COLORREF second);

// A pixel or mask bit that cannot be read.
inline constexpr COLORREF kTracePixelFailed = 0xFFFFFFFF;
// Regions inside regions are traced this many levels deep at most; a deeper one fails the trace.
inline constexpr int32_t kMostNestedTraceRegions = 256;

struct TraceContext {
  const RasterBitmap* bitmap = nullptr;
  int16_t maskInUse = 1;
  int16_t error = 0;
  int16_t keepGoing = 1;
  geometry::BoundsL area{};  // inclusive, in image pixels, always within the image
  COLORREF regionColour = 0;
  COLORREF background = 0;
  // dx, dy of the eight directions, counter-clockwise on screen (y grows downwards).
  geometry::PointL directions[8] = {{-1, -1}, {-1, 0}, {-1, 1}, {0, 1},
                                    {1, 1},   {1, 0},  {1, -1}, {0, -1}};
  TraceCallback callback = nullptr;
  void* user = nullptr;
  int32_t depth = 0;  // nested TraceRegion calls
};

struct TraceState {
  bool active = false;
  const RasterBitmap* image = nullptr;
  int32_t maskWidth = 0;
  int32_t maskHeight = 0;
  int32_t maskStride = 0;
  std::vector<uint8_t> mask;  // one bit a pixel, set while not yet visited
};

// The process-wide state (for tests: whether a trace holds it).
const TraceState& CurrentTraceState();

// Takes the trace state for the bitmap; for a nonzero mask size makes the mask with every bit
// set. False when the state is held already, the bitmap's rows do not match its size, or the
// mask cannot be made (the state is then free again).
bool BeginTrace(const RasterBitmap* bitmap, int32_t maskWidth, int32_t maskHeight);
// Frees the state when it is held for that bitmap.
void EndTrace(const RasterBitmap* bitmap);

// The pixel's colour; kTracePixelFailed when the state is not held or (x, y) lies outside the
// image.
COLORREF GetTracePixel(int32_t x, int32_t y);
// Mask bits addressed from the mask's top left: 0, 1, or -1 when not held or outside.
int16_t GetMaskBit(int32_t x, int32_t y);
int16_t SetMaskBit(int32_t x, int32_t y, int16_t value);

// The pixel tests, on image coordinates. A read failure sets the context's error flag and
// clears its continue flag.
bool IsInTraceArea(const TraceContext& ctx, int32_t x, int32_t y);
bool IsUnvisited(TraceContext& ctx, int32_t x, int32_t y);
COLORREF PixelColour(TraceContext& ctx, int32_t x, int32_t y);
bool IsRegionPixel(TraceContext& ctx, int32_t x, int32_t y);
void MarkVisited(TraceContext& ctx, int32_t x, int32_t y);
// No neighbour shares the colour (all eight looked at, only the four axis ones for the
// background, for which a neighbour outside the area shares).
bool IsIsolated(TraceContext& ctx, int32_t x, int32_t y, COLORREF colour);
// Every unvisited neighbour in the area has the colour, and only a background pixel may touch
// the area's edge.
bool IsInteriorPixel(TraceContext& ctx, int32_t x, int32_t y, COLORREF colour);
bool IsUniformlySurrounded(TraceContext& ctx, int32_t x, int32_t y);

// The outline of the region pixels around the start into the list; the point count, or -1 when
// the list cannot grow or a pixel cannot be read.
int32_t FollowContour(TraceContext& ctx, geometry::PointList& list, geometry::PointL start,
                      int32_t startDirection);
// The region's outline to the callback, then its inside, then every pixel within it visited.
void TraceRegion(TraceContext& ctx, geometry::PointL start, int32_t startDirection);
// The regions inside an outline (its spans one row each) traced in turn.
void TraceInterior(TraceContext& ctx, const std::vector<geometry::BoundsL>& spans,
                   const geometry::PointList& outline);
// The nearest pixel of the region's edge around the point: P, and the direction from P towards
// the edge; false when there is none within the area.
bool FindBoundary(TraceContext& ctx, geometry::PointL point, int32_t direction,
                  geometry::PointL& boundary, int32_t& towardsEdge);
// The colour of the first pixel inside the outline that is not isolated; the region colour
// when there is none.
COLORREF FindInnerColour(TraceContext& ctx, const geometry::PointList& outline);

// Every region of the rectangle (null: the whole image; a rectangle is cut to the image).
// 1 when the whole area was traced, 0 when the callback stopped it, -1 on a failure.
int16_t TraceImageRegions(TraceCallback callback, void* user, COLORREF first, COLORREF second,
                          const geometry::BoundsL* rect, const graphics::ImageRef& image);
// The one region under the point; the same results.
int16_t TraceImageRegionAt(TraceCallback callback, void* user, geometry::PointL point,
                           COLORREF first, COLORREF second, const geometry::BoundsL* rect,
                           const graphics::ImageRef& image);

}  // namespace imaging
