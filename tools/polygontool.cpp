/*
 * Draws a regular polygon in one drag and a star in two, holding the shape meanwhile as a creation
 * path in the shared edit record. BeginsMultiStep opens that path, UpdateMultiStep moves its
 * current point, and IsStepFinal decides at the end of a step whether another follows. For a star
 * it does, and ContinueShape then adds a third point, whose distance from the centre gives the
 * inner radius. Feedback and final shape both derive from the same points through Centre and
 * StarRatio, so they agree. EndMultiStep clears the record and puts the hints back.
 */
#include "tools/polygontool.h"

#include <algorithm>

#include "document/polygonshape.h"
#include "framework/mousetracker.h"
#include "framework/statusline.h"
#include "framework/tool.h"
#include "geometry/toolgeometry.h"
#include "graphics/rendercontext.h"
#include "tools/modetable.h"
#include "tools/pathtools.h"
#include "tools/shapetools.h"
#include "tools/toolcursors.h"

namespace tools {

using framework::GetDragState;
using framework::GetToolState;
using framework::Tracking;
using geometry::PointL;

namespace {

// The star's hints: the first step's, and the second step's with the hint shown at once.
constexpr uint16_t kStarFirstHints[3] = {31732, 31733, 31734};
constexpr uint16_t kStarSecondHints[3] = {31735, 31736, 31738};
constexpr uint16_t kStarSecondShown = 31739;

// Sets the hints for later pointer states but leaves currentHintId alone, which is why OnDrag
// writes that one itself.
void SetStepHints(const uint16_t* hints) {
  framework::ToolState& state = GetToolState();
  state.pressedHintId = hints[0];
  state.draggingHintId = hints[1];
  state.idleHintId = hints[2];
}

}  // namespace

PointL PolygonCentreFromSide(PointL p, PointL q, uint16_t sides, int16_t side) {
  // The offset to the centre starts at q, the end of the side it was measured from.
  if (p == q) return p;
  return geometry::RegularPolygonCentre(p, q, sides, side != 0);
}

// The percentage may exceed 100: with p 1000 units from c and r 3000 away it is 300. The clamp
// only keeps the value within the 16 bits that the shape takes.
uint16_t StarRatio(PointL c, PointL p, PointL r) {
  const int32_t percent = geometry::InsetPercentFromPoint(c, p, r);
  return static_cast<uint16_t>(std::clamp<int32_t>(percent, 0, 0xFFFF));
}

// The bits passed to the base class must match m_choice's initial value, To Corner.
// ChoiceOptionBits is static, so it can run before the members exist.
CPolygonTool::CPolygonTool() : CCreationTool(ChoiceOptionBits(POLYGON_TO_CORNER)) {}

uint8_t CPolygonTool::ChoiceOptionBits(uint16_t choice) {
  // Reverse Direction turns a polygon drawn along one side over to the side's other side;
  // the methods from the centre have no direction to turn.
  return static_cast<uint8_t>(OptionBit(CREATION_ANGLE) |
                              (choice == POLYGON_SINGLE_SIDE ? OptionBit(CREATION_SIDE) : 0));
}

bool CPolygonTool::StarOption() {
  return (ShapeOptionsContext().starOptions & 1) != 0;
}

// The star option outranks the method here, but m_choice keeps its value and still decides how
// Centre reads the points.
uint16_t CPolygonTool::ModeId() const {
  if (StarOption()) return MODE_STAR_POLYGON;
  switch (m_choice) {
    case POLYGON_TO_SIDE:
      return MODE_TO_SIDE_POLYGON;
    case POLYGON_SINGLE_SIDE:
      return MODE_SINGLE_SIDE_POLYGON;
    default:
      return MODE_TO_CORNER_POLYGON;
  }
}

void CPolygonTool::Activate(HWND window) {
  ActivateCreationToolInMode(this, window, ModeId());
}

void CPolygonTool::OnDrag(int16_t phase) {
  // IsStepFinal raises this flag. Clearing it on both sides of the base call keeps a flag raised
  // outside this drag event from showing the hint.
  m_showSecondHint = false;
  CCreationTool::OnDrag(phase);
  // The hint of the star's second step shows once the first step's release is handled.
  if (m_showSecondHint) GetToolState().currentHintId = kStarSecondShown;
  m_showSecondHint = false;
}

void CPolygonTool::OnClick() {
  const document::CPathShape* path = Record()->path;
  // Two points in a started path mean that the inner radius is still to be set; any other click
  // takes the ordinary route.
  if (GetDragState().shapeInProgress && View() && m_started && path && path->GetPointCount() == 2) {
    TakeClickAsStep();
    return;
  }
  CCreationTool::OnClick();
}

void CPolygonTool::ShowMode() {
  // The cursor follows the method and the star option at once, as the hints do.
  if (graphics::CursorHolder* entry = ShapeModeCursor(ModeId())) SetCursorEntry(entry);
  // The cursor entry has been set by now even for a tool that is not current; hints and mode text
  // wait until it is current and no shape is being drawn.
  if (!IsCurrent() || GetDragState().shapeInProgress) return;
  ApplyModeHints(ModeId());
  framework::SetModeText(&framework::GetStatusLine(), ModeId());
}

void CPolygonTool::TakeCommandChoice(uint16_t command) {
  if (command == POLYGON_TO_CORNER || command == POLYGON_TO_SIDE || command == POLYGON_SINGLE_SIDE)
    SetChoice(command);
}

void CPolygonTool::SetChoice(uint16_t choice) {
  // The range test relies on the three choices being consecutive numbers.
  if (choice < POLYGON_TO_CORNER || choice > POLYGON_SINGLE_SIDE || choice == m_choice) return;
  m_choice = choice;
  if (IsCurrent())
    SetToolOptionBits(this, ChoiceOptionBits(choice));
  else
    SetOptionBits(ChoiceOptionBits(choice));
  ShowMode();
}

void CPolygonTool::OnModifierChanged(int16_t key) {
  const bool shift = key != 0;
  // Each press switches the method and the release leaves it switched. m_choice is set directly
  // because SetChoice's ShowMode skips the hints during a shape; the option bits need no update,
  // being equal for both methods.
  if (shift && HasInputFlag(framework::INPUT_DRAGGING) && !StarOption() &&
      m_choice != POLYGON_SINGLE_SIDE) {
    m_choice = m_choice == POLYGON_TO_CORNER ? POLYGON_TO_SIDE : POLYGON_TO_CORNER;
    SwitchModeHints(ModeId());
    if (graphics::CursorHolder* entry = ShapeModeCursor(ModeId())) SetCursorEntry(entry);
  }
  CCreationTool::OnModifierChanged(key);
}

uint16_t CPolygonTool::Sides() {
  // A stored value of 2 counts as 3, and 250 as 100.
  return std::clamp<uint16_t>(ShapeOptionsContext().polygonSides, 3, 100);
}

void CPolygonTool::SetSides(uint16_t sides) {
  framework::SetPolygonSides(sides);
}

int16_t CPolygonTool::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                  framework::CEventRouter* sender) {
  const int16_t result = CreationToolHandleEvent(this, id, code, control, sender);
  // The star option changes the mode of the current tool.
  if (id == CMD_STAR && code == framework::EVT_EXECUTE) ShowMode();
  return result;
}

