/*
 * Forwards text, data, hexadecimal lines and resource brackets to one owned PSWriter and turns its
 * failed flag into a result of 1 or 0. The writer keeps that flag, so one failed write makes later
 * results 0 as well. OpenFile and AttachWriter both close what was open before; of the two,
 * OpenFile alone sets m_file and fills the font list. Output waits in the writer's buffer until
 * that is full or Close or DetachWriter flushes it.
 */
#include "graphics/postscriptdevice.h"

#include <algorithm>
#include <cstring>
#include <string>

#include "graphics/psfonts.h"

namespace graphics {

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
  if (m_file == HFILE_ERROR) return false;
  auto writer = std::make_unique<PSWriter>();
  InitPSWriterForFile(*writer, m_file);
  m_writer = std::move(writer);
  BuildPostScriptFontList(m_fonts);
  return true;
}

bool CPostScriptDevice::Close() {
  bool ok = true;
  if (m_writer) {
    // The flush comes before failed is read, because the last buffered bytes may be the ones that
    // fail.
    Flush(*m_writer);
    ok = !m_writer->failed;
    m_writer.reset();
  }
  if (m_file != HFILE_ERROR) {
    // _lclose stands first in the condition so that the handle is closed even after a failed
    // write.
    ok = _lclose(m_file) != HFILE_ERROR && ok;
    m_file = HFILE_ERROR;
  }
  return ok;
}

void CPostScriptDevice::AttachWriter(std::unique_ptr<PSWriter> writer) {
  Close();
  m_writer = std::move(writer);
}

std::unique_ptr<PSWriter> CPostScriptDevice::DetachWriter() {
  if (m_writer) Flush(*m_writer);
  return std::move(m_writer);
}

int16_t CPostScriptDevice::WriteData(const void* data, uint32_t count) {
  if (!m_writer || (!data && count)) return 0;
  graphics::WriteData(*m_writer, data, count);
  return Result();
}

int16_t CPostScriptDevice::WriteText(const char* text) {
  if (!m_writer || !text) return 0;
  EmitString(*m_writer, text, true, false);
  return Result();
}

int16_t CPostScriptDevice::WriteLine(const char* text) {
  if (!m_writer || !text) return 0;
  EmitString(*m_writer, text, true, false);
  // A text starting with % has already ended its line in EmitToken and left column 0, so no second
  // line end follows.
  if (m_writer->column != 0) {
    AppendToBuffer(*m_writer, "\r\n", 2);
    m_writer->column = 0;
  }
  return Result();
}

int16_t CPostScriptDevice::BeginResource(const char* type, const char* name) {
  if (!m_writer) return 0;
  graphics::BeginResource(*m_writer, type, name);
  return Result();
}

int16_t CPostScriptDevice::EndResource() {
  if (!m_writer) return 0;
  graphics::EndResource(*m_writer);
  return Result();
}

int16_t CPostScriptDevice::WriteHexLines(const void* data, uint32_t count) {
  if (!m_writer || (!data && count)) return 0;
  EmitHexData(*m_writer, static_cast<const uint8_t*>(data), count);
  return Result();
}

}  // namespace graphics
