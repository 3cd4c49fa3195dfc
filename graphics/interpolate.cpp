/*
 * Works out step i of n between two values, from plain numbers up to whole fills. Colour channels
 * go through Blend, while coordinates and angles go through InterpolateLong. Points, matrices and
 * colours are built from these, and the fill functions from the colours. InterpolateLineFill hands
 * the paints of two wide lines to InterpolateFill. The casts to concrete fill classes rely on the
 * Kind() comparisons made before them, so those tests have to stay first.
 */
#include "graphics/interpolate.h"

#include <algorithm>

#include "foundation/alloc.h"
#include "graphics/stockattributes.h"

namespace graphics {

namespace {

// The same rounding as InterpolateByte, in 32 bits: a hue of up to 359 over 255 steps would
// pass 16 bits.
uint32_t Blend(uint32_t a, uint32_t b, uint32_t i, uint32_t n) {
  if (a == b || n == 0) return a;
  // Without this limit n - i would wrap round to a huge unsigned number for a step beyond n.
  i = std::min(i, n);
  // Adding n / 2 rounds to the nearest value: 0 to 255 at step 1 of 2 gives (255 + 1) / 2 = 128.
  // The weights add up to n, so even 65535 over 65535 steps stays within 32 bits.
  return (i * b + a * (n - i) + n / 2) / n;
}

// Moves ownership from the base pointer to a T pointer. The cast is unchecked, so the caller must
// name a type the attribute really has; a failed clone passes through as null.
template <class T>
std::unique_ptr<T> CloneAs(const CAttribute* attribute) {
  if (!attribute) return nullptr;
  std::unique_ptr<CAttribute> copy = attribute->Clone();
  return std::unique_ptr<T>(static_cast<T*>(copy.release()));
}

int16_t PaletteOf(uint8_t model) {
  return model == COLORMODEL_SPOT2 ? 1 : 0;
}

}  // namespace

uint16_t InterpolateByte(uint16_t a, uint16_t b, uint16_t i, uint16_t n) {
  return uint16_t(Blend(a, b, i, n));
}

int32_t InterpolateLong(int32_t a, int32_t b, uint16_t i, uint16_t n) {
  if (a == b) return b;
  if (n == 0) return a;
  // The products need 64 bits, since a coordinate times a step count can pass 32. The step is not
  // limited to n here, so a larger i runs on past b.
  const int64_t e = int64_t(a) * (int64_t(n) - i) + int64_t(b) * i;
  const int64_t half = n / 2;
  // Half is added away from zero on both sides: 0 to 5 at step 1 of 2 gives 3, and 0 to -5 gives
  // (-5 - 1) / 2 = -3.
  return int32_t(e >= 0 ? (e + half) / n : (e - half) / n);
}

double InterpolateDouble(double a, double b, uint16_t i, uint16_t n) {
  // Leaving early keeps an unchanged value exact, where multiplying and dividing could disturb its
  // last bits.
  if (a == b) return b;
  if (n == 0) return a;
  return (a * (double(n) - i) + b * i) / n;
}

int16_t InterpolateAngle(int16_t a, int16_t b, uint16_t i, uint16_t n) {
  return NormalizeAngle(int16_t(InterpolateLong(a, b, i, n)));
}

geometry::PointL InterpolatePoint(geometry::PointL a, geometry::PointL b, uint16_t i, uint16_t n) {
  return geometry::PointL{InterpolateLong(a.x, b.x, i, n), InterpolateLong(a.y, b.y, i, n)};
}

// The six entries are blended one by one, not as a rotation and a scale. Halfway from the identity
// to a half turn m11 and m22 are both (1 - 1) / 2 = 0, so the shape shrinks to a point there.
geometry::AffineMatrix InterpolateMatrix(const geometry::AffineMatrix& a,
                                         const geometry::AffineMatrix& b, uint16_t i, uint16_t n) {
  return geometry::AffineMatrix{
      InterpolateDouble(a.m11, b.m11, i, n), InterpolateDouble(a.m12, b.m12, i, n),
      InterpolateDouble(a.m21, b.m21, i, n), InterpolateDouble(a.m22, b.m22, i, n),
      InterpolateDouble(a.dx, b.dx, i, n),   InterpolateDouble(a.dy, b.dy, i, n)};
}

ColorSpec InterpolateColor(const ColorSpec& a, const ColorSpec& b, uint16_t i, uint16_t n) {
  if (EqualColorSpecs(a, b)) return a;
  // The halving drops low bits, so neighbouring steps of a long blend can share a colour: with n =
  // 1000, steps 100 to 103 all become step 25 of 250.
  while (n > 255) {
    i >>= 1;
    n >>= 1;
  }
  const uint8_t id = uint8_t(InterpolateByte(a.id, b.id, i, n));
  const uint8_t ma = a.Model(), mb = b.Model();
  const bool spot = ma == COLORMODEL_SPOT || ma == COLORMODEL_SPOT2;
  ColorSpec out;
  if (ma == COLORMODEL_HLS && mb == COLORMODEL_HLS) {
    // The hue sits in the low 16 bits with one byte each above it at bits 16 and 24. It is blended
    // as a plain number, so 350 to 10 passes through 180, not through 0.
    const uint32_t ha = ColorToHls(a), hb = ColorToHls(b);
    out = MakeHlsColor(uint16_t(Blend(ha & 0xFFFF, hb & 0xFFFF, i, n)),
                       uint8_t(Blend(ha >> 16 & 0xFF, hb >> 16 & 0xFF, i, n)),
                       uint8_t(Blend(ha >> 24, hb >> 24, i, n)));
  } else if (spot && ma == mb && GetSpotValue(a).index == GetSpotValue(b).index) {
    const SpotValue sa = GetSpotValue(a), sb = GetSpotValue(b);
    SpotValue value{0, uint8_t(Blend(sa.tint, sb.tint, i, n))};
    // An index the library does not have falls back on its first colour.
    SetSpotIndex(PaletteOf(ma), sa.index, value);
    out = MakeSpotColor(ma, value.index, value.tint);
  } else if ((ma == COLORMODEL_CMYK && mb == COLORMODEL_CMYK) || (spot && ma == mb)) {
    // Spot colours of one model but different indices also arrive here, since no single index
    // could stand for their mixture.
    const uint32_t ca = ColorToCMYK(a), cb = ColorToCMYK(b);
    uint8_t v[4];
    for (int k = 0; k < 4; ++k)
      v[k] = uint8_t(Blend(ca >> (8 * k) & 0xFF, cb >> (8 * k) & 0xFF, i, n));
    out = MakeCmykColor(v[0], v[1], v[2], v[3]);
  } else {
    const RgbColor ra = ColorToRGB(a), rb = ColorToRGB(b);
    out =
        MakeRgbColor(uint8_t(Blend(ra.red, rb.red, i, n)), uint8_t(Blend(ra.green, rb.green, i, n)),
                     uint8_t(Blend(ra.blue, rb.blue, i, n)));
  }
  // Set last, because each branch above assigns the whole of out.
  out.id = id;
  return out;
}

std::unique_ptr<CLineFill> InterpolateLineFill(const CLineFill* a, const CLineFill* b, uint16_t i,
                                               uint16_t n) {
  if (!a || !b) return CloneAs<CLineFill>(StockBlackLine());
  // The copy of b is returned for every i, step 0 included, so such a blend shows no trace of a.
  if (a->Kind() != b->Kind() || a->Equals(*b)) return CloneAs<CLineFill>(b);
  if (b->Kind() == LINEFILL_SOLID) {
    const auto& sa = static_cast<const CSolidLineFill&>(*a);
    const auto& sb = static_cast<const CSolidLineFill&>(*b);
    return foundation::TryNew<CSolidLineFill>(
        InterpolateColor(*sa.GetForeColor(), *sb.GetForeColor(), i, n), sb.DashStyle());
  }
  if (b->Kind() != LINEFILL_WIDE) return CloneAs<CLineFill>(b);
  const auto& wa = static_cast<const CWideLineFill&>(*a);
  const auto& wb = static_cast<const CWideLineFill&>(*b);
  std::unique_ptr<CWideLineFill> out = foundation::TryNew<CWideLineFill>();
  if (!out) return nullptr;
  out->dashStyle = wb.dashStyle;
  // Every style bit is b's, the fill-after-the-line bit as well: a blend between two lines
  // that both paint their interior after the line keeps doing so at every step.
  out->flags = wb.flags;
  out->nibAngle = InterpolateAngle(wa.nibAngle, wb.nibAngle, i, n);
  const geometry::PointL width =
      InterpolatePoint({wa.widthX, wa.widthY}, {wb.widthX, wb.widthY}, i, n);
  out->widthX = width.x;
  out->widthY = width.y;
  // A line without a paint counts as painted with the stock solid fill, so the result gets a paint
  // of its own even when neither side has one.
  const CInteriorFill* pa = wa.Paint() ? wa.Paint() : StockSolidFill();
  const CInteriorFill* pb = wb.Paint() ? wb.Paint() : StockSolidFill();
  std::unique_ptr<CInteriorFill> paint = InterpolateFill(pa, pb, i, n);
  // The whole line is given up here, as one without its paint would pass for a line in the stock
  // colour.
  if (!paint) return nullptr;
  out->SetPaint(std::move(paint));
  return out;
}

std::unique_ptr<CInteriorFill> InterpolateFill(const CInteriorFill* a, const CInteriorFill* b,
                                               uint16_t i, uint16_t n) {
  if (!a || !b) return CloneAs<CInteriorFill>(StockSolidFill());
  // A solid side against a hatch or a gradient becomes that fill in its one colour.
  std::unique_ptr<CInteriorFill> stand;
  auto patternOrGradient = [](const CInteriorFill* f) {
    return f->Kind() == FILLKIND_PATTERN || f->Kind() == FILLKIND_GRADIENT;
  };
  if (a->Kind() != b->Kind()) {
    // When neither side is solid this picks b, and the test below then turns the pair away.
    const CInteriorFill* solid = a->Kind() == FILLKIND_SOLID ? a : b;
    const CInteriorFill* other = solid == a ? b : a;
    if (solid->Kind() != FILLKIND_SOLID || !patternOrGradient(other))
      return CloneAs<CInteriorFill>(b);
    // stand owns the clone until the function returns, because a or b is pointed at it for the
    // rest of the blend.
    stand = CloneAs<CInteriorFill>(other);
    if (!stand) return nullptr;
    // With both colours the same the pattern can't be seen at the solid end. Red against a black
    // on white hatch runs from red to black in front and from red to white behind.
    stand->SetForeColor(*solid->GetForeColor());
    stand->SetBackColor(*solid->GetForeColor());
    (solid == a ? a : b) = stand.get();
  }
  switch (b->Kind()) {
    case FILLKIND_SOLID:
      return foundation::TryNew<CSolidFill>(
          InterpolateColor(*a->GetForeColor(), *b->GetForeColor(), i, n), b->FillRule());
    case FILLKIND_PATTERN:
    case FILLKIND_GRADIENT: {
      std::unique_ptr<CInteriorFill> out;
      if (b->Kind() == FILLKIND_GRADIENT) {
        const GradientSpec& ga = static_cast<const CGradientFill&>(*a).Spec();
        GradientSpec spec = static_cast<const CGradientFill&>(*b).Spec();
        // The limit is applied before the cast to a byte, so a value outside 0 to 100 cannot wrap
        // to an unrelated position.
        spec.centreX = uint8_t(std::clamp(InterpolateLong(ga.centreX, spec.centreX, i, n), 0, 100));
        spec.centreY = uint8_t(std::clamp(InterpolateLong(ga.centreY, spec.centreY, i, n), 0, 100));
        spec.angle = uint16_t(InterpolateAngle(int16_t(ga.angle), int16_t(spec.angle), i, n));
        // Built from the spec alone, so b's fill rule has to be carried over separately and the
        // colours are set below.
        out = foundation::TryNew<CGradientFill>(spec);
        if (out) out->SetFillRule(b->FillRule());
      } else {
        out = CloneAs<CInteriorFill>(b);
      }
      if (!out) return nullptr;
      out->SetForeColor(InterpolateColor(*a->GetForeColor(), *b->GetForeColor(), i, n));
      out->SetBackColor(InterpolateColor(*a->GetBackColor(), *b->GetBackColor(), i, n));
      return out;
    }
    default:
      return CloneAs<CInteriorFill>(b);
  }
}

}  // namespace graphics
