// The Dimension tool by injected mouse and keys: two drags make one dimension of the kind of
// its option under one undo step, the hints follow the steps, Shift holds the text across the
// middle of the measurement, Escape between the drags and a first drag without length make
// nothing.
#include "tools/dimensiontool.h"

#include <gtest/gtest.h>

#include "document/dimension.h"
#include "document/dimensionunits.h"
#include "document/textsymbol.h"
#include "document/undohistory.h"
#include "foundation/units.h"
#include "framework/statusline.h"
#include "platform/testkit/testkit.h"
#include "text/styledtext.h"
#include "text/textblock.h"
#include "text/textrecord.h"
#include "tools/tests/creationviewfixture.h"
#include "tools/toolcursors.h"

namespace tools {
namespace {

using framework::GetDragState;
using framework::GetToolState;
using geometry::PointL;

class DimensionTool : public testing::CreationViewTest {
 protected:
  void Activate(uint16_t option) {
    m_tool.SetOptionValue(option);
    view.SetTool(&m_tool, 0);
    testkit::PumpMessages();
  }
  void Pause() { Wait(GetDoubleClickTime() + 10); }
  // The text the dimension's label shows, without the paragraph's end.
  static std::string LabelText(const document::CDimensionSymbol& dimension) {
    const auto* label = dynamic_cast<const document::CTextSymbol*>(dimension.Text());
    const text::CTextBlock* block = label ? text::AsTextBlock(label->Block()) : nullptr;
    if (!block) return "(no text)";
    std::string content;
    text::GetSymbolPlainText(block->Layout(), content, block->Record());
    while (!content.empty() && (content.back() == '\r' || content.back() == 18)) content.pop_back();
    return content;
  }
  const document::CDimensionSymbol* MadeDimension() {
    return dynamic_cast<const document::CDimensionSymbol*>(Made());
  }
  void ExpectHints(uint16_t pressed, uint16_t dragging, uint16_t idle) {
    EXPECT_EQ(GetToolState().pressedHintId, pressed);
    EXPECT_EQ(GetToolState().draggingHintId, dragging);
    EXPECT_EQ(GetToolState().idleHintId, idle);
  }
  CDimensionTool m_tool;
};

TEST(DimensionToolKind, TheOptionsLowBitsGiveTheKind) {
  const struct {
    uint16_t option;
    int16_t kind;
  } cases[] = {{1, 1}, {2, 2}, {3, 3}, {0, 3}, {7, 3}, {0x12, 2}, {0xF1, 1}};
  for (const auto& c : cases) EXPECT_EQ(DimensionKindOfOption(c.option), c.kind) << c.option;
}

TEST_F(DimensionTool, TwoDragsMakeOneDimensionUnderOneUndoStep) {
  Activate(2);
  EXPECT_EQ(framework::GetStatusLine().ModeId(), MODE_DIMENSION);
  EXPECT_EQ(GetToolState().currentHintId, 32123);
  EXPECT_EQ(GetToolState().toolHelpId, 19155);
  ExpectHints(32124, 32125, 32126);
  DragFrom({40, 120}, {200, 120});
  EXPECT_EQ(m_tool.Step(), 2);
  ExpectHints(32127, 32128, 32129);
  EXPECT_EQ(Symbols(), 0u);
  // With the button up the text point follows the pointer; the click places it.
  Move(130, 70);
  Move(120, 60);
  Up(120, 60);
  ASSERT_EQ(Symbols(), 1u);
  const document::CDimensionSymbol* made = MadeDimension();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->DimKind(), document::DIMKIND_VERTICAL);
  EXPECT_EQ(made->TextPos(), (PointL{120, 60}));
  ASSERT_NE(m_history.Current(), nullptr);
  EXPECT_EQ(m_history.Current()->nameId, 24576);
  EXPECT_EQ(m_tool.Step(), 0);
  EXPECT_EQ(GetToolState().currentHintId, 32123);
  ExpectHints(32124, 32125, 32126);
  ASSERT_EQ(m_history.Undo(), 1);
  EXPECT_EQ(Symbols(), 0u);
}

// Shift held while the text is placed keeps it across the middle of what is measured; released,
// the text follows the pointer again and the option is back as it was.
TEST_F(DimensionTool, ShiftHoldsTheTextAcrossTheMiddleOfTheMeasurement) {
  Activate(1);
  ASSERT_FALSE(DimensionDirectionOn());
  DragFrom({40, 120}, {200, 120});
  ASSERT_EQ(m_tool.Step(), 2);
  Move(150, 70);
  testkit::KeyDown(VK_SHIFT);
  testkit::PumpMessages();
  EXPECT_TRUE(DimensionDirectionOn());
  Move(160, 60);
  EXPECT_EQ(GetDragState().current, (PointL{120, 60}));
  Up(160, 60);
  testkit::KeyUp(VK_SHIFT);
  testkit::PumpMessages();
  ASSERT_EQ(Symbols(), 1u);
  const document::CDimensionSymbol* made = MadeDimension();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->TextPos(), (PointL{120, 60}));
  EXPECT_FALSE(DimensionDirectionOn());
}

