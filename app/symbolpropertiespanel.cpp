/*
 * Runs a ribbon panel that shows and edits one chosen property over the selection. The button
 * rebuilds the name list and drops the popup; a popup item then sets m_chosen as an index into
 * that same list, and Refresh brings the field and the button up to date. When the field loses the
 * focus, its text goes through ApplyValue to SetSelectionProperty, which changes the symbols as
 * one undo step. The name list has to be built before m_chosen is used as an index, so methods
 * that may run first check m_built.
 */
#include "app/symbolpropertiespanel.h"

#include <algorithm>
#include <optional>

#include "app/editcommands.h"
#include "app/mainframe.h"
#include "document/propertylist.h"
#include "document/propertytext.h"
#include "document/selection.h"
#include "document/symbol.h"
#include "document/viewrecord.h"
#include "foundation/statecontext.h"
#include "foundation/taskregistry.h"
#include "foundation/units.h"
#include "framework/tool.h"
#include "framework/toolcontexts.h"

namespace app {

using framework::EVT_EXECUTE;
using framework::EVT_QUERY;

namespace {

constexpr uint16_t kNameString = 44;
constexpr uint16_t kPropertiesString = 130;

// Reads at most 255 characters, as the buffer also holds the terminating zero. A null window gives
// an empty text.
std::string WindowText(HWND window) {
  char text[256] = {};
  const int n = window ? GetWindowText(window, text, sizeof text) : 0;
  return n > 0 ? std::string(text, size_t(n)) : std::string();
}

bool HasSelection() {
  const document::CSelection* selection = framework::SelectionContext().Selection();
  return selection && document::CountSelected(*selection) > 0;
}

// Serves both to ask whether the properties dialog is available and to open it; without a main
// frame window it answers 0, which greys the item.
int16_t MainFrameEvent(uint16_t id, uint16_t code) {
  CMainFrame* frame = GetMainFrame();
  return frame && frame->m_hWnd ? frame->DispatchControlEvent(id, code, frame->m_hWnd) : 0;
}

}  // namespace

void CSymbolPropertiesPanel::BuildNameList() {
  // Entry 0 is always the name property, so the list is never empty and index 0 is a valid choice.
  m_names.assign(1, foundation::LoadProgramString(kNameString, "Name"));
  m_built = true;
  const foundation::TaskRegistry* registry = foundation::GetTaskRegistry();
  if (registry && registry->idToName) {
    for (const auto& [id, name] : *registry->idToName)
      if (id != document::PROP_NAME) m_names.push_back(name);
  }
  // The registry may have shrunk since the last build; falling back to the first entry keeps
  // m_names[m_chosen] within the list.
  if (m_chosen >= m_names.size()) m_chosen = 0;
}

uint16_t CSymbolPropertiesPanel::ChosenPropertyId() const {
  if (m_chosen == 0 || m_chosen >= m_names.size()) return document::PROP_NAME;
  const foundation::TaskRegistry* registry = foundation::GetTaskRegistry();
  if (!registry || !registry->idToName) return 0;
  // The id is looked up by name, not by position, because the registry can have changed after
  // m_names was filled.
  for (const auto& [id, name] : *registry->idToName)
    if (id != document::PROP_NAME && name == m_names[m_chosen]) return id;
  return 0;
}

HMENU CSymbolPropertiesPanel::BuildPopup(bool hasSelection, bool dialogEnabled) const {
  HMENU popup = CreatePopupMenu();
  if (!popup) return 0;
  // At most the 130 entries the item group names before the dialog's item.
  const size_t count = std::min(m_names.size(), size_t{SYMPROPS_DIALOG_ITEM - SYMPROPS_FIRST_ITEM});
  // Item ids are the first id plus the index, so HandleEvent gets the index back by subtraction:
  // entry 5 is 7685.
  for (size_t i = 0; i < count; ++i) {
    UINT flags = MF_STRING;
    if (i == m_chosen) flags |= MF_CHECKED;
    if (!hasSelection) flags |= MF_GRAYED;
    // Entries 15, 30 and so on start a new column; the test for i > 0 keeps entry 0 from doing so,
    // as 0 % 15 is 0 too.
    if (i > 0 && i % kSymbolPropertiesColumn == 0) flags |= MF_MENUBARBREAK;
    AppendMenu(popup, flags, SYMPROPS_FIRST_ITEM + i, m_names[i].c_str());
  }
  AppendMenu(popup, MF_SEPARATOR, 0, nullptr);
  const std::string properties = foundation::LoadProgramString(kPropertiesString, "Properties...");
  AppendMenu(popup, MF_STRING | (dialogEnabled ? 0 : MF_GRAYED), SYMPROPS_DIALOG_ITEM,
             properties.c_str());
  return popup;
}

int16_t SetSelectionProperty(uint32_t key, const char* text, uint16_t undoText) {
  document::CViewRecord* view = document::GetActiveView();
  document::CSelection* selection = framework::SelectionContext().Selection();
  if (!view || !selection || document::CountSelected(*selection) == 0) return 0;
  document::CSelection* marks = view->SuspendSelectionMarks();
  framework::CToolBase* tool = framework::GetCurrentTool();
  if (tool) tool->SuspendFeedback(0);
  // The undo state is recorded before the walk replaces the first symbol, so that it holds the old
  // property values.
  RecordUndoBySymbolState(*selection, undoText);
  document::EnumSelection(
      [text, key](document::CSelection& walk, const document::CSymbol*) -> int16_t {
        if (document::CSymbol* own = document::ReplaceCurrentSymbol(walk)) {
          if (!text)
            own->Props().RemoveKey(key);
          else if (!own->Props().SetPropertyText(text, key))
            walk.outOfMemory = true;
        }
        return 1;
      },
      *selection);
  selection->Commit();
  view->InvalidateChangedArea(selection->TakeRepaintArea(), 0);
  if (tool) tool->ResumeFeedback(0);
  view->ResumeSelectionMarks(marks);
  foundation::SelectionStateContext().NotifyChange(nullptr);
  return 1;
}

int16_t CSymbolPropertiesPanel::ApplyValue(const std::string& text) {
  // Refresh leaves the field empty when the symbols differ, so an empty text must not count as a
  // value: leaving the field untouched would otherwise overwrite all their differing texts.
  if (text.empty()) return 0;
  if (!m_built) BuildNameList();
  const uint16_t id = ChosenPropertyId();
  // The chosen name is no longer registered, so there is no property to set.
  if (id == 0) return 0;
  return SetSelectionProperty(id, text.c_str(), kUndoProperty);
}

void CSymbolPropertiesPanel::Refresh(HWND panel) {
  if (!panel) return;
  if (!m_built) BuildNameList();
  document::CSelection* selection = framework::SelectionContext().Selection();
  HWND field = GetDlgItem(panel, SYMPROPS_FIELD);
  // While the field has the focus its text is the user's unfinished input, and neither branch
  // below writes over it.
  const bool typing = field && GetFocus() == field;
  bool one = false;
  if (selection && selection->count + selection->addedCount - selection->committedCount == 1) {
    // One symbol: the field shows its chosen property as the property panels do.
    const document::PropertyPanel target{&m_names, int16_t(m_chosen), typing ? HWND(0) : field};
    document::ShowSelectedPropertyText(target, selection);
    one = true;
  }
  std::optional<std::string> common;
  bool mixed = false;
  if (selection && !one) {
    const uint16_t id = ChosenPropertyId();
    // The first symbol sets the common text and the walk stops at the first that differs. A symbol
    // without the property counts as an empty text, so "A" on one symbol and nothing on another is
    // mixed.
    document::ForEachSelected(
        [&](document::CSelection&, const document::CSymbol* symbol) -> int16_t {
          std::string value;
          if (symbol && id) (void)symbol->Props().GetPropertyText(id, value);
          if (!common) {
            common = value;
          } else if (*common != value) {
            mixed = true;
          }
          return mixed ? 0 : 1;
        },
        *selection);
  }
  const std::string shown = common && !mixed ? *common : std::string();
  // The text is set only where it differs from what the window already shows.
  if (!one && field && !typing && WindowText(field) != shown) SetWindowText(field, shown.c_str());
  if (HWND button = GetDlgItem(panel, SYMPROPS_BUTTON)) {
    if (WindowText(button) != m_names[m_chosen]) SetWindowText(button, m_names[m_chosen].c_str());
  }
}

int16_t CSymbolPropertiesPanel::HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                                            framework::CEventRouter* sender) {
  HWND button = control ? control->m_hWnd : 0;
  HWND panel = button ? GetParent(button) : 0;
  if (code == EVT_QUERY) return document::GetActiveView() ? 1 : 0;
  if (id == SYMPROPS_BUTTON) {
    if (code != EVT_EXECUTE || !button) return 0;
    // The list is rebuilt at each drop, so the popup shows the registry as it is now.
    BuildNameList();
    HMENU popup =
        BuildPopup(HasSelection(), MainFrameEvent(kSymbolPropertiesCommand, EVT_QUERY) != 0);
    if (!popup) return 0;
    RECT r;
    GetWindowRect(button, &r);
    ::TrackPopupMenu(popup, 0, r.left, r.bottom - 1, 0, panel, nullptr);
    DestroyMenu(popup);
    // The menu runs its own message loop, in which the button can be destroyed, so its window is
    // tested again before use.
    if (IsWindow(button)) SendMessage(button, WM_USER + 1, 0, 0);
    Refresh(panel);
    return 1;
  }
  if (id == SYMPROPS_FIELD) {
    if (code != EN_KILLFOCUS) return 0;
    if (!m_built) BuildNameList();
    // Here the control is the field itself, so button holds the field's window.
    return ApplyValue(WindowText(button));
  }
  // Ids 7680 to 7935 divide to 30. The panel's button, whose id is 30 itself, divides to 0 and
  // does not match.
  if (id / 256 == SYMPROPS_ITEM_GROUP && code == EVT_EXECUTE) {
    HWND ribbonPanel = panel;
    if (!ribbonPanel && sender) {
      // A popup item comes without its control: the panel is the button's parent.
      if (auto* router = dynamic_cast<CWnd*>(sender)) ribbonPanel = router->m_hWnd;
    }
    // This item has to be tested before the index is worked out: 7810 - 7680 is 130, which a long
    // enough name list would accept as an entry.
    if (id == SYMPROPS_DIALOG_ITEM) {
      MainFrameEvent(kSymbolPropertiesCommand, EVT_EXECUTE);
      if (HWND b = ribbonPanel ? GetDlgItem(ribbonPanel, SYMPROPS_BUTTON) : 0)
        SendMessage(b, WM_USER + 1, 0, 0);
      return 1;
    }
    const size_t index = size_t(id - SYMPROPS_FIRST_ITEM);
    if (index >= m_names.size()) return 0;
    m_chosen = index;
    Refresh(ribbonPanel);
    return 1;
  }
  return CEventTarget::HandleEvent(id, code, control, sender);
}

}  // namespace app
