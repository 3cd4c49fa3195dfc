// Shape objects from a drawing's token stream: the input is the data of one chunk (tokens,
// records and typed values, stored in blocks). Every shape object in it is read; the shapes
// read are written, read back and written again, and the two writes must be the same bytes.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/compoundshape.h"
#include "document/ellipseshape.h"
#include "document/lineshape.h"
#include "document/pathshape.h"
#include "document/polygonshape.h"
#include "document/rectshape.h"
#include "document/shapestream.h"
#include "document/symbol.h"
#include "foundation/alloc.h"
#include "foundation/taskregistry.h"
#include "stream/drawingstream.h"
#include "stream/fuzz/streamkit.h"
#include "stream/tokens.h"
#include "win/windows.h"

namespace {

using document::CShape;
using foundation::SharedRef;
using stream::CDrawingStream;

// The shape objects of the form's chunk "test"; false when the chunk could not be read.
bool ReadShapes(const std::string& form, std::vector<SharedRef<CShape>>& shapes) {
  return streamkit::ReadChunkTokens(form, [&](CDrawingStream& stream, uint32_t token) {
    if (token != document::TOKEN_SHAPE_OBJECT) {
      stream::SkipToEndToken(stream, token);
      return true;
    }
    SharedRef<CShape> shape;
    const bool ok = document::ReadShape(stream, shape) != 0;
    if (ok && shape) shapes.push_back(shape);
    return ok;
  });
}

std::string WriteShapes(const std::vector<SharedRef<CShape>>& shapes) {
  return streamkit::WriteChunk([&](CDrawingStream& stream) {
    bool ok = true;
    for (const auto& shape : shapes) ok = ok && document::WriteShape(stream, *shape);
    return ok;
  });
}

void Run(const uint8_t* data, size_t size) {
  std::unique_ptr<foundation::TaskRegistry> registry;
  foundation::CreateTaskRegistry(registry);
  {
    std::vector<SharedRef<CShape>> shapes;
    (void)ReadShapes(streamkit::FormOf(std::string(reinterpret_cast<const char*>(data), size)),
                     shapes);
    for (const auto& shape : shapes) {
      if (const document::CPathShape* path = shape->AsPath()) {
        FUZZ_CHECK(path->GetPointCount() <= geometry::kMaxListPoints);
        for (int32_t i = 0; i + 1 < path->GetPointCount(); ++i) {
          FUZZ_CHECK(!(path->GetNodeKind(i) & geometry::NODE_CLOSED));
        }
      }
    }
    const std::string once = WriteShapes(shapes);
    if (!once.empty()) {
      std::vector<SharedRef<CShape>> again;
      FUZZ_CHECK(ReadShapes(once, again));
      FUZZ_CHECK(again.size() == shapes.size());
      FUZZ_CHECK(WriteShapes(again) == once);
    }
  }
  foundation::DestroyTaskRegistry(registry);
}

template <class T, class... Args>
SharedRef<CShape> Make(Args&&... args) {
  return SharedRef<CShape>(foundation::TryNew<T>(std::forward<Args>(args)...).release());
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  std::vector<SharedRef<CShape>> shapes;
  shapes.push_back(Make<document::CRectShape>(geometry::BoundsL{0, 0, 1000, 2000}, 500));
  shapes.push_back(Make<document::CEllipseShape>(geometry::BoundsL{-5, 0, 40, 30}));
  shapes.push_back(Make<document::CPolygonShape>());
  shapes.push_back(
      Make<document::CLineShape>(geometry::PointL{7, -8}, geometry::PointL{900, 1000}));
  shapes.push_back(Make<document::CCompoundShape>(int16_t{0}));
  const geometry::PointL points[] = {{0, 0}, {10, 0}, {10, 10}, {20, 5}, {0, 0}};
  shapes.push_back(
      Make<document::CPathShape>(int16_t{document::PATHKIND_BEZIER}, points, 4, int16_t{1}));
  shapes.push_back(
      Make<document::CPathShape>(int16_t{document::PATHKIND_SPLINE}, points, 5, int16_t{0}));
  shapes.push_back(shapes[0]);  // shared: written once, then as a back reference
  const std::string data = streamkit::ChunkData(WriteShapes(shapes));
  if (data.empty()) return;
  seeds.push_back({"every-class", data});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
