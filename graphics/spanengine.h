// The span engine: the graphics engine's own scan converter. It computes, row by row in
// 32-bit device coordinates, the runs of pixels in which a shape is visible after three
// tests (the shape's own inside rule, a tree of clip regions combined by boolean
// operations, and the shapes it was told to retain as occluders) and hands the visible runs
// to a device through six callbacks (the rectangles of one flush may go to a seventh
// together, which hands them to FillRect by default). All bulk data lives in movable global
// blocks: block chains for region bodies, descriptor pages for regions, one block of clip
// nodes, and the per-operation scan blocks, so that every limit below fails cleanly instead
// of growing; only the insides of clip regions, held row by row for the scans after their
// first, live in ordinary memory (a region whose runs cannot be held is swept as before).
//
// Pixel rule. Every edge covers the pixels of its integer line walk from its end with the
// lesser (y, x): along its longer axis one pixel per step, the other coordinate rounded
// half up from the start. A region is inside at a pixel when one of its edges covers the
// pixel or, for closed contours, the pixel's centre lies inside by the region's rule
// (even-odd or nonzero winding). A shape's interior excludes its own edge pixels; its
// outline is exactly its edge pixels. A clip leaf is its region's inside; a closed occluder
// hides its inside, an open one the pixels of its polyline.
#pragma once

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "geometry/bounds.h"
#include "geometry/polygonset.h"
#include "graphics/devicecaps.h"
#include "win/wintypes.h"

namespace geometry {
class CBandTable;
}

namespace graphics {

namespace span {
struct ActiveEdge;
struct BodyView;
struct ClipRunCache;
struct ClipRuns;
struct RecordBuffer;
struct RegionScanState;
}  // namespace span

class CInteriorFill;
class CLineFill;

// What each gathered record becomes.
enum : uint16_t {
  SPANOUT_POLYLINE = 18,  // part of an open polyline in the current line fill
  SPANOUT_BANDS = 19,     // part of a band polygon filled with the current interior fill
  SPANOUT_COPY = 21,      // a rectangle copied one to one from the copy source
  SPANOUT_RECTFILL = 22,  // a rectangle filled with the current interior fill
  SPANOUT_STRETCH = 37,   // a rectangle copied from the stretched source
};

// Which parts of the shape being drawn are visible.
enum : uint16_t {
  SPANSCAN_OUTLINE = 0x01,
  SPANSCAN_POLYLINE = 0x04,
  SPANSCAN_INTERIOR = 0x08,
  SPANSCAN_SINGLE_EDGE = 0x10,  // only the edge of the given index paints
};

// The mode word: five parts, GetMode returns their OR.
enum : uint16_t {
  SPANMODE_AREA_FILL = 0x01,       // areas and outlines may be scanned whole
  SPANMODE_RASTER_DISPLAY = 0x02,  // decides the default keep policy
  SPANMODE_PRETEST = 0x0C,
  SPANMODE_KEEP_NONE = 0x10,    // nothing drawn is retained
  SPANMODE_KEEP_FILLED = 0x20,  // shapes whose interior was painted become occluders
  SPANMODE_KEEP_ALL = 0x30,     // every shape that painted anything becomes an occluder
  SPANMODE_KEEP_MASK = 0x30,
  SPANMODE_NON_DISPLAY = 0x40,  // outlines are always scanned edge by edge
};

// The two block chains.
enum : uint16_t {
  SPANCHAIN_TEMPORARY = 7,
  SPANCHAIN_PERSISTENT = 8,
};

// CombineClipRegions types.
enum : uint16_t {
  CLIPCOMBINE_INTERSECT = 1,
  CLIPCOMBINE_UNION = 2,
  CLIPCOMBINE_XOR = 3,
  CLIPCOMBINE_DIFFERENCE = 4,
  CLIPCOMBINE_COPY = 5,
};

// Internal step results.
enum : int16_t {
  SPANSTATUS_OK = 0,
  SPANSTATUS_FAILED = 1,
  SPANSTATUS_EMITTED = 9,
  SPANSTATUS_NOTHING = 10,
};

// Limits of the stores.
inline constexpr uint32_t kSpanMaxBlockBytes = 65520;
inline constexpr uint16_t kSpanChainBlockBytes = 2048;
inline constexpr uint16_t kSpanDescriptorsPerPage = 256;
inline constexpr uint16_t kSpanMaxDescriptorPages = 255;
inline constexpr uint16_t kSpanClipNodeLimit = 10900;  // capacities stay at or below it
inline constexpr uint16_t kSpanClipNodeStep = 8;
inline constexpr uint16_t kSpanScanRecordLimit = 4050;
inline constexpr uint16_t kSpanScanRecordStep = 16;
inline constexpr uint16_t kSpanRecordBufferSize = 512;
inline constexpr uint16_t kSpanEdgesPerPage = 170;
inline constexpr uint16_t kSpanMaxEdgePages = 127;
inline constexpr uint16_t kSpanCrossingLimit = 10900;
inline constexpr uint16_t kSpanCrossingStep = 64;
// The most points one request draws.
inline constexpr uint16_t kSpanMaxPoints = 5296;

class SpanEngine {
 public:
  SpanEngine();
  // Releases every block (Free).
  virtual ~SpanEngine();
  SpanEngine(const SpanEngine&) = delete;
  SpanEngine& operator=(const SpanEngine&) = delete;

