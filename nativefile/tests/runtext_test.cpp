// Texts of several runs in older drawings (kind 25, and 29 along a path): read from their run
// tables into one text symbol, and drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "document/drawing.h"
#include "document/pathshape.h"
#include "document/textsymbol.h"
#include "graphics/interiorfill.h"
#include "graphics/offscreencontext.h"
#include "graphics/tests/enginesession.h"
#include "nativefile/importedtext.h"
#include "nativefile/olddrawing.h"
#include "nativefile/tests/oldfixtures.h"
#include "platform/platform.h"
#include "platform/surface.h"

namespace nativefile {
namespace {

using test::Bytes;
using test::COldDrawingBytes;
using test::RunCharacters;
using test::RunColor;
using test::RunFont;
using test::RunItem;

constexpr uint32_t kRed = 0x000000FF, kBlue = 0x00FF0000, kGreen = 0x00008000;

void PutWord(Bytes& b, size_t at, int16_t v) {
  std::memcpy(b.data() + at, &v, 2);
}

// A drawing of 25400 units per inch (scale 1, or 2 with half as many) and two fonts.
COldDrawingBytes Start(int16_t unitsPerInch = 25400) {
  COldDrawingBytes d(2);
  Bytes units;
  test::Put16(units, uint16_t(unitsPerInch));
  d.Record(25, test::Pack(units));
  for (uint8_t index : {0, 1}) {
    Bytes font(51, 0);
    font[0] = index;
    const char* face = index == 0 ? "Arial" : "Courier New";
    std::memcpy(font.data() + 19, face, std::strlen(face));
    d.Record(21, test::Pack(font));
  }
  return d;
}

// A text element at (x, y): green, 12 high, in font 0, aligned by align.
Bytes RunElement(uint8_t kind, int16_t x, int16_t y, uint8_t align = 0) {
  Bytes e = test::Element(kind, x, y, int16_t(x + 300), int16_t(y + 100));
  PutWord(e, 2, x);
  PutWord(e, 4, y);
  std::memcpy(e.data() + 20, &kGreen, 4);
  e[36] = align;
  PutWord(e, 39, 12);
  return e;
}

Bytes Join(std::initializer_list<Bytes> parts) {
  Bytes b;
  for (const Bytes& p : parts) b.insert(b.end(), p.begin(), p.end());
  return b;
}

class RunText : public graphics::test::EngineTest {
 protected:
  // The drawing's symbols, in order; none when the import fails.
  std::vector<const document::CSymbol*> Import(COldDrawingBytes& d) {
    d.End();
    HGLOBAL block = d.Block();
    m_drawing = std::make_unique<document::CDrawing>();
    m_ok = ReadOldDrawingFile(*m_drawing, "", block);
    GlobalFree(block);
    std::vector<const document::CSymbol*> all;
    const auto* list = document::FindPageList(*m_drawing, document::PAGELIST_PAGES);
    if (!m_ok || !list) return all;
    for (uint32_t p = 0; p < list->PageCount(); ++p) {
      for (uint32_t l = 0; l < list->PageAt(p)->LayerCount(); ++l) {
        const auto& symbols = list->PageAt(p)->LayerAt(l)->Symbols();
        for (auto at = symbols.GetHeadPosition(); at; at = symbols.Next(at))
          all.push_back(symbols.GetAt(at));
      }
    }
    return all;
  }

  static const CImportedText* Block(const document::CSymbol* symbol) {
    return dynamic_cast<const CImportedText*>(document::GetSymbolTextBlock(symbol));
  }

  static std::vector<std::string> Texts(const CImportedText* block) {
    std::vector<std::string> texts;
    if (block) {
      for (const ImportedRun& run : block->Runs()) texts.push_back(run.text);
    }
    return texts;
  }

