/*
 * Keeps a symbol's transform, its links to child symbols and two cached rectangles, the shape
 * bounds and the outer bounds. A rectangle counts only while its stale bit is clear: BoundsOfKind
 * measures it on demand, and changes of the transform either carry it along or discard it through
 * MarkModified. Measuring in CalcBounds and drawing in Enumerate follow the same order: check that
 * the matrix is finite, push the transform, open the attribute scope, handle the content, then
 * undo both in reverse.
 */
#include "document/symbol.h"

#include <cmath>

#include "document/clipping.h"
#include "document/elementattributes.h"
#include "foundation/alloc.h"
#include "graphics/rendercontext.h"
#include "graphics/taskcontext.h"
#include "graphics/windowcontext.h"
#include "win/windows.h"

namespace document {

using geometry::AffineMatrix;
using geometry::BoundsL;
using geometry::PointD;
using geometry::PointL;
using geometry::TransformRecord;
using graphics::CRenderContext;

namespace {

constexpr uint16_t kStaleBits = SYMFLAG_SHAPE_BOUNDS_STALE | SYMFLAG_BOUNDS_STALE;

// Tenths of a degree in radians, an angle above 1800 taken as the angle less 3600.
double TenthsToRadians(int16_t angle) {
  // 2700 becomes -900, a quarter turn the other way; 1800 itself stays.
  const int32_t a = angle > 1800 ? angle - 3600 : angle;
  return a * geometry::kRadiansPerTenth;
}

bool IsFinite(PointD p) {
  return std::isfinite(p.x) && std::isfinite(p.y);
}

}  // namespace

// Both rectangles start stale, so the first request for bounds measures them.
CSymbol::CSymbol(uint16_t type) : m_type(type) {
  m_flags &= static_cast<uint16_t>(~SYMFLAG_HAS_LINKS);
  MarkModified();
}

// Of the flags only the stale bits are copied: they must go with the rectangles, which the copy
// takes over without measuring.
CSymbol::CSymbol(const CSymbol& source)
    : CSharedObject(source),
      CDrawElement(source),
      m_type(source.m_type),
      m_pivotOffset(source.m_pivotOffset),
      m_shapeBounds(source.m_shapeBounds),
      m_bounds(source.m_bounds),
      m_flags(source.m_flags & kStaleBits),
      m_auxWord(source.m_auxWord),
      m_attrOverrides(source.m_attrOverrides) {
  geometry::CopyTransform(source.m_transform, m_transform);
  // Out of memory the copy holds fewer links (IsWholeCopyOf tells).
  if (source.m_links) m_links = foundation::TryNew<LinkList>(*source.m_links);
  // Counted from the links that were really copied, so it comes after them.
  UpdateHasChildrenFlag();
}

CSymbol::~CSymbol() = default;

foundation::CSharedObject* CSymbol::Clone() const {
  // A symbol with children is not copied: the caller gets this very object back and must not take
  // the result for a separate one.
  if (GetChildCount() > 0) return const_cast<CSymbol*>(this);
  return Copy();
}

// Draws nothing; the 1 is what Enumerate hands on as its result.
int16_t CSymbol::DrawContent(CRenderContext&, uint32_t) const {
  return 1;
}

int16_t CSymbol::Read(stream::CDrawingStream&) {
  return 0;
}

int16_t CSymbol::Write(stream::CDrawingStream&) const {
  return 0;
}

int16_t CSymbol::SetShown(int16_t shown) {
  // Only the lowest bit counts: 3 is stored as 1, 2 as 0.
  Props().SetProperty(PROP_SHOWN, static_cast<int16_t>(shown & 1));
  return 1;
}

// Bounds.

void CSymbol::CalcBounds(CRenderContext& ctx, BoundsL& out, int16_t kind, uint32_t flags) const {
  // A transform that is not a number maps nothing anywhere.
  if (!geometry::IsFiniteMatrix(m_transform.matrix)) {
    out = geometry::kEmptyBounds;
    return;
  }
  // Here out keeps what the caller put in it; BoundsOfKind has set it to empty beforehand.
  if (!ctx.PushTransformRecord(m_transform)) return;
  {
    // The inner block ends the attribute scope before the transform is popped.
    CElementAttributeScope attributes(ctx, flags, AttributeWord(), *this);
    CalcContentBounds(ctx, out, kind, attributes.ContentFlags());
  }
  ctx.PopTransform();
}

// The flags matter only when a measurement is made; a valid rectangle is returned whatever flags
// are passed. The result refers to the member itself, so copy it to keep it across later changes.
const BoundsL& CSymbol::BoundsOfKind(int16_t kind, uint32_t flags) const {
  const uint16_t bit = kind == BOUNDS_SHAPE ? SYMFLAG_SHAPE_BOUNDS_STALE : SYMFLAG_BOUNDS_STALE;
  BoundsL& rect = kind == BOUNDS_SHAPE ? m_shapeBounds : m_bounds;
  if (!(m_flags & bit)) return rect;
  // A failed measurement leaves an empty rectangle, never the stale one.
  rect = geometry::kEmptyBounds;
  // The task's context serves only while idle: with object transforms pushed (a walk is
  // drawing through it) the bounds would come out in the coordinates of the symbol being
  // drawn rather than in this symbol's parent's.
  CRenderContext* ctx = graphics::GetTaskRenderContext();
  if (ctx && ctx->Transform().TransformCount() == 0 && !IsCollectingClipOutline(*ctx)) {
    CalcBounds(*ctx, rect, kind, flags);
  } else {
    graphics::CWindowContext temporary;
    // A fresh context has no transforms pushed, so the result comes out in the parent's
    // coordinates.
    temporary.InitForWindow(GetDesktopWindow());
    CalcBounds(temporary, rect, kind, flags);
  }
  // Cleared whatever the measurement gave: an empty result is kept until the symbol is next marked
  // modified.
  m_flags &= static_cast<uint16_t>(~bit);
  return rect;
}

const BoundsL& CSymbol::GetBounds(uint32_t flags) const {
  return BoundsOfKind(BOUNDS_OUTER, flags);
}

const BoundsL& CSymbol::GetShapeBounds(uint32_t flags) const {
  return BoundsOfKind(BOUNDS_SHAPE, flags);
}

void CSymbol::MarkModified() {
  UpdateHasChildrenFlag();
  // Set before OnModified, so that bounds requested from there are measured anew.
  m_flags |= kStaleBits;
  OnModified();
}

void CSymbol::SetLinksFlag(bool on) {
  if (on) {
    m_flags |= SYMFLAG_HAS_LINKS;
  } else {
    m_flags &= static_cast<uint16_t>(~SYMFLAG_HAS_LINKS);
  }
}

void CSymbol::UpdateHasChildrenFlag() {
  if (GetChildCount() > 0) {
    m_flags |= SYMFLAG_HAS_LINKS;
  } else {
    m_flags &= static_cast<uint16_t>(~SYMFLAG_HAS_LINKS);
  }
}

// Meant for matrices that keep the axes upright, where the mapped box is still the exact box. A
// stale rectangle is left alone, as it will be measured anyway.
void CSymbol::MapValidRects(const AffineMatrix& m) {
  if (!(m_flags & SYMFLAG_SHAPE_BOUNDS_STALE)) {
    m_shapeBounds = geometry::TransformRectBounds(m_shapeBounds, m);
  }
  if (!(m_flags & SYMFLAG_BOUNDS_STALE)) m_bounds = geometry::TransformRectBounds(m_bounds, m);
}

void CSymbol::MoveValidRects(PointL v) {
  for (BoundsL* rect : {&m_shapeBounds, &m_bounds}) {
    const bool stale = rect == &m_shapeBounds ? (m_flags & SYMFLAG_SHAPE_BOUNDS_STALE)
                                              : (m_flags & SYMFLAG_BOUNDS_STALE);
    // An empty rectangle stays empty: moved, its sentinels would become a real area.
    if (stale || geometry::IsRectEmptyL(*rect)) continue;
    geometry::OffsetRectClamped(v, *rect);
  }
}

// Transforms.

bool CSymbol::IsUntransformed() const {
  return geometry::IsIdentityMatrix(m_transform.matrix) && m_transform.warps.entries.empty();
}

void CSymbol::Transform(const TransformRecord& record) {
  geometry::ConcatTransform(m_transform, record);
  // Warps do not move points by one matrix, so the rectangles cannot be mapped and must be
  // measured again.
  if (!geometry::TransformExtrasEmpty(record.warps) || !geometry::IsFiniteMatrix(record.matrix)) {
    MarkModified();
    return;
  }
  // With both rectangles stale there is nothing to carry along.
  if ((m_flags & kStaleBits) == kStaleBits) return;
  switch (geometry::ClassifyMatrix(record.matrix)) {
    case geometry::MATRIXKIND_IDENTITY:
      return;
    case geometry::MATRIXKIND_TRANSLATE:
    case geometry::MATRIXKIND_SCALE:
    case geometry::MATRIXKIND_SCALE_TRANSLATE:
      // A scale by 2 turns a cached 0 to 100 into 0 to 200 without measuring.
      MapValidRects(record.matrix);
      return;
    default:
      // The box of a turned box is too large: a circle 100 wide turned by 45 degrees would get
      // about 141.
      MarkModified();
  }
}

// Maps the valid rectangles back through the inverse of the matrix: scaled by 2 and moved by 10, a
// cached 10 to 210 returns to 0 to 100. The matrix is read through a reference, so the identity
// may be copied in only at the end.
void CSymbol::ResetTransform() {
  const AffineMatrix& m = m_transform.matrix;
  if (!geometry::TransformExtrasEmpty(m_transform.warps)) {
    MarkModified();
  } else if ((m_flags & kStaleBits) != kStaleBits) {
    switch (geometry::ClassifyMatrix(m)) {
      case geometry::MATRIXKIND_IDENTITY:
        break;
      case geometry::MATRIXKIND_TRANSLATE:
      case geometry::MATRIXKIND_SCALE:
      case geometry::MATRIXKIND_SCALE_TRANSLATE:
        // A collapsed axis has no inverse to map back by.
        if (m.m11 == 0 || m.m22 == 0 || !geometry::IsFiniteMatrix(m)) {
          MarkModified();
        } else {
          // The bounding box of the mapped corners is in order whatever the signs.
          if (!(m_flags & SYMFLAG_SHAPE_BOUNDS_STALE)) {
            m_shapeBounds = geometry::TransformRectBoundsInverse(m_shapeBounds, m);
          }
          if (!(m_flags & SYMFLAG_BOUNDS_STALE)) {
            m_bounds = geometry::TransformRectBoundsInverse(m_bounds, m);
          }
        }
        break;
      default:
        MarkModified();
    }
  }
  geometry::CopyTransform(geometry::IdentityTransformRecord(), m_transform);
}

// Drops the transform but keeps the valid rectangles as they are, which is right only when the
// content itself has already taken the transform over. They are saved first because ResetTransform
// maps them back or marks them stale.
void CSymbol::CommitTransform() {
  // Holds the stale bits that are clear, one for each valid rectangle; a rectangle that was stale
  // before stays so.
  const uint16_t valid = static_cast<uint16_t>(~m_flags & kStaleBits);
  const BoundsL shapeBounds = m_shapeBounds;
  const BoundsL bounds = m_bounds;
  ResetTransform();
  if (valid & SYMFLAG_SHAPE_BOUNDS_STALE) m_shapeBounds = shapeBounds;
  if (valid & SYMFLAG_BOUNDS_STALE) m_bounds = bounds;
  m_flags &= static_cast<uint16_t>(~valid);
}

void CSymbol::Rotate(PointD centre, int16_t angle) {
  // Appended as a record, so that the rotation also follows any mesh warps.
  TransformRecord r;
  geometry::RotateMatrixAbout(centre, TenthsToRadians(angle), r.matrix);
  geometry::ConcatTransform(m_transform, r);
  MarkModified();
}

void CSymbol::Scale(PointD centre, double sx, double sy) {
  TransformRecord r;
  geometry::ScaleMatrixAbout(centre, sx, sy, r.matrix);
  // Goes through Transform so that valid rectangles are scaled along; Rotate and Shear discard
  // them.
  Transform(r);
}

void CSymbol::SetTransform(const TransformRecord& record) {
  geometry::CopyTransform(record, m_transform);
  MarkModified();
}

// The point becomes the translation of the matrix, not a corner of the bounds.
void CSymbol::MoveTo(PointD point) {
  if (!IsFinite(point)) return;
  AffineMatrix& m = m_transform.matrix;
  // Taken before the matrix is overwritten. The rectangles move by whole units while the matrix
  // keeps the fraction: from 10 to 12.6 they move by 3.
  const PointL d = {geometry::RoundToLong(point.x - m.dx), geometry::RoundToLong(point.y - m.dy)};
  m.dx = point.x;
  m.dy = point.y;
  MoveValidRects(d);
}

void CSymbol::MoveToL(PointL point) {
  MoveTo(geometry::PointDFromPointL(point));
}

void CSymbol::Shear(PointD centre, int16_t angle, uint16_t axis) {
  TransformRecord r;
  // The tangent turns the angle into a slope: 450 gives 1, so a point 100 units from the centre
  // line shifts by 100.
  geometry::ShearMatrixAbout(centre, std::tan(TenthsToRadians(angle)), axis != 0, r.matrix);
  geometry::ConcatTransform(m_transform, r);
  MarkModified();
}

// Added to the translation directly, so the matrix neither scales nor turns the vector.
void CSymbol::Offset(PointD vector) {
  if (!IsFinite(vector)) return;
  m_transform.matrix.dx += vector.x;
  m_transform.matrix.dy += vector.y;
  MoveValidRects({geometry::RoundToLong(vector.x), geometry::RoundToLong(vector.y)});
  UpdateHasChildrenFlag();
}

void CSymbol::OffsetL(PointL vector) {
  m_transform.matrix.dx += vector.x;
  m_transform.matrix.dy += vector.y;
  MoveValidRects(vector);
  UpdateHasChildrenFlag();
}

// The walk.

int16_t CSymbol::Enumerate(CRenderContext& ctx, uint32_t flags) const {
  // Skipped symbols return 1, like drawn ones that succeed, so that one of them does not end the
  // walk.
  if (!IsShown() && !(flags & WALK_HIDDEN)) return 1;
  if (!geometry::IsFiniteMatrix(m_transform.matrix)) return 1;
  if (!IsCollectingClipOutline(ctx)) {
    if (graphics::COutputDevice* device = ctx.Device()) {
      // Set for each symbol, starting from 0, so that the setting of the symbol before does not
      // carry over.
      int16_t overprint = 0;
      Props().GetProperty(PROP_OVERPRINT, overprint);
      device->SetOverprint(overprint);
    }
  }
  // No memory for the transform: this symbol is left out and the walk goes on.
  if (!ctx.PushTransformRecord(m_transform)) return 1;
  int16_t result;
  {
    CElementAttributeScope attributes(ctx, flags, AttributeWord(), *this);
    result = DrawContent(ctx, attributes.ContentFlags());
  }
  ctx.PopTransform();
  return result;
}

// Links.

uint16_t CSymbol::GetChildCount() const {
  if (!m_links) return 0;
  const uint32_t n = m_links->GetCount();
  // Capped, not wrapped: 65536 links would otherwise count as 0 and look like none.
  return n > 0xFFFF ? 0xFFFF : static_cast<uint16_t>(n);
}

CSymbol::LinkList::Position CSymbol::AddChild(CSymbol* other) {
  // Null, a symbol already linked and a lack of memory all give a null position.
  if (!other || (m_links && m_links->Find(other))) return nullptr;
  if (!m_links) {
    m_links = foundation::TryNew<LinkList>();
    if (!m_links) return nullptr;
  }
  return m_links->InsertSharedInList(nullptr, other);
}

bool CSymbol::RemoveChild(const CSymbol* other) {
  if (!m_links) return false;
  LinkList::Position pos = m_links->Find(other);
  if (!pos) return false;
  m_links->RemoveAt(pos);
  // A symbol without links has no list at all.
  if (m_links->IsEmpty()) m_links.reset();
  return true;
}

const CSymbol* CSymbol::ForEachChild(ChildCallback callback, int16_t a, int16_t b) const {
  if (!callback || !m_links) return nullptr;
  for (LinkList::Position pos = m_links->GetHeadPosition(); pos; pos = LinkList::Next(pos)) {
    const CSymbol* child = LinkList::GetAt(pos);
    // A callback returning 0 stops the loop, and its child is the result; null means none stopped
    // it. The position is used again after the call, so the callback must not remove the child it
    // is given.
    if (!callback(child, a, b)) return child;
  }
  return nullptr;
}

}  // namespace document
