// Text from translators: the font a text record sets, the font record a run gets (with the
// aliases and adjustments of onx.ini), the characters a run keeps, the leading of a new text
// and the text symbols the runs make.
#include "text/importedtext.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "document/pathshape.h"
#include "document/selection.h"
#include "document/textsymbol.h"
#include "nativefile/importedtext.h"
#include "platform/platform.h"
#include "text/fontalias.h"
#include "text/importedtexts.h"
#include "text/pathsettings.h"
#include "text/tests/textfixture.h"
#include "win/kernel.h"

namespace text::test {
namespace {

// The font settings live in a file that outlasts a test, so both sections are emptied before and
// after. A null key with a null value makes WritePrivateProfileString delete the whole section.
// The font tables are forgotten after that, so that the next lookup starts from the emptied file.
class ImportedTextTest : public TextBlockTest {
 protected:
  void SetUp() override {
    TextBlockTest::SetUp();
    WritePrivateProfileString(kFontAliasSection, nullptr, nullptr, kFontSettingsFile);
    WritePrivateProfileString(kFontAdjustSection, nullptr, nullptr, kFontSettingsFile);
    ForgetFontTables();
    // Runs name their face by its index in this table: 0 is a plain face, 1 a face whose name
    // starts with the adjustment mark. Index 9, used below, lies outside it.
    m_state.fontTable = {{"Liberation Sans"}, {std::string(1, char(kAdjustedFaceMark)) + "Big"}};
  }
  void TearDown() override {
    WritePrivateProfileString(kFontAliasSection, nullptr, nullptr, kFontSettingsFile);
    WritePrivateProfileString(kFontAdjustSection, nullptr, nullptr, kFontSettingsFile);
    ForgetFontTables();
    // One test switches to code page 932, and the setting is not part of the fixture's state, so
    // it is put back here.
    platform::SetAnsiCodePageForTests(1252);
    TextBlockTest::TearDown();
  }
  // A plain block still has its characters in the record and may have no layout, so they are taken
  // from there. Otherwise they come from the layout, and a symbol without a text block gives an
  // empty string.
  static std::string TextOfSymbol(const document::CSymbol* symbol) {
    const CTextBlock* block = AsTextBlock(document::GetSymbolTextBlock(symbol));
    std::string text;
    if (block && block->Record().plain) return block->Record().text;
    if (block) GetSymbolPlainText(block->Layout(), text, block->Record());
    return text;
  }
  ImportTextState m_state;
};

// The size is the height times the scale without its sign: 100 * 10.5 = 1050. The width agrees
// with width * size / height, giving 50 * 1050 / 100 = 525. With a height of -100 it is 50 * 200 /
// -100 = -100, so the sign moves to the width.
TEST_F(ImportedTextTest, TheRecordsFontIsScaled) {
  struct Case {
    int32_t height, width;
    double scale;
    int32_t size, widthAfter;
  } cases[] = {
      {100, 50, 10.5, 1050, 525},
      {-100, 50, 2.0, 200, -100},
      {0, 50, 2.0, 0, 0},  // no height: no width to scale by
  };
  for (const Case& c : cases) {
    m_state.scale = c.scale;
    // The flag is cleared in each round so that the check below proves this call set it.
    m_state.lineFontSet = false;
    SetImportFont({0, IMPORTSTYLE_BOLD, c.height, c.width, 1, 7}, m_state);
    EXPECT_EQ(m_state.size, c.size) << c.height;
    EXPECT_EQ(m_state.width, c.widthAfter) << c.height;
    EXPECT_TRUE(m_state.lineFontSet);
    // The character spacing is passed on unscaled, 7 at a scale of 10.5 as well as at 2.
    EXPECT_EQ(m_state.characterSpacing, 7);
  }
}

// Both lookups start from the marked name in the font table. The adjustment key adds the style
// word to it and the alias key is the bare name, so bold gets both while italic gets the alias
// alone.
TEST_F(ImportedTextTest, TheRunsFontRecordTakesAdjustmentAndAlias) {
  const std::string big = std::string(1, char(kAdjustedFaceMark)) + "Big";
  // The first number scales the height, 2000 * 1.5 = 3000, and the second becomes the leading
  // factor.
  ASSERT_TRUE(WritePrivateProfileString(kFontAdjustSection, (big + " Bold").c_str(), "1.5,0.5",
                                        kFontSettingsFile));
  ASSERT_TRUE(WritePrivateProfileString(kFontAliasSection, big.c_str(), "Liberation Serif",
                                        kFontSettingsFile));
  struct Case {
    int16_t face;
    uint8_t style;
    const char* name;
    int32_t height;
    int16_t weight;
    double leading;
  } cases[] = {
      {1, IMPORTSTYLE_BOLD, "Liberation Serif", 3000, 700, 0.5},
      {1, IMPORTSTYLE_ITALIC, "Liberation Serif", 2000, 400, 0.0},
      {0, IMPORTSTYLE_BOLD, "Liberation Sans", 2000, 700, 0.0},
      {9, 0, "", 2000, 400, 0.0},
  };
  // The rounds share one state, so the second also proves that the leading factor of 0.5 left by
  // the first goes back to 0. A face index outside the table gives an empty name and keeps the
  // other values.
  for (const Case& c : cases) {
    SetImportFont({0, c.style, 2000, 0, c.face, 0}, m_state);
    const graphics::FontRecord f = MakeImportFontRecord(m_state);
    EXPECT_STREQ(f.faceName, c.name) << c.face;
    EXPECT_EQ(f.height, c.height) << c.face;
    EXPECT_EQ(f.weight, c.weight) << c.face;
    EXPECT_DOUBLE_EQ(m_state.leadingFactor, c.leading) << c.face;
    EXPECT_EQ(bool(f.style & graphics::FONTSTYLE_ITALIC), bool(c.style & IMPORTSTYLE_ITALIC));
  }
}

// The first flag lets the paragraph mark 0x12 through, and the second treats lead and trail bytes
// as pairs. With both off, a tab and a paragraph mark turn into dots too.
TEST_F(ImportedTextTest, ControlCharactersBecomeDotsButDoubleBytePairsStay) {
  EXPECT_EQ(FilterImportedCharacters("a\x01\tb\x12", false, false), "a..b.");
  EXPECT_EQ(FilterImportedCharacters("a\x01\x12", true, false), "a.\x12");
  // In code page 932 the bytes 0x81 and 0x82 are lead bytes, so 0x1f directly after 0x81 belongs
  // to a character. The flag decides, not the code page alone: with it off, the same 0x1f becomes
  // a dot.
  platform::SetAnsiCodePageForTests(932);
  // A trail byte below 32 stays with its lead byte; a lone lead byte at the end is a byte.
  EXPECT_EQ(FilterImportedCharacters("\x81\x1f\x02\x82", false, true), "\x81\x1f.\x82");
  EXPECT_EQ(FilterImportedCharacters("\x81\x1f", false, false), "\x81.");
}

TEST_F(ImportedTextTest, LeadingIsAutomaticWithoutSpacingOrAdjustment) {
  m_state.scale = 2.0;
  // A result of 0 stands for automatic leading and is given when neither a line spacing nor a
  // leading factor is set.
  EXPECT_EQ(ImportLeading(m_state, 4000), 0);
  m_state.lineSpacing = 100;
  // The spacing is scaled to 100 * 2 = 200. Without a factor, a fifth of the height is added,
  // rounded to the nearest multiple of 176: 800 + 88 = 888, 888 / 176 = 5, and 5 * 176 = 880. The
  // sum is 200 + 4000 + 880 = 5080.
  EXPECT_EQ(ImportLeading(m_state, 4000), 200 + 4000 + (4000 / 5 + 88) / 176 * 176);
  m_state.leadingFactor = 0.5;
  // A leading factor replaces the rounded fifth: 4000 * 0.5 = 2000, which makes 6200.
  EXPECT_EQ(ImportLeading(m_state, 4000), 200 + 4000 + 2000);
  m_state.lineSpacing = 0;
  // The factor alone is enough to leave automatic leading, even with a spacing of 0.
  EXPECT_EQ(ImportLeading(m_state, 4000), 4000 + 2000);
}

// Runs gather in the state until a run marked as first starts another text, or FinishImportedText
// closes the last one. Without that final call the list would lack the text still being gathered.
TEST_F(ImportedTextTest, RunsMakeTextSymbolsAtTheirPositions) {
  SetImportFont({0, 0, 2400, 0, 0, 0}, m_state);
  m_state.position = {1000, 2000};
  ASSERT_EQ(ImportTextRun("one", false, m_state), 1);
  // This break ends up last in its text and is dropped: the first symbol reads back as "one" with
  // nothing after it.
  ASSERT_EQ(ImportTextRun("\x12", true, m_state), 1);
  m_state.firstRun = true;
  m_state.position = {5000, 6000};
  SetImportFont({0, IMPORTSTYLE_BOLD, 2400, 0, 0, 0}, m_state);
  ASSERT_EQ(ImportTextRun("two", false, m_state), 1);
  // A change of font between runs does not split the text, so "two" and " three" end up in one
  // symbol.
  SetImportFont({0, 0, 2400, 0, 0, 0}, m_state);
  ASSERT_EQ(ImportTextRun(" three", false, m_state), 1);
  ASSERT_EQ(FinishImportedText(m_state), 1);
  ASSERT_EQ(m_state.texts.GetCount(), 2);
  document::SymbolNode* first = m_state.texts.GetHeadPosition();
  EXPECT_EQ(TextOfSymbol(first->data.Get()), "one");
  EXPECT_EQ(TextOfSymbol(document::SymbolList::Next(first)->data.Get()), "two three");
  // Paragraph mode: each line a paragraph of one text.
  ImportTextState lines;
  // A fresh state has no faces, so it needs the table before a font index means anything.
  lines.fontTable = m_state.fontTable;
  lines.paragraphMode = true;
  SetImportFont({0, 0, 2400, 0, 0, 0}, lines);
  for (const char* line : {"a", "b", "c"}) ASSERT_EQ(ImportTextRun(line, false, lines), 1);
  ASSERT_EQ(FinishImportedText(lines), 1);
  // A space stands before each break but not after the last line. The literal is split because the
  // letters b and c are hexadecimal digits and would otherwise be read as part of the escape
  // before them.
  EXPECT_EQ(TextOfSymbol(lines.texts.GetHeadPosition()->data.Get()),
            "a \x12"
            "b \x12"
            "c");
}

// The first field of a record is its type. The test sends the types 4, 7, 3 and 10 through the one
// handler, and those without characters must leave the texts around them unchanged.
TEST_F(ImportedTextTest, LineRecordsMakeOneTextPerLine) {
  const ImportFontValues font{0, 0, 2400, 0, 0, 0};
  // A character record brings its own font, which the handler applies, as lineFontSet shows
  // afterwards.
  ImportTextRecord characters{4, "first", 0, {}, font};
  ASSERT_EQ(HandleTextRecord(characters, m_state), 1);
  EXPECT_TRUE(m_state.lineFontSet);
  ASSERT_EQ(HandleTextRecord({7, "", 0x0000FF, {}, font}, m_state), 1);
  ASSERT_EQ(HandleTextRecord({3, "", 0, {0, 4000}, font}, m_state), 1);
  EXPECT_EQ(m_state.position.y, 4000);
  // The next line's first run starts the next text.
  m_state.firstRun = true;
  // The control character shows that the handler filters what it passes on: the text reads back
  // with a dot in its place.
  characters.characters = "second\x01";
  ASSERT_EQ(HandleTextRecord(characters, m_state), 1);
  ASSERT_EQ(HandleTextRecord({10, "", 0, {}, font}, m_state), 1);
  ASSERT_EQ(FinishImportedText(m_state), 1);
  ASSERT_EQ(m_state.texts.GetCount(), 2);
  document::SymbolNode* first = m_state.texts.GetHeadPosition();
  EXPECT_EQ(TextOfSymbol(first->data.Get()), "first");
  EXPECT_EQ(TextOfSymbol(document::SymbolList::Next(first)->data.Get()), "second.");
}

// A translated object of one line of two runs; what ends between them decides whether a
// collecting object becomes one framed text.
TEST_F(ImportedTextTest, AOneLineObjectIsCollectedIntoOneFramedTextUnlessTheLineMovesOn) {
  const ImportFontValues font{0, 0, 2400, 0, 0, 0};
  const ImportTextRecord hel{4, "Hel", 0, {}, font}, lo{4, "lo", 0, {}, font};
  // The line of the object begins at 50, 60. A position record with those same values stays on the
  // line, while one with a y of 900 leaves it.
  const ImportTextRecord stays{3, "", 0, {50, 60}, font}, moves{3, "", 0, {0, 900}, font};
  const ImportTextRecord picture{12, "", 0, {}, {}};
  struct Case {
    const char* name;
    uint16_t kind;
    uint8_t flags;
    ImportTextRecord between;
    bool framed;
    const char* text;
  } cases[] = {
      {"collected", 25, IMPORTOBJECT_COLLECT, stays, true, "Hello"},
      {"line moves on", 25, IMPORTOBJECT_COLLECT, moves, false, "Hel\x12lo"},
      {"picture", 25, IMPORTOBJECT_COLLECT, picture, false, "Hello"},
      {"collecting refused", 25, IMPORTOBJECT_COLLECT | IMPORTOBJECT_NO_COLLECT, stays, false,
       "Hel\x12lo"},
      {"not asked", 25, 0, stays, false, "Hel\x12lo"},
      {"along a path", kImportPathTextKind, IMPORTOBJECT_COLLECT, stays, false, "Hel\x12lo"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ImportTextState state;
    state.fontTable = m_state.fontTable;
    state.scale = 2.0;
    state.recordFlags = 4;  // centred vertically
    TranslatedTextObject object;
    object.kind = c.kind;
    object.flags = c.flags;
    object.offset = {100, 100};
    object.colour = 0x0000FF;
    object.font = font;
    // A line holds its extent, its starting point and its records. The extent is 300 high, so a
    // third adds 100 below, giving 0, 0, 1200, 400. The offset of 100 makes that 100, 100, 1300,
    // 500, and the scale of 2 doubles it to the bounds checked below.
    object.lines = {{{0, 0, 1200, 300}, {50, 60}, {hel, c.between, lo}}};
    ASSERT_EQ(ImportTextObject(object, state), 1);
    // The extent, a third of its height below, moved by the offset and scaled.
    EXPECT_EQ(state.bounds, (geometry::BoundsL{200, 200, 2600, 1000}));
    ASSERT_EQ(state.texts.GetCount(), 1);
    const document::CSymbol* symbol = state.texts.GetHeadPosition()->data.Get();
    EXPECT_EQ(TextOfSymbol(symbol), c.text);
    const CTextBlock* block = AsTextBlock(document::GetSymbolTextBlock(symbol));
    ASSERT_NE(block, nullptr);
    // A flow shape on the record is what tells framed text from text that hangs from an anchor.
    EXPECT_EQ(bool(block->Record().flowShape), c.framed);
    if (c.framed) {
      // The frame stands at the bounds.
      const geometry::AffineMatrix& at = symbol->GetTransform().matrix;
      EXPECT_EQ(geometry::PointL(int32_t(at.dx), int32_t(at.dy)), (geometry::PointL{200, 200}));
      EXPECT_EQ(GetTextAlignment(block->Record()), VALIGN_MIDDLE);
      // The font is scaled along with the bounds: 2400 * 2 = 4800.
      EXPECT_EQ(block->Record().font->height, 4800);
    }
    // Collecting ends with its object, so a state used for a following object does not start out
    // in that mode.
    EXPECT_FALSE(state.collecting);
  }
}

// The same object is imported twice with one flag changed. Without the flag, a line becomes its
// own symbol placed at the line's starting point, not at the corner of its extent; with it, both
// lines join into one text with a break between them.
TEST_F(ImportedTextTest, AnObjectsLinesAreTextsAtTheirBaselinesOrParagraphsOfOne) {
  const ImportFontValues font{0, 0, 2400, 0, 0, 0};
  TranslatedTextObject object;
  object.kind = 25;
  object.lines = {{{0, 0, 1000, 300}, {10, 300}, {{4, "one", 0, {}, font}}},
                  {{0, 300, 1000, 600}, {10, 600}, {{4, "two", 0, {}, font}}}};
  ImportTextState lines;
  lines.fontTable = m_state.fontTable;
  ASSERT_EQ(ImportTextObject(object, lines), 1);
  ASSERT_EQ(lines.texts.GetCount(), 2);
  document::SymbolNode* first = lines.texts.GetHeadPosition();
  EXPECT_EQ(TextOfSymbol(first->data.Get()), "one");
  EXPECT_EQ(TextOfSymbol(document::SymbolList::Next(first)->data.Get()), "two");
  // Each where its line begins.
  const geometry::AffineMatrix& at1 = first->data.Get()->GetTransform().matrix;
  const geometry::AffineMatrix& at2 =
      document::SymbolList::Next(first)->data.Get()->GetTransform().matrix;
  EXPECT_EQ(geometry::PointL(int32_t(at1.dx), int32_t(at1.dy)), (geometry::PointL{10, 300}));
  EXPECT_EQ(geometry::PointL(int32_t(at2.dx), int32_t(at2.dy)), (geometry::PointL{10, 600}));
  // The second import uses a new state, because the texts of the first would otherwise still be
  // counted.
  object.flags = IMPORTOBJECT_PARAGRAPHS;
  ImportTextState paragraphs;
  paragraphs.fontTable = m_state.fontTable;
  ASSERT_EQ(ImportTextObject(object, paragraphs), 1);
  ASSERT_EQ(paragraphs.texts.GetCount(), 1);
  EXPECT_EQ(TextOfSymbol(paragraphs.texts.GetHeadPosition()->data.Get()), "one \x12two");
}

// The texts of older drawings take the faces' aliases and adjustments as translated ones do.
TEST_F(ImportedTextTest, OlderTextsTakeTheFontAliasesAndAdjustments) {
  // The name with the mark serves as the key in both sections. "Old Face" carries no mark and
  // still gets its alias, so aliases do not depend on it.
  const std::string big = std::string(1, char(kAdjustedFaceMark)) + "Big";
  ASSERT_TRUE(WritePrivateProfileString(kFontAdjustSection, (big + " Bold").c_str(), "1.5,0.5",
                                        kFontSettingsFile));
  ASSERT_TRUE(WritePrivateProfileString(kFontAliasSection, big.c_str(), "Liberation Serif",
                                        kFontSettingsFile));
  ASSERT_TRUE(WritePrivateProfileString(kFontAliasSection, "Old Face", "Liberation Mono",
                                        kFontSettingsFile));
  // The runs come in with a height of -2000 and leave with a positive one. The bold marked face is
  // also adjusted, 2000 * 1.5 = 3000, while the same face at weight 400 has no entry under its key
  // and stays at 2000.
  struct Case {
    const char* face;
    int16_t weight;
    const char* becomes;
    int32_t height;
  } cases[] = {
      {"Old Face", 400, "Liberation Mono", 2000},
      {big.c_str(), 700, "Liberation Serif", 3000},
      {big.c_str(), 400, "Liberation Serif", 2000},
      {"Liberation Sans", 700, "Liberation Sans", 2000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.face);
    nativefile::ImportedRun run;
    run.text = "Hi";
    run.font = m_font;
    // The copied font already holds a name. Clearing it first guarantees a closing zero, since
    // strncpy may fill the bytes it is given and the last one is left out of the copy.
    std::memset(run.font.faceName, 0, sizeof run.font.faceName);
    std::strncpy(run.font.faceName, c.face, sizeof run.font.faceName - 1);
    run.font.height = -2000;
    run.font.weight = c.weight;
    foundation::SharedRef<nativefile::CImportedText> in(
        foundation::TryNewShared<nativefile::CImportedText>(
            std::vector<nativefile::ImportedRun>{run}, 0));
    foundation::SharedRef<document::CSymbol> symbol(TextSymbolOfImportedText(*in.Get()));
    ASSERT_TRUE(symbol);
    const CTextBlock* block = AsTextBlock(document::GetSymbolTextBlock(symbol.Get()));
    ASSERT_NE(block, nullptr);
    ASSERT_TRUE(block->Record().font);
    EXPECT_STREQ(block->Record().font->faceName, c.becomes);
    EXPECT_EQ(block->Record().font->height, c.height);
  }
}

TEST_F(ImportedTextTest, TheScreenMeasuresTheFont) {
  graphics::FontRecord font{};
  std::strcpy(font.faceName, "Liberation Sans");
  font.height = 24;
  font.weight = 400;
  int32_t line = 0;
  TEXTMETRIC tm{};
  ASSERT_EQ(MeasureFontRecord(font, line, tm), 1);
  // A positive height asks for the cell height.
  EXPECT_EQ(tm.tmHeight, 24);
  // Internal leading above zero makes sure that the line height checked next differs from the bare
  // cell height, so a result merely copied from tmHeight would not pass.
  EXPECT_GT(tm.tmInternalLeading, 0);
  EXPECT_EQ(line, tm.tmHeight + tm.tmInternalLeading + tm.tmExternalLeading);
}

// Texts of older drawings become text symbols: the first outlined run's colour strokes the
// characters, and the vertical alignment places the frame, or the text along its path.
TEST_F(ImportedTextTest, EachRunOfAnOlderTextKeepsItsFont) {
  // The second run starts as a copy of the first and changes its text and font, so the two differ
  // in face and size: the fixture's font and a serif face of 4800.
  nativefile::ImportedRun first;
  first.text = "Small ";
  first.font = m_font;
  nativefile::ImportedRun second = first;
  second.text = "large";
  second.font = textengine::test::FaceRecord("Liberation Serif", -4800);
  foundation::SharedRef<nativefile::CImportedText> in(
      foundation::TryNewShared<nativefile::CImportedText>(
          std::vector<nativefile::ImportedRun>{first, second}, 0));
  foundation::SharedRef<document::CSymbol> symbol(TextSymbolOfImportedText(*in.Get()));
  ASSERT_TRUE(symbol);
  EXPECT_EQ(TextOfSymbol(symbol.Get()), "Small large");
  const CTextBlock* block = AsTextBlock(document::GetSymbolTextBlock(symbol.Get()));
  ASSERT_NE(block, nullptr);
  ASSERT_TRUE(block->Record().runs);
  // The fonts are gathered from the composed runs and searched by face and height, not by
  // position, so the test does not depend on how many runs the list holds. Runs without a font
  // record of their own are skipped.
  std::vector<std::pair<std::string, int32_t>> fonts;
  const textengine::CTextRunList& runs = *block->Record().runs;
  for (size_t i = 0; i < runs.Count(); ++i) {
    if (const graphics::FontRecord* f = runs.At(i)->m_font.get())
      fonts.emplace_back(f->faceName, f->height);
  }
  // The second run's font as given, its height made positive.
  EXPECT_NE(std::find(fonts.begin(), fonts.end(),
                      std::make_pair(std::string("Liberation Sans"), m_font.height)),
            fonts.end());
  EXPECT_NE(std::find(fonts.begin(), fonts.end(),
                      std::make_pair(std::string("Liberation Serif"), int32_t(4800))),
            fonts.end());
}

// The outlined run comes second, after one without an outline, so the colour has to be searched
// for and cannot be taken from the first run.
TEST_F(ImportedTextTest, OlderTextsKeepTheirOutlineAndVerticalAlignment) {
  nativefile::ImportedRun run;
  run.text = "Hi";
  run.font = m_font;
  run.color = graphics::MakeRgbColor(255, 0, 0);
  nativefile::ImportedRun outlined = run;
  outlined.outlined = true;
  outlined.outline = graphics::MakeRgbColor(0, 0, 255);
  const geometry::PointL points[] = {{0, 0}, {1000, -1000}, {2000, 1000}, {3000, 0}};
  struct Case {
    uint8_t align;
    int16_t alignment, side, offset, start;
  };
  // In the alignment byte, 4 means middle and 8 bottom, while both together, 12, fall back to top
  // like 0. The low bits choose where the text starts on a path: 1 for the middle, 2 for the end.
  // Middle also gives side 3 with an offset of 50, and bottom gives side 1.
  for (const Case c :
       {Case{0, VALIGN_TOP, 0, 0, PATHSTART_FIRST}, Case{12, VALIGN_TOP, 0, 0, PATHSTART_FIRST},
        Case{4 | 1, VALIGN_MIDDLE, 3, 50, PATHSTART_MIDDLE},
        Case{8 | 2, VALIGN_BOTTOM, 1, 0, PATHSTART_LAST}}) {
    SCOPED_TRACE(int(c.align));
    // The same byte is tried with and without a path, because its vertical part ends up in
    // different fields: the path side and offset, or the frame alignment.
    for (bool alongPath : {false, true}) {
      foundation::SharedRef<nativefile::CImportedText> in(
          foundation::TryNewShared<nativefile::CImportedText>(
              std::vector<nativefile::ImportedRun>{run, outlined}, c.align));
      if (alongPath) {
        in.Mutable()->SetPath(foundation::TryNewShared<document::CPathShape>(
            document::PATHKIND_BEZIER, points, 4, 0));
      }
      foundation::SharedRef<document::CSymbol> symbol(TextSymbolOfImportedText(*in.Get()));
      ASSERT_TRUE(symbol);
      const CTextBlock* block = AsTextBlock(document::GetSymbolTextBlock(symbol.Get()));
      ASSERT_NE(block, nullptr);
      const TextRecord& r = block->Record();
      ASSERT_TRUE(r.attribute3);
      ASSERT_NE(r.attribute3->GetForeColor(), nullptr);
      EXPECT_EQ(
          std::memcmp(r.attribute3->GetForeColor(), &outlined.outline, sizeof outlined.outline), 0);
      if (alongPath) {
        EXPECT_EQ(r.pathSide, c.side);
        EXPECT_EQ(r.pathOffset, c.offset);
        // The start is held in the two lowest bits of the option, so other bits are masked off
        // before comparing.
        EXPECT_EQ(r.pathStartOption & 3, c.start);
      } else {
        EXPECT_EQ(r.alignment, c.alignment);
      }
    }
  }
  // A straight path carries the text (it has no area for a frame), and a path of one point
  // still keeps it.
  for (const geometry::PointL end : {geometry::PointL{0, 0}, geometry::PointL{3000, 0}}) {
    // Both curves have doubled end points. With the end at 0, 0 all four points coincide and the
    // path has no length; with 3000, 0 it is a straight line. The characters must survive in both,
    // but path text is required of the line alone.
    const geometry::PointL line[] = {{0, 0}, {0, 0}, end, end};
    foundation::SharedRef<nativefile::CImportedText> in(
        foundation::TryNewShared<nativefile::CImportedText>(
            std::vector<nativefile::ImportedRun>{run}, 0));
    in.Mutable()->SetPath(
        foundation::TryNewShared<document::CPathShape>(document::PATHKIND_BEZIER, line, 4, 0));
    foundation::SharedRef<document::CSymbol> kept(TextSymbolOfImportedText(*in.Get()));
    ASSERT_TRUE(kept);
    EXPECT_EQ(TextOfSymbol(kept.Get()), "Hi");
    const CTextBlock* block = AsTextBlock(document::GetSymbolTextBlock(kept.Get()));
    ASSERT_NE(block, nullptr);
    if (end.x != 0) {
      EXPECT_NE(block->Record().pathText, nullptr);
    }
  }
  // No outlined run: the characters are only filled.
  foundation::SharedRef<nativefile::CImportedText> plain(
      foundation::TryNewShared<nativefile::CImportedText>(std::vector<nativefile::ImportedRun>{run},
                                                          0));
  foundation::SharedRef<document::CSymbol> symbol(TextSymbolOfImportedText(*plain.Get()));
  ASSERT_TRUE(symbol);
  const CTextBlock* block = AsTextBlock(document::GetSymbolTextBlock(symbol.Get()));
  ASSERT_NE(block, nullptr);
  // Having no line attribute and having one of the kind none both mean that nothing is stroked, so
  // either is accepted.
  EXPECT_TRUE(!block->Record().attribute3 ||
              block->Record().attribute3->Kind() == graphics::LINEFILL_NONE);
}

}  // namespace
}  // namespace text::test
