// The rulers of a document window as the application's ruler settings see them. Each ruler
// keeps a unit of its own, copied from the application's when the window is made. While its
// drawing is the active one it listens to the ruler settings: its unit is written into the
// record of its axis, and when that record changes it takes the record over and shows its
// labels in the new unit.
#pragma once

#include <cstdint>

#include "foundation/statecontext.h"
#include "foundation/units.h"

namespace app {

class CDrawView;
class CMDIChildFrame;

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

}  // namespace app
