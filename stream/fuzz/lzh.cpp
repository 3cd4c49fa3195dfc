// The LZH decoder over any bytes, and the coder's round trip: the input's first byte picks
// the dictionary bits, the next two the output size asked of the decoder (up to 64 KiB); the
// rest is decoded as a stream, then encoded and decoded, which must give it back.
#include <cstring>
#include <span>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "stream/lzhcoder.h"

namespace {

void Run(const uint8_t* data, size_t size) {
  fuzzkit::Input in(data, size);
  const int16_t bits = static_cast<int16_t>(in.U8() % 16);
  const uint32_t wanted = in.U16();
  const std::string_view rest = in.Rest();
  const std::span<const uint8_t> bytes(reinterpret_cast<const uint8_t*>(rest.data()), rest.size());

  std::vector<uint8_t> out;
  uint16_t error = 0;
  const bool ok = stream::DecodeLZHBytes(bytes, wanted, out, &error);
  FUZZ_CHECK(ok == (error == stream::kLzhErrorNone));
  FUZZ_CHECK(out.size() <= wanted);
  FUZZ_CHECK(!ok || out.size() == wanted);

  std::vector<uint8_t> stream;
  FUZZ_CHECK(stream::EncodeLZHBytes(bytes, bits, stream));
  std::vector<uint8_t> back;
  FUZZ_CHECK(stream::DecodeLZHBytes(stream, uint32_t(bytes.size()), back, &error));
  FUZZ_CHECK(back.size() == bytes.size() &&
             (bytes.empty() || std::memcmp(back.data(), bytes.data(), bytes.size()) == 0));
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  const char* texts[] = {"", "a", "abracadabra abracadabra abracadabra",
                         "The drawing holds a page, the page a layer, the layer a symbol."};
  for (const char* t : texts) {
    std::vector<uint8_t> data(t, t + std::strlen(t));
    for (int16_t bits : {11, 13}) {
      std::vector<uint8_t> stream;
      if (!stream::EncodeLZHBytes(data, bits, stream)) continue;
      fuzzkit::Writer w;
      w.U8(uint8_t(bits));
      w.U16(uint16_t(data.size()));
      w.Bytes(stream);
      seeds.push_back(
          {"stream-" + std::to_string(bits) + "-" + std::to_string(data.size()), w.Str()});
    }
  }
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
