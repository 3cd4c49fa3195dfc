// What the template reader needs of a template's module: the class names its
// class words stand for and the resources its creation data names.
#pragma once

#include "dialoglib/templateitem.h"
#include "win/windows.h"

namespace quilmar {

class CTemplateModule : public TemplateModule {
 public:
  explicit CTemplateModule(HINSTANCE instance) : m_instance(instance) {}
  const char* ClassName(int16_t classWord) override;
  uint16_t FindResource(uint16_t type, uint16_t name) override;

 private:
  HINSTANCE m_instance;
};

}  // namespace quilmar
