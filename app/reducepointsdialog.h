// The Reduce Points dialog (template 190, modal): a slider between fewer and more points
// refits the outline of the one selected path or compound shape symbol, the current and the
// adjusted number of points are shown, and OK puts the refitted shape in as one undo step
// (24922). The Arrange menu's "Reduce P&oints..." (362) runs it.
#pragma once

#include <cstdint>

#include "dialogs/commandpanel.h"
#include "dialogs/qmdialog.h"
#include "document/symbol.h"
#include "foundation/sharedobject.h"
#include "framework/eventmap.h"

namespace app {

inline constexpr uint16_t kReducePointsTemplate = 190;
inline constexpr uint16_t kReducePointsPane = 362;
inline constexpr int32_t kReducePointsStart = 50;

// Exactly one symbol selected in the active view, and its shape a path or a compound.
bool CanReduceSelectedPoints();

class CReducePointsDialog : public dialogs::CQmModalDialog {
 public:
  CReducePointsDialog();
  ~CReducePointsDialog() override;

  // EVT_QUERY: CanReduceSelectedPoints; EVT_QUERY_CHECKED: whether it runs; EVT_EXECUTE runs
  // it on the selected symbol.
  int16_t HandleEvent(uint16_t id, uint16_t code, CWnd* control,
                      framework::CEventRouter* sender) override;
  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  int16_t OnDialogEnded(int16_t result) override;

  // The working copy's shape fitted for the slider's position, and the adjusted count shown.
  void Refit(int32_t slider);
  int32_t SliderPosition() const;

 private:
  void DropCopies();

  foundation::SharedRef<document::CSymbol> m_source;
  foundation::SharedRef<document::CSymbol> m_working;
  dialogs::CPaneButtonHandler m_pane{kReducePointsPane};
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[5];
};

}  // namespace app
