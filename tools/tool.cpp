/*
 * Runs the life of an interactive tool. Selecting it makes it a listener on the readout context
 * and on the further contexts, releasing it takes it off again, and m_listening keeps the two in
 * balance. In between, a hover publishes the tracked point relative to the page, and a click
 * either switches the view to a partner tool or changes the selection. The partner tools and the
 * list of further contexts are kept once for the run, so the tools share them.
 */
#include "tools/tool.h"

#include "app/editcommands.h"
#include "app/editoperations.h"
#include "document/selection.h"
#include "document/viewrecord.h"
#include "framework/toolcontexts.h"
#include "framework/toolstate.h"
#include "framework/trackposition.h"
#include "tools/runstate.h"

namespace tools {

using framework::CToolBase;
using framework::INPUT_ENABLED;

namespace {

// What this file keeps for the run, in the program's state.
struct ToolKept : framework::CStatePart {
  // Null until SetViewPartnerTools runs. SwitchTo answers false for a null entry, and the
  // Ctrl-click then goes on as a selecting click.
  CToolBase* partnerTools[2] = {nullptr, nullptr};
  // The list must have as many entries as kFurtherToolContextCount: a missing one would be null,
  // and the loops that add and remove listeners use the entries without a test.
  foundation::CStateContext* const furtherContexts[kFurtherToolContextCount] = {
      &foundation::CurrentLineContext(),
      &foundation::CurrentLineEndsHolder(),
      &foundation::CurrentFillContext(),
  };
};

ToolKept& Kept() {
  return RunState<ToolKept>(RunPart::kTool);
}

}  // namespace

foundation::CStateContext* const* FurtherToolContexts() {
  return Kept().furtherContexts;
}

int16_t CTool::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                           framework::CEventRouter* sender) {
  // Undo and Redo act through the edit commands whatever the tool; the rest it would not do.
  if (id == app::EDIT_UNDO || id == app::EDIT_REDO) return app::ExecuteEditCommand(this, id, code);
  // The division picks the group: ids 512 to 767 all give 2. Undo and Redo have to be tested
  // before this line, or they would be answered with 0 like the rest.
  if (id / 256 == app::EditCommandGroup) return 0;
  return CToolBase::HandleEvent(id, code, control, sender);
}

CTool::CTool(framework::CToolOwner* owner, framework::CInputTarget* secondaryTarget)
    : CToolBase(owner, secondaryTarget) {}

// Only the listeners are taken off here; the release of the tool base, which ReleaseTool also
// does, is not run.
CTool::~CTool() {
  // A tool that goes while selected leaves no listener behind on the contexts.
  if (!m_listening) return;
  for (int i = 0; i < kFurtherToolContextCount; ++i) FurtherToolContexts()[i]->RemoveListener(this);
  framework::ReadoutContext().RemoveListener(this);
}

void CTool::OnChange(foundation::CStateContext* context) {
  OnToolContextChanged(context);
}

// An override that does not call this method also gives up taking over the readout kind.
void CTool::OnToolContextChanged(foundation::CStateContext* context) {
  if (context != &framework::ReadoutContext()) return;
  const int16_t kind = framework::ReadoutContext().kind;
  // An incompatible kind leaves the tool's own in place, and the next hover publishes that one
  // again.
  if (framework::ToolKindMatches(m_readoutKind, kind)) m_readoutKind = kind;
}

void CTool::OnClick() {
  SelectByClick(this);
}

void CTool::OnHover() {
  ReportHoverPosition(this);
}

void CTool::Release() {
  ReleaseTool(this);
}

void CTool::Activate(HWND window) {
  SelectTool(this, window);
}

void CTool::UpdateEditState() {
  const document::CSelection* selection = Selection();
  // During a walk or an enumeration the edit state stays as it was; a tool without a selection
  // still reaches the base.
  if (selection && (selection->walking || selection->enumerating)) return;
  CToolBase::UpdateEditState();
}

void SelectTool(CTool* tool, HWND window) {
  framework::ActivateToolInView(tool, window);
  framework::CReadoutContext& readout = framework::ReadoutContext();
  // Selecting the tool again without a release in between does not add the listener twice.
  if (!tool->m_listening) {
    readout.AddListener(tool);
    for (int i = 0; i < kFurtherToolContextCount; ++i) FurtherToolContexts()[i]->AddListener(tool);
    tool->m_listening = true;
  }
  // Everyone else who follows the readout hears that the tool changed; the tool does not.
  foundation::CStateContext::BatchToken token = readout.BeginBatch();
  readout.NotifyChange(tool);
  readout.EndBatch(token, tool);
}

// For a tool that is not listening only the base release runs. Clearing m_listening also keeps the
// destructor from removing the listener a second time.
void ReleaseTool(CTool* tool) {
  if (tool->m_listening) {
    for (int i = 0; i < kFurtherToolContextCount; ++i) {
      FurtherToolContexts()[i]->RemoveListener(tool);
    }
    framework::ReadoutContext().RemoveListener(tool);
    tool->m_listening = false;
  }
  framework::ReleaseToolBase(tool);
}

