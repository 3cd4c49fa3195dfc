#include "graphics/marklist.h"

#include <algorithm>

#include "foundation/alloc.h"
#include "graphics/rendercontext.h"

namespace graphics {

using geometry::PointL;

geometry::PointL CMarkList::Position(uint16_t index) const {
  return index < Count() ? m_positions[index] : PointL{0, 0};
}

uint16_t CMarkList::Kind(uint16_t index) const {
  return index < Count() ? m_kinds[index] : 0;
}

void CMarkList::SetPosition(uint16_t index, PointL point) {
  if (index < Count()) m_positions[index] = point;
}

bool CMarkList::InsertAfter(int32_t index, uint16_t kind, const PointL* positions, uint16_t count) {
  if (count == 0) return true;
  const size_t total = m_positions.size() + count;
  if (total > 0xFFFF) return false;
  if (!foundation::TryReserve(m_positions, total) || !foundation::TryReserve(m_kinds, total)) {
    return false;
  }
  const size_t at = index < 0 ? 0 : std::min<size_t>(size_t(index) + 1, m_positions.size());
  m_positions.insert(m_positions.begin() + ptrdiff_t(at), count, PointL{0, 0});
  if (positions) std::copy(positions, positions + count, m_positions.begin() + ptrdiff_t(at));
  m_kinds.insert(m_kinds.begin() + ptrdiff_t(at), count, kind);
  ResetHit();
  m_flags |= MARKLIST_CHANGED;
  return true;
}

void CMarkList::RemoveAt(uint16_t index, uint16_t n) {
  ResetHit();
  if (index < Count()) {
    const size_t end = std::min<size_t>(size_t(index) + n, m_positions.size());
    m_positions.erase(m_positions.begin() + index, m_positions.begin() + ptrdiff_t(end));
    m_kinds.erase(m_kinds.begin() + index, m_kinds.begin() + ptrdiff_t(end));
  }
  m_flags |= MARKLIST_CHANGED;
}

int16_t CMarkList::DrawMark(CRenderContext& ctx, uint16_t index) const {
  if (index >= Count()) return 1;
  PointL p = m_positions[index];
  ctx.Transform().ObjectToDevicePoints(&p, 1);
  const geometry::BoundsL box = {geometry::ClampToDevice(int64_t{p.x} - kMarkHalfSize),
                                 geometry::ClampToDevice(int64_t{p.y} - kMarkHalfSize),
                                 geometry::ClampToDevice(int64_t{p.x} + kMarkHalfSize),
                                 geometry::ClampToDevice(int64_t{p.y} + kMarkHalfSize)};
  const uint16_t flags = ctx.GetFlags();
  ctx.SetFlags(static_cast<uint16_t>((flags | RCFLAG_DEVICE_COORDS) &
                                     ~(RCFLAG_GATHER_BOUNDS | RCFLAG_LINE_ENDS)));
  int16_t result;
  if (m_kinds[index] == kControlPointMark) {
    // Control points show as hollow squares, anchors as solid ones.
    // Open, so that only the outline is inverted: each pixel of it once.
    const PointL outline[5] = {{box.left, box.top},
                               {box.right, box.top},
                               {box.right, box.bottom},
                               {box.left, box.bottom},
                               {box.left, box.top}};
    result = ctx.DrawFeedbackPolyline(outline, 5, false);
  } else {
    // The device fills by pixel centres: the far edges one past the square.
    result = ctx.DrawFeedbackRect({box.left, box.top, box.right + 1, box.bottom + 1});
  }
  ctx.SetFlags(flags);
  return result;
}

namespace {

bool Shown(const ReshapeMarks* marks) {
  return marks && marks->list && marks->ctx && marks->list->IsVisible();
}

}  // namespace

void MoveMark(uint16_t index, PointL point, ReshapeMarks* marks) {
  if (!marks || !marks->list || index >= marks->list->Count()) return;
  const bool shown = Shown(marks);
  if (shown) marks->list->DrawMark(*marks->ctx, index);
  marks->list->SetPosition(index, point);
  if (shown) marks->list->DrawMark(*marks->ctx, index);
}

void RemoveMark(uint16_t index, ReshapeMarks* marks) {
  if (!marks || !marks->list || index >= marks->list->Count()) return;
  if (Shown(marks)) marks->list->DrawMark(*marks->ctx, index);
  marks->list->RemoveAt(index, 1);
}

bool InsertMarks(int32_t index, uint16_t kind, const PointL* positions, uint16_t count,
                 ReshapeMarks* marks) {
  if (!marks || !marks->list) return true;
  if (!marks->list->InsertAfter(index, kind, positions, count)) return false;
  if (Shown(marks)) {
    const int32_t first =
        index < 0 ? 0 : std::min<int32_t>(index + 1, marks->list->Count() - count);
    for (uint16_t i = 0; i < count; ++i) {
      marks->list->DrawMark(*marks->ctx, static_cast<uint16_t>(first + i));
    }
  }
  return true;
}

void SetMarksDrawn(CRenderContext& ctx, bool drawn, CMarkList& list) {
  const bool now = (list.Flags() & MARKLIST_DRAWN) != 0;
  if (now == drawn) return;
  for (uint16_t i = 0; i < list.Count(); ++i) list.DrawMark(ctx, i);
  list.SetFlags(static_cast<uint16_t>(list.Flags() ^ MARKLIST_DRAWN));
}

CMarkListGuard::CMarkListGuard(CMarkList& list, CRenderContext* ctx, int16_t enable)
    : m_list(list), m_ctx(ctx), m_active(enable && ctx && (list.Flags() & MARKLIST_DRAWN)) {
  if (m_active) SetMarksDrawn(*m_ctx, false, m_list);
}

CMarkListGuard::~CMarkListGuard() {
  if (m_active) SetMarksDrawn(*m_ctx, true, m_list);
}

}  // namespace graphics
