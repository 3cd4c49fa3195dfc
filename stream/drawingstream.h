// The drawing stream: the one reader and writer of the native drawing format, over a file
// or a movable global memory block, through the multimedia file I/O's RIFF chunks. Inside a
// chunk, data travels in compressed blocks of at most 8192 decoded bytes; the stream hands
// out decoded bytes on reading and collects bytes into blocks on writing.
//
// It also carries what every reader and writer of the format shares: the format version,
// the most severe error met so far (high word the severity: 1 warning, 2 error, 0x7FFF
// fatal; low word the kind), an abort flag raised by the yield callback, the reference table
// of shared objects and the yield, error report and progress callbacks of the task's
// handler registry, taken once at construction.
//
// Everything that comes from a file is checked: chunks lie inside their parents and the
// file (the platform's mmio does not enter others), every block header and every block's
// coded data is checked before use, and a bad block is error (2,6).
#pragma once

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "foundation/sharedobject.h"
#include "foundation/taskregistry.h"
#include "stream/blockcoder.h"
#include "win/mmsystem.h"
#include "win/windows.h"

namespace stream {

// Error codes: severity in the high word, kind in the low word.
constexpr uint32_t MakeStreamError(uint16_t severity, uint16_t kind) {
  return (uint32_t{severity} << 16) | kind;
}
enum : uint16_t {
  STREAMSEV_WARNING = 1,
  STREAMSEV_ERROR = 2,
  STREAMSEV_FATAL = 0x7FFF,
};
enum : uint32_t {
  STREAMERR_OLDER_FORMAT = MakeStreamError(1, 1),   // handed to the older-format reader
  STREAMERR_SKIPPED = MakeStreamError(1, 2),        // data was skipped
  STREAMERR_MINOR_VERSION = MakeStreamError(1, 3),  // the version's low byte is not 0
  STREAMERR_OLE_RESTORE = MakeStreamError(1, 4),    // an embedded OLE object did not restore
  STREAMERR_UNKNOWN_METHOD = MakeStreamError(2, 4),
  STREAMERR_CLOSE = MakeStreamError(2, 5),
  STREAMERR_IO = MakeStreamError(2, 6),  // a file call failed, or the data is malformed
  STREAMERR_MEMORY = MakeStreamError(2, 7),
  STREAMERR_TOO_BIG_FOR_OLE = MakeStreamError(2, 8),
  STREAMERR_ABORTED = MakeStreamError(0x7FFF, 0),
  STREAMERR_NEWER_VERSION = MakeStreamError(0x7FFF, 7),
};

// Block methods as the stream's method word holds them (the top four bits).
enum : uint16_t {
  BLOCKMETHOD_LZW12 = 0x0000,
  BLOCKMETHOD_STORED = 0x1000,
  BLOCKMETHOD_RUNLENGTH = 0x2000,
  BLOCKMETHOD_LZW11 = 0x3000,
};

// Construction flags, and the state flags of Flags().
enum : uint16_t {
  STREAMFLAG_MEMORY_ARG = 0x0002,  // constructor: a memory stream
  STREAMFLAG_READING = 0x0010,
  STREAMFLAG_WRITING = 0x0020,
  STREAMFLAG_MEMORY = 0x0040,
};

// Format versions.
enum : uint16_t {
  FORMAT_VERSION_40 = 0x0100,
  FORMAT_VERSION_41 = 0x0200,
};

// The chunk ids of the stream's own chunks.
inline constexpr FOURCC kFormType = mmioFOURCC('O', 'N', 'X', ' ');
inline constexpr FOURCC kVersionChunk = mmioFOURCC('i', 't', 'p', 'd');

// The callbacks of the task's handler registry.
inline constexpr uint32_t kStreamYieldKey = foundation::MakeHandlerKey(4, 18);
inline constexpr uint32_t kStreamErrorKey = foundation::MakeHandlerKey(5, 19);
inline constexpr uint32_t kStreamProgressKey = foundation::MakeHandlerKey(5, 33);
// Non-zero stops reading.
using StreamYieldHandler = int16_t (*)();
using StreamErrorHandler = void (*)(uint16_t severity, uint16_t kind);
using StreamProgressHandler = void (*)(uint32_t bytesRead);

// An entry of the reference table: the tag it was stored with (0 for the drawing's own
// objects; subsystems that share the table tag theirs) and the object; null when the number
// names nothing. An open entry belongs to an object whose reading has not finished: the
// object, or one that contains it, is being read.
struct StreamReference {
  uint32_t tag = 0;
  foundation::CSharedObject* object = nullptr;
  bool open = false;
};

// Where a read or a write stopped, noted by the readers and writers of the drawing as the
// failure passes up through them: the innermost object (its class code and, for a symbol,
// its symbol type), and the page and layer (counted from 0) it lies on. Each is noted once,
// by the innermost reader or writer that knows it.
struct StreamFailurePlace {
  uint32_t objectClass = 0;  // 0: no object
  int16_t objectType = -1;
  int32_t page = -1;
  int32_t layer = -1;
};

// The byte stream of tokens, as the readers of the format see it.
class CTokenStream {
 public:
  virtual ~CTokenStream() = default;

