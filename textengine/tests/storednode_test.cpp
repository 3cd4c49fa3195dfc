/*
 * Checks the fixed-size stored form of a node header in both directions. A header's links are
 * turned into ids, encoded to bytes, decoded to a plain record and restored to a node header. An
 * end marker shares the layout but stands for no node, and damaged or short input is refused with
 * distinct codes.
 */
#include "textengine/storednode.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "textengine/engineresult.h"

namespace textengine {
namespace {

TEST(StoredNodeHeaders, AreBigEndianWithLinksAsIds) {
  EngineNodeHeader prev, node, next;
  ASSERT_EQ(InitNodeHeader(&node, NODE_LINE, 100), 0);
  prev.id = 7;
  next.id = 0x0102;
  node.id = 0x0A0B;
  node.flags = 0x0042;
  node.state = 0x0005;
  node.next = &next;
  node.prev = &prev;
  // Must come before encoding: it replaces the two pointers with the neighbours' ids, here 0x0102
  // and 7.
  ASSERT_EQ(NodeLinksToIds(&node), 0);
  uint8_t bytes[kStoredNodeHeaderSize];
  EncodeStoredNodeHeader(node, 0x11223344, bytes);
  // After the tag come kind 1, the valid mark 1, size 100 and the id. The last twelve bytes are
  // the next id, the previous id and the first field, four bytes each.
  const uint8_t expected[kStoredNodeHeaderSize] = {
      0xEE, 0xDA, 0xDA, 0xEE, 0, 1, 0, 1, 0, 100, 0x0A, 0x0B, 0,    0,    0,
      0x01, 0,    0x42, 0,    0, 1, 2, 0, 0, 0,   7,    0x11, 0x22, 0x33, 0x44};
  EXPECT_EQ(std::memcmp(bytes, expected, sizeof bytes), 0);

  StoredNodeHeader stored;
  ASSERT_EQ(DecodeStoredNodeHeader(bytes, sizeof bytes, stored), 0);
  EXPECT_EQ(stored.kind, NODE_LINE);
  EXPECT_EQ(stored.size, 100);
  EXPECT_EQ(stored.id, 0x0A0B);
  // The state was set to 0x0005, but bit 0x0004 is not carried into the stored form.
  EXPECT_EQ(stored.state, 0x0001);
  EXPECT_EQ(stored.flags, 0x0042);
  EXPECT_EQ(stored.nextId, 0x0102u);
  EXPECT_EQ(stored.previousId, 7u);
  EXPECT_EQ(stored.firstField, 0x11223344u);
  EngineNodeHeader restored;
  ASSERT_EQ(RestoreNodeHeader(stored, restored), 0);
  EXPECT_EQ(IsValidNode(&restored), 1);
  EXPECT_EQ(restored.id, 0x0A0B);
  // The restored links still hold ids, so they are read through LinkIdOf and must not be followed
  // as pointers.
  EXPECT_EQ(LinkIdOf(restored.next), 0x0102u);
  EXPECT_EQ(LinkIdOf(restored.prev), 7u);
}

TEST(StoredNodeHeaders, TheEndMarkerAndDamagedHeaders) {
  uint8_t end[kStoredNodeHeaderSize];
  EncodeNodeEndMarker(end);
  const uint8_t expected[kStoredNodeHeaderSize] = {0xEE, 0xDA, 0xDA, 0xEE, 0, 0, 0, 1};
  EXPECT_EQ(std::memcmp(end, expected, sizeof end), 0);
  StoredNodeHeader stored;
  ASSERT_EQ(DecodeStoredNodeHeader(end, sizeof end, stored), 0);
  EXPECT_EQ(stored.kind, NODE_END);
  EngineNodeHeader node;
  // The marker decodes without error, yet restoring it fails, so a reader has to test for NODE_END
  // first.
  EXPECT_EQ(RestoreNodeHeader(stored, node), -5);

  struct Case {
    const char* what;
    size_t at;
    uint8_t value;
  };
  // Each case changes one byte of a good end marker. Kind is a signed big-endian value at bytes 4
  // and 5, so 0xFF at byte 4 makes it negative; the valid mark must be exactly 1.
  for (const Case c : {Case{"tag", 3, 0xEF}, Case{"kind 5", 5, 5}, Case{"negative kind", 4, 0xFF},
                       Case{"not valid", 7, 0}, Case{"valid 2", 7, 2}}) {
    uint8_t bytes[kStoredNodeHeaderSize];
    std::memcpy(bytes, end, sizeof bytes);
    bytes[c.at] = c.value;
    EXPECT_EQ(DecodeStoredNodeHeader(bytes, sizeof bytes, stored), -5) << c.what;
  }
  // Too few bytes or a null buffer gives -2, apart from the -5 for bad contents.
  EXPECT_EQ(DecodeStoredNodeHeader(end, kStoredNodeHeaderSize - 1, stored), -2);
  EXPECT_EQ(DecodeStoredNodeHeader(nullptr, 30, stored), -2);
}

}  // namespace
}  // namespace textengine
