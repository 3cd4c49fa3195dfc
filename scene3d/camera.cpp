/*
 * Keeps a camera's derived view in step with its stored values and maps vertices between camera
 * space and the output. Setters and Read only store values and mark the camera changed;
 * PrepareCamera or UpdateCameraTransform then rebuilds the axes, the view matrix, the projection
 * parameters and the usable mark. Projecting and unprojecting read those derived values without
 * refreshing them, so an update has to come first. Fitting the depth range also reads the current
 * view matrix, and marks the camera changed again.
 */
#include "scene3d/camera.h"

#include <cmath>

#include "foundation/alloc.h"
#include "scene3d/bounds.h"
#include "scene3d/chunkstream.h"

namespace scene3d {

namespace {

bool IsFinite(const C3DVector& v) {
  return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z);
}

// Tests only that the vector is finite and not zero, not its length. That is enough here because
// UpdateCameraView has already normalized the axes it is used on.
bool IsUnit(const C3DVector& v) {
  return IsFinite(v) && (v.x != 0 || v.y != 0 || v.z != 0);
}

bool IsFinite(const C3DMatrix& m) {
  for (const auto& row : m.m) {
    for (const double v : row) {
      if (!std::isfinite(v)) return false;
    }
  }
  return true;
}

C3DVector Difference(const C3DVector& a, const C3DVector& b) {
  return {a.x - b.x, a.y - b.y, a.z - b.z};
}

}  // namespace

// The member defaults describe a usable view: the eye is about 259.8 from the target, so with a
// view width of 150 the projection scale is about 3.46.
C3DCamera::C3DCamera() {
  UpdateCameraTransform(*this);
}

// The source may itself be marked changed, with derived values out of date, so none of them are
// copied.
C3DCamera::C3DCamera(const C3DCamera& other)
    : C3DNamedObject(other),
      m_eye(other.m_eye),
      m_target(other.m_target),
      m_up(other.m_up),
      m_viewWidth(other.m_viewWidth),
      m_near(other.m_near),
      m_far(other.m_far),
      m_aspect(other.m_aspect),
      m_projection(other.m_projection),
      m_flags(static_cast<uint16_t>((other.m_flags & CAMERAFLAG_STORED) | CAMERAFLAG_CHANGED)) {
  UpdateCameraTransform(*this);
}

C3DCamera* C3DCamera::Clone() const {
  return foundation::TryNew<C3DCamera>(*this).release();
}

C3DNamedObject* CreateCamera() {
  return foundation::TryNew<C3DCamera>().release();
}

// The order has to mirror Write. Reading stops at the first failure, and the fields read up to
// then keep their new values. The derived values are not rebuilt here; the changed mark leaves
// that to the next PrepareCamera.
bool C3DCamera::Read(C3DChunkStream& stream) {
  uint32_t type;
  uint32_t value;
  uint32_t flags = 0;
  const bool ok = ReadVectorChunk(stream, m_eye) && ReadVectorChunk(stream, m_target) &&
                  ReadVectorChunk(stream, m_up) && stream.ReadChunkHeader(type, value) &&
                  stream.ReadLong(flags) && stream.ReadDouble(m_viewWidth) &&
                  stream.ReadDouble(m_near) && stream.ReadDouble(m_far) &&
                  stream.ReadDouble(m_aspect) && stream.ReadShort(m_projection);
  m_flags &= static_cast<uint16_t>(~CAMERAFLAG_STORED);
  // A failed read falls back to the stored flag being set, as in a new camera.
  const uint16_t stored =
      ok ? static_cast<uint16_t>(flags & CAMERAFLAG_STORED) : uint16_t{CAMERAFLAG_STORED};
  m_flags |= stored | CAMERAFLAG_CHANGED;
  return ok;
}

// The 38 bytes are 4 for the flags, 32 for the four doubles and 2 for the projection kind. The
// changed mark is masked out, as it only describes this object in memory.
bool C3DCamera::Write(C3DChunkStream& stream) const {
  // The header's value has always been 20, although 38 bytes follow it.
  return WriteVectorChunk(stream, m_eye) && WriteVectorChunk(stream, m_target) &&
         WriteVectorChunk(stream, m_up) && stream.WriteChunkHeader(SCENETYPE_CAMERA, 20) &&
         stream.WriteLong(m_flags & CAMERAFLAG_STORED) && stream.WriteDouble(m_viewWidth) &&
         stream.WriteDouble(m_near) && stream.WriteDouble(m_far) && stream.WriteDouble(m_aspect) &&
         stream.WriteShort(static_cast<uint16_t>(m_projection)) &&
         stream.EndWriteChunk(SCENETYPE_CAMERA);
}

