// Clipboard text from other programs: read inside its block, cut to the paste's limit, with
// control bytes made harmless.
#include "text/clipboardtext.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "win/kernel.h"

namespace text {
namespace {

HGLOBAL Block(const std::string& bytes) {
  HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, DWORD(bytes.size()));
  std::memcpy(GlobalLock(block), bytes.data(), bytes.size());
  GlobalUnlock(block);
  return block;
}

TEST(ClipboardText, ReadingStaysInsideTheBlockAndTheLimit) {
  struct Case {
    std::string bytes;
    std::string text;
  } cases[] = {
      {std::string("ab\x02\r\n\t", 6), "ab.\r\n\t"},  // no NUL: the block's end
      {std::string("x\0y", 3), "x"},
      {std::string(12000, 'z'), std::string(10000, 'z')},
  };
  for (const Case& c : cases) {
    HGLOBAL block = Block(c.bytes);
    std::string text;
    const std::string expected = c.text.substr(0, std::min<size_t>(c.text.size(), GlobalSize(block)));
    EXPECT_EQ(ReadClipboardText(block, text), int32_t(expected.size()));
    EXPECT_EQ(text, expected);
    GlobalFree(block);
  }
  std::string text = "old";
  EXPECT_EQ(ReadClipboardText(0, text), 0);
  EXPECT_EQ(text, "");
}

}  // namespace
}  // namespace text