TEST_F(DimensionTool, ItsKindPicksItsCursor) {
  // A kind the tool holds no cursor of shows the dimension table's, the arrow without it.
  const auto Aligned = [] {
    const HCURSOR table = tools::ToolCursor(tools::ToolCursorFamily::kDimension, 2);
    return table ? table : LoadCursor(0, IDC_ARROW);
  };
  const HCURSOR cross = LoadCursor(0, IDC_CROSS);
  const HCURSOR beam = LoadCursor(0, IDC_IBEAM);
  m_tool.KindCursor(1).handle = cross;
  m_tool.KindCursor(2).handle = beam;
  const struct {
    uint16_t option;
    HCURSOR expected;
  } cases[] = {{1, cross}, {0x12, beam}, {3, Aligned()}, {0, Aligned()}};
  for (const auto& c : cases) {
    Activate(c.option);
    Move(70, 41);
    EXPECT_EQ(m_tool.GetCursor(), c.expected) << c.option;
  }
  // The system's cursors are not the tool's to destroy.
  m_tool.KindCursor(1).handle = 0;
  m_tool.KindCursor(2).handle = 0;
}

// The label shows the measured length in the dimension settings' unit with their precision,
// prefix and suffix, above the line; a format given later, and a length changed later, show at the
// next layout, while the dimension of an undo step keeps the text it showed.
TEST_F(DimensionTool, ItsLabelShowsTheMeasuredLengthInTheSettingsUnit) {
  struct Case {
    int16_t unit;
    uint8_t decimals;
    const char* prefix;
    const char* suffix;
    const char* shown;
  };
  const Case cases[] = {
      {foundation::UNIT_INCHES, 4, "", "", "2.0000 in"},
      {foundation::UNIT_INCHES, 2, "", "", "2.00 in"},
      {foundation::UNIT_MILLIMETERS, 2, "L = ", " max", "L = 50.80 mm max"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shown);
    document::ResetDimensionUnitSettings();
    foundation::UnitDef unit;
    ASSERT_TRUE(foundation::LoadUnitDef(c.unit, unit));
    unit.decimals = c.decimals;
    document::DimensionTextFormat& format = document::DimensionUnitSettings().settings.format;
    document::SetDimensionUnit(format, unit);
    format.prefix = c.prefix;
    format.suffix = c.suffix;
    Activate(1);
    DragFrom({40, 120}, {200, 120});
    Move(130, 70);
    Move(120, 60);
    Up(120, 60);
    Pause();
    auto* made = const_cast<document::CDimensionSymbol*>(MadeDimension());
    ASSERT_NE(made, nullptr);
    // Two inches measured.
    made->SetAnchors({40, 120}, {40 + 2 * 25400, 120});
    made->RecomputeDimension();
    EXPECT_EQ(LabelText(*made), c.shown);
    // Above the line (the settings' default): the text's bottom on the text point.
    const auto* label = dynamic_cast<const document::CTextSymbol*>(made->Text());
    ASSERT_NE(label, nullptr);
    EXPECT_EQ(text::GetTextAlignment(text::AsTextBlock(label->Block())->Record()),
              text::VALIGN_BOTTOM);
    ASSERT_EQ(m_history.Undo(), 1);
  }
  document::ResetDimensionUnitSettings();

  // Another format and another length: the text follows; a copy made before keeps its own.
  Activate(1);
  DragFrom({40, 120}, {200, 120});
  Move(130, 70);
  Move(120, 60);
  Up(120, 60);
  auto* made = const_cast<document::CDimensionSymbol*>(MadeDimension());
  ASSERT_NE(made, nullptr);
  made->RecomputeDimension();
  made->SetAnchors({40, 120}, {40 + 25400, 120});
  made->RecomputeDimension();
  ASSERT_EQ(LabelText(*made), "1.00 in");
  foundation::SharedRef<document::CSymbol> before(made->Copy());
  ASSERT_TRUE(before);
  document::DimensionTextFormat format;
  foundation::UnitDef millimetres;
  ASSERT_TRUE(foundation::LoadUnitDef(foundation::UNIT_MILLIMETERS, millimetres));
  millimetres.decimals = 1;
  document::SetDimensionUnit(format, millimetres);
  made->SetTextFormat(format);
  made->SetAnchors({40, 120}, {40 + 2540, 120});
  made->RecomputeDimension();
  EXPECT_EQ(LabelText(*made), "2.5 mm");
  static_cast<const document::CDimensionSymbol*>(before.Get())->RecomputeDimension();
  EXPECT_EQ(LabelText(*static_cast<const document::CDimensionSymbol*>(before.Get())), "1.00 in");
}

TEST_F(DimensionTool, EscapeBetweenTheDragsAndAPointDragMakeNothing) {
  Activate(3);
  const platform::RgbImage blank = Picture();
  DragFrom({40, 120}, {200, 60});
  ASSERT_EQ(m_tool.Step(), 2);
  // The dimension follows the pointer as feedback; Escape takes it off the view.
  Move(150, 40);
  Move(140, 30);
  EXPECT_NE(Picture().pixels, blank.pixels);
  Key(VK_ESCAPE, true);
  Key(VK_ESCAPE, false);
  EXPECT_EQ(m_tool.Step(), 0);
  EXPECT_EQ(m_tool.Dimension(), nullptr);
  ExpectHints(32124, 32125, 32126);
  EXPECT_EQ(Picture().pixels, blank.pixels);
  Pause();
  Move(150, 150);
  EXPECT_EQ(Symbols(), 0u);
  // Held on one point: the two ends coincide and nothing is begun.
  Down(60, 60);
  Wait(GetDoubleClickTime());
  Up(60, 60);
  EXPECT_EQ(m_tool.Step(), 0);
  EXPECT_EQ(Symbols(), 0u);
  EXPECT_EQ(m_history.Current(), nullptr);
}

}  // namespace
}  // namespace tools
