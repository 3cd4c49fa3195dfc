// The PostScript output channel the engine writes through: raw data, DSC resource
// brackets, hexadecimal lines and packed procedure calls, all through one writer
// (graphics/pswriter.h) that sends them to a printer's DC or a file; with the list of fonts
// the job can download and the font selected last. The printing subsystem's PostScript
// device builds its job output on this channel.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "graphics/fontrecord.h"
#include "graphics/pswriter.h"
#include "win/windows.h"

namespace graphics {

// Flags of a downloadable font.
enum : uint8_t {
  PSFONT_BOLD = 0x01,
  PSFONT_ITALIC = 0x02,
  PSFONT_SUBSTITUTED = 0x04,  // the TrueType conversion failed and a Type 1 font stood in
  PSFONT_DOWNLOADED = 0x08,
};

enum : int16_t {
  PSFONTTYPE_TYPE1 = 0,
  PSFONTTYPE_TRUETYPE = 1,
};

struct PostScriptFontEntry {
  PostScriptFontEntry() = default;
  ~PostScriptFontEntry();
  PostScriptFontEntry(const PostScriptFontEntry&) = delete;
  PostScriptFontEntry& operator=(const PostScriptFontEntry&) = delete;

  int16_t type = PSFONTTYPE_TYPE1;
  std::string face;
  std::string psName;
  std::string pfbPath;  // Type 1 fonts
  std::string pfmPath;  // dropped once the widths are read
  // Widths of characters first..last in thousandths of the size, from the metrics file.
  std::vector<int16_t> widths;
  uint8_t firstChar = 0;
  uint8_t lastChar = 0;
  uint8_t defaultChar = 0;
  HGLOBAL converted = 0;  // a converted TrueType font, owned
  uint32_t convertedSize = 0;
  uint8_t flags = 0;
};

struct PostScriptFontList {
  std::vector<std::unique_ptr<PostScriptFontEntry>> entries;
};

class CPostScriptDevice {
 public:
  CPostScriptDevice() = default;
  ~CPostScriptDevice();
  CPostScriptDevice(const CPostScriptDevice&) = delete;
  CPostScriptDevice& operator=(const CPostScriptDevice&) = delete;

  // Creates the output file (a DOS path) with a writer on it and builds the font list;
  // false when the file cannot be made.
  bool OpenFile(const char* path);
  // Flushes and frees the writer and closes the file; false when a write failed on the way.
  bool Close();
  bool IsOpen() const { return m_writer != nullptr; }

  // The writer of a document that its owner opened (on a printer or on a file it keeps);
  // Close does not close that file. Detach flushes it and hands it back.
  void AttachWriter(std::unique_ptr<PSWriter> writer);
  std::unique_ptr<PSWriter> DetachWriter();
  PSWriter* Writer() const { return m_writer.get(); }

  // Each returns 1 when every byte so far reached the printer or the file.
  int16_t WriteData(const void* data, uint32_t count);
  // A packed token (broken at blanks into lines of 80 columns) ending an operator.
  int16_t WriteText(const char* text);
  // A comment line, or text that ends its line.
  int16_t WriteLine(const char* text);
  int16_t BeginResource(const char* type, const char* name);
  // Starts its own line after data that did not end one.
  int16_t EndResource();
  // Upper-case hexadecimal, 40 bytes to a line, each ended by CR LF.
  int16_t WriteHexLines(const void* data, uint32_t count);

  PostScriptFontList& Fonts() { return m_fonts; }
  // The font record text is drawn in, and the one SelectPostScriptFont chose last.
  FontRecord m_currentFont;
  FontRecord m_lastSelected;
  bool m_haveLastSelected = false;
  // A GDI DC of the printer the job is for (0: the engine's memory DC stands in).
  HDC m_innerDC = 0;
  // The widths of characters 0..254 of the selected font in device units, and its name.
  int16_t m_widths[255] = {};
  std::string m_selectedName;

 private:
  int16_t Result() const { return m_writer && !m_writer->failed ? 1 : 0; }

  std::unique_ptr<PSWriter> m_writer;
  // The file OpenFile made (HFILE_ERROR for an attached writer's).
  HFILE m_file = HFILE_ERROR;
  PostScriptFontList m_fonts;
};

}  // namespace graphics
