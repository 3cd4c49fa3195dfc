/*
 * Answers from the kind of a line or fill, and for the CGI device from its capability record,
 * whether the device can draw it directly. The three tests are independent, keep no state and
 * answer false for null.
 */
#include "graphics/exportdevicetests.h"

namespace graphics {

namespace {

bool IsHairlineOrInvisible(const CLineFill& line) {
  return line.Kind() == LINEFILL_SOLID || line.Kind() == LINEFILL_NONE;
}

bool IsSolidOrInvisible(const CInteriorFill& fill) {
  return fill.Kind() == FILLKIND_SOLID || fill.Kind() == FILLKIND_NONE;
}

}  // namespace

bool CanDeviceDrawLine(const CLineFill* line, const ExportDevice& device) {
  if (!line) return false;
  if (IsHairlineOrInvisible(*line)) return true;
  // The graphics-filter device gets no further than this.
  if (device.kind != ExportDeviceKind::kCgi || line->Kind() != LINEFILL_WIDE) return false;
  const auto& wide = static_cast<const CWideLineFill&>(*line);
  const CInteriorFill* paint = wide.Paint();
  // A wide line without a paint counts as solid. Its nib must be equally wide both ways: 20 by 20
  // passes, 20 by 10 does not.
  if (!paint || paint->Kind() == FILLKIND_SOLID) {
    return device.caps.wideLines && wide.widthX == wide.widthY;
  }
  if (paint->Kind() == FILLKIND_GRADIENT) return !device.caps.gradientRestricted;
  return false;
}

bool CanDeviceFill(const CInteriorFill* fill, const ExportDevice& device) {
  if (!fill) return false;
  if (device.kind != ExportDeviceKind::kCgi) return IsSolidOrInvisible(*fill);
  const ExportDeviceCaps& caps = device.caps;
  // Tested before the kind, so even an invisible fill is refused if its rule is not alternate.
  if (!caps.fills && fill->FillRule() != FILLRULE_ALTERNATE) return false;
  switch (fill->Kind()) {
    case FILLKIND_SOLID:
    case FILLKIND_NONE:
      return true;
    case FILLKIND_PATTERN:
      return !caps.hatchFlag && caps.hatchSupport;
    case FILLKIND_IMAGE:
      return (static_cast<const CImageFill&>(*fill).Flags() & IMAGEFLAG_DEVICE_PATTERN) != 0;
    case FILLKIND_GRADIENT:
      // A restricted device still takes a gradient with a stopCount of 0 if it has gradientSteps;
      // one with 3 stops is refused.
      return !caps.gradientRestricted ||
             (static_cast<const CGradientFill&>(*fill).Spec().stopCount == 0 && caps.gradientSteps);
    default:
      return false;
  }
}

bool CanDeviceCombineLineAndFill(const CLineFill* line, const CInteriorFill* fill,
                                 const ExportDevice& device) {
  if (!line || !fill) return false;
  if (device.kind == ExportDeviceKind::kCgi && device.caps.separateOutlines) return false;
  if (fill->Kind() != FILLKIND_SOLID) return false;
  // Without an outline there is no second colour to compare.
  if (line->Kind() == LINEFILL_NONE) return true;
  return line->Kind() == LINEFILL_SOLID &&
         EqualColorSpecs(*line->GetForeColor(), *fill->GetForeColor());
}

}  // namespace graphics