PointL CPolygonTool::Centre() const {
  const document::CPathShape* path = Record()->path;
  if (!path || path->GetPointCount() < 2) return GetDragState().origin;
  const PointL p0 = path->GetPoint(0), p1 = path->GetPoint(1);
  if (m_choice == POLYGON_SINGLE_SIDE) {
    return PolygonCentreFromSide(p0, p1, Sides(), CreationOptionOn(CREATION_SIDE) ? 1 : 0);
  }
  return p0;
}

int16_t CPolygonTool::BeginsMultiStep() {
  if (!StartCreationPath(*Record(), GetDragState().origin, NODEKIND_LINE)) return 0;
  m_started = true;
  return 1;
}

int16_t CPolygonTool::ContinueShape(int16_t& keepOrigin) {
  ShapeEditRecord& record = *Record();
  document::CPathShape* path = record.path;
  // Only a star's third point continues the shape: the tool extends no open path.
  if (!m_started || !path || path->GetPointCount() != 2) return 0;
  // Shift may have changed since IsStepFinal recorded it, in which case the constraint from the
  // first step no longer applies.
  if ((Tracking().shiftDown ? 1 : 0) != m_shiftAtStep) {
    GetDragState().constraintMode = ComputeConstraintMode(0, 1);
  }
  // This must precede the new node: with a third point in the path, DrawDragFeedback draws a star
  // instead of a polygon.
  DrawCreationFeedback(0);
  if (!AddCreationNode(record, NODEKIND_LINE, true)) return 0;
  keepOrigin = 0;
  return 1;
}

