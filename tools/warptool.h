// The Warp tool: the selected symbol is bent through the grid of its warp envelope. The grid
// is laid over the symbol's bounds (a curved grid of the column and row counters until the
// symbol has an envelope); dragging a border grid point carries the lattice along by the
// weights of the warp type, shown in XOR, and the release gives the symbol the dragged
// envelope as one undo step ("&Undo Warp"). Escape during a drag restores the lattice.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "foundation/sharedobject.h"
#include "foundation/statecontext.h"
#include "geometry/bounds.h"
#include "geometry/transform.h"
#include "tools/ribbontool.h"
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
// The most grid points an edited envelope may have (one mark each).
inline constexpr size_t kMaxWarpLatticePoints = 0xFFFF;

// A regular grid of columns x rows cells over the bounds, curved (3 points per cell edge)
// or straight; an empty lattice for 0 cells.
WarpLattice RegularWarpLattice(const geometry::BoundsL& bounds, uint16_t columns, uint16_t rows,
                               bool curved);
// The envelope of a lattice (cells counted from its points), and the lattice of an envelope;
// an envelope without a grid, or with more points than can be edited, gives an empty lattice.
geometry::MeshWarp WarpEnvelopeOfLattice(const WarpLattice& lattice, bool curved);
WarpLattice LatticeOfEnvelope(const geometry::MeshWarp& warp);

// The warp type in force: 1792 line, 1793 curve or 1794 Bezier, and two flag bits the tool
// sets when it takes the type up. The type buttons set it; the tool follows its changes.
class CWarpModeContext : public foundation::CStateContext {
 public:
  uint16_t mode = WARP_CURVE;
  uint16_t flags = 0;
};
CWarpModeContext& WarpModeContext();
enum : uint16_t { WARPMODE_TAKEN = 0x01, WARPMODE_CURVED = 0x02 };

class CWarpTool : public CRibbonTool {
 public:
  // The second tool of its pair; Rotate/Skew is its partner on the Edit ribbon.
  explicit CWarpTool(CRibbonTool* partner = nullptr);
  ~CWarpTool() override;

  // One symbol selected.
  int16_t IsAvailable() const override;
  // One symbol selected that does not refuse warping.
  int16_t AgreesToTakeOver() const override;
  // A click without a drag selects nothing: with the hit mode on the hit flag is set (the
  // hit mode is the answer); else a Ctrl click returns the view to its default tool; else
  // the flag is cleared.
  void OnClick() override;
  int16_t ClickWithoutDrag();
  // The grid follows the selection, not while a drag runs.
  void Refresh() override;
  void Activate(HWND window) override;
  void Release() override;
  void OnDrag(int16_t phase) override;
  void OnSecondDrag(int16_t phase) override;
  void OnCancel() override;
  void OnDoubleClick() override;
  void OnViewRepaint(framework::CToolView* view) override;
  // The selection or its symbol changed (an undo, another selection): the grid follows.
  void UpdateEditState() override;
  // A new warp type: the grid drawn in XOR goes, the grid of the type is made and drawn.
  void OnToolContextChanged(foundation::CStateContext* context) override;
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

  // The edit copy and the symbol's envelope state.
  const WarpLattice& Lattice() const { return m_lattice; }
  bool HasEnvelope() const { return m_hasEnvelope; }
  // The symbol's transform record holds an envelope entry that Remove takes away.
  bool Removable() const { return m_removable; }
  uint16_t WarpType() const { return m_warpType; }
  uint16_t NodeType() const { return m_nodeType; }
  uint16_t Columns() const { return m_columns; }
  uint16_t Rows() const { return m_rows; }
  bool Dragging() const { return m_dragging; }
  // A Shift drag shows the border lines alone.
  bool InnerLinesHidden() const { return m_innerHidden; }
  // The edit copy and the grid marks from the selected symbol's last envelope.
  void BuildWarpMarks();

 private:
  enum LatticeLines : uint8_t { LATTICE_ALL, LATTICE_INNER, LATTICE_BORDER };
  void DrawLattice(LatticeLines lines = LATTICE_ALL);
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
  bool m_removable = false;
  bool m_dragging = false;
  bool m_shown = false;
  bool m_innerHidden = false;
  geometry::PointL m_offset = {0, 0};
};

}  // namespace tools
