// The ribbon tools: tools of a ribbon that work as a pair (the Edit ribbon's Rotate/Skew and
// Warp tools), each pointing at its partner. A click on the selection hands the view over to
// the partner when the partner agrees to take over. While selected, a ribbon tool follows the
// readout kind of the current tool and refreshes itself when the selection state changes.
// Also the Edit ribbon's tool table and the click rule of the bitmap crop tool.
#pragma once

#include <cstddef>
#include <cstdint>

#include "foundation/statecontext.h"
#include "geometry/bounds.h"
#include "geometry/transform.h"
#include "tools/feedback.h"
#include "tools/tool.h"

namespace document {
class CViewRecord;
}

namespace tools {

inline constexpr uint16_t MODE_ROTATE_SKEW = 5636;
// The restriction bits that refuse rotating and skewing, and warping.
inline constexpr uint32_t kRefusesRotate = 0x04;
inline constexpr uint32_t kRefusesSkew = 0x08;
inline constexpr uint32_t kRefusesWarp = 0x10;

class CRibbonTool : public CTool {
 public:
  // A null partner makes the tool its own partner. pairFlag: 0 for the first tool of a pair,
  // 1 for the second.
  CRibbonTool(CRibbonTool* partner, uint16_t pairFlag);
  ~CRibbonTool() override;

  CRibbonTool* Partner() const { return m_partner; }
  uint16_t PairFlag() const { return m_pairFlag; }
  // The three option words a ribbon tool starts with: 0, 11 and 12.
  const int16_t (&OptionWords() const)[3] { return m_optionWords; }

  // What the tool does itself after a click: its handles or grid rebuilt. Nothing here.
  virtual void Refresh() {}

  // The click selection, then the partner takes over when the click was on the selection and
  // the partner agrees; otherwise the tool refreshes.
  void OnClick() override;
  // A double click: the partner takes over when it agrees; with nothing selected the view
  // goes to the program's select tool.
  void OnDoubleClick() override;
  // The current tool's readout kind is taken over as it is.
  void OnToolContextChanged(foundation::CStateContext* context) override;
  // The readout listener, then a refresh when the selection state changed (not while the
  // tool's own update tells of it).
  void OnChange(foundation::CStateContext* context) override;
  void UpdateEditState() override;
  // The ribbon tools' commands (Home, End, Duplicate), then the edit commands.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

 protected:
  // The click of the hit mode: the frontmost symbol under the point is selected (alone for
  // the second tool of a pair), empty space empties the selection of that tool. True when
  // the click was on a symbol already selected, for the second tool of a pair.
  bool HitClick(framework::CToolView& view, document::CSelection& selection);
  // The selection state listener joins at activation and leaves at release.
  void FollowSelectionState(bool follow);

 private:
  CRibbonTool* m_partner;
  uint16_t m_pairFlag;
  int16_t m_optionWords[3] = {0, 11, 12};
  bool m_following = false;
  bool m_updating = false;
};

// The Rotate/Skew tool: shows the rotate-and-skew handles of the selection ("Rotate and Skew
// Mode"); Warp is its partner.
class CRotateSkewTool : public CRibbonTool {
 public:
  explicit CRotateSkewTool(CRibbonTool* partner = nullptr) : CRibbonTool(partner, 0) {}

  void Activate(HWND window) override;
  void Release() override;
  // When current; else with a selection none of whose symbols refuses rotating or skewing.
  int16_t AgreesToTakeOver() const override;
  // A drag that starts on a handle: a corner turns the selection about its centre, a side
  // skews it; the drag's end applies it as one undo step.
  // While a handle is dragged the selection's box is shown turned or skewed, in XOR.
  // Every drag follows the tracked point (on the ruler grid while snapping to the rulers);
  // Control keeps a move, a rubber band and the rotation centre on angle steps from the
  // drag's start, and acts on the turn itself for a handle.
  void OnDrag(int16_t phase) override;
  // During a drag: its feedback goes and nothing changes.
  void OnCancel() override;
  // Shift during a handle drag switches the Duplicate option.
  void OnModifierChanged(int16_t shift) override;
  void OnViewRepaint(framework::CToolView* view) override;
  // The handles follow the selection's bounds.
  void Refresh() override;
  // The hints of what lies under the pointer: the rotation centre, a handle, the selection.
  // During a move with the guides' box switch, the moved box's corner snaps to the grid.
  HCURSOR GetCursor() override;
  // The handles, then the rotation centre marker.
  void PaintFeedback(framework::CToolView* view, graphics::CRenderContext* ctx) override;
  // The point the corners turn about: the rotation centre marker's.
  geometry::PointL Pivot() const;

