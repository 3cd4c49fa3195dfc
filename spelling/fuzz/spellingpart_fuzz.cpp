// libFuzzer entry: the "dict" chunk of a drawing's spelling part.
#include "spelling/fuzz/fuzztargets.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  return spelling::FuzzSpellingPart(data, size);
}
