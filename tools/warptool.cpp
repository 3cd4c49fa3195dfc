/*
 * Edits the last warp envelope of the single selected symbol. BuildWarpMarks copies that envelope,
 * or a regular grid over the shape bounds, into m_lattice and lays one mark per point. OnDrag
 * bends the copy from m_saved, OnSecondDrag shifts both, and FinishWarp writes the result back
 * through GiveSymbolTransform and rebuilds. The lattice is shown in XOR, so drawing it twice
 * erases it: m_shown records whether it is on screen, and it has to be erased before the lattice,
 * m_curved or m_innerHidden changes.
 */
#include "tools/warptool.h"

#include <algorithm>
#include <memory>

#include "app/arrangecommands.h"
#include "app/editcommands.h"
#include "app/mainmenu.h"
#include "document/selection.h"
#include "document/symbol.h"
#include "document/undohistory.h"
#include "framework/mousetracker.h"
#include "framework/statusline.h"
#include "framework/tool.h"
#include "framework/toolstate.h"
#include "graphics/marklist.h"
#include "graphics/rendercontext.h"
#include "tools/feedback.h"
#include "tools/modetable.h"
#include "tools/runstate.h"
#include "tools/warpribbon.h"

namespace tools {

using framework::GetDragState;
using framework::Tracking;
using geometry::BoundsL;
using geometry::PointL;

// Points are stored row by row, which At, the mark indexes and the envelope's grid all rely on.
// The limit of 1000 cells keeps the point counts within 16 bits: 1000 curved cells give 3001
// points.
WarpLattice RegularWarpLattice(const BoundsL& bounds, uint16_t columns, uint16_t rows,
                               bool curved) {
  WarpLattice lattice;
  if (columns == 0 || rows == 0 || columns > 1000 || rows > 1000) return lattice;
  lattice.pointsAcross = static_cast<uint16_t>(curved ? columns * 3 + 1 : columns + 1);
  lattice.pointsDown = static_cast<uint16_t>(curved ? rows * 3 + 1 : rows + 1);
  lattice.rect = bounds;
  // Widened before subtracting, as the difference of two 32-bit edges can overflow 32 bits.
  const int64_t width = int64_t{bounds.right} - bounds.left;
  const int64_t height = int64_t{bounds.bottom} - bounds.top;
  lattice.points.reserve(size_t{lattice.pointsAcross} * lattice.pointsDown);
  for (uint16_t i = 0; i < lattice.pointsDown; ++i) {
    for (uint16_t j = 0; j < lattice.pointsAcross; ++j) {
      // Multiplying before dividing puts the last point exactly on the far edge. With bounds from
      // 0 to 900 and one curved column there are 4 points across, at 0, 300, 600 and 900.
      lattice.points.push_back(
          {geometry::ClampToLong(bounds.left + width * j / (lattice.pointsAcross - 1)),
           geometry::ClampToLong(bounds.top + height * i / (lattice.pointsDown - 1))});
    }
  }
  return lattice;
}

// An invalid lattice gives a warp without a grid, so callers test HasGrid before they use the
// result.
geometry::MeshWarp WarpEnvelopeOfLattice(const WarpLattice& lattice, bool curved) {
  geometry::MeshWarp warp;
  if (!lattice.Valid()) return warp;
  const uint16_t step = curved ? 3 : 1;
  // Neighbouring curved patches share their edge points, so 7 points across make (7 - 1) / 3 = 2
  // patches, while straight cells need one step each. A remainder is dropped here; DrawLattice
  // compares the sizes again before it maps through the result.
  warp.patchesAcross = static_cast<uint16_t>((lattice.pointsAcross - 1) / step);
  warp.patchesDown = static_cast<uint16_t>((lattice.pointsDown - 1) / step);
  warp.cubic = curved ? 1 : 0;
  warp.left = lattice.rect.left;
  warp.top = lattice.rect.top;
  warp.width = geometry::ClampToLong(int64_t{lattice.rect.right} - lattice.rect.left);
  warp.height = geometry::ClampToLong(int64_t{lattice.rect.bottom} - lattice.rect.top);
  warp.columns = lattice.pointsAcross;
  warp.rows = lattice.pointsDown;
  warp.grid = std::make_unique<PointL[]>(lattice.points.size());
  for (size_t i = 0; i < lattice.points.size(); ++i) warp.grid[i] = lattice.points[i];
  return warp;
}

// The points are copied, so a drag can change the lattice while the symbol keeps its envelope
// until the commit.
WarpLattice LatticeOfEnvelope(const geometry::MeshWarp& warp) {
  WarpLattice lattice;
  // Every grid point takes a mark: a grid of more points than a mark list holds is not edited.
  if (!warp.HasGrid() || warp.columns < 2 || warp.rows < 2 ||
      size_t{warp.columns} * warp.rows > kMaxWarpLatticePoints) {
    return lattice;
  }
  lattice.pointsAcross = warp.columns;
  lattice.pointsDown = warp.rows;
  lattice.rect = {warp.left, warp.top, geometry::ClampToLong(int64_t{warp.left} + warp.width),
                  geometry::ClampToLong(int64_t{warp.top} + warp.height)};
  lattice.points.assign(warp.grid.get(), warp.grid.get() + size_t{warp.columns} * warp.rows);
  return lattice;
}

namespace {

CFeedback Probe(PointL point) {
  CFeedback probe;
  return InitFeedback(probe, point, 1, 1);
}

// The result points into the symbol's own transform record and is good only as long as that record
// stays unchanged. A null last entry and one without a grid both count as no envelope, even if
// earlier entries have one.
const geometry::MeshWarp* LastEnvelope(const document::CSymbol* symbol) {
  if (!symbol) return nullptr;
  const geometry::WarpList& warps = symbol->GetTransform().warps;
  if (warps.count() == 0) return nullptr;
  const geometry::MeshWarp* last = warps.entries.back().get();
  return last && last->HasGrid() ? last : nullptr;
}

}  // namespace

CWarpTool::CWarpTool(CRibbonTool* partner) : CRibbonTool(partner, 1) {}

CWarpTool::~CWarpTool() {
  // The context keeps the tool as a listener from Activate on. Removing it here too keeps a later
  // notification from reaching a destroyed tool.
  WarpModeContext().RemoveListener(this);
}

int16_t CWarpTool::IsAvailable() const {
  // A tool that is not attached to a view yet answers for the active one.
  const framework::CToolView* view = View() ? View() : framework::GetActiveToolView();
  return view && document::CountSelected(view->selection) == 1 ? 1 : 0;
}

int16_t CWarpTool::AgreesToTakeOver() const {
  const framework::CToolView* view = View() ? View() : framework::GetActiveToolView();
  if (!view || document::CountSelected(view->selection) != 1) return 0;
  // One restricting bit in the selection's mask is enough to refuse.
  return (document::SelectionRestrictionMask(view->selection) & kRefusesWarp) ? 0 : 1;
}

int16_t CWarpTool::ClickWithoutDrag() {
  if (const int16_t hitMode = framework::ClickHitMode()) {
    SetToolFlag(framework::TOOL_HIT_CLICK, true);
    return hitMode;
  }
  if (Tracking().ctrlDown) {
    framework::CToolView* view = View();
    framework::CToolBase* select = view ? view->DefaultTool() : nullptr;
    // Switches only when another tool is selected; if the default tool already is, the answer is
    // 0.
    return select && view->SelectedTool() != select ? view->SetTool(select, 1) : 0;
  }
  SetToolFlag(framework::TOOL_HIT_CLICK, false);
  return 0;
}

void CWarpTool::OnClick() {
  ClickWithoutDrag();
}

void CWarpTool::Refresh() {
  // A rebuild during a drag would overwrite m_lattice with the symbol's stored envelope and lose
  // the bend made so far.
  if (!m_dragging && IsCurrent()) BuildWarpMarks();
}

// Holds a shared reference to the symbol, or none unless exactly one is selected, so that m_symbol
// never keeps an earlier selection alive. BuildWarpMarks ignores the answer and reads m_symbol
// instead.
bool CWarpTool::TakeSymbol() {
  framework::CToolView* view = View();
  if (!view || document::CountSelected(view->selection) != 1) {
    m_symbol.Release();
    return false;
  }
  m_symbol.Share(document::GetFirst(view->selection));
  return m_symbol.Get() != nullptr;
}

namespace {

// What this file keeps for the run, in the program's state.
struct WarpToolKept : framework::CStatePart {
  CWarpModeContext modeContext;
};

WarpToolKept& Kept() {
  return RunState<WarpToolKept>(RunPart::kWarpTool);
}

}  // namespace

CWarpModeContext& WarpModeContext() {
  return Kept().modeContext;
}

void CWarpTool::OnToolContextChanged(foundation::CStateContext* context) {
  CRibbonTool::OnToolContextChanged(context);
  if (context != &WarpModeContext()) return;
  const uint16_t mode = WarpModeContext().mode;
  // Values outside the three warp types are ignored. The comparison with m_warpType stops a
  // needless rebuild when the notification brings the type already in force.
  if (mode < WARP_LINE || mode > WARP_BEZIER || mode == m_warpType) return;
  m_warpType = mode;
  // Hides the lattice shown in XOR, lays out the marks of the type and draws it again.
  BuildWarpMarks();
  // Set after the rebuild because BuildWarpMarks may change m_curved to match the symbol's
  // envelope.
  WarpModeContext().flags = uint16_t(WARPMODE_TAKEN | (m_curved ? WARPMODE_CURVED : 0));
}

void CWarpTool::Activate(HWND window) {
  ApplyModeHints(MODE_WARP);
  SelectTool(this, window);
  FollowSelectionState(true);
  WarpModeContext().AddListener(this);
  // Written without a notification: the tool brings its own last type into the context rather than
  // taking up what stood there.
  WarpModeContext().mode = m_warpType;
  BuildWarpMarks();
  framework::SetModeText(&framework::GetStatusLine(), MODE_WARP);
  ShowWarpRibbon(true);
  app::ScheduleControlRefresh();
}

void CWarpTool::Release() {
  // Ending the drag without a commit rebuilds the marks and may draw the lattice again, so the
  // erase and the clearing of the marks have to come after it.
  if (m_dragging) FinishWarp(false);
  if (m_shown) {
    DrawLattice();
    m_shown = false;
  }
  {
    graphics::CMarkList& marks = framework::GlobalMarkList();
    graphics::CMarkListGuard guard(marks, View() ? View()->context : nullptr, 1);
    marks.Clear();
  }
  m_symbol.Release();
  WarpModeContext().RemoveListener(this);
  // Released for the other button's menu, the tool keeps its ribbon: the view does not jump
  // under the pointer between the press and the release, and the ribbon is there when the
  // menu ends.
  if (!View() || !View()->Tracker().SecondaryMode()) ShowWarpRibbon(false);
  FollowSelectionState(false);
  ReleaseRibbonTool(this);
}

// Reads everything anew from the selection, so it can be called after each change of symbol, type
// or counters. It must not run while the drag still needs m_lattice.
void CWarpTool::BuildWarpMarks() {
  // The old lines go first, while m_lattice, m_curved and m_innerHidden still describe what is on
  // screen. XOR with other lines would leave both sets visible.
  if (m_shown) DrawLattice();
  m_shown = false;
  TakeSymbol();
  const document::CSymbol* symbol = m_symbol.Get();
  const geometry::MeshWarp* envelope = LastEnvelope(symbol);
  m_hasEnvelope = envelope != nullptr;
  m_removable = symbol && geometry::TransformWarpRemovable(symbol->GetTransform());
  if (envelope) {
    m_lattice = LatticeOfEnvelope(*envelope);
    m_curved = envelope->cubic != 0;
    // The counters follow the envelope, so that the ribbon and a later Add use its cell counts: 7
    // curved points give 7 / 3 = 2 cells, 10 give 3.
    m_rows = static_cast<uint16_t>(m_lattice.pointsDown / 3);
    m_columns = static_cast<uint16_t>(m_lattice.pointsAcross / 3);
  } else if (symbol) {
    m_curved = true;
    // Without an envelope the grid exists only in the tool; the symbol gets one when a drag is
    // committed.
    m_lattice = RegularWarpLattice(symbol->GetShapeBounds(), m_columns, m_rows, true);
  } else {
    m_lattice = WarpLattice{};
  }
  graphics::CMarkList& marks = framework::GlobalMarkList();
  framework::CToolView* view = View();
  {
    graphics::CMarkListGuard guard(marks, view ? view->context : nullptr, 1);
    marks.Clear();
    marks.SetFlags(static_cast<uint16_t>(marks.Flags() | graphics::MARKLIST_CHANGED |
                                         framework::MARKLIST_TOOL_SHOWN));
    if (m_lattice.Valid()) {
      const uint16_t step = m_curved ? 3 : 1;
      // One mark per grid point, so that a mark's index names its point: nodes of the
      // border show, its controls only on a Bezier warp, inner points never.
      for (uint16_t w = 0; w < m_lattice.pointsDown; ++w) {
        for (uint16_t u = 0; u < m_lattice.pointsAcross; ++u) {
          const bool border =
              u == 0 || w == 0 || u == m_lattice.pointsAcross - 1 || w == m_lattice.pointsDown - 1;
          uint16_t kind = graphics::kControlPointMark;
          // On a curved 4 by 4 lattice the 4 corners become nodes of kind 2, the other 8 border
          // points become kind 5 on a Bezier warp, and the 4 inner points keep kControlPointMark.
          // OnDrag picks up kinds 2 and 5 alone.
          if (border && u % step == 0 && w % step == 0) {
            kind = 2;
          } else if (border && m_warpType == WARP_BEZIER) {
            kind = 5;
          }
          // Marks are appended row by row, so point (u, w) has index w * pointsAcross + u. With 4
          // points across, column 1 of row 2 is mark 9, and OnDrag gets it back as 9 % 4 = 1 and 9
          // / 4 = 2.
          const PointL p = m_lattice.At(u, w);
          (void)marks.InsertAfter(int32_t(marks.Count()) - 1, kind, &p, 1);
        }
      }
    }
  }
  if (m_lattice.Valid() && view && view->context) {
    DrawLattice();
    m_shown = true;
  }
  WarpRibbonState().NotifyChange(nullptr);
}

// Toggles the lines in XOR and leaves m_shown to the caller. An erase has to meet the same points,
// curvature and hidden state as the drawing it takes away.
void CWarpTool::DrawLattice(LatticeLines lines) {
  framework::CToolView* view = View();
  graphics::CRenderContext* ctx = view ? view->context : nullptr;
  if (!ctx || !m_lattice.Valid()) return;
  // While a Shift drag has hidden them, only the border lines are drawn.
  if (lines == LATTICE_ALL && m_innerHidden) lines = LATTICE_BORDER;
  SelectFeedbackPen(view, 1);
  const uint16_t across = m_lattice.pointsAcross, down = m_lattice.pointsDown;
  // LATTICE_BORDER takes the first and last line of a direction and LATTICE_INNER the ones
  // between, so together they make up LATTICE_ALL without drawing a line twice.
  auto wanted = [lines](uint16_t index, uint16_t count) {
    const bool border = index == 0 || index == count - 1;
    return lines == LATTICE_ALL || (lines == LATTICE_BORDER) == border;
  };
  // The regular grid lines over the rectangle the lattice was laid on, drawn through the
  // lattice's own envelope, so that they bend as the symbol will. Each division is cut into
  // a few steps for the bend to show; big lattices get fewer steps.
  geometry::TransformRecord record;
  auto envelope = std::make_unique<geometry::MeshWarp>(WarpEnvelopeOfLattice(m_lattice, m_curved));
  // A grid whose points do not make whole cells (as a file may hold) maps nothing.
  const bool usable =
      envelope->HasGrid() && envelope->patchesAcross > 0 && envelope->patchesDown > 0 &&
      envelope->columns == geometry::MeshWarpGridSize(envelope->patchesAcross, envelope->cubic) &&
      envelope->rows == geometry::MeshWarpGridSize(envelope->patchesDown, envelope->cubic);
  if (usable) record.warps.entries.push_back(std::move(envelope));
  // A push that fails leaves the transform stack alone and falls through to the plain polylines;
  // PopTransform is called only after a push that succeeded.
  const bool pushed = !record.warps.entries.empty() && ctx->PushTransformRecord(record) != 0;
  const BoundsL& rect = m_lattice.rect;
  const int64_t width = int64_t{rect.right} - rect.left;
  const int64_t height = int64_t{rect.bottom} - rect.top;
  const int32_t divisions = int32_t{across - 1} + int32_t{down - 1};
  // A 4 by 4 lattice has 3 + 3 = 6 divisions, and 2048 / 6 = 341 is held to 8 steps; 600 divisions
  // get 3 steps, and more than 2048 get 1. This also keeps the points of a line within the 16-bit
  // count passed to DrawPolyline.
  const int32_t steps = std::clamp<int32_t>(2048 / std::max(divisions, 1), 1, 8);
  const int32_t alongX = int32_t{across - 1} * steps, alongY = int32_t{down - 1} * steps;
  std::vector<PointL> line;
  if (pushed) {
    for (uint16_t w = 0; w < down; ++w) {
      if (!wanted(w, down)) continue;
      line.clear();
      // The lines are laid regularly over the source rectangle, not through the lattice points:
      // the pushed envelope does the bending.
      const int32_t y = geometry::ClampToLong(rect.top + height * w / (down - 1));
      for (int32_t k = 0; k <= alongX; ++k)
        line.push_back({geometry::ClampToLong(rect.left + width * k / alongX), y});
      ctx->DrawPolyline(line.data(), static_cast<uint16_t>(line.size()), false);
    }
    for (uint16_t u = 0; u < across; ++u) {
      if (!wanted(u, across)) continue;
      line.clear();
      const int32_t x = geometry::ClampToLong(rect.left + width * u / (across - 1));
      for (int32_t k = 0; k <= alongY; ++k)
        line.push_back({x, geometry::ClampToLong(rect.top + height * k / alongY)});
      ctx->DrawPolyline(line.data(), static_cast<uint16_t>(line.size()), false);
    }
    (void)ctx->PopTransform();
    return;
  }
  // Without an envelope to draw through: the polylines through the points.
  for (uint16_t w = 0; w < down; ++w) {
    if (!wanted(w, down)) continue;
    // Row w is a contiguous run of the row by row points, while a column has to be gathered point
    // by point below.
    line.assign(m_lattice.points.begin() + ptrdiff_t(w) * across,
                m_lattice.points.begin() + ptrdiff_t(w + 1) * across);
    ctx->DrawPolyline(line.data(), static_cast<uint16_t>(line.size()), false);
  }
  for (uint16_t u = 0; u < across; ++u) {
    if (!wanted(u, across)) continue;
    line.clear();
    for (uint16_t w = 0; w < down; ++w) line.push_back(m_lattice.At(u, w));
    ctx->DrawPolyline(line.data(), static_cast<uint16_t>(line.size()), false);
  }
}

void CWarpTool::OnDrag(int16_t phase) {
  framework::DragState& drag = GetDragState();
  switch (phase) {
    case framework::DRAG_BEGIN: {
      if (!m_lattice.Valid()) break;
      graphics::CMarkList& marks = framework::GlobalMarkList();
      const PointL p = drag.tracked;
      int32_t hit = -1;
      // The search stops at the first mark hit, so where marks overlap the one with the lowest
      // index wins.
      for (uint16_t i = 0; i < marks.Count() && hit < 0; ++i) {
        const uint16_t kind = marks.Kind(i);
        if ((kind == 2 || kind == 5) && IsPointOnMark(p, Probe(marks.Position(i)))) hit = i;
      }
      if (hit < 0) break;
      // The lattice before the drag: each move is worked out from it, and OnCancel restores it.
      m_saved = m_lattice;
      drag.raw = Tracking().trackPoint.document;
      drag.origin = drag.current = drag.tracked;
      m_offset = {0, 0};
      m_hitColumn = static_cast<uint16_t>(hit % m_lattice.pointsAcross);
      m_hitRow = static_cast<uint16_t>(hit / m_lattice.pointsAcross);
      m_hitIsControl = marks.Kind(static_cast<uint16_t>(hit)) == 5;
      m_columnWeights =
          WarpWeights(m_warpType, m_lattice.pointsAcross, m_hitColumn, m_hitIsControl, m_nodeType);
      m_rowWeights =
          WarpWeights(m_warpType, m_lattice.pointsDown, m_hitRow, m_hitIsControl, m_nodeType);
      // Empty weights in either direction mean that the point cannot be dragged, and the later
      // phases then do nothing.
      m_dragging = !m_columnWeights.empty() && !m_rowWeights.empty();
      // With Shift the inner lines go for the drag.
      if (m_dragging && Tracking().shiftDown && m_shown && !m_innerHidden) {
        // Drawing the inner lines once more erases them. The flag is set only afterwards; from
        // then on a plain DrawLattice draws and erases the border alone, so the XOR pairs still
        // match.
        DrawLattice(LATTICE_INNER);
        m_innerHidden = true;
      }
      break;
    }
    case framework::DRAG_MOVE: {
      // Without movement the lattice is left as it is, which saves an erase and a redraw.
      if (!m_dragging || drag.tracked == drag.current) break;
      if (m_shown) DrawLattice();
      drag.current = drag.tracked;
      drag.raw = Tracking().trackPoint.document;
      // The offset is the whole way from the origin, applied to m_saved and not to the last
      // result, so rounding does not build up over many moves.
      const PointL offset = {geometry::ClampToLong(int64_t{drag.current.x} - drag.origin.x),
                             geometry::ClampToLong(int64_t{drag.current.y} - drag.origin.y)};
      ApplyWarpOffset(m_saved, m_lattice, m_hitColumn, m_hitRow, m_hitIsControl, m_columnWeights,
                      m_rowWeights, offset);
      DrawLattice();
      m_shown = true;
      break;
    }
    case framework::DRAG_END:
      if (m_dragging) FinishWarp(true);
      break;
    default:
      break;
  }
  CTool::OnDrag(phase);
}

// Shifts the whole lattice during a drag. The rectangle stays, as it is the source area the
// envelope maps from; moving the points alone moves the result.
void CWarpTool::OnSecondDrag(int16_t phase) {
  if (phase != framework::DRAG_MOVE || !m_dragging) return;
  framework::DragState& drag = GetDragState();
  const PointL p = Tracking().trackPoint.document;
  const PointL delta = {geometry::ClampToLong(int64_t{p.x} - drag.raw.x),
                        geometry::ClampToLong(int64_t{p.y} - drag.raw.y)};
  if (delta.x == 0 && delta.y == 0) return;
  if (m_shown) DrawLattice();
  drag.raw = p;
  auto move = [&](PointL q) {
    return PointL{geometry::ClampToLong(int64_t{q.x} + delta.x),
                  geometry::ClampToLong(int64_t{q.y} + delta.y)};
  };
  // Origin and current shift together, so the warp offset between them survives. With origin (0,
  // 0), current (50, 0) and a delta of (10, 5) they become (10, 5) and (60, 5), still 50 apart,
  // and m_offset grows by the delta.
  drag.origin = move(drag.origin);
  drag.current = move(drag.current);
  m_offset = move(m_offset);
  for (PointL& q : m_lattice.points) q = move(q);
  // The saved points move as well, or the next DRAG_MOVE would put the lattice back in its old
  // place.
  for (PointL& q : m_saved.points) q = move(q);
  DrawLattice();
  m_shown = true;
}

void CWarpTool::FinishWarp(bool commit) {
  const framework::DragState& drag = GetDragState();
  m_dragging = false;
  // Erased before m_innerHidden is reset: after a Shift drag only the border is on screen, and a
  // full draw would bring the inner lines back instead of removing anything.
  if (m_shown) DrawLattice();
  m_shown = false;
  m_innerHidden = false;
  // A press and release on a mark without movement leaves origin equal to current and m_offset at
  // zero, so no undo step is recorded.
  const bool moved = !(drag.origin == drag.current) || m_offset.x != 0 || m_offset.y != 0;
  framework::CToolView* view = View();
  const document::CSymbol* symbol = m_symbol.Get();
  if (commit && moved && !(m_lattice == m_saved) && view && symbol) {
    // Works on a copy of the whole record, so the earlier envelopes and the rest of the transform
    // are kept.
    geometry::TransformRecord record;
    geometry::CopyTransform(symbol->GetTransform(), record);
    auto envelope =
        std::make_unique<geometry::MeshWarp>(WarpEnvelopeOfLattice(m_lattice, m_curved));
    if (!envelope->HasGrid()) return;
    // The edit copy replaces the last entry, also one left without a grid.
    if (!record.warps.entries.empty()) {
      record.warps.entries.back() = std::move(envelope);
    } else {
      record.warps.entries.push_back(std::move(envelope));
    }
    GiveSymbolTransform(record);
  }
  // The lattice as the symbol now has it.
  BuildWarpMarks();
}

// Afterwards m_symbol still refers to the symbol taken before the change, so callers go on to
// BuildWarpMarks, which takes the selected one anew.
void CWarpTool::GiveSymbolTransform(const geometry::TransformRecord& record) {
  framework::CToolView* view = View();
  if (!view) return;
  document::CSelection& selection = view->selection;
  document::CSelection* handle = view->SuspendSelectionMarks();
  SuspendFeedback(0);
  // The undo state has to be recorded before the symbol is changed, or Undo would bring back the
  // new envelope.
  app::RecordUndoBySymbolState(selection, document::UNDO_WARP);
  document::EnumSelection(
      [&](document::CSelection& walked, const document::CSymbol*) -> int16_t {
        // The selection hands out symbols as const; the transform is set on the one
        // ReplaceCurrentSymbol returns, and a null result leaves that symbol unchanged.
        document::CSymbol* own = document::ReplaceCurrentSymbol(walked);
        if (!own) return 0;
        own->SetTransform(record);
        return 1;
      },
      selection);
  selection.Commit();
  view->InvalidateChangedArea(selection.TakeRepaintArea(), 0);
  // Feedback and selection marks come back in the reverse order of their suspension, after the
  // changed area has been invalidated.
  ResumeFeedback(0);
  view->ResumeSelectionMarks(handle);
}

void CWarpTool::OnCancel() {
  if (m_dragging) {
    // The dragged lines are erased before m_lattice is put back. Clearing m_shown keeps FinishWarp
    // from drawing the restored lattice as if it were erasing it.
    if (m_shown) DrawLattice();
    m_shown = false;
    m_lattice = m_saved;
    FinishWarp(false);
    return;
  }
  if (View()) View()->RestoreDefaultTool();
}

void CWarpTool::UpdateEditState() {
  CRibbonTool::UpdateEditState();
  if (!m_dragging && IsCurrent()) BuildWarpMarks();
}

void CWarpTool::OnDoubleClick() {
  if (View()) View()->RestoreDefaultTool();
}

// Draws without an erase first, which counts on the repaint having removed the old lines; if they
// were still there, the XOR would take them away.
void CWarpTool::OnViewRepaint(framework::CToolView* view) {
  if (view == View() && m_lattice.Valid()) {
    DrawLattice();
    m_shown = true;
  }
}

// Tells the commands apart by stages: the tool's own button, undo and snap commands, To Curves,
// then the warp commands. A query answers whether a command is enabled, a checked query whether it
// is the current choice, and neither changes anything in the warp branches.
int16_t CWarpTool::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                               framework::CEventRouter* sender) {
  using framework::EVT_EXECUTE;
  using framework::EVT_QUERY;
  using framework::EVT_QUERY_CHECKED;
  if (int16_t answer = 0; AnswersOwnButtonQuery(this, id, code, answer)) return answer;
  const bool taken = document::GetActiveView() && IsCurrent() &&
                     (code == EVT_EXECUTE || code == EVT_QUERY || code == EVT_QUERY_CHECKED);
  const bool ours = id == CMD_WARP_ADD || id == CMD_WARP_REMOVE || id == CMD_WARP_MORE_COLUMNS ||
                    id == CMD_WARP_MORE_ROWS || (id >= WARP_LINE && id <= WARP_BEZIER) ||
                    (id >= WARP_NODE_CUSP && id <= WARP_NODE_PROPORTIONAL);
  // Undo and Redo (which rebuild the lattice from what they bring back) and the snap point
  // commands are the edit commands'.
  if (id == app::EDIT_UNDO || id == app::EDIT_REDO || id == 529 || id == 530) {
    const int16_t done = CRibbonTool::HandleEvent(id, code, control, sender);
    // Undo may have changed the symbol behind the lattice, so it is read again, but only after an
    // execute and not in the middle of a drag.
    if (code == EVT_EXECUTE && IsCurrent() && !m_dragging) BuildWarpMarks();
    return done;
  }
  if (taken && id == app::EDIT_CONVERT_TO_CURVES) {
    // To Curves puts the envelopes into the symbol's outline, as the edit command does; the
    // tool then edits a symbol without an envelope.
    const bool enabled = !m_dragging && m_hasEnvelope;
    if (code == EVT_QUERY) return enabled ? 1 : 0;
    if (code == EVT_QUERY_CHECKED || !enabled) return 0;
    const int16_t done = app::ExecuteEditCommand(this, id, EVT_EXECUTE);
    BuildWarpMarks();
    return done;
  }
  if (!taken || !ours) return CTool::HandleEvent(id, code, control, sender);
  if (id == CMD_WARP_ADD || id == CMD_WARP_REMOVE) {
    // Add needs an envelope to lay the new one over; Remove follows the record's flag, so an
    // entry without a grid can still be taken away.
    const bool enabled = !m_dragging && (m_hasEnvelope || (id == CMD_WARP_REMOVE && m_removable));
    if (code == EVT_QUERY) return enabled ? 1 : 0;
    if (code == EVT_QUERY_CHECKED || !enabled || !m_symbol.Get()) return 0;
    // Add lays a new envelope over the edited one; Remove takes the last one away.
    geometry::TransformRecord record;
    geometry::CopyTransform(m_symbol.Get()->GetTransform(), record);
    if (id == CMD_WARP_ADD) {
      // The new envelope starts with its points at their regular places over the same rectangle.
      // Being the last entry, it is the one edited from now on; the earlier ones stay below it in
      // the record.
      const WarpLattice over = RegularWarpLattice(m_lattice.rect, m_columns, m_rows, m_curved);
      auto envelope = std::make_unique<geometry::MeshWarp>(WarpEnvelopeOfLattice(over, m_curved));
      if (!envelope->HasGrid()) return 0;
      record.warps.entries.push_back(std::move(envelope));
    } else if (!record.warps.entries.empty()) {
      record.warps.entries.pop_back();
    }
    GiveSymbolTransform(record);
    BuildWarpMarks();
    return 1;
  }
  if (id == CMD_WARP_MORE_COLUMNS || id == CMD_WARP_MORE_ROWS) {
    uint16_t& counter = id == CMD_WARP_MORE_COLUMNS ? m_columns : m_rows;
    // The counters can be raised only while the grid is the tool's own, since an envelope fixes
    // its cell counts. From 1 a counter goes to 2 and 3, which gives 4, 7 and 10 points in that
    // direction.
    const bool enabled = !m_hasEnvelope && counter < kMaxWarpCells;
    if (code == EVT_QUERY) return enabled ? 1 : 0;
    if (code == EVT_QUERY_CHECKED) return 0;
    if (!enabled) return 0;
    ++counter;
    BuildWarpMarks();
    return 1;
  }
  if (id >= WARP_LINE && id <= WARP_BEZIER) {
    if (code == EVT_QUERY) return 1;
    if (code == EVT_QUERY_CHECKED) return m_warpType == id ? 1 : 0;
    // The tool follows the context it listens to.
    WarpModeContext().mode = id;
    WarpModeContext().NotifyChange(nullptr);
    // If the notification has already reached OnToolContextChanged, m_warpType equals id by now
    // and a second rebuild is skipped.
    if (m_warpType != id) {
      m_warpType = id;
      BuildWarpMarks();
    }
    return 1;
  }
  // Only the node type commands are left here. They need no rebuild: the marks do not depend on
  // m_nodeType, which is read when the next drag works out its weights.
  const bool enabled = m_warpType == WARP_BEZIER;
  if (code == EVT_QUERY) return enabled ? 1 : 0;
  if (code == EVT_QUERY_CHECKED) return m_nodeType == id ? 1 : 0;
  if (!enabled) return 0;
  m_nodeType = id;
  WarpRibbonState().NotifyChange(nullptr);
  return 1;
}

}  // namespace tools
