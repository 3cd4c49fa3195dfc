// The word walk of the spelling check over texts of every byte value, as a drawing's texts
// bring them: each input is a text walked with a small English dictionary while the handler
// replaces some words by others of any length (or stops the walk); every word handed over
// lies within the text as it stands, and the walk ends.
//
// Input: byte 0 the handler's choice (bits 0-1: keep, delete, lengthen, stop at the second
// word), then the text.
#include "spelling/textwords.h"

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "buildtools/dictbuild/dictwriter.h"
#include "buildtools/fuzz/fuzzkit.h"
#include "spelling/speller.h"
#include "textengine/styledstring.h"

namespace {

using namespace spelling;

SpellerSession* Session() {
  static std::unique_ptr<SpellerSession> s_session;
  if (!s_session) {
    std::vector<dictbuild::DictWord> words;
    for (const char* w : {"the", "text", "is", "a", "word", "don't", "well"})
      words.push_back({w, {}, 0});
    dictbuild::DictTables t;
    t.methods = dictbuild::DefaultMethods(16);
    dictbuild::DictOptions o;
    o.language = 16;
    o.blockSize = 64;
    o.category = 0x80;
    o.quickSlots = 64;
    dictbuild::DictReport report;
    std::vector<std::string> kept;
    const std::vector<uint8_t> bytes = dictbuild::BuildDictionary(words, o, t, report, kept);
    std::filesystem::create_directories(fuzzkit::Home() + "/drive_c");
    std::ofstream out(fuzzkit::Home() + "/drive_c/WALK.DCT", std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    out.close();
    SpellerConfig config;
    config.language = 16;
    config.mainPath = "C:\\WALK.DCT";
    s_session = CreateSpeller(config, 0);
  }
  return s_session && s_session->open ? s_session.get() : nullptr;
}

struct Walk {
  textengine::CStyledString* text = nullptr;
  uint8_t choice = 0;
  int calls = 0;
};

int16_t Handle(const char* word, int32_t length, int32_t start, int32_t end, void* state) {
  auto* walk = static_cast<Walk*>(state);
  textengine::CStyledString& text = *walk->text;
  FUZZ_CHECK(word && length > 0 && start >= 0 && end == start + length && end <= text.Length());
  FUZZ_CHECK(std::string(text.Text() + start, size_t(length)) == std::string(word, size_t(length)));
  ++walk->calls;
  const uint8_t kind = walk->choice & 3;
  if (kind == 3 && walk->calls == 2) return 0;
  if (kind == 1 || kind == 2) {
    textengine::CStyledString left, middle, right;
    const std::string with = kind == 1 ? "" : std::string(word, size_t(length)) + " xq";
    if (textengine::StyledLeft(left, text, start) == 0 &&
        textengine::StyledMidToEnd(right, text, end) == 0 &&
        textengine::InitStyledString(middle, with.c_str(), int32_t(with.size())) == 0 &&
        textengine::AppendStyledString(left, middle) == 0 &&
        textengine::AppendStyledString(left, right) == 0)
      text = std::move(left);
  }
  return 1;
}

void Run(const uint8_t* data, size_t size) {
  if (size == 0) return;
  SpellerSession* session = Session();
  if (!session) return;
  textengine::CStyledString text;
  if (textengine::InitStyledString(text, reinterpret_cast<const char*>(data + 1),
                                   int32_t(size - 1)) != 0)
    return;
  Walk walk{&text, data[0], 0};
  WalkStyledTextWords(text, &Handle, &walk, session);
  // Every step moves on: no more words than characters, however the handler changed the text.
  FUZZ_CHECK(walk.calls <= int(size) * 2 + 1);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  seeds.push_back({"plain", std::string("\x00", 1) + "the txet is a wrod, don't stop"});
  seeds.push_back({"lengthen", std::string("\x02") + "qq zz the\x12ww'xx 12ab"});
  seeds.push_back({"delete", std::string("\x01") + "abc def ghi"});
  seeds.push_back(
      {"long", std::string("\x03") + std::string(300, 'q') + " " + std::string(70, 'z')});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  Run(data, size);
  return 0;
}
