// The Rich Text writer: the bytes of a text's Rich Text, run by run, its escapes and words,
// what the reader makes of it again, and the Rich Text and plain text exports of a page.
#include "text/rtfwriter.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

#include "document/page.h"
#include "document/textsymbol.h"
#include "foundation/format.h"
#include "foundation/upcalls.h"
#include "platform/module.h"
#include "text/rtfreader.h"
#include "text/tests/textfixture.h"
#include "textengine/paragraph.h"
#include "textengine/styledstring.h"
#include "textengine/textrun.h"
#include "textengine/textstyle.h"

namespace text::test {
namespace {

using textengine::CStyledString;

// Clearing the record first matters: strncpy gets one byte less than the field, so a long name is
// cut and the last byte stays the terminating zero.
graphics::FontRecord Face(const char* name, int32_t height, int16_t weight = 400,
                          uint16_t style = 0) {
  graphics::FontRecord f{};
  std::strncpy(f.faceName, name, sizeof f.faceName - 1);
  f.height = height;
  f.weight = weight;
  f.style = style;
  return f;
}

// Builds a styled text from the runs, each a start offset and a font, and returns what WriteRtf
// makes of it. The fonts are passed by pointer and must live through the call. Without a list the
// writer has no paragraph or style records to draw on.
std::string Rtf(const char* text, std::initializer_list<textengine::StyledRun> runs,
                const textengine::CTextRunList* list = nullptr) {
  CStyledString s;
  EXPECT_EQ(textengine::InitStyledString(s, text, -1), 0);
  for (const textengine::StyledRun& r : runs)
    EXPECT_EQ(textengine::AddStyledRun(s, r.start, r.font), 0);
  std::string out;
  EXPECT_EQ(WriteRtf(out, s, list), 1);
  return out;
}

constexpr char kHeader[] = "{\\rtf1\\ansi \\deff0\\deflang1024\n";

// 4233 units are just over 12 points, so the size is \fs24. 4400 is 12.5 points and still gives
// \fs24, not \fs25, because the half point is dropped. The two braces at the end close the run's
// group and the document.
TEST(RtfWriter, OneRunByteForByte) {
  const graphics::FontRecord arial = Face("Arial", 4233);
  EXPECT_EQ(Rtf("Hi", {{0, &arial}}),
            std::string(kHeader) +
                "{\\fonttbl\n{\\f0\\fnil Arial;}\n}\n\\pard \\ql {\\f0\\fs24 \\sl0 Hi}}");
  // Sizes are whole points.
  const graphics::FontRecord half = Face("Arial", 4400);
  EXPECT_NE(Rtf("x", {{0, &half}}).find("\\fs24 "), std::string::npos);
  // No runs: the header and the end.
  EXPECT_EQ(Rtf("", {}), std::string(kHeader) + "}");
}

TEST(RtfWriter, RunsFontTableFlagsAndParagraphEnds) {
  const graphics::FontRecord a = Face("Alpha", 3520, 700, graphics::FONTSTYLE_ITALIC);
  const graphics::FontRecord b =
      Face("Be{ta}\\", 3520, 400, graphics::FONTSTYLE_UNDERLINE | graphics::FONTSTYLE_STRIKEOUT);
  // The literal is split after \x12 because "cd" would otherwise be read as more hex digits of the
  // escape. The paragraph end at offset 2 belongs to the first run, whose group therefore ends
  // with \par. The font table lists the later font first, and special characters in a face name
  // are written as hex, like those in the text.
  const std::string rtf =
      Rtf("ab\x12"
          "cd",
          {{0, &a}, {3, &b}});
  EXPECT_EQ(rtf, std::string(kHeader) +
                     "{\\fonttbl\n{\\f1\\fnil Be\\'7bta\\'7d\\'5c;}\n{\\f0\\fnil Alpha;}\n}\n"
                     "\\pard \\ql {\\f0\\fs20 \\sl0 \\i \\b ab\\par }"
                     "\\pard \\ql {\\f1\\fs20 \\sl0 \\strike \\ul cd}}");
}

// Bytes beyond ASCII, \x7f, braces and the backslash become hex escapes. Tab and line break become
// words, with a blank to end them. \x10, \x17 and \x18 vanish, \x1a turns into a hyphen, and \x1c
// and \x1f into blanks.
TEST(RtfWriter, CharacterEscapes) {
  const graphics::FontRecord f = Face("F", 3520);
  struct Case {
    const char* text;
    const char* written;
  } cases[] = {
      {"\xe9", "\\'e9"},    {"\\", "\\'5c"},       {"{}", "\\'7b\\'7d"},
      {"a\tb", "a\\tab b"}, {"a\nb", "a\\line b"}, {"\x10x\x17\x18", "x"},
      {"\x1a", "-"},        {"\x1c\x1f", "  "},    {"\x7f", "\\'7f"},
  };
  for (const Case& c : cases) {
    const std::string rtf = Rtf(c.text, {{0, &f}});
    // Only the tail is compared, so the cases do not depend on the header or the font table.
    const std::string body = "\\sl0 " + std::string(c.written) + "}}";
    EXPECT_EQ(rtf.substr(rtf.size() - body.size()), body) << c.text;
  }
}

// Reverses the reader's arithmetic for a 12 point font of 4224 units. Space before of 4224 + 352
// loses the font's height, and the remaining 352 is one point, \sb20; 704 gives \sa40. Space equal
// to the height, or 0, writes no word. Leading of 4224 becomes \sl240 and 0 becomes \sl0, while a
// negative one writes nothing. Forced justification falls back to \ql.
TEST(RtfWriter, ParagraphWordsFromTheRun) {
  textengine::CTextRunList list;
  auto run = std::make_unique<textengine::CTextRun>();
  run->m_font = std::make_unique<graphics::FontRecord>(Face("Arial", 4224));
  run->m_paragraph = std::make_unique<textengine::ParagraphRecord>();
  run->m_style = std::make_unique<textengine::TextStyleRecord>();
  // The list takes ownership of the run, so the cases change it through the pointer that Add
  // returns.
  textengine::CTextRun* listed = list.Add(std::move(run));
  ASSERT_NE(listed, nullptr);
  struct Case {
    int16_t alignment;
    int32_t leading, before, after;
    uint8_t styleFlags;
    const char* words;
  } cases[] = {
      {textengine::ALIGN_CENTRE, 4224, 4224, 0, 0, "\\qc {\\f0\\fs24 \\sl240 x"},
      {textengine::ALIGN_RIGHT_2, 0, 4224 + 352, 4224 + 704, 0,
       "\\qr {\\f0\\fs24 \\sl0 \\sa40 \\sb20 x"},
      {textengine::ALIGN_JUSTIFY, -352, 0, 0, textengine::TEXTSTYLE_SMALL_CAPS,
       "\\qj {\\f0\\fs24 \\scaps x"},
      {textengine::ALIGN_FORCE_JUSTIFY, 0, 0, 0, 0, "\\ql {\\f0\\fs24 \\sl0 x"},
  };
  for (const Case& c : cases) {
    listed->m_paragraph->alignment = c.alignment;
    listed->m_paragraph->leading = c.leading;
    listed->m_paragraph->spaceBefore = c.before;
    listed->m_paragraph->spaceAfter = c.after;
    listed->m_style->flags = c.styleFlags;
    // The styled run points to the listed run's own font record, which ties the text to the list
    // entry holding the paragraph and style.
    const std::string rtf = Rtf("x", {{0, listed->m_font.get()}}, &list);
    EXPECT_NE(rtf.find(std::string("\\pard ") + c.words + "}}"), std::string::npos) << rtf;
  }
}

// Gives a test its own directory and catches message boxes, so that an export's files and its
// message can both be checked without a dialog.
class RtfExportTest : public TextBlockTest {
 protected:
  void SetUp() override {
    TextBlockTest::SetUp();
    // The process id and the test's name keep tests that run at the same time out of each other's
    // directories.
    m_dir = std::filesystem::temp_directory_path() /
            ("rtfexport_" + std::to_string(::getpid()) + "_" +
             ::testing::UnitTest::GetInstance()->current_test_info()->name());
    std::filesystem::create_directories(m_dir);
    // Starts from the calls in force and replaces the message box alone, so the others keep
    // working. The replacement captures nothing and therefore leaves its text in a static member.
    foundation::Upcalls calls = foundation::GetUpcalls();
    calls.messageBox = [](const char* text, int16_t, uint16_t, HWND) -> int16_t {
      s_message = text ? text : "";
      return 1;
    };
    m_calls = std::make_unique<foundation::CScopedUpcalls>(calls);
    foundation::SetMessageModule(platform_ThisModule());
    // The text is static and outlives a test, so it is cleared here for the next one.
    s_message.clear();
  }
  void TearDown() override {
    foundation::SetMessageModule(0);
    m_calls.reset();
    std::filesystem::remove_all(m_dir);
    TextBlockTest::TearDown();
  }
  // A page whose one layer holds text symbols of the texts.
  std::unique_ptr<document::CPage> PageOf(std::initializer_list<const char*> texts) {
    auto page = std::make_unique<document::CPage>();
    auto layer = std::make_unique<document::CLayer>();
    for (const char* t : texts) {
      auto symbol = foundation::SharedRef<document::CSymbol>(new document::CTextSymbol());
      foundation::SharedRef<CTextBlock> block = Composed(t);
      AttachTextBlock(Own(block), *static_cast<document::CTextSymbol*>(symbol.Mutable()));
      layer->Symbols().InsertRefBefore(nullptr, symbol);
    }
    EXPECT_TRUE(page->AppendLayer(std::move(layer)));
    return page;
  }
  // Binary mode keeps the CR LF pairs that the tests compare. A file that cannot be opened gives
  // an empty string.
  static std::string Contents(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
  }
  std::filesystem::path m_dir;
  std::unique_ptr<foundation::CScopedUpcalls> m_calls;
  static inline std::string s_message;
};

TEST_F(RtfExportTest, PlainTextEndsEachTextWithCrLf) {
  const std::filesystem::path file = m_dir / "out.txt";
  std::unique_ptr<document::CPage> page = PageOf({"one", "two"});
  ASSERT_EQ(ExportTextFile(file.c_str(), *page), 1);
  EXPECT_EQ(Contents(file), "one\r\ntwo\r\n");
  EXPECT_TRUE(s_message.empty());
}

// Both texts must share one header and one closing brace, or the reader would not return them as a
// single text. The \x12 after "two" is the one the read adds at its end, so the writer puts no
// \par behind the last text.
TEST_F(RtfExportTest, RichTextIsOneDocumentThatReadsBack) {
  const std::filesystem::path file = m_dir / "out.rtf";
  std::unique_ptr<document::CPage> page = PageOf({"one", "two"});
  ASSERT_EQ(ExportRtfFile(file.c_str(), *page), 1);
  const std::string rtf = Contents(file);
  EXPECT_EQ(rtf.substr(0, std::strlen(kHeader)), kHeader);
  EXPECT_EQ(rtf.substr(rtf.size() - 3), "}\r\n");
  foundation::SharedRef<CTextBlock> back = Composed("");
  ASSERT_TRUE(ReadRtf({rtf, Own(back), 0}));
  EXPECT_EQ(TextOf(*back), "one\x12two\x12");
}

// A plain text has no runs to take a font from, so the record's font is written. Its height of
// 2400 units is 6.8 points, cut to 6, hence \fs12.
TEST_F(RtfExportTest, APlainTextIsWrittenInItsRecordsFont) {
  foundation::SharedRef<CTextBlock> block = Plain("plain");
  std::string rtf;
  ASSERT_EQ(GetSymbolRtf(rtf, *Own(block)), 1);
  EXPECT_NE(rtf.find("{\\f0\\fnil Liberation Sans;}"), std::string::npos) << rtf;
  EXPECT_NE(rtf.find("\\fs12 \\sl0 plain}}"), std::string::npos) << rtf;
}

// Both exports return 0 for a page whose layer is empty, leave no file behind and report it in the
// same words.
TEST_F(RtfExportTest, NoTextLeavesNoFileAndSaysSo) {
  for (bool rtf : {false, true}) {
    const std::filesystem::path file = m_dir / (rtf ? "none.rtf" : "none.txt");
    std::unique_ptr<document::CPage> page = PageOf({});
    EXPECT_EQ(rtf ? ExportRtfFile(file.c_str(), *page) : ExportTextFile(file.c_str(), *page), 0);
    EXPECT_FALSE(std::filesystem::exists(file));
    EXPECT_EQ(s_message, "Nothing to export. There was no text among the available symbols.");
  }
}

// Another program's reader makes the same text of what we wrote (where one is installed).
TEST_F(RtfExportTest, AnOfficeSuiteReadsOurText) {
  if (std::system("command -v soffice > /dev/null 2>&1") != 0) GTEST_SKIP() << "no soffice";
  const auto convert = [&](const std::filesystem::path& file) {
    // The profile lies in the test's directory, so the run does not touch the user's own and is
    // removed with the rest.
    const std::string command = "soffice -env:UserInstallation=file://" +
                                (m_dir / "profile").string() +
                                " --headless --convert-to txt:Text --outdir " + m_dir.string() +
                                " " + file.string() + " > /dev/null 2>&1";
    std::string text;
    // The converted file has the input's name with a .txt ending. If the command fails, the text
    // stays empty, which the caller takes as no result.
    if (std::system(command.c_str()) == 0)
      text = Contents(file.parent_path() / (file.stem().string() + ".txt"));
    // The suite writes UTF-8, with a byte order mark.
    if (text.rfind("\xef\xbb\xbf", 0) == 0) text.erase(0, 3);
    return text;
  };
  // The two texts bring in a byte beyond ASCII, braces and a backslash, the characters that need
  // escapes.
  const std::filesystem::path file = m_dir / "suite.rtf";
  std::unique_ptr<document::CPage> page = PageOf({"caf\xe9 {one}", "two\\three"});
  ASSERT_EQ(ExportRtfFile(file.c_str(), *page), 1);
  const std::string text = convert(file);
  // An empty result can mean bad output or a missing import filter. The minimal document decides:
  // if that also converts to nothing, the test is skipped, otherwise the comparison below fails.
  if (text.empty()) {
    // An installation that reads no Rich Text at all says nothing about ours.
    std::ofstream(m_dir / "known.rtf") << "{\\rtf1 known}";
    if (convert(m_dir / "known.rtf").empty()) GTEST_SKIP() << "soffice reads no Rich Text";
  }
  // The byte \xe9 comes back as the two UTF-8 bytes \xc3\xa9, and the suite ends its lines with a
  // bare line feed.
  EXPECT_EQ(text, "caf\xc3\xa9 {one}\ntwo\\three\n");
}

}  // namespace
}  // namespace text::test
