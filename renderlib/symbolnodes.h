// The scene objects the library adds to the scene model: a point light whose colour is a
// drawing colour and whose place is given in percent of the scene's size, and two shape
// nodes that build their geometry from a drawing symbol they hold, an extrusion of its
// outline and a revolution of it. The symbol travels inside the node's payload as an
// ordinary drawing object, and the geometry is built from it the first time the node is
// drawn or measured.
#pragma once

#include <cstdint>

#include "document/symbol.h"
#include "foundation/sharedobject.h"
#include "graphics/colorrecord.h"
#include "scene3d/light.h"
#include "scene3d/node.h"

namespace scene3d {
class C3DTypeRegistry;
}

namespace renderlib {

enum : uint32_t {
  SCENETYPE_SYMBOLLIGHT = 4368,
  SCENETYPE_EXTRUDEDSYMBOLNODE = 4384,
  SCENETYPE_REVOLVEDSYMBOLNODE = 4400,
};
// The tolerance the built geometries start with.
inline constexpr int32_t kSymbolGeometryTolerance = 1200;

class C3DSymbolLight final : public scene3d::C3DPointLight {
 public:
  static constexpr uint32_t kFixedPayload = 10;

  C3DSymbolLight();
  C3DSymbolLight* Clone() const override;
  // The point light's payload, then the light's chunk: the stored value, the intensity, the
  // three percentages and the colour record. The chunk's length is 10 and the size of the
  // colour it holds.
  [[nodiscard]] bool Read(scene3d::C3DChunkStream& stream) override;
  [[nodiscard]] bool Write(scene3d::C3DChunkStream& stream) const override;
  uint32_t GetTypeId() const override { return SCENETYPE_SYMBOLLIGHT; }
  uint32_t GetPayloadSize() const;

  // The light's colour: the drawing colour at the intensity (percent, up to 255 per
  // channel).
  void ApplySymbolLightColour();

  const graphics::ColorSpec& DrawingColour() const { return m_colour; }
  void SetDrawingColour(const graphics::ColorSpec& colour) { m_colour = colour; }
  uint8_t Intensity() const { return m_intensity; }
  void SetIntensity(uint8_t intensity) { m_intensity = intensity; }
  int16_t PercentX() const { return m_x; }
  int16_t PercentY() const { return m_y; }
  int16_t PercentZ() const { return m_z; }
  void SetPercentages(int16_t x, int16_t y, int16_t z) {
    m_x = x;
    m_y = y;
    m_z = z;
  }
  int16_t StoredValue() const { return m_storedValue; }

 private:
  int16_t m_storedValue = 1;
  graphics::ColorSpec m_colour{};
  uint8_t m_intensity = 100;
  int16_t m_x = 0;
  int16_t m_y = 0;
  int16_t m_z = 50;
};

class C3DExtrudedSymbolNode final : public scene3d::C3DExtrudeNode {
 public:
  static constexpr uint32_t kPayload = 40;

  C3DExtrudedSymbolNode() = default;
  C3DExtrudedSymbolNode(const C3DExtrudedSymbolNode& other) = default;

  C3DExtrudedSymbolNode* Clone() const override;
  [[nodiscard]] bool Read(scene3d::C3DChunkStream& stream) override;
  [[nodiscard]] bool Write(scene3d::C3DChunkStream& stream) const override;
  uint32_t GetTypeId() const override { return SCENETYPE_EXTRUDEDSYMBOLNODE; }
  // Both build the geometry first when it is not built; without one they do nothing.
  [[nodiscard]] bool Render(scene3d::C3DRenderState& state) override;
  [[nodiscard]] bool GetBounds(scene3d::C3DTraversalState& state, scene3d::C3DBounds& out) override;

  // The geometry from the symbol: a shape symbol's outline or a text's glyph outlines.
  [[nodiscard]] bool BuildSymbolGeometry();

  const document::CSymbol* Symbol() const { return m_symbol.Get(); }
  void SetSymbol(document::CSymbol* symbol) { m_symbol.Set(symbol); }
  bool GeometryBuilt() const { return m_built != 0; }
  int32_t m_depth = 1;
  double m_xFactor = 1.0;
  double m_yFactor = 1.0;
  double m_xOffset = 0.0;
  double m_yOffset = 0.0;

 private:
  foundation::SharedRef<document::CSymbol> m_symbol;
  int16_t m_built = 0;
};

class C3DRevolvedSymbolNode final : public scene3d::C3DRevolveNode {
 public:
  static constexpr uint32_t kPayload = 12;

  C3DRevolvedSymbolNode() = default;
  C3DRevolvedSymbolNode(const C3DRevolvedSymbolNode& other) = default;

  C3DRevolvedSymbolNode* Clone() const override;
  [[nodiscard]] bool Read(scene3d::C3DChunkStream& stream) override;
  [[nodiscard]] bool Write(scene3d::C3DChunkStream& stream) const override;
  uint32_t GetTypeId() const override { return SCENETYPE_REVOLVEDSYMBOLNODE; }
  [[nodiscard]] bool Render(scene3d::C3DRenderState& state) override;
  [[nodiscard]] bool GetBounds(scene3d::C3DTraversalState& state, scene3d::C3DBounds& out) override;

  // A shape symbol's outline turned about the axis on the side the axis side names.
  [[nodiscard]] bool BuildRevolvedShapeGeometry();

  const document::CSymbol* Symbol() const { return m_symbol.Get(); }
  void SetSymbol(document::CSymbol* symbol) { m_symbol.Set(symbol); }
  bool GeometryBuilt() const { return m_built != 0; }
  // 1 and 3: the outline's left edge lies on the axis; 0 and 2: its right edge, mirrored.
  int16_t m_axisSide = 1;
  int16_t m_storedValue = 0;
  int32_t m_radiusOffset = 0;
  int16_t m_angle = 360;

 private:
  foundation::SharedRef<document::CSymbol> m_symbol;
  int16_t m_built = 0;
};

// The shape symbol's outline as the extrusion's profile: transformed by the symbol, an
// outline two units or less across made a rectangle two units across, centred on the
// origin with y up. Null when the symbol has no shape or the outline cannot be made.
[[nodiscard]] std::unique_ptr<geometry::Path> ExtrusionProfileOf(const document::CSymbol& symbol);
// The profile of a revolution for the axis side.
[[nodiscard]] std::unique_ptr<geometry::Path> RevolutionProfileOf(const document::CSymbol& symbol,
                                                                  int16_t axisSide);
[[nodiscard]] bool BuildExtrudedShapeGeometry(C3DExtrudedSymbolNode& node,
                                              const document::CSymbol& symbol);
[[nodiscard]] bool BuildExtrudedTextGeometry(C3DExtrudedSymbolNode& node,
                                             const document::CSymbol& symbol);

// Registers the three types with their factories.
void RegisterSymbolSceneTypes(scene3d::C3DTypeRegistry& registry);

}  // namespace renderlib
