// The 3D scene symbols (type 6): a scene held in shared scene data, painted with the
// symbol's own outline and fill. The rendered form adds a perspective, a detail level for the
// tessellation and the view the scene was last set to.
//
// Stream form: the object frame, class 0x88000090 with the factory key 0x001B0001, the symbol
// body, record 144 (the render mode, when it is not 4 or the symbol is rendered), the
// attribute list, the scene data, 0x88000091. The rendered form wraps that in 0x88000092 with
// the same key, followed by record 145 (reserved word, perspective, detail level; only when
// they are not 0, 0, 1), the view record (0xC0001150, its id, the matrix and the position,
// 0xC0001151) and 0x88000093.
#pragma once

#include <cstdint>
#include <memory>

#include "document/symbol.h"
#include "foundation/sharedobject.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "renderlib/scenedata.h"
#include "scene3d/matrix.h"

namespace renderlib {

enum : uint32_t {
  CLASSCODE_SCENE_SYMBOL = 0x88000090,
  CLASSCODE_RENDERED_SCENE_SYMBOL = 0x88000092,
  TOKEN_SCENE_VIEW = 0xC0001150,
  TOKEN_SCENE_VIEW_END = 0xC0001151,
  RECORD_SCENE_RENDER_MODE = 144,
  RECORD_SCENE_VIEW_SETTINGS = 145,
};
// The factory's key in the task's registry.
inline constexpr uint32_t kSceneSymbolFactoryKey = 0x001B0001;
// What the edit state may not do to a scene symbol.
inline constexpr uint32_t kSceneSymbolLocks = 0x1A10;
// The render modes with a meaning of their own.
enum : int16_t {
  SCENEMODE_DEFAULT = 4,
  // The polygons are painted in the symbol's fill, unshaded.
  SCENEMODE_FLAT = 3,
  // Converted at the finest detail without the symbol's outline.
  SCENEMODE_FINEST = 512,
};

// The view a rendered scene symbol was set to: the root node's matrix and the symbol's
// position then.
class C3DSceneViewRecord final : public foundation::CSharedObject {
 public:
  C3DSceneViewRecord* Clone() const override;
  scene3d::C3DMatrix matrix = scene3d::kIdentity3DMatrix;
  int32_t x = 0;
  int32_t y = 0;
};

class C3DSceneSymbol : public document::CSymbol {
 public:
  explicit C3DSceneSymbol(C3DSceneData* data = nullptr);
  C3DSceneSymbol(const C3DSceneSymbol& source);
  ~C3DSceneSymbol() override;

  [[nodiscard]] document::CSymbol* Copy() const override;
  uint32_t ClassCode() const override { return CLASSCODE_SCENE_SYMBOL; }
  void CalcContentBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                         uint32_t flags) const override;
  int16_t DrawContent(graphics::CRenderContext& ctx, uint32_t flags) const override;
  int16_t Read(stream::CDrawingStream& stream) override;
  int16_t Write(stream::CDrawingStream& stream) const override;
  uint32_t GetCapabilities() const override { return kSceneSymbolLocks; }
  void Rotate(geometry::PointD centre, int16_t angle) override;
  void Scale(geometry::PointD centre, double sx, double sy) override;
  void SetTransform(const geometry::TransformRecord& record) override;

  // Slot 1 is the outline of the polygons, slot 3 the fill that paints them.
  const graphics::CLineFill* GetAttr1() const override;
  const graphics::CInteriorFill* GetAttr3() const override { return m_paint.get(); }
  void SetAttr1(const graphics::CLineFill* object, uint32_t flags) override;
  void SetAttr3(const graphics::CInteriorFill* object, uint32_t flags) override;

