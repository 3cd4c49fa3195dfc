// The palette window's colour commands: which colours each takes from a symbol, adding them
// to the current palette once, the master palette left alone without a copy, the greyed
// sort keys and the Color Picker's spot tint.
#include "dialogs/palettecommands.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "platform/module.h"

namespace dialogs {
namespace {

using graphics::ColorSpec;
using graphics::MakeRgbColor;

// A symbol's attributes as the commands ask for them.
class Element : public document::CDrawElement {
 public:
  // Takes over both attributes, for tests that build a symbol in place; a null pointer means that
  // the symbol lacks the attribute.
  Element(std::unique_ptr<graphics::CLineFill> line, std::unique_ptr<graphics::CInteriorFill> fill)
      : m_line(std::move(line)), m_fill(std::move(fill)) {}
  const graphics::CLineFill* GetAttr1() const override { return m_line.get(); }
  const graphics::CInteriorFill* GetAttr3() const override { return m_fill.get(); }

 private:
  std::unique_ptr<graphics::CLineFill> m_line;
  std::unique_ptr<graphics::CInteriorFill> m_fill;
};

// Attributes lent to the commands.
class Lent : public document::CDrawElement {
 public:
  // Only borrows the attributes, which must outlive it. The table of cases below is const and owns
  // its attributes through unique_ptr, so they cannot be moved into an Element.
  Lent(const graphics::CLineFill* line, const graphics::CInteriorFill* fill)
      : m_line(line), m_fill(fill) {}
  const graphics::CLineFill* GetAttr1() const override { return m_line; }
  const graphics::CInteriorFill* GetAttr3() const override { return m_fill; }

