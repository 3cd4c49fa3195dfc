// Objects of classes the program does not know, kept token by token: a value list is the
// image of one object or group as the stream held it (its markers, reference values,
// records, and the objects and shapes inside it, which are read as such), so that saving
// writes the object back as it was read. A symbol of an unknown class is a CShapeSymbol
// holding one; a shape of an unknown class a CRawShape.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "document/shape.h"
#include "foundation/sharedobject.h"
#include "stream/tokens.h"

namespace stream {
class CDrawingStream;
}

namespace document {

class CSymbol;

class CValueList : public foundation::CSharedObject {
 public:
  // The kinds of entries, in stream order.
  enum Kind : uint32_t {
    ENTRY_OPEN = 0,          // an opening marker
    ENTRY_CLOSE = 1,         // a closing marker
    ENTRY_REFERENCE = 2,     // the held object's own reference value (not negative)
    ENTRY_BACK_OBJECT = 3,   // the object a negative reference value named (may be null)
    ENTRY_RECORD = 4,        // a record's number
    ENTRY_RECORD_DATA = 5,   // the record's bytes (its length is their count)
    ENTRY_SHAPE = 6,         // a shape object, read as a shape
    ENTRY_OBJECT = 7,        // a symbol object, read as a symbol
    ENTRY_GROUP = 8,         // a nested group that carries a value
    ENTRY_VALUE = 9,         // the value after a marker (a factory key)
    ENTRY_FIXED_BLOCK = 10,  // bytes written without their length
  };

  struct Entry {
    uint32_t kind = ENTRY_OPEN;
    uint32_t value = 0;
    std::vector<uint8_t> bytes;                               // kinds 5 and 10
    foundation::SharedRef<CShape> shape;                      // kind 6
    foundation::SharedRef<CSymbol> object;                    // kind 7
    foundation::CountedRef<foundation::CSharedObject> named;  // kind 3
    foundation::SharedRef<CValueList> group;                  // kind 8
  };

  explicit CValueList(uint32_t beginToken);
  // Every entry copied: record bytes into memory of their own, further references to the
  // objects, shapes and nested groups (copied in turn). A pair that cannot be copied is
  // left out (IsWholeCopyOf tells).
  CValueList(const CValueList& source);
  ~CValueList() override;
  CValueList& operator=(const CValueList&) = delete;

  [[nodiscard]] CSharedObject* Clone() const override;

  uint32_t BeginToken() const { return m_beginToken; }
  const std::vector<Entry>& Entries() const { return m_entries; }
  // Appends a pair of a kind that holds its value alone; false when memory runs out.
  [[nodiscard]] bool AddEntry(uint32_t kind, uint32_t value);
  [[nodiscard]] bool AddEntry(Entry entry);
  bool IsWholeCopyOf(const CValueList& source) const;

 private:
  uint32_t m_beginToken;
  std::vector<Entry> m_entries;
};

// Fills an empty list whose begin token is set, from what follows that token (for a group
// that carries a value, from its value) up to and including the group's end token. The owner
// (the holder of the list) is entered under the list's reference value; without one the
// list itself is. A nested object, shape or group that cannot be read fails the list. A
// back reference's frame (its opening marker, the negative value, up to its own end token) is
// one entry, whatever stands inside it.
[[nodiscard]] int16_t ReadValueList(stream::CDrawingStream& stream,
                                    foundation::CSharedObject* owner, CValueList& list);
// The same for the data of a 3D scene, which only the rendering library understands and
// whose few irregular forms the plain reader would lose its place in: the fixed record
// 0xC0001150 (a reference value, 104 bytes without a length, 0xC0001151), the group
// 0xC0001F01 that the same token closes, the marked records 0x80000346 and 0xC000103C
// 0x0000103C (a length and bytes follow), the group 0xC0000094 that opens such records
// without a value, the value after 0x8000008A, and the records 0x1000 and 0x1070, whose
// stored lengths 20 and 0 are short of their 38 and 28 bytes (the corrected length is kept).
[[nodiscard]] int16_t ReadSceneValueList(stream::CDrawingStream& stream,
                                         foundation::CSharedObject* owner, CValueList& list);
// The forms themselves are the stream's (stream/tokens.h), which skips them too.
using stream::kSceneFixedRecord;
using stream::kSceneFixedRecordBytes;
using stream::kSceneMarkedRecord;
using stream::kSceneRecordEmpty;
using stream::kSceneRecordEmptyBytes;
using stream::kSceneRecordGroup;
using stream::kSceneRecordShort;
using stream::kSceneRecordShortBytes;
using stream::kSceneRecordShortLength;
using stream::kSceneToggleGroup;
using stream::kSceneValuedRecord;
using stream::kSceneValuedRecordNumber;
inline constexpr uint32_t kSceneValuedMarker = stream::kTextRunEntry;
// Writes the list back; an object a back reference named is written in full the first time.
// A holder that writes the list's opening itself (with what follows it in its own form)
// starts at a later entry.
[[nodiscard]] int16_t WriteValueList(stream::CDrawingStream& stream,
                                     const foundation::CSharedObject* owner, const CValueList& list,
                                     size_t firstEntry = 0);

// A shape of a class the program does not know (type 0): its object as read, measured empty,
// drawn as nothing and written back unchanged.
class CRawShape : public CShape {
 public:
  CRawShape();
  CRawShape(const CRawShape& source) = default;

  int16_t CalcBounds(graphics::CRenderContext& ctx, geometry::BoundsL& out, int16_t kind,
                     uint32_t flags) const override;
  uint16_t GetVertexCount() const override { return 0; }
  [[nodiscard]] CShape* Duplicate() const override;
  uint16_t GetHandleCount() const override { return 0; }
  uint16_t GetHandles(geometry::PointL*, uint16_t) const override { return 0; }
  int16_t AppendToPath(geometry::Path&, int16_t, int16_t, int16_t) const override { return 1; }
  void Offset(geometry::PointL) override {}
  // From the reference value up to and including 0xC0000071.
  int16_t Read(stream::CDrawingStream& stream) override;
  int16_t Draw(graphics::CRenderContext&, uint32_t) const override { return 1; }
  void Transform(const geometry::AffineMatrix&) override {}
  // The whole object frame, as read.
  int16_t Write(stream::CDrawingStream& stream) const override;

  const CValueList& Values() const { return *m_values; }
  bool HoldsWholeCopyOf(const CRawShape& source) const;

 private:
  foundation::SharedRef<CValueList> m_values;
};

}  // namespace document
