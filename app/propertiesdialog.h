// Symbol > Properties... (310, template 152 "Properties"): the properties of the selected
// symbols of the active view, their name (5) and the user properties (keys above 1000), each
// listed once with the value the symbols share (empty where they differ). The value typed
// becomes the selected property of every selected symbol; Delete removes one (never the
// name) and New... adds one by name (template 103 "New Property"), each change one undo step.
// The dialog is modeless and follows the active view and its selection.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "dialogs/qmdialog.h"
#include "document/propertylist.h"
#include "foundation/statecontext.h"
#include "framework/eventmap.h"

namespace app {

inline constexpr uint16_t kPropertiesTemplate = 152;
inline constexpr uint16_t kNewPropertyTemplate = 103;
inline constexpr uint16_t kPropertiesHelp = 17512;
inline constexpr uint16_t kNewPropertyHelp = 17510;
inline constexpr int kMaxPropertyValue = 50;
inline constexpr int kMaxPropertyName = 30;

enum : uint16_t {
  PROPDLG_DELETE = 10,
  PROPDLG_LIST = 11,
  PROPDLG_NEW = 13,
  PROPDLG_SET = 14,
  PROPDLG_VALUE = 15,
  NEWPROP_NAME = 12,
};

// The shown properties: key to the text the selected symbols share (empty when they differ or
// lack it). The name (5) of every symbol and each of its keys above 1000 take part.
using ShownProperties = std::map<uint32_t, std::string>;
void MergeShownProperties(const document::PropertyList& properties, ShownProperties& shown);
// The line of a key in the list: "Name" for the name, else the registry's name; false for a
// key without a name.
bool PropertyLineName(uint32_t key, std::string& name);
// The key of a property name: the registry's id of that name, else its named key, made when
// the name is new; 0 without a registry.
uint32_t PropertyKeyOfName(const std::string& name);

// The New Property dialog: OK only while the name holds text; the name of the last OK.
class CNewPropertyDialog : public dialogs::CQmModalDialog {
 public:
  CNewPropertyDialog();
  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  int16_t OnDialogEnded(int16_t result) override { return result == IDOK ? 1 : 0; }
  const std::string& Name() const { return m_name; }

 private:
  std::string m_name;
  uint16_t m_savedHelp = 0;
  framework::CEventTarget m_controls;
  framework::EventMapEntry m_map[6];
};

class CPropertiesDialog : public dialogs::CQmModelessDialog, public foundation::CStateListener {
 public:
  CPropertiesDialog();
  ~CPropertiesDialog() override;

  // EVT_QUERY 1 while a view is active; EVT_EXECUTE opens the dialog.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t OnInitDialog(HWND focus) override;
  void Close(int16_t result) override;
  foundation::CStateListener* Listener() override { return this; }
  // The active view or its selection changed: collected, filled and the first line selected.
  void OnChange(foundation::CStateContext* context) override;
  int16_t OnEvent(uint16_t id, uint16_t code);

  // The union of the selected symbols' properties, afresh (empty without a view).
  void CollectSelectionProperties();
  const ShownProperties& Shown() const { return m_shown; }
  // The list from the shown properties; the line at index selected (-1 none) with its value
  // and the buttons that follow it.
  void FillList();
  void SelectLine(int index);
  // The value field's text (at most 50 characters) as the selected line's property; the
  // selected line's property removed; a property of that name added with an empty value.
  void ApplyValue();
  void DeleteSelected();
  void AddProperty(const std::string& name);
  CNewPropertyDialog& NewPropertyDialog() { return m_newProperty; }

 private:
  uint32_t SelectedKey(int* index = nullptr) const;

  struct Events : framework::CEventTarget {
    explicit Events(CPropertiesDialog& d) : dialog(d) {}
    int16_t HandleEvent(uint16_t id, uint16_t code, CWnd*, framework::CEventRouter*) override {
      return dialog.OnEvent(id, code);
    }
    CPropertiesDialog& dialog;
  };
  Events m_events{*this};
  framework::EventMapEntry m_map[3];
  ShownProperties m_shown;
  CNewPropertyDialog m_newProperty;
  uint16_t m_savedHelp = 0;
  bool m_changing = false;
};

}  // namespace app
