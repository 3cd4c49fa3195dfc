// What the text fuzz targets share: the graphics engine with its stock attributes and the text
// engine, started once for the whole run, and a task registry of its own for each input.
#pragma once

#include <cstring>
#include <memory>

#include "foundation/taskregistry.h"
#include "graphics/engine.h"
#include "graphics/stockattributes.h"
#include "text/textblock.h"
#include "textengine/enginepool.h"
#include "textengine/paragraph.h"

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

// An empty composed frame text in Liberation Sans at 2400 units; null when it cannot be made.
inline foundation::SharedRef<text::CTextBlock> NewEmptyText() {
  graphics::FontRecord font{};
  font.height = 2400;
  std::strcpy(font.faceName, "Liberation Sans");
  textengine::ParagraphRecord paragraph;
  textengine::InitParagraphRecord(paragraph);
  return foundation::SharedRef<text::CTextBlock>(foundation::TryNewShared<text::CTextBlock>(
      "", &font, nullptr, nullptr, nullptr, &paragraph, nullptr, nullptr, nullptr, false));
}

}  // namespace textfuzz