  // The symbol drawn on white at one pixel a unit.
  static platform::RgbImage Draw(const document::CSymbol& symbol, int32_t width, int32_t height) {
    HDC screen = CreateDC("DISPLAY", nullptr, nullptr, nullptr);
    platform::RgbImage image;
    {
      graphics::CRenderContext ref;
      EXPECT_TRUE(ref.InitFromDC(screen));
      {
        graphics::COffscreenContext ctx;
        EXPECT_TRUE(ctx.InitOffscreen(ref, width, height));
        ctx.SetWorldToView(geometry::kIdentityMatrix);
        ctx.SetViewToDevice(geometry::kIdentityMatrix);
        graphics::CSolidFill white(graphics::MakeRgbColor(255, 255, 255), 1);
        ctx.FillRectangle({0, 0, width, height}, &white);
        EXPECT_EQ(symbol.Enumerate(ctx, 0), 1);
        image = platform::SurfaceToRgb(*platform::SurfaceOfBitmap(ctx.OffscreenBitmap()));
      }
      ref.InitWithoutDevice();
    }
    DeleteDC(screen);
    return image;
  }

  // The box of the pixels near a colour (0xRRGGBB); empty when there are none.
  static geometry::BoundsL Ink(const platform::RgbImage& image, uint32_t rgb) {
    geometry::BoundsL box = geometry::kEmptyBounds;
    for (int32_t y = 0; y < image.height; ++y) {
      for (int32_t x = 0; x < image.width; ++x) {
        const uint32_t p = image.pixels[size_t(y) * size_t(image.width) + size_t(x)];
        bool near = true;
        for (int shift : {0, 8, 16}) {
          near = near && std::abs(int((p >> shift) & 255) - int((rgb >> shift) & 255)) < 70;
        }
        if (!near) continue;
        box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x + 1),
               std::max(box.bottom, y + 1)};
      }
    }
    return box;
  }

  std::unique_ptr<document::CDrawing> m_drawing;
  int16_t m_ok = 0;
};

TEST_F(RunText, TheRunsBoxPlacesTheTextByItsAlignment) {
  // A box of 300 by 100 at (100, 50) from the element's position (10, 20).
  const test::RunBox box = {100, 50, 400, 150, 0};
  struct Case {
    uint8_t across, down;
    bool split;  // two lines of different alignments across: none across
  };
  const Case cases[] = {
      {0, 0, false}, {1, TEXTALIGN_MIDDLE, false}, {2, TEXTALIGN_BOTTOM, false}, {1, 0, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << int(c.across) << " " << int(c.down) << " " << c.split);
    COldDrawingBytes d = Start();
    test::RunBox first = box, second = box;
    first.across = c.across;
    second.across = c.split ? uint8_t(2) : c.across;
    test::AddRunText(d, RunElement(25, 10, 20), {RunCharacters("Wide"), RunCharacters("Text")}, {},
                     {first, second}, c.down);
    const auto all = Import(d);
    ASSERT_EQ(all.size(), 1u);
    const geometry::BoundsL b = all[0]->GetBounds();
    ASSERT_LT(b.right - b.left, 300);
    if (c.across == 0 && c.down == 0) {
      // Unaligned, the text stands at the box's corner as it would at the position.
      EXPECT_EQ(all[0]->GetTransform().matrix.dx, 110);
      EXPECT_EQ(all[0]->GetTransform().matrix.dy, 70);
    } else if (c.split) {
      EXPECT_EQ(b.top, 70);  // neither across nor down: the box's top
    } else if (c.across == 1) {
      EXPECT_NEAR((b.left + b.right) / 2, 260, 1);
      EXPECT_NEAR((b.top + b.bottom) / 2, 120, 1);
    } else {
      EXPECT_NEAR(b.right, 410, 1);
      EXPECT_NEAR(b.bottom, 170, 1);
    }
  }
}

