// Plain text another program put on the clipboard, read as a paste reads it: any bytes, in a
// block of their own size. What comes out is no longer than the block or the paste's limit
// and holds no control byte but tab, line feed and carriage return.
//
// Input: the block's bytes.
#include <cstring>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "text/clipboardtext.h"
#include "win/kernel.h"

namespace {

void Run(const uint8_t* data, size_t size) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(size ? size : 1));
  if (!block) return;
  if (size) std::memcpy(GlobalLock(block), data, size), GlobalUnlock(block);
  std::string text;
  const int32_t n = text::ReadClipboardText(block, text);
  FUZZ_CHECK(n == int32_t(text.size()));
  FUZZ_CHECK(text.size() <= size_t(text::kPastedTextLimit));
  FUZZ_CHECK(text.size() <= GlobalSize(block));
  for (char c : text) FUZZ_CHECK(uint8_t(c) >= 32 || c == '\t' || c == '\n' || c == '\r');
  GlobalFree(block);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  seeds.push_back({"lines", "two\r\nwords\tand a tab"});
  seeds.push_back({"control", std::string("a\x01\x1b\x7f\xe9\0tail", 10)});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
