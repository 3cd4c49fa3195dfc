// The drawing scope of the units follows the active document: its drawing's custom units while
// it carries them, the program's otherwise.
#include <gtest/gtest.h>

#include "app/viewrulers.h"
#include "document/drawdocument.h"
#include "foundation/units.h"
#include "foundation/upcalls.h"
#include "nativefile/unitlistrecord.h"

namespace app {
namespace {

TEST(ActiveDrawingUnits, TheDrawingScopeIsTheActiveDrawingsOwnWhileItCarriesUnits) {
  foundation::UnitRegistry registry;
  const foundation::Upcalls saved = foundation::GetUpcalls();
  foundation::Upcalls calls = saved;
  calls.activeDrawingUnits = &ActiveDrawingUnits;
  foundation::SetUpcalls(calls);
  {
    document::CDrawDocument plain;
    plain.OnActivate(1);
    EXPECT_EQ(ActiveDrawingUnits(), nullptr);
    EXPECT_EQ(&foundation::GetUnitsRecord(foundation::UNITSCOPE_DRAWING, registry),
              &registry.drawingUnits);
    document::CDrawDocument carrying;
    foundation::CUnitCollection* units = nativefile::EnsureDrawingUnits(*carrying.Drawing());
    ASSERT_NE(units, nullptr);
    carrying.OnActivate(1);
    EXPECT_EQ(ActiveDrawingUnits(), units);
    EXPECT_EQ(&foundation::GetUnitsRecord(foundation::UNITSCOPE_DRAWING, registry), units);
  }
  // The documents are gone: none is active.
  EXPECT_EQ(ActiveDrawingUnits(), nullptr);
  foundation::SetUpcalls(saved);
}

}  // namespace
}  // namespace app
