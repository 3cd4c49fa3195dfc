// Text that a translator imports, typed into a composed text: the input gives the group's
// character and paragraph format (face, flags, size, spacings) and the characters. What the
// text holds afterwards has no control byte other than the tab and the paragraph ends of the
// text itself, and no more characters than were given.
#include <cstring>
#include <memory>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "foundation/sharedobject.h"
#include "text/blockcommands.h"
#include "text/fuzz/textfuzz.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "textengine/paragraph.h"

namespace {

void Run(const uint8_t* data, size_t size) {
  textfuzz::CInputTask task;
  {
    fuzzkit::Input in(data, size);
    text::RtfGroupState group;
    // Mostly faces the font cache keeps (each new face is looked for among the fonts), now and
    // then any name.
    static const char* const kFaces[] = {"", "Arial", "Liberation Serif", "Liberation Sans"};
    const uint8_t pick = in.U8();
    group.faceName = in.Text().substr(0, 40);
    if (pick % 8 != 0) group.faceName = kFaces[pick % 4];
    const uint8_t bits = in.U8();
    group.bold = bits & 1;
    group.italic = bits & 2;
    group.strikeOut = bits & 4;
    group.underline = int16_t((bits >> 3) & 1);
    group.alignRight = bits & 0x10;
    group.justify = bits & 0x20;
    group.centre = bits & 0x40;
    group.lineSpacing = in.S32();
    group.size = in.S32();
    group.spaceBefore = in.S32();
    group.spaceAfter = in.S32();
    // Longer than a few typing queues, short enough to keep each input quick.
    const std::string characters(in.Rest().substr(0, 240));
    foundation::SharedRef<text::CTextBlock> block = textfuzz::NewEmptyText();
    if (block) {
      text::CTextBlock& b = *block.Mutable();
      text::InsertImportedText(group, characters.data(), int32_t(characters.size()), b);
      std::string typed;
      text::GetSymbolPlainText(b.Layout(), typed, b.Record());
      FUZZ_CHECK(typed.size() <= characters.size() + 1);
      for (char c : typed) {
        const uint8_t u = uint8_t(c);
        FUZZ_CHECK(u >= 32 || u == 9 || u == 18);
      }
    }
  }
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Writer plain;
  plain.U8(0)
      .Text("Times New Roman")
      .U8(0x03)
      .U32(240)
      .U32(24)
      .U32(120)
      .U32(0)
      .Bytes("Imported text");
  seeds.push_back({"bold-italic-spaced", plain.Str()});
  fuzzkit::Writer control;
  control.U8(1).Text("").U8(0x50).U32(1000).U32(0).U32(0).U32(0xFFFFFF00);
  control.Bytes(
      std::string("a\x01"
                  "b\tc\x10"
                  "d\r\n\x1b"
                  "e\x82\xa0",
                  13));
  seeds.push_back({"control-bytes", control.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
