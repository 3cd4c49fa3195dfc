// The embedded-object symbol's stream form and the item placeholders.
#include <memory>
#include <set>

#include "document/olesymbol.h"
#include "document/pictureitem.h"
#include "document/symbolframe.h"
#include "document/symbolstream.h"
#include "document/valuelist.h"
#include "foundation/alloc.h"
#include "foundation/byteorder.h"
#include "stream/drawingstream.h"
#include "stream/tokens.h"

namespace document {

using stream::CDrawingStream;

namespace {

constexpr FOURCC kItemChunk = mmioFOURCC('d', 'r', 'b', 'b');
constexpr FOURCC kBodyChunk = mmioFOURCC('d', 'r', 'a', 'd');

using foundation::Le32;

std::set<uint32_t>& PictureItemKeys() {
  static std::set<uint32_t> keys;
  return keys;
}

// Leaves the current data chunk and enters the next one, which must be a plain chunk of id.
bool SwitchChunk(CDrawingStream& stream, FOURCC id) {
  stream.AscendChunk(-1);
  uint32_t isList = 0, found = 0;
  return stream.DescendChunk(isList, found) == 1 && !isList && found == id;
}

// After the item's record: the item from its chunk, then the chunk in which the body goes
// on. An item that cannot be read leaves the symbol without one (warning (1,4)); 0 only when
// the body cannot go on.
int16_t ReadItem(CDrawingStream& stream, uint32_t record, foundation::SharedRef<COleItem>& out) {
  if (!SwitchChunk(stream, kItemChunk)) {
    stream.SetError(stream::STREAMERR_IO);
    return 0;
  }
  uint32_t offset = 0, size = 0;
  stream.GetChunkInfo(offset, size);
  uint32_t key = 0;
  const bool keyRead = stream::ReadU32(stream, key) != 0;
  // An item may hold nothing after its key: looking past the chunk's end is no damage here.
  const bool ranOut = stream.RanOut();
  const uint8_t* peek = keyRead ? stream.PeekBlock(4) : nullptr;
  if (!peek && !ranOut) stream.ClearRanOut();
  // The item is held as the stream holds it once its data numbers it: a read that fails lets
  // go of it, and the stream's reference keeps it until the stream forgets its references.
  foundation::SharedRef<CPictureData> held;
  auto hold = [&](std::unique_ptr<CPictureData> made) -> CPictureData* {
    CPictureData* item = made.get();
    held.Set(made.release());
    return item;
  };
  bool read = false;
  if (!keyRead) {
    read = false;
  } else if (peek && static_cast<int32_t>(Le32(peek)) < 0) {
    // An item read before.
    out.Set(stream.GetFinishedReference<COleItem>(static_cast<int32_t>(Le32(peek))));
    read = true;
  } else {
    const uint16_t category = static_cast<uint16_t>(key);
    const PictureItemFactory factory = FindPictureItemFactory(key);
    if (factory && category == kItemReadsItselfCategory) {
      CPictureData* item = hold(factory(stream, key));
      read = item && item->Read(stream);
    } else if (factory && category == kItemReadByFactoryCategory) {
      read = hold(factory(stream, key)) != nullptr;
    } else if (record & stream::TOKEN_FACTORY_KEY) {
      CPictureData* item = hold(foundation::TryNew<CPictureTokens>(key));
      if (!item) stream.SetError(stream::STREAMERR_MEMORY);
      read = item && item->Read(stream);
    } else {
      CPictureData* item = hold(foundation::TryNew<CPictureData>(key));
      if (!item) stream.SetError(stream::STREAMERR_MEMORY);
      read = item && item->LoadRawChunk(stream, offset, size);
    }
  }
  if (!read) {
    stream.SetError(stream::STREAMERR_OLE_RESTORE);
  } else if (held) {
    out.Share(held.Get());
  }
  if (!SwitchChunk(stream, kBodyChunk)) {
    stream.SetError(stream::STREAMERR_IO);
    return 0;
  }
  return 1;
}

}  // namespace

void RegisterPictureItemFactory(uint32_t key, PictureItemFactory factory) {
  if (factory) {
    if (!foundation::TryAllocate([&] { PictureItemKeys().insert(key); })) return;
  }
  foundation::RegisterHandlerAs(key, factory);
}

PictureItemFactory FindPictureItemFactory(uint32_t key) {
  if (!PictureItemKeys().count(key)) return nullptr;
  return foundation::LookupTaskHandlerAs<PictureItemFactory>(key);
}

// The placeholders.

foundation::CSharedObject* CPictureData::Clone() const {
  std::unique_ptr<CPictureData> copy = foundation::TryNew<CPictureData>(*this);
  if (!copy || copy->m_raw.size() != m_raw.size()) return nullptr;
  return copy.release();
}

int16_t CPictureData::Draw(graphics::CRenderContext&, uint32_t) const {
  return 1;
}

void CPictureData::CalcBounds(graphics::CRenderContext&, geometry::BoundsL& out, int16_t,
                              uint32_t) const {
  out = geometry::kEmptyBounds;
}

int16_t CPictureData::Read(CDrawingStream&) {
  return 1;
}

int16_t CPictureData::Write(CDrawingStream& stream) const {
  if (m_raw.empty()) return stream::WriteU32(stream, m_key);
  return stream.WriteRaw(m_raw.data(), static_cast<uint32_t>(m_raw.size()));
}

int16_t CPictureData::LoadRawChunk(CDrawingStream& stream, uint32_t offset, uint32_t size) {
  m_raw.clear();
  if (size == 0) return 1;
  // The chunk was checked to lie inside the file when it was entered.
  if (!foundation::TryResize(m_raw, size)) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  if (!stream.ReadRaw(offset, m_raw.data(), size)) {
    m_raw.clear();
    return 0;
  }
  return 1;
}

CPictureTokens::CPictureTokens(uint32_t key) : CPictureData(key) {}

CPictureTokens::CPictureTokens(const CPictureTokens& other) : CPictureData(other) {
  if (!other.m_values) return;
  std::unique_ptr<CValueList> values = foundation::TryNew<CValueList>(*other.m_values);
  if (values && values->IsWholeCopyOf(*other.m_values)) m_values.Set(values.release());
}

CPictureTokens::~CPictureTokens() = default;

foundation::CSharedObject* CPictureTokens::Clone() const {
  std::unique_ptr<CPictureTokens> copy = foundation::TryNew<CPictureTokens>(*this);
  if (!copy || (m_values && !copy->m_values)) return nullptr;
  return copy.release();
}

int16_t CPictureTokens::Read(CDrawingStream& stream) {
  uint32_t raw, begin;
  if (!stream::ReadU32(stream, raw) || !stream::ReadToken(stream, begin)) return 0;
  const auto number = static_cast<int32_t>(raw);
  if (number > 0 && !stream.StoreReference(number, this)) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  std::unique_ptr<CValueList> values = foundation::TryNew<CValueList>(begin);
  if (!values) {
    stream.SetError(stream::STREAMERR_MEMORY);
    return 0;
  }
  m_values.Set(values.release());
  if (!stream.EnterObject(number)) {
    stream.SetError(stream::STREAMERR_IO);
    return 0;
  }
  const int16_t read = ReadSceneValueList(stream, this, *m_values.Mutable());
  stream.LeaveObject();
  return read;
}

int16_t CPictureTokens::Write(CDrawingStream& stream) const {
  int32_t number = RefCount() >= 2 ? stream.AddReference(this) : 0;
  // Written before: its data comes in full once more, unnumbered.
  if (number < 0) number = 0;
  if (!stream::WriteU32(stream, m_key) ||
      !stream::WriteU32(stream, static_cast<uint32_t>(number))) {
    return 0;
  }
  if (!m_values) return 1;
  return WriteValueList(stream, this, *m_values);
}

// The symbol.

int16_t COleSymbol::Write(CDrawingStream& stream) const {
  return WriteSymbolFrame(
      stream, *this, CLASSCODE_OLE_SYMBOL, stream::EndTokenOf(CLASSCODE_OLE_SYMBOL),
      [&]() -> int16_t {
        if (!WriteSymbolBody(stream, *this)) return 0;
        const auto* item = dynamic_cast<const CPictureData*>(m_item.Get());
        if (!item) return 1;
        if (!stream::WriteToken(stream,
                                item->KeepsTokens() ? TOKEN_OLE_ITEM_TOKENS : TOKEN_OLE_ITEM)) {
          return 0;
        }
        if (!stream.AscendChunk(-1)) return 0;
        uint32_t isList = 0, id = kItemChunk;
        if (stream.DescendChunk(isList, id) != 1 || !item->Write(stream) ||
            !stream.AscendChunk(-1)) {
          return 0;
        }
        isList = 0;
        id = kBodyChunk;
        return stream.DescendChunk(isList, id) == 1;
      });
}

int16_t COleSymbol::Read(CDrawingStream& stream) {
  return ReadSymbolFrame(
      stream, *this, [](uint32_t token) { return token == CLASSCODE_OLE_SYMBOL; },
      stream::EndTokenOf(CLASSCODE_OLE_SYMBOL),
      [&](uint32_t token) -> int16_t {
        if (token != TOKEN_OLE_ITEM && token != TOKEN_OLE_ITEM_TOKENS) return -1;
        foundation::SharedRef<COleItem> item;
        if (!ReadItem(stream, token, item)) return 0;
        if (item) m_item = std::move(item);
        return 1;
      });
}

}  // namespace document
