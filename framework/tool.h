// The tools as the frame and the views see them. Exactly one tool is the program's current
// tool (or none); commands that no map claims go to its command part, and the views switch it.
// A tool is an input target of its view's mouse tracker and an event target of the commands
// routed to it; it is attached to one view, activated when the view's tracker makes it its
// target and released when another tool takes over.
#pragma once

#include <cstdint>

#include "document/viewrecord.h"
#include "framework/eventtarget.h"
#include "framework/inputtarget.h"
#include "framework/mousetracker.h"
#include "framework/trackposition.h"
#include "geometry/bounds.h"
#include "graphics/marklist.h"

namespace nativefile {
class CProfileDocument;
}

namespace document {
class CSymbol;
class CSelection;
}  // namespace document

namespace framework {

class CToolBase;
class CToolView;

// The tool flags.
enum : uint8_t {
  // The view remembers the tool as the sticky tool when it switches away from it.
  TOOL_STICKY = 0x01,
  // Set by the constructor; nothing reads it.
  TOOL_CONSTRUCTED = 0x02,
  // A ribbon tool's click takes the frontmost symbol under the point (the hit mode was on).
  TOOL_HIT_CLICK = 0x40,
};

// The group that owns a tool (a toolbox or ribbon group): told whenever the tool activates.
class CToolOwner {
 public:
  virtual void OnToolActivated(CToolBase* tool) = 0;

 protected:
  ~CToolOwner() = default;
};

class CToolBase : public CInputTarget, public CEventTarget {
 public:
  explicit CToolBase(CToolOwner* owner = nullptr, CInputTarget* secondaryTarget = nullptr);
  // A tool that goes leaves no view, no view holder and no current or sticky tool pointing
  // at it.
  ~CToolBase() override;

  // The part that receives the commands routed to the tool.
  CEventTarget& EventPart() { return *this; }

  // Input operations.
  // The click selection of the view; a Ctrl click that leaves the selection empty returns the
  // view to its default tool.
  void OnClick() override;
  // The second click: the view's double-click command when the tool that it chooses through
  // agrees to take over; otherwise an empty selection returns the view to its default tool.
  void OnDoubleClick() override;
  // The global mark list is shown as the tool is enabled; an enabled tool with a selection
  // that no walk holds rebuilds the selection state.
  void OnEnableChanged() override;
  // The hint follows the drag's phase, and a moving drag scrolls the view toward the point.
  void OnDrag(int16_t phase) override;
  // The move of the other button's drag moves this drag too.
  void OnSecondDrag(int16_t phase) override;
  // The cursor lookup: the tracked point goes to the drag state, the hint line hears the
  // hint and help ids, and an enabled tool in a view tries the guides, the saved point
  // marks and the global mark list for the cursor they ask for.
  HCURSOR GetCursor() override;
  // The arrow keys nudge the pointer by one step of the ruler grid while snapping to it.
  int16_t OnKey(HWND window, uint16_t message, uint16_t virtualKey, uint16_t repeat,
                uint16_t keyFlags) override;
  // The global mark list, for the tool's own view while the tool is enabled.
  void PaintFeedback(CToolView* view, graphics::CRenderContext* ctx) override;
  void Release() override;
  void Activate(HWND window) override;

