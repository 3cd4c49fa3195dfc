#include "graphics/handlemarks.h"

namespace graphics {

using geometry::BoundsL;
using geometry::PointL;

const uint16_t kBoxHandleKinds[8] = {0x0A02, 0x0202, 0x0602, 0x0402,
                                     0x0502, 0x0102, 0x0902, 0x0802};
const uint16_t kRotateSkewHandleKinds[8] = {0x0A07, 0x020B, 0x0608, 0x040C,
                                            0x0509, 0x010B, 0x090A, 0x080C};

namespace {

void SetEightHandles(const BoundsL& b, const uint16_t* kinds, uint16_t setKind, CMarkList& list) {
  // Wide sums: the midpoint of a rectangle across the whole range must not wrap.
  const int32_t xmid = static_cast<int32_t>((int64_t{b.left} + b.right) / 2);
  const int32_t ymid = static_cast<int32_t>((int64_t{b.top} + b.bottom) / 2);
  const PointL points[8] = {{b.left, b.top},    {xmid, b.top},       {b.right, b.top},
                            {b.right, ymid},    {b.right, b.bottom}, {xmid, b.bottom},
                            {b.left, b.bottom}, {b.left, ymid}};
  FillMarkList(kinds, points, 8, list);
  list.SetListKind(setKind);
}

}  // namespace

void FillMarkList(const uint16_t* kinds, const PointL* points, uint16_t count, CMarkList& list) {
  list.Clear();
  // A list that cannot take them all stays empty rather than half filled.
  if (!list.InsertAfter(-1, 0, points, count)) return;
  for (uint16_t i = 0; i < count; ++i) list.SetKind(i, kinds[i]);
}

void SetBoxHandles(const BoundsL& bounds, CMarkList& list) {
  SetEightHandles(bounds, kBoxHandleKinds, HANDLES_BOX, list);
}

void SetRotateSkewHandles(const BoundsL& bounds, CMarkList& list) {
  SetEightHandles(bounds, kRotateSkewHandleKinds, HANDLES_ROTATE_SKEW, list);
}

}  // namespace graphics