 private:
  // The rotation-centre drag: from a press on the marker (even over a handle); its end puts
  // the marker there and, with Shift and one symbol, makes it that symbol's own pivot.
  bool BeginCentreDrag(geometry::PointL point);
  void TrackCentreDrag(int16_t phase);
  // Esc during the rotation-centre drag: the marker is back where it was.
  void CancelCentreDrag();
  // The marker on the selection: its centre, moved by the pivot of a single symbol; a centre
  // the user dragged stays while the selection's bounds stay.
  void PlaceRotationCentre();
  void DrawCentre(const geometry::PointL& point);
  // The marker off the screen and not shown.
  void HideCentre();

  // The drag's transformation from the drag state and the grabbed handle; with commitTo it
  // is applied to that view's selection as one undo step. False without a handle drag.
  bool HandleDragTransform(geometry::TransformRecord& transform, document::CViewRecord* commitTo);
  void DrawTurnFeedback(const geometry::AffineMatrix& matrix);
  // Flips the Duplicate option and shows its mode ("Duplicate Mode" while on).
  void ToggleDuplicateOption();
  // A press off the handles and the marker: on the selection it moves it (Shift: copies),
  // elsewhere a rubber band selects (Shift: adds), as the select tool does.
  void BeginPlainDrag(geometry::PointL point);
  void TrackPlainDrag(int16_t phase);
  enum : int16_t { PLAIN_NONE, PLAIN_MOVE, PLAIN_BAND };
  int16_t m_plainDrag = PLAIN_NONE;
  bool m_bandReplaces = true;
  geometry::PointL m_plainStart = {0, 0};
  geometry::BoundsL m_feedbackBox = {0, 0, 0, 0};
  void EraseTurnFeedback();
  // The handles catch the pointer again (a drag turns that off while it runs).
  void ShowHandles();

  // The handle code under the drag's start (0: the drag started elsewhere), and Control then.
  uint16_t m_handle = 0;
  bool m_control = false;
  bool m_centreDrag = false;
  int16_t m_savedReadout = -1;
  geometry::PointL m_dragCentre = {0, 0};
  // The selection's bounds at the press, and the transformation the XOR box shows.
  geometry::BoundsL m_dragBounds = {0, 0, 0, 0};
  geometry::AffineMatrix m_feedbackMatrix = {1, 0, 0, 1, 0, 0};
  bool m_feedbackShown = false;
  uint16_t m_optionsAtDrag = 0;
  // The bounds the marker was placed for.
  geometry::BoundsL m_markerBounds = {0, 0, -1, -1};
};

// The rotation centre marker (mark kind 6), shown while the Rotate/Skew tool shows handles.
CFeedback& RotationCentreMarker();

// The click of a tool while the hit mode decides it: the tool's hit flag (bit 6) becomes bit 0
// of the hit mode; 64 when the flag changed, else 0. The bitmap crop tool's click.
int16_t ToggleHitClickFlag(framework::CToolBase* tool);

// The Edit ribbon's tools with their buttons: Rotate/Skew 1554, Warp 1545, Point Reshape
// 1555, Curve Reshape 1557, then one tool without a button, and an empty end entry.
struct RibbonToolEntry {
  framework::CToolBase* tool;
  uint16_t id;
};
inline constexpr size_t kEditRibbonToolCount = 6;
RibbonToolEntry (&EditRibbonTools())[kEditRibbonToolCount];
// Asked for its own Edit ribbon button, a tool answers whether it is available: true with the
// answer set when the event is that query.
bool AnswersOwnButtonQuery(const framework::CToolBase* tool, uint16_t id, uint16_t code,
                           int16_t& answer);
// The button of a tool in a table ending with an empty entry; 0 for none.
uint16_t RibbonToolButton(const RibbonToolEntry* table, const framework::CToolBase* tool);

}  // namespace tools