// Like the setters after it, this leaves the derived values as they were, so several changes in a
// row cost a single update.
void SetCameraEye(C3DCamera& camera, const C3DVector& eye) {
  camera.m_eye = eye;
  camera.m_flags |= CAMERAFLAG_CHANGED;
}

void SetCameraTarget(C3DCamera& camera, const C3DVector& target) {
  camera.m_target = target;
  camera.m_flags |= CAMERAFLAG_CHANGED;
}

void SetCameraUp(C3DCamera& camera, const C3DVector& up) {
  camera.m_up = up;
  camera.m_flags |= CAMERAFLAG_CHANGED;
}

void SetCameraViewWidth(C3DCamera& camera, double width) {
  camera.m_viewWidth = width;
  camera.m_flags |= CAMERAFLAG_CHANGED;
}

void SetCameraProjection(C3DCamera& camera, int16_t kind) {
  camera.m_projection = kind;
  camera.m_flags |= CAMERAFLAG_CHANGED;
}

// The stored flag has no part in the view, so the camera is not marked changed.
void SetCameraStoredFlag(C3DCamera& camera, bool set) {
  if (set) {
    camera.m_flags |= CAMERAFLAG_STORED;
  } else {
    camera.m_flags &= static_cast<uint16_t>(~CAMERAFLAG_STORED);
  }
}

// For an eye at (0,0,10), the origin as target and up (0,1,0), n is (0,0,1), u is (1,0,0) and v is
// (0,1,0).
void UpdateCameraView(C3DCamera& camera) {
  C3DMatrix translation = kIdentity3DMatrix;
  translation.m[3][0] = -double{camera.m_eye.x};
  translation.m[3][1] = -double{camera.m_eye.y};
  translation.m[3][2] = -double{camera.m_eye.z};
  // A degenerate view (eye on the target, up along the view direction) leaves zero axes,
  // which mark the camera unusable, rather than NaN.
  camera.m_n = Difference(camera.m_eye, camera.m_target);
  NormalizeVector(camera.m_n);
  CrossProduct(camera.m_up, camera.m_n, camera.m_u);
  NormalizeVector(camera.m_u);
  // The true up axis is rebuilt from the other two, because the stored up vector need not be at
  // right angles to the view direction.
  CrossProduct(camera.m_n, camera.m_u, camera.m_v);
  NormalizeVector(camera.m_v);
  C3DMatrix rotation;
  MatrixFromAxes(camera.m_u, camera.m_v, camera.m_n, rotation);
  // Translation comes first: the eye has to be at the origin before the axes are turned.
  MultiplyMatrix4x3(translation, rotation, camera.m_viewMatrix);
}

// The depth fields differ by kind: parallel keeps 0 and far minus near, perspective keeps near and
// far themselves. The scale differs as well: parallel divides by half the view width, perspective
// multiplies by twice the distance over the width. At distance 300 and width 150 the perspective
// scale is 4, so a point at the target's depth with x 75 projects to 75 * 4 / 300 = 1.
void UpdateCameraProjection(C3DCamera& camera) {
  camera.m_projectionMatrix = kIdentity3DMatrix;
  if (camera.m_projection == PROJECTION_PARALLEL) {
    camera.m_depthOrigin = 0.0;
    camera.m_depthSpan = camera.m_far - camera.m_near;
    camera.m_projectionScale = camera.m_viewWidth * 0.5;
  } else {
    camera.m_depthOrigin = camera.m_near;
    camera.m_depthSpan = camera.m_far;
    C3DVector d = Difference(camera.m_target, camera.m_eye);
    const double distance = std::sqrt(double{d.x} * d.x + double{d.y} * d.y + double{d.z} * d.z);
    camera.m_projectionScale = camera.m_viewWidth != 0 ? 2.0 * distance / camera.m_viewWidth : 0;
  }
  MultiplyMatrix4x3(camera.m_viewMatrix, camera.m_projectionMatrix, camera.m_viewMatrix);
}

