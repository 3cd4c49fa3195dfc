/*
 * Wraps the Windows file calls so that reads and seeks end in a byte count or an engine status;
 * callers own the handle from opening until CloseEngineFile.
 */
#include "spelling/enginefile.h"

#include <cstring>

#include "foundation/alloc.h"
#include "win/kernel.h"

namespace spelling {
namespace {

constexpr uint32_t kPiece = 1024;

}  // namespace

HFILE OpenFileByName(const char* name, int openFlags) {
  if (!name || !*name) return HFILE_ERROR;
  char copy[OFS_MAXPATHNAME];
  const size_t length = std::strlen(name);
  // A length equal to the array size is refused too, because the terminating null must also fit.
  if (length >= sizeof copy) return HFILE_ERROR;
  std::memcpy(copy, name, length + 1);
  return _lopen(copy, openFlags);
}

bool FileIsReadable(const char* name) {
  if (!name || !*name || std::strlen(name) >= OFS_MAXPATHNAME) return false;
  OFSTRUCT of{};
  return OpenFile(name, &of, OF_EXIST | OF_READ) != HFILE_ERROR;
}

int32_t ReadBlock(HFILE file, void* destination, uint32_t count) {
  auto buffer = foundation::TryNewArray<uint8_t>(kPiece);
  if (!buffer) return -1;
  auto* out = static_cast<uint8_t*>(destination);
  uint32_t done = 0;
  while (done < count) {
    // A count of 2500 is read as 1024, 1024 and 452 bytes.
    const uint32_t want = count - done < kPiece ? count - done : kPiece;
    const UINT got = _lread(file, buffer.get(), UINT(want));
    // A failed read keeps the earlier pieces, so the result is then their total, 0 if the first
    // fails, and not -1.
    if (got == UINT(HFILE_ERROR)) break;
    std::memcpy(out + done, buffer.get(), got);
    done += got;
    // At the end of the file got is 0 and done stops growing; without this exit the loop would
    // never end.
    if (got < want) break;
  }
  return int32_t(done);
}

uint16_t ReadExact(HFILE file, void* destination, uint32_t count) {
  return ReadBlock(file, destination, count) == int32_t(count) ? ENGINE_OK : ENGINE_FAILED;
}

uint16_t ReadOnce(HFILE file, void* destination, uint16_t count) {
  const UINT got = _lread(file, destination, count);
  return got == count && got != UINT(HFILE_ERROR) ? ENGINE_OK : ENGINE_FAILED;
}

uint16_t SeekTo(HFILE file, int32_t offset, int origin) {
  return _llseek(file, offset, origin) == -1 ? ENGINE_FAILED : ENGINE_OK;
}

uint16_t CloseEngineFile(HFILE file) {
  if (file != HFILE_ERROR) _lclose(file);
  return ENGINE_OK;
}

}  // namespace spelling
