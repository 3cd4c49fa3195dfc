#include "framework/programstate.h"

namespace framework {

namespace {

// Plain pointers: nothing here is destroyed by the run time's exit, only by EndLibraryStates.
CLibraryState* g_states[size_t(StateLibrary::kCount)] = {};

}  // namespace

CLibraryState::CLibraryState(size_t partCount) : m_parts(partCount, nullptr) {}

CLibraryState::~CLibraryState() {
  // A part stays reachable while its destructor runs, so that what it destroys may still use it;
  // a part made again meanwhile joins the list and ends in turn.
  while (!m_made.empty()) {
    const size_t index = m_made.back();
    m_made.pop_back();
    CStatePart* part = m_parts[index];
    delete part;
    m_parts[index] = nullptr;
  }
}

CStatePart* CLibraryState::Keep(size_t index, std::unique_ptr<CStatePart> part) {
  if (index >= m_parts.size()) m_parts.resize(index + 1, nullptr);
  m_made.push_back(index);
  m_parts[index] = part.release();
  return m_parts[index];
}

CLibraryState& LibraryState(StateLibrary library, size_t partCount) {
  CLibraryState*& state = g_states[size_t(library)];
  if (!state) state = new CLibraryState(partCount);
  return *state;
}

bool HasLibraryState(StateLibrary library) {
  return g_states[size_t(library)] != nullptr;
}

void EndLibraryStates() {
  for (size_t i = size_t(StateLibrary::kCount); i-- > 0;) {
    // Reachable while it ends, for the same reason as its parts.
    delete g_states[i];
    g_states[i] = nullptr;
  }
}

}  // namespace framework
