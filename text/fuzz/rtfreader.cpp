// Rich Text from any program's clipboard, read into a composed text: any bytes are read in
// bounded time and memory, and what the text holds afterwards has no control byte other than
// the tab and its paragraph ends, and no more characters than the reader types in at most.
//
// Input: the first byte picks frame text or text in a shape; the rest is the Rich Text.
#include "text/rtfreader.h"

#include <cstring>
#include <memory>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/rectshape.h"
#include "foundation/sharedobject.h"
#include "text/fuzz/textfuzz.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "textengine/fontcache.h"
#include "textengine/paragraph.h"

namespace {

void Run(const uint8_t* data, size_t size) {
  textfuzz::CInputTask task;
  {
    fuzzkit::Input in(data, size);
    const bool shape = in.U8() & 1;
    const std::string rtf(in.Rest());
    foundation::SharedRef<text::CTextBlock> block = textfuzz::NewEmptyText();
    if (block) {
      text::CTextBlock& b = *block.Mutable();
      if (shape)
        b.Record().flowShape.Set(foundation::TryNewShared<document::CRectShape>(
            geometry::BoundsL{0, 0, 200000, 100000}, 0));
      const bool read = text::ReadRtf({rtf, &b, 0});
      FUZZ_CHECK(read == text::HasRtfSignature(rtf.substr(0, rtf.find('\0'))));
      std::string typed;
      text::GetSymbolPlainText(b.Layout(), typed, b.Record());
      if (!read) FUZZ_CHECK(typed.empty());
      FUZZ_CHECK(typed.size() <= size_t(text::kRtfCharacterLimit) + 1);
      for (char c : typed) {
        const uint8_t u = uint8_t(c);
        FUZZ_CHECK(u >= 32 || u == 9 || u == 18);
      }
    }
  }
  // Every face the input names is measured once: the cache goes with the input.
  textengine::FreeFontCache();
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  const auto add = [&](const char* name, const std::string& rtf, uint8_t shape = 0) {
    seeds.push_back({name, std::string(1, char(shape)) + rtf});
  };
  add("fonts",
      R"({\rtf1\ansi\deff0{\fonttbl{\f0\fswiss Arial;}{\f1\froman Times;}}\f1\fs20 ab\par\f0 cd})");
  add("styles",
      R"({\rtf1{\stylesheet{\s1\fs40\b Base;}{\s2\sbasedon1\i Child;}{\s3\sbasedon3 Self;}}\s2 x\s3 y})");
  add("paragraphs", R"({\rtf1\pard\qr\qc\sb240\sa120\sl-240\tx720\tqr\brdrt\tldot a\tab b\line c})",
      1);
  add("destinations",
      R"({\rtf1{\colortbl;\red255\green0\blue0;}{\pict\wbitmap0\picw4 00ff}{\footnote f}{\*\x y}{\info{\title t}}z})");
  add("escapes", "{\\rtf1 caf\\'e9 \\'08\\\\\\{\\}\t\\\r\nx\\'4}");
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
