#include <vector>

#include "foundation/leaning.h"

int CountNone() { return CountOf({}); }
