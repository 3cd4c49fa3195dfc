/*
 * Imports drawings of the older record format, from a file or a global block, as a page list
 * appended to a CDrawing. COldFormatReader buffers the bytes and hands out one record at a time; a
 * header stays pending until its body is read or skipped, so a function can look at a type and
 * leave the record to its caller. ReadOldDrawingRecords dispatches: ReadElement builds elements
 * recursively as store records that are converted and freed, while LoadRecord puts settings into
 * the shared COldFormatImport. FinishOldFormatImport applies page sizes, fills and layer names
 * after the last record.
 */
#include "nativefile/olddrawing.h"

#include <algorithm>
#include <cstring>

#include "document/propertylist.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "foundation/taskregistry.h"
#include "foundation/winrecords.h"
#include "graphics/colorrecord.h"
#include "graphics/interiorfill.h"
#include "graphics/linefill.h"
#include "imaging/vbm.h"
#include "nativefile/drawingfile.h"
#include "nativefile/elementconvert.h"
#include "stream/drawingstream.h"

namespace nativefile {
namespace {

using document::RecordAddress;

constexpr uint16_t kElementBytes = document::kRecordSize;
// Handlers of the task's registry for the records the import hands on.
using OldRecordHandler = int16_t (*)(COldFormatReader& reader, COldFormatImport& state,
                                     uint8_t type);
using OldSkipHandler = int16_t (*)(COldFormatReader& reader, uint8_t type);
constexpr uint32_t kRecordHandlerKey = foundation::MakeHandlerKey(4, 13);
constexpr uint32_t kSkipHandlerKey = foundation::MakeHandlerKey(0, 14);
using ProgressHandler = int16_t (*)(uint32_t bytes);
constexpr uint32_t kProgressKey = foundation::MakeHandlerKey(5, 33);

// A read beyond the end gives 0 instead of failing, so callers to whom the length matters check it
// first. The result is signed: bytes FE FF give -2.
int16_t Word(const std::vector<uint8_t>& b, size_t at) {
  if (at + 2 > b.size()) return 0;
  return int16_t(foundation::Le16(b.data() + at));
}
uint32_t Long(const std::vector<uint8_t>& b, size_t at) {
  if (at + 4 > b.size()) return 0;
  return foundation::Le32(b.data() + at);
}

// Copies the bytes into a new global block that the caller owns. Size 0 still allocates one byte,
// so a null result always means failure and not an empty input.
HGLOBAL BlockOf(const void* bytes, size_t size, UINT flags) {
  HGLOBAL h = GlobalAlloc(flags | GMEM_ZEROINIT, DWORD(std::max<size_t>(size, 1)));
  if (!h) return 0;
  if (size) {
    void* p = GlobalLock(h);
    if (!p) {
      GlobalFree(h);
      return 0;
    }
    std::memcpy(p, bytes, size);
    GlobalUnlock(h);
  }
  return h;
}

// Equal edges do not count as empty, so a horizontal line whose top equals its bottom is kept.
bool HasEmptyBounds(RecordAddress r) {
  const document::Rect16 b = document::GetRecordBounds(r);
  return b.left > b.right || b.top > b.bottom;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// The source

COldFormatReader::~COldFormatReader() {
  Close();
}

bool COldFormatReader::OpenFile(const char* fileName) {
  OFSTRUCT of{};
  m_file = ::OpenFile(fileName, &of, OF_READ | OF_SHARE_DENY_WRITE);
  if (m_file == HFILE_ERROR) return false;
  m_buffer = foundation::TryNewArray<uint8_t>(kOldReadBufferSize);
  if (!m_buffer) return false;
  // The version record: length 1, type 255, the version.
  uint8_t head[3];
  // The version record is read as plain bytes and not through ReadOldRecordHeader, because the
  // width of a long record length depends on the version found here. On failure the file stays
  // open until Close or the destructor.
  if (!ReadBytes(head, 3) || head[0] != 1 || head[1] != OLDREC_VERSION ||
      (head[2] != 1 && head[2] != 2)) {
    return false;
  }
  m_version = head[2];
  return true;
}

// The block starts with 9 bytes: the record data's length at 1 and, at 5 and 7, the lengths of two
// stretches that lie before the records. With 10 and 20 there, the records start at 39.
bool COldFormatReader::OpenBlock(HGLOBAL block) {
  const DWORD size = block ? GlobalSize(block) : 0;
  if (size < 9) return false;
  const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
  if (!p) return false;
  const uint32_t length = foundation::Le32(p + 1);
  const uint16_t before1 = foundation::Le16(p + 5), before2 = foundation::Le16(p + 7);
  const uint64_t start = 9ull + before1 + before2;
  if (start > size) {
    GlobalUnlock(block);
    return false;
  }
  // From here the block stays locked, because m_block points into it. The failures below leave the
  // unlocking to Close.
  m_blockHandle = block;
  m_block = p + start;
  // The smaller of the declared length and what the block really has counts: a block of 200 bytes
  // with start 39 and a declared length of 500 gives 161.
  m_blockSize = uint32_t(std::min<uint64_t>(length, size - start));
  m_buffer = foundation::TryNewArray<uint8_t>(kOldReadBufferSize);
  if (!m_buffer) return false;
  uint8_t head[3];
  if (!ReadBytes(head, 3) || head[0] != 1 || head[1] != OLDREC_VERSION ||
      (head[2] != 1 && head[2] != 2)) {
    return false;
  }
  m_version = head[2];
  return true;
}

// Can be called again, since the handles are reset; the destructor relies on that. A block is
// unlocked but not freed, as it belongs to the caller. False means that closing the file failed.
bool COldFormatReader::Close() {
  bool ok = true;
  if (m_file != HFILE_ERROR) ok = _lclose(m_file) != HFILE_ERROR;
  m_file = HFILE_ERROR;
  if (m_blockHandle) GlobalUnlock(m_blockHandle);
  m_blockHandle = 0;
  m_block = nullptr;
  return ok;
}

// Replaces the whole buffer, so it must be called only when m_at has reached m_fill. A read error
// counts as the end of the data, and once nothing more comes m_done makes later calls fail at
// once. Progress is reported before the read and in whole buffers, whatever the read then yields.
bool COldFormatReader::Fill() {
  if (m_done) return false;
  if (const auto progress = foundation::LookupTaskHandlerAs<ProgressHandler>(kProgressKey)) {
    progress(kOldReadBufferSize);
  }
  uint32_t got = 0;
  if (m_file != HFILE_ERROR) {
    const UINT n = _lread(m_file, m_buffer.get(), kOldReadBufferSize);
    got = n == UINT(HFILE_ERROR) ? 0 : n;
  } else if (m_block) {
    got = std::min(kOldReadBufferSize, m_blockSize - m_blockAt);
    std::memcpy(m_buffer.get(), m_block + m_blockAt, got);
    m_blockAt += got;
  }
  m_fill = got;
  m_at = 0;
  if (got == 0) m_done = true;
  return got != 0;
}

// Crosses buffer borders as needed. On false, the bytes that were left have already been copied
// and consumed, so the call cannot be repeated.
bool COldFormatReader::ReadBytes(uint8_t* out, uint32_t count) {
  while (count > 0) {
    if (m_at == m_fill && !Fill()) return false;
    const uint32_t n = std::min(count, m_fill - m_at);
    std::memcpy(out, m_buffer.get() + m_at, n);
    m_at += n;
    out += n;
    count -= n;
  }
  return true;
}

// A header is a length byte, a longer length when that byte is 255, and the type. With version 2,
// the bytes FF 2C 01 05 announce 300 bytes of type 5. While a header is pending, further calls
// return its type without reading, which is how callers peek.
uint8_t COldFormatReader::ReadOldRecordHeader() {
  if (m_pending) return m_type;
  uint8_t length;
  // The end of the data gives the same type as an end record, so a source without one still ends
  // normally. No header is pending then, and a following SkipOldRecord does nothing.
  if (!ReadBytes(&length, 1)) return OLDREC_END;
  uint32_t full = length;
  if (length == 255) {
    // Zeroed so that the two-byte length of version 2 can be taken as a 32-bit value too.
    uint8_t ext[4] = {};
    const uint32_t width = m_version == 1 ? 4 : 2;
    if (!ReadBytes(ext, width)) return OLDREC_END;
    full = foundation::Le32(ext);
    // Cutting such a length to 16 bits would read the rest of the record as records.
    if (full > kOldMaxRecordLength) {
      m_done = true;
      return OLDREC_READ_ERROR;
    }
  }
  uint8_t type;
  if (!ReadBytes(&type, 1)) return OLDREC_END;
  m_pending = true;
  m_type = type;
  m_length = full;
  return type;
}

// Expands runs: FF, a count and a value stand for that many copies, other bytes for themselves. 41
// FF 03 20 42 becomes 41 20 20 20 42, and a plain FF has to be packed as FF 01 FF. The output
// never grows past limit through these runs, as the last one is cut to fit.
void ReadOldPacked(const uint8_t* in, size_t count, std::vector<uint8_t>& out, size_t limit) {
  for (size_t i = 0; i < count && out.size() < limit;) {
    if (in[i] != 0xFF) {
      out.push_back(in[i++]);
      continue;
    }
    if (i + 2 >= count) break;  // an escape cut short
    const size_t n = std::min<size_t>(in[i + 1], limit - out.size());
    out.insert(out.end(), n, in[i + 2]);
    i += 3;
  }
}

// Takes the pending header even when the body then cannot be read, so a failed call is not to be
// repeated. The allocation is bounded, because ReadOldRecordHeader refuses lengths above
// kOldMaxRecordLength.
bool COldFormatReader::ReadOldFormatItem(std::vector<uint8_t>& out) {
  out.clear();
  if (!m_pending) return false;
  m_pending = false;
  std::vector<uint8_t> raw(m_length);
  if (!ReadBytes(raw.data(), m_length)) return false;
  if (IsPacked(m_type)) {
    ReadOldPacked(raw.data(), raw.size(), out, kOldMaxRecordLength);
  } else {
    out.swap(raw);
  }
  return true;
}

bool COldFormatReader::SkipOldRecord() {
  if (!m_pending) return true;
  // A registered handler sees the record first, with its header still pending. A non-zero answer
  // means that it dealt with the body as well, so nothing is dropped here.
  if (const auto skip = foundation::LookupTaskHandlerAs<OldSkipHandler>(kSkipHandlerKey)) {
    if (skip(*this, m_type)) {
      m_pending = false;
      return true;
    }
  }
  m_pending = false;
  // The body is passed through the buffer without being collected, so skipping a long record
  // allocates nothing.
  uint32_t left = m_length;
  while (left > 0) {
    if (m_at == m_fill && !Fill()) return false;
    const uint32_t n = std::min(left, m_fill - m_at);
    m_at += n;
    left -= n;
  }
  return true;
}

// ---------------------------------------------------------------------------------------------
// Elements

int16_t SetOldElementVersion(COldFormatImport& state, int16_t version) {
  // Version 0 asks for the default: 1 for files of version 1 and 5 for the others, so fileVersion
  // must be set before. The previous value is returned so that a caller can restore it.
  const int16_t previous = state.elementVersion;
  state.elementVersion = version != 0 ? version : (state.fileVersion == 1 ? 1 : 5);
  return previous;
}

namespace {

// Records come from the source byte by byte, with the handles and addresses they had when written.
// The code below takes a non-zero handle word as data already attached, so these words must be
// cleared first; where they lie depends on the kind.
void ClearSessionLinks(RecordAddress r) {
  const uint8_t kind = document::GetRecordKind(r);
  // A handle of the writing session means nothing here, shared or not; the flag goes too, so
  // that a block the reader attaches is the record's own.
  document::SetRecordWord(r, document::REC_DATA_BLOCK, 0);
  document::SetRecordByte(
      r, document::REC_FLAGS,
      uint8_t(document::GetRecordByte(r, document::REC_FLAGS) & ~document::RECFLAG_SHARED_DATA));
  document::SetRecordLong(r, document::REC_NEXT, 0);
  document::SetRecordLong(r, document::REC_PREV, 0);
  document::SetRecordWord(r, EREC_NAME, 0);
  switch (kind) {
    case 1:
    case 8:
    case 16:
    case 19:
    case 23:
    case 24:
      document::SetRecordWord(r, 39, 0);
      break;
    case 2:
      // The member count right behind this address, at 38 here and at 43 for kinds 17, 20, 27 and
      // 28, is left alone: ReadElement needs it to know how many elements follow.
      document::SetRecordLong(r, 34, 0);
      break;
    case 5:
    case 12:
    case 22:
    case 26:
    case 30:
      document::SetRecordWord(r, 34, 0);
      break;
    case 25:
    case 29:
      document::SetRecordWord(r, 44, 0);
      document::SetRecordWord(r, 34, 0);
      break;
    case 17:
    case 20:
    case 27:
    case 28:
      document::SetRecordLong(r, 39, 0);
      document::SetRecordLong(r, 45, 0);
      break;
    default:
      break;
  }
}

// After the record and sub-records of these kinds come their member elements, as many as the
// record's count says.
bool IsOwnerKind(uint8_t kind) {
  return kind == 2 || kind == 17 || kind == 20 || kind == 27 || kind == 28;
}

// Kind 5 with a text length of 0, or any kind with inverted bounds. ReadElement leaves such
// members out of their owner's chain; elements at the top level are not tested.
bool IsEmptyElement(RecordAddress r) {
  const uint8_t kind = document::GetRecordKind(r);
  return (kind == 5 && document::GetRecordWord(r, 37) == 0) || HasEmptyBounds(r);
}

// Raster rows of an element: rowLength bytes each from the payload, padded to an even length
// with 0xFF when rowLength is odd (the pad stands for white in every layout a VBM can have),
// written into the rows from firstRow on. Rows the payload does not reach, and rows beyond the
// VBM, are left as they are.
void WriteOldRasterRows(imaging::DeviceBitmap vbm, int32_t firstRow, int32_t count,
                        const uint8_t* rows, size_t size, uint16_t rowLength) {
  if (rowLength == 0) return;
  const uint32_t padded = rowLength + (rowLength & 1u);
  const int32_t height = imaging::GetVbmInfo(vbm, imaging::VBMINFO_HEIGHT);
  const uint32_t vbmRow = uint32_t(imaging::GetVbmInfo(vbm, imaging::VBMINFO_ROW_BYTES));
  // Just rowLength bytes are overwritten for each row, so with a length of 5 the sixth byte stays
  // 0xFF throughout.
  std::vector<uint8_t> row(padded, 0xFF);
  for (int32_t i = 0; i < count && firstRow + i < height; ++i) {
    const size_t at = size_t(i) * rowLength;
    // Rows above the top are skipped, but their bytes still count in the payload: from row -2 on,
    // payload rows 2, 3 and 4 land in bitmap rows 0, 1 and 2.
    if (firstRow + i < 0) continue;
    if (at + rowLength > size) break;
    std::memcpy(row.data(), rows + at, rowLength);
    uint8_t* to = imaging::LockVbmRow(vbm, firstRow + i);
    if (!to) break;
    // A source row longer than the bitmap's is cut; a shorter one leaves the rest of the bitmap
    // row untouched.
    std::memcpy(to, row.data(), std::min(padded, vbmRow));
    imaging::UnlockVbmRow(vbm, firstRow + i);
  }
}

// The VBM of a raster element, made from the record's width, height, planes, bits and row
// length on the first raster sub-record, with a colour table that came before it; 0 when the
// record describes no bitmap a VBM can hold.
imaging::DeviceBitmap OldObjectVbm(COldObject& object, UINT flags) {
  if (object.vbm) return object.vbm;
  const RecordAddress r = object.record;
  const int16_t width = document::GetRecordWord(r, OLDOBJ_WIDTH);
  const int16_t height = document::GetRecordWord(r, OLDOBJ_HEIGHT);
  const int16_t planes = document::GetRecordWord(r, OLDOBJ_PLANES);
  const int16_t bits = document::GetRecordWord(r, OLDOBJ_BITS);
  const int16_t rowLength = document::GetRecordWord(r, OLDOBJ_ROW_LENGTH);
  // Planes and bits are handed on as bytes, hence the limit of 255. Zero or negative sizes would
  // become huge or empty bitmaps once cast to unsigned.
  if (width <= 0 || height <= 0 || rowLength <= 0 || planes <= 0 || planes > 255 || bits <= 0 ||
      bits > 255) {
    return 0;
  }
  // Bytes of one row in one plane, rounded up to whole 16-bit words: 10 pixels of 4 bits are 40
  // bits, which take 3 words or 6 bytes. The limits are checked in 64 bits before anything is
  // allocated.
  const uint64_t plane = ((uint64_t(bits) * uint64_t(width) + 15) / 16) * 2;
  if (plane * uint64_t(planes) * uint64_t(height) > kOldMaxRasterBytes ||
      uint64_t(width) * uint64_t(height) > kOldMaxRasterPixels) {
    return 0;
  }
  object.vbm = imaging::CreateVbmSized(uint16_t(width), uint16_t(height), uint8_t(planes),
                                       uint8_t(bits), flags);
  // Kept apart from the record, where OLDSUB_RASTER_ROWS may round the row length up to even.
  // Bands that come later still need the unrounded one.
  object.rowLength = uint16_t(rowLength);
  if (object.vbm && !object.colors.empty()) {
    (void)imaging::SetVbmColors(object.vbm, 0, uint16_t(object.colors.size()),
                                object.colors.data());
  }
  return object.vbm;
}

// The colour count a raster element declares by its planes and bits; 0 for a layout without a
// colour table.
uint16_t DeclaredColorCount(RecordAddress r) {
  // One plane of 4 bits and 4 planes of one bit both give 16 colours, while one plane of 24 bits
  // gives 0.
  const int32_t depth = int32_t(document::GetRecordWord(r, OLDOBJ_PLANES)) *
                        int32_t(document::GetRecordWord(r, OLDOBJ_BITS));
  return depth >= 1 && depth <= 8 ? uint16_t(1u << depth) : 0;
}

bool IsTextKind(uint8_t kind) {
  return kind == 5 || kind == 12;
}

// Kind 22 is the raster before its rows; the first rows or band turn it into kOldRasterKind, so
// both must pass for further bands to be accepted.
bool IsRasterKind(uint8_t kind) {
  return kind == 22 || kind == kOldRasterKind;
}

}  // namespace

// Frees a bitmap that FinishOldObject did not get to, as when ReadElement gives up on a failed
// source.
COldObject::~COldObject() {
  if (vbm) imaging::FreeVbm(vbm);
}

// Applies one sub-record to the element. The type is tested before the body is read, because
// reading uses up the header, which an unknown type must keep for the caller. OLDOBJ_TAKEN says
// that the body was consumed, not that it changed something: a sub-record that does not suit the
// element's kind is swallowed the same way.
int16_t ReadOldObjectRecord(COldObject& object, uint8_t type, UINT flags,
                            COldFormatReader& reader) {
  switch (type) {
    case OLDSUB_POINTS:
    case OLDSUB_TEXT:
    case OLDSUB_COLORS:
    case OLDSUB_OBJECT_TEXT:
    case OLDSUB_RASTER_ROWS:
    case OLDSUB_RASTER_BAND:
    case OLDSUB_RASTER_COLORS:
    case OLDSUB_RASTER_COLORS_B:
      break;
    default:
      return OLDOBJ_NOT_TAKEN;  // the header stays for the record dispatcher
  }
  std::vector<uint8_t> body;
  if (!reader.ReadOldFormatItem(body)) return OLDOBJ_SOURCE_FAILED;
  const RecordAddress element = object.record;
  const uint8_t kind = document::GetRecordKind(element);
  switch (type) {
    case OLDSUB_POINTS: {
      // Text along a path keeps its points at 44, where its text fields leave room. Points
      // an element of another kind cannot hold are passed over.
      const uint16_t at = kind == 29 ? 44 : 39;
      if (!(kind == 1 || kind == 8 || kind == 16 || kind == 19 || kind == 23 || kind == 24 ||
            kind == 29)) {
        return OLDOBJ_TAKEN;
      }
      // A point takes 4 bytes. The upper limit keeps the block at 32756 bytes, just below 32 KB.
      // An element that already has points keeps them, as a second block would leave the first
      // without an owner.
      const size_t count = body.size() / 4;
      if (count < 2 || count > 8189 || document::GetRecordWord(element, at) != 0)
        return OLDOBJ_TAKEN;
      HGLOBAL h = BlockOf(body.data(), count * 4, flags);
      if (!h) return OLDOBJ_BAD;
      // Handles are kept as 16-bit words of the record. From here on the block belongs to the
      // element and goes with it.
      document::SetRecordWord(element, at, int16_t(uintptr_t(h)));
      document::SetRecordWord(element, 41, int16_t(count));
      return OLDOBJ_TAKEN;
    }
    case OLDSUB_TEXT: {
      // The text of a text element that has none yet, its length becoming the text's; for
      // any other element (and a text that has its text) the element's name.
      if (body.empty()) return OLDOBJ_TAKEN;
      if (!IsTextKind(kind) || document::GetRecordWord(element, 34) != 0) {
        if (document::GetRecordWord(element, EREC_NAME) != 0) return OLDOBJ_TAKEN;
        // Names are cut to 255 bytes, to which the closing zero is added.
        std::vector<uint8_t> name(body.begin(),
                                  body.begin() + long(std::min<size_t>(body.size(), 255)));
        name.push_back(0);
        HGLOBAL h = BlockOf(name.data(), name.size(), flags);
        if (!h) return OLDOBJ_BAD;
        document::SetRecordWord(element, EREC_NAME, int16_t(uintptr_t(h)));
        return OLDOBJ_TAKEN;
      }
      std::vector<uint8_t> text(body);
      text.push_back(0);
      HGLOBAL h = BlockOf(text.data(), text.size(), flags);
      if (!h) return OLDOBJ_BAD;
      document::SetRecordWord(element, 34, int16_t(uintptr_t(h)));
      // The length leaves out the closing zero and is capped at the largest value a signed word
      // holds.
      document::SetRecordWord(element, 37, int16_t(std::min<size_t>(body.size(), 0x7FFF)));
      return OLDOBJ_TAKEN;
    }
    case OLDSUB_OBJECT_TEXT: {
      if (!IsTextKind(kind) || body.empty()) return OLDOBJ_TAKEN;
      // Here the record's own length rules, unlike in OLDSUB_TEXT: with 5 declared, a body of 8
      // bytes gives its first 5 and one of 3 is refused. With nothing declared no text is
      // attached, but the width below is still filled in.
      const int16_t declared = document::GetRecordWord(element, 37);
      if (declared > 0 && body.size() < size_t(declared)) return OLDOBJ_BAD;
      if (declared > 0 && document::GetRecordWord(element, 34) == 0) {
        std::vector<uint8_t> text(body.begin(), body.begin() + declared);
        text.push_back(0);
        HGLOBAL h = BlockOf(text.data(), text.size(), flags);
        if (!h) return OLDOBJ_BAD;
        document::SetRecordWord(element, 34, int16_t(uintptr_t(h)));
      }
      // A text without a character width gets the usual one for its height.
      if (document::GetRecordWord(element, OLDOBJ_TEXT_WIDTH) == 0) {
        // A height of 140 gives a width of 80. The product is formed in 32 bits, as four times a
        // large height would not fit a word.
        document::SetRecordWord(
            element, OLDOBJ_TEXT_WIDTH,
            int16_t(int32_t(document::GetRecordWord(element, OLDOBJ_TEXT_HEIGHT)) * 4 / 7));
      }
      return OLDOBJ_TAKEN;
    }
    case OLDSUB_COLORS: {
      // The colour table of a raster; rasters of kinds 22 and 26 may instead carry their
      // picture whole as a packed DIB.
      const uint16_t declared = DeclaredColorCount(element);
      // An exact length marks a colour table: 16 declared colours need 64 bytes. The entries are
      // also kept in the object, since the table may come before the rows that create the bitmap.
      if (declared && body.size() == 4u * declared) {
        object.colors.resize(declared);
        for (uint16_t i = 0; i < declared; ++i)
          object.colors[i] = foundation::Le32(body.data() + 4 * size_t(i)) & 0xFFFFFF;
        if (object.vbm) (void)imaging::SetVbmColors(object.vbm, 0, declared, object.colors.data());
        return OLDOBJ_TAKEN;
      }
      // A packed DIB is recognised by its leading header size, 40 for a BITMAPINFOHEADER.
      if ((kind != 22 && kind != 26) || body.size() < 40 || foundation::Le32(body.data()) != 40)
        return OLDOBJ_BAD;
      if (document::GetRecordWord(element, 34) != 0) return OLDOBJ_TAKEN;
      HGLOBAL h = BlockOf(body.data(), body.size(), flags);
      if (!h) return OLDOBJ_BAD;
      // Both words name the same block, so it is one allocation and not two. FinishOldObject finds
      // them set and leaves this picture in place.
      document::SetRecordWord(element, 34, int16_t(uintptr_t(h)));
      document::SetRecordWord(element, document::REC_DATA_BLOCK, int16_t(uintptr_t(h)));
      return OLDOBJ_TAKEN;
    }
    case OLDSUB_RASTER_ROWS: {
      // Only rasters take rows: another element would become a raster and leave behind what
      // its own kind holds (its points, its text).
      if (!IsRasterKind(kind)) return OLDOBJ_TAKEN;
      if (object.vbm) return OLDOBJ_TAKEN;  // one bitmap to a raster
      const imaging::DeviceBitmap vbm = OldObjectVbm(object, flags);
      if (!vbm) return OLDOBJ_BAD;
      const uint16_t rowLength = object.rowLength;
      WriteOldRasterRows(vbm, 0, imaging::GetVbmInfo(vbm, imaging::VBMINFO_HEIGHT), body.data(),
                         body.size(), rowLength);
      if (rowLength & 1)
        document::SetRecordWord(element, OLDOBJ_ROW_LENGTH, int16_t(rowLength + 1));
      // The change of kind is seen by the next sub-record, as the kind is fetched from the record
      // on every call.
      document::SetRecordByte(element, 0, kOldRasterKind);
      return OLDOBJ_TAKEN;
    }
    case OLDSUB_RASTER_BAND: {
      if (!IsRasterKind(kind)) return OLDOBJ_TAKEN;
      // A band starts with 8 bytes, with its first row at 2 and its number of rows at 6; the pixel
      // rows follow from 8 on.
      if (body.size() < 8) return OLDOBJ_BAD;
      const imaging::DeviceBitmap vbm = OldObjectVbm(object, flags);
      if (!vbm) return OLDOBJ_BAD;
      // Bands hold rows of the length the raster had when its bitmap was made.
      WriteOldRasterRows(vbm, int16_t(foundation::Le16(body.data() + 2)),
                         int16_t(foundation::Le16(body.data() + 6)), body.data() + 8,
                         body.size() - 8, object.rowLength);
      document::SetRecordByte(element, 0, kOldRasterKind);
      return OLDOBJ_TAKEN;
    }
    case OLDSUB_RASTER_COLORS:
    case OLDSUB_RASTER_COLORS_B: {
      // These colours go straight into the bitmap, so they must come after the rows or band that
      // created it.
      if (!object.vbm) return OLDOBJ_BAD;
      std::vector<uint32_t> entries;
      // Up to three odd bytes after the two entries are tolerated.
      if (body.size() >= 8 && body.size() <= 11) {
        // Two entries stand for the element's own two colours.
        entries = {document::GetRecordLong(element, OLDOBJ_COLOR_0) & 0xFFFFFF,
                   document::GetRecordLong(element, document::REC_COLOR) & 0xFFFFFF};
      } else {
        for (size_t at = 0; at + 4 <= body.size(); at += 4)
          entries.push_back(foundation::Le32(body.data() + at) & 0xFFFFFF);
      }
      // A table of more than 256 colours is not applied, though the record still counts as taken.
      if (!entries.empty() && entries.size() <= 256)
        (void)imaging::SetVbmColors(object.vbm, 0, uint16_t(entries.size()), entries.data());
      return OLDOBJ_TAKEN;
    }
    default:
      return OLDOBJ_NOT_TAKEN;
  }
}

// Called once the sub-records are read. The bitmap is freed whatever the outcome; it becomes the
// element's picture only if none is attached yet. False means that the picture could not be made,
// and ReadElement then drops the element.
bool FinishOldObject(COldObject& object, UINT flags) {
  if (!object.vbm) return true;
  const RecordAddress r = object.record;
  bool kept = true;
  if (document::GetRecordWord(r, 34) == 0 &&
      document::GetRecordWord(r, document::REC_DATA_BLOCK) == 0) {
    // The converter and the record store know rasters by their packed DIB.
    HGLOBAL dib = imaging::VbmToPackedDib(object.vbm, flags);
    if (dib) {
      document::SetRecordWord(r, 34, int16_t(uintptr_t(dib)));
      document::SetRecordWord(r, document::REC_DATA_BLOCK, int16_t(uintptr_t(dib)));
    } else {
      kept = false;
    }
  }
  imaging::FreeVbm(object.vbm);
  object.vbm = 0;
  return kept;
}

namespace {

// Reads one element (its header pending): the record, its sub-records and its owned
// elements. 0 on failure (nothing left allocated).
RecordAddress ReadElement(COldFormatReader& reader, COldFormatImport& state, int depth) {
  // The order follows the stream: the record, its sub-records, its members and, for kinds 27 and
  // 28, one more element. Members, tiles and table elements come back here with depth + 1, so the
  // limit bounds the recursion whatever the nesting in the source.
  std::vector<uint8_t> body;
  if (depth > kOldMaxElementDepth || !reader.ReadOldFormatItem(body) || body.empty()) return 0;
  const RecordAddress r = document::NewStoreRecord(state.store);
  if (!r) return 0;
  // A body shorter than a full record shows that version 4 was really 3. The change is made in the
  // shared state, so it holds for later elements until another version record comes.
  if (body.size() < kElementBytes && state.elementVersion == 4) state.elementVersion = 3;
  // A longer body is cut to the record size; a shorter one leaves the remaining bytes as the store
  // created them.
  for (size_t i = 0; i < std::min<size_t>(body.size(), kElementBytes); ++i) {
    document::SetRecordByte(r, uint16_t(i), body[i]);
  }
  if (document::GetRecordKind(r) == document::kFreeRecordKind) {
    document::SetRecordByte(r, 0, 254);  // never a free slot
  }
  ClearSessionLinks(r);
  const uint8_t kind = document::GetRecordKind(r);
  // Its sub-records, until one that is not the element's.
  COldObject object{r};
  for (;;) {
    const uint8_t type = reader.ReadOldRecordHeader();
    if (type == OLDSUB_TABLE) {
      // One table to an element: a second is passed over rather than leave the first behind.
      if ((kind == 25 || kind == 29) && document::GetRecordWord(r, 34) != 0) {
        if (!reader.SkipOldRecord()) {
          document::FreeStoreRecord(r, state.store);
          return 0;
        }
        continue;
      }
      // A negative result costs the whole element. That includes a table on a kind other than 25
      // or 29, which ReadOldTableRecord refuses.
      if (ReadOldTableRecord(r, GMEM_MOVEABLE, reader, state, depth) < 0) {
        document::FreeStoreRecord(r, state.store);
        return 0;
      }
      continue;
    }
    const int16_t taken = ReadOldObjectRecord(object, type, GMEM_MOVEABLE, reader);
    if (taken == OLDOBJ_SOURCE_FAILED) {
      document::FreeStoreRecord(r, state.store);
      return 0;
    }
    // A header that was not taken is still pending, and the member loop below or the caller gets
    // it next.
    if (taken <= 0) break;
  }
  if (!FinishOldObject(object, GMEM_MOVEABLE)) {
    document::FreeStoreRecord(r, state.store);
    return 0;
  }
  if (IsOwnerKind(kind)) {
    const uint16_t countAt = kind == 2 ? 38 : 43;
    const uint16_t chainAt = kind == 2 ? 34 : 39;
    const int16_t count = document::GetRecordWord(r, countAt);
    // The chain is emptied first, so that freeing the element on a failure below meets no members.
    // Those are gathered in a chain of their own and freed separately until they are attached.
    document::SetRecordChain(r, chainAt, document::RecordChain{});
    document::RecordChain members;
    for (int16_t i = 0; i < count; ++i) {
      // Members must follow one another directly; any other record in between fails the owner and
      // all it has read. Empty members are dropped below but still use up one of the count.
      if (reader.ReadOldRecordHeader() != OLDREC_ELEMENT) {
        document::FreeChain(state.store, members);
        document::FreeStoreRecord(r, state.store);
        return 0;
      }
      const RecordAddress m = ReadElement(reader, state, depth + 1);
      if (!m) {
        document::FreeChain(state.store, members);
        document::FreeStoreRecord(r, state.store);
        return 0;
      }
      if (IsEmptyElement(m)) {
        document::FreeStoreRecord(m, state.store);
      } else {
        document::LinkStoreRecord(members, m);
      }
    }
    // The members now belong to the element, so the failure path below frees just the element.
    document::SetRecordChain(r, chainAt, members);
    if (kind == 27 || kind == 28) {
      RecordAddress tile = 0;
      if (reader.ReadOldRecordHeader() == OLDREC_ELEMENT)
        tile = ReadElement(reader, state, depth + 1);
      if (!tile) {
        document::FreeStoreRecord(r, state.store);
        return 0;
      }
      // A chain of one, which the store releases with its owner.
      document::RecordChain tileChain;
      document::LinkStoreRecord(tileChain, tile);
      document::SetRecordChain(r, 45, tileChain);
    }
  }
  return r;
}

// The loaders of the records whose bodies have a fixed length: 0 when the body has another
// length (the record is then not applied), 1 when applied, -1 when an allocation failed.
int16_t LoadRecord(COldFormatReader& reader, COldFormatImport& state, uint8_t type) {
  std::vector<uint8_t> body;
  // The body is consumed before any test of its length, so a result of 0 leaves the reader at the
  // next record and the import goes on.
  if (!reader.ReadOldFormatItem(body)) return -1;
  auto fixed = [&](size_t n) { return body.size() == n; };
  // A layer's record is created on its first use. Layers that no record mentions stay empty, and
  // FinishOldFormatImport leaves their pages' layers as they are.
  auto layer = [&]() -> OldLayerRecord& {
    auto& slot = state.layers[size_t(std::clamp<int16_t>(state.currentLayer, 0, kOldMaxLayer))];
    if (!slot) slot.emplace();
    return *slot;
  };
  // Null when no page list is being filled; the list settings are then dropped, yet their records
  // count as applied.
  document::PropertyList* listProps = state.pageList ? &state.pageList->Props() : nullptr;
  switch (type) {
    case 1:
      if (!fixed(4)) return 0;
      state.pageColor = int32_t(Long(body, 0));
      return 1;
    case 2: {
      if (!fixed(2)) return 0;
      // Two bytes become the first two characters of the face name and the rest of the font stays
      // zero. The font takes the next place in the table.
      LOGFONT font{};
      font.lfFaceName[0] = char(body[0]);
      font.lfFaceName[1] = char(body[1]);
      return AddOldFormatFont(state, font) < 0 ? -1 : 1;
    }
    case 5: {
      if (!fixed(4)) return 0;
      const int16_t v = Word(body, 0);
      // Negative indices are taken as the first layer.
      state.currentLayer = std::clamp<int16_t>(v, 0, kOldMaxLayer);
      return 1;
    }
    case 9:
      if (!fixed(4)) return 0;
      layer().color = Long(body, 0);
      return 1;
    case 10:
      if (!fixed(2)) return 0;
      layer().value10 = Word(body, 0) != 0 ? int32_t(0x33330000) : 0;
      return 1;
    case 14:
      if (!fixed(8)) return 0;
      for (int i = 0; i < 4 && listProps; ++i) {
        (void)listProps->SetProperty(uint16_t(207 + i), Word(body, size_t(2 * i)));
      }
      return 1;
    case 16:
      if (!fixed(2)) return 0;
      state.value16 = Word(body, 0);
      return 1;
    case 17:
      if (!fixed(2)) return 0;
      layer().value17 = Word(body, 0);
      return 1;
    case 18:
    case 19: {
      if (!state.drawing) return 1;
      // Text ends at its first zero byte, or with the body if there is none. Type 19 sets property
      // 112; each text of type 18 takes the next property number, and those past
      // kOldLastTextProperty are dropped without an error.
      std::string text(body.begin(), body.end());
      text = text.substr(0, text.find('\0'));
      uint16_t id = 112;
      if (type == 18) {
        if (state.nextTextProperty > kOldLastTextProperty) return 1;
        id = uint16_t(state.nextTextProperty++);
      }
      return state.drawing->Props().SetPropertyText(text.c_str(), id) ? 1 : -1;
    }
    case 21: {
      if (!fixed(51)) return 0;
      LOGFONT font = foundation::ReadLogFont(body.data() + 1);
      font.lfFaceName[LF_FACESIZE - 1] = 0;
      const uint8_t index = body[0];
      // An index beyond the table plus one would leave holes: the record is passed over.
      if (index > state.fonts.size()) return 0;
      // The index may name an existing font or the next free place: with 3 fonts, index 1 replaces
      // the second, 3 appends and 4 is passed over above.
      if (index == state.fonts.size()) return AddOldFormatFont(state, font) < 0 ? -1 : 1;
      state.fonts[index] = font;
      return 1;
    }
    case 22:
      if (!fixed(4)) return 0;
      if (listProps) {
        (void)listProps->SetProperty(202, Word(body, 0));
        (void)listProps->SetProperty(203, Word(body, 2));
      }
      return 1;
    case 23: {
      std::string name(body.begin(), body.end());
      layer().name = name.substr(0, name.find('\0'));
      return 1;
    }
    case 24:
      if (!fixed(1)) return 0;
      if (listProps) (void)listProps->SetProperty(201, body[0]);
      return 1;
    case 25:
      if (!fixed(2)) return 0;
      state.unitsPerInch = Word(body, 0);
      // Recomputed here and after record 26, so that the scale is up to date whichever of the two
      // comes last.
      RecomputeOldScale(state);
      return 1;
    case 26:
      if (!fixed(8)) return 0;
      state.metric = Word(body, 0);
      for (int i = 0; i < 3; ++i) {
        state.grid[i] = Word(body, size_t(2 + 2 * i));
        if (listProps) (void)listProps->SetProperty(uint16_t(204 + i), state.grid[i]);
      }
      RecomputeOldScale(state);
      return 1;
    case 27:
      if (!fixed(12)) return 0;
      // The first two values are the tile's width and height, the other four its margins in the
      // order left, top, right, bottom. FinishOldFormatImport makes the page size from all six.
      for (int i = 0; i < 6; ++i) state.pageValues[i] = Word(body, size_t(2 * i));
      state.tiling.tileWidth = state.pageValues[0];
      state.tiling.tileHeight = state.pageValues[1];
      state.tiling.rowsPerColumn = 0;
      return 1;
    case 28: {
      if (!fixed(17)) return 0;
      const uint8_t index = body[0];
      if (index < 32 || index > 63) return 0;  // a bad index: the record is passed over
      // Each pattern row takes two bytes, of which the first is kept: row 3 comes from byte 7.
      for (int row = 0; row < 8; ++row)
        state.patterns[index][size_t(row)] = body[size_t(1 + 2 * row)];
      return 1;
    }
    case 29:
      if (!fixed(2)) return 0;
      layer().value29 = Word(body, 0);
      return 1;
    case 30: {
      if (!fixed(6)) return 0;
      const uint8_t index = body[0];
      if (index >= 64) return 0;
      std::memcpy(state.entries30[index].data(), body.data() + 1, 5);
      return 1;
    }
    case 33: {
      if (!fixed(2)) return 0;
      const int16_t v = Word(body, 0);
      if (v < 0 || v > 4) return 0;
      // Version 0 goes back to the default for the file's version.
      SetOldElementVersion(state, v);
      return 1;
    }
    default:
      return 0;
  }
}

}  // namespace

// Turns a table record into the block kept in word 34 of the element. The head grows from 14 to 18
// bytes and each entry from 31 to 39: two entries need 76 bytes in the record and 96 in memory.
// The stream must then bring one data record per entry, an optional tail and any elements the
// first entry announces, in that order. The block is attached at the very end, so until then a
// failure has everything to free itself.
int16_t ReadOldTableRecord(RecordAddress element, UINT allocFlags, COldFormatReader& reader,
                           COldFormatImport& state, int depth) {
  const uint8_t kind = document::GetRecordKind(element);
  std::vector<uint8_t> head;
  if (kind != 25 && kind != 29) {
    reader.SkipOldRecord();
    return -1;
  }
  if (!reader.ReadOldFormatItem(head) || head.size() < 14) return -1;
  const uint16_t n = uint16_t(Word(head, 12));
  if (n == 0 || head.size() < 14 + 31ull * n) return -1;
  HGLOBAL table = GlobalAlloc(allocFlags | GMEM_ZEROINIT, DWORD(18 + 39ull * n));
  if (!table) return -1;
  std::vector<HGLOBAL> data(n, 0);
  HGLOBAL elements = 0;
  std::vector<RecordAddress> read;
  // Frees all that this call has made so far. Whoever calls it must first unlock the blocks it
  // holds locked.
  auto fail = [&]() -> int16_t {
    for (RecordAddress m : read) document::FreeStoreRecord(m, state.store);
    for (HGLOBAL h : data) {
      if (h) GlobalFree(h);
    }
    if (elements) GlobalFree(elements);
    GlobalFree(table);
    return -1;
  };
  auto* t = static_cast<uint8_t*>(GlobalLock(table));
  if (!t) return fail();
  std::memcpy(t, head.data(), 14);
  t[0] = 1;
  foundation::PutLe16(t + 2, uint16_t(allocFlags));
  for (uint16_t i = 0; i < n; ++i) {
    uint8_t* e = t + 18 + 39 * size_t(i);
    std::memcpy(e, head.data() + 14 + 31 * size_t(i), 31);
    // Until a tail says otherwise, the word at 37 repeats the one at 17; a tail with 8 bytes per
    // entry replaces it.
    std::memcpy(e + 37, e + 17, 2);
  }
  std::vector<std::vector<uint8_t>> entryData(n);
  for (uint16_t i = 0; i < n; ++i) {
    // The entry states its data length at 25, and the data record must match it exactly. The word
    // at 23 receives the handle of the new block.
    const uint16_t length = foundation::Le16(t + 18 + 39 * size_t(i) + 25);
    if (reader.ReadOldRecordHeader() != OLDSUB_TABLE_DATA ||
        !reader.ReadOldFormatItem(entryData[i]) || entryData[i].size() != length) {
      GlobalUnlock(table);
      return fail();
    }
    data[i] = BlockOf(entryData[i].data(), entryData[i].size(), allocFlags);
    if (!data[i]) {
      GlobalUnlock(table);
      return fail();
    }
    foundation::PutLe16(t + 18 + 39 * size_t(i) + 23, uint16_t(uintptr_t(data[i])));
  }
  // Just a look ahead: when no tail follows, the header stays pending for whoever reads next.
  const uint8_t next = reader.ReadOldRecordHeader();
  if (next == OLDSUB_TABLE_TAIL || next == OLDSUB_TABLE_TAIL_B) {
    std::vector<uint8_t> tail;
    if (!reader.ReadOldFormatItem(tail) || tail.size() < 4) {
      GlobalUnlock(table);
      return fail();
    }
    // The tail gives two sizes, for the head's extra bytes and for those of each entry, and its
    // length must agree: with 3 entries, sizes 4 and 8 make 4 + 4 + 24 = 32 bytes. Larger sizes
    // are allowed; the copies take the 4 and 8 bytes there is room for and step over the rest.
    const uint16_t h = uint16_t(Word(tail, 0)), te = uint16_t(Word(tail, 2));
    if (tail.size() != 4 + size_t(h) + size_t(te) * n) {
      GlobalUnlock(table);
      return fail();
    }
    std::memcpy(t + 14, tail.data() + 4, std::min<size_t>(h, 4));
    for (uint16_t i = 0; i < n; ++i) {
      std::memcpy(t + 18 + 39 * size_t(i) + 31, tail.data() + 4 + h + size_t(te) * i,
                  std::min<size_t>(te, 8));
    }
  }
  // The first entry's data may announce elements that items of kind 12 refer to.
  // The count and the handle of the elements' table go into the first entry's data, which
  // must have room for both.
  if (entryData[0].size() >= document::RUNDATA_ELEMENT_TABLE + 2 &&
      entryData[0][0] == document::kRunDataElements) {
    const uint16_t c = uint16_t(Word(entryData[0], 3));
    // Six bytes per element: its record address and, from byte 4, the number of items that refer
    // to it.
    elements = GlobalAlloc(allocFlags | GMEM_ZEROINIT, DWORD(std::max(1, 6 * int(c))));
    auto* el = elements ? static_cast<uint8_t*>(GlobalLock(elements)) : nullptr;
    if (!el) {
      GlobalUnlock(table);
      return fail();
    }
    for (const auto& d : entryData) {
      // Items are a kind byte, a 16-bit length and that many bytes. An item that runs past the end
      // stops the walk through this entry's data, and an index beyond the announced count is not
      // counted.
      for (size_t at = 0; at + 3 <= d.size();) {
        const uint8_t itemKind = d[at];
        const uint16_t len = foundation::Le16(d.data() + at + 1);
        if (at + 3 + len > d.size()) break;
        if (itemKind == 12 && len >= 2 && at + 3 + 3 + 2 <= d.size()) {
          const uint16_t index = foundation::Le16(d.data() + at + 3);
          if (index < c) {
            uint8_t* count = el + 6 * size_t(index) + 4;
            foundation::PutLe16(count, uint16_t(foundation::Le16(count) + 1));
          }
        }
        at += 3 + size_t(len);
      }
    }
    for (uint16_t i = 0; i < c; ++i) {
      uint8_t type;
      while ((type = reader.ReadOldRecordHeader()) != OLDREC_ELEMENT && type != OLDREC_END &&
             type != OLDREC_READ_ERROR) {
        // The result can be ignored: if skipping runs out of data, the next header reads as
        // OLDREC_END and ends the loop, and the missing element fails the table.
        reader.SkipOldRecord();
      }
      const RecordAddress m = type == OLDREC_ELEMENT ? ReadElement(reader, state, depth + 1) : 0;
      if (!m) {
        GlobalUnlock(elements);
        GlobalUnlock(table);
        return fail();
      }
      read.push_back(m);
      foundation::PutLe32(el + 6 * size_t(i), m);
    }
    GlobalUnlock(elements);
    // The element table's handle and size go into the first entry's data block.
    auto* first = static_cast<uint8_t*>(GlobalLock(data[0]));
    if (!first) {
      GlobalUnlock(table);
      return fail();
    }
    // The block was copied from entryData before the table existed, so the block itself has to be
    // changed here.
    foundation::PutLe16(first + document::RUNDATA_ELEMENT_COUNT, c);
    foundation::PutLe16(first + document::RUNDATA_ELEMENT_TABLE, uint16_t(uintptr_t(elements)));
    GlobalUnlock(data[0]);
  }
  GlobalUnlock(table);
  document::SetRecordWord(element, 34, int16_t(uintptr_t(table)));
  return 1;
}

// ---------------------------------------------------------------------------------------------
// The dispatcher and the import

bool ReadOldDrawingRecords(COldFormatReader& reader, COldFormatImport& state) {
  // Two kinds of failure are kept apart. False means that the source could not be read on;
  // state.result 0 means that a record could not be taken over, after which the remaining records
  // are still skipped up to the end. Callers must check both. A version record is valid at the
  // very start alone, so one met here fails the read.
  for (;;) {
    const uint8_t type = reader.ReadOldRecordHeader();
    if (type == OLDREC_END) {
      reader.SkipOldRecord();
      return true;
    }
    if (type == OLDREC_READ_ERROR || type == OLDREC_VERSION) return false;
    if (!state.result) {
      if (!reader.SkipOldRecord()) return false;
      continue;
    }
    if (type == OLDREC_ELEMENT) {
      const RecordAddress element = ReadElement(reader, state, 0);
      if (!element) {
        state.result = 0;
        continue;
      }
      // The element's store record lives for this one conversion and is freed whether or not it
      // succeeded.
      const int16_t converted = ImportConvertElement(nullptr, element, 1, state);
      document::FreeStoreRecord(element, state.store);
      if (!converted) state.result = 0;
      continue;
    }
    if ((type >= 40 && type <= 47) || type == 96) {
      const auto handler = foundation::LookupTaskHandlerAs<OldRecordHandler>(kRecordHandlerKey);
      // An answer of 1 means that the handler consumed the record. With any other, or without a
      // handler, the record is skipped here.
      if (handler && handler(reader, state, type) == 1) continue;
      if (!reader.SkipOldRecord()) return false;
      continue;
    }
    const int16_t loaded = LoadRecord(reader, state, type);
    // A result of 0 is a record passed over and does not fail the import.
    if (loaded < 0) state.result = 0;
  }
}

namespace {

// The page setups, fills, layer values and names once every record is read.
void FinishOldFormatImport(COldFormatImport& state) {
  document::CPageListPart* list = state.pageList;
  const double s = state.scale;
  const double cols = double(state.tiling.maxColumn) + 1, rows = double(state.tiling.maxRow) + 1;
  const int16_t* v = state.pageValues;
  // The page is the tile with its margins, times the tiles used across and down. With one tile,
  // scale 1 and values 700, 900, 50, 60, 50, 40 it is 800 by 1000, with its inner area from 50, 60
  // to 750, 960.
  const double W = (double(v[0]) + v[2] + v[4]) * cols * s;
  const double H = (double(v[1]) + v[3] + v[5]) * rows * s;
  double L = v[2] * s, T = v[3] * s, R = W - v[4] * s, B = H - v[5] * s;
  // A margin that falls outside the page is mirrored from the opposite one if that is usable: on a
  // page 800 wide with R at 750, a negative L becomes 50. Otherwise the page edge is taken. L and
  // T are settled first, because the lines for R and B use the corrected values.
  if (L < 0 || L > W) L = (0 < R && R <= W && W - R <= R) ? W - R : 0;
  if (R < 0 || R > W) R = (0 < L && L <= W && W - L >= L) ? W - L : W;
  if (T < 0 || T > H) T = (0 < B && B <= H && H - B <= B) ? H - B : 0;
  if (B < 0 || B > H) B = (0 < T && T <= H && H - T >= T) ? H - T : H;
  // Clamped before the cast, since converting a double outside the range of int32_t is undefined.
  auto toInt = [](double d) { return int32_t(std::clamp(d, -2147483647.0, 2147483647.0)); };
  const bool sized = W > 0 && H > 0;
  for (uint32_t p = 0; p < list->PageCount(); ++p) {
    document::CPage* page = list->PageAt(p);
    if (!page) continue;
    if (sized) {
      document::SetPageSetup(W > H ? document::ORIENT_LANDSCAPE : document::ORIENT_PORTRAIT,
                             toInt(W), toInt(H), {toInt(L), toInt(T), toInt(R), toInt(B)},
                             document::DefaultPageSetup(), page->Setup());
    }
    // -1 stands for no page colour.
    if (state.pageColor != -1) {
      graphics::CSolidFill fill(graphics::MakeRgbColor(
          GetRValue(state.pageColor), GetGValue(state.pageColor), GetBValue(state.pageColor)));
      page->SetAttr3(&fill, 0);
    }
    page->SetCurrentLayer(page->LayerCount() > 0 ? 0 : -1);
    // Layers are matched by position, so layer l of every page gets the values of the same record.
    // The second limit keeps l within state.layers.
    for (uint32_t l = 0; l < page->LayerCount() && l <= uint32_t(kOldMaxLayer); ++l) {
      document::CLayer* layer = page->LayerAt(l);
      const auto& record = state.layers[l];
      if (!layer || !record) continue;
      const graphics::ColorSpec color = graphics::MakeRgbColor(
          GetRValue(record->color), GetGValue(record->color), GetBValue(record->color));
      graphics::CSolidLineFill line(color);
      graphics::CSolidFill fill(color);
      layer->SetAttr1(&line, 0);
      layer->SetAttr3(&fill, 0);
      if (!record->name.empty()) (void)layer->Props().SetPropertyText(record->name.c_str(), 5);
    }
  }
  list->SetCurrentPage(list->PageCount() > 0 ? 0 : -1);
  for (auto& l : state.layers) l.reset();
}

}  // namespace

// A file name, if not empty, takes precedence over the block. The page list stays local until the
// last step, so a failed import appends no page list to the drawing.
int16_t ReadOldDrawingFile(document::CDrawing& drawing, const char* fileName, HGLOBAL block) {
  auto list = foundation::TryNew<document::CPageListPart>();
  if (!list) return 0;
  auto state = foundation::TryNew<COldFormatImport>();
  if (!state || !InitOldFormatImport(*state, &drawing)) return 0;
  state->pageList = list.get();
  COldFormatReader reader;
  const bool opened = (fileName && *fileName) ? reader.OpenFile(fileName) : reader.OpenBlock(block);
  if (!opened) return 0;
  state->fileVersion = reader.Version();
  // Must come after fileVersion is set, as the default element version depends on it.
  SetOldElementVersion(*state, 0);
  state->result = 1;
  const bool read = ReadOldDrawingRecords(reader, *state);
  // Close stands first so that it runs even when reading failed.
  bool ok = reader.Close() && read && state->result;
  if (ok && list->PageCount() == 0) ok = SelectItemPageLayer(*state, 0) != nullptr;
  if (!ok) return 0;
  FinishOldFormatImport(*state);
  // Pages that got no layer go.
  for (uint32_t p = list->PageCount(); p-- > 0;) {
    if (list->PageAt(p) && list->PageAt(p)->LayerCount() == 0) (void)list->RemovePage(p);
  }
  if (!list->Props().SetProperty(document::PROP_PAGELIST_ROLE, 1)) return 0;
  // The drawing is written in the current format, and says so, as a drawing the drawing
  // reader read says what it was read in: a save read back and saved again is the same file.
  if (!drawing.Props().SetProperty(document::PROP_FORMAT_VERSION,
                                   int16_t(stream::FORMAT_VERSION_41))) {
    return 0;
  }
  return drawing.AppendPart(std::move(list)) ? 1 : 0;
}

// Looks for a version record at byte 9, which is where OpenBlock finds the records when the two
// lengths before them are 0. Just version 2 is recognised here, while OpenBlock also takes version
// 1.
bool IsOldFormatClipboardData(HGLOBAL block) {
  if (!block || GlobalSize(block) < 12) return false;
  const auto* p = static_cast<const uint8_t*>(GlobalLock(block));
  if (!p) return false;
  const bool older = p[9] == 1 && p[10] == OLDREC_VERSION && p[11] == 2;
  GlobalUnlock(block);
  return older;
}

// Makes the import reachable through the handler registry for files alone: no block is passed, and
// the handler's last argument is ignored.
void RegisterOldFormatReader() {
  foundation::RegisterHandlerAs<OlderFormatReader>(
      kOlderFormatReaderKey, [](document::CDrawing& drawing, const char* fileName, int16_t) {
        return ReadOldDrawingFile(drawing, fileName, 0);
      });
}

}  // namespace nativefile
