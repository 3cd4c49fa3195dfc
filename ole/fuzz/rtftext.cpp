// Rich Text from the clipboard of any program, pasted as its plain characters: any bytes read
// in bounded time into at most the paste's limit; a paste reads only Rich Text.
//
// Input: the Rich Text.
#include "ole/rtftext.h"

#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "text/rtfreader.h"
#include "text/textblock.h"

namespace {

void Run(const uint8_t* data, size_t size) {
  const std::string_view rtf(reinterpret_cast<const char*>(data), size);
  const std::string plain = ole::RtfPlainText(rtf);
  FUZZ_CHECK(plain.size() <= ole::kRtfTextLimit);
  FUZZ_CHECK(plain.size() <= size);
  text::CTextBlock block("", nullptr, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr);
  // Without a text engine the block takes nothing, but only Rich Text is read at all.
  const bool read = ole::PasteRtfIntoTextBlock(rtf, block) != 0;
  FUZZ_CHECK(read == text::HasRtfSignature(rtf.substr(0, rtf.find('\0'))));
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  seeds.push_back({"plain", R"({\rtf1\ansi{\fonttbl{\f0 Arial;}}\f0 ab\par cd})"});
  seeds.push_back({"escapes", R"({\rtf1\uc1 caf\'e9\u8364?{\*\gen x}\{\}\\\tab})"});
  seeds.push_back({"picture", R"({\rtf1{\pict\wmetafile8 0a0b}{\colortbl;\red1;}x})"});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
