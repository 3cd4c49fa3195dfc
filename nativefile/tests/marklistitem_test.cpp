// The view's marks in a drawing's settings part: guides and saved points written as their
// tokens, count and 10-byte marks, read back in their order through the drawing file, a drawing
// without them opening with empty lists, and damaged lists refused or cut without failing the
// drawing.
#include "nativefile/marklistitem.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "document/drawing.h"
#include "document/snappoints.h"
#include "graphics/tests/enginesession.h"
#include "nativefile/drawingfile.h"
#include "nativefile/tests/filefixture.h"

namespace nativefile {
namespace {

using geometry::PointL;
using streamtest::Le16;
using streamtest::Le32;

std::string Mark(int32_t x, int32_t y, uint16_t kind) {
  return Le32(uint32_t(x)) + Le32(uint32_t(y)) + Le16(kind);
}

class MarkListItems : public filetest::DrawingFileTest {
 protected:
  static std::string Written(const document::CDrawing& drawing) {
    HGLOBAL block = 0;
    EXPECT_EQ(
        WriteDrawingFile(drawing, 0, nullptr,
                         uint32_t{stream::BLOCKMETHOD_STORED} << 16 | stream::STREAMFLAG_MEMORY_ARG,
                         &block),
        1);
    std::string bytes = streamtest::BytesOf(block);
    if (block) GlobalFree(block);
    return bytes;
  }
  std::unique_ptr<document::CDrawing> ReadBack(const std::string& bytes) {
    auto drawing = std::make_unique<document::CDrawing>();
    HGLOBAL block = streamtest::BlockOf(bytes);
    m_read = ReadDrawingFile(nullptr, 0, nullptr, 0, *drawing, block);
    GlobalFree(block);
    return drawing;
  }
  // A file of one settings part whose body is the items given.
  static std::string FileOfItems(const std::string& items) {
    const std::string body =
        Le32(0x80001100) + Le32(0x80000000) + Le32(0x80000001) + items + Le32(0x80001101);
    return streamtest::Form(
        stream::FORMAT_VERSION_41,
        streamtest::List("dips", streamtest::Chunk("psht", streamtest::StoredBlocks(body))));
  }
  static std::string GuideItem(uint16_t count, const std::string& marks) {
    return Le32(TOKEN_ITEM) + Le16(MARKITEM_GUIDES) + Le32(TOKEN_GUIDE_MARKS) + Le16(count) +
           marks + Le32(TOKEN_GUIDE_MARKS_END) + Le32(TOKEN_ITEM_END);
  }

