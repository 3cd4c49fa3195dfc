// Pictures as a graphics filter delivers them to the CGM import callback. The first byte
// picks the path: 0 feeds the rest as an element stream straight to the callback (each
// element a 16-bit length, then its bytes: code, data length, data); anything else decodes
// the rest as a binary metafile with the CGM filter's decoder, which drives the callback.
// Either way the import ends in bounded time and memory with a page whose layers all exist.
//
// Input: the path byte, then the elements or the metafile.
#include "translate/cgm/cgmimport.h"

#include <cstring>
#include <string>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/page.h"
#include "graphics/engine.h"
#include "graphics/stockattributes.h"
#include "platform/outside/filters/cgmdecoder.h"

namespace {

using namespace translate;

// The constructor adds the engine user and then creates the stock attributes. Run holds its one
// instance as a function static, so this happens on the first input and the result stays in place
// for later ones.
struct EngineUser {
  EngineUser() {
    graphics::AddEngineUser();
    graphics::CreateStockAttributes();
  }
};

// Takes the page out of the context first, then requires the closed phase and an empty stack even
// when no page came back. A null page is an accepted outcome; only a page that exists has its
// layers looked at.
void Check(CgmImportContext& context) {
  std::unique_ptr<document::CPage> page = TakeCgmImportPage(context);
  FUZZ_CHECK(context.state->phase == CGMPHASE_CLOSED);
  FUZZ_CHECK(context.stack.empty());
  if (!page) return;
  for (uint32_t i = 0; i < page->LayerCount(); ++i) FUZZ_CHECK(page->LayerAt(i) != nullptr);
}

void Run(const uint8_t* data, size_t size) {
  static EngineUser engine;
  if (size == 0) return;
  std::unique_ptr<CgmImportContext> context = CreateCgmImportContext();
  if (!context) return;
  if (data[0] != 0) {
    // CgmImportCallback is passed no context, so the one created above has to stay alive across
    // all the calls; the unique_ptr holds it until Run returns.
    cgmfilter::DecodeCgm(data + 1, size - 1, "FUZZ.CGM", &CgmImportCallback, nullptr);
    // The phase is tested here, before Check takes the page, so the decoder's own calls must
    // already have closed the import.
    FUZZ_CHECK(context->state->phase == CGMPHASE_CLOSED);
    Check(*context);
    return;
  }
  CgmPrepareRecord prepare{};
  prepare.replyBytes = 64;
  prepare.secondBytes = 64;
  // A nonzero answer to the prepare call ends the run before any element is sent.
  if (CgmImportCallback(CGMOP_PREPARE, &prepare, int32_t(sizeof prepare)) != 0) return;
  std::string element;
  for (size_t at = 1; at + 2 <= size;) {
    // The length is low byte first and is cut to what is left: with size 10 and at 1, a length of
    // 0xFFFF becomes 7. The loop condition keeps the subtraction from wrapping, and a zero length
    // still moves on by 2, so the loop ends.
    const size_t n = std::min<size_t>(size_t(data[at] | data[at + 1] << 8), size - at - 2);
    element.assign(reinterpret_cast<const char*>(data + at + 2), n);
    at += 2 + n;
    CgmImportCallback(CGMOP_ELEMENT, element.data(), int32_t(element.size()));
    uint8_t reply[16];
    CgmImportCallback(CGMOP_READ_REPLY, reply, 7);
  }
  CgmImportCallback(CGMOP_FINISH, nullptr, 0);
  Check(*context);
}

// An element of the callback's stream.
std::string Element(uint16_t code, std::initializer_list<int> words,
                    const std::string& bytes = "") {
  // Two lengths are written, both low byte first: the inner one counts only the data, the outer
  // one also the code and the inner length. For {5} with "Arial" they are 7 and 11.
  std::string e;
  auto put = [&](int v) {
    e += char(v & 0xFF);
    e += char((v >> 8) & 0xFF);
  };
  put(code);
  put(int(words.size() * 2 + bytes.size()));
  for (int w : words) put(w);
  e += bytes;
  std::string framed;
  framed += char(e.size() & 0xFF);
  framed += char(e.size() >> 8);
  return framed + e;
}
std::string Double(double v) {
  std::string s(8, '\0');
  std::memcpy(s.data(), &v, 8);
  return s;
}

// A metafile element: the short form.
std::string Cgm(int cls, int id, const std::string& p) {
  std::string e;
  // Class in the top 4 bits, id in the next 7, parameter length in the low 5, high byte first:
  // class 4, id 11 with 8 bytes gives 0x4168. The short form holds at most 30 parameter bytes, as
  // 31 marks the long form.
  const uint16_t head = uint16_t(cls << 12 | id << 5 | int(p.size()));
  e += char(head >> 8);
  e += char(head & 0xFF);
  e += p;
  // The padding byte keeps the next element on an even offset and isn't counted in the length.
  if (e.size() & 1) e += '\0';
  return e;
}
// High byte first, the opposite of the words Element writes.
std::string Be(std::initializer_list<int> words) {
  std::string s;
  for (int w : words) {
    s += char((w >> 8) & 0xFF);
    s += char(w & 0xFF);
  }
  return s;
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  std::string stream(1, '\0');
  stream += Element(CGMCODE_BEGIN_METAFILE, {});
  stream += Element(CGMCODE_FONT_LIST, {5}, "Arial");
  stream += Element(CGMCODE_VDC_EXTENT, {0, 0, 1000, 1000});
  stream += Element(CGMCODE_VIEWPORT_MODE, {1}, Double(0.1));
  stream += Element(CGMCODE_BEGIN_PICTURE_BODY, {});
  stream += Element(1314, {2}, "\xFF\x00\x00");
  stream += Element(CGMCODE_BEGIN_SEGMENT, {1, 0, 0, 0, 0});
  stream += Element(CGMCODE_RECTANGLE, {0, 0, 100, 100});
  stream += Element(CGMCODE_BEGIN_FIGURE, {});
  stream += Element(CGMCODE_POLYGON, {0, 0, 100, 0, 100, 100});
  stream += Element(CGMCODE_NEW_REGION, {});
  stream += Element(CGMCODE_END_FIGURE, {});
  stream +=
      Element(CGMCODE_ELLIPTICAL_ARC_CLOSE, {500, 500, 600, 500, 500, 550, 100, 0, 0, 100, 1});
  stream += Element(CGMCODE_ESCAPE, {-48, 0, 4}, "Roof");
  stream += Element(1295, {}, Double(20));
  stream += Element(CGMCODE_TEXT, {10, 10, 1, 3}, "Ink");
  stream +=
      Element(CGMCODE_CELL_ARRAY, {0, 10, 10, 0, 10, 10, 2, 1, 8, 0}, std::string("\x02\x01", 2));
  stream += Element(CGMCODE_GDP, {-1, 4, 0, 0, 10, 10, 20, 0, 30, 10, 2});
  stream += Element(CGMCODE_ESCAPE, {-50, 0, 5}, "Layer");
  seeds.push_back({"elements", stream});

  std::string cgm(1, '\1');
  cgm += Cgm(0, 1, std::string("\x04TEST", 5));
  cgm += Cgm(1, 1, Be({3}));
  // The literal is split because "\x05A" would be read as one hex escape.
  cgm += Cgm(1, 13,
             std::string("\x05"
                         "Arial",
                         6));
  cgm += Cgm(0, 3, std::string("\x01P", 2));
  cgm += Cgm(2, 2, Be({1}));
  cgm += Cgm(2, 1, Be({1}) + std::string("\x3c\x23\xd7\x0a", 4));
  cgm += Cgm(2, 6, Be({0, 0, 1000, 1000}));
  cgm += Cgm(0, 4, "");
  cgm += Cgm(5, 23, "\xFF\x00\x00");
  cgm += Cgm(5, 22, Be({1}));
  cgm += Cgm(4, 11, Be({0, 0, 500, 500}));
  cgm += Cgm(4, 7, Be({0, 0, 100, 0, 100, 100}));
  cgm += Cgm(4, 4, Be({10, 10, 1}) + std::string("\x03Ink", 4));
  cgm += Cgm(4, 26, Be({2, 0, 0, 10, 10, 20, 0, 30, 10}));
  cgm += Cgm(6, 1, Be({-48}) + std::string("\x06\x00\x00\x02\x00No", 7));
  cgm += Cgm(0, 5, "");
  cgm += Cgm(0, 2, "");
  seeds.push_back({"metafile", cgm});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
