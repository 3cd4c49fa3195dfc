// The node that makes the scene graph a tree: an ordered list of child nodes, each placed by
// its own matrix. A child may stand in the list more than once and in several groups; every
// entry holds its own reference, and copies of the group share the children.
#pragma once

#include <cstdint>
#include <vector>

#include "scene3d/node.h"

namespace scene3d {

class C3DGroupNode final : public C3DNode {
 public:
  static constexpr uint32_t kGroupChunkValue = 2;
  // The stream keeps the count in a signed 16-bit field.
  static constexpr uint16_t kMaxChildren = 32767;

  C3DGroupNode() = default;
  // Shares the children; a copy that finds no memory for the list stops copying there.
  C3DGroupNode(const C3DGroupNode& other);
  C3DGroupNode& operator=(const C3DGroupNode&) = delete;

  C3DGroupNode* Clone() const override;
  // The node's fields, the group chunk with the child count, then one object chunk per
  // child. A negative count is refused; a child that reads as null (a dangling back
  // reference) is left out.
  [[nodiscard]] bool Read(C3DChunkStream& stream) override;
  [[nodiscard]] bool Write(C3DChunkStream& stream) const override;
  uint32_t GetTypeId() const override { return SCENETYPE_GROUPNODE; }
  // Renders the children in order, each under its own matrix; the answer is the last
  // child's (true without children). A failing child does not stop the others.
  [[nodiscard]] bool Render(C3DRenderState& state) override;
  // The union of the children's bounds in the group's coordinates, recomputed on every
  // call; false when no child has bounds.
  [[nodiscard]] bool GetBounds(C3DTraversalState& state, C3DBounds& out) override;

  // Appends the child with a reference of its own. False, the list unchanged, for a null
  // node, the group itself, a full list or when memory runs out.
  [[nodiscard]] bool AddChild(C3DNode* node);
  uint16_t GetChildCount() const { return static_cast<uint16_t>(m_children.size()); }
  C3DNode* GetChild(uint16_t i) const { return m_children[i].Get(); }

 private:
  std::vector<foundation::CountedRef<C3DNode>> m_children;
  C3DBounds m_bounds{};
};

C3DNamedObject* CreateGroupNode();

}  // namespace scene3d
