// Text of the PostScript device: font selection once per change, show positions, outlines,
// rotation, underline and the text read back from the output by Ghostscript.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "graphics/engine.h"
#include "graphics/interiorfill.h"
#include "graphics/psfonts.h"
#include "graphics/stockattributes.h"
#include "printing/psdevice.h"
#include "printing/tests/psfixture.h"

namespace printing {
namespace {

using pstest::CountOf;
using pstest::PSDeviceTest;

// These tests build a font record, point a draw state at it and pass that state to TextOut inside
// a Page lambda, then search the PostScript that comes back. A solid fill gives shown strings
// ending in "to", while the gradient gives outlines ending in "tp". The searches cover the order
// of tokens as well as their number, since a font, underline or matrix has to be set before the
// string that uses it. The last test instead writes a document and lets Ghostscript extract its
// text.
graphics::FontRecord Font(const char* face, int32_t height = 200) {
  graphics::FontRecord f;
  f.height = height;
  f.weight = FW_NORMAL;
  std::strncpy(f.faceName, face, sizeof f.faceName - 1);
  return f;
}

class PSTextTest : public PSDeviceTest {
 protected:
  graphics::DrawState TextState(const graphics::FontRecord& font,
                                const graphics::CInteriorFill* fill = nullptr) {
    graphics::DrawState s = State(fill ? fill : &m_black, graphics::StockInvisibleLine());
    // The state holds only the address of the record, so the font must outlive every use of the
    // state.
    s.font = &font;
    return s;
  }
  // A member, not a local of TextState, because the returned state still refers to the fill.
  graphics::CSolidFill m_black{graphics::MakeRgbColor(0, 0, 0)};
};

TEST_F(PSTextTest, AFontIsSelectedOnceUntilItChanges) {
  graphics::FontRecord font = Font("Liberation Sans");
  graphics::FontRecord underlined = font;
  underlined.style = graphics::FONTSTYLE_UNDERLINE;
  graphics::FontRecord larger = Font("Liberation Sans", 300);
  const std::string page = Page([&](CPostScriptDevice& d) {
    d.TextOut("One", 3, {100, 100}, nullptr, nullptr, TextState(font));
    d.TextOut("Two", 3, {100, 400}, nullptr, nullptr, TextState(font));
    d.TextOut("Lined", 5, {100, 700}, nullptr, nullptr, TextState(underlined));
    d.TextOut("Big", 3, {100, 1000}, nullptr, nullptr, TextState(larger));
  });
  // Four runs need two selections, one at height 200 and one at 300. The underlined run shares
  // face and height with the first two, so it only switches the underline on.
  EXPECT_EQ(CountOf(page, " fnt "), 2u) << page;
  EXPECT_EQ(CountOf(page, " 1 1 ul "), 1u) << page;
  // The converted TrueType font is used under its own encoding.
  EXPECT_EQ(CountOf(page, " we "), 0u) << page;
  // The second string follows the first directly, which shows that no font selection was written
  // between them.
  EXPECT_NE(page.find("(One) 100 100 to (Two) 100 400 to "), std::string::npos) << page;
  EXPECT_LT(page.find(" ul "), page.find("(Lined)"));
}

TEST_F(PSTextTest, AFontWithoutItsOwnOutlinesIsReencodedUnlessDecorative) {
  // A face the font service does not list: the printer's font under the Windows encoding.
  graphics::FontRecord plain = Font("No Such Face");
  const std::string page = Page([&](CPostScriptDevice& d) {
    d.TextOut("a", 1, {0, 0}, nullptr, nullptr, TextState(plain));
  });
  const size_t we = page.find("WE we 0 ");
  ASSERT_NE(we, std::string::npos) << page;
  EXPECT_EQ(page.substr(0, 1), "/");
  // A decorative face, when the machine has one, is selected as it is.
  for (const char* face : {"D050000L", "Standard Symbols PS", "Dingbats", "Symbol"}) {
    TEXTMETRIC tm{};
    const graphics::FontRecord f = Font(face);
    // The high four bits of tmPitchAndFamily hold the family and the low ones the pitch flags,
    // hence the mask. Metrics may also come back for a substitute of a missing face, so success
    // alone does not prove that a decorative font was found.
    if (!graphics::GetRecordTextMetrics(graphics::Engine().memoryDC, f, tm) ||
        (tm.tmPitchAndFamily & 0xF0) != FF_DECORATIVE)
      continue;
    const std::string symbols = Page([&](CPostScriptDevice& d) {
      d.TextOut("a", 1, {0, 0}, nullptr, nullptr, TextState(f));
    });
    EXPECT_EQ(CountOf(symbols, " we "), 0u) << face << symbols;
    EXPECT_EQ(CountOf(symbols, " fnt "), 1u) << face << symbols;
    return;
  }
}

TEST_F(PSTextTest, HostileFaceNamesAndTextStayValidPostScript) {
  // Every byte a drawing may carry in a face name and a run (the document runs through
  // Ghostscript without an error).
  std::string face = "A(b)/c%d\\ e[";
  face += char(0xFF);
  face += char(0x01);
  std::string text;
  // The counter is an int because an 8-bit one would wrap before reaching 256 and never end the
  // loop. The run holds the 255 byte values from 1 to 255.
  for (int c = 1; c < 256; ++c) text += char(c);
  const graphics::FontRecord font = Font(face.c_str());
  const std::string page = Page([&](CPostScriptDevice& d) {
    d.TextOut(text.data(), uint16_t(text.size()), {0, 0}, nullptr, nullptr, TextState(font));
  });
  // The name token holds only characters of PostScript names.
  const size_t name = page.find('/');
  ASSERT_NE(name, std::string::npos);
  // The token runs from the character after the slash up to the next blank, without either of
  // them.
  const std::string token = page.substr(name + 1, page.find(' ', name) - name - 1);
  ASSERT_FALSE(token.empty());
  for (const char c : token) {
    // A byte such as 0xFF fails this test whether char is signed (it is negative) or unsigned (it
    // is above 126). The lower bound also keeps a zero away from strchr, which would match the
    // string's terminator.
    EXPECT_TRUE(c > 32 && c < 127 && !std::strchr("()<>[]{}%", c)) << token;
  }
}

TEST_F(PSTextTest, AdvancesPlaceEachCharacter) {
  const graphics::FontRecord font = Font("Liberation Sans");
  // Each advance moves the character after it: 100, then 100 + 10 = 110, then 110 + 12 = 122. The
  // last advance, 8, places nothing in this run.
  const int32_t advances[3] = {10, 12, 8};
  const std::string page = Page([&](CPostScriptDevice& d) {
    d.TextOut("abc", 3, {100, 50}, advances, nullptr, TextState(font));
  });
  EXPECT_NE(page.find("(a) 100 50 to (b) 110 50 to (c) 122 50 to "), std::string::npos) << page;
}

TEST_F(PSTextTest, NonSolidTextIsPaintedAsOutlines) {
  const graphics::FontRecord font = Font("Liberation Sans");
  graphics::GradientSpec spec;
  spec.start = graphics::MakeRgbColor(255, 0, 0);
  spec.end = graphics::MakeRgbColor(0, 0, 255);
  graphics::CGradientFill gradient(spec);
  graphics::CSolidFill background(graphics::MakeRgbColor(255, 255, 0));
  const std::string page = Page([&](CPostScriptDevice& d) {
    // The background is solid yellow, so its colour token must appear even though the three
    // characters themselves are painted as outlines, one "tp" each.
    d.TextOut("xyz", 3, {0, 0}, nullptr, &background, TextState(font, &gradient));
  });
  EXPECT_EQ(CountOf(page, " tp "), 3u) << page;
  EXPECT_EQ(CountOf(page, " to "), 0u) << page;
  EXPECT_NE(page.find("1.000 1.000 0.000 c "), std::string::npos) << page;
}

TEST_F(PSTextTest, EscapementRotatesTheRunAboutItsPosition) {
  graphics::FontRecord font = Font("Liberation Sans");
  font.angle = 900;
  const std::string page = Page([&](CPostScriptDevice& d) {
    d.TextOut("Up", 2, {500, 600}, nullptr, nullptr, TextState(font));
  });
  // The run's position becomes the translation of the matrix, and the string is then shown at 0 0.
  // Leaving the position in the show as well would apply it twice, in rotated coordinates.
  const size_t cc = page.find(" 500.000 600.000 ] cc ");
  ASSERT_NE(cc, std::string::npos) << page;
  const size_t show = page.find("(Up) 0 0 to ");
  EXPECT_GT(show, cc);
  // The page has to end by taking the matrix off, or whatever is drawn next would be rotated too.
  EXPECT_EQ(page.substr(page.size() - 5), "rctm ");
}

TEST_F(PSTextTest, DoubleByteRunsKeepTheirPairsAndAnEndingLeadByte) {
  graphics::FontRecord font = Font("Liberation Sans");
  font.charSet = SHIFTJIS_CHARSET;
  // There is one advance per byte: the pair 0x82 0xA0 takes 20 + 0, so the next character starts
  // at 20. That one is a lead byte with no partner, and it must be shown alone without reading
  // past the run. The expected \202 and \240 are the octal forms of 0x82 and 0xA0.
  const int32_t advances[3] = {20, 0, 7};
  const std::string page = Page([&](CPostScriptDevice& d) {
    d.TextOut("\x82\xA0\x82", 3, {0, 0}, advances, nullptr, TextState(font));
  });
  EXPECT_NE(page.find("(\\202\\240) 0 0 to (\\202) 20 0 to "), std::string::npos) << page;
}

TEST_F(PSTextTest, GhostscriptReadsTheShownTextBack) {
  PS_REQUIRE_TOOL("gs");
  const graphics::FontRecord font = Font("Liberation Sans", 400);
  const std::string hostile = "Caf\xE9 (1) \\ end";
  Document([&](CPostScriptDevice& d) {
    d.TextOut(hostile.data(), uint16_t(hostile.size()), {2000, 2000}, nullptr, nullptr,
              TextState(font));
  });
  const std::string out = testkit::HostPath("C:\\TEXT.TXT");
  const pstest::GsRun run =
      pstest::RunGs(testkit::HostPath("C:\\PAGE.EPS"), {"-sOutputFile=" + out}, "txtwrite");
  ASSERT_EQ(run.status, 0) << run.output;
  const std::string text = pstest::ReadHost(out);
  // The parentheses and the backslash are what the string literal has to escape, so finding them
  // proves the escaping round trip. The first part stops before 0xE9, since the extracted text
  // need not hold that character as the same byte.
  for (const char* part : {"Caf", "(1)", "\\", "end"})
    EXPECT_NE(text.find(part), std::string::npos) << part << text;
}

}  // namespace
}  // namespace printing
