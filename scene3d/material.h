// The materials: the plain material, whose every point has its ambient colour, and the
// specular material, which adds to the ambient colour a diffuse term and a highlight from
// each light.
//
// A material keeps its colours as stored bytes (red, green, blue and a fourth byte that is
// kept but not used) and derives the floats shading works with (byte / 255) in Recompute,
// which every constructor, read and setter runs: the derived fields always match the bytes.
#pragma once

#include <cstdint>

#include "scene3d/surface.h"

namespace scene3d {

// Four stored colour bytes.
struct C3DColourBytes {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
  uint8_t reserved;
  friend bool operator==(const C3DColourBytes&, const C3DColourBytes&) = default;
};

class C3DMaterial : public C3DSurface {
 public:
  static constexpr uint32_t kMaterialChunkValue = 16;

  // Ambient (64, 64, 64), diffuse white, no second colour, scalar 1.
  C3DMaterial();

  C3DMaterial* Clone() const override;
  // The material chunk (4124): ambient bytes, diffuse bytes, the scalar.
  [[nodiscard]] bool Read(C3DChunkStream& stream) override;
  [[nodiscard]] bool Write(C3DChunkStream& stream) const override;
  uint32_t GetTypeId() const override { return SCENETYPE_MATERIAL; }
  // The ambient colour, whatever the lights; the diffuse colour as the second result.
  bool Shade(const C3DVector& point, const C3DVector& normal, const void* reserved,
             const C3DVector& eye, const C3DLightArray* lights, SceneColour& colour,
             SceneColour& diffuse) const override;

  bool HasSecondColour() const override { return m_hasSecond; }
  bool IsDiffuseTinted() const override { return m_tinted; }
  const SceneColour& GetDiffuseLessSecond() const override { return m_diffuseLessSecond; }
  const SceneColour& GetAmbientColour() const override { return m_ambient; }
  const SceneColour& GetSecondColour() const override { return m_second; }
  const SceneColour& GetDiffuseColour() const override { return m_diffuse; }
  const SceneColour& GetDiffuseComplement() const override { return m_diffuseComplement; }
  // Kept in the stream; shading does not use it.
  double GetScalar() const override { return m_scalar; }

  // Derives the float colours and flags from the bytes.
  virtual void Recompute();

  const C3DColourBytes& GetAmbientBytes() const { return m_ambientBytes; }
  const C3DColourBytes& GetDiffuseBytes() const { return m_diffuseBytes; }
  void SetAmbientBytes(const C3DColourBytes& bytes);
  void SetDiffuseBytes(const C3DColourBytes& bytes);
  void SetScalar(double scalar) { m_scalar = scalar; }

 private:
  SceneColour m_ambient{};
  SceneColour m_second{};
  SceneColour m_diffuse{};
  SceneColour m_diffuseComplement{};
  bool m_hasSecond = false;
  bool m_tinted = false;
  double m_scalar = 1.0;
  SceneColour m_diffuseLessSecond{};
  C3DColourBytes m_ambientBytes = {64, 64, 64, 0};
  // Never stored and never set: it stays black.
  C3DColourBytes m_secondBytes = {0, 0, 0, 0};
  C3DColourBytes m_diffuseBytes = {255, 255, 255, 0};
};

// A material lit by the scene's lights: ambient + diffuse x reflectance + highlight x
// highlight colour, with a rational highlight term of exponent n = highlight size squared.
class C3DSpecularMaterial final : public C3DMaterial {
 public:
  static constexpr uint32_t kSpecularChunkValue = 16;

  // Reflectance (200, 200, 200), white highlight, highlight size 0.5.
  C3DSpecularMaterial();

  C3DSpecularMaterial* Clone() const override;
  // The material's payload, then the specular chunk (4160): reflectance bytes, highlight
  // bytes, highlight size.
  [[nodiscard]] bool Read(C3DChunkStream& stream) override;
  [[nodiscard]] bool Write(C3DChunkStream& stream) const override;
  uint32_t GetTypeId() const override { return SCENETYPE_SPECULARMATERIAL; }
  // Lights whose intensity at the point is not above the cut-off are skipped, and so is a
  // highlight term that is not a number (a highlight size of 0 seen head-on, or one that
  // is not finite).
  bool Shade(const C3DVector& point, const C3DVector& normal, const void* reserved,
             const C3DVector& eye, const C3DLightArray* lights, SceneColour& colour,
             SceneColour& diffuse) const override;

  bool HasHighlight() const override { return m_hasHighlight; }
  const SceneColour& GetReflectanceColour() const override { return m_reflectance; }
  const SceneColour& GetHighlightColour() const override { return m_highlight; }
  void Recompute() override;

  double GetHighlightExponent() const { return m_highlightExponent; }
  double GetHighlightSize() const { return m_highlightSize; }
  const C3DColourBytes& GetReflectanceBytes() const { return m_reflectanceBytes; }
  const C3DColourBytes& GetHighlightBytes() const { return m_highlightBytes; }
  void SetReflectanceBytes(const C3DColourBytes& bytes);
  void SetHighlightBytes(const C3DColourBytes& bytes);
  void SetHighlightSize(double size);

 private:
  SceneColour m_reflectance{};
  SceneColour m_highlight{};
  bool m_hasHighlight = false;
  double m_highlightExponent = 0.25;
  C3DColourBytes m_reflectanceBytes = {200, 200, 200, 0};
  C3DColourBytes m_highlightBytes = {255, 255, 255, 0};
  double m_highlightSize = 0.5;
};

C3DNamedObject* CreateMaterial();
C3DNamedObject* CreateSpecularMaterial();

}  // namespace scene3d