TEST_F(RunText, RunsBecomeOneTextSymbolWithTheirFontsAndColoursInOrder) {
  COldDrawingBytes d = Start();
  // Two runs on the first line, the second in the other font; the second line goes back to
  // the element's own colour and font.
  const Bytes first = Join({RunFont(0, 1, 20), RunColor(kRed), RunCharacters("Red"),
                            RunColor(kBlue), RunFont(1, 2, 30), RunCharacters("Bl\tue")});
  const Bytes second = Join({RunItem(10, {}), RunItem(8, {}), RunCharacters("Green")});
  test::AddRunText(d, RunElement(25, 10, 20), {first, second});
  const auto all = Import(d);
  ASSERT_EQ(m_ok, 1);
  ASSERT_EQ(all.size(), 1u);
  const CImportedText* block = Block(all[0]);
  ASSERT_NE(block, nullptr);
  EXPECT_EQ(block->Path(), nullptr);
  EXPECT_EQ(Texts(block), (std::vector<std::string>{"Red", "Bl.ue", "Green"}));
  const auto& runs = block->Runs();
  const struct {
    const char* face;
    int32_t height;
    int16_t weight;
    uint16_t style;
    graphics::ColorSpec color;
    bool newLine;
  } want[] = {
      {"Arial", -20, 700, 0, graphics::MakeRgbColor(255, 0, 0), true},
      {"Courier New", -30, 400, 1, graphics::MakeRgbColor(0, 0, 255), false},
      {"Arial", -12, 400, 0, graphics::MakeRgbColor(0, 128, 0), true},
  };
  for (size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    // The font record is packed: its fields are copied out before they are compared.
    const graphics::FontRecord font = runs[i].font;
    const int32_t height = font.height;
    const int16_t weight = font.weight;
    const uint16_t style = font.style;
    EXPECT_STREQ(font.faceName, want[i].face);
    EXPECT_EQ(height, want[i].height);
    EXPECT_EQ(weight, want[i].weight);
    EXPECT_EQ(style, want[i].style);
    EXPECT_EQ(std::memcmp(&runs[i].color, &want[i].color, sizeof(graphics::ColorSpec)), 0);
    EXPECT_EQ(runs[i].newLine, want[i].newLine);
  }
  EXPECT_EQ(all[0]->GetTransform().matrix.dx, 10);
  EXPECT_EQ(all[0]->GetTransform().matrix.dy, 20);

  // Drawn: the red run, then the blue one beside it on the same line, the green line below;
  // the bounds hold them all.
  const platform::RgbImage image = Draw(*all[0], 320, 140);
  const geometry::BoundsL red = Ink(image, 0xFF0000), blue = Ink(image, 0x0000FF),
                          green = Ink(image, 0x008000);
  ASSERT_FALSE(geometry::IsRectEmptyL(red));
  ASSERT_FALSE(geometry::IsRectEmptyL(blue));
  ASSERT_FALSE(geometry::IsRectEmptyL(green));
  EXPECT_GE(red.left, 10);
  EXPECT_GE(red.top, 20);
  EXPECT_LE(red.right, blue.left + 2);
  EXPECT_LT(blue.top, red.bottom);
  EXPECT_GE(green.top, std::max(red.bottom, blue.bottom) - 2);
  const geometry::BoundsL bounds = all[0]->GetBounds();
  for (const geometry::BoundsL& ink : {red, blue, green}) {
    EXPECT_LE(bounds.left, ink.left);
    EXPECT_LE(bounds.top, ink.top);
    EXPECT_GE(bounds.right, ink.right - 1);
    EXPECT_GE(bounds.bottom, ink.bottom - 1);
  }
}

