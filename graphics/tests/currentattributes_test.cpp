// The current line changed piece by piece and merged whole, the colour of the current fill,
// and the preview record's slots.

#include "graphics/currentattributes.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"
#include "platform/platform.h"

namespace graphics {
namespace {

using foundation::CStateContext;
using foundation::CStateListener;

struct CountingListener : CStateListener {
  int told = 0;
  void OnChange(CStateContext*) override { ++told; }
};

class CurrentLineTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    context.AddListener(&first);
    context.AddListener(&second);
  }

  void Hold(std::unique_ptr<CLineFill> line) { context.SetObject(std::move(line)); }
  const CLineFill* Line() const { return HeldLine(context); }
  const CSolidLineFill& Hairline() const {
    EXPECT_EQ(GetCurrentLineKind(context), LINEFILL_SOLID);
    return static_cast<const CSolidLineFill&>(*Line());
  }
  const CWideLineFill& Weighted() const {
    EXPECT_EQ(GetCurrentLineKind(context), LINEFILL_WIDE);
    return static_cast<const CWideLineFill&>(*Line());
  }

  CStateContext context;
  CountingListener first;
  CountingListener second;
};

const ColorSpec kRed = MakeRgbColor(255, 0, 0);
const ColorSpec kBlue = MakeRgbColor(0, 0, 255);

std::unique_ptr<CWideLineFill> NewWeighted(int32_t w, int32_t h,
                                           std::unique_ptr<CInteriorFill> paint) {
  auto wide = std::make_unique<CWideLineFill>();
  wide->widthX = w;
  wide->widthY = h;
  wide->SetPaint(std::move(paint));
  return wide;
}

std::unique_ptr<CGradientFill> Gradient(const ColorSpec& start, const ColorSpec& end) {
  GradientSpec spec;
  spec.start = start;
  spec.end = end;
  return std::make_unique<CGradientFill>(spec);
}

TEST_F(CurrentLineTest, AWeightOnADashedHairlineKeepsTheDash) {
  Hold(std::make_unique<CSolidLineFill>(kRed, 7));
  SetCurrentLineWidth(1000, context);
  const CWideLineFill& wide = Weighted();
  EXPECT_EQ(wide.dashStyle, 7);
  EXPECT_EQ(wide.widthX, 1000);
  EXPECT_EQ(wide.widthY, kOnePointWeight);
  ASSERT_NE(wide.Paint(), nullptr);
  EXPECT_TRUE(EqualColorSpecs(*wide.Paint()->GetForeColor(), kRed));
  EXPECT_TRUE(context.KindHint());
  EXPECT_TRUE(context.WeightHint());
  EXPECT_EQ(first.told, 0);  // piecewise changes wait for FlushHints

  // The other weight fields, and the style byte's three fields kept apart.
  SetCurrentLineHeight(500, context);
  SetCurrentLinePenAngle(450, context);
  SetCurrentLineStyleCodeA(5, context);
  SetCurrentLineStyleCodeB(3, context);
  SetCurrentLineFlag(1, context);
  EXPECT_EQ(Weighted().widthY, 500);
  EXPECT_EQ(Weighted().nibAngle, 450);
  EXPECT_EQ(Weighted().flags, (5 << 3) | 3 | 0x40);
  SetCurrentLineStyleCodeA(9, context);  // three bits only
  SetCurrentLineFlag(0, context);
  EXPECT_EQ(Weighted().flags, (1 << 3) | 3);
}

TEST_F(CurrentLineTest, WeightsLeaveAMissingLineAlone) {
  SetCurrentLineWidth(1000, context);
  EXPECT_EQ(GetCurrentLineKind(context), -1);
  EXPECT_FALSE(context.AnyHint());
}

TEST_F(CurrentLineTest, FillsOnAHairline) {
  // A solid fill changes only the colour.
  Hold(std::make_unique<CSolidLineFill>(kRed, 3));
  const CSolidFill blue(kBlue);
  ApplyFillToLine(&blue, context);
  EXPECT_TRUE(EqualColorSpecs(*Hairline().GetForeColor(), kBlue));
  EXPECT_EQ(Hairline().DashStyle(), 3);
  EXPECT_EQ(context.ColorHint(), COLORHINT_PAINT);

  // A gradient makes it a one-point weighted line painted with the gradient.
  std::unique_ptr<CGradientFill> gradient = Gradient(kRed, kBlue);
  ApplyFillToLine(gradient.get(), context);
  const CWideLineFill& wide = Weighted();
  EXPECT_EQ(wide.widthX, 352);
  EXPECT_EQ(wide.widthY, 352);
  EXPECT_EQ(wide.dashStyle, 3);
  ASSERT_NE(wide.Paint(), nullptr);
  EXPECT_TRUE(wide.Paint()->Equals(*gradient));
  EXPECT_NE(wide.Paint(), gradient.get());

  ApplyFillToLine(nullptr, context);
  EXPECT_EQ(GetCurrentLineKind(context), LINEFILL_WIDE);
}

