// The unit line weights are shown in: the measuring unit of the line-weight role (role 3 of
// the unit table, the points), copied from the registry, or from the built-in table before
// the registry is filled.
#pragma once

#include "foundation/units.h"

namespace chrome {

const foundation::UnitDef& LineWeightUnit();

}  // namespace chrome
