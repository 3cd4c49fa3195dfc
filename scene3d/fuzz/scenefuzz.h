// The scene reader under hostile input: the body of the fuzz target, which the test build
// also runs over the seeds and every input kept from earlier runs.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace scene3d {

// The first byte picks the kind asked for (-1 for any, up to 7, one beyond the table); the
// rest is a chunk stream of object chunks read one after the other, moving on by a byte after
// a chunk that fails. Whatever reads back is
// written, read and written again, which must give the same bytes; read cameras are then
// updated and projected. Aborts on a broken invariant; answers 0.
int RunSceneReaderInput(const uint8_t* data, size_t size);
// Inputs made by the writer: cameras plain, named, shared and referred back to.
std::vector<std::vector<uint8_t>> MakeSceneReaderSeeds();

}  // namespace scene3d
