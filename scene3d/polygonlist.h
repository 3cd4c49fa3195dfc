// The lists that collect the polygons of a render pass. The geometries add polygons taken
// from the list's pool; the depth-sorted list reorders and cuts them (depthsort.h) and
// finishes their colours; then the list gives them out, drawn straight onto the render
// context or handed to an output function one by one.
//
// The list owns the memory of its polygons: the records and their colour blocks come from a
// pool of large blocks, so that a whole render is freed at once, and every polygon made from
// the pool is released by the list's Clear, whether or not it was ever added.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "geometry/path.h"
#include "scene3d/scenearray.h"
#include "scene3d/scenepolygon.h"

namespace scene3d {

class C3DRenderState;

// Blocks of the block size (kBlockSize unless the owner gives a size hint) that allocations
// are cut from; a larger allocation gets a block of its own. Nothing handed out moves or is
// freed before FreePool.
class C3DPolygonPool {
 public:
  static constexpr uint32_t kBlockSize = 32767;

  C3DPolygonPool() = default;
  ~C3DPolygonPool() { FreePool(); }
  C3DPolygonPool(const C3DPolygonPool&) = delete;
  C3DPolygonPool& operator=(const C3DPolygonPool&) = delete;

  // size bytes aligned for any renderer record; null for 0 bytes or when memory runs out.
  [[nodiscard]] void* PoolAlloc(size_t size);
  // Ends the current block (when the trim flag is set), so that the next allocation starts a
  // new one. Blocks cannot shrink in place, so the unused rest stays until FreePool.
  void TrimPool();
  // Frees every block.
  void FreePool();

  bool GetTrimFlag() const { return m_trim; }
  void SetTrimFlag(bool trim) { m_trim = trim; }
  // The size of the blocks started from now on (1 to kBlockSize; others are taken as
  // kBlockSize): what the owner expects to allocate, so that a small mesh does not keep a
  // large block.
  uint32_t GetBlockSize() const { return m_blockSize; }
  void SetBlockSize(uint32_t size) {
    m_blockSize = size >= 1 && size <= kBlockSize ? size : kBlockSize;
  }
  size_t BlockCount() const { return m_blocks.size(); }
  // The block the pointer was handed out from, or -1.
  int32_t BlockOf(const void* p) const;
  size_t BlockCapacity(size_t i) const { return m_blocks[i].capacity; }
  size_t BlockUsed(size_t i) const { return m_blocks[i].used; }
  const uint8_t* BlockData(size_t i) const { return m_blocks[i].data.get(); }
  // The block allocations come from, or -1 when the next one starts a block.
  int32_t CurrentBlock() const { return m_current; }

 private:
  struct FreeBlock {
    void operator()(uint8_t* p) const { std::free(p); }
  };
  struct Block {
    std::unique_ptr<uint8_t, FreeBlock> data;
    size_t used = 0;
    size_t capacity = 0;
  };

  std::vector<Block> m_blocks;
  int32_t m_current = -1;
  uint32_t m_blockSize = kBlockSize;
  bool m_trim = true;
};

// The order in which the polygons come out of a pass: negative when a goes first.
using PolygonComparator = int (*)(const ScenePolygon* a, const ScenePolygon* b);
// Ascending depth maximum.
int CompareMaxDepth(const ScenePolygon* a, const ScenePolygon* b);

enum : int16_t {
  // The order values of Draw: the list's order, or its reverse.
  DRAWORDER_LIST = 0,
  DRAWORDER_REVERSE = 1,
};

class C3DPolygonListBase {
 public:
  C3DPolygonListBase() = default;
  virtual ~C3DPolygonListBase();
  C3DPolygonListBase(const C3DPolygonListBase&) = delete;
  C3DPolygonListBase& operator=(const C3DPolygonListBase&) = delete;

