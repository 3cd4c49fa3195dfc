// The lines of the drive and directory lists: each glyph of the strip stands at its indent,
// the see-through colour lets the line's ground show, and the plain name stands beside it.
#include "dialogs/pathlistmembers.h"

#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "dialogs/filepaths.h"
#include "foundation/format.h"
#include "platform/module.h"

namespace dialogs {
namespace {

constexpr int kWidth = 240, kHeight = 20;

class PathListLinesTest : public ::testing::Test {
 protected:
  void SetUp() override {
    foundation::SetMessageModule(platform_ThisModule());
    HDC screen = GetDC(0);
    m_dc = CreateCompatibleDC(screen);
    m_bitmap = CreateCompatibleBitmap(screen, kWidth, kHeight);
    ReleaseDC(0, screen);
    m_old = SelectObject(m_dc, m_bitmap);
  }
  void TearDown() override {
    SelectObject(m_dc, m_old);
    DeleteObject(m_bitmap);
    DeleteDC(m_dc);
    foundation::SetMessageModule(0);
  }
  // The line drawn on a grey ground in black; the columns that are not ground.
  template <typename Draw>
  std::vector<int> DrawnColumns(Draw draw) {
    HBRUSH ground = CreateSolidBrush(kGround);
    const RECT all{0, 0, kWidth, kHeight};
    FillRect(m_dc, &all, ground);
    DeleteObject(ground);
    SetBkMode(m_dc, TRANSPARENT);
    SetTextColor(m_dc, RGB(0, 0, 0));
    draw(m_dc, all);
    std::vector<int> columns;
    for (int x = 0; x < kWidth; ++x)
      for (int y = 0; y < kHeight; ++y)
        if (Pixel(x, y) != kGround) {
          columns.push_back(x);
          break;
        }
    return columns;
  }
  COLORREF Pixel(int x, int y) const { return GetPixel(m_dc, x, y) & 0xFFFFFF; }
  // The pixels of the glyph cell at x, as one text.
  std::string Cell(int x) const {
    std::string cell;
    for (int y = 0; y < kHeight; ++y)
      for (int dx = 0; dx < kPathGlyphSize; ++dx) cell += std::to_string(Pixel(x + dx, y)) + ",";
    return cell;
  }
  static constexpr COLORREF kGround = RGB(192, 220, 192);
  HDC m_dc = 0;
  HBITMAP m_bitmap = 0;
  HGDIOBJ m_old = 0;
};

TEST_F(PathListLinesTest, DirectoryGlyphsStandAtTheirLevelAndTheNameBesideThem) {
  chrome::CMaskBitmap glyphs(kPathGlyphsKey, kPathGlyphSize, kPathGlyphSize);
  std::set<std::string> cells;
  for (int16_t level = 0; level < 3; ++level) {
    for (int16_t kind = 0; kind < 3; ++kind) {
      const std::string entry = FormatDirectoryEntry({"work", level, kind, "c:\\work"});
      const std::vector<int> columns = DrawnColumns(
          [&](HDC dc, const RECT& item) { DrawDirectoryEntry(dc, item, entry, glyphs); });
      ASSERT_FALSE(columns.empty()) << entry;
      const int glyph = DirectoryGlyphLeft(level);
      EXPECT_EQ(glyph, 4 + 8 * level);
      EXPECT_EQ(DirectoryTextLeft(level), 24 + 8 * level);
      // The glyph within its cell, then nothing until the text.
      EXPECT_GE(columns.front(), glyph) << entry;
      int text = -1;
      for (int x : columns) {
        if (x >= glyph + kPathGlyphSize) {
          text = x;
          break;
        }
      }
      EXPECT_GE(text, DirectoryTextLeft(level)) << entry;
      EXPECT_LT(text, DirectoryTextLeft(level) + 4) << entry;
      // Only the text draws past the glyph, in black; the see-through colour never shows.
      for (int x = 0; x < kWidth; ++x) {
        for (int y = 0; y < kHeight; ++y) {
          ASSERT_NE(Pixel(x, y), RGB(255, 0, 255)) << entry;
          if (x >= glyph + kPathGlyphSize) {
            ASSERT_TRUE(Pixel(x, y) == kGround || Pixel(x, y) == 0) << entry << " at " << x;
          }
        }
      }
      // The ground shows through the glyph's corner.
      EXPECT_EQ(Pixel(glyph, 0), kGround) << entry;
      if (level == 0) cells.insert(Cell(glyph));
    }
  }
  // Each kind has a glyph of its own.
  EXPECT_EQ(cells.size(), 3u);
}

TEST_F(PathListLinesTest, EachDriveKindShowsItsOwnGlyphAndTheDriveText) {
  chrome::CMaskBitmap glyphs(kPathGlyphsKey, kPathGlyphSize, kPathGlyphSize);
  EXPECT_EQ(DriveGlyphLeft(), 4);
  EXPECT_EQ(DriveTextLeft(), 24);
  std::set<std::string> cells;
  for (int16_t glyph = 0; glyph < 5; ++glyph) {
    const std::string entry = FormatDriveEntry("c: [disk01]", glyph);
    const std::vector<int> columns =
        DrawnColumns([&](HDC dc, const RECT& item) { DrawDriveEntry(dc, item, entry, glyphs); });
    ASSERT_FALSE(columns.empty());
    EXPECT_GE(columns.front(), DriveGlyphLeft());
    int text = -1;
    for (int x : columns)
      if (x >= DriveGlyphLeft() + kPathGlyphSize) {
        text = x;
        break;
      }
    EXPECT_GE(text, DriveTextLeft()) << entry;
    EXPECT_LT(text, DriveTextLeft() + 4) << entry;
    cells.insert(Cell(DriveGlyphLeft()));
  }
  EXPECT_EQ(cells.size(), 5u);
  // The glyph number is not shown: a line with glyph 1 is as wide as one with glyph 0.
  const auto width = [&](const std::string& entry) {
    return DrawnColumns([&](HDC dc, const RECT& item) { DrawDriveEntry(dc, item, entry, glyphs); })
        .back();
  };
  EXPECT_EQ(width("c:,0"), width("c:,1"));
  EXPECT_LT(width("c:,1"), width("c:,11"));
}

TEST_F(PathListLinesTest, AnAmpersandInANameShowsAsItself) {
  chrome::CMaskBitmap glyphs(kPathGlyphsKey, kPathGlyphSize, kPathGlyphSize);
  const auto width = [&](const std::string& name) {
    const std::string entry = FormatDirectoryEntry({name, 1, 2, "c:\\" + name});
    return DrawnColumns(
               [&](HDC dc, const RECT& item) { DrawDirectoryEntry(dc, item, entry, glyphs); })
        .back();
  };
  // "r&d" is wider than "rd" (the "&" is drawn, not taken as a mnemonic marker).
  SIZE rd{}, ampersand{};
  GetTextExtentPoint(m_dc, "rd", 2, &rd);
  GetTextExtentPoint(m_dc, "&", 1, &ampersand);
  EXPECT_GE(width("r&d") - width("rd"), ampersand.cx - 1);
}

}  // namespace
}  // namespace dialogs