  graphics::test::CEngineSession m_engine;
  int16_t m_read = 0;
};

TEST_F(MarkListItems, GuidesAndPointsComeBackInTheirOrderWithTheirKinds) {
  document::CDrawing drawing;
  graphics::CMarkList guides, points;
  const PointL at[4] = {{100, 2000}, {-50, 7}, {0x7FFFFFFF, -0x7FFFFFFF}, {33, 44}};
  ASSERT_TRUE(guides.InsertAfter(-1, graphics::MARKGLYPH_GUIDE_H, &at[0], 1));
  ASSERT_TRUE(guides.InsertAfter(0, graphics::MARKGLYPH_GUIDE_V, &at[1], 1));
  ASSERT_TRUE(guides.InsertAfter(1, graphics::MARKGLYPH_GUIDE_H, &at[2], 1));
  ASSERT_TRUE(points.InsertAfter(-1, document::kSnapPointMark, &at[3], 1));
  ASSERT_TRUE(StoreViewMarks(drawing, guides, points));
  // The independent checker takes the file.
  drawing.SetFileName("C:\\TEMP\\MARKS.IK4");
  EXPECT_EQ(filetest::WriteChecked(drawing), 1);
  const std::string file = Written(drawing);
  // The guides as they stand in the file: token, count, 10 bytes a mark, token.
  const std::string written = Le32(TOKEN_GUIDE_MARKS) + Le16(3) + Mark(100, 2000, 32) +
                              Mark(-50, 7, 33) + Mark(0x7FFFFFFF, -0x7FFFFFFF, 32) +
                              Le32(TOKEN_GUIDE_MARKS_END);
  EXPECT_NE(file.find(written), std::string::npos);
  std::unique_ptr<document::CDrawing> back = ReadBack(file);
  ASSERT_EQ(m_read, 1);
  graphics::CMarkList g, p;
  RestoreViewMarks(*back, g, p);
  ASSERT_EQ(g.Count(), 3);
  EXPECT_EQ(g.Kind(0), graphics::MARKGLYPH_GUIDE_H);
  EXPECT_EQ(g.Position(0).y, 2000);
  EXPECT_EQ(g.Kind(1), graphics::MARKGLYPH_GUIDE_V);
  EXPECT_EQ(g.Position(1).x, -50);
  // Coordinates at the limits are kept within half the range.
  EXPECT_EQ(g.Position(2).x, kMostMarkCoordinate);
  EXPECT_EQ(g.Position(2).y, -kMostMarkCoordinate);
  ASSERT_EQ(p.Count(), 1);
  EXPECT_EQ(p.Kind(0), document::kSnapPointMark);
  EXPECT_EQ(p.Position(0).x, 33);
  // The snap points read show in the views (not yet drawn); the guides keep their own switch.
  EXPECT_EQ(p.Flags() & graphics::MARKLIST_SHOWN,
            graphics::MARKLIST_SHOWN & ~graphics::MARKLIST_DRAWN);
  // Written again, the same marks (the clamped one as it was kept).
  EXPECT_NE(
      Written(*back).find(Mark(-50, 7, 33) + Mark(kMostMarkCoordinate, -kMostMarkCoordinate, 32)),
      std::string::npos);
}

TEST_F(MarkListItems, ADrawingWithoutMarksOpensWithEmptyListsAndWritesNone) {
  document::CDrawing drawing;
  graphics::CMarkList none, g, p;
  ASSERT_TRUE(StoreViewMarks(drawing, none, none));
  EXPECT_TRUE(drawing.Parts().empty());
  const PointL old{1, 1};
  ASSERT_TRUE(g.InsertAfter(-1, graphics::MARKGLYPH_GUIDE_H, &old, 1));
  std::unique_ptr<document::CDrawing> back = ReadBack(Written(drawing));
  ASSERT_EQ(m_read, 1);
  RestoreViewMarks(*back, g, p);
  EXPECT_EQ(g.Count(), 0);
  EXPECT_EQ(p.Count(), 0);
}

TEST_F(MarkListItems, DamagedListsAreRefusedOrCutAndTheDrawingStillOpens) {
  const struct {
    const char* name;
    std::string items;
    uint16_t guides;
  } cases[] = {
      {"count beyond the item", GuideItem(900, Mark(1, 2, 32)), 0},
      {"count beyond the limit", GuideItem(5000, Mark(1, 2, 32)), 0},
      {"unknown kinds left out", GuideItem(3, Mark(1, 2, 32) + Mark(3, 4, 7) + Mark(5, 6, 33)), 2},
      {"a closing token alone",
       Le32(TOKEN_ITEM) + Le16(1) + Le32(TOKEN_GUIDE_MARKS_END) + Le32(TOKEN_ITEM_END), 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string file = FileOfItems(c.items);
    std::unique_ptr<document::CDrawing> back = ReadBack(file);
    EXPECT_EQ(m_read, 1);
    graphics::CMarkList g, p;
    RestoreViewMarks(*back, g, p);
    EXPECT_EQ(g.Count(), c.guides);
    // What could not be read is written back as it was.
    if (c.guides == 0) {
      EXPECT_NE(Written(*back).find(c.items), std::string::npos);
    }
  }
}

}  // namespace
}  // namespace nativefile
