/*
 * Puts the renderer's lines, polygons and images on the render context of the pass. The line and
 * polygon functions share one path: fetch the context, draw in its attributes or in a line colour
 * lent for the scope, then poll the progress callback. A refusal is kept in the render state, so
 * each later poll fails without asking again. Compound areas go through a clip path with one
 * closed polyline per contour. The remaining functions round projected values and map them to
 * device units.
 */
#include "scene3d/renderdraw.h"

#include <memory>
#include <vector>

#include "foundation/alloc.h"
#include "geometry/path.h"
#include "geometry/pathpiece.h"
#include "graphics/colorrecord.h"
#include "graphics/linefill.h"
#include "graphics/pathcollection.h"
#include "graphics/rendercontext.h"
#include "imaging/frameimage.h"
#include "scene3d/emit.h"
#include "scene3d/renderstate.h"
#include "scene3d/sceneimage.h"

namespace scene3d {

namespace {

// A colour byte of the render context: the component times 255, truncated, kept in 0..255.
uint8_t ColourByte(float component) {
  // For example, 0.5 gives 127.5 and so 127, while 1.2 gives 306, which is cut to 255. The limits
  // are applied before the cast, which would otherwise keep only the low eight bits.
  const int32_t v = geometry::TruncToLong(double{component} * 255.0);
  return static_cast<uint8_t>(v < 0 ? 0 : (v > 255 ? 255 : v));
}

// Whether points given in drawing coordinates lie at least partly inside the pass's clip.
bool MeetsClip(const geometry::PointL* points, uint16_t count, const C3DRenderState& state) {
  // No points means nothing to draw, so the answer is given before any bounds are built. The test
  // below uses the bounding box only: an outline whose box overlaps the clip passes even if its
  // area misses it.
  if (count == 0) return false;
  geometry::BoundsL bounds = geometry::kEmptyBounds;
  geometry::ExtendBoundsByPoints(bounds, points, count);
  return geometry::RectsOverlap(bounds, state.GetClipRect());
}

// The contours of a compound outline as [from, to) ranges, by the rule of the header.
template <typename Fn>
bool ForEachContour(uint16_t count, const uint16_t* ends, uint16_t endCount, Fn&& fn) {
  uint16_t from = 0;
  bool any = false;
  for (uint16_t k = 0; k < endCount; ++k) {
    const uint16_t end = ends[k];
    // With 10 points and the ends 3, 2, 12, 9 the ranges are [0, 4) and [4, 10): 2 lies before the
    // new start 4 and 12 beyond the points. An accepted end is below count, so end + 1 still fits
    // in 16 bits.
    if (end >= count || end < from) continue;
    if (!fn(from, static_cast<uint16_t>(end + 1))) return false;
    any = true;
    from = static_cast<uint16_t>(end + 1);
  }
  // The whole outline is the fallback only when no end was usable. Once a contour has been passed
  // on, points after the last usable end belong to none.
  return any || fn(uint16_t{0}, count);
}

// The contours drawn between a begin and end of a compound clip path: one area in the
// context's interior fill.
bool DrawCompoundArea(graphics::CRenderContext& context, const geometry::PointL* points,
                      uint16_t count, const uint16_t* ends, uint16_t endCount) {
  if (!context.BeginClipPath(0, graphics::PATHCOLL_AREAS | graphics::PATHCOLL_CLOSED_GROUPS)) {
    return false;
  }
  const bool drawn = ForEachContour(count, ends, endCount, [&](uint16_t from, uint16_t to) {
    return context.DrawPolyline(points + from, static_cast<uint16_t>(to - from), true) != 0;
  });
  // EndClipPath stands first in the condition so that it runs after a failed contour too; every
  // successful begin gets its end, which is told of the failure through the flag.
  return context.EndClipPath(!drawn) != 0 && drawn;
}

// Makes the first colour the context's line fill for the scope, borrowed; the attributes
// (with their owned bits) come back when it ends.
class CSceneLineColour {
 public:
  CSceneLineColour(graphics::CRenderContext& context, const SceneColour& colour)
      : m_saver(context),
        m_line(graphics::MakeRgbColor(ColourByte(colour.red), ColourByte(colour.green),
                                      ColourByte(colour.blue))) {
    // The context only borrows the fill, which is a member of this object, so the object has to
    // stay in scope for as long as drawing needs the colour. The saver is constructed before this
    // line and therefore holds the earlier attributes.
    context.SetLineFill(&m_line, false);
  }

