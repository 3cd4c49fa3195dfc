// The hint library's stand-in for the hint tests: a module of strings only (its
// resource script), loaded under the hint library's file name.
#include "platform/module.h"
