// The formatter with format strings from outside (string tables, files) and any
// number of arguments of any kind, under both code pages: the output stays in
// its buffer, ends in a zero and is counted right; the trace line likewise.
#include "foundation/format.h"

#include <cstring>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/platform.h"

namespace {

// The values an argument may point to.
struct Values {
  int16_t i16 = -7;
  int32_t i32 = 1234567;
  double real = -1234.5678;
  int16_t point[2] = {3, -4};
  int32_t rect[4] = {1, 2, 300000, -4};
  // Five bytes, then zeros. Under code page 932 the pair 82 41 is one two-byte character, under
  // 1252 it is two, so a precision of 3 as in "%.3s" ends between its halves.
  char text[8] = "ab\x82\x41z";
};

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  // A kind is a case number of the switch in the target: {1, 2, 3} passes i32, real and text.
  struct {
    const char* name;
    uint8_t kinds[3];
    const char* format;
  } cases[] = {
      {"positions", {0, 0, 0}, "%[0]02i/%[1]02i/%[2]02i"},
      {"widths", {1, 2, 3}, "%,12li|%07.2d|%-6s|"},
      {"elements", {4, 5, 0}, "%#P %,lR %c"},
      {"text", {3, 3, 3}, "%[1]s-%[0]s %.3s %q"},
      {"beyond", {0, 0, 0}, "%[5]s|%[9]i|%[32767]d %b %#x"},
  };
  for (const auto& c : cases) {
    fuzzkit::Writer w;
    // Code page 1252, a buffer of 48 bytes and three arguments, in the order the target reads
    // them.
    w.U8(0).U8(48).U8(3);
    for (uint8_t k : c.kinds) w.U8(k);
    w.Text(c.format);
    seeds.push_back({c.name, w.Str()});
  }
  fuzzkit::Writer dbcs;
  // Code page 932, size 0 and one text argument. The format ends in a lead byte with only the
  // terminating zero behind it.
  dbcs.U8(1).U8(0).U8(1).U8(3).Text("\x82%s\x82");
  seeds.push_back({"dbcs", dbcs.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace foundation;
  fuzzkit::Start();
  fuzzkit::Input in(data, size);
  uint8_t flags = in.U8();
  platform::SetAnsiCodePageForTests(flags & 1 ? 932 : 1252);
  // Size 0 is the caller vouching for 32767 bytes.
  int16_t bufferSize = int16_t(in.U8());
  uint32_t count = in.Below(9);
  // The references hold addresses inside v, so it has to live until both formatters have run.
  Values v;
  std::vector<FormatArg> args;
  std::vector<TraceArg> trace;
  for (uint32_t i = 0; i < count; ++i) {
    switch (in.U8() % 7) {
      case 0:
        args.emplace_back(&v.i16);
        trace.emplace_back(v.i16);
        break;
      case 1:
        args.emplace_back(&v.i32);
        trace.emplace_back(v.i32);
        break;
      case 2:
        args.emplace_back(&v.real);
        trace.emplace_back(v.real);
        break;
      case 3:
        args.emplace_back(v.text);
        trace.emplace_back(static_cast<const char*>(v.text));
        break;
      case 4:
        args.emplace_back(v.point);
        // A pointer to the whole array carries the full size, 4 bytes here and 16 for rect.
        trace.emplace_back(&v.point);
        break;
      case 5:
        args.emplace_back(v.rect);
        trace.emplace_back(&v.rect);
        break;
      default:
        args.emplace_back(nullptr);
        trace.emplace_back(nullptr);
        break;
    }
  }
  std::string format = in.Text();
  // Exactly as long as the size passed, so a write past it leaves the allocation. The fill keeps
  // an unwritten byte from passing as the terminating zero.
  std::vector<char> buffer(bufferSize ? size_t(bufferSize) : 32768, '\x55');
  int16_t n =
      FormatTextV(buffer.data(), bufferSize, format.c_str(), args.data(), int16_t(args.size()));
  FUZZ_CHECK(n >= 0 && size_t(n) < buffer.size() && buffer[size_t(n)] == 0);
  FUZZ_CHECK(std::strlen(buffer.data()) <= size_t(n));
  int16_t line = DebugTraceV(format.c_str(), trace.data(), int16_t(trace.size()));
  // 255 bytes of text plus CR LF.
  FUZZ_CHECK(line >= 0 && line <= 257);
  platform::SetAnsiCodePageForTests(1252);
  return 0;
}
