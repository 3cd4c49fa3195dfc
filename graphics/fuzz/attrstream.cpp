// Attribute bodies from the drawing stream (interior fills, line fills, line
// ends, line styles, and the colours and matrices inside them) read by the
// family's reader: a body that reads writes back to bytes that read as an equal
// attribute and write again to the same bytes; one that does not read fails
// without reading past its end.
//
// Input: the family (0 interior fill, 1 line fill, 2 line ends, 3 line style,
// 4 colour, 5 compact matrix, 6 gradient), then the body with its kind word.
#include "graphics/attrstream.h"

#include <memory>
#include <vector>

#include "buildtools/fuzz/fuzzkit.h"
#include "graphics/interiorfill.h"
#include "graphics/lineends.h"
#include "graphics/linefill.h"
#include "graphics/linestyle.h"
#include "graphics/stockattributes.h"

namespace {

using namespace graphics;

// Handles families 0 to 3 only, with 3 falling to the default; the caller deals with 4 to 6 before
// it gets here. The four readers return different types, which the common base lets the round trip
// treat alike.
std::unique_ptr<CAttribute> ReadFamily(int family, foundation::ByteReader& in) {
  switch (family) {
    case 0:
      return ReadInteriorFill(in);
    case 1:
      return ReadLineFill(in);
    case 2:
      return ReadLineEnds(in);
    default:
      return ReadLineStyle(in);
  }
}

// Serialises through the attribute's own Write, so seeds and round-trip checks use the same form
// of the body.
std::vector<uint8_t> Bytes(const CAttribute& a) {
  foundation::ByteWriter w;
  a.Write(w);
  return w.Bytes();
}

// The family byte must be the number under which the entry point reads this kind of attribute, or
// the body would go to another reader.
std::string Seed(uint8_t family, const CAttribute& a) {
  fuzzkit::Writer w;
  w.U8(family).Bytes(Bytes(a));
  return w.Str();
}

}  // namespace

void FuzzSeeds(fuzzkit::Seeds& seeds) {
  CreateStockAttributes();
  ColorSpec red = MakeRgbColor(255, 0, 0);
  seeds.push_back({"solid-fill", Seed(0, CSolidFill(red, 1))});
  seeds.push_back({"invisible-fill", Seed(0, CInvisibleFill(2))});
  HatchEntry hatch{6, 450, 3175, 0, 793, 1};
  seeds.push_back({"pattern-fill", Seed(0, CPatternFill(&hatch, 1, MakeRgbColor(0, 0, 0),
                                                        MakeRgbColor(255, 255, 255)))});
  CImageFill image(false, 150, true);
  image.TakeImage(ImageRef{1, nullptr});
  seeds.push_back({"image-fill", Seed(0, image)});
  GradientSpec g;
  g.kind = 1;
  g.angle = 450;
  g.start = red;
  g.end = MakeCmykColor(0, 0, 100, 0);
  // The array's length has to agree with stopCount, set to 1 below.
  g.stops.reset(new GradientStop[1]);
  g.stops[0] = {MakeRgbColor(0, 255, 0), 40};
  g.stopCount = 1;
  CGradientFill gradient(g);
  seeds.push_back({"gradient-fill", Seed(0, gradient)});
  seeds.push_back({"solid-line", Seed(1, CSolidLineFill(red, 3))});
  CWideLineFill wide;
  wide.widthX = 500;
  wide.widthY = 250;
  wide.nibAngle = 300;
  wide.dashStyle = 2;
  wide.SetPaint(std::make_unique<CSolidFill>(red, 2));
  seeds.push_back({"wide-line", Seed(1, wide)});
  seeds.push_back({"shape-ends", Seed(2, CShapeLineEnds(2, 12))});
  seeds.push_back({"plain-style", Seed(3, CPlainLineStyle(3))});
  CCustomLineStyle custom;
  custom.anchor = 0x11;
  custom.matrix = {1, 0, 0, 1, 100, -50};
  custom.SetFill(std::make_unique<CSolidFill>(red, 1));
  custom.SetLineFill(std::make_unique<CSolidLineFill>(MakeRgbColor(0, 0, 255), 0));
  seeds.push_back({"custom-style", Seed(3, custom)});
  foundation::ByteWriter colour;
  WriteColorSpec(colour, MakeCmykColor(10, 20, 30, 40));
  // Colours and matrices are not attributes, so these seeds are put together by hand with family
  // bytes 4 and 5.
  seeds.push_back({"colour", fuzzkit::Writer().U8(4).Bytes(colour.Bytes()).Str()});
  foundation::ByteWriter matrix;
  WriteCompactMatrix(matrix, geometry::AffineMatrix{2, 0.5, 0, 1, 10, 0});
  seeds.push_back({"matrix", fuzzkit::Writer().U8(5).Bytes(matrix.Bytes()).Str()});
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fuzzkit::Start();
  // A static initialiser, so the stock attributes are made on the first input only and kept for
  // the later ones.
  static bool stock = CreateStockAttributes();
  (void)stock;
  // The family byte has to exist before it is read, and size - 1 would wrap for an empty input.
  if (size == 0) return 0;
  // Every byte value selects a family: 3 and 10 both give the line style.
  int family = data[0] % 7;
  foundation::ByteReader in(data + 1, uint32_t(size - 1));
  switch (family) {
    case 4: {
      ColorSpec c;
      bool ok = ReadColorSpec(in, c);
      // The returned result and the reader's own state must agree, so a caller may rely on either.
      FUZZ_CHECK(ok == in.Ok());
      if (ok) {
        foundation::ByteWriter w;
        WriteColorSpec(w, c);
        // The size function has to predict exactly what the writer produces.
        FUZZ_CHECK(w.Size() == GetColorSpecStreamSize(c));
      }
      break;
    }
    case 5: {
      geometry::AffineMatrix m;
      if (ReadCompactMatrix(in, m)) {
        foundation::ByteWriter w;
        WriteCompactMatrix(w, m);
        FUZZ_CHECK(w.Size() == GetCompactMatrixSize(m));
      }
      break;
    }
    // No result is compared here; the case only runs the reader over arbitrary bytes.
    case 6: {
      GradientSpec g;
      (void)ReadGradientSpec(in, g);
      break;
    }
    default: {
      std::unique_ptr<CAttribute> a = ReadFamily(family, in);
      FUZZ_CHECK((a != nullptr) == in.Ok());
      // Checked for failed reads too, hence before the null test: the reader may not move beyond
      // the size - 1 bytes after the family byte.
      FUZZ_CHECK(in.Position() <= size - 1);
      if (!a) break;
      std::vector<uint8_t> first = Bytes(*a);
      // Reads back what was written, not the input, which may have bytes left over after the body.
      foundation::ByteReader again(first);
      std::unique_ptr<CAttribute> b = ReadFamily(family, again);
      // The written form must be consumed to its last byte. The pointer is tested first, as the
      // next check dereferences it.
      FUZZ_CHECK(b && again.Ok() && again.Remaining() == 0);
      // Asked both ways, so an Equals that gives different answers from the two sides is caught.
      FUZZ_CHECK(a->Equals(*b) && b->Equals(*a));
      // Compared with the first writing and not with the input, so a reader may accept a body that
      // is written back differently, as long as the written form is stable.
      FUZZ_CHECK(Bytes(*b) == first);
      break;
    }
  }
  return 0;
}
