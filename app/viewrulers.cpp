#include "app/viewrulers.h"

#include <cstdlib>
#include <string>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/viewtransform.h"
#include "framework/rulergrid.h"
#include "nativefile/profiledocument.h"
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

bool ApplyDocumentRulerSettings(CWindowDocument& doc, nativefile::CProfileDocument& profile) {
  document::CDrawing* drawing = doc.Drawing();
  if (!drawing) return false;
  const document::PropertyList& props = drawing->Props();
  bool changed = false;
  const uint16_t unitProps[2] = {PROP_HRULER_UNIT, PROP_VRULER_UNIT};
  const uint16_t originProps[2] = {PROP_HRULER_ORIGIN, PROP_VRULER_ORIGIN};
  const uint16_t originKeys[2] = {PROFILE_HRULER_ORIGIN, PROFILE_VRULER_ORIGIN};
  int32_t origin[2] = {0, 0};
  bool hasOrigin[2] = {false, false};
  foundation::CStateContext& context = framework::RulerSettingsContext();
  foundation::CStateContext::BatchToken batch = context.BeginBatch();
  for (int axis = 0; axis < 2; ++axis) {
    std::string text;
    foundation::UnitDef unit;
    const bool stored =
        props.GetPropertyText(unitProps[axis], text) ||
        foundation::GetProfileEntryString(foundation::kProfileMeasureUnitsEntry,
                                          uint16_t(framework::kRulerUnitProfileKey + axis), text);
    // A unit that cannot be read leaves the ruler as it is.
    if (stored && foundation::ParseUnitDefText(text.c_str(), unit) &&
        framework::WriteRulerRecord(int16_t(axis), unit, nullptr))
      changed = true;
    if (props.GetPropertyText(originProps[axis], text)) {
      char* end = nullptr;
      const long value = std::strtol(text.c_str(), &end, 10);
      if (end != text.c_str() && *end == 0 && value >= INT32_MIN && value <= INT32_MAX) {
        origin[axis] = int32_t(value);
        hasOrigin[axis] = true;
      }
    } else if (int16_t value = 0; nativefile::GetProfileEntryValue(104, originKeys[axis], &value,
                                                                   profile)) {
      origin[axis] = value;
      hasOrigin[axis] = true;
    }
  }
  (void)context.EndBatch(batch, nullptr);
  for (CDrawView* view : doc.Views()) {
    geometry::PointL at = view->PageOrigin();
    if (hasOrigin[0]) at.x = origin[0];
    if (hasOrigin[1]) at.y = origin[1];
    view->SetPageOrigin(at);
    UpdateRulers(*view, 0);
  }
  if (UpdateSnapsPerUnit(doc)) changed = true;
  return changed;
}

}  // namespace app
