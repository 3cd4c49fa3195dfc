/*
 * Checks fills, line fills, line ends and line styles: their stream bytes, equality, cloning and
 * derived sizes. A table of stream cases pairs a maker for each object with the reader of its
 * family, and one parameterised test writes each object, compares the bytes and reads them back.
 * Further tests give the readers malformed, random and older bodies; a reader must either return
 * an object or return null and leave the ByteReader failed. Tests that depend on the stock objects
 * run in the engine fixture.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"
#include "graphics/stockattributes.h"
#include "graphics/tests/enginesession.h"

namespace graphics {
namespace {

std::string Hex(const std::vector<uint8_t>& bytes) {
  std::string s;
  // Two digits, the space and the terminator fill the four bytes exactly.
  char buf[4];
  for (uint8_t b : bytes) {
    snprintf(buf, sizeof buf, "%02X ", b);
    s += buf;
  }
  // Drops the trailing space; pop_back on an empty string would be undefined.
  if (!s.empty()) s.pop_back();
  return s;
}

using StockFixture = test::EngineTest;

// One attribute object of any family, seen through the operations the stream needs.
struct StreamCase {
  const char* name;
  // Makes a fresh object, returns its bytes and passes its stated stream size out through the
  // parameter.
  std::function<std::vector<uint8_t>(uint32_t& size)> write;
  // Reads the bytes back with the family's reader and compares with the object written.
  std::function<bool(const std::vector<uint8_t>&)> readsBackEqual;
  const char* hex;  // null: only the round trip and the size are checked
  // Added to the stated size before it is compared with the bytes written; 0 means the two must
  // agree.
  int32_t sizeDelta;
};

// Both functions hold the maker, not an object, and build a new one on each call, so no state
// passes from writing to reading. It also keeps the lambdas copyable, which std::function needs
// and a captured unique_ptr would prevent.
template <typename Base, typename Reader>
StreamCase Case(const char* name, std::function<std::unique_ptr<Base>()> make, Reader reader,
                const char* hex, int32_t sizeDelta = 0) {
  StreamCase c;
  c.name = name;
  c.write = [make](uint32_t& size) {
    auto obj = make();
    foundation::ByteWriter w;
    obj->Write(w);
    size = obj->GetStreamSize();
    return w.Bytes();
  };
  c.readsBackEqual = [make, reader](const std::vector<uint8_t>& bytes) {
    auto original = make();
    foundation::ByteReader r(bytes);
    auto back = reader(r);
    // A reader that returned null stops the chain before it is dereferenced, and leftover bytes
    // count as a failure. Equality is asked both ways because Equals is not symmetric for some
    // attributes, as EqualityRules shows.
    return back && r.Ok() && r.Remaining() == 0 && original->Equals(*back) &&
           back->Equals(*original);
  };
  c.hex = hex;
  c.sizeDelta = sizeDelta;
  return c;
}

// Also called outside a running test, to count and name the cases, so it only stores makers; the
// attributes themselves are made when a test calls them. The order matters only in that the test
// parameter is an index into this list.
std::vector<StreamCase> StreamCases() {
  using IF = CInteriorFill;
  using LF = CLineFill;
  // Captured by value below, since the makers outlive this function.
  auto red = MakeRgbColor(255, 0, 0);
  std::vector<StreamCase> cases;
  // The words go out low byte first: the kind code 2, the fill rule 1, then seven bytes of colour
  // ending in FF 00 00, eleven in all.
  cases.push_back(Case<IF>(
      "SolidRed", [red] { return std::make_unique<CSolidFill>(red, 1); }, ReadInteriorFill,
      "02 00 01 00 00 00 00 00 FF 00 00"));
  // With no extra value the short form under code 1 is enough: the code and the rule.
  cases.push_back(Case<IF>(
      "InvisibleShort", [] { return std::make_unique<CInvisibleFill>(1); }, ReadInteriorFill,
      "01 00 01 00"));
  cases.push_back(Case<IF>(
      "InvisibleLong",
      [] {
        // A nonzero extra value switches to code 6, which appends it as a third word, 07 00.
        auto f = std::make_unique<CInvisibleFill>(2);
        f->SetExtra(7);
        return f;
      },
      ReadInteriorFill, "06 00 02 00 07 00"));
  cases.push_back(Case<IF>(
      "PatternOneEntry",
      [] {
        // The entry's values can be found in the hex: 450 is C2 01, 3175 is 67 0C and 793 is 19
        // 03.
        HatchEntry e{6, 450, 3175, 0, 793, 1};
        return std::make_unique<CPatternFill>(&e, 1, MakeRgbColor(0, 0, 0),
                                              MakeRgbColor(255, 255, 255));
      },
      ReadInteriorFill,
      "03 00 01 00 01 00 06 00 C2 01 67 0C 00 00 00 00 19 03 01 00 "
      "00 00 00 00 00 00 00 00 00 00 00 FF FF FF 01 00 64 00 64 00 60 01 00 00"));
  cases.push_back(Case<IF>(
      "PatternFixedToPage",
      [] {
        auto f = NewPatternFill(40);
        f->SetFlags(PATTERNFLAG_OPAQUE);
        return std::unique_ptr<IF>(std::move(f));
      },
      ReadInteriorFill, nullptr));
  // A pattern without entries must also survive the round trip.
  cases.push_back(Case<IF>(
      "PatternEmpty", [] { return std::make_unique<CPatternFill>(); }, ReadInteriorFill, nullptr));
  cases.push_back(Case<IF>(
      "ImageBitmapRef",
      [] {
        // The 150 appears as 96 00, and the image kind 1 is the last word of the body.
        auto f = std::make_unique<CImageFill>(false, 150, true);
        f->TakeImage(ImageRef{1, nullptr});
        return f;
      },
      ReadInteriorFill, "04 00 01 00 03 00 96 00 01 00"));
  cases.push_back(Case<IF>(
      "GradientWithStop",
      [] {
        // One RGB and one CMYK end colour, so that both colour models pass through the stream in a
        // single body.
        GradientSpec g;
        g.kind = 1;
        g.angle = 450;
        g.centreX = 50;
        g.centreY = 25;
        g.start = MakeRgbColor(255, 0, 0);
        g.end = MakeCmykColor(0, 0, 100, 0);
        // The array must hold as many stops as stopCount states below; it is allocated with new[]
        // to suit the array pointer that owns it.
        g.stops.reset(new GradientStop[1]);
        g.stops[0] = {MakeRgbColor(0, 255, 0), 40};
        g.stopCount = 1;
        return std::make_unique<CGradientFill>(g);
      },
      ReadInteriorFill, nullptr));
  // Unlike the solid fill, there is no rule word: the colour follows the code directly and the
  // dash style 3 comes last.
  cases.push_back(Case<LF>(
      "SolidLine", [red] { return std::make_unique<CSolidLineFill>(red, 3); }, ReadLineFill,
      "02 00 00 00 00 00 FF 00 00 03 00"));
  cases.push_back(Case<LF>(
      "InvisibleLineShort", [] { return std::make_unique<CInvisibleLineFill>(); }, ReadLineFill,
      "01 00"));
  cases.push_back(Case<LF>(
      "WideNoPaint",
      [] {
        auto w = std::make_unique<CWideLineFill>();
        // Each width takes four bytes, so 1000 appears twice as E8 03 00 00; the flags 0x49 are
        // the final single byte.
        w->widthX = w->widthY = 1000;
        w->flags = 0x49;
        return w;
      },
      ReadLineFill, "04 00 01 00 E8 03 00 00 E8 03 00 00 00 00 00 00 49"));
  cases.push_back(Case<LF>(
      "WideWithPaint",
      [red] {
        // Both widths, the angle and the dash style get different values, so that two fields
        // swapped in the reader would break equality.
        auto w = std::make_unique<CWideLineFill>();
        w->widthX = 500;
        w->widthY = 250;
        w->nibAngle = 300;
        w->dashStyle = 2;
        w->SetPaint(std::make_unique<CSolidFill>(red, 2));
        return w;
      },
      ReadLineFill, nullptr));
  cases.push_back(Case<CLineEnds>(
      "NoLineEnds", [] { return std::make_unique<CNoLineEnds>(); }, ReadLineEnds, "01 00"));
  // The stream size counts the kind word too (older files carry 2 less).
  cases.push_back(Case<CLineEnds>(
      "ShapeLineEnds", [] { return std::make_unique<CShapeLineEnds>(2, 12); }, ReadLineEnds,
      "02 00 02 00 64 00 64 00 00 00 00 00 00 00 00 00 01 00 "
      "0C 00 64 00 64 00 00 00 00 00 00 00 00 00 01 00 67 0C 04 00"));
  cases.push_back(Case<CLineStyle>(
      "PlainIndex0", [] { return std::make_unique<CPlainLineStyle>(0); }, ReadLineStyle, "01 00"));
  // Index 0 above needs only code 1, while any other index here takes code 4 and a second word.
  // Equals ignores the index, so the round trip cannot notice a lost one; the hex string checks
  // that it is written.
  cases.push_back(Case<CLineStyle>(
      "PlainIndex3", [] { return std::make_unique<CPlainLineStyle>(3); }, ReadLineStyle,
      "04 00 03 00"));
  cases.push_back(Case<CLineStyle>(
      "Custom",
      [red] {
        // Sets the anchor, the matrix and both nested attributes, so that the body includes its
        // optional parts.
        auto s = std::make_unique<CCustomLineStyle>();
        s->anchor = 0x11;
        s->matrix = {1, 0, 0, 1, 100, -50};
        s->SetFill(std::make_unique<CSolidFill>(red, 1));
        s->SetLineFill(std::make_unique<CSolidLineFill>(MakeRgbColor(0, 0, 255), 0));
        return s;
      },
      ReadLineStyle, nullptr));
  return cases;
}

class AttributeStreamTest : public StockFixture, public ::testing::WithParamInterface<int> {};

// For the eleven bytes of SolidRed this tries the full body and then the eleven prefixes of 0 to
// 10 bytes. A prefix may not read back as an equal object, whichever field the cut falls in.
TEST_P(AttributeStreamTest, BytesSizeRoundTripAndTruncation) {
  const StreamCase c = StreamCases()[GetParam()];
  uint32_t size = 0;
  const std::vector<uint8_t> bytes = c.write(size);
  if (c.hex) {
    EXPECT_EQ(Hex(bytes), c.hex);
  }
  // Compared as signed numbers, so that a negative difference could be stated as well.
  EXPECT_EQ(static_cast<int32_t>(bytes.size()), static_cast<int32_t>(size) + c.sizeDelta);
  EXPECT_TRUE(c.readsBackEqual(bytes));
  // Every shorter body fails cleanly.
  for (size_t n = 0; n < bytes.size(); ++n) {
    std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + n);
    EXPECT_FALSE(c.readsBackEqual(cut)) << n;
  }
}

// The upper bound of Range is exclusive, so the parameters run from 0 to the last index of the
// list.
INSTANTIATE_TEST_SUITE_P(Bodies, AttributeStreamTest,
                         ::testing::Range(0, static_cast<int>(StreamCases().size())),
                         [](const auto& info) { return StreamCases()[info.param].name; });

// Each body must give both a null result and a failed reader. The two are checked apart, because
// code that goes on reading the same stream relies on the reader's state, not on the pointer.
TEST(AttributeReaders, UnknownCodesAndHostileCountsFail) {
  struct Bad {
    std::vector<uint8_t> bytes;
    // Selects the reader, since the same code means different things in different families: 3 is a
    // pattern fill but no valid line style.
    int family;  // 0 interior fill, 1 line fill, 2 line ends, 3 line style
  };
  const Bad cases[] = {
      {{0x00, 0x00, 0x01, 0x00}, 0},  // symbol fill: an item, not a record
      {{0x07, 0x00, 0x01, 0x00}, 0},
      {{0xFF, 0xFF}, 0},
      // A pattern that announces 65535 entries in a short body.
      {{0x03, 0x00, 0x01, 0x00, 0xFF, 0xFF, 0, 0, 0, 0}, 0},
      // An image fill holding a DIB body.
      {{0x04, 0x00, 0x01, 0x00, 0, 0, 100, 0, 0x02, 0x00}, 0},
      {{0x00, 0x00}, 1},
      {{0x06, 0x00}, 1},
      {{0x00, 0x00}, 2},
      {{0x03, 0x00}, 2},
      {{0x03, 0x00}, 3},
      // A custom style whose matrix flag names elements that do not exist.
      {{0x02, 0x00, 0x02, 0x00, 0xC0}, 3},
  };
  for (const Bad& b : cases) {
    foundation::ByteReader r(b.bytes);
    bool made = false;
    if (b.family == 0) made = ReadInteriorFill(r) != nullptr;
    if (b.family == 1) made = ReadLineFill(r) != nullptr;
    if (b.family == 2) made = ReadLineEnds(r) != nullptr;
    if (b.family == 3) made = ReadLineStyle(r) != nullptr;
    EXPECT_FALSE(made) << Hex(b.bytes);
    EXPECT_FALSE(r.Ok()) << Hex(b.bytes);
  }
}

TEST(AttributeReaders, RandomBodiesNeverReadPastTheirEnd) {
  // Seeded noise after each valid code: a reader either builds an object from bytes it
  // really has, or fails; the sanitizers watch the rest.
  uint32_t seed = 12345;
  // A fixed seed gives the same bodies on each run, so a failure can be repeated. The unsigned
  // arithmetic wraps by definition, and the byte is taken from bits 16 to 23 because the low bits
  // of such a generator repeat after short periods.
  auto next = [&seed] {
    seed = seed * 1103515245u + 12345u;
    return static_cast<uint8_t>(seed >> 16);
  };
  for (int round = 0; round < 2000; ++round) {
    // Lengths run from 2 to 49 bytes, so there is always room for the code word set below.
    std::vector<uint8_t> bytes(2 + next() % 48);
    for (uint8_t& b : bytes) b = next();
    // Cycles through the codes 1 to 6, about 333 rounds each, with a zero high byte. A family that
    // does not know the code must simply fail.
    bytes[0] = static_cast<uint8_t>(1 + round % 6);
    bytes[1] = 0;
    for (int family = 0; family < 4; ++family) {
      // A new reader for each family, because a failed or advanced one would spoil the next
      // attempt on the same bytes.
      foundation::ByteReader r(bytes);
      std::unique_ptr<CAttribute> made;
      if (family == 0) made = ReadInteriorFill(r);
      if (family == 1) made = ReadLineFill(r);
      if (family == 2) made = ReadLineEnds(r);
      if (family == 3) made = ReadLineStyle(r);
      // An object from a failed reader is as wrong as a null result from a good one.
      EXPECT_EQ(made != nullptr, r.Ok());
      EXPECT_LE(r.Position(), bytes.size());
      if (!made) continue;
      // What was read writes back to exactly the size it states.
      foundation::ByteWriter out;
      EXPECT_EQ(made->Write(out), 1);
      // Only the size is compared, not the bytes: reading can change a value, such as a colour
      // flag that is cleared, so the output need not match the noise.
      EXPECT_EQ(out.Size(), made->GetStreamSize()) << family << " " << made->Kind();
    }
  }
}

// Builds the older body by hand, in the order the reader expects: code, complete fill with its own
// kind word, two widths, angle, dash style and flags. The result must be an ordinary wide line
// fill.
TEST(AttributeReaders, OlderWideFormAlwaysCarriesItsPaint) {
  foundation::ByteWriter w;
  w.WriteU16(kLineCodeOldWide);
  CSolidFill(MakeRgbColor(1, 2, 3), 1).Write(w);
  w.WriteI32(700);
  w.WriteI32(700);
  w.WriteI16(0);
  w.WriteI16(5);
  w.WriteU8(0x80);
  foundation::ByteReader r(w.Bytes());
  auto line = ReadLineFill(r);
  ASSERT_TRUE(line);
  // Must stop the test on failure, since the static_cast below is valid only for a wide line fill.
  ASSERT_EQ(line->Kind(), LINEFILL_WIDE);
  const auto& wide = static_cast<const CWideLineFill&>(*line);
  EXPECT_EQ(wide.widthX, 700);
  EXPECT_EQ(wide.dashStyle, 5);
  ASSERT_TRUE(wide.Paint());
  // The line has no colour of its own here; the 3 is the blue value of the nested paint.
  EXPECT_EQ(wide.GetForeColor()->value[2], 3);
  EXPECT_EQ(r.Remaining(), 0u);
}

// The fifth byte, 0x80, begins the colour's flags, after the kind and the rule. It must come back
// as 0 while the fill is still accepted.
TEST(AttributeReaders, ColourReadClearsThePaletteBit) {
  const std::vector<uint8_t> bytes = {0x02, 0x00, 0x01, 0x00, 0x80, 0x00, 0x00, 0x00, 1, 2, 3};
  foundation::ByteReader r(bytes);
  auto fill = ReadInteriorFill(r);
  ASSERT_TRUE(fill);
  EXPECT_EQ(fill->GetForeColor()->flags, 0);
}

// Needs the engine fixture because a pen without paint is compared through the stock solid fill.
// Several pairs are asked in both directions, since the answer depends on which object does the
// comparing.
TEST_F(StockFixture, EqualityRules) {
  const auto red = MakeRgbColor(255, 0, 0);
  EXPECT_TRUE(CSolidFill(red, 1).Equals(CSolidFill(red, 1)));
  EXPECT_FALSE(CSolidFill(red, 1).Equals(CSolidFill(red, 2)));
  EXPECT_FALSE(CSolidFill(red, 1).Equals(CInvisibleFill(1)));
  EXPECT_TRUE(CPatternFill().Equals(CPatternFill()));
  // Two different built-in patterns must differ; the two empty ones above are equal.
  EXPECT_FALSE(NewPatternFill(0)->Equals(*NewPatternFill(1)));
  EXPECT_TRUE(CSolidLineFill(red, 44).Equals(CSolidLineFill(red, 44)));
  EXPECT_FALSE(CSolidLineFill(red, 1).Equals(CSolidLineFill(red, 2)));
  // Wide pens: bit 7 is not compared; a pen without paint matches only one without.
  CWideLineFill a, b;
  a.widthX = b.widthX = 100;
  a.flags = 0x80;
  EXPECT_TRUE(a.Equals(b));
  // Now a has 0x80 and b has 0x40: the first is ignored, so the difference comes from 0x40 alone.
  b.flags = 0x40;
  EXPECT_FALSE(a.Equals(b));
  // Clears the flags again, so that the paint is the only difference left that counts.
  b.flags = 0;
  b.SetPaint(std::make_unique<CSolidFill>(MakeRgbColor(0, 0, 0), 1));
  EXPECT_FALSE(a.Equals(b));
  // A pen with a black paint accepts one without (the stock solid fill stands in).
  EXPECT_TRUE(b.Equals(a));
  // The index takes no part in the comparison, so 0 and 5 are equal.
  EXPECT_TRUE(CPlainLineStyle(0).Equals(CPlainLineStyle(5)));
  CShapeLineEnds e1(1, 2), e2(1, 2);
  // The base size is not compared either, but the rotation of one end is.
  e2.baseSize = 100;
  EXPECT_TRUE(e1.Equals(e2));
  e2.end.rotation = 1;
  EXPECT_FALSE(e1.Equals(e2));
  // A custom style without its own fill does not accept one with a fill.
  CCustomLineStyle s1, s2;
  s2.SetFill(std::make_unique<CSolidFill>(MakeRgbColor(0, 0, 0), 1));
  // With a black fill and an invisible line fill, s2 accepts s1, which has neither; the reverse
  // fails on the fill.
  s2.SetLineFill(std::make_unique<CInvisibleLineFill>());
  EXPECT_FALSE(s1.Equals(s2));
  EXPECT_TRUE(s2.Equals(s1));
}

// Equal content is not enough: the paint and the pattern entries must be at other addresses than
// in the source, so that changing or destroying one object leaves the other intact.
TEST_F(StockFixture, ClonesAreDeepAndEqual) {
  CWideLineFill wide;
  wide.widthX = 300;
  wide.SetPaint(std::make_unique<CSolidFill>(MakeRgbColor(9, 9, 9), 1));
  auto clone = wide.Clone();
  ASSERT_TRUE(clone);
  EXPECT_TRUE(clone->Equals(wide));
  const auto& cw = static_cast<const CWideLineFill&>(*clone);
  EXPECT_NE(cw.Paint(), wide.Paint());
  auto pattern = NewPatternFill(36);
  auto pclone = pattern->Clone();
  ASSERT_TRUE(pclone);
  EXPECT_TRUE(pclone->Equals(*pattern));
  EXPECT_NE(static_cast<const CPatternFill&>(*pclone).Entries(), pattern->Entries());
}

// The built-in patterns are numbered 0 to 40, and the numbers just outside give null. They are
// described by their line entries, so each reports kHatchLineFamily and no device hatch, even
// those with a single entry.
TEST(PatternFill, BuiltInTableAndDeviceHatch) {
  EXPECT_EQ(NewPatternFill(41), nullptr);
  EXPECT_EQ(NewPatternFill(-1), nullptr);
  // The number of line entries in each built-in pattern, indexed by its number.
  const uint16_t counts[41] = {1, 1, 1, 1, 2, 2, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2,
                               2, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 3, 3, 3, 3, 4, 4, 4, 4, 4};
  for (int n = 0; n <= 40; ++n) {
    auto f = NewPatternFill(n);
    ASSERT_TRUE(f) << n;
    EXPECT_EQ(f->Count(), counts[n]) << n;
    EXPECT_EQ(f->GetDeviceHatch(), kHatchLineFamily) << n;
  }
  auto p17 = NewPatternFill(17);
  // Index 1 is valid because pattern 17 has two entries, as the table above states.
  EXPECT_EQ(p17->Entries()[1].dash, 2);
  EXPECT_EQ(p17->Entries()[1].offset, 1587);

  CPatternFill fill(3);
  EXPECT_EQ(fill.GetDeviceHatch(), 3);
  // kHatchLineFamily cannot be set as a device hatch: the call returns 0 and the earlier hatch 3
  // stays.
  EXPECT_EQ(fill.SetDeviceHatch(kHatchLineFamily), 0);
  EXPECT_EQ(fill.GetDeviceHatch(), 3);
  EXPECT_EQ(fill.SetDeviceHatch(5), 1);
  EXPECT_EQ(fill.GetDeviceHatch(), 5);
  // Entries with different first values, 1 and 2, make no single device hatch, so setting them
  // replaces the 5 with kHatchLineFamily.
  const HatchEntry mixed[2] = {{1, 0, 0, 0, 0, 0}, {2, 0, 0, 0, 0, 0}};
  fill.SetEntries(mixed, 2);
  EXPECT_EQ(fill.GetDeviceHatch(), kHatchLineFamily);
  EXPECT_EQ(CPatternFill().GetDeviceHatch(), kHatchLineFamily);
}

// Valid dash styles run from 1 to 43, so 0 and 44 test both borders. The lengths scale with the
// resolution: the second one is 12 at 300 and would be 0.4 at 10, where it is raised to 1.
TEST(LineFill, DashPatterns) {
  const int32_t* lengths = nullptr;
  uint16_t count = 0;
  ASSERT_TRUE(GetDashPattern(1, lengths, count));
  EXPECT_EQ(count, 2);
  EXPECT_EQ(ScaledDashLength(lengths, 0, 300), 50);
  EXPECT_EQ(ScaledDashLength(lengths, 1, 300), 12);
  // A resolution of 0 still gives a usable length, 16 where 300 gives 50.
  EXPECT_EQ(ScaledDashLength(lengths, 0, 0), 16);
  // A low resolution never gives an empty dash.
  EXPECT_EQ(ScaledDashLength(lengths, 1, 10), 1);
  for (int32_t style : {0, 44, -1, 32767}) EXPECT_FALSE(GetDashPattern(style, lengths, count));
  ASSERT_TRUE(GetDashPattern(43, lengths, count));
  EXPECT_EQ(count, 16);
  // Index 15 is the last of the 16 lengths, so this also shows that the pointer and the count
  // belong together.
  EXPECT_EQ(lengths[15], 12);
  ASSERT_TRUE(GetDashPattern(42, lengths, count));
  EXPECT_EQ(count, 12);
  EXPECT_EQ(lengths[6], 12);
}

// The shape unit times 200 is the size of the box. A thin line gets the fixed base size of 3175,
// while a wide one gets its width times the size factor, 1000 * 4 = 4000. An invisible or null
// line gives 0, so its ends have no size.
TEST_F(StockFixture, LineEndBoxFollowsTheLine) {
  CShapeLineEnds ends(2, 2);
  const CSolidLineFill thin(MakeRgbColor(0, 0, 0), 0);
  EXPECT_DOUBLE_EQ(200 * ends.ShapeUnitFor(&thin), 3175);
  CWideLineFill wide;
  wide.widthX = wide.widthY = 1000;
  EXPECT_DOUBLE_EQ(200 * ends.ShapeUnitFor(&wide), 4000);
  EXPECT_DOUBLE_EQ(ends.ShapeUnitFor(StockInvisibleLine()), 0);
  EXPECT_DOUBLE_EQ(ends.ShapeUnitFor(nullptr), 0);
  // A size factor of 0 from a file sizes nothing and divides by nothing.
  ends.sizeFactor = 0;
  EXPECT_DOUBLE_EQ(ends.ShapeUnitFor(&thin), 0);
  EXPECT_DOUBLE_EQ(ends.ShapeUnitFor(&wide), 0);
}

// The two black fills differ in their fill rule, 1 against 2, so neither can replace the other.
// These checks need the fixture, because the set exists only while the engine is started.
TEST_F(StockFixture, StockObjects) {
  EXPECT_EQ(StockSolidFill()->Kind(), FILLKIND_SOLID);
  EXPECT_EQ(StockSolidFill()->FillRule(), 1);
  EXPECT_EQ(StockSolidFill2()->FillRule(), 2);
  EXPECT_EQ(StockGreyFill()->GetForeColor()->value[0], 0x80);
  EXPECT_EQ(StockInvisibleFill()->Kind(), FILLKIND_NONE);
  EXPECT_EQ(StockBlackLine()->Kind(), LINEFILL_SOLID);
  EXPECT_EQ(StockWhiteLine()->GetForeColor()->value[1], 255);
  EXPECT_EQ(StockInvisibleLine()->Kind(), LINEFILL_NONE);
  EXPECT_EQ(StockNoLineEnds()->Kind(), LINEENDS_NONE);
  EXPECT_EQ(StockPlainStyle()->Kind(), LINESTYLE_PLAIN);
}

// States the sizes as plain numbers, so a change made alike to Write and GetStreamSize is still
// caught. The solid fill's 11 is 2 for the kind, 2 for the rule and 7 for the colour.
TEST(AttributeStreams, StatedBodySizes) {
  EXPECT_EQ(CSolidFill(MakeRgbColor(255, 0, 0), 1).GetStreamSize(), 11u);
  EXPECT_EQ(CInvisibleFill(1).GetStreamSize(), 4u);
  EXPECT_EQ(CPlainLineStyle(0).GetStreamSize(), 2u);
}

}  // namespace
}  // namespace graphics
