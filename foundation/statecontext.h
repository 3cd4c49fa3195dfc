// Change-notification contexts: a piece of shared application state with the
// listeners that follow it. Whoever changes the state announces it, and every
// listener but the one that made the change hears of it once; a batch gathers a
// burst of changes into one notification at its end.
#pragma once

#include <cstdint>
#include <list>

namespace foundation {

class CStateContext;

// Anything that follows a context. A listener that is told reads the new state
// from the context itself.
class CStateListener {
 public:
  virtual void OnChange(CStateContext* context) = 0;

 protected:
  ~CStateListener() = default;
};

// A context keeps its listeners in the order they were added. The walk that
// tells them tolerates any listener being removed during it, also one that has
// not been told yet: it is then skipped, never called after its removal.
class CStateContext {
 public:
  using ListenerList = std::list<CStateListener*>;
  // What BeginBatch hands out: the address of the batch flag, or null.
  using BatchToken = int16_t*;

  CStateContext() = default;
  CStateContext(const CStateContext&) = delete;
  CStateContext& operator=(const CStateContext&) = delete;
  virtual ~CStateContext() = default;

  // Opens a batch when none is open; a nested begin gets null and folds into
  // the outer batch.
  BatchToken BeginBatch();
  // With the outer batch's token: tells the listeners when something changed,
  // then closes the batch. A null token does nothing and gives 0.
  int16_t EndBatch(BatchToken token, const CStateListener* sender);
  // Marks the state changed; outside a batch the listeners are told at once.
  int16_t NotifyChange(const CStateListener* sender);

  bool IsBatchOpen() const { return m_batchOpen != 0; }
  bool IsChanged() const { return m_changed != 0; }

  // Listener bookkeeping. Removing works at any time, also from inside OnChange.
  ListenerList::iterator AddListener(CStateListener* listener);
  int16_t AddListenerOnce(CStateListener* listener);
  void RemoveListener(const CStateListener* listener);
  const ListenerList& Listeners() const { return m_listeners; }

 private:
  void TellListeners(const CStateListener* sender);

  ListenerList m_listeners;
  int16_t m_batchOpen = 0;
  int16_t m_changed = 0;
  // Set while the listeners are told: removals then leave a null entry behind,
  // which the walk skips and which is dropped when the walk ends.
  int16_t m_walking = 0;
  bool m_holesLeft = false;
};

}  // namespace foundation
