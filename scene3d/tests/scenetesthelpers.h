// Small fixtures shared by the scene tests: byte builders for hand-made chunk streams,
// translations, and node and surface classes for the walks.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <vector>

#include "foundation/alloc.h"
#include "scene3d/chunkstream.h"
#include "scene3d/node.h"

namespace scene3d::testing {

// Little-endian bytes of 32-bit values, for streams written by hand.
inline std::vector<uint8_t> Longs(std::initializer_list<uint32_t> values) {
  std::vector<uint8_t> bytes;
  for (const uint32_t v : values) {
    for (int i = 0; i < 4; ++i) bytes.push_back(static_cast<uint8_t>(v >> (8 * i)));
  }
  return bytes;
}

inline std::vector<uint8_t> Concat(std::initializer_list<std::vector<uint8_t>> parts) {
  std::vector<uint8_t> bytes;
  for (const auto& p : parts) bytes.insert(bytes.end(), p.begin(), p.end());
  return bytes;
}

inline C3DMatrix Translation(double x, double y, double z) {
  C3DMatrix m = kIdentity3DMatrix;
  m.m[3][0] = x;
  m.m[3][1] = y;
  m.m[3][2] = z;
  return m;
}

// A node that only carries what the walks read.
class CTestNode : public C3DNode {
 public:
  CTestNode* Clone() const override { return foundation::TryNew<CTestNode>(*this).release(); }
  bool Read(C3DChunkStream&) override { return true; }
  bool Write(C3DChunkStream&) const override { return true; }
};

// A surface stand-in: any scene object will do for the links a walk looks up.
class CTestSurface : public C3DNamedObject {
 public:
  CTestSurface* Clone() const override { return foundation::TryNew<CTestSurface>(*this).release(); }
  bool Read(C3DChunkStream&) override { return true; }
  bool Write(C3DChunkStream&) const override { return true; }
};

}  // namespace scene3d::testing