  // Tool operations.
  // Adds one selected symbol to the summary of the selection state.
  virtual void AccumulateSymbolState(const document::CSymbol* symbol);
  // Rebuilds the selection state from the tool's selection and tells SelectionContext.
  virtual void UpdateEditState();
  // True when the tool is the current tool.
  virtual int16_t IsCurrent() const;
  // True when the tool can be used: by default, when a view is active.
  virtual int16_t IsAvailable() const;
  // Whether the tool agrees to take over from another (a partner's click hands the view
  // over to it then); none does by default.
  virtual int16_t AgreesToTakeOver() const { return 0; }
  // A tool that several buttons make current, each with a choice of its own (the polygon
  // variants, 3-Point Arc or Circle, the dimension kinds), takes the choice of the button's
  // command; a tool of one button has none to take.
  virtual void TakeCommandChoice(uint16_t command) { (void)command; }
  // The tool's view goes into the view holder and the view's attached tool is the tool.
  virtual void Attach();
  // Feedback suspension around a change of the document (nested: only the outermost pair
  // acts). erase 1 removes the marks at once, 0 repaints their area later.
  virtual void SuspendFeedback(int16_t erase);
  // The view's attached tool is cleared.
  virtual void Detach();
  virtual void ResumeFeedback(int16_t argument);

  uint8_t ToolFlags() const { return m_toolFlags; }
  void SetToolFlag(uint8_t flag, bool on) {
    m_toolFlags = static_cast<uint8_t>(on ? m_toolFlags | flag : m_toolFlags & ~flag);
  }
  CToolOwner* Owner() const { return m_owner; }
  CInputTarget* SecondaryTarget() const { return m_secondaryTarget; }
  // The target of the other button from the tool's next activation on (null: the tracker's
  // default).
  void SetSecondaryTarget(CInputTarget* target) { m_secondaryTarget = target; }
  // The view the tool works in and that view's selection, set on activation.
  CToolView* View() const { return m_view; }
  document::CSelection* Selection() const { return m_selection; }
  // The holder Attach writes: the tool's own, or one shared with other tools.
  CToolView** ViewHolderRef() const { return m_viewHolderRef; }
  CToolView** OwnViewHolder() { return &m_ownViewHolder; }

  // The view is going: the tool forgets it.
  void ForgetView(const CToolView* view);

 protected:
  friend void ActivateToolInView(CToolBase* tool, HWND window);
  friend void ShareViewHolder(CToolBase* source, CToolBase* tool);
  CToolView* m_view = nullptr;
  document::CSelection* m_selection = nullptr;