  // The bounds of the scene's box under the context's object transform; with the line, as its
  // edges are drawn with the symbol's outline when that has a width. Empty without data.
  void GetSceneBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, bool withLine) const;
  // Makes the data private and drops its projected corners (and the extent).
  void InvalidateSceneView();
  // False for null, and in the rendered class for data that is not extended.
  virtual bool SetSceneData(C3DSceneData* data);
  // The previous mode; nothing changes when the mode is the same and force is 0.
  virtual int16_t SetRenderMode(int16_t mode, bool force);

  const C3DSceneData* SceneData() const { return m_data.Get(); }
  // The data, made private to this symbol first; null without data or memory.
  C3DSceneData* MutableSceneData() { return m_data.Mutable(); }
  int16_t RenderMode() const { return m_renderMode; }
  bool IsRendered() const { return m_rendered != 0; }

 protected:
  C3DSceneSymbol(C3DSceneData* data, int16_t rendered);
  // The body's tokens, after the class token, up to 0x88000091.
  int16_t ReadSceneSymbolRecords(stream::CDrawingStream& stream);
  int16_t WriteSceneSymbolRecords(stream::CDrawingStream& stream) const;
  int16_t ReadSceneSymbolToken(stream::CDrawingStream& stream, uint32_t token);
  // The render level the mode draws at.
  int16_t DrawLevel(const graphics::CRenderContext& ctx, uint32_t flags) const;
  // The centre of the scene's world box; false without one.
  bool WorldCentre(scene3d::C3DVector& centre);
  // Turns the root node by pi about the axis through the world centre.
  void MirrorScene(const scene3d::C3DVector& axis);
  // Scales the root node by size and turns it by the angle (tenths of a degree, as the
  // drawing turns) about the view's axis, both about the world centre; false without a root.
  bool TurnScene(int16_t angle, double size);

  int16_t m_renderMode = SCENEMODE_DEFAULT;

 private:
  foundation::SharedRef<C3DSceneData> m_data;
  std::unique_ptr<graphics::CLineFill> m_outline;
  std::unique_ptr<graphics::CInteriorFill> m_paint;
  int16_t m_rendered = 0;
};

class C3DRenderedSceneSymbol final : public C3DSceneSymbol {
 public:
  explicit C3DRenderedSceneSymbol(C3DSceneData* data = nullptr);
  C3DRenderedSceneSymbol(const C3DRenderedSceneSymbol& source) = default;

  [[nodiscard]] document::CSymbol* Copy() const override;
  uint32_t ClassCode() const override { return CLASSCODE_RENDERED_SCENE_SYMBOL; }
  int16_t DrawContent(graphics::CRenderContext& ctx, uint32_t flags) const override;
  int16_t Read(stream::CDrawingStream& stream) override;
  int16_t Write(stream::CDrawingStream& stream) const override;
  // Untransformed while the symbol stands where its view record says and the scene is turned
  // as it was.
  bool IsUntransformed() const override;
  // The transform, then the view the record holds put back.
  void Transform(const geometry::TransformRecord& record) override;
  bool SetSceneData(C3DSceneData* data) override;
  int16_t SetRenderMode(int16_t mode, bool force) override;

  // The previous value; 0 makes the projection parallel.
  int16_t SetScenePerspective(int16_t perspective, bool force);
  // The previous level; the level stored is clamped to 0..3 and drops the cached tolerance.
  int16_t SetSceneDetailLevel(int16_t level, bool force);
  void ResetView();

  int16_t DetailLevel() const { return m_detail; }
  int16_t Perspective() const { return m_perspective; }
  int16_t ReservedWord() const { return m_reserved; }
  const C3DSceneViewRecord* ViewRecord() const { return m_view.Get(); }
  void SetViewRecord(C3DSceneViewRecord* view) { m_view.Set(view); }
  C3DSceneDataEx* MutableSceneDataEx() { return static_cast<C3DSceneDataEx*>(MutableSceneData()); }

 private:
  int16_t ReadViewRecord(stream::CDrawingStream& stream);
  // The tolerance for the context, stored when the cached one is stale.
  void RefreshTolerance(graphics::CRenderContext& ctx);

  int16_t m_reserved = 0;
  int16_t m_perspective = 0;
  int16_t m_detail = 1;
  foundation::SharedRef<C3DSceneViewRecord> m_view;
};

// The factory under the key: a scene symbol of the class the next 8 bytes name (object id,
// class token), without data; null for another class.
[[nodiscard]] std::unique_ptr<document::CSymbol> CreateSceneSymbolByClass(
    stream::CDrawingStream& stream);
// The library's three scene types and the factory, for the current task.
void RegisterConvertSceneTypes();

}  // namespace renderlib
