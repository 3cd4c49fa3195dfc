// Paths as drawings can give them (node bytes in any combination, up to the point limit)
// through the point-reshaping edits: Remove Point, the merge of two Bezier segments, the four
// node type commands and blend correspondence with a second such path. Each gives a result or
// a clean refusal, keeps one node byte and one mark per point, and stays within the limit.
//
// Input: two paths (a count, then per point its coordinates and node byte), then the edits
// (an operation byte and the numbers that pick its anchors).
#include <memory>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/blendmatch.h"
#include "document/nodecommands.h"
#include "document/pathnodes.h"
#include "document/pathshape.h"
#include "document/reshapepoints.h"
#include "graphics/marklist.h"

namespace {

using namespace document;
using geometry::PointL;

std::unique_ptr<CPathShape> ReadPath(fuzzkit::Input& in) {
  const uint32_t count = in.U8() & 1 ? in.Below(geometry::kMaxListPoints + 1) : in.Below(40);
  std::vector<PointL> points(count);
  std::vector<uint8_t> kinds(count);
  const int32_t scale = in.U8() & 1 ? 65537 : 1;
  for (uint32_t i = 0; i < count; ++i) {
    const int32_t x = geometry::ClampToLong(int64_t{in.S16()} * scale);
    points[i] = {x, geometry::ClampToLong(int64_t{in.S16()} * scale)};
    kinds[i] = in.U8();
  }
  auto path = std::make_unique<CPathShape>(0, points.data(), int32_t(count), 0);
  for (uint32_t i = 0; i < count && i < path->GetPointCount(); ++i) {
    path->SetNodeKind(int32_t(i), kinds[i]);
  }
  return path;
}

void Check(const CPathShape& path, const graphics::CMarkList& marks) {
  FUZZ_CHECK(path.GetPointCount() <= geometry::kMaxListPoints);
  FUZZ_CHECK(marks.Count() == path.GetPointCount());
}

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  std::unique_ptr<CPathShape> path = ReadPath(in);
  std::unique_ptr<CPathShape> other = ReadPath(in);
  graphics::CMarkList list;
  if (!list.InsertAfter(-1, 1, path->Points(), path->GetPointCount())) return;
  graphics::ReshapeMarks marks{&list, nullptr};
  for (int step = 0; step < 6 && path->GetPointCount() > 0; ++step) {
    const int32_t n = path->GetPointCount();
    const int32_t index = int32_t(in.Below(uint32_t(n)));
    const int32_t count = 1 + int32_t(in.Below(4));
    switch (in.U8() % 4) {
      case 0:
        (void)RemoveReshapePoints(&marks, index, *path, index, count);
        break;
      case 1:
        MergeBezierSegmentsAt(&marks, index, *path, index);
        break;
      case 2: {
        int32_t out = -1;
        ApplyNodeTypeCommand(int16_t(NODECMD_CORNER + in.Below(4)), int16_t(in.U8() & 1), count,
                             index, *path, &out, index, &marks);
        FUZZ_CHECK(out < 0 || out < path->GetPointCount());
        break;
      }
      default: {
        CPathShape a(*path), b(*other);
        (void)ConvertPathRunsToBeziers(a);
        (void)ConvertPathRunsToBeziers(b);
        (void)MatchPathStructure(a, b);
        FUZZ_CHECK(a.GetPointCount() <= geometry::kMaxListPoints);
        FUZZ_CHECK(b.GetPointCount() <= geometry::kMaxListPoints);
        break;
      }
    }
    Check(*path, list);
  }
}

void WritePath(fuzzkit::Writer& w, const std::vector<PointL>& points,
               const std::vector<uint8_t>& kinds) {
  w.U8(0).U32(uint32_t(points.size())).U8(0);
  for (size_t i = 0; i < points.size(); ++i) {
    w.U16(uint16_t(points[i].x)).U16(uint16_t(points[i].y)).U8(kinds[i]);
  }
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  const std::vector<PointL> arch = {{0, 0},   {0, 40},  {20, 60}, {40, 60},
                                    {60, 60}, {80, 40}, {80, 0}};
  const std::vector<uint8_t> archKinds = {0, 0x10, 0x10, 2, 0x10, 0x10, 0};
  const std::vector<PointL> square = {{0, 0}, {10, 0}, {10, 10}, {0, 10}, {0, 0}};
  const std::vector<uint8_t> squareKinds = {0, 0, 0, 0, 0x80};
  const std::vector<PointL> spline = {{0, 0}, {10, 20}, {30, 20}, {40, 0}, {60, 0}};
  const std::vector<uint8_t> splineKinds = {0, 0x20, 0x20, 0x20, 0};
  for (int op = 0; op < 4; ++op) {
    fuzzkit::Writer w;
    WritePath(w, op % 2 ? square : arch, op % 2 ? squareKinds : archKinds);
    WritePath(w, spline, splineKinds);
    for (int step = 0; step < 6; ++step) w.U32(3).U32(1).U8(uint8_t(op + step)).U32(1).U8(0);
    seeds.push_back({"op" + std::to_string(op), w.Str()});
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
