// The PostScript writer: line packing, comment and raw lines, string literals, hexadecimal
// and binary data, the buffer's flush and the sticky write error.
#include "graphics/pswriter.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "graphics/tests/enginesession.h"
#include "platform/testkit/testkit.h"
#include "win/windows.h"

namespace graphics {
namespace {

// Reads in binary mode, so that CR LF pairs and control bytes reach the comparison exactly as the
// writer put them out.
std::string ReadHost(const std::string& host) {
  std::ifstream in(host, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

// What the writer puts into a file while `body` runs.
std::string Written(const std::function<void(PSWriter&)>& body) {
  // _lcreat empties a file that already exists, so repeated calls within one test each start from
  // nothing.
  const HFILE f = _lcreat("C:\\WRITER.PS", 0);
  EXPECT_NE(f, HFILE_ERROR);
  auto writer = std::make_unique<PSWriter>();
  InitPSWriterForFile(*writer, f);
  body(*writer);
  // Bytes still in the buffer reach the file only here. The failed flag is checked after this,
  // because a write error shows up at the flush and not while text is being appended.
  Flush(*writer);
  EXPECT_FALSE(writer->failed);
  _lclose(f);
  return ReadHost(testkit::HostPath("C:\\WRITER.PS"));
}

// Splits at CR LF only. Text after the last pair becomes a line of its own, while a final CR LF
// adds no empty line: "a\r\nb" gives a and b, "a\r\n" gives just a.
std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  size_t at = 0;
  for (size_t end; (end = text.find("\r\n", at)) != std::string::npos; at = end + 2)
    lines.push_back(text.substr(at, end - at));
  if (at < text.size()) lines.push_back(text.substr(at));
  return lines;
}

class PSWriterTest : public ::testing::Test {
 protected:
  void SetUp() override { testkit::FreshHome(); }
};

TEST_F(PSWriterTest, PackedLinesStayWithinEightyColumns) {
  const std::string out = Written([](PSWriter& w) {
    // Each piece has 12 characters, so 200 of them make 2400 and need at least 30 lines of 80. Six
    // pieces fill 72 columns and a seventh would reach 84, which is why a full line has at least
    // 70.
    for (int i = 0; i < 200; ++i) EmitFormat(w, true, "%d %d m ", 1000 + i, 2000 + i);
  });
  const std::vector<std::string> lines = Lines(out);
  ASSERT_GT(lines.size(), 20u);
  for (const std::string& line : lines) {
    EXPECT_LE(line.size(), 80u) << line;
    // Lines() splits at CR LF, so a lone LF would stay inside a line and is caught here.
    EXPECT_EQ(line.find('\n'), std::string::npos);
  }
  // Filled up: every line but the last is broken only at the last blank that fits.
  EXPECT_GE(lines[0].size(), 70u);
  EXPECT_EQ(lines[0].substr(0, 12), "1000 2000 m ");
}

TEST_F(PSWriterTest, LayoutRules) {
  struct Case {
    const char* name;
    std::function<void(PSWriter&)> body;
    const char* expected;
  } cases[] = {
      {"comment after packed text starts and ends its line",
       [](PSWriter& w) {
         // The break before the comment comes although "gs " fills only three columns; the one
         // after it lets "gr " begin a fresh line.
         EmitString(w, "gs ", true, false);
         EmitString(w, "%%PageTrailer", true, false);
         EmitString(w, "gr ", true, false);
       },
       "gs \r\n%%PageTrailer\r\ngr "},
      {"raw data after packed text starts a line and leaves the column at 0",
       [](PSWriter& w) {
         EmitString(w, "i", true, false);
         // The CR LF after AB belongs to the raw data. The writer adds only the break in front,
         // because "i" had left the line unfinished.
         EmitToken(w, "AB\r\n", 4, false, true);
         EmitString(w, "f ", true, false);
       },
       "i\r\nAB\r\nf "},
      {"the end of a resource starts its own line after raw data",
       [](PSWriter& w) {
         // This data has no line end of its own, so the break before %%EndResource has to come
         // from the writer.
         EmitToken(w, "data", 4, false, true);
         EndResource(w);
       },
       "data\r\n%%EndResource\r\n"},
      {"a literal with blanks moves whole to the next line",
       [](PSWriter& w) {
         // The x's and their blank take 71 columns and the literal 17 more. Breaking at the last
         // blank that fits would cut the literal after "(a b c d ", so it moves as a unit.
         EmitString(w, std::string(70, 'x').append(" ").c_str(), true, false);
         EmitString(w, "(a b c d e f g h) 10 20 to ", true, false);
       },
       "xxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxxx \r\n"
       "(a b c d e f g h) 10 20 to "},
      {"a token longer than a line stands alone",
       [](PSWriter& w) {
         EmitString(w, "n ", true, false);
         EmitString(w, std::string(90, 'y').append(" p ").c_str(), true, false);
       },
       "n \r\nyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyyy"
       "yyyyyyy \r\np "},
      {"40 bytes make one hexadecimal line of 80 digits",
       [](PSWriter& w) {
         // The 41st byte forces a second line and shows that a short last line is also ended. The
         // leading 0x0F checks that a small byte keeps its zero digit.
         std::vector<uint8_t> bytes(41, 0xA5);
         bytes[0] = 0x0F;
         EmitHexData(w, bytes.data(), uint32_t(bytes.size()));
       },
       "0FA5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5A5"
       "\r\nA5\r\n"},
      {"data brackets",
       [](PSWriter& w) {
         // The count is printed as given; the few bytes emitted between the brackets are not
         // measured against it.
         BeginData(w, 156);
         EmitString(w, "ic", true, false);
         EmitToken(w, "xyz", 3, false, true);
         EndData(w);
       },
       "%%BeginData: 156 Binary Bytes\r\nic\r\nxyz\r\n%%EndData\r\n"},
      {"long arrays do not end an operator",
       [](PSWriter& w) {
         const int32_t v[] = {30, 20, -5};
         EmitString(w, "[ ", false, false);
         EmitLongArray(w, v, 3);
         EmitFormat(w, true, "] %ld sd ", 0L);
       },
       "[ 30 20 -5 ] 0 sd "},
  };
  for (const Case& c : cases) EXPECT_EQ(Written(c.body), c.expected) << c.name;
}

TEST_F(PSWriterTest, UnpackedOutputEndsEachOperatorsLine) {
  auto body = [](PSWriter& w) {
    EmitFormat(w, true, "%ld %ld m ", 1L, 2L);
    EmitFormat(w, true, "%ld %ld l ", 3L, 4L);
  };
  EXPECT_EQ(Written(body), "1 2 m 3 4 l ");
  // Scoped: the writers of later tests read the same onx.ini.
  test::CScopedEngineSetting unpacked("PSUnpacked", "1");
  // Written makes a new writer for each call, so this one is set up with the setting in force. The
  // blank after each operator stays in front of the CR LF.
  EXPECT_EQ(Written(body), "1 2 m \r\n3 4 l \r\n");
}

TEST_F(PSWriterTest, BinaryBytesAvoidTheChannelsControlCharacters) {
  // A byte that changes moves by exactly one, either way: 0x0D goes up to 0x0E, 0x1A down to 0x19.
  // The pairs for 0x8A and 0x83 show that values with the top bit set are changed too.
  const std::pair<uint8_t, uint8_t> cases[] = {
      {0x0D, 0x0E}, {0x8A, 0x8B}, {0x1A, 0x19}, {0x00, 0x00}, {0xFF, 0xFF},
      {0x03, 0x02}, {0x09, 0x08}, {0x04, 0x05}, {0x0A, 0x0B}, {0x14, 0x15},
      {0x1B, 0x1C}, {0x83, 0x82}, {0x41, 0x41}};
  for (const auto& [in, out] : cases) EXPECT_EQ(PSBinaryByte(in), out) << int(in);
  // 3000 bytes exceed the 2048 byte buffer, so the run crosses a flush. The output has one byte
  // for each input byte and no line breaks.
  std::vector<uint8_t> bytes(3000, 0x0D);
  const std::string written =
      Written([&](PSWriter& w) { EmitBinaryData(w, bytes.data(), uint32_t(bytes.size())); });
  EXPECT_EQ(written, std::string(3000, '\x0E'));
}

TEST_F(PSWriterTest, TheBufferFlushesAtTwoThousandFortyEightBytes) {
  const HFILE f = _lcreat("C:\\FLUSH.PS", 0);
  ASSERT_NE(f, HFILE_ERROR);
  auto w = std::make_unique<PSWriter>();
  InitPSWriterForFile(*w, f);
  const std::string bytes(2047, 'z');
  AppendToBuffer(*w, bytes.data(), uint32_t(bytes.size()));
  EXPECT_EQ(w->count, 2047);
  // Seeking to the end returns the file's length: with 2047 bytes waiting, one short of the limit,
  // nothing has been written.
  EXPECT_EQ(_llseek(f, 0, 2), 0);
  AppendToBuffer(*w, "z", 1);
  EXPECT_EQ(w->count, 0);
  EXPECT_EQ(_llseek(f, 0, 2), 2048);
  // A write that fails is remembered.
  _lclose(f);
  // Appending one byte only fills the buffer, so the closed handle goes unnoticed until Flush
  // tries to write.
  AppendToBuffer(*w, "q", 1);
  EXPECT_FALSE(w->failed);
  Flush(*w);
  EXPECT_TRUE(w->failed);
  EmitString(*w, "more ", true, false);
  Flush(*w);
  EXPECT_TRUE(w->failed);
}

TEST_F(PSWriterTest, StringLiterals) {
  // Bytes outside lowest to highest become the fallback: a line feed, 10, is below 32 and turns
  // into '?'. Bytes inside the range that are not printable ASCII become three octal digits: 0xC8
  // is 200, or 3 * 64 + 1 * 8 + 0, hence \310.
  struct Case {
    std::string text;
    uint8_t lowest, highest, fallback;
    const char* expected;
  } cases[] = {
      {"a\\b", 0, 255, '?', "(a\\\\b) "},
      {"\xC8", 0, 255, '?', "(\\310) "},
      {"\n", 32, 126, 63, "(?) "},
      {"(x)", 0, 255, '?', "(\\(x\\)) "},
      {"\x7F\x1F", 0, 255, '?', "(\\177\\037) "},
      {"", 0, 255, '?', "() "},
  };
  for (const Case& c : cases) {
    char out[64];
    const uint32_t n = FormatPSString(out, sizeof out, c.text.data(), uint32_t(c.text.size()),
                                      c.lowest, c.highest, c.fallback);
    EXPECT_STREQ(out, c.expected) << c.text;
    // The returned length includes the blank after the closing parenthesis but not the terminating
    // zero.
    EXPECT_EQ(n, std::strlen(c.expected));
  }
  char small[8];
  // "(abcdef) " needs nine characters and a terminator. With room for eight the result is 0 and an
  // empty string, not a literal cut short.
  EXPECT_EQ(FormatPSString(small, sizeof small, "abcdef", 6, 0, 255, '?'), 0u);
  EXPECT_STREQ(small, "");
  char comment[16];
  // CR and LF each become a blank, since a line end would finish the PostScript comment.
  // Parentheses are escaped as in a literal, but the backslash is not doubled.
  FormatPSCommentText(comment, sizeof comment, "a(b)\r\n\\c");
  EXPECT_STREQ(comment, "a\\(b\\)  \\c");
}

}  // namespace
}  // namespace graphics
