/*
 * Copies, reads and writes an object that may hold an interior fill, in two stream forms with the
 * same payload: a scene chunk and a plain byte stream. Both readers take a type word, a size and a
 * flag; with the flag set they gather exactly that many bytes and leave the parsing to
 * TakeHeldFill. Both writers turn the fill into bytes first, because its size stands in the header
 * ahead of it. The functions at the end convert between the object and its scene and fill sides.
 */
#include "scene3d/embeddedobject.h"

#include <vector>

#include "foundation/alloc.h"
#include "scene3d/chunkstream.h"

namespace scene3d {

namespace {

// The held fill's bytes in the drawing's form.
bool WriteFillBytes(const graphics::CInteriorFill& fill, std::vector<uint8_t>& out) {
  foundation::ByteWriter writer;
  if (!fill.Write(writer)) return false;
  return foundation::TryAllocate([&] { out = writer.Bytes(); });
}

}  // namespace

C3DEmbeddedObject::C3DEmbeddedObject(const C3DEmbeddedObject& other)
    : C3DEmbeddedBase(other), C3DEmbeddedFillPart(other) {
  if (other.m_held) m_held = graphics::CloneOf(*other.m_held);
}

C3DEmbeddedObject::~C3DEmbeddedObject() = default;

C3DEmbeddedBase* C3DEmbeddedObject::CloneEmbedded() const {
  auto copy = foundation::TryNew<C3DEmbeddedObject>(*this);
  // The copy constructor cannot report that the fill was lost for want of memory, so it is seen
  // here by comparing the two. Such a copy is destroyed, not handed out without its fill.
  if (copy && (m_held != nullptr) != (copy->m_held != nullptr)) return nullptr;
  return copy.release();
}

std::unique_ptr<graphics::CAttribute> C3DEmbeddedObject::CloneFill() const {
  C3DEmbeddedBase* copy = CloneEmbedded();
  if (!copy) return nullptr;
  // The two bases are unrelated types, so the pointer goes down to the whole object first; from
  // there the conversion finds the address of the fill part.
  return std::unique_ptr<graphics::CAttribute>(static_cast<C3DEmbeddedObject*>(copy));
}

uint32_t C3DEmbeddedObject::GetStreamSize() const {
  return m_held ? m_held->GetStreamSize() : 0;
}

bool C3DEmbeddedObject::TakeHeldFill(const uint8_t* bytes, uint32_t size) {
  foundation::ByteReader reader(bytes, size);
  std::unique_ptr<graphics::CInteriorFill> fill = graphics::ReadInteriorFill(reader);
  // A fill that parses but leaves bytes over is refused as well. The held fill is replaced only
  // after these tests, so a failed parse keeps the old one.
  if (!fill || !reader.Ok() || reader.Remaining() != 0) return false;
  m_held = std::move(fill);
  return true;
}

bool C3DEmbeddedObject::Read(C3DChunkStream& stream) {
  uint32_t type;
  uint32_t size;
  uint32_t flag;
  if (!stream.ReadChunkHeader(type, size) || !stream.ReadLong(flag)) return false;
  if (flag != 0) {
    // The header's value is the fill's size: it bounds what the fill reader may take, and is
    // checked before anything is allocated for it.
    if (size == 0 || size > kMaxHeldFillBytes) return false;
    std::vector<uint8_t> bytes;
    // In pieces, so that a size the stream does not hold allocates no more than it holds.
    constexpr uint32_t kPiece = 65536;
    // A size of 150000 is read as 65536, 65536 and 18928 bytes, the buffer growing just before
    // each piece.
    for (uint32_t done = 0; done < size;) {
      const uint32_t n = size - done < kPiece ? size - done : kPiece;
      if (!foundation::TryAllocate([&] { bytes.resize(done + n); })) return false;
      if (!stream.Port().Read(bytes.data() + done, n)) return false;
      done += n;
    }
    if (!TakeHeldFill(bytes.data(), size)) return false;
  }
  return stream.EndReadChunk(size);
}

bool C3DEmbeddedObject::Write(C3DChunkStream& stream) const {
  std::vector<uint8_t> bytes;
  // Done before the header goes out, so that a fill that cannot be written leaves the stream
  // untouched.
  if (m_held && !WriteFillBytes(*m_held, bytes)) return false;
  if (!stream.WriteChunkHeader(SCENETYPE_EMBEDDEDOBJECT, static_cast<uint32_t>(bytes.size())) ||
      !stream.WriteLong(m_held ? 1u : 0u)) {
    return false;
  }
  if (m_held && !stream.Port().Write(bytes.data(), static_cast<uint32_t>(bytes.size()))) {
    return false;
  }
  return stream.EndWriteChunk(SCENETYPE_EMBEDDEDOBJECT);
}

int16_t C3DEmbeddedObject::Read(foundation::ByteReader& in) {
  (void)in.ReadU32();
  const uint32_t size = in.ReadU32();
  const uint32_t flag = in.ReadU32();
  if (!in.Ok()) return 0;
  if (flag == 0) return 1;
  // The whole input is at hand here, so the bytes remaining bound the allocation and no piecewise
  // reading is needed.
  if (size == 0 || size > in.Remaining()) return 0;
  std::vector<uint8_t> bytes;
  if (!foundation::TryAllocate([&] { bytes.resize(size); }) || !in.ReadBytes(bytes.data(), size)) {
    return 0;
  }
  return TakeHeldFill(bytes.data(), size) ? 1 : 0;
}

int16_t C3DEmbeddedObject::Write(foundation::ByteWriter& out) const {
  std::vector<uint8_t> bytes;
  if (m_held && !WriteFillBytes(*m_held, bytes)) return 0;
  out.WriteU32(SCENETYPE_EMBEDDEDOBJECT);
  out.WriteU32(static_cast<uint32_t>(bytes.size()));
  out.WriteU32(m_held ? 1u : 0u);
  out.WriteBytes(bytes.data(), static_cast<uint32_t>(bytes.size()));
  return 1;
}

C3DEmbeddedObject* AsEmbeddedObject(C3DNamedObject* object) {
  return dynamic_cast<C3DEmbeddedObject*>(object);
}

const graphics::CInteriorFill* FillPartOf(const C3DEmbeddedObject* object) {
  return object ? static_cast<const C3DEmbeddedFillPart*>(object) : nullptr;
}

const C3DEmbeddedObject* EmbeddedObjectOfFill(const graphics::CInteriorFill* fill) {
  return dynamic_cast<const C3DEmbeddedObject*>(fill);
}

C3DNamedObject* CreateEmbeddedObject() {
  return static_cast<C3DEmbeddedBase*>(foundation::TryNew<C3DEmbeddedObject>().release());
}

}  // namespace scene3d
