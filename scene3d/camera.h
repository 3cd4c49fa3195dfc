// The scene's camera: where the scene is seen from and how it is projected. It keeps the
// values stored with the scene (eye, target, up, view width, near and far distances, aspect,
// projection kind) and the values derived from them (the view axes, the view matrix and the
// projection parameters). Every change of a stored value marks the camera changed; its users
// bring it up to date with UpdateCameraTransform before they read a derived value.
//
// Camera space has x to the right, y up and z towards the viewer, so points in front of the
// camera have negative z. A camera whose eye is its target, whose view width is 0 or whose
// up vector is parallel to its view direction has no view: it is marked unusable, and
// nothing is rendered through it.
#pragma once

#include <cstdint>

#include "scene3d/matrix.h"
#include "scene3d/sceneobject.h"
#include "scene3d/vector.h"

namespace scene3d {

enum : int16_t {
  PROJECTION_PARALLEL = 0,
  PROJECTION_PERSPECTIVE = 1,
};

enum : uint16_t {
  // A flag kept in the stream for the scene symbols.
  CAMERAFLAG_STORED = 0x0001,
  // The derived values are out of date.
  CAMERAFLAG_CHANGED = 0x0002,
};

class C3DCamera : public C3DNamedObject {
 public:
  // Looks from (150, 150, 150) at the origin in perspective, already up to date.
  C3DCamera();
  // The stored values, the name and the stored flag; derived values are recomputed.
  C3DCamera(const C3DCamera& other);

  C3DCamera* Clone() const override;
  bool Read(C3DChunkStream& stream) override;
  bool Write(C3DChunkStream& stream) const override;
  uint32_t GetTypeId() const override { return SCENETYPE_CAMERA; }

  const C3DVector& Eye() const { return m_eye; }
  const C3DVector& Target() const { return m_target; }
  const C3DVector& Up() const { return m_up; }
  double ViewWidth() const { return m_viewWidth; }
  double Near() const { return m_near; }
  double Far() const { return m_far; }
  double Aspect() const { return m_aspect; }
  int16_t ProjectionKind() const { return m_projection; }
  uint16_t Flags() const { return m_flags; }

  // Derived values, current once UpdateCameraTransform has run.
  const C3DVector& ViewDirection() const { return m_n; }
  const C3DVector& RightAxis() const { return m_u; }
  const C3DVector& ViewUpAxis() const { return m_v; }
  double ProjectionScale() const { return m_projectionScale; }
  double DepthOrigin() const { return m_depthOrigin; }
  double DepthSpan() const { return m_depthSpan; }
  const C3DMatrix& ViewMatrix() const { return m_viewMatrix; }
  const C3DMatrix& ProjectionMatrix() const { return m_projectionMatrix; }
  // Whether the last update found a view to project through.
  bool IsUsable() const { return m_usable; }

 private:
  friend void SetCameraEye(C3DCamera&, const C3DVector&);
  friend void SetCameraTarget(C3DCamera&, const C3DVector&);
  friend void SetCameraUp(C3DCamera&, const C3DVector&);
  friend void SetCameraViewWidth(C3DCamera&, double);
  friend void SetCameraProjection(C3DCamera&, int16_t);
  friend void SetCameraStoredFlag(C3DCamera&, bool);
  friend void FitCameraDepthRange(const C3DBounds&, C3DCamera&);
  friend void UpdateCameraView(C3DCamera&);
  friend void UpdateCameraProjection(C3DCamera&);
  friend bool UpdateCameraTransform(C3DCamera&);

  C3DVector m_eye = {150, 150, 150};
  C3DVector m_target = {0, 0, 0};
  C3DVector m_up = {0, 1, 0};
  C3DVector m_n = {0, 0, 0};
  C3DVector m_u = {0, 0, 0};
  C3DVector m_v = {0, 0, 0};
  double m_projectionScale = 0;
  double m_viewWidth = 150.0;
  double m_near = 0.0;
  double m_far = -1.0;
  double m_aspect = 1.0;
  double m_depthOrigin = 0;
  double m_depthSpan = 0;
  C3DMatrix m_viewMatrix = kIdentity3DMatrix;
  C3DMatrix m_projectionMatrix = kIdentity3DMatrix;
  int16_t m_projection = PROJECTION_PERSPECTIVE;
  uint16_t m_flags = CAMERAFLAG_STORED | CAMERAFLAG_CHANGED;
  bool m_usable = false;
};

// The factory of type 4096.
C3DNamedObject* CreateCamera();

// Store the value and mark the camera changed.
void SetCameraEye(C3DCamera& camera, const C3DVector& eye);
void SetCameraTarget(C3DCamera& camera, const C3DVector& target);
void SetCameraUp(C3DCamera& camera, const C3DVector& up);
void SetCameraViewWidth(C3DCamera& camera, double width);
void SetCameraProjection(C3DCamera& camera, int16_t kind);
void SetCameraStoredFlag(C3DCamera& camera, bool set);

// The view axes and the view matrix: a world point p maps to ((p - eye).u, (p - eye).v,
// (p - eye).n).
void UpdateCameraView(C3DCamera& camera);
// The projection scale, depth origin and depth span; the projection matrix becomes the
// identity.
void UpdateCameraProjection(C3DCamera& camera);
// Both updates, then clears the changed mark; answers whether the camera is usable.
bool UpdateCameraTransform(C3DCamera& camera);
// Brings the camera up to date when it is marked changed; answers whether it is usable.
bool PrepareCamera(C3DCamera& camera);

// Near and far from the scene's world bounds: the box in camera space, near = max(1,
// -zmax - 2000) (1 when -zmax - 1000 is below 0.00001), far = -zmin + 1000.
void FitCameraDepthRange(const C3DBounds& box, C3DCamera& camera);
// Projects camera-space vertices in place with the output scale factors sx and sy. In
// perspective only vertices in front of the eye (z < 0) move, and depth runs from 0 at the
// near distance to 1 at the far one. Through an unusable camera nothing moves.
void ProjectSceneVertices(C3DVector* vertices, uint16_t count, int32_t sx, int32_t sy,
                          const C3DCamera& camera);
// Maps projected x and y back to camera space; z is a camera-space z and stays. Nothing
// moves through an unusable camera or with a scale factor of 0.
void UnprojectSceneVertices(C3DVector* vertices, uint16_t count, int32_t sx, int32_t sy,
                            const C3DCamera& camera);

}  // namespace scene3d
