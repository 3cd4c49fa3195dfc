// The Warp tool: the selected symbol is bent through the grid of its warp envelope. The grid
// is laid over the symbol's bounds (a curved grid of the column and row counters until the
// symbol has an envelope); dragging a border grid point carries the lattice along by the
// weights of the warp type, shown in XOR, and the release gives the symbol the dragged
// envelope as one undo step ("&Undo Warp"). Escape during a drag restores the lattice.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/sharedobject.h"
#include "geometry/bounds.h"
#include "geometry/transform.h"
#include "tools/tool.h"
#include "tools/warpdrag.h"

namespace document {
class CSymbol;
}

namespace tools {

inline constexpr uint16_t MODE_WARP = 5647;
// The warp commands of the tool.
enum : uint16_t {
  CMD_WARP_ADD = 1546,
  CMD_WARP_REMOVE = 1547,
  CMD_WARP_MORE_COLUMNS = 1548,
  CMD_WARP_MORE_ROWS = 1550,
};
// The grid counters go up to this.
inline constexpr uint16_t kMaxWarpCells = 3;

// A regular grid of columns x rows cells over the bounds, curved (3 points per cell edge)
// or straight; an empty lattice for 0 cells.
WarpLattice RegularWarpLattice(const geometry::BoundsL& bounds, uint16_t columns, uint16_t rows,
                               bool curved);
// The envelope of a lattice (cells counted from its points), and the lattice of an envelope;
// an envelope without a grid gives an empty lattice.
geometry::MeshWarp WarpEnvelopeOfLattice(const WarpLattice& lattice, bool curved);
WarpLattice LatticeOfEnvelope(const geometry::MeshWarp& warp);

class CWarpTool : public CTool {
 public:
  CWarpTool();
  ~CWarpTool() override;

  // One symbol selected.
  int16_t IsAvailable() const override;
  void Activate(HWND window) override;
  void Release() override;
  void OnDrag(int16_t phase) override;
  void OnSecondDrag(int16_t phase) override;
  void OnCancel() override;
  void OnDoubleClick() override;
  void OnViewRepaint(framework::CToolView* view) override;
  // The selection or its symbol changed (an undo, another selection): the grid follows.
  void UpdateEditState() override;
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

  // The edit copy and the symbol's envelope state.
  const WarpLattice& Lattice() const { return m_lattice; }
  bool HasEnvelope() const { return m_hasEnvelope; }
  uint16_t WarpType() const { return m_warpType; }
  uint16_t NodeType() const { return m_nodeType; }
  uint16_t Columns() const { return m_columns; }
  uint16_t Rows() const { return m_rows; }
  bool Dragging() const { return m_dragging; }
  // The edit copy and the grid marks from the selected symbol's last envelope.
  void BuildWarpMarks();

 private:
  void DrawLattice();
  void FinishWarp(bool commit);
  // The selected symbol takes the transform record as one undo step ("&Undo Warp").
  void GiveSymbolTransform(const geometry::TransformRecord& record);
  bool TakeSymbol();

  foundation::SharedRef<document::CSymbol> m_symbol;
  WarpLattice m_lattice;
  WarpLattice m_saved;
  std::vector<double> m_columnWeights;
  std::vector<double> m_rowWeights;
  uint16_t m_warpType = WARP_CURVE;
  uint16_t m_nodeType = WARP_NODE_SMOOTH;
  uint16_t m_columns = 1;
  uint16_t m_rows = 1;
  uint16_t m_hitColumn = 0;
  uint16_t m_hitRow = 0;
  bool m_hitIsControl = false;
  bool m_curved = true;
  bool m_hasEnvelope = false;
  bool m_dragging = false;
  bool m_shown = false;
  geometry::PointL m_offset = {0, 0};
};

}  // namespace tools
