// Buffers on the page kind of the platform's surfaces, so that a contender writing pixels
// into memory pays the same page-table walks as the surface it is measured against.
#pragma once

#include <sys/mman.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace bench {

// The platform asks for 2 MiB pages for surfaces of 4 MiB or more (platform/gdi/surface.cpp).
constexpr size_t kHugePage = size_t{2} << 20;
constexpr size_t kHugePageBytes = size_t{4} << 20;

// Zeroed bytes, on 2 MiB pages when there are 4 MiB or more of them, as a surface of the
// same size would be.
class CPageBuffer {
 public:
  explicit CPageBuffer(size_t bytes) : m_size(bytes) {
    const size_t rounded = (bytes + kHugePage - 1) / kHugePage * kHugePage;
    if (posix_memalign(&m_data, kHugePage, rounded) != 0) {
      m_data = nullptr;
      m_size = 0;
      return;
    }
    if (bytes >= kHugePageBytes) madvise(m_data, rounded, MADV_HUGEPAGE);
    std::memset(m_data, 0, bytes);
  }
  ~CPageBuffer() { std::free(m_data); }
  CPageBuffer(const CPageBuffer&) = delete;
  CPageBuffer& operator=(const CPageBuffer&) = delete;

  template <typename T = uint8_t>
  T* Data() const {
    return static_cast<T*>(m_data);
  }
  size_t Size() const { return m_size; }

 private:
  void* m_data = nullptr;
  size_t m_size = 0;
};

// How much of the bytes [p, p + bytes) lie on huge pages, as the kernel's smaps tells it for
// the mappings they overlap: "2 MiB pages (31 of 32 MiB)" or "4 KiB pages".
inline std::string PageKind(const void* p, size_t bytes) {
  const uintptr_t from = reinterpret_cast<uintptr_t>(p), to = from + bytes;
  FILE* f = std::fopen("/proc/self/smaps", "r");
  if (!f) return "pages unknown";
  char line[512];
  bool inside = false;
  unsigned long long hugeKb = 0;
  while (std::fgets(line, sizeof line, f)) {
    unsigned long long start = 0, end = 0, kb = 0;
    if (std::sscanf(line, "%llx-%llx ", &start, &end) == 2) {  // a mapping's first line
      inside = start < to && end > from;
      continue;
    }
    if (inside && std::sscanf(line, "AnonHugePages: %llu kB", &kb) == 1) hugeKb += kb;
  }
  std::fclose(f);
  if (!hugeKb) return "4 KiB pages";
  char text[96];
  const unsigned long long totalMb = (bytes + (size_t{1} << 20) - 1) >> 20;
  std::snprintf(text, sizeof text, "2 MiB pages (%llu of %llu MiB)",
                std::min(hugeKb >> 10, totalMb), totalMb);
  return text;
}

}  // namespace bench
