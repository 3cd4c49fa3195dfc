// Font objects of the GDI object table and what the text calls share: the
// realised font of a DC in device units and the conversions between logical
// and device sizes.
#pragma once

#include <memory>

#include "platform/gdi/fontengine.h"
#include "platform/gdi/internal.h"

namespace platform::gdi {

struct FontObject : GdiObject {
  FontObject() : GdiObject(KIND_FONT) {}
  int GetRecord(int bytes, void* buffer) const override;
  // The LOGFONT as GetObject returns it (the system font's character set
  // follows the code page).
  LOGFONT Log() const;
  LOGFONT log{};
  bool systemCharSet = false;
};

// The font selected into the DC, realised at the DC's device size (heights and
// widths through the mapping mode). Never null while any font is installed.
std::shared_ptr<fonts::Font> RealizedFont(const DC& dc);

// Device and logical sizes along each axis (magnitudes, rounded).
int32_t DevToLogX(const DC& dc, int32_t v);
int32_t DevToLogY(const DC& dc, int32_t v);
int32_t LogToDevX(const DC& dc, int32_t v);
int32_t LogToDevY(const DC& dc, int32_t v);

}  // namespace platform::gdi
