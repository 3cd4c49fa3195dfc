// The reader of the translator record stream: frames the records of one record block
// and reads their fields. Blocks come back from translator modules, so nothing in
// them is trusted: the count, every header and every length is checked against the
// block's size (GlobalSize), every field read stops at its record's end, and a record
// that passes the block refuses the whole block before any of it is handed on.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "foundation/bytestream.h"
#include "translate/stream/vectorrecords.h"
#include "win/windows.h"

namespace translate {

// One record framed in a block.
struct VectorRecord {
  uint16_t header = 0;
  uint16_t id = 0;      // VectorRecordId(class, code)
  uint32_t offset = 0;  // of the header in the block
  uint32_t length = 0;  // of the body
  const uint8_t* body = nullptr;
  bool longForm = false;

  uint8_t Class() const { return uint8_t(id >> 6); }
  uint8_t Code() const { return uint8_t(id & 63); }
};

// Frames the records of the block's bytes; false, with out emptied, when the count runs
// past the bytes, a header or a body passes them, or a long form says its body is empty.
[[nodiscard]] bool FrameVectorRecords(const uint8_t* block, uint32_t size,
                                      std::vector<VectorRecord>& out);

// Reads the fields of one record body with reals of the stream's size; every read past
// the body fails, yields 0 and leaves the reader failed.
class VectorFieldReader {
 public:
  VectorFieldReader(const VectorRecord& record, int16_t realSize)
      : m_body(record.body),
        m_in(record.body, record.length),
        m_realBytes(realSize == kRealSizeFloats ? 4 : 8) {}

  int16_t ReadWord() { return m_in.ReadI16(); }
  uint16_t ReadUWord() { return m_in.ReadU16(); }
  double ReadReal();
  // Red, green and blue of a colour as a Windows colour value.
  uint32_t ReadColor();
  // A count byte, the characters and the pad after an even count.
  std::string ReadCountedString();
  bool Skip(uint32_t count) { return ReadBytes(count) != nullptr || count == 0; }
  // The next bytes of the body in place; null when they pass its end.
  const uint8_t* ReadBytes(uint32_t count);

  bool Ok() const { return m_in.Ok(); }
  uint32_t Position() const { return m_in.Position(); }
  uint32_t Remaining() const { return m_in.Remaining(); }
  uint32_t RealBytes() const { return m_realBytes; }

 private:
  const uint8_t* m_body;
  foundation::ByteReader m_in;
  uint32_t m_realBytes;
};

// What a record's body is worth to the reader.
enum class VectorRecordCheck {
  kOk,
  kUnknown,  // a class and code the stream does not define
  kBad,      // a defined record whose body is shorter than its fields, whose counted string
             // passes its end, or whose handle is not a block of the size the record needs
};
// Checks the record against its layout. A body longer than its fields is fine: a newer
// writer may append fields, which the reader passes over.
VectorRecordCheck CheckVectorRecord(const VectorRecord& record, int16_t realSize);

enum class UnknownRecords { kSkip, kRefuse };

// Called once per record of an accepted block, in order; 0 refuses the record (and the
// rest of the block).
using VectorRecordVisitor = int16_t (*)(const VectorRecord& record, int16_t realSize, void* data);

// Reads one block: frames it, checks every record (a record of real size changes the
// size for the records after it) and, when all are sound, hands each to the visitor.
// 1 when every record was accepted, 0 when the block or a record was refused, with the
// refused record's class and code in the error text ("CLASS %i CODE %i", or "BLOCK" when
// the block did not frame). realSize carries the stream's real size from block to block.
int16_t ReadVectorRecordBlock(HGLOBAL block, UnknownRecords unknown, VectorRecordVisitor visitor,
                              void* data, int16_t& realSize, std::string* error);

}  // namespace translate
