// The rulers of a document window as the application's ruler settings see them. Each ruler
// keeps a unit of its own, copied from the application's when the window is made. While its
// drawing is the active one it listens to the ruler settings: its unit is written into the
// record of its axis, and when that record changes it takes the record over and shows its
// labels in the new unit.
#pragma once

#include <cstdint>

#include "foundation/statecontext.h"
#include "foundation/units.h"
#include "geometry/bounds.h"

namespace nativefile {
class CProfileDocument;
}

namespace app {

class CDrawView;
class CMDIChildFrame;
class CWindowDocument;

class CViewRuler : public foundation::CStateListener {
 public:
  CViewRuler(CDrawView& view, bool vertical);
  CViewRuler(const CViewRuler&) = delete;
  CViewRuler& operator=(const CViewRuler&) = delete;
  ~CViewRuler();

  bool Vertical() const { return m_vertical; }
  bool Listening() const { return m_listening; }
  const foundation::UnitDef& Unit() const { return m_unit; }
  // A unit of the ruler's own (the window's rulers dialog sets it): shown at once.
  void SetUnit(const foundation::UnitDef& unit);

  // Listens again, writing its unit into the settings; or stops listening.
  void Attach(bool listen);
  // Takes the record of its axis over.
  void OnChange(foundation::CStateContext* context) override;

 private:
  // The label step of the ruler control: one unit in world units.
  void ShowUnit();

  CDrawView& m_view;
  bool m_vertical;
  bool m_listening = false;
  foundation::UnitDef m_unit;
};

// The window's two rulers, horizontal first, listen to the ruler settings (attach 1) or stop
// (0), inside one change batch so that the settings' listeners hear of it once. 1, so that a
// walk over a document's windows goes on.
int16_t SyncViewRulers(CMDIChildFrame& window, int16_t attach);

// Where a drawing keeps its rulers' settings, and the profile's defaults of the origin.
enum : uint16_t {
  PROP_HRULER_UNIT = 212,
  PROP_VRULER_UNIT = 213,
  PROP_HRULER_ORIGIN = 214,
  PROP_VRULER_ORIGIN = 215,
  PROFILE_HRULER_ORIGIN = 1019,
  PROFILE_VRULER_ORIGIN = 1020,
};
// The drawing's ruler and snap settings made the application's: the units of its rulers
// (properties 212 and 213, else the profile's list 112) written into the ruler settings,
// the ruler origin (properties 214 and 215, else entries 1019 and 1020 of the profile's list
// 104) given to the views of every window of the document, and the snaps per unit. Whether
// the ruler settings changed.
bool ApplyDocumentRulerSettings(CWindowDocument& doc, nativefile::CProfileDocument& profile);

// The drawing's measuring settings, else the profile's, made the application's (null: the
// active drawing; nothing while no drawing is open): the rulers' units (properties 212 and
// 213, else the profile's list 112; with neither the default length unit) become the first
// and second unit of the root units settings and of the ruler settings, and a custom unit
// named there is registered; the ruler values (214 and 215, else 1019 and 1020 of list 104)
// and the subdivisions (202 and 203, else 1044 and 1045; without either the units' own) go to
// both rulers of every view (WM_USER+1107 and WM_USER+1105, never the value 0). changed is
// set when the settings were applied, and rect is made empty (the whole window to redraw)
// when the subdivisions changed. 0 when nothing was applied.
int16_t ApplyProfileSettingsToWindow(CWindowDocument* doc, int16_t& changed,
                                     geometry::BoundsL& rect);

}  // namespace app
