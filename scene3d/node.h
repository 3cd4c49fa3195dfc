// The base of every scene node as the walks of the node graph see it: the matrix that
// places the node in its parent, and the surface and embedded object it lends to the nodes
// below it that have none of their own. Each link holds one reference.
#pragma once

#include "scene3d/matrix.h"
#include "scene3d/sceneobject.h"

namespace scene3d {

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

 protected:
  C3DNode() = default;
  // A copy shares the surface and the embedded object.
  C3DNode(const C3DNode& other) = default;

 private:
  C3DMatrix m_matrix = kIdentity3DMatrix;
  foundation::CountedRef<C3DNamedObject> m_material;
  foundation::CountedRef<C3DNamedObject> m_embedded;
};

}  // namespace scene3d
