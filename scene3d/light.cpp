/*
 * Answers, for a point in the scene, how strongly a light reaches it and from which direction.
 * Setters and readers store the raw vector and colour bytes, then call Update to derive the values
 * that shading uses, so a change to the raw fields needs an Update after it. The classes build on
 * each other: the falloff light weakens the point light with distance, and the spot light limits
 * the falloff light to a cone, each writing its extra fields after those of its base.
 */
#include "scene3d/light.h"

#include <cmath>

#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "scene3d/chunkstream.h"

namespace scene3d {

namespace {

// One divided by 255, so byte 255 becomes 1.0 and byte 128 about 0.502.
constexpr double kByteToFloat = 0.00392156862745098;
constexpr double kTwoPi = 6.283185307179586;

// Toward the target from the point, of unit length, with the distance; no direction (0, 0,
// 0) and distance 0 when the point lies on the target.
double DirectionToward(const C3DVector& target, const C3DVector& point, C3DVector& direction) {
  // Widened to double before subtracting, so the difference is not rounded to float first.
  MakeVector(double{target.x} - point.x, double{target.y} - point.y, double{target.z} - point.z,
             direction);
  return NormalizeVector(direction);
}

}  // namespace

C3DLight::C3DLight() {
  // Naming the class fixes which version runs; the point light's constructor runs its own
  // afterwards, replacing the normalised vector.
  C3DLight::Update();
}

C3DLight* C3DLight::Clone() const {
  return foundation::TryNew<C3DLight>(*this).release();
}

bool C3DLight::Read(C3DChunkStream& stream) {
  uint32_t type;
  uint32_t value;
  // Read into a local array, so a failed read leaves the old colour in place.
  uint8_t colour[4];
  if (!ReadVectorChunk(stream, m_vector) || !stream.ReadChunkHeader(type, value) ||
      !stream.Port().Read(colour, 4) || !stream.EndReadChunk(value)) {
    return false;
  }
  for (int i = 0; i < 4; ++i) m_colour[i] = colour[i];
  Update();
  return true;
}

bool C3DLight::Write(C3DChunkStream& stream) const {
  return WriteVectorChunk(stream, m_vector) &&
         stream.WriteChunkHeader(SCENETYPE_LIGHT, kColourChunkValue) &&
         stream.Port().Write(m_colour, 4) && stream.EndWriteChunk(SCENETYPE_LIGHT);
}

void C3DLight::UpdateColourFloats() {
  // The fourth byte has no float counterpart, but it is kept and written back to the stream.
  m_colourFloats = {static_cast<float>(m_colour[0] * kByteToFloat),
                    static_cast<float>(m_colour[1] * kByteToFloat),
                    static_cast<float>(m_colour[2] * kByteToFloat)};
}

void C3DLight::Update() {
  UpdateColourFloats();
  // A zero direction stays zero: it lights nothing, instead of lighting with NaN.
  m_effective = m_vector;
  (void)NormalizeVector(m_effective);
}

double C3DLight::Illuminate(const C3DVector&, const C3DVector&, C3DVector& direction) const {
  direction = m_effective;
  return 1.0;
}

void C3DLight::SetDirection(double x, double y, double z) {
  MakeVector(x, y, z, m_vector);
  Update();
}

void C3DLight::SetColour(uint32_t bytes) {
  // The lowest byte goes first: 0x00FF8040 is stored as 40, 80, FF, 00, so the first float
  // component comes from 0x40, about 0.251.
  foundation::PutLe32(m_colour, bytes);
  Update();
}

uint32_t C3DLight::GetColour() const {
  return foundation::Le32(m_colour);
}

C3DPointLight::C3DPointLight() {
  C3DPointLight::Update();
}

C3DPointLight* C3DPointLight::Clone() const {
  return foundation::TryNew<C3DPointLight>(*this).release();
}

void C3DPointLight::Update() {
  UpdateColourFloats();
  // The vector is a position here and must not be normalised: a light at (10, 0, 0) would
  // otherwise move to (1, 0, 0).
  SetEffectiveVector(GetDirection());
}

double C3DPointLight::Illuminate(const C3DVector& point, const C3DVector&,
                                 C3DVector& direction) const {
  return DirectionToward(GetEffectiveVector(), point, direction) > 0.0 ? 1.0 : 0.0;
}

C3DFalloffLight::C3DFalloffLight() = default;

C3DFalloffLight* C3DFalloffLight::Clone() const {
  return foundation::TryNew<C3DFalloffLight>(*this).release();
}

bool C3DFalloffLight::Read(C3DChunkStream& stream) {
  uint32_t type;
  uint32_t value;
  return C3DPointLight::Read(stream) && stream.ReadChunkHeader(type, value) &&
         stream.ReadDouble(m_reciprocalRange) && stream.EndReadChunk(value);
}

bool C3DFalloffLight::Write(C3DChunkStream& stream) const {
  return C3DPointLight::Write(stream) &&
         stream.WriteChunkHeader(SCENETYPE_FALLOFFLIGHT, kRangeChunkValue) &&
         stream.WriteDouble(m_reciprocalRange) && stream.EndWriteChunk(SCENETYPE_FALLOFFLIGHT);
}

double C3DFalloffLight::Illuminate(const C3DVector& point, const C3DVector&,
                                   C3DVector& direction) const {
  const double distance = DirectionToward(GetEffectiveVector(), point, direction);
  // At the light's own position there is no direction to light from.
  if (distance == 0.0) return 0.0;
  // Linear and not clamped: with a range of 50, distance 10 gives 0.8, distance 50 gives 0 and
  // distance 60 gives -0.2.
  return 1.0 - m_reciprocalRange * distance;
}

void C3DFalloffLight::SetRange(double range) {
  // A range of zero gives an infinite reciprocal, so the intensity is minus infinity at any
  // distance above zero. Illuminate returns early at distance zero, which avoids infinity times
  // zero, a NaN.
  m_reciprocalRange = range != 0.0 ? 1.0 / range : HUGE_VAL;
  Update();
}

C3DSpotLight::C3DSpotLight() {
  SetCutOffAngle(0.7853981633974483);
}

C3DSpotLight* C3DSpotLight::Clone() const {
  return foundation::TryNew<C3DSpotLight>(*this).release();
}

bool C3DSpotLight::Read(C3DChunkStream& stream) {
  // The cosine follows the vector chunk as a bare double, with no chunk header of its own; Write
  // keeps the same order.
  if (!C3DFalloffLight::Read(stream) || !ReadVectorChunk(stream, m_spotDirection) ||
      !stream.ReadDouble(m_cutOffCosine)) {
    return false;
  }
  Update();
  return true;
}

bool C3DSpotLight::Write(C3DChunkStream& stream) const {
  return C3DFalloffLight::Write(stream) && WriteVectorChunk(stream, m_spotDirection) &&
         stream.WriteDouble(m_cutOffCosine);
}

double C3DSpotLight::Illuminate(const C3DVector& point, const C3DVector& normal,
                                C3DVector& direction) const {
  const double intensity = C3DFalloffLight::Illuminate(point, normal, direction);
  // Written as a negation so that a NaN intensity also leaves here, without the cone test.
  if (!(intensity > kLightCutOff)) return intensity;
  C3DVector axis = m_spotDirection;
  // Without an axis there is no cone, and the light shines all round like a falloff light. Only
  // the local copy is normalised, so the stored direction is written back as it was given.
  if (NormalizeVector(axis) == 0.0) return intensity;
  // The cosine of the angle between the axis and the way from the light to the point.
  const double cosine =
      -(double{direction.x} * axis.x + double{direction.y} * axis.y + double{direction.z} * axis.z);
  // A smaller angle has a larger cosine, hence the >=. A light at (0, 0, 20) with axis (0, 0, -1)
  // sees the origin at cosine 1, well inside a cut-off of 0.5 radians, whose cosine is about
  // 0.878.
  return cosine >= m_cutOffCosine ? intensity : 0.0;
}

void C3DSpotLight::SetCutOffAngle(double angle) {
  // Storing the cosine spares an arc cosine for each point lit. The constructor's angle, a quarter
  // of pi, gives about 0.707.
  m_cutOffCosine = std::cos(std::fmod(angle, kTwoPi));
  Update();
}

void C3DSpotLight::SetSpotDirection(const C3DVector& direction) {
  m_spotDirection = direction;
  Update();
}

C3DNamedObject* CreateLight() {
  return foundation::TryNew<C3DLight>().release();
}

C3DNamedObject* CreatePointLight() {
  return foundation::TryNew<C3DPointLight>().release();
}

C3DNamedObject* CreateFalloffLight() {
  return foundation::TryNew<C3DFalloffLight>().release();
}

C3DNamedObject* CreateSpotLight() {
  return foundation::TryNew<C3DSpotLight>().release();
}

}  // namespace scene3d
