/*
 * Draws, measures and edits a figure made of member symbols, each placed by its own transform.
 * Queries walk the shared member list and combine what the members answer; Draw and AppendToPath
 * instead open a clip path on a render context, let the members' walk collect into it, and end it
 * either to paint or after the outline has been fetched. Offset and Transform first make the
 * members private, because copies of the compound share them. AppendMember refuses cycles, which
 * the recursive walks rely on to end.
 */
#include "document/compoundshape.h"

#include <utility>
#include <vector>

#include "document/drawwalk.h"
#include "document/groupsymbol.h"
#include "document/metafilesymbol.h"
#include "document/shapeoutline.h"
#include "document/symbol.h"
#include "foundation/alloc.h"
#include "geometry/flatten.h"
#include "geometry/transform.h"
#include "graphics/pathcollection.h"
#include "graphics/windowcontext.h"
#include "win/user.h"

namespace document {

using geometry::BoundsL;
using geometry::PointL;
using graphics::CRenderContext;

namespace {

uint16_t FigureMode(int16_t closed) {
  return closed ? graphics::PATHCOLL_AREAS | graphics::PATHCOLL_CLOSED_GROUPS
                : graphics::PATHCOLL_CLOSED_GROUPS;
}

}  // namespace

CCompoundShape::CCompoundShape(int16_t closed) : CShape(SHAPE_COMPOUND), m_closed(closed) {}

int16_t CCompoundShape::CalcBounds(CRenderContext& ctx, BoundsL& out, int16_t kind,
                                   uint32_t flags) const {
  // With no member that has an extent, out stays empty and the answer is still 1.
  out = geometry::kEmptyBounds;
  for (auto pos = m_members.GetHeadPosition(); pos; pos = SharedList<CSymbol>::Next(pos)) {
    const CSymbol* member = SharedList<CSymbol>::GetAt(pos);
    if (!member) continue;
    BoundsL b = geometry::kEmptyBounds;
    member->CalcBounds(ctx, b, kind, flags);
    if (!geometry::IsRectEmptyL(b)) geometry::UnionBounds(out, b, out);
  }
  return 1;
}

uint16_t CCompoundShape::GetVertexCount() const {
  uint32_t n = 0;
  for (auto pos = m_members.GetHeadPosition(); pos; pos = SharedList<CSymbol>::Next(pos)) {
    if (const CShape* shape = GetShapeOfShapeSymbol(SharedList<CSymbol>::GetAt(pos))) {
      n += shape->GetVertexCount();
      // Stopping here caps the answer and keeps the sum far from overflow: shapes of 40000 and
      // 30000 points add up to 70000, answered as 65535.
      if (n >= 0xFFFF) return 0xFFFF;
    }
  }
  return static_cast<uint16_t>(n);
}

CShape* CCompoundShape::Duplicate() const {
  // The copy constructor reports no failure, so a short member list is the sign that memory ran
  // out; the partial copy is then freed by its unique_ptr.
  std::unique_ptr<CCompoundShape> copy = foundation::TryNew<CCompoundShape>(*this);
  if (!copy || copy->MemberCount() != MemberCount()) return nullptr;
  return copy.release();
}

int16_t CCompoundShape::AppendToPath(geometry::Path& path, int16_t asBeziers, int16_t,
                                     int16_t tolerance) const {
  graphics::CWindowContext ctx;
  ctx.InitForWindow(GetDesktopWindow());
  // The outline is collected in the compound's own coordinates.
  ctx.SetWorldToView(geometry::kIdentityMatrix);
  ctx.SetViewToDevice(geometry::kIdentityMatrix);
  if (!ctx.BeginClipPath(0, FigureMode(m_closed))) return 0;
  const geometry::FlattenParams params{false, false, tolerance < 1 ? 1 : tolerance};
  geometry::Path outline;
  // EndClipPath(true) below drops the collection without painting, so the outline has to be
  // fetched before it, inside this condition.
  bool ok = EnumElementChildren(ctx, kCompoundMemberFlags, m_members) == 1 &&
            ctx.GetCollectedPath(outline, params);
  ctx.EndClipPath(true);
  if (ok && !asBeziers) ok = geometry::FlattenPath(outline, params);
  // Either the whole figure joins the path or nothing does.
  const size_t total = size_t(path.count()) + outline.count();
  // Reserving the room up front lets the loop below append without reallocating, so it cannot fail
  // halfway.
  if (!ok || total > geometry::kMaxPathPieces || !foundation::TryReserve(path.pieces, total)) {
    return 0;
  }
  for (auto& piece : outline.pieces) path.pieces.push_back(std::move(piece));
  return 1;
}

uint32_t CCompoundShape::GetSymbolFlags() const {
  uint32_t flags = 0;
  for (auto pos = m_members.GetHeadPosition(); pos; pos = SharedList<CSymbol>::Next(pos)) {
    if (const CSymbol* member = SharedList<CSymbol>::GetAt(pos)) flags |= member->GetCapabilities();
  }
  return flags;
}

uint32_t CCompoundShape::GetNestedSymbolCount() const {
  uint64_t n = 0;
  for (auto pos = m_members.GetHeadPosition(); pos; pos = SharedList<CSymbol>::Next(pos)) {
    if (const CSymbol* member = SharedList<CSymbol>::GetAt(pos)) n += member->CountSymbols();
  }
  return n > 0xFFFFFFFFu ? 0xFFFFFFFFu : static_cast<uint32_t>(n);
}

bool CCompoundShape::MakeMembersPrivate() {
  for (auto pos = m_members.GetHeadPosition(); pos; pos = SharedList<CSymbol>::Next(pos)) {
    // Run as a separate pass before a transform is touched: a failure halfway leaves some members
    // private but none moved. An empty list entry is no failure.
    if (SharedList<CSymbol>::GetAt(pos) && !SharedList<CSymbol>::RefAt(pos).Mutable()) return false;
  }
  return true;
}

void CCompoundShape::Offset(PointL displacement) {
  if (!MakeMembersPrivate()) return;
  for (auto pos = m_members.GetHeadPosition(); pos; pos = SharedList<CSymbol>::Next(pos)) {
    CSymbol* member = SharedList<CSymbol>::RefAt(pos).Mutable();
    if (!member) continue;
    geometry::TransformRecord moved;
    geometry::CopyTransform(member->GetTransform(), moved);
    geometry::OffsetTransformRecord({double(displacement.x), double(displacement.y)}, moved);
    member->SetTransform(moved);
  }
}

int16_t CCompoundShape::Draw(CRenderContext& ctx, uint32_t) const {
  CDrawFlagsScope lineEnds(ctx, m_closed ? 0 : graphics::RCFLAG_LINE_ENDS);
  if (!ctx.BeginClipPath(0, FigureMode(m_closed))) return 0;
  // The members are one figure: nothing may stop the walk between them.
  const CRenderContext::AbortCallback hook = ctx.SwapHookField(nullptr);
  const int16_t walked = EnumElementChildren(ctx, kCompoundMemberFlags, m_members);
  // The hook goes back before the figure is ended, so that the painting in EndClipPath runs with
  // it again. The clip path is ended even after a failed walk, to keep begin and end paired.
  ctx.SwapHookField(hook);
  const int16_t ended = ctx.EndClipPath(false);
  return walked ? ended : 0;
}

void CCompoundShape::Transform(const geometry::AffineMatrix& m) {
  if (!MakeMembersPrivate()) return;
  geometry::TransformRecord after;
  after.matrix = m;
  for (auto pos = m_members.GetHeadPosition(); pos; pos = SharedList<CSymbol>::Next(pos)) {
    CSymbol* member = SharedList<CSymbol>::RefAt(pos).Mutable();
    if (!member) continue;
    geometry::TransformRecord composed;
    // The member's own transform applies first, then m; the other order would apply m in the
    // member's local coordinates.
    geometry::ComposeTransforms(member->GetTransform(), after, composed);
    member->SetTransform(composed);
  }
}

bool CCompoundShape::AppendMember(const CSymbol* symbol) {
  // A compound inside itself would make the recursive walks endless, so the whole tree below
  // symbol is searched first.
  if (!symbol || SymbolContainsShape(symbol, this)) return false;
  return m_members.InsertSharedInList(nullptr, symbol) != nullptr;
}

void CCompoundShape::RemoveAllMembers() {
  m_members.ReleaseListItems();
}

bool SymbolContainsShape(const CSymbol* symbol, const CShape* shape) {
  if (!symbol || !shape) return false;
  if (GetShapeOfShapeSymbol(symbol) == shape) return true;
  const SharedList<CSymbol>* members = GetGroupMembers(symbol);
  if (!members) return false;
  for (auto pos = members->GetHeadPosition(); pos; pos = SharedList<CSymbol>::Next(pos)) {
    if (SymbolContainsShape(SharedList<CSymbol>::GetAt(pos), shape)) return true;
  }
  return false;
}

}  // namespace document
