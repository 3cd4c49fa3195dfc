// The Edit ribbon's Symbol Properties panel: its button (30) drops a popup of the property
// names, "Name" first and then every name the task's registry holds (the name property
// aside), the chosen one checked, all greyed without a selection, a new column every 15
// items, and last "Properties..." (7810), which runs Symbol > Properties. The panel's field
// (31) shows the chosen property's common value over the selection; when it loses the focus
// its text becomes that property of every selected symbol, as one undo step
// ("&Undo Property").
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/eventtarget.h"
#include "win/windows.h"

namespace app {

enum : uint16_t {
  SYMPROPS_BUTTON = 30,
  SYMPROPS_FIELD = 31,
  SYMPROPS_ITEM_GROUP = 30,  // the popup's items, 7680 + the entry's index
  SYMPROPS_FIRST_ITEM = 7680,
  SYMPROPS_DIALOG_ITEM = 7810,
};
inline constexpr uint16_t kSymbolPropertiesCommand = 310;
inline constexpr uint16_t kUndoProperty = 24910;
inline constexpr int kSymbolPropertiesColumn = 15;

// Sets the text as the property of every selected symbol of the active view (a null text
// removes the property), as one undo step with the text; the views redraw and the selection's
// listeners hear of it. 0 with no view or nothing selected.
int16_t SetSelectionProperty(uint32_t key, const char* text, uint16_t undoText);

class CSymbolPropertiesPanel : public framework::CEventTarget {
 public:
  // 30 drops the popup; 31 applies its text on EN_KILLFOCUS; the popup's items choose the
  // property or open the dialog. EVT_QUERY answers whether a view is active.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;

  // The names afresh: "Name", then the registry's names in its order.
  void BuildNameList();
  const std::vector<std::string>& Names() const { return m_names; }
  size_t Chosen() const { return m_chosen; }
  // The property id of the chosen entry: 5 for the first, else the registry's id of its
  // name; 0 when the name is no longer registered.
  uint16_t ChosenPropertyId() const;
  // The popup as it drops (the caller destroys it).
  HMENU BuildPopup(bool hasSelection, bool dialogEnabled) const;
  // The text as the chosen property of every selected symbol of the active view, as one
  // undo step; 0 for an empty text, no view or no selection.
  int16_t ApplyValue(const std::string& text);
  // The panel's field shows the chosen property's value common to the selection (empty
  // where the symbols differ) and the button the chosen name.
  void Refresh(HWND panel);

 private:
  std::vector<std::string> m_names;
  size_t m_chosen = 0;
  bool m_built = false;
};

}  // namespace app
