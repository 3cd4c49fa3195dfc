// The exports that recolour and place what a client found: the page's fill, a symbol's fill
// and line colour and its placement, as a client drives them through the loaded library, and
// the locks a symbol may set on its fill and line.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "document/groupsymbol.h"
#include "document/rectshape.h"
#include "graphics/attrmakers.h"
#include "renderlib/handletable.h"
#include "renderlib/tests/trellic_fixture.h"

namespace trellictest {
namespace {

// Drives the fill, line and placement exports mostly through entries looked up in the loaded
// library, and checks each setter by reading its result back with the matching getter. LoadThree
// builds a drawing in memory, writes it to a file and loads that file through the library, and
// Symbols then collects the symbol handles the other calls need. The placement test must draw the
// page before it measures or moves anything. The lock test takes another way: it puts a drawing
// straight into the handle table and calls the exports directly, with a symbol class of its own.
std::vector<HSYMBOL> Symbols(PFN_ENUMSYMBOLS enumerate, HDRAWING h) {
  std::vector<HSYMBOL> out;
  enumerate(
      h,
      [](HSYMBOL s, LPARAM data) -> int16_t {
        // The lambda captures nothing, so that it converts to a plain function pointer; the vector
        // reaches it through the LPARAM instead.
        reinterpret_cast<std::vector<HSYMBOL>*>(data)->push_back(s);
        // Zero lets the enumeration go on to the next symbol; SymbolFillsAndLines relies on this
        // when it expects three.
        return 0;
      },
      reinterpret_cast<LPARAM>(&out), 0);
  return out;
}

class AttributeExportsTest : public TrellicTest {
 protected:
  HDRAWING LoadThree(const char* path = "C:\\FILLS.IK4");
  SymbolTransform TransformOf(HDRAWING h, HSYMBOL s) {
    SymbolTransform t{};
    EXPECT_EQ(TR(GETTRANSFORM)(h, s, &t), 1);
    return t;
  }
};

// A page of a filled rectangle, one with a 45-degree gradient and one with a line.
HDRAWING AttributeExportsTest::LoadThree(const char* path) {
  document::CDrawing drawing;
  drawing.SetFileName(path);
  drawing.Props().SetProperty(document::PROP_FORMAT_VERSION, stream::FORMAT_VERSION_41);
  const PageSpec spec{{LayerSpec{
      {RectSpec{10, 10, 40, 40, true}, RectSpec{50, 10, 80, 40, true}, RectSpec{10, 50, 40, 80}}}}};
  auto list = MakePageList(document::PAGELIST_PAGES, {spec});
  auto& symbols = list->PageAt(0)->LayerAt(0)->Symbols();
  // The list gives out its symbols as const; the cast lets the attribute be changed in place
  // before the file is written.
  auto* gradientHolder = const_cast<document::CSymbol*>(symbols.GetAt(symbols.FindIndex(1)));
  std::unique_ptr<graphics::CGradientFill> gradient = graphics::NewGradientFill();
  // The angle is in tenths of a degree, so 450 is the 45 degrees named above.
  graphics::SetGradientValue(*gradient, 450);
  graphics::SetGradientPercent1(*gradient, 25);
  graphics::SetGradientPercent2(*gradient, 50);
  graphics::SetGradientStartColor(*gradient, graphics::MakeRgbColor(255, 0, 0));
  graphics::SetGradientEndColor(*gradient, graphics::MakeRgbColor(0, 0, 255));
  gradientHolder->SetAttr3(gradient.get(), uint32_t{document::ATTRMASK_INTERIORFILL} << 16);
  auto* lined = const_cast<document::CSymbol*>(symbols.GetAt(symbols.FindIndex(2)));
  const graphics::CSolidLineFill line(graphics::MakeRgbColor(0, 128, 0));
  lined->SetAttr1(&line, uint32_t{document::ATTRMASK_LINEFILL} << 16);
  // The list is handed over last, because the symbols edited above are reached through it and the
  // pointer is empty after the move.
  EXPECT_TRUE(drawing.AppendPart(std::move(list)));
  EXPECT_TRUE(nativefile::WriteDrawingFile(drawing, 0, nullptr, 0x30000000));
  // The handle comes from the file just written, so the tests see fills and lines that have been
  // through a save and a load, not the objects built above.
  const HDRAWING h = TR(LOADDRAWING)(path);
  EXPECT_NE(h, 0u);
  return h;
}

TEST_F(AttributeExportsTest, ThePagesFillByType) {
  const HDRAWING h = Load({PageSpec{{LayerSpec{}}}});
  // A page left without a fill of its own is on paper: it answers solid white.
  const struct {
    int16_t type;
    int16_t reported;
    // Compared only where type 2 is reported, so the 0 in the type 6 row is never checked. Type 5,
    // set with red and blue, reads back as type 2 in red: only the first colour remains.
    COLORREF colour;
  } cases[] = {{5, 2, RGB(255, 0, 0)},
               {2, 2, RGB(255, 0, 0)},
               {6, 6, 0},
               {3, 2, RGB(255, 255, 255)},
               {-1, 2, RGB(255, 255, 255)}};
  for (const auto& c : cases) {
    EXPECT_EQ(TR(SETPAGECOLOR)(h, c.type, RGB(255, 0, 0), RGB(0, 0, 255)), 1) << c.type;
    // Starting values that no row expects, so a getter that answered 1 without filling in the
    // type, or a colour that is compared, would fail.
    int16_t type = -7;
    COLORREF one = 1, two = 1;
    EXPECT_EQ(TR(GETPAGECOLOR)(h, &type, &one, &two), 1) << c.type;
    EXPECT_EQ(type, c.reported) << c.type;
    if (c.reported == 2) {
      EXPECT_EQ(one, c.colour) << c.type;
    }
  }
  EXPECT_EQ(TR(SETPAGECOLOR)(0, 2, 0, 0), 0);
  EXPECT_EQ(TR(GETPAGECOLOR)(0, nullptr, nullptr, nullptr), 0);
}

TEST_F(AttributeExportsTest, SymbolFillsAndLines) {
  const HDRAWING h = LoadThree();
  const std::vector<HSYMBOL> s = Symbols(TR(ENUMSYMBOLS), h);
  // The checks below index s, so a short list has to end the test here. The order is that of the
  // page: solid, gradient, line.
  ASSERT_EQ(s.size(), 3u);
  int16_t type = 0;
  COLORREF colour = 0;
  // The solid one.
  ASSERT_EQ(TR(GETSYMBOLFILLTYPE)(h, s[0], &type), 1);
  EXPECT_EQ(type, 2);
  ASSERT_EQ(TR(GETSOLIDSYMBOLFILL)(h, s[0], &colour), 1);
  EXPECT_EQ(colour, RGB(30, 120, 200));
  EXPECT_EQ(TR(SETSOLIDSYMBOLFILL)(h, s[0], RGB(1, 2, 3)), 1);
  ASSERT_EQ(TR(GETSOLIDSYMBOLFILL)(h, s[0], &colour), 1);
  EXPECT_EQ(colour, RGB(1, 2, 3));
  // The gradient, read into a record whose unused words stay the caller's.
  GradientFillSpec spec;
  std::memset(&spec, 0xAB, sizeof spec);
  EXPECT_EQ(sizeof spec, 18u);
  EXPECT_EQ(TR(GETSOLIDSYMBOLFILL)(h, s[1], &colour), 0);
  ASSERT_EQ(TR(GETGRADIENTSYMBOLFILL)(h, s[1], &spec), 1);
  const auto* bytes = reinterpret_cast<const uint8_t*>(&spec);
  // The angle is read by its byte offset, which pins the record's layout as well as the value. 450
  // is 0x01C2, so byte 10 holds 0xC2 and byte 11 holds 0x01: 194 + 256.
  EXPECT_EQ(bytes[10] | bytes[11] << 8, 450);
  EXPECT_EQ(spec.start, RGB(255, 0, 0));
  EXPECT_EQ(spec.end, RGB(0, 0, 255));
  EXPECT_EQ(spec.position1, 25);
  EXPECT_EQ(spec.position2, 50);
  EXPECT_EQ(spec.unused1, 0xABAB);
  EXPECT_EQ(spec.unused2, 0xABAB);
  spec.start = RGB(0, 255, 0);
  EXPECT_EQ(TR(SETGRADIENTSYMBOLFILL)(h, s[1], &spec), 1);
  ASSERT_EQ(TR(GETSYMBOLFILLTYPE)(h, s[1], &type), 1);
  // Setting a gradient leaves a solid fill in its start colour: the type reads 2, the gradient
  // getter refuses, and the solid getter answers the green put in spec.start.
  EXPECT_EQ(type, 2);
  EXPECT_EQ(TR(GETGRADIENTSYMBOLFILL)(h, s[1], &spec), 0);
  ASSERT_EQ(TR(GETSOLIDSYMBOLFILL)(h, s[1], &colour), 1);
  EXPECT_EQ(colour, RGB(0, 255, 0));
  EXPECT_EQ(TR(SETINVISIBLESYMBOLFILL)(h, s[1]), 1);
  ASSERT_EQ(TR(GETSYMBOLFILLTYPE)(h, s[1], &type), 1);
  EXPECT_EQ(type, 6);
  // The line: recoloured in its own kind; a symbol without a line has none to recolour.
  ASSERT_EQ(TR(GETSYMBOLLINECOLOR)(h, s[2], &colour), 1);
  EXPECT_EQ(colour, RGB(0, 128, 0));
  EXPECT_EQ(TR(SETSYMBOLLINECOLOR)(h, s[2], RGB(9, 8, 7)), 1);
  ASSERT_EQ(TR(GETSYMBOLLINECOLOR)(h, s[2], &colour), 1);
  EXPECT_EQ(colour, RGB(9, 8, 7));
  EXPECT_EQ(TR(SETSYMBOLLINECOLOR)(h, s[0], RGB(9, 8, 7)), 0);
  // Values of no symbol, and a symbol of another drawing, find nothing.
  const HDRAWING other = LoadThree("C:\\OTHER.IK4");
  for (const auto& [drawing, symbol] :
       {std::pair{h, HSYMBOL(0)}, {h, HSYMBOL(12345)}, {other, s[0]}}) {
    EXPECT_EQ(TR(GETSYMBOLFILLTYPE)(drawing, symbol, &type), 0);
    EXPECT_EQ(TR(SETSOLIDSYMBOLFILL)(drawing, symbol, 0), 0);
    EXPECT_EQ(TR(SETINVISIBLESYMBOLFILL)(drawing, symbol), 0);
    SymbolTransform t{};
    EXPECT_EQ(TR(GETTRANSFORM)(drawing, symbol, &t), 0);
  }
}

TEST_F(AttributeExportsTest, TurnsAreTakenModuloAWholeTurnAndTheMatrixGoesBackWhereItWas) {
  const HDRAWING h = LoadThree();
  const std::vector<HSYMBOL> s = Symbols(TR(ENUMSYMBOLS), h);
  POINT centre{0, 0};
  ASSERT_EQ(TR(ROTATESYMBOL)(h, s[0], 2700, &centre), 1);
  const SymbolTransform a = TransformOf(h, s[0]);
  // Angles are in tenths of a degree: -900 + 3600 = 2700, so this quarter turn back must give the
  // same matrix as the 2700 above.
  ASSERT_EQ(TR(ROTATESYMBOL)(h, s[1], -900, &centre), 1);
  const SymbolTransform b = TransformOf(h, s[1]);
  EXPECT_NEAR(a.m11, b.m11, 1e-12);
  EXPECT_NEAR(a.m12, b.m12, 1e-12);
  EXPECT_NEAR(std::fabs(a.m12), 1, 1e-12);
  ASSERT_EQ(TR(ROTATESYMBOL)(h, s[2], 3600, &centre), 1);
  const SymbolTransform c = TransformOf(h, s[2]);
  // Compared exactly, not within a tolerance: a whole turn must count as no turn, without the
  // rounding residue that a sine and cosine of 360 degrees could leave.
  EXPECT_EQ(c.m11, 1);
  EXPECT_EQ(c.m12, 0);
  EXPECT_EQ(TR(ROTATESYMBOL)(h, s[2], 900, nullptr), 0);

  // Drawn into an offset place, then read and written back: where it was, within a unit.
  HDC screen = GetDC(0);
  HDC dc = CreateCompatibleDC(screen);
  ReleaseDC(0, screen);
  RECT dest{30, 20, 130, 120};
  // The rectangles and the move below are in device units of the mapping this call sets up, so it
  // has to come first. Only the mapping matters here; no pixel is looked at.
  ASSERT_EQ(TR(DRAWPAGE)(h, dc, &dest, nullptr, 0), 1);
  RECT before{}, after{};
  ASSERT_EQ(TR(GETSYMBOLRECT)(h, s[0], &before), 1);
  const SymbolTransform t = TransformOf(h, s[0]);
  ASSERT_EQ(TR(SETTRANSFORM)(h, s[0], &t), 1);
  ASSERT_EQ(TR(GETSYMBOLRECT)(h, s[0], &after), 1);
  EXPECT_NEAR(after.left, before.left, 1);
  EXPECT_NEAR(after.top, before.top, 1);
  // A move of ten device units of that mapping, whatever its offset.
  POINT delta{10, 0};
  ASSERT_EQ(TR(MOVESYMBOL)(h, s[0], &delta), 1);
  ASSERT_EQ(TR(GETSYMBOLRECT)(h, s[0], &after), 1);
  // Measured from the rectangle taken before the matrix was written back, so the one unit allowed
  // covers that round trip and the move together.
  EXPECT_NEAR(after.left - before.left, 10, 1);
  EXPECT_NEAR(after.top, before.top, 1);
  // Doubled about its own top left corner.
  POINT corner{after.left, after.top};
  ASSERT_EQ(TR(SCALESYMBOL)(h, s[0], &corner, 2.0, 2.0), 1);
  RECT scaled{};
  ASSERT_EQ(TR(GETSYMBOLRECT)(h, s[0], &scaled), 1);
  // The tolerance is 2 because a rounding error of one unit in the measured width is doubled along
  // with it.
  EXPECT_NEAR(scaled.right - scaled.left, 2 * (after.right - after.left), 2);
  EXPECT_NEAR(scaled.left, after.left, 1);
  ASSERT_EQ(TR(SHEARSYMBOL)(h, s[0], 450, &corner, 1), 1);
  EXPECT_NE(TransformOf(h, s[0]).m21, 0);
  DeleteDC(dc);
}

// A symbol class whose locks the test chooses.
class CLockedRect : public document::CGroupSymbol {
 public:
  explicit CLockedRect(uint32_t locks)
      : CGroupSymbol(new document::CRectShape({0, 0, 100, 100})), m_locks(locks) {}
  // Overriding this one method is enough to lock the symbol, since the exports' answers below
  // change with nothing else.
  uint32_t GetCapabilities() const override { return m_locks; }