TEST_F(CurrentLineTest, AColourOnAnInvisibleLineGivesABlackHairlineFirst) {
  struct Case {
    bool fore;
    bool startInvisible;
  } cases[] = {{true, true}, {false, true}, {true, false}};
  for (const Case& c : cases) {
    if (c.startInvisible) {
      Hold(std::make_unique<CInvisibleLineFill>());
    } else {
      context.ClearObject();
    }
    context.ClearHints();
    if (c.fore) {
      SetCurrentLineForegroundColor(kRed, context);
    } else {
      SetCurrentLineBackgroundColor(kRed, context);
    }
    EXPECT_TRUE(EqualColorSpecs(*Hairline().GetForeColor(), kRed));
    EXPECT_EQ(Hairline().DashStyle(), 0);
    EXPECT_EQ(context.ColorHint(), c.fore ? COLORHINT_FORE : COLORHINT_BACK);
    EXPECT_TRUE(context.KindHint());
  }
  // Without a colour of its own the hairline is black: the zero record.
  Hold(std::make_unique<CInvisibleLineFill>());
  SetCurrentLineStyle(5, context);
  EXPECT_TRUE(EqualColorSpecs(*Hairline().GetForeColor(), ColorSpec{}));
  EXPECT_EQ(Hairline().DashStyle(), 5);
  EXPECT_TRUE(context.StyleHint());
}

TEST_F(CurrentLineTest, ColoursOfAWeightedLineGoByItsPaint) {
  // Solid paint: the fore colour is its colour, the back colour leaves it alone.
  Hold(NewWeighted(800, 800, std::make_unique<CSolidFill>(kRed)));
  SetCurrentLineBackgroundColor(kBlue, context);
  EXPECT_TRUE(EqualColorSpecs(*Weighted().Paint()->GetForeColor(), kRed));
  EXPECT_EQ(context.ColorHint(), 0);
  SetCurrentLineForegroundColor(kBlue, context);
  EXPECT_TRUE(EqualColorSpecs(*Weighted().Paint()->GetForeColor(), kBlue));
  EXPECT_EQ(context.ColorHint(), COLORHINT_FORE);

  // A gradient takes the two as its start and end.
  Hold(NewWeighted(800, 800, Gradient(kRed, kRed)));
  context.ClearHints();
  SetCurrentLineBackgroundColor(kBlue, context);
  EXPECT_TRUE(EqualColorSpecs(*Weighted().Paint()->GetForeColor(), kRed));
  EXPECT_TRUE(EqualColorSpecs(*Weighted().Paint()->GetBackColor(), kBlue));
  EXPECT_EQ(context.ColorHint(), COLORHINT_BACK);

  // Without a paint the default fill is cloned and coloured.
  Hold(NewWeighted(800, 800, nullptr));
  SetCurrentLineForegroundColor(kBlue, context);
  ASSERT_NE(Weighted().Paint(), nullptr);
  EXPECT_EQ(Weighted().Paint()->Kind(), FILLKIND_SOLID);
  EXPECT_TRUE(EqualColorSpecs(*Weighted().Paint()->GetForeColor(), kBlue));
  EXPECT_EQ(Weighted().widthX, 800);

  ColorSpec back;
  EXPECT_TRUE(GetCurrentLineBackgroundColor(back, context));
  EXPECT_TRUE(EqualColorSpecs(back, kBlue));
  Hold(std::make_unique<CInvisibleLineFill>());
  EXPECT_FALSE(GetCurrentLineBackgroundColor(back, context));
  context.ClearObject();
  EXPECT_FALSE(GetCurrentLineBackgroundColor(back, context));
  EXPECT_EQ(GetCurrentLineStyle(context), 0);
}

