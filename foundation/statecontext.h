// Change-notification contexts: a piece of shared application state with the
// listeners that follow it. Whoever changes the state announces it, and every
// listener but the one that made the change hears of it once; a batch gathers a
// burst of changes into one notification at its end.
#pragma once

#include <cstdint>
#include <list>
#include <memory>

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

  // The object the context holds as its current value (the attribute the user chose last,
  // for the attribute contexts), or null. The context owns it; the foundation knows nothing
  // of its class, so readers name it: GetObjectAs<graphics::CLineFill>().
  const void* GetObject() const { return m_object.get(); }
  template <class T>
  const T* GetObjectAs() const {
    return static_cast<const T*>(m_object.get());
  }
  // The held object for a change made in place; the caller announces the change.
  template <class T>
  T* MutableObjectAs() {
    return static_cast<T*>(m_object.get());
  }
  // Takes the object over (null holds none) and destroys the one held before. Tells nobody:
  // the caller announces the change.
  template <class T>
  void SetObject(std::unique_ptr<T> object) {
    T* raw = object.release();
    m_object = HeldObject(raw, [](void* p) { delete static_cast<T*>(p); });
  }
  void ClearObject() { m_object.reset(); }
  // Replaces the held object by a clone of the given one (null holds none), records that the
  // value was replaced as a whole (kind hint 2) and tells the listeners. A clone that fails for
  // want of memory leaves the context holding nothing, which the listeners then see.
  template <class T>
  void SetObjectClone(const T* object, const CStateListener* sender) {
    std::unique_ptr<T> clone;
    if (object) {
      auto copy = object->Clone();
      clone.reset(static_cast<T*>(copy.release()));
    }
    SetObject(std::move(clone));
    m_kindHint = 2;
    NotifyChange(sender);
  }
  // What a change of the held object changed (the interior fill context: 0 the fore colour,
  // 1 the back colour, 2 the whole fill); 0 at first.
  int16_t ChangeMode() const { return m_changeMode; }
  void SetChangeMode(int16_t mode) { m_changeMode = mode; }

  // What changed in the held object since the listeners were last told; set by the piecewise
  // changes of the current line and read by those who merge the change into their own copy.
  // The kind hint is 2 when the value was replaced as a whole; the colour hint has bit 1 for
  // the fore colour, 2 for the back colour and 4 for the line's paint.
  int16_t KindHint() const { return m_kindHint; }
  int16_t ColorHint() const { return m_colorHint; }
  int16_t StyleHint() const { return m_styleHint; }
  int16_t WeightHint() const { return m_weightHint; }
  void SetKindHint(int16_t hint) { m_kindHint = hint; }
  void AddColorHint(int16_t bits) { m_colorHint = static_cast<int16_t>(m_colorHint | bits); }
  void SetColorHint(int16_t bits) { m_colorHint = bits; }
  void SetStyleHint(int16_t hint) { m_styleHint = hint; }
  void SetWeightHint(int16_t hint) { m_weightHint = hint; }
  bool AnyHint() const { return m_kindHint || m_colorHint || m_styleHint || m_weightHint; }
  void ClearHints() { m_kindHint = m_colorHint = m_styleHint = m_weightHint = 0; }
  // After a run of piecewise changes: tells the listeners once when any hint is set, then
  // clears the hints. 1 when the listeners were told.
  int16_t FlushHints(const CStateListener* sender);

  // Listener bookkeeping. Removing works at any time, also from inside OnChange.
  ListenerList::iterator AddListener(CStateListener* listener);
  int16_t AddListenerOnce(CStateListener* listener);
  void RemoveListener(const CStateListener* listener);
  const ListenerList& Listeners() const { return m_listeners; }

 private:
  void TellListeners(const CStateListener* sender);

  using HeldObject = std::unique_ptr<void, void (*)(void*)>;

  ListenerList m_listeners;
  HeldObject m_object{nullptr, [](void*) {}};
  int16_t m_changeMode = 0;
  int16_t m_kindHint = 0;
  int16_t m_colorHint = 0;
  int16_t m_styleHint = 0;
  int16_t m_weightHint = 0;
  int16_t m_batchOpen = 0;
  int16_t m_changed = 0;
  // Set while the listeners are told: removals then leave a null entry behind,
  // which the walk skips and which is dropped when the walk ends.
  int16_t m_walking = 0;
  bool m_holesLeft = false;
};

// The edit state that the undo history of the active document publishes: whether Undo and
// Redo can run, and the string ids of their menu texts. The Edit menu listens to it.
class CEditStateContext : public CStateContext {
 public:
  int16_t canUndo = 0;
  int16_t canRedo = 0;
  uint16_t undoNameId = 0;
  uint16_t redoNameId = 0;
};

// The application's edit-state context, and its command-state context, which brackets an
// edit that changes every selected symbol in one change batch.
CEditStateContext& EditStateContext();
CStateContext& CommandStateContext();
// The active-view context: whatever depends on the active drawing view, its selection or the
// target printer it lays out for (menus, rulers, the panels that follow the active view)
// listens to it and asks again when it is told.
CStateContext& ActiveViewContext();
// The same context under the name the application frame gives it: its current value is the
// active view and its own field holds the current selection.
inline CStateContext& SelectionStateContext() {
  return ActiveViewContext();
}
// The current attribute contexts: each holds the attribute the user chose last and that new
// symbols receive (the current line, the current line ends, the current interior fill); the
// fill context also keeps its change mode, the line context its change hints.
CStateContext& CurrentLineContext();
CStateContext& CurrentLineEndsHolder();
CStateContext& CurrentFillContext();

}  // namespace foundation
