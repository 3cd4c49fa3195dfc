// The spelling engine's file routines over the DOS layer: dictionaries are opened
// read-only by name and read in pieces of at most 1024 bytes.
#pragma once

#include <cstdint>

#include "win/wintypes.h"

namespace spelling {

// Engine results of the file routines: 0 success, 8 failure.
enum : uint16_t { ENGINE_OK = 0, ENGINE_FAILED = 8 };

// Opens a file for reading; -1 for a null or empty name, a name that does not
// fit a DOS path, or a failed open.
[[nodiscard]] HFILE OpenFileByName(const char* name, int openFlags);
// True when the file exists and can be opened for reading.
[[nodiscard]] bool FileIsReadable(const char* name);
// Reads count bytes in pieces of at most 1024 through a buffer of that size;
// gives the number read (stopping at a short piece), -1 without a buffer.
[[nodiscard]] int32_t ReadBlock(HFILE file, void* destination, uint32_t count);
// 0 when ReadBlock delivered count bytes, else 8.
[[nodiscard]] uint16_t ReadExact(HFILE file, void* destination, uint32_t count);
// One read call: 0 when it delivered count bytes, else 8.
[[nodiscard]] uint16_t ReadOnce(HFILE file, void* destination, uint16_t count);
// 0, or 8 when the seek fails.
[[nodiscard]] uint16_t SeekTo(HFILE file, int32_t offset, int origin);
uint16_t CloseEngineFile(HFILE file);

}  // namespace spelling