void ReleaseRibbonTool(CTool* tool) {
  framework::GetToolState().ribbonToolReleased = 1;
  graphics::CMarkList& marks = framework::GlobalMarkList();
  marks.SetFlags(static_cast<uint16_t>(marks.Flags() & ~framework::MARKLIST_TOOL_SHOWN));
  ReleaseTool(tool);
}

namespace {

// False means that the view kept its tool, whether the tool was missing, current already,
// unavailable or refused by SetTool. SelectByClick relies on this to go on with the selection.
bool SwitchTo(framework::CToolView* view, CToolBase* tool, int16_t rememberSticky) {
  if (!view || !tool || view->SelectedTool() == tool || !framework::IsToolAvailable(tool)) {
    return false;
  }
  return view->SetTool(tool, rememberSticky) != 0;
}

}  // namespace

void SetViewPartnerTools(CToolBase* partner, CToolBase* second) {
  Kept().partnerTools[0] = partner;
  Kept().partnerTools[1] = second;
}

CToolBase* ViewPartnerTool() {
  return Kept().partnerTools[0];
}

CToolBase* ViewSecondPartnerTool() {
  return Kept().partnerTools[1];
}

bool SwitchToPartnerTool(framework::CToolView* view, int16_t rememberSticky) {
  return SwitchTo(view, Kept().partnerTools[0], rememberSticky);
}

bool SwitchToSecondPartnerTool(framework::CToolView* view, int16_t rememberSticky) {
  return SwitchTo(view, Kept().partnerTools[1], rememberSticky);
}

void SelectByClick(CTool* tool) {
  framework::CToolView* view = tool->View();
  document::CSelection* selection = tool->Selection();
  if (!view || !selection) return;
  tool->UpdateEditState();
  const geometry::PointL p = framework::GetDragState().tracked;
  const geometry::BoundsL& b = selection->selBounds;
  // Points on the edges count as inside: with left 0 and right 100, x = 100 still does. With
  // nothing selected the bounds are not consulted, so a Ctrl-click never reaches the partner
  // tools.
  const bool inside = document::CountSelected(*selection) > 0 && p.x >= b.left && p.x <= b.right &&
                      p.y >= b.top && p.y <= b.bottom;
  const bool ctrl = framework::Tracking().ctrlDown != 0;
  if (inside && ctrl) {
    // A view without that partner goes on with the click selection.
    if (framework::Tracking().shiftDown ? SwitchToSecondPartnerTool(view, 1)
                                        : SwitchToPartnerTool(view, 1)) {
      return;
    }
  }
  // The hit mode needs the view's context; without one the view's own click selection is used.
  if (framework::ClickHitMode() && view->context) {
    document::SymbolList* list = nullptr;
    const document::CSymbol* hit = app::HitSelectableSymbol(*view, *view->context, p, &list);
    if (!hit || !selection->IsSelected(hit)) {
      document::CSelection* held = view->SuspendSelectionMarks();
      // A hit that came without its list is handled like empty space, so the selection is emptied.
      if (hit && list) {
        app::SelectOnlySymbol(*view, *list, hit);
      } else {
        app::DeselectAllSymbols(*selection);
        selection->Commit();
      }
      view->ResumeSelectionMarks(held);
    }
    // Listeners hear this even when the symbol was selected already and nothing changed.
    foundation::SelectionStateContext().NotifyChange(nullptr);
  } else {
    view->SelectAtPoint(p, ctrl ? 1 : 0);
  }
  // The click may have switched the view's tool.
  if (tool->View() != view) return;
  tool->UpdateEditState();
  // The count is taken after the click. With one symbol selected and no partner to switch to, a
  // Ctrl-click that takes it out brings the count from 1 to 0, and the default tool returns.
  if (ctrl && document::CountSelected(*selection) == 0) view->RestoreDefaultTool();
}

void ReportHoverPosition(CTool* tool) {
  // Whether the readout stays the selection's is marked first, so that the status line knows
  // it when the position comes.
  framework::CReadoutContext& second = framework::SecondReadoutContext();
  // Only bit 0 changes: flags of 6 become 7 for option 0 and stay 6 for another option.
  const uint16_t flags =
      static_cast<uint16_t>(tool->ReadoutOption() == 0 ? second.flags | 1 : second.flags & ~1u);
  if (flags != second.flags) {
    second.flags = flags;
    second.NotifyChange(nullptr);
  }
  framework::CToolView* view = tool->View();
  // A tracked point of (500, 300) with the origin at (200, 100) is reported as (300, 200). Without
  // a view the point goes out unshifted.
  const geometry::PointL origin = view ? view->PageOrigin() : geometry::PointL{0, 0};
  const geometry::PointL tracked = framework::GetDragState().tracked;
  framework::PublishTrackPosition({tracked.x - origin.x, tracked.y - origin.y}, {0, 0, 0, 0}, view);
  framework::CReadoutContext& readout = framework::ReadoutContext();
  // Further moves with the same kind do not notify the listeners again.
  if (readout.kind != tool->ReadoutKind()) {
    readout.kind = tool->ReadoutKind();
    readout.NotifyChange(tool);
  }
}

}  // namespace tools
