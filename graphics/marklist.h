// The marks shown on screen while points are edited: a position and a kind word per mark,
// the flag bits that say whether the marks are shown and whether the list changed, and a
// cached hit. Marks are drawn inverted, so drawing a mark a second time erases it; every
// change of a shown mark therefore erases it first and draws it again after.
//
// This is the part of the window chrome's mark list that point editing needs; positions are
// in the coordinates the marks' render context draws (its object coordinates).
#pragma once

#include <cstdint>
#include <vector>

#include "geometry/bounds.h"

namespace graphics {

class CRenderContext;

// The flag bits: both shown bits set means the marks are on screen.
enum : uint16_t {
  MARKLIST_SHOWN = 0x0006,
  MARKLIST_CHANGED = 0x0008,
};
// Of the shown bits, the one that says the marks are drawn on the screen now: the view
// hides and shows them around changes of the list (SetMarksDrawn).
inline constexpr uint16_t MARKLIST_DRAWN = 0x0004;

// The kind word of the marks of Bezier control points; other kinds are anchors.
inline constexpr uint16_t kControlPointMark = 0x8005;

// The half size, in device pixels, of a drawn mark.
inline constexpr int32_t kMarkHalfSize = 2;

class CMarkList {
 public:
  // The mark last hit, and two counters of its owner's.
  struct Hit {
    int32_t index = -1;
    uint16_t counters[2] = {0, 0};
  };

  uint16_t Count() const { return static_cast<uint16_t>(m_positions.size()); }
  geometry::PointL Position(uint16_t index) const;
  uint16_t Kind(uint16_t index) const;
  // Nothing for an index past the marks.
  void SetPosition(uint16_t index, geometry::PointL point);

  uint16_t Flags() const { return m_flags; }
  void SetFlags(uint16_t flags) { m_flags = flags; }
  // Both shown bits set and at least one mark.
  bool IsVisible() const { return (m_flags & MARKLIST_SHOWN) == MARKLIST_SHOWN && Count() > 0; }

  const Hit& CachedHit() const { return m_hit; }
  void SetHit(const Hit& hit) { m_hit = hit; }
  void ResetHit() { m_hit = Hit{}; }

  // Inserts count marks of the kind after mark index (before the first for a negative
  // index, at the end for one past the marks); positions may be null (the origin). False,
  // nothing changed, when the list would pass 65535 marks or memory runs out.
  [[nodiscard]] bool InsertAfter(int32_t index, uint16_t kind, const geometry::PointL* positions,
                                 uint16_t count);
  // Removes up to n marks at index; the cached hit is cleared and the list marked changed.
  void RemoveAt(uint16_t index, uint16_t n);

  // Draws mark index inverted on the context (a second call erases it); 1 for an index past
  // the marks.
  int16_t DrawMark(CRenderContext& ctx, uint16_t index) const;

 private:
  std::vector<geometry::PointL> m_positions;
  std::vector<uint16_t> m_kinds;
  uint16_t m_flags = 0;
  Hit m_hit;
};

// The marks of a path being reshaped and the context they are shown in. Every operation below
// takes it by pointer: null (no marks kept) changes nothing.
struct ReshapeMarks {
  CMarkList* list = nullptr;
  CRenderContext* ctx = nullptr;
};

// Moves mark index to the point, redrawing it when the marks are shown.
void MoveMark(uint16_t index, geometry::PointL point, ReshapeMarks* marks);
// Erases mark index when shown and removes it.
void RemoveMark(uint16_t index, ReshapeMarks* marks);
// Inserts count marks after mark index (as CMarkList::InsertAfter) and draws them when the
// marks are shown.
[[nodiscard]] bool InsertMarks(int32_t index, uint16_t kind, const geometry::PointL* positions,
                               uint16_t count, ReshapeMarks* marks);

// Whether a mark kind stands for a mark (not -1, not negative, low byte non-zero).
inline bool IsValidMarkKind(uint16_t kind) {
  return (kind & 0x8000) == 0 && (kind & 0xFF) != 0;
}

// Brings the marks on the context to the drawn state asked for: when the drawn bit already
// says so nothing happens, otherwise every mark is drawn once more (which shows or erases
// them) and the bit flips.
void SetMarksDrawn(CRenderContext& ctx, bool drawn, CMarkList& list);

// Hides the marks for a scope in which the list changes, and shows them again at its end.
// Made with enable 0, or while the marks are not drawn, it hides nothing; it still carries
// the list and the context to the operations of the scope.
class CMarkListGuard {
 public:
  CMarkListGuard(CMarkList& list, CRenderContext* ctx, int16_t enable);
  ~CMarkListGuard();
  CMarkListGuard(const CMarkListGuard&) = delete;
  CMarkListGuard& operator=(const CMarkListGuard&) = delete;

  CMarkList& List() const { return m_list; }
  CRenderContext* Context() const { return m_ctx; }
  bool Active() const { return m_active; }

 private:
  CMarkList& m_list;
  CRenderContext* m_ctx;
  bool m_active;
};

}  // namespace graphics