 private:
  uint8_t m_toolFlags;
  CToolView* m_ownViewHolder = nullptr;
  CToolView** m_viewHolderRef;
  CToolOwner* m_owner;
  CInputTarget* m_secondaryTarget;
  // The marks record of the outermost feedback suspension, and whether the tool was
  // enabled before it.
  document::CSelection* m_suspendedMarks = nullptr;
  bool m_enabledBeforeSuspend = false;
};

// The activation of CToolBase: binds the tool to the active view, makes it the current tool
// and publishes its selection.
void ActivateToolInView(CToolBase* tool, HWND window);
// The release of CToolBase: the hints of the drag go, and a tool that input no longer reaches
// takes its selection out of SelectionContext.
void ReleaseToolBase(CToolBase* tool);
// The tool's view holder becomes the source's (or its own for a null source), so that the
// view switches between them without detaching.
void ShareViewHolder(CToolBase* source, CToolBase* tool);
int16_t IsToolAvailable(const CToolBase* tool);

// The current tool, null while there is none; a release does not clear it.
CToolBase* GetCurrentTool();
void SetCurrentTool(CToolBase* tool);
// True when tool is the current tool (false for null).
int16_t IsCurrentTool(const CToolBase* tool);

// What describes the current tool, program-wide.
struct ToolState {
  // The last sticky tool a view switched away from.
  CToolBase* stickyTool = nullptr;
  // CARVETH string ids of the hints: the one the hint line shows, the one while the tool waits
  // for the first press, when a drag begins, while it moves and after it ended.
  uint16_t currentHintId = 0;
  uint16_t initialHintId = 0;
  uint16_t pressedHintId = 0;
  uint16_t draggingHintId = 0;
  uint16_t idleHintId = 0;
  // The help context of the mode.
  uint16_t toolHelpId = 0;
  // Whether tools recognise double clicks (LoadToolSettings).
  int16_t doubleClickTools = 1;
  int16_t feedbackSuspendCount = 0;
  int16_t ribbonToolReleased = 0;
  // The hint line's two callbacks (null until it sets them): the hint to show and the help
  // context to make current.
  void (*showHint)(uint16_t hintId) = nullptr;
  void (*setHelpContext)(uint16_t helpId) = nullptr;
};
ToolState& GetToolState();
// Reads the settings the tools start with: double clicks are recognised unless section 104,
// key 1011 of the profile holds a value other than 0; the polygon tool's number of sides (key
// 1054, brought into 3..100) and its star switch (key 1055) as last kept, each left as it is
// when the profile lacks it. The program's profile, or the one given; start-up and every change
// of the preferences read them through it.
void LoadToolSettings();
void LoadToolSettings(nativefile::CProfileDocument& profile);
// The polygon tool's number of sides, brought into 3..100, and its star switch: a change is
// kept in the profile at once and the shape options' listeners hear of it.
inline constexpr uint16_t kFewestPolygonSides = 3;
inline constexpr uint16_t kMostPolygonSides = 100;
void SetPolygonSides(uint16_t sides);
void ToggleStarOption();
// Writes the number of sides and the star switch into the program's profile.
void KeepPolygonOptions();

// The drag state, one for the program since only one drag runs at a time. Points are
// document coordinates.
struct DragState {
  // The last tracked position after snapping, moved onto what the cursor lookup hit.
  geometry::PointL tracked = {0, 0};
  // The tracker's unsnapped point at the last accepted step.
  geometry::PointL raw = {0, 0};
  // Where the drag began (or the end of the path it continues), and where it is now.
  geometry::PointL origin = {0, 0};
  geometry::PointL current = {0, 0};
  // origin in left and top, current in right and bottom: not normalised.
  geometry::BoundsL bounds = geometry::kEmptyBounds;
  // From the pointer to the grabbed object, for drags of an existing object.
  geometry::PointL grip = {0, 0};
  // A shape of several drags or clicks is being built, and later ones continue it.
  int16_t shapeInProgress = 0;
  // The creation tool's constraint for the modifiers held; non-zero keeps drags on steps of
  // 15 degrees.
  int16_t constraintMode = 0;
  // The creation tool activated last.
  CToolBase* lastCreationTool = nullptr;
};
DragState& GetDragState();

// What the cursor lookup hit: flags, the guide under the cursor (-1: none) and the mark under
// it (-1: none), and whether a saved point mark caught the point.
struct GuideHitState {
  uint16_t flags = 0;
  int16_t guideIndex = -1;
  int16_t markIndex = -1;
  int16_t snapPointHit = 0;
};
GuideHitState& GetGuideHitState();
void ResetGuideHit();
// Tries the point against the view's saved point marks and the snap points of its selection,
// within half a glyph unit, and moves it onto the mark it hits; nonzero on a hit.
int16_t HandleHitPoint(CToolView* view, geometry::PointL& point);

// A press on the guide under the cursor (the cursor lookup's guide index), at the window's
// point, handed to the guide press of the calls up (framework/upcalls.h): true when it took it
// (the guide is dragged), and the view's tool does not see the press.
bool HandleGuidePress(HWND window, uint16_t flags, int16_t x, int16_t y);

// The marks the current tool shows (handles, points).
graphics::CMarkList& GlobalMarkList();
// The shown bit of the global mark list that follows the tool's enabled state.
inline constexpr uint16_t MARKLIST_TOOL_SHOWN = 0x0002;

// The view flags.
enum : uint16_t {
  VIEW_SCROLL_WHILE_DRAGGING = 0x0001,
  VIEW_RULERS_SHOWN = 0x0008,
};

// The drawing view as the tools see it: its window, its mouse tracker, the tool it selected
// and the tool attached to it, its crosshair and rulers and the part of the document it shows.
// SetTool is the one operation through which a view changes its tool.
class CToolView : public document::CViewRecord {
 public:
  CToolView();
  ~CToolView() override;