  [[nodiscard]] virtual int16_t Read(void* buffer, uint32_t count) = 0;
  [[nodiscard]] virtual int16_t Write(const void* buffer, uint32_t count) = 0;
  // The next count bytes without and with consuming them; null when fewer are left. The
  // pointer lasts until the next call on the stream.
  virtual const uint8_t* PeekBlock(uint16_t) { return nullptr; }
  virtual const uint8_t* ReadBlock(uint16_t) { return nullptr; }
  // Reading: keeps a counted reference to the object under its number; 0 when refused.
  virtual int32_t StoreReference(int32_t, foundation::CSharedObject*, uint32_t = 0) { return 0; }
  // The object stored under -number for a negative number; null for none.
  virtual foundation::CSharedObject* GetReference(int32_t) const { return nullptr; }
  // Writing: -i when the object was numbered i before, else its new number; 0 when the
  // table cannot grow.
  virtual int32_t AddReference(const foundation::CSharedObject*, uint32_t = 0) { return 0; }

 protected:
  CTokenStream() = default;
  CTokenStream(const CTokenStream&) = default;
  CTokenStream& operator=(const CTokenStream&) = default;
};

class CDrawingStream : public CTokenStream {
 public:
  // blockMethod: the top four bits are the method blocks are written with; flags: bit 1 a
  // memory stream; the reader parameters are handed through to the part readers; version:
  // the format version to write (0 when reading).
  CDrawingStream(uint16_t blockMethod, uint16_t flags, uint32_t* readerParameterPointer,
                 uint32_t readerParameter, uint16_t version);
  ~CDrawingStream() override;
  CDrawingStream(const CDrawingStream&) = delete;
  CDrawingStream& operator=(const CDrawingStream&) = delete;

  // The block buffers and coder tables; false when memory runs out (the caller raises
  // (2,7)).
  [[nodiscard]] bool AllocBuffers();

  // Opens the named file, or the memory block (for a memory stream), for reading: the RIFF
  // form "ONX " and its version chunk. False without an error code when there is no form or
  // no version chunk of 4 bytes (the caller may try the older format).
  [[nodiscard]] int16_t OpenForRead(const char* fileName, HGLOBAL block = 0);
  // Creates the file (or a new memory block), the form and the version chunk. A file that
  // cannot be completed is deleted.
  [[nodiscard]] int16_t OpenForWrite(const char* fileName);
  // Opens an existing file for adding chunks at the end of its form "ONX ": the stream is
  // then writing at depth 0 with the form's record, positioned after the form's data.
  [[nodiscard]] int16_t OpenForAppend(const char* fileName);
  // Closes every chunk and the file. A memory stream hands its block out through handleOut
  // when keep is non-zero and everything succeeded; otherwise a block it made for writing
  // is freed (a block handed in for reading stays its owner's). 1 only when keep was
  // non-zero and everything succeeded.
  int16_t Close(int16_t keep, HGLOBAL* handleOut);

