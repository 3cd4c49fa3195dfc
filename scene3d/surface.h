// The surfaces of a scene and the shading model they share: a surface turns a point, its
// normal, the eye and the scene's lights into a colour. Colours inside the model are floats
// where 1.0 is full intensity; they are not clamped here (the renderer does that where
// polygons leave it). The plain surface leaves colours as the caller gives them; the
// materials are in material.h.
#pragma once

#include <cstdint>

#include "scene3d/sceneobject.h"
#include "scene3d/scenepolygon.h"
#include "scene3d/vector.h"

namespace scene3d {

class C3DLightArray;
class C3DRenderState;

inline constexpr SceneColour kBlackSceneColour = {0, 0, 0};

class C3DSurface : public C3DNamedObject {
 public:
  C3DSurface* Clone() const override = 0;

  // The colour of the point and the surface's diffuse colour. reserved is not used. Lights
  // may be null (no lights) and may hold entries that are no lights, which light nothing.
  // Always true.
  virtual bool Shade(const C3DVector& point, const C3DVector& normal, const void* reserved,
                     const C3DVector& eye, const C3DLightArray* lights, SceneColour& colour,
                     SceneColour& diffuse) const = 0;

  virtual bool HasHighlight() const { return false; }
  virtual bool HasSecondColour() const { return false; }
  virtual bool IsDiffuseTinted() const { return false; }
  virtual const SceneColour& GetDiffuseLessSecond() const { return kBlackSceneColour; }
  virtual const SceneColour& GetAmbientColour() const { return kBlackSceneColour; }
  virtual const SceneColour& GetReflectanceColour() const { return kBlackSceneColour; }
  virtual const SceneColour& GetHighlightColour() const { return kBlackSceneColour; }
  virtual const SceneColour& GetSecondColour() const { return kBlackSceneColour; }
  virtual const SceneColour& GetDiffuseColour() const { return kBlackSceneColour; }
  virtual const SceneColour& GetDiffuseComplement() const { return kBlackSceneColour; }
  virtual double GetScalar() const { return 1.0; }
  // What a shape node adds to the three vectors of its bounds.
  virtual void GetBoundsMargin(C3DVector& margin) const { margin = {0, 0, 0}; }
  // Makes the pass's render context stroke outlines in the colour (times 255, truncated,
  // kept within 0..255) and fill nothing. False without a render context or when either
  // attribute cannot be set; the line is not set when the fill could not be.
  [[nodiscard]] virtual bool SetStrokeColour(C3DRenderState& state,
                                             const SceneColour& colour) const;

 protected:
  C3DSurface() = default;
  C3DSurface(const C3DSurface& other) = default;
};

// The surface without data: shading leaves the colours as they were.
class C3DPlainSurface final : public C3DSurface {
 public:
  C3DPlainSurface* Clone() const override;
  // The payload is empty.
  [[nodiscard]] bool Read(C3DChunkStream&) override { return true; }
  [[nodiscard]] bool Write(C3DChunkStream&) const override { return true; }
  uint32_t GetTypeId() const override { return SCENETYPE_PLAINSURFACE; }
  bool Shade(const C3DVector& point, const C3DVector& normal, const void* reserved,
             const C3DVector& eye, const C3DLightArray* lights, SceneColour& colour,
             SceneColour& diffuse) const override;
};

// The surface of a surface link, or null when the link holds none (or something else).
C3DSurface* AsSurface(C3DNamedObject* object);
// A byte of a float colour component: times 255, truncated, kept within 0..255.
uint8_t ColourComponentToByte(float component);

C3DNamedObject* CreatePlainSurface();

}  // namespace scene3d
