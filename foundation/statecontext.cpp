/*
 * Tells registered listeners about state changes, using one flag for "changed" and one for "batch
 * open". NotifyChange outside a batch opens one itself and closes it at once, so each round of
 * telling runs through EndBatch into TellListeners. Removals during that walk only blank their
 * entries, and the outermost walk sweeps them out when it ends. The accessors at the end return
 * shared contexts, built on first call.
 */
#include "foundation/statecontext.h"

#include <algorithm>

#include "foundation/listhelpers.h"

namespace foundation {

CStateContext::BatchToken CStateContext::BeginBatch() {
  if (m_batchOpen) return nullptr;
  m_batchOpen = 1;
  return &m_batchOpen;
}

int16_t CStateContext::EndBatch(BatchToken token, const CStateListener* sender) {
  if (!token) return 0;
  // The changed flag is cleared before the walk and the batch flag only after it, so a listener
  // that calls NotifyChange while being told gets 0 instead of starting a walk inside the walk.
  if (m_changed) {
    m_changed = 0;
    TellListeners(sender);
  }
  m_batchOpen = 0;
  return 1;
}

int16_t CStateContext::NotifyChange(const CStateListener* sender) {
  m_changed = 1;
  if (m_batchOpen) return 0;
  return EndBatch(BeginBatch(), sender);
}

int16_t CStateContext::FlushHints(const CStateListener* sender) {
  if (!AnyHint()) return 0;
  NotifyChange(sender);
  ClearHints();
  return 1;
}

void CStateContext::TellListeners(const CStateListener* sender) {
  ++m_walking;
  for (auto it = m_listeners.begin(); it != m_listeners.end();) {
    // The next node is taken first: the listener may remove itself.
    auto next = std::next(it);
    CStateListener* listener = *it;
    if (listener && listener != sender) listener->OnChange(this);
    it = next;
  }
  if (--m_walking == 0 && m_holesLeft) {
    m_holesLeft = false;
    m_listeners.remove(nullptr);
  }
}

CStateContext::ListenerList::iterator CStateContext::AddListener(CStateListener* listener) {
  return foundation::AddToList(listener, m_listeners);
}

int16_t CStateContext::AddListenerOnce(CStateListener* listener) {
  return foundation::AddToListOnce(listener, m_listeners);
}

void CStateContext::RemoveListener(const CStateListener* listener) {
  if (!m_walking) {
    foundation::RemoveFromList(listener, m_listeners);
    return;
  }
  // Erasing the node here could invalidate the iterator TellListeners has saved as its next stop,
  // so the entry is nulled in place. A null argument is turned away because it could match an
  // entry already blanked.
  auto it = std::find(m_listeners.begin(), m_listeners.end(), listener);
  if (it == m_listeners.end() || !listener) return;
  *it = nullptr;
  m_holesLeft = true;
}

CEditStateContext& EditStateContext() {
  static CEditStateContext context;
  return context;
}

CStateContext& CommandStateContext() {
  static CStateContext context;
  return context;
}

CStateContext& ActiveViewContext() {
  static CStateContext context;
  return context;
}

CStateContext& CurrentLineContext() {
  static CStateContext context;
  return context;
}

CStateContext& CurrentLineEndsHolder() {
  static CStateContext context;
  return context;
}

CStateContext& CurrentFillContext() {
  static CStateContext context;
  return context;
}

}  // namespace foundation
