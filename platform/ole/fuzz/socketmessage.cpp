// What a peer process sends on an OLE socket: any bytes, read as the messages
// follow each other until the reader refuses one. Each message read is written
// again and reads back the same, and no length makes the reader hold more than
// what arrived (the pieces it takes are bounded, so the sanitizers' limits hold).
//
// Input: the bytes of the socket.
#include <cstring>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "platform/olewire.h"

namespace {

struct Source : platform::COleWireSource {
  Source(const uint8_t* p, size_t n) : data(p), size(n) {}
  bool Read(void* buffer, size_t n) override {
    if (n > size - at) return false;
    std::memcpy(buffer, data + at, n);
    at += n;
    return true;
  }
  const uint8_t* data;
  size_t size;
  size_t at = 0;
};

void Run(const uint8_t* data, size_t size) {
  Source source(data, size);
  platform::OleWireMessage message;
  for (int n = 0; n < 64 && platform::ReadOleMessage(source, message); ++n) {
    const std::vector<uint8_t> again = platform::EncodeOleMessage(message);
    FUZZ_CHECK(again.size() >= 4);
    platform::OleWireMessage back;
    FUZZ_CHECK(platform::DecodeOleMessage(again.data() + 4, again.size() - 4, back));
    FUZZ_CHECK(back == message);
  }
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  platform::OleWireMessage create;
  create.kind = platform::OleWireKind::kCreate;
  create.object = 1;
  create.state.className = "RemoteSound";
  create.state.name = "obj";
  create.state.type = 2;
  platform::OleWireMessage reply;
  reply.kind = platform::OleWireKind::kReply;
  reply.object = 1;
  reply.state = create.state;
  reply.state.native = {'s', 'o', 'u', 'n', 'd'};
  reply.state.hasPicture = true;
  reply.state.mappingMode = 8;
  reply.state.xExtent = 2000;
  reply.state.yExtent = 1000;
  reply.state.bits = std::vector<uint8_t>(24, 3);
  reply.state.data.push_back({{0, "Calls"}, {'p', 'i', 'd'}});
  reply.state.data.push_back({{3, ""}, {1, 2}});
  platform::OleWireMessage set = create;
  set.kind = platform::OleWireKind::kDataSet;
  set.format = {0, "Native"};
  std::string both;
  for (const auto* m : {&create, &reply, &set}) {
    const std::vector<uint8_t> bytes = platform::EncodeOleMessage(*m);
    both.append(bytes.begin(), bytes.end());
  }
  const std::vector<uint8_t> one = platform::EncodeOleMessage(reply);
  seeds.push_back({"reply", std::string(one.begin(), one.end())});
  seeds.push_back({"create-reply-set", both});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return fuzzkit::RunWithoutLeaks(data, size, &Run);
}
