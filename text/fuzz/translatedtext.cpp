// Text records a translator hands over for a text object, made into text symbols: record
// types, fonts, colours and characters from the input, the font table's faces mostly ones the
// font cache keeps. Whatever the records, every text made holds no control byte but its
// paragraph ends, and nothing leaks.
//
// Input: the first byte sets the scale and paragraph mode, then the line spacing and a byte of
// the object's kind and flags; then records, each a type byte, a font (style, height, width,
// face index), a colour and a counted run of characters. A line end ends a line of the object.
#include <memory>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/selection.h"
#include "text/fuzz/textfuzz.h"
#include "text/importedtext.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "textengine/fontcache.h"

namespace {

void Run(const uint8_t* data, size_t size) {
  textfuzz::CInputTask task;
  {
    fuzzkit::Input in(data, size);
    text::ImportTextState state;
    const uint8_t mode = in.U8();
    state.scale = double(mode & 0x7F) / 8.0;
    state.paragraphMode = mode & 0x80;
    state.fontTable = {{"Liberation Sans"}, {"Liberation Serif", true, 0}, {""}};
    state.lineSpacing = in.S32() % 100000;
    // The object: collecting or not, along a path or not, the record's alignment bits.
    const uint8_t bits = in.U8();
    text::TranslatedTextObject object;
    object.flags = uint8_t((bits & 0x31) | (state.paragraphMode ? 1 : 0));
    object.kind = (bits & 0x40) ? text::kImportPathTextKind : 25;
    object.offset = {int32_t(bits) * 10, -int32_t(bits)};
    state.recordFlags = uint8_t((bits >> 1) & 0x0F);
    object.lines.emplace_back();
    for (int i = 0; i < 32 && in.Remaining() > 0; ++i) {
      text::ImportTextRecord r;
      r.type = uint8_t(in.U8() % 20);
      r.font.style = in.U8();
      r.font.height = in.S32();
      r.font.width = in.S32();
      r.font.faceIndex = int16_t(in.U8() % 5) - 1;
      r.font.charSet = in.U8() & 0x80;
      r.colour = in.U32();
      r.characters = std::string(in.Text().substr(0, 120));
      if (i == 0) object.font = r.font;
      // A line end ends the object's line; the next one starts below it.
      text::ImportTextLine& line = object.lines.back();
      line.records.push_back(r);
      if (r.type == 3 && object.lines.size() < 8) {
        const int32_t row = int32_t(object.lines.size());
        line.extent = {0, (row - 1) * 300, r.font.width % 100000, row * 300 + r.font.height % 1000};
        object.lines.emplace_back();
        object.lines.back().baseline = {0, row * 600};
      }
    }
    text::ImportTextObject(object, state);
    for (auto* n = state.texts.GetHeadPosition(); n; n = document::SymbolList::Next(n)) {
      const text::CTextBlock* block =
          text::AsTextBlock(document::GetSymbolTextBlock(n->data.Get()));
      FUZZ_CHECK(block != nullptr);
      std::string chars = block->Record().plain ? block->Record().text : std::string();
      if (!block->Record().plain) text::GetSymbolPlainText(block->Layout(), chars, block->Record());
      for (char c : chars)
        FUZZ_CHECK(uint8_t(c) >= 32 || c == '\r' || c == 18 || uint8_t(c) >= 0x80);
    }
  }
  textengine::FreeFontCache();
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Writer lines;
  lines.U8(16).U32(0).U8(0);
  lines.U8(4).U8(1).U32(24).U32(0).U8(1).U8(0).U32(0x01000000).Text("first line");
  lines.U8(3).U8(0).U32(0).U32(0).U8(0).U8(0).U32(0).Text("");
  lines.U8(4).U8(2).U32(30).U32(10).U8(2).U8(0).U32(0xFF).Text("second\x01");
  seeds.push_back({"two-lines", lines.Str()});
  fuzzkit::Writer paragraphs;
  paragraphs.U8(0x88).U32(120).U8(0);
  paragraphs.U8(8).U8(0).U32(0).U32(5).U8(0).U8(0x80).U32(0).Text("");
  paragraphs.U8(4).U8(0).U32(0).U32(0).U8(3).U8(0x80).U32(0).Text("\x81\x1f\x82");
  seeds.push_back({"paragraphs", paragraphs.Str()});
  fuzzkit::Writer collected;
  collected.U8(16).U32(0).U8(0x10 | 0x04);
  collected.U8(4).U8(0).U32(24).U32(0).U8(1).U8(0).U32(0).Text("col");
  collected.U8(1).U8(0).U32(0).U32(0).U8(0).U8(0).U32(0).Text("");
  collected.U8(4).U8(0).U32(24).U32(0).U8(1).U8(0).U32(0).Text("lected");
  seeds.push_back({"collected", collected.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
