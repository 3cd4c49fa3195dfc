// The lights of a scene: the directional light (the base of every light), the point light
// at a position, the falloff light whose intensity drops with distance, and the spot light
// that limits a falloff light to a cone.
//
// A light keeps its stored vector and colour bytes and derives from them what shading works
// with: the float colour (bytes / 255) and the effective vector (the unit direction toward a
// directional light, the position of the others). Every change of the stored fields runs
// Update, so the derived ones always match.
#pragma once

#include <cstdint>

#include "scene3d/sceneobject.h"
#include "scene3d/scenepolygon.h"
#include "scene3d/vector.h"

namespace scene3d {

// The contribution of a light at one point: the unit direction from the point toward the
// light and the intensity. An intensity not above kLightCutOff switches the light off for
// that point.
inline constexpr double kLightCutOff = 0.0001;

class C3DLight : public C3DNamedObject {
 public:
  static constexpr uint32_t kColourChunkValue = 4;

  // Direction (1, 1, 1), white.
  C3DLight();

  C3DLight* Clone() const override;
  // The vector chunk, then the colour chunk (type 4114 for every light); Update runs only
  // after a complete read.
  [[nodiscard]] bool Read(C3DChunkStream& stream) override;
  [[nodiscard]] bool Write(C3DChunkStream& stream) const override;
  uint32_t GetTypeId() const override { return SCENETYPE_LIGHT; }

  // Derives the float colour and the effective vector from the stored fields.
  virtual void Update();
  // The light at the point (the normal is not used): its direction from the point and its
  // intensity. A light that cannot give a direction there gives intensity 0.
  virtual double Illuminate(const C3DVector& point, const C3DVector& normal,
                            C3DVector& direction) const;

  // The direction toward the light, or the position of a point light.
  void SetDirection(double x, double y, double z);
  const C3DVector& GetDirection() const { return m_vector; }
  // Red in the low byte, then green, blue and a fourth byte that is kept but not used.
  void SetColour(uint32_t bytes);
  uint32_t GetColour() const;
  const SceneColour& GetColourFloats() const { return m_colourFloats; }
  const C3DVector& GetEffectiveVector() const { return m_effective; }

 protected:
  // The float colour from the colour bytes.
  void UpdateColourFloats();
  void SetEffectiveVector(const C3DVector& v) { m_effective = v; }

 private:
  C3DVector m_vector = {1, 1, 1};
  uint8_t m_colour[4] = {255, 255, 255, 0};
  SceneColour m_colourFloats = {1, 1, 1};
  C3DVector m_effective = {1, 1, 1};
};

// A light at a position, shining in every direction with intensity 1.
class C3DPointLight : public C3DLight {
 public:
  C3DPointLight();

  C3DPointLight* Clone() const override;
  uint32_t GetTypeId() const override { return SCENETYPE_POINTLIGHT; }
  // The effective vector is the position itself.
  void Update() override;
  // Toward the position; nothing at the position itself, where there is no direction.
  double Illuminate(const C3DVector& point, const C3DVector& normal,
                    C3DVector& direction) const override;
};

// A point light whose intensity 1 - r x distance drops to nothing at its range (r = 1 /
// range, 0.01 at first).
class C3DFalloffLight : public C3DPointLight {
 public:
  static constexpr uint32_t kRangeChunkValue = 8;

  C3DFalloffLight();

  C3DFalloffLight* Clone() const override;
  // The point light's payload, then the range chunk (4112) with r.
  [[nodiscard]] bool Read(C3DChunkStream& stream) override;
  [[nodiscard]] bool Write(C3DChunkStream& stream) const override;
  uint32_t GetTypeId() const override { return SCENETYPE_FALLOFFLIGHT; }
  double Illuminate(const C3DVector& point, const C3DVector& normal,
                    C3DVector& direction) const override;

  // r = 1 / range; a range of 0 lights only the position itself, that is nothing.
  void SetRange(double range);
  double GetReciprocalRange() const { return m_reciprocalRange; }

 private:
  double m_reciprocalRange = 0.01;
};

// A falloff light that lights only the cone around its spot direction whose half-angle has
// the cut-off cosine (pi / 4 at first). The spot direction points from the light into the
// cone; without one (0, 0, 0, as at first) the light is not limited.
class C3DSpotLight final : public C3DFalloffLight {
 public:
  C3DSpotLight();

  C3DSpotLight* Clone() const override;
  // The falloff light's payload, a vector chunk with the spot direction, then the cosine.
  [[nodiscard]] bool Read(C3DChunkStream& stream) override;
  [[nodiscard]] bool Write(C3DChunkStream& stream) const override;
  uint32_t GetTypeId() const override { return SCENETYPE_SPOTLIGHT; }
  // The falloff light's direction and intensity inside the cone, nothing outside it.
  double Illuminate(const C3DVector& point, const C3DVector& normal,
                    C3DVector& direction) const override;

  // The angle in radians, taken modulo 2 pi.
  void SetCutOffAngle(double angle);
  double GetCutOffCosine() const { return m_cutOffCosine; }
  void SetSpotDirection(const C3DVector& direction);
  const C3DVector& GetSpotDirection() const { return m_spotDirection; }

 private:
  C3DVector m_spotDirection = {0, 0, 0};
  double m_cutOffCosine = 0.7071067811865476;
};

// The registry's factories.
C3DNamedObject* CreateLight();
C3DNamedObject* CreatePointLight();
C3DNamedObject* CreateFalloffLight();
C3DNamedObject* CreateSpotLight();

}  // namespace scene3d