TEST_F(RunText, AlongAPathWithPointsAndPlainWithout) {
  // Two drawing units to one of the file's: a vertical path of three points, which the
  // Bezier form takes up to four.
  Bytes points;
  for (int16_t y : {5, 50, 95}) {
    test::Put16(points, 50);
    test::Put16(points, uint16_t(y));
  }
  const Bytes line =
      Join({RunColor(kRed), RunCharacters("Along"), RunColor(kBlue), RunCharacters("path")});
  COldDrawingBytes d = Start(12700);
  test::AddRunText(d, RunElement(29, 10, 20), {line}, points);
  test::AddRunText(d, RunElement(29, 10, 20), {line});
  const auto all = Import(d);
  ASSERT_EQ(m_ok, 1);
  ASSERT_EQ(all.size(), 2u);
  const CImportedText* along = Block(all[0]);
  ASSERT_NE(along, nullptr);
  EXPECT_EQ(Texts(along), (std::vector<std::string>{"Along", "path"}));
  const document::CPathShape* path = along->Path();
  ASSERT_NE(path, nullptr);
  ASSERT_EQ(path->GetPointCount(), 4u);
  EXPECT_EQ(path->GetPoint(0), (geometry::PointL{100, 10}));
  EXPECT_EQ(path->GetPoint(1), (geometry::PointL{100, 100}));
  EXPECT_EQ(path->GetPoint(3), (geometry::PointL{100, 190}));
  const int32_t height = along->Runs()[0].font.height;
  EXPECT_EQ(height, -24);
  const CImportedText* plain = Block(all[1]);
  ASSERT_NE(plain, nullptr);
  EXPECT_EQ(plain->Path(), nullptr);
  EXPECT_EQ(Texts(plain), Texts(along));

  // Along the path the characters run down beside it, standing on it (their tops turned away
  // from it, to the right), red above blue; plain, they run across from the position.
  const platform::RgbImage down = Draw(*all[0], 200, 240);
  const geometry::BoundsL red = Ink(down, 0xFF0000), blue = Ink(down, 0x0000FF);
  ASSERT_FALSE(geometry::IsRectEmptyL(red));
  ASSERT_FALSE(geometry::IsRectEmptyL(blue));
  EXPECT_GE(red.left, 100 - 2);
  EXPECT_LE(blue.right, 100 + 40);
  EXPECT_GT(red.bottom - red.top, 2 * (red.right - red.left));
  EXPECT_GE(red.top, 10 - 2);
  EXPECT_LE(red.bottom, blue.top + 2);
  EXPECT_LE(blue.bottom, 190 + 40);
  const platform::RgbImage across = Draw(*all[1], 400, 120);
  const geometry::BoundsL flat = Ink(across, 0xFF0000);
  ASSERT_FALSE(geometry::IsRectEmptyL(flat));
  EXPECT_GT(flat.right - flat.left, 2 * (flat.bottom - flat.top));
  EXPECT_GE(flat.left, 20);
  EXPECT_GE(flat.top, 40);
}

TEST_F(RunText, VerticalAlignmentPlacesTheTextOnItsAnchorAndOnItsPath) {
  // A vertical path down x = 100 (two drawing units to one of the file's), and the same text
  // without a path at y = 80. Without a path the frame hangs from the anchor (top), is centred
  // on it or stands on it (bottom); along the path the text stands on it (top), is centred on
  // it, or hangs from it (bottom).
  Bytes points;
  for (int16_t y : {5, 50, 95}) {
    test::Put16(points, 50);
    test::Put16(points, uint16_t(y));
  }
  struct Case {
    uint8_t align;
    int32_t lowest, highest;  // where the ink lies below the anchor, in drawing units
  };
  for (const Case c : {Case{0, 0, 40}, Case{12, 0, 40}, Case{4, -20, 20}, Case{8, -40, 0}}) {
    SCOPED_TRACE(int(c.align));
    COldDrawingBytes d = Start(12700);
    const Bytes line = Join({RunColor(kRed), RunCharacters("Mid")});
    test::AddRunText(d, RunElement(29, 10, 20, c.align), {line}, points);
    test::AddRunText(d, RunElement(25, 10, 40, c.align), {line});
    const auto all = Import(d);
    ASSERT_EQ(all.size(), 2u);
    // Along the path, whose text runs downwards with its tops to the right, the ink of the
    // text standing on the path lies right of it, of the text hanging from it left of it.
    const geometry::BoundsL along = Ink(Draw(*all[0], 200, 240), 0xFF0000);
    ASSERT_FALSE(geometry::IsRectEmptyL(along));
    EXPECT_GE(along.left - 100, c.lowest - 2);
    EXPECT_LE(along.right - 100, c.highest + 2);
    const geometry::BoundsL flat = Ink(Draw(*all[1], 400, 200), 0xFF0000);
    ASSERT_FALSE(geometry::IsRectEmptyL(flat));
    EXPECT_GE(flat.top - 80, c.lowest - 2);
    EXPECT_LE(flat.bottom - 80, c.highest + 2);
  }
}