 private:
  const graphics::CLineFill* m_line;
  const graphics::CInteriorFill* m_fill;
};

const ColorSpec kRed = MakeRgbColor(255, 0, 0);
const ColorSpec kGreen = MakeRgbColor(0, 255, 0);
const ColorSpec kBlue = MakeRgbColor(0, 0, 255);

// Red is the first colour and green the second. The opaque flag decides whether green counts: a
// pattern without it yields red alone.
std::unique_ptr<graphics::CPatternFill> Pattern(bool opaque) {
  graphics::HatchEntry hatch;
  auto fill = std::make_unique<graphics::CPatternFill>(&hatch, 1, kRed, kGreen);
  fill->SetFlags(opaque ? graphics::PATTERNFLAG_OPAQUE : 0);
  return fill;
}

// A wide line has no colour of its own here; its paint decides what the line command finds, such
// as green for a solid green fill and nothing for an invisible one.
std::unique_ptr<graphics::CWideLineFill> Wide(std::unique_ptr<graphics::CInteriorFill> paint) {
  auto line = std::make_unique<graphics::CWideLineFill>();
  line->SetPaint(std::move(paint));
  return line;
}

// The order counts too: {red, green} and {green, red} are different.
bool Same(const std::vector<ColorSpec>& a, const std::vector<ColorSpec>& b) {
  if (a.size() != b.size()) return false;
  for (size_t i = 0; i < a.size(); ++i) {
    if (!graphics::EqualColorSpecs(a[i], b[i])) return false;
  }
  return true;
}

TEST(PaletteCommands, EachCommandTakesItsColoursOfTheSymbol) {
  const struct {
    const char* what;
    std::unique_ptr<graphics::CLineFill> line;
    std::unique_ptr<graphics::CInteriorFill> fill;
    // The colours expected from the first fill, second fill and line commands, in that order. An
    // empty list means that the command finds nothing to add, which also holds for a missing
    // attribute.
    std::vector<ColorSpec> fillFirst, fillSecond, line367;
  } cases[] = {
      {"solid",
       std::make_unique<graphics::CSolidLineFill>(kBlue),
       std::make_unique<graphics::CSolidFill>(kRed),
       {kRed},
       {},
       {kBlue}},
      {"opaque pattern",
       std::make_unique<graphics::CInvisibleLineFill>(),
       Pattern(true),
       {kRed},
       {kGreen},
       {}},
      {"clear pattern",
       Wide(std::make_unique<graphics::CSolidFill>(kGreen)),
       Pattern(false),
       {kRed},
       {},
       {kGreen}},
      {"invisible",
       Wide(std::make_unique<graphics::CInvisibleFill>()),
       std::make_unique<graphics::CInvisibleFill>(),
       {},
       {},
       {}},
      {"nothing", nullptr, nullptr, {}, {}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const Lent element(c.line.get(), c.fill.get());
    EXPECT_TRUE(Same(ColorsForCommand(CMD_ADD_FILL_COLOR, element), c.fillFirst));
    EXPECT_TRUE(Same(ColorsForCommand(CMD_ADD_FILL_SECOND_COLOR, element), c.fillSecond));
    EXPECT_TRUE(Same(ColorsForCommand(CMD_ADD_LINE_COLOR, element), c.line367));
    // All Colors gives the lists of the three single commands one after another: first fill
    // colour, second fill colour, line colour. For the clear pattern that is red, then the green
    // of the line, as the pattern's own green is left out.
    std::vector<ColorSpec> all = c.fillFirst;
    all.insert(all.end(), c.fillSecond.begin(), c.fillSecond.end());
    all.insert(all.end(), c.line367.begin(), c.line367.end());
    EXPECT_TRUE(Same(ColorsForCommand(CMD_ADD_ALL_COLORS, element), all));
  }
}

int16_t g_answer = IDNO;
int g_asked = 0;
// Answers the message box with g_answer and counts the questions. Both values are globals because
// a plain function can capture nothing; a test sets them before it runs a command.
int16_t Answer(const char*, int16_t, uint16_t, HWND) {
  ++g_asked;
  return g_answer;
}

// Palette 0 is the ordinary "Walls" and palette 1 the master palette, each with red as its one
// entry. The message module in use before is put back afterwards, so that other tests find it
// unchanged.
class PaletteCommandsSet : public ::testing::Test {
 protected:
  void SetUp() override {
    m_module = foundation::GetMessageModule();
    foundation::SetMessageModule(platform_ThisModule());
    auto walls = imaging::NewNamedPalette("Walls");
    ASSERT_TRUE(walls->AppendEntry({kRed, ""}));
    ASSERT_TRUE(m_set.AppendPalette(std::move(walls)));
    auto master = imaging::NewNamedPalette(imaging::MasterPaletteName());
    ASSERT_TRUE(master->AppendEntry({kRed, ""}));
    ASSERT_TRUE(m_set.AppendPalette(std::move(master)));
  }
  void TearDown() override { foundation::SetMessageModule(m_module); }

  HINSTANCE m_module = 0;
  imaging::CColorPalette m_set;
};

TEST_F(PaletteCommandsSet, AllColoursOfASymbolAlreadyThereAddNothing) {
  m_set.SetCurrentPalette(0);
  // The symbol gives red and green from the pattern and red again from the line. Walls already has
  // red, so only green is added: 1 + 1 = 2 entries.
  Element element(std::make_unique<graphics::CSolidLineFill>(kRed), Pattern(true));
  EXPECT_EQ(AddSymbolColors(CMD_ADD_ALL_COLORS, element, m_set, 0, nullptr), 1);
  ASSERT_EQ(m_set.PaletteAt(0)->Count(), 2);  // red was there; green is new
  EXPECT_TRUE(graphics::EqualColorSpecs(m_set.PaletteAt(0)->Entry(1)->color, kGreen));
  // The second time all the colours are there. The result is still 1: adding nothing new counts as
  // success, unlike a refused copy, which gives 0.
  EXPECT_EQ(AddSymbolColors(CMD_ADD_ALL_COLORS, element, m_set, 0, nullptr), 1);
  EXPECT_EQ(m_set.PaletteAt(0)->Count(), 2);
}

TEST_F(PaletteCommandsSet, TheMasterPaletteTakesNoColourWhenTheCopyIsDeclined) {
  foundation::Upcalls calls;
  calls.messageBox = Answer;
  foundation::CScopedUpcalls scoped(calls);
  m_set.SetCurrentPalette(1);
  g_answer = IDNO;
  // The callback supplies the name of the copy. With the copy declined, the call gives 0 and
  // neither the set nor the master palette changes.
  EXPECT_EQ(AddColorToCurrentPalette(kBlue, m_set, 0, [] { return std::string("Mine"); }), 0);
  EXPECT_EQ(m_set.PaletteCount(), 2);
  EXPECT_EQ(m_set.PaletteAt(1)->Count(), 1);
  g_answer = IDYES;
  EXPECT_EQ(AddColorToCurrentPalette(kBlue, m_set, 0, [] { return std::string("Mine"); }), 1);
  ASSERT_EQ(m_set.PaletteCount(), 3);
  // The master palette keeps its single red even when the copy is made; blue goes into the new
  // palette at index 2, which then holds red and blue.
  EXPECT_EQ(m_set.PaletteAt(1)->Count(), 1);
  EXPECT_EQ(m_set.PaletteAt(2)->Count(), 2);  // the copy with the new colour
}

// All Colors of a symbol with three colours asks once for the master palette's copy: refused,
// the command ends (the walk over the selection stops) with nothing added; agreed, the copy
// takes the three.
TEST_F(PaletteCommandsSet, AllColoursAskForTheMastersCopyOnce) {
  foundation::Upcalls calls;
  calls.messageBox = Answer;
  foundation::CScopedUpcalls scoped(calls);
  Element element(std::make_unique<graphics::CSolidLineFill>(kBlue), Pattern(true));
  // The cases share one set, so their order matters: the refusal leaves two palettes, and the
  // agreement then makes a third. The other way round, the refusal would find three.
  const struct {
    int16_t answer, result, palettes, copyCount;
  } cases[] = {{IDNO, 0, 2, 0}, {IDYES, 1, 3, 3}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.answer);
    // Start each case from the master palette, since only adding to it brings up the question.
    m_set.SetCurrentPalette(1);
    g_answer = c.answer;
    g_asked = 0;
    EXPECT_EQ(
        AddSymbolColors(CMD_ADD_ALL_COLORS, element, m_set, 0, [] { return std::string("Mine"); }),
        c.result);
    EXPECT_EQ(g_asked, 1);
    ASSERT_EQ(m_set.PaletteCount(), c.palettes);
    EXPECT_EQ(m_set.PaletteAt(1)->Count(), 1);
    // A refusal makes no palette 2 to look at, so its copyCount of 0 is not read. The agreed copy
    // starts with the master's red, and green and blue bring it to 3.
    if (c.palettes > 2) {
      EXPECT_EQ(m_set.PaletteAt(2)->Count(), c.copyCount);  // red, green, blue
    }
  }
}

TEST(PaletteCommands, SortKeyItemsAreGreyedForEitherKey) {
  const struct {
    int16_t a, b;
    // Positions in the menu, which are not the key numbers: keys 2 and 5 grey items 0 and 6. Key 0
    // given twice greys the one item 11.
    std::vector<int> greyed;
  } cases[] = {{0, 0, {11}}, {2, 5, {0, 6}}, {1, 12, {10}}};
  for (const auto& c : cases) {
    HMENU menu = CreatePopupMenu();
    // The command ids start at 100 while the expected items count from 0, so the states are read
    // by position and not by id.
    for (int i = 0; i < 12; ++i) AppendMenu(menu, MF_STRING, UINT(100 + i), "key");
    GraySortKeyItems(menu, c.a, c.b);
    std::vector<int> greyed;
    for (int i = 0; i < 12; ++i) {
      if (GetMenuState(menu, UINT(i), MF_BYPOSITION) & MF_GRAYED) greyed.push_back(i);
    }
    EXPECT_EQ(greyed, c.greyed) << c.a << "," << c.b;
    DestroyMenu(menu);
  }
}

// A window that answers the tint question with 40 is all that ApplySpotTint needs, so the real
// control is not created.
LRESULT CALLBACK TintProc(HWND h, UINT message, WPARAM wp, LPARAM lp) {
  if (message == kTintGetValue) return 40;
  return DefWindowProc(h, message, wp, lp);
}

TEST(PaletteCommands, ASpotColourTakesTheControlsTintAndKeepsItsIndex) {
  WNDCLASS wc{};
  wc.lpfnWndProc = TintProc;
  wc.lpszClassName = "TestTint";
  ASSERT_NE(RegisterClass(&wc), 0);
  HWND tint = CreateWindow("TestTint", "", WS_POPUP, 0, 0, 10, 10, 0, 0, 0, nullptr);
  for (uint8_t model : {graphics::COLORMODEL_SPOT, graphics::COLORMODEL_SPOT2}) {
    ColorSpec spot = graphics::MakeSpotColor(model, 3, 100);
    // The flags hold the model together with other bits. The extra 0x80 shows that changing the
    // tint from 100 to 40 keeps both, as well as index 3.
    spot.flags |= 0x80;
    ApplySpotTint(spot, tint);
    EXPECT_EQ(spot.flags, 0x80 | model);
    EXPECT_EQ(graphics::GetSpotValue(spot).index, 3);
    EXPECT_EQ(graphics::GetSpotValue(spot).tint, 40);
  }
  // A colour that is not a spot colour has no tint to set and must come back as it was.
  ColorSpec rgb = kGreen;
  ApplySpotTint(rgb, tint);
  EXPECT_TRUE(graphics::EqualColorSpecs(rgb, kGreen));
  // The window goes first: a class cannot be unregistered while a window of it exists.
  DestroyWindow(tint);
  UnregisterClass("TestTint", 0);
}

}  // namespace
}  // namespace dialogs
