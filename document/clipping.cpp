/*
 * Answers both clipping queries with a fixed false, whatever the context holds.
 */
#include "document/clipping.h"

namespace document {

bool IsCollectingClipOutline(const graphics::CRenderContext&) {
  return false;
}

bool ClipGroupsAvailable() {
  return false;
}

}  // namespace document
