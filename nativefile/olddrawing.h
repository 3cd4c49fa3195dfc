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
#include "imaging/vbm.h"
#include "nativefile/oldimport.h"
#include "win/windows.h"

namespace nativefile {

enum : uint8_t {
  OLDREC_READ_ERROR = 0,
  OLDREC_END = 254,
  OLDREC_VERSION = 255,
  OLDREC_ELEMENT = 7,
};

// The sub-records that follow an element's record (type 7) and belong to it.
enum : uint8_t {
  OLDSUB_POINTS = 3,        // the point array of the point kinds
  OLDSUB_TEXT = 4,          // the text of a text element, its length taken from the bytes
  OLDSUB_COLORS = 6,        // a raster's colour table, or a raster's packed DIB whole
  OLDSUB_OBJECT_TEXT = 8,   // the text of a text element, cut at the length it declares
  OLDSUB_RASTER_ROWS = 20,  // a raster's rows, one after another
  OLDSUB_TABLE = 31,        // the run table of kinds 25 and 29 (ReadOldTableRecord)
  OLDSUB_RASTER_BAND = 32,  // a band of a raster's rows: an 8-byte head, then the rows
  OLDSUB_TABLE_DATA = 34,   // one table entry's data
  // Right after a table's data these carry the table's tail; elsewhere a raster's colours.
  OLDSUB_TABLE_TAIL = 35,
  OLDSUB_TABLE_TAIL_B = 36,
  OLDSUB_RASTER_COLORS = 35,
  OLDSUB_RASTER_COLORS_B = 36,
};

// Fields of the element record that its sub-records read: a raster's bits per pixel, row
// length in bytes, planes, height and width, and its first colour (the second is the
// record's colour at REC_COLOR); a text's character height and width.
enum : uint16_t {
  OLDOBJ_BITS = 44,
  OLDOBJ_ROW_LENGTH = 46,
  OLDOBJ_PLANES = 48,
  OLDOBJ_HEIGHT = 50,
  OLDOBJ_WIDTH = 52,
  OLDOBJ_COLOR_0 = 56,
  OLDOBJ_TEXT_HEIGHT = 39,
  OLDOBJ_TEXT_WIDTH = 41,
};
// The kind of an element once raster rows were read into it.
inline constexpr uint8_t kOldRasterKind = 26;
// A raster of more pixels or pixel bytes than these is refused: no drawing of the older format
// holds one so large, and the bands of a damaged file could otherwise ask for gigabytes (the
// packed DIB a raster becomes takes up to three bytes a pixel).
inline constexpr uint64_t kOldMaxRasterPixels = 4ull << 20;
inline constexpr uint64_t kOldMaxRasterBytes = 16ull << 20;

// ReadOldObjectRecord's answers.
enum : int16_t {
  OLDOBJ_TAKEN = 1,
  OLDOBJ_NOT_TAKEN = 0,       // no sub-record of the element: its header is left pending
  OLDOBJ_BAD = -1,            // read, but its payload does not fit the element
  OLDOBJ_SOURCE_FAILED = -2,  // the source ended inside the payload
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

// An element while its sub-records are read: its record, and the raster that sub-records 20
// and 32 build in a VBM together with a colour table of sub-record 6 that came before it.
struct COldObject {
  explicit COldObject(document::RecordAddress element) : record(element) {}
  ~COldObject();
  COldObject(const COldObject&) = delete;
  COldObject& operator=(const COldObject&) = delete;

  document::RecordAddress record = 0;
  imaging::DeviceBitmap vbm = 0;
  std::vector<uint32_t> colors;
  uint16_t rowLength = 0;  // the record's row length when the VBM was made
};

// One sub-record of the element whose header has been read (type): OLDOBJ_TAKEN when it was
// read, whether into the element or passed over as one the element has no place for;
// OLDOBJ_NOT_TAKEN for a type that is not an element's (nothing read); OLDOBJ_BAD when the
// payload was read but does not fit (the element keeps none of it); OLDOBJ_SOURCE_FAILED
// when the payload cannot be had. Blocks are allocated with flags.
int16_t ReadOldObjectRecord(COldObject& object, uint8_t type, UINT flags, COldFormatReader& reader);
// Hands the raster the sub-records built to the record, as a packed DIB at 34 which the record
// also owns as its data block, and frees the VBM; false when memory ran out.
bool FinishOldObject(COldObject& object, UINT flags);

// The previous element record version; 0 selects the default (1 for version-1 files, 5
// otherwise).
int16_t SetOldElementVersion(COldFormatImport& state, int16_t version);

// Registers ReadOldDrawingFile as the drawing reader's fallback for files without the RIFF
// form (key (3, 15)).
void RegisterOldFormatReader();

}  // namespace nativefile
