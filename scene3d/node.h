// The base of every scene node as the walks of the node graph see it: the matrix that
// places the node in its parent, the surface and embedded object it lends to the nodes
// below it that have none of their own (each link holds one reference), and the two
// operations every walk calls: rendering and measuring.
#pragma once

#include "scene3d/matrix.h"
#include "scene3d/sceneobject.h"

namespace scene3d {

class C3DRenderState;
class C3DTraversalState;
struct C3DBounds;

class C3DNode : public C3DNamedObject {
 public:
  C3DNode* Clone() const override = 0;

  // Maps the node's own coordinates into its parent's.
  const C3DMatrix& GetMatrix() const { return m_matrix; }
  C3DMatrix& GetMatrix() { return m_matrix; }
  C3DNamedObject* GetMaterial() const { return m_material.Get(); }
  C3DNamedObject* GetEmbeddedObject() const { return m_embedded.Get(); }
  void SetMaterial(C3DNamedObject* surface) { m_material.Set(surface); }
  void SetEmbeddedObject(C3DNamedObject* object) { m_embedded.Set(object); }

  // Renders the node's content into the pass: straight onto its render context or into its
  // polygon list, by the pass's mode. False when the node drew nothing or failed.
  [[nodiscard]] virtual bool Render(C3DRenderState& state) = 0;
  // The bounds of the node's content in the node's own coordinates (before its matrix);
  // state stands at the node. False when the node has nothing to measure.
  [[nodiscard]] virtual bool GetBounds(C3DTraversalState& state, C3DBounds& out) = 0;

 protected:
  C3DNode() = default;
  // A copy shares the surface and the embedded object.
  C3DNode(const C3DNode& other) = default;

 private:
  C3DMatrix m_matrix = kIdentity3DMatrix;
  foundation::CountedRef<C3DNamedObject> m_material;
  foundation::CountedRef<C3DNamedObject> m_embedded;
};

// The one way the scene and the group nodes render a node.
[[nodiscard]] bool RenderNode(C3DNode& node, C3DRenderState& state);

}  // namespace scene3d
