// The current text attributes: the setters' batches, change bits and mixed bits, the
// appliers and getters with their masks, the alignment tables, the construction state, the
// background's default and the start-up loaders.
#include "text/textattrs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "document/metafilesymbol.h"
#include "document/textsymbol.h"
#include "graphics/interiorfill.h"
#include "nativefile/profiledocument.h"
#include "text/fontlist.h"
#include "text/linelengthlabel.h"
#include "text/tests/textfixture.h"

namespace text::test {
namespace {

using textengine::ParagraphRecord;
using textengine::TabStop;
using textengine::TextStyleRecord;

// Counts the changes a context tells.
class CCounter : public foundation::CStateListener {
 public:
  explicit CCounter(foundation::CStateContext& context) : m_context(context) {
    m_context.AddListener(this);
  }
  ~CCounter() { m_context.RemoveListener(this); }
  CCounter(const CCounter&) = delete;
  CCounter& operator=(const CCounter&) = delete;
  void OnChange(foundation::CStateContext*) override { ++told; }
  int told = 0;

 private:
  foundation::CStateContext& m_context;
};

class TextAttrsTest : public TextBlockTest {
 protected:
  void SetUp() override {
    TextBlockTest::SetUp();
    ResetTextAttributeContexts();
    DestroyFontList();
  }
  void TearDown() override {
    ResetTextAttributeContexts();
    DestroyFontList();
    TextBlockTest::TearDown();
  }
};

// A setter always tells the listeners, with its change bit only when the value changed (or
// the mask was reset); sizes below two points are raised to them.
TEST_F(TextAttrsTest, ASetterTellsEveryTimeAndMarksOnlyAChange) {
  CCharAttrContext& c = CharAttrContext();
  CCounter counter(c);
  SetCharSize(2400);
  EXPECT_EQ(counter.told, 1);
  EXPECT_EQ(c.changeMask, CHARCHANGE_SIZE);
  c.changeMask = 0;
  SetCharSize(2400);
  EXPECT_EQ(counter.told, 2);
  EXPECT_EQ(c.changeMask, 0);
  // A mixed value is replaced and its mixed bit cleared, even by the same value.
  c.mixed = CHARMIXED_SIZE;
  SetCharSize(2400);
  EXPECT_EQ(c.changeMask, CHARCHANGE_SIZE);
  EXPECT_EQ(c.mixed, 0);
  for (const int32_t small : {100, 0, -5000}) {
    SetCharSize(small);
    EXPECT_EQ(c.size, kMinTextSize) << small;
  }
  // The sender is not told.
  SetCharBold(1, &counter);
  EXPECT_EQ(counter.told, 6);
}

// Subscript and superscript clear each other; a style with both bits loads neither.
TEST_F(TextAttrsTest, ScriptFlagsExcludeEachOther) {
  CTextFlagsContext& c = TextFlagsContext();
  SetSuperscript(1);
  c.changeMask = 0;
  SetSubscript(1);
  EXPECT_EQ(c.subscript, 1);
  EXPECT_EQ(c.superscript, 0);
  EXPECT_EQ(c.changeMask, FLAGSCHANGE_SCRIPT);
  TextStyleRecord both;
  both.flags = textengine::TEXTSTYLE_SUPERSCRIPT | textengine::TEXTSTYLE_SUBSCRIPT |
               textengine::TEXTSTYLE_SMALL_CAPS;
  both.tracking = 40;
  ApplyTextStyleToFlags(&both);
  EXPECT_EQ(c.superscript, 0);
  EXPECT_EQ(c.subscript, 0);
  EXPECT_EQ(c.smallCaps, 1);
  EXPECT_EQ(c.tracking, 40);
  TextStyleRecord back;
  GetTextStyleFromFlags(back);
  EXPECT_EQ(back.flags, textengine::TEXTSTYLE_SMALL_CAPS);
  EXPECT_EQ(back.tracking, 40);
  EXPECT_EQ(back.dropCapFont, nullptr);
}

// Masks: zero applies nothing and tells nobody, null applies every field; equal tab stops
// change nothing.
TEST_F(TextAttrsTest, ParagraphMasksAndEqualTabStops) {
  CParagraphAttrContext& c = ParagraphAttrContext();
  CCounter counter(c);
  ParagraphRecord paragraph;
  paragraph.rightMargin = 100;
  paragraph.leftMargin = 200;
  paragraph.spaceBefore = 300;
  paragraph.leading = 1200;
  paragraph.alignment = textengine::ALIGN_RIGHT;
  const TabStop stops[] = {{500, 1, 46}, {900, 0, 32}};
  ASSERT_EQ(textengine::SetParagraphTabs(stops, 2, paragraph), 0);
  const uint32_t none = 0;
  ApplyParagraphMaskToContext(&paragraph, &none);
  EXPECT_EQ(counter.told, 0);
  EXPECT_EQ(c.rightMargin, 0);
  ApplyParagraphMaskToContext(&paragraph, nullptr);
  EXPECT_EQ(counter.told, 1);
  EXPECT_EQ(c.rightMargin, 100);
  EXPECT_EQ(c.leftMargin, 200);
  EXPECT_EQ(c.spaceBefore, 300);
  EXPECT_EQ(c.leading, 1200);
  EXPECT_EQ(c.alignment, HALIGN_RIGHT);
  ASSERT_EQ(c.tabCount, 2);
  EXPECT_EQ(c.tabs[0], stops[0]);
  c.changeMask = 0;
  EXPECT_FALSE(TabStopsDiffer(stops, 2));
  const TabStop* before = c.tabs.data();
  SetTabStops(stops, 2);
  EXPECT_EQ(c.tabs.data(), before);
  EXPECT_EQ(c.changeMask, 0u);
  // A negative leading would send the engine's line search upward for ever.
  SetLeading(-400);
  EXPECT_EQ(c.leading, 0);
  // The record read back.
  ParagraphRecord out;
  GetCurrentTextAttributes(&out);
  EXPECT_EQ(out.rightMargin, 100);
  EXPECT_EQ(out.alignment, textengine::ALIGN_RIGHT);
  EXPECT_EQ(out.tabCount, 2);
}

// A text scaled 2.0 shows twice its leading; exactly 1.0 shows it as it is.
TEST_F(TextAttrsTest, ScaledParagraphsShowTheirScaledLeading) {
  ParagraphRecord paragraph;
  paragraph.leading = 600;
  for (const auto& [scale, shown] :
       {std::pair{1.0, 600}, std::pair{2.0, 1200}, std::pair{0.5, 300}}) {
    ApplyScaledParagraph(&paragraph, 1, VCODE_BOTTOM, nullptr, scale);
    EXPECT_EQ(ParagraphAttrContext().leading, shown) << scale;
    EXPECT_EQ(ParagraphAttrContext().vertical, VCODE_BOTTOM);
    EXPECT_EQ(ParagraphAttrContext().hyphenation, 1);
  }
  EXPECT_EQ(paragraph.leading, 600);
}

// The tables between records, contexts and the engine, and the state at construction.
TEST_F(TextAttrsTest, TheTablesAndTheStateAtConstruction) {
  const int16_t codes[] = {1, 0, 2, 3, 2, 0, 4};
  for (int16_t a = 0; a < 7; ++a) EXPECT_EQ(AlignmentToCode(a), codes[a]) << a;
  const int16_t alignments[] = {5, 0, 4, 3, 6};
  for (int16_t k = 0; k < 5; ++k) EXPECT_EQ(CodeToAlignment(k), alignments[k]) << k;
  const int16_t verticals[] = {0, 1, 0, 2, 3, 3};
  for (int16_t m = 0; m < 6; ++m) EXPECT_EQ(ModeToVerticalCode(m), verticals[m]) << m;
  const CParagraphAttrContext& p = ParagraphAttrContext();
  ASSERT_EQ(p.tabCount, 10);
  for (int16_t i = 0; i < 10; ++i) {
    EXPECT_EQ(p.tabs[size_t(i)].position, i * 12700);
    EXPECT_EQ(p.tabs[size_t(i)].kind, 0);
    EXPECT_EQ(p.tabs[size_t(i)].leader, 32);
  }
  EXPECT_EQ(p.paragraphWord, 1);
  EXPECT_EQ(TextFlagsContext().dropCapHeight, 100);
  InitCharContextFromStyle(nullptr);
  EXPECT_EQ(CharAttrContext().size, kDefaultTextSize);
}

// A fresh paragraph context, whatever was set before, hands new text ten left-aligned tab
// stops every half inch from 0 with blank leaders, and no indents or spacing.
TEST_F(TextAttrsTest, AFreshParagraphContextGivesTheDefaultTabsAndNoIndents) {
  SetLeftMargin(500);
  SetFirstIndent(-200);
  const textengine::TabStop one[1] = {{3000, 1, '.'}};
  SetTabStops(one, 1);
  InitParagraphContext(ParagraphAttrContext());
  textengine::ParagraphRecord record;
  GetCurrentTextAttributes(&record);
  ASSERT_EQ(record.tabCount, 10);
  for (int16_t i = 0; i < 10; ++i) {
    EXPECT_EQ(record.tabs[size_t(i)].position, i * 12700) << i;
    EXPECT_EQ(record.tabs[size_t(i)].kind, 0) << i;
    EXPECT_EQ(record.tabs[size_t(i)].leader, 32) << i;
  }
  EXPECT_EQ(record.tabs[9].position, 114300);
  EXPECT_EQ(record.leftMargin, 0);
  EXPECT_EQ(record.rightMargin, 0);
  EXPECT_EQ(record.firstIndent, 0);
  EXPECT_EQ(record.spaceBefore, 0);
  EXPECT_EQ(record.spaceAfter, 0);
  EXPECT_EQ(ParagraphAttrContext().changeMask, 0u);
}

// No background by default; after the default is stored, a reset gives a copy of the fill
// that was current then, whatever changed since.
TEST_F(TextAttrsTest, TheBackgroundDefaultIsACopyOfTheFillAtItsStoring) {
  CTextBackgroundContext& c = TextBackgroundContext();
  ResetTextBackground();
  EXPECT_EQ(c.Current(), nullptr);
  const graphics::CSolidFill red(graphics::MakeRgbColor(255, 0, 0), 1);
  const graphics::CSolidFill blue(graphics::MakeRgbColor(0, 0, 255), 1);
  SetTextBackground(&red);
  StoreTextBackgroundDefault();
  SetTextBackground(&blue);
  ResetTextBackground();
  ASSERT_NE(c.Current(), nullptr);
  ASSERT_NE(c.Current()->GetForeColor(), nullptr);
  EXPECT_TRUE(graphics::EqualColorSpecs(*c.Current()->GetForeColor(), *red.GetForeColor()));
  EXPECT_NE(c.Current(), c.defaultObject.get());
}

// The apply masks leave out the bits of mixed fields; the script bit only when all three
// script flags are mixed.
TEST_F(TextAttrsTest, ApplyMasksLeaveOutMixedFields) {
  CCharAttrContext& chars = CharAttrContext();
  chars.changeMask = CHARCHANGE_SIZE | CHARCHANGE_BOLD | CHARCHANGE_FACE;
  chars.mixed = CHARMIXED_FACE;
  EXPECT_EQ(GetCharApplyMask(), CHARCHANGE_SIZE | CHARCHANGE_BOLD);
  CTextFlagsContext& flags = TextFlagsContext();
  flags.changeMask = FLAGSCHANGE_SCRIPT | FLAGSCHANGE_TRACKING;
  flags.mixed = FLAGSMIXED_SMALL_CAPS | FLAGSMIXED_SUPERSCRIPT;
  EXPECT_EQ(GetFlagsApplyMask(), FLAGSCHANGE_SCRIPT | FLAGSCHANGE_TRACKING);
  flags.mixed |= FLAGSMIXED_SUBSCRIPT | FLAGSMIXED_TRACKING;
  EXPECT_EQ(GetFlagsApplyMask(), 0);
  CParagraphAttrContext& paragraph = ParagraphAttrContext();
  paragraph.changeMask = uint32_t(PARACHANGE_VERTICAL) | textengine::PARAMASK_LEADING;
  paragraph.mixed = PARAMIXED_VERTICAL;
  EXPECT_EQ(GetParagraphApplyMask(), textengine::PARAMASK_LEADING);
  EXPECT_EQ(GetParagraphExtraApplyMask(), 0);
}

// A font record goes into the context and back: the face found in (or added to) the font
// list, the size, bold from weight 700, italic and underline from the style bits.
TEST_F(TextAttrsTest, AFontRecordGoesIntoTheContextAndBack) {
  graphics::FontRecord font = textengine::test::FaceRecord("Liberation Serif", 3600);
  font.weight = 700;
  font.style = 3;
  ApplyFontToCharContext(&font);
  const CCharAttrContext& c = CharAttrContext();
  ASSERT_NE(GetFontListEntry(c.face), nullptr);
  EXPECT_STREQ(GetFontListEntry(c.face)->face.faceName, "Liberation Serif");
  EXPECT_EQ(c.size, 3600);
  EXPECT_EQ(c.bold, 1);
  EXPECT_EQ(c.italic, 1);
  EXPECT_EQ(c.underline, 1);
  graphics::FontRecord back{};
  back.style = 4;  // the strike-out bit stays
  ApplyCharAttrsToFont(&back);
  EXPECT_STREQ(back.faceName, "Liberation Serif");
  // The record is packed: its fields are read by value.
  EXPECT_EQ(int32_t{back.height}, 3600);
  EXPECT_EQ(int16_t{back.weight}, 700);
  EXPECT_EQ(uint16_t{back.style}, 7);
  // Only the fields of the mask.
  graphics::FontRecord light = font;
  light.weight = 400;
  light.height = 1200;
  const uint16_t weightOnly = textengine::FONTMASK_WEIGHT;
  ApplyFontMaskToCharContext(&light, &weightOnly);
  EXPECT_EQ(c.bold, 0);
  EXPECT_EQ(c.size, 3600);
}

// Runs whose sizes are 10 units apart are one size; 11 apart are mixed, and so are runs of
// which only one has a background.
TEST_F(TextAttrsTest, TheRunScanMarksWhatDiffers) {
  const graphics::FontRecord base = textengine::test::FaceRecord("Liberation Sans", 2400);
  const graphics::CSolidFill fill(graphics::MakeRgbColor(0, 0, 0), 1);
  for (const auto& [apart, mixed] : {std::pair{10, false}, std::pair{11, true}}) {
    graphics::FontRecord other = base;
    other.height += apart;
    ScanRunAttributes(&base, nullptr, &fill, 1.0, 0);
    ScanRunAttributes(&other, nullptr, &fill, 1.0, 4);
    EXPECT_EQ((TextScanState().mixed & CHARMIXED_SIZE) != 0, mixed) << apart;
    EXPECT_EQ(TextScanState().mixed & 0x100, 0);
    ApplyScannedAttributes();
    EXPECT_EQ((CharAttrContext().mixed & CHARMIXED_SIZE) != 0, mixed);
    EXPECT_EQ(CharAttrContext().size, 2400);
  }
  ScanRunAttributes(&base, nullptr, &fill, 1.0, 0);
  ScanRunAttributes(&base, nullptr, nullptr, 1.0, 4);
  EXPECT_NE(TextScanState().mixed & 0x100, 0);
}

// A text symbol scaled 2.0 shows twice its leading, and its font's size scaled.
TEST_F(TextAttrsTest, ATextSymbolLoadsTheContextsScaled) {
  textengine::ParagraphRecord paragraph;
  textengine::InitParagraphRecord(paragraph);
  paragraph.leading = 600;
  foundation::SharedRef<CTextBlock> block(foundation::TryNewShared<CTextBlock>(
      "scaled", &m_font, nullptr, nullptr, nullptr, &paragraph, nullptr, nullptr, nullptr, true));
  ASSERT_TRUE(block);
  foundation::SharedRef<document::CTextSymbol> symbol(new document::CTextSymbol());
  AttachTextBlock(Own(block), *symbol.Mutable());
  geometry::TransformRecord doubled;
  doubled.matrix.m11 = doubled.matrix.m22 = 2.0;
  symbol.Mutable()->SetTransform(doubled);
  LoadContextsFromTextSymbol(*symbol);
  EXPECT_EQ(ParagraphAttrContext().leading, 1200);
  EXPECT_EQ(CharAttrContext().size, 4800);
  // A face the list does not hold is the first face: the scan adds none.
  EXPECT_EQ(CharAttrContext().face, 0);
  // Without a selection the contexts show the stored records.
  CharAttrContext().stored.height = 3000;
  UpdateContextsFromSelection();
  EXPECT_EQ(CharAttrContext().size, 3000);
}

// The text a selected symbol shows its attributes through: a text itself, a length label's
// text child; a plain picture has none.
TEST_F(TextAttrsTest, ALengthLabelShowsItsTextsAttributes) {
  foundation::SharedRef<CTextBlock> block = Plain("L 2.00 in");
  const foundation::SharedRef<document::CSymbol> label = BuildLineLengthGroup(
      "L", "", "in", Own(block), geometry::TransformRecord(), {0, 0, 300, 100});
  ASSERT_TRUE(label);
  const auto* picture = dynamic_cast<const document::CMetafileSymbol*>(label.Get());
  ASSERT_NE(picture, nullptr);
  const document::CSymbol* text = nullptr;
  for (auto at = picture->Children().GetHeadPosition(); at; at = document::SymbolList::Next(at))
    if (document::SymbolList::GetAt(at)->Type() == document::SYMTYPE_TEXT)
      text = document::SymbolList::GetAt(at);
  ASSERT_NE(text, nullptr);
  EXPECT_EQ(AttributeTextOf(label.Get()), text);
  EXPECT_EQ(AttributeTextOf(text), text);

  foundation::SharedRef<document::CMetafileSymbol> plainPicture(new document::CMetafileSymbol());
  ASSERT_TRUE(plainPicture.Mutable()->AppendChild(text));
  EXPECT_EQ(AttributeTextOf(plainPicture.Get()), nullptr);
  EXPECT_EQ(AttributeTextOf(nullptr), nullptr);
}

// The default text style is the profile's text symbol: the set takes copies of its records,
// and with the contexts flag the contexts show them. A profile without one changes nothing.
TEST_F(TextAttrsTest, TheDefaultTextStyleComesFromTheProfilesTextSymbol) {
  nativefile::CProfileDocument profile;
  const std::string path = ::testing::TempDir() + "DEFSTYLE.PRO";
  std::remove(path.c_str());
  ASSERT_TRUE(nativefile::CreateDefaultProfileDocument(path.c_str(), profile));
  std::remove(path.c_str());
  DefaultTextStyle set;
  EXPECT_EQ(LoadDefaultTextStyle(true, set, &profile), nullptr);
  EXPECT_EQ(set.font, nullptr);

  ParagraphRecord paragraph;
  paragraph.leading = 900;
  TextStyleRecord style;
  style.wordSpacing = 70;
  graphics::FontRecord font = m_font;
  font.height = 3000;
  foundation::SharedRef<CTextBlock> block(foundation::TryNewShared<CTextBlock>(
      "style", &font, nullptr, nullptr, nullptr, &paragraph, &style, nullptr, nullptr, true));
  ASSERT_TRUE(block);
  Own(block)->Record().hyphenation = 1;
  foundation::SharedRef<document::CSymbol> symbol(new document::CTextSymbol());
  AttachTextBlock(Own(block), *static_cast<document::CTextSymbol*>(symbol.Mutable()));
  ASSERT_TRUE(nativefile::LookupProfileEntry(109, 100, 1002, symbol, profile));

  EXPECT_NE(LoadDefaultTextStyle(true, set, &profile), nullptr);
  ASSERT_TRUE(set.font && set.paragraph && set.style);
  EXPECT_EQ(int32_t{set.font->height}, 3000);
  EXPECT_NE(set.font.get(), block->Record().font.get());
  EXPECT_EQ(set.paragraph->leading, 900);
  EXPECT_EQ(set.style->wordSpacing, 70);
  EXPECT_EQ(set.hyphenation, 1);
  EXPECT_EQ(CharAttrContext().size, 3000);
  EXPECT_EQ(ParagraphAttrContext().leading, 900);
  EXPECT_EQ(ParagraphAttrContext().hyphenation, 1);
}

}  // namespace
}  // namespace text::test