  // Reading: enters the next chunk (with isList 1 on entry, the next LIST of list type id)
  // and reports what it entered (isList 1 and the list type, or 0 and the chunk id); 2 when
  // there is none. Writing: creates a LIST of type id (isList 1) or a chunk id. 0 on failure.
  [[nodiscard]] int16_t DescendChunk(uint32_t& isList, uint32_t& id);
  // Leaves chunks until the innermost open one has index depth (negative counts from the
  // current depth; -1 leaves the current chunk). 0 when leaving failed in writing.
  int16_t AscendChunk(int16_t depth, bool ignoreErrors = false);
  // Reading: the file offset of the current chunk's data (of a LIST's list type) and its
  // size. Otherwise offset 0x0FFFFFFF, size 0 and 0.
  int16_t GetChunkInfo(uint32_t& dataOffset, uint32_t& size) const;
  // The index of the innermost open chunk, -1 when none.
  int16_t Depth() const { return static_cast<int16_t>(m_chunks.size()) - 1; }

  // Decoded chunk data.
  [[nodiscard]] int16_t Read(void* buffer, uint32_t count) override;
  [[nodiscard]] int16_t Write(const void* buffer, uint32_t count) override;
  const uint8_t* PeekBlock(uint16_t count) override;
  const uint8_t* ReadBlock(uint16_t count) override;
  // The next count bytes where they wait decoded, consumed as Read consumes them, when all
  // of them wait in the block decoded last; null, and nothing consumed, otherwise (also for
  // 0 bytes). The pointer lasts until the next call on the stream.
  const uint8_t* TakeDecoded(uint32_t count) {
    if (count == 0 || m_abort || !IsReading() || int64_t{m_blockFill} < int64_t{count}) {
      return nullptr;
    }
    // Counted for the yield callback as one read.
    if (m_yield && Yield()) return nullptr;
    const uint8_t* bytes = m_blockBuffer.get() + m_readPosition;
    m_readPosition += count;
    m_chunkPosition += count;
    m_blockFill -= static_cast<int32_t>(count);
    return bytes;
  }
  // Skips decoded bytes (warning (1,2)); 0 at the end of the chunk data.
  int16_t Skip(uint32_t count);
  // Decoded bytes consumed since the current chunk was entered.
  uint32_t ChunkPosition() const { return m_chunkPosition; }
  // At least the number of decoded bytes the current chunk still holds: what is decoded
  // and the most its stored bytes can decode to. Lengths and counts from the file that need
  // more cannot be met and are refused before anything is allocated for them.
  uint64_t DataLeftBound() const;
  // Whether a read, skip or look-ahead wanted bytes beyond the chunk's data (a part that
  // ends early was cut short), since the last ClearRanOut.
  bool RanOut() const { return m_ranOut; }
  void ClearRanOut() { m_ranOut = false; }
  // For readers that find a length the chunk cannot hold.
  void MarkRanOut() { m_ranOut = true; }

  // Bytes straight from and to the file, past the block coding (version chunk, raw parts).
  [[nodiscard]] int16_t ReadRaw(uint32_t offset, void* buffer, uint32_t count);
  [[nodiscard]] int16_t WriteRaw(const void* buffer, uint32_t count);
  [[nodiscard]] int16_t SeekRaw(uint32_t offset);
  // The file position, -1 when it cannot be had.
  int32_t RawPosition();