TEST_F(CurrentLineTest, Converting) {
  // Hairline to weighted: one point, a solid paint of its colour, the dash carried over.
  Hold(std::make_unique<CSolidLineFill>(kRed, 4));
  ConvertCurrentLine(LINEFILL_WIDE, context);
  EXPECT_EQ(Weighted().widthX, 352);
  EXPECT_EQ(Weighted().dashStyle, 4);
  EXPECT_TRUE(EqualColorSpecs(*Weighted().Paint()->GetForeColor(), kRed));
  EXPECT_TRUE(context.WeightHint());
  // Back to a hairline of the paint's colour, with the weighted line's dash.
  SetCurrentLineStyle(9, context);
  ConvertCurrentLine(LINEFILL_SOLID, context);
  EXPECT_TRUE(EqualColorSpecs(*Hairline().GetForeColor(), kRed));
  EXPECT_EQ(Hairline().DashStyle(), 9);
  EXPECT_EQ(GetCurrentLineStyle(context), 9);
  // The same kind, or a kind no line has, changes nothing.
  context.ClearHints();
  ConvertCurrentLine(LINEFILL_SOLID, context);
  ConvertCurrentLine(3, context);
  EXPECT_FALSE(context.AnyHint());
  ConvertCurrentLine(LINEFILL_NONE, context);
  EXPECT_EQ(GetCurrentLineKind(context), LINEFILL_NONE);
  EXPECT_TRUE(context.KindHint());
  // An invisible line has no colour: its weighted form keeps the default paint.
  ConvertCurrentLine(LINEFILL_WIDE, context);
  EXPECT_EQ(Weighted().Paint(), nullptr);
}

TEST_F(CurrentLineTest, SeveralChangesAndOneFlushTellEachListenerOnce) {
  Hold(std::make_unique<CSolidLineFill>(kRed, 0));
  SetCurrentLineStyle(2, context);
  SetCurrentLineForegroundColor(kBlue, context);
  SetCurrentLineWidth(700, context);
  EXPECT_EQ(first.told, 0);
  EXPECT_EQ(context.FlushHints(&second), 1);
  EXPECT_EQ(first.told, 1);
  EXPECT_EQ(second.told, 0);  // the sender
  EXPECT_FALSE(context.AnyHint());
  // Nothing hinted: nobody is told.
  EXPECT_EQ(context.FlushHints(nullptr), 0);
  EXPECT_EQ(first.told, 1);
}

TEST_F(CurrentLineTest, ModifyObjectMergesUnderTheHints) {
  const auto old = [] {
    auto line = NewWeighted(2000, 1000, std::make_unique<CSolidFill>(kRed));
    line->dashStyle = 3;
    line->nibAngle = 300;
    line->flags = 0x12;
    return line;
  };
  auto incoming = NewWeighted(500, 500, Gradient(kBlue, kBlue));
  incoming->dashStyle = 8;
  incoming->flags = 0x45;

  // All four hints: the new line as it is.
  Hold(old());
  ModifyObject(incoming.get(), nullptr, 1, 1, 1, 1, context);
  EXPECT_TRUE(Line()->Equals(*incoming));
  EXPECT_EQ(first.told, 1);
  EXPECT_EQ(second.told, 1);
  EXPECT_FALSE(context.AnyHint());

  // The style hint alone: only the dash.
  Hold(old());
  ModifyObject(incoming.get(), &first, 0, 0, 1, 0, context);
  EXPECT_EQ(Weighted().dashStyle, 8);
  EXPECT_EQ(Weighted().widthX, 2000);
  EXPECT_EQ(Weighted().nibAngle, 300);
  EXPECT_TRUE(EqualColorSpecs(*Weighted().Paint()->GetForeColor(), kRed));
  EXPECT_EQ(first.told, 1);
  EXPECT_EQ(second.told, 2);

  // The weight hint: width, height, angle and the style byte's fields.
  Hold(old());
  ModifyObject(incoming.get(), nullptr, 0, 0, 0, 1, context);
  EXPECT_EQ(Weighted().widthX, 500);
  EXPECT_EQ(Weighted().flags, 0x45);
  EXPECT_EQ(Weighted().dashStyle, 3);

  // The colour change takes the new line's paint.
  Hold(old());
  ModifyObject(incoming.get(), nullptr, 0, 1, 0, 0, context);
  EXPECT_EQ(Weighted().Paint()->Kind(), FILLKIND_GRADIENT);
  EXPECT_EQ(Weighted().widthX, 2000);

  // A kind change from a hairline: one point, a solid paint in the old colour, the old dash.
  Hold(std::make_unique<CSolidLineFill>(kRed, 6));
  ModifyObject(incoming.get(), nullptr, 1, 0, 0, 0, context);
  EXPECT_EQ(Weighted().widthX, 352);
  EXPECT_EQ(Weighted().dashStyle, 6);
  EXPECT_TRUE(EqualColorSpecs(*Weighted().Paint()->GetForeColor(), kRed));

  // To a hairline: the old colour kept.
  const CSolidLineFill hairline(kBlue, 2);
  Hold(old());
  ModifyObject(&hairline, nullptr, 1, 0, 0, 0, context);
  EXPECT_TRUE(EqualColorSpecs(*Hairline().GetForeColor(), kRed));
  EXPECT_EQ(Hairline().DashStyle(), 0);
}

