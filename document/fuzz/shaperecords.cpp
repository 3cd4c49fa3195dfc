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
#include "nativefile/stream/drawingstream.h"
#include "nativefile/stream/tokens.h"
#include "win/windows.h"

namespace {

using document::CShape;
using foundation::SharedRef;
using nativefile::CDrawingStream;

std::string Le16(uint16_t v) {
  return std::string{char(v), char(v >> 8)};
}
std::string Le32(uint32_t v) {
  return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
}
std::string Chunk(const std::string& id, const std::string& data) {
  std::string c = id + Le32(uint32_t(data.size())) + data;
  if (data.size() & 1) c.push_back('\0');
  return c;
}

// A form holding the version chunk and a chunk "test" of the data in stored blocks.
std::string FormOf(const std::string& data) {
  std::string blocks;
  for (size_t at = 0; at < data.size(); at += 8192) {
    const std::string piece = data.substr(at, 8192);
    blocks += Le32(1u << 28 | uint32_t(piece.size())) + piece;
  }
  return Chunk("RIFF", "ONX " + Chunk("itpd", Le16(0x200) + Le16(0x8000)) + Chunk("test", blocks));
}

HGLOBAL BlockOf(const std::string& bytes) {
  HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size() ? bytes.size() : 1));
  if (!h) return 0;
  if (!bytes.empty()) {
    std::memcpy(GlobalLock(h), bytes.data(), bytes.size());
    GlobalUnlock(h);
  }
  return h;
}

std::string BytesOf(HGLOBAL h) {
  const char* p = static_cast<const char*>(GlobalLock(h));
  uint32_t size;
  std::memcpy(&size, p + 4, 4);
  std::string bytes(p, std::min<size_t>(size + 8u, GlobalSize(h)));
  GlobalUnlock(h);
  return bytes;
}

// The shape objects of the form's chunk "test"; false when the chunk could not be read.
bool ReadShapes(const std::string& form, std::vector<SharedRef<CShape>>& shapes) {
  HGLOBAL block = BlockOf(form);
  if (!block) return false;
  bool ok = true;
  {
    CDrawingStream stream(0, nativefile::STREAMFLAG_MEMORY_ARG, nullptr, 0, 0);
    if (stream.OpenForRead(nullptr, block)) {
      stream.AscendChunk(0);
      uint32_t isList = 0, id = 0;
      if (stream.DescendChunk(isList, id) == 1) {
        uint32_t token;
        while (ok && nativefile::ReadToken(stream, token)) {
          if (token != document::TOKEN_SHAPE_OBJECT) {
            nativefile::SkipToEndToken(stream, token);
            continue;
          }
          SharedRef<CShape> shape;
          ok = document::ReadShape(stream, shape) != 0;
          if (ok && shape) shapes.push_back(shape);
        }
      }
      stream.Close(0, nullptr);
    }
  }
  GlobalFree(block);
  return ok;
}

std::string WriteShapes(const std::vector<SharedRef<CShape>>& shapes) {
  CDrawingStream stream(uint16_t(nativefile::BLOCKMETHOD_STORED), nativefile::STREAMFLAG_MEMORY_ARG,
                        nullptr, 0, nativefile::FORMAT_VERSION_41);
  if (!stream.OpenForWrite(nullptr)) return {};
  uint32_t isList = 0, id = mmioFOURCC('t', 'e', 's', 't');
  bool ok = stream.DescendChunk(isList, id) == 1;
  for (const auto& shape : shapes) ok = ok && document::WriteShape(stream, *shape);
  ok = ok && stream.AscendChunk(0) == 1;
  HGLOBAL h = 0;
  ok = stream.Close(1, &h) == 1 && ok;
  std::string bytes = h ? BytesOf(h) : std::string();
  if (h) GlobalFree(h);
  return ok ? bytes : std::string();
}

void Run(const uint8_t* data, size_t size) {
  std::unique_ptr<foundation::TaskRegistry> registry;
  foundation::CreateTaskRegistry(registry);
  {
    std::vector<SharedRef<CShape>> shapes;
    (void)ReadShapes(FormOf(std::string(reinterpret_cast<const char*>(data), size)), shapes);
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
  const std::string file = WriteShapes(shapes);
  // The chunk's data without its block headers.
  const size_t at = file.find("test");
  if (at == std::string::npos) return;
  uint32_t length;
  std::memcpy(&length, file.data() + at + 4, 4);
  std::string data;
  for (size_t p = at + 8; p + 4 <= at + 8 + length;) {
    uint32_t header;
    std::memcpy(&header, file.data() + p, 4);
    const uint32_t n = header & 0x0FFFFFFF;
    data += file.substr(p + 4, n);
    p += 4 + n;
  }
  seeds.push_back({"every-class", data});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
