// Message formats of the graphics filter library as any filter may give them: the text made
// with the values never passes 255 characters, and nothing but the number and character
// conversions reads a value.
//
// Input: the first 22 bytes are the eleven 16-bit values (the code and ten more); the rest is
// the format.
#include <cstdint>
#include <cstring>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "translate/translationstatus.h"

namespace {

void Run(const uint8_t* data, size_t size) {
  int16_t values[11] = {};
  const size_t head = size < sizeof values ? size : sizeof values;
  std::memcpy(values, data, head);
  const std::string format(reinterpret_cast<const char*>(data) + head, size - head);
  const std::string text = translate::FormatFilterMessage(format.c_str(), values, 11);
  FUZZ_CHECK(text.size() <= 255);
  // A format without a conversion comes out as it went in, up to its first zero.
  if (format.find('%') == std::string::npos) {
    const std::string plain = std::string(format.c_str()).substr(0, 255);
    FUZZ_CHECK(text == plain);
  }
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  const std::string values(22, '\x01');
  seeds.push_back({"numbers", values + "Element %d of %5i: %x %X %c %u %%"});
  seeds.push_back({"strings", values + "%s at %p wrote %n, %ld %-08.3f"});
  seeds.push_back({"trailing", values + "100%"});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
