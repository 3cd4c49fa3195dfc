// Drawings of the program's earlier generation: a flat sequence of byte records (a length
// byte, 255 announcing an extended length of 4 bytes in version-1 files and 2 in version-2
// files, a type byte and the body, run-length packed in version 2 except for types 96 to
// 160). The reader builds the page list part, its pages and layers, and hands every drawing
// element to the element converter. The same reader takes the data from a global block (the
// clipboard's and OLE's native data).
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/drawing.h"
#include "document/recordstore.h"
#include "nativefile/oldimport.h"
#include "win/windows.h"

namespace nativefile {

enum : uint8_t {
  OLDREC_READ_ERROR = 0,
  OLDREC_END = 254,
  OLDREC_VERSION = 255,
  OLDREC_ELEMENT = 7,
};

// Extended lengths above this cannot be taken: the reader stops with failure.
inline constexpr uint32_t kOldMaxRecordLength = 65535;
// Owned elements nest at most this deep.
inline constexpr int kOldMaxElementDepth = 32;
inline constexpr uint32_t kOldReadBufferSize = 0x7FFF;

// The source and the record being read.
class COldFormatReader {
 public:
  COldFormatReader() = default;
  ~COldFormatReader();
  COldFormatReader(const COldFormatReader&) = delete;
  COldFormatReader& operator=(const COldFormatReader&) = delete;

  // A file by name (read only, others may read it too), or the drawing data of a global
  // block: a 9-byte header (a byte, the 32-bit length of the data, two 16-bit lengths of
  // what precedes the data) and the data after it. Reads the version record. False when
  // the source cannot be opened or is no older-format drawing.
  [[nodiscard]] bool OpenFile(const char* fileName);
  [[nodiscard]] bool OpenBlock(HGLOBAL block);
  // False when the file could not be closed.
  bool Close();

  int16_t Version() const { return m_version; }
  // The pending record's type, or the next record's header read: OLDREC_END at the end of
  // the source, OLDREC_READ_ERROR on a read error or an extended length above
  // kOldMaxRecordLength.
  uint8_t ReadOldRecordHeader();
  uint32_t RecordLength() const { return m_length; }
  // The current record's body, unpacked when the record is packed (at most out's capacity
  // of kOldMaxRecordLength bytes; a packed run past it is cut); the header is taken. False
  // when the source ends inside it.
  [[nodiscard]] bool ReadOldFormatItem(std::vector<uint8_t>& out);
  // Passes over the current record's body.
  bool SkipOldRecord();
  bool IsPacked(uint8_t type) const { return m_version >= 2 && (type < 96 || type > 160); }

 private:
  bool Fill();
  bool ReadBytes(uint8_t* out, uint32_t count);

  HFILE m_file = HFILE_ERROR;
  const uint8_t* m_block = nullptr;  // the block's drawing data while it is open
  HGLOBAL m_blockHandle = 0;
  uint32_t m_blockSize = 0;
  uint32_t m_blockAt = 0;
  std::unique_ptr<uint8_t[]> m_buffer;
  uint32_t m_fill = 0;
  uint32_t m_at = 0;
  bool m_done = false;
  int16_t m_version = 0;
  bool m_pending = false;
  uint8_t m_type = 0;
  uint32_t m_length = 0;
};

// Unpacks a version-2 body: 0xFF, a count n and a value v stand for n copies of v (cut to the
// room left), any other byte for itself.
void ReadOldPacked(const uint8_t* in, size_t count, std::vector<uint8_t>& out, size_t limit);

// Reads the file (a name) or the block (an empty name) into the drawing: a page list part
// with its pages, layers and the converted symbols. 1 on success; on failure the drawing
// gets no page list.
int16_t ReadOldDrawingFile(document::CDrawing& drawing, const char* fileName, HGLOBAL block);

// Whether clipboard data holds an older-format drawing: its bytes 9, 10 and 11 are 1, 255
// and 2 (a version-2 drawing).
bool IsOldFormatClipboardData(HGLOBAL block);

// The record dispatcher until the end of the drawing (true) or a stop (false).
bool ReadOldDrawingRecords(COldFormatReader& reader, COldFormatImport& state);

// The table sub-record of elements of kinds 25 and 29: 1 when read into the element, -1
// when a record is missing or of the wrong length, or a block cannot be had (nothing is
// then left allocated), and for an element of another kind. The elements the table lists
// are read one level below the element's depth.
int16_t ReadOldTableRecord(document::RecordAddress element, UINT allocFlags,
                           COldFormatReader& reader, COldFormatImport& state, int depth = 0);

// The previous element record version; 0 selects the default (1 for version-1 files, 5
// otherwise).
int16_t SetOldElementVersion(COldFormatImport& state, int16_t version);

// Registers ReadOldDrawingFile as the drawing reader's fallback for files without the RIFF
// form (key (3, 15)).
void RegisterOldFormatReader();

}  // namespace nativefile
