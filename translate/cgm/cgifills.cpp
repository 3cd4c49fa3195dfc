// The fill side of the CGM export device: interiors, hatches, patterns, interpolated
// gradients and images as cell arrays.
#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "foundation/alloc.h"
#include "imaging/dibimage.h"
#include "imaging/imagerefs.h"
#include "translate/cgm/cgibinding.h"
#include "translate/cgm/cgidevice.h"

namespace translate {

using geometry::BoundsL;
using geometry::PointL;

namespace {

// Turns an engine fill into CGI attribute calls and an image into a cell array. SetCgiFill is the
// entry for fills: it chooses by fill kind, sends colours through the caches in m_state, then sets
// an interior style and hands hatches, device patterns and gradients to their own methods.
// SetCgiGradient takes its colours as table entries from ColorIndex, while StretchImage may
// overwrite the first two entries of that table, so both depend on m_table matching what the
// library holds. StretchImage needs an open picture and sends its rows between a begin and an end
// call.
constexpr double kPi = 3.14159265358979323846;

// Takes tenths of a degree and first brings them into -1800 to 1800, so 2700 becomes -900 and
// gives minus a quarter turn.
double Radians(int32_t tenths) {
  int32_t a = tenths % 3600;
  if (a > 1800) a -= 3600;
  if (a < -1800) a += 3600;
  return double(a) / 10.0 * kPi / 180.0;
}

// Sorts a line angle in tenths of a degree into four directions 45 degrees apart: 0, 1, 2 and 3
// stand for 0, 45, 90 and 135 degrees. A line looks the same after half a turn, hence the modulus
// of 1800: -450 becomes 1350 and falls in class 3, and 1700 falls back to class 0.
int32_t HatchClass(int16_t angle) {
  int32_t a = angle % 1800;
  if (a < 0) a += 1800;
  if (a < 225 || a > 1575) return 0;
  if (a < 675) return 1;
  if (a < 1126) return 2;
  return 3;
}

}  // namespace

int32_t CgiHatchIndex(const graphics::HatchEntry* entries, uint16_t count) {
  if (entries && count > 0) {
    const uint16_t kind = entries[0].style;
    // The table of standard indices serves only when all entries share one style that is not a
    // line family; line families and mixed styles are judged by their angles further down.
    bool same = kind != graphics::kHatchLineFamily;
    for (uint16_t i = 1; i < count && same; ++i) same = entries[i].style == kind;
    if (same) {
      static constexpr int32_t kStandard[] = {1, 2, 4, 3, 5, 6};
      return kind < 6 ? kStandard[kind] : 1;
    }
  }
  if (!entries || count == 0) return 1;
  if (count == 1) {
    switch (HatchClass(entries[0].angle)) {
      case 1:
        return entries[0].dash ? -17 : 3;
      case 2:
        return 2;
      case 3:
        return 4;
      default:
        return 1;
    }
  }
  if (count == 2) {
    const int32_t a = HatchClass(entries[0].angle), b = HatchClass(entries[1].angle);
    // Classes two apart are perpendicular, which makes a cross hatch: angles 0 and 900 give
    // classes 0 and 2 and index 5, 450 and 1350 give classes 1 and 3 and index 6. For other pairs
    // the first entry's direction decides.
    if (std::abs(a - b) == 2) return a == 1 || a == 3 ? 6 : 5;
    switch (a) {
      case 0:
        return -1;
      case 1:
        return entries[0].dash == entries[1].dash ? -3 : -33;
      case 2:
        return -2;
      default:
        return -4;
    }
  }
  return 1;
}

void CCgiDevice::SetCgiHatch(const graphics::CPatternFill& pattern) {
  CallCgi<CgiLongProc>(CGI_SET_FILL_HATCH_IND, m_state.handle,
                       CgiHatchIndex(pattern.Entries(), pattern.Count()));
}

void CCgiDevice::SetCgiFill(const graphics::CInteriorFill* fill, const BoundsL& bounds) {
  SetTransparency(1);
  const uint16_t kind = fill ? fill->Kind() : uint16_t(graphics::FILLKIND_NONE);
  switch (kind) {
    case graphics::FILLKIND_SOLID:
      SendColor(CGI_SET_FILL_COLR, fill->GetForeColor(), m_state.fillCache);
      SetInteriorStyle(1);
      break;
    case graphics::FILLKIND_PATTERN: {
      // Undoes the transparency set at the top, so that the gaps between hatch lines show the
      // auxiliary colour sent below.
      SetTransparency(0);
      SendColor(CGI_SET_FILL_COLR, fill->GetForeColor(), m_state.fillCache);
      SendColor(CGI_SET_AUX_COLR, fill->GetBackColor(), m_state.auxCache);
      SetInteriorStyle(3);
      SetCgiHatch(static_cast<const graphics::CPatternFill&>(*fill));
      break;
    }
    case graphics::FILLKIND_IMAGE: {
      const auto& image = static_cast<const graphics::CImageFill&>(*fill);
      // An image without this flag sends no colours or style, so the interior style stays as the
      // previous fill left it.
      if (image.Flags() & graphics::IMAGEFLAG_DEVICE_PATTERN) SetCgiPatternFill(image);
      break;
    }
    case graphics::FILLKIND_GRADIENT: {
      const auto& gradient = static_cast<const graphics::CGradientFill&>(*fill);
      // Sent before the test because both outcomes need it: when the filter takes no gradients,
      // the area becomes a solid fill in this foreground colour.
      SendColor(CGI_SET_FILL_COLR, gradient.GetForeColor(), m_state.fillCache);
      if (m_block && m_block->gradients && m_state.switches[CGISW_GRADIENTS]) {
        SendColor(CGI_SET_AUX_COLR, gradient.GetBackColor(), m_state.auxCache);
        SetInteriorStyle(6);
        SetCgiGradient(gradient, bounds);
      } else {
        SetInteriorStyle(1);
      }
      break;
    }
    default:
      SetInteriorStyle(0);
      break;
  }
  if (m_state.switches[CGISW_FILL_MODES]) {
    // A missing fill counts as alternate and sends 0; every other rule sends 1. This goes out on
    // each call, without a cache.
    const bool other = fill && fill->FillRule() != graphics::FILLRULE_ALTERNATE;
    Escape(int16_t(0xFFD1), {uint8_t(other ? 1 : 0), 0});
  }
}

// Reduces the image to a two-colour pattern of at most 8 by 8 pixels. Clear bits take the
// auxiliary colour and set bits the fill colour: the image's own two colours if it is monochrome,
// else white and black.
void CCgiDevice::SetCgiPatternFill(const graphics::CImageFill& fill) {
  std::unique_ptr<imaging::DibImage> dib = imaging::ImageRefToDibImage(fill.Image());
  if (!dib || dib->width <= 0 || dib->height <= 0) return;
  graphics::ColorSpec zero = graphics::MakeRgbColor(255, 255, 255);
  graphics::ColorSpec one = graphics::MakeRgbColor(0, 0, 0);
  const bool mono = dib->bitCount == 1 && dib->colors.size() >= 2;
  if (mono) {
    zero = dib->colors[0];
    one = dib->colors[1];
  }
  SendColor(CGI_SET_AUX_COLR, &zero, m_state.auxCache);
  SendColor(CGI_SET_FILL_COLR, &one, m_state.fillCache);
  // A larger image is cropped to its top left corner, not scaled; one byte per row is therefore
  // enough.
  const int16_t w = int16_t(std::min<int32_t>(dib->width, 8));
  const int16_t h = int16_t(std::min<int32_t>(dib->height, 8));
  uint8_t bits[8] = {};
  const int64_t stride = dib->Stride();
  const bool rows = dib->HasRows();
  for (int16_t y = 0; y < h; ++y) {
    for (int16_t x = 0; x < w; ++x) {
      bool set = false;
      if (mono) {
        // The pixel's own value: the stored rows run bottom-up.
        set = rows && (dib->bits[size_t(stride * (dib->height - 1 - y))] << x) & 0x80;
      } else {
        const graphics::RgbColor c = graphics::ColorToRGB(imaging::GetDibPixel({x, y}, *dib));
        // Weighted brightness decides, dark pixels setting the bit: pure red gives 76 and is set,
        // pure green gives 150 and stays clear.
        set = (30 * c.red + 59 * c.green + 11 * c.blue) / 100 < 128;
      }
      if (set) bits[y] = uint8_t(bits[y] | (0x80 >> x));
    }
  }
  // Every pattern reuses table entry 18, so it has to be loaded again before each selection of
  // that index.
  CallCgi<CgiPatTableProc>(CGI_SET_PAT_TABLE, m_state.handle, int32_t(18), w, h, int16_t(0),
                           static_cast<const uint8_t*>(bits));
  SetInteriorStyle(2);
  CallCgi<CgiLongProc>(CGI_SET_FILL_PAT_IND, m_state.handle, int32_t(18));
}

// Describes the gradient by two reference points, two colour entries and a style number. Centres
// are percentages of the bounds and the angle is in tenths of a degree.
void CCgiDevice::SetCgiGradient(const graphics::CGradientFill& gradient, const BoundsL& bounds) {
  const graphics::GradientSpec& spec = gradient.Spec();
  const double x0 = bounds.left, y0 = bounds.top, x1 = bounds.right, y1 = bounds.bottom;
  const double cx = spec.centreX, cy = spec.centreY;
  const double a = Radians(spec.angle);
  const double sinA = std::sin(a), cosA = std::cos(a);
  const double corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
  int32_t refs[4] = {};
  int16_t style = 0;
  const double fx = x0 + (x1 - x0) * cx / 100.0, fy = y0 + (y1 - y0) * cy / 100.0;
  if (spec.kind == 1) {
    style = 0;
    refs[0] = int32_t(fx);
    refs[1] = int32_t(fy);
    // Picks the corner farthest from the centre, so the gradient spans the whole box: a centre at
    // 25, 25 percent of a box from 0 to 100 gives the points 25, 25 and 100, 100.
    refs[2] = int32_t(cx > 50 ? x0 : x1);
    refs[3] = int32_t(cy > 50 ? y0 : y1);
  } else if (spec.kind == 2) {
    style = 2;
    // d becomes half the side of the smallest square, turned by the angle about the centre, that
    // covers all four corners. The second point is a corner of that square, 45 degrees further
    // round and the square root of two times d away. With angle 0 and the centre in the middle of
    // a box from 0 to 100, d is 50 and the point is 100, 100.
    double d = 0;
    for (const auto& c : corners) {
      const double dx = c[0] - fx, dy = c[1] - fy;
      d = std::max({d, std::abs(dx * sinA + dy * cosA), std::abs(dx * cosA - dy * sinA)});
    }
    const double b = Radians(int32_t(spec.angle) + 450);
    refs[0] = int32_t(fx);
    refs[1] = int32_t(fy);
    refs[2] = refs[0] + int32_t(std::trunc(0.5 + 1.414213562 * std::sin(b) * d));
    refs[3] = refs[1] + int32_t(std::trunc(0.5 + 1.414213562 * std::cos(b) * d));
  } else {
    style = 3;
    int32_t q = spec.angle % 3600;
    if (q < 0) q += 3600;
    // Chooses the corner where the gradient direction enters the box, so that no corner projects
    // behind it and d is the full extent along the direction.
    const double sx = q < 1800 ? x0 : x1;
    const double sy = q < 900 || q >= 2700 ? y0 : y1;
    double d = 0;
    for (const auto& c : corners) d = std::max(d, (c[0] - sx) * sinA + (c[1] - sy) * cosA);
    const double mx = std::round(sx + 0.01 * cy * d * sinA);
    const double my = std::round(sy + 0.01 * cy * d * cosA);
    // The reference points lie evenly about the centre line, so h is the longer of its distances
    // to the two ends. For angle 0, a box from 0 to 100 and cy 25, the centre is at y 25 and h is
    // 75: the points are at y 100 and y -50, the second outside the box.
    const double h = cy > 50 ? std::hypot(mx - sx, my - sy)
                             : std::hypot(mx - (sx + d * sinA), my - (sy + d * cosA));
    refs[0] = int32_t(mx + std::round(h * sinA));
    refs[1] = int32_t(my + std::round(h * cosA));
    refs[2] = int32_t(mx - std::round(h * sinA));
    refs[3] = int32_t(my - std::round(h * cosA));
  }
  const CgiColor colors[2] = {ColorIndex(graphics::ColorToRGB(spec.end)),
                              ColorIndex(graphics::ColorToRGB(spec.start))};
  CallCgi<CgiInterpProc>(CGI_SET_INTERP_INT_DEF, m_state.handle, static_cast<const int32_t*>(refs),
                         static_cast<const CgiColor*>(colors), style);
}

// Returns 1 on every path, also when nothing is drawn. The raster operation and the draw state are
// ignored.
int16_t CCgiDevice::StretchImage(const BoundsL& dest, const graphics::ImageRef& image,
                                 const BoundsL& sourceRect, DWORD, const graphics::DrawState&) {
  if (!m_open) return 1;
  std::unique_ptr<imaging::DibImage> dib = imaging::ImageRefToDibImage(image);
  if (!dib || dib->width <= 0 || dib->height <= 0 || !dib->HasRows()) return 1;
  BoundsL source = sourceRect;
  // A source rectangle with zero right and bottom means the whole image.
  if (source.right == 0 && source.bottom == 0) source = BoundsL{0, 0, dib->width, dib->height};
  source.left = std::clamp(source.left, 0, dib->width);
  source.right = std::clamp(source.right, source.left, dib->width);
  source.top = std::clamp(source.top, 0, dib->height);
  source.bottom = std::clamp(source.bottom, source.top, dib->height);
  const int32_t nx = source.right - source.left, ny = source.bottom - source.top;
  if (nx <= 0 || ny <= 0 || nx > 0x7FFF) return 1;
  const int16_t h = m_state.handle;
  const bool mono = dib->bitCount == 1 && dib->colors.size() >= 2;
  if (mono) {
    int32_t table[6];
    for (int i = 0; i < 2; ++i) {
      const graphics::RgbColor c = graphics::ColorToRGB(dib->colors[size_t(i)]);
      table[3 * i] = c.red;
      table[3 * i + 1] = c.green;
      table[3 * i + 2] = c.blue;
    }
    CallCgi<CgiColorTableProc>(CGI_SET_COLR_TABLE, h, int16_t(0), int16_t(2),
                               static_cast<const int32_t*>(table));
    // Mirrors the two entries just replaced in the library, so that later colour lookups compare
    // against what it really holds.
    if (m_table.size() < 6) m_table.resize(6);
    std::copy(table, table + 6, m_table.begin());
  }
  const CgiPoint p = MakeCgiPoint(dest.left, dest.top), q = MakeCgiPoint(dest.right, dest.bottom),
                 r = MakeCgiPoint(dest.right, dest.top);
  CallCgi<CgiBeginCellArrayProc>(CGI_BEGIN_CELL_ARRAY, h, &p, &q, &r, int16_t(nx), int16_t(ny),
                                 int16_t(mono ? -1 : 24), int16_t(3));
  const float step = float(dest.bottom - dest.top) / float(ny);
  const size_t rowBytes = mono ? (size_t(nx) + 7) / 8 : size_t(nx) * 3;
  std::vector<uint8_t> row;
  if (foundation::TryReserve(row, rowBytes)) {
    row.resize(rowBytes);
    float top = float(dest.top);
    const int64_t stride = dib->Stride();
    // Each row is its own one-row cell array. Its edges are rounded from a running sum, so
    // neighbours meet without gaps: three rows over 0 to 100 cover 0 to 33, 33 to 67 and 67 to
    // 100.
    for (int32_t y = source.top; y < source.bottom; ++y, top += step) {
      // The monochrome branch only sets bits, so those of the previous row must be cleared first.
      std::fill(row.begin(), row.end(), uint8_t(0));
      if (mono) {
        // The stored rows run bottom-up.
        const uint8_t* bits = dib->bits.data() + stride * (dib->height - 1 - y);
        for (int32_t x = 0; x < nx; ++x) {
          const int32_t sx = source.left + x;
          // Shifts the bits so that the first source column lands in the top bit, even if
          // source.left is not a multiple of 8.
          if ((bits[sx / 8] >> (7 - sx % 8)) & 1) row[size_t(x / 8)] |= uint8_t(0x80 >> (x % 8));
        }
      } else {
        for (int32_t x = 0; x < nx; ++x) {
          const graphics::RgbColor c =
              graphics::ColorToRGB(imaging::GetDibPixel({source.left + x, y}, *dib));
          row[size_t(3 * x)] = c.red;
          row[size_t(3 * x + 1)] = c.green;
          row[size_t(3 * x + 2)] = c.blue;
        }
      }
      const int32_t rowTop = int32_t(std::lround(top));
      const int32_t rowBottom = int32_t(std::lround(top + step));
      const CgiPoint rp = MakeCgiPoint(dest.left, rowTop), rq = MakeCgiPoint(dest.right, rowBottom),
                     rr = MakeCgiPoint(dest.right, rowTop);
      CallCgi<CgiCellArrayProc>(CGI_CELL_ARRAY, h, &rp, &rq, &rr, int16_t(nx), int16_t(1),
                                static_cast<const uint8_t*>(row.data()));
    }
  }
  // Sent even when the row buffer could not be reserved, so that the cell array begun above is
  // always ended.
  CallCgi<CgiHandleProc>(CGI_END_CELL_ARRAY, h);
  return 1;
}

}  // namespace translate
