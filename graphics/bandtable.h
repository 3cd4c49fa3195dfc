// The slicing sinks. The rectangles sink hands every coalesced rectangle of a polygon
// set to a callback; the bands sink gathers the rectangles into bands (polygons that
// follow the shape down through consecutive rectangles) in the geometry band table and
// hands every finished band's outline to a callback.
#pragma once

#include <cstdint>

#include "geometry/bandtable.h"
#include "geometry/pointlist.h"
#include "graphics/rowslicer.h"

namespace graphics {

using geometry::BandCallback;
using geometry::CBandTable;
using geometry::PointList;

// A 0 result stops the conversion.
using RectCallback = int16_t (*)(void* argument, const BoundsL* rect);

// Cut a polygon set (device units) into coalesced rectangles or into bands; 1 when
// the slice (and for rectangles the flush) succeeded. A band's outline places its steps
// so that slicing it again with exclusive ends gives back exactly its rectangles, which
// lets a device fill bands through its own rectangle fill pixel for pixel.
int16_t SlicePolygonsToRects(RectCallback callback, void* argument, int16_t winding,
                             int16_t exclusiveEnds, const PointListEntry* polygons, uint16_t count);
int16_t SlicePolygonsToBands(BandCallback callback, void* argument, int16_t winding,
                             int16_t exclusiveEnds, const PointListEntry* polygons, uint16_t count);

}  // namespace graphics
