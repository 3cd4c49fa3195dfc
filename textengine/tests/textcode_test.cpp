/*
 * Checks the 16-bit code types, the growing arrays that hold them, and the paragraph nodes built
 * on those arrays. An array travels as pointer, count and capacity, which the calls update
 * together. A CODE_END entry follows the last code and is not part of the count, so the capacity
 * must be at least the count plus one. Ranges run from a start up to but not including an end, and
 * refused calls leave the array as it was.
 */
#include "textengine/textcode.h"

#include <gtest/gtest.h>

#include <vector>

#include "textengine/coderuns.h"
#include "textengine/enginecontext.h"
#include "textengine/enginepool.h"
#include "textengine/tests/enginefixture.h"

namespace textengine {
namespace {

using TextCodeTest = test::TextEngineTest;

// Reads exactly count entries, so the terminator is not in the result and is checked apart.
std::vector<uint16_t> Types(const TextCode* codes, int32_t count) {
  std::vector<uint16_t> out;
  for (int32_t i = 0; i < count; ++i) out.push_back(codes[i].type);
  return out;
}

TextCode Code(uint16_t type, int32_t value = 0) {
  return TextCode{type, 0, value};
}

// In 0xF861 the high byte is the variant and the low byte the code, while 0x3082 is one whole code
// with variant 0.
TEST_F(TextCodeTest, CodesWithVariantsAndControlCodes) {
  EXPECT_EQ(CodeOfType(0xF861), 0x61);
  EXPECT_EQ(VariantOfType(0xF861), 0xF8);
  EXPECT_EQ(CodeOfType(0x3082), 0x3082);  // a double-byte character
  EXPECT_EQ(VariantOfType(0x3082), 0);
  // A control code never carries a variant.
  EXPECT_EQ(StoredType(0xF809), 9);
  EXPECT_EQ(StoredType(0xF861), 0xF861);
}

TEST_F(TextCodeTest, ANewParagraphHasRoomAndTheNextId) {
  EngineContext context;
  ASSERT_EQ(InitEngineContext(&context, nullptr), 0);
  // No run lies at this address. It is only stored and compared, so creating a node must not read
  // through it.
  auto* run = reinterpret_cast<CTextRun*>(0x100);
  ContentNode* first = CreateContentNode(&context, run, nullptr, 0, 0);
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->header.kind, NODE_CONTENT);
  EXPECT_EQ(first->codeCapacity, 30);
  EXPECT_EQ(first->codeCount, 0);
  EXPECT_EQ(first->codes[0].type, CODE_END);
  EXPECT_EQ(first->runCapacity, 10);
  EXPECT_EQ(first->runCount, 1);
  EXPECT_EQ(first->runs[0].style, run);
  // The run list has an end entry of its own, which runCount leaves out.
  EXPECT_EQ(first->runs[1].start, kRunEndStart);
  EXPECT_TRUE(first->header.flags & CONTENTFLAG_UNMEASURED);
  EXPECT_NE(first->paragraphId, 0u);

  ContentNode* second = CreateContentNode(&context, run, first, 3, 1);
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->paragraphId, first->paragraphId + 1);
  // The last two arguments, 3 and 1, combine to 1 * 65536 + 3.
  EXPECT_EQ(second->paragraphNumber, 65536 + 3);
  EXPECT_EQ(NextParagraph(first), second);
  EXPECT_EQ(PreviousParagraph(second), first);
  FreeContentNode(&context, second);
  FreeContentNode(&context, first);
  DestroyEngineContext(&context);
}