TEST_F(CurrentLineTest, MergeAttrChangeReadsTheContextsHints) {
  // After piecewise changes the context's hints say what a symbol's own line takes over.
  Hold(std::make_unique<CSolidLineFill>(kRed, 0));
  SetCurrentLineStyle(11, context);
  const CWideLineFill own = *NewWeighted(900, 900, std::make_unique<CSolidFill>(kBlue));
  std::unique_ptr<CLineFill> merged = MergeAttrChange(&own, context);
  ASSERT_NE(merged, nullptr);
  ASSERT_EQ(merged->Kind(), LINEFILL_WIDE);
  const auto& wide = static_cast<const CWideLineFill&>(*merged);
  EXPECT_EQ(wide.dashStyle, 11);
  EXPECT_EQ(wide.widthX, 900);
  EXPECT_TRUE(EqualColorSpecs(*wide.Paint()->GetForeColor(), kBlue));
}

TEST_F(CurrentLineTest, OutOfMemoryLeavesNoLineAndAKindHint) {
  Hold(std::make_unique<CSolidLineFill>(kRed, 0));
  platform::FailNth(platform::FAULT_POOL_ALLOC, 1);
  SetCurrentLineWidth(800, context);
  platform::ClearFaults();
  EXPECT_EQ(GetCurrentLineKind(context), -1);
  EXPECT_EQ(GetCurrentLineStyle(context), 0);
  EXPECT_TRUE(context.KindHint());
  // Every allocation of a merge in turn: either a whole line or none, never a crash.
  for (int n = 1; n <= 6; ++n) {
    Hold(NewWeighted(800, 800, std::make_unique<CSolidFill>(kRed)));
    const CSolidLineFill hairline(kBlue, 2);
    platform::FailNth(platform::FAULT_POOL_ALLOC, n);
    ModifyObject(&hairline, nullptr, 1, 1, 1, 0, context);
    platform::ClearFaults();
    const int32_t kind = GetCurrentLineKind(context);
    EXPECT_TRUE(kind == -1 || kind == LINEFILL_SOLID) << n;
  }
}

class ContextColorTest : public test::EngineTest {
 protected:
  void SetUp() override {
    test::EngineTest::SetUp();
    context.AddListener(&listener);
  }
  const CInteriorFill* Fill() const { return HeldFill(context); }

  CStateContext context;
  CountingListener listener;
};