  // The six callbacks. DrawPolyline: closed 0 an open polyline in the current line fill,
  // 1 a polygon filled with the current interior fill. Blit and StretchBlit get the
  // destination's left, top, width and height in pixels and the source point of its
  // top-left pixel. FillRect gets an exclusive rectangle (right and bottom one past).
  virtual int16_t DrawPolyline(const geometry::PointL* points, uint16_t count, int16_t closed) = 0;
  virtual int16_t Blit(int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX,
                       int32_t srcY, uint32_t rop) = 0;
  virtual int16_t StretchBlit(int32_t x, int32_t y, int32_t width, int32_t height, int32_t srcX,
                              int32_t srcY, uint32_t rop) = 0;
  virtual int16_t FillRect(const geometry::BoundsL& rect) = 0;
  // The rectangles of one flush, as FillRect gets them, in turn; a device that fills many at
  // once takes them together.
  virtual int16_t FillRects(const geometry::BoundsL* rects, uint16_t count);
  virtual void SetInteriorFill(const CInteriorFill* fill) = 0;
  virtual void SetLineFill(const CLineFill* fill) = 0;

  // Clears the state and creates the descriptor page table, descriptor page 0 with its
  // sentinel, the clip node block and the persistent chain; the mode follows the device's
  // technology. False (failure flag set, nothing held) when a block cannot be made.
  [[nodiscard]] bool Init(const DeviceCapsBlock& caps);
  // Releases every block that exists, however often it is locked.
  void Free();

  // Returns the previous mode; a keep policy of 0 becomes 16 with the raster-display bit,
  // else 32.
  uint16_t SetMode(uint16_t mode);
  uint16_t GetMode() const;

  // A clip region from closed polygons (bounds computed when null); its leaf node, or -1
  // (failure flag set). fillRule 1 is even-odd, anything else nonzero winding.
  int16_t AddClipRegion(std::span<const geometry::PolygonView> polygons, uint16_t fillRule,
                        const geometry::BoundsL* bounds);
  // A node combining two nodes (CLIPCOMBINE_*); -1 when the node table is full or a node
  // does not exist (failure flag set).
  int16_t CombineClipRegions(int16_t left, int16_t right, uint16_t type);
  // Returns the previous current clip; -1 is none.
  int16_t SetCurrentClip(int16_t node);
  int16_t CurrentClip() const { return m_currentClip; }

  // The interior (the fill's rule) and the outline of closed polygons: at most 5296 points
  // are drawn, a last point equal to the first is left out. useBands: fills reach the
  // device as band polygons (metafiles) instead of rectangles. Nonzero on success.
  int16_t FillPolygons(std::span<const geometry::PolygonView> polygons,
                       const geometry::BoundsL* bounds, const CInteriorFill& fill,
                       const CLineFill& line, bool useBands);
  // One open polyline in the line fill; fewer than two points draw nothing.
  int16_t DrawOpenPath(geometry::PolygonView points, const geometry::BoundsL* bounds,
                       const CLineFill& line);
  // Copies the device rectangle from the copy source (stretch: from the stretched source)
  // wherever it is visible.
  int16_t CopyRect(bool stretch, uint32_t rop, int32_t x, int32_t y, int32_t width, int32_t height,
                   int32_t srcX, int32_t srcY);

