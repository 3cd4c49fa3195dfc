// The variant flyouts of the Draw ribbon's tool families: a small modal panel of the family's
// variant buttons over the family's button. Any button ends it with its id, which the family
// then runs as the command of that variant's tool.
#pragma once

#include <cstdint>

#include "dialogs/qmdialog.h"
#include "dialogs/toolgroups.h"
#include "framework/eventmap.h"
#include "framework/eventtarget.h"

namespace app {

// The shared map of every flyout: no entries, the dialogs' end command as its default, so
// that a button's id is the flyout's result.
const framework::EventMapEntry* SharedFlyoutMap();

class CVariantFlyout : public dialogs::CQmModalDialog {
 public:
  explicit CVariantFlyout(uint16_t templateId);

  // Runs the flyout at the window (its right edge, level with its top): the pressed button's
  // id, 0 when it was closed without one or could not be made.
  int16_t Choose(CWnd* at);

 private:
  int16_t OnDialogEnded(int16_t result) override;
  int16_t m_chosen = 0;
};

// The button of one tool family of the Draw ribbon (1024 to 1028): it runs the family's flyout
// (template 206 + the family's index) and then the chosen variant's command through the main
// window's map, unless the variant is current already (its command would end it: picking the
// variant that is current keeps it).
// A family may offer an option of its tools among its variants (the Rectangle family its
// rounded corners 1031, the Polygon family its star 1032): chosen, it makes the family's first
// variant current unless one of the family is, and switches the option through that tool.
class CToolFamily : public framework::CEventTarget {
 public:
  CToolFamily(uint16_t familyId, uint16_t templateId, uint16_t optionId = 0,
              uint16_t optionTool = 0);

  // EVT_EXECUTE with the button: the flyout, then the variant (1 when one was chosen and
  // taken); EVT_QUERY 1 while a drawing is open.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  CVariantFlyout& Flyout() { return m_flyout; }
  // The family's tool group (groups 1 to 5 for the families 1024 to 1028): a chosen variant
  // becomes its entry; one whose tool is unavailable is only made the entry, unless it was
  // the last one chosen.
  dialogs::CToolList& Group() { return m_group; }

 private:
  uint16_t m_family;
  uint16_t m_option;
  uint16_t m_optionTool;
  CVariantFlyout m_flyout;
  dialogs::CToolList m_group;
};

}  // namespace app