  uint16_t GetVersion() const { return m_version; }
  // 1 while a text symbol's writer writes a copy of its text converted for a 4.0 stream; the
  // text's own writers read it.
  void SetTextConversionFlag(uint16_t value) { m_textConversion = value; }
  uint16_t TextConversionFlag() const { return m_textConversion; }
  // Records an error: it replaces the stored one (and is reported) only when it is more
  // severe.
  void SetError(uint32_t code);
  uint32_t ErrorCode() const { return m_error; }
  // The stored severity in the high word.
  uint32_t GetErrorSeverity() const { return m_error & 0xFFFF0000u; }
  uint16_t Severity() const { return static_cast<uint16_t>(m_error >> 16); }
  bool Aborted() const { return m_abort != 0; }
  // Where a read or write stopped (StreamFailurePlace): each note keeps the first value.
  void NoteFailedObject(uint32_t classCode, int16_t type) {
    if (m_failurePlace.objectClass) return;
    m_failurePlace.objectClass = classCode;
    m_failurePlace.objectType = type;
  }
  void NoteFailedLayer(int32_t layer) {
    if (m_failurePlace.layer < 0) m_failurePlace.layer = layer;
  }
  void NoteFailedPage(int32_t page) {
    if (m_failurePlace.page < 0) m_failurePlace.page = page;
  }
  const StreamFailurePlace& FailurePlace() const { return m_failurePlace; }

  uint16_t Flags() const { return m_flags; }
  bool IsReading() const { return (m_flags & STREAMFLAG_READING) != 0; }
  bool IsWriting() const { return (m_flags & STREAMFLAG_WRITING) != 0; }
  uint16_t BlockMethod() const { return m_blockMethod; }
  // Sets the coder for a method: with keepWidth 0, LZW12 takes 12-bit codes and LZW11 11-bit
  // codes; other methods keep the width.
  void SetBlockMethod(uint16_t method, int16_t keepWidth);
  int CodeWidth() const { return m_codeWidth; }

  uint32_t ReaderParameter() const { return m_readerParameter; }
  uint32_t* ReaderParameterPointer() const { return m_readerParameterPointer; }
  HMMIO MmioHandle() const { return m_mmio; }

  // The reference table. Numbers are full 32-bit values; entry 0 is always empty. A new
  // stream numbers from 2, a cleared one from 1.
  int32_t StoreReference(int32_t number, foundation::CSharedObject* object,
                         uint32_t tag = 0) override;
  foundation::CSharedObject* GetReference(int32_t number) const override;
  StreamReference GetTaggedReference(int32_t number) const;
  // The object a back reference names, as T: null for a number that names nothing, for an
  // object of another type, and for one still being read (it would contain itself).
  template <class T>
  T* GetFinishedReference(int32_t number) const {
    const StreamReference reference = GetTaggedReference(number);
    return reference.open ? nullptr : dynamic_cast<T*>(reference.object);
  }
  int32_t AddReference(const foundation::CSharedObject* object, uint32_t tag = 0) override;
  // -i when the object was numbered i while writing, else 0.
  int32_t FindReference(const foundation::CSharedObject* object) const;
  // Drops the entry under number when it holds the object (its reading failed).
  void DropReference(int32_t number, const foundation::CSharedObject* object);
  void ClearReferences();

  // Numbering of data that several holders share. A writer numbers such an object, so that
  // its later occurrences are written as back references. By default every object with two
  // or more holders is numbered; after NumberOnly(the RepeatedObjects of an earlier pass),
  // only the objects that the pass wrote more than once, so that the numbers depend on what is
  // written and not on who else holds the data (an undo record, the clipboard, a picture written in
  // a dimension's place). Gives number 0 for an object that is not numbered; false when the table
  // cannot grow (STREAMERR_MEMORY set).
  [[nodiscard]] bool NumberShared(const foundation::CSharedObject& object, int32_t& number);
  using ObjectSet = std::unordered_set<const foundation::CSharedObject*>;
  // Whether this pass numbered an object that it then wrote only once: a second pass told
  // the objects this one wrote more than once writes the same data numbered by what it holds.
  bool NumberedASingleObject() const;
  // The objects this pass wrote more than once; false when memory runs out.
  [[nodiscard]] bool RepeatedObjects(ObjectSet& out) const;
  void NumberOnly(ObjectSet objects);

