// The render context of the current task: the one a task's symbols measure their bounds
// with while no drawing is under way. The application frame sets it for the task; until it
// does (and in the rendering library's client tasks that never set one) there is none, and
// symbols measure on a temporary context of their own.
#pragma once

#include "graphics/rendercontext.h"

namespace graphics {

// Null without a task registry or before SetTaskRenderContext.
CRenderContext* GetTaskRenderContext();
// The context stays the caller's; null forgets it. Nothing without a task registry.
void SetTaskRenderContext(CRenderContext* context);

}  // namespace graphics