bool UpdateCameraTransform(C3DCamera& camera) {
  UpdateCameraView(camera);
  UpdateCameraProjection(camera);
  // Cleared even when the camera turns out unusable, so PrepareCamera does not repeat the work
  // until a stored value changes.
  camera.m_flags &= static_cast<uint16_t>(~CAMERAFLAG_CHANGED);
  const bool parallel = camera.m_projection != PROJECTION_PERSPECTIVE;
  // This is the divisor ProjectSceneVertices uses for depth, so equal near and far distances make
  // the camera unusable.
  const double depthRange =
      parallel ? camera.m_depthSpan : camera.m_depthSpan - camera.m_depthOrigin;
  // The aspect counts only for parallel views, the one case in which projecting divides by it.
  camera.m_usable = IsUnit(camera.m_n) && IsUnit(camera.m_u) && IsUnit(camera.m_v) &&
                    IsFinite(camera.m_viewMatrix) && std::isfinite(camera.m_projectionScale) &&
                    camera.m_projectionScale != 0 && std::isfinite(depthRange) && depthRange != 0 &&
                    (!parallel || (std::isfinite(camera.m_aspect) && camera.m_aspect != 0));
  return camera.m_usable;
}

bool PrepareCamera(C3DCamera& camera) {
  if (camera.Flags() & CAMERAFLAG_CHANGED) return UpdateCameraTransform(camera);
  return camera.IsUsable();
}

// Uses the view matrix as it stands, so the camera must be up to date beforehand. A box from z
// -5000 to -3000 in camera space gives t = 2000, near = 1000 and far = 6000; one ending at -1500
// gives t = 500 and near is held at 1.
void FitCameraDepthRange(const C3DBounds& box, C3DCamera& camera) {
  C3DMatrix inverse = camera.m_projectionMatrix;
  InvertMatrix4x3(inverse);
  C3DMatrix toCamera;
  MultiplyMatrix4x3(camera.m_viewMatrix, inverse, toCamera);
  C3DBounds b = box;
  TransformBox(b, toCamera);
  double t = -double{b.maximum.z} - 1000.0;
  if (t < 0.00001) t = 0.00001;
  camera.m_near = t - 1000.0 < 1.0 ? 1.0 : t - 1000.0;
  camera.m_far = -double{b.minimum.z} + 1000.0;
  camera.m_flags |= CAMERAFLAG_CHANGED;
}

void ProjectSceneVertices(C3DVector* vertices, uint16_t count, int32_t sx, int32_t sy,
                          const C3DCamera& camera) {
  if (!camera.IsUsable()) return;
  const double scale = camera.ProjectionScale();
  if (camera.ProjectionKind() == PROJECTION_PERSPECTIVE) {
    const double origin = camera.DepthOrigin();
    const double span = camera.DepthSpan();
    for (uint16_t i = 0; i < count; ++i) {
      C3DVector& p = vertices[i];
      // Written as a negation so that a NaN z is skipped too, along with points level with or
      // behind the eye.
      if (!(p.z < 0)) continue;
      const double depth = -double{p.z};
      const double h = scale / depth;
      // Depth is not linear in distance: with near 1 and far 3, a point at 1.5 already gets 3 * (1
      // - 1 / 1.5) / 2 = 0.5.
      MakeVector(p.x * h * sx, p.y * h * sy, span * (1.0 - origin / depth) / (span - origin), p);
    }
    return;
  }
  const double yScale = scale * camera.Aspect();
  for (uint16_t i = 0; i < count; ++i) {
    C3DVector& p = vertices[i];
    // Depth is linear here: z = -near gives 0 and z = -far gives 1.
    MakeVector(p.x / scale * sx, p.y / yScale * sy, -(p.z + camera.Near()) / camera.DepthSpan(), p);
  }
}

void UnprojectSceneVertices(C3DVector* vertices, uint16_t count, int32_t sx, int32_t sy,
                            const C3DCamera& camera) {
  if (!camera.IsUsable() || sx == 0 || sy == 0) return;
  const double scale = camera.ProjectionScale();
  if (camera.ProjectionKind() == PROJECTION_PERSPECTIVE) {
    for (uint16_t i = 0; i < count; ++i) {
      C3DVector& p = vertices[i];
      // The inverse of the factor scale / depth used when projecting, which is why z must be the
      // camera-space value and not the projected depth.
      const double e = -double{p.z} / scale;
      MakeVector(p.x * e / sx, p.y * e / sy, p.z, p);
    }
    return;
  }
  const double yScale = scale * camera.Aspect();
  for (uint16_t i = 0; i < count; ++i) {
    C3DVector& p = vertices[i];
    MakeVector(p.x * scale / sx, p.y * yScale / sy, p.z, p);
  }
}

}  // namespace scene3d
