// Shapes with the geometry files and the clipboard can give them (coordinates anywhere in the
// range, path node bytes in any combination, up to the point limit; compounds of such shapes)
// through every slot and every node edit: each gives a result, stays inside the points and
// keeps a path within its limit with one node byte per point.
//
// Input: the shape (a class byte and its fields; a path's count, pattern, points and node
// bytes; a compound's members), then the numbers that pick indices, rooms and tolerances.
#include <memory>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/compoundshape.h"
#include "document/ellipseshape.h"
#include "document/groupsymbol.h"
#include "document/lineshape.h"
#include "document/pathnodes.h"
#include "document/pathshape.h"
#include "document/polygonshape.h"
#include "document/rectshape.h"
#include "document/simplifypath.h"
#include "graphics/engine.h"
#include "graphics/outputdevice.h"
#include "graphics/rendercontext.h"
#include "graphics/stockattributes.h"

namespace {

using namespace document;
using geometry::PointL;

// A device that takes every drawing and draws nothing.
class CNullDevice : public graphics::COutputDevice {
 public:
  uint16_t SelectAttributes(const graphics::CInteriorFill*, const graphics::CLineFill*,
                            int16_t) override {
    return graphics::DEVICE_DRAWS_FILL | graphics::DEVICE_DRAWS_LINE;
  }
  int16_t FillPath(const geometry::Path&, const graphics::DrawState&) override { return 1; }
  int16_t DrawPieces(graphics::PathCollection&, const graphics::DrawState&) override { return 1; }
};

// Widens to 64 bits before multiplying, since 2 * 0x7FFFFFFF already leaves the 32-bit range, and
// then clamps. At that largest scale -1, 0 and 1 keep their own values and larger inputs end at
// the limits.
int32_t Coordinate(fuzzkit::Input& in, int32_t scale) {
  return geometry::ClampToLong(int64_t{in.S16()} * scale);
}

PointL Point(fuzzkit::Input& in, int32_t scale) {
  const int32_t x = Coordinate(in, scale);
  return {x, Coordinate(in, scale)};
}

// Reads one selector byte for two choices: its remainder by 6 picks the class and bits 4 and 5
// pick the scale. For example 0x10 is 16, so 16 % 6 = 4 makes a path and scale index 1 multiplies
// its coordinates by 97. The order of reads here is the input format that FuzzSeeds writes.
std::unique_ptr<CShape> MakeShape(fuzzkit::Input& in, int depth) {
  static const int32_t kScales[4] = {1, 97, 65537, 0x7FFFFFFF};
  const uint8_t selector = in.U8();
  const int32_t scale = kScales[(selector >> 4) & 3];
  switch (selector % 6) {
    case 0: {
      // Points are read into locals one after the other because C++ leaves the order of function
      // arguments open, and the bytes must mean the same under every compiler. The corners are not
      // sorted, so a box may be inverted.
      const PointL a = Point(in, scale), b = Point(in, scale);
      return std::make_unique<CRectShape>(geometry::BoundsL{a.x, a.y, b.x, b.y}, in.S32());
    }
    case 1: {
      const PointL a = Point(in, scale), b = Point(in, scale);
      const PointL s = Point(in, scale), e = Point(in, scale);
      return std::make_unique<CEllipseShape>(geometry::BoundsL{a.x, a.y, b.x, b.y}, s, e, in.S16());
    }
    case 2: {
      const PointL c = Point(in, scale), v = Point(in, scale);
      const uint16_t inset = in.U16(), sides = in.U16();
      return std::make_unique<CPolygonShape>(c, v, inset, sides, in.S16());
    }
    case 3: {
      const PointL a = Point(in, scale);
      return std::make_unique<CLineShape>(a, Point(in, scale));
    }
    case 4: {
      // Mostly short paths; now and then one at the point limit.
      const uint16_t word = in.U16();
      // A high byte of 0xFF asks for a path at the point limit; other words give 0 to 199 points.
      const int32_t count = (word & 0xFF00) == 0xFF00 ? geometry::kMaxListPoints : word % 200;
      const int16_t pattern = in.S16();
      const bool close = in.Bool();
      std::vector<PointL> points(static_cast<size_t>(count));
      for (PointL& p : points) p = Point(in, scale);
      auto path = std::make_unique<CPathShape>(pattern, points.data(), count, close ? 1 : 0);
      // Stops while four bytes are left, so a long path does not use up the numbers that Exercise
      // reads next. Nodes not reached keep the bytes the constructor gave them.
      for (int32_t i = 0; i < path->GetPointCount() && in.Remaining() > 4; ++i) {
        path->SetNodeKind(i, in.U8());
      }
      return path;
    }
    default: {
      auto compound = std::make_unique<CCompoundShape>(in.S16());
      // Compounds at depth 3 get no members, which ends the recursion.
      const uint32_t members = depth < 3 ? in.Below(4) : 0;
      for (uint32_t i = 0; i < members; ++i) {
        std::unique_ptr<CShape> member = MakeShape(in, depth + 1);
        // The symbol becomes the shape's holder, so the unique_ptr has to let go or the shape
        // would be destroyed twice.
        CGroupSymbol* symbol = new CGroupSymbol(member.release());
        symbol->OffsetL(Point(in, 1));
        // A refused symbol has no other holder and must be released here, or the leak check in
        // LLVMFuzzerTestOneInput would report it.
        if (!compound->AppendMember(symbol)) foundation::CSharedObject::Release(symbol);
      }
      return compound;
    }
  }
}

// Accepts null and shapes that are not paths, so results of conversions can be passed without a
// test first.
void CheckPath(const CShape* shape) {
  const CPathShape* path = shape ? shape->AsPath() : nullptr;
  if (!path) return;
  FUZZ_CHECK(path->GetPointCount() <= geometry::kMaxListPoints);
  FUZZ_CHECK(path->GetPointCount() == 0 || path->NodeKinds() != nullptr);
  FUZZ_CHECK(path->GetHandleCount() <= path->GetPointCount());
  FUZZ_CHECK(path->GetVertexCount() <= path->GetPointCount());
}

// Only reads the given shape; moves, transforms and node edits work on a duplicate. Adding or
// moving a read from the input changes the meaning of all bytes after it, and so of saved inputs.
void Exercise(const CShape& shape, graphics::CRenderContext& ctx, fuzzkit::Input& in) {
  std::vector<PointL> handles(in.Below(12));
  // The room may be smaller than the shape's handle count, even zero; the shape must then return
  // no more than fits.
  FUZZ_CHECK(shape.GetHandles(handles.data(), uint16_t(handles.size())) <= handles.size());
  (void)shape.GetVertexCount();
  (void)shape.GetSymbolFlags();
  (void)shape.GetNestedSymbolCount();
  geometry::BoundsL bounds;
  (void)shape.CalcBounds(ctx, bounds, 0, 0);
  (void)shape.Draw(ctx, 0);
  for (int16_t beziers : {0, 1}) {
    geometry::Path path;
    (void)shape.AppendToPath(path, beziers, 0, in.S16());
  }
  std::unique_ptr<CShape> converted(shape.ConvertToPath());
  CheckPath(converted.get());
  std::unique_ptr<CShape> copy(shape.Duplicate());
  if (!copy) return;
  const PointL by = {in.S32(), in.S32()};
  copy->Offset(by);
  // Elements of a braced list are evaluated left to right, so the reads have a fixed order. The
  // divisors allow fractions: 24 / 16.0 is 1.5, while a zero input gives a zero factor and can
  // make the matrix singular.
  const geometry::AffineMatrix m = {in.S16() / 16.0, in.S16() / 64.0,  in.S16() / 64.0,
                                    in.S16() / 16.0, double(in.S32()), double(in.S32())};
  copy->Transform(m);
  CPathShape* path = copy->AsPath();
  if (!path) return;
  CheckPath(path);
  const int32_t n = path->GetPointCount();
  for (int i = 0; i < 3; ++i) {
    // Runs from two before the first node to two past the last: with 5 points, from -2 to 6. The
    // added 4 also keeps the bound above zero for an empty path.
    const int32_t node = int32_t(in.Below(uint32_t(n) + 4)) - 2;
    (void)path->DrawSegment(ctx, node);
    (void)path->DrawRange(ctx, node, int32_t(in.Below(uint32_t(n) + 2)));
    NearestPathSegment nearest;
    if (FindNearestPathSegment(*path, Point(in, 97), nearest)) {
      FUZZ_CHECK(nearest.segment >= 0 && nearest.segment < n);
      FUZZ_CHECK(nearest.position >= 0 && nearest.position <= 1);
    }
    // A fresh copy each round, so growth does not build up across rounds. Within a round
    // LineSegmentToCurve gets the path as ExpandCurveRun left it, where node may name a different
    // point.
    CPathShape expanded(*path);
    // Separate variables, so node keeps its value for the later call.
    int32_t index = node, mark = node;
    (void)ExpandCurveRun(nullptr, mark, expanded, index, in.U8());
    CheckPath(&expanded);
    (void)LineSegmentToCurve(nullptr, 0, expanded, node);
    CheckPath(&expanded);
  }
  // From here path stays as reversed and is the baseline for the point counts below; each
  // conversion gets its own copy.
  path->ReverseNodes();
  CPathShape curves(*path);
  ConvertLinesToCurves(curves);
  CheckPath(&curves);
  FUZZ_CHECK(curves.GetPointCount() >= path->GetPointCount() || curves.GetPointCount() == 0);
  CPathShape runs(*path);
  (void)ConvertPathRunsToBeziers(runs);
  CheckPath(&runs);
  CPathShape all(*path);
  (void)ExpandAllCurveRuns(nullptr, 0, all);
  CheckPath(&all);
  CPathShape simplified(*path);
  // The remainder keeps the sign, so the tolerance lies between -99999 and 99999, and simplifying
  // has to succeed for negative ones too.
  FUZZ_CHECK(SimplifyPathShape(in.S32() % 100000, simplified));
  CheckPath(&simplified);
  FUZZ_CHECK(simplified.GetPointCount() <= path->GetPointCount() + 1);
  foundation::SharedRef<CShape> slot(new CPathShape(*path));
  (void)AddExplicitClosingNode(slot);
  // Checks what the slot holds after the call, not the object put into it.
  CheckPath(slot.Get());
}

void Run(const uint8_t* data, size_t size) {
  // A static local is initialized once, so the engine and stock attributes are set up on the first
  // input and kept for later ones.
  static const bool engine = [] {
    graphics::AddEngineUser();
    return graphics::CreateStockAttributes();
  }();
  (void)engine;
  fuzzkit::Input in(data, size);
  std::unique_ptr<CShape> shape = MakeShape(in, 0);
  graphics::CRenderContext ctx;
  ctx.AttachDevice(new CNullDevice);
  ctx.SetFlags(static_cast<uint16_t>(in.U8() & 0x13));
  Exercise(*shape, ctx, in);
}

// Appends sixteen words, 0, 37, 74 up to 555, so that Exercise has varied numbers to read after
// the shape.
std::string Seed(fuzzkit::Writer& w) {
  for (int i = 0; i < 16; ++i) w.U16(uint16_t(i * 37));
  return w.Str();
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Writer rect, ellipse, star, line, path, compound;
  rect.U8(0).U16(0).U16(0).U16(100).U16(50).U32(10);
  ellipse.U8(1).U16(0).U16(0).U16(100).U16(50).U16(100).U16(25).U16(50).U16(0).U16(4);
  star.U8(2).U16(0).U16(0).U16(0).U16(uint16_t(-100)).U16(40).U16(5).U16(0);
  line.U8(3).U16(0).U16(0).U16(30).U16(40);
  // Six points: a Bezier segment and a polyline, closed.
  path.U8(4).U16(6).U16(0).U8(1);
  const int16_t xy[12] = {0, 0, 10, -10, 20, -10, 30, 0, 30, 30, 0, 30};
  for (int16_t v : xy) path.U16(uint16_t(v));
  for (uint8_t k : {0, 16, 16, 0, 0, 0x80}) path.U8(k);
  // Class 5 at scale 1, then a rectangle from (0, 0) to (9, 9) whose symbol is moved by (5, 5).
  // The next statement adds a line to (9, 0), moved by (1, 1).
  compound.U8(5).U16(1).U8(2).U8(0).U16(0).U16(0).U16(9).U16(9).U32(0).U16(5).U16(5);
  compound.U8(3).U16(0).U16(0).U16(9).U16(0).U16(1).U16(1);
  seeds.push_back({"rect", Seed(rect)});
  seeds.push_back({"pie", Seed(ellipse)});
  seeds.push_back({"star", Seed(star)});
  seeds.push_back({"line", Seed(line)});
  seeds.push_back({"closed-path", Seed(path)});
  seeds.push_back({"compound", Seed(compound)});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