  // The objects being read inside one another, by number (0 for one without a number):
  // their entries are open until they are read whole. A reader refuses to nest deeper than
  // kMaxObjectNesting.
  static constexpr size_t kMaxObjectNesting = 64;
  size_t ObjectNesting() const { return m_reading.size(); }
  // The number of the innermost object being read; 0 when none is.
  int32_t ReadingObject() const { return m_reading.empty() ? 0 : m_reading.back(); }
  [[nodiscard]] bool EnterObject(int32_t number);
  void LeaveObject();

 private:
  struct Chunk {
    MMCKINFO info{};
    bool entered = false;  // a failed descend leaves a record that nothing was entered with
  };
  struct Entry {
    uint32_t tag = 0;
    foundation::CountedRef<foundation::CSharedObject> object;
    bool open = false;
  };

  int16_t Yield();
  int32_t ReadNextBlock(uint8_t* destination, uint32_t room);
  int16_t FlushBlock();
  int16_t Refill();
  bool OpenFile(const char* fileName, HGLOBAL block, DWORD flags);
  void ResetChunkData(uint32_t remainder);

  std::unordered_map<int32_t, Entry> m_stored;
  std::unordered_map<const foundation::CSharedObject*, int32_t> m_written;
  // NumberShared's objects of the current part: whether written again since.
  std::unordered_map<const foundation::CSharedObject*, bool> m_shared;
  // Of the parts before: the objects written more than once, and whether one was not.
  ObjectSet m_repeated;
  bool m_numberedSingle = false;
  // Set by NumberOnly: the only objects NumberShared numbers.
  ObjectSet m_numberOnly;
  bool m_numberOnlyKnown = false;
  int32_t m_nextNumber = 2;
  uint32_t* m_readerParameterPointer;
  uint32_t m_readerParameter;
  HGLOBAL m_block = 0;
  bool m_ownsBlock = false;  // a block the stream made for writing, not one handed in
  uint8_t* m_lockedBlock = nullptr;
  HMMIO m_mmio = 0;
  uint32_t m_readPosition = 0;
  uint16_t m_flags = 0;
  uint16_t m_blockMethod;
  uint32_t m_chunkPosition = 0;
  int32_t m_blockFill = 0;
  int64_t m_chunkRemainder = 0;
  std::vector<Chunk> m_chunks;
  std::unique_ptr<uint8_t[]> m_coded;
  std::unique_ptr<uint8_t[]> m_blockBuffer;
  std::unique_ptr<CLzwCoder> m_coder;
  uint16_t m_version;
  uint16_t m_textConversion = 0;
  uint32_t m_error = 0;
  int16_t m_abort = 0;
  uint16_t m_readCounter = 0;
  StreamYieldHandler m_yield = nullptr;
  StreamErrorHandler m_reportError = nullptr;
  StreamProgressHandler m_progress = nullptr;
  int m_codeWidth = 11;
  bool m_ranOut = false;
  std::vector<int32_t> m_reading;
  StreamFailurePlace m_failurePlace;
};

// Writes through write(stream) into the stream that open() makes and opens for writing (null
// when it cannot), and once more into a new one when the first pass numbered data that it
// then wrote only once: so the numbers depend on what is written, and a file written, read
// back and written again comes out the same. Gives the last pass's stream, still open, and
// its write's result.
template <class Open, class Write>
std::unique_ptr<CDrawingStream> WriteNumberedByUse(Open&& open, Write&& write, int16_t& wrote) {
  wrote = 0;
  std::unique_ptr<CDrawingStream> stream = open();
  if (!stream) return nullptr;
  wrote = write(*stream);
  if (!wrote || !stream->NumberedASingleObject()) return stream;
  CDrawingStream::ObjectSet repeated;
  if (!stream->RepeatedObjects(repeated)) {
    stream->SetError(STREAMERR_MEMORY);
    wrote = 0;
    return stream;
  }
  (void)stream->Close(0, nullptr);
  stream = open();
  if (!stream) return nullptr;
  stream->NumberOnly(std::move(repeated));
  wrote = write(*stream);
  return stream;
}

}  // namespace stream
