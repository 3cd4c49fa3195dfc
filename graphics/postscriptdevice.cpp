#include "graphics/postscriptdevice.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "graphics/psfonts.h"

namespace graphics {

namespace {

constexpr uint32_t kWritePiece = 2048;

}  // namespace

PostScriptFontEntry::~PostScriptFontEntry() {
  if (converted) GlobalFree(converted);
}

CPostScriptDevice::~CPostScriptDevice() {
  Close();
  FreePostScriptFontList(m_fonts);
}

bool CPostScriptDevice::OpenFile(const char* path) {
  Close();
  if (!path) return false;
  m_file = _lcreat(path, 0);
  m_failed = false;
  if (m_file == HFILE_ERROR) return false;
  BuildPostScriptFontList(m_fonts);
  return true;
}

bool CPostScriptDevice::Close() {
  if (m_file == HFILE_ERROR) return !m_failed;
  const bool closed = _lclose(m_file) != HFILE_ERROR;
  m_file = HFILE_ERROR;
  return closed && !m_failed;
}

int16_t CPostScriptDevice::WriteData(const void* data, uint32_t count) {
  if (m_file == HFILE_ERROR || (!data && count)) return 0;
  const auto* p = static_cast<const uint8_t*>(data);
  while (count > 0) {
    const uint32_t n = std::min(count, kWritePiece);
    if (_lwrite(m_file, p, n) != n) {
      m_failed = true;
      return 0;
    }
    p += n;
    count -= n;
  }
  return 1;
}

int16_t CPostScriptDevice::WriteText(const char* text) {
  return text ? WriteData(text, uint32_t(std::strlen(text))) : 0;
}

int16_t CPostScriptDevice::WriteLine(const char* text) {
  return WriteText(text) && WriteData("\r\n", 2) ? 1 : 0;
}

int16_t CPostScriptDevice::BeginResource(const char* type, const char* name) {
  std::string line = "%%BeginResource: ";
  line += type ? type : "";
  line += ' ';
  line += name ? name : "";
  return WriteLine(line.c_str());
}

int16_t CPostScriptDevice::EndResource() {
  return WriteLine("%%EndResource");
}

int16_t CPostScriptDevice::WriteHexLines(const void* data, uint32_t count) {
  static const char kDigits[] = "0123456789ABCDEF";
  const auto* p = static_cast<const uint8_t*>(data);
  char line[82];
  while (count > 0) {
    const uint32_t n = std::min<uint32_t>(count, 40);
    for (uint32_t i = 0; i < n; ++i) {
      line[2 * i] = kDigits[p[i] >> 4];
      line[2 * i + 1] = kDigits[p[i] & 15];
    }
    line[2 * n] = '\r';
    line[2 * n + 1] = '\n';
    if (!WriteData(line, 2 * n + 2)) return 0;
    p += n;
    count -= n;
  }
  return 1;
}

}  // namespace graphics
