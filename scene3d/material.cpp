/*
 * Turns stored colour bytes into shading colours and lights a point with them. The bytes and the
 * size are what the setters change; Recompute derives the float colours, flags and exponent from
 * them, so it has to run after each change. Shade gives back two colours, the lit colour and the
 * diffuse colour, and leaves combining them to the caller. The plain material returns constants,
 * while the specular one adds up the lights of the array. Its stream form is the plain material's
 * chunk followed by one of its own.
 */
#include "scene3d/material.h"

#include <cmath>

#include "foundation/alloc.h"
#include "scene3d/chunkstream.h"
#include "scene3d/light.h"
#include "scene3d/lightarray.h"

namespace scene3d {

namespace {

// 1 / 255, so byte 255 gives 1.0 and byte 64 about 0.251.
constexpr double kByteToFloat = 0.00392156862745098;

// A stored byte as a shading float; negative results (none with bytes) would become 0.
float ByteToFloat(uint8_t byte) {
  const double v = byte * kByteToFloat;
  return static_cast<float>(v < 0.0 ? 0.0 : v);
}

// The reserved byte has no part in shading; it is only carried from reading to writing.
SceneColour BytesToColour(const C3DColourBytes& bytes) {
  return {ByteToFloat(bytes.red), ByteToFloat(bytes.green), ByteToFloat(bytes.blue)};
}

// Reads into a local array first, so a failed read leaves these four bytes as they were.
bool ReadBytes(C3DChunkStream& stream, C3DColourBytes& bytes) {
  uint8_t b[4];
  if (!stream.Port().Read(b, 4)) return false;
  bytes = {b[0], b[1], b[2], b[3]};
  return true;
}

bool WriteBytes(C3DChunkStream& stream, const C3DColourBytes& bytes) {
  const uint8_t b[4] = {bytes.red, bytes.green, bytes.blue, bytes.reserved};
  return stream.Port().Write(b, 4);
}

double Dot(const C3DVector& a, const C3DVector& b) {
  return double{a.x} * b.x + double{a.y} * b.y + double{a.z} * b.z;
}

// sum += colour x factor, per component.
void AddScaled(SceneColour& sum, const SceneColour& colour, double factor) {
  sum.red = static_cast<float>(sum.red + colour.red * factor);
  sum.green = static_cast<float>(sum.green + colour.green * factor);
  sum.blue = static_cast<float>(sum.blue + colour.blue * factor);
}

}  // namespace

C3DMaterial::C3DMaterial() {
  // A virtual call made while a base constructor runs does not reach a derived override. Each
  // class therefore derives its own values in its own constructor.
  C3DMaterial::Recompute();
}

C3DMaterial* C3DMaterial::Clone() const {
  return foundation::TryNew<C3DMaterial>(*this).release();
}

void C3DMaterial::Recompute() {
  m_ambient = BytesToColour(m_ambientBytes);
  m_second = BytesToColour(m_secondBytes);
  m_diffuse = BytesToColour(m_diffuseBytes);
  // Needs the diffuse floats set just above and is itself needed below, so the order of these
  // steps matters.
  m_diffuseComplement = {1.0f - m_diffuse.red, 1.0f - m_diffuse.green, 1.0f - m_diffuse.blue};
  m_hasSecond = m_secondBytes.red || m_secondBytes.green || m_secondBytes.blue;
  // True as soon as one diffuse component is below full; for pure white the complement is 0
  // throughout.
  m_tinted = m_diffuseBytes.red < 255 || m_diffuseBytes.green < 255 || m_diffuseBytes.blue < 255;
  // Works out as diffuse minus second: with 0.8 and 0.3 the complement is 0.2 and the result 1 -
  // (0.3 + 0.2) = 0.5. It is not clamped, so a second colour above the diffuse one gives a
  // negative component.
  m_diffuseLessSecond = {1.0f - (m_second.red + m_diffuseComplement.red),
                         1.0f - (m_second.green + m_diffuseComplement.green),
                         1.0f - (m_second.blue + m_diffuseComplement.blue)};
}

bool C3DMaterial::Read(C3DChunkStream& stream) {
  uint32_t type;
  uint32_t value;
  // The order of the fields has to match Write. The second colour is not in the chunk: it keeps
  // its present bytes, which still take part in the Recompute below.
  if (!stream.ReadChunkHeader(type, value) || !ReadBytes(stream, m_ambientBytes) ||
      !ReadBytes(stream, m_diffuseBytes) || !stream.ReadDouble(m_scalar) ||
      !stream.EndReadChunk(value)) {
    return false;
  }
  Recompute();
  return true;
}

bool C3DMaterial::Write(C3DChunkStream& stream) const {
  return stream.WriteChunkHeader(SCENETYPE_MATERIAL, kMaterialChunkValue) &&
         WriteBytes(stream, m_ambientBytes) && WriteBytes(stream, m_diffuseBytes) &&
         stream.WriteDouble(m_scalar) && stream.EndWriteChunk(SCENETYPE_MATERIAL);
}

bool C3DMaterial::Shade(const C3DVector&, const C3DVector&, const void*, const C3DVector&,
                        const C3DLightArray*, SceneColour& colour, SceneColour& diffuse) const {
  // Neither the point, the normal nor the lights matter here, so every point gets the same two
  // colours.
  colour = m_ambient;
  diffuse = m_diffuse;
  return true;
}

void C3DMaterial::SetAmbientBytes(const C3DColourBytes& bytes) {
  m_ambientBytes = bytes;
  Recompute();
}

void C3DMaterial::SetDiffuseBytes(const C3DColourBytes& bytes) {
  m_diffuseBytes = bytes;
  Recompute();
}

C3DSpecularMaterial::C3DSpecularMaterial() {
  SetAmbientBytes({64, 64, 64, 0});
  C3DSpecularMaterial::Recompute();
}

C3DSpecularMaterial* C3DSpecularMaterial::Clone() const {
  return foundation::TryNew<C3DSpecularMaterial>(*this).release();
}

void C3DSpecularMaterial::Recompute() {
  // The base part comes first, since this override replaces it and the ambient and diffuse floats
  // would otherwise go stale.
  C3DMaterial::Recompute();
  m_reflectance = BytesToColour(m_reflectanceBytes);
  m_highlight = BytesToColour(m_highlightBytes);
  m_hasHighlight = m_highlightBytes.red || m_highlightBytes.green || m_highlightBytes.blue;
  // The shading formula works with the square: a size of 0.5 gives 0.25.
  m_highlightExponent = m_highlightSize * m_highlightSize;
}

bool C3DSpecularMaterial::Read(C3DChunkStream& stream) {
  uint32_t type;
  uint32_t value;
  if (!C3DMaterial::Read(stream) || !stream.ReadChunkHeader(type, value) ||
      !ReadBytes(stream, m_reflectanceBytes) || !ReadBytes(stream, m_highlightBytes) ||
      !stream.ReadDouble(m_highlightSize) || !stream.EndReadChunk(value)) {
    return false;
  }
  // The base class read ran before this chunk's bytes and size were in, so the values derived from
  // them have to be worked out now.
  Recompute();
  return true;
}

bool C3DSpecularMaterial::Write(C3DChunkStream& stream) const {
  return C3DMaterial::Write(stream) &&
         stream.WriteChunkHeader(SCENETYPE_SPECULARMATERIAL, kSpecularChunkValue) &&
         WriteBytes(stream, m_reflectanceBytes) && WriteBytes(stream, m_highlightBytes) &&
         stream.WriteDouble(m_highlightSize) && stream.EndWriteChunk(SCENETYPE_SPECULARMATERIAL);
}

bool C3DSpecularMaterial::Shade(const C3DVector& point, const C3DVector& normal, const void*,
                                const C3DVector& eye, const C3DLightArray* lights,
                                SceneColour& colour, SceneColour& diffuse) const {
  // Zero vectors stay zero: a point without a normal, or seen from itself, gets no term
  // that needs one.
  C3DVector n = normal;
  (void)NormalizeVector(n);
  C3DVector v;
  MakeVector(double{eye.x} - point.x, double{eye.y} - point.y, double{eye.z} - point.z, v);
  (void)NormalizeVector(v);
  SceneColour diffuseSum = kBlackSceneColour;
  SceneColour highlightSum = kBlackSceneColour;
  const double exponent = m_highlightExponent;
  // Without a light array the loop does not run and the colour is the ambient one alone.
  const uint16_t count = lights ? lights->GetCount() : 0;
  for (uint16_t i = 0; i < count; ++i) {
    // The array holds general named objects; an entry that is not a light gives null and is
    // skipped.
    const auto* light = dynamic_cast<const C3DLight*>(lights->GetAt(i));
    if (!light) continue;
    C3DVector l;
    const double intensity = light->Illuminate(point, n, l);
    // Written as a negated comparison so that a NaN intensity is skipped too.
    if (!(intensity > kLightCutOff)) continue;
    const SceneColour& lightColour = light->GetColourFloats();
    const double d = Dot(l, n);
    // d is the cosine between light and normal, so a light at 60 degrees counts half. A light
    // behind the surface has a negative d and adds no diffuse part.
    if (d > 0.0) AddScaled(diffuseSum, lightColour, intensity * d);
    // The reflection of the light about the normal, taken even for a light behind.
    C3DVector r;
    // With n = (0, 0, 1) and l = (0.6, 0, 0.8), d is 0.8 and r becomes (-0.6, 0, 0.8).
    MakeVector(2.0 * d * n.x - l.x, 2.0 * d * n.y - l.y, 2.0 * d * n.z - l.z, r);
    const double t = Dot(r, v);
    if (t > 0.0) {
      // Full intensity when the eye looks along the reflection (t = 1), falling faster the smaller
      // the exponent: with 0.25, t = 0.5 gives 0.125 / 0.8125, about 0.15 of the intensity; with 1
      // it gives 0.5.
      const double h = intensity * t * exponent / ((exponent - 1.0) * t * t + 1.0);
      // A size of 0 makes the exponent 0, and t = 1 then gives 0 / 0. Dropping that term keeps a
      // NaN from spoiling the whole sum.
      if (std::isfinite(h)) AddScaled(highlightSum, lightColour, h);
    }
  }
  const SceneColour& ambient = GetAmbientColour();
  const SceneColour& reflectance = GetReflectanceColour();
  const SceneColour& highlight = GetHighlightColour();
  // The components are not clamped, so several lights can take them above 1.
  colour = {
      ambient.red + diffuseSum.red * reflectance.red + highlightSum.red * highlight.red,
      ambient.green + diffuseSum.green * reflectance.green + highlightSum.green * highlight.green,
      ambient.blue + diffuseSum.blue * reflectance.blue + highlightSum.blue * highlight.blue};
  // Handed over separately; it is not multiplied into the lit colour.
  diffuse = GetDiffuseColour();
  return true;
}

void C3DSpecularMaterial::SetReflectanceBytes(const C3DColourBytes& bytes) {
  m_reflectanceBytes = bytes;
  Recompute();
}

void C3DSpecularMaterial::SetHighlightBytes(const C3DColourBytes& bytes) {
  m_highlightBytes = bytes;
  Recompute();
}

void C3DSpecularMaterial::SetHighlightSize(double size) {
  m_highlightSize = size;
  // The exponent is derived from the size, so without this call Shade would go on using the old
  // highlight.
  Recompute();
}

// Null when memory runs out, as with the specular factory below.
C3DNamedObject* CreateMaterial() {
  return foundation::TryNew<C3DMaterial>().release();
}

C3DNamedObject* CreateSpecularMaterial() {
  return foundation::TryNew<C3DSpecularMaterial>().release();
}

}  // namespace scene3d
