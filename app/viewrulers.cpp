#include "app/viewrulers.h"

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "framework/rulergrid.h"
#include "win/user.h"

namespace app {

CViewRuler::CViewRuler(CDrawView& view, bool vertical) : m_view(view), m_vertical(vertical) {
  const framework::RulerGridSettings& settings = framework::GetRulerGridSettings();
  foundation::CopyUnitDef(m_unit, vertical ? settings.verticalUnit : settings.horizontalUnit);
}

CViewRuler::~CViewRuler() {
  framework::RulerSettingsContext().RemoveListener(this);
}

void CViewRuler::SetUnit(const foundation::UnitDef& unit) {
  foundation::CopyUnitDef(m_unit, unit);
  ShowUnit();
}

void CViewRuler::Attach(bool listen) {
  foundation::CStateContext& context = framework::RulerSettingsContext();
  if (!listen) {
    context.RemoveListener(this);
    m_listening = false;
    return;
  }
  (void)context.AddListenerOnce(this);
  m_listening = true;
  if (!m_unit.name.empty()) (void)framework::WriteRulerRecord(m_vertical ? 1 : 0, m_unit, this);
  ShowUnit();
}

void CViewRuler::OnChange(foundation::CStateContext*) {
  const framework::RulerGridSettings& settings = framework::GetRulerGridSettings();
  foundation::CopyUnitDef(m_unit, m_vertical ? settings.verticalUnit : settings.horizontalUnit);
  ShowUnit();
}

void CViewRuler::ShowUnit() {
  HWND ruler = m_vertical ? m_view.VerticalRuler() : m_view.HorizontalRuler();
  const double scale = foundation::GetUnitScale(m_unit);
  if (!ruler || !(scale > 0)) return;
  // The label step (WM_USER+1106) is the reciprocal of the unit's scale: how many world
  // units one of its units is long.
  const double step = 1.0 / scale;
  SendMessage(ruler, WM_USER + 1106, 1, LPARAM(&step));
}

int16_t SyncViewRulers(CMDIChildFrame& window, int16_t attach) {
  foundation::CStateContext& context = framework::RulerSettingsContext();
  foundation::CStateContext::BatchToken batch = context.BeginBatch();
  window.HorizontalRulerObject().Attach(attach != 0);
  window.VerticalRulerObject().Attach(attach != 0);
  (void)context.EndBatch(batch, nullptr);
  return 1;
}

}  // namespace app
