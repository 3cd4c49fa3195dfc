/*
 * Answers text queries by forwarding them to a GDI device on a screen-compatible memory DC, with
 * plain fallback answers when either could not be made.
 */
#include "translate/measuringdevice.h"

namespace translate {

CMeasuringDevice::CMeasuringDevice() {
  m_memoryDC = CreateCompatibleDC(0);
  if (!m_memoryDC) return;
  if (graphics::CGdiDevice* inner = foundation::TryNewShared<graphics::CGdiDevice>()) {
    m_inner.Set(inner);
    m_inner->OpenDC(m_memoryDC);
  }
}

CMeasuringDevice::~CMeasuringDevice() {
  // The inner device lets go of the DC before DeleteDC ends it, so it never holds a dead handle.
  if (m_inner) m_inner->CloseDC();
  m_inner.Release();
  if (m_memoryDC) DeleteDC(m_memoryDC);
}

geometry::PointL CMeasuringDevice::GetTextExtent(const char* text, uint16_t length,
                                                 const graphics::DrawState& state) {
  // Without an inner device the extent is 1 by 1, never 0.
  return m_inner ? m_inner->GetTextExtent(text, length, state) : geometry::PointL{1, 1};
}

int16_t CMeasuringDevice::GetTextFace(char* buffer, int16_t size,
                                      const graphics::DrawState& state) {
  return m_inner ? m_inner->GetTextFace(buffer, size, state) : 0;
}

int16_t CMeasuringDevice::GetTextMetrics(TEXTMETRIC& metrics, const graphics::DrawState& state) {
  if (m_inner) return m_inner->GetTextMetrics(metrics, state);
  return COutputDevice::GetTextMetrics(metrics, state);
}

int16_t CMeasuringDevice::EnumFonts(const char* face, FONTENUMPROC callback, LPARAM data) {
  return m_inner ? m_inner->EnumFonts(face, callback, data) : 0;
}

}  // namespace translate