TEST_F(RunText, OutlineColoursStrokeTheCharactersOfTheRunsThatFollow) {
  // Items 6 and 9 give the outline: blue around red characters; before them, none.
  COldDrawingBytes d = Start();
  Bytes blue, green;
  test::Put32(blue, kBlue);
  test::Put32(green, kGreen);
  test::AddRunText(d, RunElement(25, 10, 10),
                   {Join({RunColor(kRed), RunCharacters("W"), RunItem(6, blue), RunCharacters("W"),
                          RunItem(9, green), RunCharacters("W")})});
  test::AddRunText(d, RunElement(25, 10, 10), {Join({RunItem(6, {1, 2}), RunCharacters("W")})});
  const auto all = Import(d);
  ASSERT_EQ(m_ok, 1);
  ASSERT_EQ(all.size(), 1u);  // a colour too short for its value ends the line, and the text
  const auto& runs = Block(all[0])->Runs();
  ASSERT_EQ(runs.size(), 3u);
  EXPECT_FALSE(runs[0].outlined);
  EXPECT_TRUE(runs[1].outlined && runs[2].outlined);
  const platform::RgbImage image = Draw(*all[0], 400, 120);
  const geometry::BoundsL red = Ink(image, 0xFF0000), outlined = Ink(image, 0x0000FF);
  ASSERT_FALSE(geometry::IsRectEmptyL(red));
  ASSERT_FALSE(geometry::IsRectEmptyL(outlined));
  // Only the second character is outlined in blue: its stroke starts past the first.
  EXPECT_GT(outlined.left, red.left + 5);
  EXPECT_LT(outlined.right, red.right - 5);
}

TEST_F(RunText, CharacterSpacingWidensTheRunsThatFollowIt) {
  // The same characters without and with 20 units after each: three gaps wider.
  COldDrawingBytes d = Start();
  test::AddRunText(d, RunElement(25, 10, 10), {Join({RunColor(kRed), RunCharacters("Wide")})});
  test::AddRunText(d, RunElement(25, 10, 10),
                   {Join({RunColor(kRed), RunItem(16, {20, 0}), RunCharacters("Wide")})});
  const auto all = Import(d);
  ASSERT_EQ(m_ok, 1);
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(Block(all[0])->Runs()[0].spacing, 0);
  EXPECT_EQ(Block(all[1])->Runs()[0].spacing, 20);
  const geometry::BoundsL plain = Ink(Draw(*all[0], 300, 80), 0xFF0000);
  const geometry::BoundsL spaced = Ink(Draw(*all[1], 300, 80), 0xFF0000);
  ASSERT_FALSE(geometry::IsRectEmptyL(plain));
  EXPECT_NEAR((spaced.right - spaced.left) - (plain.right - plain.left), 60, 3);
  EXPECT_EQ(spaced.left, plain.left);
  EXPECT_GE(all[1]->GetBounds().right, spaced.right - 1);
}

