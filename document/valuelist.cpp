#include "document/valuelist.h"

#include <utility>

#include "document/objectstream.h"
#include "document/shapestream.h"
#include "document/symbol.h"
#include "document/symbolstream.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "imaging/imagedata.h"
#include "stream/drawingstream.h"
#include "stream/tokens.h"

namespace document {

using foundation::CSharedObject;
using stream::CDrawingStream;

namespace {

using foundation::Le32;

bool CarriesValue(uint32_t token) {
  return stream::IsOpeningMarker(token) && (token & stream::TOKEN_VALUE_FOLLOWS);
}

// A record's length and bytes as one entry. Record 193 (line ends) of a shape's line ends
// was long written with a length 2 short of its 38 bytes: such a record is taken whole, and
// its corrected length is what is kept and written back.
int16_t ReadRecordEntry(CDrawingStream& stream, uint32_t token, CValueList& list, bool scene) {
  if (token & stream::TOKEN_CHUNK_SWITCH) {
    // Data in a chunk of its own cannot be kept as a record of the list.
    stream.SetError(stream::STREAMERR_IO);
    return 0;
  }
  uint32_t length;
  if (!stream::ReadU32(stream, length)) return 0;
  length = stream::CorrectedRecordLength(stream, token, length);
  // The two short records of scene data are taken whole, and the corrected length is what is
  // kept, so that a scene written back states what it holds.
  if (scene) length = stream::CorrectedSceneRecordLength(token, length);
  CValueList::Entry data;
  data.kind = CValueList::ENTRY_RECORD_DATA;
  if (!stream::ReadByteString(stream, length, data.bytes)) return 0;
  if (!list.AddEntry(CValueList::ENTRY_RECORD, token) || !list.AddEntry(std::move(data))) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  return 1;
}

// Whether the object a back reference's frame names is written in the frame's place: a
// nested group as itself, symbols, shapes and images in frames of their own kinds.
bool FrameHolds(uint32_t openToken, const CSharedObject& object) {
  if (dynamic_cast<const CValueList*>(&object)) return true;
  switch (openToken) {
    case stream::TOKEN_OBJECT:
      return dynamic_cast<const CSymbol*>(&object) != nullptr;
    case TOKEN_SHAPE_OBJECT:
      return dynamic_cast<const CShape*>(&object) != nullptr;
    case TOKEN_SHARED_IMAGE:
      return dynamic_cast<const imaging::CImageData*>(&object) != nullptr;
    default:
      return false;
  }
}

// The object a back reference names, or null for nothing, for an object still being read (a
// list holding what holds it would be written without end) and for one its frame cannot
// stand for (held, it would be numbered as shared when written, but never named).
CSharedObject* NamedObject(CDrawingStream& stream, uint32_t openToken, int32_t value) {
  const stream::StreamReference reference = stream.GetTaggedReference(value);
  if (reference.open || !reference.object || !FrameHolds(openToken, *reference.object))
    return nullptr;
  return reference.object;
}

// The rest of a back reference's frame, up to and including its own end token. Such a frame
// names an object and carries no body of its own, so nothing inside it is kept: the named
// object (or an empty frame) is written in its place, and the frame stands as one entry that
// opens and closes nothing of the list around it. Groups inside are passed over whole.
int16_t SkipReferenceFrame(CDrawingStream& stream, uint32_t openToken) {
  std::vector<uint32_t> open;
  if (!foundation::TryAppend(open, stream::EndTokenOf(openToken))) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  while (!open.empty()) {
    uint32_t token;
    if (!stream::ReadToken(stream, token)) return 0;
    if (!stream::IsMarker(token)) {
      uint32_t length;
      if ((token & stream::TOKEN_CHUNK_SWITCH) || !stream::ReadU32(stream, length) ||
          !stream.Skip(stream::CorrectedRecordLength(stream, token, length))) {
        stream.SetError(stream::STREAMERR_IO);
        return 0;
      }
    } else if (token & 1) {
      if (token == open.back()) open.pop_back();
    } else {
      uint32_t value;
      if ((token & (stream::TOKEN_VALUE_FOLLOWS | stream::TOKEN_FACTORY_KEY)) &&
          !stream::ReadU32(stream, value))
        return 0;
      if (!foundation::TryAppend(open, stream::EndTokenOf(token))) {
        stream.SetError(stream::STREAMERR_MEMORY);
        return 0;
      }
    }
  }
  return 1;
}

// An object that a back reference named, written in full in place of its frame's three
// tokens. false when it is not of a class with a frame of its own.
int16_t WriteNamedObject(CDrawingStream& stream, uint32_t openToken, const CSharedObject& object,
                         bool& written) {
  written = true;
  if (const auto* list = dynamic_cast<const CValueList*>(&object))
    return WriteValueList(stream, nullptr, *list);
  // Held for the duration: writing may release what holds it elsewhere.
  const foundation::CountedRef<CSharedObject> hold(const_cast<CSharedObject*>(&object));
  if (openToken == stream::TOKEN_OBJECT) {
    if (const auto* symbol = dynamic_cast<const CSymbol*>(&object)) return symbol->Write(stream);
  }
  if (openToken == TOKEN_SHAPE_OBJECT) {
    if (const auto* shape = dynamic_cast<const CShape*>(&object)) return WriteShape(stream, *shape);
  }
  if (openToken == TOKEN_SHARED_IMAGE) {
    if (const auto* image = dynamic_cast<const imaging::CImageData*>(&object))
      return WriteSharedImage(stream, *image);
  }
  written = false;
  return 1;
}

}  // namespace

CValueList::CValueList(uint32_t beginToken) : m_beginToken(beginToken) {}

CValueList::CValueList(const CValueList& source)
    : CSharedObject(source), m_beginToken(source.m_beginToken) {
  if (!foundation::TryAllocate([&] { m_entries.reserve(source.m_entries.size()); })) return;
  for (const Entry& from : source.m_entries) {
    Entry copy;
    copy.kind = from.kind;
    copy.value = from.value;
    copy.shape = from.shape;
    copy.object = from.object;
    copy.named = from.named;
    if (!from.bytes.empty() && !foundation::TryAllocate([&] { copy.bytes = from.bytes; })) continue;
    if (from.group) {
      std::unique_ptr<CValueList> group = foundation::TryNew<CValueList>(*from.group);
      if (!group || !group->IsWholeCopyOf(*from.group)) continue;
      copy.group.Set(group.release());
    }
    m_entries.push_back(std::move(copy));
  }
}

CValueList::~CValueList() = default;

CSharedObject* CValueList::Clone() const {
  std::unique_ptr<CValueList> copy = foundation::TryNew<CValueList>(*this);
  if (!copy || !copy->IsWholeCopyOf(*this)) return nullptr;
  return copy.release();
}

bool CValueList::AddEntry(uint32_t kind, uint32_t value) {
  Entry entry;
  entry.kind = kind;
  entry.value = value;
  return AddEntry(std::move(entry));
}

bool CValueList::AddEntry(Entry entry) {
  return foundation::TryAppend(m_entries, std::move(entry));
}

bool CValueList::IsWholeCopyOf(const CValueList& source) const {
  return m_entries.size() == source.m_entries.size();
}

namespace {

// A nested group that carries a value (not negative): its own list, open while it is read
// (a back reference to it inside names nothing), nested at most as deep as objects are.
int16_t ReadNestedGroup(CDrawingStream& stream, uint32_t token, int32_t value, CValueList& list,
                        bool scene);

// The fixed record of scene data: 0xC0001150, its reference value, 104 bytes without a
// length, 0xC0001151.
int16_t ReadSceneFixedRecord(CDrawingStream& stream, CSharedObject* owner, CValueList& list) {
  auto outOfMemory = [&] {
    stream.SetError(stream::STREAMERR_MEMORY);
    return int16_t{0};
  };
  uint32_t raw;
  if (!list.AddEntry(CValueList::ENTRY_OPEN, list.BeginToken())) return outOfMemory();
  if (!stream::ReadU32(stream, raw)) return 0;
  if (!list.AddEntry(CValueList::ENTRY_REFERENCE, raw)) return outOfMemory();
  const auto value = static_cast<int32_t>(raw);
  if (value > 0 && !stream.StoreReference(value, owner ? owner : &list)) return outOfMemory();
  CValueList::Entry block;
  block.kind = CValueList::ENTRY_FIXED_BLOCK;
  if (!stream::ReadByteString(stream, kSceneFixedRecordBytes, block.bytes)) return 0;
  if (!list.AddEntry(std::move(block))) return outOfMemory();
  uint32_t token;
  if (!stream::ReadToken(stream, token)) return 0;
  if (!list.AddEntry(CValueList::ENTRY_CLOSE, token)) return outOfMemory();
  if (token != stream::EndTokenOf(kSceneFixedRecord)) {
    stream.SetError(stream::STREAMERR_IO);
    return 0;
  }
  return 1;
}

// A record of scene data whose token is a marker: its length and bytes follow.
int16_t ReadSceneMarkedRecord(CDrawingStream& stream, uint32_t token, uint32_t number,
                              CValueList& list) {
  uint32_t length;
  if (!stream::ReadU32(stream, length)) return 0;
  CValueList::Entry data;
  data.kind = CValueList::ENTRY_RECORD_DATA;
  if (!stream::ReadByteString(stream, length, data.bytes)) return 0;
  const bool added = list.AddEntry(CValueList::ENTRY_RECORD, token) &&
                     (number == 0 || list.AddEntry(CValueList::ENTRY_VALUE, number)) &&
                     list.AddEntry(std::move(data));
  if (!added) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  return 1;
}

int16_t ReadList(CDrawingStream& stream, CSharedObject* owner, CValueList& list, bool scene) {
  using Entry = CValueList::Entry;
  const uint32_t begin = list.BeginToken();
  // In scene data 0xC0001F01 opens its group and closes it again with the same token.
  const bool toggled = scene && begin == kSceneToggleGroup;
  const bool opening = toggled || stream::IsOpeningMarker(begin);
  const uint32_t endToken = toggled ? begin : opening ? stream::EndTokenOf(begin) : 0;
  const bool framed = toggled || CarriesValue(begin);
  auto outOfMemory = [&] {
    stream.SetError(stream::STREAMERR_MEMORY);
    return int16_t{0};
  };

  if (scene && begin == kSceneFixedRecord) {
    const uint8_t* peek = stream.PeekBlock(4);
    if (!peek) return 0;
    if (static_cast<int32_t>(Le32(peek)) >= 0) return ReadSceneFixedRecord(stream, owner, list);
  }

  uint32_t token = begin;
  if (framed) {
    uint32_t raw;
    if (!list.AddEntry(CValueList::ENTRY_OPEN, begin)) return outOfMemory();
    if (!stream::ReadU32(stream, raw)) return 0;
    const auto value = static_cast<int32_t>(raw);
    if (value >= 0) {
      if (!list.AddEntry(CValueList::ENTRY_REFERENCE, raw)) return outOfMemory();
      if (value > 0 && !stream.StoreReference(value, owner ? owner : &list)) return outOfMemory();
    } else {
      Entry named;
      named.kind = CValueList::ENTRY_BACK_OBJECT;
      named.value = raw;
      named.named.Set(NamedObject(stream, begin, value));
      if (!list.AddEntry(std::move(named))) return outOfMemory();
      return SkipReferenceFrame(stream, begin);
    }
    if (!stream::ReadToken(stream, token)) return 0;
  } else if (!stream::IsMarker(begin)) {
    // A list that holds a single record.
    return ReadRecordEntry(stream, begin, list, scene);
  }

  int depth = 0;
  // In an object's frame the token after the reference value is its class token: it opens
  // the body whatever its bits say (a class token never carries a value of its own).
  bool classNext = framed && !toggled;
  for (;;) {
    if (opening && token == endToken && (toggled || depth <= 1)) {
      if (!list.AddEntry(CValueList::ENTRY_CLOSE, token)) return outOfMemory();
      return 1;
    }
    const bool classToken = classNext && stream::IsOpeningMarker(token);
    classNext = false;
    // The four look-ahead rules of scene data, decided by the next 4 bytes.
    uint32_t next = 0;
    if (scene &&
        (token == kSceneValuedRecord || token == kSceneRecordGroup || token == kSceneToggleGroup)) {
      const uint8_t* peek = stream.PeekBlock(4);
      if (!peek) return 0;
      next = Le32(peek);
    }
    if (classToken) {
      if (!list.AddEntry(CValueList::ENTRY_OPEN, token)) return outOfMemory();
      ++depth;
      if (token & stream::TOKEN_FACTORY_KEY) {
        uint32_t key;
        if (!stream::ReadU32(stream, key)) return 0;
        if (!list.AddEntry(CValueList::ENTRY_VALUE, key)) return outOfMemory();
      }
    } else if (scene && token == kSceneValuedRecord && next == kSceneValuedRecordNumber) {
      // The marker, the record's number, then the record's length and bytes.
      uint32_t number;
      if (!stream::ReadU32(stream, number)) return 0;
      if (!ReadSceneMarkedRecord(stream, token, number, list)) return 0;
    } else if (scene && token == kSceneRecordGroup && next == kSceneValuedRecord) {
      // Opens a group that holds such records; it carries no value.
      if (!list.AddEntry(CValueList::ENTRY_OPEN, token)) return outOfMemory();
      ++depth;
    } else if (scene && token == kSceneMarkedRecord) {
      if (!ReadSceneMarkedRecord(stream, token, 0, list)) return 0;
    } else if (token == stream::TOKEN_OBJECT) {
      Entry object;
      object.kind = CValueList::ENTRY_OBJECT;
      if (!ReadObject(stream, object.object)) return 0;
      if (!list.AddEntry(std::move(object))) return outOfMemory();
    } else if (token == TOKEN_SHAPE_OBJECT) {
      Entry shape;
      shape.kind = CValueList::ENTRY_SHAPE;
      if (!ReadShape(stream, shape.shape)) return 0;
      if (!list.AddEntry(std::move(shape))) return outOfMemory();
    } else if (scene && token == kSceneToggleGroup) {
      if (static_cast<int32_t>(next) >= 0) {
        // Its group is a list of its own, which the next 0xC0001F01 closes.
        if (!ReadNestedGroup(stream, token, static_cast<int32_t>(next), list, scene)) return 0;
      } else {
        // A back reference: its frame, up to the next 0xC0001F01, is one entry.
        uint32_t raw;
        if (!stream::ReadU32(stream, raw)) return 0;
        Entry named;
        named.kind = CValueList::ENTRY_BACK_OBJECT;
        named.value = raw;
        named.named.Set(NamedObject(stream, token, static_cast<int32_t>(raw)));
        if (!list.AddEntry(CValueList::ENTRY_OPEN, token) || !list.AddEntry(std::move(named)))
          return outOfMemory();
        if (!SkipReferenceFrame(stream, token)) return 0;
      }
    } else if (stream::IsMarker(token) && (token & 1)) {
      if (!list.AddEntry(CValueList::ENTRY_CLOSE, token)) return outOfMemory();
      --depth;
    } else if (CarriesValue(token)) {
      const uint8_t* peek = stream.PeekBlock(4);
      if (!peek) return 0;
      const auto value = static_cast<int32_t>(Le32(peek));
      if (value < 0) {
        uint32_t raw;
        if (!stream::ReadU32(stream, raw)) return 0;
        Entry named;
        named.kind = CValueList::ENTRY_BACK_OBJECT;
        named.value = raw;
        named.named.Set(NamedObject(stream, token, value));
        if (!list.AddEntry(CValueList::ENTRY_OPEN, token) || !list.AddEntry(std::move(named)))
          return outOfMemory();
        if (!SkipReferenceFrame(stream, token)) return 0;
      } else if (!ReadNestedGroup(stream, token, value, list, scene)) {
        return 0;
      }
    } else if (stream::IsMarker(token)) {
      if (!list.AddEntry(CValueList::ENTRY_OPEN, token)) return outOfMemory();
      ++depth;
      // A factory's class token is followed by the factory's key (and, in scene data, the
      // marker 0x8000008A by a value of its own).
      if ((token & stream::TOKEN_FACTORY_KEY) || (scene && token == kSceneValuedMarker)) {
        uint32_t key;
        if (!stream::ReadU32(stream, key)) return 0;
        if (!list.AddEntry(CValueList::ENTRY_VALUE, key)) return outOfMemory();
      }
    } else if (!ReadRecordEntry(stream, token, list, scene)) {
      return 0;
    }
    if (!opening && depth <= 0) return 1;
    if (!stream::ReadToken(stream, token)) return 0;
  }
}

int16_t ReadNestedGroup(CDrawingStream& stream, uint32_t token, int32_t value, CValueList& list,
                        bool scene) {
  std::unique_ptr<CValueList> made = foundation::TryNew<CValueList>(token);
  if (!made) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  CValueList::Entry group;
  group.kind = CValueList::ENTRY_GROUP;
  group.group.Set(made.release());
  if (!stream.EnterObject(value > 0 ? value : 0)) {
    stream.SetError(stream::STREAMERR_IO);
    return 0;
  }
  const int16_t read = ReadList(stream, nullptr, *group.group.Mutable(), scene);
  stream.LeaveObject();
  if (!read) return 0;
  if (!list.AddEntry(std::move(group))) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  return 1;
}

}  // namespace

int16_t ReadValueList(CDrawingStream& stream, CSharedObject* owner, CValueList& list) {
  return ReadList(stream, owner, list, false);
}

int16_t ReadSceneValueList(CDrawingStream& stream, CSharedObject* owner, CValueList& list) {
  return ReadList(stream, owner, list, true);
}

int16_t WriteValueList(CDrawingStream& stream, const CSharedObject* owner, const CValueList& list,
                       size_t firstEntry) {
  const auto& entries = list.Entries();
  for (size_t i = firstEntry; i < entries.size(); ++i) {
    const CValueList::Entry& entry = entries[i];
    switch (entry.kind) {
      case CValueList::ENTRY_OPEN:
        if (i + 1 < entries.size() && entries[i + 1].kind == CValueList::ENTRY_BACK_OBJECT) {
          const CSharedObject* named = entries[i + 1].named.Get();
          bool written = false;
          if (named && !WriteNamedObject(stream, entry.value, *named, written)) return 0;
          // The reference's frame was read whole: what it names comes in its place, or, for
          // nothing (or an object without a frame of its own), an empty frame, closed at once.
          // Scene data's fixed record has the same token: its empty frame keeps a number
          // that names nothing, since a value of 0 would make it the record.
          const uint32_t nothing = entry.value == kSceneFixedRecord ? 0x80000000u : 0;
          if (!written &&
              (!stream::WriteToken(stream, entry.value) || !stream::WriteU32(stream, nothing) ||
               !stream::WriteToken(stream, stream::EndTokenOf(entry.value)))) {
            return 0;
          }
          ++i;
          break;
        }
        if (!stream::WriteToken(stream, entry.value)) return 0;
        break;
      case CValueList::ENTRY_CLOSE:
      case CValueList::ENTRY_RECORD:
      case CValueList::ENTRY_VALUE:
        if (!stream::WriteU32(stream, entry.value)) return 0;
        break;
      case CValueList::ENTRY_REFERENCE: {
        int32_t number = 0;
        if (entry.value != 0) {
          number = stream.AddReference(owner ? owner : &list);
          // Written before: this occurrence carries its body in full once more, unnumbered.
          if (number < 0) number = 0;
        }
        if (!stream::WriteU32(stream, static_cast<uint32_t>(number))) return 0;
        break;
      }
      case CValueList::ENTRY_BACK_OBJECT:
        if (!stream::WriteU32(stream,
                              static_cast<uint32_t>(stream.AddReference(entry.named.Get()))))
          return 0;
        break;
      case CValueList::ENTRY_RECORD_DATA:
        if (!stream::WriteU32(stream, static_cast<uint32_t>(entry.bytes.size()))) return 0;
        [[fallthrough]];
      case CValueList::ENTRY_FIXED_BLOCK:
        if (!entry.bytes.empty() &&
            !stream.Write(entry.bytes.data(), static_cast<uint32_t>(entry.bytes.size())))
          return 0;
        break;
      case CValueList::ENTRY_SHAPE:
        if (entry.shape && !WriteShape(stream, *entry.shape)) return 0;
        break;
      case CValueList::ENTRY_OBJECT:
        if (entry.object && !entry.object->Write(stream)) return 0;
        break;
      case CValueList::ENTRY_GROUP:
        if (entry.group && !WriteValueList(stream, nullptr, *entry.group)) return 0;
        break;
      default:
        break;
    }
  }
  return 1;
}

// The raw shape.

CRawShape::CRawShape() : CShape(SHAPE_RAW) {}

int16_t CRawShape::CalcBounds(graphics::CRenderContext&, geometry::BoundsL& out, int16_t,
                              uint32_t) const {
  out = geometry::kEmptyBounds;
  return 1;
}

CShape* CRawShape::Duplicate() const {
  std::unique_ptr<CRawShape> copy = foundation::TryNew<CRawShape>(*this);
  if (!copy) return nullptr;
  if (m_values) {
    // The list is copied, not shared: each holder's objects are its own.
    std::unique_ptr<CValueList> values = foundation::TryNew<CValueList>(*m_values);
    if (!values || !values->IsWholeCopyOf(*m_values)) return nullptr;
    copy->m_values.Set(values.release());
  }
  return copy.release();
}

int16_t CRawShape::Read(CDrawingStream& stream) {
  std::unique_ptr<CValueList> values = foundation::TryNew<CValueList>(TOKEN_SHAPE_OBJECT);
  if (!values) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  m_values.Set(values.release());
  return ReadValueList(stream, this, *m_values.Mutable());
}

int16_t CRawShape::Write(CDrawingStream& stream) const {
  if (!m_values) {
    // Never read: an empty object of no class.
    return stream::WriteToken(stream, TOKEN_SHAPE_OBJECT) && stream::WriteU32(stream, 0) &&
           stream::WriteToken(stream, TOKEN_SHAPE_OBJECT_END);
  }
  return WriteValueList(stream, this, *m_values);
}

bool CRawShape::HoldsWholeCopyOf(const CRawShape& source) const {
  if (!source.m_values) return true;
  return m_values && m_values->IsWholeCopyOf(*source.m_values);
}

}  // namespace document
