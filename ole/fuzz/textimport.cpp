// The line ends of a plain text file read by File > Import: any bytes come out with every
// line end of any system (CR LF, LF, CR) as one paragraph end, nothing else changed, and
// never longer than they went in.
//
// Input: the file's characters.
#include "ole/textimport.h"

#include <string>
#include <string_view>

#include "buildtools/fuzz/fuzzkit.h"

namespace {

void Run(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string paragraphs = "left over";
  FUZZ_CHECK(ole::PlainTextParagraphs(text, paragraphs));
  FUZZ_CHECK(paragraphs.size() <= text.size());
  FUZZ_CHECK(paragraphs.find('\n') == std::string::npos);
  // Walked back against the input: each CR stands for a CR LF, a lone CR or a lone LF.
  size_t at = 0;
  for (const char c : paragraphs) {
    FUZZ_CHECK(at < text.size());
    if (c == '\r') {
      FUZZ_CHECK(text[at] == '\r' || text[at] == '\n');
      at += text.compare(at, 2, "\r\n") == 0 ? 2 : 1;
    } else {
      FUZZ_CHECK(text[at] == c);
      ++at;
    }
  }
  FUZZ_CHECK(at == text.size());
  // Read again, paragraphs stay as they are.
  std::string again;
  FUZZ_CHECK(ole::PlainTextParagraphs(paragraphs, again));
  FUZZ_CHECK(again == paragraphs);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  seeds.push_back({"dos", "one\r\ntwo\r\n\r\nthree"});
  seeds.push_back({"unix", "one\ntwo\n\nthree\n"});
  seeds.push_back({"mixed", "a\rb\n\rc\r\n\nd\r\r\ne"});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
