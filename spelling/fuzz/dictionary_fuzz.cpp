// libFuzzer entry: main dictionary files, opened and looked up in.
#include "spelling/fuzz/fuzztargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return spelling::FuzzMainDictionary(data, size);
}
