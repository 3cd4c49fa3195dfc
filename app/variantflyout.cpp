#include "app/variantflyout.h"

#include "app/mainframe.h"
#include "app/runstate.h"
#include "dialogs/dialogcommands.h"
#include "document/viewrecord.h"
#include "framework/tool.h"

namespace app {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;

namespace {

// The anchor of a flyout: the right edge of the button, its top.
constexpr uint16_t kFlyoutAnchor = 0x31;

}  // namespace

namespace {

// What this file keeps for the run, in the program's state.
struct VariantFlyoutKept : framework::CStatePart {
  framework::EventMapEntry sharedFlyoutMap[2];
};

VariantFlyoutKept& Kept() {
  return RunState<VariantFlyoutKept>(RunPart::kVariantFlyout);
}

}  // namespace

const framework::EventMapEntry* SharedFlyoutMap() {
  framework::InitEventMapEnd(&Kept().sharedFlyoutMap[0]);
  // Bound each time: the end command is a global object of the program's run.
  framework::InitEventMapEnd(&Kept().sharedFlyoutMap[1])->target = dialogs::GetEndDialogCommand();
  return &Kept().sharedFlyoutMap[1];
}

CVariantFlyout::CVariantFlyout(uint16_t templateId)
    : dialogs::CQmModalDialog(templateId, SharedFlyoutMap(), kFlyoutAnchor, 0) {}

int16_t CVariantFlyout::OnDialogEnded(int16_t result) {
  m_chosen = result;
  return 1;
}

int16_t CVariantFlyout::Choose(CWnd* at) {
  m_chosen = 0;
  // The map's default is bound now, when the end command exists.
  (void)SharedFlyoutMap();
  if (!dialogs::CQmModalDialog::HandleEvent(GetTemplateId(), EVT_EXECUTE, at, nullptr)) return 0;
  // Closing the flyout (Cancel, Escape) is no variant.
  return m_chosen == IDCANCEL ? 0 : m_chosen;
}

CToolFamily::CToolFamily(uint16_t familyId, uint16_t templateId, uint16_t optionId,
                         uint16_t optionTool)
    : m_family(familyId),
      m_option(optionId),
      m_optionTool(optionTool),
      m_flyout(templateId),
      m_group(dialogs::ToolGroupTable(int16_t(familyId - 1024 + 1)), nullptr,
              dialogs::ToolGroupTable(int16_t(familyId - 1024 + 1))
                  ? dialogs::ToolGroupTable(int16_t(familyId - 1024 + 1))[0].command
                  : uint16_t(0)) {}

int16_t CToolFamily::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                 framework::CEventRouter*) {
  if (id != m_family) return 0;
  if (code == EVT_QUERY) return document::GetActiveView() ? 1 : 0;
  if (code != EVT_EXECUTE || !document::GetActiveView()) return 0;
  const int16_t variant = m_flyout.Choose(control);
  CMainFrame* frame = GetMainFrame();
  if (variant <= 0 || !frame || !frame->m_hWnd) return 0;
  const int16_t entry = m_group.FindToolGroupEntry(uint16_t(variant));
  if (entry >= 0) {
    framework::CToolView* view = framework::GetActiveToolView();
    const framework::CToolBase* tool =
        dialogs::ToolGroupTable(int16_t(m_family - 1024 + 1))[entry].tool;
    if (uint16_t(variant) != m_group.CurrentCommand() && !framework::IsToolAvailable(tool))
      return m_group.OnToolGroupRibbonEvent(uint16_t(variant), view);
    (void)m_group.SelectToolGroupEntry(uint16_t(variant), view);
  }
  if (m_option && variant == m_option) {
    // The option is switched by the current tool: the family's first variant becomes it.
    if (!frame->DispatchControlEvent(m_optionTool, framework::EVT_QUERY_CHECKED, frame->m_hWnd))
      frame->DispatchControlEvent(m_optionTool, EVT_EXECUTE, frame->m_hWnd);
    return frame->DispatchControlEvent(uint16_t(variant), EVT_EXECUTE, frame->m_hWnd);
  }
  // A variant's command ends its tool when it is current already: a variant that the group has
  // just made current, or that was, stays so.
  if (frame->DispatchControlEvent(uint16_t(variant), framework::EVT_QUERY_CHECKED, frame->m_hWnd))
    return 1;
  return frame->DispatchControlEvent(uint16_t(variant), EVT_EXECUTE, frame->m_hWnd);
}

}  // namespace app
