// The frame links of composed texts from a drawing's token stream: the input is the data of
// one chunk, every frame link block in it (0x80000084 ... 0x80000085) is read, and no link
// read holds an engine frame; each then gets its frame through the checked engine call, which
// refuses a negative size, and the links read are written, read back and written again to the
// same bytes.
#include "text/framelink.h"

#include <memory>
#include <string>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "foundation/alloc.h"
#include "foundation/taskregistry.h"
#include "graphics/engine.h"
#include "graphics/stockattributes.h"
#include "stream/drawingstream.h"
#include "stream/fuzz/streamkit.h"
#include "stream/tokens.h"
#include "text/textblock.h"
#include "textengine/enginepool.h"
#include "textengine/layoutobject.h"
#include "textengine/textframe.h"
#include "textengine/textlayout.h"
#include "win/windows.h"

namespace {

using stream::CDrawingStream;
using text::TextFrameLink;

// Its one instance is a static local of Run, so the engine is set up once, on the first input, and
// then serves every later input of the process. There is no matching teardown here.
struct EngineUser {
  EngineUser() {
    graphics::AddEngineUser();
    graphics::CreateStockAttributes();
    textengine::InitTextEngine();
  }
};

// Links are appended as they are read, so those read before a failure stay in the vector. Run
// relies on this: it ignores the result for the raw input and goes on with whatever was read.
bool ReadLinks(const std::string& form, std::vector<std::unique_ptr<TextFrameLink>>& links) {
  return streamkit::ReadChunkTokens(form, [&](CDrawingStream& stream, uint32_t token) {
    if (token != text::TOKEN_FRAME_LINK) {
      stream::SkipToEndToken(stream, token);
      return true;
    }
    auto link = foundation::TryNew<TextFrameLink>();
    if (!link || !text::ReadTextFrameLink(stream, *link)) return false;
    FUZZ_CHECK(link->descriptor && !link->descriptor->frame && link->measuring == 0);
    links.push_back(std::move(link));
    return true;
  });
}

// Gives the form's bytes, or an empty string when any step failed; callers take empty as "nothing
// to compare".
std::string WriteLinks(const std::vector<std::unique_ptr<TextFrameLink>>& links) {
  CDrawingStream stream(uint16_t(stream::BLOCKMETHOD_STORED), stream::STREAMFLAG_MEMORY_ARG,
                        nullptr, 0, stream::FORMAT_VERSION_41);
  if (!stream.OpenForWrite(nullptr)) return {};
  uint32_t isList = 0, id = mmioFOURCC('t', 'e', 's', 't');
  bool ok = stream.DescendChunk(isList, id) == 1;
  for (const auto& link : links) ok = ok && text::WriteTextFrameLink(stream, *link);
  ok = ok && stream.AscendChunk(0) == 1;
  HGLOBAL h = 0;
  // Close stands before ok in the condition so that it runs even after a failed write; a block it
  // hands back is then still freed below.
  ok = stream.Close(1, &h) == 1 && ok;
  std::string bytes = h ? streamkit::FormBytesOf(h) : std::string();
  if (h) GlobalFree(h);
  return ok ? bytes : std::string();
}

void Run(const uint8_t* data, size_t size) {
  static EngineUser engine;
  std::unique_ptr<foundation::TaskRegistry> registry;
  foundation::CreateTaskRegistry(registry);
  {
    // The inner block makes the links and the owner go before the task registry is destroyed.
    std::vector<std::unique_ptr<TextFrameLink>> links;
    (void)ReadLinks(streamkit::FormOf(std::string(reinterpret_cast<const char*>(data), size)),
                    links);
    foundation::SharedRef<text::CTextBlock> owner(foundation::TryNewShared<text::CTextBlock>());
    if (owner && owner.Mutable()->EnsureLayout()) {
      textengine::CTextLayout* layout = owner->Layout();
      for (const auto& link : links) {
        text::FrameDescriptor& d = *link->descriptor;
        textengine::TextFrame* frame = nullptr;
        // The descriptor's address goes along as the frame's reference value. It stays valid
        // because each link is held by pointer and the vector no longer changes.
        const int16_t made = textengine::CreateCheckedTextFrame(
            layout->Context(), reinterpret_cast<uintptr_t>(&d), &frame, d.width, d.height);
        if (d.width < 0 || d.height < 0) FUZZ_CHECK(made == -7 && !frame);
        if (made == 0) {
          d.frame = frame;
          FUZZ_CHECK(text::LinkFrame(layout, *link) == frame);
          // The frame is dropped again before the links are written and before the layout's owner
          // goes.
          text::DiscardLinkFrame(layout, *link);
        }
      }
    }
    const std::string once = WriteLinks(links);
    if (!once.empty()) {
      std::vector<std::unique_ptr<TextFrameLink>> again;
      FUZZ_CHECK(ReadLinks(once, again));
      FUZZ_CHECK(again.size() == links.size());
      FUZZ_CHECK(WriteLinks(again) == once);
    }
  }
  foundation::DestroyTaskRegistry(registry);
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  fuzzkit::Writer link;
  // 90 is the record's length in bytes: 12 + 16 + 32 + 8 + 2 + 16 + 4, the last four being
  // 0xAABBCCDD.
  link.U32(text::TOKEN_FRAME_LINK).U32(text::RECORD_FRAME_LINK).U32(90);
  link.U32(0).U32(0).U32(0x12345678);
  for (uint32_t v : {100u, 200u, 5100u, 3200u}) link.U32(v);
  link.Bytes(std::string(32, '\0')).U32(5000).U32(3000).U16(0);
  for (uint32_t v : {0u, 0u, 4000u, 2000u}) link.U32(v);
  link.U32(0xAABBCCDD).U32(text::TOKEN_FRAME_LINK_END);
  seeds.push_back({"link", link.Str()});
  fuzzkit::Writer negative;
  negative.U32(text::TOKEN_FRAME_LINK).U32(text::RECORD_FRAME_LINK).U32(86);
  // 60 + 4 + 4 + 2 + 16 = 86 bytes, so this record lacks the closing four bytes of the first seed.
  // 0xFFFFFFF0 is -16 as a signed 32-bit number.
  negative.Bytes(std::string(60, '\0')).U32(0xFFFFFFF0).U32(10).U16(1).Bytes(std::string(16, '\0'));
  // A second record in the same link block, only 10 bytes long, ends well before the place where
  // the sizes stand.
  negative.U32(text::RECORD_FRAME_LINK).U32(10).Bytes(std::string(10, '\1'));
  negative.U32(text::TOKEN_FRAME_LINK_END);
  seeds.push_back({"negative-width-and-a-short-record", negative.Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