TEST_F(RunText, PicturesOfListedElementsFollowTheTextAndAllGoWithTheTable) {
  // The first line lists two elements, which follow the lines and the table's tail. Its
  // picture items show the first twice and name one past the list; the second is not shown.
  const Bytes first =
      Join({RunItem(13, {2, 0, 0, 0}), RunCharacters("Red"), RunItem(12, {0, 0}), RunItem(3, {}),
            RunCharacters("Next"), RunItem(12, {0, 0}), RunItem(12, {2, 0})});
  Bytes shown = test::Element(5, 0, 0, 40, 12);
  shown[39] = 12;
  Bytes unshown = shown, after = shown;
  PutWord(after, 2, 100);
  const size_t handles = platform::OpenMemoryHandles();
  {
    COldDrawingBytes d = Start();
    test::AddRunText(d, RunElement(25, 0, 0), {first, RunCharacters("Last")});
    d.Record(35, test::Pack({2, 0, 1, 0, 7, 7, 1, 2}));
    d.Record(7, test::Pack(shown)).Record(4, test::Pack({'I', 'n'}));
    d.Record(7, test::Pack(unshown)).Record(4, test::Pack({'N', 'o'}));
    d.Record(7, test::Pack(after)).Record(4, test::Pack({'O', 'u', 't'}));
    const auto all = Import(d);
    ASSERT_EQ(m_ok, 1);
    ASSERT_EQ(all.size(), 3u);
    EXPECT_EQ(Texts(Block(all[0])), (std::vector<std::string>{"Red", "Next", "Last"}));
    EXPECT_TRUE(Block(all[0])->Runs()[1].newLine);
    EXPECT_EQ(Texts(Block(all[1])), (std::vector<std::string>{"In"}));
    EXPECT_EQ(Texts(Block(all[2])), (std::vector<std::string>{"Out"}));
    m_drawing.reset();
  }
  EXPECT_EQ(platform::OpenMemoryHandles(), handles);
}

TEST_F(RunText, DamagedRunTablesAreRefusedWithinTheirRecords) {
  const Bytes good = Join({RunCharacters("kept")});
  // A table that claims more entries than its record holds, or a line whose data are not
  // the length its entry gives, fails the import.
  for (int claimed : {2, 600}) {
    COldDrawingBytes d = Start();
    d.Record(7, test::Pack(RunElement(25, 0, 0)));
    d.Record(31, test::Pack(test::RunTable({good}, claimed)));
    d.Record(34, test::Pack(good));
    document::CDrawing drawing;
    d.End();
    HGLOBAL block = d.Block();
    EXPECT_EQ(ReadOldDrawingFile(drawing, "", block), 0) << claimed;
    GlobalFree(block);
  }
  {
    COldDrawingBytes d = Start();
    d.Record(7, test::Pack(RunElement(25, 0, 0)));
    d.Record(31, test::Pack(test::RunTable({good})));
    d.Record(34, test::Pack(Join({good, RunCharacters("!")})));
    document::CDrawing drawing;
    d.End();
    HGLOBAL block = d.Block();
    EXPECT_EQ(ReadOldDrawingFile(drawing, "", block), 0);
    GlobalFree(block);
  }
  // Within a line, an item longer than the data left, or a colour, font or spacing too short
  // for its values, ends the line: what came before it stays, the next line goes on.
  Bytes overlong = RunCharacters("lost");
  overlong[1] = 50;
  const Bytes shortColor = RunItem(7, {1, 2, 3});
  const Bytes shortFont = RunItem(2, {0, 0, 0, 0, 20, 0});
  const Bytes shortSpacing = RunItem(16, {5});
  for (const Bytes& broken : {overlong, shortColor, shortFont, shortSpacing}) {
    COldDrawingBytes d = Start();
    test::AddRunText(d, RunElement(25, 0, 0),
                     {Join({good, broken, RunCharacters("after")}), RunCharacters("next")});
    const auto all = Import(d);
    ASSERT_EQ(m_ok, 1);
    ASSERT_EQ(all.size(), 1u);
    EXPECT_EQ(Texts(Block(all[0])), (std::vector<std::string>{"kept", "next"}));
  }
}

}  // namespace
}  // namespace nativefile
