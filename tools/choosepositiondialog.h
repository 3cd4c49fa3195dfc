// The Choose Position dialog of the text ribbon's Path Fit button: the position buttons place
// the text on its path as each shows (template 183, two rows of six for open paths; 184,
// sixteen for closed ones), Choose Position lets the user pick the place on the path with the
// path-fit tool, and Remove Curve detaches the text from its curve.
#pragma once

#include <cstdint>

#include "dialogs/qmdialog.h"
#include "framework/eventmap.h"

namespace tools {

inline constexpr uint16_t kChoosePositionOpen = 183;
inline constexpr uint16_t kChoosePositionClosed = 184;
enum : uint16_t {
  CHOOSEPOS_PICK = 10497,    // "Choose Position"
  CHOOSEPOS_REMOVE = 10498,  // "Remove Curve"
  CHOOSEPOS_FIRST = 12544,   // the position buttons lie in 12544 .. 13055
  CHOOSEPOS_LAST = 13055,
};
// The opener's flags: bit 0 choose the template on each run, bit 1 the template for open
// paths (else closed ones), bit 3 Choose Position may be enabled.
enum : uint16_t {
  CHOOSEPOS_SET_TEMPLATE = 0x01,
  CHOOSEPOS_OPEN_PATH = 0x02,
  CHOOSEPOS_MAY_PICK = 0x08,
};

class CChoosePositionDialog : public dialogs::CQmModalDialog {
 public:
  CChoosePositionDialog();

  // EVT_EXECUTE from the Path Fit button: the flags from the selection, then the run; with
  // flag bit 0 the template is chosen first. EVT_QUERY whether a text can be fitted.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  // Choose Position enabled only with flag bit 3, a drawing open and neither the path-fit
  // tool nor a text tool current.
  int16_t OnInitDialog(HWND focus) override;
  // The run ends with 1 on any button; then a position button places the text (the stored
  // tool back first), Choose Position goes on with the path-fit tool, Remove Curve detaches.
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;

  // Whether Choose Position may be pressed now (what OnInitDialog enables it by).
  bool MayPick() const;
  uint16_t Flags() const { return m_flags; }
  void SetFlags(uint16_t flags) { m_flags = flags; }
  uint16_t TemplateId() const { return m_templateId; }
  // The template a run takes for the flags (the one it last had without bit 0).
  void ChooseTemplate();
  // What the button's press does once the dialog ended; 1 when it acted.
  int16_t RunButton(uint16_t id);

 private:
  // What the buttons' presses reach through the map: each is taken, and the dialog's dispatch
  // then acts on it.
  class CPress : public framework::CEventTarget {
   public:
    int16_t HandleEvent(uint16_t, uint16_t code, CWnd*, framework::CEventRouter*) override {
      return code == framework::EVT_EXECUTE ? 1 : 0;
    }
  };

  uint16_t m_flags = 0;
  CPress m_press;
  // The two groups of the position buttons, Choose Position, Remove Curve, Cancel, the end.
  framework::EventMapEntry m_map[7];
};

// The program's dialog (made by the tools' installation; null before).
CChoosePositionDialog* GetChoosePositionDialog();
void SetChoosePositionDialog(CChoosePositionDialog* dialog);

}  // namespace tools
