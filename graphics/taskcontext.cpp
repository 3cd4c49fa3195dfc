/*
 * Keeps the context as a pointer in the foundation task registry, looked up anew on each call, so
 * nothing here owns or frees it.
 */
#include "graphics/taskcontext.h"

#include "foundation/taskregistry.h"

namespace graphics {

CRenderContext* GetTaskRenderContext() {
  const foundation::TaskRegistry* registry = foundation::GetTaskRegistry();
  return registry ? static_cast<CRenderContext*>(registry->renderContext) : nullptr;
}

void SetTaskRenderContext(CRenderContext* context) {
  if (foundation::TaskRegistry* registry = foundation::GetTaskRegistry()) {
    registry->renderContext = context;
  }
}

}  // namespace graphics
