#include "scene3d/tessellation.h"

#include <cmath>

#include "foundation/alloc.h"
#include "scene3d/meshbuilders.h"
#include "scene3d/polygonmesh.h"
#include "scene3d/primitives.h"
#include "scene3d/renderstate.h"
#include "scene3d/vectorarray.h"

namespace scene3d {

namespace {

constexpr double kPi = 3.141592653589793;
constexpr double kTwoPi = 6.283185307179586;
// Cosines and sines nearer 0 than this are taken as exactly 0, so that the points at the
// quarter turns lie exactly on the axes.
constexpr double kTrigEpsilon = 0.000001;
constexpr float kHalf = 0.5f;
// What the pools of the parts hold: the index lists each builder makes.
constexpr uint32_t kCapBlockSize = 1024;
constexpr uint32_t kCylinderCapBlockSize = 4096;
constexpr uint32_t kMaxBlockSizeHint = 32768;

double Snapped(double value) {
  return value > -kTrigEpsilon && value < kTrigEpsilon ? 0.0 : value;
}

// The point of the base circle at the angle, at height y.
C3DVector CirclePoint(double angle, float y) {
  return {static_cast<float>(0.5 * Snapped(std::cos(angle))), y,
          static_cast<float>(0.5 * Snapped(std::sin(angle)))};
}

// A new closed mesh whose pool grows in blocks of the hint (the pool's own when 0 or too
// large).
foundation::CountedRef<C3DPolygonMesh> NewPart(uint32_t blockSizeHint) {
  foundation::CountedRef<C3DPolygonMesh> mesh(foundation::TryNew<C3DPolygonMesh>(true).release());
  if (mesh && blockSizeHint > 0 && blockSizeHint < kMaxBlockSizeHint) {
    mesh->SetPoolBlockSize(blockSizeHint);
  }
  return mesh;
}

// The flat face over the points as a part of its own.
bool AddCapPart(const C3DVectorArray& points, const C3DVector& vector, uint32_t blockSizeHint,
                C3DMeshParts& parts) {
  foundation::CountedRef<C3DPolygonMesh> mesh = NewPart(blockSizeHint);
  return mesh && BuildCapMesh(points, vector, false, *mesh) &&
         foundation::TryAppend(parts, std::move(mesh));
}

// n points of the base circle at height y, at the angles first x step, (first + 1) x step,
// ...
bool MakeRing(int32_t n, int32_t first, double step, float y, float lift, C3DVectorArray& ring) {
  if (n > C3DVectorArray::kMaxVectors || !ring.SetSize(static_cast<uint16_t>(n))) return false;
  for (int32_t k = 0; k < n; ++k) {
    C3DVector p = CirclePoint((first + k) * step, y);
    p.y += lift;
    ring[static_cast<uint16_t>(k)] = p;
  }
  return true;
}

constexpr C3DVector kUp = {0, 1, 0};

}  // namespace

int32_t PrimitiveSegmentCount(const C3DMatrix& matrix, int32_t tolerance, bool sphere) {
  // The half axes (0.5, 0, 0), (0, 0, 0.5) and, for the sphere, (0, 0.5, 0) as drawn.
  double longest =
      std::fmax(MappedVectorLength(matrix, 0.5, 0, 0), MappedVectorLength(matrix, 0, 0, 0.5));
  if (sphere) longest = std::fmax(longest, MappedVectorLength(matrix, 0, 0.5, 0));
  const double r = 4.0 * longest;
  const double tol = tolerance;
  if (tol >= r) return kMinSegments;
  const double count = (sphere ? kPi : kTwoPi) / (2.0 * std::acos(1.0 - tol / r));
  // A tolerance of 0 gives an infinite count, one below 0 or a matrix of NaN none at all.
  if (!std::isfinite(count) || count < kMinSegments) return kMinSegments;
  if (count >= kMaxSegments) return sphere ? kCoarseSphereSegments : kMaxSegments;
  int32_t n = static_cast<int32_t>(count);
  if (n % 2 != 0) ++n;
  if (n < kMinSegments) n = kMinSegments;
  if (sphere && n > kMaxSphereSegments) n = kCoarseSphereSegments;
  return n;
}

bool TessellateByAngleSteps(int32_t n, C3DMeshParts& parts) {
  if (n < 1 || n > kMaxSegments) return false;
  C3DVectorArray profile;
  if (!profile.Append({kHalf, -kHalf, 0}) || !profile.Append({0, kHalf, 0})) return false;
  foundation::CountedRef<C3DPolygonMesh> side = NewPart(80u * static_cast<uint32_t>(n));
  if (!side || !BuildRevolutionMesh(profile, kTwoPi, n, false, *side) ||
      !foundation::TryAppend(parts, std::move(side))) {
    return false;
  }
  C3DVectorArray base;
  return MakeRing(n, 0, kTwoPi / n, -kHalf, 0, base) && AddCapPart(base, kUp, kCapBlockSize, parts);
}

bool TessellateCylinder(int32_t n, C3DMeshParts& parts) {
  if (n < 1 || n > kMaxSegments) return false;
  const double step = kTwoPi / n;
  C3DVectorArray bottom;
  if (!MakeRing(n, 1, step, -kHalf, 0, bottom)) return false;
  foundation::CountedRef<C3DPolygonMesh> side = NewPart(80u * static_cast<uint32_t>(n));
  if (!side || !BuildExtrusionMesh(bottom, kUp, 1, false, true, false, 1.0, 1.0, false, *side) ||
      !foundation::TryAppend(parts, std::move(side))) {
    return false;
  }
  if (!AddCapPart(bottom, kUp, kCylinderCapBlockSize, parts)) return false;
  // The top runs the other way round, so that its face looks up.
  C3DVectorArray top;
  return MakeRing(n, 1, -step, -kHalf, 1.0f, top) &&
         AddCapPart(top, kUp, kCylinderCapBlockSize, parts);
}

bool TessellateSphere(int32_t n, C3DMeshParts& parts) {
  if (n < 2 || n > kMaxSphereSegments) return false;
  C3DVectorArray profile;
  if (!profile.SetSize(static_cast<uint16_t>(n + 1))) return false;
  profile[0] = {0, -kHalf, 0};
  for (int32_t i = 1; i < n; ++i) {
    const double a = i * kPi / n;
    profile[static_cast<uint16_t>(i)] = {static_cast<float>(0.5 * std::sin(a)),
                                         static_cast<float>(-0.5 * std::cos(a)), 0};
  }
  profile[static_cast<uint16_t>(n)] = {0, kHalf, 0};
  foundation::CountedRef<C3DPolygonMesh> mesh = NewPart(0);
  return mesh && BuildRevolutionMesh(profile, kTwoPi, 2 * n, false, *mesh) &&
         foundation::TryAppend(parts, std::move(mesh));
}

bool BuildSharedBoxFaces(C3DBoxFaces& faces) {
  for (uint16_t i = 0; i < C3DBoxFaces::kFaceCount; ++i) {
    if (faces.Face(i)) return true;
  }
  constexpr float h = kHalf;
  static constexpr C3DVector kCorners[C3DBoxFaces::kFaceCount][4] = {
      {{h, h, -h}, {h, -h, -h}, {-h, -h, -h}, {-h, h, -h}},
      {{h, h, -h}, {-h, h, -h}, {-h, h, h}, {h, h, h}},
      {{-h, h, -h}, {-h, -h, -h}, {-h, -h, h}, {-h, h, h}},
      {{-h, -h, -h}, {h, -h, -h}, {h, -h, h}, {-h, -h, h}},
      {{h, -h, -h}, {h, h, -h}, {h, h, h}, {h, -h, h}},
      {{h, h, h}, {-h, h, h}, {-h, -h, h}, {h, -h, h}},
  };
  bool all = true;
  C3DVectorArray corners;
  for (uint16_t i = 0; i < C3DBoxFaces::kFaceCount; ++i) {
    foundation::CountedRef<C3DPolygonMesh> mesh = NewPart(kCapBlockSize);
    bool built = mesh && corners.SetSize(4);
    for (uint16_t k = 0; built && k < 4; ++k) corners[k] = kCorners[i][k];
    built = built && BuildCapMesh(corners, {0, 0, 1}, false, *mesh);
    if (built) faces.Face(i) = std::move(mesh);
    all = all && built;
  }
  return all;
}

bool TessellatePyramid(int32_t sides, C3DMeshParts& parts) {
  if (!parts.empty()) return true;
  if (sides < 3 || sides > C3DVectorArray::kMaxVectors) return false;
  const double step = kTwoPi / sides;
  const C3DVector apex = {0, kHalf, 0};
  C3DVectorArray base;
  if (!MakeRing(sides, 1, step, -kHalf, 0, base)) return false;
  C3DVectorArray triangle;
  if (!triangle.SetSize(3)) return false;
  C3DVector previous = {kHalf, -kHalf, 0};
  bool all = true;
  for (uint16_t k = 0; k < base.GetCount(); ++k) {
    triangle[0] = apex;
    triangle[1] = base[k];
    triangle[2] = previous;
    if (!AddCapPart(triangle, kUp, kCapBlockSize, parts)) {
      // The base is made all the same.
      all = false;
      break;
    }
    previous = base[k];
  }
  return AddCapPart(base, kUp, kCapBlockSize, parts) && all;
}

bool RenderMeshParts(const C3DMeshParts& parts, C3DRenderState& state) {
  bool result = false;
  for (const auto& part : parts) {
    result = part->Render(state);
    if (!result) break;
  }
  return result;
}

}  // namespace scene3d
