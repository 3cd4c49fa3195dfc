/*
 * Keeps a list of counted child nodes and passes reading, writing, rendering and measuring on to
 * them. Rendering and measuring share a pattern: the traversal state is pushed, the child is
 * entered or its matrix applied, the child does its work, and the state is popped. Pop must be
 * reached only after a Push that succeeded.
 */
#include "scene3d/groupnode.h"

#include "foundation/alloc.h"
#include "scene3d/chunkstream.h"
#include "scene3d/matrix.h"
#include "scene3d/renderstate.h"
#include "scene3d/typeregistry.h"

namespace scene3d {

C3DGroupNode::C3DGroupNode(const C3DGroupNode& other) : C3DNode(other), m_bounds(other.m_bounds) {
  for (const auto& child : other.m_children) {
    if (!foundation::TryAppend(m_children, child)) break;
  }
}

C3DGroupNode* C3DGroupNode::Clone() const {
  return foundation::TryNew<C3DGroupNode>(*this).release();
}

bool C3DGroupNode::AddChild(C3DNode* node) {
  // Only the group itself is refused; a loop through another group is not looked for here.
  if (!node || node == this || m_children.size() >= kMaxChildren) return false;
  return foundation::TryAppend(m_children, node);
}

bool C3DGroupNode::Read(C3DChunkStream& stream) {
  if (!C3DNode::Read(stream)) return false;
  uint32_t type;
  uint32_t value;
  int16_t count;
  if (!stream.ReadChunkHeader(type, value) || !stream.ReadShort(count) ||
      !stream.EndReadChunk(value)) {
    return false;
  }
  if (count < 0) return false;
  // The children are read one by one: the count sizes nothing.
  for (int16_t i = 0; i < count; ++i) {
    foundation::CountedRef<C3DNamedObject> object;
    // A failure here leaves the children read so far in the list.
    if (!ReadSceneObject(stream, object, SCENEKIND_NODE)) return false;
    // The group can therefore end up with fewer children than the stream's count, and Write stores
    // the smaller number.
    if (!object) continue;
    auto* child = dynamic_cast<C3DNode*>(object.Get());
    if (!child || !AddChild(child)) return false;
  }
  return true;
}

bool C3DGroupNode::Write(C3DChunkStream& stream) const {
  if (!C3DNode::Write(stream) || !stream.WriteChunkHeader(SCENETYPE_GROUPNODE, kGroupChunkValue) ||
      !stream.WriteShort(GetChildCount()) || !stream.EndWriteChunk(SCENETYPE_GROUPNODE)) {
    return false;
  }
  int32_t id;
  for (const auto& child : m_children) {
    if (!WriteSceneObject(stream, id, *child)) return false;
  }
  return true;
}

bool C3DGroupNode::Render(C3DRenderState& state) {
  bool result = true;
  for (const auto& entry : m_children) {
    // The child holds on while it renders, whatever the rendering does to the list.
    const foundation::CountedRef<C3DNode> child = entry;
    // Release comes before the cancel check and takes no push, so a cancelled pass still reaches
    // the children.
    if (state.GetMode() == RENDERMODE_RELEASE) {
      result = RenderNode(*child, state);
      continue;
    }
    if (state.IsCancelled()) return false;
    if (!state.Push()) {
      // Stands only if this is the last child, since a later one overwrites it.
      result = false;
      continue;
    }
    state.EnterNode(*child);
    result = RenderNode(*child, state);
    state.Pop();
  }
  return result;
}

bool C3DGroupNode::GetBounds(C3DTraversalState& state, C3DBounds& out) {
  bool found = false;
  for (const auto& entry : m_children) {
    if (!state.CountNodeVisit()) break;
    const foundation::CountedRef<C3DNode> child = entry;
    if (!state.Push()) continue;
    state.ApplyMatrix(child->GetMatrix());
    C3DBounds bounds;
    SetEmptyBounds(bounds);
    if (child->GetBounds(state, bounds)) {
      // The child answers in its own coordinates; its matrix brings the box into the group's.
      TransformBox(bounds, child->GetMatrix());
      if (found) {
        UnionBoundsWithBox(m_bounds, m_bounds, bounds);
      } else {
        // The first box replaces the member, so that bounds from an earlier call do not enter the
        // union.
        m_bounds = bounds;
      }
      found = true;
    }
    state.Pop();
  }
  m_bounds.centre = {0, 0, 0};
  out = m_bounds;
  return found;
}

C3DNamedObject* CreateGroupNode() {
  return foundation::TryNew<C3DGroupNode>().release();
}

}  // namespace scene3d