  // Releases every polygon made from the pool, empties the list, frees the pool and forgets
  // an out-of-memory mark.
  virtual void Clear();
  // Puts the polygons in drawing order and finishes them; false when the ordering was
  // cancelled or ran out of memory (the list is then empty) or a polygon got no colours.
  [[nodiscard]] virtual bool Sort(C3DRenderState& state, bool resolve, bool sortOverlays) = 0;
  // Gives every polygon its outline and colours and drops its corners.
  virtual void FinishColours(C3DRenderState& state) = 0;
  // Draws the polygons straight onto the pass's render context: order 0 from the first to
  // the last, 1 from the last to the first; any other order draws nothing and answers
  // false. The first drawing that fails stops the drawing. A polygon left without colours is
  // skipped, and the answer is then false.
  [[nodiscard]] virtual bool Draw(C3DRenderState& state, int16_t order);
  // Appends a polygon made from this list's pool. False when the list cannot grow: the
  // polygon is then not listed (Clear still releases it) and the list is marked out of
  // memory.
  [[nodiscard]] virtual bool Add(ScenePolygon* polygon);

  // A new empty polygon from the pool with the surface; null, and the list marked out of
  // memory, when the pool has no room.
  [[nodiscard]] ScenePolygon* NewPolygon(C3DNamedObject* surface);

  uint16_t GetCount() const { return m_polygons.GetCount(); }
  ScenePolygon* GetAt(uint16_t i) const { return m_polygons[i]; }
  C3DArray<ScenePolygon*>& Polygons() { return m_polygons; }
  const C3DArray<ScenePolygon*>& Polygons() const { return m_polygons; }
  C3DPolygonPool& Pool() { return m_pool; }
  bool ColoursFinal() const { return m_coloursFinal; }
  void SetColoursFinal() { m_coloursFinal = true; }
  PolygonComparator GetComparator() const { return m_comparator; }
  void SetComparator(PolygonComparator comparator) { m_comparator = comparator; }
  // Whether a build lost polygons for want of memory since the last Clear. Geometries that
  // run out of memory of their own mark it too.
  bool RanOutOfMemory() const { return m_outOfMemory; }
  void MarkOutOfMemory() { m_outOfMemory = true; }

 private:
  C3DArray<ScenePolygon*> m_polygons;
  C3DPolygonPool m_pool;
  // Every polygon made from the pool, newest first, linked through the polygons.
  ScenePolygon* m_made = nullptr;
  bool m_coloursFinal = false;
  bool m_outOfMemory = false;
  PolygonComparator m_comparator = CompareMaxDepth;
};

// The list that can be depth sorted: the scene's polygon cache is one.
class C3DPolygonList : public C3DPolygonListBase {
 public:
  void Clear() override;
  bool Sort(C3DRenderState& state, bool resolve, bool sortOverlays) override;
  void FinishColours(C3DRenderState& state) override;
  // Releases the polygon at index and puts the two pieces in its place: the one with the
  // smaller depth minimum (the second when they are equal) at index, the other after it.
  // False, nothing changed, when the list cannot grow.
  [[nodiscard]] bool ReplaceByTwo(uint16_t index, ScenePolygon* first, ScenePolygon* second);

  // Scratch room of the depth sort for the outlines it compares.
  C3DArray<double>& ScratchX() { return m_scratchX; }
  C3DArray<double>& ScratchY() { return m_scratchY; }
  void FreeScratch() {
    m_scratchX.Free();
    m_scratchY.Free();
  }

 private:
  C3DArray<double> m_scratchX;
  C3DArray<double> m_scratchY;
};

// What RenderScene hands each polygon to: its outline as a path of closed polylines (one
// per contour) and its colour. False stops the hand-out.
using SceneOutputFunction = bool (*)(const geometry::Path& path, const SceneColour& colour,
                                     void* data);

class C3DOutputPolygonList : public C3DPolygonList {
 public:
  C3DOutputPolygonList(SceneOutputFunction output, void* data) : m_output(output), m_data(data) {}

  // Hands the polygons out in list order, or in reverse for order 1. Stops at the first
  // output that answers false or the first polygon that finds no memory, answering false. A
  // polygon left without colours is skipped, and the answer is then false.
  bool Draw(C3DRenderState& state, int16_t order) override;

 private:
  SceneOutputFunction m_output;
  void* m_data;
};

// The colour block of a polygon from the pool (one colour in mode 3, else one per corner),
// then its corners are dropped. False when the pool had no room: the polygon keeps no
// colours, and its corners are dropped all the same.
[[nodiscard]] bool FinishPolygonColours(ScenePolygon& polygon, int16_t mode, C3DPolygonPool& pool);

}  // namespace scene3d