  // Allocation in a chain: a reference (handle in the low word, offset after the block
  // header in the high word), 0 on failure.
  uint32_t AllocBlock(uint16_t chain, uint32_t size);
  // A pointer to a piece of a chain block, locking the block once more; null for a
  // reference that names no block.
  uint8_t* LockReference(uint32_t reference);
  void UnlockReference(uint32_t reference);

  // Rows and positions outside these are never scanned or emitted (the full range by
  // default); a clipper sets its device's clip bounds so that shapes far outside the
  // device do not scan rows nobody sees.
  void SetScanLimits(const geometry::BoundsL& limits) { m_scanLimits = m_shownLimits = limits; }
  // Limits of which only the shown part (within them) paints pixels anyone sees; the rest
  // is scanned so that a dashed line counts its pattern into the shown part from where it
  // would have started. An open line of one edge is not scanned past the shown part in the
  // order it is scanned: nothing it puts out there comes before a pixel that shows.
  void SetScanLimits(const geometry::BoundsL& limits, const geometry::BoundsL& shown) {
    m_scanLimits = limits;
    m_shownLimits = shown;
  }
  const geometry::BoundsL& ScanLimits() const { return m_scanLimits; }
  const geometry::BoundsL& ShownLimits() const { return m_shownLimits; }

  bool Failed() const { return m_failed != 0; }
  void ClearFailure() { m_failed = 0; }
  int16_t Technology() const { return m_technology; }

  // Inspection, for the clipper and tests.
  uint16_t RegionCount() const { return m_regionCount; }
  uint16_t DescriptorPageCount() const { return m_descriptorPages; }
  uint16_t ClipNodeCount() const;
  uint16_t ClipNodeCapacity() const;
  HGLOBAL ChainHead(uint16_t chain) const {
    return chain == SPANCHAIN_TEMPORARY ? m_temporaryChain : m_persistentChain;
  }
  // The header fields of a chain block: next, capacity, used, free offset.
  bool ChainBlockHeader(HGLOBAL block, uint16_t header[4]) const;
  // The bounds of the descriptors in list order, the sentinel left out.
  bool DescriptorBounds(std::span<geometry::BoundsL> out, uint16_t& count) const;

  // Engine state, in the groups of the engine's record.
  struct ScanParams {
    uint16_t kind = 0;
    uint16_t flags = 0;
    bool vertical = false;
    int64_t position = 0;
    int16_t step = 1;
    int64_t end = 0;
    int16_t listDirection = 1;
    bool alternate = false;
    int32_t edgeIndex = -1;
    // The scanned rectangle across the rows.
    int64_t minorLow = 0;
    int64_t minorHigh = 0;
  };

 private:
  struct Scan;
  friend struct Scan;

  // Regions and memory.
  uint16_t AllocDescriptor();
  void InsertDescriptor(uint16_t index);
  uint32_t BuildPolygonBody(std::span<const geometry::PolygonView> polygons, bool rows,
                            bool columns);
  uint32_t BuildPolylineBody(geometry::PolygonView points, bool rows, bool columns);
  void ReleaseBody(uint32_t reference);
  int16_t AppendClipNode(uint8_t op, uint16_t left, uint16_t right);
  HGLOBAL NewChain();
  void FreeChain(HGLOBAL& head);
  void FreeOperationBlocks();

