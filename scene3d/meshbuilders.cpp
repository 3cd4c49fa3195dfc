/*
 * Turns a list of profile points into the vertices and faces of a polygon mesh, as a flat cap, a
 * stepped sweep or a revolution. Each builder sizes the vertex array first, then writes the
 * vertices and adds faces that name them by 16-bit index. In the sweeps the vertices lie ring
 * after ring, so a face joins equal positions in two rings; the revolution puts the points on its
 * axis ahead of the rings. The first face that cannot be added stops the building, but the storage
 * is still trimmed.
 */
#include "scene3d/meshbuilders.h"

#include <cmath>
#include <vector>

#include "foundation/alloc.h"
#include "scene3d/polygonmesh.h"
#include "scene3d/vectorarray.h"

namespace scene3d {

namespace {

constexpr double kPi = 3.141592653589793;
// A point lies on the axis of a revolution when its x and z are below this.
constexpr float kAxisEpsilon = 0.00001f;
// Cosines and sines nearer 0 than this are taken as exactly 0.
constexpr double kTrigEpsilon = 0.000001;

void Widen(C3DPolygonMesh& mesh, const C3DVector& v) {
  ExtendBounds(mesh.Bounds(), mesh.Bounds(), v);
}

// The face's normal z negated when its sign, times the vector's z, is the one to turn.
void OrientFaceNormal(C3DPolygonMesh& mesh, float vectorZ, bool turnWhenPositive) {
  // The normal belongs to the face added last, so this must directly follow a successful AddFace.
  // Only z changes sign, and a product of 0 leaves the normal as it is.
  C3DVector& n = mesh.FaceNormals()[static_cast<uint16_t>(mesh.GetFaceCount() - 1)];
  const double product = double{n.z} * vectorZ;
  if (turnWhenPositive ? product > 0.0 : product < 0.0) n.z = -n.z;
}

bool AddQuadOrTriangles(C3DPolygonMesh& mesh, int16_t a, int16_t b, int16_t c, int16_t d,
                        bool triangulate) {
  // The split runs along the diagonal from a to c, and both triangles keep the quad's winding. If
  // the second cannot be added, the first stays in the mesh.
  if (triangulate) {
    const int16_t first[3] = {a, b, c};
    const int16_t second[3] = {a, c, d};
    return mesh.AddFace(first, 3, true) && mesh.AddFace(second, 3, true);
  }
  const int16_t quad[4] = {a, b, c, d};
  return mesh.AddFace(quad, 4, true);
}

int16_t Index(uint32_t i) {
  return static_cast<int16_t>(i);
}

// The builder's vertices replace the mesh's: the vertex normals made for the old ones go.
bool SizeVertices(C3DPolygonMesh& mesh, uint64_t count) {
  // The limit is tested on the 64-bit count, before the cast: 65537 cut to 16 bits would pass as
  // 1.
  if (count > C3DVectorArray::kMaxVectors) return false;
  mesh.VertexNormals().Free();
  return mesh.Vertices().SetSize(static_cast<uint16_t>(count));
}

}  // namespace

bool BuildCapMesh(const C3DVectorArray& points, const C3DVector& vector, bool orient,
                  C3DPolygonMesh& mesh) {
  const uint16_t n = points.GetCount();
  mesh.EmptyFaces();
  std::vector<int16_t> indices;
  // At least four entries are made, so the index pointer is valid even for an empty point list.
  if (!foundation::TryResize(indices, n < 4 ? 4 : n) || !SizeVertices(mesh, n)) return false;
  for (uint16_t i = 0; i < n; ++i) {
    mesh.Vertices()[i] = points[i];
    Widen(mesh, points[i]);
    indices[i] = Index(i);
  }
  const bool added = mesh.AddFace(indices.data(), n, true);
  if (added && orient) OrientFaceNormal(mesh, vector.z, false);
  mesh.TrimStorage();
  return added;
}

bool BuildExtrusionMesh(const C3DVectorArray& profile, const C3DVector& vector, int32_t steps,
                        bool capped, bool closed, bool triangulate, double scaleX, double scaleY,
                        bool orient, C3DPolygonMesh& mesh) {
  const uint16_t n = profile.GetCount();
  // Every ring is a step along the vector: without a step there is nothing to sweep. Faces
  // already in the mesh would name the vertices replaced here.
  if (n == 0 || steps < 1 || mesh.GetFaceCount() > 0) return false;
  // Counted in 64 bits so that a large product cannot wrap and slip under the vertex limit.
  const uint64_t vertexCount = (uint64_t{static_cast<uint32_t>(steps)} + 1) * n;
  // An open profile of n points has n - 1 edges; a closed one also has the edge from the last
  // point to the first.
  const uint16_t sides = closed ? n : static_cast<uint16_t>(n - 1);
  if (n < 3) capped = false;
  std::vector<int16_t> indices;
  if (!foundation::TryResize(indices, n < 4 ? 4 : n)) return false;
  C3DVectorArray& v = mesh.Vertices();
  v.SetGrowBy(n);
  if (!SizeVertices(mesh, vertexCount)) return false;
  (void)mesh.ReserveFaces(static_cast<uint32_t>(steps) * sides * (triangulate ? 2u : 1u) +
                          (capped ? 2u : 0u));

  for (uint16_t i = 0; i < n; ++i) {
    v[i] = profile[i];
    Widen(mesh, profile[i]);
    indices[i] = Index(i);
  }
  bool ok = true;
  if (capped) {
    ok = mesh.AddFace(indices.data(), n, orient);
    if (ok && orient) OrientFaceNormal(mesh, vector.z, true);
  }
  const double stepX = double{vector.x} / steps;
  const double stepY = double{vector.y} / steps;
  const double stepZ = double{vector.z} / steps;
  for (int32_t j = 0; ok && j < steps; ++j) {
    const uint32_t b = static_cast<uint32_t>(j) * n;
    const uint32_t next = b + n;
    for (uint16_t i = 0; i < n; ++i) {
      // Each ring is made from the one before, so the scales compound: with scaleX 0.5 and no x
      // movement, x runs 8, 4, 2, 1. The array already has its full size, so the reference stays
      // valid while the next ring is written.
      const C3DVector& from = v[static_cast<uint16_t>(b + i)];
      MakeVector(from.x * scaleX + stepX, from.y * scaleY + stepY, from.z + stepZ,
                 v[static_cast<uint16_t>(next + i)]);
    }
    for (uint16_t i = 0; ok && i < sides; ++i) {
      // The wrap to 0 is reached only for a closed profile. With n = 4, j = 1 and i = 3 the quad
      // is 7, 11, 8, 4.
      const uint32_t i2 = (i + 1u) % n;
      ok = AddQuadOrTriangles(mesh, Index(b + i), Index(next + i), Index(next + i2), Index(b + i2),
                              triangulate);
    }
  }
  if (ok) {
    const uint32_t last = static_cast<uint32_t>(steps) * n;
    for (uint16_t i = 0; i < n; ++i) {
      // The last ring is listed backwards so that the end cap winds opposite to the start cap:
      // with n = 4 and last = 8 the face is 11, 10, 9, 8. With positive scales each coordinate
      // moves one way from ring to ring, so widening by the first and last rings covers those
      // between.
      indices[i] = Index(last + n - 1 - i);
      Widen(mesh, v[static_cast<uint16_t>(last + i)]);
    }
    if (capped) {
      ok = mesh.AddFace(indices.data(), n, orient);
      if (ok && orient) OrientFaceNormal(mesh, vector.z, false);
    }
  }
  mesh.TrimStorage();
  return ok;
}

bool BuildRevolutionMesh(const C3DVectorArray& profile, double sweep, int32_t steps, bool open,
                         C3DPolygonMesh& mesh) {
  const uint16_t n = profile.GetCount();
  if (n == 0 || steps < 1 || mesh.GetFaceCount() > 0) return false;
  std::vector<uint8_t> onAxis;
  std::vector<uint16_t> axisBefore;
  if (!foundation::TryResize(onAxis, n) || !foundation::TryResize(axisBefore, n)) return false;
  uint16_t q = 0;
  for (uint16_t k = 0; k < n; ++k) {
    // axisBefore counts the axis points ahead of k. It is the vertex index of a point on the axis,
    // and slot subtracts it to give any other point's place in its ring. For four points with the
    // first and last on the axis, q = 2 and r = 2, points 1 and 2 take slots 0 and 1, and ring j
    // starts at 2 + 2j.
    axisBefore[k] = q;
    onAxis[k] = profile[k].x < kAxisEpsilon && profile[k].z < kAxisEpsilon;
    q = static_cast<uint16_t>(q + onAxis[k]);
  }
  const uint32_t r = n - q;
  const auto slot = [&](uint16_t k) { return static_cast<uint32_t>(k - axisBefore[k]); };
  const uint64_t vertexCount = uint64_t{static_cast<uint32_t>(steps)} * r + q;
  C3DVectorArray& v = mesh.Vertices();
  if (!SizeVertices(mesh, vertexCount)) return false;
  const uint64_t faces = uint64_t{static_cast<uint32_t>(steps)} * n;
  (void)mesh.ReserveFaces(
      static_cast<uint32_t>(faces < C3DPolygonMesh::kMaxFaces ? faces : C3DPolygonMesh::kMaxFaces));

  for (uint16_t k = 0; k < n; ++k) {
    const C3DVector& p = profile[k];
    const uint16_t index = onAxis[k] ? axisBefore[k] : static_cast<uint16_t>(q + slot(k));
    // Axis points are put exactly at x = z = 0, since all steps share that one vertex.
    v[index] = onAxis[k] ? C3DVector{0, p.y, 0} : p;
    Widen(mesh, v[index]);
  }

  // The sweep's end gets no ring of its own: 90 degrees in 3 steps puts rings at 0, 30 and 60.
  const double step = sweep / steps;
  bool result = true;
  for (int32_t j = 0; result && j < steps; ++j) {
    const uint32_t d = q + static_cast<uint32_t>(j) * r;
    const uint32_t e = q + static_cast<uint32_t>((j + 1) % steps) * r;
    // On the last step e is ring 0 again, which is already written, so no vertices are made. With
    // q = 2, r = 2 and 3 steps, that step has d = 6 and e = 2.
    if (d < e) {
      const double t = (j + 1) * step;
      const double c = std::cos(t);
      const double s = std::sin(t);
      const bool cosZero = c > -kTrigEpsilon && c < kTrigEpsilon;
      const bool sinZero = !cosZero && s > -kTrigEpsilon && s < kTrigEpsilon;
      for (uint16_t k = 0; k < n; ++k) {
        if (onAxis[k]) continue;
        const C3DVector& p = profile[k];
        // The profile is taken to lie in the plane z = 0: a quarter turn takes (x, y, 0) to (0, y,
        // -x).
        MakeVector(cosZero ? 0.0 : p.x * c, p.y, sinZero ? 0.0 : -p.x * s,
                   v[static_cast<uint16_t>(e + slot(k))]);
      }
    }
    for (uint16_t k = 0; result && k + 1 < n; ++k) {
      const uint16_t k1 = static_cast<uint16_t>(k + 1);
      // An edge along the axis sweeps no area, an edge with one end on it sweeps a triangle, and
      // any other edge a quad.
      if (onAxis[k] && onAxis[k1]) continue;
      if (onAxis[k]) {
        const int16_t face[3] = {Index(axisBefore[k]), Index(e + slot(k1)), Index(d + slot(k1))};
        result = mesh.AddFace(face, 3, true);
      } else if (onAxis[k1]) {
        const int16_t face[3] = {Index(d + slot(k)), Index(e + slot(k)), Index(axisBefore[k1])};
        result = mesh.AddFace(face, 3, true);
      } else {
        const int16_t face[4] = {Index(d + slot(k)), Index(e + slot(k)), Index(e + slot(k) + 1),
                                 Index(d + slot(k) + 1)};
        result = mesh.AddFace(face, 4, true);
      }
    }
    if (!result || open) continue;
    // The closing edge from the last profile point back to the first.
    const uint16_t lastPoint = static_cast<uint16_t>(n - 1);
    if (q > 0) {
      // With only two points the closing edge is the edge already swept, so its triangle would be
      // made twice.
      if (onAxis[lastPoint] && !onAxis[0] && n >= 3) {
        const int16_t face[3] = {Index(axisBefore[lastPoint]), Index(e), Index(d)};
        result = mesh.AddFace(face, 3, true);
      } else if (onAxis[0] && !onAxis[lastPoint]) {
        // Profile point 0 is the first axis point, hence vertex 0; d + r - 1 and e + r - 1 are the
        // last profile point in the two rings.
        const int16_t face[3] = {0, Index(d + r - 1), Index(e + r - 1)};
        result = mesh.AddFace(face, 3, true);
      } else if (!onAxis[0] && !onAxis[lastPoint]) {
        const int16_t face[4] = {Index(d + r - 1), Index(e + r - 1), Index(e), Index(d)};
        result = mesh.AddFace(face, 4, true);
      }
    } else {
      // Without axis points r equals n. The corners run in the same cycle as in the quad above,
      // started from another one.
      const int16_t face[4] = {Index(d), Index(d + n - 1), Index(e + n - 1), Index(e)};
      result = mesh.AddFace(face, 4, true);
    }
  }

  C3DBounds& bounds = mesh.Bounds();
  // From half a turn on, x and z are set to the largest profile x on both sides, replacing what
  // the bounds held; a largest x of 3 gives -3 to 3. The y range stays as ring 0 and the axis
  // points left it.
  if (sweep >= kPi) {
    float radius = -HUGE_VALF;
    for (const C3DVector& p : profile) radius = p.x > radius ? p.x : radius;
    bounds.minimum = {-radius, bounds.minimum.y, -radius};
    bounds.maximum = {radius, bounds.maximum.y, radius};
  } else {
    const uint32_t lastRing = q + static_cast<uint32_t>(steps - 1) * r;
    for (uint32_t i = 0; i < r; ++i) Widen(mesh, v[static_cast<uint16_t>(lastRing + i)]);
  }
  bounds.centre = {0, 0, 0};
  mesh.TrimStorage();
  // The mark is set even when a face failed, so only the result tells the caller that the mesh is
  // incomplete.
  mesh.SetClosedSolid(true);
  return result;
}

}  // namespace scene3d
