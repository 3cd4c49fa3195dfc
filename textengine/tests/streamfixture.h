// Node streams for the tests: big-endian byte builders, a channel that gives out after a
// number of bytes, and run naming over a small table.
#pragma once

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

#include "textengine/nodestream.h"

namespace textengine::test {

inline void AppendBe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(uint8_t(v >> shift));
}
inline void AppendBe16(std::vector<uint8_t>& out, uint16_t v) {
  out.push_back(uint8_t(v >> 8));
  out.push_back(uint8_t(v));
}

inline std::vector<uint8_t> PairBytes(std::initializer_list<std::pair<uint32_t, uint32_t>> pairs) {
  std::vector<uint8_t> out;
  for (const auto& [a, b] : pairs) {
    AppendBe32(out, a);
    AppendBe32(out, b);
  }
  return out;
}

// Moves what it is asked to until budget bytes have gone, then only what is left of it: a
// disk that fills up, or a source cut short that cannot say how much it holds.
class CLimitedNodeStream {
 public:
  explicit CLimitedNodeStream(size_t budget, std::vector<uint8_t> bytes = {})
      : m_budget(budget), m_bytes(std::move(bytes)) {}

  NodeStream Channel() { return NodeStream{reinterpret_cast<uintptr_t>(this), 0, &Transfer}; }
  size_t Moved() const { return m_moved; }
  size_t Calls() const { return m_calls; }

 private:
  static uint16_t Transfer(uint16_t count, void* buffer, uintptr_t self, uintptr_t) {
    auto* s = reinterpret_cast<CLimitedNodeStream*>(self);
    ++s->m_calls;
    size_t n = count;
    if (n > s->m_budget - s->m_moved) n = s->m_budget - s->m_moved;
    if (!s->m_bytes.empty()) {
      if (n > s->m_bytes.size() - s->m_moved) n = s->m_bytes.size() - s->m_moved;
      std::copy_n(s->m_bytes.data() + s->m_moved, n, static_cast<uint8_t*>(buffer));
    }
    s->m_moved += n;
    return uint16_t(n);
  }

  size_t m_budget;
  std::vector<uint8_t> m_bytes;
  size_t m_moved = 0;
  size_t m_calls = 0;
};

// Names runs by their place in a table, from 1 (0 names nothing).
struct RunTable {
  std::vector<CTextRun*> runs;

  RunNaming Naming() const {
    return RunNaming{&Identify, &Resolve, reinterpret_cast<uintptr_t>(this)};
  }

  static uint32_t Identify(const CTextRun* run, uintptr_t self) {
    const auto& runs = reinterpret_cast<const RunTable*>(self)->runs;
    for (size_t i = 0; i < runs.size(); ++i)
      if (runs[i] == run) return uint32_t(i + 1);
    return 0;
  }
  static CTextRun* Resolve(uint32_t identifier, uintptr_t self) {
    const auto& runs = reinterpret_cast<const RunTable*>(self)->runs;
    return identifier >= 1 && identifier <= runs.size() ? runs[identifier - 1] : nullptr;
  }
};

}  // namespace textengine::test
