// What every fuzz target is built on. A target is one file FOLDER/fuzz/NAME.cpp
// that defines two functions:
//
//   void FuzzSeeds(fuzzkit::Seeds& seeds);
//   extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
//
// FuzzSeeds makes small valid inputs with the same calls the tests use (a
// recorded metafile, a packed DIB, a profile file), so that fuzzing starts from
// inputs that reach deep. The entry function reads one input and returns 0; it
// must leave no handle, window or file behind, so that a million inputs in one
// process cost what one does.
//
// The kit starts the platform once before the first input, in a throwaway
// INKSTRA_HOME whose drives C:, H: and Z: all lie inside it, on the headless
// display and the virtual clock, in the fuzz build and in the replay tests
// alike.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

// A fault the sanitizers cannot see, reported as a crash with the condition
// that failed.
#define FUZZ_CHECK(condition)                                                            \
  do {                                                                                   \
    if (!(condition)) {                                                                  \
      std::fprintf(stderr, "%s:%d: check failed: %s\n", __FILE__, __LINE__, #condition); \
      __builtin_trap();                                                                  \
    }                                                                                    \
  } while (0)

namespace fuzzkit {

// A seed: the file name it is written under and its bytes.
struct Seed {
  std::string name;
  std::string bytes;
};
using Seeds = std::vector<Seed>;

// Starts the platform for fuzzing (once; later calls do nothing).
void Start();
// The throwaway INKSTRA_HOME.
const std::string& Home();

// Runs one input through body and traps when it leaks global memory handles
// or GDI objects: a target run a million times in one process would otherwise
// fill the 16-bit handle tables and stop reaching anything. An input that
// leaves more of them than there were is run a second time, and a leak is
// what the second run leaves too; what the platform makes once on first use
// (the brushes of the system colours, a font) only the first run makes.
int RunWithoutLeaks(const uint8_t* data, size_t size, void (*body)(const uint8_t*, size_t));

// Reads an input front to back. Numbers are little-endian and read as 0 once
// the bytes run out, so that every input means something.
class Input {
 public:
  Input(const uint8_t* data, size_t size) : m_data(data), m_size(size) {}

  uint8_t U8();
  uint16_t U16();
  uint32_t U32();
  int16_t S16() { return static_cast<int16_t>(U16()); }
  int32_t S32() { return static_cast<int32_t>(U32()); }
  bool Bool() { return (U8() & 1) != 0; }
  // A value in [0, count); 0 when count is 0.
  uint32_t Below(uint32_t count);
  // The next n bytes, fewer at the end.
  std::string_view Bytes(size_t n);
  // The bytes up to the next NUL (which is passed over) or the end.
  std::string Text();
  // Everything not read yet.
  std::string_view Rest();
  size_t Remaining() const { return m_size - m_at; }

 private:
  const uint8_t* m_data;
  size_t m_size;
  size_t m_at = 0;
};

// Builds seeds in the form Input reads them.
class Writer {
 public:
  Writer& U8(uint8_t v);
  Writer& U16(uint16_t v);
  Writer& U32(uint32_t v);
  Writer& Bytes(std::string_view bytes);
  Writer& Bytes(const std::vector<uint8_t>& bytes);
  // The text and its terminating NUL.
  Writer& Text(std::string_view text);
  const std::string& Str() const { return m_bytes; }

 private:
  std::string m_bytes;
};

}  // namespace fuzzkit

// Defined by each target; a target without seeds (one written for libFuzzer
// alone) leaves FuzzSeeds out.
__attribute__((weak)) void FuzzSeeds(fuzzkit::Seeds& seeds);
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size);