TEST_F(ContextColorTest, EachKindTakesTheColourItsWay) {
  // An invisible fill becomes a plain colour fill.
  context.SetObject(std::make_unique<CInvisibleFill>(FILLRULE_WINDING));
  EXPECT_EQ(SetContextFillColor(&kRed, nullptr, context), 1);
  ASSERT_EQ(Fill()->Kind(), FILLKIND_SOLID);
  EXPECT_EQ(Fill()->FillRule(), FILLRULE_ALTERNATE);
  EXPECT_TRUE(EqualColorSpecs(*Fill()->GetForeColor(), kRed));
  EXPECT_EQ(listener.told, 1);
  EXPECT_EQ(context.ChangeMode(), 0);

  // A solid fill of rule 2 becomes plain (rule 1).
  context.SetObject(std::make_unique<CSolidFill>(kBlue, FILLRULE_WINDING));
  EXPECT_EQ(SetContextLineColor(&kRed, nullptr, context), 1);
  EXPECT_EQ(Fill()->FillRule(), FILLRULE_ALTERNATE);
  EXPECT_TRUE(EqualColorSpecs(*Fill()->GetForeColor(), kRed));
  EXPECT_EQ(context.ChangeMode(), 1);

  // A hatch and a gradient: the first colour, or the second.
  context.SetObject(std::make_unique<CPatternFill>(HatchEntry{}.style));
  EXPECT_EQ(SetContextLineColor(&kRed, nullptr, context), 1);
  EXPECT_TRUE(EqualColorSpecs(*Fill()->GetBackColor(), kRed));
  EXPECT_FALSE(EqualColorSpecs(*Fill()->GetForeColor(), kRed));
  context.SetObject(Gradient(kBlue, kBlue));
  EXPECT_EQ(SetContextFillColor(&kRed, nullptr, context), 1);
  EXPECT_TRUE(EqualColorSpecs(*Fill()->GetForeColor(), kRed));
  EXPECT_TRUE(EqualColorSpecs(*Fill()->GetBackColor(), kBlue));
  EXPECT_EQ(listener.told, 4);
}

TEST_F(ContextColorTest, NoAttributeGivesZeroAndTellsNobody) {
  EXPECT_EQ(SetContextFillColor(&kRed, nullptr, context), 0);
  EXPECT_EQ(SetContextLineColor(&kRed, nullptr, context), 0);
  EXPECT_EQ(listener.told, 0);
}

TEST_F(ContextColorTest, SetObjectCloneReplacesWholeAndTells) {
  const CSolidFill red(kRed);
  context.SetObjectClone<CInteriorFill>(&red, nullptr);
  ASSERT_NE(Fill(), nullptr);
  EXPECT_NE(Fill(), &red);
  EXPECT_TRUE(Fill()->Equals(red));
  EXPECT_EQ(context.KindHint(), 2);
  EXPECT_EQ(listener.told, 1);
  context.SetObjectClone<CInteriorFill>(nullptr, &listener);
  EXPECT_EQ(Fill(), nullptr);
  EXPECT_EQ(listener.told, 1);
}

TEST_F(ContextColorTest, ColourFieldsOfFills) {
  CPatternFill hatch;
  EXPECT_EQ(SetColorField(&kRed, &hatch, ColorField::kFirst), 1);
  EXPECT_EQ(SetColorField(&kBlue, &hatch, ColorField::kSecond), 1);
  EXPECT_TRUE(EqualColorSpecs(*ColorFieldOf(&hatch, ColorField::kFirst), kRed));
  EXPECT_TRUE(EqualColorSpecs(*ColorFieldOf(&hatch, ColorField::kSecond), kBlue));
  CInvisibleFill none;
  EXPECT_EQ(SetColorField(&kRed, &none), 0);
  EXPECT_EQ(SetColorField(&kRed, nullptr), 0);
  EXPECT_EQ(ColorFieldOf(nullptr), nullptr);
}

TEST_F(ContextColorTest, PreviewSlots) {
  AttributePreviewRecord record;
  const CSolidLineFill line(kRed, 1);
  const CShapeLineEnds ends(2, 3);
  const CSolidFill fill(kBlue);
  CloneIntoSlot4(&line, record);
  CloneIntoSlot8(&ends, record);
  CloneIntoSlot12(&fill, record);
  ASSERT_NE(record.line, nullptr);
  EXPECT_TRUE(record.line->Equals(line));
  EXPECT_TRUE(record.lineEnds->Equals(ends));
  EXPECT_TRUE(record.fill->Equals(fill));
  // Null line and fill are ignored; null line ends clear their slot.
  CloneIntoSlot4(nullptr, record);
  CloneIntoSlot12(nullptr, record);
  CloneIntoSlot8(nullptr, record);
  EXPECT_NE(record.line, nullptr);
  EXPECT_NE(record.fill, nullptr);
  EXPECT_EQ(record.lineEnds, nullptr);
}

TEST_F(ContextColorTest, TheCurrentContextsStartWithTheEngineDefaults) {
  EXPECT_EQ(GetCurrentLineKind(), LINEFILL_SOLID);
  ASSERT_NE(HeldFill(foundation::CurrentFillContext()), nullptr);
  EXPECT_EQ(HeldFill(foundation::CurrentFillContext())->Kind(), FILLKIND_SOLID);
}

}  // namespace
}  // namespace graphics
