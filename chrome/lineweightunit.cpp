/*
 * Refills one function-local static on every call and returns a reference to it, so references
 * from earlier calls show the new contents.
 */
#include "chrome/lineweightunit.h"

namespace chrome {

const foundation::UnitDef& LineWeightUnit() {
  static foundation::UnitDef unit;
  if (const foundation::UnitDef* registered = foundation::GetBuiltinUnit(foundation::UNIT_POINTS))
    foundation::CopyUnitDef(unit, *registered);
  else
    foundation::LoadUnitDef(foundation::UNIT_POINTS, unit);
  return unit;
}

}  // namespace chrome
