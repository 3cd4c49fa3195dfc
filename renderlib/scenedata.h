// The data of a 3D scene symbol: one scene with what the symbol needs around it, shared by
// the symbol's copies and made private before a change. The plain form keeps the scene and
// the corners of its box as last projected; the extended form adds a material that the
// symbol's fill colours, the scene's extent, the placement of the lights given in percent of
// that extent, and the tessellation tolerance last handed to the scene.
//
// Turning the scene into drawing symbols renders it into polygons and makes each polygon a
// shape symbol (a path shape, or a compound of path shapes when it has holes) painted in its
// shaded colour.
//
// Stream form: 0xC0000094 (0xC0000096 extended), the object id (0 held once, n > 0 the first
// occurrence of a shared object, -n later ones, which have no body), the scene's chunks, and
// 0xC0000095 (0xC0000097). The extended body holds the plain body without its id, record 147
// (ambient factor, extent, a reserved word, the use-root-material flag) and, when the material
// is its own, 0x80001140, the material's object chunk, 0x80001141.
#pragma once

#include <cstdint>
#include <memory>

#include "document/sharedlist.h"
#include "document/symbol.h"
#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "geometry/path.h"
#include "geometry/transform.h"
#include "scene3d/polygonlist.h"
#include "scene3d/scene.h"

namespace graphics {
class CInteriorFill;
class CLineFill;
class CRenderContext;
}  // namespace graphics
namespace stream {
class CDrawingStream;
}

namespace renderlib {

enum : uint32_t {
  TOKEN_SCENE_DATA = 0xC0000094,
  TOKEN_SCENE_DATA_END = 0xC0000095,
  TOKEN_SCENE_DATA_EX = 0xC0000096,
  TOKEN_SCENE_DATA_EX_END = 0xC0000097,
  TOKEN_SCENE_SURFACE = 0x80001140,
  TOKEN_SCENE_SURFACE_END = 0x80001141,
  RECORD_SCENE_EXTENT = 147,
};
inline constexpr uint32_t kSceneExtentRecordBytes = 16;

// What every polygon symbol made by one conversion receives. The outline and the paint are
// copied onto each symbol; without a paint each symbol is filled in its polygon's colour.
struct ScenePolygonOutput {
  document::SharedList<document::CSymbol>* list = nullptr;
  geometry::BoundsL* bounds = nullptr;
  const graphics::CLineFill* outline = nullptr;
  const graphics::CInteriorFill* paint = nullptr;
  const geometry::TransformRecord* transform = nullptr;
};

// The output function of a conversion: one polygon (one closed contour per piece) becomes a
// shape symbol. False, with nothing of the polygon kept, when memory runs out.
bool EmitScenePolygon(const geometry::Path& path, const scene3d::SceneColour& colour, void* output);

class C3DSceneData : public foundation::CSharedObject {
 public:
  C3DSceneData() = default;
  C3DSceneData(const C3DSceneData& other);
  C3DSceneData& operator=(const C3DSceneData&) = delete;
  ~C3DSceneData() override;

  C3DSceneData* Clone() const override;

  // The scene rendered into new symbols, one per polygon in the order the renderer hands
  // them out; null when no polygon came out, memory ran out before any, or the render failed
  // (cancelled, an unusable camera). The outline and paint (either may be null) go to every
  // symbol, and so does the transform.
  [[nodiscard]] virtual std::unique_ptr<document::SharedList<document::CSymbol>>
  RenderSceneToSymbols(graphics::CRenderContext& ctx, const graphics::CLineFill* outline,
                       const graphics::CInteriorFill* paint,
                       const geometry::TransformRecord* transform, bool* failed = nullptr);
  // Draws the scene on the context at a render level (Render of the scene); bit 15 of the
  // draw flags reverses the order. Levels above 3 need a device that can paint polygons.
  [[nodiscard]] virtual int16_t DrawScene(graphics::CRenderContext& ctx, uint32_t drawFlags,
                                          int16_t level);
  // The fill that paints the symbol: the extended data colours its material from it.
  virtual void SetSurfaceColourFromFill(const graphics::CInteriorFill* fill);

  // After the leading token: the object id and the body. A positive id enters the object in
  // the stream's table; a negative one is the caller's to resolve.
  [[nodiscard]] int16_t ReadShared(stream::CDrawingStream& stream);
  // The leading token, the id and (for the first occurrence) the body, the end token.
  [[nodiscard]] int16_t WriteShared(stream::CDrawingStream& stream) const;
  [[nodiscard]] virtual int16_t ReadBody(stream::CDrawingStream& stream);
  [[nodiscard]] virtual int16_t WriteBody(stream::CDrawingStream& stream) const;

