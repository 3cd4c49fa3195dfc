// Media files that tests build byte by byte.
#include <cstdint>
#include <string>

#include "platform/testkit/testkit.h"

namespace testkit {

// Builds the animation from the inside out: the chunks of a frame are joined first, then the
// frames, so that each size field can be counted from bytes that already exist. Frame 0 alone
// carries a palette chunk beside its pixels, and later frames rely on it. The header goes in front
// last, since it holds the total size.
std::string FlcAnimation(int count, int speedMs) {
  auto le16 = [](uint16_t v) { return std::string{char(v & 0xFF), char(v >> 8)}; };
  auto le32 = [](uint32_t v) {
    return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)};
  };
  const int w = 32, h = 24;
  std::string frames;
  for (int i = 0; i < count; ++i) {
    std::string chunks;
    int nchunks = 1;
    if (i == 0) {
      std::string pal = le16(1) + std::string(1, 0) + std::string(1, 0);  // one packet, 256
      for (int c = 0; c < 256; ++c) pal += std::string{char(c), char(255 - c), char(c / 2)};
      chunks += le32(uint32_t(6 + pal.size())) + le16(4) + pal;
      nchunks = 2;
    }
    std::string brun;
    for (int y = 0; y < h; ++y) {
      brun += char(0);  // packet count (ignored)
      brun += char(w);  // a run of w bytes
      // Frame 3 gets 3 * 8 + 1 = 25; the byte wraps, so frame 32 has index 1 again.
      brun += char(i * 8 + 1);
    }
    if (brun.size() % 2) brun += char(0);
    chunks += le32(uint32_t(6 + brun.size())) + le16(15) + brun;
    frames += le32(uint32_t(16 + chunks.size())) + le16(0xF1FA) + le16(uint16_t(nchunks)) +
              std::string(8, 0) + chunks;
  }
  std::string header = le32(uint32_t(128 + frames.size())) + le16(0xAF12) + le16(uint16_t(count)) +
                       le16(w) + le16(h) + le16(8) + le16(0) + le32(uint32_t(speedMs));
  // Zeros fill the header up to the 128 bytes already counted in its size field.
  header += std::string(128 - header.size(), 0);
  return header + frames;
}

}  // namespace testkit
