// The text engine's results: 0 for success, a negative code for each kind of failure. Every
// engine operation that can fail answers one of these.
#pragma once

#include <cstdint>

namespace textengine {

enum : int16_t {
  ENGINE_OK = 0,
  // No frame of the context has the given frame id.
  ENGINE_NO_FRAME = -1,
  // A node stream refused a record, or a stored record could not be read.
  ENGINE_STREAM = -2,
  ENGINE_NO_MEMORY = -3,
  // Not an engine object: an unknown frame, a node or selection record without its tag.
  ENGINE_BAD_HANDLE = -4,
  // A required object is missing, or the request is refused.
  ENGINE_MISSING = -5,
  // Nothing to work on: no text at a point, an unusable region.
  ENGINE_NOTHING = -6,
  ENGINE_INVALID = -7,
  // A position query found no position.
  ENGINE_NOT_FOUND = -8,
};

}  // namespace textengine