  scene3d::C3DScene& Scene() { return m_scene; }
  const scene3d::C3DScene& Scene() const { return m_scene; }
  bool IsExtended() const { return m_extended != 0; }
  bool CornersValid() const { return m_cornersValid != 0; }
  void InvalidateCorners() { m_cornersValid = 0; }
  // The corners of the scene's box projected to its view, each coordinate truncated; false
  // when the scene has nothing to measure.
  [[nodiscard]] bool ComputeCorners();
  const geometry::PointL* Corners() const { return m_corners; }

 protected:
  explicit C3DSceneData(int16_t extended) : m_extended(extended) {}
  // The plain body: the scene's chunks when they follow, up to 0xC0000095.
  [[nodiscard]] int16_t ReadPlainBody(stream::CDrawingStream& stream);
  [[nodiscard]] int16_t WritePlainBody(stream::CDrawingStream& stream) const;
  uint32_t LeadingToken() const { return m_extended ? TOKEN_SCENE_DATA_EX : TOKEN_SCENE_DATA; }

 private:
  scene3d::C3DScene m_scene;
  geometry::PointL m_corners[8] = {};
  int16_t m_extended = 0;
  int16_t m_cornersValid = 0;
};

class C3DSceneDataEx final : public C3DSceneData {
 public:
  // The camera looks from (0, 0, 1000) at the origin, y up.
  C3DSceneDataEx();
  // The material is shared, or cloned when others hold it too; a copy without one gets a
  // new specular material coloured like the default solid fill.
  C3DSceneDataEx(const C3DSceneDataEx& other);
  ~C3DSceneDataEx() override;

  C3DSceneDataEx* Clone() const override;
  // Without a paint the material takes the colour of the context's current fill first.
  [[nodiscard]] std::unique_ptr<document::SharedList<document::CSymbol>> RenderSceneToSymbols(
      graphics::CRenderContext& ctx, const graphics::CLineFill* outline,
      const graphics::CInteriorFill* paint, const geometry::TransformRecord* transform,
      bool* failed = nullptr) override;
  // Recolours the material from the context's fill first (levels above 1).
  [[nodiscard]] int16_t DrawScene(graphics::CRenderContext& ctx, uint32_t drawFlags,
                                  int16_t level) override;
  void SetSurfaceColourFromFill(const graphics::CInteriorFill* fill) override;
  [[nodiscard]] int16_t ReadBody(stream::CDrawingStream& stream) override;
  [[nodiscard]] int16_t WriteBody(stream::CDrawingStream& stream) const override;

  // The largest side of the scene's world box, kept up to date: when it changes the lights
  // given in percent are placed again. The bounds go to out when asked for.
  void UpdateSceneExtent(scene3d::C3DBounds* out);
  // Places every light given in percent at its percentages of eight times the extent.
  void PlaceSceneLights(bool markChanged);

  int32_t Extent() const { return m_extent; }
  void SetExtent(int32_t extent) { m_extent = extent; }
  bool ExtentValid() const { return m_extentValid != 0; }
  void InvalidateExtent() { m_extentValid = 0; }
  int32_t CachedTolerance() const { return m_cachedTolerance; }
  void SetCachedTolerance(int32_t tolerance) { m_cachedTolerance = tolerance; }
  double AmbientFactor() const { return m_ambientFactor; }
  void SetAmbientFactor(double factor) { m_ambientFactor = factor; }
  bool UsesRootMaterial() const { return m_useRootMaterial != 0; }
  // The material: its own, or the root node's when it lends the root its material.
  scene3d::C3DNamedObject* Surface() const { return m_surface.Get(); }
  void SetSurface(scene3d::C3DNamedObject* surface) { m_surface.Set(surface); }
  // With on, the material is made when missing and becomes the root node's; with off the
  // root node gets a plain surface.
  [[nodiscard]] bool UseRootMaterial(bool on, const graphics::CInteriorFill* colour);

 private:
  // The ambient bytes of the material become its reflectance times the ambient factor.
  void UpdateAmbientFromFactor();
  void MarkSceneChanged();

  int16_t m_reserved = 0;
  int16_t m_extentValid = 0;
  int16_t m_useRootMaterial = 0;
  int32_t m_extent = 0;
  int32_t m_cachedTolerance = -1;
  foundation::CountedRef<scene3d::C3DNamedObject> m_surface;
  double m_ambientFactor = 0.0;
};

// The material's colour from the fill's (only for a specular material).
void SetSurfaceColour(const graphics::CInteriorFill* fill, C3DSceneDataEx& data);

}  // namespace renderlib
