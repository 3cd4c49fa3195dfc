// Insert Object (template 10040): the classes of the registration database that have an
// editing server, by their descriptions; OK (or a double click) chooses the selected one.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "app/pagelayerdialogs.h"
#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"

namespace ole {

inline constexpr uint16_t kInsertObjectTemplate = 10040;
enum : uint16_t { INSERTDLG_LIST = 10041 };

struct InsertableClass {
  std::string name, description;
};
// Every root key of the registration database with the subkey
// "\protocol\StdFileEditing\server", in the database's order: keys beginning with "." are
// skipped, and so is a class whose description occurs in the exclusion text. A class
// without a description is listed by its name.
std::vector<InsertableClass> ListInsertableClasses(const std::string& exclusion);

class CInsertObjectDialog : public dialogs::CQmModalDialog {
 public:
  CInsertObjectDialog();
  int16_t OnInitDialog(HWND focus) override;
  int16_t OnEvent(uint16_t id, uint16_t code);

  // A class whose description occurs here is not listed.
  std::string exclusion;
  // The class chosen with OK; empty until then.
  std::string chosenClass;

 private:
  // The class of the selected row, looked up again; false when none matches.
  bool ChooseSelected();

  app::DialogEvents<CInsertObjectDialog> m_events{*this};
  framework::EventMapEntry m_map[2];
};

}  // namespace ole
