// The bodies of the spelling engine's fuzz targets, shared by the libFuzzer
// entries beside this file and by the test program's replay of saved inputs.
#pragma once

#include <cstddef>
#include <cstdint>

namespace spelling {

// Opens the bytes as a main dictionary and runs lookups on it.
int FuzzMainDictionary(const uint8_t* data, size_t size);
// Reads the bytes as the "dict" chunk of a spelling part, then writes and
// reads the list back.
int FuzzSpellingPart(const uint8_t* data, size_t size);

}  // namespace spelling
