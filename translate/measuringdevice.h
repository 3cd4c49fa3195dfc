// The base of the export devices, which write what they are given to a file or a stream
// and draw nothing themselves: a memory DC compatible with the screen and a GDI device
// opened on it answer the text queries for the font the context asks about.
#pragma once

#include <cstdint>

#include "foundation/sharedobject.h"
#include "graphics/gdidevice.h"
#include "graphics/outputdevice.h"

namespace translate {

class CMeasuringDevice : public graphics::COutputDevice {
 public:
  CMeasuringDevice();
  ~CMeasuringDevice() override;

  geometry::PointL GetTextExtent(const char* text, uint16_t length,
                                 const graphics::DrawState& state) override;
  int16_t GetTextFace(char* buffer, int16_t size, const graphics::DrawState& state) override;
  int16_t GetTextMetrics(TEXTMETRIC& metrics, const graphics::DrawState& state) override;
  int16_t EnumFonts(const char* face, FONTENUMPROC callback, LPARAM data) override;

 private:
  HDC m_memoryDC = 0;
  foundation::CountedRef<graphics::CGdiDevice> m_inner;
};

}  // namespace translate