  // Makes the tool the view's tool (see the source for the steps): 0 when the tool is null or
  // selected already, else 1. rememberSticky keeps a sticky tool the view leaves.
  virtual int16_t SetTool(CToolBase* tool, int16_t rememberSticky);
  // Back to the default tool when another tool is selected.
  void RestoreDefaultTool() override;
  // The view's double-click command, run by the tools' default double click. Nothing here.
  virtual void RunDoubleClickCommand() {}
  // Whether the double-click command would take over now. Here: whenever the default tool
  // can be used.
  virtual int16_t DoubleClickCommandAgrees() const;
  // The click selection at a document point (extend: Ctrl held). Nothing here.
  virtual void SelectAtPoint(geometry::PointL point, int16_t extend) { (void)point, (void)extend; }
  // The view's Select All with the Shift state. Nothing here.
  virtual void SelectAll(int16_t shift) { (void)shift; }
  // Brings the focus frame in line with the view's focus symbol. Nothing here.
  virtual void RefreshFocusFrame() {}
  // The tool is going: nothing of the view keeps it.
  void ForgetTool(CToolBase* tool);
  // The guides the view shows, which the cursor lookup hits (null: none shown).
  virtual graphics::CMarkList* ShownGuides() { return nullptr; }
  // The ruler origin of the view's current page, which every published coordinate is
  // relative to; (0, 0) without a page.
  virtual geometry::PointL PageOrigin() const { return m_pageOrigin; }
  void SetPageOrigin(geometry::PointL origin) { m_pageOrigin = origin; }

  HWND Window() const { return m_window; }
  void SetWindow(HWND window) { m_window = window; }
  CMouseTracker& Tracker() { return m_tracker; }
  CToolBase* SelectedTool() const { return m_selectedTool; }
  CToolBase* AttachedTool() const { return m_attachedTool; }
  void SetAttachedTool(CToolBase* tool) { m_attachedTool = tool; }
  // The tool RestoreDefaultTool brings back.
  CToolBase* DefaultTool() const { return m_defaultTool; }
  void SetDefaultTool(CToolBase* tool) { m_defaultTool = tool; }

  Crosshair& ViewCrosshair() { return m_crosshair; }
  // The view flags (VIEW_): a view that keeps its own flags word answers with it.
  virtual uint16_t ViewFlags() const { return m_viewFlags; }
  void SetViewFlags(uint16_t flags) { m_viewFlags = flags; }
  HWND HorizontalRuler() const { return m_horizontalRuler; }
  HWND VerticalRuler() const { return m_verticalRuler; }
  void SetRulers(HWND horizontal, HWND vertical) {
    m_horizontalRuler = horizontal;
    m_verticalRuler = vertical;
  }
  // The part of the document the window shows, in document coordinates: a view that scrolls
  // and zooms answers with what it shows now.
  virtual geometry::BoundsL VisibleRect() const { return m_visibleRect; }
  void SetVisibleRect(const geometry::BoundsL& rect) { m_visibleRect = rect; }

 private:
  HWND m_window = 0;
  CMouseTracker m_tracker;
  CToolBase* m_selectedTool = nullptr;
  CToolBase* m_attachedTool = nullptr;
  CToolBase* m_defaultTool = nullptr;
  Crosshair m_crosshair;
  uint16_t m_viewFlags = 0;
  HWND m_horizontalRuler = 0;
  HWND m_verticalRuler = 0;
  geometry::BoundsL m_visibleRect = {0, 0, 0, 0};
  geometry::PointL m_pageOrigin = {0, 0};
};

// The active view (document::GetActiveView) as a tool view; null while no view is active or
// the active one is no tool view.
CToolView* GetActiveToolView();
// Whether the view is alive: a tool keeps the last view it worked in after it left it.
bool IsLiveToolView(const CToolView* view);

}  // namespace framework
