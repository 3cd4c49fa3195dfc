// Run-length encoded 4-bit DIBs from drawings, the clipboard and the bitmap library made
// into VBMs (the input and the checks are in vbmrle.h).
#include "imaging/fuzz/vbmrle.h"

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  vbmrle::AddSeeds(seeds);
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  return fuzzkit::RunWithoutLeaks(data, size, &vbmrle::Run<4>);
}
