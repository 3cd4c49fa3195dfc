#include "framework/tool.h"

#include "document/viewrecord.h"

namespace framework {

namespace {

CToolBase* g_currentTool = nullptr;

}  // namespace

CToolBase::~CToolBase() {
  if (g_currentTool == this) g_currentTool = nullptr;
}

int16_t CToolBase::IsCurrent() const {
  return IsCurrentTool(this);
}

int16_t CToolBase::IsAvailable() const {
  return document::GetActiveView() ? 1 : 0;
}

CToolBase* GetCurrentTool() {
  return g_currentTool;
}

void SetCurrentTool(CToolBase* tool) {
  g_currentTool = tool;
}

int16_t IsCurrentTool(const CToolBase* tool) {
  return tool && tool == g_currentTool ? 1 : 0;
}

CToolView* GetActiveToolView() {
  return dynamic_cast<CToolView*>(document::GetActiveView());
}

}  // namespace framework