 private:
  uint32_t m_locks;
};

TEST(AttributeLocks, ALockedFillOrLineIsRefusedAndLeftAsItIs) {
  const struct {
    // 0x0400 refuses the three fill setters, 0x0100 refuses the line setter, and 0x0500 is both
    // bits together. The row without locks shows that the setters work on this class, so a 0 in
    // the other rows comes from the lock.
    uint32_t locks;
    BOOL fill, line;
  } cases[] = {{0, 1, 1}, {0x0400, 0, 1}, {0x0100, 1, 0}, {0x0500, 0, 0}};
  for (const auto& c : cases) {
    auto drawing = std::make_unique<document::CDrawing>();
    const renderlib::DrawingId h = renderlib::Handles().AddDrawing(std::move(drawing));
    const foundation::SharedRef<document::CSymbol> symbol(new CLockedRect(c.locks));
    auto* s = const_cast<document::CSymbol*>(symbol.Get());
    const graphics::CSolidFill fill(graphics::MakeRgbColor(5, 5, 5));
    // Set on the symbol itself and not through an export, so the locks do not keep the starting
    // fill and line from being put in place.
    s->SetAttr3(&fill, 0);
    const graphics::CSolidLineFill line(graphics::MakeRgbColor(6, 6, 6));
    s->SetAttr1(&line, 0);
    // The symbol is on no page of the drawing; this call gives it a handle under h, and the
    // setters find it by that pair.
    const HSYMBOL id = renderlib::Handles().IdOfSymbol(h, s);
    GradientFillSpec spec{};
    // Called directly and not through TR, so that the exports look in the same handle table that
    // was filled above.
    EXPECT_EQ(SETSOLIDSYMBOLFILL(h, id, RGB(1, 1, 1)), c.fill) << c.locks;
    EXPECT_EQ(SETGRADIENTSYMBOLFILL(h, id, &spec), c.fill) << c.locks;
    EXPECT_EQ(SETINVISIBLESYMBOLFILL(h, id), c.fill) << c.locks;
    EXPECT_EQ(SETSYMBOLLINECOLOR(h, id, RGB(2, 2, 2)), c.line) << c.locks;
    if (!c.fill) {
      // Checked after all three fill setters have run, so a change made by any one of them, even
      // one that answered 0, would show.
      EXPECT_TRUE(s->GetAttr3()->Equals(fill));
    }
    if (!c.line) {
      EXPECT_TRUE(s->GetAttr1()->Equals(line));
    }
    EXPECT_TRUE(renderlib::Handles().FreeDrawing(h));
  }
}

}  // namespace
}  // namespace trellictest