TEST_F(TextCodeTest, InsertingGrowsByTheShortfallAndMovesTheTerminator) {
  TextCode* codes = nullptr;
  int32_t capacity = 0;
  ASSERT_EQ(GrowCodeArray(codes, capacity, 4), 0);
  int32_t count = 0;
  // Writes the terminator into the empty array; the insertions below move it along, so it has to
  // be there first.
  InitCodeArray(codes);
  const TextCode ab[] = {Code('a'), Code('b')};
  ASSERT_EQ(InsertCodeRange(codes, count, capacity, ab, 2, 0), 0);
  EXPECT_EQ(capacity, 4);
  const TextCode xyz[] = {Code('x'), Code('y'), Code('z')};
  ASSERT_EQ(InsertCodeRange(codes, count, capacity, xyz, 3, 1), 0);
  EXPECT_EQ(capacity, 6);  // 2 + 3 + 1
  EXPECT_EQ(Types(codes, count), (std::vector<uint16_t>{'a', 'x', 'y', 'z', 'b'}));
  EXPECT_EQ(codes[count].type, CODE_END);
  // With 5 codes the last valid place to insert is 5, so 6 is refused.
  EXPECT_EQ(InsertCodeRange(codes, count, capacity, xyz, 1, 6), -7);
  EXPECT_EQ(InsertCodeRange(codes, count, capacity, xyz, -1, 0), -7);

  // Takes out entries 1, 2 and 3, and the terminator moves down with "b".
  ASSERT_EQ(RemoveCodeRange(codes, count, 1, 4), 0);
  EXPECT_EQ(Types(codes, count), (std::vector<uint16_t>{'a', 'b'}));
  EXPECT_EQ(codes[count].type, CODE_END);
  EXPECT_EQ(RemoveCodeRange(codes, count, 2, 1), -7);
  EXPECT_EQ(RemoveCodeRange(codes, count, 0, 3), -7);
  EXPECT_EQ(count, 2);

  // A capacity that would pass 32 bits is refused with the array as it was.
  int32_t big = INT32_MAX - 2;
  TextCode* same = codes;
  // INT32_MAX - 2 + 100 does not fit in 32 bits. The claimed capacity is far more than the block
  // really has, so the refusal must come before anything is copied.
  EXPECT_EQ(GrowCodeArray(codes, big, 100), -3);
  EXPECT_EQ(codes, same);
  EXPECT_EQ(big, INT32_MAX - 2);
  FreeEngineBlock(codes);
}

TEST_F(TextCodeTest, CopiesAreEndedAndSized) {
  const TextCode source[] = {Code('a'), Code('b'), Code('c'), Code('d'), Code(0)};
  TextCode* copy = nullptr;
  int32_t count = -1, capacity = 0;
  // Two codes and the terminator make a capacity of 3. Source entry 3 is "d", so the terminator
  // has to be written, not copied.
  ASSERT_EQ(CopyCodeRange(copy, count, capacity, source, 1, 3), 0);
  EXPECT_EQ(count, 2);
  EXPECT_EQ(capacity, 3);
  EXPECT_EQ(Types(copy, count), (std::vector<uint16_t>{'b', 'c'}));
  EXPECT_EQ(copy[2].type, CODE_END);
  EXPECT_EQ(CopyCodeRange(copy, count, capacity, source, 3, 1), -7);

  ASSERT_EQ(CopyCodeArray(copy, count, capacity, source, 4), 0);
  EXPECT_EQ(count, 4);
  // Copying a whole array leaves spare room: 4 codes plus 10.
  EXPECT_EQ(capacity, 14);
  EXPECT_EQ(copy[4].type, CODE_END);
  FreeEngineBlock(copy);
}

TEST_F(TextCodeTest, TypedCharactersMapToCodes) {
  struct Case {
    uint16_t in, out;
  };
  // 13 and 3 both become 5, 8 becomes 6, and 1, 2 and 31 become 46. The other listed control
  // codes, and the values from 32 up, stay as they are.
  for (const Case c : {Case{13, 5}, Case{3, 5}, Case{8, 6}, Case{1, 46}, Case{2, 46}, Case{31, 46},
                       Case{9, 9}, Case{10, 10}, Case{14, 14}, Case{16, 16}, Case{18, 18},
                       Case{27, 27}, Case{65, 65}, Case{32, 32}, Case{0x3082, 0x3082}}) {
    EXPECT_EQ(MapTextCodeType(c.in), c.out) << c.in;
  }
}

}  // namespace
}  // namespace textengine
