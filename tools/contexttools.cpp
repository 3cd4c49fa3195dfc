/*
 * Offers tools that depend on what is selected and soon pass the view on to another tool. The
 * group takes the first available member in list order, and an entry then switches the view to its
 * target or the default tool, or runs a command or a change of group level. Every Choose first
 * calls ActivateToolInView and then reads View(), giving up the switch when there is none.
 * Availability is worked out from the current selection on each call, whereas the rotate switch
 * may answer from a cached value.
 */
#include "tools/contexttools.h"

#include "app/editoperations.h"
#include "document/bitmapsymbol.h"
#include "document/selection.h"
#include "document/symbol.h"
#include "document/textsymbol.h"
#include "document/viewrecord.h"
#include "geometry/transform.h"

namespace tools {

using framework::CToolBase;
using framework::CToolView;

// Null stands for no view, an empty selection and several selected symbols alike, so callers need
// a single null test.
const document::CSymbol* SingleSelectedSymbol() {
  const CToolView* view = framework::GetActiveToolView();
  if (!view || document::CountSelected(view->selection) != 1) return nullptr;
  return document::GetFirst(view->selection);
}

void CContextEntryTool::Choose(HWND window) {
  framework::ActivateToolInView(this, window);
  CToolView* view = View();
  if (!view) return;
  CToolBase* target = Target() ? Target() : view->DefaultTool();
  // An entry without a target falls back to the default tool. The comparison keeps it from
  // selecting itself again.
  if (target && target != this) view->SetTool(target, 0);
}

// --- The group ---------------------------------------------------------------------------

void CContextToolGroup::SetMembers(std::vector<ContextToolMember> members) {
  m_members.clear();
  for (const ContextToolMember& member : members) {
    // A member numbered 0 ends the list, and null tools are dropped. Members 5, 7 without a tool,
    // 9 and 0 leave two stored, so m_chosen = 1 would mean 9: it indexes the stored list, not the
    // given one.
    if (member.number == 0) break;
    if (member.tool) m_members.push_back(member);
  }
  m_chosen = -1;
}

int16_t CContextToolGroup::IsAvailable() const {
  bool any = false;
  for (const ContextToolMember& member : m_members)
    if (member.tool->IsAvailable()) any = true;
  return any ? 1 : 0;
}

// Choose hands the view to a member, so the group also counts as current while one of its members
// is.
int16_t CContextToolGroup::IsCurrent() const {
  if (framework::IsCurrentTool(this)) return 1;
  for (const ContextToolMember& member : m_members)
    if (member.tool->IsCurrent()) return 1;
  return 0;
}

void CContextToolGroup::Choose(HWND window) {
  framework::ActivateToolInView(this, window);
  CToolView* view = View();
  m_chosen = -1;
  if (!view) return;
  // The order of the members is their priority, as the search stops at the first available one.
  // m_chosen stays -1 if none is.
  for (size_t i = 0; i < m_members.size(); ++i) {
    if (!m_members[i].tool->IsAvailable()) continue;
    m_chosen = int16_t(i);
    CToolBase* member = m_members[i].tool;
    // The choice is recorded, but a member that is already current is not set again.
    if (member->IsCurrent()) return;
    // Entries choose in the view at once, so that the view switches its tool only once.
    if (auto* entry = dynamic_cast<CContextEntryTool*>(member)) {
      entry->Choose(view->Window());
    } else {
      view->SetTool(member, 0);
    }
    return;
  }
  CToolBase* fallback = view->DefaultTool();
  if (fallback && view->SelectedTool() != fallback) view->SetTool(fallback, 0);
}

// --- The entries -------------------------------------------------------------------------

int16_t CEditTextTool::IsCurrent() const {
  // The entry itself gives way to its target, so it counts as current while the target is both the
  // view's selected tool and current.
  const CToolView* view = framework::GetActiveToolView();
  return view && Target() && view->SelectedTool() == Target() && Target()->IsCurrent() ? 1 : 0;
}

int16_t CEditTextTool::IsAvailable() const {
  const document::CSymbol* symbol = SingleSelectedSymbol();
  return symbol && document::GetSymbolTextBlock(symbol) && Target() && Target()->IsAvailable() ? 1
                                                                                               : 0;
}

int16_t CEditBitmapTool::IsAvailable() const {
  const document::CSymbol* symbol = SingleSelectedSymbol();
  // The type must be checked before the cast below, which is valid for bitmap symbols only.
  if (!symbol || symbol->Type() != document::SYMTYPE_BITMAP) return 0;
  return static_cast<const document::CBitmapSymbol*>(symbol)->ImageData() ? 1 : 0;
}

void CEditBitmapTool::Choose(HWND window) {
  framework::ActivateToolInView(this, window);
  // The default tool is restored before the command runs, so the command does not start with this
  // entry as the view's tool. The command runs even without a view.
  if (CToolView* view = View()) view->RestoreDefaultTool();
  if (m_command) m_command->HandleEvent(m_commandId, framework::EVT_EXECUTE, nullptr, nullptr);
}

int16_t CGroupEditTool::IsAvailable() const {
  document::CViewRecord* view = document::GetActiveView();
  if (!view) return 0;
  // Two cases qualify: a selection whose group can be entered, or an empty selection inside a
  // level that can be left. Choose tests them in the same order.
  return app::CanEnterGroupEdit(view->selection) ||
                 (document::CountSelected(view->selection) == 0 && view->LevelIndex() >= 0)
             ? 1
             : 0;
}

void CGroupEditTool::Choose(HWND window) {
  framework::ActivateToolInView(this, window);
  CToolView* view = View();
  if (!view) return;
  if (app::CanEnterGroupEdit(view->selection)) {
    (void)app::EnterGroupEdit(*view);
  } else if (document::CountSelected(view->selection) == 0) {
    (void)app::LeaveSelectionLevel(*view);
  }
  // The default tool takes over whether or not a level was entered or left.
  if (CToolBase* fallback = view->DefaultTool(); fallback && fallback != this)
    view->SetTool(fallback, 0);
}

int16_t CEditWarpTool::IsAvailable() const {
  const document::CSymbol* symbol = SingleSelectedSymbol();
  return symbol && geometry::TransformHasExtras(symbol->GetTransform()) && Target() &&
                 Target()->IsAvailable()
             ? 1
             : 0;
}

int16_t CRotateSwitchTool::RotateSwitchEnabled() const {
  // Once the group is the current tool, the watched tool no longer is, so asking it would give 0.
  // The answer from the last call before that is returned instead: if the watched tool was current
  // then, it stays 1.
  if (m_group && framework::GetCurrentTool() == m_group) return m_cached;
  m_cached = m_watched && m_watched->IsCurrent() ? 1 : 0;
  return m_cached;
}

}  // namespace tools
