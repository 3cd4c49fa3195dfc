/*
 * Takes one CDWordArray through growing, appending and shrinking, with reads and writes outside
 * its bounds.
 */
#include "platform/classlib/dwordarray.h"

#include <gtest/gtest.h>

namespace {

TEST(CDWordArray, GrowsAndKeepsItsBounds) {
  CDWordArray a;
  EXPECT_EQ(a.GetSize(), 0);
  a.SetSize(3);
  EXPECT_EQ(a.GetAt(2), 0u);
  a.SetAt(1, 0xDEADBEEF);
  a.SetAt(3, 7);  // outside: nothing
  EXPECT_EQ(a.GetSize(), 3);
  EXPECT_EQ(a[1], 0xDEADBEEFu);
  // Writing index 5 stretches three elements to six, so the next Add returns 6.
  a.SetAtGrow(5, 9);
  EXPECT_EQ(a.GetSize(), 6);
  EXPECT_EQ(a.GetUpperBound(), 5);
  EXPECT_EQ(a.GetAt(5), 9u);
  EXPECT_EQ(a.GetAt(-1), 0u);
  EXPECT_EQ(a.Add(4), 6);
  a.SetSize(-2);
  EXPECT_EQ(a.GetSize(), 0);
}

}  // namespace
