/*
 * Carries ruler units, origins and subdivisions from a drawing, or failing that from the profile,
 * into the shared ruler settings and on to the ruler controls. A CViewRuler copies the unit of its
 * axis, writes it into the shared record when it is attached and copies the record back when the
 * settings notify it. ApplyDocumentRulerSettings lets ApplyProfileSettingsToWindow write the units
 * and message the rulers, then moves the page origins of the views and reports whether units or
 * snaps changed. Writes that belong together are grouped in batches of the contexts they touch.
 */
#include "app/viewrulers.h"

#include <cstdlib>
#include <string>

#include "app/documentwindow.h"
#include "app/drawview.h"
#include "app/viewtransform.h"
#include "foundation/measuresettings.h"
#include "framework/rulergrid.h"
#include "nativefile/profiledocument.h"
#include "nativefile/unitlistrecord.h"
#include "win/user.h"

namespace app {

// The ruler starts with the current unit of its axis but hears of no later change until
// Attach(true).
CViewRuler::CViewRuler(CDrawView& view, bool vertical) : m_view(view), m_vertical(vertical) {
  const framework::RulerGridSettings& settings = framework::GetRulerGridSettings();
  foundation::CopyUnitDef(m_unit, vertical ? settings.verticalUnit : settings.horizontalUnit);
}

CViewRuler::~CViewRuler() {
  // Done whether or not the ruler is attached, so that the context keeps no pointer to a destroyed
  // listener.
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
  // A unit without a name is not written, so an unset ruler leaves the shared record as it is.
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
  // Written as !(scale > 0) so that a NaN is turned away along with zero and negative scales
  // before the division.
  if (!ruler || !(scale > 0)) return;
  // The label step (WM_USER+1106) is the reciprocal of the unit's scale: how many world
  // units one of its units is long.
  const double step = 1.0 / scale;
  // The step travels as the address of a local, so the message has to be sent, not posted. A scale
  // of 0.5 gives a step of 2.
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

namespace {

enum : uint16_t {
  PROFILE_RULERS_SECTION = 104,
};
constexpr UINT kRulerSetValue = WM_USER + 1107;
constexpr UINT kRulerSetSubdivisions = WM_USER + 1105;

// The unit of an axis: the drawing's text, else the profile's; with neither (or a text that
// names no unit) the default length unit.
foundation::UnitDef RulerUnitOf(const document::PropertyList& props, int axis) {
  const uint16_t unitProps[2] = {PROP_HRULER_UNIT, PROP_VRULER_UNIT};
  foundation::UnitDef unit;
  unit.decimals = 2;
  std::string text;
  if (props.GetPropertyText(unitProps[axis], text) &&
      foundation::ParseUnitDefText(text.c_str(), unit))
    return unit;
  // The two axes use neighbouring profile keys: the base key for the horizontal ruler, the next
  // one for the vertical.
  if (foundation::GetProfileEntryString(foundation::kProfileMeasureUnitsEntry,
                                        uint16_t(framework::kRulerUnitProfileKey + axis), text) &&
      foundation::ParseUnitDefText(text.c_str(), unit))
    return unit;
  if (const foundation::UnitDef* fallback =
          foundation::GetUnitsRecord(foundation::UNITSCOPE_LINEAR).DefaultUnit())
    return *fallback;
  (void)foundation::LoadUnitDef(foundation::UNIT_INCHES, unit);
  return unit;
}

// The ruler value of an axis: the drawing's number, else the profile's, else 0.
int32_t RulerValueOf(const document::PropertyList& props, int axis,
                     nativefile::CProfileDocument& profile) {
  const uint16_t valueProps[2] = {PROP_HRULER_ORIGIN, PROP_VRULER_ORIGIN};
  const uint16_t valueKeys[2] = {PROFILE_HRULER_ORIGIN, PROFILE_VRULER_ORIGIN};
  std::string text;
  if (props.GetPropertyText(valueProps[axis], text)) {
    char* end = nullptr;
    const long value = std::strtol(text.c_str(), &end, 10);
    // The whole text must be a number: "120" is taken, while "120 mm" and an empty text fall
    // through to the profile. Where long has 64 bits, the range test also turns away numbers that
    // int32_t cannot hold.
    if (end != text.c_str() && *end == 0 && value >= INT32_MIN && value <= INT32_MAX)
      return int32_t(value);
  }
  // A profile entry is read as 16 bits, so it reaches only from -32768 to 32767, while the
  // drawing's text may use the full 32 bits.
  int16_t value = 0;
  if (nativefile::GetProfileEntryValue(PROFILE_RULERS_SECTION, valueKeys[axis], &value, profile))
    return value;
  return 0;
}

// One set of numbers for both axes, horizontal first. It lives on the stack of
// ApplyProfileSettingsToWindow and reaches the callback as an address cast to intptr_t, so it is
// valid only during that walk.
struct RulerMessages {
  int32_t values[2];
  int16_t subdivisions[2];
};

int16_t SendRulerMessages(CMDIChildFrame& window, int16_t, intptr_t messages, intptr_t) {
  const auto& m = *reinterpret_cast<const RulerMessages*>(messages);
  CDrawView& view = window.View();
  const HWND rulers[2] = {view.HorizontalRuler(), view.VerticalRuler()};
  for (int axis = 0; axis < 2; ++axis) {
    if (!rulers[axis]) continue;
    // Zero means nothing to send: the control then keeps the value it has.
    if (m.values[axis] != 0) SendMessage(rulers[axis], kRulerSetValue, 0, LPARAM(m.values[axis]));
    if (m.subdivisions[axis] != 0)
      SendMessage(rulers[axis], kRulerSetSubdivisions, 0, LPARAM(m.subdivisions[axis]));
  }
  return 1;
}

}  // namespace

int16_t ApplyProfileSettingsToWindow(CWindowDocument* doc, int16_t& changed,
                                     geometry::BoundsL& rect) {
  if (!doc) {
    if (DocumentWindowList().empty()) return 0;
    CMDIChildFrame* active = ActiveDocumentWindow();
    doc = active ? active->Document() : nullptr;
  }
  document::CDrawing* drawing = doc ? doc->Drawing() : nullptr;
  if (!drawing) return 0;
  const document::PropertyList& props = drawing->Props();
  foundation::CInheritedSettings& root = foundation::CInheritedSettings::RootUnitsSettings();
  foundation::CStateContext& rulers = framework::RulerSettingsContext();
  // Both batches stay open across the loop, so that listeners do not react to the first axis while
  // the second still has its old unit.
  foundation::CStateContext::BatchToken batch = rulers.BeginBatch();
  foundation::CStateContext::BatchToken rootBatch = root.notifier.BeginBatch();
  for (int axis = 0; axis < 2; ++axis) {
    const foundation::UnitDef unit = RulerUnitOf(props, axis);
    if (axis == 0) {
      foundation::SetFirstUnit(root, nullptr, unit);
    } else {
      foundation::SetSecondUnit(root, nullptr, unit);
    }
    (void)framework::WriteRulerRecord(int16_t(axis), unit, nullptr);
    (void)foundation::EnsureUnitRegistered(unit);
  }
  // Says that settings were applied, not that they differ; it is set even when both units stay the
  // same, which is why ApplyDocumentRulerSettings compares the units itself.
  changed = 1;
  (void)root.notifier.EndBatch(rootBatch, nullptr);
  (void)rulers.EndBatch(batch, nullptr);
  root.notifier.NotifyChange(nullptr);
  nativefile::CProfileDocument& profile = nativefile::GetProfileDocument();
  RulerMessages messages{{RulerValueOf(props, 0, profile), RulerValueOf(props, 1, profile)},
                         {0, 0}};
  if (UpdateSnapsPerUnit(*doc)) rect = geometry::kEmptyBounds;
  // Read only after UpdateSnapsPerUnit, since that call may change the subdivisions.
  const framework::RulerGridSettings& grid = framework::GetRulerGridSettings();
  messages.subdivisions[0] = grid.horizontalSubdivisions;
  messages.subdivisions[1] = grid.verticalSubdivisions;
  ForEachView(*doc, &SendRulerMessages, reinterpret_cast<intptr_t>(&messages), 0);
  return 1;
}

bool ApplyDocumentRulerSettings(CWindowDocument& doc, nativefile::CProfileDocument& profile) {
  document::CDrawing* drawing = doc.Drawing();
  if (!drawing) return false;
  // Copied by value before the settings are rewritten; references would compare the new units with
  // themselves.
  const foundation::UnitDef before[2] = {framework::GetRulerGridSettings().horizontalUnit,
                                         framework::GetRulerGridSettings().verticalUnit};
  int16_t changed = 0;
  geometry::BoundsL rect = {0, 0, 0, 0};
  (void)ApplyProfileSettingsToWindow(&doc, changed, rect);
  // The views of every window of the document start from the ruler values as their origin.
  const int32_t origin[2] = {RulerValueOf(drawing->Props(), 0, profile),
                             RulerValueOf(drawing->Props(), 1, profile)};
  for (CDrawView* view : doc.Views()) {
    geometry::PointL at = view->PageOrigin();
    // Zero counts as no value: with origins 300 and 0 only x moves, to 300, and y keeps the view's
    // own position.
    if (origin[0]) at.x = origin[0];
    if (origin[1]) at.y = origin[1];
    view->SetPageOrigin(at);
    UpdateRulers(*view, 0);
  }
  const framework::RulerGridSettings& grid = framework::GetRulerGridSettings();
  // The rectangle doubles as a flag. It starts as zeros and becomes kEmptyBounds only when
  // UpdateSnapsPerUnit reported a change, so its left edge tells of that change here.
  return rect.left == geometry::kEmptyBoundsLow ||
         !foundation::UnitDefsEqual(before[0], grid.horizontalUnit) ||
         !foundation::UnitDefsEqual(before[1], grid.verticalUnit);
}

foundation::CUnitCollection* ActiveDrawingUnits() {
  document::CDrawDocument* doc = document::GetActiveDocument();
  return doc && doc->Drawing() ? nativefile::FindDrawingUnits(*doc->Drawing()) : nullptr;
}

}  // namespace app
