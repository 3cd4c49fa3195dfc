// The program's cursor table after the start: the system's cursors where it names them, and
// a fresh load after its exit handler ran.
#include "app/cursortable.h"

#include <gtest/gtest.h>

#include <set>

#include "app/tests/programstart.h"

namespace app {
namespace {

using CursorTableTest = StartedProgramTest;

TEST_F(CursorTableTest, TheSystemCursorsStandWhereTheTableNamesThem) {
  const struct {
    size_t index;
    const char* cursor;
  } cases[] = {{0, IDC_ARROW},   {14, IDC_WAIT},     {15, IDC_SIZENESW},
               {16, IDC_SIZENS}, {17, IDC_SIZENWSE}, {18, IDC_SIZEWE}};
  for (const auto& c : cases) {
    EXPECT_EQ(CursorTableResource(c.index), 0) << c.index;
    EXPECT_EQ(CursorTableEntry(c.index), LoadCursor(0, c.cursor)) << c.index;
  }
  EXPECT_EQ(CursorTableResource(1), 1);
  EXPECT_EQ(CursorTableResource(5), 11);
  EXPECT_EQ(CursorTableResource(8), 5);
  EXPECT_EQ(CursorTableResource(13), 10);
  // Every entry is a cursor, the program's own ones each its own image; one past the end is
  // the arrow.
  std::set<HCURSOR> own;
  for (size_t i = 0; i < kCursorTableSize; ++i) {
    EXPECT_NE(CursorTableEntry(i), HCURSOR(0)) << i;
    if (CursorTableResource(i)) {
      EXPECT_NE(CursorTableEntry(i), LoadCursor(0, IDC_ARROW)) << i;
      own.insert(CursorTableEntry(i));
    }
  }
  EXPECT_EQ(own.size(), 13u);
  EXPECT_EQ(CursorTableEntry(kCursorTableSize), LoadCursor(0, IDC_ARROW));
  DestroyCursorTable();
  EXPECT_EQ(CursorTableEntry(14), LoadCursor(0, IDC_WAIT));
}

}  // namespace
}  // namespace app
