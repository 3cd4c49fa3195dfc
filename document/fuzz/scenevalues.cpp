// 3D scene objects from a drawing's token stream, as the program keeps them without the
// rendering library: the input is the data of one chunk (stored in blocks). Every object in
// it is read with the scene factory's placeholder; the objects read are written, read back
// and written again, and the two writes must be the same bytes.
#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "document/objectstream.h"
#include "document/shapesymbol.h"
#include "document/symbol.h"
#include "document/symbolstream.h"
#include "document/valuelist.h"
#include "foundation/alloc.h"
#include "foundation/taskregistry.h"
#include "stream/drawingstream.h"
#include "stream/fuzz/streamkit.h"
#include "stream/tokens.h"
#include "win/windows.h"

namespace {

using document::CSymbol;
using foundation::SharedRef;
using stream::CDrawingStream;

constexpr uint32_t kSceneKey = foundation::MakeHandlerKey(1, 27);

using streamkit::Le32;

std::unique_ptr<CSymbol> MakePlaceholder(CDrawingStream&) {
  return foundation::TryNew<document::CScenePlaceholder>();
}

// The objects of the form's chunk "test"; false when one could not be read.
bool ReadObjects(const std::string& form, std::vector<SharedRef<CSymbol>>& objects) {
  return streamkit::ReadChunkTokens(form, [&](CDrawingStream& stream, uint32_t token) {
    if (token != stream::TOKEN_OBJECT) {
      stream::SkipToEndToken(stream, token);
      return true;
    }
    SharedRef<CSymbol> object;
    const bool ok = document::ReadObject(stream, object) != 0;
    if (ok && object) objects.push_back(object);
    return ok;
  });
}

std::string WriteObjects(const std::vector<SharedRef<CSymbol>>& objects) {
  return streamkit::WriteChunk([&](CDrawingStream& stream) {
    bool ok = true;
    for (const auto& object : objects) ok = ok && object->Write(stream);
    // As in a drawing, the objects end a list: the reader looks ahead past a short object.
    return ok && stream::WriteToken(stream, stream::TOKEN_SYMBOL_LIST_END);
  });
}

void Run(const uint8_t* data, size_t size) {
  std::unique_ptr<foundation::TaskRegistry> registry;
  foundation::CreateTaskRegistry(registry);
  document::RegisterSymbolStreamHandlers();
  document::RegisterObjectFactory(kSceneKey, &MakePlaceholder);
  {
    std::vector<SharedRef<CSymbol>> objects;
    (void)ReadObjects(streamkit::FormOf(std::string(reinterpret_cast<const char*>(data), size)),
                      objects);
    for (const auto& object : objects) {
      if (dynamic_cast<const document::CScenePlaceholder*>(object.Get()))
        FUZZ_CHECK(!object->IsShown());
    }
    const std::string once = WriteObjects(objects);
    if (!once.empty()) {
      std::vector<SharedRef<CSymbol>> again;
      FUZZ_CHECK(ReadObjects(once, again));
      FUZZ_CHECK(again.size() == objects.size());
      FUZZ_CHECK(WriteObjects(again) == once);
    }
  }
  document::RegisterObjectFactory(kSceneKey, nullptr);
  foundation::DestroyTaskRegistry(registry);
}

std::string Record(uint32_t number, const std::string& data) {
  return Le32(number) + Le32(uint32_t(data.size())) + data;
}

std::string Scene(const std::string& body, int32_t number, uint32_t classToken) {
  return Le32(stream::TOKEN_OBJECT) + Le32(uint32_t(number)) + Le32(classToken) + Le32(kSceneKey) +
         body + Le32(classToken + 1) + Le32(stream::TOKEN_OBJECT_END);
}

}  // namespace

// Every form scene data takes, nested inside a scene's groups, and a back reference to it.
void FuzzSeeds(fuzzkit::Seeds& seeds) {
  const std::string body =
      Le32(0x1000) + Le32(20) + std::string(38, 'a') + Le32(0x1070) + Le32(0) +
      std::string(28, 'b') + Le32(0xC0001150) + Le32(3) + std::string(104, 'f') + Le32(0xC0001151) +
      Le32(0xC0001F01) + Le32(0) + Record(0x1001, "abc") + Le32(0xC0001F01) + Le32(0x80000346) +
      Le32(2) + "xy" + Le32(0xC0000094) + Le32(0xC000103C) + Le32(0x103C) + Le32(3) + "pqr" +
      Le32(0xC0000095) + Le32(0x8000008A) + Le32(7) + Record(5, "r") + Le32(0x8000008B) +
      Le32(0xC0000200) + Le32(4) + Record(6, "nested") + Le32(0xC0000201) + Le32(0xC0000202) +
      Le32(uint32_t(-4)) + Le32(0xC0000203);
  seeds.push_back({"every-form", Scene(body, 2, 0x88000090) + Scene("", 0, 0x88000092) +
                                     Le32(stream::TOKEN_OBJECT) + Le32(uint32_t(-2)) +
                                     Le32(0x88000090) + Le32(kSceneKey) + Le32(0x88000091) +
                                     Le32(stream::TOKEN_OBJECT_END)});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
