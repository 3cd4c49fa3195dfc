#include "app/globalobjects.h"

namespace app {

int16_t CExitTable::Register(Handler handler) {
  if (!handler || m_count == kCapacity) return -1;
  m_handlers[m_count++] = handler;
  return 0;
}

void CExitTable::RunInReverse() {
  // A handler that registers another one while the table runs has it run too.
  while (m_count) {
    Handler handler = m_handlers[--m_count];
    m_handlers[m_count] = nullptr;
    handler();
  }
}

void RunModuleInitialisers(std::span<const ModuleInitialiser> modules, CExitTable& exits) {
  for (const ModuleInitialiser& module : modules)
    if (module.initialise) module.initialise(exits);
}

}  // namespace app
