// The Rich Text reader: its tokens and control words, the signature, and what a read types
// into a text (fonts, sizes, flags, paragraph formats, styles, destinations and limits).
#include "text/rtfreader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "buildpaths/testpaths.h"
#include "document/rectshape.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "platform/testkit/testkit.h"
#include "text/styledtext.h"
#include "text/tests/textfixture.h"
#include "textengine/paragraph.h"
#include "textengine/styledstring.h"
#include "textengine/textrun.h"

namespace text::test {
namespace {

// One token as the tests compare it: its kind, its bytes and, for a word, its number. The
// defaulted comparison covers all three, so a wrong number fails a case just as wrong text does.
struct Token {
  int16_t kind;
  std::string text;
  int16_t parameter;
  bool operator==(const Token&) const = default;
};

// Pulls tokens until RTFTOKEN_END and copies the bytes of each, since the next call writes into
// the same buffer. The number is kept for words only; other kinds store 0, so the expected lists
// can write 0 whatever NextRtfToken leaves in the parameter.
std::vector<Token> Tokens(std::string_view rtf) {
  RtfInput in{rtf, nullptr, 0};
  std::vector<Token> out;
  char buffer[255];
  // The guard bounds the loop, so a tokenizer that did not reach the end would fail the comparison
  // instead of hanging the test.
  for (int guard = 0; guard < 1000; ++guard) {
    int16_t parameter = 0;
    int16_t length = 0;
    const int16_t kind = NextRtfToken(in, parameter, buffer, sizeof buffer, &length);
    if (kind == RTFTOKEN_END) break;
    out.push_back({kind, std::string(buffer, size_t(length)),
                   kind == RTFTOKEN_WORD ? parameter : int16_t(0)});
  }
  return out;
}

// The cases fix these rules: words come back in lower case, a missing number counts as 1, and one
// too large is held at 32767. The blank behind a word is swallowed, raw line breaks vanish, a tab
// byte becomes the word tab, and a backslash before a line break becomes par. Escaped bytes join
// the text around them, so "caf", \'e9 and the escaped backslash and braces make one token. \'zz
// has no hex digits and leaves "zz".
TEST(RtfTokens, WordsSymbolsTextAndEscapes) {
  const int16_t O = RTFTOKEN_GROUP_OPEN, C = RTFTOKEN_GROUP_CLOSE, W = RTFTOKEN_WORD,
                S = RTFTOKEN_SYMBOL, T = RTFTOKEN_TEXT;
  struct Case {
    const char* rtf;
    std::vector<Token> tokens;
  } cases[] = {
      {"{\\B0 x}", {{O, "", 0}, {W, "b", 0}, {T, "x", 0}, {C, "", 0}}},
      {"\\fs-20\\par", {{W, "fs", -20}, {W, "par", 0 + 1}}},
      {"\\sb99999 ", {{W, "sb", 32767}}},
      {"caf\\'e9\\\\\\{\\}", {{T, "caf\xe9\\{}", 0}}},
      {"a\r\nb\tc", {{T, "ab", 0}, {W, "tab", 1}, {T, "c", 0}}},
      {"\\*\\~x", {{S, "\\*", 0}, {S, "\\~", 0}, {T, "x", 0}}},
      {"\\\nx", {{W, "par", 1}, {T, "x", 0}}},
      {"ab\\par", {{T, "ab", 0}, {W, "par", 1}}},
      {"\\'zz", {{T, "zz", 0}}},
  };
  for (const Case& c : cases) EXPECT_EQ(Tokens(c.rtf), c.tokens) << c.rtf;
  // A long text comes in pieces of 254 bytes.
  const std::vector<Token> pieces = Tokens(std::string(600, 'x'));
  // 600 bytes come as 254, 254 and 92: the buffer has 255 bytes, one more than the longest piece.
  ASSERT_EQ(pieces.size(), 3u);
  EXPECT_EQ(pieces[0].text.size(), 254u);
  EXPECT_EQ(pieces[2].text.size(), 600u - 2 * 254);
}

// The lookup returns a number for the word and writes its destination separately, so both are
// checked. An ordinary word such as f has RTFDEST_NONE, while the star returns kRtfKeywordCount
// and marks its group as ignored.
TEST(RtfTokens, KeywordTable) {
  int16_t destination = 0;
  EXPECT_EQ(LookupRtfKeyword("f", destination), 1);
  EXPECT_EQ(destination, RTFDEST_NONE);
  EXPECT_EQ(LookupRtfKeyword("*", destination), kRtfKeywordCount);
  EXPECT_EQ(destination, RTFDEST_IGNORED);
  EXPECT_EQ(LookupRtfKeyword("fonttbl", destination), 39);
  EXPECT_EQ(destination, RTFDEST_FONTTABLE);
  LookupRtfKeyword("info", destination);
  EXPECT_EQ(destination, 14);
  // The lookup itself does not fold case; that is the tokenizer's work, which turns \B0 into "b".
  // The unknown word must also overwrite the 14 that info left in destination, or a caller would
  // act on a stale value.
  EXPECT_EQ(LookupRtfKeyword("FS", destination), kRtfUnknownKeyword);
  EXPECT_EQ(destination, RTFDEST_NONE);
}

// Opening braces may be missing or repeated, and case does not matter. A blank between brace and
// backslash, a word cut short at \rt and a missing backslash are each refused.
TEST(RtfTokens, Signature) {
  EXPECT_TRUE(HasRtfSignature("{{\\RTF1 x}"));
  EXPECT_TRUE(HasRtfSignature("\\rtf"));
  EXPECT_FALSE(HasRtfSignature("{\\rt"));
  EXPECT_FALSE(HasRtfSignature("{ \\rtf1}"));
  EXPECT_FALSE(HasRtfSignature("rtf"));
}

// The tests read Rich Text into a composed block and then look at its text or at a run picked by
// face. The face serves as a marker: the input declares it in its font table, so the run typed by
// the read is found wherever it stands in the list.
class RtfReaderTest : public TextBlockTest {
 protected:
  // The block with the Rich Text read into it (the read's result in m_read).
  foundation::SharedRef<CTextBlock> Read(const std::string& rtf, bool shape = false) {
    foundation::SharedRef<CTextBlock> block = Composed("");
    // The rectangle must be in the record before the read, because the alignment words take effect
    // only in text that flows in a shape.
    if (shape)
      Own(block)->Record().flowShape.Set(foundation::TryNewShared<document::CRectShape>(
          geometry::BoundsL{0, 0, 100000, 50000}, 0));
    m_read = ReadRtf({rtf, Own(block), 0});
    return block;
  }
  // The runs of the block that carry characters, in order.
  static std::vector<const textengine::CTextRun*> Runs(const CTextBlock& block) {
    std::vector<const textengine::CTextRun*> out;
    const textengine::CTextRunList* runs = block.Record().runs.get();
    // A block without a run list gives an empty result. Entries are copied as they stand, so
    // callers test them for null, and the pointers are good only while the block keeps its runs.
    for (size_t i = 0; runs && i < runs->Count(); ++i) out.push_back(runs->At(i));
    return out;
  }
  // The run whose font has the face.
  static const textengine::CTextRun* RunWithFace(const CTextBlock& block, const char* face) {
    for (const textengine::CTextRun* run : Runs(block))
      if (run && run->m_font && std::string(run->m_font->faceName) == face) return run;
    return nullptr;
  }
  bool m_read = false;
};

// \fs counts half points and a point is 352 units, so \fs20 is 10 * 352 = 3520. Of the two \x12
// bytes the first comes from \par and the second is added when the read ends.
TEST_F(RtfReaderTest, FontTableSizeAndParagraphEnds) {
  foundation::SharedRef<CTextBlock> block =
      Read("{\\rtf1\\ansi{\\fonttbl{\\f0\\fswiss Liberation Serif;}}\\f0\\fs20 ab\\par}");
  ASSERT_TRUE(m_read);
  EXPECT_EQ(TextOf(*block), "ab\x12\x12");
  const textengine::CTextRun* run = RunWithFace(*block, "Liberation Serif");
  ASSERT_NE(run, nullptr);
  EXPECT_EQ(run->m_font->height, 3520);
}

// Input without the signature, empty input included, must be refused before the block is touched.
TEST_F(RtfReaderTest, NoRtfChangesNothing) {
  foundation::SharedRef<CTextBlock> block = Composed("kept");
  EXPECT_FALSE(ReadRtf({"{plain text}", Own(block), 0}));
  EXPECT_FALSE(ReadRtf({"", Own(block), 0}));
  EXPECT_EQ(TextOf(*block), "kept");
}

TEST_F(RtfReaderTest, CharacterFlags) {
  struct Case {
    const char* words;
    int16_t weight;
    bool italic, underline, strike;
  } cases[] = {
      {"\\B", 1000, false, false, false},         {"\\b\\b0", 400, false, false, false},
      {"\\i\\ul", 400, true, true, false},        {"\\uld\\ulw\\uldb", 400, false, false, false},
      {"\\ul\\ulnone", 400, false, false, false}, {"\\strike\\b\\plain", 400, false, false, false},
      {"\\STRIKE", 400, false, false, true},
  };
  for (const Case& c : cases) {
    foundation::SharedRef<CTextBlock> block =
        Read(std::string("{\\rtf1{\\fonttbl{\\f0 Liberation Mono;}}\\f0") + c.words + " x}");
    const textengine::CTextRun* run = RunWithFace(*block, "Liberation Mono");
    if (!run) run = RunWithFace(*block, "Arial");  // \plain keeps the selected face
    ASSERT_NE(run, nullptr) << c.words;
    EXPECT_EQ(run->m_font->weight, c.weight) << c.words;
    // The mask yields the flag's own bit, which need not be 1, so it is turned into a bool before
    // the comparison.
    EXPECT_EQ(bool(run->m_font->style & graphics::FONTSTYLE_ITALIC), c.italic) << c.words;
    EXPECT_EQ(bool(run->m_font->style & graphics::FONTSTYLE_UNDERLINE), c.underline) << c.words;
    EXPECT_EQ(bool(run->m_font->style & graphics::FONTSTYLE_STRIKEOUT), c.strike) << c.words;
  }
}

// The tab byte and \tab both type a tab. The control bytes \'08 and \x01 each become a dot, which
// gives the two dots. The picture, the starred group, the info group and the colour table type
// nothing, while the footnote's "n" stays in the text.
TEST_F(RtfReaderTest, TabsEscapesControlBytesAndDestinations) {
  foundation::SharedRef<CTextBlock> block = Read(
      "{\\rtf1 a\tb\\tab c\\'e9\\\\\\'08\x01{\\pict\\picw10 0a0b}{\\*\\gen x}"
      "{\\info{\\title T}}{\\footnote n}{\\colortbl;\\red9;}}");
  EXPECT_EQ(TextOf(*block), "a\tb\tc\xe9\\..n\x12");
}

// The tokenizer hands over 600 bytes in three pieces, so the reader types several times. No byte
// may be lost at a seam, and the size, 30 * 176, and the italic must hold for what every piece
// typed.
TEST_F(RtfReaderTest, LongTextArrivesInPiecesWithTheSameFormat) {
  const std::string many(600, 'x');
  foundation::SharedRef<CTextBlock> block =
      Read("{\\rtf1{\\fonttbl{\\f3\\froman Liberation Serif;}}\\f3\\fs30\\i " + many + "}");
  EXPECT_EQ(TextOf(*block), many + "\x12");
  int pieces = 0;
  for (const textengine::CTextRun* run : Runs(*block)) {
    if (!run || !run->m_font || std::string(run->m_font->faceName) != "Liberation Serif") continue;
    ++pieces;
    EXPECT_EQ(run->m_font->height, 30 * 176);
    EXPECT_TRUE(run->m_font->style & graphics::FONTSTYLE_ITALIC);
  }
  // The number of runs is left open; this only makes sure that the loop above checked at least
  // one.
  EXPECT_GE(pieces, 1);
}

// The same input is read twice, into a shape and into frame text. In the shape the first alignment
// word wins, so \qr\qc stays right; frame text keeps the alignment of a default paragraph record
// whatever the words say.
TEST_F(RtfReaderTest, ParagraphAlignmentInShapesOnly) {
  struct Case {
    const char* words;
    int16_t shape;
  } cases[] = {
      {"\\qr\\qc", textengine::ALIGN_RIGHT}, {"\\qc", textengine::ALIGN_CENTRE},
      {"\\qj", textengine::ALIGN_JUSTIFY},   {"\\ql", textengine::ALIGN_LEFT},
      {"", textengine::ALIGN_LEFT},
  };
  for (const Case& c : cases) {
    const std::string rtf =
        std::string("{\\rtf1{\\fonttbl{\\f0 Liberation Mono;}}\\f0") + c.words + " x}";
    foundation::SharedRef<CTextBlock> shape = Read(rtf, true);
    const textengine::CTextRun* run = RunWithFace(*shape, "Liberation Mono");
    ASSERT_NE(run, nullptr);
    EXPECT_EQ(run->m_paragraph->alignment, c.shape) << c.words;
    foundation::SharedRef<CTextBlock> frame = Read(rtf, false);
    const textengine::CTextRun* framed = RunWithFace(*frame, "Liberation Mono");
    ASSERT_NE(framed, nullptr);
    textengine::ParagraphRecord standard;
    EXPECT_EQ(framed->m_paragraph->alignment, standard.alignment) << c.words;
  }
}

// Spacing is in twips, 20 to a point: 240 is 12 points or 4224 units. Space before and after also
// includes the font's height, so at \fs24 the result is 4224 + 4224 = 8448, and without the word
// it stays 0. Leading drops its sign, so -240 and 240 both give 4224, while \sl1000 leaves it at
// 0. The largest number, 32767, must not overflow on the way to 576699 + 4224.
TEST_F(RtfReaderTest, SpacingAndLeading) {
  struct Case {
    const char* words;
    int32_t before, after, leading;
  } cases[] = {
      {"\\fs24\\sb240", 8448, 0, 0}, {"\\fs24\\sa240", 0, 8448, 0},
      {"\\sl-240", 0, 0, 4224},      {"\\sl240", 0, 0, 4224},
      {"\\sl1000", 0, 0, 0},         {"\\fs24\\sb32767", 32767 * 352 / 20 + 4224, 0, 0},
  };
  for (const Case& c : cases) {
    foundation::SharedRef<CTextBlock> block =
        Read(std::string("{\\rtf1{\\fonttbl{\\f0 Liberation Mono;}}\\f0") + c.words + " x}");
    const textengine::CTextRun* run = RunWithFace(*block, "Liberation Mono");
    ASSERT_NE(run, nullptr) << c.words;
    EXPECT_EQ(run->m_paragraph->spaceBefore, c.before) << c.words;
    EXPECT_EQ(run->m_paragraph->spaceAfter, c.after) << c.words;
    EXPECT_EQ(run->m_paragraph->leading, c.leading) << c.words;
  }
}

// Styles 3 and 4 name each other as base and style 5 names itself, so following the bases must
// stop at a style already met. The selected style is applied last: \s3 gives size 30, where the
// opposite order would give 50 from style 4. \s9 is not in the sheet and leaves the standard size
// of 24 half points.
TEST_F(RtfReaderTest, StylesApplyAncestorsFirstAndStopOnCycles) {
  const std::string sheet =
      "{\\stylesheet{\\s1\\fs40\\b Base;}{\\s2\\sbasedon1\\i Child;}"
      "{\\s3\\sbasedon4\\fs30 Loop a;}{\\s4\\sbasedon3\\fs50 Loop b;}{\\s5\\sbasedon5\\fs60 "
      "Self;}}";
  const std::string fonts = "{\\fonttbl{\\f0 Liberation Mono;}}";
  struct Case {
    const char* words;
    int32_t height;
    int16_t weight;
    bool italic;
  } cases[] = {
      // The child's own values (its group's size and weight among them) win.
      {"\\s2", 24 * 176, 400, true},
      {"\\s3", 30 * 176, 400, false},
      {"\\s5", 60 * 176, 400, false},
      {"\\s9", 24 * 176, 400, false},
  };
  for (const Case& c : cases) {
    foundation::SharedRef<CTextBlock> block =
        Read("{\\rtf1" + fonts + sheet + "\\f0" + c.words + " x}");
    const textengine::CTextRun* run = RunWithFace(*block, "Liberation Mono");
    ASSERT_NE(run, nullptr) << c.words;
    EXPECT_EQ(run->m_font->height, c.height) << c.words;
    EXPECT_EQ(run->m_font->weight, c.weight) << c.words;
    EXPECT_EQ(bool(run->m_font->style & graphics::FONTSTYLE_ITALIC), c.italic) << c.words;
  }
}

// 400 open groups go past the reader's nesting limit. The read stops there but still counts as
// done: "a" stays, and "b", which lies at the deepest level, is not typed.
TEST_F(RtfReaderTest, DeepNestingEndsTheRead) {
  foundation::SharedRef<CTextBlock> block =
      Read("{\\rtf1 a" + std::string(400, '{') + "b" + std::string(400, '}') + "}");
  EXPECT_TRUE(m_read);
  const std::string text = TextOf(*block);
  EXPECT_EQ(text.substr(0, 1), "a");
  EXPECT_EQ(text.find('b'), std::string::npos);
}

// What LibreOffice Writer puts on the clipboard and in its files: text in groups whose words
// end at line breaks, colours from a table that starts with the automatic colour, and
// characters beyond ASCII as Unicode words with their ANSI byte behind.
TEST_F(RtfReaderTest, RichTextFromWriterKeepsEveryCharacterAndItsColour) {
  const std::string rtf =
      testkit::ReadHostFile(std::string(INKSTRA_TEST_DATA) + "/text/writer.rtf");
  ASSERT_FALSE(rtf.empty());
  foundation::SharedRef<CTextBlock> block = Read(rtf);
  ASSERT_TRUE(m_read);
  EXPECT_EQ(TextOf(*block), "Hello bold and italic text.\x12Red line two.\x12Gr\xfcn.\x12\x12");
  // The runs as they are typed in: their text, weight, italic and colour.
  struct Run {
    std::string text;
    int16_t weight;
    bool italic;
    std::string colour;
    bool operator==(const Run&) const = default;
  };
  textengine::CStyledString styled;
  // The styled text gives only start offsets and fonts, so the colour has to be looked up in the
  // block's run list.
  ASSERT_GT(GetStyledText(block->Layout(), styled, block->Record()), 0);
  const std::string_view text = styled.View();
  std::vector<Run> runs;
  for (int32_t i = 0; i < styled.RunCount(); ++i) {
    const textengine::StyledRun& r = styled.Runs()[i];
    // A run ends where the next one starts, and the last one ends with the text.
    const size_t end = i + 1 < styled.RunCount() ? size_t(styled.Runs()[i + 1].start) : text.size();
    std::string colour = "none";
    // The font is matched by address, not by value: " text." and "Red line two." have the same
    // weight and slant, and only the address tells their runs, and so their colours, apart. A run
    // without a fill or a fore colour stays "none".
    for (const textengine::CTextRun* run : Runs(*block))
      if (run && run->m_font.get() == r.font && run->m_interiorFill &&
          run->m_interiorFill->GetForeColor()) {
        const graphics::RgbColor c = graphics::ColorToRGB(*run->m_interiorFill->GetForeColor());
        colour =
            std::to_string(c.red) + "," + std::to_string(c.green) + "," + std::to_string(c.blue);
      }
    runs.push_back({std::string(text.substr(size_t(r.start), end - size_t(r.start))),
                    r.font->weight, (r.font->style & graphics::FONTSTYLE_ITALIC) != 0, colour});
  }
  // A paragraph end belongs to the run before it. The last run has two, one from its own paragraph
  // and one from the end of the read.
  EXPECT_EQ(runs, (std::vector<Run>{{"Hello ", 400, false, "none"},
                                    {"bold", 1000, false, "none"},
                                    {" and ", 400, false, "none"},
                                    {"italic", 400, true, "none"},
                                    {" text.\x12", 400, false, "none"},
                                    {"Red line two.\x12", 400, false, "255,0,0"},
                                    {"Gr\xfcn.\x12\x12", 400, false, "none"}}));
}

// The paragraph end that closes the read separates the new text from the old, so "old" keeps its
// own paragraph.
TEST_F(RtfReaderTest, TextWithoutASelectionTakesTheReadAtItsStart) {
  foundation::SharedRef<CTextBlock> block = Composed("old");
  EXPECT_TRUE(ReadRtf({"{\\rtf1 new}", Own(block), 0}));
  EXPECT_EQ(TextOf(*block), "new\x12old");
}

// The signature is valid without a brace, so the read starts, but "before" stands in no group. The
// second closing brace has no partner, and "after" is dropped like "before".
TEST_F(RtfReaderTest, TextOutsideEveryGroupIsDropped) {
  foundation::SharedRef<CTextBlock> block = Read("\\rtf1 before{\\rtf1 in}}after");
  EXPECT_EQ(TextOf(*block), "in\x12");
}

}  // namespace
}  // namespace text::test