  // Drawing.
  int16_t DrawShape(const geometry::BoundsL& bounds,
                    std::span<const geometry::PolygonView> polygons, const CInteriorFill& fill,
                    const CLineFill& line, bool useBands);
  int16_t FillArea(const geometry::BoundsL& bounds, const CInteriorFill& fill,
                   const CLineFill& line, bool useBands);
  int16_t StrokeOutline(const geometry::BoundsL& bounds,
                        std::span<const geometry::PolygonView> polygons, const CLineFill& line);
  int16_t StrokePolyline(const geometry::BoundsL& bounds, geometry::PolygonView points,
                         const CLineFill& line);
  int16_t CopyArea(std::span<const geometry::PolygonView> destination,
                   const geometry::BoundsL& bounds, bool stretch);
  int16_t Prepare(std::span<const geometry::PolygonView> polygons, bool closed, bool winding,
                  const geometry::BoundsL& bounds, bool bothOrders, bool columns);
  int16_t ScanRange(const geometry::BoundsL& rect, const ScanParams& params);
  // last: nothing is scanned after this edge before the records are flushed, so its rows
  // beyond the shown limits are not scanned.
  int16_t ScanSingleEdge(geometry::PointL from, geometry::PointL to, uint16_t flags,
                         int32_t edgeIndex, bool last = false);
  int16_t Flush();
  int16_t EmitRect(uint16_t kind, int32_t x, int32_t y, int64_t width, int64_t height);
  int16_t Finish(bool retain, bool closedInterior);
  bool PrefersColumns(const geometry::BoundsL& bounds) const;
  bool OneOrderSuffices() const;
  bool AddScanRecord(const span::RegionScanState& record);
  bool BuildClipProgram(std::vector<uint8_t>& named);
  bool EvaluateClip();
  span::ActiveEdge* AllocEdge();
  void FreeEdge(span::ActiveEdge* edge);
  bool StartEdge(uint16_t record, const span::BodyView& body, uint16_t from, uint16_t to,
                 int64_t row);
  bool EnterVertices(uint16_t record, int64_t row, bool firstRow);
  bool EnsureCrossings(uint32_t needed);
  bool AcquireScanBlocks();
  void ReleaseScanBlocks();
  bool SweepRow(int64_t row);
  // A scan under a pure intersection of clip regions takes their insides from the runs
  // held for them, once they are held for its rows: true when every region's are.
  bool UseClipRuns(bool vertical, int64_t lo, int64_t hi);
  // False when the region's runs would pass runBudget.
  bool BuildClipRuns(span::ClipRuns& runs, const span::RegionScanState& region, int64_t lo,
                     int64_t hi, size_t runBudget);
  bool GatherRun(span::RecordBuffer& buffer, uint16_t kind, int64_t row, int64_t start,
                 int64_t end);
  int16_t FlushRecords(span::RecordBuffer& buffer, uint16_t kind);
  int16_t FillAndStrokeArea(const geometry::BoundsL& bounds, const CInteriorFill& fill,
                            const CLineFill& line, bool useBands, int16_t& stroked);
  // The interior scan of both: into bands through a band table, or into rectangle fills,
  // then flushed.
  int16_t ScanInterior(const geometry::BoundsL& bounds, ScanParams& params, bool useBands);
  void AbortOperation();

  // Status.
  int16_t m_failed = 0;
  // Copy parameters.
  uint32_t m_rop = 0;
  geometry::PointL m_sourceOffset = {0, 0};
  int16_t m_technology = 0;
  int16_t m_currentClip = -1;
  // The mode's five parts.
  uint16_t m_areaFill = 0;
  uint16_t m_rasterDisplay = 0;
  uint16_t m_pretest = 0;
  uint16_t m_keepPolicy = SPANMODE_KEEP_FILLED;
  uint16_t m_nonDisplay = 0;
  geometry::BoundsL m_bounds = geometry::kEmptyBounds;
  geometry::BoundsL m_scanLimits = {geometry::kMinCoord, geometry::kMinCoord,
                                    geometry::kMaxCoord - 1, geometry::kMaxCoord - 1};
  geometry::BoundsL m_shownLimits = m_scanLimits;
  ScanParams m_scan;

  HGLOBAL m_clipNodes = 0;
  HGLOBAL m_regionMap = 0;
  HGLOBAL m_persistentChain = 0;
  HGLOBAL m_temporaryChain = 0;
  uint16_t m_regionCount = 0;
  // Descriptor store.
  uint16_t m_descriptorHead = 0;
  uint16_t m_descriptorPages = 0;
  HGLOBAL m_pageTable = 0;
  // Active edge store.
  uint16_t m_edgePageCount = 0;
  HGLOBAL m_edgePages[kSpanMaxEdgePages] = {};
  // Per-operation blocks.
  HGLOBAL m_recordBuffer = 0;
  HGLOBAL m_outlineBuffer = 0;
  HGLOBAL m_crossings = 0;
  HGLOBAL m_scanRecords = 0;
  // The shape of the running operation: its body and whether it is an open polyline.
  uint32_t m_shapeBody = 0;
  bool m_shapeOpen = false;
  bool m_shapeWinding = false;
  bool m_prepared = false;
  // A banded fill's table while it runs.
  geometry::CBandTable* m_bandTable = nullptr;
  // The running request's state; null between requests.
  Scan* m_op = nullptr;
  // The insides of clip regions row by row, kept until the regions go (Free).
  std::unique_ptr<span::ClipRunCache> m_clipRuns;
};

}  // namespace graphics
