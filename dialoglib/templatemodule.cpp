/*
 * Answers the template reader's class-name and resource lookups for the one module instance given
 * at construction.
 */
#include "dialoglib/templatemodule.h"

#include "quilmar.h"

namespace quilmar {

const char* CTemplateModule::ClassName(int16_t classWord) {
  return QMINDEXEDCLASS(m_instance, classWord);
}

uint16_t CTemplateModule::FindResource(uint16_t type, uint16_t name) {
  // The reader passes type before name; Windows takes the name first.
  return ::FindResource(m_instance, MAKEINTRESOURCE(name), MAKEINTRESOURCE(type));
}

}  // namespace quilmar
