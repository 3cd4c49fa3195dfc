// What the text fuzz targets share: the graphics engine with its stock attributes and the text
// engine, started once for the whole run, and a task registry of its own for each input.
#pragma once

#include <memory>

#include "foundation/taskregistry.h"
#include "graphics/engine.h"
#include "graphics/stockattributes.h"
#include "textengine/enginepool.h"

namespace textfuzz {

inline void StartEngines() {
  static const bool started = [] {
    graphics::AddEngineUser();
    graphics::CreateStockAttributes();
    textengine::InitTextEngine();
    return true;
  }();
  (void)started;
}

// One input's task: the engines started, a registry made, and gone again with the scope.
class CInputTask {
 public:
  CInputTask() {
    StartEngines();
    foundation::CreateTaskRegistry(m_registry);
  }
  ~CInputTask() { foundation::DestroyTaskRegistry(m_registry); }
  CInputTask(const CInputTask&) = delete;
  CInputTask& operator=(const CInputTask&) = delete;

 private:
  std::unique_ptr<foundation::TaskRegistry> m_registry;
};

}  // namespace textfuzz
