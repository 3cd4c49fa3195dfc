// What the libraries of the application keep for a run of the program. Each of dialogs, app and
// tools keeps one state of its own, made of parts: one part per file that holds objects for the
// run (its dialogs and command objects, registries, settings, flags). A part is made on its first
// use and destroyed with its library's state, the part made last first. The program object ends
// every library's state, the highest library first, before the process ends, so no object of
// these libraries is a namespace-scope or function-local static whose destruction nobody
// ordered. A test program or a deliverable without the program object (the player) finds its
// parts made on use and keeps them to its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace framework {

// One file's objects for the run.
class CStatePart {
 public:
  CStatePart() = default;
  CStatePart(const CStatePart&) = delete;
  CStatePart& operator=(const CStatePart&) = delete;
  virtual ~CStatePart() = default;
};

// The libraries that keep a state, lowest first.
enum class StateLibrary : uint8_t { kDialogs, kApp, kTools, kCount };

// One library's parts by index.
class CLibraryState {
 public:
  explicit CLibraryState(size_t partCount);
  CLibraryState(const CLibraryState&) = delete;
  CLibraryState& operator=(const CLibraryState&) = delete;
  // The parts, the last made first. A part that a destructor uses again after its end is made
  // afresh and ends too.
  ~CLibraryState();

  // The part at an index, made on first use; T derives from CStatePart and is the one type the
  // index stands for.
  template <class T>
  T& Part(size_t index) {
    CStatePart* part = index < m_parts.size() ? m_parts[index] : nullptr;
    if (!part) part = Keep(index, std::make_unique<T>());
    return static_cast<T&>(*part);
  }
  // How many parts are made.
  size_t MadeCount() const { return m_made.size(); }

 private:
  CStatePart* Keep(size_t index, std::unique_ptr<CStatePart> part);

  std::vector<CStatePart*> m_parts;  // owned; null while not made
  std::vector<size_t> m_made;        // the indices in the order they were made
};

// A library's state, made on first use with room for its parts.
CLibraryState& LibraryState(StateLibrary library, size_t partCount);
// Whether a library's state is made.
bool HasLibraryState(StateLibrary library);
// Ends every library's state, the highest library first. A later use makes a new one.
void EndLibraryStates();

}  // namespace framework