 private:
  graphics::CRenderContext::AttributeSaver m_saver;
  graphics::CSolidLineFill m_line;
};

}  // namespace

int32_t RoundSceneValue(double v) {
  // So 0.5 becomes 1, -2.5 becomes -3, and 0.3 becomes 0 because 0.8 is truncated.
  return geometry::TruncToLong(v > 0.00001 ? v + 0.5 : v - 0.5);
}

bool PollSceneProgress(C3DRenderState& state) {
  if (state.IsCancelled()) return false;
  graphics::CRenderContext* context = state.GetRenderContext();
  if (!context) return true;
  const graphics::CRenderContext::AbortCallback callback = context->GetAbortCallback();
  // A nonzero answer means go on; zero marks the state, which lets a caller tell a cancelled pass
  // from a failed drawing, since both reach it as false.
  if (!callback || callback(context) != 0) return true;
  state.MarkCancelled();
  return false;
}

bool DrawSceneLine(int32_t x0, int32_t y0, int32_t x1, int32_t y1, C3DRenderState& state) {
  graphics::CRenderContext* context = state.GetRenderContext();
  if (!context) return false;
  const geometry::PointL points[2] = {{x0, y0}, {x1, y1}};
  if (!context->DrawPolyline(points, 2, false)) return false;
  return PollSceneProgress(state);
}

bool DrawScenePolygon(const geometry::PointL* points, uint16_t count, C3DRenderState& state) {
  graphics::CRenderContext* context = state.GetRenderContext();
  if (!context) return false;
  if (!context->DrawPolyline(points, count, true)) return false;
  return PollSceneProgress(state);
}

bool DrawSceneShadedPolygon(C3DRenderState& state, uint16_t count, const geometry::PointL* points,
                            const SceneColour* colours) {
  graphics::CRenderContext* context = state.GetRenderContext();
  if (!context) return false;
  // Skipping the drawing does not skip the poll at the end, so a pass whose polygons all miss the
  // clip can still be cancelled.
  if (MeetsClip(points, count, state) && state.GetMode() == RENDERMODE_POLYGONS) {
    geometry::Path path;
    auto piece = foundation::TryNew<geometry::PathPiece>();
    if (!piece) return false;
    geometry::InitPathPieceFromPoints(geometry::PIECE_POLYLINE, points, count, 1, 0, 0, *piece);
    // A piece that did not receive all its points counts as a failure, so no shortened outline is
    // drawn.
    if (piece->points.count != count || !geometry::AppendPathPiece(std::move(piece), path)) {
      return false;
    }
    const CSceneLineColour colour(*context, colours[0]);
    if (!context->DrawPath(path)) return false;
  }
  return PollSceneProgress(state);
}

bool DrawSceneCompoundPolygon(const geometry::PointL* points, uint16_t count, const uint16_t* ends,
                              uint16_t endCount, C3DRenderState& state) {
  // Neither the clip nor the render mode is tested here, unlike in the shaded variant below.
  graphics::CRenderContext* context = state.GetRenderContext();
  if (!context) return false;
  if (!DrawCompoundArea(*context, points, count, ends, endCount)) return false;
  return PollSceneProgress(state);
}

bool DrawSceneCompoundShadedPolygon(C3DRenderState& state, const uint16_t* ends, uint16_t endCount,
                                    const geometry::PointL* points, uint16_t count,
                                    const SceneColour* colours) {
  graphics::CRenderContext* context = state.GetRenderContext();
  if (!context) return false;
  if (MeetsClip(points, count, state) && state.GetMode() == RENDERMODE_POLYGONS) {
    const CSceneLineColour colour(*context, colours[0]);
    if (!DrawCompoundArea(*context, points, count, ends, endCount)) return false;
  }
  return PollSceneProgress(state);
}

bool DrawSceneImage(const geometry::BoundsL& destination, const geometry::BoundsL& source,
                    C3DImage& image, C3DRenderState& state) {
  graphics::CRenderContext* context = state.GetRenderContext();
  if (!context || !image.GetFrame()) return false;
  // The frame is lent to a frame image for the drawing and taken back afterwards.
  auto record = foundation::TryNew<imaging::FrameImage>();
  // Checked before the frame is taken, so running out of memory leaves the image with its frame.
  if (!record) return false;
  imaging::FrameImage* frameImage = record.get();
  imaging::FillFrameImageFromFrame(image.TakeFrame(), *frameImage);
  graphics::ImageRef reference(graphics::IMAGEKIND_FRAME, std::move(record));
  const int16_t drawn = context->DrawImage(destination, reference, &source, SRCCOPY);
  // The frame goes back whether or not the drawing succeeded. The record now belongs to the
  // reference, which must still be alive here for the plain pointer to be valid.
  image.SetFrame(std::move(frameImage->frame));
  return drawn != 0;
}

bool ProjectToDevice(const C3DVector* vertices, C3DVector* projected, int32_t* device,
                     uint16_t count, int16_t level, C3DRenderState& state) {
  (void)TransformToLevel(vertices, projected, count, level, 3, state);
  for (uint16_t i = 0; i < count; ++i) {
    device[3 * i] = RoundSceneValue(projected[i].x);
    device[3 * i + 1] = RoundSceneValue(projected[i].y);
    // A depth of 0.5 becomes 536870912. Values from 2 upwards would exceed 32 bits and saturate.
    device[3 * i + 2] = RoundSceneValue(double{projected[i].z} * 1073741824.0);
  }
  graphics::CRenderContext* context = state.GetRenderContext();
  if (!context) return true;
  // The device x and y of each vertex, mapped as the context maps its object points.
  std::vector<geometry::PointL> points(count);
  // The transform needs adjacent x and y pairs, while device holds three values a vertex, hence
  // the copy. The depths are left out of the mapping and stay as computed above.
  for (uint16_t i = 0; i < count; ++i) points[i] = {device[3 * i], device[3 * i + 1]};
  context->Transform().ObjectToDevicePoints(points.data(), count);
  for (uint16_t i = 0; i < count; ++i) {
    device[3 * i] = points[i].x;
    device[3 * i + 1] = points[i].y;
  }
  return true;
}

void MapPointsToDevice(geometry::PointL* points, uint16_t count, bool vectors,
                       C3DRenderState& state) {
  graphics::CRenderContext* context = state.GetRenderContext();
  if (!context) return;
  if (vectors) {
    context->Transform().ObjectToDeviceVectors(points, count);
  } else {
    context->Transform().ObjectToDevicePoints(points, count);
  }
}

}  // namespace scene3d
