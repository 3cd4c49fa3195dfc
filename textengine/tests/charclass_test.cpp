/*
 * Checks the class bits and the lower and upper case of single codes against a table, and that a
 * double-byte code counts as a word letter without case.
 */
#include "textengine/charclass.h"

#include <gtest/gtest.h>

namespace textengine {
namespace {

TEST(CharClasses, TheTableAndCaseMapping) {
  struct Case {
    uint16_t code;
    uint16_t klass;
    uint16_t lower;
    uint16_t upper;
  };
  // 215 and 247 have the same classes as the accented letters but map to themselves. 223 and 255
  // map to each other, 32 apart like 'A' and 'a'.
  for (const Case c :
       {Case{'A', 0x0111, 'a', 'A'}, Case{'z', 0x0091, 'z', 'Z'}, Case{'5', 0x0009, '5', '5'},
        Case{' ', 0x0003, ' ', ' '}, Case{16, 0x4000, 16, 16}, Case{24, 0x2001, 24, 24},
        Case{'.', 0x0005, '.', '.'}, Case{'#', 0x0041, '#', '#'}, Case{'`', 0x0021, '`', '`'},
        Case{0xC0, 0x0110, 0xE0, 0xC0}, Case{0xE9, 0x0090, 0xE9, 0xC9}, Case{215, 0x0110, 215, 215},
        Case{247, 0x0090, 247, 247}, Case{223, 0x0110, 255, 223}, Case{255, 0x0090, 255, 223},
        Case{0xD8, 0x0110, 0xF8, 0xD8}, Case{0xA0, 0x0040, 0xA0, 0xA0}, Case{0, 0, 0, 0}}) {
    EXPECT_EQ(GetCharClass(c.code), c.klass) << c.code;
    EXPECT_EQ(ToLowerCode(c.code), c.lower) << c.code;
    EXPECT_EQ(ToUpperCode(c.code), c.upper) << c.code;
  }
  EXPECT_EQ(GetCharClass(0x8140), CHARCLASS_WORD | CHARCLASS_LETTER);
  EXPECT_EQ(ToLowerCode(0x8140), 0x8140);
  EXPECT_EQ(ToUpperCode(0x8140), 0x8140);
}

}  // namespace
}  // namespace textengine
