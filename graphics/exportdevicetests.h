// Whether an export device can take a line or a fill as it stands, or needs it broken down
// into what it can draw (polygons, solid colours). Two export devices answer differently:
// the CGI device, whose capability record says what it draws, and the graphics-filter device,
// which takes only hairlines and solid colours. The translators fill the capability record.
#pragma once

#include <cstdint>

#include "graphics/interiorfill.h"
#include "graphics/linefill.h"

namespace graphics {

// What a device's capability record says of lines and fills.
struct ExportDeviceCaps {
  bool wideLines = false;           // it draws lines wider than a pixel (of round nibs)
  bool gradientRestricted = false;  // its gradients are not ours
  bool gradientSteps = false;       // it draws a gradient of two colours in steps
  bool fills = false;               // it fills areas of any fill rule
  bool hatchFlag = false;           // its hatches are not ours
  bool hatchSupport = false;        // it has hatches at all
  bool separateOutlines = false;    // it draws an area's outline apart from its fill
};

enum class ExportDeviceKind : uint8_t { kCgi, kGraphicsFilter };

struct ExportDevice {
  ExportDeviceKind kind = ExportDeviceKind::kCgi;
  ExportDeviceCaps caps;
};

// Null lines and fills are never passed on.
bool CanDeviceDrawLine(const CLineFill* line, const ExportDevice& device);
bool CanDeviceFill(const CInteriorFill* fill, const ExportDevice& device);
// Whether one call can draw the area and its outline: a solid fill with no outline, or with a
// hairline of the same colour.
bool CanDeviceCombineLineAndFill(const CLineFill* line, const CInteriorFill* fill,
                                 const ExportDevice& device);

}  // namespace graphics
