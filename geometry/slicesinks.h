// The slicing sinks: what the row slicer's runs become. The rectangles sink hands every
// coalesced rectangle of a polygon set to a callback; the bands sink gathers the rectangles
// into bands (polygons that follow the shape down through consecutive rectangles) in a band
// table and hands every finished band's outline to a callback; the span sink and the region
// sink give the runs inside a clip rectangle, one row at a time or as rectangles. Devices,
// attribute painting, hit tests and regions all cut their polygons here; the software
// clipper's span engine, the text engine's band regions and the scene's edge stepper keep
// pixel rules of their own (the project's ARCHITECTURE.md sets the four side by side).
#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "geometry/bandtable.h"
#include "geometry/bounds.h"
#include "geometry/polygonset.h"

namespace geometry {

// A 0 result stops the conversion.
using RectCallback = int16_t (*)(void* argument, const BoundsL* rect);

// Cut a polygon set (device units) into coalesced rectangles or into bands; 1 when the slice
// (and for rectangles the flush) succeeded. A band's outline places its steps so that slicing
// it again with exclusive ends gives back exactly its rectangles, which lets a device fill
// bands through its own rectangle fill pixel for pixel.
int16_t SlicePolygonsToRects(RectCallback callback, void* argument, int16_t winding,
                             int16_t exclusiveEnds, std::span<const PolygonView> polygons);
int16_t SlicePolygonsToBands(BandCallback callback, void* argument, int16_t winding,
                             int16_t exclusiveEnds, std::span<const PolygonView> polygons);
// The same for a contour list: its area as rectangles (the sink on the stack) or as bands
// (the sink, with its band table, in a block of its own); the table is flushed and reset.
// 0 when the slice failed or memory ran out.
int16_t FillContourList(const PolygonSet& contours, int16_t winding, int16_t exclusiveEnds,
                        RectCallback callback, void* argument);
int16_t FillContourListWithBands(const PolygonSet& contours, int16_t winding, int16_t exclusiveEnds,
                                 BandCallback callback, void* argument);

// (user, span) -> 0 to stop; a span is one row: left..right at top = bottom.
using SpanCallback = int16_t (*)(void* user, const BoundsL& span);

// The area of the polygons (nonzero winding when winding is set, even-odd otherwise) as the
// row slicer's runs with inclusive ends: a pixel the outline passes through counts as inside,
// so that a point on a shape's own edge hits it. Only the parts inside clip are produced;
// without a clip, those inside the device range. False when the callback stopped.
bool ScanConvertPolygons(std::span<const PolygonView> polygons, bool winding, const BoundsL* clip,
                         SpanCallback callback, void* user);
// The same area as rectangles (the runs coalesced), ordered by top and then left; false when
// memory runs out.
[[nodiscard]] bool BuildRegionFromPolygons(std::span<const PolygonView> polygons, bool winding,
                                           const BoundsL* clip, std::vector<BoundsL>& rects);

}  // namespace geometry
