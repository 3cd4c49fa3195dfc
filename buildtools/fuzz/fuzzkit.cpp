#include "buildtools/fuzz/fuzzkit.h"

#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "platform/platform.h"
#include "win/windows.h"

namespace fuzzkit {
namespace {

std::string g_home;

void RemoveHome() {
  std::error_code ec;
  if (!g_home.empty()) std::filesystem::remove_all(g_home, ec);
}

}  // namespace

void Start() {
  if (!g_home.empty()) return;
  ::setenv("INKSTRA_TEST", "1", 1);
  ::setenv("INKSTRA_DISPLAY", "headless", 1);
  std::string tmpl = std::filesystem::temp_directory_path().string() + "/inkstra-fuzz-XXXXXX";
  std::vector<char> buf(tmpl.begin(), tmpl.end());
  buf.push_back(0);
  if (!::mkdtemp(buf.data())) {
    std::perror("inkstra fuzz: cannot make a home folder");
    std::abort();
  }
  g_home = buf.data();
  std::atexit(&RemoveHome);
  ::setenv("INKSTRA_HOME", g_home.c_str(), 1);
  platform::ResetForTests();
  platform::HomeDir();
  // Every drive lies inside the home, so that an input naming a file anywhere
  // (Z: is the host's root otherwise, H: the user's home) stays in it. The 256
  // MiB an input may hold in the fuzz build cover the input, the sanitizers'
  // share and 64 MiB of bitmaps (one 4K 32-bit surface and more), not the
  // 128 MiB people have.
  std::filesystem::create_directories(g_home + "/h");
  std::filesystem::create_directories(g_home + "/z");
  {
    std::ofstream ini(g_home + "/platform.ini", std::ios::binary | std::ios::trunc);
    ini << "[drives]\nC=" << g_home << "/drive_c\nH=" << g_home << "/h\nZ=" << g_home
        << "/z\n\n[memory]\nBitmapBudgetKB=65536\n";
  }
  platform::ResetForTests();
  platform::ClockSetVirtual(true);
  // What the platform makes on first use, made now rather than by the first
  // input.
  for (int i = 0; i <= SYSTEM_FIXED_FONT; ++i) GetStockObject(i);
  HDC screen = GetDC(0);
  HDC mem = CreateCompatibleDC(screen);
  DeleteDC(mem);
  ReleaseDC(0, screen);
}

const std::string& Home() {
  return g_home;
}

int RunWithoutLeaks(const uint8_t* data, size_t size, void (*body)(const uint8_t*, size_t)) {
  Start();
  size_t memory = platform::OpenMemoryHandles(), gdi = platform::OpenGdiObjects();
  body(data, size);
  if (platform::OpenMemoryHandles() <= memory && platform::OpenGdiObjects() <= gdi) return 0;
  memory = platform::OpenMemoryHandles();
  gdi = platform::OpenGdiObjects();
  body(data, size);
  if (platform::OpenMemoryHandles() > memory || platform::OpenGdiObjects() > gdi) {
    std::fprintf(stderr, "inkstra fuzz: the input leaks %zu memory handles and %zu GDI objects\n",
                 platform::OpenMemoryHandles() - memory, platform::OpenGdiObjects() - gdi);
    __builtin_trap();
  }
  return 0;
}

uint8_t Input::U8() {
  return m_at < m_size ? m_data[m_at++] : 0;
}

uint16_t Input::U16() {
  uint16_t lo = U8();
  return static_cast<uint16_t>(lo | (U8() << 8));
}

uint32_t Input::U32() {
  uint32_t lo = U16();
  return lo | (uint32_t(U16()) << 16);
}

uint32_t Input::Below(uint32_t count) {
  return count ? U32() % count : 0;
}

std::string_view Input::Bytes(size_t n) {
  n = std::min(n, m_size - m_at);
  std::string_view v(reinterpret_cast<const char*>(m_data + m_at), n);
  m_at += n;
  return v;
}

std::string Input::Text() {
  size_t start = m_at;
  while (m_at < m_size && m_data[m_at] != 0) ++m_at;
  std::string text(reinterpret_cast<const char*>(m_data + start), m_at - start);
  if (m_at < m_size) ++m_at;
  return text;
}

std::string_view Input::Rest() {
  return Bytes(m_size - m_at);
}

Writer& Writer::U8(uint8_t v) {
  m_bytes.push_back(static_cast<char>(v));
  return *this;
}

Writer& Writer::U16(uint16_t v) {
  return U8(uint8_t(v)).U8(uint8_t(v >> 8));
}

Writer& Writer::U32(uint32_t v) {
  return U16(uint16_t(v)).U16(uint16_t(v >> 16));
}

Writer& Writer::Bytes(std::string_view bytes) {
  m_bytes.append(bytes);
  return *this;
}

Writer& Writer::Bytes(const std::vector<uint8_t>& bytes) {
  m_bytes.append(reinterpret_cast<const char*>(bytes.data()), bytes.size());
  return *this;
}

Writer& Writer::Text(std::string_view text) {
  return Bytes(text).U8(0);
}

}  // namespace fuzzkit

#if defined(INKSTRA_FUZZ)

// libFuzzer passes flags that start with "--" on untouched: --seeds=DIR writes
// the target's seeds into DIR (keeping files that are there) and ends.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
  fuzzkit::Start();
  for (int i = 1; i < *argc; ++i) {
    const char* a = (*argv)[i];
    if (std::strncmp(a, "--seeds=", 8) != 0) continue;
    std::filesystem::path dir(a + 8);
    std::error_code ec;
    std::filesystem::create_directories(dir, ec);
    fuzzkit::Seeds seeds;
    if (FuzzSeeds) FuzzSeeds(seeds);
    for (const fuzzkit::Seed& s : seeds) {
      std::ofstream f(dir / ("seed-" + s.name), std::ios::binary | std::ios::trunc);
      f.write(s.bytes.data(), std::streamsize(s.bytes.size()));
    }
    std::printf("wrote %zu seeds to %s\n", seeds.size(), dir.c_str());
    std::exit(0);
  }
  return 0;
}

#endif
