/*
 * Copies the text of a global memory block into a string, keeping the block locked only while its
 * bytes are read.
 */
#include "text/clipboardtext.h"

#include <algorithm>

#include "win/kernel.h"

namespace text {

int32_t ReadClipboardText(HGLOBAL block, std::string& text) {
  text.clear();
  const DWORD size = block ? GlobalSize(block) : 0;
  const char* p = size ? static_cast<const char*>(GlobalLock(block)) : nullptr;
  if (!p) return 0;
  const size_t limit = std::min<size_t>(size, size_t(kPastedTextLimit));
  for (size_t i = 0; i < limit && p[i]; ++i) {
    // Unsigned, so that bytes of 128 and up do not compare as below 32.
    const uint8_t c = uint8_t(p[i]);
    text += c < 32 && c != '\t' && c != '\n' && c != '\r' ? '.' : char(c);
  }
  GlobalUnlock(block);
  return int32_t(text.size());
}

}  // namespace text
