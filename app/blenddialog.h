// The Blend dialog (template 147, modeless): the number of steps between the two selected
// symbols and whether the second is taken in reverse, kept between openings; Apply blends them
// as one undo step, and Choose Origins lets the user pick the corresponding start points in the
// view. Apply and Choose Origins are enabled only for two symbols that can be blended. The
// Arrange menu's "&Blend..." (307) opens it.
#pragma once

#include <cstdint>
#include <memory>

#include "app/firstusedialog.h"
#include "dialogs/commandpanel.h"
#include "dialogs/qmdialog.h"
#include "foundation/statecontext.h"
#include "framework/eventmap.h"

namespace app {

inline constexpr uint16_t kBlendTemplate = 147;
inline constexpr uint16_t kBlendPane = 307;
enum : uint16_t {
  BLENDDLG_STEPS = 10,
  BLENDDLG_REVERSE = 11,
  BLENDDLG_ORIGINS = 12,
};
inline constexpr int16_t kMostBlendSteps = 1000;

class CBlendDialog : public CPaletteDialog, public foundation::CStateListener {
 public:
  CBlendDialog();
  ~CBlendDialog() override;

  int16_t OnInitDialog(HWND focus) override;
  int16_t DispatchEvent(uint16_t id, uint16_t code, CWnd* control,
                        framework::CEventTarget* target) override;
  void Close(int16_t result) override;
  foundation::CStateListener* Listener() override { return this; }
  void StopListeningOnDestroy() override;
  // The active view or its selection changed: Apply and Choose Origins follow it.
  void OnChange(foundation::CStateContext* context) override;

  // The Steps field (1 to 1000) and Reverse Direction.
  int16_t Steps() const;
  int16_t Reverse() const;
  bool ChoosingOrigins() const { return m_choosing; }

 private:
  void Apply();
  void EndChoosing();

  dialogs::CPaneButtonHandler m_pane{kBlendPane};
  framework::CEventTarget m_member;
  framework::EventMapEntry m_map[5];
  bool m_choosing = false;
  bool m_listening = false;
};

CBlendDialog* GetBlendDialog();

// Command 307.
using CBlendDialogCommand = CFirstUseDialogCommand<CBlendDialog>;

}  // namespace app