void CPolygonTool::UpdateMultiStep() {
  ShapeEditRecord& record = *Record();
  document::CPathShape* path = record.path;
  if (!path) return;
  if (record.currentIndex >= 0 && record.currentIndex < path->GetPointCount()) {
    path->SetPoint(record.currentIndex, GetDragState().current);
  }
}

void CPolygonTool::DrawDragFeedback(int16_t) {
  m_drawnChoice = m_choice;
  const document::CPathShape* path = Record()->path;
  if (!path || path->GetPointCount() < 2) return;
  const PointL p0 = path->GetPoint(0), p1 = path->GetPoint(1);
  GetDragState().bounds = {p0.x, p0.y, p1.x, p1.y};
  framework::CToolView* view = View();
  graphics::CRenderContext* ctx = view ? view->context : nullptr;
  if (!ctx) return;
  const PointL centre = Centre();
  if (path->GetPointCount() <= 2) {
    ctx->DrawRegularPolygon(centre, p1, Sides(), m_choice == POLYGON_TO_SIDE ? 1 : 0);
    return;
  }
  const uint32_t outer = geometry::PointDistance(centre, p1);
  // The product needs 64 bits: an outer radius of 100000 at 50000 percent gives 5000000000 before
  // the division. The result is then capped at kMaxCoord before it is narrowed to 32 bits.
  const uint64_t inner = uint64_t{outer} * StarRatio(centre, p1, path->GetPoint(2)) / 100;
  ctx->DrawStar(centre, p1, Sides(),
                static_cast<int32_t>(std::min<uint64_t>(inner, uint64_t{geometry::kMaxCoord})));
}

int16_t CPolygonTool::IsStepFinal() {
  const document::CPathShape* path = Record()->path;
  const bool firstOfStar = StarOption() && path && path->GetPointCount() == 2;
  framework::ToolState& state = GetToolState();
  // The pressed hint's id tells which step the hints belong to. The end of a star's first step
  // moves them on, and the end of its second moves them back.
  if (state.pressedHintId == kStarFirstHints[0] && firstOfStar) {
    SetStepHints(kStarSecondHints);
    m_showSecondHint = true;
  } else if (state.pressedHintId == kStarSecondHints[0]) {
    SetStepHints(kStarFirstHints);
  }
  m_shiftAtStep = Tracking().shiftDown ? 1 : 0;
  return firstOfStar ? 0 : 1;
}

document::CShape* CPolygonTool::BuildMultiStepShape(geometry::TransformRecord&) {
  const document::CPathShape* path = Record()->path;
  if (!path || path->GetPointCount() < 2) return nullptr;
  const PointL centre = Centre();
  const PointL vertex = path->GetPoint(1);
  // A ratio of 0 stands for a plain polygon, whose path has just two points.
  uint16_t ratio = 0;
  if (path->GetPointCount() >= 3) {
    ratio = StarRatio(centre, vertex, path->GetPoint(2));
    GetDragState().constraintMode = ComputeConstraintMode(0, m_shiftAtStep);
  }
  // A drag without length gives no shape. Single Side is covered too, since PolygonCentreFromSide
  // returns p for coincident points.
  if (centre == vertex) return nullptr;
  return foundation::TryNewShared<document::CPolygonShape>(centre, vertex, ratio, Sides(),
                                                           m_choice == POLYGON_TO_SIDE ? 1 : 0);
}

void CPolygonTool::EndMultiStep() {
  // Without a path begun by BeginsMultiStep the record is left as it is.
  if (m_started) ResetShapeEditRecord(*Record());
  m_started = false;
  // A star abandoned after its first step starts again with the first step's hints.
  if (GetToolState().pressedHintId == kStarSecondHints[0]) SetStepHints(kStarFirstHints);
}

}  // namespace tools
